// The database list over the files of the data builder. Runs only when
// ORVANTIS_GENERATED_DATA names a folder the builder filled.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <erfa.h>

#include "deepsky/db_util_lists.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_tables.h"
#include "settings/stored_settings.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

class DbUtilGeneratedTest : public GeneratedDataTest {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        SetDsoListFilterDefaults();
        g_dsoListCancelCheck = nullptr;
        GeneratedDataTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(EnterDataFolder());
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        ASSERT_EQ(LoadDesignationTables(), 1);
    }
    void TearDown() override
    {
        GeneratedDataTest::TearDown();
        FreeDsoTables();
    }
};

// The position field as ERFA rounds it: RA to 0.1 s (eraA2tf), Dec to 1"
// (eraA2af).
std::string ErfaPosition(double raSeconds, double decArcsec)
{
    const double pi = 3.14159265358979323846;
    char sign = '+';
    int hmsf[4];
    eraA2tf(1, raSeconds / 86400.0 * 2.0 * pi, &sign, hmsf);
    char decSign = '+';
    int dmsf[4];
    eraA2af(0, decArcsec / 3600.0 / 180.0 * pi, &decSign, dmsf);
    char text[40];
    std::snprintf(text, sizeof text, "%02d %02d %02d.%d %c%02d %02d %02d", hmsf[0] % 24, hmsf[1], hmsf[2], hmsf[3],
                  decSign, dmsf[0], dmsf[1], dmsf[2]);
    return text;
}

TEST_F(DbUtilGeneratedTest, EveryDataLineShowsTheRecordsPositionAsErfaRoundsIt)
{
    DsoListScan scan = ScanDsoDatabase(CurrentDsoListFilter(), false);
    ASSERT_EQ(scan.entries.size(), static_cast<size_t>(kMaxDsoListEntries));
    SortDsoListIndex(scan.entries, 0, static_cast<int32_t>(scan.entries.size()) - 1);
    ObjectListFill fill;
    ListDsoEntries(scan.entries, fill);
    ASSERT_EQ(fill.lines.size(), scan.entries.size() * 3);
    int failures = 0;
    for (size_t k = 0; k < scan.entries.size() && failures < 10; ++k) {
        const uint32_t n = DsoRecordNumberOf(scan.entries[k].identity);
        ASSERT_LT(n, static_cast<uint32_t>(g_dsoCount));
        const DsoRecord& r = g_dsoTable[n];
        const std::string shown = fill.lines[3 * k + 1].substr(61, 20);
        // An exact tie (RA hundredths ending in 5, Dec tenths ending in 5) may
        // round either way: try the neighbours on both sides.
        const bool raTie = r.ra % 10 == 5;
        const bool decTie = std::abs(r.dec) % 10 == 5;
        bool matched = false;
        for (int dr = raTie ? -1 : 0; dr <= (raTie ? 1 : 0) && !matched; dr += 2) {
            for (int dd = decTie ? -1 : 0; dd <= (decTie ? 1 : 0) && !matched; dd += 2) {
                const double ra = (r.ra + (raTie ? dr * 0.001 : 0.0)) / 100.0;
                const double dec = (r.dec + (decTie ? dd * 0.01 : 0.0)) / 10.0;
                matched = shown == ErfaPosition(ra, dec);
            }
        }
        if (!matched) {
            ++failures;
            ADD_FAILURE() << "record " << n << " ra " << r.ra << " dec " << r.dec << ": shown \"" << shown
                          << "\", ERFA \"" << ErfaPosition(r.ra / 100.0, r.dec / 10.0) << "\"";
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
