// The deep-sky files from OpenNGC and the multi-catalogue compilation.
#include "deepsky_build.h"
#include "deepsky_priority.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "chart/coord_utils.h"
#include "constellation_sources.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_records.h"
#include "deepsky/nebula_file.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/line_reader.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMergeRadiusArcmin = 30.0;     // same NGC/IC number this close: one object
constexpr double kDuplicateRadiusArcmin = 1.0;  // an untyped entry this close to another is a duplicate
constexpr double kLightSpeedKms = 299792.458;
constexpr double kNoValue = 99.0;               // the compilation's "no magnitude / redshift"
constexpr int32_t kCatalogueLines = 157;
constexpr size_t kNameColumns = 36;
constexpr size_t kNameDesignationColumn = 38;
constexpr size_t kNamePositionColumn = 61;

// The program folder holds the files being built while the constellation
// lookup and the designation lookup read them.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder) : previous_(QDir::currentPath())
    {
        ok_ = QDir::setCurrent(QString::fromStdString(folder));
    }
    ~ScopedCurrentFolder() { QDir::setCurrent(previous_); }
    bool ok() const { return ok_; }

private:
    QString previous_;
    bool ok_ = false;
};

// A whole number written in decimal digits; -1 when text is not one or is
// too large.
int32_t ParseNumber(const std::string& text)
{
    int32_t v = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    return error == std::errc() && end == text.data() + text.size() ? v : -1;
}

double SeparationArcmin(double ra1, double dec1, double ra2, double dec2)
{
    const double d = kPi / 180.0;
    const double c = std::sin(dec1 * d) * std::sin(dec2 * d) +
                     std::cos(dec1 * d) * std::cos(dec2 * d) * std::cos((ra1 - ra2) * d);
    return std::acos(std::clamp(c, -1.0, 1.0)) / d * 60.0;
}

// "NGC0224" -> ("NGC", 224, ""), "IC0715NW" -> ("IC", 715, "NW"), "M 40" -> ("M", 40, "").
bool ParseIdentifier(const std::string& id, std::string* cat, int32_t* number, std::string* suffix)
{
    static const char* const kPrefixes[][2] = {{"NGC", "NGC"}, {"IC", "IC"}, {"M ", "M"}};
    size_t i = 0;
    for (const auto& prefix : kPrefixes) {
        if (id.rfind(prefix[0], 0) == 0) {
            *cat = prefix[1];
            i = std::strlen(prefix[0]);
            break;
        }
    }
    if (i == 0)
        return false;
    size_t j = i;
    while (j < id.size() && std::isdigit(static_cast<unsigned char>(id[j])))
        ++j;
    if (j == i)
        return false;
    *number = ParseNumber(id.substr(i, j - i));
    *suffix = id.substr(j);
    return *number >= 0;
}

uint8_t CatalogueOf(const std::string& designation)
{
    return EncodeDesignationText(designation).catalogue();
}

bool HasCatalogue(const MergedDso& o, uint8_t catalogue)
{
    for (const std::string& d : o.designations)
        if (CatalogueOf(d) == catalogue)
            return true;
    return false;
}

// True when a compiled record is numbered in the dark-cloud catalogues
// (Lynds, Barnard) and in no other: nothing in the source names it as
// another object.
bool IsDarkCloudEntry(const CompiledRecord& r)
{
    bool darkCatalogue = false;
    for (int32_t c = 0; c < kCompiledCatalogueCount; ++c) {
        if (r.ids[static_cast<size_t>(c)].empty())
            continue;
        if (c != kCcLdn && c != kCcB)
            return false;
        darkCatalogue = true;
    }
    return darkCatalogue;
}

MergedDso FromCompiled(const CompiledRecord& r)
{
    MergedDso o;
    o.raDeg = r.raRad * 180.0 / kPi;
    if (o.raDeg < 0.0)
        o.raDeg += 360.0;
    o.decDeg = r.decRad * 180.0 / kPi;
    o.type = ProgramTypeOfCompiled(r.type, &o.reflection);
    // An entry the compilation knows only by its Lynds or Barnard number is
    // a dark cloud, whatever type it gives: a few such entries carry the
    // type of a cluster, nebula or young star inside the cloud (LDN 962 an
    // open cluster, LDN 1550 a planetary nebula), with the cloud's opacity
    // class as their magnitude.
    if (IsDarkCloudEntry(r)) {
        o.type = kDsoDarkNebula;
        o.reflection = false;
    }
    // The compilation gives dark clouds their opacity class 1-6 as a V
    // magnitude; it is not a brightness and is not kept.
    const bool darkCloud = o.type == kDsoDarkNebula;
    if (!darkCloud && (r.vMag < kNoValue || r.bMag < kNoValue)) {
        o.hasMagnitude = true;
        o.magnitude = r.vMag < kNoValue ? r.vMag : r.bMag;
        o.band = r.vMag < kNoValue ? kBandV : kBandB;
    }
    if (!darkCloud && r.vMag < kNoValue && r.bMag < kNoValue)
        o.bMinusV = static_cast<int32_t>(std::lround((r.bMag - r.vMag) * 100.0));
    o.majorArcmin = r.majorDeg * 60.0;
    o.minorArcmin = r.minorDeg * 60.0;
    // A position angle of 0 on a round or sizeless object means none.
    if (r.positionAngle != 0 && o.minorArcmin > 0.0 && o.minorArcmin < o.majorArcmin)
        o.positionAngle = static_cast<int32_t>(r.positionAngle % 180);
    o.classText = r.morphology.substr(0, kDsoClassTextSize);
    const bool hasRedshift = r.redshift < kNoValue && !(r.redshift == 0.0 && r.redshiftError == 0.0);
    if (o.type == kDsoQuasar) {
        if (hasRedshift && r.redshift > 0.0 && r.redshift < 32.0) {
            o.detailA = static_cast<int16_t>(std::lround(r.redshift * 1000.0));
            o.detailB = 3;
        }
        if (r.type == 21)
            o.detailC |= 0x02;   // BL Lac object
    } else if (hasRedshift) {
        o.radialVelocity = static_cast<int32_t>(std::lround(r.redshift * kLightSpeedKms));
    }
    o.dataSource = kSourceCompiled;
    for (int32_t c = 0; c < kCompiledCatalogueCount; ++c) {
        const std::string d = DesignationOfCompiled(c, r.ids[static_cast<size_t>(c)]);
        if (!d.empty())
            o.designations.push_back(d);
    }
    return o;
}

