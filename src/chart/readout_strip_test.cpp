// Tests of the readout strip: atlas page references, box texts and layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <vector>

#include "chart/atlas_pages.h"
#include "chart/readout_strip.h"
#include "chart/render_test_support.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"

namespace {

// Checks the readout strip at three depths: the atlas and plate lookups, the texts
// FormatReadoutBox builds from them and from the global state, and the strip as laid out and
// painted. Painting goes either into a DrawRecording, whose operations are then inspected, or into
// g_chartImage, whose pixels are read back. The tests write the globals they need directly and do
// not put them back, so they lean on SetUp to reset the styles and remove the plate file first.
// The plate tests create and delete that file in the working directory, so two runs must not share
// one directory at the same time.
class ReadoutStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        // The result is ignored because having no file to remove is the normal case.
        std::remove(kPossFileName);
    }
};

// Right ascension in seconds of time: 5h 35m gives 5 * 3600 + 35 * 60 = 20100, and a full turn is
// 86400.
float Ra(int h, int m) { return static_cast<float>(h * 3600 + m * 60); }
// Declination in arc seconds, with the sign taken from the degrees and the minutes counted away
// from zero: (-5, 30) gives -(18000 + 1800) = -19800. Zero degrees with positive minutes is
// therefore north.
int Dec(int d, int m) { return d < 0 ? -(-d * 3600 + m * 60) : d * 3600 + m * 60; }

// One lookup and its expected page; the source text is printed on a mismatch and says which rule
// the row stands for.
struct PageCase {
    int32_t edition;
    float ra;
    int dec;
    const char* page;
    const char* source;
};

TEST_F(ReadoutStripTest, UranometriaPages)
{
    // The rows sit where the page rule changes: the caps, the wrap at 24h and the half pages of
    // the second edition. The 5h35m and 6h20m rows share page 116 because 299 / 72 and 344 / 72
    // both give 4; their remainders 11 and 56 fall in different halves of the 72 minutes.
    const PageCase cases[] = {
        {kUranometriaFirst, Ra(23, 0), Dec(75, 0), "3", "first edition example: the count wraps to 0"},
        {kUranometriaSecond, Ra(2, 20), Dec(75, 0), "7R", "second edition example: page 7, never 1"},
        {kUranometriaFirst, Ra(3, 0), Dec(89, 59), "1", "polar cap, hour below 12"},
        {kUranometriaFirst, Ra(13, 0), Dec(89, 59), "2", "polar cap, hour 12 or more"},
        {kUranometriaSecond, Ra(13, 0), Dec(89, 59), "1R", "second edition polar cap"},
        {kUranometriaFirst, Ra(13, 0), Dec(-89, 0), "472", "south cap, hour 12 or more"},
        {kUranometriaSecond, Ra(13, 0), Dec(-89, 0), "220R", "second edition south cap"},
        {kUranometriaFirst, Ra(0, 0), Dec(0, 0), "215", "equator band, offset 16: A = 16, k = 0"},
        {kUranometriaFirst, Ra(23, 50), Dec(0, 0), "215", "equator band: 23h50m + 16m wraps to 6"},
        {kUranometriaFirst, Ra(5, 35), Dec(-5, 0), "225", "Orion's sword: (335 + 16) / 32 = 10"},
        {kUranometriaSecond, Ra(5, 35), Dec(-5, 0), "116R", "A = 335 - 36 = 299, k = 4; 299 mod 72 = 11, right half"},
        {kUranometriaSecond, Ra(6, 20), Dec(-5, 0), "116L", "A = 380 - 36 = 344; 344 mod 72 = 56, left half"},
        {kUranometriaFirst, 86400.0f, Dec(0, 0), "215", "RA of exactly 24h reads as 0h"},
    };
    for (const PageCase& c : cases) {
        char page[kUranometriaPageBytes];
        FindUranometriaChartEdition(c.ra, c.dec, c.edition, page);
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_STREQ(page, c.page) << c.source;
    }
}

