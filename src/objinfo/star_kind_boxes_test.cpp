// The double-star, variable-star and USNO-A2.0 boxes from fixture records,
// and their pickers over plotted lists with the records read back from small
// catalogue files.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <cstring>

#include "deepsky/list_lines.h"
#include "deepsky/zone_index.h"
#include "objinfo/box_text.h"
#include "objinfo/data_win.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/star_kind_boxes.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/double_star_files.h"
#include "stars/star_lists.h"
#include "stars/variable_star_files.h"
#include "testsupport/globals_reset.h"

namespace {

// The lines before the four horizon lines.
std::vector<std::string> CatalogueLines(int32_t kind)
{
    // Reads a box file back and cuts off the horizon part, whose values the tests do not compare.
    std::vector<std::string> lines;
    // The checks are EXPECT and not ASSERT because a fatal assertion may only be used in a
    // function that returns void.
    EXPECT_TRUE(ReadBoxTextFile(kDataBoxFiles[kind], &lines));
    EXPECT_GE(lines.size(), 4u);
    // Finding "Alt: " four lines from the end shows that the cut falls exactly between the
    // catalogue and the horizon lines.
    EXPECT_EQ(lines[lines.size() - 4].rfind("Alt: ", 0), 0u);
    lines.resize(lines.size() >= 4 ? lines.size() - 4 : 0);
    return lines;
}

// Mizar (STF 1744 AB): 13h 23m 55.54s +54d 55' 31.3".
WdsRecord Mizar()
{
    WdsRecord r;
    // RA is in hundredths of a second: 13 * 3600 + 23 * 60 + 55.54 = 48235.54 s.
    r.ra = 4823554;
    // Dec is in tenths of an arcsecond: 54 * 36000 + 55 * 600 + 313 = 1977313.
    r.dec = 1977313;
    // Exactly the field width is copied, with no terminator, which is why the shorter texts are
    // padded with blanks by hand.
    std::memcpy(r.discoverer, "STF", 3);
    r.number = 1744;
    std::memcpy(r.components, "AB   ", 5);
    r.firstYear = 1755;
    r.lastYear = 2019;
    r.observations = 252;
    r.firstAngle = 143;
    r.lastAngle = 153;
    // Separations are in tenths of an arcsecond, so this is 14.4".
    r.firstSeparation = 144;
    r.lastSeparation = 144;
    r.primaryMag = 2.23f;
    r.secondaryMag = 3.88f;
    std::memcpy(r.spectral, "A1V+Am   ", 9);
    r.ads = 8891;
    return r;
}

// The writers and pickers talk through globals and files, so each test starts from reset globals.
class StarKindBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        // The picker test writes its small catalogue files into this folder, which has to exist
        // before fopen can create them.
        QDir().mkpath(QString::fromLatin1(g_starCatalogDir));
        // Format 0 for both gives the h m s and degree, minute, second texts that the expected
        // lines use.
        ViewParams.coordinateFormat = 0;
        ViewParams.decFormat = 0;
    }
};

