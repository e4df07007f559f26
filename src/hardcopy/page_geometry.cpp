/*
 * Computes the numbers of a printed page without drawing: resolution and size, settings per
 * layout, chart box and corner, fitted field, and rows of cells. ComputePageGeometry comes first,
 * because ChartBoxFor and ChartPositionFor take its result inside ChartBoxInput together with
 * margins the caller has turned into page units. The box then goes through FitFieldToChartBox, and
 * the fitted size, not the first box, goes to ChartPositionFor. Apart from reads of GlobalParams
 * there is no shared state, so equal input and settings give equal results.
 */
#include "hardcopy/page_geometry.h"

#include <algorithm>
#include <cmath>

#include "settings/global_params.h"

namespace {

constexpr float kMmPerInch = 25.4f;
constexpr int32_t kClipboardPageWidthMm = 266;
constexpr int32_t kClipboardPageHeightMm = 203;
constexpr int32_t kClipboardDpi = 600;
constexpr float kInsetMarginMm = 1.0f;
constexpr float kFullTitleGapMm = 4.0f;
constexpr float kDoubleTitleGapMm = 2.0f;
constexpr float kQuadTitleGapMm = 1.5f;
constexpr float kOrientationBoxMm = 13.0f;
constexpr float kQuadOrientationBoxMm = 10.0f;

}  // namespace

// Returns early with wp, hp and p still 0 when a resolution or a millimetre size is not positive,
// so a caller must test these before dividing by them or drawing.
PageGeometry ComputePageGeometry(const PageDeviceMetrics& metricsIn, int device)
{
    PageDeviceMetrics metrics = metricsIn;
    if (device == 2) {
        metrics.horzSizeMm = kClipboardPageWidthMm;
        metrics.vertSizeMm = kClipboardPageHeightMm;
        metrics.logPixelsX = kClipboardDpi;
        metrics.logPixelsY = kClipboardDpi;
    }
    PageGeometry g;
    int32_t rx = metrics.requestedX;
    int32_t ry = metrics.requestedY;
    // One bad value discards both: a request of -3 by 600 uses the device's own resolution on both
    // axes.
    if (rx < 1 || ry < 1) {
        rx = metrics.logPixelsX;
        ry = metrics.logPixelsY;
    }
    const float horz = static_cast<float>(metrics.horzSizeMm);
    const float vert = static_cast<float>(metrics.vertSizeMm);
    g.landscape = vert < horz;
    if (g.landscape)
        std::swap(rx, ry);
    g.rx = rx;
    g.ry = ry;
    if (rx < 1 || ry < 1 || horz <= 0.0f || vert <= 0.0f)
        return g;
    // The requested resolution cancels out except for the inner truncation. At 300 dpi requested
    // on a 600 dpi device, 297 mm gives 3507 dots and then 7014 units, where a 600 dpi request
    // gives 7015.
    g.wp = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(rx * horz / kMmPerInch)) *
                                (static_cast<float>(metrics.logPixelsX) / rx));
    g.hp = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(ry * vert / kMmPerInch)) *
                                (static_cast<float>(metrics.logPixelsY) / ry));
    // The longer side keeps its device count and the other follows from the millimetre ratio, so
    // the logical page has the paper's exact shape. A4 landscape at 600 dpi gives l 7015 and m
    // about 4960.15, against an hp of 4960.
    if (g.hp < g.wp) {
        g.l = static_cast<float>(g.wp);
        g.m = g.wp * vert / horz;
    } else {
        g.m = static_cast<float>(g.hp);
        g.l = g.hp * horz / vert;
    }
    // The scale comes from the axis with the higher resolution, and from the vertical one when
    // they are equal: 4960 / 210 is about 23.62.
    g.p = ry < rx ? g.wp / horz : g.hp / vert;
    // Rounding repairs what the truncated page size lost: 23.619 x 25.4 is about 599.9, which
    // would otherwise become 599.
    g.outputDpi = static_cast<float>(static_cast<int32_t>(g.p * kMmPerInch + 0.5f));
    g.maxDpi = std::max(rx, ry);
    return g;
}

