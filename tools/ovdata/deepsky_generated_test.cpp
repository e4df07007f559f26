// Checks over the generated deep-sky files, run only where they exist:
// build them with `scripts/data FOLDER` (or `ovdata build --sources CACHE
// --out FOLDER deepsky`) and point ORVANTIS_GENERATED_DATA at FOLDER.
#include "deepsky_build.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "deepsky/designation_codec.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

// Runs the program's own lookup and file readers over a full set of generated files and compares
// the result with published values and with the merge rules. The helper gives an empty string when
// there is no folder or it has no main data file, and the fixture then skips the test. Otherwise
// the fixture copies three files into the current folder, where the lookups find them. Tests that
// need fields the global table lacks, or the raw index, read the files in the generated folder
// directly. Record numbers from a lookup index those records too, since both are the same data.
std::string GeneratedFolder()
{
    const std::string folder = GeneratedDataFolder();
    if (folder.empty() || !QFile::exists(QString::fromStdString(folder + "/" + kDsoDataFileName)))
        return std::string();
    return folder;
}

class GeneratedDeepSkyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        folder_ = GeneratedFolder();
        // Skipping here leaves SetUp and keeps the test body from running, so the tests can count
        // on the files being there.
        if (folder_.empty())
            GTEST_SKIP() << "no generated deep-sky files: run scripts/data FOLDER and set "
                            "ORVANTIS_GENERATED_DATA=FOLDER";
        // The program reads its files from the program folder.
        for (const char* name : {kDsoDataFileName, kDsoDesignationsFileName, kDsoIndexFileName}) {
            // QFile::copy does not overwrite, so a copy left by an earlier test must go first. It
            // does no harm if there is none to remove.
            QFile::remove(name);
            ASSERT_TRUE(QFile::copy(QString::fromStdString(folder_ + "/" + name), name));
        }
    }
    std::string folder_;
};

TEST_F(GeneratedDeepSkyTest, EveryIndexEntryResolvesToItsRecord)
{
    int32_t failed = -1;
    std::vector<std::string> examples;
    const int32_t checked = CheckDeepSkyIndex(".", &failed, &examples, 1);
    // Without a lower limit, an almost empty index would pass with no failures.
    EXPECT_GT(checked, 100000);
    EXPECT_EQ(failed, 0) << (examples.empty() ? "" : examples.front());
}

TEST_F(GeneratedDeepSkyTest, NamedObjectsAtTheirPublishedPlaces)
{
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    // Published J2000 places (SIMBAD, rounded as usually quoted); tolerance 1'.
    struct Row {
        const char* typed;
        int h, m;
        double s;
        int sign, d, am;
        double as;
    } rows[] = {
        {"M 31", 0, 42, 44.3, +1, 41, 16, 9.0},
        {"NGC 7000", 20, 59, 17.1, +1, 44, 31, 44.0},
        {"IC 434", 5, 41, 0.9, -1, 2, 27, 14.0},
        {"Sh2-155", 22, 57, 17.1, +1, 62, 28, 33.0},
        {"C 14", 2, 19, 0.0, +1, 57, 7, 42.0},   // NGC 869, h Persei
        {"M 45", 3, 47, 24.0, +1, 24, 7, 0.0},   // the Pleiades
    };
    for (const Row& r : rows) {
        char field[21];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, r.typed, std::strlen(r.typed));
        int32_t record = -1;
        int32_t source = -1;
        ASSERT_EQ(FindDsoByDesignation(field, &record, &source), 1) << r.typed;
        ASSERT_LT(record, g_dsoCount);
        const DsoRecord& o = g_dsoTable[record];
        const double ra = (r.h + r.m / 60.0 + r.s / 3600.0) * 15.0;
        // The sign is kept apart from the degrees so that it covers minutes and seconds too: IC
        // 434 is -(2 + 27/60 + 14/3600) = -2.4539 degrees.
        const double dec = r.sign * (r.d + r.am / 60.0 + r.as / 3600.0);
        // Right ascension is stored in 0.01 s of time: 24 h are 8640000 units, or 24000 to a
        // degree. Declination in 0.1 arc second has 36000 to a degree.
        const double ora = o.ra / 24000.0;
        const double odec = o.dec / 36000.0;
        const double k = 3.14159265358979323846 / 180.0;
        // Cosine of the angle between the two places. The right ascensions enter only through the
        // cosine of their difference, so a pair on either side of 0 h needs no special case.
        const double c = std::sin(dec * k) * std::sin(odec * k) +
                         std::cos(dec * k) * std::cos(odec * k) * std::cos((ra - ora) * k);
        // Rounding can lift the cosine of two nearly equal places just above 1, where acos gives
        // no number; the limit prevents that.
        const double arcmin = std::acos(std::min(1.0, c)) / k * 60.0;
        EXPECT_LT(arcmin, 1.0) << r.typed << " is " << arcmin << "' away";
    }
}

TEST_F(GeneratedDeepSkyTest, EveryMessierAndCaldwellNumberIsFound)
{
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    std::vector<std::string> missing;
    // Collects the failures instead of stopping at the first, so one run names every number that
    // is missing.
    const auto check = [&missing](const std::string& typed) {
        char field[21];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, typed.data(), typed.size());
        int32_t record = -1;
        int32_t source = -1;
        if (FindDsoByDesignation(field, &record, &source) != 1)
            missing.push_back(typed);
    };
    for (int n = 1; n <= 110; ++n)
        check("M " + std::to_string(n));
    for (int n = 1; n <= 109; ++n)
        check("C " + std::to_string(n));
    std::string list;
    for (const std::string& m : missing)
        list += m + " ";
    EXPECT_TRUE(missing.empty()) << list;
}

