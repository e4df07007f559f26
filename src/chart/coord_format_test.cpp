// Tests of the coordinate text formats. Right ascension in 0.01 s of time,
// declination in 0.1 arc second; expected texts are Windows-1252 bytes (0xB0
// the degree sign). Texts are compared exactly, so no tolerance applies.
#include "chart/coord_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "testsupport/globals_reset.h"

namespace {

// Place counts in parameter order: decimal hours, decimal minutes of time,
// seconds of time, decimal degrees, decimal arc minutes, arc seconds.
struct Places {
    int raHours, raMinutes, raSeconds, decDegrees, decMinutes, decSeconds;
};

// The sets the program's callers pass.
constexpr Places kReadout{5, 3, 1, 4, 2, 0};     // readout strip, most data boxes
constexpr Places kFine{6, 4, 2, 5, 3, 1};
constexpr Places kFinest{7, 5, 3, 6, 4, 2};
constexpr Places kScope{4, 1, 0, 4, 1, 0};       // telescope windows, no units
constexpr Places kPrinted{5, 1, 0, 4, 0, 0};     // printed field data
constexpr Places kNegative{-1, -1, -1, -1, -1, -1};

struct Texts {
    std::string ra;
    std::string dec;
};

Texts Format(int ra, int dec, int raFormat, int decFormat, const Places& p, int degreeMark,
             int withUnits)
{
    char raText[kCoordTextBytes];
    char decText[kCoordTextBytes];
    FormatRaDecText(ra, dec, raText, decText, raFormat, decFormat, p.raHours, p.raMinutes,
                    p.raSeconds, p.decDegrees, p.decMinutes, p.decSeconds, degreeMark, withUnits);
    return {raText, decText};
}

class CoordFormatTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

struct RaCase {
    int ra;
    int notation;
    Places places;
    int withUnits;
    const char* expected;
    const char* source;
};

TEST_F(CoordFormatTest, RightAscensionTexts)
{
    const RaCase cases[] = {
        {0, 0, kReadout, 1, "00h 00m 00.0s", "worked example"},
        {0, 0, kReadout, 0, "00 00 00.0", "worked example"},
        {2007194, 0, kReadout, 1, "05h 34m 31.9s", "worked example"},
        {2007194, 0, kFine, 1, "05h 34m 31.94s", "worked example"},
        {2007194, 0, kFinest, 1, "05h 34m 31.940s", "worked example"},
        {2007194, 0, kScope, 0, "05 34 32", "0 places: width 2, 31.94 s rounded"},
        {2007194, 0, kNegative, 1, "05h 34m 32s", "negative places count as 0"},
        // Carries: 5h 34m 59.96s, 5h 59m 59.97s, 23h 59m 59.96s, 5h 34m 59.51s.
        {2009996, 0, kReadout, 1, "05h 35m 00.0s", "seconds carry into minutes"},
        {2159997, 0, kReadout, 1, "06h 00m 00.0s", "seconds and minutes carry into hours"},
        {8639996, 0, kReadout, 1, "00h 00m 00.0s", "worked example: carry to 24 h wraps to 0"},
        {2009951, 0, kScope, 0, "05 35 00", "59.51 s rounds to 60 whole seconds"},
        {2007194, 1, kReadout, 1, "05h 34.532m", "207194 / 6000 = 34.53233 min"},
        {2007194, 1, kPrinted, 0, "05 34.5", "one place, no units"},
        {2159999, 1, kReadout, 1, "06h 00.000m", "59.99983 min carries into hours"},
        {8639999, 1, kReadout, 1, "00h 00.000m", "carry to 24 h wraps to 0"},
        {4500000, 2, kReadout, 1, "12.50000h", "worked example"},
        {4500000, 2, kReadout, 0, "12.50000h", "worked example: h also without units"},
        {36000, 2, kReadout, 1, "00.10000h", "zero-padded to width 8"},
        {8639999, 2, kReadout, 1, "00.00000h", "23.99999722 h rounds to 24: wraps to 0"},
        {8639999, 2, kFinest, 1, "23.9999972h", "7 places do not reach 24"},
        {2007194, 3, kReadout, 1, "05h 34m 31.9s", "notation 3 is taken as notation 0"},
        {2007194, -1, kReadout, 1, "05h 34m 31.9s", "negative notation is taken as 0"},
        {8640000, 0, kReadout, 1, "00h 00m 00.0s", "24 h reads as 0 h"},
        {8640000 + 2007194, 2, kReadout, 1, "05.57554h", "ra taken modulo one day"},
    };
    for (const RaCase& c : cases) {
        EXPECT_EQ(Format(c.ra, 0, c.notation, 0, c.places, 0, c.withUnits).ra, c.expected)
            << "ra " << c.ra << ", notation " << c.notation << ": " << c.source;
    }
}

struct DecCase {
    int dec;
    int notation;
    Places places;
    int degreeMark;
    int withUnits;
    const char* expected;
    const char* source;
};

TEST_F(CoordFormatTest, DeclinationTexts)
{
    // 453596 is +12 deg 35' 59.6"; 467996 is +12 deg 59' 59.6"; 467999 is 12 deg 59.998'.
    const DecCase cases[] = {
        {-1, 2, kReadout, 0, 0, "-00.0000", "worked example: sign from dec, not the text"},
        {-1, 2, kReadout, 0, 1, "-00.0000\xB0", "decimal degrees with the degree sign"},
        {453596, 2, kReadout, 0, 1, "+12.5999\xB0", "453596 / 36000 = 12.599889"},
        {453596, 0, kReadout, 0, 1, "+12\xB0 36' 00\"", "worked example: never 35' 60"},
        {453596, 0, kReadout, 0, 0, "+12 36 00", "no units: no degree character"},
        {453596, 0, kFine, 0, 1, "+12\xB0 35' 59.6\"", "one place, no carry"},
        {453594, 0, kReadout, 0, 1, "+12\xB0 35' 59\"", "59.4 rounds down"},
        {0, 0, kReadout, 0, 1, "+00\xB0 00' 00\"", "plus sign also for 0"},
        {467996, 0, kReadout, 0, 1, "+13\xB0 00' 00\"", "seconds and minutes carry into degrees"},
        {-467996, 0, kReadout, 0, 1, "-13\xB0 00' 00\"", "carry on |dec|, sign kept"},
        {-3240000, 0, kReadout, 0, 1, "-90\xB0 00' 00\"", "south pole"},
        {453596, 1, kReadout, 0, 0, "+12\xB0 35.99", "worked example: degree sign stays"},
        {453596, 1, kReadout, 0, 1, "+12\xB0 35.99'", "with the minute mark"},
        {467999, 1, kReadout, 0, 1, "+13\xB0 00.00'", "59.998' carries into degrees"},
        {453596, 1, kReadout, 1, 0, "+12\xF8 35.99", "OEM degree sign, byte 248"},
        {453596, 1, kReadout, 2, 0, "+12d 35.99", "other marks write the letter d"},
        {453596, 1, kReadout, -1, 0, "+12d 35.99", "other marks write the letter d"},
        {453596, 7, kReadout, 0, 1, "+12\xB0 36' 00\"", "notation 7 is taken as notation 0"},
        {453596, -2, kReadout, 0, 1, "+12\xB0 36' 00\"", "negative notation is taken as 0"},
    };
    for (const DecCase& c : cases) {
        EXPECT_EQ(Format(0, c.dec, 0, c.notation, c.places, c.degreeMark, c.withUnits).dec,
                  c.expected)
            << "dec " << c.dec << ", notation " << c.notation << ": " << c.source;
    }
}

TEST_F(CoordFormatTest, TextsStayInsideTheBufferWhateverThePlaces)
{
    // Exactly sized buffers: the sanitizer build catches any write past them.
    const int places[] = {INT_MIN, -1, 0, 12, 13, 100, INT_MAX};
    const int values[] = {INT_MIN, -1, 0, 8639999, INT_MAX};
    for (int p : places) {
        for (int v : values) {
            for (int notation = 0; notation < 3; ++notation) {
                char raText[kCoordTextBytes];
                char decText[kCoordTextBytes];
                FormatRaDecText(v, v, raText, decText, notation, notation, p, p, p, p, p, p, 0, 1);
                EXPECT_LT(strnlen(raText, kCoordTextBytes), static_cast<size_t>(kCoordTextBytes));
                EXPECT_LT(strnlen(decText, kCoordTextBytes), static_cast<size_t>(kCoordTextBytes));
            }
        }
    }
}

TEST_F(CoordFormatTest, NullBufferIsSkipped)
{
    char decText[kCoordTextBytes];
    FormatRaDecText(2007194, 453596, nullptr, decText, 0, 0, 5, 3, 1, 4, 2, 0, 0, 1);
    EXPECT_STREQ(decText, "+12\xB0 36' 00\"");
}

struct SplitRaCase {
    int ra;
    int hours;
    int minutes;
    float seconds;
    const char* source;
};

TEST_F(CoordFormatTest, SplitRaGivesHoursMinutesAndHundredths)
{
    const SplitRaCase cases[] = {
        {2007194, 5, 34, 31.94f, "worked example"},
        {0, 0, 0, 0.0f, "zero"},
        {8639999, 23, 59, 59.99f, "last value of the day: no carry"},
        {8640000, 24, 0, 0.0f, "24 h is kept for a range's upper limit"},
    };
    for (const SplitRaCase& c : cases) {
        int h = -1;
        int m = -1;
        float s = -1.0f;
        SplitRa(c.ra, &h, &m, &s);
        EXPECT_EQ(h, c.hours) << c.source;
        EXPECT_EQ(m, c.minutes) << c.source;
        EXPECT_EQ(s, c.seconds) << c.source << " (float of the exact hundredths, compared exactly)";
    }
}

struct SplitDecCase {
    int dec;
    int degrees;
    int minutes;
    int seconds;
    const char* source;
};

TEST_F(CoordFormatTest, SplitDecRoundsSecondsHalfUpAndCarries)
{
    const SplitDecCase cases[] = {
        {-453596, 12, 36, 0, "worked example: sign dropped, rounded, carried"},
        {453594, 12, 35, 59, "59.4 rounds down"},
        {45, 0, 0, 5, "4.5 rounds half up"},
        {467996, 13, 0, 0, "seconds and minutes carry into degrees"},
        {0, 0, 0, 0, "zero"},
        {-3240000, 90, 0, 0, "south pole"},
        {INT_MIN, 59652, 19, 25, "|INT_MIN| does not overflow: 214748364.8 arc seconds"},
    };
    for (const SplitDecCase& c : cases) {
        int d = -1;
        int m = -1;
        int s = -1;
        SplitDec(c.dec, &d, &m, &s);
        EXPECT_EQ(d, c.degrees) << c.source;
        EXPECT_EQ(m, c.minutes) << c.source;
        EXPECT_EQ(s, c.seconds) << c.source;
    }
}

}  // namespace
