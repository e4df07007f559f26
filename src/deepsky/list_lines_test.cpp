// Golden lines of the list line builders. Expected lines are written out
// column group by column group from the layout tables in list_lines.h and
// the field widths of each line; every line with a position is 81 long.
#include "deepsky/list_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Covers both rounding steps of the position field, their carries, the sign rule and the limits.
// RA and Dec are rounded separately, so most rows leave one of them at 0.
TEST(ListLines, PositionFieldRoundsAndCarries)
{
    struct Row {
        int32_t ra, dec;
        const char* expected;
        const char* why;
    };
    // Worked row: ra 2011730 is 20117.30 s, which is 5 h (18000 s) plus 35 min (2100 s) plus 17.3
    // s; dec -194080 is 19408 arc seconds south, which is 5 degrees (18000) plus 23 minutes (1380)
    // plus 28 seconds.
    const Row rows[] = {
        {0, 0, "00 00 00.0 +00 00 00", "origin"},
        {2011730, -194080, "05 35 17.3 -05 23 28", "5h35m17.30s, -5 23 28"},
        {2011735, 0, "05 35 17.4 +00 00 00", "hundredths 5 round the tenth up"},
        {8639996, 0, "00 00 00.0 +00 00 00", "59.96 s rounds to 60: carries through 24 h to 0"},
        {8639940, 0, "23 59 59.4 +00 00 00", "no carry below 59.95"},
        {0, -18000, "00 00 00.0 -00 30 00", "minus sign kept with 00 degrees"},
        {0, -4, "00 00 00.0 -00 00 00", "negative Dec that rounds to 0 keeps its sign"},
        {0, 3239996, "00 00 00.0 +90 00 00", "59.6\" carries to 90 degrees"},
        {-5, -4000000, "00 00 00.0 -90 00 00", "out-of-range values are held to the limits"},
    };
    for (const Row& row : rows) {
        char text[kListPositionChars + 1];
        FormatListPosition(row.ra, row.dec, text);
        // The text compare also proves the NUL after character 20, because the buffer is not
        // initialised.
        EXPECT_STREQ(text, row.expected) << row.why;
    }
}

// A double star with one missing value in each pair of columns, so that the dashes and a printed
// number stand side by side and a mixed-up first and last value would show.
WdsRecord DoubleA()
{
    WdsRecord r;
    std::memcpy(r.discoverer, "A  ", 3);
    r.number = 0;
    std::memcpy(r.components, "AB   ", 5);
    // The missing mark is the exact value -9; the neighbour -8.9 must still print, so a test such
    // as "below -8" in the builder would fail here.
    r.primaryMag = -9.0f;   // exactly -9: missing
    r.secondaryMag = -8.9f; // just above: printed with its sign
    // Separations are in tenths of an arc second: 0 prints as dashes and 123 as 12.3.
    r.firstSeparation = 0;
    r.lastSeparation = 123;
    // For angles the missing mark is -1, not 0, because 0 degrees is a real direction; the other
    // record has lastAngle 0 and expects a printed 0.
    r.firstAngle = -1;
    r.lastAngle = 45;
    // Year 0 means no year and prints as dashes.
    r.firstYear = 0;
    r.lastYear = 1999;
    std::memcpy(r.spectral, "G5V      ", 9);
    r.ra = 2011730;
    r.dec = -18000;
    return r;
}

TEST(ListLines, DoubleStarLines)
{
    // The opposite case to DoubleA: each number is present and the widest ones fill their columns.
    // The spectral text is left at its default and must print as blanks.
    WdsRecord full;
    std::memcpy(full.discoverer, "STF", 3);
    full.number = 12345;
    std::memcpy(full.components, "A    ", 5);
    full.primaryMag = 5.0f;
    full.secondaryMag = 10.3f;
    // 65000 tenths gives 6500.0, the full six characters of the first separation column.
    full.firstSeparation = 65000;
    full.lastSeparation = 9;
    full.firstAngle = 359;
    full.lastAngle = 0;
    full.firstYear = 1830;
    full.lastYear = 2020;
    full.ra = 0;
    full.dec = 0;

    struct Row {
        WdsRecord record;
        std::string listBox, designation, data;
        const char* why;
    };
    // The two forms differ in layout: the Object List line joins code and number and shows two
    // characters of the spectral text, while the data line shows all nine and adds the WDS mark.
    // Number 0 leaves the number columns blank.
    const Row rows[] = {
        {DoubleA(),
         " " + std::string(" A       ") + "AB   " + " " + " --- " + "-8.9 " + "  ---- " + " 12.3 " + " -- " +
             " 45 " + " --  " + "1999 " + "G5" + "  " + "05 35 17.3 -00 30 00",
         " A     AB   ",
         " Dbl" + Blanks(2) + " ---" + " " + "-8.9" + " " + "  ----" + " " + " 12.3" + " " + " --" + " " + " 45" +
             " " + " -- " + " " + "1999" + " " + "G5V      " + " " + "WDS" + " " + "05 35 17.3 -00 30 00",
         "one-letter code, number 0, missing values"},
        {full,
         " " + std::string(" STF12345") + "A    " + " " + " 5.0 " + "10.3 " + "6500.0 " + "  0.9 " + "359 " +
             "  0 " + "1830 " + "2020 " + "  " + "  " + "00 00 00.0 +00 00 00",
         " STF 12345   A    ",
         " Dbl" + Blanks(2) + " 5.0" + " " + "10.3" + " " + "6500.0" + " " + "  0.9" + " " + "359" + " " + "  0" +
             " " + "1830" + " " + "2020" + " " + Blanks(9) + " " + "WDS" + " " + "00 00 00.0 +00 00 00",
         "three-letter code and five digits fill columns 1-9 exactly"},
    };
    // Both builders run on the same record, so a row checks the three texts together.
    for (const Row& row : rows) {
        char box[kListLineBytes];
        char designation[kDoubleDesignationLineBytes];
        char data[kListLineBytes];
        FormatDoubleStarListBoxLine(box, row.record);
        FormatDoubleStarListLine(row.record, designation, data);
        EXPECT_EQ(std::string(box), row.listBox) << row.why;
        EXPECT_EQ(std::string(designation), row.designation) << row.why;
        EXPECT_EQ(std::string(data), row.data) << row.why;
        // Checked apart from the text, so that a slip in the hand-written expected line cannot
        // hide a wrong length.
        EXPECT_EQ(std::strlen(box), 81u);
        EXPECT_EQ(std::strlen(data), 81u);
    }
}

