/*
 * Drives overlay placement from command to stored overlay and checks the shared globals after each
 * step. The fixture lays out a known plot, connects the placement hooks and sends synthetic Qt
 * events to a real chart view, so clicks, moves and keys take the view's own path to the shape
 * being placed. Table tests cover the start checks and the CCD corner geometry; the later tests
 * cover following the mouse, fixing or cancelling, sky positions, timed turning and painting.
 * Everything lives in globals, so table rows that start a placement first end the one before, and
 * sizes wanted in pixels are divided by px to get arc seconds.
 */
#include "shell/overlays/overlay_placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "platform/message_box.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/chart_view.h"
#include "ui/command_registry.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

// Gives the layout the same 804 x 604 client area that SetUp gives the view, so mouse positions
// and plot positions share one pixel grid.
void FakeClient(ClientRect* rect) { *rect = ClientRect{0, 0, 804, 604}; }

// A chart of 10 degrees high on an 800 x 600 plot at (2, 2)-(802, 602).
class OverlayPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals outlive a test, so they are reset before the hooks and settings below are put in
        // place.
        ResetGlobalsForTest();
        ClearMessageScript();
        g_chartHooks.getChartClientRect = FakeClient;
        ConnectOverlayPlacementHooks();
        ChartState.readoutBarPosition = 0;
        ViewParams.fieldSize = 36000.0f;
        g_chartCentreRa = 20000.0f;
        g_chartCentreDec = 100000;
        view.resize(804, 604);
        ASSERT_EQ(ComputePlotLayout(), kPlotReady);
        // Read only after the layout has succeeded, since the scale depends on field and plot
        // size: 600 pixels over 36000 arc seconds is about 1/60 pixel per arc second.
        px = g_devicePxPerArcsec[0];
        ASSERT_GT(px, 0.0f);
    }
    void TearDown() override
    {
        ResetOverlayPlacement();
        g_chartHooks = ChartHooksRecord{};
        // A test may have pointed this at a registry on its own stack, which is gone by now.
        g_commandRegistry = nullptr;
    }

    // Synthetic input through the view's own Qt event handlers.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::NoButton)
    {
        const QPointF p(x, y);
        // Qt reports the buttons still down after the event: a press includes its own button, a
        // release of the only button leaves none, and a plain move has none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, view.mapToGlobal(p), button, held, Qt::NoModifier);
        // Delivery is synchronous, so the handlers have finished and the globals can be checked as
        // soon as this returns.
        QApplication::sendEvent(&view, &event);
    }
    // Moves without a button. Qt drops these for a widget that has no mouse tracking, so they
    // arrive only while the view has tracking on.
    void Move(int x, int y) { Mouse(QEvent::MouseMove, x, y); }
    void Click(Qt::MouseButton button, int x, int y)
    {
        Mouse(QEvent::MouseButtonPress, x, y, button);
        Mouse(QEvent::MouseButtonRelease, x, y, button);
    }
    void Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // Keeps the event loop running for at least ms milliseconds so that timers can fire; a plain
    // sleep would hold them back.
    static void PumpFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Returns an empty string when nothing was shown, so a missing message fails the comparison
    // instead of reading the back of an empty list.
    std::string LastMessage() const { return MessagesShown().empty() ? "" : MessagesShown().back(); }

    COv5View view;
    float px = 0.0f;
};

// --- the start checks, one table per kind ---

