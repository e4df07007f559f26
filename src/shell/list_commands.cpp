// The main frame's list commands.
#include "shell/list_commands.h"

#include <cstdio>
#include <string>

#include "deepsky/double_list.h"
#include "deepsky/name_list_dlg.h"
#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/object_list_model.h"
#include "deepsky/object_list_options.h"
#include "deepsky/observing_list.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "settings/view_params.h"
#include "shell/catalogue_commands.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdListVariables = 32787;
constexpr int32_t kCmdScreenListing = 32798;
constexpr int32_t kCmdDsoNames = 32848;
constexpr int32_t kCmdStarNames = 32849;
constexpr int32_t kCmdListDoubles = 32912;
constexpr int32_t kCmdObservingListOptions = 33189;
constexpr int32_t kCmdViewObservingList = 33190;

}  // namespace

void OnListDoubles(QWidget* owner)
{
    // Set before the dialog is constructed, so every run starts with field 0 whatever an earlier
    // run left there.
    g_doubleStarListCurrentField = 0;
    CDoubleStarListFilterDlg dialog(owner);
    // A result other than OK returns without calling OpenObjectList, so a cancelled filter opens
    // nothing.
    if (RunModalDialog(dialog) == kDialogOk)
        OpenObjectList(kListDoubleStars);
}

// The lambdas keep the raw owner pointer, so a non-null owner must live as long as the registry
// can dispatch these commands.
void ConnectListCommands(CommandRegistry& registry, QWidget* owner)
{
    ConnectObjectList();
    // The hook reads g_objectListDlg on each call instead of capturing it, so it can be installed
    // before a list exists and follows the list as it closes and reopens. With none open the call
    // does nothing.
    g_shellHooks.setObjectListObservingMode = [](int32_t on) {
        if (g_objectListDlg != nullptr)
            g_objectListDlg->SetObservingModeBox(on != 0);
    };
    registry.Connect(kCmdScreenListing, [] { OpenObjectList(kListPlottedDsos); });
    registry.Connect(kCmdListDoubles, [owner] { OnListDoubles(owner); });
    registry.Connect(kCmdListVariables, [] { OpenObjectList(kListVariableStars); });
    registry.Connect(kCmdViewObservingList, [] { (void)ShowObservingList(); });
    registry.Connect(kCmdObservingListOptions, [owner] { RunObservingListOptions(owner); });
    registry.Connect(kCmdDsoNames, [owner] { RunNameListDialog(owner, kNameFileDso); });
    registry.Connect(kCmdStarNames, [owner] { RunNameListDialog(owner, kNameFileStar); });
}
