/*
 * Turns the telescope's state into two lines of text and draws them in a small window that stays
 * on top. A repaint runs the whole path: paintEvent has CurrentReadoutValues gather the link,
 * encoder and settings globals, FormatReadout makes the text and ReadoutFont picks its size.
 * Painting in an offset mode therefore also refreshes the offset globals. CreateScopeReadoutWindow
 * keeps one window at a time in g_encoderWin, and the destructor clears that pointer however the
 * window goes. Moves and resizes are noted in the settings of the window's device type.
 */
#include "scope/readout_window.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/coord_utils.h"
#include "platform/colour_font.h"
#include "platform/colour_ref.h"
#include "platform/text_format.h"
#include "scope/alignment.h"
#include "scope/encoders.h"
#include "scope/goto_devices.h"
#include "scope/scope_commands.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

CDSCWin* g_encoderWin = nullptr;
int16_t g_scopeReadoutMinimised = 0;
// Units follow the mode: hours of RA (A) and degrees of Dec (B) for kReadoutRaDecOffset, degrees
// of altitude (A) and azimuth (B) for kReadoutAltAzOffset. The other modes leave the last values
// standing.
double g_readoutOffsetA = 0.0;
double g_readoutOffsetB = 0.0;
float g_targetAz = 0.0f;
float g_targetAlt = 0.0f;

namespace {

constexpr int32_t kTextLeft = 10;

// Whole units and decimal sixtieths of a non-negative value; the sixtieths
// carry into the units when they would show as 60 at the given rounding.
void SplitSexagesimal(double value, double carryAt, int* whole, double* sixtieths)
{
    int w = static_cast<int>(std::floor(value));
    double s = (value - w) * 60.0;
    // Tested before printing, because the format rounds later: 59.97 at one decimal would read
    // 60.0, so with carryAt 59.95 it becomes the next unit and 0.0.
    if (s >= carryAt) {
        s = 0.0;
        ++w;
    }
    *whole = w;
    *sixtieths = s;
}

double Wrap(double v, double half)
{
    // NaN would pass both range tests below unchanged, and fmod of infinity gives NaN, so both end
    // here as 0.
    if (!std::isfinite(v))
        return 0.0;
    // fmod keeps the sign and leaves less than a full turn, so one turn added or taken away is
    // enough: with half 180, 340 becomes -20. Exactly half keeps its sign.
    v = std::fmod(v, 2.0 * half);
    if (v > half)
        v -= 2.0 * half;
    if (v < -half)
        v += 2.0 * half;
    return v;
}

} // namespace

ReadoutLines FormatReadout(const ReadoutValues& v)
{
    ReadoutLines lines;
    switch (v.mode) {
    case kReadoutRaDec: {
        double hours = std::fmod(std::isfinite(v.scopeRa) ? v.scopeRa : 0.0, 86400.0) / 3600.0;
        if (hours < 0.0)
            hours += 24.0;
        int h = 0;
        double m = 0.0;
        // Minutes that would show as 59.95 or more count as the next hour.
        SplitSexagesimal(hours, 59.949, &h, &m);
        // The carry can lift 23 hours to 24, which has to read 00.
        if (h >= 24)
            h -= 24;
        lines.first = FormatText("%02d %05.2f RA", h, m);
        const double dec = std::isfinite(v.scopeDec) ? v.scopeDec : 0.0;
        int d = 0;
        double dm = 0.0;
        SplitSexagesimal(std::fabs(dec) / 3600.0, 59.95, &d, &dm);
        // The sign comes from the whole value, not from d: half a degree south has d = 0 and would
        // lose its minus.
        lines.second = FormatText("%c%02d %4.1f Dec", dec < 0.0 ? '-' : '+', d, dm);
        break;
    }
    case kReadoutRaDecOffset: {
        const double hours = Wrap((v.scopeRa - v.targetRa) / 3600.0, 12.0);
        int h = 0;
        double m = 0.0;
        SplitSexagesimal(std::fabs(hours), 59.995, &h, &m);
        const char sign = hours < 0.0 ? '-' : hours > 0.0 ? '+' : ' ';
        // The letter says where the target lies from the telescope: a scope RA below the target's
        // means the target is to the east. A zero difference puts blanks in both places, so the
        // line keeps its width.
        const char side = hours < 0.0 ? 'E' : hours > 0.0 ? 'W' : ' ';
        lines.first = FormatText("%c%02d %05.2f %c", sign, h, m, side);
        const double degrees = (v.scopeDec - v.targetDec) / 3600.0;
        int d = 0;
        double dm = 0.0;
        SplitSexagesimal(std::fabs(std::isfinite(degrees) ? degrees : 0.0), 59.95, &d, &dm);
        const char dsign = degrees < 0.0 ? '-' : degrees > 0.0 ? '+' : ' ';
        const char dside = degrees < 0.0 ? 'N' : degrees > 0.0 ? 'S' : ' ';
        lines.second = FormatText("%c%02d %04.1f %c", dsign, d, dm, dside);
        break;
    }
    case kReadoutAltAz:
        lines.first = FormatText("%+5.1f alt", v.scopeAlt);
        lines.second = FormatText("%+5.1f az", v.scopeAz);
        break;
    case kReadoutAltAzOffset:
        lines.first = FormatText("%+5.1f alt", v.scopeAlt - v.targetAlt);
        lines.second = FormatText("%+5.1f az", Wrap(v.scopeAz - v.targetAz, 180.0));
        break;
    default: {
        // Axis A is labelled azimuth on the two Dobsonian mounts and RA for any other mount value;
        // the counts themselves are printed as they come.
        const bool altAz = v.mount == kMountDobsonian || v.mount == kMountDobsonianPlatform;
        lines.first = FormatText(altAz ? "az %+d counts" : "RA  %+d counts", v.rawA);
        lines.second = FormatText(altAz ? "alt %+d counts" : "Dec %+d counts", v.rawB);
        break;
    }
    }
    return lines;
}