// Fields a case does not set keep the zero or false of the struct. Double and quad charts
// therefore get no legends or data box, and an inset also gets no spacing, title gap or
// orientation box.
LayoutParameters LayoutParametersFor(int layout, int positionSlot)
{
    const GlobalParamsRecord& gp = GlobalParams;
    LayoutParameters p;
    switch (layout) {
    case kLayoutDouble:
    case kLayoutQuad: {
        const bool quad = layout == kLayoutQuad;
        p.left = gp.printMarginMultiLeft;
        p.right = gp.printMarginMultiRight;
        p.top = gp.printMarginTopMulti;
        p.bottom = gp.printMarginBottomMulti;
        p.spacing = quad ? gp.quadChartSpacing : gp.doubleChartSpacing;
        p.titleGap = quad ? kQuadTitleGapMm : kDoubleTitleGapMm;
        p.orientationBox = quad ? kQuadOrientationBoxMm : kOrientationBoxMm;
        break;
    }
    case kLayoutInset:
        if (positionSlot == 1) {
            p.left = p.right = p.top = p.bottom = kInsetMarginMm;
            p.isInset = true;
            break;
        }
        // The main chart of an inset page is laid out as a full page.
        [[fallthrough]];
    default:
        p.left = gp.printMarginFullLeft;
        p.right = gp.printMarginRightFull;
        p.top = gp.printMarginTopFull;
        p.bottom = gp.printMarginBottomFull;
        p.titleGap = kFullTitleGapMm;
        p.orientationBox = kOrientationBoxMm;
        p.legends = true;
        p.dataBox = true;
        break;
    }
    return p;
}

// The inset follows the double-page setting, while the main chart of an inset page is not reduced.
// A factor of 1.0 means no reduction.
float StarReductionFor(int layout, int positionSlot)
{
    const GlobalParamsRecord& gp = GlobalParams;
    if (layout == kLayoutDouble || (layout == kLayoutInset && positionSlot == 1))
        return gp.doubleReduceStars ? gp.doubleStarReduceFactor : 1.0f;
    if (layout == kLayoutQuad)
        return gp.quadReduceStars ? gp.quadStarReduceFactor : 1.0f;
    return 1.0f;
}

// Margins and legends come off the page first, then the split between charts. The result can be
// zero or negative when they exceed the page; the fit passes such a box through and the caller has
// to reject it.
ChartBox ChartBoxFor(const ChartBoxInput& in)
{
    const float cw = in.page.l - static_cast<float>(in.legendWidth + in.marginRight + in.marginLeft);
    const float ch = in.page.m - static_cast<float>(in.legendHeight + in.marginTop + in.marginBottom);
    const float tg = static_cast<float>(in.titles + in.titleGap);
    const float s = static_cast<float>(in.spacing);
    ChartBox box;
    switch (in.layout) {
    case kLayoutDouble:
        if (in.page.landscape) {
            box.wc = (cw - s) / 2.0f;
            box.hc = ch - tg;
        } else {
            box.wc = cw;
            // Each half carries its own titles, so their height comes off after the halving. Side
            // by side, as in the landscape case, the titles share one strip and come off the full
            // height.
            box.hc = (ch - s) / 2.0f - tg;
        }
        break;
    case kLayoutQuad:
        // With a page of 7015, two margins of 118 and a spacing of 94, each column is (7015 - 236
        // - 94) / 2 = 3342.5 wide.
        box.wc = (cw - s) / 2.0f;
        box.hc = (ch - s) / 2.0f - tg;
        break;
    case kLayoutInset:
        if (in.slot == 1) {
            box.wc = box.hc = in.insetSize;
            break;
        }
        [[fallthrough]];
    default:
        box.wc = cw;
        box.hc = ch - tg;
        break;
    }
    return box;
}

