#include "shell/overlay_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/chart_state.h"
#include "chart/render_pass.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/overlay_placement.h"
#include "shell/shell_state.h"
#include "shell/ui_helpers.h"
#include "shell/view_gestures.h"

namespace {

constexpr int kNumberChars = 9;        // characters a size field is read from
constexpr int kRows = kEyepieceSlots;  // rows of the Select Eyepiece dialog

QPushButton* AddButton(QBoxLayout* row, QDialog* dialog, const char* text, int id)
{
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::number(id));
    row->addWidget(button);
    return button;
}

// OK (1) and Cancel (2) in a row at the bottom.
QPushButton* AddOkCancel(QBoxLayout* layout, QDialog* dialog)
{
    auto* row = new QHBoxLayout();
    QPushButton* ok = AddButton(row, dialog, "OK", kDialogOk);
    QPushButton* cancel = AddButton(row, dialog, "Cancel", kDialogCancel);
    ok->setDefault(true);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(kDialogCancel); });
    return ok;
}

QString Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

bool ParseDialogNumber(const QString& text, int maxChars, float* value)
{
    const std::string bytes = UnicodeToCp1252(text.left(maxChars));
    float v = 0.0f;
    if (std::sscanf(bytes.c_str(), "%f", &v) != 1 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// --- Telrad Ring Diameters ---------------------------------------------------

CTelradRingDiametersDlg::CTelradRingDiametersDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Telrad Ring Diameters"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Ring"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Field Size\n(arc-minutes)"), this), 0, 1);
    const char* names[3] = {"Inner", "Middle", "Outer"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), this), i + 1, 0);
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::number(3500 + i));
        grid->addWidget(fields_[i], i + 1, 1);
    }
    layout->addLayout(grid);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

void CTelradRingDiametersDlg::OnInitDialog()
{
    const float rings[3] = {ViewParams.telradRing1, ViewParams.telradRing2, ViewParams.telradRing3};
    for (int i = 0; i < 3; ++i)
        fields_[i]->setText(Format("%.2f", rings[i]));
}

int32_t CTelradRingDiametersDlg::OnOK()
{
    // Read into locals: a refused entry leaves the rings in use untouched,
    // whatever the user does next.
    float rings[3] = {};
    for (int i = 0; i < 3; ++i) {
        const bool number = ParseDialogNumber(fields_[i]->text(), kNumberChars, &rings[i]);
        if (!number || (i == 0 && !(rings[0] > 0.0f))) {
            ShowMessageOk("Invalid value.");
            FocusDlgItemSelectAll(this, 3500 + i);
            return 0;
        }
    }
    ViewParams.telradRing1 = rings[0];
    ViewParams.telradRing2 = rings[1];
    ViewParams.telradRing3 = rings[2];
    done(kDialogOk);
    return kDialogOk;
}

void OnSetCircleDiameters()
{
    CTelradRingDiametersDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    if (WriteGlobalParams() != kGlobalWriteOk)
        ShowMessageOk("Error saving global.ovp.\nDisk full or possible drive error.");
}

// --- eyepiece arithmetic -----------------------------------------------------

bool EyepieceSelectable(int row)
{
    if (row < 0 || row >= GlobalParams.eyepieceCount || row >= kEyepieceSlots)
        return false;
    return GlobalParams.eyepieces[row].focalLengthMm > 0.0f && g_scopeFocalLength > 0.0f;
}

float EyepieceTrueFieldArcsec(int row)
{
    if (!EyepieceSelectable(row))
        return 0.0f;
    const EyepieceRecord& e = GlobalParams.eyepieces[row];
    return e.apparentFieldDeg * 3600.0f / g_scopeFocalLength * e.focalLengthMm;
}

QString FormatScopeFocalLength()
{
    switch (GlobalParams.focalLengthUnits) {
    case 1: return Format("%.1f mm", g_scopeFocalLength);
    case 2: return Format("%.1f cm", g_scopeFocalLength / 10.0f);
    default: return Format("%.1f", g_scopeFocalLength / 25.4f) + QLatin1Char('"');
    }
}

// --- Eyepiece View Options ---------------------------------------------------

