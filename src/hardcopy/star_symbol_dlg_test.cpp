// The Hardcopy Star Symbols dialog: its value rules, the preview geometry,
// the sample page, and that nothing but OK stores.
#include "hardcopy/star_symbol_dlg.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "hardcopy/hardcopy_globals.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/ui_metrics.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// Controls are looked up by their Qt object name, which is the decimal control id. In the star
// dialog, 3600 + n is the edit of class n, so 3600 is class 0 and 3615 class 15; 3550 is the
// border edit. findChild returns null when no child has both that name and type T, and the callers
// dereference the result at once, so an id must exist in the dialog tested.
template <class T>
T* Find(QWidget& d, int id)
{
    return d.findChild<T*>(QString::number(id));
}

void SetEdit(QWidget& d, int id, const char* text) { Find<QLineEdit>(d, id)->setText(QString::fromLatin1(text)); }

float Defaults(int i) { return kDefaultHardcopyStarSizesMm[i]; }

// Each test starts from reset globals, empty message and dialog scripts and no global.ovp in the
// working directory. Several tests take the absence of that file as proof that nothing was stored,
// so a leftover from an earlier test would make them fail.
class StarSymbolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        std::filesystem::remove("global.ovp");
    }
};

TEST_F(StarSymbolTest, ValueRules)
{
    // The limit applies after the multiplication: 0.2 x 0.9 = 0.18 goes up to 0.2, and 14.5 x 1.1
    // = 15.95 comes down to 15. The last two rows use factor 1, so only the limit can change the
    // value.
    const struct {
        float in;
        float factor;
        float out;   // the 0.2-15 mm limit of the dialog's range text
    } rows[] = {
        {0.2f, 0.9f, 0.2f},    // "Decrease 10%" on 0.2 keeps 0.2
        {14.5f, 1.1f, 15.0f},  // "Increase 10%" on 14.5 gives 15
        {2.0f, 1.1f, 2.2f},
        {0.0f, 1.0f, 0.2f},    // a damaged zero
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.2f},
    };
    for (const auto& r : rows) {
        float sizes[kStarSymbolClasses];
        for (float& s : sizes)
            s = r.in;
        ScaleStarSymbolSizes(sizes, r.factor);
        EXPECT_NEAR(sizes[7], r.out, 1e-5) << r.in << " x " << r.factor;
    }
}

TEST_F(StarSymbolTest, RescaleBuildsUpFromTheSmallest)
{
    float sizes[kStarSymbolClasses];
    for (int i = 0; i < kStarSymbolClasses; ++i)
        sizes[i] = Defaults(i);
    // Class 15 already holds 0.65 by default, so the smallest value now occurs twice. A search
    // that took the last match would return 15 and rebuild classes 13 and 14 as well.
    sizes[12] = 0.65f;   // a tie: the first class with the smallest value counts
    EXPECT_EQ(RescaleFromSmallest(sizes), 12);
    EXPECT_NEAR(sizes[11], 0.65 * 1.05 + 0.325, 1e-5);           // 1.0075
    // Each step builds on the class just rebuilt, not on its old value: 1.0075 x 1.05 + 0.325 =
    // 1.382875. The added half stays that of the smallest value, 0.325.
    EXPECT_NEAR(sizes[10], (0.65 * 1.05 + 0.325) * 1.05 + 0.325, 1e-5);
    EXPECT_FLOAT_EQ(sizes[13], Defaults(13)) << "classes after the smallest keep their values";
    EXPECT_FLOAT_EQ(sizes[15], 0.65f);
    // The limit has to hold at each step: class 14 would be 13 x 1.05 + 6.5 = 20.15 and becomes
    // 15, and class 13 would then be 15 x 1.05 + 6.5 = 22.25 and becomes 15 again, and so on down
    // to class 0.
    float big[kStarSymbolClasses];
    for (float& s : big)
        s = 14.0f;
    big[15] = 13.0f;
    (void)RescaleFromSmallest(big);
    EXPECT_FLOAT_EQ(big[0], 15.0f) << "limited to 15";
}

