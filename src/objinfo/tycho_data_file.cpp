#include "objinfo/tycho_data_file.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

namespace {

uint32_t Unit(const TychoDataRecord& r, const TychoDataField& f)
{
    const uint8_t* p = r.bytes + f.unitOffset;
    return f.unitBits == 32 ? GetU32(p) : f.unitBits == 16 ? GetU16(p) : p[0];
}

uint32_t Mask(const TychoDataField& f) { return f.width >= 32 ? 0xFFFFFFFFu : (1u << f.width) - 1u; }

} // namespace

uint32_t GetTychoDataField(const TychoDataRecord& r, const TychoDataField& f)
{
    return (Unit(r, f) >> f.firstBit) & Mask(f);
}

void SetTychoDataField(TychoDataRecord* r, const TychoDataField& f, uint32_t value)
{
    uint32_t unit = Unit(*r, f);
    unit = (unit & ~(Mask(f) << f.firstBit)) | ((value & Mask(f)) << f.firstBit);
    uint8_t* p = r->bytes + f.unitOffset;
    if (f.unitBits == 32)
        PutU32(p, unit);
    else if (f.unitBits == 16)
        PutU16(p, static_cast<uint16_t>(unit));
    else
        p[0] = static_cast<uint8_t>(unit);
}

bool TychoDataFieldEmpty(const TychoDataRecord& r, const TychoDataNumeric& f)
{
    return GetTychoDataField(r, f.field) == f.none;
}

int32_t TychoDataIdOffset(const TychoDataRecord& r) { return GetI32(r.bytes); }
int16_t TychoDataTyc1(const TychoDataRecord& r) { return GetI16(r.bytes + 4); }
int16_t TychoDataTyc2(const TychoDataRecord& r) { return GetI16(r.bytes + 6); }
void SetTychoDataIdOffset(TychoDataRecord* r, int32_t offset) { PutI32(r->bytes, offset); }

TychoDataRecord EmptyTychoDataRecord()
{
    TychoDataRecord r;
    SetTychoDataIdOffset(&r, -1);
    for (const TychoDataNumeric& f : kTycNumerics)
        SetTychoDataField(&r, f.field, f.none);
    return r;
}

bool ReadTychoDataRecord(const std::string& path, int32_t n, TychoDataRecord* r)
{
    return n >= 0 && ReadFileBytesAt(path, static_cast<long>(n) * kTychoDataRecordBytes, r->bytes,
                                      static_cast<size_t>(kTychoDataRecordBytes));
}

bool WriteTychoDataFile(const std::string& path, const std::vector<TychoDataRecord>& records)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * kTychoDataRecordBytes);
    for (const TychoDataRecord& r : records)
        bytes.insert(bytes.end(), r.bytes, r.bytes + kTychoDataRecordBytes);
    return WriteFileAtomically(path, bytes) == kWriteOk;
}
