// The database, auxiliary-file and group lists (modes 11 to 14).
#include "deepsky/db_util_lists.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "deepsky/dso_files.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_list_line.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/zone_index.h"
#include "platform/byte_io.h"
#include "platform/cancel_probe.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/message_box.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kMacCatalogueEntry = 93;
constexpr int32_t kAuxProgressStep = 500;
constexpr int32_t kProgressChunkBytes = 500000;
constexpr int32_t kGroupByte = 15;
constexpr int32_t kIdentityByte = 16;
constexpr int32_t kDesignationWordByte = 27;
constexpr int32_t kMacConstellationByte = 45;

bool ProbeCancel() { return ProbeForCancel() != kCancelNone; }

void ProgressOpen()
{
    if (g_dsoHooks.progressClose != nullptr)
        g_dsoHooks.progressClose();
    if (g_dsoHooks.progressOpen != nullptr)
        g_dsoHooks.progressOpen("Generating List");
}

void ProgressSet(float fraction)
{
    if (g_dsoHooks.progressSet != nullptr)
        g_dsoHooks.progressSet(fraction > 1.0f ? 1.0f : fraction);
}

// The text line and the bar together.
void ProgressStep(const char* format, int64_t count, float fraction)
{
    char text[80];
    std::snprintf(text, sizeof text, format, static_cast<long long>(count));
    if (g_dsoHooks.progressStep != nullptr)
        g_dsoHooks.progressStep(text, fraction > 1.0f ? 1.0f : fraction);
    else
        ProgressSet(fraction);
}

void ProgressClose()
{
    if (g_dsoHooks.progressClose != nullptr)
        g_dsoHooks.progressClose();
}

std::string DataPath(const char* name) { return FindFileNoCase(".", name); }

// Adds an entry; false when the cap is reached (the scan ends).
bool Collect(DsoListScan& scan, uint32_t identity, int32_t ra)
{
    scan.entries.push_back({identity, ra});
    if (static_cast<int32_t>(scan.entries.size()) >= kMaxDsoListEntries) {
        scan.full = true;
        return false;
    }
    return true;
}

// The whole of dsodesigs.bin; false when it cannot be read.
bool ReadDesignations(std::vector<uint8_t>* bytes)
{
    const std::string path = DataPath(kDsoDesignationsFileName);
    return !path.empty() && ReadWholeFile(path, bytes);
}

// Scans the records of a zone-indexed file in blocks of blockRecords,
// calling visit(record bytes) for each whole record; visit returns false to
// end the scan. Returns false when cancelled or ended by visit.
template <typename Visit>
bool ScanZoneFile(const char* name, int32_t recordSize, int32_t blockRecords, int32_t* chunksDone,
                  int32_t chunksTotal, DsoListScan* scan, Visit visit)
{
    const std::string path = DataPath(name);
    std::FILE* file = OpenFileForReading(path);
    if (file == nullptr)
        return true;
    if (std::fseek(file, kZoneIndexBytes, SEEK_SET) != 0) {
        std::fclose(file);
        return true;
    }
    std::vector<uint8_t> block(static_cast<size_t>(recordSize) * blockRecords);
    bool going = true;
    while (going) {
        if (g_dsoListCancelCheck != nullptr && g_dsoListCancelCheck()) {
            scan->cancelled = true;
            going = false;
            break;
        }
        const size_t got = std::fread(block.data(), 1, block.size(), file);
        if (got == 0)
            break;
        const size_t records = got / static_cast<size_t>(recordSize);
        for (size_t i = 0; i < records && going; ++i)
            going = visit(block.data() + i * recordSize);
        ++*chunksDone;
        ProgressStep("%lld entries found", static_cast<int64_t>(scan->entries.size()),
                     chunksTotal > 0 ? static_cast<float>(*chunksDone) / static_cast<float>(chunksTotal) : 1.0f);
        if (got < block.size())
            break;
    }
    std::fclose(file);
    return going;
}

