// Tests of the user data layer on the screen image and on a recording.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstring>

#include "chart/render_test_support.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_import.h"
#include "deepsky/user_data_test_support.h"
#include "platform/device_context.h"
#include "settings/style_tables.h"

namespace {

using namespace user_data_test;

// Drives DrawUserDataObjects with records placed straight into the globals an import would fill,
// then judges the result from the pixels of a real image or from the operations held in a
// DrawRecording. The fixture lays out a six-degree chart on M 31's position and resets the styles
// before a test body runs. Install then resets the user data globals and fills slot 0, so it has
// to come before the drawing call and before a test adds a second definition. The plotted list,
// the style tables and the chart window are shared globals, so tests set what they depend on and
// TearDown resets the user data.
constexpr float kM31Ra = 0.7123f * 3600.0f;   // seconds of time
constexpr int32_t kM31Dec = 41 * 3600 + 16 * 60;
constexpr float kSixDegrees = 6.0f * 3600.0f;

// Converts to the units records hold: right ascension in hundredths of a second of time,
// declination in tenths of an arc second. For M 31, 2564.28 s becomes 256428 and 148560 arc
// seconds become 1485600. Adding 0.5 before the cast rounds to nearest only for a right ascension
// that is not negative. A name longer than the designation field is cut by snprintf.
UserDataRecord Record(float raSeconds, int32_t decArcsec, const char* name = "")
{
    UserDataRecord r;
    r.ra = static_cast<int32_t>(raSeconds * 100.0f + 0.5f);
    r.dec = decArcsec * 10;
    std::snprintf(r.designation, sizeof r.designation, "%s", name);
    return r;
}

// Puts one definition of data type `type` with these objects in memory, as
// an import leaves it.
void Install(int32_t type, const std::vector<UserDataRecord>& records, int32_t sizeUnits = kUdArcmin)
{
    // The reset has to come first: the definition pushed below must land at index 0, where its
    // records are also stored and where the tests point fileIndex.
    ResetUserDataGlobals();
    UserDataDefinition d = Definition("ud_mem.txt", type);
    d.sizeUnits = sizeUnits;
    g_userDataDefinitions.push_back(d);
    // The counts are kept apart from the vector, so they are set by hand; a test that adds a
    // second definition must raise both.
    g_userDataDefinitionCount = 1;
    g_userDataEnabledCount = 1;
    g_userDataRecords[0].present = true;
    g_userDataRecords[0].records = records;
}

class UserDataDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ASSERT_TRUE(render_test::LayOut(kM31Ra, kM31Dec, kSixDegrees));
        // The current star colour, which the render pass copies before the layers.
        StyleSet.colours[0][kColourStarInForce] = StyleSet.colours[0][kColourStar];
    }
    void TearDown() override { ResetUserDataGlobals(); }

    // Pixels set by drawing the installed file on a black screen image.
    int CountLitPixels()
    {
        // One pixel more each way than the chart size, so that points at x = g_chartWidthPx or y =
        // g_chartHeightPx still fall inside the image.
        QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
        image.fill(Qt::black);
        DeviceContext dc(&image);
        DrawUserDataObjects(&dc, 0, 0);
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += (image.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        // The mask above drops the alpha byte: a black pixel of Format_RGB32 reads 0xFF000000 and
        // would otherwise count as lit.
        return lit;
    }

    // The box of the shapes drawn for the installed file on a recording.
    QRect ShapeBox(DrawRecording* recording)
    {
        DeviceContext dc(recording, 0);
        DrawUserDataObjects(&dc, 0, 0);
        QRect box;
        for (const DrawOp& op : recording->ops) {
            // Labels and filled rectangles are left out so that the box measures the symbol alone.
            if (op.kind == DrawOpKind::kText || op.kind == DrawOpKind::kFillRect)
                continue;
            // An arc adds only its first two points to the box; the other kinds add all of theirs.
            size_t n = op.kind == DrawOpKind::kArc ? 2 : op.points.size();
            for (size_t i = 0; i < n; ++i)
                box |= QRect(op.points[i].x, op.points[i].y, 1, 1);
        }
        // Points were added as 1 by 1 rectangles, so both ends count: x from 100 to 130 gives a
        // width of 31. A recording without shapes returns the null rectangle.
        return box;
    }
};

