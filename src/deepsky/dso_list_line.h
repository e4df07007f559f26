// The two list lines that describe a deep-sky object in object and
// observing lists (g_dsoListDesignationsLine, g_dsoListLine), and the small
// formatters they share with the deep-sky data box.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/dso_records.h"

// Observing-list lines: the extra line of designations (100 characters and
// the end) and the line of columns 0-80.
inline constexpr int32_t kStarListExtraLineBytes = 101;
inline constexpr int32_t kListLineColumns = 81;

// Observing-list lines of the last deep-sky box or list entry.
extern char g_dsoListDesignationsLine[kStarListExtraLineBytes];
extern char g_dsoListLine[kListLineColumns + 1];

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

// Places text into a fixed-column line at column (not past its end).
void PlaceColumns(char* line, int32_t lineColumns, int32_t column, const std::string& text);

// One number through a printf format.
std::string Fmt(const char* format, double value);
// A redshift stored as digits with a count of decimals.
std::string Redshift(int32_t digits, int32_t decimals);
// The record's class text, at most n characters.
std::string ClassText(const DsoDetailRecord& d, size_t n);