int32_t ChunkTotal(bool includeMac)
{
    int32_t total = g_dsoCount / kDsoBlockRecords + 1;
    if (includeMac)
        total += static_cast<int32_t>(static_cast<int64_t>(g_macCount) * kMacFileRecordSize / kProgressChunkBytes) + 1;
    return total;
}

bool ReadAt(std::FILE* file, long offset, uint8_t* bytes, size_t size)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, size, file) == size;
}

struct OpenFile {
    std::FILE* f = nullptr;
    explicit OpenFile(const std::string& path) : f(OpenFileForReading(path)) {}
    ~OpenFile()
    {
        if (f != nullptr)
            std::fclose(f);
    }
};

// The filter's view of a record: the head fields all three files share.
DsoListCandidate CandidateOf(const DsoRecord& head, int32_t constellation)
{
    DsoListCandidate c;
    c.type = DsoTypeOf(head.typeByte);
    c.ra = head.ra;
    c.dec = head.dec;
    c.magnitude = head.magnitude;
    c.majorAxis = head.majorAxis;
    c.sizeInArcsec = (head.typeByte & kTypeSizeArcsec) != 0;
    c.constellation = constellation;
    return c;
}

DsoRecord HeadOf(const uint8_t* record)
{
    DsoRecord head;
    DecodeDsoRecordHead(record, &head);
    return head;
}

// Collects the objects of the auxiliary table (loaded when it is not) that
// keep(record) accepts, leaving out those the Database Utility deleted
// (display class 0). Entries carry their table index as record number.
template <typename Keep>
void ScanAuxTable(DsoListScan& scan, Keep keep)
{
    if (g_auxDsoTable == nullptr)
        LoadAuxDsoTable(1);
    for (int32_t i = 0; i < g_auxDsoCount && g_auxDsoTable != nullptr; ++i) {
        if (g_dsoListCancelCheck != nullptr && g_dsoListCancelCheck()) {
            scan.cancelled = true;
            break;
        }
        if (i % kAuxProgressStep == 0)
            ProgressStep(" %lld objects found", static_cast<int64_t>(scan.entries.size()),
                         static_cast<float>(i) / static_cast<float>(g_auxDsoCount));
        const AuxDsoRecord& a = g_auxDsoTable[i];
        if ((a.base.identity & kIdClassMask) == 0 || !keep(a))
            continue;
        const uint32_t identity = WithRecordNumber(a.base.identity | kIdAuxiliary, static_cast<uint32_t>(i));
        if (!Collect(scan, identity, a.base.ra))
            break;
    }
}

void FinishFill(ObjectListFill& fill, const DsoListScan& scan)
{
    fill.dsoListCount = static_cast<int32_t>(scan.entries.size());
    fill.cancelled = scan.cancelled;
}

} // namespace

DsoListCancelCheck g_dsoListCancelCheck = ProbeCancel;

