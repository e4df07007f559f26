// starname.lbx lines: the name list's columns and a position the name list
// dialog reads back.
#include "star_targets.h"

#include <gtest/gtest.h>

#include <string>

#include "deepsky/object_list_model.h"

namespace {

TEST(StarNameList, LineColumnsAndPositionReadBack)
{
    // A star at 5h 35m 10.31s +7 24 25.4 of magnitude 0.5 (5 tenths).
    const std::string line = StarNameListLine("Betelgeuse", 27989, 5, 2011031, 266654);
    EXPECT_EQ(line, " Betelgeuse" + std::string(22, ' ') + "HIP 27989" + std::string(3, ' ') + "  0.5" +
                        std::string(11, ' ') + "05 35 10.3 +07 24 25");
    float ra = 0.0f;
    int32_t dec = 0;
    ASSERT_TRUE(NameListCentre(line, &ra, &dec));
    EXPECT_NEAR(ra, 2011031 / 100.0f, 0.05f);
    EXPECT_EQ(dec, 26665);

    // A long name is cut before the HIP column; an unknown magnitude is blank.
    const std::string cut = StarNameListLine(std::string(40, 'N'), 1, -999, 0, -5);
    EXPECT_EQ(cut.size(), 81u);
    EXPECT_EQ(cut.substr(31, 2), "  ");
    EXPECT_EQ(cut.substr(45, 5), "     ");
    EXPECT_EQ(cut[72], '-');
}

}  // namespace
