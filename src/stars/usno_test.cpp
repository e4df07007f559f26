// USNO-A2.0 zone files and text lists: the codecs, the magnitude choice, the
// seven text layouts and the two plotters on fixtures.
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/device_context.h"
#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/usno_files.h"
#include "shell/document_commands.h"
#include "testsupport/user_input.h"

namespace {

// The word holds blue x 1000 + red in tenths of a magnitude, and its sign takes no part: 176170
// splits into 176 and 170. Only the last six digits count, so the absolute value 2147483648 gives
// red 648 and blue 483, the leading 2147 being dropped.
TEST(UsnoFiles, MagnitudeWords)
{
    struct Row {
        int32_t word;
        int32_t blue, red;
        const char* source;
    };
    const Row rows[] = {
        {-176170, 176, 170, "a negative word is read by its absolute value"},
        {150161, 150, 161, "the format's example"},
        {999301, 999, 301, "red above 300: none (checked by the choice)"},
        {INT32_MIN, 483, 648, "0x80000000: the absolute value 2147483648 in 64 bits"},
    };
    for (const Row& row : rows) {
        int32_t blue = 0;
        int32_t red = 0;
        UsnoMagnitudes(row.word, &blue, &red);
        EXPECT_EQ(blue, row.blue) << row.source;
        EXPECT_EQ(red, row.red) << row.source;
    }
    // The record is three big-endian 32-bit values in a row. With ra = 1 the lowest byte of the
    // first value lands in b[3], and the top byte 0x01 of the polar distance follows in b[4].
    uint8_t b[kUsnoRecordBytes];
    EncodeUsnoA2Record(UsnoA2Record{.ra = 1, .polarDistance = 0x01020304, .magnitudeWord = -5}, b);
    EXPECT_EQ(b[3], 1) << "big-endian";
    EXPECT_EQ(b[4], 1);
    // The sign of the word has to survive the round trip, although the magnitudes are read from
    // its absolute value.
    EXPECT_EQ(DecodeUsnoA2Record(b).magnitudeWord, -5);
}

// Choice 0 asks for red, 1 for blue and 2 for the smaller. A value above the ceiling is invalid,
// as is 0 when zeroInvalid is set, and the other colour then stands in. Only when both are invalid
// does the function return false.
TEST(UsnoFiles, MagnitudeChoice)
{
    struct Row {
        int32_t blue, red, ceiling;
        bool zeroInvalid;
        int32_t choice;
        bool known;
        int32_t magnitude;
        const char* source;
    };
    const Row rows[] = {
        {150, 161, 300, false, 2, true, 150, "the smaller"},
        {150, 161, 300, false, 0, true, 161, "red"},
        {150, 161, 300, false, 1, true, 150, "blue"},
        {301, 161, 300, false, 1, true, 161, "blue invalid: red"},
        {301, 999, 300, false, 2, false, 0, "both invalid"},
        {0, 173, 250, true, 1, true, 173, "text list: blue 0.0 is invalid"},
        {251, 252, 250, true, 2, false, 0, "text list: 25.1 and 25.2 have no magnitude"},
    };
    for (const Row& row : rows) {
        int32_t m = 0;
        ASSERT_EQ(ChooseUsnoMagnitude(row.blue, row.red, row.ceiling, row.zeroInvalid, row.choice, &m), row.known)
            << row.source;
        // The output is compared only for a known magnitude; the rows without one carry a
        // placeholder 0.
        if (row.known) {
            EXPECT_EQ(m, row.magnitude) << row.source;
        }
    }
}

// Zones are 7.5 degrees high and counted from the south pole: (44.9 + 90) / 7.5 = 17.99 gives zone
// 17 and (45.1 + 90) / 7.5 = 18.01 gives zone 18. The file name carries the zone's southern edge
// in tenths of a degree, 23 x 75 = 1725.
TEST(UsnoFiles, ZonesAndDiscs)
{
    EXPECT_EQ(UsnoZoneOfDec(static_cast<int32_t>(44.9 * 3600)), 17);
    EXPECT_EQ(UsnoZoneOfDec(static_cast<int32_t>(45.1 * 3600)), 18);
    // Neighbouring zones can be on different discs, which is why a chart across +45 needs both 11
    // and 6.
    EXPECT_EQ(UsnoCdOfZone(17), 11);
    EXPECT_EQ(UsnoCdOfZone(18), 6);
    EXPECT_EQ(UsnoZoneOfDec(-324000), 0);
    EXPECT_EQ(UsnoZoneOfDec(324000), 23) << "+90 gives 24, limited to 23";
    EXPECT_EQ(UsnoZoneFileName(23, "acc"), "zone1725.acc");
}

// A line with the position field at its layout's column and the magnitude
// field at its own, blank elsewhere, of the given total text length.
std::string LayoutLine(const UsnoTextLayout& l, const char* pos, const char* mag, size_t length)
{
    std::string line(length, ' ');
    // As many blanks are taken out as characters are put in, so the line keeps its length as long
    // as the field ends inside it. The length passed must therefore reach past both fields.
    line.replace(static_cast<size_t>(l.posColumn), std::strlen(pos), pos);
    line.replace(static_cast<size_t>(l.magColumn), std::strlen(mag), mag);
    return line;
}

// Each row places the same two magnitudes where its layout expects them, with the filler fields
// that layout has in between. The expected blue and red are the same throughout, so a layout that
// picks the wrong field shows up at once.
TEST(UsnoFiles, TextLinesOfEveryLayout)
{
    struct Row {
        int32_t layout;
        const char* mag;
        double blue, red;
    };
    const Row rows[] = {
        {1, "16.2 17.3", 17.3, 16.2},   // red first
        {2, "17.3   3 16.2", 17.3, 16.2},
        {3, "17.3   3 16.2", 17.3, 16.2},
        {4, "17.3 1 2 3 9.9 9.8 16.2", 17.3, 16.2},
        {5, "17.3 1 2 3 16.2", 17.3, 16.2},
        {6, "17.3 3 16.2", 17.3, 16.2},
        {7, "17.3 1 2 3 16.2", 17.3, 16.2},
    };
    for (const Row& row : rows) {
        const UsnoTextLayout l = UsnoLayoutColumns(row.layout);
        UsnoTextStar star;
        ASSERT_TRUE(ParseUsnoTextLine(LayoutLine(l, "01 02 03.5 -00 12 30.0", row.mag, 420), l, &star))
            << row.layout;
        // 1 h 2 min 3.5 s is 3600 + 120 + 3.5 = 3723.5 seconds.
        EXPECT_NEAR(star.raSeconds, 3723.5, 1e-4) << row.layout;
        // 12 x 60 + 30 = 750 arcseconds. The minus stands before a zero degree field, so it must
        // be taken from the text: the number -00 alone has lost it.
        EXPECT_EQ(star.decArcsec, -750) << "-00 12 30: south of the equator";
        EXPECT_NEAR(star.blue, row.blue, 1e-6) << row.layout;
        EXPECT_NEAR(star.red, row.red, 1e-6) << row.layout;
    }
    const UsnoTextLayout l6 = UsnoLayoutColumns(6);
    UsnoTextStar star;
    EXPECT_FALSE(ParseUsnoTextLine(LayoutLine(l6, "01 02 03.5 +00 12 30.0", "17.3 x 16.2", 100), l6, &star))
        << "a field that does not convert skips the line";
    // Each position breaks a single limit: hour 24, minute 60, second 60.0, one arcsecond beyond
    // the pole, an absurd degree count, and arcminute 61. The magnitudes are valid, so only the
    // position can cause the rejection.
    for (const char* pos : {"24 00 00.0 +10 00 00.0", "01 60 00.0 +10 00 00.0", "01 02 60.0 +10 00 00.0",
                            "01 02 03.5 +90 00 01.0", "01 02 03.5 -1234567 00 00.0", "01 02 03.5 +10 61 00.0"})
        EXPECT_FALSE(ParseUsnoTextLine(LayoutLine(l6, pos, "17.3 3 16.2", 100), l6, &star))
            << pos << ": out of range, skipped";
}

// Gives each plotter test an empty zone folder, known settings and a clean message script. The
// settings and the star list are globals, so whatever a test needs has to be set again here.
class UsnoPlotterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ClearMessageScript();
        folder_ = QDir::currentPath().toStdString() + "/usno-fixture";
        // Zone files left by an earlier test would be found and opened, and the tests that wait
        // for the disc prompt would never see it.
        QDir(QString::fromStdString(folder_)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder_)));
        std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s/", folder_.c_str());
        GlobalParams.usnoSameCdDrive = 1;
        // A cancelled prompt or a list that cannot be opened sets this to 0, so it has to be
        // switched on again for the next test.
        ViewParams.showUsnoStars = 1;
        // The limits are in tenths of a magnitude: stars from 10.0 to 25.0 are plotted, judged by
        // the smaller of blue and red (choice 2).
        ViewParams.usnoBrightMag = 100;
        ViewParams.usnoFaintMag = 250;
        ViewParams.usnoMagChoice = 2;
        ViewParams.usnoPlotUnknownMag = 0;
        g_starHooks.pollEscapeKey = nullptr;
    }
    void TearDown() override
    {
        ClearMessageScript();
        FreeUsnoList();
    }
    // A zone's .acc (every slice at record 1) and .cat of the given stars.
    void WriteZone(int32_t zone, const std::vector<UsnoA2Record>& stars, const char* eol = "\r\n")
    {
        // Binary mode keeps the line end exactly as passed in; text mode on Windows would turn
        // "\n" into "\r\n".
        std::FILE* f = std::fopen((folder_ + "/" + UsnoZoneFileName(zone, "acc")).c_str(), "wb");
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without the files.
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < kUsnoSliceCount; ++k)
            std::fprintf(f, "%7.3f %ld%s", k * 0.25, 1L, eol);
        std::fclose(f);
        std::vector<uint8_t> bytes(stars.size() * kUsnoRecordBytes);
        for (size_t i = 0; i < stars.size(); ++i)
            EncodeUsnoA2Record(stars[i], bytes.data() + i * kUsnoRecordBytes);
        f = std::fopen((folder_ + "/" + UsnoZoneFileName(zone, "cat")).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Converts to the file's units, hundredths of an arcsecond. One second of right ascension is
    // 15 arcseconds, hence 1500, and declination is counted from the south pole: 44.95 becomes
    // 134.95 x 360000 = 48582000.
    static UsnoA2Record Star(double raSeconds, double decDeg, int32_t word)
    {
        return UsnoA2Record{.ra = static_cast<uint32_t>(raSeconds * 1500.0),
                            .polarDistance = static_cast<uint32_t>((decDeg + 90.0) * 360000.0),
                            .magnitudeWord = word};
    }
    // UTF-8 and without a trailing '/', which WriteZone adds itself. A test may point it elsewhere
    // before calling WriteZone.
    std::string folder_;
};

