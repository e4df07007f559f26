/*
 * Finds a deep-sky object's thumbnail in the thumbnail file, decodes it and makes it the image the
 * chart shows. Loading runs from a deep-sky record to its thumbnail number, from there to an index
 * position, and on to the compressed stream and its plate header. Reading and decoding go into
 * local variables first, so a bad file is turned away before the shared image globals are touched.
 * The globals are then replaced, because the bitmap is built from them, and are put back from
 * copies when the build fails.
 */
#include "images/thumbnails.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chart/chart_layers.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "images/fits_image.h"
#include "images/hcompress.h"
#include "images/realsky_plates.h"
#include "images/sky_image_bitmap.h"
#include "images/sky_image_state.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "platform/message_box.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

// Bounds the buffer that two file offsets can ask for, so a damaged index cannot cause a huge
// allocation.
constexpr long kMaxThumbnailBytes = 8L * 1024 * 1024;

// The struct cannot be read straight from the file: alignment normally pads it to 16 bytes, while
// a stored record has 14.
struct IndexRecord {
    int16_t header = 0;
    int16_t centreX = 0;
    int16_t centreY = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint32_t offset = 0;
};

IndexRecord ParseIndex(const uint8_t* p)
{
    return {GetI16(p), GetI16(p + 2), GetI16(p + 4), GetI16(p + 6), GetI16(p + 8), GetU32(p + 10)};
}

}  // namespace

int32_t ThumbnailIndex(uint16_t number, uint32_t identity, bool largeEdition)
{
    if (number == 0)
        return -1;
    int32_t n = number;
    if (largeEdition) {
        // Objects with the identity bit use their number as it is; the others lie in a second
        // range, so 5 becomes 5 + 65535 = 65540.
        if ((identity & kIdThumbnail) == 0)
            n += kLargeEditionOffset;
    } else if (n > kFirstEditionLastThumbnail) {
        return -1;
    }
    return n;
}

