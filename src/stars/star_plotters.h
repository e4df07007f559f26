// The field-star plotters and the star label drawers of the star layer.
//
// All run on the user-interface thread, called by the render pass (through
// g_chartLayerHooks, connected by ConnectStarLayerHooks) and by the printer
// and clipboard renderers. dc is the device context of the pass, device the
// output device (0 screen, 1 printer, 2 clipboard). They read the chart
// window (ChartState.visible*), g_chartWidthPx / g_chartHeightPx, the star
// settings of ViewParams, g_starSizeBaseMag and the device's colours and
// fonts; they write the plotted-star list (star_lists.h),
// g_fieldBrightestStarMag and g_starPlotCount, and copy colour element 199
// of the device into element 100. A missing or damaged file draws nothing
// (or what is valid) and shows no message.
#pragma once

#include <cstdint>

class DeviceContext;

// brightLimit, faintLimit: the magnitude band (tenths) of a printer or
// clipboard pass; -20 and 170 on the screen.
//
// Hipparcos ("hipp_pos.bin", ViewParams.starCatalogMode 1, source 1) or Tycho
// ("tycho_pos.bin", any other mode, source 0) stars of the window. On the
// screen the Esc poll runs before the 1st, 501st, ... star drawn; Esc closes
// the file and ends the call, leaving what was drawn and listed.
void PlotHipparcosTychoStars(DeviceContext* dc, int device, int brightLimit, int faintLimit);

// Tycho-2 stars from "<star catalogue folder>/tycho2_pos.bin" (source 3),
// magnitude (offset 12 + 5) / 10, always in the uncoloured star colour.
void PlotTycho2Stars(DeviceContext* dc, int device, int brightLimit, int faintLimit);

// The stars PlotHipparcosTychoStars would take for the window (same file,
// limits and plot test), without drawing: each is appended to the plotted-star
// list and lowers g_fieldBrightestStarMag; g_starPlotCount is reset. The
// printed star key measures the field with it before any star is drawn. No
// Esc poll.
void ScanHipparcosTychoStars();

// The in-memory bright-star table (g_brightStars, when g_haveStarDataB);
// the band applies on every device; lists nothing; no Esc poll.
void PlotBrightStars(DeviceContext* dc, int device, int brightLimit, int faintLimit);

// Common names from "starname.bin", centred below the disc.
void PlotStarNames(DeviceContext* dc, int device);
// Bayer letters (with superscripts) and Flamsteed numbers from "fbdesl.bin"
// for fields above 5 degrees, else "fbdes.bin".
void DrawBayerFlamsteedLabels(DeviceContext* dc, int device);
// SAO numbers from "<star catalogue folder>/tycho_ids.bin", left of the disc.
void DrawTychoIdLabels(DeviceContext* dc, int device);

// Guide Star Catalog stars of the zone files "00.gsc" to "71.gsc" in the GSC
// folder (g_dirGscData; source 2): class filters and colours of the GSC
// options, identifier labels ("%u-%u") when ViewParams.starLabelGscId is on.
// The Esc poll runs before every chunk on every device. Offsets read from a
// zone's index are checked (a bad one skips the zone).
void PlotGscZoneStars(DeviceContext* dc, int device, int brightLimit, int faintLimit);

// The records PlotGscZoneStars would take for the window (class filters and
// non-existent records included), without drawing, as ScanHipparcosTychoStars.
void ScanGscZoneStars();

// The listing line of entry index of the plotted-star list (a GSC star) in
// g_lineCopyBuffer: RA and Dec in the chart's notations without units,
// position error, magnitude and its error, region:number, class, band-pass.
// An index outside the list leaves an empty line.
void FormatGscStarLine(int32_t index);

// USNO-A2.0 stars (own magnitude window ViewParams.usnoBrightMag..FaintMag,
// colour element 26, or 198 when imageShown) into the USNO list. From the
// zone files under GlobalParams.usnoA2Path, asking for the CD-ROM of a zone
// whose index is missing (Cancel ends at once); the Esc poll runs before
// every chunk; after Cancel or a reported failure USNO display is switched
// off so redraws do not ask again. Message "Replace the Orvantis CD-ROM."
// at the end when GlobalParams.usnoSameCdDrive is 1 (not after Cancel).
void PlotUsnoA2Stars(DeviceContext* dc, int imageShown, int device);
// The same from the text list GlobalParams.usnoListFile (layouts 1-7); a list
// that cannot be opened is reported and switches USNO display off.
void PlotUsnoTextListStars(DeviceContext* dc, int imageShown, int device);

// Double stars of "<star catalogue folder>/wds.bin", filtered by magnitude
// (primary or companion) and separation, symbol entry 27, labels in font 7;
// appends to g_doubleStarList (its callers empty it). No Esc poll.
void PlotDoubleStars(DeviceContext* dc, int device);
// Variables of "gcvs.bin" (symbol 28, font 5) and "nsv.bin" (symbol 29,
// font 6) in the star catalogue folder, filtered by the magnitudes at
// maximum and minimum light; each empties and fills its own list
// (g_gcvsStarList, g_nsvStarList). No Esc poll.
void PlotGcvsVariables(DeviceContext* dc, int device);
void PlotNsvVariables(DeviceContext* dc, int device);

// Connects the star layer's entries to the render pass (g_chartLayerHooks)
// and the plotted-star list reset to the initialisation (g_initHooks).
void ConnectStarLayerHooks();
