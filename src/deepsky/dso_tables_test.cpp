// Deep-sky tables: loading by blocks, the MAC and auxiliary tables, the
// catalogue filter and reading one record in full.
#include "deepsky/dso_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <climits>
#include <cstring>
#include <string>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "deepsky/dso_hooks.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "deepsky/dso_test_fixture.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

std::vector<float> g_progress;
std::vector<std::string> g_messages;

class DsoTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        for (const char* name : {kDsoDataFileName, kMacDataFileName, kDsoDesignationsFileName,
                                 kDsoIndexFileName, "test.aux"})
            std::remove(name);
        g_progress.clear();
        g_messages.clear();
        g_dsoHooks.barProgressSet = [](float f) { g_progress.push_back(f); };
        g_dsoHooks.showMessage = [](const char* t) { g_messages.push_back(t); };
    }
};

using dso_fixture::Object;

TEST_F(DsoTablesTest, PrimaryTableLoadsInBlocksWithProgress)
{
    // 20000 records: blocks of 8474, 8474 and 3052.
    std::vector<DsoFileRecord> records(20000);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].base.ra = static_cast<int32_t>(i) * 400;
        records[i].base.dec = 100;
        records[i].base.typeByte = MakeTypeByte(kDsoGalaxy, kTypeDrawn);   // stale drawn bit
        records[i].base.identity = (i % 1000 == 0) ? kIdOnList : 0u;
    }
    ASSERT_EQ(WriteDsoDataFile(kDsoDataFileName, records), kDsoFileOk);
    // A trailing partial record is ignored.
    std::FILE* f = std::fopen(kDsoDataFileName, "ab");
    std::fputs("partial", f);
    std::fclose(f);

    ASSERT_EQ(LoadDsoDataTable(1), 1);
    EXPECT_EQ(g_dsoCount, 20000);
    EXPECT_EQ(g_dsoTableLoaded, 1);
    ASSERT_EQ(g_progress.size(), 4u);
    EXPECT_FLOAT_EQ(g_progress[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(g_progress[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(g_progress[2], 1.0f);   // the third block
    EXPECT_FLOAT_EQ(g_progress[3], 1.0f);   // the closing setting
    EXPECT_EQ(g_dsoTable[19999].ra, 19999 * 400);
    EXPECT_EQ(DsoRecordNumberOf(g_dsoTable[12345].identity), 12345u);
    EXPECT_EQ(g_dsoTable[0].typeByte & kTypeDrawn, 0);   // never taken from the file
    EXPECT_EQ(g_observingListCount, 20);

    // Loading again counts the listed objects afresh.
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    EXPECT_EQ(g_observingListCount, 20);
}

TEST_F(DsoTablesTest, MissingOrShortPrimaryFileFailsTheLoad)
{
    EXPECT_EQ(LoadDsoDataTable(0), 0);
    std::FILE* f = std::fopen(kDsoDataFileName, "wb");
    std::vector<uint8_t> zeros(kZoneIndexBytes - 1);
    std::fwrite(zeros.data(), 1, zeros.size(), f);
    std::fclose(f);
    EXPECT_EQ(LoadDsoDataTable(0), 0);
    EXPECT_EQ(g_dsoTableLoaded, 0);
    EXPECT_EQ(g_dsoCount, 0);
    // A pipe in the file's place fails the load at once instead of waiting
    // for a writer.
    std::filesystem::remove(kDsoDataFileName);
    ASSERT_EQ(::mkfifo(kDsoDataFileName, 0644), 0);
    EXPECT_EQ(LoadDsoDataTable(0), 0);
    EXPECT_EQ(g_dsoTableLoaded, 0);
    std::filesystem::remove(kDsoDataFileName);
}

TEST_F(DsoTablesTest, DamagedPrimaryFileLoadsWhatIsThereAndSaysSoOnce)
{
    // Rows: a file of 1000 records (written by the program's writer) cut or
    // patched, the records loaded and the one message. Source of the counts:
    // the zone index's last end offset, 6984 + 1000 x 32.
    std::vector<DsoFileRecord> records(1000);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].base.ra = static_cast<int32_t>(i) * 8000;
        records[i].base.dec = -1000;
    }
    ASSERT_EQ(WriteDsoDataFile(kDsoDataFileName, records), kDsoFileOk);
    std::vector<uint8_t> good;
    ASSERT_TRUE(ReadWholeFile(kDsoDataFileName, &good));
    const size_t recordBytes = (good.size() - kZoneIndexBytes) / 1000;
    const size_t half = kZoneIndexBytes + 500 * recordBytes;
    std::vector<uint8_t> endPastRecords = good;
    PutI32(endPastRecords.data() + (9 * 97 + 96) * 4,
           static_cast<int32_t>(kZoneIndexBytes + 1200 * recordBytes));
    std::vector<uint8_t> grown = good;
    grown.resize(good.size() + 100 * recordBytes + 1, 0);
    ASSERT_EQ(recordBytes, 59u);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t loaded;
        const char* message;
    } rows[] = {
        {"intact", good, 1000, nullptr},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(half)), 500,
         "Error reading file dsodata.bin: 500 of the 1000 objects its index lists could be read."},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), 999,
         "Error reading file dsodata.bin: 999 of the 1000 objects its index lists could be read."},
        {"a zone end past the records", endPastRecords, 1000,
         "Error reading file dsodata.bin: 1000 of the 1200 objects its index lists could be read."},
        {"grown past its index", grown, 1000,
         "Error reading file dsodata.bin: 5901 bytes past the 1000 objects its index lists were not loaded."},
    };
    for (const auto& r : rows) {
        g_messages.clear();
        ASSERT_EQ(WriteFileAtomically(kDsoDataFileName, r.bytes), kWriteOk);
        EXPECT_EQ(LoadDsoDataTable(0), 1) << r.what;
        EXPECT_EQ(g_dsoCount, r.loaded) << r.what;
        if (r.message == nullptr) {
            EXPECT_TRUE(g_messages.empty()) << r.what;
        } else {
            ASSERT_EQ(g_messages.size(), 1u) << r.what;
            EXPECT_EQ(g_messages[0], r.message) << r.what;
        }
    }
    // A file grown to 1 GiB (sparse: nothing is written) loads the indexed
    // objects only; the phantom records at RA 0, Dec 0 never reach the table.
    ASSERT_EQ(WriteFileAtomically(kDsoDataFileName, good), kWriteOk);
    std::filesystem::resize_file(kDsoDataFileName, 1ull << 30);
    g_messages.clear();
    EXPECT_EQ(LoadDsoDataTable(0), 1);
    EXPECT_EQ(g_dsoCount, 1000);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Error reading file dsodata.bin: " + std::to_string((1ull << 30) - good.size()) +
                                 " bytes past the 1000 objects its index lists were not loaded.");
}

