/*
 * Tests the window layout file, the moved-label file and the saved placement by writing real files
 * in the working directory and reading them back through the globals. The fixture fixes the screen
 * at 1000 x 800 with a 20-pixel caption, and the expected numbers follow from that. Damaged input
 * is made with `WriteInts`, which can also produce files that are too short. The table-driven
 * tests reuse the same file names from row to row, so each row has to replace or remove what the
 * last one left.
 */
#include "shell/window_files.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/profile_settings.h"
#include "platform/ui_metrics.h"
#include "testsupport/globals_reset.h"

namespace {

class WindowFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        SetScreenMetrics(1000, 800);
        UiMetrics.captionHeight = 20;
        // Files left by an earlier run would otherwise be read as this test's input.
        std::remove(kWindowParamsFile);
        std::remove(kMovedLabelsFile);
        QFile::remove(QStringLiteral("profile-test.ini"));
        SetProfileFileForTest("profile-test.ini");
    }
    void TearDown() override { SetProfileFileForTest(""); }

    // Writes exactly the numbers given, so a shorter list makes a short file. The return type is
    // void because the ASSERT macros need it; a failure in here ends this helper, not the calling
    // test.
    static void WriteInts(const char* path, const std::vector<int32_t>& values)
    {
        std::FILE* f = std::fopen(path, "wb");
        ASSERT_NE(f, nullptr);
        for (int32_t v : values)
            ASSERT_TRUE(WriteI32(f, v));
        std::fclose(f);
    }
};

TEST_F(WindowFilesTest, WindowRectanglesFallBackToTheirDefaultsOffScreen)
{
    // Defaults on 1000 x 800 with a 20-pixel caption: (0, 0, 930, 744), (0, 400, 500, 50).
    struct Row {
        const char* name;
        std::vector<int32_t> file;
        WindowLayoutRecord expected;   // source: the windparm.ovp rules
    };
    // The first row sits on the limits: 100 + 900 = 1000 and 50 + 750 = 800. The second adds one
    // pixel, 1001, and loses only the main rectangle. In the INT_MIN row the edge is -2147483648 +
    // 2147483647 = -1, which is inside the right edge but short of the 32 pixels that must stay
    // visible. The minimum-size row uses 319 and 159, one below each limit.
    const Row rows[] = {
        {"ends exactly at the edges: kept", {100, 50, 900, 750, 10, 20, 990, 780}, {100, 50, 900, 750, 10, 20, 990, 780}},
        {"one pixel past the right edge: main defaults", {101, 50, 900, 750, 10, 20, 990, 780},
         {0, 0, 930, 744, 10, 20, 990, 780}},
        {"Database Utility past the bottom: its defaults", {1, 2, 400, 300, 0, 781, 10, 20}, {1, 2, 400, 300, 0, 400, 500, 50}},
        {"negative positions are kept", {-50, -10, 400, 300, -10, 0, 200, 40}, {-50, -10, 400, 300, -10, 0, 200, 40}},
        {"four fields off screen: all defaults", {5000, 5000, 400, 300}, {0, 0, 930, 744, 0, 400, 500, 50}},
        // Damage that opened unusable windows; kept as regression rows.
        {"zero-filled file (power loss): defaults, not 0 x 0", {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 930, 744, 0, 400, 500, 50}},
        {"huge x: the edge sum overflowed and passed", {2147483647, 0, 2147483647, 500, 2147483600, 0, 100, 100},
         {0, 0, 930, 744, 0, 400, 500, 50}},
        {"INT_MIN x with a huge width", {-2147483647 - 1, 0, 2147483647, 500, 0, -2147483647 - 1, 200, 2147483647},
         {0, 0, 930, 744, 0, 400, 500, 50}},
        {"below the minimum size", {0, 0, 319, 500, 0, 0, 159, 50}, {0, 0, 930, 744, 0, 400, 500, 50}},
        {"wholly off to the left and top", {-1000, 0, 990, 500, 0, -70, 200, 60}, {0, 0, 930, 744, 0, 400, 500, 50}},
    };
    for (const Row& row : rows) {
        WriteInts(kWindowParamsFile, row.file);
        ReadWindowParams();
        const WindowLayoutRecord& l = WindowLayout;
        const WindowLayoutRecord& e = row.expected;
        // Comparing all eight fields as vectors makes a failure print both rectangles in full.
        EXPECT_EQ((std::vector<int32_t>{l.mainX, l.mainY, l.mainWidth, l.mainHeight, l.dbUtilX, l.dbUtilY,
                                        l.dbUtilWidth, l.dbUtilHeight}),
                  (std::vector<int32_t>{e.mainX, e.mainY, e.mainWidth, e.mainHeight, e.dbUtilX, e.dbUtilY,
                                        e.dbUtilWidth, e.dbUtilHeight}))
            << row.name;
    }
    std::remove(kWindowParamsFile);
    // A value other than the default 0, so the check below proves that the read assigned the
    // field.
    WindowLayout.mainX = 77;
    ReadWindowParams();
    EXPECT_EQ(WindowLayout.mainX, 0) << "no file: defaults";
    // 33 + 930 = 963 still fits the width of 1000, so the range check lets the stored value
    // through. Setting the field to 0 before the read means 33 can only have come from the file.
    WindowLayout.mainX = 33;
    ASSERT_TRUE(WriteWindowParams());
    WindowLayout.mainX = 0;
    ReadWindowParams();
    EXPECT_EQ(WindowLayout.mainX, 33);
}

