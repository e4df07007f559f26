// Deep-sky record layouts: codecs, type table and identity helpers.
#include "deepsky/dso_records.h"

#include <cstring>

#include "platform/byte_io.h"

PlottedDsoEntry g_plottedDsos[kPlottedDsoSlots] = {};
int32_t g_plottedDsoCount = 0;

namespace {

struct DsoTypeInfo {
    const char* name;
    int32_t styleElement;
};

constexpr DsoTypeInfo kDsoTypes[kDsoGroupMarker + 1] = {
    {"Galaxy", 0},           {"Double Galaxy", 1},     {"Multi-Galaxy Sys", 2},
    {"Galaxy Cluster", 3},   {"Globular Cluster", 4},  {"Open Cluster", 5},
    {"Cluster+Nebula", 6},   {"Planetary Nebula", 7},  {"Supernova Remnant", 8},
    {"Knot in Galaxy", 9},   {"Bright Nebula", 22},    {"Dark Nebula", 11},
    {"Asterism", 12},        {"Quasar", 13},           {"Radio Source", 14},
    {"X-Ray Source", 15},    {"Single Star", 16},      {"Double Star", 17},
    {"Triple Star", 18},     {"Unknown", 19},          {"Non-Existent", 20},
    {"Galaxy Group", 21},
};

constexpr int32_t kEmissionNebulaElement = 22;
constexpr int32_t kReflectionNebulaElement = 23;
constexpr uint8_t kQuasarBlLacBit = 1u << 1;
constexpr int32_t kHeadSize = 20;

void PutText(uint8_t* out, const char* text, size_t n)
{
    // Blank-padded fixed field; a NUL ends the text.
    size_t i = 0;
    for (; i < n && text[i] != '\0'; ++i)
        out[i] = static_cast<uint8_t>(text[i]);
    for (; i < n; ++i)
        out[i] = ' ';
}

void GetText(const uint8_t* in, char* text, size_t n)
{
    std::memcpy(text, in, n);
    text[n] = '\0';
}

void PutDesignation(uint8_t* out, const PackedDesignation& d)
{
    std::memcpy(out, d.bytes, kPackedDesignationSize);
}

void GetDesignation(const uint8_t* in, PackedDesignation* d)
{
    std::memcpy(d->bytes, in, kPackedDesignationSize);
}

}  // namespace

int32_t DsoDisplayClassOf(uint32_t identity)
{
    const int32_t c = static_cast<int32_t>((identity & kIdClassMask) >> kIdClassShift);
    return c > kMaxDisplayClass ? kMaxDisplayClass : c;
}

uint32_t MakeDesignationWord(int32_t constellation, int32_t count, int32_t band,
                             uint32_t alternateIndex)
{
    return (static_cast<uint32_t>(constellation) & kDesigWordConstellationMask) |
           ((static_cast<uint32_t>(count) & 0xFu) << kDesigWordCountShift) |
           ((static_cast<uint32_t>(band) & 0x7u) << kDesigWordBandShift) |
           (alternateIndex << kDesigWordIndexShift);
}

const char* DsoTypeName(int32_t type, uint8_t detailC)
{
    if (type < 0 || type > kDsoGroupMarker)
        return "?????";
    if (type == kDsoQuasar && (detailC & kQuasarBlLacBit) != 0)
        return "BL Lac";
    return kDsoTypes[type].name;
}

int32_t DsoTypeStyleElement(int32_t type, uint8_t flags)
{
    if (type < 0 || type > kDsoGroupMarker)
        return -1;
    if (type == kDsoBrightNebula)
        return (flags & kFlagsReflection) != 0 ? kReflectionNebulaElement : kEmissionNebulaElement;
    return kDsoTypes[type].styleElement;
}

void EncodeDsoRecordHead(const DsoRecord& r, uint8_t out[kHeadSize])
{
    PutI32(out + 0, r.ra);
    PutI32(out + 4, r.dec);
    PutU8(out + 8, r.typeByte);
    PutU8(out + 9, r.magnitude);
    PutU16(out + 10, r.majorAxis);
    PutU16(out + 12, r.minorAxis);
    PutU8(out + 14, r.positionAngle);
    PutU8(out + 15, r.flags);
    PutU32(out + 16, r.identity);
}