TEST_F(OverlayPlacementTest, EyepieceStartChecks)
{
    std::vector<int32_t> sent;
    CommandRegistry registry;
    g_commandRegistry = &registry;
    // The handler lambda captures nothing and reaches the vector through this static pointer,
    // which is set anew on each run because the vector is local.
    static std::vector<int32_t>* record = nullptr;
    record = &sent;
    registry.Connect(32891, [] { record->push_back(32891); });

    // The field is a diameter, halved and truncated: 8.5 / 2 = 4.25 gives radius 4, while 7.9 / 2
    // = 3.95 gives 3. The fractions keep float rounding from tipping a row over the limit.
    const float fits = 8.5f / px;     // radius 4 pixels: the smallest circle allowed
    const float tiny = 7.9f / px;     // radius 3 pixels: refused as too large a field
    // The 1.3 rows straddle the chart height of 36000 arc seconds: 36000 / 1.3 is about 27692, so
    // 10 more gives about 36013 and is refused, 10 less gives about 35987 and starts. countAfter
    // stays 0 for a started row because only fixing adds a circle. Centred mode replaces the four
    // circles by one, and Erase All empties the list before the size check, so a refusal still
    // leaves 0.
    struct Row {
        const char* what;
        int32_t selected, placedMode, count;
        float trueField;
        bool eraseAll;
        OverlayStartResult expect;
        int32_t countAfter;
        const char* message;   // the refusal shown, "" none
    } rows[] = {
        {"no eyepiece opens Select Eyepiece", -1, 1, 0, 1800, false, kOverlayNoEyepiece, 0, ""},
        {"centred mode only shows one", 0, 0, 4, 1800, false, kOverlayCentred, 1, ""},
        {"the eleventh is refused", 0, 1, 10, 1800, false, kOverlayAtLimit, 10,
         "Maximum number of Eyepiece FOV circles already plotted.\nUse Clear All/Add New."},
        {"field x 1.3 above the chart", 0, 1, 0, 36000.0f / 1.3f + 10.0f, false, kOverlayFieldTooSmall, 0,
         "Field is too small to display  Eyepiece Circle."},
        {"field x 1.3 just inside", 0, 1, 0, 36000.0f / 1.3f - 10.0f, false, kOverlayStarted, 0, ""},
        {"radius 3 pixels", 0, 1, 0, tiny, false, kOverlayFieldTooLarge, 0,
         "Field is too large to display  Eyepiece Circle."},
        {"radius 4 pixels", 0, 1, 0, fits, false, kOverlayStarted, 0, ""},
        {"erase all is never refused for the count", 0, 1, 10, 1800, true, kOverlayStarted, 0, ""},
        {"erase all empties even when the size is refused", 0, 1, 3, tiny, true, kOverlayFieldTooLarge, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A placement left running by the previous row would make the next start answer
        // kOverlayBusy.
        ResetOverlayPlacement();
        ClearMessageScript();
        sent.clear();
        ViewParams.eyepieceSel = r.selected;
        g_eyepieceCirclePlaced = r.placedMode;
        g_eyepieceCircleCount = r.count;
        g_eyepieceTrueField = r.trueField;
        EXPECT_EQ(StartOverlayCommand(kOverlayEyepiece, r.eraseAll), r.expect);
        EXPECT_EQ(g_eyepieceCircleCount, r.countAfter);
        EXPECT_EQ(g_eyepiecePlacing, r.expect == kOverlayStarted ? 1 : 0);
        if (*r.message != '\0') {
            EXPECT_EQ(LastMessage(), r.message);
        }
        // Select Eyepiece must be sent exactly once when no eyepiece is selected, and not at all
        // in the other rows.
        EXPECT_EQ(sent.size(), r.expect == kOverlayNoEyepiece ? 1u : 0u);
    }
}

TEST_F(OverlayPlacementTest, FinderTelradAndCcdStartChecks)
{
    // Size limits, worked out: a finder of 8 degrees x 1.3 is 10.4 against a 10 degree chart, and
    // a Telrad ring of 500' x 1.3 is 650' against 600'. The CCD limit of 3 pixels applies to the
    // untruncated half size, so 3.2 starts although it would truncate to 3. The rows without a
    // finder field leave the message empty because it is matched in part further down.
    struct Row {
        const char* what;
        OverlayKind kind;
        bool eraseAll;
        int32_t count;
        float size;    // finder degrees, Telrad inner ring arc minutes, CCD half width pixels
        OverlayStartResult expect;
        const char* message;
    } rows[] = {
        {"finder: 4 degrees fits", kOverlayFinder, false, 0, 4.0f, kOverlayStarted, ""},
        {"finder: the eleventh", kOverlayFinder, false, 10, 4.0f, kOverlayAtLimit,
         "Maximum number of Finder FOV circles already plotted.\nUse Clear All/Add New."},
        {"finder: 8 degrees x 1.3 above 10", kOverlayFinder, false, 0, 8.0f, kOverlayFieldTooSmall,
         "Field is too small to display Finder Circle."},
        // A finder without a field used to give a negative circle.
        {"finder: no field", kOverlayFinder, false, 0, -1.0f, kOverlayNoFinderField, ""},
        {"finder: no field, erase all", kOverlayFinder, true, 2, -1.0f, kOverlayNoFinderField, ""},
        {"telrad: 30' fits", kOverlayTelrad, false, 0, 30.0f, kOverlayStarted, ""},
        {"telrad: the eleventh", kOverlayTelrad, false, 10, 30.0f, kOverlayAtLimit,
         "Maximum number of Telrad FOV circles already plotted.\nUse Clear All/Add New."},
        {"telrad: 500' x 1.3 above 600'", kOverlayTelrad, false, 0, 500.0f, kOverlayFieldTooSmall,
         "Field is too small to display Telrad Circles."},
        {"telrad: erase all at ten", kOverlayTelrad, true, 10, 30.0f, kOverlayStarted, ""},
        {"ccd: 15 px fits", kOverlayCcd, false, 0, 15.0f, kOverlayStarted, ""},
        {"ccd: the eleventh", kOverlayCcd, false, 10, 15.0f, kOverlayAtLimit,
         "Maximum number of CCD frames already plotted.\nUse Clear All/Add New."},
        {"ccd: half size 3.0 px", kOverlayCcd, false, 0, 3.0f, kOverlayFieldTooLarge,
         "CCD frame size is too small for this field."},
        {"ccd: half size 3.2 px", kOverlayCcd, false, 0, 3.2f, kOverlayStarted, ""},
        {"ccd: half size above the plot height", kOverlayCcd, false, 0, 602.0f, kOverlayFieldTooSmall,
         "Field is too small to display CCD Frame."},
        // With ten frames placed, a frame the field cannot show says so first.
        {"ccd: the eleventh, too small for the field", kOverlayCcd, false, 10, 3.0f, kOverlayFieldTooLarge,
         "CCD frame size is too small for this field."},
        {"ccd: the eleventh, larger than the plot", kOverlayCcd, false, 10, 602.0f, kOverlayFieldTooSmall,
         "Field is too small to display CCD Frame."},
        {"ccd: erase all at ten", kOverlayCcd, true, 10, 15.0f, kOverlayStarted, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ResetOverlayPlacement();
        ClearMessageScript();
        g_selectedFinder = 1;
        // The kinds not under test get sizes that fit, so every row sets the full state and does
        // not depend on the one before.
        g_finderFields[1] = r.kind == kOverlayFinder ? r.size : 4.0f;
        ViewParams.telradRing1 = r.kind == kOverlayTelrad ? r.size : 30.0f;
        ViewParams.telradRing2 = 0.0f;   // not drawn
        g_ccdUnits = 2;                  // arc seconds in use
        // With arc seconds in use, the value divided by px comes back as r.size pixels once the
        // command applies the screen scale.
        g_ccdValueB = (r.kind == kOverlayCcd ? r.size : 15.0f) / px;
        g_ccdChipHalfHeight = 10.0f / px;
        g_finderCircleCount = g_telradCount = g_ccdFrameCount = 0;
        // Indexed by OverlayKind, so the order must follow the enumerator values: eyepiece,
        // Telrad, finder, CCD.
        int32_t* counts[4] = {&g_eyepieceCircleCount, &g_telradCount, &g_finderCircleCount, &g_ccdFrameCount};
        *counts[r.kind] = r.count;
        EXPECT_EQ(StartOverlayCommand(r.kind, r.eraseAll), r.expect);
        EXPECT_EQ(OverlayPlacing(), r.expect == kOverlayStarted ? 1 : 0);
        if (*r.message != '\0') {
            EXPECT_EQ(LastMessage(), r.message);
        }
        // Here even Erase All must leave the two placed circles alone, unlike an eyepiece refused
        // for its size, whose list is already emptied.
        if (r.expect == kOverlayNoFinderField) {
            EXPECT_NE(LastMessage().find("Select Finder..."), std::string::npos);
            EXPECT_EQ(*counts[r.kind], r.count) << "nothing placed or erased";
        }
        if (r.expect == kOverlayStarted && r.eraseAll) {
            EXPECT_EQ(*counts[r.kind], 0);
        }
    }
    // The radii of the started shapes: finder 4 degrees and Telrad rings.
    ResetOverlayPlacement();
    // Finder 1 is still selected from the loop, and its last row left the Telrad rings at 30' and
    // 0 and the finder and Telrad counts at 0, so both starts below pass their checks.
    g_finderFields[1] = 4.0f;
    ASSERT_EQ(StartOverlayCommand(kOverlayFinder, false), kOverlayStarted);
    // Degrees of diameter to arc seconds of radius is 3600 / 2 = 1800, so 4 degrees is 7200 arc
    // seconds, about 120 pixels. For the Telrad, arc minutes take 60 / 2 = 30, so 30' is 900 arc
    // seconds, about 15 pixels.
    EXPECT_EQ(g_finderRubberBandRadius, static_cast<int32_t>(4.0f * 1800.0f * px));
    ResetOverlayPlacement();
    ASSERT_EQ(StartOverlayCommand(kOverlayTelrad, false), kOverlayStarted);
    EXPECT_EQ(g_telradRubberBandRadius1, static_cast<int32_t>(30.0f * 30.0f * px));
    EXPECT_EQ(g_telradRubberBandRadius2, -1) << "a ring of 0 is not drawn";
}

// --- Rotate ---

struct CornerCase {
    // One layout to check. Screen y grows downward, so a positive y offset lies below the centre.
    const char* what;
    int32_t angle;
    int32_t guiderPosition;
    int32_t x[4], y[4];      // main corners, offsets from the centre
    int32_t gx, gy;          // guider centre, offset from the centre
};

TEST_F(OverlayPlacementTest, RotateLaysOutCornersAndGuider)
{
    // Half sizes 20 x 10 px, guider offset 40 px; worked by hand from
    // corner k = (X + int(u c + v s), Y + int(v c - u s)). With the degree
    // factor in float, cos 90 lands a hair below
    // 0, so the corners where the two terms do not cancel exactly truncate
    // one pixel short.
    const CornerCase cases[] = {
        {"angle 0", 0, 2, {-20, 20, 20, -20}, {10, 10, -10, -10}, 0, 40},
        {"angle 90", 90, 2, {10, 9, -10, -9}, {20, -20, -20, 20}, 40, 0},
        {"guider N above", 0, 0, {-20, 20, 20, -20}, {10, 10, -10, -10}, 0, -40},
        {"guider E left", 0, 1, {-20, 20, 20, -20}, {10, 10, -10, -10}, -40, 0},
        {"guider S below", 0, 2, {-20, 20, 20, -20}, {10, 10, -10, -10}, 0, 40},
        {"guider W right", 0, 3, {-20, 20, 20, -20}, {10, 10, -10, -10}, 40, 0},
    };
    // A local shape is enough, because Rotate reads and writes only the shared globals and no
    // placement has to be running.
    CCcdFrameShape shape;
    // Corner 2 at 90 degrees shows the short pixel: u = 20, v = 10 gives x just under 10, which
    // truncates to 9, and y = -20. The guider turns with the frame: position 2 lies 40 below the
    // centre at angle 0 and 40 to the right at 90.
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_ccdRubberBandX = 400;
        g_ccdRubberBandY = 300;
        // The pixel sizes are set directly, so the expected corners do not depend on the chart
        // scale.
        g_ccdHalfWidthPx = 20.0f;
        g_ccdHalfHeightPx = 10.0f;
        g_ccdGuiderHalfWidthPx = 5.0f;
        g_ccdGuiderHalfHeightPx = 3.0f;
        g_ccdGuiderOffsetPx = 40.0f;
        g_ccdGuiderPosition = c.guiderPosition;
        g_ccdFrameAngle = c.angle;
        // A step of 0 lays out the corners without changing the angle under test.
        shape.Rotate(0);
        const CcdCornersRecord& k = g_ccdCorners;
        const int32_t xs[4] = {k.x1, k.x2, k.x3, k.x4};
        const int32_t ys[4] = {k.y1, k.y2, k.y3, k.y4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(xs[i] - 400, c.x[i]) << "corner " << i + 1;
            EXPECT_EQ(ys[i] - 300, c.y[i]) << "corner " << i + 1;
        }
        EXPECT_EQ(g_ccdGuiderCentreX - 400, c.gx);
        EXPECT_EQ(g_ccdGuiderCentreY - 300, c.gy);
    }
}

TEST_F(OverlayPlacementTest, RotateWrapsAndTheNextFrameKeepsTheAngle)
{
    CCcdFrameShape shape;
    const struct {
        int32_t from, step, to;
    } steps[] = {{355, 5, 360}, {360, 5, 5}, {0, -5, 355}, {3, -5, 358}};
    for (const auto& s : steps) {
        g_ccdFrameAngle = s.from;
        shape.Rotate(s.step);
        EXPECT_EQ(g_ccdFrameAngle, s.to) << s.from << " + " << s.step;
    }
    // A frame turned to 45 degrees and fixed: the next one starts at 45.
    g_ccdUnits = 2;
    g_ccdValueB = 15.0f / px;
    g_ccdChipHalfHeight = 10.0f / px;
    // With action 1 a left click fixes the frame; with 0 it would turn it and the count below
    // would stay 0.
    g_ccdRightButtonAction = 1;
    g_ccdFrameAngle = 45;
    ASSERT_EQ(StartOverlayCommand(kOverlayCcd, false), kOverlayStarted);
    Click(Qt::LeftButton, 300, 300);
    EXPECT_EQ(g_ccdFrameCount, 1);
    ASSERT_EQ(StartOverlayCommand(kOverlayCcd, false), kOverlayStarted);
    EXPECT_EQ(g_ccdFrameAngle, 45);
    // Unturned, corner 1 lies 15 pixels left of the centre. At 45 degrees its offset is (-15 + 10)
    // x 0.707, about -3.5.
    EXPECT_NE(g_ccdCorners.x1 - g_ccdRubberBandX, -15) << "laid out turned, not square";
}

// --- placing through the view's handlers ---

TEST_F(OverlayPlacementTest, OutlineFollowsMovesInsideThePlotOnly)
{
    ASSERT_EQ(StartOverlayCommand(kOverlayTelrad, false), kOverlayStarted);
    // The plot starts at 2 and is 800 x 600, so its centre is 2 + 400 = 402 and 2 + 300 = 302.
    EXPECT_EQ(g_telradRubberBandX, 402);   // plot centre
    EXPECT_EQ(g_telradRubberBandY, 302);
    EXPECT_EQ(g_overlayRubberBandActive, 1);
    EXPECT_EQ(g_overlayPlacementPending, 1);
    Move(100, 120);
    EXPECT_EQ(g_telradRubberBandX, 100);
    EXPECT_EQ(g_telradRubberBandY, 120);
    // A move outside the plot is ignored as a whole, not clamped: clamping would pull x to the
    // right edge near 802, but the outline stays at 100, 120.
    Move(900, 120);   // right of the plot
    Move(100, 1);     // above it
    EXPECT_EQ(g_telradRubberBandX, 100);
    EXPECT_EQ(g_telradRubberBandY, 120);
}

TEST_F(OverlayPlacementTest, EscCancelsOtherKeysAndClicksFixRightButtonCancels)
{
    g_selectedFinder = 0;
    g_finderFields[0] = 4.0f;
    struct Row {
        const char* what;
        int action;   // 0 Esc, 1 Enter, 2 left click, 3 right click
        int32_t countAfter;
    } rows[] = {{"Esc", 0, 0}, {"another key", 1, 1}, {"left click", 2, 1}, {"right button", 3, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_finderCircleCount = 0;
        ASSERT_EQ(StartOverlayCommand(kOverlayFinder, false), kOverlayStarted);
        // Moving first puts the outline away from the plot centre, as in real use, before the
        // placement ends.
        Move(200, 150);
        switch (r.action) {
        // The placement hook expects 27 for Esc, which is not the value of Qt::Key_Escape, so this
        // also checks the view's translation of the key.
        case 0: Key(Qt::Key_Escape); break;
        case 1: Key(Qt::Key_Return); break;
        case 2: Click(Qt::LeftButton, 200, 150); break;
        default: Click(Qt::RightButton, 200, 150); break;
        }
        // Fixing and cancelling differ only in the count; both must clear the flags and the shape
        // pointer, or the view would go on handing its input to a finished placement.
        EXPECT_EQ(g_finderCircleCount, r.countAfter);
        EXPECT_EQ(OverlayPlacing(), 0);
        EXPECT_EQ(g_overlayRubberBandActive, 0);
        EXPECT_EQ(g_overlayPlacementPending, 0);
        EXPECT_EQ(g_finderShape, nullptr);
    }
}

TEST_F(OverlayPlacementTest, FixedPositionFollowsTheSkyThroughPanZoomAndTurn)
{
    g_selectedFinder = 0;
    g_finderFields[0] = 1.0f;
    ASSERT_EQ(StartOverlayCommand(kOverlayFinder, false), kOverlayStarted);
    Move(250, 180);
    Click(Qt::LeftButton, 250, 180);
    ASSERT_EQ(g_finderCircleCount, 1);
    // The stored sky position is copied here because it is the reference for each projection
    // below.
    const float ra = g_finderCircleRa[0];
    const int32_t dec = g_finderCircleDec[0];
    // Lays out the plot again before projecting, since the tests change centre, field and angle in
    // between. One pixel of tolerance covers the rounding from pixel to sky and back. A failing
    // ASSERT leaves only this lambda, not the test.
    const auto projectsTo = [&](int32_t wantX, int32_t wantY) {
        ASSERT_EQ(ComputePlotLayout(), kPlotReady);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ProjectToChart(ra, dec, &x, &y));
        // Plot coordinates against view pixels.
        EXPECT_LE(std::abs(x + ChartState.plotLeft - wantX), 1);
        EXPECT_LE(std::abs(y + ChartState.plotTop - wantY), 1);
    };
    projectsTo(250, 180);

    // Pan so that the placed circle's position becomes the centre.
    const float oldRa = g_chartCentreRa;
    const int32_t oldDec = g_chartCentreDec;
    // With the circle's own position as the chart centre, it must project to the plot centre, 402,
    // 302.
    SetChartCentreFromClick(ra, dec);
    projectsTo(402, 302);
    // Zoom in by four and turn the chart: the circle moves with its stars...
    ViewParams.fieldSize = 9000.0f;
    ChartState.orientationMode = kFreeRotation;
    ViewParams.rotationAngle = 90;
    g_chartCentreRa = oldRa;
    g_chartCentreDec = oldDec;
    // The sign of the declination is held apart from its value, so the two must be restored
    // together.
    g_chartCentreDecSign = oldDec < 0 ? -1 : 1;
    ASSERT_EQ(ComputePlotLayout(), kPlotReady);
    int32_t x = 0, y = 0;
    // The click lay 152 pixels left of the centre and 122 above it. Four times the scale makes
    // that about 608 and 488, beyond the half plot of 400 x 300, so the point may not project at
    // all; if it does, it must not be at the old pixel.
    if (ProjectToChart(ra, dec, &x, &y)) {
        EXPECT_FALSE(std::abs(x + ChartState.plotLeft - 250) <= 1 && std::abs(y + ChartState.plotTop - 180) <= 1);
    }
    // ...and comes back to the click pixel on the first chart.
    ViewParams.fieldSize = 36000.0f;
    // Free rotation stays switched on, so this also shows that an angle of 0 gives the same chart
    // as the first one.
    ViewParams.rotationAngle = 0;
    projectsTo(250, 180);
}

TEST_F(OverlayPlacementTest, CcdFrameTurnsWhileAButtonIsHeld)
{
    g_ccdUnits = 2;
    g_ccdValueB = 30.0f / px;
    g_ccdChipHalfHeight = 20.0f / px;
    g_ccdRightButtonAction = 0;   // "Rotate Frame"
    g_ccdFrameAngle = 0;
    ASSERT_EQ(StartOverlayCommand(kOverlayCcd, false), kOverlayStarted);
    EXPECT_EQ(g_overlayPlacementPending, 0) << "a frame leaves the context menu alone";

    Mouse(QEvent::MouseButtonPress, 300, 300, Qt::LeftButton);
    EXPECT_EQ(g_ccdFrameAngle, 5) << "one step at once";
    // 100 ms lies inside the 150 ms pause, so the angle must still be the first step.
    PumpFor(100);
    EXPECT_EQ(g_ccdFrameAngle, 5) << "then a pause of 150 ms";
    // Now at least 350 ms have passed since the press, enough for one repeat or more. The number
    // of repeats depends on timer accuracy, so only the lower bound of 10 is checked and the angle
    // reached is kept for the comparisons below.
    PumpFor(250);
    const int32_t held = g_ccdFrameAngle;
    EXPECT_GE(held, 10);
    Mouse(QEvent::MouseButtonRelease, 300, 300, Qt::LeftButton);
    EXPECT_FALSE(CcdFrameTurning());
    PumpFor(100);
    EXPECT_EQ(g_ccdFrameAngle, held) << "the release ends the turning";
    EXPECT_EQ(OverlayPlacing(), 1) << "a click turns, it does not fix";

    Mouse(QEvent::MouseButtonPress, 300, 300, Qt::RightButton);
    // Read straight after the press, before the event loop can run a repeat, so exactly one step
    // back is expected.
    EXPECT_EQ(g_ccdFrameAngle, held - 5) << "the right button turns back";
    Mouse(QEvent::MouseButtonRelease, 300, 300, Qt::RightButton);
    EXPECT_EQ(OverlayPlacing(), 1);

    Key(Qt::Key_Space);   // the only way to fix a frame in this mode
    EXPECT_EQ(g_ccdFrameCount, 1);
    EXPECT_EQ(OverlayPlacing(), 0);
}

TEST_F(OverlayPlacementTest, TheViewPaintsTheOutlineOverTheImageOnly)
{
    // A plain white image of the view's size, marked valid and matching the cached size, gives the
    // paint handler a known background on which only the outline can change a pixel.
    g_chartImage = QImage(804, 604, QImage::Format_RGB32);
    g_chartImage.fill(Qt::white);
    g_offscreenValid = 1;
    g_paintCacheWidth = 804;
    g_paintCacheHeight = 604;
    g_selectedFinder = 0;
    g_finderFields[0] = 2.0f;
    ASSERT_EQ(StartOverlayCommand(kOverlayFinder, false), kOverlayStarted);
    g_offscreenValid = 1;   // no redraw asked for by the start
    // About 60 pixels here: 2 degrees x 1800 arc seconds at 1/60 pixel each. The check that
    // follows keeps the centre pixel well clear of the outline.
    const int32_t r = g_finderRubberBandRadius;
    ASSERT_GT(r, 10);
    // Grabbing runs the view's paint handler into a pixmap. The conversion to RGB32 makes the
    // pixels comparable with qRgb values whatever format the platform uses.
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(402 + r, 302), qRgb(0, 0, 0)) << "inverted on the circle";
    EXPECT_EQ(shot.pixel(402, 302), qRgb(255, 255, 255)) << "untouched inside";
    // The row through the centre crosses the circle at 402 - r and 402 + r, so an outline drawn
    // into the backing image would show up here.
    for (int x = 0; x < 804; ++x)
        ASSERT_EQ(g_chartImage.pixel(x, 302), qRgb(255, 255, 255)) << "the backing image stays clean";
}

} // namespace
