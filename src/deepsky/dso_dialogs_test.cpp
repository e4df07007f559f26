// Tests of the deep-sky display dialogs, the magnitude-range reader and the
// label priority dialog and file, driven as RunModalDialog's script drives
// them: controls set, handlers called.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>
#include <cstdio>

#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_label_priority.h"
#include "deepsky/dso_tables.h"
#include "settings/stored_settings.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/magnitude_range.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// Drives the dialogs without showing them: each test builds a dialog, calls OnInitDialog to load
// the settings, changes controls and calls the handlers directly. Control finds a control by its
// number, which is its object name; a missing one is reported but still returned as null, so the
// test would then use a null pointer. OnOK returns kDialogOk when it stored the fields and 0 when
// it refused them, and the tests then read the global settings and the recorded messages. These
// globals are shared by all tests, so the fixture resets them before each one, and files are
// written to the working directory.
template <typename W>
W* Control(QWidget& dialog, int32_t id)
{
    W* w = dialog.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

class DsoDialogsTest : public ::testing::Test {
protected:
    // Runs before each test, so settings, queued answers and recorded messages of one test do not
    // reach the next.
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // A label order file left by an earlier test would be found by the next; LabelOrderFile
        // begins by expecting that none can be opened.
        std::remove(kLabelOrderFileName);
    }
};

// The limits 0 and 250 are tenths of a magnitude, like the results. An out-of-range value is still
// handed back (-5, 251), while a text that is no number leaves its output alone.
TEST_F(DsoDialogsTest, ValidateMagnitudeRange)
{
    QWidget dialog;
    auto* first = new QLineEdit(&dialog);
    // The object names "10" and "11" are the control numbers passed to ValidateMagnitudeRange
    // below.
    first->setObjectName(QStringLiteral("10"));
    auto* second = new QLineEdit(&dialog);
    second->setObjectName(QStringLiteral("11"));
    const struct {
        const char* bright;
        const char* faint;
        MagnitudeRangeResult result;
        int32_t first, second;   // -1: not set
        const char* source;
    } rows[] = {
        {"0.0", "25.0", kMagRangeOk, 0, 250, "the whole range is accepted"},
        {"12.345678", "13", kMagRangeOk, 123, 130, "5 characters read: 12.34 + 0.01 gives 123"},
        {" 9.5", "9.5", kMagRangeOk, 95, 95, "leading blanks skipped; equal limits accepted"},
        {"-0.5", "9", kMagFirstOutOfRange, -5, -1, "negative values move away from zero"},
        {"abc", "xyz", kMagFirstNotANumber, -1, -1, "the first field is checked first"},
        {"9.0", "", kMagSecondNotANumber, 90, -1, "empty faint field"},
        {"9.0", "25.1", kMagSecondOutOfRange, 90, 251, "above 25.0"},
        {"9.6", "9.5", kMagSecondBelowFirst, 96, 95, "faint brighter than bright"},
    };
    for (const auto& row : rows) {
        first->setText(QString::fromLatin1(row.bright));
        second->setText(QString::fromLatin1(row.faint));
        // Both start at -1 in every row, so an output the function did not write shows up as -1
        // and not as the value of the row before.
        int32_t a = -1;
        int32_t b = -1;
        EXPECT_EQ(ValidateMagnitudeRange(&dialog, 10, 11, 0, 250, &a, &b), row.result) << row.source;
        EXPECT_EQ(a, row.first) << row.source;
        EXPECT_EQ(b, row.second) << row.source;
    }
}

