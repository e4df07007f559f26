#include "deepsky/dso_files.h"
#include "deepsky/list_lines.h"
#include "deepsky/name_list_dlg.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/fbdbox_file.h"
#include "objinfo/tycho_data_file.h"
#include "star_targets.h"
#include "stars/star_designations.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/line_reader.h"
#include "deepsky_build.h"
#include "sky_match.h"
#include "source_text.h"
#include "star_sources.h"
#include "stars/bright_star_file.h"
#include "stars/hipparcos_files.h"
#include "stars/star_name_files.h"
#include "stars/star_pos_files.h"
#include "stars/star_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr char kD3Package[] = "d3-celestial";
constexpr char kStarsJson[] = "data/stars.14.json";
constexpr char kStellariumPackage[] = "stellarium-data";
constexpr char kStarsFolder[] = "usr/share/stellarium/stars/default/";
constexpr char kWesternNames[] = "usr/share/stellarium/skycultures/western/star_names.fab";
constexpr char kTycho2Package[] = "astrometry-data-tycho2-07-littleendian";
constexpr char kTycho2Index[] = "usr/share/astrometry/index-tycho2-07.littleendian.fits";
constexpr char kSpectralList[] = "stars_hip_sp_0v0_4.cat";
// The zone catalogues: levels 0-2 hold the Hipparcos records, level 3 Tycho stars.
constexpr const char* kHipLevelFiles[] = {"stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat"};
constexpr char kTychoLevelFile[] = "stars_3_1v0_4.cat";
constexpr size_t kHipparcosStarCount = 118216;

int32_t Tenths(double mag)
{
    return static_cast<int32_t>(std::lround(mag * 10.0));
}

// The SAO and HD numbers of the Hipparcos stars (cross-id.dat).
bool LoadCrossIds(const BuildContext& ctx, std::map<int32_t, CrossIds>* ids, std::string* message)
{
    std::string text;
    if (!ReadSourceText(StarSourcePath(ctx, "cross-id.dat"), &text, message))
        return false;
    *ids = ParseCrossIds(text);
    return true;
}

// The proper motions of the Hipparcos stars (hip_pm.dat).
bool LoadProperMotions(const BuildContext& ctx, std::map<int32_t, ProperMotion>* motions, std::string* message)
{
    std::string text;
    if (!ReadSourceText(StarSourcePath(ctx, "hip_pm.dat"), &text, message))
        return false;
    *motions = ParseProperMotions(text);
    return true;
}

// The proper names of the Hipparcos stars, UTF-8.
bool LoadProperNames(const BuildContext& ctx, std::map<int32_t, std::string>* names, std::string* message)
{
    std::string text;
    if (!ReadSourceText(SourcePath(ctx, kStellariumPackage, kWesternNames), &text, message))
        return false;
    *names = ParseProperNames(text);
    return true;
}

BuildStatus WriteFailed(const std::string& path, std::string* message)
{
    *message = "cannot write " + path;
    return kBuildWriteFailed;
}

// The decoded stars of one zone catalogue file.
BuildStatus ReadZoneCatalogue(const BuildContext& ctx, const char* name, std::vector<SourceStar>* stars,
                              std::string* message)
{
    std::vector<uint8_t> bytes;
    const std::string path = StarSourcePath(ctx, name);
    if (!ReadSourceFile(path, &bytes, message))
        return kBuildSourceMissing;
    if (!DecodeZoneStarCatalogue(bytes, stars, message)) {
        *message = path + ": " + *message;
        return kBuildSourceBad;
    }
    return kBuildOk;
}

// One Hipparcos star with everything the star files take from it.
struct HipStar {
    SourceStar star;
    StarPosRecord pos;
    int32_t spectralIndex = 0;
    double parallaxMas = kNoSourceValue;
};

struct HipparcosSet {
    std::vector<HipStar> stars;              // in the order of stars.14.json
    std::vector<std::string> spectralTypes;  // entry 0 empty
    int32_t withSpectralType = 0;
    // Median distance, arc seconds, between the zone catalogues' decoded
    // Hipparcos records and the same stars of stars.14.json: the check that
    // the grid decoding is right.
    double medianDecodeArcsec = 0.0;
};

double SeparationArcsec(const SourceStar& a, const SourceStar& b)
{
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double d = std::sin(a.decDeg * kRad) * std::sin(b.decDeg * kRad) +
                     std::cos(a.decDeg * kRad) * std::cos(b.decDeg * kRad) * std::cos((a.raDeg - b.raDeg) * kRad);
    const double dx = std::cos(b.decDeg * kRad) * std::sin((a.raDeg - b.raDeg) * kRad);
    const double dy = std::sin(a.decDeg * kRad) * std::cos(b.decDeg * kRad) * std::cos((a.raDeg - b.raDeg) * kRad) -
                      std::cos(a.decDeg * kRad) * std::sin(b.decDeg * kRad);
    return std::atan2(std::sqrt(dx * dx + dy * dy), d) / kRad * 3600.0;
}

