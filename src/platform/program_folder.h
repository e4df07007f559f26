// The program folder: where settings files, temporary files and the built data
// files live. It is $ORVANTIS_HOME when that is set, else the per-user data
// folder ($XDG_DATA_HOME/orvantis, by default ~/.local/share/orvantis).
// InitProgramFolder creates it when missing and makes it the current folder,
// so that files are opened by plain relative names.
#pragma once

#include <string>

enum ProgramFolderStatus : int {
    kFolderOk = 0,
    kFolderCannotCreate = 1,   // the folder does not exist and cannot be made
    kFolderCannotEnter = 2,    // the folder exists but cannot be made current
};

// Resolves, creates and enters the program folder. Returns a status code.
[[nodiscard]] ProgramFolderStatus InitProgramFolder();

// Absolute path of the program folder as resolved by InitProgramFolder (empty before).
const std::string& ProgramFolder();

// The folder the program folder resolves to from the environment, without creating it.
std::string ResolveProgramFolderPath();
