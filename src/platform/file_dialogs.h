// File and folder dialogs with answers that tests can script.
//
// The dialogs start in the folder given and never change the working folder
// (the program opens its files by relative names in the program folder). With
// no script and no screen to show them on, they end as cancelled. Every
// request is recorded, so tests can check the title, folder and filters that
// a caller asked for.
#pragma once

#include <cstddef>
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
    // Save: per filter entry, the extension a name saved under it ends in
    // (".txt"); "" or a missing entry keeps the name as typed.
    std::vector<std::string> forcedExtensions;
    bool overwritePrompt = false;   // Save: ask before replacing the file the answer names
};

struct FileDialogAnswer {
    bool accepted = false;
    std::string path;              // full path of the chosen file
    int32_t filterIndex = 1;       // 1-based entry of the filter left selected
};

// Runs the dialog. A Save answer is the final name: the selected filter's
// forced extension is put on the name as typed, and only then, when
// overwritePrompt is set and that file exists, the user is asked
// "<name> already exists. Do you want to replace it?" (a message box, so
// tests script it). No shows the dialog again (with a script: the next
// queued answer, or cancelled when none is left).
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);

// Index of the first character of the file name in path ('/' or '\\' ends a
// folder); 0 when path names no folder.
size_t FileNameStart(const std::string& path);

// path with its extension (after the last dot of the name) replaced by ext
// (leading dot, lower case) unless it already has it in any letter case; a
// name without extension gets it appended. An empty ext changes nothing.
std::string PathWithExtension(const std::string& path, const std::string& ext);

struct FolderDialogAnswer {
    bool accepted = false;
    std::string folder;            // full path of the chosen folder
};

struct FolderBrowserHooks;

// A folder picker (platform/folder_browser.h) with title above its tree,
// starting at initialFolder ("" for none); hooks follow its selection.
FolderDialogAnswer RunFolderDialog(const std::string& title, const std::string& initialFolder);
FolderDialogAnswer RunFolderDialog(const std::string& title, const std::string& initialFolder,
                                   const FolderBrowserHooks& hooks);

// The patterns of a filter as a file dialog takes them: ';' becomes a space,
// empty entries are dropped, and each pattern is offered in lower and upper
// case, since file names on this system are case-sensitive.
std::string QtPatternList(const std::string& patterns);

// A filter as the file dialog lists it (UTF-8): the description without the
// patterns it may end in, then QtPatternList in parentheses, so
// {"Text Files (*.TXT)", "*.txt"} reads "Text Files (*.txt *.TXT)".
std::string QtFilterText(const FileFilter& filter);

// --- script (tests) ---
void QueueFileDialogAnswer(const FileDialogAnswer& answer);
void QueueFolderDialogAnswer(const FolderDialogAnswer& answer);
const std::vector<FileDialogRequest>& FileDialogsShown();
// Initial folders of the folder dialogs shown.
const std::vector<std::string>& FolderDialogsShown();
void ClearFileDialogScript();
