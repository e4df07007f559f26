// The printed legends: the field-data block of framed text cells, the star
// key (one disc per magnitude class in the field) and the deep-sky key (one
// symbol per object kind in the field), each in a vertical form (beside the
// chart on landscape pages) and a horizontal one (above or below it); the
// text formatters of the field data; FitFieldToPage; and the scan for the
// brightest star of the field that starts the star key.
//
// Lengths are logical units of the page; P is g_devicePxPerMm[device]. The
// field-data lines use font 22 of the device, the keys font 23.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DeviceContext;

// Bits of GlobalParams.printFlags.
enum PrintFlagBits : int32_t {
    kFlagFieldSize = 0x1,
    kFlagCentre = 0x2,
    kFlagConstellation = 0x4,
    kFlagDate = 0x8,
    kFlagLocalTime = 0x10,
    kFlagUniversalTime = 0x20,
    kFlagLatLong = 0x40,
    kFlagAltAz = 0x80,
    kFlagRise = 0x100,
    kFlagSet = 0x200,
    kFlagTransit = 0x400,
    kFlagUranometria = 0x800,
    kFlagSkyAtlas = 0x1000,
    kFlagPoss = 0x2000,
    kFlagFieldDataBlock = 0x4000,
    kFlagStarKey = 0x8000,
    kFlagObjectKey = 0x10000,
    kFlagDataBox = 0x20000,
    kFlagEyepiece = 0x40000,
};

// The field-data block of one chart. It grows with its lines: every chosen
// line gets its cell and a page needs as many rows as its width asks.
struct FieldDataBlock {
    std::vector<std::string> lines;   // Windows-1252 cell texts, in the order of the flag bits
    std::vector<int32_t> widths;      // text width + 2 x trunc(2 x P)
    std::vector<int32_t> rowCells;    // cells of each row
    int32_t rowHeight = 0;            // B
    int32_t fieldSizeLine = -1;       // index of the field-size line, -1 none
    int32_t TotalWidth() const;
    int32_t Rows() const { return static_cast<int32_t>(rowCells.size()); }
};

// --- formatters (pure) ---
// The field of a chart of field height h (arc seconds) drawn cw x ch:
// "%.1f deg x %.1f deg" when the width (h x cw / ch) or the height passes
// 3600 arc seconds, else "%.1f' x %.1f'". A chart without height is taken
// as square.
std::string FormatFieldSizeText(float fieldHeight, float chartWidth, float chartHeight);
// The same from field height and width, with degreeChar after each degree value.
std::string FormatFieldSizeTextForFont(float fieldHeight, float fieldWidth, char degreeChar);
// Kind 0 date "Mon d, yyyy", 1 local time, 2 universal time, of the
// calendar fields given (hour 0-23).
enum LegendTimeKind : int32_t { kLegendDate = 0, kLegendLocalTime = 1, kLegendUniversalTime = 2 };
std::string FormatLegendDateTimeFields(int kind, int year, int month, int day, int hour, int minute, bool twelveHour);
// The same for the chart time (the computer clock when the chart follows it).
std::string FormatLegendDateTime(int kind);
// Kind 0 latitude, 1 longitude (west positive), 2 both.
std::string FormatSiteLatLongFields(double latitude, double longitude, char degreeChar, int kind);
std::string FormatSiteLatLongText(char degreeChar, int kind);

// --- field-data block ---
// Fills the block's lines and cell widths from flags (nothing for flags 0).
void BuildFieldDataLines(DeviceContext* dc, int32_t flags, FieldDataBlock* block, int device);
// Formats the field-size line again for the fitted field.
void ReformatFieldSizeLine(DeviceContext* dc, FieldDataBlock* block, int device);
void DrawFieldDataBlock(DeviceContext* dc, const FieldDataBlock& block, int32_t y, int32_t x, int32_t textOffset,
                        int device);

// --- star key ---
// First and last magnitude class of the key.
struct StarKeyClasses {
    int32_t first = 0;
    int32_t last = -1;
    int32_t firstLabel = 0;   // magnitude label of the first class
    int32_t faintLimit = 0;   // tenths
};
StarKeyClasses StarKeyClassesFor(int32_t brightestMag, int32_t faintMag, int32_t baseMag, int32_t classCount);
// The field-star source of a printed or copied chart, chosen as on the
// screen: the GSC zone files, the in-memory bright-star table (wide fields to
// 7.4 mag with the automatic catalogue choice), or hipp_pos.bin / tycho_pos.bin.
enum HardcopyStarSource : int32_t {
    kHardcopyStarsGsc = 0,
    kHardcopyStarsBrightTable = 1,
    kHardcopyStarsCatalogue = 2,
};
HardcopyStarSource HardcopyStarSourceForField();

// The scans for the brightest star of the field: each lowers
// g_fieldBrightestStarMag to the brightest star inside the plot within the
// star limits (the caller sets 200 first) and leaves it alone when it finds
// none or its file is missing.
// The bright-star table.
void FindFieldBrightestStar();
// hipp_pos.bin (Hipparcos mode) or tycho_pos.bin; also appends the stars it
// takes to the plotted-star list, as the star plotter would.
void FindFieldBrightestCatalogueStar();
// The GSC zone files (nothing for the region layout), with the GSC options'
// class filters; appends to the plotted-star list too.
void FindFieldBrightestGscStar();
// Refreshes g_fieldBrightestStarMag for the current field with the scan of
// the star source in use (when stars are shown) and returns the key's classes
// for the device. The scan reads a catalogue, so a caller runs it once per
// field and hands the classes to the key's measuring and drawing routines.
StarKeyClasses RefreshStarKeyClasses(int device);
void MeasureStarKey(DeviceContext* dc, const StarKeyClasses& classes, int32_t* width, int32_t* height, int device);
void MeasureStarKeyRow(DeviceContext* dc, const StarKeyClasses& classes, int32_t* width, int32_t* height, int device);
void DrawStarKey(DeviceContext* dc, const StarKeyClasses& classes, int32_t x, int32_t y, int32_t width, int32_t height, int device);
void DrawStarKeyRow(DeviceContext* dc, const StarKeyClasses& classes, int32_t x, int32_t y, int32_t width, int32_t height, int device);

// --- deep-sky key ---
void MeasureObjectKey(DeviceContext* dc, int32_t* width, int32_t* height, int device);
void MeasureObjectKeyRow(DeviceContext* dc, int32_t* width, int32_t* height, int device);
void DrawObjectKey(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, int device);
void DrawObjectKeyRow(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, int device);

// Fits the field to the available width and height (unless the aspect is
// kept), sets the projection for the plot size in force and marks in
// g_objectKindInField the object kinds whose objects lie in the plot and
// pass the deep-sky layer's display filter (auxiliary and primary tables;
// kind 0 for the anonymous catalogue), so the key lists what the page shows.
void FitFieldToPage(float width, float height);

// Declination zone (0-17) of the 10-degree zone index for a declination in
// arc seconds; the south pole itself falls in the last zone.
int32_t CatalogueZoneOf(int32_t decArcsec);