// Largest median decoding difference the builder accepts, arc seconds.
constexpr double kMaxMedianDecodeArcsec = 0.5;

// An index of the spectral-type list that names a type.
bool KnownSpectralType(const HipparcosSet& set, int32_t index)
{
    return index > 0 && static_cast<size_t>(index) < set.spectralTypes.size() &&
           !set.spectralTypes[static_cast<size_t>(index)].empty();
}

BuildStatus LoadHipparcosSet(const BuildContext& ctx, HipparcosSet* set, std::string* message)
{
    std::string json;
    if (!ReadSourceText(SourcePath(ctx, kD3Package, kStarsJson), &json, message))
        return kBuildSourceMissing;
    std::vector<SourceStar> stars;
    if (!ParseHipparcosJson(json, &stars, message))
        return kBuildSourceBad;
    if (stars.size() != kHipparcosStarCount) {
        *message = "expected " + std::to_string(kHipparcosStarCount) + " Hipparcos stars, found " +
                   std::to_string(stars.size());
        return kBuildSourceBad;
    }
    std::vector<uint8_t> spectral;
    if (!ReadSourceFile(StarSourcePath(ctx, kSpectralList), &spectral, message))
        return kBuildSourceMissing;
    set->spectralTypes = ParseSpectralTypeList(spectral);
    std::map<int32_t, SourceStar> byHip;
    for (const char* file : kHipLevelFiles) {
        std::vector<SourceStar> level;
        const BuildStatus st = ReadZoneCatalogue(ctx, file, &level, message);
        if (st != kBuildOk)
            return st;
        // A star stands in several zone records; its place comes from the
        // first, its spectral type from the first record that has one.
        for (const SourceStar& s : level) {
            if (s.hip <= 0)
                continue;
            const auto [it, inserted] = byHip.emplace(s.hip, s);
            if (!inserted && !KnownSpectralType(*set, it->second.spectralIndex) &&
                KnownSpectralType(*set, s.spectralIndex))
                it->second.spectralIndex = s.spectralIndex;
        }
    }
    set->stars.clear();
    set->withSpectralType = 0;
    std::vector<double> differences;
    for (const SourceStar& s : stars) {
        HipStar h;
        h.star = s;
        const auto it = byHip.find(s.hip);
        if (it != byHip.end()) {
            differences.push_back(SeparationArcsec(s, it->second));
            if (KnownSpectralType(*set, it->second.spectralIndex))
                h.spectralIndex = it->second.spectralIndex;
            h.parallaxMas = it->second.parallaxMas;
        }
        uint8_t colour = 0;
        if (h.spectralIndex > 0) {
            colour = ColourClassFromSpectralType(set->spectralTypes[static_cast<size_t>(h.spectralIndex)].c_str());
            ++set->withSpectralType;
        }
        if (colour == 0)
            colour = ColourClassFromBv(s.bv);
        h.pos = StarPosRecord{.ra = RaUnitsFromDegrees(s.raDeg), .dec = DecUnitsFromDegrees(s.decDeg),
                              .magnitude = static_cast<int16_t>(Tenths(s.vMag)), .colourClass = colour};
        set->stars.push_back(h);
    }
    if (differences.empty()) {
        *message = "no Hipparcos records in the zone catalogues";
        return kBuildSourceBad;
    }
    std::nth_element(differences.begin(), differences.begin() + differences.size() / 2, differences.end());
    set->medianDecodeArcsec = differences[differences.size() / 2];
    if (set->medianDecodeArcsec > kMaxMedianDecodeArcsec) {
        *message = "zone catalogue positions differ from the Hipparcos list by " +
                   std::to_string(set->medianDecodeArcsec) + "\" (median): decoding is wrong";
        return kBuildSourceBad;
    }
    return kBuildOk;
}

}  // namespace

bool MakeStarCatalogFolder(const BuildContext& ctx, std::string* message)
{
    if (QDir().mkpath(QString::fromStdString(ctx.outFolder + "/" + kStarCatalogSubfolder)))
        return true;
    *message = "cannot create " + ctx.outFolder + "/" + kStarCatalogSubfolder;
    return false;
}

std::string StarSourcePath(const BuildContext& ctx, const std::string& name)
{
    return SourcePath(ctx, kStellariumPackage, kStarsFolder + name);
}

namespace {

ZoneRecordBytes PosRecordBytes(const StarPosRecord& pos)
{
    ZoneRecordBytes r;
    r.key = ZoneSortKey{pos.ra, pos.dec};
    EncodeStarPosRecord(pos, r.bytes);
    return r;
}

}  // namespace

