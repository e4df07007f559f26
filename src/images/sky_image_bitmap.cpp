// Survey image bitmaps and the render pass's survey-image hooks.
#include "images/sky_image_bitmap.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>
#include <limits>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/survey_image_painter.h"
#include "images/fits_image.h"
#include "images/realsky_plates.h"
#include "images/sky_image_state.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/wait.h"
#include "settings/chart_state.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kPrinterBitmapMax = 2000;
constexpr int32_t kBitmapHeaderBytes = 1078;   // file header, info header, 256-entry palette

// Out-of-range and NaN inputs give about -1.07e9 instead of an undefined cast. Accepted values
// stay below 1e9, so this result plus any accepted offset is still negative, and RenderSkyBitmap
// drops the pixel as outside the image.
int32_t TruncToInt(double v)
{
    if (!(v > -1e9 && v < 1e9))
        return std::numeric_limits<int32_t>::min() / 2;
    return static_cast<int32_t>(v);
}

}  // namespace

SkyBitmapLayout ComputeSkyBitmapLayout(int32_t cols, int32_t rows, int device)
{
    SkyBitmapLayout l;
    l.cols = std::max(cols, 0);
    l.rows = std::max(rows, 0);
    // Only the longer side is set to the cap and the other follows by ratio: 4800 x 3600 gives
    // 0.75 and so 2000 x 1500. A very thin chart can truncate to 0 on its short side, which
    // WriteSkyBitmap rejects.
    if (device != kDeviceScreen && (l.cols > kPrinterBitmapMax || l.rows > kPrinterBitmapMax)) {
        if (l.cols >= l.rows) {
            const float ratio = static_cast<float>(l.rows) / static_cast<float>(l.cols);
            l.cols = kPrinterBitmapMax;
            l.rows = static_cast<int32_t>(ratio * kPrinterBitmapMax);
        } else {
            const float ratio = static_cast<float>(l.cols) / static_cast<float>(l.rows);
            l.rows = kPrinterBitmapMax;
            l.cols = static_cast<int32_t>(ratio * kPrinterBitmapMax);
        }
    }
    // The outer remainder turns a pad of 4 into 0: 1001 columns need 3 bytes, 1000 need none.
    l.pad = (4 - l.cols % 4) % 4;
    l.rowBytes = l.cols + l.pad;
    return l;
}

std::vector<uint8_t> RenderSkyBitmap(const std::vector<int32_t>& pixels, int32_t width, int32_t height,
                                     const SkyBitmapLayout& layout, const SkyBitmapMapping& m)
{
    // Everything starts as background, so the early return below, the pad bytes and pixels that
    // fall outside the image need no further writing.
    std::vector<uint8_t> buffer(static_cast<size_t>(layout.rowBytes) * static_cast<size_t>(layout.rows),
                                m.background);
    // The size test also guarantees a non-empty span for minmax_element, and the negated zoom test
    // rejects NaN as well as zero.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) ||
        !(m.zoom > 0.0))
        return buffer;
    // The image is mapped from its own minimum and maximum without being
    // changed, so a second build of the same view gives the same bytes.
    const auto [lo, hi] = std::minmax_element(pixels.begin(), pixels.begin() + int64_t(width) * height);
    const int64_t minimum = *lo;
    // The extra 1 keeps a constant image from dividing by zero. Widening to 64 bits first lets the
    // full int32 spread fit.
    const int64_t range = std::llabs(int64_t(*hi) - minimum + 1);
    // Dividing by the zoom makes these the steps from bitmap to image. The loops visit each target
    // pixel and look up its source, so enlarging or turning leaves no holes.
    const double c = std::cos(m.angle) / m.zoom;
    const double s = std::sin(m.angle) / m.zoom;
    const int32_t cx = TruncToInt(m.cx);
    const int32_t cy = TruncToInt(m.cy);
    const int32_t halfCols = layout.cols / 2;
    const int32_t halfRows = layout.rows / 2;
    // The loop covers 2 * halfRows rows, so with an odd count one edge row stays background; the
    // columns work the same way.
    for (int32_t dy = -halfRows; dy < halfRows; ++dy) {
        int32_t row = dy + halfRows;
        if (m.mirrored)
            row = layout.rows - 1 - row;
        if (row < 0 || row >= layout.rows)
            continue;
        uint8_t* out = buffer.data() + static_cast<size_t>(row) * layout.rowBytes;
        for (int32_t dx = -halfCols; dx < halfCols; ++dx) {
            // The sum is 64-bit because both terms can be near 1e9 in size.
            const int64_t ix = int64_t(TruncToInt(dx * c - dy * s)) + cx;
            const int64_t iy = int64_t(TruncToInt(dx * s + dy * c)) + cy;
            if (ix < 0 || iy < 0 || ix >= width || iy >= height)
                continue;
            // The pad goes on the left: with 1001 columns, dx = -500 lands in column 3.
            // WriteSkyBitmap makes up for this with a draw offset of -pad.
            const int32_t col = dx + halfCols + layout.pad;
            if (col < 0 || col >= layout.rowBytes)
                continue;
            // For an image from -40000 to 40000 the range is 80001, so the brightest pixel gives
            // 80000 * 255 / 80001 = 254 and the darkest gives 0.
            int64_t value = (int64_t(pixels[static_cast<size_t>(iy * width + ix)]) - minimum) * 255 / range;
            value = std::clamp<int64_t>(value, 0, 255);
            if (m.invert)
                value = 255 - value;
            out[col] = static_cast<uint8_t>(value);
        }
    }
    return buffer;
}