TEST_F(DsoTablesTest, EmptyMacFileLoadsAsNoObjects)
{
    GlobalParams.showAnonymousCatalogue = 1;
    EXPECT_EQ(LoadMacDataTable(0), 0);   // missing file
    EXPECT_EQ(GlobalParams.showAnonymousCatalogue, 0);

    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {}), kDsoFileOk);
    GlobalParams.showAnonymousCatalogue = 1;
    EXPECT_EQ(LoadMacDataTable(1), 1);
    EXPECT_EQ(g_macTableLoaded, 1);
    EXPECT_EQ(g_macCount, 0);
    EXPECT_EQ(GlobalParams.showAnonymousCatalogue, 1);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(DsoTablesTest, CatalogueFilterLooksAtAlternates)
{
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
        {1.0, 10.0, kDsoGalaxy, 100, {"NGC 1", "UGC 5"}},
        {2.0, 10.0, kDsoGalaxy, 100, {"NGC 2"}},
        {3.0, 10.0, kDsoGalaxy, 100, {"Tombaugh 4"}},   // catalogue 136
        {4.0, 10.0, kDsoGalaxy, 100, {"CT 1"}},         // catalogue 169: entry 156
    });
    ASSERT_EQ(n.size(), 4u);
    ASSERT_EQ(LoadDsoDataTable(0), 1);

    g_catalogueFilterActive = 0;
    ApplyCatalogueFilter();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(g_dsoTable[i].identity & kIdCatalogueOn, 0u);

    g_catalogueFilterActive = 1;
    ViewParams.catalogueOn[105] = 0;   // NGC off
    ViewParams.catalogueOn[156] = 0;   // 156 and up off
    ApplyCatalogueFilter();
    EXPECT_NE(g_dsoTable[n[0]].identity & kIdCatalogueOn, 0u);   // UGC 5 is on
    EXPECT_EQ(g_dsoTable[n[1]].identity & kIdCatalogueOn, 0u);
    EXPECT_NE(g_dsoTable[n[2]].identity & kIdCatalogueOn, 0u);
    EXPECT_EQ(g_dsoTable[n[3]].identity & kIdCatalogueOn, 0u);
    ViewParams.catalogueOn[156] = 1;
    ApplyCatalogueFilter();
    EXPECT_NE(g_dsoTable[n[3]].identity & kIdCatalogueOn, 0u);
}

