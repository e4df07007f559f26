#include <gtest/gtest.h>

#include "chart/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/view_params.h"
#include "shell/artwork.h"
#include "shell/toolbar_layout.h"
#include "shell/toolbar_state.h"
#include "testsupport/globals_reset.h"

namespace {

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

const ButtonState* At(const std::vector<ButtonState>& states, int position)
{
    for (const ButtonState& s : states)
        if (s.position == position)
            return &s;
    return nullptr;
}

TEST_F(ToolbarTest, BarsHaveTheirButtonListsAndStrips)
{
    struct Row {
        const char* title;
        size_t count;     // source: the toolbar table's button counts
        int32_t images;   // normal half of the strip (= the night-vision offset)
    };
    const Row rows[] = {{"Orientation", 17, 23},   {"Field Size/Location", 15, 14}, {"Overlays", 6, 12},
                        {"FOV Guides", 9, 12},     {"DSOs", 13, 19},                {"Stars", 17, 24},
                        {"Double Stars", 5, 9},    {"Variable Stars", 5, 9},        {"Solar System", 15, 16},
                        {"Animation", 16, 25}};
    const auto& bars = ToolbarDefinitions();
    for (int i = 0; i < kToolbarCount; ++i) {
        const ToolbarDefinition& bar = bars[static_cast<size_t>(i)];
        EXPECT_STREQ(bar.title, rows[i].title);
        EXPECT_EQ(bar.buttons.size(), rows[i].count) << bar.title;
        EXPECT_EQ(bar.normalImages, rows[i].images) << bar.title;
        EXPECT_EQ(ToolbarGlyphCount(i), rows[i].images) << bar.title << ": artwork and strip disagree";
        EXPECT_EQ(ToolbarCreationIndex(bar.visibility), i);
    }
}

TEST_F(ToolbarTest, BarsWrapOnlyWhenTheyPassTheFrameEdge)
{
    // Frame 0..300, gap 4, caption 20: the first bar at x 4; each next one 4 to the right.
    const DockRect frame{0, 0, 300, 500};
    struct Row {
        const char* name;
        std::vector<BarSize> sizes;
        std::vector<DockRect> expected;   // source: the docking rule
    };
    const Row rows[] = {
        {"ends exactly on the right edge: stays in the row", {{100, 20}, {192, 30}},
         {{4, 24, 104, 44}, {108, 24, 300, 44}}},
        {"one pixel more: wraps below the row", {{100, 20}, {193, 30}},
         {{4, 24, 104, 44}, {4, 45, 197, 75}}},
        {"a taller bar keeps the row's top and bottom", {{50, 20}, {50, 40}, {300, 10}},
         {{4, 24, 54, 44}, {58, 24, 108, 44}, {4, 45, 304, 55}}},
    };
    for (const Row& row : rows) {
        const std::vector<DockRect> rects = ComputeDockingRects(frame, 4, 20, row.sizes);
        ASSERT_EQ(rects.size(), row.expected.size()) << row.name;
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].left, row.expected[i].left) << row.name << " bar " << i;
            EXPECT_EQ(rects[i].top, row.expected[i].top) << row.name << " bar " << i;
            EXPECT_EQ(rects[i].right, row.expected[i].right) << row.name << " bar " << i;
            EXPECT_EQ(rects[i].bottom, row.expected[i].bottom) << row.name << " bar " << i;
        }
    }
    const std::vector<DockRect> wrapped = ComputeDockingRects(frame, 4, 20, {{100, 20}, {193, 30}});
    EXPECT_EQ(RowBreaks(wrapped), (std::vector<bool>{false, true}));
}

TEST_F(ToolbarTest, RefreshesShowTheSettings)
{
    struct Row {
        const char* name;
        void (*set)();
        std::vector<ButtonState> (*refresh)(const ToolbarInputs&);
        int position;
        int32_t command;
        int32_t image;   // source: the toolbar refresh tables
        bool pressed;
    };
    const Row rows[] = {
        {"zenith up, inverted", [] { ChartState.orientationMode = kZenithUp; ChartState.invert = 1; },
         OrientationButtons, 7, 32975, 21, true},
        {"zenith up", [] { ChartState.orientationMode = kZenithUp; ChartState.invert = 0; }, OrientationButtons, 7,
         32975, 14, true},
        {"north up leaves zenith released", [] { ChartState.orientationMode = kNorthUp; }, OrientationButtons, 7,
         32975, 6, false},
        {"invert is never pressed", [] { ChartState.invert = 1; }, OrientationButtons, 15, 32981, 16, false},
        {"DSO auto magnitude", [] { ViewParams.dsoFilterMode = 0; }, DsoButtons, 12, 33041, 17, true},
        {"DSO manual magnitude", [] { ViewParams.dsoFilterMode = 1; }, DsoButtons, 12, 33041, 10, false},
        {"primary DSOs off", [] { ViewParams.showPrimaryDsos = 0; }, DsoButtons, 0, 33214, 0, false},
        {"catalogue auto select", [] { ViewParams.starCatalogChoice = 2; }, StarCatalogButtons, 14, 33047, 21, true},
        {"USNO on", [] { ViewParams.showUsnoStars = 1; }, StarCatalogButtons, 16, 33058, 22, true},
        {"animation running forward", [] {}, AnimationButtons, 4, 32955, 16, false},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        row.set();
        ToolbarInputs in;
        in.animationRunning = 1;
        const std::vector<ButtonState> states = row.refresh(in);
        const ButtonState* b = At(states, row.position);
        ASSERT_NE(b, nullptr) << row.name;
        EXPECT_EQ(b->command, row.command) << row.name;
        EXPECT_EQ(b->image, row.image) << row.name;
        EXPECT_EQ(b->pressed, row.pressed) << row.name;
    }
}

TEST_F(ToolbarTest, StarCatalogueButtonsGreyOnlyAMissingCatalogueNotInUse)
{
    ToolbarInputs in;
    in.tychoPresent = false;
    ViewParams.starCatalogChoice = 1;
    ViewParams.starCatalogMode = 0;   // Tycho in use: its on-image takes the grey off
    std::vector<ButtonState> b = StarCatalogButtons(in);
    EXPECT_FALSE(At(b, 11)->greyed);
    EXPECT_TRUE(At(b, 11)->pressed);
    EXPECT_EQ(At(b, 11)->image, 18);
    ViewParams.starCatalogMode = 1;   // Hipparcos in use: Tycho greyed
    b = StarCatalogButtons(in);
    EXPECT_TRUE(At(b, 11)->greyed);
    EXPECT_TRUE(At(b, 12)->pressed);
}

TEST_F(ToolbarTest, NightVisionMovesEveryImageToTheRedHalfWithTheSamePressedState)
{
    ViewParams.showHorizonLine = 1;
    const std::vector<ButtonState> day = OverlaysButtons();
    ViewParams.nightVision = 1;
    ASSERT_EQ(SetNightToolbarOffsets(), 1);
    const std::vector<ButtonState> night = OverlaysButtons();
    ASSERT_EQ(day.size(), night.size());
    for (size_t i = 0; i < day.size(); ++i) {
        EXPECT_EQ(night[i].image, day[i].image + 12) << "Overlays position " << day[i].position;
        EXPECT_EQ(night[i].pressed, day[i].pressed);
    }
}

} // namespace