MergedDso FromOpenNgc(const OpenNgcRow& r, const std::string& designation)
{
    MergedDso o;
    o.raDeg = r.raDeg;
    o.decDeg = r.decDeg;
    o.type = ProgramTypeOfOpenNgc(r.type);
    o.hasMagnitude = r.hasMagnitude;
    o.magnitude = r.magnitude;
    if (r.hasMajor)
        o.majorArcmin = r.majorArcmin;
    if (r.hasMinor)
        o.minorArcmin = r.minorArcmin;
    if (r.hasPositionAngle)
        o.positionAngle = static_cast<int32_t>(std::lround(r.positionAngle)) % 180;
    o.dataSource = kSourceOpenNgc;
    o.designations.push_back(designation);
    return o;
}

// The PGC and UGC numbers named among an OpenNGC row's cross-identifications.
void AddCrossIdentifications(const std::string& longName, MergedDso* o)
{
    size_t start = 0;
    while (start <= longName.size()) {
        size_t end = longName.find(',', start);
        if (end == std::string::npos)
            end = longName.size();
        std::string token = longName.substr(start, end - start);
        token.erase(0, token.find_first_not_of(' '));
        for (const char* cat : {"PGC ", "UGC ", "MCG "}) {
            if (token.rfind(cat, 0) == 0 && token.size() > 4 &&
                token.find(" N", 4) == std::string::npos)
                o->designations.push_back(token);
        }
        start = end + 1;
    }
}

// Merges OpenNGC's place and data into an object of the compilation.
void TakeOpenNgcData(const OpenNgcRow& r, MergedDso* o)
{
    o->raDeg = r.raDeg;
    o->decDeg = r.decDeg;
    // The compilation names the band of its magnitudes (V, else B); OpenNGC
    // gives one magnitude of unstated band, often B. Users read V, so the
    // compilation's magnitude stays where it has one.
    if (r.hasMagnitude && !o->hasMagnitude) {
        o->hasMagnitude = true;
        o->magnitude = r.magnitude;
        o->band = kBandUnspecified;
    }
    if (r.hasMajor) {
        o->majorArcmin = r.majorArcmin;
        o->minorArcmin = r.hasMinor ? r.minorArcmin : 0.0;
        o->positionAngle = r.hasPositionAngle
                               ? static_cast<int32_t>(std::lround(r.positionAngle)) % 180
                               : 255;
    }
    const int32_t openType = ProgramTypeOfOpenNgc(r.type);
    if (r.type != 255) {
        if (openType == kDsoBrightNebula && o->type == kDsoBrightNebula) {
            // keep the compilation's emission or reflection
        } else if (openType == kDsoOpenCluster && o->type == kDsoClusterNebula) {
            // an open cluster in nebulosity
        } else {
            o->type = openType;
            o->reflection = false;
        }
    }
    o->dataSource = kSourceOpenNgc;
}

std::string NgcIcDesignation(const std::string& cat, int32_t number, const std::string& suffix)
{
    return cat + " " + std::to_string(number) + suffix;
}

}  // namespace

int32_t ProgramTypeOfOpenNgc(int32_t type)
{
    switch (type) {
    case 0: case 1: return kDsoSingleStar;
    case 3: return kDsoOpenCluster;
    case 4: return kDsoGlobularCluster;
    case 5: return kDsoBrightNebula;
    case 6: return kDsoPlanetaryNebula;
    case 7: return kDsoSupernovaRemnant;
    case 8: return kDsoGalaxy;
    case 13: return kDsoAsterism;
    case 14: return kDsoGalaxyCluster;
    case 17: return kDsoDoubleStar;
    default: return kDsoUnknown;
    }
}

int32_t ProgramTypeOfCompiled(uint32_t type, bool* reflection)
{
    *reflection = type == 13;
    switch (type) {
    case 0: case 1: case 2: case 3: return kDsoGalaxy;
    case 4: case 21: case 22: case 25: return kDsoQuasar;
    case 5: case 6: case 8: case 9: return kDsoOpenCluster;
    case 7: return kDsoGlobularCluster;
    case 10: case 13: case 14: case 15: case 17: case 19: case 20: case 24: return kDsoBrightNebula;
    case 11: case 26: case 27: return kDsoPlanetaryNebula;
    case 12: case 23: return kDsoDarkNebula;
    case 16: return kDsoClusterNebula;
    case 18: case 32: return kDsoSupernovaRemnant;
    case 28: case 29: case 30: return kDsoSingleStar;
    case 33: return kDsoGalaxyCluster;
    case 34: return kDsoGalaxyKnot;
    default: return kDsoUnknown;   // 31 supernova candidate, 35 region, 36 unknown
    }
}

