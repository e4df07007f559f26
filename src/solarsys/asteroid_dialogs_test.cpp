// The asteroid list, the name-or-number lookups and the elements editor,
// on small element files written by the program's own record writer.
#include "solarsys/asteroid_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_lookup.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/asteroid_track_dialog.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/subset_dialogs.h"
#include "solarsys/track_dialogs.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

// Julian date of 2022 August 9, 0h, the same day as the epoch in Elements. InstallFile stores it
// behind the position records, and the add test reads it back to show that the trailer moved along
// with the growing file.
constexpr double kReferenceJd = 2459800.5;

// Only name, number and semimajor axis differ between the test asteroids; the rest is shared, so a
// test tells records apart by those three.
AsteroidElements Elements(const char* name, int32_t number, double a)
{
    AsteroidElements e;
    // The name is blank-padded to the full 18 columns: "Ceres" becomes five letters and 13 blanks,
    // while "Eighteen Chars Abc" fills the field with no blank left.
    std::snprintf(e.name, sizeof e.name, "%-18s", name);
    e.number = number;
    e.epochYear = 2022;
    e.epochMonth = 8;
    e.epochDay = 9.0f;
    e.M = 334.32717;
    e.a = a;
    e.e = 0.0786358;
    e.omega = 73.53163;
    e.node = 80.26644;
    e.i = 10.58680;
    e.H = 3.33f;
    e.G = 0.12f;
    return e;
}

// A record of layout 1-3 from the project's writer (layout 2 is layout 3
// one column to the left: its number has five columns).
std::string Record(const AsteroidElements& e, int32_t layout)
{
    std::string line;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
    // void.
    EXPECT_TRUE(FormatAsteroidElementLine(e, layout == 2 ? 3 : layout, &line));
    if (layout == 2)
        line.erase(0, 1);
    // The CR LF counts as part of the record: g_asteroidRecordLength includes these two bytes, and
    // the tests slice the file by that length.
    return line + "\r\n";
}

// Binary mode keeps the CR of each CR LF, so sizes and offsets match the bytes on disk. A file
// that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are on disk before the next call reads them.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Layouts 2 and 3 share one file name, so installing one replaces the other, and TearDown has just
// two element files to remove.
const char* PathOf(int32_t layout) { return layout == 1 ? "ast.mpc" : "ast.lwl"; }

// Three asteroids: Ceres (1), Pallas (2) and an unnumbered one with an
// 18-character name; and their positions file.
void InstallFile(int32_t layout)
{
    // The path is set first because the tests reach the file through this global, both to read it
    // back and to derive the name of the positions file.
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", PathOf(layout));
    WriteBytes(PathOf(layout), Record(Elements("Ceres", 1, 2.7666), layout) +
                                   Record(Elements("Pallas", 2, 2.7730), layout) +
                                   Record(Elements("Eighteen Chars Abc", 0, 3.1), layout));
    // Identification also counts the records: after a test has added a fourth, installing again
    // brings the count back to 3. A failed ASSERT here leaves InstallFile only, and the calling
    // test runs on.
    ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
    ASSERT_EQ(g_asteroidRecordCount, 3);
    std::string positions;
    // The places are far apart, so the chart centre alone tells which asteroid was located. The
    // rows keep the order of the element file, so record k describes the same asteroid in both
    // files.
    const struct {
        const char* name;
        int32_t number;
        float ra;
        int32_t dec;
    } rows[] = {{"Ceres", 1, 1000.0f, 2000}, {"Pallas", 2, 3000.0f, -4000}, {"Eighteen Chars Abc", 0, 5000.0f, 6000}};
    for (const auto& row : rows) {
        AsteroidPositionRecord r;
        std::snprintf(r.name, sizeof r.name, "%s", row.name);
        r.number = row.number;
        r.ra = row.ra;
        r.dec = row.dec;
        r.magnitude = 8.0f;
        uint8_t bytes[kAsteroidPositionBytes];
        EncodeAsteroidPosition(r, bytes);
        positions.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // The reference time follows the last record as eight bytes, which makes the file 3 *
    // kAsteroidPositionBytes + 8 bytes long. An append has to put the new record before it.
    uint8_t reference[8];
    PutF64(reference, kReferenceJd);
    positions.append(reinterpret_cast<const char*>(reference), sizeof reference);
    // The suffix goes behind the full element path, extension included: "ast.mpc" gives
    // "ast.mpcpos".
    WriteBytes(std::string(PathOf(layout)) + "pos", positions);
}

// Each test starts from the three asteroids in layout 1. The files have fixed names in the working
// directory, so two of these tests running at once in one directory would overwrite each other's
// data.
class AsteroidDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the other settings and the files, since it would otherwise undo
        // what they put into the globals.
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        g_atomicFileFaults = {};
        // Messages raised through the solar-system hook go to the same message box function, so
        // that the tests can compare them through MessagesShown.
        g_solarSysHooks.showMessage = [](const char* text) { ShowMessageOk(text); };
        g_listSlot = 0;
        for (int32_t& s : g_listSelection)
            s = 0;
        std::memset(g_findText, 0, sizeof g_findText);
        // Mode 1 is the "Entire Element File" choice, so an added record falls inside the
        // selection. Mode 0 takes just the first asteroidFileSubsetCount records.
        ViewParams.asteroidFileSubsetMode = 1;
        // The installed positions have magnitude 8, brighter than this limit.
        ViewParams.minorMagLimit = 12.0f;
        InstallFile(1);
    }
    void TearDown() override
    {
        // An armed fault would make the writes of a later test fail. Removing a file that was not
        // created merely returns false, so the list below needs no check.
        g_atomicFileFaults = {};
        for (const char* f : {"ast.mpc", "ast.mpcpos", "ast.lwl", "ast.lwlpos"})
            std::filesystem::remove(f);
    }
};

