// Program-wide settings that the saved view, global.ovp and the small
// start-up files store besides the fields of ViewParams and GlobalParams.
//
// Each belongs to the subsystem that uses it (named in its group below); they
// are declared here, in one block with units and ranges, so that the file
// readers and writers and their owners share one definition. All are plain
// globals used on the user-interface thread only, defined in
// stored_settings.cpp and put back to their start-up values by
// ResetStoredSettings().
#pragma once

#include "settings/constellation_count.h"

#include <cstdint>

inline constexpr int kStoredPathLength = 260;   // char[260] path settings (+1 for a NUL in memory)

// ---------------------------------------------------------------------------
// Settings subsystem: file bookkeeping, data directories, presence flags.
// ---------------------------------------------------------------------------
extern int32_t g_fileVersion;                   // version word of the file last read or written
extern char g_currentViewFile[kStoredPathLength + 1]; // view file last loaded in mode 0
extern int32_t g_initializationDone;            // 1 after the first LoadInitialization
// The data paths are held converted (stored_paths.h): a default on drive D:
// is a folder of the same name inside the program folder.
extern char g_dirGscData[kStoredPathLength + 1];      // dirs.txt line 1: GSC data folder
extern char g_starCatalogDir[kStoredPathLength + 1];  // dirs.txt line 2: star data folder
extern char g_thumbnailsPath[kStoredPathLength + 1];  // dirs.txt line 3: thumbnails file
extern int32_t g_gscZoneFilesPresent;           // <GSC dir> holds at least one of 00.gsc-71.gsc
extern int32_t g_gscRegionLayout;               // 1 the GSC folder holds the region layout, 0 zones
// Presence flags of the data-file check (1 found).
extern int16_t g_haveStarDataB;                 // brtstar.bin (also: bright-star table loaded)
extern int32_t g_wdsFilePresent;                // <star dir>/wds.bin
extern int16_t g_nsvFilePresent;                // <star dir>/nsv.bin
extern int16_t g_haveGcvsData;                  // <star dir>/gcvs.bin
extern int32_t g_tychoPosPresent;               // tycho_pos.bin in the program folder
extern int32_t g_hipparcosFilePresent;          // hipp_pos.bin in the program folder
extern int32_t g_thumbnailsValid;               // thumbnails header holds 500/500 or 1000/1000
extern int32_t g_thumbnails1000;                // ... 1000/1000 (the large edition)

// ---------------------------------------------------------------------------
// Chart engine: the chart centre as stored, overlays, transient flags.
// ---------------------------------------------------------------------------
extern int32_t g_sexMin;                        // stored centre RA, minutes 0-59
extern int32_t g_useOffscreenBitmap;            // 1 the chart is drawn into a backing image

// One placed CCD frame, 64 bytes in the view file.
struct CcdFramePlacement {
    float ra[4] = {};          // main chip corners 1-4, seconds of time (J2000)
    int32_t dec[4] = {};       // arc seconds
    float guiderRa[4] = {};    // guider chip corners, seconds of time
    int32_t guiderDec[4] = {}; // arc seconds
};
inline constexpr int kPlacedOverlaySlots = 10;  // at most 10 of each overlay kind
inline constexpr int kFinderSlots = 4;          // finders 0-3

extern int32_t g_ccdFrameCount;                 // 0-10
extern CcdFramePlacement g_ccdFrames[kPlacedOverlaySlots];
extern int32_t g_telradCount;                   // 0-10
extern float g_telradRa[kPlacedOverlaySlots];   // seconds of time
extern int32_t g_telradDec[kPlacedOverlaySlots];// arc seconds
extern int32_t g_finderCircleCount;             // 0-10
extern float g_finderCircleRa[kPlacedOverlaySlots];
extern int32_t g_finderCircleDec[kPlacedOverlaySlots];
extern int32_t g_eyepieceCircleCount;           // 0-10
extern float g_eyepieceCircleRa[kPlacedOverlaySlots];
extern int32_t g_eyepieceCircleDec[kPlacedOverlaySlots];
extern float g_eyepieceTrueField;               // arc seconds
extern int32_t g_eyepieceCirclePlaced;          // 0 always centred, 1 movable
extern int32_t g_selectedFinder;                // 0-3
extern float g_finderFields[kFinderSlots];      // finder field diameters, degrees (-1 none)
extern float g_entryEpoch;                      // epoch of typed coordinates, year 1600-2100

