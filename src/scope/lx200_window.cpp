/*
 * Puts up the floating control window whose menu runs hand-control commands on the connected
 * mount, along with the position, focus and tracking-rate dialogs. The device type given at
 * construction decides which menu items exist and whether the NexStar routines or the LX200-style
 * ones are called. Handlers whose dialog shows mount data read it first and open nothing if the
 * read fails. OnCoords, OnFrequency and the tracking-rate OnOK raise g_scopeLinkBusy for their
 * exchange and then put the earlier value back. Values pass between link and dialogs through
 * GlobalParams.handControl, g_scopeRa and g_scopeDec.
 */
#include "scope/lx200_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/coord_format.h"
#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "scope/goto_devices.h"
#include "scope/lx200.h"
#include "scope/lx200_clock.h"
#include "scope/lx200_move.h"
#include "scope/lx200_site.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"

// Set by CreateScopeControlWindow and cleared by the window's destructor, so it is null again even
// when the user closes the window.
CLX200Win* g_scopeControlWnd = nullptr;

namespace {

// The limits are whole tenths because 60.1 has no exact float: stored as one it lies slightly
// below 60.1, and a direct comparison would allow one more step up.
constexpr int32_t kMinTenths = 564;   // 56.4 Hz
constexpr int32_t kMaxTenths = 601;   // 60.1 Hz

// These two types have their own slew, field and coordinate routines, and their menu has no Move,
// Focus or Setup.
bool IsNexStar(int32_t type) { return type == kScopeNexStar58 || type == kScopeNexStarGt; }

std::string RaText(float raSeconds)
{
    // Rounding comes before the wrap: 86399.6 rounds to 86400 and shows as 00h 00m 00s. Wrapping
    // first would let it print as 24h.
    int32_t s = static_cast<int32_t>(std::lround(raSeconds)) % 86400;
    // The remainder keeps the sign of its left operand, so -60 needs a day added: 86340, or 23h
    // 59m 00s.
    if (s < 0)
        s += 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%02dh %02dm %02ds", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The sign is taken from decArcsec itself, as the whole degrees are 0 close to the equator: -1800
// shows as -00 30 00 with the unit signs.
std::string DecText(int32_t decArcsec)
{
    int d = 0, m = 0, s = 0;
    SplitDec(std::abs(decArcsec) * 10, &d, &m, &s);
    char text[32];
    std::snprintf(text, sizeof text, "%c%02d\xB0 %02d' %02d\"", decArcsec < 0 ? '-' : '+', d, m, s);
    return text;
}

} // namespace

// --- the window ---

CLX200Win::CLX200Win(int32_t deviceType, QWidget* parent) : QWidget(parent, Qt::Tool), type_(deviceType)
{
    // A type not listed here gets a blank caption.
    const char* caption = deviceType == kScopeMeadeLx200     ? "LX200 Link"
                          : deviceType == kScopeAstroPhysics ? "A-P GTO Link"
                          : deviceType == kScopeNexStar58    ? "NexStar 5/8"
                          : deviceType == kScopeNexStarGt    ? "NexStar GT/GPS"
                                                             : " ";
    setWindowTitle(QString::fromLatin1(caption));
    // Closing the window deletes it, so the destructor has to clear the global pointer; nobody
    // else learns of the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new QMenuBar(this);
    // With a null menu the item goes straight onto the bar and acts as a command; otherwise it
    // goes into that submenu.
    auto add = [this, bar](QMenu* menu, const char* text, void (CLX200Win::*handler)()) {
        QAction* a = menu != nullptr ? menu->addAction(QString::fromLatin1(text))
                                     : bar->addAction(QString::fromLatin1(text));
        // The focus goes back after the handler returns, which for a handler with a modal dialog
        // means after that dialog has closed.
        connect(a, &QAction::triggered, this, [this, handler] {
            (this->*handler)();
            FocusScopeDialogParent();
        });
        return a;
    };
    add(nullptr, "Slew", &CLX200Win::OnSlew);
    add(nullptr, "Show Field", &CLX200Win::OnShowField);
    add(nullptr, "Coords", &CLX200Win::OnCoords);
    if (!IsNexStar(deviceType)) {
        add(nullptr, "Move", &CLX200Win::OnMove);
        add(nullptr, "Focus", &CLX200Win::OnFocus);
        QMenu* setup = bar->addMenu(QStringLiteral("Setup"));
        // The drive frequency item is offered for the LX200 alone, while date and site are there
        // for AstroPhysics too.
        if (deviceType == kScopeMeadeLx200)
            add(setup, "Frequency", &CLX200Win::OnFrequency);
        add(setup, "Date/Time", &CLX200Win::OnDateTime);
        add(setup, "Lat/Long", &CLX200Win::OnLatLong);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(0, 0, 0, 0);
}

CLX200Win::~CLX200Win()
{
    // The Move dialog does not outlive this window. With none open the pointer is null, and
    // deleting null does nothing.
    delete g_scopeMoveDlg;   // its destructor forgets it
    // Only the registered window may clear the pointer; another instance going away leaves it
    // alone.
    if (g_scopeControlWnd == this)
        g_scopeControlWnd = nullptr;
}

void CLX200Win::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void CLX200Win::StoreRect()
{
    // A type outside the table would index past g_scopeDeviceSettings. Geometry changes on a
    // hidden window are not stored, so placing it before show() does not touch the record.
    if (type_ < 0 || type_ >= kScopeDeviceTypes || !isVisible())
        return;
    ScopeDeviceSettings& d = g_scopeDeviceSettings[type_];
    d.windowLeft = x();
    d.windowTop = y();
    d.windowWidth = width();
    d.windowHeight = height();
}

void CLX200Win::moveEvent(QMoveEvent*) { StoreRect(); }
void CLX200Win::resizeEvent(QResizeEvent*) { StoreRect(); }

void CLX200Win::OnSlew()
{
    if (IsNexStar(type_))
        GotoNexStar();
    else
        SlewGotoScope();
}

void CLX200Win::OnShowField()
{
    if (IsNexStar(type_))
        ShowNexStarScopeField();
    else
        ShowGotoScopeField();
}

void CLX200Win::OnDateTime()
{
    // The read comes first because the dialog is filled from what the mount reported.
    if (ReadScopeClock() != kScopeOk)
        return;
    CSetTelescopeClockDlg dialog(ScopeDialogParent());
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

void CLX200Win::OnLatLong()
{
    // ReadScopeLocation has already shown its message on failure, so this just returns.
    if (ReadScopeLocation() != kScopeOk)
        return;
    CSetTelescopeLocationDlg dialog(ScopeDialogParent());
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

void CLX200Win::OnMove() { OpenScopeMoveDialog(); }

void CLX200Win::OnCoords()
{
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    const ScopeStatus r = IsNexStar(type_) ? InitNexStar(1) : GetScopeRaDec(1);
    // Put back before the dialog opens; otherwise the link would count as busy for as long as the
    // dialog is up.
    g_scopeLinkBusy = busy;
    if (r != kScopeOk)
        return;
    // Adjusts the two globals in place. This has to come before the dialog is built, as its
    // constructor turns them into text.
    ApplyLocalSync(&g_scopeRa, &g_scopeDec);
    if (!ScopeCoordinatesValid())
        return;
    CScopePositionDlg dialog(ScopeDialogParent());
    (void)RunModalDialog(dialog);
}

void CLX200Win::OnFocus()
{
    // Nothing is asked of the mount here; the dialog shows the stored focus speed.
    CFocusControlDlg dialog(ScopeDialogParent());
    (void)RunModalDialog(dialog);
}

void CLX200Win::OnFrequency()
{
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    const int32_t n = SetScopeCommand("#:GT#");
    // The expected reply has five characters, such as "60.1#". The dialog then shows the value
    // from driveFrequency.
    const ScopeStatus r = SendAndReceiveScope(kReplyDriveFrequency, n, 5, 1000, 50, 2);
    g_scopeLinkBusy = busy;
    if (r != kScopeOk) {
        ScopeWarning("Error reading Drive Frequency from telescope.");
        return;
    }
    CTrackingRateDlg dialog(ScopeDialogParent());
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

int32_t CreateScopeControlWindow()
{
    // The old window goes first, taking its Move dialog along, so a return of 0 leaves no control
    // window open.
    DestroyScopeControlWindow();
    const int32_t type = GlobalParams.scopeType;
    if (type < 0 || type >= kScopeDeviceTypes)
        return 0;
    auto* window = new CLX200Win(type, ScopeDialogParent());
    // A copy, so StoreRect writing to the record while the window appears cannot change the values
    // used here.
    const ScopeDeviceSettings d = g_scopeDeviceSettings[type];
    // A width or height of 0 means that no usable rectangle is stored; Qt then chooses the place
    // and size.
    if (d.windowWidth > 0 && d.windowHeight > 0)
        window->setGeometry(d.windowLeft, d.windowTop, d.windowWidth, d.windowHeight);
    // Changing a window flag hides a visible widget, so this has to stay before show().
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
    window->show();
    g_scopeControlWnd = window;
    // Showing a window can move the keyboard focus to it, so the focus is handed back last.
    FocusScopeDialogParent();
    return 1;
}

void DestroyScopeControlWindow()
{
    // May be called with no window open, since deleting null does nothing.
    delete g_scopeControlWnd;   // the destructor forgets it
    g_scopeControlWnd = nullptr;
}

// --- Current Scope Position ---

CScopePositionDlg::CScopePositionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current Scope Position"), this));
    // The texts are made once, from the position at opening time; the labels do not follow later
    // movement.
    auto* ra = new QLabel(Cp1252ToUnicode(RaText(g_scopeRa)), this);
    ra->setObjectName(QStringLiteral("3500"));
    auto* dec = new QLabel(Cp1252ToUnicode(DecText(g_scopeDec)), this);
    dec->setObjectName(QStringLiteral("3501"));
    layout->addWidget(ra);
    layout->addWidget(dec);
    auto* row = new QHBoxLayout();
    connect(AddNonDefaultButton(this, row, "Show Field", 3502), &QPushButton::clicked, this, [this] { OnShowField(); });
    connect(AddNonDefaultButton(this, row, "Close", 2), &QPushButton::clicked, this, [this] { done(kDialogCancel); });
    layout->addLayout(row);
}

void CScopePositionDlg::OnShowField()
{
    CentreChartOnScope();
    done(kDialogOk);
}

// --- Focus Control ---

CFocusControlDlg::CFocusControlDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Focus Control"));
    auto* layout = new QVBoxLayout(this);
    auto* speed = new QHBoxLayout();
    // Any stored focusFast other than 1 shows as Slow.
    auto* slow = new QRadioButton(QStringLiteral("Slow"), this);
    slow->setObjectName(QStringLiteral("3500"));
    auto* fast = new QRadioButton(QStringLiteral("Fast"), this);
    fast->setObjectName(QStringLiteral("3501"));
    (GlobalParams.handControl.focusFast == 1 ? fast : slow)->setChecked(true);
    speed->addWidget(slow);
    speed->addWidget(fast);
    layout->addLayout(speed);
    connect(slow, &QRadioButton::clicked, this, [this] { OnSpeed(false); });
    connect(fast, &QRadioButton::clicked, this, [this] { OnSpeed(true); });
    auto* row = new QHBoxLayout();
    connect(AddNonDefaultButton(this, row, "&IN", 3502), &QPushButton::clicked, this, [this] { OnIn(); });
    connect(AddNonDefaultButton(this, row, "&OUT", 3503), &QPushButton::clicked, this, [this] { OnOut(); });
    connect(AddNonDefaultButton(this, row, "&STOP", 3504), &QPushButton::clicked, this, [this] { OnStop(); });
    layout->addLayout(row);
    connect(AddNonDefaultButton(this, layout, "Close", 2), &QPushButton::clicked, this,
            [this] { done(kDialogCancel); });
}

void CFocusControlDlg::OnSpeed(bool fast)
{
    const bool isFast = GlobalParams.handControl.focusFast == 1;
    // A command goes out only when the speed really changes, and the setting follows only when the
    // send succeeded.
    if (fast != isFast && SendFixedScopeCommand(fast ? "#:FF#" : "#:FS#", 2) == kScopeOk)
        GlobalParams.handControl.focusFast = fast ? 1 : 0;
    // The button is set again from the stored speed, so after a failed send the choice jumps back.
    // setChecked emits no clicked signal, so this does not call OnSpeed again.
    const char* checked = GlobalParams.handControl.focusFast == 1 ? "3501" : "3500";
    if (auto* b = findChild<QRadioButton*>(QString::fromLatin1(checked)))
        b->setChecked(true);
}

void CFocusControlDlg::Toggle(const char* command)
{
    // While the focuser runs, either button stops it, whatever its direction. Pressing IN, OUT,
    // OUT sends F-, then FQ, then F+.
    if (focusing_) {
        (void)SendFixedScopeCommand("#:FQ#", 3);
        focusing_ = false;
    } else {
        (void)SendFixedScopeCommand(command, 3);
        focusing_ = true;
    }
}

void CFocusControlDlg::OnIn() { Toggle("#:F-#"); }
void CFocusControlDlg::OnOut() { Toggle("#:F+#"); }

void CFocusControlDlg::OnStop()
{
    // Sends nothing while no focus movement was started from this dialog.
    if (focusing_) {
        (void)SendFixedScopeCommand("#:FQ#", 3);
        focusing_ = false;
    }
}

// --- Tracking Rate ---

float StepDriveFrequency(float hz, int32_t tenths)
{
    // Rounding a NaN or an infinity has no defined result, so such a value counts as 601. For 57.9
    // and a step of -1: 579, then 578, returned as 57.8.
    int32_t t = std::isfinite(hz) ? static_cast<int32_t>(std::lround(hz * 10.0f)) : 601;
    // Clamped before the step, so a value from outside moves off the nearest limit: 70.0 with -1
    // gives 601, then 600, so 60.0.
    t = std::clamp(t, kMinTenths, kMaxTenths);
    if ((tenths > 0 && t < kMaxTenths) || (tenths < 0 && t > kMinTenths))
        t += tenths > 0 ? 1 : -1;
    return static_cast<float>(t) / 10.0f;
}

CTrackingRateDlg::CTrackingRateDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tracking Rate"));
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("3500"));
    layout->addWidget(edit);
    auto* steps = new QHBoxLayout();
    connect(AddNonDefaultButton(this, steps, "+ 0.1", 3501), &QPushButton::clicked, this, [this] { OnStep(1); });
    connect(AddNonDefaultButton(this, steps, "- 0.1", 3502), &QPushButton::clicked, this, [this] { OnStep(-1); });
    layout->addLayout(steps);
    auto* presets = new QHBoxLayout();
    connect(AddNonDefaultButton(this, presets, "60.1 Sidereal", 3503), &QPushButton::clicked, this,
            [this] { OnPreset(60.1f); });
    connect(AddNonDefaultButton(this, presets, "60.0 Solar", 3504), &QPushButton::clicked, this,
            [this] { OnPreset(60.0f); });
    connect(AddNonDefaultButton(this, presets, "57.9 Lunar", 3505), &QPushButton::clicked, this,
            [this] { OnPreset(57.9f); });
    layout->addLayout(presets);
    auto* row = new QHBoxLayout();
    auto* ok = AddNonDefaultButton(this, row, "OK", 1);
    // The helper makes every button non-default; OK is made the default again so that Enter
    // triggers it.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(AddNonDefaultButton(this, row, "Cancel", 2), &QPushButton::clicked, this, [this] { (void)OnCancel(); });
    layout->addLayout(row);
}

void CTrackingRateDlg::OnInitDialog()
{
    // Also called after each step and preset to refresh the edit from the stored frequency.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(GlobalParams.handControl.driveFrequency));
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("3500")))
        edit->setText(QString::fromLatin1(text));
}

