/*
 * Checks the readout in three steps: the text made from given values, the font size chosen for a
 * given window, and the behaviour that depends on the telescope globals. The first two call
 * FormatReadout and ReadoutFont directly with tables of rows. The last uses ScopeFixture, because
 * mode choice and window lifetime depend on shared link and alignment state.
 */
#include "scope/readout_window.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "scope/scope_commands.h"
#include "scope_test_support.h"

namespace {

TEST(ReadoutFormat, Lines)
{
    // Rows: mode and values -> the two lines as the display shows them
    // (hours and minutes worked out by hand).
    struct Row {
        const char* what;
        ReadoutValues v;
        const char* first;
        const char* second;
    };
    auto values = [](int32_t mode, double ra, double dec) {
        ReadoutValues v;
        v.mode = mode;
        v.scopeRa = ra;
        v.scopeDec = dec;
        return v;
    };
    // In RA, 3600 - 84600 is -81000 s or -22.5 h, which wraps to +1.5 h. In Dec, 36000 - 36090 is
    // -90 arc seconds, so 1.5 minutes with the target to the north.
    ReadoutValues offset = values(kReadoutRaDecOffset, 3600.0, 36000.0);
    offset.targetRa = 86400.0 - 1800.0;   // the target half an hour west, over midnight
    offset.targetDec = 36000.0 + 90.0;
    ReadoutValues altaz = values(kReadoutAltAzOffset, 0, 0);
    altaz.scopeAlt = 30.0;
    altaz.targetAlt = 45.25;
    // 350 - 10 is 340 degrees, which must come out as the short way round, -20.
    altaz.scopeAz = 350.0;
    altaz.targetAz = 10.0;
    ReadoutValues raw = values(kReadoutRawEncoder, 0, 0);
    raw.rawA = -120;
    raw.rawB = 3999;
    ReadoutValues rawEq = raw;
    // The mount left at 0 in raw gets the az/alt labels; 2 must give RA/Dec for the same counts.
    rawEq.mount = 2;
    // Several rows sit on a carry: 86397.5 s is 23 h 59.958 min, which passes 59.949 and rolls
    // over midnight to 00 00.00, and 3599.64 arc seconds is 59.994 minutes, which becomes a full
    // degree.
    const Row rows[] = {
        {"23h59m57.5s", values(kReadoutRaDec, 86397.5, 0.0), "00 00.00 RA", "+00  0.0 Dec"},
        {"5h 35.5m", values(kReadoutRaDec, 5 * 3600 + 35 * 60 + 30, 0.0), "05 35.50 RA", "+00  0.0 Dec"},
        {"-0.5 degree", values(kReadoutRaDec, 0.0, -1800.0), "00 00.00 RA", "-00 30.0 Dec"},
        {"-0.9999 degree", values(kReadoutRaDec, 0.0, -3599.64), "00 00.00 RA", "-01  0.0 Dec"},
        {"+45 12.5", values(kReadoutRaDec, 0.0, 45 * 3600 + 750), "00 00.00 RA", "+45 12.5 Dec"},
        {"offset over midnight", offset, "+01 30.00 W", "-00 01.5 N"},
        {"no offset", [] {
             ReadoutValues v;
             v.mode = kReadoutRaDecOffset;
             return v;
         }(), " 00 00.00  ", " 00 00.0  "},
        {"alt/az offset across north", altaz, "-15.2 alt", "-20.0 az"},
        {"raw, altazimuth", raw, "az -120 counts", "alt +3999 counts"},
        {"raw, equatorial", rawEq, "RA  -120 counts", "Dec +3999 counts"},
    };
    for (const Row& r : rows) {
        const ReadoutLines lines = FormatReadout(r.v);
        EXPECT_EQ(lines.first, r.first) << r.what;
        EXPECT_EQ(lines.second, r.second) << r.what;
    }
}

TEST(ReadoutFont, LinesFitTheWindow)
{
    // Rows: window sizes and lines; the default rectangle on a 1920-pixel
    // screen is 418 x 164, where half the height would cut the labels.
    struct Row {
        const char* what;
        int width, height;
        ReadoutLines lines;
        bool fullHeight;   // wide enough for half the height
    } rows[] = {
        {"raw counts in the default window", 418, 164, {"az -1002 counts", "alt -2000 counts"}, false},
        {"position in the default window", 418, 164, {"19 50.88 RA", "+08 53.8 Dec"}, false},
        {"position in a wide window", 1400, 164, {"19 50.88 RA", "+08 53.8 Dec"}, true},
        {"a tiny window", 60, 30, {"19 50.88 RA", "+08 53.8 Dec"}, false},
    };
    for (const Row& r : rows) {
        const QFont font = ReadoutFont(r.width, r.height, r.lines);
        const QFontMetrics metrics(font);
        if (r.fullHeight)
            EXPECT_EQ(font.pixelSize(), r.height / 2) << r.what;
        else
            EXPECT_LT(font.pixelSize(), r.height / 2) << r.what;
        // At the six-pixel floor the font shrinks no further, so a line may be wider than the
        // window and its width is not checked.
        if (font.pixelSize() > 6) {
            EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(r.lines.second.c_str())), r.width - 10) << r.what;
            EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(r.lines.first.c_str())), r.width - 10) << r.what;
        }
    }
}

class ReadoutWindowTest : public ScopeFixture {};

TEST_F(ReadoutWindowTest, EncoderBoxShowsRawCountsUntilAligned)
{
    GlobalParams.scopeType = kScopeTangent;
    g_scopeDeviceSettings[kScopeTangent].option24 = kReadoutRaDec;
    g_scopeAligned = 0;
    // The stored option asks for RA/Dec, so raw counts here can only come from the missing
    // alignment.
    EXPECT_EQ(CurrentReadoutValues().mode, kReadoutRawEncoder);
    g_scopeAligned = 1;
    EXPECT_EQ(CurrentReadoutValues().mode, kReadoutRaDec);
    g_scopeAligned = 0;
}

TEST_F(ReadoutWindowTest, ClosingTheLinkClosesTheWindow)
{
    Open(kScopeSkyCommander, nullptr);
    ASSERT_EQ(CreateScopeReadoutWindow(), 1);
    // Stops the test if no window was made; otherwise the null check after closing would prove
    // nothing.
    ASSERT_NE(g_encoderWin, nullptr);
    EXPECT_EQ(g_scopeReadoutWindowOpen, 1);
    CloseScopeLink();
    EXPECT_EQ(g_encoderWin, nullptr);
    EXPECT_EQ(g_scopeReadoutWindowOpen, 0);
}

} // namespace
