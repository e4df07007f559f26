/*
 * Shows the data of a picked chart object in small text windows, at most one per box kind, and
 * runs the commands of their context menu. ShowDataBox picks the object near a click, closes the
 * kind's old window, then measures, places and opens a new one. Painting, measuring, copying and
 * appending each read the kind's box text file again, so the windows hold no text themselves. The
 * open windows, their stored places and the picked object are globals, and the deep-sky commands
 * find their record through the picked identity word. A pick must therefore come before any
 * command, and closing a window must clear its slot.
 */
#include "objinfo/data_win.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMoveEvent>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/coord_utils.h"
#include "chart/render_pass.h"
#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_model.h"
#include "deepsky/user_data_import.h"
#include "images/thumbnails.h"
#include "objinfo/box_text.h"
#include "objinfo/dso_record_rewrite.h"
#include "objinfo/legend_wins.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/star_kind_boxes.h"
#include "objinfo/tycho_data_dlg.h"
#include "objinfo/tycho_data_file.h"
#include "platform/clipboard_text.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/hipparcos_data_dialog.h"
#include "stars/hipparcos_files.h"
#include "stars/star_pos_files.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

namespace {

// MeasureDataBox takes the width of this text as the least a box may have, so a box with short
// lines does not shrink below it.
constexpr char kMinimumWidthText[] = "Alt: 333.3, Az: 333.3";
// Where text starts in a box on screen; on other devices the caller's x and y are used instead.
constexpr int32_t kTextOriginX = 3;
constexpr int32_t kTextOriginY = 1;

// Built from the same font entry PaintDataBoxText selects for drawing, so the line height used for
// measuring and stepping belongs to the font drawn.
QFont DataBoxFont(int device) { return FontFromLogFont(g_deviceFonts[device].font[kFontDataBox]); }

// Gives activation back to the main frame after a box was shown, moved or double-clicked, so that
// keys go on reaching the main window.
void ReturnFocus()
{
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
}

// The lines Add to Observing List appends for a box kind, as its writer
// prepared them: the designation (or identifier) line and the data line of a
// deep-sky object, a star or a double star, the one line of a GCVS or NSV
// star; none for the other kinds.
std::vector<const char*> ObservingListLines(int32_t kind)
{
    switch (kind) {
    case kBoxDso: return {g_dsoListDesignationsLine, g_dsoListLine};
    case kBoxStar: return {g_singleStarListExtraLine, g_singleStarListLine};
    case kBoxDouble: return {g_doubleStarListExtraLine, g_doubleStarListLine};
    case kBoxGcvs: return {g_variableListLine};
    case kBoxNsv: return {g_nsvListLine};
    default: return {};
    }
}

// Kinds tied to a switchable chart layer get no box while the layer is off; user data needs at
// least one enabled set. Deep-sky, star and solar system boxes pass through the default.
bool ShowCondition(int32_t kind)
{
    switch (kind) {
    case kBoxDouble: return static_cast<int16_t>(ViewParams.showDoubleStars) != 0;
    case kBoxGcvs: return static_cast<int16_t>(ViewParams.varShowGcvs) != 0;
    case kBoxNsv: return static_cast<int16_t>(ViewParams.showNsv) != 0;
    case kBoxUsno: return ViewParams.showUsnoStars != 0;
    case kBoxUserData: return g_userDataEnabledCount >= 1;
    default: return true;
    }
}

// A result of 0 means nothing was found. ShowCheckedDataBox then returns before it closes
// anything, so a click on empty sky leaves the open box as it was.
int32_t Pick(int32_t kind, int32_t x, int32_t y)
{
    switch (kind) {
    case kBoxDso: return PickNearestDso(x, y);
    case kBoxStar: return PickNearestStar(x, y);
    case kBoxDouble: return PickNearestWdsStar(x, y);
    case kBoxGcvs: return PickNearestGcvsStar(x, y);
    case kBoxNsv: return PickNearestNsvStar(x, y);
    case kBoxUsno: return PickNearestA2Star(x, y);
    case kBoxSolarSystem: return PickNearestSolarSystemObject(x, y);
    case kBoxUserData: return PickNearestUserDataObject(x, y);
    default: return 0;
    }
}

// Tests by looking the name up without regard to case; the file itself is not opened here.
bool FileOpens(const std::string& folder, const char* name) { return !FindFileNoCase(folder, name).empty(); }

// The Tycho or Hipparcos data of the star box: the Tycho Data dialog, or the
// missing-file messages, or the Hipparcos Data dialog. Returns
// true when a message or dialog was the answer.
bool ShowStarMoreData()
{
    // False here lets OnMoreData go on to its own "No additional data" message; the double click
    // simply does nothing.
    if (g_catalogStarPicked == 0)
        return false;
    // The star box's first selection names the catalogue: 0 leads to Tycho, 1 to Hipparcos, and
    // other values have no further data.
    const int32_t source = g_dataBoxSettings[kBoxStar].selectionA;
    if (source == 0) {
        // Without the position file the call ends with no message, and true keeps OnMoreData from
        // adding its own.
        if (!FileOpens(".", kTychoPosFile))
            return true;
        if (!FileOpens(g_starCatalogDir, kTychoDataFile)) {
            ShowMessageOk("Tycho data file 'tycho_data.bin'  is not available.");
            return true;
        }
        // The dialog is filled by an explicit OnInitDialog before it runs; the Hipparcos and
        // properties dialogs follow the same order.
        CTychoDataDlg dialog(g_mainFrameHwnd);
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
        return true;
    }
    if (source == 1) {
        if (!FileOpens(".", kHippPosFile))
            return true;
        if (!FileOpens(g_starCatalogDir, kHippDataFile)) {
            ShowMessageOk("Hipparcos data file 'hipp_data.bin'  is not available.");
            return true;
        }
        CHipparcosDataDlg dialog(g_mainFrameHwnd);
        dialog.OnInitDialog(g_dataBoxSettings[kBoxStar].selectionB);
        (void)RunModalDialog(dialog);
        return true;
    }
    return false;
}

// The identity word of the deep-sky object the box shows; false when none
// is picked.
bool PickedDsoIdentity(uint32_t* identity)
{
    // A negative index means no pick, and the outline slot itself is still a valid one. The index
    // serves just for this test: a redraw refills the plotted list, so the same entry may then
    // hold another object. The identity is therefore taken from the copy kept for the box, not
    // from the list.
    if (g_pickedDsoIndex < 0 || g_pickedDsoIndex > kNebulaOutlineSlot)
        return false;
    *identity = g_pickedDsoIdentity;
    return true;
}

// The memory record of the picked deep-sky object, its table and record
// number; null when none is picked or its table lacks it.
DsoRecord* PickedDsoRecord(int32_t* table, int32_t* number)
{
    uint32_t identity = 0;
    if (!PickedDsoIdentity(&identity))
        return nullptr;
    // The number is handed back even when the table turns out to lack the record, so callers must
    // test the returned pointer first.
    const int32_t n = static_cast<int32_t>(DsoRecordNumberOf(identity));
    *number = n;
    // The auxiliary bit is tested before the Mac bit, so an identity with both set would be looked
    // up in the auxiliary table. One with neither belongs to the primary table.
    if ((identity & kIdAuxiliary) != 0) {
        *table = kSourceAuxiliary;
        return g_auxDsoTable != nullptr && n < g_auxDsoCount ? &g_auxDsoTable[n].base : nullptr;
    }
    if ((identity & kIdMac) != 0) {
        *table = kSourceMac;
        return g_macTable != nullptr && n < g_macCount ? &g_macTable[n] : nullptr;
    }
    *table = kSourcePrimary;
    // The count check keeps a stale number from reaching past a table that was freed or reloaded
    // with fewer records after the pick.
    return g_dsoTable != nullptr && n < g_dsoCount ? &g_dsoTable[n] : nullptr;
}

// Thumbnail Image is offered in the deep-sky box at fields of 90" to 21700"
// (height and width) when the object has a thumbnail in the file found at
// start-up (its identity says so, or the file is the large edition).
bool ThumbnailOffered(int32_t kind)
{
    if (kind != kBoxDso || g_thumbnailsValid == 0)
        return false;
    // Both limits are inclusive and apply to height and width alike: a field of exactly 90 passes,
    // while a height of 100 with a width of 80 does not.
    if (ViewParams.fieldSize < 90.0f || ViewParams.fieldSize > 21700.0f || ChartState.fieldWidth < 90.0f ||
        ChartState.fieldWidth > 21700.0f)
        return false;
    uint32_t identity = 0;
    if (!PickedDsoIdentity(&identity))
        return false;
    return (identity & kIdThumbnail) != 0 || g_thumbnails1000 != 0;
}

} // namespace

