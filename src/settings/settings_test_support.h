// Shared set-up of the settings tests: a clean program folder, clean
// globals, a fixed computer clock and a known screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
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
