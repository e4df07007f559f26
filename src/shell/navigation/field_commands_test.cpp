// Tests of the field navigation and orientation commands over a fixed chart
// state (offscreen, every redraw counted through the render pass probe),
// with the Face and Look Up centres checked against ERFA.
#include "shell/navigation/field_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/render_test_support.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/astro_time.h"
#include "settings/stored_settings.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "shell/navigation/navigation_dialogs.h"
#include "shell/navigation/orientation_dialogs.h"
#include "shell/shell_state.h"
#include "testsupport/user_input.h"

namespace {

// Both are filled by hooks the fixture installs: g_redraws through the render pass probe,
// g_frameCommands with the ids sent to the main frame, in the order they were sent.
int g_redraws = 0;
std::vector<int32_t> g_frameCommands;

void CountRedraw(RenderLayer layer)
{
    // The probe is called with a layer, so a single layer is counted; adding one for each layer
    // would make one redraw look like several.
    if (layer == kLayerBackground)
        ++g_redraws;
}

// The globals are shared by all tests in the process, so each test begins from the same layout and
// zeroed counters, and checks absolute counts rather than differences.
class FieldCommandsTest : public ::testing::Test {
protected:
    // A 2:1 plot (792 x 396 in a 796 x 400 view) at 2h +20, 10 degrees high,
    // North Up, at a fixed time.
    void SetUp() override
    {
        render_test::ResetWithStyles(796, 400);
        ClearDialogScript();
        ClearMessageScript();
        // With the PC clock off, the chart time is the Julian date below, which keeps sidereal
        // time, and so the Face and meridian results, the same on each run.
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2461000.5;
        ViewParams.siteLatitude = 48.0f;
        ViewParams.siteLongitude = 11.5f;   // positive west
        ChartState.orientationMode = kNorthUp;
        // RA is in seconds of time and Dec and field in arc seconds: 7200 s = 2h, 72000 / 3600 =
        // +20 degrees, 36000 / 3600 = 10 degrees.
        ASSERT_TRUE(render_test::LayOut(7200.0f, 72000, 36000.0f));
        RedrawChart();
        // The counters are cleared and the probe installed after this first drawing, so the
        // fixture's own redraw does not appear in a test's count.
        g_redraws = 0;
        g_frameCommands.clear();
        g_renderPassProbe = CountRedraw;
        g_chartHooks.sendMainFrameCommand = [](int32_t id, intptr_t) { g_frameCommands.push_back(id); };
    }
    void TearDown() override
    {
        // The probe is a global pointer, so it is taken off before the rotation tool is destroyed
        // and before anything else draws between tests.
        g_renderPassProbe = nullptr;
        DestroyRotateWin();
        ClearDialogScript();
    }
};

// --- pan ---

struct PanCase {
    // One row of the pan table: the state forced on the laid-out chart, the pan to make, and which
    // of three kinds of expectation applies.
    int32_t mode;
    int32_t mirror;
    int32_t invert;
    int32_t pole;          // g_visiblePole forced after the layout
    double cosDec;         // g_projCosCentreDec forced (0: keep the layout's)
    float startRa;
    PanDirection direction;
    // The pixel target applies where the pan moves the centre to a point of the projection; a
    // nonzero sign stands for a pan that changes RA alone.
    int32_t raSign;        // +1 RA grows, -1 falls, 0 the point under the pan target
    // A negative value switches this check off; a value of zero or more takes precedence over
    // raSign.
    float expectedRa;      // when >= 0: exact expectation (wrap cases)
    const char* source;
};

TEST_F(FieldCommandsTest, PanMovesByTheStepInEveryOrientation)
{
    // 69120 s is 0.8 of the 86400 s in a day. From 30000 the left step gives 99120, wrapped to
    // 12720; the right step gives -39120, wrapped to 47280. From 17280 the sum is exactly 86400,
    // which is not wrapped to 0.
    const PanCase cases[] = {
        {kNorthUp, 0, 0, 0, 0, 7200, kPanLeft, +1, -1, "east is to the left"},
        {kNorthUp, 0, 0, 0, 0, 7200, kPanRight, -1, -1, "west is to the right"},
        {kNorthUp, 1, 0, 0, 0, 7200, kPanLeft, -1, -1, "mirrored: Left decreases RA"},
        {kNorthUp, 1, 1, 0, 0, 7200, kPanLeft, +1, -1, "mirrored and inverted: Left increases RA"},
        {kNorthUp, 0, 1, 0, 0, 7200, kPanRight, +1, -1, "inverted: Right increases RA"},
        {kSouthUp, 0, 0, 0, 0, 7200, kPanLeft, +1, -1, "South Up follows the same rule"},
        {kNorthUp, 0, 0, 0, 0.0005, 30000, kPanLeft, +1, 30000 + 69120 - 86400, "|cos Dec| < 0.001: 0.8 day, wrapped"},
        {kNorthUp, 0, 0, 0, 0.0005, 30000, kPanRight, -1, 30000 - 69120 + 86400, "the same step below 0h"},
        {kNorthUp, 0, 0, 0, 0.0005, 17280, kPanLeft, +1, 86400, "exactly 24h stays (valid)"},
        {kNorthUp, 0, 0, 1, 0, 7200, kPanLeft, 0, -1, "pole in the plot: the point left of centre"},
        {kFreeRotation, 0, 0, 0, 0, 7200, kPanRight, 0, -1, "free rotation: the point right of centre"},
        {kNorthUp, 0, 0, 0, 0, 7200, kPanUp, 0, -1, "up: the point above centre"},
        {kZenithUp, 1, 0, 0, 0, 7200, kPanDown, 0, -1, "down: the point below centre"},
    };
    for (const PanCase& c : cases) {
        // Each row needs a fresh layout, since the previous pan moved the centre and changed the
        // counters. The framework's own SetUp and TearDown still run around the loop, so both have
        // to bear being repeated.
        SetUp();
        ChartState.orientationMode = c.mode;
        ChartState.mirror = c.mirror;
        ChartState.invert = c.invert;
        g_chartCentreRa = c.startRa;
        // These overrides come after the layout in SetUp, which would otherwise overwrite them;
        // they reach the near-pole branches without moving the chart to a pole.
        g_visiblePole = c.pole;
        if (c.cosDec != 0)
            g_projCosCentreDec = c.cosDec;
        // The right and bottom edges belong to the plot, hence the + 1 before halving: edges 2 and
        // 793 would give 796 / 2 = 398.
        const int32_t cx = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
        const int32_t cy = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
        // The pan step is 0.8 of the plot, cut to whole pixels: 792 gives 633 and 396 gives 316.
        // Counted from the centre, the target therefore lies outside the plot.
        const int32_t dx = static_cast<int32_t>(g_chartWidthPx * 0.8f);
        const int32_t dy = static_cast<int32_t>(g_chartHeightPx * 0.8f);
        float targetRa = 0;
        int32_t targetDec = 0;
        const int32_t tx = c.direction == kPanLeft ? cx - dx : c.direction == kPanRight ? cx + dx : cx;
        const int32_t ty = c.direction == kPanUp ? cy - dy : c.direction == kPanDown ? cy + dy : cy;
        // The target has to be read before PanField, because the pan changes the projection that
        // ChartToSky works with.
        ChartToSky(tx, ty, &targetRa, &targetDec);
        // Pixels divided by pixels per arc second give arc seconds on the sky; dividing by cos Dec
        // turns them into RA, and by 15 into seconds of time. At +20 degrees, 633 px of a 396 px,
        // 10-degree field is about 4080 s, a little over an hour.
        const double step = dx / (std::fabs(g_projCosCentreDec) * g_devicePxPerArcsec[0] * 15.0);
        const int32_t oldDec = g_chartCentreDec;
        PanField(c.direction);
        // The wrap rows are compared with a literal, because the general step formula would divide
        // by the forced tiny cosine.
        if (c.expectedRa >= 0) {
            EXPECT_FLOAT_EQ(g_chartCentreRa, c.expectedRa) << c.source;
        } else if (c.raSign != 0) {
            EXPECT_NEAR(g_chartCentreRa, c.startRa + c.raSign * step, 0.01) << c.source;
            // A pan along RA must leave the declination exactly as it was, not merely close to it.
            EXPECT_EQ(g_chartCentreDec, oldDec) << c.source;
        } else {
            EXPECT_FLOAT_EQ(g_chartCentreRa, targetRa) << c.source;
            EXPECT_EQ(g_chartCentreDec, targetDec) << c.source;
        }
        EXPECT_GE(g_chartCentreRa, 0.0f) << c.source;
        // The upper bound is inclusive because the exact 24h row ends on 86400.
        EXPECT_LE(g_chartCentreRa, 86400.0f) << c.source;
        // The remaining checks cover the move epilogue, whichever branch made the pan: the readout
        // follows the centre, the scope flag is set, and the chart is redrawn once.
        EXPECT_EQ(g_readoutRa, g_chartCentreRa) << c.source;
        EXPECT_EQ(g_chartMovedForScope, 1) << c.source;
        EXPECT_EQ(g_redraws, 1) << c.source;
        TearDown();
    }
}

TEST_F(FieldCommandsTest, PanUpInNorthUpRaisesTheDeclinationByMostOfTheField)
{
    OnPanUp();
    // 0.8 of a 10-degree field, stereographic: within a few per cent of 8 degrees.
    EXPECT_NEAR(g_chartCentreDec - 72000, 28800, 600);
    // The epilogue has to bring the readout and the remembered centre along with the move;
    // otherwise they would still hold the values from before the pan.
    EXPECT_EQ(g_readoutDec, g_chartCentreDec);
    EXPECT_EQ(g_lastCentreDec, g_chartCentreDec);
    EXPECT_EQ(g_chartCentreRaPrev, g_chartCentreRa);
}

TEST_F(FieldCommandsTest, LeftAndRightFillTheRaParts)
{
    g_projCosCentreDec = 0.0005;   // a whole-day step keeps the numbers plain
    g_chartCentreRa = 30000.0f;
    OnPanLeft();   // 30000 + 69120 - 86400 = 12720 s = 3h 32m 0s
    // The hours, minutes and seconds are held in separate variables, and the minutes not in
    // ViewParams, so each part is checked by itself.
    EXPECT_EQ(ViewParams.pickRaHours, 3);
    EXPECT_EQ(g_sexMin, 32);
    EXPECT_FLOAT_EQ(ViewParams.pickRaSeconds, 0.0f);
}

// --- zoom ---

TEST_F(FieldCommandsTest, ZoomStopsAtOneArcMinuteAndMoozAt180Degrees)
{
    // Sizes are in arc seconds: 60 is one arc minute and 648000 is 180 degrees. The width is twice
    // the field, as on the fixture's 2:1 plot, so it reaches the upper limit when the field is
    // only 90 degrees.
    const struct {
        void (*command)();
        float field;
        float width;
        float expectedField;
        int redraws;
        const char* source;
    } cases[] = {
        {OnAutoZoom, 60.0f, 120.0f, 60.0f, 0, "exactly 1': Auto Zoom does nothing"},
        {OnAutoZoom, 200.0f, 400.0f, 100.0f, 1, "above 1': halved"},
        {OnAutoMooz, 648000.0f, 1296000.0f, 648000.0f, 0, "180 degrees: Auto Mooz does nothing"},
        {OnAutoMooz, 324000.0f, 648000.0f, 324000.0f, 0, "the width at 180 degrees stops it too"},
        {OnAutoMooz, 100000.0f, 200000.0f, 200000.0f, 1, "below: doubled"},
    };
    for (const auto& c : cases) {
        // Both values are written directly, without a layout, so that a row can sit exactly on a
        // limit.
        ViewParams.fieldSize = c.field;
        ChartState.fieldWidth = c.width;
        g_redraws = 0;
        c.command();
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, c.expectedField) << c.source;
        // A zoom stopped at a limit must also skip the redraw, not just leave the size alone.
        EXPECT_EQ(g_redraws, c.redraws) << c.source;
    }
}

