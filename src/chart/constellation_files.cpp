#include "chart/constellation_files.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
ConstellationDataStatus ReadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    if (ReadWholeFile(path, bytes))
        return kConDataOk;
    // A file that opens but fails in the read is a read error.
    return ProbeFileForReading(path) == FileReadState::kReadable ? kConDataReadError : kConDataCannotOpen;
}

ConstellationDataStatus Write(const std::string& path, const ByteWriter& out)
{
    return WriteFileAtomically(path, out.bytes()) == kWriteOk ? kConDataOk : kConDataWriteError;
}
constexpr float kDaySeconds = 86400.0f;
constexpr int32_t kPoleArcsec = 324000;
}  // namespace

float SaneRaSeconds(float ra)
{
    return std::isfinite(ra) ? std::clamp(ra, 0.0f, kDaySeconds) : 0.0f;
}

float SaneDecArcsec(float dec)
{
    const auto pole = static_cast<float>(kPoleArcsec);
    return std::isfinite(dec) ? std::clamp(dec, -pole, pole) : 0.0f;
}

int32_t SaneDecArcsec(int32_t dec)
{
    return std::clamp(dec, -kPoleArcsec, kPoleArcsec);
}

ConstellationDataStatus ReadBoundaryPoints(const std::string& path, BoundaryPoints* points)
{
    points->ra.clear();
    points->dec.clear();
    std::vector<uint8_t> bytes;
    const ConstellationDataStatus status = ReadFile(path, &bytes);
    if (status != kConDataOk)
        return status;
    ByteReader in(bytes);
    std::vector<float> ra(kBoundaryPointCount);
    std::vector<int32_t> dec(kBoundaryPointCount);
    for (float& v : ra) {
        in.F32(&v);
        v = SaneRaSeconds(v);
    }
    for (int32_t& v : dec) {
        in.I32(&v);
        v = SaneDecArcsec(v);
    }
    if (!in.ok())
        return kConDataReadError;
    points->ra = std::move(ra);
    points->dec = std::move(dec);
    return kConDataOk;
}

ConstellationDataStatus WriteBoundaryPoints(const std::string& path, const BoundaryPoints& points)
{
    if (points.ra.size() != static_cast<size_t>(kBoundaryPointCount) ||
        points.dec.size() != static_cast<size_t>(kBoundaryPointCount))
        return kConDataBadInput;
    ByteWriter out;
    for (float v : points.ra)
        out.F32(v);
    for (int32_t v : points.dec)
        out.I32(v);
    return Write(path, out);
}

ConstellationDataStatus ReadConstellationSegments(const std::string& path,
                                                  std::vector<ConstellationSegment>* segments)
{
    segments->clear();
    std::vector<uint8_t> bytes;
    const ConstellationDataStatus status = ReadFile(path, &bytes);
    if (status != kConDataOk)
        return status;
    ByteReader in(bytes);
    std::vector<ConstellationSegment> read(kConstellationSegmentCount);
    for (ConstellationSegment& s : read) {
        in.F32(&s.startRa);
        in.F32(&s.startDec);
        in.F32(&s.endRa);
        in.F32(&s.endDec);
        s.startRa = SaneRaSeconds(s.startRa);
        s.startDec = SaneDecArcsec(s.startDec);
        s.endRa = SaneRaSeconds(s.endRa);
        s.endDec = SaneDecArcsec(s.endDec);
    }
    if (!in.ok())
        return kConDataReadError;
    *segments = std::move(read);
    return kConDataOk;
}

ConstellationDataStatus WriteConstellationSegments(const std::string& path,
                                                   const std::vector<ConstellationSegment>& segments)
{
    if (segments.size() != static_cast<size_t>(kConstellationSegmentCount))
        return kConDataBadInput;
    ByteWriter out;
    for (const ConstellationSegment& s : segments) {
        out.F32(s.startRa);
        out.F32(s.startDec);
        out.F32(s.endRa);
        out.F32(s.endDec);
    }
    return Write(path, out);
}

ConstellationDataStatus ReadConstellationNames(const std::string& path,
                                               std::vector<ConstellationNameRecord>* names)
{
    names->clear();
    std::vector<uint8_t> bytes;
    const ConstellationDataStatus status = ReadFile(path, &bytes);
    if (status != kConDataOk)
        return status;
    ByteReader in(bytes);
    while (in.remaining() >= static_cast<size_t>(kConstellationNameRecordSize)) {
        ConstellationNameRecord r;
        char name[kConstellationNameLength + 1];
        in.F32(&r.ra);
        in.I32(&r.dec);
        in.FixedText(name, kConstellationNameLength);
        r.ra = SaneRaSeconds(r.ra);
        r.dec = SaneDecArcsec(r.dec);
        std::memcpy(r.name, name, kConstellationNameLength - 1);
        r.name[kConstellationNameLength - 1] = '\0';
        names->push_back(r);
    }
    return kConDataOk;
}

ConstellationDataStatus WriteConstellationNames(const std::string& path,
                                                const std::vector<ConstellationNameRecord>& names)
{
    ByteWriter out;
    for (const ConstellationNameRecord& r : names) {
        out.F32(r.ra);
        out.I32(r.dec);
        char name[kConstellationNameLength] = {};
        std::memcpy(name, r.name, strnlen(r.name, kConstellationNameLength - 1));
        out.Bytes(name, kConstellationNameLength);
    }
    return Write(path, out);
}
