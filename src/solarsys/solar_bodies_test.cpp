// The solar body table for a chart time: planets.pos, the trail, and what a
// computation does when its data or its output file fail.
#include "solarsys/planet_position.h"
#include "solarsys/solar_bodies.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/moon_position.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/pluto_position.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/vsop87.h"
#include "testsupport/globals_reset.h"

namespace {

std::vector<std::string> g_shown;

void RecordMessage(const char* text)
{
    g_shown.push_back(text);
}

class SolarBodiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        g_shown.clear();
        g_solarSysHooks.showMessage = RecordMessage;
        std::filesystem::remove_all(kPlanetsPosFileName);
    }
    void TearDown() override { std::filesystem::remove_all(kPlanetsPosFileName); }
};

void InstallData()
{
    std::string why;
    if (!InstallFullSeriesFromSources(&why)) {
        WriteFixtureSeriesFiles();
        WriteFixturePlutoFile();
        InstallFixtureMoonTable();
    }
}

TEST_F(SolarBodiesTest, PrintsTheTableForADateAndSite)
{
    // 2024 April 8, 18:42 UT, from Dallas, in the total solar eclipse: the
    // topocentric centres of the Sun and the Moon within an arc minute. With only the
    // fixtures (no source cache) Mercury, Venus and Jupiter to Neptune have
    // no series and their lines are meaningless.
    InstallData();
    ViewParams.siteLatitude = 32.78;
    ViewParams.siteLongitude = 96.80;
    ComputePlanetPositions(2460409.25 + 42.0 / 1440.0, 0, 0);
    std::printf("%-8s %10s %8s %7s %4s %12s %9s %6s %8s\n", "body", "ra (s)", "dec (\")", "mag",
                "ill", "distance", "sun dist", "elong", "semidiam");
    for (int b = 0; b < kComputedBodyCount; ++b) {
        const SolarBodyRecord& r = g_solarBodies[b];
        std::printf("%-8s %10.2f %8d %7.2f %4d %12.6f %9.6f %6d %8.2f\n", kSolarBodyNames[b], r.ra,
                    r.dec, r.magnitude, r.illuminatedPercent, r.earthDistance, r.sunDistance,
                    r.elongation, r.semidiameter);
    }
    const SolarBodyRecord& sun = g_solarBodies[kBodySun];
    const SolarBodyRecord& moon = g_solarBodies[kBodyMoon];
    ASSERT_GE(sun.ra, 0.0f);
    ASSERT_GE(moon.ra, 0.0f);
    // Totality: the centres within 54" (the difference of the radii), plus
    // about 40" because the chart time (UT) is the theories' time argument.
    EXPECT_NEAR(sun.ra, moon.ra, 4.0f);
    EXPECT_NEAR(sun.dec, moon.dec, 60);
    EXPECT_EQ(sun.elongation, -9999);
    EXPECT_EQ(sun.illuminatedPercent, 0);
    EXPECT_EQ(sun.magnitude, -26.7f);
    EXPECT_LE(moon.illuminatedPercent, 1);
    EXPECT_GE(g_solarBodies[kBodyMars].ra, 0.0f);
    EXPECT_GE(g_solarBodies[kBodyPluto].ra, 0.0f);
    for (int b = kComputedBodyCount; b < kSolarBodyCount; ++b)
        EXPECT_EQ(g_solarBodies[b].ra, -1.0f) << kSolarBodyNames[b];
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(SolarBodiesTest, PlanetsPosMirrorsTheTable)
{
    InstallData();
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2455000.5;
    ComputePlanetPositions(-1.0, 0, 0);   // negative: the current (chart) time
    EXPECT_EQ(g_solarBodies[kBodyMars].jd, 2455000.5);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPlanetsPosFileName, &bytes));
    ASSERT_EQ(bytes.size(), 1849u);
    EXPECT_EQ(bytes, EncodeSolarBodyTable());
    // The Moon's record at offset 43: jd, then ra at offset 8 of the record.
    EXPECT_EQ(GetF64(bytes.data() + 43), 2455000.5);
    EXPECT_EQ(GetF32(bytes.data() + 43 + 8), g_solarBodies[kBodyMoon].ra);
    EXPECT_EQ(GetI16(bytes.data() + 29), -9999);   // the Sun's elongation
}