// The id must belong to a line edit: for another kind of control the cast gives null and the call
// through it fails.
void SetText(QDialog& d, int32_t id, const char* text)
{
    qobject_cast<QLineEdit*>(DialogControl(&d, id))->setText(QString::fromLatin1(text));
}

// The editor's fields in control order 3500-3513 (3511 the equinox).
struct Typed {
    const char* name;
    // An empty text stands for an unnumbered asteroid, which is read back as number 0.
    const char* number;
    const char* year;
    const char* month;
    const char* day;
    const char* M;
    const char* a;
    const char* e;
    const char* omega;
    const char* node;
    const char* i;
    // H and G may be left blank when unknown; a blank H is read back as kMissingElementValue.
    const char* H;
    const char* G;
};

void Type(QDialog& d, const Typed& t)
{
    // The position in this array decides the control: texts[k] goes to 3500 + k, so M at index 5
    // lands in 3505 and G at index 13 in 3513. A new entry in the middle would shift the fields
    // after it.
    const char* texts[] = {t.name, t.number, t.year, t.month, t.day, t.M, t.a, t.e, t.omega, t.node, t.i, "2000",
                           t.H, t.G};
    // Blank texts are written too, so nothing that OnInitDialog put into these fields survives.
    for (int32_t k = 0; k < 14; ++k)
        SetText(d, 3500 + k, texts[k]);
}

// Counts back from the end of the file by one record length, CR LF included. The file must hold at
// least one full record, or the start position wraps around and substr throws.
std::string LastRecord()
{
    const std::string bytes = FileBytes(g_asteroidElementPath);
    return bytes.substr(bytes.size() - g_asteroidRecordLength);
}

}  // namespace

// The editor accepts numbers up to 999999, six digits; a seventh digit turns the text into a name,
// and so does a letter after digits.
TEST_F(AsteroidDialogsTest, NameOrNumberRule)
{
    const struct {
        const char* typed;
        const char* name;
        int32_t number;
    } rows[] = {
        {"433", "433", 433},                                   // digits: a number
        {"1234567", "1234567", 0},                             // seven digits: a name
        {"Ceres   ", "Ceres", 0},                              // trailing blanks dropped
        {"Eighteen Chars Abc", "Eighteen Chars Abc", 0},       // all 18 characters kept
        {"12a", "12a", 0},
    };
    for (const auto& row : rows) {
        char name[19];
        // Starts at -1 so that the 0 expected for a name shows that the function stored it.
        int32_t number = -1;
        SplitAsteroidNameOrNumber(row.typed, name, &number);
        EXPECT_STREQ(name, row.name) << row.typed;
        EXPECT_EQ(number, row.number) << row.typed;
    }
}

TEST_F(AsteroidDialogsTest, ElementRecordLookupByNameAndNumber)
{
    // One lookup has to work at three different column positions, so the same searches run on each
    // layout.
    for (int32_t layout : {1, 2, 3}) {
        InstallFile(layout);
        char name[19] = "eighteen chars abc";   // an 18-character name, other case
        int32_t number = 0;
        // With number 0 the search goes by name, ignoring case, and the asteroid's number is
        // stored on success. The result is the zero-based record index, here 2 for the third
        // record.
        EXPECT_EQ(FindAsteroidElementRecord(name, &number), 2) << layout;
        EXPECT_EQ(number, 0) << layout;
        char byNumber[19] = {};
        // With an empty name and a number the search runs the other way: record 1 is found and its
        // name is filled in without the padding blanks.
        number = 2;
        EXPECT_EQ(FindAsteroidElementRecord(byNumber, &number), 1) << layout;
        EXPECT_STREQ(byNumber, "Pallas") << layout;
        char ceres[19] = "CERES";
        number = 0;
        EXPECT_EQ(FindAsteroidElementRecord(ceres, &number), 0) << layout;
        EXPECT_EQ(number, 1) << layout;
        char vesta[19] = "Vesta";
        number = 0;
        // A name the file does not hold gives -1, which cannot be confused with record 0.
        EXPECT_EQ(FindAsteroidElementRecord(vesta, &number), -1) << layout;
    }
}

