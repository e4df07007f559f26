#include "stars/star_option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/projection.h"
#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/choose_colour.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/magnitude_range.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/star_lists.h"
#include "ui/progress_dialogs.h"
#include "ui/ui_helpers.h"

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

void Enable(QWidget* dialog, int32_t id, bool on)
{
    if (QWidget* w = DialogControl(dialog, id))
        w->setEnabled(on);
}

void SetTenths(QWidget* dialog, int32_t id, int32_t tenths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    if (auto* e = FindControl<QLineEdit>(dialog, id))
        e->setText(QString::fromLatin1(text));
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
    group->addButton(AddRadioButton(parent, modes, "Auto  (adjusts for field size)", kIdAuto));
    group->addButton(AddRadioButton(parent, modes, "Manual  (fixed setting)", kIdManual));
    layout->addLayout(modes);
    EditRow(parent, layout, "Bright Limit", kIdBrightCaption, kIdBright, "(-2.0 to 25.4)", kIdBrightNote);
    EditRow(parent, layout, "Faint Limit", kIdFaintCaption, kIdFaint, "(-2.0 to 25.4)", kIdFaintNote);
}

void EnableLimitControls(QWidget* dialog, bool on)
{
    for (int32_t id : {kIdBrightCaption, kIdFaintCaption, kIdBrightNote, kIdFaintNote, kIdBright, kIdFaint})
        Enable(dialog, id, on);
}

// Shows an error and selects the field it names; returns 0 (the dialog stays).
// The most bytes a USNO folder or list path may take in global.ovp's
// 260-byte fields, leaving room for the NUL that ends it there.
constexpr size_t kUsnoPathBytes = kGlobalPathLength - 1;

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
    AddCheckBox(display, show, "GCVS", kIdGcvs);
    AddCheckBox(display, show, "NSV  (Suspected)", kIdNsv);
    displayLayout->addLayout(show);
    auto* labels = new QVBoxLayout();
    labels->addWidget(new QLabel(QStringLiteral("Labels"), display));
    AddCheckBox(display, labels, "Designation", kIdLabelDesignation);
    AddCheckBox(display, labels, "Magnitude Range", kIdLabelRange);
    AddCheckBox(display, labels, "Type", kIdLabelType);
    auto* hide = AddCheckBox(display, labels, "Hide Labels", kIdHideLabels);
    connect(hide, &QCheckBox::toggled, this, [this] { OnHideLabels(); });
    displayLayout->addLayout(labels);
    auto* symbols = new QVBoxLayout();
    symbols->addWidget(new QLabel(QStringLiteral("Symbols"), display));
    AddRadioButton(display, symbols, "Scale to Minimum Mag", kIdScaleMin);
    AddRadioButton(display, symbols, "Scale to Maximum Mag", kIdScaleMax);
    AddRadioButton(display, symbols, "Fixed Size", kIdFixedSize);
    displayLayout->addLayout(symbols);
    layout->addWidget(display);

    auto* filter = new QGroupBox(QStringLiteral("Magnitude Filtering Options"), this);
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->addWidget(new QLabel(QStringLiteral("Filter Mode"), filter));
    MagnitudeFilterControls(filter, filterLayout);
    auto* reference = new QGroupBox(QStringLiteral("Magnitude Filter Reference"), filter);
    auto* referenceLayout = new QVBoxLayout(reference);
    AddRadioButton(reference, referenceLayout, "Minimum Magnitude", kIdRefMin);
    AddRadioButton(reference, referenceLayout, "Maximum Magnitude", kIdRefMax);
    AddRadioButton(reference, referenceLayout, "Both Minimum and Maximum ", kIdRefBoth);
    filterLayout->addWidget(reference);
    AddCheckBox(filter, filterLayout, "Suppress If Magnitude Unknown", kIdSuppressUnknownVar);
    layout->addWidget(filter);
    connect(FindControl<QRadioButton>(this, kIdAuto), &QRadioButton::clicked, this, [this] { OnAuto(); });
    connect(FindControl<QRadioButton>(this, kIdManual), &QRadioButton::clicked, this,
            [this] { OnManual(); });
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CVariableStarOptionsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    g_savedFaintMag = v.variableFaintMag;
    SetControlChecked(this, kIdGcvs, v.varShowGcvs != 0);
    SetControlChecked(this, kIdNsv, v.showNsv != 0);
    SetControlChecked(this, kIdLabelDesignation, v.varLabelDesignation != 0);
    SetControlChecked(this, kIdLabelRange, v.variableLabelMagRange != 0);
    SetControlChecked(this, kIdLabelType, v.variableLabelType != 0);
    SetControlChecked(this, kIdHideLabels, v.variableHideLabels != 0);
    SetControlChecked(this, v.varScaleToMin != 0 ? kIdScaleMin : v.varScaleToMax != 0 ? kIdScaleMax : kIdFixedSize,
                      true);
    SetControlChecked(this, v.variableMagAuto != 0 ? kIdAuto : kIdManual, true);
    SetControlChecked(this,
                      v.variableMagFilterMode == 1   ? kIdRefMax
                      : v.variableMagFilterMode == 2 ? kIdRefBoth
                                                     : kIdRefMin,
                      true);
    SetControlChecked(this, kIdSuppressUnknownVar, v.varPlotUnknownMag == 0);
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
    const bool hidden = IsControlChecked(this, kIdHideLabels);
    for (int32_t id : {kIdLabelDesignation, kIdLabelRange, kIdLabelType})
        Enable(this, id, !hidden);
}

