#include "scope/encoders.h"

#include <gtest/gtest.h>

#include <string>

#include "scope/scope_commands.h"
#include "scope_test_support.h"

namespace {

TEST(EncoderCounts, MappingIntoTheRange)
{
    // Rows: raw count, minimum, resolution, reversed -> count (by hand from
    // the box's output range).
    struct Row {
        int32_t raw, minimum, resolution, reversed, count;
    } rows[] = {
        {-2000, -2000, 4000, 0, 0},    {1999, -2000, 4000, 0, 3999},  {2500, -2000, 4000, 0, 3999},
        {-2500, -2000, 4000, 0, 0},    {-2000, -2000, 4000, 1, 3999}, {1999, -2000, 4000, 1, 0},
        {0, 0, 0, 0, 0},               {2147483647, -2147483647 - 1, 4000, 0, 3999},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MapEncoderCount(r.raw, r.minimum, r.resolution, r.reversed), r.count)
            << r.raw << " from " << r.minimum;
}

TEST(EncoderCounts, ReplyParsing)
{
    // Rows: "Q" replies as boxes send them, and malformed ones.
    struct Row {
        std::string reply;
        bool ok;
        int32_t a, b;
    } rows[] = {
        {"+01234\t-00567\r", true, 1234, -567},
        {"  1234   -567\r", true, 1234, -567},
        {"-99999\t999999\r", true, -99999, 999999},
        {"+01234\t-0056", false, 0, 0},          // 12 bytes: one short
        {"+01x34\t-00567\r", false, 0, 0},       // a letter inside
        {"      \t      \r", false, 0, 0},       // blanks only
        {"+01234\t-005\0007\r", false, 0, 0},    // a NUL byte cuts the field
        {"9999999999999\r", true, 999999, 999999}, // the separator byte is not looked at
        {"-2147483648\t1\r", false, 0, 0},
        {std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 14), false, 0, 0},
    };
    for (const Row& r : rows) {
        int32_t a = 0, b = 0;
        EXPECT_EQ(ParseEncoderCounts(r.reply.data(), static_cast<int32_t>(r.reply.size()), &a, &b), r.ok)
            << r.reply;
        if (r.ok) {
            EXPECT_EQ(a, r.a);
            EXPECT_EQ(b, r.b);
        }
    }
}

class EncoderAngleTest : public ScopeFixture {};

TEST_F(EncoderAngleTest, AltitudeFromTheZenithCount)
{
    GlobalParams.encoderResRa = 4000;
    GlobalParams.encoderResDec = 4000;
    ComputeEncoderScales();
    g_encoderAltZero = 500;
    // Rows: count B -> altitude and whether A turned by 180 (the tube past
    // the zenith); counts worked out from the zenith count by hand.
    struct Row {
        int32_t countB;
        double alt;
        double a;
    } rows[] = {
        {500, 90.0, 90.0},           // at the zenith
        {1500, 0.0, 90.0},           // a quarter turn down
        {2000, -45.0, 90.0},
        {100, 54.0, 270.0},          // 400 counts past the zenith: the other side
        {2500, -90.0, 270.0},        // half a turn on: the nadir
    };
    for (const Row& r : rows) {
        g_encoderCountA = 1000;      // 90 degrees
        g_encoderCountB = r.countB;
        double a = 0.0, b = 0.0;
        CountsToInstrumentAngles(&a, &b);
        EXPECT_NEAR(b, r.alt, 1e-9) << r.countB;
        EXPECT_NEAR(a, r.a, 1e-9) << r.countB;
    }
}

TEST_F(EncoderAngleTest, SinglePointPastThePole)
{
    GlobalParams.encoderResRa = 4000;
    GlobalParams.encoderResDec = 4000;
    ComputeEncoderScales();
    g_alignRefTick = VirtualNow();
    g_encoderRefCountA = 0;
    g_encoderRefCountB = 0;
    g_encoderRefRa = 3600.0f;
    // Rows: Dec reference, count B -> Dec and RA (a pole crossing looks at
    // the other side of the sky: the RA moves by 12 h).
    struct Row {
        int32_t refDec, countB;
        int32_t dec;
        float ra;
    } rows[] = {
        {318000, 0, 318000, 3600.0f},
        {330000, 0, 318000, 3600.0f + 43200.0f},
        {-330000, 0, -318000, 3600.0f + 43200.0f},
        {300000, 100, 315600, 3600.0f + 43200.0f},   // 100 counts of 324"
    };
    for (const Row& r : rows) {
        g_encoderRefDec = r.refDec;
        g_encoderCountA = 0;
        g_encoderCountB = r.countB;
        EquatorialCountsToSky();
        EXPECT_EQ(g_scopeDec, r.dec) << r.refDec;
        EXPECT_NEAR(g_scopeRa, r.ra, 0.01f) << r.refDec;
    }
}

TEST(EncoderResolution, CommandBytes)
{
    // Rows: the two resolution commands (forms from the box protocols).
    EXPECT_EQ(FormatTangentResolution(4000, 0, 8192, 1), "Z\t+04000\t-08192\r");
    EXPECT_EQ(FormatTangentResolution(100000, 1, 0, 0), "Z\t-99999\t+00000\r");
    EXPECT_EQ(FormatMicroGuiderResolution(4000, 10000), "R04000\t10000\r");
}

TEST_F(EncoderAngleTest, QueryRetriesAfterANoisyReply)
{
    int replies = 0;
    Open(kScopeTangent, [&](FakeSerialTransport& port, const std::string& written) {
        ASSERT_EQ(written, "Q");
        port.Deliver(++replies == 1 ? std::string("noise noise!!\r") : std::string("+00010\t-00020\r"), 5);
    });
    GlobalParams.encoderMinRa = -2000;
    GlobalParams.encoderMinDec = -2000;
    ASSERT_EQ(QueryEncoders(), kScopeOk);
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(g_encoderRawA, 10);
    EXPECT_EQ(g_encoderCountB, 1980);
    EXPECT_EQ(g_scopeLinkBusy, 0);
}

} // namespace
