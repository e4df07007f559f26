/*
 * Turns the bytes of ccd.lis into a CcdListRecord and back, and puts a list in force through the
 * CCD settings globals. Reading and encoding share one walk over the fields of a frame, which
 * keeps both directions in the same order. The reader corrects out-of-range values before the list
 * is used, since the selection becomes an index. Sizes stay as typed in the record and are
 * converted only when a frame is applied, so saving a list does not rescale it.
 */
#include "settings/ccd_list_file.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_io.h"
#include "settings/damaged_file.h"
#include "settings/field_io.h"
#include "settings/stored_settings.h"

namespace {

constexpr int32_t kCcdListVersion = 500000;

// Serves both FieldReader and FieldWriter, so the order of these calls is the file layout: 21
// bytes of text and six 4-byte values make the 45 bytes of a frame.
template <class Io>
void CcdFrameFields(Io& io, CcdFrameRecord& r)
{
    io.Text(r.description, 21);
    io.F32(r.width);
    io.F32(r.height);
    io.F32(r.guiderWidth);
    io.F32(r.guiderHeight);
    io.F32(r.guiderOffset);
    io.I32(r.guiderPosition);
}

// Sizes are in inches, matching the units of 0 that DefaultCcdList leaves in the header. The last
// slot stays blank.
const CcdFrameRecord kDefaultCcdFrames[kCcdFrameSlots] = {
    {"ST-8", 0.544f, 0.362f, 0.104f, 0.104f, 0.326f, 2},
    {"ST-7", 0.272f, 0.181f, 0.104f, 0.104f, 0.236f, 2},
    {"ST-6", 0.339f, 0.256f, -1.0f, -1.0f, -1.0f, 2},
    {"ST-4", 0.102f, 0.102f, -1.0f, -1.0f, -1.0f, 2},
    {"", -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 2},
};

} // namespace

CcdListResult ReadCcdList(const std::string& path, CcdListRecord* list, int* framesRead)
{
    *list = CcdListRecord{};
    if (framesRead != nullptr)
        *framesRead = 0;
    std::vector<uint8_t> bytes;
    // Never more than the list holds, however long the file has grown; a
    // longer list is not damaged: its records are used and the rest is not
    // (the settings README names this exception).
    if (!ReadFileAtMost(path, kCcdListBytes, &bytes, nullptr))
        return kCcdListCannotOpen;
    FieldReader r(bytes.data(), bytes.size());
    int32_t version = 0;
    r.I32(version);
    // A file too short to hold the version falls through to the kCcdListShort return below.
    if (r.ok() && version != kCcdListVersion)
        return kCcdListBadVersion;
    r.I16(list->selectedFrame);
    r.I16(list->units);
    r.I32(list->mouseAction);
    r.I32(list->showGuiderChip);
    r.I32(list->showGuiderAnnulus);
    if (!r.ok()) {
        *list = CcdListRecord{};
        return kCcdListShort;
    }
    int frames = 0;
    for (CcdFrameRecord& frame : list->frames) {
        // Read into a temporary, so a cut frame never leaves half its fields in the list. In a
        // 100-byte file 80 bytes follow the header: frame 0 takes 45, the remaining 35 are too
        // few, and the count stays 1.
        CcdFrameRecord read;
        CcdFrameFields(r, read);
        if (!r.ok())
            break;
        read.description[20] = '\0';   // at most 20 characters
        if (read.guiderPosition < 0 || read.guiderPosition > 3)
            read.guiderPosition = 2;
        frame = read;
        ++frames;
    }
    if (framesRead != nullptr)
        *framesRead = frames;
    if (list->mouseAction < 0 || list->mouseAction > 1)
        list->mouseAction = 0;
    list->showGuiderChip = list->showGuiderChip != 0 ? 1 : 0;
    list->showGuiderAnnulus = list->showGuiderAnnulus != 0 ? 1 : 0;
    const bool badHeader = list->selectedFrame < 0 || list->selectedFrame >= kCcdFrameSlots || list->units < 0
                           || list->units > 2;
    // Decided before the frame count, so a file with both a bad header and missing frames gives
    // kCcdListBadHeader; framesRead still tells how many came whole.
    if (badHeader) {
        list->selectedFrame = 0;
        list->units = 0;
        return kCcdListBadHeader;
    }
    return frames == kCcdFrameSlots ? kCcdListOk : kCcdListShort;
}

std::vector<uint8_t> EncodeCcdList(const CcdListRecord& list)
{
    CcdListRecord copy = list;
    FieldWriter w;
    w.FixedI32(kCcdListVersion);
    w.I16(copy.selectedFrame);
    w.I16(copy.units);
    w.I32(copy.mouseAction);
    w.I32(copy.showGuiderChip);
    w.I32(copy.showGuiderAnnulus);
    for (CcdFrameRecord& frame : copy.frames) {
        frame.description[20] = '\0';   // byte 20 is always 0
        CcdFrameFields(w, frame);
    }
    return w.bytes();
}

AtomicWriteStatus WriteCcdList(const std::string& path, const CcdListRecord& list)
{
    // A list that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(path))
        return kWriteCannotCreate;
    return WriteFileAtomically(path, EncodeCcdList(list));
}

CcdListRecord DefaultCcdList()
{
    CcdListRecord list;
    for (int i = 0; i < kCcdFrameSlots; ++i)
        list.frames[i] = kDefaultCcdFrames[i];
    return list;
}

float CcdHalfSize(float typed, int units)
{
    // Tested before scaling, or -1 in inches would become -12.7. A size of 20 arc minutes gives 20
    // x 60 / 2 = 600 arc seconds.
    if (typed < 0.0f)
        return -1.0f;
    switch (units) {
    case 0: return typed * 25.4f / 2.0f;
    case 1: return typed / 2.0f;
    default: return typed * 30.0f;
    }
}

float CcdOffset(float typed, int units)
{
    if (typed < 0.0f)
        return -1.0f;
    switch (units) {
    case 0: return typed * 25.4f;
    case 1: return typed;
    default: return typed * 60.0f;
    }
}

void ApplyCcdFrame(const CcdFrameRecord& frame, int units)
{
    std::memcpy(g_ccdDescription, frame.description, sizeof g_ccdDescription);
    g_ccdDescription[sizeof g_ccdDescription - 1] = '\0';
    g_ccdValueB = CcdHalfSize(frame.width, units);
    g_ccdChipHalfHeight = CcdHalfSize(frame.height, units);
    g_ccdGuiderHalfWidth = CcdHalfSize(frame.guiderWidth, units);
    g_ccdGuideA = CcdHalfSize(frame.guiderHeight, units);
    g_ccdValueC = CcdOffset(frame.guiderOffset, units);
    g_ccdGuiderPosition = frame.guiderPosition;
}

void ApplyCcdList(const CcdListRecord& list)
{
    // The clamped value is also the index used below, because a list need not have come through
    // ReadCcdList.
    g_ccdSelectedFrame = std::clamp<int16_t>(list.selectedFrame, 0, kCcdFrameSlots - 1);
    g_ccdUnits = list.units;
    g_ccdRightButtonAction = list.mouseAction;
    g_ccdShowGuiderChip = list.showGuiderChip;
    g_ccdShowGuiderAnnulus = list.showGuiderAnnulus;
    ApplyCcdFrame(list.frames[g_ccdSelectedFrame], list.units);
}