TEST_F(SolarBodiesTest, TheTableSumsTheEarthOnceYetMatchesEachPlanetAlone)
{
    // The table reuses one sum of the Earth's series for every planet of a
    // time; each record must be what the planet computed alone gives, and a
    // new time must not see the previous time's Earth.
    InstallData();
    for (double jd : {2455000.5, 2455000.75, 2460409.25, 2415020.0}) {
        ComputePlanetPositions(jd, 0, 0);
        const float sunRa = g_solarBodies[kBodySun].ra;
        for (int32_t body = kBodyMercury; body <= kBodyNeptune; ++body) {
            SolarBodyRecord alone;
            ASSERT_EQ(ComputePlanetPosition(body, jd, &alone.earthDistance, &alone.sunDistance,
                                            &alone.illuminatedPercent, &alone.elongation, &alone.magnitude,
                                            &alone.semidiameter, &alone.ra, &alone.dec, sunRa),
                      1);
            const SolarBodyRecord& inTable = g_solarBodies[body];
            EXPECT_EQ(inTable.ra, alone.ra) << body << " at " << jd;
            EXPECT_EQ(inTable.dec, alone.dec) << body << " at " << jd;
            EXPECT_EQ(inTable.earthDistance, alone.earthDistance) << body << " at " << jd;
            EXPECT_EQ(inTable.magnitude, alone.magnitude) << body << " at " << jd;
            EXPECT_EQ(inTable.elongation, alone.elongation) << body << " at " << jd;
        }
    }
}

TEST_F(SolarBodiesTest, TrailFillsToItsLimitAndStops)
{
    WriteFixtureSeriesFiles();
    WriteFixturePlutoFile();
    g_chartWidthPx = -1;   // a chart of no width: every body is off it
    for (int step = 0; step < 501; ++step)
        ComputePlanetPositions(2455000.5 + step, 0, 1);
    EXPECT_EQ(g_planetTrailCount, 5000);
    EXPECT_EQ(g_planetTrailFull, 1);
    EXPECT_GE(g_planetTrailCapacity, 5000);
    // The last point stored is Pluto of step 499.
    EXPECT_EQ(g_planetTrail[4999].body, kBodyPluto);
    EXPECT_EQ(g_planetTrail[4999].jd, 2455000.5 + 499);
    EXPECT_EQ(g_planetTrail[4999].x, -999);
    EXPECT_EQ(g_planetTrail[4999].y, -999);
    ComputePlanetPositions(2455000.5, 0, 0);   // without trails: freed
    EXPECT_EQ(g_planetTrail, nullptr);
    EXPECT_EQ(g_planetTrailCount, 0);
}

TEST_F(SolarBodiesTest, UnwritablePlanetsPosStillComputesAndSaysSoOnce)
{
    WriteFixtureSeriesFiles();
    WriteFixturePlutoFile();
    std::filesystem::create_directory(kPlanetsPosFileName);   // cannot be replaced by a file
    ComputePlanetPositions(2455000.5, 0, 0);
    EXPECT_EQ(g_solarBodies[kBodySun].jd, 2455000.5);
    EXPECT_GE(g_solarBodies[kBodySun].ra, 0.0f);
    ComputePlanetPositions(2455001.5, 0, 0);
    EXPECT_GE(g_solarBodies[kBodyMars].ra, 0.0f);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], "Error opening file PLANETS.POS");
}