TEST_F(UserDataDraw, StarLikeObjectsSizedByMagnitude)
{
    // Pairs that must draw the same disc, by the sizing rules of each style:
    // a missing magnitude is 12.0 for doubles, 11.0 for variables; doubles
    // brighter than 0 are sized as 0; a star without magnitude gets class 0.
    struct Row {
        const char* what;
        int32_t type;   // 17 Star, 18 Double Star, 19 Variable Star
        float magA, magB;
        bool same;
    };
    const Row rows[] = {
        {"double without magnitude is 12.0", 18, 999.9f, 12.0f, true},
        {"double brighter than 0 is 0", 18, -1.5f, 0.0f, true},
        {"double 0 and 12 differ", 18, 0.0f, 12.0f, false},
        {"variable without magnitude is 11.0", 19, 999.9f, 11.0f, true},
        {"variable 11 and 4 differ", 19, 11.0f, 4.0f, false},
        {"star without magnitude is the largest disc", 17, 999.9f, -30.0f, true},
        {"star 2 and 9 differ", 17, 2.0f, 9.0f, false},
    };
    // Equal discs are recognised by equal numbers of lit pixels. Each Install replaces the
    // previous object, so the two counts come from separate images.
    for (const Row& row : rows) {
        UserDataRecord a = Record(kM31Ra, kM31Dec);
        a.mag1 = row.magA;
        Install(row.type, {a});
        const int litA = CountLitPixels();
        UserDataRecord b = a;
        b.mag1 = row.magB;
        Install(row.type, {b});
        const int litB = CountLitPixels();
        // Without this check a row expecting equal discs would also pass when neither object was
        // drawn.
        EXPECT_GT(litA, 0) << row.what;
        EXPECT_EQ(litA == litB, row.same) << row.what << ": " << litA << " and " << litB;
    }
    // The largest screen disc is class 0's pattern.
    UserDataRecord star = Record(kM31Ra, kM31Dec);
    Install(17, {star});
    int count = 0;
    (void)StarDiscPixels(0, &count);
    // Ties the layer to the disc table itself: the object keeps its default magnitude, and its lit
    // pixels must number exactly what StarDiscPixels reports for class 0.
    EXPECT_EQ(CountLitPixels(), count);
}

TEST_F(UserDataDraw, DeepSkySizesFromAxesAndTheStyleMinimum)
{
    StyleSet.symbols[0][0].size = 20.0f;   // galaxy: smallest half size 10 px
    StyleSet.symbols[0][0].shape = kShapeEllipse;
    StyleSet.symbols[0][0].penWidth = 1;
    StyleSet.symbols[0][0].filled = 0;
    // Axes are given in arc minutes and the device scale is per arc second, hence the 60. At 0.04
    // px per arc second, for instance, a 30 arc minute axis would span 72 px.
    const float pxPerArcmin = 60.0f * g_devicePxPerArcsec[0];
    struct Row {
        const char* what;
        float major, minor;   // arc minutes
        float width, height;  // expected box, pixels (PA none: major axis east-west)
        float tolerance;
    };
    // The first row expects the style's full size, 20 px, as width and 0.7 of it, 14 px, as
    // height. The tolerances allow for rounding to whole pixels and for the extra pixel of an
    // inclusive box.
    const Row rows[] = {
        {"no axes: the minimum size at 0.7", 0.0f, 0.0f, 20.0f, 14.0f, 2.0f},
        {"major alone: a circle", 30.0f, 0.0f, 30.0f * pxPerArcmin, 30.0f * pxPerArcmin, 3.0f},
        {"both axes", 30.0f, 15.0f, 30.0f * pxPerArcmin, 15.0f * pxPerArcmin, 3.0f},
    };
    for (const Row& row : rows) {
        UserDataRecord r = Record(kM31Ra, kM31Dec);
        r.majorAxis = row.major;
        r.minorAxis = row.minor;
        // Relies on Install's default unit, arc minutes, to match the expected sizes above.
        Install(0, {r});
        DrawRecording recording;
        const QRect box = ShapeBox(&recording);
        EXPECT_NEAR(box.width(), row.width, row.tolerance) << row.what;
        EXPECT_NEAR(box.height(), row.height, row.tolerance) << row.what;
    }
}

TEST_F(UserDataDraw, WindowThroughZeroHoursKeepsBothSides)
{
    // Replaces the fixture's layout with one centred on 0h, which makes the window's lower right
    // ascension limit larger than its upper one.
    ASSERT_TRUE(render_test::LayOut(0.0f, 0, kSixDegrees));
    ASSERT_GT(ChartState.visibleRaMin, ChartState.visibleRaMax) << "the window wraps";
    // The objects lie at 86340 s and 60 s, each one minute of time, or 15 arc minutes, from the
    // centre. A plain test for min <= ra <= max would drop both, since no value satisfies it when
    // min exceeds max.
    Install(0, {Record(23 * 3600 + 59 * 60, 0, "late"), Record(60, 0, "early")});
    DrawRecording recording;
    DeviceContext dc(&recording, 0);
    DrawUserDataObjects(&dc, 0, 0);
    EXPECT_EQ(g_plottedUserDataCount, 2);
    EXPECT_EQ(recording.Count(DrawOpKind::kText), 2);
}

