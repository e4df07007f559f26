/*
 * Lets the user choose how the chart is turned, through a modal settings dialog and a floating
 * dial. The dialog copies ChartState and ViewParams into its controls, and OnOK writes them back
 * once the boxes it needs have been read. The dial works on the same state: a drag changes just
 * the arrow, and the button release stores the angle and redraws the chart. g_rotateWin ties the
 * parts together, since the hooks, the dialog and the open and close functions all consult it to
 * learn whether a tool exists.
 */
#include "shell/navigation/orientation_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <string>

#include "chart/chart_layers.h"
#include "chart/field_navigation.h"
#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

CRotateWin* g_rotateWin = nullptr;

namespace {

// Longer text is cut to this many characters before it is read, so 1234567890 is taken as
// 123456789.
constexpr int kAngleEditLimit = 9;
constexpr int32_t kAngleReadLimit = 999999999;   // nine digits, all the field holds
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
const char kBadAngle[] = "Invalid value for field rotation angle";

// Gives null both for an id that is not there and for a control of another kind, so callers test
// the result.
QComboBox* Combo(QDialog* dialog, int32_t id) { return qobject_cast<QComboBox*>(DialogControl(dialog, id)); }

// An integer typed into a combo box's edit field (at most 9 characters).
bool ReadComboInt(QDialog* dialog, int32_t id, int32_t* value)
{
    QComboBox* combo = Combo(dialog, id);
    if (combo == nullptr)
        return false;
    std::string text = UnicodeToCp1252(combo->currentText());
    if (text.size() > static_cast<size_t>(kAngleEditLimit))
        text.resize(kAngleEditLimit);
    // The angle is reduced to a turn afterwards; a value too large for that
    // ("1e10", "inf") is refused like text that holds no number.
    int32_t v = 0;
    // value is written only on success, so a caller's variable keeps its earlier content when the
    // text is refused.
    if (ReadFieldInt(text, -kAngleReadLimit, kAngleReadLimit, &v) != kFieldIntOk)
        return false;
    *value = v;
    return true;
}

void SetComboText(QDialog* dialog, int32_t id, int32_t value)
{
    if (QComboBox* combo = Combo(dialog, id))
        combo->setEditText(QString::number(value));
}

QWidget* RadioGroup(QDialog* dialog, QBoxLayout* layout, std::initializer_list<std::pair<int32_t, const char*>> radios)
{
    auto* box = new QWidget(dialog);   // a parent of their own keeps each group exclusive by itself
    auto* row = new QHBoxLayout(box);
    for (const auto& [id, text] : radios)
        AddRadioButton(box, row, text, id);
    layout->addWidget(box);
    return box;
}

} // namespace

// --- Field Orientation ---

CFieldOrientationDlg::CFieldOrientationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Field Orientation"));
    auto* layout = new QVBoxLayout(this);
    RadioGroup(this, layout, {{3603, "North Up"}, {3604, "South Up"}, {3602, "Zenith Up"}, {3605, "Free Rotation"}});
    // The radios must already exist here, because each is looked up by its id. They sit under an
    // inner widget, but the clicks are handled by the dialog.
    for (int32_t id = 3602; id <= 3605; ++id)
        connect(qobject_cast<QRadioButton*>(DialogControl(this, id)), &QRadioButton::clicked, this,
                [this, id] { OnModeRadio(id); });
    auto* angleRow = new QHBoxLayout();
    auto* angle = new QComboBox(this);
    // The object name is the control id in decimal. The lookups by number elsewhere in the dialog
    // depend on it.
    angle->setObjectName(QStringLiteral("1123"));
    angle->setEditable(true);
    angleRow->addWidget(angle);
    angleRow->addWidget(new QLabel(QStringLiteral("degrees"), this));
    auto* plusMinus = new QPushButton(QStringLiteral("+ / -"), this);
    plusMinus->setObjectName(QStringLiteral("1124"));
    // Without this, Qt could make the button the dialog's default, and Enter in the angle box
    // would flip the sign instead of accepting.
    plusMinus->setAutoDefault(false);
    angleRow->addWidget(plusMinus);
    connect(plusMinus, &QPushButton::clicked, this, [this] { OnPlusMinus(); });
    layout->addLayout(angleRow);
    layout->addWidget(new QLabel(QStringLiteral("Measure field angle counter-clockwise from"), this));
    RadioGroup(this, layout, {{1000, "North"}, {1001, "South"}});
    layout->addWidget(new QLabel(QStringLiteral("Incremental Rotation Angle"), this));
    auto* step = new QComboBox(this);
    step->setObjectName(QStringLiteral("3501"));
    step->setEditable(true);
    for (int i = 10; i <= 90; i += 10)
        step->addItem(QString::number(i));
    layout->addWidget(step);
    for (auto [id, text] : {std::pair{3500, "Show Rotation Tool"}, std::pair{3600, "Invert Field"},
                            std::pair{3601, "Mirror Field"}}) {
        AddCheckBox(this, layout, text, id);
    }
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

