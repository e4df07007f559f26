// Formatters and keys of the printed legends.
#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "hardcopy/data_box_print.h"
#include "hardcopy/legend_blocks.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "stars/bright_star_file.h"
#include "stars/gsc_zone_file.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"
#include "testsupport/globals_reset.h"

namespace {

const std::string kDeg(1, static_cast<char>(0xB0));

TEST(LegendFormatters, FieldSizeTexts)
{
    struct Row {
        float height, width;
        std::string want;
    } rows[] = {
        {3600.0f, 5400.0f, "1.5" + kDeg + " x 1.0" + kDeg},   // 1.5 x 1.0 degrees, ANSI degree sign
        {2400.0f, 3000.0f, "50.0' x 40.0'"},                   // 50' x 40'
        {3600.0f, 3600.0f, "60.0' x 60.0'"},                   // exactly one degree stays in minutes
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatFieldSizeTextForFont(r.height, r.width, static_cast<char>(0xB0)), r.want);
    EXPECT_EQ(FormatFieldSizeText(3600.0f, 1500.0f, 1000.0f), "1.5 deg x 1.0 deg");
}

TEST(LegendFormatters, SiteLatitudeAndLongitude)
{
    EXPECT_EQ(FormatSiteLatLongFields(-33.5, 0.0, 'd', 0), "S 33d 30.00'");
    EXPECT_EQ(FormatSiteLatLongFields(29.75, -95.5, 'd', 1), "E 95d 30.00'");
    EXPECT_EQ(FormatSiteLatLongFields(29.75, 95.5, 'd', 2), "N 29d 45.00'  W 95d 30.00'");
}

TEST(LegendFormatters, DatesAndClockTimes)
{
    struct Row {
        int kind, hour, minute;
        bool twelve;
        std::string want;
    } rows[] = {
        {kLegendDate, 0, 0, false, "Mar 5, 2026"},
        {kLegendLocalTime, 0, 7, true, "12:07am LT"},
        {kLegendLocalTime, 12, 30, true, "12:30pm LT"},
        {kLegendLocalTime, 21, 5, true, "9:05pm LT"},
        {kLegendLocalTime, 0, 7, false, "00:07 LT"},
        {kLegendLocalTime, 21, 5, false, "21:05 LT"},
        {kLegendUniversalTime, 3, 4, true, "03:04 UT"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatLegendDateTimeFields(r.kind, 2026, 3, 5, r.hour, r.minute, r.twelve), r.want);
}

TEST(StarKey, ClassesFromTheBrightestStar)
{
    // Brightest 3.2, faint 7.4, base 7.4, 16 printer classes: classes 11-15
    // labelled 3-7.
    StarKeyClasses k = StarKeyClassesFor(32, 74, 74, 16);
    EXPECT_EQ(k.first, 11);
    EXPECT_EQ(k.last, 15);
    EXPECT_EQ(k.firstLabel, 3);
    // Nothing found (200): the first class lies beyond the last, an empty key.
    k = StarKeyClassesFor(200, 74, 74, 16);
    EXPECT_GT(k.first, k.last);
    // Sirius on a wide chart: the first class cannot go below 0.
    k = StarKeyClassesFor(-14, 150, 150, 16);
    EXPECT_EQ(k.first, 0);
    EXPECT_EQ(k.last, 15);
}

}  // namespace

namespace {

TEST(DataBoxPrint, DeepSkyBoxKeepsItsHeadAndTheLinesFromRa)
{
    const std::vector<std::string> dso = {"NGC 1976", "M 42", "Orion Nebula", "Neb", "x1", "x2", "Size: 85'",
                                          "RA: 05h 35m", "Dec: -05 23", "Alt: 30", "Az: 120"};
    int32_t skip = 0;
    // Seven lines before "RA:": skip 2, keep the last before it.
    EXPECT_EQ(PrintedBoxLines(dso, true, &skip),
              (std::vector<std::string>{"NGC 1976", "M 42", "Orion Nebula", "Neb", "Size: 85'", "RA: 05h 35m",
                                        "Dec: -05 23"}));
    EXPECT_EQ(skip, 2);
    // Other kinds print everything before "Alt:".
    EXPECT_EQ(PrintedBoxLines(dso, false, &skip).size(), 9u);
    EXPECT_EQ(skip, 0);
}

}  // namespace

namespace {

// The star key's scans for the brightest star of the field, on fixture files
// written by the catalogue writers. The chart: centre 6h +10 degrees, 2
// degrees high on an 800 x 600 plot (RA about 5h55m to 6h05m, Dec 9 to 11).
constexpr float kCentreRa = 21600.0f;
constexpr int32_t kCentreDec = 36000;
constexpr int32_t kGscZone = 32;   // GSC zone from +10 down to +7.5 degrees

enum ScanMode : int32_t { kTychoMode = 0, kHipparcosMode = 1, kGscMode = 2 };

StarPosRecord PosStar(double raSeconds, int32_t decArcsec, int16_t mag)
{
    return StarPosRecord{.ra = static_cast<int32_t>(raSeconds * 100), .dec = decArcsec * 10, .magnitude = mag,
                         .colourClass = 3};
}

void WritePosFile(const char* name, const std::vector<StarPosRecord>& stars)
{
    std::vector<ZoneRecordBytes> records;
    for (const StarPosRecord& s : stars) {
        ZoneRecordBytes r;
        r.key = ZoneSortKey{s.ra, s.dec};
        EncodeStarPosRecord(s, r.bytes);
        records.push_back(r);
    }
    ASSERT_EQ(WriteZoneIndexedFile(name, kStarPosRecordBytes, records), kStarFileOk);
}

GscZoneRecord GscStar(double raSeconds, double decArcsec, uint8_t mag, uint8_t classByte)
{
    return GscZoneRecord{.identifier = GscIdentifier(700, 1, 2), .position = GscPositionWord(raSeconds, 5),
                         .decOffset = GscDecOffset(kGscZone, decArcsec), .magnitude = mag, .classByte = classByte};
}

class StarKeyScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        // The tests share one program folder: start without star files.
        std::remove(kHippPosFile);
        std::remove(kTychoPosFile);
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s",
                      (QDir::currentPath() + "/key-gsc-fixture").toUtf8().constData());
        QDir(g_dirGscData).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(g_dirGscData));
        ASSERT_TRUE(render_test::LayOut(kCentreRa, kCentreDec, 7200.0f));
        ASSERT_LT(ChartState.visibleRaMin, ChartState.visibleRaMax);
        ViewParams.showStars = 1;
        ViewParams.showUsnoStars = 0;
        ViewParams.starMagAuto = 0;
        ViewParams.starBrightMag = -20;
        ViewParams.starFaintMag = 120;
        ViewParams.starCatalogChoice = 2;
        ViewParams.gscShowGalaxies = 0;
        ViewParams.gscShowStars = 1;
        ViewParams.gscSuppressNonexistent = 1;
        g_gscRegionLayout = 0;
        g_starSizeBaseMag = 120;
        g_haveStarDataB = 0;
        g_starListCount = 0;
    }
    void TearDown() override { g_haveStarDataB = 0; }
};

