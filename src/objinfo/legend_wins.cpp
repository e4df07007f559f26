/*
 * Shows two small floating legends over the chart, one for star sizes by magnitude and one for
 * deep-sky symbols. Each Show function destroys the old window, measures the new one from the
 * legend font and symbol sizes, and lets Present place it clear of the other legend. The paint
 * handlers repeat the same layout arithmetic, so sizes and painting must change together. Global
 * pointers, positions and shown flags hold the state, and ConnectLegendHooks makes the legends
 * reachable from the chart layers and the shell.
 */
#include "objinfo/legend_wins.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "chart/chart_layers.h"
#include "chart/grid_layer.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/text_codec.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/shell_hooks.h"
#include "ui/ui_state.h"

// Null while the legend is closed. DestroyLegend clears the pointer at once; a window closed by
// the user clears it in its destructor.
CStarLegendWin* g_starLegendWindow = nullptr;
CNSOLegendWin* g_dsoLegendWindow = nullptr;
int32_t g_starLegendWidth = 0, g_starLegendHeight = 0;
int32_t g_dsoLegendWidth = 0, g_dsoLegendHeight = 0;

namespace {

constexpr int32_t kMaxLegendRows = 13;
constexpr int32_t kFrameThickness = 2;   // pixels of the window frame on each side
constexpr int32_t kLabelClearance = 4;   // pixels between a default-placed legend and the grid labels
constexpr int kColourLegendFrame = 85;
constexpr int kColourLegendBack = 196;
constexpr int kColourLegendStar = 199;

QFont LegendFont() { return FontFromLogFont(g_deviceFonts[kDeviceScreen].font[kFontLegendWindow]); }

COLORREF LegendTextColour()
{
    // Night vision is tested first, so its colour wins over the black text of a non-zero chart
    // mode.
    if (ViewParams.nightVision != 0)
        return GlobalParams.nightVisionColour;
    if (ViewParams.chartMode != 0)
        return PaletteRgb(0, 0, 0);
    return UiColours.white;
}

// Makes the main frame the active window again; called whenever a legend has been shown, moved or
// painted.
void ReturnFocus()
{
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
}

// The default place in screen pixels (DefaultLegendCorner in the chart view's).
QPoint TopRightOfPlot(int32_t width)
{
    QPoint p = DefaultLegendCorner(width);
    // DefaultLegendCorner works in client pixels of the chart view, while a top-level window is
    // moved in screen pixels. Without a chart view the point stays as it is.
    if (g_chartViewHwnd != nullptr)
        p = g_chartViewHwnd->mapToGlobal(p);
    return p;
}

// Moves x clear of the other legend's square (side otherWidth at other).
void KeepClear(int32_t* x, int32_t y, int32_t width, int32_t height, const WindowPos& other, int32_t otherWidth)
{
    const QRect mine(*x, y, width, height);
    // Only the other legend's width is known here, so it also stands for the height. Beside a
    // legend 60 wide at x = 800, one 50 wide moves to 748; beside one at x = 30 the left side
    // gives -22, so it goes to 92 on the right. y never changes.
    const QRect theirs(other.x, other.y, otherWidth, otherWidth);
    if (!mine.intersects(theirs))
        return;
    *x = other.x - width - 2;
    if (*x < 0)
        *x = other.x + otherWidth + 2;
}

// Shows a legend at *pos (the plot's top right when not placed yet), moved
// clear of the other legend when that one is open.
template <typename Win>
void Present(Win* win, WindowPos* pos, int32_t width, int32_t height, bool otherOpen, const WindowPos& otherPos,
             int32_t otherWidth)
{
    // A negative coordinate stands for a legend without a place. The computed place is stored in
    // *pos, so the next opening starts from it.
    if (pos->x < 0 || pos->y < 0) {
        const QPoint p = TopRightOfPlot(width);
        *pos = WindowPos{p.x(), p.y()};
    }
    if (otherOpen)
        KeepClear(&pos->x, pos->y, width, height, otherPos, otherWidth);
    // The given height includes the caption, but resize takes the size without the window frame,
    // so the caption is taken off. The lower limit of 1 keeps the height positive.
    win->resize(width, std::max(height - UiMetrics.captionHeight, 1));
    win->move(pos->x, pos->y);
    win->show();
    win->raise();
    ReturnFocus();
}

// Hides and releases a legend; *window and the shown flag are cleared first,
// so that the window's destructor finds nothing left to clear.
template <typename Win>
void DestroyLegend(Win** window, int16_t* shown)
{
    Win* w = *window;
    if (w == nullptr)
        return;
    *window = nullptr;
    *shown = 0;
    w->hide();
    // Deletion waits for the event loop, so the object stays valid if this runs inside one of its
    // own handlers. The destructor may therefore run after a successor has been created.
    w->deleteLater();
}

void PaintFramed(DeviceContext* dc, int32_t left, int32_t top, int32_t width, int32_t height)
{
    dc->SelectPen(SolidPen(2, StyleSet.colours[kDeviceScreen][kColourLegendFrame]));
    dc->SelectBrush(SolidBrush(StyleSet.colours[kDeviceScreen][kColourLegendBack]));
    dc->Rectangle(left, top, width, height);
}

} // namespace

