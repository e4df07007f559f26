// The settings of a saved view (.ovi file): chart time and site, display
// options of every subsystem, and the chart's field and orientation.
//
// One instance, `ViewParams`, holds them for the whole run. The saved-view
// reader and writer (view_file.h) fill and store it field by field; every
// subsystem reads its own options from it. Units and ranges are given on each
// field; flags are 0 off, 1 on; magnitudes are in 0.1 magnitude unless a field
// says otherwise. Member initialisers are the factory values that SetDefaults
// puts in place (defaults.h). The file offset of each stored field is given
// as "@offset"; fields without one are not stored in the view file.
//
// The chart centre, the chart's orientation words and the overlays that the
// view file also stores are not here: they live in ChartState and the g_
// globals of their owners (settings/chart_state.h, settings/stored_settings.h).
#pragma once

#include <cstdint>

// The daylight-saving rule: 44 bytes, eleven int32, stored in this order.
// The factory rule is the United States rule in force since 2007: from 2:00
// on the second Sunday of March to 2:00 on the first Sunday of November.
// Both hours are local standard time, so the clocks' 2:00 daylight time at
// the end is hour 1 (an end hour of 2 would end saving at 3:00 daylight
// time, an hour late). A view read from a file keeps the rule it carries.
struct DstRule {
    int32_t useSpecificDate = 0;   // 0 day-of-week rule, non-zero fixed dates
    int32_t startMonth = 3;        // 1-12
    int32_t endMonth = 11;         // 1-12
    int32_t startDay = 1;          // day of month, fixed-date mode
    int32_t endDay = 1;            // day of month, fixed-date mode
    int32_t startHour = 2;         // 0-23, local standard time
    int32_t endHour = 1;           // 0-23, local standard time (2:00 daylight time)
    int32_t startWeekday = 0;      // 0 Sunday .. 6 Saturday
    int32_t endWeekday = 0;        // 0 Sunday .. 6 Saturday
    int32_t startWeekOrdinal = 1;  // 0 First, 1 Second, 2 Third, 3 Fourth, 4 Last
    int32_t endWeekOrdinal = 0;    // as startWeekOrdinal
};

inline constexpr int kCatalogueFlagCount = 157;  // deep-sky catalogue numbers 0-156
inline constexpr int kMacCatalogueIndex = 93;     // entry of the anonymous (macdata.bin) catalogue
inline constexpr int kDsoTypeCount = 21;          // deep-sky object type codes 0-20
inline constexpr int kDsoLabelTypeCount = 22;     // label flags by type code 0-21
inline constexpr int kPlanetTrackBodies = 10;     // Sun to Pluto
inline constexpr int kViewPathLength = 260;       // char[260] path fields

// Settings that nothing reads apart from the view file itself: given their
// factory values at start-up, loaded from a view and written back unchanged.
// Named by their byte offset in the file.
struct ViewReservedRecord {
    int32_t word30804 = 0;
    int32_t word30941 = 1;
    int32_t word30969 = 1;
    uint8_t byte31074 = 0;
    uint8_t byte31077 = 0;
    int32_t word31107 = 0x02FFFFFF;  // a colour value
    uint8_t byte31232 = 0;
    uint8_t byte31235 = 0;
    int32_t word31287 = 10;
    int16_t short31291 = 0;
    int16_t short31473 = 0;
    float float31477 = 1.5f;
    int32_t word31485 = 300;
    float float31489 = 1.0f;
    int32_t word31493 = 1;
    int32_t word31497 = 1;
    int32_t word32321 = 0;
    int32_t word34123 = 0;
    int32_t words34271[6] = {0, 0, 0, 0, 0, 0};
};

