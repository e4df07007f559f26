// The deep-sky display dialogs.
#include "deepsky/dso_display_dialogs.h"

#include <QCheckBox>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/render_pass.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dialog_numbers.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_groups.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_label_priority.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/object_list_model.h"
#include "deepsky/observing_list.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_format.h"
#include "settings/chart_hooks.h"
#include "settings/global_params.h"
#include "settings/magnitude_range.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

// The ids of the two closing buttons. AddOkCancel gives them to every dialog here that uses it, so
// the other controls of such a dialog need different ids.
constexpr int32_t kIdOk = 1;
constexpr int32_t kIdCancel = 2;
// The magnitude limits are whole tenths: 0 to 250 stands for 0.0 to 25.0, the range quoted in the
// messages of AcceptMagnitudeRange.
constexpr int32_t kMagnitudeLowest = 0;
constexpr int32_t kMagnitudeHighest = 250;
constexpr int32_t kNumberFieldChars = 19;
constexpr int32_t kCmdRefreshDsoToolbar = 33034;
// The catalogue flag arrays are written over this whole length in CCatalogFilterDlg::OnOK, and
// ReadCatalogueNames stops at the same count, so a list row is a valid index into them.
constexpr int32_t kCatalogueLines = 157;
constexpr int32_t kCatalogueLineChars = 49;
// The index of the MAC entry among the catalogue flags. It has a switch and a data table of its
// own, so the catalogue dialog treats it apart from the other entries.
constexpr int32_t kMacEntry = 93;
// The value of GlobalParams.singleTargetDso that means no object has been picked yet;
// OnSingleTarget refuses the mode while it is set.
constexpr uint32_t kNoSingleTargetChosen = 1;

// The index is the DSO type number, the same one that indexes the dsoTypeFilter, dsoTypeShown and
// dsoLabelCatalog arrays and is added to the first check box id. Reordering the names would label
// the wrong flags.
const char* const kTypeNames[kDsoTypeCount] = {
    "Galaxy", "Double Galaxy", "Multiple Galaxy", "Galaxy Cluster", "Globular Cluster", "Open Cluster",
    "Cluster+Nebula", "Planetary", "SNR", "Knot in Galaxy", "Bright Nebula", "Dark Nebula", "Asterism",
    "Quasar", "Radio Source", "X-Ray Source", "Single Star", "Double Star", "Triple Star", "Unknown",
    "Non-Existent"};

// The index is the bit number in a group mask: "User Group 1" at index 3 is bit 3, value 8. Both
// dialogs that offer groups depend on this order.
const char* const kGroupNames[6] = {"Herschel 400", "Herschel 400  II", "Herschel 2500",
                                    "User Group 1", "User Group 2", "User Group 3"};

// Puts the field in a row of its own, with a label before it unless caption is null. The id
// becomes the object name, by which the field can be looked up later.
QLineEdit* AddEdit(QWidget* parent, QLayout* layout, int32_t id, const char* caption)
{
    auto* row = new QHBoxLayout();
    if (caption != nullptr)
        row->addWidget(new QLabel(QString::fromLatin1(caption), parent));
    auto* edit = Named(new QLineEdit(parent), id);
    row->addWidget(edit);
    // The cast is unchecked, so layout must really be a QBoxLayout; passing a grid here would be
    // undefined behaviour.
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    return edit;
}

QPushButton* AddButton(QWidget* parent, QLayout* layout, int32_t id, const char* text)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    layout->addWidget(button);
    return button;
}

void AddStatic(QWidget* parent, QLayout* layout, const char* text)
{
    layout->addWidget(new QLabel(QString::fromLatin1(text), parent));
}

// The OK and Cancel row; OK runs ok, Cancel ends the dialog.
template <typename Dialog>
void AddOkCancel(Dialog* dialog, QBoxLayout* layout, const char* okText = "OK", const char* cancelText = "Cancel")
{
    // A template, because OnOK belongs to the concrete dialog class and is called directly. When
    // OnOK rejects an entry it returns 0 without calling done, and the dialog stays open with the
    // user's input intact.
    auto* row = new QHBoxLayout();
    QPushButton* ok = AddButton(dialog, row, kIdOk, okText);
    QPushButton* cancel = AddButton(dialog, row, kIdCancel, cancelText);
    // Enter in a number field then acts as OK.
    ok->setDefault(true);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnOK(); });
    // Cancel skips OnOK, so nothing held only in the controls is stored. Changes that a dialog has
    // already applied from a click are not rolled back.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(kDialogCancel); });
}

// Selecting the whole text lets the user type straight over the rejected value.
void FocusSelect(QLineEdit* edit)
{
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
}

void Message(const std::string& text) { (void)ShowMessage(text, kButtonsOk); }

// A number at the start of the first maxChars characters; false when none.
bool ScanNumber(const QLineEdit* edit, int32_t maxChars, double* value)
{
    return ScanDialogNumber(edit->text().toStdString(), value, static_cast<size_t>(maxChars));
}

// The message and field of a rejected magnitude range; true when valid.
bool AcceptMagnitudeRange(MagnitudeRangeResult result, QLineEdit* bright, QLineEdit* faint)
{
    // "First" is the bright limit and "second" the faint one, because both callers pass the field
    // ids to ValidateMagnitudeRange in that order. Swapping the ids would blame the wrong field.
    switch (result) {
    case kMagRangeOk:
        return true;
    case kMagSecondNotANumber:
        Message("Invalid value for Magnitude Faint Limit.");
        FocusSelect(faint);
        return false;
    case kMagSecondOutOfRange:
        Message(FormatText("Mag Faint Limit is out of range\nValid range is %.1f to %.1f.", 0.0, 25.0));
        FocusSelect(faint);
        return false;
    case kMagFirstNotANumber:
        Message("Invalid value for Magnitude Bright Limit.");
        FocusSelect(bright);
        return false;
    case kMagFirstOutOfRange:
        Message(FormatText("Magnitude is out of range.\nValid range is %.1f to %.1f.", 0.0, 25.0));
        FocusSelect(bright);
        return false;
    case kMagSecondBelowFirst:
        Message("Mag Bright Limit is less than Faint Limit.");
        FocusSelect(faint);
        return false;
    }
    // A result outside the listed cases counts as a rejection, so the caller stores nothing.
    return false;
}

