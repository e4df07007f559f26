// Checks wds.bin, wds.idx, gcvs.bin and gcvs.idx as the data builder writes
// them against well-known stars. Runs only when ORVANTIS_GENERATED_DATA
// names a folder the builder filled; skipped otherwise.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "settings/stored_settings.h"
#include "stars/double_star_files.h"
#include "stars/star_designations.h"
#include "stars/star_pos_files.h"
#include "stars/variable_star_files.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

double SeparationArcsec(double ra1, double dec1, double ra2, double dec2)
{
    const double x = std::cos(dec2 * kRad) * std::sin((ra1 - ra2) * kRad);
    const double y = std::sin(dec1 * kRad) * std::cos(dec2 * kRad) * std::cos((ra1 - ra2) * kRad) -
                     std::cos(dec1 * kRad) * std::sin(dec2 * kRad);
    const double z = std::sin(dec1 * kRad) * std::sin(dec2 * kRad) +
                     std::cos(dec1 * kRad) * std::cos(dec2 * kRad) * std::cos((ra1 - ra2) * kRad);
    return std::atan2(std::sqrt(x * x + y * y), z) / kRad * 3600.0;
}

class DoubleVariableGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s/STARDATA", folder_.c_str());
        ASSERT_EQ(ReadZoneIndexedFile(folder_ + "/" + kHippPosFile, kStarPosRecordBytes, &index_, &hipp_),
                  kStarFileOk);
    }

    // Distance in arc seconds from a place (seconds of time, arc seconds) to
    // the nearest Hipparcos record.
    double NearestHipparcos(float raSeconds, int32_t decArcsec) const
    {
        double best = 1e9;
        for (size_t at = 0; at + kStarPosRecordBytes <= hipp_.size(); at += kStarPosRecordBytes) {
            const StarPosRecord r = DecodeStarPosRecord(hipp_.data() + at);
            if (std::abs(r.dec / 10 - decArcsec) > 60)
                continue;
            best = std::min(best, SeparationArcsec(r.ra / 24000.0, r.dec / 36000.0, raSeconds / 240.0,
                                                   decArcsec / 3600.0));
        }
        return best;
    }

    CatalogueZoneIndex index_;
    std::vector<uint8_t> hipp_;
};

TEST_F(DoubleVariableGeneratedTest, FamousPairsAreFoundByEveryDesignation)
{
    struct Pair {
        const char* name;
        double raDeg, decDeg;              // J2000, to find the right star
        std::vector<std::string> designations;
    };
    const Pair pairs[] = {
        {"Mizar", 200.9814, 54.9254, {"STF 1744", "SHY 247", "smr4", "P E A 1"}},
        {"Castor", 113.6495, 31.8883, {"STF 1110", "stf1110"}},
        {"gamma And", 30.9748, 42.3297, {"STF 205", "STT 38", "BAR 22"}},
        {"epsilon-1 Lyr", 281.0846, 39.6700, {"STF 2382"}},
    };
    for (const Pair& p : pairs) {
        for (std::string d : p.designations) {
            float ra = 0.0f;
            int32_t dec = 0;
            ASSERT_EQ(LookupWdsDoubleStar(&d, &ra, &dec), 1) << p.name << " " << d;
            EXPECT_LT(SeparationArcsec(ra / 240.0, dec / 3600.0, p.raDeg, p.decDeg), 60.0) << p.name << " " << d;
            // The lookup gives whole arc seconds (truncated): allow that on top of 0.5".
            EXPECT_LT(NearestHipparcos(ra, dec), 0.5 + 1.5) << p.name << " " << d;
        }
    }
    float ra = 0.0f;
    int32_t dec = 0;
    EXPECT_EQ(LookupAdsDoubleStar(1, &ra, &dec), 0) << "no ADS numbers in the public data";
    // Herschel's class designations are indexed as the lookup reads them.
    std::string herschel = "H 5 79";
    EXPECT_EQ(LookupWdsDoubleStar(&herschel, &ra, &dec), 1);
}

TEST_F(DoubleVariableGeneratedTest, EveryPairShowsADesignationOrNone)
{
    CatalogueZoneIndex index;
    std::vector<uint8_t> records;
    ASSERT_EQ(ReadZoneIndexedFile(std::string(g_starCatalogDir) + "/" + kWdsFile, kWdsRecordBytes, &index, &records),
              kStarFileOk);
    int32_t blank = 0;
    for (size_t at = 0; at + kWdsRecordBytes <= records.size(); at += kWdsRecordBytes) {
        const WdsRecord r = DecodeWdsRecord(records.data() + at);
        std::string code(r.discoverer, 3);
        code.erase(code.find_last_not_of(' ') + 1);
        // A code and a number together, or neither: never a bare number
        // such as "0" (a discoverer symbol the builder could not name).
        EXPECT_EQ(code.empty(), r.number <= 0) << "record " << at / kWdsRecordBytes << ": '" << code << "' "
                                               << r.number;
        blank += code.empty() ? 1 : 0;
    }
    // Without a designation: the 165 pairs of wds_hip_part.dat that
    // extra_name.fab names not at all, and the 5 whose only designations use
    // a symbol of no known catalogue ("Lβ", "βG"); pinned sources.
    EXPECT_LE(blank, 165 + 5);
    // See's pairs (the source's "λ") are found by their code: HIP 636 is λ 2.
    std::string see = "SEE 2";
    float ra = 0.0f;
    int32_t dec = 0;
    ASSERT_EQ(LookupWdsDoubleStar(&see, &ra, &dec), 1);
    EXPECT_LT(NearestHipparcos(ra, dec), 0.5 + 1.5);
}

