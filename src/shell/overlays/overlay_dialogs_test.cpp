/*
 * Exercises the overlay dialogs by standing in for the user. A dialog test puts known values into
 * the global settings, builds a dialog, calls OnInitDialog so that the controls take those values,
 * then edits the controls and calls OnOK or cancels. The results are read back from the globals,
 * from the recorded messages, from the focused control, or by opening a second dialog.
 * OnInitDialog has to come after the globals are set and before any edit, since it fills the
 * controls. Settings, message script and dialog script are shared by the whole process, and some
 * dialogs also read and write list files in the working directory.
 */
#include "shell/overlays/overlay_dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

// Gives every test fresh globals and empty scripts, so no test depends on the one before it. SetUp
// runs once per test, not once per table row, which is why the loops below clear the messages and
// preset the globals again. Tests that need a list file to be absent remove it themselves.
class OverlayDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
    }
};

// The rings in use change only when all three entries pass; a refused entry
// followed by Cancel keeps the user's rings (the old dialog reset them to
// 30/120/240 before reading).
TEST_F(OverlayDialogsTest, TelradRingsAreStoredOnlyWhenAllPass)
{
    // ring1 to ring3 are the values expected in ViewParams afterwards. Refused rows repeat the
    // presets 45, 100 and 200; in "blank outer" the first two entries are valid, yet 35 and 90
    // must not be stored.
    struct Row {
        const char* what;
        const char* inner;
        const char* middle;
        const char* outer;
        bool accepted;
        int refusedField;   // control number focused on refusal
        float ring1, ring2, ring3;
    } rows[] = {
        {"all numbers", "35", "90.5", "0", true, 0, 35.0f, 90.5f, 0.0f},
        {"outer of -1 means not drawn", "35", "90", "-1", true, 0, 35.0f, 90.0f, -1.0f},
        {"middle not a number", "35", "abc", "200", false, 3501, 45.0f, 100.0f, 200.0f},
        {"inner of 0", "0", "90", "200", false, 3500, 45.0f, 100.0f, 200.0f},
        {"inner negative", "-5", "90", "200", false, 3500, 45.0f, 100.0f, 200.0f},
        {"an infinity", "35", "inf", "200", false, 3501, 45.0f, 100.0f, 200.0f},
        {"not a number at all", "nan", "90", "200", false, 3500, 45.0f, 100.0f, 200.0f},
        {"blank outer", "35", "90", "", false, 3502, 45.0f, 100.0f, 200.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The recorded messages add up, so without this the check for exactly one message would
        // fail from the second refused row on.
        ClearMessageScript();
        // These presets differ from every accepted entry, so a ring that was stored too early or
        // not at all shows up.
        ViewParams.telradRing1 = 45.0f;
        ViewParams.telradRing2 = 100.0f;
        ViewParams.telradRing3 = 200.0f;
        CTelradRingDiametersDlg dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.field(0)->text(), "45.00");
        dialog.field(0)->setText(QString::fromLatin1(r.inner));
        dialog.field(1)->setText(QString::fromLatin1(r.middle));
        dialog.field(2)->setText(QString::fromLatin1(r.outer));
        const int32_t result = dialog.OnOK();
        EXPECT_EQ(result, r.accepted ? kDialogOk : 0);
        if (!r.accepted) {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], "Invalid value.");
            // A dialog without a focused control gives an empty name here, so the comparison fails
            // cleanly instead of dereferencing null.
            EXPECT_EQ(dialog.focusWidget() == nullptr ? QString() : dialog.focusWidget()->objectName(),
                      QString::number(r.refusedField));
            // A refusal returns 0 and leaves the dialog open, so it is ended here; the ring checks
            // below then cover refusal and Cancel together.
            dialog.done(kDialogCancel);   // the user gives up
        }
        EXPECT_FLOAT_EQ(ViewParams.telradRing1, r.ring1);
        EXPECT_FLOAT_EQ(ViewParams.telradRing2, r.ring2);
        EXPECT_FLOAT_EQ(ViewParams.telradRing3, r.ring3);
    }
}

