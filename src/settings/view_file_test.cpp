/*
 * Checks that a saved view survives writing, reading and writing again, and that short, damaged or
 * foreign files load with defined results. Most tests set the global settings, write a view,
 * sometimes patch bytes at a fixed offset, read it back and compare either the globals or a fresh
 * EncodeViewFile. The settings are globals shared by writer and reader, so a test has to reset or
 * change them between the two calls; otherwise a reader that did nothing would pass. The later
 * tests cover the parts of the file that can be read or rewritten separately: the colour sets, the
 * symbol sets and the style snapshot.
 */
#include "settings/view_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

using namespace settings_test;

class ViewFileTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        SetDefaults();
    }
};

TEST_F(ViewFileTest, DefaultsRoundTripByteForByte)
{
    ASSERT_EQ(WriteViewFile("a.ovi", 0), kViewOk);
    const std::vector<uint8_t> written = FileBytes("a.ovi");
    // Fatal on a mismatch, because the next check reads four bytes from the start and the loop
    // below indexes this vector.
    ASSERT_EQ(written.size(), static_cast<size_t>(kViewFileBytes));
    // The first word is the format version; WrongVersionChangesNothing stores 500001 there and
    // expects a refusal.
    EXPECT_EQ(GetI32(written.data()), 500000);

    ResetForTest();
    EXPECT_EQ(ReadViewFile("a.ovi"), kViewOk);
    const std::vector<uint8_t> again = EncodeViewFile();
    // Reports the first differing byte by position, which can be looked up among the "@offset"
    // notes in view_params.h. The comparison of whole vectors after it does not point to a field.
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i] != written[i]) {
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
    EXPECT_EQ(again, written);
}

TEST_F(ViewFileTest, AViewKeepsTheDaylightRuleItCarries)
{
    // A view saved while the factory end hour was 2 (3:00 daylight time)
    // keeps it: only views made from the factory settings take hour 1.
    ViewParams.dst.endHour = 2;
    ASSERT_EQ(WriteViewFile("old.ovi", 0), kViewOk);
    // Puts the factory end hour 1 back in memory, so the 2 found after the load can have come from
    // nowhere but the file.
    ResetForTest();
    SetDefaults();
    EXPECT_EQ(ViewParams.dst.endHour, 1) << "the factory rule ends at 2:00 daylight time";
    ASSERT_EQ(ReadViewFile("old.ovi"), kViewOk);
    EXPECT_EQ(ViewParams.dst.endHour, 2);
    EXPECT_EQ(ViewParams.dst.startHour, 2);
}

TEST_F(ViewFileTest, ChangedStateRoundTripsByteForByte)
{
    // Static time is needed here: a view that follows the clock takes the current time on loading,
    // and the stored 2460000.25 would be replaced.
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2460000.25;
    std::strcpy(ViewParams.siteName, "Flagstaff");
    ViewParams.catalogueOn[17] = 0;
    ViewParams.asteroidOrbitMask = 0x05;
    // One of the settings that nothing but the view file uses; it still has to come back unchanged
    // for the bytes to match.
    ViewParams.reserved.float31477 = 2.5f;
    ViewParams.rotationAngle = 30;
    ViewParams.fieldSize = 7200.0f;
    StyleSet.colours[3][24] = 0x02123456u;
    StyleSet.symbols[4][10].penWidth = 3;
    g_chartCentreRa = 3723.5f;
    g_chartCentreDec = -45000;
    // Two frames in use make index 1, changed on the next line, the last valid one. The recent
    // dates below are set up the same way.
    g_ccdFrameCount = 2;
    g_ccdFrames[1].guiderDec[3] = -77;
    g_telradCount = 1;
    g_telradRa[0] = 100.0f;
    std::strcpy(g_trackDefaults.asteroidName, "Vesta");
    g_planetTrackParams.moonStepDecimals = 2;
    g_animRecentDateCount = 2;
    g_animRecentDates[1].minute = 42;
    ASSERT_EQ(WriteViewFile("b.ovi", 0), kViewOk);
    const std::vector<uint8_t> written = FileBytes("b.ovi");

    ResetForTest();
    ASSERT_EQ(ReadViewFile("b.ovi"), kViewOk);
    // The centre is rebuilt from its stored parts by LoadInitialization.
    g_chartCentreRa = static_cast<float>(3600 * ViewParams.pickRaHours + 60 * g_sexMin) +
                      ViewParams.pickRaSeconds;
    // Hours 1, minutes 2 and seconds 3.5 give 3600 + 120 + 3.5. EncodeViewFile splits
    // g_chartCentreRa into parts again, so the sum must be in place before the bytes are compared.
    EXPECT_FLOAT_EQ(g_chartCentreRa, 3723.5f);
    EXPECT_EQ(EncodeViewFile(), written);
    EXPECT_STREQ(ViewParams.siteName, "Flagstaff");
    // The test sets neither flag itself: the first follows from catalogue 17 being off, the second
    // from the non-zero asteroid mask.
    EXPECT_EQ(g_catalogueFilterActive, 1);
    EXPECT_EQ(g_minorFilterOn, 1);
    EXPECT_NEAR(ChartState.rotationSin, 0.5, 1e-12);   // sin 30 degrees
}

