// comet.txt: parsing and writing lines, the comet computation with bad lines,
// and the comet drawer's filters.
#include "solarsys/comet_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "platform/device_context.h"
#include "settings/view_params.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"

namespace {

// Messages given to the showMessage hook, in order. The hook's lambda captures nothing, so it
// reaches them through this global.
std::vector<std::string> g_shown;

// Starts a test with no messages and no comet.txt. The file is removed beforehand too, so one left
// by an aborted run cannot spoil MissingFileKeepsTheTable, which needs it absent.
class CometFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_shown.clear();
        g_solarSysHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        std::filesystem::remove(kCometFileName);
    }
    void TearDown() override { std::filesystem::remove(kCometFileName); }
};

// Halley at its 1986 return (elements of the published worked example, equinox 1950).
CometElements Halley()
{
    CometElements e;
    std::snprintf(e.name, sizeof e.name, "%s", "Halley");
    std::snprintf(e.designation, sizeof e.designation, "%s", "1P");
    e.perihelionYear = 1986;
    e.perihelionMonth = 2;
    e.perihelionDay = 9.4589f;
    e.q = 0.587104;
    e.e = 0.967277;
    e.omega = 111.8466;
    e.node = 58.1440;
    e.i = 162.2384;
    e.g = 5.5f;
    e.k = 8.0f;
    // With equinox 2000 ParseCometLine leaves the angles as they are, so a line read back can be
    // compared with these values directly.
    e.equinox = 2000.0f;
    return e;
}

// Formats the elements as one line of comet.txt. It uses EXPECT because gtest's ASSERT macros need
// a function returning void; after a failure the caller goes on with whatever the line holds.
std::string Line(const CometElements& e, const char* remarks = nullptr)
{
    std::string line;
    EXPECT_EQ(FormatCometLine(e, remarks, &line), kCometWriteOk);
    return line;
}

// Puts the line end after each line, the last one included. A failing ASSERT here leaves only this
// helper, not the calling test.
void WriteCometFile(const std::vector<std::string>& lines, const char* end = "\r\n")
{
    std::string text;
    for (const std::string& l : lines)
        text += l + end;
    ASSERT_EQ(WriteFileAtomically(kCometFileName, std::vector<uint8_t>(text.begin(), text.end())), kWriteOk);
}

TEST_F(CometFileTest, WrittenLineReadsBack)
{
    CometElements e = Halley();
    const std::string line = Line(e, "remark");
    EXPECT_EQ(line.substr(140), "remark");
    EXPECT_EQ(line.substr(42, 4), "1986");
    EXPECT_EQ(line[125], ' ');
    CometElements back;
    CometNameRecord names;
    const char* message = nullptr;
    ASSERT_EQ(ParseCometLine(line, &back, &names, &message), kCometLineOk);
    EXPECT_STREQ(names.name, "Halley");
    EXPECT_STREQ(names.designation, "1P");
    EXPECT_NEAR(back.q, e.q, 1e-6);
    EXPECT_NEAR(back.e, e.e, 1e-6);
    EXPECT_NEAR(back.i, e.i, 1e-5);
    EXPECT_NEAR(back.node, e.node, 1e-5);
    EXPECT_NEAR(back.omega, e.omega, 1e-5);
    EXPECT_FLOAT_EQ(back.g, 5.5f);
    EXPECT_FLOAT_EQ(back.k, 8.0f);
    EXPECT_EQ(back.active, 1);

    // A value too long for its field is refused rather than shifting columns.
    e.q = 123456789012.0;
    std::string out;
    EXPECT_EQ(FormatCometLine(e, nullptr, &out), kCometWriteTooLong);
}

