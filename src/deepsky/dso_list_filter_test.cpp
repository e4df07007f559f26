// The list filter rule, the RA / Dec field reader and the filter dialogs.
#include "deepsky/dso_list_filter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "testsupport/globals_reset.h"

namespace {

// Checks the list filter in three layers: the pure predicate on filter snapshots, the RA / Dec
// text parser and unit conversions on plain values, and the dialogs driven by script. The
// predicate tests take CurrentDsoListFilter() and alter only that copy, while the dialog tests
// write the global settings and read them back. The fixture therefore resets the globals, the
// filter defaults and the message and dialog scripts before each of its tests, so no test depends
// on what another one stored.
class DsoListFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The general reset runs before the filter defaults, so that the defaults are what a test
        // starts from. Unit 0 makes the size limits arc minutes.
        ResetGlobalsForTest();
        SetDsoListFilterDefaults();
        g_dsoListSizeUnit = 0;
        ClearMessageScript();
        ClearDialogScript();
    }
};

// The baseline object that single-rule tests vary. One hour is 3600 s x 100 = 360000 and one
// degree is 3600" x 10 = 36000. sizeInArcsec stays false, so 150 means 15.0', which the filter
// compares as 900". takesCatalogueTest stays false too, so the catalogue switches have no say
// unless a test turns it on.
DsoListCandidate Galaxy()
{
    DsoListCandidate c;
    c.type = 0;
    c.ra = 360000;   // 1h
    c.dec = 36000;   // +1 degree
    c.magnitude = 120;
    c.majorAxis = 150;   // 15.0'
    c.constellation = 0;
    return c;
}

// The wrapping rows use the limits 7920000 (22h) and 720000 (2h). An object at 360000 passes
// because it is below the high limit and one at 8280000 because it is above the low one, while
// 4320000 (12h) satisfies neither. In the size rows 9000 tenths of an arc second are 900", inside
// 600" to 1200", but 250 tenths of an arc minute are 1500" and fall outside.
TEST_F(DsoListFilterTest, RuleTable)
{
    // Each row changes one thing of the default filter or of a galaxy of
    // magnitude 12.0, 15' across, at 1h +1 in Andromeda (index 0).
    struct Row {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so a row can only change
        // the filter or object passed to it.
        void (*setFilter)(DsoListFilter&);
        void (*setObject)(DsoListCandidate&);
        bool passes;   // from the filter rule as stated
    } rows[] = {
        {"defaults", [](DsoListFilter&) {}, [](DsoListCandidate&) {}, true},
        {"group marker never listed", [](DsoListFilter&) {}, [](DsoListCandidate& c) { c.type = 21; }, false},
        {"types above 20 fail", [](DsoListFilter&) {}, [](DsoListCandidate& c) { c.type = 25; }, false},
        {"type switched off", [](DsoListFilter& f) { f.typeOn[0] = false; }, [](DsoListCandidate&) {}, false},
        {"RA range wraps 22h-2h, object at 1h",
         [](DsoListFilter& f) { f.raMin = 22 * 360000; f.raMax = 2 * 360000; }, [](DsoListCandidate&) {}, true},
        {"RA range wraps 22h-2h, object at 23h",
         [](DsoListFilter& f) { f.raMin = 22 * 360000; f.raMax = 2 * 360000; },
         [](DsoListCandidate& c) { c.ra = 23 * 360000; }, true},
        {"RA range wraps 22h-2h, object at 12h",
         [](DsoListFilter& f) { f.raMin = 22 * 360000; f.raMax = 2 * 360000; },
         [](DsoListCandidate& c) { c.ra = 12 * 360000; }, false},
        {"RA limits inclusive", [](DsoListFilter& f) { f.raMin = 360000; f.raMax = 360000; },
         [](DsoListCandidate&) {}, true},
        {"RA outside but ignored", [](DsoListFilter& f) { f.raMin = 0; f.raMax = 100; f.ignoreRa = true; },
         [](DsoListCandidate&) {}, true},
        {"Dec above high", [](DsoListFilter& f) { f.decMax = 0; }, [](DsoListCandidate&) {}, false},
        {"unknown magnitude included", [](DsoListFilter&) {}, [](DsoListCandidate& c) { c.magnitude = 0; }, true},
        {"unknown magnitude excluded", [](DsoListFilter& f) { f.includeUnknownMag = false; },
         [](DsoListCandidate& c) { c.magnitude = 0; }, false},
        {"unknown magnitude, row ignored",
         [](DsoListFilter& f) { f.includeUnknownMag = false; f.ignoreMag = true; },
         [](DsoListCandidate& c) { c.magnitude = 0; }, true},
        {"fainter than limit", [](DsoListFilter& f) { f.magMax = 119; }, [](DsoListCandidate&) {}, false},
        {"size 10'-20' lists 900\" stored in arc seconds",
         [](DsoListFilter& f) { f.sizeMinArcsec = 600; f.sizeMaxArcsec = 1200; },
         [](DsoListCandidate& c) { c.majorAxis = 9000; c.sizeInArcsec = true; }, true},
        {"size 10'-20' refuses 25'", [](DsoListFilter& f) { f.sizeMinArcsec = 600; f.sizeMaxArcsec = 1200; },
         [](DsoListCandidate& c) { c.majorAxis = 250; }, false},
        {"constellation off", [](DsoListFilter& f) { f.constellationOn[0] = false; }, [](DsoListCandidate&) {}, false},
        {"constellation 127 passes", [](DsoListFilter& f) { for (bool& b : f.constellationOn) b = false; },
         [](DsoListCandidate& c) { c.constellation = 127; }, true},
    };
    for (const Row& r : rows) {
        // Filter and object are built anew for each row, so a change made by one row cannot reach
        // the next.
        DsoListFilter f = CurrentDsoListFilter();
        // The size range is opened to 0 - 599994" before the row's own change, so the 900" galaxy
        // fails on size only where a row narrows the range.
        f.sizeMinArcsec = 0;
        f.sizeMaxArcsec = 9999.9f * 60;
        DsoListCandidate c = Galaxy();
        r.setFilter(f);
        r.setObject(c);
        EXPECT_EQ(PassesDsoListFilter(f, c), r.passes) << r.what;
    }
}

