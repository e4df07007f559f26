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

// Largest font height or width a loaded record keeps, device units (far
// above any real font, even in printer pixels); larger values are damage.
inline constexpr int32_t kMaxFontRecordSize = 10000;

// "sfonts.ovp", "pfonts.ovp" or "cfonts.ovp" for device 0, 1, 2.
const char* FontFileName(int device);

void EncodeFontRecord(const LogFont& font, uint8_t out[kFontRecordBytes]);
// Decodes one record; a face name without a NUL is terminated.
LogFont DecodeFontRecord(const uint8_t in[kFontRecordBytes]);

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
