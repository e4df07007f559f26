#include "shell/settings/readout_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/font_file.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"
#include "ui/choosers.h"

namespace {

class ReadoutDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        std::remove("custcolors.dat");
    }
    void TearDown() override { std::remove("custcolors.dat"); }
};

// One row per click sequence; the expected order slots follow the rule
// "a field gets the next number once; Clear All is the only undo".
TEST_F(ReadoutDialogsTest, ClicksNumberTheFieldsInOrder)
{
    enum Step { kClear = -1, kDefault = -2 };
    struct Row {
        const char* what;
        std::vector<int> steps;            // field codes, or a Step
        std::vector<int32_t> firstSlots;   // expected readoutOrder from slot 0; the rest -1
    } rows[] = {
        {"clear, then Alt/Az and Center", {kClear, 8, 1}, {8, 1}},
        {"default, then Sky Atlas", {kClear, kDefault, 6}, {0, 1, 2, 3, 4, 5, 8, 6}},
        {"a numbered field keeps its number", {kClear, 2, 3, 2}, {2, 3}},
        {"nine is the most", {kClear, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"all empty", {kClear}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ChartState.readoutBarPosition = 1;
        CReadoutBarOptionsDlg dialog;
        dialog.OnInitDialog();
        for (int s : r.steps) {
            if (s == kClear)
                dialog.OnClearAll();
            else if (s == kDefault)
                dialog.OnDefault();
            else
                dialog.OnFieldButton(s);
        }
        ASSERT_EQ(dialog.OnOK(), kDialogOk);
        for (int k = 0; k < kReadoutOrderSlots; ++k) {
            const int32_t expected = k < static_cast<int>(r.firstSlots.size()) ? r.firstSlots[k] : -1;
            EXPECT_EQ(GlobalParams.readoutOrder[k], expected) << "slot " << k;
        }
    }
}

TEST_F(ReadoutDialogsTest, StoredCodesOutsideTheFieldsAreSkippedAndAnEmptyBarHides)
{
    for (int32_t& c : GlobalParams.readoutOrder)
        c = -1;
    GlobalParams.readoutOrder[0] = 12;   // no such field
    GlobalParams.readoutOrder[1] = 4;
    GlobalParams.readoutOrder[2] = -7;
    CReadoutBarOptionsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.assignedCount, 1);
    EXPECT_EQ(dialog.orderLabel(4)->text(), QStringLiteral("2"));

    // OK with nothing numbered: the command hides the bar, "Top" or not.
    ChartState.readoutBarPosition = 2;
    QueueDialogStep([](QDialog& d) {
        auto& bar = static_cast<CReadoutBarOptionsDlg&>(d);
        bar.OnClearAll();
        return bar.OnOK();
    });
    OnReadoutBarOptions();
    EXPECT_EQ(ChartState.readoutBarPosition, 0);
}

TEST_F(ReadoutDialogsTest, TextColourGoesToElement146OfTheModesSet)
{
    ViewParams.nightVision = 1;
    {
        CReadoutBarOptionsDlg dialog;
        dialog.OnInitDialog();
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("1014"))->isEnabled());
    }
    ViewParams.nightVision = 0;
    StyleSet.colours[kStyleSetNormal].element[146] = 0x02000000u;
    StyleSet.colours[kStyleSetNight].element[146] = 0x0200007Fu;
    CReadoutBarOptionsDlg dialog;
    dialog.OnInitDialog();
    // Cancel changes nothing and writes no custom colours.
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    dialog.OnTextColor();
    EXPECT_EQ(StyleSet.colours[kStyleSetNormal].element[146], 0x02000000u);
    EXPECT_FALSE(QFile::exists(QStringLiteral("custcolors.dat")));

    QueueDialogStep([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 20, 30));
        return static_cast<int32_t>(kDialogOk);
    });
    dialog.OnTextColor();
    EXPECT_EQ(StyleSet.colours[kStyleSetNormal].element[146], 0x021E140Au);   // palette flag kept
    EXPECT_EQ(StyleSet.colours[kStyleSetActive].element[146], 0x021E140Au);
    EXPECT_EQ(StyleSet.colours[kStyleSetNight].element[146], 0x0200007Fu);
    EXPECT_TRUE(QFile::exists(QStringLiteral("custcolors.dat")));
}

TEST_F(ReadoutDialogsTest, ChosenFontIsStoredWithoutEffects)
{
    ASSERT_NE(CreateDefaultFontSet(0, 1), kFontsNotSaved);
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPixelSize(23);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    chosen.setBold(true);
    QueueDialogStep([chosen](QDialog& d) {
        static_cast<QFontDialog&>(d).setCurrentFont(chosen);
        return static_cast<int32_t>(kDialogOk);
    });
    ASSERT_EQ(ChooseChartFont(nullptr, 0, 0), 1);
    const LogFont& f = g_deviceFonts[0].font[0];
    EXPECT_EQ(f.lfHeight, -23);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_EQ(f.lfStrikeOut, 0);
    EXPECT_EQ(g_deviceFonts[0].font[kFontDsoNameUnderlined].lfUnderline, 1);
    EXPECT_EQ(g_deviceFonts[0].font[kFontDsoNameUnderlined].lfHeight, -23);
    // The record reached the screen's font file.
    ASSERT_EQ(LoadFontSet(0, 1), kFontsLoaded);
    EXPECT_EQ(g_deviceFonts[0].font[0].lfHeight, -23);

    // A point size becomes pixels at the given density; long names are cut.
    QFont points(QString(40, QLatin1Char('X')));
    points.setPointSizeF(12.0);
    const LogFont p = LogFontFromChosenFont(points, 96.0);
    EXPECT_EQ(p.lfHeight, -16);
    EXPECT_EQ(std::strlen(p.lfFaceName), 31u);
    // The largest size on a dense screen is held to what a font file may
    // hold, so the file still loads at the next start: the record is written
    // as the chooser's OK writes it and the file read as a start reads it,
    // whole, without a word and without being set aside.
    QFont largest(QStringLiteral("Arial"));
    largest.setPointSizeF(512.0);
    const LogFont big = LogFontFromChosenFont(largest, 192.0);
    EXPECT_EQ(big.lfHeight, -kMaxFontRecordSize);
    ASSERT_EQ(WriteFontRecord(0, 0, &big), kFontRecordOk);
    g_deviceFonts[0].font[0].lfHeight = -23;
    ClearMessageScript();
    EXPECT_EQ(LoadFontSet(0, 0), kFontsLoaded);
    EXPECT_EQ(g_deviceFonts[0].font[0].lfHeight, -kMaxFontRecordSize);
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    EXPECT_FALSE(QFile::exists(QString::fromLatin1(FontFileName(0)) + QStringLiteral(".bad")))
        << "the file was not set aside";

    // Cancel changes nothing.
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    EXPECT_EQ(ChooseChartFont(nullptr, 21, 0), 0);
}

} // namespace
