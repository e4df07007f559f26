/*
 * Joins public star lists by Hipparcos number and writes the double-star and variable-star files
 * with their indexes. Both builders first load a map of star places with LoadHipparcosPlaces, then
 * turn each row of a tab-separated list into a record and count the rows whose star has no place.
 * The record file is written before its index, because the writer hands back the order in which
 * the records stand and the index offsets are computed from that order. On success the message
 * carries the counts, on failure the reason. The small parsers at the top decide which rows and
 * names are usable.
 */
#include "double_variable_targets.h"
#include "double_companions.h"
#include "source_text.h"

#include "star_sources.h"
#include "star_targets.h"
#include "stars/double_star_files.h"
#include "stars/star_designations.h"
#include "stars/star_pos_files.h"
#include "stars/variable_star_files.h"
#include "stars/zone_file_writer.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr char kD3Package[] = "d3-celestial";
constexpr char kStarsJson[] = "data/stars.14.json";
constexpr char kSpectralList[] = "stars_hip_sp_0v0_4.cat";
constexpr const char* kHipLevelFiles[] = {"stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat"};

// The rows are read up to f[4] for doubles and up to f[11] for variables; a row with fewer fields
// ends the build before any of those is touched.
constexpr int32_t kWdsRowFields = 5;
constexpr int32_t kGcvsRowFields = 12;
// The largest value of the 16-bit separation field, so 6553.5 is the widest separation that can be
// stored.
constexpr int32_t kLongestSeparationTenths = 65535;
constexpr int32_t kNamesShownInMessage = 12;

// The conversion result is ignored here, so text that does not convert never costs the row. The
// variable names, which become index keys, go through FromUtf8 directly and are checked.
std::string Cp1252(SourceText* text, const std::string& utf8)
{
    std::string out;
    (void)text->FromUtf8(utf8, &out);
    return out;
}

// The Hipparcos place, V magnitude and spectral type of one star.
struct HipPlace {
    int32_t ra = 0;
    int32_t dec = 0;
    double vMag = 0.0;
    std::string spectral;   // Windows-1252
};

// As in the hippos target, a star's spectral type comes from the first of
// its zone records that has one.
BuildStatus LoadHipparcosPlaces(const BuildContext& ctx, bool withSpectralTypes, std::map<int32_t, HipPlace>* places,
                                SourceText* text, std::string* message)
{
    std::string json;
    if (!ReadSourceText(SourcePath(ctx, kD3Package, kStarsJson), &json, message))
        return kBuildSourceMissing;
    std::vector<SourceStar> stars;
    if (!ParseHipparcosJson(json, &stars, message))
        return kBuildSourceBad;
    // The JSON decides which stars have a place at all; the zone files read below only add
    // spectral types to stars already in the map. A Hipparcos number listed twice keeps its last
    // entry.
    for (const SourceStar& s : stars)
        (*places)[s.hip] = HipPlace{.ra = RaUnitsFromDegrees(s.raDeg), .dec = DecUnitsFromDegrees(s.decDeg),
                                    .vMag = s.vMag, .spectral = {}};
    // Without spectral types the list and the zone files are not opened, so the variable-star
    // build does not fail when they are absent.
    if (!withSpectralTypes)
        return kBuildOk;
    std::vector<uint8_t> bytes;
    if (!ReadSourceFile(StarSourcePath(ctx, kSpectralList), &bytes, message))
        return kBuildSourceMissing;
    const std::vector<std::string> types = ParseSpectralTypeList(bytes);
    // The order of the files matters, since a type once filled in is not replaced by a later file.
    for (const char* file : kHipLevelFiles) {
        if (!ReadSourceFile(StarSourcePath(ctx, file), &bytes, message))
            return kBuildSourceMissing;
        std::vector<SourceStar> level;
        if (!DecodeZoneStarCatalogue(bytes, &level, message))
            return kBuildSourceBad;
        for (const SourceStar& s : level) {
            // Index 0 and an index past the end of the list count as no type, which leaves the
            // star open for a later record. A star missing from the JSON is passed over.
            const auto it = places->find(s.hip);
            if (it != places->end() && it->second.spectral.empty() && s.spectralIndex > 0 &&
                static_cast<size_t>(s.spectralIndex) < types.size())
                it->second.spectral = Cp1252(text, types[static_cast<size_t>(s.spectralIndex)]);
        }
    }
    return kBuildOk;
}

