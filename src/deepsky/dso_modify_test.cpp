// Modifying deep-sky objects: the primary record rewrite, the log, a failed
// write, the auxiliary file round trip and the Modify Object Data form.
#include "deepsky/dso_modify_commands.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/render_test_support.h"
#include "deepsky/db_util_lists.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_mod_log.h"
#include "deepsky/dso_modify_dialog.h"
#include "deepsky/dso_modify_files.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "objinfo/locate_object.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/navigation/navigation_dialogs.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

// Runs the object-editing commands against small data files in the working directory and compares
// file bytes, in-memory tables, log text and messages afterwards. A test writes its files, queues
// the dialog steps and message answers, and then calls the command, which uses them up while it
// runs, so queueing has to come first and in the order the dialogs open. The table, the settings,
// the fault switches and the scripts are globals shared by the tests, so the fixture puts them
// back to a known state before each one. The last test works on the form structure alone, with no
// dialog or file.
class DsoModifyTest : public ::testing::Test {
protected:
    // Runs before each test. The log is compared as a whole or by counting entries, so one left
    // over from an earlier test would spoil the result. The outcome of the removal is ignored
    // because a file may well not exist.
    void SetUp() override
    {
        ResetGlobalsForTest();
        SetDsoListFilterDefaults();
        ClearMessageScript();
        ClearDialogScript();
        g_atomicFileFaults = {};
        g_dsoListCancelCheck = nullptr;
        for (const char* name : {kDsoDataFileName, kMacDataFileName, kDsoDesignationsFileName, kDsoIndexFileName,
                                 "test.aux", kDsoModLogName})
            std::remove(name);
    }
    // A commit failure armed by a test must not outlive it, even when an assertion ends that test
    // early; gtest still runs TearDown then.
    void TearDown() override { g_atomicFileFaults = {}; }
};

// The read status is dropped, so a caller cannot tell a missing file from an empty one by this
// result alone.
std::vector<uint8_t> FileBytes(const char* name)
{
    std::vector<uint8_t> bytes;
    (void)ReadWholeFile(name, &bytes);
    return bytes;
}

// The dialog step that types a magnitude and presses OK.
DialogScriptStep TypeMagnitude(const char* text)
{
    // The step keeps the pointer and reads it when the dialog opens, so the text must live until
    // then; the callers pass string literals. The cast is unchecked, so the step must be queued
    // where the Modify Object Data form is the next dialog.
    return [text](QDialog& d) {
        auto& dlg = static_cast<CModifyObjectDataDlg&>(d);
        dlg.edit(3506)->setText(QString::fromLatin1(text));
        return dlg.OnOK();
    };
}

// NGC 7000 and M 31, the table loaded and carrying the run-time bits.
int32_t WriteTwoObjects()
{
    // Magnitudes are given in tenths, so 40 is 4.0 and 34 is 3.4. The result holds record numbers
    // in the order the objects are listed here, which makes n[0] the place of NGC 7000 in both the
    // file and the table.
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
        {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000", "C 20"}},
        {0.71, 41.27, kDsoGalaxy, 34, {"NGC 224", "M 31"}},
    });
    EXPECT_EQ(n.size(), 2u);
    EXPECT_EQ(LoadDsoDataTable(0), 1);
    // These bits are set in memory after loading and are not in the file. An edit that copied the
    // whole table record back to disk would carry them along, and the byte comparison in the first
    // test would catch it.
    constexpr uint32_t kRunTime = kIdLabelShown | kIdListFlagged | kIdOnList | kIdLabelMoved | kIdCatalogueOn;
    for (int32_t i = 0; i < g_dsoCount; ++i) {
        g_dsoTable[i].identity |= kRunTime;
        g_dsoTable[i].typeByte |= kTypeDrawn;
    }
    return n[0];
}

