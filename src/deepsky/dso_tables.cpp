// Deep-sky tables: loading, the catalogue filter, reading one record in full.
#include "deepsky/dso_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "chart/text_helpers.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_hooks.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/global_params.h"
#include "settings/view_params.h"

std::unique_ptr<DsoRecord[]> g_dsoTable;
int32_t g_dsoCount = 0;
int32_t g_dsoTableLoaded = 0;
CatalogueZoneIndex g_dsoZoneIndex;
std::unique_ptr<DsoRecord[]> g_macTable;
int32_t g_macCount = 0;
int32_t g_macTableLoaded = 0;
CatalogueZoneIndex g_macZoneIndex;
std::unique_ptr<AuxDsoRecord[]> g_auxDsoTable;
int32_t g_auxDsoCount = 0;
int32_t g_observingListCount = 0;
DsoDetailRecord g_dsoDetail;

namespace {

constexpr char kInsufficientMemory[] =
    "Insufficient memory to run this application.\n"
    "If other programs are running, try closing one or more of them.";
constexpr int32_t kPrimaryBlockErrorCode = 109;
constexpr int32_t kMacBlockErrorCode = 108;
constexpr int32_t kFilterBlockErrorCode = 107;
constexpr int32_t kCatalogueGroupEntry = 156;   // catalogueOn entry of numbers 156 and up

void ShowMessage(const char* text)
{
    if (g_dsoHooks.showMessage != nullptr)
        g_dsoHooks.showMessage(text);
}

void ShowAllocationError(int32_t code)
{
    char text[64];
    std::snprintf(text, sizeof text, "Memory allocation error, code %d.", code);
    ShowMessage(text);
}

std::string DataFilePath(const char* name)
{
    return FindFileNoCase(".", name);
}

std::FILE* OpenDataFile(const char* name)
{
    const std::string path = DataFilePath(name);
    return OpenFileForReading(path);
}

constexpr int32_t kDayHundredths = 8640000;   // 24h in 0.01 s
constexpr int32_t kPoleTenths = 3240000;      // 90 degrees in 0.1"

// A damaged record's place off the sky (RA outside 0 to 24h, Dec beyond a
// pole) is held at the nearest edge: a table entry's place is always one the
// chart, Locate Object and the lists can use. The file keeps its bytes. True
// when the place was changed.
bool HoldPlaceOnSky(DsoRecord* r)
{
    const int32_t ra = std::clamp(r->ra, 0, kDayHundredths);
    const int32_t dec = std::clamp(r->dec, -kPoleTenths, kPoleTenths);
    if (ra == r->ra && dec == r->dec)
        return false;
    r->ra = ra;
    r->dec = dec;
    return true;
}

// Tells the user how many records of a file held a place off the sky, once
// per load.
void ReportPlacesOffTheSky(const std::string& path, int32_t count)
{
    if (count <= 0)
        return;
    const std::string text = "Error reading file " + PathToCp1252Text(path) + ": " + std::to_string(count) +
                             (count == 1 ? " object has" : " objects have") +
                             " a place off the sky (right ascension outside 0 to 24h or declination beyond a pole); " +
                             (count == 1 ? "it is" : "they are") + " shown at the nearest edge.";
    ShowMessage(text.c_str());
}

// The number of records the zone index accounts for: the largest zone end,
// as a record count (0 when every end lies in the header).
int64_t IndexedRecordCount(const CatalogueZoneIndex& index, int32_t recordSize)
{
    int64_t end = kZoneIndexBytes;
    for (int32_t z = 0; z < kZoneCount; ++z)
        end = std::max<int64_t>(end, index.values[z][kZoneValueCount - 1]);
    return (end - kZoneIndexBytes + recordSize - 1) / recordSize;
}

// The shared body of the two zone-indexed loaders. decode turns one file
// record into a table entry.
template <typename Decode>
int32_t LoadZoneIndexedTable(const char* name, int32_t recordSize, int32_t blockRecords,
                             int32_t blockErrorCode, int32_t showProgress,
                             CatalogueZoneIndex* zoneIndex, std::unique_ptr<DsoRecord[]>* table,
                             int32_t* count, Decode decode)
{
    table->reset();
    *count = 0;
    std::FILE* file = OpenDataFile(name);
    if (file == nullptr)
        return 0;
    const long size = OpenFileSize(file);
    if (size < kZoneIndexBytes || ReadCatalogueZoneIndex(file, zoneIndex) != kZoneIndexOk) {
        std::fclose(file);
        return 0;
    }
    // Only the records the index accounts for are loaded: bytes past them
    // (a file that has grown) are damage, not objects.
    const int64_t indexed = IndexedRecordCount(*zoneIndex, recordSize);
    const int64_t pastIndexed = (size - kZoneIndexBytes) - indexed * recordSize;
    const int32_t records =
        static_cast<int32_t>(std::min<int64_t>((size - kZoneIndexBytes) / recordSize, indexed));
    std::unique_ptr<DsoRecord[]> entries(new (std::nothrow) DsoRecord[records > 0 ? records : 1]);
    if (!entries) {
        ShowMessage(kInsufficientMemory);
        std::fclose(file);
        return 0;
    }
    if (std::fseek(file, kZoneIndexBytes, SEEK_SET) != 0) {
        std::fclose(file);
        return 0;
    }
    const size_t blockBytes = static_cast<size_t>(blockRecords) * recordSize;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockBytes]);
    if (!block) {
        // The records were never read: the table must not look loaded.
        ShowAllocationError(blockErrorCode);
        std::fclose(file);
        return 0;
    }
    // A load runs to its end: its progress window is the bar alone.
    if (showProgress != 0 && g_dsoHooks.barProgressOpen != nullptr)
        g_dsoHooks.barProgressOpen();
    const int32_t expectedBlocks = records / blockRecords + 1;
    int32_t filled = 0;
    int32_t blocks = 0;
    int32_t offTheSky = 0;
    while (filled < records) {
        const size_t got = std::fread(block.get(), 1, blockBytes, file);
        if (got == 0)
            break;
        const int32_t inBlock = static_cast<int32_t>(got / static_cast<size_t>(recordSize));
        for (int32_t i = 0; i < inBlock && filled < records; ++i) {
            decode(block.get() + static_cast<size_t>(i) * recordSize, &entries[filled]);
            offTheSky += HoldPlaceOnSky(&entries[filled++]) ? 1 : 0;
        }
        ++blocks;
        if (showProgress != 0 && g_dsoHooks.barProgressSet != nullptr)
            g_dsoHooks.barProgressSet(static_cast<float>(blocks) / static_cast<float>(expectedBlocks));
        if (got < blockBytes)
            break;
    }
    if (showProgress != 0 && g_dsoHooks.barProgressSet != nullptr)
        g_dsoHooks.barProgressSet(1.0f);
    std::fclose(file);
    ReportPlacesOffTheSky(name, offTheSky);
    // The zone index ends where the last record does: fewer records than
    // that (a file cut short, a bad copy) or an index pointing past them
    // means a damaged file. The records that are there stay usable, so the
    // table loads; the user is told once, for this load.
    if (indexed != filled) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Error reading file %s: %d of the %lld objects its index lists could be read.",
                      name, filled, static_cast<long long>(indexed));
        ShowMessage(text);
    } else if (pastIndexed > 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Error reading file %s: %lld %s past the %lld objects its index lists %s not loaded.", name,
                      static_cast<long long>(pastIndexed), pastIndexed == 1 ? "byte" : "bytes",
                      static_cast<long long>(indexed), pastIndexed == 1 ? "was" : "were");
        ShowMessage(text);
    }
    *table = std::move(entries);
    *count = filled;
    return 1;
}