TEST_F(DsoTablesTest, CatalogueFilterStaysInsideTheDesignationFile)
{
    // A record whose alternates' index points past dsodesigs.bin.
    std::vector<DsoFileRecord> records(1);
    records[0].base.designation = EncodeDesignationText("NGC 9");
    records[0].designationWord = MakeDesignationWord(0, 15, 0, 262000);
    ASSERT_EQ(WriteDsoDataFile(kDsoDataFileName, records), kDsoFileOk);
    ASSERT_EQ(WriteDsoDesignationsFile(kDsoDesignationsFileName, {EncodeDesignationText("M 1")}),
              kDsoFileOk);
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    g_catalogueFilterActive = 1;
    ViewParams.catalogueOn[105] = 0;
    ApplyCatalogueFilter();
    EXPECT_EQ(g_dsoTable[0].identity & kIdCatalogueOn, 0u);
}

TEST_F(DsoTablesTest, ReadDsoRecordOfEachSource)
{
    const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
        {0.7, 41.3, kDsoGalaxy, 34, {"NGC 224", "M 31", "UGC 454"}},
        {1.0, 20.0, kDsoGroupMarker, 0, {"NGC 5"}},
    });
    DsoDetailRecord d;
    ASSERT_EQ(ReadDsoRecord(n[0], kSourcePrimary, &d), 1);
    EXPECT_EQ(d.designationCount, 3);
    EXPECT_STREQ(d.designations[0], "NGC 224");
    EXPECT_STREQ(d.designations[1], "M 31");
    EXPECT_STREQ(d.designations[2], "UGC 454");
    EXPECT_EQ(ReadDsoRecord(n[1], kSourcePrimary, &d), 0);   // a group marker
    EXPECT_EQ(ReadDsoRecord(5, kSourcePrimary, &d), 0);      // past the file

    // Without dsodesigs.bin only the primary is read, and that still counts.
    std::remove(kDsoDesignationsFileName);
    ASSERT_EQ(ReadDsoRecord(n[0], kSourcePrimary, &d), 1);
    EXPECT_EQ(d.designationCount, 1);

    MacFileRecord m;
    m.base.designation = EncodeDesignationText("MAC 0001+0203");
    m.constellation = 5;
    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, {m}), kDsoFileOk);
    ASSERT_EQ(ReadDsoRecord(0, kSourceMac, &d), 1);
    EXPECT_EQ(d.designationCount, 1);
    EXPECT_STREQ(d.designations[0], "MAC 0001+0203");
    EXPECT_EQ(d.constellation, 5);
    EXPECT_EQ(d.bMinusV, kNoColourIndex);

    // An auxiliary record with a count above 3 keeps three texts, and no
    // packed designation is left over from the MAC object read before.
    AuxDsoFileRecord a;
    std::snprintf(a.designations[0], sizeof a.designations[0], "Blob 1");
    std::snprintf(a.designations[1], sizeof a.designations[1], "Blob One");
    std::snprintf(a.designations[2], sizeof a.designations[2], "B-1");
    a.designationWord = MakeDesignationWord(12, 9, 0, 0);
    ASSERT_EQ(WriteAuxDsoFile("test.aux", {a}), kDsoFileOk);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    ASSERT_EQ(ReadDsoRecord(0, kSourceAuxiliary, &d), 1);
    EXPECT_EQ(d.designationCount, 3);
    EXPECT_STREQ(d.designations[1], "Blob One");
    for (uint8_t b : d.base.designation.bytes)
        EXPECT_EQ(b, 0xFF);

    g_dsoDetail = d;
    char joined[32];
    JoinDsoDesignations(joined, 18);
    EXPECT_STREQ(joined, "Blob 1  Blob One  ");
}

