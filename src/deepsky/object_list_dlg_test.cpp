// The Object List window and its generators on small fixtures: one window
// at a time, the three-line deep-sky list and "tmpobs", Locate, Flag and
// Save in the observing-list view, the double-star scan (filter, cap,
// Cancel, order), the variable list, the filter dialog and the name list.
#include "deepsky/object_list_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDialog>
#include <QDir>
#include <QEvent>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "deepsky/double_list.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "deepsky/list_lines.h"
#include "deepsky/name_list_dlg.h"
#include "deepsky/object_list_generators.h"
#include "deepsky/object_list_model.h"
#include "deepsky/object_list_print.h"
#include "platform/cancel_probe.h"
#include "platform/clipboard_text.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/font_file.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "shell/document_commands.h"
#include "stars/star_lists.h"
#include "stars/variable_star_files.h"
#include "stars/zone_file_writer.h"
#include "ui/progress_dialogs.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"
#include "testsupport/user_input.h"

namespace {



// Delivers the pending deferred deletions to all objects (a null receiver). No event loop runs
// between the steps of a test, so without this a window closed through deleteLater would live on
// into the next one.
void DeleteLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test starts from reset globals and writes the small files it needs into the current
// directory. The fixture owns the window's lifetime: a test may leave the Object List open and
// TearDown closes it.
class ObjectListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because the lines after it put values into the globals that it
        // resets.
        ResetGlobalsForTest();
        ClearMessageScript();
        // OpenObjectList reaches the window and its generators only through what this call
        // installs.
        ConnectObjectList();
        std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "stars");
        // A catalogue folder left by an earlier test is removed, so a test that writes no star
        // file finds none.
        QDir("stars").removeRecursively();
        ASSERT_TRUE(QDir().mkpath("stars"));
        g_objectListLineLimit = -1;
        g_doubleStarListCurrentField = 0;
        // By default a scan is never cancelled and never looks at real events; the tests of Cancel
        // install their own probe after this.
        g_doubleListCancelProbe = [] { return kCancelNone; };
        g_deviceFonts[0].font[kFontList] = DefaultFontRecord(0, kFontList);
    }
    void TearDown() override
    {
        // The order matters: the list is closed first, then its deferred deletion is carried out,
        // and only then is an owner that is still there destroyed.
        if (g_objectListDlg != nullptr)
            g_objectListDlg->OnCancel();
        DeleteLater();
        DestroyDummyOwnerWin();
        // The limit and the probe are globals, so they go back to their normal values here; a test
        // that leaves early on a failed ASSERT is covered too.
        g_objectListLineLimit = -1;
        g_doubleListCancelProbe = ProbeForCancel;
        ClearMessageScript();
    }

    // Two plotted primary objects: NGC 7000 (two designations) and NGC 224.
    void PlotTwoObjects()
    {
        // WritePrimaryFiles takes RA in hours and Dec in degrees and returns the record numbers in
        // the order of the entries, so n_[0] is NGC 7000 and n_[1] is NGC 224.
        n_ = dso_fixture::WritePrimaryFiles({
            {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000", "C 20"}},
            {0.71, -0.5, kDsoGalaxy, 34, {"NGC 224"}},
        });
        // The table is loaded from the files just written. The plotted entries below refer to it
        // by record number, so the load must succeed before they are of use.
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        g_plottedDsoCount = 2;
        g_plottedDsos[0].identity = WithRecordNumber(0, static_cast<uint32_t>(n_[0]));
        g_plottedDsos[1].identity = WithRecordNumber(0, static_cast<uint32_t>(n_[1]));
    }
    std::vector<int32_t> n_;
};

