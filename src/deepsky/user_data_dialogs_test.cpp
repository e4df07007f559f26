// Tests of "User Data Definition" and "User Data Files", and of the
// committed example excerpt imported through the dialog.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "deepsky/dso_hooks.h"
#include "deepsky/user_data_dialogs.h"
#include "deepsky/user_data_file.h"
#include "deepsky/user_data_import.h"
#include "deepsky/user_data_test_support.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "testsupport/user_input.h"

namespace {

using namespace user_data_test;

// The macro has to expand to a string literal or something else std::string can be built from. The
// finished path is later put into the file name field with QString::fromStdString, which reads it
// as UTF-8.
const std::string kExcerpt = std::string(ORVANTIS_DEEPSKY_TESTDATA) + "/localgroup_excerpt.txt";

// The first 30 galaxies of d3-celestial 0.7.35 data/lg.json: name, RA and
// Dec in the source's decimal degrees (RA given from -180 to 180).
struct SourcePlace {
    const char* name;
    // RaDegOf turns a negative value into the 0 to 360 range the records use. The thirty places
    // below all have positive longitudes.
    double lonDeg;
    double latDeg;
};
// The order is part of the test: imported records are compared with these rows by index, and index
// 20 must stay M31 because its axes and magnitude are checked separately. Adding or dropping a row
// without changing the excerpt file breaks the size check.
const SourcePlace kSourcePlaces[] = {
    {"WLM", 0.4921, -15.4608},
    {"Andromeda XVIII", 0.5604, 45.0889},
    {"Tucana IV", 0.7254, -60.8514},
    {"Andromeda XX", 1.8779, 35.1322},
    {"Andromeda XIX", 4.8838, 35.0436},
    {"IC 10", 5.0721, 59.3039},
    {"Andromeda XXVI", 5.9400, 47.9161},
    {"Cetus I", 6.5458, -11.0444},
    {"Andromeda XXV", 7.5371, 46.8519},
    {"NGC 147", 8.3004, 48.5089},
    {"Andromeda III", 8.8908, 36.4978},
    {"Cassiopeia III", 8.9975, 51.5597},
    {"Cassiopeia II", 9.1454, 49.6467},
    {"Andromeda XVII", 9.2792, 44.3222},
    {"Andromeda XXVII", 9.3629, 45.3869},
    {"NGC 185", 9.7417, 48.3375},
    {"M110", 10.0921, 41.6853},
    {"Andromeda VIII", 10.5250, 40.6167},
    {"Andromeda IV", 10.6346, 40.5719},
    {"M32", 10.6742, 40.8653},
    {"M31", 10.6846, 41.2692},
    {"Andromeda I", 11.4158, 38.0411},
    {"Andromeda XI", 11.5875, 33.8061},
    {"Andromeda XII", 11.8625, 34.3747},
    {"Andromeda XIV", 12.8958, 29.6969},
    {"Andromeda XIII", 12.9625, 33.0044},
    {"SMC", 13.1867, -72.8286},
    {"Andromeda IX", 13.2129, 43.1969},
    {"Andromeda XVI", 14.8742, 32.3767},
    {"Sculptor I", 15.0388, -33.7092},
};

// The tests share the working directory, the global definition and record tables, and the scripts
// that stand in for message boxes, modal dialogs and file dialogs. Files and scripts are therefore
// reset on both sides of each test.
class UserDataDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleaning up beforehand too covers a run that died before TearDown. A leftover definition
        // file would be picked up by ScanUserDataDefinitions and upset the counts the tests
        // expect.
        RemoveUserDataFiles();
        ClearMessageScript();
        ClearDialogScript();
        ClearFileDialogScript();
    }
    void TearDown() override
    {
        RemoveUserDataFiles();
        ClearMessageScript();
        ClearDialogScript();
        ClearFileDialogScript();
    }
};

// Finds a field by its control number, which is its object name in decimal. findChild gives null
// when no line edit has that name, and the callers use the result unchecked, so pass only numbers
// of existing edits.
QLineEdit* Edit(QDialog& dialog, int32_t id) { return dialog.findChild<QLineEdit*>(QString::number(id)); }

// Takes columns as the user types them, 1-based with the end included. The definition stores a
// 0-based start and a length, so 3 to 4 here becomes start 2, length 2.
void SetColumns(QDialog& dialog, int32_t field, int32_t first, int32_t last)
{
    Edit(dialog, kUddStartEdit + field)->setText(QString::number(first));
    Edit(dialog, kUddEndEdit + field)->setText(QString::number(last));
}

// The columns of the example files (tools/ovdata/user_data_examples.h).
void SetExampleColumns(QDialog& dialog)
{
    SetColumns(dialog, kUdRaHours, 1, 2);
    SetColumns(dialog, kUdRaMinutes, 4, 5);
    // Five columns leave room for two decimals of a second and the four columns of the arc seconds
    // for one, which is the rounding the excerpt test allows for.
    SetColumns(dialog, kUdRaSeconds, 7, 11);
    // Three columns, so the sign is read together with the two digits of the degrees.
    SetColumns(dialog, kUdDecDegrees, 13, 15);
    SetColumns(dialog, kUdDecMinutes, 17, 18);
    SetColumns(dialog, kUdDecSeconds, 20, 23);
    SetColumns(dialog, kUdMag1, 25, 29);
    SetColumns(dialog, kUdMajorAxis, 31, 36);
    SetColumns(dialog, kUdMinorAxis, 38, 43);
    // Twenty columns, below the 25 to which a designation is cut on saving, so the names in
    // kSourcePlaces come through whole.
    SetColumns(dialog, kUdDesignation, 45, 64);
}

