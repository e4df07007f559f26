#include "scope/alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "scope/encoders.h"
#include "scope/scope_commands.h"
#include "scope_test_support.h"
#include "settings/chart_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// A mount of its own, independent of the code under test: its instrument
// frame is the sky frame turned by a rotation R (three tilts), and the sky
// turns about the pole as time passes.
struct SimulatedMount {
    double r[3][3] = {};

    SimulatedMount(double tiltX, double tiltY, double turnZ)
    {
        auto rot = [](int axis, double deg, double m[3][3]) {
            const double c = std::cos(deg * kRad), s = std::sin(deg * kRad);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    m[i][j] = i == j ? 1.0 : 0.0;
            const int p = (axis + 1) % 3, q = (axis + 2) % 3;
            m[p][p] = c;
            m[p][q] = -s;
            m[q][p] = s;
            m[q][q] = c;
        };
        double x[3][3], y[3][3], z[3][3], yz[3][3];
        rot(0, tiltX, x);
        rot(1, tiltY, y);
        rot(2, turnZ, z);
        Mul(y, z, yz);
        Mul(x, yz, r);
    }
    static void Mul(const double a[3][3], const double b[3][3], double out[3][3])
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
    // Instrument angles (degrees) of a star (RA hours, Dec degrees) after
    // the sky has turned for siderealSeconds.
    void Angles(double raHours, double decDeg, double siderealSeconds, double* a, double* b) const
    {
        const double ra = (raHours * 15.0 - siderealSeconds / 240.0) * kRad;
        const double d = decDeg * kRad;
        const double s[3] = {std::cos(d) * std::cos(ra), std::cos(d) * std::sin(ra), std::sin(d)};
        double v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = r[i][0] * s[0] + r[i][1] * s[1] + r[i][2] * s[2];
        *a = std::atan2(v[1], v[0]) / kRad;
        if (*a < 0.0)
            *a += 360.0;
        *b = std::asin(std::fmax(-1.0, std::fmin(1.0, v[2]))) / kRad;
    }
};

// Separation on the sky between the computed and the true position, arc seconds.
double SkyError(float ra, int32_t dec, double raHours, double decDeg)
{
    double dra = ra / 3600.0 - raHours;
    if (dra > 12.0)
        dra -= 24.0;
    if (dra < -12.0)
        dra += 24.0;
    const double x = dra * 15.0 * 3600.0 * std::cos(decDeg * kRad);
    const double y = dec - decDeg * 3600.0;
    return std::sqrt(x * x + y * y);
}

struct Star {
    double raHours;
    double decDeg;
};

TEST(TwoStarAlignment, RecoversThirdStarOnTiltedMount)
{
    // Rows: mount tilts and stars; expected value from the simulated mount's
    // own rotation, not from the code's transforms.
    struct Row {
        const char* what;
        double tiltX, tiltY, turnZ;
        Star s1, s2, s3;
    } rows[] = {
        {"small tilts", 2.0, -3.0, 40.0, {5.92, 7.4}, {16.49, -26.4}, {10.14, 11.97}},
        {"large tilts", 35.0, 20.0, -110.0, {2.53, 89.26}, {6.75, -16.7}, {18.6, 38.78}},
        {"stars 20 degrees apart", 0.5, 0.5, 0.0, {14.26, 19.18}, {15.58, 26.7}, {13.42, -11.16}},
    };
    for (const Row& row : rows) {
        SimulatedMount mount(row.tiltX, row.tiltY, row.turnZ);
        AlignmentState state;
        double a = 0.0, b = 0.0;
        mount.Angles(row.s1.raHours, row.s1.decDeg, 0.0, &a, &b);
        StoreAlignStar(&state, 0, a, b, row.s1.raHours * 3600.0, row.s1.decDeg * 3600.0);
        mount.Angles(row.s2.raHours, row.s2.decDeg, 0.0, &a, &b);
        StoreAlignStar(&state, 1, a, b, row.s2.raHours * 3600.0, row.s2.decDeg * 3600.0);
        ASSERT_EQ(ComputeTwoStarAlignment(&state), kAlignOk) << row.what;
        g_alignment = state;
        EXPECT_LT(ComputeAlignmentWarp(state), 0.001) << row.what;

        // Later: the sky has turned by 600 sidereal seconds.
        mount.Angles(row.s3.raHours, row.s3.decDeg, 600.0, &a, &b);
        float ra = 0.0f;
        int32_t dec = 0;
        InstrumentToSky(a, b, 600.0, &ra, &dec);
        EXPECT_LT(SkyError(ra, dec, row.s3.raHours, row.s3.decDeg), 1.5) << row.what;

        // And back: the star's instrument angles from its sky position.
        double a2 = 0.0, b2 = 0.0;
        SkyToInstrument(row.s3.raHours * 3600.0, row.s3.decDeg * 3600.0, 600.0, &a2, &b2);
        EXPECT_NEAR(b2, b, 1e-6) << row.what;
        EXPECT_NEAR(std::remainder(a2 - a, 360.0), 0.0, 1e-6) << row.what;
    }
}

