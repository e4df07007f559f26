// The deep-sky box's commands after a redraw that kept the box open, and
// Append to File picked from the box's menu and after a file that could not
// be opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_plot_test_support.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "objinfo/box_text.h"
#include "objinfo/data_win.h"
#include "objinfo/objinfo_globals.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"
#include "ui/ui_state.h"

namespace {

using dso_plot_test::LoadTable;
using dso_plot_test::Object;

constexpr double kRaHours = 12.5;
constexpr int32_t kIdentityAt = 16;   // the identity word inside a file record

uint32_t FileIdentity(int32_t record)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(kDsoDataFileName, &bytes))
        return 0xFFFFFFFFu;
    const size_t at = kZoneIndexBytes + static_cast<size_t>(record) * kDsoFileRecordSize + kIdentityAt;
    return at + 4 <= bytes.size() ? GetU32(bytes.data() + at) : 0xFFFFFFFFu;
}

class DsoBoxCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ClearMessageScript();
        ClearDialogScript();
        // Three objects one above the other, 0.3 degrees apart.
        where_ = LoadTable({Object(kRaHours, 10.6, kDsoGalaxy, 20), Object(kRaHours, 10.3, kDsoGalaxy, 20),
                            Object(kRaHours, 10.0, kDsoGalaxy, 20)});
        // dsodata.bin with the same three records (their bytes do not matter
        // to the rewrites, only where they lie).
        std::vector<uint8_t> file(kZoneIndexBytes + 3 * kDsoFileRecordSize, 0);
        for (int32_t n = 0; n < 3; ++n)
            PutU32(file.data() + kZoneIndexBytes + n * kDsoFileRecordSize + kIdentityAt,
                   WithRecordNumber(0, static_cast<uint32_t>(n)));
        ASSERT_EQ(WriteFileAtomically(kDsoDataFileName, file), kWriteOk);
    }
    void TearDown() override
    {
        CloseDataBoxes();
        FreeDsoTables();
        ClearMessageScript();
        ClearDialogScript();
    }

    // The chart at the declination given, the deep-sky layer drawn, as a
    // redraw fills the plotted list.
    void DrawAt(double decDeg)
    {
        ASSERT_TRUE(render_test::LayOut(static_cast<float>(kRaHours * 3600.0), static_cast<int32_t>(decDeg * 3600.0),
                                        3600.0f));
        DrawRecording rec;
        DeviceContext dc(&rec, kDeviceScreen);
        g_plottedDsoCount = 0;
        DrawDeepSkyObjects(&dc, kDeviceScreen);
    }

    // The plotted-list index of table record n, -1 when not drawn.
    static int32_t PlottedIndexOf(int32_t n)
    {
        for (int32_t k = 0; k < g_plottedDsoCount; ++k)
            if (DsoRecordNumberOf(g_plottedDsos[k].identity) == static_cast<uint32_t>(n))
                return k;
        return -1;
    }

    std::vector<int32_t> where_;
};

