// Deep-sky object thumbnails: small survey images in the thumbnail file
// (the third line of the data-directory file), shown under the chart.
//
// The file starts with 14-byte index records, record n at byte n x 14:
// int16 plate-header record, int16 centre x and int16 centre y (plate
// pixels), int16 width, int16 height, int32 offset of the thumbnail's
// H-compress stream, which ends where record n + 1's begins. The plate
// solution comes from the RealSky plate headers. Every offset and size is
// checked against the file. User-interface thread only.
#pragma once

#include <cstdint>

inline constexpr int32_t kThumbnailIndexBytes = 14;
inline constexpr int32_t kFirstEditionLastThumbnail = 49710;
inline constexpr int32_t kLargeEditionOffset = 65535;

enum ThumbnailResult : int {
    kThumbnailShown = 0,      // loaded and shown, or a failure whose message was shown
    kThumbnailNone = 1,       // the object has no thumbnail ("Error reading thumbnail image index.")
    kThumbnailReadError = 2,  // the index or the data could not be read ("Error reading thumbnail image data.")
};

// The index record of an object's thumbnail: its number from the deep-sky
// record, and whether its identity has the thumbnail bit (kIdThumbnail). -1
// when it has none in this edition.
[[nodiscard]] int32_t ThumbnailIndex(uint16_t number, uint32_t identity, bool largeEdition);

// Loads the thumbnail of that number from the thumbnail file and, when its
// bitmap builds, makes it the chart's image (the RealSky and DSS images go off).
[[nodiscard]] ThumbnailResult LoadThumbnailByNumber(uint16_t number, uint32_t identity);
