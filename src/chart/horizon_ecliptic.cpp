// Horizon and ecliptic layers.
#include "chart/horizon_ecliptic.h"

#include <cmath>

#include "chart/chart_layers.h"
#include "chart/coord_utils.h"
#include "chart/projection.h"
#include "platform/device_context.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

std::array<EclipticPoint, kEclipticPointCount> g_eclipticPoints{};
int32_t g_eclipticTableBuilt = 0;

namespace {

constexpr double kTwoPi = 6.28318530717958;     // as the ecliptic table has always used it
constexpr double kObliquityArcsec = 84381.448;  // J2000 mean obliquity
constexpr float kDaySeconds = 86400.0f;
constexpr int32_t kHalfDaySeconds = 43200;
constexpr double kJdJ2000 = 2451545.0;          // the chart's equinox

// Draws a run of points, lifting the pen where `visible` says no.
class PenTrail {
public:
    explicit PenTrail(DeviceContext* dc) : dc_(dc) {}
    void Lift() { down_ = false; }
    void Visit(int32_t x, int32_t y)
    {
        if (down_) {
            dc_->LineTo(x, y);
        } else {
            dc_->MoveTo(x, y);
            down_ = true;
        }
    }

private:
    DeviceContext* dc_;
    bool down_ = false;
};

}  // namespace

void BuildHorizonPoints(float lst, double latitudeDeg, std::array<HorizonPoint, kHorizonPointCount>* points)
{
    const double phi = latitudeDeg * kDegToRad;
    auto& p = *points;
    for (int j = 0; j <= 180; ++j) {
        const double a = j * kDegToRad;
        const double d = std::asin(-std::cos(phi) * std::cos(a));
        const auto decArcsec = static_cast<int32_t>(d / kArcsecToRad);
        double hourAngle = std::atan2(std::tan(a), std::sin(phi)) / kSecTimeToRad;
        if (hourAngle < 0.0)
            hourAngle += kHalfDaySeconds;
        float ra = lst + static_cast<float>(hourAngle);
        if (ra > kDaySeconds)
            ra -= kDaySeconds;
        // Writes in this order; later writes win where indices meet (j = 0, 180).
        p[j].ra = ra;
        p[j].dec = decArcsec;
        p[360 - j].ra = lst - static_cast<float>(hourAngle);
        p[180 + j].dec = -decArcsec;
    }
}

void BuildChartHorizonPoints(double jd, double latitudeDeg, std::array<HorizonPoint, kHorizonPointCount>* points)
{
    // The sidereal time places the horizon in the mean equinox of the date;
    // the chart is J2000, so every point is carried back.
    BuildHorizonPoints(LocalSiderealTime(jd), latitudeDeg, points);
    const PrecessionRotation toJ2000 = PrecessionBetween(jd, kJdJ2000);
    for (HorizonPoint& point : *points) {
        double raDeg = 0.0;
        double decDeg = 0.0;
        ApplyPrecession(toJ2000, static_cast<double>(point.ra) * kSecTimeToRad, point.dec * kArcsecToRad, &raDeg,
                        &decDeg);
        const double ra = raDeg * kDegToRad;
        const double dec = decDeg * kDegToRad;
        if (!std::isfinite(ra) || !std::isfinite(dec))
            continue;   // a date that is not a number keeps the unprecessed line
        point.ra = static_cast<float>(ra / kSecTimeToRad);
        point.dec = static_cast<int32_t>(std::lround(dec / kArcsecToRad));
    }
}

void BuildEclipticTable()
{
    const double e = kObliquityArcsec * kArcsecToRad;
    for (int i = 0; i < kEclipticPointCount - 1; ++i) {
        const double l = (i / 2.0) * kDegToRad;
        double a = std::atan2(std::sin(l) * std::cos(e), std::cos(l));
        if (a < 0.0)
            a += kTwoPi;
        g_eclipticPoints[i].ra = static_cast<int32_t>(a / kSecTimeToRad * 100.0 + 0.5);
        g_eclipticPoints[i].dec = static_cast<int32_t>(std::asin(std::sin(l) * std::sin(e)) / kArcsecToRad * 10.0);
    }
    g_eclipticPoints[kEclipticPointCount - 1] = g_eclipticPoints[0];
    g_eclipticTableBuilt = 1;
}

void DrawHorizon(DeviceContext* dc, int device)
{
    std::array<HorizonPoint, kHorizonPointCount> points;
    BuildChartHorizonPoints(CurrentJulianDate(), ViewParams.siteLatitude, &points);
    dc->SelectPen(ElementPen(device, kElementHorizon));
    PenTrail trail(dc);
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    // Every point is drawn, whatever the centre: the line closes on itself.
    for (const HorizonPoint& point : points) {
        int32_t x = 0;
        int32_t y = 0;
        if (!ProjectToChart(point.ra, point.dec, &x, &y)) {
            trail.Lift();
            continue;
        }
        if ((x < 0 || x > w) && (y < 0 || y > h)) {
            trail.Lift();
            continue;
        }
        trail.Visit(x, y);
    }
    dc->SelectPen(kBlackPen);
}

void DrawEcliptic(DeviceContext* dc, int device)
{
    if (!g_eclipticTableBuilt)
        return;
    if (ChartState.visibleDecMax < -kEclipticDecReach || ChartState.visibleDecMin > kEclipticDecReach)
        return;
    dc->SelectPen(ElementPen(device, kElementEcliptic));
    PenTrail trail(dc);
    for (const EclipticPoint& point : g_eclipticPoints) {
        int32_t x = 0;
        int32_t y = 0;
        if (!ProjectToChart(point.ra / 100.0f, point.dec / 10, &x, &y)) {
            trail.Lift();
            continue;
        }
        trail.Visit(x, y);
    }
    dc->SelectPen(kBlackPen);
}

void ResetHorizonEclipticDefaults()
{
    g_eclipticPoints = {};
    g_eclipticTableBuilt = 0;
}