// Does nothing when no main frame hook is installed.
void RefreshDsoToolbar()
{
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshDsoToolbar, 0);
}

}  // namespace

// --- DSO Magnitude Filter ---

namespace {

// One check box and the one to four DSO types it governs. Unused slots hold -1; the loop in OnOK
// skips values outside the type range, so an entry that fills all four slots, such as Asterism,
// needs no end mark.
struct UnknownMagBox {
    int32_t id;
    const char* text;
    int32_t types[4];   // -1 ends
};

// Together the boxes cover each type from 0 to 20 exactly once. OnOK relies on this: it first sets
// all types to shown and then clears those of the checked boxes, so a type left out here could
// never be suppressed. Slot 0 must hold a real type, since OnInitDialog uses it as an index
// without a check.
const UnknownMagBox kUnknownMagBoxes[16] = {
    {3524, "Galaxy", {0, 1, 2, -1}},        {3525, "Galaxy Cluster", {3, -1}},
    {3526, "Quasar", {13, -1}},             {3527, "Globular", {4, -1}},
    {3528, "Open Cluster", {5, -1}},        {3529, "Cluster+Nebula", {6, -1}},
    {3530, "Planetary", {7, -1}},           {3531, "SNR", {8, -1}},
    {3532, "Knot in Galaxy", {9, -1}},      {3533, "Bright Nebula", {10, -1}},
    {3534, "Dark Nebula", {11, -1}},        {3535, "Asterism", {12, 16, 17, 18}},
    {3536, "Unknown", {19, -1}},            {3537, "Non-Existent", {20, -1}},
    {3538, "Radio Source", {14, -1}},       {3539, "X-Ray Source", {15, -1}},
};

// The position in this table is the radio button id minus 3504, which is how OnPreset finds the
// text again.
const char* const kPresets[20] = {"10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0", "13.5", "14.0", "14.5",
                                  "15.0", "15.5", "16.0", "16.5", "17.0", "17.5", "18.0", "18.5", "19.0", "25.0"};

}  // namespace

// Only builds the controls. The current settings are filled in by OnInitDialog, which the caller
// runs before showing the dialog.
CDsoMagnitudeFilterDlg::CDsoMagnitudeFilterDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DSO Magnitude Filter"));
    auto* layout = new QVBoxLayout(this);
    bright_ = AddEdit(this, layout, 3502, "Bright Limit");
    faint_ = AddEdit(this, layout, 3503, "Faint Limit");
    auto* presets = new QGridLayout();
    for (int32_t i = 0; i < 20; ++i) {
        auto* radio = Named(new QRadioButton(QString::fromLatin1(kPresets[i]), this), 3504 + i);
        presets->addWidget(radio, i / 5, i % 5);
        connect(radio, &QRadioButton::clicked, this, [this, i] { OnPreset(3504 + i); });
    }
    layout->addLayout(presets);
    AddStatic(this, layout, "Suppress If Magnitude Is Unknown");
    auto* grid = new QGridLayout();
    for (int32_t i = 0; i < 16; ++i) {
        auto* box = Named(new QCheckBox(QString::fromLatin1(kUnknownMagBoxes[i].text), this), kUnknownMagBoxes[i].id);
        grid->addWidget(box, i / 4, i % 4);
        // The order of boxes_ matches kUnknownMagBoxes, so one index serves both in OnInitDialog
        // and OnOK.
        boxes_.push_back(box);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    connect(AddButton(this, row, 3400, "All"), &QPushButton::clicked, this, [this] { OnAll(true); });
    connect(AddButton(this, row, 3401, "None"), &QPushButton::clicked, this, [this] { OnAll(false); });
    layout->addLayout(row);
    AddStatic(this, layout, "Note:  Nearly all SNRs and nebulae in\nthe database have unknown magnitudes.");
    AddStatic(this, layout, "Magnitude step for making incremental\nchanges to mag limit using toolbar");
    step_ = AddEdit(this, layout, 3604, nullptr);
    AddOkCancel(this, layout);
}

// A checked box means suppress, the opposite of the stored dsoTypeShown flag. A box with several
// types shows the state of the first: "Galaxy" follows type 0 and ignores 1 and 2, and OK then
// writes the same flag to all three.
void CDsoMagnitudeFilterDlg::OnInitDialog()
{
    faint_->setText(QString::fromStdString(FormatMagnitudeTenths(ViewParams.dsoFilterHigh)));
    bright_->setText(QString::fromStdString(FormatMagnitudeTenths(ViewParams.dsoFilterLow)));
    step_->setText(QString::fromStdString(FormatMagnitudeTenths(ViewParams.dsoMagStep)));
    for (int32_t i = 0; i < 16; ++i)
        boxes_[i]->setChecked(ViewParams.dsoTypeShown[kUnknownMagBoxes[i].types[0]] == 0);
}

// A preset fills in the faint limit alone; the bright limit keeps its text. Id 3508 is index 4 and
// gives "12.0". Nothing is stored until OK.
void CDsoMagnitudeFilterDlg::OnPreset(int32_t id)
{
    if (id >= 3504 && id <= 3523)
        faint_->setText(QString::fromLatin1(kPresets[id - 3504]));
}

void CDsoMagnitudeFilterDlg::OnAll(bool checked)
{
    for (QCheckBox* box : boxes_)
        box->setChecked(checked);
}