// Follows one window from opening through Locate and the clipboard to its replacement by a second
// list and its closing.
TEST_F(ObjectListTest, PlottedObjectsListThreeLinesEachAndOneWindowExists)
{
    PlotTwoObjects();
    OpenObjectList(kListPlottedDsos);
    ASSERT_NE(g_objectListDlg, nullptr);
    CObjectListDlg* first = g_objectListDlg;
    const std::vector<std::string>& lines = first->lines();
    // Two objects at three lines each: designations, the data line of 81 characters, and a line
    // holding one blank. In "tmpobs" that third line is empty instead of blank.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 9), " NGC 7000");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[1].size(), 81u);
    EXPECT_EQ(first->windowTitle().toStdString(), "DSO List:  2 objects");
    EXPECT_EQ(g_objectListCount, 2);
    EXPECT_EQ(first->parentWidget(), g_dummyOwnerWin);
    EXPECT_EQ(first->list()->font().family().toStdString(), "Liberation Mono");
    // "tmpobs": designations, data line and an empty line per object.
    EXPECT_EQ(ReadFileText(kTmpObsFile), lines[0] + "\r\n" + lines[1] + "\r\n\r\n" + lines[3] + "\r\n" + lines[4] +
                                         "\r\n\r\n");

    // Locate on the designations line centres on the object below it.
    first->SelectLine(3);
    first->OnLocate();
    // The chart centre is in seconds of RA and arcseconds of Dec. RA 0.71 h is 255600 hundredths
    // of a second, so the centre is about 2556 s; Dec -0.5 degree is -1800, with its sign kept
    // separately as well.
    EXPECT_EQ(g_chartCentreRa, static_cast<float>((dso_fixture::RaUnits(0.71) + 50) / 100));
    EXPECT_EQ(g_chartCentreDec, -1800);
    EXPECT_EQ(g_chartCentreDecSign, -1);
    EXPECT_EQ(g_chartMovedForScope, 1);

    // The clipboard holds every line with CR LF after it.
    first->OnClipboard();
    EXPECT_EQ(LastClipboardText(), ListClipboardText(lines));

    // A second opener replaces the list; the old window and owner go.
    OpenObjectList(kListVariableStars);
    // The replaced window is gone, so neither "first" nor the reference "lines" into it may be
    // used from here on.
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_NE(g_objectListDlg->listMode(), kListPlottedDsos);
    EXPECT_EQ(g_objectListDlg->windowTitle().toStdString(), "Variable List:  0 objects");
    EXPECT_FALSE(g_objectListDlg->plotBox()->isEnabled());

    g_objectListDlg->OnCancel();
    // OnCancel clears both globals before it returns; no event has to be processed first.
    EXPECT_EQ(g_objectListDlg, nullptr);
    EXPECT_EQ(g_dummyOwnerWin, nullptr);
}

TEST_F(ObjectListTest, RefusedLineStopsTheListWithItsMessage)
{
    PlotTwoObjects();
    g_objectListLineLimit = 4;   // the second object's second line is refused
    OpenObjectList(kListPlottedDsos);
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->lines().size(), 4u);
    EXPECT_EQ(g_objectListCount, 1);
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Buffer size limit has been reached.  1 entries loaded (incomplete list).");
}

TEST_F(ObjectListTest, ObservingListViewFlagsTheFileAndSavesItsOwnLines)
{
    PlotTwoObjects();
    // Nine characters and 241 more make 250, too long for one line of the list.
    const std::string longLine = " NGC 224 " + std::string(241, 'x');
    WriteFileText("t.obs", longLine + "\r\n NGC 7000\r\n");
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "t.obs");
    OpenObjectList(kListObservingFile);
    ASSERT_NE(g_objectListDlg, nullptr);
    CObjectListDlg* dlg = g_objectListDlg;
    ASSERT_EQ(dlg->lines().size(), 3u);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Observing List:  t.obs");
    EXPECT_TRUE(dlg->plotBox()->isEnabled());

    dlg->SelectLine(2);
    dlg->OnFlag();
    // The flag replaces the first character of the file line, and the long line is written back in
    // one piece, not as the two pieces the list shows.
    EXPECT_EQ(ReadFileText("t.obs"), longLine + "\r\n*NGC 7000\r\n");
    EXPECT_EQ(dlg->lines()[2], "*NGC 7000");
    EXPECT_EQ(dlg->SelectedLine(), 2);

    // Plot These DSOs Only marks the listed objects, the flagged one too.
    dlg->plotBox()->setChecked(true);
    dlg->OnPlotTheseDsosOnly();
    EXPECT_EQ(g_plotListedDsosOnly, 1);
    // The record number serves as the index into g_dsoTable. NGC 7000 was flagged above, so it
    // carries both bits; NGC 224 needs only the one that says it is on the list.
    EXPECT_EQ(g_dsoTable[n_[0]].identity & (kIdOnList | kIdListFlagged), kIdOnList | kIdListFlagged);
    EXPECT_NE(g_dsoTable[n_[1]].identity & kIdOnList, 0u);

    // Saving as .OBS writes the file's lines, not a stale "tmpobs".
    WriteFileText(kTmpObsFile, "stale\r\n");
    FileDialogAnswer answer;
    answer.accepted = true;
    answer.path = "saved.obs";
    QueueFileDialogAnswer(answer);
    dlg->OnSaveObsList();
    EXPECT_EQ(ReadFileText("saved.obs"), longLine + "\r\n*NGC 7000\r\n");

    // An unwritable file is reported and the list line stays as it was.
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "gone/t.obs");
    dlg->SelectLine(0);
    dlg->OnFlag();
    EXPECT_EQ(dlg->lines()[0][0], ' ');
    EXPECT_EQ(MessagesShown().back(), "Error opening file gone/t.obs.");
}

