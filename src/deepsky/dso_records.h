// Deep-sky records: the in-memory record shared by the primary and MAC
// tables, the identity word that travels with every object, the object types,
// the record layouts of dsodata.bin, macdata.bin and auxiliary files, the
// detail record of one object and the list of objects drawn on the chart.
//
// All integers little-endian; text fields are fixed-width Windows-1252 bytes.
// Positions: right ascension int32 0.01 s of time, declination int32 0.1 arc
// second, J2000. Magnitudes uint8 tenths (0 = unknown). Axes uint16 in 0.1
// arc minute, or 0.1 arc second when type byte bit 1 is set (0 = unknown; a
// minor axis of 0 equals the major axis). Position angle whole degrees (255 =
// none).
//
// DsoRecord, 27 bytes (the first 27 bytes of a dsodata.bin record):
//   offset  size  type     field
//   0       4     int32    ra             0.01 s of time
//   4       4     int32    dec            0.1 arc second
//   8       1     uint8    typeByte       bits 3-7 type, bit 2 RC3 size, bit 1 size unit, bit 0 drawn
//   9       1     uint8    magnitude      tenths, 0 unknown
//   10      2     uint16   majorAxis
//   12      2     uint16   minorAxis
//   14      1     uint8    positionAngle  degrees, 255 none
//   15      1     uint8    flags          bit 0 reflection nebula, bit 1 kept, bits 2-7 groups
//   16      4     uint32   identity       DsoIdentity
//   20      7     bytes    designation    PackedDesignation of the primary designation
//
// dsodata.bin record, 59 bytes: the DsoRecord, then
//   27      4     uint32   designationWord  bits 0-6 constellation (127 none), 7-10 count of
//                                           designations n (1-15), 11-13 magnitude band
//                                           (0 unspecified, 1 V, 2 B, 3 photographic,
//                                           4 infrared), 14-31 index of the first alternate
//                                           in dsodesigs.bin
//   31      15    char     classText
//   46      2     int16    detailA
//   48      1     uint8    detailB
//   49      1     uint8    detailC
//   50      1     uint8    dataSource      bits 3-7 source index (15 user data), bit 0 asterisk
//   51      2     int16    bMinusV         hundredths, -9999 none
//   53      2     int16    carried         kept unchanged by every reader and writer
//   55      4     int32    radialVelocity  km/s, -99999 none
//
// macdata.bin record, 46 bytes: DsoRecord bytes 0-19, then
//   20      2     int16    carried
//   22      7     bytes    designation     catalogue 93
//   29      15    char     classText
//   44      1     uint8    dataSource
//   45      1     uint8    constellation   0-87, 127 none
//
// Auxiliary file record, 115 bytes, no header: DsoRecord bytes 0-19, then
//   20      63    char     three designation texts of 21 bytes, blank-padded
//   83      4     uint32   designationWord  as dsodata.bin; count of text designations, index 0
//   87      15    char     classText
//   102     2     int16    detailA
//   104     1     uint8    detailB
//   105     1     uint8    detailC
//   106     1     uint8    dataSource
//   107     2     int16    bMinusV
//   109     2     int16    carried
//   111     4     int32    radialVelocity
#pragma once

#include <cstdint>

#include "deepsky/designation_codec.h"

inline constexpr int32_t kDsoRecordSize = 27;
inline constexpr int32_t kDsoFileRecordSize = 59;
inline constexpr int32_t kMacFileRecordSize = 46;
inline constexpr int32_t kAuxFileRecordSize = 115;
inline constexpr int32_t kDsoClassTextSize = 15;
inline constexpr int32_t kAuxTextDesignations = 3;
inline constexpr int32_t kAuxDesignationFieldSize = 21;
inline constexpr int32_t kMaxDsoDesignations = 15;
inline constexpr int32_t kNoConstellation = 127;
inline constexpr int16_t kNoColourIndex = -9999;
inline constexpr int32_t kNoRadialVelocity = -99999;
inline constexpr uint8_t kDsoNoPositionAngle = 255;
inline constexpr uint8_t kUserDataSource = 15;

