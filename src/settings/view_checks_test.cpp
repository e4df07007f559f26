#include "settings/view_checks.h"

#include <cmath>
#include <functional>
#include <limits>

#include "platform/message_box.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/initialization.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/view_params.h"

namespace {

using namespace settings_test;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// File offsets of the fields the rows damage (the view file's field table).
constexpr size_t kAtChartJd = 30724;
constexpr size_t kAtUsePcClock = 30734;
constexpr size_t kAtDstStartMonth = 30744;
constexpr size_t kAtDstStartWeekday = 30768;
constexpr size_t kAtDstEndWeekday = 30772;
constexpr size_t kAtDstStartOrdinal = 30776;
constexpr size_t kAtDstEndOrdinal = 30780;
constexpr size_t kAtUtcOffset = 30784;
constexpr size_t kAtLatitude = 30788;
constexpr size_t kAtLongitude = 30796;
constexpr size_t kAtZoomFactor = 31251;
constexpr size_t kAtAnimStepDays = 31271;
constexpr size_t kAtFieldSize = 33717;
constexpr size_t kAtFieldWidth = 33721;
constexpr size_t kAtRaHours = 33725;
constexpr size_t kAtRaSeconds = 33733;
constexpr size_t kAtCentreDec = 33737;
constexpr size_t kAtCentreDecSign = 33741;
constexpr size_t kAtStarFaintMag = 33749;
constexpr size_t kAtTelradDec0 = 34999;

enum class Kind { I32, F32, F64 };

struct Damage {
    size_t offset;
    Kind kind;
    double value;
};

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& good, std::initializer_list<Damage> damages)
{
    std::vector<uint8_t> bytes = good;
    for (const Damage& d : damages) {
        uint8_t* at = bytes.data() + d.offset;
        switch (d.kind) {
        case Kind::I32: PutI32(at, static_cast<int32_t>(d.value)); break;
        case Kind::F32: PutF32(at, static_cast<float>(d.value)); break;
        case Kind::F64: PutF64(at, d.value); break;
        }
    }
    return bytes;
}

int32_t PeekI32(const std::vector<uint8_t>& bytes, size_t offset)
{
    return GetI32(bytes.data() + offset);
}

double CentreRaSeconds()
{
    return 3600.0 * ViewParams.pickRaHours + 60.0 * g_sexMin + ViewParams.pickRaSeconds;
}

class ViewChecksTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        SetDefaults();
        ViewParams.usePcClock = 0;   // a static chart time, so the stored date is what is read
        ViewParams.chartJd = 2460000.5;
        good_ = EncodeViewFile();
    }
    std::vector<uint8_t> good_;
};

