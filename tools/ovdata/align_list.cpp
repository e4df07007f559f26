/*
 * Makes a sorted list of bright named stars, one fixed-width line each. BuildAlignList() reads the
 * catalogue and the name list from the source cache, converts the names to Windows-1252 and hands
 * both to AlignListLines(), which joins them by Hipparcos number and has FormatAlignListLine() lay
 * out each match. The file is written only when both sources were read and at least two stars
 * remain.
 */
#include "align_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/line_reader.h"
#include "source_text.h"

namespace {

constexpr char kD3Package[] = "d3-celestial";
constexpr char kStarsJson[] = "data/stars.14.json";
constexpr char kStellariumPackage[] = "stellarium-data";
constexpr char kWesternNames[] = "usr/share/stellarium/skycultures/western/star_names.fab";
constexpr size_t kNameColumns = 29;

} // namespace

std::string FormatAlignListLine(const std::string& name, double raDeg, double decDeg)
{
    std::string line = name.substr(0, kNameColumns);
    // Cutting and padding count bytes, which are characters only because the name is single-byte
    // Windows-1252.
    line.resize(kNameColumns, ' ');
    // Rounded as a whole first, so that no field shows 60.
    double ra = std::fmod(raDeg, 360.0);
    if (ra < 0.0)
        ra += 360.0;
    // 101.2872 degrees gives 243089 tenths of a second, split into 6 h, 45 min and 8.9 s;
    // 359.99999 rounds to 864000, a full day, and the remainder makes it 0.
    const long tenths = std::lround(ra / 15.0 * 36000.0) % 864000;
    const long arcsec = std::lround(std::fabs(decDeg) * 3600.0);
    char fields[48];
    // The sign is printed apart from the degrees, since -0.5 degrees has 0 whole degrees and an
    // integer 0 would lose it. A negative value that rounds to 0 arcseconds gets '+'.
    std::snprintf(fields, sizeof fields, "%2ld %2ld %4.1f  %c%02ld %2ld %2ld", tenths / 36000, tenths / 600 % 60,
                  tenths % 600 / 10.0, decDeg < 0.0 && arcsec > 0 ? '-' : '+', arcsec / 3600, arcsec / 60 % 60,
                  arcsec % 60);
    return line + fields;
}

std::vector<std::string> AlignListLines(const std::vector<SourceStar>& stars,
                                        const std::vector<std::pair<int32_t, std::string>>& names1252)
{
    std::map<int32_t, const SourceStar*> byHip;
    // The first star with a given number wins; stars without one are left out.
    for (const SourceStar& s : stars)
        if (s.hip > 0 && byHip.count(s.hip) == 0)
            byHip[s.hip] = &s;
    std::vector<std::pair<std::string, std::string>> rows;   // name, line
    for (const auto& [hip, name] : names1252) {
        // The negated comparison also drops a star whose magnitude is NaN.
        const auto it = byHip.find(hip);
        if (it == byHip.end() || !(it->second->vMag <= kAlignListMagnitudeLimit) || name.empty())
            continue;
        rows.emplace_back(name, FormatAlignListLine(name, it->second->raDeg, it->second->decDeg));
    }
    // Sorting by name and then line puts equal names side by side, as std::unique needs, and the
    // line that sorts first is the one kept.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               rows.end());
    std::vector<std::string> lines;
    for (const auto& r : rows)
        lines.push_back(r.second);
    return lines;
}

BuildStatus BuildAlignList(const BuildContext& ctx, std::string* message)
{
    std::string json;
    if (!ReadSourceText(SourcePath(ctx, kD3Package, kStarsJson), &json, message))
        return kBuildSourceMissing;
    std::vector<SourceStar> stars;
    if (!ParseHipparcosJson(json, &stars, message))
        return kBuildSourceBad;
    std::string namesText;
    if (!ReadSourceText(SourcePath(ctx, kStellariumPackage, kWesternNames), &namesText, message))
        return kBuildSourceMissing;
    SourceText text("star names", kNearestLetters);
    std::vector<std::pair<int32_t, std::string>> names;
    for (const auto& [hip, utf8] : ParseProperNames(namesText)) {
        std::string cp1252;
        if (text.FromUtf8(utf8, &cp1252))
            names.emplace_back(hip, cp1252);
    }
    const std::vector<std::string> lines = AlignListLines(stars, names);
    if (lines.size() < 2) {
        *message = "fewer than two named stars for align.lis";
        return kBuildSourceBad;
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + kTextLineEnd;
    const std::string path = ctx.outFolder + "/" + kAlignListFile;
    if (WriteFileAtomically(path, std::vector<uint8_t>(out.begin(), out.end())) != kWriteOk) {
        *message = "cannot write " + path;
        return kBuildWriteFailed;
    }
    *message = std::to_string(lines.size()) + " stars" + text.Report();
    return kBuildOk;
}
