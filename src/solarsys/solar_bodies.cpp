// The solar body table, planets.pos and the planet animation trail.
#include "solarsys/solar_bodies.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/projection.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/moon_position.h"
#include "solarsys/planet_position.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/pluto_data_file.h"
#include "solarsys/pluto_position.h"
#include "solarsys/solar_messages.h"
#include "solarsys/sun_position.h"
#include "solarsys/vsop87.h"

SolarBodyRecord g_solarBodies[kSolarBodyCount];

const char* const kSolarBodyNames[kSolarBodyCount] = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
    "Pluto", "Deimos", "Phobos", "Io", "Europa", "Ganymede", "Callisto", "Almathea",
    "Himalia (VI)", "Elara (VII)", "Pasiphae (VIII)", "Sinope (IX)", "Lysithea (X)",
    "Carme (XI)", "Ananke (XII)", "Leda (XIII)", "Thebe (XIV)", "Mimas", "Enceladus",
    "Tethys", "Dione", "Rhea", "Titan", "Hyperion", "Iapetus", "Phoebe", "Triton", "Nereid",
    "Ariel", "Umbriel", "Titania", "Oberon", "Miranda", "Charon",
};

PlanetTrailPoint* g_planetTrail = nullptr;
int32_t g_planetTrailCount = 0;
int32_t g_planetTrailCapacity = 0;
int32_t g_planetTrailLimit = kPlanetTrailLimit;
int32_t g_planetTrailFull = 0;

namespace {

constexpr float kSunMagnitude = -26.7f;
constexpr int16_t kNoElongation = -9999;
constexpr int16_t kTrailOffChart = -999;

int32_t g_planetsPosFailureReported = 0;   // the write failure is reported once per run

bool CreateTrail()
{
    auto* points = static_cast<PlanetTrailPoint*>(
        std::malloc(sizeof(PlanetTrailPoint) * kPlanetTrailStep));
    if (points == nullptr)
        return false;
    g_planetTrail = points;
    g_planetTrailCount = 0;
    g_planetTrailCapacity = kPlanetTrailStep;
    g_planetTrailLimit = kPlanetTrailLimit;
    g_planetTrailFull = 0;
    return true;
}

// Appends the ten bodies (step 10 of the computation).
void AppendTrailPoints()
{
    for (int32_t body = 0; body < kComputedBodyCount; ++body) {
        const SolarBodyRecord& rec = g_solarBodies[body];
        PlanetTrailPoint p;
        int32_t x = 0, y = 0;
        if (rec.ra >= 0.0f && ProjectToChart(rec.ra, rec.dec, &x, &y) && InsideChart(x, y)) {
            p.x = static_cast<int16_t>(x);
            p.y = static_cast<int16_t>(y);
        } else {
            p.x = kTrailOffChart;
            p.y = kTrailOffChart;
        }
        p.body = static_cast<uint8_t>(body);
        p.jd = rec.jd;
        p.ra = rec.ra;
        p.dec = rec.dec;
        p.magnitude = rec.magnitude;
        p.illuminatedPercent = rec.illuminatedPercent;
        p.earthDistance = rec.earthDistance;
        p.sunDistance = rec.sunDistance;
        p.elongation = rec.elongation;
        p.semidiameter = rec.semidiameter;
        g_planetTrail[g_planetTrailCount++] = p;
        if (g_planetTrailCount >= g_planetTrailLimit) {
            g_planetTrailFull = 1;
            return;
        }
        if (g_planetTrailCount >= g_planetTrailCapacity) {
            const int32_t grown = g_planetTrailCapacity + kPlanetTrailStep;
            auto* points = static_cast<PlanetTrailPoint*>(
                std::realloc(g_planetTrail, sizeof(PlanetTrailPoint) * grown));
            if (points == nullptr) {
                FreePlanetTrail();
                return;
            }
            g_planetTrail = points;
            g_planetTrailCapacity = grown;
        }
    }
}

}  // namespace

std::vector<uint8_t> EncodeSolarBodyTable()
{
    ByteWriter w;
    for (const SolarBodyRecord& r : g_solarBodies) {
        w.F64(r.jd);
        w.F32(r.ra);
        w.I32(r.dec);
        w.F32(r.magnitude);
        w.U8(r.illuminatedPercent);
        w.F32(r.earthDistance);
        w.F32(r.sunDistance);
        w.I16(r.elongation);
        w.F32(r.semidiameter);
        w.I32(r.screenX);
        w.I32(r.screenY);
    }
    return w.bytes();
}

