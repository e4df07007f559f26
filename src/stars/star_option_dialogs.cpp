#include "stars/star_option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <string>

#include "chart/projection.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/magnitude_range.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/ui_helpers.h"

int32_t g_savedFaintMag = 0;

namespace {

constexpr int32_t kMagLowest = -20;     // -2.0
constexpr int32_t kMagHighest = 254;    // 25.4
constexpr int32_t kSepLowest = 1;       // 0.1"
constexpr int32_t kSepHighest = 36000;  // 3600.0"
constexpr float kCurrentField = -1.0f;  // ApplyAutoMagnitudeLimits: the field of the chart

// Controls shared by both dialogs.
enum : int32_t {
    kIdAuto = 3510,
    kIdManual = 3511,
    kIdBright = 3508,
    kIdFaint = 3509,
    kIdBrightCaption = 3600,
    kIdFaintCaption = 3601,
    kIdBrightNote = 3602,
    kIdFaintNote = 3603,
};

QWidget* Control(QWidget* dialog, int32_t id)
{
    return DialogControl(dialog, id);
}

bool IsChecked(QWidget* dialog, int32_t id)
{
    auto* b = qobject_cast<QAbstractButton*>(Control(dialog, id));
    return b != nullptr && b->isChecked();
}

void SetChecked(QWidget* dialog, int32_t id, bool on)
{
    if (auto* b = qobject_cast<QAbstractButton*>(Control(dialog, id)))
        b->setChecked(on);
}

void Enable(QWidget* dialog, int32_t id, bool on)
{
    if (QWidget* w = Control(dialog, id))
        w->setEnabled(on);
}

void SetTenths(QWidget* dialog, int32_t id, int32_t tenths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    if (auto* e = qobject_cast<QLineEdit*>(Control(dialog, id)))
        e->setText(QString::fromLatin1(text));
}

template <class W>
W* Named(W* w, int32_t id)
{
    w->setObjectName(QString::number(id));
    return w;
}

QCheckBox* Check(QWidget* parent, QLayout* layout, const char* text, int32_t id)
{
    auto* c = Named(new QCheckBox(QString::fromLatin1(text), parent), id);
    layout->addWidget(c);
    return c;
}

QRadioButton* Radio(QWidget* parent, QLayout* layout, const char* text, int32_t id)
{
    auto* r = Named(new QRadioButton(QString::fromLatin1(text), parent), id);
    layout->addWidget(r);
    return r;
}

// A caption, an edit and a note in one row.
void EditRow(QWidget* parent, QBoxLayout* layout, const char* caption, int32_t captionId, int32_t editId,
             const char* note, int32_t noteId)
{
    auto* row = new QHBoxLayout();
    if (captionId != 0)
        row->addWidget(Named(new QLabel(QString::fromLatin1(caption), parent), captionId));
    else
        row->addWidget(new QLabel(QString::fromLatin1(caption), parent));
    auto* edit = Named(new QLineEdit(parent), editId);
    edit->setMaxLength(10);
    row->addWidget(edit);
    if (noteId != 0)
        row->addWidget(Named(new QLabel(QString::fromLatin1(note), parent), noteId));
    else
        row->addWidget(new QLabel(QString::fromLatin1(note), parent));
    layout->addLayout(row);
}

// The Auto / Manual radios and the two limit rows of the magnitude filter.
void MagnitudeFilterControls(QWidget* parent, QBoxLayout* layout)
{
    auto* modes = new QHBoxLayout();
    // Each radio pair is its own group: the filter target radios share the
    // same box.
    auto* group = new QButtonGroup(parent);
    group->addButton(Radio(parent, modes, "Auto  (adjusts for field size)", kIdAuto));
    group->addButton(Radio(parent, modes, "Manual  (fixed setting)", kIdManual));
    layout->addLayout(modes);
    EditRow(parent, layout, "Bright Limit", kIdBrightCaption, kIdBright, "(-2.0 to 25.4)", kIdBrightNote);
    EditRow(parent, layout, "Faint Limit", kIdFaintCaption, kIdFaint, "(-2.0 to 25.4)", kIdFaintNote);
}

void EnableLimitControls(QWidget* dialog, bool on)
{
    for (int32_t id : {kIdBrightCaption, kIdFaintCaption, kIdBrightNote, kIdFaintNote, kIdBright, kIdFaint})
        Enable(dialog, id, on);
}

template <class Dialog>
void AddOkCancel(Dialog* dialog, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout();
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), dialog), kDialogOk);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), dialog), kDialogCancel);
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnCancel(); });
}

