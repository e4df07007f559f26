// Locate Object on the shown main window, typed in its dialog as the user
// does: the data box that opens is the located object's, or none when the
// object is not drawn at this field; never a neighbour's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/render_pass.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "objinfo/catalogue_lookups.h"
#include "objinfo/data_win.h"
#include "objinfo/objinfo_globals.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/hot_keys.h"
#include "shell/main_frame.h"
#include "shell/shown_frame_for_test.h"
#include "stars/star_pos_files.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"
#include "ui/designation_dialog.h"
#include "ui/shell_hooks.h"

namespace {

uint32_t g_ticks = 0;
uint32_t FastTicks() { return g_ticks += 97; }   // the splash minimum passes at once

// Places in the files' units: RA 0.01 s of time, Dec 0.1".
struct Star {
    int32_t ra;
    int32_t dec;
    int16_t magnitude;   // 0.1 mag
};

constexpr Star kAldebaran = {1655520, 594330, 9};      // 4h35m55.2s +16 30 33
constexpr Star kNearHorsehead = {2047900, -92100, 30};   // 8' from B 33: a wide chart shows this star there
constexpr Star kOthers[] = {{1600000, 500000, 40}, {2100000, -100000, 35}, {1900000, 300000, 50}};

void WriteStarFile(const char* name)
{
    std::vector<ZoneRecordBytes> records;
    std::vector<Star> stars = {kAldebaran, kNearHorsehead};
    stars.insert(stars.end(), std::begin(kOthers), std::end(kOthers));
    for (const Star& s : stars) {
        const StarPosRecord record{.ra = s.ra, .dec = s.dec, .magnitude = s.magnitude};
        ZoneRecordBytes r;
        r.key = ZoneSortKey{record.ra, record.dec};
        EncodeStarPosRecord(record, r.bytes);
        records.push_back(r);
    }
    ASSERT_EQ(WriteZoneIndexedFile(name, kStarPosRecordBytes, records), kStarFileOk);
}

class LocateObjectFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        WriteStarFile(kTychoPosFile);
        WriteStarFile(kHippPosFile);
        // A bright cluster half a degree from Aldebaran, the dark nebula B 33
        // without magnitude (only narrow charts draw it) and M 42.
        const std::vector<dso_fixture::Object> objects = {
            {4.5654, 16.35, kDsoOpenCluster, 5, {"Mel 25"}, 8, 300},
            {5.683056, -2.458333, kDsoDarkNebula, 0, {"B 33"}, 3, 6},
            {5.588, -5.39, kDsoBrightNebula, 40, {"NGC 1976", "M 42"}, 8, 60},
        };
        records = dso_fixture::WritePrimaryFiles(objects);
        ASSERT_EQ(records.size(), objects.size());
        ASSERT_TRUE(WriteCommonNamesFile(
            "comnames.bin", {{"Aldebaran", kAldebaran.ra, kAldebaran.dec},
                             {"Horsehead Nebula", dso_fixture::RaUnits(5.683056), dso_fixture::DecUnits(-2.458333)},
                             {"Hyades", dso_fixture::RaUnits(4.5654), dso_fixture::DecUnits(16.35)}}));
        ViewParams.starCatalogChoice = 1;   // Tycho and Hipparcos
        ViewParams.useHipparcos = 0;
        ViewParams.starMagAuto = 1;
        ASSERT_EQ(WriteViewFile("default.ovi", 0), kViewOk);
        ResetGlobalsForTest();
        std::remove(kDefaultHotKeyFile);   // the factory keys: L is Locate Object
        frame = StartShownFrameForTest("profile-locate.ini", &FastTicks);
        ASSERT_NE(frame, nullptr);
        for (int32_t kind : {kBoxDso, kBoxStar})
            g_dataBoxSettings[kind].enabled = 1;
        for (int32_t& shown : ViewParams.dsoTypeShown)   // dark nebulae too
            shown = 1;
        UpdateDsoDrawnFlags(kTableAll, -1);
        ClearMessageScript();
    }
    void TearDown() override
    {
        EndShownFrameForTest(&frame);
        for (const char* f : {"default.ovi", "dsodata.bin", "dsodesigs.bin", "dsoindex.bin", "tycho_pos.bin",
                              "hipp_pos.bin", "comnames.bin"})
            std::remove(f);
    }
    // Opens Locate Object with its hot key (L) on the shown main window,
    // types the name in the dialog shown and clicks Locate.
    void Locate(const std::string& name)
    {
        static bool shown = false;
        shown = false;
        QueueDialogStep([name](QDialog& dialog) {
            auto* d = dynamic_cast<CEnterObjectDesignationDlg*>(&dialog);
            if (d == nullptr)
                return static_cast<int32_t>(kDialogCancel);
            shown = ShowAsExecShows(d);
            d->combo->lineEdit()->selectAll();
            QTest::keyClicks(d->combo->lineEdit(), QString::fromLatin1(name.c_str()));
            EXPECT_EQ(d->combo->currentText().toStdString(), name);
            ClickAsUser(d->okButton);
            d->hide();
            return d->result();
        });
        KeyAsUser(frame.get(), Qt::Key_L);
        QApplication::processEvents();
        EXPECT_TRUE(shown) << "the key opened the dialog";
    }
    std::vector<int32_t> records;   // the record number of each deep-sky object
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(LocateObjectFrameTest, TheLocatedObjectsOwnBoxOrNone)
{
    enum class Box { kNone, kStar, kDso };
    struct Row {
        const char* name;
        float fieldDeg;    // chart height
        Box box;
        int32_t dsoRecord;   // for a deep-sky box: index into records
        const char* why;
    } rows[] = {
        {"Aldebaran", 100.0f, Box::kStar, -1, "a star's name opens that star's box, not the cluster's beside it"},
        {"Hyades", 100.0f, Box::kDso, 0, "a cluster's name opens the cluster's box"},
        {"Horsehead Nebula", 50.0f, Box::kNone, -1, "not drawn at this field: no box, not the star 8' away"},
        {"B 33", 50.0f, Box::kNone, -1, "the same by its designation"},
        {"Horsehead Nebula", 1.0f, Box::kDso, 1, "drawn on a narrow chart: its own box"},
        {"M 42", 50.0f, Box::kDso, 2, "an object drawn at the field opens its box"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.why);
        ViewParams.fieldSize = row.fieldDeg * 3600.0f;
        Locate(row.name);
        EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
        CDataWin* star = g_dataBoxWindows[kBoxStar];
        CDataWin* dso = g_dataBoxWindows[kBoxDso];
        EXPECT_EQ(star != nullptr, row.box == Box::kStar);
        EXPECT_EQ(dso != nullptr, row.box == Box::kDso);
        if (row.box == Box::kStar) {
            EXPECT_EQ(g_starBoxRa, kAldebaran.ra);
            EXPECT_EQ(g_starBoxDec, kAldebaran.dec);
        }
        if (row.box == Box::kDso && dso != nullptr) {
            EXPECT_EQ(DsoRecordNumberOf(g_pickedDsoIdentity),
                      static_cast<uint32_t>(records[static_cast<size_t>(row.dsoRecord)]));
            EXPECT_EQ(g_pickedDsoIdentity & (kIdAuxiliary | kIdMac), 0u);
        }
        for (CDataWin* w : {star, dso}) {
            if (w != nullptr) {
                EXPECT_TRUE(w->isVisible());
            }
        }
        ClearMessageScript();
    }
}

} // namespace
