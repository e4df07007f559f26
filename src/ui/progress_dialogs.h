// The two modeless progress windows that long work borrows, and the folder
// browser of the data-directory dialogs.
//
// A job opens its window (destroying any open one of the same kind first),
// sets the bar's fraction and text and repaints it at once (the job does not
// return to the event loop while it runs), asks the cancel probe whether the
// window's Cancel was pressed, and closes the window at the end. Each window
// deletes itself when closed and clears its global pointer.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

// The owner-drawn bar: fills the part doneFraction (0-1) from the left in
// the navy interface colour, or the night system colour in night vision.
class CProgressBarButton : public QWidget {
public:
    explicit CProgressBarButton(QWidget* parent = nullptr);
    float doneFraction = 0.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Right edge of the filled part: left + trunc(right x fraction).
int32_t ProgressFillRight(int32_t left, int32_t right, float fraction);

// The search progress window: bar 3600, text 3500, Cancel.
class CSearchProgressDlg : public QDialog {
public:
    CSearchProgressDlg();
    ~CSearchProgressDlg() override;
    CProgressBarButton* progressBar = nullptr;
    QLabel* text = nullptr;
    QPushButton* cancelButton = nullptr;
};

// The bar-only progress window.
class CProgressBarDlg : public QDialog {
public:
    CProgressBarDlg();
    ~CProgressBarDlg() override;
    CProgressBarButton* progressBar = nullptr;
};

extern CSearchProgressDlg* g_progressWnd;     // the open search progress window, or null
extern CProgressBarDlg* g_groupProgressDlg;   // the open bar-only window, or null

// The job-side steps of the search progress window.
void OpenSearchProgress(const std::string& title);
void SetSearchProgress(const std::string& text, float fraction);
// The bar alone, the text kept.
void SetSearchProgressFraction(float fraction);
void CloseSearchProgress();
// The same for the bar-only window.
void OpenGroupProgress();
void SetGroupProgress(float fraction);
void CloseGroupProgress();

// The folder browser: Browse returns 1 with selectedFolder set when a folder
// was chosen, 2 when cancelled (or the choice has no path). The window
// (platform/folder_browser.h) opens on initialFolder with its status line
// showing it; OK starts disabled when initialFolder is empty. A change of
// selection sets selectedFolder and the status line.
class FolderBrowserWindow;
class CFolderBrowser {
public:
    explicit CFolderBrowser(const std::string& initialFolder);
    virtual ~CFolderBrowser() = default;
    virtual int Browse();
    virtual void OnInitialized(FolderBrowserWindow& window);
    virtual void OnSelChanged(FolderBrowserWindow& window, const std::string& folder);
    std::string selectedFolder;
    std::string initialFolder;
};

// The browser BrowseForFolder uses: a chosen folder always enables OK, so a
// browse that started from no folder can end once the user picks one.
class CFilteredFolderBrowser : public CFolderBrowser {
public:
    using CFolderBrowser::CFolderBrowser;
    void OnSelChanged(FolderBrowserWindow& window, const std::string& folder) override;
    std::string filePattern = "*.*";   // the files the folder is meant to hold
};

// The status line's text: a path (UTF-8) longer than 35 characters is cut to
// its first 35 characters, never inside one, followed by "...".
std::string FolderStatusText(const std::string& folder);

// Lets the user pick a folder starting at the one in buffer (260 bytes); on
// OK the buffer receives the chosen folder (at most 259 bytes), on Cancel it
// is left as it was.
void BrowseForFolder(char* buffer);