TEST_F(ObjectListTest, ObservingListViewFollowsLinesAddedToTheFile)
{
    WriteFileText("t.obs", " NGC 7000\r\n");
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "t.obs");
    OpenObjectList(kListObservingFile);
    ASSERT_NE(g_objectListDlg, nullptr);
    // The file grows behind the open window, which still holds the single line it read when it was
    // opened.
    WriteFileText("t.obs", " NGC 7000\r\n NGC 224\r\n");
    g_objectListDlg->RefillObservingList(-1);
    EXPECT_EQ(g_objectListDlg->lines(), (std::vector<std::string>{" NGC 7000", " NGC 224"}));
    // For an observing list the count is of lines, so it must follow the refill as well.
    EXPECT_EQ(g_objectListCount, 2);
}

// Set 0 is the active colour set. A changed colour must also reach the set that the present mode
// is loaded from, or the next change of mode would lose it.
TEST_F(ObjectListTest, FlaggedColourGoesToTheActiveSetsSourceAndFontIsShared)
{
    OpenObjectList(kListPlottedDsos);
    ASSERT_NE(g_objectListDlg, nullptr);
    struct Row {
        int32_t chartMode, nightVision, source;
        const char* why;
    };
    const Row rows[] = {
        {0, 0, 3, "normal colours"},
        {1, 0, 4, "chart mode"},
        {0, 1, 5, "night vision (after the warning, answered Yes)"},
    };
    for (const Row& row : rows) {
        ViewParams.chartMode = row.chartMode;
        ViewParams.nightVision = row.nightVision;
        // The step is queued before the call because the dialog is modal: it runs on the dialog
        // when that opens, and its return value is the dialog's answer. The cast holds only while
        // the next dialog opened is the colour dialog.
        QueueDialogStep([](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 20, 30));
            return static_cast<int32_t>(kDialogOk);
        });
        g_objectListDlg->OnFlaggedColor();
        // Red is in the low byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, which gives 0x1E140A. The mask
        // leaves the top byte out of the comparison.
        EXPECT_EQ(StyleSet.colours[0][197] & 0xFFFFFFu, 0x1E140Au) << row.why;
        EXPECT_EQ(StyleSet.colours[row.source][197] & 0xFFFFFFu, 0x1E140Au) << row.why;
        // Both entries are cleared so that the next row cannot pass on the colour stored by this
        // one.
        StyleSet.colours[0][197] = 0;
        StyleSet.colours[row.source][197] = 0;
    }

    QueueDialogStep([](QDialog& d) {
        static_cast<QFontDialog&>(d).setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        return static_cast<int32_t>(kDialogOk);
    });
    g_objectListDlg->OnSelectFont();
    EXPECT_STREQ(g_deviceFonts[0].font[kFontList].lfFaceName, "DejaVu Sans Mono");
    // The name list takes its font from the same g_deviceFonts entry while it is constructed;
    // OnInitDialog is not called here.
    CNameListDlg names(nullptr, kNameFileStar);
    EXPECT_EQ(names.list()->font().family().toStdString(), "DejaVu Sans Mono");
    ClearDialogScript();
}