// Identity bit 7 on the first record carrying each moved label's designation.
void MarkMovedLabels(DsoRecord* table, int32_t count, bool macOnly)
{
    if (g_dsoHooks.movedLabelCount == nullptr || g_dsoHooks.movedLabelDesignation == nullptr)
        return;
    const int32_t moved = g_dsoHooks.movedLabelCount();
    for (int32_t m = 0; m < moved; ++m) {
        const PackedDesignation d = g_dsoHooks.movedLabelDesignation(m);
        if (macOnly && d.catalogue() != kCatMac)
            continue;
        for (int32_t i = 0; i < count; ++i) {
            if (table[i].designation == d) {
                table[i].identity |= kIdLabelMoved;
                break;
            }
        }
    }
}

void CloseProgress(int32_t showProgress)
{
    if (showProgress != 0 && g_dsoHooks.barProgressClose != nullptr)
        g_dsoHooks.barProgressClose();
}

bool CataloguePasses(uint8_t catalogue)
{
    const int32_t entry = catalogue < kCatalogueGroupEntry ? catalogue : kCatalogueGroupEntry;
    return ViewParams.catalogueOn[entry] != 0;
}

// Copies a 21-character text designation, terminated and cut after its last
// printing character.
void CopyTextDesignation(char* out, const char* field)
{
    std::memcpy(out, field, kAuxDesignationFieldSize);
    out[kAuxDesignationFieldSize] = '\0';
    TrimRight(out, kAuxDesignationFieldSize);
}