// Empty fields are kept, so that column numbers stay fixed: "a", tab, tab, "b" gives three fields.
// An empty line gives none.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t'))
        fields.push_back(f);
    // getline reports nothing after a final tab, so the empty last column is added by hand.
    // Without it a variable with a blank spectral type, its twelfth column, would have eleven
    // fields and be refused as unreadable.
    if (!line.empty() && line.back() == '\t')
        fields.push_back("");
    return fields;
}

// Gives the data lines in file order, without blank lines and lines that start with '#'. The
// carriage return goes first, so a line holding nothing else counts as blank and no last field
// carries it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// The whole string must be the number: "12" passes, while "12a", "12 " and "" fail. On failure *v
// keeps its old value.
bool ParseInt(const std::string& s, int32_t* v)
{
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || x < INT32_MIN || x > INT32_MAX)
        return false;
    *v = static_cast<int32_t>(x);
    return true;
}

// The whole string must be a finite number; strtod would also accept "nan" and "inf", which are
// refused here. Unlike ParseInt this writes *v even when it fails, so the result counts only after
// a true return.
bool ParseDouble(const std::string& s, double* v)
{
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(*v);
}

// Only blanks are cut, not tabs; a text of blanks alone gives "".
std::string TrimmedText(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// One designation of a double star, as the index key and as the full code.
struct Designation {
    WdsKey key;
    std::string fullCode;   // before the three-letter cut, for the preference
    std::string text;       // as the source wrote it, for messages
};

// "β_pm_2" -> code BU, rest "PM2"; the key is made from the two as the
// lookup makes it from typed text. False when the prefix has no code or the
// number does not fit.
bool ParseDesignation(const std::string& source, Designation* d)
{
    // Only the first underscore parts the prefix from the rest; later ones are dropped, so
    // "H_5_79" becomes code H with rest "579".
    const size_t cut = source.find('_');
    if (cut == std::string::npos)
        return false;
    const std::string code = DiscovererCodeOfSymbol(source.substr(0, cut));
    if (code.empty())
        return false;
    std::string rest;
    for (char c : source.substr(cut + 1))
        if (c != '_')
            rest.push_back(c);
    for (char c : rest)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    if (MakeWdsKey(code + rest, &d->key) != kWdsKeyOk)
        return false;
    // The full code is everything before the first digit, including letters that came after the
    // underscore. "β_pm_2" gives "BUPM", four letters, so it ranks behind the short codes and
    // claims its index key in the second pass of BuildDoubleStarFiles.
    const size_t digit = (code + rest).find_first_of("0123456789");
    std::string full = (code + rest).substr(0, digit);
    for (char& c : full)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    d->fullCode = full;
    d->text = source;
    return true;
}

// Drops the blanks that pad the code, so code "BU " with number 2 reads "BU 2" in the collision
// message.
std::string KeyText(const WdsKey& k)
{
    std::string code(k.code, 3);
    while (!code.empty() && code.back() == ' ')
        code.pop_back();
    return code + " " + std::to_string(k.number);
}

}  // namespace

std::string DiscovererCodeOfSymbol(const std::string& utf8)
{
    // The prefix is looked up as a whole, so ΟΣΣ is found as its own entry and not as ΟΣ with a
    // letter left over.
    static const std::map<std::string, std::string> kSymbols = {
        {"Σ", "STF"}, {"ΣI", "STFA"}, {"ΟΣ", "STT"}, {"ΟΣΣ", "STTA"},
        {"β", "BU"},  {"Δ", "DUN"},   {"φ", "FIN"},  {"λ", "SEE"},
    };
    const auto it = kSymbols.find(utf8);
    if (it != kSymbols.end())
        return it->second;
    if (utf8.empty())
        return "";
    std::string code;
    // One byte that is not an ASCII letter refuses the whole prefix: "hj" gives "HJ", but "Lβ"
    // gives "" at its second byte. The test on 0x80 holds even where the locale counts such bytes
    // as letters.
    for (char c : utf8) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            return "";
        code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return code;
}