// --- DsoIdentity bits ---
inline constexpr uint32_t kIdAuxiliary = 1u << 0;      // object of the auxiliary table
inline constexpr uint32_t kIdMac = 1u << 1;            // object of the MAC table
inline constexpr uint32_t kIdLabelShown = 1u << 2;     // computed by UpdateDsoLabelFlags
inline constexpr uint32_t kIdOutline = 1u << 3;        // drawn as a nebula contour
inline constexpr uint32_t kIdListFlagged = 1u << 4;    // flagged ("*") on the observing list
inline constexpr uint32_t kIdOnList = 1u << 5;         // on the list, or the single target
inline constexpr uint32_t kIdUnderlined = 1u << 6;     // label underlined
inline constexpr uint32_t kIdLabelMoved = 1u << 7;     // a moved-label entry exists
inline constexpr uint32_t kIdCatalogueOn = 1u << 8;    // passes the catalogue filter
inline constexpr uint32_t kIdThumbnail = 1u << 9;      // a thumbnail image exists
inline constexpr int32_t kIdClassShift = 10;           // bits 10-13 display class
inline constexpr uint32_t kIdClassMask = 0xFu << kIdClassShift;
inline constexpr int32_t kIdRecordShift = 14;          // bits 14-31 record number
inline constexpr uint32_t kMaxDsoRecordNumber = (1u << 18) - 1;
inline constexpr int32_t kMaxDisplayClass = 8;

// --- type byte ---
inline constexpr uint8_t kTypeDrawn = 1u << 0;
inline constexpr uint8_t kTypeSizeArcsec = 1u << 1;
inline constexpr uint8_t kTypeRc3Size = 1u << 2;
inline constexpr int32_t kTypeShift = 3;

// --- record byte 15 ---
inline constexpr uint8_t kFlagsReflection = 1u << 0;
inline constexpr int32_t kFlagsGroupShift = 2;

// --- designation word ---
inline constexpr uint32_t kDesigWordConstellationMask = 0x7Fu;
inline constexpr int32_t kDesigWordCountShift = 7;
inline constexpr int32_t kDesigWordBandShift = 11;
inline constexpr int32_t kDesigWordIndexShift = 14;

// Object types (type byte bits 3 to 7).
enum DsoType : int32_t {
    kDsoGalaxy = 0,
    kDsoDoubleGalaxy = 1,
    kDsoMultiGalaxy = 2,
    kDsoGalaxyCluster = 3,
    kDsoGlobularCluster = 4,
    kDsoOpenCluster = 5,
    kDsoClusterNebula = 6,
    kDsoPlanetaryNebula = 7,
    kDsoSupernovaRemnant = 8,
    kDsoGalaxyKnot = 9,
    kDsoBrightNebula = 10,
    kDsoDarkNebula = 11,
    kDsoAsterism = 12,
    kDsoQuasar = 13,
    kDsoRadioSource = 14,
    kDsoXraySource = 15,
    kDsoSingleStar = 16,
    kDsoDoubleStar = 17,
    kDsoTripleStar = 18,
    kDsoUnknown = 19,
    kDsoNonExistent = 20,
    kDsoGroupMarker = 21,
    kDsoTypeSlots = 32,   // the 5-bit field; 22-31 have no meaning
};

// Magnitude bands (designation word bits 11-13).
enum MagnitudeBand : int32_t {
    kBandUnspecified = 0,
    kBandV = 1,
    kBandB = 2,
    kBandPhotographic = 3,
    kBandInfrared = 4,
};

// The in-memory record of the primary and MAC tables.
struct DsoRecord {
    int32_t ra = 0;
    int32_t dec = 0;
    uint8_t typeByte = 0;
    uint8_t magnitude = 0;
    uint16_t majorAxis = 0;
    uint16_t minorAxis = 0;
    uint8_t positionAngle = kDsoNoPositionAngle;
    uint8_t flags = 0;
    uint32_t identity = 0;
    PackedDesignation designation;
};

// A dsodata.bin record.
struct DsoFileRecord {
    DsoRecord base;
    uint32_t designationWord = 0;
    char classText[kDsoClassTextSize + 1] = {};   // terminated in memory
    int16_t detailA = 0;
    uint8_t detailB = 0;
    uint8_t detailC = 0;
    uint8_t dataSource = 0;
    int16_t bMinusV = kNoColourIndex;
    int16_t carried = 0;
    int32_t radialVelocity = kNoRadialVelocity;
};

// A macdata.bin record.
struct MacFileRecord {
    DsoRecord base;   // bytes 0-19 and the designation at byte 22
    int16_t carried = 0;
    char classText[kDsoClassTextSize + 1] = {};
    uint8_t dataSource = 0;
    uint8_t constellation = kNoConstellation;
};

// An auxiliary file record. designation of base is not stored in the file.
struct AuxDsoFileRecord {
    DsoRecord base;
    char designations[kAuxTextDesignations][kAuxDesignationFieldSize + 1] = {};  // terminated
    uint32_t designationWord = 0;
    char classText[kDsoClassTextSize + 1] = {};
    int16_t detailA = 0;
    uint8_t detailB = 0;
    uint8_t detailC = 0;
    uint8_t dataSource = 0;
    int16_t bMinusV = kNoColourIndex;
    int16_t carried = 0;
    int32_t radialVelocity = kNoRadialVelocity;
};

