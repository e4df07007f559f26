// hipp_data.bin, hipp_ids.bin and spect.lis.
#include "stars/hipparcos_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"

const HipDataField kHipNumericFieldsWithoutSource[] = {
    {8, 32, 0, 11},   {16, 32, 0, 14},  {16, 32, 14, 18}, {20, 32, 0, 15},  {24, 32, 0, 15},
    {24, 32, 15, 17}, {32, 16, 1, 15},  {34, 16, 1, 15},  {36, 16, 2, 14},  {38, 16, 2, 14},
    {40, 16, 2, 14},  {42, 16, 2, 14},  {48, 16, 4, 12},  {50, 16, 4, 12},  {52, 16, 4, 12},
    {54, 16, 5, 11},  {56, 16, 0, 6},   {56, 16, 6, 10},  {58, 16, 7, 9},   {60, 16, 7, 9},
    {62, 16, 5, 11},  {64, 32, 0, 8},   {64, 32, 8, 9},   {64, 32, 17, 15}, {69, 32, 2, 10},
    {69, 32, 12, 10}, {69, 32, 22, 10},
};
const int32_t kHipNumericFieldsWithoutSourceCount =
    static_cast<int32_t>(sizeof kHipNumericFieldsWithoutSource / sizeof kHipNumericFieldsWithoutSource[0]);

namespace {

uint32_t FieldMask(int32_t width)
{
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

uint32_t GetUnit(const HipparcosDataRecord& r, const HipDataField& f)
{
    const uint8_t* p = r.bytes + f.unitOffset;
    if (f.unitBits == 32)
        return GetU32(p);
    if (f.unitBits == 16)
        return GetU16(p);
    return GetU8(p);
}

void PutUnit(HipparcosDataRecord* r, const HipDataField& f, uint32_t unit)
{
    uint8_t* p = r->bytes + f.unitOffset;
    if (f.unitBits == 32)
        PutU32(p, unit);
    else if (f.unitBits == 16)
        PutU16(p, static_cast<uint16_t>(unit));
    else
        PutU8(p, static_cast<uint8_t>(unit));
}

// Stores round(value x scale) + offset, or all ones when there is no value
// or it does not fit the field.
void SetScaled(HipparcosDataRecord* r, const HipDataField& f, double value, double scale, int64_t offset)
{
    const uint32_t allOnes = FieldMask(f.width);
    if (std::isnan(value)) {
        SetHipDataField(r, f, allOnes);
        return;
    }
    const int64_t stored = std::llround(value * scale) + offset;
    SetHipDataField(r, f, stored < 0 || stored >= allOnes ? allOnes : static_cast<uint32_t>(stored));
}

}  // namespace

uint32_t GetHipDataField(const HipparcosDataRecord& r, const HipDataField& f)
{
    return (GetUnit(r, f) >> f.firstBit) & FieldMask(f.width);
}

void SetHipDataField(HipparcosDataRecord* r, const HipDataField& f, uint32_t value)
{
    const uint32_t mask = FieldMask(f.width) << f.firstBit;
    const uint32_t unit = (GetUnit(*r, f) & ~mask) | ((value << f.firstBit) & mask);
    PutUnit(r, f, unit);
}

bool HipDataFieldEmpty(const HipparcosDataRecord& r, const HipDataField& f)
{
    return GetHipDataField(r, f) == FieldMask(f.width);
}

HipparcosDataRecord MakeHipparcosDataRecord(const HipparcosValues& v)
{
    HipparcosDataRecord r;
    for (int32_t i = 0; i < kHipNumericFieldsWithoutSourceCount; ++i)
        SetHipDataField(&r, kHipNumericFieldsWithoutSource[i],
                        FieldMask(kHipNumericFieldsWithoutSource[i].width));
    SetHipDataField(&r, kHipFieldHipId, static_cast<uint32_t>(v.hip) & FieldMask(kHipFieldHipId.width));
    SetHipDataField(&r, kHipFieldIdsOffset, static_cast<uint32_t>(v.idsOffset));
    SetScaled(&r, kHipFieldPmDec, v.pmDecMas, 100.0, 581300);
    SetScaled(&r, kHipFieldPmRa, v.pmRaMas, 100.0, 441079);
    SetScaled(&r, kHipFieldVMag, v.vMag, 100.0, 144);
    SetScaled(&r, kHipFieldParallax, v.parallaxMas, 100.0, 5495);
    SetScaled(&r, kHipFieldBv, v.bv, 1000.0, 400);
    SetHipDataField(&r, kHipFieldSpect, static_cast<uint32_t>(v.spectLine) & FieldMask(kHipFieldSpect.width));
    return r;
}

std::string SpectListLine(const std::string& type)
{
    std::string line = type.substr(0, kSpectTypeChars);
    line.resize(kSpectLineBytes - 2, ' ');
    return line + "\r\n";
}

StarFileStatus WriteHipparcosDataFile(const std::string& path, const std::vector<HipparcosDataRecord>& records)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * kHipparcosDataRecordBytes);
    for (const HipparcosDataRecord& r : records)
        bytes.insert(bytes.end(), r.bytes, r.bytes + kHipparcosDataRecordBytes);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

StarFileStatus WriteHipparcosIdsFile(const std::string& path, const std::vector<TychoIdRecord>& records)
{
    std::vector<uint8_t> bytes(records.size() * kTychoIdRecordBytes);
    for (size_t i = 0; i < records.size(); ++i)
        EncodeTychoIdRecord(records[i], bytes.data() + i * kTychoIdRecordBytes);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

StarFileStatus WriteSpectList(const std::string& path, const std::vector<std::string>& types)
{
    std::string text = SpectListLine("");
    for (const std::string& t : types)
        text += SpectListLine(t);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

bool ReadSpectListLine(const std::string& path, int32_t line, std::string* type)
{
    constexpr size_t kMaxRead = 19;
    if (line < 0)
        return false;
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return false;
    char buf[kMaxRead + 1] = {};
    bool ok = std::fseek(f, static_cast<long>(line) * kSpectLineBytes, SEEK_SET) == 0 &&
              std::fgets(buf, sizeof buf, f) != nullptr;
    std::fclose(f);
    if (!ok)
        return false;
    buf[kSpectTypeChars] = '\0';
    std::string s(buf);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    *type = s;
    return true;
}
