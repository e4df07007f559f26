/*
 * Builds small option dialogs from tables of check boxes and radio buttons, where each entry
 * carries the address of the setting it edits. A command constructs its dialog, OnInitDialog
 * copies the settings into the widgets, and the dialog then runs modally. The widgets hold the
 * pending choices until OnOK writes them through the stored addresses, so the command can act on
 * the new settings once the run returns 1. Control ids double as lookup keys within one dialog and
 * must be unique there.
 */
#include "shell/settings/display_option_dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "objinfo/data_win.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "ui/shell_hooks.h"

namespace {

// Loading is a separate call after construction because AfterInit is virtual: called from the base
// constructor, it would run the empty base version instead of the subclass's.
template <typename D>
int32_t RunOptionDialog()
{
    D dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    return RunModalDialog(dialog) == kDialogOk ? 1 : 0;
}

} // namespace

COptionBoxesDlg::COptionBoxesDlg(const char* title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(title));
    // The layout installs itself on the dialog. The Add functions fetch it with layout() and cast
    // it back, so it has to stay a QVBoxLayout.
    new QVBoxLayout(this);
}

// The list arrives by value, so the new widget's pointer goes into this copy, which is then kept
// in boxes_. Each entry needs one setting address, 32-bit or 16-bit, because loading and storing
// fall back to setting16 whenever setting32 is null.
void COptionBoxesDlg::AddBoxes(const char* title, std::vector<Box> boxes)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), this);
    auto* col = new QVBoxLayout(group);
    for (Box& b : boxes) {
        b.box = AddCheckBox(group, col, b.label, b.id);
        boxes_.push_back(b);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
}

// The ids and labels are parallel lists and need the same length. A button's position, not its id,
// is the value stored. A group may not be empty, since loading falls back to its first button.
void COptionBoxesDlg::AddRadios(const char* title, std::vector<int32_t> ids, std::vector<const char*> labels,
                                int32_t* setting)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), this);
    auto* col = new QVBoxLayout(box);
    Group g{ids, setting, {}};
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* r = AddRadioButton(box, col, labels[i], ids[i]);
        g.radios.push_back(r);
    }
    groups_.push_back(g);
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
}