// A lower rank wins: STF is 0, HJ is 4, another code such as HDS is 5 and a longer one such as
// STTA is 6. The code must be the full one, since STTA cut to three letters would rank as STT.
int32_t DesignationRank(const std::string& code)
{
    static const char* const kPreferred[] = {"STF", "STT", "BU", "H", "HJ"};
    for (int32_t i = 0; i < 5; ++i)
        if (code == kPreferred[i])
            return i;
    return code.size() <= 3 ? 5 : 6;
}

// The two tables run in parallel, so a letter and its abbreviation must stand at the same
// position. The match is on the whole text; a letter followed by anything else gives "".
std::string GcvsGreekAbbreviation(const std::string& utf8)
{
    static const char* const kLetters[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ι", "κ", "λ", "μ",
                                           "ν", "ξ", "ο", "π", "ρ", "σ", "τ", "υ", "φ", "χ", "ψ", "ω"};
    static const char* const kAbbrevs[] = {"alf", "bet", "gam", "del", "eps", "zet", "eta", "tet",
                                           "iot", "kap", "lam", "mu.", "nu.", "ksi", "omi", "pi.",
                                           "rho", "sig", "tau", "ups", "phi", "chi", "psi", "ome"};
    for (int i = 0; i < 24; ++i)
        if (utf8 == kLetters[i])
            return kAbbrevs[i];
    return "";
}