// One listed designation is enough: the pair 105, 101 passes through 101 although 105 is off, and
// 105 alone fails.
TEST_F(DsoListFilterTest, CatalogueTestTakesAnyDesignation)
{
    DsoListFilter f = CurrentDsoListFilter();
    f.catalogueTest = true;
    for (bool& on : f.catalogueOn)
        on = false;
    f.catalogueOn[101] = true;   // Messier only
    // The switch table has 157 entries, so catalogue 200 has none of its own; the last entry, 156,
    // must answer for it. Using 200 directly as an index would read past the array.
    f.catalogueOn[156] = true;   // and everything from 156 up
    const uint8_t ngcAndMessier[] = {105, 101};
    const uint8_t ngcOnly[] = {105};
    const uint8_t high[] = {200};
    DsoListCandidate c = Galaxy();
    c.takesCatalogueTest = true;
    c.catalogues = ngcAndMessier;
    c.catalogueCount = 2;
    EXPECT_TRUE(PassesDsoListFilter(f, c));
    c.catalogues = ngcOnly;
    c.catalogueCount = 1;
    EXPECT_FALSE(PassesDsoListFilter(f, c));
    c.catalogues = high;
    EXPECT_TRUE(PassesDsoListFilter(f, c));
    // A MAC object takes no part in the catalogue test.
    c.catalogues = ngcOnly;
    // The same designation that failed above now passes, which shows that the flag alone takes the
    // object out of the test.
    c.takesCatalogueTest = false;
    EXPECT_TRUE(PassesDsoListFilter(f, c));
}

