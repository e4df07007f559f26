// The double-star and variable-star plotters on small fixture files written
// with the project's own writers: filters, labels, symbol sizes and the
// plotted lists.
#include <QDir>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/double_star_files.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/variable_star_files.h"
#include "stars/zone_file_writer.h"

namespace {

// Exercises the plotters end to end: a test writes a small catalogue into an emptied folder, sets
// the filters in ViewParams, plots into a DrawRecording and checks the recorded calls, label texts
// and plotted lists. The fixture lays out a chart two degrees wide at 6h on the equator and opens
// the filters wide, so a test changes only the settings it is about. Settings, lists and the
// record of reported files are globals, which is why counts and message state are reset between
// drawings.
constexpr double kCentreRaSeconds = 21600.0;   // 6h
constexpr float kFieldArcsec = 7200.0f;        // 2 degrees

// Catalogue right ascension is in hundredths of a second, so 21600 s becomes 2160000.
int32_t Ra(double seconds)
{
    return static_cast<int32_t>(seconds * 100.0);
}

// Builds a pair with declination in tenths of an arcsecond (60" is stored as 600) and separations
// in the same unit. A last separation of 0 means unknown, and the first then takes its place. The
// secondary magnitude keeps its default, which does not matter while the fixture filters by the
// primary.
WdsRecord Pair(double raSeconds, int32_t decArcsec, float primary, uint16_t lastSep, uint16_t firstSep = 0)
{
    WdsRecord r;
    r.ra = Ra(raSeconds);
    r.dec = decArcsec * 10;
    r.primaryMag = primary;
    r.lastSeparation = lastSep;
    r.firstSeparation = firstSep;
    return r;
}

// A fatal assertion needs a function that returns void. It leaves only this helper, so the calling
// test runs on after a failure.
void WriteWds(const std::vector<WdsRecord>& pairs)
{
    ASSERT_EQ(WriteWdsFile(std::string(g_starCatalogDir) + "/" + kWdsFile, pairs), kStarFileOk);
}

// Magnitudes are in tenths, with 0 for unknown. The texts stay "5.8" and " 15.2" whatever numbers
// are passed, so a test of label texts must not expect them to follow maxMag and minMag.
GcvsRecord Variable(double raSeconds, int32_t decArcsec, uint8_t maxMag, uint8_t minMag)
{
    GcvsRecord r = BlankGcvsRecord();
    r.ra = Ra(raSeconds);
    r.dec = decArcsec * 10;
    // Number 1 is printed as "And" in the designation.
    r.constellation = 1;
    SetBlankPadded(r.name, 5, "R");
    SetBlankPadded(r.type, 9, "M");
    r.maxMag = maxMag;
    r.minMag = minMag;
    SetBlankPadded(r.maxText, 5, "5.8");
    // The leading blank is deliberate test data: the label has to drop it.
    SetBlankPadded(r.minText, 7, " 15.2");
    r.band = 'V';
    return r;
}

// Writes whole records through the general zone writer. The two vectors run in parallel: key i
// must describe the i-th block of kGcvsRecordBytes bytes.
void WriteGcvs(const std::vector<GcvsRecord>& stars)
{
    std::vector<ZoneSortKey> keys;
    std::vector<uint8_t> bytes;
    for (const GcvsRecord& r : stars) {
        uint8_t b[kGcvsRecordBytes];
        EncodeGcvsRecord(r, b);
        keys.push_back(ZoneSortKey{r.ra, r.dec});
        bytes.insert(bytes.end(), b, b + kGcvsRecordBytes);
    }
    ASSERT_EQ(WriteZoneIndexedRecords(std::string(g_starCatalogDir) + "/" + kGcvsFile, kGcvsRecordBytes, keys,
                                      bytes),
              kStarFileOk);
}

// Label texts in the order they were drawn, which is the order of the records in the file.
std::vector<std::string> Texts(const DrawRecording& rec)
{
    std::vector<std::string> out;
    for (const DrawOp& op : rec.ops)
        if (op.kind == DrawOpKind::kText)
            out.push_back(op.text.toStdString());
    return out;
}

// Every point of every drawing call, to compare two drawings.
std::vector<std::pair<int, int>> Geometry(const DrawRecording& rec)
{
    // Only coordinates are kept. Two drawings that differ just in colour or in the kind of call
    // compare as equal.
    std::vector<std::pair<int, int>> out;
    for (const DrawOp& op : rec.ops)
        for (const DcPoint& p : op.points)
            out.emplace_back(p.x, p.y);
    return out;
}

class DoubleVariablePlottersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        // Emptying the folder keeps a catalogue written by an earlier test from being found, which
        // the test of missing files depends on.
        QDir(g_starCatalogDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(g_starCatalogDir));
        ASSERT_TRUE(render_test::LayOut(static_cast<float>(kCentreRaSeconds), 0, kFieldArcsec));
        // Limits are in tenths: magnitudes -2.0 to 15.0 and separations 0.1" to 3600". Unknown
        // values are hidden and labels are off until a test asks for them.
        ViewParams.doubleMagPrimary = 1;
        ViewParams.doubleMagBright = -20;
        ViewParams.doubleMagFaint = 150;
        ViewParams.doubleSepMin = 1;
        ViewParams.doubleSepMax = 36000;
        ViewParams.doubleShowUnknownMag = 0;
        ViewParams.doubleShowUnknownSep = 0;
        ViewParams.doubleLabelDesignation = 0;
        ViewParams.doubleSepLabels = 0;
        ViewParams.variableBrightMag = -20;
        ViewParams.variableFaintMag = 150;
        ViewParams.varPlotUnknownMag = 0;
        ViewParams.variableMagFilterMode = 0;
        ViewParams.variableHideLabels = 0;
        ViewParams.varLabelDesignation = 0;
        ViewParams.variableLabelMagRange = 0;
        ViewParams.variableLabelType = 0;
        // The double-star plotter appends without clearing, so its count is zeroed here. The
        // variable plotters clear their own.
        g_plottedDoubleCount = 0;
    }
};