// Added in each layout, the record parses back to what was typed; layout 1's
// epoch is packed (the format's own examples K107E and J99AV).
TEST_F(AsteroidDialogsTest, EditorAddRoundTripInEveryLayout)
{
    const struct {
        int32_t layout;
        Typed typed;
        // K107E is 2010 July 14: K for the century 20, 10 for the year, 7 for the month, E for day
        // 14. J99AV is 1999 October 31, with J for 19, A for month 10 and V for day 31.
        const char* packed;   // layout 1 columns 46-50
    } rows[] = {
        {1, {"Vesta", "4", "2010", "7", "14", "151.66", "2.361779839", "0.0887", "150.73", "103.81", "7.14", "3.2", "0.32"},
         "K107E"},
        {1, {"Old One", "", "1999", "10", "31", "12.5", "1.5", "0.5", "10", "20", "30", "", ""}, "J99AV"},
        {2, {"Vesta", "4", "2010", "7", "14", "151.66", "2.36177983", "0.0887", "150.73", "103.81", "7.14", "3.2", "0.32"},
         nullptr},
        {3, {"Vesta", "4", "2010", "7", "14", "151.66", "2.36177983", "0.0887", "150.73", "103.81", "7.14", "3.2", "0.32"},
         nullptr},
    };
    for (const auto& row : rows) {
        // Starts each row from three records again; the record added by the row before would
        // otherwise count as a duplicate Vesta.
        InstallFile(row.layout);
        ClearMessageScript();
        CAsteroidOrbitalElementsDlg d;
        d.recordIndex = -1;
        d.OnInitDialog();
        Type(d, row.typed);
        // On a refusal the first message is printed with the failure, which names the field that
        // was turned down.
        ASSERT_EQ(d.OnOK(), kDialogOk) << row.layout << " " << (MessagesShown().empty() ? "" : MessagesShown()[0]);
        ASSERT_EQ(g_asteroidRecordCount, 4);
        const std::string record = LastRecord();
        EXPECT_EQ(record.substr(record.size() - 2), "\r\n");
        AsteroidElements e;
        ASSERT_EQ(ParseAsteroidElementLine(record, row.layout, &e), 1) << record;
        // The parsed name keeps its padding, so the expected text is filled up to 18 characters:
        // "Vesta" plus 13 blanks.
        EXPECT_EQ(std::string(e.name, 18), std::string(row.typed.name) + std::string(18 - std::strlen(row.typed.name), ' '));
        EXPECT_EQ(e.number, std::atoi(row.typed.number));
        EXPECT_EQ(e.epochYear, std::atoi(row.typed.year));
        EXPECT_EQ(e.epochMonth, std::atoi(row.typed.month));
        // Exact comparison between a float and a double is sound here because whole days have an
        // exact value in both.
        EXPECT_EQ(e.epochDay, std::atof(row.typed.day));
        // The comparisons from here to the inclination allow just a few units in the last place,
        // so digits lost on the way from the field to the record would show.
        EXPECT_DOUBLE_EQ(e.M, std::atof(row.typed.M));
        EXPECT_DOUBLE_EQ(e.a, std::atof(row.typed.a));
        EXPECT_DOUBLE_EQ(e.e, std::atof(row.typed.e));
        EXPECT_DOUBLE_EQ(e.omega, std::atof(row.typed.omega));
        EXPECT_DOUBLE_EQ(e.node, std::atof(row.typed.node));
        EXPECT_DOUBLE_EQ(e.i, std::atof(row.typed.i));
        // A blank H must come back as the missing-value marker and not as 0, which is a valid
        // magnitude.
        const float typedH = row.typed.H[0] != '\0' ? static_cast<float>(std::atof(row.typed.H)) : kMissingElementValue;
        EXPECT_FLOAT_EQ(e.H, typedH);
        if (row.packed != nullptr) {
            EXPECT_EQ(record.substr(46, 5), row.packed);
        }
        // The positions file (3 records) covered the file: the new record is appended with the reference time after it.
        const std::string positions = FileBytes(std::string(g_asteroidElementPath) + "pos");
        ASSERT_EQ(positions.size(), 4u * kAsteroidPositionBytes + 8) << row.layout;
        // The trailer is looked for behind the fourth record. A record appended after the old
        // reference time would put other bytes at this offset.
        EXPECT_DOUBLE_EQ(GetF64(reinterpret_cast<const uint8_t*>(positions.data()) + 4 * kAsteroidPositionBytes),
                         kReferenceJd);
        const AsteroidPositionRecord added =
            DecodeAsteroidPosition(reinterpret_cast<const uint8_t*>(positions.data()) + 3 * kAsteroidPositionBytes);
        EXPECT_STREQ(added.name, row.typed.name);
    }
}

