// The document's Options commands: each runs one settings dialog of another
// subsystem and then does what that change requires (redraw, close the data
// boxes, refresh a toolbar). One handler per row of the table in
// document_commands.cpp; a row whose dialog is not built yet is absent, so
// its command stays disabled.
#pragma once

#include <cstdint>

#include "ui/ui_helpers.h"   // the hidden owner of the list windows

class CommandRegistry;

enum DocumentCommand : int32_t {
    kCmdSetPanOverlap = 32862,
    kCmdZoomPresetOptions = 32863,
    kCmdSelectFinder = 32840,
    kCmdCcdProperties = 32842,
    kCmdEditTelescopeData = 32861,
    kCmdSelectDirectories = 32775,
    kCmdVariableStarOptions = 32786,
    kCmdDoubleStarOptions = 32789,
    kCmdStarLabels = 32783,
    kCmdStarMagFilter = 33080,
    kCmdSelectStarCatalog = 32779,
    kCmdSetStarColors = 33187,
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

// Command ids the document answers without doing anything: 32924, 32925,
// 32927-32929 and 32931-32942. Nothing sends them; they stay enabled.
bool IsEmptyDocumentCommand(int32_t id);

// The document: the framework's single document holds no chart data (the
// program keeps its state in its own records and files) and its title stays
// empty; the main window's caption is written elsewhere.
class COv5Doc {
public:
    bool OnNewDocument();
    void Serialize() {}   // nothing is stored or loaded
    const char* title() const { return title_; }

private:
    const char* title_ = "Untitled";
};
COv5Doc& TheDocument();

// The hidden owner of the modeless list windows (g_dummyOwnerWin,
// CreateDummyOwnerWin, DestroyDummyOwnerWin) is in ui/ui_helpers.h.

// Comets and the Sun, Moon and planets for the chart's time, then the
// asteroids of the loaded element file when the view asks for them on a date
// change (each through its hook; nothing when none is loaded).
void RecomputeSolarSystem();

// Stores the first part of the open view file (default.ovi when none is
// open), which holds the site and the time; a failure is told.
void SaveViewHeaderOrTell();
// Stores global.ovp; a failure is told.
void SaveGlobalParamsOrTell();

// "Select Directories...": the Directory Paths dialog, then the thumbnails
// file checked (Auto Thumbnails greyed with a message when it is not valid).
// Choosing to leave the program in the dialog asks first and then closes the
// main window the normal way, so the shutdown saves run. Its row joins the
// table with the Directory Paths dialog.
void OnSelectDirectories();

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