ReadoutValues CurrentReadoutValues()
{
    ReadoutValues v;
    const int32_t type = GlobalParams.scopeType;
    const bool encoderBox = IsEncoderBoxType(type);
    v.mode = type >= 0 && type < kScopeDeviceTypes ? g_scopeDeviceSettings[type].option24 : kReadoutRawEncoder;
    // A stored option outside the enum falls back to the alt/az offset, while a device type
    // outside the table was already given raw counts above.
    if (v.mode < kReadoutRaDec || v.mode > kReadoutRawEncoder)
        v.mode = kReadoutAltAzOffset;
    if (encoderBox && g_scopeAligned == 0)
        v.mode = kReadoutRawEncoder;
    v.mount = GlobalParams.encoderMount;
    v.scopeRa = g_scopeRa;
    v.scopeDec = g_scopeDec;
    v.rawA = g_encoderRawA;
    v.rawB = g_encoderRawB;
    v.scopeAlt = g_scopeAlt;
    v.scopeAz = g_scopeAz;
    if (v.mode == kReadoutAltAz && encoderBox) {
        float az = 0.0f, alt = 0.0f;
        SkyToHorizontal(g_scopeRa, g_scopeDec, -1.0, &az, &alt);
        v.scopeAz = az;
        v.scopeAlt = alt;
    }
    if (ViewParams.scopeTargetFromClick == 1) {
        v.targetRa = g_gotoTargetRa;
        v.targetDec = g_gotoTargetDec;
    } else {
        v.targetRa = g_chartCentreRaPrev;
        v.targetDec = g_lastCentreDec;
    }
    if (v.mode == kReadoutAltAzOffset) {
        // Without single-point mode the target is carried into the instrument's axes for the
        // sidereal time since g_alignRefTick. The first angle runs opposite to azimuth, so 90
        // becomes 270; a result of 360 is fine, as the difference is wrapped below.
        if (encoderBox && GlobalParams.encoderSinglePoint == 0) {
            double a = 0.0, b = 0.0;
            SkyToInstrument(v.targetRa, v.targetDec, SiderealSecondsSince(g_alignRefTick), &a, &b);
            g_targetAz = static_cast<float>(360.0 - a);
            g_targetAlt = static_cast<float>(b);
        } else {
            SkyToHorizontal(static_cast<float>(v.targetRa), static_cast<int32_t>(v.targetDec), -1.0, &g_targetAz,
                            &g_targetAlt);
        }
        v.targetAz = g_targetAz;
        v.targetAlt = g_targetAlt;
        g_readoutOffsetA = v.scopeAlt - v.targetAlt;
        g_readoutOffsetB = Wrap(v.scopeAz - v.targetAz, 180.0);
    } else if (v.mode == kReadoutRaDecOffset) {
        g_readoutOffsetA = Wrap((v.scopeRa - v.targetRa) / 3600.0, 12.0);
        g_readoutOffsetB = (v.scopeDec - v.targetDec) / 3600.0;
    }
    return v;
}

// --- the window ---

