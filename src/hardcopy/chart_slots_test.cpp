// The double and quad slot dialogs driven as a user would: one assignment
// per opening, Undo, Clear, replacing a defined slot, the field checks, and
// the commands that save the slot's view file.
#include "hardcopy/chart_slots.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "hardcopy/legend_blocks.h"
#include "hardcopy/print_options_dlg.h"
#include "platform/atomic_file.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// The click that is refused must show this exact text; the step table compares it with the whole
// message, line break included.
constexpr const char* kAlready = "A selection has already been made.\nClick Undo button to change selection.";

// Controls carry their decimal control number as object name, so the lookup needs both the right
// number and a type the control really has. A mismatch gives a null pointer, which the callers use
// without a check.
template <class T>
T* Find(QWidget& d, int id)
{
    return d.findChild<T*>(QString::number(id));
}

void SetEdit(QWidget& d, int id, const char* text) { Find<QLineEdit>(d, id)->setText(QString::fromLatin1(text)); }

class ChartSlotsTest : public ::testing::Test {
protected:
    // Clears what an earlier test may have left in the globals and in the queues of message
    // answers and dialog steps, then sets a known view: an 800 x 600 chart centred at RA 5.5 h
    // (19800 seconds of time), Dec +7 degrees (25200 arc seconds), with a field of 10 degrees
    // (36000 arc seconds).
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        g_chartWidthPx = 800;
        g_chartHeightPx = 600;
        ViewCentre(3600.0f * 5.5f, 7 * 3600, 36000.0f);
    }
    // The write fault is a global, so it is dropped here; otherwise a failing commit set by one
    // test would also hit the view files of the next.
    void TearDown() override { g_atomicFileFaults = AtomicFileFaults{}; }

    static void ViewCentre(float ra, int32_t dec, float field)
    {
        g_chartCentreRa = ra;
        g_chartCentreDec = dec;
        ViewParams.fieldSize = field;
    }
};

// Walks one open dialog through a chain of actions and checks that assignedSlot, the working copy
// and the buttons agree after each.
TEST_F(ChartSlotsTest, OneAssignmentPerOpeningUndoAndClear)
{
    CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg d;
    d.OnInitDialog();
    EXPECT_EQ(Find<QLabel>(d, 3500)->text(), QStringLiteral("Undefined"));

    // Each row: an action, then the assigned slot and the defined flags the
    // page's rules give.
    struct Step {
        const char* action;
        int32_t assigned;
        int32_t defined0, defined1;
        const char* message;   // shown by this step, or null
    };
    // The rows build on one another because they share the dialog: the refused second click still
    // expects slot 0 from the first row, and the undo after it is what lets slot 1 be chosen. Rows
    // cannot be reordered alone.
    const Step steps[] = {
        {"click 1", 0, 1, 0, nullptr},
        {"click 2", 0, 1, 0, kAlready},   // a second choice in the same opening is refused
        {"undo", -1, 0, 0, nullptr},       // back to the stored page
        {"click 2", 1, 0, 1, nullptr},     // ... and the choice is free again
        {"clear 2", -1, 0, 0, nullptr},    // clearing the assigned slot cancels the assignment
        {"click 1", 0, 1, 0, nullptr},
        {"clear all", -1, 0, 0, nullptr},
    };
    for (const Step& s : steps) {
        // Emptied before each action, so the message count below belongs to this step and not to
        // an earlier refusal.
        ClearMessageScript();
        const std::string a = s.action;
        if (a == "click 1")
            d.positionButton(0, false)->click();
        else if (a == "click 2")
            d.positionButton(1, true)->click();   // the landscape button of the same slot
        else if (a == "undo")
            d.OnUndo();
        else if (a == "clear 2")
            d.OnClearSlot(1);
        else
            d.OnClearAll();
        EXPECT_EQ(d.assignedSlot, s.assigned) << a;
        EXPECT_EQ(d.working().defined[0], s.defined0) << a;
        EXPECT_EQ(d.working().defined[1], s.defined1) << a;
        // The first slot is clicked on its portrait button but read here on its landscape one,
        // which proves that both buttons of a slot follow the working copy.
        EXPECT_EQ(d.positionButton(0, true)->defined, s.defined0) << a;
        if (s.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u) << a;
            EXPECT_EQ(MessagesShown()[0], s.message);
        } else {
            EXPECT_TRUE(MessagesShown().empty()) << a;
        }
    }
    // Nothing reaches the stored page before OK.
    EXPECT_EQ(g_printSlotA, 0);
    EXPECT_EQ(g_printSlotB, 0);
}