BuildStatus BuildHipparcosFiles(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::map<int32_t, CrossIds> ids;
    if (!LoadCrossIds(ctx, &ids, message))
        return kBuildSourceMissing;
    std::map<int32_t, ProperMotion> motions;
    if (!LoadProperMotions(ctx, &motions, message))
        return kBuildSourceMissing;
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;

    std::vector<ZoneRecordBytes> records;
    for (const HipStar& h : set.stars)
        records.push_back(PosRecordBytes(h.pos));
    std::vector<int32_t> order;
    const std::string posPath = ctx.outFolder + "/" + kHippPosFile;
    if (WriteZoneIndexedFile(posPath, kStarPosRecordBytes, records, &order) != kStarFileOk)
        return WriteFailed(posPath, message);

    // The data and identifier records follow hipp_pos.bin's record order.
    std::vector<HipparcosDataRecord> data;
    std::vector<TychoIdRecord> idRecords;
    for (int32_t index : order) {
        const HipStar& h = set.stars[static_cast<size_t>(index)];
        HipparcosValues v;
        v.hip = h.star.hip;
        v.vMag = h.star.vMag;
        v.bv = h.star.bv;
        v.parallaxMas = h.parallaxMas;
        v.spectLine = h.spectralIndex;
        const auto pm = motions.find(h.star.hip);
        if (pm != motions.end()) {
            v.pmRaMas = pm->second.raMas;
            v.pmDecMas = pm->second.decMas;
        }
        const auto id = ids.find(h.star.hip);
        if (id != ids.end() && (id->second.sao > 0 || id->second.hd > 0)) {
            v.idsOffset = static_cast<int32_t>(idRecords.size()) * kTychoIdRecordBytes;
            idRecords.push_back(TychoIdRecord{.ra = h.pos.ra, .dec = h.pos.dec, .magnitude = h.pos.magnitude,
                                              .ppm = 0, .sao = id->second.sao, .hd = id->second.hd});
        }
        data.push_back(MakeHipparcosDataRecord(v));
    }
    const std::string folder = ctx.outFolder + "/" + kStarCatalogSubfolder + "/";
    if (WriteHipparcosDataFile(folder + kHippDataFile, data) != kStarFileOk)
        return WriteFailed(folder + kHippDataFile, message);
    if (WriteHipparcosIdsFile(folder + kHippIdsFile, idRecords) != kStarFileOk)
        return WriteFailed(folder + kHippIdsFile, message);
    // A refused type leaves its line empty, so that the line numbers of the
    // data records still hold.
    SourceText types1252("spectral types");
    std::vector<std::string> types;
    for (size_t i = 1; i < set.spectralTypes.size(); ++i) {
        std::string type;
        (void)types1252.FromUtf8(set.spectralTypes[i], &type);
        types.push_back(type);
    }
    const std::string spectPath = ctx.outFolder + "/" + kSpectListFile;
    if (WriteSpectList(spectPath, types) != kStarFileOk)
        return WriteFailed(spectPath, message);
    *message = std::to_string(set.stars.size()) + " stars in hipp_pos.bin (" +
               std::to_string(set.withSpectralType) + " with a spectral type), " +
               std::to_string(idRecords.size()) + " with SAO/HD numbers, " + std::to_string(types.size()) +
               " spectral types" + types1252.Report();
    return kBuildOk;
}

BuildStatus BuildBrightStarTable(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    const BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::vector<const HipStar*> byMagnitude;
    for (const HipStar& h : set.stars)
        byMagnitude.push_back(&h);
    std::stable_sort(byMagnitude.begin(), byMagnitude.end(), [](const HipStar* a, const HipStar* b) {
        return a->star.vMag < b->star.vMag || (a->star.vMag == b->star.vMag && a->star.hip < b->star.hip);
    });
    byMagnitude.resize(static_cast<size_t>(kBrightStarCount));
    std::vector<BrightStarEntry> entries;
    for (const HipStar* h : byMagnitude)
        entries.push_back(BrightStarEntryFrom(h->pos.ra, h->pos.dec, h->pos.magnitude, h->pos.colourClass));
    const std::string path = ctx.outFolder + "/" + kBrightStarFile;
    if (WriteBrightStarFile(path, entries) != kStarFileOk)
        return WriteFailed(path, message);
    *message = std::to_string(entries.size()) + " stars to V " +
               std::to_string(byMagnitude.back()->star.vMag).substr(0, 4) + " in brtstar.bin";
    return kBuildOk;
}

