// dso_mods.log: the plain-text history of every modification of a deep-sky
// object, in the program folder, only ever appended to.
//
// An object entry is an empty line, the designation line (the object's
// designations, each followed by two blanks, as many as fit in 79
// characters) and the summary line (type, magnitude, size or redshifts,
// position angle, extra value, class text, radial velocity, RA, Dec and the
// name of the data source). A cancel entry is "Operation cancelled.  Object
// was not modifed." and an empty line. Lines end in CR LF.
#pragma once

#include <string>

#include "deepsky/dso_records.h"

inline constexpr char kDsoModLogName[] = "dso_mods.log";
inline constexpr char kDsoModLogError[] = "Error opening modification log file DSO_MODS.LOG.";

// The summary line of an object (at most 180 characters).
std::string DsoSummaryLine(const DsoDetailRecord& detail);

// The object entry and the cancel entry, with their line ends.
std::string DsoModLogObjectEntry(const DsoDetailRecord& detail);
std::string DsoModLogCancelEntry();

// Appends text to dso_mods.log; false (after showing kDsoModLogError) when
// the log cannot be opened or written.
[[nodiscard]] bool AppendDsoModLog(const std::string& text);

// Tests: an append to the log fails while this is set.
extern bool g_dsoModLogFailForTest;
