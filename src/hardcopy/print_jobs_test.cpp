// Print jobs end to end into PDF files (poppler's pdfinfo and pdftotext read
// them back), the print and copy frames that put the screen chart back, and
// the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/hardcopy_test_support.h"
#include "hardcopy/print_jobs.h"
#include "hardcopy/print_options_dlg.h"
#include "hardcopy/star_symbol_dlg.h"
#include "platform/clipboard_chart.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "ui/command_registry.h"
#include "shell/shell_state.h"
#include "stars/star_lists.h"
#include "testsupport/user_input.h"

namespace {

using namespace hardcopy_test;

// Right ascension is in seconds of time: 5 h 35 m is 18000 + 2100 = 20100.
constexpr float kOrionRa = 5.0f * 3600.0f + 35.0f * 60.0f;
// Declination and the field width below are in arcseconds: -5 degrees is -18000, and 20 degrees is
// 20 x 3600 = 72000.
constexpr int32_t kOrionDec = -5 * 3600;
constexpr float kTwentyDegrees = 72000.0f;

// Gives each test freshly reset print state, a laid-out chart around Orion and a temporary folder
// of its own for the PDFs. The jobs work on global state, so the reset has to come before the
// layout and the titles. QTemporaryDir deletes the folder with the fixture, so a PDF must be read
// back inside the test that wrote it.
class PrintJobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetForPrinting();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no job runs on a chart
        // that was never laid out.
        ASSERT_TRUE(render_test::LayOut(kOrionRa, kOrionDec, kTwentyDegrees));
        ASSERT_TRUE(out_.isValid());
        std::strcpy(g_fullPageTitles[0], "Orion in winter");
        std::strcpy(g_fullPageTitles[2], "Third line");
    }
    // Builds a path only and creates no file. The name is read as Latin-1, so byte E4 in a test
    // row becomes a-umlaut in the file name.
    QString Pdf(const char* name) const { return out_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir out_;
};

// Calls the job directly with no owner window; PrintCopies then has nothing to disable or enable,
// and the progress window opens without a parent.
TEST_F(PrintJobsTest, FullPageWritesOneLandscapePageWithItsTitles)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString pdf = Pdf("full.pdf");
    // The answer is scripted before the call because RunJob opens the print dialog as its first
    // step.
    AnswerPrintDialog(pdf, 1);
    ASSERT_EQ(PrintFullPageChart(nullptr), PrintJobResult::kPrinted);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    // A4 on its side is 297 x 210 mm, or 841.89 x 595.28 points, width first. Both the exact and
    // the rounded spelling of the size are accepted.
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.2")) || info.contains(QStringLiteral("842 x 595")))
        << info.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Orion in winter"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Third line")));
    EXPECT_FALSE(std::filesystem::exists(kPrintSnapshotFile));   // deleted after the last reload
}

// PrintCopies starts a new page before every copy but the first, so the page count of the file
// equals the number of copies drawn. The second row raises the abort flag after copy index 1, and
// the loop breaks there with pages 0 and 1 done: two of three.
TEST_F(PrintJobsTest, CopiesComeFromOurOwnLoopAndCancelKeepsThePagesDone)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    struct Row {
        const char* name;
        int copies;
        int cancelAfter;   // copy index whose page Cancel follows, -1 none
        PrintJobResult result;
        int pages;
    } rows[] = {
        {"three.pdf", 3, -1, PrintJobResult::kPrinted, 3},
        {"cancel.pdf", 3, 1, PrintJobResult::kStopped, 2},   // Cancel during the second of three
    };
    for (const Row& r : rows) {
        // The probe lambda captures nothing, so the row's value reaches it through a static. The
        // initializer runs only once, hence the separate assignment for each row.
        static int cancelAfter = -1;
        cancelAfter = r.cancelAfter;
        g_printPageDoneProbe = [](int32_t copy) {
            // Copy indexes start at 0, so the -1 of the first row never matches and that job runs
            // to its end.
            if (copy == cancelAfter)
                g_abortRequested = 1;
        };
        const QString pdf = Pdf(r.name);
        AnswerPrintDialog(pdf, r.copies);
        EXPECT_EQ(PrintFullPageChart(nullptr), r.result) << r.name;
        EXPECT_EQ(PdfPages(pdf), r.pages) << r.name;
    }
}

