#include "locations_build.h"

#include "source_text.h"

#include "platform/atomic_file.h"
#include "platform/text_codec.h"

#include <QString>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

constexpr int32_t kNoRegion = -1;
constexpr int32_t kDistrictOfColumbia = 9;
constexpr int32_t kEngland = 109;
constexpr int32_t kGibraltar = 126;
constexpr int32_t kIrelandNorthern = 144;
constexpr int32_t kPuertoRico = 211;
constexpr int32_t kScotland = 225;
constexpr int32_t kWales = 267;
constexpr int32_t kNorthernMarianas = 198;
constexpr double kMaxUtcOffset = 12.0;   // the Set Location dialog's limit

// Country names of the source that the region table spells otherwise.
struct Alias {
    const char* source;
    int32_t region;
};
const Alias kCountryAliases[] = {
    {"Antigua and Barbuda", 57},
    {"Bosnia and Herzegovina", 75},
    {"B\xC3\xA9nin", 71},
    {"Congo (Democratic Republic)", 93},
    {"Dem rep of Congo", 93},
    {"Czechia", 100},
    {"Isle of Man", 175},
    {"Ivory coast", 148},
    {"North Korea", 155},
    {"South Korea", 156},
    {"St. Lucia", 220},
    {"Virgin Islands", 266},   // St. Croix and St. Thomas: the U.S. islands
    {"Western sahara", 217},
};

// Islands of the Northern Marianas that the source files as U.S. territory.
const char* const kMarianaIslands[] = {"Pagan Island", "Rota Island", "Saipan Island", "Tinian Island"};

std::string Lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Region names as UTF-8, lower case, to the index.
const std::map<std::string, int32_t>& RegionIndex()
{
    static const std::map<std::string, int32_t> index = [] {
        std::map<std::string, int32_t> m;
        for (int32_t i = 0; i < kRegionCount; ++i)
            m.emplace(Lower(Cp1252ToUnicode(kRegionNames[i]).toUtf8().toStdString()), i);
        return m;
    }();
    return index;
}

int32_t LookupRegion(const std::string& name, int32_t first, int32_t last)
{
    const auto it = RegionIndex().find(Lower(name));
    if (it == RegionIndex().end() || it->second < first || it->second > last)
        return kNoRegion;
    return it->second;
}

std::string CutName(std::string name)
{
    if (name.size() > static_cast<size_t>(kLocationNameMax))
        name.resize(kLocationNameMax);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

bool ParseCityAngle(const std::string& text, int32_t* arcsec)
{
    // A few rows give decimal degrees instead ("47.8339").
    if (text.find("\xC2\xB0") == std::string::npos && text.find('.') != std::string::npos) {
        char* end = nullptr;
        const double degrees = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || !std::isfinite(degrees) || std::fabs(degrees) > 360.0)
            return false;
        *arcsec = static_cast<int32_t>(std::lround(degrees * 3600.0));
        return true;
    }
    size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int32_t parts[3] = {0, 0, 0};
    int found = 0;
    while (at < text.size() && found < 3) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        int32_t v = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && v < 100000)
            v = v * 10 + (text[at++] - '0');
        parts[found++] = v;
    }
    if (found == 0 || parts[1] >= 60 || parts[2] >= 60)
        return false;
    const int32_t total = parts[0] * 3600 + parts[1] * 60 + parts[2];
    *arcsec = negative ? -total : total;
    return true;
}

int32_t CityRegion(const std::string& country, const std::string& province, const std::string& name)
{
    if (country == "USA") {
        if (province == "DC" || province == "Washington, DC")
            return kDistrictOfColumbia;
        if (province == "Puerto Rico")
            return kPuertoRico;
        return LookupRegion(province, 1, 51);
    }
    if (country == "United Kingdom") {
        if (name == "Gibraltar" || province == "Gibraltar")
            return kGibraltar;
        if (province.empty())
            return kEngland;
        if (province == "Scotland")
            return kScotland;
        if (province == "Wales")
            return kWales;
        if (province == "Northern Ireland")
            return kIrelandNorthern;
        return kNoRegion;   // the Channel Islands have no region of their own
    }
    if (country == "US Territory") {
        for (const char* island : kMarianaIslands)
            if (name == island)
                return kNorthernMarianas;
        return kNoRegion;
    }
    for (const Alias& a : kCountryAliases)
        if (country == a.source)
            return a.region;
    return LookupRegion(country, 52, kRegionCount - 1);
}

