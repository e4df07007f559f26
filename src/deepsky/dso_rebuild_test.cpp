// Tests of the label priority rebuild on small deep-sky files written by the
// program's own writers, byte by byte, with write and rename faults injected
// through the atomic writer's seam.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_label_priority.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/view_params.h"

#include <QPushButton>

namespace {

using dso_fixture::Object;

// All objects share one right ascension and differ in declination by decOffset. The first
// designation becomes the primary on file; the rest go to the designation table.
Object Make(int32_t type, std::vector<std::string> designations, double decOffset)
{
    Object o;
    o.raHours = 12.5;
    o.decDeg = 12.0 + decOffset;
    o.type = type;
    o.designations = std::move(designations);
    return o;
}

// Objects with what their primary must read after a rebuild with the
// default order.
struct Case {
    Object object;
    const char* primaryAfter;
    const char* why;
};

// The order matters: numbers_[i] is the record number of case i, and several tests use case 0, the
// galaxy with UGC 1234 as its primary and NGC 99 among the others.
std::vector<Case> Cases()
{
    return {
        {Make(kDsoGalaxy, {"UGC 1234", "PGC 5678", "NGC 99"}, 0.00), "NGC 99", "NGC ranks before UGC"},
        {Make(kDsoGalaxy, {"CR 5", "2ZW 12"}, 0.05), "2ZW 12", "catalogue 7 matches the \"SW, ZW\" entry"},
        {Make(kDsoGalaxy, {"KP 5", "NGC 100"}, 0.10), "KP 5", "a primary of catalogue 156 or above stays"},
        {Make(kDsoGalaxyCluster, {"UGC 1", "NGC 101"}, 0.15), "UGC 1", "type 3 has no class"},
        {Make(kDsoClusterNebula, {"UGC 2", "NGC 102"}, 0.20), "UGC 2", "type 6 has no class"},
        {Make(kDsoGalaxyKnot, {"UGC 3", "NGC 103"}, 0.25), "UGC 3", "type 9 has no class"},
        {Make(kDsoGalaxy, {"CR 6", "ANON 3"}, 0.30), "Anon 3", "the last galaxy entries still rank"},
        {Make(kDsoOpenCluster, {"CR 7", "NGC 104"}, 0.35), "NGC 104", "open clusters: NGC before Cr"},
        {Make(kDsoGalaxy, {"NGC 105"}, 0.40), "NGC 105", "one designation"},
    };
}

// The three files as raw bytes. orderPresent tells a missing order file from an empty one.
struct FileSet {
    std::vector<uint8_t> data, desigs, order;
    bool orderPresent = false;
};

FileSet ReadFiles()
{
    FileSet f;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The order file may be absent, so reading it is not checked.
    EXPECT_TRUE(ReadWholeFile(kDsoDataFileName, &f.data));
    EXPECT_TRUE(ReadWholeFile(kDsoDesignationsFileName, &f.desigs));
    f.orderPresent = ReadWholeFile(kLabelOrderFileName, &f.order);
    return f;
}

std::string PrimaryText(const std::vector<uint8_t>& data, size_t record)
{
    PackedDesignation p;
    // The primary designation takes 7 bytes from byte 20 of a record, and the records follow the
    // zone index. The record must exist in data, as no bound is checked here.
    std::memcpy(p.bytes, data.data() + kZoneIndexBytes + record * kDsoFileRecordSize + 20, 7);
    return DecodeDesignationText(p);
}

// Stand at namespace scope for the captureless hook lambdas: the designation of the one moved
// label, and each new designation the rebuild assigns to it.
PackedDesignation g_moved;
std::vector<PackedDesignation> g_rekeyed;

class DsoRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ClearMessageScript();
        // Leftovers of an earlier test would mislead this one: an old order file would count as
        // written by the rebuild, and a .tmp or .old file as left behind by it.
        for (const char* name : {kLabelOrderFileName, "dsodata.tmp", "dsodesigs.tmp", "dsodata.old", "dsodesigs.old"})
            std::remove(name);
        std::vector<Object> objects;
        for (const Case& c : Cases())
            objects.push_back(c.object);
        numbers_ = dso_fixture::WritePrimaryFiles(objects);
        ASSERT_EQ(numbers_.size(), objects.size());
        // The orders are globals that some tests change, so each test starts again from the
        // defaults.
        SetDefaultLabelOrders();
    }
    void TearDown() override { FreeDsoTables(); }

    std::vector<int32_t> numbers_;
};