// Checks the step first and then the two limits, and writes to ViewParams only after all have
// passed, so a rejected entry leaves the settings as they were.
int32_t CDsoMagnitudeFilterDlg::OnOK()
{
    double step = 0.0;
    if (!ScanNumber(step_, kNumberFieldChars, &step)) {
        Message("Invalid value for magnitude.");
        FocusSelect(step_);
        return 0;
    }
    // The bounds lie slightly outside 0.1 and 10.0 so that floating-point error does not reject
    // the end values themselves.
    if (!InDialogRange(step, 0.09999, 10.0001)) {
        Message("Value is out of range.\nValid range is 0.1 to 10.0.");
        FocusSelect(step_);
        return 0;
    }
    int32_t bright = 0;
    int32_t faint = 0;
    // The fields are named by id here, so these numbers must match the ids given to bright_ and
    // faint_ in the constructor.
    const MagnitudeRangeResult result =
        ValidateMagnitudeRange(this, 3502, 3503, kMagnitudeLowest, kMagnitudeHighest, &bright, &faint);
    if (!AcceptMagnitudeRange(result, bright_, faint_))
        return 0;
    ViewParams.dsoFilterLow = bright;
    ViewParams.dsoFilterHigh = faint;
    // Types 0-20 only: the array has 21 entries, and group markers pass the
    // magnitude test by rule.
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        ViewParams.dsoTypeShown[t] = 1;
    // Starting from all types shown, each checked box clears the flags of its types. With only
    // "Asterism" checked, types 12, 16, 17 and 18 become 0 and the other 17 stay 1.
    for (int32_t i = 0; i < 16; ++i) {
        if (!boxes_[i]->isChecked())
            continue;
        for (int32_t t : kUnknownMagBoxes[i].types)
            if (t >= 0 && t < kDsoTypeCount)
                ViewParams.dsoTypeShown[t] = 0;
    }
    // The step is kept in whole tenths. The cast truncates, and the added 0.01 keeps a value just
    // under a tenth from losing one: 0.3 gives about 3.1 and is stored as 3. A second decimal is
    // dropped, so 0.55 gives about 5.6 and is stored as 5.
    ViewParams.dsoMagStep = static_cast<int32_t>((step + 0.01) * 10.0);
    done(kDialogOk);
    return kDialogOk;
}

// --- Select Object Types to Display ---

CSelectObjectTypesToDisplayDlg::CSelectObjectTypesToDisplayDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Object Types to Display"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    // types_ is filled in type order, so types_[t] is the box of type t throughout this class.
    for (int32_t t = 0; t < kDsoTypeCount; ++t) {
        auto* box = Named(new QCheckBox(QString::fromLatin1(kTypeNames[t]), this), 3500 + t);
        grid->addWidget(box, t / 3, t % 3);
        types_.push_back(box);
    }
    layout->addLayout(grid);
    AddStatic(this, layout, "Misclassified or Dubious NGC / IC Objects: Single Star, Double Star, Triple Star, Non-Existent");
    groupMarker_ = AddCheckBox(this, layout, "Group Marker", 3521);
    hideAll_ = AddCheckBox(this, layout, "Hide All DSOs  (Primary and Auxiliary)", 3600);
    connect(hideAll_, &QCheckBox::clicked, this, [this] { OnHideAll(); });
    auto* row = new QHBoxLayout();
    connect(AddButton(this, row, 3400, "All ON"), &QPushButton::clicked, this, [this] { OnAllOn(); });
    connect(AddButton(this, row, 3401, "All OFF"), &QPushButton::clicked, this, [this] { OnAllOff(); });
    layout->addLayout(row);
    AddOkCancel(this, layout);
}

void CSelectObjectTypesToDisplayDlg::OnInitDialog()
{
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        types_[t]->setChecked(ViewParams.dsoTypeFilter[t] != 0);
    groupMarker_->setChecked(ViewParams.dsoShowGroupMarker != 0);
    hideAll_->setChecked(g_hideAllDsos != 0);
    // Setting a box from code does not emit clicked, so the enabled state has to be brought into
    // line by hand.
    OnHideAll();
}

// Hiding everything greys out the type boxes but leaves their checks alone. OnOK still saves them,
// so the earlier selection returns when hiding is turned off.
void CSelectObjectTypesToDisplayDlg::OnHideAll()
{
    const bool enabled = !hideAll_->isChecked();
    for (QCheckBox* box : types_)
        box->setEnabled(enabled);
    groupMarker_->setEnabled(enabled);
}

// Group Marker is left as it is here, whereas OnAllOff clears it along with the types.
void CSelectObjectTypesToDisplayDlg::OnAllOn()
{
    for (QCheckBox* box : types_)
        box->setChecked(true);
}

void CSelectObjectTypesToDisplayDlg::OnAllOff()
{
    for (QCheckBox* box : types_)
        box->setChecked(false);
    groupMarker_->setChecked(false);
}

int32_t CSelectObjectTypesToDisplayDlg::OnOK()
{
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        ViewParams.dsoTypeFilter[t] = types_[t]->isChecked() ? 1 : 0;
    // Group markers are stored as on only if double or multiple galaxies are displayed too. With
    // both of those off, a checked Group Marker box is saved as 0 and comes up unchecked the next
    // time.
    const bool groupsDrawn = types_[kDsoDoubleGalaxy]->isChecked() || types_[kDsoMultiGalaxy]->isChecked();
    ViewParams.dsoShowGroupMarker = (groupMarker_->isChecked() && groupsDrawn) ? 1 : 0;
    g_hideAllDsos = hideAll_->isChecked() ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

// --- DSO Label Options ---

CDsoLabelOptionsDlg::CDsoLabelOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DSO Label Options"));
    auto* layout = new QVBoxLayout(this);
    AddCheckBox(this, layout, "Display Designation Labels", 3501);
    AddCheckBox(this, layout, "Display Magnitude Labels", 3500);
    // The two limits below apply only while this box is checked, so a click on it enables or
    // disables them.
    connect(AddCheckBox(this, layout, "Label Only Selected Magnitude Range", 1054), &QCheckBox::clicked, this,
            [this] { OnRangeOnly(); });
    auto* range = new QHBoxLayout();
    // The captions get ids as well, so that OnRangeOnly can grey them out together with their
    // fields.
    range->addWidget(Named(new QLabel(QStringLiteral("Brightest"), this), 3514));
    brightest_ = Named(new QLineEdit(this), 3504);
    range->addWidget(brightest_);
    range->addWidget(Named(new QLabel(QStringLiteral("Faintest"), this), 3515));
    faintest_ = Named(new QLineEdit(this), 3505);
    range->addWidget(faintest_);
    layout->addLayout(range);
    AddCheckBox(this, layout, "Hide Label If Magnitude Unknown ", 3506);
    AddCheckBox(this, layout, "Hide Label If Size Unknown ", 3507);
    AddCheckBox(this, layout, "Suppress NGC Prefix", 3520);
    AddCheckBox(this, layout, "Space between catalog name and number", 3508);
    auto* caseRow = new QHBoxLayout();
    caseRow->addWidget(new QLabel(QStringLiteral("Use"), this));
    mixedCase_ = AddRadioButton(this, caseRow, "Mixed-case", 3509);
    upperCase_ = AddRadioButton(this, caseRow, "Upper-case", 3510);
    layout->addLayout(caseRow);
    AddStatic(this, layout, "Select Object Types To Label");
    // A copy of the shared names, so that one caption can differ in this dialog without changing
    // the type dialog.
    const char* names[kDsoTypeCount];
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        names[t] = kTypeNames[t];
    names[kDsoTripleStar] = "TripleStar";
    auto* grid = new QGridLayout();
    for (int32_t t = 0; t < kDsoTypeCount; ++t) {
        auto* box = Named(new QCheckBox(QString::fromLatin1(names[t]), this), 3600 + t);
        grid->addWidget(box, t / 3, t % 3);
        types_.push_back(box);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    connect(AddButton(this, row, 3400, "All ON"), &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : types_)
            b->setChecked(true);
    });
    connect(AddButton(this, row, 3401, "All OFF"), &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : types_)
            b->setChecked(false);
    });
    connect(AddButton(this, row, 1372, "Set Catalog Priority"), &QPushButton::clicked, this,
            [this] { OnSetCatalogPriority(); });
    connect(AddButton(this, row, 1374, "Undo Manual Positions"), &QPushButton::clicked, this,
            [this] { OnUndoManualPositions(); });
    layout->addLayout(row);
    AddOkCancel(this, layout);
}