TEST_F(DoubleVariablePlottersTest, UnknownPrimaryIsDrawnOnlyWhenAskedAndSizedAsTwelfthMagnitude)
{
    // Same place, one pair each run: the drawing of -9.5 (no magnitude) must
    // equal that of a 12.0 pair (the rule for unknown primaries).
    const auto draw = [](float primary) {
        // Each call replaces the file, so the drawings differ only through the primary magnitude.
        WriteWds({Pair(kCentreRaSeconds, 0, primary, 50)});
        DrawRecording rec;
        DeviceContext dc(&rec, kDeviceScreen);
        // Without this reset the count would add up over the calls, and the check for exactly one
        // listed pair would fail.
        g_plottedDoubleCount = 0;
        PlotDoubleStars(&dc, kDeviceScreen);
        return rec;
    };
    // An empty recording also shows that selecting pens and brushes does not count as a drawing
    // call.
    EXPECT_EQ(draw(-9.5f).ops.size(), 0u) << "unknown magnitudes are hidden by default";
    ViewParams.doubleShowUnknownMag = 1;
    const DrawRecording unknown = draw(-9.5f);
    const DrawRecording twelve = draw(12.0f);
    ASSERT_EQ(g_plottedDoubleCount, 1);
    ASSERT_FALSE(unknown.ops.empty());
    // Holds because an unknown primary is replaced by 120 before the size class is worked out, the
    // same value that 12.0 gives.
    EXPECT_EQ(Geometry(unknown), Geometry(twelve));
    EXPECT_NE(Geometry(draw(2.0f)), Geometry(twelve)) << "a bright primary gets a larger disc";
}