TEST_F(ReadoutStripTest, SkyAtlasBands)
{
    struct Case {
        float ra;
        int dec;
        int chart;
        const char* source;
    };
    // Whole hours and whole degrees decide the chart. -73800 / 3600 is -20.5, cut to -20, which is
    // not below -20, so 5h30m gives 5 / 3 + 10 = 11; half a degree further south the next band
    // gives 5 / 4 + 18 = 19.
    const Case cases[] = {
        {Ra(23, 0), Dec(60, 0), 3, "d >= 50: 23 / 8 + 1"},
        {Ra(5, 0), Dec(50, 0), 1, "d = 50 belongs to the polar band"},
        {Ra(5, 0), Dec(49, 59), 5, "20 <= d < 50: 5 / 4 + 4"},
        {Ra(5, 30), -73800, 11, "Dec -20.5 truncates to -20: 5 / 3 + 10"},
        {Ra(5, 30), Dec(-21, 0), 19, "-50 <= d < -20: 5 / 4 + 18"},
        {Ra(5, 30), Dec(-51, 0), 24, "d < -50: 5 / 8 + 24"},
        {86400.0f, Dec(0, 0), 10, "24h wraps to 0h, not 24 / 3 + 10 = 18"},
    };
    for (const Case& c : cases) {
        // None of the expected charts is 0, so a lookup that leaves its output untouched fails the
        // row.
        int chart = 0;
        FindSkyAtlasChart(c.ra, c.dec, &chart);
        EXPECT_EQ(chart, c.chart) << c.source;
    }
}

