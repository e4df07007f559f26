// Opening a file in the desktop's own program for it (a listing in the text
// editor). On the offscreen and minimal platforms nothing is started; the
// request is only recorded, so tests can see it.
#pragma once

#include <string>
#include <vector>

// Asks the desktop to open the file; false when it could not.
bool OpenFileOnDesktop(const std::string& path);

// Paths asked for since the last ClearDesktopOpenRecord (tests).
// ClearDesktopOpenRecord also ends a FailDesktopOpenForTest.
const std::vector<std::string>& DesktopOpenRecord();
void ClearDesktopOpenRecord();
// Makes every later request fail, as on a desktop with no program for the
// file (tests).
void FailDesktopOpenForTest();