struct ViewParamsRecord {
    // --- date, time and site ---
    double chartJd = 2451545.0;        // @30724 chart date and time, Julian date (UT)
    int16_t useDaylightSaving = 1;     // @30732 1 apply the daylight-saving rule
    int16_t usePcClock = 1;            // @30734 1 chart time follows the computer clock, 0 static time
    int32_t dateEntryInUt = 0;         // @30736 1 dates shown and typed in UT, 0 local time
    DstRule dst{};                     // @30740 daylight-saving rule
    float utcOffsetHours = -6.0f;      // @30784 local standard time minus UT, hours
    double siteLatitude = 29.7572;     // @30788 degrees, north positive (-90..90)
    double siteLongitude = 95.3603;    // @30796 degrees, WEST positive (-180..180)
    char siteName[32] = "                              ";  // @30808 location name; 29 bytes stored, default 30 blanks

    // --- solar-system labels (Solar System Object Labels dialog) ---
    float rc3ScaleFactor = 1.0f;       // @30839 galaxy symbol size factor, 0.3-1.000001
    int32_t ssMidLabelName = 0;        // @30843 interior track points: name
    int32_t ssMidLabelProvName = 0;    // @30847 interior points: provisional name (comets)
    int32_t ssMidLabelNumber = 0;      // @30851 interior points: number (asteroids)
    int32_t ssMidLabelMag = 0;         // @30855 interior points: magnitude
    int32_t ssMidLabelDate = 0;        // @30859 interior date: 0 none, 1 y m d, 2 y m d.dd, 3 m d, 4 m d.dd, 5 JD
    int32_t ssMidLabelTime = 0;        // @30863 interior time: 0 none, 1 local, 2 UT
    int32_t ssEndLabelName = 1;        // @30867 endpoints: name
    int32_t ssEndLabelProvName = 0;    // @30871 endpoints: provisional name (comets)
    int32_t ssEndLabelNumber = 0;      // @30875 endpoints: number (asteroids)
    int32_t ssEndLabelMag = 0;         // @30879 endpoints: magnitude
    int32_t ssEndLabelDate = 3;        // @30883 endpoints date, 0-5 as ssMidLabelDate
    int32_t ssEndLabelTime = 1;        // @30887 endpoints time: 0 none, 1 local, 2 UT
    int16_t ssShowLabels = 1;          // @30891 solar-system labels shown
    int16_t connectTrackPoints = 1;    // @30893 comet and asteroid track points joined by lines

    // --- coordinate grid and notation ---
    int32_t gridLabelsShown = 1;       // @30895 grid coordinate labels
    int32_t gridBottomLabels = 1;      // @30899
    int32_t gridTopLabels = 0;         // @30903
    int32_t gridLeftLabels = 0;        // @30907
    int32_t gridRightLabels = 1;       // @30911
    int32_t coordinateFormat = 0;      // @30915 RA: 0 "hh  mm  ss.s", 1 "hh  mm.mm", 2 "hh.hhhhhhh"
    int32_t decFormat = 0;             // @30919 Dec: 0 "dd  mm  ss", 1 "dd  mm.mm", 2 "dd.ddddddd"

    // --- variable-star labels ---
    int16_t varLabelDesignation = 1;   // @30923 designation labels
    int16_t variableLabelType = 0;     // @30925 labels show the type
    int16_t variableLabelMagRange = 0; // @30927 labels show the range
    int16_t varScaleToMin = 0;         // @30929 symbol size from the minimum magnitude
    int16_t varScaleToMax = 1;         // @30931 symbol size from the maximum magnitude