// Must run before the dialog is shown, since the constructor only builds the controls and leaves
// them without the current settings.
void CFieldOrientationDlg::OnInitDialog()
{
    showRotationTool = 0;
    const int32_t mode = ChartState.orientationMode;
    // The radio ids follow the mode values from 3602 on, so mode 1 checks 3603. A stored mode
    // outside 0 to 3 falls back to kNorthUp. Reordering the modes or the ids would break this sum.
    SetControlChecked(this, 3602 + (mode >= 0 && mode <= 3 ? mode : kNorthUp), true);
    // Qt emits clicked for user clicks, not for a check set by code, so the enabling of the angle
    // controls is brought in line by hand.
    OnModeRadio(3602 + (mode >= 0 && mode <= 3 ? mode : kNorthUp));
    SetControlChecked(this, ViewParams.orientationOption == 1 ? 1001 : 1000, true);
    SetControlChecked(this, 3601, ChartState.mirror != 0);
    SetControlChecked(this, 3600, ChartState.invert != 0);
    // The stored angle is always relative to north. With South chosen the box shows it half a turn
    // on: a stored 270 becomes 450 and is shown as 90. OnOK adds the same 180 again, and 90
    // returns to 270.
    int32_t shown = ViewParams.rotationAngle + (ViewParams.orientationOption == 1 ? 180 : 0);
    if (shown >= 360)
        shown %= 360;
    SetComboText(this, 1123, shown);
    SetComboText(this, 3501, ViewParams.rotateStep);
    SetControlChecked(this, 3500, g_rotateWin != nullptr);
}

// The typed angle matters in Free Rotation alone, so its box and the sign button are disabled in
// the other modes.
void CFieldOrientationDlg::OnModeRadio(int32_t radioId)
{
    const bool free = radioId == 3605;
    if (QWidget* w = DialogControl(this, 1123))
        w->setEnabled(free);
    if (QWidget* w = DialogControl(this, 1124))
        w->setEnabled(free);
}

void CFieldOrientationDlg::OnPlusMinus()
{
    int32_t v = 0;
    // Text that is no number stays as typed, with no message; OnOK is where it gets reported.
    if (ReadComboInt(this, 1123, &v))
        SetComboText(this, 1123, -v);
}

