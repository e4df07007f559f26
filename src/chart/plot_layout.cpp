// Screen plot layout, field clamp, star source choice and automatic
// magnitude limits: everything the render pass settles before it projects.
#include <cmath>
#include <string>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "platform/text_codec.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

// Widest extent of either axis and narrowest extent of either axis, arc seconds.
constexpr float kMaxFieldArcsec = 648000.0f;   // 180 degrees
constexpr float kMinFieldArcsec = 60.0f;       // 1 arc minute

// 90 degrees in arc seconds: the reach of the clip limits around the centre.
constexpr int32_t kQuarterTurnArcsec = 324000;

// Below this field (arc seconds) the Guide Star Catalog replaces Tycho or
// Hipparcos when it was chosen explicitly.
constexpr float kGscChosenFieldLimit = 216000.0f;   // 60 degrees

// Star catalogue in use (ViewParams.starCatalogMode) and choices.
constexpr int32_t kChoiceGsc = 0;
constexpr int32_t kChoiceTychoHipparcos = 1;
constexpr int32_t kChoiceAuto = 2;
constexpr int32_t kModeTycho = 0;
constexpr int32_t kModeGsc = 2;

// Bright limit of every kind whose Auto switch is on, tenths of a magnitude.
constexpr int32_t kAutoBrightMag = -20;
// Largest magnitude (tenths) used as the base of the star-disc classes.
constexpr int32_t kMaxStarSizeBaseMag = 154;

// One row of the automatic faint limits, tenths of a magnitude: used for a
// field strictly greater than minField.
struct AutoLimitRow {
    float minField;        // arc seconds
    int32_t starGsc;       // stars, Guide Star Catalog in use
    int32_t starOther;     // stars, Tycho or Hipparcos in use
    int32_t variableFaint;
    int32_t doubleFaint;
};

// The last row takes every field of at most 7200 arc seconds.
constexpr AutoLimitRow kAutoLimitRows[] = {
    {288000.0f, 64, 64, 54, 54},
    {144000.0f, 64, 64, 60, 60},
    {108000.0f, 70, 70, 64, 64},
    {72000.0f, 74, 74, 74, 74},
    {54000.0f, 80, 80, 80, 80},
    {36000.0f, 84, 84, 84, 84},
    {28800.0f, 90, 90, 90, 90},
    {25200.0f, 100, 100, 100, 100},
    {21600.0f, 110, 110, 110, 110},
    {18000.0f, 120, 114, 114, 114},
    {14400.0f, 125, 114, 125, 125},
    {10800.0f, 130, 114, 130, 130},
    {9000.0f, 140, 114, 140, 140},
    {7200.0f, 145, 114, 150, 150},
};
constexpr AutoLimitRow kAutoLimitSmallestField = {0.0f, 160, 114, 254, 254};

// Number of deep-sky field-size limits that are read (the ninth is not).
constexpr int kDsoFieldClassCount = 8;

const AutoLimitRow& AutoLimitRowFor(float field)
{
    for (const AutoLimitRow& row : kAutoLimitRows) {
        if (field > row.minField)
            return row;
    }
    return kAutoLimitSmallestField;
}

// Clip limits of one axis of extent `size` device units: at least the plot
// itself, at most 90 degrees from its middle, never beyond +-16383.
void ComputeClipLimits(int32_t size, int32_t quarterTurnPx, int32_t* clipMin, int32_t* clipMax)
{
    int32_t hi = size / 2 + quarterTurnPx;
    if (hi < size)
        hi = size;
    if (hi > kProjClipBound)
        hi = kProjClipBound;
    int32_t lo = size / 2 - quarterTurnPx;
    if (lo > 0)
        lo = 0;
    if (lo < -kProjClipBound)
        lo = -kProjClipBound;
    *clipMin = lo;
    *clipMax = hi;
}

}  // namespace

