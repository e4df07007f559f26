// The program defaults.
#include "settings/defaults.h"

#include <cstring>

#include "platform/ui_metrics.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/command_catalogue.h"
#include "settings/damaged_file.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/painter_metrics.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

int32_t g_openFileFlags = 4108;
int32_t g_saveFileFlags = 34830;
int32_t g_saveFileFlagsNoPrompt = 34828;
float g_printRefDpi = 144.0f;
float g_clipRefDpi = 144.0f;
double g_gscRaSecondsPerUnit = 86400.0 / kStarListRaUnitsPerDay;
FrameMetricsRecord FrameMetrics{};

namespace {

constexpr const char* kContextMenuFile = "default.context";
constexpr const char* kCommandWindowFile = "default.cmdwin";

// Link words of one group of device types (the telescope device records).
struct DeviceDefaults {
    int32_t baud, word24, word32, word36, word40, word44;
    bool readoutWindow;   // false: the control window
};

DeviceDefaults DefaultsOfDeviceType(int type)
{
    if (type <= 3)
        return {9600, 0, 0, 0, 1, 10, false};
    if (type == 4 || type == 9 || type == 10)
        return {2400, 3, 1, 0, 0, 50, true};
    return {9600, 0, 1, 1, 1, 10, true};   // 5-7
}

void PlaceReadoutWindow(ScopeDeviceSettings& d, int32_t sw, int32_t sh)
{
    const bool large = g_screenScale > 1.2f;
    d.windowWidth = static_cast<int32_t>(sw * (large ? 0.218 : 0.265));
    d.windowHeight = static_cast<int32_t>(sh * (large ? 0.152 : 0.167));
    d.windowLeft = sw - d.windowWidth - 2;
    d.windowTop = sh - d.windowHeight - 2;
    if (d.windowLeft < 0 || d.windowTop < 0) {
        d.windowWidth = static_cast<int32_t>(sw * 0.265);
        d.windowHeight = static_cast<int32_t>(sh * 0.167);
        d.windowLeft = sw - d.windowWidth - 2;
        d.windowTop = sh - d.windowHeight - 2;
    }
}

void PlaceControlWindow(ScopeDeviceSettings& d, int32_t sw, int32_t sh)
{
    d.windowWidth = static_cast<int32_t>(sw * (g_screenScale > 1.7f ? 0.4 : 0.6));
    d.windowHeight = FrameMetrics.menuBarHeight + UiMetrics.captionHeight +
                     4 * FrameMetrics.borderHeight;
    d.windowLeft = 0;
    d.windowTop = 0;
    if (d.windowWidth > sw || d.windowHeight > sh) {
        d.windowWidth = static_cast<int32_t>(sw * 0.4);
        d.windowLeft = sw - d.windowWidth - 2;
        d.windowTop = sh - d.windowHeight - 2;
    }
}

// Step 4: the clock reading becomes the chart time and the start of the
// asteroid search, the track request and the planet tracks.
void TakeChartTimeFromClock()
{
    int year, month, day, hour, minute, second;
    ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, ViewParams.dateEntryInUt);
    g_deltaT = (year - 1993 + 60) / 86400.0;
    ViewParams.chartJd = JulianDateFromCalendar(year, month, day, hour, minute, second,
                                                ViewParams.dateEntryInUt, 0);
    const int32_t start[5] = {year, month, day, hour, minute};
    for (int i = 0; i < 5; ++i) {
        GlobalParams.asteroidSearch[2 + i] = start[i];
        g_trackDefaults.start[i] = start[i];
    }
    GlobalParams.asteroidSearch[7] = ViewParams.dateEntryInUt;
    g_trackDefaults.useUt = ViewParams.dateEntryInUt;
    g_planetTrackParams.startYear = year;
    g_planetTrackParams.startMonth = month;
    g_planetTrackParams.startDay = day;
    g_planetTrackParams.startHour = hour;
    g_planetTrackParams.startMinute = minute;
    g_planetTrackParams.useUt = ViewParams.dateEntryInUt;
}