// Shows an error and selects the field it names; returns 0 (the dialog stays).
int32_t Refuse(QWidget* dialog, const std::string& text, int32_t focus)
{
    (void)ShowMessage(text, kButtonsOk, kIconWarning);
    FocusDlgItemSelectAll(dialog, focus);
    return 0;
}

// The Auto button: switches mode flag M to 1 and shows the automatic faint
// limit at once; nothing while M is already 1.
void AutoClicked(QWidget* dialog, int32_t* mode, const int32_t* faint)
{
    if (*mode == 1)
        return;
    *mode = 1;
    ApplyAutoMagnitudeLimits(kCurrentField);
    SetTenths(dialog, kIdFaint, *faint);
    EnableLimitControls(dialog, false);
}

// The Manual button: M = 0 and the faint limit the dialog opened with.
void ManualClicked(QWidget* dialog, int32_t* mode, int32_t* faint)
{
    if (*mode == 0)
        return;
    *mode = 0;
    EnableLimitControls(dialog, true);
    *faint = g_savedFaintMag;
    SetTenths(dialog, kIdFaint, *faint);
}

// Variable Star Options controls.
enum : int32_t {
    kIdGcvs = 3500,
    kIdNsv = 3501,
    kIdLabelDesignation = 3502,
    kIdLabelRange = 3503,
    kIdLabelType = 3504,
    kIdScaleMin = 3505,
    kIdScaleMax = 3506,
    kIdFixedSize = 3507,
    kIdRefMin = 3512,
    kIdRefMax = 3513,
    kIdRefBoth = 3514,
    kIdSuppressUnknownVar = 3515,
    kIdHideLabels = 3516,
};

// Double Star Options controls.
enum : int32_t {
    kIdShowDoubles = 3500,
    kIdSuppressUnknownMag = 3501,
    kIdSuppressUnknownSep = 3502,
    kIdDoubleDesignation = 3504,
    kIdDoubleSeparation = 3505,
    kIdSepMin = 3506,
    kIdSepMax = 3507,
    kIdPrimary = 3512,
    kIdCompanion = 3513,
};

}  // namespace

// ---------------------------------------------------------------- variables

CVariableStarOptionsDlg::CVariableStarOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Variable Star Options"));
    auto* layout = new QVBoxLayout(this);
    auto* display = new QGroupBox(QStringLiteral("Display Options"), this);
    auto* displayLayout = new QHBoxLayout(display);
    auto* show = new QVBoxLayout();
    show->addWidget(new QLabel(QStringLiteral("Display"), display));
    Check(display, show, "GCVS", kIdGcvs);
    Check(display, show, "NSV  (Suspected)", kIdNsv);
    displayLayout->addLayout(show);
    auto* labels = new QVBoxLayout();
    labels->addWidget(new QLabel(QStringLiteral("Labels"), display));
    Check(display, labels, "Designation", kIdLabelDesignation);
    Check(display, labels, "Magnitude Range", kIdLabelRange);
    Check(display, labels, "Type", kIdLabelType);
    auto* hide = Check(display, labels, "Hide Labels", kIdHideLabels);
    connect(hide, &QCheckBox::toggled, this, [this] { OnHideLabels(); });
    displayLayout->addLayout(labels);
    auto* symbols = new QVBoxLayout();
    symbols->addWidget(new QLabel(QStringLiteral("Symbols"), display));
    Radio(display, symbols, "Scale to Minimum Mag", kIdScaleMin);
    Radio(display, symbols, "Scale to Maximum Mag", kIdScaleMax);
    Radio(display, symbols, "Fixed Size", kIdFixedSize);
    displayLayout->addLayout(symbols);
    layout->addWidget(display);

    auto* filter = new QGroupBox(QStringLiteral("Magnitude Filtering Options"), this);
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->addWidget(new QLabel(QStringLiteral("Filter Mode"), filter));
    MagnitudeFilterControls(filter, filterLayout);
    auto* reference = new QGroupBox(QStringLiteral("Magnitude Filter Reference"), filter);
    auto* referenceLayout = new QVBoxLayout(reference);
    Radio(reference, referenceLayout, "Minimum Magnitude", kIdRefMin);
    Radio(reference, referenceLayout, "Maximum Magnitude", kIdRefMax);
    Radio(reference, referenceLayout, "Both Minimum and Maximum ", kIdRefBoth);
    filterLayout->addWidget(reference);
    Check(filter, filterLayout, "Suppress If Magnitude Unknown", kIdSuppressUnknownVar);
    layout->addWidget(filter);
    connect(qobject_cast<QRadioButton*>(Control(this, kIdAuto)), &QRadioButton::clicked, this, [this] { OnAuto(); });
    connect(qobject_cast<QRadioButton*>(Control(this, kIdManual)), &QRadioButton::clicked, this,
            [this] { OnManual(); });
    AddOkCancel(this, layout);
}

void CVariableStarOptionsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    g_savedFaintMag = v.variableFaintMag;
    SetChecked(this, kIdGcvs, v.varShowGcvs != 0);
    SetChecked(this, kIdNsv, v.showNsv != 0);
    SetChecked(this, kIdLabelDesignation, v.varLabelDesignation != 0);
    SetChecked(this, kIdLabelRange, v.variableLabelMagRange != 0);
    SetChecked(this, kIdLabelType, v.variableLabelType != 0);
    SetChecked(this, kIdHideLabels, v.variableHideLabels != 0);
    SetChecked(this, v.varScaleToMin != 0 ? kIdScaleMin : v.varScaleToMax != 0 ? kIdScaleMax : kIdFixedSize, true);
    SetChecked(this, v.variableMagAuto != 0 ? kIdAuto : kIdManual, true);
    SetChecked(this, v.variableMagFilterMode == 1 ? kIdRefMax : v.variableMagFilterMode == 2 ? kIdRefBoth : kIdRefMin,
               true);
    SetChecked(this, kIdSuppressUnknownVar, v.varPlotUnknownMag == 0);
    SetTenths(this, kIdBright, v.variableBrightMag);
    SetTenths(this, kIdFaint, v.variableFaintMag);
    EnableLimitControls(this, v.variableMagAuto == 0);
    OnHideLabels();
}

void CVariableStarOptionsDlg::OnAuto()
{
    AutoClicked(this, &ViewParams.variableMagAuto, &ViewParams.variableFaintMag);
}

void CVariableStarOptionsDlg::OnManual()
{
    ManualClicked(this, &ViewParams.variableMagAuto, &ViewParams.variableFaintMag);
}

void CVariableStarOptionsDlg::OnHideLabels()
{
    const bool hidden = IsChecked(this, kIdHideLabels);
    for (int32_t id : {kIdLabelDesignation, kIdLabelRange, kIdLabelType})
        Enable(this, id, !hidden);
}