TEST_F(StarKindBoxTest, DoubleStarBoxes)
{
    // Starts from the full record and blanks it field by field, so RA, Dec and the remaining
    // values must still print as in the first row.
    WdsRecord bare = Mizar();
    bare.ads = 0;
    bare.number = 0;
    std::memcpy(bare.components, "     ", 5);
    bare.secondaryMag = -99.9f;   // the writer's "unknown"
    bare.primaryMag = -9.0f;      // -9 or less is unknown too
    bare.observations = 0;
    // Only one half of each pair is made unknown here and below, which checks that "---" replaces
    // that half alone.
    bare.firstYear = -1;
    bare.firstSeparation = 0;
    bare.lastAngle = -1;
    struct Row {
        const char* what;
        WdsRecord record;
        std::vector<std::string> expected;   // from the record fields above
    } rows[] = {
        {"every field known", Mizar(),
         {"ADS 8891", "STF 1744", "RA: 13h 23m 55.5s", "Dec: +54\xB0 55' 31\"", "Components: AB   ", "Mags: 2.2 / 3.9",
          "Spect: A1V+Am   ", "# Obs: 252", "Obs Dates: 1755 / 2019", "Sep: 14.4 / 14.4", "p.a.: 143 / 153"}},
        {"no ADS, no number, unknowns", bare,
         {"ADS ---", "STF", "RA: 13h 23m 55.5s", "Dec: +54\xB0 55' 31\"", "Components: ---", "Mags: --- / ---",
          "Spect: A1V+Am   ", "# Obs: ---", "Obs Dates: --- / 2019", "Sep: --- / 14.4", "p.a.: 143 / ---"}},
    };
    for (const Row& row : rows) {
        g_wdsRecord = row.record;
        // The count is 15 in both rows: an unknown value changes a line but does not remove it.
        EXPECT_EQ(WriteWdsBox(0), 15) << row.what;
        EXPECT_EQ(CatalogueLines(kBoxDouble), row.expected) << row.what;
    }
}

// Covers a full GCVS record, a blank one and a dubious NSV star, each through WriteVariableStarBox
// with its kind.
TEST_F(StarKindBoxTest, VariableStarBoxes)
{
    // R Leo (constellation 46 in the 1-88 table): a Mira with an epoch stored
    // with inner blanks.
    GcvsRecord r = BlankGcvsRecord();
    r.ra = 3537840;   // 09h 49m 38.40s
    r.dec = 411090;   // +11d 25' 09.0"
    r.constellation = 46;
    SetBlankPadded(r.name, 5, "R");
    SetBlankPadded(r.type, 9, "M");
    r.maxMag = 44;
    r.minMag = 113;
    // Padded to five places this is " 4.4 "; with the blank before the band letter, two blanks
    // stand in front of the V in the expected line.
    SetBlankPadded(r.maxText, 5, " 4.4");
    SetBlankPadded(r.minText, 7, " 11.3");
    r.band = 'V';
    SetBlankPadded(r.epoch, 12, "24 44 164.");
    SetBlankPadded(r.period, 11, "309.95");
    SetBlankPadded(r.duration, 3, "43");
    SetBlankPadded(r.spectral, 17, "M6e-M8IIIe");
    g_gcvsRecord = r;
    EXPECT_EQ(WriteVariableStarBox(0, kBoxGcvs), 14);
    EXPECT_EQ(CatalogueLines(kBoxGcvs),
              (std::vector<std::string>{"GCVS: R Leo", "RA: 09h 49m 38.4s", "Dec: +11\xB0 25' 09\"", "Type: M        ",
                                        "Max Mag:  4.4  V", "Min Mag:  11.3  ", "Epoch: 2444164.    ",
                                        "Period: 309.95     ", "M-m/D: 43 ", "Spect: M6e-M8IIIe       "}));
    EXPECT_EQ(std::string(g_gcvsRecord.epoch, 12), "2444164.    ") << "the record keeps the squeezed epoch";

    GcvsRecord unknown = BlankGcvsRecord();
    // The number is set so that the constellation converts to "And", leaving the designation
    // itself as the blank part of the first line.
    unknown.constellation = 1;
    g_gcvsRecord = unknown;
    ASSERT_EQ(WriteVariableStarBox(0, kBoxGcvs), 14);
    const std::vector<std::string> lines = CatalogueLines(kBoxGcvs);
    EXPECT_EQ(lines[0], "GCVS:   And") << "a blank designation keeps its first character";
    // Skips the name, RA and Dec lines, so what is compared is the part where missing values show
    // as dashes.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{"Type: ---", "Max Mag: ---", "Min Mag: ---", "Epoch: ---", "Period: ---",
                                        "M-m/D: ---", "Spect: ---"}));

    NsvRecord n = BlankNsvRecord();
    // 1234.56 s is 20m 34.56s, which the box rounds to 34.6s.
    n.ra = 123456;
    n.dec = -300000;   // -08d 20' 00"
    n.dubious = '*';
    n.number = 42;
    // minMag and the spectral field keep their blank values, so their lines are expected as "---".
    n.maxMag = 95;
    SetBlankPadded(n.maxText, 6, "9.5");
    n.band = 'p';
    SetBlankPadded(n.type, 5, "L");
    SetBlankPadded(n.designation, 9, "BD-08 12");
    g_nsvRecord = n;
    EXPECT_EQ(WriteVariableStarBox(0, kBoxNsv), 12);
    EXPECT_EQ(CatalogueLines(kBoxNsv),
              (std::vector<std::string>{"NSV #: 00042 (Dubious)", "Desig: BD-08 12 ", "RA: 00h 20m 34.6s",
                                        "Dec: -08\xB0 20' 00\"", "Type: L    ", "Max Mag: 9.5    p", "Min Mag: ---",
                                        "Spect: ---"}));
}

