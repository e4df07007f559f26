// The deep-sky data box, dsobox.txt, and the two list lines that describe a
// deep-sky object in object and observing lists (g_dsoListDesignationsLine,
// g_dsoListLine).
//
// WriteDsoBox reads the picked entry of g_plottedDsos (g_pickedDsoIndex) and
// the object's full record through ReadDsoRecord; which lines appear depends
// on the object's type.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/dso_records.h"

// Returns the lines written, 0 when no object is picked, its record cannot be
// read (also a galaxy-group marker) or dsobox.txt cannot be written.
int32_t WriteDsoBox(int32_t reset);

// Writes the box text of one detail record into dsobox.txt (what WriteDsoBox
// does after reading the record). Returns the line count or 0.
int32_t WriteDsoBoxFor(const DsoDetailRecord& detail);

// Fills the two list lines from a detail record: designations from column 1
// (at most 100 characters), and the 81-column line of type, magnitude, size,
// type-specific values, source code (column 57) and position (column 61).
void FormatDsoListLine(const DsoDetailRecord& detail);

// The position field of a list line (columns 61-80): RA rounded to 0.1 s
// with its carry, Dec to whole arc seconds, "HH MM SS.S sDD MM SS".
std::string FormatDsoListPosition(int32_t ra, int32_t dec);

// Box name of a source catalogue 0-26 ("Unknown", "RC3", ...); list code.
const char* DsoSourceName(int32_t source);
const char* DsoSourceCode(int32_t source);
