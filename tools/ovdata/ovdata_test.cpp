#include "builder.h"
#include "constellation_sources.h"

#include "chart/coord_utils.h"
#include "testsupport/globals_reset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void WriteText(const QString& path, const std::string& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

const char* kSpansPath = "stellarium-data/usr/share/stellarium/data/constellations_spans.dat";

}  // namespace

TEST(ConstellationSpans, ParsesRowsAndCanonicalisesAbbreviations)
{
    const std::string text =
        " 0:00:00 24:00:00 88:00 umi\r\n"
        "20:32:12 20:36:00 60:55 CEP\n"
        "\n"
        "14:40:00 15:05:00  0:00 Vir\n"
        " 0:00:00  3:30:00 -82:30 Hyi\n";
    std::vector<ConstellationBoundaryRecord> records;
    std::string message;
    ASSERT_TRUE(ParseConstellationSpans(text, &records, &message)) << message;
    ASSERT_EQ(records.size(), 4u);
    struct Row {
        float raLow, raHigh, decLow;
        const char* abbrev;
    } expected[] = {
        {0.0f, 24.0f, 88.0f, "UMi"},
        {20.536667f, 20.6f, 60.916668f, "Cep"},
        {14.666667f, 15.083333f, 0.0f, "Vir"},
        {0.0f, 3.5f, -82.5f, "Hyi"},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_NEAR(records[i].raLowHours, expected[i].raLow, 1e-5) << i;
        EXPECT_NEAR(records[i].raHighHours, expected[i].raHigh, 1e-5) << i;
        EXPECT_NEAR(records[i].decLowDeg, expected[i].decLow, 1e-5) << i;
        EXPECT_STREQ(records[i].abbrev, expected[i].abbrev) << i;
    }
}

TEST(ConstellationSpans, RefusesBadRowsNamingTheLine)
{
    struct Row {
        const char* why;
        std::string text;
        const char* messagePart;
    } rows[] = {
        {"unknown constellation", "0:00:00 1:00:00 10:00 Xyz\n", "line 1"},
        {"minutes out of range", "0:00:00 1:00:00 10:00 And\n0:00:00 1:61:00 9:00 And\n", "line 2"},
        {"missing field", "0:00:00 1:00:00 And\n", "line 1"},
        {"extra field", "0:00:00 1:00:00 10:00 And x\n", "line 1"},
        {"empty range", "2:00:00 1:00:00 10:00 And\n", "line 1"},
        {"not sorted", "0:00:00 1:00:00 10:00 And\n0:00:00 1:00:00 20:00 And\n", "row 2"},
    };
    for (const Row& row : rows) {
        std::vector<ConstellationBoundaryRecord> records;
        std::string message;
        EXPECT_FALSE(ParseConstellationSpans(row.text, &records, &message)) << row.why;
        EXPECT_NE(message.find(row.messagePart), std::string::npos) << row.why << ": " << message;
    }
}

TEST(ConstellBuild, WritesAFileTheLookupReads)
{
    ResetGlobalsForTest();
    QTemporaryDir cache, out;
    // A table of the right length: 356 thin bands of Cygnus above a cap of
    // Octans, enough to check that what is written is what the lookup reads.
    std::string text;
    for (int i = 0; i < kConstellationSpanRows - 1; ++i)
        text += " 0:00:00 24:00:00 " + std::to_string(89 - i / 4) + ":00 Cyg\n";
    text += " 0:00:00 24:00:00 -90:00 OCT\n";
    WriteText(cache.path() + "/" + kSpansPath, text);
    const BuildContext ctx{cache.path().toStdString(), out.path().toStdString()};
    std::vector<std::string> log;
    ASSERT_EQ(RunBuild(ctx, {"constell"}, kBuildEverything, &log), kBuildOk) << log.back();
    EXPECT_EQ(QFileInfo(out.path() + "/constell.bin").size(), 16 * kConstellationSpanRows);

    ASSERT_TRUE(QDir::setCurrent(out.path()));
    char abbrev[4] = {};
    int index = 0;
    FindConstellationAt(12.0, 30.0, abbrev, &index);
    EXPECT_STREQ(abbrev, "Cyg");
    FindConstellationAt(3.0, -88.0, abbrev, &index);
    EXPECT_STREQ(abbrev, "Oct");
    EXPECT_EQ(index, 57);
}

TEST(ConstellBuild, ReportsMissingOrWrongSources)
{
    QTemporaryDir cache, out;
    const BuildContext ctx{cache.path().toStdString(), out.path().toStdString()};
    std::vector<std::string> log;
    EXPECT_EQ(RunBuild(ctx, {"constell"}, kBuildEverything, &log), kBuildSourceMissing);
    WriteText(cache.path() + "/" + kSpansPath, " 0:00:00 24:00:00 88:00 UMi\n");
    EXPECT_EQ(RunBuild(ctx, {"constell"}, kBuildEverything, &log), kBuildSourceBad);
    EXPECT_NE(log.back().find("expected 357 rows, found 1"), std::string::npos) << log.back();
    EXPECT_FALSE(QFileInfo::exists(out.path() + "/constell.bin"));
    EXPECT_EQ(RunBuild(ctx, {"nosuchfile"}, kBuildEverything, &log), kBuildUnknownTarget);
}

TEST(ConstellBuild, MissingOnlySkipsTargetsWhoseFilesExist)
{
    QTemporaryDir cache, out;
    for (const BuildTarget& target : BuildTargets()) {
        for (const std::string& file : target.outputs)
            WriteText(out.path() + "/" + QString::fromStdString(file), "already here");
    }
    const BuildContext ctx{cache.path().toStdString(), out.path().toStdString()};
    std::vector<std::string> log;
    // The sources are missing, but nothing needs building.
    EXPECT_EQ(RunBuild(ctx, {}, kBuildMissing, &log), kBuildOk);
    EXPECT_TRUE(log.empty());
}