TEST_F(ViewFileTest, CentreIsStoredAsHoursMinutesSecondsAndSign)
{
    // The first row splits as 82800 + 3540 + 59.5 seconds. Declination stays one signed number and
    // its sign is stored again beside it; zero counts as positive.
    struct Case {
        float ra;         // seconds of time
        int32_t dec;      // arc seconds
        int32_t hours, minutes;
        float seconds;
        int32_t sign;
    } cases[] = {
        {86399.5f, 0, 23, 59, 59.5f, 1},   // worked example: the seconds carry
        {0.0f, -1, 0, 0, 0.0f, -1},
        {68400.0f, 122400, 19, 0, 0.0f, 1},
    };
    for (const Case& c : cases) {
        g_chartCentreRa = c.ra;
        g_chartCentreDec = c.dec;
        const std::vector<uint8_t> bytes = EncodeViewFile();
        EXPECT_EQ(GetI32(bytes.data() + 33725), c.hours) << c.ra;
        EXPECT_EQ(GetI32(bytes.data() + 33729), c.minutes) << c.ra;
        EXPECT_FLOAT_EQ(GetF32(bytes.data() + 33733), c.seconds) << c.ra;
        EXPECT_EQ(GetI32(bytes.data() + 33737), c.dec) << c.ra;
        EXPECT_EQ(GetI32(bytes.data() + 33741), c.sign) << c.ra;
    }
}

TEST_F(ViewFileTest, PartialWriteKeepsTheViewPart)
{
    // With 1 as second argument the writer updates an existing view and does not create one, since
    // there would be no view part to keep.
    EXPECT_EQ(WriteViewFile("missing.ovi", 1), kViewCannotOpen);
    EXPECT_FALSE(std::filesystem::exists("missing.ovi"));

    ASSERT_EQ(WriteViewFile("p.ovi", 0), kViewOk);
    const std::vector<uint8_t> before = FileBytes("p.ovi");
    ViewParams.fieldSize = 600.0f;          // view part: not rewritten
    ViewParams.siteLatitude = -33.9;        // settings part: rewritten
    ASSERT_EQ(WriteViewFile("p.ovi", 1), kViewOk);
    const std::vector<uint8_t> after = FileBytes("p.ovi");
    // Must hold before the comparison below, which reads as many bytes from the second vector as
    // the first one has.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin() + kViewPartialBytes, before.end(),
                           after.begin() + kViewPartialBytes));
    // Offset 30788 lies before kViewPartialBytes, so the new latitude must have reached the file
    // while the field size at 33717 kept its old bytes.
    EXPECT_DOUBLE_EQ(GetF64(after.data() + 30788), -33.9);
}

TEST_F(ViewFileTest, WrongVersionChangesNothing)
{
    ASSERT_EQ(WriteViewFile("v.ovi", 0), kViewOk);
    std::vector<uint8_t> bytes = FileBytes("v.ovi");
    PutI32(bytes.data(), 500001);
    WriteBytes("v.ovi", bytes);
    // Set after the file was written, so the file and memory disagree and a refused load that
    // still copied fields would show.
    ViewParams.fieldSize = 1234.0f;
    EXPECT_EQ(ReadViewFile("v.ovi"), kViewBadVersion);
    EXPECT_EQ(ViewParams.fieldSize, 1234.0f);
    EXPECT_EQ(ReadViewFile("nothing.ovi"), kViewCannotOpen);
}