// An asteroid added beyond the element-file selection (the first N of the
// file) is not computed; the message names the setting that takes it in, as
// the menu and the selection dialog caption it, and following it puts the
// asteroid in the positions file. Added while the positions file does not
// reach it, the message names the computation instead.
TEST_F(AsteroidDialogsTest, AnAddedAsteroidOutsideTheSelectionNamesTheSetting)
{
    const Typed vesta = {"Vesta", "4", "2010", "7", "14", "151.66", "2.361779839", "0.0887", "150.73", "103.81",
                         "7.14", "3.2", "0.32"};
    WriteFixtureSeriesFiles();   // the Sun's place, for the positions computed
    CommandRegistry registry;
    ConnectAsteroidDialogs(registry, nullptr);
    ConnectSubsetDialogs(registry, nullptr);
    // With the first 3 records selected, the new asteroid becomes record 4 and lies just outside,
    // which is the case the first message is about.
    ViewParams.asteroidFileSubsetMode = 0;
    ViewParams.asteroidFileSubsetCount = 3;   // the first 3: the file as it is
    // Steps are queued before the command is dispatched and are played in the order in which the
    // dialogs open. The cast in each step relies on that order.
    QueueDialogStep([&vesta](QDialog& d) {
        Type(d, vesta);
        return static_cast<CAsteroidOrbitalElementsDlg&>(d).OnOK();
    });
    ASSERT_TRUE(registry.Dispatch(kCmdAsteroidElementsAddNew));
    // The element record is stored even though the selection leaves it out; only the positions
    // file stays at three records.
    ASSERT_EQ(g_asteroidRecordCount, 4);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"To display the added asteroid, go to 'SolarSys | Select or "
                                                        "Filter Asteroid File'\n and select the 'Entire Element File' "
                                                        "option."});
    EXPECT_EQ(FileBytes(std::string(g_asteroidElementPath) + "pos").size(), 3u * kAsteroidPositionBytes + 8);

    // The message followed: the option of that caption, OK, and Yes to the computation.
    QString caption;
    QueueDialogStep([&caption](QDialog& d) {
        // The caption is taken from the live button and compared with the one named in the
        // message, so renaming one without the other fails the test.
        auto* entire = qobject_cast<QRadioButton*>(DialogControl(&d, 3501));
        caption = entire->text();
        // click() acts as a user's click and emits the button's signals, which setting the checked
        // state by hand would not fully do.
        entire->click();
        return static_cast<CAsteroidElementsSelectionDlg&>(d).OnOK();
    });
    // Answers the second dialog, which asks about the recomputation after the selection has been
    // accepted.
    QueueDialogStep([](QDialog& d) { return static_cast<CRecomputeAsteroidPositionsDlg&>(d).OnOK(); });
    ASSERT_TRUE(registry.Dispatch(kCmdSelectOrFilterAsteroidFile));
    EXPECT_EQ(caption, QStringLiteral("Entire Element File"));
    EXPECT_EQ(ViewParams.asteroidFileSubsetMode, 1);
    const std::string positions = FileBytes(std::string(g_asteroidElementPath) + "pos");
    // Recomputed from the whole element file: four records and the reference time, with Vesta last
    // as in the element file.
    ASSERT_EQ(positions.size(), 4u * kAsteroidPositionBytes + 8);
    EXPECT_STREQ(DecodeAsteroidPosition(reinterpret_cast<const uint8_t*>(positions.data()) + 3 * kAsteroidPositionBytes)
                     .name,
                 "Vesta");

    // Selected, but no positions file to add it to.
    std::filesystem::remove(std::string(g_asteroidElementPath) + "pos");
    ClearMessageScript();
    QueueDialogStep([&vesta](QDialog& d) {
        // A second asteroid is needed because Vesta's name and number are now in the file and
        // would be refused as duplicates.
        Typed juno = vesta;
        juno.name = "Juno";
        juno.number = "3";
        Type(d, juno);
        return static_cast<CAsteroidOrbitalElementsDlg&>(d).OnOK();
    });
    ASSERT_TRUE(registry.Dispatch(kCmdAsteroidElementsAddNew));
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"To display the added asteroid, execute 'SolarSys | Compute "
                                                        "All Asteroid Positions'."});
}

// Editing a record another tool wrote (numbers right-aligned): every
// element column is rewritten, no old digit survives between the new texts,
// and the columns the editor does not own keep their values.
TEST_F(AsteroidDialogsTest, EditorEditKeepsOtherColumnsAndLeavesNoOldDigits)
{
    InstallFile(3);
    const std::string before = FileBytes(g_asteroidElementPath);
    CAsteroidOrbitalElementsDlg d;
    // The index must be set before OnInitDialog, which fills the fields from that record; the next
    // two checks read Pallas and 2 from them.
    d.recordIndex = 1;
    d.OnInitDialog();
    EXPECT_EQ(qobject_cast<QLineEdit*>(DialogControl(&d, 3500))->text().toStdString(), "Pallas");
    EXPECT_EQ(qobject_cast<QLineEdit*>(DialogControl(&d, 3501))->text().toStdString(), "2");
    SetText(d, 3500, "Renamed");   // by number: the stored name stays
    SetText(d, 3505, "1");
    SetText(d, 3510, "5");
    ASSERT_EQ(d.OnOK(), kDialogOk);
    const std::string after = FileBytes(g_asteroidElementPath);
    // An edit rewrites the record in place. The two comparisons below cover the bytes before and
    // after record 1, so its neighbours must be unchanged.
    ASSERT_EQ(after.size(), before.size());
    const size_t length = g_asteroidRecordLength;
    EXPECT_EQ(after.substr(0, length), before.substr(0, length));
    EXPECT_EQ(after.substr(2 * length), before.substr(2 * length));
    const std::string record = after.substr(length, length);
    AsteroidElements e;
    ASSERT_EQ(ParseAsteroidElementLine(record, 3, &e), 1);
    EXPECT_EQ(std::string(e.name, 6), "Pallas");
    EXPECT_DOUBLE_EQ(e.M, 1.0);
    EXPECT_DOUBLE_EQ(e.i, 5.0);
    EXPECT_DOUBLE_EQ(e.a, 2.773);
    // The mean anomaly has ten columns from column 115, counted from 0. The old value was
    // 334.32717; a lone "1" written over part of it would leave digits that are read as another
    // number, so the rest of the field must be blank.
    EXPECT_EQ(record.substr(115, 10), "1         ");
    EXPECT_EQ(record.substr(70, 30), before.substr(length + 70, 30)) << "codes kept";
}

