/*
 * Turns constellation data from two source packages into three binary files: stick figures,
 * boundaries and names with label positions. Each build function reads its source text, has it
 * parsed and fitted to the fixed file layout, and writes only when both succeeded, so bad input
 * leaves the output file untouched. Figures are brought to an exact segment count by dropping
 * nearly collinear points. Boundary lines are chained into long trails, cut at 0h and packed into
 * polylines of fixed capacity, with coarser thinning tried until they fit. Right ascension is held
 * in hours for boundaries but in degrees for figures until the final conversion to seconds.
 */
#include "constellation_figures.h"

#include "platform/byte_io.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace {

using Json = nlohmann::json;
using SkyPoint = std::pair<double, double>;  // hours, degrees

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
// Largest distance, in arc minutes, that a dropped figure point may lie from the arc replacing it.
constexpr double kMaxMergeDeviationArcmin = 2.0;
// Coarsest thinning tried before packing the boundaries is given up.
constexpr int kMaxThinning = 8;

// --- small vector helpers on the unit sphere ---
struct Vec3 {
    double x, y, z;
};
// Takes degrees for both angles. The x axis points to right ascension 0 on the equator and the z
// axis to the north pole.
Vec3 UnitVector(double raDeg, double decDeg)
{
    return {std::cos(decDeg * kRad) * std::cos(raDeg * kRad),
            std::cos(decDeg * kRad) * std::sin(raDeg * kRad), std::sin(decDeg * kRad)};
}
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A number of a JSON value, false when it is not one.
bool Number(const Json& v, double* out)
{
    if (!v.is_number())
        return false;
    *out = v.get<double>();
    // *out is already overwritten when a number that is not finite is refused, so callers must not
    // use it after false.
    return std::isfinite(*out);
}

// The feature array of a GeoJSON collection, or nullptr.
const Json* Features(const Json& doc)
{
    // Text that failed to parse arrives as a discarded value, which is not an object, so syntax
    // errors end here too.
    if (!doc.is_object())
        return nullptr;
    const auto it = doc.find("features");
    if (it == doc.end() || !it->is_array())
        return nullptr;
    // Points into doc, which must outlive the result.
    return &*it;
}

// A GeoJSON [lon, lat] pair in degrees (lon -180..180 = right ascension).
bool LonLat(const Json& v, double* raDeg, double* decDeg)
{
    // Further elements, such as a height, are ignored. The size is tested before the elements are
    // read.
    if (!v.is_array() || v.size() < 2 || !Number(v[0], raDeg) || !Number(v[1], decDeg))
        return false;
    // Brings western longitudes into 0..360: -90 becomes 270. Anything still negative, such as
    // -400, is refused below.
    if (*raDeg < 0)
        *raDeg += 360.0;
    return *raDeg >= 0 && *raDeg <= 360 && *decDeg >= -90 && *decDeg <= 90;
}

// --- the stick figures ---

// How far (arc minutes) the middle point lies from the great circle through
// the outer two, or a negative number when it does not lie between them.
double MiddleDeviation(const SkyPoint& a, const SkyPoint& m, const SkyPoint& c)
{
    // Both coordinates must be in degrees here, unlike the hours the boundary code keeps in a
    // SkyPoint.
    const Vec3 va = UnitVector(a.first, a.second);
    const Vec3 vm = UnitVector(m.first, m.second);
    const Vec3 vc = UnitVector(c.first, c.second);
    Vec3 n = Cross(va, vc);
    const double len = std::sqrt(Dot(n, n));
    // Equal or opposite outer points fix no single great circle, and the division below would be
    // by nearly zero.
    if (len < 1e-12)
        return -1;
    n = {n.x / len, n.y / len, n.z / len};
    // With the middle point between the outer two, both partial turns go the same way as the whole
    // turn from a to c. A middle point equal to an outer one gives zero and counts as not between.
    if (Dot(Cross(va, vm), n) <= 0 || Dot(Cross(vm, vc), n) <= 0)
        return -1;
    // The dot product with the unit normal is the sine of the distance from the circle: 0.0005
    // gives about 1.72 arc minutes. The limit of 1 keeps rounding from pushing asin out of its
    // domain.
    return std::asin(std::min(1.0, std::fabs(Dot(n, vm)))) / kRad * 60.0;
}

