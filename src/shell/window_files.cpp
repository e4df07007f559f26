#include "shell/window_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/profile_settings.h"
#include "platform/ui_metrics.h"

namespace {

constexpr int kWindowParamsFields = 8;

int32_t* LayoutField(WindowLayoutRecord& layout, int i)
{
    int32_t* fields[kWindowParamsFields] = {&layout.mainX,   &layout.mainY,   &layout.mainWidth,   &layout.mainHeight,
                                            &layout.dbUtilX, &layout.dbUtilY, &layout.dbUtilWidth, &layout.dbUtilHeight};
    return fields[i];
}

} // namespace

WindowLayoutRecord DefaultWindowLayout(int32_t screenWidth, int32_t screenHeight, int32_t captionHeight)
{
    WindowLayoutRecord layout;
    layout.mainX = 0;
    layout.mainY = 0;
    layout.mainWidth = static_cast<int32_t>(static_cast<float>(screenWidth) * 0.93f);
    layout.mainHeight = static_cast<int32_t>(static_cast<float>(screenHeight) * 0.93f);
    layout.dbUtilX = 0;
    layout.dbUtilY = screenHeight / 2;
    layout.dbUtilWidth = screenWidth / 2;
    layout.dbUtilHeight = captionHeight * 5 / 2;
    return layout;
}

void ReadWindowParams()
{
    const int32_t w = UiMetrics.screenWidth;
    const int32_t h = UiMetrics.screenHeight;
    const WindowLayoutRecord defaults = DefaultWindowLayout(w, h, UiMetrics.captionHeight);
    WindowLayout = defaults;
    std::FILE* f = std::fopen(kWindowParamsFile, "rb");
    if (f == nullptr)
        return;
    bool complete = true;
    for (int i = 0; i < kWindowParamsFields; ++i) {
        int32_t value = 0;
        if (!ReadI32(f, &value)) {
            complete = false;
            break;
        }
        *LayoutField(WindowLayout, i) = value;
    }
    std::fclose(f);
    if (!complete)
        return;
    WindowLayoutRecord& l = WindowLayout;
    if (l.mainX + l.mainWidth > w || l.mainY + l.mainHeight > h) {
        l.mainX = defaults.mainX;
        l.mainY = defaults.mainY;
        l.mainWidth = defaults.mainWidth;
        l.mainHeight = defaults.mainHeight;
    }
    if (l.dbUtilX + l.dbUtilWidth > w || l.dbUtilY + l.dbUtilHeight > h) {
        l.dbUtilX = defaults.dbUtilX;
        l.dbUtilY = defaults.dbUtilY;
        l.dbUtilWidth = defaults.dbUtilWidth;
        l.dbUtilHeight = defaults.dbUtilHeight;
    }
}

bool WriteWindowParams()
{
    std::vector<uint8_t> bytes(static_cast<size_t>(kWindowParamsFields) * 4);
    for (int i = 0; i < kWindowParamsFields; ++i)
        PutI32(&bytes[static_cast<size_t>(i) * 4], *LayoutField(WindowLayout, i));
    return WriteFileAtomically(kWindowParamsFile, bytes) == kWriteOk;
}

void ReadMovedLabels()
{
    std::FILE* f = std::fopen(kMovedLabelsFile, "rb");
    if (f == nullptr) {
        g_movedLabelCount = 0;
        g_movedLabelNext = 0;
        return;
    }
    int32_t count = 0;
    int32_t next = 0;
    if (ReadI32(f, &count) && ReadI32(f, &next)) {
        for (MovedLabelEntry& entry : g_movedLabels) {
            MovedLabelEntry read;
            if (!ReadBytes(f, read.designation.bytes, sizeof read.designation.bytes) || !ReadF32(f, &read.ra)
                || !ReadI32(f, &read.dec))
                break;
            entry = read;
        }
    }
    std::fclose(f);
    g_movedLabelCount = count < 0 ? 0 : (count > kMovedLabelSlots ? kMovedLabelSlots : count);
    g_movedLabelNext = next < 0 ? 0 : (next > kMovedLabelSlots - 1 ? kMovedLabelSlots - 1 : next);
}

bool WriteMovedLabels()
{
    std::vector<uint8_t> bytes(8 + static_cast<size_t>(kMovedLabelSlots) * kMovedLabelEntryBytes);
    PutI32(&bytes[0], g_movedLabelCount);
    PutI32(&bytes[4], g_movedLabelNext);
    size_t at = 8;
    for (const MovedLabelEntry& entry : g_movedLabels) {
        std::memcpy(&bytes[at], entry.designation.bytes, sizeof entry.designation.bytes);
        PutF32(&bytes[at + 7], entry.ra);
        PutI32(&bytes[at + 11], entry.dec);
        at += kMovedLabelEntryBytes;
    }
    return WriteFileAtomically(kMovedLabelsFile, bytes) == kWriteOk;
}

bool ReadSavedPlacement(WindowPlacement* placement)
{
    const char* entries[] = {"flags", "showCmd", "x1", "y1", "x2", "y2"};
    int32_t values[6] = {};
    for (int i = 0; i < 6; ++i) {
        values[i] = GetProfileInt(kPlacementSection, entries[i], -1);
        if (values[i] == -1)
            return false;
    }
    placement->flags = values[0];
    placement->showCmd = values[1];
    placement->left = values[2];
    placement->top = values[3];
    placement->right = values[4];
    placement->bottom = values[5];
    return true;
}

void FitPlacementToScreen(WindowPlacement* placement, int32_t screenWidth, int32_t screenHeight)
{
    if (placement->left >= screenWidth - kIconSize)
        placement->left = screenWidth - kIconSize;
    if (placement->top >= screenHeight - kIconSize)
        placement->top = screenHeight - kIconSize;
}

bool WriteSavedPlacement(const WindowPlacement& placement)
{
    bool ok = WriteProfileInt(kPlacementSection, "flags", placement.flags);
    ok = WriteProfileInt(kPlacementSection, "showCmd", placement.showCmd) && ok;
    ok = WriteProfileInt(kPlacementSection, "x1", placement.left) && ok;
    ok = WriteProfileInt(kPlacementSection, "y1", placement.top) && ok;
    ok = WriteProfileInt(kPlacementSection, "x2", placement.right) && ok;
    ok = WriteProfileInt(kPlacementSection, "y2", placement.bottom) && ok;
    return ok;
}
