// Tests of the user data definitions, the line parser, the import and the
// write-back of the definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "deepsky/user_data_file.h"
#include "deepsky/user_data_import.h"
#include "deepsky/user_data_test_support.h"
#include "platform/byte_io.h"

namespace {

using namespace user_data_test;

// Exercises the parser on lines built in memory, and the scan, import, lookup and write-back on
// small files written to the current folder. Tests that touch files use this fixture, which calls
// RemoveUserDataFiles before and after each of them, because a scan takes in every .udd file it
// finds there. Many cases are tables of rows whose "what" text names the failing row in the
// output. The scan and import results are read from the program's own globals, so those tests scan
// first and then import.
class UserDataFiles : public ::testing::Test {
protected:
    void SetUp() override { RemoveUserDataFiles(); }
    void TearDown() override { RemoveUserDataFiles(); }
};

// --- the line parser ---

struct FieldAt {
    // Columns count from 1 and both ends belong to the field: 13 to 15 holds "+10".
    int32_t field, first, last;
};

// One line and what it should give. The expected values are compared only when the line is kept,
// so rows with kept false carry zeros as fillers.
struct ParseRow {
    const char* what;
    std::vector<FieldAt> fields;   // empty: the standard layout
    std::string line;
    bool kept;
    int32_t ra;     // 0.01 s of time
    int32_t dec;    // 0.1 arc second
    float mag1;
    uint8_t positionAngle;
};

// Covers the position rules, the limits that refuse a line, and the position angle on both sides
// of its wrap. Refused rows each break one rule, so a failure points to that rule.
TEST(UserDataParse, ValuesOfEachField)
{
    // Wide single fields, for values that need more columns.
    const std::vector<FieldAt> hoursOnly = {{kUdRaHours, 1, 6}, {kUdDecDegrees, 13, 15}};
    // Hours and degrees are not defined at all here, so the minutes must carry the position and
    // the sign alone: -90' is 90 x 600 = 54000 units south.
    const std::vector<FieldAt> minutesOnly = {{kUdRaMinutes, 1, 6}, {kUdDecMinutes, 13, 18}};
    // One hour is 360000 units and one degree 36000. The declination -05 23 28.0 is 180000 + 13800
    // + 280 = 194080, made negative at the end. For +89 90' the sum is 3204000 + 54000 = 3258000,
    // beyond the 3240000 of the pole.
    const std::vector<ParseRow> rows = {
        // Expected values worked out from the field rules by hand.
        {"12.5 h alone", hoursOnly, Line({{1, "12.5"}, {13, "+10"}}), true, 4500000, 360000, 999.9f, 255},
        {"-10 30 (degrees and minutes)", {}, Line({{1, "01"}, {13, "-10"}, {17, "30"}}), true, 360000, -378000,
         999.9f, 255},
        {"-90' alone", minutesOnly, Line({{1, "30"}, {13, "-90"}}), true, 180000, -54000, 999.9f, 255},
        {"-00 30 00 is south", {}, Line({{1, "02"}, {13, "-00"}, {17, "30"}, {20, "00"}}), true, 720000, -18000,
         999.9f, 255},
        {"h m s and d m s", {}, StandardLine("05 35 17.30", "-05 23 28.0", "4.0", "", "", "", "M 42"), true,
         2011730, -194080, 4.0f, 255},
        {"position angle -5 is none", {}, StandardLine("01", "+01", "", "", "", "-5", ""), true, 360000, 36000,
         999.9f, 255},
        {"position angle 0 stays 0", {}, StandardLine("01", "+01", "", "", "", "0", ""), true, 360000, 36000,
         999.9f, 0},
        {"position angle 300 is the axis at 120", {}, StandardLine("01", "+01", "", "", "", "300", ""), true,
         360000, 36000, 999.9f, 120},
        {"position angle 254.4 rounds to 254", {}, StandardLine("01", "+01", "", "", "", "254.4", ""), true,
         360000, 36000, 999.9f, 254},
        {"a line ending inside Mag 1 leaves it absent", {}, Line({{1, "01"}, {13, "+01"}, {25, "12"}}).substr(0, 26), true,
         360000, 36000, 999.9f, 255},
        {"no RA part", {}, Line({{13, "+01"}}), false, 0, 0, 0.0f, 0},
        {"no Dec part", {}, Line({{1, "01"}}), false, 0, 0, 0.0f, 0},
        {"RA 25 h", {}, Line({{1, "25"}, {13, "+01"}}), false, 0, 0, 0.0f, 0},
        {"Dec 89 90' is beyond the pole", {}, Line({{1, "01"}, {13, "+89"}, {17, "90"}}), false, 0, 0, 0.0f, 0},
        {"Dec 95 alone is no valid part", {}, Line({{1, "01"}, {13, "+95"}}), false, 0, 0, 0.0f, 0},
    };
    for (const ParseRow& row : rows) {
        // The data file name is only a filler; the parser works on the line it is given and opens
        // nothing.
        UserDataDefinition d = Definition("ud_none.txt");
        // A row with its own fields gets those alone, without the standard layout beneath them.
        if (row.fields.empty())
            SetStandardFields(&d);
        for (const FieldAt& f : row.fields)
            SetField(&d, f.field, f.first, f.last);
        UserDataRecord r;
        const bool kept = ParseUserDataLine(d, row.line, &r);
        EXPECT_EQ(kept, row.kept) << row.what;
        // After a refusal the record still holds its defaults, so comparing its values would only
        // add noise to the failure already reported.
        if (!kept || !row.kept)
            continue;
        EXPECT_EQ(r.ra, row.ra) << row.what;
        EXPECT_EQ(r.dec, row.dec) << row.what;
        EXPECT_FLOAT_EQ(r.mag1, row.mag1) << row.what;
        EXPECT_EQ(r.positionAngle, row.positionAngle) << row.what;
    }
}

TEST(UserDataParse, MultipliersScaleTheirFields)
{
    UserDataDefinition d = Definition("ud_none.txt");
    SetStandardFields(&d);
    // Placed beyond the designation so that it overlaps none of the columns the line below fills.
    SetField(&d, kUdMag2, 77, 78);
    struct Row {
        float mag1, mag2, major, minor, pa;   // multipliers (-1 none)
        float wantMag1, wantMag2, wantMajor, wantMinor;
        uint8_t wantPa;
    };
    // The same text serves both rows, so any difference in the results comes from the multipliers
    // alone.
    const std::string line = Line({{1, "01"}, {13, "+01"}, {25, "123"}, {31, "10"}, {38, "4"}, {45, "45"},
                                   {77, "-2"}});
    // In the second row 123 x 0.1 gives 12.3, 10 x 60 gives 600, 4 x 0.5 gives 2 and 45 x 2 gives
    // 90, while the Mag 2 multiplier of 0 leaves -2 as written.
    const Row rows[] = {
        {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 123.0f, -2.0f, 10.0f, 4.0f, 45},   // none: as written
        {0.1f, 0.0f, 60.0f, 0.5f, 2.0f, 12.3f, -2.0f, 600.0f, 2.0f, 90},        // 0 means none too
    };
    // The definition is reused, so every multiplier is set in each pass and none carries over from
    // the row before.
    for (const Row& row : rows) {
        d.magMultiplier1 = row.mag1;
        d.magMultiplier2 = row.mag2;
        d.majorAxisMultiplier = row.major;
        d.minorAxisMultiplier = row.minor;
        d.positionAngleMultiplier = row.pa;
        UserDataRecord r;
        ASSERT_TRUE(ParseUserDataLine(d, line, &r));
        // A tolerance is needed because 0.1f is not exactly one tenth.
        EXPECT_NEAR(r.mag1, row.wantMag1, 1e-4);
        EXPECT_NEAR(r.mag2, row.wantMag2, 1e-4);
        EXPECT_NEAR(r.majorAxis, row.wantMajor, 1e-3);
        EXPECT_NEAR(r.minorAxis, row.wantMinor, 1e-4);
        EXPECT_EQ(r.positionAngle, row.wantPa);
    }
}

// The longest name that fits: 25 characters fill the array up to its last byte, which must stay
// NUL for the string comparison to end there.
TEST(UserDataParse, DesignationKeepsTwentyFiveCharacters)
{
    UserDataDefinition d = Definition("ud_none.txt");
    SetStandardFields(&d);
    const std::string name25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    UserDataRecord r;
    ASSERT_TRUE(ParseUserDataLine(d, StandardLine("01", "+01", "", "", "", "", name25), &r));
    EXPECT_STREQ(r.designation, name25.c_str());
}

// --- the import ---

TEST_F(UserDataFiles, FirstSkipsLinesAndLastCountsTheRecordsAfterIt)
{
    // "First" is the line to start at; "Last" the number of objects read
    // from there. A line without a position stores nothing and does not
    // count (it was once counted as an absolute line number).
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i) {
        lines.push_back(StandardLine("01", "+01", "", "", "", "", "L" + std::to_string(i)));
        if (i == 3)
            lines.push_back("no position on this line");
    }
    WriteFileText("ud_lines.txt", Lines(lines));
    struct Row {
        const char* what;
        int32_t first, last;   // as the dialog stores them: "First" - 1, "Last" - 1, blank -1
        size_t count;
        const char* firstName;
        const char* lastName;
    };
    const Row rows[] = {
        {"First blank, Last blank: every line", -1, -1, 12, "L1", "L12"},
        {"First 3, Last blank: skips two lines", 2, -1, 10, "L3", "L12"},
        {"First 1, Last 10: ten objects", 0, 9, 10, "L1", "L10"},
        {"First 3, Last 5: five objects from line 3", 2, 4, 5, "L3", "L7"},
        {"First blank, Last 1", -1, 0, 1, "L1", "L1"},
        {"First 5 (the line after the comment), Last 20: to the end", 4, 19, 9, "L4", "L12"},
        {"First 14: past the end", 13, -1, 0, "", ""},
    };
    for (const Row& row : rows) {
        UserDataDefinition d = Definition("ud_lines.txt");
        SetStandardFields(&d);
        d.firstRecord = row.first;
        d.lastRecord = row.last;
        UserDataTable t;
        // True is expected even for the row that starts past the end: the result tells whether the
        // file opened, not whether it gave objects.
        ASSERT_TRUE(ImportUserDataFile(d, &t)) << row.what;
        ASSERT_EQ(t.records.size(), row.count) << row.what;
        // front() and back() are undefined on an empty vector.
        if (row.count > 0) {
            EXPECT_STREQ(t.records.front().designation, row.firstName) << row.what;
            EXPECT_STREQ(t.records.back().designation, row.lastName) << row.what;
        }
    }
}

