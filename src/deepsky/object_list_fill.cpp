/*
 * Keeps one generator per list mode in a table and a single opener callback, both null until
 * installed. An unset or out-of-range mode looks up as null, and opening does nothing before an
 * opener is set. The append helpers write into an ObjectListFill and signal refusal by their
 * result, on which a generator stops.
 */
#include "deepsky/object_list_fill.h"

#include <array>
#include <cstdio>

namespace {

constexpr int32_t kListModes = 16;
std::array<ObjectListGenerator, kListModes> g_generators{};
ObjectListOpener g_opener = nullptr;

}  // namespace

void SetObjectListGenerator(int32_t listMode, ObjectListGenerator generator) {
    if (listMode >= 0 && listMode < kListModes) {
        g_generators[static_cast<size_t>(listMode)] = generator;
    }
}

ObjectListGenerator FindObjectListGenerator(int32_t listMode) {
    if (listMode < 0 || listMode >= kListModes) {
        return nullptr;
    }
    return g_generators[static_cast<size_t>(listMode)];
}

void SetObjectListOpener(ObjectListOpener opener) { g_opener = opener; }

void OpenObjectList(int32_t listMode) {
    if (g_opener != nullptr) {
        g_opener(listMode);
    }
}

bool AppendListLine(ObjectListFill& fill, const std::string& line) {
    // With lineLimit 2 the third line is refused; a negative limit skips the test.
    if (fill.lineLimit >= 0 && static_cast<int64_t>(fill.lines.size()) >= fill.lineLimit) {
        fill.refused = true;
        return false;
    }
    constexpr size_t kMaxLineChars = 499;
    fill.lines.push_back(line.size() > kMaxLineChars ? line.substr(0, kMaxLineChars) : line);
    return true;
}

bool AppendDsoObjectLines(ObjectListFill& fill, const std::string& designations, const std::string& data) {
    // The chain stops at the first refusal, so lines already appended stay in fill.lines although
    // the object is not counted.
    if (!AppendListLine(fill, designations) || !AppendListLine(fill, data) || !AppendListLine(fill, " ")) {
        return false;
    }
    fill.observingLines.push_back(designations);
    fill.observingLines.push_back(data);
    fill.observingLines.push_back("");
    ++fill.objectCount;
    return true;
}

std::string ListRefusedMessage(int32_t count) {
    char text[128];
    std::snprintf(text, sizeof text, "Buffer size limit has been reached.  %d entries loaded (incomplete list).",
                  count);
    return text;
}
