/*
 * Checks the gesture computations and the undo of a zoom by setting global chart state directly
 * and reading it back, without mouse events. The first fixture covers the field-size pair, band
 * zooms, position angles and the moved-label ring. The second connects the shell hooks and gives
 * the chart a size, because undoing a zoom recomputes the chart's field. Both reset the globals
 * before each test, and the second also clears the hooks afterwards so they cannot reach later
 * tests.
 */
#include "shell/view_gestures.h"

#include <gtest/gtest.h>

#include "chart/chart_layers.h"
#include "chart/readout_strip.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/init_hooks.h"
#include "settings/initialization.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/navigation/field_commands.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

class ViewGesturesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(ViewGesturesTest, PreviousFieldSizeSwapsBetweenTheLastTwoSizes)
{
    // The selector names slot A, which holds the current size, as it would after an earlier
    // change.
    ViewParams.presetToggle = 0;
    ViewParams.fieldSize = 36000.0f;
    ViewParams.fieldSizeToggleA = 36000.0f;
    // Two zooms in a row.
    ViewParams.fieldSize = 18000.0f;
    // The selector goes from 0 to 1 and 18000 lands in slot B; the second call returns it to 0 and
    // puts 9000 over the 36000 in slot A.
    SwapPreviousFieldSize();
    ViewParams.fieldSize = 9000.0f;
    SwapPreviousFieldSize();
    // Go To Previous Field Size flips the selector and loads the selected slot.
    auto previous = [] {
        ViewParams.presetToggle = ViewParams.presetToggle == 1 ? 0 : 1;
        ViewParams.fieldSize = ViewParams.presetToggle == 0 ? ViewParams.fieldSizeToggleA : ViewParams.fieldSizeToggleB;
    };
    // The selector is 0 here, so the first step loads slot B (18000) and the second loads slot A
    // (9000).
    previous();
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 18000.0f) << "the size before the second zoom";
    previous();
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 9000.0f) << "the size after it";
}

TEST_F(ViewGesturesTest, BandZoomsByItsLargerRelativeExtent)
{
    ChartState.plotLeft = 0;
    ChartState.plotTop = 0;
    ChartState.plotRight = 799;
    ChartState.plotBottom = 599;
    struct Row {
        const char* name;
        int32_t l, t, r, b;
        bool zoom;
        int32_t cx, cy;
        float field;   // source: the drag-zoom rule; plot 800 x 600, field 36000"
    };
    // For the 10 x 10 band the height decides, 10/600 against 10/800, giving 36000 * 10 / 600 =
    // 600. In the last row the band's middle is (800, 600), one pixel past the plot on both axes,
    // so it is clamped to (799, 599); its height of 200 gives a third of the field.
    const Row rows[] = {
        {"9 x 50: too narrow", 100, 100, 109, 150, false, 0, 0, 0},
        {"exactly 10 x 10 zooms", 100, 100, 110, 110, true, 105, 105, 600.0f},
        {"width twice as large relatively: the width sets the field", 0, 0, 400, 150, true, 200, 75, 18000.0f},
        {"height dominant", 10, 10, 110, 310, true, 60, 160, 18000.0f},
        {"centre held inside the plot", 700, 500, 900, 700, true, 799, 599, 12000.0f},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(BandIsZoom(row.l, row.t, row.r, row.b), row.zoom) << row.name;
        if (!row.zoom)
            continue;
        const ZoomRequest z = ZoomFromBand(row.l, row.t, row.r, row.b, 800, 600, 36000.0f);
        EXPECT_EQ(z.centreX, row.cx) << row.name;
        EXPECT_EQ(z.centreY, row.cy) << row.name;
        EXPECT_FLOAT_EQ(z.fieldSize, row.field) << row.name;
    }
}

TEST_F(ViewGesturesTest, PositionAngleFollowsEastAndWestAcrossZeroHours)
{
    struct Row {
        const char* name;
        float ra0;
        int32_t dec0;
        float ra;
        int32_t dec;
        float expected;   // degrees east of north; tolerance 0.01
    };
    // Right ascension is in seconds of time and declination in arc seconds, so 240 in the one and
    // 3600 in the other are the same step at the equator.
    const Row rows[] = {
        {"due north", 3600.0f, 0, 3600.0f, 3600, 0.0f},
        {"due east", 3600.0f, 0, 3840.0f, 0, 90.0f},
        {"due west", 3600.0f, 0, 3360.0f, 0, 270.0f},
        {"east across 0h", 86280.0f, 0, 120.0f, 0, 90.0f},
        {"west across 0h", 120.0f, 0, 86280.0f, 0, 270.0f},
    };
    for (const Row& row : rows) {
        // Every pair lies 1 degree apart (240 s of RA at the equator is 1 degree).
        const float separation = 3600.0f;
        EXPECT_NEAR(ClickPositionAngle(row.ra0, row.dec0, row.ra, row.dec, separation), row.expected, 0.01)
            << row.name;
    }
    // A separation of exactly 0.05 still counts as the same point, since the limit is inclusive.
    EXPECT_EQ(ClickPositionAngle(100.0f, 0, 100.0f, 0, 0.05f), 0.0f) << "the same point";
}

