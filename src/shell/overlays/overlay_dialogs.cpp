/*
 * Builds and runs the modal dialogs that set Telrad rings, eyepieces, telescopes, finders and CCD
 * frames. A constructor only creates the controls and names them by number, so the code that opens
 * a dialog must call OnInitDialog to fill them before RunModalDialog. Where entries are checked,
 * OnOK returns 0 and leaves the dialog open on a refused one; once they pass it stores the values
 * and closes with kDialogOk. Typed numbers go through ParseDialogNumber, and the eyepiece
 * arithmetic rests on EyepieceSelectable, which guards its divisors and row indexes. Select
 * Eyepiece opens three of the other dialogs and writes choices straight into the shared settings,
 * so OnSelectEyepiece copies the old values first to be able to put them back.
 */
#include "shell/overlays/overlay_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "scope/scope_link.h"
#include "settings/ccd_list_file.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/instrument_files.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/document_commands.h"
#include "shell/overlays/overlay_placement.h"
#include "shell/shell_state.h"
#include "shell/view_gestures.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int kNumberChars = 9;        // characters a size field is read from
constexpr int kRows = kEyepieceSlots;  // rows of the Select Eyepiece dialog

// The format must hold exactly one floating-point conversion, since one double is passed. Text
// beyond 63 characters is cut off by snprintf.
QString Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

// Reads a number from the start of the text, after cutting it to maxChars characters. Leading
// blanks and anything after the number are ignored, so "3abc" gives 3, and with a limit of 9
// "1234567891" gives 123456789. On failure it returns false and leaves *value as it was, so
// callers set their own default first.
bool ParseDialogNumber(const QString& text, int maxChars, float* value)
{
    const std::string bytes = UnicodeToCp1252(text.left(maxChars));
    float v = 0.0f;
    // sscanf also accepts "inf" and "nan", and a number too large for a float, such as 1e39,
    // becomes an infinity. A NaN must stop here because it compares false with both ends of a
    // range, so the callers' "below low or above high" tests would let it pass.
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
        // The object name holds the control number. OnOK hands the same 3500 + i to
        // FocusDlgItemSelectAll to put the user back in a refused field.
        fields_[i]->setObjectName(QString::number(3500 + i));
        grid->addWidget(fields_[i], i + 1, 1);
    }
    layout->addLayout(grid);
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    // OnOK closes the dialog itself once the entries pass, so its result is not needed here.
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
    // Fields are checked from inner to outer and the first bad one ends the attempt, so the user
    // sees one message at a time.
    for (int i = 0; i < 3; ++i) {
        const bool number = ParseDialogNumber(fields_[i]->text(), kNumberChars, &rings[i]);
        // Only the inner ring has to be above zero. The middle and outer rings take any finite
        // number, so 35, 90, -1 is accepted, while 0, 90, 200 is refused at the first field.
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
    // The rings live in the view parameters, and the settings file is written only after OK.
    CTelradRingDiametersDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    SaveGlobalParamsOrTell();
}

// --- eyepiece arithmetic -----------------------------------------------------

bool EyepieceSelectable(int row)
{
    // Both limits are tested before the record is read: the count says how many records are in
    // use, and kEyepieceSlots is the size of the table the dialogs work with. A selection of -1,
    // meaning none, is refused here too, so callers may pass it straight in.
    if (row < 0 || row >= GlobalParams.eyepieceCount || row >= kEyepieceSlots)
        return false;
    // Both focal lengths serve as divisors, the eyepiece's for the magnification and the
    // telescope's for the true field. Zero, negative and NaN values all fail these comparisons.
    return GlobalParams.eyepieces[row].focalLengthMm > 0.0f && g_scopeFocalLength > 0.0f;
}

// The true field is the apparent field divided by the magnification, in arc seconds. With 50
// degrees, a 26 mm eyepiece and a 2540 mm telescope it is 50 x 3600 / 2540 x 26 = 1842.5. A row
// that cannot be used gives 0.
float EyepieceTrueFieldArcsec(int row)
{
    if (!EyepieceSelectable(row))
        return 0.0f;
    const EyepieceRecord& e = GlobalParams.eyepieces[row];
    return e.apparentFieldDeg * 3600.0f / g_scopeFocalLength * e.focalLengthMm;
}