// Here a ticked box suppresses its type: after OnAll(true) an accepted OK stores 0 for every type.
// The first OK is refused because of the step alone, the second goes through with the step
// corrected.
TEST_F(DsoDialogsTest, MagnitudeFilterStoresOnOkOnlyAndStaysInsideItsFlags)
{
    ViewParams.gscShowStars = 0;   // the field stored right after the 21 flags
    CDsoMagnitudeFilterDlg dialog;
    dialog.OnInitDialog();
    dialog.OnAll(true);
    Control<QLineEdit>(dialog, 3502)->setText(QStringLiteral("2.0"));
    dialog.OnPreset(3523);   // "25.0"
    // Below the smallest step of 0.1, so this one field has to stop the whole store.
    Control<QLineEdit>(dialog, 3604)->setText(QStringLiteral("0"));
    EXPECT_EQ(dialog.OnOK(), 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Value is out of range.\nValid range is 0.1 to 10.0.");
    EXPECT_EQ(ViewParams.dsoFilterHigh, 250);   // nothing stored yet
    // With every box ticked an accepted OK writes 0 here, as it does below; the 1 shows that the
    // refusal came before any flag was written.
    EXPECT_EQ(ViewParams.dsoTypeShown[0], 1);

    Control<QLineEdit>(dialog, 3604)->setText(QStringLiteral("1.5"));
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    // Magnitudes and the step are stored in tenths: "2.0" becomes 20, "25.0" becomes 250 and "1.5"
    // becomes 15.
    EXPECT_EQ(ViewParams.dsoFilterLow, 20);
    EXPECT_EQ(ViewParams.dsoFilterHigh, 250);
    EXPECT_EQ(ViewParams.dsoMagStep, 15);
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        EXPECT_EQ(ViewParams.dsoTypeShown[t], 0) << t;
    EXPECT_EQ(ViewParams.gscShowStars, 0);

    // Only "Asterism": asterisms and the three star types.
    CDsoMagnitudeFilterDlg second;
    second.OnInitDialog();
    // The OK above stored all types as suppressed, so the boxes are cleared first; only then does
    // the single box ticked next decide the result.
    second.OnAll(false);
    Control<QCheckBox>(second, 3535)->setChecked(true);
    EXPECT_EQ(second.OnOK(), kDialogOk);
    for (int32_t t = 0; t < kDsoTypeCount; ++t) {
        // One box stands for four types, 12 and 16 to 18; all four must be stored as 0 and all
        // others as 1.
        const bool suppressed = t == 12 || t == 16 || t == 17 || t == 18;
        EXPECT_EQ(ViewParams.dsoTypeShown[t], suppressed ? 0 : 1) << t;
    }
}

// The marker is stored as 1 only if its own box and at least one of the two group boxes are
// ticked. The third row shows the marker without a group, the fourth both groups without the
// marker.
TEST_F(DsoDialogsTest, ObjectTypesGroupMarkerNeedsGroupsOfGalaxies)
{
    const struct {
        bool doubles, multiples, marker;
        int32_t stored;
    } rows[] = {
        {true, false, true, 1},
        {false, true, true, 1},
        {false, false, true, 0},
        {true, true, false, 0},
    };
    for (const auto& row : rows) {
        CSelectObjectTypesToDisplayDlg dialog;
        dialog.OnInitDialog();
        Control<QCheckBox>(dialog, 3501)->setChecked(row.doubles);
        Control<QCheckBox>(dialog, 3502)->setChecked(row.multiples);
        Control<QCheckBox>(dialog, 3521)->setChecked(row.marker);
        EXPECT_EQ(dialog.OnOK(), kDialogOk);
        EXPECT_EQ(ViewParams.dsoShowGroupMarker, row.stored);
    }
    // Hide All disables the boxes, which keep and store their states.
    CSelectObjectTypesToDisplayDlg dialog;
    dialog.OnInitDialog();
    Control<QCheckBox>(dialog, 3505)->setChecked(false);
    // Setting the box does not replace the handler; the test calls OnHideAll itself to have the
    // other boxes disabled.
    Control<QCheckBox>(dialog, 3600)->setChecked(true);
    dialog.OnHideAll();
    EXPECT_FALSE(Control<QCheckBox>(dialog, 3505)->isEnabled());
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(g_hideAllDsos, 1);
    // Box 3505 was cleared before it was disabled, and its 0 is stored all the same: OK reads the
    // state of a box whether or not it is enabled.
    EXPECT_EQ(ViewParams.dsoTypeFilter[5], 0);
}

// Covers two things the dialog stores together: the designation style, backed by four list files,
// and the magnitude range for labels, which is only checked while its box is ticked.
TEST_F(DsoDialogsTest, LabelOptionsRangeAndStyle)
{
    for (int32_t style = 1; style <= 4; ++style) {
        const std::string name = "decode" + std::to_string(style) + ".lis";
        // The four files must exist before the dialog opens, so a failed write ends the test here.
        ASSERT_EQ(WriteDesignationListFile(name, StylePrefixes(style)), kListOk);
    }
    ViewParams.designationListSet = 2;
    g_designationListsPresent = 1;
    CDsoLabelOptionsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_FALSE(Control<QCheckBox>(dialog, 3508)->isChecked());   // style 2: no space, mixed case
    EXPECT_TRUE(Control<QRadioButton>(dialog, 3509)->isChecked());
    // With the range box clear, letters in the fields do not matter.
    Control<QLineEdit>(dialog, 3504)->setText(QStringLiteral("xx"));
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    // OK without touching the style leaves it at 2, so opening and closing the dialog does not
    // change the setting.
    EXPECT_EQ(ViewParams.designationListSet, 2);

    CDsoLabelOptionsDlg ranged;
    ranged.OnInitDialog();
    Control<QCheckBox>(ranged, 1054)->setChecked(true);
    Control<QLineEdit>(ranged, 3504)->setText(QStringLiteral("9.6"));
    Control<QLineEdit>(ranged, 3505)->setText(QStringLiteral("9.5"));
    // With the range box ticked the same fields now count: 9.6 against 9.5 is refused, and the box
    // itself is not stored either.
    EXPECT_EQ(ranged.OnOK(), 0);
    EXPECT_EQ(MessagesShown().back(), "Mag Bright Limit is less than Faint Limit.");
    EXPECT_EQ(ViewParams.dsoLabelMagRangeOnly, 0);
    // Equal limits are accepted: 9.5 in both fields gives 95 and 95.
    Control<QLineEdit>(ranged, 3504)->setText(QStringLiteral("9.5"));
    Control<QCheckBox>(ranged, 3506)->setChecked(true);   // hide unknown magnitudes
    EXPECT_EQ(ranged.OnOK(), kDialogOk);
    EXPECT_EQ(ViewParams.dsoLabelMagRangeOnly, 1);
    EXPECT_EQ(ViewParams.dsoLabelMagBright, 95);
    EXPECT_EQ(ViewParams.dsoLabelFaintMag, 95);
    // Ticking the box that hides unknown magnitudes stores 0 here: the setting has the opposite
    // sense of the box.
    EXPECT_EQ(ViewParams.dsoLabelAllMags, 0);
    for (int32_t style = 1; style <= 4; ++style)
        std::remove(("decode" + std::to_string(style) + ".lis").c_str());
}

// The factor must lie between 0.30 and 1.0. The rows test the upper limit itself, a value just
// outside each end, and blanks, which get the message for text that is no number.
TEST_F(DsoDialogsTest, Rc3Factor)
{
    const struct {
        const char* text;
        bool accepted;
        const char* message;
    } rows[] = {
        {".65", true, nullptr},
        {"1.0", true, nullptr},
        {"0.29", false, "Value is out of range.\nValid range is 0.30 to 1.0."},
        {"1.01", false, "Value is out of range.\nValid range is 0.30 to 1.0."},
        {"  ", false, "Invalid value for RC3 factor."},
    };
    for (const auto& row : rows) {
        // The messages are cleared for every row, so the size of 1 below counts only this row's
        // message.
        ClearMessageScript();
        // 0.8 is valid but appears in no row, so a refused text that was stored anyway would be
        // seen. Rows without a message check only the result of OnOK.
        ViewParams.rc3ScaleFactor = 0.8f;
        CRc3ScaleFactorDlg dialog;
        dialog.OnInitDialog();
        Control<QLineEdit>(dialog, 3500)->setText(QString::fromLatin1(row.text));
        EXPECT_EQ(dialog.OnOK() == kDialogOk, row.accepted) << row.text;
        if (row.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], row.message);
            EXPECT_FLOAT_EQ(ViewParams.rc3ScaleFactor, 0.8f);
        }
    }
}

