/*
 * Moves the context menu's slots between their file, the command catalogue and the popup. Bytes
 * from a file pass through KeepValidSlots into g_contextMenuSlots, and DeriveCatalogueSlots then
 * copies the positions into the catalogue, where OnUseContextMenu looks to tell an empty menu from
 * a filled one. A right click passes ContextMenuWanted, fills a QMenu from the slots and sends the
 * chosen command to the main frame. The first negative slot ends the list for the menu and for the
 * derived fields, so the used slots must stand at the front.
 */
#include "shell/context_menu.h"

#include <QAction>
#include <QMenu>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/modal_dialogs.h"
#include "settings/command_catalogue.h"
#include "settings/damaged_file.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "shell/binding_dialogs.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdUseContextMenu = 33060;
constexpr int32_t kCmdConfigureContextMenu = 33087;
constexpr int32_t kCmdDisplayRealSky = 32889;
constexpr int32_t kCmdDssImageFromFile = 33062;

} // namespace

bool ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes)
{
    std::string name = path;
    // Only a bare name is searched for; a missing path with a folder in it goes on unchanged.
    if (ProbeFileForReading(path) == FileReadState::kMissing && path.find('/') == std::string::npos) {
        const std::string found = FindFileNoCase(".", path);
        if (!found.empty())
            name = found;
    }
    return ReadFileAtMost(name, limit, bytes, nullptr);
}

void KeepValidSlots(const int32_t* raw, int32_t* list, int count, int32_t tableSize)
{
    // With tableSize 115, raw {5, -1, 200, 7} gives list {5, 7, -1, -1}.
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (raw[i] >= 0 && raw[i] < tableSize)
            list[next++] = raw[i];
    while (next < count)
        list[next++] = -1;
}

void DeriveCatalogueSlots()
{
    // Cleared first, or a command taken out of the menu would keep its old position.
    for (CommandCatalogueEntry& e : g_commandCatalogue)
        e.slot = -1;
    for (int i = 0; i < kContextMenuSlots; ++i) {
        const int32_t index = g_contextMenuSlots[i];
        if (index < 0)
            break;
        // A command that stands twice keeps its first position: slots {7, 3, 7} give entry 7 slot
        // 0 and entry 3 slot 1.
        if (g_commandCatalogue[index].slot < 0)
            g_commandCatalogue[index].slot = i;
    }
}

BindingFileResult DecodeContextMenuBytes(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    int32_t version = 0;
    if (!in.I32(&version))
        return kBindingFileShort;
    // Stored before the check, so it holds the version found even when the file is refused.
    g_fileVersion = version;
    if (version != kContextFileVersion)
        return kBindingFileBadVersion;
    // Read into a local array, so that a file ending early leaves the current slots as they were.
    int32_t raw[kContextMenuSlots];
    for (int32_t& s : raw)
        if (!in.I32(&s))
            return kBindingFileShort;
    KeepValidSlots(raw, g_contextMenuSlots, kContextMenuSlots, kCommandCatalogueSize);
    DeriveCatalogueSlots();
    return kBindingFileOk;
}

BindingFileResult ReadContextMenuFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadSmallFile(path, kContextFileBytes, &bytes))
        return kBindingFileCannotOpen;
    return DecodeContextMenuBytes(bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeContextMenuFile()
{
    ByteWriter out;
    out.I32(kContextFileVersion);
    for (int32_t s : g_contextMenuSlots)
        out.I32(s);
    return out.bytes();
}

BindingFileResult WriteContextMenuFile(const std::string& path)
{
    // A file that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(path))
        return kBindingFileWriteFailed;
    g_fileVersion = kContextFileVersion;
    return WriteFileAtomically(path, EncodeContextMenuFile()) == kWriteOk ? kBindingFileOk
                                                                           : kBindingFileWriteFailed;
}

int FillChartContextMenu(QMenu& menu)
{
    int count = 0;
    for (int i = 0; i < kContextMenuSlots; ++i) {
        const int32_t index = g_contextMenuSlots[i];
        if (index < 0 || index >= kCommandCatalogueSize)
            break;
        const CommandCatalogueEntry& entry = g_commandCatalogue[index];
        QAction* action = menu.addAction(QString::fromLatin1(entry.name));
        // ShowChartContextMenu reads this number back from the chosen action.
        action->setData(entry.command);
        action->setObjectName(QString::number(entry.command));
        // Without a registry there is nothing to ask, and every item is enabled.
        action->setEnabled(g_commandRegistry == nullptr || g_commandRegistry->IsEnabled(entry.command));
        if (entry.command == kCmdDisplayRealSky || entry.command == kCmdDssImageFromFile) {
            action->setCheckable(true);
            action->setChecked(entry.command == kCmdDisplayRealSky ? g_realSkyShown != 0 : g_dssImageShown != 0);
        }
        ++count;
    }
    return count;
}

bool ContextMenuWanted(int32_t screenX, int32_t screenY)
{
    if (GlobalParams.useContextMenu == 0 || g_overlayPlacementPending != 0 || g_mainFrame == nullptr)
        return false;
    // rect() starts at 0,0, so the screen point is first turned into the frame's own coordinates.
    return g_mainFrame->rect().contains(g_mainFrame->mapFromGlobal(QPoint(screenX, screenY)));
}

void ShowChartContextMenu(int32_t screenX, int32_t screenY)
{
    if (!ContextMenuWanted(screenX, screenY))
        return;
    QMenu menu(g_mainFrame);
    menu.setObjectName(QStringLiteral("235"));
    if (FillChartContextMenu(menu) == 0 || !CanRunModalDialogs())
        return;
    // exec blocks until the menu closes and returns null when nothing was chosen. A click at (300,
    // 200) asks for the corner at (290, 190), which puts the pointer just inside the menu.
    QAction* chosen = menu.exec(QPoint(screenX - 10, screenY - 10));
    if (chosen != nullptr)
        (void)g_mainFrame->SendCommand(chosen->data().toInt());
}

void OnUseContextMenu()
{
    // Looks at the derived slot fields, not at the slot list, so DeriveCatalogueSlots must have
    // run after the last change.
    bool any = false;
    for (const CommandCatalogueEntry& e : g_commandCatalogue)
        any = any || e.slot >= 0;
    if (!any) {
        ShowMessageOk("The Context Menu is currently empty.\nSelect \"File | Configure Context Menu\".");
        return;
    }
    GlobalParams.useContextMenu = GlobalParams.useContextMenu != 0 ? 0 : 1;
    CheckMainMenuItem(kCmdUseContextMenu, GlobalParams.useContextMenu);
}

void OnConfigureContextMenu()
{
    CConfigureContextMenuDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // After OK the menu is switched on by a filled list and off by an empty one, whatever it was
    // before; Cancel keeps the setting.
    GlobalParams.useContextMenu = dialog.ChosenCount() > 0 ? 1 : 0;
    CheckMainMenuItem(kCmdUseContextMenu, GlobalParams.useContextMenu);
}

void ConnectContextMenuCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdUseContextMenu, OnUseContextMenu);
    registry.Connect(kCmdConfigureContextMenu, OnConfigureContextMenu);
}
