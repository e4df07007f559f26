#include "platform/text_codec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Cp1252ConvertsBothWays)
{
    struct Row {
        std::string bytes;
        char16_t unicode;
    } rows[] = {
        {"A", u'A'},
        {"\xB0", u'\u00B0'},  // degree sign
        {"\xE9", u'\u00E9'},  // e acute, as in "Pleiades" names
        {"\x80", u'\u20AC'},  // euro sign
        {"\x96", u'\u2013'},  // en dash
        {"\x9F", u'\u0178'},  // Y diaeresis
        {"\x81", u'\u0081'},  // undefined in the code page: kept as a control
    };
    for (const Row& row : rows) {
        const QString u = Cp1252ToUnicode(row.bytes);
        ASSERT_EQ(u.size(), 1) << row.bytes;
        EXPECT_EQ(u.at(0).unicode(), row.unicode);
        EXPECT_EQ(UnicodeToCp1252(u), row.bytes);
    }
}

TEST(TextCodec, AllBytesSurviveTheRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(all)), all);
}

TEST(TextCodec, UnmappableBecomesQuestionMark)
{
    EXPECT_EQ(UnicodeToCp1252(QString::fromUtf8("\xCE\xB1 Cen")), "? Cen");  // Greek alpha
}
