/*
 * Runs the modal dialogs that change the chart's field size, centre, zoom factors and pan step. A
 * caller constructs a dialog, calls its OnInitDialog where it has one, and runs it; input handlers
 * rewrite the text of edit fields, and OnOK parses that text back into the shared settings
 * (ViewParams, GlobalParams, ChartState, the chart centre). Text is thus the one route for
 * presets, keypad and typing alike. Controls are looked up by the number in their object name, so
 * a number must match between constructor and handlers. Precess nests the epoch dialog inside the
 * coordinates dialog and receives its answer through g_entryEpoch.
 */
#include "shell/navigation/navigation_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/coord_format.h"
#include "chart/coord_utils.h"
#include "chart/field_navigation.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_checks.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int kEditLimit = 19;        // a 20-character buffer with its terminator
constexpr int kEpochEditLimit = 9;
// Room for texts such as "0.33"; a longer entry is cut before it is parsed, so "0.333" is read as
// 0.33.
constexpr int kFactorEditLimit = 4;
constexpr float kMinEpoch = 1600.0f;
constexpr float kMaxEpoch = 2100.0f;
constexpr float kMinZoomFactor = 0.1f;
constexpr float kMaxZoomFactor = 9.9f;

const char kFieldSizeInvalid[] = "Invalid value for Field Size.";
const char kFieldSizeRange[] = "Field Size is out of range.\nValid range is 1' to 180 deg.";

// The number set as object name is what ReadText and SetControlText later use to reach this edit,
// so it must be unique within the dialog.
QLineEdit* AddEdit(QDialog* dialog, QLayout* layout, int32_t id)
{
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QString::number(id));
    layout->addWidget(edit);
    return edit;
}