// --- painting and measuring ---

void PaintDataBoxText(int32_t kind, DeviceContext* dc, int device, int32_t x, int32_t y, int32_t width,
                      int32_t height)
{
    // A closed box carries kind -1 until Qt deletes it; a paint arriving in between must not index
    // the file table.
    if (kind < 0 || kind >= kBoxKindCount)
        return;
    std::vector<std::string> lines;
    if (!ReadBoxTextFile(kDataBoxFiles[kind], &lines))
        return;
    dc->SelectFont(g_deviceFonts[device].font[kFontDataBox]);
    dc->SetTextColor(StyleSet.colours[device][kColourDataBoxText]);
    // On screen the text origin is fixed and the whole window is filled first. Other devices keep
    // the caller's position and get no background, so width and height do not matter there.
    if (device == kDeviceScreen) {
        x = kTextOriginX;
        y = kTextOriginY;
        dc->FillRect(0, 0, width, height, SolidBrush(StyleSet.colours[device][kColourDataBoxBackground]));
    }
    // Alignment 0 is left and top, so y is the top edge of a line and the first line needs no
    // offset for the ascent.
    dc->SetTextAlign(0);
    dc->SetBkMode(1);   // transparent
    const QFontMetrics metrics(DataBoxFont(device));
    const int32_t lineHeight = metrics.height() + metrics.leading();
    for (const std::string& line : lines) {
        dc->TextOut(x, y, line);
        y += lineHeight;
    }
}

