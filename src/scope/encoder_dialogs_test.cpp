/*
 * Drives the encoder dialogs as a user would and checks what reaches the settings, the message log
 * and the serial port. Settings that a constructor reads go into GlobalParams first; a test then
 * changes controls by number and calls a handler directly. OnOK gives 1 when the entries are
 * accepted and 0 when they are refused, and a refusal is checked through the last message shown.
 * The sending test scripts a fake transport in place of a device.
 */
#include "scope/encoder_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>

#include "platform/modal_dialogs.h"
#include "scope/encoders.h"
#include "scope_test_support.h"

namespace {

template <class T>
T* Control(QDialog& d, int32_t id)
{
    // findChild gives null unless both the object name and the type match, so T has to be the
    // control's own class or a base of it.
    return d.findChild<T*>(QString::number(id));
}

class EncoderDialogTest : public ScopeFixture {};

TEST_F(EncoderDialogTest, SetupStoresFieldsInOrderAndFocusesTheFirstStepCount)
{
    CEncoderSystemSetupDlg dialog(kScopeTangent);
    // Rows: the Dec step text, the message, the field left with the focus.
    struct Row {
        const char* decSteps;
        const char* message;
    } rows[] = {
        {"abc", "Invalid value."},
        {"100001", "Value is out of range."},
    };
    for (const Row& r : rows) {
        // Clearing the script and putting 4000 back means that the message and the 8192 found
        // below must come from this row's OnOK.
        ClearMessageScript();
        GlobalParams.encoderResRa = 4000;
        Control<QLineEdit>(dialog, 3500)->setText(QStringLiteral("-8192"));
        Control<QLineEdit>(dialog, 3501)->setText(QString::fromLatin1(r.decSteps));
        EXPECT_EQ(dialog.OnOK(), 0) << r.decSteps;
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown().back(), r.message);
        // The RA field passed first and is already stored (as its size).
        EXPECT_EQ(GlobalParams.encoderResRa, 8192);
        EXPECT_EQ(Control<QLineEdit>(dialog, 3500)->selectedText(), QStringLiteral("-8192"));
    }
}

TEST_F(EncoderDialogTest, SinglePointOnlyForEquatorialMounts)
{
    // Mount 2 is equatorial. Both settings must be in place before the constructor fills the
    // controls from them.
    GlobalParams.encoderMount = 2;
    GlobalParams.encoderSinglePoint = 1;
    CEncoderSystemSetupDlg dialog(kScopeTangent);
    auto* single = Control<QCheckBox>(dialog, 3603);
    EXPECT_TRUE(single->isEnabled());
    EXPECT_TRUE(single->isChecked());
    // click() emits clicked as well as toggled, as a mouse press does; setChecked would emit
    // toggled alone.
    Control<QRadioButton>(dialog, 3506)->click();   // Dobsonian
    EXPECT_FALSE(single->isEnabled());
    EXPECT_FALSE(single->isChecked());
    EXPECT_FALSE(Control<QPushButton>(dialog, 1234)->isEnabled());   // Get: BBox only
    EXPECT_FALSE(Control<QPushButton>(dialog, 1233)->isEnabled());   // Send: BBox and MicroGuider
    EXPECT_EQ(dialog.OnOK(), 1);
    EXPECT_EQ(GlobalParams.encoderMount, 0);
    EXPECT_EQ(GlobalParams.encoderSinglePoint, 0);
}

TEST_F(EncoderDialogTest, SendStepsToABBox)
{
    std::vector<std::string> written;
    // The answer has to be scripted before OnSendSteps opens the port. The '*' is the reply to the
    // Tangent form of the command.
    FakeSerialTransport::PrepareNext([&](FakeSerialTransport& port, const std::string& w) {
        written.push_back(w);
        port.Deliver("*", 5);
    });
    GlobalParams.scopeType = kScopeBBox;
    CEncoderSystemSetupDlg dialog(kScopeBBox);
    Control<QLineEdit>(dialog, 3500)->setText(QStringLiteral("8192"));
    Control<QLineEdit>(dialog, 3501)->setText(QStringLiteral("4000"));
    // Box 3601 reverses the Dec axis, so 4000 goes out as -04000 while the RA count keeps its plus
    // sign.
    Control<QCheckBox>(dialog, 3601)->setChecked(true);
    dialog.OnSendSteps();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "Z\t+08192\t-04000\r");
    EXPECT_EQ(g_scopeLinked, 0);   // opened for the send, closed again
}

TEST_F(EncoderDialogTest, InitialPositionRefusesLevelForEquatorialMounts)
{
    GlobalParams.encoderMount = 3;
    CInitialTelescopePositionDlg dialog;
    Control<QRadioButton>(dialog, 3501)->setChecked(true);   // Level
    EXPECT_EQ(dialog.OnOK(), 0);
    EXPECT_EQ(MessagesShown().back(),
              "A Mount Type of Equatorial was selected in Encoder Options.\nInitial position must be set to 'Dec = 0'.");
}

TEST_F(EncoderDialogTest, StarAlignmentPicksTwoDifferentStars)
{
    {
        // The inner block closes the stream, so the lines are on disk before the dialog's
        // constructor reads them; binary mode keeps the \r\n as written.
        std::ofstream list("align.lis", std::ios::binary);
        list << "Vega                         18 36 56.3  +38 47  1\r\n"
                "Arcturus                     14 15 39.7  +19 10 57\r\n";
    }
    CStarAlignmentDlg dialog;
    ASSERT_TRUE(dialog.loaded());
    auto* list = Control<QListWidget>(dialog, 3500);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Vega            "));
    EXPECT_EQ(dialog.OnOK(), 0);
    EXPECT_EQ(MessagesShown().back(), "Two alignment stars have not been selected yet.");
    // Row 0 is current for both calls, so the second star is refused until row 1 is chosen.
    // alignStars holds list rows.
    dialog.OnStar(0);
    dialog.OnStar(1);
    EXPECT_EQ(MessagesShown().back(), "This star has already been selected.  Choose another.");
    list->setCurrentRow(1);
    dialog.OnStar(1);
    EXPECT_EQ(GlobalParams.alignStars[0], 0);
    EXPECT_EQ(GlobalParams.alignStars[1], 1);
    EXPECT_EQ(dialog.OnOK(), 1);
    std::remove("align.lis");
}

} // namespace
