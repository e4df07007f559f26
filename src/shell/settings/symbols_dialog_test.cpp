/*
 * Calls the symbols dialog's handlers directly instead of running it modally, then checks the live
 * style tables they write to. SetUp resets the styles and empties the message and dialog scripts
 * before each case, and a case queues its answer before calling the handler that will ask for it.
 * Messages shown are read back afterwards. Cases that edit first initialise the dialog and select
 * Galaxy, because shape, size and fill changes apply to the current element.
 */
#include "shell/settings/symbols_dialog.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

#include "chart/render_test_support.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

class SymbolsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        ClearMessageScript();
        ClearDialogScript();
        // Elements are selected by list position, so the cases need category order: position 0 is
        // then Galaxy and position 13 is element 86.
        GlobalParams.symbolListSorted = 0;
    }
    // Removing a file that does not exist merely returns an error, so cases that leave no such
    // file can share this.
    void TearDown() override { std::remove("custcolors.dat"); }
    // Opens on the element at list position 0 of the category order: Galaxy.
    static void OpenOnGalaxy(CSelectSymbolsAndLinesDlg& d)
    {
        d.OnInitDialog();
        d.OnSelectElement(0);
        ASSERT_EQ(d.currentElement(), 0);
    }
    // Returns the lowest shape code whose bit is set in the element's mask, passing over notThis,
    // or -1 if there is none. With mask 0b1011 and notThis 0, bit 1 matches first and the result
    // is 1.
    static int32_t AllowedShape(int32_t element, int32_t set, int32_t notThis)
    {
        for (int32_t k = 0; k < kSymbolShapeButtons; ++k)
            if ((StyleSet.symbols[set][element].allowedShapes & (1 << k)) != 0 && k != notThis)
                return k;
        return -1;
    }
};

TEST_F(SymbolsDialogTest, GalaxyChangesReachDoubleAndMultipleGalaxy)
{
    const int32_t set = kStyleSetNormal;
    CSelectSymbolsAndLinesDlg d(set);
    OpenOnGalaxy(d);
    const SymbolSet& s = StyleSet.symbols[set];
    // s refers to the live table, so later reads see each edit. A shape other than the present one
    // is needed, or the checks on elements 1 and 2 could pass without any copying.
    const int32_t shape = AllowedShape(0, set, s[0].shape);
    ASSERT_GE(shape, 0);
    d.OnShape(shape);
    d.OnLineStyle(5);
    d.sizeEdit()->setText(QStringLiteral("33"));
    d.OnSizeEdited();
    // The chooser is modal, so the step that fills it in must be queued before OnColour opens it.
    QueueDialogStep([](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(9, 8, 7));
        return static_cast<int32_t>(kDialogOk);
    });
    d.OnColour();
    // A fillRule of 1 leaves solid or outline open; with other values the shape decides, so there
    // is nothing to toggle.
    const bool canFill = g_shapeCapabilities[shape].fillRule == 1;
    if (canFill)
        d.OnFill(!s[0].filled);
    for (int32_t e : {1, 2}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(s[e].shape, shape);
        EXPECT_EQ(s[e].lineStyle, 5);
        EXPECT_EQ(s[e].penStyle, 1);
        EXPECT_FLOAT_EQ(s[e].size, 33.0f);
        EXPECT_EQ(s[e].filled, s[0].filled);
        // COLORREF keeps red in the low byte, so QColor(9, 8, 7) becomes 0x070809; the mask leaves
        // the top byte out of the comparison.
        EXPECT_EQ(StyleSet.colours[set].element[e] & 0xFFFFFFu, 0x070809u);
    }
    // The screen set in force follows at once.
    EXPECT_EQ(StyleSet.symbols[kStyleSetActive][1].shape, shape);
}

TEST_F(SymbolsDialogTest, SizeLimitsPerDevice)
{
    struct Row {
        int32_t set;
        const char* text;
        const char* message;   // "" accepted
    } rows[] = {
        {kStyleSetNormal, "50", ""},
        {kStyleSetNormal, "51", "Value is out of range.\nValid range is %d to 50."},
        {kStyleSetNormal, "abc", "Invalid value for minimum symbol size."},
        {kStyleSetNormal, "1", "Value is out of range.\nValid range is %d to 50."},
        {kStyleSetPrinter, "20.0", ""},
        {kStyleSetPrinter, "20.1", "Value is out of range.\nValid range is %.1f to 20.0."},
        {kStyleSetPrinter, "0.1", "Value is out of range.\nValid range is %.1f to 20.0."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " in set " + std::to_string(r.set));
        ClearMessageScript();
        CSelectSymbolsAndLinesDlg d(r.set);
        OpenOnGalaxy(d);
        // Read anew for each row, since an accepted row ends without OnCancel and its size may
        // still be in the table.
        const float before = StyleSet.symbols[r.set][0].size;
        const float minimum = g_minSymbolSize[r.set][StyleSet.symbols[r.set][0].shape];
        d.sizeEdit()->setText(QString::fromLatin1(r.text));
        d.OnSizeEdited();
        if (*r.message == '\0') {
            EXPECT_TRUE(MessagesShown().empty());
            EXPECT_FLOAT_EQ(StyleSet.symbols[r.set][0].size, std::strtof(r.text, nullptr));
            continue;
        }
        char expected[96];
        // Sets 1 and 2 report the minimum with one decimal, screen sets as a whole number, so the
        // argument type must match the format. The "Invalid value" text has no conversion, and
        // snprintf ignores the surplus argument.
        if (r.set <= 2)
            std::snprintf(expected, sizeof expected, r.message, minimum);
        else
            std::snprintf(expected, sizeof expected, r.message, static_cast<int>(minimum));
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], expected);
        EXPECT_FLOAT_EQ(StyleSet.symbols[r.set][0].size, before);
        d.OnCancel();
    }
}