TEST_F(UserDataFiles, OffsetsAndLastLineWithoutLineEnd)
{
    // Mixed line ends, and a last line without one whose name fills its field
    // to the last column: nothing is cut off.
    const std::string a = StandardLine("01", "+01", "", "", "", "", "FIRST");
    const std::string b = StandardLine("02", "+02", "", "", "", "", "SECOND");
    const std::string c = StandardLine("03", "+03", "", "", "", "", "ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The first line ends in one byte and the second in two, so an offset worked out with a fixed
    // line-end length would be wrong for one of them. The third line has no end at all.
    WriteFileText("ud_ends.txt", a + "\n" + b + "\r\n" + c);
    UserDataDefinition d = Definition("ud_ends.txt");
    SetStandardFields(&d);
    UserDataTable t;
    ASSERT_TRUE(ImportUserDataFile(d, &t));
    // An ASSERT, since the lines below index all three records.
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[0].fileOffset, 0);
    EXPECT_EQ(t.records[1].fileOffset, static_cast<int32_t>(a.size() + 1));
    // The two earlier lines plus their three line-end bytes. The parser does not see the line
    // ends, but the offset has to count them.
    EXPECT_EQ(t.records[2].fileOffset, static_cast<int32_t>(a.size() + 1 + b.size() + 2));
    EXPECT_STREQ(t.records[2].designation, "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

// Imports the same file twice with only the equinox changed. The second import replaces the first
// one's record, so index 0 is the new result each time.
TEST_F(UserDataFiles, EquinoxWholePartDecidesPrecession)
{
    WriteFileText("ud_eq.txt", Lines({StandardLine("10", "+20", "", "", "", "", "X")}));
    UserDataDefinition d = Definition("ud_eq.txt");
    SetStandardFields(&d);
    UserDataTable t;
    d.equinox = 2000.4f;   // whole part 2000: not precessed
    ASSERT_TRUE(ImportUserDataFile(d, &t));
    // 10 h x 360000 and 20 degrees x 36000, exactly as written in the file.
    EXPECT_EQ(t.records.at(0).ra, 3600000);
    EXPECT_EQ(t.records.at(0).dec, 720000);
    d.equinox = 1950.0f;
    ASSERT_TRUE(ImportUserDataFile(d, &t));
    // Checks only that the position moved; the amount belongs to PrecessToJ2000.
    EXPECT_NE(t.records.at(0).ra, 3600000);
}

// A definition the reader refuses is kept beside before a save replaces
// it, and a second one later does not take the first one's place.
TEST_F(UserDataFiles, EachRefusedDefinitionIsKeptUnderItsOwnName)
{
    UserDataDefinition d = Definition("ud_keep.txt");
    SetStandardFields(&d);
    // The second pass overwrites the sound definition saved by the first, so each save finds a
    // file the reader refuses.
    for (const char* damaged : {"first damaged bytes", "second"}) {
        WriteFileText("ud_keep.udd", damaged);
        ASSERT_EQ(WriteUserDataDefinitionFile("ud_keep.udd", d), kUddOk) << damaged;
    }
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    // The first copy must still hold the first bytes after the second save, which shows that the
    // later copy took a new name instead of replacing it.
    ASSERT_TRUE(ReadWholeFile("ud_keep.udd.bad", &first));
    ASSERT_TRUE(ReadWholeFile("ud_keep.udd.bad2", &second));
    EXPECT_EQ(std::string(first.begin(), first.end()), "first damaged bytes");
    EXPECT_EQ(std::string(second.begin(), second.end()), "second");
}

// The two names differ only in the case of one letter and have different positions, so a lookup
// that ignored case would return the wrong coordinates.
TEST_F(UserDataFiles, FindsObjectsByExactName)
{
    WriteFileText("ud_find.txt", Lines({StandardLine("01 30", "-10 30", "", "", "", "", "Alpha"),
                                    StandardLine("02", "+20", "", "", "", "", "alpha")}));
    UserDataDefinition d = Definition("ud_find.txt");
    SetStandardFields(&d);
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_find.udd", d), kUddOk);
    // The import works through the definitions the scan has just found, so this order cannot be
    // turned round.
    ScanUserDataDefinitions();
    ASSERT_EQ(g_userDataDefinitionCount, 1);
    ASSERT_EQ(ImportUserDataFiles(), 1);
    float ra = 0.0f;
    int32_t dec = 0;
    ASSERT_EQ(FindUserDataObjectByName("alpha", 0, &ra, &dec), 1);
    // 2 h is 720000 units of 0.01 s, or 7200 s. The declination of 20 degrees is 720000 units of
    // 0.1 arc second, or 72000.
    EXPECT_FLOAT_EQ(ra, 7200.0f);
    EXPECT_EQ(dec, 72000);
    ASSERT_EQ(FindUserDataObjectByName("Alpha", 0, &ra, &dec), 1);
    EXPECT_FLOAT_EQ(ra, 5400.0f);
    // The sign survives the division: -10 30 is -378000 units, or -37800 arc seconds.
    EXPECT_EQ(dec, -37800);
    // The beginning of a name is not enough for a match.
    EXPECT_EQ(FindUserDataObjectByName("Alph", 0, &ra, &dec), 0);
    // Index 1 lies within the array but has no imported table, so the lookup reports nothing
    // found.
    EXPECT_EQ(FindUserDataObjectByName("Alpha", 1, &ra, &dec), 0);
    // The import has written the number of stored objects into the definition itself.
    EXPECT_EQ(g_userDataDefinitions[0].recordCount, 2);
}

// --- the definition file ---

TEST_F(UserDataFiles, DefinitionRoundTripsThroughItsBytes)
{
    // Checks the layout in two ways: single values at fixed byte offsets, then a full round trip.
    // The round trip alone would also pass if writer and reader shared the same wrong offset.
    UserDataDefinition d = Definition("C:\\data\\stars.dat", 18);
    SetStandardFields(&d);
    d.sizeUnits = kUdDegrees;
    d.equinox = 1950.0f;
    d.firstRecord = 2;
    d.lastRecord = 99;
    d.enabled = 0;
    d.recordCount = 7;
    std::snprintf(d.fieldLabels[9], kUserDataLabelBytes, "%s", "Spectrum");
    d.magMultiplier2 = 0.01f;
    d.positionAngleMultiplier = 57.3f;
    const std::vector<uint8_t> bytes = EncodeUserDataDefinition(d);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kUserDataDefinitionBytes));
    // Fields at the offsets of the format table.
    EXPECT_EQ(GetI32(bytes.data() + 0), 500000);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), "C:\\data\\stars.dat");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 264), "stars.UDD");
    EXPECT_EQ(GetI32(bytes.data() + 528), 27);
    EXPECT_EQ(GetI32(bytes.data() + 532), 18);
    EXPECT_FLOAT_EQ(GetF32(bytes.data() + 544), 1950.0f);
    // The starts are an array of four-byte integers from offset 622 and the lengths another from
    // 710, both indexed by field number. The start counts from 0, so 50 is the 51st column.
    EXPECT_EQ(GetI32(bytes.data() + 622 + 4 * kUdDesignation), 50);
    EXPECT_EQ(GetI32(bytes.data() + 710 + 4 * kUdDesignation), 25);
    // Each label takes 31 bytes, so label 9 begins at 798 + 279 = 1077.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 798 + 9 * 31), "Spectrum");
    EXPECT_FLOAT_EQ(GetF32(bytes.data() + 1124), 57.3f);
    UserDataDefinition back;
    ASSERT_EQ(DecodeUserDataDefinition(bytes.data(), bytes.size(), &back), kUddOk);
    // Comparing the encoded bytes covers every field the format stores without listing the members
    // one by one.
    EXPECT_EQ(EncodeUserDataDefinition(back), bytes);
}