void CTrackingRateDlg::OnStep(int32_t tenths)
{
    // The step starts from the stored frequency and not from the edit, so typed text that was not
    // confirmed with OK is replaced.
    GlobalParams.handControl.driveFrequency = StepDriveFrequency(GlobalParams.handControl.driveFrequency, tenths);
    OnInitDialog();
}

void CTrackingRateDlg::OnPreset(float hz)
{
    GlobalParams.handControl.driveFrequency = hz;
    OnInitDialog();
}

int32_t CTrackingRateDlg::OnOK()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("3500"));
    const std::string text = edit != nullptr ? UnicodeToCp1252(edit->text()) : std::string();
    float hz = 0.0f;
    // "%f" also accepts "nan" and "inf", so the finite test is needed besides the count.
    if (std::sscanf(text.c_str(), "%f", &hz) != 1 || !std::isfinite(hz)) {
        ScopeWarning("Invalid value for frequency.");
        return 0;
    }
    // The range test works on the rounded tenths: 56.36 becomes 564 and passes as 56.4, while
    // 56.34 becomes 563 and is refused.
    const int32_t tenths = static_cast<int32_t>(std::lround(hz * 10.0f));
    if (tenths < kMinTenths || tenths > kMaxTenths) {
        char message[80];
        std::snprintf(message, sizeof message, "Value is out of range.\nValid range is %.1f to %.1f.", 56.4, 60.1);
        ScopeWarning(message);
        return 0;
    }
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    // The frequency follows only if this command was sent, and after a pause; a failure of either
    // ends in the same message.
    ScopeStatus r = SendFixedScopeCommand("#:TM#", 2);
    if (r == kScopeOk) {
        ScopePause(300);
        char command[32];
        // Tenths of 600 give "#:ST 60.0#". The accepted range always fills the four places, so no
        // padding appears.
        std::snprintf(command, sizeof command, "#:ST %4.1f#", static_cast<double>(tenths) / 10.0);
        const int32_t n = SetScopeCommand(command);
        r = SendAndReceiveScope(kReplySetFrequency, n, 1, 800, 50, 1);
    }
    g_scopeLinkBusy = busy;
    if (r != kScopeOk) {
        ScopeWarning("Error sending Frequency to telescope.");
        return 0;
    }
    // Stores the rounded value that was sent and not the typed one: 60.04 is kept as 60.0.
    GlobalParams.handControl.driveFrequency = static_cast<float>(tenths) / 10.0f;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CTrackingRateDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}
