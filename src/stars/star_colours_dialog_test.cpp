// "Set Star Colors" and its command: screen edits show at once, printer
// edits do not touch the screen, Cancel asks and the command puts back the
// colours it copied.
#include "stars/star_colours_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "shell/document_commands.h"
#include "testsupport/globals_reset.h"

namespace {

void PickColour(int r, int g, int b)
{
    QueueDialogStep([r, g, b](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(r, g, b));
        return static_cast<int32_t>(kDialogOk);
    });
}

class StarColoursTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearDialogScript();
        ClearMessageScript();
    }
    void TearDown() override { ClearDialogScript(); }
};

TEST_F(StarColoursTest, ScreenEditsReachTheActiveSetPrinterEditsDoNot)
{
    ViewParams.chartMode = 1;
    CSetStarColorsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.editedSet(), kStyleSetChartMode);
    PickColour(1, 2, 3);
    dialog.findChild<QPushButton*>(QStringLiteral("3602"))->click();   // B0-4, element 103
    EXPECT_EQ(StyleSet.colours[kStyleSetChartMode][103], 0x02030201u);
    EXPECT_EQ(StyleSet.colours[kStyleSetActive][103], 0x02030201u) << "the chart shows it at once";
    dialog.findChild<QRadioButton*>(QStringLiteral("3511"))->click();
    EXPECT_EQ(dialog.editedSet(), kStyleSetPrinter);
    const COLORREF active = StyleSet.colours[kStyleSetActive][114];
    PickColour(9, 9, 9);
    dialog.OnClassButton(13);
    EXPECT_EQ(StyleSet.colours[kStyleSetPrinter][114], 0x02090909u);
    EXPECT_EQ(StyleSet.colours[kStyleSetActive][114], active) << "a printer colour leaves the screen alone";
    QueueMessageAnswer(kAnswerNo);
    EXPECT_EQ(dialog.OnCancel(), 0) << "No keeps the dialog and the edits";
    EXPECT_EQ(StyleSet.colours[kStyleSetPrinter][114], 0x02090909u);
}

// Esc and the close box are Cancel: the question is asked, No keeps the
// dialog open with its edits, Yes ends it and the command puts the colours
// back. Real key and close events on the dialog the command runs.
TEST_F(StarColoursTest, EscAndCloseBoxAskTheCancelQuestion)
{
    enum class End { kEscape, kCloseBox };
    const struct Row {
        const char* what;
        End end;
    } rows[] = {
        {"Esc", End::kEscape},
        {"close box", End::kCloseBox},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetGlobalsForTest();
        ClearDialogScript();
        ClearMessageScript();
        const COLORREF before = StyleSet.colours[kStyleSetNormal][105];
        QueueDialogStep([&](QDialog& d) {
            d.show();
            PickColour(7, 7, 7);
            static_cast<CSetStarColorsDlg&>(d).OnClassButton(4);
            auto end = [&] {
                if (row.end == End::kEscape) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&d, &press);
                } else {
                    d.close();
                }
            };
            QueueMessageAnswer(kAnswerNo);
            end();
            EXPECT_EQ(MessagesShown().size(), 1u) << "the question is asked";
            EXPECT_TRUE(d.isVisible()) << "No keeps the dialog open";
            EXPECT_EQ(StyleSet.colours[kStyleSetNormal][105], 0x02070707u) << "and the edit";
            QueueMessageAnswer(kAnswerYes);
            end();
            EXPECT_EQ(MessagesShown().size(), 2u);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        OnSetStarColors();
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown()[0], "Choosing Cancel will lose any changes you have made.\nCancel anyway?");
        EXPECT_EQ(StyleSet.colours[kStyleSetNormal][105], before) << "Cancel's undo by the command";
    }
}

TEST_F(StarColoursTest, CancelPutsBackTheCopyAndKeepsOtherEdits)
{
    StyleSet.colours[kStyleSetNormal][27] = 0x02123456u;   // an unsaved edit made before the dialog
    const COLORREF before = StyleSet.colours[kStyleSetNormal][105];
    QueueDialogStep([](QDialog& d) {
        PickColour(7, 7, 7);
        static_cast<CSetStarColorsDlg&>(d).OnClassButton(4);
        QueueMessageAnswer(kAnswerYes);
        return static_cast<CSetStarColorsDlg&>(d).OnCancel();
    });
    OnSetStarColors();
    EXPECT_EQ(StyleSet.colours[kStyleSetNormal][105], before);
    EXPECT_EQ(StyleSet.colours[kStyleSetNormal][27], 0x02123456u);

    ViewParams.nightVision = 1;
    OnSetStarColors();
    EXPECT_EQ(MessagesShown().back(), "Cannot set colors in Night Vision mode.");
}

}  // namespace