// Magnification and field for a 2540 mm telescope: the default list's
// "32mm Wide Field" and "26mm Plossl" (worked from mag = int(F / f + 0.5),
// field = apparent x 60 x f / F).
TEST_F(OverlayDialogsTest, SelectEyepieceShowsMagnificationAndField)
{
    // Must be set before OnInitDialog, which works out the texts of the rows from it.
    g_scopeFocalLength = 2540.0f;
    // The rows used below rest on this count: row 2 is the last eyepiece and row 3 the first one
    // beyond the list.
    ASSERT_EQ(GlobalParams.eyepieceCount, 3);
    CSelectEyepieceDlg dialog;
    dialog.OnInitDialog();
    const struct {
        int row;
        const char* name;
        const char* mag;
        // Traced for row 2: 2540 / 26 + 0.5 = 98.19, cut to 98; the field is 50 x 60 x 26 / 2540 =
        // 30.7 arc minutes. For row 0, 2540 / 32 + 0.5 = 79.875 is cut to 79, not rounded up to
        // 80.
        const char* field;
    } rows[] = {{0, "32mm Wide Field", "79x", "49.1"}, {2, "26mm Plossl", "98x", "30.7"}};
    for (const auto& r : rows) {
        EXPECT_EQ(dialog.radio(r.row)->text(), r.name);
        EXPECT_EQ(dialog.magText(r.row)->text(), r.mag);
        EXPECT_EQ(dialog.fieldText(r.row)->text(), r.field);
    }
    EXPECT_FALSE(dialog.radio(3)->isEnabled()) << "rows beyond the list";
    // 2540 mm / 25.4 = 100 inches; the text relies on inches being the unit in force after the
    // reset.
    EXPECT_EQ(dialog.findChild<QLabel*>("3540")->text(), "100.0\"");
}

// A record with a focal length of 0 (from a parameter file written
// elsewhere) would divide by zero; a selection beyond the list would read an
// empty record. Neither can be chosen.
TEST_F(OverlayDialogsTest, BadEyepieceRowsCannotBeChosen)
{
    g_scopeFocalLength = 2540.0f;
    GlobalParams.eyepieces[1].focalLengthMm = 0.0f;
    ViewParams.eyepieceSel = 7;   // beyond the three in the list
    CSelectEyepieceDlg dialog;
    dialog.OnInitDialog();
    // Opening the dialog already drops a selection that cannot be used, before any click or OK.
    EXPECT_EQ(ViewParams.eyepieceSel, -1);
    EXPECT_EQ(dialog.magText(1)->text(), "");
    EXPECT_EQ(dialog.fieldText(1)->text(), "");
    EXPECT_FALSE(dialog.radio(1)->isEnabled());
    // Calling the handler directly gets past the disabled radio, so this checks that the handler
    // itself refuses the row.
    dialog.OnClickEyepiece(1);
    EXPECT_EQ(ViewParams.eyepieceSel, -1);
    EXPECT_EQ(EyepieceTrueFieldArcsec(1), 0.0f);
    // Row 0 has a good record; taking the telescope's focal length away is enough to make it
    // unselectable, because the test looks at the current global and not at a value kept by the
    // dialog.
    g_scopeFocalLength = 0.0f;
    EXPECT_FALSE(EyepieceSelectable(0)) << "no telescope focal length";
}

