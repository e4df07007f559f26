// Survey image bitmaps: the sky image turned, scaled and mirrored to the
// chart, written as an 8-bit grey bottom-up bitmap file that the render pass's
// survey-image painter draws under the chart ("rs$tmp_s.bmp" for the screen,
// "rs$tmp_p.bmp" for the printer, in the program folder).
//
// The builders read the image (g_skyImagePixels, SkyImageFrame), the plate
// solution and the chart layout of the device being drawn; they never change
// the image, so every build of one image and view gives the same bytes.
// Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bitmap's size for a chart of cols x rows device pixels: the printer
// bitmap is held to 2000 pixels on its longer side; rows are padded to
// multiples of 4 bytes.
struct SkyBitmapLayout {
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t pad = 0;
    int32_t rowBytes = 0;
};
SkyBitmapLayout ComputeSkyBitmapLayout(int32_t cols, int32_t rows, int device);

// How the image lies on the bitmap.
struct SkyBitmapMapping {
    double cx = 0.0;       // image point under the chart centre (image pixels)
    double cy = 0.0;
    double angle = 0.0;    // radians, device frame
    double zoom = 1.0;     // device pixels per image pixel
    bool mirrored = false;
    bool invert = false;
    uint8_t background = 0;
};

// Fills a rowBytes x rows buffer (buffer row 0 is the bitmap's first stored,
// bottom, row) from the image through the mapping. Values map linearly from
// the image's minimum to its maximum onto 0..255.
std::vector<uint8_t> RenderSkyBitmap(const std::vector<int32_t>& pixels, int32_t width, int32_t height,
                                     const SkyBitmapLayout& layout, const SkyBitmapMapping& mapping);

// The whole bitmap file: headers, grey palette and the buffer.
std::vector<uint8_t> EncodeGreyBitmapFile(const std::vector<uint8_t>& buffer, int32_t rowBytes, int32_t rows);

enum SkyBitmapStatus : int {
    kSkyBitmapBuilt = 1,
    kSkyBitmapFailed = 0,
};

// Builds the bitmap of the DSS image or thumbnail in memory for the device
// (0 screen, 1 printer) and sets g_skyImageDrawX/Y for the painter; invert
// writes 255 - value (black on white). Fails
// without a message when there is no image; shows "Error creating bitmap
// file %s." when the file cannot be written.
[[nodiscard]] SkyBitmapStatus BuildSkyImageBitmap(int invert, int device);

// Builds the bitmap of the RealSky section under the chart; reload 1 loads
// a fresh section for the chart (a square of the larger field side, at most
// 7500"), 0 reuses the one in memory.
inline constexpr float kRealSkyMaxSection = 7500.0f;
[[nodiscard]] SkyBitmapStatus BuildRealSkyBitmap(int reload, int invert, int device);

// Frees the sky image.
void FreeSkyImagePixels();

// Connects the render pass's survey-image hooks and the image step of the
// initialization.
void ConnectSkyImageHooks();
