// Fixed-column lines of the object lists.
#include "deepsky/list_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text_format.h"
#include "chart/coord_format.h"
#include "deepsky/dso_list_line.h"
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
    // Copying stops at the end of the text, so the columns after a short text keep their blanks.
    // The unsigned byte matters: characters from 0x80 up would be negative as signed chars and be
    // blanked as control bytes.
    for (int32_t i = 0; i < width && text[i] != '\0' && column + i < kListLineLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        line[column + i] = c < 0x20 ? ' ' : static_cast<char>(c);
    }
}

// Copies a record's fixed field of n bytes (no terminator) into the line.
void PutField(char* line, int32_t column, const char* field, int32_t n)
{
    // Unlike Put, this does not stop at a zero byte, because a record field may fill its whole
    // width. A zero becomes a blank and the copy goes on to n.
    for (int32_t i = 0; i < n && column + i < kListLineLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        line[column + i] = c < 0x20 ? ' ' : static_cast<char>(c);
    }
}

bool IsBlankChar(char c) { return c == ' ' || c == '\0' || c == '\n' || c == '\r'; }

// True when all n characters are blank; one other character makes the field present.
bool FieldMissing(const char* field, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!IsBlankChar(field[i]))
            return false;
    return true;
}

// The finite test is needed for NaN, which compares false with everything and would otherwise
// reach the printf format.
bool MagnitudeMissing(float m) { return !std::isfinite(m) || m <= kMissingMagnitude; }

void PutPosition(char* line, int32_t ra, int32_t dec)
{
    char position[kListPositionChars + 1];
    FormatListPosition(ra, dec, position);
    Put(line, kListPositionColumn, position, kListPositionChars);
}

// A number printed with format, or missingText; either cut to width.
template <typename T>
void PutNumber(char* line, int32_t column, bool missing, const char* format, T value, const char* missingText,
               int32_t width)
{
    // The value goes straight to snprintf, so T must match the format: double for %f, int32_t for
    // %d. Numbers are cut on the right: 123.4 printed with %4.1f gives five characters, and a
    // width of 4 leaves "123.".
    char text[48];
    if (missing)
        std::snprintf(text, sizeof text, "%s", missingText);
    else
        std::snprintf(text, sizeof text, format, value);
    Put(line, column, text, width);
}

// A record's fixed field, or dashes at dashColumn when it is missing.
void PutFieldOrDashes(char* line, int32_t column, const char* field, int32_t n, bool missing, int32_t dashColumn,
                      const char* dashes = "---")
{
    // The dashes cover only their own length. The rest of the field stays blank because the
    // callers start from a blanked line.
    if (missing)
        Put(line, dashColumn, dashes, static_cast<int32_t>(std::strlen(dashes)));
    else
        PutField(line, column, field, n);
}

// The discoverer code as listed: the first character always, the second and
// third only when they are not blanks.
std::string DiscovererCode(const WdsRecord& r)
{
    // A blank second character closes up, so the code "A B" is listed as "AB".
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
    // Only trailing blanks are dropped; blanks inside the name stay. The length also decides where
    // the constellation is placed.
    int32_t n = static_cast<int32_t>(sizeof r.name);
    while (n > 1 && IsBlankChar(r.name[n - 1]))
        --n;
    return n;
}

// The converter takes a pointer to the number, so it gets a local copy. If it returns 0, the three
// columns are left as they were.
void PutConstellation(char* line, int32_t column, uint8_t constellation)
{
    int32_t number = constellation;
    char abbrev[4] = {' ', ' ', ' ', '\0'};
    if (ConvertConstellationAbbrev(&number, abbrev, kAbbrevNumberToText) != 0)
        PutField(line, column, abbrev, 3);
}

// Moves the decimal point left: 158 with 3 decimals becomes 0.158. With 0 decimals the value comes
// back unchanged.
double ScaleDown(double value, int32_t decimals)
{
    for (int32_t i = 0; i < decimals; ++i)
        value /= 10.0;
    return value;
}