TEST_F(ReadoutStripTest, PossPlatesAreStrictBoxes)
{
    // Fields are plate number, low and high right ascension, low and high declination. The first
    // two boxes cover the same hours and meet at declination 0, which lets one row test the shared
    // edge. The third asks for a value above 86000 and below 400 at once, which no position meets.
    const std::vector<PossPlateRecord> plates = {
        {1001, 18000.0f, 21600.0f, 0, 21600},
        {-502, 18000.0f, 21600.0f, -21600, 0},
        {77, 86000.0f, 400.0f, 0, 21600},   // low above high: never matches
    };
    // Fatal, because without the file the lookups below would have nothing to find.
    ASSERT_TRUE(WritePossPlates(kPossFileName, plates));
    struct Case {
        float ra;
        int dec;
        int16_t plate;
        const char* source;
    };
    // Both bounds are exclusive: 18000 is not above a low bound of 18000, so that row finds no
    // plate, and no plate is reported as 0.
    const Case cases[] = {
        {19000.0f, 100, 1001, "inside the first box"},
        {19000.0f, 0, 0, "on the shared edge: strict bounds miss both"},
        {18000.0f, 100, 0, "on the lowest right ascension"},
        {19000.0f, -100, -502, "southern survey plate"},
        {100.0f, 100, 0, "no wrap at 0h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPossPlate(c.ra, c.dec), c.plate) << c.source;

    char texts[2][kReadoutTextBytes];
    ReadoutTemplate templates[2];
    // A negative number marks the southern survey in the text: -502 is shown as "S 502".
    ASSERT_EQ(FormatReadoutBox(kReadoutPossPlate, 19000.0f, -100, texts, templates), 1);
    EXPECT_STREQ(texts[0], "Poss S 502");
    // The next call asks for 19000, 100, which gave plate 1001 above, so the question mark can
    // come only from the file being gone. A kept table that ignored the removal would still answer
    // 1001.
    std::remove(kPossFileName);
    (void)FormatReadoutBox(kReadoutPossPlate, 19000.0f, 100, texts, templates);
    EXPECT_STREQ(texts[0], "Poss ?") << "no poss.bin";
}

// The plate lookup as it was when it read poss.bin on every call: the
// reference the kept table must agree with.
int16_t FindPossPlateReadingFile(float ra, int dec)
{
    // The name is looked up without regard to case, so this reference also finds the file when it
    // is written in capitals.
    const std::string path = FindFileNoCase(".", kPossFileName);
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    // A missing file gives 0, the same answer as a position that no plate covers.
    if (f == nullptr)
        return 0;
    // Sized for the largest table allowed, so a single read takes the whole file and anything
    // beyond that many records is ignored.
    std::vector<uint8_t> bytes(static_cast<size_t>(kPossRecordBytes) * kPossMaxRecords);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The integer division drops an incomplete record at the end of the file.
    for (size_t i = 0; i < got / kPossRecordBytes; ++i) {
        const uint8_t* p = bytes.data() + i * kPossRecordBytes;
        // The number is at offset 0, the right ascension bounds at 2 and 6 and the declination
        // bounds at 10 and 14. Records are tried in file order and the first match wins, so
        // overlapping plates resolve to the earlier one.
        if (GetI32(p + 10) < dec && dec < GetI32(p + 14) && GetF32(p + 2) < ra && ra < GetF32(p + 6))
            return GetI16(p);
    }
    return 0;
}

// Every place of a grid (every 30 minutes of right ascension and every 3
// degrees of declination, on and between the plate edges below): the kept
// table answers as the file does.
void ExpectKeptPlatesAgreeWithFile(const char* why)
{
    int differences = 0;
    // 49 right ascensions by 61 declinations, 2989 places. With plates 1h wide and 6 degrees high,
    // the whole hours and every second declination lie on edges, where 0 is expected, and the
    // others fall between them.
    for (int raMinutes = 0; raMinutes <= 24 * 60; raMinutes += 30) {
        for (int decDeg = -90; decDeg <= 90; decDeg += 3) {
            const float ra = raMinutes * 60.0f;
            const int dec = decDeg * 3600;
            const int16_t kept = FindPossPlate(ra, dec);
            const int16_t read = FindPossPlateReadingFile(ra, dec);
            // All differences are counted, but only the first five are printed, so a broken table
            // does not flood the log.
            if (kept != read && ++differences <= 5)
                ADD_FAILURE() << why << ": " << ra << " s " << dec << "\": " << kept << " against " << read;
        }
    }
    EXPECT_EQ(differences, 0) << why;
}

TEST_F(ReadoutStripTest, KeptPlateTableAnswersAsTheFileDoesAndFollowsItsChanges)
{
    // A band of plates 1h wide and 6 degrees high from the south pole to the
    // north, numbered from 1 in the north and negative in the south.
    std::vector<PossPlateRecord> plates;
    for (int band = 0; band < 30; ++band)
        for (int hour = 0; hour < 24; ++hour) {
            // Band 0 starts at -324000 (-90 degrees) and band 15 at 0, so bands 0 to 14 get
            // negative numbers.
            const int decLow = (band * 6 - 90) * 3600;
            // Runs from 1 to 29 * 24 + 23 + 1 = 720, which fits 16 bits and never gives 0, the
            // value for no plate.
            const auto number = static_cast<int16_t>(band * 24 + hour + 1);
            plates.push_back({static_cast<int16_t>(decLow < 0 ? -number : number), hour * 3600.0f,
                              (hour + 1) * 3600.0f, decLow, decLow + 6 * 3600});
        }
    ASSERT_TRUE(WritePossPlates(kPossFileName, plates));
    ExpectKeptPlatesAgreeWithFile("the band table");
    // 1800 s is 0h30m and 10801 is just above 3 degrees, well inside band 15, hour 0: plate 361. A
    // fixed value is needed besides the grid, since two lookups that both found nothing would also
    // agree.
    EXPECT_EQ(FindPossPlate(1800.0f, 3 * 3600 + 1), 15 * 24 + 1) << "0h-1h, +0 to +6 degrees";

    // Rewritten in place at the same size, not through the program's writer,
    // so only the file's stamp tells of the change: every plate number
    // turned round.
    {
        // This mode overwrites without truncating, so the file keeps its length.
        std::FILE* f = std::fopen(kPossFileName, "r+b");
        ASSERT_NE(f, nullptr);
        for (size_t i = 0; i < plates.size(); ++i) {
            uint8_t field[2];
            PutI16(field, static_cast<int16_t>(-plates[i].plate));
            // Moves to the start of record i; the two bytes written there are its plate number,
            // and the bounds behind it stay as they were.
            ASSERT_EQ(std::fseek(f, static_cast<long>(i * kPossRecordBytes), SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(field, 1, 2, f), 2u);
        }
        // Closed before the time is set, because writing out the buffered data would change the
        // modification time again.
        std::fclose(f);
        // The file system's clock may not have moved since the first write:
        // give the rewrite a later modification time, as any later edit has.
        struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
        ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[1]), 0);
        // Two whole seconds, so the change shows even where file times are kept to the second. The
        // access time is left alone by UTIME_OMIT.
        times[1].tv_sec += 2;
        ASSERT_EQ(utimensat(AT_FDCWD, kPossFileName, times, 0), 0);
    }
    // The same place now gives -361; a table kept from the first write would still give 361.
    EXPECT_EQ(FindPossPlate(1800.0f, 3 * 3600 + 1), -(15 * 24 + 1)) << "the rewritten file is read again";
    ExpectKeptPlatesAgreeWithFile("rewritten in place");

    // The lower-case file goes first, so that the capitals are the only name left to find.
    std::remove(kPossFileName);
    ASSERT_TRUE(WritePossPlates("POSS.BIN", plates));
    ExpectKeptPlatesAgreeWithFile("the name in capitals");
    // With neither spelling present, the kept table must be dropped too and answer 0 over the
    // whole grid.
    std::remove("POSS.BIN");
    ExpectKeptPlatesAgreeWithFile("no file");
    EXPECT_EQ(FindPossPlate(1800.0f, 3 * 3600 + 1), 0);
}

TEST_F(ReadoutStripTest, FieldSizeAndDistanceTexts)
{
    char texts[2][kReadoutTextBytes];
    ReadoutTemplate templates[2];
    // The field size is the height of the view; the width follows from the pixel ratio. 2400 * 500
    // / 400 = 3000 arc seconds, or 50.0', beside a height of 40.0'.
    g_chartHeightPx = 400;
    struct FieldCase {
        int32_t width;
        float field;
        const char* text;
    };
    // The second row is 2700 * 533 / 400 = 3597.75 arc seconds wide, which rounds to 60.0' and
    // stays in minutes. The third is 7195.5 wide, shown as 2.0 degrees.
    const FieldCase fields[] = {
        {500, 2400.0f, "50.0' x 40.0'"},
        {533, 2700.0f, "60.0' x 45.0'"},
        {533, 5400.0f, "2.0\xB0 x 1.5\xB0"},
    };
    for (const FieldCase& c : fields) {
        g_chartWidthPx = c.width;
        ViewParams.fieldSize = c.field;
        (void)FormatReadoutBox(kReadoutFieldSize, 0.0f, 0, texts, templates);
        EXPECT_STREQ(texts[0], c.text);
    }
    struct DistanceCase {
        float separation;
        const char* text;
    };
    // The unit changes just above 60: 60.0 is still seconds, while 60.1 becomes 1.0 minute. 0.04
    // is below the 0.05 limit and reads as no measurement, as -1 does.
    const DistanceCase distances[] = {
        {60.0f, "Dist: 60.0\", PA: 12.5"},
        {60.1f, "Dist: 1.0', PA: 12.5"},
        {7200.0f, "Dist: 2.0\xB0, PA: 12.5"},
        {0.04f, "Dist: ---"},
        {-1.0f, "Dist: ---"},
    };
    // Set once for all rows; without a distance the text leaves the angle out as well.
    ClickMeasure.positionAngle = 12.5f;
    for (const DistanceCase& c : distances) {
        ClickMeasure.separation = c.separation;
        (void)FormatReadoutBox(kReadoutDistance, 0.0f, 0, texts, templates);
        EXPECT_STREQ(texts[0], c.text);
    }
}

TEST_F(ReadoutStripTest, OrientationTexts)
{
    struct Case {
        int32_t mode, invert, mirror, angle, fromSouth;
        const char* text;
    };
    // With free rotation, inverting adds 180 (30 to 210), mirroring negates the angle (30 to 330),
    // and counting from south also adds 180 while changing the letter. Angles are brought into 0
    // to 359, so -40 reads 320. Inverting a south-up chart gives north up again.
    const Case cases[] = {
        {kNorthUp, 0, 0, 0, 0, "N Up"},
        {kNorthUp, 1, 0, 0, 0, "S Up"},
        {kSouthUp, 0, 0, 0, 0, "S Up"},
        {kSouthUp, 1, 1, 0, 0, "N Up, Mirror"},
        {kFreeRotation, 0, 0, 30, 0, "N 30\xB0"},
        {kFreeRotation, 1, 0, 30, 0, "N 210\xB0"},
        {kFreeRotation, 0, 1, 30, 0, "N 330\xB0, Mirror"},
        {kFreeRotation, 0, 0, 30, 1, "S 210\xB0"},
        {kZenithUp, 0, 0, -40, 0, "N 320\xB0"},
    };
    for (const Case& c : cases) {
        // All five settings are written for each row, so nothing carries over from the row before.
        ChartState.orientationMode = c.mode;
        ChartState.invert = c.invert;
        ChartState.mirror = c.mirror;
        ViewParams.rotationAngle = c.angle;
        ViewParams.orientationOption = c.fromSouth;
        char texts[2][kReadoutTextBytes];
        ReadoutTemplate templates[2];
        (void)FormatReadoutBox(kReadoutOrientation, 0.0f, 0, texts, templates);
        EXPECT_STREQ(texts[0], c.text);
    }
}

TEST_F(ReadoutStripTest, LayoutOfABottomStrip)
{
    ChartState.readoutBarPosition = 2;
    ChartState.readoutBarHeight = 20;
    UiMetrics.readoutBarPadding = 2;
    // The bottom is excluded, so 579 to 600 is 21 rows, one more than the height of 20. The boxes
    // start the padding of 2 below the top, at 581.
    const ReadoutStripLayout l = ComputeReadoutStripLayout(0, 0, 800, 600);
    EXPECT_EQ(l.top, 579);
    EXPECT_EQ(l.bottom, 600);
    EXPECT_EQ(l.boxTop, 581);
    EXPECT_EQ(l.boxBottom, 596);
}

TEST_F(ReadoutStripTest, StripIsDrawnWithoutTheOffscreenOption)
{
    // The strip is drawn into the backing image whatever the off-screen option says.
    g_useOffscreenBitmap = 0;
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 20;
    // The strip is not drawn without a backing image, so the test has to supply one.
    g_chartImage = QImage(400, 300, QImage::Format_RGB32);
    g_chartImage.fill(0);
    int presented = 0;
    // The lambda has no captures and reaches the local counter through this static pointer.
    static int* counter = nullptr;
    // Assigned apart from the declaration, since a static is initialised once and a repeated run
    // has a new counter.
    counter = &presented;
    g_chartLayerHooks.presentChartImage = [](int, int, int, int) { ++*counter; };
    DrawReadoutBar(19000.0f, 100);
    EXPECT_EQ(presented, 1);
    // The mask removes the top byte, which holds no colour in this image format.
    EXPECT_EQ(g_chartImage.pixel(1, 1) & 0xFFFFFFu, 0xC0C0C0u) << "the strip's light grey face";
    for (int32_t& code : GlobalParams.readoutOrder)
        code = -1;
    // Cleared again, so that the grey found below must come from the second draw.
    g_chartImage.fill(0);
    DrawReadoutBar(19000.0f, 100);
    EXPECT_EQ(g_chartImage.pixel(200, 10) & 0xFFFFFFu, 0xC0C0C0u) << "an empty order draws only the face";
}

// The strip painted into a recording: the texts in drawing order.
std::vector<DrawOp> PaintedTexts(const DrawRecording& rec)
{
    // The operations are copied, so the result does not depend on the recording staying alive.
    std::vector<DrawOp> texts;
    for (const DrawOp& op : rec.ops)
        if (op.kind == DrawOpKind::kText)
            texts.push_back(op);
    return texts;
}

// Every one of the 20 order entries is looked at; codes outside 0-8 draw
// nothing and do not end the list.
TEST_F(ReadoutStripTest, OrderSkipsCodesOutsideTheRangeAndGoesOn)
{
    struct Case {
        const char* what;
        std::vector<int32_t> order;   // the first entries; the rest -1
        std::vector<std::string> texts;
    };
    // With this size and a field of 7200 the width is 7200 * 800 / 600 = 9600 arc seconds, or 2.67
    // degrees: the "2.7 x 2.0" expected below.
    g_chartWidthPx = 800;
    g_chartHeightPx = 600;
    ViewParams.fieldSize = 7200.0f;
    ClickMeasure.separation = -1.0f;
    const Case cases[] = {
        {"a leading -1", {-1, 2}, {"2.7\xB0 x 2.0\xB0"}},
        {"codes 9 and -5 between", {9, 2, -5, 3}, {"2.7\xB0 x 2.0\xB0", "Dist: ---"}},
        {"the last entry", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3},
         {"Dist: ---"}},
        {"nothing valid", {-1, 20, 100}, {}},
    };
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the slots past the listed ones with -1, so codes from the previous case cannot
        // draw.
        for (int i = 0; i < kReadoutOrderSlots; ++i)
            GlobalParams.readoutOrder[i] = i < static_cast<int>(c.order.size()) ? c.order[static_cast<size_t>(i)] : -1;
        DrawRecording rec;
        DeviceContext dc(&rec);
        (void)PaintReadoutBar(&dc, 19000.0f, 100, 800, 600);
        const std::vector<DrawOp> texts = PaintedTexts(rec);
        // Fatal, because the loop below indexes both lists by the same counter.
        ASSERT_EQ(texts.size(), c.texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].text, QString::fromLatin1(c.texts[i].c_str()));
    }
}