// The upper limits apply to the whole value, not to the first number: "24" and "+90" are accepted,
// yet one second more is refused. In "-0 30" the degrees are zero and cannot carry a sign, so the
// minus must survive in decSign for the result to mean 30' south.
TEST_F(DsoListFilterTest, RaDecFieldTable)
{
    struct Row {
        const char* ra;
        const char* dec;
        bool ok;
        // The expected numbers and the sign are compared only in rows with ok set; a refused row
        // is judged by its message.
        float h, m, s, d, dm, ds;
        int32_t sign;
        const char* message;   // the stated message of the failing field
    } rows[] = {
        {"12 30", "N 10", true, 12, 30, 0, 10, 0, 0, 1, nullptr},
        {"12", "S 10", true, 12, 0, 0, 10, 0, 0, -1, nullptr},
        {"1 2 3.5", "  -5 30", true, 1, 2, 3.5f, 5, 30, 0, -1, nullptr},
        {"24", "+90", true, 24, 0, 0, 90, 0, 0, 1, nullptr},
        {"", "+10", false, 0, 0, 0, 0, 0, 0, 1, "Invalid value for RA."},
        {"1", "x", false, 0, 0, 0, 0, 0, 0, 1, "Invalid value for Dec."},
        {"24 0 1", "0", false, 0, 0, 0, 0, 0, 0, 1, "RA is out of range.\nValid range is 0 to 24h."},
        {"0", "90 0 1", false, 0, 0, 0, 0, 0, 0, 1, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
        // Only the Dec sign in front makes a value negative: a negative
        // part would be taken from the others ("12 -30 0" as 11h 30m).
        {"12 -30 0", "0", false, 0, 0, 0, 0, 0, 0, 1, "RA is out of range.\nValid range is 0 to 24h."},
        {"12 30 -1", "0", false, 0, 0, 0, 0, 0, 0, 1, "RA is out of range.\nValid range is 0 to 24h."},
        {"-1 30", "0", false, 0, 0, 0, 0, 0, 0, 1, "RA is out of range.\nValid range is 0 to 24h."},
        {"1", "10 -30 0", false, 0, 0, 0, 0, 0, 0, 1, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
        {"1", "-5 -30", false, 0, 0, 0, 0, 0, 0, 1, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
        {"1", "S -5", false, 0, 0, 0, 0, 0, 0, 1, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
        {"1", "+0 0 -1", false, 0, 0, 0, 0, 0, 0, 1, "Dec is out of range.\nValid range is -90\xB0 to +90\xB0."},
        {"0 0 0", "-0 30", true, 0, 0, 0, 0, 30, 0, -1, nullptr},
    };
    for (const Row& r : rows) {
        // A new result for each row keeps numbers parsed earlier from satisfying a later row.
        RaDecFields v;
        const RaDecParseResult result = ParseRaDecTexts(r.ra, r.dec, &v);
        EXPECT_EQ(result.ok, r.ok) << r.ra << " / " << r.dec;
        if (r.ok) {
            EXPECT_FLOAT_EQ(v.raH, r.h);
            EXPECT_FLOAT_EQ(v.raM, r.m);
            EXPECT_FLOAT_EQ(v.raS, r.s);
            EXPECT_FLOAT_EQ(v.decD, r.d);
            EXPECT_FLOAT_EQ(v.decM, r.dm);
            EXPECT_FLOAT_EQ(v.decS, r.ds);
            EXPECT_EQ(v.decSign, r.sign) << r.dec;
        } else {
            EXPECT_STREQ(result.message, r.message);
        }
    }
}

// Drives the dialog without its opener, so OnOK's own result shows whether it would close:
// kDialogOk, or 0 with exactly one message.
TEST_F(DsoListFilterTest, SetFilterParametersOkTable)
{
    struct Row {
        int32_t field;
        const char* text;
        const char* message;   // "" when OK closes the dialog
    } rows[] = {
        {3600, "0.0", ""},
        {3601, "0.0", "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0."},
        {3601, "25.1", "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0."},
        {3600, "abc", "Invalid value for Magnitude Bright Limit."},
        {3600, "21", "Mag Bright Limit is less than Faint Limit."},
        {3603, "0.05", "Size upper limit is out of range.\nValid range is 0.1 to 9999.9."},
        {3606, "+10", "Low Dec is greater than high Dec."},
        {3605, "2 0 0", ""},   // high RA below low RA is accepted when low is raised
    };
    for (const Row& r : rows) {
        // An accepted OK stores its values in the globals, so each row starts again from the
        // defaults and an empty message list.
        SetDsoListFilterDefaults();
        ClearMessageScript();
        CSetFilterParametersDlg dlg;
        dlg.OnInitDialog();
        // Low RA goes to 22h first, so the row's high RA of 2h makes a range through 0h, which OK
        // has to accept.
        if (r.field == 3605)
            dlg.edit(3604)->setText(QStringLiteral("22 0 0"));
        // High Dec is lowered to -10 so that the row's low Dec of +10 lies above it and the order
        // check has something to refuse.
        if (r.field == 3606)
            dlg.edit(3607)->setText(QStringLiteral("-10"));
        dlg.edit(r.field)->setText(QString::fromLatin1(r.text));
        const int32_t result = dlg.OnOK();
        if (r.message[0] == '\0') {
            EXPECT_EQ(result, kDialogOk) << r.field << " " << r.text;
            EXPECT_TRUE(MessagesShown().empty());
        } else {
            EXPECT_EQ(result, 0) << r.field << " " << r.text;
            // ASSERT leaves the test at once, so element 0 is never read from an empty list.
            ASSERT_EQ(MessagesShown().size(), 1u) << r.field << " " << r.text;
            EXPECT_EQ(MessagesShown()[0], r.message);
        }
    }
    // These values come from the last row alone, because every row restores the defaults first. A
    // row added after it would break both checks.
    EXPECT_EQ(g_dsoFilterRaMin, 22 * 360000);
    EXPECT_EQ(g_dsoFilterRaMax, 2 * 360000);
}

// A magnitude of 1e10 becomes 1e11 in tenths, far beyond int32_t. NaN compares false with
// everything, so a test of the form "below low or above high" lets it through. For "1e20 -6e21 0"
// the hours give 3.6e25 and the minutes -3.6e25 hundredths, so a test of the sum alone would see
// about zero.
TEST_F(DsoListFilterTest, LimitsRefuseHugeAndNonFiniteNumbersWithTheRangeMessage)
{
    // Regression: "1e10", "inf" or "nan" reached a float-to-int conversion
    // (undefined) or slipped past the range tests.
    const char* bright = "Bright magnitude limit is out of range.\nValid range is 0.0 to 25.0.";
    const char* faint = "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0.";
    const char* lower = "Size lower limit is out of range.\nValid range is 0.0 to 9999.9.";
    const char* ra = "RA is out of range.\nValid range is 0 to 24h.";
    const char* dec = "Dec is out of range.\nValid range is -90\xB0 to +90\xB0.";
    struct Row {
        int32_t field;
        const char* text;
        const char* message;
    } rows[] = {
        {3600, "1e10", bright}, {3600, "inf", bright}, {3600, "nan", bright}, {3600, "-1e10", bright},
        {3601, "1e38", faint},  {3601, "-inf", faint}, {3602, "nan", lower},  {3602, "1e39", lower},
        // Parts that cancel in the sum are refused one by one.
        {3604, "1e20 -6e21 0", ra}, {3604, "nan", ra}, {3606, "1e20 -6e21", dec}, {3606, "inf", dec},
    };
    for (const Row& r : rows) {
        SetDsoListFilterDefaults();
        ClearMessageScript();
        const int32_t magMin = g_dsoListMagMin;
        // The step runs inside OnDbUtilLimits, while the dialog is open. Capturing r by reference
        // is sound because the opener is called in the same pass of the loop.
        QueueDialogStep([&r](QDialog& d) {
            // The cast is unchecked: the queued step must match the dialog class that the next
            // opener shows.
            auto& dlg = static_cast<CSetFilterParametersDlg&>(d);
            dlg.edit(r.field)->setText(QString::fromLatin1(r.text));
            EXPECT_EQ(dlg.OnOK(), 0) << r.field << " " << r.text;
            // OnOK has refused the input, so the step ends the dialog with Cancel. The stored
            // limit is compared only after the opener has returned.
            return static_cast<int32_t>(kDialogCancel);
        });
        OnDbUtilLimits(nullptr);
        ASSERT_EQ(MessagesShown().size(), 1u) << r.field << " " << r.text;
        EXPECT_EQ(MessagesShown()[0], r.message) << r.field << " " << r.text;
        EXPECT_EQ(g_dsoListMagMin, magMin) << "a refused field stores nothing";
    }
}

// Contrasts the dialogs: Ignore boxes and the "All" buttons for types write the globals at once,
// so Cancel needs the opener to put them back, whereas the constellation buttons change nothing
// stored until OK.
TEST_F(DsoListFilterTest, IgnoreBoxesActAtOnceAndCancelRestoresThem)
{
    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CSetFilterParametersDlg&>(d);
        // OnIgnore receives only the row number, so the box must already have its new state when
        // it is called.
        dlg.check(1021)->setChecked(true);
        dlg.OnIgnore(kIgnoreRa);
        EXPECT_EQ(g_dsoFilterIgnore[kIgnoreRa], 1);
        EXPECT_FALSE(dlg.edit(3604)->isEnabled());
        EXPECT_TRUE(dlg.check(3608)->isEnabled());
        dlg.edit(3600)->setText(QStringLiteral("5"));
        return static_cast<int32_t>(kDialogCancel);
    });
    OnDbUtilLimits(nullptr);
    EXPECT_EQ(g_dsoFilterIgnore[kIgnoreRa], 0);
    // Cancel must leave the change flag at 0; the OK further down has to be what raises it.
    EXPECT_EQ(g_dbUtilFiltersChanged, 0);

    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CSelectObjectTypesDlg&>(d);
        dlg.OnAll(false);
        return static_cast<int32_t>(kDialogCancel);
    });
    OnDbUtilTypes(nullptr);
    for (int16_t on : g_dsoListTypeOn)
        EXPECT_EQ(on, 1);

    QueueDialogStep([](QDialog& d) {
        auto& dlg = static_cast<CSelectConstellationsDlg&>(d);
        dlg.OnAll(false);
        // OnOK's result is handed on as the dialog's result, so the opener sees an accepted dialog
        // and keeps the stored switches.
        return dlg.OnOK();
    });
    OnDbUtilConstellation(nullptr);
    for (int16_t on : g_dsoConstFilter)
        EXPECT_EQ(on, 0);
    EXPECT_EQ(g_dbUtilFiltersChanged, 1);
}

