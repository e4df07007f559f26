// Tests of the field navigation dialogs: what each stores, what it refuses,
// and that a refused field leaves every setting as it was.
#include "shell/navigation/navigation_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// The result is used without a null check by the helpers below, so a number with no line edit
// would crash the test rather than fail it.
QLineEdit* Edit(QDialog& d, int id) { return d.findChild<QLineEdit*>(QString::number(id)); }
QString Text(QDialog& d, int id) { return Edit(d, id)->text(); }
void Type(QDialog& d, int id, const char* text) { Edit(d, id)->setText(QString::fromLatin1(text)); }
// setChecked changes the state but does not emit clicked, so no handler runs. Tests that need a
// handler's effect call OnPreset, OnRadio or OnKeypad directly.
void Click(QDialog& d, int id) { d.findChild<QAbstractButton*>(QString::number(id))->setChecked(true); }

// Gives each test fresh globals, empty dialog and message scripts, and a plot twice as wide as it
// is high, so a mix-up of width and height shows up as a factor of two.
class NavigationDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearDialogScript();
        ClearMessageScript();
        g_chartWidthPx = 800;
        g_chartHeightPx = 400;
    }
    // Removes any queued dialog step a test did not use up, so it cannot answer a dialog in a
    // later one.
    void TearDown() override { ClearDialogScript(); }
};

// The typed "2" is 7200 arc seconds. As height it gives a width of 7200 * 800 / 400 = 14400; as
// width it gives a height of 3600. Both stored values are checked, since OnOK derives one from the
// other.
TEST_F(NavigationDialogsTest, FieldSizeByHeightOrWidth)
{
    const struct {
        int axisRadio;
        const char* typed;
        float field;
        float width;
        const char* source;
    } cases[] = {
        {3700, "2", 7200.0f, 14400.0f, "height typed, width by the plot's shape"},
        {3701, "2", 3600.0f, 7200.0f, "width typed on a 2:1 plot: height 1 degree"},
        {3700, "0 90", 5400.0f, 10800.0f, "minutes beyond 59 count"},
    };
    for (const auto& c : cases) {
        CSetFieldSizeDlg d;
        d.OnInitDialog();
        Click(d, c.axisRadio);
        Type(d, 3600, c.typed);
        EXPECT_EQ(d.OnOK(), kDialogOk) << c.source;
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, c.field) << c.source;
        EXPECT_FLOAT_EQ(ChartState.fieldWidth, c.width) << c.source;
        EXPECT_EQ(ViewParams.fieldSizeAxis, c.axisRadio == 3701 ? 1 : 0) << c.source;
    }
}

// Two texts that do not parse and two just outside the range: 59 arc seconds is one below the 1'
// minimum, and 180 0 1 is 648001, one above the maximum.
TEST_F(NavigationDialogsTest, FieldSizeRefusalsKeepTheField)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Invalid value for Field Size."},
        {"abc", "Invalid value for Field Size."},
        {"0 0 59", "Field Size is out of range.\nValid range is 1' to 180 deg."},
        {"180 0 1", "Field Size is out of range.\nValid range is 1' to 180 deg."},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the comparison below sees the message of this row alone.
        ClearMessageScript();
        // A valid size, 10 degrees, that none of the rows would produce, so a refused entry that
        // was stored anyway would be noticed.
        ViewParams.fieldSize = 36000.0f;
        CSetFieldSizeDlg d;
        d.OnInitDialog();
        Type(d, 3600, c.typed);
        EXPECT_EQ(d.OnOK(), kDialogStaysOpen) << c.typed;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, 36000.0f) << c.typed;
    }
}

