// hipp_data.bin bit fields, "no value" fields and spect.lis lines.
#include "stars/hipparcos_files.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "testsupport/globals_reset.h"

namespace {

class HipparcosFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove(kPath);
    }
    void TearDown() override { std::remove(kPath); }
    static constexpr const char* kPath = "spect_fixture.lis";
};

TEST_F(HipparcosFilesTest, StoredValuesOfTheFilledFields)
{
    HipparcosValues v;
    v.hip = 32349;
    v.idsOffset = 44;
    v.vMag = -1.44;          // the smallest V the field holds: stored 0
    v.bv = 0.009;
    v.parallaxMas = 379.21;
    v.pmRaMas = -546.01;
    v.pmDecMas = -1223.08;
    v.spectLine = 17;
    const HipparcosDataRecord r = MakeHipparcosDataRecord(v);
    struct Row {
        HipDataField field;
        uint32_t stored;
        const char* why;
    };
    const Row rows[] = {
        {kHipFieldHipId, 32349, "bits 15-31 of unit 0"},
        {kHipFieldIdsOffset, 44, "unit 4"},
        {kHipFieldVMag, 0, "(0 - 144) / 100 = -1.44"},
        {kHipFieldBv, 409, "(409 - 400) / 1000"},
        {kHipFieldParallax, 43416, "(43416 - 5495) / 100 = 379.21"},
        {kHipFieldPmRa, 386478, "(386478 - 441079) / 100 = -546.01"},
        {kHipFieldPmDec, 458992, "(458992 - 581300) / 100 = -1223.08"},
        {kHipFieldSpect, 17, "line of spect.lis"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetHipDataField(r, row.field), row.stored) << row.why;
    for (int32_t i = 0; i < kHipNumericFieldsWithoutSourceCount; ++i)
        EXPECT_TRUE(HipDataFieldEmpty(r, kHipNumericFieldsWithoutSource[i])) << i;
    EXPECT_EQ(r.bytes[68], 0) << "code fields blank";
}

TEST_F(HipparcosFilesTest, MissingOrOutOfRangeValuesAreNoValue)
{
    HipparcosValues v;
    v.hip = 1;
    v.vMag = 25.0;   // (2644) does not fit 11 bits
    const HipparcosDataRecord r = MakeHipparcosDataRecord(v);
    EXPECT_TRUE(HipDataFieldEmpty(r, kHipFieldVMag));
    EXPECT_TRUE(HipDataFieldEmpty(r, kHipFieldBv));
    EXPECT_TRUE(HipDataFieldEmpty(r, kHipFieldParallax));
    EXPECT_EQ(static_cast<int32_t>(GetHipDataField(r, kHipFieldIdsOffset)), -1);
}

TEST_F(HipparcosFilesTest, SpectListLinesAreFifteenBytes)
{
    EXPECT_EQ(SpectListLine("A1V+DA"), "A1V+DA       \r\n");
    EXPECT_EQ(SpectListLine("M1-M2Ia-Iab-long").size(), 15u);
    ASSERT_EQ(WriteSpectList(kPath, {"A1V+DA", "M1-M2Ia-Iab-long"}), kStarFileOk);
    std::string type;
    ASSERT_TRUE(ReadSpectListLine(kPath, 2, &type));
    EXPECT_EQ(type, "M1-M2Ia-Iab-") << "cut after 12 characters";
    ASSERT_TRUE(ReadSpectListLine(kPath, 0, &type));
    EXPECT_EQ(type, "") << "line 0: no type";
    EXPECT_FALSE(ReadSpectListLine(kPath, 3, &type));
}

}  // namespace