// Checks the Object List and observing-list forms of a GCVS and an NSV record. The fields are the
// same in both forms, but the gaps between them differ.
TEST(ListLines, VariableStarLines)
{
    GcvsRecord g = BlankGcvsRecord();
    g.ra = 2011730;
    g.dec = -194080;
    g.constellation = 1;   // And
    std::memcpy(g.name, "R    ", 5);
    std::memcpy(g.type, "M        ", 9);
    // The numeric magnitude only decides whether one is known; the text printed is maxText, copied
    // with its own blanks.
    g.maxMag = 58;
    std::memcpy(g.maxText, " 5.8 ", 5);
    g.minMag = 0;          // unknown: "---" instead of the text
    std::memcpy(g.minText, "(15.2) ", 7);
    g.band = 'V';
    std::memcpy(g.period, "409.33     ", 11);
    std::memcpy(g.duration, "38 ", 3);
    const std::string pos = "05 35 17.3 -05 23 28";

    char box[kListLineBytes];
    char obs[kListLineBytes];
    FormatVariableStarListBoxLine(box, g);
    FormatVariableStarListLine(g, obs);
    // One-letter name: constellation in columns 3-5.
    EXPECT_EQ(std::string(box), " R And" + Blanks(6) + " 5.8 " + Blanks(2) + "---" + Blanks(4) + "V" + Blanks(3) +
                                    "M        " + Blanks(3) + "409.33     " + Blanks(3) + "38 " + Blanks(2) + pos);
    EXPECT_EQ(std::string(obs), " Var R And" + Blanks(5) + " 5.8 " + Blanks(2) + "---" + Blanks(4) + "V" + " " +
                                    "M        " + " " + "409.33     " + " " + "38 " + " " + "GCV" + " " + pos);

    NsvRecord n = BlankNsvRecord();
    n.ra = 0;
    n.dec = -18000;
    // The number is padded with zeros to five digits: 123 prints as 00123.
    n.number = 123;
    std::memcpy(n.designation, "BD+12 345", 9);
    n.dubious = ' ';
    // Here the maximum is the unknown one, the reverse of the GCVS record above, so both magnitude
    // columns are tested with dashes.
    n.maxMag = 0;
    n.minMag = 95;
    std::memcpy(n.minText, "  9.5  ", 7);
    n.band = 'p';
    std::memcpy(n.spectral, "K0", 2);
    const std::string pos2 = "00 00 00.0 -00 30 00";
    FormatNsvListBoxLine(box, n);
    FormatNsvListLine(n, obs);
    EXPECT_EQ(std::string(box), " 00123" + Blanks(2) + "BD+12 345" + Blanks(4) + "---" + Blanks(6) + "  9.5  " + " " +
                                    "p" + Blanks(3) + "---" + Blanks(5) + "K0" + Blanks(9) + pos2);
    EXPECT_EQ(std::string(obs), " SVar" + Blanks(2) + "00123" + Blanks(2) + "BD+12 345" + Blanks(4) + "---" +
                                    Blanks(5) + "  9.5  " + " " + "p" + Blanks(2) + "---" + Blanks(4) + "K0" +
                                    Blanks(2) + "NSV" + " " + pos2);
    // The flag stands one blank after the nine-character designation: that ends at column 16 in
    // the box line and at column 22 in the observing line, which puts the flag at 18 and 24.
    n.dubious = 'D';
    FormatNsvListBoxLine(box, n);
    FormatNsvListLine(n, obs);
    EXPECT_EQ(box[18], 'D');
    EXPECT_EQ(obs[24], 'D');
}