// Gives the outer size of a box, title bar included. The width comes from the longest line in the
// text file, the height from the kind's stored line count, so that count must be up to date before
// the call.
void MeasureDataBox(int32_t kind, int32_t* width, int32_t* height)
{
    const QFontMetrics metrics(DataBoxFont(kDeviceScreen));
    int32_t w = metrics.horizontalAdvance(QString::fromLatin1(kMinimumWidthText)) + 1;
    std::vector<std::string> lines;
    if (ReadBoxTextFile(kDataBoxFiles[kind], &lines)) {
        // The three extra letters leave a margin at the right edge that grows with the font.
        for (const std::string& line : lines)
            w = std::max(w, static_cast<int32_t>(metrics.horizontalAdvance(Cp1252ToUnicode(line + "ZZZ"))));
    }
    // One pixel more per line than the painting steps, which leaves some room at the bottom. With
    // a font height of 14 and leading 1, a line counts 16 here; 8 lines, a 20 pixel caption and
    // the 2 extra give 150.
    const int32_t lineHeight = metrics.height() + metrics.leading() + 1;
    *width = w;
    *height = g_dataBoxSettings[kind].lineCount * lineHeight + UiMetrics.captionHeight + 2;
}

// Settles the screen position of a box and writes it back to the kind's settings, from which
// ShowCheckedDataBox moves the window.
void PlaceDataBox(int32_t kind, int32_t width, int32_t height)
{
    DataBoxSettings& s = g_dataBoxSettings[kind];
    // A negative coordinate means no place is stored yet. The first place is at the top of the
    // plot, shifted right by the kind times the width so that kinds do not cover each other: kind
    // 2, width 200 and plot left 50 give 450 before the change to screen coordinates.
    if (s.x < 0 || s.y < 0) {
        QPoint p(ChartState.plotLeft + kind * width, ChartState.plotTop);
        // The plot rectangle is in the chart view's pixels.
        if (g_chartViewHwnd != nullptr)
            p = g_chartViewHwnd->mapToGlobal(p);
        if (p.x() + width > UiMetrics.screenWidth)
            p.setX(UiMetrics.screenWidth - width);
        s.x = p.x();
        s.y = p.y();
    }
    // Stored places are clamped too, since the box or the screen may have changed size: x 1800
    // with width 250 on a 1920 pixel screen becomes 1670. The left edge is checked after the right
    // one, so a box wider than the screen starts at 0.
    if (s.x + width > UiMetrics.screenWidth)
        s.x = UiMetrics.screenWidth - width;
    if (s.x < 0)
        s.x = 0;
    if (s.y < 0)
        s.y = 0;
    if (s.y + height > UiMetrics.screenHeight)
        s.y = UiMetrics.screenHeight - height;
}

// --- the window ---