TEST_F(AsteroidDialogsTest, EditorShowsALayoutOneEpochAsTheOrbitReadsIt)
{
    // Rows: the packed epoch in columns 46-50 of the first record, the year,
    // month and day shown; expected from the packed-epoch rule the element
    // reader follows (a month character other than 1-9 and A-C reads as 1).
    const struct {
        const char* packed;
        const char* year;
        const char* month;
        const char* day;
    } rows[] = {
        {"K2289", "2022", "08", "09"},   // as the writer packed 2022 August 9
        {"J99AV", "1999", "10", "31"},   // the format's own example
        {"K22Z9", "2022", "01", "09"},   // a month letter past C
    };
    for (const auto& row : rows) {
        InstallFile(1);
        std::string bytes = FileBytes(g_asteroidElementPath);
        // The first record starts at byte 0, so column 46 is also offset 46 in the file. Five
        // characters replace five, which keeps the record length.
        bytes.replace(46, 5, row.packed);
        WriteBytes(g_asteroidElementPath, bytes);
        CAsteroidOrbitalElementsDlg d;
        d.recordIndex = 0;
        d.OnInitDialog();
        const auto shown = [&d](int32_t id) {
            return qobject_cast<QLineEdit*>(DialogControl(&d, id))->text().toStdString();
        };
        EXPECT_EQ(shown(3502), row.year) << row.packed;
        // Months and days are shown with two digits: the 8 in K2289 appears as 08. Z lies outside
        // 1-9 and A-C, so K22Z9 shows month 01, while its day 9 is still read as usual.
        EXPECT_EQ(shown(3503), row.month) << row.packed;
        EXPECT_EQ(shown(3504), row.day) << row.packed;
    }
}

TEST_F(AsteroidDialogsTest, EditorRefusesBadFieldsAndWritesNothing)
{
    // Each row below spoils one field of this otherwise acceptable record, so the refusal can be
    // traced to that field.
    const Typed good{"Vesta", "", "2010", "7", "14", "151.66", "2.36", "0.0887", "150.73", "103.81", "7.14", "", ""};
    const struct {
        int32_t control;
        const char* text;
        const char* message;   // from the editor's validation table
    } rows[] = {
        {3507, "1.0", "Eccentricity is out of range.\nValid range is 0 to .99999."},   // the orbit needs e < 1
        {3507, "1.0001", "Eccentricity is out of range.\nValid range is 0 to .99999."},
        {3504, "14.6", "Invalid value for Epoch DAY.\nEnter a whole day."},              // a fraction would be cut
        {3504, "0", "Epoch DAY is out of range (1 to 31)."},                            // layout 1 has no day 0
        {3502, "2100", "Epoch YEAR is out of range (1800 to 2099)."},                   // layout 1 packs to 2099
        {3500, "Nineteen Characters", "Maximum length of asteroid name is 18 characters."},
        {3500, "ceres", "Asteroid with that name already exists."},
        {3501, "1", "Asteroid with that number already exists."},
        {3501, "1000000", "Asteroid Number out of range.\nValid range is 1 to 999999."},
        {3505, "-1", "Mean Anomaly cannot be < 0."},
        {3506, "0", "Semimajor Axis cannot be < 0."},
        {3506, "123456789012", "Value has too many digits."},
        {3512, "12x", "Invalid value for H.\nLeave blank if unknown."},
    };
    for (const auto& row : rows) {
        InstallFile(1);
        const std::string before = FileBytes(g_asteroidElementPath);
        ClearMessageScript();
        CAsteroidOrbitalElementsDlg d;
        // recordIndex keeps its default of -1, so these are additions and the duplicate checks
        // cover the three installed asteroids.
        d.OnInitDialog();
        Type(d, good);
        SetText(d, row.control, row.text);
        EXPECT_EQ(d.OnOK(), 0) << row.text;
        // Exactly one message is expected: checking stops at the first refused field.
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
        EXPECT_EQ(FileBytes(g_asteroidElementPath), before) << row.text;
        EXPECT_EQ(g_asteroidRecordCount, 3);
    }
}

TEST_F(AsteroidDialogsTest, AFailedRewriteLeavesTheElementFileWhole)
{
    const std::string before = FileBytes(g_asteroidElementPath);
    const std::string positions = FileBytes(std::string(g_asteroidElementPath) + "pos");
    // Pass 0 makes the commit of the new file fail, pass 1 the rename onto the element file. The
    // faults are cleared before each pass so that one is armed at a time.
    for (int fault = 0; fault < 2; ++fault) {
        ClearMessageScript();
        g_atomicFileFaults = {};
        (fault == 0 ? g_atomicFileFaults.failCommitOf : g_atomicFileFaults.failRenameOnto) = g_asteroidElementPath;
        // Index -1 appends a record and 0 rewrites Ceres, so both ways of saving meet the fault.
        for (int32_t index : {-1, 0}) {
            CAsteroidOrbitalElementsDlg d;
            d.recordIndex = index;
            d.OnInitDialog();
            if (index < 0)
                Type(d, {"Vesta", "4", "2010", "7", "14", "151.66", "2.36", "0.0887", "150.73", "103.81", "7.14", "", ""});
            else
                SetText(d, 3505, "200");
            EXPECT_EQ(d.OnOK(), 0) << fault << index;
            EXPECT_EQ(FileBytes(g_asteroidElementPath), before) << fault << index;
            // The positions file must not run ahead of the element file: when the elements cannot
            // be saved, neither file changes.
            EXPECT_EQ(FileBytes(std::string(g_asteroidElementPath) + "pos"), positions) << fault << index;
            EXPECT_EQ(g_asteroidRecordCount, 3);
        }
        // One message for the failed addition and one for the failed edit.
        EXPECT_EQ(MessagesShown().size(), 2u);
        // rfind with start position 0 tests for a prefix, so the rest of the message may vary.
        EXPECT_EQ(MessagesShown()[0].rfind("Error writing file ", 0), 0u);
    }
}

