// Page arithmetic of printed charts: page size and resolution, chart boxes
// and places by layout, the field fit and its cap, and the field-data rows.
#include <gtest/gtest.h>

#include "hardcopy/page_geometry.h"
#include "settings/global_params.h"
#include "testsupport/globals_reset.h"

namespace {

class PageGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

PageDeviceMetrics A4(bool landscape, int dpi)
{
    PageDeviceMetrics m;
    m.horzSizeMm = landscape ? 297 : 210;
    m.vertSizeMm = landscape ? 210 : 297;
    m.logPixelsX = m.logPixelsY = dpi;
    m.requestedX = m.requestedY = dpi;
    return m;
}

TEST_F(PageGeometryTest, A4LandscapeAt600DpiMatchesTheWorkedExample)
{
    // Worked example of the page renderer: P 23.62 units/mm, 10 mm margins
    // 236 units, two titles in a font whose "A" is 100 units: TL 111, T 222,
    // the 4 mm gap 94.
    const PageGeometry g = ComputePageGeometry(A4(true, 600), 1);
    EXPECT_TRUE(g.landscape);
    EXPECT_EQ(g.wp, 7015);   // trunc(600 x 297 / 25.4)
    EXPECT_EQ(g.hp, 4960);
    EXPECT_NEAR(g.p, 23.62f, 0.005f);
    EXPECT_FLOAT_EQ(g.outputDpi, 600.0f);
    EXPECT_EQ(g.maxDpi, 600);
    EXPECT_EQ(static_cast<int32_t>(10.0f * g.p), 236);
    EXPECT_EQ(TitleLineHeight(100), 111);
    EXPECT_EQ(2 * TitleLineHeight(100), 222);
    EXPECT_EQ(static_cast<int32_t>(4.0f * g.p), 94);
}

TEST_F(PageGeometryTest, NegativeRequestFallsBackToTheDeviceResolution)
{
    PageDeviceMetrics m = A4(false, 300);
    m.requestedX = -3;   // a draft-quality code
    const PageGeometry g = ComputePageGeometry(m, 1);
    EXPECT_FALSE(g.landscape);
    EXPECT_EQ(g.maxDpi, 300);
    EXPECT_EQ(g.hp, 3507);   // trunc(300 x 297 / 25.4)
}

TEST_F(PageGeometryTest, ClipboardPageIsFixed)
{
    const PageGeometry g = ComputePageGeometry(A4(false, 72), 2);
    EXPECT_TRUE(g.landscape);   // 266 x 203 mm
    EXPECT_EQ(g.wp, 6283);      // trunc(600 x 266 / 25.4)
}

// Chart sizes and places of layouts 0-3 on an A4 600 dpi page, both
// orientations; margins from the defaults (10 mm full, 5 mm multi, 4 mm
// spacing), no titles or legends.
TEST_F(PageGeometryTest, ChartBoxesAndPlacesByLayout)
{
    struct Row {
        const char* what;
        bool landscape;
        int layout;
        int slot;
        float wc, hc;   // expected size (before the fit)
        int32_t x, y;   // expected place
    };
    // Sizes from the layout rules with P = 7015/297 (landscape) or 7015/210 x ...
    const PageGeometry land = ComputePageGeometry(A4(true, 600), 1);
    const PageGeometry port = ComputePageGeometry(A4(false, 600), 1);
    const auto mm = [](const PageGeometry& g, float v) { return static_cast<int32_t>(v * g.p); };
    const Row rows[] = {
        {"full landscape", true, kLayoutFullPage, 0, land.l - 2 * mm(land, 10), land.m - 2 * mm(land, 10),
         mm(land, 10), mm(land, 10)},
        {"double slot 1 landscape", true, kLayoutDouble, 1, (land.l - 2 * mm(land, 5) - mm(land, 4)) / 2.0f,
         land.m - 2 * mm(land, 5), static_cast<int32_t>(land.l / 2 + mm(land, 4) / 2.0f), mm(land, 5)},
        {"double slot 1 portrait", false, kLayoutDouble, 1, port.l - 2 * mm(port, 5),
         (port.m - 2 * mm(port, 5) - mm(port, 4)) / 2.0f, mm(port, 5),
         static_cast<int32_t>(port.m / 2 + mm(port, 4) / 2.0f)},
        {"quad quadrant 3", true, kLayoutQuad, 3, (land.l - 2 * mm(land, 5) - mm(land, 4)) / 2.0f,
         (land.m - 2 * mm(land, 5) - mm(land, 4)) / 2.0f, static_cast<int32_t>(land.l / 2 + mm(land, 4) / 2.0f),
         static_cast<int32_t>(land.m / 2 + mm(land, 4) / 2.0f)},
    };
    for (const Row& r : rows) {
        const LayoutParameters lp = LayoutParametersFor(r.layout, r.slot);
        ChartBoxInput in;
        in.layout = r.layout;
        in.slot = r.slot;
        in.page = r.landscape ? land : port;
        in.marginLeft = mm(in.page, lp.left);
        in.marginRight = mm(in.page, lp.right);
        in.marginTop = mm(in.page, lp.top);
        in.marginBottom = mm(in.page, lp.bottom);
        in.spacing = mm(in.page, lp.spacing);
        const ChartBox box = ChartBoxFor(in);
        EXPECT_NEAR(box.wc, r.wc, 0.01f) << r.what;
        EXPECT_NEAR(box.hc, r.hc, 0.01f) << r.what;
        const ChartPosition pos = ChartPositionFor(in, box);
        EXPECT_EQ(pos.x, r.x) << r.what;
        EXPECT_EQ(pos.y, r.y) << r.what;
    }
}

TEST_F(PageGeometryTest, LayoutParametersFollowTheLayout)
{
    EXPECT_FLOAT_EQ(LayoutParametersFor(kLayoutQuad, 2).orientationBox, 10.0f);
    EXPECT_FLOAT_EQ(LayoutParametersFor(kLayoutFullPage, 0).orientationBox, 13.0f);
    EXPECT_FLOAT_EQ(LayoutParametersFor(kLayoutDouble, 1).orientationBox, 13.0f);
    const LayoutParameters inset = LayoutParametersFor(kLayoutInset, 1);
    EXPECT_FLOAT_EQ(inset.orientationBox, 0.0f);   // the inset has none
    EXPECT_FLOAT_EQ(inset.left, 1.0f);
    EXPECT_FALSE(inset.legends);
    EXPECT_TRUE(LayoutParametersFor(kLayoutInset, 0).legends);
}

TEST_F(PageGeometryTest, InsetSitsInTheMainChartsBottomRightCorner)
{
    ChartBoxInput in;
    in.layout = kLayoutInset;
    in.slot = 1;
    in.page = ComputePageGeometry(A4(true, 600), 1);
    in.insetSize = 90.0f * in.page.p;
    in.mainRight = 6000;
    in.mainBottom = 4500;
    const ChartBox box = ChartBoxFor(in);
    EXPECT_FLOAT_EQ(box.wc, box.hc);   // square
    const ChartPosition pos = ChartPositionFor(in, box);
    EXPECT_EQ(pos.x, 6000 - static_cast<int32_t>(box.wc));
    EXPECT_EQ(pos.y, 4500 - static_cast<int32_t>(box.hc));
}

TEST_F(PageGeometryTest, FieldFitWidensTheFieldOrKeepsTheAspect)
{
    struct Row {
        const char* what;
        ChartBox box;
        float fieldSize, fieldWidth;
        bool keep;
        FieldFit want;
    };
    const Row rows[] = {
        // A square box and a 2:1 wide field: the height grows to the width.
        {"square box, wide field", {1000, 1000}, 36000, 72000, false, {1000, 1000, 72000, 72000}},
        // The same with the aspect kept: the box loses height.
        {"kept aspect", {1000, 1000}, 36000, 72000, true, {1000, 500, 36000, 72000}},
        // A wide box and a tall field near 180 degrees: the width is capped.
        {"cap at 180 degrees", {3000, 1000}, 600000, 300000, false, {1000.0f * 648000 / 600000, 1000, 600000, 648000}},
    };
    for (const Row& r : rows) {
        const FieldFit f = FitFieldToChartBox(r.box, r.fieldSize, r.fieldWidth, r.keep);
        EXPECT_NEAR(f.wc, r.want.wc, 0.01f) << r.what;
        EXPECT_NEAR(f.hc, r.want.hc, 0.01f) << r.what;
        EXPECT_NEAR(f.fieldSize, r.want.fieldSize, 0.5f) << r.what;
        EXPECT_NEAR(f.fieldWidth, r.want.fieldWidth, 0.5f) << r.what;
    }
}

TEST_F(PageGeometryTest, CellsPackIntoRowsWithTheOpeningCellCounted)
{
    struct Row {
        const char* what;
        std::vector<int32_t> widths;
        int32_t available;
        std::vector<int32_t> rows;
    };
    const Row rows[] = {
        {"all fit", {100, 100, 100}, 300, {3}},
        {"second row opened by the third cell", {100, 100, 150}, 300, {2, 1}},
        // The opening cell counts in its row: 150 + 200 passes 300.
        {"opening cell counts", {200, 150, 200, 50}, 300, {1, 1, 2}},
        {"more rows than three", {300, 300, 300, 300, 300}, 300, {1, 1, 1, 1, 1}},
        {"nothing", {}, 300, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PackCellsIntoRows(r.widths, r.available), r.rows) << r.what;
}

}  // namespace
