// Whole-file rewrites of the deep-sky files for the editing commands.
#include "deepsky/dso_modify_files.h"

#include <unistd.h>

#include <cstring>

#include "deepsky/dso_files.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_tables.h"
#include "deepsky/zone_index.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/text_codec.h"
#include "settings/view_params.h"

namespace {

// Byte offset of the 32-bit identity inside a stored record, so it fills bytes 16-19, the end of
// the head. The same offsets serve the primary, Macintosh and auxiliary layouts.
constexpr int32_t kIdentityByte = 16;
constexpr int32_t kTypeByte = 8;
// Identity bits the program computes at run time: they are kept as stored.
constexpr uint32_t kRunTimeIdentityBits = kIdLabelShown | kIdListFlagged | kIdOnList | kIdLabelMoved | kIdCatalogueOn;

// The stored identity with the display class of the edit.
uint32_t EditedIdentity(uint32_t stored, uint32_t edited)
{
    // With the class in bits 10-13, stored 0x0C05 and edited 0x1401 give 0x1405: the class comes
    // from the edit, every other bit from the stored value.
    return (stored & ~kIdClassMask) | (edited & kIdClassMask);
}

// The edited type byte with the stored drawn bit.
uint8_t EditedTypeByte(uint8_t stored, uint8_t edited)
{
    // The drawn flag is bit 0, so stored 0x21 and edited 0x50 give 0x51.
    return static_cast<uint8_t>((edited & ~kTypeDrawn) | (stored & kTypeDrawn));
}

// Bytes 0-19 of a record from the edit, keeping what the rules keep.
void PutEditedHead(const DsoDetailRecord& d, uint8_t* r)
{
    // Both stored values must be read before the encode at the end, which overwrites the bytes
    // they come from.
    const uint32_t storedIdentity = GetU32(r + kIdentityByte);
    const uint8_t storedType = r[kTypeByte];
    DsoRecord head = d.base;
    head.typeByte = EditedTypeByte(storedType, d.base.typeByte);
    head.identity = EditedIdentity(storedIdentity, d.base.identity);
    EncodeDsoRecordHead(head, r);
}

// A memory record after its file changed: the edited fields, with the
// run-time bits the table already had.
void UpdateTableEntry(DsoRecord* entry, const DsoDetailRecord& d)
{
    // Here the bits to keep come from the table entry, not from the file, because the two can
    // differ in what was computed since loading. Everything outside the class bits survives.
    const uint32_t runTime = entry->identity & (kRunTimeIdentityBits | ~kIdClassMask);
    entry->ra = d.base.ra;
    entry->dec = d.base.dec;
    entry->typeByte = EditedTypeByte(entry->typeByte, d.base.typeByte);
    entry->magnitude = d.base.magnitude;
    entry->majorAxis = d.base.majorAxis;
    entry->minorAxis = d.base.minorAxis;
    entry->positionAngle = d.base.positionAngle;
    entry->flags = d.base.flags;
    entry->identity = EditedIdentity(runTime, d.base.identity);
}

void CopyText(char* out, const char* text, size_t size)
{
    // The buffer must hold size + 1 bytes. Clearing that extra byte keeps the text terminated even
    // when strncpy fills all size bytes, and a longer text is cut.
    std::memset(out, 0, size + 1);
    std::strncpy(out, text, size);
}

} // namespace

DsoEditStatus RewriteDsoFile(const std::string& path, const std::function<bool(std::vector<uint8_t>&)>& edit)
{
    // Write permission is tested on the file itself because a rename over it needs only a writable
    // folder, so a read-only file would otherwise be replaced.
    if (path.empty() || access(path.c_str(), R_OK | W_OK) != 0)
        return kDsoEditCannotOpen;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kDsoEditCannotOpen;
    // A refusal returns before anything is written, so an edit may give up halfway through
    // changing the buffer.
    if (!edit(bytes))
        return kDsoEditShort;
    // The atomic writer gives the new file the old one's permissions.
    if (WriteFileAtomically(path, bytes) != kWriteOk)
        return kDsoEditWriteFailed;
    return kDsoEditOk;
}

