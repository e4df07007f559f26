// Stereographic projection of the chart (forward with and without range test,
// inverse), the rotation update with the Zenith Up angle, the visible window
// and the survey-image test.
//
// The forward projection is the oblique stereographic projection centred on
// (centreRa, centreDec): x' = cos d sin dRA, y' = cosDec0 sin d - sinDec0 cos d
// cos dRA, k = 2 / (1 + cos c), scaled by R = H / (4 tan(field / 4)) so that
// the field's vertical extent fills the plot height.
#include <cmath>
#include <cstring>

#include "chart/coord_utils.h"
#include "chart/projection.h"
#include "chart/sky_image_coords.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

// Points whose cos c lies at or below this are the antipode of the centre (or
// within rounding of it): their projection is undefined.
constexpr double kAntipodeCosLimit = -1.0 + 1e-12;

// Largest projected offset from the plot middle that is turned into an integer,
// device units. Keeps W/2 - offset and the later flip W - x within int32 for
// any plot (the range-tested form refuses anything this far out anyway).
constexpr double kMaxProjectedOffset = 1073741824.0;   // 2^30

// Below this radius (device units) ChartToSky answers with the centre itself.
constexpr double kCentreRadiusLimit = 1e-16;

constexpr float kDaySeconds = 86400.0f;            // seconds of time in 24 hours
constexpr int32_t kQuarterTurnArcsec = 324000;     // 90 degrees
constexpr int32_t kWindowDecLimit = 323997;        // Dec window limit, arc seconds

// Chart turned by 180 degrees: Invert Field, reversed in South Up.
bool ChartTurned()
{
    return (ChartState.invert != 0) != (ChartState.orientationMode == kSouthUp);
}

int32_t TruncateOffset(double offset)
{
    if (offset > kMaxProjectedOffset)
        return static_cast<int32_t>(kMaxProjectedOffset);
    if (offset < -kMaxProjectedOffset)
        return -static_cast<int32_t>(kMaxProjectedOffset);
    if (std::isnan(offset))
        return 0;
    return static_cast<int32_t>(offset);
}

double ClampUnit(double v)
{
    if (v > 1.0)
        return 1.0;
    if (v < -1.0)
        return -1.0;
    return v;
}

// Rotated projection-plane coordinates of a sky position and its cos c.
struct PlanePoint {
    double xr;
    double yr;
    double cosC;
};

// The sine and cosine of the last declination and hour-angle offset
// projected. Lines of the chart are traced along a parallel (one
// declination) or a meridian (one right ascension) point by point, and the
// sine and cosine are the costly part of each point.
struct TrigMemo {
    int32_t dec = 0;
    double sinD = 0.0;
    double cosD = 1.0;
    double dRa = 0.0;
    double sinDRa = 0.0;
    double cosDRa = 1.0;
};
thread_local TrigMemo t_trigMemo;

PlanePoint ProjectToPlane(float ra, int32_t dec)
{
    TrigMemo& m = t_trigMemo;
    const double dRa = (static_cast<double>(ra) - static_cast<double>(g_chartCentreRa)) * kSecTimeToRad;
    if (dec != m.dec) {
        const double d = dec * kArcsecToRad;
        m.dec = dec;
        m.sinD = std::sin(d);
        m.cosD = std::cos(d);
    }
    // Compared as bits, so that a -0 offset is not taken for +0.
    if (std::memcmp(&dRa, &m.dRa, sizeof dRa) != 0) {
        m.dRa = dRa;
        m.sinDRa = std::sin(dRa);
        m.cosDRa = std::cos(dRa);
    }
    const double sinD = m.sinD;
    const double cosD = m.cosD;
    const double cosDRa = m.cosDRa;
    const double xp = cosD * m.sinDRa;
    const double yp = g_projCosCentreDec * sinD - g_projSinCentreDec * cosD * cosDRa;

    PlanePoint p{xp, yp, g_projCosCentreDec * cosD * cosDRa + g_projSinCentreDec * sinD};
    // The stored angle is tested, not rotationOn: a Free Rotation angle of 0
    // costs nothing, and North Up always has 0.
    if (ViewParams.rotationAngle != 0) {
        p.xr = ChartState.rotationCos * xp + ChartState.rotationSin * yp;
        p.yr = ChartState.rotationCos * yp - ChartState.rotationSin * xp;
    }
    return p;
}

double ScaleFactor(double cosC)
{
    return cosC <= -1.0 ? 1.0 : 2.0 / (1.0 + cosC);
}

int32_t PlotX(double xr, double k)
{
    int32_t x = g_chartWidthPx / 2 - TruncateOffset(g_projScale * xr * k);
    if (ChartTurned() != (ChartState.mirror != 0))
        x = g_chartWidthPx - x;
    return x;
}