TEST_F(FieldCommandsTest, UndoLastZoomRestoresAndRepeatsButNotAfterALoad)
{
    // A negative RA marks an empty record. The field size beside it is deliberately usable, so a
    // command that ignored the mark would visibly zoom to one arc minute.
    g_undoZoomRa = -1.0f;   // what a view load leaves
    g_undoZoomDec = 0;
    g_undoZoomFieldSize = 60.0f;
    OnUndoLastZoom();
    EXPECT_EQ(g_redraws, 0);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 7200.0f);
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 36000.0f);

    g_undoZoomRa = 40000.0f;
    g_undoZoomDec = -100000;
    g_undoZoomFieldSize = 72000.0f;
    OnUndoLastZoom();
    OnUndoLastZoom();   // the record is kept, so Undo can be repeated
    // The first call with the empty record drew nothing, so the two restores make up the whole
    // count.
    EXPECT_EQ(g_redraws, 2);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 40000.0f);
    EXPECT_EQ(g_chartCentreDec, -100000);
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 72000.0f);
    // The record holds no width; it is derived from the field and the plot's shape, here 2 x
    // 72000.
    EXPECT_FLOAT_EQ(ChartState.fieldWidth, 144000.0f);
}

TEST_F(FieldCommandsTest, PresetAndPreviousFieldSizes)
{
    ViewParams.presetField1 = 3600.0f;
    // The toggle says which of the two remembered sizes is current; fixing it makes the preset's
    // recording start from a known slot.
    ViewParams.presetToggle = 0;
    OnGoToPresetFieldSize1();
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 3600.0f);
    EXPECT_FLOAT_EQ(ChartState.fieldWidth, 7200.0f);
    // The preset is recorded as the latest field, the 10 degrees before it as the other.
    ViewParams.fieldSizeToggleA = 36000.0f;
    OnGoToPreviousFieldSize();
    // The toggle is read after the command has run, so the check asks for the size in the slot it
    // now points to: A for 0, B otherwise.
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, ViewParams.presetToggle == 0 ? ViewParams.fieldSizeToggleA
                                                                      : ViewParams.fieldSizeToggleB);
    EXPECT_EQ(g_redraws, 2);
}

