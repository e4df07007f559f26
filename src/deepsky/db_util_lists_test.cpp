// The database, auxiliary and group lists: scans and listing apart.
#include "deepsky/db_util_lists.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "deepsky/dso_files.h"
#include "deepsky/dso_groups.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "deepsky/object_list_dlg.h"
#include "objinfo/dso_box.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "shell/document_commands.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

// Checks the deep-sky lists against small data files written into the working directory. The usual
// path is to write the files, scan, sort by right ascension, pass the entries to ListDsoEntries
// and inspect the fill; other tests call a builder, or go through the group dialog to the real
// list window. Filter settings and the cancel check are globals, so the fixture sets them anew
// before a test body runs, and g_probesLeft below decides at which probe a scan is cancelled.
int g_probesLeft = -1;
bool CancelAfterProbes()
{
    // A negative count switches cancelling off, which is the state SetUp leaves.
    if (g_probesLeft < 0)
        return false;
    // Cancels once: with 1 the first probe returns false and leaves 0, the second returns true and
    // leaves -1, and later probes return false again.
    return g_probesLeft-- == 0;
}

class DbUtilListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The general reset comes first, so that the filter defaults and the cancel check set
        // below are not overwritten by it.
        ResetGlobalsForTest();
        SetDsoListFilterDefaults();
        g_dsoListSizeUnit = 0;
        ClearMessageScript();
        g_probesLeft = -1;
        g_dsoListCancelCheck = CancelAfterProbes;
        // Files left by an earlier test would be scanned too; the group list test also depends on
        // macdata.bin being absent.
        for (const char* name : {kDsoDataFileName, kMacDataFileName, kDsoDesignationsFileName, kDsoIndexFileName,
                                 "test.aux"})
            std::remove(name);
    }
    void TearDown() override { g_dsoListCancelCheck = nullptr; }
};

// Builds a MAC record from the two values the lists depend on here, the right ascension that
// decides its place and the flag byte that carries group membership. The remaining fields are
// fixed.
MacFileRecord MacObject(double raHours, uint8_t groups)
{
    MacFileRecord m;
    m.base.ra = dso_fixture::RaUnits(raHours);
    m.base.dec = 0;
    m.base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
    m.base.magnitude = 150;
    m.base.flags = groups;
    m.base.identity = WithDisplayClass(0, 8);
    m.base.designation = EncodeDesignationText("MAC 1");
    std::snprintf(m.classText, sizeof m.classText, "%-15s", "");
    return m;
}

// Equal neighbours count as sorted, because the comparison is strict and the sort promises no
// order among equal keys.
bool SortedByRa(const std::vector<DsoListEntry>& e)
{
    return std::is_sorted(e.begin(), e.end(), [](const DsoListEntry& a, const DsoListEntry& b) { return a.ra < b.ra; });
}

TEST_F(DbUtilListsTest, DefaultFiltersListEveryPrimaryObjectButGroupMarkersSorted)
{
    // The objects are given out of right ascension order, so the expected sequence 0.71 h, 5.5 h,
    // 20.98 h shows that the sort did its work.
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
        {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000", "C 20"}},
        {0.71, 41.27, kDsoGalaxy, 34, {"NGC 224", "M 31"}},
        {12.0, -10.0, kDsoGroupMarker, 0, {"NGC 4000"}},
        {5.5, -5.4, kDsoBrightNebula, 40, {"NGC 1976", "M 42"}},
    });
    ASSERT_EQ(n.size(), 4u);
    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {MacObject(3.0, 0)}), kDsoFileOk);
    DsoListScan scan = ScanDsoDatabase(CurrentDsoListFilter(), g_dsoListCatalogueOn[93] != 0);
    EXPECT_EQ(scan.entries.size(), 3u);   // no group marker; MAC off by default
    // The last index is inclusive, hence the size minus one.
    SortDsoListIndex(scan.entries, 0, static_cast<int32_t>(scan.entries.size()) - 1);
    EXPECT_TRUE(SortedByRa(scan.entries));

    ObjectListFill fill;
    ListDsoEntries(scan.entries, fill);
    ASSERT_EQ(fill.lines.size(), 9u);
    EXPECT_EQ(fill.objectCount, 3);
    EXPECT_EQ(fill.lines[0].substr(0, 9), " NGC 224 ");
    EXPECT_EQ(fill.lines[2], " ");
    EXPECT_EQ(fill.lines[6].substr(0, 10), " NGC 7000 ");
    EXPECT_EQ(fill.lines[1].size(), 81u);
    EXPECT_EQ(fill.observingLines[2], "");

    // The MAC entry on: its object joins the list.
    g_dsoListCatalogueOn[93] = 1;
    scan = ScanDsoDatabase(CurrentDsoListFilter(), true);
    // The three objects from before plus the one MAC record; the identity bit tells which file an
    // entry came from.
    ASSERT_EQ(scan.entries.size(), 4u);
    EXPECT_EQ(std::count_if(scan.entries.begin(), scan.entries.end(),
                            [](const DsoListEntry& e) { return (e.identity & kIdMac) != 0; }),
              1);
}