TEST_F(SymbolsDialogTest, ShapesForceTheirFill)
{
    const int32_t set = kStyleSetNormal;
    CSelectSymbolsAndLinesDlg d(set);
    OpenOnGalaxy(d);
    for (int32_t k = 0; k < kSymbolShapeButtons; ++k) {
        // Only permitted shapes that dictate their fill are tried: -1 means solid, and the
        // remaining values are expected to give outline.
        if ((StyleSet.symbols[set][0].allowedShapes & (1 << k)) == 0 || g_shapeCapabilities[k].fillRule == 1)
            continue;
        SCOPED_TRACE(k);
        d.OnShape(k);
        const bool solid = g_shapeCapabilities[k].fillRule == -1;
        EXPECT_EQ(StyleSet.symbols[set][0].filled, solid ? 1 : 0);
        EXPECT_FALSE(d.fillRadio(true)->isEnabled());
        EXPECT_TRUE(d.fillRadio(solid)->isChecked());
    }
}

TEST_F(SymbolsDialogTest, CancelRestoresAllSixSetsAndApplyToAllKeepsSizesAndColours)
{
    StyleSetRecord before;
    // Copied as raw bytes because the final memcmp also compares any padding, which plain
    // assignment need not preserve.
    std::memcpy(&before, &StyleSet, sizeof before);
    CSelectSymbolsAndLinesDlg d(kStyleSetPrinter);
    OpenOnGalaxy(d);
    d.OnLineStyle(6);
    d.OnApplyToAll();
    for (int32_t set = 0; set < kStyleSetCount; ++set) {
        EXPECT_EQ(StyleSet.symbols[set][0].lineStyle, 6);
        // Goes through all elements, not just the edited one, as applying to all sets could
        // disturb any of them. ASSERT stops at the first difference instead of reporting
        // thousands.
        for (int32_t e = 0; e < kSymbolElementCount; ++e) {
            ASSERT_FLOAT_EQ(StyleSet.symbols[set][e].size, before.symbols[set][e].size) << set << "/" << e;
            ASSERT_EQ(StyleSet.colours[set].element[e], before.colours[set].element[e]);
            ASSERT_EQ(StyleSet.symbols[set][e].allowedShapes, before.symbols[set][e].allowedShapes);
        }
    }
    // Loading defaults asks for confirmation. It comes after the copy to all sets, so Cancel has
    // to undo both kinds of change at once.
    QueueMessageAnswer(kAnswerYes);
    d.OnLoadDefaults();
    d.OnCancel();
    // Element 199 of set 0 is the render pass's own (the star colour in
    // force), rewritten by the redraw that Cancel makes.
    EXPECT_EQ(StyleSet.colours[0].element[kColourStarInForce], StyleSet.colours[0].element[24]);
    // Puts the saved value back in this one element so that the whole record can be compared in a
    // single memcmp.
    StyleSet.colours[0].element[kColourStarInForce] = before.colours[0].element[kColourStarInForce];
    EXPECT_EQ(std::memcmp(&before, &StyleSet, sizeof before), 0);
}

TEST_F(SymbolsDialogTest, ListOrderSwitchKeepsTheElement)
{
    CSelectSymbolsAndLinesDlg d(kStyleSetNormal);
    d.OnInitDialog();
    d.OnSelectElement(13);   // category position 13: element 86
    ASSERT_EQ(d.currentElement(), 86);
    d.OnSortAlphabetically(true);
    EXPECT_EQ(d.currentElement(), 86);
    // The row number means something else after sorting, so it is translated through the sorted
    // order to show that the highlighted row is still element 86.
    EXPECT_EQ(StyleListOrder(true)[d.findChild<QListWidget*>(QStringLiteral("1217"))->currentRow()], 86);
    // Both orders hold each element once.
    for (bool alpha : {false, true}) {
        std::vector<int> seen(kSymbolElementCount, 0);
        for (int p = 0; p < kSymbolElementCount; ++p)
            ++seen[StyleListOrder(alpha)[p]];
        // There are as many positions as elements, so a repeated element leaves another at 0;
        // either error lowers the number of ones.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kSymbolElementCount);
    }
}

} // namespace
