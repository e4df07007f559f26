/*
 * Runs the hand control window, which moves the mount by direction buttons and slews or
 * synchronizes it to typed coordinates. A direction button starts a motion that lasts until a stop
 * command goes out, so direction_ and g_scopeMoving record which one is running and change only
 * once a command was sent. Typed targets pass through ReadTarget and then the functions that the
 * chart's own goto uses. One window exists at a time: OpenScopeMoveDialog creates it,
 * g_scopeMoveDlg points to it, and it deletes itself on closing.
 */
#include "scope/lx200_move.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/coord_utils.h"
#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "scope/lx200.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"

// Null while no window is open. The destructor resets it, so a non-null pointer can be used
// directly.
CScopeMoveDlg* g_scopeMoveDlg = nullptr;
// Starting values; HandshakeLx200 replaces them with the set for the connected mount. The index is
// the rate choice, 0 to 3.
char g_moveRateCommands[4][11] = {"#:RG#", "#:RC#", "#:RM#", "#:RS#"};

namespace {

// South, East and West take 3501 to 3503 and the four rates 3505 to 3508, all by counting up from
// the first id.
enum MoveControl : int32_t {
    kNorth = 3500,
    kStop = 3504,
    kRateFirst = 3505,
    kLimitList = 3509,
    kStopSlew = 3510,
    kSlewToCoordinates = 3511,
    kSynchronize = 3512,
    kClose = 3513,
    kRaEdit = 3520,
    kDecEdit = 3521,
};

// Both tables are indexed by direction: 1 north, 2 south, 3 east, 4 west. Index 0 means no motion,
// so a move command is not taken from it.
constexpr const char* kMoveCommands[5] = {"", "#:Mn#", "#:Ms#", "#:Me#", "#:Mw#"};
constexpr const char* kStopCommands[5] = {"#:Q#", "#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"};

} // namespace