// Indexed by the object type number, so the order is fixed. Each code is padded to four characters
// to keep the columns after it in line.
const char* const kDsoTypeCodes[22] = {
    "Glxy", "DblG", "MltG", "GxCl", "Glob", "Open", "C+N ", "Plan", "SNR ", "Knot", "BrtN",
    "DrkN", "Astm", "QSO ", "Rad ", "XRay", "Sgl*", "Dbl*", "Tpl*", "Unkn", "NoEx", "Grp ",
};

}  // namespace

// Turns right ascension in 0.01 s and declination in 0.1" into fixed-width text. For ra 8639996
// the split gives 23 h 59 m and 5996 hundredths, which round to 600 tenths; the carry runs through
// minutes and hours, and the text starts "00 00 00.0".
void FormatListPosition(int32_t ra, int32_t dec, char out[kListPositionChars + 1])
{
    // Both places are clamped before any arithmetic: a negative ra would give negative remainders,
    // and abs of the lowest int32_t would overflow.
    ra = std::clamp(ra, 0, kRaMax);
    dec = std::clamp(dec, -kDecMax, kDecMax);
    int32_t hours = ra / 360000;
    int32_t minutes = (ra % 360000) / 6000;
    // Tenths of a second, rounded half up from the stored hundredths, so the
    // text never reads 60.0.
    int32_t tenths = ((ra % 6000) + 5) / 10;
    // Rounding can reach a full minute, which carries into the minutes and from there into the
    // hours.
    if (tenths >= 600) {
        tenths -= 600;
        if (++minutes == 60) {
            minutes = 0;
            ++hours;
        }
    }
    // 24 is reached by a carry or by ra 8640000, the upper limit itself; both print as 00.
    if (hours >= 24)
        hours -= 24;
    // The split works on the absolute value, and the sign is printed from dec itself. Between 0
    // and -1 degree the degrees are 0 and could not carry the minus.
    int degrees = 0, arcMinutes = 0, arcSeconds = 0;
    SplitDec(std::abs(dec), &degrees, &arcMinutes, &arcSeconds);
    // Every value is in range here, so the text is exactly 20 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%02d %02d %02d.%d %c%02d %02d %02d", hours, minutes, tenths / 10, tenths % 10,
                  dec < 0 ? '-' : '+', degrees % 100, arcMinutes % 100, arcSeconds % 100);
    std::memcpy(out, text, kListPositionChars);
    out[kListPositionChars] = '\0';
}