// The rebuild runs to its end: it shows the bar alone, never the list
// generators' window with "0 objects found" and a Cancel that stops nothing.
std::vector<std::string> g_windows;

TEST_F(DsoRebuildTest, TheRebuildShowsTheBarAlone)
{
    g_windows.clear();
    g_dsoHooks.barProgressOpen = [] { g_windows.push_back("bar opened"); };
    // Full and partial settings are logged apart, so the test can tell that the first value
    // reported is already 1.
    g_dsoHooks.barProgressSet = [](float f) { g_windows.push_back(f >= 1.0f ? "bar full" : "bar set"); };
    g_dsoHooks.barProgressClose = [] { g_windows.push_back("bar closed"); };
    g_dsoHooks.progressOpen = [](const char*) { g_windows.push_back("window with Cancel opened"); };
    g_dsoHooks.progressSet = [](float) { g_windows.push_back("window with Cancel set"); };
    ASSERT_EQ(RebuildDsoLabelDesignations(), kRebuildOk);
    // The hooks go back to their defaults before the log is examined, so a failing check below
    // cannot leave the recorders installed.
    g_dsoHooks = DsoHooksRecord{};
    ASSERT_GE(g_windows.size(), 3u);
    EXPECT_EQ(g_windows.front(), "bar opened");
    EXPECT_EQ(g_windows[1], "bar full") << "nine records fill one block";
    EXPECT_EQ(g_windows.back(), "bar closed");
    // rfind with position 0 matches only at the start of the string; npos therefore means that the
    // entry does not come from the window with Cancel.
    for (const std::string& w : g_windows)
        EXPECT_EQ(w.rfind("window with Cancel", 0), std::string::npos) << w;
}

TEST_F(DsoRebuildTest, DefaultOrderPromotesByteByByte)
{
    const FileSet before = ReadFiles();
    ASSERT_EQ(RebuildDsoLabelDesignations(), kRebuildOk);
    const FileSet after = ReadFiles();
    ASSERT_EQ(after.data.size(), before.data.size());
    ASSERT_EQ(after.desigs.size(), before.desigs.size());
    EXPECT_TRUE(std::equal(before.data.begin(), before.data.begin() + kZoneIndexBytes, after.data.begin()))
        << "the zone index is copied unchanged";
    const std::vector<Case> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const size_t r = static_cast<size_t>(numbers_[i]);
        EXPECT_EQ(PrimaryText(after.data, r), cases[i].primaryAfter) << cases[i].why;
        // Only the primary field of a record may change.
        const size_t at = kZoneIndexBytes + r * kDsoFileRecordSize;
        // Bytes 20 to 26 hold the primary designation; every other byte of the record must come
        // through unchanged.
        for (size_t b = 0; b < kDsoFileRecordSize; ++b)
            if (b < 20 || b > 26) {
                ASSERT_EQ(after.data[at + b], before.data[at + b]) << cases[i].why << " byte " << b;
            }
    }
    // Every designation is still on file: the two tables hold the same set.
    auto all = [](const FileSet& f) {
        std::vector<std::string> out;
        for (size_t k = 0; k < f.desigs.size() / 7; ++k) {
            PackedDesignation p;
            std::memcpy(p.bytes, f.desigs.data() + 7 * k, 7);
            out.push_back(DecodeDesignationText(p));
        }
        for (size_t r = 0; r < (f.data.size() - kZoneIndexBytes) / kDsoFileRecordSize; ++r)
            out.push_back(PrimaryText(f.data, r));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(all(after), all(before));
    // SetUp removed the order file, so the rebuild itself must have written this one.
    ASSERT_TRUE(after.orderPresent);
    EXPECT_EQ(after.order.size(), static_cast<size_t>(kLabelOrderFileBytes));
    EXPECT_EQ(MessagesShown().back(), "DSO file has been updated.");
    EXPECT_FALSE(std::filesystem::exists("dsodata.tmp"));
    EXPECT_FALSE(std::filesystem::exists("dsodata.old"));
}

TEST_F(DsoRebuildTest, UgcFirstLeavesTheUgcPrimary)
{
    // UGC (galaxy table entry 3) to the top.
    g_galaxyLabelOrder[0] = 3;
    g_galaxyLabelOrder[1] = 0;
    g_galaxyLabelOrder[2] = 1;
    g_galaxyLabelOrder[3] = 2;
    ASSERT_EQ(RebuildDsoLabelDesignations(), kRebuildOk);
    const FileSet after = ReadFiles();
    EXPECT_EQ(PrimaryText(after.data, static_cast<size_t>(numbers_[0])), "UGC 1234");
    // Puts the defaults back in memory first, so that the 3 read afterwards can only come from the
    // file.
    SetDefaultLabelOrders();
    EXPECT_EQ(ReadDsoLabelOrder(), kLabelOrderOk);   // the order survives
    EXPECT_EQ(g_galaxyLabelOrder[0], 3);
}

