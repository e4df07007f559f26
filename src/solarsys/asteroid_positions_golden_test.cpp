// The minor-body places pinned to the last stored bit: the positions file of
// a made-up element set (both layouts, hand-picked extreme orbits and a few
// thousand drawn ones), the direct calls for comets and precessed elements,
// and, with ORVANTIS_GENERATED_DATA, the positions of the built asteroid
// files. Each expectation is a 64-bit FNV-1a digest of the bytes, captured
// from the reference implementation of the orbit and file code before it
// was tuned for speed: any change of a single output bit fails here, so a
// faster version must give exactly the same file.
//
// The digests also depend on the C library's sin, atan, exp and pow (glibc
// on x86-64 gives the same bits in the debug and release builds); a new
// libm may move a last bit, and then the digests are to be captured again
// from a build of the code as it was before the change under test.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/minor_body.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/vsop87.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kBenchJd = 2461392.0;   // 2026 December 17, 12:00 UT
constexpr double kOldJd = 2451545.0;     // 2000 January 1.5: decades from most epochs

uint64_t Fnv1a(const uint8_t* p, size_t n, uint64_t h = 0xcbf29ce484222325ull)
{
    for (size_t k = 0; k < n; ++k) {
        h ^= p[k];
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    return Fnv1a(bytes.data(), bytes.size());
}

std::string Hex(uint64_t h)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, h);
    return text;
}

// A fixed stream of numbers (splitmix64), the same on every platform.
class Draw {
public:
    explicit Draw(uint64_t seed) : state_(seed) {}
    double Unit()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t state_;
};

AsteroidElements Orbit(const char* name, double a, double e, double i, double node, double omega, double M)
{
    AsteroidElements el;
    std::snprintf(el.name, sizeof el.name, "%-18.18s", name);
    el.number = 0;
    el.epochYear = 2024;
    el.epochMonth = 3;
    el.epochDay = 31.0f;
    el.a = a;
    el.e = e;
    el.i = i;
    el.node = node;
    el.omega = omega;
    el.M = M;
    el.H = 14.5f;
    el.G = 0.15f;
    return el;
}

// Orbits at the edges of what the element files hold: circles and nearly
// parabolic ellipses, polar and retrograde planes, tiny and huge orbits,
// mean anomalies at 0, 180 and 360 degrees, missing magnitudes, an epoch
// that is refused, and records that cannot be computed at all.
std::vector<AsteroidElements> EdgeOrbits()
{
    std::vector<AsteroidElements> v;
    v.push_back(Orbit("circle", 2.5, 0.0, 5.0, 10.0, 20.0, 30.0));
    v.push_back(Orbit("nearly circle", 2.5, 0.0000001, 5.0, 10.0, 20.0, 30.0));
    v.push_back(Orbit("e 0.9", 3.0, 0.9, 12.0, 100.0, 200.0, 5.0));
    v.push_back(Orbit("e 0.99", 12.0, 0.99, 12.0, 100.0, 200.0, 359.0));
    v.push_back(Orbit("e 0.9999999", 40.0, 0.9999999, 12.0, 100.0, 200.0, 0.001));
    v.push_back(Orbit("e 1", 3.0, 1.0, 12.0, 100.0, 200.0, 5.0));
    v.push_back(Orbit("e 1.5", 3.0, 1.5, 12.0, 100.0, 200.0, 5.0));
    v.push_back(Orbit("flat", 1.5, 0.1, 0.0, 0.0, 0.0, 0.0));
    v.push_back(Orbit("polar", 2.2, 0.2, 90.0, 270.0, 90.0, 180.0));
    v.push_back(Orbit("retrograde", 2.2, 0.2, 179.99999, 359.99999, 359.99999, 359.99999));
    v.push_back(Orbit("i 180", 2.2, 0.2, 180.0, 180.0, 180.0, 180.0));
    v.push_back(Orbit("tiny", 0.1, 0.05, 3.0, 45.0, 45.0, 45.0));
    v.push_back(Orbit("near Earth", 1.0, 0.02, 0.5, 75.0, 102.0, 357.5));
    v.push_back(Orbit("far", 999.9999999, 0.5, 30.0, 45.0, 45.0, 45.0));
    v.push_back(Orbit("a 0", 0.0, 0.1, 3.0, 45.0, 45.0, 45.0));
    v.push_back(Orbit("a negative", -2.0, 0.1, 3.0, 45.0, 45.0, 45.0));
    AsteroidElements noH = Orbit("no H", 2.5, 0.1, 5.0, 10.0, 20.0, 30.0);
    noH.H = -9.9f;
    v.push_back(noH);
    AsteroidElements noG = Orbit("no G", 2.5, 0.1, 5.0, 10.0, 20.0, 30.0);
    noG.G = -9.9f;
    v.push_back(noG);
    AsteroidElements bright = Orbit("bright", 2.77, 0.08, 10.6, 80.3, 73.5, 334.3);
    bright.H = -1.5f;
    bright.G = 0.9f;
    v.push_back(bright);
    AsteroidElements noEpoch = Orbit("epoch 0", 2.5, 0.1, 5.0, 10.0, 20.0, 30.0);
    noEpoch.epochYear = 0;
    v.push_back(noEpoch);
    AsteroidElements oldEpoch = Orbit("old epoch", 2.5, 0.1, 5.0, 10.0, 20.0, 30.0);
    oldEpoch.epochYear = 1801;
    oldEpoch.epochMonth = 1;
    oldEpoch.epochDay = 1.0f;
    v.push_back(oldEpoch);
    return v;
}