TEST_F(GeneratedDeepSkyTest, MessierMagnitudesAreV)
{
    // V magnitudes as published (SIMBAD: M 31 V 3.44, M 13 V 5.8); the
    // OpenNGC table's value for M 31 (4.36) is its B magnitude.
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    CatalogueZoneIndex index;
    std::vector<DsoFileRecord> records;
    // The band is taken from the designation word of the file record, so the file is read here in
    // addition to the table loaded for the lookup.
    ASSERT_EQ(ReadDsoDataFile(folder_ + "/" + kDsoDataFileName, &index, &records), kDsoFileOk);
    struct Row {
        const char* typed;
        double v;
    } rows[] = {{"M 31", 3.4}, {"M 13", 5.8}};
    for (const Row& r : rows) {
        char field[21];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, r.typed, std::strlen(r.typed));
        int32_t record = -1;
        int32_t source = -1;
        ASSERT_EQ(FindDsoByDesignation(field, &record, &source), 1) << r.typed;
        ASSERT_LT(static_cast<size_t>(record), records.size());
        const DsoFileRecord& o = records[static_cast<size_t>(record)];
        // Magnitudes are stored in tenths. With M 31 the tolerance of 0.2 keeps V and B apart:
        // 4.36 would miss 3.4 by about 1.
        EXPECT_NEAR(o.base.magnitude / 10.0, r.v, 0.2) << r.typed;
        EXPECT_EQ(MagnitudeBandOfWord(o.designationWord), kBandV) << r.typed;
    }
}

}  // namespace

TEST_F(GeneratedDeepSkyTest, MessierObjectsAreLabelledByTheirMessierNumber)
{
    // The default label priority ranks Messier first in every class, so the
    // chart names these objects by their Messier numbers.
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    for (const char* typed : {"M 45", "M 42", "M 31", "M 13", "M 57", "M 1", "M 44", "M 7"}) {
        char field[21];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, typed, std::strlen(typed));
        int32_t record = -1;
        int32_t source = -1;
        ASSERT_EQ(FindDsoByDesignation(field, &record, &source), 1) << typed;
        ASSERT_LT(record, g_dsoCount);
        // The comparison is with the designation stored in the record itself, not with the one the
        // lookup was given. The text must match exactly, with its single blank.
        EXPECT_EQ(DecodeDesignationText(g_dsoTable[record].designation), typed)
            << "type byte " << static_cast<int>(g_dsoTable[record].typeByte);
    }
}

TEST_F(GeneratedDeepSkyTest, LyndsAndBarnardCloudsAreDarkNebulaeWithoutMagnitude)
{
    // Catalogues of dark clouds: an object they alone number is a dark
    // nebula, and its opacity class is no magnitude. An object another
    // catalogue numbers too is that object, and shows under that number.
    CatalogueZoneIndex zones;
    std::vector<DsoFileRecord> records;
    std::vector<DsoIndexEntry> index;
    ASSERT_EQ(ReadDsoDataFile(folder_ + "/" + kDsoDataFileName, &zones, &records), kDsoFileOk);
    ASSERT_EQ(ReadDsoIndexFile(folder_ + "/" + kDsoIndexFileName, &index), kDsoFileOk);
    // This test does not load the data table, so it fills the codec's tables itself before it
    // encodes or decodes a designation.
    FillDefaultEncodeTable();
    FillDefaultDecodeTable();
    // The catalogue number for LDN is found by encoding a sample designation, so it follows the
    // codec's table.
    const uint8_t lynds = EncodeDesignationText("LDN 1").catalogue();
    const auto darkCatalogue = [lynds](uint8_t c) { return c == lynds || c == kCatBarnard; };
    struct Seen {
        bool dark = false;
        bool other = false;
    };
    // One entry for each record, filled from the whole index first: whether a cloud is numbered by
    // dark catalogues alone is known only after its last designation has been seen.
    std::vector<Seen> seen(records.size());
    for (const DsoIndexEntry& e : index) {
        ASSERT_GE(e.recordNumber, 0);
        ASSERT_LT(static_cast<size_t>(e.recordNumber), records.size());
        Seen& s = seen[static_cast<size_t>(e.recordNumber)];
        (darkCatalogue(e.designation.catalogue()) ? s.dark : s.other) = true;
    }
    int32_t clouds = 0;
    std::vector<std::string> wrong;
    for (size_t n = 0; n < records.size(); ++n) {
        if (!seen[n].dark)
            continue;
        const DsoRecord& r = records[n].base;
        const std::string shown = DecodeDesignationText(r.designation);
        // With both kinds of number only the shown designation is checked: an object numbered LDN
        // 1234 and LBN 1111 must not show the LDN number, but its type is left open.
        if (seen[n].other) {
            if (darkCatalogue(r.designation.catalogue()))
                wrong.push_back(shown + " shown for an object another catalogue numbers");
            continue;
        }
        ++clouds;
        if (DsoTypeOf(r.typeByte) != kDsoDarkNebula || r.magnitude != 0)
            wrong.push_back(shown + ": type " + std::to_string(DsoTypeOf(r.typeByte)) + ", magnitude " +
                            std::to_string(r.magnitude / 10.0));
    }
    // Makes sure that the loop really met the clouds; with none counted, the list of wrong ones
    // would be empty as well.
    EXPECT_GT(clouds, 1900);
    std::string list;
    // The message lists 20 objects at most, while wrong.size() still gives the full number.
    for (size_t i = 0; i < wrong.size() && i < 20; ++i)
        list += wrong[i] + "; ";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " objects: " << list;
}