// A pipe, a folder or a link to itself where a layout file belongs: the
// start reads nothing (a pipe used to hold it for ever), names the file
// once, keeps the defaults, and Exit's writers leave the thing in place.
TEST_F(WindowFilesTest, ALayoutFileThatCannotBeReadIsNamedOnceAndLeftInPlace)
{
    struct Row {
        const char* what;
        void (*make)(const char* path);
    } const rows[] = {
        {"pipe", [](const char* path) { ASSERT_EQ(::mkfifo(path, 0644), 0); }},
        {"folder", [](const char* path) { ASSERT_EQ(::mkdir(path, 0755), 0); }},
        {"link to itself", [](const char* path) { ASSERT_EQ(::symlink(path, path), 0); }},
    };
    struct File {
        const char* name;
        const char* message;
        void (*read)();
        bool (*write)();
    } const files[] = {
        {kWindowParamsFile, "window layout file windparm.ovp", [] { ReadWindowParams(); }, [] { return WriteWindowParams(); }},
        {kMovedLabelsFile, "moved-label file movedlabels.ovp", [] { ReadMovedLabels(); }, [] { return WriteMovedLabels(); }},
    };
    for (const File& file : files) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(file.name) + ": " + row.what);
            // Globals and the message list start afresh for each pair of file and obstacle, so the
            // single message counted below belongs to this pair alone.
            ResetGlobalsForTest();
            SetScreenMetrics(1000, 800);
            UiMetrics.captionHeight = 20;
            ClearMessageScript();
            row.make(file.name);
            // Not the default width of 930, so the check after the reads shows that the defaults
            // were really put in.
            WindowLayout.mainWidth = 5;
            file.read();
            // The second read must stay silent; this is what the count of one message tests.
            file.read();
            // Only the layout file has defaults to compare; the moved-label reader does not touch
            // `WindowLayout`.
            if (file.read == files[0].read) {
                EXPECT_EQ(WindowLayout.mainWidth, 930) << "the defaults are used";
            }
            ASSERT_EQ(MessagesShown().size(), 1u) << "named once";
            EXPECT_NE(MessagesShown()[0].find(file.message), std::string::npos) << MessagesShown()[0];
            EXPECT_FALSE(file.write()) << "the writer refuses";
            struct stat info {};
            // `lstat` looks at the link itself. `stat` would follow the link to itself and fail.
            ASSERT_EQ(::lstat(file.name, &info), 0);
            EXPECT_FALSE(S_ISREG(info.st_mode)) << "left as it was";
            // Removes a pipe, a folder or a link alike. The name must be free again, since the
            // next row's `mkfifo`, `mkdir` or `symlink` fails on an existing one.
            ASSERT_EQ(std::system((std::string("rm -rf ") + file.name).c_str()), 0);
        }
    }
}

TEST_F(WindowFilesTest, MovedLabelsRoundTripAndDamagedCountsAreHeld)
{
    g_movedLabelCount = 2;
    g_movedLabelNext = 2;
    // Entry 1 rather than 0, so the values return only if reading steps correctly past a whole
    // entry.
    g_movedLabels[1].ra = 1234.5f;
    g_movedLabels[1].dec = -40000;
    g_movedLabels[1].designation.bytes[0] = 9;
    ASSERT_TRUE(WriteMovedLabels());
    EXPECT_EQ(QFile(QString::fromLatin1(kMovedLabelsFile)).size(), 15008);
    // Clears the globals so that the values checked below must come from the file.
    ResetGlobalsForTest();
    ReadMovedLabels();
    EXPECT_EQ(g_movedLabelCount, 2);
    EXPECT_EQ(g_movedLabelNext, 2);
    EXPECT_FLOAT_EQ(g_movedLabels[1].ra, 1234.5f);
    EXPECT_EQ(g_movedLabels[1].dec, -40000);
    EXPECT_EQ(g_movedLabels[1].designation.bytes[0], 9);

    struct Row {
        int32_t count, next;
        int32_t heldCount, heldNext;   // source: the ring's bounds 0-1000 and 0-999
    };
    // The first two rows lie outside the bounds on either side, the third exactly on them, where
    // nothing may change.
    const Row rows[] = {{5000, 1000, 1000, 999}, {-3, -1, 0, 0}, {1000, 999, 1000, 999}};
    for (const Row& row : rows) {
        WriteInts(kMovedLabelsFile, {row.count, row.next});   // a short file: no entries
        ReadMovedLabels();
        EXPECT_EQ(g_movedLabelCount, row.heldCount);
        EXPECT_EQ(g_movedLabelNext, row.heldNext);
    }
    std::remove(kMovedLabelsFile);
    // The last row left a count of 1000, so the 0 below shows that a missing file resets it.
    ReadMovedLabels();
    EXPECT_EQ(g_movedLabelCount, 0);
}

TEST_F(WindowFilesTest, PlacementNeedsAllSixEntriesAndIsKeptOnScreen)
{
    WindowPlacement placement;
    EXPECT_FALSE(ReadSavedPlacement(&placement));
    // Left 990 is beyond 1000 - 32 = 968 and has to move; top 20 is well inside 768 and has to
    // stay.
    ASSERT_TRUE(WriteSavedPlacement({0, 1, 990, 20, 1500, 700}));
    ASSERT_TRUE(ReadSavedPlacement(&placement));
    FitPlacementToScreen(&placement, 1000, 800);
    EXPECT_EQ(placement.left, 1000 - kIconSize);
    EXPECT_EQ(placement.right, 1500) << "right edge stays as saved";
    EXPECT_EQ(placement.top, 20);
    // The reader's default for an absent entry is also -1, so writing it has the effect of
    // removing the entry.
    ASSERT_TRUE(WriteProfileInt(kPlacementSection, "y2", -1));
    EXPECT_FALSE(ReadSavedPlacement(&placement)) << "y2 missing counts as no placement";
}

} // namespace