// A movable circle (placed = 1) leaves the chart field alone. A centred one either takes the
// eyepiece's true field (adjust = 1) or keeps the chart field unless the circle would not fit:
// 36000 stays because it exceeds 1842.5, while 1000 is widened to 1842.5.
TEST_F(OverlayDialogsTest, ChoosingAnEyepieceSetsTheTrueFieldAndTheCentredField)
{
    g_scopeFocalLength = 2540.0f;
    ViewParams.fieldSize = 36000.0f;
    struct Row {
        const char* what;
        int32_t placed, adjust;
        float field;        // chart field before, arc seconds
        float fieldAfter;
    } rows[] = {
        // "26mm Plossl": 50 x 3600 / 2540 x 26 = 1842.5 arc seconds.
        {"movable keeps the field", 1, 0, 36000.0f, 36000.0f},
        {"centred, keep, smaller true field", 0, 0, 36000.0f, 36000.0f},
        {"centred, keep, larger true field", 0, 0, 1000.0f, 50.0f * 3600.0f / 2540.0f * 26.0f},
        {"centred, adjust", 0, 1, 36000.0f, 50.0f * 3600.0f / 2540.0f * 26.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Placement, adjust rule and chart field are set anew for each row, because an accepted
        // row changes the chart field that the next one would start from.
        g_eyepieceCirclePlaced = r.placed;
        ViewParams.eyepieceAdjustField = r.adjust;
        ViewParams.fieldSize = r.field;
        CSelectEyepieceDlg dialog;
        dialog.OnInitDialog();
        dialog.OnClickEyepiece(2);
        EXPECT_EQ(dialog.OnOK(), kDialogOk);
        EXPECT_EQ(ViewParams.eyepieceSel, 2);
        // The true field is stored in every row, including the movable one where the chart field
        // does not follow it.
        EXPECT_FLOAT_EQ(g_eyepieceTrueField, 50.0f * 3600.0f / 2540.0f * 26.0f);
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, r.fieldAfter);
    }
    // "None" then OK clears the circles.
    g_eyepieceCircleCount = 4;
    CSelectEyepieceDlg dialog;
    dialog.OnInitDialog();
    // Row 2 is still selected from the loop and the circle count is 4, so both have to change for
    // the checks below to pass.
    dialog.OnNone();
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(ViewParams.eyepieceSel, -1);
    EXPECT_EQ(g_eyepieceCircleCount, 0);
}

// Calls the parser directly with a limit of nine characters. The limit cuts before the number is
// read, so the ten digits of "1234567891" give 123456789 and not a refusal. "1e39" is a proper
// decimal number but beyond the range of a float, so it is refused like "inf".
TEST_F(OverlayDialogsTest, ParseDialogNumberReadsTheFieldsStart)
{
    const struct {
        const char* text;
        bool ok;
        float value;
    } rows[] = {{"12.5", true, 12.5f},      {" 7", true, 7.0f},     {"3abc", true, 3.0f},
                {"1234567891", true, 123456789.0f},   // only nine characters are read
                {"abc", false, 0.0f},       {"", false, 0.0f},      {"inf", false, 0.0f},
                {"-nan", false, 0.0f},      {"1e39", false, 0.0f}};
    for (const auto& r : rows) {
        float v = 0.0f;
        EXPECT_EQ(ParseDialogNumber(QString::fromLatin1(r.text), 9, &v), r.ok) << r.text;
        // The value is compared only on success; nothing is expected of it after a refusal.
        if (r.ok) {
            EXPECT_FLOAT_EQ(v, r.value) << r.text;
        }
    }
}

} // namespace

namespace {

// The dialog works on its own copy in millimetres, and a unit switch converts what stands in the
// edits, typed text included: 1000 mm / 25.4 = 39.37 inches. None of it may reach GlobalParams
// without OK.
TEST_F(OverlayDialogsTest, TelescopeUnitSwitchShowsInchesAndCancelKeepsTheParameters)
{
    GlobalParams.focalLengthUnits = 1;   // mm
    GlobalParams.scopeSel = 0;
    CTelescopeFocalLengthDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.focalEdit(0)->text(), "2540.00");
    EXPECT_EQ(dialog.selectRadio(0)->text(), "Selected");
    dialog.focalEdit(1)->setText("1000");
    // setChecked moves the radio without emitting clicked, so the handler is called by hand
    // afterwards, with the new radio already checked as it would be after a real click.
    dialog.unitRadio(0)->setChecked(true);
    dialog.OnUnits(0);
    EXPECT_EQ(dialog.focalEdit(0)->text(), "100.00") << "2540 mm in inches";
    EXPECT_EQ(dialog.focalEdit(1)->text(), "39.37");
    // Cancel: the switch and the typed value never reached the parameters.
    dialog.done(kDialogCancel);
    EXPECT_EQ(GlobalParams.focalLengthUnits, 1);
    // 2286 mm is the value from before the dialog opened, not the 1000 typed into this row.
    EXPECT_FLOAT_EQ(GlobalParams.scopeFocalLength[1], 2286.0f);
}