QString FormatScopeFocalLength()
{
    // The focal length is held in millimetres whatever the units, and only the text is converted.
    // For 2540 mm the three forms are 2540.0 mm, 254.0 cm and 100.0 followed by an inch mark; a
    // unit value other than 1 or 2 is shown in inches.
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
    // The indent both moves a button to the right and decides which of the two groups it belongs
    // to.
    const struct {
        int id;
        const char* text;
        int indent;
    } radios[] = {{3501, "Movable Circle", 0},
                  {3500, "Circle Always Centered", 0},
                  {3601, "Adjust Field Size", 1},
                  {3600, "Keep Same Field Size", 1}};
    // Qt makes radio buttons exclusive among those with the same parent. Two parent widgets
    // therefore give two independent choices; with one parent, picking a field size option would
    // uncheck the circle mode.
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
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

QRadioButton* CEyepieceViewOptionsDlg::radio(int id) const
{
    // The result is null when no radio button carries that number, and the callers here use it
    // without a test. An id changed in the constructor must be changed in them as well.
    return findChild<QRadioButton*>(QString::number(id));
}

void CEyepieceViewOptionsDlg::UpdateFieldChoice()
{
    // The field size choice matters only for a centred circle, since ApplySelection looks at it
    // only then. Disabled buttons keep their check mark, so OnOK still stores the choice for
    // later.
    const bool centred = radio(3500)->isChecked();
    radio(3600)->setEnabled(centred);
    radio(3601)->setEnabled(centred);
}

void CEyepieceViewOptionsDlg::OnInitDialog()
{
    // Any stored value other than 1 is shown as "Keep Same Field Size".
    radio(ViewParams.eyepieceAdjustField == 1 ? 3601 : 3600)->setChecked(true);
    radio(g_eyepieceCirclePlaced == 0 ? 3500 : 3501)->setChecked(true);
    // setChecked does not emit clicked, so the enabled state has to be brought into line by hand
    // here.
    UpdateFieldChoice();
}

int32_t CEyepieceViewOptionsDlg::OnOK()
{
    // Both values take effect at once, although Select Eyepiece is still open underneath. If that
    // dialog is then cancelled with the telescope focal length unchanged, OnSelectEyepiece puts
    // the old ones back.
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
        // A radio button has no double-click signal, so eventFilter watches for the event itself.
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
    connect(edit, &QPushButton::clicked, this, [this] { OnEditList(); });
    connect(scope, &QPushButton::clicked, this, [this] { OnScopeFocalLength(); });
    layout->addWidget(new QLabel(
        QStringLiteral("To remove all current eyepiece circles, click \"None\", then \"OK\"."), this));
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(none, &QPushButton::clicked, this, [this] { OnNone(); });
    connect(options, &QPushButton::clicked, this, [this] { OnOptions(); });
}

// Rebuilds the rows, the focal length text and the check mark from the shared settings. It has to
// run again after the eyepiece list or the telescope focal length changes, because the
// magnifications, the fields and which rows are enabled depend on both.
void CSelectEyepieceDlg::FillRows()
{
    for (int i = 0; i < kRows; ++i) {
        const bool inList = i < GlobalParams.eyepieceCount;
        const bool selectable = EyepieceSelectable(i);
        // Every mark is cleared first and the selected one set at the end, since nothing else
        // unchecks a button once automatic exclusion is off.
        radios_[i]->setChecked(false);
        radios_[i]->setEnabled(selectable);
        // Rows past the list are blanked as well as disabled, because an earlier, longer list may
        // have left text in them.
        if (!inList) {
            radios_[i]->setText(QStringLiteral(" "));
            mags_[i]->clear();
            fieldTexts_[i]->clear();
            continue;
        }
        const EyepieceRecord& e = GlobalParams.eyepieces[i];
        // strnlen stops at the end of the name field, so a name that fills it without a
        // terminating zero is still read within bounds.
        radios_[i]->setText(Cp1252ToUnicode(std::string_view(e.name, strnlen(e.name, kEyepieceNameLength))));
        if (!selectable) {
            // A focal length of 0 or less has no magnification or field.
            mags_[i]->clear();
            fieldTexts_[i]->clear();
            continue;
        }
        // Adding 0.5 and cutting off the fraction rounds to the nearest whole number: 2540 / 32 +
        // 0.5 = 79.875 gives 79x, and 2540 / 26 + 0.5 = 98.19 gives 98x.
        const auto mag = static_cast<int32_t>(g_scopeFocalLength / e.focalLengthMm + 0.5f);
        mags_[i]->setText(QString::number(mag) + QLatin1Char('x'));
        // The same true field as EyepieceTrueFieldArcsec, but in arc minutes, hence the factor 60
        // instead of 3600: 50 x 60 x 26 / 2540 = 30.7.
        fieldTexts_[i]->setText(Format("%.1f", e.apparentFieldDeg * 60.0f * e.focalLengthMm / g_scopeFocalLength));
    }
    focalText_->setText(FormatScopeFocalLength());
    // The selection may be -1, so it is tested before it is used as an index.
    if (EyepieceSelectable(ViewParams.eyepieceSel))
        radios_[ViewParams.eyepieceSel]->setChecked(true);
}

void CSelectEyepieceDlg::OnInitDialog()
{
    // A selection beyond the list (or of a row that cannot be used) is none.
    if (!EyepieceSelectable(ViewParams.eyepieceSel))
        ViewParams.eyepieceSel = -1;
    // Runs after the selection has been corrected, so the row it marks is one that can be used.
    FillRows();
}

void CSelectEyepieceDlg::OnClickEyepiece(int row)
{
    // This test also covers direct calls, where the disabled state of the button gives no
    // protection.
    if (!EyepieceSelectable(row))
        return;
    // The choice goes into the view parameters right away, which lets FillRows restore the mark
    // after a nested dialog.
    ViewParams.eyepieceSel = row;
    // Each button is set, the clicked one included: without automatic exclusion, a click on a
    // checked button turns it off, and this turns it on again.
    for (int i = 0; i < kRows; ++i)
        radios_[i]->setChecked(i == row);
}

// Carries the chosen eyepiece over to the chart. Callers make sure a usable row is selected;
// otherwise the true field would become 0.
void CSelectEyepieceDlg::ApplySelection()
{
    g_eyepieceTrueField = EyepieceTrueFieldArcsec(ViewParams.eyepieceSel);
    // The chart field follows only a centred circle, and then either because the user asked for it
    // or because the circle would not fit. With "keep", a true field of 1842.5 widens a chart
    // field of 1000 to 1842.5 but leaves one of 36000 alone.
    if (g_eyepieceCirclePlaced == 0
        && (ViewParams.eyepieceAdjustField == 1 || g_eyepieceTrueField > ViewParams.fieldSize)) {
        ViewParams.fieldSize = g_eyepieceTrueField;
        // fieldSize is used as the vertical extent and the width follows from the window's shape:
        // at 800 by 600 pixels, 1842.5 gives 1842.5 x 800 / 600 = 2456.7. The test keeps a zero
        // height from being a divisor.
        if (g_chartHeightPx > 0)
            ChartState.fieldWidth = g_eyepieceTrueField * static_cast<float>(g_chartWidthPx)
                                    / static_cast<float>(g_chartHeightPx);
        SwapPreviousFieldSize();
    }
}

void CSelectEyepieceDlg::OnDoubleClickEyepiece(int row)
{
    // A double click on an unusable row neither changes the choice nor closes the dialog.
    if (!EyepieceSelectable(row))
        return;
    // Makes the choice first, because ApplySelection works from the stored selection and not from
    // the row number.
    OnClickEyepiece(row);
    ApplySelection();
    done(kDialogOk);
}

void CSelectEyepieceDlg::OnNone()
{
    // Only the choice is dropped here. The circles go when OnOK finds no button checked, so Cancel
    // can still keep them.
    for (QRadioButton* r : radios_)
        r->setChecked(false);
    ViewParams.eyepieceSel = -1;
}

void CSelectEyepieceDlg::OnEditList()
{
    CEyepieceDataDlg dialog(this);
    // The Eyepiece Data dialog stores and saves the list in its own OnOK. Cancelling Select
    // Eyepiece afterwards does not bring the old list back.
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
    // The edited list may be shorter, leaving the selected row outside it, so the selection is
    // tested again before the rows are redrawn.
    if (!EyepieceSelectable(ViewParams.eyepieceSel))
        ViewParams.eyepieceSel = -1;
    FillRows();
}

void CSelectEyepieceDlg::OnScopeFocalLength()
{
    CTelescopeFocalLengthDlg dialog(this);
    dialog.OnInitDialog();
    // The dialog stores into the parameters only on OK, so Cancel has
    // nothing to undo and nothing to write.
    if (RunModalDialog(dialog) == kDialogOk)
        SaveGlobalParamsOrTell();
    if (!EyepieceSelectable(ViewParams.eyepieceSel))
        ViewParams.eyepieceSel = -1;
    // Runs whatever the dialog's result was, as every magnification and true field shown depends
    // on the telescope.
    FillRows();
}

void CSelectEyepieceDlg::OnOptions()
{
    CEyepieceViewOptionsDlg dialog(this);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

int32_t CSelectEyepieceDlg::OnOK()
{
    // The buttons decide, not the value kept while the dialog was open. Starting from -1 means
    // that no checked button leaves "none" as the result.
    ViewParams.eyepieceSel = -1;
    for (int i = 0; i < kRows; ++i) {
        if (EyepieceSelectable(i) && radios_[i]->isChecked()) {
            ViewParams.eyepieceSel = i;
            break;
        }
    }
    // With no eyepiece the circle count goes to 0. Otherwise only the field is applied here, and
    // OnSelectEyepiece sets up the circle after the dialog has closed.
    if (ViewParams.eyepieceSel < 0)
        g_eyepieceCircleCount = 0;
    else
        ApplySelection();
    done(kDialogOk);
    return kDialogOk;
}

bool CSelectEyepieceDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Turns a double click on a row into select and accept. Returning true uses the event up, so
    // the button does not handle it as well; everything else goes on to QDialog.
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
    // These copies are needed because the dialog and its Options dialog write to the shared
    // settings while they are open, before the user has pressed OK or Cancel.
    const int32_t oldSel = ViewParams.eyepieceSel;
    const int32_t oldPlaced = g_eyepieceCirclePlaced;
    const int32_t oldAdjust = ViewParams.eyepieceAdjustField;
    const float oldFocal = g_scopeFocalLength;
    int32_t result = kDialogCancel;
    {
        // The telescope poll waits while the dialog runs.
        ScopeBusyScope busy;
        // The dialog lives inside the inner block together with the busy guard, so both are gone
        // before the chart is redrawn or circle placement starts.
        CSelectEyepieceDlg dialog(g_mainFrameHwnd);
        dialog.OnInitDialog();
        result = RunModalDialog(dialog);
    }
    // A new focal length has already been stored and saved by its own dialog, so it stands even if
    // Select Eyepiece is then cancelled.
    const bool focalChanged = g_scopeFocalLength != oldFocal;
    // ApplySelection has not run after a Cancel, so the true field is worked out again here for
    // the new focal length.
    if (focalChanged && EyepieceSelectable(ViewParams.eyepieceSel))
        g_eyepieceTrueField = EyepieceTrueFieldArcsec(ViewParams.eyepieceSel);
    // Restores the old values only when nothing lasting happened. After a Cancel with a changed
    // focal length the code goes on below, so that the chart shows the circle at its new size.
    if (result != kDialogOk && !focalChanged) {
        ViewParams.eyepieceSel = oldSel;
        g_eyepieceCirclePlaced = oldPlaced;
        ViewParams.eyepieceAdjustField = oldAdjust;
        return;
    }
    // Three outcomes: no eyepiece removes the circles, a centred one gives exactly one circle and
    // a redraw, and a movable one hands over to StartEyepieceAfterSelection.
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

// --- Telescope Focal Length --------------------------------------------------

namespace {

// These limits apply to the number as typed, in whichever unit is in use, and not to millimetres.
// 99999.9 is accepted in inches as well as in mm.
constexpr float kMinScopeFocal = 0.1f;
constexpr float kMaxScopeFocal = 99999.9f;
constexpr int kScopeFocalChars = 8;
constexpr const char* kScopeNamesFile = "scopenames.lis";

// Millimetres per unit: inches, mm, cm.
float MmPerUnit(int units) { return units == 1 ? 1.0f : units == 2 ? 10.0f : 25.4f; }

} // namespace

CTelescopeFocalLengthDlg::CTelescopeFocalLengthDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Telescope Focal Length"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Description\n(20 characters maximum)"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Focal Length"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Click To\nSelect"), this), 0, 2);
    for (int i = 0; i < kTelescopeSlots; ++i) {
        names_[i] = new QLineEdit(this);
        names_[i]->setObjectName(QString::number(3520 + i));
        // Limits typing to the length that OnOK later stores.
        names_[i]->setMaxLength(kInstrumentNameChars);
        focal_[i] = new QLineEdit(this);
        focal_[i]->setObjectName(QString::number(3500 + i));
        select_[i] = new QRadioButton(this);
        select_[i]->setObjectName(QString::number(3600 + i));
        grid->addWidget(names_[i], i + 1, 0);
        grid->addWidget(focal_[i], i + 1, 1);
        grid->addWidget(select_[i], i + 1, 2);
        connect(select_[i], &QRadioButton::clicked, this, [this, i] { OnSelectTelescope(i); });
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral(" Select units before editing Focal Length values"), this));
    // The unit buttons get a parent of their own. The "Click To Select" buttons belong to the
    // dialog itself, and sharing a parent would make the two sets exclude each other.
    auto* unitBox = new QWidget(this);
    auto* unitRow = new QHBoxLayout(unitBox);
    const char* unitNames[3] = {"inches", "mm", "cm"};
    for (int u = 0; u < 3; ++u) {
        units_[u] = AddRadioButton(unitBox, unitRow, unitNames[u], 1065 + u);
        connect(units_[u], &QRadioButton::clicked, this, [this, u] { OnUnits(u); });
    }
    layout->addWidget(unitBox);
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

