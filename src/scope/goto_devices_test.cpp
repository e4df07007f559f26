/*
 * Checks the goto frames byte for byte against values worked out by hand, then runs one position
 * query through a fake serial port to see the chart centred. The format tests need no link; the
 * last test uses the ScopeFixture and its message record.
 */
#include <cstring>

#include "scope/goto_devices.h"
#include "scope_test_support.h"
#include "settings/chart_state.h"

namespace {

// Reading the bytes as unsigned char keeps values above 7F to two digits; a negative char would be
// widened and overflow the pair.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

TEST(NexStarGoto, TargetWordsAndBytes)
{
    // 43200 s is half a turn, hence 8000, and 324000 arc seconds is 90 degrees, a quarter turn,
    // hence 4000. The zero rows also prove that the binary frame keeps its zero bytes.
    struct Case {
        float ra;
        int32_t dec;
        uint32_t raWord, decWord;   // source: fractions of a turn in 1/65536, truncated
        const char* gtText;
        const char* binaryHex;
    } cases[] = {
        {0.0f, 0, 0x0000, 0x0000, "R0000,0000", "5200000000"},
        {0.0f, -1800, 0x0000, 0xFFA4, "R0000,FFA4", "520000FFA4"},
        {43200.0f, 324000, 0x8000, 0x4000, "R8000,4000", "5280004000"},
    };
    for (const Case& c : cases) {
        uint32_t ra = 0, dec = 0;
        ASSERT_TRUE(NexStarTargetWords(c.ra, c.dec, &ra, &dec));
        EXPECT_EQ(ra, c.raWord);
        EXPECT_EQ(dec, c.decWord);
        EXPECT_EQ(FormatNexStarGoto(3, ra, dec), c.gtText);
        EXPECT_EQ(Hex(FormatNexStarGoto(2, ra, dec)), c.binaryHex);
    }
    uint32_t ra = 0, dec = 0;
    EXPECT_FALSE(NexStarTargetWords(86400.0f, 0, &ra, &dec)) << "24 h is a word of 65536";
}

TEST(ServoCatGoto, FramesAndCheckByte)
{
    // The last row rounds to negative zero, whose minus sign stays in the text.
    struct Case {
        double raHours, decDegrees;
        const char* text;   // bytes 0..14; source: the ServoCAT "g" command layout
    } cases[] = {
        {5.5, -5.25, "g05.500 -05.250"},
        {0.5, 12.345, "g00.500 +12.345"},
        {23.9996, 9.9996, "g00.000 +10.000"},   // rounded before formatting, the hour wrapped
        {12.0, -0.0004, "g12.000 -00.000"},
    };
    for (const Case& c : cases) {
        const std::string frame = FormatServoCatGoto(c.raHours, c.decDegrees);
        ASSERT_EQ(frame.size(), 16u) << c.text;
        EXPECT_EQ(frame.substr(0, 15), c.text);
        // Worked out again here, because CheckByte is local to the other source file.
        unsigned char x = 0;
        for (int i = 1; i <= 14; ++i)
            x ^= static_cast<unsigned char>(frame[i]);
        EXPECT_EQ(static_cast<unsigned char>(frame[15]), x) << "the check byte covers bytes 1 to 14";
    }
    const std::string stop = ServoCatStopCommand();
    EXPECT_EQ(stop.substr(0, 15), "g99.999 +99.999");
}

TEST(SkyCommanderGoto, DifferencesAndBytes)
{
    // One case above 180, one below -180 and one already in range, which must pass unchanged.
    EXPECT_FLOAT_EQ(WrapAzimuthDifference(350.0f), -10.0f);
    EXPECT_FLOAT_EQ(WrapAzimuthDifference(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(WrapAzimuthDifference(20.0f), 20.0f);
    // 1.0f is 3F800000, -10.0f is C1200000 (IEEE single, most significant byte first).
    EXPECT_EQ(Hex(FormatSkyCommanderGoto(1.0f, -10.0f)), "473F800000C1200000");
}

class ServoCatFieldTest : public ScopeFixture {};

// Kept at namespace scope so that the redraw hook's lambda can count without a capture.
int g_fieldRedraws = 0;

TEST_F(ServoCatFieldTest, ShowFieldCentresOnTheQueriedPlaceAfterARefusedReply)
{
    // The first reply is not a position: the query asks again, then the
    // chart centres on 12.5 h +45 degrees and is redrawn once.
    int queries = 0;
    // The garbage reply is 17 bytes, longer than the 16-byte minimum, so it is turned down for its
    // content and not for its length.
    Open(kScopeServoCatArgo, [&](FakeSerialTransport& port, const std::string& written) {
        ASSERT_EQ(written, "\r");
        port.Deliver(++queries == 1 ? std::string("garbage garbage!\r") : std::string(" 12.5000  45.0000\r"), 5);
    });
    // With both the marker and the readout window off, ShowEncoderScopeField has to query the
    // mount itself.
    GlobalParams.scopeShowFieldMarker = 0;
    g_scopeReadoutWindowOpen = 0;
    g_fieldRedraws = 0;
    g_scopeHooks.redrawChart = [] { ++g_fieldRedraws; };
    ShowEncoderScopeField();
    EXPECT_EQ(queries, 2);
    // 12.5 h times 3600 is 45000 s, and 45 degrees times 3600 is 162000 arc seconds; the local
    // sync is expected to add nothing here.
    EXPECT_FLOAT_EQ(g_chartCentreRa, 45000.0f);
    EXPECT_EQ(g_chartCentreDec, 162000);
    EXPECT_EQ(g_fieldRedraws, 1);
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_EQ(g_scopeLinkBusy, 0);
}

} // namespace
