// Tests of the deep-sky labels: placing with fixed metrics, the label text,
// the offset of each symbol shape, moved labels and contour labels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "deepsky/dso_hooks.h"
#include "deepsky/dso_labels.h"
#include "deepsky/dso_plot_test_support.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/nebula_layer.h"
#include "platform/device_context.h"
#include "settings/style_tables.h"

namespace {

using dso_plot_test::LoadTable;
using dso_plot_test::Object;

// Both are degrees or hours; the calls take RA in seconds of time (12.5 h = 45000) and Dec in arc
// seconds (12 degrees = 43200).
constexpr double kRaHours = 12.5;
constexpr double kDecDeg = 12.0;
constexpr int32_t kHeight = 14;
constexpr int32_t kWidth = 40;

// Each test starts on an 800 x 600 chart with a 2-degree field, centred on the place above. The
// ASSERT_TRUE keeps a test body from running on a chart that could not be laid out.
class DsoLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ASSERT_TRUE(render_test::LayOut(static_cast<float>(kRaHours * 3600.0), static_cast<int32_t>(kDecDeg * 3600.0),
                                        7200.0f));
        // The count is a global that outlives a test; labels left over from an earlier one would
        // push the next one's labels aside.
        g_placedLabelCount = 0;
    }
    void TearDown() override { FreeDsoTables(); }
};

// With a height of 14, a label at y 105 meets the one at 100, moves to 100 + 14 = 114 and is
// tested against the others again. In the last row 114 lies above the label at 120, yet the
// expected place is 120 + 14 = 134 and not 106: the second move keeps the direction of the first.
TEST_F(DsoLabelsTest, PlacingWithFixedMetrics)
{
    struct Placed {
        int32_t x, y;
    };
    const struct {
        std::vector<Placed> placed;   // labels already placed, width 40
        int32_t x0, y0;
        int32_t x, y;                 // expected place
        const char* what;
    } rows[] = {
        {{{100, 100}}, 100, 105, 100, 114, "5 below a label: moves below it, by the height"},
        {{{100, 100}}, 100, 95, 100, 86, "5 above a label: moves above it"},
        {{{100, 100}}, 141, 100, 141, 100, "beyond the right end: no collision"},
        {{{100, 100}}, 140, 100, 140, 114, "touching the right end collides (ends included)"},
        {{{100, 100}}, 100, 114, 100, 114, "a full height apart: no collision"},
        {{{100, 100}, {100, 114}, {100, 86}}, 100, 105, 100, 105,
         "still colliding after two moves: back at the start"},
        {{{100, 100}, {100, 120}}, 100, 105, 100, 134, "the first move collides, the second is free"},
    };
    for (const auto& row : rows) {
        g_placedLabelCount = 0;
        for (const Placed& p : row.placed)
            RecordPlacedLabel(p.x, p.y, kWidth);
        int32_t x = 0;
        int32_t y = 0;
        PlaceDsoLabel(row.x0, row.y0, kWidth, kHeight, &x, &y);
        EXPECT_EQ(x, row.x) << row.what;
        EXPECT_EQ(y, row.y) << row.what;
    }
}

TEST_F(DsoLabelsTest, LabelsAfterThe200thAreNotAvoided)
{
    // Fills the list with a column at x 0, 20 apart. With a width of 40 it ends far left of x 500,
    // so only the next label could disturb the one placed there.
    for (int32_t i = 0; i < kPlacedLabelCapacity; ++i)
        RecordPlacedLabel(0, i * 20, kWidth);
    RecordPlacedLabel(500, 500, kWidth);   // the 201st
    EXPECT_EQ(g_placedLabelCount, kPlacedLabelCapacity);
    int32_t x = 0;
    int32_t y = 0;
    PlaceDsoLabel(500, 500, kWidth, kHeight, &x, &y);
    EXPECT_EQ(y, 500);
}