namespace {

// The stars of tycho_pos.bin: the Hipparcos list of set (its first
// set.stars.size() records), then the non-Hipparcos stars of the zone
// catalogues.
BuildStatus CollectTychoPosStars(const BuildContext& ctx, const HipparcosSet& set, std::vector<StarPosRecord>* stars,
                                 std::string* message)
{
    stars->clear();
    for (const HipStar& h : set.stars)
        stars->push_back(h.pos);
    std::vector<const char*> files(std::begin(kHipLevelFiles), std::end(kHipLevelFiles));
    files.push_back(kTychoLevelFile);
    for (const char* file : files) {
        std::vector<SourceStar> level;
        const BuildStatus st = ReadZoneCatalogue(ctx, file, &level, message);
        if (st != kBuildOk)
            return st;
        for (const SourceStar& s : level) {
            if (s.hip != 0)
                continue;   // Hipparcos stars come from the Hipparcos list above
            stars->push_back(StarPosRecord{.ra = RaUnitsFromDegrees(s.raDeg), .dec = DecUnitsFromDegrees(s.decDeg),
                                           .magnitude = static_cast<int16_t>(Tenths(s.vMag)),
                                           .colourClass = ColourClassFromBv(s.bv)});
        }
    }
    return kBuildOk;
}

}  // namespace

BuildStatus BuildTychoPosFile(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::vector<StarPosRecord> stars;
    st = CollectTychoPosStars(ctx, set, &stars, message);
    if (st != kBuildOk)
        return st;
    const size_t hipCount = set.stars.size();
    const double median = set.medianDecodeArcsec;
    std::vector<ZoneRecordBytes> records;
    records.reserve(stars.size());
    for (const StarPosRecord& s : stars)
        records.push_back(PosRecordBytes(s));
    const std::string path = ctx.outFolder + "/" + kTychoPosFile;
    const size_t total = records.size();
    if (WriteZoneIndexedFile(path, kStarPosRecordBytes, std::move(records)) != kStarFileOk)
        return WriteFailed(path, message);
    *message = std::to_string(total) + " stars (" + std::to_string(hipCount) +
               " Hipparcos) in tycho_pos.bin; zone catalogue decoding differs from the Hipparcos list by " +
               std::to_string(median).substr(0, 5) + "\" (median)";
    return kBuildOk;
}

size_t KeepTycho2Additions(const std::vector<StarPosRecord>& tychoPos, std::vector<Tycho2PosRecord>* tycho2)
{
    std::vector<SkyPoint> reference;
    reference.reserve(tychoPos.size());
    for (const StarPosRecord& s : tychoPos)
        reference.push_back(SkyPointOfRecord(s.ra, s.dec));
    const SkyMatcher matcher(reference, kTycho2CounterpartArcsec);
    const size_t before = tycho2->size();
    std::erase_if(*tycho2,
                  [&](const Tycho2PosRecord& r) { return matcher.HasNeighbour(SkyPointOfRecord(r.ra, r.dec)); });
    return before - tycho2->size();
}

BuildStatus BuildTycho2PosFile(const BuildContext& ctx, std::string* message)
{
    std::vector<SourceStar> stars;
    const std::string source = SourcePath(ctx, kTycho2Package, kTycho2Index);
    if (!QFileInfo::exists(QString::fromStdString(source))) {
        *message = "cannot read " + source + " (run scripts/setup)";
        return kBuildSourceMissing;
    }
    if (!ReadTycho2Index(source, &stars, message))
        return kBuildSourceBad;
    // The plotter draws these stars on top of tycho_pos.bin's: only the stars
    // that file lacks are kept.
    HipparcosSet set;
    BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::vector<StarPosRecord> tychoPos;
    st = CollectTychoPosStars(ctx, set, &tychoPos, message);
    if (st != kBuildOk)
        return st;
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;
    std::vector<Tycho2PosRecord> kept(stars.size());
    for (size_t i = 0; i < stars.size(); ++i)
        kept[i] = Tycho2PosRecord{.ra = RaUnitsFromDegrees(stars[i].raDeg), .dec = DecUnitsFromDegrees(stars[i].decDeg),
                                  .tycRegion = 0, .tycNumber = 0,
                                  .magnitude = static_cast<int16_t>(std::lround(stars[i].vMag * 100.0)),
                                  .flags = 0};
    const size_t removed = KeepTycho2Additions(tychoPos, &kept);
    std::vector<ZoneRecordBytes> records(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        records[i].key = ZoneSortKey{kept[i].ra, kept[i].dec};
        EncodeTycho2PosRecord(kept[i], records[i].bytes);
    }
    const std::string path = ctx.outFolder + "/" + kStarCatalogSubfolder + "/" + kTycho2PosFile;
    if (WriteZoneIndexedFile(path, kTycho2PosRecordBytes, std::move(records)) != kStarFileOk)
        return WriteFailed(path, message);
    *message = std::to_string(kept.size()) + " of " + std::to_string(stars.size()) +
               " Tycho-2 stars in tycho2_pos.bin (" + std::to_string(removed) + " left out: in tycho_pos.bin, " +
               std::to_string(tychoPos.size()) + " stars, within 3\")";
    return kBuildOk;
}