std::string DesignationOfCompiled(int32_t catalogue, const std::string& id)
{
    if (id.empty())
        return std::string();
    switch (catalogue) {
    case kCcNgc: return "NGC " + id;
    case kCcIc: return "IC " + id;
    case kCcM: return "M " + id;
    case kCcC: return "C " + id;
    case kCcB: return "B " + id;
    case kCcSh2: return "SH2-" + id;
    case kCcVdb: return "VDB " + id;
    case kCcRcw: return "RCW " + id;
    case kCcLdn: return "LDN " + id;
    case kCcLbn: return "LBN " + id;
    case kCcCr: return "CR " + id;
    case kCcMel: return "MEL " + id;
    case kCcPgc: return "PGC " + id;
    case kCcUgc: return "UGC " + id;
    case kCcCed: return "CED " + id;
    case kCcArp: return "ARP " + id;
    case kCcVv: return "VV " + id;
    case kCcPk: return "PK " + id;
    case kCcPng: return "PNG " + id;
    case kCcAco: return "ABELL " + id;
    case kCcHcg: return "HICKSON " + id;
    case kCcEso: return "ESO " + id;
    case kCcTr: return "TR " + id;
    case kCcSt: return "STOCK " + id;
    case kCcRu: return "RU " + id;
    case kCcVdbHa: return "VDB-HA " + id;
    default: return std::string();   // SNR G, vdBH and DWB have no catalogue number
    }
}

int32_t PrimaryRank(uint8_t catalogue)
{
    static constexpr uint8_t kOrder[] = {
        kCatNgc, kCatIc, kCatCollinder, 98 /*MEL*/, 138 /*TR*/, 132 /*STOCK*/, 122 /*RU*/,
        147 /*VDB-HA*/, 26 /*B*/, kCatSharpless, 148 /*VDB*/, 83 /*LBN*/, 84 /*LDN*/,
        120 /*RCW*/, 40 /*CED*/, 114 /*PK*/, 115 /*PNG*/, 25 /*ARP*/, 149 /*VV*/,
        63 /*HICKSON*/, 15 /*ABELL*/, 140 /*UGC*/, 112 /*PGC*/, 97 /*MCG*/, 49 /*ESO*/,
    };
    // Messier first, as in the label priority's default order: objects that
    // no priority class covers (the Pleiades are a cluster with nebulosity)
    // keep the name observers know them by.
    if (catalogue == kCatMessier)
        return -1;
    for (size_t i = 0; i < sizeof kOrder; ++i)
        if (kOrder[i] == catalogue)
            return static_cast<int32_t>(i);
    if (catalogue == kCatCaldwell)
        return 201;
    return 100;
}

namespace {

// Large nebulae and dark clouds outside the Messier and Caldwell lists that
// an observer expects on a wide chart; they show to 60 degrees.
constexpr const char* kFamousWideObjects[] = {
    "NGC 1499",   // California Nebula
    "NGC 2024",   // Flame Nebula
    "NGC 1977",   // Running Man
    "IC 434",     // with the Horsehead
    "B 33",       // Horsehead
    "IC 2118",    // Witch Head
    "IC 443",     // Jellyfish
    "IC 2177",    // Seagull
    "NGC 2264",   // Cone Nebula and Christmas Tree
    "IC 1805",    // Heart
    "IC 1848",    // Soul
    "NGC 281",    // Pacman
    "IC 1396",    // Elephant's Trunk
    "IC 1318",    // Gamma Cygni nebula
    "IC 5070",    // Pelican
    "NGC 6995",   // Veil, the eastern arc's southern part
    "NGC 6979",   // Pickering's Triangle
    "B 72",       // Snake
    "B 59",       // Pipe
    "B 78",       // Pipe, the bowl
    "B 142",      // Barnard's E
    "B 143",
};

bool IsFamousWideObject(const MergedDso& o)
{
    for (const std::string& d : o.designations)
        for (const char* famous : kFamousWideObjects)
            if (d == famous)
                return true;
    return false;
}

// The display class of the brightest objects by magnitude.
constexpr int32_t kBrightestMagnitudeClass = 8;

// A class from a magnitude: the faintest magnitude each class takes,
// brightest class first (class 8 down to class 2; fainter objects take 1,
// the class after the table's last).
int32_t ClassOfMagnitude(double m)
{
    static constexpr double kFaintest[] = {5.0, 7.0, 8.5, 9.5, 11.0, 12.5, 13.5};
    for (size_t i = 0; i < std::size(kFaintest); ++i)
        if (m <= kFaintest[i])
            return kBrightestMagnitudeClass - static_cast<int32_t>(i);
    return kBrightestMagnitudeClass - static_cast<int32_t>(std::size(kFaintest));
}

}  // namespace