// QPushButtons in a QDialog are auto-default unless told otherwise, and Enter could then press a
// keypad or helper button instead of the dialog's own default. Switching that off keeps Enter away
// from them.
QPushButton* MakeButton(QDialog* dialog, const QString& text, int32_t id)
{
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

QRadioButton* MakeRadio(QDialog* dialog, const QString& text, int32_t id)
{
    auto* radio = new QRadioButton(text, dialog);
    radio->setObjectName(QString::number(id));
    return radio;
}

// The first limit characters of a control's text, as Windows-1252 bytes.
std::string ReadText(QDialog* dialog, int32_t id, int limit)
{
    auto* edit = qobject_cast<QLineEdit*>(DialogControl(dialog, id));
    // A number with no control, or with one that is not a line edit, reads as empty text, which
    // the parsing callers then refuse like an empty field.
    if (edit == nullptr)
        return {};
    // The conversion comes before the cut because the limit counts Windows-1252 bytes, one per
    // character, rather than UTF-16 units.
    std::string text = UnicodeToCp1252(edit->text());
    if (static_cast<int>(text.size()) > limit)
        text.resize(static_cast<size_t>(limit));
    return text;
}

// The common end of every refused field. Focus is set after the message so that the user returns
// to the offending text with all of it selected, ready to be overtyped.
void Reject(QDialog* dialog, int32_t id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(dialog, id);
}

// A degrees-minutes-seconds field size from a control; 0 after the message.
bool ReadFieldSize(QDialog* dialog, int32_t id, float* value)
{
    const std::string text = ReadText(dialog, id, kEditLimit);
    // The result is in arc seconds: "2" gives 7200 and "0 90" gives 5400, since minutes above 59
    // are accepted. The value may already be written when the range check below refuses it, so
    // callers pass a local and copy it on success.
    if (ParseDegreesMinutesSeconds(text.c_str(), value) != kDmsParsed) {
        Reject(dialog, id, kFieldSizeInvalid);
        return false;
    }
    if (!FieldSizeInRange(*value)) {
        Reject(dialog, id, kFieldSizeRange);
        return false;
    }
    return true;
}

// One factor of the zoom options: at most 4 characters, 0.1 to 9.9.
bool ReadZoomFactor(QDialog* dialog, int32_t id, const char* invalid, const char* range, float* value)
{
    const std::string text = ReadText(dialog, id, kFactorEditLimit);
    // sscanf stops at the first character that cannot belong to the number, so "1.5x" passes as
    // 1.5, while empty text or "abc" converts nothing and gets the invalid message.
    if (std::sscanf(text.c_str(), "%f", value) != 1) {
        Reject(dialog, id, invalid);
        return false;
    }
    // Written as a negated "inside the range" test so that NaN, for which every comparison is
    // false, is refused along with values that are too small or too large.
    if (!(*value >= kMinZoomFactor && *value <= kMaxZoomFactor)) {
        Reject(dialog, id, range);
        return false;
    }
    return true;
}

// Whole degrees, minutes and seconds of an arc-second value, each truncated.
struct Dms {
    int d;
    int m;
    int s;
};
Dms SplitDms(float arcsec)
{
    // For 5430 arc seconds: d is 1, which leaves 1830; m is 30, which leaves 30; s is 30. Whole
    // degrees are taken off before the minutes are worked out, so m and s stay below 60 for
    // ordinary non-negative values.
    const int d = static_cast<int>(arcsec / 3600.0f);
    const float rest = arcsec - static_cast<float>(d) * 3600.0f;
    const int m = static_cast<int>(rest / 60.0f);
    const int s = static_cast<int>(rest - static_cast<float>(m) * 60.0f);
    return {d, m, s};
}

// The keypad's effect on one edit field: append, remove the last character
// or empty it, then the caret goes to the end.
enum KeypadAction { kKeyAppend, kKeyBack, kKeyClear };
void ApplyKeypad(QDialog* dialog, int32_t field, KeypadAction action, char c)
{
    // The field is rewritten from this copy, so a key acts at the end of the text wherever the
    // caret stood, and a selection is not replaced. Back on an empty field changes nothing.
    std::string text = ReadText(dialog, field, kEditLimit);
    if (action == kKeyAppend)
        text.push_back(c);
    else if (action == kKeyBack && !text.empty())
        text.pop_back();
    else if (action == kKeyClear)
        text.clear();
    SetControlText(dialog, field, text);
    // One byte stands for one character in Windows-1252, so the byte count is also the caret
    // position after the last character.
    FocusEditCaretAt(dialog, field, static_cast<int32_t>(text.size()));
}

// Digits 0-9 on 3500-3509 and the extra keys after them, in a grid.
void AddKeypad(QDialog* dialog, QBoxLayout* layout, const std::vector<const char*>& extras,
               const std::function<void(int32_t)>& handler)
{
    auto* grid = new QGridLayout();
    // The position of a key in extras fixes its number: the first is 3510, the next 3511 and so
    // on. Each dialog's OnKeypad spells out the same order, so reordering the list means changing
    // that chain too.
    for (int32_t i = 0; i < 10 + static_cast<int32_t>(extras.size()); ++i) {
        const QString text = i < 10 ? QString::number(i) : QString::fromLatin1(extras[static_cast<size_t>(i - 10)]);
        QPushButton* b = MakeButton(dialog, text, 3500 + i);
        // 1-9 on three rows, 0 below them, the extra keys after the 0.
        const int pos = i == 0 ? 9 : (i < 10 ? i - 1 : i);
        // Three columns: key 5 has pos 4 and lands in row 1, column 1; key 0 has pos 9 and starts
        // row 3, with the first extra key beside it at pos 10.
        grid->addWidget(b, pos / 3, pos % 3);
        // The handler is captured by value because the reference parameter may be bound to a
        // temporary that is gone once the constructor's call ends. With the dialog as context
        // object, the connection ends when the dialog is destroyed.
        QObject::connect(b, &QPushButton::clicked, dialog, [handler, i] { handler(3500 + i); });
    }
    layout->addLayout(grid);
}

} // namespace

// --- Set Field Size ---

