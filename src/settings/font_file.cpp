// Font file records, loading a device's font set and rewriting one record.
#include "settings/font_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "platform/message_box.h"
#include "settings/damaged_file.h"

namespace {

// Indexed by device number. Each function below that takes a device from its caller checks it with
// ValidDevice before indexing this table or g_deviceFonts.
constexpr const char* kFontFileNames[kFontDeviceCount] = {"sfonts.ovp", "pfonts.ovp", "cfonts.ovp"};

bool ValidDevice(int device) { return device >= 0 && device < kFontDeviceCount; }

}  // namespace

// A device out of range yields the screen font file's name, not null. Code that opens or writes
// the file must therefore check the device first, or it would touch the screen's fonts by mistake.
const char* FontFileName(int device)
{
    return ValidDevice(device) ? kFontFileNames[device] : kFontFileNames[0];
}

// Writes field by field at fixed offsets, so the file layout does not hang on how the struct is
// laid out in memory. All 32 face name bytes go out, those behind the NUL included, which lets
// DecodeFontRecord and this function reproduce a record unchanged.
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

// Checks no values; LoadFontSet runs FontRecordSound over the bytes first.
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

// Works on the raw bytes, not on a LogFont, because DecodeFontRecord terminates the face name and
// would hide one that has no NUL.
bool FontRecordSound(const uint8_t in[kFontRecordBytes])
{
    const int32_t height = GetI32(in + 0);
    const int32_t width = GetI32(in + 4);
    const int32_t escapement = GetI32(in + 8);
    const int32_t orientation = GetI32(in + 12);
    const int32_t weight = GetI32(in + 16);
    // Both signs are compared directly: taking the absolute value would overflow for the smallest
    // int32.
    if (height == 0 || height < -kMaxFontRecordSize || height > kMaxFontRecordSize || width < 0 ||
        width > kMaxFontRecordSize)
        return false;
    constexpr int32_t kFullTurn = 3600;   // tenths of a degree
    if (escapement < -kFullTurn || escapement > kFullTurn || orientation < -kFullTurn || orientation > kFullTurn)
        return false;
    if (weight < 0 || weight > kMaxFontWeight)
        return false;
    if (in[20] > 1 || in[21] > 1 || in[22] > 1)   // italic, underline, strike-out
        return false;
    // The character sets a font record can name.
    constexpr uint8_t kCharSets[] = {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163,
                                     177, 178, 186, 204, 222, 238, 255};
    if (std::find(std::begin(kCharSets), std::end(kCharSets), in[23]) == std::end(kCharSets))
        return false;
    const uint8_t outPrecision = in[24];
    const uint8_t clipPrecision = in[25];
    const uint8_t quality = in[26];
    const uint8_t pitchAndFamily = in[27];
    // The clip precision's upper four bits are flags and pass unchecked. The last byte packs the
    // pitch in bits 0-1 and the family in bits 4-7: 34 (0x22) is pitch 2, family 2 and passes,
    // while 0x60 is family 6 and fails.
    if (outPrecision > 10 || (clipPrecision & 0x0F) > 2 || quality > 6 || (pitchAndFamily & 0x03) == 3 ||
        (pitchAndFamily >> 4) > 5)
        return false;
    // A face name of printable characters, ended within its field.
    const uint8_t* face = in + 28;
    int length = 0;
    // Bytes from 0x80 up are accepted as letters. With no NUL the loop stops at 32, which the
    // final test refuses along with an empty name.
    while (length < kFontFaceBytes && face[length] != 0) {
        if (face[length] < 0x20 || face[length] == 0x7F)
            return false;
        ++length;
    }
    return length > 0 && length < kFontFaceBytes;
}

FontFileStatus LoadFontSet(int device, int replace)
{
    (void)replace;   // a font here is its record: replacing frees nothing
    if (!ValidDevice(device))
        return kFontsLoaded;
    // A missing file gets the defaults, written anew. One that is there but
    // cannot be read is named once and left alone: the defaults serve this
    // run. One that is not 1500 bytes of sound records (shorter, longer or
    // holding a value no font dialog gives) is kept beside for the user and
    // replaced by the defaults; nothing of it is used.
    const char* name = FontFileName(device);
    if (!PathExists(name))
        return CreateDefaultFontSet(device, 1);
    if (TellWhenSettingsFileUnreadable(name, "font file")) {
        UseDefaultFontSet(device);
        return kFontsNotSaved;
    }
    std::vector<uint8_t> bytes;
    bool longer = false;
    // Reading is capped at 1500 bytes; `longer` reports a file that goes on after them, and the
    // size test catches one that ends early.
    bool sound = ReadFileAtMost(name, kFontFileBytes, &bytes, &longer) && !longer &&
                 bytes.size() == static_cast<size_t>(kFontFileBytes);
    // Testing `sound` in the loop condition keeps a short buffer from being read past its end. All
    // records are checked before the first is decoded, so the live set never mixes damaged and
    // sound records.
    for (int k = 0; sound && k < kFontsPerDevice; ++k)
        sound = FontRecordSound(bytes.data() + k * kFontRecordBytes);
    if (!sound) {
        // The damaged file must leave its name before the defaults are written there. If it stays,
        // the defaults are used in memory only and the file is not overwritten.
        if (SetDamagedFileAside(name, "font file") == kDamagedFileKept) {
            UseDefaultFontSet(device);
            return kFontsNotSaved;
        }
        return CreateDefaultFontSet(device, 1);
    }
    FontSet& set = g_deviceFonts[device];
    for (int k = 0; k < kFontsPerDevice; ++k)
        set.font[k] = DecodeFontRecord(bytes.data() + k * kFontRecordBytes);
    // The file's record 15 has to be sound but its content is not used: this font is rebuilt from
    // the plain one, so the two differ only in the underline.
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
    // "r+b" neither creates nor truncates, so a missing file is reported and the other 24 records
    // survive.
    std::FILE* f = std::fopen(FontFileName(device), "r+b");
    if (f == nullptr) {
        status = kFontRecordNoFile;
    } else {
        // Output is buffered, so a full disk may show only at the flush or the close; both results
        // are checked. Record 9, for example, starts at byte 540.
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