TEST_F(StarKindBoxTest, AddToObservingListAppendsTheLinesTheListsWrite)
{
    // The double box adds its designation and data lines, the GCVS and NSV
    // boxes their one line, each entry followed by an empty line: the same
    // lines the double and variable lists write for these records.
    ClearMessageScript();
    // Entries are appended, so a file left from an earlier run would come before the expected
    // text.
    std::remove("boxes.obs");
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "%s", "boxes.obs");
    GcvsRecord gcvs = BlankGcvsRecord();
    gcvs.ra = 3537840;
    gcvs.dec = 411090;
    gcvs.constellation = 46;
    SetBlankPadded(gcvs.name, 5, "R");
    SetBlankPadded(gcvs.period, 11, "309 .95");   // squeezed by the box first
    NsvRecord nsv = BlankNsvRecord();
    nsv.ra = 123456;
    nsv.dec = -300000;
    nsv.number = 42;

    // Each box is written and added before the next one starts, which fixes the order of the
    // entries in the file: double, GCVS, NSV.
    g_wdsRecord = Mizar();
    ASSERT_GT(WriteWdsBox(0), 0);
    CDataWin(kBoxDouble, nullptr).OnAddToObservingList();
    g_gcvsRecord = gcvs;
    ASSERT_GT(WriteVariableStarBox(0, kBoxGcvs), 0);
    CDataWin(kBoxGcvs, nullptr).OnAddToObservingList();
    g_nsvRecord = nsv;
    ASSERT_GT(WriteVariableStarBox(0, kBoxNsv), 0);
    CDataWin(kBoxNsv, nullptr).OnAddToObservingList();
    // Adding to the list must succeed without showing a message.
    EXPECT_TRUE(MessagesShown().empty());

    char designation[kDoubleDesignationLineBytes];
    char data[kListLineBytes];
    // The expected text is formatted again from local records and not taken from the globals the
    // boxes filled, so a wrong global would show up as a difference.
    FormatDoubleStarListLine(Mizar(), designation, data);
    // The box squeezed its own copy of the record; the local one needs the squeezed period before
    // its line can match.
    SetBlankPadded(gcvs.period, 11, "309.95");
    char variable[kListLineBytes];
    FormatVariableStarListLine(gcvs, variable);
    char suspected[kListLineBytes];
    FormatNsvListLine(nsv, suspected);
    // Lines end in CR LF, and the extra pair after each entry makes the empty line. Only the
    // double star has two lines.
    const std::string expected = std::string(designation) + "\r\n" + data + "\r\n\r\n" + variable + "\r\n\r\n" +
                                 suspected + "\r\n\r\n";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("boxes.obs", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(std::string(data).size(), static_cast<size_t>(kListLineLength));
    std::remove("boxes.obs");
}

