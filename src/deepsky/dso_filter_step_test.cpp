// The faint-limit steps out of Auto Filter mode: the limit they start from,
// the objects without magnitude they keep hidden, and the way back.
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

// One press is one step from the limit in use. In Auto Filter mode that is
// the faintest magnitude of the classes the field shows (the builder's
// class-by-magnitude rule: class 8 to 5.0 ... class 2 to 13.5, class 1
// everything), or the stored limit when that is brighter.
TEST_F(DsoFilterStepTest, AStepOutOfAutoFilterStartsFromTheFieldsAutomaticLimit)
{
    const struct {
        int32_t fieldClass;   // g_fieldSizeClass of the chart
        int32_t stored;       // ViewParams.dsoFilterHigh
        int32_t change;
        int32_t limit;
        const char* source;
    } rows[] = {
        {8, 250, 5, 55, "60-degree chart: 5.0 + 0.5, not the stored 25.0 + 0.5"},
        {8, 250, -5, 45, "Decrease from 5.0"},
        {6, 250, 5, 90, "class 6 reaches 8.5"},
        {2, 250, 5, 140, "class 2 reaches 13.5"},
        {1, 250, 5, 250, "a narrow chart shows every class: the ceiling"},
        {1, 250, -5, 245, "and Decrease from there"},
        {8, 40, 5, 45, "a stored limit brighter than the field's is the one in use"},
        {8, 250, -60, 0, "never below 0"},
    };
    for (const auto& row : rows) {
        ResetDsoFilterStep();
        ViewParams.dsoFilterMode = 0;
        ViewParams.dsoFilterHigh = row.stored;
        g_fieldSizeClass = row.fieldClass;
        StepDsoFaintLimit(row.change);
        EXPECT_EQ(ViewParams.dsoFilterHigh, row.limit) << row.source;
        EXPECT_EQ(ViewParams.dsoFilterMode, 1) << row.source;
    }
    // Out of Auto Filter mode a step goes on from the limit set.
    g_fieldSizeClass = 8;
    ViewParams.dsoFilterHigh = 120;
    StepDsoFaintLimit(5);
    EXPECT_EQ(ViewParams.dsoFilterHigh, 125);
}

// The full database shows every object without magnitude whose type flag is
// on, whatever its class; Auto Filter mode shows only those of the classes
// the field reaches. The step keeps hidden what Auto Filter mode hid.
TEST_F(DsoFilterStepTest, AStepOutOfAutoFilterKeepsWhatItHidHidden)
{
    const std::vector<Object> objects = {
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
    LoadPrimaryTable(objects);
    ViewParams.dsoTypeFilter[kDsoPlanetaryNebula] = 0;
    g_fieldSizeClass = 8;
    UpdateDsoDrawnFlags(kTableAll, -1);
    const std::vector<bool> automatic = Shown();
    ASSERT_EQ(automatic, (std::vector<bool>{true, false, false, false, true, false, false, false, false}));

    StepDsoFaintLimit(ViewParams.dsoMagStep);
    const std::vector<bool> stepped = Shown();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].magnitude == 0) {
            EXPECT_FALSE(stepped[i] && !automatic[i]) << "object " << i << " without magnitude came in";
        }
    }
    // The flags of the types of which objects were hidden are cleared; the
    // others (an open cluster the field showed, a type switched off, a
    // galaxy of class 0) keep theirs.
    EXPECT_EQ(ViewParams.dsoTypeShown[kDsoBrightNebula], 0);
    EXPECT_EQ(ViewParams.dsoTypeShown[kDsoDarkNebula], 0);
    EXPECT_EQ(ViewParams.dsoTypeShown[kDsoOpenCluster], 1);
    EXPECT_EQ(ViewParams.dsoTypeShown[kDsoPlanetaryNebula], 1);
    EXPECT_EQ(ViewParams.dsoTypeShown[kDsoGalaxy], 1);
    // What the step adds is one step of magnitude: the 1.7 star.
    EXPECT_EQ(stepped, (std::vector<bool>{true, false, false, false, true, false, false, false, true}));
}

// The Auto switch gives Auto Filter mode back the settings the steps
// replaced, unless something else set them since.
TEST_F(DsoFilterStepTest, AutoFilterAgainTakesBackWhatTheStepsReplaced)
{
    LoadPrimaryTable({{kDsoBrightNebula, 0, 1}, {kDsoGalaxy, 110, 4}});
    const struct {
        int32_t setLimit;     // -1: the limit the steps left
        int32_t clearGalaxy;  // 1: the galaxy flag cleared after the steps (the dialog)
        int32_t limit;
        int32_t nebulaFlag;
        const char* source;
    } rows[] = {
        {-1, 0, 250, 1, "the stored 25.0 and the flags come back"},
        {150, 0, 150, 0, "a limit set since is kept"},
        {-1, 1, 60, 0, "flags set since are kept"},
    };
    for (const auto& row : rows) {
        ResetDsoFilterStep();
        ViewParams = ViewParamsRecord{};
        ViewParams.dsoFilterMode = 0;
        ViewParams.dsoFilterHigh = 250;
        g_fieldSizeClass = 8;
        StepDsoFaintLimit(5);
        StepDsoFaintLimit(5);
        ASSERT_EQ(ViewParams.dsoFilterHigh, 60) << row.source;
        ASSERT_EQ(ViewParams.dsoTypeShown[kDsoBrightNebula], 0) << row.source;
        if (row.setLimit >= 0)
            ViewParams.dsoFilterHigh = row.setLimit;
        if (row.clearGalaxy != 0)
            ViewParams.dsoTypeShown[kDsoGalaxy] = 0;
        RestoreDsoSettingsForAutoFilter();
        EXPECT_EQ(ViewParams.dsoFilterHigh, row.limit) << row.source;
        EXPECT_EQ(ViewParams.dsoTypeShown[kDsoBrightNebula], row.nebulaFlag) << row.source;
    }
}

// Auto Filter chosen again in Database Options (the radio and OK clicked in
// the shown dialog) takes back what the steps replaced, as the toolbar's
// Auto does.
TEST_F(DsoFilterStepTest, AutoFilterChosenInDatabaseOptionsTakesBackWhatTheStepsReplaced)
{
    LoadPrimaryTable({{kDsoBrightNebula, 0, 1}, {kDsoGalaxy, 110, 4}});
    g_fieldSizeClass = 8;
    StepDsoFaintLimit(5);
    ASSERT_EQ(ViewParams.dsoFilterMode, 1);
    ASSERT_EQ(ViewParams.dsoTypeShown[kDsoBrightNebula], 0);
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
    EXPECT_EQ(ViewParams.dsoFilterHigh, 250);
    EXPECT_EQ(ViewParams.dsoTypeShown[kDsoBrightNebula], 1);
}

}  // namespace