// --- the boundaries ---

struct Graph {
    // Edges are known by their index, so two lines between the same junctions stay apart. The
    // order u, v keeps the direction of the source line, which ChainLines needs to tell whether a
    // line is walked backwards.
    struct Edge {
        int u, v;
        int line;  // index of the source line; -1 for a joining edge
    };
    std::vector<Edge> edges;
    // Edge indices at each vertex. The length of a list is the degree of its vertex, which the
    // pairing of odd vertices relies on.
    std::vector<std::vector<int>> adjacent;
    int AddVertex()
    {
        adjacent.emplace_back();
        return static_cast<int>(adjacent.size()) - 1;
    }
    void AddEdge(int u, int v, int line)
    {
        const int id = static_cast<int>(edges.size());
        edges.push_back({u, v, line});
        adjacent[u].push_back(id);
        if (v != u)
            adjacent[v].push_back(id);
        else
            adjacent[u].push_back(id);  // a loop counts twice at its vertex
    }
};

// A closed walk over every edge of the component holding start (all degrees
// even): the vertices in order, with the edge leading from each to the next.
void EulerWalk(const Graph& g, int start, std::vector<bool>* used,
               std::vector<std::pair<int, int>>* walk)
{
    // One cursor per vertex, which only moves forward, so edges already passed are not scanned
    // again when the walk returns to a vertex.
    std::vector<size_t> next(g.adjacent.size(), 0);
    // Each entry holds a vertex and the edge it was reached by; the start has none, hence -1.
    std::vector<std::pair<int, int>> stack = {{start, -1}};
    while (!stack.empty()) {
        const int v = stack.back().first;
        auto& i = next[v];
        // An edge is listed at both ends and may have been walked from the other one.
        while (i < g.adjacent[v].size() && (*used)[g.adjacent[v][i]])
            ++i;
        if (i < g.adjacent[v].size()) {
            const int e = g.adjacent[v][i];
            (*used)[e] = true;
            const int w = g.edges[e].u == v ? g.edges[e].v : g.edges[e].u;
            stack.push_back({w, e});
        } else {
            // A vertex is written once it has no unused edge left, so the walk comes out backwards
            // and detours fall into place. A triangle walked 0, 1, 2, 0 is written as 0, 2, 1, 0,
            // each entry carrying the edge to the following one and the last carrying -1.
            walk->push_back(stack.back());
            stack.pop_back();
        }
    }
}

// Points of a source line thinned to every k-th, both ends kept.
std::vector<SkyPoint> Thinned(const BoundarySourceLine& line, int k)
{
    std::vector<SkyPoint> out;
    const size_t n = line.points.size();
    for (size_t i = 0; i < n; ++i) {
        // The last point is kept even off the step, so that lines still meet at their junctions: 6
        // points with k = 4 leave points 0, 4 and 5. With k = 1 nothing is dropped.
        if (i == 0 || i + 1 == n || i % static_cast<size_t>(k) == 0)
            out.push_back(line.points[i]);
    }
    return out;
}