TEST_F(StarKindBoxTest, UsnoBoxShowsRedBeforeBlue)
{
    // The list has to be allocated before an entry can be stored; the test frees it again at the
    // end.
    AllocateUsnoList();
    // Packed word: flags and field above, blue 14.2 (142) then red 12.8 (128).
    g_usnoList[0] = UsnoListEntry{.ra = 360000, .dec = 36000, .magnitudeWord = 1075142128u, .x = 10, .y = 10};
    g_usnoListCount = 1;
    g_pickedA2StarIndex = 0;
    // Five catalogue lines and four horizon lines. The position 360000 is 3600.00 s, one hour, and
    // 36000 is one degree.
    EXPECT_EQ(WriteA2Box(0), 9);
    EXPECT_EQ(CatalogueLines(kBoxUsno),
              (std::vector<std::string>{"USNO-A2.0 Star", "RA: 01h 00m 00.00s", "Dec: +01\xB0 00' 00.0\"",
                                        "Red Mag: 12.8", "Blue Mag: 14.2"}));
    // With one entry in the list, index 1 equals the count and is the first one out of range.
    g_pickedA2StarIndex = 1;
    EXPECT_EQ(WriteA2Box(0), 0) << "an index past the list";
    FreeUsnoList();
}

// A catalogue file: the zone index (unused by the pickers) and the records.
void WriteCatalogue(const char* name, const std::vector<std::vector<uint8_t>>& records)
{
    const std::string path = std::string(g_starCatalogDir) + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The zeros only take up the space of the index, so that record 0 starts at the offset where
    // the pickers seek.
    const std::vector<uint8_t> index(kZoneIndexBytes, 0);
    std::fwrite(index.data(), 1, index.size(), f);
    for (const auto& r : records)
        std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
}

