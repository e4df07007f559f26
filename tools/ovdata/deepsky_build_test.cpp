// The deep-sky data builder on small hand-made sources: a tiny OpenNGC
// database, a tiny compiled catalogue written as gzip around a Qt data
// stream, a few common names and outlines.
#include "deepsky_build.h"
#include "star_targets.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "deepsky/dso_files.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_file.h"
#include "objinfo/catalogue_lookups.h"
#include "platform/byte_io.h"
#include "platform/line_reader.h"
#include "testsupport/globals_reset.h"

namespace {

// Builds small sets of deep-sky objects, merges them through the builder and reads the written
// files back with the program's own loaders and lookups. The helpers make the two sources, an
// SQLite table and a list of compiled records. Some tests check the merge rules on records in
// memory, others follow the whole path from source rows through the files to a lookup by name.
// Tests on the fixture work in the current folder, where the loaders find files by bare name.
// Files must be written before they are loaded, because the loaders fill global tables that the
// later checks use.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The assertion leaves only this helper when a statement fails: the failure is recorded, but the
// caller goes on with its next statement.
void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error != nullptr ? error : "");
}

// The OpenNGC table as shipped (the columns the builder reads, and two more).
void WriteOpenNgcFixture(const std::string& path)
{
    // More than one test writes this file name, and CREATE TABLE would fail on a table left by an
    // earlier one, so the old file goes first.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE cat(hash, oid, type INT, ra REAL, dec REAL, magnitude REAL, name TEXT,"
             " long_name TEXT, catalog_identifier TEXT, major_axis REAL, minor_axis REAL,"
             " position_angle REAL, flux REAL, trixel INT, catalog INT)");
    // Each row sets up a case of the merge. IC 9999 is untyped (255) and lies less than half an
    // arc second from NGC 7000, so it must fold into that object; IC 9998 has the same type but
    // nothing near it and stays an object of its own. The NED01 row is a component and must give
    // no object.
    Exec(db, "INSERT INTO cat(type, ra, dec, magnitude, name, long_name, catalog_identifier,"
             " major_axis, minor_axis, position_angle) VALUES"
             " (8, 10.6847916666667, 41.2690555555556, 4.36, 'M 31',"
             "  'Andromeda Galaxy, PGC 2557, UGC 454, NGC 224', 'NGC0224', 177.83, 69.66, 35.0),"
             " (5, 314.821416666667, 44.5287777777778, 4.0, 'NGC 7000', 'North America Nebula',"
             "  'NGC7000', 120.0, 30.0, NULL),"
             " (5, 85.2536666666667, -2.45377777777778, 11.0, 'IC 434', 'Flame Nebula', 'IC0434',"
             "  90.0, 30.0, NULL),"
             " (8, 1.0, 1.0, 15.0, 'NGC 9000 NED01', '', 'NGC9000 NED01', 0.5, 0.3, 10.0),"
             " (255, 314.8215, 44.5288, NULL, 'IC 9999', '', 'IC9999', NULL, NULL, NULL),"
             " (255, 0.0, 0.0, NULL, 'IC 9998', '', 'IC9998', NULL, NULL, NULL),"
             " (8, 20.0, 20.0, 14.0, 'NGC 9001', 'PGC 777', 'NGC9001', 1.0, 0.5, 20.0)");
    sqlite3_close(db);
}

// Takes the place in degrees and stores it in radians, while the axes stay in degrees: the default
// size 0.1 is 6 arc minutes. The minor axis is half the major one. bMag keeps its default, and a
// test that needs a B magnitude sets it afterwards.
CompiledRecord Compiled(uint32_t id, double raDeg, double decDeg, double v, uint32_t type,
                        std::vector<std::pair<int32_t, std::string>> ids, double majorDeg = 0.1)
{
    CompiledRecord r;
    r.id = id;
    r.raRad = raDeg * kDeg;
    r.decRad = decDeg * kDeg;
    r.vMag = v;
    r.type = type;
    r.majorDeg = majorDeg;
    r.minorDeg = majorDeg / 2;
    // The catalogue constant is the index into ids, so a catalogue listed twice would keep its
    // last number only.
    for (const auto& [catalogue, number] : ids)
        r.ids[static_cast<size_t>(catalogue)] = number;
    return r;
}