// The .UDD keeps its names as Windows-1252 text, as global.ovp does; in
// memory a name holds the file system's own bytes (UTF-8), which is what
// the data file is opened with. Files written before (a Windows-1252 name,
// or UTF-8 bytes written as they were) read back to the same name.
TEST_F(UserDataFiles, NamesAreWindows1252InTheFileAndTheFileSystemsBytesInMemory)
{
    struct Row {
        const char* what;
        std::string stored;   // the bytes at offset 4 of the file
        std::string path;     // the data file's name in memory
    };
    // The a-umlaut is the single byte E4 in Windows-1252 and the pair C3 A4 in UTF-8. A hex escape
    // runs on over any hex digits that follow; here the "r" ends it.
    const Row rows[] = {
        {"a file with an a-umlaut, Windows-1252 in the file", "Beobachtungen/m\xE4rz.txt",
         "Beobachtungen/m\xC3\xA4rz.txt"},
        {"plain ASCII, backslashes kept as stored", "C:\\data\\stars.dat", "C:\\data\\stars.dat"},
    };
    for (const Row& row : rows) {
        UserDataDefinition d = Definition(row.path);
        SetStandardFields(&d);
        ASSERT_EQ(WriteUserDataDefinitionFile("ud_names.udd", d), kUddOk) << row.what;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile("ud_names.udd", &bytes)) << row.what;
        ASSERT_EQ(bytes.size(), static_cast<size_t>(kUserDataDefinitionBytes)) << row.what;
        // Read straight from the file, so that a matching error in the reader cannot hide a wrong
        // conversion in the writer.
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), row.stored.c_str()) << row.what;
        UserDataDefinition back;
        ASSERT_EQ(ReadUserDataDefinitionFile("ud_names.udd", &back), kUddOk) << row.what;
        EXPECT_STREQ(back.dataFilePath, row.path.c_str()) << row.what;
        EXPECT_STREQ(back.definitionFileName, d.definitionFileName) << row.what;
    }
    // The definition's own name follows the same rule.
    UserDataDefinition named = Definition("m\xC3\xA4rz.txt");
    SetStandardFields(&named);
    const std::vector<uint8_t> written = EncodeUserDataDefinition(named);
    EXPECT_STREQ(reinterpret_cast<const char*>(written.data() + 264), "m\xE4rz.UDD");
    // A file whose name was kept as UTF-8 bytes reads back unchanged.
    UserDataDefinition d = Definition("ud_x.txt");
    SetStandardFields(&d);
    std::vector<uint8_t> bytes = EncodeUserDataDefinition(d);
    const std::string utf8 = "Beobachtungen/m\xC3\xA4rz.txt";
    // The + 1 copies the closing NUL as well; without it the end of the name would depend on the
    // bytes already there.
    std::memcpy(bytes.data() + 4, utf8.c_str(), utf8.size() + 1);
    UserDataDefinition back;
    ASSERT_EQ(DecodeUserDataDefinition(bytes.data(), bytes.size(), &back), kUddOk);
    // The pair C3 A4 would also be valid Windows-1252 for two other characters, so this shows that
    // UTF-8 input is not converted a second time.
    EXPECT_STREQ(back.dataFilePath, utf8.c_str());
}