// The print command as the menu sends it, over a main window.
class PrintCommandTest : public PrintJobsTest {
protected:
    // The base SetUp comes first, since it resets the print state before the window and the
    // commands are put in place.
    void SetUp() override
    {
        PrintJobsTest::SetUp();
        ConnectHardcopyCommands(registry_);
        owner_.resize(200, 100);
        owner_.show();
        // PrintStarSample takes its owner from this global rather than from a parameter, and the
        // tests below expect this window to be disabled while a job runs.
        g_mainFrameHwnd = &owner_;
    }
    // Both globals outlive the fixture. The window pointer would dangle once owner_ is destroyed,
    // and a probe left behind would act on the pages of the next test's job.
    void TearDown() override
    {
        g_mainFrameHwnd = nullptr;
        g_printPageDoneProbe = nullptr;
    }
    CommandRegistry registry_;
    QWidget owner_;
};

// Each row must end in exactly one message, by one of two routes. If the printer opens,
// ReportPrintedFile names the file; if it does not, PrinterReady shows the error, and pagesStarted
// stays false so that no report follows.
TEST_F(PrintCommandTest, PrintToFileSaysWhereThePagesWentOrWhyNot)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    // A plain file standing where a folder should be.
    QFile blocker(Pdf("plain"));
    // The file has to exist before the third row uses "plain" as a folder, which gives error 20,
    // not a directory. The "none" of the last row is never created, which gives error 2.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Row {
        const char* name;
        const char* path;      // under the test folder (Latin-1)
        bool printed;
        const char* message;   // expected last message; %s the full path, as Windows-1252 text
    } rows[] = {
        {"written", "chart.pdf", true, "The printed pages were saved to the file %s."},
        {"named with an umlaut", "k\xE4rtchen.pdf", true, "The printed pages were saved to the file %s."},
        {"folder is a file", "plain/chart.pdf", false,
         "Printer error: 20\nThe file %s could not be written: Not a directory."},
        {"no such folder", "none/chart.pdf", false,
         "Printer error: 2\nThe file %s could not be written: No such file or directory."},
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        const QString pdf = Pdf(r.path);
        AnswerPrintDialog(pdf, 1);
        // The result says that the command was handled, not that pages came out: it is true for
        // the failing rows as well.
        EXPECT_TRUE(registry_.Dispatch(kCmdPrintFullPageChart)) << r.name;
        EXPECT_EQ(QFile::exists(pdf), r.printed) << r.name;
        if (r.printed) {
            EXPECT_EQ(PdfPages(pdf), 1) << r.name;
        }
        ASSERT_EQ(MessagesShown().size(), 1u) << r.name;
        // The message holds Windows-1252 text, so the path is converted before it is compared. The
        // umlaut goes from Latin-1 byte E4 to Unicode and back to the same byte.
        EXPECT_EQ(MessagesShown()[0], FormatText(r.message, UnicodeToCp1252(pdf).c_str())) << r.name;
        // PrintCopies enables the owner again after both branches, so a printer that failed to
        // open must not leave the main window greyed.
        EXPECT_TRUE(owner_.isEnabled()) << r.name;
    }
}

// The click is made from the page-done probe, which PrintCopies calls before it tests
// g_abortRequested. The button's clicked handler sets that flag, so the job ends after copy 0 and
// one of three pages is written.
TEST_F(PrintCommandTest, ClickOnTheProgressCancelStopsTheJobAfterThePage)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    static QWidget* owner = nullptr;
    static bool cancelLive = false;
    owner = &owner_;
    cancelLive = false;
    g_printPageDoneProbe = [](int32_t copy) {
        if (copy != 0)
            return;
        // The progress window is a child of the owner and findChild searches the whole tree below
        // it, so the button is found by its object name.
        auto* cancel = owner->findChild<QPushButton*>(QStringLiteral("2"));
        // A failed ASSERT returns from this lambda only. The job goes on, and cancelLive stays
        // false for the check after it.
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(owner->isEnabled()) << "the main window waits for the job";
        // Disabling the owner also disables its child windows, so this holds only because
        // PrintCopies enables the progress window again afterwards.
        cancelLive = cancel->isEnabled();
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    const QString pdf = Pdf("clicked.pdf");
    AnswerPrintDialog(pdf, 3);
    EXPECT_TRUE(registry_.Dispatch(kCmdPrintFullPageChart));
    EXPECT_TRUE(cancelLive) << "Cancel is not greyed while the job runs";
    EXPECT_EQ(PdfPages(pdf), 1) << "the click stops the job after the page in progress";
    EXPECT_TRUE(owner_.isEnabled());
}