void CTelescopeFocalLengthDlg::OnInitDialog()
{
    // Values outside the range fall back to 0, because both numbers are used below as array
    // indexes.
    unitsInUse_ = GlobalParams.focalLengthUnits >= 0 && GlobalParams.focalLengthUnits <= 2
                      ? GlobalParams.focalLengthUnits
                      : int16_t{0};
    selected_ = GlobalParams.scopeSel >= 0 && GlobalParams.scopeSel < kTelescopeSlots ? GlobalParams.scopeSel
                                                                                       : int16_t{0};
    // Works on a copy in millimetres. The telescopes in use stay as they are until OnOK.
    for (int i = 0; i < kTelescopeSlots; ++i)
        focalMm_[i] = GlobalParams.scopeFocalLength[i];
    units_[unitsInUse_]->setChecked(true);
    OnSelectTelescope(selected_);
    // Needs unitsInUse_ and focalMm_ to be set, since it converts from one by the other.
    ShowRows();
    ScopeNamesRecord names;
    (void)ReadScopeNames(kScopeNamesFile, &names);   // a missing file leaves them empty
    for (int i = 0; i < kTelescopeSlots; ++i)
        names_[i]->setText(Cp1252ToUnicode(names.name[i]));
}

void CTelescopeFocalLengthDlg::OnSelectTelescope(int row)
{
    // Moves only the mark and its text. The row number itself is picked up from the buttons by
    // CheckSelectedRow.
    for (int i = 0; i < kTelescopeSlots; ++i) {
        select_[i]->setChecked(i == row);
        select_[i]->setText(i == row ? QStringLiteral("Selected") : QString());
    }
}