namespace {

// Where the measurements of a double star go. The Object List's columns are
// one character wider than the observing list's (each field keeps a blank
// after it), and its spectral field shows only the first two characters.
struct DoubleColumns {
    int32_t primary, secondary, firstSeparation, lastSeparation, firstAngle, lastAngle, firstYear, lastYear;
    int32_t spectral, spectralWidth;
    // Added to the width of each number, not of the spectral field. A last separation stored as
    // 10000 prints as "1000.0": complete with the extra column, "1000." without it.
    int32_t extraWidth;
};
// Each start is the previous start plus the widened width, as in 16 + 5 = 21 and 26 + 7 = 33, so
// the fields touch without overlapping. Changing one width means moving all columns after it.
constexpr DoubleColumns kDoubleBoxColumns{16, 21, 26, 33, 39, 43, 47, 52, 57, 2, 1};
// Here a blank separates the fields: 6 + 4 ends before column 10 and the next starts at 11. The
// nine spectral characters end at column 55, just before the catalogue tag at 57.
constexpr DoubleColumns kDoubleListColumns{6, 11, 16, 23, 29, 33, 37, 42, 47, 9, 0};

// Each measurement has its own mark for unknown. Separations are stored in tenths with 0 as
// unknown, so 123 prints as 12.3. Years are unknown at 0 or below.
void PutDoubleMeasures(char* line, const WdsRecord& r, const DoubleColumns& c)
{
    const int32_t x = c.extraWidth;
    PutNumber(line, c.primary, MagnitudeMissing(r.primaryMag), "%4.1f", static_cast<double>(r.primaryMag), " ---",
              4 + x);
    PutNumber(line, c.secondary, MagnitudeMissing(r.secondaryMag), "%4.1f", static_cast<double>(r.secondaryMag),
              " ---", 4 + x);
    PutNumber(line, c.firstSeparation, r.firstSeparation == 0, "%6.1f", r.firstSeparation / 10.0, "  ----", 6 + x);
    PutNumber(line, c.lastSeparation, r.lastSeparation == 0, "%5.1f", r.lastSeparation / 10.0, "  ---", 5 + x);
    // Only a negative angle is unknown, because 0 degrees is a real direction.
    PutNumber<int32_t>(line, c.firstAngle, r.firstAngle < 0, "%3d", r.firstAngle, " --", 3 + x);
    PutNumber<int32_t>(line, c.lastAngle, r.lastAngle < 0, "%3d", r.lastAngle, " --", 3 + x);
    PutNumber<int32_t>(line, c.firstYear, r.firstYear <= 0, "%4d", r.firstYear, " -- ", 4 + x);
    PutNumber<int32_t>(line, c.lastYear, r.lastYear <= 0, "%4d", r.lastYear, " -- ", 4 + x);
    PutField(line, c.spectral, r.spectral, c.spectralWidth);
}

// Where the fields of a GCVS star go. The star's constellation follows its
// name after one blank; the dashes of an unknown minimum stand one column
// right of where its text would start.
struct GcvsColumns {
    int32_t name, maximum, minimum, band, type, period, duration;
};
constexpr GcvsColumns kGcvsBoxColumns{1, 12, 18, 26, 30, 42, 56};
// Packed tightly: from the maximum on, one blank follows each field, and the duration ends at
// column 55. A wider field would run into its neighbour or the tag at 57.
constexpr GcvsColumns kGcvsListColumns{5, 15, 21, 29, 31, 41, 53};

// Whether a magnitude is known is decided by its numeric value, 0 meaning unknown, but what gets
// printed is the record's own text. Type, period and duration have no number and are judged by
// their text alone.
void PutGcvsFields(char* line, const GcvsRecord& r, const GcvsColumns& c)
{
    const int32_t n = GcvsNameLength(r);
    PutField(line, c.name, r.name, n);
    // The place depends on the name: in the list box a two-character name fills columns 1 and 2,
    // so the constellation starts at 1 + 2 + 1 = 4.
    PutConstellation(line, c.name + n + 1, r.constellation);
    PutFieldOrDashes(line, c.maximum, r.maxText, 5, r.maxMag == 0, c.maximum);
    PutFieldOrDashes(line, c.minimum, r.minText, 7, r.minMag == 0, c.minimum + 1);
    PutField(line, c.band, &r.band, 1);
    PutFieldOrDashes(line, c.type, r.type, 9, FieldMissing(r.type, 9), c.type);
    PutFieldOrDashes(line, c.period, r.period, 11, FieldMissing(r.period, 11), c.period);
    PutFieldOrDashes(line, c.duration, r.duration, 3, FieldMissing(r.duration, 3), c.duration);
}

// Where the fields of an NSV star go; as for GCVS stars, the dashes of an
// unknown minimum stand one column right.
struct NsvColumns {
    int32_t number, designation, dubious, maximum, minimum, band, type, spectral;
};
constexpr NsvColumns kNsvBoxColumns{1, 8, 18, 21, 30, 38, 42, 50};
constexpr NsvColumns kNsvListColumns{7, 14, 24, 27, 35, 43, 46, 53};

void PutNsvFields(char* line, const NsvRecord& r, const NsvColumns& c)
{
    char number[16];
    // Padded with zeros to five digits, so 42 is listed as 00042.
    std::snprintf(number, sizeof number, "%05u", static_cast<unsigned>(r.number));
    Put(line, c.number, number, 5);
    PutField(line, c.designation, r.designation, 9);
    // Whatever non-blank mark the record holds, the list shows the same D.
    if (!IsBlankChar(r.dubious))
        Put(line, c.dubious, "D", 1);
    PutFieldOrDashes(line, c.maximum, r.maxText, 6, r.maxMag == 0, c.maximum);
    PutFieldOrDashes(line, c.minimum, r.minText, 7, r.minMag == 0, c.minimum + 1);
    PutField(line, c.band, &r.band, 1);
    PutFieldOrDashes(line, c.type, r.type, 5, FieldMissing(r.type, 5), c.type);
    PutFieldOrDashes(line, c.spectral, r.spectral, 2, FieldMissing(r.spectral, 2), c.spectral, "--");
}

}  // namespace

