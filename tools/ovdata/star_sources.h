// Star data from public sources, as the star targets of the builder read it.
//
// - d3-celestial data/stars.14.json: GeoJSON points of 118,216 Hipparcos
//   stars; feature id = HIP number, coordinates [RA degrees (-180..180),
//   Dec degrees], properties mag (V) and bv (text, may be empty).
// - stellarium-data stars/default/stars_L_T*.cat: packed zone catalogues
//   (DecodeZoneStarCatalogue below) with stars_hip_sp_*.cat, the list of
//   spectral type texts their Hipparcos records index.
// - stellarium-data stars/default/cross-id.dat: "HIP<TAB>component<TAB>SAO
//   <TAB>HD<TAB>HR" lines, '#' comments.
// - stellarium-data stars/default/hip_pm.dat: "HIP<TAB>pmRA<TAB>pmDE" (mas/yr).
// - stellarium-data stars/default/name.fab: "HIP|designation_Con" lines,
//   the designation a Greek letter with an optional superscript digit
//   ("γ1_And"), a Flamsteed number ("21_And") or a Latin letter.
// - stellarium-data skycultures/western/star_names.fab: 'HIP|_("Name") refs'
//   lines, the first line of a star giving its usual name.
// - astrometry-data-tycho2-07-littleendian index-tycho2-07.littleendian.fits:
//   ReadTycho2Index below.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

inline constexpr double kNoSourceValue = std::numeric_limits<double>::quiet_NaN();

// One star of a public catalogue, J2000 position.
struct SourceStar {
    int32_t hip = 0;                 // Hipparcos number, 0 none
    double raDeg = 0.0;              // 0-360
    double decDeg = 0.0;
    double vMag = 0.0;
    double bv = kNoSourceValue;      // B-V, NaN none
    int32_t spectralIndex = 0;       // index into the spectral type list, 0 none
    double parallaxMas = kNoSourceValue;
};

[[nodiscard]] bool ParseHipparcosJson(const std::string& text, std::vector<SourceStar>* stars,
                                      std::string* message);

// The packed zone catalogues (one file per level of a geodesic grid).
// Header, 32 bytes little-endian: uint32 magic 0x835F040A, int32 record kind
// (0: 28-byte records with HIP number, spectral index and parallax; 1: 10-byte
// bit-packed records; 2: 6-byte bit-packed records), int32 major and minor
// version, int32 level L, int32 magnitude minimum, range and steps
// (magnitudes in milli-magnitudes: min + index x range / steps). Then
// 20 x 4^L uint32 star counts, one per zone of the grid, then each zone's
// records. A record gives the star's place as two offsets x0, x1 from the
// zone's centre along the zone's east and north axes, in units of the
// grid's position scale (gnomonic: the place is centre + s x0 axis0 +
// s x1 axis1, normalised); B-V is index / 31.75 - 0.5.
[[nodiscard]] bool DecodeZoneStarCatalogue(const std::vector<uint8_t>& bytes,
                                           std::vector<SourceStar>* stars, std::string* message);

// The spectral type texts, one per '\n'-separated line; entry 0 is empty.
std::vector<std::string> ParseSpectralTypeList(const std::vector<uint8_t>& bytes);

struct CrossIds {
    int32_t sao = 0;
    int32_t hd = 0;
};
// HIP to SAO and HD numbers (first line of a HIP number wins).
std::map<int32_t, CrossIds> ParseCrossIds(const std::string& text);

struct ProperMotion {
    double raMas = 0.0;    // mas/yr, x cos Dec
    double decMas = 0.0;   // mas/yr
};
std::map<int32_t, ProperMotion> ParseProperMotions(const std::string& text);

struct StarDesignation {
    uint8_t bayer = 0;         // 1-24 alpha-omega, 0 none
    uint8_t superscript = 0;   // 0 none
    uint8_t flamsteed = 0;     // 0 none
};
// HIP to Bayer letter and Flamsteed number; the first Greek letter and the
// first number of a star win.
std::map<int32_t, StarDesignation> ParseDesignations(const std::string& text);

// Bayer code 1-24 of a Greek letter given as UTF-8 ("α" 1 ... "ω" 24), 0 for
// any other text.
uint8_t BayerCodeOfGreekLetter(const std::string& utf8);

// HIP to proper name (UTF-8), the first name of each star.
std::map<int32_t, std::string> ParseProperNames(const std::string& text);

// Reads the Tycho-2 stars of the astrometry index: the binary table
// "kdtree_data_stars" (rows of three little-endian uint32 unit-vector
// components, scaled by the 7 doubles of "kdtree_range_stars": minimum x,
// y, z, maximum x, y, z, scale; value = min + u / scale) and the big-endian
// float column "MAG_VT" of the same row count. Stars without a finite VT
// are skipped.
[[nodiscard]] bool ReadTycho2Index(const std::string& path, std::vector<SourceStar>* stars,
                                   std::string* message);