TEST_F(UsnoPlotterTest, ZoneFilesOnBothSidesOfFortyFiveDegrees)
{
    // 0.2 degrees high around +45: zones 17 and 18.
    ASSERT_TRUE(render_test::LayOut(43200.0f, 45 * 3600, 720.0f));
    // Only the first star qualifies. The word 99 means blue 0 and red 99, and the third star lies
    // 6800 seconds of right ascension from the centre.
    WriteZone(17, {Star(43200, 44.95, 150161), Star(43200, 44.96, 99), Star(50000, 44.95, 150161)});
    // This index ends its lines with "\n" and that of zone 17 with "\r\n", so one plot reads both
    // kinds.
    WriteZone(18, {Star(43201, 45.05, -176170)}, "\n");
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotUsnoA2Stars(&dc, 0, kDeviceScreen);
    ASSERT_EQ(g_usnoListCount, 2) << "outside the RA window, and brighter than 10.0 (blue 0.0 is the smaller), left out";
    // Zone 17 is read before zone 18, which fixes the order in the list.
    EXPECT_EQ(g_usnoList[0].magnitudeWord, 150161u);
    // The list keeps the raw word with its sign bits, not the absolute value.
    EXPECT_EQ(g_usnoList[1].magnitudeWord, static_cast<uint32_t>(-176170));
    // The list counts right ascension in hundredths of a second, 43200 x 100, unlike the 1500
    // units per second of the zone file.
    EXPECT_EQ(g_usnoList[0].ra, 4320000);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Replace the Orvantis CD-ROM."});
    EXPECT_EQ(ViewParams.showUsnoStars, 1);
}