QPoint DefaultLegendCorner(int32_t width)
{
    // The widest label each family can write on the right edge, and one line
    // of the label font along the top edge.
    const LogFont& font = g_deviceFonts[kDeviceScreen].font[kFontCoordinate];
    const QFontMetrics metrics(FontFromLogFont(font));
    char dec[32];
    char ra[32];
    // The samples are -88 degrees 58' 48" and 23h 58m 48s, formatted by the grid's own functions
    // so that the measured strings follow its label style.
    FormatDecGridLabel(-(88 * 3600 + 58 * 60 + 48), 4, 1, GridDegreeCharacter(font.lfCharSet), dec, sizeof dec);
    FormatRaGridLabel(23.0f * 3600.0f + 58.0f * 60.0f + 48.0f, 5, 2, ra, sizeof ra);
    // The formatted labels are Cp1252 bytes; converted first, the degree character is measured as
    // the one glyph it is.
    const int32_t rightStrip = std::max(metrics.horizontalAdvance(Cp1252ToUnicode(dec)),
                                        metrics.horizontalAdvance(Cp1252ToUnicode(ra)));
    const int32_t topStrip = metrics.height();
    // With the plot's right edge at 1000, labels 70 wide and a legend 60 wide, the left edge is
    // 1000 - 70 - 4 - 60 = 866.
    return QPoint(ChartState.plotRight - rightStrip - kLabelClearance - width,
                  ChartState.plotTop + topStrip + kLabelClearance);
}

StarLegendRows ComputeStarLegendRows()
{
    StarLegendRows r;
    // Magnitudes are in tenths, and adding 5 rounds them to whole ones: 64 gives 6, 65 gives 7. A
    // bright limit below zero starts the legend at 0.
    r.bright = std::max((ViewParams.starBrightMag + 5) / 10, 0);
    const int32_t faint = (g_starSizeBaseMag + 5) / 10;
    // Bright limit 10 and size base 95 give magnitudes 1 to 10, so 10 rows, and the first row uses
    // class 13 - 10 = 3. A faint limit below the bright one gives no rows.
    r.rows = std::clamp(faint - r.bright + 1, 0, kMaxLegendRows);
    r.firstClass = std::clamp(kMaxLegendRows - r.rows, 0, kMaxStarClasses - 1);
    return r;
}

int32_t StarLegendRowClass(const StarLegendRows& rows, int32_t i)
{
    // Rows are aligned at the faint end: of 10 rows, row 0 has class 3 and row 9 class 12. The
    // clamp keeps the index within the screen's classes, and at 0 when there are none.
    return std::clamp(i - rows.rows + kMaxLegendRows, 0, std::max(g_starSizeClassCount[kDeviceScreen] - 1, 0));
}

// savedPos is kept as a pointer and written on later moves, so it must outlive the window; both
// legends pass a global.
CLegendWin::CLegendWin(QWidget* owner, const char* name, WindowPos* savedPos)
    : QWidget(owner, Qt::Tool | Qt::WindowDoesNotAcceptFocus), savedPos_(savedPos)
{
    // Closing deletes the object, which is how a right click on the star legend reaches the
    // destructor that clears the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QString::fromLatin1(name));
}

void CLegendWin::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moves of a hidden window come from placing it, not from the user, and are not recorded.
    if (!isVisible())
        return;
    // One flagged move is swallowed. Later ones store the frame's corner, the same point that
    // Present passes to move.
    if (ignoreNextMove != 0)
        ignoreNextMove = 0;
    else
        *savedPos_ = WindowPos{frameGeometry().x(), frameGeometry().y()};
    ReturnFocus();
}

// --- the star legend ---

CStarLegendWin::CStarLegendWin(QWidget* owner) : CLegendWin(owner, "CStarLegendWin", &g_starLegendPos) {}

CStarLegendWin::~CStarLegendWin()
{
    // When the legend is replaced, the old object dies after the new one is registered. Without
    // this comparison it would clear the pointer and flag of its successor.
    if (g_starLegendWindow == this) {
        g_starLegendWindow = nullptr;
        ViewParams.legendStarShown = 0;
    }
}

