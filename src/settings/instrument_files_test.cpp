#include "settings/instrument_files.h"

#include <QDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

std::vector<uint8_t> Version(int32_t v)
{
    std::vector<uint8_t> b(4);
    PutI32(b.data(), v);
    return b;
}

class InstrumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove("scopenames.lis");
        std::remove("finder.lis");
    }
    void TearDown() override { QDir().rmdir("scopenames.lis"); }
};

TEST_F(InstrumentFilesTest, ScopeNamesRoundTripIs193BytesAndCutsAt20)
{
    ScopeNamesRecord names;
    std::strcpy(names.name[0], "10in SCT");
    std::strcpy(names.name[8], "exactly twenty chars");
    ASSERT_EQ(WriteScopeNames("scopenames.lis", names), kWriteOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("scopenames.lis", &bytes));
    ASSERT_EQ(bytes.size(), 193u) << "the format's size";
    EXPECT_EQ(GetI32(bytes.data()), 500000);
    EXPECT_EQ(bytes[4 + 8 * 21 + 20], 0) << "the last byte of a record is always 0";
    ScopeNamesRecord back;
    ASSERT_EQ(ReadScopeNames("scopenames.lis", &back), kScopeNamesOk);
    EXPECT_STREQ(back.name[0], "10in SCT");
    EXPECT_STREQ(back.name[8], "exactly twenty chars");
    EXPECT_STREQ(back.name[1], "");
}

TEST_F(InstrumentFilesTest, MalformedScopeNamesAreReadSafely)
{
    // A record of 21 letters and no NUL, then a file that stops inside record 3.
    std::vector<uint8_t> noNul = Version(500000);
    for (int i = 0; i < 9 * 21; ++i)
        noNul.push_back('A' + i % 21);
    std::vector<uint8_t> shortFile = Version(500000);
    const char first[21] = "Refractor";
    shortFile.insert(shortFile.end(), first, first + 21);
    shortFile.insert(shortFile.end(), 30, 'x');
    // A list that has grown past its 193 bytes: its records are used.
    std::vector<uint8_t> grown = noNul;
    grown.insert(grown.end(), 500, 'z');
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        ScopeNamesResult result;
        const char* name0;
        const char* name2;
    } rows[] = {
        {"no NUL in any record", noNul, kScopeNamesOk, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"ends inside record 3", shortFile, kScopeNamesShort, "Refractor", ""},
        {"another version", Version(400000), kScopeNamesBadVersion, "", ""},
        {"two bytes", {1, 2}, kScopeNamesShort, "", ""},
        {"longer than the list", grown, kScopeNamesOk, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WriteBytes("scopenames.lis", r.bytes);
        ScopeNamesRecord names;
        std::strcpy(names.name[2], "stale");
        EXPECT_EQ(ReadScopeNames("scopenames.lis", &names), r.result);
        EXPECT_STREQ(names.name[0], r.name0);
        EXPECT_STREQ(names.name[2], r.name2);
    }
    std::remove("scopenames.lis");
    ScopeNamesRecord names;
    EXPECT_EQ(ReadScopeNames("scopenames.lis", &names), kScopeNamesCannotOpen);
}

TEST_F(InstrumentFilesTest, WriteFailuresAreReported)
{
    // A folder where the file should be: the rename over it fails.
    ASSERT_TRUE(QDir().mkpath("scopenames.lis/inner"));
    ScopeNamesRecord names;
    EXPECT_NE(WriteScopeNames("scopenames.lis", names), kWriteOk);
    ASSERT_TRUE(QDir().rmdir("scopenames.lis/inner"));
    ASSERT_TRUE(QDir().rmdir("scopenames.lis"));

    FinderNamesRecord finders;
    std::strcpy(finders.name[0], "8x50");
    ASSERT_EQ(WriteFinderNames("finder.lis", finders), kWriteOk);
    EXPECT_NE(WriteFinderNames("no-such-folder/finder.lis", finders), kWriteOk);
    FinderNamesRecord back;
    ASSERT_TRUE(ReadFinderNames("finder.lis", &back));
    EXPECT_STREQ(back.name[0], "8x50");
    EXPECT_EQ(SaveErrorMessage("finder.lis"), "Error saving finder.lis.\nDisk full or possible drive error.");
}

TEST_F(InstrumentFilesTest, FinderNamesRoundTripAndLongLines)
{
    FinderNamesRecord names;
    std::strcpy(names.name[0], "exactly twenty chars");
    std::strcpy(names.name[2], "Telrad");
    ASSERT_EQ(WriteFinderNames("finder.lis", names), kWriteOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("finder.lis", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "exactly twenty chars\r\n\r\nTelrad\r\n\r\n");
    FinderNamesRecord back;
    ASSERT_TRUE(ReadFinderNames("finder.lis", &back));
    EXPECT_STREQ(back.name[0], "exactly twenty chars");
    EXPECT_STREQ(back.name[1], "") << "a 20-character line does not shift the next";
    EXPECT_STREQ(back.name[2], "Telrad");

    const std::string text = "a line far longer than twenty characters\nsecond\n\nfourth\nfifth\n";
    WriteBytes("finder.lis", std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(ReadFinderNames("finder.lis", &back));
    EXPECT_STREQ(back.name[0], "a line far longer th");
    EXPECT_STREQ(back.name[1], "second");
    EXPECT_STREQ(back.name[3], "fourth");
    std::remove("finder.lis");
    EXPECT_FALSE(ReadFinderNames("finder.lis", &back));
    EXPECT_STREQ(back.name[0], "");
}

} // namespace
