// The user data definition file (".UDD"): one record describing where the
// columns of a user's fixed-column text data file are, what kind of object
// the file holds, its size unit, equinox and the lines to read.
//
// Layout, 1128 bytes, little-endian, no padding:
//
//   OFFSET  SIZE  TYPE        FIELD                    UNIT / MEANING
//      0      4   int32       version                  500000 (written; not checked)
//      4    260   char        dataFilePath             NUL-terminated path of the data file (1)
//    264    264   char        definitionFileName       NUL-terminated name of the .UDD (no folder) (1)
//    528      4   int32       styleIndex               symbol and colour element (table below)
//    532      4   int32       dataTypeIndex            0-20, row of the "Data Type" list
//    536      4   int32       recordCount              objects imported; 0 when saved by the dialog
//    540      4   int32       sizeUnits                0 arc-min, 1 arc-sec, 2 degrees
//    544      4   float32     equinox                  years, 1600-2100
//    548      4   int32       firstRecord              lines skipped before the first ("First" - 1)
//    552      4   int32       lastRecord               "Last" - 1 (absolute line); -1 to the end
//    556      4   int32       enabled                  1 the file is drawn
//    560     62   -           reserved                 written as zero, never read
//    622     88   int32[22]   columnStart              0-based start column; -1 field absent
//    710     88   int32[22]   columnLength             characters; -1 field absent
//    798    310   char[10][31] fieldLabels             NUL-terminated labels of Data 1-10
//   1108      4   float32     magMultiplier1           factor; not above 0 means none
//   1112      4   float32     magMultiplier2
//   1116      4   float32     majorAxisMultiplier
//   1120      4   float32     minorAxisMultiplier
//   1124      4   float32     positionAngleMultiplier
//
// (1) Windows-1252 text in the file, as global.ovp keeps its paths; in
// memory the file system's own bytes (UTF-8), which open the file. A name
// stored as UTF-8 reads as it stands.
//
// Fields of a data line, by index into columnStart / columnLength: 0-2 RA
// hours, minutes, seconds; 3-5 Dec degrees, minutes, seconds; 6, 7 Mag 1 and
// Mag 2; 8, 9 major and minor axis; 10 position angle; 11 designation (at
// most 25 characters); 12-21 Data 1 to Data 10.
//
// A definition file is the user's: the reader checks every index, column and
// text before anything uses them, and a definition that fails is refused
// whole (ScanUserDataDefinitions leaves it out, as it does an unreadable one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kUserDataDefinitionBytes = 1128;
inline constexpr int32_t kUserDataVersion = 500000;
inline constexpr int32_t kUserDataFieldCount = 22;
inline constexpr int32_t kUserDataLabelCount = 10;
inline constexpr int32_t kUserDataLabelBytes = 31;
inline constexpr int32_t kUserDataPathBytes = 260;
inline constexpr int32_t kUserDataNameBytes = 264;
inline constexpr int32_t kUserDataTypeCount = 21;
inline constexpr int32_t kUserDataDesignationChars = 25;
// Columns beyond this are refused: no text line of a catalogue is that long,
// and start + length stays far from overflowing.
inline constexpr int32_t kUserDataColumnLimit = 100000;
inline constexpr float kUserDataEquinoxMin = 1600.0f;
inline constexpr float kUserDataEquinoxMax = 2100.0f;

enum UserDataField : int32_t {
    kUdRaHours = 0,
    kUdRaMinutes = 1,
    kUdRaSeconds = 2,
    kUdDecDegrees = 3,
    kUdDecMinutes = 4,
    kUdDecSeconds = 5,
    kUdMag1 = 6,
    kUdMag2 = 7,
    kUdMajorAxis = 8,
    kUdMinorAxis = 9,
    kUdPositionAngle = 10,
    kUdDesignation = 11,
    kUdData1 = 12,
};

enum UserDataSizeUnit : int32_t {
    kUdArcmin = 0,
    kUdArcsec = 1,
    kUdDegrees = 2,
};