int32_t PlotY(double yr, double k)
{
    int32_t y = g_chartHeightPx / 2 - TruncateOffset(g_projScale * yr * k);
    if (ChartTurned())
        y = g_chartHeightPx - y;
    return y;
}

}  // namespace

bool InsideChart(int32_t x, int32_t y)
{
    return x >= 0 && x <= g_chartWidthPx && y >= 0 && y <= g_chartHeightPx;
}

bool InsidePlotRect(int32_t x, int32_t y)
{
    return x >= ChartState.plotLeft && x <= ChartState.plotRight && y >= ChartState.plotTop &&
           y <= ChartState.plotBottom;
}

int ProjectToChart(float ra, int32_t dec, int32_t* x, int32_t* y)
{
    const PlanePoint p = ProjectToPlane(ra, dec);
    if (p.cosC <= kAntipodeCosLimit)
        return 0;
    const double k = ScaleFactor(p.cosC);

    const int32_t px = PlotX(p.xr, k);
    if (px > g_projClipMax || px < g_projClipMin)
        return 0;
    // x is written before y is tested: callers that look at x after a refusal
    // on y see the x of the refused point.
    *x = px;

    const int32_t py = PlotY(p.yr, k);
    if (py > g_projClipMaxY || py < g_projClipMinY)
        return 0;
    *y = py;
    return 1;
}

void ProjectToChartUnclipped(float ra, int32_t dec, int32_t* x, int32_t* y)
{
    const PlanePoint p = ProjectToPlane(ra, dec);
    const double k = ScaleFactor(p.cosC);
    *x = PlotX(p.xr, k);
    *y = PlotY(p.yr, k);
}

void ChartToSky(int32_t x, int32_t y, float* ra, int32_t* dec)
{
    double dx = (ChartState.plotLeft + ChartState.plotRight) / 2.0 - x;
    double dy = (ChartState.plotTop + ChartState.plotBottom) / 2.0 - y;
    const bool turned = ChartTurned();
    if (turned != (ChartState.mirror != 0))
        dx = -dx;
    if (turned)
        dy = -dy;

    double xr = dx;
    double yr = dy;
    if (ViewParams.rotationAngle != 0) {
        xr = ChartState.rotationCos * dx - ChartState.rotationSin * dy;
        yr = ChartState.rotationCos * dy + ChartState.rotationSin * dx;
    }

    const double rho = std::sqrt(xr * xr + yr * yr);
    const double c = 2.0 * std::atan2(rho, 2.0 * g_projScale);
    if (std::fabs(rho) <= kCentreRadiusLimit) {
        *ra = g_chartCentreRa;
        *dec = g_chartCentreDec;
        return;
    }
    const double sinC = std::sin(c);
    const double cosC = std::cos(c);

    // Rounding can carry the sine a hair past 1 near the poles.
    const double sinDec = ClampUnit(cosC * g_projSinCentreDec + yr * sinC * g_projCosCentreDec / rho);
    *dec = static_cast<int32_t>(std::asin(sinDec) / kArcsecToRad);

    const double raSec = g_chartCentreRa +
        std::atan2(xr * sinC, rho * g_projCosCentreDec * cosC - yr * g_projSinCentreDec * sinC) /
            kSecTimeToRad;
    float r = static_cast<float>(raSec);
    if (r < 0.0f)
        r += kDaySeconds;
    if (r > kDaySeconds)
        r -= kDaySeconds;
    *ra = r;
}

void UpdateChartRotation()
{
    switch (ChartState.orientationMode) {
    case kNorthUp:
    case kSouthUp:
        ViewParams.rotationAngle = 0;
        ChartState.rotationOn = 0;
        break;
    case kZenithUp:
        // The angle follows the sky only when something moved the chart, the
        // time or the site; otherwise the one computed last stays.
        ChartState.rotationOn = 1;
        if (ChartState.zenithUpRecompute) {
            ChartState.zenithUpRecompute = 0;
            ViewParams.rotationAngle = ComputeZenithUpAngle();
        }
        break;
    case kFreeRotation:
        ChartState.rotationOn = 1;
        break;
    default:
        break;
    }

    if (ChartState.rotationOn && (ViewParams.rotationAngle >= 360 || ViewParams.rotationAngle <= -360))
        ViewParams.rotationAngle %= 360;

    const double a = ViewParams.rotationAngle * kDegToRad;
    ChartState.rotationSin = std::sin(a);
    ChartState.rotationCos = std::cos(a);
}

