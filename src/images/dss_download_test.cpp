// The download request: the query text and the run of dssfetch, with a stub
// program standing in for it.
#include "images/dss_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/stored_settings.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"

namespace {

// The query builder is checked as a plain function, and the fetch is checked by running a small
// shell script in place of the real program. WriteStub creates the script and points the module at
// it, so it must be called before FetchDssImage. The script's record of its arguments and the
// state of dss_fits.dat in the current folder then tell what happened.
TEST(DssQueryTest, Table)
{
    struct Row {
        float ra;
        int32_t dec;
        float h, w;
        int32_t survey;
        const char* expected;
        const char* source;
    };
    // In the last row 86460 seconds wraps to 60, printed as 0:1:0.00, and index 99 selects entry
    // 8.
    const Row rows[] = {
        {5 * 3600 + 35 * 60 + 17.3f, -(5 * 3600 + 23 * 60 + 28), 30.0f, 45.0f, 0,
         "v=poss2ukstu_red+r=5:35:17.30+d=-5:23:28+e=J2000+h=30.0+w=45.0+f=fits+c=none", "worked example"},
        {0.0f, -1800, 10.0f, 10.0f, 5, "v=quickv+r=0:0:0.00+d=-0:30:0+e=J2000+h=10.0+w=10.0+f=fits+c=none",
         "negative zero degrees keeps its sign"},
        {3600.0f, 72000, 120.0f, 180.0f, 8, "v=phase2_gsc1+r=1:0:0.00+d=20:0:0+e=J2000+h=60.0+w=60.0+f=fits+c=none",
         "2-degree field capped at 60'"},
        {3659.999f, 0, 5.0f, 5.0f, 1, "v=poss2ukstu_blue+r=1:0:59.99+d=0:0:0+e=J2000+h=5.0+w=5.0+f=fits+c=none",
         "seconds truncated to hundredths"},
        {86400.0f + 60.0f, 0, 5.0f, 5.0f, 99, "v=phase2_gsc1+r=0:1:0.00+d=0:0:0+e=J2000+h=5.0+w=5.0+f=fits+c=none",
         "RA past 24h wraps, survey index clamped"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BuildDssQuery(r.ra, r.dec, r.h, r.w, r.survey), r.expected) << r.source;
    // An empty text is the sign of refusal; 400000 arc seconds lies beyond the limit of 324000.
    EXPECT_EQ(BuildDssQuery(std::nanf(""), 0, 5, 5, 0), "") << "NaN refused";
    EXPECT_EQ(BuildDssQuery(0, 400000, 5, 5, 0), "") << "Dec beyond the pole refused";
    EXPECT_EQ(BuildDssQuery(0, 0, -5, 5, 0), "") << "negative field refused";
}


// The program path and the time limit belong to the module and outlive a test, so TearDown puts
// both back for the tests that follow.
class DssFetchStubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        SetDssFetchTimeoutMs(0);
    }
    void TearDown() override
    {
        SetDssFetchProgram("");
        SetDssFetchTimeoutMs(0);
    }
    // A stand-in for dssfetch: a script that records its arguments and
    // then runs body.
    static void WriteStub(const std::string& body)
    {
        std::ofstream f("stub_dssfetch", std::ios::trunc);
        // printf repeats its format for each argument, so the record holds the argument count and
        // then every argument, each followed by a bar.
        f << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > stub_args.txt\n" << body << "\n";
        // Closing writes out the whole script before it is made executable and run.
        f.close();
        chmod("stub_dssfetch", 0755);
        SetDssFetchProgram("./stub_dssfetch");
    }
};

TEST_F(DssFetchStubTest, PassesTheQueryAsOneArgumentAndKeepsTheNewFile)
{
    WriteStub("echo NEW > dss_fits.dat; exit 0");
    { std::ofstream("dss_fits.dat") << "OLD"; }
    g_dssSurveyIndex = 0;
    EXPECT_EQ(FetchDssImage(5 * 3600 + 35 * 60 + 17.3f, -(5 * 3600 + 23 * 60 + 28), 30.0f, 45.0f, "dss_fits.dat", 1),
              kDssFetchOk);
    // The leading 1 proves that the query arrived as a single argument.
    EXPECT_EQ(ReadFileText("stub_args.txt"),
              "1|v=poss2ukstu_red+r=5:35:17.30+d=-5:23:28+e=J2000+h=30.0+w=45.0+f=fits+c=none|");
    EXPECT_EQ(ReadFileText("dss_fits.dat"), "NEW\n");
}

TEST_F(DssFetchStubTest, FailureOrTimeoutNeverLeavesTheOldImage)
{
    struct Row {
        const char* body;
        DssFetchStatus status;
        const char* source;
    };
    const Row rows[] = {
        {"exit 3", kDssFetchFailed, "dssfetch reports a failure"},
        {"sleep 30", kDssFetchTimedOut, "still running after the wait: stopped"},
    };
    // 300 ms is far below the stub's sleep of 30 s, so the second row ends by the time limit and
    // not by the script.
    SetDssFetchTimeoutMs(300);
    for (const Row& r : rows) {
        WriteStub(r.body);
        { std::ofstream("dss_fits.dat") << "OLD"; }
        EXPECT_EQ(FetchDssImage(100.0f, 100, 5.0f, 5.0f, "dss_fits.dat", 1), r.status) << r.source;
        // Neither stub touches the file, so its absence shows that the fetch deleted it.
        EXPECT_FALSE(std::ifstream("dss_fits.dat").good()) << r.source;
    }
    // Set after the loop because WriteStub changes the program path in each row.
    SetDssFetchProgram("./no_such_program");
    EXPECT_EQ(FetchDssImage(100.0f, 100, 5.0f, 5.0f, "dss_fits.dat", 1), kDssFetchNotStarted);
}

}  // namespace