// The Sky Atlas box names the chart of the chart centre, wherever the
// pointer is; the Uranometria box follows the pointer.
TEST_F(ReadoutStripTest, SkyAtlasBoxIsForTheChartCentre)
{
    // The pointer is given the same hour but -60 degrees, so the two possible answers, 1 and 24,
    // differ by declination alone.
    g_chartCentreRa = Ra(5, 0);
    g_chartCentreDec = Dec(60, 0);   // chart 5 / 8 + 1 = 1
    char texts[2][kReadoutTextBytes];
    ReadoutTemplate templates[2];
    (void)FormatReadoutBox(kReadoutSkyAtlas, Ra(5, 0), Dec(-60, 0), texts, templates);
    EXPECT_STREQ(texts[0], "S.A. #1") << "the pointer's chart would be 24";
    GlobalParams.uranometriaEdition = kUranometriaFirst;
    (void)FormatReadoutBox(kReadoutUranometria, Ra(5, 35), Dec(-5, 0), texts, templates);
    EXPECT_STREQ(texts[0], "Urano 225") << "the pointer's page";
}

// The text colour is element 146 "Readout Bar" of the active colour set; in
// night vision the night colour.
TEST_F(ReadoutStripTest, TextColourIsTheReadoutBarElementOfTheActiveSet)
{
    struct Case {
        const char* what;
        int32_t night;
        COLORREF expected;
    };
    constexpr COLORREF kElementColour = PaletteRgb(10, 200, 30);
    constexpr COLORREF kNightColour = PaletteRgb(180, 0, 0);
    // Written straight into the active set, which is the one the strip takes its colour from.
    StyleSet.colours[kStyleSetActive][kColourReadoutBar] = kElementColour;
    GlobalParams.nightVisionColour = kNightColour;
    const Case cases[] = {
        {"normal", 0, kElementColour},
        {"night vision", 1, kNightColour},
    };
    ChartState.readoutBarPosition = 2;
    ChartState.readoutBarHeight = 20;
    // The other slots keep their defaults, so further boxes may be drawn; the colour check
    // therefore goes over all the texts.
    GlobalParams.readoutOrder[0] = kReadoutFieldSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewParams.nightVision = c.night;
        DrawRecording rec;
        DeviceContext dc(&rec);
        (void)PaintReadoutBar(&dc, 0.0f, 0, 800, 600);
        const std::vector<DrawOp> texts = PaintedTexts(rec);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(texts.empty());
        for (const DrawOp& op : texts)
            EXPECT_EQ(op.colour, c.expected);
    }
}