// Trails covering every line once, as few as the odd junctions allow.
std::vector<std::vector<std::pair<int, bool>>> ChainLines(const std::vector<BoundarySourceLine>& lines)
{
    Graph g;
    std::map<std::pair<long long, long long>, int> vertexOf;
    auto vertex = [&](const SkyPoint& p) {
        // Line ends are matched on coordinates rounded to five decimals, so that small differences
        // in the source numbers do not tear a junction apart.
        const std::pair<long long, long long> key = {std::llround(p.first * 1e5),
                                                     std::llround(p.second * 1e5)};
        auto it = vertexOf.find(key);
        if (it != vertexOf.end())
            return it->second;
        const int id = g.AddVertex();
        vertexOf.emplace(key, id);
        return id;
    };
    // Only the two end points become vertices; the points between stay with the line. Every line
    // must hold at least one point, and the parser demands two.
    for (size_t i = 0; i < lines.size(); ++i)
        g.AddEdge(vertex(lines[i].points.front()), vertex(lines[i].points.back()),
                  static_cast<int>(i));

    // Join the odd vertices of each component in pairs; every degree is then
    // even and one closed walk covers the component.
    std::vector<int> component(g.adjacent.size(), -1);
    std::vector<std::vector<int>> members;
    // Flood fill from each vertex not yet reached. Components must be known before pairing, since
    // a joining edge between two of them would merge them into one walk.
    for (size_t s = 0; s < g.adjacent.size(); ++s) {
        if (component[s] >= 0)
            continue;
        const int c = static_cast<int>(members.size());
        members.emplace_back();
        std::vector<int> todo = {static_cast<int>(s)};
        component[s] = c;
        while (!todo.empty()) {
            const int v = todo.back();
            todo.pop_back();
            members[c].push_back(v);
            for (int e : g.adjacent[v]) {
                const int w = g.edges[e].u == v ? g.edges[e].v : g.edges[e].u;
                if (component[w] < 0) {
                    component[w] = c;
                    todo.push_back(w);
                }
            }
        }
    }
    for (auto& vs : members) {
        // Sorting makes the pairing follow vertex numbers instead of the order of the flood fill.
        std::sort(vs.begin(), vs.end());
        std::vector<int> odd;
        for (int v : vs) {
            if (g.adjacent[v].size() % 2 != 0)
                odd.push_back(v);
        }
        // A component has an even number of odd vertices, so none is left over. Four odd vertices
        // get two joining edges, and cutting the walk at those later gives two trails.
        for (size_t i = 0; i + 1 < odd.size(); i += 2)
            g.AddEdge(odd[i], odd[i + 1], -1);
    }

    std::vector<std::vector<std::pair<int, bool>>> trails;
    // Sized only now, because the joining edges added above need a flag as well.
    std::vector<bool> used(g.edges.size(), false);
    for (const auto& vs : members) {
        if (vs.empty() || g.adjacent[vs.front()].empty())
            continue;
        std::vector<std::pair<int, int>> walk;
        EulerWalk(g, vs.front(), &used, &walk);
        // walk[i].second leads from walk[i] to walk[i + 1]. Start right
        // after a joining edge so that each trail is one run of real edges.
        size_t begin = 0;
        for (size_t i = 0; i + 1 < walk.size(); ++i) {
            if (walk[i].second >= 0 && g.edges[walk[i].second].line < 0) {
                begin = i + 1;
                break;
            }
        }
        // The last entry repeats the starting vertex and has no edge, so there is one step fewer
        // than entries. The rotation below must not touch that entry, hence the modulus by steps.
        const size_t steps = walk.size() - 1;
        std::vector<std::pair<int, bool>> trail;
        for (size_t s = 0; s < steps; ++s) {
            const size_t i = (begin + s) % steps;
            const int e = walk[i].second;
            const int from = walk[i].first;
            // A joining edge is no real boundary, so the trail ends here instead of drawing a line
            // across the sky.
            if (g.edges[e].line < 0) {
                if (!trail.empty())
                    trails.push_back(std::move(trail));
                // Brings the vector back to a known empty state after the move.
                trail.clear();
                continue;
            }
            // The flag is true when the line is walked from its first point to its last. A closed
            // line has the same vertex at both ends and so counts as forward.
            trail.push_back({g.edges[e].line, g.edges[e].u == from});
        }
        // Reached with a trail only when the component has no joining edge; otherwise the rotation
        // makes such an edge the last step, and it has already stored the trail.
        if (!trail.empty())
            trails.push_back(std::move(trail));
    }
    return trails;
}

