// The location file from the city table: angles, regions, names, and the
// generated file read back by the program's reader.
#include "locations_build.h"

#include "source_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The sign has to be read from the text, not from the parsed degrees: in "-0° 10' 00"" the degrees
// are zero and carry no sign, yet the result must be -600. Both notations end in whole arcseconds;
// 47.8339 x 3600 = 172202.04 is stored as 172202.
TEST(LocationsBuild, CityAnglesTakeTheirSignFromTheText)
{
    struct Row {
        const char* text;
        bool ok;
        int32_t arcsec;
    } rows[] = {
        {" 29\xC2\xB0 45' 25\"", true, 29 * 3600 + 45 * 60 + 25},    // Houston's latitude in the source
        {"-95\xC2\xB0 21' 37\"", true, -(95 * 3600 + 21 * 60 + 37)},
        {"-0\xC2\xB0 10' 00\"", true, -600},                          // west of Greenwich by the sign alone
        {" 0\xC2\xB0 00' 00\"", true, 0},
        {"-33\xC2\xB0 54' 59\"", true, -(33 * 3600 + 54 * 60 + 59)},
        {"47.8339", true, 172202},                                     // a decimal row: 47.8339 x 3600, rounded
        {"", false, 0},
        {"12\xC2\xB0 61' 00\"", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The preset 12345 is expected by no row, so a parser that reports success without storing
        // a value fails the comparison. What a refused text leaves in the variable is not tested.
        int32_t arcsec = 12345;
        EXPECT_EQ(ParseCityAngle(r.text, &arcsec), r.ok);
        if (r.ok) {
            EXPECT_EQ(arcsec, r.arcsec);
        }
    }
}

// Country, province and city name can each decide the region. Sydney is 61 or 84 by its country,
// and the two "US Territory" rows have no province, so the name alone separates 198 from -1. The
// result -1 means that no region takes the place.
TEST(LocationsBuild, RegionsFollowTheTable)
{
    struct Row {
        const char* country;
        const char* province;
        const char* name;
        int32_t region;   // index in the region table
    } rows[] = {
        {"USA", "Texas", "Houston", 44},
        {"USA", "DC", "Washington", 9},
        {"USA", "Washington, DC", "Washington", 9},
        {"USA", "Washington", "Seattle", 48},
        {"USA", "Puerto Rico", "San Juan", 211},
        {"USA", "Georgia", "Atlanta", 11},
        {"Georgia", "", "Tbilisi", -1},      // the country is "Georgia (country)"; not in the source
        {"United Kingdom", "", "Greenwich", 109},
        {"United Kingdom", "Scotland", "Edinburgh", 225},
        {"United Kingdom", "Wales", "Cardiff", 267},
        {"United Kingdom", "Northern Ireland", "Belfast", 144},
        {"United Kingdom", "Guernsey", "St. Peter Port", -1},
        {"South Korea", "", "Seoul", 156},
        {"Czechia", "", "Prague", 100},
        {"Ivory coast", "", "Abidjan", 148},
        {"B\xC3\xA9nin", "", "Cotonou", 71},
        {"Virgin Islands", "", "St. Thomas", 266},
        {"US Territory", "", "Saipan Island", 198},
        {"US Territory", "", "Wake Island", -1},
        {"Australia", "New South Wales", "Sydney", 61},
        {"Canada", "Nova Scotia", "Sydney", 84},
        {"Texas", "", "x", -1},                 // a state name is no country
        {"Hong Kong", "", "Hong Kong", -1},
        {"Antarctica", "", "McMurdo", -1},
    };
    for (const Row& r : rows) {
        // The trace leaves out the city name, so both "US Territory" rows print alike; the
        // expected region in the failure text tells them apart.
        SCOPED_TRACE(std::string(r.country) + "/" + r.province);
        EXPECT_EQ(CityRegion(r.country, r.province, r.name), r.region);
    }
}

// Ten rows go in and must come out as seven records and three entries in leftOut, so no row
// disappears without being reported.
TEST(LocationsBuild, NamesAreCutFoldedAndUniquePerRegion)
{
    // The order here is name, province, country, latitude, longitude and UTC offset; CityRegion
    // takes country, province, name.
    std::vector<CityRow> rows = {
        {"Springfield", "Illinois", "USA", " 39\xC2\xB0 48' 00\"", "-89\xC2\xB0 39' 00\"", -6.0},
        {"Paris", "", "France", " 48\xC2\xB0 52' 00\"", " 2\xC2\xB0 20' 00\"", 1.0},
        {"Paris", "", "France", " 48\xC2\xB0 52' 00\"", " 2\xC2\xB0 20' 00\"", 1.0},     // exact duplicate
        {"Portland", "Maine", "USA", " 43\xC2\xB0 39' 00\"", "-70\xC2\xB0 15' 00\"", -5.0},
        {"Rome", "Lazio", "Italy", " 41\xC2\xB0 54' 00\"", " 12\xC2\xB0 29' 00\"", 1.0},
        {"Rome", "Sicily", "Italy", " 37\xC2\xB0 00' 00\"", " 14\xC2\xB0 00' 00\"", 1.0},  // same name, other place
        {"Gy\xC5\x91r", "Gy\xC5\x91r-Moson-Sopron", "Hungary", " 47\xC2\xB0 41' 00\"", " 17\xC2\xB0 38' 00\"", 1.0},
        {"Llanfairpwllgwyngyllgogerychwyrndrobwll", "Wales", "United Kingdom", " 53\xC2\xB0 13' 00\"",
         "-4\xC2\xB0 12' 00\"", 0.0},
        {"Paris", "Christmas Island", "Kiribati", " 1\xC2\xB0 58' 00\"", "-157\xC2\xB0 27' 00\"", 14.0},
        {"McMurdo", "", "Antarctica", "-77\xC2\xB0 51' 00\"", " 166\xC2\xB0 40' 00\"", 12.0},
    };
    SourceText text("place names", kNearestLetters);
    std::vector<LocationRecord> records;
    std::vector<std::string> leftOut;
    BuildLocationRecords(rows, &records, &leftOut, &text);
    // The map holds pointers into records, so that vector must not change while they are in use. A
    // name occurring twice would keep its last record.
    std::map<std::string, const LocationRecord*> byName;
    for (const LocationRecord& r : records)
        byName[r.name] = &r;
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(leftOut.size(), 3u);   // the duplicate, UT+14, no region
    // The first Rome keeps its plain name and the second, at another position, gets its province
    // added. This is an ASSERT because the next line follows the pointer stored under "Rome,
    // Sicily".
    ASSERT_TRUE(byName.count("Rome") && byName.count("Rome, Sicily"));
    EXPECT_EQ(byName["Rome, Sicily"]->latitudeArcsec, 37 * 3600);
    EXPECT_TRUE(byName.count("Gyor"));   // o with double acute: not in the code page
    ASSERT_TRUE(byName.count("Llanfairpwllgwyngyllgogerych"));   // 28 characters
    EXPECT_EQ(byName["Llanfairpwllgwyngyllgogerych"]->region, 267);
    EXPECT_EQ(byName["Paris"]->longitudeArcsec, 2 * 3600 + 20 * 60);   // east positive
    EXPECT_EQ(byName["Portland"]->longitudeArcsec, -(70 * 3600 + 15 * 60));
}

// The file scripts/data wrote, read back with the program's reader.
TEST(LocationsBuild, GeneratedFileHoldsTheCities)
{
    const char* folder = std::getenv("ORVANTIS_GENERATED_DATA");
    // An empty variable counts as unset; otherwise the path would begin at the root folder.
    // Skipping lets the suite run without built data.
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "set ORVANTIS_GENERATED_DATA to a folder built by scripts/data";
    std::vector<LocationRecord> records;
    ASSERT_EQ(ReadLocationFile(std::string(folder) + "/" + kLocationFile, &records), kLocationOk);
    EXPECT_GT(records.size(), 3380u);
    EXPECT_LE(records.size(), 3428u);
    // A region without rows reads as 0 through operator[], which the check of region 0 below
    // relies on.
    std::map<int32_t, int32_t> perRegion;
    // These stay null until the loop finds the city, and point into records, which is not changed
    // after reading.
    const LocationRecord* houston = nullptr;
    const LocationRecord* greenwich = nullptr;
    const LocationRecord* sydney = nullptr;
    for (const LocationRecord& r : records) {
        // ASSERT ends the test at the first bad record instead of reporting the same fault for
        // thousands.
        ASSERT_GE(r.region, 0);
        ASSERT_LT(r.region, kRegionCount);
        ASSERT_LE(r.name.size(), 28u);
        ASSERT_LE(std::fabs(r.utcOffsetHours), 12.0f);
        ++perRegion[r.region];
        // The name is not enough to identify a city, since Sydney exists in regions 61 and 84.
        if (r.region == 44 && r.name == "Houston")
            houston = &r;
        if (r.region == 109 && r.name == "Greenwich")
            greenwich = &r;
        if (r.region == 61 && r.name == "Sydney")
            sydney = &r;
    }
    // Counts of the source's own rows per country and state.
    EXPECT_EQ(perRegion[44], 64);    // Texas
    EXPECT_EQ(perRegion[9], 2);      // DC and "Washington, DC"
    EXPECT_EQ(perRegion[225], 3);    // Scotland
    EXPECT_EQ(perRegion[0], 0);      // the user's own places start empty
    ASSERT_NE(houston, nullptr);
    // The default site, 29.7572 N 95.3603 W, to 0.001 degree.
    EXPECT_NEAR(houston->latitudeArcsec / 3600.0, 29.7572, 0.001);
    // Longitudes are east positive, so the sign is turned to compare with a west value. The
    // tolerance of 0.001 degree is 3.6 arcseconds.
    EXPECT_NEAR(-houston->longitudeArcsec / 3600.0, 95.3603, 0.001);
    EXPECT_FLOAT_EQ(houston->utcOffsetHours, -6.0f);
    ASSERT_NE(greenwich, nullptr);
    EXPECT_EQ(greenwich->longitudeArcsec, 0);
    ASSERT_NE(sydney, nullptr);
    EXPECT_EQ(sydney->latitudeArcsec, -(33 * 3600 + 54 * 60 + 59));
    EXPECT_FLOAT_EQ(sydney->utcOffsetHours, 10.0f);
}

} // namespace
