#include "solarsys/planet_track_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_dialogs.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

void SetText(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

}  // namespace

// One row per check of the dialog (its field order); a refused request
// stores nothing, the time-zone choice included.
TEST(PlanetTrackDialogTest, Validation)
{
    const struct {
        int32_t control;
        const char* text;
        const char* message;   // nullptr: accepted
    } rows[] = {
        {3501, "2101", "Year is out of range (1900 to 2100)."},
        {3502, "0", "Month is out of range."},
        {3503, "14.5", "Invalid value for Starting Day."},   // the header keeps whole days
        {3503, "32", "Starting Day is out of range."},
        {3503, "14.0", nullptr},                             // a whole day may be typed as a real
        {3503, "000000014", "Invalid value for Starting Day."},   // at most 8 characters
        {3504, "24", "Time hours is out of range.\nValid range is 0 to 23."},
        {3505, "x", "Invalid value for Starting Minute."},
        {3515, "", "Time interval cannot be 0."},            // Moon: 2 points need a step
        {3513, "", nullptr},                                 // Sun: 1 point, no step needed
        {3512, "101", "Number of points is out of range.\nMust be between 1 and 100."},
        {3518, "2.5", "Invalid value for interval hour."},
        {3513, "1e306", "Interval days is out of range.\nValid range is 0 to 36525."},
        {3515, "36525.01", "Interval days is out of range.\nValid range is 0 to 36525."},
        {3516, "876601", "Interval hours is out of range.\nValid range is 0 to 876600."},
        {3515, "36525", nullptr},
        {3517, "0.25", nullptr},
    };
    for (const auto& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        g_planetTrackParams.sunPoints = 1;
        g_planetTrackParams.moonPoints = 2;
        g_planetTrackParams.useUt = 0;
        const PlanetTrackHeader before = g_planetTrackParams;
        CComputeSunMoonPlanetTracksDlg d;
        d.OnInitDialog();
        SetControlChecked(&d, 3507, true);
        SetText(d, row.control, row.text);
        const int32_t result = d.OnOK();
        if (row.message == nullptr) {
            EXPECT_EQ(result, kDialogOk) << row.text;
            EXPECT_EQ(g_planetTrackParams.useUt, 1);
            EXPECT_TRUE(MessagesShown().empty()) << MessagesShown()[0];
        } else {
            EXPECT_EQ(result, 0) << row.text;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
            EXPECT_EQ(g_planetTrackParams.useUt, before.useUt) << row.text;
            EXPECT_EQ(g_planetTrackParams.startYear, before.startYear) << row.text;
        }
    }
    EXPECT_DOUBLE_EQ(g_planetTrackParams.planetStepDays, 0.25);
    EXPECT_EQ(g_planetTrackParams.planetStepDecimals, 2);
}

// The hub's "Create Planet Tracks" (Select / Compute Objects): a negative step
// is refused even for a group of one point, whose step the computation never
// uses, because planets.trk's own reader refuses the file for it and every
// planet track would vanish. The field keeps the focus; a sound step then
// writes a file the reader accepts.
TEST(PlanetTrackDialogTest, ANegativeStepIsRefusedThroughTheHub)
{
    const struct {
        int32_t days, hours;        // the one-point group's step fields
        const char* daysText;
        const char* hoursText;
    } rows[] = {
        {3513, 3514, "-1", ""},     // Sun
        {3515, 3516, "0", "-2"},    // Moon: hours alone below 0
        {3517, 3518, "-0.5", "6"},  // planets: -0.25 days in all
    };
    for (const auto& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        std::remove(kPlanetTracksFileName);
        g_planetTrackParams.sunPoints = 1;
        g_planetTrackParams.moonPoints = 1;
        g_planetTrackParams.planetPoints = 1;
        CommandRegistry registry;
        ConnectSolarSystemDialogs(registry, nullptr);
        int32_t refused = -1;
        QString focused;
        QueueDialogStep([](QDialog& hub) {
            qobject_cast<QPushButton*>(DialogControl(&hub, 3525))->click();
            return static_cast<CComputeSelectSolarSystemObjectsDlg&>(hub).OnCancel();
        });
        QueueDialogStep([&](QDialog& d) {
            auto& tracks = static_cast<CComputeSunMoonPlanetTracksDlg&>(d);
            SetText(d, row.days, row.daysText);
            SetText(d, row.hours, row.hoursText);
            refused = tracks.OnOK();
            focused = d.focusWidget() == nullptr ? QString() : d.focusWidget()->objectName();
            SetText(d, row.days, "1");
            SetText(d, row.hours, "");
            return tracks.OnOK();
        });
        ASSERT_TRUE(registry.Dispatch(kCmdSelectComputeObjects)) << row.daysText;
        EXPECT_EQ(refused, 0) << row.daysText;
        EXPECT_EQ(focused, QString::number(row.days)) << row.daysText;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Time interval cannot be negative."}) << row.daysText;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &bytes)) << row.daysText;
        PlanetTrackHeader read;
        EXPECT_TRUE(CheckPlanetTracksFile(bytes, &read)) << row.daysText;
    }
    std::remove(kPlanetTracksFileName);
}