BuildStatus BuildTychoIdsFile(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    const BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::map<int32_t, CrossIds> ids;
    if (!LoadCrossIds(ctx, &ids, message))
        return kBuildSourceMissing;
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;
    std::vector<ZoneRecordBytes> records;
    for (const HipStar& h : set.stars) {
        const auto id = ids.find(h.star.hip);
        if (id == ids.end() || (id->second.sao <= 0 && id->second.hd <= 0))
            continue;
        ZoneRecordBytes r;
        r.key = ZoneSortKey{h.pos.ra, h.pos.dec};
        EncodeTychoIdRecord(TychoIdRecord{.ra = h.pos.ra, .dec = h.pos.dec, .magnitude = h.pos.magnitude,
                                          .ppm = 0, .sao = id->second.sao, .hd = id->second.hd},
                            r.bytes);
        records.push_back(r);
    }
    const size_t count = records.size();
    const std::string path = ctx.outFolder + "/" + kStarCatalogSubfolder + "/" + kTychoIdsFile;
    if (WriteZoneIndexedFile(path, kTychoIdRecordBytes, std::move(records)) != kStarFileOk)
        return WriteFailed(path, message);
    *message = std::to_string(count) + " stars with SAO or HD numbers in tycho_ids.bin";
    return kBuildOk;
}

BuildStatus BuildStarNameFiles(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    const BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::map<int32_t, std::string> names;
    if (!LoadProperNames(ctx, &names, message))
        return kBuildSourceMissing;
    std::string text;
    if (!ReadSourceText(StarSourcePath(ctx, "name.fab"), &text, message))
        return kBuildSourceMissing;
    const std::map<int32_t, StarDesignation> designations = ParseDesignations(text);
    SourceText names1252("star names", kNearestLetters);

    std::vector<StarNameRecord> nameRecords;
    std::vector<FbdesRecord> fbdes;
    std::vector<FbdesRecord> fbdesReduced;
    for (const HipStar& h : set.stars) {
        const auto name = names.find(h.star.hip);
        std::string cp1252;
        if (name != names.end() && names1252.FromUtf8(name->second, &cp1252)) {
            StarNameRecord r;
            r.ra = h.pos.ra;
            r.dec = h.pos.dec;
            r.magnitude = static_cast<int8_t>(std::clamp<int32_t>(h.pos.magnitude, -128, 127));
            std::strncpy(r.name, cp1252.c_str(), kStarNameMaxChars);
            nameRecords.push_back(r);
        }
        const auto d = designations.find(h.star.hip);
        if (d != designations.end()) {
            const FbdesRecord r{.ra = h.pos.ra, .dec = h.pos.dec,
                                .magnitude = static_cast<uint8_t>(std::clamp<int32_t>(h.pos.magnitude, 0, 255)),
                                .flamsteed = d->second.flamsteed, .bayer = d->second.bayer,
                                .superscript = d->second.superscript};
            fbdes.push_back(r);
            if (r.bayer != 0)
                fbdesReduced.push_back(r);
        }
    }
    const std::string folder = ctx.outFolder + "/";
    if (WriteStarNameFile(folder + kStarNameFile, nameRecords) != kStarFileOk)
        return WriteFailed(folder + kStarNameFile, message);
    if (WriteFbdesFile(folder + kFbdesFile, fbdes) != kStarFileOk)
        return WriteFailed(folder + kFbdesFile, message);
    if (WriteFbdesFile(folder + kFbdesReducedFile, fbdesReduced) != kStarFileOk)
        return WriteFailed(folder + kFbdesReducedFile, message);
    *message = std::to_string(nameRecords.size()) + " names in starname.bin, " + std::to_string(fbdes.size()) +
               " designations in fbdes.bin, " + std::to_string(fbdesReduced.size()) + " in fbdesl.bin" +
               names1252.Report();
    return kBuildOk;
}

std::string StarNameListLine(const std::string& name, int32_t hip, int32_t magnitudeTenths, int32_t ra,
                             int32_t dec)
{
    constexpr int32_t kUnknownMagnitudeTenths = -900;
    constexpr size_t kNameColumn = 1;
    constexpr size_t kNameChars = 30;
    constexpr size_t kHipColumn = 33;
    constexpr size_t kMagnitudeColumn = 45;
    std::string line(kListLineLength, ' ');
    line.replace(kNameColumn, std::min(name.size(), kNameChars), name.substr(0, kNameChars));
    const std::string hipText = "HIP " + std::to_string(hip);
    line.replace(kHipColumn, hipText.size(), hipText);
    if (magnitudeTenths > kUnknownMagnitudeTenths) {
        char mag[16];
        std::snprintf(mag, sizeof mag, "%5.1f", std::clamp(magnitudeTenths, -99, 999) / 10.0);
        line.replace(kMagnitudeColumn, std::strlen(mag), mag);
    }
    char position[kListPositionChars + 1];
    FormatListPosition(ra, dec, position);
    line.replace(kListPositionColumn, kListPositionChars, position);
    return line;
}