bool CTelescopeFocalLengthDlg::CheckSelectedRow()
{
    // Brings selected_ up to date before it is used, so the check and the later store both refer
    // to the row marked now.
    for (int i = 0; i < kTelescopeSlots; ++i)
        if (select_[i]->isChecked())
            selected_ = static_cast<int16_t>(i);
    // Only the selected telescope must have a valid focal length. StoreRows turns a bad entry in
    // another row into an empty one without a message.
    float value = 0.0f;
    if (!ParseDialogNumber(focal_[selected_]->text(), kScopeFocalChars, &value)) {
        ShowMessageOk("Invalid value for Focal Length.");
        FocusDlgItemSelectAll(this, 3500 + selected_);
        return false;
    }
    if (value < kMinScopeFocal || value > kMaxScopeFocal) {
        ShowMessageOk("Focal Length is out of range.\nValid range is .1 to 99999.9.");
        FocusDlgItemSelectAll(this, 3500 + selected_);
        return false;
    }
    return true;
}

// Converts the typed numbers to millimetres by the units in effect, so 100 in inches is kept as
// 2540. An entry that is blank, unreadable or out of range becomes -1, which ShowRows displays as
// an empty field.
void CTelescopeFocalLengthDlg::StoreRows()
{
    for (int i = 0; i < kTelescopeSlots; ++i) {
        float value = 0.0f;
        const bool ok = ParseDialogNumber(focal_[i]->text(), kScopeFocalChars, &value) && value >= kMinScopeFocal
                        && value <= kMaxScopeFocal;
        focalMm_[i] = ok ? value * MmPerUnit(unitsInUse_) : -1.0f;
    }
}

// The reverse of StoreRows: 2540 mm is shown as 100.00 in inches and as 254.00 in cm.
void CTelescopeFocalLengthDlg::ShowRows()
{
    for (int i = 0; i < kTelescopeSlots; ++i)
        focal_[i]->setText(focalMm_[i] > 0.0f ? Format("%.2f", focalMm_[i] / MmPerUnit(unitsInUse_)) : QString());
}

// The order matters: the text must be read with the old units before unitsInUse_ changes and
// written with the new ones after. Switching from inches to mm turns 100 into 2540.00; changing
// the unit first would store it as 100 mm.
void CTelescopeFocalLengthDlg::OnUnits(int units)
{
    if (units == unitsInUse_)
        return;
    if (!CheckSelectedRow()) {
        // The units in effect stay, and so does their radio.
        units_[unitsInUse_]->setChecked(true);
        return;
    }
    StoreRows();
    unitsInUse_ = static_cast<int16_t>(units);
    units_[units]->setChecked(true);
    ShowRows();
}

// Nothing shared changes until the selected row has passed. The parameter file is left to the
// callers, which save it when they see kDialogOk.
int32_t CTelescopeFocalLengthDlg::OnOK()
{
    if (!CheckSelectedRow())
        return 0;
    StoreRows();
    GlobalParams.focalLengthUnits = unitsInUse_;
    GlobalParams.scopeSel = selected_;
    for (int i = 0; i < kTelescopeSlots; ++i)
        GlobalParams.scopeFocalLength[i] = focalMm_[i];
    // The selected row has just passed its range check, so this is a positive length and not the
    // -1 of an empty row.
    g_scopeFocalLength = focalMm_[selected_];
    ScopeNamesRecord names;
    for (int i = 0; i < kTelescopeSlots; ++i) {
        // The text is cut again here because the record takes kInstrumentNameChars characters.
        // strncpy fills the rest with zeros when the name is shorter.
        const std::string text = UnicodeToCp1252(names_[i]->text().left(kInstrumentNameChars));
        std::strncpy(names.name[i], text.c_str(), kInstrumentNameChars);
    }
    // A failed write is reported but does not keep the dialog open: the focal lengths are already
    // in use, and only the descriptions are kept in this file.
    if (WriteScopeNames(kScopeNamesFile, names) != kWriteOk)
        ShowMessageOk(SaveErrorMessage(kScopeNamesFile));
    done(kDialogOk);
    return kDialogOk;
}

void OnEditTelescopeData()
{
    // Copies units, selection and focal lengths so that they can be put back after anything but
    // OK.
    const int16_t units = GlobalParams.focalLengthUnits;
    const int16_t selected = GlobalParams.scopeSel;
    float focal[kTelescopeSlots];
    std::memcpy(focal, GlobalParams.scopeFocalLength, sizeof focal);
    CTelescopeFocalLengthDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk) {
        SaveGlobalParamsOrTell();
        return;
    }
    GlobalParams.focalLengthUnits = units;
    GlobalParams.scopeSel = selected;
    std::memcpy(GlobalParams.scopeFocalLength, focal, sizeof focal);
    // The focal length in use is taken from the selected slot again, but only if the selection is
    // a valid index.
    if (selected >= 0 && selected < kTelescopeSlots)
        g_scopeFocalLength = GlobalParams.scopeFocalLength[selected];
}

// --- Eyepiece Data -----------------------------------------------------------

namespace {

constexpr int kEyepieceNameChars = kEyepieceNameLength - 1;   // 20

// Both ends belong to the range: callers refuse a value only when it is below low or above high.
struct FieldRange {
    float low, high;
};
// Focal length in mm, apparent field in degrees and true field in arc minutes, matching the column
// headings of the dialog.
constexpr FieldRange kEyepieceFocalRange{0.1f, 200.0f};
constexpr FieldRange kApparentRange{1.0f, 300.0f};
constexpr FieldRange kTrueRange{1.0f, 999.0f};

// Text made up only of spaces counts as blank, so a name of spaces makes its row an empty one.
bool Blank(const QLineEdit* edit) { return edit->text().trimmed().isEmpty(); }

// Builds the message from the limits that are tested, so the two cannot drift apart. For the focal
// length it ends in "0.1 to 200.0."
std::string RangeMessage(FieldRange range)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Value is out of range.\nValid range is %.1f to %.1f.",
                  static_cast<double>(range.low), static_cast<double>(range.high));
    return buffer;
}

} // namespace