CDataWin::CDataWin(int32_t kind, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowDoesNotAcceptFocus), m_kind(kind)
{
    // A box closed by the user deletes itself, and the destructor then empties its slot; no other
    // code has to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent covers the whole widget with its image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("CDataWin"));
}

CDataWin::~CDataWin()
{
    // The slot is cleared only if it still holds this window. Deletion can be deferred until a new
    // box of the same kind has taken the slot, and that one must stay registered.
    if (m_kind >= 0 && m_kind < kBoxKindCount && g_dataBoxWindows[m_kind] == this)
        g_dataBoxWindows[m_kind] = nullptr;
}

void CDataWin::paintEvent(QPaintEvent*)
{
    // The text is drawn into an image first and copied in one step, which avoids flicker. The
    // device context has to end, and its block to close, before the painter reads the image.
    QImage image(size(), QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        PaintDataBoxText(m_kind, &dc, kDeviceScreen, 0, 0, width(), height());
        dc.End();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CDataWin::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The move made before show() is ignored here. A box being closed is hidden first, so its kind
    // of -1 does not get as far as the settings index below.
    if (!isVisible())
        return;
    // While the flag is set, the first move of the visible box is swallowed once and the stored
    // place is left alone.
    if (m_skipFirstMove != 0) {
        m_skipFirstMove = 0;
        return;
    }
    // The frame's corner is stored, not the client area's, because move() places the frame. With
    // the client corner the box would creep down by its title bar each time it was reopened.
    const QPoint corner = frameGeometry().topLeft();
    g_dataBoxSettings[m_kind].x = corner.x();
    g_dataBoxSettings[m_kind].y = corner.y();
    ReturnFocus();
}

// Chooses the commands for this box in menu order. They depend on the present settings and pick,
// so the list is built anew each time the menu opens.
std::vector<int32_t> CDataWin::MenuItems() const
{
    std::vector<int32_t> items;
    if (ThumbnailOffered(m_kind))
        items.push_back(kCmdBoxThumbnail);
    const int32_t source = g_dataBoxSettings[kBoxStar].selectionA;
    if (m_kind == kBoxStar && (source == 0 || source == 1))
        items.push_back(kCmdBoxMoreData);
    // When the chart plots just listed objects or a single target, the deep-sky box does not offer
    // adding to the list.
    const bool listOnly = m_kind == kBoxDso && (g_plotListedDsosOnly || ViewParams.singleTargetMode != 0);
    // The USNO box does get this item; OnAddToObservingList answers it with a message.
    if (m_kind != kBoxSolarSystem && m_kind != kBoxUserData && !listOnly)
        items.push_back(kCmdBoxAddToObservingList);
    if (m_kind == kBoxDso) {
        items.push_back(kCmdBoxSelectSingleDso);
        items.push_back(kCmdBoxProperties);
    }
    items.push_back(kCmdBoxCopy);
    items.push_back(kCmdBoxAppend);
    if (m_kind == kBoxDso)
        items.push_back(kCmdBoxUnderline);
    return items;
}

void CDataWin::contextMenuEvent(QContextMenuEvent* event)
{
    if (!rect().contains(event->pos()))
        return;
    // Pairs command numbers with menu texts. A new command needs an entry here, a place in
    // MenuItems and a case in the switch below; an id without a text is left out of the menu
    // without notice.
    static const std::pair<int32_t, const char*> kTexts[] = {
        {kCmdBoxThumbnail, "Thumbnail Image"},   {kCmdBoxMoreData, "More Data..."},
        {kCmdBoxAddToObservingList, "Add to Observing List"}, {kCmdBoxSelectSingleDso, "Select for Single DSO"},
        {kCmdBoxProperties, "Properties"},       {kCmdBoxCopy, "Copy to Clipboard"},
        {kCmdBoxAppend, "Append to File"},       {kCmdBoxUnderline, "Underline Label"},
    };
    QMenu menu(this);
    for (const int32_t id : MenuItems()) {
        for (const auto& [itemId, text] : kTexts) {
            if (itemId != id)
                continue;
            QAction* a = menu.addAction(QString::fromLatin1(text));
            a->setData(id);
        }
    }
    // Opens 10 pixels up and left of the pointer, so a click at (300, 200) puts the menu's corner
    // at (290, 190). exec runs its own event loop, so timers and redraws may happen before it
    // returns; the handlers look up the pick afterwards. Null means the menu was dismissed.
    QAction* chosen = menu.exec(event->globalPos() - QPoint(10, 10));
    if (chosen == nullptr)
        return;
    switch (chosen->data().toInt()) {
    case kCmdBoxThumbnail: OnThumbnailImage(); break;
    case kCmdBoxNotes: OnViewNotes(); break;
    case kCmdBoxMoreData: OnMoreData(); break;
    case kCmdBoxAddToObservingList: OnAddToObservingList(); break;
    case kCmdBoxSelectSingleDso: OnSelectForSingleDso(); break;
    case kCmdBoxCopy: OnCopyToClipboard(); break;
    case kCmdBoxAppend: OnAppendToFile(); break;
    case kCmdBoxProperties: OnProperties(); break;
    case kCmdBoxUnderline: OnUnderlineLabel(); break;
    default: break;
    }
}

void CDataWin::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The result is dropped on purpose of the double click: a star without further data gives no
    // message here, unlike the menu command.
    if (m_kind == kBoxStar)
        (void)ShowStarMoreData();
    QWidget::mouseDoubleClickEvent(event);
    ReturnFocus();
}