// --- centre ---

TEST_F(FieldCommandsTest, SetCenterUnchangedDoesNotRedrawAndCancelPutsTheCentreBack)
{
    // A queued step plays the user's part when the next command runs its dialog. Loading the
    // current centre and pressing OK hands back equal values, which must count as no change.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSetCenterCoordinatesDlg&>(d);
        dialog.OnLoadCurrent();
        return dialog.OnOK();
    });
    OnSetCenterCoordinates();
    EXPECT_EQ(g_redraws, 0);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 7200.0f);

    // The step alters the live centre before cancelling, so the test fails unless the centre from
    // before the dialog is restored.
    QueueDialogStep([](QDialog& d) {
        g_chartCentreRa = 1.0f;   // as a dialog's live change would
        g_chartCentreDec = 5;
        return static_cast<CSetCenterCoordinatesDlg&>(d).OnCancel();
    });
    OnSetCenterCoordinates();
    EXPECT_FLOAT_EQ(g_chartCentreRa, 7200.0f);
    EXPECT_EQ(g_chartCentreDec, 72000);
    EXPECT_EQ(g_redraws, 0);

    // The edits are found by object name, 3600 for RA and 3601 for Dec. 5h 30m is 19800 s, and -10
    // 15 30 is -(36000 + 900 + 30) = -36930 arc seconds: the sign applies to all three parts.
    QueueDialogStep([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("3600"))->setText(QStringLiteral("5 30 0"));
        d.findChild<QLineEdit*>(QStringLiteral("3601"))->setText(QStringLiteral("-10 15 30"));
        return static_cast<CSetCenterCoordinatesDlg&>(d).OnOK();
    });
    OnSetCenterCoordinates();
    EXPECT_FLOAT_EQ(g_chartCentreRa, 19800.0f);
    EXPECT_EQ(g_chartCentreDec, -36930);
    EXPECT_EQ(g_chartCentreDecSign, -1);
    EXPECT_EQ(g_readoutDec, -36930);
    EXPECT_EQ(g_redraws, 1);
}