int32_t CFieldOrientationDlg::OnOK()
{
    const bool south = IsControlChecked(this, 1001);
    int32_t mode = kFreeRotation;
    if (IsControlChecked(this, 3602))
        mode = kZenithUp;
    else if (IsControlChecked(this, 3603))
        mode = kNorthUp;
    else if (IsControlChecked(this, 3604))
        mode = kSouthUp;
    // Both boxes are checked before anything is stored, so a rejected angle
    // followed by Cancel leaves the chart exactly as it was.
    int32_t angle = ViewParams.rotationAngle;
    // In the fixed modes the angle box is not read, so leftover bad text in it cannot block OK,
    // and the stored angle survives for a later Free Rotation.
    if (mode == kFreeRotation) {
        if (!ReadComboInt(this, 1123, &angle)) {
            ShowMessageOk(kBadAngle);
            FocusDlgItemSelectAll(this, 1123);
            return 0;
        }
        // Turns an angle measured from south into one measured from north. The sum cannot
        // overflow, as the typed value has nine digits at most.
        angle = ReduceTypedAngle(angle + (south ? 180 : 0));
    }
    int32_t step = 0;
    // The increment is checked in every mode, even when the rotation tool is not asked for.
    if (!ReadComboInt(this, 3501, &step)) {
        ShowMessageOk(kBadAngle);
        FocusDlgItemSelectAll(this, 3501);
        return 0;
    }
    ViewParams.orientationOption = south ? 1 : 0;
    ChartState.mirror = IsControlChecked(this, 3601) ? 1 : 0;
    ChartState.invert = IsControlChecked(this, 3600) ? 1 : 0;
    ChartState.orientationMode = mode;
    // Zenith Up and Free Rotation need the rotation switched on; North Up and South Up work with
    // it off.
    ChartState.rotationOn = mode == kZenithUp || mode == kFreeRotation ? 1 : 0;
    if (mode == kFreeRotation)
        ViewParams.rotationAngle = angle;
    ViewParams.rotateStep = ReduceTypedAngle(step);
    // The dialog does not open or close the tool itself; it leaves the choice here for its caller.
    showRotationTool = IsControlChecked(this, 3500) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CFieldOrientationDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- the rotation tool ---

CRotateWin::CRotateWin(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    // Closing the window deletes the object, so it has to be created with new, as ShowRotateWin
    // does.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt then skips erasing the background, which obliges paintEvent to fill the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("CRotateWin"));
}

CRotateWin::~CRotateWin()
{
    // The test matters when DestroyRotateWin has already cleared the pointer, or when it points at
    // another tool.
    if (g_rotateWin == this)
        g_rotateWin = nullptr;
}

// Screen y grows downwards, so subtracting sine and cosine makes 0 point up and larger angles turn
// left. In a 120 by 100 window at angle 0 the centre is (60, 50), the radius 40 and the tip (60,
// 10); the head's base is (60, 17) and its corners are (53, 17) and (67, 17).
void CRotateWin::ComputeArrow()
{
    const int32_t w = width();
    const int32_t h = height();
    centre[0] = w / 2;
    centre[1] = h / 2;
    radius = 2 * std::min(w, h) / 5;
    const double s = std::sin(dialAngle);
    const double c = std::cos(dialAngle);
    tip[0] = centre[0] - static_cast<int32_t>(radius * s);
    tip[1] = centre[1] - static_cast<int32_t>(radius * c);
    arrowBase[0] = centre[0] - static_cast<int32_t>((radius - headSize) * s);
    arrowBase[1] = centre[1] - static_cast<int32_t>((radius - headSize) * c);
    headLeft[0] = arrowBase[0] - static_cast<int32_t>(headSize * c);
    headLeft[1] = arrowBase[1] + static_cast<int32_t>(headSize * s);
    headRight[0] = arrowBase[0] + static_cast<int32_t>(headSize * c);
    headRight[1] = arrowBase[1] - static_cast<int32_t>(headSize * s);
}

double CRotateWin::AngleAt(int32_t x, int32_t y) const
{
    // The sine part goes first because the angle is counted from the vertical. A point straight
    // left gives a quarter turn; one straight right gives minus a quarter, which becomes three
    // quarters. The centre itself gives 0.
    double a = std::atan2(static_cast<double>(centre[0] - x), static_cast<double>(centre[1] - y));
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// Moves the dial only; the stored angle and the chart are left alone, so the render pass can call
// it through its hook without starting another redraw.
void CRotateWin::SetDialAngle(double radians)
{
    dialAngle = radians;
    ComputeArrow();
    update();
    UpdateTitle();
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
}

void CRotateWin::UpdateTitle()
{
    char title[32];
    // The cast drops the fraction, so 89.9 degrees is shown as 89.
    std::snprintf(title, sizeof title, "%3d  -->%c", static_cast<int>(dialAngle / kDegToRad),
                  ViewParams.orientationOption == 0 ? 'N' : 'S');
    setWindowTitle(QString::fromLatin1(title));
}

void CRotateWin::paintEvent(QPaintEvent*)
{
    // Recomputed from the current size, because resizeEvent can return without doing it.
    ComputeArrow();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(centre[0], centre[1], tip[0], tip[1]);
    p.drawLine(tip[0], tip[1], headRight[0], headRight[1]);
    p.drawLine(tip[0], tip[1], headLeft[0], headLeft[1]);
}

void CRotateWin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // AngleAt measures from centre, so that must be current first. The second call then places the
    // arrow at the new angle.
    ComputeArrow();
    dialAngle = AngleAt(event->position().toPoint().x(), event->position().toPoint().y());
    ComputeArrow();
    dragging = 1;
    // The drag ends wherever the button comes up, even outside the tool.
    grabMouse();
    update();
}

void CRotateWin::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging == 0)
        return;
    // The chart is not redrawn during the drag; that waits for the release.
    dialAngle = AngleAt(event->position().toPoint().x(), event->position().toPoint().y());
    ComputeArrow();
    update();
    UpdateTitle();
}

