// The layer switches: stars, deep-sky objects, double and variable stars,
// overlays and labels on and off, the magnitude-limit steps, the choice of
// star catalogue, the Erase All commands of the field-of-view guides, the
// buttons that hand an overlay command to the chart view, and the sky-image
// brightness and contrast keys.
//
// Every handler changes one or two settings, brings the toolbar of that layer
// up to date (a refresh command sent to the main frame), sometimes ticks or
// renames a menu item, and redraws. A row whose part is not built yet (a
// dialog or window reached through a hook, an overlay command of the view)
// is not connected, so its command stays disabled.
#pragma once

#include <cstdint>

class CommandRegistry;

// Connects every row whose part exists. Call after the chart view's overlay
// commands are connected: the forwarding buttons are connected only when
// their target command is.
void ConnectLayerCommands(CommandRegistry& registry);

// Field size (arc seconds) and faint star limit (0.1 mag) at which unshrinking
// the stars is asked about first: the first row of the table whose field the
// size reaches decides. True when the question is asked.
[[nodiscard]] bool UnshrinkNeedsQuestion(float fieldSize, int32_t starFaintMag);

// Handlers with more than a toggle behind them.
void OnRemoveStars();
void OnShrinkStars();
void OnColorStars();
void OnStarMagnitudeFilterDown();
void OnStarMagnitudeFilterUp();
void OnDsoMagFilterDown();
void OnDsoMagFilterUp();
void OnSetDsoMagFilterAuto();
void OnPrimaryAndMacDsosOnOff();
void OnMacDsosOnOff();
void OnAuxiliaryDsosOnOff();
void OnObservingListModeOnOff();
void OnTargetObjectModeOnOff();
void OnUsnoA20StarsOnOff();
void OnDecreaseImageBrightness();
void OnIncreaseImageBrightness();
void OnDecreaseImageContrast();
void OnIncreaseImageContrast();
void OnUseDefaultImageBrightness();