// Splits a run of points where it crosses 0h, adding the crossing point at
// both ends (24h on one side, 0h on the other).
void SplitAtZeroHours(const std::vector<SkyPoint>& run, std::vector<std::vector<SkyPoint>>* pieces)
{
    // The run must not be empty.
    std::vector<SkyPoint> piece = {run.front()};
    for (size_t i = 1; i < run.size(); ++i) {
        const SkyPoint& a = run[i - 1];
        const SkyPoint& b = run[i];
        // Neighbouring points more than 12 hours apart are taken to be joined the short way,
        // across 0h.
        if (std::fabs(b.first - a.first) > 12.0) {
            // Going up through 24h (a late, b early) or down through 0h.
            const bool up = a.first > b.first;
            // Moves b past the edge so that the step can be interpolated in a straight line. From
            // 23.9h to 0.1h, b becomes 24.1h and t is 0.5, so the crossing lies at the mean
            // declination.
            const double bUnwrapped = up ? b.first + 24.0 : b.first - 24.0;
            const double edge = up ? 24.0 : 0.0;
            const double t = (edge - a.first) / (bUnwrapped - a.first);
            const double dec = a.second + t * (b.second - a.second);
            piece.push_back({edge, dec});
            pieces->push_back(std::move(piece));
            piece = {{24.0 - edge, dec}};
        }
        piece.push_back(b);
    }
    // The last piece is stored even without a crossing, so n crossings give n + 1 pieces.
    pieces->push_back(std::move(piece));
}

// Packs the pieces into the fixed polylines; false when they do not fit.
bool PackPieces(std::vector<std::vector<SkyPoint>> pool, BoundaryPoints* out)
{
    std::vector<SkyPoint> packed;
    packed.reserve(kBoundaryPointCount);
    for (int slot = 0; slot < kBoundaryPolylineCount; ++slot) {
        // The table holds the index of the last point, so the capacity is one more.
        const size_t cap = static_cast<size_t>(kBoundaryPolylineLastIndex[slot]) + 1;
        // Polylines left over still need their points. They repeat the last packed point and so
        // have no length; with nothing packed at all they sit at the pole.
        if (pool.empty()) {
            const SkyPoint last = packed.empty() ? SkyPoint{0.0, 90.0} : packed.back();
            packed.insert(packed.end(), cap, last);
            continue;
        }
        size_t pick = pool.size();
        // A piece that fills the polyline exactly wastes no points, so the first such piece is
        // preferred.
        for (size_t i = 0; i < pool.size() && pick == pool.size(); ++i) {
            if (pool[i].size() == cap)
                pick = i;
        }
        // Otherwise the longest piece goes first, as it is the most likely to need several
        // polylines.
        if (pick == pool.size()) {
            pick = 0;
            for (size_t i = 1; i < pool.size(); ++i) {
                if (pool[i].size() > pool[pick].size())
                    pick = i;
            }
        }
        std::vector<SkyPoint>& piece = pool[pick];
        if (piece.size() > cap) {
            // Fill the polyline and carry on from its last point in the next.
            packed.insert(packed.end(), piece.begin(), piece.begin() + static_cast<long>(cap));
            // The last point written stays in the piece and opens its next polyline, so the line
            // has no gap. A piece of 10 points in a polyline of 4 leaves 7.
            piece.erase(piece.begin(), piece.begin() + static_cast<long>(cap) - 1);
        } else {
            packed.insert(packed.end(), piece.begin(), piece.end());
            // The unused places repeat the end point, which adds no visible line.
            packed.insert(packed.end(), cap - piece.size(), piece.back());
            pool.erase(pool.begin() + static_cast<long>(pick));
        }
    }
    // Tested before *out is touched, so a failed attempt leaves the caller's points as they were.
    if (!pool.empty())
        return false;
    out->ra.clear();
    out->dec.clear();
    for (const SkyPoint& p : packed) {
        // Hours become seconds of time and degrees become whole arc seconds: 23.5h gives 84600,
        // and -12.5 degrees gives -45000.
        out->ra.push_back(static_cast<float>(p.first * 3600.0));
        out->dec.push_back(static_cast<int32_t>(std::llround(p.second * 3600.0)));
    }
    return true;
}