TEST_F(StarSymbolTest, PreviewGeometry)
{
    float sizes[kStarSymbolClasses];
    for (int i = 0; i < kStarSymbolClasses; ++i)
        sizes[i] = Defaults(i);
    // With the defaults the smallest disc is 4 pixels and the largest about
    // 47 across (4 / 0.65 x 7.6); t = 1080 / 180.
    StarPreviewGeometry g = ComputeStarPreviewGeometry(sizes, 1080, 20);
    EXPECT_EQ(g.unit, 6);
    // The scale is 4 / 0.65 = 6.1538 pixels per mm. Class 15 gives trunc(2 + 0.5) = 2, and class 0
    // gives trunc(6.1538 x 7.6 / 2 + 0.5) = trunc(23.88) = 23, hence 47 pixels with the centre
    // one.
    EXPECT_EQ(g.radius[15], 2);
    EXPECT_EQ(2 * g.radius[0] + 1, 47);
    EXPECT_EQ(g.width, 70);     // trunc(7.6 x 6.1538 x 1.5)
    EXPECT_EQ(g.top[0], 6);
    // A disc's top is the previous top plus twice the previous radius plus one unit of gap: 6 + 46
    // + 6 = 58.
    EXPECT_EQ(g.top[1], 6 + 2 * g.radius[0] + 6);
    EXPECT_GE(g.height, g.top[15] + 2 * g.radius[15] + 1);

    // A damaged class-15 size of zero: the scale stays finite.
    sizes[15] = 0.0f;
    g = ComputeStarPreviewGeometry(sizes, 1080, 20);
    EXPECT_TRUE(std::isfinite(g.scale));
    // The zero is taken as 0.2 before the division, so the scale is 4 / 0.2 = 20.
    EXPECT_FLOAT_EQ(g.scale, 20.0f);
    EXPECT_GT(g.width, 0);
}

TEST_F(StarSymbolTest, DamagedStoredSizesAreLimitedOnReading)
{
    GlobalParams.hardcopyStarSizesMm[1][15] = 0.0f;
    GlobalParams.hardcopyStarSizesMm[2][3] = std::numeric_limits<float>::quiet_NaN();
    GlobalParams.hardcopyStarSizesMm[2][0] = 40.0f;
    GlobalParams.printStarMin = 3.0f;
    ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
    // Emptying the record between writing and reading makes sure that the values checked below
    // come out of the file and not from memory.
    GlobalParams = GlobalParamsRecord{};
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[1][15], 0.2f);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[2][3], 0.2f);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[2][0], 15.0f);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[1][7], Defaults(7)) << "sound values untouched";
    EXPECT_FLOAT_EQ(GlobalParams.printStarMin, 0.51f);
}

TEST_F(StarSymbolTest, ValidationAndOk)
{
    // Row order is the dialog's check order; the messages are its own.
    const struct {
        int control;
        const char* text;
        const char* border;
        int32_t result;
        const char* message;
    } rows[] = {
        {3603, "abc", "0.2", 0, "Invalid value."},
        {3600, "0.19", "0.2", 0, "Value is out of range."},
        {3615, "15.01", "0.2", 0, "Value is out of range."},
        {3608, "0.19999999", "0.2", 0, "Value is out of range."},   // seven characters count: 0.19999
        {3600, "15", "0.6", 0, "Value is out of range."},           // border above 0.51
        {3600, "15", "-", 0, "Invalid value."},
        {3600, "15", "0.51", kDialogOk, nullptr},
    };
    for (const auto& r : rows) {
        // Without this the messages of earlier rows would still be counted, and the check for
        // exactly one message would fail from the second row on.
        ClearMessageScript();
        CHardcopyStarSymbolsDlg d(2);
        d.OnInitDialog();
        SetEdit(d, r.control, r.text);
        SetEdit(d, 3550, r.border);
        EXPECT_EQ(d.OnOK(), r.result) << r.control << " " << r.text << " " << r.border;
        if (r.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
            // Among the refused rows, the text "15" marks those whose size is valid, so there the
            // focus must be on the border edit 3550; otherwise it must be on the row's own size
            // edit.
            const int focus = r.result == 0 && std::string(r.text) == "15" ? 3550 : r.control;
            EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, focus));
            EXPECT_FALSE(std::filesystem::exists("global.ovp")) << "nothing stored";
        }
    }
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[2][0], 15.0f);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[1][0], Defaults(0)) << "only the dialog's device";
    EXPECT_FLOAT_EQ(GlobalParams.printStarMin, 0.51f);
    EXPECT_TRUE(std::filesystem::exists("global.ovp"));
    EXPECT_EQ(g_starSymbolPreview, nullptr) << "OK closes the preview";
}

// The hook is a plain function pointer, so the lambda connected to it cannot capture locals. It
// leaves the request and the call count in these globals instead.
StarSampleRequest g_lastRequest;
int g_samplesPrinted = 0;