TEST_F(UserDataDraw, The2001stObjectIsDrawnButNotListed)
{
    // Spreads the objects over 50 columns one second of time apart and 41 rows 10 arc seconds
    // apart; number 2000 stands alone in row 40. The whole grid is under a quarter of a degree
    // across, so none is lost at the window's edge.
    std::vector<UserDataRecord> records;
    for (int i = 0; i < kPlottedUserDataCapacity + 1; ++i)
        records.push_back(Record(kM31Ra + static_cast<float>(i % 50), kM31Dec + (i / 50) * 10, "x"));
    Install(5, records);
    DrawRecording recording;
    DeviceContext dc(&recording, 0);
    DrawUserDataObjects(&dc, 0, 0);
    EXPECT_EQ(g_plottedUserDataCount, kPlottedUserDataCapacity);
    // The labels show that the last object was still drawn, although the list had stopped growing.
    EXPECT_EQ(recording.Count(DrawOpKind::kText), kPlottedUserDataCapacity + 1);
    // The last slot holds record 1999: entries follow the table, and the surplus object does not
    // overwrite one.
    EXPECT_EQ(g_plottedUserData[kPlottedUserDataCapacity - 1].recordIndex, kPlottedUserDataCapacity - 1);
}

TEST_F(UserDataDraw, TwoFilesShareOnePlottedList)
{
    Install(0, {Record(kM31Ra, kM31Dec, "a")});
    UserDataDefinition second = Definition("ud_two.txt", 5);
    g_userDataDefinitions.push_back(second);
    g_userDataDefinitionCount = 2;
    g_userDataEnabledCount = 2;
    // Slot 1 is filled directly, because a second Install would reset the first file.
    g_userDataRecords[1].present = true;
    g_userDataRecords[1].records = {Record(kM31Ra + 30.0f, kM31Dec, "b")};
    // The stale count must vanish when file 0, the lowest enabled index, is drawn. File 1 must
    // then append, so the two calls have to run in this order.
    g_plottedUserDataCount = 99;   // left from an earlier pass
    DrawRecording recording;
    DeviceContext dc(&recording, 0);
    DrawUserDataObjects(&dc, 0, 0);
    DrawUserDataObjects(&dc, 0, 1);
    ASSERT_EQ(g_plottedUserDataCount, 2);
    EXPECT_EQ(g_plottedUserData[0].fileIndex, 0);
    EXPECT_EQ(g_plottedUserData[1].fileIndex, 1);
}

TEST_F(UserDataDraw, LabelFontAndColourByStyle)
{
    // Distinct heights tell the fonts apart.
    for (int f = 0; f < kFontsPerDevice; ++f)
        g_deviceFonts[0].font[f].lfHeight = -(10 + f);
    struct Row {
        int32_t type;
        int32_t font;
        int32_t colour;
    };
    const Row rows[] = {
        {18, kFontDoubleStar, kColourDoubleStarLabel}, {19, kFontGcvs, kColourGcvsLabel},
        {20, kFontNsv, kColourNsvLabel},               {17, kFontCommonName, kColourCommonName},
        {0, kFontDsoName, kColourDsoName},             {2, kFontDsoName, kColourDsoName},
    };
    for (const Row& row : rows) {
        // Gives each row its own colour value, for instance 0x02000022 for type 18. Types 0 and 2
        // share one colour element, so the value is set again just before each drawing.
        StyleSet.colours[0][row.colour] = 0x02000000u | static_cast<uint32_t>(0x10 + row.type);
        Install(row.type, {Record(kM31Ra, kM31Dec, "NAME")});
        DrawRecording recording;
        DeviceContext dc(&recording, 0);
        DrawUserDataObjects(&dc, 0, 0);
        const auto text = std::find_if(recording.ops.begin(), recording.ops.end(),
                                       [](const DrawOp& op) { return op.kind == DrawOpKind::kText; });
        // This has to be an ASSERT, since the iterator is dereferenced below.
        ASSERT_NE(text, recording.ops.end()) << row.type;
        EXPECT_EQ(text->colour, StyleSet.colours[0][row.colour]) << row.type;
        // Reads the font still selected in the device context after the call, so it holds only
        // while the label's font is the last one chosen.
        EXPECT_EQ(dc.font().lfHeight, -(10 + row.font)) << row.type;
        EXPECT_EQ(text->text, QStringLiteral("NAME"));
    }
}