void SetStyleDefaults()
{
    // Step 10: the line styles.
    const LineStyleRow lineStyles[kLineStyleCount] = {
        {1, kPenSolid}, {2, kPenSolid}, {3, kPenSolid}, {4, kPenSolid},
        {1, kPenDot},   {1, kPenDash},  {1, kPenDashDot}, {1, kPenDashDotDot}};
    for (int i = 0; i < kLineStyleCount; ++i)
        g_lineStyleTable[i] = lineStyles[i];

    // Step 12: the screen scale (g_screenScale, from the injected width).
    SetScreenScaleMetrics();

    // Step 13: smallest symbol sizes.
    for (int shape = 0; shape < kSymbolShapeCount; ++shape) {
        const bool large = shape == 0 || shape == 1 || shape == 3;
        g_minSymbolSize[0][shape] = large ? 7.0f : 4.0f;
        for (int set : {3, 4, 5})
            g_minSymbolSize[set][shape] = g_minSymbolSize[0][shape];
        for (int set : {1, 2})
            g_minSymbolSize[set][shape] = shape == 3 ? 3.0f : 1.5f;
    }

    // Step 14: the double-star bar factors by style set.
    SetDoubleStarBarMetrics();

    // Step 15.
    for (int set : {3, 4, 5, 1, 2})
        SetDefaultSymbolStyles(set);
}

// One binding file at start-up: the defaults first, then the file read over
// them. A damaged file holds the user's own set: the defaults are written in
// its place only once it was set aside, never over it. A file that cannot be
// read is named once and left as it is.
void LoadBindingFile(const char* file, const char* what, void (*setDefaults)(), int32_t (*read)(const char*),
                     int32_t (*write)(const char*))
{
    setDefaults();
    if (TellWhenSettingsFileUnreadable(file, what))
        return;
    if ((read != nullptr ? read(file) : 1) == 0)
        return;
    setDefaults();
    const bool keep = read != nullptr && SetDamagedFileAside(file, what) == kDamagedFileKept;
    if (!keep && write != nullptr)
        (void)write(file);
}

} // namespace

// Steps 37-39: the command catalogue and the two binding files. A binding
// file that is there but cannot be read is named once and left as it is:
// the defaults serve this run.
void SetBindingDefaults()
{
    FillCommandCatalogue();
    LoadBindingFile(kContextMenuFile, "context-menu file", SetDefaultContextMenu, g_initHooks.readContextMenuFile,
                    g_initHooks.writeContextMenuFile);
    LoadBindingFile(kCommandWindowFile, "command-window file", SetDefaultCommandWindow,
                    g_initHooks.readCommandWindowFile, g_initHooks.writeCommandWindowFile);
}

void SetDefaultHardcopyStarSizes()
{
    for (int row = 1; row <= 2; ++row)
        for (int i = 0; i < kDefaultHardcopyStarSizeCount; ++i)
            GlobalParams.hardcopyStarSizesMm[row][i] = kDefaultHardcopyStarSizesMm[i];
}

void SetDefaultScopeDevices()
{
    GlobalParams.scopeType = 5;
    const int32_t sw = UiMetrics.screenWidth;
    const int32_t sh = UiMetrics.screenHeight;
    for (int type = 0; type < kScopeDeviceTypes; ++type) {
        if (type == 8)
            continue;   // device type 8 has no defaults
        ScopeDeviceSettings& d = g_scopeDeviceSettings[type];
        const DeviceDefaults dd = DefaultsOfDeviceType(type);
        d.baudRate = dd.baud;
        d.stopBits = 0;
        d.dataBits = 8;
        d.portNumber = 1;
        d.parity = 0;
        d.option24 = dd.word24;
        d.openReadoutOnConnect = dd.word32;
        d.word36 = dd.word36;
        d.option40 = dd.word40;
        d.word44 = dd.word44;
        if (dd.readoutWindow)
            PlaceReadoutWindow(d, sw, sh);
        else
            PlaceControlWindow(d, sw, sh);
    }
}

