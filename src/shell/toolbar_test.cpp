#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "settings/chart_state.h"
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


// In night vision every button of every bar gets an image of the red half:
// the refreshes together set each button, not only those that show a setting.
TEST_F(ToolbarTest, NightVisionReachesEveryButton)
{
    ViewParams.nightVision = 1;
    ASSERT_EQ(SetNightToolbarOffsets(), 1);
    const ToolbarInputs in;
    const std::pair<int, std::vector<std::vector<ButtonState>>> refreshed[] = {
        {kBarOrientation, {OrientationButtons(in)}},
        {kBarFieldSize, {FieldSizeButtons()}},
        {kBarOverlays, {OverlaysButtons()}},
        {kBarFovGuides, {FovGuidesButtons()}},
        {kBarDsos, {DsoButtons(in)}},
        {kBarStars, {StarsButtons(), StarCatalogButtons(in)}},
        {kBarVariableStars, {VariableStarsButtons()}},
        {kBarDoubleStars, {DoubleStarsButtons()}},
        {kBarSolarSystem, {SolarSystemButtons()}},
        {kBarAnimation, {AnimationButtons(in)}},
    };
    for (const auto& [visibility, lists] : refreshed) {
        const int b = ToolbarCreationIndex(visibility);
        const ToolbarDefinition& bar = ToolbarDefinitions()[static_cast<size_t>(b)];
        for (size_t pos = 0; pos < bar.buttons.size(); ++pos) {
            if (bar.buttons[pos].command == kSeparator)
                continue;
            const ButtonState* state = nullptr;
            for (const auto& list : lists)
                if (state == nullptr)
                    state = At(list, static_cast<int>(pos));
            ASSERT_NE(state, nullptr) << bar.title << " " << bar.buttons[pos].tip << " is never set";
            EXPECT_GE(state->image, bar.normalImages) << bar.title << " " << bar.buttons[pos].tip;
        }
    }
}

// The picture of image k of a bar, as an image of one pixel format.
QImage Picture(int bar, int32_t image)
{
    return ToolbarImage(bar, image).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ from the cell's face (its top-left corner is face for every picture
// but those that fill the whole cell, which then count every pixel).
int InkedPixels(const QImage& image, QRgb face)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != face ? 1 : 0;
    return n;
}

TEST_F(ToolbarTest, EveryButtonShowsADrawnPictureOfItsOwnCommand)
{
    // The images the bars start with: each button's first image, its off picture.
    const auto& bars = ToolbarDefinitions();
    for (int b = 0; b < kToolbarCount; ++b) {
        for (const ToolbarButtonDef& button : bars[static_cast<size_t>(b)].buttons) {
            if (button.command == kSeparator)
                continue;
            const int32_t k = ToolbarFirstImage(b, button.command);
            ASSERT_GE(k, 0) << bars[static_cast<size_t>(b)].title << " " << button.tip << ": no picture";
            const ToolbarPictureInfo info = ToolbarPictureOf(b, k);
            EXPECT_TRUE(info.drawn) << bars[static_cast<size_t>(b)].title << " " << button.tip;
            EXPECT_EQ(info.command, button.command) << bars[static_cast<size_t>(b)].title << " " << button.tip;
        }
    }
    EXPECT_EQ(ToolbarFirstImage(ToolbarCreationIndex(kBarOrientation), 32981), 15) << "Invert's off image";
    EXPECT_EQ(ToolbarFirstImage(ToolbarCreationIndex(kBarOrientation), 32830), 0);
    EXPECT_EQ(ToolbarFirstImage(ToolbarCreationIndex(kBarOrientation), 32831), -1) << "Pan Up is not on this bar";
    // Every image the refreshes choose, with the settings off and on, in both halves.
    struct Row {
        const char* name;
        void (*set)();
        int32_t running;   // the animation's direction
    };
    const Row rows[] = {
        {"settings as reset", [] {}, 0},
        {"every switch on, north up, inverted, mirrored", [] {
             ChartState.orientationMode = kNorthUp;
             ChartState.invert = 1;
             ChartState.mirror = 1;
             ViewParams.showHorizonLine = ViewParams.showEcliptic = ViewParams.showConstellationLines = 1;
             ViewParams.showConstellationBoundaries = ViewParams.gridLinesShown = ViewParams.gridLabelsShown = 1;
             ViewParams.showPrimaryDsos = ViewParams.showAuxiliaryDsos = ViewParams.singleTargetMode = 1;
             ViewParams.showDsoLabels = ViewParams.dsoLabelMagnitude = 1;
             ViewParams.dsoFilterMode = 0;
             ViewParams.showStars = ViewParams.colourStars = ViewParams.starLabelMagnitudes = 1;
             ViewParams.starMagAuto = ViewParams.showUsnoStars = 1;
             ViewParams.starHideIdLabels = 0;
             ViewParams.starCatalogChoice = 2;
             ViewParams.varShowGcvs = ViewParams.showNsv = 1;
             ViewParams.variableHideLabels = 0;
             ViewParams.showDoubleStars = ViewParams.doubleLabelDesignation = ViewParams.doubleSepLabels = 1;
             ViewParams.ssShowComets = ViewParams.ssShowAsteroids = 1;
             ViewParams.animShowTrails = 0;
             ViewParams.animationMode = 1;
         }, 1},
        {"zenith up, catalogue modes, running backward", [] {
             ChartState.orientationMode = kZenithUp;
             ViewParams.starCatalogChoice = 1;
             ViewParams.starCatalogMode = 2;
         }, -1},
        {"south up, night vision", [] {
             ChartState.orientationMode = kSouthUp;
             ViewParams.nightVision = 1;
             ViewParams.starCatalogMode = 1;
         }, 0},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        row.set();
        ASSERT_EQ(SetNightToolbarOffsets(), 1);
        ToolbarInputs in;
        in.rotationWindowOpen = true;
        in.observingListMode = true;
        in.keepLockedObjectCentred = row.running != 0;
        in.animationRunning = row.running;
        const std::pair<int, std::vector<ButtonState>> refreshed[] = {
            {kBarOrientation, OrientationButtons(in)}, {kBarFieldSize, FieldSizeButtons()},
            {kBarOverlays, OverlaysButtons()},         {kBarFovGuides, FovGuidesButtons()},
            {kBarDsos, DsoButtons(in)},                {kBarStars, StarsButtons()},
            {kBarStars, StarCatalogButtons(in)},       {kBarVariableStars, VariableStarsButtons()},
            {kBarDoubleStars, DoubleStarsButtons()},   {kBarSolarSystem, SolarSystemButtons()},
            {kBarAnimation, AnimationButtons(in)},
        };
        for (const auto& [visibility, states] : refreshed) {
            const int b = ToolbarCreationIndex(visibility);
            const int32_t count = ToolbarGlyphCount(b);
            for (const ButtonState& s : states) {
                const ToolbarPictureInfo info = ToolbarPictureOf(b, s.image % count);
                EXPECT_TRUE(info.drawn) << row.name << ", bar " << b << " image " << s.image;
                EXPECT_EQ(info.command, s.command) << row.name << ", bar " << b << " image " << s.image;
                EXPECT_EQ(s.image >= count, ViewParams.nightVision != 0) << row.name;
                // Shrink Stars, the rotation tool and the grid labels are pressed over their one image.
                const bool oneImage = (visibility == kBarStars && s.position == 1)
                                      || (visibility == kBarOrientation && s.position == 3)
                                      || (visibility == kBarOverlays && s.position == 5);
                if (s.pressed && !oneImage) {
                    EXPECT_TRUE(info.on) << row.name << ": a pressed switch shows its on image, bar " << b
                                         << " image " << s.image;
                }
            }
        }
    }
}