TEST_F(DsoRebuildTest, FailuresLeaveAllThreeFilesAsTheyWere)
{
    g_galaxyLabelOrder[0] = 3;   // an order file that must survive unchanged
    // Swaps entries 0 and 3, which keeps the table a permutation.
    g_galaxyLabelOrder[3] = 0;
    ASSERT_EQ(WriteDsoLabelOrder(), kLabelOrderOk);
    // Memory now differs from the order file. If a failed rebuild wrote the order out, the file's
    // bytes would change and the comparison below would show it.
    SetDefaultLabelOrders();
    const struct {
        const char* commit;
        const char* rename;
        const char* what;
    } rows[] = {
        {"dsodata.bin", "", "the new data file cannot be written"},
        {"dsodesigs.bin", "", "the new designation file cannot be written"},
        {"", "dsodata.bin", "the first rename fails"},
        {"", "dsodesigs.bin", "the second rename fails: the first is put back"},
    };
    // Taken once for all rows: each failure must bring back the same bytes, so damage from one row
    // would also show in the next.
    const FileSet before = ReadFiles();
    for (const auto& row : rows) {
        ClearMessageScript();
        g_atomicFileFaults.failCommitOf = row.commit;
        g_atomicFileFaults.failRenameOnto = row.rename;
        EXPECT_NE(RebuildDsoLabelDesignations(), kRebuildOk) << row.what;
        // The faults are cleared before the files are examined, so that they act on the rebuild
        // alone.
        g_atomicFileFaults = AtomicFileFaults{};
        const FileSet after = ReadFiles();
        EXPECT_EQ(after.data, before.data) << row.what;
        EXPECT_EQ(after.desigs, before.desigs) << row.what;
        EXPECT_EQ(after.order, before.order) << row.what;
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown().back(), "An error occurred.\nLabels will not be modified.") << row.what;
        for (const char* left : {"dsodata.old", "dsodesigs.old"})
            EXPECT_FALSE(std::filesystem::exists(left)) << row.what << ": " << left;
        // Searches the whole directory, because a temporary file may have any name that contains
        // .tmp.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << row.what << ": " << entry.path();
    }
    // A failed write of the order file after a good rebuild is reported.
    g_atomicFileFaults.failCommitOf = kLabelOrderFileName;
    // The rebuild still returns kRebuildOk, since the data and designation files are already in
    // place; only the message tells of the lost order file.
    EXPECT_EQ(RebuildDsoLabelDesignations(), kRebuildOk);
    EXPECT_EQ(MessagesShown().back(), std::string("Error writing file ") + kLabelOrderFileName);
}

TEST_F(DsoRebuildTest, RebuiltFilesKeepTheirPermissions)
{
    // Regression: the rebuilt files were new files renamed into place, so a
    // read-only or shared catalogue came back with the default permissions.
    using std::filesystem::perms;
    // The data file is read-only even for its owner. The two files get different modes, so a mode
    // copied from the wrong file, or a default one, is noticed.
    const perms dataMode = perms::owner_read | perms::group_read;
    const perms desigMode = perms::owner_read | perms::owner_write | perms::others_read;
    std::filesystem::permissions(kDsoDataFileName, dataMode);
    std::filesystem::permissions(kDsoDesignationsFileName, desigMode);
    ASSERT_EQ(RebuildDsoLabelDesignations(), kRebuildOk);
    EXPECT_EQ(MessagesShown().back(), "DSO file has been updated.");
    EXPECT_EQ(std::filesystem::status(kDsoDataFileName).permissions(), dataMode);
    EXPECT_EQ(std::filesystem::status(kDsoDesignationsFileName).permissions(), desigMode);
    // Gives the owner write access again, so that later tests can write the file anew.
    std::filesystem::permissions(kDsoDataFileName, perms::owner_read | perms::owner_write);
}