// Finds a check box by its object name, which is the decimal text of its id. The result is null
// for an id that is not a check box of this dialog, and the callers use it unchecked, so an id
// changed in the constructor must be changed in OnInitDialog, OnRangeOnly and OnOK too.
QCheckBox* CDsoLabelOptionsDlg::box(int32_t id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CDsoLabelOptionsDlg::OnInitDialog()
{
    box(3501)->setChecked(ViewParams.showDsoLabels != 0);
    box(3500)->setChecked(ViewParams.dsoLabelMagnitude != 0);
    box(1054)->setChecked(ViewParams.dsoLabelMagRangeOnly != 0);
    brightest_->setText(QString::fromStdString(FormatMagnitudeTenths(ViewParams.dsoLabelMagBright)));
    faintest_->setText(QString::fromStdString(FormatMagnitudeTenths(ViewParams.dsoLabelFaintMag)));
    // This box and the next are worded as "hide" while the stored flags mean "label all", so both
    // are inverted here and again in OnOK.
    box(3506)->setChecked(ViewParams.dsoLabelAllMags == 0);
    box(3507)->setChecked(ViewParams.dsoLabelAllSizes == 0);
    box(3520)->setChecked(ViewParams.dsoSuppressNgcPrefix != 0);
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        types_[t]->setChecked(ViewParams.dsoLabelCatalog[t] != 0);
    OnRangeOnly();
    // designationListSet packs two choices into one number: 1 is mixed case with a space, 2 mixed
    // case without, 3 upper case with a space and 4 upper case without. Any other value shows as
    // 4.
    const int32_t style = ViewParams.designationListSet;
    box(3508)->setChecked(style == 1 || style == 3);
    if (style == 1 || style == 2)
        mixedCase_->setChecked(true);
    else
        upperCase_->setChecked(true);
    // Without the designation lists the spacing and case choices are disabled. They still show the
    // stored style, so OK writes the same choice back.
    const bool lists = g_designationListsPresent != 0;
    box(3508)->setEnabled(lists);
    mixedCase_->setEnabled(lists);
    upperCase_->setEnabled(lists);
}

void CDsoLabelOptionsDlg::OnRangeOnly()
{
    const bool on = box(1054)->isChecked();
    for (int32_t id : {3504, 3505, 3514, 3515})
        findChild<QWidget*>(QString::number(id))->setEnabled(on);
}

// Takes effect at once and redraws the chart; pressing Cancel afterwards does not bring the moved
// labels back.
void CDsoLabelOptionsDlg::OnUndoManualPositions()
{
    if (g_dsoHooks.clearMovedLabels != nullptr)
        g_dsoHooks.clearMovedLabels();
    RedrawChart();
}

// OnInitDialog has to be called before the dialog is run, because constructing it does not load
// the current values. The priority dialog handles its own result, so the return value is not
// needed here.
void CDsoLabelOptionsDlg::OnSetCatalogPriority()
{
    CSetCatalogPriorityForLabelingDsosDlg dialog(this);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

int32_t CDsoLabelOptionsDlg::OnOK()
{
    const bool rangeOnly = box(1054)->isChecked();
    int32_t bright = 0;
    int32_t faint = 0;
    // The limits are checked only when they are in use. With the range box off, unreadable text in
    // the disabled fields cannot block OK, and the stored limits keep their previous values.
    if (rangeOnly) {
        const MagnitudeRangeResult result =
            ValidateMagnitudeRange(this, 3504, 3505, kMagnitudeLowest, kMagnitudeHighest, &bright, &faint);
        if (!AcceptMagnitudeRange(result, brightest_, faintest_))
            return 0;
    }
    ViewParams.dsoLabelMagRangeOnly = rangeOnly ? 1 : 0;
    if (rangeOnly) {
        ViewParams.dsoLabelMagBright = bright;
        ViewParams.dsoLabelFaintMag = faint;
    }
    ViewParams.dsoLabelMagnitude = box(3500)->isChecked() ? 1 : 0;
    ViewParams.showDsoLabels = box(3501)->isChecked() ? 1 : 0;
    ViewParams.dsoLabelAllMags = box(3506)->isChecked() ? 0 : 1;
    ViewParams.dsoLabelAllSizes = box(3507)->isChecked() ? 0 : 1;
    ViewParams.dsoSuppressNgcPrefix = box(3520)->isChecked() ? 1 : 0;
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        ViewParams.dsoLabelCatalog[t] = types_[t]->isChecked() ? 1 : 0;
    const bool space = box(3508)->isChecked();
    // The reverse of the decoding in OnInitDialog: upper case with the space box checked gives 3.
    // The tables are loaded afterwards because the choice of list set has to be in place first.
    ViewParams.designationListSet = mixedCase_->isChecked() ? (space ? 1 : 2) : (space ? 3 : 4);
    (void)LoadDesignationTables();
    done(kDialogOk);
    return kDialogOk;
}

// --- RC3 Scale Factor ---

CRc3ScaleFactorDlg::CRc3ScaleFactorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("RC3 Scale Factor"));
    auto* layout = new QVBoxLayout(this);
    AddStatic(this, layout, "  Factor to reduce the\n size of RC3 galaxies");
    factor_ = AddEdit(this, layout, 3500, nullptr);
    const char* presets[8] = {"1.0", ".95", ".90", ".85", ".80", ".75", ".70", ".65"};
    auto* grid = new QGridLayout();
    for (int32_t i = 0; i < 8; ++i) {
        auto* radio = Named(new QRadioButton(QString::fromLatin1(presets[i]), this), 3501 + i);
        grid->addWidget(radio, i / 4, i % 4);
        // The handler runs after the constructor has returned, when the local presets array is
        // gone, so the text is captured by value.
        const QString text = QString::fromLatin1(presets[i]);
        connect(radio, &QRadioButton::clicked, this, [this, text] { factor_->setText(text); });
    }
    layout->addLayout(grid);
    AddOkCancel(this, layout);
}