// Style elements that are not deep-sky types.
enum UserDataStyle : int32_t {
    kUdStyleQuasar = 13,
    kUdStyleStar = 24,
    kUdStyleA2Star = 26,      // never stored by the dialog, drawn as a star when met
    kUdStyleDoubleStar = 27,
    kUdStyleVariable = 28,
    kUdStyleSuspectedVariable = 29,
};

// Names of the "Data Type" list (also the type names of the data box) and
// the style element stored for each.
extern const char* const kUserDataTypeNames[kUserDataTypeCount];
extern const int32_t kUserDataTypeStyles[kUserDataTypeCount];
extern const char* const kUserDataSizeUnitNames[3];

struct UserDataDefinition {
    int32_t version = kUserDataVersion;
    char dataFilePath[kUserDataPathBytes] = {};
    char definitionFileName[kUserDataNameBytes] = {};
    int32_t styleIndex = 0;
    int32_t dataTypeIndex = 0;
    int32_t recordCount = 0;
    int32_t sizeUnits = kUdArcmin;
    float equinox = 2000.0f;
    int32_t firstRecord = -1;
    int32_t lastRecord = -1;
    int32_t enabled = 1;
    int32_t columnStart[kUserDataFieldCount] = {};
    int32_t columnLength[kUserDataFieldCount] = {};
    char fieldLabels[kUserDataLabelCount][kUserDataLabelBytes] = {};
    float magMultiplier1 = -1.0f;
    float magMultiplier2 = -1.0f;
    float majorAxisMultiplier = -1.0f;
    float minorAxisMultiplier = -1.0f;
    float positionAngleMultiplier = -1.0f;

    // Held in memory only: the name of the file in the program folder this
    // definition was read from, which is where it is written back.
    std::string loadedFrom;

    // Marks every field absent.
    void ClearColumns();
    // True when field i lies in the file (start 0 or more, length above 0).
    bool HasField(int32_t i) const;
};

enum UserDataFileStatus : int32_t {
    kUddOk = 0,
    kUddCannotOpen = 1,
    kUddReadError = 2,     // shorter than 1128 bytes
    kUddWriteError = 3,
    kUddBadRecord = 4,     // an index, column, equinox or text out of its range
    kUddBadName = 5,       // a file name with a folder in it
};

// The 1128 bytes of a definition.
std::vector<uint8_t> EncodeUserDataDefinition(const UserDataDefinition& d);
// Decodes and checks 1128 bytes: kUddReadError when fewer, kUddBadRecord when
// a field is out of range (type and unit outside their lists, a style that is
// no data type's (26 is also drawn), a negative or huge column, an equinox outside 1600-2100, a
// multiplier that is not a number, a text without its NUL). A field whose
// start is -1 is absent whatever its length says; a designation longer than
// 25 characters is cut to 25, as the dialog does. When problem is given, a
// refused record leaves there a short reason for the user ("its equinox
// (1500.0) is outside 1600 to 2100").
[[nodiscard]] UserDataFileStatus DecodeUserDataDefinition(const uint8_t* bytes, size_t size, UserDataDefinition* d,
                                                          std::string* problem = nullptr);

// Reads a definition file. kUddCannotOpen when it cannot be opened.
[[nodiscard]] UserDataFileStatus ReadUserDataDefinitionFile(const std::string& path, UserDataDefinition* d,
                                                            std::string* problem = nullptr);
// Writes a definition file in the current folder atomically. name must be a
// plain file name: kUddBadName for one with a '/' or '\', or "." or "..".
// A file already there that the reader refuses is first kept beside as
// name + ".bad" (name + ".bad2", ... when an older copy holds that name,
// settings/damaged_file.h); when that copy cannot be made nothing is written
// (kUddWriteError).
[[nodiscard]] UserDataFileStatus WriteUserDataDefinitionFile(const std::string& name, const UserDataDefinition& d);

// True when name is a plain file name (no folder part, not "." or "..").
bool IsPlainFileName(const std::string& name);

// The definition file name of a data file: its base name (no folder, no
// extension) and ".UDD".
std::string DefinitionNameForDataFile(const std::string& dataFilePath);