TEST(TwoStarAlignment, DegenerateStarsKeepThePreviousAlignment)
{
    SimulatedMount mount(1.0, 2.0, 3.0);
    AlignmentState good;
    double a = 0.0, b = 0.0;
    mount.Angles(1.0, 10.0, 0.0, &a, &b);
    StoreAlignStar(&good, 0, a, b, 3600.0, 36000.0);
    mount.Angles(7.0, 50.0, 0.0, &a, &b);
    StoreAlignStar(&good, 1, a, b, 7 * 3600.0, 180000.0);
    ASSERT_EQ(ComputeTwoStarAlignment(&good), kAlignOk);

    // Rows: second stars that leave no plane through the first.
    struct Row {
        const char* what;
        double ra, dec, a, b;
    } rows[] = {
        {"same star twice", 3600.0, 36000.0, good.starA[0], good.starB[0]},
        {"opposite directions", 3600.0 + 43200.0, -36000.0, good.starA[0] + 180.0, -good.starB[0]},
    };
    for (const Row& row : rows) {
        AlignmentState work = good;
        StoreAlignStar(&work, 1, row.a, row.b, row.ra, row.dec);
        const AlignmentState before = work;
        EXPECT_EQ(ComputeTwoStarAlignment(&work), kAlignDegenerate) << row.what;
        EXPECT_EQ(std::memcmp(&work, &before, sizeof work), 0) << row.what;
    }
}

TEST(VectorAngles, AxisAndQuadrants)
{
    // Rows: vectors with their angles worked out by hand.
    struct Row {
        double v[3];
        double first, second;
    } rows[] = {
        {{0, 0, 1}, 1000.0, 90.0},    {{0, 0, -1}, 1000.0, -90.0}, {{0, 1, 0}, 90.0, 0.0},
        {{0, -1, 0}, 270.0, 0.0},     {{-1, 0, 0}, 180.0, 0.0},    {{1, -1, 0}, -45.0, 0.0},
        {{-1, -1, std::sqrt(2.0)}, 225.0, 45.0},
    };
    for (const Row& row : rows) {
        double f = 0.0, s = 0.0;
        VectorToAngles(row.v, &f, &s);
        EXPECT_NEAR(f, row.first, 1e-9);
        EXPECT_NEAR(s, row.second, 1e-9);
    }
}

TEST(AlignList, LinesAndTheirFaults)
{
    // Rows: align.lis lines; positions from the columns as typed.
    struct Row {
        const char* line;
        bool ok;
        double ra, dec;
        const char* name;
    } rows[] = {
        {"Sirius                        6 45  8.9  -16 42 58", true, 6 * 3600 + 45 * 60 + 8.9,
         -(16 * 3600 + 42 * 60 + 58.0), "Sirius"},
        {"A star just south of the eq   1  0  0.0  -00 30  0", true, 3600.0, -1800.0, "A star just south"},
        {"Polaris                       2 31 49.1  +89 15 51", true, 2 * 3600 + 31 * 60 + 49.1,
         89 * 3600 + 15 * 60 + 51.0, "Polaris"},
        {"Too few fields                6 45  8.9  -16 42", false, 0, 0, ""},
        {"RA past a day                24  0  1.0  +10  0  0", false, 0, 0, ""},
        {"At the pole                   0  0  0.0  +90  0  0", false, 0, 0, ""},
        {"Short", false, 0, 0, ""},
        {"Name                          x  y  z    a  b  c", false, 0, 0, ""},
    };
    for (const Row& row : rows) {
        AlignStar star;
        EXPECT_EQ(ParseAlignLine(row.line, &star), row.ok) << row.line;
        if (!row.ok)
            continue;
        EXPECT_NEAR(star.ra, row.ra, 0.01) << row.line;
        EXPECT_NEAR(star.dec, row.dec, 0.01) << row.line;
        EXPECT_EQ(star.name, row.name) << row.line;
    }
}

