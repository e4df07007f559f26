// Ephemerides: the whole solar body table for one chart time, and apparent
// places of asteroids per second.
//
// The body table needs PLANETS.NDX, PLANETS.BIN, moondat.bin and plutodat.bin
// in the program folder (scripts/data builds them); without them that
// benchmark reports an error and the asteroid one still runs. The body table
// includes the rewrite of planets.pos, as every computation does. The
// asteroid benchmark computes 4096 made-up main-belt orbits for one date with
// one Sun vector, one call each; BM_AsteroidPlacesBlock computes the orbits
// of the built asteroid.lwl 64 at a time with the date's work done once, the
// way the positions run does (no parsing, no file).
//
// Run by hand in a release build: solarsys_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/byte_io.h"
#include "platform/program_folder.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/minor_body.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/solar_bodies.h"

namespace {

void BM_SolarBodyTable(benchmark::State& state)
{
    if (InitProgramFolder() != kFolderOk || LoadMoonCoefficients() != kMoonDataOk) {
        state.SkipWithError("no moondat.bin in the program folder (run scripts/data)");
        return;
    }
    ViewParams.siteLatitude = 29.7572;
    ViewParams.siteLongitude = 95.3603;
    double jd = 2460409.25;
    ComputePlanetPositions(jd, 0, 0);   // loads the series once
    if (g_solarBodies[kBodyMars].ra < 0.0f || g_solarBodies[kBodyPluto].ra < 0.0f) {
        state.SkipWithError("planetary series missing in the program folder (run scripts/data)");
        return;
    }
    for (auto _ : state) {
        ComputePlanetPositions(jd, 0, 0);
        jd += 0.37;
        benchmark::DoNotOptimize(g_solarBodies[kBodyMoon].ra);
    }
}
BENCHMARK(BM_SolarBodyTable)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

struct Orbit {
    AsteroidElements el;
    double a, b, c, A, B, C;
};

void BM_AsteroidPlaces(benchmark::State& state)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Orbit> orbits(4096);
    for (Orbit& o : orbits) {
        o.el.epochYear = 2024;
        o.el.epochMonth = 3;
        o.el.epochDay = 31.0f;
        o.el.a = 2.1 + 1.2 * unit(rng);
        o.el.e = 0.3 * unit(rng);
        o.el.i = 25.0 * unit(rng);
        o.el.node = 360.0 * unit(rng);
        o.el.omega = 360.0 * unit(rng);
        o.el.M = 360.0 * unit(rng);
        o.el.H = 12.0f + 6.0f * static_cast<float>(unit(rng));
        o.el.G = 0.15f;
        ComputeOrbitEquatorialConstants(o.el.node, o.el.i, &o.a, &o.b, &o.c, &o.A, &o.B, &o.C);
    }
    // The Sun's vector for 2024 April 8 (au, J2000), fixed as a caller keeps it.
    const double X = 0.9466, Y = 0.2990, Z = 0.1302;
    size_t n = 0;
    for (auto _ : state) {
        const Orbit& o = orbits[n++ & 4095];
        float earthDistance = 0, magnitude = 0, ra = 0;
        double r = 0;
        uint8_t illum = 0;
        int16_t elong = 0;
        int32_t dec = 0;
        const int ok = ComputeMinorBodyPosition(kMinorAsteroid, o.a, o.b, o.c, o.A, o.B, o.C,
                                                2460409.25, X, Y, Z, nullptr, &o.el,
                                                &earthDistance, &r, &illum, &elong, &magnitude,
                                                &ra, &dec);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(ra);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AsteroidPlaces);

void BM_AsteroidPlacesBlock(benchmark::State& state)
{
    std::vector<uint8_t> file;
    int32_t layout = 0, count = 0;
    uint32_t length = 0;
    char end[4] = {};
    if (InitProgramFolder() != kFolderOk || !ReadWholeFile("asteroid.lwl", &file) ||
        IdentifyAsteroidElementFile("asteroid.lwl", &layout, &count, &length, end) != kAsteroidFileOk) {
        state.SkipWithError("no asteroid.lwl in the program folder (run scripts/data)");
        return;
    }
    std::vector<AsteroidElements> elements;
    for (int32_t n = 0; n < count; ++n) {
        AsteroidElements e;
        const std::string line(reinterpret_cast<const char*>(file.data()) + static_cast<size_t>(n) * length, length);
        if (ParseAsteroidElementLine(line, layout, &e) != 0)
            elements.push_back(e);
    }
    constexpr int32_t kBlock = 64;
    elements.resize(elements.size() / kBlock * kBlock);
    MinorBodyDate date;
    PrepareMinorBodyDate(2461392.0, 0.1779, -0.8885, -0.3852, &date);
    std::vector<MinorBodyPlace> places(kBlock);
    size_t first = 0;
    for (auto _ : state) {
        ComputeAsteroidPlaces(date, kBlock, elements.data() + first, places.data());
        first = (first + kBlock) % elements.size();
        benchmark::DoNotOptimize(places.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlock);
}
BENCHMARK(BM_AsteroidPlacesBlock)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
