/*
 * Checks the interface helpers by their results and by scripted file and message dialogs, so no
 * one has to answer a box. The fixture resets the globals and both scripts before each test; a
 * test then queues answers, calls the helper and reads back what was shown with FileDialogsShown
 * and MessagesShown. Answers must be queued before the call, since the dialogs run inside it. Most
 * tests walk a table of rows and print the row's input when a check fails.
 */
#include "ui/ui_helpers.h"

#include <QLineEdit>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "settings/defaults.h"
#include "testsupport/globals_reset.h"
#include "ui/ui_state.h"

namespace {

class UiHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearFileDialogScript();
        ClearMessageScript();
        // ShowFileDialog tells Open from Save by equality with g_openFileFlags, so the Save values
        // must differ from it. The two Save sets differ by 2, the kOfnOverwritePrompt bit.
        g_openFileFlags = 4108;
        g_saveFileFlags = 34830;
        g_saveFileFlagsNoPrompt = 34828;
    }
};

TEST_F(UiHelpersTest, ForceFileExtensionReplacesOnlyADifferentExtension)
{
    struct Row {
        const char* path;
        const char* ext;
        const char* expected;   // source: the forced-extension rule
    };
    // The rows cover a name without a dot, a match in another letter case that stays as typed, two
    // dots of which the last counts, a dot in the folder that must not count, and .fits, which is
    // not .fit although it begins with it.
    const Row rows[] = {
        {"notes", ".txt", "notes.txt"},
        {"/home/a/list.TXT", ".txt", "/home/a/list.TXT"},
        {"/home/a/list.TXT", ".obs", "/home/a/list.obs"},
        {"plan.old.txt", ".hotkeys", "plan.old.hotkeys"},
        {"/data.d/plan", ".ovi", "/data.d/plan.ovi"},
        {"a.fits", ".fit", "a.fit"},
    };
    for (const Row& row : rows) {
        char path[kShellPathLength] = {};
        std::strcpy(path, row.path);
        ForceFileExtension(path, row.ext);
        EXPECT_STREQ(path, row.expected) << row.path << " " << row.ext;
    }
}

TEST_F(UiHelpersTest, SaveDialogForcesTheExtensionOfTheChosenFilterAndMovesTheStartFolder)
{
    struct Row {
        const char* chosen;
        int32_t kind;
        // Counted from 1: entry 2 of kind 0 is All Files, which forces nothing.
        int32_t entry;
        const char* expected;   // source: the file-kind table
    };
    // Kind 15 is in the table but forces nothing, and kind 99 lies outside it; both leave the name
    // alone.
    const Row rows[] = {
        {"/tmp/x/notes", 0, 1, "/tmp/x/notes.txt"},
        {"/tmp/x/notes", 0, 2, "/tmp/x/notes"},
        {"/tmp/y/list.TXT", 5, 2, "/tmp/y/list.TXT"},
        {"/tmp/y/list.TXT", 5, 1, "/tmp/y/list.obs"},
        {"/tmp/z/data", 15, 1, "/tmp/z/data"},
        {"/tmp/z/data", 99, 1, "/tmp/z/data"},
    };
    for (const Row& row : rows) {
        ClearFileDialogScript();
        QueueFileDialogAnswer({true, row.chosen, row.entry});
        char path[kShellPathLength] = "start";
        // This flag set lacks the prompt bit, so the prompt expected below can come only from the
        // Save mode.
        ASSERT_EQ(ShowFileDialog(nullptr, path, "Save", row.kind, g_saveFileFlagsNoPrompt), 1);
        EXPECT_STREQ(path, row.expected) << row.chosen << " kind " << row.kind;
        const std::string chosen = row.chosen;
        EXPECT_EQ(std::string(g_startDirectory), chosen.substr(0, chosen.find_last_of('/') + 1));
        ASSERT_EQ(FileDialogsShown().size(), 1u);
        EXPECT_EQ(FileDialogsShown()[0].mode, kFileDialogSave);
        EXPECT_TRUE(FileDialogsShown()[0].overwritePrompt) << "every Save asks before replacing";
        EXPECT_EQ(FileDialogsShown()[0].initialName, "start");
    }
}