// SetUp leaves the folder empty, so the first index file cannot be opened and the plotter asks for
// its disc. The answer is queued beforehand because the prompt comes up in the middle of the plot
// call.
TEST_F(UsnoPlotterTest, CancelAtTheDiscPromptEndsCleanlyAndSwitchesUsnoOff)
{
    ASSERT_TRUE(render_test::LayOut(43200.0f, 45 * 3600, 720.0f));
    QueueMessageAnswer(kAnswerCancel);
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotUsnoA2Stars(&dc, 0, kDeviceScreen);
    ASSERT_EQ(MessagesShown().size(), 1u) << "no disc reminder after Cancel";
    EXPECT_EQ(MessagesShown()[0], "Insert USNO-A2.0 CD-ROM # 11\nfor " + folder_ + "/zone1275.acc");
    EXPECT_EQ(dc.brush().style, kNullBrush.style) << "the end step still runs";
    EXPECT_EQ(ViewParams.showUsnoStars, 0) << "the next redraw does not ask again";
}

// A zone folder named with "ä", chosen as the user does it: the Select
// Catalog command's dialog shown, Browse clicked, the folder clicked in the
// browser's tree and its OK pressed, then the catalogue dialog's Cancel. The
// browse keeps the folder (Cancel puts back only the catalogue choice); it
// goes through global.ovp and back, and the plotter reads the zone files
// from it.
TEST_F(UsnoPlotterTest, AZoneFolderNamedWithAnUmlautIsBrowsedKeptAndRead)
{
    ASSERT_TRUE(render_test::LayOut(43200.0f, 45 * 3600, 720.0f));
    // C3 A4 is "ä" in UTF-8. The escape ends before the "r" because that is not a hex digit. The
    // folder is changed before WriteZone so that the zone files go into it.
    folder_ = QDir::currentPath().toStdString() + "/usno-st\xC3\xA4rs";
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(folder_.c_str())));
    WriteZone(17, {Star(43200, 44.95, 150161)});
    WriteZone(18, {Star(43201, 45.05, -176170)});
    // Starting from "." means that the folder found later can only have come from the browse.
    std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s", ".");
    ViewParams.usnoUseTextList = 0;
    QString shown;
    // Both steps are queued before the command runs, since it blocks in its dialogs. The Browse
    // click opens the second dialog inside this step, so the next step runs to its end before the
    // text of the edit field is read.
    QueueDialogStep([&](QDialog& d) {
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("3604")));   // Browse
        shown = d.findChild<QLineEdit*>(QStringLiteral("3603"))->text();
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("2")));      // Cancel
        return d.result();
    });
    QueueDialogStep([&](QDialog& d) {
        auto& window = static_cast<FolderBrowserWindow&>(d);
        PickFolderAsUser(window, folder_);
        ClickAsUser(window.okButton());
        return window.result() == QDialog::Accepted ? static_cast<int32_t>(kDialogOk)
                                                    : static_cast<int32_t>(kDialogCancel);
    });
    OnSelectStarCatalog();
    EXPECT_EQ(shown, QString::fromUtf8(folder_.c_str()));
    EXPECT_EQ(std::string(GlobalParams.usnoA2Path), folder_);
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_EQ(std::string(GlobalParams.usnoA2Path), folder_);

    // Drops what the dialogs may have shown, so that the check below sees only the messages of the
    // plot.
    ClearMessageScript();
    ViewParams.showUsnoStars = 1;
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotUsnoA2Stars(&dc, 0, kDeviceScreen);
    EXPECT_EQ(g_usnoListCount, 2);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Replace the Orvantis CD-ROM."}) << "no disc prompt";
    // TearDown removes no folder, and SetUp clears only its own.
    QDir(QString::fromUtf8(folder_.c_str())).removeRecursively();
}

