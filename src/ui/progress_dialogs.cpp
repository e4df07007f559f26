/*
 * Shows the progress of long work in two kinds of window and lets the user pick a folder. Each
 * kind of window has one global pointer: opening replaces the window behind it, the Set functions
 * write to the window's bar and repaint, and the destructor clears the pointer, after which
 * further Set calls do nothing. The search window also registers its Cancel button with the cancel
 * probe for as long as it lives. Folder picking runs through hooks that call the browser's virtual
 * methods, and the caller's buffer changes only for an accepted path that fits.
 */
#include "ui/progress_dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "platform/colour_font.h"
#include "platform/event_guard.h"
#include "platform/file_dialogs.h"
#include "platform/folder_browser.h"
#include "platform/text_codec.h"
#include "platform/ui_metrics.h"
#include "settings/global_params.h"
#include "settings/view_params.h"

// May become null in the middle of a job, because a Cancel click handled by the event loop closes
// the window. Test it again after events have run.
CSearchProgressDlg* g_progressWnd = nullptr;
CProgressBarDlg* g_groupProgressDlg = nullptr;

namespace {

constexpr int kBarWidth = 220;   // pixels
constexpr int kBarHeight = 18;

CProgressBarButton* MakeBar(QWidget* parent)
{
    auto* bar = new CProgressBarButton(parent);
    bar->setObjectName(QStringLiteral("3600"));
    bar->setFixedSize(kBarWidth, kBarHeight);
    return bar;
}

} // namespace

// The cast drops the fractional pixel: 150 x 0.333 is 49.95 and gives 49. The fraction is not
// limited here, so callers keep it within 0 to 1.
int32_t ProgressFillRight(int32_t left, int32_t right, float fraction)
{
    return left + static_cast<int32_t>(static_cast<float>(right) * fraction);
}

CProgressBarButton::CProgressBarButton(QWidget* parent) : QWidget(parent) {}

void CProgressBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Chosen at each paint, so a switch of night vision shows at the next repaint.
    const COLORREF colour = ViewParams.nightVision != 0 ? GlobalParams.nightSysColour : UiColours.navy;
    const int32_t right = ProgressFillRight(0, width(), doneFraction);
    // A fill of less than one pixel draws nothing; the rest of the bar keeps the widget's
    // background.
    if (right > 0)
        painter.fillRect(0, 0, right, height(), ColourToQColor(colour));
}

CSearchProgressDlg::CSearchProgressDlg() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Closing the window destroys it, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Work may start from a button of a modal dialog (filtering the asteroid
    // file, the group list): a window that is not modal itself would be
    // blocked by that dialog and its Cancel would take no click. Shown as
    // the newest modal window it takes clicks; it is open only while work
    // runs, which takes no other input anyway.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    progressBar = MakeBar(frame);
    frameLayout->addWidget(progressBar);
    layout->addWidget(frame);
    text = new QLabel(QStringLiteral("0 objects found"), this);
    text->setObjectName(QStringLiteral("3500"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("2"));
    layout->addWidget(cancelButton, 0, Qt::AlignCenter);
    // A press on Cancel reaches the job through the cancel probe; a click
    // that arrives while the job waits in the event loop closes the window.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    // Escape makes a QDialog reject itself; this leads that route to the same close as the Cancel
    // button.
    connect(this, &QDialog::rejected, this, &QDialog::close);
    SetCancelProbeButton(cancelButton);
}

// Both tests make sure that only this window's own registrations are removed, not those of a newer
// window. Without them the probe and the global would keep pointers to destroyed objects.
CSearchProgressDlg::~CSearchProgressDlg()
{
    if (CancelProbeButton() == cancelButton)
        SetCancelProbeButton(nullptr);
    if (g_progressWnd == this)
        g_progressWnd = nullptr;
}

// Has no Cancel button and leaves the cancel probe alone, so it can be open beside the search
// window without disturbing that window's Cancel.
CProgressBarDlg::CProgressBarDlg() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    progressBar = MakeBar(this);
    layout->addWidget(progressBar);
}

CProgressBarDlg::~CProgressBarDlg()
{
    if (g_groupProgressDlg == this)
        g_groupProgressDlg = nullptr;
}

void OpenSearchProgress(const std::string& title)
{
    // The old window must go first: once the pointer is overwritten, CloseSearchProgress can no
    // longer reach it.
    CloseSearchProgress();
    g_progressWnd = new CSearchProgressDlg();
    g_progressWnd->setWindowTitle(Cp1252ToUnicode(title));
    // show() returns at once and lets the job go on, where exec() would wait for the user.
    g_progressWnd->show();
}

