// Tests of the deep-sky plotter on a recording device context, with
// in-memory tables laid out as loaded files are.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_plot_test_support.h"
#include "deepsky/dso_plotter.h"
#include "platform/device_context.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"

namespace {

using dso_plot_test::LoadTable;
using dso_plot_test::Object;

// Right ascension in hours and declination in degrees; the fixture centres its chart here and most
// tests place their objects by small offsets from it.
constexpr double kM87RaHours = 12.5136;
constexpr double kM87DecDeg = 12.3911;
// Field sizes in arc seconds: 2 x 3600 and 60 x 3600.
constexpr float kTwoDegrees = 7200.0f;
constexpr float kSixtyDegrees = 216000.0f;

// Hours to seconds of time, the unit of the chart window: 12.5136 h becomes about 45049 s.
float RaSeconds(double hours) { return static_cast<float>(hours * 3600.0); }
// Degrees to whole arc seconds, truncated towards zero and not rounded: 12.3911 degrees is
// 44607.96 and gives 44607.
int32_t DecArcsec(double deg) { return static_cast<int32_t>(deg * 3600.0); }

// Selects the ops that can belong to an object's symbol; OpsAt and ShapeCount pass over every
// other kind of op in the recording.
bool IsShape(const DrawOp& op)
{
    return op.kind == DrawOpKind::kEllipse || op.kind == DrawOpKind::kPolygon ||
           op.kind == DrawOpKind::kPolyline || op.kind == DrawOpKind::kRectangle || op.kind == DrawOpKind::kArc ||
           op.kind == DrawOpKind::kLine;
}

// Centre of an op's points' bounding box.
DcPoint Centre(const DrawOp& op)
{
    size_t n = op.points.size();
    // Only the first two points of an arc count as its box; points after them must not widen it.
    if (op.kind == DrawOpKind::kArc)
        n = 2;
    // The op must have at least one point, since the box starts from points[0].
    int32_t x0 = op.points[0].x, x1 = x0, y0 = op.points[0].y, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, op.points[i].x);
        x1 = std::max(x1, op.points[i].x);
        y0 = std::min(y0, op.points[i].y);
        y1 = std::max(y1, op.points[i].y);
    }
    // The right and bottom edges of these boxes are exclusive, so 1 comes off before halving: a
    // box from 10 to 21 covers 10 to 20 and has its centre at 15. Polygon and line points are
    // drawn themselves and need no such correction.
    if (op.kind == DrawOpKind::kEllipse || op.kind == DrawOpKind::kRectangle || op.kind == DrawOpKind::kArc)
        return {(x0 + x1 - 1) / 2, (y0 + y1 - 1) / 2};
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// The plotted entry of table index i, or nullptr.
const PlottedDsoEntry* PlottedOf(int32_t tableIndex, uint32_t sourceBit = 0)
{
    for (int32_t k = 0; k < g_plottedDsoCount; ++k) {
        const PlottedDsoEntry& e = g_plottedDsos[k];
        // Record numbers repeat between tables, so the source bits must match as well. The default
        // of 0 asks for the primary table; an auxiliary object needs kIdAuxiliary. The pointer
        // returned leads into g_plottedDsos and holds its object only until the next draw.
        if (DsoRecordNumberOf(e.identity) == static_cast<uint32_t>(tableIndex) &&
            (e.identity & (kIdAuxiliary | kIdMac)) == sourceBit)
            return &e;
    }
    return nullptr;
}

// The shape ops drawn within 3 units of (x, y), in drawing order.
std::vector<size_t> OpsAt(const DrawRecording& rec, int32_t x, int32_t y)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < rec.ops.size(); ++i) {
        if (!IsShape(rec.ops[i]))
            continue;
        const DcPoint c = Centre(rec.ops[i]);
        // Three units on each axis absorb the rounding of odd sizes and of the projection. The
        // indices come out ascending, so front() is the first op drawn at the place.
        if (std::abs(c.x - x) <= 3 && std::abs(c.y - y) <= 3)
            out.push_back(i);
    }
    return out;
}

