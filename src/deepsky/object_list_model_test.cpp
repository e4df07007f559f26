// The Object List's window-free rules: positions of lines, Locate's centre,
// observing-list pieces and flags in the file, marking, pages, names.
#include "deepsky/object_list_model.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "deepsky/observing_list.h"
#include "platform/atomic_file.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"

namespace {

// Puts the position at column 61. The hours, minutes and seconds with their blanks take 11
// characters, so the Dec sign lands on column 72, where the parser looks for it.
std::string DataLine(const std::string& position)
{
    return std::string(61, ' ') + position;
}

TEST(ObjectListModel, FindListLinePosition)
{
    // The order matters: a line without a position borrows from its neighbour below, so inserting
    // or moving a line changes what the rows expect.
    const std::vector<std::string> lines = {
        " NGC 7000  C 20",                              // 0 designations: stands for line 1
        DataLine("20 59 17.1 +44 31 44"),               // 1
        " ",                                            // 2 blank: the next line has no position either
        " NGC 1",                                       // 3
        DataLine("23 59 59.9 -00 30 00"),               // 4 minus zero degrees
        DataLine("05 35 17.3 -05 23 2"),                // 5 only 80 characters: too short
        "",                                             // 6 empty: nothing
        DataLine("12 00 00.0 +10 00 0x"),               // 7 still six numbers ("0" read before "x")
        DataLine("12 00 xx.0 +10 00 00"),               // 8 five numbers only
    };
    struct Row {
        int32_t index, ra, dec;
        const char* why;
    };
    const Row rows[] = {
        {0, 7555710, 1603040, "designations line uses the data line below"},
        {1, 7555710, 1603040, "data line: (20*3600+59*60+17.1)*100, (44*3600+31*60+44)*10"},
        {2, -1, -1, "blank line, next is a designations line"},
        {3, 8639990, -18000, "sign from column 72 though the degrees read 00"},
        {5, -1, -1, "short line and an empty one after it"},
        {6, -1, -1, "empty line"},
        {7, 4320000, 360000, "scanning stops at the first character that is not part of a number"},
        {8, -1, -1, "fewer than six numbers and no line after"},
        {9, -1, -1, "index past the end"},
        {-1, -1, -1, "negative index"},
    };
    for (const Row& row : rows) {
        // Starting from 0 makes an expected -1 prove that the function wrote it.
        int32_t ra = 0, dec = 0;
        FindListLinePosition(lines, row.index, &ra, &dec);
        EXPECT_EQ(ra, row.ra) << row.why;
        EXPECT_EQ(dec, row.dec) << row.why;
    }
}

TEST(ObjectListModel, LocateCentreAndNameListCentre)
{
    float ra = 0.0f;
    int32_t dec = 0;
    // The Dec is only divided by 10, so -18000 tenths become -1800 arc seconds.
    ASSERT_TRUE(ListLocateCentre(8639990, -18000, &ra, &dec));
    EXPECT_EQ(ra, 86400.0f);   // 8639990 + 50 = 8640040, / 100: halves up
    EXPECT_EQ(dec, -1800);
    ASSERT_TRUE(ListLocateCentre(8640001, 3240000, &ra, &dec));   // the limits themselves pass
    EXPECT_FALSE(ListLocateCentre(8640002, 0, &ra, &dec));
    EXPECT_FALSE(ListLocateCentre(0, -3240001, &ra, &dec));
    // This is the pair FindListLinePosition gives for a line without a position; the negative RA
    // refuses it.
    EXPECT_FALSE(ListLocateCentre(-1, -1, &ra, &dec));

    struct Row {
        std::string line;
        bool ok;
        float ra;
        int32_t dec;
        const char* why;
    };
    // "Betelgeuse" has 10 letters, so 51 blanks bring the position to column 61. Its RA is 5 *
    // 3600 + 35 * 60 + 17.3 = 20117.3 seconds.
    const Row rows[] = {
        {"Betelgeuse" + std::string(51, ' ') + "05 35 17.3 -05 23 28", true, 20117.3f, -19408, "worked example"},
        {DataLine("00 00 00.0 -00 30 00"), true, 0.0f, -1800, "minus zero degrees"},
        {DataLine("00 00 00.0 +95 00 00"), false, 0.0f, 0, "past the pole: refused"},
        {DataLine("25 00 00.0 +00 00 00"), false, 0.0f, 0, "past the end of the day: refused"},
        {"Heading line", false, 0.0f, 0, "no position"},
    };
    for (const Row& row : rows) {
        float r = -1.0f;
        int32_t d = -1;
        EXPECT_EQ(NameListCentre(row.line, &r, &d), row.ok) << row.why;
        // A refused line leaves the outputs as they were, so positions are compared only for
        // accepted rows.
        if (row.ok) {
            // A float cannot hold 20117.3 exactly; its steps are about 0.002 at this size, well
            // inside the tolerance.
            EXPECT_NEAR(r, row.ra, 0.01f) << row.why;
            EXPECT_EQ(d, row.dec) << row.why;
        }
    }
}

class ObservingFlagTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
    // Clears the injected fault, so a commit made to fail in one test does not fail in the next.
    void TearDown() override { g_atomicFileFaults = AtomicFileFaults{}; }
};