TEST_F(ObjectListTest, SavingAnObservingListChecksTmpObsBeforeTouchingTheOutput)
{
    PlotTwoObjects();
    OpenObjectList(kListPlottedDsos);
    ASSERT_NE(g_objectListDlg, nullptr);
    // With "tmpobs" gone the save has no source. The old content of keep.obs survives only if the
    // source is opened before the output is truncated.
    std::remove(kTmpObsFile);
    WriteFileText("keep.obs", "old\r\n");
    FileDialogAnswer answer;
    answer.accepted = true;
    answer.path = "keep.obs";
    QueueFileDialogAnswer(answer);
    g_objectListDlg->OnSaveObsList();
    EXPECT_EQ(ReadFileText("keep.obs"), "old\r\n");
    EXPECT_EQ(MessagesShown().back(), "Error opening file tmpobs.");

    // A text name writes the lines as shown.
    answer.path = "list.txt";
    answer.filterIndex = 2;   // "Text File (*.TXT)"
    QueueFileDialogAnswer(answer);
    g_objectListDlg->OnSaveObsList();
    // "tmpobs" is still missing, so this works only because the text form is written from the
    // window's own lines.
    EXPECT_EQ(ReadFileText("list.txt"), ListClipboardText(g_objectListDlg->lines()));
}

// Pages in a PDF the printer wrote: "/Type /Page" not followed by "s".
int32_t PdfPages(const std::string& pdf)
{
    int32_t pages = 0;
    // "/Type /Page" is 11 characters long, so at + 11 is the character after it; an "s" there
    // means the page tree, not a page. A match at the very end of the text counts as a page.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (at + 11 >= pdf.size() || pdf[at + 11] != 's')
            ++pages;
    return pages;
}

// The copies must appear as pages in the PDF itself: three lines fit on one page, so two copies
// give two pages.
TEST_F(ObjectListTest, PrintingMakesTheCopiesItself)
{
    struct Row {
        int32_t lines, copies;
        int32_t pages;
        const char* why;
    };
    const Row rows[] = {
        {3, 2, 2, "one page, two copies"},
        {400, 1, 2, "four hundred lines take more than one page"},
    };
    for (const Row& row : rows) {
        // The queued step captures nothing, so it can read the row's value only through a static,
        // which has to be set before the step runs.
        static int32_t copies;
        copies = row.copies;
        QueueDialogStep([](QDialog& d) {
            QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QStringLiteral("out.pdf"));
            printer->setCopyCount(copies);
            return static_cast<int32_t>(kDialogOk);
        });
        // Removes the previous row's output, which could otherwise pass for this row's.
        std::remove("out.pdf");
        PrintListBox(nullptr, std::vector<std::string>(static_cast<size_t>(row.lines), " NGC 7000"));
        const std::string pdf = ReadFileText("out.pdf");
        ASSERT_FALSE(pdf.empty()) << row.why;
        // The short list has an exact page count. How many of the 400 lines fit on a page depends
        // on font and paper, so only a lower limit is checked there.
        if (row.lines < 100)
            EXPECT_EQ(PdfPages(pdf), row.pages) << row.why;
        else
            EXPECT_GE(PdfPages(pdf), row.pages) << row.why;
    }
    ClearDialogScript();
}

// A list printed to a file that cannot be written says why, with the
// system's error code, instead of a fixed code.
TEST_F(ObjectListTest, APrintFileThatCannotBeWrittenIsNamed)
{
    QueueDialogStep([](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QStringLiteral("no-such-folder/out.pdf"));
        return static_cast<int32_t>(kDialogOk);
    });
    PrintListBox(nullptr, {" NGC 7000"});
    ASSERT_FALSE(MessagesShown().empty());
    // Error 2 is ENOENT, and the text at the end of the message is the system's own wording for
    // it.
    EXPECT_EQ(MessagesShown().back(),
              "Printer error: 2\nThe file no-such-folder/out.pdf could not be written: No such file or directory.");
    ClearDialogScript();
}