// Counts ops and not objects, as one symbol may take several; the tests therefore compare the
// result only with 0.
size_t ShapeCount(const DrawRecording& rec)
{
    size_t n = 0;
    for (const DrawOp& op : rec.ops)
        n += IsShape(op) ? 1 : 0;
    return n;
}

// Gives each test fresh styles on an 800 x 600 plot with a two-degree chart, and frees the tables
// afterwards so that no object reaches the next test. Tests that need another field call LayOut
// again before they draw.
class DsoPlotterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ASSERT_TRUE(render_test::LayOut(RaSeconds(kM87RaHours), DecArcsec(kM87DecDeg), kTwoDegrees));
    }
    void TearDown() override { FreeDsoTables(); }

    DrawRecording Draw(int device = kDeviceScreen)
    {
        DrawRecording rec;
        DeviceContext dc(&rec, device);
        // Takes the part of the render pass, which must clear the count before the plotter runs.
        // Tests that draw several times in a loop rely on this to get a count per call.
        g_plottedDsoCount = 0;
        DrawDeepSkyObjects(&dc, device);
        return rec;
    }
};

TEST_F(DsoPlotterTest, LargestFirstAndTheQuasarLast)
{
    // Distinct places 0.2 degrees apart; the quasar is the largest on file
    // but its key is 0.
    const std::vector<int32_t> where = LoadTable({
        Object(kM87RaHours, kM87DecDeg + 0.3, kDsoGalaxy, 5),      // 30"
        Object(kM87RaHours, kM87DecDeg + 0.1, kDsoQuasar, 300),    // 30' on file
        Object(kM87RaHours, kM87DecDeg - 0.1, kDsoGalaxy, 20),     // 2'
        Object(kM87RaHours, kM87DecDeg - 0.3, kDsoGalaxy, 100),    // 10'
    });
    const DrawRecording rec = Draw();
    ASSERT_EQ(g_plottedDsoCount, 4);
    std::vector<size_t> firstOp;
    // The keys are 600, 120, 30 and 0. By its axis on file the quasar would have 300 x 6 = 1800
    // and be drawn first.
    for (int32_t i : {3, 2, 0, 1}) {   // expected order: 10', 2', 30", quasar
        const PlottedDsoEntry* e = PlottedOf(where[i]);
        ASSERT_NE(e, nullptr);
        const std::vector<size_t> ops = OpsAt(rec, e->x, e->y);
        ASSERT_FALSE(ops.empty()) << "object " << i;
        firstOp.push_back(ops.front());
    }
    // Comparing neighbours is enough: if each first op comes after the one before it, the whole
    // order holds.
    for (size_t k = 1; k < firstOp.size(); ++k)
        EXPECT_LT(firstOp[k - 1], firstOp[k]) << "drawing position " << k;
}

