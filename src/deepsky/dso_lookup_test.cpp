// Designation lookup: primary and alternate designations through the index,
// the MAC table, and auxiliary objects by their first text designation.
#include "deepsky/dso_lookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class DsoLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        for (const char* name : {kDsoDataFileName, kMacDataFileName, kDsoDesignationsFileName,
                                 kDsoIndexFileName, "test.aux"})
            std::remove(name);
    }
};

// Looks a typed text up; returns the record number or -1, and the source.
int32_t Find(const std::string& typed, int32_t* source = nullptr)
{
    char field[21];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, typed.data(), std::min(typed.size(), sizeof field));
    int32_t record = -1;
    int32_t src = -1;
    const int32_t found = FindDsoByDesignation(field, &record, &src);
    if (source != nullptr)
        *source = src;
    return found != 0 ? record : -1;
}

TEST_F(DsoLookupTest, PrimaryAndAlternateDesignationsFindTheSameRecord)
{
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
        {0.71, 41.27, kDsoGalaxy, 34, {"NGC 224", "M 31", "UGC 454", "PGC 2557"}},
        {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000", "C 20", "Sh2-117"}},
    });
    ASSERT_EQ(n.size(), 2u);
    struct Row {
        const char* typed;
        int32_t expected;
    } rows[] = {
        {"NGC 224", n[0]}, {"m31", n[0]},     {"Messier 31", n[0]}, {"UGC 454", n[0]},
        {"PGC 2557", n[0]}, {"NGC 7000", n[1]}, {"C 20", n[1]},       {"SH2-117", n[1]},
        {"NGC 7001", -1},   {"UGC 455", -1},
        {"LDN 1", -1},      // a catalogue without entries: the group is empty
        {"XYZ 1", -1},      // not recognised: nothing is read
    };
    for (const Row& r : rows) {
        int32_t source = -1;
        EXPECT_EQ(Find(r.typed, &source), r.expected) << r.typed;
        EXPECT_EQ(source, kSourcePrimary) << r.typed;
    }
    std::remove(kDsoIndexFileName);
    EXPECT_EQ(Find("NGC 224"), -1);
}

TEST_F(DsoLookupTest, GroupsLongerThanOneReadBlock)
{
    std::vector<dso_fixture::Object> objects;
    for (int i = 1; i <= 700; ++i)
        objects.push_back({i / 30.0, 0.0, kDsoGalaxy, 120, {"PGC " + std::to_string(i)}});
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles(objects);
    ASSERT_EQ(n.size(), 700u);
    EXPECT_EQ(Find("PGC 1"), n[0]);
    EXPECT_EQ(Find("PGC 301"), n[300]);   // first entry of the second block
    EXPECT_EQ(Find("PGC 700"), n[699]);
    EXPECT_EQ(Find("PGC 701"), -1);
}

TEST_F(DsoLookupTest, MacDesignationsUseTheMacTableOnly)
{
    MacFileRecord m;
    m.base.designation = EncodeDesignationText("MAC 1234+5678");
    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {m, m}), kDsoFileOk);
    int32_t source = -1;
    EXPECT_EQ(Find("MAC 1234+5678", &source), -1);   // table not loaded
    ASSERT_EQ(LoadMacDataTable(0), 1);
    EXPECT_EQ(Find("MAC 1234+5678", &source), 0);
    EXPECT_EQ(source, kSourceMac);
    EXPECT_EQ(Find("MAC 1234+5679", &source), -1);
}

TEST_F(DsoLookupTest, AuxiliaryDesignationsIgnoreSpacingAndCase)
{
    std::vector<AuxDsoFileRecord> records(2);
    std::snprintf(records[0].designations[0], 22, "Blob 1");
    std::snprintf(records[1].designations[0], 22, "NGC 7000A");
    ASSERT_EQ(WriteAuxDsoFile("test.aux", records), kDsoFileOk);
    int32_t index = -1;
    EXPECT_EQ(FindAuxDsoByDesignation("ngc7000 a", &index), 0);   // no file name yet
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    LoadAuxDsoTable(1);
    ASSERT_EQ(FindAuxDsoByDesignation("ngc7000 a", &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(FindAuxDsoByDesignation("NGC 7000", &index), 0);
}

}  // namespace
