#include "ui/progress_dialogs.h"

#include <QDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/cancel_probe.h"
#include "platform/event_guard.h"
#include "platform/file_dialogs.h"
#include "platform/folder_browser.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearFileDialogScript();
        ClearDialogScript();
    }
};

TEST_F(ProgressTest, BarFillsItsFractionFromTheLeft)
{
    struct Row {
        int32_t left, right;
        float fraction;
        int32_t fillRight;   // source: the bar's fill rule
    };
    const Row rows[] = {{0, 150, 0.0f, 0}, {0, 150, 1.0f, 150}, {0, 150, 0.5f, 75}, {0, 150, 0.333f, 49}};
    for (const Row& row : rows)
        EXPECT_EQ(ProgressFillRight(row.left, row.right, row.fraction), row.fillRight) << row.fraction;
}

TEST_F(ProgressTest, BarIsDrawnInNavyOrTheNightColour)
{
    CProgressBarButton bar;
    bar.resize(100, 10);
    bar.doneFraction = 0.5f;
    QImage day = bar.grab().toImage();
    EXPECT_EQ(day.pixelColor(10, 5), QColor(0, 0, 128));
    ViewParams.nightVision = 1;
    GlobalParams.nightSysColour = 0x02000060u;
    QImage night = bar.grab().toImage();
    EXPECT_EQ(night.pixelColor(10, 5), QColor(0x60, 0, 0));
    EXPECT_NE(night.pixelColor(80, 5), QColor(0x60, 0, 0)) << "right of the fill is not painted by the bar";
}

// Work started from a button of a modal dialog (filtering the asteroid
// file, the group list) opens its progress window while that dialog is up:
// the window's Cancel must still take a real click.
TEST_F(ProgressTest, CancelTakesAClickWhileAModalDialogIsOpen)
{
    QDialog starter;
    starter.resize(200, 100);
    ASSERT_TRUE(ShowAsExecShows(&starter));
    OpenSearchProgress("Filtering Asteroid File");
    ASSERT_NE(g_progressWnd, nullptr);
    ASSERT_TRUE(ShowTopLevel(g_progressWnd));
    ClickAsUserDuringWork(g_progressWnd->cancelButton);
    EXPECT_EQ(ProbeForCancel(), kCancelButton);
    CloseSearchProgress();
    starter.hide();
}

TEST_F(ProgressTest, OneSearchWindowAtATimeWithItsCancelWatched)
{
    OpenSearchProgress("Computing Asteroid Positions");
    CSearchProgressDlg* first = g_progressWnd;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CancelProbeButton(), first->cancelButton);
    OpenSearchProgress("Filtering Asteroid File");
    ASSERT_NE(g_progressWnd, nullptr);
    EXPECT_EQ(g_progressWnd->windowTitle(), QStringLiteral("Filtering Asteroid File"));
    SetSearchProgress(" 50% completed", 0.5f);
    EXPECT_EQ(g_progressWnd->text->text(), QStringLiteral(" 50% completed"));
    EXPECT_FLOAT_EQ(g_progressWnd->progressBar->doneFraction, 0.5f);
    CloseSearchProgress();
    EXPECT_EQ(g_progressWnd, nullptr);
    EXPECT_EQ(CancelProbeButton(), nullptr);
    OpenGroupProgress();
    SetGroupProgress(0.25f);
    ASSERT_NE(g_groupProgressDlg, nullptr);
    EXPECT_FLOAT_EQ(g_groupProgressDlg->progressBar->doneFraction, 0.25f);
    CloseGroupProgress();
    EXPECT_EQ(g_groupProgressDlg, nullptr);
}