std::string DsoDataFilePath() { return FindFileNoCase(".", kDsoDataFileName); }
std::string MacDataFilePath() { return FindFileNoCase(".", kMacDataFileName); }
std::string AuxDsoFilePath()
{
    // With no file selected the empty path makes RewriteDsoFile answer kDsoEditCannotOpen, so
    // callers need no test of their own.
    return ViewParams.auxDsoFile[0] != '\0' ? NormalizeStoredPath(ViewParams.auxDsoFile) : std::string();
}

// Works in two stages: the record is decoded, merged with the edit and encoded again inside the
// file's bytes, and only after a successful write is the same edit applied to the loaded table.
DsoEditStatus WritePrimaryDsoEdit(int32_t recordNumber, int32_t source, const DsoDetailRecord& d)
{
    if (recordNumber < 0 || (source != kSourcePrimary && source != kSourceMac))
        return kDsoEditShort;
    const bool mac = source == kSourceMac;
    const size_t size = mac ? kMacFileRecordSize : kDsoFileRecordSize;
    // Records follow the zone index without gaps, so record 3 starts three record sizes after it.
    const size_t at = kZoneIndexBytes + static_cast<size_t>(recordNumber) * size;
    const DsoEditStatus status = RewriteDsoFile(mac ? MacDataFilePath() : DsoDataFilePath(), [&](std::vector<uint8_t>& bytes) {
        // The whole record has to fit, not just its start, since the code below reads and writes
        // all of it.
        if (bytes.size() < at + size)
            return false;
        uint8_t* r = bytes.data() + at;
        if (mac) {
            MacFileRecord m;
            // Decoding the old record first lets fields the edit does not assign go back
            // unchanged.
            DecodeMacFileRecord(r, &m);
            PutEditedHead(d, r);
            DsoRecord head;
            // Reading the head back picks up the merged identity and type byte, with the values as
            // the file format holds them.
            DecodeDsoRecordHead(r, &head);
            m.base.ra = head.ra;
            m.base.dec = head.dec;
            m.base.typeByte = head.typeByte;
            m.base.magnitude = head.magnitude;
            m.base.majorAxis = head.majorAxis;
            m.base.minorAxis = head.minorAxis;
            m.base.positionAngle = head.positionAngle;
            m.base.flags = head.flags;
            m.base.identity = head.identity;
            m.constellation = static_cast<uint8_t>(d.constellation);
            m.carried = d.carried;
            std::memcpy(m.classText, d.classText, sizeof m.classText);
            m.dataSource = d.dataSource;
            EncodeMacFileRecord(m, r);
        } else {
            DsoFileRecord f;
            DecodeDsoFileRecord(r, &f);
            PutEditedHead(d, r);
            DsoRecord head;
            DecodeDsoRecordHead(r, &head);
            // The assignment of the whole base on the next line would otherwise replace the stored
            // designation.
            head.designation = f.base.designation;
            f.base = head;
            // The constellation is held twice in the detail record. The separate field wins over
            // the bits already in the word, and the mask stops it from spilling into the bits
            // above.
            f.designationWord = (d.designationWord & ~kDesigWordConstellationMask) |
                                (static_cast<uint32_t>(d.constellation) & kDesigWordConstellationMask);
            std::memcpy(f.classText, d.classText, sizeof f.classText);
            f.detailA = d.detailA;
            f.detailB = d.detailB;
            f.detailC = d.detailC;
            f.dataSource = d.dataSource;
            f.bMinusV = d.bMinusV;
            f.carried = d.carried;
            f.radialVelocity = d.radialVelocity;
            EncodeDsoFileRecord(f, r);
        }
        return true;
    });
    if (status != kDsoEditOk)
        return status;
    // The table may not be loaded, or may hold fewer records than the file; the edit then counts
    // as done with the file alone. The flags are recomputed last because they must see the new
    // values.
    if (!mac && g_dsoTable != nullptr && recordNumber < g_dsoCount) {
        UpdateTableEntry(&g_dsoTable[recordNumber], d);
        UpdateDsoDrawnFlags(kTablePrimary, recordNumber);
        UpdateDsoLabelFlags(kTablePrimary, recordNumber);
    } else if (mac && g_macTable != nullptr && recordNumber < g_macCount) {
        UpdateTableEntry(&g_macTable[recordNumber], d);
        UpdateDsoDrawnFlags(kTableMac, recordNumber);
        UpdateDsoLabelFlags(kTableMac, recordNumber);
    }
    return kDsoEditOk;
}