TEST_F(StarKeyScanTest, KeyStartsAtTheBrightestStarOfTheSourceInUse)
{
    // Hipparcos: 6.3 and 8.1 in the field; 1.0 outside it (2 degrees east),
    // 2.0 inside it but past the bright limit of the -0.5 row.
    WritePosFile(kHippPosFile, {PosStar(21500, 36500, 81), PosStar(21600, 35000, 63),
                                PosStar(22100, 36000, 10), PosStar(21700, 36200, 20)});
    // Tycho: 4.5 in the field.
    WritePosFile(kTychoPosFile, {PosStar(21650, 37000, 45), PosStar(21560, 34000, 97)});
    // GSC: a 5.0 galaxy (galaxies hidden) and a 4.0 record not on the plates
    // are passed over as the plotter passes them; the 9.1 star counts.
    ASSERT_EQ(WriteGscZoneFile(std::string(g_dirGscData) + "/" + GscZoneFileName(kGscZone),
                               {GscStar(21550, 35500, 50, 1), GscStar(21600, 35400, 40, 0x80),
                                GscStar(21640, 35300, 91, 0)}),
              kStarFileOk);

    struct Row {
        const char* what;
        int32_t mode;
        int32_t brightLimit;
        int32_t wantBrightest;   // tenths; 200 none found
    } rows[] = {
        {"Hipparcos mode reads hipp_pos.bin", kHipparcosMode, -20, 20},
        {"the bright limit leaves 2.0 out", kHipparcosMode, 25, 63},
        {"Tycho mode reads tycho_pos.bin", kTychoMode, -20, 45},
        {"GSC with its class and plate filters", kGscMode, -20, 91},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ViewParams.starCatalogMode = r.mode;
        ViewParams.starBrightMag = r.brightLimit;
        const StarKeyClasses k = RefreshStarKeyClasses(kDevicePrinter);
        EXPECT_EQ(g_fieldBrightestStarMag, r.wantBrightest);
        // The key is not empty and its first label is the brightest star's
        // magnitude rounded to whole magnitudes.
        EXPECT_LE(k.first, k.last);
        EXPECT_EQ(k.firstLabel, (r.wantBrightest + 5) / 10);
    }
}