CEyepieceViewOptionsDlg::CEyepieceViewOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Eyepiece View Options"));
    auto* layout = new QVBoxLayout(this);
    const struct {
        int id;
        const char* text;
        int indent;
    } radios[] = {{3501, "Movable Circle", 0},
                  {3500, "Circle Always Centered", 0},
                  {3601, "Adjust Field Size", 1},
                  {3600, "Keep Same Field Size", 1}};
    auto* modes = new QWidget(this);
    auto* modeLayout = new QVBoxLayout(modes);
    auto* fields = new QWidget(this);
    auto* fieldLayout = new QVBoxLayout(fields);
    fieldLayout->setContentsMargins(24, 0, 0, 0);
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(QString::fromLatin1(r.text), r.indent ? fields : modes);
        radio->setObjectName(QString::number(r.id));
        (r.indent ? fieldLayout : modeLayout)->addWidget(radio);
        if (r.indent == 0)
            connect(radio, &QRadioButton::clicked, this, [this] { UpdateFieldChoice(); });
    }
    layout->addWidget(modes);
    layout->addWidget(fields);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

QRadioButton* CEyepieceViewOptionsDlg::radio(int id) const
{
    return findChild<QRadioButton*>(QString::number(id));
}

void CEyepieceViewOptionsDlg::UpdateFieldChoice()
{
    const bool centred = radio(3500)->isChecked();
    radio(3600)->setEnabled(centred);
    radio(3601)->setEnabled(centred);
}

void CEyepieceViewOptionsDlg::OnInitDialog()
{
    radio(ViewParams.eyepieceAdjustField == 1 ? 3601 : 3600)->setChecked(true);
    radio(g_eyepieceCirclePlaced == 0 ? 3500 : 3501)->setChecked(true);
    UpdateFieldChoice();
}

int32_t CEyepieceViewOptionsDlg::OnOK()
{
    ViewParams.eyepieceAdjustField = radio(3601)->isChecked() ? 1 : 0;
    g_eyepieceCirclePlaced = radio(3500)->isChecked() ? 0 : 1;
    done(kDialogOk);
    return kDialogOk;
}

// --- Select Eyepiece ---------------------------------------------------------

CSelectEyepieceDlg::CSelectEyepieceDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Eyepiece"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    for (int column = 0; column < 2; ++column) {
        grid->addWidget(new QLabel(QStringLiteral("Eyepiece"), this), 0, column * 3);
        grid->addWidget(new QLabel(QStringLiteral("Mag"), this), 0, column * 3 + 1);
        grid->addWidget(new QLabel(QStringLiteral("Field"), this), 0, column * 3 + 2);
    }
    for (int i = 0; i < kRows; ++i) {
        const int column = i / 10;
        const int line = i % 10 + 1;
        radios_[i] = new QRadioButton(this);
        radios_[i]->setObjectName(QString::number(3500 + i));
        radios_[i]->setAutoExclusive(false);   // the dialog keeps one checked itself
        radios_[i]->installEventFilter(this);
        mags_[i] = new QLabel(this);
        mags_[i]->setObjectName(QString::number(1143 + i));
        fieldTexts_[i] = new QLabel(this);
        fieldTexts_[i]->setObjectName(QString::number(3600 + i));
        grid->addWidget(radios_[i], line, column * 3);
        grid->addWidget(mags_[i], line, column * 3 + 1);
        grid->addWidget(fieldTexts_[i], line, column * 3 + 2);
        connect(radios_[i], &QRadioButton::clicked, this, [this, i] { OnClickEyepiece(i); });
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout();
    QPushButton* edit = AddButton(buttons, this, "Edit List", 1070);
    QPushButton* none = AddButton(buttons, this, "None", 1069);
    QPushButton* options = AddButton(buttons, this, "Options", 1071);
    QPushButton* scope = AddButton(buttons, this, " Scope F.L.", 1068);
    focalText_ = new QLabel(this);
    focalText_->setObjectName(QStringLiteral("3540"));
    buttons->addWidget(focalText_);
    layout->addLayout(buttons);
    // The eyepiece list and telescope editors are not part of this program yet.
    edit->setEnabled(false);
    scope->setEnabled(false);
    layout->addWidget(new QLabel(
        QStringLiteral("To remove all current eyepiece circles, click \"None\", then \"OK\"."), this));
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(none, &QPushButton::clicked, this, [this] { OnNone(); });
    connect(options, &QPushButton::clicked, this, [this] { OnOptions(); });
}