TEST_F(ViewFileTest, ShortFileLoadsWhatItHoldsAndRecomputesDeltaT)
{
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2415021.0;   // 1900 January 1, 12 h UT (6 h local)
    ASSERT_EQ(WriteViewFile("s.ovi", 0), kViewOk);
    std::vector<uint8_t> bytes = FileBytes("s.ovi");
    // The cut keeps the chart date at 30724 and the clock flag at 30734 but drops the field size
    // at 33717.
    bytes.resize(31000);
    WriteBytes("s.ovi", bytes);
    ResetForTest();
    ViewParams.fieldSize = 999.0f;   // beyond 31000 bytes: keeps its value
    // A short file is reported as a failure, yet the fields before the cut are taken over and the
    // values derived from them are brought up to date.
    EXPECT_EQ(ReadViewFile("s.ovi"), kViewReadFailed);
    EXPECT_DOUBLE_EQ(ViewParams.chartJd, 2415021.0);
    EXPECT_EQ(ViewParams.fieldSize, 999.0f);
    // (0.00325 x 90^2 - 15) / 86400: the published formula for 1900.
    EXPECT_NEAR(g_deltaT, 11.325 / 86400.0, 1e-15);
}

TEST_F(ViewFileTest, DeltaTByYear)
{
    // Up to 1992 the value is 0.00325 x (year - 1810)^2 - 15, so 1992 gives 107.653 - 15 = 92.653.
    // From 1993 it is year - 1993 + 60, so 2000 gives 67. The rows for 1992 and 1993 hold the jump
    // between the two formulas in place.
    struct Case {
        int year;
        double seconds;   // Delta T x 86400, from the two Delta T formulas
    } cases[] = {{1900, 11.325}, {1810, -15.0}, {1992, 92.653}, {1993, 60.0}, {2000, 67.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaTForYear(c.year) * 86400.0, c.seconds, 1e-9) << c.year;
}

TEST_F(ViewFileTest, ClockFollowingViewTakesTheClock)
{
    ASSERT_EQ(WriteViewFile("c.ovi", 0), kViewOk);
    ViewParams.chartJd = 0.0;
    ASSERT_EQ(ReadViewFile("c.ovi"), kViewOk);
    EXPECT_NEAR(g_deltaT * 86400.0, 2024 - 1993 + 60, 1e-9);
    // March 15 begins at 2460384.5 UT, so the two-day window accepts whatever hour the clock shows
    // on that day.
    EXPECT_GT(ViewParams.chartJd, 2460384.0);   // 2024-03-15 (clock of the fixture)
    EXPECT_LT(ViewParams.chartJd, 2460386.0);
}

TEST_F(ViewFileTest, LoadingFitsTheCatalogueToTheFiles)
{
    struct Case {
        int32_t useHipparcos, mode;
        int32_t tycho, hipp;
        int32_t expectHipparcos, expectMode;
    } cases[] = {
        {1, 1, 1, 0, 0, 0},   // Hipparcos saved, only tycho_pos.bin here
        {1, 2, 1, 0, 0, 2},   // a GSC mode stays
        {0, 0, 0, 1, 1, 1},   // Tycho saved, only hipp_pos.bin here
        {0, 0, 1, 1, 0, 0},   // both present: as saved
    };
    for (const Case& c : cases) {
        ViewParams.useHipparcos = c.useHipparcos;
        ViewParams.starCatalogMode = c.mode;
        ASSERT_EQ(WriteViewFile("h.ovi", 0), kViewOk);
        // File presence is set after the write: the view holds the choice as saved, and the reader
        // has to fit it to what exists at load time. Mode 0 or 1 moves together with useHipparcos,
        // while mode 2 does not depend on either file.
        g_tychoPosPresent = c.tycho;
        g_hipparcosFilePresent = c.hipp;
        ASSERT_EQ(ReadViewFile("h.ovi"), kViewOk);
        EXPECT_EQ(ViewParams.useHipparcos, c.expectHipparcos);
        EXPECT_EQ(ViewParams.starCatalogMode, c.expectMode);
    }
}

TEST_F(ViewFileTest, PostProcessingFlags)
{
    // This entry alone does not count as a filter, unlike catalogue 17 in
    // ChangedStateRoundTripsByteForByte, which turns the flag on.
    ViewParams.catalogueOn[kMacCatalogueIndex] = 0;   // only the macdata entry off
    std::strcpy(ViewParams.dataBoxLogFile, "gone.log");
    g_realSkyShown = 1;
    ASSERT_EQ(WriteViewFile("f.ovi", 0), kViewOk);
    // Cleared before the load, so a reader that copied the stored 1 into the live flag would be
    // caught; the stored value belongs in g_savedRealSkyShown.
    g_realSkyShown = 0;
    ASSERT_EQ(ReadViewFile("f.ovi"), kViewOk);
    EXPECT_EQ(g_catalogueFilterActive, 0);
    EXPECT_STREQ(ViewParams.dataBoxLogFile, "") << "a deleted log file is cleared";
    EXPECT_EQ(g_realSkyShown, 0) << "loading never switches an image on";
    EXPECT_EQ(g_savedRealSkyShown, 1);
}

// Malformed views: one damaged field each; no crash, the documented value.
TEST_F(ViewFileTest, MalformedCountsAndIndexesAreBroughtIntoRange)
{
    // Counts move to the nearest limit, so 16 recent dates become 15 and -5 Telrads become 0.
    // Selections, modes and formats fall back to a fixed value instead: eyepiece 20 becomes -1
    // (none) and grid spacing 3 becomes 1, not 2.
    struct Case {
        const char* what;
        size_t offset;
        int32_t stored;
        int32_t (*read)();
        int32_t expected;
    } cases[] = {
        {"CCD frame count", 34311, 1000000, [] { return g_ccdFrameCount; }, 10},
        {"Telrad count", 34955, -5, [] { return g_telradCount; }, 0},
        {"finder circle count", 35039, 11, [] { return g_finderCircleCount; }, 10},
        {"eyepiece circle count", 35123, 99, [] { return g_eyepieceCircleCount; }, 10},
        {"recent date count", 32349, 16, [] { return g_animRecentDateCount; }, 15},
        {"selected finder", 32945, 4, [] { return g_selectedFinder; }, 0},
        {"selected eyepiece", 32337, 20, [] { return ViewParams.eyepieceSel; }, -1},
        {"orientation mode", 33365, 7, [] { return ChartState.orientationMode; }, 1},
        {"grid spacing", 33765, 3, [] { return ViewParams.gridSpacing; }, 1},
        {"RA format", 30915, -1, [] { return ViewParams.coordinateFormat; }, 0},
        {"Dec format", 30919, 9, [] { return ViewParams.decFormat; }, 0},
    };
    const std::vector<uint8_t> good = EncodeViewFile();
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one damaged field from affecting the next case.
        std::vector<uint8_t> bytes = good;
        PutI32(bytes.data() + c.offset, c.stored);
        WriteBytes("m.ovi", bytes);
        EXPECT_EQ(ReadViewFile("m.ovi"), kViewOk) << c.what;
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}

// A pan step outside 0.1..1.0 would pan by hundreds of fields (or not at
// all); the view reads it as the default 0.8. In-range steps stay, also the
// step the Pan Overlap dialog stores for 0.9 overlap, a rounding below 0.1.
TEST_F(ViewFileTest, PanStepOutsideItsRangeReadsAsTheDefault)
{
    // In single precision this comes to about 0.09999996. A strict comparison with 0.1 would
    // reject it and turn the user's choice into 0.8, so the lower limit needs a little slack,
    // though not enough to admit 0.07.
    const float overlap09 = 1.0f - static_cast<float>(9) * 0.1f;   // as the dialog's OK computes it
    const struct {
        float stored;
        float expected;
    } cases[] = {{351.0f, 0.8f}, {0.0f, 0.8f}, {-0.5f, 0.8f}, {0.07f, 0.8f}, {0.3f, 0.3f},
                 {1.0f, 1.0f},   {0.1f, 0.1f}, {overlap09, overlap09}};
    const std::vector<uint8_t> good = EncodeViewFile();
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        uint32_t bits = 0;
        // PutI32 takes an integer, so the float's bit pattern is copied over unchanged; a plain
        // conversion would store the number 351 instead of the bytes of 351.0f.
        std::memcpy(&bits, &c.stored, sizeof bits);
        PutI32(bytes.data() + 31263, static_cast<int32_t>(bits));
        WriteBytes("p.ovi", bytes);
        EXPECT_EQ(ReadViewFile("p.ovi"), kViewOk);
        EXPECT_FLOAT_EQ(ViewParams.panStep, c.expected) << c.stored;
    }
}