// The identity passed in replaces the one in the detail record, while the type byte is taken as it
// is. A caller that rewrites an existing record must therefore merge the drawn bit beforehand.
void BuildAuxDsoRecord(const DsoDetailRecord& d, uint32_t identity, int32_t constellation,
                       uint8_t out[kAuxFileRecordSize])
{
    AuxDsoFileRecord r;
    r.base = d.base;
    r.base.identity = identity;
    int32_t count = 0;
    for (int32_t i = 0; i < kAuxTextDesignations; ++i) {
        if (d.designations[i][0] == '\0')
            continue;
        CopyText(r.designations[count], d.designations[i], kAuxDesignationFieldSize);
        ++count;
    }
    // Only 0-127 fits the seven constellation bits. Without this test -1 would set every bit of
    // the word, and 200 would reach into bit 7.
    const int32_t c = constellation >= 0 && constellation < 128 ? constellation : kNoConstellation;
    // Both fields are cleared before the new values are combined in; otherwise an old count of 1
    // and a new count of 2 would give 3.
    uint32_t word = d.designationWord & ~(kDesigWordConstellationMask | (0xFu << kDesigWordCountShift));
    word |= static_cast<uint32_t>(c) | (static_cast<uint32_t>(count) << kDesigWordCountShift);
    r.designationWord = word;
    std::memcpy(r.classText, d.classText, sizeof r.classText);
    r.detailA = d.detailA;
    r.detailB = d.detailB;
    r.detailC = d.detailC;
    r.dataSource = d.dataSource;
    r.bMinusV = d.bMinusV;
    r.carried = d.carried;
    r.radialVelocity = d.radialVelocity;
    EncodeAuxDsoFileRecord(r, out);
}

// Changes the file only: the loaded auxiliary table and its count are not touched here.
DsoEditStatus AppendAuxDsoRecord(const std::string& path, const DsoDetailRecord& d, int32_t constellation,
                                 int32_t* index)
{
    if (path.empty())
        return kDsoEditCannotOpen;
    // A file that does not exist yet is created empty first, so that the one
    // rewrite path below serves both.
    if (access(path.c_str(), F_OK) != 0 && WriteFileAtomically(path, {}) != kWriteOk)
        return kDsoEditCannotOpen;
    int32_t n = 0;
    const DsoEditStatus status = RewriteDsoFile(path, [&](std::vector<uint8_t>& bytes) {
        // Division rounds down. With 115-byte records, a file of 240 bytes gives n = 2; it is
        // resized to 345 bytes and the new record starts at byte 230, over the 10 stray ones.
        n = static_cast<int32_t>(bytes.size() / kAuxFileRecordSize);
        // The index is also stored in the identity as the record number, so one too large for that
        // field is refused and the file stays as it was.
        if (static_cast<uint32_t>(n) > kMaxDsoRecordNumber)
            return false;
        // A trailing partial record is dropped, so the new one starts on a
        // record boundary.
        bytes.resize(static_cast<size_t>(n) * kAuxFileRecordSize + kAuxFileRecordSize);
        const uint32_t identity = WithRecordNumber(d.base.identity | kIdAuxiliary, static_cast<uint32_t>(n));
        BuildAuxDsoRecord(d, identity, constellation, bytes.data() + static_cast<size_t>(n) * kAuxFileRecordSize);
        return true;
    });
    if (status == kDsoEditOk && index != nullptr)
        *index = n;
    return status;
}