// Regression: printing the list to a file said nothing of where the pages
// went, and a real click on the progress window's Cancel (it reaches the
// window's top level first) was eaten by the cancel probe. Printed from the
// shown list's Print button, Cancel clicked while the first page is done.
TEST_F(ObjectListTest, PrintingToAFileSaysWhereThePagesWentAndCancelStopsIt)
{
    std::string text;
    // Twenty lines fit on one page, so the number of pages equals the number of copies printed.
    for (int i = 0; i < 20; ++i)
        text += " NGC 7000\r\n";
    WriteFileText("p.obs", text);
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "p.obs");
    // The message names the full path, so the printer is given the same absolute path that the
    // check below expects.
    const std::string pdfPath = QDir::current().absoluteFilePath(QStringLiteral("list.pdf")).toStdString();
    struct Row {
        const char* name;
        int32_t copies;
        bool cancel;
        int32_t pages;
    } rows[] = {
        {"three copies", 3, false, 3},
        {"Cancel after the first of twenty", 20, true, 1},
    };
    for (const Row& row : rows) {
        ClearMessageScript();
        std::remove(pdfPath.c_str());
        OpenObjectList(kListObservingFile);
        ASSERT_NE(g_objectListDlg, nullptr);
        ASSERT_TRUE(ShowTopLevel(g_objectListDlg));
        static int32_t copies;
        static std::string path;
        copies = row.copies;
        path = pdfPath;
        QueueDialogStep([](QDialog& d) {
            QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(path));
            printer->setCopyCount(copies);
            return static_cast<int32_t>(kDialogOk);
        });
        if (row.cancel) {
            // Runs at the job's first look at the events, after its first page.
            QTimer::singleShot(0, [] {
                // A failed ASSERT leaves only this lambda. The test itself goes on and would then
                // fail on the page count.
                ASSERT_NE(g_progressWnd, nullptr);
                ClickAsUser(g_progressWnd->cancelButton);
            });
        }
        // The button is found by its object name. The click returns only when the print dialog and
        // the whole job are over, so the results can be checked at once.
        ClickAsUser(g_objectListDlg->findChild<QPushButton*>(QStringLiteral("1057")));
        EXPECT_EQ(PdfPages(ReadFileText(pdfPath)), row.pages) << row.name;
        // Exactly one message is expected in both rows: after Cancel the page already printed is
        // in the file, and the user is still told where it is.
        ASSERT_EQ(MessagesShown().size(), 1u) << row.name;
        EXPECT_EQ(MessagesShown()[0], "The printed pages were saved to the file " + pdfPath + ".") << row.name;
        EXPECT_EQ(g_progressWnd, nullptr) << row.name;
        EXPECT_TRUE(g_objectListDlg->isEnabled()) << row.name;
        // The window has to be closed and really deleted before the next row opens its own and
        // looks for the button in it.
        g_objectListDlg->OnCancel();
        DeleteLater();
    }
    ClearDialogScript();
}

// wds.bin of n stars: star k at RA k x raStep (so file order is RA order),
// Dec +1 degree, magnitudes 5 and 6, separation 2".
void WriteWds(int32_t n, int32_t unknownFrom = -1, int32_t raStep = 6000)
{
    std::vector<WdsRecord> pairs;
    for (int32_t k = 0; k < n; ++k) {
        WdsRecord r;
        std::memcpy(r.discoverer, "STF", 3);
        // Numbers start at 1 while records start at 0, so record 7 is STF8.
        r.number = static_cast<int16_t>(k + 1);
        // RA is in hundredths of a second: 6000 is one minute and 8640000 is 24 h. The last star
        // must stay below that; with 1400 stars it lies at 1399 x 6000 = 8394000.
        r.ra = k * raStep;
        r.dec = 36000;
        // -9 stands for an unknown magnitude. With n = 1400 and unknownFrom = 1390, stars 1390 to
        // 1399 get it; a negative unknownFrom leaves every magnitude known.
        r.primaryMag = k >= unknownFrom && unknownFrom >= 0 ? -9.0f : 5.0f;
        r.secondaryMag = 6.0f;
        r.lastSeparation = 20;   // measured once: no first separation
        pairs.push_back(r);
    }
    ASSERT_EQ(WriteWdsFile(std::string(g_starCatalogDir) + "/" + kWdsFile, pairs), kStarFileOk);
}

