#include "shell/document_commands.h"

#include "platform/modal_dialogs.h"
#include "shell/colour_mode_dialog.h"
#include "shell/command_registry.h"
#include "shell/cursor_dialog.h"
#include "shell/date_time_dialog.h"
#include "shell/display_option_dialogs.h"
#include "shell/location_dialog.h"
#include "shell/navigation_dialogs.h"
#include "shell/overlay_dialogs.h"
#include "shell/readout_dialogs.h"
#include "shell/shell_state.h"
#include "shell/symbols_dialog.h"
#include "shell/text_fonts_dialog.h"

namespace {

// One row of the Options commands: the command and its handler. A handler
// saves what Cancel must put back, runs its dialog, then does the row's
// follow-up.
struct DocumentCommandRow {
    int32_t id;
    void (*handler)();
};

const DocumentCommandRow kDocumentCommands[] = {
    {kCmdSetPanOverlap, OnSetPanOverlap},
    {kCmdZoomPresetOptions, OnZoomPresetOptions},
    {kCmdSelectFinder, OnSelectFinder},             // redraws after OK; Cancel has changed nothing
    {kCmdCcdProperties, OnCcdProperties},           // the dialog stores on OK only
    {kCmdEditTelescopeData, OnEditTelescopeData},   // restores units, selection and focal lengths on Cancel
    {kCmdTextFonts, OnTextFontsAndColors},          // changes take effect at once; OK saves the colours
    {kCmdCursorStyle, OnCursorStyle},               // shows each pick at once; Cancel puts style and pointer back
    {kCmdNightVision, OnNightVision},               // refused in chart mode; switches the colours after a change
    {kCmdSetDateTime, OnSetDateTime},               // stores on OK only; then view, solar system, redraw, caption
    {kCmdSetLocation, OnSetLocation},               // stores on OK only; then view, solar system, redraw
    {kCmdCaptionBar, OnCaptionBarOptions},          // redraws and rebuilds the caption after OK
    {kCmdReadoutBar, OnReadoutBarOptions},          // order stored on OK; hides an empty bar, redraws
    {kCmdLegendBoxes, OnSymbolLegends},             // shows or removes the legend windows after OK
    {kCmdDataBoxes, OnDataBoxOptions},              // the flags are read when a box would open
    {kCmdCoordinateFormat, OnCoordinateFormats},    // redraws when a format changed
    {kCmdGscOptions, OnGscOptions},                 // redraws after OK
    {kCmdSymbolsAndLines, OnSelectSymbols},         // live edits; Cancel restores all six sets
};

} // namespace

void OnSetPanOverlap()
{
    CPanOverlapDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // everything is applied inside the dialog
}

void OnZoomPresetOptions()
{
    CZoomPresetFieldOptionsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // everything is applied inside the dialog
}

void ConnectDocumentCommands(CommandRegistry& registry)
{
    for (const DocumentCommandRow& row : kDocumentCommands)
        registry.Connect(row.id, row.handler);
}
