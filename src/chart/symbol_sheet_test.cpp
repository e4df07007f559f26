// The symbol sheet: every chart symbol shape (outline and filled, upright and
// tilted), every screen star disc and variable-star symbol and every line
// style, drawn on one screen image (symbol_sheet.png) and through the printer
// target (symbol_sheet.pdf), both written beside the test program in the
// build folder for a reviewer to look at. The checks are on each cell drawn
// alone: something is drawn, nothing leaves its cell.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/line_style_list.h"
#include "settings/style_tables.h"
#include "testsupport/globals_reset.h"

namespace {

// Indexed directly by shape number, so the order must follow the shape constants. A surplus name
// fails to compile, but a missing one leaves a null pointer at the end of the table.
constexpr const char* kShapeNames[kSymbolShapeCount] = {
    "ELLIPSE", "ELLBAR", "CIRCLEDIAGBAR", "DBLCIRCLE", "CIRCLE", "CIRCLEPLUS", "PLANETARY", "CIRCLEX",
    "RECTANGLE", "RECTX", "STELLAR", "TRIANGLE", "DIAMOND", "DIAMONDPLUS", "PLUS", "X",
    "VARSTAR", "COMET", "DBLSTAR", "SATURN", "CIRCLEBARFW", "CIRCLEBARVT", "HOLLOWX", "HOLLOWPLUS"};

constexpr int kCell = 64;        // cell size, screen pixels
constexpr int kLabelRow = 12;    // caption strip under each cell
// Both colours must differ from black in at least one channel, because LitRect counts a pixel as
// drawn when its RGB is not 0.
constexpr COLORREF kSymbolColour = PaletteRgb(255, 255, 0);
constexpr COLORREF kOutlineColour = PaletteRgb(160, 160, 160);

// One sheet entry. The sizes are half-sizes in pixels on the screen sheet; the printer sheet takes
// only their ratio. The angle is in degrees, with kNoPositionAngle for upright entries.
struct Cell {
    int shape;
    int filled;
    uint8_t angle;
    float sizeX;
    float sizeY;
};

// Every shape outline and filled, then the tilting shapes at 30 degrees.
std::vector<Cell> SheetCells()
{
    std::vector<Cell> cells;
    // Twice 24 shapes plus twice 4 tilted ones gives 56 cells. The circle gets equal half-sizes so
    // that it comes out round; the other shapes get 9 by 5.
    for (int filled = 0; filled < 2; ++filled)
        for (int shape = 0; shape < kSymbolShapeCount; ++shape)
            cells.push_back({shape, filled, kNoPositionAngle, 9.0f, shape == kShapeCircle ? 9.0f : 5.0f});
    // A half-size of 12 is above the limit of 5 pixels below which ellipses stay upright, so the
    // tilt really shows here.
    for (int filled = 0; filled < 2; ++filled)
        for (int shape : {kShapeEllipse, kShapeEllBar, kShapeCircle, kShapeRectangle})
            cells.push_back({shape, filled, 30, 12.0f, 6.0f});
    return cells;
}

// One symbol drawn alone on a black cell.
QImage DrawCell(const Cell& c)
{
    QImage image(kCell, kCell, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    dc.SelectPen(SolidPen(0, kSymbolColour));
    dc.SelectBrush(SolidBrush(kSymbolColour));
    // The outline colour is a global that the symbol painter reads, so it has to be set before the
    // call, as do the pen and brush.
    g_symbolPen.colour = kOutlineColour;
    (void)DrawChartSymbol(&dc, kCell / 2, kCell / 2, c.shape, c.filled, c.sizeX, c.sizeY, kNoMagnitude, c.angle,
                          kSymbolColour, kDeviceScreen);
    return image;
}

QRect LitRect(const QImage& image)
{
    // Starts as a null rectangle and grows by union with each lit pixel, so an untouched image
    // returns an empty rectangle. The mask drops the alpha byte, which is 0xFF in an RGB32 image
    // even where it is black.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

QString OutputPath(const char* name)
{
    // applicationDirPath needs a QCoreApplication to exist before the tests run.
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

class SymbolSheetTest : public ::testing::Test {
protected:
    // The tests overwrite global star sizes and device scales, so each one starts again from the
    // reset values.
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(SymbolSheetTest, ScreenSheet)
{
    const std::vector<Cell> cells = SheetCells();
    constexpr int kColumns = 12;
    // Rounds up: 56 cells in 12 columns give (56 + 11) / 12 = 5 rows, which puts starTop at 5 x 76
    // = 380 and lineTop at 532.
    const int symbolRows = (static_cast<int>(cells.size()) + kColumns - 1) / kColumns;
    const int starTop = symbolRows * (kCell + kLabelRow);
    const int lineTop = starTop + 2 * (kCell + kLabelRow);
    // The extra 240 pixels of width make room for star columns beyond the twelfth: class 12 is
    // centred at x = 800, past the 768 pixels of the symbol grid.
    QImage sheet(kColumns * kCell + 240, lineTop + 8 * 16 + 8, QImage::Format_RGB32);
    sheet.fill(Qt::black);

    DeviceContext dc(&sheet);
    dc.SelectFont(MakeLogFont("Arial", -9, 400));
    dc.SetTextColor(PaletteRgb(200, 200, 200));
    dc.SetBkMode(kTransparent);
    dc.SetTextAlign(kTaCenter | kTaTop);

    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        // The angle is cast because a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << kShapeNames[c.shape] << (c.filled ? " filled" : " outline") << " angle "
                                        << int(c.angle));
        // Drawn on its own image, so that stray pixels cannot be hidden by, or blamed on, a
        // neighbouring cell.
        const QImage cell = DrawCell(c);
        const QRect lit = LitRect(cell);
        EXPECT_FALSE(lit.isEmpty());
        // The allowed area leaves out the outermost pixel on each side. A symbol running past the
        // cell is clipped by the image but still lights that border, so the overflow is caught.
        EXPECT_TRUE(QRect(1, 1, kCell - 2, kCell - 2).contains(lit)) << lit.x() << "," << lit.y() << " "
                                                                       << lit.width() << "x" << lit.height();
        const int x = static_cast<int>(i % kColumns) * kCell;
        const int y = static_cast<int>(i / kColumns) * (kCell + kLabelRow);
        for (int row = 0; row < kCell; ++row)
            for (int col = 0; col < kCell; ++col)
                sheet.setPixel(x + col, y + row, cell.pixel(col, row));
        dc.TextOut(x + kCell / 2, y + kCell, kShapeNames[c.shape]);
    }

    // Star discs and variable-star symbols, class 0 (brightest) to 12.
    g_starSizeBaseMag = 120;
    // Each step of k is one magnitude, in tenths: k = 0 gives 0 and k = 12 gives 120, the base
    // magnitude set above. Discs fill the first row, variable stars the second, with the class
    // number between them.
    for (int k = 0; k < kScreenStarClassCount; ++k) {
        const int x = k * kCell + kCell / 2;
        (void)DrawStarDisc(&dc, x, starTop + kCell / 2, 0, k, PaletteRgb(255, 255, 255), 0);
        (void)DrawVariableStarDisc(&dc, x, starTop + kCell + kLabelRow + kCell / 2, 120 - 10 * (12 - k),
                                   PaletteRgb(0, 236, 0));
        char text[8];
        std::snprintf(text, sizeof text, "%d", k);
        dc.TextOut(x, starTop + kCell, text);
    }

    // The eight line styles as the symbol editor's list shows them, row 5
    // selected, on a white list background.
    dc.FillRect(0, lineTop, 220, lineTop + 8 * 16, kWhiteBrush);
    for (int row = 0; row < kLineStyleCount; ++row) {
        DrawItemInfo item;
        item.itemID = row;
        item.itemAction = kOdaDrawEntire;
        item.itemState = row == 5 ? kOdsSelected : 0u;
        item.rcItem = QRect(0, lineTop + 16 * row, 220, 16);
        CLineStyleListBox::DrawItem(&dc, item);
        // Samples the middle of the 16-pixel row, where the line sample is expected. More than 50
        // of the 210 pixels must be black, which leaves room for the gaps of broken styles.
        const int y = lineTop + 16 * row + 8;
        int dark = 0;
        for (int x = 5; x < 215; ++x)
            dark += (sheet.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_GT(dark, 50) << "line style " << row;
    }
    EXPECT_TRUE(dc.End());
    EXPECT_TRUE(sheet.save(OutputPath("symbol_sheet.png")));
}

// The printer sheet at 300 dpi on any paint device, recorded into rec.
void DrawPrinterSheet(QPaintDevice* device, DrawRecording* rec)
{
    // The caller must set this scale first, since cell and symbol sizes derive from it. At 300 dpi
    // it is about 11.8, giving cells of 165 pixels and half-sizes of about 35.
    const float pxPerMm = g_devicePxPerMm[kDevicePrinter];
    DeviceContext dc(device, kDevicePrinter);
    dc.SetRecording(rec);
    const int cell = static_cast<int>(14.0f * pxPerMm);
    const float size = 3.0f * pxPerMm;
    dc.SelectFont(MakeLogFont("Arial", -24, 400));
    dc.SetBkMode(kTransparent);
    dc.SetTextAlign(kTaCenter | kTaTop);
    const std::vector<Cell> cells = SheetCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const int x = static_cast<int>(i % 12) * cell + cell / 2;
        const int y = static_cast<int>(i / 12) * cell + cell / 2;
        // Selected again for every symbol, because DrawChartSymbol may leave the null brush or the
        // outline pen selected.
        dc.SelectPen(SolidPen(3, PaletteRgb(0, 0, 192)));
        dc.SelectBrush(SolidBrush(PaletteRgb(0, 0, 192)));
        g_symbolPen.colour = kPaletteBlack;
        (void)DrawChartSymbol(&dc, x, y, c.shape, c.filled, size, size * c.sizeY / c.sizeX, kNoMagnitude, c.angle,
                              PaletteRgb(0, 0, 192), kDevicePrinter);
        dc.TextOut(x, y + cell / 2 - 40, kShapeNames[c.shape]);
    }
    // Relies on the symbols filling no more than five rows; a longer cell list would run into the
    // stars.
    const int starTop = 5 * cell + cell / 2;
    for (int k = 0; k < 16; ++k) {
        // Columns are three quarters of a cell apart, so the sixteenth star, at x = 1938, stays
        // within the 1980 pixels of the symbol grid.
        const int x = k * cell * 3 / 4 + cell / 2;
        (void)g_hardcopyStarPainter(&dc, x, starTop, 0, k, kPaletteBlack, 0, 0, kDevicePrinter);
        (void)DrawHardcopyVariableStar(&dc, x, starTop + cell, 120 - 10 * (15 - k), PaletteRgb(0, 128, 0),
                                       kDevicePrinter);
    }
    for (int row = 0; row < kLineStyleCount; ++row) {
        const LineStyleRow& style = g_lineStyleTable[row];
        dc.SelectPen(Pen{style.penStyle, style.penWidth, kPaletteBlack});
        const int y = starTop + 2 * cell + row * 40;
        dc.MoveTo(cell / 2, y);
        dc.LineTo(cell * 8, y);
    }
    EXPECT_TRUE(dc.End());
}

TEST_F(SymbolSheetTest, PrinterSheet)
{
    constexpr int kDpi = 300;
    const float pxPerMm = kDpi / 25.4f;
    g_devicePxPerMm[kDevicePrinter] = pxPerMm;
    GlobalParams.printColour = 1;
    // Radii fall from 23 pixels for class 0 to 3 for class 15; the added 1 keeps a truncated
    // radius from reaching 0.
    for (int k = 0; k < 16; ++k)
        g_starRadiusPx[kDevicePrinter][k] = static_cast<int32_t>((3.8f - 0.22f * k) * pxPerMm / 2.0f) + 1;
    g_starSizeBaseMag = 120;

    const QString path = OutputPath("symbol_sheet.pdf");
    DrawRecording rec;
    {
        // The inner scope destroys the writer, and so closes the PDF, before the file is opened
        // for checking.
        QPdfWriter writer(path);
        writer.setResolution(kDpi);
        DrawPrinterSheet(&writer, &rec);
    }
    EXPECT_GT(rec.Count(DrawOpKind::kEllipse), 60);
    EXPECT_GT(rec.Count(DrawOpKind::kPolygon), 8);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_GT(pdf.size(), 4000);

    // The same page as an image, for looking at without a PDF viewer.
    QImage page(2480, 1700, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before drawing.
    page.fill(Qt::white);
    DrawRecording again;
    DrawPrinterSheet(&page, &again);
    // The operations depend on the device index and the globals, not on the paint device, so both
    // runs must record the same number.
    EXPECT_EQ(again.ops.size(), rec.ops.size());
    EXPECT_TRUE(page.save(OutputPath("symbol_sheet_print.png")));
}

}  // namespace