TEST(UserDataDefinitionChecks, DamagedFieldsAreRefused)
{
    UserDataDefinition good = Definition("ud_x.txt");
    SetStandardFields(&good);
    // A sound record as the starting point: each case below damages a copy of it, so a refusal can
    // only come from the bytes that case changed.
    const std::vector<uint8_t> base = EncodeUserDataDefinition(good);
    struct Row {
        const char* what;
        size_t offset;
        int32_t value;       // written as int32 unless isFloat
        bool isFloat;
        float floatValue;
    };
    // Offset 622 is the start of the first column and 710 its length. The huge values matter
    // because start and length are later added and used to cut the line.
    const Row rows[] = {
        {"data type 21", 532, 21, false, 0},
        {"data type -1", 532, -1, false, 0},
        {"style 87", 528, 87, false, 0},
        {"size unit 3", 540, 3, false, 0},
        {"equinox 19500", 544, 0, true, 19500.0f},
        {"equinox not a number", 544, 0, true, NAN},
        {"column start -5", 622, -5, false, 0},
        {"column start beyond any line", 622, 2000000000, false, 0},
        {"column length huge", 710, 2147483647, false, 0},
        {"column length negative", 710, -3, false, 0},
        {"first record -2", 548, -2, false, 0},
        {"multiplier infinite", 1108, 0, true, INFINITY},
    };
    for (const Row& row : rows) {
        // A fresh copy for each row, so that damage does not build up.
        std::vector<uint8_t> bytes = base;
        if (row.isFloat)
            PutF32(bytes.data() + row.offset, row.floatValue);
        else
            PutI32(bytes.data() + row.offset, row.value);
        UserDataDefinition d;
        EXPECT_EQ(DecodeUserDataDefinition(bytes.data(), bytes.size(), &d), kUddBadRecord) << row.what;
    }
    // Texts without their NUL.
    for (size_t at : {size_t{4}, size_t{264}, size_t{798}}) {
        std::vector<uint8_t> bytes = base;
        // The full size of each text field: the first runs from 4 up to 264, the second from 264
        // up to 528, and a label takes 31 bytes. Filling all of it leaves no room for a NUL.
        const size_t n = at == 4 ? 260 : at == 264 ? 264 : 31;
        std::memset(bytes.data() + at, 'A', n);
        UserDataDefinition d;
        EXPECT_EQ(DecodeUserDataDefinition(bytes.data(), bytes.size(), &d), kUddBadRecord) << at;
    }
    UserDataDefinition d;
    // One byte too few is reported as a read error, not as a bad record.
    EXPECT_EQ(DecodeUserDataDefinition(base.data(), base.size() - 1, &d), kUddReadError);
    // An absent field may hold any length; a long designation is cut to 25.
    std::vector<uint8_t> bytes = base;
    // A start of -1 marks the field as absent. The length 12345 is then not checked, and the
    // decoder returns -1 in its place.
    PutI32(bytes.data() + 622 + 4 * kUdMag2, -1);
    PutI32(bytes.data() + 710 + 4 * kUdMag2, 12345);
    PutI32(bytes.data() + 710 + 4 * kUdDesignation, 40);
    // All three changes sit in one record, so the absent field and the long designation are both
    // accepted in the same pass.
    ASSERT_EQ(DecodeUserDataDefinition(bytes.data(), bytes.size(), &d), kUddOk);
    EXPECT_EQ(d.columnLength[kUdMag2], -1);
    EXPECT_EQ(d.columnLength[kUdDesignation], 25);
}