// Regression: a real click on Cancel reaches the progress window's
// top-level window while the job processes events, where the cancel probe
// ate it; a job of many copies printed every page. The click is made at the
// job's first look at the events, wherever in the first page that falls.
TEST_F(PrintCommandTest, ARealClickOnCancelStopsTheJobAfterThePageInProgress)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    static QWidget* owner = nullptr;
    static int clicks = 0;
    owner = &owner_;
    clicks = 0;
    // A zero timer fires only when events are processed, so it can be armed before the command and
    // still fire inside it. Should it fire before the progress window exists, the lookup fails and
    // the test with it.
    QTimer::singleShot(0, [] {
        auto* cancel = owner->findChild<QPushButton*>(QStringLiteral("2"));
        ASSERT_NE(cancel, nullptr) << "the click comes while the job runs";
        // Counted after the lookup succeeded, so a count of 1 proves that the click was made and
        // the single page is not due to something else.
        ++clicks;
        ClickAsUser(cancel);
    });
    const QString pdf = Pdf("many.pdf");
    AnswerPrintDialog(pdf, 20);
    EXPECT_TRUE(registry_.Dispatch(kCmdPrintFullPageChart));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PdfPages(pdf), 1) << "the job stops after the page in progress";
    // The pages done are kept, and the user is told where they went.
    ASSERT_EQ(MessagesShown().size(), 1u);
    // A stopped job is not a failed one: RunJob reports success to ReportPrintedFile for any
    // result but kPrinterFailed.
    EXPECT_EQ(MessagesShown()[0], FormatText("The printed pages were saved to the file %s.", pdf.toStdString().c_str()));
    EXPECT_TRUE(owner_.isEnabled());
}

// The Cancel of the open progress window, or null when there is none.
QPushButton* ProgressCancel()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        // Visibility and title pick the window; the button's object name is a bare number that
        // says little by itself.
        if (top->isVisible() && top->windowTitle() == QStringLiteral("Printing"))
            return top->findChild<QPushButton*>(QStringLiteral("2"));
    }
    return nullptr;
}

// At file scope because PressKeyOnTheProgressWindow takes no arguments, so that it can be handed
// to a timer as it is. Each row sets the key and zeroes the count before its job.
Qt::Key g_progressKey = Qt::Key_unknown;
int g_progressKeys = 0;   // keys pressed on the progress window

// Returns before counting when no progress window is open, so a count of 1 means that one key
// really was sent during the job.
void PressKeyOnTheProgressWindow()
{
    QPushButton* cancel = ProgressCancel();
    ASSERT_NE(cancel, nullptr) << "the key comes while the job runs";
    ++g_progressKeys;
    KeyAsUser(cancel, g_progressKey);
}

// Regression: the progress window's keyboard stops the job as a click on
// Cancel does: Esc, and Space on Cancel, which has the focus. A job of many
// copies printed every page. The key comes at the job's first look at the
// events, or, reaching the window outside the job's looks, after a page.
TEST_F(PrintCommandTest, EscOrSpaceOnTheProgressWindowStopsTheJobAfterThePage)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    struct Row {
        const char* name;
        Qt::Key key;
        bool afterThePage;   // delivered when the first page is done, outside the job's looks
    } rows[] = {
        {"Esc", Qt::Key_Escape, false},
        {"Space", Qt::Key_Space, false},
        {"Esc after the page", Qt::Key_Escape, true},
        {"Space after the page", Qt::Key_Space, true},
    };
    for (const Row& r : rows) {
        // Messages are cleared for each row, since each expects exactly one of its own.
        ClearMessageScript();
        g_progressKey = r.key;
        g_progressKeys = 0;
        if (r.afterThePage) {
            // PrintCopies calls this probe before ProbeForCancel and before its test of the abort
            // flag, so a key sent after copy 0 still ends the job at one page.
            g_printPageDoneProbe = [](int32_t copy) {
                if (copy == 0)
                    PressKeyOnTheProgressWindow();
            };
        } else {
            // Without this, a probe left by an earlier row would press a second key if the rows
            // were reordered, and the count would be 2.
            g_printPageDoneProbe = nullptr;
            QTimer::singleShot(0, PressKeyOnTheProgressWindow);
        }
        const QString pdf = Pdf("keys.pdf");
        AnswerPrintDialog(pdf, 20);
        EXPECT_TRUE(registry_.Dispatch(kCmdPrintFullPageChart)) << r.name;
        EXPECT_EQ(g_progressKeys, 1) << r.name;
        EXPECT_EQ(PdfPages(pdf), 1) << r.name << ": the job stops after the page in progress";
        ASSERT_EQ(MessagesShown().size(), 1u) << r.name;
        EXPECT_EQ(MessagesShown()[0],
                  FormatText("The printed pages were saved to the file %s.", pdf.toStdString().c_str()))
            << r.name;
        EXPECT_TRUE(owner_.isEnabled()) << r.name;
        // The progress window is a local of PrintCopies and is destroyed when that returns.
        EXPECT_EQ(ProgressCancel(), nullptr) << r.name << ": the progress window goes with the job";
    }
}