    // --- GSC, planets, deep-sky database options ---
    int32_t gscShowGalaxies = 1;       // @30933
    float gscAutoFieldDeg = 2.1f;      // @30937 degrees; below it the faint-star catalogue is drawn (automatic)
    int32_t connectSunTrackPoints = 0; // @30945 Sun track points joined by lines, 0/1
    int32_t connectMoonTrackPoints = 0;// @30949 Moon track points joined by lines, 0/1
    int32_t connectPlanetTrackPoints = 0; // @30953 "Connect Planet Points": planet track points joined, 0/1
    int32_t gscSuppressNonexistent = 1;// @30957
    int32_t showAuxiliaryDsos = 0;     // @30961 "Show Auxiliary DSO Data"
    int32_t showPrimaryDsos = 1;       // @30965 "Show Primary DSO Data"
    int32_t auxDsoFilterMode = 1;      // @30973 group bit mask of "Show Group(s) Only", bit i = group i (0-5)
    int32_t dsoFilterMode = 0;         // @30977 0 Auto Filter, 1 full database, 2 groups only
    int32_t auxDsoMode = 0;            // @30981 0 all auxiliary objects, 1 filtered like the primary
    int32_t dsoSuppressNgcPrefix = 1;  // @30985
    int32_t fieldSizeAxis = 0;         // @30989 field size is 0 the height, 1 the width of the chart
    int32_t orientationOption = 0;     // @30993 Field Orientation: 1 "South" chosen
    int32_t usnoUseTextList = 0;       // @30997 USNO source: 0 CD zone files, 1 text list

    // --- double-star list filter (the rest of it are g_ globals) ---
    float dblListMagMin = 0.0f;        // @31009 secondary magnitude, bright end, magnitudes
    float dblListMagMax = 10.0f;       // @31013 secondary magnitude, faint end, magnitudes
    int32_t dblListFilterB = 0;        // @31041 ignore the primary magnitude
    int32_t dblListFilterA = 0;        // @31057 ignore the declination

    // --- minor-planet filters (bit bytes) ---
    uint8_t asteroidOrbitMask = 0;     // @31073 planet crosser (code 1) bits
    uint8_t asteroidSurveyMask = 0;    // @31075 survey (code 3) bits
    uint8_t minorClassMaskA = 0;       // @31076 MPC critical (code 4) bits 1-7
    uint8_t minorClassMaskB = 0;       // @31078 Lowell program (code 6) bits 5-10

    // --- USNO-A2.0 ---
    int32_t usnoBrightMag = 150;       // @31079 bright limit
    int32_t usnoFaintMag = 250;        // @31083 faint limit
    int32_t usnoMagChoice = 2;         // @31087 0 red, 1 blue, 2 the brighter
    int32_t usnoPlotUnknownMag = 1;    // @31095
    float usnoMaxFieldDeg = 1.1f;      // @31099 degrees; largest field drawing USNO-A2.0 stars
    int32_t usnoLabelMag = 200;        // @31103 150-230
    int32_t doubleMagPrimary = 1;      // @31111 double-star magnitude filter on 1 the primary, 0 the companion

    // --- Create Asteroid File Subset (texts as typed, NUL-terminated in 16 bytes) ---
    char asteroidSubsetAxisMinText[17] = "30.0";    // @31115 semimajor axis minimum, AU
    char asteroidSubsetAxisMaxText[17] = "9999.9";  // @31131 semimajor axis maximum, AU
    char asteroidSubsetEccMinText[17] = "0.0";      // @31147 eccentricity minimum, 0 to 1
    char asteroidSubsetEccMaxText[17] = "1.0";      // @31163 eccentricity maximum, 0 to 1 (layout name asteroidSubsetName)
    char asteroidSubsetInclMinText[17] = "0.0";     // @31179 inclination minimum, degrees
    char asteroidSubsetInclMaxText[17] = "90.0";    // @31195 inclination maximum, degrees
    int32_t asteroidSubsetIgnoreAxis = 0;  // @31211 1 the semimajor axis range is ignored
    int32_t asteroidSubsetIgnoreEcc = 1;   // @31215 1 the eccentricity range is ignored
    int32_t asteroidSubsetIgnoreIncl = 1;  // @31219 1 the inclination range is ignored
    int32_t showFieldCompass = 1;      // @31223 field compass legend shown
    int32_t cometShowAll = 0;          // @31227 0 when "Ignore" of the code filters is checked
    uint8_t cometFilterFlags = 0;      // @31231 planet crosser (code 1) bits
    uint8_t cometFlagsB = 0;           // @31233 survey (code 3) bits
    uint8_t cometFlagsA = 0;           // @31234 MPC critical (code 4) bits
    uint8_t cometFlagsC = 0;           // @31236 Lowell program (code 6) bits