void CStarLegendWin::paintEvent(QPaintEvent*)
{
    // Everything is drawn into an image first and copied to the window in one step, which avoids
    // flicker.
    QImage image(size(), QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        PaintFramed(&dc, 0, 0, width(), height());
        const StarLegendRows rows = ComputeStarLegendRows();
        const int32_t r0 = g_starRadiusPx[kDeviceScreen][rows.firstClass];
        // The first row's radius sets all margins. Radius 9 gives a gap of 3, disc centres at x =
        // 12 and labels at x = 24; with text 16 high the first row is centred at y = 3 + 9 = 12.
        const int32_t gap = r0 / 3;
        dc.SelectFont(g_deviceFonts[kDeviceScreen].font[kFontLegendWindow]);
        const int32_t h = dc.GetTextExtent("2").height();
        dc.SetTextColor(LegendTextColour());
        dc.SetBkMode(1);
        dc.SetTextAlign(0);
        const COLORREF starColour = StyleSet.colours[kDeviceScreen][kColourLegendStar];
        dc.SelectPen(SolidPen(1, starColour));
        dc.SelectBrush(SolidBrush(starColour));
        const int32_t discX = gap + r0;
        const int32_t labelX = 2 * (r0 + gap);
        int32_t y = gap + std::max(r0, h / 2);
        for (int32_t i = 0; i < rows.rows; ++i) {
            const int32_t cls = StarLegendRowClass(rows, i);
            // The painter is given the magnitude in tenths, so the whole magnitude of the row is
            // multiplied by 10.
            DrawStarDisc(&dc, discX, y, (rows.bright + i) * 10, cls, starColour, 0);
            dc.TextOut(labelX, y - h / 2, std::to_string(rows.bright + i));
            // The taller of text and disc decides the step. ShowStarLegendWindow adds up the same
            // steps for the window height.
            y += std::max(h, 2 * g_starRadiusPx[kDeviceScreen][cls]) + gap;
        }
        dc.End();
    }
    QPainter(this).drawImage(0, 0, image);
    ReturnFocus();
}

void CStarLegendWin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        close();
}

int32_t ShowStarLegendWindow()
{
    DestroyStarLegendWindow();
    // Set after the old window is destroyed, because DestroyLegend clears this flag.
    ViewParams.legendStarShown = 1;
    g_starLegendWindow = new CStarLegendWin(g_mainFrameHwnd);
    const QFontMetrics metrics(LegendFont());
    const int32_t w = metrics.horizontalAdvance(QStringLiteral("222"));
    const int32_t h = metrics.height();
    const StarLegendRows rows = ComputeStarLegendRows();
    const int32_t r0 = g_starRadiusPx[kDeviceScreen][rows.firstClass];
    const int32_t gap = r0 / 3;
    // Labels start at two radii and two gaps, which is less than three radii, so the measured text
    // width fits to their right.
    const int32_t width = 3 * r0 + w + 2 * kFrameThickness;
    int32_t height = UiMetrics.captionHeight + 2 * kFrameThickness + gap + 2;
    for (int32_t i = 0; i < rows.rows; ++i) {
        const int32_t radius = g_starRadiusPx[kDeviceScreen][StarLegendRowClass(rows, i)];
        height += (h < 2 * radius ? 2 * radius : h) + gap;
    }
    g_starLegendWidth = width;
    g_starLegendHeight = height;
    // Keeps the base magnitude from which this window's row count was computed.
    ViewParams.savedStarSizeBase = g_starSizeBaseMag;
    Present(g_starLegendWindow, &g_starLegendPos, width, height, g_dsoLegendWindow != nullptr, g_dsoLegendPos,
            g_dsoLegendWidth);
    return 1;
}

void DestroyStarLegendWindow()
{
    DestroyLegend(&g_starLegendWindow, &ViewParams.legendStarShown);
}

// --- the deep-sky legend ---

CNSOLegendWin::CNSOLegendWin(QWidget* owner) : CLegendWin(owner, "CNSOLegendWin", &g_dsoLegendPos) {}

CNSOLegendWin::~CNSOLegendWin()
{
    if (g_dsoLegendWindow == this) {
        g_dsoLegendWindow = nullptr;
        ViewParams.legendDsoShown = 0;
    }
}