// The two view switches and the auxiliary text choose what is shown. A magnitude of 0 means
// unknown and adds nothing, so the fifth row ends as an empty text.
TEST_F(DsoLabelsTest, LabelText)
{
    DsoRecord r = Object(kRaHours, kDecDeg, kDsoGalaxy, 50);
    r.designation = EncodeDesignationText("M 87");
    const struct {
        int16_t names, magnitudes;
        uint8_t magnitude;
        const char* aux;
        const char* text;
    } rows[] = {
        {1, 0, 86, nullptr, "M 87"},         // no blank at the end
        {1, 1, 86, nullptr, "M 87 86"},      // tenths as a whole number
        {0, 1, 86, nullptr, "86"},           // magnitude only: no leading blank
        {1, 1, 0, nullptr, "M 87"},          // unknown magnitude
        {0, 1, 0, nullptr, ""},
        {1, 0, 86, "MY OBJECT", "MY OBJECT"},   // auxiliary: its first text designation
    };
    for (const auto& row : rows) {
        ViewParams.showDsoLabels = row.names;
        ViewParams.dsoLabelMagnitude = row.magnitudes;
        r.magnitude = row.magnitude;
        EXPECT_EQ(DsoLabelText(r, row.aux), row.text);
    }
}

TEST_F(DsoLabelsTest, OffsetFollowsTheSymbolShape)
{
    // A 10' x 2' galaxy: half axes of 300" and 60" (about 25 and 5 units
    // on a 2-degree field).
    const float p = g_devicePxPerArcsec[0];
    StyleSet.symbols[0][kDsoGalaxy].size = 4.0f;   // smallest half size 2
    const struct {
        int32_t shape;
        int32_t pa;
        float arcsec;   // expected offset in arc seconds
        const char* what;
    } rows[] = {
        {kShapeEllipse, 0, 60.0f, "PA 0 on North Up: the minor half axis"},
        {kShapeEllipse, 90, 300.0f, "PA 90: the major half axis"},
        {kShapeEllipse, 60, 180.0f, "PA 60: a - |cos| (a - b)"},
        {kShapeRectangle, 0, 60.0f, "rectangle at PA 0: the minor side"},
        {kShapeRectangle, 90, 300.0f, "rectangle at PA 90"},
        {kShapeSaturn, 0, 630.0f, "ring shape: 2.1 a"},
        {kShapeCircle, 0, 300.0f, "other shapes: a"},
    };
    for (const auto& row : rows) {
        StyleSet.symbols[0][kDsoGalaxy].shape = row.shape;
        float offset = 0.0f;
        // 100 and 20 are full axes in tenths of an arc minute, so the half axes are a = 300" and b
        // = 60". At PA 60 the ellipse gives 300 - 0.5 x 240 = 180". Even b is about 5 units, above
        // the smallest half size of 2, which therefore plays no part here.
        ComputeDsoLabelOffset(kDsoGalaxy, 100, 20, row.pa, kSizeTenthArcmin, &offset, 0);
        EXPECT_NEAR(offset, row.arcsec * p, 0.01f) << row.what;
    }
}

// The hook lambdas capture nothing, so the designation they return has to live outside the test
// body.
PackedDesignation g_movedDesignation;

