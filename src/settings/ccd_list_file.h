// ccd.lis: the five camera frames, which one is in use and how the mouse
// handles a frame being placed. One record layout serves the start-up
// reader, the default writer and the CCD properties dialog.
//
// ccd.lis, 245 bytes, little-endian, no gaps:
//   offset  size  type     field
//   0       4     int32    version, 500000
//   4       2     int16    selected frame, 0-4
//   6       2     int16    units of the sizes: 0 inches, 1 mm, 2 arc minutes
//   8       4     int32    mouse action: 0 Rotate Frame, 1 Freeze / Cancel
//   12      4     int32    show guider chip frame, 0 or 1
//   16      4     int32    show guider field annulus, 0 or 1
//   20+45i  45    frame i (i = 0..4):
//     +0    21    char[21] description, NUL-terminated, at most 20 characters
//     +21   4     float32  main chip width, file units; -1 not given
//     +25   4     float32  main chip height; -1 not given
//     +29   4     float32  guider chip width; -1 not given
//     +33   4     float32  guider chip height; -1 not given
//     +37   4     float32  guider offset (centre to centre, whole); -1 not given
//     +41   4     int32    guider position: 0 N, 1 E, 2 S, 3 W
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

inline constexpr int kCcdFrameSlots = 5;
inline constexpr int kCcdListBytes = 245;

struct CcdFrameRecord {
    char description[22] = "";     // at most 20 characters in the file
    float width = -1.0f;           // as typed, in the list's units; -1 not given
    float height = -1.0f;
    float guiderWidth = -1.0f;
    float guiderHeight = -1.0f;
    float guiderOffset = -1.0f;
    int32_t guiderPosition = 2;    // 0 N, 1 E, 2 S, 3 W
};

struct CcdListRecord {
    int16_t selectedFrame = 0;     // 0-4
    int16_t units = 0;             // 0 inches, 1 mm, 2 arc minutes
    int32_t mouseAction = 0;       // 0 Rotate Frame, 1 Freeze / Cancel
    int32_t showGuiderChip = 0;    // 0 or 1
    int32_t showGuiderAnnulus = 0; // 0 or 1
    CcdFrameRecord frames[kCcdFrameSlots];
};

enum CcdListResult : int32_t {
    kCcdListOk = 0,
    kCcdListCannotOpen = 1,
    kCcdListShort = 2,        // framesRead tells how many frames came whole
    kCcdListBadVersion = 4,
    kCcdListBadHeader = 5,    // selected frame or units out of range (read as 0)
};

// Reads ccd.lis into list. Out-of-range values never reach an index: a
// selected frame or units outside their range give kCcdListBadHeader (and
// read as 0), a mouse action outside 0-1 reads as 0, the flags as 0 or 1, a
// guider position outside 0-3 as 2 ("S"). framesRead (may be null) gets the
// number of whole frames read. At most the 245 bytes are read: a longer file
// is not damaged, the rest is not used.
[[nodiscard]] CcdListResult ReadCcdList(const std::string& path, CcdListRecord* list, int* framesRead);
std::vector<uint8_t> EncodeCcdList(const CcdListRecord& list);
// Writes the 245 bytes through the atomic writer. A list that is there but
// cannot be read (settings/damaged_file.h SettingsFileUnreadable) is never
// written over: kWriteCannotCreate, the file left as it is.
[[nodiscard]] AtomicWriteStatus WriteCcdList(const std::string& path, const CcdListRecord& list);

// The list written when no readable ccd.lis exists: four cameras in inches.
CcdListRecord DefaultCcdList();

// A size as typed becomes a half size in the settings' units (inches to
// mm, mm, arc minutes to arc seconds); the guider offset is a whole
// distance. A value not given (negative) stays -1.
float CcdHalfSize(float typed, int units);
float CcdOffset(float typed, int units);
// Puts frame's sizes, converted, into the CCD settings in use
// (g_ccdValueB ... g_ccdGuiderPosition, g_ccdDescription).
void ApplyCcdFrame(const CcdFrameRecord& frame, int units);
// Puts the whole list in force: the selection, units, mouse action and
// guider flags, and the selected frame through ApplyCcdFrame.
void ApplyCcdList(const CcdListRecord& list);