// Writes a catalogue list of the given number of lines, "Cat 0" onward, each ended by CR and LF.
// Opening with "wb" replaces an older file and keeps the line ends as written. The caller removes
// the file.
void WriteCatalogs(int32_t lines)
{
    std::FILE* f = std::fopen("catalogs.txt", "wb");
    for (int32_t i = 0; i < lines; ++i)
        std::fprintf(f, "Cat %d\r\n", i);
    std::fclose(f);
}

// A highlighted entry means that the catalogue is off. List mode and general mode store into
// different arrays, and the test checks that neither a list choice nor a refused OK reaches the
// settings it must leave alone.
TEST_F(DsoDialogsTest, CatalogueFilterModes)
{
    WriteCatalogs(170);   // lines after the 157th are not listed
    // List mode: only the list flags change; the chart's MAC switch stays
    // off although the chart's flag 93 is on.
    GlobalParams.showAnonymousCatalogue = 0;
    ViewParams.catalogueOn[kCatMac] = 1;
    CCatalogFilterDlg list(CCatalogFilterDlg::kListMode);
    list.OnInitDialog();
    ASSERT_EQ(list.list()->count(), 157);
    list.list()->item(7)->setSelected(true);
    EXPECT_EQ(list.OnOK(), kDialogOk);
    // Entry 7 is off for the list, while the chart's own flag for it, checked below, stays on.
    EXPECT_EQ(g_dsoListCatalogueOn[7], 0);
    EXPECT_EQ(g_dsoListCatalogueFilterActive, 1);
    EXPECT_EQ(GlobalParams.showAnonymousCatalogue, 0);
    EXPECT_EQ(ViewParams.catalogueOn[7], 1);

    // Everything off including 93: refused, nothing stored.
    CCatalogFilterDlg none(CCatalogFilterDlg::kListMode);
    none.OnInitDialog();
    // Highlighting all 157 entries also turns off entry 93, so not a single catalogue remains and
    // OK has to refuse.
    for (int32_t i = 0; i < none.list()->count(); ++i)
        none.list()->item(i)->setSelected(true);
    EXPECT_EQ(none.OnOK(), 0);
    EXPECT_EQ(MessagesShown().back(), "No catalogs are selected.\nSelect at least one catalog.");
    // Entry 5 was highlighted too; its 1 shows that the refused choice was not stored.
    EXPECT_EQ(g_dsoListCatalogueOn[5], 1);

    // General mode: entry 93 opens highlighted while the MAC objects are
    // hidden; with them shown, ALL OFF keeps it on.
    CCatalogFilterDlg hidden(CCatalogFilterDlg::kGeneralMode);
    hidden.OnInitDialog();
    EXPECT_TRUE(hidden.list()->item(kCatMac)->isSelected());
    // The switch is on before the dialog is opened, unlike for the dialog above, which opened with
    // entry 93 highlighted.
    GlobalParams.showAnonymousCatalogue = 1;
    g_macTableLoaded = 1;
    CCatalogFilterDlg general(CCatalogFilterDlg::kGeneralMode);
    general.OnInitDialog();
    general.OnAll(false);
    EXPECT_EQ(general.OnOK(), kDialogOk);
    EXPECT_EQ(ViewParams.catalogueOn[5], 0);
    // All other catalogues are turned off, but entry 93 survives, so this OK has a catalogue left
    // and is accepted.
    EXPECT_EQ(ViewParams.catalogueOn[kCatMac], 1);
    EXPECT_EQ(g_catalogueFilterActive, 1);
    EXPECT_EQ(GlobalParams.showAnonymousCatalogue, 1);
    std::remove("catalogs.txt");
}