TEST_F(CometFileTest, FieldChecks)
{
    const std::string good = Line(Halley());
    struct Row {
        size_t column;
        const char* text;   // written over the line at column
        const char* message;   // expected message, nullptr: accepted
    };
    // The limits belong to the ranges: day 32.0000 and year 2300 pass, while day 32.1000 and year
    // 1799 fail. The inclination 180.00001 is over by one unit in its last decimal place. A
    // negative eccentricity has its own message, apart from the one for values above 3.
    const Row rows[] = {
        {47, "13", "Perihelion date MONTH is out of range (1 to 12)."},
        {50, " 32.0000", nullptr},
        {50, " 32.1000", "Perihelion date DAY is out of range (0 to 32)."},
        {42, "1799", "Perihelion date YEAR is out of range (1800 to 2300)."},
        {42, "2300", nullptr},
        {42, "ABCD", "Invalid value for YEAR of Perihelion Date."},
        {71, "  3.360000", "Eccentricity is out of range (0 to 3)."},
        {71, " -0.100000", "Eccentricity cannot be < 0."},
        {106, "  180.00001", "Inclination is out of range (0 to 180)."},
        {118, "    xx", "Invalid value for G.\nLeave blank if unknown."},
        {132, " 1799.0", "Equinox is out of range (1800.0 to 2100.0)."},
    };
    for (const Row& row : rows) {
        std::string line = good;
        // As many characters are taken out as are put in, so the columns behind the field do not
        // shift.
        line.replace(row.column, std::strlen(row.text), row.text);
        CometElements e;
        const char* message = nullptr;
        const CometLineStatus status = ParseCometLine(line, &e, nullptr, &message);
        SCOPED_TRACE(row.text);
        if (row.message == nullptr) {
            EXPECT_EQ(status, kCometLineOk);
        } else {
            ASSERT_EQ(status, kCometLineBad);
            EXPECT_STREQ(message, row.message);
        }
    }
}

TEST_F(CometFileTest, BlankMagnitudesAndEquinoxReduction)
{
    CometElements e = Halley();
    // -99.9 marks an unknown magnitude. It must come back as unknown, so the check below asks for
    // a value under -99 and not for an exact one.
    e.g = -99.9f;
    e.equinox = 1950.0f;
    CometElements back;
    const char* message = nullptr;
    ASSERT_EQ(ParseCometLine(Line(e), &back, nullptr, &message), kCometLineOk);
    EXPECT_LT(back.g, -99.0f);
    // Precessed from 1950 to 2000: the node moves by about 0.7 degree (Meeus ch. 24 example
    // magnitude); equinox 2000 would leave it unchanged.
    EXPECT_GT(std::fabs(back.node - e.node), 0.1);
    e.equinox = 2000.0f;
    ASSERT_EQ(ParseCometLine(Line(e), &back, nullptr, &message), kCometLineOk);
    EXPECT_NEAR(back.node, e.node, 1e-5);
}

TEST_F(CometFileTest, BadLineMidFileLeavesTheOthersComputed)
{
    WriteFixtureSeriesFiles();
    CometElements inactive = Halley();
    inactive.active = 0;
    std::string bad = Line(Halley());
    bad.replace(47, 2, "13");
    // LF line ends: the same lines as with CRLF.
    WriteCometFile({Line(Halley()), bad, Line(inactive), Line(Halley())}, "\n");
    // The date is 0h on 9 February 1986, less than half a day before the perihelion in Halley's
    // elements (9.4589).
    ComputeCometPositions(2446470.5, 0, 0);
    // The bad line keeps its row in the table, so row k still belongs to line k + 1 of the file.
    ASSERT_EQ(g_cometCount, 4);
    EXPECT_GE(g_cometTable[0].ra, 0.0f);
    // An ra of -1 says that the row has no position. The bad row is also made inactive, whereas
    // the comet switched off in row 2 is still computed.
    EXPECT_EQ(g_cometTable[1].ra, -1.0f);
    EXPECT_EQ(g_cometTable[1].active, 0);
    EXPECT_EQ(g_cometTable[2].active, 0);
    EXPECT_GE(g_cometTable[2].ra, 0.0f);
    EXPECT_GE(g_cometTable[3].ra, 0.0f);
    EXPECT_EQ(g_cometTable[3].active, 1);
    EXPECT_EQ(g_shown, (std::vector<std::string>{
                           "Line 2 of comet.txt, comet Halley (1P):\nPerihelion date MONTH is out of range (1 to 12)."}));

    char name[31];
    char desig[13];
    CometElements e;
    // The index counts lines from 0: 3 is the fourth and last line, 4 lies past the end and gives
    // 0.
    EXPECT_EQ(ReadCometElements(3, name, desig, &e), 1);
    EXPECT_STREQ(name, "Halley");
    EXPECT_EQ(ReadCometElements(4, name, desig, &e), 0);
}