BuildStatus ReadSource(const std::string& path, std::string* text, std::string* message)
{
    return ReadSourceText(path, text, message) ? kBuildOk : kBuildSourceMissing;
}

}  // namespace

// Each record is a point count, that many pairs of hours and degrees, a name count and the names,
// all parted by white space; line breaks have no meaning. The line numbers in messages therefore
// count records. On failure *lines keeps the records read so far.
bool ParseStellariumBoundaries(const std::string& text, std::vector<BoundarySourceLine>* lines,
                               std::string* message)
{
    lines->clear();
    std::istringstream in(text);
    int count = 0;
    while (in >> count) {
        // The minimum of two gives each line both ends, which the chaining relies on.
        if (count < 2 || count > 100000) {
            *message = "bad point count " + std::to_string(count) + " in boundary line " +
                       std::to_string(lines->size() + 1);
            return false;
        }
        BoundarySourceLine line;
        for (int i = 0; i < count; ++i) {
            double ra = 0, dec = 0;
            if (!(in >> ra >> dec) || ra < 0 || ra > 24 || dec < -90 || dec > 90) {
                *message = "bad point in boundary line " + std::to_string(lines->size() + 1);
                return false;
            }
            line.points.push_back({ra, dec});
        }
        int names = 0;
        if (!(in >> names) || names < 0 || names > 4) {
            *message = "bad constellation count in boundary line " + std::to_string(lines->size() + 1);
            return false;
        }
        // The names are read only to move the stream to the next record; their text is dropped.
        std::string name;
        for (int i = 0; i < names; ++i) {
            if (!(in >> name)) {
                *message = "missing constellation name in boundary line " +
                           std::to_string(lines->size() + 1);
                return false;
            }
        }
        lines->push_back(std::move(line));
    }
    // The loop ends both at the end of the text and at a word that is not a number. Only the first
    // sets eof, which tells a complete file from a damaged one.
    if (!in.eof()) {
        *message = "unreadable text after boundary line " + std::to_string(lines->size());
        return false;
    }
    return true;
}

bool PackBoundaryPolylines(const std::vector<BoundarySourceLine>& lines, BoundaryPoints* points,
                           int* thinning, std::string* message)
{
    // Computed once for every thinning, since the ends of the lines, and with them the junctions,
    // do not change.
    const auto trails = ChainLines(lines);
    // Starts with all points and grows coarser only as needed, so the first fit is the most
    // detailed one.
    for (int k = 1; k <= kMaxThinning; ++k) {
        std::vector<std::vector<SkyPoint>> pieces;
        for (const auto& trail : trails) {
            std::vector<SkyPoint> run;
            for (const auto& [index, forward] : trail) {
                std::vector<SkyPoint> pts = Thinned(lines[index], k);
                if (!forward)
                    std::reverse(pts.begin(), pts.end());
                // Every line after the first begins at the junction where the run ended, so its
                // first point is left out: lines of 5 and 4 points make a run of 8.
                run.insert(run.end(), pts.begin() + (run.empty() ? 0 : 1), pts.end());
            }
            SplitAtZeroHours(run, &pieces);
        }
        if (PackPieces(std::move(pieces), points)) {
            *thinning = k;
            return true;
        }
    }
    *message = "the boundary lines do not fit the 128 polylines even thinned to every " +
               std::to_string(kMaxThinning) + "th point";
    return false;
}

