/*
 * Checks the serial exchange with a telescope against a fake port on a virtual clock, and the text
 * and word conversions against fixed tables. The fixture tests follow one path: Open installs a
 * port with a scripted answer, SetScopeCommand stores the command and returns its byte count, and
 * SendAndReceiveScope takes that count and runs the exchange. Results are then read from the
 * return code, the shared globals and the port's own records. Loops that open a link close it
 * again before the next case. The conversion tests call pure functions and need no port.
 */
#include <cstring>

#include "scope/lx200.h"
#include "scope/scope_reply.h"
#include "scope_test_support.h"

namespace {

using ScopeLinkTest = ScopeFixture;

// A device that answers every write with a fixed text after 5 ms.
FakeSerialTransport::Responder Answer(const std::string& reply)
{
    // The text is captured by value because the responder runs at later writes, when the caller's
    // string may already be gone.
    return [reply](FakeSerialTransport& port, const std::string&) { port.Deliver(reply, 5); };
}

TEST_F(ScopeLinkTest, ShortReplyIsAcceptedOnlyOnTheLastAttempt)
{
    GlobalParams.handControl.highPrecision = 1;
    // The same short text answers both attempts, so the exchange can succeed only by accepting it
    // in the end.
    FakeSerialTransport* port = Open(0, Answer("12:34:5#"));   // one byte short of "12:34:56#"
    const int32_t n = SetScopeCommand("#:GR#");
    // 9 is the full reply length with its '#', and the final 2 is the number of attempts. The
    // eight bytes received fall one short, so the first attempt is repeated.
    EXPECT_EQ(SendAndReceiveScope(kReplyRa, n, 9, 1000, 50, 2), kScopeOk);
    ASSERT_EQ(port->writes.size(), 2u) << "the first short reply causes a second attempt";
    // The single digit after the last colon is read as 5 seconds, giving 45245 seconds of time.
    EXPECT_FLOAT_EQ(g_scopeRa, 12 * 3600 + 34 * 60 + 5);
    EXPECT_STREQ(g_scopeReply, "") << "a successful exchange clears the reply";
}

TEST_F(ScopeLinkTest, ExchangeFailuresGiveTheirCodes)
{
    struct Case {
        const char* what;
        std::string reply;        // what the device answers
        bool failPurge;
        bool failWrite;
        ScopeStatus expected;     // source: the exchange's code table
    } cases[] = {
        {"purge fails", "12:34:56#", true, false, kScopeExchangePurgeFailed},
        {"write fails", "12:34:56#", false, true, kScopeExchangeWriteFailed},
        {"silent device", "", false, false, kScopeExchangeReadFailed},
        {"reply of no format is refused", "garbage!#", false, false, kScopeBadReply},
        {"hours out of range", "25:00:00#", false, false, kScopeBadReply},
    };
    GlobalParams.handControl.highPrecision = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null responder leaves the writes unanswered, which makes the silent device.
        FakeSerialTransport* port = Open(0, c.reply.empty() ? nullptr : Answer(c.reply));
        port->failPurge = c.failPurge;
        port->failWrite = c.failWrite;
        // -1 lies outside the 0..86400 range of a right ascension, so a value stored by a failed
        // exchange would show.
        g_scopeRa = -1.0f;
        const int32_t n = SetScopeCommand("#:GR#");
        EXPECT_EQ(SendAndReceiveScope(kReplyRa, n, 9, 1000, 50, 2), c.expected);
        EXPECT_FLOAT_EQ(g_scopeRa, -1.0f) << "nothing stored from a failed exchange";
        CloseScopeLink();
    }
}

TEST_F(ScopeLinkTest, ChatterIsDrainedWithinTheLimit)
{
    FakeSerialTransport* port = Open(0, nullptr);
    // The chatter lasts far longer than the 300 ms limit, so the drain has to end by its time
    // limit and not by waiting for silence.
    port->Deliver(std::string(5000, '~'), 0, 10);   // a byte every 10 ms for 50 s
    const uint32_t start = VirtualNow();
    EXPECT_EQ(DrainScopePort(300), kScopeOk);
    const uint32_t took = VirtualNow() - start;
    EXPECT_GE(took, 300u);
    // The limit may be passed during a round that has already begun, hence the allowance of 3 x 30
    // ms, up to 390 ms in total.
    EXPECT_LE(took, 300u + 3 * 30u) << "one more purge-wait-read-wait round at most";
    EXPECT_EQ(g_scopeReply[0], '\0');
}