TEST_F(UserDataDraw, LargeArcsecondObjectLabelStaysOutsideItsSymbol)
{
    // A 2-degree bright nebula given in arc seconds: 72000 tenths, more than
    // 16 bits hold. Its label must start beyond the symbol's right edge.
    UserDataRecord r = Record(kM31Ra, kM31Dec, "BIG");
    r.majorAxis = 7200.0f;
    r.minorAxis = 7200.0f;
    // The unit matters: read as arc minutes, 7200 would be 120 degrees instead of 2.
    Install(8, {r}, kUdArcsec);
    DrawRecording recording;
    const QRect box = ShapeBox(&recording);
    const auto text = std::find_if(recording.ops.begin(), recording.ops.end(),
                                   [](const DrawOp& op) { return op.kind == DrawOpKind::kText; });
    ASSERT_NE(text, recording.ops.end());
    // Half of 7200 arc seconds, in pixels. The width check below asks for more than 1.8 times
    // this, which is 90 percent of the full diameter.
    const float half = 3600.0f * g_devicePxPerArcsec[0];
    EXPECT_GT(box.width(), 1.8f * half) << "the symbol has its full size";
    EXPECT_GE(text->points[0].x, box.right()) << "the label starts right of the symbol";
}

TEST_F(UserDataDraw, LargeSymbolsFirstAndLabelsOnTop)
{
    // M 110 listed before M 31: M 31's filled ellipse must neither hide M 110
    // nor its label.
    UserDataRecord small = Record(kM31Ra - 10.0f, kM31Dec + 1500, "M110");
    small.majorAxis = 21.9f;
    small.minorAxis = 11.0f;
    UserDataRecord large = Record(kM31Ra, kM31Dec, "M31");
    large.majorAxis = 190.0f;
    large.minorAxis = 60.0f;
    Install(0, {small, large});
    DrawRecording recording;
    DeviceContext dc(&recording, 0);
    DrawUserDataObjects(&dc, 0, 0);
    int lastShape = -1;
    int firstText = -1;
    int firstShape = -1;
    // Finds the first and last operation that is not text and the first that is. If the last shape
    // precedes the first label, no symbol can cover a label.
    for (int k = 0; k < static_cast<int>(recording.ops.size()); ++k) {
        const DrawOp& op = recording.ops[static_cast<size_t>(k)];
        if (op.kind == DrawOpKind::kText) {
            if (firstText < 0)
                firstText = k;
        } else {
            lastShape = k;
            if (firstShape < 0)
                firstShape = k;
        }
    }
    ASSERT_GE(firstText, 0);
    EXPECT_LT(lastShape, firstText) << "labels after every symbol";
    // The index is used to fetch an operation below, so a recording without shapes has to stop
    // here.
    ASSERT_GE(firstShape, 0);
    int32_t left = INT32_MAX;
    int32_t right = INT32_MIN;
    for (const DcPoint& q : recording.ops[static_cast<size_t>(firstShape)].points) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
    }
    // Tells the galaxies apart by width: with no position angle the major axis runs east-west, and
    // 190 arc minutes is over half of six degrees while 21.9 is about 6 percent.
    EXPECT_GT(right - left, 100) << "M 31 first";
    ASSERT_EQ(g_plottedUserDataCount, 2);
    // Record 0 is the small galaxy, drawn second but listed first: sorting by size must not
    // reorder the plotted list.
    EXPECT_EQ(g_plottedUserData[0].recordIndex, 0) << "the list keeps the table order";
}

TEST_F(UserDataDraw, NothingForAFileWithoutObjects)
{
    Install(0, {});
    // Install marks the slot present, so the flag is cleared here to imitate a file that was never
    // imported.
    g_userDataRecords[0].present = false;
    DrawRecording recording;
    DeviceContext dc(&recording, 0);
    DrawUserDataObjects(&dc, 0, 0);
    EXPECT_TRUE(recording.ops.empty());
    // Only index 0 exists. The same recording is used again, so it must still be empty after both
    // calls.
    DrawUserDataObjects(&dc, 0, 7);   // no such definition
    EXPECT_TRUE(recording.ops.empty());
}

}  // namespace