void FormatDoubleStarListBoxLine(char out[kListLineBytes], const WdsRecord& r)
{
    BlankLine(out);
    std::string designation(1, ' ');
    designation += DiscovererCode(r);
    if (r.number > 0)
        designation += std::to_string(r.number) + "        ";
    else
        designation += "       ";
    // Nine columns from 1 hold the leading blank, the code and the number, so a code of three
    // characters leaves room for five digits. The cut at 9 keeps the text clear of the components
    // at column 10.
    Put(out, 1, designation.c_str(), 9);
    PutField(out, 10, r.components, 5);
    PutDoubleMeasures(out, r, kDoubleBoxColumns);
    PutPosition(out, r.ra, r.dec);
}

// Makes two lines for one star. The designation line is simply joined together, not set in
// columns: STF, 2382 and AB give " STF 2382   AB". The measurements and position go into the fixed
// columns of the data line.
void FormatDoubleStarListLine(const WdsRecord& r, char designationLine[kDoubleDesignationLineBytes],
                              char dataLine[kListLineBytes])
{
    std::string designation(1, ' ');
    designation.append(DiscovererCode(r)).append(1, ' ');
    designation += r.number > 0 ? std::to_string(r.number) : std::string(" ");
    designation += "   ";
    // Appended with an explicit length because the field has no terminator.
    designation.append(r.components, sizeof r.components);
    // Zero bytes from the record must become blanks before the %s below, which would end the line
    // at the first one.
    for (char& c : designation)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    std::snprintf(designationLine, kDoubleDesignationLineBytes, "%s", designation.c_str());

    BlankLine(dataLine);
    Put(dataLine, 0, " Dbl", 4);
    PutDoubleMeasures(dataLine, r, kDoubleListColumns);
    Put(dataLine, 57, "WDS", 3);
    PutPosition(dataLine, r.ra, r.dec);
}

void FormatVariableStarListBoxLine(char out[kListLineBytes], const GcvsRecord& r)
{
    BlankLine(out);
    PutGcvsFields(out, r, kGcvsBoxColumns);
    PutPosition(out, r.ra, r.dec);
}

void FormatVariableStarListLine(const GcvsRecord& r, char out[kListLineBytes])
{
    BlankLine(out);
    Put(out, 0, " Var", 4);
    PutGcvsFields(out, r, kGcvsListColumns);
    Put(out, 57, "GCV", 3);
    PutPosition(out, r.ra, r.dec);
}

void FormatNsvListBoxLine(char out[kListLineBytes], const NsvRecord& r)
{
    BlankLine(out);
    PutNsvFields(out, r, kNsvBoxColumns);
    PutPosition(out, r.ra, r.dec);
}

void FormatNsvListLine(const NsvRecord& r, char out[kListLineBytes])
{
    BlankLine(out);
    // This label is one character longer than the others and ends at column 4, still clear of the
    // number at 7.
    Put(out, 0, " SVar", 5);
    PutNsvFields(out, r, kNsvListColumns);
    Put(out, 57, "NSV", 3);
    PutPosition(out, r.ra, r.dec);
}

