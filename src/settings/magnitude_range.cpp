// Magnitude limits typed into dialogs.
#include "settings/magnitude_range.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/dialog_controls.h"

namespace {

constexpr int32_t kMagnitudeFieldChars = 5;
constexpr int32_t kFarOutTenths = 1000000000;   // outside every field's range

std::string FieldText(QWidget* dialog, int32_t id)
{
    auto* edit = FindControl<QLineEdit>(dialog, id);
    return edit == nullptr ? std::string() : edit->text().toStdString();
}

}  // namespace

bool ParseMagnitudeTenths(const std::string& text, int32_t maxChars, int32_t* tenths)
{
    const std::string head = text.substr(0, static_cast<size_t>(maxChars < 0 ? 0 : maxChars));
    const char* start = head.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (end == start)
        return false;
    value += value < 0.0 ? -0.01 : 0.01;
    // Beyond every magnitude range: too large, infinite or NaN reads as the
    // nearer bound, so the caller gives its range message.
    if (FieldValueToInt(value * 10.0, -kFarOutTenths, kFarOutTenths, tenths) != kFieldIntOk)
        *tenths = value < 0.0 ? -kFarOutTenths : kFarOutTenths;
    return true;
}

MagnitudeRangeResult ValidateMagnitudeRange(QWidget* dialog, int32_t firstId, int32_t secondId, int32_t lowest,
                                            int32_t highest, int32_t* outFirst, int32_t* outSecond)
{
    int32_t first = 0;
    if (!ParseMagnitudeTenths(FieldText(dialog, firstId), kMagnitudeFieldChars, &first))
        return kMagFirstNotANumber;
    *outFirst = first;
    if (first < lowest || first > highest)
        return kMagFirstOutOfRange;
    int32_t second = 0;
    if (!ParseMagnitudeTenths(FieldText(dialog, secondId), kMagnitudeFieldChars, &second))
        return kMagSecondNotANumber;
    *outSecond = second;
    if (second < lowest || second > highest)
        return kMagSecondOutOfRange;
    if (second < first)
        return kMagSecondBelowFirst;
    return kMagRangeOk;
}

std::string FormatMagnitudeTenths(int32_t tenths)
{
    const double moved = tenths + (tenths < 0 ? -0.01 : 0.01);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", moved / 10.0);
    return text;
}