TEST(ListLines, DamagedRecordTextKeepsTheLineWhole)
{
    GcvsRecord g = BlankGcvsRecord();
    g.name[0] = 'X';
    // Must not be 0: an unknown magnitude would print dashes and the NULs in maxText would never
    // be copied.
    g.maxMag = 10;
    std::memset(g.maxText, 0, sizeof g.maxText);   // NULs would end the line early
    g.constellation = 200;                           // no such constellation
    char box[kListLineBytes];
    FormatVariableStarListBoxLine(box, g);
    EXPECT_EQ(std::strlen(box), 81u);
    // The name X is in column 1; columns 2-11 hold the rest of the name and the place of the
    // constellation, which stays blank for an index outside the table.
    EXPECT_EQ(std::string(box, 2, 10), Blanks(10));
}

// Starts a summary record from a type and the low bits of its type byte. The class text is the
// same in each case, so the expected lines can share one piece for it.
DsoDetailRecord Detail(int32_t type, uint8_t lowBits)
{
    DsoDetailRecord d;
    d.base.typeByte = MakeTypeByte(type, lowBits);
    std::memcpy(d.classText, "Sb             ", 15);
    return d;
}

// One record for each way the size and extra columns are filled: a size in arc seconds, a quasar's
// redshifts, a planetary nebula's central star, and a type outside the table.
TEST(ListLines, DsoSummaryLines)
{
    const std::string pos = "00 00 00.0 +00 00 00";
    const std::string cls = "Sb             ";

    // The low bit flag switches the size unit from tenths of an arc minute to tenths of an arc
    // second: 1200 is then 120.0 arc seconds, or 2.0 arc minutes.
    DsoDetailRecord galaxy = Detail(kDsoGalaxy, kTypeSizeArcsec);
    galaxy.base.magnitude = 92;
    galaxy.designationWord = 1u << kDesigWordBandShift;   // band v
    galaxy.base.majorAxis = 1200;                         // 120.0": shown as 2.0'
    galaxy.dataSource = 1 << 3;                           // RC3

    DsoDetailRecord quasar = Detail(kDsoQuasar, 0);
    quasar.base.magnitude = 170;
    // This value is expected twice: as z(abs), where three decimals turn 1234 into 1.234, and as
    // +1234 in the velocity column.
    quasar.radialVelocity = 1234;
    quasar.detailC = 1 | 4 | (3 << 5);   // variable, z(em) doubtful, z(abs) with 3 decimals
    quasar.detailA = 2000;
    // With the decimals held to 9, detailA 2000 becomes 2000 / 10^9 = 0.000002000.
    quasar.detailB = 200;                // a damaged decimals byte: held to 9

    DsoDetailRecord planetary = Detail(kDsoPlanetaryNebula, 0);
    // Without the arc second flag the unit is a tenth of an arc minute: 60000 is 6000 minutes, and
    // 6000 / 60 = 100.0 degrees.
    planetary.base.majorAxis = 60000;    // 6000' = 100 degrees
    planetary.base.positionAngle = 30;
    planetary.detailA = 125;             // central star 12.5
    planetary.radialVelocity = -42;

    DsoDetailRecord unknown = Detail(30, 0);   // no such type
    unknown.dataSource = 31 << 3;              // no such source

    struct Row {
        DsoDetailRecord detail;
        std::string expected;
        const char* why;
    };
    // Three rows end in "Unknown": two leave dataSource at its default and one uses index 31,
    // which has no name.
    const Row rows[] = {
        {galaxy, "Glxy  " + std::string(" 9.2v") + " " + " 2.0'     " + " " + " -- " + "    " + " " + cls + " " +
                     "   ---" + " " + pos + " RC3",
         "120\" without minor axis reads 2.0 arc minutes"},
        {quasar, "QSO   " + std::string("17.0 var") + " " + "z(abs): 1.234" + " " + "z(em): 0.000002000 (?)" + " " +
                     cls + " " + " +1234" + " " + pos + " Unknown",
         "quasar: decimals from the record, held to 9"},
        {planetary, "Plan  " + std::string(" --- ") + " " + "100.0d    " + " " + " 30 " + "12.5" + " " + cls + " " +
                        "   -42" + " " + pos + " Unknown",
         "100 degrees stored in arc minutes, cut to 10 characters"},
        {unknown, "????  " + std::string(" --- ") + " " + "   ----   " + " " + " -- " + "    " + " " + cls + " " +
                      "   ---" + " " + pos + " Unknown",
         "type and source outside their tables"},
    };
    for (const Row& row : rows) {
        char line[kDsoSummaryLineBytes];
        FormatDsoSummaryLine(line, row.detail);
        EXPECT_EQ(std::string(line), row.expected) << row.why;
    }
}

}  // namespace
