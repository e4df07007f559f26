// The double-star formats and lookups on fixtures written by the project's
// own writers: designation keys, magnitudes, and indexes whose offsets must
// not be trusted.
#include "stars/double_star_files.h"

#include <QDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

#include "settings/stored_settings.h"
#include "testsupport/globals_reset.h"

namespace {

TEST(DoubleStarFiles, RecordRoundTripKeepsEveryField)
{
    WdsRecord r;
    r.ra = 4823900;
    r.dec = -1234567;
    std::memcpy(r.discoverer, "STF", 3);
    r.number = 1744;
    std::memcpy(r.components, "AB   ", 5);
    r.firstYear = 1830;
    r.lastYear = 2019;
    r.observations = 200;
    r.firstAngle = 150;
    r.lastAngle = 359;
    r.firstSeparation = 140;
    r.lastSeparation = 9999;
    r.primaryMag = 2.23f;
    r.secondaryMag = 3.88f;
    std::memcpy(r.spectral, "A1V      ", 9);
    r.ads = 8891;
    uint8_t b[kWdsRecordBytes];
    EncodeWdsRecord(r, b);
    const WdsRecord d = DecodeWdsRecord(b);
    uint8_t again[kWdsRecordBytes];
    EncodeWdsRecord(d, again);
    EXPECT_EQ(std::memcmp(b, again, kWdsRecordBytes), 0);
    EXPECT_EQ(b[48] | (b[49] << 8), 8891) << "ADS number at offset 48, little-endian";
}

TEST(DoubleStarFiles, MagnitudeTenths)
{
    struct Row {
        float stored;
        int32_t tenths;
        const char* source;
    };
    const Row rows[] = {
        {2.23f, 22, "trunc(22.3 + 0.5)"},
        {2.25f, 23, "halves round up"},
        {-1.46f, -14, "trunc(-14.6 + 0.5) = -14"},
        {-8.99f, -89, "trunc(-89.9 + 0.5) toward zero, just above the unknown mark"},
        {-9.0f, kNoMagnitudeTenths, "-9 or less: unknown"},
        {-99.9f, kNoMagnitudeTenths, "what the builder writes for unknown"},
        {std::numeric_limits<float>::quiet_NaN(), kNoMagnitudeTenths, "not finite: unknown"},
        {std::numeric_limits<float>::infinity(), kNoMagnitudeTenths, "would overflow the tenths"},
        {3.0e9f, kNoMagnitudeTenths, "would overflow the tenths"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WdsMagnitudeTenths(row.stored), row.tenths) << row.source;
}

TEST(DoubleStarFiles, LookupKeys)
{
    struct Row {
        const char* text;
        WdsKeyStatus status;
        const char* code;
        int32_t number;
    };
    const Row rows[] = {
        {"STF 1234", kWdsKeyOk, "STF", 1234},
        {"stf1234", kWdsKeyOk, "STF", 1234},
        {"S T F 1 2 3 4", kWdsKeyOk, "STF", 1234},
        {"A 1", kWdsKeyOk, "A  ", 1},
        {"STFA 12", kWdsKeyOk, "STF", 12},          // longer codes match on three letters
        {"H 5 79", kWdsKeyOk, "H  ", 579},
        {"STF", kWdsKeyNoDigit, "", 0},
        {"STF 0", kWdsKeyBadNumber, "", 0},
        {"STF 99999999999999999999", kWdsKeyBadNumber, "", 0},   // no overflow, refused
        {"STF 32768", kWdsKeyBadNumber, "", 0},                  // past the int16 of the file
    };
    for (const Row& row : rows) {
        WdsKey key;
        ASSERT_EQ(MakeWdsKey(row.text, &key), row.status) << row.text;
        if (row.status == kWdsKeyOk) {
            EXPECT_EQ(std::string(key.code, 3), row.code) << row.text;
            EXPECT_EQ(key.number, row.number) << row.text;
        }
    }
}

class DoubleStarLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        QDir(g_starCatalogDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(g_starCatalogDir));
        dir_ = g_starCatalogDir;
        // Two pairs: STF 1234 at 1h, +10 degrees; BU 7 at 2h, +20 degrees.
        std::vector<WdsRecord> pairs;
        for (const auto& [code, number, ra, dec] :
             {std::tuple{"STF", 1234, 360000, 360000}, std::tuple{"BU ", 7, 720000, 720000}}) {
            WdsRecord r;
            r.ra = ra;
            r.dec = dec;
            std::memcpy(r.discoverer, code, 3);
            r.number = static_cast<int16_t>(number);
            pairs.push_back(r);
        }
        ASSERT_EQ(WriteWdsFile(dir_ + "/" + kWdsFile, pairs), kStarFileOk);
    }
    void WriteIndex(const std::vector<WdsIndexItem>& items)
    {
        ASSERT_EQ(WriteWdsIndexFile(dir_ + "/" + kWdsIndexFile, items), kStarFileOk);
    }
    static WdsIndexItem Item(const char* code, int16_t number, int32_t offset)
    {
        WdsIndexItem i;
        std::memcpy(i.code, code, 3);
        i.number = number;
        i.recordOffset = offset;
        return i;
    }
    std::string dir_;
};

