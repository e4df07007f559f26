/*
 * Lets the user choose the chart's pointer shape and whether the static white set is used, showing
 * each shape on the chart as soon as it is clicked. Clicks go through OnCommand, which writes the
 * choice into GlobalParams and applies it at once. OK also rebuilds the other program pointers,
 * while any other ending makes OnCursorStyle restore the two saved settings. The shape buttons
 * paint themselves from GlobalParams.cursorStyle, so that setting is the only record of which one
 * is selected.
 */
#include "shell/settings/cursor_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "shell/artwork.h"
#include "shell/chart_view.h"
#include "shell/settings/cursor_shapes.h"
#include "shell/shell_state.h"

namespace {

constexpr int32_t kFirstShapeButton = 3500;
constexpr int32_t kShapeButtons = 24;

int32_t CursorSet()
{
    // Any nonzero option counts as set 1, so the result is always 0 or 1.
    return GlobalParams.cursorStyleOption != 0 ? 1 : 0;
}

} // namespace

void ApplyChartCursor()
{
    Cursors.chart = ChartCursor(CursorSet(), GlobalParams.cursorStyle);
    // The cast gives null when there is no chart view or the window is of another class; then only
    // the stored cursor changes.
    if (auto* view = dynamic_cast<COv5View*>(g_chartViewHwnd))
        view->UpdateViewCursor();
}

CCursorShapeButton::CCursorShapeButton(int32_t style, QWidget* parent) : QPushButton(parent), style_(style)
{
    setObjectName(QString::number(kFirstShapeButton + style));
    setFixedSize(40, 40);
}

void CCursorShapeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), palette().button());
    // The sunken edge follows the global setting, not the button's own pressed state, so a button
    // must be repainted whenever the setting moves to or from its style.
    if (GlobalParams.cursorStyle == style_) {
        // Sunken: dark above and to the left, light below and to the right.
        p.setPen(Qt::black);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 1, w - 1, 1);
        p.setPen(QColor(127, 127, 127));
        p.drawLine(0, 0, 0, h - 1);
        p.drawLine(1, 0, 1, h - 1);
        p.setPen(Qt::white);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(0, h - 2, w - 1, h - 2);
    }
    const CursorShape shape = ChartCursorShape(style_);
    // Places the shape near the middle: in a button 40 pixels wide the drawing starts at 40 / 2 -
    // 15 = 5.
    const int ox = w / 2 - 15, oy = h / 2 - 15;
    for (int y = 0; y < kCursorGrid; ++y)
        for (int x = 0; x < kCursorGrid; ++x) {
            // Ink wins where a pixel is both ink and fill; a pixel that is neither keeps the
            // button's background.
            if (shape.ink[y][x])
                p.fillRect(ox + x, oy + y, 1, 1, Qt::black);
            else if (shape.fill[y][x])
                p.fillRect(ox + x, oy + y, 1, 1, Qt::white);
        }
}

CSelectCursorDlg::CSelectCursorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Cursor"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    for (int32_t i = 0; i < kShapeButtons; ++i) {
        buttons_[i] = new CCursorShapeButton(i, this);
        // Fills each column from top to bottom: button 7 lands in row 1, column 1.
        grid->addWidget(buttons_[i], i % 6, i / 6);   // four columns of six
        const int32_t id = kFirstShapeButton + i;
        connect(buttons_[i], &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    layout->addLayout(grid);
    white_ = AddCheckBox(this, layout, "Use static white cursor color", 3600);
    connect(white_, &QCheckBox::clicked, this, [this] { OnCommand(3600); });
    auto* row = new QHBoxLayout();
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
}

void CSelectCursorDlg::OnInitDialog()
{
    white_->setChecked(GlobalParams.cursorStyleOption != 0);
    for (CCursorShapeButton* b : buttons_)
        b->update();
}

void CSelectCursorDlg::OnCommand(int32_t id)
{
    // Read before the shape is looked at, so that a click on a shape applies the box's present
    // state along with it. The box's own id, 3600, lies outside the shape range 3500 to 3523 and
    // goes no further.
    GlobalParams.cursorStyleOption = white_->isChecked() ? 1 : 0;
    if (id < kFirstShapeButton || id >= kFirstShapeButton + kShapeButtons)
        return;   // the box alone changes the pointer only with a shape or OK
    const int32_t previous = GlobalParams.cursorStyle;
    GlobalParams.cursorStyle = id - kFirstShapeButton;
    // The stored style may lie outside the button range, so it is checked before it is used as an
    // index. The new style needs no check, as the id was tested above.
    if (previous >= 0 && previous < kShapeButtons)
        buttons_[previous]->update();
    buttons_[GlobalParams.cursorStyle]->update();
    ApplyChartCursor();
}

int32_t CSelectCursorDlg::OnOK()
{
    GlobalParams.cursorStyleOption = white_->isChecked() ? 1 : 0;
    // Has to follow the line that stores the option, because CursorSet reads it from there.
    const int32_t set = CursorSet();
    Cursors.busy = ProgramCursor(kCursorBusy, set);
    Cursors.drag = ProgramCursor(kCursorDrag, set);
    Cursors.image = ProgramCursor(kCursorImage, set);
    Cursors.pressed = ProgramCursor(kCursorPressed, set);
    ApplyChartCursor();
    done(kDialogOk);
    return kDialogOk;
}

void OnCursorStyle()
{
    // Saved before the dialog runs, since clicks change both settings while it is still open.
    const int32_t style = GlobalParams.cursorStyle;
    const int32_t option = GlobalParams.cursorStyleOption;
    CSelectCursorDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk)
        return;
    // Both settings go back first, because ApplyChartCursor builds the pointer from them. The
    // busy, drag, image and pressed pointers need no undoing, as only OnOK replaces them.
    GlobalParams.cursorStyle = style;
    GlobalParams.cursorStyleOption = option;
    ApplyChartCursor();
}
