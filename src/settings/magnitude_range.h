// The check shared by the magnitude and separation fields of the deep-sky
// and star option dialogs: two edit controls read as tenths and checked for
// range and order.
#pragma once

#include <cstdint>

class QWidget;

// Results, in the order they are checked.
enum MagnitudeRangeResult : int {
    kMagRangeOk = 0,
    kMagRangeFirstOutOfRange = 1,    // *first set
    kMagRangeFirstInvalid = 2,       // nothing set
    kMagRangeSecondOutOfRange = 3,   // both set
    kMagRangeSecondInvalid = 4,      // *first set
    kMagRangeSecondBelowFirst = 5,   // both set
};

// Reads the controls firstId (bright limit) and secondId (faint limit) of
// dialog: at most 5 characters of each text, one number scanned from them
// (leading blanks skipped, the rest ignored), converted to tenths as
// trunc((value + 0.01) x 10), or trunc((value - 0.01) x 10) when negative.
// lowest and highest: the accepted range in tenths, both inclusive. A value
// too large for the tenths counts as out of range; "nan" is no number. A
// missing control reads as an empty text.
[[nodiscard]] int ValidateMagnitudeRange(QWidget* dialog, int32_t firstId, int32_t secondId, int32_t lowest,
                                         int32_t highest, int32_t* first, int32_t* second);

// The same conversion of one text; false when it holds no number.
[[nodiscard]] bool ReadTenthsField(const char* text, int32_t* tenths);
