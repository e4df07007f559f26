/*
 * Changes single fields of a deep-sky record inside its data file without touching the other
 * records. DsoRecordLocation gives the byte offset that the two public rewriters expect; both pass
 * a small edit function to RewriteRecord, which reads the whole record, applies the edit and
 * writes it back to the same place.
 */
#include "objinfo/dso_record_rewrite.h"

#include <cstdio>
#include <functional>

#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/zone_index.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kGroupByte = 15;
constexpr int32_t kIdentityOffset = 16;

int32_t RecordBytes(int32_t table)
{
    return table == kSourcePrimary ? kDsoFileRecordSize : table == kSourceMac ? kMacFileRecordSize : kAuxFileRecordSize;
}

std::string TablePath(int32_t table)
{
    if (table == kSourcePrimary)
        return FindFileNoCase(".", "dsodata.bin");
    if (table == kSourceMac)
        return FindFileNoCase(".", "macdata.bin");
    if (table == kSourceAuxiliary)
        return NormalizeStoredPath(ViewParams.auxDsoFile);
    return {};
}

// Reads the record at offset, lets change edit it, writes it back.
int32_t RewriteRecord(long offset, int32_t table, const std::function<void(uint8_t*)>& change)
{
    const std::string path = TablePath(table);
    // Only a regular file is opened for update: a pipe would never answer.
    if (offset < 0)
        return 0;
    std::FILE* f = OpenFileForUpdate(path);
    if (f == nullptr)
        return 0;
    // Sized for the auxiliary record, the longest of the three, so a record of each table fits.
    uint8_t record[kAuxFileRecordSize];
    const size_t size = static_cast<size_t>(RecordBytes(table));
    bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fread(record, 1, size, f) == size;
    if (ok) {
        change(record);
        // The read has moved the file position past the record, and C also requires a seek between
        // reading and writing on an update stream.
        ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(record, 1, size, f) == size;
    }
    // fclose comes first so that the file is closed even after a failure. It also flushes, so a
    // write that fails only then is still reported.
    ok = std::fclose(f) == 0 && ok;
    return ok ? 1 : 0;
}

} // namespace

bool DsoRecordLocation(int32_t table, int32_t recordNumber, long* offset, std::string* path)
{
    if (recordNumber < 0)
        return false;
    *path = TablePath(table);
    if (path->empty())
        return false;
    // The auxiliary file has no zone index in front. Record 10 lies at 6984 + 590 = 7574 in the
    // primary table but at 1150 in the auxiliary one.
    const long n = recordNumber;
    *offset = table == kSourceAuxiliary ? n * kAuxFileRecordSize : kZoneIndexBytes + n * RecordBytes(table);
    return true;
}

int32_t ToggleDsoLabelUnderline(long offset, int32_t table, int32_t set)
{
    return RewriteRecord(offset, table, [set](uint8_t* r) {
        uint32_t id = GetU32(r + kIdentityOffset);
        id = set != 0 ? id | kIdUnderlined : id & ~kIdUnderlined;
        PutU32(r + kIdentityOffset, id);
    });
}

int32_t WriteDsoDisplayClass(long offset, int32_t table, int32_t displayClass, int32_t groupBits)
{
    return RewriteRecord(offset, table, [=](uint8_t* r) {
        PutU32(r + kIdentityOffset, WithDisplayClass(GetU32(r + kIdentityOffset), displayClass));
        // The low two bits of the byte survive. A byte of 7 with groupBits 5 becomes 3 + 20 = 23;
        // group bits above the sixth are lost in the cast.
        r[kGroupByte] = static_cast<uint8_t>((r[kGroupByte] & 3) | (groupBits << kFlagsGroupShift));
    });
}
