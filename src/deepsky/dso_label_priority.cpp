// Label catalogue priority: tables, DSOLabelOrder.bin, the promotion, the
// rebuild of the deep-sky files and the priority dialog.
#include "deepsky/dso_label_priority.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "chart/render_pass.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/observing_list.h"
#include "deepsky/zone_index.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/view_params.h"

namespace {

// Chooses which of an object's designations is its primary one, the one used as its label, by a
// ranking of catalogues kept for each of five object classes. The fixed tables give the default
// ranking, and the order arrays hold indices into them, which the dialog edits and
// DSOLabelOrder.bin stores. A rebuild turns the orders into catalogue lists, swaps the best-ranked
// alternate into each record in memory, and then replaces dsodata.bin and dsodesigs.bin as a pair.
// Afterwards it rekeys moved labels, reloads the primary table with its display flags, and saves
// the order file last.
const LabelCatalogueEntry kGalaxyTable[32] = {
    {101, "Messier"}, {105, "NGC"}, {70, "IC"}, {140, "UGC"}, {139, "UGCA"}, {41, "CGCG"}, {49, "ESO"},
    {25, "Arp"}, {63, "Hickson"}, {97, "MCG"}, {95, "Markarian"}, {81, "KUG"}, {50, "Fairall"}, {74, "Kara"},
    {145, "VCC"}, {23, "Arakelian"}, {75, "Kaz"}, {116, "Pox"}, {125, "SBS"}, {135, "Tol"}, {142, "UM"},
    {149, "VV"}, {151, "Wein"}, {4, "SW, ZW"}, {19, "Arp-Madore"}, {20, "Andromeda I-IV"}, {44, "DDO"},
    {71, "Iras"}, {85, "Leo I, II"}, {94, "Maffei"}, {21, "Anonymous"}, {112, "PGC"}};
const LabelCatalogueEntry kGlobularTable[21] = {
    {101, "Messier"}, {105, "NGC"}, {70, "IC"}, {49, "ESO"}, {122, "Ruprecht"}, {92, "Lynga"}, {147, "VdB-Ha"},
    {107, "Palomar"}, {16, "ACH"}, {33, "Bol"}, {32, "Bol D"}, {39, "CCS85"}, {54, "G"}, {78, "KMHK"},
    {91, "LW"}, {104, "NBol"}, {123, "S73"}, {129, "SL"}, {133, "Terzan"}, {137, "Ton"}, {148, "VdB"}};
const LabelCatalogueEntry kOpenClusterTable[26] = {
    {101, "Messier"}, {105, "NGC"}, {70, "IC"}, {49, "ESO"}, {43, "Czernik"}, {42, "Cr"}, {138, "Trumpler"},
    {132, "Stock"}, {60, "Harvard"}, {98, "Melotte"}, {122, "Ruprecht"}, {28, "Berkeley"}, {92, "Lynga"},
    {147, "VdB-Ha"}, {27, "Basel"}, {29, "Biurakan"}, {31, "Bochum"}, {46, "DoDz"}, {47, "Dolidze"},
    {58, "Haffner"}, {65, "Hogg"}, {77, "King"}, {80, "Kron"}, {88, "Lindsay"}, {89, "Loden"}, {113, "Pismis"}};
const LabelCatalogueEntry kPlanetaryTable[36] = {
    {101, "Messier"}, {105, "NGC"}, {70, "IC"}, {49, "ESO"}, {151, "Wein"}, {71, "Iras"}, {128, "Sharpless"},
    {83, "LBN"}, {55, "Gum"}, {102, "Minkowski"}, {120, "RCW"}, {15, "Abell"}, {38, "Cannon"}, {62, "Henize"},
    {124, "Sanduleak"}, {154, "Wray"}, {79, "Kohoutek"}, {59, "Haro"}, {68, "Hubble"}, {72, "Jonckheere"},
    {90, "Longmore"}, {99, "Menzel"}, {100, "Merrill"}, {103, "Nassau"}, {108, "Peim-Batz"}, {109, "Peim-Cost"},
    {111, "Perek"}, {127, "Shapley"}, {134, "The"}, {144, "Vandervort"}, {150, "Vyssotsky"}, {73, "Jones"},
    {110, "Pease"}, {126, "Shane"}, {114, "PK"}, {115, "PNG"}};
const LabelCatalogueEntry kBrightNebulaTable[14] = {
    {101, "Messier"}, {105, "NGC"}, {70, "IC"}, {148, "VdB"}, {61, "HenizeN"}, {40, "Ced"}, {128, "Sharpless"},
    {83, "LBN"}, {55, "Gum"}, {102, "Minkowski"}, {120, "RCW"}, {15, "Abell"}, {114, "PK"}, {115, "PNG"}};

// Indexed by label class, like the two arrays below it, so all three must keep the same class
// order. A changed table length must also be carried into this list, the matching order array and
// the order file, whose layout follows these sizes.
constexpr int32_t kClassSizes[kLabelClassCount] = {32, 21, 26, 36, 14};
const LabelCatalogueEntry* const kTables[kLabelClassCount] = {kGalaxyTable, kGlobularTable, kOpenClusterTable,
                                                              kPlanetaryTable, kBrightNebulaTable};
const char* const kClassTypeNames[kLabelClassCount] = {"Galaxy", "Globular Cluster", "Open Cluster",
                                                       "Planetary Nebula", "Bright Nebula"};

// "SW, ZW" stands for the whole run of catalogues 4 to 13 in the galaxy class.
constexpr int32_t kZwickyFirst = 4;
// Only the first number of the run stands in the galaxy table, so Matches has to widen it: a
// designation of catalogue 9 ranks where entry 4 stands.
constexpr int32_t kZwickyLast = 13;

constexpr char kDataKept[] = "dsodata.old";
constexpr char kDesigsKept[] = "dsodesigs.old";
// Byte offsets within a dsodata.bin record. The first byte of the primary designation is its
// catalogue number; the word holds the designation count and the index of the first alternate in
// dsodesigs.bin.
constexpr int32_t kPrimaryOffset = 20;
constexpr int32_t kWordOffset = 27;
// Sets only how often the progress bar moves; the result does not depend on it.
constexpr int32_t kRebuildBlockRecords = 8474;

// Set when the old dsodata.bin could not be put back: its kept copy stays.
bool g_keepOldData = false;

// With n values, all in range and none repeated, each index must occur exactly once. For n = 3,
// {2, 0, 1} passes, while {0, 2, 2} fails at the second 2.
bool IsPermutation(const int32_t* order, int32_t n)
{
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
        if (order[i] < 0 || order[i] >= n || seen[static_cast<size_t>(order[i])])
            return false;
        seen[static_cast<size_t>(order[i])] = true;
    }
    return true;
}

