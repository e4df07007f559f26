// Tests of the nebula outline layer and its label list, on nebulae.bin
// files written by the program's own writer and a small deep-sky table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chart/render_test_support.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "settings/global_params.h"

namespace {

// Runs the outline layer against real files and checks two results: the polygons recorded by the
// device context and the global label list. Tests write nebulae.bin with the program's writer,
// sometimes patch or replace its bytes, and then draw through DrawLayer or a whole RenderChart
// pass. The fixture supplies a table of one record, and the outlines made by Triangle carry its
// identity, so changing that record or the view settings shows or hides them. The state is global,
// which is why SetUp rebuilds it for each test.
constexpr float kCentreRa = 21600.0f;   // 6h
// The class must not be 0, since NebulaObjectShown rejects that, and 8 leaves room for the case
// that raises the field's class to 9.
constexpr uint32_t kObjectIdentity = kIdCatalogueOn | (8u << kIdClassShift);   // record 0, class 8

class NebulaLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        ClearMessageScript();
        // A file left by an earlier test would otherwise be drawn by the test that expects none.
        std::remove(kNebulaFileName);
        g_dsoTable = std::make_unique<DsoRecord[]>(1);
        g_dsoTable[0].identity = kObjectIdentity;
        g_dsoTable[0].typeByte = MakeTypeByte(kDsoBrightNebula, 0);
        // Must match the allocation above, because NebulaObjectShown bounds its table index by
        // this count.
        g_dsoCount = 1;
        ASSERT_TRUE(render_test::LayOut(kCentreRa, 0, 3600.0f));
    }
    void TearDown() override { FreeDsoTables(); }
};

// A small triangle around (ra, dec) with its header box.
NebulaOutline Triangle(float ra, int32_t dec)
{
    NebulaOutline o;
    o.header.designation.bytes[0] = 5;
    o.header.designation.bytes[1] = 42;
    o.header.outlineType = 'R';
    // The box is stored in units of 3 and 10. For ra 21600 and dec 0 it runs from 7190 to 7210 and
    // from -30 to 30, which encloses the triangle's points.
    o.header.raLow = static_cast<int16_t>((ra - 30.0f) / 3);
    o.header.raHigh = static_cast<int16_t>((ra + 30.0f) / 3);
    o.header.decLow = static_cast<int16_t>((dec - 300) / 10);
    o.header.decHigh = static_cast<int16_t>((dec + 300) / 10);
    o.header.labelRa = ra;
    o.header.labelDec = dec;
    o.header.identity = kObjectIdentity;
    o.points = {{ra - 20.0f, dec - 200}, {ra + 20.0f, dec - 200}, {ra, dec + 200}};
    return o;
}

DrawRecording DrawLayer()
{
    // Declared before the context that points to it, so the recording outlives the context.
    DrawRecording rec;
    DeviceContext dc(&rec);
    DrawNebulaContours(&dc, kDeviceScreen);
    return rec;
}

TEST_F(NebulaLayerTest, LabelEntryOfADrawnOutline)
{
    const NebulaOutline o = Triangle(kCentreRa, 0);
    ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {o}), kNebulaOk);
    const DrawRecording rec = DrawLayer();
    EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), 1);
    ASSERT_EQ(g_nebulaLabelCount, 1);
    const NebulaLabelEntry& e = g_nebulaLabels[0];
    int32_t x = 0;
    int32_t y = 0;
    ProjectToChartUnclipped(kCentreRa, 0, &x, &y);
    EXPECT_EQ(e.x, x);
    EXPECT_EQ(e.y, y);
    EXPECT_TRUE(e.designation == o.header.designation);
    EXPECT_EQ(e.identity, kObjectIdentity);
    // The centre is the halved sum of two projected corners, so integer rounding may put it one
    // unit away from the directly projected point.
    EXPECT_NEAR(e.centreX, x, 1);
    EXPECT_NEAR(e.centreY, y, 1);
    EXPECT_GT(e.halfWidth, 0);
}

TEST_F(NebulaLayerTest, BoxCentreKeepsItsSignAndSaturates)
{
    // The box reaches from 0h to just east of the centre: at a 1-degree field
    // its far corner projects some 68000 device units away.
    NebulaOutline o = Triangle(kCentreRa, 0);
    // The right ascension edges become 0 and 21630, an ordinary interval that still contains the
    // window, so the box is not culled.
    o.header.raLow = 0;
    ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {o}), kNebulaOk);
    (void)DrawLayer();
    ASSERT_EQ(g_nebulaLabelCount, 1);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Uses the same corner pairs as DrawNebulaContour, low with low and high with high, so the sum
    // has the sign the entry should keep.
    ProjectToChartUnclipped(0.0f, o.header.decLow * 10, &x1, &y1);
    ProjectToChartUnclipped(o.header.raHigh * 3.0f, o.header.decHigh * 10, &x2, &y2);
    const int64_t sum = static_cast<int64_t>(x1) + x2;
    // Guards the test itself: with a smaller sum the saturation below would not be exercised.
    ASSERT_GT(std::llabs(sum) / 2, 32767) << "the case must overflow an int16";
    EXPECT_EQ(g_nebulaLabels[0].centreX, sum < 0 ? -32768 : 32767) << "the signed centre, saturated";
    EXPECT_EQ(g_nebulaLabels[0].halfWidth, 32767);
}