TEST_F(DoubleVariablePlottersTest, LabelsAndSeparationFilter)
{
    // A separation of 25 is 2.5", inside the limits of 20 to 40 set below.
    WdsRecord stf = Pair(kCentreRaSeconds, 0, 5.0f, 25);
    std::memcpy(stf.discoverer, "STF", 3);
    stf.number = 1234;
    WdsRecord noCode = Pair(kCentreRaSeconds + 40, 0, 5.0f, 0, 35);   // last unknown: the first (3.5") counts
    // It lies first in right ascension, so if the filter let it through it would also displace the
    // expected order of the labels.
    WdsRecord tooWide = Pair(kCentreRaSeconds - 40, 0, 5.0f, 500);
    WriteWds({stf, noCode, tooWide});
    ViewParams.doubleLabelDesignation = 1;
    ViewParams.doubleSepLabels = 1;
    // The limits are in tenths of an arcsecond: 25 and 35 pass, 500 does not.
    ViewParams.doubleSepMin = 20;
    ViewParams.doubleSepMax = 40;
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotDoubleStars(&dc, kDeviceScreen);
    EXPECT_EQ(g_plottedDoubleCount, 2) << "50\" is outside 2.0-4.0\"";
    const std::vector<std::string> texts = Texts(rec);
    // This must stop the test on a wrong number of labels, as the next checks index the vector.
    ASSERT_EQ(texts.size(), 2u);
    // File order: zone, then RA; both lie at 0 degrees, so RA order.
    EXPECT_EQ(texts[0], "STF1234 25");
    EXPECT_EQ(texts[1], "35") << "a blank code gives no designation; the separation follows";
}

TEST_F(DoubleVariablePlottersTest, TheListKeepsTwoThousandPairsAndAllAreDrawn)
{
    std::vector<WdsRecord> pairs;
    // Spreads the pairs over a grid of 50 columns, 4 s apart, and rows 60" apart. Column offsets
    // run from -100 s to 96 s, which is -1500" to 1440" at the equator, and rows from -1200" to
    // 1200", so every pair stays inside the chart. For i = 2000 the row is 40 - 20 = 20.
    for (int i = 0; i < kDoubleStarListCapacity + 1; ++i)
        pairs.push_back(Pair(kCentreRaSeconds + (i % 50 - 25) * 4, (i / 50 - 20) * 60, 5.0f, 30));
    WriteWds(pairs);
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotDoubleStars(&dc, kDeviceScreen);
    EXPECT_EQ(g_plottedDoubleCount, kDoubleStarListCapacity);
    // One pair alone gives the number of calls per symbol. The pairs share magnitude and
    // separation, so the full drawing must hold exactly that many calls for each.
    WriteWds({pairs[0]});
    DrawRecording one;
    DeviceContext dcOne(&one, kDeviceScreen);
    // The list is still full at this point, and the pair is drawn all the same.
    PlotDoubleStars(&dcOne, kDeviceScreen);
    ASSERT_FALSE(one.ops.empty());
    EXPECT_EQ(rec.ops.size(), one.ops.size() * (kDoubleStarListCapacity + 1)) << "the 2001st is drawn";
}

TEST_F(DoubleVariablePlottersTest, VariableMagnitudeFilterModes)
{
    // A row is one star together with the filter settings it meets; drawn is the expected outcome,
    // read from the plotted list.
    struct Row {
        int32_t mode;
        int16_t plotUnknown;
        uint8_t maxMag, minMag;
        bool drawn;
        const char* why;
    };
    // Limits -2.0 .. 12.6 throughout.
    const Row rows[] = {
        {0, 0, 60, 0, false, "mode 0: minimum unknown, unknowns off (max inside does not help)"},
        {0, 1, 60, 0, true, "mode 0: minimum unknown, unknowns on"},
        {0, 0, 60, 130, false, "mode 0: minimum outside"},
        {0, 0, 130, 120, true, "mode 0: minimum inside, maximum not tested"},
        {1, 0, 0, 90, false, "mode 1: maximum unknown, unknowns off"},
        {1, 0, 60, 200, true, "mode 1: maximum inside, minimum not tested"},
        {2, 0, 0, 125, false, "mode 2: either unknown, unknowns off"},
        {2, 1, 0, 125, true, "mode 2: unknown compared as 0, inside -2.0..12.6"},
        {2, 1, 60, 130, false, "mode 2: minimum outside"},
    };
    // An empty catalogue must be writable too. The loop then overwrites it.
    WriteGcvs({});
    for (const Row& row : rows) {
        WriteGcvs({Variable(kCentreRaSeconds, 0, row.maxMag, row.minMag)});
        ViewParams.variableMagFilterMode = row.mode;
        ViewParams.varPlotUnknownMag = row.plotUnknown;
        // Set again for each row so that the limits do not depend on the fixture: -20 to 126, both
        // inclusive.
        ViewParams.variableBrightMag = -20;
        ViewParams.variableFaintMag = 126;
        DrawRecording rec;
        DeviceContext dc(&rec, kDeviceScreen);
        PlotGcvsVariables(&dc, kDeviceScreen);
        // The list count serves as the verdict, because a star is listed only after it has passed
        // the filter and landed inside the chart.
        EXPECT_EQ(g_gcvsStarCount, row.drawn ? 1 : 0) << row.why;
    }
}