// Joins the lines with CR LF, the last one included, so "A" and "B" become "A\r\nB\r\n". Returns 0
// when the file cannot be read, without a message, or when the clipboard refuses the text, with
// one.
int32_t CopyTextFileToClipboard(const char* name)
{
    std::vector<std::string> lines;
    if (!ReadBoxTextFile(name, &lines))
        return 0;
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (!SetClipboardText(text)) {
        ShowMessageOk("Cannot open Clipboard.");
        return 0;
    }
    return 1;
}

void CDataWin::OnCopyToClipboard() { (void)CopyTextFileToClipboard(kDataBoxFiles[m_kind]); }

void CDataWin::OnAppendToFile()
{
    // The text is read before a file is asked for, so a box without readable text brings up no
    // dialog.
    std::vector<std::string> lines;
    if (!ReadBoxTextFile(kDataBoxFiles[m_kind], &lines))
        return;
    // One file name serves the boxes of all kinds. It is asked for on the first append and kept
    // until a failure clears it.
    if (g_dataBoxAppendFile[0] == '\0') {
        char path[260] = "";
        // The box is added to the end of the file chosen: nothing is replaced.
        if (ShowFileDialog(this, path, "Data Files", 0, g_saveFileFlags | kFileDialogAppends) == 0)
            return;
        std::snprintf(g_dataBoxAppendFile, sizeof g_dataBoxAppendFile, "%s", path);
    }
    // A file that cannot be opened or written is forgotten, so that the next
    // append asks for a file again instead of failing on the same one.
    // The path holds the file system's bytes; the message names it in the
    // code page messages are written in.
    std::FILE* f = std::fopen(g_dataBoxAppendFile, "ab");
    if (f == nullptr) {
        // The message has to come before the name is cleared, as it is built from that same
        // buffer.
        ShowMessageOk("Error opening file " + PathToCp1252Text(g_dataBoxAppendFile));
        g_dataBoxAppendFile[0] = '\0';
        return;
    }
    // After the first failed write the remaining ones are skipped. The file is opened in binary
    // mode, so the CR LF written here is stored unchanged on Windows too.
    bool ok = true;
    for (const std::string& line : lines)
        ok = ok && std::fprintf(f, "%s\r\n", line.c_str()) >= 0;
    ok = ok && std::fputs("\r\n", f) >= 0;
    // fclose stands first so that it runs even after a failed write. Its result counts as well,
    // because buffered data may fail to reach the disk only at closing.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        ShowMessageOk("Error writing file " + PathToCp1252Text(g_dataBoxAppendFile));
        g_dataBoxAppendFile[0] = '\0';
    }
}

