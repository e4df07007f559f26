// The user-data box ("uddbox.txt"): one object of a user data file, cut into
// fields by its definition straight from its line in the file.
//
// The writer takes the few members of a definition it reads
// (UserDataBoxLayoutOf), so it can be tested on a line and a layout alone.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/user_data_file.h"

inline constexpr int32_t kUserDataCustomFields = kUserDataLabelCount;
inline constexpr size_t kUserDataBoxLineChars = 499;   // characters of a data line read for the box

// Fields: 0-2 RA h m s, 3-5 Dec d m s, 6 and 7 magnitudes, 8 and 9 sizes,
// 10 position angle, 11 name, 12-21 custom.
struct UserDataBoxLayout {
    int32_t objectType = 0;     // 0-20 (kUserDataTypeNames)
    int32_t sizeUnit = 0;       // 2 degrees, 1 arc seconds, else arc minutes
    float epoch = 2000.0f;
    int32_t start[kUserDataFieldCount];    // column; negative: the field is absent
    int32_t length[kUserDataFieldCount];
    std::string customNames[kUserDataCustomFields];
    UserDataBoxLayout()
    {
        for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
            start[i] = -1;
            length[i] = 0;
        }
    }
};

// Writes "uddbox.txt" for the object's line (up to 499 characters; its line
// end, if any, is ignored). recordRa (0.01 s) and recordDec (0.1") are the
// object's J2000 place, shown when the file is not J2000. Returns the line
// count, 0 when the file cannot be written.
// The layout of a definition as the box reads it.
UserDataBoxLayout UserDataBoxLayoutOf(const UserDataDefinition& d);

[[nodiscard]] int32_t WriteUserDataBox(const std::string& line, const UserDataBoxLayout& layout, int32_t recordRa,
                                       int32_t recordDec);
