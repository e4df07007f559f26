// The companions of the double stars among the stars the program ships.
//
// The double-star source gives each pair one measure of its companion, the
// position angle and separation from the primary, but not its brightness.
// Where the shipped star files (tycho_pos.bin, tycho2_pos.bin) hold a star at
// the place that measure points to, that star is the companion, and its
// magnitude is the pair's secondary magnitude. Pairs closer than the star
// files resolve keep an unknown secondary magnitude.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sky_match.h"

// Pairs closer than this (arc seconds) are not looked for: the star files do
// not resolve them.
inline constexpr double kClosestCompanionArcsec = 2.0;
// The search radius around the measured place: a tenth of the separation,
// from 1" to 5", and never more than a third of the separation, so that the
// primary itself can never be taken for its companion.
inline constexpr double kCompanionRadiusFraction = 0.1;
inline constexpr double kCompanionRadiusMinArcsec = 1.0;
inline constexpr double kCompanionRadiusMaxArcsec = 5.0;

// The place at separationArcsec from `from` towards position angle angleDeg
// (degrees from north through east), on the sphere.
SkyPoint PlaceAtOffset(const SkyPoint& from, double separationArcsec, double angleDeg);

// The radius (arc seconds) within which a star is taken for the companion of
// a pair of this separation; 0 for a pair too close to look for.
double CompanionSearchRadiusArcsec(double separationArcsec);

struct CatalogueStar {
    SkyPoint place;
    float magnitude = 0.0f;
};

class CompanionFinder {
public:
    explicit CompanionFinder(std::vector<CatalogueStar> stars);

    // The magnitude of the star nearest to the place the measure points to,
    // within the search radius; false when there is none or the pair is too
    // close to look for.
    [[nodiscard]] bool FindMagnitude(const SkyPoint& primary, double separationArcsec, double angleDeg,
                                     float* magnitude) const;

private:
    std::vector<CatalogueStar> stars_;
    SkyMatcher matcher_;
};

// The stars of tycho_pos.bin (program folder) and STARDATA/tycho2_pos.bin
// (VT; a star with only BT is left out) in folder. False, with *message,
// when a file cannot be read.
[[nodiscard]] bool ReadShippedStars(const std::string& folder, std::vector<CatalogueStar>* stars,
                                    std::string* message);
