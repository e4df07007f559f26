// Fixed-column lines of the object lists.
#include "deepsky/list_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/coord_format.h"
#include "objinfo/dso_box.h"
#include "stars/star_designations.h"

namespace {

constexpr int32_t kRaMax = 8640000;        // 24 h in 0.01 s
constexpr int32_t kDecMax = 3240000;       // 90 degrees in 0.1"
constexpr int32_t kMaxDecimals = 9;        // decimals a redshift may print with
constexpr float kMissingMagnitude = -9.0f;

// Starts an 81-character line of blanks.
void BlankLine(char* line)
{
    std::memset(line, ' ', kListLineLength);
    line[kListLineLength] = '\0';
}

// Copies at most width characters of text into the line from column, never
// past column 80. Control bytes become blanks.
void Put(char* line, int32_t column, const char* text, int32_t width)
{
    for (int32_t i = 0; i < width && text[i] != '\0' && column + i < kListLineLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        line[column + i] = c < 0x20 ? ' ' : static_cast<char>(c);
    }
}

// Copies a record's fixed field of n bytes (no terminator) into the line.
void PutField(char* line, int32_t column, const char* field, int32_t n)
{
    for (int32_t i = 0; i < n && column + i < kListLineLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        line[column + i] = c < 0x20 ? ' ' : static_cast<char>(c);
    }
}

bool IsBlankChar(char c) { return c == ' ' || c == '\0' || c == '\n' || c == '\r'; }

bool FieldMissing(const char* field, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!IsBlankChar(field[i]))
            return false;
    return true;
}

bool MagnitudeMissing(float m) { return !std::isfinite(m) || m <= kMissingMagnitude; }

void PutPosition(char* line, int32_t ra, int32_t dec)
{
    char position[kListPositionChars + 1];
    FormatListPosition(ra, dec, position);
    Put(line, kListPositionColumn, position, kListPositionChars);
}

// "%4.1f"-style text of a magnitude, or the missing text.
void PutMagnitude(char* line, int32_t column, float m, const char* format, const char* missing, int32_t width)
{
    char text[48];
    if (MagnitudeMissing(m))
        std::snprintf(text, sizeof text, "%s", missing);
    else
        std::snprintf(text, sizeof text, format, static_cast<double>(m));
    Put(line, column, text, width);
}

void PutNumber(char* line, int32_t column, bool missing, const char* format, double value, const char* missingText,
               int32_t width)
{
    char text[48];
    if (missing)
        std::snprintf(text, sizeof text, "%s", missingText);
    else
        std::snprintf(text, sizeof text, format, value);
    Put(line, column, text, width);
}

void PutInteger(char* line, int32_t column, bool missing, const char* format, int32_t value, const char* missingText,
                int32_t width)
{
    char text[48];
    if (missing)
        std::snprintf(text, sizeof text, "%s", missingText);
    else
        std::snprintf(text, sizeof text, format, value);
    Put(line, column, text, width);
}

// The discoverer code as listed: the first character always, the second and
// third only when they are not blanks.
std::string DiscovererCode(const WdsRecord& r)
{
    std::string code(1, r.discoverer[0]);
    for (int32_t i = 1; i < kWdsCodeChars; ++i)
        if (!IsBlankChar(r.discoverer[i]))
            code.push_back(r.discoverer[i]);
    return code;
}

// The star name of a GCVS record without trailing blanks (at least one
// character kept).
int32_t GcvsNameLength(const GcvsRecord& r)
{
    int32_t n = static_cast<int32_t>(sizeof r.name);
    while (n > 1 && IsBlankChar(r.name[n - 1]))
        --n;
    return n;
}

void PutConstellation(char* line, int32_t column, uint8_t constellation)
{
    int32_t number = constellation;
    char abbrev[4] = {' ', ' ', ' ', '\0'};
    if (ConvertConstellationAbbrev(&number, abbrev, kAbbrevNumberToText) != 0)
        PutField(line, column, abbrev, 3);
}

void Append(std::string* s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* s, const char* format, ...)
{
    char text[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    *s += text;
}

double ScaleDown(double value, int32_t decimals)
{
    for (int32_t i = 0; i < decimals; ++i)
        value /= 10.0;
    return value;
}

const char* const kDsoTypeCodes[22] = {
    "Glxy", "DblG", "MltG", "GxCl", "Glob", "Open", "C+N ", "Plan", "SNR ", "Knot", "BrtN",
    "DrkN", "Astm", "QSO ", "Rad ", "XRay", "Sgl*", "Dbl*", "Tpl*", "Unkn", "NoEx", "Grp ",
};

}  // namespace