TEST_F(DoubleStarLookupTest, DesignationsAndUntrustedOffsets)
{
    // Zones run from the north: the +20 degree pair (zone 7) is record 0 at
    // 6984, the +10 degree pair (zone 8) record 1.
    const int32_t second = kZoneIndexBytes;
    const int32_t first = kZoneIndexBytes + kWdsRecordBytes;
    WriteIndex({Item("STF", 1234, first), Item("BU ", 7, second), Item("BU ", 8, -1),
                Item("BU ", 9, second + 10 * kWdsRecordBytes), Item("BU ", 10, first + 3),
                Item("A  ", 1, second)});
    struct Row {
        const char* text;
        int found;
        float ra;
        int32_t dec;
        const char* why;
    };
    const Row rows[] = {
        {"STF 1234", 1, 3600.0f, 36000, "the usual form"},
        {"stf1234", 1, 3600.0f, 36000, "lower case, no blank"},
        {"S T F 1 2 3 4", 1, 3600.0f, 36000, "blanks everywhere"},
        {"BU7", 1, 7200.0f, 72000, "a two-letter code"},
        {"a 1", 1, 7200.0f, 72000, "one letter, compared as A and two blanks"},
        {"STF 1235", 0, 0, 0, "no such number"},
        {"BU 8", 0, 0, 0, "a negative offset"},
        {"BU 9", 0, 0, 0, "an offset past the end of wds.bin"},
        {"BU 10", 0, 0, 0, "an offset off a record boundary"},
        {"XYZ 1", 0, 0, 0, "no such code"},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        float ra = -1.0f;
        int32_t dec = -1;
        ASSERT_EQ(LookupWdsDoubleStar(&text, &ra, &dec), row.found) << row.why;
        if (row.found == 1) {
            EXPECT_FLOAT_EQ(ra, row.ra) << row.why;
            EXPECT_EQ(dec, row.dec) << row.why;
        }
    }
}

TEST_F(DoubleStarLookupTest, AdsNumbers)
{
    std::vector<int32_t> ads(kAdsNumberMax, -1);
    ads[0] = kZoneIndexBytes;                     // ADS 1 is record 0, the +20 degree pair
    ads[1] = 1 << 30;                             // ADS 2 points far past the end
    ASSERT_EQ(WriteAdsIndexFile(dir_ + "/" + kAdsIndexFile, ads), kStarFileOk);
    float ra = 0.0f;
    int32_t dec = 0;
    for (const char* text : {"ADS 1", "ads1", "A D S 1"}) {
        std::string t = text;
        EXPECT_EQ(LookupWdsDoubleStar(&t, &ra, &dec), 1) << text;
        EXPECT_EQ(dec, 72000) << text;
    }
    EXPECT_EQ(LookupAdsDoubleStar(0, &ra, &dec), 0);
    EXPECT_EQ(LookupAdsDoubleStar(kAdsNumberMax + 1, &ra, &dec), 0);
    EXPECT_EQ(LookupAdsDoubleStar(2, &ra, &dec), 0);
    EXPECT_EQ(LookupAdsDoubleStar(3, &ra, &dec), 0) << "-1: no pair";
    // Without files, a text with no digits is not found (and nothing opened).
    QDir(g_starCatalogDir).removeRecursively();
    std::string none = "STF";
    EXPECT_EQ(LookupWdsDoubleStar(&none, &ra, &dec), 0);
}

}  // namespace