TEST_F(UiHelpersTest, SaveAsksAboutTheFinalNameAndNoKeepsTheFile)
{
    // Save List As (kind 5): a name typed without its extension under the
    // .OBS or .TXT filter names an existing file only once the extension is on.
    struct Row {
        const char* typed;
        int32_t entry;
        const char* existing;   // file present beside the typed name
        bool asked;
    };
    const Row rows[] = {
        {"plan", 1, "plan.obs", true},
        {"plan", 2, "plan.txt", true},
        {"plan.TXT", 1, "plan.obs", true},
        {"plan", 1, "plan", false},    // only "plan" exists: plan.obs is new
        {"plan", 3, "plan", true},     // All Files keeps the name as typed
    };
    const std::string folder = std::filesystem::absolute("save_prompt").string();
    for (const Row& row : rows) {
        // Starts from an empty folder, or a file left by an earlier row could raise a question
        // this row does not expect.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string existing = folder + "/" + row.existing;
        { std::ofstream(existing, std::ios::binary) << "keep\r\n"; }
        ClearMessageScript();
        ClearFileDialogScript();
        QueueFileDialogAnswer({true, folder + "/" + row.typed, row.entry});
        QueueMessageAnswer(kAnswerNo);
        char path[kShellPathLength] = "";
        // A refused replacement brings the dialog back, and with no second answer queued the call
        // is expected to end as cancelled, with 0.
        EXPECT_EQ(ShowFileDialog(nullptr, path, "Save List As", 5, g_saveFileFlags), row.asked ? 0 : 1)
            << row.typed << " entry " << row.entry;
        ASSERT_EQ(MessagesShown().size(), row.asked ? 1u : 0u) << row.typed << " entry " << row.entry;
        if (row.asked) {
            EXPECT_EQ(MessagesShown()[0], std::string(row.existing) + " already exists.\nDo you want to replace it?");
        }
        // Read in binary so that the line ending is compared byte for byte; the helper picks a
        // name and must not touch the file's content.
        std::ifstream in(existing, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, "keep\r\n");
    }
    // After No the dialog comes back; the second name is used.
    ClearMessageScript();
    ClearFileDialogScript();
    // Relies on the last row, which left a file named plan in the folder: entry 3 keeps the typed
    // name, so the question comes up.
    QueueFileDialogAnswer({true, folder + "/plan", 3});
    QueueMessageAnswer(kAnswerNo);
    QueueFileDialogAnswer({true, folder + "/other", 1});
    char path[kShellPathLength] = "";
    ASSERT_EQ(ShowFileDialog(nullptr, path, "Save List As", 5, g_saveFileFlags), 1);
    EXPECT_EQ(std::string(path), folder + "/other.obs");
}

TEST_F(UiHelpersTest, OpenDialogForcesNothingAndCancelKeepsEverything)
{
    std::strcpy(g_startDirectory, "/before/");
    QueueFileDialogAnswer({false, "", 1});
    char path[kShellPathLength] = "old.obs";
    EXPECT_EQ(ShowFileDialog(nullptr, path, "Open", 4, g_openFileFlags), 0);
    EXPECT_STREQ(path, "old.obs");
    EXPECT_STREQ(g_startDirectory, "/before/");
    // The extension .OBSX is not the .obs of kind 4, so an Open that forced extensions would
    // change this name.
    QueueFileDialogAnswer({true, "/lists/m.OBSX", 1});
    EXPECT_EQ(ShowFileDialog(nullptr, path, "Open", 4, g_openFileFlags), 1);
    EXPECT_STREQ(path, "/lists/m.OBSX");
    EXPECT_EQ(FileDialogsShown().back().mode, kFileDialogOpen);
    // The last dialog shown is the second one; its initial folder proves that the cancelled one
    // had not moved g_startDirectory.
    EXPECT_EQ(FileDialogsShown().back().initialFolder, "/before/");
    EXPECT_STREQ(g_startDirectory, "/lists/");
}

TEST_F(UiHelpersTest, TimedPopupIsPlacedNearTheCursorInsideTheScreenOrCentred)
{
    struct Row {
        int32_t cx, cy, flag;
        int32_t x, y;   // source: the popup placement rule and its worked cases
    };
    // Cursor x 974 gives 874, and 874 + 200 passes 1024, so x becomes 824. Cursor y 760 gives 710,
    // and 710 + 100 passes 768, so y becomes 668.
    const Row rows[] = {
        {250, 400, -1, 0, 350},       // 150 is below the 200 threshold: left edge
        {974, 400, -1, 824, 350},     // 50 px from the right edge: screen width - 200
        {600, 60, -1, 500, 0},        // y 10 is below 100: top edge
        {600, 760, -1, 500, 668},     // bottom: screen height - 100
        {5, 5, 0, 412, 334},          // flags 0, 0 on 1024 x 768: centred
    };
    for (const Row& row : rows) {
        const PopupPoint p = TimedPopupPosition(row.cx, row.cy, 1024, 768, row.flag, row.flag);
        EXPECT_EQ(p.x, row.x) << row.cx << "," << row.cy;
        EXPECT_EQ(p.y, row.y) << row.cx << "," << row.cy;
    }
}

