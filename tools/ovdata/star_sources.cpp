#include "star_sources.h"

#include "fits_table.h"
#include "platform/byte_io.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using Json = nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
constexpr uint32_t kZoneCatalogueMagic = 0x835F040Au;
constexpr size_t kZoneCatalogueHeaderBytes = 32;
constexpr int kMaxGridLevel = 7;
constexpr double kBvIndexScale = 31.75;   // B-V index units per magnitude
constexpr double kBvIndexOffset = 0.5;

struct Vec3 {
    double x, y, z;
};
Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalised(const Vec3& a) { return Scale(a, 1.0 / std::sqrt(Dot(a, a))); }

void RaDecOf(const Vec3& v, double* raDeg, double* decDeg)
{
    const Vec3 u = Normalised(v);
    double ra = std::atan2(u.y, u.x) * kDeg;
    if (ra < 0.0)
        ra += 360.0;
    *raDeg = ra;
    *decDeg = std::asin(std::max(-1.0, std::min(1.0, u.z))) * kDeg;
}

// --- the geodesic grid of the zone catalogues ---
// Level 0 is an icosahedron with corners (+-a, +-b, 0), (0, +-a, +-b),
// (+-b, 0, +-a) in equatorial J2000 axes; its 20 faces are listed with the
// corner order that fixes the numbering of the finer levels. A face
// (c0, c1, c2) with edge midpoints e0 = |c1 + c2|, e1 = |c2 + c0|,
// e2 = |c0 + c1| divides into faces 4i: (c0, e2, e1), 4i + 1: (e2, c1, e0),
// 4i + 2: (e1, e0, c2), 4i + 3: (e0, e1, e2). The face order and corner
// orders were checked against the Hipparcos stars of levels 0 to 2 (median
// distance 0.13", the rounding of the comparison positions).
struct Face {
    Vec3 c[3];
};

std::vector<Face> GridFaces(int level)
{
    const double golden = 0.5 * (1.0 + std::sqrt(5.0));
    const double b = 1.0 / std::sqrt(1.0 + golden * golden);
    const double a = b * golden;
    const Vec3 corners[12] = {{a, -b, 0},  {a, b, 0},  {-a, b, 0},  {-a, -b, 0},
                              {0, a, -b},  {0, a, b},  {0, -a, b},  {0, -a, -b},
                              {-b, 0, a},  {b, 0, a},  {b, 0, -a},  {-b, 0, -a}};
    static const int kFaces[20][3] = {
        {1, 0, 10}, {0, 1, 9},  {0, 9, 6},  {9, 8, 6},  {0, 7, 10}, {6, 7, 0},  {7, 6, 3},
        {6, 8, 3},  {11, 10, 7}, {7, 3, 11}, {3, 2, 11}, {2, 3, 8},  {10, 11, 4}, {2, 4, 11},
        {5, 4, 2},  {2, 8, 5},  {4, 1, 10}, {4, 5, 1},  {5, 9, 1},  {8, 9, 5},
    };
    std::vector<Face> faces;
    for (const auto& f : kFaces)
        faces.push_back(Face{{corners[f[0]], corners[f[1]], corners[f[2]]}});
    for (int l = 0; l < level; ++l) {
        std::vector<Face> finer;
        finer.reserve(faces.size() * 4);
        for (const Face& f : faces) {
            const Vec3 e0 = Normalised(Add(f.c[1], f.c[2]));
            const Vec3 e1 = Normalised(Add(f.c[2], f.c[0]));
            const Vec3 e2 = Normalised(Add(f.c[0], f.c[1]));
            finer.push_back(Face{{f.c[0], e2, e1}});
            finer.push_back(Face{{e2, f.c[1], e0}});
            finer.push_back(Face{{e1, e0, f.c[2]}});
            finer.push_back(Face{{e0, e1, e2}});
        }
        faces.swap(finer);
    }
    return faces;
}

struct ZoneFrame {
    Vec3 centre, axis0, axis1;
};

ZoneFrame FrameOf(const Face& f)
{
    ZoneFrame z;
    z.centre = Normalised(Add(Add(f.c[0], f.c[1]), f.c[2]));
    z.axis0 = Normalised(Cross(Vec3{0, 0, 1}, z.centre));
    z.axis1 = Cross(z.centre, z.axis0);
    return z;
}

