// Groups on a fixture of the three deep-sky files.
#include "deepsky/dso_groups.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

#include "deepsky/dso_files.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_modify_files.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// Runs group deletes and restores on real files in the working directory and compares file bytes,
// table flags, messages and progress calls with the expected ones. The fixture writes the primary,
// MAC and auxiliary files afresh for each test and loads them into their tables, with every group
// byte starting at 0xFF, so a bit lost by mistake shows up as well as the one meant to go. The
// earlier tests call the two operations directly; the later ones click buttons in the dialog while
// recording hooks append to one shared list. Injected commit faults stop the work at a chosen
// file.
constexpr uint8_t kAllGroupsAndLowBits = 0xFF;

class DsoGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals, queued messages, faults and files can outlive the test that made them, so they
        // are cleared before the first write. A stray her400.lis would give the missing-list test
        // something to read.
        ResetGlobalsForTest();
        ClearMessageScript();
        g_atomicFileFaults = {};
        for (const char* name : {kDsoDataFileName, kMacDataFileName, kDsoDesignationsFileName, kDsoIndexFileName,
                                 "test.aux", "her400.lis"})
            std::remove(name);
        // Two primary objects, one MAC object and one auxiliary object, each
        // in every group and with both low bits of byte 15 set.
        ASSERT_EQ(dso_fixture::WritePrimaryFiles(
                      {{20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000"}, 8, 10, kAllGroupsAndLowBits},
                       {0.71, 41.27, kDsoGalaxy, 34, {"NGC 224"}, 8, 10, kAllGroupsAndLowBits}})
                      .size(),
                  2u);
        MacFileRecord m;
        m.base.ra = 100;
        m.base.flags = kAllGroupsAndLowBits;
        m.base.designation = EncodeDesignationText("MAC 1");
        ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {m}), kDsoFileOk);
        AuxDsoFileRecord a;
        a.base.flags = kAllGroupsAndLowBits;
        a.base.identity = WithDisplayClass(kIdAuxiliary, 8);
        std::snprintf(a.designations[0], sizeof a.designations[0], "MINE 1");
        ASSERT_EQ(WriteAuxDsoFile("test.aux", {a}), kDsoFileOk);
        // LoadAuxDsoTable is given no file name, so the name has to be in ViewParams before that
        // call.
        std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        ASSERT_EQ(LoadMacDataTable(0), 1);
        LoadAuxDsoTable(1);
    }
    // Runs even when an ASSERT has ended the test body early, so an injected commit fault does not
    // outlast its test.
    void TearDown() override { g_atomicFileFaults = {}; }
};

std::vector<uint8_t> Bytes(const char* name)
{
    std::vector<uint8_t> b;
    (void)ReadWholeFile(name, &b);
    return b;
}

// The records follow the zone index, so n = 1 reads offset kZoneIndexBytes + kDsoFileRecordSize +
// 15. The auxiliary file has no zone index in front, which is why the tests read its first group
// byte at plain offset 15.
uint8_t PrimaryGroupByte(const std::vector<uint8_t>& file, int n)
{
    return file[kZoneIndexBytes + n * kDsoFileRecordSize + 15];
}

TEST_F(DsoGroupsTest, DeletingUserGroup2ClearsBit6EverywhereAndNothingElse)
{
    const DsoGroupResult r = ClearDsoGroupBit(16);
    EXPECT_EQ(r.status, kGroupOk);
    // Mask 16 is bit 4, kept at byte bit 4 + 2 = 6, so 0xFF must become 0xBF. The two low bits
    // belong to no group and have to survive.
    const uint8_t expected = kAllGroupsAndLowBits & ~(1u << 6);
    const std::vector<uint8_t> primary = Bytes(kDsoDataFileName);
    EXPECT_EQ(PrimaryGroupByte(primary, 0), expected);
    EXPECT_EQ(PrimaryGroupByte(primary, 1), expected);
    EXPECT_EQ(Bytes(kMacDataFileName)[kZoneIndexBytes + 15], expected);
    EXPECT_EQ(Bytes("test.aux")[15], expected);
    // The loaded tables must show the same byte as the files, or the running program would
    // disagree with the disk until the next load.
    EXPECT_EQ(g_dsoTable[0].flags, expected);
    EXPECT_EQ(g_macTable[0].flags, expected);
    EXPECT_EQ(g_auxDsoTable[0].base.flags, expected);
}