// The source gives no magnitude of the companion: it comes from the star of
// the star files that stands where the pair's measure points, for pairs wide
// enough for those files to hold both stars.
TEST_F(DoubleVariableGeneratedTest, CompanionMagnitudesWhereTheStarFilesHoldTheCompanion)
{
    CatalogueZoneIndex index;
    std::vector<uint8_t> records;
    ASSERT_EQ(ReadZoneIndexedFile(std::string(g_starCatalogDir) + "/" + kWdsFile, kWdsRecordBytes, &index, &records),
              kStarFileOk);
    int32_t known = 0;
    int32_t fainter = 0;
    bool gammaAnd = false;
    for (size_t at = 0; at + kWdsRecordBytes <= records.size(); at += kWdsRecordBytes) {
        const WdsRecord r = DecodeWdsRecord(records.data() + at);
        if (WdsMagnitudeTenths(r.secondaryMag) == kNoMagnitudeTenths)
            continue;
        ++known;
        fainter += r.secondaryMag >= r.primaryMag ? 1 : 0;
        EXPECT_GE(WdsSeparation(r), 20u) << "record " << at / kWdsRecordBytes << ": closer than 2\"";
        EXPECT_GT(r.secondaryMag, -2.0f) << "record " << at / kWdsRecordBytes;
        EXPECT_LT(r.secondaryMag, 16.0f) << "record " << at / kWdsRecordBytes;
        if (std::memcmp(r.discoverer, "STF", 3) == 0 && r.number == 205) {
            // gamma And: the companion gamma-2 (with its close C) is V 4.84.
            gammaAnd = true;
            EXPECT_NEAR(r.secondaryMag, 4.84f, 0.3f);
        }
    }
    EXPECT_TRUE(gammaAnd) << "STF 205 has no secondary magnitude";
    // 4,596 of the 22,992 pairs with the pinned sources.
    EXPECT_GT(known, 4000);
    // By the catalogue's rule the companion is the fainter star, with few
    // exceptions: a wrong star would be brighter about as often as fainter.
    EXPECT_GT(fainter, known * 9 / 10);
}

TEST_F(DoubleVariableGeneratedTest, VariablesCarryTheirGcvsFields)
{
    CatalogueZoneIndex index;
    std::vector<uint8_t> records;
    ASSERT_EQ(ReadZoneIndexedFile(std::string(g_starCatalogDir) + "/" + kGcvsFile, kGcvsRecordBytes, &index,
                                  &records),
              kStarFileOk);
    struct Star {
        const char* name;       // as in the record
        const char* con;
        const char* type;
        uint8_t maxMag, minMag;
    };
    const Star stars[] = {{"R", "Leo", "M", 44, 113}, {"del", "Cep", "DCEP", 35, 44}, {"omi", "Cet", "M", 20, 101}};
    for (const Star& s : stars) {
        bool found = false;
        for (size_t at = 0; at + kGcvsRecordBytes <= records.size(); at += kGcvsRecordBytes) {
            const GcvsRecord r = DecodeGcvsRecord(records.data() + at);
            int32_t number = r.constellation;
            char con[3];
            if (ConvertConstellationAbbrev(&number, con, kAbbrevNumberToText) != 1 ||
                std::memcmp(con, s.con, 3) != 0)
                continue;
            const std::string name(r.name, 5);
            if (name.substr(0, name.find(' ')) != s.name)
                continue;
            found = true;
            EXPECT_EQ(std::string(r.type, 9).substr(0, std::strlen(s.type)), s.type) << s.name;
            EXPECT_EQ(r.maxMag, s.maxMag) << s.name;
            EXPECT_EQ(r.minMag, s.minMag) << s.name;
            EXPECT_LT(NearestHipparcos(r.ra / 100.0f, r.dec / 10), 2.0) << s.name;
        }
        EXPECT_TRUE(found) << s.name << " " << s.con;
    }
    // gcvs.idx: Leo's entries hold "R    " pointing at R Leo's record.
    std::vector<uint8_t> idx;
    ASSERT_TRUE(ReadWholeFile(std::string(g_starCatalogDir) + "/" + kGcvsIndexFile, &idx));
    ASSERT_GE(idx.size(), 4u * 89);
    int32_t leo = 0;
    char text[3] = {'L', 'E', 'O'};
    ASSERT_EQ(ConvertConstellationAbbrev(&leo, text, 1), 1);
    const int32_t start = GetI32(idx.data() + 4 * leo);
    const int32_t end = GetI32(idx.data() + 4 * leo + 4);
    ASSERT_LE(end, static_cast<int32_t>(idx.size()));
    bool indexed = false;
    for (int32_t at = start; at + kGcvsIndexEntryBytes <= end; at += kGcvsIndexEntryBytes) {
        if (std::memcmp(idx.data() + at, "R    ", 5) != 0)
            continue;
        const int32_t offset = GetI32(idx.data() + at + 5);
        ASSERT_EQ((offset - kZoneIndexBytes) % kGcvsRecordBytes, 0);
        const GcvsRecord r = DecodeGcvsRecord(records.data() + (offset - kZoneIndexBytes));
        EXPECT_EQ(r.maxMag, 44);
        indexed = true;
    }
    EXPECT_TRUE(indexed);
}

}  // namespace