// The largest gnomonic offset of any face corner from its centre, along
// either axis: the offset that the largest record value stands for.
double LargestCornerOffset(const std::vector<Face>& faces)
{
    double largest = 0.0;
    for (const Face& f : faces) {
        const ZoneFrame z = FrameOf(f);
        for (const Vec3& c : f.c) {
            const double k = 1.0 / Dot(c, z.centre);
            largest = std::max({largest, std::fabs(Dot(c, z.axis0)) * k, std::fabs(Dot(c, z.axis1)) * k});
        }
    }
    return largest;
}

// Bits [first, first + width) of a little-endian bit-packed record.
uint64_t RecordBits(const uint8_t* r, int first, int width)
{
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) {
        const int bit = first + i;
        v = (v << 1) | ((r[bit / 8] >> (bit % 8)) & 1u);
    }
    return v;
}

int64_t SignedBits(uint64_t v, int bits)
{
    const uint64_t sign = uint64_t{1} << (bits - 1);
    return (v & sign) != 0 ? static_cast<int64_t>(v) - static_cast<int64_t>(uint64_t{1} << bits)
                           : static_cast<int64_t>(v);
}

struct RecordKind {
    size_t bytes;
    int positionBits;   // bits of x0 and x1 (signed)
};
constexpr RecordKind kRecordKinds[3] = {{28, 32}, {10, 20}, {6, 18}};

int32_t FirstInt(const std::string& s)
{
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    return out;
}

template <typename F>
void ForEachLine(const std::string& text, F f)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        f(line);
    }
}

}  // namespace

bool ParseHipparcosJson(const std::string& text, std::vector<SourceStar>* stars, std::string* message)
{
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("features") || !doc["features"].is_array()) {
        *message = "not a GeoJSON feature collection";
        return false;
    }
    stars->clear();
    for (const Json& f : doc["features"]) {
        SourceStar s;
        const Json* coords = nullptr;
        if (f.contains("geometry") && f["geometry"].contains("coordinates"))
            coords = &f["geometry"]["coordinates"];
        if (!f.contains("id") || !f["id"].is_number_integer() || coords == nullptr || !coords->is_array() ||
            coords->size() < 2 || !(*coords)[0].is_number() || !(*coords)[1].is_number() ||
            !f.contains("properties") || !f["properties"].contains("mag") ||
            !f["properties"]["mag"].is_number()) {
            *message = "a star feature lacks its id, coordinates or magnitude";
            return false;
        }
        s.hip = f["id"].get<int32_t>();
        s.raDeg = (*coords)[0].get<double>();
        if (s.raDeg < 0.0)
            s.raDeg += 360.0;
        s.decDeg = (*coords)[1].get<double>();
        s.vMag = f["properties"]["mag"].get<double>();
        const Json& bv = f["properties"].contains("bv") ? f["properties"]["bv"] : Json();
        if (bv.is_string() && !bv.get<std::string>().empty())
            s.bv = std::strtod(bv.get<std::string>().c_str(), nullptr);
        else if (bv.is_number())
            s.bv = bv.get<double>();
        stars->push_back(s);
    }
    return true;
}

