// The solar-system series files as the program uses them: each read and then
// the table of the Sun, Moon, planets and Pluto computed for some dates and
// listed as ephem.txt lists it.
//
// Files: 0 PLANETS.NDX, 1 PLANETS.BIN, 2 moondat.bin, 3 plutodat.bin; an
// empty file is left missing. Selector bits 0-1: which date list.
#include "fuzz_support.h"
#include "solarsys/ephemeris_text.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/pluto_data_file.h"
#include "solarsys/solar_bodies.h"
#include "testsupport/globals_reset.h"

int FuzzSolarsysFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 4);
    ResetGlobalsForTest();
    PutFuzzFile(kPlanetIndexFileName, in.files[0], true);
    PutFuzzFile(kPlanetTermFileName, in.files[1], true);
    PutFuzzFile(kMoonDataFileName, in.files[2], true);
    PutFuzzFile(kPlutoDataFileName, in.files[3], true);
    (void)LoadMoonCoefficients();
    static const double kDates[4][2] = {
        {2451545.0, 2460676.5}, {2415020.5, 2488069.5}, {0.5, 5373484.5}, {-1.0e6, 1.0e9}};
    for (double jd : kDates[in.selector & 3]) {
        ComputePlanetPositions(jd, 0, 0);
        (void)SolarSystemEphemerisText();
    }
    return 0;
}