namespace {
// One preset: the caption on the radio button and the degrees-minutes-seconds text it puts into
// the entry field.
struct PresetRadio {
    const char* text;    // UTF-8
    const char* entry;
};
// Indexed by radio number minus kFirstPresetRadio. The entry is in sexagesimal form, so 1.25°
// becomes "1 15", a quarter of a degree being 15 minutes. The count 21 is repeated in the loops
// and in OnPreset's bounds check.
const PresetRadio kPresets[21] = {
    {"15'", "0 15"},    {"30'", "0 30"},  {"45'", "0 45"},    {"1.0°", "1"},  {"1.25°", "1 15"},
    {"1.5°", "1 30"},   {"1.75°", "1 45"}, {"2.0°", "2"},     {"2.5°", "2 30"}, {"3.0°", "3"},
    {"3.5°", "3 30"},   {"4.0°", "4"},    {"5°", "5"},        {"7°", "7"},    {"10°", "10"},
    {"15°", "15"},      {"30°", "30"},    {"60°", "60"},      {"90°", "90"},  {"120°", "120"},
    {"150°", "150"},
};
constexpr int32_t kFirstPresetRadio = 3520;
} // namespace

CSetFieldSizeDlg::CSetFieldSizeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Field Size"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("d    m    s"), this));
    AddEdit(this, layout, 3600);
    auto* current = new QLabel(this);
    current->setObjectName(QStringLiteral("3601"));
    auto* currentRow = new QHBoxLayout();
    currentRow->addWidget(new QLabel(QStringLiteral("Current Field:"), this));
    currentRow->addWidget(current);
    layout->addLayout(currentRow);
    auto* presets = new QGridLayout();
    for (int32_t i = 0; i < 21; ++i) {
        QRadioButton* r = MakeRadio(this, QString::fromUtf8(kPresets[i].text), kFirstPresetRadio + i);
        // Three rows of seven, filled in table order, so number 3527 (index 7) starts the second
        // row.
        presets->addWidget(r, i / 7, i % 7);
        connect(r, &QRadioButton::clicked, this, [this, i] { OnPreset(kFirstPresetRadio + i); });
    }
    layout->addLayout(presets);
    // The extras take numbers 3510 to 3513 in this order; OnKeypad relies on it.
    AddKeypad(this, layout, {" ", ".", "back", "clear"}, [this](int32_t id) { OnKeypad(id); });
    auto* axisBox = new QWidget(this);   // its own parent keeps the two radios apart from the presets
    auto* axisRow = new QHBoxLayout(axisBox);
    axisRow->addWidget(new QLabel(QStringLiteral("Field size specifies"), axisBox));
    for (auto [id, text] : {std::pair{3700, "height"}, std::pair{3701, "width"}})
        AddRadioButton(axisBox, axisRow, text, id);
    layout->addWidget(axisBox);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CSetFieldSizeDlg::OnInitDialog()
{
    for (int32_t i = 0; i < 21; ++i) {
        if (auto* r = qobject_cast<QRadioButton*>(DialogControl(this, kFirstPresetRadio + i))) {
            // Qt ignores setChecked(false) on the checked button of an exclusive group, so
            // exclusivity is lifted for the moment of clearing. Without this a preset left checked
            // could not be cleared.
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }
    SetControlChecked(this, ViewParams.fieldSizeAxis == 1 ? 3701 : 3700, true);
    float field = ViewParams.fieldSize;
    // ViewParams.fieldSize holds the height, so in width mode it is scaled by the plot's shape for
    // display: 7200 on an 800 by 400 plot is shown as 4 degrees. The test on the height avoids
    // dividing by zero, and the height itself is then shown.
    if (ViewParams.fieldSizeAxis == 1 && g_chartHeightPx > 0)
        field = field * static_cast<float>(g_chartWidthPx) / static_cast<float>(g_chartHeightPx);
    const Dms dms = SplitDms(field);
    if (auto* label = qobject_cast<QLabel*>(DialogControl(this, 3601)))
        label->setText(QString::fromUtf8(FormatText("%0d°  %02d'  %02d\"", dms.d, dms.m, dms.s).c_str()));
    // The entry starts empty rather than with the current size, so OK without typing or picking
    // anything is refused as an invalid value.
    SetControlText(this, 3600, "");
}

// Puts the preset's text into the entry as though it had been typed. Nothing is stored until OnOK
// parses it, and the user may still edit it.
void CSetFieldSizeDlg::OnPreset(int32_t radioId)
{
    const int32_t i = radioId - kFirstPresetRadio;
    if (i >= 0 && i < 21)
        SetControlText(this, 3600, kPresets[i].entry);
}

void CSetFieldSizeDlg::OnKeypad(int32_t id)
{
    if (id >= 3500 && id <= 3509)
        ApplyKeypad(this, 3600, kKeyAppend, static_cast<char>('0' + (id - 3500)));
    else if (id == 3510)
        ApplyKeypad(this, 3600, kKeyAppend, ' ');
    else if (id == 3511)
        ApplyKeypad(this, 3600, kKeyAppend, '.');
    else if (id == 3512)
        ApplyKeypad(this, 3600, kKeyBack, 0);
    else if (id == 3513)
        ApplyKeypad(this, 3600, kKeyClear, 0);
}

int32_t CSetFieldSizeDlg::OnOK()
{
    float value = 0.0f;
    // On refusal the method leaves before the axis is stored, so neither the size nor the axis
    // choice has changed if the user then cancels.
    if (!ReadFieldSize(this, 3600, &value))
        return kDialogStaysOpen;
    ViewParams.fieldSizeAxis = IsControlChecked(this, 3701) ? 1 : 0;
    // Without a usable plot size there is no ratio to apply, and height and width both take the
    // typed value.
    const bool shaped = g_chartWidthPx > 0 && g_chartHeightPx > 0;
    const float w = static_cast<float>(g_chartWidthPx);
    const float h = static_cast<float>(g_chartHeightPx);
    // Either way both the height (ViewParams.fieldSize) and the width (ChartState.fieldWidth) are
    // brought up to date. On an 800 by 400 plot, 7200 typed as height gives a width of 14400;
    // typed as width it gives a height of 3600.
    if (ViewParams.fieldSizeAxis == 0) {
        ViewParams.fieldSize = value;
        ChartState.fieldWidth = shaped ? value * w / h : value;
    } else {
        ViewParams.fieldSize = shaped ? value * h / w : value;
        ChartState.fieldWidth = value;
    }
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSetFieldSizeDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Set Center Coordinates ---

CSetCenterCoordinatesDlg::CSetCenterCoordinatesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Center Coordinates"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("h    m    s"), this));
    QLineEdit* ra = AddEdit(this, layout, 3600);
    layout->addWidget(new QLabel(QStringLiteral("[-] d    m    s"), this));
    QLineEdit* dec = AddEdit(this, layout, 3601);
    // The filter records which edit last gained focus. Clicking a keypad button may move focus
    // away from the edit, so the target has to be remembered rather than looked up at the time of
    // the click.
    ra->installEventFilter(this);
    dec->installEventFilter(this);
    auto* row = new QHBoxLayout();
    QPushButton* load = MakeButton(this, QStringLiteral("Load Current"), 3602);
    QPushButton* precess = MakeButton(this, QStringLiteral("Precess"), 3603);
    QPushButton* editRa = MakeButton(this, QStringLiteral("Edit  RA"), 3515);
    QPushButton* editDec = MakeButton(this, QStringLiteral("Edit  Dec"), 3516);
    for (QPushButton* b : {load, precess, editRa, editDec})
        row->addWidget(b);
    layout->addLayout(row);
    connect(load, &QPushButton::clicked, this, [this] { OnLoadCurrent(); });
    connect(precess, &QPushButton::clicked, this, [this] { OnPrecess(); });
    connect(editRa, &QPushButton::clicked, this, [this] { OnEditRa(); });
    connect(editDec, &QPushButton::clicked, this, [this] { OnEditDec(); });
    // Here "-" takes 3511, so ".", back and clear sit one number higher than in the field size
    // dialog. The two OnKeypad chains are therefore not interchangeable.
    AddKeypad(this, layout, {"space", "-", ".", "back", "clear"}, [this](int32_t id) { OnKeypad(id); });
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

bool CSetCenterCoordinatesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == DialogControl(this, 3600))
            g_centreEntryField = 4;
        else if (watched == DialogControl(this, 3601))
            g_centreEntryField = 5;
    }
    // The event is passed on, so the edit still handles its own focus change. The filter observes
    // and swallows nothing itself.
    return QDialog::eventFilter(watched, event);
}

