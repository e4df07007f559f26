#include "platform/profile_settings.h"

#include <QFile>
#include <gtest/gtest.h>

#include "testsupport/globals_reset.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        QFile::remove(QStringLiteral("profile-test.ini"));
        SetProfileFileForTest("profile-test.ini");
    }
    void TearDown() override { SetProfileFileForTest(""); }
};

TEST_F(ProfileTest, IntegersRoundTripAndMissingOrBadEntriesGiveTheDefault)
{
    EXPECT_EQ(GetProfileInt("Window Placement", "x1", -1), -1);
    ASSERT_TRUE(WriteProfileInt("Window Placement", "x1", 37));
    ASSERT_TRUE(WriteProfileInt("Window Placement", "y1", -20));
    EXPECT_EQ(GetProfileInt("Window Placement", "x1", -1), 37);
    EXPECT_EQ(GetProfileInt("Window Placement", "y1", -1), -20);
    ASSERT_TRUE(WriteProfileBinary("Window Placement", "x2", QByteArray("abc")));
    EXPECT_EQ(GetProfileInt("Window Placement", "x2", -1), -1);
    EXPECT_EQ(GetProfileBinary("Window Placement", "x2"), QByteArray("abc"));
}

TEST_F(ProfileTest, RecentFilesKeepFourMostRecentFirst)
{
    std::vector<std::string> list;
    for (const char* path : {"a.ovi", "b.ovi", "c.ovi", "d.ovi", "e.ovi", "c.ovi"})
        AddToRecentFileList(&list, path);
    const std::vector<std::string> expected = {"c.ovi", "e.ovi", "d.ovi", "b.ovi"};
    EXPECT_EQ(list, expected);
    ASSERT_TRUE(WriteRecentFileList(list));
    EXPECT_EQ(ReadRecentFileList(), expected);
    ASSERT_TRUE(WriteRecentFileList({"z.ovi"}));
    EXPECT_EQ(ReadRecentFileList(), std::vector<std::string>{"z.ovi"});
}

} // namespace
