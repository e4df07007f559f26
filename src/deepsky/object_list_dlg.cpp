// The Object List window.
#include "deepsky/object_list_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

#include "chart/field_navigation.h"
#include "chart/render_pass.h"
#include "deepsky/dso_globals.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/object_list_generators.h"
#include "deepsky/object_list_model.h"
#include "deepsky/object_list_print.h"
#include "deepsky/observing_list.h"
#include "platform/clipboard_text.h"
#include "platform/colour_font.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/font_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/choosers.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

// Runs the modeless object list window, from filling it to flagging, saving, printing and plotting
// its entries. OpenObjectListWindow replaces an earlier window, creates the dialog and calls
// OnInitDialog, which fills it from the observing-list file or from the generator registered for
// the list mode. lines_ mirrors the rows of the list box by index, and the buttons work from it.
// For a list taken from a file, fileLineOfListLine_ and fileLines_ lead from rows back to file
// lines, so the three must be refreshed together. This pointer names the current window and is
// cleared when that window closes.
CObjectListDlg* g_objectListDlg = nullptr;
int32_t g_objectListCount = 0;
int32_t g_objectListLineLimit = -1;

namespace {

// DialogControl finds controls by these numbers, so each must stay unique within the dialog.
enum ObjectListControl : int32_t {
    kListBox = 3500,
    kLocateButton = 1026,
    kCloseButton = 2,
    kGetObsListButton = 1027,
    kSaveObsListButton = 1058,
    kFlagButton = 1107,
    kUnFlagButton = 1108,
    kSelectFontButton = 1055,
    kPrintButton = 1057,
    kPlotTheseBox = 1005,
    kClipboardButton = 1056,
    kFlaggedColorButton = 1109,
};

constexpr int32_t kCmdRefreshDsoToolbar = 33034;
constexpr int32_t kFlaggedDsoColour = 197;
constexpr int32_t kScreenDevice = 0;

void RefreshDsoToolbar()
{
    // The hook may be unset, and the request is then dropped.
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshDsoToolbar, 0);
}

std::string Caption(const char* format, int32_t count)
{
    // The format must take exactly one int. Text beyond 95 characters is cut off by snprintf.
    char text[96];
    std::snprintf(text, sizeof text, format, count);
    return text;
}

// The busy cursor for the life of the object.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is also
    // why copying is ruled out below.
    BusyCursor() { QApplication::setOverrideCursor(Cursors.busy); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A file's lines back from the list's pieces of them.
std::vector<std::string> JoinPieces(const std::vector<std::string>& pieces, const std::vector<int32_t>& origin)
{
    // origin[i] is the zero-based file line of piece i. Pieces "ab", "cd", "ef" with origins 0, 0,
    // 2 give "abcd", an empty line and "ef".
    std::vector<std::string> lines;
    for (size_t i = 0; i < pieces.size() && i < origin.size(); ++i) {
        // Growing to the origin's index leaves skipped file lines as empty strings, which keeps
        // indexes equal to file line numbers.
        if (static_cast<size_t>(origin[i]) >= lines.size())
            lines.resize(static_cast<size_t>(origin[i]) + 1);
        lines[static_cast<size_t>(origin[i])] += pieces[i];
    }
    return lines;
}

}  // namespace