// The buffer must hold rowBytes * rows bytes: the size field comes from the arguments, the actual
// length from the buffer.
std::vector<uint8_t> EncodeGreyBitmapFile(const std::vector<uint8_t>& buffer, int32_t rowBytes, int32_t rows)
{
    std::vector<uint8_t> file(kBitmapHeaderBytes + buffer.size(), 0);
    uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(rows) + kBitmapHeaderBytes);
    PutU32(p + 10, kBitmapHeaderBytes);
    PutU32(p + 14, 40);
    // The width is the padded row length, so pad bytes count as real pixels and the row needs no
    // further alignment. The positive height below marks the rows as stored bottom-up.
    PutI32(p + 18, rowBytes);
    PutI32(p + 22, rows);
    PutU16(p + 26, 1);
    PutU16(p + 28, 8);
    for (int i = 0; i < 256; ++i) {
        // The palette starts after the 14-byte file header and 40-byte info header. Equal blue,
        // green and red make each index its own grey level.
        uint8_t* e = p + 54 + 4 * i;
        e[0] = e[1] = e[2] = static_cast<uint8_t>(i);
    }
    std::copy(buffer.begin(), buffer.end(), file.begin() + kBitmapHeaderBytes);
    return file;
}

namespace {

// Steps shared by both builders once the image and its section are known:
// the view record, the layout, the turn and scale, the file. (cx, cy) is the
// image point under the chart centre.
SkyBitmapStatus WriteSkyBitmap(int invert, int device, double cx, double cy)
{
    // Callers must have passed HaveImage, since the frame height is a divisor below, and must have
    // set the section size in SkyImageGeometry.
    const SkyImageFrameRecord& f = SkyImageFrame;
    if (!(SkyImageGeometry.sectionWidth > 0.0f) || !(SkyImageGeometry.sectionHeight > 0.0f) ||
        !(ViewParams.fieldSize > 0.0f))
        return kSkyBitmapFailed;
    // The number of image pixels across the chart's field, at most the image width: a 150" field
    // on a 300" section 200 pixels wide gives 100. The minimum of 2 keeps the two points that
    // measure the turn apart.
    int32_t n = static_cast<int32_t>(
        std::min<double>(ChartState.fieldWidth / SkyImageGeometry.sectionWidth * f.width, f.width));
    n = std::max(n, 2);

    // A printer build leaves this record alone, so it keeps describing the view of the last screen
    // build.
    if (device == kDeviceScreen) {
        SkyImageGeometry.builtFieldSize = ViewParams.fieldSize;
        SkyImageGeometry.builtCentreRa = g_chartCentreRa;
        SkyImageGeometry.builtCentreDec = g_chartCentreDec;
        SkyImageGeometry.builtChartWidth = g_chartWidthPx;
        SkyImageGeometry.builtChartHeight = g_chartHeightPx;
    }
    const int set = device == kDeviceScreen ? kStyleSetActive : kStyleSetPrinter;
    SkyBitmapMapping m;
    // Uncovered areas follow the chart's background colour; the invert flag changes image values
    // only.
    m.background = StyleSet.colours[set][kColourChartBackground] == kPaletteBlack ? 0 : 255;
    m.invert = invert != 0;
    m.mirrored = ChartState.mirror != 0;

    // This is the chart size before the printer cap; the size actually written is in the layout.
    SkyImageGeometry.bitmapWidth = g_chartWidthPx;
    SkyImageGeometry.bitmapHeight = g_chartHeightPx;
    const SkyBitmapLayout layout = ComputeSkyBitmapLayout(g_chartWidthPx, g_chartHeightPx, device);
    if (layout.cols <= 0 || layout.rows <= 0)
        return kSkyBitmapFailed;
    g_skyImageDrawX = -layout.pad;
    g_skyImageDrawY = 0;

    // The image's x axis as the chart shows it gives the turn.
    float ra1, ra2;
    int32_t dec1, dec2;
    PlatePixelToSky(f.refX - n / 2, f.refY, &ra1, &dec1);
    PlatePixelToSky(f.refX + n / 2, f.refY, &ra2, &dec2);
    int32_t x1, y1, x2, y2;
    // The unclipped projection gives a usable direction even when an end point lies off the chart.
    ProjectToChartUnclipped(ra1, dec1, &x1, &y1);
    ProjectToChartUnclipped(ra2, dec2, &x2, &y2);
    m.angle = std::atan2(double(y2 - y1), double(x2 - x1));
    if (m.mirrored)
        m.angle = kPlateTwoPi - m.angle;
    // Bitmap rows covered by the section, divided by image rows: a 300" section in a 300" field of
    // 300 rows, 200 pixels high, gives 1.5. Using layout.rows lets a capped printer bitmap shrink
    // the image with it.
    m.zoom = SkyImageGeometry.sectionHeight / ViewParams.fieldSize * layout.rows / f.height;
    m.cx = cx;
    m.cy = cy;

    const std::vector<uint8_t> buffer = RenderSkyBitmap(g_skyImagePixels, f.width, f.height, layout, m);
    const char* name = device == kDeviceScreen ? kScreenImageFile : kPrinterImageFile;
    if (WriteFileAtomically(name, EncodeGreyBitmapFile(buffer, layout.rowBytes, layout.rows)) != kWriteOk) {
        char text[128];
        std::snprintf(text, sizeof text, "Error creating bitmap file %s.", name);
        (void)ShowMessage(text, kButtonsOk, kIconError);
        return kSkyBitmapFailed;
    }
    return kSkyBitmapBuilt;
}

// Checks the frame against the pixels actually held, multiplying as size_t so that large
// dimensions do not overflow.
bool HaveImage()
{
    return !g_skyImagePixels.empty() && SkyImageFrame.width > 0 && SkyImageFrame.height > 0 &&
           g_skyImagePixels.size() >= static_cast<size_t>(SkyImageFrame.width) * SkyImageFrame.height;
}

}  // namespace

