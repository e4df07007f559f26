// Solar-system data from npm astronomia 4.3.0 (MIT):
//
// PLANETS.NDX, PLANETS.BIN  data/vsop87Bearth.js (record 0) and
//                           data/vsop87D{mercury,venus,earth,mars,jupiter,
//                           saturn,uranus,neptune}.js (records 1-8): the full
//                           VSOP87 B and D series, no truncation. The D files
//                           hold four [NaN, NaN, NaN] rows (one in Uranus
//                           L4, one in Neptune L4, two in Neptune B3), which
//                           are dropped; any other term that is not finite
//                           is refused. 34,141 terms remain; Neptune starts
//                           at term 32,212, within the int16 first index.
// moondat.bin               src/moonposition.js: the polynomials of L', D,
//                           M, M', F and the rows of tables 47.A and 47.B,
//                           checked row by row against the routine's own
//                           argument and sign table (moon_data_file.h).
// plutodat.bin              src/pluto.js: the 43-term table of the second
//                           edition of the published method, whose constant
//                           terms (238.958116, -3.908239, 40.7241346) the
//                           routine uses; the builder checks they are there.
#pragma once

#include "builder.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/pluto_data_file.h"

#include <string>

// Terms the pinned VSOP87 files hold once the four NaN rows are dropped.
inline constexpr int kVsop87TermsExpected = 34141;

// A series that may hold rows of three NaNs, dropped when met: which
// coordinate ('L', 'B' or 'R'), which power, how many rows at most.
struct NanAllowance {
    char coordinate;
    int power;
    int rows;
};

// Parses one VSOP87 module (an object with L, B and R, each holding the
// powers "0" to "5" as arrays of [A, B, C]) into body. Rows of three NaNs are
// dropped where allowed (*dropped counts them); any other value that is not
// finite, a row not of three numbers or a power outside 0-5 is refused with
// the line in *message.
[[nodiscard]] bool ParseVsop87Module(const std::string& text, const std::vector<NanAllowance>& allow,
                                     PlanetSeriesBody* body, int* dropped, std::string* message);

// Parses the lunar module: the five fundamental-argument polynomials and the
// two term tables (rows of D, M, M', F and coefficients), checking every
// row's multipliers against the routine's table.
[[nodiscard]] bool ParseLunarModule(const std::string& text, PublishedLunarTables* tables,
                                    std::string* message);

// Parses the Pluto module: 43 rows of nine numbers (i, j, k, then longitude,
// latitude and radius coefficients of sin and cos, in degrees and au),
// converted to the file's units (1e-6 degree, 1e-7 au). Refuses a value that
// is not a whole number of those units, and a module without the constant
// terms the routine uses.
[[nodiscard]] bool ParsePlutoModule(const std::string& text, PlutoTable* table,
                                    std::string* message);

BuildStatus BuildPlanetSeriesFiles(const BuildContext& ctx, std::string* message);
BuildStatus BuildMoonDataFile(const BuildContext& ctx, std::string* message);
BuildStatus BuildPlutoDataFile(const BuildContext& ctx, std::string* message);