// Builds and connects the controls but loads no rows; OnInitDialog has to follow before the window
// is of use.
CObjectListDlg::CObjectListDlg(QWidget* owner, int32_t listMode) : QDialog(owner), listMode_(listMode)
{
    setWindowTitle("Object List");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(), kListBox);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets Qt measure one row for all, which holds because the rows share one font and are single
    // lines of text.
    list_->setUniformItemSizes(true);
    layout->addWidget(list_);
    SetListFont();

    auto* row1 = new QHBoxLayout();
    auto* row2 = new QHBoxLayout();
    QPushButton* locate = AddButton(row1, this, "Locate", kLocateButton);
    QPushButton* close = AddButton(row1, this, "Close", kCloseButton);
    QPushButton* getObs = AddButton(row1, this, "Get Obs List", kGetObsListButton);
    QPushButton* saveObs = AddButton(row1, this, "Save Obs List", kSaveObsListButton);
    QPushButton* flag = AddButton(row1, this, "Flag", kFlagButton);
    QPushButton* unflag = AddButton(row1, this, "UnFlag", kUnFlagButton);
    QPushButton* font = AddButton(row2, this, "Select Font", kSelectFontButton);
    QPushButton* print = AddButton(row2, this, "Print", kPrintButton);
    plotBox_ = Named(new QCheckBox("Plot These DSOs Only"), kPlotTheseBox);
    row2->addWidget(plotBox_);
    QPushButton* clipboard = AddButton(row2, this, "Clipboard", kClipboardButton);
    QPushButton* colour = AddButton(row2, this, "Flagged Color", kFlaggedColorButton);
    // Makes the Enter key locate the selected object.
    locate->setDefault(true);
    layout->addLayout(row1);
    layout->addLayout(row2);

    connect(locate, &QPushButton::clicked, this, [this] { OnLocate(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnLocate(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(getObs, &QPushButton::clicked, this, [this] { OnGetObsList(); });
    connect(saveObs, &QPushButton::clicked, this, [this] { OnSaveObsList(); });
    connect(flag, &QPushButton::clicked, this, [this] { OnFlag(); });
    connect(unflag, &QPushButton::clicked, this, [this] { OnUnFlag(); });
    connect(font, &QPushButton::clicked, this, [this] { OnSelectFont(); });
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    // Uses clicked rather than toggled, because setChecked does not emit clicked. The handlers can
    // therefore reset the box from code without entering OnPlotTheseDsosOnly again.
    connect(plotBox_, &QCheckBox::clicked, this, [this] { OnPlotTheseDsosOnly(); });
    connect(clipboard, &QPushButton::clicked, this, [this] { OnClipboard(); });
    connect(colour, &QPushButton::clicked, this, [this] { OnFlaggedColor(); });
    resize(780, 560);
}

CObjectListDlg::~CObjectListDlg()
{
    // A newer window may already have taken the pointer, and its entry must not be wiped by the
    // old one.
    if (g_objectListDlg == this)
        g_objectListDlg = nullptr;
}

void CObjectListDlg::SetListFont()
{
    list_->setFont(FontFromLogFont(g_deviceFonts[kScreenDevice].font[kFontList]));
}

void CObjectListDlg::ShowLines(const std::vector<std::string>& lines)
{
    // Keeps the code page 1252 text at the same index as its row, so a row number can be used
    // directly on lines_; the widget holds converted copies.
    lines_ = lines;
    list_->clear();
    QStringList texts;
    texts.reserve(static_cast<int>(lines.size()));
    for (const std::string& line : lines)
        texts.push_back(Cp1252ToUnicode(line));
    list_->addItems(texts);
    // Leaves nothing selected after a refill, so SelectedLine returns -1 until the user picks a
    // row.
    list_->setCurrentRow(-1);
    list_->clearSelection();
}

void CObjectListDlg::WriteTmpObs(const std::vector<std::string>& observingLines)
{
    // A list without its observing-list form is still a list: a failure
    // here only means "Save Obs List" has nothing new to copy.
    (void)WriteListLines(kTmpObsFile, observingLines, false);
}

void CObjectListDlg::OnInitDialog()
{
    if (listMode_ == kListObservingFile)
        plotBox_->setChecked(g_plotListedDsosOnly != 0);
    else
        plotBox_->setEnabled(false);
    if (listMode_ == kListDoubleStars || listMode_ == kListVariableStars)
        DialogControl(this, kFlaggedColorButton)->setEnabled(false);
    // A mode with no registered generator leaves the window empty with its plain title.
    const ObjectListGenerator generator = FindObjectListGenerator(listMode_);
    if (generator == nullptr)
        return;
    BusyCursor busy;
    // The file list does not run the generator found above. FillFromObservingFile also stores the
    // map from rows to file lines that SetFlag depends on.
    if (listMode_ == kListObservingFile) {
        (void)FillFromObservingFile();
        setWindowTitle(QString("Observing List:  ") + Cp1252ToUnicode(ViewParams.observingListFile));
        return;
    }
    ObjectListFill fill;
    fill.listMode = listMode_;
    fill.progressParent = this;
    fill.lineLimit = g_objectListLineLimit;
    generator(fill);
    ShowLines(fill.lines);
    g_objectListCount = fill.objectCount;
    if (fill.writesObservingForm)
        WriteTmpObs(fill.observingLines);
    std::string caption;
    // The default branch shows dsoListCount, while g_objectListCount has taken objectCount for
    // every generated list.
    switch (listMode_) {
    case kListPlottedDsos: caption = Caption("DSO List:  %d objects", fill.objectCount); break;
    case kListDoubleStars: caption = Caption("Double Star List:  %d objects", fill.objectCount); break;
    case kListVariableStars: caption = Caption("Variable List:  %d objects", fill.objectCount); break;
    default: caption = Caption("DSO List:  %d objects", fill.dsoListCount); break;
    }
    setWindowTitle(Cp1252ToUnicode(caption));
}

bool CObjectListDlg::FillFromObservingFile()
{
    ObjectListFill fill;
    fill.listMode = kListObservingFile;
    fill.lineLimit = g_objectListLineLimit;
    const bool ok = FillObservingListBox(fill);
    // Rows are shown even when the fill failed. showsFile_ is then false and fileLines_ empty, so
    // flagging and marking fall back to lines_.
    ShowLines(fill.lines);
    g_objectListCount = fill.objectCount;
    showsFile_ = ok;
    fileLineOfListLine_ = fill.fileLineOfListLine;
    fileLines_ = ok ? JoinPieces(fill.lines, fill.fileLineOfListLine) : std::vector<std::string>{};
    return ok;
}

void CObjectListDlg::RefillObservingList(int32_t top)
{
    if (!FillFromObservingFile() || list_->count() == 0)
        return;
    // A negative top means the last row, and a value past the end is clamped: top 50 in a list of
    // 20 rows scrolls to row 19.
    const int32_t row = top < 0 ? list_->count() - 1 : std::min(top, list_->count() - 1);
    list_->scrollToItem(list_->item(row), QAbstractItemView::PositionAtTop);
}

int32_t CObjectListDlg::SelectedLine() const
{
    const int row = list_->currentRow();
    // The current row can remain set while nothing is selected, so both are checked.
    if (row < 0 || list_->selectedItems().isEmpty())
        return -1;
    return row;
}

void CObjectListDlg::SelectLine(int32_t index)
{
    list_->setCurrentRow(index);
}

void CObjectListDlg::OnLocate()
{
    const int32_t index = SelectedLine();
    if (index < 0)
        return;
    int32_t ra = -1, dec = -1;
    {
        // The inner block ends the busy cursor after the search, before the chart is moved.
        BusyCursor busy;
        FindListLinePosition(lines_, index, &ra, &dec);
    }
    float centreRa = 0.0f;
    int32_t centreDec = 0;
    // When the search finds nothing, ra and dec keep their -1 start values, and the chart stays
    // where it is if no centre can be made from them.
    if (!ListLocateCentre(ra, dec, &centreRa, &centreDec))
        return;
    SetChartCentre(centreRa, centreDec);
    FinishMove(kMoveScope | kMoveCloseBoxes | kMoveZenithUp | kMoveRedraw);
    // Brings the list back to the front after the chart has moved.
    activateWindow();
}

void CObjectListDlg::OnSaveObsList()
{
    // For a file list the rejoined file lines are passed along with the rows, since a long line is
    // spread over several rows.
    if (lines_.empty())
        return;
    (void)SaveListFile(this, lines_, listMode_, showsFile_ ? &fileLines_ : nullptr);
}

void CObjectListDlg::OnPrint()
{
    if (!lines_.empty())
        PrintListBox(this, lines_);
}

void CObjectListDlg::OnClipboard()
{
    if (lines_.empty())
        return;
    if (!SetClipboardText(ListClipboardText(lines_)))
        ShowMessageOk("Cannot open Clipboard.");
}

void CObjectListDlg::OnSelectFont()
{
    QFontDialog dialog(FontFromLogFont(g_deviceFonts[kScreenDevice].font[kFontList]), this);
    dialog.setWindowTitle("Font");
    if (RunModalDialog(dialog) == kDialogOk) {
        // Without a screen the conversion assumes 96 dots per inch.
        const double dpi = screen() != nullptr ? screen()->logicalDotsPerInchY() : 96.0;
        const LogFont chosen = LogFontFromChosenFont(dialog.currentFont(), dpi);
        // A failed write is told by the writer; the font is used either way.
        (void)WriteFontRecord(kFontList, kScreenDevice, &chosen);
        // Must be stored before SetListFont, which reads the font from this table.
        g_deviceFonts[kScreenDevice].font[kFontList] = chosen;
        SetListFont();
    }
    activateWindow();
}

void CObjectListDlg::SetFlag(char flag)
{
    // Blank rows carry no object and are not flagged.
    const int32_t index = SelectedLine();
    if (index < 0 || IsBlankListLine(lines_[static_cast<size_t>(index)]))
        return;
    // A long file line shows as several list lines; its flag is the first
    // character of its first piece.
    int32_t target = index;
    if (showsFile_ && static_cast<size_t>(index) < fileLineOfListLine_.size()) {
        const int32_t fileLine = fileLineOfListLine_[static_cast<size_t>(index)];
        // Steps back while the row above belongs to the same file line. With origins 4, 5, 5, 5
        // and row 3 selected, the target becomes row 1.
        while (target > 0 && fileLineOfListLine_[static_cast<size_t>(target) - 1] == fileLine)
            --target;
        const std::string path = NormalizeStoredPath(ViewParams.observingListFile);
        // The file is written first. When it cannot be opened or written, the method returns
        // before touching the rows, so the list does not show a flag that the file lacks.
        switch (FlagObservingListFileLine(path, fileLine, flag)) {
        case kFlagWritten:
        case kFlagNoSuchLine:   // the file changed under the list: only the list line changes
            break;
        case kFlagCannotOpen:
            ShowMessageOk("Error opening file " + PathToCp1252Text(ViewParams.observingListFile) + ".");
            return;
        case kFlagWriteFailed:
            ShowMessageOk(std::string("Error writing file ") + ViewParams.observingListFile + ".");
            return;
        }
        // Keeps the joined copy in step, because MarkListedDsos and saving read it rather than the
        // rows.
        if (static_cast<size_t>(fileLine) < fileLines_.size() && !fileLines_[static_cast<size_t>(fileLine)].empty())
            fileLines_[static_cast<size_t>(fileLine)][0] = flag;
    }
    std::string& line = lines_[static_cast<size_t>(target)];
    if (line.empty())
        line.push_back(flag);
    else
        line[0] = flag;
    list_->item(target)->setText(Cp1252ToUnicode(line));
    // Selects the row the user chose, even when the flag went to an earlier piece.
    SelectLine(index);
    // While listed objects alone are plotted, the marks are rebuilt from the changed lines before
    // the redraw uses them.
    if (g_plotListedDsosOnly != 0) {
        (void)MarkListedDsos();
        RedrawChart();
    }
}

int32_t CObjectListDlg::MarkListedDsos()
{
    // Prefers whole file lines, because a row may hold just a piece of a long one. The returned
    // count of 0 is what the plot box takes as an empty list.
    const std::vector<std::string>& lines = showsFile_ ? fileLines_ : lines_;
    if (lines.empty())
        return 0;
    BusyCursor busy;
    return MarkObservingListLines(lines);
}

void CObjectListDlg::OnPlotTheseDsosOnly()
{
    const bool checked = plotBox_->isChecked();
    g_plotListedDsosOnly = checked ? 1 : 0;
    if (checked) {
        // Both refusals put the flag and the box back and return before the redraw, so the chart
        // stays as it was.
        if (ViewParams.singleTargetMode != 0) {
            g_plotListedDsosOnly = 0;
            plotBox_->setChecked(false);
            ShowMessageOk("Single Target DSO mode must be turned off\nbefore selecting Observing List mode.");
            return;
        }
        if (MarkListedDsos() == 0) {
            g_plotListedDsosOnly = 0;
            plotBox_->setChecked(false);
            ShowMessageOk("Observing List does not contain any valid DSOs.");
            return;
        }
    }
    RefreshDsoToolbar();
    RedrawChart();
}

void CObjectListDlg::SetObservingModeBox(bool on)
{
    // Other list modes have the box disabled, so they ignore the request. setChecked does not emit
    // clicked, so nothing is redrawn from here.
    if (listMode_ == kListObservingFile)
        plotBox_->setChecked(on);
}

void CObjectListDlg::OnGetObsList()
{
    // A result of 0 leaves the current list and the plotting mode unchanged.
    if (SelectObservingListFile(kObsListOpen) == 0)
        return;
    {
        BusyCursor busy;
        (void)FillFromObservingFile();
        setWindowTitle(Cp1252ToUnicode(Caption("DSO List:  %d objects", g_objectListCount)));
    }
    // Marks made for the previous list do not describe the new one, so plotting by list goes off
    // until it is switched on again.
    g_plotListedDsosOnly = 0;
    plotBox_->setChecked(false);
    RedrawChart();
    activateWindow();
    RefreshDsoToolbar();
}

void CObjectListDlg::OnFlaggedColor()
{
    // Works on a copy, so refusing the palette warning or cancelling the chooser leaves the stored
    // colours alone.
    COLORREF colour = StyleSet.colours[0][kFlaggedDsoColour];
    if (ViewParams.nightVision != 0 &&
        !AskYesNo("Caution:  A full-color palette will be displayed!\nDo you wish to continue?")) {
        activateWindow();
        return;
    }
    if (ChooseColour(this, &colour) == 1) {
        StyleSet.colours[0][kFlaggedDsoColour] = colour;
        // The choice goes into the working set 0 and into the set of the present mode. Chart mode
        // wins over night vision: with both on, set 4 is written and set 5 is not.
        const int32_t set = ViewParams.chartMode != 0 ? 4 : ViewParams.nightVision != 0 ? 5 : 3;
        StyleSet.colours[set][kFlaggedDsoColour] = colour;
        RedrawChart();
    }
    activateWindow();
}

void CObjectListDlg::OnCancel()
{
    hide();
    // Cleared at once rather than in the destructor, because deletion is deferred and the hidden
    // window must not be found meanwhile.
    if (g_objectListDlg == this)
        g_objectListDlg = nullptr;
    // Closing the list ends its hidden owner too; the owner takes the list
    // with it once control is back in the event loop.
    QWidget* owner = parentWidget();
    if (owner != nullptr && owner == g_dummyOwnerWin) {
        // Forgets the owner before its deferred deletion, so the next open does not try to destroy
        // it a second time.
        g_dummyOwnerWin = nullptr;
        owner->deleteLater();
    } else {
        // With a different parent, or none, the dialog deletes just itself. Deferral matters
        // because this can run inside a click on its own button.
        deleteLater();
    }
}

// Escape and the window's close box arrive here in Qt. The base version would merely hide the
// dialog and leave the owner and the global pointer behind.
void CObjectListDlg::reject()
{
    OnCancel();
}

void OpenObjectListWindow(int32_t listMode)
{
    // The old owner takes the old list with it.
    DestroyDummyOwnerWin();
    QWidget* owner = CreateDummyOwnerWin();
    // The destructor clears the pointer, so a list that went with its owner leaves null here, and
    // deleting null does nothing.
    delete g_objectListDlg;
    auto* dialog = new CObjectListDlg(owner, listMode);
    g_objectListDlg = dialog;
    // Filled before it is shown, so the window appears with its rows and caption in place.
    dialog->OnInitDialog();
    dialog->show();
}

void ConnectObjectList()
{
    // Both registrations must come before the first list is opened: this one supplies the opener,
    // the next the generators that OnInitDialog looks up.
    SetObjectListOpener(OpenObjectListWindow);
    RegisterObjectListGenerators();
}