// The default order is the identity, entry i at place i, because the tables are already written in
// default priority. The class must be valid, as it is used as an index unchecked.
void SetDefaultOrder(int32_t labelClass)
{
    int32_t* order = LabelOrder(labelClass);
    for (int32_t i = 0; i < kClassSizes[labelClass]; ++i)
        order[i] = i;
}

// Tells whether a designation's catalogue falls under a ranking entry. The widening works one way
// and in the galaxy class only: catalogue 7 matches entry 4, but catalogue 4 does not match an
// entry 7.
bool Matches(int32_t labelClass, int32_t catalogue, int32_t entry)
{
    if (catalogue == entry)
        return true;
    return labelClass == kLabelClassGalaxy && entry == kZwickyFirst && catalogue >= kZwickyFirst &&
           catalogue <= kZwickyLast;
}

void Report(const char* text) { (void)ShowMessage(text, kButtonsOk); }

void RemoveQuietly(const char* path)
{
    // Passing an error code keeps remove from throwing, so a file that is absent or locked does
    // not interrupt the clean-up.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Keeps a second name for an existing file (a hard link, or a copy where
// links are not possible) so it can be put back after a failed replace.
bool KeepCopy(const std::string& from, const char* kept)
{
    // Both ways of making the copy fail when the target name exists, so a leftover from an earlier
    // run has to go first.
    RemoveQuietly(kept);
    std::error_code ec;
    // A link is enough as a backup because the commit puts a new file under the old name instead
    // of writing into the old one, whose contents stay reachable through the kept name.
    std::filesystem::create_hard_link(from, kept, ec);
    if (!ec)
        return true;
    ec.clear();
    return std::filesystem::copy_file(from, kept, ec) && !ec;
}

// Leaves a complete new file waiting for Commit and does not touch the old one. Empty data skips
// fwrite, whose zero count needs no buffer, and a short write stops before Finish.
bool WriteAndFinish(AtomicFileWriter* writer, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = writer->Open();
    return f != nullptr && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size()) &&
           writer->Finish() == kWriteOk;
}