// Records 1 and 2 share NGC numbers with rows of the OpenNGC fixture. The others have no
// counterpart there; record 6 is dropped for want of a usable designation, which leaves records 3,
// 4, 5 and 7 as additional objects.
std::vector<CompiledRecord> CompiledFixture()
{
    return {
        // NGC 224 about 1' from OpenNGC's place: OpenNGC's place wins.
        Compiled(1, 10.70, 41.27, 3.4, 0, {{kCcNgc, "224"}, {kCcM, "31"}, {kCcPgc, "2557"},
                                           {kCcUgc, "454"}}, 3.15),
        // NGC 7000, 12' away.
        Compiled(2, 314.70, 44.40, 4.0, 17, {{kCcNgc, "7000"}, {kCcC, "20"}, {kCcSh2, "117"},
                                             {kCcLbn, "373"}}, 2.0),
        Compiled(3, 344.32142, 62.4759, 7.7, 17, {{kCcC, "9"}, {kCcSh2, "155"}, {kCcLbn, "529"}}),
        Compiled(4, 291.35, 20.18, 3.6, 5, {{kCcCr, "399"}}, 1.0),
        Compiled(5, 100.0, -10.0, 4.0, 12, {{kCcLdn, "1"}}),   // opacity 4, not a magnitude
        Compiled(6, 50.0, 50.0, 99.0, 18, {{kCcSnrg, "123.4+05.6"}}),   // nothing the codec packs
        Compiled(7, 60.0, -30.0, 15.5, 13, {{kCcVdb, "8"}}),            // reflection nebula
    };
}

class DeepSkyBuildTest : public ::testing::Test {
protected:
    // folder_ is the current folder because the builder is given a path while the loaders open
    // bare file names; both must mean the same place.
    void SetUp() override
    {
        ResetGlobalsForTest();
        folder_ = QDir::currentPath().toStdString();
    }
    std::string folder_;
};

TEST_F(DeepSkyBuildTest, CompiledCatalogueThroughGzipAndDataStream)
{
    const std::vector<CompiledRecord> in = CompiledFixture();
    // Records must come back in their order, since the checks compare out and in by index.
    ASSERT_TRUE(WriteGzipFile("catalog.dat", EncodeCompiledCatalogue(in)));
    std::vector<CompiledRecord> out;
    std::string message;
    SourceText text("texts");
    ASSERT_TRUE(ReadCompiledCatalogue("catalog.dat", &out, &text, &message)) << message;
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out[0].ids[kCcM], "31");
    EXPECT_EQ(out[5].ids[kCcSnrg], "123.4+05.6");
    // The place has to pass through the stream as a double; single precision would lose enough
    // digits to fail here.
    EXPECT_DOUBLE_EQ(out[2].raRad, in[2].raRad);

    std::vector<uint8_t> stream = EncodeCompiledCatalogue(in);
    // The earlier records stay whole, so the parser meets the end inside the last one. It must
    // return false with a message, not hand over a shorter catalogue as if it were complete.
    stream.resize(stream.size() - 3);   // the last record cut short
    EXPECT_FALSE(ParseCompiledCatalogue(stream, &out, &text, &message));
    EXPECT_NE(message.find("cut short"), std::string::npos);
}

TEST_F(DeepSkyBuildTest, TypeMappingOfBothSources)
{
    bool reflection = false;
    struct Row {
        uint32_t compiled;
        int32_t expected;
        bool reflection;
    } rows[] = {{0, 0, false},  {4, 13, false}, {6, 5, false},  {7, 4, false},  {11, 7, false},
                {12, 11, false}, {13, 10, true}, {16, 6, false}, {17, 10, false}, {18, 8, false},
                {28, 16, false}, {33, 3, false}, {34, 9, false}, {36, 19, false}};
    for (const Row& r : rows) {
        // One flag variable serves all calls, so the row after type 13 also proves that the
        // function sets it back to false. Types 13 and 17 both map to 10, and only the flag tells
        // them apart.
        EXPECT_EQ(ProgramTypeOfCompiled(r.compiled, &reflection), r.expected) << r.compiled;
        EXPECT_EQ(reflection, r.reflection) << r.compiled;
    }
    EXPECT_EQ(ProgramTypeOfOpenNgc(8), 0);
    EXPECT_EQ(ProgramTypeOfOpenNgc(5), 10);
    EXPECT_EQ(ProgramTypeOfOpenNgc(255), 19);
}