void CDataWin::OnAddToObservingList()
{
    if (m_kind == kBoxUsno) {
        ShowMessageOk("USNO A2.0 stars cannot be added to Observing Lists.");
        return;
    }
    if (m_kind == kBoxSolarSystem) {
        ShowMessageOk("Solar system objects cannot be added to Observing Lists.");
        return;
    }
    const std::vector<const char*> prepared = ObservingListLines(m_kind);
    // Kinds without prepared lines, such as user data, end here without a message.
    if (prepared.empty())
        return;
    const std::string path = ViewParams.observingListFile;
    if (path.empty()) {
        ShowMessageOk("Observing List file has not been selected.\nGo to 'Database | Observing List | Select Existing List'.");
        return;
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr) {
        ShowMessageOk("Error opening file " + PathToCp1252Text(path));
        return;
    }
    // Same scheme as in OnAppendToFile, but a failure leaves the chosen list file selected.
    bool ok = true;
    for (const char* line : prepared)
        ok = ok && std::fprintf(f, "%s\r\n", line) >= 0;
    ok = ok && std::fputs("\r\n", f) >= 0;   // the entry's separator line
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        ShowMessageOk("Error writing file " + PathToCp1252Text(path));
        return;
    }
    // An Object List showing the observing list shows the new lines at once.
    if (g_objectListDlg != nullptr && g_objectListDlg->listMode() == kListObservingFile)
        g_objectListDlg->RefillObservingList(-1);
    ShowTimedPopup(g_mainFrameHwnd, "Done.", 500, -1, -1);
}

void CDataWin::OnMoreData()
{
    // The order matters: ShowStarMoreData both shows the data and reports whether it answered, and
    // it must not run for other kinds.
    if (m_kind == kBoxStar && ShowStarMoreData())
        return;
    ShowMessageOk("No additional data available.");
}

void CDataWin::OnSelectForSingleDso()
{
    if (m_kind != kBoxDso) {
        ShowMessageOk("Object cannot be selected.  This option applies to DSOs only.");
        return;
    }
    uint32_t identity = 0;
    if (!PickedDsoIdentity(&identity))
        return;
    // The whole identity word is stored, flag bits included, so a reader must extract the record
    // number from it.
    GlobalParams.singleTargetDso = identity;
    ShowTimedPopup(g_mainFrameHwnd, "Done.", 800, -1, -1);
}

void CDataWin::OnUnderlineLabel()
{
    if (m_kind != kBoxDso) {
        ShowMessageOk("Object cannot be selected.  This option applies to DSOs only.");
        return;
    }
    int32_t table = 0, number = 0;
    DsoRecord* record = PickedDsoRecord(&table, &number);
    if (record == nullptr)
        return;
    // The object's own record decides the new state; the box keeps it too.
    const int32_t set = (record->identity & kIdUnderlined) == 0 ? 1 : 0;
    // The memory record and the box's own copy of the identity change together. The copy is not
    // refreshed from the record, so commands that read it later would otherwise see the old bit.
    record->identity = set != 0 ? record->identity | kIdUnderlined : record->identity & ~kIdUnderlined;
    g_pickedDsoIdentity = set != 0 ? g_pickedDsoIdentity | kIdUnderlined : g_pickedDsoIdentity & ~kIdUnderlined;
    // The place in the file follows from table and record number. The rewrite is tried only once
    // that place is known.
    long offset = 0;
    std::string path;
    // A failed rewrite is reported: the file keeps the old bit until the
    // change is made again.
    if (!DsoRecordLocation(table, number, &offset, &path) || ToggleDsoLabelUnderline(offset, table, set) == 0)
        ShowMessageOk("Error writing file " + PathToCp1252Text(path));
    // Redrawn even after a failed write, because the memory record has already changed.
    RedrawChart();
}

void CDataWin::OnProperties()
{
    int32_t table = 0, number = 0;
    // For other kinds the record stays null and the command ends without a message.
    DsoRecord* record = m_kind == kBoxDso ? PickedDsoRecord(&table, &number) : nullptr;
    if (record == nullptr)
        return;
    CDsoObjectDisplayPropertiesDlg dialog(this);
    // The present class and groups go into the dialog before OnInitDialog, and the same two fields
    // hold the user's choice after OK.
    dialog.displayClass = static_cast<int32_t>((record->identity & kIdClassMask) >> kIdClassShift);
    dialog.groupMask = record->flags >> kFlagsGroupShift;
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // Here the file is written first and memory follows only on success, the reverse of
    // OnUnderlineLabel. A failed write thus leaves record, box and chart as they were.
    long offset = 0;
    std::string path;
    if (!DsoRecordLocation(table, number, &offset, &path) ||
        WriteDsoDisplayClass(offset, table, dialog.displayClass, dialog.groupMask) == 0) {
        ShowMessageOk("Error writing file " + PathToCp1252Text(path));
        return;
    }
    record->identity = WithDisplayClass(record->identity, dialog.displayClass);
    g_pickedDsoIdentity = WithDisplayClass(g_pickedDsoIdentity, dialog.displayClass);
    // The two low bits of the flags are not part of the group mask and are kept; the bits above
    // them are replaced by the dialog's groups.
    record->flags = static_cast<uint8_t>((record->flags & 3) | (dialog.groupMask << kFlagsGroupShift));
    // Must come after the new class and groups are in the record and before the redraw, so that
    // the chart is drawn from the updated state.
    UpdateDsoDrawnFlags(table, number);
    RedrawChart();
}

