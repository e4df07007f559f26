// Planet pictures from bitmap files.
#include "solarsys/planet_pictures.h"

#include <QImage>
#include <cstdio>
#include <vector>

#include "chart/survey_image_painter.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "settings/chart_state.h"

// Picks a picture size for a disc radius, builds the matching file name and draws that bitmap
// centred on a point; a separate encoder turns a picture into bitmap file bytes. On the screen
// each DrawBitmapFile call draws at once. On other devices the mask call must come first: it only
// stores its picture in g_pendingMask, and the image call then draws both as one and empties that
// variable.
const char* const kPlanetPictureStems[10] = {"sun", "moon", "mercury", "venus", "mars",
                                             "jup", "sat", "uran", "nept", "pluto"};

namespace {

// The mask drawn last on the printer or clipboard, waiting for its image.
QImage g_pendingMask;

// Mask and image into one picture: opaque where the mask is dark.
QImage ComposeMasked(const QImage& mask, const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull())
        return out;
    // The loop uses the same x and y in both pictures, so their sizes must match. The mask's rows
    // are read as 32-bit pixels without conversion.
    const QImage m = mask.size() == image.size() ? mask : mask.scaled(image.size());
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        const auto* ml = reinterpret_cast<const uint32_t*>(m.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t keep = ml[x] & 0xFFu;   // white keeps the background
            // The mask's low byte is inverted into alpha: black 0 gives 255, opaque, white 255
            // gives 0, and grey 64 gives 191.
            line[x] = (line[x] & 0x00FFFFFFu) | ((255u - keep) << 24);
        }
    }
    return out;
}

}  // namespace

int32_t PlanetPictureSize(float radius)
{
    // Limits are exclusive, so a radius of exactly 30 takes the 60 picture.
    if (radius < 30.0f)
        return 30;
    if (radius < 60.0f)
        return 60;
    if (radius < 100.0f)
        return 100;
    if (radius < 150.0f)
        return 200;
    return 300;
}

std::string PlanetPictureFileName(bool mask, int body, int32_t size)
{
    // An empty name stands for a body without a stem. Otherwise mask, body 5 and size 100 give
    // "!jup100.bmp".
    if (body < 0 || body > 9)
        return {};
    char name[32];
    std::snprintf(name, sizeof name, mask ? "!%s%d.bmp" : "_%s%d.bmp", kPlanetPictureStems[body],
                  static_cast<int>(size));
    return name;
}

int DrawBitmapFile(DeviceContext* dc, int device, const char* fileName, int x, int y, int width, int rop)
{
    // Dropped before the file is looked up, so a mask that fails to load cannot leave an earlier
    // planet's mask for the next image.
    if (device != kDeviceScreen && rop == kBitmapAnd)
        g_pendingMask = QImage();
    const std::string path = FindFileNoCase(".", fileName);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadWholeFile(path, &bytes))
        return 0;
    QImage picture;
    if (DecodePictureBitmap(bytes, &picture) != kBitmapOk)
        return 0;
    const int left = x - width / 2;
    const int top = y - width / 2;
    if (device == kDeviceScreen)
        return dc->StretchPicture(left, top, width, width, picture, rop == kBitmapAnd ? kPictureAnd : kPictureOr);
    if (rop == kBitmapAnd) {
        // Drawn with its image, which follows.
        g_pendingMask = picture;
        // Nothing is drawn yet, but 0 would mean failure to the caller.
        return picture.height();
    }
    const QImage composed = ComposeMasked(g_pendingMask, picture);
    g_pendingMask = QImage();
    return dc->StretchPicture(left, top, width, width, composed, kPictureCopy);
}

std::vector<uint8_t> EncodePictureBitmap(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = static_cast<uint32_t>(image.width());
    const uint32_t height = static_cast<uint32_t>(image.height());
    // Rounds the row up to a multiple of four: width 30 needs 90 bytes and takes 92.
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    constexpr uint32_t kHeaders = 14 + 40;
    const uint32_t size = kHeaders + stride * height;
    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression.
    std::vector<uint8_t> out(size, 0);
    uint8_t* p = out.data();
    PutU16(p, 0x4D42);   // "BM"
    PutU32(p + 2, size);
    PutU32(p + 10, kHeaders);
    PutU32(p + 14, 40);
    PutI32(p + 18, static_cast<int32_t>(width));
    PutI32(p + 22, static_cast<int32_t>(height));
    PutU16(p + 26, 1);    // planes
    PutU16(p + 28, 24);   // bits per pixel
    PutU32(p + 34, stride * height);
    for (uint32_t r = 0; r < height; ++r) {
        // File row 0 is the picture's bottom line.
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(static_cast<int>(height - 1 - r)));
        uint8_t* row = p + kHeaders + r * stride;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(line[x]);
            row[x * 3 + 1] = static_cast<uint8_t>(line[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(line[x] >> 16);
        }
    }
    return out;
}