void CRc3ScaleFactorDlg::OnInitDialog()
{
    // The field shows two decimals, so a stored factor with more digits is rounded to them when
    // the dialog is opened and confirmed.
    factor_->setText(QString::asprintf("%.2f", static_cast<double>(ViewParams.rc3ScaleFactor)));
}

int32_t CRc3ScaleFactorDlg::OnOK()
{
    double value = 0.0;
    // Only the first five characters are read, enough for an entry such as "0.875".
    if (!ScanNumber(factor_, 5, &value)) {
        Message("Invalid value for RC3 factor.");
        FocusSelect(factor_);
        return 0;
    }
    // The upper bound is a little above 1 so that an entry of 1.0, no reduction, is not lost to
    // rounding.
    if (!InDialogRange(value, 0.3, 1.000001)) {
        Message("Value is out of range.\nValid range is 0.30 to 1.0.");
        FocusSelect(factor_);
        return 0;
    }
    ViewParams.rc3ScaleFactor = static_cast<float>(value);
    done(kDialogOk);
    return kDialogOk;
}

// --- Catalogue filter ---

bool ReadCatalogueNames(std::vector<std::string>* names)
{
    // The position in the result is the catalogue number, so lines are kept in file order. If the
    // file cannot be opened, the vector is left empty and the result is false.
    names->clear();
    const std::string path = FindFileNoCase(".", "catalogs.txt");
    std::FILE* file = OpenFileForReading(path);
    if (file == nullptr)
        return false;
    LineReader reader(file);
    std::string line;
    // Only catalogue numbers 0-156 have flags; later lines are not listed.
    while (static_cast<int32_t>(names->size()) < kCatalogueLines && reader.ReadLine(&line))
        names->push_back(line.substr(0, kCatalogueLineChars));
    std::fclose(file);
    return true;
}

CCatalogFilterDlg::CCatalogFilterDlg(int32_t mode, QWidget* parent) : QDialog(parent), mode_(mode)
{
    setWindowTitle(QStringLiteral("Highlight the catalogs you want to turn off"));
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(this), 3500);
    // Each click toggles one row without clearing the others, which suits a list where a highlight
    // means "off".
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setGridSize(QSize(100, 18));
    list_->setMinimumSize(700, 400);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout();
    connect(AddButton(this, row, 3400, "ALL ON"), &QPushButton::clicked, this, [this] { OnAll(true); });
    connect(AddButton(this, row, 3401, "ALL OFF"), &QPushButton::clicked, this, [this] { OnAll(false); });
    layout->addLayout(row);
    AddOkCancel(this, layout, "OK", "CANCEL");
}

// A highlighted row is a catalogue that is turned off. The rows are added in file order and not
// sorted, because the row number is used directly as the index into the flags.
void CCatalogFilterDlg::OnInitDialog()
{
    std::vector<std::string> names;
    (void)ReadCatalogueNames(&names);
    list_->clear();
    for (const std::string& name : names)
        list_->addItem(QString::fromLatin1(name.c_str()));
    // OnAll and OnOK loop up to this count, so this method must run before either. It is 0 when
    // the names could not be read.
    lineCount_ = static_cast<int32_t>(names.size());
    for (int32_t i = 0; i < lineCount_; ++i) {
        bool off = false;
        // List mode reads the flags of the object list, including the one for the MAC entry. In
        // chart mode that entry follows its own switch instead, and shows as off while its table
        // is not loaded even if the switch is on.
        if (mode_ == kListMode) {
            off = g_dsoListCatalogueOn[i] == 0;
        } else if (i == kMacEntry) {
            off = !(GlobalParams.showAnonymousCatalogue != 0 && g_macTableLoaded != 0);
        } else {
            off = ViewParams.catalogueOn[i] == 0;
        }
        list_->item(i)->setSelected(off);
    }
}

// The MAC entry keeps its state under both buttons and has to be clicked by itself. Turning on
// means removing the highlight, hence the negation.
void CCatalogFilterDlg::OnAll(bool on)
{
    for (int32_t i = 0; i < lineCount_; ++i)
        if (i != kMacEntry)
            list_->item(i)->setSelected(!on);
}

int32_t CCatalogFilterDlg::OnOK()
{
    // All flags start as on, so a catalogue number without a row in the list is saved as on.
    int16_t flags[kCatalogueLines];
    for (int16_t& f : flags)
        f = 1;
    for (int32_t i = 0; i < lineCount_; ++i)
        if (list_->item(i)->isSelected())
            flags[i] = 0;
    bool anyOn = false;
    bool filterActive = false;
    for (int32_t i = 0; i < kCatalogueLines; ++i) {
        anyOn = anyOn || flags[i] != 0;
        // The MAC entry does not count towards an active filter: with only entry 93 off,
        // filterActive stays false, although its flag is still stored as 0.
        filterActive = filterActive || (i != kMacEntry && flags[i] == 0);
    }
    // At least one flag must be on. Since numbers without a row count as on, this message can
    // appear only when all 157 rows are listed and highlighted.
    if (!anyOn) {
        Message("No catalogs are selected.\nSelect at least one catalog.");
        return 0;
    }
    if (mode_ == kListMode) {
        // The database utility's list filter only: the chart's MAC switch
        // and catalogue flags stay as they are.
        for (int32_t i = 0; i < kCatalogueLines; ++i)
            g_dsoListCatalogueOn[i] = flags[i];
        g_dsoListCatalogueFilterActive = filterActive ? 1 : 0;
    } else {
        // The flags and the active marker are set before ApplyCatalogueFilter is called. The MAC
        // switch is then taken from its flag, and its table is loaded only when the entry is on
        // and the table is not yet in memory.
        for (int32_t i = 0; i < kCatalogueLines; ++i)
            ViewParams.catalogueOn[i] = flags[i];
        g_catalogueFilterActive = filterActive ? 1 : 0;
        ApplyCatalogueFilter();
        GlobalParams.showAnonymousCatalogue = ViewParams.catalogueOn[kMacEntry] != 0 ? 1 : 0;
        if (GlobalParams.showAnonymousCatalogue != 0 && g_macTableLoaded == 0)
            (void)LoadMacDataTable(1);
    }
    done(kDialogOk);
    return kDialogOk;
}