TEST_F(ObjectListTest, DoubleStarScan)
{
    WriteWds(1400, 1390);   // the last ten have no primary magnitude
    struct Row {
        int32_t raMin, raMax;
        bool unknown;
        int32_t limit;      // cancel after this many probes (-1 never)
        size_t expected;
        const char* why;
        std::vector<std::string> messages;   // shown once the list stands
    };
    // Stars are one minute apart, so RA 60000 to 120000 takes stars 10 to 20, which is 11. The
    // cancelled row keeps the 255 stars found before the first probe. Neither row gets a message,
    // as the stars without a magnitude lie outside the range or beyond the point of cancelling.
    const Row rows[] = {
        {0, 8640000, false, -1, 1390, "defaults: unknown magnitudes left out, and the user told so",
         {"10 double stars were not listed because their primary magnitude is unknown.\n"
          "Check \"Include if Unknown\" for Prim Mag to list them."}},
        {0, 8640000, true, -1, 1400, "include if unknown", {}},
        {60000, 120000, false, -1, 11, "RA 10 to 20 minutes, both ends included", {}},
        {0, 8640000, false, 1, 255, "Cancel at the first look lists what was found", {}},
    };
    for (const Row& row : rows) {
        ClearMessageScript();
        DoubleListFilter filter;
        filter.raMin = row.raMin;
        filter.raMax = row.raMax;
        filter.primMagUnknown = row.unknown;
        // BuildDoubleStarList takes no filter argument; it works from the stored one, so this must
        // come first.
        StoreDoubleListFilter(filter);
        static int32_t probes;
        static int32_t limit;
        probes = 0;
        limit = row.limit;
        // Limit 1 cancels at the first call, and a negative limit never does. The counter is set
        // back for each row because statics keep their value.
        g_doubleListCancelProbe = [] { return limit >= 0 && ++probes >= limit ? kCancelButton : kCancelNone; };
        ObjectListFill fill;
        BuildDoubleStarList(fill);
        // The heading is one line on top of the stars. Each star is one line in the window but
        // three in the observing-list form.
        ASSERT_EQ(fill.lines.size(), row.expected + 1) << row.why;
        EXPECT_EQ(fill.lines[0], kDoubleStarListHeading);
        EXPECT_EQ(fill.objectCount, static_cast<int32_t>(row.expected)) << row.why;
        EXPECT_EQ(fill.observingLines.size(), 3 * row.expected) << row.why;
        EXPECT_EQ(fill.cancelled, row.limit >= 0) << row.why;
        EXPECT_EQ(MessagesShown(), row.messages) << row.why;
        // Checks the order through the positions read back from the text lines, starting at 1 to
        // pass over the heading. Equal RAs are allowed.
        int32_t lastRa = -1;
        for (size_t i = 1; i < fill.lines.size(); ++i) {
            int32_t ra = 0, dec = 0;
            FindListLinePosition(fill.lines, static_cast<int32_t>(i), &ra, &dec);
            EXPECT_GE(ra, lastRa) << row.why;
            lastRa = ra;
        }
    }
}

// Regression: a real click on Cancel of the double-star list's progress
// window was eaten by the cancel probe, and the whole file was scanned.
TEST_F(ObjectListTest, ARealClickOnCancelStopsTheDoubleStarScan)
{
    WriteWds(1400);
    StoreDoubleListFilter(DoubleListFilter{});
    // Puts the real probe back in place of the one from SetUp, since only this one looks at the
    // events that carry the click.
    g_doubleListCancelProbe = ProbeForCancel;
    // Runs at the scan's first look at the events.
    QTimer::singleShot(0, [] {
        ASSERT_NE(g_progressWnd, nullptr);
        ClickAsUser(g_progressWnd->cancelButton);
    });
    ObjectListFill fill;
    BuildDoubleStarList(fill);
    EXPECT_TRUE(fill.cancelled);
    EXPECT_EQ(fill.objectCount, 255) << "what was found before the first look is listed";
}

TEST_F(ObjectListTest, DoubleStarListKeepsAtMost4000)
{
    // One star more than the list holds. The smaller step keeps them all within 24 h: 4000 x 2000
    // = 8000000, while the default step would reach 24000000.
    WriteWds(4001, -1, 2000);
    StoreDoubleListFilter(DoubleListFilter{});
    ObjectListFill fill;
    BuildDoubleStarList(fill);
    EXPECT_EQ(fill.objectCount, kDoubleListCapacity);
    EXPECT_EQ(MessagesShown().front(),
              "Buffer size limit has been reached.  4000 entries loaded (incomplete list).");
}