void FormatListPosition(int32_t ra, int32_t dec, char out[kListPositionChars + 1])
{
    ra = std::clamp(ra, 0, kRaMax);
    dec = std::clamp(dec, -kDecMax, kDecMax);
    int32_t hours = ra / 360000;
    int32_t minutes = (ra % 360000) / 6000;
    // Tenths of a second, rounded half up from the stored hundredths, so the
    // text never reads 60.0.
    int32_t tenths = ((ra % 6000) + 5) / 10;
    if (tenths >= 600) {
        tenths -= 600;
        if (++minutes == 60) {
            minutes = 0;
            ++hours;
        }
    }
    if (hours >= 24)
        hours -= 24;
    int degrees = 0, arcMinutes = 0, arcSeconds = 0;
    SplitDec(std::abs(dec), &degrees, &arcMinutes, &arcSeconds);
    // Every value is in range here, so the text is exactly 20 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%02d %02d %02d.%d %c%02d %02d %02d", hours, minutes, tenths / 10, tenths % 10,
                  dec < 0 ? '-' : '+', degrees % 100, arcMinutes % 100, arcSeconds % 100);
    std::memcpy(out, text, kListPositionChars);
    out[kListPositionChars] = '\0';
}

void FormatDoubleStarListBoxLine(char out[kListLineBytes], const WdsRecord& r)
{
    BlankLine(out);
    std::string designation = " " + DiscovererCode(r);
    if (r.number > 0)
        designation += std::to_string(r.number) + "        ";
    else
        designation += "       ";
    Put(out, 1, designation.c_str(), 9);
    PutField(out, 10, r.components, 5);
    PutMagnitude(out, 16, r.primaryMag, "%4.1f ", " --- ", 5);
    PutMagnitude(out, 21, r.secondaryMag, "%4.1f ", " --- ", 5);
    PutNumber(out, 26, r.firstSeparation == 0, "%6.1f ", r.firstSeparation / 10.0, "  ---- ", 7);
    PutNumber(out, 33, r.lastSeparation == 0, "%5.1f ", r.lastSeparation / 10.0, "  --- ", 6);
    PutInteger(out, 39, r.firstAngle < 0, "%3d ", r.firstAngle, " -- ", 4);
    PutInteger(out, 43, r.lastAngle < 0, "%3d ", r.lastAngle, " -- ", 4);
    PutInteger(out, 47, r.firstYear <= 0, "%4d ", r.firstYear, " --  ", 5);
    PutInteger(out, 52, r.lastYear <= 0, "%4d ", r.lastYear, " --  ", 5);
    PutField(out, 57, r.spectral, 2);
    PutPosition(out, r.ra, r.dec);
}

void FormatDoubleStarListLine(const WdsRecord& r, char designationLine[kDoubleDesignationLineBytes],
                              char dataLine[kListLineBytes])
{
    std::string designation = " " + DiscovererCode(r) + " ";
    designation += r.number > 0 ? std::to_string(r.number) : std::string(" ");
    designation += "   ";
    designation.append(r.components, sizeof r.components);
    for (char& c : designation)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    std::snprintf(designationLine, kDoubleDesignationLineBytes, "%s", designation.c_str());

    BlankLine(dataLine);
    Put(dataLine, 0, " Dbl", 4);
    PutMagnitude(dataLine, 6, r.primaryMag, "%4.1f", " ---", 4);
    PutMagnitude(dataLine, 11, r.secondaryMag, "%4.1f", " ---", 4);
    PutNumber(dataLine, 16, r.firstSeparation == 0, "%6.1f", r.firstSeparation / 10.0, "  ----", 6);
    PutNumber(dataLine, 23, r.lastSeparation == 0, "%5.1f", r.lastSeparation / 10.0, "  ---", 5);
    PutInteger(dataLine, 29, r.firstAngle < 0, "%3d", r.firstAngle, " --", 3);
    PutInteger(dataLine, 33, r.lastAngle < 0, "%3d", r.lastAngle, " --", 3);
    PutInteger(dataLine, 37, r.firstYear <= 0, "%4d", r.firstYear, " -- ", 4);
    PutInteger(dataLine, 42, r.lastYear <= 0, "%4d", r.lastYear, " -- ", 4);
    PutField(dataLine, 47, r.spectral, 9);
    Put(dataLine, 57, "WDS", 3);
    PutPosition(dataLine, r.ra, r.dec);
}

