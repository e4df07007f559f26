// Asteroid element files: fixed-length text records, one asteroid a line, in
// three column layouts (".MPC" layout 1; ".LWL" layout 2 with 266 characters
// before the line end, layout 3 with 267). Record n starts at byte
// n x record length; the line end is LF or CR LF.
//
// Layout 1, columns from 0:
//   0-5 number (0 when not a number)   7-24 name (18 characters as they stand)
//   34-38 H   40-44 G   46-50 packed epoch
//   51-128 element block: M, omega, node, i, e, daily motion, a (all seven)
// Layout 2 (layout 3: one unread column after the number, every later column
// one higher):
//   0-5 number   6-23 name   41-45 H   46-51 G   52-56 B-V   57-62 diameter km
//   69-92 six codes, 4 columns each   105-108 epoch year   109-110 month
//   111-112 day   114-179 element block: M, omega, node, i, e, a (all six)
// A written H (negative included) is kept; a blank or unreadable H or G is
// -9.9, missing. Angles are of the equinox J2000.
//
// The selected file (g_asteroidElementPath) is identified at start-up and
// whenever the user chooses one; its state is kept in the globals below.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "solarsys/asteroid_elements.h"

inline constexpr float kMissingElementValue = -9.9f;

enum AsteroidFileStatus : int32_t {
    kAsteroidFileOk = 0,
    kAsteroidFileCannotOpen = 1622,    // "Error opening file %s."
    kAsteroidFileCannotRead = 1624,    // "Error reading file %s"
    kAsteroidFileBadFormat = 1659,     // "Asteroid file %s\ndoes not appear to have a valid format."
};

extern int32_t g_asteroidFileLayout;      // 1-3; 0 no usable file
extern uint32_t g_asteroidRecordLength;   // bytes per record, line end included
extern int32_t g_asteroidRecordCount;     // whole records in the file
extern char g_asteroidLineEnd[4];         // the record's line-end bytes, NUL-padded

// Decides the layout, record count, record length and line end of a file.
// The outputs are meaningful only with kAsteroidFileOk; on failure count is 0.
[[nodiscard]] AsteroidFileStatus IdentifyAsteroidElementFile(const char* path, int32_t* layout, int32_t* count,
                                                             uint32_t* recordLength, char lineEnd[4]);

// Identifies the selected file into the globals above (layout 0 on failure)
// and returns the status.
AsteroidFileStatus IdentifySelectedAsteroidFile(const char* path);

// The selected file's path as found in the program folder (any letter case),
// else g_asteroidElementPath as it stands.
std::string SelectedAsteroidElementPath();

// Whether an element file is loaded: the selected file was identified (a
// layout 1-3 with its record length).
bool AsteroidElementFileLoaded();

// The records of the selected file that the asteroid commands work on: all
// of them, or only the first ViewParams.asteroidFileSubsetCount when the
// subset is a leading count (subset mode 0).
int32_t AsteroidSelectionCount();

// The message of a status with the path filled in as Windows-1252 text, as
// the message box takes it (empty for kAsteroidFileOk).
std::string AsteroidFileMessage(AsteroidFileStatus status, const char* path);

// Parses one record of the layout (1-3) into elements; 1 when the fixed fields
// and the element block were read, else 0.
[[nodiscard]] int ParseAsteroidElementLine(std::string_view line, int32_t layout, AsteroidElements* elements);

// Record n of the selected file: 1 with the elements and the name without
// trailing blanks, 0 when the file cannot be read there or the record is refused.
[[nodiscard]] int ReadAsteroidElementRecord(int32_t n, char name[19], AsteroidElements* elements);

// The packed epoch of layout 1 ("K107E": 2010 July 14) both ways. Packing
// returns false for a date it cannot express (years 1800-2099, days 1-31).
void UnpackEpoch(const char packed[5], int16_t* year, int16_t* month, float* day);
[[nodiscard]] bool PackEpoch(int year, int month, int day, char packed[6]);

// The mean daily motion, degrees per day, of an orbit of semi-major axis a
// (au) from the Gaussian constant; 0 for a of 0 or less. Layout 1 writes it
// into the element block.
double AsteroidDailyMotion(double a);

// Decimals of layout 3's element block. Short: angles 5, e 7 (layout 1's
// own). Full: angles 6, e 8, as many as the element editor's columns of
// layout 3 hold, so a file built from a more precise source keeps it. A
// value too wide for its columns loses decimals either way.
enum AsteroidLineDigits : int32_t {
    kAsteroidDigitsShort = 0,
    kAsteroidDigitsFull = 1,
};

// Writes one record (without its line end) of layout 1 or 3 from elements:
// the fields at their columns, the element block with the daily motion
// (layout 1) computed from a. False when a value does not fit its columns.
[[nodiscard]] bool FormatAsteroidElementLine(const AsteroidElements& elements, int32_t layout, std::string* line,
                                             AsteroidLineDigits digits = kAsteroidDigitsShort);

void ResetAsteroidFileState();