int ComputePlotLayout()
{
    ClientRect client{};
    if (g_chartHooks.getChartClientRect)
        g_chartHooks.getChartClientRect(&client);

    ChartState.plotLeft = client.left + 2;
    ChartState.plotRight = client.right - 2;
    ChartState.plotTop = client.top + 2;
    ChartState.plotBottom = client.bottom - 2;
    // The top strip takes its height plus one pixel, the bottom strip its
    // height minus one: the strip's own border lines differ.
    if (ChartState.readoutBarPosition == 1)
        ChartState.plotTop += ChartState.readoutBarHeight + 1;
    else if (ChartState.readoutBarPosition == 2)
        ChartState.plotBottom -= ChartState.readoutBarHeight - 1;

    int32_t w = ChartState.plotRight - ChartState.plotLeft;
    int32_t h = ChartState.plotBottom - ChartState.plotTop;
    const int32_t excess = w % 4;   // the screen bitmap rows need W in fours
    ChartState.plotRight -= excess;
    w -= excess;
    if (h % 2 != 0) {
        ChartState.plotBottom -= 1;
        h -= 1;
    }
    g_chartWidthPx = w;
    g_chartHeightPx = h;

    // The size test comes before the clamp: the clamp divides by H and would
    // rewrite the saved field size for a plot that is not drawn at all.
    if (w < kMinPlotSizePx || h < kMinPlotSizePx)
        return kPlotTooSmall;

    ClampFieldSize();
    SelectStarSourceForField(-1.0f);
    ApplyAutoMagnitudeLimits(-1.0f);

    g_devicePxPerArcsec[kDeviceScreen] = h / ViewParams.fieldSize;

    const double centreDec = g_chartCentreDec * kArcsecToRad;
    g_projSinCentreDec = std::sin(centreDec);
    g_projCosCentreDec = std::cos(centreDec);
    g_chartCentreDecSign = g_chartCentreDec < 0 ? -1 : 1;

    const auto quarterTurnPx =
        static_cast<int32_t>(g_devicePxPerArcsec[kDeviceScreen] * kQuarterTurnArcsec);
    ComputeClipLimits(w, quarterTurnPx, &g_projClipMin, &g_projClipMax);
    ComputeClipLimits(h, quarterTurnPx, &g_projClipMinY, &g_projClipMaxY);

    g_projScale = h / std::tan(ViewParams.fieldSize * kArcsecToRad / 4.0) / 4.0;

    UpdateChartRotation();
    ComputeVisibleWindow();
    return kPlotReady;
}

void ClampFieldSize()
{
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    if (w <= 0 || h <= 0)
        return;

    ChartState.fieldWidth = w * ViewParams.fieldSize / h;
    if (w > h) {
        if (ChartState.fieldWidth > kMaxFieldArcsec) {
            ChartState.fieldWidth = kMaxFieldArcsec;
            ViewParams.fieldSize = h * ChartState.fieldWidth / w;
        }
        if (ViewParams.fieldSize < kMinFieldArcsec) {
            ViewParams.fieldSize = kMinFieldArcsec;
            ChartState.fieldWidth = w * ViewParams.fieldSize / h;
        }
    } else {
        if (ViewParams.fieldSize > kMaxFieldArcsec) {
            ViewParams.fieldSize = kMaxFieldArcsec;
            ChartState.fieldWidth = w * ViewParams.fieldSize / h;
        }
        if (ChartState.fieldWidth < kMinFieldArcsec) {
            ChartState.fieldWidth = kMinFieldArcsec;
            ViewParams.fieldSize = h * ChartState.fieldWidth / w;
        }
    }
}

bool GscStarsDrawable()
{
    if (g_gscRegionLayout != 0)
        return g_chartLayerHooks.plotGscRegionStars != nullptr;
    // The zone plotter draws only what the GSC folder holds: without zone
    // files a narrow field would be empty.
    return g_chartLayerHooks.plotGscZoneStars != nullptr && g_gscZoneFilesPresent != 0;
}

namespace {

// What the automatic choice takes for a field of fieldArcsec (arc seconds).
enum class AutoStarSource {
    kWideCatalogue,   // the field is not narrow: Tycho or Hipparcos as chosen for wide fields
    kGsc,             // a narrow field whose GSC stars can be drawn
    kGscStandIn,      // a narrow field that wants the GSC and cannot draw it
};

AutoStarSource AutoStarSourceForField(float fieldArcsec)
{
    if (fieldArcsec >= ViewParams.gscAutoFieldDeg * 3600)
        return AutoStarSource::kWideCatalogue;
    return GscStarsDrawable() ? AutoStarSource::kGsc : AutoStarSource::kGscStandIn;
}

// The catalogue that stands in for the GSC on a narrow automatic field. The
// automatic choice only turns to the Guide Star Catalog when its stars can be
// drawn. Without it a narrow field takes the faintest catalogue there is,
// Tycho with Tycho-2, whichever catalogue is chosen for wide fields: the
// choice of the wide fields must not decide what a narrow field shows.
int32_t GscStandInMode()
{
    return g_tychoPosPresent != 0 ? kModeTycho : ViewParams.useHipparcos;
}

}  // namespace