// Needs no fixture, since the conversions depend only on their arguments. For example, 12h 30m
// 45.5s gives 4320000 + 180000 + 4550 = 4504550.
TEST(RaDecUnits, HundredthsOfASecondAndTenthsOfAnArcSecond)
{
    struct RaCase {
        double h, m, s;
        int32_t hundredths;
    };
    const RaCase raCases[] = {
        {0, 0, 0, 0},
        {12, 30, 45.5, 4504550},
        {5, 35, 17.3, 2011730},
        {23, 59, 59.999, 8639999},   // truncated, never carried into 24h
        {24, 0, 0, 8640000},
    };
    for (const RaCase& c : raCases)
        EXPECT_EQ(RaHundredthsOfSecond(c.h, c.m, c.s), c.hundredths) << c.h << " " << c.m << " " << c.s;
    struct DecCase {
        int32_t sign;
        double d, m, s;
        int32_t tenths;
    };
    // The sign is a separate factor so that 0 degrees 30' can be south. It is applied after
    // truncation: 5 23 28 gives 194080.05, cut to 194080 and then negated. Adding 0.05 to the
    // negative value instead would give -194079.
    const DecCase decCases[] = {
        {1, 0, 0, 0, 0},
        {1, 89, 59, 59, 3239990},
        {-1, 5, 23, 28, -194080},
        {-1, 0, 30, 0.04, -18000},
        {1, 22, 0, 52.96, 792529},
    };
    for (const DecCase& c : decCases)
        EXPECT_EQ(DecTenthsOfArcsec(c.sign, c.d, c.m, c.s), c.tenths) << c.sign * c.d << " " << c.m << " " << c.s;
}

} // namespace
