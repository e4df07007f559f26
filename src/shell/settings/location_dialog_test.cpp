/*
 * Drives the Set Location dialog by writing its fields and calling its handlers directly, then
 * checks what reached ViewParams, GlobalParams and the places file. Modal steps and message
 * answers are queued before the call that opens them, and shown messages are read back afterwards.
 * The plain fixture starts each test with reset globals and no places file. A second fixture adds
 * a main frame and connected shell hooks, so that the same dialog can be reached through the
 * command registry. File records count longitude positive to the east, while ViewParams and the
 * dialog count it positive to the west.
 */
#include "shell/settings/location_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/location_file.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "shell/main_frame.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

class LocationDialogTest : public ::testing::Test {
protected:
    // Globals, both scripts and the file outlive a single test, so each is cleared here; a
    // leftover queued step would otherwise answer the next test's dialog. The result of remove is
    // ignored because the file may well be absent.
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        std::remove(kLocationFile);
    }
    void TearDown() override { std::remove(kLocationFile); }

    // Appends one record in the file's own units: arc seconds with south and west negative, so
    // -432000 is 120 degrees West. It returns void because ASSERT_EQ needs that, and a failed
    // assert leaves only this helper while the calling test goes on.
    static void Add(int16_t region, const char* name, int32_t lat, int32_t lonEast, float offset)
    {
        LocationRecord r;
        r.region = region;
        r.name = name;
        r.latitudeArcsec = lat;
        r.longitudeArcsec = lonEast;
        r.utcOffsetHours = offset;
        ASSERT_EQ(AppendLocationRecord(kLocationFile, r), kLocationOk);
    }
    static void SetSiteName(const char* name)
    {
        // strncpy writes no terminator when the name has kLocationNameMax characters or more. The
        // zeros laid down first then end the string, which needs siteName to be longer than
        // kLocationNameMax.
        std::memset(ViewParams.siteName, 0, sizeof ViewParams.siteName);
        std::strncpy(ViewParams.siteName, name, kLocationNameMax);
    }
    // findChild gives null when no control of this type has that object name, and the callers
    // dereference the result at once, so the id must match the control's kind.
    static QRadioButton* Radio(QDialog& d, const char* id) { return d.findChild<QRadioButton*>(id); }
    static QLineEdit* Edit(QDialog& d, const char* id) { return d.findChild<QLineEdit*>(id); }
};

