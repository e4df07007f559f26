/*
 * Drives the Night Vision command through scripted dialogs and message answers and checks the
 * settings it leaves behind. Each test queues its steps before calling OnNightVision, because the
 * command runs the dialog and any question to their end before it returns.
 */
#include "shell/settings/colour_mode_dialog.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class ColourModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
    }
    void TearDown() override
    {
        ViewParams.nightVision = 0;
        ClearDialogScript();
    }
    // OK on what the dialog proposes.
    static void AcceptProposal()
    {
        // Checks no button itself, so the outcome rests on what OnInitDialog selected from the
        // current settings.
        QueueDialogStep([](QDialog& d) { return static_cast<CColorModeDlg&>(d).OnOK(); });
    }
};

TEST_F(ColourModeTest, OkTogglesBetweenNormalAndTheLastNightMode)
{
    ViewParams.nightColourMode = 3;
    AcceptProposal();
    OnNightVision();
    EXPECT_EQ(ViewParams.nightVision, 3);
    // The expected values carry 02 in the top byte, as palette colours do, above the three colour
    // bytes; 192 is C0.
    EXPECT_EQ(GlobalParams.nightVisionColour, 0x02FFFFFFu);   // "White": (255, 255, 255)
    EXPECT_EQ(GlobalParams.nightSysColour, 0x02C0C0C0u);      // (192, 192, 192)

    // Night mode 3 is now on, so the dialog proposes normal and the question follows.
    AcceptProposal();
    QueueMessageAnswer(kAnswerYes);   // restore normal colours
    OnNightVision();
    EXPECT_EQ(ViewParams.nightVision, 0);
    EXPECT_EQ(ViewParams.nightColourMode, 3);   // proposed again next time
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Do you really wish to restore normal colors?");
}

TEST_F(ColourModeTest, NoKeepsNightAndChartModeRefuses)
{
    ViewParams.nightVision = 2;
    ViewParams.nightColourMode = 2;
    AcceptProposal();
    QueueMessageAnswer(kAnswerNo);
    OnNightVision();
    EXPECT_EQ(ViewParams.nightVision, 2);

    // Clears the question left by the first half, so that the count below covers the refusal
    // alone.
    ClearMessageScript();
    ClearDialogScript();
    ViewParams.nightVision = 0;
    ViewParams.chartMode = 1;
    OnNightVision();
    EXPECT_TRUE(DialogsRun().empty());
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Night Vision Mode cannot be selected while in Chart Mode.");
    ViewParams.chartMode = 0;
}

} // namespace