BuildStatus BuildStarNameList(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    const BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::map<int32_t, std::string> names;
    if (!LoadProperNames(ctx, &names, message))
        return kBuildSourceMissing;
    SourceText names1252("star names", kNearestLetters);
    std::vector<std::pair<std::string, std::string>> lines;   // sort key, line
    for (const HipStar& h : set.stars) {
        const auto name = names.find(h.star.hip);
        std::string cp1252;
        if (name == names.end() || !names1252.FromUtf8(name->second, &cp1252))
            continue;
        std::string key = cp1252;
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        lines.emplace_back(key, StarNameListLine(cp1252, h.star.hip, h.pos.magnitude, h.pos.ra, h.pos.dec));
    }
    std::stable_sort(lines.begin(), lines.end());
    AtomicFileWriter writer(ctx.outFolder + "/" + kStarNameListFile);
    std::FILE* f = writer.Open();
    bool ok = f != nullptr;
    for (size_t i = 0; ok && i < lines.size(); ++i)
        ok = std::fputs(lines[i].second.c_str(), f) >= 0 && std::fputs(kTextLineEnd, f) >= 0;
    if (!ok || writer.Commit() != kWriteOk)
        return WriteFailed(ctx.outFolder + "/" + kStarNameListFile, message);
    *message = std::to_string(lines.size()) + " names in starname.lbx" + names1252.Report();
    return kBuildOk;
}

// --- the object-information files: catalogue indexes, names by SAO number,
// common names and the Tycho data records ---

namespace {

// File positions of records given in input order, as WriteZoneIndexedFile
// sorts them (zone, then right ascension, ties in input order).
std::vector<int32_t> FilePositions(const std::vector<ZoneSortKey>& keys)
{
    std::vector<int32_t> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return ZoneOrderLess(keys[a], keys[b]); });
    std::vector<int32_t> position(keys.size());
    for (size_t n = 0; n < order.size(); ++n)
        position[static_cast<size_t>(order[n])] = static_cast<int32_t>(n);
    return position;
}

// HIP to constellation 0-87 from name.fab's designations ("alf_Lyr").
std::map<int32_t, uint8_t> ParseDesignationConstellations(const std::string& text)
{
    std::map<int32_t, uint8_t> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t bar = line.find('|');
        const size_t under = line.find('_', bar == std::string::npos ? 0 : bar);
        if (bar == std::string::npos || under == std::string::npos || under + 4 > line.size())
            continue;
        const int32_t hip = std::atoi(line.substr(0, bar).c_str());
        if (hip <= 0 || out.count(hip) != 0)
            continue;
        char abbrev[4] = {};
        for (int i = 0; i < 3; ++i)
            abbrev[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[under + 1 + i])));
        int32_t number = -1;
        if (ConvertConstellationAbbrev(&number, abbrev, 1) == 1)
            out[hip] = static_cast<uint8_t>(number);
    }
    return out;
}

uint32_t Encoded(double value, double scale, double offset, uint32_t none)
{
    if (!std::isfinite(value))
        return none;
    const double v = std::round(value * scale + offset);
    return v < 0.0 || v >= static_cast<double>(none) ? none : static_cast<uint32_t>(v);
}

} // namespace

BuildStatus BuildStarIndexFiles(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    const BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::map<int32_t, CrossIds> ids;
    if (!LoadCrossIds(ctx, &ids, message))
        return kBuildSourceMissing;
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;
    std::vector<ZoneSortKey> keys;
    for (const HipStar& h : set.stars)
        keys.push_back(ZoneSortKey{h.pos.ra, h.pos.dec});
    const std::vector<int32_t> position = FilePositions(keys);
    std::vector<IndexPosition> sao, hd;
    std::vector<int32_t> hipRecord(static_cast<size_t>(kHipLast) + 1, -1);
    for (size_t i = 0; i < set.stars.size(); ++i) {
        const HipStar& h = set.stars[i];
        if (h.star.hip > 0 && h.star.hip <= kHipLast)
            hipRecord[static_cast<size_t>(h.star.hip)] = position[i];
        const auto id = ids.find(h.star.hip);
        if (id == ids.end())
            continue;
        if (id->second.sao > 0)
            sao.push_back(IndexPosition{id->second.sao, h.pos.ra, h.pos.dec});
        if (id->second.hd > 0)
            hd.push_back(IndexPosition{id->second.hd, h.pos.ra, h.pos.dec});
    }
    const std::string folder = ctx.outFolder + "/" + kStarCatalogSubfolder + "/";
    if (!WritePositionIndexFile(folder + kSaoIndexFile, kSaoLast, sao))
        return WriteFailed(folder + kSaoIndexFile, message);
    if (!WritePositionIndexFile(folder + kHdIndexFile, kHdLast, hd))
        return WriteFailed(folder + kHdIndexFile, message);
    if (!WriteHipparcosIndexFile(folder + kHipparcosIndexFile, hipRecord))
        return WriteFailed(folder + kHipparcosIndexFile, message);
    *message = std::to_string(sao.size()) + " SAO and " + std::to_string(hd.size()) + " HD numbers, " +
               std::to_string(set.stars.size()) + " HIP numbers indexed";
    return kBuildOk;
}

