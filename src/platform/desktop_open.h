// Opening a file in the desktop's own program for it (a listing in the text
// editor). On the offscreen and minimal platforms nothing is started; the
// request is only recorded, so tests can see it.
#pragma once

#include <string>
#include <vector>

// Asks the desktop to open the file; false when it could not.
bool OpenFileOnDesktop(const std::string& path);

// OpenFileOnDesktop, and when the desktop has nothing to open the file with,
// says where it is, so the user can open it by hand: "The <what> was written
// to the folder\n<folder>\nas <file name>, but no <viewer> or other viewer
// was found to open it.\nOpen that file in a <viewer> to read it." (what: "user
// guide", viewer: "web browser"). False after that message.
bool OpenFileOnDesktopOrSayWhere(const std::string& path, const char* what, const char* viewer);

// Paths asked for since the last ClearDesktopOpenRecord (tests).
// ClearDesktopOpenRecord also ends a FailDesktopOpenForTest.
const std::vector<std::string>& DesktopOpenRecord();
void ClearDesktopOpenRecord();
// Makes every later request fail, as on a desktop with no program for the
// file (tests).
void FailDesktopOpenForTest();