TEST_F(DbUtilListsTest, AlternatesBeyondTheDesignationFileAreNotRead)
{
    ASSERT_EQ(dso_fixture::WritePrimaryFiles({{1.0, 1.0, kDsoGalaxy, 100, {"NGC 100", "UGC 5", "PGC 9"}}}).size(), 1u);
    // Cut dsodesigs.bin to one of its two alternates.
    std::vector<PackedDesignation> one = {EncodeDesignationText("UGC 5")};
    // Overwrites the file WritePrimaryFiles made while the object's record stays as written for
    // two alternates. The listing must therefore stop at the end of the file and drop PGC 9
    // instead of failing.
    ASSERT_EQ(WriteDsoDesignationsFile(kDsoDesignationsFileName, one), kDsoFileOk);
    DsoListScan scan = ScanDsoDatabase(CurrentDsoListFilter(), false);
    ASSERT_EQ(scan.entries.size(), 1u);
    ObjectListFill fill;
    ListDsoEntries(scan.entries, fill);
    ASSERT_EQ(fill.lines.size(), 3u);
    EXPECT_EQ(fill.lines[0], " NGC 100  UGC 5  ");
}

TEST_F(DbUtilListsTest, CancelAfterTheFirstChunkListsThatChunkSorted)
{
    std::vector<dso_fixture::Object> objects;
    const int total = kDsoBlockRecords + 200;
    // Right ascension falls from 23.9 h in steps of 0.0239 h and starts again after 1000 objects,
    // so it stays above zero and hands the sort descending runs.
    for (int i = 0; i < total; ++i)
        objects.push_back({23.9 - (i % 1000) * 0.0239, (i / 1000) * 1.0, kDsoGalaxy, 120, {"PGC " + std::to_string(i + 1)}});
    ASSERT_EQ(dso_fixture::WritePrimaryFiles(objects).size(), static_cast<size_t>(total));
    g_probesLeft = 1;   // the probe before the second chunk cancels
    DsoListScan scan = ScanDsoDatabase(CurrentDsoListFilter(), false);
    EXPECT_TRUE(scan.cancelled);
    // The 200 objects beyond the first block must be missing, while the block read before the
    // cancel is kept whole.
    EXPECT_EQ(scan.entries.size(), static_cast<size_t>(kDsoBlockRecords));
    SortDsoListIndex(scan.entries, 0, static_cast<int32_t>(scan.entries.size()) - 1);
    EXPECT_TRUE(SortedByRa(scan.entries));
}

TEST_F(DbUtilListsTest, TenThousandCapKeepsTheFirstFoundAndSaysSo)
{
    std::vector<dso_fixture::Object> objects;
    const int total = kMaxDsoListEntries + 50;
    // 2000 right ascensions from 0 to 23.988 h repeat at declinations two degrees apart, which
    // gives 10050 distinct positions with many equal sort keys.
    for (int i = 0; i < total; ++i)
        objects.push_back({(i % 2000) * 0.012, (i / 2000) * 2.0 - 10.0, kDsoGalaxy, 120, {"PGC " + std::to_string(i + 1)}});
    ASSERT_EQ(dso_fixture::WritePrimaryFiles(objects).size(), static_cast<size_t>(total));
    ObjectListFill fill;
    // Uses the complete generator rather than the bare scan, because the message about the limit
    // is checked as well.
    BuildDsoDatabaseList(fill);
    EXPECT_EQ(fill.dsoListCount, kMaxDsoListEntries);
    EXPECT_EQ(fill.objectCount, kMaxDsoListEntries);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0],
              "Buffer size limit has been reached.  10000 entries loaded (incomplete list).");
    // Sorted by the position column (RA hours, minutes, seconds).
    for (size_t i = 4; i < fill.lines.size(); i += 3)
        EXPECT_LE(fill.lines[i - 3].substr(61, 10), fill.lines[i].substr(61, 10)) << i;
}

