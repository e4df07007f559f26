#include "deepsky/object_list_fill.h"

#include <array>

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
