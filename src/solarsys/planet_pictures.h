// Planet pictures: Mars to Neptune drawn from bitmap pairs in the program
// folder when their disc is large, a mask "!" + stem + size + ".bmp" (black
// disc on white) and an image "_" + stem + size + ".bmp" (the planet on
// black), stems by body index, sizes 30, 60, 100, 200 and 300 pixels.
//
// On the screen the mask is combined with AND and the image with OR, so the
// sky around the planet stays; the printer and clipboard cannot combine, so
// the mask is kept when it is drawn and the image is then drawn composed with
// it into one picture with transparency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QImage;

class DeviceContext;

inline constexpr int32_t kPictureSizeCount = 5;
inline constexpr int32_t kPictureSizes[kPictureSizeCount] = {30, 60, 100, 200, 300};
extern const char* const kPlanetPictureStems[10];   // by body 0-9

// Raster operations of DrawBitmapFile.
enum BitmapRop : int32_t {
    kBitmapAnd = 1,     // the mask
    kBitmapPaint = 2,   // the image, ORed over the mask
};

// Picture size for a disc radius (device units): 30 below 30, 60 below 60,
// 100 below 100, 200 below 150, else 300.
int32_t PlanetPictureSize(float radius);

// "!" (mask) or "_" (image) file name of a body's picture of a size.
std::string PlanetPictureFileName(bool mask, int body, int32_t size);

// Draws the bitmap file (looked up case-insensitively in the program folder)
// stretched to the square of side width centred on (x, y). Returns the
// number of scan lines drawn, 0 when the file is missing, unreadable, not a
// bitmap, its headers describe more than the bytes read, or it is top-down
// or compressed.
int DrawBitmapFile(DeviceContext* dc, int device, const char* fileName, int x, int y, int width, int rop);

// The bytes of a 24-bit bitmap file (info header of 40 bytes, rows stored
// bottom-up, each padded to four bytes) of the picture: the form the data
// builder writes the planet pictures in.
std::vector<uint8_t> EncodePictureBitmap(const QImage& picture);