// Maps -180 to 180 onto 0 to 360: -10 becomes 350, and values from 0 up are left alone.
double RaDegOf(double lonDeg) { return lonDeg < 0.0 ? lonDeg + 360.0 : lonDeg; }

// Differences in seconds of time and arc seconds, RA wrapped at 24 h.
void ExpectNear(const UserDataRecord& r, double raDeg, double decDeg, double raSeconds, double decArcsec,
                const char* name)
{
    // Records hold RA in hundredths of a second of time, and one degree is 86400 / 360 = 240
    // seconds. M31 at 10.6846 degrees is 2564.304 s, so a stored 256430 differs by 0.004 s.
    double dRa = r.ra / 100.0 - raDeg * 240.0;
    if (dRa > 43200.0)
        dRa -= 86400.0;
    // Needed for places just either side of 0 h: a stored 0 against 359.9999 degrees gives
    // -86399.976 s, which becomes 0.024 s once a day is added.
    if (dRa < -43200.0)
        dRa += 86400.0;
    EXPECT_LE(std::fabs(dRa), raSeconds) << name;
    // Declination is stored in tenths of an arc second and needs no wrapping. 41.2692 degrees is
    // 148569.12 arc seconds, so a stored 1485691 is 0.02 off.
    EXPECT_LE(std::fabs(r.dec / 10.0 - decDeg * 3600.0), decArcsec) << name;
}

// Neighbouring pages overlap by half: the last fifty columns of one page are the first fifty of
// the next. The numbers are column / 10, so the "10" that ends page 0 marks column 100. No fixture
// is needed because the function touches neither files nor dialogs.
TEST(UserDataRuler, FivePages)
{
    const char* const expected[] = {
        // Page 0 as the dialog's own ruler; the others worked out by its rule.
        "|...+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+...10",
        "....+....6....+....7....+....8....+....9....+...10....+...11....+...12....+...13....+...14....+...15",
        "....+...11....+...12....+...13....+...14....+...15....+...16....+...17....+...18....+...19....+...20",
        "....+...16....+...17....+...18....+...19....+...20....+...21....+...22....+...23....+...24....+...25",
        "....+...21....+...22....+...23....+...24....+...25....+...26....+...27....+...28....+...29....+...30",
    };
    for (int32_t page = 0; page < 5; ++page)
        EXPECT_EQ(UserDataRuler(page), expected[page]) << page;
}

// Each row spoils one thing in a layout that would otherwise pass, so the single message shown can
// only come from that change. OnOK must return 0 and must not go on to later checks after the
// first message.
TEST_F(UserDataDialogs, ValidationInTheOrderTheFieldsAreRead)
{
    WriteFileText("ud_v.txt", Lines({"01 02 03 +04 05 06"}));
    struct Row {
        const char* what;
        // Applied in order on top of the valid layout, so an empty text clears a field that was
        // filled before.
        std::vector<std::pair<int32_t, const char*>> set;   // control, text (after the valid layout)
        const char* message;
    };
    // "inf", "nan" and "1e39" parse as numbers, so the equinox reports its range rather than a bad
    // value; 1e39 exceeds the largest float, about 3.4e38, and nan fails every comparison, so the
    // check cannot be just "below 1600 or above 2100". A multiplier of "inf" counts as invalid
    // instead. In the "no RA" and "no Dec" rows only the start column is cleared: a blank start
    // leaves the field undefined even though its end column still holds a number.
    const Row rows[] = {
        {"no file", {{kUddFileNameEdit, ""}}, "File Name field cannot be blank."},
        {"equinox text", {{kUddEquinoxEdit, "abc"}}, "Invalid value for Equinox."},
        {"equinox typo", {{kUddEquinoxEdit, "19500"}}, "Equinox is out of range.\nValid range is 1600.0 to 2100.0."},
        {"equinox inf", {{kUddEquinoxEdit, "inf"}}, "Equinox is out of range.\nValid range is 1600.0 to 2100.0."},
        {"equinox nan", {{kUddEquinoxEdit, "nan"}}, "Equinox is out of range.\nValid range is 1600.0 to 2100.0."},
        {"equinox beyond float", {{kUddEquinoxEdit, "1e39"}}, "Equinox is out of range.\nValid range is 1600.0 to 2100.0."},
        {"first text", {{kUddFirstEdit, "x"}}, "Invalid value for First Record"},
        {"last text", {{kUddLastEdit, "?"}}, "Invalid value for Last Record"},
        {"first after last", {{kUddFirstEdit, "10"}, {kUddLastEdit, "3"}},
         "First Record number is greater that Last Record number."},
        {"start text", {{kUddStartEdit + kUdMag1, "a"}, {kUddEndEdit + kUdMag1, "5"}},
         "Invalid value for Start Column"},
        {"end blank", {{kUddStartEdit + kUdMag1, "25"}}, "Invalid value for End Column"},
        {"end before start", {{kUddStartEdit + kUdMag1, "25"}, {kUddEndEdit + kUdMag1, "20"}},
         "End Column is less than Start Column."},
        {"start 0", {{kUddStartEdit + kUdMag1, "0"}, {kUddEndEdit + kUdMag1, "3"}},
         "End Column is less than Start Column."},
        {"mag multiplier", {{kUddMultiplierEdit + 1, "x"}}, "Invalid value for Mag Multiplier"},
        {"mag multiplier inf", {{kUddMultiplierEdit + 1, "inf"}}, "Invalid value for Mag Multiplier"},
        {"size multiplier", {{kUddMultiplierEdit + 2, "x"}}, "Invalid value for Size Multiplier"},
        {"angle multiplier", {{kUddMultiplierEdit + 4, "x"}}, "Invalid value for Position Angle Multiplier"},
        {"no RA", {{kUddStartEdit + kUdRaHours, ""}}, "At least one RA field must be defined."},
        {"no Dec", {{kUddStartEdit + kUdDecDegrees, ""}}, "At least one Dec field must be defined."},
    };
    for (const Row& row : rows) {
        // MessagesShown accumulates until it is cleared, and each row expects exactly one entry.
        ClearMessageScript();
        // A new dialog for each row keeps the previous row's bad text out of this one.
        CUserDataDefinitionDlg dialog;
        dialog.OnInitDialog();
        Edit(dialog, kUddFileNameEdit)->setText(QStringLiteral("ud_v.txt"));
        SetColumns(dialog, kUdRaHours, 1, 2);
        SetColumns(dialog, kUdDecDegrees, 13, 15);
        for (const auto& [id, text] : row.set)
            Edit(dialog, id)->setText(QString::fromLatin1(text));
        EXPECT_EQ(dialog.OnOK(), 0) << row.what;
        // Fatal on purpose: back() on an empty list in the next check would be undefined
        // behaviour.
        ASSERT_EQ(MessagesShown().size(), 1u) << row.what;
        EXPECT_EQ(MessagesShown().back(), row.message) << row.what;
    }
    // The definition's name is derived from the data file's, ud_v.txt giving ud_v.UDD. Checking
    // once after the loop covers the rows together, since a file written by one of them would
    // still be there.
    EXPECT_FALSE(std::filesystem::exists("ud_v.UDD"));
}