TEST_F(DsoModifyTest, ModifyChangesOnlyTheEditedFieldsInTheFileAndLogsTwoEntries)
{
    const int32_t n = WriteTwoObjects();
    const std::vector<uint8_t> before = FileBytes(kDsoDataFileName);
    QueueDialogStep(TypeMagnitude("7.5"));
    ModifyPrimaryDsoNamed(nullptr, "ngc 7000");
    EXPECT_TRUE(MessagesShown().empty());
    const std::vector<uint8_t> after = FileBytes(kDsoDataFileName);
    ASSERT_EQ(after.size(), before.size());
    // Records have a fixed size and follow the zone index, so record n starts at the index size
    // plus n record sizes.
    const size_t at = kZoneIndexBytes + static_cast<size_t>(n) * kDsoFileRecordSize;
    for (size_t i = 0; i < before.size(); ++i) {
        // Byte 9 of the record holds the magnitude in tenths: 7.5 is stored as 75.
        if (i == at + 9) {
            EXPECT_EQ(after[i], 75);   // the magnitude typed
        } else if (i == at + 50) {
            EXPECT_EQ(after[i], before[i] | 1);   // every accepted edit marks its source
        } else {
            ASSERT_EQ(after[i], before[i]) << "byte " << i - at << " of the record";
        }
    }
    EXPECT_EQ(g_dsoTable[n].magnitude, 75);
    EXPECT_NE(g_dsoTable[n].identity & kIdOnList, 0u);   // memory keeps its own bits

    // Golden entries: before, then after.
    // The summary line piece by piece: type and two blanks, magnitude and
    // band, size (10 characters), position angle, extra value, class text,
    // radial velocity, RA, Dec and the source's name.
    auto summary = [](const char* magnitude) {
        // The position comes from the fixture's decimals: 20.98 h is 20 h and 58.8 min, hence 20
        // 58 48.0, and 44.5 degrees is +44 30 00. Only the magnitude differs between the two
        // entries, so it is the one parameter.
        return std::string("BrtN  ") + magnitude + " " + " 1.0'     " + " " + " -- " + "    " + " " +
               std::string(15, ' ') + " " + "   ---" + " 20 58 48.0 +44 30 00" + " Unknown";
    };
    const std::string before1 = summary(" 4.0v");
    const std::string after1 = summary(" 7.5v");
    const std::vector<uint8_t> log = FileBytes(kDsoModLogName);
    // Both entries have the same shape: an empty line, the designations with two blanks after
    // each, then the summary. Comparing the whole file also proves that nothing else was logged.
    EXPECT_EQ(std::string(log.begin(), log.end()),
              "\r\nNGC 7000  C 20  \r\n" + before1 + "\r\n\r\nNGC 7000  C 20  \r\n" + after1 + "\r\n");
}

TEST_F(DsoModifyTest, CancelLeavesTheFileAndLogsTheCancel)
{
    WriteTwoObjects();
    const std::vector<uint8_t> before = FileBytes(kDsoDataFileName);
    // Returning the cancel code ends the form without OnOK having run, so no field is read or
    // checked.
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    // The name is typed without its blank and is the object's second designation, yet it must
    // still find the record listed as NGC 224 first.
    ModifyPrimaryDsoNamed(nullptr, "M31");
    EXPECT_EQ(FileBytes(kDsoDataFileName), before);
    const std::vector<uint8_t> log = FileBytes(kDsoModLogName);
    const std::string text(log.begin(), log.end());
    EXPECT_NE(text.find("\r\nNGC 224  M 31  \r\nGlxy   3.4v"), std::string::npos);
    // The notice is 45 characters plus two line ends of two bytes each, 49 in all. Taking exactly
    // that tail shows that the log ends with it and that no second object entry follows.
    EXPECT_EQ(text.substr(text.size() - 49), "Operation cancelled.  Object was not modifed.\r\n\r\n");
}

TEST_F(DsoModifyTest, TheCommandAsksForTheDesignationAndKeepsItInTheHistory)
{
    WriteTwoObjects();
    // Two dialogs open one after the other in this command: the designation prompt first, then the
    // form. The steps are queued in that order because each casts to its own dialog class.
    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CEnterObjectDesignationDlg&>(d);
        EXPECT_EQ(dlg.okButton->text(), QStringLiteral("OK"));
        dlg.combo->setEditText(QStringLiteral("ngc 7000"));
        return dlg.OnOK();
    });
    QueueDialogStep(TypeMagnitude("5.5"));
    ModifyPrimaryDso(nullptr);
    // The newest entry stands in slot 0 and keeps the text as typed, in lower case, not the
    // designation found in the table.
    EXPECT_STREQ(g_locateHistory[0], "ngc 7000");
    EXPECT_FALSE(FileBytes(kDsoModLogName).empty());
    int32_t record = -1;
    int32_t source = -1;
    char key[21];
    // The table is searched by a lookup key, not by raw text, so the closed-up NGC7000 has to be
    // converted first.
    MakeDsoLookupKey("NGC7000", key);
    ASSERT_EQ(FindDsoByDesignation(key, &record, &source), 1);
    EXPECT_EQ(g_dsoTable[record].magnitude, 55);

    // Not in the database: said so with the typed text, nothing written.
    ClearMessageScript();
    // No dialog step is queued for this call, since a name that is not found must end the command
    // before the form opens.
    ModifyPrimaryDsoNamed(nullptr, "NGC 7001");
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "NGC 7001 not found in database.");
}

