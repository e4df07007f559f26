#include "shell/help_contents.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/desktop_open.h"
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
    // The desktop is given the whole path; without a viewer the guide is on
    // disk all the same, and the message says where.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(kHelpPageFile, error);
    return OpenFileOnDesktopOrSayWhere(error ? std::string(kHelpPageFile) : path.string(), "user guide",
                                       "web browser")
               ? 1
               : 0;
}

void ConnectHelpCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdHelpContents, [] { (void)OnHelpContents(); });
}
