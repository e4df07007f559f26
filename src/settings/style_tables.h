// The per-device display style tables: six colour sets, six symbol sets and
// the three font sets, with the selection of the active screen set and the
// entry points that write their defaults.
//
// Set numbers (the same for colour and symbol sets):
//   0 active screen set (what the screen drawers use; a copy of 3, 4 or 5)
//   1 printer            2 clipboard
//   3 screen, normal     4 screen, chart mode     5 screen, night vision
// Sets 0, 1 and 2 coincide with the output device index, so a drawer for
// device d reads StyleSet.colours[d][element] and StyleSet.symbols[d][element].
//
// On disk (saved views) a colour set is 200 little-endian uint32 (800 bytes)
// and a symbol set 120 entries of nine little-endian 32-bit fields (4320
// bytes), entry k at byte 36 k, field offsets as in SymbolStyle below. The
// records are read and written field by field; never as a whole struct.
//
// All tables are program-wide globals, used on the user-interface thread only,
// and defined in style_tables.cpp.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"
#include "platform/gdi_types.h"

// --- sizes ---
inline constexpr int kStyleSetCount = 6;         // colour and symbol sets 0-5
inline constexpr int kAllStyleSets = 99;         // "every set" argument of the default writers
inline constexpr int kColourSetSize = 200;       // elements per colour set
inline constexpr int kSymbolSetSize = 120;       // entries per symbol set (0-86 used)
inline constexpr int kSymbolElementCount = 87;   // symbol elements 0-86
inline constexpr int kSymbolShapeCount = 24;     // chart symbol shapes 0-23
inline constexpr int kLineStyleCount = 8;        // rows of g_lineStyleTable
inline constexpr int kFontDeviceCount = 3;       // screen, printer, clipboard
inline constexpr int kFontsPerDevice = 25;       // fonts 0-24 of one device
inline constexpr int kColourSetBytes = 800;      // one colour set on disk
inline constexpr int kSymbolStyleBytes = 36;     // one SymbolStyle on disk
inline constexpr int kSymbolSetBytes = 4320;     // one symbol set on disk
inline constexpr int kFontRecordBytes = 60;      // one font record on disk
inline constexpr int kFontFileBytes = 1500;      // a whole font file (25 records)

enum StyleSetIndex : int32_t {
    kStyleSetActive = 0,
    kStyleSetPrinter = 1,
    kStyleSetClipboard = 2,
    kStyleSetNormal = 3,
    kStyleSetChartMode = 4,
    kStyleSetNight = 5,
};

// Colour elements with a fixed meaning besides the symbol elements 0-86
// (whose colour element has the element's own number).
enum ColourElement : int32_t {
    kColourStar = 24,                // "Star"
    kColourStarUnclassed = 100,      // stars without a colour class (refreshed from 199 before plotting)
    kColourStarClassFirst = 101,     // colour classes 1-14 are elements 101-114
    kColourTextFirst = 130,          // the 18 text colours 130-147
    kColourDsoName = 130,
    kColourFlamsteed = 131,
    kColourBayer = 132,
    kColourSaoGsc = 133,
    kColourStarMagnitude = 134,
    kColourGcvsLabel = 135,
    kColourNsvLabel = 136,
    kColourDoubleStarLabel = 137,
    kColourCommonName = 138,
    kColourConstellationName = 139,
    kColourCometLabel = 140,
    kColourAsteroidLabel = 141,
    kColourPlanetLabel = 142,
    kColourCoordinateLabel = 143,
    kColourDataBoxText = 144,
    kColourDataBoxBackground = 145,
    kColourReadoutBar = 146,         // printer and clipboard: chart title
    kColourCommandWindow = 147,      // printer and clipboard: chart legend
    kColourTextLast = 147,
    kColourHardcopyExtra = 148,      // printer and clipboard only; read by no drawer
    kColourSymbolOutline = 195,      // colour of g_symbolPen
    kColourChartBackground = 196,
    kColourFlagged = 197,
    kColourStarOverImage = 198,
    kColourStarInForce = 199,        // 24, or 198 over a survey image, copied by each render pass
};

// Symbol elements referred to by number in code (0-23 deep-sky types,
// 24-31 stars and minor bodies, 32-74 Sun, Moon, planets and satellites,
// 75-85 lines, 86 the nebula contour fill).
enum SymbolElement : int32_t {
    kElementGalaxy = 0,
    kElementClusterOfGalaxies = 3,
    kElementOpenCluster = 5,
    kElementQuasar = 13,
    kElementStar = 24,
    kElementGscNonStar = 25,
    kElementA20Star = 26,
    kElementDoubleStar = 27,
    kElementVariableStar = 28,
    kElementHorizon = 75,
    kElementEcliptic = 76,
    kElementConstellationBoundaries = 77,
    kElementChartFrame = 85,
    kElementNebulaContour = 86,
};