void SetSearchProgress(const std::string& textValue, float fraction)
{
    if (g_progressWnd == nullptr)
        return;
    g_progressWnd->text->setText(Cp1252ToUnicode(textValue));
    g_progressWnd->progressBar->doneFraction = fraction;
    // repaint() draws immediately; update() would only queue a paint for an event loop the job is
    // not running.
    g_progressWnd->text->repaint();
    g_progressWnd->progressBar->repaint();
}

void SetSearchProgressFraction(float fraction)
{
    if (g_progressWnd == nullptr)
        return;
    g_progressWnd->progressBar->doneFraction = fraction;
    g_progressWnd->progressBar->repaint();
}

void CloseSearchProgress()
{
    // Deleted directly instead of through close(), so the destructor has run, and the pointer and
    // probe are clear, by the time this returns.
    if (g_progressWnd != nullptr)
        delete g_progressWnd;   // clears g_progressWnd
}

void OpenGroupProgress()
{
    CloseGroupProgress();
    g_groupProgressDlg = new CProgressBarDlg();
    g_groupProgressDlg->show();
}

void SetGroupProgress(float fraction)
{
    if (g_groupProgressDlg == nullptr)
        return;
    g_groupProgressDlg->progressBar->doneFraction = fraction;
    g_groupProgressDlg->progressBar->repaint();
}

void CloseGroupProgress()
{
    if (g_groupProgressDlg != nullptr)
        delete g_groupProgressDlg;   // clears g_groupProgressDlg
}

CFolderBrowser::CFolderBrowser(const std::string& initial) : initialFolder(initial) {}

// Counts the bytes that start a letter and stops at the start of the 36th. With 34 times "a", a
// two-byte letter and "b", the count reaches 35 at byte 36, so the first 36 bytes are kept whole.
std::string FolderStatusText(const std::string& folder)
{
    // The path is UTF-8: count letters, not bytes, and never cut inside a
    // letter (a continuation byte, 10xxxxxx, belongs to the letter before it).
    constexpr size_t kStatusChars = 35;
    const auto continues = [&folder](size_t i) {
        return (static_cast<unsigned char>(folder[i]) & 0xC0) == 0x80;
    };
    size_t letters = 0;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (continues(i))
            continue;
        // Tested before counting, so a path of exactly 35 letters runs through the loop and is
        // returned uncut.
        if (letters == kStatusChars)
            return folder.substr(0, i) + "...";
        ++letters;
    }
    return folder;
}

void CFolderBrowser::OnInitialized(FolderBrowserWindow& window)
{
    window.SetSelection(initialFolder);
    window.SetStatusText(FolderStatusText(initialFolder));
    // Comes last, so that a selection change reported during SetSelection could not leave OK
    // enabled.
    if (initialFolder.empty())
        window.EnableOk(false);
}

void CFolderBrowser::OnSelChanged(FolderBrowserWindow& window, const std::string& folder)
{
    selectedFolder = folder;
    window.SetStatusText(FolderStatusText(folder));
}

void CFilteredFolderBrowser::OnSelChanged(FolderBrowserWindow& window, const std::string& folder)
{
    CFolderBrowser::OnSelChanged(window, folder);
    window.EnableOk(true);
}

// On a return of 2, selectedFolder may still hold a folder the user merely passed over, so use it
// only after a 1. The hooks call virtual methods, so a derived class's OnSelChanged runs here too.
int CFolderBrowser::Browse()
{
    selectedFolder = initialFolder;
    FolderBrowserHooks hooks;
    hooks.initialized = [this](FolderBrowserWindow& window) { OnInitialized(window); };
    hooks.selectionChanged = [this](FolderBrowserWindow& window, const std::string& folder) {
        OnSelChanged(window, folder);
    };
    const FolderDialogAnswer answer = RunFolderDialog("Current Selection", initialFolder, hooks);
    if (!answer.accepted || answer.folder.empty())
        return 2;
    selectedFolder = answer.folder;
    return 1;
}

// The buffer must hold a terminated string on entry, as it supplies the start folder.
void BrowseForFolder(char* buffer)
{
    CFilteredFolderBrowser browser(buffer);
    // 259 bytes and the terminator fill the 260-byte buffer; a longer path is dropped and the
    // buffer stays as it was.
    if (browser.Browse() != 1 || browser.selectedFolder.size() > 259)
        return;
    std::memcpy(buffer, browser.selectedFolder.c_str(), browser.selectedFolder.size() + 1);
}
