// Plotted-star lists: appending up to the capacity, the USNO block.
#include "stars/star_lists.h"

#include <gtest/gtest.h>

#include "testsupport/globals_reset.h"

namespace {

class StarListsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(StarListsTest, ListsTheFirst7000Only)
{
    for (int32_t i = 0; i < kStarListCapacity + 5; ++i) {
        StarListEntry e;
        e.record = i;
        e.source = kStarSourceHipparcos;
        EXPECT_EQ(AppendPlottedStar(e, i, -i), i < kStarListCapacity ? 1 : 0);
    }
    EXPECT_EQ(g_starListCount, kStarListCapacity);
    EXPECT_EQ(g_starList[kStarListCapacity - 1].record, kStarListCapacity - 1) << "catalogue order kept";
    EXPECT_EQ(g_starListY[10], -10);
}

TEST_F(StarListsTest, DoubleListsStopAtTheirCapacity)
{
    g_gcvsStarCount = kGcvsStarListCapacity - 1;
    EXPECT_EQ(AppendDoubleStarEntry(g_gcvsStarList, &g_gcvsStarCount, kGcvsStarListCapacity, 3, 4, 99), 1);
    EXPECT_EQ(AppendDoubleStarEntry(g_gcvsStarList, &g_gcvsStarCount, kGcvsStarListCapacity, 3, 4, 100), 0);
    EXPECT_EQ(g_gcvsStarList[kGcvsStarListCapacity - 1].record, 99);
}

TEST_F(StarListsTest, UsnoBlockIsAllocatedAgainAfterBeingFreed)
{
    AllocateUsnoList();
    ASSERT_NE(g_usnoList, nullptr);
    g_usnoListCount = 12;
    FreeUsnoList();
    EXPECT_EQ(g_usnoList, nullptr);
    EXPECT_EQ(g_usnoListCount, 0);
    AllocateUsnoList();
    EXPECT_NE(g_usnoList, nullptr);
    g_starListCount = 3;
    g_usnoListCount = 4;
    ClearPlottedStarLists();
    EXPECT_EQ(g_starListCount, 0);
    EXPECT_EQ(g_usnoListCount, 0);
}

}  // namespace