TEST_F(StarKeyScanTest, CatalogueScanListsItsStarsAndMissingFilesLeaveTheKeyEmpty)
{
    // No files at all: nothing found, an empty key.
    ViewParams.starCatalogMode = kHipparcosMode;
    StarKeyClasses k = RefreshStarKeyClasses(kDevicePrinter);
    EXPECT_EQ(g_fieldBrightestStarMag, 200);
    EXPECT_GT(k.first, k.last);
    ViewParams.starCatalogMode = kGscMode;
    k = RefreshStarKeyClasses(kDevicePrinter);
    EXPECT_EQ(g_fieldBrightestStarMag, 200);

    // The catalogue scan appends the stars it takes in the Hipparcos form.
    WritePosFile(kHippPosFile, {PosStar(21500, 36500, 81), PosStar(21600, 35000, 63), PosStar(22100, 36000, 10)});
    ViewParams.starCatalogMode = kHipparcosMode;
    g_starListCount = 0;
    (void)RefreshStarKeyClasses(kDevicePrinter);
    ASSERT_EQ(g_starListCount, 2);
    EXPECT_EQ(g_starList[0].source, kStarSourceHipparcos);
    EXPECT_EQ(g_starList[0].magnitude, 81);
    EXPECT_EQ(g_starList[0].colourClass, 3);
    EXPECT_EQ(g_starList[1].magnitude, 63);
    EXPECT_EQ(g_starList[1].record, 1);
}

TEST_F(StarKeyScanTest, ABrighterStarLaterInTheZoneStillStartsTheKey)
{
    // A 1.5 star comes first in right ascension, a -0.5 star later in the
    // same zone: the scan reads on, so the key starts at -0.5 (label 0) and
    // the page's brightest disc has its class in the key.
    WritePosFile(kHippPosFile, {PosStar(21500, 36000, 15), PosStar(21550, 36100, 77), PosStar(21700, 35900, -5)});
    ASSERT_EQ(WriteGscZoneFile(std::string(g_dirGscData) + "/" + GscZoneFileName(kGscZone),
                               {GscStar(21500, 35500, 15, 0), GscStar(21700, 35400, 5, 0)}),
              kStarFileOk);
    struct Row {
        int32_t mode;
        int32_t wantBrightest;
    } rows[] = {{kHipparcosMode, -5}, {kGscMode, 5}};
    for (const Row& r : rows) {
        ViewParams.starCatalogMode = r.mode;
        (void)RefreshStarKeyClasses(kDevicePrinter);
        EXPECT_EQ(g_fieldBrightestStarMag, r.wantBrightest) << r.mode;
    }
}

TEST_F(StarKeyScanTest, WideBrightFieldsUseTheBrightStarTableAsTheStarLayerDoes)
{
    // 20 degrees: the bright-star table draws to 7.4 mag, the catalogue beyond.
    ASSERT_TRUE(render_test::LayOut(kCentreRa, kCentreDec, 72000.0f));
    ViewParams.starCatalogMode = kHipparcosMode;
    ViewParams.starMagAuto = 0;
    ViewParams.starBrightMag = -20;
    WritePosFile(kHippPosFile, {PosStar(21600, 35000, 63)});
    g_brightStars[0] = BrightStarEntry{.ra = static_cast<uint16_t>(kCentreRa / kBrightStarRaUnitSeconds),
                                       .dec = static_cast<int16_t>(kCentreDec / kBrightStarDecUnitArcsec),
                                       .magnitude = 30, .colourClass = 0};
    for (int i = 1; i < kBrightStarCount; ++i)
        g_brightStars[i] = BrightStarEntry{.ra = 65535, .dec = 0, .magnitude = 99, .colourClass = 0};
    g_haveStarDataB = 1;
    struct Row {
        int32_t faint;
        int32_t wantBrightest;
        HardcopyStarSource wantSource;
    } rows[] = {
        {74, 30, kHardcopyStarsBrightTable},   // the table's 3.0 star
        {90, 63, kHardcopyStarsCatalogue},     // fainter limit: hipp_pos.bin
    };
    for (const Row& r : rows) {
        ViewParams.starFaintMag = r.faint;
        EXPECT_EQ(HardcopyStarSourceForField(), r.wantSource);
        (void)RefreshStarKeyClasses(kDevicePrinter);
        EXPECT_EQ(g_fieldBrightestStarMag, r.wantBrightest);
    }
}

}  // namespace