TEST_F(DbUtilListsTest, PositionFieldCarriesRoundedSeconds)
{
    struct Row {
        int32_t ra, dec;
        const char* shown;   // eraA2tf (1 decimal) and eraA2af (0 decimals) of the same place
    } rows[] = {
        {659999, 2709567, "01 50 00.0 +75 15 57"},   // 1h 49m 59.99s carries into the minute
        {8639999, 0, "00 00 00.0 +00 00 00"},        // and into the next day
        {7552800, 1602000, "20 58 48.0 +44 30 00"},
        {123, -5, "00 00 01.2 -00 00 01"},           // a Dec just south keeps its sign
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatDsoListPosition(r.ra, r.dec), r.shown) << r.ra << " " << r.dec;
}

TEST_F(DbUtilListsTest, SortHandlesEqualAndReversedKeys)
{
    std::vector<DsoListEntry> e;
    // Integer division gives descending runs of equal keys: 1666 three times, then 1665 three
    // times, down to 0 twice.
    for (int i = 0; i < 5000; ++i)
        e.push_back({static_cast<uint32_t>(i), (5000 - i) / 3});
    SortDsoListIndex(e, 0, static_cast<int32_t>(e.size()) - 1);
    EXPECT_TRUE(SortedByRa(e));
    // With all keys equal no partition is ordered by value, so this checks that the quicksort
    // still ends.
    std::vector<DsoListEntry> same(3000, DsoListEntry{1, 7});
    SortDsoListIndex(same, 0, 2999);
    EXPECT_TRUE(SortedByRa(same));
}

TEST_F(DbUtilListsTest, GroupListMergesTablesKeepsMarkersAndWorksWithoutMacFile)
{
    // Herschel 400 is group bit 2 of byte 15.
    ASSERT_EQ(dso_fixture::WritePrimaryFiles({{2.0, 0.0, kDsoGroupMarker, 100, {"NGC 200"}, 8, 10, 1u << 2},
                                              {4.0, 0.0, kDsoGalaxy, 100, {"NGC 400"}, 8, 10, 1u << 2}})
                  .size(),
              2u);
    // No macdata.bin; an auxiliary file with a member, a deleted member and
    // a non-member.
    std::vector<AuxDsoFileRecord> aux(3);
    const double raHours[3] = {1.0, 3.0, 5.0};
    // Object 0 is a live member, object 1 has display class 0 and so counts as deleted, and object
    // 2 lacks the group flag. Object 0 alone should be listed.
    for (int i = 0; i < 3; ++i) {
        aux[i].base.ra = dso_fixture::RaUnits(raHours[i]);
        aux[i].base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
        aux[i].base.identity = WithDisplayClass(kIdAuxiliary, i == 1 ? 0 : 8);
        aux[i].base.flags = i == 2 ? 0 : (1u << 2);
        std::snprintf(aux[i].designations[0], sizeof aux[i].designations[0], "MY %d", i);
        aux[i].designationWord = MakeDesignationWord(kNoConstellation, 1, 0, 0);
    }
    ASSERT_EQ(WriteAuxDsoFile("test.aux", aux), kDsoFileOk);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    g_dsoListCatalogueOn[93] = 1;   // a missing macdata.bin must not stop the auxiliary scan
    // Every member is listed, the group marker NGC 200 too.
    DsoListScan scan = ScanDsoGroups(1, true);
    ASSERT_EQ(scan.entries.size(), 3u);
    SortDsoListIndex(scan.entries, 0, 2);
    ObjectListFill fill;
    ListDsoEntries(scan.entries, fill);
    ASSERT_EQ(fill.lines.size(), 9u);
    // The merged order is 1 h from the auxiliary file, then 2 h and 4 h from the primary one. Had
    // the deleted object at 3 h slipped in, it would stand between the last two.
    EXPECT_EQ(fill.lines[0], " MY 0  ");
    EXPECT_EQ(fill.lines[3].substr(0, 9), " NGC 200 ");
    EXPECT_EQ(fill.lines[6].substr(0, 9), " NGC 400 ");

    // The same through "List Objects" of "DSO Group Utilities", the
    // generators installed as the program installs them.
    ConnectObjectList();
    RegisterDbUtilListGenerators();
    // The step must be queued before the dialog is run, since RunDsoGroupUtilities returns after
    // the dialog has ended.
    QueueDialogStep([](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("3700"))->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("1335"))->click();
        return static_cast<int32_t>(kDialogOk);
    });
    RunDsoGroupUtilities(nullptr);
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->lines(), fill.lines);
    EXPECT_EQ(g_objectListDlg->windowTitle().toStdString(), "DSO List:  3 objects");
    g_objectListDlg->OnCancel();
    // No event loop runs here, so objects given to deleteLater would linger; this delivers their
    // deletion before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DestroyDummyOwnerWin();
}