// The way the user meets it: the dialog on the screen and OK clicked where
// the window system delivers the click. The message names the range, and the
// field has the focus with its text selected, ready for the correction.
TEST_F(UserDataDialogs, EquinoxOutOfRangeNamesTheRangeAndSelectsTheField)
{
    WriteFileText("ud_v.txt", Lines({"01 02 03 +04 05 06"}));
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    Edit(dialog, kUddFileNameEdit)->setText(QStringLiteral("ud_v.txt"));
    SetColumns(dialog, kUdRaHours, 1, 2);
    SetColumns(dialog, kUdDecDegrees, 13, 15);
    QLineEdit* equinox = Edit(dialog, kUddEquinoxEdit);
    // Below the lower limit of 1600 but a well-formed number, so the range check is reached and
    // not the one for invalid text.
    equinox->setText(QStringLiteral("1500"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Activation is asynchronous, and hasFocus is true only in the active window. Without the wait
    // the focus check below could fail even though the dialog set the focus correctly.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* ok = dialog.findChild<QPushButton*>(QString::number(kDialogOk));
    ASSERT_NE(ok, nullptr);
    // The click goes to the top-level window at the button's centre, mapped to dialog coordinates,
    // so Qt finds the target itself. A button that is covered, disabled or laid out outside the
    // window would not react, which a direct call of OnOK would not reveal.
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&dialog, ok->rect().center()));
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown().back(), "Equinox is out of range.\nValid range is 1600.0 to 2100.0.");
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(equinox->hasFocus());
    // The selection equals the whole text, so the next key typed replaces the wrong year.
    EXPECT_EQ(equinox->selectedText(), QStringLiteral("1500"));
    EXPECT_FALSE(std::filesystem::exists("ud_v.UDD"));
}

// Types text into the field with the focus as the keyboard does: a key
// pressed and released for each letter, delivered to the top-level window.
void TypeAsUser(QWidget* top, const QString& text)
{
    // Qt's key codes for Latin-1 letters are those of the capitals, hence toUpper: "ä" (U+00E4) is
    // sent as key 0xC4. What the line edit inserts is the text argument, so the case of the letter
    // is kept without a Shift modifier.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, top->windowHandle(), static_cast<Qt::Key>(c.toUpper().unicode()),
                            QString(c), Qt::NoModifier);
}

void ShowAndActivate(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // A fatal assertion may stand only in a function returning void, and it leaves just this
    // helper: the calling test records the failure but carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

void ClickOk(QDialog& dialog)
{
    auto* ok = dialog.findChild<QPushButton*>(QString::number(kDialogOk));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&dialog, ok->rect().center()));
}

