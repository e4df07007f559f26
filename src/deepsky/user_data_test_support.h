// Small user data files for the tests (test code only): fixed-column lines
// and definitions laid out on them, written with the program's own writer.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "deepsky/user_data_file.h"
#include "deepsky/user_data_import.h"
#include "testsupport/test_files.h"

namespace user_data_test {

// A text placed at a 1-based column.
struct Placed {
    int32_t column;
    std::string text;
};

// A line holding the texts at their columns, blanks between, at least 80
// characters long (a field counts only when the line holds all of it).
inline std::string Line(const std::vector<Placed>& parts)
{
    std::string line(80, ' ');
    for (const Placed& p : parts) {
        const size_t at = static_cast<size_t>(p.column - 1);
        if (line.size() < at + p.text.size())
            line.resize(at + p.text.size(), ' ');
        line.replace(at, p.text.size(), p.text);
    }
    return line;
}

// A definition of dataFile with no fields, equinox 2000, all lines, enabled.
inline UserDataDefinition Definition(const std::string& dataFile, int32_t type = 0)
{
    UserDataDefinition d;
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", dataFile.c_str());
    std::snprintf(d.definitionFileName, sizeof d.definitionFileName, "%s",
                  DefinitionNameForDataFile(dataFile).c_str());
    d.dataTypeIndex = type;
    d.styleIndex = kUserDataTypeStyles[type];
    d.ClearColumns();
    return d;
}

// Field i at 1-based columns first to last.
inline void SetField(UserDataDefinition* d, int32_t field, int32_t first, int32_t last)
{
    d->columnStart[field] = first - 1;
    d->columnLength[field] = last - first + 1;
}

// The layout most tests use: RA h m s at 1-2, 4-5, 7-11; Dec d m s at 13-15,
// 17-18, 20-23; Mag 1 at 25-29; axes at 31-36 and 38-43; position angle at
// 45-49; designation at 51-75.
inline void SetStandardFields(UserDataDefinition* d)
{
    SetField(d, kUdRaHours, 1, 2);
    SetField(d, kUdRaMinutes, 4, 5);
    SetField(d, kUdRaSeconds, 7, 11);
    SetField(d, kUdDecDegrees, 13, 15);
    SetField(d, kUdDecMinutes, 17, 18);
    SetField(d, kUdDecSeconds, 20, 23);
    SetField(d, kUdMag1, 25, 29);
    SetField(d, kUdMajorAxis, 31, 36);
    SetField(d, kUdMinorAxis, 38, 43);
    SetField(d, kUdPositionAngle, 45, 49);
    SetField(d, kUdDesignation, 51, 75);
}

// A line of the standard layout; blank texts leave a field empty.
inline std::string StandardLine(const std::string& ra, const std::string& dec, const std::string& mag,
                                const std::string& major, const std::string& minor, const std::string& pa,
                                const std::string& name)
{
    return Line({{1, ra}, {13, dec}, {25, mag}, {31, major}, {38, minor}, {45, pa}, {51, name}});
}

// Lines ending in CRLF.
inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Removes the files the user data tests leave in the program folder.
inline void RemoveUserDataFiles()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (name.rfind("ud_", 0) == 0 || ext == ".udd" || ext == ".UDD" || ext == ".Udd")
            std::filesystem::remove(entry.path(), error);
    }
    ResetUserDataGlobals();
}

}  // namespace user_data_test