void FormatVariableStarListBoxLine(char out[kListLineBytes], const GcvsRecord& r)
{
    BlankLine(out);
    const int32_t n = GcvsNameLength(r);
    PutField(out, 1, r.name, n);
    PutConstellation(out, n + 2, r.constellation);
    if (r.maxMag == 0)
        Put(out, 12, "---", 3);
    else
        PutField(out, 12, r.maxText, 5);
    if (r.minMag == 0)
        Put(out, 19, "---", 3);
    else
        PutField(out, 18, r.minText, 7);
    PutField(out, 26, &r.band, 1);
    if (FieldMissing(r.type, 9))
        Put(out, 30, "---", 3);
    else
        PutField(out, 30, r.type, 9);
    if (FieldMissing(r.period, 11))
        Put(out, 42, "---", 3);
    else
        PutField(out, 42, r.period, 11);
    if (FieldMissing(r.duration, 3))
        Put(out, 56, "---", 3);
    else
        PutField(out, 56, r.duration, 3);
    PutPosition(out, r.ra, r.dec);
}

void FormatVariableStarListLine(const GcvsRecord& r, char out[kListLineBytes])
{
    BlankLine(out);
    Put(out, 0, " Var", 4);
    const int32_t n = GcvsNameLength(r);
    PutField(out, 5, r.name, n);
    PutConstellation(out, 5 + n + 1, r.constellation);
    if (r.maxMag == 0)
        Put(out, 15, "---", 3);
    else
        PutField(out, 15, r.maxText, 5);
    if (r.minMag == 0)
        Put(out, 22, "---", 3);
    else
        PutField(out, 21, r.minText, 7);
    PutField(out, 29, &r.band, 1);
    if (FieldMissing(r.type, 9))
        Put(out, 31, "---", 3);
    else
        PutField(out, 31, r.type, 9);
    if (FieldMissing(r.period, 11))
        Put(out, 41, "---", 3);
    else
        PutField(out, 41, r.period, 11);
    if (FieldMissing(r.duration, 3))
        Put(out, 53, "---", 3);
    else
        PutField(out, 53, r.duration, 3);
    Put(out, 57, "GCV", 3);
    PutPosition(out, r.ra, r.dec);
}

void FormatNsvListBoxLine(char out[kListLineBytes], const NsvRecord& r)
{
    BlankLine(out);
    char number[16];
    std::snprintf(number, sizeof number, "%05u", static_cast<unsigned>(r.number));
    Put(out, 1, number, 5);
    PutField(out, 8, r.designation, 9);
    if (!IsBlankChar(r.dubious))
        Put(out, 18, "D", 1);
    if (r.maxMag == 0)
        Put(out, 21, "---", 3);
    else
        PutField(out, 21, r.maxText, 6);
    if (r.minMag == 0)
        Put(out, 31, "---", 3);
    else
        PutField(out, 30, r.minText, 7);
    PutField(out, 38, &r.band, 1);
    if (FieldMissing(r.type, 5))
        Put(out, 42, "---", 3);
    else
        PutField(out, 42, r.type, 5);
    if (FieldMissing(r.spectral, 2))
        Put(out, 50, "--", 2);
    else
        PutField(out, 50, r.spectral, 2);
    PutPosition(out, r.ra, r.dec);
}

void FormatNsvListLine(const NsvRecord& r, char out[kListLineBytes])
{
    BlankLine(out);
    Put(out, 0, " SVar", 5);
    char number[16];
    std::snprintf(number, sizeof number, "%05u", static_cast<unsigned>(r.number));
    Put(out, 7, number, 5);
    PutField(out, 14, r.designation, 9);
    if (!IsBlankChar(r.dubious))
        Put(out, 24, "D", 1);
    if (r.maxMag == 0)
        Put(out, 27, "---", 3);
    else
        PutField(out, 27, r.maxText, 6);
    if (r.minMag == 0)
        Put(out, 36, "---", 3);
    else
        PutField(out, 35, r.minText, 7);
    PutField(out, 43, &r.band, 1);
    if (FieldMissing(r.type, 5))
        Put(out, 46, "---", 3);
    else
        PutField(out, 46, r.type, 5);
    if (FieldMissing(r.spectral, 2))
        Put(out, 53, "--", 2);
    else
        PutField(out, 53, r.spectral, 2);
    Put(out, 57, "NSV", 3);
    PutPosition(out, r.ra, r.dec);
}