TEST_F(DsoBoxCommandsTest, CommandsAfterARedrawActOnTheBoxObject)
{
    // The box of the middle object, picked with a click on it.
    DrawAt(10.45);
    const int32_t middle = where_[1];
    const int32_t k = PlottedIndexOf(middle);
    ASSERT_GE(k, 0);
    ASSERT_EQ(ShowDataBox(kBoxDso, g_plottedDsos[k].x + ChartState.plotLeft, g_plottedDsos[k].y + ChartState.plotTop), 1);
    CDataWin* box = g_dataBoxWindows[kBoxDso];
    ASSERT_NE(box, nullptr);

    // A redraw with the box open (the minute timer, a resize): the chart now
    // lies further south and the list holds other objects at that place.
    DrawAt(9.9);
    ASSERT_TRUE(g_dataBoxWindows[kBoxDso] == box) << "the box stays open";
    ASSERT_NE(DsoRecordNumberOf(g_plottedDsos[g_pickedDsoIndex].identity), static_cast<uint32_t>(middle))
        << "the fixture must move another object into the box's old list entry";

    box->OnUnderlineLabel();
    for (int32_t n = 0; n < 3; ++n) {
        const bool underlined = n == middle;
        EXPECT_EQ((FileIdentity(n) & kIdUnderlined) != 0, underlined) << "file record " << n;
        EXPECT_EQ((g_dsoTable[n].identity & kIdUnderlined) != 0, underlined) << "memory record " << n;
    }

    box->OnSelectForSingleDso();
    EXPECT_EQ(DsoRecordNumberOf(GlobalParams.singleTargetDso), static_cast<uint32_t>(middle));

    // Properties: class 3 chosen in the dialog goes to the same object.
    DrawAt(10.75);
    QueueDialogStep([](QDialog& dialog) {
        auto* radio = dialog.findChild<QRadioButton*>(QStringLiteral("3503"));
        auto* d = dynamic_cast<CDsoObjectDisplayPropertiesDlg*>(&dialog);
        if (radio == nullptr || d == nullptr)
            return static_cast<int32_t>(kDialogCancel);
        radio->setChecked(true);
        return d->OnOK();
    });
    box->OnProperties();
    ASSERT_EQ(DialogsRun().size(), 1u);
    for (int32_t n = 0; n < 3; ++n) {
        const uint32_t expected = n == middle ? 3u : 8u;
        EXPECT_EQ((g_dsoTable[n].identity & kIdClassMask) >> kIdClassShift, expected) << "memory record " << n;
        if (n == middle)
            EXPECT_EQ((FileIdentity(n) & kIdClassMask) >> kIdClassShift, 3u) << "file record " << n;
        else
            EXPECT_EQ(FileIdentity(n) & kIdClassMask, 0u) << "file record " << n << " untouched";
    }
}

// Clicks the item of the popup menu shown next whose text is item, as the
// user picks it: the pointer moved onto the item, then pressed and released
// there, on the popup's own window. The texts the popup offered go to
// offered. A popup without the item is closed, so the test cannot hang.
void PickFromNextPopup(const QString& item, QStringList* offered)
{
    QTimer::singleShot(0, [item, offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        QAction* wanted = nullptr;
        for (QAction* a : menu->actions()) {
            offered->append(a->text());
            if (a->text() == item)
                wanted = a;
        }
        if (wanted == nullptr || menu->windowHandle() == nullptr) {
            menu->close();
            return;
        }
        const QPoint at = menu->actionGeometry(wanted).center();
        QTest::mouseMove(menu->windowHandle(), at);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
    });
}

TEST_F(DsoBoxCommandsTest, AppendToFileFromTheBoxMenuAddsToAnExistingFileUnasked)
{
    // The box opened by a click on a plotted object, as the chart opens it.
    DrawAt(10.45);
    const int32_t k = PlottedIndexOf(where_[1]);
    ASSERT_GE(k, 0);
    ASSERT_EQ(ShowDataBox(kBoxDso, g_plottedDsos[k].x + ChartState.plotLeft, g_plottedDsos[k].y + ChartState.plotTop), 1);
    CDataWin* box = g_dataBoxWindows[kBoxDso];
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ShowTopLevel(box));
    std::vector<std::string> boxLines;
    ASSERT_TRUE(ReadBoxTextFile(kDataBoxFiles[kBoxDso], &boxLines));
    ASSERT_FALSE(boxLines.empty());

    // A file the user keeps notes in, already holding a line.
    const std::string old = "Seen on the 3rd\r\n";
    ASSERT_EQ(WriteFileAtomically("notes.txt", std::vector<uint8_t>(old.begin(), old.end())), kWriteOk);
    g_dataBoxAppendFile[0] = '\0';
    ClearFileDialogScript();
    // Were the replace question asked, this No would bring the dialog back
    // and end it cancelled, with nothing appended.
    QueueMessageAnswer(kAnswerNo);
    QueueFileDialogAnswer(FileDialogAnswer{.accepted = true, .path = "notes.txt", .filterIndex = 1});

    // A right click on the box, delivered to its window, opens the box's
    // menu; Append to File is picked from it.
    QStringList offered;
    PickFromNextPopup(QStringLiteral("Append to File"), &offered);
    QWidget* top = box->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, box->mapTo(top, box->rect().center()));
    ASSERT_TRUE(offered.contains(QStringLiteral("Append to File"))) << offered.join(u',').toStdString();

    ASSERT_EQ(FileDialogsShown().size(), 1u) << "the menu item asks for the file";
    EXPECT_EQ(FileDialogsShown()[0].title, "Data Files");
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    std::string expected = old;
    for (const std::string& line : boxLines)
        expected += line + "\r\n";
    expected += "\r\n";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("notes.txt", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    ClearFileDialogScript();
}