// CCD frame settings (ccd.lis). Sizes are half-extents in the unit the
// frame's units give (see ccd_list_file.h).
extern int16_t g_ccdUnits;                      // 0 inches, 1 mm, 2 arc minutes
extern int16_t g_ccdSelectedFrame;              // 0-4
extern int32_t g_ccdRightButtonAction;          // mouse action word
extern int32_t g_ccdShowGuiderChip;             // guider flag 1
extern int32_t g_ccdShowGuiderAnnulus;          // guider flag 2
extern float g_ccdValueB;                       // chip half-width
extern float g_ccdChipHalfHeight;               // chip half-height
extern float g_ccdGuiderHalfWidth;              // guider chip half-width
extern float g_ccdGuideA;                       // guider chip half-height
extern float g_ccdValueC;                       // guider offset
extern int32_t g_ccdGuiderPosition;             // guider position code
extern char g_ccdDescription[22];               // description of the frame in force

// ---------------------------------------------------------------------------
// Star catalogues: double-star list filter (stored in the view).
// ---------------------------------------------------------------------------
extern float g_doubleListPrimMagMin;            // magnitudes
extern float g_doubleListPrimMagMax;
extern float g_doubleListSepMin;                // arc seconds
extern float g_doubleListSepMax;
extern int32_t g_doubleListRaMin;               // 0.01 s of time
extern int32_t g_doubleListRaMax;
extern int32_t g_doubleListDecMin;              // 0.1 arc second
extern int32_t g_doubleListDecMax;
extern int32_t g_doubleListSecMagIgnore;
extern int32_t g_doubleListSepIgnore;
extern int32_t g_doubleListRaIgnore;
extern int32_t g_doubleListPrimMagIncludeUnknown;
extern int32_t g_doubleListSecMagIncludeUnknown;
extern int32_t g_doubleListSepIncludeUnknown;

// ---------------------------------------------------------------------------
// Deep-sky database: derived filter flags and the database utility's list
// filter (dbinit.ovp).
// ---------------------------------------------------------------------------
extern int32_t g_catalogueFilterActive;          // 1 a catalogue of ViewParams.catalogueOn is off (93 ignored)
extern int32_t g_dsoTypeFilterActive;           // 1 when every ViewParams.dsoTypeFilter entry is 0
extern int32_t g_dsoListMagMin;                 // 0.1 magnitude
extern int32_t g_dsoListMagMax;
extern float g_dsoListSizeMin;                  // arc minutes
extern float g_dsoListSizeMax;
extern int32_t g_dsoFilterRaMin;                // 0.01 s of time
extern int32_t g_dsoFilterRaMax;
extern int32_t g_dsoListDecMin;                 // 0.1 arc second
extern int32_t g_dsoListDecMax;
extern int16_t g_dsoListIncludeUnknownMag;      // 1 objects of unknown magnitude are listed
extern int16_t g_dsoListIncludeUnknownSize;     // 1 objects of unknown size are listed
extern int16_t g_dsoFilterIgnore[6];            // Ignore flags: RA, Dec, magnitude, size, two spare
extern int16_t g_dsoListTypeOn[21];             // per object type
extern int16_t g_dsoListCatalogueOn[157];       // per catalogue number: 1 listed, 0 left out
extern uint32_t g_dsoGroupListMask;             // one bit per object group
extern int16_t g_dsoConstFilter[kConstellationCount]; // per constellation
extern int32_t g_dsoListCatalogueFilterActive;  // 1 a catalogue of the list filter is off (93 ignored)
extern int32_t g_dsoFilterMode;                 // list filter mode, not stored

// ---------------------------------------------------------------------------
// Solar system: track request defaults, planet track parameters, element file.
// ---------------------------------------------------------------------------
// The last-used track creation values: 83 bytes in the view file.
struct TrackDefaults {
    char asteroidName[32] = "";   // 31 bytes stored
    int32_t asteroidNumber = 0;
    int32_t asteroidByNumber = 0; // 1 the asteroid was last given by number
    int32_t cometIndex = 0;       // comet.txt line index of the comet last chosen
    int32_t start[5] = {};        // year, month, day, hour, minute
    int32_t step[3] = {1, 0, 0};  // days, hours, minutes
    int32_t pointCount = 10;
    int32_t useUt = 0;            // 0 local time, 1 UT
};
// The Sun, Moon and planet track parameters: 75 bytes, packed.
struct PlanetTrackHeader {
    int32_t startYear = 2000, startMonth = 1, startDay = 1, startHour = 0, startMinute = 0;
    int32_t useUt = 0;             // 0 local time, 1 UT
    double sunStepDays = 10.0;
    uint8_t sunStepDecimals = 0;
    double moonStepDays = 2.0;
    uint8_t moonStepDecimals = 0;
    double planetStepDays = 5.0;
    uint8_t planetStepDecimals = 0;
    int32_t sunStepHours = 0, moonStepHours = 0, planetStepHours = 0;
    int32_t sunPoints = 1, moonPoints = 1, planetPoints = 1;   // 1-100
};
extern TrackDefaults g_trackDefaults;
extern PlanetTrackHeader g_planetTrackParams;
extern char g_asteroidElementPath[kStoredPathLength + 1]; // selected asteroid element file
extern int32_t g_minorFilterOn;                 // 1 a minor-planet filter byte is non-zero
extern int32_t g_animStep;                      // animation step, seconds

