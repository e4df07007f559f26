#include "settings/magnitude_range.h"

#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/text_codec.h"

namespace {

constexpr int kFieldChars = 5;
constexpr double kLargestTenths = 1.0e9;   // far outside every accepted range, inside int32

std::string FieldText(QWidget* dialog, int32_t id)
{
    if (dialog == nullptr)
        return "";
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit == nullptr ? std::string() : UnicodeToCp1252(edit->text());
}

}  // namespace

bool ReadTenthsField(const char* text, int32_t* tenths)
{
    char head[kFieldChars + 1] = {};
    std::snprintf(head, sizeof head, "%s", text);
    float value = 0.0f;
    if (std::sscanf(head, "%f", &value) != 1 || std::isnan(value))
        return false;
    const double v = (value < 0.0f ? value - 0.01 : value + 0.01) * 10.0;
    *tenths = static_cast<int32_t>(std::trunc(std::fmax(-kLargestTenths, std::fmin(kLargestTenths, v))));
    return true;
}

int ValidateMagnitudeRange(QWidget* dialog, int32_t firstId, int32_t secondId, int32_t lowest, int32_t highest,
                           int32_t* first, int32_t* second)
{
    if (!ReadTenthsField(FieldText(dialog, firstId).c_str(), first))
        return kMagRangeFirstInvalid;
    if (*first < lowest || *first > highest)
        return kMagRangeFirstOutOfRange;
    if (!ReadTenthsField(FieldText(dialog, secondId).c_str(), second))
        return kMagRangeSecondInvalid;
    if (*second < lowest || *second > highest)
        return kMagRangeSecondOutOfRange;
    if (*second < *first)
        return kMagRangeSecondBelowFirst;
    return kMagRangeOk;
}