TEST_F(DsoTablesTest, AuxiliaryTableFromAFileOf1000Bytes)
{
    std::vector<AuxDsoFileRecord> records(9);
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string name = "A " + std::to_string(i);
        std::memcpy(records[i].designations[0], name.c_str(), name.size() + 1);
        records[i].base.identity = (i == 3) ? kIdOnList : 0u;
        // A file from elsewhere may carry other record numbers: record 5
        // claims to be number 2.
        if (i == 5)
            records[i].base.identity = WithRecordNumber(0, 2);
    }
    ASSERT_EQ(WriteAuxDsoFile("test.aux", records), kDsoFileOk);
    std::filesystem::resize_file("test.aux", 1000);   // 8 records and 80 bytes
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");

    ViewParams.showAuxiliaryDsos = 0;
    LoadAuxDsoTable(0);
    EXPECT_FALSE(g_auxDsoTable);
    LoadAuxDsoTable(1);   // forced
    ASSERT_TRUE(g_auxDsoTable);
    EXPECT_EQ(g_auxDsoCount, 8);
    EXPECT_STREQ(g_auxDsoTable[7].firstDesignation, "A 7                  ");
    for (int32_t i = 0; i < g_auxDsoCount; ++i)
        EXPECT_EQ(DsoRecordNumberOf(g_auxDsoTable[i].base.identity), static_cast<uint32_t>(i)) << i;
    EXPECT_EQ(g_observingListCount, 1);
}

TEST_F(DsoTablesTest, PlacesOffTheSkyAreHeldAtTheEdgeAndSaidOnce)
{
    // Places in the files' units (RA 0.01 s, Dec 0.1"), patched into records
    // the program's writers made: as stored, and as the table must hold them.
    struct Place {
        int32_t ra, dec;
    };
    const struct {
        Place stored, loaded;
    } places[] = {
        {{100, INT32_MAX}, {100, 3240000}},              // overflowed Locate's rounding
        {{4000000, INT32_MIN}, {4000000, -3240000}},
        {{4000000, 3240001}, {4000000, 3240000}},        // just beyond the pole
        {{-5, 100}, {0, 100}},
        {{8640001, -100}, {8640000, -100}},
        {{8640000, -3240000}, {8640000, -3240000}},      // the edge itself is a place
        {{1234567, 123456}, {1234567, 123456}},
    };
    const size_t count = sizeof places / sizeof places[0];
    // Rewrites the places of the records of a file written with valid ones.
    auto patch = [&](const char* path, size_t first, size_t recordBytes) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(path, &bytes));
        ASSERT_EQ(bytes.size(), first + count * recordBytes) << path;
        for (size_t i = 0; i < count; ++i) {
            PutI32(bytes.data() + first + i * recordBytes, places[i].stored.ra);
            PutI32(bytes.data() + first + i * recordBytes + 4, places[i].stored.dec);
        }
        ASSERT_EQ(WriteFileAtomically(path, bytes), kWriteOk);
    };
    // Every record at the same valid place, so that file order is any order.
    std::vector<DsoFileRecord> primary(count);
    std::vector<MacFileRecord> mac(count);
    std::vector<AuxDsoFileRecord> aux(count);
    for (size_t i = 0; i < count; ++i) {
        primary[i].base.ra = mac[i].base.ra = aux[i].base.ra = 1000;
        primary[i].base.dec = mac[i].base.dec = aux[i].base.dec = 1000;
        std::snprintf(aux[i].designations[0], sizeof aux[i].designations[0], "A %zu", i);
    }
    ASSERT_EQ(WriteDsoDataFile(kDsoDataFileName, primary), kDsoFileOk);
    ASSERT_EQ(WriteMacDataFile(kMacDataFileName, mac), kDsoFileOk);
    ASSERT_EQ(WriteAuxDsoFile("test.aux", aux), kDsoFileOk);
    patch(kDsoDataFileName, kZoneIndexBytes, kDsoFileRecordSize);
    patch(kMacDataFileName, kZoneIndexBytes, kMacFileRecordSize);
    patch("test.aux", 0, kAuxFileRecordSize);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "test.aux");
    ViewParams.showAuxiliaryDsos = 1;

    const auto check = [&](const char* file, const DsoRecord* table, int32_t loaded) {
        ASSERT_EQ(loaded, static_cast<int32_t>(count)) << file;
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(table[i].ra, places[i].loaded.ra) << file << " " << i;
            EXPECT_EQ(table[i].dec, places[i].loaded.dec) << file << " " << i;
        }
        ASSERT_EQ(g_messages.size(), 1u) << file;
        EXPECT_EQ(g_messages[0], std::string("Error reading file ") + file +
                                     ": 5 objects have a place off the sky (right ascension outside 0 to 24h or "
                                     "declination beyond a pole); they are shown at the nearest edge.");
        g_messages.clear();
    };
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    check(kDsoDataFileName, g_dsoTable.get(), g_dsoCount);
    ASSERT_EQ(LoadMacDataTable(0), 1);
    check(kMacDataFileName, g_macTable.get(), g_macCount);
    LoadAuxDsoTable(0);
    ASSERT_TRUE(g_auxDsoTable);
    std::vector<DsoRecord> auxBase;
    for (int32_t i = 0; i < g_auxDsoCount; ++i)
        auxBase.push_back(g_auxDsoTable[i].base);
    check("test.aux", auxBase.data(), g_auxDsoCount);
    // The files keep their bytes.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("test.aux", &bytes));
    EXPECT_EQ(GetI32(bytes.data() + 4), INT32_MAX);
}