// Reads recordSize bytes at offset of a data file opened by name.
bool ReadRecordAt(const std::string& path, long offset, uint8_t* out, size_t recordSize)
{
    if (path.empty())
        return false;
    std::FILE* file = OpenFileForReading(path);
    if (file == nullptr)
        return false;
    const bool ok = std::fseek(file, offset, SEEK_SET) == 0 &&
                    std::fread(out, 1, recordSize, file) == recordSize;
    std::fclose(file);
    return ok;
}

void ClearDetail(DsoDetailRecord* detail)
{
    for (char* text : detail->designations)
        text[0] = '\0';
}

}  // namespace

int32_t CountListedDsos()
{
    int32_t n = 0;
    for (int32_t i = 0; g_dsoTable && i < g_dsoCount; ++i)
        n += (g_dsoTable[i].identity & kIdOnList) != 0 ? 1 : 0;
    for (int32_t i = 0; g_macTable && i < g_macCount; ++i)
        n += (g_macTable[i].identity & kIdOnList) != 0 ? 1 : 0;
    for (int32_t i = 0; g_auxDsoTable && i < g_auxDsoCount; ++i)
        n += (g_auxDsoTable[i].base.identity & kIdOnList) != 0 ? 1 : 0;
    return n;
}

int32_t LoadDsoDataTable(int32_t showProgress)
{
    g_dsoTableLoaded = 0;
    const int32_t ok = LoadZoneIndexedTable(
        kDsoDataFileName, kDsoFileRecordSize, kDsoBlockRecords, kPrimaryBlockErrorCode,
        showProgress, &g_dsoZoneIndex, &g_dsoTable, &g_dsoCount,
        [](const uint8_t* in, DsoRecord* out) {
            DecodeDsoRecordHead(in, out);
            std::memcpy(out->designation.bytes, in + 20, kPackedDesignationSize);
            out->typeByte = static_cast<uint8_t>(out->typeByte & ~kTypeDrawn);
        });
    if (ok != 0) {
        MarkMovedLabels(g_dsoTable.get(), g_dsoCount, false);
        g_dsoTableLoaded = 1;
    }
    // Each load recounts the listed objects instead of adding to a stale count.
    g_observingListCount = CountListedDsos();
    CloseProgress(showProgress);
    return ok;
}

int32_t LoadMacDataTable(int32_t showProgress)
{
    g_macTableLoaded = 0;
    const int32_t ok = LoadZoneIndexedTable(
        kMacDataFileName, kMacFileRecordSize, kMacBlockRecords, kMacBlockErrorCode, showProgress,
        &g_macZoneIndex, &g_macTable, &g_macCount, [](const uint8_t* in, DsoRecord* out) {
            DecodeDsoRecordHead(in, out);
            std::memcpy(out->designation.bytes, in + 22, kPackedDesignationSize);
            out->typeByte = static_cast<uint8_t>(out->typeByte & ~kTypeDrawn);
        });
    if (ok != 0) {
        g_macTableLoaded = 1;
        UpdateDsoDrawnFlags(kTableMac, -1);
        UpdateDsoLabelFlags(kTableMac, -1);
        MarkMovedLabels(g_macTable.get(), g_macCount, true);
    } else {
        GlobalParams.showAnonymousCatalogue = 0;
    }
    g_observingListCount = CountListedDsos();
    CloseProgress(showProgress);
    return ok;
}