bool DecodeZoneStarCatalogue(const std::vector<uint8_t>& bytes, std::vector<SourceStar>* stars,
                             std::string* message)
{
    if (bytes.size() < kZoneCatalogueHeaderBytes || GetU32(bytes.data()) != kZoneCatalogueMagic) {
        *message = "not a zone star catalogue";
        return false;
    }
    const int32_t kind = GetI32(bytes.data() + 4);
    const int32_t level = GetI32(bytes.data() + 16);
    const int32_t magMin = GetI32(bytes.data() + 20);
    const int32_t magRange = GetI32(bytes.data() + 24);
    const int32_t magSteps = GetI32(bytes.data() + 28);
    if (kind < 0 || kind > 2 || level < 0 || level > kMaxGridLevel || magSteps <= 0) {
        *message = "zone star catalogue header out of range";
        return false;
    }
    const RecordKind rk = kRecordKinds[kind];
    const std::vector<Face> faces = GridFaces(level);
    const size_t zones = faces.size();
    size_t at = kZoneCatalogueHeaderBytes + zones * 4;
    if (bytes.size() < at) {
        *message = "zone star catalogue: short zone table";
        return false;
    }
    const double maxValue = static_cast<double>((uint64_t{1} << (rk.positionBits - 1)) - 1);
    const double scale = LargestCornerOffset(faces) / maxValue;
    for (size_t z = 0; z < zones; ++z) {
        const uint32_t count = GetU32(bytes.data() + kZoneCatalogueHeaderBytes + z * 4);
        if (count > (bytes.size() - at) / rk.bytes) {
            *message = "zone star catalogue: zone counts exceed the file";
            return false;
        }
        const ZoneFrame frame = FrameOf(faces[z]);
        for (uint32_t i = 0; i < count; ++i, at += rk.bytes) {
            const uint8_t* r = bytes.data() + at;
            SourceStar s;
            int64_t x0 = 0;
            int64_t x1 = 0;
            uint32_t bvIndex = 0;
            uint32_t magIndex = 0;
            if (kind == 0) {
                s.hip = static_cast<int32_t>(r[0] | (r[1] << 8) | (r[2] << 16));
                x0 = GetI32(r + 4);
                x1 = GetI32(r + 8);
                bvIndex = r[12];
                magIndex = r[13];
                s.spectralIndex = GetU16(r + 14);
                s.parallaxMas = GetI32(r + 24) / 100.0;
            } else {
                const int bits = rk.positionBits;
                x0 = SignedBits(RecordBits(r, 0, bits), bits);
                x1 = SignedBits(RecordBits(r, bits, bits), bits);
                const int skip = 2 * bits + (kind == 1 ? 28 : 0);   // kind 1: two 14-bit motions
                bvIndex = static_cast<uint32_t>(RecordBits(r, skip, 7));
                magIndex = static_cast<uint32_t>(RecordBits(r, skip + 7, 5));
            }
            const Vec3 p = Add(frame.centre, Add(Scale(frame.axis0, static_cast<double>(x0) * scale),
                                                 Scale(frame.axis1, static_cast<double>(x1) * scale)));
            RaDecOf(p, &s.raDeg, &s.decDeg);
            s.vMag = (magMin + static_cast<double>(magIndex) * magRange / magSteps) / 1000.0;
            s.bv = bvIndex / kBvIndexScale - kBvIndexOffset;
            stars->push_back(s);
        }
    }
    if (at != bytes.size()) {
        *message = "zone star catalogue: bytes left after the last zone";
        return false;
    }
    return true;
}

std::vector<std::string> ParseSpectralTypeList(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> types;
    std::string current;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            types.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(b));
        }
    }
    types.push_back(current);
    return types;
}

std::map<int32_t, CrossIds> ParseCrossIds(const std::string& text)
{
    std::map<int32_t, CrossIds> ids;
    ForEachLine(text, [&](const std::string& line) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 4)
            return;
        const int32_t hip = FirstInt(f[0]);
        if (hip <= 0 || ids.count(hip) != 0)
            return;
        ids[hip] = CrossIds{FirstInt(f[2]), FirstInt(f[3])};
    });
    return ids;
}

std::map<int32_t, ProperMotion> ParseProperMotions(const std::string& text)
{
    std::map<int32_t, ProperMotion> pm;
    ForEachLine(text, [&](const std::string& line) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 3 || FirstInt(f[0]) <= 0)
            return;
        pm[FirstInt(f[0])] = ProperMotion{std::strtod(f[1].c_str(), nullptr), std::strtod(f[2].c_str(), nullptr)};
    });
    return pm;
}

uint8_t BayerCodeOfGreekLetter(const std::string& utf8)
{
    // alpha U+03B1 to omega U+03C9 in two UTF-8 bytes, final sigma (U+03C2) skipped.
    if (utf8.size() != 2)
        return 0;
    const uint8_t lead = static_cast<uint8_t>(utf8[0]);
    if (lead != 0xCE && lead != 0xCF)
        return 0;
    const int cp = ((static_cast<uint8_t>(utf8[0]) & 0x1F) << 6) | (static_cast<uint8_t>(utf8[1]) & 0x3F);
    if (cp < 0x3B1 || cp > 0x3C9 || cp == 0x3C2)
        return 0;
    return static_cast<uint8_t>(cp - 0x3B1 + 1 - (cp > 0x3C2 ? 1 : 0));
}

