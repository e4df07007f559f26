// The builder's default label priority: on a small hand-made set, and over
// the generated files where ORVANTIS_GENERATED_DATA names them.
#include "deepsky_priority.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "deepsky/dso_files.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

// Writes one object with three designations, runs the builder's step in the current folder and
// reads both files back to see which designation became primary and which stayed as alternates.
TEST(DeepSkyPriorityTest, DefaultOrderOnAHandMadeSet)
{
    ResetGlobalsForTest();
    dso_fixture::Object m42;
    m42.raHours = 5.588;
    m42.decDeg = -5.39;
    m42.type = kDsoBrightNebula;
    // "M 42" is deliberately not first, so the test passes only if the step really moves it to the
    // front.
    m42.designations = {"NGC 1976", "M 42", "LBN 974"};
    const std::vector<int32_t> numbers = dso_fixture::WritePrimaryFiles({m42});
    ASSERT_EQ(numbers.size(), 1u);
    std::string message;
    ASSERT_EQ(ApplyDefaultLabelPriority(".", &message), kBuildOk);
    CatalogueZoneIndex index;
    std::vector<DsoFileRecord> records;
    ASSERT_EQ(ReadDsoDataFile(kDsoDataFileName, &index, &records), kDsoFileOk);
    EXPECT_EQ(DecodeDesignationText(records[0].base.designation), "M 42");
    std::vector<PackedDesignation> alternates;
    ASSERT_EQ(ReadDsoDesignationsFile(kDsoDesignationsFileName, &alternates), kDsoFileOk);
    // Three designations less the one promoted to primary leave two alternates; a larger or
    // smaller count would mean that one was duplicated or lost.
    ASSERT_EQ(alternates.size(), 2u);
    // The displaced primary takes the first alternate place.
    EXPECT_EQ(DecodeDesignationText(alternates[0]), "NGC 1976");
}

// Returns an empty string when the variable is unset or its folder lacks the data file, which the
// caller takes as a reason to skip, not to fail.
std::string GeneratedFolder()
{
    const char* folder = std::getenv("ORVANTIS_GENERATED_DATA");
    if (folder == nullptr || !QFile::exists(QString(folder) + "/" + kDsoDataFileName))
        return std::string();
    return folder;
}

// Checks real builder output in two ways: well-known objects found by designation must carry it as
// their primary, and no indexable designation may have lost its index entry.
TEST(DeepSkyPriorityTest, GeneratedFilesFollowTheDefaultOrder)
{
    ResetGlobalsForTest();
    const std::string folder = GeneratedFolder();
    if (folder.empty())
        GTEST_SKIP() << "no generated deep-sky files: set ORVANTIS_GENERATED_DATA";
    for (const char* name : {kDsoDataFileName, kDsoDesignationsFileName, kDsoIndexFileName}) {
        // QFile::copy refuses to overwrite, so a file left by an earlier test has to go first.
        QFile::remove(name);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(folder + "/" + name), name));
    }
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    for (const char* typed : {"M 31", "M 42", "M 87"}) {
        // The lookup field is blank-padded and has no terminating null: "M 31" fills 4 bytes and
        // the other 17 stay spaces.
        char field[21];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, typed, std::strlen(typed));
        int32_t record = -1;
        int32_t source = -1;
        ASSERT_EQ(FindDsoByDesignation(field, &record, &source), 1) << typed;
        EXPECT_EQ(DecodeDesignationText(g_dsoTable[record].designation), typed);
    }
    // Each object keeps its designations: every primary and alternate is
    // indexed to its own record.
    CatalogueZoneIndex zones;
    std::vector<DsoFileRecord> records;
    std::vector<PackedDesignation> alternates;
    std::vector<DsoIndexEntry> index;
    ASSERT_EQ(ReadDsoDataFile(kDsoDataFileName, &zones, &records), kDsoFileOk);
    ASSERT_EQ(ReadDsoDesignationsFile(kDsoDesignationsFileName, &alternates), kDsoFileOk);
    ASSERT_EQ(ReadDsoIndexFile(kDsoIndexFileName, &index), kDsoFileOk);
    // Pairs of record number and raw packed bytes, so that a designation indexed to the wrong
    // record counts as missing.
    std::set<std::pair<int32_t, std::string>> indexed;
    for (const DsoIndexEntry& e : index)
        indexed.insert({e.recordNumber, std::string(reinterpret_cast<const char*>(e.designation.bytes), 7)});
    int32_t missing = 0;
    std::string example;
    for (size_t r = 0; r < records.size(); ++r) {
        const uint32_t word = records[r].designationWord;
        std::vector<PackedDesignation> all = {records[r].base.designation};
        const uint32_t first = AlternateIndexOfWord(word);
        // The count in the word includes the primary, so a count of 3 reads alternates first and
        // first + 1. The bounds test keeps a bad word from reading past the list.
        for (int32_t k = 0; k + 1 < DesignationCountOfWord(word); ++k)
            if (first + k < alternates.size())
                all.push_back(alternates[first + k]);
        for (const PackedDesignation& d : all) {
            if (d.catalogue() >= kDsoIndexCatalogues)
                continue;   // not indexable
            // The position in the data file, counted from 0, is the record number the index uses.
            if (indexed.count({static_cast<int32_t>(r), std::string(reinterpret_cast<const char*>(d.bytes), 7)}) == 0) {
                ++missing;
                // Only the first missing designation is kept, to name one case in the failure
                // message.
                if (example.empty())
                    example = DecodeDesignationText(d);
            }
        }
    }
    EXPECT_EQ(missing, 0) << example;
}

}  // namespace