TEST_F(FieldCommandsTest, CenterHereOnThePlotEdgeButNotOnePixelOutside)
{
    QWidget view;
    // The view is placed away from the screen's origin, so treating the global menu point as a
    // view position would give the wrong place.
    view.setGeometry(100, 50, 800, 400);
    g_chartViewHwnd = &view;
    g_contextMenuPoint = view.mapToGlobal(QPoint(ChartState.plotRight + 1, ChartState.plotTop));
    OnCenterHere();
    EXPECT_EQ(g_redraws, 0);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 7200.0f);

    // The expected sky position is taken while the chart still has its old centre; after the
    // command the same pixel shows another point.
    float ra = 0;
    int32_t dec = 0;
    ChartToSky(ChartState.plotRight, ChartState.plotTop, &ra, &dec);
    g_contextMenuPoint = view.mapToGlobal(QPoint(ChartState.plotRight, ChartState.plotTop));
    OnCenterHere();
    EXPECT_EQ(g_redraws, 1);
    EXPECT_FLOAT_EQ(g_chartCentreRa, ra);
    EXPECT_EQ(g_chartCentreDec, dec);
    // The view is a local widget, so the global pointer to it is cleared before it goes out of
    // scope.
    g_chartViewHwnd = nullptr;
}

// --- face and look up ---