CEyepieceDataDlg::CEyepieceDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Eyepiece Data"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    const char* heads[] = {"Name\n(20 characters max)", "Focal Length\n(mm)", "App. Field\n(degrees)",
                           "True Field\n(arc-minutes)", "Enter\nApp.", "\nTrue"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 0, c);
    for (int i = 0; i < kEyepieceSlots; ++i) {
        const auto make = [this](int id) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::number(id));
            return e;
        };
        name_[i] = make(3520 + i);
        name_[i]->setMaxLength(kEyepieceNameChars);
        focal_[i] = make(3540 + i);
        apparent_[i] = make(3560 + i);
        trueField_[i] = make(3580 + i);
        // Every row has its own parent widget for the two buttons, which limits their exclusion to
        // that row. With the dialog as parent, only one button in the whole table could be
        // checked.
        auto* pair = new QWidget(this);
        auto* pairRow = new QHBoxLayout(pair);
        pairRow->setContentsMargins(0, 0, 0, 0);
        enterApparent_[i] = new QRadioButton(pair);
        enterApparent_[i]->setObjectName(QString::number(3700 + i));
        enterTrue_[i] = new QRadioButton(pair);
        enterTrue_[i]->setObjectName(QString::number(3720 + i));
        pairRow->addWidget(enterApparent_[i]);
        pairRow->addWidget(enterTrue_[i]);
        grid->addWidget(name_[i], i + 1, 0);
        grid->addWidget(focal_[i], i + 1, 1);
        grid->addWidget(apparent_[i], i + 1, 2);
        grid->addWidget(trueField_[i], i + 1, 3);
        grid->addWidget(pair, i + 1, 4, 1, 2);
        connect(enterApparent_[i], &QRadioButton::clicked, this, [this, i] { OnEnterApparent(i); });
        connect(enterTrue_[i], &QRadioButton::clicked, this, [this, i] { OnEnterTrue(i); });
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    auto* focalText = new QLabel(this);
    focalText->setObjectName(QStringLiteral("3600"));
    row->addWidget(new QLabel(QStringLiteral("Telescope focal length:"), this));
    row->addWidget(focalText);
    QPushButton* refresh = AddButton(row, this, "Refresh", 1327);
    layout->addLayout(row);
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

// Gives null when no line edit has that number as its name.
QLineEdit* CEyepieceDataDlg::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CEyepieceDataDlg::OnInitDialog()
{
    findChild<QLabel*>(QStringLiteral("3600"))->setText(FormatScopeFocalLength());
    // Keeps the loop within the table whatever count the parameters hold.
    const int count = std::clamp<int>(GlobalParams.eyepieceCount, 0, kEyepieceSlots);
    for (int i = 0; i < kEyepieceSlots; ++i) {
        if (i < count) {
            const EyepieceRecord& e = GlobalParams.eyepieces[i];
            name_[i]->setText(Cp1252ToUnicode(std::string_view(e.name, strnlen(e.name, kEyepieceNameLength))));
            focal_[i]->setText(Format("%.1f", e.focalLengthMm));
            apparent_[i]->setText(Format("%.1f", e.apparentFieldDeg));
            // The true field needs both focal lengths. Without them it stays empty, as dividing
            // would give no usable value.
            if (EyepieceSelectable(i))
                trueField_[i]->setText(
                    Format("%.1f", e.apparentFieldDeg * 60.0f * e.focalLengthMm / g_scopeFocalLength + 0.000001f));
        }
        // Each row, an empty one included, starts with the true field open for typing and the
        // apparent field locked.
        OnEnterTrue(i);
    }
}

// The enabled field is the one Validate, OnRefresh and OnOK read; the other is the derived value.
// OnEnterTrue is the mirror image.
void CEyepieceDataDlg::OnEnterApparent(int row)
{
    enterApparent_[row]->setChecked(true);
    enterTrue_[row]->setChecked(false);
    apparent_[row]->setEnabled(true);
    trueField_[row]->setEnabled(false);
    // OnInitDialog runs before the dialog is shown, and the focus should not hop from row to row
    // then.
    if (isVisible())
        SelectAllAndFocus(apparent_[row]);
}

void CEyepieceDataDlg::OnEnterTrue(int row)
{
    enterTrue_[row]->setChecked(true);
    enterApparent_[row]->setChecked(false);
    trueField_[row]->setEnabled(true);
    apparent_[row]->setEnabled(false);
    if (isVisible())
        SelectAllAndFocus(trueField_[row]);
}

// Goes through the rows from the top and stops at the first bad entry, with a message and the
// focus on that field. OnRefresh and OnOK rely on it: after it passes, each named row has readable
// numbers and a focal length of at least 0.1, so it can be divided by.
bool CEyepieceDataDlg::Validate()
{
    // Returns false so that a refusal can be written as a single return statement.
    const auto refuse = [](const std::string& text, QLineEdit* field) {
        ShowMessageOk(text);
        SelectAllAndFocus(field);
        return false;
    };
    for (int i = 0; i < kEyepieceSlots; ++i) {
        if (Blank(name_[i]))
            continue;   // an empty row is dropped
        float value = 0.0f;
        if (Blank(focal_[i]) || !ParseDialogNumber(focal_[i]->text(), kNumberChars, &value))
            return refuse("Invalid value for Focal Length.", focal_[i]);
        if (value < kEyepieceFocalRange.low || value > kEyepieceFocalRange.high)
            return refuse(RangeMessage(kEyepieceFocalRange), focal_[i]);
        // Just the field picked by the row's button is tested; the locked one may hold an old
        // value or nothing.
        const bool apparent = enterApparent_[i]->isChecked();
        QLineEdit* field = apparent ? apparent_[i] : trueField_[i];
        const FieldRange range = apparent ? kApparentRange : kTrueRange;
        if (Blank(field))
            return refuse("Field cannot be blank.", field);
        if (!ParseDialogNumber(field->text(), kNumberChars, &value))
            return refuse(apparent ? "Invalid value for Apparent Field." : "Invalid value for True Field.", field);
        if (value < range.low || value > range.high)
            return refuse(RangeMessage(range), field);
    }
    return true;
}

