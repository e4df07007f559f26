// Reading a bright and a faint magnitude limit from two edit fields of a
// dialog, shared by the deep-sky and star option dialogs.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

// Results of ValidateMagnitudeRange, in the order they are checked.
enum MagnitudeRangeResult : int32_t {
    kMagRangeOk = 0,
    kMagFirstOutOfRange = 1,    // *outFirst set
    kMagFirstNotANumber = 2,    // nothing set
    kMagSecondOutOfRange = 3,   // both set
    kMagSecondNotANumber = 4,   // *outFirst set
    kMagSecondBelowFirst = 5,   // both set
};

// The number at the start of the first maxChars characters of text (leading
// blanks skipped, the rest ignored), in tenths: value moved 0.01 away from
// zero, times 10, truncated toward zero. A value beyond +/-1e9 tenths, an
// infinity or NaN gives +/-1e9 (NaN +1e9), outside every field's range.
// Returns false when no number starts the text.
bool ParseMagnitudeTenths(const std::string& text, int32_t maxChars, int32_t* tenths);

// Reads the edit fields firstId (bright limit) and secondId (faint limit) of
// dialog (controls named by their numbers), at most 5 characters each, and
// checks each against lowest..highest tenths (both included) and their order.
[[nodiscard]] MagnitudeRangeResult ValidateMagnitudeRange(QWidget* dialog, int32_t firstId, int32_t secondId,
                                                          int32_t lowest, int32_t highest, int32_t* outFirst,
                                                          int32_t* outSecond);

// A magnitude in tenths as the dialogs show it: one decimal, the value moved
// 0.01 away from zero before dividing.
std::string FormatMagnitudeTenths(int32_t tenths);