// ERFA's horizon-to-equator turn with the program's sidereal time, the
// place of the mean equinox of the date carried to the chart's J2000 (the
// transpose of eraPmat76).
void ErfaCentre(double azDeg, double altDeg, double* raSec, double* decArcsec)
{
    // ERFA gives hour angle and declination from azimuth and altitude. The RA of date is the
    // sidereal time minus the hour angle, with seconds of time first turned into radians.
    double ha = 0, dec = 0;
    eraAe2hd(azDeg * ERFA_DD2R, altDeg * ERFA_DD2R, ViewParams.siteLatitude * ERFA_DD2R, &ha, &dec);
    const double lst = LocalSiderealTime(-1.0) / 86400.0 * ERFA_D2PI;
    double rmat[3][3];
    // The matrix leads from J2000 to the date; eraTrxp applies its transpose and so goes the other
    // way.
    eraPmat76(CurrentJulianDate(), 0.0, rmat);
    double vDate[3];
    double v2000[3];
    eraS2c(lst - ha, dec, vDate);
    eraTrxp(rmat, vDate, v2000);
    double ra = 0.0;
    // eraC2s returns an angle that may be negative, so eraAnp brings it into 0 to 2 pi before it
    // becomes seconds of RA.
    eraC2s(v2000, &ra, &dec);
    *raSec = eraAnp(ra) / ERFA_D2PI * 86400.0;
    *decArcsec = dec * ERFA_DR2AS;
}

TEST_F(FieldCommandsTest, FaceAndLookUpAgreeWithErfa)
{
    // The expected sizes and altitudes hold for this shape alone: a width of 180 degrees means a
    // field of 90, whose 0.5 and 0.4 are 45 and 36 degrees. Look Up's width of 90 gives a field of
    // 45, or 162000 arc seconds.
    ASSERT_EQ(g_chartWidthPx, 2 * g_chartHeightPx) << "the fixture's plot is 2:1";
    const struct {
        void (*command)();
        double azimuth;
        float field;
        float width;
        double altitude;
        const char* source;
    } cases[] = {
        {OnFaceEast, 90, 324000, 648000, 45.0, "2:1 plot: width capped at 180, centre at 0.5 x 90"},
        {OnFaceWest, 270, 324000, 648000, 45.0, "west likewise"},
        {OnFaceSouth, 180, 324000, 648000, 36.0, "0.4 of the field"},
        {OnFaceNorth, 0, 324000, 648000, 36.0, "north, turned over"},
        {OnLookUp, 0, 162000, 324000, 89.9999, "Look Up caps the width at 90 degrees"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, because the count of 33033 below is per command.
        g_frameCommands.clear();
        c.command();
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, c.field) << c.source;
        EXPECT_FLOAT_EQ(ChartState.fieldWidth, c.width) << c.source;
        double ra = 0, dec = 0;
        ErfaCentre(c.azimuth, c.altitude, &ra, &dec);
        double dRa = g_chartCentreRa - ra;
        // Takes the shorter way round the 24h circle: 86399 against 1 differs by 86398, which
        // becomes -2 s.
        dRa -= 86400.0 * std::round(dRa / 86400.0);
        // Seconds of RA times 15 and cos Dec give arc seconds on the sky, so the one-second limit
        // means the same distance at any declination.
        EXPECT_LT(std::fabs(dRa * 15.0 * std::cos(dec / ERFA_DR2AS)), 1.0) << c.source;
        EXPECT_LT(std::fabs(g_chartCentreDec - dec), 1.0) << c.source;
        EXPECT_EQ(ChartState.orientationMode, kZenithUp) << c.source;
        EXPECT_EQ(std::count(g_frameCommands.begin(), g_frameCommands.end(), 33033), 1) << c.source;
    }
}

