// The faint-limit steps: the stored limit moved within its bounds, "Show
// Full Database" set, and nothing else touched, so Auto Filter mode chosen
// again shows what it showed before, less any object the moved limit now
// leaves out.
#include "deepsky/dso_filter_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QPushButton>
#include <QRadioButton>

#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "platform/modal_dialogs.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

struct Object {
    int32_t type;
    uint8_t magnitude;   // tenths, 0 unknown
    int32_t displayClass;
};

void LoadPrimaryTable(const std::vector<Object>& objects)
{
    g_dsoTable = std::make_unique<DsoRecord[]>(objects.size());
    g_dsoCount = static_cast<int32_t>(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        DsoRecord& r = g_dsoTable[i];
        r.typeByte = MakeTypeByte(objects[i].type, 0);
        r.magnitude = objects[i].magnitude;
        r.majorAxis = 10;
        r.identity = WithDisplayClass(kIdCatalogueOn, objects[i].displayClass);
    }
    g_dsoTableLoaded = 1;
}

// The objects the plotter takes under the settings in force (position aside).
std::vector<bool> Shown()
{
    std::vector<bool> shown;
    for (int32_t i = 0; i < g_dsoCount; ++i)
        shown.push_back(DsoPassesDisplayFilter(g_dsoTable[i].identity, g_dsoTable[i].typeByte, true));
    return shown;
}

std::vector<int32_t> UnknownMagFlags()
{
    return std::vector<int32_t>(std::begin(ViewParams.dsoTypeShown), std::end(ViewParams.dsoTypeShown));
}

// A wide chart of nebulae with and without magnitudes, in Auto Filter mode.
const std::vector<Object> kObjects = {
    {kDsoBrightNebula, 40, 8},    // 0 M 42: magnitude 4.0
    {kDsoBrightNebula, 0, 1},     // 1 a faint nebula, narrow charts only
    {kDsoBrightNebula, 0, 3},     // 2
    {kDsoDarkNebula, 0, 2},       // 3
    {kDsoOpenCluster, 0, 8},      // 4 a cluster without magnitude the field shows
    {kDsoGalaxy, 0, 0},           // 5 class 0: hidden in every mode
    {kDsoPlanetaryNebula, 0, 2},  // 6 its type switched off
    {kDsoGalaxy, 120, 3},         // 7 magnitude 12.0
    {kDsoSingleStar, 17, 1},      // 8 a star of 1.7 on narrow charts only
};

class DsoFilterStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ViewParams.dsoFilterMode = 0;   // the factory setting: Auto Filter
        ViewParams.dsoFilterHigh = 250;
        ViewParams.dsoMagStep = 5;
    }
    void TearDown() override { ResetGlobalsForTest(); }
};

// A press works on the stored limit, from any mode and at any field, and
// never leaves 0..25.0.
TEST_F(DsoFilterStepTest, AStepMovesTheStoredLimitWithinItsBounds)
{
    const struct {
        int32_t mode;        // ViewParams.dsoFilterMode before
        int32_t fieldClass;  // g_fieldSizeClass of the chart
        int32_t stored;      // ViewParams.dsoFilterHigh
        int32_t change;
        int32_t limit;
        const char* source;
    } rows[] = {
        {0, 8, 250, 5, 250, "Increase from Auto on a 60-degree chart: the stored 25.0, at the ceiling"},
        {0, 8, 250, -5, 245, "Decrease from Auto: the stored 25.0 minus 0.5, not the field's 5.0"},
        {0, 1, 120, 5, 125, "a narrow chart changes nothing"},
        {1, 8, 120, -5, 115, "in the full database the steps go on from the limit set"},
        {2, 6, 90, 5, 95, "from group mode as well"},
        {0, 8, 30, -60, 0, "never below 0"},
        {1, 8, 248, 5, 250, "never above 25.0"},
        {1, 8, 400, -5, 250, "a stored limit beyond 25.0 comes back within it"},
    };
    for (const auto& row : rows) {
        ViewParams.dsoFilterMode = row.mode;
        ViewParams.dsoFilterHigh = row.stored;
        g_fieldSizeClass = row.fieldClass;
        StepDsoFaintLimit(row.change);
        EXPECT_EQ(ViewParams.dsoFilterHigh, row.limit) << row.source;
        EXPECT_EQ(ViewParams.dsoFilterMode, 1) << row.source;
    }
}