TEST_F(NavigationDialogsTest, CurrentFieldAndPresetsAndKeypad)
{
    ViewParams.fieldSize = 5430.0f;   // 1 deg 30' 30"
    CSetFieldSizeDlg d;
    d.OnInitDialog();
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("3601"))->text(), QString::fromUtf8("1°  30'  30\""));
    // Index 4 of the preset table, the 1.25° radio.
    d.OnPreset(3524);
    EXPECT_EQ(Text(d, 3600), QStringLiteral("1 15"));
    d.OnKeypad(3513);   // clear
    d.OnKeypad(3512);   // back on an empty field
    EXPECT_EQ(Text(d, 3600), QString());
    // The keys are 2, space, 5, point, 5: in this dialog 3510 is the space and 3511 the point.
    for (int id : {3502, 3510, 3505, 3511, 3505})   // "2 5.5"
        d.OnKeypad(id);
    EXPECT_EQ(Text(d, 3600), QStringLiteral("2 5.5"));
    EXPECT_EQ(Edit(d, 3600)->cursorPosition(), 5) << "the caret stays at the end";
}

// Loads a centre into the fields and accepts it unchanged. The first row has zero degrees south,
// where the sign survives only as a character; the last has the largest declination the dialog
// accepts, 323940 arc seconds.
TEST_F(NavigationDialogsTest, LoadCurrentWritesTheSignEvenForZeroDegrees)
{
    const struct {
        float ra;
        int32_t dec;
        const char* raText;
        const char* decText;
    } cases[] = {
        {19800.5f, -1800, "5  30  0.500", "-0  30  0"},
        {0.0f, 0, "0  0  0.000", "+0  0  0"},
        {86399.0f, 323940, "23  59  59.000", "+89  59  0"},
    };
    for (const auto& c : cases) {
        g_chartCentreRa = c.ra;
        g_chartCentreDec = c.dec;
        CSetCenterCoordinatesDlg d;
        d.OnInitDialog();
        d.OnLoadCurrent();
        EXPECT_EQ(Text(d, 3600), QString::fromLatin1(c.raText));
        EXPECT_EQ(Text(d, 3601), QString::fromLatin1(c.decText));
        ASSERT_EQ(d.OnOK(), kDialogOk);
        // RA passes through text with three decimals and a float, so it is compared with a
        // tolerance. Dec is in whole arc seconds and must match exactly.
        EXPECT_NEAR(g_chartCentreRa, c.ra, 0.001);
        EXPECT_EQ(g_chartCentreDec, c.dec) << "loaded text reads back to the same centre";
    }
}

// Three stages in one dialog: a bad RA, a cancelled epoch and an accepted one. The queued steps
// act in place of the user when OnPrecess runs the nested dialog.
TEST_F(NavigationDialogsTest, PrecessRefusesABadRaBeforeAskingTheEpoch)
{
    CSetCenterCoordinatesDlg d;
    d.OnInitDialog();
    Type(d, 3600, "xx");
    Type(d, 3601, "10 0 0");
    d.OnPrecess();
    EXPECT_TRUE(DialogsRun().empty()) << "Select Epoch never opens";
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Invalid value for RA."});

    g_entryEpoch = 1950.0f;
    Type(d, 3600, "0 0 0");
    QueueDialogStep([](QDialog& e) {
        // A valid epoch is typed before cancelling, so the test shows that Cancel discards it and
        // not merely that nothing was entered.
        Type(e, 3600, "2000");
        return static_cast<CSelectEpochDlg&>(e).OnCancel();
    });
    d.OnPrecess();
    EXPECT_FLOAT_EQ(g_entryEpoch, 1950.0f) << "cancelled: the epoch stays";
    EXPECT_EQ(Text(d, 3600), QStringLiteral("0 0 0")) << "and the fields as typed";

    // Accepts the epoch text as it stands, which OnInitDialog filled from g_entryEpoch, so
    // precession starts from 1950.
    QueueDialogStep([](QDialog& e) { return static_cast<CSelectEpochDlg&>(e).OnOK(); });
    Type(d, 3600, "5 0 0");
    Type(d, 3601, "20 0 0");
    d.OnPrecess();   // from B1950: RA grows by about 2.7 minutes of time here
    EXPECT_FLOAT_EQ(g_entryEpoch, 1950.0f);
    // Hours and minutes are compared but the seconds are left open, so the test does not depend on
    // the last digits of the precession formula.
    EXPECT_TRUE(Text(d, 3600).startsWith(QStringLiteral("5  2  "))) << Text(d, 3600).toStdString();
}

