// locations.dat: the named observing sites of the Set Location dialog, and
// the table of regions (countries and U.S. states) they are grouped by.
//
// A plain run of variable-length records, no header and no count,
// little-endian, no alignment:
//
// | offset | size | type    | field           | unit / meaning                              |
// |--------|------|---------|-----------------|---------------------------------------------|
// | 0      | 1    | uint8   | length          | bytes that follow = name length + 17, <= 255 |
// | 1      | 2    | int16   | region          | index into kRegionNames                     |
// | 3      | 4    | int32   | latitudeArcsec  | arc seconds, north positive                 |
// | 7      | 4    | int32   | longitudeArcsec | arc seconds, EAST positive                  |
// | 11     | 4    | float32 | utcOffsetHours  | local standard time minus UT, hours         |
// | 15     | 2    | int16   | reserved        | 0 in a new record, kept by Replace          |
// | 17     | n    | char[]  | name            | Windows-1252, NUL-terminated (length - 16)  |
//
// A place is identified by (region, name), names compared exactly. Every
// change rewrites the whole file through the atomic writer, so a failed
// write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kRegionCount = 272;
// Region names in Windows-1252 bytes. The position is the stored region
// index: 0 the user's own places, 1-51 the U.S. states with the District of
// Columbia, 52-271 countries in alphabetical order.
extern const char* const kRegionNames[kRegionCount];

inline constexpr const char* kLocationFile = "locations.dat";
inline constexpr int32_t kLocationNameMax = 28;      // characters of a name the dialog writes
inline constexpr int32_t kLocationFixedBytes = 17;   // the length byte and the fixed fields

struct LocationRecord {
    int16_t region = 0;            // index into kRegionNames
    int32_t latitudeArcsec = 0;    // north positive
    int32_t longitudeArcsec = 0;   // EAST positive
    float utcOffsetHours = 0.0f;   // local standard time minus UT
    int16_t reserved = 0;
    std::string name;              // Windows-1252, without the NUL
    uint32_t fileOffset = 0;       // position of its length byte (set by the reader)
};

enum LocationFileStatus : int32_t {
    kLocationOk = 0,
    kLocationCannotOpen = 1,     // the file exists but cannot be read
    kLocationTruncated = 2,      // the file ends inside a record
    kLocationBadRecord = 3,      // a length below the fixed part, or a name without its NUL
    kLocationTooLong = 4,        // a record would be longer than 255 bytes
    kLocationWriteFailed = 5,    // the new file could not be written
    kLocationNotFound = 6,       // Replace found no record with that region and name
};

// Reads the records of bytes in file order into *records, up to the first
// bad one (the records before it are kept). kLocationOk, kLocationTruncated
// or kLocationBadRecord.
[[nodiscard]] LocationFileStatus ParseLocationRecords(const std::vector<uint8_t>& bytes,
                                                      std::vector<LocationRecord>* records);

// Reads path. A missing file is an empty list (kLocationOk): the first place
// added creates it.
[[nodiscard]] LocationFileStatus ReadLocationFile(const std::string& path, std::vector<LocationRecord>* records);

// Appends the record's bytes (length byte included) to *out; kLocationTooLong
// (nothing appended) when the name makes it longer than 255 bytes.
[[nodiscard]] LocationFileStatus EncodeLocationRecord(const LocationRecord& record, std::vector<uint8_t>* out);

// Adds record at the end of path (created when missing). The existing bytes
// are kept as they are; kLocationTooLong, kLocationWriteFailed, or a read
// status of the existing file (which is then not rewritten).
[[nodiscard]] LocationFileStatus AppendLocationRecord(const std::string& path, const LocationRecord& record);

// Rewrites the coordinates and offset of the first record with region and
// name, keeping its length, region, reserved field and name, so the file
// size does not change. kLocationNotFound when there is none.
[[nodiscard]] LocationFileStatus ReplaceLocationCoordinates(const std::string& path, int16_t region,
                                                            const std::string& name, int32_t latitudeArcsec,
                                                            int32_t longitudeArcsec, float utcOffsetHours);