void LoadAuxDsoTable(int32_t force)
{
    g_auxDsoTable.reset();
    g_auxDsoCount = 0;
    const std::string path = NormalizeStoredPath(ViewParams.auxDsoFile);
    if (force != 0 || (ViewParams.showAuxiliaryDsos != 0 && !path.empty())) {
        std::FILE* file = OpenFileForReading(path);
        if (file != nullptr) {
            const long size = OpenFileSize(file);
            // A record's number is its index in the file and must fit the
            // identity's record field: records beyond that are not loaded.
            const int32_t records =
                size > 0 ? static_cast<int32_t>(std::min<long>(size / kAuxFileRecordSize, kMaxDsoRecordNumber + 1L))
                         : 0;
            std::unique_ptr<AuxDsoRecord[]> table(
                new (std::nothrow) AuxDsoRecord[records > 0 ? records : 1]);
            if (table && std::fseek(file, 0, SEEK_SET) == 0) {
                int32_t n = 0;
                int32_t offTheSky = 0;
                uint8_t bytes[kAuxFileRecordSize];
                while (n < records && std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
                    AuxDsoFileRecord r;
                    DecodeAuxDsoFileRecord(bytes, &r);
                    AuxDsoRecord& m = table[n];
                    m.base = r.base;
                    m.base.designation = PackedDesignation{};
                    m.base.typeByte = static_cast<uint8_t>(m.base.typeByte & ~kTypeDrawn);
                    // The stored record field is replaced, not merged: the
                    // table index is the only record number that holds.
                    m.base.identity = WithRecordNumber(r.base.identity, static_cast<uint32_t>(n));
                    offTheSky += HoldPlaceOnSky(&m.base) ? 1 : 0;
                    m.constellation = static_cast<uint8_t>(ConstellationOfWord(r.designationWord));
                    std::memcpy(m.firstDesignation, r.designations[0], kAuxDesignationFieldSize);
                    m.firstDesignation[kAuxDesignationFieldSize] = '\0';
                    ++n;
                }
                g_auxDsoTable = std::move(table);
                g_auxDsoCount = n;
                ReportPlacesOffTheSky(path, offTheSky);
            }
            std::fclose(file);
        }
    }
    g_observingListCount = CountListedDsos();
    UpdateDsoDrawnFlags(kTableAuxiliary, -1);
    UpdateDsoLabelFlags(kTableAuxiliary, -1);
}

void ApplyCatalogueFilter()
{
    if (!g_dsoTable)
        return;
    if (g_catalogueFilterActive == 0) {
        for (int32_t i = 0; i < g_dsoCount; ++i)
            g_dsoTable[i].identity |= kIdCatalogueOn;
        return;
    }
    std::vector<uint8_t> desigs;
    const std::string desigPath = DataFilePath(kDsoDesignationsFileName);
    if (desigPath.empty())
        return;
    if (!ReadWholeFile(desigPath, &desigs)) {
        char text[64];
        std::snprintf(text, sizeof text, "Error reading file %s", kDsoDesignationsFileName);
        ShowMessage(text);
        return;
    }
    const uint32_t desigCount = static_cast<uint32_t>(desigs.size() / kPackedDesignationSize);

    std::FILE* file = OpenDataFile(kDsoDataFileName);
    if (file == nullptr)
        return;
    if (std::fseek(file, kZoneIndexBytes, SEEK_SET) != 0) {
        std::fclose(file);
        return;
    }
    const size_t blockBytes = static_cast<size_t>(kDsoBlockRecords) * kDsoFileRecordSize;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockBytes]);
    if (!block) {
        ShowAllocationError(kFilterBlockErrorCode);
        std::fclose(file);
        return;
    }
    int32_t i = 0;
    while (i < g_dsoCount) {
        const size_t got = std::fread(block.get(), 1, blockBytes, file);
        const int32_t inBlock = static_cast<int32_t>(got / kDsoFileRecordSize);
        for (int32_t k = 0; k < inBlock && i < g_dsoCount; ++k, ++i) {
            const uint8_t* rec = block.get() + static_cast<size_t>(k) * kDsoFileRecordSize;
            DsoRecord& entry = g_dsoTable[i];
            entry.identity &= ~kIdCatalogueOn;
            bool passes = CataloguePasses(rec[20]);
            const uint32_t word = GetU32(rec + 27);
            const int32_t alternates = DesignationCountOfWord(word) - 1;
            const uint32_t first = AlternateIndexOfWord(word);
            // The alternates' index comes from the file: entries beyond the
            // designation file are not there to be looked at.
            for (int32_t a = 0; !passes && a < alternates; ++a) {
                const uint32_t at = first + static_cast<uint32_t>(a);
                if (at >= desigCount)
                    break;
                passes = CataloguePasses(desigs[static_cast<size_t>(at) * kPackedDesignationSize]);
            }
            if (passes)
                entry.identity |= kIdCatalogueOn;
        }
        if (got < blockBytes)
            break;
    }
    std::fclose(file);
}

