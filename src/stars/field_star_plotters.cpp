// The Hipparcos, Tycho, Tycho-2 and bright-star plotters.
#include "stars/star_plotters.h"

#include <cstdio>
#include <string>

#include "chart/projection.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "settings/chart_state.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/bright_star_file.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"
#include "stars/star_rules.h"
#include "stars/star_zone_walk.h"

namespace {

constexpr int32_t kCatalogModeHipparcos = 1;

// Returns a reference into the style set, so the plotters also assign through it.
COLORREF& Colour(int device, int element)
{
    return StyleSet.colours[device][element];
}

// The pen and brush of a field-star plotter: one-pixel solid pen and solid
// brush in colour element 199; at the end the null brush and the white pen.
class StarPlotterPens {
public:
    StarPlotterPens(DeviceContext* dc, int device) : dc_(dc)
    {
        const COLORREF c = Colour(device, kColourStarInForce);
        dc_->SelectPen(SolidPen(1, c));
        dc_->SelectBrush(SolidBrush(c));
    }
    // Runs on every exit from a plotter, the end of a walk by Esc included, so the context does
    // not keep the star pen and brush.
    ~StarPlotterPens()
    {
        dc_->SelectBrush(kNullBrush);
        dc_->SelectPen(kWhitePen);
    }

private:
    DeviceContext* dc_;
};

int32_t SizeClass(int32_t magnitude, int device)
{
    // The class count belongs to the device while the base magnitude is shared, so one magnitude
    // can get different size classes on screen and on hardcopy.
    return StarDiscSizeClass(magnitude, g_starSizeBaseMag, g_starSizeClassCount[device],
                             ViewParams.shrinkStars != 0);
}

void DrawHardcopy(DeviceContext* dc, int32_t x, int32_t y, int32_t magnitude, int32_t sizeClass,
                  COLORREF colour, int device)
{
    // Both painters take the same arguments. The 0 before the device is the flag that the GSC
    // plotter sets to 1 for non-stellar classes.
    if (g_hardcopyStarPainter != nullptr)
        g_hardcopyStarPainter(dc, x, y, magnitude, sizeClass, colour, 1, 0, device);
    else
        DrawPlainHardcopyStar(dc, x, y, magnitude, sizeClass, colour, 1, 0, device);
}

// What the plotters and the scan share for one star of a zone-indexed file
// that passed the window's RA rules: the declination and magnitude limits,
// the projection into the plot, the plotted-star list and the field's
// brightest magnitude. False when the star is not taken; *x, *y its place.
bool ListCatalogueStar(const ZoneWalkRecord& rec, int32_t magnitude, uint8_t colourClass, uint8_t source,
                       int32_t* x, int32_t* y)
{
    // Both ends of the declination and magnitude ranges are inclusive. These tests come first so
    // that only stars within the limits are projected.
    if (rec.decArcsec < ChartState.visibleDecMin || rec.decArcsec > ChartState.visibleDecMax)
        return false;
    if (magnitude < ViewParams.starBrightMag || magnitude > ViewParams.starFaintMag)
        return false;
    ProjectToChartUnclipped(static_cast<float>(rec.raSeconds), rec.decArcsec, x, y);
    if (!InsideChart(*x, *y))
        return false;
    StarListEntry entry;
    entry.record = rec.number;
    entry.colourClass = colourClass;
    entry.source = source;
    entry.magnitude = static_cast<int16_t>(magnitude);
    // The star is listed before any hardcopy band test, so a star outside the band still appears
    // in the list and counts for the brightest magnitude.
    AppendPlottedStar(entry, *x, *y);
    // Smaller numbers are brighter, so this is a running minimum: from 80, a star of 45 lowers it
    // to 45 and a later 60 leaves it there. It is not reset here and carries on from the value it
    // held before the pass.
    if (magnitude < g_fieldBrightestStarMag)
        g_fieldBrightestStarMag = magnitude;
    return true;
}

// One star of a zone-indexed file that passed the window's RA rules. Returns
// false when Esc ends the plotter.
bool PlotCatalogueStar(DeviceContext* dc, int device, int brightLimit, int faintLimit,
                       const ZoneWalkRecord& rec, int32_t magnitude, uint8_t colourClass, uint8_t source)
{
    int32_t x = 0;
    int32_t y = 0;
    // A star that is not taken still returns true, because false would stop the whole walk.
    if (!ListCatalogueStar(rec, magnitude, colourClass, source, &x, &y))
        return true;
    const int32_t sizeClass = SizeClass(magnitude, device);
    // The class is added to the unclassed element, so class 0 is the unclassed colour itself and
    // class 3 lies three elements on. Classes above the count fall back to unclassed, which keeps
    // the index within the class colours.
    const bool classColours = ViewParams.colourStars != 0 && source != kStarSourceTycho2 &&
                              colourClass <= kColourClassCount;
    const COLORREF colour = Colour(device, classColours ? kColourStarUnclassed + colourClass : kColourStarUnclassed);
    if (device == kDeviceScreen) {
        const int32_t n = g_starPlotCount++;
        // The count is read before it is raised, so the first star taken polls at once and then
        // one in every kEscPollInterval does. On Esc the current star is already listed but not
        // drawn.
        if (n % kEscPollInterval == 0 && PollEscapeKey() != 0)
            return false;
        DrawStarDisc(dc, x, y, magnitude, sizeClass, colour, 1);
    } else if (magnitude >= brightLimit && magnitude <= faintLimit) {
        DrawHardcopy(dc, x, y, magnitude, sizeClass, colour, device);
    }
    return true;
}

// The position file of the catalogue mode (hipp_pos.bin or tycho_pos.bin in
// the program folder) with its zone index read, and the list source of its
// stars; nullptr when it is missing or its index is short.
std::FILE* OpenHipparcosTychoFile(uint8_t* source)
{
    // Every mode other than 1 selects Tycho. One flag picks both the file and the source, so list
    // entries always name the file they came from.
    const bool hipparcos = ViewParams.starCatalogMode == kCatalogModeHipparcos;
    *source = hipparcos ? kStarSourceHipparcos : kStarSourceTycho;
    // The caller must close the returned file. The index goes into a shared buffer, so another
    // file must not be opened through it until the walk is over.
    return OpenZoneIndexedFile(FindFileNoCase(".", hipparcos ? kHippPosFile : kTychoPosFile), &g_zoneIndexBuffer);
}

}  // namespace