TEST_F(DoubleVariablePlottersTest, VariableLabelsAndSymbolScaling)
{
    GcvsRecord r = Variable(kCentreRaSeconds, 0, 58, 152);
    WriteGcvs({r});
    ViewParams.varLabelDesignation = 1;
    ViewParams.variableLabelMagRange = 1;
    ViewParams.variableLabelType = 1;
    // The fixture's limit of 150 would reject this star, since mode 0 tests the minimum and that
    // is 152.
    ViewParams.variableFaintMag = 160;
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotGcvsVariables(&dc, kDeviceScreen);
    const std::vector<std::string> texts = Texts(rec);
    ASSERT_EQ(texts.size(), 1u);
    // Designation "R And  ", range max/min (each text as stored, blanks
    // removed), type as stored (9 characters).
    EXPECT_EQ(texts[0], "R And  5.8/15.2  M        ");
    // Every kind of minimum text keeps its mark: an amplitude keeps both
    // parentheses, a limit its "<". Regression: the label read the minimum
    // one byte late, losing the mark and picking up the band letter.
    const struct {
        const char* minText;
        const char* label;
    } minima[] = {{"(0.18)", "5.8/(0.18)  "}, {"<16.0", "5.8/<16.0  "}, {" 15.2", "5.8/15.2  "}, {"", "5.8/--  "}};
    // With designation and type off, the label is the range alone and can be compared whole.
    ViewParams.varLabelDesignation = 0;
    ViewParams.variableLabelType = 0;
    for (const auto& row : minima) {
        GcvsRecord m = Variable(kCentreRaSeconds, 0, 58, 152);
        // Replaces only the text; the numeric minimum stays 152, so the filter lets every row
        // through and just the label changes.
        SetBlankPadded(m.minText, 7, row.minText);
        WriteGcvs({m});
        DrawRecording labels;
        DeviceContext out(&labels, kDeviceScreen);
        PlotGcvsVariables(&out, kDeviceScreen);
        ASSERT_EQ(Texts(labels).size(), 1u) << row.minText;
        EXPECT_EQ(Texts(labels)[0], row.label) << row.minText;
    }
    ViewParams.varLabelDesignation = 1;
    ViewParams.variableLabelType = 1;

    // Symbol size: scale to minimum uses the minimum (15.2 limited to 15.0),
    // scale to maximum the maximum; compare with the fixed size (11.0).
    const auto symbolOps = [&](int16_t toMin, int16_t toMax, uint8_t maxMag, uint8_t minMag) {
        WriteGcvs({Variable(kCentreRaSeconds, 0, maxMag, minMag)});
        // Needed for the case with minimum 0, which mode 0 would otherwise drop before any symbol
        // is drawn.
        ViewParams.varPlotUnknownMag = 1;
        ViewParams.varScaleToMin = toMin;
        ViewParams.varScaleToMax = toMax;
        // Labels are switched off so that the compared points belong to the symbol alone.
        ViewParams.varLabelDesignation = 0;
        ViewParams.variableLabelMagRange = 0;
        ViewParams.variableLabelType = 0;
        DrawRecording out;
        DeviceContext d(&out, kDeviceScreen);
        PlotGcvsVariables(&d, kDeviceScreen);
        return Geometry(out);
    };
    // The faint limit of 160 set above is inclusive, so the star passes the filter and only the
    // size is limited.
    EXPECT_EQ(symbolOps(1, 0, 20, 160), symbolOps(1, 0, 20, 150)) << "160 is limited to 150";
    // Left, scaling to minimum meets a 0 and falls back to 110; right, neither switch is set and
    // 110 is the fixed size.
    EXPECT_EQ(symbolOps(1, 0, 20, 0), symbolOps(0, 0, 20, 90)) << "unknown minimum sizes as the fixed 11.0";
    EXPECT_NE(symbolOps(1, 0, 20, 150), symbolOps(0, 1, 20, 150)) << "minimum and maximum scale differently";
    // Left uses the maximum of 20 and right the minimum of 20. The other magnitude, 150 or 90,
    // must have no influence.
    EXPECT_EQ(symbolOps(0, 1, 20, 150), symbolOps(1, 0, 90, 20)) << "scale to maximum uses the maximum";
}