TEST_F(StarSymbolTest, PrintSampleUsesTheEditsAndStoresNothing)
{
    // This dialog must be built before the hook is connected below, since the test expects button
    // 1064 to be disabled while no hook is set.
    CHardcopyStarSymbolsDlg grey(1);
    EXPECT_FALSE(Find<QWidget>(grey, 1064)->isEnabled()) << "no print engine yet";

    g_samplesPrinted = 0;
    g_hardcopyDialogHooks.printStarSample = [](const StarSampleRequest& r) {
        g_lastRequest = r;
        ++g_samplesPrinted;
        return kSamplePrinted;
    };
    // A second dialog is built now that the hook is set. OnInitDialog is what opens the preview,
    // which OnCancel has to close again at the end.
    CHardcopyStarSymbolsDlg d(1);
    d.OnInitDialog();
    ASSERT_NE(g_starSymbolPreview, nullptr);
    SetEdit(d, 3600, "9.0");
    SetEdit(d, 3550, "0.6");   // refused by OK, accepted by the sample
    d.OnPrintSample();
    ASSERT_EQ(g_samplesPrinted, 1);
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_EQ(g_lastRequest.device, 1);
    EXPECT_FLOAT_EQ(g_lastRequest.sizesMm[0], 9.0f);
    EXPECT_FLOAT_EQ(g_lastRequest.borderMm, 0.6f);
    EXPECT_FLOAT_EQ(GlobalParams.printStarMin, 0.2f) << "the sample stores no border";
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[1][0], Defaults(0));
    EXPECT_EQ(d.OnCancel(), kDialogCancel);
    EXPECT_FLOAT_EQ(GlobalParams.printStarMin, 0.2f) << "Cancel keeps nothing";
    EXPECT_FALSE(std::filesystem::exists("global.ovp"));
    EXPECT_EQ(g_starSymbolPreview, nullptr);
}

TEST_F(StarSymbolTest, ButtonsChangeTheWorkingValuesOnly)
{
    // A stored value other than the default 7.60 lets the test tell OnCurrent from OnDefault.
    // OnCurrent must still find 5.00 after the increase to 5.50 and the change to the defaults,
    // which shows that neither button stored anything.
    GlobalParams.hardcopyStarSizesMm[1][0] = 5.0f;
    CHardcopyStarSymbolsDlg d(1);
    d.OnInitDialog();
    d.OnIncrease();
    EXPECT_EQ(Find<QLineEdit>(d, 3600)->text(), QStringLiteral("5.50"));
    d.OnDefault();
    EXPECT_EQ(Find<QLineEdit>(d, 3600)->text(), QStringLiteral("7.60"));
    d.OnCurrent();
    EXPECT_EQ(Find<QLineEdit>(d, 3600)->text(), QStringLiteral("5.00"));
    // 0.5 is below the default minimum of 0.65, so class 15 becomes the single smallest and class
    // 14, edit 3614, is the first one rebuilt. The result also shows that OnRescale reads the
    // typed text and not just the earlier working values.
    SetEdit(d, 3615, "0.5");
    d.OnRescale();
    EXPECT_EQ(Find<QLineEdit>(d, 3614)->text(), QStringLiteral("0.77"));   // 0.5 x 1.05 + 0.25 = 0.775 in float, shown "%.2f"
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[1][0], 5.0f);
}

// One call of the painter, with the global values in force at that moment. They must be copied
// during the call, because DrawStarSizeSample restores them before it returns and the test could
// no longer see them.
struct PaintedStar {
    int x, y, sizeClass, radius;
    float borderDuringPage;
    float pxPerMm;
};
std::vector<PaintedStar> g_painted;

int RecordingPainter(DeviceContext*, int x, int y, int, int sizeClass, COLORREF, int, int, int device)
{
    g_painted.push_back({x, y, sizeClass, g_starRadiusPx[device][sizeClass], g_jobStarBorderMm,
                         g_devicePxPerMm[device]});
    return g_starRadiusPx[device][sizeClass];
}