// Print Sample of Print Options' "Star Symbol Sizes" runs as a print job: its
// progress window shows, and its Cancel, Esc or Space stops the copies after
// the page in progress, with the end-of-job message of every job.
TEST_F(PrintCommandTest, PrintSampleShowsTheProgressWindowAndStopsOnCancel)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    ConnectHardcopyDialogCommands(registry_);
    struct Row {
        const char* name;
        Qt::Key key;   // Qt::Key_unknown: Cancel clicked
    } rows[] = {
        {"Cancel clicked", Qt::Key_unknown},
        {"Esc", Qt::Key_Escape},
        {"Space on Cancel", Qt::Key_Space},
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        ClearDialogScript();
        g_progressKey = r.key;
        g_progressKeys = 0;
        // Both are set by the timer while the copies print and checked once the command has
        // returned, when the window is gone and the owner enabled again.
        bool progressShown = false;
        bool ownerWaits = false;
        // Print Options: "Star Symbol Sizes".
        QueueDialogStep([](QDialog& options) {
            EXPECT_TRUE(ShowAsExecShows(&options));
            ClickAsUser(options.findChild<QWidget*>(QStringLiteral("1010")));
            options.hide();
            return static_cast<int32_t>(kDialogCancel);
        });
        // Hardcopy Star Symbols: "Print Sample", and the click or key while
        // the copies print.
        QueueDialogStep([&](QDialog& symbols) {
            EXPECT_TRUE(ShowAsExecShows(&symbols));
            // Armed before the click on Print Sample, because that click runs the job and a timer
            // set after it would come too late.
            QTimer::singleShot(0, [&] {
                QPushButton* cancel = ProgressCancel();
                ASSERT_NE(cancel, nullptr) << "no progress window while the sample prints";
                progressShown = cancel->window()->isVisible();
                ownerWaits = !owner_.isEnabled();
                if (g_progressKey == Qt::Key_unknown)
                    ClickAsUser(cancel);
                else
                    PressKeyOnTheProgressWindow();
            });
            ClickAsUser(symbols.findChild<QWidget*>(QStringLiteral("1064")));
            symbols.hide();
            return static_cast<int32_t>(kDialogCancel);
        });
        const QString pdf = Pdf("sample.pdf");
        // The print dialog is scripted last because it opens last: the options dialog leads to the
        // star symbols dialog, and Print Sample there leads to the print dialog.
        AnswerPrintDialog(pdf, 50, false);
        EXPECT_TRUE(registry_.Dispatch(32771)) << r.name;
        EXPECT_TRUE(progressShown) << r.name;
        EXPECT_TRUE(ownerWaits) << r.name << ": the main window waits for the job";
        // One page out of 50. PrintStarSample counts a stopped job as printed, so the saved-file
        // message follows here too.
        EXPECT_EQ(PdfPages(pdf), 1) << r.name << ": the sample stops after the page in progress";
        ASSERT_EQ(MessagesShown().size(), 1u) << r.name;
        EXPECT_EQ(MessagesShown()[0],
                  FormatText("The printed pages were saved to the file %s.", pdf.toStdString().c_str()))
            << r.name;
        EXPECT_TRUE(owner_.isEnabled()) << r.name;
        EXPECT_EQ(ProgressCancel(), nullptr) << r.name;
    }
}

