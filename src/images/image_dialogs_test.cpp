// The survey-image dialogs, driven as a user would.
#include "images/image_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "chart/survey_image_painter.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

// Finds a control by its number, as the dialogs themselves do. The result is null when the number
// or the type does not match, and the tests use it without checking.
template <class T>
T* Find(QDialog& d, int id)
{
    return d.findChild<T*>(QString::number(id));
}

class ImageDialogsTest : public ::testing::Test {
protected:
    // The dialogs work on globals and the message script keeps what earlier tests showed, so both
    // are cleared before each test. The message counts below depend on it.
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
    }
};

// Calls OnOK directly on a dialog that is never shown, one row per text. The contrast increment
// keeps its initial value, so the single message expected for each refused row comes from the
// brightness field.
TEST_F(ImageDialogsTest, AdjustmentIncrementsAndSliders)
{
    CImageAdjustmentDlg d;
    d.OnInitDialog();
    const struct {
        const char* text;
        int32_t result;
        const char* message;
    } rows[] = {
        {"0", 0, "Value is out of range.\nValid range is 1 to 20."},
        {"21", 0, "Value is out of range.\nValid range is 1 to 20."},
        {"x", 0, "Invalid value."},
        // Numbers no increment can be; the field holds four characters.
        {"1e10", 0, "Value is out of range.\nValid range is 1 to 20."},   // once read as 1
        {"9e99", 0, "Value is out of range.\nValid range is 1 to 20."},   // once read as 9
        {"nan", 0, "Value is out of range.\nValid range is 1 to 20."},
        {"20", kDialogOk, nullptr},
    };
    for (const auto& r : rows) {
        // Cleared for each row, so that the count of one refers to this text alone.
        ClearMessageScript();
        Find<QLineEdit>(d, 1229)->setText(QString::fromLatin1(r.text));
        EXPECT_EQ(d.OnOK(), r.result) << r.text;
        if (r.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u) << r.text;
            EXPECT_EQ(MessagesShown()[0], r.message);
        }
    }
    // Only the last row, 20, was accepted, and it is the upper end of the range, so this also
    // shows that the limit itself is allowed.
    EXPECT_EQ(ViewParams.imageBrightnessStep, 20);
    // The contrast slider is the one reaching 120; values outside clamp.
    d.OnSliderMoved(Find<QSlider>(d, 1221), 500, CImageAdjustmentDlg::kRedrawNever);
    EXPECT_EQ(g_skyImageContrast, 120);
    // A value inside the range passes unchanged, and it lands in brightness because slider 1220
    // has the other maximum.
    d.OnSliderMoved(Find<QSlider>(d, 1220), -40, CImageAdjustmentDlg::kRedrawNever);
    EXPECT_EQ(g_skyImageBrightness, -40);
}

// OK pressed by the user on an increment no integer field can hold: the
// range message, the dialog stays open and the field has the focus with its
// text selected.
TEST_F(ImageDialogsTest, AdjustmentOkRefusesAnIncrementTooLargeForAnInteger)
{
    ViewParams.imageBrightnessStep = 5;
    CImageAdjustmentDlg d;
    d.OnInitDialog();
    // The contrast field this time. OnOK reads brightness first, so the valid 5 has to pass before
    // this text is refused.
    auto* field = Find<QLineEdit>(d, 1230);
    field->setText(QStringLiteral("1e10"));
    QPushButton* ok = nullptr;
    // OK has no number as its object name, unlike Default, so it is found by its caption.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("OK"))
            ok = b;
    ClickAsUser(ok);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Value is out of range.\nValid range is 1 to 20.");
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), field->text());
    EXPECT_EQ(ViewParams.imageBrightnessStep, 5) << "nothing stored";
    // The refused OK left the dialog open, so the test hides it itself.
    d.hide();
}

TEST_F(ImageDialogsTest, RealSkyOptionsPathRules)
{
    // A real folder in the working directory, so that the probe file of OnOK can be created there.
    std::filesystem::create_directories("plates");
    CRealSkyDssOptionsDlg d;
    d.OnInitDialog();
    Find<QLineEdit>(d, 3602)->setText(QStringLiteral(""));
    Find<QAbstractButton>(d, 3500)->setChecked(true);
    EXPECT_EQ(d.OnOK(), 0) << "hard drive on with no path stays open";
    Find<QLineEdit>(d, 3602)->setText(QStringLiteral("plates"));
    // The refusal above left a message in the list. Without this the check for an empty list below
    // would fail.
    ClearMessageScript();
    EXPECT_EQ(d.OnOK(), kDialogOk);
    EXPECT_STREQ(g_realSkyDiskPath, "plates\\") << "stored with a final backslash";
    EXPECT_TRUE(MessagesShown().empty()) << "the folder takes the probe file";
    // OnOK removes the probe file again after creating it.
    EXPECT_FALSE(std::filesystem::exists("plates/tvn.tvn"));
    EXPECT_EQ(GlobalParams.realSkyReadHardDrive, 1);
    // The path and the check box are still valid from the step before, so the blank drive letter
    // is the only reason left for a refusal.
    Find<QLineEdit>(d, 3600)->setText(QStringLiteral(""));
    EXPECT_EQ(d.OnOK(), 0);
    EXPECT_EQ(MessagesShown().back(), "Field cannot be blank.");
}

