// custcolors.dat and the night-vision toolbar offsets.
#include "settings/custom_colours.h"

#include <cstdio>
#include <initializer_list>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "settings/view_params.h"

COLORREF g_customColours[kCustomColourCount] = {
    kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite,
    kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite,
    kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite};
COLORREF g_customColoursCopy[kCustomColourCount] = {
    kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite,
    kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite,
    kPaletteWhite, kPaletteWhite, kPaletteWhite, kPaletteWhite};

int32_t g_toolbarImageBase1 = 0;
int32_t g_toolbarImageBase2 = 0;
int32_t g_toolbarImageBase3 = 0;
int32_t g_toolbarImageBase4 = 0;
int32_t g_toolbarImageBase5 = 0;
int32_t g_toolbarImageBase6 = 0;
int32_t g_toolbarImageBase7 = 0;
int32_t g_toolbarImageBase8 = 0;
int32_t g_nightImageOffsetA = 0;
int32_t g_nightImageOffsetB = 0;

namespace {
constexpr const char* kCustomColourFile = "custcolors.dat";
}  // namespace

int ReadCustomColours()
{
    std::FILE* f = OpenFileForReading(kCustomColourFile);
    if (f == nullptr)
        return 0;
    for (COLORREF& c : g_customColours) {
        uint32_t v = 0;
        if (!ReadU32(f, &v))
            break;
        c = v;
    }
    std::fclose(f);
    return 1;
}

bool WriteCustomColours(const COLORREF colours[kCustomColourCount])
{
    ByteWriter out;
    for (int i = 0; i < kCustomColourCount; ++i)
        out.U32(colours[i]);
    return WriteFileAtomically(kCustomColourFile, out.bytes()) == kWriteOk;
}

int SetNightToolbarOffsets()
{
    const bool night = ViewParams.nightVision != 0;
    g_toolbarImageBase5 = night ? 23 : 0;
    g_toolbarImageBase3 = night ? 14 : 0;
    g_toolbarImageBase7 = night ? 12 : 0;
    g_toolbarImageBase1 = night ? 12 : 0;
    g_toolbarImageBase4 = night ? 19 : 0;
    g_nightImageOffsetB = night ? 24 : 0;
    g_toolbarImageBase8 = night ? 9 : 0;
    g_toolbarImageBase6 = night ? 9 : 0;
    g_toolbarImageBase2 = night ? 16 : 0;
    g_nightImageOffsetA = night ? 25 : 0;
    return 1;
}

void ResetCustomColours()
{
    for (int i = 0; i < kCustomColourCount; ++i) {
        g_customColours[i] = kPaletteWhite;
        g_customColoursCopy[i] = kPaletteWhite;
    }
    for (int32_t* offset : {&g_toolbarImageBase1, &g_toolbarImageBase2, &g_toolbarImageBase3, &g_toolbarImageBase4,
                            &g_toolbarImageBase5, &g_toolbarImageBase6, &g_toolbarImageBase7, &g_toolbarImageBase8,
                            &g_nightImageOffsetA, &g_nightImageOffsetB})
        *offset = 0;
}