void CSetCenterCoordinatesDlg::OnInitDialog()
{
    // Both fields are emptied, but g_centreEntryField is global and is left as it was, so the
    // keypad's target carries over from earlier use until one of the edits gains focus.
    SetControlText(this, 3600, "");
    SetControlText(this, 3601, "");
}

void CSetCenterCoordinatesDlg::OnLoadCurrent()
{
    // Right ascension is held in seconds of time, 3600 to the hour: 19800.5 splits into 5 h, 30 m
    // and 0.5 s. The fraction is kept in s alone, since h and m are truncated to whole numbers.
    const float ra = g_chartCentreRa;
    const int h = static_cast<int>(ra / 3600.0f);
    const int m = (static_cast<int>(ra) % 3600) / 60;
    const float s = ra - static_cast<float>(h) * 3600.0f - static_cast<float>(m) * 60.0f;
    SetControlText(this, 3600, FormatText("%0d  %0d  %.3f", h, m, static_cast<double>(s)));
    const int32_t dec = g_chartCentreDec;
    // The split works on the magnitude because / and % on a negative number would give negative
    // parts. The sign is written as its own character, which keeps -1800 arc seconds south as "-0
    // 30  0", where zero degrees could not carry it.
    const int32_t a = std::abs(dec);
    SetControlText(this, 3601, FormatText("%c%0d  %0d  %0d", dec < 0 ? '-' : '+', a / 3600, (a % 3600) / 60, a % 60));
}