std::string LogText()
{
    const std::vector<uint8_t> log = FileBytes(kDsoModLogName);
    return std::string(log.begin(), log.end());
}

size_t Occurrences(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "AA" is
    // found twice in "AAA". With the designations used here matches cannot overlap, and the count
    // equals the number of log entries.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

TEST_F(DsoModifyTest, AFailedWriteLeavesFileAndTableKeepsTheAttemptInTheLogAndSaysWhichFile)
{
    const int32_t n = WriteTwoObjects();
    const std::vector<uint8_t> before = FileBytes(kDsoDataFileName);
    const DsoRecord tableBefore = g_dsoTable[n];
    // Armed after the fixture has written its files, so that the failure can hit the edit and not
    // the setup. It applies to the named file, which leaves the log writable.
    g_atomicFileFaults.failCommitOf = kDsoDataFileName;
    QueueDialogStep(TypeMagnitude("7.5"));
    ModifyPrimaryDsoNamed(nullptr, "NGC 7000");
    EXPECT_EQ(FileBytes(kDsoDataFileName), before);
    // The table must stay in step with the file: with the commit refused, the old 4.0 has to
    // remain in memory as well.
    EXPECT_EQ(g_dsoTable[n].magnitude, tableBefore.magnitude);
    // The attempt stays in the log: the entry written ahead of the dialog.
    const std::string log = LogText();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the log must begin with the entry for the old values.
    EXPECT_EQ(log.rfind("\r\nNGC 7000  C 20  \r\nBrtN   4.0v", 0), 0u) << log;
    // A successful edit would leave two entries. One means that the entry with the new values was
    // not added for a change that never reached the file.
    EXPECT_EQ(Occurrences(log, "NGC 7000  C 20"), 1u);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_NE(MessagesShown()[0].find("dsodata.bin"), std::string::npos);
}

// Kept outside the test because the hook's lambda captures nothing and can reach the counter only
// as a global.
int32_t g_presented = 0;

TEST_F(DsoModifyTest, LogFailuresAreReportedWhenTheyHappenAndStopTheRedraw)
{
    // The first entry is written before the dialog opens, so a log that
    // cannot be opened is reported before the user edits; a failure of the
    // second entry keeps the change but leaves the chart as it is.
    struct Row {
        const char* what;
        bool failBefore;   // the log fails from the start
        bool failAfter;    // the log fails once the dialog is open
        size_t messages;
        size_t messagesBeforeOk;   // messages already shown when the dialog ran
        size_t entries;            // object entries in the log
        bool redrawn;
    } rows[] = {
        {"log sound", false, false, 0, 0, 2, true},
        {"log cannot be opened at all", true, true, 2, 1, 0, false},
        {"log fails after the dialog", false, true, 1, 0, 1, false},
    };
    render_test::ResetWithStyles(400, 300);
    g_chartLayerHooks.presentChartImage = [](int, int, int, int) { ++g_presented; };
    for (const Row& row : rows) {
        // Each row counts the entries from nothing, so the log of the row before has to go.
        std::remove(kDsoModLogName);
        const int32_t n = WriteTwoObjects();
        ClearMessageScript();
        g_presented = 0;
        // Set before the command starts, this decides the fate of the first entry; the value set
        // inside the dialog step decides that of the second.
        g_dsoModLogFailForTest = row.failBefore;
        // No row expects 99 messages, so a dialog that never opened shows up as a mismatch instead
        // of passing with a zero.
        size_t seenInDialog = 99;
        QueueDialogStep([&row, &seenInDialog](QDialog& d) {
            seenInDialog = MessagesShown().size();
            // By now the first entry has been tried and the second has not, so switching here
            // separates the two failures. In the third row the first entry is in the log and the
            // second is lost, giving one entry and one message.
            g_dsoModLogFailForTest = row.failAfter;
            auto& dlg = static_cast<CModifyObjectDataDlg&>(d);
            dlg.edit(3506)->setText(QStringLiteral("6.0"));
            return dlg.OnOK();
        });
        ModifyPrimaryDsoNamed(nullptr, "NGC 7000");
        g_dsoModLogFailForTest = false;
        // The edit holds in every row, including the one where neither entry could be logged: 6.0
        // is in the table as 60.
        EXPECT_EQ(g_dsoTable[n].magnitude, 60) << row.what << ": the edit itself stands";
        EXPECT_EQ(seenInDialog, row.messagesBeforeOk) << row.what;
        ASSERT_EQ(MessagesShown().size(), row.messages) << row.what;
        for (const std::string& m : MessagesShown())
            EXPECT_EQ(m, kDsoModLogError) << row.what;
        EXPECT_EQ(Occurrences(LogText(), "NGC 7000  C 20"), row.entries) << row.what;
        EXPECT_EQ(g_presented > 0, row.redrawn) << row.what;
    }
    // The hook is a global as well, so the counting lambda is taken out again once the rows are
    // done.
    g_chartLayerHooks.presentChartImage = nullptr;
}

TEST_F(DsoModifyTest, MacObjectIsModifiedInMacdataAndLogged)
{
    WriteTwoObjects();
    MacFileRecord m;
    m.base.ra = dso_fixture::RaUnits(12.5);
    m.base.dec = dso_fixture::DecUnits(12.0);
    m.base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
    // Tenths again: 150 is 15.0, the old value looked for in the log below, and the typed 14.2 has
    // to come back as 142.
    m.base.magnitude = 150;
    m.base.majorAxis = 10;
    m.base.identity = WithDisplayClass(0, 8);
    m.base.designation = EncodeDesignationText("MAC 1230+1200");
    // The file gets a single record, so the edited object must be number 0 in both the file and
    // the table.
    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {m}), kDsoFileOk);
    ASSERT_EQ(LoadMacDataTable(0), 1);
    const std::vector<uint8_t> primary = FileBytes(kDsoDataFileName);
    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CModifyObjectDataDlg&>(d);
        dlg.edit(3506)->setText(QStringLiteral("14.2"));
        return dlg.OnOK();
    });
    ModifyPrimaryDsoNamed(nullptr, "mac 1230+1200");
    EXPECT_TRUE(MessagesShown().empty());
    const std::vector<uint8_t> mac = FileBytes(kMacDataFileName);
    // An edit rewrites the record in place: the size is still the zone index plus one record,
    // neither grown nor cut.
    ASSERT_EQ(mac.size(), static_cast<size_t>(kZoneIndexBytes + kMacFileRecordSize));
    MacFileRecord back;
    DecodeMacFileRecord(mac.data() + kZoneIndexBytes, &back);
    EXPECT_EQ(back.base.magnitude, 142);
    // The low bit of the source byte marks an edited record, just as it does in the primary file.
    EXPECT_EQ(back.dataSource & 1, 1);
    EXPECT_EQ(g_macTable[0].magnitude, 142);
    EXPECT_EQ(FileBytes(kDsoDataFileName), primary) << "dsodata.bin is not touched";
    const std::string log = LogText();
    // The designation with its two trailing blanks appears once in the entry before the edit and
    // once in the entry after it.
    EXPECT_EQ(Occurrences(log, "MAC 1230+1200  "), 2u) << log;
    EXPECT_NE(log.find("15.0"), std::string::npos);
    EXPECT_NE(log.find("14.2"), std::string::npos);
}