// The browser window of BrowseForFolder: the status line follows the
// selection (shortened past 35 characters), and OK waits for a folder when
// the browse starts from none.
TEST_F(ProgressTest, FolderBrowserStatusLineAndOkForAnEmptyStart)
{
    const std::string deep = std::filesystem::absolute("browse_here/a_folder_name_long_enough_to_cut").string();
    std::filesystem::create_directories(deep);
    char buffer[260] = "";
    bool okAtStart = true;
    QString statusAtStart = QStringLiteral("unset");
    QString statusAfter;
    bool okAfter = false;
    QueueDialogStep([&](QDialog& d) {
        auto& window = static_cast<FolderBrowserWindow&>(d);
        okAtStart = window.okButton()->isEnabled();
        statusAtStart = window.statusLine()->text();
        // The user picks a folder in the tree.
        auto* model = static_cast<QFileSystemModel*>(window.tree()->model());
        window.tree()->setCurrentIndex(model->index(QString::fromStdString(deep)));
        statusAfter = window.statusLine()->text();
        okAfter = window.okButton()->isEnabled();
        window.okButton()->click();
        return d.result();
    });
    BrowseForFolder(buffer);
    EXPECT_FALSE(okAtStart) << "no start folder: OK waits for a choice";
    EXPECT_EQ(statusAtStart, QString());
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(statusAfter.toStdString(), deep.substr(0, 35) + "...");
    EXPECT_EQ(std::string(buffer), deep);

    // Starting from a folder: OK is there at once and the status names it.
    const std::string start = std::filesystem::absolute("browse_here").string();
    std::snprintf(buffer, sizeof buffer, "%s", start.c_str());
    QueueDialogStep([&](QDialog& d) {
        auto& window = static_cast<FolderBrowserWindow&>(d);
        okAtStart = window.okButton()->isEnabled();
        statusAtStart = window.statusLine()->text();
        window.findChild<QPushButton*>(QStringLiteral("2"))->click();
        return static_cast<int32_t>(kDialogCancel);
    });
    BrowseForFolder(buffer);
    EXPECT_TRUE(okAtStart);
    EXPECT_EQ(statusAtStart.toStdString(), start.size() > 35 ? start.substr(0, 35) + "..." : start);
    EXPECT_EQ(std::string(buffer), start) << "Cancel leaves the buffer";
    EXPECT_EQ(FolderStatusText("short"), "short");
    EXPECT_EQ(FolderStatusText(std::string(40, 'x')), std::string(35, 'x') + "...");
    std::filesystem::remove_all("browse_here");
}

// The status line counts letters of the UTF-8 path, so a letter outside
// ASCII is never split (a split one shows as a replacement character).
TEST_F(ProgressTest, FolderStatusTextCutsBetweenLetters)
{
    const std::string a34(34, 'a');
    const std::string ae = "\xC3\xA4";        // "ä", two bytes
    const std::string star = "\xE2\x98\x85";  // a three-byte letter
    const struct {
        std::string folder;
        std::string shown;
    } cases[] = {
        {"short", "short"},
        {std::string(35, 'x'), std::string(35, 'x')},
        {std::string(40, 'x'), std::string(35, 'x') + "..."},
        {a34 + ae + "bcd", a34 + ae + "..."},              // "ä" is the 35th letter
        {a34 + "b" + ae + "cd", a34 + "b..."},             // "ä" would be the 36th
        {a34 + ae, a34 + ae},                              // 35 letters in 36 bytes: whole
        {std::string(30, 'a') + star + star + "bcdef", std::string(30, 'a') + star + star + "bcd..."},
    };
    for (const auto& c : cases) {
        const std::string shown = FolderStatusText(c.folder);
        EXPECT_EQ(shown, c.shown) << c.folder;
        EXPECT_EQ(QString::fromUtf8(shown.c_str()).indexOf(QChar::ReplacementCharacter), -1) << c.folder;
    }
}

TEST_F(ProgressTest, FolderBrowserChangesTheBufferOnlyOnOk)
{
    char buffer[260] = "/start";
    QueueFolderDialogAnswer({false, ""});
    BrowseForFolder(buffer);
    EXPECT_STREQ(buffer, "/start");
    QueueFolderDialogAnswer({true, "/data/stars"});
    BrowseForFolder(buffer);
    EXPECT_STREQ(buffer, "/data/stars");
    EXPECT_EQ(FolderDialogsShown(), (std::vector<std::string>{"/start", "/start"}));
}

} // namespace