TEST_F(OverlayDialogsTest, TelescopeRefusedUnitSwitchPutsTheRadioBack)
{
    GlobalParams.focalLengthUnits = 1;
    CTelescopeFocalLengthDlg dialog;
    dialog.OnInitDialog();
    // Below the lower limit of .1. Only the selected row can refuse a switch, so the test relies
    // on row 0 being selected after the reset.
    dialog.focalEdit(0)->setText("0.01");
    dialog.unitRadio(2)->setChecked(true);
    dialog.OnUnits(2);
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Focal Length is out of range.\nValid range is .1 to 99999.9.");
    // The radio had already moved to cm when the handler ran, so the handler has to put it back;
    // otherwise the radio would name one unit and the edits show another.
    EXPECT_TRUE(dialog.unitRadio(1)->isChecked());
    EXPECT_FALSE(dialog.unitRadio(2)->isChecked());
    // A switch carried out by mistake would show 228.60 here.
    EXPECT_EQ(dialog.focalEdit(1)->text(), "2286.00") << "still shown in mm";
}

TEST_F(OverlayDialogsTest, TelescopeOkStoresAndWritesTheNames)
{
    GlobalParams.focalLengthUnits = 2;   // cm
    CTelescopeFocalLengthDlg dialog;
    dialog.OnInitDialog();
    // The selected row has to hold a valid focal length for OK, and its value becomes the
    // telescope in use; row 7 is not selected, so its "oops" does not stop the dialog.
    dialog.OnSelectTelescope(6);
    dialog.focalEdit(6)->setText("120");
    dialog.focalEdit(7)->setText("oops");
    // Raises the edit's own length limit so that the long text gets in, which leaves the cut to 20
    // characters to the storing code.
    dialog.nameEdit(6)->setMaxLength(40);
    dialog.nameEdit(6)->setText("A description longer than twenty");
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(GlobalParams.scopeSel, 6);
    // Typed in centimetres but stored in millimetres: 120 x 10 = 1200.
    EXPECT_FLOAT_EQ(GlobalParams.scopeFocalLength[6], 1200.0f);
    EXPECT_FLOAT_EQ(GlobalParams.scopeFocalLength[7], -1.0f) << "not a number: not in use";
    EXPECT_FLOAT_EQ(g_scopeFocalLength, 1200.0f);
    // A second dialog shows what was really stored, while the first one's edits would still hold
    // the typed text. The -1 of row 7 comes back as an empty edit.
    CTelescopeFocalLengthDlg again;
    again.OnInitDialog();
    EXPECT_EQ(again.nameEdit(6)->text(), "A description longer") << "cut to 20";
    EXPECT_EQ(again.focalEdit(7)->text(), "");
}

TEST_F(OverlayDialogsTest, EyepieceDataValidation)
{
    g_scopeFocalLength = 2540.0f;
    // Each refused row has a single bad entry, so the expected message does not depend on the
    // order of the checks. The numbers lie just or well past a limit: 250 over 200, 301 over 300,
    // 1000 over 999.
    struct Row {
        const char* what;
        const char* focal;
        bool apparent;       // which field is typed
        const char* field;
        const char* message; // "" accepted
        int focus;           // control focused on refusal
    } rows[] = {
        {"focal blank", "", true, "50", "Invalid value for Focal Length.", 3540},
        {"focal 250", "250", true, "50", "Value is out of range.\nValid range is 0.1 to 200.0.", 3540},
        {"apparent blank", "10", true, "", "Field cannot be blank.", 3560},
        {"apparent text", "10", true, "wide", "Invalid value for Apparent Field.", 3560},
        {"apparent 301", "10", true, "301", "Value is out of range.\nValid range is 1.0 to 300.0.", 3560},
        {"true 1000", "10", false, "1000", "Value is out of range.\nValid range is 1.0 to 999.0.", 3580},
        {"true text", "10", false, "x", "Invalid value for True Field.", 3580},
        {"true 20", "10", false, "20", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClearMessageScript();
        // Puts the default eyepiece list back for each row. The telescope focal length in use is a
        // separate global and keeps its 2540.
        GlobalParams = GlobalParamsRecord{};
        CEyepieceDataDlg dialog;
        dialog.OnInitDialog();
        dialog.edit(3520)->setText("Test");
        dialog.edit(3540)->setText(r.focal);
        // Rows that type the true field skip this call, so they rely on "True" being the choice in
        // force when the dialog opens.
        if (r.apparent)
            dialog.OnEnterApparent(0);
        dialog.edit(r.apparent ? 3560 : 3580)->setText(r.field);
        const int32_t result = dialog.OnOK();
        if (*r.message == '\0') {
            // The field that was not typed is derived from the other one: 20 arc minutes x 2540 /
            // 10 / 60 gives an apparent field of about 84.7 degrees.
            EXPECT_EQ(result, kDialogOk);
            // The apparent field from the true field: 20 x 2540 / 10 / 60.
            EXPECT_FLOAT_EQ(GlobalParams.eyepieces[0].apparentFieldDeg, 20.0f * 2540.0f / 10.0f / 60.0f);
            continue;
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], r.message);
        // Stops the test here when nothing has the focus, since the next line dereferences the
        // pointer.
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), QString::number(r.focus));
        EXPECT_EQ(GlobalParams.eyepieceCount, 3) << "nothing stored";
    }
}

