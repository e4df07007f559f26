#include "constellation_sources.h"

#include "platform/byte_io.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// "h:m:s", "d:m" or "-d:m" to a number of the first field's unit.
bool ParseSexagesimal(const std::string& field, double* value)
{
    const bool negative = !field.empty() && field[0] == '-';
    double parts[3] = {0, 0, 0};
    int count = 0;
    std::stringstream in(negative ? field.substr(1) : field);
    std::string piece;
    while (std::getline(in, piece, ':')) {
        if (count == 3 || piece.empty())
            return false;
        char* end = nullptr;
        parts[count] = std::strtod(piece.c_str(), &end);
        if (end == piece.c_str() || *end != '\0' || parts[count] < 0)
            return false;
        ++count;
    }
    if (count < 2 || parts[1] >= 60 || parts[2] >= 60)
        return false;
    const double v = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    *value = negative ? -v : v;
    return true;
}

// The lookup's spelling of an abbreviation, compared without regard to case.
const char* CanonicalAbbrev(const std::string& abbrev)
{
    if (abbrev.size() != 3)
        return nullptr;
    for (const char* known : kConstellationAbbrevs) {
        bool same = true;
        for (int i = 0; i < 3; ++i) {
            char a = abbrev[i], b = known[i];
            if (a >= 'a' && a <= 'z')
                a = static_cast<char>(a - 'a' + 'A');
            if (b >= 'a' && b <= 'z')
                b = static_cast<char>(b - 'a' + 'A');
            same = same && a == b;
        }
        if (same)
            return known;
    }
    return nullptr;
}

}  // namespace

bool ParseConstellationSpans(const std::string& text,
                             std::vector<ConstellationBoundaryRecord>* records,
                             std::string* message)
{
    records->clear();
    std::stringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::stringstream fields(line);
        std::string raLow, raHigh, decLow, abbrev, extra;
        fields >> raLow >> raHigh >> decLow >> abbrev;
        double lo = 0, hi = 0, dec = 0;
        const char* canonical = CanonicalAbbrev(abbrev);
        if (abbrev.empty() || (fields >> extra) || !ParseSexagesimal(raLow, &lo) ||
            !ParseSexagesimal(raHigh, &hi) || !ParseSexagesimal(decLow, &dec) ||
            canonical == nullptr || lo < 0 || hi > 24 || lo >= hi || dec < -90 || dec > 90) {
            *message = "bad row at line " + std::to_string(lineNumber) + ": " + line;
            return false;
        }
        ConstellationBoundaryRecord r{};
        r.raLowHours = static_cast<float>(lo);
        r.raHighHours = static_cast<float>(hi);
        r.decLowDeg = static_cast<float>(dec);
        std::memcpy(r.abbrev, canonical, 3);
        r.abbrev[3] = '\0';
        records->push_back(r);
    }
    for (size_t i = 1; i < records->size(); ++i) {
        if ((*records)[i].decLowDeg > (*records)[i - 1].decLowDeg) {
            *message = "rows are not sorted by decreasing lower declination at row " +
                       std::to_string(i + 1);
            return false;
        }
    }
    return true;
}

BuildStatus BuildConstellBin(const BuildContext& ctx, std::string* message)
{
    const std::string source = SourcePath(
        ctx, "stellarium-data", "usr/share/stellarium/data/constellations_spans.dat");
    std::vector<uint8_t> bytes;
    if (!ReadSourceFile(source, &bytes, message))
        return kBuildSourceMissing;
    std::vector<ConstellationBoundaryRecord> records;
    if (!ParseConstellationSpans(std::string(bytes.begin(), bytes.end()), &records, message))
        return kBuildSourceBad;
    if (static_cast<int>(records.size()) != kConstellationSpanRows) {
        *message = "expected " + std::to_string(kConstellationSpanRows) + " rows, found " +
                   std::to_string(records.size());
        return kBuildSourceBad;
    }
    const std::string out = ctx.outFolder + "/constell.bin";
    if (WriteConstellationBoundaryFile(out, records) != 0) {
        *message = "cannot write " + out;
        return kBuildWriteFailed;
    }
    *message = std::to_string(records.size()) + " boundary records written to constell.bin";
    return kBuildOk;
}