    // --- caption, zoom, legends ---
    int16_t time12Hour = 1;            // @31237 1 12-hour clock, 0 24-hour
    int16_t captionShowUt = 0;         // @31239
    int16_t captionShowDate = 1;       // @31241
    int16_t captionShowLt = 1;         // @31243
    int16_t captionShowSidereal = 1;   // @31245
    float autoZoomFactor = 0.5f;       // @31247 0.1-9.9
    float zoomFactor = 2.0f;           // @31251 factor of the zoom-out command
    int16_t legendStarShown = 1;       // @31259
    int16_t legendDsoShown = 0;        // @31261
    float panStep = 0.8f;              // @31263 pan step, fraction of the field
    int32_t eyepieceAdjustField = 0;   // @31267 1 "Adjust Field Size", 0 "Keep Same Field Size"

    // --- animation ---
    int32_t animationStepDays = 1;     // @31271
    int32_t animStepHours = 0;         // @31275
    int32_t animStepMinutes = 0;       // @31279
    int32_t animStepSeconds = 0;       // @31283
    int32_t animAutoUpdate = 0;        // @31293 update the sky view automatically
    int32_t animShowTrails = 0;        // @31297
    int16_t animationMode = 1;         // @31301 0 sky, 1 solar system
    int32_t dateFormat = 0;            // @31386 0 M/D/Y, 1 D/M/Y, 2 Y/M/D

    // --- clipboard ---
    int16_t clipboardShowDialog = 0;   // @31469 prompt for a title each time
    int16_t clipboardPrintLegend = 1;  // @31471 print the legend
    int16_t clipOptionA = 0;           // @31475 GSC non-stars as squares
    int32_t clipboardChartLengthMm = 200; // @31481 printed chart length, mm, 100-300

    // --- date entry, GSC listing ---
    int32_t recomputeAsteroidsOnDateChange = 1; // @31501
    int32_t gscFileIncludeTitle = 0;   // @31509
    int32_t gscListHeaders = 1;        // @31513
    int32_t gscFileAlwaysAppend = 0;   // @31517
    int32_t gscFileBlankLine = 0;      // @31521
    int32_t gscFileNewTitle = 0;       // @31525
    int32_t gscReportCount = 1;        // @31529
    int32_t gscFileOnce = 0;           // @31533
    int32_t designationListSet = 1;    // @31537 designation table set 1-4 (decode%d.lis)

    // --- paths (NUL-terminated, 260 bytes stored) ---
    char dataBoxLogFile[kViewPathLength + 1] = "";   // @31541 data-box log file, empty for none
    char auxDsoFile[kViewPathLength + 1] = "";       // @31801 auxiliary deep-sky file
    char locationFileName[kViewPathLength + 1] = "usa.loc"; // @32061 location list file

    // --- steps and selections ---
    int32_t rotateStep = 30;           // @32325 rotation step, degrees
    int32_t starMagStep = 5;           // @32329 faint-star limit step
    int32_t dsoMagStep = 5;            // @32333 deep-sky limit step
    int32_t eyepieceSel = -1;          // @32337 selected eyepiece 0-19, -1 none
    int32_t imageBrightnessStep = 5;   // @32341 1-20
    int32_t imageContrastStep = 5;     // @32345 1-20
    int32_t scopeTargetFromClick = 0;   // @32661 1 "Left Double-Click", 0 "Current Readout Bar"
    int32_t asteroidFileSubsetCount = 6000; // @32925 records used of the asteroid element file
    int32_t asteroidFileSubsetMode = 0;     // @32929 0 only the first asteroidFileSubsetCount
    float telradRing1 = 30.0f;         // @32933 arc minutes (diameter)
    float telradRing2 = 120.0f;        // @32937
    float telradRing3 = 240.0f;        // @32941