int32_t CVariableStarOptionsDlg::OnOK()
{
    const int32_t mode = IsChecked(this, kIdManual) ? 0 : 1;
    int32_t bright = 0;
    int32_t faint = 0;
    if (mode == 0) {
        char range[96];
        switch (ValidateMagnitudeRange(this, kIdBright, kIdFaint, kMagLowest, kMagHighest, &bright, &faint)) {
        case kMagRangeOk:
            break;
        case kMagRangeSecondInvalid:
            return Refuse(this, "Invalid value for Magnitude Faint Limit.", kIdFaint);
        case kMagRangeSecondOutOfRange:
            std::snprintf(range, sizeof range, "Mag Faint Limit is out of range\nValid range is %.1f to %.1f.", -2.0,
                          25.4);
            return Refuse(this, range, kIdFaint);
        case kMagRangeFirstInvalid:
            return Refuse(this, "Invalid value for Magnitude Bright Limit.", kIdBright);
        case kMagRangeFirstOutOfRange:
            std::snprintf(range, sizeof range, "Magnitude is out of range.\nValid range is %.1f to %.1f.", -2.0, 25.4);
            return Refuse(this, range, kIdBright);
        default:
            return Refuse(this, "Mag Bright Limit is less than Faint Limit.", kIdFaint);
        }
    }
    ViewParamsRecord& v = ViewParams;
    v.variableMagAuto = mode;
    if (mode == 0) {
        v.variableBrightMag = bright;
        v.variableFaintMag = faint;
    } else {
        ApplyAutoMagnitudeLimits(kCurrentField);
    }
    v.varShowGcvs = IsChecked(this, kIdGcvs) ? 1 : 0;
    if (v.varShowGcvs != 0 && g_haveGcvsData == 0)
        (void)ShowMessage("GCVS file cannot be found. Cannot display GCVS stars.", kButtonsOk, kIconWarning);
    v.showNsv = IsChecked(this, kIdNsv) ? 1 : 0;
    if (v.showNsv != 0 && g_nsvFilePresent == 0)
        (void)ShowMessage("NSV file cannot be found. Cannot display NSV stars.", kButtonsOk, kIconWarning);
    v.varLabelDesignation = IsChecked(this, kIdLabelDesignation) ? 1 : 0;
    v.variableLabelMagRange = IsChecked(this, kIdLabelRange) ? 1 : 0;
    v.variableLabelType = IsChecked(this, kIdLabelType) ? 1 : 0;
    v.variableMagFilterMode = IsChecked(this, kIdRefMax) ? 1 : IsChecked(this, kIdRefBoth) ? 2 : 0;
    v.varPlotUnknownMag = IsChecked(this, kIdSuppressUnknownVar) ? 0 : 1;
    v.variableHideLabels = IsChecked(this, kIdHideLabels) ? 1 : 0;
    v.varScaleToMin = IsChecked(this, kIdScaleMin) ? 1 : 0;
    v.varScaleToMax = IsChecked(this, kIdScaleMax) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CVariableStarOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// ------------------------------------------------------------------ doubles

CDoubleStarOptionsDlg::CDoubleStarOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Double Star Options"));
    auto* layout = new QVBoxLayout(this);
    Check(this, layout, "Display Double Stars", kIdShowDoubles);
    auto* labels = new QGroupBox(QStringLiteral("Labels"), this);
    auto* labelsLayout = new QHBoxLayout(labels);
    Check(labels, labelsLayout, "Designation", kIdDoubleDesignation);
    Check(labels, labelsLayout, "Separation", kIdDoubleSeparation);
    layout->addWidget(labels);
    auto* sep = new QGroupBox(QStringLiteral("Separation Filter  (arc-sec)"), this);
    auto* sepLayout = new QVBoxLayout(sep);
    EditRow(sep, sepLayout, "Minimum", 0, kIdSepMin, "(0.1 - 3600.0)", 0);
    EditRow(sep, sepLayout, "Maximum", 0, kIdSepMax, "(0.1 - 3600.0)", 0);
    Check(sep, sepLayout, "Suppress If Separation Unknown", kIdSuppressUnknownSep);
    layout->addWidget(sep);
    auto* mag = new QGroupBox(QStringLiteral("Magnitude Filter"), this);
    auto* magLayout = new QVBoxLayout(mag);
    MagnitudeFilterControls(mag, magLayout);
    magLayout->addWidget(new QLabel(QStringLiteral("Apply magnitude filter to:"), mag));
    auto* target = new QHBoxLayout();
    auto* targetGroup = new QButtonGroup(mag);
    targetGroup->addButton(Radio(mag, target, "Primary", kIdPrimary));
    targetGroup->addButton(Radio(mag, target, "Companion", kIdCompanion));
    magLayout->addLayout(target);
    Check(mag, magLayout, "Suppress If Magnitude Unknown", kIdSuppressUnknownMag);
    layout->addWidget(mag);
    connect(qobject_cast<QRadioButton*>(Control(this, kIdAuto)), &QRadioButton::clicked, this, [this] { OnAuto(); });
    connect(qobject_cast<QRadioButton*>(Control(this, kIdManual)), &QRadioButton::clicked, this,
            [this] { OnManual(); });
    AddOkCancel(this, layout);
}

void CDoubleStarOptionsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    g_savedFaintMag = v.doubleMagFaint;
    SetChecked(this, kIdShowDoubles, v.showDoubleStars != 0);
    SetChecked(this, kIdSuppressUnknownMag, v.doubleShowUnknownMag == 0);
    SetChecked(this, kIdSuppressUnknownSep, v.doubleShowUnknownSep == 0);
    SetChecked(this, kIdDoubleDesignation, v.doubleLabelDesignation != 0);
    SetChecked(this, kIdDoubleSeparation, v.doubleSepLabels != 0);
    SetTenths(this, kIdBright, v.doubleMagBright);
    SetTenths(this, kIdFaint, v.doubleMagFaint);
    SetChecked(this, v.doubleMagAuto != 0 ? kIdAuto : kIdManual, true);
    SetChecked(this, v.doubleMagPrimary != 0 ? kIdPrimary : kIdCompanion, true);
    SetTenths(this, kIdSepMin, static_cast<int32_t>(v.doubleSepMin));
    SetTenths(this, kIdSepMax, static_cast<int32_t>(v.doubleSepMax));
    EnableLimitControls(this, v.doubleMagAuto == 0);
}

void CDoubleStarOptionsDlg::OnAuto()
{
    AutoClicked(this, &ViewParams.doubleMagAuto, &ViewParams.doubleMagFaint);
}

void CDoubleStarOptionsDlg::OnManual()
{
    ManualClicked(this, &ViewParams.doubleMagAuto, &ViewParams.doubleMagFaint);
}

int32_t CDoubleStarOptionsDlg::OnOK()
{
    static const std::string kMin = "Minimum Separation";
    static const std::string kMax = "Maximum Separation";
    static const std::string kInvalid = "Invalid value for ";
    static const std::string kOutOfRange = " is out of range";
    int32_t sepMin = 0;
    int32_t sepMax = 0;
    switch (ValidateMagnitudeRange(this, kIdSepMin, kIdSepMax, kSepLowest, kSepHighest, &sepMin, &sepMax)) {
    case kMagRangeOk:
        break;
    case kMagRangeFirstInvalid:
        return Refuse(this, kInvalid + kMin, kIdSepMin);
    case kMagRangeFirstOutOfRange:
        return Refuse(this, kMin + kOutOfRange, kIdSepMin);
    case kMagRangeSecondInvalid:
        return Refuse(this, kInvalid + kMax, kIdSepMax);
    case kMagRangeSecondOutOfRange:
        return Refuse(this, kMax + kOutOfRange, kIdSepMax);
    default:
        return Refuse(this, kMax + " is less than " + kMin, kIdSepMax);
    }
    // The mode and the filter target are stored only once every check has
    // passed, so a refused OK followed by Cancel changes nothing.
    const int32_t mode = IsChecked(this, kIdManual) ? 0 : 1;
    int32_t bright = 0;
    int32_t faint = 0;
    if (mode == 0) {
        static const std::string kBright = "Mag Bright Limit";
        static const std::string kFaint = "Mag Faint Limit";
        switch (ValidateMagnitudeRange(this, kIdBright, kIdFaint, kMagLowest, kMagHighest, &bright, &faint)) {
        case kMagRangeOk:
            break;
        case kMagRangeFirstInvalid:
            return Refuse(this, kInvalid + kBright, kIdBright);
        case kMagRangeFirstOutOfRange:
            return Refuse(this, kBright + kOutOfRange, kIdBright);
        case kMagRangeSecondInvalid:
            return Refuse(this, kInvalid + kFaint, kIdFaint);
        case kMagRangeSecondOutOfRange:
            return Refuse(this, kFaint + kOutOfRange, kIdFaint);
        default:
            return Refuse(this, "Mag Bright Limit is less than Faint Limit.", kIdFaint);
        }
    }
    ViewParamsRecord& v = ViewParams;
    v.doubleMagAuto = mode;
    v.doubleMagPrimary = IsChecked(this, kIdCompanion) ? 0 : 1;
    if (mode == 1) {
        ApplyAutoMagnitudeLimits(kCurrentField);
    } else {
        v.doubleMagBright = bright;
        v.doubleMagFaint = faint;
    }
    v.doubleSepMin = static_cast<uint32_t>(sepMin);
    v.doubleSepMax = static_cast<uint32_t>(sepMax);
    v.showDoubleStars = IsChecked(this, kIdShowDoubles) ? 1 : 0;
    if (v.showDoubleStars != 0 && g_wdsFilePresent == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "File %s not found.\nCannot display %s.", "WDS.BIN", "Double Stars");
        (void)ShowMessage(text, kButtonsOk, kIconWarning);
    }
    v.doubleShowUnknownMag = IsChecked(this, kIdSuppressUnknownMag) ? 0 : 1;
    v.doubleShowUnknownSep = IsChecked(this, kIdSuppressUnknownSep) ? 0 : 1;
    v.doubleLabelDesignation = IsChecked(this, kIdDoubleDesignation) ? 1 : 0;
    v.doubleSepLabels = IsChecked(this, kIdDoubleSeparation) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CDoubleStarOptionsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// -------------------------------------------------------------- star labels