// Checks the whole way from a click to the box: nearest plotted entry, its record number, the
// record in the file and the text written.
TEST_F(StarKindBoxTest, PickersReadTheNearestRecordBack)
{
    UiMetrics.screenWidth = 1280;
    g_screenScale = 2.0f;   // R4 = 7
    // The plot starts 5 pixels into the window, so a click at client x 108 is plot x 103.
    ChartState.plotLeft = 5;
    ChartState.plotTop = 5;
    g_chartWidthPx = 800;
    g_chartHeightPx = 600;
    WdsRecord a = Mizar();
    WdsRecord b = Mizar();
    // The number tells the two records apart: file record 0 is 1744 and record 1 is 1111.
    b.number = 1111;
    std::vector<std::vector<uint8_t>> records(2, std::vector<uint8_t>(kWdsRecordBytes));
    EncodeWdsRecord(a, records[0].data());
    EncodeWdsRecord(b, records[1].data());
    WriteCatalogue(kWdsFile, records);
    ViewParams.showDoubleStars = 1;
    g_wdsFilePresent = 1;
    g_plottedDoubleCount = 0;
    // Two plotted doubles at the same distance from the click: the first
    // listed wins; its record number (1) selects the record read.
    ASSERT_EQ(AppendDoubleStarEntry(g_doubleStarList, &g_plottedDoubleCount, kDoubleStarListCapacity, 100, 100, 1), 1);
    // This second entry points to file record 0 while the first points to record 1, so mixing up
    // list index and record number would return the wrong star.
    ASSERT_EQ(AppendDoubleStarEntry(g_doubleStarList, &g_plottedDoubleCount, kDoubleStarListCapacity, 106, 100, 0), 1);
    struct Row {
        const char* what;
        int32_t x, y;   // client pixels
        int32_t result;
        int16_t number;
    } rows[] = {
        {"tie: the first entry", 108, 105, 1, 1111},
        {"nearer the second", 110, 105, 1, 1744},
        {"7 pixels off is outside the strict window", 100 + 5 + 7, 100 + 5 + 7, 0, 0},
    };
    for (const Row& row : rows) {
        // Clearing the record first ensures that a number left from the row before cannot pass the
        // check.
        g_wdsRecord = WdsRecord{};
        EXPECT_EQ(PickNearestWdsStar(row.x, row.y), row.result) << row.what;
        if (row.result == 1) {
            EXPECT_EQ(g_wdsRecord.number, row.number) << row.what;
        }
    }
    ViewParams.showDoubleStars = 0;
    EXPECT_EQ(PickNearestWdsStar(108, 105), 0) << "layer hidden";
    ViewParams.showDoubleStars = 1;
    // The click below falls exactly on this entry, so the pick fails because of the read and not
    // because of the distance.
    g_doubleStarList[0].record = 7;   // past the end of wds.bin
    EXPECT_EQ(PickNearestWdsStar(105, 105), 0) << "a record that cannot be read";

    // GCVS and NSV likewise from their own files and lists.
    GcvsRecord g = BlankGcvsRecord();
    g.constellation = 46;
    SetBlankPadded(g.name, 5, "R");
    std::vector<std::vector<uint8_t>> gcvs(1, std::vector<uint8_t>(kGcvsRecordBytes));
    EncodeGcvsRecord(g, gcvs[0].data());
    WriteCatalogue(kGcvsFile, gcvs);
    ViewParams.varShowGcvs = 1;
    g_haveGcvsData = 1;
    g_gcvsStarCount = 0;
    ASSERT_EQ(AppendDoubleStarEntry(g_gcvsStarList, &g_gcvsStarCount, kGcvsStarListCapacity, 50, 50, 0), 1);
    // Plot position 51, 50 is one pixel from the entry at 50, 50.
    EXPECT_EQ(PickNearestGcvsStar(56, 55), 1);
    EXPECT_EQ(CatalogueLines(kBoxGcvs)[0], "GCVS: R Leo");
    // A successful pick also stores the line count of the box it wrote.
    EXPECT_EQ(g_dataBoxSettings[kBoxGcvs].lineCount, 14);

    NsvRecord n = BlankNsvRecord();
    n.number = 321;
    std::vector<std::vector<uint8_t>> nsv(1, std::vector<uint8_t>(kNsvRecordBytes));
    EncodeNsvRecord(n, nsv[0].data());
    WriteCatalogue(kNsvFile, nsv);
    ViewParams.showNsv = 1;
    g_nsvFilePresent = 1;
    g_nsvStarCount = 0;
    ASSERT_EQ(AppendDoubleStarEntry(g_nsvStarList, &g_nsvStarCount, kNsvStarListCapacity, 70, 70, 0), 1);
    // Plot position 69, 71 is one pixel away from the entry in both directions.
    EXPECT_EQ(PickNearestNsvStar(74, 76), 1);
    EXPECT_EQ(CatalogueLines(kBoxNsv)[0], "NSV #: 00321");
    // With the presence flag cleared the same click finds nothing, although the file and the
    // plotted entry are still there.
    g_nsvFilePresent = 0;
    EXPECT_EQ(PickNearestNsvStar(74, 76), 0) << "no nsv.bin at start-up";

    // USNO: the nearest plotted entry, no layer flag of its own.
    AllocateUsnoList();
    g_usnoList[0] = UsnoListEntry{.ra = 0, .dec = 0, .magnitudeWord = 150160, .x = 200, .y = 200};
    g_usnoList[1] = UsnoListEntry{.ra = 0, .dec = 0, .magnitudeWord = 110120, .x = 203, .y = 200};
    g_usnoListCount = 2;
    // Plot x 202 is 2 pixels from the first entry and 1 from the second, so the nearer, later
    // entry has to win.
    EXPECT_EQ(PickNearestA2Star(5 + 202, 5 + 200), 1);
    EXPECT_EQ(g_pickedA2StarIndex, 1);
    EXPECT_EQ(PickNearestA2Star(5 + 300, 5 + 200), 0);
    // A miss also clears the earlier pick, and WriteA2Box refuses a negative index.
    EXPECT_EQ(g_pickedA2StarIndex, -1);
    FreeUsnoList();
}

} // namespace