// The places off the sky of the auxiliary file are said at each load, with
// its name in the program's code page and the count in the singular for one.
TEST_F(DsoTablesTest, PlacesOffTheSkyOfTheAuxiliaryFileAreSaidAtEachLoadWithItsName)
{
    const char* name = "B\xC3\xA4rbel.aux";
    std::vector<AuxDsoFileRecord> aux(3);
    for (size_t i = 0; i < aux.size(); ++i) {
        aux[i].base.ra = 1000;
        aux[i].base.dec = 1000;
        std::snprintf(aux[i].designations[0], sizeof aux[i].designations[0], "A %d", static_cast<int>(i));
    }
    ASSERT_EQ(WriteAuxDsoFile(name, aux), kDsoFileOk);
    // The writer keeps places on the sky: the damage is put in its bytes.
    auto putPlace = [name](size_t record, int32_t ra, int32_t dec) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(name, &bytes));
        PutI32(bytes.data() + record * kAuxFileRecordSize, ra);
        PutI32(bytes.data() + record * kAuxFileRecordSize + 4, dec);
        ASSERT_EQ(WriteFileAtomically(name, bytes), kWriteOk);
    };
    putPlace(1, 1000, 3240001);
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "%s", name);
    ViewParams.showAuxiliaryDsos = 1;
    g_messages.clear();
    const std::string one = "Error reading file B\xE4rbel.aux: 1 object has a place off the sky (right ascension "
                            "outside 0 to 24h or declination beyond a pole); it is shown at the nearest edge.";
    LoadAuxDsoTable(1);
    ASSERT_EQ(g_auxDsoCount, 3);
    EXPECT_EQ(g_messages, std::vector<std::string>{one});
    // Each load is a new reading of the file: it is said again.
    LoadAuxDsoTable(0);
    EXPECT_EQ(g_messages, (std::vector<std::string>{one, one}));
    putPlace(2, -5, 1000);
    LoadAuxDsoTable(0);
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_EQ(g_messages[2].rfind("Error reading file B\xE4rbel.aux: 2 objects have", 0), 0u) << g_messages[2];
}

}  // namespace
