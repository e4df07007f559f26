#include "solarsys/solar_filter_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

class SolarFilterDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        ConnectSolarFilterDialogs(registry_);
    }
    CommandRegistry registry_;
};

void Type(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

void Check(QDialog& d, int32_t id, bool on) { qobject_cast<QAbstractButton*>(DialogControl(&d, id))->setChecked(on); }

}  // namespace

TEST_F(SolarFilterDialogsTest, FaintLimitsAreCheckedBeforeAnythingIsStored)
{
    struct Row {
        const char *comet, *asteroid;
        const char* message;   // nullptr: stored
    } rows[] = {
        {"1.0", "25.0", nullptr},
        {"0.9", "12", "Mag Faint Limit out of range.\nValid range is 1.0 to 25.0."},
        {"14", "25.1", "Mag Faint Limit out of range.\nValid range is 1.0 to 25.0."},
        {"abc", "12", "Invalid value for Magnitude Faint Limit."},
        {"", "12", "Invalid value for Magnitude Faint Limit."},
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        ViewParams.cometMagLimit = 20.0f;
        ViewParams.minorMagLimit = 12.0f;
        ViewParams.cometPlotAnyMag = 0;
        CCometAsteroidFiltersDlg d;
        d.OnInitDialog();
        Type(d, 3501, r.comet);
        Type(d, 3503, r.asteroid);
        Check(d, 3505, true);
        const int32_t result = d.OnOK();
        if (r.message == nullptr) {
            EXPECT_EQ(result, kDialogOk) << r.comet;
            EXPECT_FLOAT_EQ(ViewParams.cometMagLimit, 1.0f);
            EXPECT_FLOAT_EQ(ViewParams.minorMagLimit, 25.0f);
            EXPECT_EQ(ViewParams.cometPlotAnyMag, 1);
        } else {
            EXPECT_EQ(result, 0) << r.comet;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{r.message}) << r.comet << " / " << r.asteroid;
            EXPECT_FLOAT_EQ(ViewParams.cometMagLimit, 20.0f);
            EXPECT_EQ(ViewParams.cometPlotAnyMag, 0) << "stored on OK only";
        }
    }
}

TEST_F(SolarFilterDialogsTest, ClassBoxesBecomeBitsAndTheFilterSwitch)
{
    struct Row {
        std::vector<int32_t> boxes;
        uint8_t orbit, classA, classB, survey;
        int32_t filterOn;
    } rows[] = {
        {{}, 0, 0, 0, 0, 0},
        {{3600, 3604}, 0x11, 0, 0, 0, 1},             // ECAs and Outer Planet: bits 0 and 4
        {{3605, 3611}, 0, 0x41, 0, 0, 1},             // MPC critical 1 and 7
        {{3612, 3617}, 0, 0, 0x21, 0, 1},             // Lowell 5 and 10
        {{3618, 3622}, 0, 0, 0, 0x11, 1},             // PLS and T-1
    };
    for (const Row& r : rows) {
        ViewParams.asteroidOrbitMask = 0xFF;
        CCometAsteroidFiltersDlg d;
        d.OnInitDialog();
        for (int32_t id = 3600; id <= 3622; ++id)
            Check(d, id, false);
        for (int32_t id : r.boxes)
            Check(d, id, true);
        ASSERT_EQ(d.OnOK(), kDialogOk);
        EXPECT_EQ(ViewParams.asteroidOrbitMask, r.orbit);
        EXPECT_EQ(ViewParams.minorClassMaskA, r.classA);
        EXPECT_EQ(ViewParams.minorClassMaskB, r.classB);
        EXPECT_EQ(ViewParams.asteroidSurveyMask, r.survey);
        EXPECT_EQ(g_minorFilterOn, r.filterOn);
    }
}

TEST_F(SolarFilterDialogsTest, LabelsRoundTripAndCancelKeepsThem)
{
    ViewParams.ssEndLabelDate = 3;
    ViewParams.ssMidLabelTime = 2;
    QueueDialogStep([](QDialog& d) {
        Check(d, 3508, true);   // end points: J.D. (UT)
        Check(d, 3609, true);   // interior time: None
        Check(d, 3501, true);   // end points: magnitude
        return static_cast<CSolarSystemObjectLabelsDlg&>(d).OnCancel();
    });
    ASSERT_TRUE(registry_.Dispatch(kCmdSolarSysLabelOptions));
    EXPECT_EQ(ViewParams.ssEndLabelDate, 3);
    EXPECT_EQ(ViewParams.ssMidLabelTime, 2);
    QueueDialogStep([](QDialog& d) {
        Check(d, 3508, true);
        Check(d, 3609, true);
        Check(d, 3501, true);
        return static_cast<CSolarSystemObjectLabelsDlg&>(d).OnOK();
    });
    ASSERT_TRUE(registry_.Dispatch(kCmdSolarSysLabelOptions));
    EXPECT_EQ(ViewParams.ssEndLabelDate, 5);
    EXPECT_EQ(ViewParams.ssMidLabelTime, 0);
    EXPECT_EQ(ViewParams.ssEndLabelMag, 1);
    EXPECT_EQ(DialogsRun().back(), "Solar System Object Labels");
}