int32_t DisplayClassOf(const MergedDso& o)
{
    if (HasCatalogue(o, kCatMessier) || HasCatalogue(o, kCatCaldwell))
        return 8;
    if (IsFamousWideObject(o))
        return 6;
    const bool ngcIc = HasCatalogue(o, kCatNgc) || HasCatalogue(o, kCatIc);
    switch (o.type) {
    case kDsoSingleStar:
    case kDsoDoubleStar:
    case kDsoTripleStar:
    case kDsoAsterism:
    case kDsoUnknown:
    case kDsoNonExistent:
    case kDsoGroupMarker:
        // Catalogue entries that turned out to be stars or nothing: only a
        // narrow field, where they explain what the observer sees.
        return 1;
    case kDsoBrightNebula:
    case kDsoDarkNebula:
    case kDsoSupernovaRemnant: {
        // Nebulae have no brightness that compares with a cluster's: the
        // compilations give their illuminating star's magnitude, if any.
        // Their size decides, and a large one never reaches a wide chart,
        // where its frame would cover the stars it lies among.
        const double size = o.majorArcmin;
        if (ngcIc)   // the faint IC clouds of a degree and more: narrow fields
            return size >= 60.0 ? 2 : size >= 10.0 ? 4 : 3;
        const bool notable = HasCatalogue(o, kCatSharpless) || HasCatalogue(o, kCatBarnard) ||
                             HasCatalogue(o, kCatVdb);
        if (notable)   // a size of 0 is unknown (most reflection nebulae)
            return size >= 10.0 || size <= 0.0 ? 3 : 2;
        return size >= 20.0 ? 2 : 1;
    }
    case kDsoGalaxyCluster:
    case kDsoQuasar:
        // Rich clusters of faint galaxies and quasars (whose compiled
        // magnitudes are often of something else): narrow fields only.
        return o.hasMagnitude ? std::min(ClassOfMagnitude(o.magnitude), 2) : 1;
    default:
        break;
    }
    if (!o.hasMagnitude)
        return ngcIc ? 2 : 1;
    return ClassOfMagnitude(o.magnitude);
}

