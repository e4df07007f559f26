// Definitions of the settings stored besides ViewParams and GlobalParams.
#include "settings/stored_settings.h"

#include <cstring>

// Holds the program's stored settings as plain globals, each starting at its default value.
// ResetStoredSettings assigns those defaults again at run time and leaves the database list filter
// to SetDsoListFilterDefaults, which can also be called alone. A small static object sets the
// filter tables whose entries start at 1. The defaults are therefore written out more than once,
// and a changed value or a new global needs the same edit in the definition and in the reset code.
int32_t g_fileVersion = 0;
char g_currentViewFile[kStoredPathLength + 1] = "";
int32_t g_initializationDone = 0;
// The path buffers are 261 bytes: 260 for the path and one for the NUL.
char g_dirGscData[kStoredPathLength + 1] = "LGSC";
char g_starCatalogDir[kStoredPathLength + 1] = "STARDATA";
char g_thumbnailsPath[kStoredPathLength + 1] = "thumbnails/thumbnails.dat";
int32_t g_gscZoneFilesPresent = 0;
int32_t g_gscRegionLayout = 0;
int16_t g_haveStarDataB = 0;
int32_t g_wdsFilePresent = 0;
int16_t g_nsvFilePresent = 0;
int16_t g_haveGcvsData = 0;
int32_t g_tychoPosPresent = 0;
int32_t g_hipparcosFilePresent = 0;
int32_t g_thumbnailsValid = 0;
int32_t g_thumbnails1000 = 0;

int32_t g_sexMin = 0;
int32_t g_useOffscreenBitmap = 0;
int32_t g_ccdFrameCount = 0;
// Needs no initializer here, because the struct's own member defaults zero every corner.
CcdFramePlacement g_ccdFrames[kPlacedOverlaySlots];
int32_t g_telradCount = 0;
float g_telradRa[kPlacedOverlaySlots] = {};
int32_t g_telradDec[kPlacedOverlaySlots] = {};
int32_t g_finderCircleCount = 0;
float g_finderCircleRa[kPlacedOverlaySlots] = {};
int32_t g_finderCircleDec[kPlacedOverlaySlots] = {};
int32_t g_eyepieceCircleCount = 0;
float g_eyepieceCircleRa[kPlacedOverlaySlots] = {};
int32_t g_eyepieceCircleDec[kPlacedOverlaySlots] = {};
// 1800 arc seconds are 30 arc minutes, half a degree.
float g_eyepieceTrueField = 1800.0f;
int32_t g_eyepieceCirclePlaced = 1;
int32_t g_selectedFinder = 0;
// Only finder 0 has a field, 4 degrees; -1 marks the other three slots as empty.
float g_finderFields[kFinderSlots] = {4.0f, -1.0f, -1.0f, -1.0f};
float g_entryEpoch = 1950.0f;

int16_t g_ccdUnits = 2;
int16_t g_ccdSelectedFrame = 0;
int32_t g_ccdRightButtonAction = 0;
int32_t g_ccdShowGuiderChip = 0;
int32_t g_ccdShowGuiderAnnulus = 0;
float g_ccdValueB = 450.0f;
float g_ccdChipHalfHeight = 300.0f;
float g_ccdGuiderHalfWidth = -1.0f;
float g_ccdGuideA = -1.0f;
float g_ccdValueC = -1.0f;
int32_t g_ccdGuiderPosition = 2;
char g_ccdDescription[22] = "";