TEST_F(DsoGroupsTest, RestoreWithoutItsListFileChangesNothing)
{
    // Taken before the call, so that whole files are compared and not just their group bytes.
    const std::vector<uint8_t> primary = Bytes(kDsoDataFileName);
    const std::vector<uint8_t> mac = Bytes(kMacDataFileName);
    const DsoGroupResult r = RestoreHerschelGroup(1);
    EXPECT_EQ(r.status, kGroupNoListFile);
    EXPECT_EQ(DsoGroupFailureText(r), "Error opening file her400.lis.");
    EXPECT_EQ(Bytes(kDsoDataFileName), primary);
    EXPECT_EQ(Bytes(kMacDataFileName), mac);
    EXPECT_EQ(g_dsoTable[0].flags, kAllGroupsAndLowBits);
}

TEST_F(DsoGroupsTest, RestoreSetsTheGroupOnlyOnListedPrimaryObjects)
{
    // Binary mode keeps the line ends exactly as written, also where text mode would translate
    // them.
    std::FILE* f = std::fopen("her400.lis", "wb");
    ASSERT_NE(f, nullptr);
    // Covers a name in another letter case, a name no fixture object has, and a MAC object that is
    // listed but not primary and so must still lose the group.
    std::fputs("ngc 7000\r\nNGC 9999\r\nMAC 1", f);   // the last line has no line end
    std::fclose(f);
    const DsoGroupResult r = RestoreHerschelGroup(1);
    ASSERT_EQ(r.status, kGroupOk);
    const std::vector<uint8_t> primary = Bytes(kDsoDataFileName);
    const uint8_t without = kAllGroupsAndLowBits & ~(1u << 2);
    // The table rows need not be in the order given to the fixture, so NGC 7000 is found by its
    // magnitude of 40. Its row also serves as its record number in the file, and 1 - ngc7000 is
    // the other of the two objects.
    int32_t ngc7000 = -1;
    for (int32_t i = 0; i < g_dsoCount; ++i)
        if (g_dsoTable[i].magnitude == 40)
            ngc7000 = i;
    ASSERT_GE(ngc7000, 0);
    EXPECT_EQ(PrimaryGroupByte(primary, ngc7000), kAllGroupsAndLowBits);
    EXPECT_EQ(PrimaryGroupByte(primary, 1 - ngc7000), without);
    EXPECT_EQ(Bytes(kMacDataFileName)[kZoneIndexBytes + 15], without);
    EXPECT_EQ(Bytes("test.aux")[15], without);
    EXPECT_EQ(g_dsoTable[ngc7000].flags, kAllGroupsAndLowBits);
    EXPECT_EQ(g_dsoTable[1 - ngc7000].flags, without);
}

TEST_F(DsoGroupsTest, AFailureInTheSecondFileIsReportedAndLeavesItAndItsTable)
{
    const std::vector<uint8_t> mac = Bytes(kMacDataFileName);
    const std::vector<uint8_t> aux = Bytes("test.aux");
    // dsodata.bin is rewritten first and succeeds: mask 8 is byte bit 5, so its byte becomes 0xDF.
    // The work must stop at macdata.bin, leaving the auxiliary file, which comes later, as it was.
    g_atomicFileFaults.failCommitOf = kMacDataFileName;
    const DsoGroupResult r = ClearDsoGroupBit(8);
    EXPECT_EQ(r.status, kGroupWriteFailed);
    EXPECT_EQ(r.file, kMacDataFileName);
    EXPECT_NE(DsoGroupFailureText(r).find("macdata.bin"), std::string::npos);
    EXPECT_EQ(PrimaryGroupByte(Bytes(kDsoDataFileName), 0), kAllGroupsAndLowBits & ~(1u << 5));
    EXPECT_EQ(Bytes(kMacDataFileName), mac);
    EXPECT_EQ(Bytes("test.aux"), aux);
    EXPECT_EQ(g_macTable[0].flags, kAllGroupsAndLowBits);
    EXPECT_EQ(g_auxDsoTable[0].base.flags, kAllGroupsAndLowBits);
}

TEST_F(DsoGroupsTest, AMissingMacFileIsNoError)
{
    std::remove(kMacDataFileName);
    // Mask 32 is byte bit 7. Finding 0x7F in the auxiliary file proves that the work went on past
    // the missing file.
    EXPECT_EQ(ClearDsoGroupBit(32).status, kGroupOk);
    EXPECT_EQ(Bytes("test.aux")[15], kAllGroupsAndLowBits & ~(1u << 7));
}

