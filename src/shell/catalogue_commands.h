// The main frame's catalogue, list and observing-list commands that are
// built here: GSCs to File (33079), View Current List (33217), Select
// Existing List (32945), Create New List (33188), Import User Data (33229)
// and Select User Data (33230). Each runs its dialog, puts back what a
// Cancel must restore, and recomputes and redraws what an OK changed. None
// writes the global parameter file.
#pragma once

#include <cstdint>
#include <string>

class CommandRegistry;
class QWidget;

enum CatalogueCommand : int32_t {
    kCmdGscsToFile = 33079,
    kCmdViewCurrentList = 33217,
    kCmdSelectExistingList = 32945,
    kCmdCreateNewList = 33188,
    kCmdImportUserData = 33229,
    kCmdSelectUserData = 33230,
};

// The GSC listing file (260 bytes), kept for the run. Its title lines are the
// full-page chart's (g_fullPageTitles).
extern char g_gscFileName[260];

void ConnectCatalogueCommands(CommandRegistry& registry, QWidget* owner);

// "GSCs to File...": only with the GSC zone files in use; asks for the file
// unless it is always appended to and named once; writes the title, the
// header and one line per plotted GSC star (only the star of the open data
// box when there is one), then the count.
void OnGscsToFile(QWidget* owner);

// Show Observing List: makes sure a list file is named and can be read
// (asking for one at most twice; "Error opening file %s." when the second
// cannot be read either) and opens the Object List on it (mode 10).
// Returns true when the list was opened.
bool ShowObservingList();
// "View Current List": Show Observing List; with no list file named after
// it, says how to select one.
void OnViewCurrentList();
// "Select Existing List": a chosen list becomes the active one; observing-
// list mode goes off, the data boxes close, the chart is redrawn and the
// list is shown.
void OnSelectExistingList();
// "Create New List": names a new, empty list (the deep-sky database asks
// whether it becomes the active one).
void OnCreateNewList();
// "Import User Data": the definitions in memory are written back first, so
// the choices made in "User Data Files" survive the rescan; then "User Data
// Definition"; on OK the definitions are scanned and imported again, the
// data boxes close and the chart is redrawn.
void OnImportUserData(QWidget* owner);
// "Select User Data": "User Data Files"; on OK the data boxes close and the
// chart is redrawn.
void OnSelectUserData(QWidget* owner);