// A saved view, like global.ovp, keeps its paths as Windows-1252 text while
// memory holds the file system's bytes: a folder named with "ä" goes to
// the file as byte 0xE4 and reads back as the folder's UTF-8 name.
TEST_F(ViewFileTest, PathsAreWindows1252TextInTheFileAndTheirOwnBytesInMemory)
{
    std::filesystem::create_directory("st\xC3\xA4rs");
    WriteBytes("st\xC3\xA4rs/log.txt", {});   // the reader drops a log file that is gone
    struct Field {
        char* value;
        const char* inMemory;
        const char* inFile;
    } fields[] = {
        {ViewParams.dataBoxLogFile, "st\xC3\xA4rs/log.txt", "st\xE4rs/log.txt"},
        {ViewParams.auxDsoFile, "st\xC3\xA4rs/zus\xC3\xA4tze.dso", "st\xE4rs/zus\xE4tze.dso"},
        {ViewParams.locationFileName, "st\xC3\xA4rs/k\xC3\xB6ln.loc", "st\xE4rs/k\xF6ln.loc"},
        {g_asteroidElementPath, "st\xC3\xA4rs/kleine.lwl", "st\xE4rs/kleine.lwl"},
    };
    for (const Field& f : fields)
        std::strcpy(f.value, f.inMemory);
    ASSERT_EQ(WriteViewFile("p.ovi", 0), kViewOk);
    const std::vector<uint8_t> written = FileBytes("p.ovi");
    const std::string file(written.begin(), written.end());
    const auto holds = [&file](const char* text) { return file.find(text) != std::string::npos; };
    for (const Field& f : fields) {
        EXPECT_TRUE(holds(f.inFile)) << f.inFile;
        // The two-byte UTF-8 form must not occur anywhere in the file, which catches a path that
        // was written without conversion.
        EXPECT_FALSE(holds(f.inMemory)) << f.inMemory;
    }

    ResetForTest();
    ASSERT_EQ(ReadViewFile("p.ovi"), kViewOk);
    // The pointers lead into the settings' own arrays, so they now show what the reader put there.
    for (const Field& f : fields)
        EXPECT_STREQ(f.value, f.inMemory);
    EXPECT_EQ(EncodeViewFile(), written) << "read and written again unchanged";

    // A name the code page cannot hold ("Łódź") keeps its own bytes and
    // reads back whole.
    std::strcpy(ViewParams.auxDsoFile, "\xC5\x81\xC3\xB3" "d\xC5\xBA.dso");
    ASSERT_EQ(WriteViewFile("p.ovi", 0), kViewOk);
    ResetForTest();
    ASSERT_EQ(ReadViewFile("p.ovi"), kViewOk);
    // The literal is split before the d because a hex escape takes in all hex digits that follow
    // it.
    EXPECT_STREQ(ViewParams.auxDsoFile, "\xC5\x81\xC3\xB3" "d\xC5\xBA.dso");
}

