// Finding one asteroid by name or number (in the positions file and in the
// element file), the editor's record builder, the whole-file rewrite of an
// edited element record, and the one-record update of the positions file.
//
// Reads g_asteroidElementPath and the element-file globals of
// asteroid_element_file.h; the filters of ViewParams for the lookup's
// warnings. Messages go through the solar message hook (solar_messages.h),
// shown before the function returns. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kAsteroidNameChars = 18;   // name width of every layout

// The text typed for a lookup, read as a number or a name: the text with
// trailing blanks removed is a number when it has 1 to 6 characters, all
// digits. name receives the trimmed text (at most 18 characters, NUL-padded);
// number the number or 0 for a name.
void SplitAsteroidNameOrNumber(const char* text, char name[kAsteroidNameChars + 1], int32_t* number);

// Finds an asteroid in the positions file of the selected element file: by
// number when number > 0, else by name (18 characters, case ignored, trailing
// blanks and NULs ignored on both sides). 1 with ra (seconds of time) and dec
// (arc seconds) filled; the magnitude-filter warnings may have been shown.
// 0 after the message ("Asteroid positions have not been computed..." when
// the file cannot be opened, "Asteroid %s not found." with name otherwise,
// "Data for this object is not available." for a record without a place).
[[nodiscard]] int FindAsteroidPosition(int32_t number, const char* name, float* ra, int32_t* dec);

// Finds a record of the selected element file: by number when *number > 0
// (then name receives the record's name, trailing blanks removed,
// NUL-filled), else by name over 18 blank-padded characters, case ignored
// (then *number receives the record's number, 0 when it has none). Returns
// the record index from 0, or -1 (not found, or the file cannot be opened,
// after its message).
[[nodiscard]] int32_t FindAsteroidElementRecord(char name[kAsteroidNameChars + 1], int32_t* number);

// The fields of the elements editor, as typed and checked. Texts are trimmed;
// they are written left-aligned, blank-padded and cut to their column's width.
struct AsteroidEditorFields {
    char name[kAsteroidNameChars + 1] = {};   // blank-padded to 18
    int32_t number = 0;                        // below 1: blanks
    int32_t epochYear = 2000;
    int32_t epochMonth = 1;
    int32_t epochDay = 1;                      // whole day (the editor refuses a fraction)
    std::string dayText, M, a, e, omega, node, i, H, G;
    double aValue = 0.0;                       // au: the daily motion of layout 1
};

// Builds the record (without its line end) of layout 1-3 from the fields.
// base is the record being edited (its other columns are kept) or empty for
// a new record (blanks and the layout's defaults); contentLength is the
// record length without the line end. The element block is blanked before
// the fields are placed, so no character of an old value survives between
// them. False for a layout other than 1-3, a record too short for the
// layout's columns, or an epoch the layout cannot hold.
[[nodiscard]] bool BuildAsteroidEditorRecord(const std::string& base, int32_t layout, size_t contentLength,
                                             const AsteroidEditorFields& fields, std::string* record);

enum AsteroidEditStatus : int32_t {
    kEditWritten = 0,
    kEditCannotOpen = 1,    // "Error opening file " + path
    kEditCannotRead = 2,    // "Error reading file " + path
    kEditCannotWrite = 3,   // "Error writing file %s"; the old file is whole
};

// Writes record (with its line end, g_asteroidRecordLength bytes) over
// element record index, or appends it when index < 0, by rewriting the whole
// file through the atomic writer. An append first ends an unterminated last
// line. On success an append adds one to g_asteroidRecordCount. The message
// of a failure is shown.
[[nodiscard]] AsteroidEditStatus WriteAsteroidElementRecord(int32_t index, const std::string& record);

// Reads element record index of the selected file (its full record length,
// line end included) into line; false after "Error opening file " or
// "Error reading file " with the path.
[[nodiscard]] bool ReadAsteroidElementLine(int32_t index, std::string* line);

// Number of records in the positions file of the selected element file, or
// -1 when it cannot be opened.
int32_t AsteroidPositionsCount();

enum RecomputeStatus : int32_t {
    kRecomputeDone = 0,
    kRecomputeNoPositions = 1,   // no positions file: nothing said
    kRecomputeFailed = 2,        // after its message; the positions file keeps its records and reference time
};

// Computes element record index (append: the last element record) for the
// positions file's reference time and writes its record at index, or as a new
// last record followed by the reference time (written together in one
// write). An index that the positions file does not hold is refused.
[[nodiscard]] RecomputeStatus RecomputeAsteroidRecord(int32_t index, int32_t append);