TEST_F(OverlayDialogsTest, EyepieceDataBlankNameDropsTheRowAndCompacts)
{
    g_scopeFocalLength = 2540.0f;
    const char* names[5] = {"One", "Two", "Three", "Four", "Five"};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(GlobalParams.eyepieces[i].name, sizeof GlobalParams.eyepieces[i].name, "%s", names[i]);
        // The focal lengths run from 10 to 14, one for each name, so a record can be recognised
        // after it has moved.
        GlobalParams.eyepieces[i].focalLengthMm = 10.0f + static_cast<float>(i);
        GlobalParams.eyepieces[i].apparentFieldDeg = 50.0f;
    }
    GlobalParams.eyepieceCount = 5;
    CEyepieceDataDlg dialog;
    dialog.OnInitDialog();
    // A name made of spaces counts as blank. Control 3521 is the name of row 1, "Two".
    dialog.edit(3521)->setText("   ");
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    ASSERT_EQ(GlobalParams.eyepieceCount, 4);
    const char* expected[4] = {"One", "Three", "Four", "Five"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(GlobalParams.eyepieces[i].name, expected[i]);
    // "Three" moved from row 2 to row 1 and brought its 12 mm along, so whole records move up and
    // not just the names.
    EXPECT_FLOAT_EQ(GlobalParams.eyepieces[1].focalLengthMm, 12.0f);
}

} // namespace

namespace {

// The " Scope F.L." button of Select Eyepiece: a unit switch followed by
// Cancel used to keep the switched focal lengths and write global.ovp.
TEST_F(OverlayDialogsTest, ScopeButtonWritesNothingAfterCancel)
{
    // A file left by an earlier run would make the check after Cancel fail.
    std::remove("global.ovp");
    g_scopeFocalLength = 2540.0f;
    GlobalParams.focalLengthUnits = 1;
    CSelectEyepieceDlg select;
    select.OnInitDialog();
    // The step is queued first and runs when OnScopeFocalLength opens its dialog. The cast is
    // unchecked, so the next dialog opened has to be the telescope one.
    QueueDialogStep([](QDialog& d) {
        auto& scope = static_cast<CTelescopeFocalLengthDlg&>(d);
        scope.focalEdit(0)->setText("1000");
        scope.unitRadio(0)->setChecked(true);
        scope.OnUnits(0);
        scope.done(kDialogCancel);
        return int32_t{kDialogCancel};
    });
    select.OnScopeFocalLength();
    EXPECT_EQ(GlobalParams.focalLengthUnits, 1);
    EXPECT_FLOAT_EQ(GlobalParams.scopeFocalLength[0], 2540.0f);
    EXPECT_FLOAT_EQ(g_scopeFocalLength, 2540.0f);
    EXPECT_FALSE(QFile::exists("global.ovp"));

    // The same path ended with OK does write the file, which shows that its absence above came
    // from the Cancel.
    QueueDialogStep([](QDialog& d) { return static_cast<CTelescopeFocalLengthDlg&>(d).OnOK(); });
    select.OnScopeFocalLength();
    EXPECT_TRUE(QFile::exists("global.ovp"));
}

} // namespace