// RunJob stores the dialog's orientation before it looks at how the dialog was closed, so Cancel
// still keeps the change from landscape to portrait.
TEST_F(PrintJobsTest, CancelledDialogKeepsTheOrientationChosen)
{
    GlobalParams.printOrientation = kOrientationLandscape;
    QueueDialogStep([](QDialog& dialog) {
        // The cast to a reference throws if another kind of dialog opens, where a pointer cast
        // would give null.
        dynamic_cast<QPrintDialog&>(dialog).printer()->setPageOrientation(QPageLayout::Portrait);
        return static_cast<int32_t>(kDialogCancel);
    });
    EXPECT_EQ(PrintFullPageChart(nullptr), PrintJobResult::kNoJob);
    EXPECT_EQ(GlobalParams.printOrientation, kOrientationPortrait);
}

// The snapshot is written after the print dialog and before the printer is opened, so the dialog
// still needs an answer here although no PDF may appear.
TEST_F(PrintJobsTest, UnwritableSnapshotStopsBeforeAnyPageAndReloadsNothing)
{
    // A folder in the snapshot's place: the view file cannot be written.
    ASSERT_TRUE(QDir().mkpath(QString::fromLatin1(kPrintSnapshotFile)));
    ViewParams.fieldSize = 12345.0f;   // not what any stored view holds
    const QString pdf = Pdf("none.pdf");
    AnswerPrintDialog(pdf, 1);
    EXPECT_EQ(PrintFullPageChart(nullptr), PrintJobResult::kSnapshotFailed);
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), kSnapshotWriteError);
    // A reload of any view would replace the field size, so the unchanged marker shows that
    // LoadInitialization was not reached.
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 12345.0f);
    EXPECT_FALSE(QFile::exists(pdf));
    // The snapshot has a fixed name outside the test's temporary folder, so a folder left there
    // would make the jobs of later tests fail.
    QDir().rmdir(QString::fromLatin1(kPrintSnapshotFile));
}

std::vector<float> g_sampleBorders;   // the job's star border at each disc of a sample page

// Notes the border in force at each disc, then passes the call on to DrawHardcopyStar so that the
// page is still drawn.
int BorderRecordingPainter(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour,
                           int labelFlag, int squareFlag, int device)
{
    g_sampleBorders.push_back(g_jobStarBorderMm);
    return DrawHardcopyStar(dc, x, y, magnitude, sizeClass, colour, labelFlag, squareFlag, device);
}

