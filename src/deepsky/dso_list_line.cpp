// The deep-sky line of the object and observing lists, and the formatters
// it shares with the deep-sky box.
#include "deepsky/dso_list_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "chart/coord_format.h"
#include "deepsky/dso_tables.h"
#include "deepsky/list_lines.h"

// Builds the two text lines that describe a deep-sky object in lists. FormatDsoListLine fills both
// shared buffers, and each call overwrites the previous object's text, so a caller must use or
// copy them first. The designation line is ordinary running text, while the other is a grid of
// blanks into which PlaceColumns writes fields at fixed columns. The small formatters only return
// strings and leave the buffers alone.
char g_dsoListDesignationsLine[kStarListExtraLineBytes] = {};
char g_dsoListLine[kListLineColumns + 1] = {};

namespace {

// Sources 9, 13, 16, 17 and 26 are single observers' lists: the box shows
// their list codes.
const char* const kSourceNames[27] = {
    "Unknown", "RC3",  "NGC2000", "PGC",     "Sky Cat", "Strasbrg", "RCG",  "Lynga", "Sharp 2",
    "MAC",     "RNGC", "UGC",     "DSFG",    "BAS",     "Lynds",    "User", "JEN",   "BAA",
    "Str-ESO", "H-B93", "U2000",  "CGCG",    "ESO",     "LEDA",     "MCG",  "NED",   "RID",
};
// Runs parallel to kSourceNames: one source number indexes both tables, so their order and the
// bound 27 in the two accessors must change together.
const char* const kSourceCodes[27] = {
    "UNK", "RC3", "NGC", "PGC", "SKY", "STR", "RCG", "LYN", "SH2", "MAC", "RNG", "UGC", "DSF", "BAS",
    "LBN", "USR", "JEN", "BAA", "STE", "HBQ", "U2K", "CGC", "ESO", "LED", "MCG", "NED", "RID",
};
// Indexed by object type and padded to four characters, which keeps the type in columns 1-4.
const char* const kTypeAbbrev[22] = {
    "Glxy", "DblG", "MltG", "GxCl", "Glob", "Open", "C+N ", "Plan", "SNR ", "Knot", "BrtN",
    "DrkN", "Astm", "QSO ", "Rad ", "XRay", "Sgl*", "Dbl*", "Tpl*", "Unkn", "NoEx", "Grp ",
};

} // namespace

// Copies characters without a terminating NUL and drops what would pass lineColumns. Columns the
// text does not reach keep their old content. The column must not be negative, as only the upper
// end is checked.
void PlaceColumns(char* line, int32_t lineColumns, int32_t column, const std::string& text)
{
    for (size_t i = 0; i < text.size() && column + static_cast<int32_t>(i) < lineColumns; ++i)
        line[column + static_cast<int32_t>(i)] = text[i];
}

