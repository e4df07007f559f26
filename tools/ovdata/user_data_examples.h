// The example user data files: d3-celestial's Local Group galaxies and Milky
// Way globular clusters (data/lg.json) as two fixed-column text files with
// their user data definitions, installed switched off.
//
// Columns of both files (1-based, every line 100 characters, CRLF; two
// comment lines on top):
//    1-2  RA hours       4-5  RA minutes     7-11 RA seconds (2 decimals)
//   13-15 Dec degrees with sign   17-18 Dec minutes   20-23 Dec seconds (1 decimal)
//   25-29 magnitude (blank when unknown)
//   31-36 major axis, 38-43 minor axis, arc minutes (blank when unknown)
//   45-64 name   66-81 other designation   83-94 type   96-100 subgroup
#pragma once

#include "builder.h"
#include "deepsky/user_data_file.h"

#include <string>
#include <vector>

class SourceText;

inline constexpr int32_t kUserExampleCommentLines = 2;

// One object of lg.json.
struct LocalGroupObject {
    std::string name, designation, type, subgroup;   // UTF-8 as in the source
    std::string magnitude, dimensions;               // "10.3", "6.8x5.9", "" when unknown
    double lonDeg = 0.0;                             // right ascension, -180 to 180
    double latDeg = 0.0;                             // declination
};

// The objects of lg.json's text, in source order; false with a message when
// it is not the expected feature collection.
[[nodiscard]] bool ParseLocalGroupJson(const std::string& json, std::vector<LocalGroupObject>* objects,
                                       std::string* message);

// The data line of an object (without its line end); texts pass through
// text, and an object whose name cannot be written gives "".
std::string FormatUserExampleLine(const LocalGroupObject& object, SourceText* text);

// The file's text: the two comment lines (title, column ruler) and one line
// per object, all ending in CRLF.
std::string FormatUserExampleFile(const std::string& title, const std::vector<LocalGroupObject>& objects,
                                  SourceText* text, int32_t* written);

// The definition of an example file: its columns, data type (0 galaxies, 2
// globular clusters), the comment lines skipped, switched off.
UserDataDefinition UserExampleDefinition(const std::string& dataFile, int32_t type);

BuildStatus BuildUserDataExamples(const BuildContext& ctx, std::string* message);