TEST_F(AsteroidDialogsTest, AnAppendEndsAnUnterminatedLastLineFirst)
{
    std::string bytes = FileBytes(g_asteroidElementPath);
    // Cuts the final CR LF, as if the last line had been left without a line end.
    bytes.resize(bytes.size() - 2);
    WriteBytes(g_asteroidElementPath, bytes);
    CAsteroidOrbitalElementsDlg d;
    d.OnInitDialog();
    Type(d, {"Vesta", "4", "2010", "7", "14", "151.66", "2.36", "0.0887", "150.73", "103.81", "7.14", "", ""});
    ASSERT_EQ(d.OnOK(), kDialogOk);
    const std::string after = FileBytes(g_asteroidElementPath);
    // The append first restores the two missing bytes and then adds a full record: 3 * length - 2
    // + 2 + length = 4 * length. Without them the new record would run on from the last line and
    // start two bytes early.
    ASSERT_EQ(after.size(), 4 * g_asteroidRecordLength);
    char name[19] = "Pallas";
    int32_t number = 0;
    EXPECT_EQ(FindAsteroidElementRecord(name, &number), 1);
    std::strcpy(name, "Vesta");
    // The lookup above stored Pallas' number here; it goes back to 0 to ask for a search by name.
    number = 0;
    EXPECT_EQ(FindAsteroidElementRecord(name, &number), 3);
}

TEST_F(AsteroidDialogsTest, ListRangesFollowTheRecordCount)
{
    {
        CListAsteroidsDlg d;
        d.OnInitDialog();
        // Three records fit into the first range, so it is chosen at once, the list is filled and
        // the second range stays disabled.
        EXPECT_TRUE(IsControlChecked(&d, 3501));
        EXPECT_FALSE(DialogControl(&d, 3502)->isEnabled());
        auto* list = qobject_cast<QListWidget*>(DialogControl(&d, 3520));
        ASSERT_EQ(list->count(), 3);
        // Sorted without regard to case; numbered entries carry their number.
        EXPECT_EQ(list->item(0)->text().toStdString(), "Ceres   (1)");
        EXPECT_EQ(list->item(1)->text().toStdString(), "Eighteen Chars Abc");
        EXPECT_EQ(list->item(2)->text().toStdString(), "Pallas   (2)");
    }
    // Only the count is raised, the file still holds three records. That suffices because with
    // several ranges none is chosen in advance.
    g_asteroidRecordCount = 25000;
    CListAsteroidsDlg d;
    d.OnInitDialog();
    for (int32_t id = 3501; id <= 3518; ++id) {
        EXPECT_FALSE(IsControlChecked(&d, id)) << id;
        // 25000 records reach into the third range, so 3501 to 3503 can be chosen and the other 15
        // buttons cannot.
        EXPECT_EQ(DialogControl(&d, id)->isEnabled(), id <= 3503) << id;
    }
}

TEST_F(AsteroidDialogsTest, CommandsLocateAndOpenTheEditor)
{
    CommandRegistry registry;
    ConnectAsteroidDialogs(registry, nullptr);

    // The list: a line with its number locates by the name, case ignored.
    QueueDialogStep([](QDialog& d) {
        // Row 2 of the sorted list is Pallas, though it is record 1 of the file. The centre must
        // become 3000 and -4000; taking the row as a record index would lead to 5000 and 6000.
        qobject_cast<QListWidget*>(DialogControl(&d, 3520))->setCurrentRow(2);
        return static_cast<CListAsteroidsDlg&>(d).OnLocateAndQuit();
    });
    // Switched off first, so the 1 expected below shows that locating an asteroid also turns their
    // display on.
    ViewParams.ssShowAsteroids = 0;
    ASSERT_TRUE(registry.Dispatch(kCmdListLocateAsteroids));
    EXPECT_EQ(ViewParams.ssShowAsteroids, 1);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 3000.0f);
    EXPECT_EQ(g_chartCentreDec, -4000);
    // The chosen row is remembered under slot 1, the first range.
    EXPECT_EQ(g_listSelection[1], 2);
    EXPECT_STREQ(g_trackDefaults.asteroidName, "Pallas");

    // By name, and by a number the file does not hold.
    for (const char* typed : {"eighteen chars abc", "433"}) {
        // Cleared on each pass, so the comparison after the loop sees the messages of the second
        // search alone.
        ClearMessageScript();
        QueueDialogStep([typed](QDialog& d) {
            SetText(d, 3500, typed);
            return static_cast<CEnterAsteroidNameOrNumberDlg&>(d).OnOK();
        });
        // Dispatch reports that the command was handled, not that an asteroid was found: it is
        // true for 433 as well.
        ASSERT_TRUE(registry.Dispatch(kCmdLocateAsteroidByName));
    }
    // Still the place found by the first pass, since the failed search for 433 leaves the chart
    // where it was.
    EXPECT_FLOAT_EQ(g_chartCentreRa, 5000.0f);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Asteroid 433 not found."});

    // Modify by number opens the editor on that record.
    ClearDialogScript();
    // -2 is neither a record index nor the -1 of an addition, so it would show that the editor
    // step did not run.
    int32_t edited = -2;
    QueueDialogStep([](QDialog& d) {
        SetText(d, 3500, "2");
        return static_cast<CEnterAsteroidNameOrNumberDlg&>(d).OnOK();
    });
    QueueDialogStep([&edited](QDialog& d) {
        edited = static_cast<CAsteroidOrbitalElementsDlg&>(d).recordIndex;
        return static_cast<CAsteroidOrbitalElementsDlg&>(d).OnCancel();
    });
    ASSERT_TRUE(registry.Dispatch(kCmdAsteroidElementsModify));
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Enter Asteroid Name or Number", "Asteroid Orbital Elements"}));
}