void CEyepieceDataDlg::OnRefresh()
{
    // Validate has already told the user about a bad entry. A telescope focal length of zero or
    // less ends the refresh without a message, as it is a divisor below.
    if (!Validate() || !(g_scopeFocalLength > 0.0f))
        return;
    for (int i = 0; i < kEyepieceSlots; ++i) {
        if (Blank(name_[i]))
            continue;
        float focal = 0.0f, field = 0.0f;
        (void)ParseDialogNumber(focal_[i]->text(), kNumberChars, &focal);
        if (enterApparent_[i]->isChecked()) {
            (void)ParseDialogNumber(apparent_[i]->text(), kNumberChars, &field);
            // 50 degrees with 26 mm on a 2540 mm telescope gives 50 x 60 x 26 / 2540 = 30.7 arc
            // minutes.
            trueField_[i]->setText(Format("%.1f", field * 60.0f * focal / g_scopeFocalLength));
        } else {
            (void)ParseDialogNumber(trueField_[i]->text(), kNumberChars, &field);
            // The same relation solved for the apparent field: 30.7 x 2540 / 26 / 60 = 49.99,
            // shown as 50.0.
            apparent_[i]->setText(Format("%.1f", field * g_scopeFocalLength / focal / 60.0f));
        }
    }
}

int32_t CEyepieceDataDlg::OnOK()
{
    if (!Validate())
        return 0;
    // The new list is built apart from the one in use and starts zeroed, so shorter names end in
    // zeros.
    EyepieceRecord list[kEyepieceSlots] = {};
    int16_t count = 0;
    for (int i = 0; i < kEyepieceSlots; ++i) {
        if (Blank(name_[i]))
            continue;
        // count moves only for named rows, which closes the gaps: names in rows 0 and 2 become
        // records 0 and 1.
        EyepieceRecord& e = list[count++];
        const std::string name = UnicodeToCp1252(name_[i]->text().left(kEyepieceNameChars));
        // One byte less than the field length is copied, which leaves the last zero in place as
        // the terminator.
        std::strncpy(e.name, name.c_str(), kEyepieceNameChars);
        (void)ParseDialogNumber(focal_[i]->text(), kNumberChars, &e.focalLengthMm);
        float field = 0.0f;
        if (enterApparent_[i]->isChecked()) {
            (void)ParseDialogNumber(apparent_[i]->text(), kNumberChars, &field);
            e.apparentFieldDeg = field;
        } else {
            (void)ParseDialogNumber(trueField_[i]->text(), kNumberChars, &field);
            // A record holds just the apparent field, so a typed true field is converted with the
            // current telescope.
            e.apparentFieldDeg = field * g_scopeFocalLength / e.focalLengthMm / 60.0f;
        }
    }
    // Records past the new count keep what they held, as the file always did.
    for (int i = 0; i < count; ++i)
        GlobalParams.eyepieces[i] = list[i];
    GlobalParams.eyepieceCount = count;
    SaveGlobalParamsOrTell();
    done(kDialogOk);
    return kDialogOk;
}

void OnEditEyepieceData()
{
    // The result is not needed, because OnOK stores the list and saves it by itself.
    CEyepieceDataDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

// --- Set Finder Parameters ---------------------------------------------------

namespace {

constexpr const char* kFinderFile = "finder.lis";
// In degrees, both ends included.
constexpr FieldRange kFinderFieldRange{0.1f, 100.0f};

} // namespace

CSetFinderParametersDlg::CSetFinderParametersDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Finder Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Description\n(20 characters max)"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Field Size\n(degrees)"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Click\nto select"), this), 0, 2);
    for (int i = 0; i < kFinderSlots; ++i) {
        names_[i] = new QLineEdit(this);
        names_[i]->setObjectName(QString::number(3520 + i));
        names_[i]->setMaxLength(kInstrumentNameChars);
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::number(3500 + i));
        select_[i] = new QRadioButton(this);
        select_[i]->setObjectName(QString::number(3600 + i));
        grid->addWidget(names_[i], i + 1, 0);
        grid->addWidget(fields_[i], i + 1, 1);
        grid->addWidget(select_[i], i + 1, 2);
        connect(select_[i], &QRadioButton::clicked, this, [this, i] { OnSelectFinder(i); });
    }
    layout->addLayout(grid);
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

void CSetFinderParametersDlg::OnInitDialog()
{
    FinderNamesRecord names;
    (void)ReadFinderNames(kFinderFile, &names);   // a missing file leaves them empty
    for (int i = 0; i < kFinderSlots; ++i) {
        names_[i]->setText(Cp1252ToUnicode(names.name[i]));
        // A negative field size marks a finder slot without a value and is shown as blank.
        fields_[i]->setText(g_finderFields[i] >= 0.0f ? Format("%.2f", g_finderFields[i]) : QString());
    }
    // A stored selection outside the table falls back to the first row.
    OnSelectFinder(g_selectedFinder >= 0 && g_selectedFinder < kFinderSlots ? g_selectedFinder : 0);
}

void CSetFinderParametersDlg::OnSelectFinder(int row)
{
    // Changes only the marks. g_selectedFinder keeps its value until OnOK, so Cancel leaves the
    // finder in use alone.
    for (int i = 0; i < kFinderSlots; ++i) {
        select_[i]->setChecked(i == row);
        select_[i]->setText(i == row ? QStringLiteral("Selected") : QString());
    }
}