TEST_F(NebulaLayerTest, BadPointCountsAreSkipped)
{
    struct Case {
        int16_t count;
        const char* source;
    };
    const Case cases[] = {{0, "no points"}, {-5, "negative"}, {8171, "one more than the vertex buffer"},
                          {30000, "far beyond the file"}};
    for (const Case& c : cases) {
        // Written anew for each case, because the patch below changes the file in place.
        ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {Triangle(kCentreRa, 0)}), kNebulaOk);
        std::FILE* f = std::fopen(kNebulaFileName, "r+b");
        ASSERT_NE(f, nullptr);
        // The point count of the first header lies 8 bytes into it, directly after the file's
        // count field is skipped.
        ASSERT_EQ(std::fseek(f, kNebulaCountBytes + 8, SEEK_SET), 0);
        ASSERT_TRUE(WriteI16(f, c.count));
        std::fclose(f);
        const DrawRecording rec = DrawLayer();
        EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), 0) << c.source;
        EXPECT_EQ(g_nebulaLabelCount, 0) << c.source;
    }
}

TEST_F(NebulaLayerTest, HiddenUnderRealSkyStillWritesItsEntry)
{
    ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {Triangle(kCentreRa, 0)}), kNebulaOk);
    // Both switches are needed; with either one off the outline would be drawn as usual.
    g_realSkyImageShown = 1;
    GlobalParams.realSkyHideDsoSymbols = 1;
    g_nebulaLabels[0].x = 123;   // stale contents of an earlier pass
    const DrawRecording rec = DrawLayer();
    EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), 0);
    ASSERT_EQ(g_nebulaLabelCount, 1);
    // The default place shows that the slot was cleared before it was filled, as 123 would survive
    // otherwise.
    EXPECT_EQ(g_nebulaLabels[0].x, kNoNebulaLabel);
    EXPECT_EQ(g_nebulaLabels[0].y, kNoNebulaLabel);
    EXPECT_EQ(g_nebulaLabels[0].identity, kObjectIdentity);
    EXPECT_EQ(g_nebulaLabels[0].designation.bytes[1], 42);
}

TEST_F(NebulaLayerTest, The81stOutlineIsNotDrawn)
{
    // Identical outlines all pass the filters and the culling, so the capacity of 80 is the one
    // thing that can stop the last.
    std::vector<NebulaOutline> outlines(81, Triangle(kCentreRa, 0));
    ASSERT_EQ(WriteNebulaFile(kNebulaFileName, outlines), kNebulaOk);
    const DrawRecording rec = DrawLayer();
    EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), kNebulaLabelCapacity);
    EXPECT_EQ(g_nebulaLabelCount, kNebulaLabelCapacity);
}

TEST_F(NebulaLayerTest, FilteredObjectsAndCulledBoxesAreNotDrawn)
{
    struct Case {
        void (*arrange)();
        NebulaOutline outline;
        const char* source;
    };
    // The first three cases change what NebulaObjectShown tests, and the last two move the box. An
    // offset of 7200 is two hours of right ascension, far outside a one-degree field.
    const Case cases[] = {
        {[] { g_dsoTable[0].identity &= ~kIdCatalogueOn; }, Triangle(kCentreRa, 0), "catalogue filtered out"},
        {[] { ViewParams.dsoTypeFilter[kDsoBrightNebula] = 0; }, Triangle(kCentreRa, 0), "type filtered out"},
        {[] { g_fieldSizeClass = 9; }, Triangle(kCentreRa, 0), "class below the field's"},
        {[] {}, Triangle(kCentreRa + 7200.0f, 0), "box east of the window"},
        {[] {}, Triangle(kCentreRa, 30000), "box north of the window"},
    };
    for (const Case& c : cases) {
        // Called by hand so that one case's changes do not reach the next. The framework calls
        // TearDown again after the loop, so FreeDsoTables has to accept tables that are already
        // freed.
        SetUp();
        c.arrange();
        ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {c.outline}), kNebulaOk);
        const DrawRecording rec = DrawLayer();
        EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), 0) << c.source;
        TearDown();
    }
}