// A step of about 1e306 days wrote a planets.trk whose dates are not numbers,
// which the reader then set aside (every track vanished); 1e300 gave a false
// "Error reading file PLANETS.BIN". The step has a range: typed into the
// shown dialog and OK clicked as a user does, the days field is refused with
// its range message and gets the focus back with its text selected. The
// longest step allowed writes a file the reader keeps, and says nothing a
// one-day step would not say.
TEST(PlanetTrackDialogTest, AHugeStepIsRefusedWithItsRange)
{
    ResetGlobalsForTest();
    ClearDialogScript();
    WriteFixtureSeriesFiles();
    std::remove(kPlanetTracksFileName);
    g_solarSysHooks.showMessage = [](const char* text) { ShowMessageOk(text); };
    g_planetTrackParams.sunPoints = 100;
    g_planetTrackParams.moonPoints = 100;
    g_planetTrackParams.planetPoints = 100;

    // Types text into a field of the shown dialog and clicks the OK button,
    // the events going to the top-level window.
    auto typeAndClickOk = [](QDialog& d, int32_t field, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(DialogControl(&d, field));
        QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {}, edit->mapTo(&d, edit->rect().center()));
        edit->selectAll();
        for (const char* c = text; *c != '\0'; ++c)
            QTest::keyClick(d.windowHandle(), *c);
        auto* ok = qobject_cast<QPushButton*>(DialogControl(&d, kDialogOk));
        QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&d, ok->rect().center()));
    };
    struct Seen {
        QString focused, selected;
        bool open = false;
    };
    std::vector<Seen> seen;
    for (const char* huge : {"1e306", "1e300", "36526"}) {
        ClearMessageScript();
        QueueDialogStep([&](QDialog& d) {
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            typeAndClickOk(d, 3517, huge);
            auto* edit = qobject_cast<QLineEdit*>(DialogControl(&d, 3517));
            seen.push_back({d.focusWidget() != nullptr ? d.focusWidget()->objectName() : QString(),
                            edit->selectedText(), d.isVisible()});
            return static_cast<CComputeSunMoonPlanetTracksDlg&>(d).OnCancel();
        });
        EXPECT_FALSE(RunComputePlanetTracks(nullptr)) << huge;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Interval days is out of range.\nValid range is 0 to 36525."})
            << huge;
        ASSERT_EQ(seen.size(), 1u) << huge;
        EXPECT_TRUE(seen[0].open) << huge;
        EXPECT_EQ(seen[0].focused, QStringLiteral("3517")) << huge;
        EXPECT_EQ(seen[0].selected, QString::fromLatin1(huge)) << huge;
        seen.clear();
        EXPECT_FALSE(std::filesystem::exists(kPlanetTracksFileName)) << huge;
    }

    // A one-day step, then the longest: the same messages, a file kept.
    std::vector<std::vector<std::string>> said;
    for (const char* step : {"1", "36525"}) {
        ClearMessageScript();
        QueueDialogStep([&](QDialog& d) {
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            typeAndClickOk(d, 3517, step);
            return d.result();
        });
        ASSERT_TRUE(RunComputePlanetTracks(nullptr)) << step;
        std::vector<uint8_t> bytes;
        PlanetTrackHeader header;
        EXPECT_EQ(ReadPlanetTracksFile(&bytes, &header), kPlanetTracksOk) << step;
        EXPECT_EQ(header.planetStepDays, std::atof(step)) << step;
        said.push_back(MessagesShown());
    }
    EXPECT_EQ(said[1], said[0]);
    std::remove(kPlanetTracksFileName);
    g_solarSysHooks = SolarSysHooksRecord{};
}