int32_t CSetFinderParametersDlg::OnOK()
{
    int row = -1;
    for (int i = 0; i < kFinderSlots && row < 0; ++i)
        if (select_[i]->isChecked())
            row = i;
    // Sizes are collected here first, so a refusal halfway through leaves the finders in use
    // untouched.
    float fields[kFinderSlots] = {};
    for (int i = 0; i < kFinderSlots; ++i) {
        float value = 0.0f;
        const bool number = ParseDialogNumber(fields_[i]->text(), kNumberChars, &value);
        // The selected finder must have a number from 0.1 to 100, or the dialog stays open with
        // the focus on it.
        if (i == row) {
            if (!number || value < kFinderFieldRange.low || value > kFinderFieldRange.high) {
                ShowMessageOk(number ? "Value is out of range." : "Invalid value.");
                FocusDlgItemSelectAll(this, 3500 + i);
                return 0;
            }
            fields[i] = value;
        } else {
            // The other rows are adjusted without a message: blank, unreadable or below 0.1
            // becomes -1, and a value above 100 is cut to it. So 0.05 is stored as -1 and 150 as
            // 100.
            fields[i] = !number || value < kFinderFieldRange.low ? -1.0f : std::min(value, kFinderFieldRange.high);
        }
    }
    if (row >= 0)
        g_selectedFinder = row;
    for (int i = 0; i < kFinderSlots; ++i)
        g_finderFields[i] = fields[i];
    FinderNamesRecord names;
    for (int i = 0; i < kFinderSlots; ++i) {
        const std::string text = UnicodeToCp1252(names_[i]->text().left(kInstrumentNameChars));
        std::strncpy(names.name[i], text.c_str(), kInstrumentNameChars);
    }
    // The sizes are already in use at this point, so a failed write of the names is reported and
    // the dialog still closes.
    if (WriteFinderNames(kFinderFile, names) != kWriteOk)
        ShowMessageOk(SaveErrorMessage(kFinderFile));
    done(kDialogOk);
    return kDialogOk;
}

void OnSelectFinder()
{
    CSetFinderParametersDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk)
        RedrawChart();
}

// --- CCD/Photo Frame Properties ----------------------------------------------

namespace {

constexpr const char* kCcdFile = "ccd.lis";
constexpr FieldRange kCcdSizeRange{0.1f, 99999.9f};

// Width and height numbers alternate: row 0 has 3500 and 3501, row 1 has 3502 and 3503. They stay
// below the guider numbers from 3510 on for up to five rows; a sixth would make them collide.
int WidthId(int row) { return 3500 + 2 * row; }
int HeightId(int row) { return 3501 + 2 * row; }
// Three numbers per row, so the offset field of row 1 is 3510 + 3 + 2 = 3515.
int GuiderId(int row, int k) { return 3510 + 3 * row + k; }   // k: 0 width, 1 height, 2 offset

} // namespace

