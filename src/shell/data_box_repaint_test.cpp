// Open data boxes follow the settings that change how they look: the Data
// Box Text font and colour, the box background, Load Defaults of the screen
// fonts and the coordinate formats repaint them at once; OK in Symbols and
// Lines makes the deep-sky legend again. Each row runs its command through
// the frame's registry and answers the dialogs as a user would.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QWindow>
#include <QColorDialog>
#include <QEvent>
#include <QFontDialog>
#include <QPointer>
#include <QRadioButton>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "chart/chart_layers.h"
#include "objinfo/data_win.h"
#include "objinfo/legend_wins.h"
#include "objinfo/objinfo_globals.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "settings/font_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "shell/main_frame.h"
#include "shell/settings/display_option_dialogs.h"
#include "shell/settings/symbols_dialog.h"
#include "shell/settings/text_fonts_dialog.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which paints as it would without the counter.
        return false;
    }
};

// The dialogs' controls carry their number as object name; the id must exist, as the result of
// findChild is used unchecked.
void Click(QDialog& d, const char* id) { d.findChild<QAbstractButton*>(QString::fromLatin1(id))->click(); }

void AnswerColour(int r, int g, int b)
{
    // Must be queued before the click that opens the colour chooser, because the chooser runs
    // inside that click. The values are captured by copy, as the step runs after this function has
    // returned.
    QueueDialogStep([r, g, b](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(r, g, b));
        return static_cast<int32_t>(kDialogOk);
    });
}

class DataBoxRepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Removed before the frame is created, so that a copy left by an earlier run cannot reach
        // it.
        for (const char* f : {"global.ovp", "default.ovi"})
            std::remove(f);
        SetProfileFileForTest("profile-databox.ini");
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        // Cleared a second time, so that nothing OnCreate left in the scripts counts in a test.
        ClearDialogScript();
        ClearMessageScript();
        box = new CDataWin(kBoxStar, nullptr);
        // Entered in the table of boxes by its kind, as the commands under test know nothing of
        // the fixture's pointer.
        g_dataBoxWindows[kBoxStar] = box;
        box->resize(120, 60);
        box->show();
        // show() only asks for the window, and a window that is not exposed gets no paint events.
        // Up to five rounds of events are given to it; the assertion below stops the test if that
        // was not enough.
        for (int i = 0; i < 5 && !box->windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(box->windowHandle()->isExposed());
        box->installEventFilter(&counter);
    }
    void TearDown() override
    {
        // The filter comes off first, while the box is sure to exist.
        box->removeEventFilter(&counter);
        CloseDataBoxes();
        frame.reset();
        SetProfileFileForTest("");
        // The hooks are global and would otherwise stay connected for the tests that follow.
        g_shellHooks = ShellHooksRecord{};
        ClearDialogScript();
        std::remove("custcolors.dat");
    }
    std::unique_ptr<CMainFrame> frame;
    CDataWin* box = nullptr;
    PaintCounter counter;
};

TEST_F(DataBoxRepaintTest, OpenBoxesRepaintAfterTheSettingsThatShapeThem)
{
    struct Row {
        const char* what;
        int32_t command;
        // Plays the user in the dialog the command opens; its return value is the dialog's result.
        std::function<int32_t(QDialog&)> step;
        bool repainted;
    };
    const Row rows[] = {
        {"Data Box Text font", kCmdTextFonts,
         [](QDialog& d) {
             // A step within a step: the outer one runs in the fonts dialog and queues the answer
             // for the font chooser that its own click opens.
             QueueDialogStep([](QDialog& f) {
                 static_cast<QFontDialog&>(f).setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 15));
                 return static_cast<int32_t>(kDialogOk);
             });
             Click(d, "3514");
             return static_cast<CTextFontsAndColorsDlg&>(d).OnOK();
         },
         true},
        {"Data Box Text colour", kCmdTextFonts,
         [](QDialog& d) {
             AnswerColour(10, 20, 30);
             Click(d, "3614");
             return static_cast<CTextFontsAndColorsDlg&>(d).OnOK();
         },
         true},
        {"Data Box Background colour", kCmdTextFonts,
         [](QDialog& d) {
             AnswerColour(40, 50, 60);
             Click(d, "3615");
             return static_cast<CTextFontsAndColorsDlg&>(d).OnOK();
         },
         true},
        {"Load Defaults", kCmdTextFonts,
         [](QDialog& d) {
             // The answer has to wait in the script before the click, since the button asks for
             // confirmation.
             QueueMessageAnswer(kAnswerYes);
             Click(d, "1051");
             return static_cast<CTextFontsAndColorsDlg&>(d).OnOK();
         },
         true},
        {"a chooser cancelled changes nothing", kCmdTextFonts,
         [](QDialog& d) {
             // Only the chooser is cancelled. The dialog around it still closes with OK, so the
             // row shows that OK alone repaints nothing.
             QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
             Click(d, "3614");
             return static_cast<CTextFontsAndColorsDlg&>(d).OnOK();
         },
         false},
        {"coordinate format changed", kCmdCoordinateFormat,
         [](QDialog& d) {
             d.findChild<QRadioButton*>(QStringLiteral("3601"))->setChecked(true);
             return static_cast<COptionBoxesDlg&>(d).OnOK();
         },
         true},
        {"coordinate format chosen again", kCmdCoordinateFormat,
         [](QDialog& d) { return static_cast<COptionBoxesDlg&>(d).OnOK(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A step or answer that one row left unused must not answer the next row's dialog.
        ClearDialogScript();
        ClearMessageScript();
        // Each row starts from format 0, so choosing button 3601 is a real change and a plain OK
        // is none.
        ViewParams.coordinateFormat = 0;
        QueueDialogStep(row.step);
        // Zeroed just before the command, which keeps paints from the set-up or an earlier row out
        // of the count.
        counter.paints = 0;
        ASSERT_TRUE(g_commandRegistry->Dispatch(row.command));
        // Asks whether the box was painted at all, not how often. No events are processed between
        // the command and this check, so the paint must have been delivered before Dispatch
        // returned.
        EXPECT_EQ(counter.paints > 0, row.repainted) << counter.paints << " paints";
    }
}

TEST_F(DataBoxRepaintTest, SymbolsAndLinesOkMakesTheDeepSkyLegendAgain)
{
    ASSERT_EQ(ShowDsoLegendWindow(), 1);
    // A QPointer becomes null when its widget is destroyed. With a plain pointer the comparison
    // below could fail by chance, if the new window were given the old one's address.
    const QPointer<QWidget> before(g_dsoLegendWindow);
    ASSERT_FALSE(before.isNull());
    // OK is pressed with nothing changed; that is enough to have the legend made again.
    QueueDialogStep([](QDialog& d) { return static_cast<CSelectSymbolsAndLinesDlg&>(d).OnOK(); });
    ASSERT_TRUE(g_commandRegistry->Dispatch(kCmdSymbolsAndLines));
    ASSERT_NE(g_dsoLegendWindow, nullptr);
    EXPECT_NE(static_cast<QWidget*>(g_dsoLegendWindow), before.data()) << "a new legend window";
    EXPECT_EQ(ViewParams.legendDsoShown, 1);
    // TearDown closes the data boxes only, so the test removes its legend itself.
    DestroyDsoLegendWindow();
}

} // namespace
