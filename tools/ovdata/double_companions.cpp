/*
 * Finds a double star's companion by stepping from the primary along the measured angle and
 * separation and taking the nearest catalogue star around that place. ReadShippedStars merges two
 * star files into one list, which CompanionFinder owns. Its matcher is built over the places in
 * the same order, so a match's index leads straight to the star's magnitude.
 */
#include "double_companions.h"

#include <algorithm>
#include <cmath>

#include "star_targets.h"
#include "stars/star_pos_files.h"

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

std::vector<SkyPoint> PlacesOf(const std::vector<CatalogueStar>& stars)
{
    std::vector<SkyPoint> places;
    places.reserve(stars.size());
    for (const CatalogueStar& s : stars)
        places.push_back(s.place);
    return places;
}

}  // namespace

SkyPoint PlaceAtOffset(const SkyPoint& from, double separationArcsec, double angleDeg)
{
    const double d = separationArcsec / 3600.0 * kRad;
    const double a = angleDeg * kRad;
    const double dec1 = from.decDeg * kRad;
    const double sinDec = std::sin(dec1) * std::cos(d) + std::cos(dec1) * std::sin(d) * std::cos(a);
    // Rounding near a pole can push the sine just past 1, for which asin would give NaN.
    const double dec2 = std::asin(std::clamp(sinDec, -1.0, 1.0));
    const double dRa = std::atan2(std::sin(a) * std::sin(d) * std::cos(dec1),
                                  std::cos(d) - std::sin(dec1) * sinDec);
    // fmod keeps the sign, so -0.5 stays negative and becomes 359.5 below.
    double ra = std::fmod(from.raDeg + dRa / kRad, 360.0);
    if (ra < 0.0)
        ra += 360.0;
    return SkyPoint{ra, dec2 / kRad};
}

double CompanionSearchRadiusArcsec(double separationArcsec)
{
    // Written as a negation so that a NaN separation also gives 0.
    if (!(separationArcsec >= kClosestCompanionArcsec))
        return 0.0;
    const double radius = std::clamp(separationArcsec * kCompanionRadiusFraction, kCompanionRadiusMinArcsec,
                                     kCompanionRadiusMaxArcsec);
    // The cap matters below 3": at 2" the minimum of 1" is cut to 0.67".
    return std::min(radius, separationArcsec / 3.0);
}

// stars_ is declared before matcher_ and so is filled first; PlacesOf must read it, as the
// parameter has been moved from. The matcher gets the largest radius a search can use.
CompanionFinder::CompanionFinder(std::vector<CatalogueStar> stars)
    : stars_(std::move(stars)), matcher_(PlacesOf(stars_), kCompanionRadiusMaxArcsec)
{
}

bool CompanionFinder::FindMagnitude(const SkyPoint& primary, double separationArcsec, double angleDeg,
                                    float* magnitude) const
{
    const double radius = CompanionSearchRadiusArcsec(separationArcsec);
    if (radius <= 0.0)
        return false;
    const int64_t n = matcher_.Nearest(PlaceAtOffset(primary, separationArcsec, angleDeg), radius);
    if (n < 0)
        return false;
    *magnitude = stars_[static_cast<size_t>(n)].magnitude;
    return true;
}

bool ReadShippedStars(const std::string& folder, std::vector<CatalogueStar>* stars, std::string* message)
{
    stars->clear();
    CatalogueZoneIndex index;
    std::vector<uint8_t> bytes;
    const std::string tychoPos = folder + "/" + kTychoPosFile;
    if (ReadZoneIndexedFile(tychoPos, kStarPosRecordBytes, &index, &bytes) != kStarFileOk) {
        *message = "cannot read " + tychoPos;
        return false;
    }
    for (size_t at = 0; at + kStarPosRecordBytes <= bytes.size(); at += kStarPosRecordBytes) {
        const StarPosRecord r = DecodeStarPosRecord(bytes.data() + at);
        // The file holds tenths of a magnitude: 65 becomes 6.5.
        stars->push_back(CatalogueStar{SkyPointOfRecord(r.ra, r.dec), r.magnitude / 10.0f});
    }
    const std::string tycho2Pos = folder + "/" + kStarCatalogSubfolder + "/" + kTycho2PosFile;
    if (ReadZoneIndexedFile(tycho2Pos, kTycho2PosRecordBytes, &index, &bytes) != kStarFileOk) {
        *message = "cannot read " + tycho2Pos;
        return false;
    }
    for (size_t at = 0; at + kTycho2PosRecordBytes <= bytes.size(); at += kTycho2PosRecordBytes) {
        const Tycho2PosRecord r = DecodeTycho2PosRecord(bytes.data() + at);
        // Stars without VT are left out, since their magnitude would not be comparable; here the
        // unit is hundredths, so 1150 becomes 11.5.
        if ((r.flags & kTycho2NoVtBit) == 0)
            stars->push_back(CatalogueStar{SkyPointOfRecord(r.ra, r.dec), r.magnitude / 100.0f});
    }
    return true;
}
