#include "shell/command_window.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/colour_font.h"
#include "platform/modal_dialogs.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/command_catalogue.h"
#include "settings/damaged_file.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "shell/binding_dialogs.h"
#include "ui/command_registry.h"
#include "shell/hot_keys.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

CCommandWin* g_commandWindow = nullptr;

namespace {

constexpr int32_t kCmdShowCommandWindow = 33162;
constexpr int32_t kCmdConfigureCommandWin = 33161;
constexpr int32_t kSizingFrame = 4;   // the sizing border, both directions

} // namespace

BindingFileResult DecodeCommandWindowBytes(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    int32_t version = 0;
    if (!in.I32(&version))
        return kBindingFileShort;
    g_fileVersion = version;
    if (version != kCommandWindowFileVersion)
        return kBindingFileBadVersion;
    CommandWindowStateRecord s;
    // The file's order, not the record's.
    int32_t* fields[] = {&s.x, &s.y, &s.height, &s.width, &s.topIndex, &s.selected};
    for (int32_t* f : fields)
        if (!in.I32(f))
            return kBindingFileShort;
    int32_t raw[kCommandWindowSlots];
    for (int32_t& v : raw)
        if (!in.I32(&v))
            return kBindingFileShort;
    CommandWindowState = s;
    KeepValidSlots(raw, g_commandWindowSlots, kCommandWindowSlots, std::min<int32_t>(g_hotKeyCount, kHotKeyRows));
    return kBindingFileOk;
}

BindingFileResult ReadCommandWindowFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadSmallFile(path, kCommandWindowFileBytes, &bytes))
        return kBindingFileCannotOpen;
    return DecodeCommandWindowBytes(bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeCommandWindowFile()
{
    ByteWriter out;
    out.I32(kCommandWindowFileVersion);
    const CommandWindowStateRecord& s = CommandWindowState;
    for (int32_t v : {s.x, s.y, s.height, s.width, s.topIndex, s.selected})
        out.I32(v);
    for (int32_t v : g_commandWindowSlots)
        out.I32(v);
    return out.bytes();
}

BindingFileResult WriteCommandWindowFile(const std::string& path)
{
    // A file that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(path))
        return kBindingFileWriteFailed;
    g_fileVersion = kCommandWindowFileVersion;
    return WriteFileAtomically(path, EncodeCommandWindowFile()) == kWriteOk ? kBindingFileOk
                                                                             : kBindingFileWriteFailed;
}

int32_t CommandWindowSlotCount()
{
    int32_t n = 0;
    for (int32_t v : g_commandWindowSlots)
        if (v >= 0)
            ++n;
    return n;
}

CommandWindowRect CommandWindowGeometry(const CommandWindowStateRecord& state, int32_t n, int32_t cx, int32_t cy,
                                        int32_t frame, int32_t caption, int32_t screenWidth,
                                        int32_t screenHeight, int32_t plotTopScreenY)
{
    CommandWindowRect r{state.x, state.y, state.width, state.height};
    if (r.width < 0)
        r.width = 6 * cx + 2 * frame;
    if (r.height < 0) {
        const int64_t h = static_cast<int64_t>(cy / 2) + static_cast<int64_t>(n) * cy + caption + 2 * frame;
        r.height = static_cast<int32_t>(std::min<int64_t>(h, 2 * screenHeight / 3));
    }
    if (r.x < 0 || r.y < 0) {
        r.x = 0;
        r.y = plotTopScreenY;
    }
    if (static_cast<int64_t>(r.x) + r.width > screenWidth)
        r.x = screenWidth - r.width;
    if (r.x < 0)
        r.x = 0;
    if (r.y < 0)
        r.y = 0;
    if (static_cast<int64_t>(r.y) + r.height > screenHeight)
        r.y = screenHeight - r.height;
    return r;
}

CCommandWin::CCommandWin(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("CCommandWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("3600"));
    list_->setFont(FontFromLogFont(g_deviceFonts[0].font[kFontCommandWindow]));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnSelChange(list_->row(item)); });
    Fill();
}

CCommandWin::~CCommandWin()
{
    if (g_commandWindow == this) {
        g_commandWindow = nullptr;
        CheckMainMenuItem(kCmdShowCommandWindow, 0);
    }
}

