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
#include "platform/message_box.h"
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

// The factory filter lists the pairs whose companion the star files hold,
// and says how many the unknown values of the others left out.
TEST_F(ObjectListGeneratedTest, TheFactoryFilterListsPairsAndCountsThoseLeftOut)
{
    ClearMessageScript();
    StoreDoubleListFilter(DoubleListFilter{});
    ObjectListFill fill;
    BuildDoubleStarList(fill);
    EXPECT_GT(fill.objectCount, 2000);   // 2,247 with the pinned sources
    EXPECT_LT(fill.objectCount, kDoubleListCapacity);
    ASSERT_EQ(MessagesShown().size(), 1u);
    const std::string& message = MessagesShown()[0];
    EXPECT_GT(std::atoi(message.c_str()), 10000) << message;
    EXPECT_NE(message.find(" double stars were not listed because their secondary magnitude or separation is "
                           "unknown.\nCheck \"Include if Unknown\" for Sec Mag and Separation to list them."),
              std::string::npos)
        << message;
}

TEST_F(ObjectListGeneratedTest, DoubleStarListOfTheGeneratedCatalogue)
{
    // Most generated pairs carry no secondary magnitude: they are listed when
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