// Starts with the third quad slot already defined, then clicks it twice: answered No, the old
// centre must survive; answered Yes, the current view must replace it.
TEST_F(ChartSlotsTest, ReplacingADefinedSlotAsks)
{
    g_printSlotUsed[2] = 1;
    g_quadSlotRa[2] = 100.0f;
    g_quadSlotDec[2] = -3600;
    g_quadSlotFieldSize[2] = 7200.0f;
    std::strcpy(g_quadChartTitles[2], "Old title");
    CAddCurrentlyDisplayedFieldToQuadChartSetupDlg d;
    d.OnInitDialog();
    // The label shows hours and degrees: 100 seconds of time / 3600 = 0.028 h, and -3600 arc
    // seconds / 3600 = -1.00 degree.
    EXPECT_EQ(Find<QLabel>(d, 3508)->text(), QStringLiteral("RA 0.028, Dec -1.00"));
    EXPECT_EQ(Find<QLineEdit>(d, 3622)->text(), QStringLiteral("Old title"));

    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    QueueMessageAnswer(kAnswerNo);
    d.positionButton(2, false)->click();
    EXPECT_EQ(d.assignedSlot, -1) << "No keeps the old view";
    EXPECT_FLOAT_EQ(d.working().ra[2], 100.0f);
    d.positionButton(3, false)->click();
    EXPECT_EQ(d.assignedSlot, 3) << "another position can still be chosen";
    // The single message is the question about the defined slot; choosing the undefined fourth
    // slot asked nothing.
    EXPECT_EQ(MessagesShown().size(), 1u);

    // The fourth slot holds this opening's one assignment. Without the undo the next click would
    // be refused before it could replace anything.
    d.OnUndo();
    QueueMessageAnswer(kAnswerYes);
    d.positionButton(2, true)->click();
    EXPECT_EQ(d.assignedSlot, 2);
    EXPECT_FLOAT_EQ(d.working().ra[2], 3600.0f * 5.5f);
    EXPECT_EQ(d.working().dec[2], 7 * 3600);
    EXPECT_FLOAT_EQ(d.working().fieldSize[2], 36000.0f);
}