// The disc prompt names the file looked for: folder and name joined by one
// '/', whether the folder was stored with a trailing '/' (the dialog's OK),
// without one (its Browse) or is the program folder's ".".
TEST_F(UsnoPlotterTest, TheDiscPromptJoinsFolderAndFileName)
{
    ASSERT_TRUE(render_test::LayOut(43200.0f, 45 * 3600, 720.0f));
    const struct {
        std::string stored;
        std::string shown;
    } rows[] = {
        {folder_ + "/", folder_ + "/zone1275.acc"},
        {folder_, folder_ + "/zone1275.acc"},
        {".", "./zone1275.acc"},
    };
    for (const auto& row : rows) {
        // Starts each row with no messages, so that the count of one and the index 0 refer to this
        // row.
        ClearMessageScript();
        std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s", row.stored.c_str());
        // Cancel in the previous row switched the stars off, and without this the next plot would
        // not ask.
        ViewParams.showUsnoStars = 1;
        QueueMessageAnswer(kAnswerCancel);
        DrawRecording rec;
        DeviceContext dc(&rec, kDeviceScreen);
        PlotUsnoA2Stars(&dc, 0, kDeviceScreen);
        ASSERT_EQ(MessagesShown().size(), 1u) << row.stored;
        EXPECT_EQ(MessagesShown()[0], "Insert USNO-A2.0 CD-ROM # 11\nfor " + row.shown) << row.stored;
    }
}