int32_t CVariableStarOptionsDlg::OnOK()
{
    const int32_t mode = IsControlChecked(this, kIdManual) ? 0 : 1;
    int32_t bright = 0;
    int32_t faint = 0;
    if (mode == 0) {
        char range[96];
        switch (ValidateMagnitudeRange(this, kIdBright, kIdFaint, kMagLowest, kMagHighest, &bright, &faint)) {
        case kMagRangeOk:
            break;
        case kMagSecondNotANumber:
            return Refuse(this, "Invalid value for Magnitude Faint Limit.", kIdFaint);
        case kMagSecondOutOfRange:
            std::snprintf(range, sizeof range, "Mag Faint Limit is out of range\nValid range is %.1f to %.1f.", -2.0,
                          25.4);
            return Refuse(this, range, kIdFaint);
        case kMagFirstNotANumber:
            return Refuse(this, "Invalid value for Magnitude Bright Limit.", kIdBright);
        case kMagFirstOutOfRange:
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
    v.varShowGcvs = IsControlChecked(this, kIdGcvs) ? 1 : 0;
    if (v.varShowGcvs != 0 && g_haveGcvsData == 0)
        (void)ShowMessage("GCVS file cannot be found. Cannot display GCVS stars.", kButtonsOk, kIconWarning);
    v.showNsv = IsControlChecked(this, kIdNsv) ? 1 : 0;
    if (v.showNsv != 0 && g_nsvFilePresent == 0) {
        // Nothing could be drawn: the tick is taken back so that the menu,
        // the toolbar and the saved view do not claim a layer that is not there.
        (void)ShowMessage("NSV file cannot be found. Cannot display NSV stars.", kButtonsOk, kIconWarning);
        v.showNsv = 0;
    }
    v.varLabelDesignation = IsControlChecked(this, kIdLabelDesignation) ? 1 : 0;
    v.variableLabelMagRange = IsControlChecked(this, kIdLabelRange) ? 1 : 0;
    v.variableLabelType = IsControlChecked(this, kIdLabelType) ? 1 : 0;
    v.variableMagFilterMode = IsControlChecked(this, kIdRefMax) ? 1 : IsControlChecked(this, kIdRefBoth) ? 2 : 0;
    v.varPlotUnknownMag = IsControlChecked(this, kIdSuppressUnknownVar) ? 0 : 1;
    v.variableHideLabels = IsControlChecked(this, kIdHideLabels) ? 1 : 0;
    v.varScaleToMin = IsControlChecked(this, kIdScaleMin) ? 1 : 0;
    v.varScaleToMax = IsControlChecked(this, kIdScaleMax) ? 1 : 0;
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
    AddCheckBox(this, layout, "Display Double Stars", kIdShowDoubles);
    auto* labels = new QGroupBox(QStringLiteral("Labels"), this);
    auto* labelsLayout = new QHBoxLayout(labels);
    AddCheckBox(labels, labelsLayout, "Designation", kIdDoubleDesignation);
    AddCheckBox(labels, labelsLayout, "Separation", kIdDoubleSeparation);
    layout->addWidget(labels);
    auto* sep = new QGroupBox(QStringLiteral("Separation Filter  (arc-sec)"), this);
    auto* sepLayout = new QVBoxLayout(sep);
    EditRow(sep, sepLayout, "Minimum", 0, kIdSepMin, "(0.1 - 3600.0)", 0);
    EditRow(sep, sepLayout, "Maximum", 0, kIdSepMax, "(0.1 - 3600.0)", 0);
    AddCheckBox(sep, sepLayout, "Suppress If Separation Unknown", kIdSuppressUnknownSep);
    layout->addWidget(sep);
    auto* mag = new QGroupBox(QStringLiteral("Magnitude Filter"), this);
    auto* magLayout = new QVBoxLayout(mag);
    MagnitudeFilterControls(mag, magLayout);
    magLayout->addWidget(new QLabel(QStringLiteral("Apply magnitude filter to:"), mag));
    auto* target = new QHBoxLayout();
    auto* targetGroup = new QButtonGroup(mag);
    targetGroup->addButton(AddRadioButton(mag, target, "Primary", kIdPrimary));
    targetGroup->addButton(AddRadioButton(mag, target, "Companion", kIdCompanion));
    magLayout->addLayout(target);
    AddCheckBox(mag, magLayout, "Suppress If Magnitude Unknown", kIdSuppressUnknownMag);
    layout->addWidget(mag);
    connect(FindControl<QRadioButton>(this, kIdAuto), &QRadioButton::clicked, this, [this] { OnAuto(); });
    connect(FindControl<QRadioButton>(this, kIdManual), &QRadioButton::clicked, this,
            [this] { OnManual(); });
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CDoubleStarOptionsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    g_savedFaintMag = v.doubleMagFaint;
    SetControlChecked(this, kIdShowDoubles, v.showDoubleStars != 0);
    SetControlChecked(this, kIdSuppressUnknownMag, v.doubleShowUnknownMag == 0);
    SetControlChecked(this, kIdSuppressUnknownSep, v.doubleShowUnknownSep == 0);
    SetControlChecked(this, kIdDoubleDesignation, v.doubleLabelDesignation != 0);
    SetControlChecked(this, kIdDoubleSeparation, v.doubleSepLabels != 0);
    SetTenths(this, kIdBright, v.doubleMagBright);
    SetTenths(this, kIdFaint, v.doubleMagFaint);
    SetControlChecked(this, v.doubleMagAuto != 0 ? kIdAuto : kIdManual, true);
    SetControlChecked(this, v.doubleMagPrimary != 0 ? kIdPrimary : kIdCompanion, true);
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
    case kMagFirstNotANumber:
        return Refuse(this, kInvalid + kMin, kIdSepMin);
    case kMagFirstOutOfRange:
        return Refuse(this, kMin + kOutOfRange, kIdSepMin);
    case kMagSecondNotANumber:
        return Refuse(this, kInvalid + kMax, kIdSepMax);
    case kMagSecondOutOfRange:
        return Refuse(this, kMax + kOutOfRange, kIdSepMax);
    default:
        return Refuse(this, kMax + " is less than " + kMin, kIdSepMax);
    }
    // The mode and the filter target are stored only once every check has
    // passed, so a refused OK followed by Cancel changes nothing.
    const int32_t mode = IsControlChecked(this, kIdManual) ? 0 : 1;
    int32_t bright = 0;
    int32_t faint = 0;
    if (mode == 0) {
        static const std::string kBright = "Mag Bright Limit";
        static const std::string kFaint = "Mag Faint Limit";
        switch (ValidateMagnitudeRange(this, kIdBright, kIdFaint, kMagLowest, kMagHighest, &bright, &faint)) {
        case kMagRangeOk:
            break;
        case kMagFirstNotANumber:
            return Refuse(this, kInvalid + kBright, kIdBright);
        case kMagFirstOutOfRange:
            return Refuse(this, kBright + kOutOfRange, kIdBright);
        case kMagSecondNotANumber:
            return Refuse(this, kInvalid + kFaint, kIdFaint);
        case kMagSecondOutOfRange:
            return Refuse(this, kFaint + kOutOfRange, kIdFaint);
        default:
            return Refuse(this, "Mag Bright Limit is less than Faint Limit.", kIdFaint);
        }
    }
    ViewParamsRecord& v = ViewParams;
    v.doubleMagAuto = mode;
    v.doubleMagPrimary = IsControlChecked(this, kIdCompanion) ? 0 : 1;
    if (mode == 1) {
        ApplyAutoMagnitudeLimits(kCurrentField);
    } else {
        v.doubleMagBright = bright;
        v.doubleMagFaint = faint;
    }
    v.doubleSepMin = static_cast<uint32_t>(sepMin);
    v.doubleSepMax = static_cast<uint32_t>(sepMax);
    v.showDoubleStars = IsControlChecked(this, kIdShowDoubles) ? 1 : 0;
    if (v.showDoubleStars != 0 && g_wdsFilePresent == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "File %s not found.\nCannot display %s.", "WDS.BIN", "Double Stars");
        (void)ShowMessage(text, kButtonsOk, kIconWarning);
    }
    v.doubleShowUnknownMag = IsControlChecked(this, kIdSuppressUnknownMag) ? 0 : 1;
    v.doubleShowUnknownSep = IsControlChecked(this, kIdSuppressUnknownSep) ? 0 : 1;
    v.doubleLabelDesignation = IsControlChecked(this, kIdDoubleDesignation) ? 1 : 0;
    v.doubleSepLabels = IsControlChecked(this, kIdDoubleSeparation) ? 1 : 0;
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
    case kMagSecondNotANumber:
        return Refuse(dialog, "Invalid value for Magnitude Faint Limit.", kIdStarFaint);
    case kMagSecondOutOfRange:
        std::snprintf(range, sizeof range, "Mag Faint Limit is out of range\nValid range is %.1f to %.1f.", -2.1, 16.0);
        return Refuse(dialog, range, kIdStarFaint);
    case kMagFirstNotANumber:
        return Refuse(dialog, "Invalid value for Magnitude Bright Limit.", kIdStarBright);
    case kMagFirstOutOfRange:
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
    AddCheckBox(this, layout, "Bayer Letter", kIdLabelBayer);
    AddCheckBox(this, layout, "Flamsteed Number", kIdLabelFlamsteed);
    AddCheckBox(this, layout, "SAO Number", kIdLabelSao);
    AddCheckBox(this, layout, "GSC ID", kIdLabelGsc);
    AddCheckBox(this, layout, "Common Names", kIdLabelNames);
    AddCheckBox(this, layout, "Magnitudes ", kIdLabelMags);
    AddCheckBox(this, layout, "Hide Star ID Labels", kIdLabelHide);
    auto* limits = new QGroupBox(QStringLiteral("Magnitude Limits for Labels"), this);
    auto* limitsLayout = new QVBoxLayout(limits);
    EditRow(limits, limitsLayout, "Bright Limit", 0, kIdStarBright, "", 0);
    EditRow(limits, limitsLayout, "Faint Limit", 0, kIdStarFaint, "", 0);
    layout->addWidget(limits);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CStarLabelsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    SetTenths(this, kIdStarBright, v.starLabelMagBright);
    SetTenths(this, kIdStarFaint, v.starLabelFaintMag);
    SetControlChecked(this, kIdLabelBayer, v.starBayerLabels != 0);
    SetControlChecked(this, kIdLabelFlamsteed, v.starLabelFlamsteed != 0);
    SetControlChecked(this, kIdLabelSao, v.starLabelSao != 0);
    SetControlChecked(this, kIdLabelGsc, v.starLabelGscId != 0);
    SetControlChecked(this, kIdLabelNames, v.starLabelCommonNames != 0);
    SetControlChecked(this, kIdLabelMags, v.starLabelMagnitudes != 0);
    SetControlChecked(this, kIdLabelHide, v.starHideIdLabels != 0);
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
    v.starBayerLabels = IsControlChecked(this, kIdLabelBayer) ? 1 : 0;
    v.starLabelFlamsteed = IsControlChecked(this, kIdLabelFlamsteed) ? 1 : 0;
    v.starLabelSao = IsControlChecked(this, kIdLabelSao) ? 1 : 0;
    v.starLabelGscId = IsControlChecked(this, kIdLabelGsc) ? 1 : 0;
    v.starLabelCommonNames = IsControlChecked(this, kIdLabelNames) ? 1 : 0;
    v.starLabelMagnitudes = IsControlChecked(this, kIdLabelMags) ? 1 : 0;
    v.starHideIdLabels = IsControlChecked(this, kIdLabelHide) ? 1 : 0;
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
    modeGroup->addButton(AddRadioButton(mode, modeLayout, "Auto (adjusts for field size)", kIdStarAuto));
    modeGroup->addButton(AddRadioButton(mode, modeLayout, "Manual  (static setting)", kIdStarManual));
    layout->addWidget(mode);
    layout->addWidget(new QLabel(QStringLiteral("Magnitude step for making\nincremental changes in mag\n"
                                                "limit using hotkey or toolbar"),
                                 this));
    auto* step = Named(new QLineEdit(this), kIdStarStep);
    layout->addWidget(step);
    connect(FindControl<QRadioButton>(this, kIdStarAuto), &QRadioButton::clicked, this,
            [this] { OnAuto(); });
    connect(FindControl<QRadioButton>(this, kIdStarManual), &QRadioButton::clicked, this,
            [this] { OnManual(); });
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CStarMagnitudeLimitsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    g_savedFaintMag = v.starFaintMag;
    SetTenths(this, kIdStarFaint, v.starFaintMag);
    SetTenths(this, kIdStarBright, v.starBrightMag);
    SetTenths(this, kIdStarStep, v.starMagStep);
    SetControlChecked(this, v.starMagAuto == 1 ? kIdStarAuto : kIdStarManual, true);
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
    if (auto* e = FindControl<QLineEdit>(this, kIdStarFaint))
        e->setText(QString::fromLatin1(kPresets[id - kIdPresetFirst]));
}