SkyBitmapStatus BuildSkyImageBitmap(int invert, int device)
{
    if (!HaveImage())
        return kSkyBitmapFailed;
    const SkyImageFrameRecord& f = SkyImageFrame;
    const PlateSolutionRecord& ps = PlateSolution;
    // Arcseconds per millimetre times microns per pixel, hence the 1000: 60 * 25 * 200 / 1000 =
    // 300".
    SkyImageGeometry.sectionHeight = static_cast<float>(ps.plateScale * ps.yPixelSize * f.height / 1000.0);
    SkyImageGeometry.sectionWidth = static_cast<float>(ps.plateScale * ps.xPixelSize * f.width / 1000.0);
    float centreRa = 0.0f;
    int32_t centreDec = 0;
    PlatePixelToSky(f.refX, f.refY, &centreRa, &centreDec);
    SkyImageGeometry.sectionCentreRa = centreRa;
    SkyImageGeometry.sectionCentreDec = centreDec;
    int32_t px = 0, py = 0;
    (void)SkyToPlatePixel(g_chartCentreRa * kPlateSecTimeToRad, g_chartCentreDec * kPlateArcsecToRad, &px, &py);
    // Converts plate pixels to positions in the held image, whose middle corresponds to the
    // reference pixel: with width 100 and refX 500, plate pixel 510 becomes 60.
    return WriteSkyBitmap(invert, device, double(px) + f.width / 2 - f.refX, double(py) + f.height / 2 - f.refY);
}