// Appends of a star box whose text is the one line "Line 1".
class BoxAppend : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearFileDialogScript();
        BoxText box;
        box.Add("Line 1");
        ASSERT_EQ(WriteBoxTextFile(kDataBoxFiles[kBoxStar], box), 1);
    }
    void TearDown() override
    {
        ClearFileDialogScript();
        ClearMessageScript();
    }
};

TEST_F(BoxAppend, EachAppendStandsAlone)
{
    CDataWin win(kBoxStar, nullptr);
    std::remove("good.txt");
    // A file in a folder that does not exist cannot be opened.
    QueueFileDialogAnswer(FileDialogAnswer{.accepted = true, .path = "no-such-folder/out.txt", .filterIndex = 1});
    QueueFileDialogAnswer(FileDialogAnswer{.accepted = true, .path = "good.txt", .filterIndex = 1});
    win.OnAppendToFile();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error opening file no-such-folder/out.txt");
    win.OnAppendToFile();
    EXPECT_EQ(FileDialogsShown().size(), 2u) << "the failed file is not kept: the next append asks again";
    EXPECT_EQ(MessagesShown().size(), 1u);
    win.OnAppendToFile();
    EXPECT_EQ(FileDialogsShown().size(), 2u) << "a good file is kept for the run";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("good.txt", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Line 1\r\n\r\nLine 1\r\n\r\n");
}

TEST_F(BoxAppend, AFileThatCannotBeOpenedIsNamedInTheMessagesCodePage)
{
    // The dialog gives the file system's bytes (UTF-8): "Beobachtungen/M\u00e4rz.txt"
    // in a folder that does not exist.
    QueueFileDialogAnswer(
        FileDialogAnswer{.accepted = true, .path = "Beobachtungen/M\xC3\xA4rz.txt", .filterIndex = 1});
    CDataWin win(kBoxStar, nullptr);
    win.OnAppendToFile();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error opening file Beobachtungen/M\xE4rz.txt");
}

TEST_F(BoxAppend, AnExistingFileIsAppendedToWithoutAReplaceQuestion)
{
    ASSERT_EQ(WriteFileAtomically("notes.txt", std::vector<uint8_t>{'O', 'l', 'd', '\r', '\n'}), kWriteOk);
    // Were the replace question asked, this No would bring the dialog back
    // and end it cancelled, with nothing appended.
    QueueMessageAnswer(kAnswerNo);
    QueueFileDialogAnswer(FileDialogAnswer{.accepted = true, .path = "notes.txt", .filterIndex = 1});
    CDataWin win(kBoxStar, nullptr);
    win.OnAppendToFile();
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    ASSERT_EQ(FileDialogsShown().size(), 1u);
    EXPECT_FALSE(FileDialogsShown()[0].overwritePrompt);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("notes.txt", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Old\r\nLine 1\r\n\r\n");
}

}  // namespace