void CRotateWin::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag must not end it or let go of the mouse.
    if (event->button() != Qt::LeftButton || dragging == 0)
        return;
    dragging = 0;
    releaseMouse();
    ViewParams.rotationAngle = StoredRotationAngle(dialAngle / kDegToRad);
    // Sine and cosine come from the stored angle, not from the dial, so the chart agrees with the
    // value that is kept. All state is set before the command and the redraw, which rely on it.
    ChartState.rotationSin = std::sin(ViewParams.rotationAngle * kDegToRad);
    ChartState.rotationCos = std::cos(ViewParams.rotationAngle * kDegToRad);
    ChartState.orientationMode = kFreeRotation;
    ChartState.rotationOn = 1;
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshOrientation, 0);
    RedrawChart();
    UpdateTitle();
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
}

void CRotateWin::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (skipFirstMove != 0) {
        skipFirstMove = 0;
        return;
    }
    g_rotateWinPos.x = frameGeometry().left();
    g_rotateWinPos.y = frameGeometry().top();
}

void CRotateWin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A tool wider than high becomes square; a taller one stays as the user made it.
    if (height() < width()) {
        // This resize brings a further resize event with equal sides, and that one records the
        // size.
        resize(width(), width());
        return;
    }
    g_rotateWinWidth = frameGeometry().width();
    g_rotateWinHeight = frameGeometry().height();
    ComputeArrow();
}

void CRotateWin::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (g_mainFrame != nullptr && event->isAccepted())
        QMetaObject::invokeMethod(g_mainFrame, [] {
            if (g_mainFrame != nullptr)
                (void)g_mainFrame->SendCommand(kCmdRefreshOrientation);
        }, Qt::QueuedConnection);
}

int32_t ShowRotateWin()
{
    DestroyRotateWin();
    auto* win = new CRotateWin(g_mainFrameHwnd);
    g_rotateWin = win;
    // A negative height means that no size has been kept. With a frame of 2 and a caption of 20
    // the side becomes 2 * 2 + 6 * 20 = 124.
    if (g_rotateWinHeight < 0) {
        const int32_t frame = win->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int32_t size = 2 * frame + 6 * UiMetrics.captionHeight;
        g_rotateWinWidth = size;
        g_rotateWinHeight = size;
    }
    // A negative coordinate stands for no saved place. The corner is worked out in plot
    // coordinates, so it needs the width settled above, and is then mapped to the screen.
    if (g_rotateWinPos.x < 0 || g_rotateWinPos.y < 0) {
        QWidget* plotOwner = g_chartViewHwnd != nullptr ? g_chartViewHwnd : g_mainFrameHwnd;
        QPoint corner(ChartState.plotRight - g_rotateWinWidth, ChartState.plotTop);
        if (plotOwner != nullptr)
            corner = plotOwner->mapToGlobal(corner);
        g_rotateWinPos.x = corner.x();
        g_rotateWinPos.y = corner.y();
    }
    win->setWindowTitle(QString::number(ViewParams.rotationAngle));
    win->resize(g_rotateWinWidth, g_rotateWinHeight);
    win->move(g_rotateWinPos.x, g_rotateWinPos.y);
    win->show();
    win->raise();
    // Comes last because it replaces the provisional title and hands activation back to the main
    // frame after show and raise.
    win->SetDialAngle(DisplayedRotationAngle(ViewParams.rotationAngle) * kDegToRad);
    return 1;
}

void DestroyRotateWin()
{
    if (g_rotateWin == nullptr)
        return;
    CRotateWin* win = g_rotateWin;
    // Cleared before the delete, so nothing reached during destruction can find a half-destroyed
    // tool. Deleting does not go through closeEvent, so no refresh command is sent.
    g_rotateWin = nullptr;
    delete win;
}

void ConnectRotateWinHooks()
{
    // Both hooks look at g_rotateWin on each call, so they can be connected once and stay valid
    // while tools come and go.
    g_chartLayerHooks.rotateWinOpen = [] { return g_rotateWin != nullptr ? 1 : 0; };
    g_chartLayerHooks.setRotationDial = [](double angleRad) {
        if (g_rotateWin != nullptr)
            g_rotateWin->SetDialAngle(angleRad);
    };
}