TEST_F(DsoModifyTest, RewriteKeepsPermissions)
{
    WriteTwoObjects();
    ASSERT_EQ(chmod(kDsoDataFileName, 0640), 0);
    // The callback accepts the contents without changing a byte, so the permissions are the one
    // thing this rewrite could alter.
    const DsoEditStatus s = RewriteDsoFile(kDsoDataFileName, [](std::vector<uint8_t>&) { return true; });
    EXPECT_EQ(s, kDsoEditOk);
    struct stat info {};
    ASSERT_EQ(stat(kDsoDataFileName, &info), 0);
    // The mask removes the file type bits that stat returns in the same field, leaving the nine
    // permission bits to compare.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(DsoModifyTest, AuxiliaryRoundTrip)
{
    // The delete, add and modify commands take no file name; they work on the file named in this
    // setting, so it has to match the name given to the append call.
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    // Ten objects; the fourth has only designations 1 and 3.
    for (int i = 0; i < 10; ++i) {
        DsoDetailRecord d;
        StartBlankDsoObject(&d);
        // Right ascension is stored in hundredths of a second, 360000 to the hour, so object i
        // lies at i hours.
        d.base.ra = 360000 * i;
        std::snprintf(d.designations[0], sizeof d.designations[0], "MY %d", i);
        if (i == 3)
            std::snprintf(d.designations[2], sizeof d.designations[2], "OTHER 3");
        int32_t index = -1;
        // The 5 is the constellation number, read back further down from the designation word. The
        // index returned must count up from 0, since records are appended at the end.
        ASSERT_EQ(AppendAuxDsoRecord("test.aux", d, 5, &index), kDsoEditOk);
        EXPECT_EQ(index, i);
    }
    const std::vector<uint8_t> bytes = FileBytes("test.aux");
    ASSERT_EQ(bytes.size(), 10u * kAuxFileRecordSize);
    struct Row {
        int32_t index;   // record index, as the identity's bits 14-31 must carry it
    } rows[] = {{0}, {9}};
    for (const Row& r : rows) {
        // The first and last records are enough to show that the stored number follows the
        // position in the file and is not a constant.
        AuxDsoFileRecord rec;
        DecodeAuxDsoFileRecord(bytes.data() + r.index * kAuxFileRecordSize, &rec);
        EXPECT_EQ(DsoRecordNumberOf(rec.base.identity), static_cast<uint32_t>(r.index));
        EXPECT_NE(rec.base.identity & kIdAuxiliary, 0u);
    }
    AuxDsoFileRecord third;
    // Index 3 is the fourth object, the one with a gap between its designations.
    DecodeAuxDsoFileRecord(bytes.data() + 3 * kAuxFileRecordSize, &third);
    // The empty second slot is closed up when the record is written: two names are counted, and
    // the one entered in slot 3 comes back from slot 2.
    EXPECT_EQ(DesignationCountOfWord(third.designationWord), 2);
    EXPECT_EQ(std::string(third.designations[1]).substr(0, 8), "OTHER 3 ");   // blank-padded field
    EXPECT_EQ(ConstellationOfWord(third.designationWord), 5);

    // Delete MY 3 (typed loosely), then list everything: it is gone from the
    // list but still found by its designation.
    QueueMessageAnswer(kAnswerYes);
    // Answers are used in the order queued: Yes goes to the question about deleting, OK to the
    // notice that it is complete, which is message 1.
    QueueMessageAnswer(kAnswerOk);
    DeleteAuxDsoNamed("my3");
    ASSERT_GE(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[1], "Deletion complete.");
    ObjectListFill fill;
    BuildAuxDsoListAll(fill);
    // Ten were appended and one deleted. The list leaves out the deleted object although its
    // record is still in the file.
    EXPECT_EQ(fill.objectCount, 9);
    for (const std::string& line : fill.lines)
        EXPECT_EQ(line.find("MY 3"), std::string::npos);
    int32_t index = -1;
    EXPECT_EQ(FindAuxDsoByDesignation("MY 3", &index), 1);
    // The record has kept its number, so deleting did not shift the objects behind it.
    EXPECT_EQ(index, 3);

    // No to "Delete %s?" leaves the file as it is.
    const std::vector<uint8_t> kept = FileBytes("test.aux");
    QueueMessageAnswer(kAnswerNo);
    DeleteAuxDsoNamed("MY 4");
    EXPECT_EQ(FileBytes("test.aux"), kept);
}

TEST_F(DsoModifyTest, AddAndModifyThroughTheDialog)
{
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CModifyObjectDataDlg&>(d);
        // Designations go into the first and third fields with the second left blank, which takes
        // the closing up of gaps through the dialog as well.
        dlg.edit(3500)->setText(QStringLiteral("Blob 1"));
        dlg.edit(3502)->setText(QStringLiteral("Blob one"));
        dlg.edit(3503)->setText(QStringLiteral("24 0 0"));
        dlg.edit(3504)->setText(QStringLiteral("S 5 30"));
        return dlg.OnOK();
    });
    AddAuxDso(nullptr);
    AuxDsoFileRecord rec;
    std::vector<uint8_t> bytes = FileBytes("test.aux");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kAuxFileRecordSize));
    DecodeAuxDsoFileRecord(bytes.data(), &rec);
    EXPECT_EQ(rec.base.ra, 0);   // 24h is stored as 0h
    // Declination is in tenths of an arc second: 5 degrees are 180000 and 30 minutes 18000, and
    // the leading S makes the sum negative, -198000.
    EXPECT_EQ(rec.base.dec, -(5 * 36000 + 30 * 600));
    EXPECT_EQ(DesignationCountOfWord(rec.designationWord), 2);
    EXPECT_EQ(rec.carried, 0);

    QueueDialogStep(TypeMagnitude("9.9"));
    // The name is typed in lower case and without its blank, and must still reach the object
    // stored as "Blob 1".
    ModifyAuxDsoNamed(nullptr, "blob1");
    bytes = FileBytes("test.aux");
    DecodeAuxDsoFileRecord(bytes.data(), &rec);
    EXPECT_EQ(rec.base.magnitude, 99);
    EXPECT_EQ(DsoRecordNumberOf(rec.base.identity), 0u);
    // An assertion, not an expectation, because the next line reads through the pointer. The
    // modify command has to leave the auxiliary table loaded and holding the new value.
    ASSERT_NE(g_auxDsoTable, nullptr);
    EXPECT_EQ(g_auxDsoTable[0].base.magnitude, 99);
    const std::vector<uint8_t> log = FileBytes(kDsoModLogName);
    EXPECT_NE(std::string(log.begin(), log.end()).find("Blob 1  Blob one  "), std::string::npos);
}

