#include "shell/help_contents.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/desktop_open.h"
#include "platform/text_codec.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdHelpContents = 33211;

// True when the file already holds exactly the page compiled in.
bool PageIsCurrent(const std::string_view page)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(kHelpPageFile, &bytes))
        return false;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()) == page;
}

}  // namespace

int32_t OnHelpContents()
{
    const std::string_view page = HelpPageText();
    if (!PageIsCurrent(page)) {
        const std::vector<uint8_t> bytes(page.begin(), page.end());
        if (WriteFileAtomically(kHelpPageFile, bytes) != kWriteOk) {
            ShowMessageOk(std::string("The help file ") + kHelpPageFile + " could not be written.");
            return 0;
        }
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(kHelpPageFile, error);
    if (error || !OpenFileOnDesktop(path.string())) {
        // The guide is on disk all the same: say where, so the user can open
        // it in a browser of their own choosing.
        const std::string folder = PathToCp1252Text(path.parent_path().string());
        ShowMessageOk(std::string("The user guide was written to the folder\n") + folder + "\nas " + kHelpPageFile +
                      ", but no web browser or other viewer was found to open it.\n"
                      "Open that file in a web browser to read it.");
        return 0;
    }
    return 1;
}

void ConnectHelpCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdHelpContents, [] { (void)OnHelpContents(); });
}