TEST_F(ChartSlotsTest, OkChecksFieldsInOrder)
{
    // Limits from the page's option table: factor 0.30-1.0 (only while the
    // box is ticked), spacing 0.1-15.0, inset 50-150; the disabled field is
    // checked too.
    struct Row {
        bool reduce;
        const char* factor;
        const char* spacing;
        const char* inset;
        int32_t result;
        const char* message;
        int32_t focus;   // control that gets the focus, 0 none
    };
    // The rows show the order factor, spacing, inset, and the limits themselves. A factor of 0.3
    // passes, since the complaint is then about the spacing; 1.0 and 15.0 pass, since the
    // complaint is then about the inset. With the box unticked even "x" as factor does not stop
    // OK.
    const Row rows[] = {
        {true, "0.29", "4.0", "90.0", 0, "Value is out of range.\nValid range is 0.30 to 1.0.", 1328},
        {true, "x", "4.0", "90.0", 0, "Invalid value.", 1328},
        {false, "x", "4.0", "90.0", kDialogOk, nullptr, 0},
        {true, "0.3", "15.1", "90.0", 0, "Value is out of range.\nValid range is 0.1 to 15.0.", 1303},
        {true, "0.3", "0.05", "90.0", 0, "Value is out of range.\nValid range is 0.1 to 15.0.", 1303},
        {true, "1.0", "15.0", "49", 0, "Value is out of range.\nValid range is 50.0 to 150.0.", 1304},
        {true, "1.0", "0.1", "150", kDialogOk, nullptr, 0},
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        // A new dialog for each row, so neither the texts nor the focus of a refused one carry
        // over to the next.
        CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg d;
        d.OnInitDialog();
        Find<QAbstractButton>(d, 1000)->setChecked(r.reduce);
        SetEdit(d, 1328, r.factor);
        SetEdit(d, 1303, r.spacing);
        SetEdit(d, 1304, r.inset);
        EXPECT_EQ(d.OnOK(), r.result) << r.factor << " " << r.spacing << " " << r.inset;
        if (r.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
            EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, r.focus));
            EXPECT_TRUE(Find<QWidget>(d, r.focus)->isEnabled()) << "a refused greyed field can be corrected";
        }
    }
    // The last row was accepted with each field on a limit, so its three values are the ones the
    // global record must hold now.
    EXPECT_FLOAT_EQ(GlobalParams.doubleStarReduceFactor, 1.0f);
    EXPECT_FLOAT_EQ(GlobalParams.doubleChartSpacing, 0.1f);
    EXPECT_FLOAT_EQ(GlobalParams.printInsetMax, 150.0f);
}

TEST_F(ChartSlotsTest, TitlesFollowTheirSlotOnOk)
{
    g_printSlotA = 1;
    std::strcpy(g_doubleChartTitles[0], "Kept");
    g_printSlotB = 1;
    std::strcpy(g_doubleChartTitles[2], "Stale");
    CAddCurrentlyDisplayedFieldToDoubleChartSetupDlg d;
    d.OnInitDialog();
    SetEdit(d, 3621, "   ");   // blanks only: empty
    d.OnClearSlot(1);
    ASSERT_EQ(d.OnOK(), kDialogOk);
    EXPECT_STREQ(g_doubleChartTitles[0], "Kept");
    EXPECT_STREQ(g_doubleChartTitles[1], "");
    EXPECT_EQ(g_printSlotB, 0);
    EXPECT_STREQ(g_doubleChartTitles[2], "") << "a cleared slot keeps no titles";
}

TEST_F(ChartSlotsTest, CommandWritesTheAssignedSlotsView)
{
    // The queued step plays the user once the command opens its dialog, so it must be queued
    // before the command runs. The cast holds because both setup dialogs derive from
    // CChartSlotsDlg.
    QueueDialogStep([](QDialog& dialog) {
        auto& d = static_cast<CChartSlotsDlg&>(dialog);
        d.positionButton(1, false)->click();
        SetEdit(d, 3622, "Orion");
        return d.OnOK();
    });
    OnAddToDoubleChart();
    EXPECT_EQ(g_printSlotB, 1);
    EXPECT_STREQ(g_doubleChartTitles[2], "Orion");
    EXPECT_TRUE(std::filesystem::exists("chart 2 of 2.ovi"));
    EXPECT_TRUE(std::filesystem::exists("global.ovp"));
    // The first slot was not assigned in this opening, so the command must not write a view file
    // for it.
    EXPECT_FALSE(std::filesystem::exists("chart 1 of 2.ovi"));

    // Cancel stores nothing.
    QueueDialogStep([](QDialog& dialog) {
        auto& d = static_cast<CChartSlotsDlg&>(dialog);
        d.positionButton(0, false)->click();
        return d.OnCancel();
    });
    // The position was clicked before Cancel, so an assignment existed in the working copy;
    // neither the slot flag nor a file may come of it.
    OnAddToQuadChart();
    EXPECT_EQ(g_printSlotUsed[0], 0);
    EXPECT_FALSE(std::filesystem::exists("chart 1 of 4.ovi"));
}

