/*
 * Drives both dialogs from scripts. A queued step receives the dialog that a dispatched command
 * opens, sets controls by number and returns a handler's code as the modal result; other tests
 * build a dialog directly and call its handlers. The fixture resets the shared globals and
 * replaces the data-box hook with a recorder before each test, so no test depends on an earlier
 * one.
 */
#include "solarsys/solar_dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/solar_bodies.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

struct BoxCall {
    int32_t kind, x, y;
};
// The recording lambda captures nothing, so its calls are collected at namespace scope and cleared
// in SetUp.
std::vector<BoxCall> g_boxes;

class SolarDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that the hook and plot edges set below are not reset again.
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        g_boxes.clear();
        g_shellHooks.showDataBox = [](int32_t kind, int32_t x, int32_t y) { g_boxes.push_back({kind, x, y}); };
        ConnectSolarSystemDialogs(registry_, nullptr);
        // Both pairs of edges have odd sums, so the expected middle, 410 and 320, also proves the
        // rounding up; truncation would give 409 and 319.
        ChartState.plotLeft = 10;
        ChartState.plotRight = 809;
        ChartState.plotTop = 20;
        ChartState.plotBottom = 619;
    }
    // Keeps later tests in the same program from recording into g_boxes.
    void TearDown() override { g_shellHooks.showDataBox = nullptr; }
    CommandRegistry registry_;
};

// A failed ASSERT_NE leaves only this helper, not the calling test, but it still marks the test as
// failed.
void Select(QDialog& d, int32_t list, int row)
{
    auto* w = qobject_cast<QListWidget*>(DialogControl(&d, list));
    ASSERT_NE(w, nullptr);
    w->setCurrentRow(row);
}

}  // namespace

TEST_F(SolarDialogsTest, LocateCentresOnTheBodyAndShowsItsBox)
{
    // The member pointer lets one loop check a different switch for each body.
    struct Row {
        int32_t body;
        float ra;
        int32_t dec;
        int32_t ViewParamsRecord::*shown;
    } rows[] = {
        {kBodyMoon, 12345.5f, -81000, &ViewParamsRecord::moonSelected},
        {kBodyJupiter, 40000.0f, 72000, &ViewParamsRecord::ssShowPlanets},
        {kBodySun, 100.0f, 0, &ViewParamsRecord::sunSelected},
    };
    for (const Row& r : rows) {
        g_boxes.clear();
        // Cleared first, so the 1 expected below can only come from the locate.
        ViewParams.*r.shown = 0;
        g_solarBodies[r.body].ra = r.ra;
        g_solarBodies[r.body].dec = r.dec;
        // Capturing r by reference works because Dispatch runs the step within the same loop pass.
        QueueDialogStep([&r](QDialog& d) {
            Select(d, 3500, r.body);
            return static_cast<CLocateSolarSystemObjectDlg&>(d).OnLocateBody();
        });
        ASSERT_TRUE(registry_.Dispatch(kCmdLocateSolarSystemObject));
        EXPECT_FLOAT_EQ(g_chartCentreRa, r.ra) << r.body;
        EXPECT_EQ(g_chartCentreDec, r.dec) << r.body;
        EXPECT_EQ(g_lastCentreDec, r.dec) << "the copies follow";
        EXPECT_EQ(ViewParams.*r.shown, 1) << "its group is shown";
        ASSERT_EQ(g_boxes.size(), 1u);
        // The middle of the plot, (left + right + 1) / 2 and (top + bottom + 1) / 2.
        EXPECT_EQ(g_boxes[0].kind, 6);
        EXPECT_EQ(g_boxes[0].x, 410);
        EXPECT_EQ(g_boxes[0].y, 320);
    }
}

TEST_F(SolarDialogsTest, ABodyWithoutAPlaceStaysOpenWithTheMessage)
{
    CLocateSolarSystemObjectDlg d;
    d.OnInitDialog();
    // A marker value: finding it unchanged later shows that the chart was not centred.
    g_chartCentreRa = 5.0f;
    Select(d, 3500, 20);   // a satellite: never computed
    EXPECT_EQ(d.OnLocateBody(), 0);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Data for this object is not available."});
    EXPECT_FLOAT_EQ(g_chartCentreRa, 5.0f);
    EXPECT_TRUE(g_boxes.empty());
    auto* tracks = qobject_cast<QListWidget*>(DialogControl(&d, 3502));
    ASSERT_EQ(tracks->count(), 1) << "no planets.trk in a fresh program folder";
    EXPECT_EQ(tracks->item(0)->text(), QStringLiteral("No Tracks Defined"));
    EXPECT_EQ(d.OnLocateTrack(), 0);
}

TEST_F(SolarDialogsTest, HubStoresItsChecksOnOkOnly)
{
    ViewParams.ssShowComets = 0;
    ViewParams.planetTrackFlags[5] = 0;
    auto script = [](bool ok) {
        QueueDialogStep([ok](QDialog& d) {
            qobject_cast<QCheckBox*>(DialogControl(&d, 3506))->setChecked(true);
            qobject_cast<QCheckBox*>(DialogControl(&d, 3520))->setChecked(true);   // Jupiter's track
            auto& hub = static_cast<CComputeSelectSolarSystemObjectsDlg&>(d);
            return ok ? hub.OnOK() : hub.OnCancel();
        });
    };
    // Cancel has to run first. After an OK the flags would already be 1, and the check for 0 would
    // prove nothing.
    script(false);
    ASSERT_TRUE(registry_.Dispatch(kCmdSelectComputeObjects));
    EXPECT_EQ(ViewParams.ssShowComets, 0);
    EXPECT_EQ(ViewParams.planetTrackFlags[5], 0);
    script(true);
    ASSERT_TRUE(registry_.Dispatch(kCmdSelectComputeObjects));
    EXPECT_EQ(ViewParams.ssShowComets, 1);
    EXPECT_EQ(ViewParams.planetTrackFlags[5], 1);
    EXPECT_EQ(DialogsRun().back(), "Compute / Select Solar System Objects");
}

TEST_F(SolarDialogsTest, SatellitesFollowThePlanetsBox)
{
    CComputeSelectSolarSystemObjectsDlg d;
    ViewParams.ssShowPlanets = 0;
    d.OnInitDialog();
    EXPECT_FALSE(DialogControl(&d, 3503)->isEnabled());
    // click() emits the signal that runs OnPlanets; setChecked would not.
    qobject_cast<QCheckBox*>(DialogControl(&d, 3502))->click();
    EXPECT_TRUE(DialogControl(&d, 3503)->isEnabled());
    // Only ticks the boxes; the OnOK that follows carries them into ViewParams.
    d.OnAllTracks(true);
    (void)d.OnOK();
    for (int body = 0; body < kPlanetTrackBodies; ++body)
        EXPECT_EQ(ViewParams.planetTrackFlags[body], 1) << body;
}

TEST_F(SolarDialogsTest, EveryHubAndLocateButtonHasItsDialog)
{
    CComputeSelectSolarSystemObjectsDlg hub;
    hub.OnInitDialog();
    // Checks that the buttons exist and are enabled, without pressing them, so no computation
    // starts.
    for (int32_t id : {3504, 3505, 3507, 3509, 3510, 3511, 3525, 3526, 3528, 3530})
        EXPECT_TRUE(DialogControl(&hub, id)->isEnabled()) << id;
    CLocateSolarSystemObjectDlg locate;
    locate.OnInitDialog();
    for (int32_t id : {3501, 3503, 3504, 3505, 3506, 3507})
        EXPECT_TRUE(DialogControl(&locate, id)->isEnabled()) << id;
}
