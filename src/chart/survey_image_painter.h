// The survey-image painter: draws the grey sky-survey bitmap file that the
// image builders wrote ("rs$tmp_s.bmp" for the screen, "rs$tmp_p.bmp" for the
// printer) under the chart, with the brightness and contrast ramp of
// g_skyImageBrightness and g_skyImageContrast.
//
// Only 8-bit bitmaps with a core (12-byte) or info (40 bytes or more) header
// whose colour table and pixel rows fit in the file are drawn; anything else
// shows "Invalid RealSky bitmap file." and draws nothing. The image's top-left
// corner goes to (g_skyImageDrawX, g_skyImageDrawY) in plot coordinates; on
// the printer it is stretched to the size the caller passes.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class DeviceContext;

inline constexpr char kScreenImageFile[] = "rs$tmp_s.bmp";
inline constexpr char kPrinterImageFile[] = "rs$tmp_p.bmp";

enum SurveyBitmapStatus : int {
    kBitmapOk = 0,
    kBitmapNotFound = 1,     // "Bitmap file rs$tmp.bmp not found."
    kBitmapReadError = 2,    // "Error reading RealSky bitmap file." (short header or not "BM")
    kBitmapDataError = 3,    // "Error reading bitmap data" (file shorter than its header says)
    kBitmapInvalid = 4,      // "Invalid RealSky bitmap file."
};

// The 256 grey levels of the ramp for a brightness (-100..100) and contrast
// (-120..120).
void BuildGreyRamp(int32_t brightness, int32_t contrast, uint8_t levels[256]);

// Decodes the bytes of a bitmap file into an RGB image through the grey ramp.
// Bottom-up and top-down row orders are both accepted.
[[nodiscard]] SurveyBitmapStatus DecodeSurveyBitmap(const std::vector<uint8_t>& file, int32_t brightness,
                                                    int32_t contrast, QImage* image);

// Decodes a colour picture (1, 4, 8, 24 or 32 bits, uncompressed, rows stored
// bottom-up) with the same header checks; top-down and compressed pictures
// are refused as kBitmapInvalid.
[[nodiscard]] SurveyBitmapStatus DecodePictureBitmap(const std::vector<uint8_t>& file, QImage* image);

// The message a status shows (empty for kBitmapOk).
const char* SurveyBitmapMessage(SurveyBitmapStatus status);

// Reads and draws the bitmap of the target (0 screen, 1 printer; printer
// size from stretchWidth x stretchHeight). Shows the status's message on
// failure and returns the status.
SurveyBitmapStatus DrawSurveyImage(DeviceContext* dc, int target, int32_t stretchWidth = 0,
                                   int32_t stretchHeight = 0);
