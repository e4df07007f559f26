// The font files: sfonts.ovp (screen), pfonts.ovp (printer), cfonts.ovp
// (clipboard), each 25 font records of 60 bytes and nothing else (1500
// bytes), record k at byte 60 k, little-endian (layout in platform/gdi_types.h:
// five int32 from offset 0, eight uint8 from offset 20, a 32-byte face name
// at offset 28). Bytes after the face name's NUL are kept as read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi_types.h"
#include "settings/style_tables.h"

// Largest font height or width a record may hold, in pixels: the font
// dialog's largest size (512 points) on a screen of 144 dots an inch; a size
// chosen on a denser screen is held to it. A larger value is damage.
inline constexpr int32_t kMaxFontRecordSize = 1024;
// Heaviest weight a record may hold (the record's scale: 400 regular, 700 bold).
inline constexpr int32_t kMaxFontWeight = 1000;

// "sfonts.ovp", "pfonts.ovp" or "cfonts.ovp" for device 0, 1, 2.
const char* FontFileName(int device);

void EncodeFontRecord(const LogFont& font, uint8_t out[kFontRecordBytes]);
// Decodes one record; a face name without a NUL is terminated.
LogFont DecodeFontRecord(const uint8_t in[kFontRecordBytes]);

// True when every field of the record is one a font dialog or the defaults
// give: a height of 1 to kMaxFontRecordSize pixels either sign, a width of 0
// to kMaxFontRecordSize, escapement and orientation within a full turn, a
// weight of 0-kMaxFontWeight, italic, underline and strike-out 0 or 1, a
// known character set, output precision 0-10, clip precision 0-2 (with its
// flag bits), quality 0-6, a pitch of 0-2 and a family of 0-5, and a face
// name of 1-31 printable characters ended by a NUL within its 32 bytes.
[[nodiscard]] bool FontRecordSound(const uint8_t in[kFontRecordBytes]);

enum FontRecordStatus : int32_t {
    kFontRecordOk = 0,
    kFontRecordBadIndex = 1,    // index outside 0-24 or device outside 0-2
    kFontRecordNoFile = 2,      // the device's font file could not be opened for update
    kFontRecordWriteFailed = 3, // the write or flush reported an error
};

// Rewrites record `index` of the device's existing font file in place. On a
// failure "Error saving font.\nDisk full or possible drive error." is shown
// and the status returned; the caller's font stays in use either way.
[[nodiscard]] FontRecordStatus WriteFontRecord(int index, int device, const LogFont* font);

// The default record k (0-24) of a device's font file. For the screen the
// heights depend on g_screenScale; *readoutTextHeight (when given) receives
// the readout-bar height rule H.
LogFont DefaultFontRecord(int device, int k, int32_t* readoutTextHeight = nullptr);