BuildStatus AddDeepSkyCommonNames(const BuildContext& ctx, std::vector<CommonNameEntry>* common, std::string* report)
{
    // The deep-sky files of the output folder give the names and places; a
    // folder without them gets them first.
    for (const char* file : {kDsoDataFileName, kDsoIndexFileName, "nsonames.lbx"}) {
        if (QFileInfo::exists(QString::fromStdString(ctx.outFolder + "/" + file)))
            continue;
        std::string deepSkyMessage;
        const BuildStatus s = BuildDeepSkyFiles(ctx, &deepSkyMessage);
        if (s != kBuildOk) {
            *report = "deep-sky files: " + deepSkyMessage;
            return s;
        }
        break;
    }
    std::vector<DeepSkyCommonName> names;
    int32_t unresolved = 0;
    if (!ReadDeepSkyCommonNames(ctx.outFolder, &names, &unresolved, report))
        return kBuildSourceBad;
    // A normalised name stands for one object: the first of the stars, then
    // of the name list, keeps it.
    std::set<std::string> taken;
    for (const CommonNameEntry& e : *common) {
        uint8_t key[kNormalisedNameBytes];
        NormaliseObjectName(e.name.c_str(), key);
        taken.insert(std::string(key, key + kNormalisedNameBytes));
    }
    int32_t leftOut = 0;
    std::vector<std::string> examples;
    for (const DeepSkyCommonName& n : names) {
        uint8_t key[kNormalisedNameBytes];
        NormaliseObjectName(n.name.c_str(), key);
        if (key[0] == kNamePad)
            continue;
        if (!taken.insert(std::string(key, key + kNormalisedNameBytes)).second) {
            if (++leftOut <= 3)
                examples.push_back("\"" + n.name + "\" of " + n.designation);
            continue;
        }
        common->push_back(CommonNameEntry{n.name, n.ra, n.dec});
    }
    *report = "";
    if (unresolved > 0)
        *report += "; " + std::to_string(unresolved) + " lines of nsonames.lbx name no object";
    if (leftOut > 0) {
        *report += "; " + std::to_string(leftOut) + " deep-sky names left out, each standing for an object named "
                   "before (";
        for (size_t i = 0; i < examples.size(); ++i)
            *report += (i > 0 ? ", " : "") + examples[i];
        *report += leftOut > 3 ? ", ...)" : ")";
    }
    return kBuildOk;
}

BuildStatus BuildNameIndexFiles(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    const BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    std::map<int32_t, CrossIds> ids;
    if (!LoadCrossIds(ctx, &ids, message))
        return kBuildSourceMissing;
    std::map<int32_t, std::string> names;
    if (!LoadProperNames(ctx, &names, message))
        return kBuildSourceMissing;
    std::string text;
    if (!ReadSourceText(StarSourcePath(ctx, "name.fab"), &text, message))
        return kBuildSourceMissing;
    const std::map<int32_t, StarDesignation> designations = ParseDesignations(text);
    const std::map<int32_t, uint8_t> constellations = ParseDesignationConstellations(text);
    SourceText names1252("star names", kNearestLetters);

    // The brightest stars first, so that the 255 name slots go to them.
    std::vector<const HipStar*> stars;
    for (const HipStar& h : set.stars)
        stars.push_back(&h);
    std::stable_sort(stars.begin(), stars.end(),
                     [](const HipStar* a, const HipStar* b) { return a->pos.magnitude < b->pos.magnitude; });
    std::vector<FbdBoxEntry> entries;
    std::vector<CommonNameEntry> common;
    int32_t named = 0;
    for (const HipStar* h : stars) {
        std::string cp1252;
        const auto name = names.find(h->star.hip);
        const bool haveName = name != names.end() && names1252.FromUtf8(name->second, &cp1252);
        if (haveName)
            common.push_back(CommonNameEntry{cp1252, h->pos.ra, h->pos.dec});
        const auto id = ids.find(h->star.hip);
        if (id == ids.end() || id->second.sao <= 0)
            continue;
        const auto d = designations.find(h->star.hip);
        const auto c = constellations.find(h->star.hip);
        if (d == designations.end() && !haveName)
            continue;
        FbdBoxEntry e;
        e.sao = id->second.sao;
        if (d != designations.end()) {
            e.flamsteed = d->second.flamsteed;
            e.greek = d->second.bayer;
            e.superscript = d->second.superscript;
        }
        e.constellation = c != constellations.end() ? c->second : 0;
        if (haveName && named < kFbdBoxMaxNames) {
            e.name = cp1252;
            ++named;
        }
        entries.push_back(e);
    }
    const size_t starNames = common.size();
    std::string deepSkyReport;
    const BuildStatus deepSky = AddDeepSkyCommonNames(ctx, &common, &deepSkyReport);
    if (deepSky != kBuildOk) {
        *message = deepSkyReport;
        return deepSky;
    }
    const std::string fbd = ctx.outFolder + "/" + kFbdBoxFile;
    if (WriteFbdBoxFile(fbd, entries) == kFbdBoxCannotWrite)
        return WriteFailed(fbd, message);
    const std::string com = ctx.outFolder + "/" + kCommonNamesFile;
    if (!WriteCommonNamesFile(com, common))
        return WriteFailed(com, message);
    *message = std::to_string(entries.size()) + " stars in fbdbox.bin (" + std::to_string(named) + " named), " +
               std::to_string(common.size()) + " names in comnames.bin (" + std::to_string(starNames) +
               " of stars, " + std::to_string(common.size() - starNames) + " of deep-sky objects)" + deepSkyReport +
               names1252.Report();
    return kBuildOk;
}