void CSetCenterCoordinatesDlg::OnPrecess()
{
    const float oldEpoch = g_entryEpoch;
    float rh = 0, rm = 0, rs = 0, dd = 0, dm = 0, ds = 0;
    int sign = 1;
    // Both fields must parse before the epoch is asked for, so a bad coordinate ends here and
    // Select Epoch does not open.
    if (ReadRaDecControls(this, 3600, 3601, &rh, &rm, &rs, &dd, &dm, &ds, &sign) == 0)
        return;
    CSelectEpochDlg epoch(this);
    // Fills the epoch field from g_entryEpoch. It has to run before the dialog is shown, or the
    // field would open empty.
    epoch.OnInitDialog();
    if (RunModalDialog(epoch) != kDialogOk) {
        g_entryEpoch = oldEpoch;
        return;
    }
    // ReadRaDecControls has bounded both sums, so the conversions cannot fail.
    int32_t ra = 0, dec = 0;
    (void)FieldValueToInt(rh * 360000.0 + rm * 6000.0 + rs * 100.0 + 0.005, 0, 8640000, &ra);
    (void)FieldValueToInt(dd * 36000.0 + dm * 600.0 + ds * 10.0 + 0.05, -3240000, 3240000, &dec);
    // The conversions above give RA in hundredths of a second of time (24 h is 8640000) and Dec in
    // tenths of an arc second (90 degrees is 3240000). The sign arrives apart from the numbers and
    // is applied last, so "-0 30 0" becomes -18000 rather than losing its minus.
    dec *= sign;
    // g_entryEpoch now holds the epoch just accepted in the nested dialog. The call works in place
    // on ra and dec, which are then split and written back as text.
    PrecessToJ2000(g_entryEpoch, &ra, &dec);
    int h = 0, m = 0;
    float s = 0.0f;
    SplitRa(ra, &h, &m, &s);
    SetControlText(this, 3600, FormatText("%0d  %0d  %.3f", h, m, static_cast<double>(s)));
    int d = 0, dmin = 0, dsec = 0;
    SplitDec(std::abs(dec), &d, &dmin, &dsec);
    // The sign is taken from the precessed value, since precession can carry a point across the
    // equator. The fields now hold J2000 text that OnOK reads like typed input, and the chart
    // centre is untouched until then.
    SetControlText(this, 3601, FormatText(dec < 0 ? "-%0d  %0d  %0d" : "%0d  %0d  %0d", d, dmin, dsec));
}