// Regression: the typed name was kept as Windows-1252 bytes and the data
// file opened with them, so a file in a folder named with "ä" was never
// found. The name now stays the file system's own, is written to the .UDD
// as Windows-1252 text and read back, and the objects of the file are read
// as the command reads them after OK, and listed under the name as typed.
TEST_F(UserDataDialogs, DataFileInAFolderNamedWithAnUmlautIsFoundAfterOk)
{
    // The name is spelled as UTF-8 bytes so that the test does not depend on the encoding the
    // compiler assumes for the source.
    const std::string folder = "ud_Beobachtungen_M\xC3\xA4rz";
    const std::string dataFile = folder + "/m\xC3\xA4rz.txt";
    std::error_code error;
    // The error_code overload keeps a missing folder from throwing. The removal has to come first,
    // because create_directory returns false for a folder that already exists.
    std::filesystem::remove_all(folder, error);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    WriteFileText(dataFile, Lines({StandardLine("01 30", "-10 30", "", "", "", "", "Alpha"),
                                   StandardLine("02 15", "+20 45", "", "", "", "", "Beta")}));
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    // These columns match the text StandardLine lays out: hours and minutes, signed degrees and
    // minutes, and the designation from column 51. Seconds, magnitudes and axes stay undefined.
    SetColumns(dialog, kUdRaHours, 1, 2);
    SetColumns(dialog, kUdRaMinutes, 4, 5);
    SetColumns(dialog, kUdDecDegrees, 13, 15);
    SetColumns(dialog, kUdDecMinutes, 17, 18);
    SetColumns(dialog, kUdDesignation, 51, 75);
    ShowAndActivate(dialog);
    QLineEdit* name = Edit(dialog, kUddFileNameEdit);
    ClickAsUser(name);
    ASSERT_TRUE(name->hasFocus());
    TypeAsUser(&dialog, QString::fromUtf8(dataFile));
    // Checked before OK is clicked, so that a failure in delivering the keys is not mistaken for
    // one in storing the name.
    ASSERT_EQ(name->text(), QString::fromUtf8(dataFile));
    ClickOk(dialog);
    // The streamed front() is evaluated only when the check fails, that is when there is a
    // message, so it does not touch an empty list.
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), kDialogOk);

    // The scan rebuilds the definition table from the files on disk, so from here on the test sees
    // what was written and read back, not what the dialog still holds in memory.
    ScanUserDataDefinitions();
    ASSERT_EQ(g_userDataDefinitionCount, 1);
    // The path must be byte for byte the UTF-8 one again: "ä" goes into the file as one
    // Windows-1252 byte and has to come back as the two bytes C3 A4.
    EXPECT_STREQ(g_userDataDefinitions[0].dataFilePath, dataFile.c_str());
    ASSERT_EQ(ImportUserDataFiles(), 1);
    ASSERT_TRUE(g_userDataRecords[0].present);
    ASSERT_EQ(g_userDataRecords[0].records.size(), 2u);
    EXPECT_STREQ(g_userDataRecords[0].records[0].designation, "Alpha");
    EXPECT_STREQ(g_userDataRecords[0].records[1].designation, "Beta");
    CUserDataFilesDlg files;
    files.OnInitDialog();
    ASSERT_EQ(files.list()->count(), 1);
    EXPECT_EQ(files.list()->item(0)->text(), QString::fromUtf8(dataFile));
    // Skipped when a fatal check above ends the test early; the removal at the start of the next
    // run then clears the folder.
    std::filesystem::remove_all(folder, error);
}

// A name the .UDD cannot hold is refused where it is typed, with the field
// selected for the correction, and nothing is written.
TEST_F(UserDataDialogs, DataFileNameTheDefinitionCannotHoldIsRefused)
{
    struct Row {
        const char* what;
        std::string path;
        const char* says;
    };
    // The first literal is split before the "d" because that letter is a hex digit and would be
    // swallowed by the escape \xB3. In the second row folder and file name are each short enough
    // for a usual file system; it is the total of 3 + 130 + 1 + 1 + 130 + 4 = 269 characters that
    // is refused. Only a fragment of each message is compared, leaving the wording free.
    const Row rows[] = {
        {"a letter Windows-1252 lacks", "ud_\xC5\x81\xC3\xB3" "d\xC5\xBA/ud_x.txt", "cannot store"},
        {"longer than the field", "ud_" + std::string(130, 'a') + "/\xC3\xA4" + std::string(130, 'b') + ".txt",
         "too long"},
    };
    for (const Row& row : rows) {
        ClearMessageScript();
        CUserDataDefinitionDlg dialog;
        dialog.OnInitDialog();
        SetColumns(dialog, kUdRaHours, 1, 2);
        SetColumns(dialog, kUdDecDegrees, 13, 15);
        QLineEdit* name = Edit(dialog, kUddFileNameEdit);
        name->setText(QString::fromUtf8(row.path));
        ShowAndActivate(dialog);
        ClickOk(dialog);
        ASSERT_EQ(MessagesShown().size(), 1u) << row.what;
        EXPECT_NE(MessagesShown().back().find(row.says), std::string::npos) << row.what << ": "
                                                                               << MessagesShown().back();
        // Visibility, focus and selection are checked together, since a refusal has to leave the
        // user on the field with the rejected path still in it.
        EXPECT_TRUE(dialog.isVisible()) << row.what;
        EXPECT_TRUE(name->hasFocus()) << row.what;
        EXPECT_EQ(name->selectedText(), QString::fromUtf8(row.path)) << row.what;
        dialog.hide();
    }
    // Looks for a definition of whatever name, not a particular one, since a shortened or
    // converted path could have ended up under an unexpected file name.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().extension().string(), ".UDD") << entry.path();
}

TEST_F(UserDataDialogs, SavedDefinitionHoldsTheDialogsValues)
{
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    // The data file does not exist and need not: OnOK stores the path without opening it. The
    // definition is named after the part behind the last backslash and lands in the working
    // directory, also on systems where a backslash is no separator.
    Edit(dialog, kUddFileNameEdit)->setText(QStringLiteral("C:\\catalogues\\ud_mine.dat"));
    SetColumns(dialog, kUdRaHours, 3, 4);
    // Seconds alone meet the rule that at least one Dec field is defined; degrees are not
    // required.
    SetColumns(dialog, kUdDecSeconds, 10, 14);
    SetColumns(dialog, kUdDesignation, 20, 59);   // 40 columns: cut to 25
    // The dialog counts records from 1 and the definition from 0, so 3 and 10 are stored as 2 and
    // 9.
    Edit(dialog, kUddFirstEdit)->setText(QStringLiteral("3"));
    Edit(dialog, kUddLastEdit)->setText(QStringLiteral("10"));
    // The trailing blanks are there to be trimmed: the label is read back as "Spectral type".
    Edit(dialog, kUddLabelEdit + 2)->setText(QStringLiteral("Spectral type     "));
    Edit(dialog, kUddMultiplierEdit + 0)->setText(QStringLiteral("0.1"));
    dialog.findChild<QComboBox*>(QString::number(kUddTypeList))->setCurrentIndex(18);
    dialog.findChild<QComboBox*>(QString::number(kUddUnitsList))->setCurrentIndex(1);
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    UserDataDefinition d;
    ASSERT_EQ(ReadUserDataDefinitionFile("ud_mine.UDD", &d), kUddOk);
    EXPECT_STREQ(d.dataFilePath, "C:\\catalogues\\ud_mine.dat");
    EXPECT_STREQ(d.definitionFileName, "ud_mine.UDD");
    EXPECT_EQ(d.dataTypeIndex, 18);
    // The style is a number of its own, not the list position: entry 18 of the type list is stored
    // with style 27.
    EXPECT_EQ(d.styleIndex, 27);
    EXPECT_EQ(d.sizeUnits, kUdArcsec);
    EXPECT_EQ(d.firstRecord, 2);
    EXPECT_EQ(d.lastRecord, 9);
    EXPECT_EQ(d.enabled, 1);
    EXPECT_EQ(d.columnStart[kUdRaHours], 2);
    EXPECT_EQ(d.columnLength[kUdRaHours], 2);
    EXPECT_EQ(d.columnLength[kUdDesignation], 25);
    // A field left blank is stored with start -1, which tells it from a field beginning in the
    // first column, stored as 0.
    EXPECT_EQ(d.columnStart[kUdMag1], -1);
    EXPECT_STREQ(d.fieldLabels[2], "Spectral type");
    EXPECT_FLOAT_EQ(d.magMultiplier1, 0.1f);
    // A blank multiplier is stored as -1, so "not given" stays distinct from a factor the user
    // typed.
    EXPECT_FLOAT_EQ(d.magMultiplier2, -1.0f);
}