namespace {

// The selected finder is judged strictly: a bad field refuses OK and stores nothing, so the valid
// "5" in row 3 is dropped too. In other rows a bad field is put right instead: 120 becomes 100,
// while text or 0.05 becomes -1, meaning no field.
TEST_F(OverlayDialogsTest, FinderFieldsAreCheckedAndStored)
{
    struct Row {
        const char* what;
        const char* selectedField;   // row 1 is selected
        const char* otherField;      // row 3
        const char* message;         // "" accepted
        float selectedAfter, otherAfter;
    } rows[] = {
        {"0.05 refused", "0.05", "5", "Value is out of range.", 4.0f, -1.0f},
        {"120 refused", "120", "5", "Value is out of range.", 4.0f, -1.0f},
        {"text refused", "wide", "5", "Invalid value.", 4.0f, -1.0f},
        {"120 elsewhere is 100", "6", "120", "", 6.0f, 100.0f},
        {"text elsewhere is -1", "6", "x", "", 6.0f, -1.0f},
        {"0.05 elsewhere is -1", "6", "0.05", "", 6.0f, -1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClearMessageScript();
        // Accepted rows overwrite these globals, so each row starts from the same finder and
        // fields.
        g_selectedFinder = 1;
        g_finderFields[1] = 4.0f;
        g_finderFields[3] = -1.0f;
        CSetFinderParametersDlg dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.fieldEdit(1)->text(), "4.00");
        EXPECT_EQ(dialog.fieldEdit(3)->text(), "") << "-1 shows empty";
        dialog.fieldEdit(1)->setText(r.selectedField);
        dialog.fieldEdit(3)->setText(r.otherField);
        const int32_t result = dialog.OnOK();
        EXPECT_EQ(result, *r.message == '\0' ? kDialogOk : 0);
        if (*r.message != '\0') {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
        }
        EXPECT_FLOAT_EQ(g_finderFields[1], r.selectedAfter);
        EXPECT_FLOAT_EQ(g_finderFields[3], r.otherAfter);
    }
    // The descriptions come back from finder.lis.
    CSetFinderParametersDlg dialog;
    dialog.OnInitDialog();
    // Exactly as long as a description may be: it has to come back whole and not run into the
    // "Telrad" that follows it.
    dialog.nameEdit(0)->setText("exactly twenty chars");
    dialog.nameEdit(1)->setText("Telrad");
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    CSetFinderParametersDlg again;
    again.OnInitDialog();
    EXPECT_EQ(again.nameEdit(0)->text(), "exactly twenty chars");
    EXPECT_EQ(again.nameEdit(1)->text(), "Telrad");
}

// Opening the CCD dialog on a missing file used to switch the units in use
// to arc minutes while the sizes in use stayed millimetres.
TEST_F(OverlayDialogsTest, CcdDialogChangesNothingUntilOk)
{
    std::remove("ccd.lis");
    g_ccdUnits = 0;
    g_ccdSelectedFrame = 1;
    g_ccdValueB = 3.4544f;
    g_ccdRightButtonAction = 1;
    {
        // The inner block destroys this dialog before the second one is built.
        CCcdPhotoFramePropertiesDlg dialog;
        dialog.OnInitDialog();
        EXPECT_TRUE(dialog.radio(3622)->isChecked()) << "the dialog shows the defaults";
        EXPECT_EQ(dialog.edit(3500)->text(), "15.0");
        dialog.done(kDialogCancel);
    }
    EXPECT_EQ(g_ccdUnits, 0);
    EXPECT_EQ(g_ccdSelectedFrame, 1);
    EXPECT_EQ(g_ccdRightButtonAction, 1);
    EXPECT_FLOAT_EQ(g_ccdValueB, 3.4544f);

    // OK with inches: the selected frame's sizes in use, in millimetres.
    CCcdPhotoFramePropertiesDlg dialog;
    dialog.OnInitDialog();
    // 3602 selects frame 2, whose width and height are the edits 3504 and 3505. Frame 1 was in
    // use, so the selection has to change as well.
    dialog.radio(3602)->setChecked(true);
    dialog.radio(3620)->setChecked(true);
    dialog.edit(3504)->setText("0.544");
    dialog.edit(3505)->setText("0.362");
    dialog.edit(3516)->setText("0.1");   // only the guider width of frame 2
    dialog.findChild<QCheckBox*>("1005")->setChecked(true);
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(g_ccdSelectedFrame, 2);
    EXPECT_EQ(g_ccdUnits, 0);
    EXPECT_EQ(g_ccdRightButtonAction, 0);
    // Half the width in millimetres: 0.544 x 25.4 / 2 = 6.9088. The half height below follows the
    // same way: 0.362 x 25.4 / 2 = 4.5974.
    EXPECT_NEAR(g_ccdValueB, 6.9088f, 1e-5f);
    EXPECT_NEAR(g_ccdChipHalfHeight, 4.5974f, 1e-5f);
    EXPECT_EQ(g_ccdShowGuiderChip, 0) << "an incomplete guider turns the guider boxes off";

    // Read back: "inches" checked, the incomplete guider shows empty.
    CCcdPhotoFramePropertiesDlg again;
    // This fills the dialog from the ccd.lis just written. The file keeps the unit the user chose,
    // so inches are shown again although the sizes in use are millimetres.
    again.OnInitDialog();
    EXPECT_TRUE(again.radio(3620)->isChecked());
    EXPECT_TRUE(again.radio(3602)->isChecked());
    EXPECT_EQ(again.edit(3504)->text(), "0.544");
    EXPECT_EQ(again.edit(3516)->text(), "");
    EXPECT_FALSE(again.findChild<QCheckBox*>("1005")->isChecked());
}

// A ccd.lis that is there but cannot be read is never written over by OK:
// the user is told what stands there, and the frame given is in force for
// the run.
TEST_F(OverlayDialogsTest, CcdOkLeavesACcdListThatCannotBeReadAsItIs)
{
    using settings_test::UnreadableKind;
    const struct {
        UnreadableKind kind;
        const char* message;
    } rows[] = {
        {UnreadableKind::kSelfLink, "The CCD frame list ccd.lis cannot be read, so it was not written over; the "
                                    "frames given are used for this run only."},
        {UnreadableKind::kFolder, "The CCD frame list ccd.lis is not a regular file, so it was not written over; "
                                  "the frames given are used for this run only."},
        {UnreadableKind::kPipe, "The CCD frame list ccd.lis is not a regular file, so it was not written over; "
                                "the frames given are used for this run only."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(settings_test::UnreadableKindName(row.kind));
        ASSERT_TRUE(settings_test::PlaceUnreadable("ccd.lis", row.kind));
        ClearMessageScript();
        CCcdPhotoFramePropertiesDlg dialog;
        dialog.OnInitDialog();
        dialog.radio(3602)->setChecked(true);
        dialog.edit(3504)->setText("20.0");
        // Goes through the button named "1" instead of calling OnOK, so the button's connection is
        // tested too.
        ClickAsUser(dialog.findChild<QPushButton*>(QStringLiteral("1")));
        EXPECT_EQ(g_ccdSelectedFrame, 2);
        // Comparing the whole list checks the wording and also that no second message was shown.
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
        EXPECT_TRUE(settings_test::StillAsPlaced("ccd.lis", row.kind));
    }
    // remove_all also deletes a folder and removes a link itself, not its target, so later tests
    // can have their own ccd.lis.
    std::filesystem::remove_all("ccd.lis");
}

TEST_F(OverlayDialogsTest, CcdSizesAreChecked)
{
    // An entry that is no number and a number outside the range get different messages: "" and "x"
    // cannot be read, while 0.01 and 100000 can but are too small and too large.
    struct Row {
        int id;
        const char* text;
        const char* message;
    } rows[] = {{3500, "", "Invalid value for CCD frame size."},
                {3501, "0.01", "Value is out of range."},
                {3510, "x", "Invalid value for CCD frame size."},
                {3512, "100000", "Value is out of range."}};
    std::remove("ccd.lis");   // the defaults: frame 0 selected, the one validated
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ClearMessageScript();
        // A new dialog for each row starts again from the defaults, so the bad text of the row
        // before cannot cause the refusal.
        CCcdPhotoFramePropertiesDlg dialog;
        dialog.OnInitDialog();
        dialog.edit(r.id)->setText(r.text);
        EXPECT_EQ(dialog.OnOK(), 0);
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], r.message);
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), QString::number(r.id));
    }
}

} // namespace