// A bad line among many is said with its line number and the comet it
// names (name and designation as the line holds them, either alone when the
// other is blank), then the field's message; the first bad line is said.
TEST_F(CometFileTest, ABadLineIsNamedByItsNumberAndComet)
{
    WriteFixtureSeriesFiles();
    auto bad = [](const char* name, const char* designation) {
        CometElements e = Halley();
        std::snprintf(e.name, sizeof e.name, "%s", name);
        std::snprintf(e.designation, sizeof e.designation, "%s", designation);
        std::string line = Line(e);
        line.replace(42, 4, "1799");
        return line;
    };
    const struct {
        std::string line;
        const char* said;
    } rows[] = {
        {bad("Hale-Bopp", "C/1995 O1"), "comet Hale-Bopp (C/1995 O1)"},
        {bad("Hale-Bopp", ""), "comet Hale-Bopp"},
        {bad("", "C/1995 O1"), "comet C/1995 O1"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> lines(950, Line(Halley()));
        lines.insert(lines.begin() + 411, row.line);
        lines.push_back(bad("Later One", "C/2001 A1"));   // a second bad line is not said
        WriteCometFile(lines);
        g_shown.clear();
        ComputeCometPositions(2446470.5, 0, 0);
        const std::string expected = std::string("Line 412 of comet.txt, ") + row.said +
                                     ":\nPerihelion date YEAR is out of range (1800 to 2300).";
        EXPECT_EQ(g_shown, std::vector<std::string>{expected}) << row.said;
        // The track dialogs read one line: it is named the same way.
        g_shown.clear();
        char name[31];
        char desig[13];
        CometElements e;
        // A failed read returns 0 and leaves its message pending until ShowPendingSolarMessage.
        // Comparing with a list of one also shows that it is not said twice.
        EXPECT_EQ(ReadCometElements(411, name, desig, &e), 0);
        ShowPendingSolarMessage();
        EXPECT_EQ(g_shown, std::vector<std::string>{expected}) << row.said;
    }
    // A line with neither name nor designation is named by its number alone.
    std::string nameless = bad("", "");
    WriteCometFile({Line(Halley()), nameless});
    g_shown.clear();
    ComputeCometPositions(2446470.5, 0, 0);
    EXPECT_EQ(g_shown, std::vector<std::string>{
                           "Line 2 of comet.txt:\nPerihelion date YEAR is out of range (1800 to 2300)."});
}

TEST_F(CometFileTest, MissingFileKeepsTheTable)
{
    // Two records stand for an earlier computation. The count must stay 2 while the message
    // reports the failed opening.
    g_cometTable.assign(2, CometRecord{});
    g_cometCount = 2;
    ComputeCometPositions(2446470.5, 0, 0);
    EXPECT_EQ(g_cometCount, 2);
    EXPECT_EQ(g_shown, (std::vector<std::string>{"Error opening file COMET.TXT"}));
}

TEST_F(CometFileTest, DrawerFilters)
{
    // The layout is given ra 3600 and dec 0, the place of the comet in each row, so a comet that
    // is not drawn was held back by a filter and not by its position.
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    ViewParams.ssShowLabels = 0;
    struct Row {
        float magnitude;
        uint8_t active;
        int16_t plotUnknown, anyMag;
        float limit;
        bool drawn;   // source: the comet filter rules
    };
    // With the limit at 12, magnitude 13 is drawn only when anyMag is set. An unknown magnitude
    // follows plotUnknown alone; anyMag does not bring it back. An inactive comet stays out even
    // at magnitude 10.
    const Row rows[] = {
        {10.0f, 1, 1, 0, 12.0f, true},   {13.0f, 1, 1, 0, 12.0f, false}, {13.0f, 1, 1, 1, 12.0f, true},
        {kUnknownMagnitude, 1, 1, 0, 12.0f, true}, {kUnknownMagnitude, 1, 0, 1, 12.0f, false},
        {10.0f, 0, 1, 0, 12.0f, false},
    };
    for (const Row& row : rows) {
        g_cometTable.assign(1, CometRecord{.active = row.active, .ra = 3600.0f, .dec = 0, .magnitude = row.magnitude});
        g_cometNames.assign(1, CometNameRecord{});
        ViewParams.cometPlotUnknownMag = row.plotUnknown;
        ViewParams.cometPlotAnyMag = row.anyMag;
        ViewParams.cometMagLimit = row.limit;
        DrawRecording rec;
        DeviceContext dc(&rec);
        PlotComets(&dc, kDeviceScreen);
        SCOPED_TRACE(row.magnitude);
        // The outcome shows in two places, the x kept in the table and the operations recorded by
        // the device, and both must agree with the row.
        EXPECT_EQ(g_cometTable[0].x != kCometNotPlotted, row.drawn);
        EXPECT_EQ(!rec.ops.empty(), row.drawn);
    }
}

}  // namespace
