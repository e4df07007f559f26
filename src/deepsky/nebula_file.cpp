// nebulae.bin reader and writer.
#include "deepsky/nebula_file.h"

#include <limits>

#include "chart/constellation_files.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"

// Reads and writes the nebula outline file with explicit offsets. Each reader seeks to its own
// place, so calls may come in any order, but ReadNebulaPoints needs the pointOffset and pointCount
// that ReadNebulaHeader delivers. The writer builds the entire file in memory and hands it over in
// one piece.
NebulaFileStatus ReadNebulaCount(std::FILE* f, int16_t* count)
{
    if (std::fseek(f, 0, SEEK_SET) != 0 || !ReadI16(f, count))
        return kNebulaReadError;
    return kNebulaOk;
}

// The index must be below the count from ReadNebulaCount; beyond it the seek lands in the point
// lists. The header is filled in only on success.
NebulaFileStatus ReadNebulaHeader(std::FILE* f, int32_t index, NebulaContourHeader* header)
{
    if (index < 0)
        return kNebulaReadError;
    // Header 2, for example, starts at 2 + 34 * 2 = 70.
    const long at = kNebulaCountBytes + static_cast<long>(kNebulaHeaderBytes) * index;
    uint8_t bytes[kNebulaHeaderBytes];
    if (std::fseek(f, at, SEEK_SET) != 0 || !ReadBytes(f, bytes, sizeof bytes))
        return kNebulaReadError;
    ByteReader in(bytes, sizeof bytes);
    NebulaContourHeader h;
    uint8_t type = 0;
    // The calls must follow the field order of the file, since each one moves the reader on.
    in.Bytes(h.designation.bytes, kPackedDesignationSize);
    in.U8(&type);
    h.outlineType = static_cast<char>(type);
    in.I16(&h.pointCount);
    in.I16(&h.raLow);
    in.I16(&h.raHigh);
    in.I16(&h.decLow);
    in.I16(&h.decHigh);
    in.F32(&h.labelRa);
    in.I32(&h.labelDec);
    in.I32(&h.pointOffset);
    in.U32(&h.identity);
    if (!in.ok())
        return kNebulaReadError;
    // A negative label right ascension means no label; anything else not a
    // sky position is made one, like the points.
    if (!(h.labelRa < 0.0f))
        h.labelRa = SaneRaSeconds(h.labelRa);
    h.labelDec = SaneDecArcsec(h.labelDec);
    *header = h;
    return kNebulaOk;
}

// Count 0 succeeds and leaves points alone. On a read error the points before the failing one have
// already been stored.
NebulaFileStatus ReadNebulaPoints(std::FILE* f, int32_t offset, int32_t count, NebulaPoint* points)
{
    if (offset < 0 || count < 0)
        return kNebulaReadError;
    if (std::fseek(f, offset, SEEK_SET) != 0)
        return kNebulaReadError;
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadF32(f, &points[i].ra) || !ReadI32(f, &points[i].dec))
            return kNebulaReadError;
        points[i].ra = SaneRaSeconds(points[i].ra);
        points[i].dec = SaneDecArcsec(points[i].dec);
    }
    return kNebulaOk;
}

NebulaFileStatus WriteNebulaFile(const std::string& path, const std::vector<NebulaOutline>& outlines)
{
    // The count is stored as int16, so 32767 outlines is the limit.
    if (outlines.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return kNebulaBadInput;
    ByteWriter out;
    out.I16(static_cast<int16_t>(outlines.size()));
    // Point lists start right after the header table: with two outlines at 2 + 68 = 70. If the
    // first has 3 points, the second list starts at 70 + 24 = 94.
    int64_t offset = kNebulaCountBytes + static_cast<int64_t>(kNebulaHeaderBytes) * static_cast<int64_t>(outlines.size());
    for (const NebulaOutline& o : outlines) {
        // The offset is kept in 64 bits, so it can be compared with the int32 limit before it is
        // narrowed below.
        if (o.points.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()) ||
            offset > std::numeric_limits<int32_t>::max())
            return kNebulaBadInput;
        const NebulaContourHeader& h = o.header;
        out.Bytes(h.designation.bytes, kPackedDesignationSize);
        out.U8(static_cast<uint8_t>(h.outlineType));
        out.I16(static_cast<int16_t>(o.points.size()));
        out.I16(h.raLow);
        out.I16(h.raHigh);
        out.I16(h.decLow);
        out.I16(h.decHigh);
        out.F32(h.labelRa);
        out.I32(h.labelDec);
        out.I32(static_cast<int32_t>(offset));
        out.U32(h.identity);
        offset += 8 * static_cast<int64_t>(o.points.size());
    }
    // Must run in the same order as the header loop, because the offsets were added up in that
    // order.
    for (const NebulaOutline& o : outlines) {
        for (const NebulaPoint& p : o.points) {
            out.F32(p.ra);
            out.I32(p.dec);
        }
    }
    // Bad input has returned before this point, so it never touches the file on disk.
    return WriteFileAtomically(path, out.bytes()) == kWriteOk ? kNebulaOk : kNebulaWriteError;
}
