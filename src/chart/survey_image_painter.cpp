// Survey-image painter: the hardened bitmap reader and the grey ramp.
#include "chart/survey_image_painter.h"

#include <algorithm>

#include "platform/byte_io.h"
#include "platform/colour_ref.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "settings/stored_settings.h"

namespace {

// Reads 8-bit bitmaps as grey images for the chart, and other pictures in colour. Both decoders
// first pass the file bytes through ReadBitmapLayout, which turns the headers into a BitmapLayout
// of checked pointers and sizes, and then walk the rows it describes without further bounds
// checks. DrawSurveyImage joins the steps for the survey image: it finds and reads the file,
// decodes it with the stored brightness and contrast, and either draws the result or shows the
// status's message. The layout's pointers look into the caller's byte vector, so that vector must
// outlive the layout.
constexpr int32_t kFileHeaderBytes = 14;
constexpr uint16_t kBitmapMagic = 0x4D42;    // "BM"
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;    // smallest info form accepted
constexpr uint32_t kColourCountOffset = 32;  // colours-used word of the info form
constexpr int32_t kGreyBits = 8;
constexpr int32_t kRampFlatLevels = 30;      // levels below this ignore the brightness
constexpr int32_t kRampMiddle = 128;

}  // namespace

// Brightness is added first, then contrast pushes the dark half down and the bright half up. The
// halves are split by the index j, not by the shifted level, so 0 to 128 end within 0-128 and 129
// to 255 within 129-255. With brightness 20 and contrast 30, 29 becomes -1 and is held at 0, 30
// goes to 50 and then 20, and 140 goes to 160 and then 190.
void BuildGreyRamp(int32_t brightness, int32_t contrast, uint8_t levels[256])
{
    int32_t level[256];
    for (int32_t j = 0; j < 256; ++j)
        level[j] = j < kRampFlatLevels ? j : std::clamp(j + brightness, 0, 255);
    for (int32_t j = 0; j <= kRampMiddle; ++j)
        level[j] = std::clamp(level[j] - contrast, 0, kRampMiddle);
    for (int32_t j = kRampMiddle + 1; j < 256; ++j)
        level[j] = std::clamp(level[j] + contrast, kRampMiddle + 1, 255);
    for (int32_t j = 0; j < 256; ++j)
        levels[j] = static_cast<uint8_t>(level[j]);
}

namespace {

// What the headers of a bitmap file say, checked against the bytes read.
struct BitmapLayout {
    const uint8_t* dib = nullptr;     // the info header
    int64_t width = 0;                // pixels
    int64_t rows = 0;                 // pixels
    bool topDown = false;
    int32_t bits = 0;                 // bits per pixel
    uint32_t compression = 0;         // 0 none (the core form has no field)
    const uint8_t* palette = nullptr;
    uint64_t colours = 0;             // palette entries
    uint64_t entryBytes = 0;          // 3 core, 4 info
    const uint8_t* pixels = nullptr;  // first stored row
    uint64_t stride = 0;              // bytes per stored row
};

constexpr uint32_t kCompressionOffset = 16;   // compression word of the info form

// The one set of checks of a bitmap's headers: the magic, the declared size
// within the bytes read, a core or info header, a palette and pixel rows
// that fit in what was read. The pixel data is taken to follow the palette.
SurveyBitmapStatus ReadBitmapLayout(const std::vector<uint8_t>& file, BitmapLayout* out)
{
    if (file.size() < static_cast<size_t>(kFileHeaderBytes) || GetU16(file.data()) != kBitmapMagic)
        return kBitmapReadError;
    const uint32_t declaredSize = GetU32(file.data() + 2);
    if (declaredSize < static_cast<uint32_t>(kFileHeaderBytes) || declaredSize > file.size())
        return kBitmapDataError;
    const uint8_t* dib = file.data() + kFileHeaderBytes;
    // Counted from the info header; bytes of the file past the declared size are ignored.
    const uint64_t n = declaredSize - kFileHeaderBytes;
    if (n < 4)
        return kBitmapInvalid;
    const uint32_t c = GetU32(dib);
    if (c != kCoreHeaderBytes && c < kInfoHeaderBytes)
        return kBitmapInvalid;
    // Must precede the field reads below: 40 bytes cover the colour count at offset 32, and 12
    // cover the core form's bit count at offset 10.
    if (c > n)
        return kBitmapInvalid;

    BitmapLayout L;
    L.dib = dib;
    int64_t height = 0;
    if (c == kCoreHeaderBytes) {
        L.width = GetU16(dib + 4);
        height = GetU16(dib + 6);
        L.bits = GetU16(dib + 10);
        L.entryBytes = 3;
    } else {
        L.width = GetI32(dib + 4);
        height = GetI32(dib + 8);
        L.bits = GetU16(dib + 14);
        L.compression = GetU32(dib + kCompressionOffset);
        L.colours = GetU32(dib + kColourCountOffset);
        L.entryBytes = 4;
    }
    if (L.bits != 1 && L.bits != 4 && L.bits != 8 && L.bits != 24 && L.bits != 32)
        return kBitmapInvalid;
    // The core form has no colour count and the info form may store 0; both mean a full table, so
    // 4 bits give 16 entries. At 24 and 32 bits a 0 stays 0 and the pixels follow the header
    // directly.
    if (L.bits <= 8 && L.colours == 0)
        L.colours = 1u << L.bits;
    if (L.colours > 256 || L.width <= 0 || height == 0)
        return kBitmapInvalid;
    L.topDown = height < 0;
    // The height is held in 64 bits, so negating the lowest 32-bit value cannot overflow.
    L.rows = L.topDown ? -height : height;
    if (L.width > 32767 || L.rows > 32767)
        return kBitmapInvalid;
    // Rows are padded to whole 32-bit words: 10 pixels at 8 bits are 80 bits, which round up to 3
    // words, or 12 bytes.
    L.stride = ((static_cast<uint64_t>(L.width) * static_cast<uint64_t>(L.bits) + 31) / 32) * 4;
    const uint64_t pixelStart = c + L.colours * L.entryBytes;
    // The first test keeps n - pixelStart from wrapping below zero in unsigned arithmetic.
    if (pixelStart > n || L.stride * static_cast<uint64_t>(L.rows) > n - pixelStart)
        return kBitmapInvalid;
    L.palette = dib + c;
    L.pixels = dib + pixelStart;
    *out = L;
    return kBitmapOk;
}

}  // namespace

