// The drawn and label flag rules and single-target marking.
#include "deepsky/dso_flags.h"

#include <gtest/gtest.h>

#include "deepsky/dso_settings.h"
#include "deepsky/dso_tables.h"
#include "testsupport/globals_reset.h"

namespace {

class DsoFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ViewParams.dsoFilterLow = 0;
        ViewParams.dsoFilterHigh = 120;
    }
};

DsoRecord Rec(int32_t type, uint8_t mag, uint8_t groups = 0, bool catalogueOn = true)
{
    DsoRecord r;
    r.typeByte = MakeTypeByte(type, 0);
    r.magnitude = mag;
    r.majorAxis = 10;
    r.flags = static_cast<uint8_t>(groups << kFlagsGroupShift);
    r.identity = catalogueOn ? kIdCatalogueOn : 0u;
    return r;
}

TEST_F(DsoFlagsTest, DrawnRules)
{
    constexpr uint8_t kH400 = 1, kH2500 = 4;
    struct Row {
        const char* what;
        int32_t table;
        DsoRecord record;
        int32_t groupsOnly;
        int32_t auxMode;
        bool drawn;
    } rows[] = {
        {"magnitude 12.0 inside 0-12.0", kTablePrimary, Rec(kDsoGalaxy, 120), 0, 0, true},
        {"magnitude 12.1 outside", kTablePrimary, Rec(kDsoGalaxy, 121), 0, 0, false},
        {"catalogue filtered off", kTablePrimary, Rec(kDsoGalaxy, 50, 0, false), 0, 0, false},
        {"bright nebula 15.0, auxiliary", kTableAuxiliary, Rec(kDsoBrightNebula, 150), 0, 0, true},
        {"bright nebula 15.0, primary", kTablePrimary, Rec(kDsoBrightNebula, 150), 0, 0, false},
        {"bright nebula 15.0, MAC", kTableMac, Rec(kDsoBrightNebula, 150), 0, 0, true},
        {"groups only, H2500 vs H400 mask", kTablePrimary, Rec(kDsoGalaxy, 50, kH2500), 1, 0, false},
        {"groups only, H400", kTablePrimary, Rec(kDsoGalaxy, 50, kH400), 1, 0, true},
        {"aux not following the mode", kTableAuxiliary, Rec(kDsoGalaxy, 50, kH2500), 1, 0, true},
        {"aux following the mode", kTableAuxiliary, Rec(kDsoGalaxy, 50, kH2500), 1, 1, false},
        {"group marker without magnitude", kTablePrimary, Rec(kDsoGroupMarker, 0), 0, 0, true},
        {"group marker too faint", kTablePrimary, Rec(kDsoGroupMarker, 130), 0, 0, false},
        {"type 22 never", kTablePrimary, Rec(22, 50), 0, 0, false},
        {"type 31 never", kTableMac, Rec(31, 50), 0, 0, false},
    };
    ViewParams.dsoShowGroupMarker = 1;
    ViewParams.auxDsoFilterMode = kH400;   // the groups mask
    for (const Row& r : rows) {
        ViewParams.dsoFilterMode = r.groupsOnly != 0 ? 2 : 0;
        ViewParams.auxDsoMode = r.auxMode;
        EXPECT_EQ(DsoPassesDrawnRules(r.table, r.record), r.drawn) << r.what;
    }
    // Unknown magnitude follows the type's flag; hidden types stay hidden.
    ViewParams.dsoFilterMode = 0;
    ViewParams.dsoTypeShown[kDsoGalaxy] = 0;
    EXPECT_FALSE(DsoPassesDrawnRules(kTablePrimary, Rec(kDsoGalaxy, 0)));
    ViewParams.dsoTypeShown[kDsoGalaxy] = 1;
    EXPECT_TRUE(DsoPassesDrawnRules(kTablePrimary, Rec(kDsoGalaxy, 0)));
    ViewParams.dsoTypeFilter[kDsoGalaxy] = 0;
    EXPECT_FALSE(DsoPassesDrawnRules(kTablePrimary, Rec(kDsoGalaxy, 50)));
    ViewParams.dsoShowGroupMarker = 0;
    EXPECT_FALSE(DsoPassesDrawnRules(kTablePrimary, Rec(kDsoGroupMarker, 0)));
}

TEST_F(DsoFlagsTest, LabelRules)
{
    ViewParams.dsoLabelAllMags = 1;    // label unknown magnitudes
    ViewParams.dsoLabelMagRangeOnly = 1;
    ViewParams.dsoLabelMagBright = 50;
    ViewParams.dsoLabelFaintMag = 120;
    EXPECT_FALSE(DsoPassesLabelRules(Rec(kDsoGalaxy, 0)));   // 0 is outside 5.0-12.0
    EXPECT_TRUE(DsoPassesLabelRules(Rec(kDsoGalaxy, 80)));
    ViewParams.dsoLabelMagBright = 0;
    EXPECT_TRUE(DsoPassesLabelRules(Rec(kDsoGalaxy, 0)));    // 0.0-12.0 holds it
    DsoRecord sizeless = Rec(kDsoGalaxy, 80);
    sizeless.majorAxis = 0;
    ViewParams.dsoLabelAllSizes = 0;
    EXPECT_FALSE(DsoPassesLabelRules(sizeless));
    EXPECT_FALSE(DsoPassesLabelRules(Rec(kDsoGroupMarker, 80)));   // type 21 label flag 0
    EXPECT_FALSE(DsoPassesLabelRules(Rec(25, 80)));
}

TEST_F(DsoFlagsTest, UpdatesAndSingleTarget)
{
    g_dsoTable.reset(new DsoRecord[3]);
    g_dsoCount = 3;
    g_dsoTable[0] = Rec(kDsoGalaxy, 50);
    g_dsoTable[1] = Rec(kDsoGalaxy, 200);
    g_dsoTable[2] = Rec(kDsoGalaxy, 60);
    g_dsoTable[2].identity |= kIdOnList;
    UpdateDsoDrawnFlags(kTableAll, -1);
    UpdateDsoLabelFlags(kTablePrimary, 0);
    EXPECT_NE(g_dsoTable[0].typeByte & kTypeDrawn, 0);
    EXPECT_EQ(g_dsoTable[1].typeByte & kTypeDrawn, 0);
    EXPECT_NE(g_dsoTable[0].identity & kIdLabelShown, 0u);
    EXPECT_EQ(g_dsoTable[2].identity & kIdLabelShown, 0u);   // only record 0 was updated

    GlobalParams.singleTargetDso = 1;
    EXPECT_EQ(MarkSingleTargetDso(), 0);
    EXPECT_NE(g_dsoTable[2].identity & kIdOnList, 0u);   // nothing changed
    GlobalParams.singleTargetDso = WithRecordNumber(0, 1);
    EXPECT_EQ(MarkSingleTargetDso(), 1);
    EXPECT_EQ(g_dsoTable[2].identity & kIdOnList, 0u);
    EXPECT_NE(g_dsoTable[1].identity & kIdOnList, 0u);
    GlobalParams.singleTargetDso = WithRecordNumber(0, 9);   // past the table
    EXPECT_EQ(MarkSingleTargetDso(), 1);
    EXPECT_EQ(g_dsoTable[1].identity & kIdOnList, 0u);
}

}  // namespace