TEST_F(ViewFileTest, TextWithoutNulAndEveryShortLength)
{
    std::vector<uint8_t> bytes = EncodeViewFile();
    // Fills all 29 stored bytes, so the reader has to add the terminator itself. The arrays in
    // memory leave room for it: 32 bytes for the name and 261 for the path.
    std::memset(bytes.data() + 30808, 'N', 29);   // site name without a NUL
    std::memset(bytes.data() + 31801, 'x', 260);  // auxiliary file without a NUL
    WriteBytes("t.ovi", bytes);
    ASSERT_EQ(ReadViewFile("t.ovi"), kViewOk);
    EXPECT_EQ(std::strlen(ViewParams.siteName), 29u);
    EXPECT_EQ(std::strlen(ViewParams.auxDsoFile), 260u);

    // Cuts the file at steps of 331 bytes, always short of its full size. Below four bytes there
    // is no complete version word, so the empty file counts as a bad version and not as a failed
    // read.
    for (size_t length = 0; length < bytes.size(); length += 331) {
        WriteBytes("t.ovi", std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        const ViewFileResult r = ReadViewFile("t.ovi");
        EXPECT_EQ(r, length < 4 ? kViewBadVersion : kViewReadFailed) << length;
    }
}

TEST_F(ViewFileTest, ColourSetReadFailureRestoresTheSetInMemory)
{
    ASSERT_EQ(WriteViewFile("c.ovi", 0), kViewOk);
    std::vector<uint8_t> bytes = FileBytes("c.ovi");
    // Colour sets follow the version word, 800 bytes apiece with four bytes per element: 4 + 4000
    // + 96 puts this element at byte 4100.
    PutU32(bytes.data() + 4 + 800 * 5 + 4 * 24, 0x02010203u);   // set 5, element 24
    WriteBytes("c.ovi", bytes);
    // The first number is the set to fill in memory, the second the set to take from the file, so
    // the file's set 5 lands in set 3.
    ASSERT_EQ(ReadViewColourSets("c.ovi", 3, 5), kViewOk);
    EXPECT_EQ(StyleSet.colours[3][24], 0x02010203u);

    // A file too short for set 5: set 3 (the one in memory that was asked
    // for) gets its defaults back; set 5 is left alone.
    const COLORREF defaultOf3 = [] {
        // Finding the default overwrites set 3, so this has to run before the marker values are
        // stored below.
        SetDefaultTextColours(3);
        SetDefaultSymbolColours(3);
        return StyleSet.colours[3][24];
    }();
    StyleSet.colours[3][24] = 0x02999999u;
    StyleSet.colours[5][24] = 0x02888888u;
    // Set 5 starts at byte 4004, so 4000 bytes end just before it.
    WriteBytes("short.ovi", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4000));
    EXPECT_EQ(ReadViewColourSets("short.ovi", 3, 5), kViewReadFailed);
    EXPECT_EQ(StyleSet.colours[3][24], defaultOf3);
    EXPECT_EQ(StyleSet.colours[5][24], 0x02888888u);
}