// Create Asteroid Track: the name-or-number rule, then the shared request
// checks; nothing is remembered from a refused request.
TEST_F(AsteroidDialogsTest, AsteroidTrackRequestChecks)
{
    // With asteroidByNumber set, the dialog opens showing the number, hence the "2" expected in
    // its first field. These values also serve to show that a refused request stores nothing.
    g_trackDefaults.asteroidNumber = 2;
    g_trackDefaults.asteroidByNumber = 1;
    g_trackDefaults.pointCount = 10;
    const int32_t start[5] = {2024, 3, 1, 6, 0};
    std::memcpy(g_trackDefaults.start, start, sizeof start);
    const struct {
        const char* asteroid;
        int32_t control;   // a request field changed, 0 none
        const char* text;
        const char* message;
    } rows[] = {
        {"433", 0, "", "Asteroid 433 not found."},
        {"1234567", 0, "", "Asteroid 1234567 not found."},   // seven digits: a name
        {"ceres", 3506, "0", "Time interval cannot be 0."},
        {"ceres", 3501, "2101", "Year is out of range (1900 to 2100)."},
        {"ceres", 3509, "51", "Number of points is out of range.\nMust be between 1 and 50."},
    };
    for (const auto& row : rows) {
        ClearMessageScript();
        CCreateAsteroidTrackDlg d;
        d.OnInitDialog();
        EXPECT_EQ(qobject_cast<QLineEdit*>(DialogControl(&d, 3500))->text().toStdString(), "2");
        SetText(d, 3500, row.asteroid);
        // The three interval fields start at 0, and 3506 is then set to 1 unless the row is about
        // that field. The interval row therefore leaves a total of 0, while the others have a
        // valid interval and fail on their own field.
        SetText(d, 3506, "0");
        SetText(d, 3507, "0");
        SetText(d, 3508, "0");
        if (row.control != 0)
            SetText(d, row.control, row.text);
        if (row.control != 3506)
            SetText(d, 3506, "1");
        EXPECT_EQ(d.OnOK(), 0) << row.asteroid;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.asteroid;
        // Checked even for "ceres", which is found: the asteroid is not remembered when a later
        // field is refused.
        EXPECT_EQ(g_trackDefaults.asteroidNumber, 2);
        EXPECT_EQ(g_trackDefaults.start[0], 2024);
    }
    // With 20 tracks the dialog is not opened.
    ClearMessageScript();
    ClearDialogScript();
    // Fills the list to its limit with empty tracks. The command is still handled, but answers
    // with a message in place of the dialog.
    g_minorBodyTracks.resize(kMaxMinorBodyTracks);
    CommandRegistry registry;
    ConnectAsteroidTrackDialog(registry, nullptr);
    ASSERT_TRUE(registry.Dispatch(kCmdCreateAsteroidTrack));
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_EQ(MessagesShown().size(), 1u);
    g_minorBodyTracks.clear();
}

// Modify (the menu command): editing one asteroid and typing another one's
// number or name is refused with the field's message, the focus on that field,
// and no record of the file changes; typing the edited asteroid's own number
// still rewrites it.
TEST_F(AsteroidDialogsTest, ModifyRefusesAnotherAsteroidsNumberOrName)
{
    CommandRegistry registry;
    ConnectAsteroidDialogs(registry, nullptr);
    const struct {
        const char* opened;     // typed in Enter Asteroid Name or Number
        int32_t control;        // then changed in the editor
        const char* typed;
        const char* message;    // empty: accepted
    } rows[] = {
        {"2", 3501, "1", "Asteroid with that number already exists."},           // Pallas given Ceres' number
        {"eighteen chars abc", 3500, "Ceres", "Asteroid with that name already exists."},   // by name
        {"eighteen chars abc", 3500, "PALLAS", "Asteroid with that name already exists."},  // case ignored
        {"2", 3501, "2", ""},                                                   // its own number
    };
    for (const auto& row : rows) {
        InstallFile(1);
        const std::string before = FileBytes(g_asteroidElementPath);
        ClearMessageScript();
        ClearDialogScript();
        QString focused;
        // Starts at a value that neither outcome expects, so an editor step that did not run would
        // fail the checks.
        int32_t answer = -1;
        QueueDialogStep([&row](QDialog& d) {
            SetText(d, 3500, row.opened);
            return static_cast<CEnterAsteroidNameOrNumberDlg&>(d).OnOK();
        });
        QueueDialogStep([&](QDialog& d) {
            SetText(d, row.control, row.typed);
            // A changed mean anomaly gives the edit something to write: a refused edit that was
            // saved anyway would alter the file, and the accepted one must alter Pallas' record.
            SetText(d, 3505, "200");
            answer = static_cast<CAsteroidOrbitalElementsDlg&>(d).OnOK();
            // Read inside the step, while the dialog is still open. The object name of a control
            // is its id as text, which allows the comparison with row.control.
            focused = d.focusWidget() == nullptr ? QString() : d.focusWidget()->objectName();
            // A refused OnOK leaves the dialog open, so the step has to cancel it for the command
            // to return.
            return answer == 0 ? static_cast<CAsteroidOrbitalElementsDlg&>(d).OnCancel() : answer;
        });
        ASSERT_TRUE(registry.Dispatch(kCmdAsteroidElementsModify)) << row.typed;
        EXPECT_EQ(g_asteroidRecordCount, 3) << row.typed;
        if (row.message[0] != '\0') {
            EXPECT_EQ(answer, 0) << row.typed;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.typed;
            EXPECT_EQ(focused, QString::number(row.control)) << row.typed;
            EXPECT_EQ(FileBytes(g_asteroidElementPath), before) << row.typed;
        } else {
            EXPECT_EQ(answer, kDialogOk) << row.typed;
            const std::string after = FileBytes(g_asteroidElementPath);
            const size_t length = g_asteroidRecordLength;
            EXPECT_EQ(after.substr(0, length), before.substr(0, length)) << "Ceres untouched";
            // Pallas' own number counts as no duplicate, because the record being edited is left
            // out of the search.
            EXPECT_NE(after.substr(length, length), before.substr(length, length)) << "Pallas rewritten";
        }
    }
}