// The rebuild runs to its end: its progress window is the bar alone.
void ProgressSet(float fraction)
{
    if (g_dsoHooks.barProgressSet != nullptr)
        g_dsoHooks.barProgressSet(fraction);
}

// Gives moved labels keyed by a primary designation that changed the new
// designation, so a relabelled object keeps its hand-placed label.
void RekeyMovedLabels(const std::vector<DesignationSwap>& swaps)
{
    // Reading and writing the list need all three hooks, so without any one of them the labels
    // keep their keys.
    if (g_dsoHooks.movedLabelCount == nullptr || g_dsoHooks.movedLabelDesignation == nullptr ||
        g_dsoHooks.setMovedLabelDesignation == nullptr || swaps.empty())
        return;
    const int32_t count = g_dsoHooks.movedLabelCount();
    for (int32_t i = 0; i < count; ++i) {
        const PackedDesignation d = g_dsoHooks.movedLabelDesignation(i);
        // The swaps come from dsodata.bin alone, so labels keyed by a MAC designation are left as
        // they are.
        if (d.catalogue() == kCatMac)
            continue;
        for (const DesignationSwap& s : swaps) {
            if (s.first == d) {
                g_dsoHooks.setMovedLabelDesignation(i, s.second);
                // One label takes at most one swap. With swaps A to B and B to C, a label keyed A
                // becomes B and is not carried on to C.
                break;
            }
        }
    }
}

// The rewrite of the two files; the caller reports and cleans up.
RebuildStatus RewriteFiles(std::vector<DesignationSwap>* swaps)
{
    // Read once at the start, so every record is ranked by the same order.
    const LabelPriorityLists lists = CurrentLabelPriorityLists();
    const std::string desigPath = FindFileNoCase(".", kDsoDesignationsFileName);
    const std::string dataPath = FindFileNoCase(".", kDsoDataFileName);
    if (desigPath.empty() || dataPath.empty())
        return kRebuildCannotOpen;
    std::vector<uint8_t> designations;
    // This failure gets a message of its own, and the caller's general message follows it.
    if (!ReadWholeFile(desigPath, &designations)) {
        char text[64];
        std::snprintf(text, sizeof text, "Error reading file %s", kDsoDesignationsFileName);
        Report(text);
        return kRebuildShortRead;
    }
    std::vector<uint8_t> data;
    if (!ReadWholeFile(dataPath, &data))
        return kRebuildCannotOpen;
    // A file smaller than its zone index would make the unsigned subtraction below wrap round to a
    // huge record count.
    if (data.size() < static_cast<size_t>(kZoneIndexBytes))
        return kRebuildShortRead;
    const uint32_t count = static_cast<uint32_t>(designations.size() / kPackedDesignationSize);
    // Only whole designations and whole records change; trailing bytes stay.
    const int64_t records = static_cast<int64_t>((data.size() - kZoneIndexBytes) / kDsoFileRecordSize);
    if (g_dsoHooks.barProgressOpen != nullptr)
        g_dsoHooks.barProgressOpen();
    // The extra block takes the remainder: 20000 records give 3 blocks of 8474, 8474 and 3052. For
    // an exact multiple, or no records at all, the last block is empty and is skipped, but the bar
    // still reaches 1.
    const int64_t blocks = records / kRebuildBlockRecords + 1;
    for (int64_t b = 0; b < blocks; ++b) {
        const int64_t first = b * kRebuildBlockRecords;
        const int64_t n = std::min<int64_t>(kRebuildBlockRecords, records - first);
        if (n > 0)
            (void)ApplyLabelPriority(data.data() + kZoneIndexBytes + first * kDsoFileRecordSize, n,
                                     designations.data(), count, lists, swaps);
        ProgressSet(static_cast<float>(b + 1) / static_cast<float>(blocks));
    }
    if (g_dsoHooks.barProgressClose != nullptr)
        g_dsoHooks.barProgressClose();
    // Both new files are written and finished (on the disk, with the old
    // files' permissions) before either replaces its old file; a writer that
    // is not committed removes its temporary file when it goes.
    AtomicFileWriter dataWriter(dataPath);
    AtomicFileWriter desigWriter(desigPath);
    // A full disk shows itself here, while both old files are still in place under their own
    // names.
    if (!WriteAndFinish(&dataWriter, data) || !WriteAndFinish(&desigWriter, designations))
        return kRebuildWriteFailed;
    // Both kept copies must exist before the first commit, since that commit takes the old
    // dsodata.bin away from its name.
    if (!KeepCopy(dataPath, kDataKept) || !KeepCopy(desigPath, kDesigsKept))
        return kRebuildCannotOpen;
    if (dataWriter.Commit() != kWriteOk)
        return kRebuildWriteFailed;
    // From here the new dsodata.bin stands beside the old dsodesigs.bin. If a record went from NGC
    // to Messier, its alternate slot would still say Messier and the NGC designation would be in
    // neither file, so the first replacement has to be undone.
    if (desigWriter.Commit() != kWriteOk) {
        // Put the first file back so the pair still matches.
        if (!ReplaceFileByRename(kDataKept, dataPath)) {
            // Stops the caller from deleting dsodata.old, which is now the only copy that matches
            // the old dsodesigs.bin.
            g_keepOldData = true;
            Report("The previous dsodata.bin could not be restored; it is kept as dsodata.old.");
        }
        return kRebuildWriteFailed;
    }
    return kRebuildOk;
}

}  // namespace