TEST_F(UiHelpersTest, RaAndDecAreReadWithTheirRangesAndSign)
{
    QWidget dialog;
    auto* ra = new QLineEdit(&dialog);
    // Controls are looked up by this name, so it must match the number passed to
    // ReadRaDecControls.
    ra->setObjectName(QStringLiteral("3501"));
    auto* dec = new QLineEdit(&dialog);
    dec->setObjectName(QStringLiteral("3502"));
    struct Row {
        const char* raText;
        const char* decText;
        int ok;
        float h, m, s, d, dm, ds;
        int sign;
        const char* message;   // source: the RA/Dec parsing rules and their worked cases
        int field;
    };
    // In the rows with a negative part the plain sum lies inside the range, so a check of the sum
    // alone would let them pass: "-1 90 0" adds up to 1800 seconds. "89 59 1" is 323941, one above
    // the limit.
    const Row rows[] = {
        {"12 30", "10", 1, 12, 30, 0, 10, 0, 0, 1, nullptr, 0},
        {"23 59 59.99", "S10 20", 1, 23, 59, 59.99f, 10, 20, 0, -1, nullptr, 0},
        {"1", "  +5", 1, 1, 0, 0, 5, 0, 0, 1, nullptr, 0},
        {"1", "-89 59", 1, 1, 0, 0, 89, 59, 0, -1, nullptr, 0},
        {"1", "n45", 1, 1, 0, 0, 45, 0, 0, 1, nullptr, 0},
        {"24", "0", 0, 0, 0, 0, 0, 0, 0, 0, "RA is out of range.\nValid range is 0 to 23.999999h.", 4},
        {"23 59 59.999", "0", 0, 0, 0, 0, 0, 0, 0, 0, "RA is out of range.\nValid range is 0 to 23.999999h.", 4},
        {"", "0", 0, 0, 0, 0, 0, 0, 0, 0, "Invalid value for RA.", 4},
        {"1", "abc", 0, 0, 0, 0, 0, 0, 0, 0, "Invalid value for Dec.", 5},
        // A negative part is refused, not subtracted: "12 -30 0" is no 11h 30m.
        {"12 -30 0", "5", 0, 0, 0, 0, 0, 0, 0, 0, "RA is out of range.\nValid range is 0 to 23.999999h.", 4},
        {"-1 90 0", "5", 0, 0, 0, 0, 0, 0, 0, 0, "RA is out of range.\nValid range is 0 to 23.999999h.", 4},
        {"1", "5 -70 0", 0, 0, 0, 0, 0, 0, 0, 0, "Dec is out of range.\nValid range is +/- 89d 59'.", 5},
        {"1", "-5 0 -30", 0, 0, 0, 0, 0, 0, 0, 0, "Dec is out of range.\nValid range is +/- 89d 59'.", 5},
        {"1", "89 59 1", 0, 0, 0, 0, 0, 0, 0, 0, "Dec is out of range.\nValid range is +/- 89d 59'.", 5},
    };
    for (const Row& row : rows) {
        ClearMessageScript();
        // Set to 0 so that a field number left by the row before cannot satisfy the check.
        g_centreEntryField = 0;
        ra->setText(QString::fromLatin1(row.raText));
        dec->setText(QString::fromLatin1(row.decText));
        // Starts at -1, a value no accepted row expects, so a part left unwritten shows up;
        // missing parts must come back as 0.
        float h = -1, m = -1, s = -1, d = -1, dm = -1, ds = -1;
        int sign = 0;
        const int ok = ReadRaDecControls(&dialog, 3501, 3502, &h, &m, &s, &d, &dm, &ds, &sign);
        EXPECT_EQ(ok, row.ok) << row.raText << " / " << row.decText;
        if (row.ok == 1) {
            EXPECT_FLOAT_EQ(h, row.h);
            EXPECT_FLOAT_EQ(m, row.m);
            EXPECT_FLOAT_EQ(s, row.s);
            EXPECT_FLOAT_EQ(d, row.d);
            EXPECT_FLOAT_EQ(dm, row.dm);
            EXPECT_FLOAT_EQ(ds, row.ds);
            EXPECT_EQ(sign, row.sign) << row.decText;
            EXPECT_TRUE(MessagesShown().empty());
        } else {
            ASSERT_EQ(MessagesShown().size(), 1u) << row.raText << " / " << row.decText;
            EXPECT_EQ(MessagesShown()[0], row.message);
            EXPECT_EQ(g_centreEntryField, row.field);
        }
    }
    // The rejected field keeps its text, all of it selected.
    EXPECT_EQ(dec->text(), QStringLiteral("89 59 1"));
    EXPECT_EQ(dec->selectedText(), QStringLiteral("89 59 1"));
}

} // namespace
