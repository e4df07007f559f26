// "Hipparcos Data" on fixture files written by the project's own writers.
#include "stars/hipparcos_data_dialog.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "settings/stored_settings.h"
#include "stars/hipparcos_files.h"
#include "stars/star_pos_files.h"
#include "testsupport/globals_reset.h"

namespace {

class HipparcosDataDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        QDir(g_starCatalogDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(g_starCatalogDir));
        dir_ = g_starCatalogDir;
    }
    // Two stars; the second has no identifiers. Returns the data records.
    void Write(std::vector<HipparcosDataRecord> records, const std::vector<TychoIdRecord>& ids)
    {
        ASSERT_EQ(WriteHipparcosDataFile(dir_ + "/" + kHippDataFile, records), kStarFileOk);
        ASSERT_EQ(WriteHipparcosIdsFile(dir_ + "/" + kHippIdsFile, ids), kStarFileOk);
        ASSERT_EQ(WriteSpectList(kSpectListFile, {"A1V", "K0III"}), kStarFileOk);
    }
    std::string dir_;
};

TEST_F(HipparcosDataDialogTest, FieldsAsTheFormatShowsThem)
{
    HipparcosValues v;
    v.hip = 32349;
    v.idsOffset = 0;
    v.spectLine = 1;
    HipparcosDataRecord a = MakeHipparcosDataRecord(v);
    SetHipDataField(&a, kHipFieldVMag, 144);                       // 0.00
    SetHipDataField(&a, HipDataField{56, 16, 0, 6}, 0);            // % Rejected 0
    SetHipDataField(&a, HipDataField{64, 32, 8, 9}, 0);            // Hp Obs 0
    SetHipDataField(&a, HipDataField{28, 32, 0, 32}, (5u << 16) | (3u << 1) | 1u);   // CCDM 5-3
    HipparcosValues w;
    w.hip = 7;
    HipparcosDataRecord b = MakeHipparcosDataRecord(w);
    SetHipDataField(&b, kHipFieldVMag, 0);                         // -1.44
    SetHipDataField(&b, HipDataField{28, 32, 0, 32}, 5u << 16);    // second number 0: empty
    Write({a, b}, {TychoIdRecord{.ra = 0, .dec = 0, .magnitude = 0, .ppm = -123, .sao = 151881, .hd = 48915}});

    struct Row {
        int32_t record;
        int32_t id;
        const char* text;
        const char* source;
    };
    const Row rows[] = {
        {0, 3500, "32349", "Hip ID"},
        {0, 3501, "123 *", "a negative PPM number: its absolute value and an asterisk"},
        {0, 3502, "151881", "SAO"},
        {0, 3505, "A1V", "spect.lis line 1"},
        {0, 3515, "0.00", "V Mag field 144"},
        {0, 3513, "0", "% Rejected 0 is shown"},
        {0, 3548, "5-3", "CCDM with its sign bit"},
        {0, 3533, "0", "Hp Obs 0 is shown"},
        {1, 3533, "", "Hp Obs all ones: no value"},
        {1, 3501, "", "no identifiers: empty PPM"},
        {1, 3502, "", "no identifiers: empty SAO"},
        {1, 3515, "-1.44", "V Mag field 0"},
        {1, 3513, "", "% Rejected all six bits set: empty"},
        {1, 3548, "", "CCDM with a zero second number"},
        {1, 3557, "", "Sep: no value"},
    };
    for (int32_t record : {0, 1}) {
        CHipparcosDataDlg dialog;
        dialog.OnInitDialog(record);
        for (const Row& row : rows) {
            if (row.record == record) {
                EXPECT_EQ(dialog.FieldText(row.id), row.text) << row.source;
            }
        }
    }
}

}  // namespace