void FormatDsoSummaryLine(char out[kDsoSummaryLineBytes], const DsoDetailRecord& d)
{
    const DsoRecord& b = d.base;
    const int32_t type = DsoTypeOf(b.typeByte);
    std::string s = type >= 0 && type < 22 ? kDsoTypeCodes[type] : "????";
    s += "  ";
    if (b.magnitude != 0) {
        Append(&s, "%4.1f", b.magnitude / 10.0);
        if (type != kDsoQuasar) {
            static const char kBandLetters[] = " vbpi";
            const int32_t band = MagnitudeBandOfWord(d.designationWord);
            s += band >= 1 && band <= 4 ? kBandLetters[band] : ' ';
        } else if ((d.detailC & 1) != 0) {
            s += " var";
        }
    } else {
        s += " --- ";
    }
    s += ' ';
    if (type == kDsoQuasar) {
        const int32_t absDecimals = (d.detailC >> 5) & 7;
        if (d.radialVelocity != 0)
            Append(&s, "z(abs): %.*f", absDecimals, ScaleDown(d.radialVelocity, absDecimals));
        else
            s += "z(abs): ---";
        s += ' ';
        // The decimals of z(em) are a whole record byte: held to 0-9 so a
        // damaged byte cannot print hundreds of digits.
        const int32_t emDecimals = std::min<int32_t>(d.detailB, kMaxDecimals);
        if (d.detailA != 0) {
            Append(&s, "z(em): %.*f", emDecimals, ScaleDown(d.detailA, emDecimals));
            if ((d.detailC & 4) != 0)
                s += " (?)";
        } else {
            s += "z(em): ---";
        }
        s += ' ';
    } else {
        std::string size;
        if (b.majorAxis == 0) {
            size = "   ----   ";
        } else {
            static const char kUnits[3] = {'"', '\'', 'd'};
            int32_t unit = (b.typeByte & kTypeSizeArcsec) != 0 ? 0 : 1;
            double major = b.majorAxis / 10.0;
            double minor = b.minorAxis / 10.0;
            if (major > 99.8) {
                major /= 60.0;
                minor /= 60.0;
                ++unit;
            }
            char text[64];
            if (b.minorAxis == 0)
                std::snprintf(text, sizeof text, "%4.1f%c     ", major, kUnits[unit]);
            else
                std::snprintf(text, sizeof text, "%4.1fx%4.1f%c", major, minor, kUnits[unit]);
            size = std::string(text).substr(0, 10);
        }
        s += size;
        s += ' ';
        if (b.positionAngle == kDsoNoPositionAngle)
            s += " -- ";
        else
            Append(&s, "%3d ", b.positionAngle);
        char extra[16] = "    ";
        if (d.detailA != 0 && (type == kDsoPlanetaryNebula || type == kDsoGlobularCluster))
            std::snprintf(extra, sizeof extra, "%4.1f", d.detailA / 10.0);
        else if (d.detailA != 0 && (type == kDsoOpenCluster || type == kDsoGalaxyCluster))
            std::snprintf(extra, sizeof extra, "%4d", d.detailA);
        s += std::string(extra).substr(0, 4);
        s += ' ';
    }
    for (int32_t i = 0; i < kDsoClassTextSize; ++i) {
        const unsigned char c = static_cast<unsigned char>(d.classText[i]);
        s += c < 0x20 ? ' ' : static_cast<char>(c);
    }
    s += ' ';
    if (d.radialVelocity == kNoRadialVelocity)
        s += "   ---";
    else
        Append(&s, "%+6d", d.radialVelocity);
    char position[kListPositionChars + 1];
    FormatListPosition(b.ra, b.dec, position);
    s += ' ';
    s += position;
    s += ' ';
    s += DsoSourceName((d.dataSource >> 3) & 31);
    std::snprintf(out, kDsoSummaryLineBytes, "%s", s.c_str());
}