TEST_F(ViewGesturesTest, LabelDragsReuseTheObjectsEntryAndTheRingWraps)
{
    g_dsoTable = std::make_unique<DsoRecord[]>(3);
    g_dsoCount = 3;
    // Distinct designations are needed because MoveDsoLabel finds an object's entry by comparing
    // them; equal ones would share an entry.
    for (int i = 0; i < 3; ++i)
        g_dsoTable[i].designation.bytes[1] = static_cast<uint8_t>(10 + i);
    g_plottedDsoCount = 1;
    // Record 2 with the flag bits clear, so the label resolves to g_dsoTable[2].
    g_plottedDsos[0].identity = 2u << kIdRecordShift;
    g_dragLabelIndex = 0;
    ASSERT_EQ(MoveDsoLabel(10, 10), 1);
    ASSERT_EQ(MoveDsoLabel(20, 20), 1);
    EXPECT_EQ(g_movedLabelCount, 1) << "the second drag updates the entry";
    EXPECT_EQ(g_movedLabelNext, 1);
    EXPECT_TRUE((g_dsoTable[2].identity & kIdLabelMoved) != 0);

    // A full ring: the count stays 1000 and the oldest entry is overwritten next.
    g_movedLabelCount = kMovedLabelSlots;
    // Record 1 has no entry yet, so it takes the last slot and the next position wraps to 0. Its
    // designation byte, 10 + 1 = 11, shows that the right record was written there.
    g_movedLabelNext = kMovedLabelSlots - 1;
    g_plottedDsos[0].identity = 1u << kIdRecordShift;
    ASSERT_EQ(MoveDsoLabel(5, 5), 1);
    EXPECT_EQ(g_movedLabelCount, kMovedLabelSlots);
    EXPECT_EQ(g_movedLabelNext, 0);
    EXPECT_EQ(g_movedLabels[kMovedLabelSlots - 1].designation.bytes[1], 11);

    // The auxiliary flag is tested before any table lookup, so the record index of 0 left by this
    // assignment is not used.
    g_plottedDsos[0].identity = kIdAuxiliary;
    EXPECT_EQ(MoveDsoLabel(5, 5), 0) << "labels of auxiliary objects do not move";
    g_dsoTable.reset();
    g_dsoCount = 0;
}

} // namespace

namespace {

class UndoZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ConnectShellHooks();
        // This size gives the 800:600 ratio behind the field width expected after an undo.
        g_chartWidthPx = 800;
        g_chartHeightPx = 600;
    }
    void TearDown() override
    {
        // The hook records are replaced with empty ones before the final reset, so that reset runs
        // without the shell's hooks.
        g_chartHooks = ChartHooksRecord{};
        g_initHooks = InitHooksRecord{};
        g_dsoHooks = DsoHooksRecord{};
        ResetGlobalsForTest();
    }
    static void ExpectCentreAndField(float ra, int32_t dec, float field, const char* when)
    {
        EXPECT_FLOAT_EQ(g_chartCentreRa, ra) << when;
        EXPECT_EQ(g_chartCentreDec, dec) << when;
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, field) << when;
    }
};

TEST_F(UndoZoomTest, UndoPutsBackTheZoomAndDoesNothingAfterAViewLoad)
{
    const float startRa = g_chartCentreRa;
    OnUndoLastZoom();
    EXPECT_FLOAT_EQ(g_chartCentreRa, startRa) << "nothing to undo at start-up";

    // A drag zoom from 10 degrees at 1h +10 to 1 degree elsewhere.
    g_undoZoomRa = 3600.0f;
    // 3600 seconds of time is 1h and 36000 arc seconds is +10 degrees. The current centre and
    // field are then set to other values, so an undo that did nothing would fail the checks.
    g_undoZoomDec = 36000;
    g_undoZoomFieldSize = 36000.0f;
    g_chartCentreRa = 3700.0f;
    g_chartCentreDec = 37000;
    ViewParams.fieldSize = 3600.0f;
    OnUndoLastZoom();
    ExpectCentreAndField(3600.0f, 36000, 36000.0f, "undone");
    // 800 * 36000 / 600 = 48000: the field size applies to the height and the width follows the
    // chart's shape.
    EXPECT_FLOAT_EQ(ChartState.fieldWidth, 48000.0f) << "W x field / H";
    EXPECT_FLOAT_EQ(g_readoutRa, 3600.0f);
    OnUndoLastZoom();
    ExpectCentreAndField(3600.0f, 36000, 36000.0f, "the record stays, so Undo can be repeated");

    // Loading a view empties the record: Undo then leaves the loaded view
    // alone instead of jumping to 0h +0.
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    // A negative right ascension marks the record as empty; zero could not, since 0h is a valid
    // centre.
    EXPECT_LT(g_undoZoomRa, 0.0f);
    // The loaded view's own values are captured after the load, so the check does not depend on
    // what the default view contains.
    const float ra = g_chartCentreRa;
    const int32_t dec = g_chartCentreDec;
    const float field = ViewParams.fieldSize;
    OnUndoLastZoom();
    ExpectCentreAndField(ra, dec, field, "after the view load");
}

} // namespace