int32_t CStarMagnitudeLimitsDlg::OnOK()
{
    auto* stepEdit = FindControl<QLineEdit>(this, kIdStarStep);
    const std::string stepText = stepEdit == nullptr ? std::string() : stepEdit->text().left(19).toStdString();
    float step = 0.0f;
    if (std::sscanf(stepText.c_str(), "%f", &step) != 1)
        return Refuse(this, "Invalid value for magnitude.", kIdStarStep);
    if (!(step >= 0.09999f && step <= 10.0001f)) {   // NaN and the infinities too
        char text[96];
        std::snprintf(text, sizeof text, "Value is out of range.\nValid range is %s to %s.", "0.1", "10.0");
        return Refuse(this, text, kIdStarStep);
    }
    int32_t stepTenths = 0;
    (void)FieldValueToInt((step + 0.01) * 10.0, 1, 100, &stepTenths);   // 0.1 to 10.0, checked above
    const int32_t mode = IsControlChecked(this, kIdStarAuto) ? 1 : 0;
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

// ------------------------------------------------------ catalogue selection

namespace {

enum : int32_t {
    kIdChooseGsc = 3500,
    kIdChooseTycho = 3501,
    kIdChooseAuto = 3502,
    kIdGscThreshold = 3503,
    kIdSameCdDrive = 3504,
    kIdShowUsno = 3505,
    kIdUsnoOptions = 3507,
    kIdUseTycho = 3510,
    kIdUseHipparcos = 3511,
    kIdUsnoFullData = 3601,
    kIdUsnoTextFile = 3602,
    kIdUsnoPath = 3603,
    kIdUsnoBrowse = 3604,
    kIdUsnoListName = 3605,
    // USNO-A2.0 Options
    kIdUsnoBright = 3600,
    kIdUsnoFaint = 3601,
    kIdUsnoField = 3606,
    kIdUsnoRed = 3607,
    kIdUsnoBlue = 3608,
    kIdUsnoMinMax = 3609,
    kIdUsnoUnknown = 3610,
    kIdUsnoScale = 3611,
    kIdUsnoColour = 3612,
    kIdUsnoSwatch = 3613,
};

constexpr int kColourUsnoStar = 26;

// A number scanned from at most 19 characters of an edit; false when none.
bool ReadEditNumber(QWidget* dialog, int32_t id, float* value)
{
    auto* e = FindControl<QLineEdit>(dialog, id);
    const std::string text = e == nullptr ? std::string() : e->text().left(19).toStdString();
    return std::sscanf(text.c_str(), "%f", value) == 1 && !std::isnan(*value);
}

QRadioButton* GroupedRadio(QWidget* parent, QLayout* layout, QButtonGroup* group, const char* text, int32_t id)
{
    QRadioButton* r = AddRadioButton(parent, layout, text, id);
    group->addButton(r);
    return r;
}


}  // namespace

CSelectStarCatalogDlg::CSelectStarCatalogDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Star Catalog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Display stars from:"), this));
    auto* source = new QButtonGroup(this);
    auto* sources = new QHBoxLayout();
    GroupedRadio(this, sources, source, "GSC", kIdChooseGsc);
    GroupedRadio(this, sources, source, "Tycho / Hipparcos", kIdChooseTycho);
    GroupedRadio(this, sources, source, "Auto Select", kIdChooseAuto);
    layout->addLayout(sources);
    EditRow(this, layout, "Use GSC if field is smaller than", 0, kIdGscThreshold, "degrees", 0);
    layout->addWidget(new QLabel(QStringLiteral("Catalog used in Auto Select mode when the field is too large\n"
                                                "for the GSC, or when Tycho / Hipparcos is selected:"),
                                 this));
    auto* bright = new QButtonGroup(this);
    auto* brights = new QHBoxLayout();
    GroupedRadio(this, brights, bright, "Tycho 1 && 2", kIdUseTycho);
    GroupedRadio(this, brights, bright, "Hipparcos", kIdUseHipparcos);
    layout->addLayout(brights);
    AddCheckBox(this, layout, "Display USNO-A2.0 Stars", kIdShowUsno);
    auto* options = Named(new QPushButton(QStringLiteral("A2.0 Options"), this), kIdUsnoOptions);
    options->setAutoDefault(false);
    layout->addWidget(options);
    connect(options, &QPushButton::clicked, this, [this] { OnUsnoOptions(); });
    layout->addWidget(new QLabel(QStringLiteral("Plot A2.0 from:"), this));
    auto* from = new QButtonGroup(this);
    auto* full = new QHBoxLayout();
    GroupedRadio(this, full, from, "Full data.   Path:", kIdUsnoFullData);
    full->addWidget(Named(new QLineEdit(this), kIdUsnoPath));
    auto* browse = Named(new QPushButton(QStringLiteral("Browse"), this), kIdUsnoBrowse);
    browse->setAutoDefault(false);
    full->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    layout->addLayout(full);
    auto* text = new QHBoxLayout();
    GroupedRadio(this, text, from, "Text file from USNO web site", kIdUsnoTextFile);
    text->addWidget(Named(new QLabel(QStringLiteral("No File Selected"), this), kIdUsnoListName));
    layout->addLayout(text);
    AddCheckBox(this, layout, "Same CD-ROM drive is used for both A2.0 and Orvantis", kIdSameCdDrive);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CSelectStarCatalogDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    SetControlChecked(this, kIdChooseGsc + std::clamp(v.starCatalogChoice, 0, 2), true);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v.gscAutoFieldDeg);
    FindControl<QLineEdit>(this, kIdGscThreshold)->setText(QString::fromLatin1(text));
    SetControlChecked(this, v.useHipparcos != 0 ? kIdUseHipparcos : kIdUseTycho, true);
    Enable(this, kIdUseHipparcos, g_hipparcosFilePresent != 0);
    Enable(this, kIdUseTycho, g_tychoPosPresent != 0);
    SetControlChecked(this, v.usnoUseTextList != 0 ? kIdUsnoTextFile : kIdUsnoFullData, true);
    FindControl<QLineEdit>(this, kIdUsnoPath)->setText(PathToUnicode(GlobalParams.usnoA2Path));
    if (GlobalParams.usnoListFile[0] != '\0')
        SetControlText(this, kIdUsnoListName, PathToUnicode(GlobalParams.usnoListFile));
    else
        SetControlText(this, kIdUsnoListName, "No file selected");
    SetControlChecked(this, kIdShowUsno, v.showUsnoStars != 0);
    SetControlChecked(this, kIdSameCdDrive, GlobalParams.usnoSameCdDrive != 0);
}