TEST_F(ObservingFlagTest, FlagReachesTheFileLineTheListLineCameFrom)
{
    // A 250-character line shows as two list lines; the last line has no end.
    const std::string longLine = " NGC 7000" + std::string(241, 'x');
    // The three lines end in CR LF, in LF and in nothing, so the byte search meets each kind of
    // ending.
    const std::string text = longLine + "\r\n NGC 224\n NGC 700";
    {
        // Binary mode keeps the CR LF and LF bytes exactly as written, which the offsets below
        // depend on.
        std::FILE* f = std::fopen("t.obs", "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::vector<std::string> fileLines = {longLine, " NGC 224", " NGC 700"};
    std::vector<std::string> list;
    std::vector<int32_t> origin;
    SplitObservingListLines(fileLines, &list, &origin);
    // The long line gives two pieces and the other two lines one each.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].size(), 199u);
    EXPECT_EQ(list[1].size(), 51u);
    EXPECT_EQ(origin, (std::vector<int32_t>{0, 0, 1, 2}));
    EXPECT_EQ(list[3], " NGC 700");   // the last character stays

    // List line 3 is file line 2: only its first byte changes.
    ASSERT_EQ(FlagObservingListFileLine("t.obs", origin[3], '*'), kFlagWritten);
    std::string expected = text;
    // " NGC 700" is 8 characters long and ends the file, so its first byte is at size - 8.
    expected[text.size() - 8] = '*';
    EXPECT_EQ(ReadFileText("t.obs"), expected);
    ASSERT_EQ(FlagObservingListFileLine("t.obs", origin[2], '*'), kFlagWritten);
    // The 250 characters and the CR LF put the first byte of " NGC 224" at 252. The earlier star
    // stays in expected, so both flags must be in the file.
    expected[longLine.size() + 2] = '*';
    EXPECT_EQ(ReadFileText("t.obs"), expected);

    EXPECT_EQ(FlagObservingListFileLine("t.obs", 3, '*'), kFlagNoSuchLine);
    EXPECT_EQ(FlagObservingListFileLine("missing.obs", 0, '*'), kFlagCannotOpen);
    g_atomicFileFaults.failCommitOf = "t.obs";
    EXPECT_EQ(FlagObservingListFileLine("t.obs", 0, '*'), kFlagWriteFailed);
    // After the failed commit the file must still hold the text with the two earlier flags.
    EXPECT_EQ(ReadFileText("t.obs"), expected);
}

TEST_F(ObservingFlagTest, FlaggingKeepsTheFilePermissions)
{
    // A list shared with a group (or kept read-only by others) keeps its
    // mode when a flag is set.
    {
        std::FILE* f = std::fopen("shared.obs", "wb");
        std::fputs(" NGC 7000\r\n", f);
        std::fclose(f);
    }
    // The mode fopen gives a new file depends on the process umask, so the test sets a known one.
    ASSERT_EQ(chmod("shared.obs", 0660), 0);
    ASSERT_EQ(FlagObservingListFileLine("shared.obs", 0, '*'), kFlagWritten);
    // Only the leading blank changes; the CR LF survives the rewrite.
    EXPECT_EQ(ReadFileText("shared.obs"), "*NGC 7000\r\n");
    struct stat info {};
    ASSERT_EQ(stat("shared.obs", &info), 0);
    // st_mode also carries the file type, which the mask removes before the comparison.
    EXPECT_EQ(info.st_mode & 07777, 0660u);
}

TEST_F(ObservingFlagTest, MarkingAListKeepsTheLastCharacterOfAShortLastLine)
{
    // n holds the table index of each object in the order given here, as the lookups in g_dsoTable
    // below use it.
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
        {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000"}},
        {5.6, -2.4, kDsoBrightNebula, 0, {"NGC 700"}},
    });
    // The marks are bits in g_dsoTable, so the table has to be loaded before any line is marked.
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    EXPECT_EQ(MarkObservingListLines({"*NGC 7000"}), 1);
    // Comparing with both bits requires both: the name sets kIdOnList and the star in column 0
    // sets kIdListFlagged.
    EXPECT_EQ(g_dsoTable[n[0]].identity & (kIdOnList | kIdListFlagged), kIdOnList | kIdListFlagged);
    // "NGC 700" is the beginning of "NGC 7000", so this fails if names are matched by prefix.
    EXPECT_EQ(g_dsoTable[n[1]].identity & kIdOnList, 0u);
    // Marking again starts from clear bits.
    EXPECT_EQ(MarkObservingListLines({" NGC 700"}), 1);
    // The first object loses its mark although the second call does not name it.
    EXPECT_EQ(g_dsoTable[n[0]].identity & kIdOnList, 0u);
    EXPECT_NE(g_dsoTable[n[1]].identity & kIdOnList, 0u);
}

TEST(ObjectListModel, Pages)
{
    struct Row {
        int32_t lines, pageHeight, lineHeight, perPage, pages;
        const char* why;
    };
    // The first three rows use 620 / 10 = 62 lines less 2, which is 60 a page.
    const Row rows[] = {
        {60, 620, 10, 60, 1, "exactly one page"},
        {61, 620, 10, 60, 2, "one line more: a second page"},
        {0, 620, 10, 60, 0, "empty list: no page"},
        {5, 25, 10, 1, 5, "page of 2 lines less the margin of 2: still one a page, no division by 0"},
        {5, 620, 0, 1, 5, "no line height"},
    };
    for (const Row& row : rows) {
        const ListPrintPlan plan = PlanListPages(row.lines, row.pageHeight, row.lineHeight);
        EXPECT_EQ(plan.linesPerPage, row.perPage) << row.why;
        EXPECT_EQ(plan.pages, row.pages) << row.why;
    }
    EXPECT_EQ(ListPrintPageOrder(2, 2, true), (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(ListPrintPageOrder(2, 2, false), (std::vector<int32_t>{0, 0, 1, 1}));
    // Without the minimum of one copy this order would be empty.
    EXPECT_EQ(ListPrintPageOrder(2, 0, false), (std::vector<int32_t>{0, 1}));
}

TEST(ObjectListModel, NamesAndClipboard)
{
    struct Row {
        const char* path;
        bool obs;
    };
    // "a.ob" is one character short of ".OBS", "a.OBSX" passes because only four characters are
    // compared, and "obs.d/list" has its dot in the folder.
    const Row rows[] = {{"a.obs", true},   {"a.Obs", true},      {"dir/a.OBSX", true}, {"a.txt", false},
                        {"a.ob", false},   {"obs.d/list", false}, {"a", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsObservingListName(row.path), row.obs) << row.path;
    // The empty entry remains as a bare CR LF, so the line count is kept.
    EXPECT_EQ(ListClipboardText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_TRUE(ListModeSavesObservingList(kListPlottedDsos));
    // Mode 10 lies just below the range that begins at 11, so this guards its lower edge.
    EXPECT_FALSE(ListModeSavesObservingList(kListObservingFile));
}

}  // namespace