// Each order array lists table indices, highest priority first. Until an order is set they hold
// zeros, which is no permutation, and CurrentLabelPriorityLists then falls back to the table
// order.
int32_t g_galaxyLabelOrder[32];
int32_t g_globularLabelOrder[21];
int32_t g_openClusterLabelOrder[26];
int32_t g_planetaryLabelOrder[36];
int32_t g_brightNebulaLabelOrder[14];

// Gives 0 for a class out of range, so a loop over the entries does nothing.
int32_t LabelClassSize(int32_t labelClass)
{
    return (labelClass >= 0 && labelClass < kLabelClassCount) ? kClassSizes[labelClass] : 0;
}

const LabelCatalogueEntry* LabelCatalogueTable(int32_t labelClass)
{
    return (labelClass >= 0 && labelClass < kLabelClassCount) ? kTables[labelClass] : nullptr;
}

const char* LabelClassTypeName(int32_t labelClass)
{
    return (labelClass >= 0 && labelClass < kLabelClassCount) ? kClassTypeNames[labelClass] : "";
}

// Several types can share one ranking, such as single, double and multiple galaxies. Types without
// a ranking give -1, and FindDesignationToPromote then leaves their records alone.
int32_t LabelClassOfType(int32_t type)
{
    switch (type) {
    case kDsoGalaxy:
    case kDsoDoubleGalaxy:
    case kDsoMultiGalaxy:
        return kLabelClassGalaxy;
    case kDsoGlobularCluster:
        return kLabelClassGlobular;
    case kDsoOpenCluster:
        return kLabelClassOpenCluster;
    case kDsoPlanetaryNebula:
        return kLabelClassPlanetary;
    case kDsoSupernovaRemnant:
    case kDsoBrightNebula:
        return kLabelClassBrightNebula;
    default:
        return -1;
    }
}

// The default branch answers for any other value too, so a wrong class yields the 14-entry bright
// nebula array instead of an error. Callers that take a class from outside must check it first.
int32_t* LabelOrder(int32_t labelClass)
{
    switch (labelClass) {
    case kLabelClassGalaxy:
        return g_galaxyLabelOrder;
    case kLabelClassGlobular:
        return g_globularLabelOrder;
    case kLabelClassOpenCluster:
        return g_openClusterLabelOrder;
    case kLabelClassPlanetary:
        return g_planetaryLabelOrder;
    default:
        return g_brightNebulaLabelOrder;
    }
}

void SetDefaultLabelOrders()
{
    for (int32_t c = 0; c < kLabelClassCount; ++c)
        SetDefaultOrder(c);
}

// Writes the version and then the five orders end to end, without counts or separators: 4 + 4 *
// (32 + 21 + 26 + 36 + 14) = 520 bytes. The globular order, for example, starts at 4 + 4 * 32 =
// 132. DecodeDsoLabelOrder relies on the same class order and sizes.
std::vector<uint8_t> EncodeDsoLabelOrder()
{
    std::vector<uint8_t> bytes(kLabelOrderFileBytes, 0);
    PutI32(bytes.data(), kLabelOrderVersion);
    size_t offset = 4;
    for (int32_t c = 0; c < kLabelClassCount; ++c) {
        const int32_t* order = LabelOrder(c);
        for (int32_t i = 0; i < kClassSizes[c]; ++i, offset += 4)
            PutI32(bytes.data() + offset, order[i]);
    }
    return bytes;
}

