// The deep-sky data box, dsobox.txt. The two list lines that describe a
// deep-sky object in object and observing lists are deepsky/dso_list_line.h
// (included here).
//
// WriteDsoBox reads the picked entry of g_plottedDsos (g_pickedDsoIndex) and
// the object's full record through ReadDsoRecord; which lines appear depends
// on the object's type.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/dso_list_line.h"   // the list lines, FormatDsoListLine
#include "deepsky/dso_records.h"

// Returns the lines written, 0 when no object is picked, its record cannot be
// read (also a galaxy-group marker) or dsobox.txt cannot be written.
int32_t WriteDsoBox(int32_t reset);

// Writes the box text of one detail record into dsobox.txt (what WriteDsoBox
// does after reading the record). Returns the line count or 0.
int32_t WriteDsoBoxFor(const DsoDetailRecord& detail);