// Create Comet Track and Create Asteroid Track (the menu commands): the chart
// centres on the first point with its previous-centre copies (which Slew To
// Object reads), and the data box opens at the middle of the plot area.
TEST_F(AsteroidDialogsTest, ACreatedTrackCentresEveryCopyAndTheBox)
{
    WriteFixtureSeriesFiles();
    CometElements encke = FixtureEncke();
    std::snprintf(encke.designation, sizeof encke.designation, "%s", "2P");   // the dialog lists designations
    encke.perihelionYear = 1990;   // the perihelion the fixture's Julian date stands for
    encke.perihelionMonth = 10;
    encke.perihelionDay = 28.54502f;
    std::string comet;
    ASSERT_EQ(FormatCometLine(encke, nullptr, &comet), kCometWriteOk);
    ASSERT_TRUE(WriteCometFileLines({comet}));
    // Static so that the hook below, which captures nothing, can reach it. It is emptied first
    // because it would keep its contents if the test were repeated in one process.
    static std::vector<std::vector<int32_t>> boxes;
    boxes.clear();
    g_shellHooks.showDataBox = [](int32_t kind, int32_t x, int32_t y) { boxes.push_back({kind, x, y}); };
    ChartState.plotLeft = 10;
    ChartState.plotRight = 809;
    ChartState.plotTop = 20;
    ChartState.plotBottom = 619;
    CommandRegistry registry;
    ConnectTrackDialogs(registry);
    ConnectAsteroidTrackDialog(registry, nullptr);
    const struct {
        int32_t command;
        const char* asteroid;   // nullptr: the comet track
        const char* year;
        const char* month;
    } rows[] = {
        {kCmdCreateCometTrack, nullptr, "1990", "10"},
        {kCmdCreateAsteroidTrack, "ceres", "2024", "3"},
    };
    for (const auto& row : rows) {
        ClearMessageScript();
        ClearDialogScript();
        boxes.clear();
        g_minorBodyTracks.clear();
        g_trackCount = 0;
        // The comet file written above has a single line, so index 0 is the fixture's comet.
        g_trackDefaults.cometIndex = 0;
        // Odd values in the current and previous centre alike, so a copy that the command forgets
        // to update stands out.
        g_chartCentreRa = g_chartCentreRaPrev = 12345.0f;
        g_chartCentreDec = g_lastCentreDec = 777;
        QueueDialogStep([&row](QDialog& d) {
            if (row.asteroid != nullptr)
                SetText(d, 3500, row.asteroid);
            // 3501 to 3505 hold the start, 3506 to 3508 the interval and 3509 the number of
            // points: five points from the first day of the month, at a step that is not zero.
            SetText(d, 3501, row.year);
            SetText(d, 3502, row.month);
            SetText(d, 3503, "1");
            SetText(d, 3504, "0");
            SetText(d, 3505, "0");
            SetText(d, 3506, "2");
            SetText(d, 3507, "0");
            SetText(d, 3508, "0");
            SetText(d, 3509, "5");
            return row.asteroid != nullptr ? static_cast<CCreateAsteroidTrackDlg&>(d).OnOK()
                                           : static_cast<CCreateCometTrackDlg&>(d).OnOK();
        });
        ASSERT_TRUE(registry.Dispatch(row.command)) << row.command;
        ASSERT_EQ(g_minorBodyTracks.size(), 1u) << row.command << (MessagesShown().empty() ? "" : MessagesShown()[0]);
        // A reference into the track list, valid until the list is changed or cleared on the next
        // pass.
        const TrackPoint& first = g_minorBodyTracks[0].points.front();
        // Exact equality, since the centre is to be a copy of the first point and not a value
        // computed again.
        EXPECT_EQ(g_chartCentreRa, first.ra) << row.command;
        EXPECT_EQ(g_chartCentreDec, first.dec) << row.command;
        EXPECT_EQ(g_chartCentreRaPrev, first.ra) << row.command;
        EXPECT_EQ(g_lastCentreDec, first.dec) << row.command;
        // A declination of exactly 0 counts as north, sign 1.
        EXPECT_EQ(g_chartCentreDecSign, first.dec < 0 ? -1 : 1) << row.command;
        ASSERT_EQ(boxes.size(), 1u) << row.command;
        // Both edges belong to the plot area: it is 809 - 10 + 1 = 800 wide and 619 - 20 + 1 = 600
        // high, so the middle is 10 + 400 = 410 and 20 + 300 = 320. Halving 10 + 809 in whole
        // numbers would give 409.
        EXPECT_EQ(boxes[0][1], 410) << row.command;
        EXPECT_EQ(boxes[0][2], 320) << row.command;
    }
    // The fixture's TearDown does not touch this hook or the files named below, so the test clears
    // up after itself.
    g_shellHooks.showDataBox = nullptr;
    g_minorBodyTracks.clear();
    g_trackCount = 0;
    for (const char* f : {kCometFileName, "PLANETS.NDX", "PLANETS.BIN"})
        std::filesystem::remove(f);
}