TEST_F(ScopeLinkTest, ModemLinesFollowTheDeviceType)
{
    for (int32_t type = 0; type < kScopeDeviceTypes; ++type) {
        if (type == kScopeFileInterface)
            continue;
        FakeSerialTransport* port = Open(type, nullptr);
        // These are the same three types that the poll queries with a bare carriage return. They
        // need DTR and RTS low; the other types tested here need both high.
        const bool low = type == 4 || type == 9 || type == 10;   // Sky Commander and ServoCAT
        EXPECT_EQ(port->dtr, !low) << type;
        EXPECT_EQ(port->rts, !low) << type;
        EXPECT_EQ(port->devicePath, "/dev/ttyUSB0") << "port 1 by default";
        CloseScopeLink();
    }
}

TEST_F(ScopeLinkTest, PortNumberMapsThroughTheProfile)
{
    // The mapping has to be stored before Open, which turns the port number into the device path.
    ASSERT_TRUE(WriteSerialDevicePath(3, "/tmp/scope-pty"));
    g_scopeDeviceSettings[0].portNumber = 3;
    FakeSerialTransport* port = Open(0, nullptr);
    EXPECT_EQ(port->devicePath, "/tmp/scope-pty");
}

TEST_F(ScopeLinkTest, OpenFailureNamesThePort)
{
    g_scopeDeviceSettings[0].portNumber = 2;
    GlobalParams.scopeType = 0;
    // Arms the next transport to fail its open, so it must come before OpenScopePort creates one.
    FakeSerialTransport::PrepareNext(nullptr, true);
    EXPECT_EQ(OpenScopePort(), 0);
    EXPECT_EQ(g_scopeLinked, 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0],
              "Error opening COM Port 2 (" + SerialDevicePath(2) + ").\n Serial link could not be established.");
    // Without this check an empty path could appear on both sides of the message comparison and go
    // unnoticed.
    EXPECT_FALSE(SerialDevicePath(2).empty());
}

// --- the LX200 command texts ---

TEST(Lx200Commands, SetRaAndSetDecTexts)
{
    // Input is in hundredths of a second of time. The short format rounds to tenths of a minute:
    // 05:30:18 gives 30.3, while 09:59:58 gives 59.97, which rounds to 60.0 and has to carry into
    // the hour. A carry past 23 hours wraps to 00.
    struct RaCase {
        int32_t raCentis;
        bool longFormat;
        const char* expected;   // source: the LX200 command set's "HH:MM:SS" / "HH:MM.T"
    } ras[] = {
        {0, true, "#:Sr 00:00:00#"},
        {(12 * 3600 + 34 * 60 + 56) * 100, true, "#:Sr 12:34:56#"},
        {8639950, true, "#:Sr 00:00:00#"},               // 23:59:59.5 rounds into the next day
        {(5 * 3600 + 30 * 60 + 18) * 100, false, "#:Sr 05:30.3#"},
        {(23 * 3600 + 59 * 60 + 57) * 100, false, "#:Sr 00:00.0#"},   // 59.95 min must not read "60.0"
        {(9 * 3600 + 59 * 60 + 58) * 100, false, "#:Sr 10:00.0#"},
    };
    for (const RaCase& c : ras)
        EXPECT_EQ(FormatSetRaCommand(c.raCentis, c.longFormat), c.expected) << c.raCentis;

    // Input is in tenths of an arc second. The sign has to survive zero degrees, as in -00*30:00.
    // The short format rounds to whole minutes, so 5' 29" stays 05 and 5' 30" becomes 06. In the
    // long format 89 degrees 59' 59.6" carries through to 90.
    struct DecCase {
        int32_t decDecis;
        bool longFormat;
        const char* expected;
    } decs[] = {
        {(45 * 3600 + 30 * 60 + 15) * 10, true, "#:Sd +45*30:15#"},
        {-(0 * 3600 + 30 * 60) * 10, true, "#:Sd -00*30:00#"},
        {-(12 * 3600 + 5 * 60 + 29) * 10, false, "#:Sd -12*05#"},
        {(12 * 3600 + 5 * 60 + 30) * 10, false, "#:Sd +12*06#"},
        {(10 * 3600 + 59 * 60 + 30) * 10, false, "#:Sd +11*00#"},   // 59' 30" carries into the degrees
        {(89 * 3600 + 59 * 60 + 59) * 10 + 6, true, "#:Sd +90*00:00#"},
    };
    for (const DecCase& c : decs)
        EXPECT_EQ(FormatSetDecCommand(c.decDecis, c.longFormat, '*', ':'), c.expected) << c.decDecis;
}