TEST_F(ToolbarTest, PicturesAreDrawnAndEachTellsItsButtonApart)
{
    for (int b = 0; b < kToolbarCount; ++b) {
        const int32_t count = ToolbarGlyphCount(b);
        std::vector<QImage> drawn;
        for (int32_t k = 0; k < count; ++k) {
            const ToolbarPictureInfo info = ToolbarPictureOf(b, k);
            const QImage day = Picture(b, k);
            const QImage night = Picture(b, k + count);
            ASSERT_EQ(day.size(), QSize(kToolbarImageWidth, kToolbarImageHeight));
            if (!info.drawn) {
                EXPECT_EQ(InkedPixels(day, qRgb(192, 192, 192)), 0) << "an unused slot is blank";
                continue;
            }
            // Something is drawn: a good part of the cell is not the face.
            EXPECT_GE(InkedPixels(day, info.on ? qRgb(255, 255, 224) : qRgb(192, 192, 192)), 30)
                << "bar " << b << " image " << k;
            EXPECT_GE(InkedPixels(night, info.on ? qRgb(70, 0, 0) : qRgb(0, 0, 0)), 30)
                << "bar " << b << " night image " << k;
            // The night half is reds on black: no green or blue anywhere.
            for (int y = 0; y < night.height(); ++y)
                for (int x = 0; x < night.width(); ++x) {
                    const QRgb px = night.pixel(x, y);
                    ASSERT_EQ(qGreen(px) + qBlue(px), 0) << "bar " << b << " night image " << k << " at " << x
                                                         << "," << y;
                }
            // No two images of a bar look the same.
            for (size_t j = 0; j < drawn.size(); ++j)
                EXPECT_NE(drawn[j], day) << "bar " << b << " image " << k << " repeats another";
            drawn.push_back(day);
        }
    }
    // Pairs a user must tell apart at a glance differ in many pixels, not a few
    // (zoom in and out: the plus's upright).
    struct Pair {
        const char* name;
        int visibility;
        int32_t a, b;   // images of the normal half
    };
    const Pair pairs[] = {
        {"zoom in / zoom out", kBarFieldSize, 4, 5},     {"pan up / pan down", kBarFieldSize, 0, 1},
        {"invert / mirror", kBarOrientation, 15, 17},    {"north up / zenith up", kBarOrientation, 4, 6},
        {"Telrad / finder", kBarFovGuides, 0, 2},        {"CCD / eyepiece", kBarFovGuides, 4, 6},
        {"run forward / back", kBarAnimation, 4, 0},     {"lock off / on", kBarAnimation, 11, 23},
        {"Hipparcos / USNO", kBarStars, 9, 12},          {"comets / asteroids", kBarSolarSystem, 0, 3},
        {"stars / galaxies", kBarStars, 0, -1},
    };
    for (const Pair& pair : pairs) {
        const int bar = ToolbarCreationIndex(pair.visibility);
        const QImage a = Picture(bar, pair.a);
        const QImage b = pair.b >= 0 ? Picture(bar, pair.b) : Picture(ToolbarCreationIndex(kBarDsos), 0);
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        EXPECT_GE(differing, 12) << pair.name;
    }
}

} // namespace