SurveyBitmapStatus DecodeSurveyBitmap(const std::vector<uint8_t>& file, int32_t brightness, int32_t contrast,
                                      QImage* image)
{
    BitmapLayout L;
    const SurveyBitmapStatus status = ReadBitmapLayout(file, &L);
    if (status != kBitmapOk)
        return status;
    if (L.bits != kGreyBits)
        return kBitmapInvalid;

    // The ramp takes the place of the colour table: pixel value j shows grey level j.
    uint8_t ramp[256];
    BuildGreyRamp(brightness, contrast, ramp);
    QImage out(static_cast<int>(L.width), static_cast<int>(L.rows), QImage::Format_RGB32);
    for (int64_t r = 0; r < L.rows; ++r) {
        const uint8_t* src = L.pixels + L.stride * static_cast<uint64_t>(r);
        const int64_t y = L.topDown ? r : L.rows - 1 - r;
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(static_cast<int>(y)));
        for (int64_t x = 0; x < L.width; ++x) {
            // A byte indexes the 256-entry ramp directly, so values beyond a short colour table
            // still have a level.
            const uint32_t g = ramp[src[x]];
            line[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
    *image = std::move(out);
    return kBitmapOk;
}

SurveyBitmapStatus DecodePictureBitmap(const std::vector<uint8_t>& file, QImage* image)
{
    BitmapLayout L;
    const SurveyBitmapStatus status = ReadBitmapLayout(file, &L);
    if (status != kBitmapOk)
        return status;
    if (L.topDown || L.compression != 0)
        return kBitmapInvalid;
    QImage out(static_cast<int>(L.width), static_cast<int>(L.rows), QImage::Format_RGB32);
    for (int64_t r = 0; r < L.rows; ++r) {
        const uint8_t* src = L.pixels + L.stride * static_cast<uint64_t>(r);
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(static_cast<int>(L.rows - 1 - r)));
        for (int64_t x = 0; x < L.width; ++x) {
            uint32_t b = 0;
            uint32_t g = 0;
            uint32_t red = 0;
            if (L.bits >= 24) {
                // Three or four bytes in blue, green, red order; a fourth is ignored.
                const uint8_t* p = src + x * (L.bits / 8);
                b = p[0];
                g = p[1];
                red = p[2];
            } else {
                const int64_t bitPos = x * L.bits;
                const uint32_t byte = src[bitPos / 8];
                // Pixels are packed from the high bits down. At 4 bits, pixel 0 needs a shift of 4
                // and pixel 1 a shift of 0; at 1 bit, pixel 10 is in byte 1 with a shift of 5.
                const uint32_t shift = static_cast<uint32_t>(8 - L.bits - bitPos % 8);
                const uint32_t index = (byte >> shift) & ((1u << L.bits) - 1u);
                // An index past a short palette stays black instead of reading into the pixel
                // data.
                if (index < L.colours) {
                    const uint8_t* e = L.palette + index * L.entryBytes;
                    b = e[0];
                    g = e[1];
                    red = e[2];
                }
            }
            line[x] = 0xFF000000u | (red << 16) | (g << 8) | b;
        }
    }
    *image = std::move(out);
    return kBitmapOk;
}

const char* SurveyBitmapMessage(SurveyBitmapStatus status)
{
    switch (status) {
    case kBitmapNotFound:
        return "Bitmap file rs$tmp.bmp not found.";
    case kBitmapReadError:
        return "Error reading RealSky bitmap file.";
    case kBitmapDataError:
        return "Error reading bitmap data";
    case kBitmapInvalid:
        return "Invalid RealSky bitmap file.";
    default:
        return "";
    }
}

SurveyBitmapStatus DrawSurveyImage(DeviceContext* dc, int target, int32_t stretchWidth, int32_t stretchHeight)
{
    const std::string path = FindFileNoCase(".", target != 0 ? kPrinterImageFile : kScreenImageFile);
    std::vector<uint8_t> bytes;
    SurveyBitmapStatus status = kBitmapOk;
    QImage image;
    // A file that is found but cannot be read also counts as not found.
    if (path.empty() || !ReadWholeFile(path, &bytes))
        status = kBitmapNotFound;
    else
        status = DecodeSurveyBitmap(bytes, g_skyImageBrightness, g_skyImageContrast, &image);
    if (status != kBitmapOk) {
        (void)ShowMessage(SurveyBitmapMessage(status), kButtonsOk, kIconError);
        return status;
    }
    // Without two positive sizes the printer image is drawn unstretched.
    if (target != 0 && stretchWidth > 0 && stretchHeight > 0)
        dc->DrawImage(g_skyImageDrawX, g_skyImageDrawY, image, stretchWidth, stretchHeight);
    else
        dc->DrawImage(g_skyImageDrawX, g_skyImageDrawY, image);
    return kBitmapOk;
}