// --- DSO Display Properties (thresholds) ---

CDsoDisplayPropertiesDlg::CDsoDisplayPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DSO Display Properties"));
    auto* layout = new QVBoxLayout(this);
    AddStatic(this, layout, "Auto Filter Mode ");
    AddStatic(this, layout, "Field Size Thresholds");
    auto* grid = new QGridLayout();
    // Index and id offset both start at 1, matching the threshold numbers on screen and in
    // dsoFieldLimit; element 0 of fields_ is not set here. Row 8 has no field, since it applies to
    // any size.
    for (int32_t i = 1; i <= 7; ++i) {
        grid->addWidget(new QLabel(QString::number(i), this), i, 0);
        grid->addWidget(new QLabel(QStringLiteral("<="), this), i, 1);
        fields_[i] = Named(new QLineEdit(this), 3600 + i);
        grid->addWidget(fields_[i], i, 2);
        grid->addWidget(new QLabel(QStringLiteral("Degrees"), this), i, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("8"), this), 8, 0);
    grid->addWidget(new QLabel(QStringLiteral("Any Field Size"), this), 8, 2);
    layout->addLayout(grid);
    AddOkCancel(this, layout);
}

void CDsoDisplayPropertiesDlg::OnInitDialog()
{
    // Limits are stored in arcseconds and shown in degrees: 5400 appears as "1.50".
    for (int32_t i = 1; i <= 7; ++i)
        fields_[i]->setText(QString::asprintf("%.2f", GlobalParams.dsoFieldLimit[i] / 3600.0));
}

int32_t CDsoDisplayPropertiesDlg::OnOK()
{
    // Filled completely before anything is stored, so one bad field leaves all seven thresholds
    // unchanged.
    double values[8] = {};
    for (int32_t i = 1; i <= 7; ++i) {
        if (!ScanNumber(fields_[i], kNumberFieldChars, &values[i])) {
            Message("Invalid value for Field Size.");
            FocusSelect(fields_[i]);
            return 0;
        }
        if (!InDialogRange(values[i], 0.0, 360.0)) {
            Message("Value is out of range.\nValid range is 0.0 to 360.00.");
            FocusSelect(fields_[i]);
            return 0;
        }
    }
    // Degrees go back to arcseconds with a small margin: 1.5 becomes about 5400.01, which still
    // displays as "1.50" and puts a field of exactly 1.5 degrees within the "<=" limit.
    for (int32_t i = 1; i <= 7; ++i)
        GlobalParams.dsoFieldLimit[i] = static_cast<float>(values[i] * 3600.0 + 0.01);
    done(kDialogOk);
    return kDialogOk;
}

// Edits the public members displayClass and groupMask and no settings. The caller sets both before
// OnInitDialog and reads them back after OK; on Cancel they keep the values they came in with.
CDsoObjectDisplayPropertiesDlg::CDsoObjectDisplayPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DSO Display Properties"));
    auto* layout = new QVBoxLayout(this);
    AddStatic(this, layout, "Auto Filter Mode Display Threshold\n(maximum field size to display object)");
    auto* grid = new QGridLayout();
    // Nine choices: 0 hides the object, 8 shows it at all sizes, and 1 to 7 pick a threshold.
    // Their captions are set in OnInitDialog because they quote the current limits.
    for (int32_t c = 0; c <= 8; ++c) {
        grid->addWidget(new QLabel(QString::number(c), this), c, 0);
        classes_[c] = Named(new QRadioButton(this), 3500 + c);
        grid->addWidget(classes_[c], c, 1);
    }
    layout->addLayout(grid);
    AddStatic(this, layout, "Include this object in\nthe following group(s):");
    for (int32_t g = 0; g < 6; ++g)
        groups_[g] = AddCheckBox(this, layout, kGroupNames[g], 3700 + g);
    AddOkCancel(this, layout);
}

void CDsoObjectDisplayPropertiesDlg::OnInitDialog()
{
    classes_[0]->setText(QStringLiteral("  Hide at all field sizes"));
    classes_[8]->setText(QStringLiteral("  Show at all field sizes"));
    for (int32_t c = 1; c <= 7; ++c)
        classes_[c]->setText(QString::asprintf("  %.2f", GlobalParams.dsoFieldLimit[c] / 3600.0));
    // A class outside 0 to 8 leaves all buttons unchecked, and OnOK then keeps that value unless
    // the user picks one.
    if (displayClass >= 0 && displayClass <= 8)
        classes_[displayClass]->setChecked(true);
    for (int32_t g = 0; g < 6; ++g)
        groups_[g]->setChecked(((groupMask >> g) & 1) != 0);
}

int32_t CDsoObjectDisplayPropertiesDlg::OnOK()
{
    // Bit g stands for group g: checking "Herschel 400" and "User Group 1" gives 1 + 8 = 9. The
    // mask is built anew from six boxes, so higher bits of the incoming value are dropped.
    int32_t mask = 0;
    for (int32_t g = 0; g < 6; ++g)
        if (groups_[g]->isChecked())
            mask |= 1 << g;
    groupMask = mask;
    for (int32_t c = 0; c <= 8; ++c)
        if (classes_[c]->isChecked())
            displayClass = c;
    done(kDialogOk);
    return kDialogOk;
}

// --- DSO Database Options ---