// Takes over the classes one by one, so a file that ends early has already set the classes before
// the break and leaves the later ones untouched. A caller that wants defined orders in that case
// sets the defaults first, as OnInitDialog does.
LabelOrderFileStatus DecodeDsoLabelOrder(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return kLabelOrderShort;
    if (GetI32(bytes.data()) != kLabelOrderVersion)
        return kLabelOrderBadVersion;
    size_t offset = 4;
    for (int32_t c = 0; c < kLabelClassCount; ++c) {
        const size_t need = static_cast<size_t>(kClassSizes[c]) * 4;
        if (offset + need > bytes.size())
            return kLabelOrderShort;
        int32_t read[kLabelOrderMaxEntries];
        for (int32_t i = 0; i < kClassSizes[c]; ++i)
            read[i] = GetI32(bytes.data() + offset + 4 * static_cast<size_t>(i));
        offset += need;
        // A list that is not a permutation would index outside the table or
        // lose catalogues: that class keeps its table order.
        if (IsPermutation(read, kClassSizes[c]))
            std::memcpy(LabelOrder(c), read, need);
        else
            SetDefaultOrder(c);
    }
    return kLabelOrderOk;
}

LabelOrderFileStatus ReadDsoLabelOrder()
{
    // The lookup ignores letter case, so a file whose name is spelled in capitals is found as
    // well.
    const std::string path = FindFileNoCase(".", kLabelOrderFileName);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadWholeFile(path, &bytes))
        return kLabelOrderCannotOpen;
    return DecodeDsoLabelOrder(bytes);
}

LabelOrderFileStatus WriteDsoLabelOrder()
{
    // Writes to the file already there under its own spelling, so a case-sensitive disk does not
    // end up with two order files.
    const std::string existing = FindFileNoCase(".", kLabelOrderFileName);
    const AtomicWriteStatus status =
        WriteFileAtomically(existing.empty() ? std::string(kLabelOrderFileName) : existing, EncodeDsoLabelOrder());
    if (status == kWriteOk)
        return kLabelOrderOk;
    return status == kWriteCannotCreate ? kLabelOrderCannotOpen : kLabelOrderWriteFailed;
}

// Turns table indices into catalogue numbers, the form the matching needs. A galaxy order starting
// 2, 0, 1 gives 70, 105 and 101 only after the table is consulted: index 2 is IC (70), then 0 is
// Messier (101) and 1 is NGC (105). An invalid order falls back to the table order for that class
// alone.
LabelPriorityLists CurrentLabelPriorityLists()
{
    LabelPriorityLists lists;
    for (int32_t c = 0; c < kLabelClassCount; ++c) {
        const int32_t* order = LabelOrder(c);
        const bool valid = IsPermutation(order, kClassSizes[c]);
        for (int32_t i = 0; i < kClassSizes[c]; ++i)
            lists.byClass[c].push_back(kTables[c][valid ? order[i] : i].catalogue);
    }
    return lists;
}

LabelPriorityLists DefaultLabelPriorityLists()
{
    LabelPriorityLists lists;
    for (int32_t c = 0; c < kLabelClassCount; ++c)
        for (int32_t i = 0; i < kClassSizes[c]; ++i)
            lists.byClass[c].push_back(kTables[c][i].catalogue);
    return lists;
}

// Walks the ranking from the top and returns the dsodesigs.bin index of the alternate to promote,
// or -1 when the record should stay. Take primary NGC (105) with alternates UGC (140) and Messier
// (101) from index 500: at the top entry 101 the primary fails, index 500 fails and 501 matches,
// so 501 is returned.
int64_t FindDesignationToPromote(const uint8_t* record, const uint8_t* designations, uint32_t count,
                                 const LabelPriorityLists& lists)
{
    const uint32_t word = GetU32(record + kWordOffset);
    const int32_t n = DesignationCountOfWord(word);
    // The count includes the primary designation, so 1 means that there is no alternate to choose.
    if (n <= 1)
        return -1;
    const int32_t primary = record[kPrimaryOffset];
    if (primary >= kFirstUnrankedCatalogue)
        return -1;
    const int32_t labelClass = LabelClassOfType(DsoTypeOf(record[8]));
    if (labelClass < 0)
        return -1;
    // Held in 64 bits so that the sum in the range check cannot wrap and let a bad index through.
    const uint64_t first = AlternateIndexOfWord(word);
    const uint64_t alternates = static_cast<uint64_t>(n - 1);
    if (first + alternates > count)
        return -1;   // reaches past dsodesigs.bin: the record is copied unchanged
    for (int32_t entry : lists.byClass[labelClass]) {
        // The primary is tested before the alternates of the same entry, so a tie changes nothing:
        // catalogue 5 as primary stays although an alternate of catalogue 4 falls under the same
        // galaxy entry.
        if (Matches(labelClass, primary, entry))
            return -1;
        for (uint64_t k = 0; k < alternates; ++k) {
            const uint64_t index = first + k;
            if (Matches(labelClass, designations[index * kPackedDesignationSize], entry))
                return static_cast<int64_t>(index);
        }
    }
    return -1;
}