// The format must consume exactly one double; integer arguments are converted on the way in, hence
// formats such as "%4.0f" for whole numbers.
std::string Fmt(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Digits 1500 with 3 decimals give "1.500": the decimal count also sets the precision, so trailing
// zeros that were recorded stay visible.
std::string Redshift(int32_t digits, int32_t decimals)
{
    double value = digits;
    for (int32_t i = 0; i < decimals; ++i)
        value /= 10.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// strnlen bounds the read, because the class text may fill its array without a NUL.
std::string ClassText(const DsoDetailRecord& d, size_t n)
{
    std::string text(d.classText, strnlen(d.classText, kDsoClassTextSize));
    return text.substr(0, n);
}

std::string FormatDsoListPosition(int32_t ra, int32_t dec)
{
    char position[kListPositionChars + 1];
    FormatListPosition(ra, dec, position);
    return position;
}

const char* DsoSourceName(int32_t source) { return source >= 0 && source < 27 ? kSourceNames[source] : "Unknown"; }
const char* DsoSourceCode(int32_t source) { return source >= 0 && source < 27 ? kSourceCodes[source] : "UNK"; }

void FormatDsoListLine(const DsoDetailRecord& d)
{
    char* line = g_dsoListLine;
    std::memset(line, ' ', kListLineColumns);
    line[kListLineColumns] = '\0';
    std::string designations = " ";
    for (int32_t i = 0; i < d.designationCount && i < kMaxDsoDesignations; ++i) {
        const std::string text(d.designations[i], strnlen(d.designations[i], kDesignationTextSize - 1));
        // The two separating blanks are not counted here. A line of 60 characters still takes a
        // designation of 40 and grows to 102, and the snprintf below then cuts only blanks. The
        // first designation that does not fit ends the line, even if a shorter one follows.
        if (designations.size() + text.size() > 100)
            break;
        designations += text;
        designations += "  ";
    }
    std::snprintf(g_dsoListDesignationsLine, sizeof g_dsoListDesignationsLine, "%s", designations.c_str());

    const DsoRecord& b = d.base;
    const int32_t type = DsoTypeOf(b.typeByte);
    PlaceColumns(line, kListLineColumns, 1, type < 22 ? kTypeAbbrev[type] : "????");
    const char unit = (b.typeByte & kTypeSizeArcsec) != 0 ? '"' : '\'';
    const int32_t band = MagnitudeBandOfWord(d.designationWord);
    // Quasars reuse the detail fields. radialVelocity holds the digits of the absorption redshift,
    // with its decimals in bits 5-7 of detailC, and detailA and detailB hold the emission
    // redshift. With detailC 0x60 and velocity 1945 the line shows "z(abs): 1.945". Bit 0 marks a
    // variable and bit 1 a BL Lac object.
    if (type == kDsoQuasar) {
        if (b.magnitude != 0)
            PlaceColumns(line, kListLineColumns, 7, Fmt("%4.1f", b.magnitude / 10.0) + ((d.detailC & 1) != 0 ? " var" : ""));
        PlaceColumns(line, kListLineColumns, 18,
                     d.radialVelocity != 0 ? "z(abs): " + Redshift(d.radialVelocity, (d.detailC >> 5) & 7) : "z(abs): ---");
        PlaceColumns(line, kListLineColumns, 34, d.detailA > 0 ? "z(em): " + Redshift(d.detailA, d.detailB) : "z(em): ---");
        if ((d.detailC & 2) != 0)
            PlaceColumns(line, kListLineColumns, 49, "BL Lac");
    } else {
        if (b.magnitude != 0) {
            static const char kBandLetters[] = " vbpi";
            std::string m = Fmt("%4.1f", b.magnitude / 10.0);
            // An unlisted band adds a blank, so the field keeps its width.
            m += band >= 1 && band <= 4 ? kBandLetters[band] : ' ';
            PlaceColumns(line, kListLineColumns, 7, m);
        }
        char size[40];
        if (b.majorAxis == 0) {
            PlaceColumns(line, kListLineColumns, 15, "---");
        } else {
            // From 100.0 units upward a pair of axes is rounded to whole units to keep its
            // columns: 1905 by 617 becomes " 191x  62". A single axis has room for its decimal.
            if (b.majorAxis >= 1000) {
                if (b.minorAxis != 0)
                    std::snprintf(size, sizeof size, "%4dx%4d%c", (b.majorAxis + 5) / 10, (b.minorAxis + 5) / 10, unit);
                else
                    std::snprintf(size, sizeof size, "%.1f%c", b.majorAxis / 10.0, unit);
            } else if (b.minorAxis != 0) {
                std::snprintf(size, sizeof size, "%4.1fx%4.1f%c", b.majorAxis / 10.0, b.minorAxis / 10.0, unit);
            } else {
                std::snprintf(size, sizeof size, "%4.1f%c", b.majorAxis / 10.0, unit);
            }
            PlaceColumns(line, kListLineColumns, 14, size);
        }
        // Cuts each value to its field width, so a long one cannot run into its neighbour.
        auto put = [&](int32_t column, const std::string& text, size_t width) {
            PlaceColumns(line, kListLineColumns, column, text.substr(0, width));
        };
        switch (type) {
        case kDsoGalaxy:
        case kDsoDoubleGalaxy:
        case kDsoMultiGalaxy:
            // A position angle of 0 is valid, so absence has its own marker value instead of 0.
            if (b.positionAngle != kDsoNoPositionAngle)
                put(25, Fmt("%3.0f", b.positionAngle), 3);
            else
                put(26, "--", 2);
            put(32, ClassText(d, 15), 15);
            break;
        case kDsoPlanetaryNebula:
            put(26, d.detailA > 0 ? Fmt("%4.1f", d.detailA / 10.0) : "---", 4);
            put(32, ClassText(d, 15), 15);
            break;
        case kDsoGlobularCluster:
            put(26, d.detailA > 0 ? Fmt("%4.1f", d.detailA / 10.0) : "---", 4);
            put(32, d.detailC > 0 ? Fmt("%4.1f", d.detailC / 10.0) : "---", 4);
            put(43, d.bMinusV != kNoColourIndex ? Fmt("%+.2f", d.bMinusV / 100.0) : "---", 4);
            put(50, d.radialVelocity != kNoRadialVelocity ? Fmt("%+5.0f", d.radialVelocity) : "---", 6);
            // Only four characters of class text fit here, in columns 38-41, because the colour
            // index starts at 43.
            put(38, ClassText(d, 4), 4);
            break;
        case kDsoOpenCluster:
            if (d.detailA > 0)
                put(26, Fmt("%4.0f", d.detailA), 4);
            else
                put(27, "---", 3);
            put(32, d.detailC > 0 ? Fmt("%4.1f", d.detailC / 10.0) : "---", 4);
            put(38, ClassText(d, 15), 15);
            break;
        case kDsoGalaxyCluster:
            if (d.detailB > 0) put(23, Fmt("%4.1f", d.detailB / 10.0), 4); else put(24, "---", 3);
            if (d.detailC > 0) put(29, Fmt("%4.1f", d.detailC / 10.0), 4); else put(30, "---", 3);
            if (d.detailA > 0) put(35, Fmt("%4.0f", d.detailA), 4); else put(36, "---", 3);
            // Thirteen characters end at column 55, clear of the source code at 57.
            put(43, ClassText(d, 13), 13);
            break;
        default:
            put(38, ClassText(d, 15), 15);
            break;
        }
    }
    // The source number sits above the three low bits of dataSource. The shift can yield more than
    // 26 for a byte, which DsoSourceCode turns into "UNK".
    PlaceColumns(line, kListLineColumns, 57, DsoSourceCode(d.dataSource >> 3));
    PlaceColumns(line, kListLineColumns, 61, FormatDsoListPosition(b.ra, b.dec));
    line[kListLineColumns] = '\0';
}

