// The user-data box ("uddbox.txt"): one object of a user data file, cut into
// fields by its definition straight from its line in the file.
//
// The writer reads the definition's columns, type, size unit, equinox and
// field labels only, so it can be tested on a line and a definition built in
// the test.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/user_data_file.h"

inline constexpr size_t kUserDataBoxLineChars = 499;   // characters of a data line read for the box

// Writes "uddbox.txt" for the object's line (up to 499 characters; its line
// end, if any, is ignored), cut into the fields the definition places
// (UserDataField; a field is absent unless HasField). recordRa (0.01 s) and
// recordDec (0.1") are the object's J2000 place, shown when the file is not
// J2000. Returns the line count, 0 when the file cannot be written.
[[nodiscard]] int32_t WriteUserDataBox(const std::string& line, const UserDataDefinition& definition,
                                       int32_t recordRa, int32_t recordDec);