// Exchanges the two designations instead of copying one, so none is lost and both buffers keep
// their size. After the exchange the primary matches the best entry, and asking again about that
// record with the same lists gives -1.
int32_t ApplyLabelPriority(uint8_t* records, int64_t recordCount, uint8_t* designations, uint32_t count,
                           const LabelPriorityLists& lists, std::vector<DesignationSwap>* swaps)
{
    int32_t changed = 0;
    for (int64_t r = 0; r < recordCount; ++r) {
        uint8_t* record = records + r * kDsoFileRecordSize;
        const int64_t index = FindDesignationToPromote(record, designations, count, lists);
        if (index < 0)
            continue;
        uint8_t* alternate = designations + index * kPackedDesignationSize;
        // Both values are copied out first, because the first write below overwrites the old
        // primary.
        PackedDesignation before;
        PackedDesignation after;
        std::memcpy(before.bytes, record + kPrimaryOffset, kPackedDesignationSize);
        std::memcpy(after.bytes, alternate, kPackedDesignationSize);
        std::memcpy(record + kPrimaryOffset, after.bytes, kPackedDesignationSize);
        std::memcpy(alternate, before.bytes, kPackedDesignationSize);
        // Stored as old primary, then new primary, the direction in which RekeyMovedLabels looks
        // them up.
        if (swaps != nullptr)
            swaps->emplace_back(before, after);
        ++changed;
    }
    return changed;
}

RebuildStatus RebuildDsoLabelDesignations()
{
    std::vector<DesignationSwap> swaps;
    g_keepOldData = false;
    const RebuildStatus status = RewriteFiles(&swaps);
    // RewriteFiles has closed the window itself on its longer paths, but can also return before
    // opening it. The connected hook must therefore accept a close with no window open.
    if (g_dsoHooks.barProgressClose != nullptr)
        g_dsoHooks.barProgressClose();
    // The clean-up runs after failures too, since a copy may have been made before the step that
    // failed.
    if (!g_keepOldData)
        RemoveQuietly(kDataKept);
    RemoveQuietly(kDesigsKept);
    // The return comes before the labels are rekeyed: the collected swaps describe changes that
    // did not reach the files.
    if (status != kRebuildOk) {
        Report("An error occurred.\nLabels will not be modified.");
        return status;
    }
    RekeyMovedLabels(swaps);
    // Only the primary table is read again: the rebuild never touches
    // macdata.bin or the auxiliary file, so their tables stay as loaded.
    (void)LoadDsoDataTable(0);
    // A fresh load carries none of the display bits: put back the catalogue
    // filter, the drawn and label flags and the list or target marks before
    // the chart is drawn, or every primary object would vanish.
    ApplyCatalogueFilter();
    // Follows the catalogue filter, with -1 in place of a single row, and comes before the list or
    // target marks are put back.
    UpdateDsoDrawnFlags(kTablePrimary, -1);
    UpdateDsoLabelFlags(kTablePrimary, -1);
    if (g_plotListedDsosOnly)
        (void)LoadObservingList();
    else if (ViewParams.singleTargetMode != 0)
        (void)MarkSingleTargetDso();
    RedrawChart();
    Report("DSO file has been updated.");
    // Saved last and only after a successful rebuild, so that the stored order describes the
    // labels in the files. A failure here is reported but still returns kRebuildOk, because the
    // deep-sky files have already been changed.
    if (WriteDsoLabelOrder() != kLabelOrderOk) {
        char text[96];
        std::snprintf(text, sizeof text, "Error writing file %s", kLabelOrderFileName);
        Report(text);
    }
    return kRebuildOk;
}