namespace {
// The detail fields that the primary and auxiliary file records share.
template <typename FileRecord>
void CopyDetailFields(const FileRecord& r, DsoDetailRecord* detail)
{
    std::memcpy(detail->classText, r.classText, sizeof detail->classText);
    detail->detailA = r.detailA;
    detail->detailB = r.detailB;
    detail->detailC = r.detailC;
    detail->dataSource = r.dataSource;
    detail->bMinusV = r.bMinusV;
    detail->carried = r.carried;
    detail->radialVelocity = r.radialVelocity;
}
}  // namespace

void FillPrimaryDetail(const DsoFileRecord& r, const uint8_t* alternates, size_t alternateEntries,
                       DsoDetailRecord* detail)
{
    detail->base = r.base;
    detail->designationWord = r.designationWord;
    detail->constellation = ConstellationOfWord(r.designationWord);
    CopyDetailFields(r, detail);
    DecodeDesignation(r.base.designation, detail->designations[0], 0);
    int32_t count = 1;
    const int32_t n = DesignationCountOfWord(r.designationWord);
    for (int32_t i = 1; i < n && i < kMaxDsoDesignations && static_cast<size_t>(i - 1) < alternateEntries; ++i) {
        PackedDesignation alt;
        std::memcpy(alt.bytes, alternates + static_cast<size_t>(i - 1) * kPackedDesignationSize,
                    kPackedDesignationSize);
        DecodeDesignation(alt, detail->designations[i], 0);
        ++count;
    }
    detail->designationCount = count;
}

void FillMacDetail(const MacFileRecord& r, DsoDetailRecord* detail)
{
    detail->base = r.base;
    detail->carried = r.carried;
    DecodeDesignation(r.base.designation, detail->designations[0], 0);
    detail->designationCount = 1;
    std::memcpy(detail->classText, r.classText, sizeof detail->classText);
    detail->dataSource = r.dataSource;
    detail->constellation = r.constellation;
    detail->designationWord = 0;
    detail->detailA = 0;
    detail->detailB = 0;
    detail->detailC = 0;
    detail->bMinusV = kNoColourIndex;
    detail->radialVelocity = kNoRadialVelocity;
}

void FillAuxDetail(const AuxDsoFileRecord& r, DsoDetailRecord* detail)
{
    detail->base = r.base;
    // An auxiliary object has no packed designation: none may linger from
    // the object read before.
    detail->base.designation = PackedDesignation{};
    std::memset(detail->base.designation.bytes, kDesignationFill, kPackedDesignationSize);
    detail->constellation = ConstellationOfWord(r.designationWord);
    detail->designationWord = r.designationWord;
    int32_t count = DesignationCountOfWord(r.designationWord);
    if (count > kAuxTextDesignations)
        count = kAuxTextDesignations;
    detail->designationCount = count;
    for (int32_t i = 0; i < count; ++i)
        CopyTextDesignation(detail->designations[i], r.designations[i]);
    CopyDetailFields(r, detail);
}