// The previously selected dates of Set Date and Time: 20 bytes each.
struct AnimationRecentDate {
    int32_t year = -1, month = 0, day = 0, hour = 0, minute = 0;
};
inline constexpr int kRecentDateSlots = 15;
extern int32_t g_animRecentDateCount;           // 0-15
extern AnimationRecentDate g_animRecentDates[kRecentDateSlots];

// ---------------------------------------------------------------------------
// Sky-survey images.
// ---------------------------------------------------------------------------
extern int32_t g_skyImageBrightness;            // -100..100
extern int32_t g_skyImageContrast;              // -120..120
extern int16_t g_realSkyShown;                  // a RealSky section is the background
extern int16_t g_savedRealSkyShown;             // the flag as stored in the view last read
extern int32_t g_skyImageDrawX;                 // device x of the image bitmap
extern int32_t g_skyImageDrawY;
extern int16_t g_dssImageShown;
extern int16_t g_thumbnailShown;
extern int16_t g_autoThumbnails;
extern int32_t g_dssSurveyIndex;                // 0-8
extern int16_t g_plateSourceMode;               // 2 DSS plates, else RealSky (global.ovp)
extern char g_realSkyDiskPath[kStoredPathLength + 1]; // survey plates on disk (global.ovp)

// ---------------------------------------------------------------------------
// Hardcopy, object information, telescope control (global.ovp).
// ---------------------------------------------------------------------------
extern int16_t g_printPromptTitle;              // prompt for a title on each print
inline constexpr int kLocateHistorySlots = 10;
inline constexpr int kLocateHistoryLength = 22;
extern char g_locateHistory[kLocateHistorySlots][kLocateHistoryLength + 1]; // most recent first

// One telescope device record: 80 bytes, twenty int32 words.
struct ScopeDeviceSettings {
    int32_t reserved0 = 0;          // @0 never read
    int32_t baudRate = 0;           // @4
    int32_t stopBits = 0;           // @8 0 one, 1 one and a half, 2 two
    int32_t dataBits = 0;           // @12
    int32_t portNumber = 0;         // @16 serial port n
    int32_t parity = 0;             // @20 0 none, 1 odd, 2 even
    int32_t option24 = 0;           // @24 device option word
    int32_t word28 = 0;             // @28
    int32_t openReadoutOnConnect = 0; // @32
    int32_t word36 = 0;             // @36
    int32_t option40 = 0;           // @40
    int32_t word44 = 0;             // @44
    int32_t words48[4] = {};        // @48..60
    int32_t windowLeft = 0;         // @64 screen pixels
    int32_t windowTop = 0;          // @68
    int32_t windowWidth = 0;        // @72
    int32_t windowHeight = 0;       // @76
};
inline constexpr int kScopeDeviceTypes = 11;    // device types 0-10
inline constexpr int kScopeDeviceRecords = 15;  // records in the file (11-14 reserved)
extern ScopeDeviceSettings g_scopeDeviceSettings[kScopeDeviceRecords];
extern float g_scopeFocalLength;                // focal length in use, mm
extern int32_t g_chartMovedForScope;
extern int32_t g_scopeMarkerRadius;             // pixels
inline constexpr int32_t kNoScopeMarker = -99999; // the marker position when none is drawn
extern int32_t g_scopeMarkerX;                  // plot pixels, kNoScopeMarker when none
extern int32_t g_scopeMarkerY;

// ---------------------------------------------------------------------------
// Floating windows and data boxes (datawins.ovp).
// ---------------------------------------------------------------------------
struct WindowPos {
    int32_t x = -1;   // screen pixels, -1 not placed
    int32_t y = -1;
};
struct DataBoxSettings {
    int32_t x = -1, y = -1;          // screen pixels, -1 default place
    int32_t height = -1, width = -1; // pixels, -1 default size
    int32_t enabled = 1;
    // Not stored in datawins.ovp: the last pick of the kind.
    int32_t lineCount = 0;           // lines of the last box text written; 0 or less: no box
    int32_t selectionA = -1;         // star box: catalogue source 0 Tycho, 1 Hipparcos, 2 GSC, 3 Tycho-2
    int32_t selectionB = -1;         // star box: record number in the catalogue file
};
inline constexpr int kDataBoxKinds = 8;
extern WindowPos g_starLegendPos;
extern WindowPos g_dsoLegendPos;
extern WindowPos g_rotateWinPos;
extern int32_t g_rotateWinHeight;               // -1 unplaced
extern int32_t g_rotateWinWidth;
extern DataBoxSettings g_dataBoxSettings[kDataBoxKinds];

// Puts every global of this header back to its start-up value.
void ResetStoredSettings();

// The factory values of the database utility's list filter (every catalogue
// but the first on, every type and constellation on, the full sky).
void SetDsoListFilterDefaults();