void CSetCenterCoordinatesDlg::OnKeypad(int32_t id)
{
    // Whatever value other than 4 the target holds, the key goes to the Dec field.
    const int32_t field = g_centreEntryField == 4 ? 3600 : 3601;
    if (id >= 3500 && id <= 3509)
        ApplyKeypad(this, field, kKeyAppend, static_cast<char>('0' + (id - 3500)));
    else if (id == 3510)
        ApplyKeypad(this, field, kKeyAppend, ' ');
    else if (id == 3511)
        ApplyKeypad(this, field, kKeyAppend, '-');
    else if (id == 3512)
        ApplyKeypad(this, field, kKeyAppend, '.');
    else if (id == 3513)
        ApplyKeypad(this, field, kKeyBack, 0);
    else if (id == 3514)
        ApplyKeypad(this, field, kKeyClear, 0);
}

void CSetCenterCoordinatesDlg::OnEditRa()
{
    // Set directly as well as through the event filter, because focusing an edit that already has
    // the focus sends no new FocusIn event.
    g_centreEntryField = 4;
    FocusDlgItemSelectAll(this, 3600);
}

void CSetCenterCoordinatesDlg::OnEditDec()
{
    g_centreEntryField = 5;
    FocusDlgItemSelectAll(this, 3601);
}

int32_t CSetCenterCoordinatesDlg::OnOK()
{
    float rh = 0, rm = 0, rs = 0, dd = 0, dm = 0, ds = 0;
    int sign = 1;
    if (ReadRaDecControls(this, 3600, 3601, &rh, &rm, &rs, &dd, &dm, &ds, &sign) == 0)
        return kDialogStaysOpen;
    int32_t dec = 0;
    (void)FieldValueToInt(static_cast<double>(dd) * 3600.0 + static_cast<double>(dm) * 60.0 + static_cast<double>(ds),
                          -323940, 323940, &dec);   // bounded by ReadRaDecControls
    // RA goes back to seconds of time and Dec to signed whole arc seconds: "-0  30  0" yields 1800
    // with sign -1, hence -1800. The limit 323940 used above is 89 degrees 59 minutes.
    SetChartCentre(rh * 3600.0f + rm * 60.0f + rs, dec * (sign < 0 ? -1 : 1));
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSetCenterCoordinatesDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Select Epoch ---

CSelectEpochDlg::CSelectEpochDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Epoch"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Equinox to precess from:"), this));
    AddEdit(this, layout, 3600);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CSelectEpochDlg::OnInitDialog() { SetControlText(this, 3600, FormatText("%.1f", static_cast<double>(g_entryEpoch))); }

int32_t CSelectEpochDlg::OnOK()
{
    const std::string text = ReadText(this, 3600, kEpochEditLimit);
    float epoch = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &epoch) != 1) {
        Reject(this, 3600, "Invalid value for Equinox.");
        return kDialogStaysOpen;
    }
    // The bounds themselves are allowed, and the negated form also turns away NaN, which sscanf
    // can produce from the text "nan".
    if (!(epoch >= kMinEpoch && epoch <= kMaxEpoch)) {
        Reject(this, 3600, "Equinox is out of range.");
        return kDialogStaysOpen;
    }
    // This global is the dialog's result: OnPrecess reads it after the dialog closes, and it is
    // also the value offered the next time. It is written after both checks, so a refused entry
    // leaves it alone.
    g_entryEpoch = epoch;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSelectEpochDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Zoom / Preset Field Options ---