// Seven thresholds are read in one go, and one bad text must keep all of them from being stored,
// including the valid ones before it.
TEST_F(DsoDialogsTest, ThresholdsAreStoredOnlyWhenAllAreValid)
{
    CDsoDisplayPropertiesDlg dialog;
    dialog.OnInitDialog();
    const float before = GlobalParams.dsoFieldLimit[1];
    // Index 0 is a filler so that text i belongs to control 3600 + i; "abc" lands in 3604, the
    // field corrected below.
    const char* texts[8] = {"", "0", "8", "12", "abc", "40", "60", "360"};
    for (int32_t i = 1; i <= 7; ++i)
        Control<QLineEdit>(dialog, 3600 + i)->setText(QString::fromLatin1(texts[i]));
    EXPECT_EQ(dialog.OnOK(), 0);
    EXPECT_EQ(MessagesShown().back(), "Invalid value for Field Size.");
    EXPECT_FLOAT_EQ(GlobalParams.dsoFieldLimit[1], before);
    Control<QLineEdit>(dialog, 3604)->setText(QStringLiteral("20"));
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    // The stored value is the typed one times 3600 plus 0.01, so "0" gives 0.01.
    EXPECT_FLOAT_EQ(GlobalParams.dsoFieldLimit[1], 0.01f);
    // 360 * 3600 is 1296000, where neighbouring floats are 0.125 apart; the 0.01 disappears in the
    // rounding and the check rests on the product.
    EXPECT_FLOAT_EQ(GlobalParams.dsoFieldLimit[7], 360.0f * 3600.0f + 0.01f);
}