void PlotHipparcosTychoStars(DeviceContext* dc, int device, int brightLimit, int faintLimit)
{
    // Reset before the file is opened, so a missing file leaves a count of zero and not that of
    // the previous plot.
    g_starPlotCount = 0;
    uint8_t source = kStarSourceTycho;
    std::FILE* f = OpenHipparcosTychoFile(&source);
    if (f == nullptr)
        return;
    // Stars without a class colour are drawn with the unclassed element, so it must take the
    // colour in force before the walk starts. The style set keeps this value afterwards.
    Colour(device, kColourStarUnclassed) = Colour(device, kColourStarInForce);
    const StarPlotterPens pens(dc, device);
    StarZoneWalk walk(f, g_zoneIndexBuffer, kStarPosRecordBytes, kStarPosChunkBytes, g_readBuffer);
    (void)walk.Run(CurrentChartZoneWindow(), [&](const ZoneWalkRecord& rec) {
        // The walk supplies number, right ascension and declination; magnitude and class are
        // decoded here from the raw record bytes.
        const StarPosRecord r = DecodeStarPosRecord(rec.bytes);
        return PlotCatalogueStar(dc, device, brightLimit, faintLimit, rec, r.magnitude, r.colourClass, source);
    });
    std::fclose(f);
}

// Fills the plotted-star list and the brightest magnitude with the tests the plotter uses, but
// draws nothing and does not poll Esc. The plot count therefore stays at zero.
void ScanHipparcosTychoStars()
{
    g_starPlotCount = 0;
    uint8_t source = kStarSourceTycho;
    std::FILE* f = OpenHipparcosTychoFile(&source);
    if (f == nullptr)
        return;
    StarZoneWalk walk(f, g_zoneIndexBuffer, kStarPosRecordBytes, kStarPosChunkBytes, g_readBuffer);
    (void)walk.Run(CurrentChartZoneWindow(), [&](const ZoneWalkRecord& rec) {
        const StarPosRecord r = DecodeStarPosRecord(rec.bytes);
        int32_t x = 0;
        int32_t y = 0;
        (void)ListCatalogueStar(rec, r.magnitude, r.colourClass, source, &x, &y);
        return true;
    });
    std::fclose(f);
}