std::map<int32_t, StarDesignation> ParseDesignations(const std::string& text)
{
    std::map<int32_t, StarDesignation> out;
    ForEachLine(text, [&](const std::string& line) {
        const size_t bar = line.find('|');
        const size_t under = line.find('_', bar == std::string::npos ? 0 : bar);
        if (bar == std::string::npos || under == std::string::npos)
            return;
        const int32_t hip = FirstInt(line.substr(0, bar));
        if (hip <= 0)
            return;
        const std::string desig = line.substr(bar + 1, under - bar - 1);
        StarDesignation& d = out[hip];
        if (!desig.empty() && std::isdigit(static_cast<unsigned char>(desig[0]))) {
            const int32_t n = FirstInt(desig);
            if (d.flamsteed == 0 && n > 0 && n <= 255)
                d.flamsteed = static_cast<uint8_t>(n);
            return;
        }
        if (desig.size() < 2 || d.bayer != 0)
            return;
        const uint8_t code = BayerCodeOfGreekLetter(desig.substr(0, 2));
        if (code == 0)
            return;
        d.bayer = code;
        if (desig.size() > 2 && std::isdigit(static_cast<unsigned char>(desig[2])))
            d.superscript = static_cast<uint8_t>(FirstInt(desig.substr(2)));
    });
    for (auto it = out.begin(); it != out.end();)
        it = it->second.bayer == 0 && it->second.flamsteed == 0 ? out.erase(it) : std::next(it);
    return out;
}

std::map<int32_t, std::string> ParseProperNames(const std::string& text)
{
    std::map<int32_t, std::string> out;
    ForEachLine(text, [&](const std::string& line) {
        const size_t bar = line.find('|');
        const size_t open = line.find("_(\"", bar == std::string::npos ? 0 : bar);
        if (bar == std::string::npos || open == std::string::npos)
            return;
        const size_t close = line.find("\")", open + 3);
        const int32_t hip = FirstInt(line.substr(0, bar));
        if (close == std::string::npos || hip <= 0 || out.count(hip) != 0)
            return;
        out[hip] = line.substr(open + 3, close - open - 3);
    });
    return out;
}

bool ReadTycho2Index(const std::string& path, std::vector<SourceStar>* stars, std::string* message)
{
    std::vector<FitsTable> tables;
    if (!ReadFitsTables(path, &tables, message))
        return false;
    const FitsTable* data = FindFitsTable(tables, "kdtree_data_stars");
    const FitsTable* range = FindFitsTable(tables, "kdtree_range_stars");
    const FitsTable* mags = FindFitsTable(tables, "MAG_VT");
    if (data == nullptr || range == nullptr || mags == nullptr || data->rowBytes != 12 ||
        range->rowBytes * range->rows < 56 || mags->rowBytes != 4 || mags->rows != data->rows) {
        *message = "the index lacks its star tree, range or MAG_VT column";
        return false;
    }
    std::vector<uint8_t> rangeBytes;
    std::vector<uint8_t> dataBytes;
    std::vector<uint8_t> magBytes;
    if (!ReadFitsTableData(path, *range, &rangeBytes) || !ReadFitsTableData(path, *data, &dataBytes) ||
        !ReadFitsTableData(path, *mags, &magBytes)) {
        *message = "cannot read the star tables of the index";
        return false;
    }
    double minimum[3];
    for (int k = 0; k < 3; ++k)
        minimum[k] = GetF64(rangeBytes.data() + 8 * k);
    const double scale = GetF64(rangeBytes.data() + 48);
    if (!(scale > 0.0)) {
        *message = "the index's range scale is not positive";
        return false;
    }
    stars->clear();
    stars->reserve(static_cast<size_t>(data->rows));
    for (int64_t i = 0; i < data->rows; ++i) {
        const uint8_t* row = dataBytes.data() + i * 12;
        const Vec3 v{minimum[0] + GetU32(row) / scale, minimum[1] + GetU32(row + 4) / scale,
                     minimum[2] + GetU32(row + 8) / scale};
        const uint8_t* m = magBytes.data() + i * 4;
        const uint32_t bits = static_cast<uint32_t>(m[0]) << 24 | static_cast<uint32_t>(m[1]) << 16 |
                              static_cast<uint32_t>(m[2]) << 8 | m[3];   // FITS floats are big-endian
        float vt;
        std::memcpy(&vt, &bits, 4);
        if (!std::isfinite(vt))
            continue;
        SourceStar s;
        RaDecOf(v, &s.raDeg, &s.decDeg);
        s.vMag = vt;
        stars->push_back(s);
    }
    return true;
}