float g_doubleListPrimMagMin = 0.0f;
float g_doubleListPrimMagMax = 10.0f;
float g_doubleListSepMin = 0.1f;
float g_doubleListSepMax = 6500.0f;
int32_t g_doubleListRaMin = 0;
// A full circle of right ascension in 0.01 s of time: 24 * 3600 * 100 = 8640000.
int32_t g_doubleListRaMax = 8640000;
// Declination runs from pole to pole in 0.1 arc second: 90 * 3600 * 10 = 3240000 on either side of
// the equator.
int32_t g_doubleListDecMin = -3240000;
int32_t g_doubleListDecMax = 3240000;
int32_t g_doubleListSecMagIgnore = 0;
int32_t g_doubleListSepIgnore = 0;
int32_t g_doubleListRaIgnore = 0;
int32_t g_doubleListPrimMagIncludeUnknown = 0;
int32_t g_doubleListSecMagIncludeUnknown = 0;
int32_t g_doubleListSepIncludeUnknown = 0;

int32_t g_catalogueFilterActive = 0;
int32_t g_dsoTypeFilterActive = 0;
int32_t g_dsoListMagMin = 0;
// In tenths of a magnitude, so 200 means 20.0.
int32_t g_dsoListMagMax = 200;
float g_dsoListSizeMin = 0.0f;
float g_dsoListSizeMax = 9999.9f;
int32_t g_dsoFilterRaMin = 0;
int32_t g_dsoFilterRaMax = 8640000;
int32_t g_dsoListDecMin = -3240000;
int32_t g_dsoListDecMax = 3240000;
int16_t g_dsoListIncludeUnknownMag = 1;
int16_t g_dsoListIncludeUnknownSize = 1;
int16_t g_dsoFilterIgnore[6] = {};
// Zero until the constructor of g_listTablesInit below has run, like the catalogue and
// constellation tables.
int16_t g_dsoListTypeOn[21];
int16_t g_dsoListCatalogueOn[157];
uint32_t g_dsoGroupListMask = 1;
int16_t g_dsoConstFilter[kConstellationCount];
int32_t g_dsoListCatalogueFilterActive = 0;
int32_t g_dsoFilterMode = 0;

TrackDefaults g_trackDefaults{};
PlanetTrackHeader g_planetTrackParams{};
char g_asteroidElementPath[kStoredPathLength + 1] = "asteroid.lwl";
int32_t g_minorFilterOn = 0;
// 86400 seconds, one day for each step.
int32_t g_animStep = 86400;
int32_t g_animRecentDateCount = 0;
// The struct's defaults give every unused slot the year -1.
AnimationRecentDate g_animRecentDates[kRecentDateSlots];

int32_t g_skyImageBrightness = 0;
int32_t g_skyImageContrast = 0;
int16_t g_realSkyShown = 0;
int16_t g_savedRealSkyShown = 0;
int32_t g_skyImageDrawX = 0;
int32_t g_skyImageDrawY = 0;
int16_t g_dssImageShown = 0;
int16_t g_thumbnailShown = 0;
int16_t g_autoThumbnails = 0;
int32_t g_dssSurveyIndex = 0;
int16_t g_plateSourceMode = 1;
char g_realSkyDiskPath[kStoredPathLength + 1] = "realsky/";

int16_t g_printPromptTitle = 0;
char g_locateHistory[kLocateHistorySlots][kLocateHistoryLength + 1] = {};
ScopeDeviceSettings g_scopeDeviceSettings[kScopeDeviceRecords];
float g_scopeFocalLength = 2540.0f;
int32_t g_chartMovedForScope = 0;
int32_t g_scopeMarkerRadius = 0;
// A marker value far below zero, so that pixel 0 remains an ordinary position.
int32_t g_scopeMarkerX = kNoScopeMarker;
int32_t g_scopeMarkerY = kNoScopeMarker;

WindowPos g_starLegendPos;
WindowPos g_dsoLegendPos;
WindowPos g_rotateWinPos;
int32_t g_rotateWinHeight = -1;
int32_t g_rotateWinWidth = -1;
DataBoxSettings g_dataBoxSettings[kDataBoxKinds];