std::vector<MergedDso> MergeDeepSkySources(const std::vector<OpenNgcRow>& openNgc,
                                           const std::vector<CompiledRecord>& compiled,
                                           std::vector<std::string>* log)
{
    std::vector<MergedDso> comp;
    comp.reserve(compiled.size());
    std::map<std::pair<std::string, int32_t>, std::vector<size_t>> byNumber;
    for (const CompiledRecord& r : compiled) {
        const size_t i = comp.size();
        comp.push_back(FromCompiled(r));
        for (const auto& [cat, which] : {std::pair<const char*, int32_t>{"NGC", kCcNgc},
                                         {"IC", kCcIc}, {"M", kCcM}}) {
            const int32_t number = ParseNumber(r.ids[static_cast<size_t>(which)]);
            if (number > 0)
                byNumber[{cat, number}].push_back(i);
        }
    }

    // OpenNGC rows in catalogue order (NGC, IC, then the Messier-only rows),
    // so that an NGC number claims a shared object before an IC number.
    struct RowRef {
        const OpenNgcRow* row;
        std::string cat;
        int32_t number;
        std::string suffix;
    };
    std::vector<RowRef> rows;
    int32_t components = 0;
    for (const OpenNgcRow& r : openNgc) {
        RowRef ref{&r, "", 0, ""};
        if (r.identifier.find(" NED") != std::string::npos) {
            ++components;   // parts of a multiple entry: the compilation lists them by PGC
            continue;
        }
        if (!ParseIdentifier(r.identifier, &ref.cat, &ref.number, &ref.suffix))
            continue;
        rows.push_back(ref);
    }
    auto catOrder = [](const std::string& c) { return c == "NGC" ? 0 : c == "IC" ? 1 : 2; };
    std::stable_sort(rows.begin(), rows.end(), [&](const RowRef& a, const RowRef& b) {
        if (catOrder(a.cat) != catOrder(b.cat))
            return catOrder(a.cat) < catOrder(b.cat);
        if (a.number != b.number)
            return a.number < b.number;
        return a.suffix < b.suffix;
    });

    std::vector<MergedDso> out;
    std::vector<int64_t> claimedBy(comp.size(), -1);
    std::vector<size_t> untyped;   // OpenNGC entries without a type nor a counterpart
    int32_t merged = 0;
    int32_t apart = 0;
    int32_t duplicates = 0;
    for (const RowRef& ref : rows) {
        const OpenNgcRow& r = *ref.row;
        const std::string designation =
            ref.cat == "M" ? "M " + std::to_string(ref.number)
                           : NgcIcDesignation(ref.cat, ref.number, ref.suffix);
        const auto found = ref.suffix.empty() ? byNumber.find({ref.cat, ref.number}) : byNumber.end();
        if (found != byNumber.end()) {
            const size_t c = found->second.front();
            const double sep = SeparationArcmin(r.raDeg, r.decDeg, comp[c].raDeg, comp[c].decDeg);
            const double limit =
                std::max({kMergeRadiusArcmin, comp[c].majorArcmin, r.hasMajor ? r.majorArcmin : 0.0});
            if (claimedBy[c] < 0 && sep <= limit) {
                MergedDso o = comp[c];
                TakeOpenNgcData(r, &o);
                claimedBy[c] = static_cast<int64_t>(out.size());
                out.push_back(o);
                ++merged;
                continue;
            }
            if (claimedBy[c] >= 0 && r.type == 255) {
                out[static_cast<size_t>(claimedBy[c])].designations.push_back(designation);
                ++duplicates;
                continue;
            }
            ++apart;
        }
        MergedDso o = FromOpenNgc(r, designation);
        AddCrossIdentifications(r.longName, &o);
        if (r.type == 255 && found == byNumber.end())
            untyped.push_back(out.size());
        out.push_back(o);
    }

    // Untyped entries with no counterpart: a duplicate of a typed object right
    // beside it, else of unknown nature (not existing when without a place).
    std::vector<bool> drop(out.size(), false);
    for (size_t u : untyped) {
        MergedDso& o = out[u];
        if (o.raDeg == 0.0 && o.decDeg == 0.0) {
            o.type = kDsoNonExistent;
            continue;
        }
        for (size_t k = 0; k < out.size(); ++k) {
            if (k == u || drop[k] || std::fabs(out[k].decDeg - o.decDeg) > 0.02)
                continue;
            if (std::find(untyped.begin(), untyped.end(), k) != untyped.end())
                continue;
            if (SeparationArcmin(o.raDeg, o.decDeg, out[k].raDeg, out[k].decDeg) <=
                kDuplicateRadiusArcmin) {
                out[k].designations.push_back(o.designations.front());
                drop[u] = true;
                ++duplicates;
                break;
            }
        }
    }
    std::vector<MergedDso> all;
    for (size_t i = 0; i < out.size(); ++i)
        if (!drop[i])
            all.push_back(out[i]);
    for (size_t c = 0; c < comp.size(); ++c)
        if (claimedBy[c] < 0)
            all.push_back(comp[c]);

    // Each designation belongs to the first object that carries it.
    std::set<std::string> seen;
    std::vector<MergedDso> result;
    int32_t dropped = 0;
    for (MergedDso& o : all) {
        std::vector<std::pair<int32_t, std::string>> kept;
        for (const std::string& d : o.designations) {
            const PackedDesignation p = EncodeDesignationText(d);
            if (p.catalogue() == kCatUnrecognised)
                continue;
            const std::string key(reinterpret_cast<const char*>(p.bytes), kPackedDesignationSize);
            if (!seen.insert(key).second)
                continue;
            kept.emplace_back(PrimaryRank(p.catalogue()), d);
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (kept.size() > static_cast<size_t>(kMaxDsoDesignations))
            kept.resize(kMaxDsoDesignations);
        if (kept.empty()) {
            ++dropped;
            continue;
        }
        o.designations.clear();
        for (const auto& k : kept)
            o.designations.push_back(k.second);
        result.push_back(o);
    }
    log->push_back("merged " + std::to_string(merged) + " objects of both sources, " +
                   std::to_string(apart) + " kept apart (places too far apart), " +
                   std::to_string(duplicates) + " duplicate entries folded, " +
                   std::to_string(components) + " components skipped, " +
                   std::to_string(dropped) + " objects without a usable designation dropped");
    return result;
}

namespace {

// Tenths, stored as 1 to 255 (0 means unknown).
uint8_t MagnitudeByte(const MergedDso& o)
{
    if (!o.hasMagnitude)
        return 0;
    const long t = std::lround(o.magnitude * 10.0);
    return static_cast<uint8_t>(std::clamp<long>(t, 1, 255));
}

void SetAxes(const MergedDso& o, DsoRecord* r)
{
    if (o.majorArcmin <= 0.0)
        return;
    // Axes up to 100 arc minutes in 0.1 arc second, larger ones in 0.1 arc minute.
    const bool arcsec = o.majorArcmin <= 100.0;
    const double scale = arcsec ? 600.0 : 10.0;
    r->majorAxis = static_cast<uint16_t>(std::clamp<long>(std::lround(o.majorArcmin * scale), 1, 65535));
    r->minorAxis = static_cast<uint16_t>(std::clamp<long>(std::lround(o.minorArcmin * scale), 0, 65535));
    if (arcsec)
        r->typeByte = static_cast<uint8_t>(r->typeByte | kTypeSizeArcsec);
}

char OutlineLetter(const MergedDso& o)
{
    switch (o.type) {
    case kDsoSupernovaRemnant: return 'S';
    case kDsoPlanetaryNebula: return 'P';
    case kDsoGalaxy: case kDsoDoubleGalaxy: case kDsoMultiGalaxy: return 'G';
    case kDsoBrightNebula: return o.reflection ? 'R' : 'E';
    case kDsoDarkNebula: return 'D';
    default: return 'E';
    }
}

NebulaOutline MakeOutline(const OutlineSource& s, const PackedDesignation& d, uint32_t identity,
                          const DsoRecord& object, char letter)
{
    NebulaOutline n;
    n.header.designation = d;
    n.header.outlineType = letter;
    n.header.identity = identity;
    n.header.labelRa = static_cast<float>(object.ra) / 100.0f;
    n.header.labelDec = object.dec / 10;
    double raMin = 1e9, raMax = -1e9, raMinHigh = 1e9, raMaxLow = -1e9;
    double decMin = 1e9, decMax = -1e9;
    for (const auto& [hours, deg] : s.points) {
        NebulaPoint p;
        p.ra = static_cast<float>(hours * 3600.0);
        p.dec = static_cast<int32_t>(deg * 3600.0);
        n.points.push_back(p);
        const double ra = hours * 3600.0;
        raMin = std::min(raMin, ra);
        raMax = std::max(raMax, ra);
        if (ra >= 43200.0)
            raMinHigh = std::min(raMinHigh, ra);
        else
            raMaxLow = std::max(raMaxLow, ra);
        decMin = std::min(decMin, deg * 3600.0);
        decMax = std::max(decMax, deg * 3600.0);
    }
    if (raMax - raMin > 43200.0) {   // the outline crosses 0h
        raMin = raMinHigh;
        raMax = raMaxLow;
    }
    n.header.raLow = static_cast<int16_t>(std::floor(raMin / 3.0));
    n.header.raHigh = static_cast<int16_t>(std::ceil(raMax / 3.0));
    n.header.decLow = static_cast<int16_t>(std::floor(decMin / 10.0));
    n.header.decHigh = static_cast<int16_t>(std::ceil(decMax / 10.0));
    return n;
}

// "%02d %02d %04.1f %c%02d %02d %02d" of a catalogue position, carries done.
std::string PositionText(int32_t ra, int32_t dec)
{
    const int32_t tenths = (ra + 5) / 10 % 864000;   // 0.1 s of time
    const int32_t h = tenths / 36000;
    const int32_t m = tenths % 36000 / 600;
    const double s = (tenths % 600) / 10.0;
    const int32_t a = (std::abs(dec) + 5) / 10;       // whole arc seconds
    char text[32];
    std::snprintf(text, sizeof text, "%02d %02d %04.1f %c%02d %02d %02d", h, m, s,
                  dec < 0 ? '-' : '+', a / 3600, a % 3600 / 60, a % 60);
    return text;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::vector<uint8_t> bytes;
    for (const std::string& l : lines) {
        bytes.insert(bytes.end(), l.begin(), l.end());
        bytes.insert(bytes.end(), kTextLineEnd, kTextLineEnd + 2);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

std::string Key(const PackedDesignation& p)
{
    return std::string(reinterpret_cast<const char*>(p.bytes), kPackedDesignationSize);
}

}  // namespace

BuildStatus WriteDeepSkyFiles(const DeepSkySources& sources, const std::string& folder,
                              std::string* message)
{
    std::vector<std::string> log;
    FillDefaultEncodeTable();
    FillDefaultDecodeTable();
    std::vector<MergedDso> objects = MergeDeepSkySources(sources.openNgc, sources.compiled, &log);

    struct Placed {
        DsoFileRecord record;
        const MergedDso* object;
    };
    std::vector<Placed> placed;
    placed.reserve(objects.size());
    {
        ScopedCurrentFolder here(folder);
        for (const MergedDso& o : objects) {
            Placed p{DsoFileRecord{}, &o};
            DsoFileRecord& r = p.record;
            double ra = o.raDeg;
            while (ra < 0.0)
                ra += 360.0;
            while (ra >= 360.0)
                ra -= 360.0;
            r.base.ra = std::min(static_cast<int32_t>(std::lround(ra * 24000.0)), 8639999);
            r.base.dec = static_cast<int32_t>(std::lround(std::clamp(o.decDeg, -90.0, 90.0) * 36000.0));
            r.base.typeByte = MakeTypeByte(o.type, 0);
            r.base.magnitude = MagnitudeByte(o);
            SetAxes(o, &r.base);
            r.base.positionAngle = static_cast<uint8_t>(o.positionAngle >= 0 && o.positionAngle < 255
                                                            ? o.positionAngle
                                                            : kDsoNoPositionAngle);
            r.base.flags = o.reflection ? kFlagsReflection : 0;
            r.base.identity = WithDisplayClass(0, DisplayClassOf(o));
            r.base.designation = EncodeDesignationText(o.designations.front());
            char abbrev[4];
            int constellation = -1;
            FindConstellationAt(r.base.ra / 360000.0, r.base.dec / 36000.0, abbrev, &constellation);
            r.designationWord = MakeDesignationWord(
                constellation >= 0 ? constellation : kNoConstellation,
                static_cast<int32_t>(o.designations.size()), o.band, 0);
            std::snprintf(r.classText, sizeof r.classText, "%s", o.classText.c_str());
            r.detailA = o.detailA;
            r.detailB = o.detailB;
            r.detailC = o.detailC;
            r.dataSource = static_cast<uint8_t>(o.dataSource << 3);
            r.bMinusV = static_cast<int16_t>(std::clamp(o.bMinusV, -9999, 32767));
            r.radialVelocity = o.radialVelocity;
            placed.push_back(p);
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return ZoneOrderLess({a.record.base.ra, a.record.base.dec},
                             {b.record.base.ra, b.record.base.dec});
    });

    // Record numbers, alternates and the index.
    std::vector<PackedDesignation> alternates;
    std::vector<DsoIndexEntry> index;
    std::map<std::string, size_t> byDesignation;
    for (size_t n = 0; n < placed.size(); ++n) {
        DsoFileRecord& r = placed[n].record;
        const MergedDso& o = *placed[n].object;
        r.base.identity = WithRecordNumber(r.base.identity, static_cast<uint32_t>(n));
        r.designationWord |= static_cast<uint32_t>(alternates.size()) << kDesigWordIndexShift;
        for (size_t d = 0; d < o.designations.size(); ++d) {
            const PackedDesignation p = EncodeDesignationText(o.designations[d]);
            if (d > 0)
                alternates.push_back(p);
            index.push_back(DsoIndexEntry{static_cast<int32_t>(n), p});
            byDesignation[Key(p)] = n;
        }
    }
    // Lookup aliases held by the index only: "Collinder 399" (the encoder's
    // catalogue 167) finds the object of "Cr 399", "Sh2 155" that of "Sh2-155".
    int32_t aliases = 0;
    for (size_t n = 0; n < placed.size(); ++n) {
        for (const std::string& d : placed[n].object->designations) {
            std::string alias;
            if (d.rfind("CR ", 0) == 0)
                alias = "CL " + d.substr(3);
            else if (d.rfind("SH2-", 0) == 0)
                alias = "SH2 " + d.substr(4);
            if (alias.empty())
                continue;
            const PackedDesignation p = EncodeDesignationText(alias);
            if (byDesignation.emplace(Key(p), n).second) {
                index.push_back(DsoIndexEntry{static_cast<int32_t>(n), p});
                ++aliases;
            }
        }
    }

    // Outlines: each linked to its object, which is then drawn as a contour.
    std::vector<NebulaOutline> outlines;
    int32_t unlinked = 0;
    for (const OutlineSource& s : sources.outlines) {
        std::string label = s.label;
        if (label.rfind("SH 2-", 0) == 0)
            label = "SH2-" + label.substr(5);
        const PackedDesignation p = EncodeDesignationText(label);
        const auto it = p.catalogue() == kCatUnrecognised ? byDesignation.end()
                                                            : byDesignation.find(Key(p));
        if (it == byDesignation.end() || s.points.size() < 3) {
            ++unlinked;
            continue;
        }
        DsoFileRecord& r = placed[it->second].record;
        r.base.identity |= kIdOutline;
        outlines.push_back(MakeOutline(s, r.base.designation, r.base.identity, r.base,
                                       OutlineLetter(*placed[it->second].object)));
    }
    for (NebulaOutline& n : outlines)   // identities as finally written
        n.header.identity = placed[DsoRecordNumberOf(n.header.identity)].record.base.identity;

    std::vector<DsoFileRecord> records;
    records.reserve(placed.size());
    for (const Placed& p : placed)
        records.push_back(p.record);

    const std::string dir = folder + "/";
    if (WriteDsoDataFile(dir + kDsoDataFileName, records) != kDsoFileOk ||
        WriteDsoDesignationsFile(dir + kDsoDesignationsFileName, alternates) != kDsoFileOk ||
        WriteDsoIndexFile(dir + kDsoIndexFileName, index) != kDsoFileOk ||
        WriteMacDataFile(dir + kMacDataFileName, {}) != kDsoFileOk ||
        WriteNebulaFile(dir + kNebulaFileName, outlines) != kNebulaOk) {
        *message = "cannot write the deep-sky files into " + folder;
        return kBuildWriteFailed;
    }

    // The designation lists: the built-in keys and the four display styles.
    std::vector<std::string> keys;
    for (int32_t i = 0; i < kBuiltInEncodeCount; ++i)
        keys.push_back(BuiltInCatalogueKey(i));
    bool listsOk = WriteDesignationListFile(dir + "encode.lis", keys) == kListOk;
    for (int32_t s = 1; s <= kDesignationStyleCount; ++s)
        listsOk = listsOk && WriteDesignationListFile(dir + "decode" + std::to_string(s) + ".lis",
                                                      StylePrefixes(s)) == kListOk;

    // catalogs.txt: one display name per catalogue number 0-155, then the group.
    std::vector<std::string> catalogueNames;
    for (int32_t i = 0; i < kCatalogueLines - 1; ++i) {
        std::string name = BuiltInCataloguePrefix(i);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            name = BuiltInCatalogueKey(i);
        catalogueNames.push_back(name);
    }
    catalogueNames.push_back("Other catalogs");
    listsOk = listsOk && WriteTextLines(dir + "catalogs.txt", catalogueNames);

    // nsonames.lbx: common names with the object's designation and place.
    std::vector<std::pair<std::string, std::string>> nameLines;
    std::set<std::string> nameSeen;
    static const std::map<std::string, int32_t> kNamePrefixes = {
        {"NGC", kCcNgc}, {"IC", kCcIc}, {"M", kCcM}, {"C", kCcC}, {"B", kCcB}, {"SH2", kCcSh2},
        {"VDB", kCcVdb}, {"RCW", kCcRcw}, {"LDN", kCcLdn}, {"LBN", kCcLbn}, {"CR", kCcCr},
        {"MEL", kCcMel}, {"PGC", kCcPgc}, {"UGC", kCcUgc}, {"CED", kCcCed}, {"ARP", kCcArp},
        {"VV", kCcVv}, {"PK", kCcPk}, {"PNG", kCcPng}, {"ACO", kCcAco}, {"HCG", kCcHcg},
        {"ESO", kCcEso}, {"TR", kCcTr}, {"ST", kCcSt}, {"RU", kCcRu},
    };
    int32_t namesUnresolved = 0;
    for (const DsoNameSource& e : sources.names) {
        const auto prefix = kNamePrefixes.find(e.catalogue);
        const std::string d =
            prefix == kNamePrefixes.end() ? std::string() : DesignationOfCompiled(prefix->second, e.number);
        const auto it = d.empty() ? byDesignation.end() : byDesignation.find(Key(EncodeDesignationText(d)));
        if (it == byDesignation.end()) {
            ++namesUnresolved;
            continue;
        }
        const DsoFileRecord& r = placed[it->second].record;
        std::string line = e.name.substr(0, kNameColumns);
        line.resize(kNameDesignationColumn, ' ');
        line += DecodeDesignationText(r.base.designation);
        line.resize(kNamePositionColumn, ' ');
        line += PositionText(r.base.ra, r.base.dec);
        if (nameSeen.insert(line).second) {
            std::string sortKey = line;
            for (char& c : sortKey)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            nameLines.emplace_back(sortKey, line);
        }
    }
    std::sort(nameLines.begin(), nameLines.end());
    std::vector<std::string> lbx;
    for (const auto& l : nameLines)
        lbx.push_back(l.second);
    listsOk = listsOk && WriteTextLines(dir + "nsonames.lbx", lbx);
    if (!listsOk) {
        *message = "cannot write the deep-sky lists into " + folder;
        return kBuildWriteFailed;
    }

    int32_t classes[9] = {};
    for (const DsoFileRecord& r : records)
        ++classes[DsoDisplayClassOf(r.base.identity)];
    std::string classText;
    for (int32_t c = 1; c <= 8; ++c)
        classText += (c > 1 ? ", " : "") + std::to_string(c) + ":" + std::to_string(classes[c]);
    *message = std::to_string(records.size()) + " objects, " + std::to_string(alternates.size()) +
               " alternate designations, " + std::to_string(index.size()) + " index entries (" +
               std::to_string(aliases) + " lookup aliases), " + std::to_string(outlines.size()) +
               " outlines (" + std::to_string(unlinked) + " without an object), " +
               std::to_string(lbx.size()) + " names (" + std::to_string(namesUnresolved) +
               " unresolved); display classes " + classText + "; " + log.front();
    return kBuildOk;
}

BuildStatus BuildDeepSkyFiles(const BuildContext& ctx, std::string* message)
{
    const std::string openNgcPath = SourcePath(ctx, "kstars-data", "usr/share/kstars/OpenNGC.kscat");
    const std::string nebulae =
        SourcePath(ctx, "stellarium-data", "usr/share/stellarium/nebulae/default/");
    for (const std::string& p : {openNgcPath, nebulae + "catalog.dat", nebulae + "names.dat",
                                 nebulae + "outlines.dat"}) {
        if (!QFile::exists(QString::fromStdString(p))) {
            *message = p + " is missing (run scripts/setup)";
            return kBuildSourceMissing;
        }
    }
    // The constellation indexes come from constell.bin in the output folder.
    if (!QFile::exists(QString::fromStdString(ctx.outFolder + "/" + kConstellationFileName))) {
        std::string constellMessage;
        const BuildStatus s = BuildConstellBin(ctx, &constellMessage);
        if (s != kBuildOk) {
            *message = "constell.bin: " + constellMessage;
            return s;
        }
    }
    DeepSkySources sources;
    SourceText text("deep-sky texts");
    if (!ReadOpenNgcRows(openNgcPath, &sources.openNgc, &text, message) ||
        !ReadCompiledCatalogue(nebulae + "catalog.dat", &sources.compiled, &text, message))
        return kBuildSourceBad;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(nebulae + "names.dat", &bytes)) {
        *message = "cannot read names.dat";
        return kBuildSourceBad;
    }
    sources.names = ParseCommonNames(std::string(bytes.begin(), bytes.end()), &text);
    if (!ReadWholeFile(nebulae + "outlines.dat", &bytes)) {
        *message = "cannot read outlines.dat";
        return kBuildSourceBad;
    }
    sources.outlines = ParseOutlines(std::string(bytes.begin(), bytes.end()), &text);
    const BuildStatus written = WriteDeepSkyFiles(sources, ctx.outFolder, message);
    *message += text.Report();
    return written != kBuildOk ? written : ApplyDefaultLabelPriority(ctx.outFolder, message);
}

bool ReadDeepSkyCommonNames(const std::string& folder, std::vector<DeepSkyCommonName>* names,
                            int32_t* unresolved, std::string* message)
{
    names->clear();
    *unresolved = 0;
    CatalogueZoneIndex zoneIndex;
    std::vector<DsoFileRecord> records;
    std::vector<DsoIndexEntry> index;
    const std::string dataPath = folder + "/" + kDsoDataFileName;
    const std::string indexPath = folder + "/" + kDsoIndexFileName;
    if (ReadDsoDataFile(dataPath, &zoneIndex, &records) != kDsoFileOk) {
        *message = "cannot read " + dataPath;
        return false;
    }
    if (ReadDsoIndexFile(indexPath, &index) != kDsoFileOk) {
        *message = "cannot read " + indexPath;
        return false;
    }
    // The list writes each object's designation as the built-in tables
    // decode it; the index holds every designation of every record, also
    // after the label priority chose another for the record.
    FillDefaultEncodeTable();
    FillDefaultDecodeTable();
    std::map<std::string, int32_t> byDesignation;
    for (const DsoIndexEntry& e : index)
        byDesignation.emplace(Key(e.designation), e.recordNumber);
    const std::string listPath = folder + "/nsonames.lbx";
    std::FILE* f = std::fopen(listPath.c_str(), "rb");
    if (f == nullptr) {
        *message = "cannot read " + listPath;
        return false;
    }
    const auto trimmed = [](std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    LineReader reader(f);
    std::string line;
    while (reader.ReadLine(&line)) {
        if (line.size() <= kNameDesignationColumn)
            continue;
        DeepSkyCommonName e;
        e.name = trimmed(line.substr(0, kNameColumns));
        e.designation = trimmed(line.substr(kNameDesignationColumn, kNamePositionColumn - kNameDesignationColumn));
        const PackedDesignation packed = EncodeDesignationText(e.designation);
        const auto it = packed.catalogue() == kCatUnrecognised ? byDesignation.end() : byDesignation.find(Key(packed));
        if (e.name.empty() || it == byDesignation.end() || it->second < 0 ||
            static_cast<size_t>(it->second) >= records.size()) {
            ++*unresolved;
            continue;
        }
        e.ra = records[static_cast<size_t>(it->second)].base.ra;
        e.dec = records[static_cast<size_t>(it->second)].base.dec;
        names->push_back(e);
    }
    std::fclose(f);
    return true;
}

int32_t CheckDeepSkyIndex(const std::string& folder, int32_t* failed,
                          std::vector<std::string>* examples, int32_t stride)
{
    *failed = 0;
    std::vector<DsoIndexEntry> entries;
    if (ReadDsoIndexFile(folder + "/" + kDsoIndexFileName, &entries) != kDsoFileOk) {
        examples->push_back("dsoindex.bin cannot be read");
        *failed = 1;
        return 0;
    }
    ScopedCurrentFolder here(folder);
    int32_t checked = 0;
    for (size_t n = 0; n < entries.size(); n += static_cast<size_t>(std::max(stride, 1))) {
        const DsoIndexEntry& e = entries[n];
        const std::string text = DecodeDesignationText(e.designation);
        char field[kDesignationFieldSize];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
        int32_t record = -1;
        int32_t source = -1;
        ++checked;
        if (FindDsoByDesignation(field, &record, &source) == 0 || record != e.recordNumber) {
            if (++*failed <= 20)
                examples->push_back(text + " -> " + std::to_string(record) + ", index says " +
                                    std::to_string(e.recordNumber));
        }
    }
    return checked;
}
