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
// bitmap builds, makes it the chart's image (the RealSky and DSS images go
// off). The image, its plate solution, frame and sky corners are replaced
// together, only once the bitmap is built; after any failure they are all
// as they were.
[[nodiscard]] ThumbnailResult LoadThumbnailByNumber(uint16_t number, uint32_t identity);

// Loads the thumbnail of record (the record number) of a deep-sky source
// (kSourcePrimary or kSourceMac): its record is read for the thumbnail
// number. kThumbnailReadError also when the record cannot be read.
[[nodiscard]] ThumbnailResult LoadThumbnailImage(int32_t record, int32_t source);

// Auto Thumbnails, for Locate Object: when g_autoThumbnails is on and the
// object can have a thumbnail (its identity has kIdThumbnail, or the
// thumbnail file is the large edition), loads it with LoadThumbnailImage
// before the chart moves there. An object without a thumbnail is located
// silently; "Error reading thumbnail image data." when the file cannot be read.
void LoadAutoThumbnail(int32_t record, int32_t source, uint32_t identity);