void BuildLocationRecords(const std::vector<CityRow>& rows, std::vector<LocationRecord>* records,
                          std::vector<std::string>* leftOut, SourceText* text)
{
    records->clear();
    leftOut->clear();
    // Names already given within each region, and the row each came from.
    std::map<std::pair<int32_t, std::string>, size_t> taken;
    auto describe = [](const CityRow& row, const char* why) {
        return row.name + " (" + (row.province.empty() ? "" : row.province + ", ") + row.country + "): " + why;
    };
    for (const CityRow& row : rows) {
        const int32_t region = CityRegion(row.country, row.province, row.name);
        if (region == kNoRegion) {
            leftOut->push_back(describe(row, "no region"));
            continue;
        }
        if (!(std::fabs(row.utcOffset) <= kMaxUtcOffset)) {
            leftOut->push_back(describe(row, "UT offset beyond 12 hours"));
            continue;
        }
        LocationRecord r;
        r.region = static_cast<int16_t>(region);
        r.utcOffsetHours = static_cast<float>(row.utcOffset);
        if (!ParseCityAngle(row.latitude, &r.latitudeArcsec) || !ParseCityAngle(row.longitude, &r.longitudeArcsec)
            || std::abs(r.latitudeArcsec) > 324000 || std::abs(r.longitudeArcsec) > 648000) {
            leftOut->push_back(describe(row, "unreadable coordinates"));
            continue;
        }
        std::string name;
        if (!text->FromUtf8(Trim(row.name), &name) || CutName(name).empty()) {
            leftOut->push_back(describe(row, "name not in Windows-1252"));
            continue;
        }
        name = CutName(name);
        auto same = taken.find({region, name});
        if (same != taken.end()) {
            const LocationRecord& first = (*records)[same->second];
            if (first.latitudeArcsec == r.latitudeArcsec && first.longitudeArcsec == r.longitudeArcsec
                && first.utcOffsetHours == r.utcOffsetHours) {
                leftOut->push_back(describe(row, "duplicate"));
                continue;
            }
            std::string province;
            if (row.province.empty()
                || !text->FromUtf8(Trim(row.province), &province)) {
                leftOut->push_back(describe(row, "same name in the region"));
                continue;
            }
            name = CutName(name + ", " + province);
            if (taken.count({region, name}) != 0) {
                leftOut->push_back(describe(row, "same name in the region"));
                continue;
            }
        }
        r.name = name;
        taken.emplace(std::make_pair(region, name), records->size());
        records->push_back(std::move(r));
    }
}

BuildStatus BuildLocationsFile(const BuildContext& ctx, std::string* message)
{
    const std::string path = SourcePath(ctx, "kstars-data", "usr/share/kstars/citydb.sqlite");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *message = "cannot read " + path + " (run scripts/setup)";
        sqlite3_close(db);
        return kBuildSourceMissing;
    }
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT Name, Province, Country, Latitude, Longitude, TZ FROM city ORDER BY id";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        *message = path + " holds no city table: " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return kBuildSourceBad;
    }
    auto column = [st](int col) {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(t));
    };
    std::vector<CityRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        CityRow row;
        row.name = column(0);
        row.province = Trim(column(1));
        row.country = Trim(column(2));
        row.latitude = column(3);
        row.longitude = column(4);
        row.utcOffset = sqlite3_column_double(st, 5);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) {
        *message = "error reading " + path;
        return kBuildSourceBad;
    }
    SourceText text("place names", kNearestLetters);
    std::vector<LocationRecord> records;
    std::vector<std::string> leftOut;
    BuildLocationRecords(rows, &records, &leftOut, &text);
    std::vector<uint8_t> bytes;
    for (const LocationRecord& r : records)
        if (EncodeLocationRecord(r, &bytes) != kLocationOk) {
            *message = "place name too long: " + r.name;
            return kBuildSourceBad;
        }
    const std::string out = ctx.outFolder + "/" + kLocationFile;
    if (WriteFileAtomically(out, bytes) != kWriteOk) {
        *message = "cannot write " + out;
        return kBuildWriteFailed;
    }
    *message = std::to_string(records.size()) + " places, " + std::to_string(leftOut.size()) + " left out";
    for (const std::string& why : leftOut)
        *message += "; " + why;
    *message += text.Report();
    return kBuildOk;
}