TEST_F(ViewFileTest, StyleBlocksAndSnapshot)
{
    ASSERT_EQ(WriteViewFile("d.ovi", 0), kViewOk);
    StyleSet.colours[2][7] = 0x02ABCDEFu;
    StyleSet.symbols[1][86].shape = 5;
    // Both block writers change an existing view in place: the size checked below stays that of a
    // full view, and a missing file is a write failure.
    ASSERT_EQ(WriteViewColourSets("d.ovi"), kViewOk);
    ASSERT_EQ(WriteViewSymbolSets("d.ovi"), kViewOk);
    const std::vector<uint8_t> bytes = FileBytes("d.ovi");
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kViewFileBytes));
    EXPECT_EQ(GetU32(bytes.data() + 4 + 800 * 2 + 4 * 7), 0x02ABCDEFu);
    // Symbol sets start at 4804, after six colour sets, with 4320 bytes per set and 36 per symbol;
    // the shape is at byte 28 of its record. Here that is 4804 + 4320 + 3096 + 28 = 12248.
    EXPECT_EQ(GetI32(bytes.data() + 4804 + 4320 * 1 + 36 * 86 + 28), 5);
    EXPECT_EQ(WriteViewColourSets("none.ovi"), kViewWriteFailed);

    ASSERT_EQ(WriteStyleSnapshot(kStyleSnapshotFile), kSnapshotOk);
    EXPECT_EQ(FileBytes(kStyleSnapshotFile).size(), static_cast<size_t>(kStyleSnapshotBytes));
    // Wipes the colour in memory so that its return can only be the work of the snapshot.
    StyleSet.colours[2][7] = 0;
    ASSERT_EQ(ReadStyleSnapshot(kStyleSnapshotFile), kSnapshotOk);
    EXPECT_EQ(StyleSet.colours[2][7], 0x02ABCDEFu);
    WriteBytes(kStyleSnapshotFile, std::vector<uint8_t>(100, 0));
    EXPECT_EQ(ReadStyleSnapshot(kStyleSnapshotFile), kSnapshotFailed);
}

} // namespace