// Drawn orbits: main belt, near-Earth, distant and comet-like, the number
// and codes filled so that every field of the record is exercised.
std::vector<AsteroidElements> DrawnOrbits(int count, uint64_t seed)
{
    Draw d(seed);
    std::vector<AsteroidElements> v;
    for (int n = 0; n < count; ++n) {
        AsteroidElements el;
        const int family = n % 4;
        double a = d.Range(2.1, 3.4);
        double e = d.Range(0.0, 0.3);
        double i = d.Range(0.0, 30.0);
        if (family == 1) {
            a = d.Range(0.5, 1.8);
            e = d.Range(0.0, 0.8);
        } else if (family == 2) {
            a = d.Range(5.0, 80.0);
            e = d.Range(0.0, 0.5);
            i = d.Range(0.0, 180.0);
        } else if (family == 3) {
            a = d.Range(3.0, 300.0);
            e = d.Range(0.9, 0.9999);
            i = d.Range(0.0, 180.0);
        }
        char name[32];
        std::snprintf(name, sizeof name, "Drawn %d", n);
        el = Orbit(name, a, e, i, d.Range(0.0, 360.0), d.Range(0.0, 360.0), d.Range(0.0, 360.0));
        el.number = n % 3 == 0 ? 0 : n + 1;
        el.epochYear = static_cast<int16_t>(1990 + static_cast<int>(d.Range(0.0, 40.0)));
        el.epochMonth = static_cast<int16_t>(1 + static_cast<int>(d.Range(0.0, 12.0)));
        el.epochDay = static_cast<float>(1 + static_cast<int>(d.Range(0.0, 28.0)));
        el.H = static_cast<float>(std::round(d.Range(3.0, 22.0) * 100.0) / 100.0);
        el.G = static_cast<float>(std::round(d.Range(-0.1, 0.6) * 100.0) / 100.0);
        el.bv = static_cast<float>(std::round(d.Range(0.3, 1.2) * 100.0) / 100.0);
        el.diameter = static_cast<float>(std::round(d.Range(0.5, 900.0) * 10.0) / 10.0);
        for (int k = 0; k < 6; ++k)
            el.codes[k] = static_cast<int16_t>(d.Range(0.0, 9999.0));
        v.push_back(el);
    }
    return v;
}

std::string ElementText(const std::vector<AsteroidElements>& orbits, int layout, const char* lineEnd)
{
    std::string text;
    for (const AsteroidElements& el : orbits) {
        std::string line;
        EXPECT_TRUE(FormatAsteroidElementLine(el, layout, &line)) << el.name;
        text += line + lineEnd;
    }
    return text;
}

// The made-up set: the edge orbits and 3000 drawn ones.
std::vector<AsteroidElements> SyntheticOrbits()
{
    std::vector<AsteroidElements> orbits = EdgeOrbits();
    for (const AsteroidElements& el : DrawnOrbits(3000, 27))
        orbits.push_back(el);
    return orbits;
}

class AsteroidPositionsGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        g_solarSysHooks.showMessage = [](const char*) {};
        ViewParams.siteLatitude = -33.9;
        ViewParams.siteLongitude = -18.5;
    }
    void TearDown() override { g_asteroidRunThreads = 0; }
};

