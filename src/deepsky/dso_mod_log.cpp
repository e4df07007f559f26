// dso_mods.log entries and the append.
#include "deepsky/dso_mod_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/coord_format.h"
#include "deepsky/dso_tables.h"
#include "objinfo/dso_box.h"
#include "platform/message_box.h"

bool g_dsoModLogFailForTest = false;

namespace {

constexpr int32_t kDesignationLineChars = 79;
constexpr int32_t kMaxDecimals = 9;   // redshift decimals come from record bytes

const char* const kTypeCodes[22] = {
    "Glxy", "DblG", "MltG", "GxCl", "Glob", "Open", "C+N ", "Plan", "SNR ", "Knot", "BrtN",
    "DrkN", "Astm", "QSO ", "Rad ", "XRay", "Sgl*", "Dbl*", "Tpl*", "Unkn", "NoEx", "Grp ",
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// value / 10^decimals printed with that many decimals (0-9).
std::string Scaled(int32_t value, int32_t decimals)
{
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    double v = value;
    for (int32_t i = 0; i < decimals; ++i)
        v /= 10.0;
    return Format("%.*f", static_cast<int>(decimals), v);
}

} // namespace

std::string DsoSummaryLine(const DsoDetailRecord& d)
{
    const DsoRecord& b = d.base;
    const int32_t type = DsoTypeOf(b.typeByte);
    std::string line = type >= 0 && type < 22 ? kTypeCodes[type] : "????";
    line += "  ";
    if (b.magnitude != 0) {
        line += Format("%4.1f", b.magnitude / 10.0);
        if (type == kDsoQuasar) {
            if ((d.detailC & 1) != 0)
                line += " var";
        } else {
            static const char kBands[] = " vbpi";
            const int32_t band = MagnitudeBandOfWord(d.designationWord);
            line += band >= 1 && band <= 4 ? kBands[band] : ' ';
        }
    } else {
        line += " --- ";
    }
    line += ' ';
    if (type == kDsoQuasar) {
        line += d.radialVelocity != 0 ? "z(abs): " + Scaled(d.radialVelocity, (d.detailC >> 5) & 7) : "z(abs): ---";
        line += ' ';
        if (d.detailA != 0)
            line += "z(em): " + Scaled(d.detailA, d.detailB) + ((d.detailC & 4) != 0 ? " (?)" : "");
        else
            line += "z(em): ---";
        line += ' ';
    } else {
        std::string size;
        if (b.majorAxis == 0) {
            size = "   ----   ";
        } else {
            int32_t unit = (b.typeByte & kTypeSizeArcsec) != 0 ? 0 : 1;   // 0 arcsec, 1 arcmin, 2 degrees
            double major = b.majorAxis / 10.0;
            double minor = b.minorAxis / 10.0;
            if (major > 99.8) {
                major /= 60.0;
                minor /= 60.0;
                ++unit;
            }
            const char mark = unit == 0 ? '"' : unit == 1 ? '\'' : 'd';
            size = b.minorAxis == 0 ? Format("%4.1f%c     ", major, mark) : Format("%4.1fx%4.1f%c", major, minor, mark);
            size.resize(10, ' ');
        }
        line += size;
        line += ' ';
        line += b.positionAngle != kDsoNoPositionAngle ? Format("%3d ", b.positionAngle) : " -- ";
        std::string extra = "    ";
        if (d.detailA != 0 && (type == kDsoPlanetaryNebula || type == kDsoGlobularCluster))
            extra = Format("%4.1f", d.detailA / 10.0);
        else if (d.detailA != 0 && (type == kDsoOpenCluster || type == kDsoGalaxyCluster))
            extra = Format("%4d", d.detailA);
        line += extra;
        line += ' ';
    }
    line.append(d.classText, strnlen(d.classText, kDsoClassTextSize));
    line.append(kDsoClassTextSize - strnlen(d.classText, kDsoClassTextSize), ' ');
    line += ' ';
    line += d.radialVelocity != kNoRadialVelocity ? Format("%+6ld", static_cast<long>(d.radialVelocity)) : "   ---";
    line += ' ';
    line += FormatDsoListPosition(b.ra, b.dec);
    line += ' ';
    line += DsoSourceName(d.dataSource >> 3);
    if (line.size() > 180)
        line.resize(180);
    return line;
}

std::string DsoModLogObjectEntry(const DsoDetailRecord& d)
{
    // JoinDsoDesignations reads the shared detail record.
    const DsoDetailRecord saved = g_dsoDetail;
    g_dsoDetail = d;
    char designations[kDesignationLineChars + 1];
    JoinDsoDesignations(designations, kDesignationLineChars);
    g_dsoDetail = saved;
    return std::string("\r\n") + designations + "\r\n" + DsoSummaryLine(d) + "\r\n";
}

std::string DsoModLogCancelEntry() { return "Operation cancelled.  Object was not modifed.\r\n\r\n"; }

bool AppendDsoModLog(const std::string& text)
{
    std::FILE* file = g_dsoModLogFailForTest ? nullptr : std::fopen(kDsoModLogName, "ab");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok)
        (void)ShowMessage(kDsoModLogError, kButtonsOk, kIconWarning);
    return ok;
}
