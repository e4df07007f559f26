// The line-style list: rows drawn on an image through DrawItem, and the widget.
#include "settings/line_style_list.h"

#include <QImage>
#include <gtest/gtest.h>

#include "platform/device_context.h"
#include "settings/style_tables.h"
#include "testsupport/globals_reset.h"

namespace {

class LineStyleListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

constexpr QRgb kGrey = qRgb(212, 208, 200);

QImage GreyImage()
{
    QImage image(120, 16, QImage::Format_RGB32);
    image.fill(kGrey);
    return image;
}

void Draw(QImage* image, int row, uint32_t action, uint32_t state)
{
    DeviceContext dc(image);
    DrawItemInfo item;
    item.itemID = row;
    item.itemAction = action;
    item.itemState = state;
    item.rcItem = QRect(0, 0, 120, 16);
    CLineStyleListBox::DrawItem(&dc, item);
}

int BlackInColumn(const QImage& image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += (image.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    return n;
}

TEST_F(LineStyleListTest, RowsShowTheirPen)
{
    // Rows 0-3 solid lines 1 to 4 pixels wide; 4-7 one-pixel styled lines.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QImage image = GreyImage();
        Draw(&image, row, kOdaDrawEntire, 0);
        EXPECT_EQ(BlackInColumn(image, 60), row + 1);
        EXPECT_EQ(image.pixel(60, 8) & 0xFFFFFF, 0u);   // y = (0 + 16) / 2
    }
    for (int row = 4; row < 8; ++row) {
        SCOPED_TRACE(row);
        QImage image = GreyImage();
        Draw(&image, row, kOdaDrawEntire, 0);
        int dark = 0;
        for (int x = 5; x < 115; ++x)
            dark += (image.pixel(x, 8) & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_GT(dark, 20);
        EXPECT_LT(dark, 110);   // gaps in the line
    }
}

TEST_F(LineStyleListTest, SampleLineKeepsFivePixelsFromTheEdges)
{
    QImage image = GreyImage();
    Draw(&image, 0, kOdaDrawEntire, 0);
    EXPECT_EQ(image.pixel(4, 8), kGrey);
    EXPECT_EQ(image.pixel(5, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(114, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(115, 8), kGrey);   // end point excluded
}

TEST_F(LineStyleListTest, SelectionFramesAndUnframesWithoutRedrawingTheLine)
{
    QImage image = GreyImage();
    Draw(&image, 5, kOdaSelect, kOdsSelected);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(119, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(60, 8), kGrey);   // no sample line on a selection change
    Draw(&image, 5, kOdaSelect, 0);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(60, 15) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(LineStyleListTest, NothingForAnEmptyListOrAFocusChange)
{
    QImage image = GreyImage();
    const QImage before = image.copy();
    Draw(&image, -1, kOdaDrawEntire, kOdsSelected);
    Draw(&image, 8, kOdaDrawEntire, 0);
    Draw(&image, 3, kOdaFocus, kOdsFocus | kOdsSelected);
    EXPECT_EQ(image, before);
}

TEST_F(LineStyleListTest, RowsFillTheBox)
{
    CLineStyleListBox list;
    list.FillRows(90);
    EXPECT_EQ(list.itemHeight, 11);
    EXPECT_EQ(list.MeasureItem(), 11);
    EXPECT_EQ(list.count(), 8);
}

}  // namespace
