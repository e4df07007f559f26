/*
 * Tests the comet track dialog through its public handlers, with scripted messages and dialogs in
 * place of a user. The fixture resets the globals, writes a comet file of one line and registers
 * the dialog's command; each test then fills controls by id or dispatches the command and compares
 * the recorded messages. The tests share the global track list and defaults, so teardown empties
 * the list and deletes the file.
 */
#include "shell/track_dialogs.h"

#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "shell/comet_dialogs.h"
#include "shell/command_registry.h"
#include "shell/ui_helpers.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "testsupport/globals_reset.h"

namespace {

class TrackDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        std::string line(140, ' ');
        // The name starts in column 0 and the designation in column 30, twelve characters wide.
        line.replace(0, 6, "Halley");
        line.replace(30, 12, "P/1999 XN120");
        ASSERT_TRUE(WriteCometFileLines({line}));
        ConnectTrackDialogs(registry_);
    }
    void TearDown() override
    {
        std::filesystem::remove(kCometFileName);
        g_minorBodyTracks.clear();
        g_trackCount = 0;
    }
    CommandRegistry registry_;
};

void Type(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

}  // namespace

// Each row spoils one field of the same baseline, so the message shown can only come from that
// field's check.
TEST_F(TrackDialogsTest, RequestsAreRefusedFieldByField)
{
    struct Row {
        int32_t id;
        const char* value;
        const char* message;
    } rows[] = {
        {3501, "2101", "Year is out of range (1900 to 2100)."},
        {3501, "", "Invalid value for year."},
        {3502, "13", "Month is out of range."},
        {3503, "32", "Starting Day is out of range."},
        {3503, "1.5", "Invalid value for Starting Day."},
        {3504, "24", "Time hours is out of range.\nValid range is 0 to 23."},
        {3505, "60", "Time minutes is out of range.\nValid range is 0 to 59."},
        {3507, "x", "Invalid value for interval hour."},
        {3509, "51", "Number of points is out of range.\nMust be between 1 and 50."},
        {3509, "0", "Number of points is out of range.\nMust be between 1 and 50."},
        {3506, "0", "Time interval cannot be 0."},   // two or more points need a step
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        // The index also serves as a marker: a refused OK must leave this 3 in place.
        g_trackDefaults.cometIndex = 3;   // beyond the file: the first comet is shown
        CCreateCometTrackDlg d;
        d.OnInitDialog();
        // The baseline holds the upper limits (2100-12-31 23:59) with a zero step. Rows that spoil
        // another field still get their own message, so the zero-step check comes last.
        Type(d, 3501, "2100");
        Type(d, 3502, "12");
        Type(d, 3503, "31");
        Type(d, 3504, "23");
        Type(d, 3505, "59");
        Type(d, 3506, "0");
        Type(d, 3507, "");
        Type(d, 3508, "");
        Type(d, 3509, "10");
        Type(d, r.id, r.value);
        EXPECT_EQ(d.OnOK(), 0) << r.message;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{r.message}) << r.id << " " << r.value;
        EXPECT_EQ(g_trackDefaults.cometIndex, 3) << "nothing remembered from a refused request";
        EXPECT_TRUE(g_minorBodyTracks.empty());
    }
}

TEST_F(TrackDialogsTest, TheListShowsTwelveCharacterDesignations)
{
    CCreateCometTrackDlg d;
    d.OnInitDialog();
    // Twelve characters from column 30 plus one trailing space.
    EXPECT_EQ(CometListText(std::string(30, ' ') + "P/1999 XN120", false), "P/1999 XN120 ");
}

TEST_F(TrackDialogsTest, TwentyTracksShowTheLimitInsteadOfTheDialog)
{
    g_minorBodyTracks.resize(kMaxMinorBodyTracks);
    // Dispatch succeeds although no dialog runs, because the command itself was handled.
    ASSERT_TRUE(registry_.Dispatch(kCmdCreateCometTrack));
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_EQ(MessagesShown(),
              std::vector<std::string>{
                  "Maximum number of tracks already loaded.\nSelect 'SolarSys | Track Options' to delete tracks."});
}