bool BuildConstellationSegments(const std::string& json, size_t count,
                                std::vector<ConstellationSegment>* segments, std::string* message)
{
    // Parsing without exceptions; a syntax error is caught by the test on features below.
    const Json doc = Json::parse(json, nullptr, false);
    const Json* features = Features(doc);
    if (features == nullptr) {
        *message = "not a GeoJSON feature collection";
        return false;
    }
    std::vector<std::vector<SkyPoint>> polylines;  // right ascension in degrees here
    size_t total = 0;
    for (const Json& f : *features) {
        const auto geometry = f.find("geometry");
        if (geometry == f.end() || !geometry->is_object() || !geometry->contains("coordinates") ||
            !(*geometry)["coordinates"].is_array()) {
            *message = "a figure without coordinates";
            return false;
        }
        for (const Json& line : (*geometry)["coordinates"]) {
            std::vector<SkyPoint> pts;
            if (!line.is_array()) {
                *message = "a figure line that is not an array";
                return false;
            }
            for (const Json& p : line) {
                double ra = 0, dec = 0;
                if (!LonLat(p, &ra, &dec)) {
                    *message = "a figure point out of range";
                    return false;
                }
                pts.push_back({ra, dec});
            }
            if (pts.size() < 2) {
                *message = "a figure line of fewer than two points";
                return false;
            }
            // A line of n points has n - 1 segments.
            total += pts.size() - 1;
            polylines.push_back(std::move(pts));
        }
    }
    // Segments can be merged but are not split, so too few cannot be mended.
    if (total < count) {
        *message = "only " + std::to_string(total) + " segments, " + std::to_string(count) + " needed";
        return false;
    }
    // Merge the most nearly collinear pairs until the count fits.
    while (total > count) {
        // A negative value means that no point that can be dropped has been found yet.
        double best = -1;
        size_t bestLine = 0, bestPoint = 0;
        for (size_t l = 0; l < polylines.size(); ++l) {
            const auto& pts = polylines[l];
            for (size_t i = 1; i + 1 < pts.size(); ++i) {
                // Measured again in each round, because dropping a point gives its neighbours new
                // partners. Only inner points are candidates, so both ends of a line stay.
                const double d = MiddleDeviation(pts[i - 1], pts[i], pts[i + 1]);
                if (d >= 0 && (best < 0 || d < best)) {
                    best = d;
                    bestLine = l;
                    bestPoint = i;
                }
            }
        }
        // Stops with an error instead of dropping a point that would visibly change a figure.
        if (best < 0 || best > kMaxMergeDeviationArcmin) {
            *message = "cannot merge the figures down to " + std::to_string(count) +
                       " segments without bending a figure";
            return false;
        }
        // Dropping an inner point turns two segments into one, hence the count falls by one.
        polylines[bestLine].erase(polylines[bestLine].begin() + static_cast<long>(bestPoint));
        --total;
    }
    segments->clear();
    for (const auto& pts : polylines) {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // Right ascension goes from degrees to seconds of time, 240 to the degree (15 degrees
            // give 3600), and declination to arc seconds.
            segments->push_back({static_cast<float>(pts[i].first * 240.0),
                                 static_cast<float>(pts[i].second * 3600.0),
                                 static_cast<float>(pts[i + 1].first * 240.0),
                                 static_cast<float>(pts[i + 1].second * 3600.0)});
        }
    }
    return true;
}

