#include "shell/overlay_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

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
        ClearMessageScript();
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
            EXPECT_EQ(dialog.focusWidget() == nullptr ? QString() : dialog.focusWidget()->objectName(),
                      QString::number(r.refusedField));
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
    g_scopeFocalLength = 2540.0f;
    ASSERT_EQ(GlobalParams.eyepieceCount, 3);
    CSelectEyepieceDlg dialog;
    dialog.OnInitDialog();
    const struct {
        int row;
        const char* name;
        const char* mag;
        const char* field;
    } rows[] = {{0, "32mm Wide Field", "79x", "49.1"}, {2, "26mm Plossl", "98x", "30.7"}};
    for (const auto& r : rows) {
        EXPECT_EQ(dialog.radio(r.row)->text(), r.name);
        EXPECT_EQ(dialog.magText(r.row)->text(), r.mag);
        EXPECT_EQ(dialog.fieldText(r.row)->text(), r.field);
    }
    EXPECT_FALSE(dialog.radio(3)->isEnabled()) << "rows beyond the list";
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
    EXPECT_EQ(ViewParams.eyepieceSel, -1);
    EXPECT_EQ(dialog.magText(1)->text(), "");
    EXPECT_EQ(dialog.fieldText(1)->text(), "");
    EXPECT_FALSE(dialog.radio(1)->isEnabled());
    dialog.OnClickEyepiece(1);
    EXPECT_EQ(ViewParams.eyepieceSel, -1);
    EXPECT_EQ(EyepieceTrueFieldArcsec(1), 0.0f);
    g_scopeFocalLength = 0.0f;
    EXPECT_FALSE(EyepieceSelectable(0)) << "no telescope focal length";
}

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
        g_eyepieceCirclePlaced = r.placed;
        ViewParams.eyepieceAdjustField = r.adjust;
        ViewParams.fieldSize = r.field;
        CSelectEyepieceDlg dialog;
        dialog.OnInitDialog();
        dialog.OnClickEyepiece(2);
        EXPECT_EQ(dialog.OnOK(), kDialogOk);
        EXPECT_EQ(ViewParams.eyepieceSel, 2);
        EXPECT_FLOAT_EQ(g_eyepieceTrueField, 50.0f * 3600.0f / 2540.0f * 26.0f);
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, r.fieldAfter);
    }
    // "None" then OK clears the circles.
    g_eyepieceCircleCount = 4;
    CSelectEyepieceDlg dialog;
    dialog.OnInitDialog();
    dialog.OnNone();
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(ViewParams.eyepieceSel, -1);
    EXPECT_EQ(g_eyepieceCircleCount, 0);
}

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
        if (r.ok) {
            EXPECT_FLOAT_EQ(v, r.value) << r.text;
        }
    }
}

} // namespace