void SortDsoListIndex(std::vector<DsoListEntry>& e, int32_t first, int32_t last)
{
    while (first < last) {
        const int32_t pivot = e[static_cast<size_t>((first + last) / 2)].ra;
        int32_t i = first;
        int32_t j = last;
        do {
            while (e[i].ra < pivot && i < last)
                ++i;
            while (pivot < e[j].ra && j > first)
                --j;
            if (i <= j) {
                std::swap(e[i], e[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurse into the smaller part and loop on the larger, so the depth
        // stays logarithmic whatever the keys.
        if (j - first < last - i) {
            if (first < j)
                SortDsoListIndex(e, first, j);
            first = i;
        } else {
            if (i < last)
                SortDsoListIndex(e, i, last);
            last = j;
        }
    }
}

DsoListScan ScanDsoDatabase(const DsoListFilter& filter, bool includeMac)
{
    DsoListScan scan;
    std::vector<uint8_t> desigs;
    if (!ReadDesignations(&desigs))
        return scan;
    if (DataPath(kDsoDataFileName).empty())
        return scan;
    const size_t tableEntries = desigs.size() / kPackedDesignationSize;
    const int32_t total = ChunkTotal(includeMac);
    int32_t chunks = 0;
    uint8_t catalogues[kMaxDsoDesignations];
    bool going = ScanZoneFile(
        kDsoDataFileName, kDsoFileRecordSize, kDsoBlockRecords, &chunks, total, &scan,
        [&](const uint8_t* r) {
            const uint32_t word = GetU32(r + kDesignationWordByte);
            DsoListCandidate c = CandidateOf(HeadOf(r), ConstellationOfWord(word));
            c.takesCatalogueTest = true;
            int32_t n = 0;
            catalogues[n++] = r[20];
            const int32_t count = DesignationCountOfWord(word);
            size_t at = AlternateIndexOfWord(word);
            for (int32_t i = 1; i < count && n < kMaxDsoDesignations && at < tableEntries; ++i, ++at)
                catalogues[n++] = desigs[at * kPackedDesignationSize];
            c.catalogues = catalogues;
            c.catalogueCount = n;
            if (!PassesDsoListFilter(filter, c))
                return true;
            return Collect(scan, GetU32(r + kIdentityByte), c.ra);
        });
    if (going && includeMac) {
        (void)ScanZoneFile(kMacDataFileName, kMacFileRecordSize, kMacBlockRecords, &chunks, total, &scan,
                           [&](const uint8_t* r) {
                               const DsoListCandidate c = CandidateOf(HeadOf(r), r[kMacConstellationByte]);
                               if (!PassesDsoListFilter(filter, c))
                                   return true;
                               // The identity as stored; bit 1 marks the MAC file.
                               return Collect(scan, GetU32(r + kIdentityByte) | kIdMac, c.ra);
                           });
    }
    return scan;
}

DsoListScan ScanAuxDsoTable(const DsoListFilter& filter, bool filtered)
{
    DsoListScan scan;
    ScanAuxTable(scan, [&](const AuxDsoRecord& a) {
        return !filtered || PassesDsoListFilter(filter, CandidateOf(a.base, a.constellation));
    });
    return scan;
}

DsoListScan ScanDsoGroups(uint32_t groupMask, bool includeMac)
{
    DsoListScan scan;
    std::vector<uint8_t> desigs;
    if (!ReadDesignations(&desigs) || DataPath(kDsoDataFileName).empty())
        return scan;
    const int32_t total = ChunkTotal(includeMac);
    int32_t chunks = 0;
    auto member = [groupMask](const uint8_t* r) {
        // Every member is collected, whatever its type: a group marker too.
        return ((r[kGroupByte] >> kFlagsGroupShift) & groupMask) != 0;
    };
    bool going = ScanZoneFile(kDsoDataFileName, kDsoFileRecordSize, kDsoBlockRecords, &chunks, total,
                              &scan, [&](const uint8_t* r) {
                                  return !member(r) || Collect(scan, GetU32(r + kIdentityByte), GetI32(r));
                              });
    // A missing macdata.bin leaves out only its own members.
    if (going && includeMac)
        going = ScanZoneFile(kMacDataFileName, kMacFileRecordSize, kMacBlockRecords, &chunks, total,
                             &scan, [&](const uint8_t* r) {
                                 return !member(r) || Collect(scan, GetU32(r + kIdentityByte) | kIdMac, GetI32(r));
                             });
    if (going && ViewParams.auxDsoFile[0] != '\0') {
        ScanAuxTable(scan, [groupMask](const AuxDsoRecord& a) {
            return ((a.base.flags >> kFlagsGroupShift) & groupMask) != 0;
        });
    }
    return scan;
}

void ListDsoEntries(const std::vector<DsoListEntry>& entries, ObjectListFill& fill)
{
    std::vector<uint8_t> desigs;
    (void)ReadDesignations(&desigs);
    OpenFile primary(DataPath(kDsoDataFileName));
    OpenFile mac(DataPath(kMacDataFileName));
    OpenFile aux(ViewParams.auxDsoFile[0] != '\0' ? NormalizeStoredPath(ViewParams.auxDsoFile) : std::string());
    uint8_t bytes[kAuxFileRecordSize];
    for (const DsoListEntry& e : entries) {
        DsoDetailRecord detail;
        const long n = static_cast<long>(DsoRecordNumberOf(e.identity));
        if ((e.identity & kIdAuxiliary) != 0) {
            if (aux.f == nullptr)
                continue;
            if (!ReadAt(aux.f, n * kAuxFileRecordSize, bytes, kAuxFileRecordSize))
                break;
            AuxDsoFileRecord r;
            DecodeAuxDsoFileRecord(bytes, &r);
            FillAuxDetail(r, &detail);
        } else if ((e.identity & kIdMac) != 0) {
            if (mac.f == nullptr)
                continue;
            if (!ReadAt(mac.f, kZoneIndexBytes + n * kMacFileRecordSize, bytes, kMacFileRecordSize))
                break;
            MacFileRecord r;
            DecodeMacFileRecord(bytes, &r);
            FillMacDetail(r, &detail);
        } else {
            if (primary.f == nullptr)
                continue;
            if (!ReadAt(primary.f, kZoneIndexBytes + n * kDsoFileRecordSize, bytes, kDsoFileRecordSize))
                break;
            DsoFileRecord r;
            DecodeDsoFileRecord(bytes, &r);
            // The alternates that lie within dsodesigs.bin.
            const size_t first = AlternateIndexOfWord(r.designationWord);
            const size_t entries = desigs.size() / kPackedDesignationSize;
            FillPrimaryDetail(r, first < entries ? desigs.data() + first * kPackedDesignationSize : nullptr,
                              first < entries ? entries - first : 0, &detail);
        }
        FormatDsoListLine(detail);
        if (!AppendDsoObjectLines(fill, g_dsoListDesignationsLine, g_dsoListLine))
            break;
    }
}

namespace {

void Finish(ObjectListFill& fill, DsoListScan& scan)
{
    if (scan.full)
        (void)ShowMessage(ListRefusedMessage(kMaxDsoListEntries), kButtonsOk);
    ProgressStep("%lld entries retrieved.  Sorting...", static_cast<int64_t>(scan.entries.size()), 1.0f);
    if (scan.entries.size() > 1)
        SortDsoListIndex(scan.entries, 0, static_cast<int32_t>(scan.entries.size()) - 1);
    FinishFill(fill, scan);
    ListDsoEntries(scan.entries, fill);
    ProgressClose();
}

void BuildAuxList(ObjectListFill& fill, bool filtered)
{
    ProgressOpen();
    DsoListScan scan = ScanAuxDsoTable(CurrentDsoListFilter(), filtered);
    const OpenFile aux(ViewParams.auxDsoFile[0] != '\0' ? NormalizeStoredPath(ViewParams.auxDsoFile) : std::string());
    if (aux.f == nullptr) {
        ProgressClose();
        (void)ShowMessage(std::string("Error opening file ") + ViewParams.auxDsoFile + ".", kButtonsOk);
        return;
    }
    Finish(fill, scan);
}

} // namespace

void BuildDsoDatabaseList(ObjectListFill& fill)
{
    ProgressOpen();
    DsoListScan scan = ScanDsoDatabase(CurrentDsoListFilter(), g_dsoListCatalogueOn[kMacCatalogueEntry] != 0);
    Finish(fill, scan);
}

void BuildAuxDsoListFiltered(ObjectListFill& fill) { BuildAuxList(fill, true); }
void BuildAuxDsoListAll(ObjectListFill& fill) { BuildAuxList(fill, false); }

void BuildDsoGroupList(ObjectListFill& fill)
{
    ProgressOpen();
    DsoListScan scan = ScanDsoGroups(g_dsoGroupListMask, g_dsoListCatalogueOn[kMacCatalogueEntry] != 0);
    Finish(fill, scan);
}

void RegisterDbUtilListGenerators()
{
    SetObjectListGenerator(11, BuildDsoDatabaseList);
    SetObjectListGenerator(12, BuildAuxDsoListFiltered);
    SetObjectListGenerator(13, BuildAuxDsoListAll);
    SetObjectListGenerator(14, BuildDsoGroupList);
}