TEST(AlignList, ReadsAtMostItsLineLimit)
{
    // A file far longer than any star list (a wrong file chosen by name)
    // gives the first lines only, each cut to 79 characters.
    {
        std::ofstream list("align.lis", std::ios::binary);
        const std::string line(100, 'x');
        for (size_t i = 0; i < kMaxAlignListLines + 500; ++i)
            list << line << "\r\n";
    }
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadAlignList(&lines));
    EXPECT_EQ(lines.size(), kMaxAlignListLines);
    EXPECT_EQ(lines.front().size(), 79u);
    std::remove("align.lis");
}

TEST(AlignList, UnreadableListIsNotAnEmptyOne)
{
    // A list that opens but cannot be read (a folder by its name) is refused
    // as a missing one is, not taken as a list without stars.
    std::remove("align.lis");
    ASSERT_TRUE(std::filesystem::create_directory("align.lis"));
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadAlignList(&lines));
    std::filesystem::remove("align.lis");
}

// The star alignment through the encoder box: a simulated Tangent on the
// fake transport answers "Q" with the counts of the star the user centred.
class StarAlignmentTest : public ScopeFixture {
protected:
    static constexpr int32_t kRes = 8000;
    void SetUp() override
    {
        ScopeFixture::SetUp();
        GlobalParams.encoderResRa = kRes;
        GlobalParams.encoderResDec = kRes;
        GlobalParams.encoderMinRa = 0;
        GlobalParams.encoderMinDec = 0;
        ComputeEncoderScales();
        g_encoderAltZero = 0;
        g_alignment = AlignmentState{};
        g_scopeAligned = 0;
        std::ofstream list("align.lis", std::ios::binary);
        for (const char* line : kLines)
            list << line << "\r\n";
    }
    void TearDown() override
    {
        std::remove("align.lis");
        ScopeFixture::TearDown();
    }
    // Counts of instrument angles: A from 0, B down from the zenith.
    static std::string Reply(double a, double b)
    {
        const int32_t ca = static_cast<int32_t>(std::lround(a / 360.0 * kRes)) % kRes;
        const int32_t cb = static_cast<int32_t>(std::lround((90.0 - b) / 360.0 * kRes));
        char text[32];
        std::snprintf(text, sizeof text, "%+06d\t%+06d\r", ca, cb);
        return text;
    }
    static constexpr const char* kLines[3] = {
        "Vega                         18 36 56.3  +38 47  1",
        "Arcturus                     14 15 39.7  +19 10 57",
        "Altair                       19 50 47.0  +08 52  6",
    };
};