TEST_F(PrintJobsTest, StarSamplePrintsThroughTheEnginesPrinterWithTheEditedBorder)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    CommandRegistry registry;
    ConnectHardcopyCommands(registry);
    {
        // The scope destroys this dialog before the sample is printed; it is built only to look at
        // the button's state.
        CHardcopyStarSymbolsDlg dialog(1);
        EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("1064"))->isEnabled()) << "Print Sample is live";
    }
    g_hardcopyStarPainter = BorderRecordingPainter;
    g_sampleBorders.clear();
    // The job's border starts at 0.1 and the edited one is 0.45. With two distinct values, the
    // test can tell both that the discs used the edit and that the old value came back.
    g_jobStarBorderMm = 0.1f;
    for (int i = 0; i < kStarSymbolClasses; ++i)
        g_starSymbolEdit[i] = kDefaultHardcopyStarSizesMm[i];
    g_starBorderEdit = 0.45f;
    const QString pdf = Pdf("sample.pdf");
    AnswerPrintDialog(pdf, 2, false);
    ASSERT_EQ(PrintStarSymbolSample(1), kSamplePrinted);
    EXPECT_EQ(PdfPages(pdf), 2) << "one page per copy";
    const QString text = PdfText(pdf);
    for (const char* heading : {"new 90%", "new 110%", "old", "default"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
    // Two copies, with five discs on each page for every star class.
    ASSERT_EQ(g_sampleBorders.size(), 2u * 5u * kStarSymbolClasses);
    for (float b : g_sampleBorders)
        ASSERT_FLOAT_EQ(b, 0.45f) << "the discs carry the edited border";
    EXPECT_FLOAT_EQ(g_jobStarBorderMm, 0.1f) << "the job's border is back after the page";
    // Compared with a newly built record, so an edited border that had leaked into the settings
    // would show up here.
    EXPECT_FLOAT_EQ(GlobalParams.printStarMin, GlobalParamsRecord{}.printStarMin) << "nothing stored";

    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    EXPECT_EQ(PrintStarSymbolSample(1), kSampleCancelled);
}

// What the print and copy commands must leave as they found it.
struct ScreenState {
    float ra;
    int32_t dec;
    float field;
    float width;
    int32_t plot[4];
    int32_t offscreen;
    // Element 5 of the printer set lies in 0-86, a range that black-and-white printing overwrites.
    COLORREF printerColour;
    int32_t starCount;
    int32_t firstStarX;
    // Compares every member, the array element by element and the floats exactly: the state has to
    // be put back, not recomputed to nearly the same value.
    bool operator==(const ScreenState&) const = default;
};

ScreenState Capture()
{
    return ScreenState{g_chartCentreRa,
                       g_chartCentreDec,
                       ViewParams.fieldSize,
                       ChartState.fieldWidth,
                       {ChartState.plotLeft, ChartState.plotTop, ChartState.plotRight, ChartState.plotBottom},
                       g_useOffscreenBitmap,
                       StyleSet.colours[kStyleSetPrinter][5],
                       g_starListCount,
                       g_starListX[0]};
}

TEST_F(PrintJobsTest, PrintCopyAndFailuresPutTheScreenChartBack)
{
    // These values are easy to recognise, so that state merely reset to defaults would not pass
    // for state restored.
    g_useOffscreenBitmap = 1;
    g_starListCount = 3;
    g_starListX[0] = 123;
    StyleSet.colours[kStyleSetPrinter][5] = PaletteRgb(1, 2, 3);
    ASSERT_TRUE(render_test::LayOut(kOrionRa, kOrionDec, kTwentyDegrees));
    // Taken after the layout, so that whatever the layout sets belongs to the reference.
    const ScreenState before = Capture();

    AnswerPrintDialog(Pdf("frame.pdf"), 1);
    // Goes through the command rather than PrintFullPageChart, because saving and restoring the
    // chart geometry is the caller's part.
    OnPrintFullPageChart();
    EXPECT_TRUE(Capture() == before) << "after printing";
    EXPECT_EQ(g_renderTarget, 0);

    EXPECT_EQ(OnCopyToClipboard(), ClipboardCopyResult::kCopied);
    EXPECT_TRUE(Capture() == before) << "after copying";

    // One folder in the snapshot's place makes both the copy and the print below fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromLatin1(kPrintSnapshotFile)));
    EXPECT_EQ(OnCopyToClipboard(), ClipboardCopyResult::kSnapshotFailed);
    EXPECT_TRUE(Capture() == before) << "after a failed copy";
    AnswerPrintDialog(Pdf("failed.pdf"), 1);
    OnPrintFullPageChart();
    EXPECT_TRUE(Capture() == before) << "after a failed print";
    QDir().rmdir(QString::fromLatin1(kPrintSnapshotFile));
    EXPECT_EQ(g_renderTarget, 0);
}

TEST_F(PrintJobsTest, MultiChartCommandsRefuseWithoutSlots)
{
    CommandRegistry registry;
    ConnectHardcopyCommands(registry);
    for (int32_t id : {kCmdPrintFullPageChart, kCmdPrintDoubleChart, kCmdPrintQuadChart, kCmdCopyToClipboard,
                       kCmdClipboardOptions})
        EXPECT_TRUE(registry.IsConnected(id)) << id;
    // The double page is sent through the registry and the quad page is called directly; each
    // refuses with one message before any print dialog opens.
    EXPECT_TRUE(registry.Dispatch(kCmdPrintDoubleChart));
    OnPrintQuadChart();
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[0], kNoChartsDefined);
    EXPECT_TRUE(DialogsRun().empty());   // no print dialog
}

// PrintMultiChart passes over a slot that is not marked as defined or whose view file does not
// exist. Only the second slot gets both, so one chart is drawn on the page.
TEST_F(PrintJobsTest, DoublePageWithOnlySlotTwoDrawsOneChart)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    ASSERT_EQ(WriteViewFile("chart 2 of 2.ovi", 0), kViewOk);
    g_printSlotB = 1;
    // The second slot's title is entry 2, not entry 1. The first slot gets a title as well, so its
    // absence from the PDF shows a skipped slot and not an empty title.
    std::strcpy(g_doubleChartTitles[2], "Second slot");
    std::strcpy(g_doubleChartTitles[0], "First slot");
    const QString pdf = Pdf("double.pdf");
    AnswerPrintDialog(pdf, 1);
    EXPECT_EQ(PrintMultiChart(nullptr, kMultiChartDouble), PrintJobResult::kPrinted);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Second slot"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("First slot")));
}