bool BuildConstellationNameRecords(const std::string& json,
                                   std::vector<ConstellationNameRecord>* names, SourceText* text,
                                   std::string* message)
{
    const Json doc = Json::parse(json, nullptr, false);
    const Json* features = Features(doc);
    if (features == nullptr) {
        *message = "not a GeoJSON feature collection";
        return false;
    }
    names->clear();
    for (const Json& f : *features) {
        const auto props = f.find("properties");
        const auto geometry = f.find("geometry");
        double ra = 0, dec = 0;
        // The order matters: each test guards the access in the next, and LonLat fills the
        // position only when all the others passed.
        if (props == f.end() || !props->is_object() || !props->contains("name") ||
            !(*props)["name"].is_string() || geometry == f.end() || !geometry->is_object() ||
            !geometry->contains("coordinates") || !LonLat((*geometry)["coordinates"], &ra, &dec)) {
            *message = "a constellation without a name or a label position";
            return false;
        }
        // Shortened on the file's bytes, after conversion, so that no
        // character is cut in half.
        std::string name;
        // A name that cannot be converted is left out and the build goes on; only an empty list at
        // the end is an error.
        if (!text->FromUtf8((*props)["name"].get<std::string>(), &name))
            continue;
        // One byte is kept for the closing zero.
        const size_t room = kConstellationNameLength - 1;
        if (name.size() > room) {
            // Shorten the last word and mark the cut with a period.
            name = name.substr(0, room - 1);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            name += '.';
        }
        ConstellationNameRecord r;
        r.ra = static_cast<float>(ra * 240.0);
        r.dec = static_cast<int32_t>(std::llround(dec * 3600.0));
        // The name is at most room bytes long by now, so the zero after it still falls inside the
        // field.
        std::memcpy(r.name, name.data(), name.size());
        r.name[name.size()] = '\0';
        names->push_back(r);
    }
    if (names->empty()) {
        *message = "no constellation names";
        return false;
    }
    return true;
}

BuildStatus BuildConlinesBin(const BuildContext& ctx, std::string* message)
{
    std::string text;
    const BuildStatus read = ReadSource(
        SourcePath(ctx, "d3-celestial", "data/constellations.lines.json"), &text, message);
    if (read != kBuildOk)
        return read;
    std::vector<ConstellationSegment> segments;
    // The parser has already put the reason in *message, so only the status is added here.
    if (!BuildConstellationSegments(text, kConstellationSegmentCount, &segments, message))
        return kBuildSourceBad;
    if (WriteConstellationSegments(ctx.outFolder + "/" + kConstellationLinesFileName, segments) !=
        kConDataOk) {
        *message = "cannot write conlines.bin";
        return kBuildWriteFailed;
    }
    *message = std::to_string(segments.size()) + " figure segments written to conlines.bin";
    return kBuildOk;
}

BuildStatus BuildConboundBin(const BuildContext& ctx, std::string* message)
{
    std::string text;
    const BuildStatus read = ReadSource(
        SourcePath(ctx, "stellarium-data", "usr/share/stellarium/data/constellation_boundaries.dat"),
        &text, message);
    if (read != kBuildOk)
        return read;
    // Parsing and packing both report bad source data, the second when the lines do not fit even
    // at the coarsest thinning.
    std::vector<BoundarySourceLine> lines;
    if (!ParseStellariumBoundaries(text, &lines, message))
        return kBuildSourceBad;
    BoundaryPoints points;
    int thinning = 0;
    if (!PackBoundaryPolylines(lines, &points, &thinning, message))
        return kBuildSourceBad;
    if (WriteBoundaryPoints(ctx.outFolder + "/" + kBoundaryFileName, points) != kConDataOk) {
        *message = "cannot write conbound.bin";
        return kBuildWriteFailed;
    }
    *message = std::to_string(lines.size()) + " boundary lines packed into conbound.bin (thinning " +
               std::to_string(thinning) + ")";
    return kBuildOk;
}

BuildStatus BuildConnameBin(const BuildContext& ctx, std::string* message)
{
    std::string text;
    const BuildStatus read =
        ReadSource(SourcePath(ctx, "d3-celestial", "data/constellations.json"), &text, message);
    if (read != kBuildOk)
        return read;
    std::vector<ConstellationNameRecord> names;
    // Passed through all the name conversions, so that its report can close the success message
    // below.
    SourceText names1252("constellation names");
    if (!BuildConstellationNameRecords(text, &names, &names1252, message))
        return kBuildSourceBad;
    if (WriteConstellationNames(ctx.outFolder + "/" + kConstellationNamesFileName, names) !=
        kConDataOk) {
        *message = "cannot write conname.bin";
        return kBuildWriteFailed;
    }
    *message = std::to_string(names.size()) + " names written to conname.bin" + names1252.Report();
    return kBuildOk;
}