TEST_F(StarAlignmentTest, ThirdStarWithinOneEncoderStep)
{
    // Mount tilted a little, stars picked so that the second lies at a
    // smaller instrument angle A than the first, a minute of sky turning
    // between the stars.
    const SimulatedMount mount(1.5, -1.0, 0.0);
    const std::vector<Star> stars = {{18 + 36 / 60.0 + 56.3 / 3600, 38 + 47 / 60.0 + 1 / 3600.0},
                                     {14 + 15 / 60.0 + 39.7 / 3600, 19 + 10 / 60.0 + 57 / 3600.0},
                                     {19 + 50 / 60.0 + 47.0 / 3600, 8 + 52 / 60.0 + 6 / 3600.0}};
    size_t next = 0;
    int queries = 0;
    Open(kScopeTangent, [&, start = VirtualNow()](FakeSerialTransport& p, const std::string& written) {
        if (written != "Q")
            return;
        // Each later star is centred a minute after the one before.
        if (next > 0)
            AdvanceVirtualClock(60000);
        const Star& s = stars[std::min<size_t>(next, stars.size() - 1)];
        const double elapsed = (VirtualNow() - start) / 1000.0 * kSiderealRate;
        double a = 0.0, b = 0.0;
        mount.Angles(s.raHours, s.decDeg, elapsed, &a, &b);
        p.Deliver(Reply(a, b), 10);
        ++queries;
        ++next;
    });
    GlobalParams.alignStars[0] = 0;
    GlobalParams.alignStars[1] = 1;
    ASSERT_EQ(RunStarAlignment(), 1);
    EXPECT_EQ(g_scopeAligned, 1);
    ASSERT_EQ(queries, 2);
    EXPECT_EQ(MessagesShown().size(), 3u);   // two prompts and the warp
    EXPECT_EQ(MessagesShown()[0], "First star: Vega.\nCenter star in telescope, then click OK");

    ASSERT_EQ(QueryEncoders(), kScopeOk);
    UpdateEncoderPosition();
    const double step = 360.0 / kRes * 3600.0;
    EXPECT_LT(SkyError(g_scopeRa, g_scopeDec, stars[2].raHours, stars[2].decDeg), step);
}