// Regression: the Object List opened by "List Objects" could not be
// scrolled, saved or flagged until "DSO Group Utilities" was closed, as the
// dialog blocked every other window of the program.
TEST_F(DbUtilListsTest, TheGroupListTakesInputWhileGroupUtilitiesIsOpen)
{
    // Both in the first group (the groups start at bit 2).
    ASSERT_EQ(dso_fixture::WritePrimaryFiles({{2.0, 0.0, kDsoGalaxy, 100, {"NGC 200"}, 8, 10, 1u << 2},
                                              {4.0, 0.0, kDsoGalaxy, 100, {"NGC 400"}, 8, 10, 1u << 2}})
                  .size(),
              2u);
    g_dsoListCatalogueOn[93] = 1;
    ConnectObjectList();
    RegisterDbUtilListGenerators();
    // Static variables can be used in the lambda without a capture. They are set again below
    // because a static initializer runs once per process, not once per test run.
    static int selectedRow = -2;
    static bool dialogStillOpen = false;
    // -2 differs from the -1 that currentRow returns for no selection, so a click that was never
    // made can be told from one that selected nothing.
    selectedRow = -2;
    dialogStillOpen = false;
    QueueDialogStep([](QDialog& d) {
        EXPECT_TRUE(ShowAsExecShows(&d));
        ClickAsUser(d.findChild<QCheckBox*>(QStringLiteral("3700")));
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1335")));
        CObjectListDlg* list = g_objectListDlg;
        // An ASSERT macro would not compile in this lambda, because it returns without a value;
        // the null check in the next condition takes its place.
        EXPECT_NE(list, nullptr);
        if (list != nullptr && ShowTopLevel(list) && list->list()->count() > 3) {
            // The second object's line, clicked on the list's own window.
            QListWidget* lines = list->list();
            // Row 3 is the first line of the second object. The click goes to the viewport because
            // visualItemRect gives viewport coordinates.
            ClickAsUser(lines->viewport(), lines->visualItemRect(lines->item(3)).center());
            selectedRow = lines->currentRow();
        }
        // Read before hide(), which would make it false whatever the list had done.
        dialogStillOpen = d.isVisible();
        d.hide();
        return static_cast<int32_t>(kDialogOk);
    });
    RunDsoGroupUtilities(nullptr);
    EXPECT_TRUE(dialogStillOpen);
    EXPECT_EQ(selectedRow, 3);
    ASSERT_NE(g_objectListDlg, nullptr);
    g_objectListDlg->OnCancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DestroyDummyOwnerWin();
}

TEST_F(DbUtilListsTest, AuxListsSkipDeletedObjects)
{
    std::vector<AuxDsoFileRecord> aux(2);
    for (int i = 0; i < 2; ++i) {
        aux[i].base.ra = dso_fixture::RaUnits(1.0 + i);
        aux[i].base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
        // The live object has magnitude 0, which the filter treats as unknown; this lets the same
        // file serve both halves of the test.
        aux[i].base.magnitude = i == 0 ? 0 : 120;
        aux[i].base.identity = WithDisplayClass(kIdAuxiliary, i == 0 ? 8 : 0);
        std::snprintf(aux[i].designations[0], sizeof aux[i].designations[0], "MY %d", i);
        aux[i].designationWord = MakeDesignationWord(kNoConstellation, 1, 0, 0);
    }
    ASSERT_EQ(WriteAuxDsoFile("test.aux", aux), kDsoFileOk);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    ObjectListFill all;
    BuildAuxDsoListAll(all);
    EXPECT_EQ(all.objectCount, 1);
    g_dsoListIncludeUnknownMag = 0;   // unknown magnitudes excluded: the one left goes too
    ObjectListFill filtered;
    // The unfiltered list above kept the object of unknown magnitude. Here the filter removes it
    // and deletion removes the other, so nothing is left.
    BuildAuxDsoListFiltered(filtered);
    EXPECT_EQ(filtered.objectCount, 0);
}

} // namespace
