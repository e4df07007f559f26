// The numbers typed into the deep-sky dialogs: one reader for every field
// read "as %f" and its range test. A typed "1e10", "inf" or "nan" reads as a
// number; it is the field's range test that refuses it, so the user sees the
// field's range message. Fields that end in an integer convert through
// FieldValueToInt (platform/dialog_controls.h), which never sees a value it
// cannot hold.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

// Reads a number at the start of the first maxChars characters of text as
// the C scanner's "%f" does (leading blanks skipped). False when the text
// does not start with a number. The value may be huge, infinite or NaN:
// test it with InDialogRange (or FieldValueToInt) before using it.
[[nodiscard]] inline bool ScanDialogNumber(std::string_view text, double* value,
                                           size_t maxChars = std::string_view::npos)
{
    const std::string field(text.substr(0, maxChars));
    const char* start = field.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start)
        return false;
    *value = v;
    return true;
}

[[nodiscard]] inline bool ScanDialogNumber(std::string_view text, float* value,
                                           size_t maxChars = std::string_view::npos)
{
    double v = 0.0;
    if (!ScanDialogNumber(text, &v, maxChars))
        return false;
    // A double beyond float's range is stored as an infinity, which no range
    // holds; converting it directly would be undefined.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (v > kFloatMax || v < -kFloatMax)
        *value = v > 0.0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        *value = static_cast<float>(v);
    return true;
}

// True when value lies in [low, high]; false for NaN and the infinities.
[[nodiscard]] inline bool InDialogRange(double value, double low, double high)
{
    return value >= low && value <= high;
}
