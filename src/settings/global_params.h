// The program-wide settings of the global parameter file (global.ovp).
//
// One instance, `GlobalParams`, holds them for the whole run; the global
// parameter file reader and writer (global_params_file.h) store it field by
// field. Member initialisers are the factory values of SetDefaults
// (defaults.h); "@offset" is the field's byte offset in global.ovp. The few
// settings of the file that are plain g_ globals of other subsystems
// (g_plateSourceMode, g_realSkyDiskPath, g_locateHistory, g_printPromptTitle,
// g_scopeDeviceSettings, ChartState.readoutBarPosition) are declared in
// settings/stored_settings.h and settings/chart_state.h.
#pragma once

#include <cstdint>

inline constexpr int kEyepieceSlots = 20;         // eyepiece list entries
inline constexpr int kEyepieceNameLength = 21;    // bytes of an eyepiece name
inline constexpr int kTelescopeSlots = 9;         // telescope focal lengths
inline constexpr int kHardcopyStarClasses = 24;   // star-disc size classes per device
inline constexpr int kToolbarSlots = 20;
inline constexpr int kReadoutOrderSlots = 20;
inline constexpr int kGlobalPathLength = 260;     // char[260] path fields

// Star-disc diameters of the printer and clipboard rows, mm, by class
// (the 24th class of each row has no default).
inline constexpr int kDefaultHardcopyStarSizeCount = 23;
inline constexpr float kDefaultHardcopyStarSizesMm[kDefaultHardcopyStarSizeCount] = {
    7.6f, 7.0f, 6.4f, 5.8f, 5.2f, 4.6f, 4.0f, 3.5f, 2.9f, 2.4f, 2.0f, 1.7f,
    1.4f, 1.15f, 0.9f, 0.65f, 0.6f, 0.55f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

// One eyepiece: 29 bytes in the file (name char[21], focal length, field).
struct EyepieceRecord {
    char name[kEyepieceNameLength + 1] = "";  // NUL-terminated inside 21 bytes
    float focalLengthMm = 0.0f;               // mm
    float apparentFieldDeg = 0.0f;            // apparent field, degrees
};

// The goto hand-control settings: a 118-byte record; the reserved bytes are
// kept as they were read.
struct HandControlRecord {
    int32_t focusFast = 0;          // @0 focus speed: 0 slow, 1 fast
    int32_t rateChoice = 1;         // @4 hand-control rate: 0 Guide, 1 Center, 2 Find, 3 Slew
    float driveFrequency = 0.0f;    // @8 drive frequency read from the mount, Hz
    uint8_t reserved12[36] = {};    // @12..47 kept as read
    int32_t timeHour = 0;           // @48 telescope local time
    int32_t timeMinute = 0;         // @52
    int32_t timeSecond = 0;         // @56
    int32_t dateYear = 0;           // @60 telescope date, two-digit year
    int32_t dateMonth = 0;          // @64
    int32_t dateDay = 0;            // @68
    int16_t gmtOffset = 0;          // @72 telescope GMT offset, hours
    int16_t longitudeDeg = 0;       // @74 telescope site longitude
    int16_t longitudeMin = 0;       // @76
    int16_t longitudeSec = 0;       // @78
    int16_t latitudeDeg = 0;        // @80 telescope site latitude, degrees signed
    int16_t latitudeMin = 0;        // @82
    int16_t latitudeSec = 0;        // @84
    int16_t siteNumber = 1;         // @86 LX200 site 1..4
    int32_t moveLimit = 0;          // @88 Move dialog limit, arc minutes, 0 none
    uint8_t reserved92[4] = {};     // @92..95 kept as read
    int32_t highPrecision = 0;      // @96 1: the mount answers in the long coordinate format
    int32_t raReplyLength = 0;      // @100 bytes of a "#:GR#" reply: 9 long, 8 short
    int32_t decReplyLength = 0;     // @104 bytes of a "#:GD#" reply: 10 long, 7 short
    char degreeSeparator = 0;       // @108 separator after the degrees, learnt from the mount
    char minuteSeparator = 0;       // @109 separator after the minutes (long format)
    int32_t windowX = 0;            // @110 Move dialog left, screen pixels
    int32_t windowY = 0;            // @114 Move dialog top, screen pixels
};

// The members of HandControlRecord learnt from the mount (kept when the
// other settings return to their defaults): everything but the two choices,
// the site, the move limit and the Move dialog's position.
void KeepLearntHandControl(HandControlRecord* to, const HandControlRecord& from);

// Asteroid search parameters: 12 int32 words in the file. Word 9 holds the
// magnitude limit as the 32 bits of a float (see AsteroidSearchMagLimit).
//   [0] search kind (1 brightest), [1] option, [2..6] year, month, day, hour,
//   minute of the search time, [7] 1 the time is UT, [8] interval, days,
//   [9] faint magnitude limit (float bits), [10] number of asteroids listed,
//   [11] update single-point positions with this date.
inline constexpr int kAsteroidSearchWords = 12;

struct GlobalParamsRecord {
    int32_t exitSaveMode = 0;            // @11 question at exit: 0 ask, 1 always save, 2 never
    float printStarMin = 0.2f;           // @15 smallest printed star symbol, mm
    float spareStarMin = 0.2f;           // @19 no reader
    // @23 star-disc diameters by class, mm, indexed by device: row 1 printer,
    // row 2 clipboard are stored (row 0 is unused here). The 24th value of
    // each row is not given a default.
    float hardcopyStarSizesMm[3][kHardcopyStarClasses] = {};
    EyepieceRecord eyepieces[kEyepieceSlots];  // @215 the eyepiece list (three by default)
    int16_t eyepieceCount = 3;           // @795 eyepieces in use, 0-20
    int16_t scopeSel = 0;                // @797 telescope in use, 0-8
    int16_t focalLengthUnits = 0;        // @799 0 inches, 1 mm, 2 cm
    float scopeFocalLength[kTelescopeSlots] = {2540.0f, 2286.0f, 2032.0f, 1778.0f, 1524.0f,
                                               1000.0f, -1.0f, -1.0f, -1.0f}; // @801 mm, -1 none
    int32_t scopeType = 5;               // @837 telescope device type 0-10
    int32_t encoderMount = 0;            // @2041 encoder mount type 0-3
    int32_t encoderSinglePoint = 0;      // @2045
    int32_t encoderResRa = 4000;         // @2049 steps per turn
    int32_t encoderResDec = 4000;        // @2053 steps per turn
    int32_t encoderMinRa = -2000;       // @2057
    int32_t encoderMaxRa = 1999;         // @2061
    int32_t encoderMinDec = -2000;        // @2065
    int32_t encoderMaxDec = 1999;        // @2069
    int32_t encoderReverseRa = 0;         // @2073
    int32_t encoderReverseDec = 0;         // @2077
    int32_t scopeInitialPosition = 0;        // @2081 0 RA/Dec .. 2 Alt/Az
    int32_t scopeConfirmSyncs = 1;       // @2085
    int32_t alignStarCount = 2;          // @2089
    int32_t alignStars[5] = {-1, -1, -1, -1, -1}; // @2093 alignment star indices, -1 none
    HandControlRecord handControl{};     // @2113 118 bytes
    int32_t scopeLockField = 0;     // @2231
    int32_t scopeRecentreMargin = 1;         // @2235 choice 0-5
    int32_t scopeShowFieldMarker = 1;    // @2239
    float scopeVerticalAngle = 90.0f;         // @2243 degrees
    float scopeLevelAngle = 0.0f;          // @2247 degrees
    float scopeMarkerDiameter = 20.0f;    // @2251 arc minutes (screen scale x 20)
    int32_t scopeUseEyepieceField = 0;   // @2255
    int32_t scopeMarkerInArcmin = 0;     // @2259
    float localSyncRadius = 5.0f;       // @2263 0-40
    int16_t realSkyHideDsoSymbols = 0;   // @2267 "Hide DSO Symbols"
    int16_t dssSameCdDrive = 1;          // @2269
    int16_t printInverted = 0;           // @2271
    int16_t spareShortA = 1;             // @2273 no reader
    int16_t realSkyReadHardDrive = 0;    // @2277
    int16_t realSkyUseCd = 1;            // @2279
    int16_t dssShowAltPlates = 0;        // @2281
    char realSkyPlateName[8] = "       ";// @2283 7 bytes stored, no NUL in the file
    char usnoA2Path[kGlobalPathLength + 1] = "."; // @2290 USNO-A2.0 zone files (a drive root maps to the program folder)
    char dssCdDrive = 'D';               // @2810 drive letter of the survey disc
    int32_t useContextMenu = 1;          // @2811
    int32_t toolbarShown[kToolbarSlots]; // @2815 1 each
    int32_t showToolbars = 1;            // @2895
    int32_t findHistoryCount = 0;        // @3119 entries used of g_locateHistory, 0-10
    int32_t symbolEditorSelection = 0;   // @3123 row last selected in the symbol editor
    int32_t cursorStyle = 7;             // @3127 chart cursor 0-23
    int32_t usnoSameCdDrive = 1;         // @3132
    char usnoListFile[kGlobalPathLength + 1] = ""; // @3136 USNO text list, empty for none
    int32_t ssOptionA = 1;               // @3400 solar-system option
    int16_t confirmZoom = 1;             // @3404
    int32_t printChart2AsInset = 0;      // @3406
    int32_t printPageOption = 0;         // @3410
    float printPageValue1 = 60.0f;       // @3414
    float printPageValue2 = 75.0f;       // @3418
    float printPageValue3 = 75.0f;       // @3422
    float printInsetMax = 90.0f;         // @3426 mm
    float doubleChartSpacing = 4.0f;     // @3430 mm between the two charts of the double page, 0.1-15.0
    float quadChartSpacing = 4.0f;       // @3434 mm between the quad page's charts, 0.1-15.0
    int16_t printBlackBackground = 0;    // @3438
    int16_t printGscSquares = 0;         // @3440
    int16_t printPreserveAspect = 0;     // @3442
    int16_t printColour = 0;             // @3444 1 colour, 0 black and white
    float printMarginTopFull = 10.0f;    // @3446 mm
    float printMarginBottomFull = 10.0f; // @3450 mm
    float printMarginFullLeft = 10.0f;   // @3454 mm
    float printMarginRightFull = 10.0f;  // @3458 mm
    float printMarginTopMulti = 5.0f;    // @3462 mm
    float printMarginBottomMulti = 5.0f; // @3466 mm
    float printMarginMultiLeft = 5.0f;   // @3470 mm
    float printMarginMultiRight = 5.0f;  // @3474 mm
    int16_t printShowLegends = 1;        // @3478
    int32_t printOrientation = 2;        // @3482 2 landscape
    int16_t spareShortB = 1;             // @3486 no reader
    int32_t printFlags = 114719;         // @3488 0x0001C01F
    uint32_t nightVisionColour = 0x02000080u; // @3516 COLORREF
    uint32_t nightBrightColour = 0x020000FFu; // @3520 COLORREF, stored only
    uint32_t nightSysColour = 0x02000060u;    // @3524 COLORREF
    uint32_t spareColourA = 0x02000060u;      // @3528 no reader
    uint32_t spareColourB = 0x02000060u;      // @3532 no reader
    // @3536 deep-sky field-size limits by class, arc seconds (-1 none); the
    // ninth entry is stored but not read.
    float dsoFieldLimit[9] = {-1.0f, 18000.0f, 28800.0f, 43200.0f, 72000.0f,
                              144000.0f, 216000.0f, 288000.0f, -1.0f};
    int32_t showAnonymousCatalogue = 0;  // @3572 macdata.bin objects shown
    uint32_t singleTargetDso = 1;        // @3576 DsoIdentity of the single target, 1 none
    int32_t obsListOption = 0;           // @3580 "Blank line between entries"
    int32_t obsListShowAlternates = 0;   // @3584 observing list: "Show alternate designations", 0/1
    float doubleStarReduceFactor = 0.8f; // @3588 double page and inset: star symbol size factor, 0.30-1.0
    int32_t doubleReduceStars = 1;       // @3592 double page and inset: star symbols reduced, 0/1
    float quadStarReduceFactor = 0.7f;   // @3596 quad page: star symbol size factor, 0.30-1.0
    int32_t quadReduceStars = 1;         // @3600
    int32_t readoutOrder[kReadoutOrderSlots]; // @3604 readout field codes, codes outside 0-8 are skipped
    int32_t uranometriaEdition = 0;      // @3684 readout atlas page: 0 first edition, 1 second
    int32_t clipboardReduceStars = 0;    // @3688
    float clipboardScale = 0.8f;         // @3692 0.3-1.0
    int16_t locationRegion = 0;          // @3696 Set Location region
    int16_t spareShortC = 0;             // @3698 no reader
    int32_t symbolListSorted = 0;        // @3700
    int32_t hotKeyListSorted = 0;        // @3704
    int32_t contextMenuListSorted = 0;   // @3708
    int32_t commandListSorted = 0;       // @3712
    int32_t clipboardColourChart = 0;    // @3716 1 colour, 0 black and white
    int32_t cursorStyleOption = 0;       // @3720 1 white cursor set
    int32_t animLoopEnabled = 0;         // @3896 "Loop after"
    int32_t animStopEnabled = 0;         // @3900 "Stop after"
    int32_t animStopFrames = 20;         // @3904 frames
    int32_t animLoopFrames = 20;         // @3908 frames
    uint32_t animDelayMs = 0;            // @3912 ms between frames
    int32_t asteroidSearch[kAsteroidSearchWords] = {}; // @3916 see above

    GlobalParamsRecord()
    {
        for (int32_t& v : toolbarShown)
            v = 1;
        for (int i = 0; i < kReadoutOrderSlots; ++i)
            readoutOrder[i] = -1;
        const int32_t order[7] = {0, 1, 2, 3, 4, 5, 8};
        for (int i = 0; i < 7; ++i)
            readoutOrder[i] = order[i];
        for (int row = 1; row <= 2; ++row)
            for (int i = 0; i < kDefaultHardcopyStarSizeCount; ++i)
                hardcopyStarSizesMm[row][i] = kDefaultHardcopyStarSizesMm[i];
        const char* const names[3] = {"32mm Wide Field", "32mm Plossl", "26mm Plossl"};
        const float focal[3] = {32.0f, 32.0f, 26.0f};
        const float field[3] = {65.0f, 50.0f, 50.0f};
        for (int i = 0; i < 3; ++i) {
            for (int c = 0; names[i][c] != '\0'; ++c)
                eyepieces[i].name[c] = names[i][c];
            eyepieces[i].focalLengthMm = focal[i];
            eyepieces[i].apparentFieldDeg = field[i];
        }
    }
};

extern GlobalParamsRecord GlobalParams;

// The magnitude limit of the asteroid search (word 9, float bits).
float AsteroidSearchMagLimit();
void SetAsteroidSearchMagLimit(float magnitude);