// Center on Meridian puts the centre on the meridian of the date: ERFA's
// hour angle of the new centre (precessed to the date) is zero.
TEST_F(FieldCommandsTest, CenterOnMeridianPutsTheCentreOnTheMeridianOfTheDate)
{
    const struct {
        int32_t dec;   // arc seconds
        double jd;
        const char* source;
    } cases[] = {
        {12 * 3600, 2461420.5, "Virgo, January 2027"},
        {-60 * 3600, 2469807.5, "far south, 2050"},
        {80 * 3600, 2446066.5, "near the pole, 1985"},
    };
    // Going through the registry also checks that the command id is connected to its handler,
    // which a direct call would not.
    CommandRegistry registry;
    ConnectFieldCommands(registry);
    for (const auto& c : cases) {
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = c.jd;
        g_chartCentreDec = c.dec;
        ASSERT_TRUE(registry.Dispatch(kCmdCenterOnMeridian)) << c.source;
        // The command may change RA alone, even though the meridian is judged in coordinates of
        // the date.
        EXPECT_EQ(g_chartCentreDec, c.dec) << c.source;
        double rmat[3][3];
        eraPmat76(c.jd, 0.0, rmat);
        double v2000[3];
        double vDate[3];
        eraS2c(g_chartCentreRa / 86400.0 * ERFA_D2PI, c.dec / ERFA_DR2AS, v2000);
        // Here the matrix is applied forwards, from J2000 to the date, the reverse of ErfaCentre,
        // because the chart's new centre is the input.
        eraRxp(rmat, v2000, vDate);
        double raDate = 0.0;
        double decDate = 0.0;
        eraC2s(vDate, &raDate, &decDate);
        const double lst = LocalSiderealTime(c.jd) / 86400.0 * ERFA_D2PI;
        // eraAnpm folds the difference into -pi to pi, so a centre just past the meridian gives a
        // small negative angle rather than almost a full turn.
        const double hourAngleArcsec = eraAnpm(lst - raDate) * ERFA_DR2AS;
        // Scaling by the cosine makes this a distance on the sky: near Dec 80 degrees, where the
        // cosine is about 0.17, some 11 arc seconds of hour angle still pass.
        EXPECT_LT(std::fabs(hourAngleArcsec * std::cos(decDate)), 2.0) << c.source;
    }
}

// --- orientation ---

TEST_F(FieldCommandsTest, InvertInNorthUpSwapsToSouthUpAndBack)
{
    // In North Up and South Up the command changes the mode and leaves the invert flag at 0;
    // setting both would turn the chart over twice.
    OnInvertField();
    EXPECT_EQ(ChartState.orientationMode, kSouthUp);
    EXPECT_EQ(ChartState.invert, 0);
    OnInvertField();
    EXPECT_EQ(ChartState.orientationMode, kNorthUp);
    EXPECT_EQ(ChartState.invert, 0);
    // The mode is set directly, so the mirror command starts from Zenith Up without a redraw of
    // its own, and the total of three is two inverts and one mirror.
    ChartState.orientationMode = kZenithUp;
    OnMirrorField();
    EXPECT_EQ(ChartState.orientationMode, kFreeRotation) << "a mirrored chart cannot keep the zenith up";
    EXPECT_EQ(g_redraws, 3);
    EXPECT_EQ(g_recomputeAll, 0) << "the pass consumed the request";
}

TEST_F(FieldCommandsTest, RotateStepsTurnIntoFreeRotation)
{
    ViewParams.rotateStep = 30;
    // From North Up the steps count from 0: 30, then 60, with counterclockwise positive, and the
    // clockwise step returns to 30.
    OnRotateFieldCcw();
    OnRotateFieldCcw();
    EXPECT_EQ(ChartState.orientationMode, kFreeRotation);
    EXPECT_EQ(ViewParams.rotationAngle, 60);
    OnRotateFieldCw();
    EXPECT_EQ(ViewParams.rotationAngle, 30);
    // The stored sine must follow the angle: sin 30 degrees is 0.5.
    EXPECT_NEAR(ChartState.rotationSin, 0.5, 1e-9);
}

TEST_F(FieldCommandsTest, RejectedAngleThenCancelLeavesTheOrientationAlone)
{
    ChartState.mirror = 0;
    // Free rotation and the mirror box are chosen along with an unreadable angle. OK returns 0 and
    // keeps the dialog open, and after Cancel none of these choices may have reached the chart.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CFieldOrientationDlg&>(d);
        d.findChild<QRadioButton*>(QStringLiteral("3605"))->setChecked(true);
        d.findChild<QCheckBox*>(QStringLiteral("3601"))->setChecked(true);
        d.findChild<QComboBox*>(QStringLiteral("1123"))->setEditText(QStringLiteral("abc"));
        EXPECT_EQ(dialog.OnOK(), 0);
        return dialog.OnCancel();
    });
    // The answer is queued before the command starts, because the message appears inside the
    // dialog's OnOK.
    QueueMessageAnswer(kAnswerOk);
    OnOrientation();
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Invalid value for field rotation angle"});
    EXPECT_EQ(ChartState.mirror, 0);
    EXPECT_EQ(ChartState.orientationMode, kNorthUp);
    EXPECT_EQ(g_redraws, 0);
}