TEST(Lx200Replies, CoordinateTextsAreChecked)
{
    // The long format reads seconds and the short one tenths of a minute: 05:30.3 is 5 x 3600 +
    // 30.3 x 60 = 19818. The degree sign may be '*' or the byte 0xDF. That literal is split in two
    // because a hex escape would otherwise swallow the digits "30" after it.
    struct Case {
        const char* text;
        bool isRa;
        bool longFormat;
        bool ok;
        int32_t value;   // seconds of time or arc seconds
    } cases[] = {
        {"12:34:56", true, true, true, 45296},
        {"05:30.3", true, false, true, 19818},
        {"24:00:00", true, true, false, 0},
        {"12:60:00", true, true, false, 0},
        {"12:3", true, true, false, 0},
        {"+45*30:15", false, true, true, 163815},
        {"-00\xDF" "30'00", false, true, true, -1800},
        {"-12*05", false, false, true, -43500},
        {"+91*00:00", false, true, false, 0},
        {"x45*30:15", false, true, false, 0},
        {"", false, true, false, 0},
    };
    for (const Case& c : cases) {
        if (c.isRa) {
            float ra = 0.0f;
            EXPECT_EQ(ParseLx200RaText(c.text, c.longFormat, &ra), c.ok) << c.text;
            // The value is compared for accepted texts alone; for refused ones the table's 0 is a
            // filler.
            if (c.ok) {
                EXPECT_NEAR(ra, c.value, 0.01) << c.text;
            }
        } else {
            int32_t dec = 0;
            EXPECT_EQ(ParseLx200DecText(c.text, c.longFormat, &dec, nullptr, nullptr), c.ok) << c.text;
            if (c.ok) {
                EXPECT_EQ(dec, c.value) << c.text;
            }
        }
    }
}

TEST(NexStarWords, WordsToPosition)
{
    // 0x8000 is half a turn, 43200 s of RA; as declination 0x4000 is 90 degrees and 0xC000, three
    // quarters of a turn, reads as -90. For 0xFFA4, 65444 x 1296000 / 65536 is 1294180.66 arc
    // seconds. Truncating that and then taking off a full turn gives -1820, while truncating after
    // the subtraction would give -1819.
    struct Case {
        uint32_t raWord, decWord;
        float ra;
        int32_t dec;   // source: a word is a fraction of a turn in 1/65536
    } cases[] = {
        {0x0000, 0x0000, 0.0f, 0},
        {0x8000, 0x4000, 43200.0f, 324000},
        {0x0000, 0xC000, 0.0f, -324000},
        {0x0000, 0xFFA4, 0.0f, -1820},   // -0.5 degrees as the mount encodes it, truncated
    };
    for (const Case& c : cases) {
        float ra = -1.0f;
        int32_t dec = -1;
        NexStarWordsToSky(c.raWord, c.decWord, &ra, &dec);
        EXPECT_FLOAT_EQ(ra, c.ra) << std::hex << c.decWord;
        EXPECT_EQ(dec, c.dec) << std::hex << c.decWord;
    }
}

TEST_F(ScopeLinkTest, SlewReplyOneWithTextIsRefused)
{
    // Type 0 follows the refusal digit with a text ended by '#', while type 1 sends the digit
    // alone, so both forms must lead to the same code.
    struct Case {
        int32_t type;
        const char* reply;
        ScopeStatus expected;   // source: the LX200 ":MS#" replies '0', '1<text>#', '2<text>#'
    } cases[] = {
        {0, "0", kScopeOk},
        {0, "1Object Below Horizon#", kScopeBelowHorizon},
        {0, "2Object Above Limit#", kScopeAboveLimit},
        {1, "1", kScopeBelowHorizon},
        {1, "0", kScopeOk},
    };
    for (const Case& c : cases) {
        Open(c.type, Answer(c.reply));
        // Messages are counted per case, so those of the previous case have to go first.
        ClearMessageScript();
        const int32_t n = SetScopeCommand("#:MS#");
        // The expected length is 1, the digit that carries the verdict, and there is one attempt.
        EXPECT_EQ(SendAndReceiveScope(kReplySlew, n, 1, 500, 50, 1), c.expected) << c.reply;
        EXPECT_EQ(MessagesShown().size(), c.expected == kScopeOk ? 0u : 1u) << c.reply;
        CloseScopeLink();
    }
}

} // namespace