TEST_F(DsoModifyTest, HugeAndNonFiniteNumbersGetTheFieldsRangeMessage)
{
    // Regression: a typed "1e10", "inf" or "nan" reached a float-to-int
    // conversion (undefined) before the range test.
    WriteTwoObjects();
    const std::vector<uint8_t> before = FileBytes(kDsoDataFileName);
    // The texts are matched exactly, so an input that no number type can hold must get the same
    // message as one that is merely too large.
    const char* magnitude = "Magnitude is out of range.\nValid range is 0.1 to 25.0.";
    const char* sb = "Surface Brightness out of range.\nValid range is 1.0 to 25.0.";
    const char* bv = "B-V is out of range.\nValid range is -9.99 to +9.99.";
    const char* major = "Major Axis is out of range.\nValid range is 0.1 to 999.9.";
    struct Row {
        int32_t field;
        const char* text;
        const char* message;
    } rows[] = {
        {3506, "1e10", magnitude}, {3506, "inf", magnitude}, {3506, "nan", magnitude}, {3506, "-1e9", magnitude},
        {3514, "1e10", sb},        {3514, "-inf", sb},       {3515, "nan", bv},        {3515, "1e30", bv},
        {3515, "-1e30", bv},       {3507, "nan", major},
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        // The step holds a reference to the row and runs inside the command call below, while the
        // row is still in scope.
        QueueDialogStep([&r](QDialog& d) {
            auto& dlg = static_cast<CModifyObjectDataDlg&>(d);
            dlg.edit(r.field)->setText(QString::fromLatin1(r.text));
            // A result of 0 means that the form refused the input and stays open. The step then
            // returns the cancel code itself, otherwise the command would have no end.
            EXPECT_EQ(dlg.OnOK(), 0) << r.field << " " << r.text;
            return static_cast<int32_t>(kDialogCancel);
        });
        ModifyPrimaryDsoNamed(nullptr, "NGC 7000");
        ASSERT_FALSE(MessagesShown().empty()) << r.field << " " << r.text;
        EXPECT_EQ(MessagesShown()[0], r.message) << r.field << " " << r.text;
    }
    // Ten refused and cancelled forms in a row must leave the data file byte for byte as it was.
    EXPECT_EQ(FileBytes(kDsoDataFileName), before);
}