// Both limits are accepted and a tenth of a year beyond either is not. The last row fails earlier,
// in parsing, and the results alone are compared here.
TEST_F(NavigationDialogsTest, EpochBounds)
{
    const struct {
        const char* typed;
        int32_t result;
    } cases[] = {{"1600", kDialogOk}, {"2100", kDialogOk}, {"1599.9", kDialogStaysOpen},
                 {"2100.1", kDialogStaysOpen}, {"x", kDialogStaysOpen}};
    for (const auto& c : cases) {
        CSelectEpochDlg d;
        d.OnInitDialog();
        Type(d, 3600, c.typed);
        EXPECT_EQ(d.OnOK(), c.result) << c.typed;
    }
}

TEST_F(NavigationDialogsTest, ZoomOptionsStoreNothingUntilEveryFieldPasses)
{
    ViewParams.presetField1 = 3600.0f;
    ViewParams.presetField2 = 108000.0f;
    ViewParams.autoZoomFactor = 0.5f;
    CZoomPresetFieldOptionsDlg d;
    d.OnInitDialog();
    EXPECT_EQ(Text(d, 3700), QStringLiteral("1  00  00"));
    EXPECT_EQ(Text(d, 3701), QStringLiteral("30  00  00"));
    Type(d, 3700, "2");
    Type(d, 3701, "3");
    // The presets above are valid and are checked before this field, so storing them one by one
    // would already have changed them by the time this fails.
    Type(d, 3610, "10");   // out of range
    EXPECT_EQ(d.OnOK(), kDialogStaysOpen);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Zoom Preset is out of range."});
    EXPECT_FLOAT_EQ(ViewParams.presetField1, 3600.0f) << "no preset stored before a later field failed";
    EXPECT_FLOAT_EQ(ViewParams.presetField2, 108000.0f);

    // Now below the lower limit of 0.1, where the first attempt was above the upper one of 9.9.
    Type(d, 3610, "0.05");
    EXPECT_EQ(d.OnOK(), kDialogStaysOpen);
    // Replaces the refused text with the radio's caption, after which all the fields pass and
    // everything is stored together.
    d.OnRadio(3501);   // "0.33"
    ASSERT_EQ(d.OnOK(), kDialogOk);
    EXPECT_FLOAT_EQ(ViewParams.autoZoomFactor, 0.33f);
    EXPECT_FLOAT_EQ(ViewParams.presetField1, 7200.0f);
    CZoomPresetFieldOptionsDlg again;
    again.OnInitDialog();
    // The field shows one decimal, although 0.33 was stored.
    EXPECT_EQ(Text(again, 3610), QStringLiteral("0.3"));
}

// The radio expected on opening is 3510 minus the step in tenths: 0.8 gives 3502, 0.3 gives 3507,
// which does not exist, and 351 gives a number far outside the list.
TEST_F(NavigationDialogsTest, PanOverlapKeepsAStepNoRadioMatches)
{
    const struct {
        float step;
        int checked;       // radio checked on opening, 0 none
        int choose;        // radio the user picks, 0 none
        float stored;
        const char* source;
    } cases[] = {
        {0.8f, 3502, 0, 0.8f, "default: 0.2 overlap checked"},
        {0.8f, 3502, 3509, 0.1f, "0.9 overlap stores 0.1"},
        {0.3f, 0, 0, 0.3f, "0.3 has no radio: the step stays"},
        {351.0f, 0, 0, 0.8f, "a damaged step becomes the default, not 351 fields"},
    };
    for (const auto& c : cases) {
        ViewParams.panStep = c.step;
        CPanOverlapDlg d;
        d.OnInitDialog();
        // Stays 0 if no radio is checked, matching the 0 used in the table for "none".
        int checked = 0;
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->isChecked())
                checked = r->objectName().toInt();
        EXPECT_EQ(checked, c.checked) << c.source;
        if (c.choose != 0)
            Click(d, c.choose);
        ASSERT_EQ(d.OnOK(), kDialogOk);
        // The stored step is computed as one minus a multiple of 0.1 in float arithmetic, so it is
        // compared with a small tolerance.
        EXPECT_NEAR(ViewParams.panStep, c.stored, 1e-6) << c.source;
    }
}

