// The Object List's generators of the chart's own lists: the deep-sky
// objects plotted on the chart (mode 0), the variable stars plotted on it
// (mode 3) and the lines of the active observing-list file (mode 10). The
// double-star list (mode 2) is in double_list.h.
//
// A generator only reads and formats: it fills an ObjectListFill (list
// lines, observing-list form, counts) and the Object List shows it. Each
// reads what the chart drew last (g_plottedDsos, g_gcvsStarList,
// g_nsvStarList), so a list keeps the chart's state when it was built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deepsky/object_list_fill.h"

// Mode 0: three lines per plotted deep-sky object (designations, data, a
// line holding one blank), in plotting order. Primary objects come from
// dsodata.bin, MAC objects only while the MAC catalogue is shown, auxiliary
// ones only while auxiliary objects are shown and a file is named. Group
// markers of the primary and auxiliary files are passed over.
void BuildPlottedDsoList(ObjectListFill& fill);

// Mode 3: "GCVS Variables", its heading and one line per plotted GCVS star,
// then a line holding one blank, "NSV Variables", its heading and one line
// per plotted NSV star. A missing file or an empty plotted list leaves its
// section out. objectCount counts stars, not headings.
void BuildVariableStarList(ObjectListFill& fill);

// Mode 10: the lines of ViewParams.observingListFile as they stand (lines
// longer than 199 characters continue on the next list line), through the
// shared line reader. objectCount is the number of list lines. False (and
// "Error opening file %s." shown) when the file cannot be read; the list is
// then empty. Leaves "tmpobs" alone.
[[nodiscard]] bool FillObservingListBox(ObjectListFill& fill);

// Reads an observing-list file into its lines; false when it cannot be read.
[[nodiscard]] bool ReadObservingListFile(const std::string& path, std::vector<std::string>* lines);

// Installs the generators of modes 0, 2, 3 and 10.
void RegisterObjectListGenerators();