TEST_F(DeepSkyBuildTest, MagnitudeIsVElseBElseOpenNgcs)
{
    // Both lambdas use declination 10, and an object found in both sources gets the same right
    // ascension. A pair therefore agrees in number and place, while different objects lie about a
    // degree apart.
    auto row = [](const char* identifier, double ra, double mag) {
        OpenNgcRow r;
        r.type = 8;
        r.raDeg = ra;
        r.decDeg = 10.0;
        r.hasMagnitude = mag > 0.0;
        r.magnitude = mag;
        r.identifier = identifier;
        return r;
    };
    auto compiled = [](const char* ngc, double ra, double v, double b) {
        CompiledRecord r = Compiled(1, ra, 10.0, v, 0, {{kCcNgc, ngc}});
        r.bMag = b;
        return r;
    };
    // Values as M 31 carries them: OpenNGC 4.36 (its B), the compilation
    // V 3.44 and B 4.36.
    const std::vector<OpenNgcRow> openNgc = {
        row("NGC0001", 1.0, 4.36), row("NGC0002", 2.0, 8.9), row("NGC0003", 3.0, 12.0),
        row("NGC0004", 4.0, 13.5)};
    // 99.0 marks a missing magnitude. NGC 1 has V 3.44 and takes it, NGC 2 has V 99 and falls back
    // to B 9.1, and NGC 3 has neither and keeps OpenNGC's 12.0.
    const std::vector<CompiledRecord> comp = {
        compiled("1", 1.0, 3.44, 4.36), compiled("2", 2.0, 99.0, 9.1), compiled("3", 3.0, 99.0, 99.0),
        compiled("5", 5.0, 11.2, 12.0), compiled("6", 6.0, 99.0, 13.3)};
    struct Row {
        const char* designation;
        double magnitude;
        int32_t band;
        const char* why;
    } rows[] = {
        {"NGC 1", 3.44, kBandV, "both: the compilation's V, not OpenNGC's unstated band"},
        {"NGC 2", 9.1, kBandB, "both, the compilation without V: its B"},
        {"NGC 3", 12.0, kBandUnspecified, "the compilation without magnitude: OpenNGC's as it stands"},
        {"NGC 4", 13.5, kBandUnspecified, "OpenNGC only"},
        {"NGC 5", 11.2, kBandV, "compilation only, V"},
        {"NGC 6", 13.3, kBandB, "compilation only, B"},
    };
    std::vector<std::string> log;
    const std::vector<MergedDso> merged = MergeDeepSkySources(openNgc, comp, &log);
    for (const Row& r : rows) {
        // The merge drops objects without a designation, so front() is valid, and it holds the
        // primary one. Searching by name keeps the test independent of the order of the merged
        // set.
        const auto it = std::find_if(merged.begin(), merged.end(), [&](const MergedDso& o) {
            return o.designations.front() == r.designation;
        });
        ASSERT_NE(it, merged.end()) << r.designation;
        EXPECT_TRUE(it->hasMagnitude) << r.why;
        EXPECT_NEAR(it->magnitude, r.magnitude, 1e-9) << r.why;
        EXPECT_EQ(it->band, r.band) << r.why;
    }
}