TEST_F(SolarBodiesTest, MissingSeriesShowOneMessageAndLeaveBodiesUnavailable)
{
    std::remove(kPlanetIndexFileName);
    std::remove(kPlanetTermFileName);
    WriteFixturePlutoFile();
    InstallFixtureMoonTable();
    ComputePlanetPositions(2455000.5, 0, 0);
    for (int b : {kBodySun, kBodyMercury, kBodyVenus, kBodyMars, kBodyJupiter, kBodySaturn,
                  kBodyUranus, kBodyNeptune, kBodyPluto})
        EXPECT_EQ(g_solarBodies[b].ra, -1.0f) << kSolarBodyNames[b];
    EXPECT_GE(g_solarBodies[kBodyMoon].ra, 0.0f);          // its own table
    EXPECT_EQ(g_solarBodies[kBodyMoon].elongation, -9999);  // but no Sun for the phase
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], "Error opening file PLANETS.NDX");
}

// The fixture series as the writer takes them, read back from the files.
std::vector<PlanetSeriesBody> FixtureSeriesBodies()
{
    WriteFixtureSeriesFiles();
    PlanetSeriesTable table;
    std::string failed;
    EXPECT_EQ(ReadPlanetSeriesFiles(kPlanetIndexFileName, kPlanetTermFileName, &table, &failed),
              kPlanetSeriesOk);
    std::vector<PlanetSeriesBody> bodies(kPlanetSeriesRecords);
    for (int r = 0; r < kPlanetSeriesRecords; ++r) {
        int32_t at = table.first[r];
        for (int k = 0; k < kPlanetSeriesPerRecord; ++k)
            for (int32_t n = 0; n < table.counts[r][k]; ++n)
                bodies[static_cast<size_t>(r)].series[k].push_back(table.terms[static_cast<size_t>(at++)]);
    }
    return bodies;
}

TEST_F(SolarBodiesTest, AbsurdSeriesLeaveTheirBodyOutAndSaySo)
{
    // Rows: Jupiter's series (record 5) replaced by finite terms no planet
    // has; each leaves Jupiter not available, the others computed, and one
    // message. Two terms of 1e308 sum to infinity and the longitude's turn
    // reduction makes that not a number: the state a PLANETS.BIN shifted by
    // one byte left Jupiter to Neptune in, with a NaN right ascension that
    // passed the "negative means not available" test. A radius of 1e200 au
    // squares to infinity in the elongation (found by the series fuzz
    // target).
    struct Row {
        const char* what;
        int series;   // 0 longitude t^0, 12 radius t^0
        std::vector<Vsop87Term> terms;
    };
    const Row rows[] = {
        {"longitude summing to infinity", 0, {Vsop87Term{1.0e308, 0.0, 0.0}, Vsop87Term{1.0e308, 0.0, 0.0}}},
        {"radius 1e200 au", 12, {Vsop87Term{1.0e200, 0.0, 0.0}}},
    };
    for (const Row& r : rows) {
        ResetGlobalsForTest();
        g_shown.clear();
        g_solarSysHooks.showMessage = RecordMessage;
        std::vector<PlanetSeriesBody> bodies = FixtureSeriesBodies();
        bodies[kSeriesJupiter] = bodies[kSeriesMars];
        bodies[kSeriesJupiter].series[r.series] = r.terms;
        ASSERT_EQ(WritePlanetSeriesFiles(kPlanetIndexFileName, kPlanetTermFileName, bodies),
                  kPlanetSeriesOk);
        WriteFixturePlutoFile();
        InstallFixtureMoonTable();
        ComputePlanetPositions(2455000.5, 0, 0);
        EXPECT_EQ(g_solarBodies[kBodyJupiter].ra, -1.0f) << r.what;
        EXPECT_GE(g_solarBodies[kBodyMars].ra, 0.0f) << r.what;
        EXPECT_GE(g_solarBodies[kBodySun].ra, 0.0f) << r.what;
        ASSERT_EQ(g_shown.size(), 1u) << r.what;
        EXPECT_EQ(g_shown[0], "Error reading file PLANETS.BIN") << r.what;
    }
}

