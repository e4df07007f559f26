// Constellation abbreviations, Bayer letter characters, GSC class names.
#include "stars/star_designations.h"

#include <gtest/gtest.h>
#include <string>

#include "testsupport/globals_reset.h"

namespace {

class StarDesignationsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(StarDesignationsTest, NumberToText)
{
    struct Row {
        int32_t number;
        int32_t result;
        const char* text;   // the three characters written, or "###" untouched
        const char* why;
    };
    const Row rows[] = {
        {1, 1, "And", "first entry is 1 in this mode"},
        {27, 1, "CrB", "the format's own example"},
        {88, 1, "Vul", "last entry"},
        {0, 0, "###", "a damaged file byte below the table"},
        {89, 0, "###", "a damaged file byte past the table"},
        {255, 0, "###", "largest byte value"},
    };
    for (const Row& row : rows) {
        int32_t n = row.number;
        char text[4] = "###";
        EXPECT_EQ(ConvertConstellationAbbrev(&n, text, kAbbrevNumberToText), row.result) << row.why;
        EXPECT_EQ(std::string(text, 3), row.text) << row.why;
    }
}

TEST_F(StarDesignationsTest, TextToNumber)
{
    struct Row {
        const char* text;
        int32_t result;
        int32_t number;      // -7 when untouched
        const char* after;   // text afterwards
        const char* why;
    };
    const Row rows[] = {
        {"CRB", 1, 26, "CrB", "the format's own example: 0-based, own spelling written back"},
        {"AND", 1, 0, "And", "first entry is 0 in this mode"},
        {"UMA", 1, 82, "UMa", "mixed-case entry"},
        {"VUL", 1, 87, "Vul", "last entry"},
        {"UMa", 0, -7, "UMa", "the text must be upper case"},
        {"XYZ", 0, -7, "XYZ", "no such constellation"},
    };
    for (const Row& row : rows) {
        int32_t n = -7;
        char text[4];
        std::copy(row.text, row.text + 4, text);
        EXPECT_EQ(ConvertConstellationAbbrev(&n, text, 1), row.result) << row.why;
        EXPECT_EQ(n, row.number) << row.why;
        EXPECT_EQ(std::string(text, 3), row.after) << row.why;
    }
}

TEST_F(StarDesignationsTest, GreekLetters)
{
    const std::string expected = "abgdezhqiklmnxoprstufcyw";   // Symbol-font alpha..omega
    for (int code = 1; code <= 24; ++code) {
        char c = '?';
        GreekLetterChar(static_cast<uint8_t>(code), &c);
        EXPECT_EQ(c, expected[static_cast<size_t>(code - 1)]) << code;
    }
    for (int code : {0, 25, 255}) {
        char c = '?';
        GreekLetterChar(static_cast<uint8_t>(code), &c);
        EXPECT_EQ(c, '?') << "code " << code << " leaves the output unchanged";
    }
}

TEST_F(StarDesignationsTest, GscClassNamesCoverEveryThreeBitClass)
{
    EXPECT_STREQ(GscClassName(0), "STAR");
    EXPECT_STREQ(GscClassName(5), "NONEXISTENT");
    EXPECT_STREQ(GscClassName(6), "UNKNOWN");
    EXPECT_STREQ(GscClassName(0x87), "UNKNOWN") << "only bits 0-2 name the class";
    EXPECT_STREQ(GscClassName(0x0B), "NONSTAR") << "filter bits 3-6 ignored";
}

}  // namespace