CScopeMoveDlg::CScopeMoveDlg(QWidget* parent) : QDialog(parent)
{
    // The window frees itself when closed, so it must be created with new and not used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    g_scopeMoving = 0;
    auto* layout = new QVBoxLayout(this);
    auto* coords = new QHBoxLayout();
    for (int32_t id : {kRaEdit, kDecEdit}) {
        coords->addWidget(new QLabel(QString::fromLatin1(id == kRaEdit ? "RA" : "Dec"), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        coords->addWidget(edit);
    }
    layout->addLayout(coords);
    auto* moves = new QHBoxLayout();
    const char* captions[4] = {" &North", " &South", " &East", " &West"};
    for (int32_t d = 1; d <= 4; ++d)
        connect(AddNonDefaultButton(this, moves, captions[d - 1], kNorth + d - 1), &QPushButton::clicked, this,
                [this, d] { OnDirection(d); });
    connect(AddNonDefaultButton(this, moves, " S&top", kStop), &QPushButton::clicked, this, [this] { OnStopMove(); });
    layout->addLayout(moves);
    auto* rates = new QHBoxLayout();
    const char* rateNames[4] = {"Guide", "Center", "Find", "Slew"};
    for (int32_t r = 0; r < 4; ++r) {
        auto* radio = new QRadioButton(QString::fromLatin1(rateNames[r]), this);
        radio->setObjectName(QString::number(kRateFirst + r));
        // A stored choice outside 0 to 3 leaves all four buttons unchecked.
        radio->setChecked(r == GlobalParams.handControl.rateChoice);
        rates->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, r] { OnRate(r); });
    }
    layout->addLayout(rates);
    auto* limitRow = new QHBoxLayout();
    limitRow->addWidget(new QLabel(QStringLiteral("Limit (arcmin)"), this));
    auto* limit = new QComboBox(this);
    limit->setObjectName(QString::number(kLimitList));
    limit->setEditable(true);
    for (const char* item : {"None", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30", "60"})
        limit->addItem(QString::fromLatin1(item));
    const int32_t moveLimit = GlobalParams.handControl.moveLimit;
    // A limit of 0 means none and is shown as that word.
    limit->setEditText(moveLimit > 0 ? QString::number(moveLimit) : QStringLiteral("None"));
    // Typed text is taken up when editing ends, a list pick through activated; both signals are
    // needed to catch both ways of changing it.
    connect(limit->lineEdit(), &QLineEdit::editingFinished, this, [this] { OnLimitChanged(); });
    connect(limit, &QComboBox::activated, this, [this] { OnLimitChanged(); });
    limitRow->addWidget(limit);
    layout->addLayout(limitRow);
    auto* actions = new QHBoxLayout();
    connect(AddNonDefaultButton(this, actions, "Stop Slew", kStopSlew), &QPushButton::clicked, this,
            [this] { OnStopSlew(); });
    connect(AddNonDefaultButton(this, actions, " Slew to &Coordinates", kSlewToCoordinates),
            &QPushButton::clicked, this, [this] { OnSlewToCoordinates(); });
    connect(AddNonDefaultButton(this, actions, "Synchronize", kSynchronize), &QPushButton::clicked, this,
            [this] { OnSynchronize(); });
    connect(AddNonDefaultButton(this, actions, "Close", kClose), &QPushButton::clicked, this, [this] { OnClose(); });
    layout->addLayout(actions);

    // The chart centre to start with.
    int32_t ra = static_cast<int32_t>(std::lround(g_chartCentreRaPrev)) % 86400;
    if (ra < 0)
        ra += 86400;
    // Split without its sign, which is printed apart; otherwise a Dec between 0 and -1 degree
    // would lose its minus.
    const int32_t dec = std::abs(g_lastCentreDec);
    char raText[32], decText[32];
    std::snprintf(raText, sizeof raText, "%02d %02d %02d", ra / 3600, ra / 60 % 60, ra % 60);
    std::snprintf(decText, sizeof decText, "%c%02d %02d %02d", g_lastCentreDec < 0 ? '-' : '+', dec / 3600,
                  dec / 60 % 60, dec % 60);
    WriteScopeMovePositionTo(this, raText, decText);
}

CScopeMoveDlg::~CScopeMoveDlg()
{
    // Resets the pointer only if it refers to this window.
    if (g_scopeMoveDlg == this)
        g_scopeMoveDlg = nullptr;
}

void CScopeMoveDlg::moveEvent(QMoveEvent*)
{
    // Kept so that OpenScopeMoveDialog can put the next window in the same place.
    GlobalParams.handControl.windowX = x();
    GlobalParams.handControl.windowY = y();
}

void CScopeMoveDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape without the stop that OnClose sends, and could press a button
    // on Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void CScopeMoveDlg::OnDirection(int32_t direction)
{
    if (direction < 1 || direction > 4)
        return;
    if (direction_ != 0) {
        // A second press stops the running move; it does not start another.
        if (SendFixedScopeCommand(kStopCommands[direction_], 3) == kScopeOk) {
            // Cleared only when the stop went out. After a failed send the motion still counts as
            // running, and another press tries again.
            direction_ = 0;
            g_scopeMoving = 0;
        }
        FocusScopeDialogParent();
        return;
    }
    // For this mount the chosen rate is sent again before each move; an invalid choice uses 1.
    if (GlobalParams.scopeType == kScopeAstroPhysics) {
        const int32_t rate = GlobalParams.handControl.rateChoice;
        (void)SendFixedScopeCommand(g_moveRateCommands[rate >= 0 && rate <= 3 ? rate : 1], 3);
        ScopePause(20);
    }
    if (SendFixedScopeCommand(kMoveCommands[direction], 3) == kScopeOk) {
        // Set after a successful send, so a move that never started is not recorded as running and
        // does not turn the next press into a stop.
        direction_ = direction;
        g_scopeMoving = direction;
        g_scopeMoveStartRa = g_scopeRa;
        g_scopeMoveStartDec = g_scopeDec;
    }
}

void CScopeMoveDlg::OnStopMove()
{
    if (direction_ != 0 && SendFixedScopeCommand(kStopCommands[direction_], 3) == kScopeOk) {
        direction_ = 0;
        g_scopeMoving = 0;
    }
}

// The click has already checked the new button. If the send fails, rateChoice is unchanged and the
// last step moves the check back to the rate still in force.
void CScopeMoveDlg::OnRate(int32_t rate)
{
    if (rate < 0 || rate > 3)
        return;
    if (SendFixedScopeCommand(g_moveRateCommands[rate], 3) == kScopeOk)
        GlobalParams.handControl.rateChoice = rate;
    if (auto* r = findChild<QRadioButton*>(QString::number(kRateFirst + GlobalParams.handControl.rateChoice)))
        r->setChecked(true);
}

void CScopeMoveDlg::OnLimitChanged()
{
    auto* limit = findChild<QComboBox*>(QString::number(kLimitList));
    int value = 0;
    // "None" holds no number and so becomes 0, as do negative entries; "15" gives 15.
    if (limit == nullptr || std::sscanf(UnicodeToCp1252(limit->currentText()).c_str(), "%d", &value) != 1 || value < 0)
        value = 0;
    GlobalParams.handControl.moveLimit = value;
}

void CScopeMoveDlg::OnStopSlew() { (void)SendFixedScopeCommand("#:Q#", 3); }

// On false, ra and dec are left unwritten, and callers must stop there.
bool CScopeMoveDlg::ReadTarget(float* ra, int32_t* dec)
{
    if (g_scopeHooks.readRaDecControls == nullptr)
        return false;
    float h = 0, m = 0, s = 0, dd = 0, dm = 0, ds = 0;
    int sign = 1;
    if (g_scopeHooks.readRaDecControls(this, kRaEdit, kDecEdit, &h, &m, &s, &dd, &dm, &ds, &sign) == 0)
        return false;
    // The sign comes separately, so "-00 30 00" arrives with dd 0 and sign -1 and gives -1800 arc
    // seconds.
    if (std::fabs(dd) > 90.0f || dm < 0.0f || dm > 60.0f) {
        ScopeWarning("Invalid value for Dec.");
        return false;
    }
    if (h < 0.0f || h > 24.0f || std::fabs(m) > 60.0f) {
        ScopeWarning("Invalid value for RA.");
        return false;
    }
    // An entry of 24 00 00 is allowed and gives 86400, which wraps to 0.
    float r = h * 3600.0f + m * 60.0f + s;
    if (r >= 86400.0f)
        r -= 86400.0f;
    *ra = r;
    *dec = static_cast<int32_t>(std::lround((sign < 0 ? -1.0f : 1.0f) * (std::fabs(dd) * 3600.0f + dm * 60.0f + ds)));
    return true;
}

void CScopeMoveDlg::OnSlewToCoordinates()
{
    float ra = 0.0f;
    int32_t dec = 0;
    if (!ReadTarget(&ra, &dec))
        return;
    float az = 0.0f, alt = 0.0f;
    // The same limit as for the chart goto: targets down to one degree below the horizon are let
    // through. The "m" passed on below goes before the code in an error message and tells this
    // slew from other gotos.
    SkyToHorizontal(ra, dec, -1.0, &az, &alt);
    if (alt < -1.0f) {
        ScopeWarning("Object is below horizon.\n Cannot slew.");
        return;
    }
    ScopeBusyScope busy;
    (void)SlewLx200To(ra, dec, "m");
}

void CScopeMoveDlg::OnSynchronize()
{
    float ra = 0.0f;
    int32_t dec = 0;
    if (!ReadTarget(&ra, &dec))
        return;
    ScopeBusyScope busy;
    // "#:CM#" makes the mount take its current pointing as the target last set, so it is sent only
    // when both coordinates were accepted. The "s" marks errors from this path.
    if (SendLx200Target(ra, dec, "s") == kScopeOk) {
        const int32_t n = SetScopeCommand("#:CM#");
        (void)SendAndReceiveScope(kReplySync, n, 10, 1000, 100, 1);
    }
}

void CScopeMoveDlg::OnClose()
{
    // Stops the mount while the window still exists, since StopScopeSlew also clears the window's
    // direction through g_scopeMoveDlg.
    StopScopeSlew();
    close();   // deletes the dialog
}

// Takes the dialog as a parameter because the constructor calls it before g_scopeMoveDlg has been
// assigned.
void WriteScopeMovePositionTo(QDialog* dialog, const char* raText, const char* decText)
{
    if (auto* ra = FindControl<QLineEdit>(dialog, kRaEdit))
        ra->setText(Cp1252ToUnicode(raText));
    if (auto* dec = FindControl<QLineEdit>(dialog, kDecEdit))
        dec->setText(Cp1252ToUnicode(decText));
}

void OpenScopeMoveDialog()
{
    // A window that is already open is left as it is, with its coordinates and running motion.
    if (g_scopeMoveDlg != nullptr)
        return;
    QWidget* parent = ScopeDialogParent();
    g_scopeMoveDlg = new CScopeMoveDlg(parent);
    g_scopeMoveDlg->move(GlobalParams.handControl.windowX, GlobalParams.handControl.windowY);
    g_scopeMoveDlg->show();
}

void WriteScopeMovePosition(const char* raText, const char* decText)
{
    // Does nothing while the window is closed, so callers need not check first.
    if (g_scopeMoveDlg != nullptr)
        WriteScopeMovePositionTo(g_scopeMoveDlg, raText, decText);
}