// Entries the compilation knows only by a Lynds or Barnard number are dark
// clouds without a magnitude, whatever type they carry (LDN 962 comes as an
// open cluster of "magnitude" 2, its opacity class); an entry the source also
// numbers in another catalogue is that object, and keeps its type.
TEST_F(DeepSkyBuildTest, DarkCloudCatalogueEntriesAreDarkNebulaeWithoutMagnitude)
{
    // primary is the designation that must come first and type the program type after the merge.
    // The last row is the exception: LDN 1234 is also LBN 1111, so the object stays a bright
    // nebula and keeps its magnitude 9.
    struct Row {
        uint32_t compiledType;
        double v;
        std::vector<std::pair<int32_t, std::string>> ids;
        const char* primary;
        int32_t type;
    } rows[] = {
        {5, 2.0, {{kCcLdn, "962"}}, "LDN 962", kDsoDarkNebula},       // "star cluster"
        {26, 3.0, {{kCcLdn, "1550"}}, "LDN 1550", kDsoDarkNebula},    // "possible planetary"
        {24, 5.0, {{kCcLdn, "1036"}}, "LDN 1036", kDsoDarkNebula},    // "young stellar object"
        {19, 5.0, {{kCcLdn, "1121"}}, "LDN 1121", kDsoDarkNebula},    // "interstellar matter"
        {13, 4.0, {{kCcB, "33"}, {kCcLdn, "1630"}}, "B 33", kDsoDarkNebula},
        {12, 6.0, {{kCcB, "72"}}, "B 72", kDsoDarkNebula},
        {15, 9.0, {{kCcLdn, "1234"}, {kCcLbn, "1111"}}, "LBN 1111", kDsoBrightNebula},
    };
    std::vector<CompiledRecord> compiled;
    // size() is read before the push, so the records stand at right ascensions 10, 20 and so on to
    // 70 degrees, far enough apart that their places give no reason to merge them.
    for (const Row& r : rows)
        compiled.push_back(Compiled(1, 10.0 * static_cast<double>(compiled.size() + 1), 20.0, r.v,
                                    r.compiledType, r.ids));
    std::vector<std::string> log;
    const std::vector<MergedDso> merged = MergeDeepSkySources({}, compiled, &log);
    // The loop below pairs merged and rows by index, which needs equal counts and a merge that
    // keeps the input order.
    ASSERT_EQ(merged.size(), std::size(rows));
    for (size_t i = 0; i < merged.size(); ++i) {
        const MergedDso& o = merged[i];
        EXPECT_EQ(o.designations.front(), rows[i].primary);
        EXPECT_EQ(o.type, rows[i].type) << rows[i].primary;
        // This matters for B 33: its compiled type 13 maps to a reflection nebula, so making the
        // object a dark cloud must clear the flag as well.
        EXPECT_FALSE(o.reflection) << rows[i].primary;
        EXPECT_EQ(o.hasMagnitude, rows[i].type != kDsoDarkNebula) << rows[i].primary;
    }
}

// Gives the record number, or -1 when the lookup finds nothing. The lookup takes a field of 21
// characters padded with blanks and without a closing null, so typed may have at most 21
// characters.
int32_t Find(const char* typed)
{
    char field[21];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, typed, std::strlen(typed));
    int32_t record = -1;
    int32_t source = -1;
    return FindDsoByDesignation(field, &record, &source) != 0 ? record : -1;
}