TEST_F(DoubleVariablePlottersTest, MissingOrShortFilesDrawNothing)
{
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    // A leftover count from an imagined earlier drawing. It has to become 0 although there is no
    // file to read.
    g_gcvsStarCount = 7;
    PlotGcvsVariables(&dc, kDeviceScreen);
    PlotDoubleStars(&dc, kDeviceScreen);
    PlotNsvVariables(&dc, kDeviceScreen);
    EXPECT_EQ(g_gcvsStarCount, 0) << "the variable plotters empty their list first";
    FILE* f = std::fopen((std::string(g_starCatalogDir) + "/" + kWdsFile).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Five bytes are fewer than the zone index needs, so there is nothing to walk and no symbol
    // may appear.
    std::fputs("short", f);
    std::fclose(f);
    PlotDoubleStars(&dc, kDeviceScreen);
    EXPECT_TRUE(rec.ops.empty());
}

TEST_F(DoubleVariablePlottersTest, DamagedFilesAreNamedOnceAndTheirSoundPartDrawn)
{
    const std::string wds = std::string(g_starCatalogDir) + "/" + kWdsFile;
    const std::string gcvs = std::string(g_starCatalogDir) + "/" + kGcvsFile;
    // Opening for append keeps the sound records and adds the bytes after them.
    const auto append = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(path.c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    // Overwrites every index entry in place with 0x70FFFFFF, lowest byte first, a large value that
    // is still positive as a signed 32-bit number. The file length does not change, so the check
    // for whole records cannot notice this damage.
    const auto indexPastTheEnd = [](const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < kZoneIndexBytes / 4; ++i) {
            const uint8_t big[4] = {0xFF, 0xFF, 0xFF, 0x70};
            std::fwrite(big, 1, 4, f);
        }
        std::fclose(f);
    };
    ViewParams.varPlotUnknownMag = 1;
    // Lets the minimum of 152 used below pass the filter; otherwise a count of 0 would say nothing
    // about the damage.
    ViewParams.variableFaintMag = 160;
    ViewParams.doubleShowUnknownMag = 1;
    ViewParams.doubleShowUnknownSep = 1;
    // damage writes the broken file, plot draws it into a fresh recording and returns the list
    // count, and file is the path the message must name.
    struct Row {
        const char* what;
        std::function<void()> damage;
        std::function<int32_t()> plot;   // the number of stars listed
        std::string file;
        int32_t listed;
    } rows[] = {
        {"gcvs.bin ending in part of a record: the whole records are drawn",
         [&] { WriteGcvs({Variable(kCentreRaSeconds, 0, 58, 152)}); append(gcvs, {1, 2, 3}); },
         [] {
             DrawRecording rec;
             DeviceContext dc(&rec, kDeviceScreen);
             // The three stray bytes leave a remainder after the one whole record. That star is
             // still listed, so 1 is expected along with the message.
             PlotGcvsVariables(&dc, kDeviceScreen);
             return g_gcvsStarCount;
         },
         gcvs, 1},
        {"gcvs.bin shorter than its zone index",
         [&] { FILE* f = std::fopen(gcvs.c_str(), "wb"); std::fputs("short", f); std::fclose(f); },
         [] {
             DrawRecording rec;
             DeviceContext dc(&rec, kDeviceScreen);
             PlotGcvsVariables(&dc, kDeviceScreen);
             // The count is 0 because the plotter clears it before it tries to open the file.
             return g_gcvsStarCount;
         },
         gcvs, 0},
        {"wds.bin whose zone index points past its end",
         [&] { WriteWds({Pair(kCentreRaSeconds, 0, 5.0f, 25)}); indexPastTheEnd(wds); },
         [] {
             DrawRecording rec;
             DeviceContext dc(&rec, kDeviceScreen);
             // The plotter would otherwise add to the pairs listed by earlier calls, and the
             // expected 0 could not be told from a leftover.
             g_plottedDoubleCount = 0;
             PlotDoubleStars(&dc, kDeviceScreen);
             return g_plottedDoubleCount;
         },
         wds, 0},
    };
    for (const Row& row : rows) {
        // The reported bits last for the whole run. Without clearing them, the second gcvs.bin row
        // would stay silent because the first had already used up its message.
        g_damagedStarFilesReported = 0;
        ClearMessageScript();
        row.damage();
        EXPECT_EQ(row.plot(), row.listed) << row.what;
        // The second drawing must list the same stars but add no message, which the next check
        // confirms by expecting exactly one entry.
        EXPECT_EQ(row.plot(), row.listed) << row.what << ", drawn again";
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The catalogue file " + row.file +
                                                            " is damaged.\nOnly the part of it that can be read is shown."})
            << row.what << ": named once over two redraws";
    }
    // Sound files say nothing.
    g_damagedStarFilesReported = 0;
    ClearMessageScript();
    // Replaces the damaged files from the rows above, so silence here means that sound files are
    // not reported.
    WriteGcvs({Variable(kCentreRaSeconds, 0, 58, 152)});
    WriteWds({Pair(kCentreRaSeconds, 0, 5.0f, 25)});
    DrawRecording rec;
    DeviceContext dc(&rec, kDeviceScreen);
    PlotGcvsVariables(&dc, kDeviceScreen);
    PlotDoubleStars(&dc, kDeviceScreen);
    EXPECT_TRUE(MessagesShown().empty());
    // Leaves no recorded messages behind for later tests.
    ClearMessageScript();
}

}  // namespace

