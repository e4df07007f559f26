// Tests of the field-size parser and the rotation-angle conversions, and of
// the angle the render pass hands the rotation tool.
#include "chart/field_navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "chart/render_test_support.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

struct DmsCase {
    const char* text;
    DmsParseResult result;
    float arcsec;     // meaningful when parsed
    bool inRange;
    const char* source;
};

TEST(FieldNavigation, ParsesTypedFieldSizes)
{
    const DmsCase cases[] = {
        {"1", kDmsParsed, 3600.0f, true, "one degree"},
        {"0 59 59.9", kDmsParsed, 3599.9f, true, "just under a degree, seconds kept"},
        {"0 0 59", kDmsParsed, 59.0f, false, "below 1 arc minute"},
        {"0 1", kDmsParsed, 60.0f, true, "lower end included"},
        {"180", kDmsParsed, 648000.0f, true, "upper end included"},
        {"180 0 1", kDmsParsed, 648001.0f, false, "one second over 180 degrees"},
        {"0 90", kDmsParsed, 5400.0f, true, "minutes are not limited to 59"},
        {"2 -30", kDmsParsed, 5400.0f, true, "each part keeps its own sign"},
        {"abc", kDmsInvalid, 0.0f, false, "letters only"},
        {"", kDmsInvalid, 0.0f, false, "empty"},
        {"   ", kDmsInvalid, 0.0f, false, "blanks only"},
    };
    for (const DmsCase& c : cases) {
        float value = -1.0f;
        EXPECT_EQ(ParseDegreesMinutesSeconds(c.text, &value), c.result) << c.source;
        if (c.result == kDmsParsed) {
            EXPECT_NEAR(value, c.arcsec, 0.01f) << c.source;
            EXPECT_EQ(FieldSizeInRange(value), c.inRange) << c.source;
        }
    }
}

class RotationAngleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// Stored -> displayed -> stored gives back every whole angle in every
// combination of the settings the dial can show (South Up excepted: the dial
// drag switches to Free Rotation, so its 180 is meant to drop out).
TEST_F(RotationAngleTest, ConversionsAreInversesOverEverySetting)
{
    for (int option = 0; option < 2; ++option)
        for (int mirror = 0; mirror < 2; ++mirror)
            for (int invert = 0; invert < 2; ++invert) {
                ViewParams.orientationOption = option;
                ChartState.mirror = mirror;
                ChartState.invert = invert;
                ChartState.orientationMode = kFreeRotation;
                for (int32_t a = 0; a < 360; ++a) {
                    const double shown = DisplayedRotationAngle(a);
                    ASSERT_GE(shown, 0.0);
                    ASSERT_LT(shown, 360.0);
                    ASSERT_EQ(StoredRotationAngle(shown), a)
                        << "option " << option << " mirror " << mirror << " invert " << invert << " angle " << a;
                }
            }
}

struct AngleCase {
    int32_t mode;
    int32_t option;
    int32_t mirror;
    int32_t invert;
    int32_t stored;
    double shown;
    const char* source;
};

TEST_F(RotationAngleTest, DisplayedAngleFollowsTheSettings)
{
    const AngleCase cases[] = {
        {kFreeRotation, 0, 0, 0, 30, 30.0, "plain: the dial shows the stored angle"},
        {kFreeRotation, 1, 0, 0, 30, 210.0, "measured from South"},
        {kFreeRotation, 0, 1, 0, 30, 330.0, "mirrored"},
        {kFreeRotation, 0, 0, 1, 30, 210.0, "inverted"},
        {kSouthUp, 0, 0, 0, 0, 180.0, "South Up turns the dial by 180"},
        {kFreeRotation, 0, 0, 0, -90, 270.0, "negative stored angle"},
        {kFreeRotation, 0, 0, 0, 359, 359.0, "largest stored angle"},
    };
    for (const AngleCase& c : cases) {
        ChartState.orientationMode = c.mode;
        ViewParams.orientationOption = c.option;
        ChartState.mirror = c.mirror;
        ChartState.invert = c.invert;
        EXPECT_DOUBLE_EQ(DisplayedRotationAngle(c.stored), c.shown) << c.source;
    }
}

TEST_F(RotationAngleTest, TypedAnglesReduceKeepingTheirSign)
{
    const struct {
        int32_t typed;
        int32_t stored;
    } cases[] = {{200 + 180, 20}, {-400, -40}, {359, 359}, {-359, -359}, {360, 0}, {-360, 0}, {720, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ReduceTypedAngle(c.typed), c.stored) << c.typed;
}

double g_dialAngle = -1.0;

// The rotation tool must show what the user sees, not the stored angle.
TEST(RenderPassDial, RotationToolGetsTheDisplayedAngle)
{
    render_test::ResetWithStyles(400, 300);
    ViewParams.fieldSize = 36000.0f;
    ChartState.orientationMode = kFreeRotation;
    ChartState.rotationOn = 1;
    ViewParams.rotationAngle = 30;
    ChartState.mirror = 1;
    g_chartLayerHooks.rotateWinOpen = [] { return 1; };
    g_chartLayerHooks.setRotationDial = [](double rad) { g_dialAngle = rad; };
    RedrawChart();
    EXPECT_NEAR(g_dialAngle, 330.0 * kDegToRad, 1e-9) << "mirrored 30 shows as 330";
    g_chartLayerHooks = ChartLayerHooksRecord{};
}

} // namespace

// The centre and the copy the readout bar and the gotos use move together,
// the sign of the declination with them; a move also sets the readout position.
TEST(FieldNavigation, SetChartCentreMovesBothCopies)
{
    ResetChartStateDefaults();
    struct Row {
        float ra;      // seconds of time
        int32_t dec;   // arc seconds
        int32_t sign;
    } rows[] = {
        {12600.0f, 162900, 1},     // 3h 30m, +45 15'
        {0.0f, -1800, -1},         // 0h, -0 30'
        {86399.5f, 0, 1},          // the equator
        {43200.0f, -324000, -1},   // the south pole
    };
    for (const Row& r : rows) {
        SetChartCentre(r.ra, r.dec);
        EXPECT_EQ(g_chartCentreRa, r.ra);
        EXPECT_EQ(g_chartCentreDec, r.dec);
        EXPECT_EQ(g_chartCentreRaPrev, r.ra);
        EXPECT_EQ(g_lastCentreDec, r.dec);
        EXPECT_EQ(g_chartCentreDecSign, r.sign);
        EXPECT_EQ(g_readoutRa, r.ra) << "a moved centre is the readout position";
        EXPECT_EQ(g_readoutDec, r.dec);
        // The pointer then gives another place; the same centre again keeps it.
        g_readoutRa = 1234.0f;
        g_readoutDec = 5678;
        SetChartCentre(r.ra, r.dec);
        EXPECT_EQ(g_readoutRa, 1234.0f);
        EXPECT_EQ(g_readoutDec, 5678);
    }
    ResetChartStateDefaults();
}