CZoomPresetFieldOptionsDlg::CZoomPresetFieldOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zoom / Preset Field Options"));
    auto* layout = new QVBoxLayout(this);
    // One row per factor: its caption, edit number, first radio number and the three radio
    // captions. OnRadio copies a caption into the edit, so each caption must itself be a number
    // that ReadZoomFactor accepts.
    const struct {
        const char* caption;
        int32_t field;
        int32_t firstRadio;
        const char* radios[3];
    } groups[2] = {{"Auto Zoom  x", 3610, 3500, {"0.25", "0.33", "0.5"}},
                   {"Auto Mooz  x", 3611, 3600, {"4.0", "3.0", "2.0"}}};
    for (const auto& g : groups) {
        auto* box = new QWidget(this);   // keeps each trio of radios exclusive on its own
        auto* row = new QHBoxLayout(box);
        row->addWidget(new QLabel(QString::fromLatin1(g.caption), box));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::number(g.field));
        row->addWidget(edit);
        for (int32_t i = 0; i < 3; ++i) {
            auto* r = AddRadioButton(box, row, g.radios[i], g.firstRadio + i);
            const int32_t id = g.firstRadio + i;
            // The number is captured by value because groups is local to the constructor and g
            // cannot be used once it returns.
            connect(r, &QRadioButton::clicked, this, [this, id] { OnRadio(id); });
        }
        layout->addWidget(box);
    }
    AddCheckBox(this, layout, "Confirm Before Zooming", 3612);
    layout->addWidget(new QLabel(QStringLiteral("Preset Field Sizes   d    m    s"), this));
    for (auto [id, caption] : {std::pair{3700, "Field Size 1"}, std::pair{3701, "Field Size 2"}}) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QString::fromLatin1(caption), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        row->addWidget(edit);
        layout->addLayout(row);
    }
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CZoomPresetFieldOptionsDlg::OnInitDialog()
{
    SetControlText(this, 3610, FormatText("%.1f", static_cast<double>(ViewParams.autoZoomFactor)));
    // Despite its general name, zoomFactor is the Mooz factor of field 3611, while autoZoomFactor
    // belongs to 3610. OnOK stores them in the same pairing.
    SetControlText(this, 3611, FormatText("%.1f", static_cast<double>(ViewParams.zoomFactor)));
    SetControlChecked(this, 3612, GlobalParams.confirmZoom != 0);
    const Dms p1 = SplitDms(ViewParams.presetField1);
    const Dms p2 = SplitDms(ViewParams.presetField2);
    // Same order and spacing as typed input, so an untouched field is read back by ReadFieldSize:
    // 3600 arc seconds appear as "1  00  00".
    SetControlText(this, 3700, FormatText("%0d  %02d  %02d", p1.d, p1.m, p1.s));
    SetControlText(this, 3701, FormatText("%0d  %02d  %02d", p2.d, p2.m, p2.s));
}

// Uses the clicked radio's caption as the new field text. The two number ranges are exactly those
// created in the constructor, so the lookup finds a button, and other numbers are ignored.
void CZoomPresetFieldOptionsDlg::OnRadio(int32_t id)
{
    if (id >= 3500 && id <= 3502)
        SetControlText(this, 3610, UnicodeToCp1252(qobject_cast<QAbstractButton*>(DialogControl(this, id))->text()));
    else if (id >= 3600 && id <= 3602)
        SetControlText(this, 3611, UnicodeToCp1252(qobject_cast<QAbstractButton*>(DialogControl(this, id))->text()));
}

