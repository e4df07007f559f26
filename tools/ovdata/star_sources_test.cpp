// Star sources on small hand-made inputs: the zone catalogues, the text
// lists and the FITS index.
#include "star_sources.h"

#include "fits_table.h"
#include "platform/byte_io.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "testsupport/globals_reset.h"

namespace {

class StarSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ASSERT_TRUE(folder_.isValid());
        fits_ = folder_.filePath("index_fixture.fits").toStdString();
    }
    QTemporaryDir folder_;   // other tests of this program move the current folder
    std::string fits_;
};

// A level-0 catalogue header and its 20 zone counts.
std::vector<uint8_t> CatalogueHeader(int32_t kind, const std::vector<uint32_t>& counts, int32_t magMin,
                                     int32_t magRange, int32_t magSteps)
{
    ByteWriter w;
    w.U32(0x835F040Au);
    w.I32(kind);
    w.I32(0);
    w.I32(8);
    w.I32(0);   // level 0: 20 zones
    w.I32(magMin);
    w.I32(magRange);
    w.I32(magSteps);
    for (uint32_t c : counts)
        w.U32(c);
    return w.bytes();
}

TEST_F(StarSourcesTest, ZoneCatalogueRecordAtAZoneCentre)
{
    std::vector<uint32_t> counts(20, 0);
    counts[1] = 1;   // face 1 has corners (a,-b,0), (a,b,0), (b,0,a): centre at RA 0
    std::vector<uint8_t> bytes = CatalogueHeader(0, counts, -2000, 12800, 256);
    ByteWriter r;
    r.U8(0x5D);   // HIP 32349 in 24 bits
    r.U8(0x7E);
    r.U8(0x00);
    r.U8(0);      // component
    r.I32(0);     // x0
    r.I32(0);     // x1
    r.U8(16);     // B-V index: 16 / 31.75 - 0.5
    r.U8(11);     // magnitude index: -2 + 11 x 0.05
    r.U16(322);   // spectral index
    r.I32(0);
    r.I32(0);
    r.I32(37921); // parallax, 0.01 mas
    bytes.insert(bytes.end(), r.bytes().begin(), r.bytes().end());
    std::vector<SourceStar> stars;
    std::string message;
    ASSERT_TRUE(DecodeZoneStarCatalogue(bytes, &stars, &message)) << message;
    ASSERT_EQ(stars.size(), 1u);
    const double golden = 0.5 * (1.0 + std::sqrt(5.0));
    const double b = 1.0 / std::sqrt(1.0 + golden * golden);
    const double a = b * golden;
    EXPECT_EQ(stars[0].hip, 32349);
    EXPECT_NEAR(stars[0].raDeg, 0.0, 1e-9);
    EXPECT_NEAR(stars[0].decDeg, std::atan2(a, 2 * a + b) * 180.0 / 3.14159265358979323846, 1e-9);
    EXPECT_NEAR(stars[0].vMag, -1.45, 1e-12);
    EXPECT_NEAR(stars[0].bv, 16 / 31.75 - 0.5, 1e-12);
    EXPECT_EQ(stars[0].spectralIndex, 322);
    EXPECT_NEAR(stars[0].parallaxMas, 379.21, 1e-9);
}