TEST_F(ObjectListTest, CurrentFieldListsThePlottedDoublesInRaOrder)
{
    WriteWds(10);
    g_plottedDoubleCount = 3;
    g_doubleStarList[0].record = 7;
    g_doubleStarList[1].record = 2;
    g_doubleStarList[2].record = 5000;   // past the end of the file: passed over
    // With this set, the list is made from the plotted stars in g_doubleStarList instead of from a
    // scan of the file.
    g_doubleStarListCurrentField = 1;
    ObjectListFill fill;
    BuildDoubleStarList(fill);
    // Heading and two stars, as record 5000 is not in the file of ten. Record 2 (STF3) comes
    // before record 7 (STF8) although it was plotted after it: the list is in RA order.
    ASSERT_EQ(fill.lines.size(), 3u);
    EXPECT_EQ(fill.lines[1].substr(1, 9), " STF3    ");
    EXPECT_EQ(fill.lines[2].substr(1, 9), " STF8    ");
}

// Each row changes one or two fields of a valid form. An error names the control of the field at
// fault; where a low and a high limit contradict each other, it is the control of the low one.
TEST_F(ObjectListTest, FilterDialogValidatesIntoTemporaries)
{
    const DoubleListFilterForm defaults = DoubleListFilterFormOf(DoubleListFilter{});
    struct Row {
        int32_t field;
        const char* text;
        int32_t control;
        const char* message;
        int32_t field2 = -1;   // a second field changed with the first
        const char* text2 = "";
    };
    // \xB0 is the degree sign in Windows-1252; a hex digit straight after it would be read as part
    // of the escape. In "1e20 -6e21 0" the minutes cancel the hours (6e21 / 60 = 1e20), so a check
    // of the sum alone would accept it.
    const Row rows[] = {
        {0, "x", 3500, "Invalid value for Magnitude Bright Limit."},
        {1, "25.5", 3501, "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0."},
        {1, "0.1", -1, nullptr},   // faint 0.1 with bright 0.0 is accepted
        {2, "12", 3502, "Mag Bright Limit is less than Faint Limit."},
        {4, "0.05", 3504, "Separation lower limit is out of range.\nValid range is 0.1 to 6500.0."},
        {5, "0.1", -1, nullptr},   // upper equal to lower
        {5, "0.1", 3504, "Upper separation limit is less than lower separation limit.", 4, "0.2"},
        {6, "25 0 0", 3506, "RA is out of range.\nValid range is 0 to 24h."},
        {7, "24", -1, nullptr},    // 24 h is the default upper limit
        {6, "2 0 0", 3506, "Low RA is greater than high RA.", 7, "1 30"},
        {8, "+89 0 0", 3508, "Low Dec is greater than high Dec.", 9, "10"},
        {8, "-0 30", -1, nullptr},
        {8, "x", 3508, "Invalid value for Dec."},
        {9, "s 10", -1, nullptr},  // south by letter, above the low limit
        {9, "90 0 1", 3509, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
        {7, "", 3507, "Invalid value for RA."},
        // Huge and non-finite numbers get the field's range message.
        {0, "nan", 3500, "Bright magnitude limit is out of range.\nValid range is 0.0 to 25.0."},
        {1, "inf", 3501, "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0."},
        {4, "1e39", 3504, "Separation lower limit is out of range.\nValid range is 0.1 to 6500.0."},
        {5, "nan", 3505, "Separation upper limit is out of range.\nValid range is 0.1 to 6500.0."},
        {6, "1e20 -6e21 0", 3506, "RA is out of range.\nValid range is 0 to 24h."},
        {9, "inf", 3509, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
    };
    for (const Row& row : rows) {
        // Every row starts again from the defaults, so a change made by one row cannot reach the
        // next.
        DoubleListFilterForm form = defaults;
        form.text[row.field] = row.text;
        if (row.field2 >= 0)
            form.text[row.field2] = row.text2;
        DoubleListFilter filter;
        DoubleListFieldError error;
        const bool ok = ValidateDoubleListFilter(form, &filter, &error);
        EXPECT_EQ(ok, row.message == nullptr) << row.text;
        if (!ok) {
            EXPECT_EQ(error.control, row.control) << row.text;
            EXPECT_EQ(error.message, row.message) << row.text;
        }
    }
    // The dialog stores nothing when a later field fails.
    CDoubleStarListFilterDlg dialog;
    DoubleListFilterForm form = defaults;
    // Field 0 is valid and comes before the one that fails, so it would show up in the globals if
    // fields were stored one at a time.
    form.text[0] = "3.0";        // would be stored before its checks
    form.text[5] = "0.01";       // fails
    dialog.SetForm(form);
    dialog.OnOK();
    EXPECT_EQ(g_doubleListPrimMagMin, 0.0f);
    // The same dialog is used again after the refused OK. Now both values are stored, including
    // the one held back before.
    form.text[5] = "100";
    dialog.SetForm(form);
    dialog.OnOK();
    EXPECT_EQ(g_doubleListPrimMagMin, 3.0f);
    EXPECT_EQ(g_doubleListSepMax, 100.0f);
}

TEST_F(ObjectListTest, VariableListWithNsvStarsOnly)
{
    std::vector<ZoneSortKey> keys;
    std::vector<uint8_t> bytes;
    // Stars 100 and 101 at RA 1 h and 2 h. Keys and record bytes are collected side by side, since
    // the writer pairs them by position.
    for (int32_t k = 0; k < 2; ++k) {
        NsvRecord r = BlankNsvRecord();
        r.number = static_cast<uint16_t>(100 + k);
        r.ra = 360000 * (k + 1);
        r.dec = 0;
        uint8_t b[kNsvRecordBytes];
        EncodeNsvRecord(r, b);
        keys.push_back(ZoneSortKey{r.ra, r.dec});
        bytes.insert(bytes.end(), b, b + kNsvRecordBytes);
    }
    ASSERT_EQ(WriteZoneIndexedRecords(std::string(g_starCatalogDir) + "/" + kNsvFile, kNsvRecordBytes, keys, bytes),
              kStarFileOk);
    g_nsvStarCount = 2;
    // The plotted order is the reverse of the file order, which lets the check on the first star
    // line tell the two apart.
    g_nsvStarList[0].record = 1;
    g_nsvStarList[1].record = 0;
    ObjectListFill fill;
    BuildVariableStarList(fill);
    // A blank line, the title, the heading and one line per star.
    ASSERT_EQ(fill.lines.size(), 5u);
    EXPECT_EQ(fill.lines[0], " ");
    EXPECT_EQ(fill.lines[1], kNsvListTitle);
    EXPECT_EQ(fill.lines[2], kNsvListHeading);
    // Record 1, star 101, comes first: these stars keep their plotted order and are not sorted by
    // RA.
    EXPECT_EQ(fill.lines[3].substr(1, 5), "00101");
    EXPECT_EQ(fill.objectCount, 2);
    EXPECT_EQ(fill.observingLines.size(), 2u);
}

TEST_F(ObjectListTest, NameListLocatesAndRefusesAPlacePastAPole)
{
    // The names are 10 characters wide, so 51 blanks put the coordinates at column 61. They take
    // 20 characters, which makes lines of 81.
    const std::string pad(61 - 10, ' ');
    WriteFileText(kStarNameListFile, "Name list\r\nBetelgeuse" + pad + "05 55 10.3 +07 24 25\r\nBad Star  " + pad +
                                     "05 55 10.3 +97 24 25\r\nRigel     " + pad + "05 14 32.3 -08 12 06");
    CNameListDlg dialog(nullptr, kNameFileStar);
    dialog.OnInitDialog();
    // The title line of the file counts as a list line, so row 2 is Bad Star and row 3 is Rigel.
    // The last line has no CR LF after it.
    ASSERT_EQ(dialog.lines().size(), 4u);
    EXPECT_EQ(dialog.lines()[3].size(), 81u);   // the last line keeps its last character
    EXPECT_EQ(dialog.list()->currentRow(), 0);
    dialog.list()->setCurrentRow(2);
    dialog.OnLocate();
    // Dec +97 lies past the pole, so the chart has not been moved.
    EXPECT_EQ(g_chartMovedForScope, 0);
    dialog.list()->setCurrentRow(3);
    dialog.OnLocate();
    EXPECT_NEAR(g_chartCentreRa, 5 * 3600 + 14 * 60 + 32.3f, 0.01f);
    // Dec is in arcseconds, and the minus sign applies to all three parts: -08 12 06 is -29526.
    EXPECT_EQ(g_chartCentreDec, -(8 * 3600 + 12 * 60 + 6));

    // The test writes no deep-sky name file, so filling this list reports the file by name.
    CNameListDlg missing(nullptr, kNameFileDso);
    missing.OnInitDialog();
    EXPECT_EQ(MessagesShown().back(), "Error opening file nsonames.lbx.");
}

}  // namespace