TEST_F(NebulaLayerTest, MalformedFilesDoNotCrash)
{
    // Regression fixtures written by hand: a truncated count, a count larger
    // than the headers present, and a point offset beyond the file.
    const std::vector<uint8_t> oneByte = {7};
    std::vector<uint8_t> tooFewHeaders = {5, 0};
    // The count says 5 but only 34 bytes follow, so a header read runs out of data and the pass
    // stops with the message.
    tooFewHeaders.resize(2 + 34, 0);
    struct Case {
        std::vector<uint8_t> bytes;
        bool message;
        const char* source;
    };
    const Case cases[] = {{oneByte, true, "count cut short"}, {tooFewHeaders, true, "count above the headers"}};
    for (const Case& c : cases) {
        // Empties the record of messages so that front() below belongs to this case.
        ClearMessageScript();
        std::FILE* f = std::fopen(kNebulaFileName, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        (void)DrawLayer();
        // An assertion rather than an expectation, because front() on an empty list would be
        // undefined.
        ASSERT_EQ(MessagesShown().empty(), !c.message) << c.source;
        if (c.message) {
            EXPECT_EQ(MessagesShown().front(), "Error reading nebula file header.");
        }
    }
    NebulaOutline o = Triangle(kCentreRa, 0);
    ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {o}), kNebulaOk);
    std::FILE* f = std::fopen(kNebulaFileName, "r+b");
    ASSERT_NE(f, nullptr);
    // Patches the point offset of the first header. Its count and header still read well, so the
    // failure comes from ReadNebulaPoints and costs just this outline.
    ASSERT_EQ(std::fseek(f, kNebulaCountBytes + 26, SEEK_SET), 0);
    ASSERT_TRUE(WriteI32(f, 1 << 30));
    std::fclose(f);
    const DrawRecording rec = DrawLayer();
    EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), 0) << "points beyond the end of the file";
}

TEST_F(NebulaLayerTest, MissingFileDrawsNothing)
{
    const DrawRecording rec = DrawLayer();
    // The pass returns before its first call on the device context, so not even font or colour
    // settings are recorded.
    EXPECT_TRUE(rec.ops.empty());
    EXPECT_TRUE(MessagesShown().empty());
}

// Lives at namespace scope because the probe lambda captures nothing and still has to append to
// it.
std::vector<RenderLayer> g_passLayers;

// The screen pass draws the outlines only through the hook the deep-sky
// database connects, between the constellation figures and the deep-sky
// objects; with the hook empty the layer draws nothing.
TEST_F(NebulaLayerTest, TheScreenPassDrawsTheOutlinesThroughTheDeepSkyHook)
{
    ASSERT_EQ(WriteNebulaFile(kNebulaFileName, {Triangle(kCentreRa, 0)}), kNebulaOk);
    struct Case {
        bool connected;
        int32_t labels;
        const char* source;
    };
    const Case cases[] = {{false, 0, "empty hook"}, {true, 1, "connected by the deep-sky database"}};
    for (const Case& c : cases) {
        g_chartLayerHooks = ChartLayerHooksRecord{};
        if (c.connected) {
            ConnectDeepSkyLayerHooks();
            EXPECT_EQ(g_chartLayerHooks.drawNebulaContours, &DrawNebulaContours);
        }
        // Reset by hand: with the hook empty DrawNebulaContours does not run and cannot do it.
        g_nebulaLabelCount = 0;
        g_passLayers.clear();
        g_renderPassProbe = [](RenderLayer layer) { g_passLayers.push_back(layer); };
        DrawRecording rec;
        DeviceContext dc(&rec);
        RenderChart(&dc);
        // Detached right after the pass so later rendering does not add to the list.
        g_renderPassProbe = nullptr;
        EXPECT_EQ(g_nebulaLabelCount, c.labels) << c.source;
        // Gives the position of a layer's first report, or the size of the list when it was not
        // reported, which the assertion below rules out before positions are compared.
        const auto at = [](RenderLayer layer) {
            return std::find(g_passLayers.begin(), g_passLayers.end(), layer) - g_passLayers.begin();
        };
        ASSERT_LT(at(kLayerNebulaContours), static_cast<std::ptrdiff_t>(g_passLayers.size())) << c.source;
        EXPECT_EQ(at(kLayerNebulaContours), at(kLayerConstellationFigures) + 1) << c.source;
        EXPECT_EQ(at(kLayerDeepSkyObjects), at(kLayerNebulaContours) + 1) << c.source;
    }
    // Leaves the hooks empty again for whatever test runs next.
    g_chartLayerHooks = ChartLayerHooksRecord{};
}

// The deep-sky reset empties the label list, so every test starts clean.
TEST_F(NebulaLayerTest, DeepSkyResetEmptiesTheLabelList)
{
    // Fills both the count and a slot, because a reset of the count alone would leave old entries
    // behind.
    g_nebulaLabelCount = 3;
    g_nebulaLabels[0].x = 123;
    g_nebulaLabels[0].identity = kObjectIdentity;
    ResetDeepSkyGlobals();
    EXPECT_EQ(g_nebulaLabelCount, 0);
    EXPECT_EQ(g_nebulaLabels[0].x, kNoNebulaLabel);
    EXPECT_EQ(g_nebulaLabels[0].identity, 0u);
}

}  // namespace