QFont ReadoutFont(int width, int height, const ReadoutLines& lines)
{
    constexpr int kMinPixels = 6;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(true);
    int pixels = std::max(kMinPixels, height / 2);
    font.setPixelSize(pixels);
    // A line cut at the right edge would lose its label ("RA", "counts"),
    // which tells a position from raw counts: a narrow window gets smaller
    // digits instead. Glyph widths do not grow exactly with the size, so
    // the size is checked again after scaling.
    const int room = width - kTextLeft - 2;
    // Each round shrinks by at least one pixel and stops at kMinPixels, even if the line is still
    // cut there. In a 418 x 164 window the size starts at 82 and the room is 406; a line measuring
    // 784 gives 82 * 406 / 784 = 42 for the next round.
    for (int i = 0; i < 4 && pixels > kMinPixels; ++i) {
        const QFontMetrics metrics(font);
        const int wide = std::max(metrics.horizontalAdvance(QString::fromLatin1(lines.first.c_str())),
                                  metrics.horizontalAdvance(QString::fromLatin1(lines.second.c_str())));
        if (wide <= room)
            break;
        // The clamps keep a window narrower than the margin from giving a negative size, and a
        // line of no width from dividing by zero.
        const int scaled = static_cast<int>(static_cast<long long>(pixels) * std::max(room, 1) / std::max(wide, 1));
        pixels = std::max(kMinPixels, std::min(pixels - 1, scaled));
        font.setPixelSize(pixels);
    }
    return font;
}

CDSCWin::CDSCWin(int32_t deviceType, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint), type_(deviceType)
{
    // Closing the window frees it, so it must come from new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" "));
}

CDSCWin::~CDSCWin()
{
    if (g_encoderWin == this) {
        g_encoderWin = nullptr;
        g_scopeReadoutWindowOpen = 0;
    }
    // The rectangle is kept with the settings.
    (void)WriteGlobalParams();
}

void CDSCWin::StoreRect()
{
    // Geometry set while the window is hidden or minimised is not a place the user chose, so it
    // must not replace the stored rectangle.
    if (type_ < 0 || type_ >= kScopeDeviceTypes || !isVisible() || g_scopeReadoutMinimised != 0)
        return;
    ScopeDeviceSettings& d = g_scopeDeviceSettings[type_];
    d.windowLeft = x();
    d.windowTop = y();
    d.windowWidth = width();
    d.windowHeight = height();
}

void CDSCWin::moveEvent(QMoveEvent*)
{
    StoreRect();
    FocusScopeDialogParent();
}

void CDSCWin::resizeEvent(QResizeEvent*)
{
    StoreRect();
    FocusScopeDialogParent();
}

void CDSCWin::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        g_scopeReadoutMinimised = isMinimized() ? 1 : 0;
    QWidget::changeEvent(event);
}

void CDSCWin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Without a link only the black background is drawn, and the offset globals keep their values.
    if (g_scopeReadoutMinimised != 0 || g_scopeLinked == 0)
        return;
    const ReadoutLines lines = FormatReadout(CurrentReadoutValues());
    const QFont font = ReadoutFont(width(), height(), lines);
    painter.setFont(font);
    const COLORREF c = ViewParams.nightVision != 0 ? GlobalParams.nightVisionColour : kPaletteWhite;
    painter.setPen(ColourToQColor(c));
    const QFontMetrics metrics(font);
    // h approximates the digit height: the ascent less half the font's extra leading. What remains
    // is split into three gaps, above, between and below the lines: with height 164 and h 50 the
    // gap is 21 and the baselines lie at 71 and 142.
    const int h = metrics.ascent() - (metrics.height() - font.pixelSize()) / 2;
    const int gap = (height() - 2 * h) / 3;
    const int first = h + gap;
    painter.drawText(kTextLeft, first, QString::fromLatin1(lines.first.c_str()));
    painter.drawText(kTextLeft, first + h + gap, QString::fromLatin1(lines.second.c_str()));
}

int32_t CreateScopeReadoutWindow()
{
    DestroyScopeReadoutWindow();
    const int32_t type = GlobalParams.scopeType;
    if (type < 0 || type >= kScopeDeviceTypes)
        return 0;
    auto* window = new CDSCWin(type, ScopeDialogParent());
    const ScopeDeviceSettings d = g_scopeDeviceSettings[type];
    if (d.windowWidth > 0 && d.windowHeight > 0)
        window->setGeometry(d.windowLeft, d.windowTop, d.windowWidth, d.windowHeight);
    else
        window->resize(480, 120);   // room for eleven characters at half the height
    // Cleared before show, since StoreRect and paintEvent do nothing while it is set.
    g_scopeReadoutMinimised = 0;
    window->show();
    g_encoderWin = window;
    g_scopeReadoutWindowOpen = 1;
    FocusScopeDialogParent();
    return 1;
}

void DestroyScopeReadoutWindow()
{
    delete g_encoderWin;   // the destructor forgets it
    g_encoderWin = nullptr;
    g_scopeReadoutWindowOpen = 0;
}

void RepaintScopeReadout()
{
    if (g_encoderWin != nullptr && g_scopeReadoutMinimised == 0)
        g_encoderWin->update();
}