void SelectStarSourceForField(float fieldArcsec)
{
    const float field = fieldArcsec < 0.0f ? ViewParams.fieldSize : fieldArcsec;

    switch (ViewParams.starCatalogChoice) {
    case kChoiceGsc:
        ViewParams.starCatalogMode = field < kGscChosenFieldLimit ? kModeGsc : ViewParams.useHipparcos;
        break;
    case kChoiceTychoHipparcos:
        ViewParams.starCatalogMode = ViewParams.useHipparcos;
        break;
    case kChoiceAuto:
        switch (AutoStarSourceForField(field)) {
        case AutoStarSource::kWideCatalogue:
            ViewParams.starCatalogMode = ViewParams.useHipparcos;
            break;
        case AutoStarSource::kGsc:
            ViewParams.starCatalogMode = kModeGsc;
            break;
        case AutoStarSource::kGscStandIn:
            ViewParams.starCatalogMode = GscStandInMode();
            break;
        }
        break;
    default:
        break;
    }

    if (g_chartHooks.sendMainFrameCommand)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshStarCatalogButtons, 0);
}

std::string GscStandInNote()
{
    // The current field, which the redraw's SelectStarSourceForField(-1) reads.
    if (ViewParams.starCatalogChoice != kChoiceAuto ||
        AutoStarSourceForField(ViewParams.fieldSize) != AutoStarSource::kGscStandIn)
        return {};
    const std::string shown = std::string("This narrow chart shows the ") +
                              (GscStandInMode() == kModeTycho ? "Tycho" : "Hipparcos") +
                              " stars in place of the GSC: ";
    if (g_dirGscData[0] == '\0')
        return shown + "no GSC data folder is set.";
    return shown + "the GSC data folder " + PathToCp1252Text(g_dirGscData) +
           " holds no GSC zone files (00.gsc to 71.gsc).";
}

void ShowGscStandInNote()
{
    // A note in the status bar, not a window over the chart: the chart is
    // usable as it is, and a user without a GSC copy meets it at every run.
    if (g_chartLayerHooks.setStatusNote != nullptr)
        g_chartLayerHooks.setStatusNote(GscStandInNote().c_str());
}

void ApplyAutoMagnitudeLimits(float fieldArcsec)
{
    float field = fieldArcsec;
    if (field < 0.0f)
        field = ViewParams.fieldSize > ChartState.fieldWidth ? ViewParams.fieldSize
                                                             : ChartState.fieldWidth;

    if (ViewParams.starMagAuto || ViewParams.variableMagAuto || ViewParams.doubleMagAuto) {
        const AutoLimitRow& row = AutoLimitRowFor(field);
        if (ViewParams.starMagAuto) {
            ViewParams.starBrightMag = kAutoBrightMag;
            ViewParams.starFaintMag = ViewParams.starCatalogMode == kModeGsc ? row.starGsc : row.starOther;
        }
        if (ViewParams.variableMagAuto) {
            ViewParams.variableBrightMag = kAutoBrightMag;
            ViewParams.variableFaintMag = row.variableFaint;
        }
        if (ViewParams.doubleMagAuto) {
            ViewParams.doubleMagBright = kAutoBrightMag;
            ViewParams.doubleMagFaint = row.doubleFaint;
        }
    }

    g_fieldSizeClass = 1;
    for (int i = 0; i < kDsoFieldClassCount; ++i) {
        if (field > GlobalParams.dsoFieldLimit[i])
            g_fieldSizeClass = i + 1;
    }

    if (ViewParams.showUsnoStars && field <= ViewParams.usnoMaxFieldDeg * 3600) {
        g_starSizeBaseMag = ViewParams.usnoLabelMag;
    } else {
        g_starSizeBaseMag = ViewParams.starFaintMag;
        if (g_starSizeBaseMag > kMaxStarSizeBaseMag)
            g_starSizeBaseMag = kMaxStarSizeBaseMag;
    }
}