// Chart symbol shapes (the symbol editor's buttons carry these names).
enum SymbolShape : int32_t {
    kShapeNebulaContour = -2,   // no shape, but solid or outline may be chosen
    kShapeNone = -1,            // a line element
    kShapeEllipse = 0,
    kShapeEllBar = 1,
    kShapeCircleDiagBar = 2,
    kShapeDblCircle = 3,
    kShapeCircle = 4,
    kShapeCirclePlus = 5,
    kShapePlanetary = 6,
    kShapeCircleX = 7,
    kShapeRectangle = 8,
    kShapeRectX = 9,
    kShapeStellar = 10,
    kShapeTriangle = 11,
    kShapeDiamond = 12,
    kShapeDiamondPlus = 13,
    kShapePlus = 14,
    kShapeX = 15,
    kShapeVarStar = 16,
    kShapeComet = 17,
    kShapeDblStar = 18,
    kShapeSaturn = 19,
    kShapeCircleBarFw = 20,
    kShapeCircleBarVt = 21,
    kShapeHollowX = 22,
    kShapeHollowPlus = 23,
};

// --- records ---

// One colour set: 200 colour values, element e at index e.
struct ColourSet {
    COLORREF element[kColourSetSize];
    COLORREF& operator[](int e) { return element[e]; }
    const COLORREF& operator[](int e) const { return element[e]; }
};

// One entry of a symbol set: nine 32-bit fields, 36 bytes on disk.
//   offset  field           type     meaning
//    0      colourIndex     int32    colour element of this entry (defaults: the entry's number)
//    4      lineStyle       int32    0-7, row of g_lineStyleTable
//    8      penWidth        int32    pen width in device pixels (0 draws one pixel)
//   12      penStyle        int32    PenStyle 0-4
//   16      reserved        int32    copied and saved, never read by a drawer
//   20      filled          int32    1 solid, 0 outline
//   24      size            float32  minimum symbol diameter: screen sets pixels, printer and
//                                    clipboard millimetres; -1 none (lines, stars), -10 nebula contour
//   28      shape           int32    SymbolShape 0-23, -1 none, -2 nebula contour
//   32      allowedShapes   int32    bit k set: shape k may be chosen in the symbol editor
struct SymbolStyle {
    int32_t colourIndex;
    int32_t lineStyle;
    int32_t penWidth;
    int32_t penStyle;
    int32_t reserved;
    int32_t filled;
    float size;
    int32_t shape;
    int32_t allowedShapes;
};

// One symbol set: entries 0-86 are the symbol elements; 87-119 are only
// saved and loaded with the set.
struct SymbolSet {
    SymbolStyle entry[kSymbolSetSize];
    SymbolStyle& operator[](int e) { return entry[e]; }
    const SymbolStyle& operator[](int e) const { return entry[e]; }
};

struct StyleSetRecord {
    ColourSet colours[kStyleSetCount];   // indexed by StyleSetIndex
    SymbolSet symbols[kStyleSetCount];   // indexed by StyleSetIndex
};

extern StyleSetRecord StyleSet;

// Font numbers with a fixed role (the same on every device).
enum FontRole : int32_t {
    kFontDsoName = 0,
    kFontStarMagnitude = 1,
    kFontFlamsteed = 2,
    kFontBayer = 3,
    kFontSaoGsc = 4,
    kFontGcvs = 5,
    kFontNsv = 6,
    kFontDoubleStar = 7,
    kFontComet = 8,
    kFontAsteroid = 9,
    kFontPlanet = 10,
    kFontCommonName = 11,
    kFontConstellation = 12,
    kFontCoordinate = 13,
    kFontDataBox = 14,
    kFontDsoNameUnderlined = 15,   // always font 0 with underline on
    kFontCommandWindow = 20,       // printer and clipboard: chart title
    kFontReadoutBar = 21,
    kFontList = 22,                // printer and clipboard: chart legend
    kFontKeys = 23,
    kFontLegendWindow = 24,
};

// The 25 fonts of one output device, as the records they were made from.
struct FontSet {
    LogFont font[kFontsPerDevice];
};

// The fonts of the screen (0), printer (1) and clipboard (2).
extern FontSet g_deviceFonts[kFontDeviceCount];

// One row of the line-style list: the pen that line style k stands for.
struct LineStyleRow {
    int32_t penWidth;   // device pixels
    int32_t penStyle;   // PenStyle
};

// The eight line styles: {1 solid} {2 solid} {3 solid} {4 solid} {1 dot}
// {1 dash} {1 dash-dot} {1 dash-dot-dot}. Fixed after the program defaults.
extern LineStyleRow g_lineStyleTable[kLineStyleCount];

