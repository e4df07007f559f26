#include "objinfo/user_data_box.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"

namespace {

constexpr int kPlaces[6] = {5, 3, 1, 4, 2, 0};

// The field is present and the line is long enough to hold it.
bool Fits(const std::string& line, const UserDataDefinition& d, int32_t field)
{
    return d.HasField(field) &&
           static_cast<int64_t>(line.size()) >= static_cast<int64_t>(d.columnStart[field]) + d.columnLength[field];
}

std::string FieldText(const std::string& line, const UserDataDefinition& d, int32_t field)
{
    return Fits(line, d, field) ? line.substr(static_cast<size_t>(d.columnStart[field]),
                                              static_cast<size_t>(d.columnLength[field]))
                                : std::string();
}

std::string Label(const UserDataDefinition& d, int32_t i)
{
    return std::string(d.fieldLabels[i], strnlen(d.fieldLabels[i], kUserDataLabelBytes));
}

// A number field read with "%lf"; false when absent or not a number.
bool FieldNumber(const std::string& line, const UserDataDefinition& d, int32_t field, double* value)
{
    if (!Fits(line, d, field))
        return false;
    const std::string text = FieldText(line, d, field);
    return std::sscanf(text.c_str(), "%lf", value) == 1 && std::isfinite(*value);
}

} // namespace

int32_t WriteUserDataBox(const std::string& rawLine, const UserDataDefinition& d, int32_t recordRa,
                         int32_t recordDec)
{
    std::string line = rawLine.substr(0, kUserDataBoxLineChars);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    BoxText text;
    if (d.HasField(kUdDesignation))
        text.Add(FieldText(line, d, kUdDesignation));
    text.Add(d.dataTypeIndex >= 0 && d.dataTypeIndex < kUserDataTypeCount ? kUserDataTypeNames[d.dataTypeIndex] : "");
    if (static_cast<int32_t>(d.equinox) == 2000) {
        static const char kRaUnits[3] = {'h', 'm', 's'};
        static const char kDecUnits[3] = {'d', 'm', 's'};
        std::string ra = "RA: ";
        std::string dec = "Dec: ";
        for (int32_t i = 0; i < 3; ++i) {
            if (d.HasField(kUdRaHours + i))
                ra += FieldText(line, d, kUdRaHours + i) + kRaUnits[i] + " ";
            if (d.HasField(kUdDecDegrees + i))
                dec += FieldText(line, d, kUdDecDegrees + i) + kDecUnits[i] + " ";
        }
        text.Add(ra);
        text.Add(dec);
    } else {
        AddRaDecLines(&text, recordRa, recordDec, kPlaces);
    }
    if (d.HasField(kUdMag1))
        text.Add("Mag 1: " + FieldText(line, d, kUdMag1));
    if (d.HasField(kUdMag2))
        text.Add("Mag 2: " + FieldText(line, d, kUdMag2));
    if (d.HasField(kUdMajorAxis) || d.HasField(kUdMinorAxis)) {
        std::string size = "Size: ";
        if (d.HasField(kUdMajorAxis)) {
            size += FieldText(line, d, kUdMajorAxis);
            if (Fits(line, d, kUdMinorAxis))
                size += " x " + FieldText(line, d, kUdMinorAxis);
        }
        size += d.sizeUnits == kUdDegrees ? " deg" : (d.sizeUnits == kUdArcsec ? " \"" : " '");
        text.Add(size);
    }
    if (Fits(line, d, kUdPositionAngle))
        text.Add("PA: " + FieldText(line, d, kUdPositionAngle));
    for (int32_t i = 0; i < kUserDataLabelCount; ++i)
        if (Fits(line, d, kUdData1 + i))
            text.Add(Label(d, i) + ": " + FieldText(line, d, kUdData1 + i));

    // The horizon place from the file's own text, J2000 or not.
    double raSeconds = 0.0;
    static const double kRaScale[3] = {3600.0, 60.0, 1.0};
    for (int32_t i = 0; i < 3; ++i) {
        double v = 0.0;
        if (FieldNumber(line, d, kUdRaHours + i, &v))
            raSeconds += kRaScale[i] * v;
    }
    static const double kDecScale[3] = {3600.0, 60.0, 1.0};
    static const double kDecLimit[3] = {90.0001, 5400.0001, 324000.0001};
    int32_t decArcsec = 0;
    int sign = 0;
    for (int32_t i = 0; i < 3; ++i) {
        double v = 0.0;
        if (!FieldNumber(line, d, kUdDecDegrees + i, &v) || std::fabs(v) >= kDecLimit[i])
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
