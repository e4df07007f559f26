// The one registry of commands: every command id of the program with its
// text, the QAction that menus, toolbars, the context menu and hot keys use
// to send it, and its handler.
//
// A command is dispatched to its handler (Dispatch) from any source, as the
// one command identifier every source delivers to the main frame. A command
// without a handler is present but disabled until the subsystem that owns it
// connects one, so nothing pretends to work. The program ticks, greys and
// renames menu items through the registry (CheckMainMenuItem, ...).
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

struct CommandText {
    int32_t id;
    const char* text;   // menu text with its '&' mnemonic, or the command's description
};

// Every command id with its text, ascending by id.
const std::vector<CommandText>& CommandTexts();
// Text of a command, "" when unknown.
std::string CommandTextOf(int32_t id);
// The same text as a hint for the status bar: without the menu's mnemonic
// marks ("Face &North" gives "Face North", "&&" gives "&").
std::string CommandHintOf(int32_t id);

// One top-level menu: its title and its items (kMenuSeparator, a command id,
// kSubmenuBase + i for submenus[i], or kSecondEntryBase + i for
// SecondMenuEntries()[i]).
inline constexpr int32_t kMenuSeparator = 0;
inline constexpr int32_t kSubmenuBase = -1000;
inline constexpr int32_t kSecondEntryBase = -2000;

// A command listed a second time in the menus under another text; the
// second item sends the same command and follows its enabled and checked
// state.
struct SecondMenuEntry {
    int32_t id;
    const char* text;
};
const std::vector<SecondMenuEntry>& SecondMenuEntries();
struct MenuDef {
    const char* title;
    std::vector<int32_t> items;
    std::vector<MenuDef> submenus;
};
const std::vector<MenuDef>& MainMenuLayout();

class CommandRegistry : public QObject {
public:
    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    // The action of a command (made on first use, disabled until connected).
    QAction* Action(int32_t id);
    // Connects the handler of a command and enables it.
    void Connect(int32_t id, std::function<void()> handler);
    bool IsConnected(int32_t id) const;
    // Runs the command's handler; false when it has none (or is greyed).
    bool Dispatch(int32_t id);

    // The program's own ticking, greying and renaming of menu items.
    void SetChecked(int32_t id, bool checked);
    void SetMenuEnabled(int32_t id, bool enabled);
    void SetText(int32_t id, const std::string& text);
    bool IsChecked(int32_t id) const;
    bool IsEnabled(int32_t id) const;   // connected and not greyed

    // Builds the main menu bar from MainMenuLayout().
    void BuildMenuBar(QMenuBar* bar);

private:
    struct Entry {
        QAction* action = nullptr;
        std::vector<QAction*> seconds;   // the command's second menu entries
        std::function<void()> handler;
        bool greyed = false;
    };
    // A menu action that sends command id, shown with text (Windows-1252).
    QAction* NewCommandAction(int32_t id, const std::string& text);
    QAction* SecondAction(const SecondMenuEntry& second);
    void UpdateEnabled(Entry& entry);
    void FillMenu(QMenu* menu, const MenuDef& def);
    std::map<int32_t, Entry> entries_;
};

// The main frame's registry while the frame exists, else null.
extern CommandRegistry* g_commandRegistry;
