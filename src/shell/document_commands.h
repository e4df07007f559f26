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
    kCmdSelectDirectories = 32775,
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

// The hidden owner of the modeless list windows, so that they are not owned
// by the main window. Creating one destroys the previous one; it is never
// shown. Null when none.
class QWidget;
extern QWidget* g_dummyOwnerWin;
QWidget* CreateDummyOwnerWin();
void DestroyDummyOwnerWin();

// Comets and the Sun, Moon and planets for the chart's time, then the
// asteroids of the loaded element file when the view asks for them on a date
// change (each through its hook; nothing when none is loaded).
void RecomputeSolarSystem();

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