TEST_F(SolarBodiesTest, ShiftedTermFileGivesPlacesOrNothing)
{
    // The fixture's PLANETS.BIN shifted by one byte, size unchanged: every
    // body is either not available (-1) or at a place on the sky; none is
    // left with a value that is not a number.
    WriteFixtureSeriesFiles();
    std::vector<uint8_t> bin;
    ASSERT_TRUE(ReadWholeFile(kPlanetTermFileName, &bin));
    bin.insert(bin.begin(), 0x3f);
    bin.pop_back();
    ASSERT_EQ(WriteFileAtomically(kPlanetTermFileName, bin), kWriteOk);
    WriteFixturePlutoFile();
    InstallFixtureMoonTable();
    ComputePlanetPositions(2455000.5, 0, 0);
    for (int b = kBodySun; b <= kBodyPluto; ++b) {
        const float ra = g_solarBodies[b].ra;
        EXPECT_TRUE(ra == -1.0f || (ra >= 0.0f && ra <= 86400.0f)) << kSolarBodyNames[b] << " " << ra;
    }
}

// FNV-1a, 64 bits: a short fingerprint of a byte string.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

void AppendDoubles(std::vector<uint8_t>* out, std::initializer_list<double> values)
{
    for (double v : values) {
        uint8_t raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        out->insert(out->end(), raw, raw + sizeof v);
    }
}

// The intermediate places every drawer and listing works from, bit for bit:
// the Sun's J2000 vector, the Moon's and each planet's geocentric geometry
// and Pluto's heliocentric place.
std::vector<uint8_t> GeometryBits(double jd)
{
    std::vector<uint8_t> bits;
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (ComputeSunVectorJ2000(jd, &X, &Y, &Z))
        AppendDoubles(&bits, {X, Y, Z});
    MoonGeocentric moon;
    if (ComputeMoonGeocentric(jd, &moon))
        AppendDoubles(&bits, {moon.lambda, moon.beta, moon.distance});
    for (int32_t body = kBodyMercury; body <= kBodyNeptune; ++body) {
        PlanetGeometry g;
        if (ComputePlanetGeometry(body, jd, &g))
            AppendDoubles(&bits, {g.lambda, g.beta, static_cast<double>(g.earthDistance),
                                  g.sunDistance, g.L, g.B, g.L0, g.B0, g.R0});
    }
    double l = 0.0, b = 0.0, r = 0.0;
    if (ComputePlutoHeliocentric(jd, &l, &b, &r))
        AppendDoubles(&bits, {l, b, r});
    return bits;
}

// Fingerprints of planets.pos and of the geometry (GeometryBits) for a
// date and site, captured from the plain series summation (one std::cos per
// term, terms in file order, every planet summed twice for the light time)
// before any of it was made faster. Any change to a stored or drawn value,
// down to the last bit of a double, changes a fingerprint; a deliberate
// change of the theories must capture them again (the failure prints them).
// The fingerprints hold for glibc's libm on x86-64.
struct GoldenRow {
    double jd;
    double latitude;
    double longitude;
    uint64_t table;
    uint64_t geometry;
};

void ExpectGoldenRows(const char* data, const std::vector<GoldenRow>& rows)
{
    for (const GoldenRow& row : rows) {
        ViewParams.siteLatitude = row.latitude;
        ViewParams.siteLongitude = row.longitude;
        ComputePlanetPositions(row.jd, 0, 0);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(kPlanetsPosFileName, &bytes));
        EXPECT_EQ(bytes, EncodeSolarBodyTable());
        const uint64_t table = Fingerprint(bytes);
        const uint64_t geometry = Fingerprint(GeometryBits(row.jd));
        EXPECT_EQ(table, row.table) << data << " at " << row.jd;
        EXPECT_EQ(geometry, row.geometry) << data << " at " << row.jd;
        if (table != row.table || geometry != row.geometry)
            std::printf("{%.6f, %.4f, %.4f, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},\n", row.jd,
                        row.latitude, row.longitude, table, geometry);
    }
}