// The run over a written element file and the file-less core of the same
// run: both must give the same bytes, and those bytes are pinned.
TEST_F(AsteroidPositionsGoldenTest, SyntheticElementFilesKeepTheirBytes)
{
    WriteFixtureSeriesFiles();
    const std::vector<AsteroidElements> orbits = SyntheticOrbits();
    // Layout 3 keeps every field; layout 1 (packed epochs) has no epoch 0
    // and no years before 1800, so its rows skip those.
    std::vector<AsteroidElements> mpcOrbits;
    for (const AsteroidElements& el : orbits)
        if (el.epochYear >= 1800)
            mpcOrbits.push_back(el);
    const std::string lwl = ElementText(orbits, 3, "\r\n");
    const std::string mpc = ElementText(mpcOrbits, 1, "\n");

    // Rows: element file, its text, date, digest captured from the reference
    // implementation.
    struct Row {
        const char* path;
        const std::string* text;
        double jd;
        uint64_t digest;
    };
    const Row rows[] = {
        {"golden.lwl", &lwl, kBenchJd, 0xff233dfe6f33b6e2ull},
        {"golden.lwl", &lwl, kOldJd, 0x01fe350dbc71f62eull},
        {"golden.mpc", &mpc, kBenchJd, 0xa002a7ed38bde224ull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " at " + std::to_string(row.jd));
        ASSERT_EQ(WriteFileAtomically(row.path, std::vector<uint8_t>(row.text->begin(), row.text->end())), kWriteOk);
        std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", row.path);
        ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
        ViewParams.asteroidFileSubsetMode = 1;
        ASSERT_EQ(ComputeAsteroidPositionsFile(-1, row.jd), kRunDone);
        std::vector<uint8_t> file;
        ASSERT_TRUE(ReadWholeFile(std::string(row.path) + "pos", &file));
        ASSERT_EQ(file.size(), static_cast<size_t>(g_asteroidRecordCount) * kAsteroidPositionBytes + 8);

        std::vector<uint8_t> core;
        ComputeAsteroidPositionBytes(row.text->data(), row.text->size(), g_asteroidRecordLength, g_asteroidFileLayout,
                                     g_asteroidRecordCount, row.jd, &core);
        EXPECT_TRUE(core == file);
        EXPECT_EQ(Hex(Fnv1a(file)), Hex(row.digest));
    }
}

// A run may share its records among threads: the made-up set six times over
// (more records than the run gathers at once) gives the same bytes with one
// thread and with several, and each copy the bytes of the set alone.
TEST_F(AsteroidPositionsGoldenTest, ThreadCountDoesNotChangeTheBytes)
{
    WriteFixtureSeriesFiles();
    const std::string one = ElementText(SyntheticOrbits(), 3, "\r\n");
    std::string six;
    for (int k = 0; k < 6; ++k)
        six += one;
    const uint32_t length = static_cast<uint32_t>(one.find('\n') + 1);
    const auto records = [length](const std::string& text) { return static_cast<int32_t>(text.size() / length); };
    g_asteroidRunThreads = 1;
    std::vector<uint8_t> single;
    ComputeAsteroidPositionBytes(one.data(), one.size(), length, 3, records(one), kBenchJd, &single);
    const size_t setBytes = single.size() - 8;

    ASSERT_EQ(WriteFileAtomically("six.lwl", std::vector<uint8_t>(six.begin(), six.end())), kWriteOk);
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "six.lwl");
    ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
    ASSERT_EQ(g_asteroidRecordCount, 6 * records(one));
    ViewParams.asteroidFileSubsetMode = 1;
    for (int32_t threads : {1, 2, 3, 5}) {
        SCOPED_TRACE(threads);
        g_asteroidRunThreads = threads;
        std::vector<uint8_t> core;
        ComputeAsteroidPositionBytes(six.data(), six.size(), length, 3, records(six), kBenchJd, &core);
        ASSERT_EQ(core.size(), 6 * setBytes + 8);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_TRUE(std::equal(single.begin(), single.begin() + static_cast<ptrdiff_t>(setBytes),
                                   core.begin() + static_cast<ptrdiff_t>(k * setBytes)));
        ASSERT_EQ(ComputeAsteroidPositionsFile(-1, kBenchJd), kRunDone);
        std::vector<uint8_t> file;
        ASSERT_TRUE(ReadWholeFile("six.lwlpos", &file));
        EXPECT_TRUE(file == core);
    }
}

