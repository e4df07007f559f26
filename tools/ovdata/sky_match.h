// Finding the same star in two catalogues by position.
//
// The reference places are held in declination bands of one degree, each
// sorted by right ascension, so that a query looks only at the stars of a
// small box around it: the 1.9 million Tycho-2 stars are matched against the
// 0.6 million of tycho_pos.bin in about a second.
#pragma once

#include <cstdint>
#include <vector>

struct SkyPoint {
    double raDeg = 0.0;    // 0-360 (values outside are wrapped)
    double decDeg = 0.0;   // -90 to +90
};

// The place of a catalogue record: right ascension in 0.01 s of time,
// declination in 0.1 arc second.
SkyPoint SkyPointOfRecord(int32_t ra, int32_t dec);

class SkyMatcher {
public:
    // radiusArcsec: the largest separation that counts as a match; at most
    // one degree (the band height).
    SkyMatcher(const std::vector<SkyPoint>& reference, double radiusArcsec);

    // True when a reference point lies within the radius of p (boundary
    // included).
    bool HasNeighbour(const SkyPoint& p) const;

    // The index in reference of the point nearest to p within radiusArcsec
    // (at most the matcher's radius; boundary included); -1 when none is.
    int64_t Nearest(const SkyPoint& p, double radiusArcsec) const;

private:
    struct Entry {
        double raDeg;
        double decDeg;
        int64_t index;   // in the reference given
    };
    int32_t BandOf(double decDeg) const;
    // Calls visit(entry) for each entry of the band within raHalfWidthDeg of
    // p's right ascension (across 0h too) and radiusDeg of its declination;
    // stops, returning true, when visit returns true.
    template <typename Visit>
    bool ScanBand(int32_t band, const SkyPoint& p, double raHalfWidthDeg, double radiusDeg, Visit visit) const;

    double radiusArcsec_;
    double radiusDeg_;
    std::vector<std::vector<Entry>> bands_;   // by declination, each sorted by RA
};

// Separation of two points in arc seconds (Vincenty's formula, exact at every
// distance).
double SkySeparationArcsec(const SkyPoint& a, const SkyPoint& b);
