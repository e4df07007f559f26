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
    kCmdVariableStarOptions = 32786,
    kCmdDoubleStarOptions = 32789,
    kCmdStarLabels = 32783,
    kCmdStarMagFilter = 33080,
    kCmdSelectStarCatalog = 32779,
    kCmdSetStarColors = 33187,
};

// Connects every row of the table to its command id.
void ConnectDocumentCommands(CommandRegistry& registry);

// "Set Pan Overlap...": runs "Pan Overlap"; the new step takes effect with the next pan.
void OnSetPanOverlap();
// "Zoom / Preset Options...": runs "Zoom / Preset Field Options"; the new
// factors and presets take effect with the next zoom or preset command.
void OnZoomPresetOptions();
// "Variables...": runs "Variable Star Options"; OK refreshes the variable-star
// buttons (33035), closes the data boxes and redraws; Cancel puts back the
// limits, the Auto switch and the filter mode that the dialog's Auto and
// Manual buttons change at once.
void OnVariableStarOptions();
// "Double Stars...": runs "Double Star Options"; OK refreshes the double-star
// buttons (33036), closes the data boxes and redraws; Cancel puts back the
// magnitude limits, the Auto switch and the filter target.
void OnDoubleStarOptions();
// "Labels...": runs "Star Labels"; OK redraws when any of the nine label
// settings changed; Cancel refreshes the star buttons (33037) and puts the
// nine settings back.
void OnStarLabels();
// "Mag Filter...": runs "Star Magnitude Limits"; Cancel puts back the two
// limits and the Auto switch (which its mode buttons change at once); OK
// redraws when one of the three changed.
void OnStarMagFilter();
// "Select Catalog...": runs "Select Star Catalog"; OK refreshes the star
// catalogue buttons (33054) and redraws; Cancel puts back the catalogue
// choice and the GSC field threshold.
void OnSelectStarCatalog();
// "Set Star Colors...": refused in night vision; runs "Set Star Colors",
// which edits the colour sets in place. Any end but OK puts back a copy of
// the six colour sets taken before the dialog (other unsaved colour edits
// survive), selects the active set for the colour mode and redraws.
void OnSetStarColors();