TEST_F(DeepSkyBuildTest, WritesFilesTheProgramReads)
{
    WriteOpenNgcFixture("openngc.db");
    DeepSkySources sources;
    std::string message;
    SourceText text("texts");
    ASSERT_TRUE(ReadOpenNgcRows("openngc.db", &sources.openNgc, &text, &message)) << message;
    // The reader passes on the component row and the untyped rows too; they are sorted out only
    // when the files are built.
    ASSERT_EQ(sources.openNgc.size(), 7u);
    sources.compiled = CompiledFixture();
    sources.names = ParseCommonNames(
        "# comment\n"
        "NGC  224            _(\"Andromeda Galaxy\") # WK\n"
        "SH2  155            _(\"Cave Nebula\")\n"
        "MEL  20             _(\"\xCE\xB1 Per Cluster\")\n",   // no such object here
        &text);
    // The comment line gives no entry, but MEL 20 does: parsing knows nothing of the objects, and
    // that name falls away only when the list is written.
    ASSERT_EQ(sources.names.size(), 3u);
    // Right ascension is in hours, declination in degrees. The first outline ends its lines with
    // CR LF and the second with LF alone, and both must parse. The second names its object by a
    // bare number, which is a valid outline here but leads to no object later.
    sources.outlines = ParseOutlines(
        "20.75 +44.50 start  NGC 7000\r\n20.80 +44.75 vertex\r\n21.00 +44.40 end\r\n"
        "18.67 -05.91 start  43\n18.66 -05.80 vertex\n18.60 -05.70 end\n",
        &text);
    ASSERT_EQ(sources.outlines.size(), 2u);

    ASSERT_EQ(WriteDeepSkyFiles(sources, folder_, &message), kBuildOk) << message;

    // -1 is no possible count, so the check below also fails if the function leaves failed unset.
    int32_t failed = -1;
    std::vector<std::string> examples;
    EXPECT_GT(CheckDeepSkyIndex(folder_, &failed, &examples), 0);
    EXPECT_EQ(failed, 0) << (examples.empty() ? "" : examples.front());

    // Fills g_dsoTable and g_dsoCount. The numbers Find returns are indexes into that table, so
    // this must precede the checks on its records.
    ASSERT_EQ(LoadDsoDataTable(0), 1);
    // NGC 224, NGC 7000, IC 434, NGC 9001, IC 9998, Sh2-155, Cr 399, LDN 1, VdB 8.
    EXPECT_EQ(g_dsoCount, 9);
    const int32_t m31 = Find("M 31");
    ASSERT_GE(m31, 0);
    EXPECT_EQ(Find("NGC 224"), m31);
    EXPECT_EQ(Find("PGC 2557"), m31);
    // The compiled record's place would give 10.70 * 24000 = 256800 and 41.27 * 36000 = 1485720,
    // so these two values show whose place was taken.
    EXPECT_EQ(g_dsoTable[m31].ra, 256435);      // OpenNGC: 10.6847917 deg = 0h42m44.35s
    EXPECT_EQ(g_dsoTable[m31].dec, 1485686);    // +41 16' 08.6"
    EXPECT_EQ(DsoDisplayClassOf(g_dsoTable[m31].identity), 8);
    // Equality alone would also hold if both spellings failed with -1, hence the check that
    // follows.
    EXPECT_EQ(Find("Collinder 399"), Find("Cr 399"));
    EXPECT_GE(Find("Cr 399"), 0);
    EXPECT_EQ(Find("Sh2 155"), Find("Sh2-155"));
    EXPECT_EQ(Find("C 9"), Find("Sh2-155"));
    const int32_t na = Find("NGC 7000");
    EXPECT_EQ(Find("IC 9999"), na);             // untyped entry beside it: a duplicate
    // The flag comes from the outline list, whose first entry names NGC 7000.
    EXPECT_NE(g_dsoTable[na].identity & kIdOutline, 0u);
    EXPECT_EQ(Find("NGC 9000"), -1);            // a component row only
    // PGC 777 stands only in the long_name column, so finding it shows that further designations
    // are taken from there.
    EXPECT_EQ(Find("PGC 777"), Find("NGC 9001"));
    const int32_t ldn = Find("LDN 1");
    ASSERT_GE(ldn, 0);
    // A record without a magnitude stores 0. Magnitudes are kept in tenths, so the source's 4.0
    // would show up as 40.
    EXPECT_EQ(g_dsoTable[ldn].magnitude, 0);
    EXPECT_EQ(DsoTypeOf(g_dsoTable[ldn].typeByte), kDsoDarkNebula);
    EXPECT_EQ(g_dsoTable[Find("VDB 8")].flags & kFlagsReflection, kFlagsReflection);
    EXPECT_EQ(DsoTypeOf(g_dsoTable[Find("IC 9998")].typeByte), kDsoNonExistent);

    DsoDetailRecord d;
    ASSERT_EQ(ReadDsoRecord(m31, kSourcePrimary, &d), 1);
    // Both sources give M 31, NGC 224, PGC 2557 and UGC 454 for this object. Each is stored once,
    // so the count is 4 and not 8.
    ASSERT_EQ(d.designationCount, 4);
    EXPECT_STREQ(d.designations[0], "M 31");    // Messier first, as the label priority has it
    EXPECT_STREQ(d.designations[1], "NGC 224");
    // The source index stands above the low three bits of this field, so it is shifted down before
    // the comparison.
    EXPECT_EQ(d.dataSource >> 3, kSourceOpenNgc);
    EXPECT_EQ(ConstellationOfWord(d.designationWord), kNoConstellation);   // no constell.bin

    // The builder writes this file without objects, yet it must load without an error and leave
    // the count at 0.
    ASSERT_EQ(LoadMacDataTable(0), 1);
    EXPECT_EQ(g_macCount, 0);

    std::FILE* f = std::fopen(kNebulaFileName, "rb");
    ASSERT_NE(f, nullptr);
    int16_t count = 0;
    ASSERT_EQ(ReadNebulaCount(f, &count), kNebulaOk);
    EXPECT_EQ(count, 1);   // "43" names no catalogue
    NebulaContourHeader h;
    ASSERT_EQ(ReadNebulaHeader(f, 0, &h), kNebulaOk);
    std::fclose(f);
    // A contour refers to its object by record number, which must be the one NGC 7000 got in the
    // table written by the same build.
    EXPECT_EQ(DsoRecordNumberOf(h.identity), static_cast<uint32_t>(na));
    EXPECT_EQ(h.pointCount, 3);
    // The header keeps limits taken over the three points: the smallest right ascension belongs to
    // the first point, the largest declination to the second.
    EXPECT_EQ(h.raLow, 24900);    // 20.75 h = 74700 s, in 3 s units
    EXPECT_EQ(h.decHigh, 16110);  // +44.75 deg = 161100", in 10" units

    std::vector<std::string> lines;
    f = std::fopen("nsonames.lbx", "rb");
    ASSERT_NE(f, nullptr);
    LineReader reader(f);
    std::string line;
    while (reader.ReadLine(&line))
        lines.push_back(line);
    std::fclose(f);
    // MEL 20 has no object here, so two of the three names are written. The assertion also guards
    // the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 16), "Andromeda Galaxy");
    // The columns are fixed: the name starts at 0, the designation at 38 and the place at 61. The
    // source line said NGC 224, but the list shows the object as M 31.
    EXPECT_EQ(lines[0].substr(38, 7), "M 31   ");
    // The seconds of time, 44.35, are rounded to 44.4, and the 08.6 arc seconds to 09.
    EXPECT_EQ(lines[0].substr(61), "00 42 44.4 +41 16 09");
    EXPECT_EQ(lines[1].substr(38, 8), "SH2 -155");

    f = std::fopen("catalogs.txt", "rb");
    ASSERT_NE(f, nullptr);
    LineReader catalogues(f);
    std::vector<std::string> names;
    while (catalogues.ReadLine(&line))
        names.push_back(line);
    std::fclose(f);
    // Entries are checked by position, so a name added or left out ahead of M would shift M and
    // NGC alike.
    ASSERT_EQ(names.size(), 157u);
    EXPECT_EQ(names[105], "NGC");
    EXPECT_EQ(names[101], "M");
    EXPECT_EQ(names[156], "Other catalogs");
}

}  // namespace