namespace {

constexpr int32_t kStarMagLowest = -21;   // -2.1
constexpr int32_t kStarMagHighest = 160;  // 16.0

enum : int32_t {
    kIdLabelBayer = 3500,
    kIdLabelFlamsteed = 3501,
    kIdLabelSao = 3502,
    kIdLabelGsc = 3503,
    kIdLabelNames = 3504,
    kIdLabelMags = 3505,
    kIdLabelHide = 3506,
    kIdStarBright = 3600,
    kIdStarFaint = 3601,
    kIdStarBrightCaption = 3602,
    kIdStarFaintCaption = 3603,
    kIdStarStep = 3604,
    kIdPresetFirst = 3500,
    kIdPresetLast = 3517,
    kIdStarAuto = 1080,
    kIdStarManual = 1081,
};

const char* const kPresets[] = {"6.0",  "7.0",  "8.0",  "9.0",  "9.4",  "10.0", "10.4", "11.0", "11.4",
                                "12.0", "12.4", "13.0", "13.4", "14.0", "14.4", "15.0", "15.4", "16.0"};

// The five messages of the star limit fields (bright 3600, faint 3601);
// kMagRangeOk gives 1 (go on), anything else 0 after the message.
int32_t CheckStarLimits(QWidget* dialog, int32_t* bright, int32_t* faint)
{
    char range[96];
    switch (ValidateMagnitudeRange(dialog, kIdStarBright, kIdStarFaint, kStarMagLowest, kStarMagHighest, bright,
                                   faint)) {
    case kMagRangeOk:
        return 1;
    case kMagRangeSecondInvalid:
        return Refuse(dialog, "Invalid value for Magnitude Faint Limit.", kIdStarFaint);
    case kMagRangeSecondOutOfRange:
        std::snprintf(range, sizeof range, "Mag Faint Limit is out of range\nValid range is %.1f to %.1f.", -2.1, 16.0);
        return Refuse(dialog, range, kIdStarFaint);
    case kMagRangeFirstInvalid:
        return Refuse(dialog, "Invalid value for Magnitude Bright Limit.", kIdStarBright);
    case kMagRangeFirstOutOfRange:
        std::snprintf(range, sizeof range, "Magnitude is out of range.\nValid range is %.1f to %.1f.", -2.1, 16.0);
        return Refuse(dialog, range, kIdStarBright);
    default:
        return Refuse(dialog, "Mag Bright Limit is less than Faint Limit.", kIdStarFaint);
    }
}

void EnableStarLimitControls(QWidget* dialog, bool on)
{
    for (int32_t id = kIdPresetFirst; id <= kIdPresetLast; ++id)
        Enable(dialog, id, on);
    for (int32_t id : {kIdStarBright, kIdStarFaint, kIdStarBrightCaption, kIdStarFaintCaption})
        Enable(dialog, id, on);
}

}  // namespace