// The orbit routines called directly: comets of every eccentricity around
// their perihelion (the near-parabolic series and its fall-backs), and
// asteroids of another equinox through the element precession.
TEST_F(AsteroidPositionsGoldenTest, DirectPlacesKeepTheirBits)
{
    const double X = 0.1779, Y = -0.8885, Z = -0.3852;   // the Sun, au, J2000, a winter's date
    const double jd = 2460676.5;
    std::vector<uint8_t> bytes;
    const auto keep = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    const auto place = [&](int32_t kind, const CometElements* comet, const AsteroidElements* asteroid, double node,
                           double i) {
        double a = 0, b = 0, c = 0, A = 0, B = 0, C = 0, r = 0;
        ComputeOrbitEquatorialConstants(node, i, &a, &b, &c, &A, &B, &C);
        for (double k : {a, b, c, A, B, C})
            keep(&k, sizeof k);
        float earthDistance = 0, magnitude = 0, ra = 0;
        uint8_t illuminated = 0;
        int16_t elongation = 0;
        int32_t dec = 0;
        const int ok = ComputeMinorBodyPosition(kind, a, b, c, A, B, C, jd, X, Y, Z, comet, asteroid, &earthDistance,
                                                &r, &illuminated, &elongation, &magnitude, &ra, &dec);
        keep(&ok, sizeof ok);
        if (ok == 0)
            return;
        for (const auto& [p, n] : {std::pair<const void*, size_t>{&earthDistance, 4}, {&r, 8}, {&illuminated, 1},
                                   {&elongation, 2}, {&magnitude, 4}, {&ra, 4}, {&dec, 4}})
            keep(p, n);
    };

    Draw d(6105);
    for (double e : {0.0, 0.3, 0.97999, 0.98, 0.995, 0.9999, 1.0, 1.0001, 1.05, 1.6, 4.0}) {
        for (double t : {-4000.0, -300.0, -20.0, -0.00005, 0.0, 0.5, 45.0, 900.0}) {
            CometElements comet;
            comet.q = d.Range(0.05, 6.0);
            comet.e = e;
            comet.perihelionJd = jd - t;
            comet.i = d.Range(0.0, 180.0);
            comet.node = d.Range(0.0, 360.0);
            comet.omega = d.Range(0.0, 360.0);
            comet.g = static_cast<float>(d.Range(4.0, 14.0));
            comet.k = t < 0.0 ? -99.0f : static_cast<float>(d.Range(5.0, 15.0));
            place(kMinorComet, &comet, nullptr, comet.node, comet.i);
        }
    }
    for (float equinox : {1950.0f, 1900.0f, 2050.0f}) {
        for (const AsteroidElements& drawn : DrawnOrbits(200, static_cast<uint64_t>(equinox))) {
            AsteroidElements el = drawn;
            el.equinox = equinox;
            PrecessOrbitalElements(&el.i, &el.node, &el.omega, el.equinox, 2000.0f);
            for (double k : {el.i, el.node, el.omega})
                keep(&k, sizeof k);
            place(kMinorAsteroid, nullptr, &el, el.node, el.i);
        }
    }
    for (double M : {-30.0, 330.0, 30.0, 0.0, 180.0, 720.5, -1.0e6})
        for (double e : {0.0, 0.5, 0.99999})
            for (double k : {SolveKeplerEquation(e, M)})
                keep(&k, sizeof k);
    EXPECT_EQ(Hex(Fnv1a(bytes)), Hex(0xcdb331898f76ee12ull));
}

class AsteroidPositionsGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        g_solarSysHooks.showMessage = [](const char*) {};
        ASSERT_TRUE(EnterDataFolder());
    }
};

// The positions of the built asteroid files, computed in memory (the data
// folder is not written) with the built planetary series for the Sun.
TEST_F(AsteroidPositionsGeneratedTest, BuiltAsteroidFilesKeepTheirBytes)
{
    // Rows: element file, date, site (latitude, west longitude), digest
    // captured from the reference implementation over the data the builder
    // makes from the pinned sources. The asteroid.lwl rows were captured again
    // when the builder began to write layout 3's element block at the element
    // editor's precision (angles 6 decimals, e 8): the file's bytes changed,
    // and with the old bytes the old digests still come out.
    struct Row {
        const char* file;
        double jd, latitude, longitude;
        uint64_t digest;
    };
    const Row rows[] = {
        {"asteroid.lwl", kBenchJd, 29.7572, 95.3603, 0x21a9271393b56504ull},
        {"asteroid.lwl", kOldJd, -33.9, -18.5, 0xd031526190d8a19full},
        {"asteroid.mpc", kBenchJd, 29.7572, 95.3603, 0x47e039149d475ce9ull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " at " + std::to_string(row.jd));
        int32_t layout = 0, count = 0;
        uint32_t length = 0;
        char end[4] = {};
        ASSERT_EQ(IdentifyAsteroidElementFile(row.file, &layout, &count, &length, end), kAsteroidFileOk);
        std::vector<uint8_t> text;
        ASSERT_TRUE(ReadWholeFile(row.file, &text));
        double X = 0, Y = 0, Z = 0;
        ASSERT_NE(ComputeSunVectorJ2000(row.jd, &X, &Y, &Z), 0);
        ViewParams.siteLatitude = row.latitude;
        ViewParams.siteLongitude = row.longitude;
        std::vector<uint8_t> bytes;
        ComputeAsteroidPositionBytes(reinterpret_cast<const char*>(text.data()), text.size(), length, layout, count,
                                     row.jd, &bytes);
        ASSERT_GT(count, 1000);
        EXPECT_EQ(Hex(Fnv1a(bytes)), Hex(row.digest));
    }
}

}  // namespace