// Writes five definition files of which two are usable: one has no data file, one holds a bad
// value and one is too short.
TEST_F(UserDataFiles, ScanKeepsSoundDefinitionsInNameOrder)
{
    WriteFileText("ud_b.txt", Lines({StandardLine("01", "+01", "", "", "", "", "B")}));
    WriteFileText("ud_a.txt", Lines({StandardLine("01", "+01", "", "", "", "", "A")}));
    UserDataDefinition a = Definition("ud_a.txt");
    UserDataDefinition b = Definition("ud_b.txt");
    SetStandardFields(&a);
    SetStandardFields(&b);
    b.enabled = 0;
    // Written before the other one and with a capital extension, so the order expected below must
    // come from sorting and the search must ignore case.
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_b.UDD", b), kUddOk);
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_a.udd", a), kUddOk);
    UserDataDefinition orphan = Definition("ud_gone.txt");   // its data file does not exist
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_c.udd", orphan), kUddOk);
    std::vector<uint8_t> bad = EncodeUserDataDefinition(a);
    // Only this value is damaged, so the file has the right length and is refused by the field
    // checks.
    PutI32(bad.data() + 540, 7);   // size unit 7
    WriteFileText("ud_d.udd", std::string(bad.begin(), bad.end()));
    WriteFileText("ud_e.udd", "short");
    ScanUserDataDefinitions();
    // A disabled definition still counts here; it is left out only of the enabled count.
    ASSERT_EQ(g_userDataDefinitionCount, 2);
    EXPECT_EQ(g_userDataDefinitions[0].loadedFrom, "ud_a.udd");
    EXPECT_EQ(g_userDataDefinitions[1].loadedFrom, "ud_b.UDD");
    EXPECT_EQ(g_userDataEnabledCount, 1);
    ASSERT_EQ(ImportUserDataFiles(), 1);
    EXPECT_TRUE(g_userDataRecords[0].present);
    // The disabled definition keeps index 1 with an empty table, so the indexes of both arrays
    // still agree.
    EXPECT_FALSE(g_userDataRecords[1].present) << "a disabled file is not imported";
}