int32_t ComputeZenithUpAngle()
{
    const double jd = CurrentJulianDate();
    // The zenith is at the local sidereal time and the site's latitude in the
    // mean equinox of the date; carried back to the chart's J2000, its
    // position angle seen from the chart centre is the angle that turns it up.
    const double lstRad = (GreenwichMeanSiderealDegrees(jd) - ViewParams.siteLongitude) * kDegToRad;
    double zenithRa = 0.0;
    double zenithDec = 0.0;
    PrecessMeanOfDateToJ2000(jd, lstRad, ViewParams.siteLatitude * kDegToRad, &zenithRa, &zenithDec);

    const double h = zenithRa - static_cast<double>(g_chartCentreRa) * kSecTimeToRad;
    const double q = std::atan2(std::sin(h) * std::cos(zenithDec),
                                std::sin(zenithDec) * g_projCosCentreDec - g_projSinCentreDec * std::cos(zenithDec) * std::cos(h));
    const double angle = -q / kDegToRad;
    return std::isfinite(angle) ? static_cast<int32_t>(angle) : 0;
}

void ComputeVisibleWindow()
{
    const double halfW = g_chartWidthPx / 2.0;
    const double halfH = g_chartHeightPx / 2.0;
    const double halfDiagonal = std::sqrt(halfW * halfW + halfH * halfH);
    const double r = ViewParams.fieldSize * halfDiagonal / halfH / 2.0;   // arc seconds
    const auto n = static_cast<int32_t>(r + 0.5);

    g_visiblePole = 0;
    if (g_chartCentreDec - r < -kQuarterTurnArcsec) {
        g_visiblePole = -1;
        ChartState.visibleDecMin = -kWindowDecLimit;
        ChartState.visibleDecMax = g_chartCentreDec + n;
        if (ChartState.visibleDecMax > kWindowDecLimit)
            ChartState.visibleDecMax = kWindowDecLimit;
        ChartState.visibleRaMin = 0.0f;
        ChartState.visibleRaMax = kDaySeconds;
    } else if (g_chartCentreDec + r > kQuarterTurnArcsec) {
        g_visiblePole = 1;
        ChartState.visibleDecMax = kWindowDecLimit;
        ChartState.visibleDecMin = g_chartCentreDec - n;
        if (ChartState.visibleDecMin < -kWindowDecLimit)
            ChartState.visibleDecMin = -kWindowDecLimit;
        ChartState.visibleRaMin = 0.0f;
        ChartState.visibleRaMax = kDaySeconds;
    } else {
        int32_t decMax = g_chartCentreDec + n;
        int32_t decMin = g_chartCentreDec - n;
        if (decMax > kWindowDecLimit)
            decMax = kWindowDecLimit;
        if (decMax < -kWindowDecLimit)
            decMax = -kWindowDecLimit;
        if (decMin > kWindowDecLimit)
            decMin = kWindowDecLimit;
        if (decMin < -kWindowDecLimit)
            decMin = -kWindowDecLimit;
        ChartState.visibleDecMax = decMax;
        ChartState.visibleDecMin = decMin;

        // Rounding can carry the ratio a hair past 1 when the circle just
        // touches a pole.
        const double halfWidthSec =
            std::asin(ClampUnit(std::sin(r * kArcsecToRad) / g_projCosCentreDec)) / kSecTimeToRad;
        double raMax = g_chartCentreRa + halfWidthSec;
        if (raMax > kDaySeconds)
            raMax -= kDaySeconds;
        double raMin = g_chartCentreRa - halfWidthSec;
        if (raMin < 0.0)
            raMin += kDaySeconds;
        ChartState.visibleRaMax = static_cast<float>(raMax);
        ChartState.visibleRaMin = static_cast<float>(raMin);
    }
}

int IsSurveyImageOnChart()
{
    const int32_t mx = g_chartWidthPx / 20;
    const int32_t my = g_chartHeightPx / 20;
    const int32_t left = ChartState.plotLeft;
    const int32_t right = ChartState.plotRight;
    const int32_t top = ChartState.plotTop;
    const int32_t bottom = ChartState.plotBottom;

    // The plot coordinates are compared with the stored client-pixel edges of
    // the plot as they stand, without moving either to the other's origin.
    int32_t x = 0;
    int32_t y = 0;
    if (ProjectToChart(SkyImageCoords.centreRa, SkyImageCoords.centreDec, &x, &y) &&
        x > left && x < right && y > top && y < bottom)
        return 1;

    int32_t xa = 0, ya = 0, xb = 0, yb = 0;
    const bool okA = ProjectToChart(SkyImageCoords.maxCornerRa, SkyImageCoords.minCornerDec, &xa, &ya) != 0;
    const bool okB = ProjectToChart(SkyImageCoords.minCornerRa, SkyImageCoords.maxCornerDec, &xb, &yb) != 0;
    const auto insideX = [&](int32_t v) { return v > left + mx && v < right - mx; };
    const auto insideY = [&](int32_t v) { return v > top + my && v < bottom - my; };
    const bool xPasses = (okA && insideX(xa)) || (okB && insideX(xb));
    const bool yPasses = (okA && insideY(ya)) || (okB && insideY(yb));
    return xPasses && yPasses ? 1 : 0;
}
