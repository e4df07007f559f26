/*
 * Runs the comet track dialog, the track list dialog and their two menu commands with no user
 * present. Text is typed straight into the edits, the handlers are called directly, and what would
 * have appeared on screen is read back from the recorded messages and dialogs. Each test starts
 * from reset globals, emptied scripts and a comet file of one line, since the dialogs work on
 * global track state. Refusals are checked twice over: by the exact message and by the state left
 * untouched.
 */
#include "solarsys/track_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

class TrackDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Starts as 140 blanks because replace then overwrites columns in place: the name takes
        // columns 0 to 5 and the designation columns 30 to 41, so the length stays 140.
        std::string line(140, ' ');
        line.replace(0, 6, "Halley");
        line.replace(30, 12, "P/1999 XN120");
        ASSERT_TRUE(WriteCometFileLines({line}));
        ConnectTrackDialogs(registry_);
    }
    void TearDown() override
    {
        // The file and the track globals outlive the fixture object, so they are put back here.
        // The vector and g_trackCount are separate values and have to be cleared together.
        std::filesystem::remove(kCometFileName);
        g_minorBodyTracks.clear();
        g_trackCount = 0;
    }
    CommandRegistry registry_;
};

// The id must belong to a line edit of the dialog; for another kind of control the cast gives null
// and the call on it fails.
void Type(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

}  // namespace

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
        // The 3 also serves as a marker: were a refused request to store its comet choice, the
        // check below would no longer find it.
        g_trackDefaults.cometIndex = 3;   // beyond the file: the first comet is shown
        CCreateCometTrackDlg d;
        d.OnInitDialog();
        Type(d, 3501, "2100");
        Type(d, 3502, "12");
        Type(d, 3503, "31");
        Type(d, 3504, "23");
        Type(d, 3505, "59");
        // A zero step with 10 points makes this base request unacceptable by itself, which is what
        // the 3506 row expects. The other rows thereby also prove order: "51" points has to be
        // reported before the zero step is.
        Type(d, 3506, "0");
        Type(d, 3507, "");
        Type(d, 3508, "");
        Type(d, 3509, "10");
        Type(d, r.id, r.value);
        EXPECT_EQ(d.OnOK(), 0) << r.message;
        // Comparing the whole list also fails when a second message follows the first refusal.
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{r.message}) << r.id << " " << r.value;
        EXPECT_EQ(g_trackDefaults.cometIndex, 3) << "nothing remembered from a refused request";
        EXPECT_TRUE(g_minorBodyTracks.empty());
    }
}

TEST_F(TrackDialogsTest, TheListShowsTwelveCharacterDesignations)
{
    CCreateCometTrackDlg d;
    d.OnInitDialog();
    // The expected text is 13 characters, the 12 of the designation and one blank, so a
    // designation cut to 11 would fail.
    EXPECT_EQ(CometListText(std::string(30, ' ') + "P/1999 XN120", false), "P/1999 XN120 ");
}

TEST_F(TrackDialogsTest, TwentyTracksShowTheLimitInsteadOfTheDialog)
{
    // Only the vector grows, g_trackCount is not set, so the limit has to be found from the
    // vector's size.
    g_minorBodyTracks.resize(kMaxMinorBodyTracks);
    ASSERT_TRUE(registry_.Dispatch(kCmdCreateCometTrack));
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_EQ(MessagesShown(),
              std::vector<std::string>{
                  "Maximum number of tracks already loaded.\nSelect 'SolarSys | Track Options / Locate Track' to delete tracks."});
}

namespace {

// Builds a track of a single point, with pointCount kept equal to the size of points. snprintf
// cuts each text to its header array and terminates it.
MinorBodyTrack MakeTrack(int32_t kind, const char* name, const char* designation, int32_t number, float ra)
{
    MinorBodyTrack t;
    std::snprintf(t.header.name, sizeof t.header.name, "%s", name);
    std::snprintf(t.header.designation, sizeof t.header.designation, "%s", designation);
    t.header.kind = kind;
    t.header.number = number;
    t.header.pointCount = 1;
    TrackPoint p;
    p.ra = ra;
    p.dec = -3600;
    t.points.push_back(p);
    return t;
}

}  // namespace

TEST_F(TrackDialogsTest, TracksListLocateAndRemove)
{
    // One track for each form of title: a comet with its designation after two blanks, a numbered
    // asteroid with the number in parentheses, and number 0, which leaves the name alone.
    g_minorBodyTracks = {MakeTrack(kMinorComet, "Halley", "1P", 0, 100.0f),
                         MakeTrack(kMinorAsteroid, "Ceres", "", 1, 200.0f),
                         MakeTrack(kMinorAsteroid, "2004 MN4", "", 0, 300.0f)};
    g_trackCount = 3;
    EXPECT_EQ(TrackListText(0), "Halley  1P");
    EXPECT_EQ(TrackListText(1), "Ceres (1)");
    EXPECT_EQ(TrackListText(2), "2004 MN4");

    CCometAsteroidTracksDlg d;
    d.OnInitDialog();
    auto* list = qobject_cast<QListWidget*>(DialogControl(&d, 1024));
    list->setCurrentRow(1);
    d.OnLocate();
    EXPECT_FLOAT_EQ(g_chartCentreRa, 200.0f);
    EXPECT_EQ(g_chartCentreDec, -3600);
    d.OnRemove();
    ASSERT_EQ(g_minorBodyTracks.size(), 2u);
    // Removing row 1 of three moves the last track from row 2 to row 1, so the selection stays at
    // 1 but now names another track.
    EXPECT_EQ(list->currentRow(), 1) << "the line now at the same place";
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("2004 MN4"));
    EXPECT_EQ(d.tracksChanged, 1);

    // The answer has to be queued before the call, because the question is asked and answered
    // inside OnRemoveAll.
    QueueMessageAnswer(kAnswerNo);
    d.OnRemoveAll();
    EXPECT_EQ(g_minorBodyTracks.size(), 2u) << "No keeps them";
    QueueMessageAnswer(kAnswerYes);
    d.OnRemoveAll();
    EXPECT_TRUE(g_minorBodyTracks.empty());
    EXPECT_EQ(g_trackCount, 0);
}

TEST_F(TrackDialogsTest, TrackOptionsWithoutTracksSaysSo)
{
    // Dispatch returns true although no dialog opens: showing the message counts as handling the
    // command.
    ASSERT_TRUE(registry_.Dispatch(kCmdTrackOptionsLocateTrack));
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{
                                   "No comet/asteroid tracks have been defined.\nExecute a 'Create Track' function."});
}