void CDataWin::OnThumbnailImage()
{
    if (m_kind != kBoxDso) {
        ShowMessageOk("Object cannot be selected.  This option applies to DSOs only.");
        return;
    }
    uint32_t identity = 0;
    if (!PickedDsoIdentity(&identity))
        return;
    // The same condition the menu uses to offer the item, repeated so that a direct call is
    // answered with a message.
    if ((identity & kIdThumbnail) == 0 && g_thumbnails1000 == 0) {
        ShowMessageOk("No image is available for this object.");
        return;
    }
    const int32_t table = (identity & kIdMac) != 0 ? kSourceMac : kSourcePrimary;
    DsoDetailRecord detail;
    // Set beforehand so that a record that cannot be read is reported like unreadable image data.
    ThumbnailResult result = kThumbnailReadError;
    // The record's carried word is its thumbnail number (0 none).
    if (ReadDsoRecord(static_cast<int32_t>(DsoRecordNumberOf(identity)), table, &detail) != 0)
        result = LoadThumbnailByNumber(static_cast<uint16_t>(detail.carried), detail.base.identity);
    if (result == kThumbnailNone) {
        ShowMessageOk("Error reading thumbnail image index.");
        return;
    }
    if (result == kThumbnailReadError) {
        ShowMessageOk("Error reading thumbnail image data.");
        return;
    }
    RedrawChart();
    repaint();
}

void CDataWin::OnViewNotes() { ShowMessageOk("This function has not been implemented yet."); }

// --- entry points ---

namespace {

// Closes the kind's window but leaves the picked object alone, since ShowCheckedDataBox calls this
// just after a new pick.
void CloseDataBox(int32_t kind)
{
    CDataWin* old = g_dataBoxWindows[kind];
    if (old == nullptr)
        return;
    // The slot is emptied at once, while the deletion waits for the event loop, because the call
    // may come from one of the window's own handlers. Kind -1 then keeps late paints from drawing.
    g_dataBoxWindows[kind] = nullptr;
    old->hide();
    old->deleteLater();
    old->m_kind = -1;
}

// The catalogue place of the object the last pick of the kind found: RA in
// 0.01 s of time, Dec in 0.1 arc second. False for a kind without one.
bool PickedObjectPlace(int32_t kind, int32_t* ra, int32_t* dec)
{
    // The deep-sky place comes from the memory record, the others from globals describing the
    // picked star. USNO, solar system and user data boxes have no place here.
    switch (kind) {
    case kBoxDso: {
        int32_t table = 0, number = 0;
        const DsoRecord* record = PickedDsoRecord(&table, &number);
        if (record == nullptr)
            return false;
        *ra = record->ra;
        *dec = record->dec;
        return true;
    }
    case kBoxStar: *ra = g_starBoxRa; *dec = g_starBoxDec; return true;
    case kBoxDouble: *ra = g_wdsRecord.ra; *dec = g_wdsRecord.dec; return true;
    case kBoxGcvs: *ra = g_gcvsRecord.ra; *dec = g_gcvsRecord.dec; return true;
    case kBoxNsv: *ra = g_nsvRecord.ra; *dec = g_nsvRecord.dec; return true;
    default: return false;
    }
}

// True when the picked object of the kind stands at (ra, dec), or the kind
// has no place to compare.
bool PickedObjectIsAt(int32_t kind, float ra, int32_t dec)
{
    // The division brings the catalogue units to seconds of time and arc seconds: RA 4500000
    // becomes 45000 s, or 12.5 h, and Dec 376200 becomes 37620 arc seconds, or 10.45 degrees.
    int32_t pickedRa = 0, pickedDec = 0;
    if (!PickedObjectPlace(kind, &pickedRa, &pickedDec))
        return true;
    float separation = 0.0f;
    AngularSeparation(static_cast<float>(pickedRa) / 100.0f, static_cast<float>(pickedDec) / 10.0f, ra,
                      static_cast<float>(dec), &separation);
    return separation <= kSamePlaceArcsec;
}

// ShowDataBox with a check of the pick before its window opens; a refused
// pick closes the kind's window and forgets the picked object.
int32_t ShowCheckedDataBox(int32_t kind, int32_t x, int32_t y, bool (*accept)(int32_t, float, int32_t), float ra,
                           int32_t dec)
{
    if (kind < 0 || kind >= kBoxKindCount)
        return 0;
    DataBoxSettings& s = g_dataBoxSettings[kind];
    if (s.enabled == 0 || !ShowCondition(kind))
        return 0;
    // From here on the pick globals describe the new object, so the old window must go even if the
    // new pick is refused; its commands would act on the wrong object.
    if (Pick(kind, x, y) == 0)
        return 0;
    CloseDataBox(kind);
    if (accept != nullptr && !accept(kind, ra, dec)) {
        if (kind == kBoxDso) {
            g_pickedDsoIndex = -1;
            g_pickedNebulaOutline = -1;
        } else if (kind == kBoxStar) {
            g_pickedStarIndex = -1;
            g_catalogStarPicked = 0;
        }
        return 0;
    }
    // Read through the reference after the pick, so a count changed by the pick is seen. A box
    // without lines is not opened.
    if (s.lineCount <= 0)
        return 0;
    int32_t width = 0, height = 0;
    MeasureDataBox(kind, &width, &height);
    s.width = width;
    s.height = height;
    PlaceDataBox(kind, width, height);
    // Not deleted here: the window belongs to the main frame and deletes itself on closing.
    auto* win = new CDataWin(kind, g_mainFrameHwnd);
    g_dataBoxWindows[kind] = win;
    // The measured height includes the title bar, while resize() sets the client area: a measured
    // 150 with a 20 pixel caption gives 130.
    win->resize(width, height - UiMetrics.captionHeight);
    // Moved before it is shown, so that moveEvent does not take this for a move by the user.
    win->move(s.x, s.y);
    win->show();
    win->raise();
    ReturnFocus();
    return 1;
}

} // namespace

