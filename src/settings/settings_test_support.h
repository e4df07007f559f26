// Shared set-up of the settings tests: a clean program folder, clean
// globals, a fixed computer clock and a known screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/byte_io.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "testsupport/globals_reset.h"

namespace settings_test {

// 2024-03-15 21:30:10 local time.
inline void FixedClock(LocalClockReading* now)
{
    now->year = 2024;
    now->month = 3;
    now->day = 15;
    now->hour = 21;
    now->minute = 30;
    now->second = 10;
}

// Removes every file of the current folder (the test's program folder).
inline void EmptyProgramFolder()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(".", ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        bytes.clear();
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// What can stand where a settings file belongs and cannot be read as one.
enum class UnreadableKind { kSelfLink, kFolder, kPipe, kNoReadPermission };

inline const char* UnreadableKindName(UnreadableKind kind)
{
    switch (kind) {
    case UnreadableKind::kSelfLink:
        return "a link to itself";
    case UnreadableKind::kFolder:
        return "a folder";
    case UnreadableKind::kPipe:
        return "a named pipe";
    case UnreadableKind::kNoReadPermission:
        return "a file without read permission";
    }
    return "";
}

// Puts kind at path (a file without read permission holds "kept"). False
// when it cannot be made here: the superuser reads every file.
inline bool PlaceUnreadable(const std::string& path, UnreadableKind kind)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    switch (kind) {
    case UnreadableKind::kSelfLink:
        return ::symlink(path.c_str(), path.c_str()) == 0;
    case UnreadableKind::kFolder:
        return std::filesystem::create_directory(path, ec);
    case UnreadableKind::kPipe:
        return ::mkfifo(path.c_str(), 0644) == 0;
    case UnreadableKind::kNoReadPermission:
        if (::geteuid() == 0)
            return false;
        WriteBytes(path, {'k', 'e', 'p', 't'});
        return ::chmod(path.c_str(), 0200) == 0;
    }
    return false;
}

// True while path is still what PlaceUnreadable put there.
inline bool StillAsPlaced(const std::string& path, UnreadableKind kind)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    switch (kind) {
    case UnreadableKind::kSelfLink: {
        std::error_code ec;
        return S_ISLNK(info.st_mode) && std::filesystem::read_symlink(path, ec).string() == path;
    }
    case UnreadableKind::kFolder:
        return S_ISDIR(info.st_mode);
    case UnreadableKind::kPipe:
        return S_ISFIFO(info.st_mode);
    case UnreadableKind::kNoReadPermission:
        return S_ISREG(info.st_mode) && info.st_size == 4 && (info.st_mode & 0777) == 0200;
    }
    return false;
}

// Clean globals with the fixed clock and the 1024 x 768 screen.
inline void ResetForTest()
{
    ResetGlobalsForTest();
    g_chartHooks.readLocalClock = &FixedClock;
    SetScreenMetrics(1024, 768);
}

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetForTest();
        EmptyProgramFolder();
    }
    void TearDown() override { EmptyProgramFolder(); }
};

} // namespace settings_test