TEST_F(DsoPlotterTest, SizeKeyIsSavedFromWrappingAndScaledForRc3Only)
{
    // With this factor the RC3 row gives 600 x 0.5 + 0.5 = 300.5, truncated to 300. The first row
    // also asks for scaling but lacks the RC3 bit, so it stays at 600.
    ViewParams.rc3ScaleFactor = 0.5f;
    DsoRecord rc3 = Object(0, 0, kDsoGalaxy, 100);
    rc3.typeByte |= kTypeRc3Size;
    DsoRecord arcsec = Object(0, 0, kDsoGalaxy, 305);
    arcsec.typeByte |= kTypeSizeArcsec;
    // The last three rows surround the 16-bit limit: 10800 x 6 = 64800 fits, 12000 x 6 = 72000
    // does not, and 65535 x 6 = 393210 is the greatest product the 32-bit step has to hold.
    const struct {
        DsoRecord record;
        bool scale;
        uint16_t key;
        const char* source;
    } rows[] = {
        {Object(0, 0, kDsoGalaxy, 100), true, 600, "10 arc minutes = 600 arc seconds"},
        {arcsec, true, 30, "30.5 arc seconds, 0.1\" units, truncated"},
        {rc3, true, 300, "RC3 size scaled by 0.5"},
        {rc3, false, 600, "auxiliary objects are not scaled"},
        {Object(0, 0, kDsoQuasar, 100), true, 0, "a quasar is always last"},
        {Object(0, 0, kDsoBrightNebula, 10800), true, 64800, "18 degrees still fits"},
        {Object(0, 0, kDsoBrightNebula, 12000), true, 65535, "20 degrees saturates instead of wrapping to 6464"},
        {Object(0, 0, kDsoBrightNebula, 65535), true, 65535, "the largest axis on file"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DsoSizeKey(row.record, row.scale), row.key) << row.source;
}

// The galaxy's key is 1800 x 6 = 10800. A nebula key wrapped to 6464 would sort below it and paint
// the nebula over the galaxy; saturated at 65535 it is drawn first.
TEST_F(DsoPlotterTest, TwentyDegreeNebulaLiesUnderItsGalaxies)
{
    // The galaxy lies 1.5 degrees east and 1 degree north of the centre, too far out for the
    // fixture's two-degree chart.
    ASSERT_TRUE(render_test::LayOut(RaSeconds(5.6), DecArcsec(0.0), kSixtyDegrees));
    const std::vector<int32_t> where = LoadTable({
        Object(5.6, 0.0, kDsoBrightNebula, 12000),   // 20 degrees
        Object(5.7, 1.0, kDsoGalaxy, 1800, 600),     // 3 degrees
    });
    const DrawRecording rec = Draw();
    const PlottedDsoEntry* nebula = PlottedOf(where[0]);
    const PlottedDsoEntry* galaxy = PlottedOf(where[1]);
    ASSERT_NE(nebula, nullptr);
    ASSERT_NE(galaxy, nullptr);
    const std::vector<size_t> n = OpsAt(rec, nebula->x, nebula->y);
    const std::vector<size_t> g = OpsAt(rec, galaxy->x, galaxy->y);
    ASSERT_FALSE(n.empty());
    ASSERT_FALSE(g.empty());
    EXPECT_LT(n.front(), g.front());
}

TEST_F(DsoPlotterTest, AuxiliaryWindowThroughZeroHours)
{
    // A four-degree chart centred on 0h. The object at 23h58m is half a degree from the centre and
    // inside the plot, so only the right ascension window can keep it out.
    ASSERT_TRUE(render_test::LayOut(0.0f, 0, 14400.0f));
    // The record is built in memory and no mine.aux is written; the count, the switch and the file
    // name are set to match a loaded auxiliary table.
    g_auxDsoTable = std::make_unique<AuxDsoRecord[]>(1);
    g_auxDsoTable[0].base = Object(23.0 + 58.0 / 60.0, 0.0, kDsoGalaxy, 20);
    g_auxDsoCount = 1;
    ViewParams.showAuxiliaryDsos = 1;
    std::strcpy(ViewParams.auxDsoFile, "mine.aux");
    const struct {
        float raMin, raMax;
        int32_t listed;
    } rows[] = {
        {RaSeconds(23.0 + 50.0 / 60.0), RaSeconds(10.0 / 60.0), 1},   // wraps through 0h
        {0.0f, RaSeconds(1.0), 0},
    };
    for (const auto& row : rows) {
        // Written after the layout, so that the rows differ in nothing but the window. The first
        // runs from 85800 s to 600 s, its start greater than its end, and must take in the object
        // at 86280 s; the second, 0 to 3600 s, must not.
        ChartState.visibleRaMin = row.raMin;
        ChartState.visibleRaMax = row.raMax;
        (void)Draw();
        ASSERT_EQ(g_plottedDsoCount, row.listed) << row.raMin;
        if (row.listed) {
            EXPECT_NE(g_plottedDsos[0].identity & kIdAuxiliary, 0u);
        }
    }
}

// A grid of count small galaxies on a 60-degree chart.
std::vector<DsoRecord> Crowd(int32_t count)
{
    // Rows of 80 objects, 0.02 h (0.3 degrees) apart, with 0.25 degrees between rows. 5001 objects
    // fill 63 rows, from 12.0 h to 13.58 h and from -10 to +5.5 degrees, which a 60-degree chart
    // centred at 12.8 h holds entirely. If part of the crowd fell outside the plot, the list would
    // not fill.
    std::vector<DsoRecord> out;
    for (int32_t i = 0; i < count; ++i)
        out.push_back(Object(12.0 + (i % 80) * 0.02, -10.0 + (i / 80) * 0.25, kDsoGalaxy, 5));
    return out;
}

TEST_F(DsoPlotterTest, ObjectBeyondTheFullListIsDrawnButNotListed)
{
    ASSERT_TRUE(render_test::LayOut(RaSeconds(12.8), 0, kSixtyDegrees));
    (void)LoadTable(Crowd(kPlottedDsoCapacity + 1));
    const DrawRecording rec = Draw();
    EXPECT_EQ(g_plottedDsoCount, kPlottedDsoCapacity);
    EXPECT_EQ(g_plottedDsoListFull, 1);
    int32_t missing = -1;
    // Looks through all 5001 table indices for the one without an entry. Which object it is
    // depends on the order in which the plotter walks the table, so the test does not assume it.
    for (int32_t i = 0; i <= kPlottedDsoCapacity; ++i)
        if (PlottedOf(i) == nullptr)
            missing = i;
    ASSERT_GE(missing, 0);
    int32_t x = 0;
    int32_t y = 0;
    const DsoRecord& r = g_dsoTable[missing];
    // An unlisted object has no stored position, so it is projected again from the record:
    // hundredths of a second of time to seconds, and tenths of an arc second to arc seconds.
    ProjectToChartUnclipped(static_cast<float>(r.ra / 100.0), r.dec / 10, &x, &y);
    // Drawn during the pass, so under every listed object.
    ASSERT_FALSE(rec.ops.empty());
    const std::vector<size_t> ops = OpsAt(rec, x, y);
    ASSERT_FALSE(ops.empty());
    // Neighbours in the crowd can also lie within the tolerance of OpsAt, so the test asks for op
    // 0, the very first thing drawn.
    EXPECT_EQ(ops.front(), 0u);
}

// At namespace scope, so that the captureless lambda in the hook can reach them.
int32_t g_polls = 0;
int32_t g_escAnswer = 0;

// With 101 objects too many, an interval of 50 polls before extras 1, 51 and 101. When Esc is
// answered at the first poll, not even the first extra has been drawn, so the recording must hold
// no shape at all.
TEST_F(DsoPlotterTest, EscWhileDrawingBeyondTheFullList)
{
    ASSERT_TRUE(render_test::LayOut(RaSeconds(12.8), 0, kSixtyDegrees));
    (void)LoadTable(Crowd(kPlottedDsoCapacity + 101));
    g_dsoHooks.pollEscapeKey = [] {
        ++g_polls;
        return g_escAnswer;
    };
    const struct {
        int32_t esc;
        int32_t polls;      // the 1st, 51st and 101st extra object, or only the first
        int32_t listed;     // the count the render pass set stays
        bool anyDrawn;
    } rows[] = {
        {0, 3, kPlottedDsoCapacity, true},
        {1, 1, 0, false},
    };
    for (const auto& row : rows) {
        g_polls = 0;
        g_escAnswer = row.esc;
        const DrawRecording rec = Draw();
        EXPECT_EQ(g_polls, row.polls) << row.esc;
        EXPECT_EQ(g_plottedDsoCount, row.listed) << row.esc;
        EXPECT_EQ(ShapeCount(rec) > 0, row.anyDrawn) << row.esc;
    }
    // Printing never polls.
    g_polls = 0;
    // The last row left the count at 0, as the plotter requires, and the Esc answer at 1, so the
    // printer pass starts properly with the key still reported as pressed.
    DrawRecording rec;
    DeviceContext dc(&rec, kDevicePrinter);
    DrawDeepSkyObjects(&dc, kDevicePrinter);
    EXPECT_EQ(g_polls, 0);
}

TEST_F(DsoPlotterTest, ListedWithoutSymbol)
{
    // At 5 arc minutes this nebula is far below the size limit, so only the outline bit can keep
    // its symbol away.
    DsoRecord outline = Object(kM87RaHours, kM87DecDeg + 0.3, kDsoBrightNebula, 50);
    outline.identity |= kIdOutline;
    // 60 degrees on a 2-degree chart: half axes of about 9000 units.
    DsoRecord huge = Object(kM87RaHours, kM87DecDeg, kDsoGalaxy, 36000);
    const std::vector<int32_t> where = LoadTable({outline, huge});
    const DrawRecording rec = Draw();
    EXPECT_EQ(g_plottedDsoCount, 2);
    EXPECT_NE(PlottedOf(where[0]), nullptr);
    EXPECT_NE(PlottedOf(where[1]), nullptr);
    // Both objects stay in the list, which the label pass and the pickers read, though nothing is
    // drawn for them.
    EXPECT_EQ(ShapeCount(rec), 0u);
}

TEST_F(DsoPlotterTest, SurveyImagesHideOrEmptyTheSymbols)
{
    // A filled ellipse is forced so that an emptied symbol can be told from a style that has no
    // fill anyway.
    StyleSet.symbols[kDeviceScreen][kDsoGalaxy].shape = kShapeEllipse;
    StyleSet.symbols[kDeviceScreen][kDsoGalaxy].filled = 1;
    (void)LoadTable({Object(kM87RaHours, kM87DecDeg, kDsoGalaxy, 50)});
    const struct {
        int16_t realSky, dssFile, hide;
        bool drawn;
        bool filled;
    } rows[] = {
        {0, 0, 1, true, true},     // no image: the style's fill
        {1, 0, 1, false, false},   // RealSky plate with Hide DSO Symbols
        {1, 0, 0, true, false},    // RealSky plate shown: outline only
        {0, 1, 1, true, false},    // DSS file: outline only, not hidden
    };
    for (const auto& row : rows) {
        g_realSkyImageShown = row.realSky;
        g_dssFileImageShown = row.dssFile;
        GlobalParams.realSkyHideDsoSymbols = row.hide;
        const DrawRecording rec = Draw();
        // The object is listed in every row, even in the one where its symbol is hidden.
        EXPECT_EQ(g_plottedDsoCount, 1);
        ASSERT_EQ(ShapeCount(rec) > 0, row.drawn) << row.realSky << row.dssFile << row.hide;
        bool anyFilled = false;
        // Lines and polylines enclose no area, so their brush says nothing about the fill.
        for (const DrawOp& op : rec.ops)
            if (IsShape(op) && op.kind != DrawOpKind::kLine && op.kind != DrawOpKind::kPolyline)
                anyFilled = anyFilled || op.brush.style == kBrushSolid;
        EXPECT_EQ(anyFilled, row.filled) << row.realSky << row.dssFile << row.hide;
    }
}

TEST_F(DsoPlotterTest, NebulaStyleElements)
{
    // Gives the three candidate elements different colours, so the pen alone tells which one was
    // used. The cast is needed because a braced list in a range loop must have a single type.
    for (int e : {static_cast<int>(kDsoBrightNebula), 22, 23})
        StyleSet.colours[kDeviceScreen][e] = PaletteRgb(10 * e, 1, 2);
    DsoRecord emission = Object(kM87RaHours, kM87DecDeg - 0.3, kDsoBrightNebula, 50);
    DsoRecord reflection = Object(kM87RaHours, kM87DecDeg, kDsoBrightNebula, 50);
    reflection.flags = kFlagsReflection;
    const std::vector<int32_t> where = LoadTable({emission, reflection});
    g_auxDsoTable = std::make_unique<AuxDsoRecord[]>(1);
    g_auxDsoTable[0].base = Object(kM87RaHours, kM87DecDeg + 0.3, kDsoBrightNebula, 50);
    g_auxDsoCount = 1;
    ViewParams.showAuxiliaryDsos = 1;
    std::strcpy(ViewParams.auxDsoFile, "mine.aux");
    const DrawRecording rec = Draw();
    const struct {
        const PlottedDsoEntry* entry;
        int element;
        const char* what;
    } rows[] = {
        {PlottedOf(where[0]), 22, "primary emission nebula"},
        {PlottedOf(where[1]), 23, "primary reflection nebula"},
        {PlottedOf(0, kIdAuxiliary), kDsoBrightNebula, "auxiliary nebula without the reflection bit"},
    };
    for (const auto& row : rows) {
        ASSERT_NE(row.entry, nullptr) << row.what;
        const std::vector<size_t> ops = OpsAt(rec, row.entry->x, row.entry->y);
        ASSERT_FALSE(ops.empty()) << row.what;
        EXPECT_EQ(rec.ops[ops.front()].pen.colour, StyleSet.colours[kDeviceScreen][row.element]) << row.what;
    }
}

TEST_F(DsoPlotterTest, OutlineColourFollowsTheBackgroundOfEachDevice)
{
    const struct {
        int device;
        int16_t printBlack;
        COLORREF outline;
    } rows[] = {
        {kDeviceScreen, 0, kPaletteBlack},
        {kDevicePrinter, 0, kPaletteWhite},
        {kDevicePrinter, 1, kPaletteBlack},
        {kDeviceClipboard, 0, kPaletteWhite},
    };
    for (const auto& row : rows) {
        GlobalParams.printBlackBackground = row.printBlack;
        // An arbitrary colour is planted first, so that a right value left over from earlier
        // cannot pass. No table is loaded here: the outline colour must be set even when there is
        // no object to draw.
        StyleSet.colours[row.device][kColourSymbolOutline] = PaletteRgb(1, 2, 3);
        (void)Draw(row.device);
        EXPECT_EQ(StyleSet.colours[row.device][kColourSymbolOutline], row.outline) << row.device;
        EXPECT_EQ(g_symbolPen.colour, row.outline) << row.device;
    }
}

TEST_F(DsoPlotterTest, ObservingListModeDrawsListedObjectsOfAClass)
{
    DsoRecord listed = Object(kM87RaHours, kM87DecDeg, kDsoGalaxy, 50);
    // The cast is needed because ~ works on an int, and the complement must be brought back to the
    // byte.
    listed.typeByte &= static_cast<uint8_t>(~kTypeDrawn);   // the drawn flag is not consulted
    listed.identity |= kIdOnList | kIdListFlagged;
    DsoRecord classZero = Object(kM87RaHours, kM87DecDeg + 0.3, kDsoGalaxy, 50);
    // On the list but in display class 0, which the filter rejects in this mode too.
    classZero.identity = WithDisplayClass(classZero.identity | kIdOnList, 0);
    DsoRecord notListed = Object(kM87RaHours, kM87DecDeg - 0.3, kDsoGalaxy, 50);
    const std::vector<int32_t> where = LoadTable({listed, classZero, notListed});
    g_plotListedDsosOnly = true;
    const DrawRecording rec = Draw();
    // A count of 1 shows that both the class 0 object and the unlisted one were left out.
    ASSERT_EQ(g_plottedDsoCount, 1);
    const PlottedDsoEntry* e = PlottedOf(where[0]);
    ASSERT_NE(e, nullptr);
    const std::vector<size_t> ops = OpsAt(rec, e->x, e->y);
    ASSERT_FALSE(ops.empty());
    // A filled symbol is edged by the outline pen and filled in the colour.
    const DrawOp& op = rec.ops[ops.front()];
    const COLORREF flagged = StyleSet.colours[kDeviceScreen][kColourFlagged];
    EXPECT_TRUE(op.pen.colour == flagged || (op.brush.style == kBrushSolid && op.brush.colour == flagged));
}

// The major axis of a drawn galaxy, taken back to the sky, has the
// catalogue's position angle.
TEST_F(DsoPlotterTest, PositionAngleAgainstErfa)
{
    StyleSet.symbols[kDeviceScreen][kDsoGalaxy].shape = kShapeEllipse;
    // One degree on the sky: 1/15 h along the equator, divided by the cosine of the declination
    // because the hour circles draw together, gives about 0.068 h here.
    const double edgeRa = kM87RaHours + 1.0 / 15.0 / std::cos(kM87DecDeg * kDegToRad);
    const struct {
        double raHours, decDeg;
        int32_t orientation, rotation, mirror;
        uint8_t pa;
        const char* what;
    } rows[] = {
        {kM87RaHours, kM87DecDeg, kNorthUp, 0, 0, 30, "centre, North Up"},
        {edgeRa, kM87DecDeg + 0.6, kNorthUp, 0, 0, 140, "near the edge, North Up"},
        {kM87RaHours, kM87DecDeg, kFreeRotation, 35, 0, 30, "centre, rotated 35 degrees"},
        {edgeRa, kM87DecDeg - 0.6, kFreeRotation, -70, 0, 100, "near the edge, rotated -70 degrees"},
        {kM87RaHours, kM87DecDeg, kNorthUp, 0, 1, 30, "centre, mirrored"},
        {edgeRa, kM87DecDeg + 0.6, kNorthUp, 0, 1, 160, "near the edge, mirrored"},
    };
    for (const auto& row : rows) {
        // Orientation, rotation and mirroring are set before LayOut, so that the layout and the
        // conversion back to the sky use the same values.
        ChartState.orientationMode = row.orientation;
        ViewParams.rotationAngle = row.rotation;
        ChartState.mirror = row.mirror;
        ASSERT_TRUE(render_test::LayOut(RaSeconds(kM87RaHours), DecArcsec(kM87DecDeg), kTwoDegrees));
        (void)LoadTable({Object(row.raHours, row.decDeg, kDsoGalaxy, 600, 200, row.pa)});   // 60' x 20'
        const DrawRecording rec = Draw();
        const DrawOp* polygon = nullptr;
        for (const DrawOp& op : rec.ops)
            if (op.kind == DrawOpKind::kPolygon)
                polygon = &op;
        ASSERT_NE(polygon, nullptr) << row.what;
        // The first point is one end of the major axis; the other end is
        // the point farthest from it.
        const DcPoint a = polygon->points[0];
        DcPoint b = a;
        double far = 0.0;
        for (const DcPoint& p : polygon->points) {
            const double d = std::hypot(p.x - a.x, p.y - a.y);
            if (d > far) {
                far = d;
                b = p;
            }
        }
        float ra1 = 0.0f, ra2 = 0.0f;
        int32_t dec1 = 0, dec2 = 0;
        // The recorded points are relative to the plot, while ChartToSky takes chart coordinates,
        // hence the added plot origin. The conversion also undoes rotation and mirroring, so each
        // row expects the catalogue angle itself.
        ChartToSky(a.x + ChartState.plotLeft, a.y + ChartState.plotTop, &ra1, &dec1);
        ChartToSky(b.x + ChartState.plotLeft, b.y + ChartState.plotTop, &ra2, &dec2);
        // eraPas takes longitude and latitude of each point in radians and gives the direction
        // from the first to the second, from north through east. Swapping the ends turns it by 180
        // degrees, which the next step removes.
        const double pa = eraPas(ra2 * kSecTimeToRad, dec2 * kArcsecToRad, ra1 * kSecTimeToRad,
                                 dec1 * kArcsecToRad) / kDegToRad;
        // An axis has no direction, so angles are compared modulo 180. A difference of -0.4
        // becomes 179.6, and the smaller of 179.6 and 0.4 is what counts.
        double diff = std::fmod(pa - row.pa, 180.0);
        if (diff < 0)
            diff += 180.0;
        EXPECT_LT(std::min(diff, 180.0 - diff), 1.0) << row.what << ": ERFA eraPas gives " << pa;
        // Frees the table so that the next row loads its galaxy into an empty one.
        FreeDsoTables();
    }
}

}  // namespace