// The shown-value texts 3543 to 3558 of the dialog as it opens.
std::vector<std::string> g_shownTexts;

// Reads the labels and then cancels, so looking at the form changes no object. The texts go into a
// global because the step returns nothing but the dialog's result.
DialogScriptStep ReadShownValues()
{
    return [](QDialog& d) {
        g_shownTexts.clear();
        // The order of the ids fixes the order of the expected texts: position first, then type,
        // magnitude and size. The ids 3549 and 3556 are not among them.
        for (int32_t id : {3543, 3544, 3545, 3546, 3547, 3548, 3550, 3551, 3552, 3553, 3554, 3555, 3557, 3558}) {
            auto* label = d.findChild<QLabel*>(QString::number(id));
            // A label that does not exist gives "(none)" and so fails the comparison instead of
            // crashing. The conversion to code page 1252 turns the degree sign into the single
            // byte B0 used in the expected strings.
            g_shownTexts.push_back(label != nullptr ? UnicodeToCp1252(label->text()) : "(none)");
        }
        return static_cast<int32_t>(kDialogCancel);
    };
}

TEST_F(DsoModifyTest, ShownValuesOfAnExistingAndANewObject)
{
    // Regression: 3543 and 3544 repeated the edit fields' forms, and a new
    // object opened with none of its shown values.
    WriteTwoObjects();
    const std::string dashes = "---";
    QueueDialogStep(ReadShownValues());
    ModifyPrimaryDsoNamed(nullptr, "NGC 7000");
    EXPECT_EQ(g_shownTexts, (std::vector<std::string>{"20h 58m 48.00s", "+44\xB0 30' 00\"", "BRIGHT NEB  ",
                                                      "4.0v", "1.0'", dashes, dashes, dashes, dashes, dashes,
                                                      dashes, dashes, dashes, dashes}));

    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    // A new object opens at the chart centre, held in seconds of time and arc seconds: 12.5 times
    // 3600 gives 12h 30m, and -(36000 + 1800 + 15) gives -10 degrees 30' 15".
    g_chartCentreRa = 12.5f * 3600.0f;
    g_chartCentreDec = -(10 * 3600 + 30 * 60 + 15);
    QueueDialogStep(ReadShownValues());
    AddAuxDso(nullptr);
    EXPECT_EQ(g_shownTexts, (std::vector<std::string>{"12h 30m  0.00s", "-10\xB0 30' 15\"", "GALAXY      ", dashes,
                                                      dashes, dashes, dashes, dashes, dashes, dashes, dashes,
                                                      dashes, dashes, dashes}));
}