TEST_F(FieldCommandsTest, OrientationDialogStoresTheReducedAngle)
{
    // Whole turns are removed and the sign is kept: -400 becomes -40, not 320. An angle given from
    // south is half a turn off, so 200 is stored as 20.
    const struct {
        const char* typed;
        bool south;
        int32_t stored;
    } cases[] = {{"200", true, 20}, {"-400", false, -40}, {"359", false, 359}};
    for (const auto& c : cases) {
        // The step may hold the row by reference because OnOrientation runs it within the same
        // pass of the loop.
        QueueDialogStep([&c](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("3605"))->setChecked(true);
            d.findChild<QRadioButton*>(QString::fromLatin1(c.south ? "1001" : "1000"))->setChecked(true);
            d.findChild<QComboBox*>(QStringLiteral("1123"))->setEditText(QString::fromLatin1(c.typed));
            return static_cast<CFieldOrientationDlg&>(d).OnOK();
        });
        OnOrientation();
        EXPECT_EQ(ViewParams.rotationAngle, c.stored) << c.typed;
        EXPECT_EQ(ChartState.orientationMode, kFreeRotation);
    }
}

// --- the rotation tool ---

TEST_F(FieldCommandsTest, DialAnglesAboveLeftAndRight)
{
    CRotateWin win(nullptr);
    win.resize(100, 100);
    // ComputeArrow works out the dial's centre from the window size, so it has to follow resize
    // and precede AngleAt. The angle grows counterclockwise from the top, and y grows downwards.
    win.ComputeArrow();
    EXPECT_NEAR(win.AngleAt(50, 10), 0.0, 1e-12) << "straight above";
    EXPECT_NEAR(win.AngleAt(10, 50), M_PI / 2, 1e-12) << "straight left: 90 degrees";
    EXPECT_NEAR(win.AngleAt(90, 50), 3 * M_PI / 2, 1e-12) << "straight right: 270 degrees";
}

TEST_F(FieldCommandsTest, ADragEndsInFreeRotationAndRefreshesTheToolbar)
{
    ChartState.orientationMode = kSouthUp;
    ASSERT_EQ(ShowRotateWin(), 1);
    ASSERT_NE(g_rotateWin, nullptr);
    EXPECT_NEAR(g_rotateWin->dialAngle, 180.0 * kDegToRad, 1e-9) << "South Up shows the dial at 180";
    // The centre is recomputed for the new size before it is used to place the pointer 30 pixels
    // to its left, which is 90 degrees on the dial.
    g_rotateWin->resize(100, 100);
    g_rotateWin->ComputeArrow();
    const QPoint left(g_rotateWin->centre[0] - 30, g_rotateWin->centre[1]);
    QMouseEvent press(QEvent::MouseButtonPress, left, g_rotateWin->mapToGlobal(left), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g_rotateWin, &press);
    EXPECT_EQ(g_rotateWin->dragging, 1);
    // Released at the same point with no move between, so the pressed position alone has to supply
    // the angle. The orientation is checked after this event.
    QMouseEvent release(QEvent::MouseButtonRelease, left, g_rotateWin->mapToGlobal(left), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g_rotateWin, &release);
    EXPECT_EQ(g_rotateWin->dragging, 0);
    EXPECT_EQ(ChartState.orientationMode, kFreeRotation);
    EXPECT_EQ(ViewParams.rotationAngle, 90) << "the dragged angle, without South Up's 180";
    // Stops the test here if nothing was sent, since the next line reads the first element.
    ASSERT_FALSE(g_frameCommands.empty());
    EXPECT_EQ(g_frameCommands[0], 33033) << "the toolbar follows before the redraw";
    EXPECT_EQ(g_redraws, 1);
}

TEST_F(FieldCommandsTest, AWiderToolBecomesSquareATallerOneStays)
{
    ASSERT_EQ(ShowRotateWin(), 1);
    // The first size is wider than tall and has to be corrected to equal sides; which side results
    // is left open. The second is taller than wide and must be kept as given.
    g_rotateWin->resize(200, 120);
    EXPECT_EQ(g_rotateWin->width(), g_rotateWin->height());
    g_rotateWin->resize(100, 180);
    EXPECT_EQ(g_rotateWin->width(), 100);
    EXPECT_EQ(g_rotateWin->height(), 180);
}

// --- every menu command opens its dialog ---