void CNSOLegendWin::paintEvent(QPaintEvent*)
{
    // The symbol painter draws no labels while the legend paints.
    const int16_t labels = ViewParams.showDsoLabels;
    const int16_t labelMagnitude = ViewParams.dsoLabelMagnitude;
    ViewParams.showDsoLabels = 0;
    ViewParams.dsoLabelMagnitude = 0;
    QImage image(size(), QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        PaintFramed(&dc, 1, 1, width(), height());
        dc.SelectFont(g_deviceFonts[kDeviceScreen].font[kFontLegendWindow]);
        const int32_t h = dc.GetTextExtent("A").height();
        // The divisor is the number of entries in rows below; adding a symbol means changing both,
        // or the last rows fall outside the window.
        const int32_t pitch = height() / 14;
        const int32_t mid = width() / 2;
        dc.SetTextColor(LegendTextColour());
        dc.SetBkMode(1);
        const float s = symbolSize;
        const int32_t si = static_cast<int32_t>(s);
        struct Row {
            const char* label;
            int element;
            float w, h;
            // dy is added to the distance from the label down to the symbol's centre. The GX CL
            // symbol is half as large again as the plain ones, so its dy grows alike: with s = 4
            // it is 6 instead of 4.
            int32_t dy;
        } const rows[] = {
            {"GLXY", 0, 2 * s, s, si},          {"QSO", 13, s, s, si},   {"GX CL", 3, 1.5f * s, 1.5f * s, 3 * si / 2},
            {"OPEN", 5, s, s, si},              {"PLAN", 7, s, s, si},   {"GLOB", 4, s, s, si},
            {"BR NB", 10, s, s, si},            {"DK NB", 11, s, s, si}, {"CL+NB", 6, s, s, si},
            {"ASTSM", 12, s, s, si},            {"UNKN", 19, s, s, si},  {"COMET", 30, s, s, si},
            {"ASTRD", 31, s, s, si},            {"DBL *", 27, s, 9.0f, si},
        };
        int32_t k = 0;
        for (const Row& row : rows) {
            const int32_t y0 = k * pitch;
            const int32_t tw = dc.GetTextExtent(row.label).width();
            dc.TextOut(mid - tw / 2, y0 + 3, row.label);
            // With text 16 high and s = 4, a plain symbol is centred 16 + 4 + 5 = 25 pixels below
            // the top of its row.
            DrawLegendSymbol(&dc, row.element, mid, y0 + h + row.dy + 5, row.w, row.h, kDeviceScreen);
            ++k;
        }
        dc.End();
    }
    QPainter(this).drawImage(0, 0, image);
    // These settings are shared with the chart, so each path out of this function must restore
    // them, or the chart would lose its deep-sky labels.
    ViewParams.showDsoLabels = labels;
    ViewParams.dsoLabelMagnitude = labelMagnitude;
    ReturnFocus();
}

int32_t ShowDsoLegendWindow()
{
    DestroyDsoLegendWindow();
    ViewParams.legendDsoShown = 1;
    auto* win = new CNSOLegendWin(g_mainFrameHwnd);
    g_dsoLegendWindow = win;
    // Must be set before the height is computed and the window shown, since both the measuring and
    // the painting use it.
    win->symbolSize = g_screenScale < 1.1f ? 3.0f : g_screenScale < 1.3f ? 4.0f : 5.0f;
    const QFontMetrics metrics(LegendFont());
    // One letter wider than the label COMET, which leaves a margin at the sides.
    const int32_t w = metrics.horizontalAdvance(QStringLiteral("ACOMET"));
    const int32_t h = metrics.height();
    const int32_t width = w + 2 * kFrameThickness;
    // Room for sixteen rows is reserved for fourteen entries. Text 16 high and size 4 give (24 +
    // 8) * 16 = 512 pixels plus the caption and edges; without the caption 518 remain, so
    // paintEvent gets a pitch of 37.
    const int32_t height = static_cast<int32_t>((h * 3 / 2 + static_cast<int32_t>(2 * win->symbolSize)) * 16) +
                           UiMetrics.captionHeight + 2 * kFrameThickness + 2;
    g_dsoLegendWidth = width;
    g_dsoLegendHeight = height;
    Present(win, &g_dsoLegendPos, width, height, g_starLegendWindow != nullptr, g_starLegendPos, g_starLegendWidth);
    return 1;
}

void DestroyDsoLegendWindow()
{
    DestroyLegend(&g_dsoLegendWindow, &ViewParams.legendDsoShown);
}

void ConnectLegendHooks()
{
    // The hooks read the global pointers at the time of the call, so they stay right when a legend
    // is replaced or closed.
    g_chartLayerHooks.starLegendOpen = [] { return g_starLegendWindow != nullptr ? 1 : 0; };
    g_chartLayerHooks.dsoLegendOpen = [] { return g_dsoLegendWindow != nullptr ? 1 : 0; };
    g_chartLayerHooks.showStarLegendWindow = [] { (void)ShowStarLegendWindow(); };
    g_chartLayerHooks.showDsoLegendWindow = [] { (void)ShowDsoLegendWindow(); };
    g_chartLayerHooks.invalidateStarLegend = [] {
        if (g_starLegendWindow != nullptr)
            g_starLegendWindow->update();
    };
    g_shellHooks.destroyStarLegendWindow = DestroyStarLegendWindow;
    g_shellHooks.destroyDsoLegendWindow = DestroyDsoLegendWindow;
    // The legends' own step of the shutdown: the data boxes close with
    // CloseInfoWindows.
    g_shellHooks.destroyFloatingWindows = [] {
        DestroyStarLegendWindow();
        DestroyDsoLegendWindow();
    };
}
