// The double-star list and the star name list on the files of the data
// builder. Runs only when ORVANTIS_GENERATED_DATA names a folder the builder
// filled; skipped otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "deepsky/double_list.h"
#include "deepsky/list_lines.h"
#include "deepsky/name_list_dlg.h"
#include "deepsky/object_list_model.h"
#include "platform/line_reader.h"
#include "settings/stored_settings.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

class ObjectListGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(EnterDataFolder());
        std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s/STARDATA", folder_.c_str());
        g_doubleListCancelProbe = [] { return kCancelNone; };
    }
    void TearDown() override
    {
        g_doubleListCancelProbe = ProbeForCancel;
        GeneratedDataTest::TearDown();
    }
};

TEST_F(ObjectListGeneratedTest, EveryStarNameLineLocates)
{
    std::FILE* f = std::fopen(kStarNameListFile, "rb");
    ASSERT_NE(f, nullptr);
    LineReader reader(f);
    std::string line;
    int32_t lines = 0;
    while (reader.ReadLine(&line)) {
        ++lines;
        float ra = 0.0f;
        int32_t dec = 0;
        EXPECT_EQ(line.size(), 81u) << line;
        EXPECT_TRUE(NameListCentre(line, &ra, &dec)) << line;
    }
    std::fclose(f);
    EXPECT_GT(lines, 600);   // the western names that Windows-1252 can write
}

TEST_F(ObjectListGeneratedTest, DoubleStarListOfTheGeneratedCatalogue)
{
    // The generated pairs carry no secondary magnitude: they are listed when
    // unknown secondaries are included.
    DoubleListFilter filter;
    filter.secMagUnknown = true;
    StoreDoubleListFilter(filter);
    ObjectListFill fill;
    BuildDoubleStarList(fill);
    EXPECT_GT(fill.objectCount, 1000);
    EXPECT_LE(fill.objectCount, kDoubleListCapacity);
    int32_t lastRa = -1;
    for (size_t i = 1; i < fill.lines.size(); ++i) {
        ASSERT_EQ(fill.lines[i].size(), 81u);
        int32_t ra = 0, dec = 0;
        FindListLinePosition(fill.lines, static_cast<int32_t>(i), &ra, &dec);
        ASSERT_GE(ra, lastRa);
        lastRa = ra;
    }
}

}  // namespace