TEST_F(DsoRebuildTest, ChartDrawsTheSameAfterARebuildAndMovedLabelsFollow)
{
    // The flags are worked out on the loaded table, so the load must come first, and both must be
    // done before drawing.
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    ApplyCatalogueFilter();
    UpdateDsoDrawnFlags(kTableAll, -1);
    UpdateDsoLabelFlags(kTableAll, -1);
    // Centred at declination 12 degrees + 720 arc seconds = 12.2, the middle of the cases, which
    // run from 12.0 to 12.4.
    ASSERT_TRUE(render_test::LayOut(12.5f * 3600.0f, 12 * 3600 + 720, 7200.0f));
    auto drawn = [] {
        DrawRecording rec;
        DeviceContext dc(&rec);
        g_plottedDsoCount = 0;
        DrawDeepSkyObjects(&dc, 0);
        return g_plottedDsoCount;
    };
    const int32_t before = drawn();
    ASSERT_GT(before, 0);

    // The moved label is held under the old primary of case 0, which the rebuild replaces with NGC
    // 99. If the label were not given the new name, it would no longer match its object.
    g_moved = EncodeDesignationText("UGC 1234");
    g_rekeyed.clear();
    g_dsoHooks.movedLabelCount = [] { return 1; };
    g_dsoHooks.movedLabelDesignation = [](int32_t) { return g_moved; };
    g_dsoHooks.setMovedLabelDesignation = [](int32_t, const PackedDesignation& d) {
        g_moved = d;
        g_rekeyed.push_back(d);
    };
    ASSERT_EQ(RebuildDsoLabelDesignations(), kRebuildOk);
    EXPECT_EQ(drawn(), before);
    ASSERT_EQ(g_rekeyed.size(), 1u);
    EXPECT_EQ(DecodeDesignationText(g_moved), "NGC 99");
    // The reloaded object carries the moved-label mark under its new name.
    EXPECT_NE(g_dsoTable[numbers_[0]].identity & kIdLabelMoved, 0u);
}

TEST_F(DsoRebuildTest, MacAndAuxiliaryTablesStayLoadedThroughModifyDsoFile)
{
    // Regression: a successful rebuild freed all three tables and read back
    // only the primary one, so the MAC and auxiliary objects left the chart.
    MacFileRecord mac;
    mac.base.ra = dso_fixture::RaUnits(12.5);
    mac.base.dec = dso_fixture::DecUnits(12.2);
    mac.base.typeByte = MakeTypeByte(kDsoGalaxy, 0);
    mac.base.majorAxis = 10;
    mac.base.identity = WithDisplayClass(0, 8);
    mac.base.designation = EncodeDesignationText("MAC 1230+1212");
    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {mac}), kDsoFileOk);
    AuxDsoFileRecord aux;
    aux.base = mac.base;
    aux.base.dec = dso_fixture::DecUnits(12.3);
    std::snprintf(aux.designations[0], sizeof aux.designations[0], "MY 1");
    ASSERT_EQ(WriteAuxDsoFile("mine.aux", {aux, aux}), kDsoFileOk);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "mine.aux");
    ViewParams.showAuxiliaryDsos = 1;
    GlobalParams.showAnonymousCatalogue = 1;
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    ASSERT_EQ(LoadMacDataTable(0), 1);
    LoadAuxDsoTable(0);
    ASSERT_EQ(g_auxDsoCount, 2);

    // Label Options, "Set Catalog Priority", "Modify DSO File".
    QueueDialogStep([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("1372"))->click();
        return static_cast<int32_t>(kDialogCancel);
    });
    QueueDialogStep([](QDialog& d) { return static_cast<CSetCatalogPriorityForLabelingDsosDlg&>(d).OnOK(); });
    CDsoLabelOptionsDlg options;
    options.OnInitDialog();
    (void)RunModalDialog(options);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "DSO file has been updated.");
    // Shows that the rebuild really changed the file; otherwise the tables below would be intact
    // simply because nothing had happened.
    EXPECT_EQ(PrimaryText(ReadFiles().data, static_cast<size_t>(numbers_[0])), "NGC 99");
    EXPECT_EQ(g_macTableLoaded, 1);
    EXPECT_EQ(g_macCount, 1);
    EXPECT_EQ(g_auxDsoCount, 2);
    ASSERT_NE(g_auxDsoTable, nullptr);
    // Reads the second record, so that the contents of the table are checked as well as its count.
    EXPECT_EQ(std::string(g_auxDsoTable[1].firstDesignation).rfind("MY 1", 0), 0u);
    EXPECT_EQ(GlobalParams.showAnonymousCatalogue, 1);
    // SetUp does not remove these two files, so the test does it itself.
    std::remove(kMacDataFileName);
    std::remove("mine.aux");
}

}  // namespace