ThumbnailResult LoadThumbnailByNumber(uint16_t number, uint32_t identity)
{
    const int32_t n = ThumbnailIndex(number, identity, g_thumbnails1000 != 0);
    if (n < 0)
        return kThumbnailNone;
    const std::string path = LocalPathFromStored(g_thumbnailsPath);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return kThumbnailReadError;
    uint8_t two[2 * kThumbnailIndexBytes];
    std::vector<uint8_t> stream;
    IndexRecord rec;
    bool ok = std::fseek(f, static_cast<long>(n) * kThumbnailIndexBytes, SEEK_SET) == 0 &&
              std::fread(two, 1, sizeof two, f) == sizeof two;
    if (ok) {
        rec = ParseIndex(two);
        // The next record is read for its offset alone, which ends this stream: offsets 56 and 300
        // give 244 bytes.
        const IndexRecord next = ParseIndex(two + kThumbnailIndexBytes);
        const long size = OpenFileSize(f);
        // next.offset >= rec.offset must hold before the subtraction, which is unsigned and would
        // wrap to a huge length.
        ok = rec.width >= kHDecodeMinSide && rec.width <= kHDecodeMaxSide && rec.height >= kHDecodeMinSide &&
             rec.height <= kHDecodeMaxSide && next.offset >= rec.offset && size >= 0 &&
             next.offset <= static_cast<uint64_t>(size) && long(next.offset - rec.offset) <= kMaxThumbnailBytes;
        if (ok) {
            stream.resize(next.offset - rec.offset);
            ok = std::fseek(f, static_cast<long>(rec.offset), SEEK_SET) == 0 &&
                 std::fread(stream.data(), 1, stream.size(), f) == stream.size();
        }
    }
    std::fclose(f);
    PlateSolutionRecord plate;
    if (!ok || !ReadPlateHeaderInto(rec.header, &plate))
        return kThumbnailReadError;

    HDecodedImage tile;
    const HDecodeStatus status = DecodeHCompressImage(stream.data(), stream.size(), &tile);
    if (status != kHDecodeOk) {
        (void)ShowMessage(HDecodeMessage(status, tile.detail), kButtonsOk, kIconError);
        // Reported as shown because the user has had a message already; kThumbnailReadError would
        // make LoadAutoThumbnail add a second one.
        return kThumbnailShown;
    }
    // The stream's rows are the index record's width and its columns the height.
    if (tile.nx != rec.width || tile.ny != rec.height) {
        (void)ShowMessage("Image size is invalid.", kButtonsOk, kIconError);
        return kThumbnailShown;
    }

    // The image and its astrometry change together or not at all: what was
    // there stays aside until the thumbnail's bitmap is built.
    const PlateSolutionRecord oldPlate = PlateSolution;
    const SkyImageFrameRecord oldFrame = SkyImageFrame;
    const SkyImageCoordsRecord oldCoords = SkyImageCoords;
    const SkyImageGeometryRecord oldGeometry = SkyImageGeometry;
    std::vector<int32_t> oldPixels = std::move(g_skyImagePixels);

    // PlatePixelToSky is given no plate, so the new solution has to be in place before the corner
    // calls below.
    PlateSolution = plate;
    SkyImageFrame = {rec.centreX, rec.centreY, rec.width, rec.height};
    // The halves are integer divisions: a width of 41 gives 20, not 20.5.
    const double rx = rec.centreX, ry = rec.centreY, hw = rec.width / 2, hh = rec.height / 2;
    PlatePixelToSky(rx, ry, &SkyImageCoords.centreRa, &SkyImageCoords.centreDec);
    PlatePixelToSky(rx - hw, ry - hh, &SkyImageCoords.minCornerRa, &SkyImageCoords.minCornerDec);
    PlatePixelToSky(rx + hw, ry + hh, &SkyImageCoords.maxCornerRa, &SkyImageCoords.maxCornerDec);
    g_skyImagePixels.resize(tile.a.size());
    // Values outside the signed 16-bit range are cut to its ends: 40000 becomes 32767.
    std::transform(tile.a.begin(), tile.a.end(), g_skyImagePixels.begin(),
                   [](int32_t v) { return std::clamp(v, -32768, 32767); });
    if (BuildSkyImageBitmap(ViewParams.chartMode, 0) != kSkyBitmapBuilt) {
        PlateSolution = oldPlate;
        SkyImageFrame = oldFrame;
        SkyImageCoords = oldCoords;
        SkyImageGeometry = oldGeometry;
        g_skyImagePixels = std::move(oldPixels);
        // The failed build may have replaced the screen bitmap of the image
        // before: the next redraw builds it again.
        SkyImageGeometry.builtFieldSize = 0.0f;
        return kThumbnailShown;
    }
    g_thumbnailShown = 1;
    g_realSkyShown = 0;
    g_dssImageShown = 0;
    if (g_chartLayerHooks.checkMenuItem) {
        g_chartLayerHooks.checkMenuItem(kCmdDisplayRealSky, 0);
        g_chartLayerHooks.checkMenuItem(kCmdDssImageFile, 0);
    }
    return kThumbnailShown;
}

ThumbnailResult LoadThumbnailImage(int32_t record, int32_t source)
{
    DsoDetailRecord detail;
    // The record's carried word is its thumbnail number (0 none).
    if (ReadDsoRecord(record, source, &detail) == 0)
        return kThumbnailReadError;
    return LoadThumbnailByNumber(static_cast<uint16_t>(detail.carried), detail.base.identity);
}

void LoadAutoThumbnail(int32_t record, int32_t source, uint32_t identity)
{
    // Without the identity bit an object can still have a thumbnail in the large edition, so it is
    // skipped just when both are missing.
    if (g_autoThumbnails == 0 || ((identity & kIdThumbnail) == 0 && g_thumbnails1000 == 0))
        return;
    // An object without a thumbnail is located all the same, silently; a
    // thumbnail file that cannot be read is said once.
    if (LoadThumbnailImage(record, source) == kThumbnailReadError)
        (void)ShowMessage("Error reading thumbnail image data.", kButtonsOk, kIconError);
}