TEST_F(DsoModifyTest, PrecessOpensTheShellsSelectEpochThroughItsHook)
{
    // Precess reaches the shell's "Select Epoch" through the hook the program
    // connects; the chosen equinox is kept and the position is precessed.
    ConnectShellHooks();
    ASSERT_NE(g_shellHooks.runSelectEpochDialog, nullptr);
    WriteTwoObjects();
    // Static, so that the lambda can write to it without a capture; it is cleared next because a
    // static keeps its value when the test is repeated.
    static std::string raAfter;
    raAfter.clear();
    // The click opens Select Epoch while this step is still running, so the second queued step
    // runs nested inside the first. When click returns, the RA field already shows the precessed
    // value.
    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CModifyObjectDataDlg&>(d);
        dlg.findChild<QPushButton*>(QStringLiteral("1018"))->click();
        raAfter = dlg.edit(3503)->text().toStdString();
        return static_cast<int32_t>(kDialogCancel);
    });
    QueueDialogStep([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("3600"))->setText(QStringLiteral("1950"));
        return static_cast<CSelectEpochDlg&>(d).OnOK();
    });
    ModifyPrimaryDsoNamed(nullptr, "NGC 7000");
    // The form counts as the first dialog and Select Epoch, opened from within it, as the second.
    ASSERT_EQ(DialogsRun().size(), 2u);
    EXPECT_EQ(DialogsRun()[1], "Select Epoch");
    EXPECT_FLOAT_EQ(g_entryEpoch, 1950.0f);
    EXPECT_FALSE(raAfter.empty());
    // A prefix test on the RA field: the text must no longer start with the catalogue position.
    // The exact precessed value is not checked here.
    EXPECT_NE(raAfter.rfind("20  58  48", 0), 0u) << raAfter;   // moved from the 1950 equinox
}