TEST_F(StarSourcesTest, PackedSixByteRecordAndDamage)
{
    std::vector<uint32_t> counts(20, 0);
    counts[0] = 1;
    std::vector<uint8_t> bytes = CatalogueHeader(2, counts, 9000, 1500, 30);
    // x0 = 0, x1 = 0 (18 bits each), B-V index 127, magnitude index 31.
    uint64_t v = (uint64_t{127} << 36) | (uint64_t{31} << 43);
    for (int i = 0; i < 6; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    std::vector<SourceStar> stars;
    std::string message;
    ASSERT_TRUE(DecodeZoneStarCatalogue(bytes, &stars, &message)) << message;
    EXPECT_EQ(stars[0].hip, 0);
    EXPECT_NEAR(stars[0].vMag, 10.55, 1e-12);
    EXPECT_NEAR(stars[0].bv, 3.5, 1e-12);
    bytes.pop_back();
    EXPECT_FALSE(DecodeZoneStarCatalogue(bytes, &stars, &message)) << "zone count past the end";
    bytes[0] ^= 1;
    EXPECT_FALSE(DecodeZoneStarCatalogue(bytes, &stars, &message)) << "bad magic";
}

TEST_F(StarSourcesTest, TextLists)
{
    const auto d = ParseDesignations("   677|\xCE\xB1_And\n   677|21_And\n  9640|\xCE\xB3" "1_And\n"
                                     "  9640|\xCE\xB3" "2_And\n  1000|b_Psc\n# comment\n");
    ASSERT_EQ(d.size(), 2u) << "a Latin letter alone gives no entry";
    EXPECT_EQ(d.at(677).bayer, 1);
    EXPECT_EQ(d.at(677).flamsteed, 21);
    EXPECT_EQ(d.at(9640).bayer, 3);
    EXPECT_EQ(d.at(9640).superscript, 1) << "the first Greek letter wins";
    EXPECT_EQ(BayerCodeOfGreekLetter("\xCF\x89"), 24) << "omega";
    EXPECT_EQ(BayerCodeOfGreekLetter("\xCF\x83"), 18) << "sigma";
    EXPECT_EQ(BayerCodeOfGreekLetter("\xCF\x82"), 0) << "final sigma is no Bayer letter";

    const auto names = ParseProperNames("   677|_(\"Alpheratz\") 1,2\n   677|_(\"Sirrah\") 23\n");
    EXPECT_EQ(names.at(677), "Alpheratz");
    const auto ids = ParseCrossIds("# HIP\t\tSAO\tHD\tHR\n3885\tA\t74296\t4758\t231\n3885\tB\t74295\t4757\t230\n"
                                   "1\t\t128522\t224700\t\n");
    EXPECT_EQ(ids.at(3885).sao, 74296) << "first component wins";
    EXPECT_EQ(ids.at(1).hd, 224700);
    const auto pm = ParseProperMotions("# x\n32349\t-546.01\t-1223.07\n");
    EXPECT_DOUBLE_EQ(pm.at(32349).decMas, -1223.07);
    const auto types = ParseSpectralTypeList({'\n', 'A', '0', 'V', '\n', 'K'});
    EXPECT_EQ(types, (std::vector<std::string>{"", "A0V", "K"}));
}

// Appends one FITS header of cards, padded to 2880 bytes.
void Header(std::vector<uint8_t>* f, const std::vector<std::string>& cards)
{
    for (std::string c : cards) {
        c.resize(80, ' ');
        f->insert(f->end(), c.begin(), c.end());
    }
    std::string end = "END";
    end.resize(80, ' ');
    f->insert(f->end(), end.begin(), end.end());
    f->resize((f->size() + 2879) / 2880 * 2880, ' ');
}

void Table(std::vector<uint8_t>* f, const char* name, int rowBytes, const std::vector<uint8_t>& data)
{
    Header(f, {"XTENSION= 'BINTABLE'", "BITPIX  =                    8", "NAXIS   =                    2",
               "NAXIS1  = " + std::to_string(rowBytes), "NAXIS2  = " + std::to_string(data.size() / rowBytes),
               "PCOUNT  =                    0", "TFIELDS =                    1",
               std::string("TTYPE1  = '") + name + "' / a '/' in the comment"});
    f->insert(f->end(), data.begin(), data.end());
    f->resize((f->size() + 2879) / 2880 * 2880, 0);
}

TEST_F(StarSourcesTest, Tycho2IndexFromAHandMadeFits)
{
    std::vector<uint8_t> f;
    Header(&f, {"SIMPLE  =                    T", "BITPIX  =                    8", "NAXIS   =                    0"});
    ByteWriter range;
    for (double d : {-1.0, -1.0, -1.0, 1.0, 1.0, 1.0, 2147483647.5})
        range.F64(d);
    ByteWriter data;   // the unit vector (0, 0, 1): the north pole
    data.U32(2147483648u);
    data.U32(2147483648u);
    data.U32(4294967295u);
    const float vt = 9.87f;
    uint32_t bits;
    std::memcpy(&bits, &vt, 4);
    const std::vector<uint8_t> mag = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                                      static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    Table(&f, "kdtree_range_stars", 8, range.bytes());
    Table(&f, "kdtree_data_stars", 12, data.bytes());
    Table(&f, "MAG_VT", 4, mag);
    std::FILE* out = std::fopen(fits_.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);

    std::vector<SourceStar> stars;
    std::string message;
    ASSERT_TRUE(ReadTycho2Index(fits_.c_str(), &stars, &message)) << message;
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NEAR(stars[0].decDeg, 90.0, 1e-4);
    EXPECT_FLOAT_EQ(static_cast<float>(stars[0].vMag), 9.87f);

    f.resize(f.size() - 2880);   // the MAG_VT data cut off
    out = std::fopen(fits_.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    EXPECT_FALSE(ReadTycho2Index(fits_.c_str(), &stars, &message));
}

}  // namespace
