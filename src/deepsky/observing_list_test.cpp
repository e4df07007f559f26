// Observing lists: marking listed and flagged objects from a list file.
#include "deepsky/observing_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

std::vector<std::string> g_shown;

class ObservingListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        g_shown.clear();
        g_dsoHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        n_ = dso_fixture::WritePrimaryFiles({
            {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000", "C 20"}},
            {0.71, 41.27, kDsoGalaxy, 34, {"NGC 224", "M 31"}},
            {5.6, -2.4, kDsoBrightNebula, 0, {"NGC 700"}},
        });
        ASSERT_EQ(n_.size(), 3u);
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        std::vector<AuxDsoFileRecord> aux(1);
        std::snprintf(aux[0].designations[0], 22, "My Blob");
        ASSERT_EQ(WriteAuxDsoFile("list.aux", aux), kDsoFileOk);
        std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "list.aux");
        LoadAuxDsoTable(1);
        std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "t.obs");
    }
    std::vector<int32_t> n_;
};

void WriteList(const std::string& text)
{
    std::FILE* f = std::fopen("t.obs", "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A line with a designation field and, when given, a source code at column 57.
std::string Line(char flag, const std::string& designation, const char* source = nullptr)
{
    std::string line(1, flag);
    line += designation;
    if (source != nullptr) {
        line.resize(57, ' ');
        line += source;
        line += "  20 59 00.0 +44 30 00";
    }
    return line;
}

TEST_F(ObservingListTest, MarksListedAndFlaggedObjects)
{
    WriteList(Line('*', "NGC 7000 North America") + "\r\n" +   // trailing words dropped
              "   \r\n" +                                        // blank line skipped
              Line(' ', "Messier 31") + "\n" +
              Line(' ', "UNKNOWN") + "\n" +                     // one word, tried once
              Line(' ', "My Blob") + "\r\n" +                   // auxiliary: USR on the next line
              Line(' ', "Gal", "USR") + "\r\n" +
              Line(' ', "NGC 7000"));                            // last line without line end
    EXPECT_EQ(LoadObservingList(), 4);
    EXPECT_EQ(g_observingListCount, 4);
    const uint32_t listed = kIdOnList | kIdListFlagged;
    EXPECT_EQ(g_dsoTable[n_[0]].identity & listed, listed);
    EXPECT_EQ(g_dsoTable[n_[1]].identity & listed, kIdOnList);
    // The last line must not lose its last character and name NGC 700.
    EXPECT_EQ(g_dsoTable[n_[2]].identity & kIdOnList, 0u);
    EXPECT_NE(g_auxDsoTable[0].base.identity & kIdOnList, 0u);
}

TEST_F(ObservingListTest, ReloadingClearsTheOldMarks)
{
    WriteList(Line('*', "NGC 224") + "\n");
    EXPECT_EQ(LoadObservingList(), 1);
    WriteList(Line(' ', "C 20") + "\n");
    EXPECT_EQ(LoadObservingList(), 1);
    EXPECT_EQ(g_dsoTable[n_[1]].identity & (kIdOnList | kIdListFlagged), 0u);
    EXPECT_NE(g_dsoTable[n_[0]].identity & kIdOnList, 0u);
}

TEST_F(ObservingListTest, MissingFileOffersTheDialogThenReports)
{
    std::remove("t.obs");
    EXPECT_EQ(LoadObservingList(), 0);   // the dialog hook is empty: cancelled
    EXPECT_TRUE(g_shown.empty() || g_shown.back() == "Error opening file t.obs.");
    g_dsoHooks.chooseObservingListFile = [](int32_t, char*) { return 1; };
    EXPECT_EQ(LoadObservingList(), 0);
    ASSERT_FALSE(g_shown.empty());
    EXPECT_EQ(g_shown.back(), "Error opening file t.obs.");
}

}  // namespace
