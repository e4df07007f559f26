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

// A path read from a stored file: UTF-8 stands as it is (files written by
// hand or by this program), any other bytes are Windows-1252 text (files
// written on Windows or by earlier versions).
TEST(TextCodec, StoredPathsReadUtf8AsItStandsAndOtherBytesAsWindows1252)
{
    const struct {
        std::string stored;
        std::string path;
    } rows[] = {
        {"STARDATA", "STARDATA"},
        {"/data/st\xC3\xA4rs", "/data/st\xC3\xA4rs"},        // UTF-8 "stärs"
        {"/data/st\xE4rs", "/data/st\xC3\xA4rs"},            // Windows-1252 "stärs"
        {"/data/\x80uro", "/data/\xE2\x82\xAC" "uro"},       // Windows-1252 euro sign
        {"/data/\xC3\xA4\xE4", "/data/\xC3\x83\xC2\xA4\xC3\xA4"},   // not UTF-8 as a whole: every byte is text
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                    // an overlong '/' is no UTF-8
    };
    for (const auto& row : rows)
        EXPECT_EQ(PathFromStoredText(row.stored), row.path) << row.stored;
}

TEST(TextCodec, PathsOutsideWindows1252CannotBeStoredAsItsText)
{
    const struct {
        std::string path;
        bool storable;
        std::string text;
    } rows[] = {
        {"/data/stars", true, "/data/stars"},
        {"/data/st\xC3\xA4rs", true, "/data/st\xE4rs"},
        {"/data/\xE2\x82\xAC", true, "/data/\x80"},
        {"/data/\xD0\x97\xD0\xB2", false, ""},   // Cyrillic: no place in the code page
        {"/data/st\xE4rs", false, ""},           // not UTF-8: no text known
    };
    for (const auto& row : rows) {
        std::string text = "untouched";
        EXPECT_EQ(PathToStoredCp1252(row.path, &text), row.storable) << row.path;
        EXPECT_EQ(text, row.storable ? row.text : std::string("untouched")) << row.path;
    }
    EXPECT_EQ(PathToUnicode("st\xC3\xA4rs"), QString::fromUtf8("st\xC3\xA4rs"));
    EXPECT_EQ(UnicodeToPath(QString::fromUtf8("st\xC3\xA4rs")), "st\xC3\xA4rs");
    EXPECT_EQ(PathToCp1252Text("st\xC3\xA4rs \xD0\x97"), "st\xE4rs ?");
}