int32_t CZoomPresetFieldOptionsDlg::OnOK()
{
    // Every field is checked before anything is stored, so a rejected field
    // followed by Cancel leaves all four settings as they were.
    float preset1 = 0.0f, preset2 = 0.0f, zoom = 0.0f, mooz = 0.0f;
    // The checks stop at the first failure, so the user sees one message at a time, with the focus
    // on the field it concerns. The order is both presets, then zoom, then mooz.
    if (!ReadFieldSize(this, 3700, &preset1) || !ReadFieldSize(this, 3701, &preset2))
        return kDialogStaysOpen;
    if (!ReadZoomFactor(this, 3610, "Invalid value for Zoom Preset.", "Zoom Preset is out of range.", &zoom))
        return kDialogStaysOpen;
    if (!ReadZoomFactor(this, 3611, "Invalid value for Mooz Preset.", "Mooz Preset is out of range.", &mooz))
        return kDialogStaysOpen;
    ViewParams.presetField1 = preset1;
    ViewParams.presetField2 = preset2;
    ViewParams.autoZoomFactor = zoom;
    ViewParams.zoomFactor = mooz;
    GlobalParams.confirmZoom = IsControlChecked(this, 3612) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CZoomPresetFieldOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Zoom Field? ---

CZoomFieldDlg::CZoomFieldDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zoom Field?"));
    auto* layout = new QVBoxLayout(this);
    // The question stands in the body too: many window managers shorten or
    // hide a small dialog's title.
    auto* question = new QLabel(QStringLiteral("Zoom Field?"), this);
    question->setObjectName(QStringLiteral("1000"));
    layout->addWidget(question);
    AddCheckBox(this, layout, "Do not confirm anymore", 3500);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever, "Yes", "No");
    // These ways of closing go through QDialog::reject and not through OnCancel, so without this
    // connection the check box would be lost.
    connect(this, &QDialog::rejected, this, [this] {   // Esc and the title bar's close
        GlobalParams.confirmZoom = IsControlChecked(this, 3500) ? 0 : 1;
    });
}

// A ticked box means "stop asking", the reverse of confirmZoom, hence 0 when checked and 1 when
// clear.
int32_t CZoomFieldDlg::OnOK()
{
    GlobalParams.confirmZoom = IsControlChecked(this, 3500) ? 0 : 1;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CZoomFieldDlg::OnCancel()
{
    // Answering No still stores the check box, unlike Cancel in the other dialogs, which changes
    // no setting.
    GlobalParams.confirmZoom = IsControlChecked(this, 3500) ? 0 : 1;
    done(kDialogCancel);
    return kDialogCancel;
}

// Asks each time it is called, without looking at confirmZoom itself, so honouring that setting is
// left to the caller. An answer other than OK counts as no.
int32_t ConfirmZoomField()
{
    CZoomFieldDlg dialog(g_mainFrameHwnd);
    return RunModalDialog(dialog) == kDialogOk ? 1 : 0;
}

// --- Pan Overlap ---

namespace {
// A number minus 3500 is the overlap in tenths, so 3502 means 0.2. The gap at 3507 is why the
// loops walk this list instead of counting.
constexpr int32_t kOverlapRadios[9] = {3500, 3501, 3502, 3503, 3504, 3505, 3506, 3508, 3509};
}

CPanOverlapDlg::CPanOverlapDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pan Overlap"));
    auto* layout = new QVBoxLayout(this);
    for (int32_t id : kOverlapRadios)
        layout->addWidget(MakeRadio(this, QString::fromLatin1(FormatText(" 0.%d", id - 3500).c_str()), id));
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CPanOverlapDlg::OnInitDialog()
{
    // The step is one minus the overlap, so 0.8 gives n = 8 and radio 3502. Multiplying by 10.1
    // instead of 10 leaves a margin, so that a float just under a tenth does not truncate to the
    // number below: 0.8 becomes 8.08.
    const int32_t n = static_cast<int32_t>(ViewParams.panStep * 10.1f);
    SetControlChecked(this, 3510 - n, true);   // no radio for a step that matches none
}

int32_t CPanOverlapDlg::OnOK()
{
    for (int32_t id : kOverlapRadios) {
        if (IsControlChecked(this, id)) {
            // The reverse of OnInitDialog: radio 3509 means overlap 0.9 and stores a step of about
            // 0.1, within float rounding.
            ViewParams.panStep = 1.0f - static_cast<float>(id - 3500) * 0.1f;
            break;
        }
    }
    // With nothing checked the stored step stays (made sane), rather than a
    // step computed from no selection at all.
    ViewParams.panStep = SanePanStep(ViewParams.panStep);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CPanOverlapDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}