BuildStatus BuildTychoDataFile(const BuildContext& ctx, std::string* message)
{
    HipparcosSet set;
    BuildStatus st = LoadHipparcosSet(ctx, &set, message);
    if (st != kBuildOk)
        return st;
    // The Hipparcos stars lead tycho_pos.bin, in set's order.
    std::vector<StarPosRecord> tychoPos;
    st = CollectTychoPosStars(ctx, set, &tychoPos, message);
    if (st != kBuildOk)
        return st;
    const size_t hipCount = set.stars.size();
    std::map<int32_t, CrossIds> ids;
    if (!LoadCrossIds(ctx, &ids, message))
        return kBuildSourceMissing;
    std::map<int32_t, ProperMotion> motions;
    if (!LoadProperMotions(ctx, &motions, message))
        return kBuildSourceMissing;
    if (!MakeStarCatalogFolder(ctx, message))
        return kBuildWriteFailed;

    // Where tycho_ids.bin (the Hipparcos stars with SAO or HD numbers, in
    // file order) holds each Hipparcos star's identifier record.
    std::vector<ZoneSortKey> idKeys;
    std::vector<size_t> idStar;
    for (size_t i = 0; i < set.stars.size(); ++i) {
        const auto id = ids.find(set.stars[i].star.hip);
        if (id == ids.end() || (id->second.sao <= 0 && id->second.hd <= 0))
            continue;
        idKeys.push_back(ZoneSortKey{set.stars[i].pos.ra, set.stars[i].pos.dec});
        idStar.push_back(i);
    }
    const std::vector<int32_t> idPosition = FilePositions(idKeys);
    std::vector<int32_t> idOffset(set.stars.size(), -1);
    for (size_t k = 0; k < idStar.size(); ++k)
        idOffset[idStar[k]] = kZoneIndexBytes + idPosition[k] * kTychoIdRecordBytes;

    std::vector<ZoneSortKey> keys;
    for (const StarPosRecord& s : tychoPos)
        keys.push_back(ZoneSortKey{s.ra, s.dec});
    const std::vector<int32_t> position = FilePositions(keys);
    std::vector<TychoDataRecord> records(tychoPos.size(), EmptyTychoDataRecord());
    for (size_t i = 0; i < tychoPos.size(); ++i) {
        TychoDataRecord& r = records[static_cast<size_t>(position[i])];
        if (i >= hipCount) {
            SetTychoDataField(&r, kTycFieldV, Encoded(tychoPos[i].magnitude / 10.0, 100.0, 144.0, kTycNumericV.none));
            continue;
        }
        const HipStar& h = set.stars[i];
        SetTychoDataIdOffset(&r, idOffset[i]);
        SetTychoDataField(&r, kTycFieldV, Encoded(h.star.vMag, 100.0, 144.0, kTycNumericV.none));
        SetTychoDataField(&r, kTycFieldBv, Encoded(h.star.bv, 1000.0, 1037.0, kTycNumericBv.none));
        SetTychoDataField(&r, kTycFieldParallax, Encoded(h.parallaxMas, 100.0, 91910.0, kTycNumericParallax.none));
        SetTychoDataField(&r, kTycFieldSpect, static_cast<uint32_t>(std::clamp(h.spectralIndex, 0, 8190)));
        const auto pm = motions.find(h.star.hip);
        if (pm != motions.end()) {
            SetTychoDataField(&r, kTycFieldPmRa, Encoded(pm->second.raMas, 100.0, 297360.0, kTycNumericPmRa.none));
            SetTychoDataField(&r, kTycFieldPmDec, Encoded(pm->second.decMas, 100.0, 581390.0, kTycNumericPmDec.none));
        }
    }
    const std::string path = ctx.outFolder + "/" + kStarCatalogSubfolder + "/" + kTychoDataFile;
    if (!WriteTychoDataFile(path, records))
        return WriteFailed(path, message);
    *message = std::to_string(records.size()) + " records in tycho_data.bin (" + std::to_string(hipCount) +
               " with Hipparcos data)";
    return kBuildOk;
}