int32_t ReadDsoRecord(int32_t recordNumber, int32_t source, DsoDetailRecord* detail)
{
    ClearDetail(detail);
    if (recordNumber < 0)
        return 0;
    if (source == kSourceAuxiliary) {
        const std::string path = NormalizeStoredPath(ViewParams.auxDsoFile);
        uint8_t bytes[kAuxFileRecordSize];
        if (path.empty() ||
            !ReadRecordAt(path, static_cast<long>(recordNumber) * kAuxFileRecordSize, bytes,
                          sizeof bytes))
            return 0;
        AuxDsoFileRecord r;
        DecodeAuxDsoFileRecord(bytes, &r);
        if (DsoTypeOf(r.base.typeByte) == kDsoGroupMarker)
            return 0;
        FillAuxDetail(r, detail);
        return 1;
    }
    if (source == kSourceMac) {
        uint8_t bytes[kMacFileRecordSize];
        if (!ReadRecordAt(DataFilePath(kMacDataFileName),
                          kZoneIndexBytes + static_cast<long>(recordNumber) * kMacFileRecordSize,
                          bytes, sizeof bytes))
            return 0;
        MacFileRecord r;
        DecodeMacFileRecord(bytes, &r);
        FillMacDetail(r, detail);
        return 1;
    }
    if (source != kSourcePrimary)
        return 0;
    uint8_t bytes[kDsoFileRecordSize];
    if (!ReadRecordAt(DataFilePath(kDsoDataFileName),
                      kZoneIndexBytes + static_cast<long>(recordNumber) * kDsoFileRecordSize,
                      bytes, sizeof bytes))
        return 0;
    DsoFileRecord r;
    DecodeDsoFileRecord(bytes, &r);
    if (DsoTypeOf(r.base.typeByte) == kDsoGroupMarker)
        return 0;
    // The alternates: as many of the record's entries of dsodesigs.bin as
    // the file holds.
    uint8_t alternates[kMaxDsoDesignations * kPackedDesignationSize];
    size_t got = 0;
    const int32_t n = DesignationCountOfWord(r.designationWord);
    if (n > 1) {
        const std::string path = DataFilePath(kDsoDesignationsFileName);
        std::FILE* file = OpenFileForReading(path);
        if (file != nullptr) {
            const long at = static_cast<long>(AlternateIndexOfWord(r.designationWord)) *
                            kPackedDesignationSize;
            const size_t wanted = static_cast<size_t>(std::min(n, kMaxDsoDesignations) - 1);
            if (std::fseek(file, at, SEEK_SET) == 0)
                got = std::fread(alternates, kPackedDesignationSize, wanted, file);
            std::fclose(file);
        }
    }
    FillPrimaryDetail(r, alternates, got, detail);
    return 1;
}

void JoinDsoDesignations(char* out, int32_t maxLength)
{
    int32_t length = 0;
    out[0] = '\0';
    const int32_t count = g_dsoDetail.designationCount < kMaxDsoDesignations
                              ? g_dsoDetail.designationCount
                              : kMaxDsoDesignations;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = static_cast<int32_t>(std::strlen(g_dsoDetail.designations[i]));
        if (length + n + 2 > maxLength)
            break;
        std::memcpy(out + length, g_dsoDetail.designations[i], static_cast<size_t>(n));
        out[length + n] = ' ';
        out[length + n + 1] = ' ';
        length += n + 2;
        out[length] = '\0';
    }
}

void FreeDsoTables()
{
    g_dsoTable.reset();
    g_dsoCount = 0;
    g_dsoTableLoaded = 0;
    g_macTable.reset();
    g_macCount = 0;
    g_macTableLoaded = 0;
    g_auxDsoTable.reset();
    g_auxDsoCount = 0;
    g_observingListCount = 0;
    g_dsoZoneIndex = CatalogueZoneIndex{};
    g_macZoneIndex = CatalogueZoneIndex{};
}