BuildStatus BuildDoubleStarFiles(const BuildContext& ctx, std::string* message)
{
    SourceText sourceText("double-star texts");
    std::map<int32_t, HipPlace> places;
    const BuildStatus st = LoadHipparcosPlaces(ctx, true, &places, &sourceText, message);
    if (st != kBuildOk)
        return st;
    std::string text;
    if (!ReadSourceText(StarSourcePath(ctx, "extra_name.fab"), &text, message))
        return kBuildSourceMissing;
    // One star may have several lines; its designations gather here in source order, which later
    // settles ties of rank.
    std::map<int32_t, std::vector<Designation>> designations;
    int32_t unusable = 0;
    for (const std::string& line : Lines(text)) {
        const size_t bar = line.find('|');
        int32_t hip = 0;
        // A line without a bar or without a number before it is skipped and not counted; only a
        // designation that cannot be parsed adds to the unusable count.
        if (bar == std::string::npos || !ParseInt(TrimmedText(line.substr(0, bar)), &hip))
            continue;
        Designation d;
        if (ParseDesignation(TrimmedText(line.substr(bar + 1)), &d))
            designations[hip].push_back(d);
        else
            ++unusable;
    }
    // The same buffer now takes the measures; the names have already been copied into the map.
    if (!ReadSourceText(StarSourcePath(ctx, "wds_hip_part.dat"), &text, message))
        return kBuildSourceMissing;
    // The companions are looked for among the stars the star files hold; those
    // files are built first when the output folder lacks them.
    for (const auto& [file, build] : {std::pair<std::string, BuildStatus (*)(const BuildContext&, std::string*)>{
                                          kTychoPosFile, BuildTychoPosFile},
                                      {std::string(kStarCatalogSubfolder) + "/" + kTycho2PosFile,
                                       BuildTycho2PosFile}}) {
        // Only the presence of the file is checked, so one that already exists is used as it
        // stands and is not rebuilt.
        if (QFileInfo::exists(QString::fromStdString(ctx.outFolder + "/" + file)))
            continue;
        std::string starMessage;
        const BuildStatus built = build(ctx, &starMessage);
        if (built != kBuildOk) {
            *message = file + ": " + starMessage;
            return built;
        }
    }
    std::vector<CatalogueStar> shippedStars;
    if (!ReadShippedStars(ctx.outFolder, &shippedStars, message))
        return kBuildSourceBad;
    // The star list is moved into the finder and must not be used afterwards.
    const CompanionFinder companions(std::move(shippedStars));
    int32_t companionsFound = 0;

    std::vector<WdsRecord> pairs;
    std::vector<std::vector<Designation>> recordDesignations;
    int32_t noPlace = 0;
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> f = SplitTabs(line);
        int32_t hip = 0;
        int32_t year = 0;
        int32_t angle = 0;
        double sep = 0.0;
        // A malformed row stops the whole build, whereas a well-formed row for a star without a
        // place is only counted and skipped.
        if (static_cast<int32_t>(f.size()) < kWdsRowFields || !ParseInt(f[0], &hip) || !ParseInt(f[2], &year) ||
            !ParseInt(f[3], &angle) || !ParseDouble(f[4], &sep)) {
            *message = "wds_hip_part.dat: unreadable row \"" + line + "\"";
            return kBuildSourceBad;
        }
        const auto place = places.find(hip);
        if (place == places.end()) {
            ++noPlace;
            continue;
        }
        WdsRecord r;
        r.ra = place->second.ra;
        r.dec = place->second.dec;
        // Clamped so that the narrowing to 16 bits cannot wrap; any year below -1 becomes -1.
        r.lastYear = static_cast<int16_t>(std::clamp(year, -1, 32767));
        // The table gives one measure, the last: the first is unknown, which
        // the format writes as a negative angle (0 would read as north).
        r.firstAngle = -1;
        r.lastAngle = static_cast<int16_t>(angle);
        // A separation of 2.34 is stored as 23. 0.04 rounds to 0 and is raised to 1, while 7000
        // gives 70000 tenths, above the limit, and is stored as 0.
        const long tenths = std::lround(sep * 10.0);
        // A separation too small for the tenths is kept as the smallest one,
        // not as "unknown"; one too wide for the field is unknown.
        r.lastSeparation = static_cast<uint16_t>(
            sep <= 0.0 || tenths > kLongestSeparationTenths ? 0 : std::max<long>(tenths, 1));
        r.primaryMag = static_cast<float>(place->second.vMag);
        // The search uses the stored, rounded separation, so 0.04 is looked for at 0.1. With an
        // unknown separation there is no point to search at, and the record keeps its default
        // companion magnitude.
        if (r.lastSeparation != 0 &&
            companions.FindMagnitude(SkyPointOfRecord(r.ra, r.dec), r.lastSeparation / 10.0, angle,
                                     &r.secondaryMag))
            ++companionsFound;
        SetBlankPadded(r.spectral, 9, place->second.spectral);
        // A star without names gets an empty list here, and its record keeps the default
        // designation. The stable sort leaves names of equal rank in source order, so the first of
        // them in extra_name.fab is shown.
        std::vector<Designation> ds = designations[hip];
        std::stable_sort(ds.begin(), ds.end(), [](const Designation& a, const Designation& b) {
            return DesignationRank(a.fullCode) < DesignationRank(b.fullCode);
        });
        if (!ds.empty()) {
            std::memcpy(r.discoverer, ds[0].key.code, 3);
            r.number = static_cast<int16_t>(ds[0].key.number);
        }
        // The two lists grow together, so one position means the same star in both; the index pass
        // below reads recordDesignations through the order returned for pairs.
        pairs.push_back(r);
        recordDesignations.push_back(ds);
    }
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;
    const std::string folder = ctx.outFolder + "/" + kStarCatalogSubfolder + "/";
    // Filled by the writer: order[n] is the position in pairs of the record that stands n-th in
    // the file.
    std::vector<int32_t> order;
    if (WriteWdsFile(folder + kWdsFile, pairs, &order) != kStarFileOk) {
        *message = "cannot write " + folder + kWdsFile;
        return kBuildWriteFailed;
    }
    // Every designation points at its star's record; the first star to claim a key keeps it.
    std::vector<WdsIndexItem> items;
    std::map<std::pair<std::string, int32_t>, int32_t> taken;
    std::map<std::string, int32_t> pairsPerCode;
    std::vector<std::string> collisions;
    int32_t collisionCount = 0;
    // Codes that fit three letters claim their keys before the cut longer
    // codes do, so "STT 1" finds the pair of that name, not ΟΣΣ 1.
    for (int pass = 0; pass < 2; ++pass)
    for (size_t n = 0; n < order.size(); ++n) {
        // The records follow the zone index at a fixed size, so the n-th starts n record lengths
        // after it.
        const int32_t offset = kZoneIndexBytes + static_cast<int32_t>(n) * kWdsRecordBytes;
        std::set<std::pair<std::string, int32_t>> ownKeys;
        for (const Designation& d : recordDesignations[static_cast<size_t>(order[n])]) {
            // Pass 0 takes full codes of at most three letters, pass 1 the longer ones. BUPM 2
            // therefore waits until every short code has claimed its key.
            if ((d.fullCode.size() > 3) != (pass == 1))
                continue;
            const std::pair<std::string, int32_t> k{std::string(d.key.code, 3), d.key.number};
            if (ownKeys.count(k) != 0)
                continue;   // two designations of one star that cut to the same key
            ownKeys.insert(k);
            // The key belongs to an earlier claim and the item is dropped. All such cases are
            // counted, but only the first twelve are named, which keeps the message short.
            if (taken.count(k) != 0) {
                ++collisionCount;
                if (static_cast<int32_t>(collisions.size()) < kNamesShownInMessage)
                    collisions.push_back(d.text + " as " + KeyText(d.key));
                continue;
            }
            // The count per code rises only with an item that is indexed, so the totals in the
            // catalogue list agree with the entries in wds.idx.
            taken[k] = offset;
            WdsIndexItem item;
            std::memcpy(item.code, d.key.code, 3);
            item.number = static_cast<int16_t>(d.key.number);
            item.recordOffset = offset;
            items.push_back(item);
            ++pairsPerCode[k.first];
        }
    }
    // Only the code is compared. Within one code the items keep the order in which they were
    // claimed, short full codes before cut ones and then by place in the file, not by number.
    std::stable_sort(items.begin(), items.end(), [](const WdsIndexItem& a, const WdsIndexItem& b) {
        return std::memcmp(a.code, b.code, 3) < 0;
    });
    if (WriteWdsIndexFile(folder + kWdsIndexFile, items) != kStarFileOk) {
        *message = "cannot write " + folder + kWdsIndexFile;
        return kBuildWriteFailed;
    }
    if (WriteAdsIndexFile(folder + kAdsIndexFile, std::vector<int32_t>(kAdsNumberMax, -1)) != kStarFileOk) {
        *message = "cannot write " + folder + kAdsIndexFile;
        return kBuildWriteFailed;
    }
    std::vector<std::string> catalog;
    // The map runs through the codes in ascending order, so the list comes out sorted. The count
    // is of indexed designations, and a star with two names under one code adds two.
    for (const auto& [code, count] : pairsPerCode) {
        char line[kWdsCatalogLineBytes];
        std::snprintf(line, sizeof line, "%-3.3s %5d pairs", code.c_str(), count);
        catalog.push_back(line);
    }
    const std::string catalogPath = ctx.outFolder + "/" + kWdsCatalogFile;
    if (WriteWdsCatalogList(catalogPath, catalog) != kStarFileOk) {
        *message = "cannot write " + catalogPath;
        return kBuildWriteFailed;
    }
    std::string shown;
    for (const std::string& c : collisions)
        shown += (shown.empty() ? "" : ", ") + c;
    *message = std::to_string(pairs.size()) + " pairs in wds.bin (" + std::to_string(companionsFound) +
               " with the companion's magnitude from the star files), " + std::to_string(items.size()) +
               " designations in wds.idx (" + std::to_string(catalog.size()) + " codes), " +
               std::to_string(noPlace) + " rows without a Hipparcos place, " + std::to_string(unusable) +
               " designations without a code, " + std::to_string(collisionCount) +
               " index collisions kept by the first star" + (shown.empty() ? "" : ": " + shown) + sourceText.Report();
    return kBuildOk;
}