// The line is built by appending, so columns after a field line up only if each branch adds the
// same number of characters. For objects other than quasars they do: five for magnitude and band,
// ten for the size, four each for the angle and the extra value. Quasars replace size, angle and
// extra value with two redshifts of varying length.
void FormatDsoSummaryLine(char out[kDsoSummaryLineBytes], const DsoDetailRecord& d)
{
    const DsoRecord& b = d.base;
    const int32_t type = DsoTypeOf(b.typeByte);
    // The type comes from a record byte, so it is checked against the table before indexing.
    std::string s = type >= 0 && type < 22 ? kDsoTypeCodes[type] : "????";
    s += "  ";
    if (b.magnitude != 0) {
        AppendFormat(&s, "%4.1f", b.magnitude / 10.0);
        if (type != kDsoQuasar) {
            static const char kBandLetters[] = " vbpi";
            const int32_t band = MagnitudeBandOfWord(d.designationWord);
            // Bands 1 to 4 select v, b, p or i. Another band still adds a blank to keep the width.
            s += band >= 1 && band <= 4 ? kBandLetters[band] : ' ';
        } else if ((d.detailC & 1) != 0) {
            s += " var";
        }
    } else {
        s += " --- ";
    }
    s += ' ';
    if (type == kDsoQuasar) {
        // The top three bits of detailC give 0 to 7 decimals. With 3 there, a stored 1946 prints
        // as 1.946. For a quasar the radialVelocity field supplies the digits of this redshift.
        const int32_t absDecimals = (d.detailC >> 5) & 7;
        if (d.radialVelocity != 0)
            AppendFormat(&s, "z(abs): %.*f", absDecimals, ScaleDown(d.radialVelocity, absDecimals));
        else
            s += "z(abs): ---";
        s += ' ';
        // The decimals of z(em) are a whole record byte: held to 0-9 so a
        // damaged byte cannot print hundreds of digits.
        const int32_t emDecimals = std::min<int32_t>(d.detailB, kMaxDecimals);
        if (d.detailA != 0) {
            AppendFormat(&s, "z(em): %.*f", emDecimals, ScaleDown(d.detailA, emDecimals));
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
            // Sizes over 99.8 move to the next larger unit so they fit four characters. Both axes
            // are divided, since one unit letter serves both: 1800 and 600 tenths of an arcminute
            // print as " 3.0x 1.0d". One step from arcminutes reaches index 2, the last unit.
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
            AppendFormat(&s, "%3d ", b.positionAngle);
        // The meaning of detailA depends on the type: tenths for planetary nebulae and globular
        // clusters, a whole number for open and galaxy clusters. Other types here, and a value of
        // 0, leave four blanks.
        char extra[16] = "    ";
        if (d.detailA != 0 && (type == kDsoPlanetaryNebula || type == kDsoGlobularCluster))
            std::snprintf(extra, sizeof extra, "%4.1f", d.detailA / 10.0);
        else if (d.detailA != 0 && (type == kDsoOpenCluster || type == kDsoGalaxyCluster))
            std::snprintf(extra, sizeof extra, "%4d", d.detailA);
        s += std::string(extra).substr(0, 4);
        s += ' ';
    }
    // All characters of the class text are copied, with zero bytes as blanks, so the field has
    // constant width and no zero can cut the line short.
    for (int32_t i = 0; i < kDsoClassTextSize; ++i) {
        const unsigned char c = static_cast<unsigned char>(d.classText[i]);
        s += c < 0x20 ? ' ' : static_cast<char>(c);
    }
    s += ' ';
    if (d.radialVelocity == kNoRadialVelocity)
        s += "   ---";
    else
        AppendFormat(&s, "%+6d", d.radialVelocity);
    char position[kListPositionChars + 1];
    FormatListPosition(b.ra, b.dec, position);
    s += ' ';
    s += position;
    s += ' ';
    // The source number sits in the upper five bits of the byte: 42 shifted right by 3 gives 5.
    s += DsoSourceName((d.dataSource >> 3) & 31);
    std::snprintf(out, kDsoSummaryLineBytes, "%s", s.c_str());
}
