// The H-transform decoder of RealSky plate tiles and object thumbnails.
//
// A stream holds an integer H-transform of the image, its coefficients coded
// bit plane by bit plane with a quadtree and a fixed Huffman code, then the
// sign bits. DecodeHCompress reads one stream from memory into coefficients;
// the caller multiplies them by the scale when it exceeds 1; InverseHTransform
// turns them back into pixel values.
//
// Stream (integers big-endian): 0xDD 0x99, nx (rows), ny (columns), scale,
// sumall (int32 each), three bit-plane counts (bytes), the bit stream. Images
// of 6 to 1024 pixels a side only. Every read is bounded by the buffer:
// reading past its end yields 0 bits, so a damaged stream decodes to some
// image or fails with its message, never overruns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum HDecodeStatus : int {
    kHDecodeOk = 0,
    kHDecodeNoHeader,       // "Error reading header flag"
    kHDecodeBadMagic,       // "bad file format, tmagic[0]=%c"
    kHDecodeBadFormat,      // "bad file format" (a zero or out-of-range size or scale)
    kHDecodeNoPlanes,       // "Error reading bit planes."
    kHDecodeBadFormatCode,  // "qtree_decode: bad format code %04x"
    kHDecodeBadPlanes,      // "dodecode: bad bit plane values"
};

inline constexpr int32_t kHDecodeMinSide = 6;
inline constexpr int32_t kHDecodeMaxSide = 1024;

struct HDecodedImage {
    int32_t nx = 0;       // rows
    int32_t ny = 0;       // columns
    int32_t scale = 0;
    std::vector<int32_t> a;   // nx x ny, a[i * ny + j]
    int32_t detail = 0;   // the first magic byte or the bad format code, for the message
};

[[nodiscard]] HDecodeStatus DecodeHCompress(const uint8_t* data, size_t size, HDecodedImage* image);

// The message a failure shows.
std::string HDecodeMessage(HDecodeStatus status, int32_t detail);

// Coefficients times the scale (when above 1), held within int32.
void ApplyHScale(HDecodedImage* image);

// Inverse transform of a (nx x ny) in place.
void InverseHTransform(std::vector<int32_t>* a, int32_t nx, int32_t ny);

// The whole chain: decode, scale, inverse transform.
[[nodiscard]] HDecodeStatus DecodeHCompressImage(const uint8_t* data, size_t size, HDecodedImage* image);

// Number of halvings that bring n down to 1 (ceiling of log2 n).
int32_t CeilLog2(int32_t n);