TEST_F(UsnoPlotterTest, TextListMagnitudesNoStarHasReadAsNone)
{
    // Regression: a magnitude field reading 9e99 went through an integer
    // conversion out of range while the chart was drawn.
    ASSERT_TRUE(render_test::LayOut(3723.0f, -750, 3600.0f));
    const UsnoTextLayout l6 = UsnoLayoutColumns(6);
    std::string second(40, ' ');
    // The position of this mark in the second line tells the layouts apart: column 12 for layout
    // 6, column 11 for layout 2.
    second.replace(12, 6, "USNOA2");
    const struct {
        const char* mag;
        // The first row gives 999162: blue is out of range and becomes 999, red 16.2 becomes 162.
        // In the last row -0.04 rounds to 0 tenths, giving 999000.
        uint32_t word;   // blue x 1000 + red, tenths; 999 none
    } rows[] = {
        {"9e99   3 16.2", 999u * 1000 + 162},
        {"17.3   3 -9e99", 173u * 1000 + 999},
        {"-1e10  3 16.2", 999u * 1000 + 162},
        {"99.9   3 -0.04", 999u * 1000},   // the limits themselves still read as magnitudes
    };
    // The last row has no usable magnitude, blue being above 25.0 and red 0, so its star enters
    // the list only with this switch on.
    ViewParams.usnoPlotUnknownMag = 1;
    for (const auto& row : rows) {
        const std::string text = "header\n" + second + "\n" + LayoutLine(l6, "01 02 03.5 -00 12 30.0", row.mag, 120) + "\n";
        const std::string path = folder_ + "/list.txt";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        // Closing flushes the text to disk before the plotter opens the file.
        std::fclose(f);
        std::snprintf(GlobalParams.usnoListFile, sizeof GlobalParams.usnoListFile, "%s", path.c_str());
        DrawRecording rec;
        DeviceContext dc(&rec, kDeviceScreen);
        PlotUsnoTextListStars(&dc, 0, kDeviceScreen);
        // The count is 1 in each pass, so a plot starts the list afresh and does not add to the
        // previous one.
        ASSERT_EQ(g_usnoListCount, 1) << row.mag;
        EXPECT_EQ(g_usnoList[0].magnitudeWord, row.word) << row.mag;
    }
}

TEST_F(UsnoPlotterTest, TextListLayoutsWithEitherLineEnd)
{
    ASSERT_TRUE(render_test::LayOut(3723.0f, -750, 3600.0f));
    const UsnoTextLayout l6 = UsnoLayoutColumns(6);
    const UsnoTextLayout l2 = UsnoLayoutColumns(2);
    for (const char* eol : {"\n", "\r\n"}) {
        for (int layout : {6, 2}) {
            const UsnoTextLayout& l = layout == 6 ? l6 : l2;
            std::string text = "header" + std::string(eol);
            std::string second(40, ' ');
            // Column 11 alone does not settle layout 2; the line of 141 dashes below does that by
            // its length.
            second.replace(layout == 6 ? 12 : 11, 6, "USNOA2");
            text += second + eol;
            if (layout == 2)
                text += std::string(141, '-') + eol;   // 141 + one line end = 142: settles layout 2
            text += LayoutLine(l, "01 02 03.5 -00 12 30.0", "17.3   3 16.2", 120) + eol;
            // 25.1 and 25.2 are both above the 25.0 ceiling, so this star is left out while
            // unknown magnitudes are not plotted.
            text += LayoutLine(l, "01 02 03.5 -00 12 30.0", "25.1   3 25.2", 120) + eol;   // no magnitude
            const std::string path = folder_ + "/list.txt";
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(text.c_str(), f);
            std::fclose(f);
            std::snprintf(GlobalParams.usnoListFile, sizeof GlobalParams.usnoListFile, "%s", path.c_str());
            DrawRecording rec;
            DeviceContext dc(&rec, kDeviceScreen);
            PlotUsnoTextListStars(&dc, 0, kDeviceScreen);
            ASSERT_EQ(g_usnoListCount, 1) << layout << (eol[0] == '\r' ? " CRLF" : " LF");
            EXPECT_EQ(g_usnoList[0].magnitudeWord, 173u * 1000 + 162) << layout;
            // Declination is listed in tenths of an arcsecond: -750 x 10.
            EXPECT_EQ(g_usnoList[0].dec, -7500) << layout;
        }
    }
    // Plots the file left by the last pass once more, now with its second star included.
    ViewParams.usnoPlotUnknownMag = 1;
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotUsnoTextListStars(&dc, 0, kDeviceScreen);
    EXPECT_EQ(g_usnoListCount, 2) << "unknown magnitudes drawn as 25.0 when asked";
    std::snprintf(GlobalParams.usnoListFile, sizeof GlobalParams.usnoListFile, "%s", "missing.txt");
    PlotUsnoTextListStars(&dc, 0, kDeviceScreen);
    EXPECT_EQ(ViewParams.showUsnoStars, 0);
    // Only the last message is compared, as the plots before it may have added their own.
    EXPECT_EQ(MessagesShown().back(), "Cannot open A2.0 file  missing.txt.\nPlotting of A2.0 data cancelled.");
}

}  // namespace