// Three definitions are changed in memory, written back by the exit step and read again from disk.
// Each must land in the file it was loaded from, whatever name is stored inside it.
TEST_F(UserDataFiles, ExitWritesEachDefinitionToItsOwnFile)
{
    WriteFileText("ud_one.txt", Lines({StandardLine("01", "+01", "", "", "", "", "A")}));
    WriteFileText("ud_two.txt", Lines({StandardLine("02", "+02", "", "", "", "", "B")}));
    UserDataDefinition one = Definition("ud_one.txt");
    UserDataDefinition two = Definition("ud_two.txt");
    SetStandardFields(&one);
    SetStandardFields(&two);
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_one.udd", one), kUddOk);
    // A copy of the first definition under another name, and a definition
    // whose stored name points outside the folder.
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_copy.udd", one), kUddOk);
    // Changes only the name stored inside; the file itself is still written as ud_two.udd in the
    // current folder.
    std::snprintf(two.definitionFileName, sizeof two.definitionFileName, "%s", "../ud_escape.UDD");
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_two.udd", two), kUddOk);
    ScanUserDataDefinitions();
    ASSERT_EQ(g_userDataDefinitionCount, 3);
    ASSERT_EQ(ImportUserDataFiles(), 1);
    // The copy and the original get different flags, so that one overwriting the other would show.
    for (UserDataDefinition& d : g_userDataDefinitions)
        d.enabled = d.loadedFrom == "ud_copy.udd" ? 0 : 1;
    WriteUserDataDefinitions();
    // The exit step has emptied the list, so the checks that follow must read the files.
    EXPECT_EQ(g_userDataDefinitionCount, 0);
    UserDataDefinition d;
    ASSERT_EQ(ReadUserDataDefinitionFile("ud_one.udd", &d), kUddOk);
    EXPECT_EQ(d.enabled, 1) << "the copy's choice did not overwrite the original";
    // The count was set by the import and reached the file through the save.
    EXPECT_EQ(d.recordCount, 1);
    ASSERT_EQ(ReadUserDataDefinitionFile("ud_copy.udd", &d), kUddOk);
    EXPECT_EQ(d.enabled, 0);
    ASSERT_EQ(ReadUserDataDefinitionFile("ud_two.udd", &d), kUddOk);
    EXPECT_STREQ(d.dataFilePath, "ud_two.txt");
    EXPECT_FALSE(std::filesystem::exists("../ud_escape.UDD"));
    // Where the file system ignores case, ud_one.UDD is the same file as ud_one.udd and exists for
    // that reason; equivalent() allows for this. Elsewhere its existence would mean that the save
    // had used the stored name.
    EXPECT_FALSE(std::filesystem::exists("ud_one.UDD") && !std::filesystem::equivalent("ud_one.UDD", "ud_one.udd"));
    // The writer itself also refuses a name with a folder in it, apart from the check made by
    // SaveUserDataDefinitions.
    EXPECT_EQ(WriteUserDataDefinitionFile("../ud_escape.UDD", two), kUddBadName);
}

}  // namespace