// All four slots are drawn within a single copy, so the PDF has one page however many charts it
// holds.
TEST_F(PrintJobsTest, QuadPagePrintsFourChartsWithTheirTitles)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    const char* titles[kQuadSlots] = {"North west", "North east", "South west", "South east"};
    for (int i = 0; i < kQuadSlots; ++i) {
        // Files are numbered from 1 while slots count from 0: slot 0 is "chart 1 of 4.ovi".
        const std::string name = "chart " + std::to_string(i + 1) + " of 4.ovi";
        ASSERT_EQ(WriteViewFile(name, 0), kViewOk);
        g_printSlotUsed[i] = 1;
        std::strcpy(g_quadChartTitles[i], titles[i]);
    }
    const QString pdf = Pdf("quad.pdf");
    AnswerPrintDialog(pdf, 1, false);
    EXPECT_EQ(PrintMultiChart(nullptr, kMultiChartQuad), PrintJobResult::kPrinted);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    for (const char* t : titles)
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t;
    // When the variable names a folder, the page is copied there before the temporary folder goes.
    // QFile::copy does not overwrite, so an earlier quad.pdf stays as it is.
    if (const char* keep = std::getenv("ORVANTIS_KEEP_PRINTS"))
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/quad.pdf"));
}

// The rows test both ends of the ranges 0-86, 130-144 and 146-148 together with their neighbours,
// where an off-by-one error would show.
TEST_F(PrintJobsTest, BlackAndWhiteColourSetsKeepTheElementsOutsideTheRanges)
{
    struct Row {
        int element;
        bool changed;   // becomes the foreground
    } rows[] = {{0, true}, {86, true}, {87, false}, {129, false}, {130, true}, {144, true},
                {145, false}, {146, true}, {148, true}, {149, false}, {194, false}};
    // Neither black nor white, so an untouched element cannot be mistaken for a recoloured one.
    const COLORREF marker = PaletteRgb(10, 20, 30);
    for (int set : {kStyleSetPrinter, kStyleSetClipboard})
        for (int e = 0; e < kColourSetSize; ++e)
            StyleSet.colours[set][e] = marker;
    GlobalParams.printColour = 0;
    // A black page turns the printer's foreground white while the clipboard's stays black, so the
    // two sets must end up different.
    GlobalParams.printBlackBackground = 1;
    GlobalParams.clipboardColourChart = 0;
    ApplyHardcopyColors();
    ApplyClipboardBlackAndWhite();
    for (const Row& r : rows) {
        EXPECT_EQ(StyleSet.colours[kStyleSetPrinter][r.element], r.changed ? kPaletteWhite : marker) << r.element;
        EXPECT_EQ(StyleSet.colours[kStyleSetClipboard][r.element], r.changed ? kPaletteBlack : marker) << r.element;
    }
    EXPECT_EQ(StyleSet.colours[kStyleSetPrinter][196], kPaletteBlack);   // the page background
    EXPECT_EQ(GlobalParams.printInverted, 0);
}

TEST_F(PrintJobsTest, ClipboardSvgIsTheChosenLengthWide)
{
    ViewParams.clipboardChartLengthMm = 200;
    g_chartWidthPx = 800;
    g_chartHeightPx = 600;
    ClipboardDrawing drawing;
    ASSERT_TRUE(DrawClipboardChart(&drawing));
    EXPECT_EQ(drawing.widthUnits, 4724);   // trunc(200 x 600 / 25.4)
    const QString svg = QString::fromUtf8(drawing.svg);
    // The drawing is 4724 units at 600 per inch: 199.98 mm.
    const int at = svg.indexOf(QStringLiteral("width=\""));
    // Stops here if the attribute is missing, as the index of -1 would make the slice below
    // meaningless.
    ASSERT_GE(at, 0);
    // The 7 skips the characters of width=" and the slice ends before the unit, leaving only the
    // number.
    const double widthMm = svg.mid(at + 7, svg.indexOf(QStringLiteral("mm"), at) - at - 7).toDouble();
    // Cutting 4724.41 down to 4724 units loses about 0.017 mm, well within the tolerance.
    EXPECT_NEAR(widthMm, 200.0, 0.05) << svg.left(300).toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 4724 ")));
    // The bitmap has 150 pixels per inch against 600 units: 4724 x 150 / 600 = 1181.
    EXPECT_EQ(drawing.png.width(), 4724 * 150 / 600);
}

}  // namespace