void DecodeDsoRecordHead(const uint8_t in[kHeadSize], DsoRecord* r)
{
    r->ra = GetI32(in + 0);
    r->dec = GetI32(in + 4);
    r->typeByte = GetU8(in + 8);
    r->magnitude = GetU8(in + 9);
    r->majorAxis = GetU16(in + 10);
    r->minorAxis = GetU16(in + 12);
    r->positionAngle = GetU8(in + 14);
    r->flags = GetU8(in + 15);
    r->identity = GetU32(in + 16);
}

void EncodeDsoFileRecord(const DsoFileRecord& r, uint8_t out[kDsoFileRecordSize])
{
    EncodeDsoRecordHead(r.base, out);
    PutDesignation(out + 20, r.base.designation);
    PutU32(out + 27, r.designationWord);
    PutText(out + 31, r.classText, kDsoClassTextSize);
    PutI16(out + 46, r.detailA);
    PutU8(out + 48, r.detailB);
    PutU8(out + 49, r.detailC);
    PutU8(out + 50, r.dataSource);
    PutI16(out + 51, r.bMinusV);
    PutI16(out + 53, r.carried);
    PutI32(out + 55, r.radialVelocity);
}

void DecodeDsoFileRecord(const uint8_t in[kDsoFileRecordSize], DsoFileRecord* r)
{
    DecodeDsoRecordHead(in, &r->base);
    GetDesignation(in + 20, &r->base.designation);
    r->designationWord = GetU32(in + 27);
    GetText(in + 31, r->classText, kDsoClassTextSize);
    r->detailA = GetI16(in + 46);
    r->detailB = GetU8(in + 48);
    r->detailC = GetU8(in + 49);
    r->dataSource = GetU8(in + 50);
    r->bMinusV = GetI16(in + 51);
    r->carried = GetI16(in + 53);
    r->radialVelocity = GetI32(in + 55);
}

void EncodeMacFileRecord(const MacFileRecord& r, uint8_t out[kMacFileRecordSize])
{
    EncodeDsoRecordHead(r.base, out);
    PutI16(out + 20, r.carried);
    PutDesignation(out + 22, r.base.designation);
    PutText(out + 29, r.classText, kDsoClassTextSize);
    PutU8(out + 44, r.dataSource);
    PutU8(out + 45, r.constellation);
}

void DecodeMacFileRecord(const uint8_t in[kMacFileRecordSize], MacFileRecord* r)
{
    DecodeDsoRecordHead(in, &r->base);
    r->carried = GetI16(in + 20);
    GetDesignation(in + 22, &r->base.designation);
    GetText(in + 29, r->classText, kDsoClassTextSize);
    r->dataSource = GetU8(in + 44);
    r->constellation = GetU8(in + 45);
}

void EncodeAuxDsoFileRecord(const AuxDsoFileRecord& r, uint8_t out[kAuxFileRecordSize])
{
    EncodeDsoRecordHead(r.base, out);
    for (int32_t i = 0; i < kAuxTextDesignations; ++i)
        PutText(out + 20 + i * kAuxDesignationFieldSize, r.designations[i],
                kAuxDesignationFieldSize);
    PutU32(out + 83, r.designationWord);
    PutText(out + 87, r.classText, kDsoClassTextSize);
    PutI16(out + 102, r.detailA);
    PutU8(out + 104, r.detailB);
    PutU8(out + 105, r.detailC);
    PutU8(out + 106, r.dataSource);
    PutI16(out + 107, r.bMinusV);
    PutI16(out + 109, r.carried);
    PutI32(out + 111, r.radialVelocity);
}

void DecodeAuxDsoFileRecord(const uint8_t in[kAuxFileRecordSize], AuxDsoFileRecord* r)
{
    DecodeDsoRecordHead(in, &r->base);
    for (int32_t i = 0; i < kAuxTextDesignations; ++i)
        GetText(in + 20 + i * kAuxDesignationFieldSize, r->designations[i],
                kAuxDesignationFieldSize);
    r->designationWord = GetU32(in + 83);
    GetText(in + 87, r->classText, kDsoClassTextSize);
    r->detailA = GetI16(in + 102);
    r->detailB = GetU8(in + 104);
    r->detailC = GetU8(in + 105);
    r->dataSource = GetU8(in + 106);
    r->bMinusV = GetI16(in + 107);
    r->carried = GetI16(in + 109);
    r->radialVelocity = GetI32(in + 111);
}