CDsoDatabaseOptionsDlg::CDsoDatabaseOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DSO Database Options"));
    // Modal to the main window only: the Object List that Browse reopens has
    // a window of its own and must take input while this dialog is open.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    AddStatic(this, layout, "Primary DSO Database");
    const char* modes[3] = {"Auto Filter", "Show Full Database", "Show Group(s) Only"};
    for (int32_t i = 0; i < 3; ++i) {
        modes_[i] = AddRadioButton(this, layout, modes[i], 3500 + i);
        connect(modes_[i], &QRadioButton::clicked, this, [this] { OnPrimaryMode(); });
    }
    AddStatic(this, layout, "\"Auto Filter\" automatically\nfilters the database based\nupon the current field size.");
    for (int32_t g = 0; g < 6; ++g)
        groups_[g] = AddCheckBox(this, layout, kGroupNames[g], 3510 + g);
    auto* buttons = new QHBoxLayout();
    connect(AddButton(this, buttons, 1323, "Set Thresholds"), &QPushButton::clicked, this,
            [this] { OnSetThresholds(); });
    connect(AddButton(this, buttons, 1333, "Groups"), &QPushButton::clicked, this,
            [this] { RunDsoGroupUtilities(this); });
    layout->addLayout(buttons);
    showAux_ = AddCheckBox(this, layout, "Show Auxiliary DSO Data", 1005);
    connect(showAux_, &QCheckBox::clicked, this, [this] { OnShowAuxiliary(); });
    auto* auxRow = new QHBoxLayout();
    auxRow->addWidget(new QLabel(QStringLiteral("File:"), this));
    auxName_ = Named(new QLabel(this), 3611);
    auxRow->addWidget(auxName_);
    connect(AddButton(this, auxRow, 1052, "Browse"), &QPushButton::clicked, this, [this] { OnBrowseAuxiliary(); });
    layout->addLayout(auxRow);
    auxModes_[0] = AddRadioButton(this, layout, "Show All Auxiliary Objects", 3600);
    auxModes_[1] = AddRadioButton(this, layout, "Filter using Primary mode at left", 3601);
    // Radio buttons with the same parent exclude one another by default. Two button groups keep
    // the primary mode and the auxiliary mode independent; without them, picking one would clear
    // the other.
    auto* auxGroup = new QButtonGroup(this);
    auxGroup->addButton(auxModes_[0]);
    auxGroup->addButton(auxModes_[1]);
    auto* modeGroup = new QButtonGroup(this);
    for (QRadioButton* m : modes_)
        modeGroup->addButton(m);
    showPrimary_ = AddCheckBox(this, layout, "Show Primary DSO Data", 1321);
    showMac_ = AddCheckBox(this, layout, "Show MAC Catalog Objects", 1325);
    listOnly_ = AddCheckBox(this, layout, "Show Observing List Only", 1078);
    connect(listOnly_, &QCheckBox::clicked, this, [this] { OnObservingListOnly(); });
    auto* listRow = new QHBoxLayout();
    listRow->addWidget(new QLabel(QStringLiteral("File:"), this));
    listName_ = Named(new QLabel(this), 3612);
    listRow->addWidget(listName_);
    connect(AddButton(this, listRow, 1111, "Browse"), &QPushButton::clicked, this,
            [this] { OnBrowseObservingList(); });
    layout->addLayout(listRow);
    singleTarget_ = AddCheckBox(this, layout, "Show Single Target Object Only", 1077);
    connect(singleTarget_, &QCheckBox::clicked, this, [this] { OnSingleTarget(); });
    AddOkCancel(this, layout);
}

// Shows the bare file name without its folder, or "None Selected" when the stored path is not a
// readable file.
void CDsoDatabaseOptionsDlg::ShowFileName(QLabel* label, const char* path)
{
    if (!StoredFileReadable(path)) {
        label->setText(QStringLiteral("None Selected"));
        return;
    }
    label->setText(QFileInfo(QString::fromStdString(NormalizeStoredPath(path))).fileName());
}

void CDsoDatabaseOptionsDlg::OnInitDialog()
{
    // A stored mode outside 0 to 2 falls back to 0, Auto Filter, which also keeps the index into
    // modes_ valid.
    const int32_t mode = ViewParams.dsoFilterMode >= 0 && ViewParams.dsoFilterMode <= 2 ? ViewParams.dsoFilterMode : 0;
    modes_[mode]->setChecked(true);
    auxModes_[ViewParams.auxDsoMode == 1 ? 1 : 0]->setChecked(true);
    for (int32_t g = 0; g < 6; ++g)
        groups_[g]->setChecked(((ViewParams.auxDsoFilterMode >> g) & 1) != 0);
    // Checking a mode from code does not emit clicked, so the group boxes are enabled or disabled
    // explicitly.
    OnPrimaryMode();
    // The box comes up checked only if the file can be read as well. If it has gone missing,
    // pressing OK saves the auxiliary display as off. The observing list box below has the same
    // condition.
    showAux_->setChecked(ViewParams.showAuxiliaryDsos != 0 && StoredFileReadable(ViewParams.auxDsoFile));
    showPrimary_->setChecked(ViewParams.showPrimaryDsos != 0);
    showMac_->setChecked(GlobalParams.showAnonymousCatalogue != 0);
    listOnly_->setChecked(g_plotListedDsosOnly && StoredFileReadable(ViewParams.observingListFile));
    singleTarget_->setChecked(ViewParams.singleTargetMode != 0);
    ShowFileName(auxName_, ViewParams.auxDsoFile);
    ShowFileName(listName_, ViewParams.observingListFile);
}

// The group boxes can be changed only in "Show Group(s) Only" mode. Their checks are kept in the
// other modes, and OnOK stores the mask in any mode, so the selection is there again on return.
void CDsoDatabaseOptionsDlg::OnPrimaryMode()
{
    const bool groupsOn = modes_[2]->isChecked();
    for (QCheckBox* g : groups_)
        g->setEnabled(groupsOn);
}

