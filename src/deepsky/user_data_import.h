// User data files: the definitions found in the program folder, the objects
// imported from the enabled data files, lookup by name, and the write-back of
// the definitions.
//
// Globals (all on the user-interface thread):
//   g_userDataDefinitions     the definitions, index = position in file-name order (at most 100)
//   g_userDataDefinitionCount entries of g_userDataDefinitions
//   g_userDataEnabledCount    definitions whose enabled is 1
//   g_userDataRecords[i]      the objects of definition i, when imported
//
// Start-up calls ScanUserDataDefinitions then ImportUserDataFiles; shutdown
// calls WriteUserDataDefinitions. The render pass draws the enabled files
// (user_data_draw.h); object information reads the records and re-reads an
// object's line at its fileOffset.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "deepsky/user_data_file.h"

inline constexpr int32_t kUserDataMaxDefinitions = 100;
inline constexpr float kUserDataNoMagnitude = 999.9f;
inline constexpr uint8_t kUserDataNoPositionAngle = 255;

// One imported object.
struct UserDataRecord {
    int32_t fileOffset = 0;           // byte offset of its line in the data file
    int32_t ra = 0;                   // 0.01 s of time, J2000, 0-8639999
    int32_t dec = 0;                  // 0.1 arc second, J2000, -3240000 to 3240000
    float mag1 = kUserDataNoMagnitude;   // after its multiplier; 999.9 none
    float mag2 = kUserDataNoMagnitude;
    float majorAxis = 0.0f;           // definition's size unit, after the multiplier; 0 none
    float minorAxis = 0.0f;
    uint8_t positionAngle = kUserDataNoPositionAngle;   // whole degrees 0-254; 255 none
    char designation[kUserDataDesignationChars + 1] = {};   // as in the file less trailing blanks; empty none
};

// The objects of one definition: present once imported (it may hold none).
struct UserDataTable {
    bool present = false;
    std::vector<UserDataRecord> records;
};

extern std::vector<UserDataDefinition> g_userDataDefinitions;
extern int32_t g_userDataDefinitionCount;
extern int32_t g_userDataEnabledCount;
extern UserDataTable g_userDataRecords[kUserDataMaxDefinitions];

// Parses one data line (its line end removed) by the definition's columns.
// Returns false when the line gives no usable position: no RA part, no Dec
// part, or parts adding up to an RA outside 0-24h or a Dec beyond 90 degrees.
// The position is precessed to J2000 when the whole part of the equinox is
// not 2000. fileOffset is left to the caller.
//   RA: each part 0 or more adds truncate(part x 360000 | 6000 | 100 + 0.5).
//   Dec: parts within 90 deg, 5400', 324000" count; the sign is that of the
//   text of the first Dec field holding a number (so "-00 30" is south).
//   Magnitudes and axes: times their multiplier when that is above 0.
//   Position angle: times its multiplier; taken modulo 180 from 254.5 on,
//   rounded; negative or absent 255.
bool ParseUserDataLine(const UserDataDefinition& d, std::string_view line, UserDataRecord* record);

// Rebuilds g_userDataDefinitions from the "*.udd" files (any letter case) of
// the current folder, in file-name order, at most 100. A file that cannot be
// read or whose data file cannot be opened is left out; one that is damaged
// or fails the checks is left out too, and named once in a message (the file
// itself is not touched).
void ScanUserDataDefinitions();

// Rebuilds g_userDataRecords for every enabled definition from its data file
// (from line "First", "Last" objects or to the end of the file; lines
// without a position are skipped and not counted). A data
// file that cannot be opened gets no objects and stays enabled. Sets each
// definition's recordCount. Returns 1.
int32_t ImportUserDataFiles();

// Reads the objects of one definition into table (exposed for the tests and
// the bench). Returns false when the data file cannot be opened.
bool ImportUserDataFile(const UserDataDefinition& d, UserDataTable* table);

// The first object of definition fileIndex whose designation equals name
// exactly (case counts): RA out in seconds of time (ra / 100), Dec in arc
// seconds (dec / 10, truncated). Returns 1 when found, 0 otherwise.
int32_t FindUserDataObjectByName(const char* name, int32_t fileIndex, float* ra, int32_t* dec);

// Writes every definition in memory back to the file it was read from, as a
// whole and atomically, so that the enabled flags and object counts persist.
// A definition without such a file (or one whose name has a folder in it) is
// not written. Returns the number of files that failed.
int32_t SaveUserDataDefinitions();

// The exit step: SaveUserDataDefinitions, then frees the definitions and
// the imported objects.
void WriteUserDataDefinitions();

// Recounts g_userDataEnabledCount from the definitions.
void CountEnabledUserData();

// The lowest index of an enabled definition, -1 when none.
int32_t FirstEnabledUserDataIndex();

// Opens a stored data file path (backslashes and drive letters converted; a
// plain name also found in another letter case) for binary reading.
std::FILE* OpenUserDataFile(const char* storedPath);

// Empties every user-data global.
void ResetUserDataGlobals();