// A step from Auto Filter mode shows the full database at the stored limit
// moved by the step:
// the objects without magnitude come in as their type flags say, since the
// step leaves those flags as they are.
TEST_F(DsoFilterStepTest, AStepShowsTheFullDatabaseAndLeavesTheUnknownMagnitudeFlags)
{
    LoadPrimaryTable(kObjects);
    ViewParams.dsoTypeFilter[kDsoPlanetaryNebula] = 0;
    g_fieldSizeClass = 8;
    UpdateDsoDrawnFlags(kTableAll, -1);
    ASSERT_EQ(Shown(), (std::vector<bool>{true, false, false, false, true, false, false, false, false}));
    const std::vector<int32_t> flags = UnknownMagFlags();

    StepDsoFaintLimit(ViewParams.dsoMagStep);
    EXPECT_EQ(UnknownMagFlags(), flags);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, true, false, false, true, true}));

    // Decrease to 1.5: only what is that bright, and the objects without
    // magnitude, remain.
    ViewParams.dsoFilterHigh = 20;
    StepDsoFaintLimit(-ViewParams.dsoMagStep);
    EXPECT_EQ(ViewParams.dsoFilterHigh, 15);
    EXPECT_EQ(UnknownMagFlags(), flags);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, true, true, false, false, false, false}));
}

// "Auto Filter" chosen in Database Options (the radio and OK clicked in the
// shown dialog) after steps keeps the limit the steps left: Auto Filter mode
// applies it too, so it shows what it showed before the steps as long as
// that limit is not brighter than the objects shown, and hides an object
// the Decrease steps went past.
TEST_F(DsoFilterStepTest, AutoFilterChosenInDatabaseOptionsAfterStepsKeepsTheSteppedLimit)
{
    const struct {
        const char* what;
        int32_t fieldClass;             // g_fieldSizeClass of the chart
        int32_t stored;                 // ViewParams.dsoFilterHigh before the steps
        std::vector<int32_t> steps;
        int32_t limit;                  // after them
        std::vector<size_t> hidden;     // objects Auto showed that it hides now
    } rows[] = {
        {"an Increase and a Decrease: 24.5 is fainter than every object", 8, 250, {5, -5}, 245, {}},
        {"one Decrease to 12.0: the galaxy of 12.0 stays", 3, 125, {-5}, 120, {}},
        {"two Decreases to 11.5: past the galaxy of 12.0", 3, 125, {-5, -5}, 115, {7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoadPrimaryTable(kObjects);
        ViewParams.dsoFilterMode = 0;
        ViewParams.dsoFilterHigh = row.stored;
        g_fieldSizeClass = row.fieldClass;
        UpdateDsoDrawnFlags(kTableAll, -1);
        const std::vector<bool> automatic = Shown();
        const std::vector<int32_t> flags = UnknownMagFlags();
        std::vector<bool> expected = automatic;
        for (size_t hidden : row.hidden) {
            ASSERT_TRUE(automatic[hidden]) << hidden;
            expected[hidden] = false;
        }
        for (int32_t step : row.steps)
            StepDsoFaintLimit(step);
        ASSERT_EQ(ViewParams.dsoFilterMode, 1);
        ASSERT_EQ(ViewParams.dsoFilterHigh, row.limit);
        ASSERT_NE(Shown(), automatic);

        CDsoDatabaseOptionsDlg dialog;
        dialog.OnInitDialog();
        ASSERT_TRUE(ShowTopLevel(&dialog));
        auto* autoFilter = dialog.findChild<QRadioButton*>(QStringLiteral("3500"));
        ASSERT_NE(autoFilter, nullptr);
        // On its indicator: a radio button takes a click only on the indicator
        // and its caption, not on the empty rest of its row.
        ClickAsUser(autoFilter, QPoint(8, autoFilter->height() / 2));
        ASSERT_TRUE(autoFilter->isChecked()) << autoFilter->text().toStdString();
        ClickAsUser(dialog.findChild<QPushButton*>(QString::number(kDialogOk)));
        EXPECT_EQ(dialog.result(), kDialogOk);
        EXPECT_EQ(ViewParams.dsoFilterMode, 0);
        EXPECT_EQ(ViewParams.dsoFilterHigh, row.limit) << "the limit the steps left stays stored";
        EXPECT_EQ(UnknownMagFlags(), flags);
        UpdateDsoDrawnFlags(kTableAll, -1);
        EXPECT_EQ(Shown(), expected);
    }
}

}  // namespace