void SetDefaults()
{
    // The catalogue choice is kept when neither position file is present
    // (step 17), so it is saved across the record reset below.
    const int32_t keptUseHipparcos = ViewParams.useHipparcos;
    const int32_t keptCatalogMode = ViewParams.starCatalogMode;
    // Steps 1, 3, 8, 9, 16-34, 40-46, 48-57 for the fields of the two
    // records: their member initialisers are the factory values.
    ViewParams = ViewParamsRecord{};
    GlobalParams = GlobalParamsRecord{};

    // Step 1: overlays and image state.
    g_realSkyShown = g_dssImageShown = g_thumbnailShown = g_autoThumbnails = 0;
    g_dssSurveyIndex = 0;
    g_ccdFrameCount = 0;
    g_ccdSelectedFrame = 0;
    g_telradCount = 0;
    g_finderCircleCount = 0;
    g_selectedFinder = 0;
    g_eyepieceCircleCount = 0;
    for (int i = 0; i < kPlacedOverlaySlots; ++i) {
        g_finderCircleRa[i] = 0.0f;
        g_finderCircleDec[i] = 0;
    }
    g_finderFields[0] = 4.0f;
    g_finderFields[1] = g_finderFields[2] = g_finderFields[3] = -1.0f;
    g_eyepieceTrueField = 1800.0f;

    // Step 2: colour sets 1-5.
    SetDefaultTextColours(kAllStyleSets);
    SetDefaultSymbolColours(kAllStyleSets);

    // Step 8 before step 4: the site (with its UT offset) is in place before
    // the clock reading is turned into UT, so the default chart time is the
    // clock's local time at the default site (set by the record reset above).
    // Step 3 likewise (the daylight-saving rule). Step 4:
    TakeChartTimeFromClock();

    // Step 5: asteroid search, track request, planet tracks.
    GlobalParams.asteroidSearch[0] = 1;
    GlobalParams.asteroidSearch[1] = 1;
    GlobalParams.asteroidSearch[8] = 30;
    SetAsteroidSearchMagLimit(16.0f);
    GlobalParams.asteroidSearch[10] = 20;
    GlobalParams.asteroidSearch[11] = 1;
    std::memset(g_trackDefaults.asteroidName, 0, sizeof g_trackDefaults.asteroidName);
    g_trackDefaults.asteroidNumber = 0;
    g_trackDefaults.asteroidByNumber = 0;
    g_trackDefaults.cometIndex = 0;
    g_planetTrackParams.sunPoints = g_planetTrackParams.moonPoints = g_planetTrackParams.planetPoints = 1;
    g_planetTrackParams.sunStepDays = 10.0;
    g_planetTrackParams.moonStepDays = 2.0;
    g_planetTrackParams.planetStepDays = 5.0;
    g_planetTrackParams.sunStepDecimals = g_planetTrackParams.moonStepDecimals =
        g_planetTrackParams.planetStepDecimals = 0;
    g_planetTrackParams.sunStepHours = g_planetTrackParams.moonStepHours =
        g_planetTrackParams.planetStepHours = 0;

    // Step 6: star discs.
    SetStarDiscMetrics();

    // Steps 7, 11, and the transient parts of 16, 23, 44: their owners.
    RunInitResets(g_initHooks.setTransientDefaults);

    // Step 9.
    g_symbolOutline = 1;
    g_openFileFlags = 4108;
    g_saveFileFlags = 34830;
    g_saveFileFlagsNoPrompt = 34828;
    g_printRefDpi = 144.0f;
    g_clipRefDpi = 144.0f;
    g_gscRaSecondsPerUnit = 86400.0 / kStarListRaUnitsPerDay;
    g_skyImageBrightness = 0;
    g_skyImageContrast = 0;

    // Steps 10, 12-15: line styles, screen scale, symbol sizes and styles.
    SetStyleDefaults();

    // Step 16: derived deep-sky flag.
    g_catalogueFilterActive = 0;

    // Step 17: the faint-star catalogue that the data files allow.
    ViewParams.useHipparcos = keptUseHipparcos;
    ViewParams.starCatalogMode = keptCatalogMode;
    if (g_tychoPosPresent) {
        ViewParams.useHipparcos = 0;
        ViewParams.starCatalogMode = 0;
    } else if (g_hipparcosFilePresent) {
        ViewParams.useHipparcos = 1;
        ViewParams.starCatalogMode = 1;
    }

    // Step 18: the double-star list filter.
    g_doubleListPrimMagMin = 0.0f;
    g_doubleListPrimMagMax = 10.0f;
    g_doubleListSepMin = 0.1f;
    g_doubleListSepMax = 6500.0f;
    g_doubleListRaMin = 0;
    g_doubleListRaMax = 8640000;
    g_doubleListDecMin = -3240000;
    g_doubleListDecMax = 3240000;
    g_doubleListSecMagIgnore = g_doubleListSepIgnore = g_doubleListRaIgnore = 0;
    g_doubleListPrimMagIncludeUnknown = g_doubleListSecMagIncludeUnknown =
        g_doubleListSepIncludeUnknown = 0;

    // Steps 23, 24, 27.
    g_animStep = ViewParams.animationStepDays * 86400 + ViewParams.animStepHours * 3600 +
                 ViewParams.animStepMinutes * 60 + ViewParams.animStepSeconds;
    g_minorFilterOn = 0;
    g_entryEpoch = 1950.0f;

    // Step 28: chart centre 19 h, +34 degrees, field 50 degrees.
    g_sexMin = 0;
    SetChartCentre(static_cast<float>(ViewParams.pickRaHours * 3600), 34 * 3600);
    ChartState.fieldWidth = 180000.0f;
    ViewParams.fieldSizeToggleB = ViewParams.fieldSize;
    ViewParams.fieldSizeToggleA = ViewParams.fieldSizeToggleB;

    // Step 29: North Up, no rotation, mirror or invert.
    ChartState.orientationMode = kNorthUp;
    ChartState.rotationOn = 0;
    ChartState.rotationSin = 0.0;
    ChartState.rotationCos = 1.0;
    ChartState.mirror = 0;
    ChartState.invert = 0;

    // Step 35: CCD values.
    g_ccdValueB = 450.0f;
    g_ccdChipHalfHeight = 300.0f;
    g_ccdUnits = 2;
    g_ccdSelectedFrame = 0;

    // Step 36: histories.
    for (auto& entry : g_locateHistory)
        entry[0] = '\0';
    g_animRecentDateCount = 0;
    for (AnimationRecentDate& d : g_animRecentDates)
        d.year = -1;

    // Steps 37-39.
    SetBindingDefaults();

    // Step 42: track request steps (days, hours, minutes) and point count.
    g_trackDefaults.step[0] = 1;
    g_trackDefaults.step[1] = 0;
    g_trackDefaults.step[2] = 0;
    g_trackDefaults.pointCount = 10;
    g_trackDefaults.useUt = ViewParams.dateEntryInUt;

    // Step 43.
    g_eyepieceCirclePlaced = 1;

    // Step 46.
    std::memset(g_asteroidElementPath, 0, sizeof g_asteroidElementPath);
    std::strcpy(g_asteroidElementPath, "asteroid.lwl");

    // Step 47: the database utility's list filter.
    SetDsoListFilterDefaults();

    // Steps 48, 49: settings of the global file held outside GlobalParams.
    ChartState.readoutBarPosition = 1;
    g_plateSourceMode = 1;
    std::memset(g_realSkyDiskPath, 0, sizeof g_realSkyDiskPath);
    std::strcpy(g_realSkyDiskPath, "realsky/");

    // Steps 50, 51: eyepieces and hardcopy stars come with the record reset.

    // Steps 52, 53: telescope devices and the screen-scaled marker field.
    SetDefaultScopeDevices();
    GlobalParams.scopeMarkerDiameter = g_screenScale * 20.0f;

    // Step 54.
    g_printPromptTitle = 0;
}