namespace {

// The display class an object takes from its kind, brightness, size and
// designations. With the default thresholds on a 16:9 screen (the field
// compared is the chart's width): class 8 shows at every field, 6 to a
// 34-degree-high chart, 5 to 22 degrees, 3 to 6.7, 2 to 4.5, 1 to 2.8.
TEST_F(DeepSkyBuildTest, CommonNamesReachTheNamesIndexAtTheirObjectsPlaces)
{
    WriteOpenNgcFixture("openngc.db");
    DeepSkySources sources;
    std::string message;
    SourceText text("texts");
    ASSERT_TRUE(ReadOpenNgcRows("openngc.db", &sources.openNgc, &text, &message)) << message;
    sources.compiled = CompiledFixture();
    // Two names whose normalised forms are one ("North America Nebula"), the
    // first of the list (sorted by name, then designation: IC 434 before
    // NGC 7000) keeps it; a name a star has already.
    sources.names = ParseCommonNames(
        "NGC  224            _(\"Andromeda Galaxy\")\n"
        "NGC  7000           _(\"North America Nebula\")\n"
        "IC   434            _(\"North America  nebula\")\n"
        "SH2  155            _(\"Cave Nebula\")\n"
        "C    9              _(\"Vega\")\n",
        &text);
    ASSERT_EQ(sources.names.size(), 5u);
    ASSERT_EQ(WriteDeepSkyFiles(sources, folder_, &message), kBuildOk) << message;

    // A star that holds its name before the deep-sky names arrive. Its place is 18h36m56.33s, +38
    // 47 01.3, in units of 0.01 s and 0.1 arc second.
    std::vector<CommonNameEntry> common = {{"Vega", 6701633, 1396213}};
    std::string report;
    // The names are not passed in but come from the files in outFolder, so WriteDeepSkyFiles must
    // have run before.
    ASSERT_EQ(AddDeepSkyCommonNames(BuildContext{.sourceCache = "", .outFolder = folder_}, &common, &report),
              kBuildOk);
    EXPECT_NE(report.find("2 deep-sky names left out"), std::string::npos) << report;
    EXPECT_NE(report.find("\"North America Nebula\" of NGC 7000"), std::string::npos) << report;
    EXPECT_NE(report.find("\"Vega\" of SH2 -155"), std::string::npos) << report;
    // The lookups below need this file, so it has to be written first.
    ASSERT_TRUE(WriteCommonNamesFile(kCommonNamesFile, common));

    ASSERT_EQ(LoadDsoDataTable(0), 1);
    struct Row {
        const char* typed;
        const char* object;   // whose record gives the place
    } rows[] = {
        {"Andromeda Galaxy", "M 31"},
        {"andromedagalaxy", "M 31"},
        {"Cave Nebula", "Sh2-155"},
        {"North America Nebula", "IC 434"},
    };
    for (const Row& row : rows) {
        const int32_t record = Find(row.object);
        ASSERT_GE(record, 0) << row.object;
        uint8_t name[kNormalisedNameBytes];
        // The index is searched by normalised name: "Andromeda Galaxy" and "andromedagalaxy" must
        // come out the same, whatever their case and blanks.
        NormaliseObjectName(row.typed, name);
        float ra = 0.0f;
        int32_t dec = 0;
        ASSERT_EQ(LookupCommonName(name, &ra, &dec), 1) << row.typed;
        // The lookup gives seconds of time and whole arc seconds. For M 31 that is 256435 / 100 =
        // 2564.35 and 1485686 / 10 = 148568, with the last digit cut off.
        EXPECT_FLOAT_EQ(ra, static_cast<float>(g_dsoTable[record].ra) / 100.0f) << row.typed;
        EXPECT_EQ(dec, g_dsoTable[record].dec / 10) << row.typed;
    }
    // The star keeps its name.
    uint8_t vega[kNormalisedNameBytes];
    NormaliseObjectName("Vega", vega);
    float ra = 0.0f;
    int32_t dec = 0;
    ASSERT_EQ(LookupCommonName(vega, &ra, &dec), 1);
    // 1396213 / 10 is cut to 139621. The object C 9, which lost the name, would give about 224913
    // instead.
    EXPECT_EQ(dec, 139621);
}

TEST(DeepSkyDisplayClass, FollowsKindBrightnessSizeAndFame)
{
    struct Row {
        const char* what;
        int32_t type;
        double magnitude;   // 99: none
        double sizeArcmin;
        std::vector<std::string> designations;
        int32_t expected;
    };
    // Rows are best read in pairs. A Messier galaxy of 10.2 gets 8 while a plain NGC galaxy of
    // 10.9 gets 4, so fame outranks brightness. A cluster of 3.6 gets 8, but the nebula NGC 1435
    // at 4.2 gets only 4, because a bright nebula's magnitude may be that of a star in it. Size
    // counts by catalogue as well: 180 arc minutes give LBN 933 no more than 2.
    const Row rows[] = {
        {"Messier galaxy, faint", kDsoGalaxy, 10.2, 5.0, {"NGC 4590", "M 91"}, 8},
        {"Caldwell nebula without magnitude", kDsoBrightNebula, 99, 180.0, {"NGC 7000", "C 20"}, 8},
        {"naked-eye cluster", kDsoOpenCluster, 3.6, 60.0, {"Cr 399"}, 8},
        {"bright galaxy", kDsoGalaxy, 7.6, 27.0, {"NGC 253"}, 6},
        {"galaxy of 9th magnitude", kDsoGalaxy, 9.3, 5.0, {"NGC 2841"}, 5},
        {"galaxy of 11th magnitude", kDsoGalaxy, 10.9, 3.0, {"NGC 4461"}, 4},
        {"galaxy of 12th magnitude", kDsoGalaxy, 12.4, 2.0, {"NGC 4452"}, 3},
        {"galaxy of 13.4", kDsoGalaxy, 13.4, 1.0, {"NGC 4479"}, 2},
        {"faint galaxy", kDsoGalaxy, 15.1, 0.5, {"PGC 41000"}, 1},
        {"NGC galaxy without magnitude", kDsoGalaxy, 99, 1.0, {"NGC 4000"}, 2},
        {"famous large nebula", kDsoBrightNebula, 99, 600.0, {"IC 1396"}, 6},
        {"degree-wide IC cloud", kDsoBrightNebula, 99, 120.0, {"IC 353"}, 2},
        {"California Nebula, a star's magnitude", kDsoBrightNebula, 5.0, 160.0, {"NGC 1499"}, 6},
        {"large NGC nebula, a star's magnitude", kDsoBrightNebula, 4.2, 30.0, {"NGC 1435"}, 4},
        {"small NGC nebula", kDsoBrightNebula, 99, 5.0, {"NGC 2067"}, 3},
        {"Sharpless nebula", kDsoBrightNebula, 99, 110.0, {"SH2-108", "LBN 234"}, 3},
        {"small Sharpless nebula", kDsoBrightNebula, 99, 3.0, {"SH2-106"}, 2},
        {"reflection nebula of unknown size", kDsoBrightNebula, 7.8, 0.0, {"VDB 136"}, 3},
        {"3-degree Lynds nebula", kDsoBrightNebula, 99, 180.0, {"LBN 933"}, 2},
        {"small Lynds nebula", kDsoBrightNebula, 99, 10.0, {"LBN 192"}, 1},
        {"Cederblad nebula, a star's magnitude", kDsoBrightNebula, 1.9, 0.0, {"CED 55r"}, 1},
        {"Barnard cloud", kDsoDarkNebula, 99, 30.0, {"B 347", "LDN 889"}, 3},
        {"Lynds dark cloud", kDsoDarkNebula, 99, 94.0, {"LDN 1617"}, 2},
        {"NGC star on Alnilam", kDsoSingleStar, 1.7, 0.0, {"NGC 1990"}, 1},
        {"NGC double star", kDsoDoubleStar, 9.0, 0.0, {"NGC 2"}, 1},
        {"asterism", kDsoAsterism, 6.0, 10.0, {"NGC 1746"}, 1},
        {"non-existent NGC entry", kDsoNonExistent, 99, 0.0, {"NGC 4"}, 1},
        {"Messier asterism", kDsoAsterism, 6.0, 5.0, {"NGC 6994", "M 73"}, 8},
        {"galaxy cluster", kDsoGalaxyCluster, 10.0, 60.0, {"ABELL 1656"}, 2},
        {"quasar", kDsoQuasar, 12.9, 0.0, {"PGC 41121"}, 2},
    };
    for (const Row& row : rows) {
        // A new object for each row leaves the other fields at their defaults, so the expected
        // class rests on type, magnitude, major axis and designations alone.
        MergedDso o;
        o.type = row.type;
        // The table's 99 becomes a cleared flag, the way a merged object says that it has no
        // magnitude.
        o.hasMagnitude = row.magnitude < 90.0;
        o.magnitude = row.magnitude;
        o.majorArcmin = row.sizeArcmin;
        o.designations = row.designations;
        EXPECT_EQ(DisplayClassOf(o), row.expected) << row.what;
    }
}

}  // namespace