TEST_F(LocationDialogTest, FieldsAreReadAsTheDialogRules)
{
    // Expected values from the dialog's rules: up to three numbers, typed
    // signs ignored (the radio buttons give the sign), limits 90 and 180
    // degrees and 12 hours inclusive.
    struct Row {
        const char* what;
        const char* lat;
        const char* lon;
        const char* offset;
        bool accepted;
        const char* message;
        // Expected values in degrees as ViewParams holds them: "40 30" is 40 * 3600 + 30 * 60 =
        // 145800 arc seconds, or 40.5. The offset has no radio buttons, so unlike the angles it
        // keeps its typed sign.
        double latitude, westLongitude;
        float offsetHours;
    } rows[] = {
        {"one number", "40", "75", "-5", true, "", 40.0, 75.0, -5.0f},
        {"two numbers", "40 30", "75 15", "-5", true, "", 40.5, 75.25, -5.0f},
        {"typed minus with North", "-40 30", "75", "-5", true, "", 40.5, 75.0, -5.0f},
        {"90 0 0", "90 0 0", "180 0 0", "12.00", true, "", 90.0, 180.0, 12.0f},
        {"-12 hours", "0", "0", "-12.00", true, "", 0.0, 0.0, -12.0f},
        {"90 0 1", "90 0 1", "0", "0", false, "Latitude is out of range.\nValid range is -90 to 90.", 0, 0, 0},
        {"180 0 1", "0", "180 0 1", "0", false, "Longitude is out of range.\nValid range is 0 to 180.", 0, 0, 0},
        {"12.01 hours", "0", "0", "12.01", false, "UT Time Difference is out of range.", 0, 0, 0},
        {"blank latitude", "", "0", "0", false, "Invalid value for Latitude.", 0, 0, 0},
        {"text longitude", "0", "east", "0", false, "Invalid value for Longitude.", 0, 0, 0},
        {"blank offset", "0", "0", "", false, "Invalid value for UT Time Difference.", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClearMessageScript();
        // A marker that no accepted row produces, so a refused row that stored its latitude anyway
        // would show.
        ViewParams.siteLatitude = 1.0;
        CSetLocationDlg dialog;
        dialog.OnInitDialog();
        Edit(dialog, "1134")->setText(QString::fromLatin1(r.lat));
        Edit(dialog, "1135")->setText(QString::fromLatin1(r.lon));
        Edit(dialog, "1101")->setText(QString::fromLatin1(r.offset));
        // North and West are the positive directions in ViewParams, so the accepted rows come out
        // positive, even the one with a typed minus.
        Radio(dialog, "3500")->setChecked(true);
        Radio(dialog, "3601")->setChecked(true);
        EXPECT_EQ(dialog.OnOK() == kDialogOk, r.accepted);
        if (!r.accepted) {
            // The size is asserted before element 0 is read; a failure here ends the whole test,
            // not just this row.
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
            EXPECT_DOUBLE_EQ(ViewParams.siteLatitude, 1.0);   // nothing stored
            continue;
        }
        EXPECT_NEAR(ViewParams.siteLatitude, r.latitude, 1e-9);
        EXPECT_NEAR(ViewParams.siteLongitude, r.westLongitude, 1e-9);
        EXPECT_FLOAT_EQ(ViewParams.utcOffsetHours, r.offsetHours);
    }
}

TEST_F(LocationDialogTest, CoordinatesShowRoundedWithTheirHemispheres)
{
    CSetLocationDlg dialog;
    dialog.OnInitDialog();
    // Negative arguments mean South and East. 33.916389 * 3600 rounds to 122099 arc seconds, which
    // is 33 * 3600 + 54 * 60 + 59.
    dialog.ShowLocationControls(-33.916389, -151.283056, 10.0);   // Sydney: 33 54 59 S, 151 16 59 E
    EXPECT_EQ(Edit(dialog, "1134")->text(), QStringLiteral("33  54  59"));
    EXPECT_EQ(Edit(dialog, "1135")->text(), QStringLiteral("151  16  59"));
    EXPECT_TRUE(Radio(dialog, "3501")->isChecked());
    EXPECT_TRUE(Radio(dialog, "3600")->isChecked());
    EXPECT_EQ(Edit(dialog, "1101")->text(), QStringLiteral("10.00"));
    // A west longitude that rounds to 0 arc seconds shows West.
    dialog.ShowLocationControls(0.0, -0.0001, 0.0);
    // -0.0001 degrees is -0.36 arc seconds and rounds to 0, so the side is chosen from the rounded
    // value, not from the sign of the argument.
    EXPECT_TRUE(Radio(dialog, "3601")->isChecked());
    EXPECT_TRUE(Radio(dialog, "3500")->isChecked());
}

TEST_F(LocationDialogTest, OpeningSelectsOnlyTheSitesOwnName)
{
    // The two Houston names differ only after a common start, which catches a prefix match. Zeta
    // lies in another region and must stay out of the list, hence the count of 3 below.
    Add(44, "Houston", 107125, -343297, -6.0f);
    Add(44, "Austin", 108000, -351000, -6.0f);
    Add(44, "houston heights", 1, 1, -6.0f);
    Add(5, "Zeta", 1, 1, -8.0f);
    GlobalParams.locationRegion = 44;
    struct Row {
        const char* site;
        const char* selected;   // "" none
    } rows[] = {
        {"Houston", "Houston"},
        {"HOUSTON", "Houston"},       // the list compares without regard to case
        {"Hou", ""},                  // a prefix is not the site
        {"", ""},                     // a blank name matches nothing
        {"Dallas", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.site);
        SetSiteName(r.site);
        CSetLocationDlg dialog;
        dialog.OnInitDialog();
        ASSERT_EQ(dialog.placeList()->count(), 3);
        EXPECT_EQ(dialog.placeList()->itemText(0), QStringLiteral("Austin"));   // sorted
        const QString selected = dialog.placeList()->currentIndex() < 0 ? QString() : dialog.placeList()->currentText();
        EXPECT_EQ(selected, QString::fromLatin1(r.selected));
        // OK keeps the name when nothing is selected.
        ASSERT_EQ(dialog.OnOK(), kDialogOk);
        // A match stores the list's spelling, so "HOUSTON" becomes "Houston"; without a match the
        // old site name survives OK.
        EXPECT_STREQ(ViewParams.siteName, *r.selected != '\0' ? r.selected : r.site);
    }
}

TEST_F(LocationDialogTest, RegionChangeShowsTheSelectedPlace)
{
    Add(5, "Yreka", 150000, -440000, -8.0f);       // first in the file
    Add(5, "Alturas", 149000, -432000, -8.0f);     // first in the list
    Add(44, "Houston", 107125, -343297, -6.0f);
    CSetLocationDlg dialog;
    dialog.OnInitDialog();
    // The list index is the region number itself. The handler is then called by hand, as it would
    // run after a user's choice.
    dialog.regionList()->setCurrentIndex(5);
    dialog.OnSelchangeRegion();
    EXPECT_EQ(dialog.placeList()->currentText(), QStringLiteral("Alturas"));
    // Alturas is listed first although Yreka was written first, so the fields must follow the
    // sorted list: 149000 = 41 * 3600 + 23 * 60 + 20.
    EXPECT_EQ(Edit(dialog, "1134")->text(), QStringLiteral("41  23  20"));
    EXPECT_EQ(Edit(dialog, "1135")->text(), QStringLiteral("120  0  0"));
    EXPECT_TRUE(Radio(dialog, "3601")->isChecked());
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_STREQ(ViewParams.siteName, "Alturas");
    EXPECT_NEAR(ViewParams.siteLatitude, 149000 / 3600.0, 1e-9);
    // The record holds -432000 east; the sign turns on the way to ViewParams, giving +120.
    EXPECT_NEAR(ViewParams.siteLongitude, 120.0, 1e-9);
    EXPECT_EQ(GlobalParams.locationRegion, 5);
}

TEST_F(LocationDialogTest, StaticLocalClockKeepsItsLocalReading)
{
    ViewParams.usePcClock = 0;
    ViewParams.dateEntryInUt = 0;
    ViewParams.utcOffsetHours = -6.0f;
    // A Julian date ending in .25 is 18:00 UT, which reads 12:00 local at -6 hours.
    ViewParams.chartJd = 2460000.25;
    CSetLocationDlg dialog;
    dialog.OnInitDialog();
    Edit(dialog, "1101")->setText(QStringLiteral("-5"));
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    // 12:00 local at -5 hours is 17:00 UT, so the stored instant moves back one hour, 1/24 day.
    // The tolerance is about two steps of a double of this size.
    EXPECT_NEAR(ViewParams.chartJd, 2460000.25 - 1.0 / 24.0, 1e-9);

    // In UT the instant stays.
    ViewParams.dateEntryInUt = 1;
    // The new dialog starts from the -5 stored by the first OK, so changing to -8 would move the
    // date by three hours if the UT setting were ignored.
    CSetLocationDlg again;
    again.OnInitDialog();
    Edit(again, "1101")->setText(QStringLiteral("-8"));
    ASSERT_EQ(again.OnOK(), kDialogOk);
    EXPECT_NEAR(ViewParams.chartJd, 2460000.25 - 1.0 / 24.0, 1e-9);
}

TEST_F(LocationDialogTest, AddNewCreatesTheFileAndRefusesASecondSameName)
{
    GlobalParams.locationRegion = 0;
    CSetLocationDlg dialog;
    dialog.OnInitDialog();
    EXPECT_TRUE(MessagesShown().empty());   // a missing file lists nothing, quietly
    Edit(dialog, "1134")->setText(QStringLiteral("45 30 0"));
    Radio(dialog, "3501")->setChecked(true);
    Edit(dialog, "1135")->setText(QStringLiteral("10"));
    Radio(dialog, "3600")->setChecked(true);
    Edit(dialog, "1101")->setText(QStringLiteral("1"));
    // Queues the answer to the Add New Location dialog and so must run before OnAddNew. The step
    // keeps only the pointer, which is sound for string literals. The cast is unchecked: the next
    // dialog opened has to be CAddNewLocationDlg.
    auto name = [](const char* text) {
        QueueDialogStep([text](QDialog& d) {
            auto& add = static_cast<CAddNewLocationDlg&>(d);
            add.nameEdit()->setText(QString::fromLatin1(text));
            return add.OnOK();
        });
    };
    name("Dark site  ");
    dialog.OnAddNew();
    std::vector<LocationRecord> records;
    ASSERT_EQ(ReadLocationFile(kLocationFile, &records), kLocationOk);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Dark site");
    // South makes 45 30 0 into -(45 * 3600 + 30 * 60) = -163800, while 10 degrees East stays
    // positive in the file. The name has lost its trailing blanks.
    EXPECT_EQ(records[0].latitudeArcsec, -163800);
    EXPECT_EQ(records[0].longitudeArcsec, 36000);
    EXPECT_EQ(dialog.placeList()->currentText(), QStringLiteral("Dark site"));

    // Drops earlier messages so that the count below covers the second attempt alone.
    ClearMessageScript();
    name("Dark site");
    dialog.OnAddNew();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Name already exists.  Use the Replace function to replace.");
    ASSERT_EQ(ReadLocationFile(kLocationFile, &records), kLocationOk);
    EXPECT_EQ(records.size(), 1u);

    // Replace after Yes rewrites the selected place from the fields.
    Edit(dialog, "1134")->setText(QStringLiteral("46"));
    // The answer has to be waiting before OnReplace asks. South is still checked from above, so 46
    // is written as -(46 * 3600) = -165600.
    QueueMessageAnswer(kAnswerYes);
    dialog.OnReplace();
    ASSERT_EQ(ReadLocationFile(kLocationFile, &records), kLocationOk);
    EXPECT_EQ(records[0].latitudeArcsec, -165600);
}

TEST_F(LocationDialogTest, StoredRegionOutOfRangeIsBroughtBack)
{
    GlobalParams.locationRegion = 300;
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    // A different value in memory shows that the 0 below comes from the read: if the read left the
    // field alone, it would still be 7.
    GlobalParams.locationRegion = 7;
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_EQ(GlobalParams.locationRegion, 0);
}

// A locations.dat record whose coordinates cannot be a place (written by a
// damaged or foreign file): choosing it through the Set Location command
// names it once and leaves the fields, so OK keeps the site as it was. A
// longitude of -2147483648 was negated as an integer here.
class SetLocationCommandTest : public LocationDialogTest {
protected:
    // The base goes first because it resets the globals that the hooks and the frame then build
    // on. If OnCreate fails, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        LocationDialogTest::SetUp();
        SetProfileFileForTest("profile-location.ini");
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
    }
    // Undoes SetUp in reverse: the frame is destroyed while the hooks are still connected, and
    // then the hooks are emptied so that they do not reach later tests.
    void TearDown() override
    {
        frame.reset();
        SetProfileFileForTest("");
        g_shellHooks = ShellHooksRecord{};
        LocationDialogTest::TearDown();
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(SetLocationCommandTest, DamagedPlaceIsNamedAndLeavesTheSite)
{
    // Written as a subtraction because 2147483648 does not fit in an int, so the literal would not
    // have type int before the minus is applied.
    constexpr int32_t kIntMin = -2147483647 - 1;
    struct Row {
        const char* what;
        int32_t lat, lonEast;
        float offset;
    } rows[] = {
        {"longitude -2147483648", 107125, kIntMin, -6.0f},
        {"longitude 2147483647", 107125, 2147483647, -6.0f},
        {"latitude -2147483648", kIntMin, -343297, -6.0f},
        {"latitude 90 degrees and 1 second", 324001, -343297, -6.0f},
        {"offset not a number", 107125, -343297, std::nanf("")},
        {"offset 1e30 hours", 107125, -343297, 1e30f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::remove(kLocationFile);
        ClearMessageScript();
        ClearDialogScript();
        Add(44, "Broken", r.lat, r.lonEast, r.offset);
        // These differ from the coordinates and offsets of all the rows, so a value leaking from
        // the record into the site would be seen.
        ViewParams.siteLatitude = 40.0;
        ViewParams.siteLongitude = 100.0;
        ViewParams.utcOffsetHours = -7.0f;
        GlobalParams.locationRegion = 44;
        // Runs inside the modal dialog that Dispatch opens, so it is queued first. Setting the
        // index from code does not emit activated, which Qt sends only for a user's choice; the
        // signal is therefore emitted by hand to take the dialog's own connection.
        QueueDialogStep([](QDialog& d) {
            auto* places = d.findChild<QComboBox*>("1102");
            EXPECT_EQ(places->count(), 1);
            places->setCurrentIndex(0);
            emit places->activated(0);
            return static_cast<CSetLocationDlg&>(d).OnOK();
        });
        ASSERT_TRUE(g_commandRegistry->Dispatch(kCmdSetLocation));
        // Named once (the chart's redraw after OK may report missing data files).
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown()[0],
                  "The place \"Broken\" in locations.dat is damaged: its coordinates or UT offset are out of "
                  "range. The fields are left as they were.");
        // Counts only the damage message, since the total may include others from the redraw.
        EXPECT_EQ(std::count_if(MessagesShown().begin(), MessagesShown().end(),
                                [](const std::string& m) { return m.find("is damaged") != std::string::npos; }),
                  1);
        EXPECT_NEAR(ViewParams.siteLatitude, 40.0, 1e-9);
        EXPECT_NEAR(ViewParams.siteLongitude, 100.0, 1e-9);
        EXPECT_EQ(ViewParams.utcOffsetHours, -7.0f);
    }
}

TEST_F(LocationDialogTest, LocationArcsecIsBoundedForAnyAngle)
{
    // 596523.2356 degrees is about 2147483648.2 arc seconds, just past the int32_t range. Such
    // angles stop at 1296000, a full circle of 360 * 3600, with their sign kept, and NaN gives 0.
    struct Row {
        double degrees;
        int32_t arcsec;
    } rows[] = {
        {1.5, 5400}, {-1.5, -5400}, {596523.2356, 1296000}, {-596523.2356, -1296000},
        {1e300, 1296000}, {-1e300, -1296000}, {std::nan(""), 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LocationArcsec(r.degrees), r.arcsec) << r.degrees;
}

} // namespace