// Both paths are kept in global.ovp, whose text is Windows-1252: a name it
// cannot hold is refused here, with the setting left as it was.
void CSelectStarCatalogDlg::OnBrowse()
{
    if (IsControlChecked(this, kIdUsnoTextFile)) {
        char path[260] = "";
        if (ShowFileDialog(this, path, "USNO-A2.0 Text File", 0, g_openFileFlags) == 1) {
            const std::string refusal = PathStoreRefusal(path, kUsnoPathBytes, kGlobalFileName);
            if (!refusal.empty()) {
                (void)ShowMessage(refusal, kButtonsOk, kIconWarning);
                return;
            }
            std::snprintf(GlobalParams.usnoListFile, sizeof GlobalParams.usnoListFile, "%s", path);
            SetControlText(this, kIdUsnoListName, PathToUnicode(path));
        }
        return;
    }
    // The chosen folder is stored at once, as the browse always has.
    char folder[sizeof GlobalParams.usnoA2Path] = "";
    std::snprintf(folder, sizeof folder, "%s", GlobalParams.usnoA2Path);
    BrowseForFolder(folder);
    if (std::strcmp(folder, GlobalParams.usnoA2Path) != 0) {
        const std::string refusal = PathStoreRefusal(folder, kUsnoPathBytes, kGlobalFileName);
        if (!refusal.empty()) {
            (void)Refuse(this, refusal, kIdUsnoPath);
            return;
        }
        std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s", folder);
    }
    FindControl<QLineEdit>(this, kIdUsnoPath)->setText(PathToUnicode(GlobalParams.usnoA2Path));
}