// Damaged views that reached the chart pass unchecked: a centre RA of 100000
// hours hung the first chart in the grid tracer, and the others reached
// integer conversions and calendar routines with values they cannot hold.
// Each row is kept as a regression case.
TEST_F(ViewChecksTest, DamagedValuesTakeTheirDefaults)
{
    const double clockJd = JulianDateFromCalendar(2024, 3, 15, 21, 30, 10, 0, 0);   // FixedClock
    struct Row {
        const char* what;
        Damage damage;
        std::function<bool()> sound;   // the value read back, as expected
    } rows[] = {
        // 100000 h = 4166 days + 16 h; the stored 0 min 0 s stay.
        {"centre RA hours 100000", {kAtRaHours, Kind::I32, 100000},
         [] { return ViewParams.pickRaHours == 16 && g_sexMin == 0 && CentreRaSeconds() == 57600.0; }},
        {"centre RA hours INT_MIN", {kAtRaHours, Kind::I32, kIntMin},
         [] { return CentreRaSeconds() >= 0.0 && CentreRaSeconds() < 86400.0; }},
        {"centre RA seconds NaN", {kAtRaSeconds, Kind::F32, kNaN},
         [] { return CentreRaSeconds() == 19 * 3600.0; }},
        {"centre RA seconds 1e30", {kAtRaSeconds, Kind::F32, 1e30},
         [] { return CentreRaSeconds() >= 0.0 && CentreRaSeconds() < 86400.0; }},
        {"centre Dec INT_MIN", {kAtCentreDec, Kind::I32, kIntMin},
         [] { return g_chartCentreDec == 34 * 3600 && g_chartCentreDecSign == 1; }},
        {"centre Dec 90 degrees and 1 arc second", {kAtCentreDec, Kind::I32, 324001},
         [] { return g_chartCentreDec == 34 * 3600; }},
        {"field size NaN", {kAtFieldSize, Kind::F32, kNaN}, [] { return ViewParams.fieldSize == 180000.0f; }},
        {"field size 0", {kAtFieldSize, Kind::F32, 0.0}, [] { return ViewParams.fieldSize == 180000.0f; }},
        {"field size 1e30", {kAtFieldSize, Kind::F32, 1e30}, [] { return ViewParams.fieldSize == 180000.0f; }},
        {"field width -1", {kAtFieldWidth, Kind::F32, -1.0},
         [] { return ChartState.fieldWidth == ViewParams.fieldSize; }},
        {"chart JD 1e300", {kAtChartJd, Kind::F64, 1e300},
         [clockJd] { return std::fabs(ViewParams.chartJd - clockJd) < 1e-6; }},
        {"chart JD NaN", {kAtChartJd, Kind::F64, std::nan("")},
         [clockJd] { return std::fabs(ViewParams.chartJd - clockJd) < 1e-6; }},
        {"site latitude 1e9", {kAtLatitude, Kind::F64, 1e9}, [] { return ViewParams.siteLatitude == 29.7572; }},
        {"site longitude infinite", {kAtLongitude, Kind::F64, kInf},
         [] { return ViewParams.siteLongitude == 95.3603; }},
        {"UT offset NaN", {kAtUtcOffset, Kind::F32, kNaN}, [] { return ViewParams.utcOffsetHours == -6.0f; }},
        {"animation step days INT_MAX", {kAtAnimStepDays, Kind::I32, 2147483647.0},
         [] { return ViewParams.animationStepDays == 1; }},
        {"daylight-saving start month 13", {kAtDstStartMonth, Kind::I32, 13},
         [] { return ViewParams.dst.startMonth == 3; }},
        {"daylight-saving end weekday -1", {kAtDstEndWeekday, Kind::I32, -1},
         [] { return ViewParams.dst.endWeekday == 0; }},
        {"star faint limit INT_MIN", {kAtStarFaintMag, Kind::I32, kIntMin},
         [] { return ViewParams.starFaintMag == 74; }},
        {"zoom factor NaN", {kAtZoomFactor, Kind::F32, kNaN}, [] { return ViewParams.zoomFactor == 2.0f; }},
        {"Telrad Dec INT_MIN", {kAtTelradDec0, Kind::I32, kIntMin}, [] { return g_telradDec[0] == 0; }},
    };
    for (const Row& row : rows) {
        WriteBytes("damaged.ovi", Damaged(good_, {row.damage}));
        int32_t repaired = 0;
        EXPECT_EQ(ReadViewFile("damaged.ovi", &repaired), kViewOk) << row.what;
        EXPECT_GE(repaired, 1) << row.what;
        EXPECT_TRUE(row.sound()) << row.what;
    }
}

