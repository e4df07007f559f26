// Designation codec: the packing of typed designations, the display texts,
// and the list files that replace the built-in tables.
#include "deepsky/designation_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "deepsky/dso_settings.h"
#include "testsupport/globals_reset.h"

namespace {

// Checks the codec from typed text to packed bytes and back, then the loading of list files that
// replace the tables. The tests work on the program's global tables and on real files with fixed
// names in the current directory, so they must not run at the same time in one folder. SetUp
// restores the starting state before each test; a test that needs lists writes them, sets the flag
// or style and then calls LoadDesignationTables.
class DesignationCodecTest : public ::testing::Test {
protected:
    // The example tests call no loader, so they rely on the reset leaving the built-in tables in
    // place.
    void SetUp() override
    {
        ResetGlobalsForTest();
        g_designationListsPresent = 0;
        // Clears lists left by an earlier test, which has no clean-up of its own. A leftover
        // encode.lis would replace the built-in keys at the next load.
        for (const char* name : {"encode.lis", "decode1.lis", "decode2.lis", "decode3.lis",
                                 "decode4.lis"})
            std::remove(name);
    }
};

void WriteRaw(const char* name, const std::string& bytes)
{
    // Binary mode keeps the line ends exactly as given, so the tests can mix CRLF and LF.
    std::FILE* f = std::fopen(name, "wb");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct CodecRow {
    const char* typed;
    uint8_t bytes[7];
    // Null skips the decoding check, as for the unrecognised rows.
    const char* decoded;   // built-in style-1 prefixes
    // Says why the row is there; it appears only in the failure trace.
    const char* source;
};

// Expected bytes worked out from the packing rules (catalogue byte, ten
// nibbles filled with 15, suffix blank unless a letter follows).
const CodecRow kCodecRows[] = {
    {"NGC 224", {105, 0x22, 0x4F, 0xFF, 0xFF, 0xFF, ' '}, "NGC 224", "the format's own example"},
    {"M 31", {101, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "M 31", "alias M before a digit"},
    {"Messier 31", {101, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "M 31", "key MESSIER"},
    {"IC 1396", {70, 0x13, 0x96, 0xFF, 0xFF, 0xFF, ' '}, "IC 1396", "the key consumes the I"},
    {"UGCA 12", {139, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "UGCA 12", "UGCA stands before UGC"},
    {"UGC 12", {140, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "UGC 12", "key UGC"},
    {"Sh2-155", {128, 0xA1, 0x55, 0xFF, 0xFF, 0xFF, ' '}, "SH2 -155", "codes 10, 1, 5, 5"},
    {"NGC 2237A", {105, 0x22, 0x37, 0xFF, 0xFF, 0xFF, 'A'}, "NGC 2237A", "suffix letter"},
    {"NGC 123456789012", {105, 0x12, 0x34, 0x56, 0x78, 0x90, ' '}, "NGC 1234567890",
     "ten codes kept, later digits dropped"},
    {"Collinder 399", {167, 0x39, 0x9F, 0xFF, 0xFF, 0xFF, ' '}, "CL 399", "alias COLLINDER"},
    {"Cr 399", {42, 0x39, 0x9F, 0xFF, 0xFF, 0xFF, ' '}, "Cr 399", "key CR"},
    {"GYUL 3", {191, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "3", "alias to an empty slot"},
    {"C 14", {37, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "C 14", "Caldwell typed as displayed"},
    {"ngc7000", {105, 0x70, 0x00, 0xFF, 0xFF, 0xFF, ' '}, "NGC 7000", "case and spacing ignored"},
    {"Mrk 421", {95, 0x42, 0x1F, 0xFF, 0xFF, 0xFF, ' '}, "Mkn 421", "alias MRK"},
    {"B 33", {26, 0x33, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, "B 33", "alias B"},
    {"PK 104-29.1", {114, 0x10, 0x4A, 0x29, 0xC1, 0xFF, ' '}, "PK 104-29.1", "sign and point codes"},
    {"M 0", {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, nullptr, "M needs a digit 1-9"},
    {"XYZ 12", {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, ' '}, nullptr, "no key or alias"},
};

TEST_F(DesignationCodecTest, EncodesAndDecodesTheExamples)
{
    for (const CodecRow& row : kCodecRows) {
        // Names the row in failure messages, since every row runs through the same checks.
        SCOPED_TRACE(std::string(row.typed) + " (" + row.source + ")");
        const PackedDesignation p = EncodeDesignationText(row.typed);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(p.bytes[i], row.bytes[i]) << "byte " << i;
        if (row.decoded != nullptr) {
            EXPECT_EQ(DecodeDesignationText(p), row.decoded);
        }
    }
}

// Ties the named constants to the table rows, so a row inserted ahead of them fails here.
// kCatCollinderAlias is not listed: slot 167 has the key "CL", not a Collinder key.
TEST_F(DesignationCodecTest, NamedCataloguesAreTheirKeysInTheBuiltInTable)
{
    const struct {
        uint8_t catalogue;
        const char* key;
    } rows[] = {{kCatNgc, "NGC"},        {kCatIc, "IC"},        {kCatMessier, "MESSIER"},
                {kCatCaldwell, "CCC"},   {kCatMac, "MAC"},      {kCatCollinder, "CR"},
                {kCatSharpless, "SH2"},  {kCatBarnard, "BARNARD"}, {kCatVdb, "VDB"}};
    // The cast makes the failure message show a number; a uint8_t would print as a character.
    for (const auto& row : rows)
        EXPECT_STREQ(BuiltInCatalogueKey(row.catalogue), row.key) << static_cast<int>(row.catalogue);
}

TEST_F(DesignationCodecTest, SuppressedNgcPrefixAndFieldRewrittenInPlace)
{
    char field[21];
    std::memset(field, ' ', sizeof field);
    // Copies the seven characters without a NUL, so the rest of the field stays blank.
    std::memcpy(field, "ngc 224", 7);
    PackedDesignation p;
    EncodeDesignation(field, &p);
    EXPECT_EQ(std::string(field, 6), "NGC224");
    // Dropping the blank leaves six characters, so the filler begins at index 6.
    EXPECT_EQ(static_cast<uint8_t>(field[6]), 0xFF);
    char text[kDesignationTextSize];
    DecodeDesignation(p, text, 1);
    EXPECT_STREQ(text, "224");
    DecodeDesignation(EncodeDesignationText("IC 224"), text, 1);
    EXPECT_STREQ(text, "IC 224");   // only NGC loses its prefix
}

TEST_F(DesignationCodecTest, LongestDecodedTextFitsTheWidenedBuffer)
{
    // A 20-character prefix, ten codes and a suffix: 31 characters.
    std::snprintf(g_decodeTable[200], sizeof g_decodeTable[200], "%s", "ABCDEFGHIJKLMNOPQRST");
    PackedDesignation p;
    p.bytes[0] = 200;
    // Each byte holds codes 1 and 2, so the five bytes print "12" five times and use all ten
    // codes.
    for (int b = 1; b <= 5; ++b)
        p.bytes[b] = 0x12;
    p.bytes[6] = 'Z';
    char text[kDesignationTextSize];
    DecodeDesignation(p, text, 0);
    EXPECT_EQ(std::string(text), "ABCDEFGHIJKLMNOPQRST1212121212Z");
}

TEST_F(DesignationCodecTest, EncodeListReplacesTheBuiltInKeys)
{
    // Line 0: a key longer than 13 characters is cut; line 1 has no closing
    // quote; line 2 is long and its rest must not become line 3; CRLF and a
    // last line without a line end are both read.
    WriteRaw("encode.lis",
             "\"ABCDEFGHIJKLMNOPQ\"\r\n"
             "\"NOQUOTE\r\n"
             "\"LONG\"                \"NOTANENTRY\"\n"
             "\"NGC\"");
    // Only the encode list exists and the flag is 0, so the keys come from the file and the
    // prefixes from the built-in table.
    EXPECT_EQ(LoadDesignationTables(), 1);
    EXPECT_EQ(g_encodeCount, 4);
    // Thirteen of the seventeen characters, A to M.
    EXPECT_STREQ(g_encodeTable[0], "ABCDEFGHIJKLM");
    EXPECT_STREQ(g_encodeTable[1], "NOQUOTE");
    EXPECT_STREQ(g_encodeTable[2], "LONG");
    EXPECT_STREQ(g_encodeTable[3], "NGC");
    // NGC is on the fourth line, so it encodes as 3 instead of the built-in 105: the line number
    // alone sets the catalogue.
    EXPECT_EQ(EncodeDesignationText("NGC 1").catalogue(), 3);
    // Without decode lists the prefixes stay built in, style 1.
    EXPECT_STREQ(g_decodeTable[105], "NGC ");
    EXPECT_EQ(DsoDesignationStyle(), 1);
}

TEST_F(DesignationCodecTest, ListLineRules)
{
    // The limits 22 and 20 are those used for decode lists, 19 and 13 those for encode.lis.
    struct Row {
        const char* line;
        int32_t lineChars;
        int32_t entryChars;
        const char* entry;
    } rows[] = {
        {"\"NGC \"", 22, 20, "NGC "},                       // trailing blank kept
        {"\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"", 22, 20, "ABCDEFGHIJKLMNOPQRST"},
        {"\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"", 19, 13, "ABCDEFGHIJKLM"},
        {"\"AB", 19, 13, "AB"},                              // no closing quote
        {"", 19, 13, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ParseDesignationListLine(r.line, r.lineChars, r.entryChars), r.entry) << r.line;
}

TEST_F(DesignationCodecTest, DecodeListOfTheStyleOrTheFirstThatOpens)
{
    std::vector<std::string> upper = StylePrefixes(3);
    ASSERT_EQ(WriteDesignationListFile("decode3.lis", upper), kListOk);
    ASSERT_EQ(WriteDesignationListFile("decode2.lis", StylePrefixes(2)), kListOk);
    // Set by hand although only two of the lists exist, so that the search for a usable style
    // runs.
    g_designationListsPresent = 1;
    DsoDesignationStyle() = 3;
    LoadDesignationTables();
    // Style 3 changes only the case, so the blank before the number stays.
    EXPECT_EQ(DecodeDesignationText(EncodeDesignationText("Mel 22")), "MEL 22");
    // The count is now the number of lines read, 191, not the 190 set by the built-in fill.
    EXPECT_EQ(g_decodeCount, 191);

    std::remove("decode3.lis");
    LoadDesignationTables();   // style 3 is gone: 1 fails too, 2 opens
    // The style that opened is stored back, so the setting matches the loaded prefixes.
    EXPECT_EQ(DsoDesignationStyle(), 2);
    EXPECT_EQ(DecodeDesignationText(EncodeDesignationText("Mel 22")), "Mel22");
}

TEST_F(DesignationCodecTest, ListsBeyond256LinesKeepTheFirst256)
{
    std::string text;
    // Each key carries its line number, so the last slot shows which line filled it.
    for (int i = 0; i < 300; ++i)
        text += "\"K" + std::to_string(i) + "\"\n";
    WriteRaw("encode.lis", text);
    LoadDesignationTables();
    EXPECT_EQ(g_encodeCount, 256);
    // The line with index 255 is the last one stored; K256 to K299 are not read into the table.
    EXPECT_STREQ(g_encodeTable[255], "K255");
}

}  // namespace