TEST_F(StarSymbolTest, SamplePageColumnsAndItsValuesForThePageOnly)
{
    g_painted.clear();
    g_hardcopyStarPainter = RecordingPainter;
    GlobalParams.hardcopyStarSizesMm[2][0] = 3.0f;   // the "old" column of the clipboard
    // These three values differ from what the page sets (radius 38 or so, 10 units per mm, border
    // 0.45), so the checks at the end can tell whether each one was put back.
    g_starRadiusPx[1][0] = 77;
    g_devicePxPerMm[1] = 3.0f;
    g_jobStarBorderMm = 0.1f;
    StarSampleRequest request;
    request.device = 2;
    for (int i = 0; i < kStarSymbolClasses; ++i)
        request.sizesMm[i] = Defaults(i);
    request.borderMm = 0.45f;
    DrawRecording recording;
    DeviceContext dc(&recording, 1);
    const StarSamplePage page{10.0f, 254.0f};   // 10 units per mm
    DrawStarSizeSample(&dc, page, request);

    ASSERT_EQ(g_painted.size(), 5u * kStarSymbolClasses);
    // Radii trunc(v x P / 2) of class 0 per column: 90 %, 100 %, 110 %, old, default.
    const int expected[5] = {34, 38, 41, 15, 38};
    // The page is painted column by column with 16 discs in each, so index c x 16 is class 0 of
    // column c.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g_painted[static_cast<size_t>(c * kStarSymbolClasses)].radius, expected[c]) << c;
    EXPECT_EQ(g_painted[0].x, 200) << "first column at 20 mm";
    EXPECT_LT(g_painted[0].x, g_painted[kStarSymbolClasses].x);
    for (size_t i = 1; i < kStarSymbolClasses; ++i)
        EXPECT_GT(g_painted[i].y, g_painted[i - 1].y + g_painted[i - 1].radius) << "discs do not overlap";
    EXPECT_FLOAT_EQ(g_painted[0].borderDuringPage, 0.45f) << "the edited border on the page";
    EXPECT_FLOAT_EQ(g_painted[0].pxPerMm, 10.0f);

    // The disc labels have the form "%d = %.2f", so leaving out texts with an equals sign keeps
    // just the column headings, in the order they were drawn.
    std::vector<QString> headings;
    for (const DrawOp& op : recording.ops)
        if (op.kind == DrawOpKind::kText && !op.text.contains('='))
            headings.push_back(op.text);
    const std::vector<QString> want = {"new 90%", "new 100%", "new 110%", "old", "default"};
    EXPECT_EQ(headings, want);

    // Everything the page set is back; the stored border was never touched.
    EXPECT_FLOAT_EQ(g_jobStarBorderMm, 0.1f);
    EXPECT_FLOAT_EQ(GlobalParams.printStarMin, 0.2f);
    EXPECT_EQ(g_starRadiusPx[1][0], 77);
    EXPECT_FLOAT_EQ(g_devicePxPerMm[1], 3.0f);
    EXPECT_EQ(ViewParams.starFaintMag, ViewParamsRecord{}.starFaintMag);
}

TEST_F(StarSymbolTest, PreviewWindowPaintsTheDiscs)
{
    // The preview reads the working array directly, so the test can fill it without opening the
    // dialog.
    for (int i = 0; i < kStarSymbolClasses; ++i)
        g_starSymbolEdit[i] = Defaults(i);
    ShowStarSymbolPreview();
    ASSERT_NE(g_starSymbolPreview, nullptr);
    EXPECT_TRUE(g_starSymbolPreview->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(g_starSymbolPreview->windowFlags() & Qt::Tool);
    const StarPreviewGeometry g =
        ComputeStarPreviewGeometry(g_starSymbolEdit, UiMetrics.screenHeight, UiMetrics.captionHeight);
    EXPECT_EQ(g_starSymbolPreview->width(), g.width);

    QImage image(g.width, g.height, QImage::Format_RGB32);
    DeviceContext dc(&image);
    // Paint is static and takes its size as arguments, so it can draw into an image of the
    // computed size without using the open window.
    CStarSymbolWin::Paint(&dc, g.width, g.height);
    const ColourSet& screen = StyleSet.colours[kStyleSetActive];
    EXPECT_EQ(PixelToColour(image.pixel(0, 0)) & 0xFFFFFF, screen[kElementChartFrame] & 0xFFFFFF);
    // The sampled point is the centre of the class-0 disc: half the width across, and its top plus
    // its radius down.
    EXPECT_EQ(PixelToColour(image.pixel(g.width / 2, g.top[0] + g.radius[0])) & 0xFFFFFF,
              screen[kColourStarInForce] & 0xFFFFFF);
    // With the default sizes the window is 70 wide and the disc has radius 23, so its left edge is
    // at 35 - 23 = 12. Pixel 4 of the same row therefore lies outside the disc.
    EXPECT_EQ(qGray(image.pixel(4, g.top[0] + g.radius[0])), 0) << "black around the discs";
    CloseStarSymbolPreview();
    EXPECT_EQ(g_starSymbolPreview, nullptr);
}

} // namespace
