// The example user data files from a small hand-made feature collection:
// each line read back by the program's own parser through the definition
// the builder writes.
#include "user_data_examples.h"

#include "source_text.h"

#include "deepsky/user_data_import.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three objects for three cases: M31 has every column filled, Boötes III has blank magnitude and
// size, a negative right ascension and a declination between 0 and -1, and the last has a name
// that starts with a Greek letter.
constexpr char kSample[] = R"({"type":"FeatureCollection","features":[
 {"type":"Feature","id":"M31","properties":{"name":"M31","desig":"NGC 224","mag":"4.4","dim":"190x60",
  "type":"SAb II","sub":"M31","pop":"","str":""},"geometry":{"type":"Point","coordinates":[10.6846,41.2692]}},
 {"type":"Feature","id":"X","properties":{"name":"Bo\u00f6tes III","desig":"","mag":"","dim":"",
  "type":"dSph","sub":"MW","pop":"","str":""},"geometry":{"type":"Point","coordinates":[-150.0,-0.4]}},
 {"type":"Feature","id":"Y","properties":{"name":"\u03b1 Test","desig":"","mag":"12.0","dim":"1.8",
  "type":"GC","sub":"MW","pop":"","str":""},"geometry":{"type":"Point","coordinates":[179.9999,-89.99]}}]})";

TEST(UserDataExamples, LinesReadBackThroughTheirDefinition)
{
    std::vector<LocalGroupObject> objects;
    std::string message;
    ASSERT_TRUE(ParseLocalGroupJson(kSample, &objects, &message)) << message;
    ASSERT_EQ(objects.size(), 3u);
    SourceText text("object names");
    int32_t written = 0;
    const std::string file = FormatUserExampleFile("title", objects, &text, &written);
    EXPECT_EQ(written, 2) << "the Greek name is left out";
    // The same SourceText went through the whole file, so its count shows that the missing line
    // came from a refused name.
    EXPECT_EQ(text.refused(), 1);
    const UserDataDefinition d = UserExampleDefinition("x.txt", 0);
    EXPECT_EQ(d.enabled, 0);
    EXPECT_EQ(d.firstRecord, kUserExampleCommentLines);
    struct Row {
        size_t object;
        double raDeg, decDeg;   // the source's places (RA -150 is 210)
        const char* name;
        float mag, major, minor;
    };
    const Row rows[] = {
        {0, 10.6846, 41.2692, "M31", 4.4f, 190.0f, 60.0f},
        {1, 210.0, -0.4, "Bo\xF6tes III", 999.9f, 0.0f, 0.0f},   // south of the equator by less than a degree
    };
    for (const Row& row : rows) {
        SourceText again("object names");
        const std::string line = FormatUserExampleLine(objects[row.object], &again);
        ASSERT_EQ(line.size(), 100u);
        UserDataRecord r;
        ASSERT_TRUE(ParseUserDataLine(d, line, &r)) << line;
        // One degree is 240 seconds of time and ra is compared in hundredths of them: 10.6846
        // degrees is 2564.304 s, written as 0h 42m 44.30s.
        EXPECT_NEAR(r.ra / 100.0, row.raDeg * 240.0, 0.05) << row.name;
        // Compared in tenths of an arc second. For -0.4 degrees the degrees field is zero, so only
        // its sign keeps the result at -1440 arc seconds instead of +1440.
        EXPECT_NEAR(r.dec / 10.0, row.decDeg * 3600.0, 0.5) << row.name;
        EXPECT_STREQ(r.designation, row.name);
        EXPECT_NEAR(r.mag1, row.mag, 1e-3) << row.name;
        EXPECT_NEAR(r.majorAxis, row.major, 1e-3) << row.name;
        EXPECT_NEAR(r.minorAxis, row.minor, 1e-3) << row.name;
    }
    // The eighth character proves the carriage return before the line feed.
    EXPECT_EQ(file.substr(0, 8), "# title\r");
}

TEST(UserDataExamples, RefusesWhatIsNotAFeatureCollection)
{
    std::vector<LocalGroupObject> objects;
    std::string message;
    EXPECT_FALSE(ParseLocalGroupJson("[1,2]", &objects, &message));
    // A point with one coordinate is refused, and below a declination of 95, which lies past the
    // pole.
    EXPECT_FALSE(ParseLocalGroupJson(R"({"features":[{"properties":{},"geometry":{"coordinates":[1]}}]})",
                                     &objects, &message));
    EXPECT_FALSE(ParseLocalGroupJson(R"({"features":[{"properties":{},"geometry":{"coordinates":[1,95]}}]})",
                                     &objects, &message));
}

}  // namespace