TEST_F(DsoModifyTest, ModifyFormTable)
{
    DsoDetailRecord base;
    StartBlankDsoObject(&base);
    // A galaxy is the starting type, so the inclination row is really read. The open cluster row
    // changes the type and also enters an inclination of 99, which must pass unnoticed while the
    // star count is refused.
    base.base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
    std::snprintf(base.designations[0], sizeof base.designations[0], "X 1");
    struct Row {
        const char* what;
        void (*edit)(ModifyObjectForm&);
        int32_t field;         // 0: accepted
        const char* message;   // the stated message
    } rows[] = {
        {"21 characters accepted", [](ModifyObjectForm& f) { f.designations[0] = std::string(21, 'A'); }, 0, ""},
        {"22 characters refused", [](ModifyObjectForm& f) { f.designations[0] = std::string(22, 'A'); }, 3500,
         "Designation 1 exceeds 21 characters."},
        {"blank designation 1", [](ModifyObjectForm& f) { f.designations[0] = "   "; }, 3500,
         "Designation 1 must be nonblank."},
        {"quasar type refused", [](ModifyObjectForm& f) { f.type = 13; }, 3505, "Invalid object type."},
        {"magnitude 25.0", [](ModifyObjectForm& f) { f.magnitude = "25.0"; }, 0, ""},
        {"magnitude 25.1", [](ModifyObjectForm& f) { f.magnitude = "25.1"; }, 3506,
         "Magnitude is out of range.\nValid range is 0.1 to 25.0."},
        {"major 0.05", [](ModifyObjectForm& f) { f.majorAxis = "0.05"; }, 3507,
         "Major Axis is out of range.\nValid range is 0.1 to 999.9."},
        {"major 999.9", [](ModifyObjectForm& f) { f.majorAxis = "999.9"; }, 0, ""},
        {"minor 1000", [](ModifyObjectForm& f) { f.minorAxis = "1000"; }, 3508,
         "Minor Axis is out of range.\nValid range is 0.1 to 999.9."},
        {"PA 180", [](ModifyObjectForm& f) { f.positionAngle = "180"; }, 3510,
         "PA is out of range.\nValid range is 0 to 179."},
        {"inclination 8", [](ModifyObjectForm& f) { f.inclination = "8"; }, 3517,
         "Inclination out of range.\nValid range is 1 to 7."},
        {"S.B. 0.5", [](ModifyObjectForm& f) { f.surfaceBrightness = "0.5"; }, 3514,
         "Surface Brightness out of range.\nValid range is 1.0 to 25.0."},
        {"open cluster reads # Stars, not inclination",
         [](ModifyObjectForm& f) { f.type = 5; f.inclination = "99"; f.numStars = "40000"; }, 3512,
         "# Stars is out of range.\nValid range is 0 to 32000."},
        {"B-V 10", [](ModifyObjectForm& f) { f.bMinusV = "10"; }, 3515,
         "B-V is out of range.\nValid range is -9.99 to +9.99."},
        {"radial velocity 99991", [](ModifyObjectForm& f) { f.radialVelocity = "99991"; }, 3518,
         "Radial Velocity is out of range.\nValid range is -99990 to +99990."},
        {"Dec 90 0 1", [](ModifyObjectForm& f) { f.dec = "90 0 1"; }, 3504,
         "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
    };
    for (const Row& r : rows) {
        // Form and record are both made anew from the same base for every row, so a row tests its
        // own edit and nothing left by another.
        ModifyObjectForm f = ModifyObjectFormOf(base);
        r.edit(f);
        DsoDetailRecord d = base;
        // The second argument says whether the position may be edited. With true, designations, RA
        // and Dec are read and checked too, which the rows for those fields need.
        const ModifyObjectResult result = ApplyModifyObjectForm(f, true, &d);
        EXPECT_EQ(result.ok, r.field == 0) << r.what;
        if (r.field != 0) {
            EXPECT_EQ(result.field, r.field) << r.what;
            EXPECT_EQ(result.message, r.message) << r.what;
            // Checking has to be finished before anything is stored, or a form refused at a late
            // field would leave its earlier fields in the record.
            EXPECT_EQ(std::memcmp(&d.base, &base.base, sizeof d.base), 0) << r.what << ": a refused form stores nothing";
        }
    }
    // With the position locked, OK neither reads nor stores designations,
    // RA or Dec.
    ModifyObjectForm f = ModifyObjectFormOf(base);
    // Both entries would be refused if they were read: a blank first designation has its own
    // message in the table above, and the RA is not a number.
    f.designations[0] = "";
    f.ra = "nonsense";
    DsoDetailRecord d = base;
    ASSERT_TRUE(ApplyModifyObjectForm(f, false, &d).ok);
    EXPECT_EQ(d.base.ra, base.base.ra);
    EXPECT_STREQ(d.designations[0], "X 1");
    // "arc-sec" sets the unit bit; the axis value itself is not converted.
    f.majorAxis = "12.5";
    f.arcsec = true;
    // 12.5 is stored as 125, tenths of whichever unit the bit selects.
    ASSERT_TRUE(ApplyModifyObjectForm(f, false, &d).ok);
    EXPECT_NE(d.base.typeByte & kTypeSizeArcsec, 0);
    EXPECT_EQ(d.base.majorAxis, 125);
}

} // namespace