BuildStatus BuildVariableStarFiles(const BuildContext& ctx, std::string* message)
{
    SourceText sourceText("variable-star texts");
    std::map<int32_t, HipPlace> places;
    // No spectral types are asked for, because the variable-star rows bring their own in the last
    // column.
    const BuildStatus st = LoadHipparcosPlaces(ctx, false, &places, &sourceText, message);
    if (st != kBuildOk)
        return st;
    std::string text;
    if (!ReadSourceText(StarSourcePath(ctx, "gcvs_hip_part.dat"), &text, message))
        return kBuildSourceMissing;
    // keys, bytes and items describe the same records in the same order, with kGcvsRecordBytes of
    // bytes for each. A row must be skipped before the first of them grows, or every later record
    // would be paired with the wrong place and name.
    std::vector<ZoneSortKey> keys;
    std::vector<uint8_t> bytes;
    std::vector<GcvsIndexItem> items;
    int32_t noPlace = 0;
    int32_t magnitudesNotFitting = 0;
    int32_t badNames = 0;
    // A magnitude in tenths for the byte fields: 1-255; anything else is unknown (0).
    const auto byteMagnitude = [&](double mag) -> uint8_t {
        // 8.46 is stored as 85. 0.04 gives 0 and 25.6 gives 256, and both are written as unknown
        // and counted, as is every negative magnitude.
        const long tenths = std::lround(mag * 10.0);
        if (tenths < 1 || tenths > 255) {
            ++magnitudesNotFitting;
            return 0;
        }
        return static_cast<uint8_t>(tenths);
    };
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> f = SplitTabs(line);
        int32_t hip = 0;
        if (static_cast<int32_t>(f.size()) < kGcvsRowFields || !ParseInt(f[0], &hip)) {
            *message = "gcvs_hip_part.dat: unreadable row \"" + line + "\"";
            return kBuildSourceBad;
        }
        const auto place = places.find(hip);
        if (place == places.end()) {
            ++noPlace;
            continue;
        }
        // "R And", "δ Cep": the name and the constellation abbreviation.
        const size_t blank = f[1].rfind(' ');
        if (blank == std::string::npos) {
            ++badNames;
            continue;
        }
        std::string name = f[1].substr(0, blank);
        std::string con = f[1].substr(blank + 1);
        for (char& c : con)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int32_t conIndex = 0;
        // The length is checked first because the abbreviation is passed on as a bare pointer,
        // without its size.
        if (con.size() != 3 || ConvertConstellationAbbrev(&conIndex, con.data(), 1) != 1) {
            ++badNames;
            continue;
        }
        // "δ Cep" is indexed as "del". A name that is not a single Greek letter stays as the
        // source wrote it.
        const std::string greek = GcvsGreekAbbreviation(name);
        if (!greek.empty())
            name = greek;
        // A name the code page cannot hold is left out, not indexed blank.
        if (!sourceText.FromUtf8(std::string(name), &name) || name.size() > 5) {
            // Names longer than the five characters of the record field also end here. Cutting
            // them could give two stars the same name.
            ++badNames;
            continue;
        }
        // Starts from a blank record, so a column that is missing or does not parse below leaves
        // its field as BlankGcvsRecord set it.
        GcvsRecord r = BlankGcvsRecord();
        r.ra = place->second.ra;
        r.dec = place->second.dec;
        r.constellation = static_cast<uint8_t>(conIndex + 1);
        SetBlankPadded(r.name, 5, name);
        SetBlankPadded(r.type, 9, Cp1252(&sourceText, f[2]));
        // The text of the maximum is copied even when it is not a number; only the byte magnitude
        // needs the parsed value.
        double maxMag = 0.0;
        const bool haveMax = ParseDouble(f[3], &maxMag);
        if (haveMax)
            r.maxMag = byteMagnitude(maxMag);
        SetBlankPadded(r.maxText, 5, Cp1252(&sourceText, f[3]));
        // The minimum column: flag 1 marks an amplitude, 2 a limit the star
        // is fainter than.
        double minValue = 0.0;
        if (ParseDouble(f[5], &minValue)) {
            std::string minText;
            // An amplitude is shown in brackets and added to the maximum: 8.5 with amplitude 0.4
            // gives "(0.4)" and a minimum of 8.9, stored as 89. Without a readable maximum the
            // text is still written but the magnitude stays blank.
            if (f[4] == "1") {
                minText = "(" + f[5] + ")";
                if (haveMax)
                    r.minMag = byteMagnitude(maxMag + minValue);
            } else {
                // The first character is the mark, "<" for a limit and a blank otherwise, so the
                // digits line up. A limit of 13.5 gives "<13.5" and is stored as 135 like a
                // measured minimum.
                minText = (f[4] == "2" ? "<" : " ") + f[5];
                r.minMag = byteMagnitude(minValue);
            }
            SetBlankPadded(r.minText, 7, Cp1252(&sourceText, minText));
        }
        // The field holds one character, so "Hp" becomes H and other bands keep their first
        // letter. The empty case is tested because the first character of an empty string is a
        // zero byte, not a blank.
        r.band = f[7] == "Hp" ? 'H' : (f[7].empty() ? ' ' : f[7][0]);
        SetBlankPadded(r.epoch, 12, Cp1252(&sourceText, f[8]));
        SetBlankPadded(r.period, 11, Cp1252(&sourceText, f[9]));
        SetBlankPadded(r.duration, 3, Cp1252(&sourceText, f[10]));
        SetBlankPadded(r.spectral, 17, Cp1252(&sourceText, f[11]));
        uint8_t b[kGcvsRecordBytes];
        EncodeGcvsRecord(r, b);
        keys.push_back(ZoneSortKey{r.ra, r.dec});
        bytes.insert(bytes.end(), b, b + kGcvsRecordBytes);
        // The offset is a placeholder until the writer has fixed the order of the records.
        items.push_back(GcvsIndexItem{.constellation = r.constellation, .designation = name, .recordOffset = 0});
    }
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;
    const std::string folder = ctx.outFolder + "/" + kStarCatalogSubfolder + "/";
    std::vector<int32_t> order;
    if (WriteZoneIndexedRecords(folder + kGcvsFile, kGcvsRecordBytes, keys, bytes, &order) != kStarFileOk) {
        *message = "cannot write " + folder + kGcvsFile;
        return kBuildWriteFailed;
    }
    // The items are copied in file order and given their real offsets; items itself stays in
    // source order, which is what order[n] refers to.
    std::vector<GcvsIndexItem> indexed;
    for (size_t n = 0; n < order.size(); ++n) {
        GcvsIndexItem item = items[static_cast<size_t>(order[n])];
        item.recordOffset = kZoneIndexBytes + static_cast<int32_t>(n) * kGcvsRecordBytes;
        indexed.push_back(item);
    }
    if (WriteGcvsIndexFile(folder + kGcvsIndexFile, indexed) != kStarFileOk) {
        *message = "cannot write " + folder + kGcvsIndexFile;
        return kBuildWriteFailed;
    }
    *message = std::to_string(keys.size()) + " variables in gcvs.bin, " + std::to_string(noPlace) +
               " rows without a Hipparcos place, " + std::to_string(badNames) + " unusable designations, " +
               std::to_string(magnitudesNotFitting) + " magnitudes that do not fit a byte written as unknown" +
               sourceText.Report();
    return kBuildOk;
}
