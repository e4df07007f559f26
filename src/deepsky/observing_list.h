// The observing list: marking the objects named in the active observing-list
// file (identity bit 5, and bit 4 for flagged lines), and choosing that file.
//
// Observing-list file (".OBS", text, lines ending in LF or CRLF):
//   column 0       "*" flags the object
//   columns 1-22   the designation field, words separated by blanks
//   columns 57-59  "USR" when the designation is a text designation of the
//                  auxiliary file
// Lists written by the program hold two lines per object (designations, then
// the data line that carries "USR") and a separator line; "USR" is accepted on
// either line of such an entry. Blank lines and lines that resolve to nothing
// are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deepsky/dso_hooks.h"

inline constexpr int32_t kObsLineChars = 498;   // characters of a line looked at

// Marks the objects of ViewParams.observingListFile. Without a file name the
// file dialog is offered; a file that cannot be opened gets the dialog once
// more, then "Error opening file %s.". Returns the number of objects marked.
int32_t LoadObservingList();

// Marks the objects the given lines name (lines without their line ends, as
// the file or an Object List holds them): clears bits 5 and 4 of every
// table, then sets them by the rules above. Returns the number of objects
// matched (g_observingListCount).
int32_t MarkObservingListLines(const std::vector<std::string>& lines);

// Chooses the observing-list file: mode kObsListOpen makes a chosen existing
// file the active list; kObsListSave creates a new empty list and, when the
// user agrees, makes it the active one. Returns 1 when a file was chosen, 0 on
// cancel or failure ("Error creating file %s").
int32_t SelectObservingListFile(int32_t mode);
