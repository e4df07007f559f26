// The command window: a small floating window listing commands the user
// picked from the hot-key table; clicking a line runs its command at once.
// Its place, size and list state (CommandWindowState) and its rows
// (g_commandWindowSlots) are kept in default.cmdwin and user-named .CMDWIN
// files.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/command_catalogue.h"
#include "shell/context_menu.h"

class QListWidget;
class CommandRegistry;

inline constexpr int32_t kCommandWindowFileVersion = 500000;
inline constexpr int kCommandWindowFileBytes = 828;
inline constexpr const char* kDefaultCommandWindowFile = "default.cmdwin";

// Reads the state (x, y, height, width, topIndex, selected in the file's
// order) and the 200 slots. Slots outside 0..g_hotKeyCount-1 are dropped and
// the rest moved to the front, so line i always runs the command it shows.
// A short file or a wrong version changes nothing.
[[nodiscard]] BindingFileResult ReadCommandWindowFile(const std::string& path);
[[nodiscard]] BindingFileResult DecodeCommandWindowBytes(const uint8_t* data, size_t size);
// Refuses (kBindingFileWriteFailed) a file that is there but cannot be read.
[[nodiscard]] BindingFileResult WriteCommandWindowFile(const std::string& path);
std::vector<uint8_t> EncodeCommandWindowFile();

struct CommandWindowRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
// The window's outer rectangle from the stored state (fields below 0 are
// derived): text cell cx by cy of "Field", n commands, the sizing frame, the
// caption, the screen and the screen y of the chart's top edge. The height is
// capped at two thirds of the screen; the rectangle is kept on the screen.
CommandWindowRect CommandWindowGeometry(const CommandWindowStateRecord& state, int32_t n, int32_t cx, int32_t cy,
                                        int32_t frame, int32_t caption, int32_t screenWidth,
                                        int32_t screenHeight, int32_t plotTopScreenY);

class CCommandWin : public QWidget {
public:
    explicit CCommandWin(QWidget* owner);
    ~CCommandWin() override;
    QListWidget* list() const { return list_; }
    // A click on line i (as the list's selection change).
    void OnSelChange(int row);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fill();
    QListWidget* list_ = nullptr;
    bool ignoreFirstMove_ = true;
};

extern CCommandWin* g_commandWindow;

// Destroys an open command window and opens a new one at its remembered or
// default place; ticks "Show Command Window".
int ShowCommandWindow();
// Number of slots in use (the chosen rows stand at the front).
int32_t CommandWindowSlotCount();

// "Show Command Window" (33162) and "Configure Command Win..." (33161).
void OnShowCommandWindow();
void OnConfigureCommandWin();
void ConnectCommandWindowCommands(CommandRegistry& registry);