TEST_F(StarAlignmentTest, SkyTurnBetweenTheStarsOnAnyMount)
{
    // The sky turns while the user moves from the first star to the second.
    // Rows: mounts of known geometry (the instrument pole tilted from the
    // celestial pole by the tilt; 50 degrees is an altazimuth mount at
    // latitude 40) and both orders of the stars, so the second lies at a
    // smaller or a larger angle A than the first. Expected: the third star
    // where the simulated mount's own rotation puts it.
    struct Row {
        const char* what;
        double tiltX, tiltY, turnZ;
        int first, second;
        uint32_t gapMs;
    } rows[] = {
        {"polar-aligned equatorial, second at smaller A", 0.0, 0.0, 0.0, 0, 1, 300000},
        {"polar-aligned equatorial, second at larger A", 0.0, 0.0, 0.0, 1, 0, 300000},
        {"altazimuth at latitude 40", 0.0, 50.0, 30.0, 0, 1, 300000},
        {"altazimuth at latitude 40, stars swapped", 0.0, 50.0, 30.0, 1, 0, 300000},
        {"altazimuth at latitude 40, a minute apart", 0.0, 50.0, 30.0, 1, 0, 60000},
        {"tilted fork", 20.0, -30.0, 100.0, 0, 1, 120000},
    };
    const Star stars[3] = {{18 + 36 / 60.0 + 56.3 / 3600, 38 + 47 / 60.0 + 1 / 3600.0},
                           {14 + 15 / 60.0 + 39.7 / 3600, 19 + 10 / 60.0 + 57 / 3600.0},
                           {19 + 50 / 60.0 + 47.0 / 3600, 8 + 52 / 60.0 + 6 / 3600.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearMessageScript();
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        g_scopeAligned = 0;
        const SimulatedMount mount(row.tiltX, row.tiltY, row.turnZ);
        const Star* order[3] = {&stars[row.first], &stars[row.second], &stars[2]};
        size_t next = 0;
        const uint32_t start = VirtualNow();
        Open(kScopeTangent, [&](FakeSerialTransport& p, const std::string& written) {
            if (written != "Q")
                return;
            if (next == 1)
                AdvanceVirtualClock(row.gapMs);
            const Star& s = *order[std::min<size_t>(next, 2)];
            double a = 0.0, b = 0.0;
            mount.Angles(s.raHours, s.decDeg, (VirtualNow() - start) / 1000.0 * kSiderealRate, &a, &b);
            p.Deliver(Reply(a, b), 10);
            ++next;
        });
        GlobalParams.alignStars[0] = row.first;
        GlobalParams.alignStars[1] = row.second;
        ASSERT_EQ(RunStarAlignment(), 1);
        EXPECT_LT(ComputeAlignmentWarp(g_alignment), 0.1);
        ASSERT_EQ(QueryEncoders(), kScopeOk);
        UpdateEncoderPosition();
        // Three readings rounded to whole counts: up to about a step each
        // way after the transform. Turning the angle A of the second star
        // instead of its RA puts the tilted mounts four steps and more off.
        EXPECT_LT(SkyError(g_scopeRa, g_scopeDec, stars[2].raHours, stars[2].decDeg), 2 * 360.0 / kRes * 3600.0);
    }
}

TEST_F(StarAlignmentTest, FailedQueryKeepsTheOldAlignmentAndTime)
{
    const SimulatedMount mount(0.0, 0.0, 0.0);
    AlignmentState previous;
    double a = 0.0, b = 0.0;
    mount.Angles(1.0, 10.0, 0.0, &a, &b);
    StoreAlignStar(&previous, 0, a, b, 3600.0, 36000.0);
    mount.Angles(7.0, 50.0, 0.0, &a, &b);
    StoreAlignStar(&previous, 1, a, b, 7 * 3600.0, 180000.0);
    ASSERT_EQ(ComputeTwoStarAlignment(&previous), kAlignOk);
    g_alignment = previous;
    g_scopeAligned = 1;
    g_alignRefTick = 12345;
    GlobalParams.alignStars[0] = 0;
    GlobalParams.alignStars[1] = 1;
    int queries = 0;
    Open(kScopeTangent, [&](FakeSerialTransport& p, const std::string& written) {
        // The first star answers; the second gets noise.
        p.Deliver(++queries == 1 ? Reply(10.0, 20.0) : std::string("garbage here!\r"), 10);
        (void)written;
    });
    EXPECT_EQ(RunStarAlignment(), 0);
    EXPECT_EQ(std::memcmp(&g_alignment, &previous, sizeof previous), 0);
    EXPECT_EQ(g_alignRefTick, 12345u);
    EXPECT_EQ(g_scopeAligned, 1);
    EXPECT_EQ(MessagesShown().back(), "Communication error, code 10.");
}

TEST_F(StarAlignmentTest, BadLineStopsBeforeAnyQuery)
{
    std::ofstream("align.lis", std::ios::binary) << "Vega                         18 36 56.3  +38 47  1\r\n"
                                                    "Broken                       14 15\r\n";
    int queries = 0;
    Open(kScopeTangent, [&](FakeSerialTransport&, const std::string&) { ++queries; });
    GlobalParams.alignStars[0] = 1;
    GlobalParams.alignStars[1] = 0;
    EXPECT_EQ(RunStarAlignment(), 0);
    EXPECT_EQ(MessagesShown().back(), "Error reading file align.lis");
    EXPECT_EQ(queries, 0);
    EXPECT_EQ(g_scopeAligned, 0);
}

TEST_F(StarAlignmentTest, ReAlignRefusedNearBothStarsAndCancelledLeavesTime)
{
    const SimulatedMount mount(0.0, 0.0, 0.0);
    AlignmentState state;
    double a = 0.0, b = 0.0;
    mount.Angles(1.0, 10.0, 0.0, &a, &b);
    StoreAlignStar(&state, 0, a, b, 3600.0, 36000.0);
    mount.Angles(1.2, 12.0, 0.0, &a, &b);
    StoreAlignStar(&state, 1, a, b, 1.2 * 3600.0, 43200.0);
    ASSERT_EQ(ComputeTwoStarAlignment(&state), kAlignOk);
    g_alignment = state;
    g_scopeAligned = 1;
    g_alignRefTick = VirtualNow();
    Open(kScopeTangent, [&](FakeSerialTransport& p, const std::string&) {
        double x = 0.0, y = 0.0;
        mount.Angles(1.1, 11.0, 0.0, &x, &y);
        p.Deliver(Reply(x, y), 10);
    });
    g_chartCentreRaPrev = 1.1f * 3600.0f;
    g_lastCentreDec = 39600;
    g_scopeRa = g_chartCentreRaPrev;
    g_scopeDec = g_lastCentreDec;
    const uint32_t tick = g_alignRefTick;

    QueueMessageAnswer(kAnswerNo);
    EXPECT_EQ(RunReAlignment(), 0);
    EXPECT_EQ(g_alignRefTick, tick);

    QueueMessageAnswer(kAnswerYes);
    EXPECT_EQ(RunReAlignment(), 0);
    EXPECT_EQ(MessagesShown().back(), "Cannot re-align using current position.\nTry 'Local Sync' instead.");
    EXPECT_EQ(std::memcmp(&g_alignment, &state, sizeof state), 0);
}

TEST_F(StarAlignmentTest, ReAlignReplacesTheWorseStar)
{
    // The second star was centred half a degree off; re-aligning on a
    // far point replaces it, and a fourth star comes out right again.
    const SimulatedMount mount(1.5, -1.0, 20.0);
    AlignmentState state;
    double a = 0.0, b = 0.0;
    mount.Angles(1.0, 10.0, 0.0, &a, &b);
    StoreAlignStar(&state, 0, a, b, 3600.0, 36000.0);
    mount.Angles(7.0, 50.0, 0.0, &a, &b);
    StoreAlignStar(&state, 1, a, b + 0.5, 7 * 3600.0, 180000.0);
    ASSERT_EQ(ComputeTwoStarAlignment(&state), kAlignOk);
    g_alignment = state;
    g_scopeAligned = 1;
    const uint32_t start = VirtualNow();
    g_alignRefTick = start;
    Star pointing{13.0, -20.0};
    Open(kScopeTangent, [&](FakeSerialTransport& p, const std::string&) {
        double x = 0.0, y = 0.0;
        mount.Angles(pointing.raHours, pointing.decDeg, (VirtualNow() - start) / 1000.0 * kSiderealRate, &x, &y);
        p.Deliver(Reply(x, y), 10);
    });
    g_chartCentreRaPrev = 13.0f * 3600.0f;
    g_lastCentreDec = -72000;
    g_scopeRa = g_chartCentreRaPrev;
    g_scopeDec = g_lastCentreDec;
    // Before: the fourth star is off by several steps.
    {
        double x = 0.0, y = 0.0;
        mount.Angles(20.0, 30.0, 0.0, &x, &y);
        float ra = 0.0f;
        int32_t dec = 0;
        InstrumentToSky(x, y, 0.0, &ra, &dec);
        EXPECT_GT(SkyError(ra, dec, 20.0, 30.0), 900.0);
    }
    g_localSyncOffsetRa = 30.0f;
    QueueMessageAnswer(kAnswerYes);
    ASSERT_EQ(RunReAlignment(), 1) << MessagesShown().back();
    EXPECT_EQ(MessagesShown().back(), "Warp = 0.0");
    EXPECT_DOUBLE_EQ(g_alignment.starRa[0], 3600.0);   // the first star is kept
    EXPECT_EQ(g_alignRefTick, start);
    EXPECT_EQ(g_localSyncOffsetRa, 0.0f);

    pointing = {20.0, 30.0};
    ASSERT_EQ(QueryEncoders(), kScopeOk);
    UpdateEncoderPosition();
    // After: within the rounding of two readings of the counts.
    EXPECT_LT(SkyError(g_scopeRa, g_scopeDec, 20.0, 30.0), 2 * 360.0 / kRes * 3600.0);
}

TEST_F(StarAlignmentTest, LocalSyncAcrossMidnight)
{
    // The Sky Commander reports 23h 59m; the chart is at 0h 1m.
    Open(kScopeSkyCommander, [](FakeSerialTransport& p, const std::string&) {
        p.Deliver("23.98333 +10.000\r", 10);
    });
    GlobalParams.scopeConfirmSyncs = 0;
    g_chartCentreRaPrev = 60.0f;
    g_lastCentreDec = 36000;
    RunLocalSync();
    EXPECT_NEAR(g_localSyncOffsetRa, -120.0f, 0.1f);
    EXPECT_EQ(g_localSyncOffsetDec, 0);
    EXPECT_FLOAT_EQ(g_localSyncRa, 60.0f);
}

} // namespace
