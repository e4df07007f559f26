// File and folder dialogs with answers that tests can script.
//
// The dialogs start in the folder given and never change the working folder
// (the program opens its files by relative names in the program folder). With
// no script and no screen to show them on, they end as cancelled. Every
// request is recorded, so tests can check the title, folder and filters that
// a caller asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum FileDialogMode : int32_t {
    kFileDialogOpen = 0,   // the file must exist
    kFileDialogSave = 1,   // the folder must exist
};

struct FileFilter {
    std::string description;   // "Text Files (*.TXT)"
    std::string patterns;      // "*.txt", several separated by ';'
};

struct FileDialogRequest {
    FileDialogMode mode = kFileDialogOpen;
    std::string title;
    std::string initialFolder;
    std::string initialName;        // file name offered in the name field
    std::vector<FileFilter> filters;
    bool overwritePrompt = false;   // Save: ask before replacing a file
};

struct FileDialogAnswer {
    bool accepted = false;
    std::string path;              // full path of the chosen file
    int32_t filterIndex = 1;       // 1-based entry of the filter left selected
};

FileDialogAnswer RunFileDialog(const FileDialogRequest& request);

struct FolderDialogAnswer {
    bool accepted = false;
    std::string folder;            // full path of the chosen folder
};

// A folder picker starting at initialFolder ("" for none).
FolderDialogAnswer RunFolderDialog(const std::string& title, const std::string& initialFolder);

// The patterns of a filter as a file dialog takes them: ';' becomes a space,
// empty entries are dropped, and each pattern is offered in lower and upper
// case, since file names on this system are case-sensitive.
std::string QtPatternList(const std::string& patterns);

// --- script (tests) ---
void QueueFileDialogAnswer(const FileDialogAnswer& answer);
void QueueFolderDialogAnswer(const FolderDialogAnswer& answer);
const std::vector<FileDialogRequest>& FileDialogsShown();
// Initial folders of the folder dialogs shown.
const std::vector<std::string>& FolderDialogsShown();
void ClearFileDialogScript();