void CSelectStarCatalogDlg::OnUsnoOptions()
{
    CUsnoA20OptionsDlg options(this);
    options.OnInitDialog();
    if (RunModalDialog(options) == kDialogOk)
        (void)WriteGlobalParams();
    RedrawChart();
}

int32_t CSelectStarCatalogDlg::OnOK()
{
    float threshold = 0.0f;
    if (!ReadEditNumber(this, kIdGscThreshold, &threshold))
        return Refuse(this, "Invalid value for GSC Thresshold.", kIdGscThreshold);
    if (threshold < 0.5f || threshold > 10.0f) {
        char text[96];
        std::snprintf(text, sizeof text, "Field Size Threshold out of range.  Valid range is %.1f  to %.1f.", 0.5,
                      10.0);
        return Refuse(this, text, kIdGscThreshold);
    }
    const bool textList = IsControlChecked(this, kIdUsnoTextFile);
    const bool showUsno = IsControlChecked(this, kIdShowUsno);
    // The text-list check comes before anything is stored, so Cancel after a
    // refused OK finds every setting as it was.
    if (textList && showUsno && GlobalParams.usnoListFile[0] == '\0') {
        char text[300];
        std::snprintf(text, sizeof text, "Invalid file name: %s", GlobalParams.usnoListFile);
        return Refuse(this, text, kIdUsnoBrowse);
    }
    // A folder is stored with a trailing '/', in this system's form; an
    // empty entry means no folder. A path global.ovp cannot hold is refused
    // before anything is stored, as the text list is.
    std::string usnoFolder;
    if (!textList) {
        auto* e = FindControl<QLineEdit>(this, kIdUsnoPath);
        usnoFolder = NormalizeStoredPath(UnicodeToPath(e->text().left(258)));
        if (!usnoFolder.empty() && usnoFolder.back() != '/')
            usnoFolder.push_back('/');
        const std::string refusal = PathStoreRefusal(usnoFolder, kUsnoPathBytes, kGlobalFileName);
        if (!refusal.empty())
            return Refuse(this, refusal, kIdUsnoPath);
    }
    ViewParamsRecord& v = ViewParams;
    v.gscAutoFieldDeg = threshold;
    v.useHipparcos = IsControlChecked(this, kIdUseHipparcos) ? 1 : 0;
    if (IsControlChecked(this, kIdChooseGsc)) {
        v.starCatalogChoice = 0;
        v.starCatalogMode = 2;
    } else if (IsControlChecked(this, kIdChooseTycho)) {
        v.starCatalogChoice = 1;
        v.starCatalogMode = v.useHipparcos;
    } else {
        v.starCatalogChoice = 2;
    }
    v.usnoUseTextList = textList ? 1 : 0;
    v.showUsnoStars = showUsno ? 1 : 0;
    GlobalParams.usnoSameCdDrive = IsControlChecked(this, kIdSameCdDrive) ? 1 : 0;
    if (!textList)
        std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s", usnoFolder.c_str());
    if (showUsno)
        AllocateUsnoList();
    else
        FreeUsnoList();
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSelectStarCatalogDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

CUsnoA20OptionsDlg::CUsnoA20OptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("USNO-A2.0 Options"));
    auto* layout = new QVBoxLayout(this);
    EditRow(this, layout, "Bright Limit", 0, kIdUsnoBright, "", 0);
    EditRow(this, layout, "Faint Limit", 0, kIdUsnoFaint, "", 0);
    EditRow(this, layout, "Field Size Threshold", 0, kIdUsnoField, "deg", 0);
    auto* choice = new QButtonGroup(this);
    GroupedRadio(this, layout, choice, "Use Red Mag", kIdUsnoRed);
    GroupedRadio(this, layout, choice, "Use Blue Mag", kIdUsnoBlue);
    GroupedRadio(this, layout, choice, "Use Min / Max", kIdUsnoMinMax);
    AddCheckBox(this, layout, "Plot if magnitude unknown", kIdUsnoUnknown);
    auto* scaleRow = new QHBoxLayout();
    scaleRow->addWidget(new QLabel(QStringLiteral("Scale smallest star\nsymbol to mag:"), this));
    auto* scale = Named(new QComboBox(this), kIdUsnoScale);
    for (int m = 15; m <= 23; ++m)
        scale->addItem(QString::number(m));
    scaleRow->addWidget(scale);
    layout->addLayout(scaleRow);
    auto* colourRow = new QHBoxLayout();
    auto* colour = Named(new QPushButton(QStringLiteral("Star Color"), this), kIdUsnoColour);
    colour->setAutoDefault(false);
    connect(colour, &QPushButton::clicked, this, [this] { OnStarColour(); });
    colourRow->addWidget(colour);
    auto* swatch = Named(new QLabel(this), kIdUsnoSwatch);
    swatch->setMinimumSize(40, 16);
    swatch->setAutoFillBackground(true);
    colourRow->addWidget(swatch);
    layout->addLayout(colourRow);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CUsnoA20OptionsDlg::OnStarColour()
{
    if (ViewParams.nightVision != 0 &&
        ShowMessage("Caution:  A full-color palette will be displayed!\nDo you wish to continue?", kButtonsYesNo) !=
            kAnswerYes)
        return;
    if (ChooseColourWith(&StyleSet.colours[kStyleSetActive][kColourUsnoStar], false) != 1)
        return;
    PaintSwatch();
    RedrawChart();
}

