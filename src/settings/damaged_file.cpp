#include "settings/damaged_file.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"

std::string FreeKeptCopyPath(const std::string& path)
{
    const std::filesystem::path whole(path);
    const std::string folder = whole.has_parent_path() ? whole.parent_path().string() : std::string(".");
    const std::string name = whole.filename().string();
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const std::string candidate = name + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        const std::filesystem::path candidatePath = whole.has_parent_path() ? whole.parent_path() / candidate
                                                                            : std::filesystem::path(candidate);
        // Taken by anything of that exact name (a folder too), or by a
        // file whose name differs only in case.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(candidatePath, ec)) ||
            !FindFileNoCase(folder, candidate).empty())
            continue;
        return candidatePath.string();
    }
    return {};
}

std::string KeepDamagedFile(const std::string& path)
{
    const std::string aside = FreeKeptCopyPath(path);
    if (aside.empty())
        return {};
    // The name was found free: the rename replaces nothing (and tests can
    // make it fail through the atomic writer's faults).
    if (!ReplaceFileByRename(path, aside))
        return {};
    return std::filesystem::path(aside).filename().string();
}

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
    const std::string kept = KeepDamagedFile(found);
    if (kept.empty()) {
        (void)ShowMessage("The " + std::string(what) + " " + PathToCp1252Text(name) +
                              " is damaged and could not be kept aside; it was left as it is and the "
                              "defaults are used for this run.",
                          kButtonsOk, kIconWarning);
        return kDamagedFileKept;
    }
    (void)ShowMessage("The " + std::string(what) + " " + PathToCp1252Text(name) + " is damaged; it was kept as " +
                          PathToCp1252Text(kept) +
                          " and the defaults are used.",
                      kButtonsOk, kIconWarning);
    return kDamagedFileSetAside;
}

namespace {

std::set<std::string>& UnreadableFilesTold()
{
    static std::set<std::string> told;
    return told;
}

// kReadable or kMissing when nothing stands in the way of writing the file
// anew; otherwise why what is there cannot be read.
FileReadState HeldState(const std::string& path)
{
    const FileReadState state = ProbeFileForReading(path);
    // A link that leads nowhere reads as missing but is there all the same.
    if (state == FileReadState::kMissing && PathExists(path))
        return FileReadState::kUnreadable;
    return state;
}

}  // namespace

bool SettingsFileUnreadable(const std::string& path)
{
    const FileReadState state = HeldState(path);
    return state == FileReadState::kUnreadable || state == FileReadState::kNotRegular;
}

namespace {

// "The <what> <name> cannot be read" (or "... is not a regular file") for a
// settings file that is there but cannot be read; "" otherwise.
std::string UnreadableFileNamed(const std::string& path, const char* what)
{
    const FileReadState state = HeldState(path);
    if (state != FileReadState::kUnreadable && state != FileReadState::kNotRegular)
        return {};
    const std::string why = state == FileReadState::kNotRegular ? " is not a regular file" : " cannot be read";
    return "The " + std::string(what) + " " + PathToCp1252Text(path) + why;
}

}  // namespace

bool ShowSettingsFileUnreadable(const std::string& path, const char* what)
{
    const std::string named = UnreadableFileNamed(path, what);
    if (named.empty())
        return false;
    UnreadableFilesTold().insert(path);
    (void)ShowMessage(named + "; it was left as it is and the defaults are used for this run.", kButtonsOk,
                      kIconWarning);
    return true;
}

bool ShowSettingsFileNotWrittenOver(const std::string& path, const char* what, const char* closing)
{
    const std::string named = UnreadableFileNamed(path, what);
    if (named.empty())
        return false;
    (void)ShowMessage(named + ", so it was not written over; " + closing + ".", kButtonsOk, kIconWarning);
    return true;
}

bool TellWhenSettingsFileUnreadable(const std::string& path, const char* what)
{
    if (UnreadableFilesTold().count(path) != 0)
        return SettingsFileUnreadable(path);
    return ShowSettingsFileUnreadable(path, what);
}

void ForgetUnreadableFilesTold()
{
    UnreadableFilesTold().clear();
}