// Without a check function, whatever the pick finds is accepted and the place arguments are
// ignored.
int32_t ShowDataBox(int32_t kind, int32_t x, int32_t y)
{
    return ShowCheckedDataBox(kind, x, y, nullptr, 0.0f, 0);
}

// For a caller that knows where the object should stand, RA in seconds of time and Dec in arc
// seconds. If the pick near (x, y) found a different object, no box opens and 0 is returned.
int32_t ShowDataBoxOfObjectAt(int32_t kind, int32_t x, int32_t y, float ra, int32_t dec)
{
    return ShowCheckedDataBox(kind, x, y, PickedObjectIsAt, ra, dec);
}

// Closes the boxes of all kinds and, unlike CloseDataBox, also forgets the picks, so
// PickedDsoIdentity reports nothing until the next one.
void CloseDataBoxes()
{
    for (int32_t kind = 0; kind < kBoxKindCount; ++kind) {
        CDataWin* w = g_dataBoxWindows[kind];
        if (w == nullptr)
            continue;
        g_dataBoxWindows[kind] = nullptr;
        w->m_kind = -1;
        w->hide();
        w->deleteLater();
    }
    g_pickedDsoIndex = -1;
    g_pickedStarIndex = -1;
    g_pickedA2StarIndex = -1;
    g_pickedNebulaOutline = -1;
}

// Repaints at once rather than queueing an update; each box reads its text file again and so shows
// its current content.
void RepaintDataBoxes()
{
    for (CDataWin* w : g_dataBoxWindows)
        if (w != nullptr && w->m_kind >= 0)
            w->repaint();
}

// Must run before the shell uses these hooks. The wrapper around ShowDataBox drops its result, so
// callers through the hook do not learn whether a box opened.
void ConnectObjInfoHooks()
{
    g_shellHooks.showDataBox = [](int32_t kind, int32_t x, int32_t y) { (void)ShowDataBox(kind, x, y); };
    g_shellHooks.closeDataBoxes = CloseDataBoxes;
    g_shellHooks.setGotoTarget = [](float ra, int32_t dec) {
        g_gotoTargetRa = ra;
        g_gotoTargetDec = dec;
    };
    ConnectLegendHooks();
}