void CDsoDatabaseOptionsDlg::OnBrowseAuxiliary()
{
    // Without a hook this counts as a cancelled choice. A cancelled choice leaves the box alone
    // while the old file is still readable and unchecks it otherwise.
    const int32_t chosen = g_dsoHooks.selectAuxiliaryDsoFile != nullptr ? g_dsoHooks.selectAuxiliaryDsoFile(1) : 0;
    ShowFileName(auxName_, ViewParams.auxDsoFile);
    if (chosen != 0) {
        if (StoredFileReadable(ViewParams.auxDsoFile))
            showAux_->setChecked(true);
    } else if (!StoredFileReadable(ViewParams.auxDsoFile)) {
        showAux_->setChecked(false);
    }
}

void CDsoDatabaseOptionsDlg::OnShowAuxiliary()
{
    // Nothing more is needed when the box was just turned off or when a readable file is already
    // stored. The display setting itself is written in OnOK.
    if (!showAux_->isChecked() || StoredFileReadable(ViewParams.auxDsoFile))
        return;
    // Unchecked before asking for a file, so that a cancelled choice leaves the box off.
    // setChecked does not emit clicked, so this handler is not entered again.
    showAux_->setChecked(false);
    if (g_dsoHooks.selectAuxiliaryDsoFile != nullptr && g_dsoHooks.selectAuxiliaryDsoFile(1) != 0) {
        ShowFileName(auxName_, ViewParams.auxDsoFile);
        showAux_->setChecked(true);
    }
}

void CDsoDatabaseOptionsDlg::OnBrowseObservingList()
{
    if (SelectObservingListFile(kObsListOpen) != 0) {
        ShowFileName(listName_, ViewParams.observingListFile);
        // A new file always starts with the list-only mode off. The user has to check the box
        // again, and OnObservingListOnly then loads the new list. All this is applied at once,
        // without waiting for OK.
        listOnly_->setChecked(false);
        g_plotListedDsosOnly = false;
        RedrawChart();
        RefreshDsoToolbar();
        // An Object List still showing the old file would flag the new file
        // by the old file's line numbers: it is closed and the new list shown.
        if (g_objectListDlg != nullptr && g_objectListDlg->ShowsObservingFile()) {
            g_objectListDlg->OnCancel();
            if (StoredFileReadable(ViewParams.observingListFile))
                OpenObjectList(kListObservingFile);
        }
    } else if (!StoredFileReadable(ViewParams.observingListFile)) {
        listOnly_->setChecked(false);
    }
}

// Runs after the click has changed the box, so a checked box is a request to turn the mode on.
// Each refusal unchecks it and returns before the global flag is touched. The change applies to
// the chart immediately, and OnOK does not store it.
void CDsoDatabaseOptionsDlg::OnObservingListOnly()
{
    if (listOnly_->isChecked()) {
        // Observing List mode and Single Target mode exclude each other. Both the box and the
        // stored setting are tested; OnSingleTarget makes the matching test from its side.
        if (singleTarget_->isChecked() || ViewParams.singleTargetMode != 0) {
            listOnly_->setChecked(false);
            Message("Single Target DSO mode must be turned off\nbefore selecting Observing List mode.");
            return;
        }
        if (!StoredFileReadable(ViewParams.observingListFile)) {
            // With no readable list stored, the user is asked for one, and the file is tested
            // again afterwards because a completed choice does not by itself prove that it can be
            // read.
            if (SelectObservingListFile(kObsListOpen) == 0 || !StoredFileReadable(ViewParams.observingListFile)) {
                listOnly_->setChecked(false);
                return;
            }
            ShowFileName(listName_, ViewParams.observingListFile);
        }
        // The list is loaded before the mode is turned on, since a list without valid objects
        // would leave nothing to plot.
        if (LoadObservingList() <= 0) {
            listOnly_->setChecked(false);
            Message("Observing List does not contain any valid DSOs.");
            return;
        }
    }
    g_plotListedDsosOnly = listOnly_->isChecked();
    RedrawChart();
    RefreshDsoToolbar();
    // An open Object List has its own box for this mode, which has to follow the change made here.
    if (g_objectListDlg != nullptr)
        g_objectListDlg->SetObservingModeBox(g_plotListedDsosOnly != 0);
}

void CDsoDatabaseOptionsDlg::OnSingleTarget()
{
    if (singleTarget_->isChecked()) {
        if (g_plotListedDsosOnly || listOnly_->isChecked()) {
            singleTarget_->setChecked(false);
            Message("Observing List mode must be turned off\nbefore selecting Single Target DSO Mode.");
        } else if (GlobalParams.singleTargetDso == kNoSingleTargetChosen) {
            singleTarget_->setChecked(false);
            Message("No object has been selected for Single Target DSO mode.\n"
                    "Right click on a DSO Data Box to select an object for this mode.");
        }
    }
    // Read back from the box and not from the request, because the refusals above may have
    // unchecked it. The setting is stored right away, so Cancel does not undo it.
    ViewParams.singleTargetMode = singleTarget_->isChecked() ? 1 : 0;
}

// The thresholds dialog stores its own values on its OK, so they remain changed even if this
// dialog is then cancelled.
void CDsoDatabaseOptionsDlg::OnSetThresholds()
{
    CDsoDisplayPropertiesDlg dialog(this);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

// Saves the mode, group and visibility choices. The list-only and single-target states are not
// written here, because their click handlers have already applied them.
int32_t CDsoDatabaseOptionsDlg::OnOK()
{
    int32_t mode = 0;
    for (int32_t i = 0; i < 3; ++i)
        if (modes_[i]->isChecked())
            mode = i;
    int32_t mask = 0;
    for (int32_t g = 0; g < 6; ++g)
        if (groups_[g]->isChecked())
            mask |= 1 << g;
    // Group mode with an empty mask would match no group, so it is refused before anything is
    // stored. In the other modes an empty mask is accepted.
    if (mode == 2 && mask == 0) {
        Message("You have chosen \"Display Group(s) Only\" mode, but no data groups have been selected.");
        return 0;
    }
    ViewParams.dsoFilterMode = mode;
    ViewParams.auxDsoMode = auxModes_[1]->isChecked() ? 1 : 0;
    ViewParams.showAuxiliaryDsos = showAux_->isChecked() ? 1 : 0;
    ViewParams.showPrimaryDsos = showPrimary_->isChecked() ? 1 : 0;
    GlobalParams.showAnonymousCatalogue = showMac_->isChecked() ? 1 : 0;
    ViewParams.auxDsoFilterMode = mask;
    done(kDialogOk);
    return kDialogOk;
}