ChartPosition ChartPositionFor(const ChartBoxInput& in, const ChartBox& fitted)
{
    ChartPosition pos{in.marginLeft + in.legendWidth, in.marginTop + in.legendHeight};
    // The second column or row starts half a spacing past the middle of the page, whatever the fit
    // did to the box: 7015 / 2 + 94 / 2 = 3554.5, truncated to 3554.
    const auto halfRight = static_cast<int32_t>(in.page.l / 2.0f + static_cast<float>(in.spacing) / 2.0f);
    const auto halfDown = static_cast<int32_t>(in.page.m / 2.0f + static_cast<float>(in.spacing) / 2.0f);
    switch (in.layout) {
    case kLayoutDouble:
        if (in.slot == 1) {
            if (in.page.landscape)
                pos.x = halfRight;
            else
                pos.y = halfDown;
        }
        break;
    case kLayoutQuad:
        // Slots run across and then down: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
        if (in.slot == 1 || in.slot == 3)
            pos.x = halfRight;
        if (in.slot == 2 || in.slot == 3)
            pos.y = halfDown;
        break;
    case kLayoutInset:
        if (in.slot == 1) {
            // Needs the main chart's edges from an earlier rendering. The size is truncated before
            // the subtraction so that a chart drawn at the truncated width ends exactly on the
            // main chart's edge.
            pos.x = in.mainRight - static_cast<int32_t>(fitted.wc);
            pos.y = in.mainBottom - static_cast<int32_t>(fitted.hc);
        }
        break;
    default:
        break;
    }
    return pos;
}

FieldFit FitFieldToChartBox(const ChartBox& box, float fieldSize, float fieldWidth, bool preserveAspect)
{
    FieldFit f{box.wc, box.hc, fieldSize, fieldWidth};
    // Guards the divisions below; the box and field come back unchanged.
    if (box.wc <= 0.0f || box.hc <= 0.0f || fieldSize <= 0.0f || fieldWidth <= 0.0f)
        return f;
    const float fa = fieldSize / fieldWidth;
    const float ba = box.hc / box.wc;
    if (fa >= ba) {
        if (preserveAspect) {
            f.wc = box.hc * fieldWidth / fieldSize;
        } else {
            // Box 3000 x 1000 and field 600000 high: the width would be 1800000, so it is cut to
            // 648000 and the box narrows to 1000 x 648000 / 600000 = 1080, which keeps the scale
            // equal on both axes.
            f.fieldWidth = box.wc * fieldSize / box.hc;
            if (f.fieldWidth > kMaxFieldArcsecPrint) {
                f.fieldWidth = kMaxFieldArcsecPrint;
                f.wc = box.hc * kMaxFieldArcsecPrint / fieldSize;
            }
        }
    } else {
        if (preserveAspect) {
            f.hc = box.wc * fieldSize / fieldWidth;
        } else {
            f.fieldSize = box.hc * fieldWidth / box.wc;
            if (f.fieldSize > kMaxFieldArcsecPrint) {
                f.fieldSize = kMaxFieldArcsecPrint;
                f.hc = box.wc * kMaxFieldArcsecPrint / fieldWidth;
            }
        }
    }
    return f;
}

std::vector<int32_t> PackCellsIntoRows(const std::vector<int32_t>& widths, int32_t available)
{
    std::vector<int32_t> rows;
    // Without this the final push would report one row of zero cells.
    if (widths.empty())
        return rows;
    int32_t running = 0;
    int32_t inRow = 0;
    for (int32_t w : widths) {
        // A cell wider than the whole row still gets a row of its own; testing inRow keeps an
        // empty row from being closed before it.
        if (inRow > 0 && running + w > available) {
            rows.push_back(inRow);
            inRow = 0;
            running = 0;
        }
        running += w;
        ++inRow;
    }
    rows.push_back(inRow);
    return rows;
}