TEST_F(FieldCommandsTest, EachDialogCommandRunsItsDialog)
{
    CommandRegistry registry;
    ConnectFieldCommands(registry);
    // Pan Overlap and the zoom preset options are document commands, not among the field command
    // ids, so their handlers need this second registration.
    ConnectDocumentCommands(registry);
    const struct {
        int32_t id;
        const char* title;
    } cases[] = {
        {kCmdSetFieldSize, "Set Field Size"},
        {kCmdSetCenterCoordinates, "Set Center Coordinates"},
        {kCmdOrientation, "Field Orientation"},
        {kCmdSetPanOverlap, "Pan Overlap"},
        {kCmdZoomPresetOptions, "Zoom / Preset Field Options"},
    };
    for (const auto& c : cases) {
        // Forgets the previous row's dialog, so DialogsRun lists just the one this command opened.
        ClearDialogScript();
        QueueDialogStep([](QDialog&) { return int32_t{kDialogCancel}; });
        ASSERT_TRUE(registry.Dispatch(c.id)) << c.title;
        EXPECT_EQ(DialogsRun(), std::vector<std::string>{c.title});
    }
    EXPECT_EQ(g_redraws, 0) << "cancelled dialogs change nothing";
}

// Set Center Coordinates as the user gives it: the RA and Dec typed in the
// shown dialog and OK clicked. Only the Dec sign in front may make a part
// negative; a negative minute or second (or hour, or degree after the sign)
// gets the field's range message and the field stays focused for another
// try, and a correct entry is then taken.
TEST_F(FieldCommandsTest, SetCenterCoordinatesRefusesNegativeParts)
{
    const char* const raRange = "RA is out of range.\nValid range is 0 to 23.999999h.";
    const char* const decRange = "Dec is out of range.\nValid range is +/- 89d 59'.";
    // The first, third and fourth entries add up to a value within range: -1h and 90m make 0h 30m,
    // for example. Checking the total would accept them, so each part has to be tested.
    static const struct {
        const char* ra;
        const char* dec;
        const char* message;
        const char* source;
    } rows[] = {
        {"12 -30 0", "5 0 0", raRange, "would be 11h 30m"},
        {"12 30 -10", "5 0 0", raRange, "a negative second"},
        {"-1 90 0", "5 0 0", raRange, "a negative hour the minutes outweigh"},
        {"12 30 0", "5 -70 0", decRange, "would be +3 50'"},
        {"12 30 0", "-5 0 -30", decRange, "a negative second after the southern sign"},
        {"12 30 0", "--5 0 0", decRange, "a second sign"},
    };
    CommandRegistry registry;
    ConnectFieldCommands(registry);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source);
        ClearMessageScript();
        // Restores a centre different from the corrected entry, so each row proves that the second
        // OK moved the chart.
        g_chartCentreRa = 7200.0f;
        g_chartCentreDec = 72000;
        static const char* focusedAfterRefusal = nullptr;
        // The step has no captures and reads the row through this static pointer. The initializer
        // runs on the first pass only; the assignment below moves it to the current row.
        static const auto* current = &rows[0];
        current = &row;
        QueueDialogStep([](QDialog& d) {
            // The dialog is really shown, so that the click and the focus check behave as they do
            // for a user.
            EXPECT_TRUE(ShowAsExecShows(&d));
            auto* ra = d.findChild<QLineEdit*>(QStringLiteral("3600"));
            auto* dec = d.findChild<QLineEdit*>(QStringLiteral("3601"));
            ra->setText(QString::fromLatin1(current->ra));
            dec->setText(QString::fromLatin1(current->dec));
            QWidget* ok = d.findChild<QPushButton*>(QString::number(kDialogOk));
            ClickAsUser(ok);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            // Read before the texts are corrected and OK is clicked again, while the focus is
            // still where the refusal left it.
            focusedAfterRefusal = d.focusWidget() == ra ? "RA" : d.focusWidget() == dec ? "Dec" : "";
            ra->setText(QStringLiteral("12 30 0"));
            dec->setText(QStringLiteral("-5 0 30"));
            ClickAsUser(ok);
            d.hide();
            // Passes the command the result set by the second click, so the corrected entry is
            // applied as after a normal run.
            return d.result();
        });
        ASSERT_TRUE(registry.Dispatch(kCmdSetCenterCoordinates));
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
        // Compares pointers, not text; this works because the rows store the same raRange pointer.
        EXPECT_STREQ(focusedAfterRefusal, row.message == raRange ? "RA" : "Dec");
        EXPECT_FLOAT_EQ(g_chartCentreRa, 12.5f * 3600.0f) << "the corrected entry is taken";
        // -5 0 30 is -(18000 + 30) = -18030 arc seconds: the leading sign covers the seconds too.
        EXPECT_EQ(g_chartCentreDec, -(5 * 3600 + 30));
    }
}

} // namespace
