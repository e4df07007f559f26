#include "objinfo/user_data_box.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"


UserDataBoxLayout UserDataBoxLayoutOf(const UserDataDefinition& d)
{
    UserDataBoxLayout l;
    l.objectType = d.dataTypeIndex;
    l.sizeUnit = d.sizeUnits;
    l.epoch = d.equinox;
    for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
        l.start[i] = d.HasField(i) ? d.columnStart[i] : -1;
        l.length[i] = d.HasField(i) ? d.columnLength[i] : 0;
    }
    for (int32_t i = 0; i < kUserDataCustomFields; ++i)
        l.customNames[i].assign(d.fieldLabels[i], strnlen(d.fieldLabels[i], kUserDataLabelBytes));
    return l;
}

namespace {

constexpr int kPlaces[6] = {5, 3, 1, 4, 2, 0};

bool Present(const UserDataBoxLayout& l, int32_t field) { return l.start[field] >= 0; }

bool Fits(const std::string& line, const UserDataBoxLayout& l, int32_t field)
{
    return Present(l, field) && l.length[field] >= 0 &&
           static_cast<int64_t>(line.size()) >= static_cast<int64_t>(l.start[field]) + l.length[field];
}

std::string FieldText(const std::string& line, const UserDataBoxLayout& l, int32_t field)
{
    return Fits(line, l, field) ? line.substr(static_cast<size_t>(l.start[field]), static_cast<size_t>(l.length[field]))
                                : std::string();
}

// A number field read with "%lf"; false when absent or not a number.
bool FieldNumber(const std::string& line, const UserDataBoxLayout& l, int32_t field, double* value)
{
    if (!Fits(line, l, field))
        return false;
    const std::string text = FieldText(line, l, field);
    return std::sscanf(text.c_str(), "%lf", value) == 1 && std::isfinite(*value);
}

} // namespace

int32_t WriteUserDataBox(const std::string& rawLine, const UserDataBoxLayout& layout, int32_t recordRa,
                         int32_t recordDec)
{
    std::string line = rawLine.substr(0, 499);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    BoxText text;
    if (Present(layout, 11))
        text.Add(FieldText(line, layout, 11));
    text.Add(layout.objectType >= 0 && layout.objectType <= 20 ? kUserDataTypeNames[layout.objectType] : "");
    if (static_cast<int32_t>(layout.epoch) == 2000) {
        static const char kRaUnits[3] = {'h', 'm', 's'};
        static const char kDecUnits[3] = {'d', 'm', 's'};
        std::string ra = "RA: ";
        std::string dec = "Dec: ";
        for (int32_t i = 0; i < 3; ++i) {
            if (Present(layout, i))
                ra += FieldText(line, layout, i) + kRaUnits[i] + " ";
            if (Present(layout, 3 + i))
                dec += FieldText(line, layout, 3 + i) + kDecUnits[i] + " ";
        }
        text.Add(ra);
        text.Add(dec);
    } else {
        AddRaDecLines(&text, recordRa, recordDec, kPlaces);
    }
    if (Present(layout, 6))
        text.Add("Mag 1: " + FieldText(line, layout, 6));
    if (Present(layout, 7))
        text.Add("Mag 2: " + FieldText(line, layout, 7));
    if (Present(layout, 8) || Present(layout, 9)) {
        std::string size = "Size: ";
        if (Present(layout, 8)) {
            size += FieldText(line, layout, 8);
            if (Present(layout, 9) && Fits(line, layout, 9))
                size += " x " + FieldText(line, layout, 9);
        }
        size += layout.sizeUnit == 2 ? " deg" : (layout.sizeUnit == 1 ? " \"" : " '");
        text.Add(size);
    }
    if (Fits(line, layout, 10))
        text.Add("PA: " + FieldText(line, layout, 10));
    for (int32_t i = 0; i < kUserDataCustomFields; ++i)
        if (Fits(line, layout, 12 + i))
            text.Add(layout.customNames[i] + ": " + FieldText(line, layout, 12 + i));

    // The horizon place from the file's own text, J2000 or not.
    double raSeconds = 0.0;
    static const double kRaScale[3] = {3600.0, 60.0, 1.0};
    for (int32_t i = 0; i < 3; ++i) {
        double v = 0.0;
        if (FieldNumber(line, layout, i, &v))
            raSeconds += kRaScale[i] * v;
    }
    static const double kDecScale[3] = {3600.0, 60.0, 1.0};
    static const double kDecLimit[3] = {90.0001, 5400.0001, 324000.0001};
    int32_t decArcsec = 0;
    int sign = 0;
    for (int32_t i = 0; i < 3; ++i) {
        double v = 0.0;
        if (!FieldNumber(line, layout, 3 + i, &v) || std::fabs(v) >= kDecLimit[i])
            continue;
        // The sign comes from the text: "-00 30" is south although its
        // degrees read as zero.
        if (sign == 0)
            sign = std::signbit(v) ? -1 : 1;
        decArcsec += static_cast<int32_t>(std::lround(std::fabs(v) * kDecScale[i]));
    }
    if (sign < 0)
        decArcsec = -decArcsec;
    AddHorizonLines(&text, static_cast<float>(raSeconds), decArcsec);
    return WriteBoxTextFile(kDataBoxFiles[kBoxUserData], text);
}