void COptionBoxesDlg::AddOkCancel()
{
    // The leading :: is needed because this method's own name hides the free function. The click
    // calls OnOK virtually, so a subclass's override runs.
    QPushButton* ok = ::AddOkCancel(static_cast<QVBoxLayout*>(layout()), this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

// Searches all descendants for the id written as decimal text, so boxes inside groups are found
// too. An unknown id gives null, and the callers here use the result unchecked, so they may ask
// only for ids already added.
QAbstractButton* COptionBoxesDlg::control(int32_t id) const
{
    return findChild<QAbstractButton*>(QString::number(id));
}

void COptionBoxesDlg::OnInitDialog()
{
    // A nonzero value shows as ticked and is normalized by OK: a stored 5 comes back as 1.
    for (Box& b : boxes_) {
        const int32_t v = b.setting32 != nullptr ? *b.setting32 : *b.setting16;
        b.box->setChecked(v != 0);
    }
    for (Group& g : groups_) {
        const int32_t v = *g.setting;
        // A stored value outside the group selects its first button.
        g.radios[v >= 0 && v < static_cast<int32_t>(g.radios.size()) ? v : 0]->setChecked(true);
    }
    // This comes last so that a subclass sees the loaded ticks. setChecked does not emit clicked,
    // so handlers wired to clicks have not run by now.
    AfterInit();
}

int32_t COptionBoxesDlg::OnOK()
{
    for (Box& b : boxes_) {
        const int32_t v = b.box->isChecked() ? 1 : 0;
        if (b.setting32 != nullptr)
            *b.setting32 = v;
        else
            *b.setting16 = static_cast<int16_t>(v);
    }
    // The index of the checked button is stored: the third of three gives 2. A setting of 7 was
    // shown as the first button, so OK turns it into 0 unless another is chosen.
    for (Group& g : groups_)
        for (size_t i = 0; i < g.radios.size(); ++i)
            if (g.radios[i]->isChecked())
                *g.setting = static_cast<int32_t>(i);
    // Closing follows the stores, so the settings are complete when the modal run returns.
    done(kDialogOk);
    return kDialogOk;
}

CSymbolLegendsDlg::CSymbolLegendsDlg(QWidget* parent) : COptionBoxesDlg("Symbol Legends", parent)
{
    AddBoxes("", {{3500, "Show DSO Symbol Legend", nullptr, &ViewParams.legendDsoShown, nullptr},
                  {3501, "Show Star Symbol Legend", nullptr, &ViewParams.legendStarShown, nullptr}});
    AddOkCancel();
}

CDataBoxesDlg::CDataBoxesDlg(QWidget* parent) : COptionBoxesDlg("Data Boxes", parent)
{
    const char* kinds[kDataBoxKinds] = {"DSOs",          "Stars",           "Double Stars", "GCVS Variables",
                                        "NSV Variables", "USNO A2.0 Stars", "Solar System", "User Data"};
    std::vector<Box> boxes;
    // One index ties the name, the id and the settings entry together: k = 3 is "GCVS Variables",
    // control 3503 and g_dataBoxSettings[3]. Reordering the names would tie labels to the wrong
    // entries.
    for (int k = 0; k < kDataBoxKinds; ++k)
        boxes.push_back({3500 + k, kinds[k], &g_dataBoxSettings[k].enabled, nullptr, nullptr});
    AddBoxes("Enable Data Boxes", boxes);
    AddOkCancel();
}

CCoordinateFormatsDlg::CCoordinateFormatsDlg(QWidget* parent) : COptionBoxesDlg("Coordinate Formats", parent)
{
    AddRadios(" RA", {3600, 3601, 3602}, {"hh  mm  ss.s", "hh  mm.mm", "hh.hhhhhhh"}, &ViewParams.coordinateFormat);
    AddRadios(" Dec", {3603, 3604, 3605}, {"dd  mm  ss", "dd  mm.mm", "dd.ddddddd"}, &ViewParams.decFormat);
    AddOkCancel();
}

CConstellationsDlg::CConstellationsDlg(QWidget* parent) : COptionBoxesDlg("Constellations", parent)
{
    AddBoxes("Show", {{3500, "Boundary", nullptr, &ViewParams.showConstellationBoundaries, nullptr},
                      {3501, "Lines", nullptr, &ViewParams.showConstellationLines, nullptr},
                      {3502, "Labels", &ViewParams.constLabelsShown, nullptr, nullptr}});
    AddOkCancel();
}

CCoordinateGridSelectionDlg::CCoordinateGridSelectionDlg(QWidget* parent)
    : COptionBoxesDlg("Coordinate/Grid Selection", parent)
{
    // The edge boxes keep the unbroken ids 3501 to 3504 and the spacing radios 3700 to 3702,
    // because OnMasterClicked walks them as ranges. The center marker, 3601, lies outside both and
    // is never greyed.
    AddBoxes("Coordinate Labeling", {{3505, "Show Coordinate Labels", &ViewParams.gridLabelsShown, nullptr, nullptr},
                                     {3501, "Top", &ViewParams.gridTopLabels, nullptr, nullptr},
                                     {3502, "Bottom", &ViewParams.gridBottomLabels, nullptr, nullptr},
                                     {3503, "Right", &ViewParams.gridRightLabels, nullptr, nullptr},
                                     {3504, "Left", &ViewParams.gridLeftLabels, nullptr, nullptr}});
    AddBoxes("", {{3600, "Show Grid Lines", &ViewParams.gridLinesShown, nullptr, nullptr}});
    AddRadios("Grid Spacing", {3700, 3701, 3702}, {"Fine", "Medium", "Coarse"}, &ViewParams.gridSpacing);
    AddBoxes("", {{3601, "Show Center Marker", nullptr, &ViewParams.showCentreMarker, nullptr}});
    AddOkCancel();
    // Both masters share one handler that works out both groups afresh, so it need not know which
    // was clicked. The connections must follow the Add calls that create the controls.
    for (int32_t master : {3505, 3600})
        connect(control(master), &QAbstractButton::clicked, this, [this] { OnMasterClicked(); });
}

// Disabling a button leaves its tick alone, and OnOK reads ticks without asking whether a button
// is enabled. Greyed choices are therefore stored as they stand.
void CCoordinateGridSelectionDlg::OnMasterClicked()
{
    const bool labels = control(3505)->isChecked();
    for (int32_t id = 3501; id <= 3504; ++id)
        control(id)->setEnabled(labels);
    const bool lines = control(3600)->isChecked();
    for (int32_t id = 3700; id <= 3702; ++id)
        control(id)->setEnabled(lines);
}

void CCoordinateGridSelectionDlg::AfterInit()
{
    OnMasterClicked();
}

CGscOptionsDlg::CGscOptionsDlg(QWidget* parent) : COptionBoxesDlg("GSC Options", parent)
{
    // This has to be a reference: the tables below keep the addresses of its fields, which must be
    // those of the global settings.
    ViewParamsRecord& v = ViewParams;
    AddBoxes("Select Classes to Display", {{3500, "Stars", &v.gscShowStars, nullptr, nullptr},
                                           {3501, "Nonstars", &v.gscShowNonstars, nullptr, nullptr},
                                           {3502, "Galaxies", &v.gscShowGalaxies, nullptr, nullptr},
                                           {3503, "Blends", &v.gscShowBlends, nullptr, nullptr},
                                           {3504, "Artifacts", &v.gscShowArtifacts, nullptr, nullptr},
                                           {3505, "Suppress Nonexistent", &v.gscSuppressNonexistent, nullptr, nullptr},
                                           {3506, "Color Nonstars", nullptr, &v.gscColourNonstars, nullptr}});
    AddBoxes("File List Options", {{3600, "Include a Title", &v.gscFileIncludeTitle, nullptr, nullptr},
                                   {3601, "Show Column Headers", &v.gscListHeaders, nullptr, nullptr},
                                   {1028, "Always Append to File", &v.gscFileAlwaysAppend, nullptr, nullptr},
                                   {3603, "     Specify File Once", &v.gscFileOnce, nullptr, nullptr},
                                   {3604, "     Insert Blank Line", &v.gscFileBlankLine, nullptr, nullptr},
                                   {3605, "     New Title Each Time", &v.gscFileNewTitle, nullptr, nullptr},
                                   {3606, "Report Number Written", &v.gscReportCount, nullptr, nullptr}});
    AddOkCancel();
    for (int32_t id : {3603, 3604, 3605})
        connect(control(id), &QAbstractButton::clicked, this, [this] { OnAppendOptionClicked(); });
}

void CGscOptionsDlg::OnAppendOptionClicked()
{
    // Only the box is ticked: the setting, like every other one here,
    // changes through OK, so Cancel leaves appending as it was.
    if (control(3603)->isChecked() || control(3604)->isChecked() || control(3605)->isChecked())
        control(1028)->setChecked(true);
}

// The base version runs first because the rule reads the settings it has just stored. With
// appending and a new title ticked but the title box clear, the base stores 0 for the title and
// the rule then raises it to 1.
int32_t CGscOptionsDlg::OnOK()
{
    const int32_t result = COptionBoxesDlg::OnOK();
    if (ViewParams.gscFileAlwaysAppend != 0 && ViewParams.gscFileNewTitle != 0)
        ViewParams.gscFileIncludeTitle = 1;
    return result;
}

void OnSymbolLegends()
{
    if (RunOptionDialog<CSymbolLegendsDlg>() != 1)
        return;
    // The table is filled after OK, so it copies the new flags. A hook may be null, in which case
    // its step is skipped.
    struct Legend {
        int16_t shown;
        void (*show)();
        void (*destroy)();
    } legends[2] = {
        {ViewParams.legendStarShown, g_chartLayerHooks.showStarLegendWindow, g_shellHooks.destroyStarLegendWindow},
        {ViewParams.legendDsoShown, g_chartLayerHooks.showDsoLegendWindow, g_shellHooks.destroyDsoLegendWindow},
    };
    for (const Legend& l : legends) {
        void (*action)() = l.shown != 0 ? l.show : l.destroy;
        if (action != nullptr)
            action();
    }
}

void OnDataBoxOptions()
{
    (void)RunOptionDialog<CDataBoxesDlg>();   // the flags are read when a box would open
}

void OnCoordinateFormats()
{
    // The old formats are saved first because OK overwrites them in place. An out-of-range format
    // that OK resets to 0 also counts as a change and redraws.
    const int32_t ra = ViewParams.coordinateFormat;
    const int32_t dec = ViewParams.decFormat;
    if (RunOptionDialog<CCoordinateFormatsDlg>() != 1)
        return;
    if (ViewParams.coordinateFormat != ra || ViewParams.decFormat != dec) {
        RedrawChart();
        RepaintDataBoxes();
    }
}

void OnGscOptions()
{
    if (RunOptionDialog<CGscOptionsDlg>() == 1)
        RedrawChart();
}

int32_t RunConstellationsDialog()
{
    return RunOptionDialog<CConstellationsDlg>();
}

int32_t RunGridCoordinatesDialog()
{
    return RunOptionDialog<CCoordinateGridSelectionDlg>();
}
