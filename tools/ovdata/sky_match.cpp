#include "sky_match.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr double kBandHeightDeg = 1.0;
constexpr int32_t kBandCount = 180;

double WrapRa(double raDeg)
{
    double ra = std::fmod(raDeg, 360.0);
    if (ra < 0.0)
        ra += 360.0;
    return ra;
}

}  // namespace

SkyPoint SkyPointOfRecord(int32_t ra, int32_t dec)
{
    return SkyPoint{ra / 24000.0, dec / 36000.0};
}

double SkySeparationArcsec(const SkyPoint& a, const SkyPoint& b)
{
    const double dra = (a.raDeg - b.raDeg) * kRad;
    const double sa = std::sin(a.decDeg * kRad), ca = std::cos(a.decDeg * kRad);
    const double sb = std::sin(b.decDeg * kRad), cb = std::cos(b.decDeg * kRad);
    const double x = cb * std::sin(dra);
    const double y = ca * sb - sa * cb * std::cos(dra);
    const double z = sa * sb + ca * cb * std::cos(dra);
    return std::atan2(std::sqrt(x * x + y * y), z) / kRad * 3600.0;
}

SkyMatcher::SkyMatcher(const std::vector<SkyPoint>& reference, double radiusArcsec)
    : radiusArcsec_(std::min(radiusArcsec, 3600.0)),
      radiusDeg_(radiusArcsec_ / 3600.0),
      bands_(kBandCount)
{
    for (size_t i = 0; i < reference.size(); ++i) {
        const SkyPoint& p = reference[i];
        bands_[static_cast<size_t>(BandOf(p.decDeg))].push_back(
            Entry{WrapRa(p.raDeg), p.decDeg, static_cast<int64_t>(i)});
    }
    for (std::vector<Entry>& band : bands_)
        std::sort(band.begin(), band.end(), [](const Entry& a, const Entry& b) { return a.raDeg < b.raDeg; });
}

int32_t SkyMatcher::BandOf(double decDeg) const
{
    const int32_t band = static_cast<int32_t>(std::floor((decDeg + 90.0) / kBandHeightDeg));
    return std::clamp(band, 0, kBandCount - 1);
}

template <typename Visit>
bool SkyMatcher::ScanBand(int32_t band, const SkyPoint& p, double half, double radiusDeg, Visit visit) const
{
    const std::vector<Entry>& entries = bands_[static_cast<size_t>(band)];
    auto scan = [&](double lo, double hi) {
        auto it = std::lower_bound(entries.begin(), entries.end(), lo,
                                   [](const Entry& e, double ra) { return e.raDeg < ra; });
        for (; it != entries.end() && it->raDeg <= hi; ++it)
            if (std::fabs(it->decDeg - p.decDeg) <= radiusDeg && visit(*it))
                return true;
        return false;
    };
    if (half >= 180.0)
        return scan(0.0, 360.0);
    const double lo = p.raDeg - half;
    const double hi = p.raDeg + half;
    // The window may reach across 0h on either side.
    if (lo < 0.0)
        return scan(0.0, hi) || scan(lo + 360.0, 360.0);
    if (hi >= 360.0)
        return scan(lo, 360.0) || scan(0.0, hi - 360.0);
    return scan(lo, hi);
}

namespace {

// Half the RA width of a search box of radiusDeg around p; near a pole the
// box spans the whole band.
double RaHalfWidth(const SkyPoint& p, double radiusDeg)
{
    const double cosDec = std::cos(std::min(89.999999, std::fabs(p.decDeg) + radiusDeg) * kRad);
    return std::min(180.0, radiusDeg / cosDec);
}

}  // namespace

bool SkyMatcher::HasNeighbour(const SkyPoint& query) const
{
    const SkyPoint p{WrapRa(query.raDeg), query.decDeg};
    const double half = RaHalfWidth(p, radiusDeg_);
    const int32_t first = BandOf(p.decDeg - radiusDeg_);
    const int32_t last = BandOf(p.decDeg + radiusDeg_);
    for (int32_t band = first; band <= last; ++band) {
        const bool found = ScanBand(band, p, half, radiusDeg_, [&](const Entry& e) {
            return SkySeparationArcsec(p, SkyPoint{e.raDeg, e.decDeg}) <= radiusArcsec_;
        });
        if (found)
            return true;
    }
    return false;
}

int64_t SkyMatcher::Nearest(const SkyPoint& query, double radiusArcsec) const
{
    const double radius = std::min(radiusArcsec, radiusArcsec_);
    const double radiusDeg = radius / 3600.0;
    const SkyPoint p{WrapRa(query.raDeg), query.decDeg};
    const double half = RaHalfWidth(p, radiusDeg);
    int64_t best = -1;
    double bestArcsec = radius;
    for (int32_t band = BandOf(p.decDeg - radiusDeg); band <= BandOf(p.decDeg + radiusDeg); ++band) {
        (void)ScanBand(band, p, half, radiusDeg, [&](const Entry& e) {
            const double d = SkySeparationArcsec(p, SkyPoint{e.raDeg, e.decDeg});
            if (d <= bestArcsec && (best < 0 || d < bestArcsec || e.index < best)) {
                best = e.index;
                bestArcsec = d;
            }
            return false;
        });
    }
    return best;
}