CCcdPhotoFramePropertiesDlg::CCcdPhotoFramePropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("CCD/Photo Frame Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    const char* heads[] = {"Click\nto select", "Description\n(20 characters maximum)", "Main CCD Chip\nWidth",
                           "\nHeight", "Off-Axis Guider Chip\nWidth", "\nHeight", "\nOffset *", "\nPosition"};
    for (int c = 0; c < 8; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 0, c);
    for (int i = 0; i < kCcdFrameSlots; ++i) {
        const auto make = [this](int id) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::number(id));
            return e;
        };
        auto* select = new QRadioButton(this);
        select->setObjectName(QString::number(3600 + i));
        QLineEdit* name = make(3610 + i);
        name->setMaxLength(kInstrumentNameChars);
        grid->addWidget(select, i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        grid->addWidget(make(WidthId(i)), i + 1, 2);
        grid->addWidget(make(HeightId(i)), i + 1, 3);
        for (int k = 0; k < 3; ++k)
            grid->addWidget(make(GuiderId(i, k)), i + 1, 4 + k);
        auto* position = new QComboBox(this);
        position->setObjectName(QString::number(1263 + i));
        // The order is part of the stored data: the index of the chosen item is saved as the
        // guider position.
        position->addItems({QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")});
        grid->addWidget(position, i + 1, 7);
    }
    layout->addLayout(grid);
    // Units and mouse actions each get their own parent widget, so they do not exclude each other
    // or the frame buttons, which belong to the dialog.
    auto* units = new QWidget(this);
    auto* unitRow = new QHBoxLayout(units);
    // The numbers are 3620 plus the stored unit value, so 0 is inches, 1 is mm and 2 is arc
    // minutes. The order on screen is the reverse and may change; the numbers may not.
    const struct {
        int id;
        const char* text;
    } unitRadios[] = {{3622, "arc min"}, {3621, "mm"}, {3620, "inches"}};
    for (const auto& u : unitRadios)
        AddRadioButton(units, unitRow, u.text, u.id);
    layout->addWidget(units);
    layout->addWidget(new QLabel(
        QStringLiteral("For mm or inches, angular sizes come from the current telescope focal length."), this));
    auto* chip = new QCheckBox(QStringLiteral("Show Guider Chip Frame"), this);
    chip->setObjectName(QStringLiteral("1005"));
    auto* annulus = new QCheckBox(QStringLiteral("Show Guider Field Annulus"), this);
    annulus->setObjectName(QStringLiteral("1268"));
    layout->addWidget(chip);
    layout->addWidget(annulus);
    layout->addWidget(new QLabel(QStringLiteral("Use Mouse Buttons To:"), this));
    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    auto* rotate = new QRadioButton(QStringLiteral("Rotate Frame"), actions);
    rotate->setObjectName(QStringLiteral("3630"));
    auto* freeze = new QRadioButton(QStringLiteral("Freeze / Cancel"), actions);
    freeze->setObjectName(QStringLiteral("3631"));
    actionRow->addWidget(rotate);
    actionRow->addWidget(freeze);
    layout->addWidget(actions);
    layout->addWidget(new QLabel(QStringLiteral("* Offset is distance from center of\nmain chip to center of guider chip."),
                                 this));
    QPushButton* ok = AddOkCancel(layout, this, ButtonRowAlign::kLeft);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

QLineEdit* CCcdPhotoFramePropertiesDlg::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QRadioButton* CCcdPhotoFramePropertiesDlg::radio(int id) const
{
    return findChild<QRadioButton*>(QString::number(id));
}

// Used when the list file gives nothing to show: frames of 15.0 by 10.0 arc minutes, the first one
// selected, guider fields blank and the position at index 2, "S".
void CCcdPhotoFramePropertiesDlg::ShowDefaults()
{
    radio(3622)->setChecked(true);
    radio(3630)->setChecked(true);
    findChild<QCheckBox*>(QStringLiteral("1005"))->setChecked(false);
    findChild<QCheckBox*>(QStringLiteral("1268"))->setChecked(false);
    for (int i = 0; i < kCcdFrameSlots; ++i) {
        radio(3600 + i)->setChecked(i == 0);
        edit(3610 + i)->clear();
        edit(WidthId(i))->setText(QStringLiteral("15.0"));
        edit(HeightId(i))->setText(QStringLiteral("10.0"));
        for (int k = 0; k < 3; ++k)
            edit(GuiderId(i, k))->clear();
        findChild<QComboBox*>(QString::number(1263 + i))->setCurrentIndex(2);
    }
}

void CCcdPhotoFramePropertiesDlg::OnInitDialog()
{
    // The file fills the dialog only: the settings in use change on OK.
    CcdListRecord list;
    // Every result other than kCcdListOk, not just a missing file, leads to the defaults.
    if (ReadCcdList(kCcdFile, &list, nullptr) != kCcdListOk) {
        ShowDefaults();
        return;
    }
    for (int i = 0; i < kCcdFrameSlots; ++i)
        radio(3600 + i)->setChecked(i == list.selectedFrame);
    // Adding the stored value to the first number of the group picks the button, so units has to
    // be 0 to 2 and mouseAction 0 or 1.
    radio(3620 + list.units)->setChecked(true);
    radio(3630 + list.mouseAction)->setChecked(true);
    auto* chip = findChild<QCheckBox*>(QStringLiteral("1005"));
    auto* annulus = findChild<QCheckBox*>(QStringLiteral("1268"));
    chip->setChecked(list.showGuiderChip != 0);
    annulus->setChecked(list.showGuiderAnnulus != 0);
    // A negative size stands for "no value" and is shown as an empty field.
    const auto size = [](float v) { return v >= 0.0f ? Format("%.3f", v) : QString(); };
    for (int i = 0; i < kCcdFrameSlots; ++i) {
        const CcdFrameRecord& f = list.frames[i];
        edit(3610 + i)->setText(Cp1252ToUnicode(f.description));
        edit(WidthId(i))->setText(size(f.width));
        edit(HeightId(i))->setText(size(f.height));
        // The guider chip is all or nothing: if one of its three values is missing, all three
        // fields are left blank.
        const bool guider = f.guiderWidth >= 0.0f && f.guiderHeight >= 0.0f && f.guiderOffset >= 0.0f;
        const float values[3] = {f.guiderWidth, f.guiderHeight, f.guiderOffset};
        for (int k = 0; k < 3; ++k)
            edit(GuiderId(i, k))->setText(guider ? Format("%.3f", values[k]) : QString());
        // Without a guider on the selected frame there is nothing to show, so both boxes are
        // cleared. This must come after they were set from the file above.
        if (!guider && i == list.selectedFrame) {
            chip->setChecked(false);
            annulus->setChecked(false);
        }
        findChild<QComboBox*>(QString::number(1263 + i))->setCurrentIndex(f.guiderPosition);
    }
}

int32_t CCcdPhotoFramePropertiesDlg::OnOK()
{
    int selected = -1;
    for (int i = 0; i < kCcdFrameSlots && selected < 0; ++i)
        if (radio(3600 + i)->isChecked())
            selected = i;
    if (selected >= 0) {
        // The flag says whether the field may be blank. The main chip of the selected frame needs
        // both sizes, while its guider fields may be left empty.
        std::vector<std::pair<int, bool>> checks = {{WidthId(selected), false}, {HeightId(selected), false}};
        for (int k = 0; k < 3; ++k)
            checks.emplace_back(GuiderId(selected, k), true);
        for (const auto& [id, blankAllowed] : checks) {
            QLineEdit* field = edit(id);
            if (blankAllowed && Blank(field))
                continue;
            float value = 0.0f;
            if (!ParseDialogNumber(field->text(), kNumberChars, &value)) {
                ShowMessageOk("Invalid value for CCD frame size.");
                FocusDlgItemSelectAll(this, id);
                return 0;
            }
            // Only the selected frame is held to this range; the other rows are stored as typed.
            if (value < kCcdSizeRange.low || value > kCcdSizeRange.high) {
                ShowMessageOk("Value is out of range.");
                FocusDlgItemSelectAll(this, id);
                return 0;
            }
        }
    }
    CcdListRecord list;
    // With no button checked, the frame in use stays selected, brought within the table first.
    list.selectedFrame = static_cast<int16_t>(selected >= 0 ? selected
                                              : std::clamp<int>(g_ccdSelectedFrame, 0, kCcdFrameSlots - 1));
    list.units = radio(3620)->isChecked() ? 0 : radio(3621)->isChecked() ? 1 : 2;
    list.mouseAction = radio(3630)->isChecked() ? 0 : 1;
    list.showGuiderChip = findChild<QCheckBox*>(QStringLiteral("1005"))->isChecked() ? 1 : 0;
    list.showGuiderAnnulus = findChild<QCheckBox*>(QStringLiteral("1268"))->isChecked() ? 1 : 0;
    // Unreadable or blank text becomes -1, the same "no value" mark that OnInitDialog shows as an
    // empty field.
    const auto typed = [this](int id) {
        float value = -1.0f;
        return ParseDialogNumber(edit(id)->text(), kNumberChars, &value) ? value : -1.0f;
    };
    for (int i = 0; i < kCcdFrameSlots; ++i) {
        CcdFrameRecord& f = list.frames[i];
        const std::string name = UnicodeToCp1252(edit(3610 + i)->text().left(kInstrumentNameChars));
        std::strncpy(f.description, name.c_str(), kInstrumentNameChars);
        f.width = typed(WidthId(i));
        f.height = typed(HeightId(i));
        f.guiderWidth = typed(GuiderId(i, 0));
        f.guiderHeight = typed(GuiderId(i, 1));
        f.guiderOffset = typed(GuiderId(i, 2));
        // A combo box without a current item reports -1, which is stored as 0, "N".
        f.guiderPosition = std::max(0, findChild<QComboBox*>(QString::number(1263 + i))->currentIndex());
    }
    ApplyCcdList(list);
    // Comes after the list has been applied, so that it has the last word: if one of the three
    // values is negative, both guider displays are switched off.
    if (g_ccdGuiderHalfWidth < 0.0f || g_ccdGuideA < 0.0f || g_ccdValueC < 0.0f)
        g_ccdShowGuiderChip = g_ccdShowGuiderAnnulus = 0;
    // A ccd.lis that is there but cannot be read is never written over
    // (WriteCcdList refuses): the frames given serve this run.
    if (WriteCcdList(kCcdFile, list) != kWriteOk &&
        !ShowSettingsFileNotWrittenOver(kCcdFile, "CCD frame list", "the frames given are used for this run only"))
        ShowMessageOk(SaveErrorMessage(kCcdFile));
    done(kDialogOk);
    return kDialogOk;
}

void OnCcdProperties()
{
    // The result is not needed here, as OnOK applies the frames and writes the file before it
    // closes the dialog.
    CCcdPhotoFramePropertiesDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}
