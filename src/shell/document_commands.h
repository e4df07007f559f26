// The document's Options commands: each runs one settings dialog of another
// subsystem and then does what that change requires (redraw, close the data
// boxes, refresh a toolbar). One handler per row of the table in
// document_commands.cpp; a row whose dialog is not built yet is absent, so
// its command stays disabled.
#pragma once

#include <cstdint>

class CommandRegistry;

enum DocumentCommand : int32_t {
    kCmdSetPanOverlap = 32862,
    kCmdZoomPresetOptions = 32863,
    kCmdSelectFinder = 32840,
    kCmdCcdProperties = 32842,
    kCmdEditTelescopeData = 32861,
    kCmdGscOptions = 32784,
    kCmdSymbolsAndLines = 32796,
    kCmdTextFonts = 32854,
    kCmdDataBoxes = 32858,
    kCmdCoordinateFormat = 32860,
    kCmdCursorStyle = 32864,
    kCmdNightVision = 32865,
    kCmdSetDateTime = 32866,
    kCmdSetLocation = 32867,
    kCmdCaptionBar = 32948,
    kCmdReadoutBar = 32949,
    kCmdLegendBoxes = 32950,
};

// Connects every row of the table to its command id.
void ConnectDocumentCommands(CommandRegistry& registry);

// "Set Pan Overlap...": runs "Pan Overlap"; the new step takes effect with the next pan.
void OnSetPanOverlap();
// "Zoom / Preset Options...": runs "Zoom / Preset Field Options"; the new
// factors and presets take effect with the next zoom or preset command.
void OnZoomPresetOptions();