namespace {

TEST_F(DoubleVariablePlottersTest, PrinterAndClipboardUseTheirDeviceUnits)
{
    WdsRecord stf = Pair(kCentreRaSeconds, 0, 5.0f, 25);
    std::memcpy(stf.discoverer, "STF", 3);
    stf.number = 1234;
    WriteWds({stf});
    // Placed 20 s further on, which is 300" at the equator, so the two symbols have different
    // positions on the chart.
    WriteGcvs({Variable(kCentreRaSeconds + 20, 0, 58, 100)});
    ViewParams.doubleLabelDesignation = 1;
    ViewParams.varLabelDesignation = 1;
    // The same two stars are drawn on both devices; sizes, fonts and gaps come from the tables of
    // the device passed in.
    for (int device : {kDevicePrinter, kDeviceClipboard}) {
        DrawRecording rec;
        DeviceContext dc(&rec, device);
        g_plottedDoubleCount = 0;
        PlotDoubleStars(&dc, device);
        PlotGcvsVariables(&dc, device);
        EXPECT_EQ(g_plottedDoubleCount, 1) << device;
        EXPECT_EQ(g_gcvsStarCount, 1) << device;
        const std::vector<std::string> texts = Texts(rec);
        ASSERT_EQ(texts.size(), 2u) << device;
        // Separation labels are off in the fixture, so the designation keeps its closing blank
        // with nothing after it. It comes first because the doubles are plotted first.
        EXPECT_EQ(texts[0], "STF1234 ");
        EXPECT_EQ(texts[1], "R And  ");
        // Labels sit right of their symbols by the device's millimetre gap.
        std::vector<int> textX;
        for (const DrawOp& op : rec.ops) {
            if (op.kind == DrawOpKind::kText)
                textX.push_back(op.points[0].x);
        }
        // The list holds the projected position of the symbol in the same units as the text
        // position, so the two can be compared directly.
        EXPECT_GT(textX[0], g_doubleStarList[0].x) << device;
        EXPECT_GT(textX[1], g_gcvsStarList[0].x) << device;
        // SymbolPens puts the black pen back when each plotter returns, so whatever is drawn next
        // does not inherit the catalogue colour.
        EXPECT_EQ(dc.pen().colour, kBlackPen.colour) << "the black pen at the end";
    }
}

}  // namespace