// A damaged chart date takes the computer clock, which converts local time
// with the view's daylight-saving rule: with a huge rule word beside it, the
// clock was read before the word was mended and the weekday search
// overflowed. The rule is mended first, so the date is the clock's under the
// factory rule.
TEST_F(ViewChecksTest, DamagedChartDateIsReadAfterTheRuleIsMended)
{
    const double clockJd = JulianDateFromCalendar(2024, 3, 15, 21, 30, 10, 0, 0);   // FixedClock, factory rule
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"chart JD NaN, start ordinal INT_MIN",
         Damaged(good_, {{kAtChartJd, Kind::F64, std::nan("")}, {kAtDstStartOrdinal, Kind::I32, kIntMin}})},
        {"chart JD 1e300, end ordinal -2147483647",
         Damaged(good_, {{kAtChartJd, Kind::F64, 1e300}, {kAtDstEndOrdinal, Kind::I32, -2147483647.0}})},
        {"chart JD -5, start weekday INT_MIN",
         Damaged(good_, {{kAtChartJd, Kind::F64, -5.0}, {kAtDstStartWeekday, Kind::I32, kIntMin}})},
        {"chart JD NaN, UT offset NaN, start month INT_MAX",
         Damaged(good_, {{kAtChartJd, Kind::F64, std::nan("")},
                         {kAtUtcOffset, Kind::F32, kNaN},
                         {kAtDstStartMonth, Kind::I32, 2147483647.0}})},
    };
    for (const Row& row : rows) {
        WriteBytes("damaged.ovi", row.bytes);
        int32_t repaired = 0;
        EXPECT_EQ(ReadViewFile("damaged.ovi", &repaired), kViewOk) << row.what;
        EXPECT_GE(repaired, 2) << row.what;
        const DstRule factory;
        EXPECT_EQ(ViewParams.dst.startWeekOrdinal, factory.startWeekOrdinal) << row.what;
        EXPECT_EQ(ViewParams.dst.endWeekOrdinal, factory.endWeekOrdinal) << row.what;
        EXPECT_EQ(ViewParams.dst.startWeekday, factory.startWeekday) << row.what;
        EXPECT_EQ(ViewParams.dst.startMonth, factory.startMonth) << row.what;
        EXPECT_NEAR(ViewParams.chartJd, clockJd, 1e-6) << row.what;
    }
}

TEST_F(ViewChecksTest, SoundViewsAreLeftAlone)
{
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"the defaults", good_},
        // Values at the ends of their ranges, and what the writer makes of 24 h.
        {"edges", Damaged(good_, {{kAtFieldSize, Kind::F32, 60.0},
                                  {kAtCentreDec, Kind::I32, -324000},
                                  {kAtCentreDecSign, Kind::I32, -1},
                                  {kAtRaHours, Kind::I32, 24},
                                  {kAtLatitude, Kind::F64, -90.0},
                                  {kAtDstStartMonth, Kind::I32, 12}})},
    };
    for (const Row& row : rows) {
        WriteBytes("sound.ovi", row.bytes);
        int32_t repaired = -1;
        EXPECT_EQ(ReadViewFile("sound.ovi", &repaired), kViewOk) << row.what;
        EXPECT_EQ(repaired, 0) << row.what;
        EXPECT_EQ(ViewParams.pickRaHours, PeekI32(row.bytes, kAtRaHours)) << row.what;
        EXPECT_EQ(g_chartCentreDec, PeekI32(row.bytes, kAtCentreDec)) << row.what;
    }
}

TEST_F(ViewChecksTest, TheUserIsToldOnceThatTheViewWasRepaired)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    ASSERT_TRUE(MessagesShown().empty());
    WriteBytes("damaged.ovi", Damaged(good_, {{kAtRaHours, Kind::I32, 100000},
                                              {kAtFieldSize, Kind::F32, kNaN},
                                              {kAtCentreDec, Kind::I32, kIntMin},
                                              {kAtChartJd, Kind::F64, 1e300}}));
    LoadInitialization("damaged.ovi", kLoadDisplayView);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_NE(MessagesShown()[0].find("damaged values"), std::string::npos) << MessagesShown()[0];
    EXPECT_GE(g_chartCentreRa, 0.0f);
    EXPECT_LT(g_chartCentreRa, 86400.0f);
    EXPECT_EQ(g_animStep, 86400) << "the step is summed from sound parts";

    ClearMessageScript();
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    EXPECT_TRUE(MessagesShown().empty()) << "a sound view says nothing";
}

} // namespace