// The group boxes are of use only in group mode, and that mode needs at least one of them. The
// second half checks single-target mode, which is refused by its own handler and not by OK.
TEST_F(DsoDialogsTest, DatabaseOptionsGroupModeNeedsAGroup)
{
    ViewParams.dsoFilterMode = 0;
    CDsoDatabaseOptionsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_FALSE(Control<QCheckBox>(dialog, 3510)->isEnabled());
    Control<QRadioButton>(dialog, 3502)->setChecked(true);
    // Setting the radio button is followed by its handler, which enables the group boxes.
    dialog.OnPrimaryMode();
    EXPECT_TRUE(Control<QCheckBox>(dialog, 3510)->isEnabled());
    for (int32_t g = 0; g < 6; ++g)
        Control<QCheckBox>(dialog, 3510 + g)->setChecked(false);
    EXPECT_EQ(dialog.OnOK(), 0);
    // The mode stays 0 although the radio button was changed, because OK was refused with no group
    // ticked.
    EXPECT_EQ(ViewParams.dsoFilterMode, 0);
    Control<QCheckBox>(dialog, 3512)->setChecked(true);
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(ViewParams.dsoFilterMode, 2);
    // Box 3512 is the third group, index 2, and the stored mask is 1 << 2 = 4.
    EXPECT_EQ(ViewParams.auxDsoFilterMode, 4);
    // Single-target mode without a chosen object is refused at once.
    CDsoDatabaseOptionsDlg again;
    again.OnInitDialog();
    Control<QCheckBox>(again, 1077)->setChecked(true);
    again.OnSingleTarget();
    EXPECT_EQ(ViewParams.singleTargetMode, 0);
    // The handler also clears the box again, so the dialog does not show a mode that is not in
    // force.
    EXPECT_FALSE(Control<QCheckBox>(again, 1077)->isChecked());
}

