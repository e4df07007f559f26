/*
 * Lets the user pick normal colours or a night-vision mode and switches the program's colours to
 * match. OnNightVision remembers the current mode, runs the dialog, and compares the result with
 * what it remembered. The dialog's OnOK writes the chosen mode and its colours straight into the
 * global settings, so the command reads its answer from ViewParams.nightVision and must put the
 * old value back when the choice is dropped. OnInitDialog has to run before the dialog is shown,
 * since the constructor checks no button.
 */
#include "shell/settings/colour_mode_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/render_pass.h"
#include "platform/colour_ref.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_hooks.h"
#include "settings/custom_colours.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kNightVisionCommand = 32865;
const char* const kModeNames[6] = {"Normal Color", "Light Red", "Dark Red", "White", "Light Gray", "Dark Gray"};

} // namespace

NightModeColours NightColoursOfMode(int32_t mode)
{
    switch (mode) {
    case 1: return {PaletteRgb(255, 0, 0), PaletteRgb(255, 0, 0), PaletteRgb(220, 0, 0)};
    case 2: return {PaletteRgb(128, 0, 0), PaletteRgb(255, 0, 0), PaletteRgb(128, 0, 0)};
    case 3: return {PaletteRgb(255, 255, 255), PaletteRgb(255, 255, 255), PaletteRgb(192, 192, 192)};
    case 4: return {PaletteRgb(192, 192, 192), PaletteRgb(255, 255, 255), PaletteRgb(128, 128, 128)};
    // Takes mode 5 and every value outside 1 to 5, so a caller always gets a usable set of
    // colours.
    default: return {PaletteRgb(128, 128, 128), PaletteRgb(192, 192, 192), PaletteRgb(128, 128, 128)};
    }
}

CColorModeDlg::CColorModeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Color Mode"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* col = new QVBoxLayout(box);
    for (int i = 0; i < 6; ++i) {
        radios_[i] = AddRadioButton(box, col, kModeNames[i], 3500 + i);
    }
    layout->addWidget(box);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

void CColorModeDlg::OnInitDialog()
{
    // A stored mode outside 1 to 5 falls back to 1, which also keeps the index inside radios_.
    // With nightColourMode 3, button 3 is proposed while nightVision is 0, and button 0 while it
    // is not.
    const int32_t last = ViewParams.nightColourMode >= 1 && ViewParams.nightColourMode <= 5 ? ViewParams.nightColourMode : 1;
    radios_[ViewParams.nightVision != 0 ? 0 : last]->setChecked(true);
}

int32_t CColorModeDlg::OnOK()
{
    int32_t mode = 0;
    for (int i = 0; i < 6; ++i)
        if (radios_[i]->isChecked())
            mode = i;
    // nightVision holds the mode number itself, not just on or off, so a change from one night
    // mode to another can be told from no change. Choosing normal leaves nightColourMode and the
    // three colours as they were, which is how the last night mode is remembered.
    ViewParams.nightVision = mode;
    if (mode != 0) {
        ViewParams.nightColourMode = mode;
        const NightModeColours c = NightColoursOfMode(mode);
        GlobalParams.nightVisionColour = c.vision;
        GlobalParams.nightBrightColour = c.highlight;
        GlobalParams.nightSysColour = c.system;
    }
    done(kDialogOk);
    return kDialogOk;
}

void OnNightVision()
{
    if (ViewParams.chartMode != 0) {
        ShowMessageOk("Night Vision Mode cannot be selected while in Chart Mode.");
        return;
    }
    // Must be read before the dialog runs, because OnOK overwrites it.
    const int32_t before = ViewParams.nightVision;
    CColorModeDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    const bool ok = RunModalDialog(dialog) == kDialogOk;
    if (!ok) {
        ViewParams.nightVision = before;
    } else if (ViewParams.nightVision == before) {
        // The same choice again needs no redraw or refresh. A cancelled dialog, by contrast, goes
        // on to the refresh steps at the end.
        return;
    } else if (ViewParams.nightVision != 0) {
        CheckMainMenuItem(kNightVisionCommand, 1);
        ViewParams.colourStars = 0;
        SetNightSystemColours();
        SelectActiveStyleSet();
        RedrawChart();
    } else if (before != 0 && ShowMessage("Do you really wish to restore normal colors?", kButtonsYesNo) != kAnswerYes) {
        // OnOK stored only the 0 for a return to normal, so putting the old number back undoes the
        // choice completely.
        ViewParams.nightVision = before;
        CheckMainMenuItem(kNightVisionCommand, 1);
        return;
    } else {
        CheckMainMenuItem(kNightVisionCommand, 0);
        RestoreSystemColours();
        RestoreStyleSetBackup();
        RedrawChart();
    }
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshStars, 0);
    (void)SetNightToolbarOffsets();
    if (g_mainFrame != nullptr)
        (void)g_mainFrame->RefreshAllToolbars();
}