TEST_F(UserDataDialogs, AsksBeforeReplacingTheDefinitionOfAnotherDataFile)
{
    UserDataDefinition other = Definition("elsewhere/ud_cat.txt");
    SetStandardFields(&other);
    // The lower-case extension is deliberate: the dialog writes ".UDD" for a new file, yet it must
    // recognise this one as the definition of the same name.
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_cat.udd", other), kUddOk);
    // Runs a whole save with a new dialog each time, so the three attempts differ only in the
    // queued answer and in what is already on disk.
    auto save = [](const char* path) {
        CUserDataDefinitionDlg dialog;
        dialog.OnInitDialog();
        Edit(dialog, kUddFileNameEdit)->setText(QString::fromLatin1(path));
        SetColumns(dialog, kUdRaHours, 1, 2);
        SetColumns(dialog, kUdDecDegrees, 13, 15);
        return dialog.OnOK();
    };
    // The answer must be queued before the save, as OnOK asks its question while it runs.
    QueueMessageAnswer(kAnswerNo);
    EXPECT_EQ(save("ud_cat.txt"), 0) << "No keeps the dialog open";
    ASSERT_EQ(MessagesShown().size(), 1u);
    UserDataDefinition d;
    ASSERT_EQ(ReadUserDataDefinitionFile("ud_cat.udd", &d), kUddOk);
    EXPECT_STREQ(d.dataFilePath, "elsewhere/ud_cat.txt");
    QueueMessageAnswer(kAnswerYes);
    EXPECT_EQ(save("ud_cat.txt"), kDialogOk);
    ASSERT_EQ(ReadUserDataDefinitionFile("ud_cat.udd", &d), kUddOk) << "written over the name found";
    EXPECT_STREQ(d.dataFilePath, "ud_cat.txt");
    // Where file names ignore case both spellings exist but are one file, which equivalent
    // confirms. Where case counts, the upper-case name must not exist at all, or the user would
    // have two definitions for one data file.
    EXPECT_FALSE(std::filesystem::exists("ud_cat.UDD") && !std::filesystem::equivalent("ud_cat.UDD", "ud_cat.udd"));
    ClearMessageScript();
    // The file now describes ud_cat.txt itself, so nothing of another data file is at stake. No
    // answer is queued for this save.
    EXPECT_EQ(save("ud_cat.txt"), kDialogOk) << "the same data file again: no question";
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(UserDataDialogs, ImportUddFillsTheControls)
{
    UserDataDefinition d = Definition("ud_loaded.txt", 2);
    SetStandardFields(&d);
    d.equinox = 1950.0f;
    // Stored numbers are one lower than those shown: 2 appears as 3, and -1 for the last record
    // appears as 0.
    d.firstRecord = 2;
    d.lastRecord = -1;
    d.majorAxisMultiplier = 60.0f;
    std::snprintf(d.fieldLabels[0], kUserDataLabelBytes, "Distance");
    ASSERT_EQ(WriteUserDataDefinitionFile("ud_loaded.udd", d), kUddOk);
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    // Typed before the import to prove that loading a definition leaves a name already in the
    // field alone, although the definition carries ud_loaded.txt.
    Edit(dialog, kUddFileNameEdit)->setText(QStringLiteral("ud_keep.txt"));
    QueueFileDialogAnswer({true, std::filesystem::absolute("ud_loaded.udd").string(), 1});
    dialog.OnImportDefinition();
    ASSERT_EQ(FileDialogsShown().size(), 1u);
    EXPECT_EQ(FileDialogsShown()[0].title, "User Data Definition Files");
    EXPECT_EQ(dialog.findChild<QComboBox*>(QString::number(kUddTypeList))->currentIndex(), 2);
    EXPECT_EQ(Edit(dialog, kUddEquinoxEdit)->text(), QStringLiteral("1950.0"));
    EXPECT_EQ(Edit(dialog, kUddFirstEdit)->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(dialog, kUddLastEdit)->text(), QStringLiteral("0"));
    EXPECT_EQ(Edit(dialog, kUddStartEdit + kUdDesignation)->text(), QStringLiteral("51"));
    // The end column is start + length of the stored form: 50 + 25 = 75, while the start is shown
    // as 50 + 1 = 51.
    EXPECT_EQ(Edit(dialog, kUddEndEdit + kUdDesignation)->text(), QStringLiteral("75"));
    EXPECT_EQ(Edit(dialog, kUddMultiplierEdit + 2)->text(), QStringLiteral("60.00"));
    EXPECT_EQ(Edit(dialog, kUddMultiplierEdit + 0)->text(), QString());
    EXPECT_EQ(Edit(dialog, kUddLabelEdit)->text(), QStringLiteral("Distance"));
    EXPECT_EQ(Edit(dialog, kUddFileNameEdit)->text(), QStringLiteral("ud_keep.txt")) << "a typed name stays";
}

TEST_F(UserDataDialogs, LargestLineNumbersOfAFileShowWithoutOverflow)
{
    // The reader takes any line number from -1 up: the largest must show as
    // itself plus one, not wrap.
    UserDataDefinition d = Definition("ud_big.txt", 0);
    SetStandardFields(&d);
    // INT32_MAX + 1 does not fit in 32 bits, so the sum has to be formed in a wider type.
    // FillFromDefinition is called directly, so no file is involved.
    d.firstRecord = INT32_MAX;
    d.lastRecord = INT32_MAX;
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    dialog.FillFromDefinition(d);
    EXPECT_EQ(Edit(dialog, kUddFirstEdit)->text(), QStringLiteral("2147483648"));
    EXPECT_EQ(Edit(dialog, kUddLastEdit)->text(), QStringLiteral("2147483648"));
}

TEST_F(UserDataDialogs, PreviewFollowsTheArrows)
{
    std::vector<std::string> lines = {"# comment", "# ruler"};
    // Each record has 2 + 70 characters, then "|" in column 73, "COLUMN74" starting in the column
    // it names, and 40 more, 121 in all. The leading number tells the records apart when scrolling
    // down, the marker shows the shift when paging right.
    for (int i = 1; i <= 4; ++i)
        lines.push_back("L" + std::to_string(i) + std::string(70, '-') + "|COLUMN74" + std::string(40, '='));
    WriteFileText("ud_preview.txt", Lines(lines));
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    Edit(dialog, kUddFileNameEdit)->setText(QStringLiteral("ud_preview.txt"));
    // The preview starts at the first record, so the two comment lines are passed over and L1
    // comes first.
    Edit(dialog, kUddFirstEdit)->setText(QStringLiteral("3"));
    // Reads the label anew at each call, because the arrows replace its text.
    auto line1 = [&] { return dialog.findChild<QLabel*>(QString::number(kUddPreviewLine1))->text(); };
    auto line2 = [&] { return dialog.findChild<QLabel*>(QString::number(kUddPreviewLine2))->text(); };
    auto ruler = [&] { return dialog.findChild<QLabel*>(QString::number(kUddRuler))->text(); };
    dialog.OnArrowDown();   // nothing before a preview was shown
    EXPECT_EQ(dialog.lineOffset, 0);
    dialog.ShowPreview();
    EXPECT_TRUE(line1().startsWith(QStringLiteral("L1")));
    EXPECT_TRUE(line2().startsWith(QStringLiteral("L2")));
    EXPECT_EQ(ruler().toStdString(), UserDataRuler(0));
    dialog.OnArrowRight();
    EXPECT_EQ(dialog.columnPage, 1);
    // Page 1 begins at column 51. Of the 72 characters before the marker 50 are scrolled off,
    // which leaves 22 dashes.
    EXPECT_TRUE(line1().startsWith(QString(22, QLatin1Char('-')) + QStringLiteral("|COLUMN74"))) << line1().toStdString();
    EXPECT_EQ(ruler().toStdString(), UserDataRuler(1));
    dialog.OnArrowRight();
    dialog.OnArrowRight();
    EXPECT_EQ(dialog.columnPage, 3) << "lines of 121 characters reach page 3";
    // One press more than the page limit allows: the page must stay at 3 instead of running on
    // past the text.
    dialog.OnArrowRight();
    EXPECT_EQ(dialog.columnPage, 3);
    dialog.OnArrowLeft();
    dialog.OnArrowLeft();
    dialog.OnArrowLeft();
    dialog.OnArrowDown();
    EXPECT_TRUE(line1().startsWith(QStringLiteral("L2")));
    // Two more presses reach the last record. Nothing follows it, so the second line must be
    // emptied rather than keep its old text.
    dialog.OnArrowDown();
    dialog.OnArrowDown();
    EXPECT_TRUE(line1().startsWith(QStringLiteral("L4")));
    EXPECT_TRUE(line2().isEmpty());
    dialog.OnArrowUp();
    dialog.OnArrowUp();
    dialog.OnArrowUp();
    // Three presses undo the three downward ones; this fourth must stop at offset 0 and not go to
    // a line before the first record.
    dialog.OnArrowUp();
    EXPECT_EQ(dialog.lineOffset, 0) << "back to the first record";
    EXPECT_TRUE(line1().startsWith(QStringLiteral("L1")));
    Edit(dialog, kUddFileNameEdit)->setText(QStringLiteral("ud_missing.txt"));
    dialog.ShowPreview();
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Error opening file ud_missing.txt.");
}

TEST_F(UserDataDialogs, ExcerptDefinedThroughTheDialogImportsTheSourcePlaces)
{
    CUserDataDefinitionDlg dialog;
    dialog.OnInitDialog();
    // The step must be queued before RunModalDialog, which runs it in place of the user. It
    // returns what OnOK returns, so a validation failure shows up in the assertion on the modal
    // result.
    QueueDialogStep([](QDialog& d) {
        Edit(d, kUddFileNameEdit)->setText(QString::fromStdString(kExcerpt));
        SetExampleColumns(d);
        Edit(d, kUddFirstEdit)->setText(QStringLiteral("3"));   // two comment lines
        return static_cast<CUserDataDefinitionDlg&>(d).OnOK();
    });
    ASSERT_EQ(RunModalDialog(dialog), kDialogOk);
    ScanUserDataDefinitions();
    ASSERT_EQ(g_userDataDefinitionCount, 1);
    ASSERT_EQ(ImportUserDataFiles(), 1);
    // A reference into the global table: another scan or import could invalidate it, so neither
    // may be added before the last use below.
    const std::vector<UserDataRecord>& records = g_userDataRecords[0].records;
    ASSERT_EQ(records.size(), std::size(kSourcePlaces));
    for (size_t i = 0; i < records.size(); ++i) {
        const SourcePlace& s = kSourcePlaces[i];
        // Comparing names by index also proves that the import keeps the order of the file and
        // skips no line.
        EXPECT_STREQ(records[i].designation, s.name);
        // The file rounds to 0.01 s and 0.1"; the tolerances of the data.
        ExpectNear(records[i], RaDegOf(s.lonDeg), s.latDeg, 0.05, 0.5, s.name);
    }
    EXPECT_EQ(g_userDataDefinitions[0].recordCount, 30);
    EXPECT_NEAR(records[20].majorAxis, 190.0f, 1e-3) << "M31's axes";
    EXPECT_NEAR(records[20].mag1, 4.4f, 1e-4);
}

TEST_F(UserDataDialogs, Equinox1950ComesBackToJ2000)
{
    // The excerpt's places precessed to the mean equinox B1950.0 with ERFA's
    // IAU 1976 precession matrix, written with enough decimals, then imported
    // with equinox 1950: the J2000 places come back within the storage units.
    double rp[3][3];
    // 2433282.4235 is the Julian Date of B1950.0. The matrix leads from J2000 to that date, the
    // reverse of what the importer must do, so an error in the importer's direction would double
    // the shift instead of cancelling it.
    eraPmat76(2433282.4235, 0.0, rp);
    std::vector<std::string> lines;
    for (const SourcePlace& s : kSourcePlaces) {
        double v[3];
        eraS2c(RaDegOf(s.lonDeg) * ERFA_DD2R, s.latDeg * ERFA_DD2R, v);
        double w[3];
        eraRxp(rp, v, w);
        double ra = 0.0;
        double dec = 0.0;
        eraC2s(w, &ra, &dec);
        char line[80];
        // eraC2s gives RA between -pi and pi, and precession takes places just after 0 h, such as
        // WLM, back below it; eraAnp lifts them to just under 24 h. Dividing degrees by 15 gives
        // hours. The format fixes the layout used below: RA in columns 1 to 12, Dec in 14 to 26.
        std::snprintf(line, sizeof line, "%12.8f %+13.8f %s", eraAnp(ra) * ERFA_DR2D / 15.0, dec * ERFA_DR2D,
                      s.name);
        lines.push_back(line);
    }
    WriteFileText("ud_b1950.txt", Lines(lines));
    UserDataDefinition d = Definition("ud_b1950.txt");
    // One field holds the whole coordinate as decimal hours, with no minutes or seconds defined,
    // and the same goes for decimal degrees below.
    SetField(&d, kUdRaHours, 1, 12);
    SetField(&d, kUdDecDegrees, 14, 26);
    d.equinox = 1950.0f;
    UserDataTable t;
    ASSERT_TRUE(ImportUserDataFile(d, &t));
    ASSERT_EQ(t.records.size(), std::size(kSourcePlaces));
    for (size_t i = 0; i < t.records.size(); ++i) {
        const SourcePlace& s = kSourcePlaces[i];
        // The limits are two storage units each: 0.01 s of RA and 0.1 arc seconds of Dec. They are
        // tighter than for the excerpt because eight decimals add practically no rounding.
        ExpectNear(t.records[i], RaDegOf(s.lonDeg), s.latDeg, 0.02, 0.2, s.name);
    }
}

TEST_F(UserDataDialogs, FilesDialogSwitchesFilesOnAndOff)
{
    WriteFileText("ud_f1.txt", Lines({StandardLine("01", "+01", "", "", "", "", "A")}));
    WriteFileText("ud_f2.txt", Lines({StandardLine("02", "+02", "", "", "", "", "B")}));
    for (const char* name : {"ud_f1", "ud_f2"}) {
        UserDataDefinition d = Definition(std::string(name) + ".txt");
        SetStandardFields(&d);
        // One file starts enabled and the other disabled, so swapping them in the dialog exercises
        // freeing and importing in a single OK.
        d.enabled = std::string(name) == "ud_f1" ? 1 : 0;
        ASSERT_EQ(WriteUserDataDefinitionFile(std::string(name) + ".udd", d), kUddOk);
    }
    // The scan has to come first: both the import and the dialog's list work from the table it
    // fills.
    ScanUserDataDefinitions();
    ASSERT_EQ(ImportUserDataFiles(), 1);
    CUserDataFilesDlg dialog;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("ud_f1.txt"));
    EXPECT_EQ(dialog.list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.list()->item(1)->checkState(), Qt::Unchecked);
    dialog.list()->item(0)->setCheckState(Qt::Unchecked);
    dialog.list()->item(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(g_userDataDefinitions[0].enabled, 0);
    EXPECT_EQ(g_userDataDefinitions[1].enabled, 1);
    EXPECT_EQ(g_userDataEnabledCount, 1);
    // Switching a file off must release its objects at once, while its definition stays in the
    // table at the same index.
    EXPECT_FALSE(g_userDataRecords[0].present);
    ASSERT_TRUE(g_userDataRecords[1].present);
    EXPECT_EQ(g_userDataRecords[1].records.size(), 1u);
}

TEST_F(UserDataDialogs, UnusableDefinitionIsNamedOnceAndKeptBesideBeforeASave)
{
    // Regression: a definition the reader refuses (an equinox outside
    // 1600-2100) or a damaged one vanished from the lists without a word,
    // and saving the same name wrote over the user's file.
    WriteFileText("ud_old.txt", Lines({StandardLine("01", "+01", "", "", "", "", "A")}));
    WriteFileText("ud_cut.txt", Lines({StandardLine("02", "+02", "", "", "", "", "B")}));
    UserDataDefinition old = Definition("ud_old.txt");
    SetStandardFields(&old);
    old.equinox = 1500.0f;
    // The encoder does not refuse the equinox of 1500, which makes it possible to build a file
    // only the reader rejects.
    const std::vector<uint8_t> oldBytes = EncodeUserDataDefinition(old);
    const std::string refused(oldBytes.begin(), oldBytes.end());
    WriteFileText("ud_old.udd", refused);
    // Keeps 600 of the file's bytes, so the shortened file must be reported for its length even
    // though it stems from the same refused definition.
    const std::string damaged = refused.substr(0, 600);
    WriteFileText("ud_cut.udd", damaged);
    // Routes the scan's messages into ShowMessage, so that MessagesShown records them. The hook is
    // global and the fixture does not reset it, hence the assignment of nullptr at the end of the
    // test.
    g_dsoHooks.showMessage = [](const char* text) { (void)ShowMessage(text, kButtonsOk); };

    struct Row {
        const char* file;
        const char* reason;
    };
    // The rows stand in the order in which the messages are expected, ud_cut before ud_old, since
    // the loop below pairs them by index.
    const Row rows[] = {
        {"ud_cut.udd", "damaged: it is shorter than 1128 bytes"},
        {"ud_old.udd", "its equinox (1500.0) is outside 1600 to 2100"},
    };
    ScanUserDataDefinitions();
    ScanUserDataDefinitions();   // a rescan says nothing new
    EXPECT_EQ(g_userDataDefinitionCount, 0);
    ASSERT_EQ(MessagesShown().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(MessagesShown()[i], std::string("User data definition file ") + rows[i].file +
                                          " cannot be used: " +
                                          (i == 0 ? "the file is " : "") + rows[i].reason +
                                          ".\nIts objects are not shown. The file is left as it is until a "
                                          "definition is saved under its name; it is then kept beside as a copy "
                                          "first.");
    }
    EXPECT_EQ(ReadFileText("ud_old.udd"), refused);
    EXPECT_EQ(ReadFileText("ud_cut.udd"), damaged);

    // Saving a definition of the same data files keeps each old file beside,
    // and says so as it is done.
    for (const char* dataFile : {"ud_old.txt", "ud_cut.txt"}) {
        // Earlier messages stay in the list, so the save is measured against this count. Exactly
        // one more is allowed: the notice about the kept copy, without a question about replacing
        // the file.
        const size_t shown = MessagesShown().size();
        QueueDialogStep([dataFile](QDialog& d) {
            auto& dialog = static_cast<CUserDataDefinitionDlg&>(d);
            Edit(dialog, kUddFileNameEdit)->setText(QString::fromLatin1(dataFile));
            SetColumns(dialog, kUdRaHours, 1, 2);
            SetColumns(dialog, kUdDecDegrees, 13, 15);
            return dialog.OnOK();
        });
        CUserDataDefinitionDlg dialog;
        dialog.OnInitDialog();
        ASSERT_EQ(RunModalDialog(dialog), kDialogOk) << dataFile;
        // Both base names, ud_old and ud_cut, are six characters long; a data file with a longer
        // name would need another way to derive the definition's name.
        const std::string udd = std::string(dataFile).substr(0, 6) + ".udd";
        ASSERT_EQ(MessagesShown().size(), shown + 1) << dataFile;
        EXPECT_EQ(MessagesShown().back(), "User data definition file " + udd +
                                              " could not be used; before it is written over it was kept as " + udd +
                                              ".bad.");
    }
    // Compared byte for byte, so the copy must be the user's original and not a re-encoded
    // definition.
    EXPECT_EQ(ReadFileText("ud_old.udd.bad"), refused);
    EXPECT_EQ(ReadFileText("ud_cut.udd.bad"), damaged);
    ScanUserDataDefinitions();
    EXPECT_EQ(g_userDataDefinitionCount, 2);
    g_dsoHooks.showMessage = nullptr;
}

// The name of an unusable definition file is shown in the program's code
// page, as the kept-copy message shows it.
TEST_F(UserDataDialogs, AnUnusableDefinitionIsNamedThroughTheCodePage)
{
    const char* name = "B\xC3\xA4r.udd";
    // 600 bytes are fewer than the 1128 a definition needs, so the file is refused whatever it
    // contains.
    WriteFileText(name, std::string(600, 'x'));
    g_dsoHooks.showMessage = [](const char* text) { (void)ShowMessage(text, kButtonsOk); };
    ScanUserDataDefinitions();
    ASSERT_EQ(MessagesShown().size(), 1u);
    // The name on disk has the two UTF-8 bytes C3 A4 where the message must have the single byte
    // E4. rfind with position 0 tests only the beginning, leaving the reason that follows open.
    EXPECT_EQ(MessagesShown()[0].rfind("User data definition file B\xE4r.udd cannot be used: ", 0), 0u)
        << MessagesShown()[0];
    EXPECT_EQ(ReadFileText(name), std::string(600, 'x'));
    // This file lacks the "ud_" prefix used by the other tests, so the test removes it by name
    // itself.
    std::remove(name);
    g_dsoHooks.showMessage = nullptr;
}

}  // namespace