void CUsnoA20OptionsDlg::PaintSwatch()
{
    // Black in night vision, else the USNO star colour.
    const COLORREF c = ViewParams.nightVision != 0 ? 0 : StyleSet.colours[kStyleSetActive][kColourUsnoStar];
    auto* swatch = FindControl<QLabel>(this, kIdUsnoSwatch);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                              static_cast<int>((c >> 16) & 0xFF)));
    swatch->setPalette(palette);
}

void CUsnoA20OptionsDlg::OnInitDialog()
{
    const ViewParamsRecord& v = ViewParams;
    SetTenths(this, kIdUsnoBright, v.usnoBrightMag);
    SetTenths(this, kIdUsnoFaint, v.usnoFaintMag);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v.usnoMaxFieldDeg);
    FindControl<QLineEdit>(this, kIdUsnoField)->setText(QString::fromLatin1(text));
    SetControlChecked(this, kIdUsnoRed + std::clamp(v.usnoMagChoice, 0, 2), true);
    SetControlChecked(this, kIdUsnoUnknown, v.usnoPlotUnknownMag != 0);
    FindControl<QComboBox>(this, kIdUsnoScale)->setCurrentIndex(std::clamp((v.usnoLabelMag + 4) / 10 - 15, 0, 8));
    PaintSwatch();
}

