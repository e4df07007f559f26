// Checks the star files written by the data builder against known stars.
// Runs only when ORVANTIS_GENERATED_DATA names a folder the builder filled
// (the star catalogue files in its STARDATA subfolder); skipped otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "stars/bright_star_file.h"
#include "stars/star_name_files.h"
#include "stars/star_pos_files.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

// J2000 places (ICRS, epoch 2000) of four well-known stars, with the colour
// class of their spectral types and their names.
struct KnownStar {
    const char* name;
    double raDeg;
    double decDeg;
    int32_t vTenths;        // Hipparcos V, tenths
    uint8_t colourClass;    // spectral class: A1 5, A0 5, F8 8, M1 13
    uint8_t bayer;          // alpha
    uint8_t flamsteed;
};
const KnownStar kStars[] = {
    {"Sirius", 101.2871553, -16.7161159, -14, 5, 1, 9},
    {"Vega", 279.2347348, 38.7836890, 0, 5, 1, 3},
    {"Polaris", 37.9545607, 89.2641090, 20, 8, 1, 1},
    {"Betelgeuse", 88.7929390, 7.4070640, 5, 13, 1, 58},
};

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

double RaDeg(int32_t raUnits) { return raUnits / 24000.0; }
double DecDeg(int32_t decUnits) { return decUnits / 36000.0; }

class StarGeneratedDataTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        GeneratedDataTest::SetUp();
    }
    std::string Path(const char* name) const { return folder_ + "/" + name; }

    // The record of a position file nearest the star; its distance in arc seconds.
    static StarPosRecord Nearest(const std::vector<uint8_t>& records, const KnownStar& s, double* arcsec)
    {
        StarPosRecord best;
        *arcsec = 1e9;
        for (size_t at = 0; at + kStarPosRecordBytes <= records.size(); at += kStarPosRecordBytes) {
            const StarPosRecord r = DecodeStarPosRecord(records.data() + at);
            if (std::fabs(DecDeg(r.dec) - s.decDeg) > 0.01)
                continue;
            const double d = SeparationArcsec(RaDeg(r.ra), DecDeg(r.dec), s.raDeg, s.decDeg);
            if (d < *arcsec) {
                *arcsec = d;
                best = r;
            }
        }
        return best;
    }

};

TEST_F(StarGeneratedDataTest, HipparcosAndTychoPositionFiles)
{
    for (const char* file : {kHippPosFile, kTychoPosFile}) {
        CatalogueZoneIndex index;
        std::vector<uint8_t> records;
        ASSERT_EQ(ReadZoneIndexedFile(Path(file), kStarPosRecordBytes, &index, &records), kStarFileOk) << file;
        for (const KnownStar& s : kStars) {
            double arcsec = 0.0;
            const StarPosRecord r = Nearest(records, s, &arcsec);
            std::printf("%-14s %-10s %.3f\" V %d class %d\n", file, s.name, arcsec, r.magnitude, r.colourClass);
            EXPECT_LT(arcsec, 1.0) << file << " " << s.name;
            EXPECT_NEAR(r.magnitude, s.vTenths, 1) << file << " " << s.name;
            EXPECT_EQ(r.colourClass, s.colourClass) << file << " " << s.name;
        }
    }
}

TEST_F(StarGeneratedDataTest, BrightStarTable)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(Path(kBrightStarFile), &bytes));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kBrightStarFileBytes));
    for (const KnownStar& s : kStars) {
        bool found = false;
        for (size_t at = 0; at < bytes.size() && !found; at += kBrightStarEntryBytes) {
            const BrightStarEntry e = DecodeBrightStarEntry(bytes.data() + at);
            const double ra = e.ra * static_cast<double>(kBrightStarRaUnitSeconds) / 240.0;
            const double dec = e.dec * kBrightStarDecUnitArcsec / 3600.0;
            // One table unit: 1.318 s of RA, 10" of Dec.
            found = std::fabs(dec - s.decDeg) <= 10.0 / 3600.0 &&
                    std::fabs(ra - s.raDeg) <= 1.32 / 240.0 && e.colourClass == s.colourClass &&
                    e.magnitude == static_cast<uint8_t>(std::max(s.vTenths, 0));
        }
        EXPECT_TRUE(found) << s.name;
    }
}

TEST_F(StarGeneratedDataTest, NamesAndDesignations)
{
    std::vector<StarNameRecord> names;
    ASSERT_EQ(ReadStarNameFile(Path(kStarNameFile), &names), kStarFileOk);
    std::vector<FbdesRecord> fbdes;
    ASSERT_EQ(ReadFbdesFile(Path(kFbdesFile), &fbdes), kStarFileOk);
    for (const KnownStar& s : kStars) {
        bool named = false;
        for (const StarNameRecord& n : names)
            named = named || (std::strcmp(n.name, s.name) == 0 &&
                              SeparationArcsec(RaDeg(n.ra), DecDeg(n.dec), s.raDeg, s.decDeg) < 1.0);
        EXPECT_TRUE(named) << s.name;
        bool designated = false;
        for (const FbdesRecord& f : fbdes)
            designated = designated || (f.bayer == s.bayer && f.flamsteed == s.flamsteed &&
                                        SeparationArcsec(RaDeg(f.ra), DecDeg(f.dec), s.raDeg, s.decDeg) < 1.0);
        EXPECT_TRUE(designated) << s.name;
    }
}

TEST_F(StarGeneratedDataTest, Tycho2AndIdentifierFiles)
{
    CatalogueZoneIndex index;
    std::vector<uint8_t> records;
    ASSERT_EQ(ReadZoneIndexedFile(Path("STARDATA/tycho2_pos.bin"), kTycho2PosRecordBytes, &index, &records),
              kStarFileOk);
    // 1,871,011 stars in the index, less the 580,691 that tycho_pos.bin holds.
    EXPECT_EQ(records.size() / kTycho2PosRecordBytes, 1290320u);
    ASSERT_EQ(ReadZoneIndexedFile(Path("STARDATA/tycho_ids.bin"), kTychoIdRecordBytes, &index, &records),
              kStarFileOk);
    bool sirius = false;
    for (size_t at = 0; at + kTychoIdRecordBytes <= records.size(); at += kTychoIdRecordBytes) {
        const TychoIdRecord r = DecodeTychoIdRecord(records.data() + at);
        sirius = sirius || (r.sao == 151881 && r.hd == 48915);
    }
    EXPECT_TRUE(sirius) << "Sirius is SAO 151881, HD 48915";
}

}  // namespace