void CCommandWin::Fill()
{
    list_->clear();
    for (int32_t row : g_commandWindowSlots)
        if (row >= 0 && row < kHotKeyRows)
            list_->addItem(QString::fromLatin1(g_hotKeyTable[row].name));
    const int top = std::clamp(CommandWindowState.topIndex, 0, std::max(0, list_->count() - 1));
    if (list_->count() > 0)
        list_->scrollToItem(list_->item(top), QAbstractItemView::PositionAtTop);
}

void CCommandWin::OnSelChange(int row)
{
    if (row < 0 || row >= kCommandWindowSlots)
        return;
    const int32_t hotKeyRow = g_commandWindowSlots[row];
    if (hotKeyRow < 0 || hotKeyRow >= kHotKeyRows)
        return;
    CommandWindowState.selected = row;
    const QListWidgetItem* top = list_->itemAt(0, 0);
    CommandWindowState.topIndex = top != nullptr ? list_->row(top) : 0;
    if (g_mainFrame != nullptr)
        (void)g_mainFrame->SendCommand(g_hotKeyTable[hotKeyRow].command);
}

void CCommandWin::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (ignoreFirstMove_) {
        ignoreFirstMove_ = false;
    } else {
        CommandWindowState.x = frameGeometry().x();
        CommandWindowState.y = frameGeometry().y();
    }
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
}

void CCommandWin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible()) {
        CommandWindowState.height = frameGeometry().height();
        CommandWindowState.width = frameGeometry().width();
    }
}

namespace {

// Takes the open window off the screen and deletes it once control is back
// in the event loop: the command that retires it may be running inside that
// window's own click handler (the list's "Command Window on/off" line), and
// the list is still in use when the handler returns.
void RetireCommandWindow()
{
    CCommandWin* old = g_commandWindow;
    if (old == nullptr)
        return;
    g_commandWindow = nullptr;
    old->hide();
    old->deleteLater();
}

}  // namespace

int ShowCommandWindow()
{
    RetireCommandWindow();
    auto* win = new CCommandWin(g_mainFrameHwnd);
    g_commandWindow = win;
    const QFontMetrics metrics(FontFromLogFont(g_deviceFonts[0].font[kFontCommandWindow]));
    const int32_t cx = metrics.horizontalAdvance(QStringLiteral("Field"));
    const int32_t cy = metrics.height();
    int32_t plotTop = 0;
    if (g_chartViewHwnd != nullptr)
        plotTop = g_chartViewHwnd->mapToGlobal(QPoint(ChartState.plotLeft, ChartState.plotTop)).y();
    else if (g_mainFrameHwnd != nullptr)
        plotTop = g_mainFrameHwnd->mapToGlobal(QPoint(0, 0)).y();
    const CommandWindowRect r =
        CommandWindowGeometry(CommandWindowState, CommandWindowSlotCount(), cx, cy, kSizingFrame,
                              UiMetrics.captionHeight, UiMetrics.screenWidth, UiMetrics.screenHeight, plotTop);
    CommandWindowState.x = r.x;
    CommandWindowState.y = r.y;
    CommandWindowState.width = r.width;
    CommandWindowState.height = r.height;
    win->move(r.x, r.y);
    win->resize(std::max(1, r.width - 2 * kSizingFrame),
                std::max(1, r.height - UiMetrics.captionHeight - 2 * kSizingFrame));
    win->show();
    win->raise();
    CheckMainMenuItem(kCmdShowCommandWindow, 1);
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
    return 1;
}

void OnShowCommandWindow()
{
    if (g_commandWindow != nullptr) {
        RetireCommandWindow();
        CheckMainMenuItem(kCmdShowCommandWindow, 0);
        return;
    }
    (void)ShowCommandWindow();
}

void OnConfigureCommandWin()
{
    CConfigureCommandWindowDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    CommandWindowState.height = -1;
    (void)ShowCommandWindow();
}

void ConnectCommandWindowCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdShowCommandWindow, OnShowCommandWindow);
    registry.Connect(kCmdConfigureCommandWin, OnConfigureCommandWin);
}