DsoEditStatus WriteAuxDsoEdit(int32_t index, const DsoDetailRecord& d, int32_t constellation)
{
    if (index < 0)
        return kDsoEditShort;
    const size_t at = static_cast<size_t>(index) * kAuxFileRecordSize;
    // Set inside the edit and used again after the write, when the record is rebuilt for the
    // table.
    uint32_t written = 0;
    const DsoEditStatus status = RewriteDsoFile(AuxDsoFilePath(), [&](std::vector<uint8_t>& bytes) {
        if (bytes.size() < at + kAuxFileRecordSize)
            return false;
        uint8_t* r = bytes.data() + at;
        // Has to be read before BuildAuxDsoRecord overwrites the record in place.
        const uint32_t stored = GetU32(r + kIdentityByte);
        written = WithRecordNumber(EditedIdentity(stored, d.base.identity), static_cast<uint32_t>(index));
        DsoDetailRecord edited = d;
        edited.base.typeByte = EditedTypeByte(r[kTypeByte], d.base.typeByte);
        BuildAuxDsoRecord(edited, written, constellation, r);
        return true;
    });
    if (status != kDsoEditOk)
        return status;
    if (g_auxDsoTable != nullptr && index < g_auxDsoCount) {
        AuxDsoRecord& a = g_auxDsoTable[index];
        UpdateTableEntry(&a.base, d);
        a.base.identity = WithRecordNumber(a.base.identity, static_cast<uint32_t>(index));
        // The first designation, as the packed record holds it.
        uint8_t r[kAuxFileRecordSize];
        // Rebuilding the record applies the same packing and cutting of designations as in the
        // file. Only the first designation is used from it, so the unmerged type byte does not
        // matter.
        BuildAuxDsoRecord(d, written, constellation, r);
        AuxDsoFileRecord back;
        DecodeAuxDsoFileRecord(r, &back);
        std::memcpy(a.firstDesignation, back.designations[0], kAuxDesignationFieldSize);
        a.firstDesignation[kAuxDesignationFieldSize] = '\0';
        UpdateDsoDrawnFlags(kTableAuxiliary, index);
        UpdateDsoLabelFlags(kTableAuxiliary, index);
    }
    return kDsoEditOk;
}

// The record keeps its place because an index is a position in the file: removing one would shift
// all later records away from their stored numbers.
DsoEditStatus HideAuxDsoRecord(int32_t index)
{
    if (index < 0)
        return kDsoEditShort;
    const size_t at = static_cast<size_t>(index) * kAuxFileRecordSize;
    const DsoEditStatus status = RewriteDsoFile(AuxDsoFilePath(), [&](std::vector<uint8_t>& bytes) {
        if (bytes.size() < at + kAuxFileRecordSize)
            return false;
        uint8_t* r = bytes.data() + at;
        // Only the class bits are cleared, so the record number and the remaining identity bits
        // stay valid.
        PutU32(r + kIdentityByte, GetU32(r + kIdentityByte) & ~kIdClassMask);
        return true;
    });
    if (status == kDsoEditOk && g_auxDsoTable != nullptr && index < g_auxDsoCount) {
        g_auxDsoTable[index].base.identity &= ~kIdClassMask;
        UpdateDsoDrawnFlags(kTableAuxiliary, index);
    }
    return status;
}

// A status of kDsoEditOk, or an unknown one, gives an empty text.
std::string DsoEditFailureText(DsoEditStatus status, const std::string& filePath)
{
    const std::string path = PathToCp1252Text(filePath);
    switch (status) {
    case kDsoEditCannotOpen:
        return "Error opening file " + path + " for writing.\nNothing was changed.";
    case kDsoEditShort:
        return "The record was not found in " + path + ".\nNothing was changed.";
    case kDsoEditWriteFailed:
        return "Error writing file " + path + ".\nThe file was not changed.";
    default:
        return {};
    }
}