    // --- the view part: orientation and field ---
    int32_t rotationAngle = 0;         // @33369 field rotation, whole degrees
    int32_t colourStars = 0;           // @33377 spectral-class colours
    int32_t starHideIdLabels = 0;      // @33381
    int32_t variableHideLabels = 0;    // @33385
    int16_t showCentreMarker = 0;      // @33389
    int16_t catalogueOn[kCatalogueFlagCount];  // @33391 per-catalogue on flags (1 each by default)
    int32_t dsoShowGroupMarker = 0;    // @33705
    float fieldSize = 180000.0f;       // @33717 vertical field extent, arc seconds (60-648000)
    int32_t pickRaHours = 19;          // @33725 centre RA, hours (written from g_chartCentreRa)
    float pickRaSeconds = 0.0f;        // @33733 centre RA, seconds
    int32_t starBrightMag = -20;       // @33745
    int32_t starFaintMag = 74;         // @33749
    int32_t dsoFilterLow = 0;          // @33753 deep-sky bright limit
    int32_t dsoFilterHigh = 250;       // @33757 deep-sky faint limit
    int32_t gridLinesShown = 1;        // @33761
    int32_t gridSpacing = 1;           // @33765 0 fine, 1 medium, 2 coarse
    int32_t nightVision = 0;           // @33769 night-vision colour mode on
    int32_t nightColourMode = 1;       // @33773 1 light red, 2 dark red, 3 white, 4 light grey, 5 dark grey
    int32_t chartMode = 0;             // @33777 chart (black on white) colour mode on
    int32_t shrinkStars = 0;           // @33781
    int32_t dsoTypeFilter[kDsoTypeCount];   // @33785 Filter By Type, per type shown (1 each)
    int16_t ssShowComets = 0;          // @33869
    int16_t ssShowAsteroids = 0;       // @33871
    int32_t dsoTypeShown[kDsoTypeCount];    // @33873 per type: objects of unknown magnitude drawn (1 each)
    int32_t gscShowStars = 1;          // @33957
    int32_t gscShowNonstars = 1;       // @33961
    int32_t gscShowBlends = 1;         // @33965
    int32_t gscShowArtifacts = 1;      // @33969
    int16_t gscColourNonstars = 0;     // @33973
    int16_t starBayerLabels = 0;       // @33975
    int32_t starLabelSao = 0;          // @33977
    int16_t dsoLabelMagRangeOnly = 0;  // @33981
    int16_t dsoLabelAllSizes = 1;      // @33983 label objects of unknown size / regardless of size
    int16_t dsoLabelAllMags = 1;       // @33985 label objects of unknown magnitude / regardless of magnitude
    int32_t dsoLabelFaintMag = 250;    // @33987
    int32_t dsoLabelMagBright = 0;     // @33991
    int16_t starLabelMagnitudes = 0;   // @33995
    int32_t starLabelMagBright = 0;    // @33997
    int32_t starLabelFaintMag = 90;    // @34001
    int16_t showDsoLabels = 1;         // @34005
    int16_t dsoLabelMagnitude = 0;     // @34007
    int32_t showStars = 1;             // @34009 stars shown
    int16_t varShowGcvs = 0;           // @34013
    int16_t showNsv = 0;               // @34015
    int16_t showTracks = 0;            // @34017
    int16_t showConstellationBoundaries = 1; // @34019
    int16_t showConstellationLines = 1;      // @34021
    int32_t starLabelFlamsteed = 0;    // @34023
    int32_t starLabelGscId = 0;        // @34027
    int32_t starMagAuto = 1;           // @34031 1 Auto, 0 Manual
    int32_t savedStarSizeBase = 74;    // @34043 star size base magnitude
    int32_t starCatalogChoice = 2;     // @34047 0 GSC, 1 Tycho / Hipparcos, 2 automatic
    int32_t starCatalogMode = 0;       // @34051 in use: 0 Tycho, 1 Hipparcos, 2 GSC
    int32_t variableFaintMag = 100;    // @34055
    int32_t variableBrightMag = -20;   // @34059
    int16_t varPlotUnknownMag = 1;     // @34063
    int32_t variableMagAuto = 1;       // @34065 1 Auto, 0 Manual
    int32_t variableMagFilterMode = 0; // @34069 0 minimum, 1 maximum, 2 both magnitudes
    float minorMagLimit = 12.0f;       // @34073 asteroid faint limit, magnitudes 1-25
    float cometMagLimit = 20.0f;       // @34077 comet faint limit, magnitudes 1-25
    int16_t asteroidPlotUnknownMag = 0;// @34081
    int16_t cometPlotUnknownMag = 1;   // @34083
    int32_t doubleMagBright = -20;     // @34085
    int32_t doubleMagFaint = 100;      // @34089
    uint32_t doubleSepMin = 1;         // @34093 0.1 arc second
    uint32_t doubleSepMax = 36000;     // @34097 0.1 arc second
    int16_t doubleShowUnknownMag = 0;  // @34101
    int16_t doubleShowUnknownSep = 0;  // @34103
    int16_t doubleLabelDesignation = 0;// @34105
    int16_t doubleSepLabels = 0;       // @34107
    int32_t doubleMagAuto = 1;         // @34109 limit follows the field size
    int16_t showDoubleStars = 0;       // @34113
    int32_t showUsnoStars = 0;         // @34115
    int32_t starLabelCommonNames = 0;  // @34119
    int32_t constLabelsShown = 1;      // @34127
    int32_t planetTrackFlags[kPlanetTrackBodies]; // @34131 per body Sun..Pluto (1 each)
    int32_t dsoLabelCatalog[kDsoLabelTypeCount];  // @34171 label flags by type 0-21 (1, type 21: 0)
    int32_t showHorizonLine = 0;       // @34259
    int32_t showEcliptic = 0;          // @34263
    int32_t useHipparcos = 0;          // @34267 bright-star catalogue: 0 Tycho, 1 Hipparcos
    int32_t sunSelected = 1;           // @34295
    int32_t moonSelected = 1;          // @34299
    int32_t ssShowPlanets = 1;         // @34303
    int32_t ssShowSatellites = 1;      // @34307
    int32_t fieldChangedFlag = 0;      // @35211 field-changed flag of the navigation commands
    int16_t cometPlotAnyMag = 0;       // @35237
    int16_t asteroidIgnoreMagLimit = 0;// @35239
    float fieldSizeToggleA = 180000.0f;// @35241 arc seconds
    float fieldSizeToggleB = 180000.0f;// @35245 arc seconds
    float presetField1 = 3600.0f;      // @35249 arc seconds
    float presetField2 = 108000.0f;    // @35253 arc seconds
    int32_t presetToggle = 0;          // @35257

    // --- not stored in the view file ---
    int32_t singleTargetMode = 0;      // Single Target DSO mode on
    char observingListFile[kViewPathLength + 1] = ""; // active observing list, empty for none

    ViewReservedRecord reserved{};

    ViewParamsRecord()
    {
        for (int16_t& v : catalogueOn)
            v = 1;
        for (int i = 0; i < kDsoTypeCount; ++i) {
            dsoTypeFilter[i] = 1;
            dsoTypeShown[i] = 1;
        }
        for (int i = 0; i < kDsoLabelTypeCount; ++i)
            dsoLabelCatalog[i] = (i < kDsoTypeCount) ? 1 : 0;
        for (int32_t& v : planetTrackFlags)
            v = 1;
    }
};

extern ViewParamsRecord ViewParams;