void PlotTycho2Stars(DeviceContext* dc, int device, int brightLimit, int faintLimit)
{
    g_starPlotCount = 0;
    // This file is looked up in the star catalogue folder, unlike the other two position files,
    // which are looked up in the current one.
    std::FILE* f = OpenZoneIndexedFile(FindFileNoCase(g_starCatalogDir, kTycho2PosFile), &g_zoneIndexBuffer);
    if (f == nullptr)
        return;
    Colour(device, kColourStarUnclassed) = Colour(device, kColourStarInForce);
    const StarPlotterPens pens(dc, device);
    StarZoneWalk walk(f, g_zoneIndexBuffer, kTycho2PosRecordBytes, kTycho2PosChunkBytes, g_readBuffer);
    (void)walk.Run(CurrentChartZoneWindow(), [&](const ZoneWalkRecord& rec) {
        const int32_t magnitude = Tycho2MagnitudeTenths(DecodeTycho2PosRecord(rec.bytes));
        // Class 0 goes with the Tycho-2 source, so these stars are drawn in the unclassed colour
        // even when class colours are on.
        return PlotCatalogueStar(dc, device, brightLimit, faintLimit, rec, magnitude, 0, kStarSourceTycho2);
    });
    std::fclose(f);
}

// Works from a table in memory, so there is no file or zone walk. Its stars raise the field's
// brightest magnitude but are not added to the plotted-star list, and Esc is not polled.
void PlotBrightStars(DeviceContext* dc, int device, int brightLimit, int faintLimit)
{
    if (g_haveStarDataB != 1)
        return;
    Colour(device, kColourStarUnclassed) = Colour(device, kColourStarInForce);
    const StarPlotterPens pens(dc, device);
    const float raMin = ChartState.visibleRaMin;
    const float raMax = ChartState.visibleRaMax;
    // A window through 0h has its start above its end. From 85000 to 1300, a star at 500 or 86000
    // is kept and one at 43200 is skipped.
    const bool wrap = raMin > raMax;
    for (int32_t i = 0; i < kBrightStarCount; ++i) {
        const BrightStarEntry& e = g_brightStars[i];
        const float ra = static_cast<float>(e.ra) * kBrightStarRaUnitSeconds;
        const int32_t dec = e.dec * kBrightStarDecUnitArcsec;
        if (!wrap) {
            if (ra < raMin)
                continue;
            if (ra > raMax)
                break;   // the table is sorted by right ascension
        } else if (ra > raMax && ra < raMin) {
            // No break is possible here, since the stars from raMin up to 24h are still to come in
            // the table.
            continue;
        }
        if (dec < ChartState.visibleDecMin || dec > ChartState.visibleDecMax)
            continue;
        const int32_t magnitude = e.magnitude;
        // The brightness band applies to the screen as well here, whereas the catalogue plotters
        // test it for hardcopy only.
        if (magnitude < ViewParams.starBrightMag || magnitude > ViewParams.starFaintMag ||
            magnitude < brightLimit || magnitude > faintLimit)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(ra, dec, &x, &y);
        if (!InsideChart(x, y))
            continue;
        const int32_t sizeClass = SizeClass(magnitude, device);
        if (magnitude < g_fieldBrightestStarMag)
            g_fieldBrightestStarMag = magnitude;
        const bool classColours = ViewParams.colourStars != 0 && e.colourClass <= kColourClassCount;
        const COLORREF colour =
            Colour(device, classColours ? kColourStarUnclassed + e.colourClass : kColourStarUnclassed);
        if (device == kDeviceScreen)
            DrawStarDisc(dc, x, y, magnitude, sizeClass, colour, 1);
        else
            DrawHardcopy(dc, x, y, magnitude, sizeClass, colour, device);
    }
}
