#include "settings/damaged_file.h"

#include <filesystem>
#include <system_error>

#include "platform/file_lookup.h"
#include "platform/message_box.h"

DamagedFileOutcome SetDamagedFileAside(const std::string& path, const char* what)
{
    std::error_code ec;
    std::string found = path;
    if (!std::filesystem::exists(found, ec)) {
        found = path.find('/') == std::string::npos ? FindFileNoCase(".", path) : std::string();
        if (found.empty())
            return kDamagedFileAbsent;
    }
    const std::string name = std::filesystem::path(found).filename().string();
    const std::string aside = found + ".bad";
    std::filesystem::rename(found, aside, ec);
    if (ec) {
        (void)ShowMessage("The " + std::string(what) + " " + name +
                              " is damaged and could not be kept aside; it was left as it is and the "
                              "defaults are used for this run.",
                          kButtonsOk, kIconWarning);
        return kDamagedFileKept;
    }
    (void)ShowMessage("The " + std::string(what) + " " + name + " is damaged; it was kept as " + name +
                          ".bad and the defaults are used.",
                      kButtonsOk, kIconWarning);
    return kDamagedFileSetAside;
}