int32_t CUsnoA20OptionsDlg::OnOK()
{
    int32_t bright = 0;
    int32_t faint = 0;
    char range[96];
    switch (ValidateMagnitudeRange(this, kIdUsnoBright, kIdUsnoFaint, -21, 300, &bright, &faint)) {
    case kMagRangeOk:
        break;
    case kMagSecondNotANumber:
        return Refuse(this, "Invalid value for Magnitude Faint Limit.", kIdUsnoFaint);
    case kMagSecondOutOfRange:
        std::snprintf(range, sizeof range, "Mag Faint Limit is out of range\nValid range is %.1f to %.1f.", -2.1, 30.0);
        return Refuse(this, range, kIdUsnoFaint);
    case kMagFirstNotANumber:
        return Refuse(this, "Invalid value for Magnitude Bright Limit.", kIdUsnoBright);
    case kMagFirstOutOfRange:
        std::snprintf(range, sizeof range, "Magnitude is out of range.\nValid range is %.1f to %.1f.", -2.1, 30.0);
        return Refuse(this, range, kIdUsnoBright);
    default:
        return Refuse(this, "Mag Bright Limit is less than Faint Limit.", kIdUsnoFaint);
    }
    float field = 0.0f;
    if (!ReadEditNumber(this, kIdUsnoField, &field))
        return Refuse(this, "Invalid value for Field Size.", kIdUsnoField);
    if (field < 0.5f || field > 4.0f) {
        std::snprintf(range, sizeof range, "Field Size Threshold out of range.  Valid range is %.1f  to %.1f.", 0.5,
                      4.0);
        return Refuse(this, range, kIdUsnoField);
    }
    ViewParamsRecord& v = ViewParams;
    v.usnoMaxFieldDeg = field;
    v.usnoBrightMag = bright;
    v.usnoFaintMag = faint;
    v.usnoMagChoice = IsControlChecked(this, kIdUsnoRed) ? 0 : (IsControlChecked(this, kIdUsnoBlue) ? 1 : 2);
    v.usnoPlotUnknownMag = IsControlChecked(this, kIdUsnoUnknown) ? 1 : 0;
    v.usnoLabelMag = (FindControl<QComboBox>(this, kIdUsnoScale)->currentIndex() + 15) * 10;
    StyleSet.colours[ActiveScreenSet()][kColourUsnoStar] = StyleSet.colours[kStyleSetActive][kColourUsnoStar];
    done(kDialogOk);
    return kDialogOk;
}

int32_t CUsnoA20OptionsDlg::OnCancel()
{
    StyleSet.colours[kStyleSetActive][kColourUsnoStar] = StyleSet.colours[ActiveScreenSet()][kColourUsnoStar];
    RedrawChart();
    done(kDialogCancel);
    return kDialogCancel;
}

void CUsnoA20OptionsDlg::reject()
{
    (void)OnCancel();
}
