// Observing-list loading and file choice.
#include "deepsky/observing_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/text_helpers.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"
#include "platform/file_lookup.h"
#include "platform/line_reader.h"
#include "settings/view_params.h"

namespace {

constexpr size_t kFieldStart = 1;
constexpr size_t kFieldChars = 22;
constexpr size_t kSourceColumn = 57;
constexpr char kUserSource[] = "USR";

bool HasUserSource(const std::string& line)
{
    return line.size() >= kSourceColumn + 3 && line.compare(kSourceColumn, 3, kUserSource) == 0;
}

void ClearListBits()
{
    const uint32_t bits = kIdOnList | kIdListFlagged;
    for (int32_t i = 0; g_dsoTable && i < g_dsoCount; ++i)
        g_dsoTable[i].identity &= ~bits;
    for (int32_t i = 0; g_macTable && i < g_macCount; ++i)
        g_macTable[i].identity &= ~bits;
    for (int32_t i = 0; g_auxDsoTable && i < g_auxDsoCount; ++i)
        g_auxDsoTable[i].base.identity &= ~bits;
}

// Looks the words field[0..last] up; marks and returns true when found.
bool MarkDesignation(const std::string& field, size_t length, bool userSource, bool ownLineUser,
                     bool flagged)
{
    const uint32_t bits = kIdOnList | (flagged ? kIdListFlagged : 0u);
    std::string key;
    for (size_t i = 0; i < length; ++i)
        if (field[i] != ' ')
            key.push_back(field[i]);
    if (userSource) {
        int32_t index = 0;
        if (FindAuxDsoByDesignation(key.c_str(), &index) != 0) {
            g_auxDsoTable[index].base.identity |= bits;
            return true;
        }
        // "USR" on the neighbouring line only: the line may still name a
        // catalogue object of a list written by hand.
        if (ownLineUser)
            return false;
    }
    char text[kDesignationFieldSize];
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, key.data(), std::min(key.size(), sizeof text));
    int32_t record = 0;
    int32_t source = kSourcePrimary;
    if (FindDsoByDesignation(text, &record, &source) == 0)
        return false;
    if (source == kSourceMac) {
        if (record >= 0 && record < g_macCount)
            g_macTable[record].identity |= bits;
        return true;
    }
    if (record >= 0 && record < g_dsoCount && g_dsoTable)
        g_dsoTable[record].identity |= bits;
    return true;
}

bool OpenListLines(const char* path, std::vector<std::string>* lines)
{
    if (!ReadTextFileLines(NormalizeStoredPath(path), lines))
        return false;
    for (std::string& line : *lines)
        if (line.size() > static_cast<size_t>(kObsLineChars))
            line.resize(kObsLineChars);
    return true;
}

}  // namespace

int32_t LoadObservingList()
{
    if (ViewParams.observingListFile[0] == '\0' && SelectObservingListFile(kObsListOpen) == 0)
        return 0;
    std::vector<std::string> lines;
    if (!OpenListLines(ViewParams.observingListFile, &lines)) {
        if (SelectObservingListFile(kObsListOpen) == 0 ||
            !OpenListLines(ViewParams.observingListFile, &lines)) {
            if (g_dsoHooks.showMessage != nullptr) {
                const std::string text =
                    std::string("Error opening file ") + ViewParams.observingListFile + ".";
                g_dsoHooks.showMessage(text.c_str());
            }
            return 0;
        }
    }
    return MarkObservingListLines(lines);
}

int32_t MarkObservingListLines(const std::vector<std::string>& lines)
{
    ClearListBits();
    if (g_dsoHooks.setWaitCursor != nullptr)
        g_dsoHooks.setWaitCursor(1);
    g_observingListCount = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (IsBlankField(line.data(), static_cast<int32_t>(line.size())) != 0)
            continue;
        const bool flagged = line[0] == '*';
        const std::string field =
            line.size() > kFieldStart ? line.substr(kFieldStart, kFieldChars) : std::string();
        const bool ownLineUser = HasUserSource(line);
        const bool userSource =
            ownLineUser || (n + 1 < lines.size() && HasUserSource(lines[n + 1]));
        // Try the whole field, then drop its last word, one word at a time.
        int32_t last = static_cast<int32_t>(field.size()) - 1;
        while (last >= 0) {
            if (MarkDesignation(field, static_cast<size_t>(last) + 1, userSource, ownLineUser,
                                flagged)) {
                ++g_observingListCount;
                break;
            }
            last -= 1;
            int32_t blank = last;
            while (blank >= 0 && field[static_cast<size_t>(blank)] != ' ')
                --blank;
            if (blank >= 0)
                last = blank - 1;
            else
                break;
        }
    }
    if (g_dsoHooks.setWaitCursor != nullptr)
        g_dsoHooks.setWaitCursor(0);
    return g_observingListCount;
}

int32_t SelectObservingListFile(int32_t mode)
{
    char path[kViewPathLength + 1];
    std::snprintf(path, sizeof path, "%s", ViewParams.observingListFile);
    if (g_dsoHooks.chooseObservingListFile == nullptr ||
        g_dsoHooks.chooseObservingListFile(mode, path) == 0)
        return 0;
    if (mode == kObsListOpen) {
        std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "%s", path);
        return 1;
    }
    std::FILE* file = std::fopen(NormalizeStoredPath(path).c_str(), "wb");
    if (file == nullptr) {
        if (g_dsoHooks.showMessage != nullptr) {
            const std::string text = std::string("Error creating file ") + path;
            g_dsoHooks.showMessage(text.c_str());
        }
        return 0;
    }
    std::fclose(file);
    if (g_dsoHooks.askYesNo == nullptr ||
        g_dsoHooks.askYesNo("Would you like to select this as the currently active Observing List?") !=
            1)
        return 1;
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "%s", path);
    if (g_dsoHooks.observingListActivated != nullptr)
        g_dsoHooks.observingListActivated();
    return 1;
}