namespace {

// The list-filter tables start with every entry on, except catalogue 0 and
// the MAC objects (93).
struct ListTablesInit {
    // Runs during static initialization, before main. An initializer in another source file may
    // run earlier and would still see these tables as all zero.
    ListTablesInit()
    {
        for (int16_t& v : g_dsoListTypeOn)
            v = 1;
        // The bound repeats the array size declared in the header, so the two have to change
        // together.
        for (int i = 0; i < 157; ++i)
            g_dsoListCatalogueOn[i] = (i == 0 || i == 93) ? 0 : 1;
        for (int16_t& v : g_dsoConstFilter)
            v = 1;
    }
} g_listTablesInit;

// The array is taken by reference, so N comes from its type and no entry is missed; a plain
// pointer does not compile. T is deduced from both arguments and must agree, which is why callers
// write int16_t{1} for the 16-bit tables instead of a bare 1.
template <typename T, size_t N>
void Fill(T (&a)[N], T v)
{
    for (T& x : a)
        x = v;
}

} // namespace

// Resets only the database utility's list filter. The double-star filter and the two flags derived
// from ViewParams keep their values, so this can be called without disturbing the chart's
// settings.
void SetDsoListFilterDefaults()
{
    g_dsoListMagMin = 0;
    g_dsoListMagMax = 200;
    g_dsoListSizeMin = 0.0f;
    g_dsoListSizeMax = 9999.9f;
    g_dsoFilterRaMin = 0;
    g_dsoFilterRaMax = 8640000;
    g_dsoListDecMin = -3240000;
    g_dsoListDecMax = 3240000;
    g_dsoListIncludeUnknownMag = 1;
    g_dsoListIncludeUnknownSize = 1;
    Fill(g_dsoFilterIgnore, int16_t{0});
    Fill(g_dsoListTypeOn, int16_t{1});
    // The whole table is switched on first and the two exceptions are cleared afterwards; in the
    // opposite order the fill would turn them on again.
    Fill(g_dsoListCatalogueOn, int16_t{1});
    g_dsoListCatalogueOn[0] = 0;
    g_dsoListCatalogueOn[93] = 0;   // the MAC objects are listed only on request
    // Only bit 0 is set, so one object group is selected.
    g_dsoGroupListMask = 1;
    Fill(g_dsoConstFilter, int16_t{1});
    g_dsoListCatalogueFilterActive = 0;
    g_dsoFilterMode = 0;
}