TEST_F(DsoLabelsTest, MovedLabelIsDrawnWhereItWasLeft)
{
    DsoRecord r = Object(kRaHours, kDecDeg, kDsoGalaxy, 50);
    r.designation = EncodeDesignationText("NGC 4486");
    r.identity |= kIdLabelMoved;
    DsoRecord other = Object(kRaHours, kDecDeg + 0.2, kDsoGalaxy, 50);
    other.designation = EncodeDesignationText("NGC 4478");
    (void)LoadTable({r, other});
    g_movedDesignation = r.designation;
    g_dsoHooks.movedLabelCount = [] { return 1; };
    g_dsoHooks.movedLabelDesignation = [](int32_t) { return g_movedDesignation; };
    g_dsoHooks.movedLabelPosition = [](int32_t, float* ra, int32_t* dec) {
        *ra = static_cast<float>(kRaHours * 3600.0);
        *dec = static_cast<int32_t>((kDecDeg + 0.2) * 3600.0);   // right on the other object
        return 1;
    };
    ViewParams.dsoSuppressNgcPrefix = 0;
    DrawRecording rec;
    DeviceContext dc(&rec);
    g_plottedDsoCount = 0;
    DrawDeepSkyObjects(&dc, 0);
    // Drops what drawing the symbols recorded, so the search below sees the label pass alone.
    rec.ops.clear();
    DrawDsoLabels(&dc, 0);
    int32_t x = 0;
    int32_t y = 0;
    ProjectToChartUnclipped(static_cast<float>(kRaHours * 3600.0), static_cast<int32_t>((kDecDeg + 0.2) * 3600.0),
                            &x, &y);
    // The label is centred vertically on the stored position, its top half of this height above
    // it. Its left end is at x itself, with no symbol offset and no move away from the other
    // object.
    const int32_t h = dc.GetTextExtent("NGC 4486").height() + 1;
    bool found = false;
    for (const DrawOp& op : rec.ops) {
        if (op.kind == DrawOpKind::kText && op.text == QStringLiteral("NGC 4486")) {
            found = true;
            EXPECT_EQ(op.points[0].x, x);
            EXPECT_EQ(op.points[0].y, y - h / 2);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(DsoLabelsTest, ContourLabelsGoLeftOnAMirroredChart)
{
    DsoRecord r = Object(kRaHours, kDecDeg, kDsoGalaxy, 50);
    r.designation = EncodeDesignationText("NGC 4486");
    ViewParams.dsoSuppressNgcPrefix = 0;
    ChartState.mirror = 1;
    ASSERT_TRUE(render_test::LayOut(static_cast<float>(kRaHours * 3600.0), static_cast<int32_t>(kDecDeg * 3600.0),
                                    7200.0f));
    (void)LoadTable({r});
    g_nebulaLabels[0] = NebulaLabelEntry{};
    g_nebulaLabels[0].x = 200;
    g_nebulaLabels[0].y = 100;
    g_nebulaLabels[0].designation = EncodeDesignationText("IC 434");
    g_nebulaLabels[0].identity = WithRecordNumber(0, 99);   // no such record: the stored designation
    // The second entry is a copy 200 lower, too far down for the two labels to collide. It still
    // carries the stored IC 434, so finding NGC 4486 at its place shows that the text came from
    // record 0.
    g_nebulaLabels[1] = g_nebulaLabels[0];
    g_nebulaLabels[1].y = 300;
    g_nebulaLabels[1].identity = WithRecordNumber(0, 0);    // the record's current primary
    g_nebulaLabelCount = 2;
    DrawRecording rec;
    DeviceContext dc(&rec);
    g_plottedDsoCount = 0;
    DrawDeepSkyObjects(&dc, 0);
    rec.ops.clear();
    DrawDsoLabels(&dc, 0);
    const int32_t gap = static_cast<int32_t>(3.0f * g_screenScale);
    const int32_t w = dc.GetTextExtent("IC 434").width();
    int32_t contourX = -1;
    int32_t objectX = -1;
    int32_t relabelled = 0;
    for (const DrawOp& op : rec.ops) {
        if (op.kind != DrawOpKind::kText)
            continue;
        if (op.text == QStringLiteral("IC 434"))
            contourX = op.points[0].x;
        // The object's own label has the same text, so the contour label is told apart by its x:
        // its right end lies one gap left of the entry's x of 200.
        if (op.text == QStringLiteral("NGC 4486") && op.points[0].x == 200 - dc.GetTextExtent("NGC 4486").width() - gap)
            ++relabelled;
        // Keeps the x of the last such text, so the final check relies on the object's label being
        // drawn after the contour label.
        if (op.text == QStringLiteral("NGC 4486"))
            objectX = op.points[0].x;
    }
    EXPECT_EQ(contourX, 200 - w - gap);
    EXPECT_EQ(relabelled, 1);
    ASSERT_EQ(g_plottedDsoCount, 1);
    EXPECT_GT(objectX, g_plottedDsos[0].x);   // object labels stay on the right
}

}  // namespace
