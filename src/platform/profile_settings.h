// The profile: per-user settings kept by the framework outside the program
// folder, under the maker's key "TVN Software" and the application "Orvantis
// 5": the window placement, the toolbar layout and the recent-file list.
//
// Stored with QSettings (on Linux an ini file in the user's configuration
// folder). Tests point the profile at a file of their own with
// SetProfileFileForTest, so they never touch the user's profile.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kProfileOrganisation[] = "TVN Software";
inline constexpr char kProfileApplication[] = "Orvantis 5";
inline constexpr int kRecentFileSlots = 4;

// The integer entry of a section, or defaultValue when it is absent or not a number.
int32_t GetProfileInt(const char* section, const char* entry, int32_t defaultValue);
// Writes an integer entry; false when the profile cannot be written.
[[nodiscard]] bool WriteProfileInt(const char* section, const char* entry, int32_t value);

// A text entry (a device path), local 8-bit bytes; defaultValue when absent.
std::string GetProfileString(const char* section, const char* entry, const std::string& defaultValue);
[[nodiscard]] bool WriteProfileString(const char* section, const char* entry, const std::string& value);

// A binary entry (the toolbar layout); empty when absent.
QByteArray GetProfileBinary(const char* section, const char* entry);
[[nodiscard]] bool WriteProfileBinary(const char* section, const char* entry, const QByteArray& value);

// The recent-file list, most recent first, at most kRecentFileSlots paths.
std::vector<std::string> ReadRecentFileList();
[[nodiscard]] bool WriteRecentFileList(const std::vector<std::string>& paths);
// Puts path at the head of the list (moving it when already listed).
void AddToRecentFileList(std::vector<std::string>* list, const std::string& path);

// Tests: keep the profile in this ini file; an empty path is the real profile.
void SetProfileFileForTest(const std::string& iniPath);