// Changes memory only; no settings file is read or written here. Assignments follow the order of
// the definitions above, which makes a forgotten global easier to spot.
void ResetStoredSettings()
{
    g_fileVersion = 0;
    // Clearing the first byte is enough to make the string empty; the bytes after it keep their
    // old contents.
    g_currentViewFile[0] = '\0';
    g_initializationDone = 0;
    // strcpy checks no size, so a new default has to fit the 261-byte buffer with its NUL.
    std::strcpy(g_dirGscData, "LGSC");
    std::strcpy(g_starCatalogDir, "STARDATA");
    std::strcpy(g_thumbnailsPath, "thumbnails/thumbnails.dat");
    g_gscZoneFilesPresent = 0;
    g_gscRegionLayout = 0;
    g_haveStarDataB = 0;
    g_wdsFilePresent = 0;
    g_nsvFilePresent = 0;
    g_haveGcvsData = 0;
    g_tychoPosPresent = 0;
    g_hipparcosFilePresent = 0;
    g_thumbnailsValid = 0;
    g_thumbnails1000 = 0;

    g_sexMin = 0;
    g_useOffscreenBitmap = 0;
    g_ccdFrameCount = 0;
    // A freshly built element is copied into every slot, so the member defaults in the header
    // decide the result.
    Fill(g_ccdFrames, CcdFramePlacement{});
    g_telradCount = 0;
    Fill(g_telradRa, 0.0f);
    Fill(g_telradDec, 0);
    g_finderCircleCount = 0;
    Fill(g_finderCircleRa, 0.0f);
    Fill(g_finderCircleDec, 0);
    g_eyepieceCircleCount = 0;
    Fill(g_eyepieceCircleRa, 0.0f);
    Fill(g_eyepieceCircleDec, 0);
    g_eyepieceTrueField = 1800.0f;
    g_eyepieceCirclePlaced = 1;
    g_selectedFinder = 0;
    g_finderFields[0] = 4.0f;
    // The chained assignment marks finders 1 to 3 as absent again.
    g_finderFields[1] = g_finderFields[2] = g_finderFields[3] = -1.0f;
    g_entryEpoch = 1950.0f;

    g_ccdUnits = 2;
    g_ccdSelectedFrame = 0;
    g_ccdRightButtonAction = 0;
    g_ccdShowGuiderChip = 0;
    g_ccdShowGuiderAnnulus = 0;
    g_ccdValueB = 450.0f;
    g_ccdChipHalfHeight = 300.0f;
    g_ccdGuiderHalfWidth = -1.0f;
    g_ccdGuideA = -1.0f;
    g_ccdValueC = -1.0f;
    g_ccdGuiderPosition = 2;
    g_ccdDescription[0] = '\0';

    g_doubleListPrimMagMin = 0.0f;
    g_doubleListPrimMagMax = 10.0f;
    g_doubleListSepMin = 0.1f;
    g_doubleListSepMax = 6500.0f;
    g_doubleListRaMin = 0;
    g_doubleListRaMax = 8640000;
    g_doubleListDecMin = -3240000;
    g_doubleListDecMax = 3240000;
    g_doubleListSecMagIgnore = 0;
    g_doubleListSepIgnore = 0;
    g_doubleListRaIgnore = 0;
    g_doubleListPrimMagIncludeUnknown = 0;
    g_doubleListSecMagIncludeUnknown = 0;
    g_doubleListSepIncludeUnknown = 0;

    g_catalogueFilterActive = 0;
    g_dsoTypeFilterActive = 0;
    // Covers the whole list-filter group, so its values are not repeated in this function.
    SetDsoListFilterDefaults();

    // Assigning a new object brings back the non-zero member defaults too, such as a step of 1 day
    // and 10 points, which a memset to zero would lose.
    g_trackDefaults = TrackDefaults{};
    g_planetTrackParams = PlanetTrackHeader{};
    std::strcpy(g_asteroidElementPath, "asteroid.lwl");
    g_minorFilterOn = 0;
    g_animStep = 86400;
    g_animRecentDateCount = 0;
    Fill(g_animRecentDates, AnimationRecentDate{});

    g_skyImageBrightness = 0;
    g_skyImageContrast = 0;
    g_realSkyShown = 0;
    g_savedRealSkyShown = 0;
    g_skyImageDrawX = 0;
    g_skyImageDrawY = 0;
    g_dssImageShown = 0;
    g_thumbnailShown = 0;
    g_autoThumbnails = 0;
    g_dssSurveyIndex = 0;
    g_plateSourceMode = 1;
    std::strcpy(g_realSkyDiskPath, "realsky/");

    g_printPromptTitle = 0;
    // sizeof covers the full table, 10 entries of 23 bytes, so no old text remains in any of them.
    std::memset(g_locateHistory, 0, sizeof g_locateHistory);
    Fill(g_scopeDeviceSettings, ScopeDeviceSettings{});
    g_scopeFocalLength = 2540.0f;
    g_chartMovedForScope = 0;
    g_scopeMarkerRadius = 0;
    // Both coordinates go back to the no-marker value together; zero would be a real plot
    // position.
    g_scopeMarkerX = kNoScopeMarker;
    g_scopeMarkerY = kNoScopeMarker;

    g_starLegendPos = WindowPos{};
    g_dsoLegendPos = WindowPos{};
    g_rotateWinPos = WindowPos{};
    g_rotateWinHeight = -1;
    g_rotateWinWidth = -1;
    // Also forgets the last pick of each kind, which lives in the same struct: the line count
    // returns to 0 and both selections to -1, while every box is enabled again.
    Fill(g_dataBoxSettings, DataBoxSettings{});
}