TEST_F(ChartSlotsTest, AViewFileThatCannotBeWrittenLeavesTheSlotAsItWas)
{
    // Slot index 2 is chart 3 in the file name. The fault makes the commit of that one file fail
    // after OK has already accepted the slot, which is the case where the command has to take the
    // assignment back.
    g_atomicFileFaults.failCommitOf = "chart 3 of 4.ovi";
    QueueDialogStep([](QDialog& dialog) {
        auto& d = static_cast<CChartSlotsDlg&>(dialog);
        d.positionButton(2, false)->click();
        return d.OnOK();
    });
    OnAddToQuadChart();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error writing initialization file.\nPossibly insufficient disk space.");
    EXPECT_EQ(g_printSlotUsed[2], 0) << "no slot without its view file";
}

// Sets flags, a centre, a field size and a title across both pages, since a reset of the used
// flags alone would leave old values behind.
TEST_F(ChartSlotsTest, SetDefaultsClearsTheSlots)
{
    ConnectHardcopyDialogHooks();
    g_printSlotA = 1;
    g_printSlotUsed[3] = 1;
    g_quadSlotRa[3] = 3600.0f;
    g_doubleSlotFieldSize[1] = 7200.0f;
    std::strcpy(g_quadChartTitles[3], "x");
    SetDefaults();
    EXPECT_EQ(g_printSlotA, 0);
    EXPECT_EQ(g_printSlotUsed[3], 0);
    EXPECT_EQ(g_quadSlotRa[3], 0.0f) << "a cleared slot keeps no centre";
    EXPECT_EQ(g_doubleSlotFieldSize[1], 0.0f);
    EXPECT_STREQ(g_quadChartTitles[3], "");
}

TEST_F(ChartSlotsTest, FieldAndCentreTexts)
{
    // The field is the chart's height, and the width follows from the pixel ratio: 3600 x 800 /
    // 600 = 4800 arc seconds, or 1.3 degrees; 2400 x 750 / 600 = 3000, or 50 minutes. Exactly 3600
    // stays in minutes, and a zero height must not become a divisor.
    const struct {
        float field;
        int32_t width, height;
        const char* text;   // by the rule: degrees once either extent passes 3600"
    } rows[] = {
        {3600.0f, 800, 600, "1.3 deg x 1.0 deg"},
        {2400.0f, 750, 600, "50.0' x 40.0'"},
        {3600.0f, 600, 600, "60.0' x 60.0'"},
        {3600.0f, 800, 0, "60.0' x 60.0'"},   // a chart without height is taken as square
    };
    for (const auto& r : rows)
        EXPECT_EQ(FormatFieldSizeText(r.field, r.width, r.height), r.text);
    // Rounding may reach 24.000 and is not wrapped to zero: 86399 / 3600 = 23.9997.
    EXPECT_EQ(FormatSlotCentreText(86399.0f, -324000), "RA 24.000, Dec -90.00");
    EXPECT_EQ(ChartSlotViewFileName(ChartPage::kQuad, 3), "chart 4 of 4.ovi");
}

TEST_F(ChartSlotsTest, PositionButtonPaintsItsState)
{
    for (int defined = 0; defined <= 1; ++defined) {
        CChartSlotButton b;
        b.defined = defined;
        b.slotNumber = 3;
        QImage image(40, 30, QImage::Format_RGB32);
        // Blue is neither of the expected colours, so a pixel the button failed to paint cannot
        // pass the comparisons below.
        image.fill(Qt::blue);
        DeviceContext dc(&image);
        b.DrawItem(&dc, 40, 30);
        EXPECT_EQ(QColor(image.pixel(3, 3)), defined ? QColor(Qt::white) : QColor(192, 192, 192));
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::black)) << "the frame";
        // Counts dark pixels in a 12 x 14 box around the centre instead of comparing a shape, so
        // the test does not depend on the font. White and the light grey are both too bright to
        // count.
        int dark = 0;
        for (int y = 8; y < 22; ++y)
            for (int x = 14; x < 26; ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(dark, 4) << "the number in the middle";
    }
}

} // namespace