// Huge, infinite and NaN parts must end in the range message, before a conversion to integer could
// meet them. The rows "89 59 0" and "89 59 1" sit on either side of the Dec limit, and "23 59
// 59.99" lies just below 24 hours.
TEST_F(NavigationDialogsTest, CentreCoordinatesTooLargeOrNotFiniteGetTheRangeMessage)
{
    struct Row {
        const char* ra;
        const char* dec;
        const char* message;   // "" accepted
    };
    const char* const raRange = "RA is out of range.\nValid range is 0 to 23.999999h.";
    const char* const decRange = "Dec is out of range.\nValid range is +/- 89d 59'.";
    const Row rows[] = {
        {"1 2 3", "1e10", decRange},
        {"1 2 3", "-1e10", decRange},
        {"1 2 3", "inf", decRange},
        {"1 2 3", "+nan", decRange},   // a leading n would be the northern sign
        {"1 2 3", "-inf", decRange},
        {"1 2 3", "1e30 -1e30 5", decRange},
        {"1 2 3", "89 59 0", ""},
        {"1 2 3", "89 59 1", decRange},
        {"1e10", "10 0 0", raRange},
        {"nan", "10 0 0", raRange},
        {"inf", "10 0 0", raRange},
        {"1e30 -1e30", "10 0 0", raRange},
        {"23 59 59.99", "-89 59", ""},
    };
    for (const Row& row : rows) {
        ClearMessageScript();
        // An arbitrary mark: no accepted row sets 7, so a refused entry that reached the centre
        // would show.
        g_chartCentreDec = 7;
        CSetCenterCoordinatesDlg d;
        d.OnInitDialog();
        Type(d, 3600, row.ra);
        Type(d, 3601, row.dec);
        const bool accepted = row.message[0] == '\0';
        EXPECT_EQ(d.OnOK(), accepted ? kDialogOk : kDialogStaysOpen) << row.ra << " / " << row.dec;
        if (accepted) {
            EXPECT_TRUE(MessagesShown().empty());
        } else {
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.ra << " / " << row.dec;
            EXPECT_EQ(g_chartCentreDec, 7) << "a refused entry keeps the centre";
        }
    }
}

TEST_F(NavigationDialogsTest, ZoomFieldQuestionStoresTheCheckBoxEitherWay)
{
    {
        CZoomFieldDlg d;
        const auto* question = d.findChild<QLabel*>(QStringLiteral("1000"));
        ASSERT_NE(question, nullptr) << "the question stands in the body, not only in the title";
        EXPECT_EQ(question->text(), QStringLiteral("Zoom Field?"));
    }
    for (bool ok : {true, false}) {
        // Reset to 1 for each answer, so the 0 expected below must have been written by the dialog
        // in this round.
        GlobalParams.confirmZoom = 1;
        CZoomFieldDlg d;
        d.findChild<QCheckBox*>(QStringLiteral("3500"))->setChecked(true);
        EXPECT_EQ(ok ? d.OnOK() : d.OnCancel(), ok ? kDialogOk : kDialogCancel);
        EXPECT_EQ(GlobalParams.confirmZoom, 0);
    }
    // Answers Yes without touching the check box, so the last two lines cover both the return
    // value and the clear-box case.
    QueueDialogStep([](QDialog& d) { return static_cast<CZoomFieldDlg&>(d).OnOK(); });
    EXPECT_EQ(ConfirmZoomField(), 1);
    EXPECT_EQ(GlobalParams.confirmZoom, 1) << "box clear: keep asking";
}

} // namespace