// --- the dialogs ---

CSetCatalogPriorityForLabelingDsosDlg::CSetCatalogPriorityForLabelingDsosDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Catalog Priority for Labeling DSOs"));
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("3500"));
    layout->addWidget(list_);
    auto* side = new QVBoxLayout();
    side->addWidget(new QLabel(QStringLiteral("Select Object Type"), this));
    // The names and the classes below are parallel lists in display order, which differs from the
    // class numbering: button 3601 is Open Clusters, although the globular class comes earlier in
    // the tables.
    const char* names[kLabelClassCount] = {"Galaxies", "Open Clusters", "Globular Clusters", "Planetary Nebulae",
                                           "Bright Nebulae"};
    const int32_t classes[kLabelClassCount] = {kLabelClassGalaxy, kLabelClassOpenCluster, kLabelClassGlobular,
                                               kLabelClassPlanetary, kLabelClassBrightNebula};
    for (int32_t i = 0; i < kLabelClassCount; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(names[i]), this);
        radio->setObjectName(QString::number(3600 + i));
        classButtons_[classes[i]] = radio;
        side->addWidget(radio);
        // A copy for each pass, captured by value, because the array it comes from is gone once
        // the constructor returns.
        const int32_t c = classes[i];
        connect(radio, &QRadioButton::clicked, this, [this, c] { OnSelectClass(c); });
    }
    side->addWidget(new QLabel(QStringLiteral("Adjust Highlighted Entry"), this));
    // The helper captures by reference but runs only inside the constructor; the click handler
    // outlives it and therefore takes its member pointer by value.
    auto button = [&](int32_t id, const char* text, void (CSetCatalogPriorityForLabelingDsosDlg::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::number(id));
        side->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    button(3700, "Move Up", &CSetCatalogPriorityForLabelingDsosDlg::OnMoveUp);
    button(3701, "Move Down", &CSetCatalogPriorityForLabelingDsosDlg::OnMoveDown);
    button(3702, "Move to Top", &CSetCatalogPriorityForLabelingDsosDlg::OnMoveToTop);
    button(3703, "Move to Bottom", &CSetCatalogPriorityForLabelingDsosDlg::OnMoveToBottom);
    button(1051, "Reset to Default Order", &CSetCatalogPriorityForLabelingDsosDlg::OnResetToDefault);
    button(1143, "Help", &CSetCatalogPriorityForLabelingDsosDlg::OnHelp);
    auto* ok = new QPushButton(QStringLiteral("Modify DSO File"), this);
    ok->setObjectName(QStringLiteral("1"));
    side->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    side->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
    layout->addLayout(side);
}

void CSetCatalogPriorityForLabelingDsosDlg::OnInitDialog()
{
    // Defaults come first because reading may set only some classes or none. This also drops edits
    // that a cancelled earlier dialog left in the order arrays when the class was switched.
    SetDefaultLabelOrders();
    (void)ReadDsoLabelOrder();   // a missing or damaged file leaves the table order
    class_ = kLabelClassGalaxy;
    classButtons_[kLabelClassGalaxy]->setChecked(true);
    working_.assign(g_galaxyLabelOrder, g_galaxyLabelOrder + kClassSizes[kLabelClassGalaxy]);
    FillList(0);
}

// Looks up names through class_, so class_ and working_ must be changed together before this is
// called. A row outside the list is simply not selected.
void CSetCatalogPriorityForLabelingDsosDlg::FillList(int32_t highlighted)
{
    list_->clear();
    for (int32_t index : working_)
        list_->addItem(QString::fromLatin1(kTables[class_][index].name));
    if (highlighted >= 0 && highlighted < list_->count())
        list_->setCurrentRow(highlighted);
}

void CSetCatalogPriorityForLabelingDsosDlg::OnSelectClass(int32_t labelClass)
{
    if (labelClass < 0 || labelClass >= kLabelClassCount)
        return;
    // Stores the edits under the old class, so it has to run before class_ changes; otherwise one
    // class's order would be written into another's array.
    std::copy(working_.begin(), working_.end(), LabelOrder(class_));
    class_ = labelClass;
    classButtons_[labelClass]->setChecked(true);
    const int32_t* order = LabelOrder(labelClass);
    working_.assign(order, order + kClassSizes[labelClass]);
    FillList(0);
}