void ComputePlanetPositions(double jd, int32_t reserved, int32_t recordTrail)
{
    (void)reserved;
    if (recordTrail != 0 && g_planetTrail == nullptr)
        CreateTrail();
    if (recordTrail == 0 && g_planetTrail != nullptr)
        FreePlanetTrail();
    if (jd < 0.0)
        jd = CurrentJulianDate();

    const EarthSeriesMemo earthOnce;   // the Sun and the seven planets
    SolarBodyRecord& sun = g_solarBodies[kBodySun];
    sun.jd = jd;
    sun.magnitude = kSunMagnitude;
    sun.sunDistance = 0.0f;
    sun.elongation = kNoElongation;
    sun.illuminatedPercent = 0;
    int sunDec = 0;
    if (!ComputeSunFromSeries(jd, &sun.earthDistance, &sun.semidiameter, &sun.ra, &sunDec))
        sun.ra = -1.0f;
    sun.dec = sunDec;
    const float sunRa = sun.ra;

    // Without the Sun (its series missing) the Moon is still computed, but
    // has no phase or elongation; the planets need the same series and fail.
    SolarBodyRecord& moon = g_solarBodies[kBodyMoon];
    moon.jd = jd;
    moon.ra = -1.0f;
    if (sunRa < 0.0f) {
        moon.elongation = kNoElongation;
        moon.illuminatedPercent = 0;
        moon.magnitude = 0.0f;
    }
    if (!ComputeMoonPosition(jd, sunRa, &moon.earthDistance, &moon.sunDistance,
                             &moon.illuminatedPercent, &moon.elongation, &moon.magnitude,
                             &moon.semidiameter, &moon.ra, &moon.dec))
        moon.ra = -1.0f;

    for (int32_t body = kBodyMercury; body <= kBodyNeptune; ++body) {
        SolarBodyRecord& rec = g_solarBodies[body];
        rec.jd = jd;
        if (!ComputePlanetPosition(body, jd, &rec.earthDistance, &rec.sunDistance,
                                   &rec.illuminatedPercent, &rec.elongation, &rec.magnitude,
                                   &rec.semidiameter, &rec.ra, &rec.dec, sunRa))
            rec.ra = -1.0f;
    }

    SolarBodyRecord& pluto = g_solarBodies[kBodyPluto];
    pluto.jd = jd;
    if (!ComputePlutoPosition(jd, &pluto.earthDistance, &pluto.sunDistance,
                              &pluto.illuminatedPercent, &pluto.elongation, &pluto.magnitude,
                              &pluto.semidiameter, &pluto.ra, &pluto.dec))
        pluto.ra = -1.0f;

    if (WriteFileAtomically(kPlanetsPosFileName, EncodeSolarBodyTable(), kScratch) != kWriteOk &&
        !g_planetsPosFailureReported) {
        g_planetsPosFailureReported = 1;
        NoteSolarMessage("Error opening file PLANETS.POS");
    }

    if (recordTrail != 0 && !g_planetTrailFull && g_planetTrail != nullptr)
        AppendTrailPoints();
    ShowPendingSolarMessage();
}

void FreePlanetTrail()
{
    std::free(g_planetTrail);
    g_planetTrail = nullptr;
    g_planetTrailCount = 0;
    g_planetTrailCapacity = 0;
    g_planetTrailFull = 0;
}

void ResetSolarBodyTable()
{
    for (SolarBodyRecord& r : g_solarBodies)
        r = SolarBodyRecord{};
}

void ResetSolarSystemState()
{
    ResetSolarBodyTable();
    FreePlanetTrail();
    g_planetTrailLimit = kPlanetTrailLimit;
    FreePlanetSeries();
    FreePlutoTable();
    for (double& c : kMoonCoefficients)
        c = 0.0;
    g_moonDataLoaded = 0;
    g_planetsPosFailureReported = 0;
    g_solarSysHooks = SolarSysHooksRecord{};
    ShowPendingSolarMessage();   // with the hook empty: forgets it
}

bool IsSoundStoredPlace(double jd, float ra, int32_t dec, float earthDistance, float sunDistance,
                        bool notComputedAllowed)
{
    constexpr float kSecondsPerDay = 86400.0f;    // a float right ascension may round up to it
    constexpr int32_t kQuarterTurn = 324000;      // arc seconds
    if (!std::isfinite(jd))
        return false;
    const bool notComputed = notComputedAllowed && ra == -1.0f;
    if (!notComputed && !(ra >= 0.0f && ra <= kSecondsPerDay))
        return false;
    if (dec < -kQuarterTurn || dec > kQuarterTurn)
        return false;
    return std::isfinite(earthDistance) && std::isfinite(sunDistance);
}