// What the progress window and the timed popup showed.
std::vector<std::string> g_seen;

void RecordWindows()
{
    // The hooks are plain function pointers, so these lambdas cannot capture anything and report
    // through the global list instead.
    g_seen.clear();
    // A group change runs to its end: the bar-only window, never the list
    // generators' window with its text line and Cancel.
    g_dsoHooks.barProgressOpen = [] { g_seen.push_back("open"); };
    g_dsoHooks.barProgressSet = [](float f) {
        // Rounds to whole percent: 1/3 gives 33.8, cut to 33, and 2/3 gives 67.2, cut to 67.
        g_seen.push_back("set " + std::to_string(static_cast<int>(f * 100.0f + 0.5f)));
    };
    g_dsoHooks.barProgressClose = [] { g_seen.push_back("close"); };
    g_dsoHooks.progressOpen = [](const char*) { g_seen.push_back("window with Cancel opened"); };
    g_dsoHooks.progressSet = [](float) { g_seen.push_back("window with Cancel set"); };
    g_dsoHooks.showTimedPopup = [](const char* text, uint32_t ms) {
        g_seen.push_back(std::string("popup ") + text + " " + std::to_string(ms));
    };
}

// Clicks one button of "DSO Group Utilities", run as its openers run it.
void ClickInGroupUtilities(int32_t button)
{
    // Queued before the dialog is run, because the click has to happen while it is up. Buttons are
    // found by object name, which is the control number in decimal.
    QueueDialogStep([button](QDialog& d) {
        d.findChild<QPushButton*>(QString::number(button))->click();
        return static_cast<int32_t>(kDialogOk);
    });
    RunDsoGroupUtilities(nullptr);
}

TEST_F(DsoGroupsTest, DeleteAndRestoreShowProgressPerFileAndThenDone)
{
    std::FILE* f = std::fopen("her400.lis", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("NGC 7000\r\n", f);
    std::fclose(f);
    struct Row {
        const char* what;
        int32_t button;
        bool macPresent;
        std::vector<std::string> seen;
    };
    // The row without macdata.bin comes last, since the file is deleted and not written again
    // within the test.
    const std::vector<Row> rows = {
        {"delete User Group 1, three files", 1332, true,
         {"open", "set 33", "set 67", "set 100", "close", "popup Done 800"}},
        {"restore Herschel 400, three files", 1326, true,
         {"open", "set 33", "set 67", "set 100", "close", "popup Done 800"}},
        {"delete without macdata.bin: two files", 1333, false,
         {"open", "set 50", "set 100", "close", "popup Done 800"}},
    };
    for (const Row& row : rows) {
        if (!row.macPresent)
            std::remove(kMacDataFileName);
        RecordWindows();
        ClickInGroupUtilities(row.button);
        EXPECT_EQ(g_seen, row.seen) << row.what;
        EXPECT_TRUE(MessagesShown().empty()) << row.what;
    }
    g_dsoHooks = DsoHooksRecord{};
}

TEST_F(DsoGroupsTest, AFailedSecondFileNamesTheFilesAlreadyChanged)
{
    // Regression: the message said nothing was changed though dsodata.bin
    // already was.
    struct Row {
        const char* failing;
        const char* message;
    };
    const Row rows[] = {
        {kDsoDataFileName, "An error occurred (code 3) in dsodata.bin.\nThe file was not changed."},
        {kMacDataFileName,
         "An error occurred (code 3) in macdata.bin.\nThat file was not changed, but dsodata.bin was."},
        {"test.aux",
         "An error occurred (code 3) in test.aux.\nThat file was not changed, but dsodata.bin and macdata.bin were."},
    };
    // The rows share one fixture and repeat the same delete. By the third row dsodata.bin has
    // already lost the bit in the second, yet the message must still name it: what counts is that
    // the file was rewritten, not that a byte differed.
    for (const Row& row : rows) {
        ClearMessageScript();
        RecordWindows();
        g_atomicFileFaults.failCommitOf = row.failing;
        ClickInGroupUtilities(1333);
        ASSERT_EQ(MessagesShown().size(), 1u) << row.failing;
        EXPECT_EQ(MessagesShown()[0], row.message);
        EXPECT_EQ(g_seen.back(), "popup Done 800") << "the popup follows a failure too";
    }
    g_dsoHooks = DsoHooksRecord{};
}

} // namespace