SkyBitmapStatus BuildRealSkyBitmap(int reload, int invert, int device)
{
    // The field size spans the chart's height, so the width follows from the aspect ratio. This
    // must come first, as both the section side and WriteSkyBitmap use it.
    if (g_chartHeightPx > 0)
        ChartState.fieldWidth = g_chartWidthPx * ViewParams.fieldSize / g_chartHeightPx;
    if (reload != 0) {
        // A square section around the chart, at most 7500" a side.
        const float side = std::min(std::max(ViewParams.fieldSize, ChartState.fieldWidth), kRealSkyMaxSection);
        SkyImageGeometry.sectionHeight = side;
        SkyImageGeometry.sectionWidth = side;
        SkyImageGeometry.sectionCentreRa = g_chartCentreRa;
        SkyImageGeometry.sectionCentreDec = g_chartCentreDec;
        // Reading a section from a disc takes a while: say so on the screen.
        std::unique_ptr<QDialog> notice;
        // The cast yields null without an application or with a non-GUI one, where widgets cannot
        // be created.
        if (device == kDeviceScreen && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            // The pointer destroys the dialog and its child labels when this block ends, on a
            // failed load too, so the notice is gone before the bitmap is built.
            notice = std::make_unique<QDialog>(QApplication::activeWindow());
            notice->setWindowTitle(QStringLiteral("Loading RealSky Data . . ."));
            auto* layout = new QVBoxLayout(notice.get());
            layout->addWidget(new QLabel(QStringLiteral("Do not execute any Orvantis functions or click"), notice.get()));
            layout->addWidget(new QLabel(QStringLiteral("in the field area until this message is removed!"), notice.get()));
            notice->setModal(false);
            notice->show();
            // A short guarded wait lets the notice paint and nothing else run.
            WaitMilliseconds(1);
        }
        if (!LoadRealSkySection())
            return kSkyBitmapFailed;
    }
    if (!HaveImage())
        return kSkyBitmapFailed;
    // The section is taken to be centred on the chart, so reload 0 suits only a chart centre that
    // has not moved since the load.
    return WriteSkyBitmap(invert, device, SkyImageFrame.width / 2, SkyImageFrame.height / 2);
}

// Clearing alone would keep the capacity, so the memory is asked back separately. The zero
// dimensions make HaveImage fail until another image is loaded.
void FreeSkyImagePixels()
{
    g_skyImagePixels.clear();
    g_skyImagePixels.shrink_to_fit();
    SkyImageFrame.width = 0;
    SkyImageFrame.height = 0;
}

namespace {

// Start-up: no image is shown or loaded.
void ResetImageStateStep()
{
    g_realSkyShown = 0;
    g_dssImageShown = 0;
    g_thumbnailShown = 0;
    g_skyImageKind = 0;
    // Builds record only positive field sizes, so 0 cannot match one.
    SkyImageGeometry.builtFieldSize = 0.0f;
    FreeSkyImagePixels();
}

}  // namespace

// The hooks pass plain int, so the lambdas convert the status enums: 1 for built, 0 for failed.
void ConnectSkyImageHooks()
{
    g_chartLayerHooks.buildSkyImageBitmap = [](int invert, int device) {
        return static_cast<int>(BuildSkyImageBitmap(invert, device));
    };
    g_chartLayerHooks.buildRealSkyBitmap = [](int reload, int invert, int device) {
        return static_cast<int>(BuildRealSkyBitmap(reload, invert, device));
    };
    g_chartLayerHooks.freeSkyImagePixels = FreeSkyImagePixels;
    g_chartLayerHooks.skyImageKind = [] { return static_cast<int>(g_skyImageKind); };
    // Copies the record of the last screen build into the caller's struct, which must not be null.
    g_chartLayerHooks.readSurveyImageGeometry = [](SurveyImageGeometry* g) {
        g->builtFieldSize = SkyImageGeometry.builtFieldSize;
        g->builtChartWidth = SkyImageGeometry.builtChartWidth;
        g->builtChartHeight = SkyImageGeometry.builtChartHeight;
        g->builtCentreRa = SkyImageGeometry.builtCentreRa;
        g->builtCentreDec = SkyImageGeometry.builtCentreDec;
    };
    // The step is shared with the overlays and the telescope: each owner
    // adds its own reset.
    AddInitReset(&g_initHooks.resetImageAndScopeState, kInitOwnerSkyImages, ResetImageStateStep);
}