// The memory form of an auxiliary record.
struct AuxDsoRecord {
    DsoRecord base;          // fields up to byte 15 and the identity; designation unused
    uint8_t constellation = kNoConstellation;
    char firstDesignation[kDesignationTextSize] = {};  // at most 21 characters, terminated
};

// Everything known about one object (the data box, lists and editors).
struct DsoDetailRecord {
    DsoRecord base;   // bytes 0-19 and, for primary and MAC objects, the packed primary
    char designations[kMaxDsoDesignations][kDesignationTextSize] = {};
    int32_t constellation = kNoConstellation;
    int32_t displayClass = 0;       // filled by the list commands
    int32_t designationCount = 0;
    uint32_t designationWord = 0;   // 0 for a MAC object
    char classText[kDsoClassTextSize + 1] = {};
    int16_t detailA = 0;
    uint8_t detailB = 0;
    uint8_t detailC = 0;
    uint8_t dataSource = 0;
    int16_t bMinusV = kNoColourIndex;
    int16_t carried = 0;
    int32_t radialVelocity = kNoRadialVelocity;
};

// One object drawn on the current chart.
struct PlottedDsoEntry {
    uint32_t identity = 0;   // DsoIdentity
    int16_t x = 0;           // centre, device units of the output device
    int16_t y = 0;
};

// The plotter fills entries 0-4999; the nebula-outline pick writes entry 5000.
inline constexpr int32_t kPlottedDsoCapacity = 5000;
inline constexpr int32_t kPlottedDsoSlots = kPlottedDsoCapacity + 1;
extern PlottedDsoEntry g_plottedDsos[kPlottedDsoSlots];
extern int32_t g_plottedDsoCount;

// --- field helpers ---
inline int32_t DsoTypeOf(uint8_t typeByte) { return typeByte >> kTypeShift; }
inline uint8_t MakeTypeByte(int32_t type, uint8_t lowBits)
{
    return static_cast<uint8_t>((type << kTypeShift) | (lowBits & 0x07));
}
inline uint32_t DsoRecordNumberOf(uint32_t identity) { return identity >> kIdRecordShift; }
inline uint32_t WithRecordNumber(uint32_t identity, uint32_t recordNumber)
{
    return (identity & ((1u << kIdRecordShift) - 1)) | (recordNumber << kIdRecordShift);
}
// The display class 0-8 of an identity. Classes 9 to 15 fit the 4-bit field
// but mean nothing; they are read as 8 (shown at every field size).
int32_t DsoDisplayClassOf(uint32_t identity);
inline uint32_t WithDisplayClass(uint32_t identity, int32_t displayClass)
{
    return (identity & ~kIdClassMask) |
           ((static_cast<uint32_t>(displayClass) & 0xFu) << kIdClassShift);
}
inline int32_t ConstellationOfWord(uint32_t word) { return word & kDesigWordConstellationMask; }
inline int32_t DesignationCountOfWord(uint32_t word) { return (word >> kDesigWordCountShift) & 0xF; }
inline int32_t MagnitudeBandOfWord(uint32_t word) { return (word >> kDesigWordBandShift) & 0x7; }
inline uint32_t AlternateIndexOfWord(uint32_t word) { return word >> kDesigWordIndexShift; }
uint32_t MakeDesignationWord(int32_t constellation, int32_t count, int32_t band,
                             uint32_t alternateIndex);

// The type line of an object ("Galaxy", ... "?????" for 22-31); a quasar
// whose detail value C has bit 1 set reads "BL Lac".
const char* DsoTypeName(int32_t type, uint8_t detailC);
// The style element a type is drawn with (-1 for 22-31); a bright nebula takes
// 23 (reflection) or 22 (emission) by record byte 15 bit 0.
int32_t DsoTypeStyleElement(int32_t type, uint8_t flags);

// --- record codecs: exactly the record's size in bytes ---
void EncodeDsoRecordHead(const DsoRecord& r, uint8_t out[20]);
void DecodeDsoRecordHead(const uint8_t in[20], DsoRecord* r);
void EncodeDsoFileRecord(const DsoFileRecord& r, uint8_t out[kDsoFileRecordSize]);
void DecodeDsoFileRecord(const uint8_t in[kDsoFileRecordSize], DsoFileRecord* r);
void EncodeMacFileRecord(const MacFileRecord& r, uint8_t out[kMacFileRecordSize]);
void DecodeMacFileRecord(const uint8_t in[kMacFileRecordSize], MacFileRecord* r);
void EncodeAuxDsoFileRecord(const AuxDsoFileRecord& r, uint8_t out[kAuxFileRecordSize]);
void DecodeAuxDsoFileRecord(const uint8_t in[kAuxFileRecordSize], AuxDsoFileRecord* r);
