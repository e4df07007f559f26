// Data builder targets of the solar system's user files and pictures:
// comet.txt from the comet elements of kstars-data (cometels.json.gz), the
// planet pictures of Mars to Neptune drawn here.
//
// comet.txt belongs to the user once written (the comet editor changes it),
// so it is written only when the output folder does not hold one yet, even on
// a full rebuild.
#pragma once

#include "source_text.h"

#include <string>
#include <vector>

#include "builder.h"
#include "source_text.h"
#include "solarsys/asteroid_elements.h"
#include "solarsys/minor_body.h"

// One comet of the source as the comet file holds it, or the reason it is
// left out.
struct CometSourceEntry {
    CometElements elements;
    std::string skipReason;   // empty when the comet goes into the file
};

// Parses the comets of cometels.json (uncompressed JSON text). Name from the
// parentheses (after the slash for numbered periodic comets), designation to
// 12 characters, G = the source's H and K = 2.5 n (n its slope, "G"),
// equinox 2000.0. False with a message when the text is not the expected
// list.
// Names pass through text (the target's Windows-1252 converter; a local one
// when null): a name the code page lacks is left blank and counted.
[[nodiscard]] bool ParseCometSource(const std::string& json, std::vector<CometSourceEntry>* comets,
                                    std::string* message, SourceText* text = nullptr);

// The comet.txt lines of the comets; each line the comet parser would refuse
// is left out and named in *skipped.
std::vector<std::string> CometFileLines(const std::vector<CometSourceEntry>& comets,
                                        std::vector<std::string>* skipped);

// Orbit-group bits of code 1 from the perihelion q and aphelion Q (au):
// bit 0 Earth crossers (q < 1.0167 and Q > 0.9833, Earth's aphelion and
// perihelion), bit 1 perihelion below 1.0167, bit 2 Amors (1.0167 <= q <
// 1.3), bit 3 Mars crossers (1.3 <= q < 1.6660, Mars's aphelion, and Q >
// 1.3814, its perihelion), bit 4 outer-planet crossers (Q > 4.9501,
// Jupiter's perihelion).
int16_t OrbitGroupBits(double q, double Q);

// Parses the JPL small-body list of asteroids.dat (JSON with "fields" and
// "data"): number and name from full_name (number 0 and the provisional
// designation as the name when unnumbered), H, G (0.15 where missing),
// epoch from epoch_mjd, M, omega, node, i, e, a, diameter when given, code 1
// from q and Q. A record without H is kept with H missing (-9.9, written
// blank); a record without an element is left out and counted in *skipped.
[[nodiscard]] bool ParseAsteroidSource(const std::string& json, std::vector<AsteroidElements>* asteroids,
                                       int* skipped, std::string* message, SourceText* text = nullptr);

BuildStatus BuildAsteroidFiles(const BuildContext& ctx, std::string* message);

BuildStatus BuildCometFile(const BuildContext& ctx, std::string* message);
BuildStatus BuildPlanetPictures(const BuildContext& ctx, std::string* message);

// Output names of the planet pictures: "!" and "_" + stem + size + ".bmp" of
// Mars to Neptune, five sizes.
std::vector<std::string> PlanetPictureOutputs();
