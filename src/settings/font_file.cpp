// Font file records, loading a device's font set and rewriting one record.
#include "settings/font_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "settings/damaged_file.h"

namespace {

constexpr const char* kFontFileNames[kFontDeviceCount] = {"sfonts.ovp", "pfonts.ovp", "cfonts.ovp"};

bool ValidDevice(int device) { return device >= 0 && device < kFontDeviceCount; }

}  // namespace

const char* FontFileName(int device)
{
    return ValidDevice(device) ? kFontFileNames[device] : kFontFileNames[0];
}

void EncodeFontRecord(const LogFont& font, uint8_t out[kFontRecordBytes])
{
    PutI32(out + 0, font.lfHeight);
    PutI32(out + 4, font.lfWidth);
    PutI32(out + 8, font.lfEscapement);
    PutI32(out + 12, font.lfOrientation);
    PutI32(out + 16, font.lfWeight);
    out[20] = font.lfItalic;
    out[21] = font.lfUnderline;
    out[22] = font.lfStrikeOut;
    out[23] = font.lfCharSet;
    out[24] = font.lfOutPrecision;
    out[25] = font.lfClipPrecision;
    out[26] = font.lfQuality;
    out[27] = font.lfPitchAndFamily;
    std::memcpy(out + 28, font.lfFaceName, kFontFaceBytes);
}

LogFont DecodeFontRecord(const uint8_t in[kFontRecordBytes])
{
    LogFont font{};
    font.lfHeight = GetI32(in + 0);
    font.lfWidth = GetI32(in + 4);
    font.lfEscapement = GetI32(in + 8);
    font.lfOrientation = GetI32(in + 12);
    font.lfWeight = GetI32(in + 16);
    font.lfItalic = in[20];
    font.lfUnderline = in[21];
    font.lfStrikeOut = in[22];
    font.lfCharSet = in[23];
    font.lfOutPrecision = in[24];
    font.lfClipPrecision = in[25];
    font.lfQuality = in[26];
    font.lfPitchAndFamily = in[27];
    std::memcpy(font.lfFaceName, in + 28, kFontFaceBytes);
    TerminateFaceName(font);
    return font;
}

FontFileStatus LoadFontSet(int device, int replace)
{
    (void)replace;   // a font here is its record: replacing frees nothing
    if (!ValidDevice(device))
        return kFontsLoaded;
    std::vector<uint8_t> bytes;
    // A missing file gets the defaults, written anew. So does one that ends
    // before record 24 is complete (or cannot be read), once it is kept
    // beside for the user.
    const char* name = FontFileName(device);
    std::error_code ec;
    if (!std::filesystem::exists(name, ec))
        return CreateDefaultFontSet(device, 1);
    if (!ReadWholeFile(name, &bytes) || bytes.size() < static_cast<size_t>(kFontFileBytes)) {
        if (SetDamagedFileAside(name, "font file") == kDamagedFileKept) {
            UseDefaultFontSet(device);
            return kFontsNotSaved;
        }
        return CreateDefaultFontSet(device, 1);
    }
    FontSet& set = g_deviceFonts[device];
    for (int k = 0; k < kFontsPerDevice; ++k) {
        LogFont& font = set.font[k];
        font = DecodeFontRecord(bytes.data() + k * kFontRecordBytes);
        // Damaged sizes are held to what any font could use, so the
        // callers' scaling (labels at 2/3, printer resolutions) stays in int32.
        font.lfHeight = std::clamp(font.lfHeight, -kMaxFontRecordSize, kMaxFontRecordSize);
        font.lfWidth = std::clamp(font.lfWidth, 0, kMaxFontRecordSize);
    }
    set.font[kFontDsoNameUnderlined] = set.font[kFontDsoName];
    set.font[kFontDsoNameUnderlined].lfUnderline = 1;
    return kFontsLoaded;
}

FontRecordStatus WriteFontRecord(int index, int device, const LogFont* font)
{
    if (index < 0 || index >= kFontsPerDevice || !ValidDevice(device) || font == nullptr)
        return kFontRecordBadIndex;
    uint8_t record[kFontRecordBytes];
    EncodeFontRecord(*font, record);
    FontRecordStatus status = kFontRecordOk;
    std::FILE* f = std::fopen(FontFileName(device), "r+b");
    if (f == nullptr) {
        status = kFontRecordNoFile;
    } else {
        if (std::fseek(f, static_cast<long>(index) * kFontRecordBytes, SEEK_SET) != 0 ||
            std::fwrite(record, 1, sizeof record, f) != sizeof record || std::fflush(f) != 0)
            status = kFontRecordWriteFailed;
        if (std::fclose(f) != 0)
            status = kFontRecordWriteFailed;
    }
    if (status != kFontRecordOk)
        (void)ShowMessage("Error saving font.\nDisk full or possible drive error.", kButtonsOk);
    return status;
}
