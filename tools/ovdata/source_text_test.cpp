// Source texts to Windows-1252, and the targets that copy them into files.
#include "source_text.h"

#include "constellation_figures.h"
#include "deepsky_sources.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

TEST(SourceText, ConvertsWhatTheCodePageHoldsAndRefusesTheRest)
{
    struct Row {
        const char* utf8;
        bool accepted;
        std::string cp1252;   // expected bytes (Windows-1252 table)
    } rows[] = {
        {"Orion", true, "Orion"},
        {"Bo\xC3\xB6tes", true, "Bo\xF6tes"},                   // o with diaeresis: 0xF6
        {"Campbell\xE2\x80\x99s Star", true, "Campbell\x92s Star"},  // right single quote: 0x92
        {"\xE2\x82\xAC 5", true, "\x80 5"},                      // euro sign: 0x80
        {"", true, ""},
        {"\xCE\xB1 Per", false, ""},                             // Greek alpha: not in the code page
        {"Ko\xC5\x8D", false, ""},                                // o with macron
        {"\xF0\x9F\x8C\x9F", false, ""},                          // beyond the BMP
        {"Bo\xC3", false, ""},                                    // cut UTF-8 sequence
        {"two\tparts", false, ""},                                // control character
    };
    SourceText text("names");
    int32_t refused = 0;
    for (const Row& row : rows) {
        std::string out = "stale";
        EXPECT_EQ(text.FromUtf8(row.utf8, &out), row.accepted) << row.utf8;
        EXPECT_EQ(out, row.cp1252) << row.utf8;
        refused += row.accepted ? 0 : 1;
    }
    EXPECT_EQ(text.refused(), refused);
    EXPECT_EQ(text.converted(), static_cast<int32_t>(std::size(rows)) - refused);
    const std::string report = text.Report();
    EXPECT_NE(report.find(std::to_string(refused) + " names refused"), std::string::npos) << report;
    EXPECT_NE(report.find("U+03B1"), std::string::npos) << report;
    EXPECT_EQ(SourceText("names").Report(), "") << "nothing refused, nothing said";
}

TEST(SourceText, NearestLettersForWhatTheCodePageLacks)
{
    struct Row {
        const char* utf8;
        bool accepted;
        std::string cp1252;
    } rows[] = {
        {"Bibh\xC4\x81", true, "Bibha"},                      // a with macron: a
        {"S\xC4\x81maya", true, "Samaya"},
        {"Ko\xC5\x8D", true, "Koo"},                          // o with macron: o
        {"Sz\xC5\x91", true, "Szo"},                          // o with double acute: o
        {"Bo\xC3\xB6tes", true, "Bo\xF6tes"},                  // the code page's own letter stays
        {"Bo\x6F\xCC\x88tes", true, "Bo\xF6tes"},              // o and a combining diaeresis: the letter
        {"Campbell\xE2\x80\x99s Star", true, "Campbell\x92s Star"},
        {"\xCE\xB1 Per", false, ""},                           // Greek alpha has no base letter here
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", false, ""},             // L with stroke has none either
        {"two\tparts", false, ""},
    };
    SourceText text("star names", kNearestLetters);
    for (const Row& row : rows) {
        std::string out = "stale";
        EXPECT_EQ(text.FromUtf8(row.utf8, &out), row.accepted) << row.utf8;
        EXPECT_EQ(out, row.cp1252) << row.utf8;
    }
    EXPECT_EQ(text.refused(), 3);
    EXPECT_EQ(text.simplified(), 4);
    const std::string report = text.Report();
    EXPECT_NE(report.find("3 star names refused"), std::string::npos) << report;
    EXPECT_NE(report.find("4 star names written with base letters (\"Bibha\" for \"Bibh\xC4\x81\""), std::string::npos)
        << report;
    // The default refuses them, as before.
    std::string out;
    EXPECT_FALSE(SourceText("names").FromUtf8("Bibh\xC4\x81", &out));
}

TEST(SourceText, ConstellationNamesReachTheFileInTheCodePage)
{
    // The constellations file spells Bootes with a diaeresis; a name the code
    // page lacks leaves its constellation out instead of writing '?'.
    const std::string json = R"({"type":"FeatureCollection","features":[
        {"id":"Boo","properties":{"name":"Bo\u00f6tes"},"geometry":{"type":"Point","coordinates":[-142,30]}},
        {"id":"Xxx","properties":{"name":"\u0391\u03b2"},"geometry":{"type":"Point","coordinates":[10,10]}},
        {"id":"Ori","properties":{"name":"Orion"},"geometry":{"type":"Point","coordinates":[84,3]}}]})";
    std::vector<ConstellationNameRecord> names;
    std::string message;
    SourceText text("constellation names");
    ASSERT_TRUE(BuildConstellationNameRecords(json, &names, &text, &message)) << message;
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0].name, "Bo\xF6tes");
    EXPECT_STREQ(names[1].name, "Orion");
    EXPECT_EQ(text.refused(), 1);
}

TEST(SourceText, DeepSkyNamesAndLabels)
{
    SourceText text("deep-sky texts");
    const std::vector<DsoNameSource> names = ParseCommonNames(
        "NGC  7000           _(\"N\xC3\xA9\x62uleuse\")\n"
        "MEL  20             _(\"\xCE\xB1 Per Cluster\")\n"        // Greek letters are spelled out
        "NGC  1976           _(\"\xD0\x9E\xD1\x80\xD0\xB8\xD0\xBE\xD0\xBD\")\n",   // Cyrillic: refused
        &text);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].name, "N\xE9\x62uleuse");
    EXPECT_EQ(names[1].name, "Alpha Per Cluster");
    EXPECT_EQ(text.refused(), 1);

    const std::vector<OutlineSource> outlines =
        ParseOutlines("1.0 +2.0 start  NGC \xC3\xA9\n1.1 +2.1 vertex\n1.2 +2.0 end\n", &text);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].label, "NGC \xE9");
}

TEST(SourceText, OpenNgcTextsFromSqlite)
{
    // SQLite hands out UTF-8: the accented name reaches the row in the code
    // page, the Cyrillic identifier is refused and the row's identifier left
    // empty (the merge then skips the row).
    QTemporaryDir folder;
    const std::string path = folder.filePath("openngc.db").toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE cat(type INT, ra REAL, dec REAL, magnitude REAL, name TEXT, long_name TEXT,"
        " catalog_identifier TEXT, major_axis REAL, minor_axis REAL, position_angle REAL);"
        "INSERT INTO cat VALUES (5, 10.0, 20.0, 9.0, 'NGC 1', 'N\xC3\xA9\x62uleuse, PGC 5', 'NGC0001', 1, 1, 0),"
        " (5, 11.0, 21.0, 9.0, 'NGC 2', '', '\xD0\x96', 1, 1, 0);";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_close(db);
    std::vector<OpenNgcRow> rows;
    std::string message;
    SourceText text("deep-sky texts");
    ASSERT_TRUE(ReadOpenNgcRows(path, &rows, &text, &message)) << message;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].longName, "N\xE9\x62uleuse, PGC 5");
    EXPECT_EQ(rows[1].identifier, "");
    EXPECT_EQ(text.refused(), 1);
}

}  // namespace