// Smallest symbol size per style set and shape (shapes 0-23 used): screen
// sets 7 for shapes 0, 1, 3 and 4 for the others; printer and clipboard 1.5 mm,
// DBLCIRCLE 3.0 mm.
extern float g_minSymbolSize[kStyleSetCount][kSymbolSetSize];

// What the symbol editor lets each shape do (a fixed table).
struct ShapeCapability {
    int32_t fillRule;           // 1 solid or outline, 0 outline only, -1 solid only
    int32_t lineStyleAllowed;   // 1: a line style may be chosen
};
extern ShapeCapability g_shapeCapabilities[kSymbolShapeCount];

// --- set selection ---

// The saved set of the screen mode in force: kStyleSetChartMode when
// ViewParams.chartMode is on, else kStyleSetNight when ViewParams.nightVision
// is on, else kStyleSetNormal.
[[nodiscard]] int32_t ActiveScreenSet();

// Copies the set of the screen mode in force (ActiveScreenSet) into set 0.
// All 200 colours and symbol entries 0-86 are copied; entries
// 87-119 of set 0 keep what they hold.
void SelectActiveStyleSet();

// The same copy from set 3, whatever the mode flags say.
void RestoreStyleSetBackup();

// Recolours this program (not the desktop) for night vision and fills colour
// set 5: every element GlobalParams.nightVisionColour, then 145, 195 and 196
// black and 197 GlobalParams.nightSysColour. The caller then selects the
// active set.
void SetNightSystemColours();

// Puts the program's own palette back after night vision.
void RestoreSystemColours();

// --- defaults ---

// Default symbol styles of set 1-5 (elements 0-86; `reserved` and entries
// 87-119 are not written). Screen sizes depend on g_screenScale (below 1.7
// the smaller table value); printer and clipboard sizes come from
// g_minSymbolSize. Any other set number changes nothing.
void SetDefaultSymbolStyles(int set);

// Default chart colours (elements 0-86, 101-114, 195-198) of set 1-5, or all
// five for kAllStyleSets (order 3, 1, 2, 4, 5). Set 5 gets all 200 elements:
// the night colour, then 195 and 196 black and 197 the night system colour.
void SetDefaultSymbolColours(int set);
inline void SetDefaultChartColours(int set) { SetDefaultSymbolColours(set); }

// Default text colours (elements 130-147, and 148 in sets 1 and 2) of set
// 1-5, or all five for kAllStyleSets. Element 145 of sets 3 and 4 is
// UiColours.lightGrey at the time of the call; set 5 gets the night colour
// and 145 black.
void SetDefaultTextColours(int set);

// Brings the indexes of symbol entries read from a file into range: lineStyle
// 0-7, penStyle 0-4, penWidth 0-64, shape -2..23. Drawers index tables with
// them, so every reader of stored styles calls this after reading.
void ClampSymbolSet(SymbolSet& set);

// --- font sets (font_files.cpp) ---

enum FontFileStatus : int32_t {
    kFontsLoaded = 0,           // every record read from the device's font file
    kFontsDefaultsWritten = 1,  // the defaults were made and the file written anew
    kFontsNotSaved = 2,         // the defaults are in use but the file could not be written
};

// Reads the device's font file (sfonts.ovp, pfonts.ovp, cfonts.ovp) into
// g_deviceFonts[device]; font 15 becomes record 0 underlined. A missing file
// falls back to CreateDefaultFontSet(device, 1); so does one that is not
// exactly 1500 bytes of sound records (FontRecordSound, font_file.h; never
// more than 1501 bytes are read), after it was kept beside as NAME.bad
// (settings/damaged_file.h, named in a message; when it cannot be renamed
// the defaults are used without writing, kFontsNotSaved). A file that is
// there but cannot be read (or is no regular file) is named once and left
// as it is; the defaults are used without writing (kFontsNotSaved).
// replace: non-zero deletes the device's fonts first (kept for the callers'
// sake; a font here is its record, so there is nothing to free).
[[nodiscard]] FontFileStatus LoadFontSet(int device, int replace);

// Makes the 25 default fonts of the device and writes its font file anew
// (1500 bytes). For the screen it also sets UiMetrics.readoutBarTextHeight.
// A font file that is there but cannot be read is not written over: the
// defaults are used and the user is told (kFontsNotSaved).
// The caller shows "Error saving fonts..." on kFontsNotSaved.
[[nodiscard]] FontFileStatus CreateDefaultFontSet(int device, int deleteFirst);
// The same default fonts in g_deviceFonts[device], with no file written.
void UseDefaultFontSet(int device);
[[nodiscard]] inline FontFileStatus CreateDefaultFonts(int device, int deleteFirst)
{
    return CreateDefaultFontSet(device, deleteFirst);
}

// Puts every table of this header back to its start-up value (zeros for the
// sets and fonts, the fixed tables filled).
void ResetStyleTables();