TEST_F(SolarBodiesTest, TableMatchesItsGoldenWithTheFullSeries)
{
    // Dates from 1800 to 2200 (the far ones make the series' powers of t
    // count), two sites.
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    ExpectGoldenRows("full series", {
        {2378496.5, 32.7800, 96.8000, 0x1a99b238edc61d97ull, 0xa11a4e637d20e76cull},
        {2415020.0, 51.4779, 0.0015, 0xe247a7441ec58abdull, 0x1b1bed015be1f775ull},
        {2451545.0, 32.7800, 96.8000, 0x755c099ce0470f74ull, 0xde4a7c0554b273abull},
        {2455000.75, -33.8688, -151.2093, 0xcc3109c1ed63601full, 0xdb61d6b0e2942401ull},
        {2460409.279167, 32.7800, 96.8000, 0x33125cd2747a111aull, 0xf0b28da44aafa8aaull},
        {2460676.123456, 64.1466, 21.9426, 0x1ca498a9903366bbull, 0x23def79dd0460562ull},
        {2469807.5, -33.8688, -151.2093, 0x2d3446af3219b3e4ull, 0x47f491f05ed32238ull},
        {2524593.5, 51.4779, 0.0015, 0x06d00a09828ac4ffull, 0x8b4e8cc4255b368bull},
    });
    EXPECT_TRUE(g_shown.empty());
    // A sweep of 2000 dates 1.37 days apart from 2020 on (the geometry), in one fingerprint:
    // a change that shows only now and then (a light-time distance rounding
    // to another float) still shows.
    std::vector<uint8_t> sweep;
    for (int i = 0; i < 2000; ++i) {
        const std::vector<uint8_t> bits = GeometryBits(2458849.5 + 1.37 * i);
        sweep.insert(sweep.end(), bits.begin(), bits.end());
    }
    EXPECT_EQ(Fingerprint(sweep), 0xd9d2853c3951273aull) << std::hex << Fingerprint(sweep);
}

TEST_F(SolarBodiesTest, TableMatchesItsGoldenWithTheFixtures)
{
    // The truncated set: Mercury, Venus and Jupiter to Neptune have empty
    // series (a radius of 0). Then the same with the term file shifted by
    // one byte, which gives absurd but finite series.
    WriteFixtureSeriesFiles();
    WriteFixturePlutoFile();
    InstallFixtureMoonTable();
    const std::vector<GoldenRow> rows = {
        {2415020.0, 51.4779, 0.0015, 0x9f7f1275ae6ecfafull, 0x615a7d1879151598ull},
        {2455000.75, -33.8688, -151.2093, 0xb53c15a308425498ull, 0x4d743bc1a37864d0ull},
        {2469807.5, 32.7800, 96.8000, 0xcde5baa58919f6d7ull, 0x4b362fa8ffe4dff0ull},
    };
    ExpectGoldenRows("fixtures", rows);
    std::vector<uint8_t> bin;
    ASSERT_TRUE(ReadWholeFile(kPlanetTermFileName, &bin));
    bin.insert(bin.begin(), 0x3f);
    bin.pop_back();
    ASSERT_EQ(WriteFileAtomically(kPlanetTermFileName, bin), kWriteOk);
    FreePlanetSeries();
    ExpectGoldenRows("shifted fixtures", {
        {2455000.75, -33.8688, -151.2093, 0x96a9fdd1e4a4d2afull, 0x8d24fd2b7b581770ull},
        {2469807.5, 32.7800, 96.8000, 0xc91d645b5ef2e919ull, 0xe2136032345ebe88ull},
    });
}

}  // namespace