// Box widths: the template measured over as many characters as the box's
// count, which takes in the terminating zero for the coordinate and field
// boxes. The first box starts at the gap G; its shadow line begins at
// x2 = G + w + 2M.
TEST_F(ReadoutStripTest, BoxWidthsMeasureTheTemplateWithItsTerminatingZero)
{
    struct Case {
        const char* what;
        int32_t code;
        int32_t raNotation;
        std::string_view measured;   // the characters the width comes from
        bool withZero;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero inside the view; a view made from a plain pointer would stop
    // before it. The counts in the labels are characters measured against characters of text. The
    // Sky Atlas row is measured with a Uranometria text, since that is its template.
    const Case cases[] = {
        {"RA, sexagesimal: 14 of 13", kReadoutCoordinates, 0, "22h 22m 22.2s\0"sv, true},
        {"RA, decimal minutes: 12 of 11", kReadoutCoordinates, 1, "22h 22.222m\0"sv, true},
        {"field size: 14 of 13", kReadoutFieldSize, 0, "55.5\xB0 x 55.5\xB0\0"sv, true},
        {"distance: 22 of 22", kReadoutDistance, 0, "Dist: 22.2', PA: 222.2"sv, false},
        {"Sky Atlas: 9 of 9", kReadoutSkyAtlas, 0, "Urano 222"sv, false},
    };
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves a single code in the order, so the first line drawn belongs to the box under
        // test.
        for (int32_t& code : GlobalParams.readoutOrder)
            code = -1;
        GlobalParams.readoutOrder[0] = c.code;
        ViewParams.coordinateFormat = c.raNotation;
        DrawRecording rec;
        DeviceContext dc(&rec);
        // The expected width must be measured in the font the strip uses, or the comparison below
        // means nothing.
        dc.SelectFont(g_deviceFonts[kDeviceScreen].font[kFontReadoutBar]);
        const int32_t w = dc.GetTextExtent(c.measured).width();
        // Makes sure the case can tell the two counts apart: if the zero had no width, measuring
        // with or without it would give the same box.
        if (c.withZero) {
            EXPECT_GT(w, dc.GetTextExtent(c.measured.substr(0, c.measured.size() - 1)).width())
                << "the zero adds width in this font";
        }
        const ReadoutStripLayout l = PaintReadoutBar(&dc, 0.0f, 0, 800, 600);
        const DrawOp* firstLine = nullptr;
        // Operations are kept in drawing order, so the first line found is the start of the first
        // box's shadow.
        for (const DrawOp& op : rec.ops)
            if (op.kind == DrawOpKind::kLine && firstLine == nullptr)
                firstLine = &op;
        ASSERT_NE(firstLine, nullptr);
        // The text width gets the inner margin on both sides and is shifted by the gap before the
        // first box.
        EXPECT_EQ(firstLine->points[0].x, l.gap + w + 2 * l.margin);
    }
}

}  // namespace