void CSelectEyepieceDlg::FillRows()
{
    for (int i = 0; i < kRows; ++i) {
        const bool inList = i < GlobalParams.eyepieceCount;
        const bool selectable = EyepieceSelectable(i);
        radios_[i]->setChecked(false);
        radios_[i]->setEnabled(selectable);
        if (!inList) {
            radios_[i]->setText(QStringLiteral(" "));
            mags_[i]->clear();
            fieldTexts_[i]->clear();
            continue;
        }
        const EyepieceRecord& e = GlobalParams.eyepieces[i];
        radios_[i]->setText(Cp1252ToUnicode(std::string_view(e.name, strnlen(e.name, kEyepieceNameLength))));
        if (!selectable) {
            // A focal length of 0 or less has no magnification or field.
            mags_[i]->clear();
            fieldTexts_[i]->clear();
            continue;
        }
        const auto mag = static_cast<int32_t>(g_scopeFocalLength / e.focalLengthMm + 0.5f);
        mags_[i]->setText(QString::number(mag) + QLatin1Char('x'));
        fieldTexts_[i]->setText(Format("%.1f", e.apparentFieldDeg * 60.0f * e.focalLengthMm / g_scopeFocalLength));
    }
    focalText_->setText(FormatScopeFocalLength());
    if (EyepieceSelectable(ViewParams.eyepieceSel))
        radios_[ViewParams.eyepieceSel]->setChecked(true);
}

void CSelectEyepieceDlg::OnInitDialog()
{
    // A selection beyond the list (or of a row that cannot be used) is none.
    if (!EyepieceSelectable(ViewParams.eyepieceSel))
        ViewParams.eyepieceSel = -1;
    FillRows();
}

void CSelectEyepieceDlg::OnClickEyepiece(int row)
{
    if (!EyepieceSelectable(row))
        return;
    ViewParams.eyepieceSel = row;
    for (int i = 0; i < kRows; ++i)
        radios_[i]->setChecked(i == row);
}

void CSelectEyepieceDlg::ApplySelection()
{
    g_eyepieceTrueField = EyepieceTrueFieldArcsec(ViewParams.eyepieceSel);
    if (g_eyepieceCirclePlaced == 0
        && (ViewParams.eyepieceAdjustField == 1 || g_eyepieceTrueField > ViewParams.fieldSize)) {
        ViewParams.fieldSize = g_eyepieceTrueField;
        if (g_chartHeightPx > 0)
            ChartState.fieldWidth = g_eyepieceTrueField * static_cast<float>(g_chartWidthPx)
                                    / static_cast<float>(g_chartHeightPx);
        SwapPreviousFieldSize();
    }
}

void CSelectEyepieceDlg::OnDoubleClickEyepiece(int row)
{
    if (!EyepieceSelectable(row))
        return;
    OnClickEyepiece(row);
    ApplySelection();
    done(kDialogOk);
}

void CSelectEyepieceDlg::OnNone()
{
    for (QRadioButton* r : radios_)
        r->setChecked(false);
    ViewParams.eyepieceSel = -1;
}

void CSelectEyepieceDlg::OnOptions()
{
    CEyepieceViewOptionsDlg dialog(this);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

int32_t CSelectEyepieceDlg::OnOK()
{
    ViewParams.eyepieceSel = -1;
    for (int i = 0; i < kRows; ++i) {
        if (EyepieceSelectable(i) && radios_[i]->isChecked()) {
            ViewParams.eyepieceSel = i;
            break;
        }
    }
    if (ViewParams.eyepieceSel < 0)
        g_eyepieceCircleCount = 0;
    else
        ApplySelection();
    done(kDialogOk);
    return kDialogOk;
}

bool CSelectEyepieceDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < kRows; ++i) {
            if (watched == radios_[i]) {
                OnDoubleClickEyepiece(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OnSelectEyepiece()
{
    if (OverlayPlacing() != 0)
        return;
    const int32_t oldSel = ViewParams.eyepieceSel;
    const int32_t oldPlaced = g_eyepieceCirclePlaced;
    const int32_t oldAdjust = ViewParams.eyepieceAdjustField;
    const float oldFocal = g_scopeFocalLength;
    CSelectEyepieceDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    const int32_t result = RunModalDialog(dialog);
    const bool focalChanged = g_scopeFocalLength != oldFocal;
    if (focalChanged && EyepieceSelectable(ViewParams.eyepieceSel))
        g_eyepieceTrueField = EyepieceTrueFieldArcsec(ViewParams.eyepieceSel);
    if (result != kDialogOk && !focalChanged) {
        ViewParams.eyepieceSel = oldSel;
        g_eyepieceCirclePlaced = oldPlaced;
        ViewParams.eyepieceAdjustField = oldAdjust;
        return;
    }
    if (ViewParams.eyepieceSel < 0) {
        g_eyepieceCircleCount = 0;
        RedrawChart();
    } else if (g_eyepieceCirclePlaced == 0) {
        g_eyepieceCircleCount = 1;
        RedrawChart();
    } else {
        (void)StartEyepieceAfterSelection();
    }
}