// workingOrder lists catalogue numbers from first to last priority and starts in table order, 0,
// 1, 2 and so on. The moves act on the current row of the list.
TEST_F(DsoDialogsTest, PriorityOrderModel)
{
    CSetCatalogPriorityForLabelingDsosDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("Messier"));
    EXPECT_EQ(dialog.list()->item(2)->text(), QStringLiteral("IC"));
    dialog.list()->setCurrentRow(0);
    dialog.OnMoveUp();   // first entry: nothing
    EXPECT_EQ(dialog.workingOrder()[0], 0);
    dialog.list()->setCurrentRow(5);
    dialog.OnMoveToTop();
    const std::vector<int32_t> top = {5, 0, 1, 2, 3, 4, 6};
    // Entry 5 goes to the front and entries 0 to 4 move back by one; from position 6 on nothing
    // changes, so seven entries are enough to compare.
    EXPECT_EQ(std::vector<int32_t>(dialog.workingOrder().begin(), dialog.workingOrder().begin() + 7), top);
    EXPECT_EQ(dialog.list()->currentRow(), 0);
    // Works on entry 5, since the selection followed it to row 0; it changes places with entry 0
    // and the order begins 0, 5, 1.
    dialog.OnMoveDown();
    EXPECT_EQ(dialog.workingOrder()[1], 5);
    // Switching class and back keeps the galaxy changes.
    dialog.OnSelectClass(kLabelClassOpenCluster);
    EXPECT_EQ(dialog.workingOrder().size(), 26u);
    dialog.OnSelectClass(kLabelClassGalaxy);
    EXPECT_EQ(dialog.workingOrder()[1], 5);
    // Reset answered No changes nothing; Yes restores the table order.
    QueueMessageAnswer(kAnswerNo);
    dialog.OnResetToDefault();
    EXPECT_EQ(dialog.workingOrder()[1], 5);
    QueueMessageAnswer(kAnswerYes);
    dialog.OnResetToDefault();
    EXPECT_EQ(dialog.workingOrder()[1], 1);
    // Cancel asks; No keeps the dialog open.
    QueueMessageAnswer(kAnswerNo);
    EXPECT_EQ(dialog.OnCancel(), 0);
}

// Writes the label order file, reads it back and then decodes three damaged copies from memory,
// each with its own status and effect on the galaxy order.
TEST_F(DsoDialogsTest, LabelOrderFile)
{
    SetDefaultLabelOrders();
    EXPECT_EQ(ReadDsoLabelOrder(), kLabelOrderCannotOpen);
    // Entries 0 and 3 change places, so the list still holds every number once, and a first entry
    // of 3 marks the order that came from the file.
    g_galaxyLabelOrder[0] = 3;
    g_galaxyLabelOrder[3] = 0;
    ASSERT_EQ(WriteDsoLabelOrder(), kLabelOrderOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kLabelOrderFileName, &bytes));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kLabelOrderFileBytes));   // the format's size
    EXPECT_EQ(GetI32(bytes.data()), 500000);
    // The default order is restored first, so the 3 found afterwards can only come from the file.
    SetDefaultLabelOrders();
    EXPECT_EQ(ReadDsoLabelOrder(), kLabelOrderOk);
    EXPECT_EQ(g_galaxyLabelOrder[0], 3);

    struct Row {
        std::vector<uint8_t> bytes;
        LabelOrderFileStatus status;
        int32_t galaxyFirst;   // after reading
        const char* what;
    };
    std::vector<uint8_t> badVersion = bytes;
    PutI32(badVersion.data(), 400000);
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.begin() + 200);   // galaxy list only
    std::vector<uint8_t> repeated = bytes;
    // The first 4 bytes hold the version and each entry takes 4 more, so entry 1 starts at byte 8.
    // Entry 0 is already 3, which makes the list repeat a number.
    PutI32(repeated.data() + 4 + 4, 3);   // galaxy entry 1 repeats entry 0
    const Row rows[] = {
        {badVersion, kLabelOrderBadVersion, 0, "another version"},
        {shortFile, kLabelOrderShort, 3, "cut short: the galaxy list was read whole"},
        {repeated, kLabelOrderOk, 0, "not a permutation: table order"},
    };
    for (const Row& row : rows) {
        // Each row starts from the default order, so a first entry of 0 means that the defaults
        // are in force and a 3 that the row's galaxy list was taken over.
        SetDefaultLabelOrders();
        EXPECT_EQ(DecodeDsoLabelOrder(row.bytes), row.status) << row.what;
        EXPECT_EQ(g_galaxyLabelOrder[0], row.galaxyFirst) << row.what;
    }
}

}  // namespace
