// The texts of the generated data files are Windows-1252: checked over the
// files of ORVANTIS_GENERATED_DATA (built by scripts/data), skipped without.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chart/constellation_files.h"
#include "deepsky/dso_files.h"
#include "platform/byte_io.h"
#include "platform/text_codec.h"
#include "stars/star_name_files.h"
#include "testsupport/generated_data.h"

namespace {

// UTF-8 of a Latin-1 letter copied as bytes: lead byte C2 or C3, then a
// continuation byte. In Windows-1252 text that is "Ã" or "Â" followed by a
// symbol, which no catalogue name holds.
bool LooksLikeUtf8(std::string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const auto next = static_cast<uint8_t>(text[i + 1]);
        if ((lead == 0xC2 || lead == 0xC3) && next >= 0x80 && next <= 0xBF)
            return true;
    }
    return false;
}

class GeneratedTextTest : public GeneratedDataTest {
protected:
    // Counts a text that looks like UTF-8 and keeps the first few for the message.
    void Check(const std::string& file, std::string_view text)
    {
        ++checked_;
        if (!LooksLikeUtf8(text))
            return;
        if (++bad_ <= 5)
            examples_ += " " + file + ": \"" + std::string(text) + "\"";
    }
    int32_t checked_ = 0;
    int32_t bad_ = 0;
    std::string examples_;
};

TEST(Utf8Pattern, SeesUtf8AndPassesWindows1252)
{
    struct Row {
        const char* text;
        bool utf8;
    } rows[] = {
        {"Bo\xC3\xB6tes", true},      // as the conname.bin fault wrote it
        {"\xC2\xB0", true},           // degree sign in UTF-8
        {"Bo\xF6tes", false},         // Windows-1252
        {"\xC3 Per", false},          // a lone C3 (Windows-1252 "Ã") before a blank
        {"plain", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LooksLikeUtf8(r.text), r.utf8) << r.text;
}

TEST_F(GeneratedTextTest, BootesIsSpelledInTheCodePage)
{
    std::vector<ConstellationNameRecord> names;
    ASSERT_EQ(ReadConstellationNames(folder_ + "/" + kConstellationNamesFileName, &names), kConDataOk);
    bool found = false;
    for (const ConstellationNameRecord& n : names)
        found = found || Cp1252ToUnicode(n.name) == QString::fromUtf8("Bo\xC3\xB6tes");
    EXPECT_TRUE(found);
}

TEST_F(GeneratedTextTest, NoTextFieldHoldsUtf8)
{
    std::vector<ConstellationNameRecord> constellations;
    ASSERT_EQ(ReadConstellationNames(folder_ + "/" + kConstellationNamesFileName, &constellations), kConDataOk);
    for (const ConstellationNameRecord& n : constellations)
        Check(kConstellationNamesFileName, n.name);

    std::vector<StarNameRecord> stars;
    ASSERT_EQ(ReadStarNameFile(folder_ + "/" + kStarNameFile, &stars), kStarFileOk);
    for (const StarNameRecord& n : stars)
        Check(kStarNameFile, n.name);

    CatalogueZoneIndex index;
    std::vector<DsoFileRecord> objects;
    ASSERT_EQ(ReadDsoDataFile(folder_ + "/" + kDsoDataFileName, &index, &objects), kDsoFileOk);
    for (const DsoFileRecord& o : objects)
        Check(kDsoDataFileName, std::string_view(o.classText, sizeof o.classText));

    // The text files, line by line.
    for (const char* file : {"nsonames.lbx", "catalogs.txt", "spect.lis", "encode.lis", "decode1.lis",
                             "decode2.lis", "decode3.lis", "decode4.lis"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(folder_ + "/" + file, &bytes)) << file;
        const std::string text(bytes.begin(), bytes.end());
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            Check(file, std::string_view(text).substr(start, end - start));
            start = end + 1;
        }
    }
    EXPECT_EQ(bad_, 0) << "of " << checked_ << " texts:" << examples_;
    EXPECT_GT(checked_, 90000) << "every deep-sky class text is among them";
}

}  // namespace
