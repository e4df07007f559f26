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

constexpr int32_t kFileHeaderBytes = 14;
constexpr uint16_t kBitmapMagic = 0x4D42;    // "BM"
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;    // smallest info form accepted
constexpr uint32_t kColourCountOffset = 32;  // colours-used word of the info form
constexpr int32_t kGreyBits = 8;
constexpr int32_t kRampFlatLevels = 30;      // levels below this ignore the brightness
constexpr int32_t kRampMiddle = 128;

}  // namespace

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

SurveyBitmapStatus DecodeSurveyBitmap(const std::vector<uint8_t>& file, int32_t brightness, int32_t contrast,
                                      QImage* image)
{
    if (file.size() < static_cast<size_t>(kFileHeaderBytes) || GetU16(file.data()) != kBitmapMagic)
        return kBitmapReadError;
    const uint32_t declaredSize = GetU32(file.data() + 2);
    if (declaredSize < static_cast<uint32_t>(kFileHeaderBytes) || declaredSize > file.size())
        return kBitmapDataError;
    const uint8_t* dib = file.data() + kFileHeaderBytes;
    const uint64_t n = declaredSize - kFileHeaderBytes;
    if (n < 4)
        return kBitmapInvalid;
    const uint32_t c = GetU32(dib);
    if (c != kCoreHeaderBytes && c < kInfoHeaderBytes)
        return kBitmapInvalid;
    if (c > n)
        return kBitmapInvalid;

    int64_t width = 0;
    int64_t height = 0;
    int32_t bits = 0;
    uint64_t colours = 0;
    uint64_t entryBytes = 0;
    if (c == kCoreHeaderBytes) {
        width = GetU16(dib + 4);
        height = GetU16(dib + 6);
        bits = GetU16(dib + 10);
        entryBytes = 3;
    } else {
        width = GetI32(dib + 4);
        height = GetI32(dib + 8);
        bits = GetU16(dib + 14);
        colours = GetU32(dib + kColourCountOffset);
        entryBytes = 4;
    }
    if (bits != kGreyBits)
        return kBitmapInvalid;
    if (colours == 0)
        colours = 1u << kGreyBits;
    if (colours > 256 || width <= 0 || height == 0)
        return kBitmapInvalid;
    const bool topDown = height < 0;
    const int64_t rows = topDown ? -height : height;
    const uint64_t stride = ((static_cast<uint64_t>(width) * kGreyBits + 31) / 32) * 4;
    const uint64_t pixelStart = c + colours * entryBytes;
    if (pixelStart > n || stride * static_cast<uint64_t>(rows) > n - pixelStart)
        return kBitmapInvalid;
    if (width > 32767 || rows > 32767)
        return kBitmapInvalid;

    // The ramp takes the place of the colour table: pixel value j shows grey level j.
    uint8_t ramp[256];
    BuildGreyRamp(brightness, contrast, ramp);
    QImage out(static_cast<int>(width), static_cast<int>(rows), QImage::Format_RGB32);
    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* src = dib + pixelStart + stride * static_cast<uint64_t>(r);
        const int64_t y = topDown ? r : rows - 1 - r;
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(static_cast<int>(y)));
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t g = ramp[src[x]];
            line[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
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
    if (path.empty() || !ReadWholeFile(path, &bytes))
        status = kBitmapNotFound;
    else
        status = DecodeSurveyBitmap(bytes, g_skyImageBrightness, g_skyImageContrast, &image);
    if (status != kBitmapOk) {
        (void)ShowMessage(SurveyBitmapMessage(status), kButtonsOk, kIconError);
        return status;
    }
    if (target != 0 && stretchWidth > 0 && stretchHeight > 0)
        dc->DrawImage(g_skyImageDrawX, g_skyImageDrawY, image, stretchWidth, stretchHeight);
    else
        dc->DrawImage(g_skyImageDrawX, g_skyImageDrawY, image);
    return kBitmapOk;
}