// global.ovp keeps the plates' folder as Windows-1252 text: a folder whose
// name that code page cannot hold is refused before anything is stored.
TEST_F(ImageDialogsTest, RealSkyOptionsRefuseAFolderGlobalOvpCannotHold)
{
    // Starts from a known path that differs from the typed one, so that an unwanted store would
    // show. It is the same for the CD-ROM setting, which begins at 0 while its box is checked
    // below.
    std::snprintf(g_realSkyDiskPath, sizeof g_realSkyDiskPath, "%s", "plates/");
    GlobalParams.realSkyUseCd = 0;
    CRealSkyDssOptionsDlg d;
    d.OnInitDialog();
    Find<QAbstractButton>(d, 3501)->setChecked(true);   // "Use CD-ROM if HD data is not found"
    // Six letters outside Windows-1252, shown as six question marks in the message. The backslash
    // after them is the one OnOK adds before it has the path checked.
    Find<QLineEdit>(d, 3602)->setText(QString::fromUtf8("\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD1\x8B"));
    EXPECT_EQ(d.OnOK(), 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "The path\n??????\\\nholds letters that global.ovp cannot store (Windows-1252 "
                                  "text only).\nPlease choose a folder whose name has none.");
    EXPECT_STREQ(g_realSkyDiskPath, "plates/") << "nothing stored";
    EXPECT_EQ(GlobalParams.realSkyUseCd, 0);
}

TEST_F(ImageDialogsTest, ImageOptionsClampsAStoredIndex)
{
    // One past the last of the eight surveys, so OnInitDialog must bring it down to 7, which is
    // radio 3600 + 7 = 3607.
    g_dssSurveyIndex = 8;
    CImageOptionsDlg d;
    d.OnInitDialog();
    EXPECT_EQ(g_dssSurveyIndex, 7);
    EXPECT_TRUE(Find<QRadioButton>(d, 3607)->isChecked());
    // Radio 3602 stands for index 2. Checking it must also clear 3607, because OnOK keeps the last
    // checked radio it meets.
    Find<QRadioButton>(d, 3602)->setChecked(true);
    EXPECT_EQ(d.OnOK(), kDialogOk);
    EXPECT_EQ(g_dssSurveyIndex, 2);
}

TEST_F(ImageDialogsTest, StarColourChangesOnlyTheActiveSet)
{
    // The pointer is global, so it is kept here and put back at the end for the tests that follow.
    const auto original = g_chooseStarColour;
    // Answers OK at once with a fixed colour, whatever colour it is offered.
    g_chooseStarColour = [](COLORREF, COLORREF* chosen) {
        *chosen = PaletteRgb(1, 2, 3);
        return true;
    };
    ViewParams.chartMode = 1;
    // Given a colour of its own, so that a write to the saved set would be noticed.
    StyleSet.colours[kStyleSetChartMode][198] = PaletteRgb(9, 9, 9);
    SetStarColourOverImages();
    EXPECT_EQ(StyleSet.colours[kStyleSetActive][198], PaletteRgb(1, 2, 3));
    EXPECT_EQ(StyleSet.colours[kStyleSetChartMode][198], PaletteRgb(9, 9, 9)) << "the command keeps it on OK";
    // In night vision the question comes first; No keeps the colour.
    ViewParams.chartMode = 0;
    ViewParams.nightVision = 1;
    StyleSet.colours[kStyleSetActive][198] = 0;
    QueueMessageAnswer(kAnswerNo);
    SetStarColourOverImages();
    EXPECT_EQ(StyleSet.colours[kStyleSetActive][198], 0u);
    g_chooseStarColour = original;
}

// "Save As Bitmap File" replaces the chosen file only with a whole copy: a
// failed write leaves the user's old file as it was.
TEST_F(ImageDialogsTest, SavedBitmapReplacesTheTargetOnlyWhenWhole)
{
    // The source and the old target hold different text, so the contents alone tell whether the
    // replacement took place.
    std::ofstream(kScreenImageFile, std::ios::binary) << "NEW";
    std::ofstream("kept.bmp", std::ios::binary) << "OLD";
    const std::string target = std::filesystem::absolute("kept.bmp").string();
    // Reads the file afresh at each call, so one helper serves the checks after all three saves.
    const auto contents = [] {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile("kept.bmp", &bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    ClearFileDialogScript();
    // Makes the commit fail after the copy has been written, the last moment at which the old file
    // could still be lost.
    g_atomicFileFaults.failCommitOf = "kept.bmp";
    // Removes the four characters of the extension. The question must still name kept.bmp, which
    // shows that the extension is added before the check for an existing file.
    const std::string typed = target.substr(0, target.size() - 4);   // "kept" typed without .bmp
    QueueFileDialogAnswer({true, typed, 1});
    QueueMessageAnswer(kAnswerYes);
    SaveSurveyBitmapAs();
    // The fault is lifted before the later saves, so the last one can succeed.
    g_atomicFileFaults = AtomicFileFaults{};
    EXPECT_EQ(contents(), "OLD");
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[0], "kept.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(MessagesShown()[1], "Error creating bitmap file " + target + ".");
    QueueFileDialogAnswer({true, typed, 1});
    QueueMessageAnswer(kAnswerNo);
    SaveSurveyBitmapAs();
    EXPECT_EQ(contents(), "OLD") << "No keeps the file";
    QueueFileDialogAnswer({true, target, 1});
    QueueMessageAnswer(kAnswerYes);
    SaveSurveyBitmapAs();
    EXPECT_EQ(contents(), "NEW");
    // The messages add up over the three saves: a question and an error, then a question answered
    // No, then a question answered Yes. That makes 2 + 1 + 1 = 4, so the last save showed no
    // error.
    EXPECT_EQ(MessagesShown().size(), 4u);
}

}  // namespace