// Swapping serves the one-step moves, and taking out and reinserting serves the long ones, which
// keep the others in sequence: in A B C D, moving 3 to 0 gives D A B C, and 1 to 3 gives A C D B.
// An invalid row is refused, which covers Move Up on the first row and a list with nothing
// selected (row -1).
void CSetCatalogPriorityForLabelingDsosDlg::Move(int32_t from, int32_t to, bool swap)
{
    const int32_t n = static_cast<int32_t>(working_.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    if (swap) {
        std::swap(working_[static_cast<size_t>(from)], working_[static_cast<size_t>(to)]);
    } else {
        const int32_t moved = working_[static_cast<size_t>(from)];
        working_.erase(working_.begin() + from);
        working_.insert(working_.begin() + to, moved);
    }
    // Highlights the entry at its new place, so repeated clicks keep moving the same one.
    FillList(to);
}

void CSetCatalogPriorityForLabelingDsosDlg::OnMoveUp() { Move(list_->currentRow(), list_->currentRow() - 1, true); }
void CSetCatalogPriorityForLabelingDsosDlg::OnMoveDown() { Move(list_->currentRow(), list_->currentRow() + 1, true); }
void CSetCatalogPriorityForLabelingDsosDlg::OnMoveToTop() { Move(list_->currentRow(), 0, false); }
void CSetCatalogPriorityForLabelingDsosDlg::OnMoveToBottom()
{
    Move(list_->currentRow(), static_cast<int32_t>(working_.size()) - 1, false);
}

void CSetCatalogPriorityForLabelingDsosDlg::OnResetToDefault()
{
    // Puts the highlight on the first row before the question is asked, so it moves there even if
    // the answer is No.
    FillList(0);
    char text[256];
    std::snprintf(text, sizeof text,
                  "This will return the %s catalogs to their default order.\nAny changes you have made will be "
                  "lost.\nContinue to reset the default order?",
                  kClassTypeNames[class_]);
    if (ShowMessage(text, kButtonsYesNo) != kAnswerYes)
        return;
    // Only the class on show is reset, and only in memory; the order file is written after a
    // successful rebuild.
    SetDefaultOrder(class_);
    const int32_t* order = LabelOrder(class_);
    working_.assign(order, order + kClassSizes[class_]);
    FillList(0);
}

void CSetCatalogPriorityForLabelingDsosDlg::OnHelp()
{
    CSettingCatalogPriorityForLabelingDsosDlg help(this);
    (void)RunModalDialog(help);
}

int32_t CSetCatalogPriorityForLabelingDsosDlg::OnOK()
{
    // Only the class on show still has unstored edits, since OnSelectClass saved the others on
    // each switch. The rebuild reads the order arrays, so this must come first.
    std::copy(working_.begin(), working_.end(), LabelOrder(class_));
    (void)RebuildDsoLabelDesignations();   // it reports its own outcome
    // The dialog closes with OK whatever the rebuild returned.
    done(kDialogOk);
    return kDialogOk;
}

// Returns 0 and leaves the dialog open when the user decides to go on editing.
int32_t CSetCatalogPriorityForLabelingDsosDlg::OnCancel()
{
    if (ShowMessage("Changes you may have made to the catalog priority will be lost.\nCancel anyway?",
                    kButtonsYesNo) != kAnswerYes)
        return 0;
    done(kDialogCancel);
    return kDialogCancel;
}

// Qt calls this for Esc and for the window's close box, so those ask the same question as the
// Cancel button. done() does not come back through here, so the question is not repeated.
void CSetCatalogPriorityForLabelingDsosDlg::reject() { (void)OnCancel(); }

// Shows fixed help text, one label to a line; its button ends the dialog with kDialogCancel, a
// result OnHelp ignores.
CSettingCatalogPriorityForLabelingDsosDlg::CSettingCatalogPriorityForLabelingDsosDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Setting Catalog Priority for Labeling DSOs"));
    auto* layout = new QVBoxLayout(this);
    const char* lines[8] = {"This feature sets the priority order that will determine",
                            "which catalog designation to use for labeling a DSO.",
                            "Put the list of catalogs in the desired order and update",
                            "the DSO file.  From the list of alternate designations",
                            "for an object, the one that is highest in your catalog",
                            "priority will be the one that is used for the object label.",
                            "There is a different catalog list for each object type,",
                            "and they are handled independently."};
    for (const char* line : lines)
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("2"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
}