CStarLabelsDlg::CStarLabelsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Star Labels"));
    auto* layout = new QVBoxLayout(this);
    Check(this, layout, "Bayer Letter", kIdLabelBayer);
    Check(this, layout, "Flamsteed Number", kIdLabelFlamsteed);
    Check(this, layout, "SAO Number", kIdLabelSao);
    Check(this, layout, "GSC ID", kIdLabelGsc);
    Check(this, layout, "Common Names", kIdLabelNames);
    Check(this, layout, "Magnitudes ", kIdLabelMags);
    Check(this, layout, "Hide Star ID Labels", kIdLabelHide);
    auto* limits = new QGroupBox(QStringLiteral("Magnitude Limits for Labels"), this);
    auto* limitsLayout = new QVBoxLayout(limits);
    EditRow(limits, limitsLayout, "Bright Limit", 0, kIdStarBright, "", 0);
    EditRow(limits, limitsLayout, "Faint Limit", 0, kIdStarFaint, "", 0);
    layout->addWidget(limits);
    AddOkCancel(this, layout);
}

void CStarLabelsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    SetTenths(this, kIdStarBright, v.starLabelMagBright);
    SetTenths(this, kIdStarFaint, v.starLabelFaintMag);
    SetChecked(this, kIdLabelBayer, v.starBayerLabels != 0);
    SetChecked(this, kIdLabelFlamsteed, v.starLabelFlamsteed != 0);
    SetChecked(this, kIdLabelSao, v.starLabelSao != 0);
    SetChecked(this, kIdLabelGsc, v.starLabelGscId != 0);
    SetChecked(this, kIdLabelNames, v.starLabelCommonNames != 0);
    SetChecked(this, kIdLabelMags, v.starLabelMagnitudes != 0);
    SetChecked(this, kIdLabelHide, v.starHideIdLabels != 0);
}

int32_t CStarLabelsDlg::OnOK()
{
    int32_t bright = 0;
    int32_t faint = 0;
    if (CheckStarLimits(this, &bright, &faint) == 0)
        return 0;
    ViewParamsRecord& v = ViewParams;
    v.starLabelMagBright = bright;
    v.starLabelFaintMag = faint;
    v.starBayerLabels = IsChecked(this, kIdLabelBayer) ? 1 : 0;
    v.starLabelFlamsteed = IsChecked(this, kIdLabelFlamsteed) ? 1 : 0;
    v.starLabelSao = IsChecked(this, kIdLabelSao) ? 1 : 0;
    v.starLabelGscId = IsChecked(this, kIdLabelGsc) ? 1 : 0;
    v.starLabelCommonNames = IsChecked(this, kIdLabelNames) ? 1 : 0;
    v.starLabelMagnitudes = IsChecked(this, kIdLabelMags) ? 1 : 0;
    v.starHideIdLabels = IsChecked(this, kIdLabelHide) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CStarLabelsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

CStarMagnitudeLimitsDlg::CStarMagnitudeLimitsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Star Magnitude Limits"));
    auto* layout = new QVBoxLayout(this);
    EditRow(this, layout, "Bright Limit", kIdStarBrightCaption, kIdStarBright, "", 0);
    EditRow(this, layout, "Faint Limit", kIdStarFaintCaption, kIdStarFaint, "", 0);
    auto* presets = new QGridLayout();
    auto* presetGroup = new QButtonGroup(this);
    for (int32_t id = kIdPresetFirst; id <= kIdPresetLast; ++id) {
        auto* radio = Named(new QRadioButton(QString::fromLatin1(kPresets[id - kIdPresetFirst]), this), id);
        presetGroup->addButton(radio);
        presets->addWidget(radio, (id - kIdPresetFirst) % 6, (id - kIdPresetFirst) / 6);
        connect(radio, &QRadioButton::clicked, this, [this, id] { OnPreset(id); });
    }
    layout->addLayout(presets);
    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modeLayout = new QHBoxLayout(mode);
    auto* modeGroup = new QButtonGroup(mode);
    modeGroup->addButton(Radio(mode, modeLayout, "Auto (adjusts for field size)", kIdStarAuto));
    modeGroup->addButton(Radio(mode, modeLayout, "Manual  (static setting)", kIdStarManual));
    layout->addWidget(mode);
    layout->addWidget(new QLabel(QStringLiteral("Magnitude step for making\nincremental changes in mag\n"
                                                "limit using hotkey or toolbar"),
                                 this));
    auto* step = Named(new QLineEdit(this), kIdStarStep);
    layout->addWidget(step);
    connect(qobject_cast<QRadioButton*>(Control(this, kIdStarAuto)), &QRadioButton::clicked, this,
            [this] { OnAuto(); });
    connect(qobject_cast<QRadioButton*>(Control(this, kIdStarManual)), &QRadioButton::clicked, this,
            [this] { OnManual(); });
    AddOkCancel(this, layout);
}

void CStarMagnitudeLimitsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    g_savedFaintMag = v.starFaintMag;
    SetTenths(this, kIdStarFaint, v.starFaintMag);
    SetTenths(this, kIdStarBright, v.starBrightMag);
    SetTenths(this, kIdStarStep, v.starMagStep);
    SetChecked(this, v.starMagAuto == 1 ? kIdStarAuto : kIdStarManual, true);
    EnableStarLimitControls(this, v.starMagAuto != 1);
}

void CStarMagnitudeLimitsDlg::OnAuto()
{
    if (ViewParams.starMagAuto == 1)
        return;
    ViewParams.starMagAuto = 1;
    ApplyAutoMagnitudeLimits(kCurrentField);
    SetTenths(this, kIdStarFaint, ViewParams.starFaintMag);
    EnableStarLimitControls(this, false);
}

void CStarMagnitudeLimitsDlg::OnManual()
{
    if (ViewParams.starMagAuto == 0)
        return;
    ViewParams.starMagAuto = 0;
    EnableStarLimitControls(this, true);
    ViewParams.starFaintMag = g_savedFaintMag;
    SetTenths(this, kIdStarFaint, ViewParams.starFaintMag);
}

void CStarMagnitudeLimitsDlg::OnPreset(int32_t id)
{
    if (auto* e = qobject_cast<QLineEdit*>(Control(this, kIdStarFaint)))
        e->setText(QString::fromLatin1(kPresets[id - kIdPresetFirst]));
}

int32_t CStarMagnitudeLimitsDlg::OnOK()
{
    auto* stepEdit = qobject_cast<QLineEdit*>(Control(this, kIdStarStep));
    const std::string stepText = stepEdit == nullptr ? std::string() : stepEdit->text().left(19).toStdString();
    float step = 0.0f;
    if (std::sscanf(stepText.c_str(), "%f", &step) != 1 || std::isnan(step))
        return Refuse(this, "Invalid value for magnitude.", kIdStarStep);
    if (step < 0.09999f || step > 10.0001f) {
        char text[96];
        std::snprintf(text, sizeof text, "Value is out of range.\nValid range is %s to %s.", "0.1", "10.0");
        return Refuse(this, text, kIdStarStep);
    }
    const int32_t stepTenths = static_cast<int32_t>((step + 0.01) * 10.0);
    const int32_t mode = IsChecked(this, kIdStarAuto) ? 1 : 0;
    int32_t bright = 0;
    int32_t faint = 0;
    if (mode == 0 && CheckStarLimits(this, &bright, &faint) == 0)
        return 0;
    ViewParamsRecord& v = ViewParams;
    v.starMagAuto = mode;
    if (mode == 0) {
        v.starBrightMag = bright;
        v.starFaintMag = faint;
    }
    v.starMagStep = stepTenths;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CStarMagnitudeLimitsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}
