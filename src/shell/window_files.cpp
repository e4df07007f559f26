/*
 * Loads and saves the shell's window rectangles, its ring of moved labels and one saved window
 * placement. The two binary files go through the globals `WindowLayout`, `g_movedLabels`,
 * `g_movedLabelCount` and `g_movedLabelNext`: the readers fill them and bring bad values back into
 * range, the writers put them out whole. Both sides first ask whether the path is unreadable, so a
 * writer leaves such a path alone. The placement is passed by the caller instead and lives in six
 * profile entries; `FitPlacementToScreen` is a separate step, to be run after a successful read.
 */
#include "shell/window_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "platform/profile_settings.h"
#include "platform/ui_metrics.h"
#include "settings/damaged_file.h"

namespace {

constexpr int kWindowParamsFields = 8;
constexpr int32_t kMinMainWidth = 320;     // pixels; smaller stored main windows are damage
constexpr int32_t kMinMainHeight = 240;
constexpr int32_t kMinDbUtilWidth = 160;   // the Database Utility window's least height is a caption

// Reader and writer both go through this table, so its order is the file format: swapping two
// entries would make existing files load into the wrong fields. The index is not checked and must
// be 0 to 7. The pointer leads into the caller's record, so writing through it changes that
// record.
int32_t* LayoutField(WindowLayoutRecord& layout, int i)
{
    int32_t* fields[kWindowParamsFields] = {&layout.mainX,   &layout.mainY,   &layout.mainWidth,   &layout.mainHeight,
                                            &layout.dbUtilX, &layout.dbUtilY, &layout.dbUtilWidth, &layout.dbUtilHeight};
    return fields[i];
}

// A stored window rectangle can be used when it has at least the minimum
// size, ends inside the right and bottom screen edges, and leaves at least an
// icon's size on the screen to the left and top (negative positions are
// kept). Sums in 64 bits: the stored values may be anything.
bool RectangleUsable(int32_t x, int32_t y, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight,
                     int32_t screenWidth, int32_t screenHeight)
{
    // With a minimum above zero this also turns away zero and negative sizes before the edges are
    // computed.
    if (width < minWidth || height < minHeight)
        return false;
    const int64_t right = static_cast<int64_t>(x) + width;
    const int64_t bottom = static_cast<int64_t>(y) + height;
    // On a screen 1000 wide, x = -50 with width 400 ends at 350 and is kept. x = -1000 with width
    // 990 ends at -10, less than the 32 pixels needed, and is refused.
    return right <= screenWidth && bottom <= screenHeight && right >= kIconSize && bottom >= kIconSize;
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
    // Multiplying first keeps the half: a caption of 21 gives 105 / 2 = 52, while 21 / 2 * 5 would
    // give 50.
    layout.dbUtilHeight = captionHeight * 5 / 2;
    return layout;
}

void ReadWindowParams()
{
    const int32_t w = UiMetrics.screenWidth;
    const int32_t h = UiMetrics.screenHeight;
    const WindowLayoutRecord defaults = DefaultWindowLayout(w, h, UiMetrics.captionHeight);
    // Set before anything can fail, so every early return, and every field a short file lacks,
    // leaves a default in place.
    WindowLayout = defaults;
    // Asked before the open, because opening a pipe for reading can block until something writes
    // to it.
    if (TellWhenSettingsFileUnreadable(kWindowParamsFile, "window layout file"))
        return;
    std::FILE* f = OpenFileForReading(kWindowParamsFile);
    if (f == nullptr)
        return;
    for (int i = 0; i < kWindowParamsFields; ++i) {
        int32_t value = 0;
        // The value goes through a local, so a failed read leaves the field at its default. A file
        // of four numbers sets the main rectangle and leaves the Database Utility one as it was.
        if (!ReadI32(f, &value))
            break;
        *LayoutField(WindowLayout, i) = value;
    }
    std::fclose(f);
    // A short file is checked like a complete one: zero-filled or cut files
    // are the usual damage after a power loss.
    WindowLayoutRecord& l = WindowLayout;
    // The minimum may not exceed the default, or a small screen would refuse its own default. At a
    // screen width of 320 the default is 297, so 297 is the minimum there, not 320.
    const int32_t minMainWidth = std::min(kMinMainWidth, defaults.mainWidth);
    const int32_t minMainHeight = std::min(kMinMainHeight, defaults.mainHeight);
    // The four numbers are judged and replaced as a set, so a stored position is never combined
    // with a default size. The two windows are independent: one can fall back while the other
    // keeps its stored rectangle.
    if (!RectangleUsable(l.mainX, l.mainY, l.mainWidth, l.mainHeight, minMainWidth, minMainHeight, w, h)) {
        l.mainX = defaults.mainX;
        l.mainY = defaults.mainY;
        l.mainWidth = defaults.mainWidth;
        l.mainHeight = defaults.mainHeight;
    }
    const int32_t minUtilWidth = std::min(kMinDbUtilWidth, defaults.dbUtilWidth);
    const int32_t minUtilHeight = std::min(UiMetrics.captionHeight, defaults.dbUtilHeight);
    if (!RectangleUsable(l.dbUtilX, l.dbUtilY, l.dbUtilWidth, l.dbUtilHeight, minUtilWidth, minUtilHeight, w, h)) {
        l.dbUtilX = defaults.dbUtilX;
        l.dbUtilY = defaults.dbUtilY;
        l.dbUtilWidth = defaults.dbUtilWidth;
        l.dbUtilHeight = defaults.dbUtilHeight;
    }
}

bool WriteWindowParams()
{
    // A layout file that is there but cannot be read is the user's to mend,
    // not this program's to replace.
    if (SettingsFileUnreadable(kWindowParamsFile))
        return false;
    // Eight fields of four bytes make 32; field i starts at byte i * 4, which is where the
    // reader's sequential reads expect it.
    std::vector<uint8_t> bytes(static_cast<size_t>(kWindowParamsFields) * 4);
    for (int i = 0; i < kWindowParamsFields; ++i)
        PutI32(&bytes[static_cast<size_t>(i) * 4], *LayoutField(WindowLayout, i));
    return WriteFileAtomically(kWindowParamsFile, bytes) == kWriteOk;
}

void ReadMovedLabels()
{
    std::FILE* f = TellWhenSettingsFileUnreadable(kMovedLabelsFile, "moved-label file")
                       ? nullptr
                       : OpenFileForReading(kMovedLabelsFile);
    // A missing file and an unreadable one end up here alike. Only the counters are cleared; the
    // array keeps its contents, which a count of 0 marks as not in use.
    if (f == nullptr) {
        g_movedLabelCount = 0;
        g_movedLabelNext = 0;
        return;
    }
    int32_t count = 0;
    int32_t next = 0;
    // Both header numbers must be there before entries are read. If only the count could be read,
    // `next` stays 0.
    if (ReadI32(f, &count) && ReadI32(f, &next)) {
        for (MovedLabelEntry& entry : g_movedLabels) {
            // Each entry is read into a local first, so one cut off in the middle does not leave a
            // slot half old and half new.
            MovedLabelEntry read;
            if (!ReadBytes(f, read.designation.bytes, sizeof read.designation.bytes) || !ReadF32(f, &read.ra)
                || !ReadI32(f, &read.dec))
                break;
            entry = read;
        }
    }
    std::fclose(f);
    // Clamped after the loop, so this also covers files that end early: 5000 becomes 1000 and -3
    // becomes 0. The next index stops one lower, at 999, because it names a slot.
    g_movedLabelCount = count < 0 ? 0 : (count > kMovedLabelSlots ? kMovedLabelSlots : count);
    g_movedLabelNext = next < 0 ? 0 : (next > kMovedLabelSlots - 1 ? kMovedLabelSlots - 1 : next);
}

bool WriteMovedLabels()
{
    if (SettingsFileUnreadable(kMovedLabelsFile))
        return false;
    std::vector<uint8_t> bytes(8 + static_cast<size_t>(kMovedLabelSlots) * kMovedLabelEntryBytes);
    PutI32(&bytes[0], g_movedLabelCount);
    PutI32(&bytes[4], g_movedLabelNext);
    size_t at = 8;
    for (const MovedLabelEntry& entry : g_movedLabels) {
        // The parts are placed one by one because the file's entries are packed: 7 bytes of
        // designation, then 4 at +7 and 4 at +11, 15 in all. Copying the struct whole could bring
        // padding along.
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
    // Values are collected here first, so the caller's placement is unchanged when the function
    // returns false.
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
    // On a screen 1000 wide the limit is 968, so a left edge of 990 moves to 968. Smaller values,
    // negative ones included, are not changed.
    if (placement->left >= screenWidth - kIconSize)
        placement->left = screenWidth - kIconSize;
    if (placement->top >= screenHeight - kIconSize)
        placement->top = screenHeight - kIconSize;
}

bool WriteSavedPlacement(const WindowPlacement& placement)
{
    bool ok = WriteProfileInt(kPlacementSection, "flags", placement.flags);
    // The call stands before `&& ok`, so each entry is still attempted after an earlier one
    // failed; the other way round, short-circuiting would skip the rest.
    ok = WriteProfileInt(kPlacementSection, "showCmd", placement.showCmd) && ok;
    ok = WriteProfileInt(kPlacementSection, "x1", placement.left) && ok;
    ok = WriteProfileInt(kPlacementSection, "y1", placement.top) && ok;
    ok = WriteProfileInt(kPlacementSection, "x2", placement.right) && ok;
    ok = WriteProfileInt(kPlacementSection, "y2", placement.bottom) && ok;
    return ok;
}
