// Deep-sky files as the program loads them: the zone-indexed tables
// (dsodata.bin, macdata.bin) with a detail read of some records, the
// alternate designations through the catalogue filter, the designation index
// through a lookup, the designation key and style lists, an auxiliary file,
// an observing list, and the whole-file readers.
//
// Files: 0 the main file of the selector, 1 its companion.
// Selector (mod 8): 0 dsodata.bin (also listed as the Database Utility
// lists it), 1 macdata.bin, 2 dsodesigs.bin over dsodata.bin, 3 dsoindex.bin
// over dsodata.bin, 4 encode.lis and the four decode lists, 5 an auxiliary
// file (its list, and Locate Object on its first object's designation), 6 an
// observing list over dsodata.bin (the same text also restores a Herschel
// group), 7 the whole-file readers.
#include <cstring>
#include <string>
#include <vector>

#include "deepsky/db_util_lists.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_groups.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"
#include "deepsky/observing_list.h"
#include "fuzz_support.h"
#include "objinfo/locate_object.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

void ReadSomeRecords(int32_t source, int32_t count)
{
    DsoDetailRecord detail;
    for (int32_t n : {-1, 0, 1, count / 2, count - 1, count, 1 << 20})
        (void)ReadDsoRecord(n, source, &detail);
}

// The database and group lists over the files in place (scan and listing).
void ListDatabase()
{
    g_dsoListCancelCheck = nullptr;
    DsoListFilter filter = CurrentDsoListFilter();
    filter.catalogueTest = true;
    DsoListScan scan = ScanDsoDatabase(filter, true);
    if (scan.entries.size() > 1)
        SortDsoListIndex(scan.entries, 0, static_cast<int32_t>(scan.entries.size()) - 1);
    ObjectListFill fill;
    ListDsoEntries(scan.entries, fill);
    scan = ScanDsoGroups(63, true);
    ListDsoEntries(scan.entries, fill);
}

}  // namespace

int FuzzDeepskyFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    ResetGlobalsForTest();
    g_dsoListCancelCheck = nullptr;   // nobody presses Cancel here
    RemoveFuzzFiles({kDsoDataFileName, kMacDataFileName, kDsoDesignationsFileName,
                     kDsoIndexFileName, "encode.lis", "decode1.lis", "decode2.lis", "decode3.lis",
                     "decode4.lis", "fuzz.aux", "fuzzlist.txt", "her400.lis"});
    switch (in.selector % 8) {
    case 0:
        PutFuzzFile(kDsoDataFileName, in.files[0]);
        PutFuzzFile(kDsoDesignationsFileName, in.files[1]);
        if (LoadDsoDataTable(0) != 0)
            ReadSomeRecords(kSourcePrimary, g_dsoCount);
        ListDatabase();
        break;
    case 1:
        PutFuzzFile(kMacDataFileName, in.files[0]);
        if (LoadMacDataTable(0) != 0)
            ReadSomeRecords(kSourceMac, g_macCount);
        break;
    case 2:
        PutFuzzFile(kDsoDataFileName, in.files[0]);
        PutFuzzFile(kDsoDesignationsFileName, in.files[1]);
        if (LoadDsoDataTable(0) != 0) {
            g_catalogueFilterActive = 1;
            ApplyCatalogueFilter();
        }
        break;
    case 3: {
        PutFuzzFile(kDsoDataFileName, in.files[0]);
        PutFuzzFile(kDsoIndexFileName, in.files[1]);
        (void)LoadDsoDataTable(0);
        for (const char* text : {"M 31", "NGC 7000", "IC 434", "UGC 12", "Abell 2151", "B 33"}) {
            char field[21] = {};
            std::strncpy(field, text, sizeof field - 1);
            int32_t record = 0;
            int32_t source = 0;
            if (FindDsoByDesignation(field, &record, &source) != 0) {
                DsoDetailRecord detail;
                (void)ReadDsoRecord(record, source, &detail);
            }
        }
        break;
    }
    case 4: {
        PutFuzzFile("encode.lis", in.files[0]);
        for (const char* name : {"decode1.lis", "decode2.lis", "decode3.lis", "decode4.lis"})
            PutFuzzFile(name, in.files[1]);
        (void)LoadDesignationTables();
        for (const char* text : {"M 31", "NGC 7000", "PGC 2557", "Sh2-155", "vdB 1"}) {
            const PackedDesignation packed = EncodeDesignationText(text);
            (void)DecodeDesignationText(packed);
        }
        break;
    }
    case 5:
        PutFuzzFile("fuzz.aux", in.files[0]);
        std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "%s", "fuzz.aux");
        LoadAuxDsoTable(1);
        ReadSomeRecords(kSourceAuxiliary, g_auxDsoCount);
        {
            ObjectListFill fill;
            BuildAuxDsoListAll(fill);
        }
        // Locate Object on the first object's own designation.
        if (g_auxDsoTable && g_auxDsoCount > 0) {
            ViewParams.showAuxiliaryDsos = 1;
            char text[kAuxDesignationFieldSize + 1];
            std::memcpy(text, g_auxDsoTable[0].firstDesignation, sizeof text);
            text[kAuxDesignationFieldSize] = '\0';
            float ra = 0.0f;
            int32_t dec = 0, kind = 0;
            (void)ResolveObjectName(text, &ra, &dec, &kind);
        }
        break;
    case 6:
        PutFuzzFile(kDsoDataFileName, in.files[0]);
        PutFuzzFile("fuzzlist.txt", in.files[1]);
        (void)LoadDsoDataTable(0);
        std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "%s",
                      "fuzzlist.txt");
        (void)LoadObservingList();
        // The same text as a Herschel list restores a group.
        PutFuzzFile("her400.lis", in.files[1]);
        (void)RestoreHerschelGroup(1);
        break;
    default: {
        PutFuzzFile("whole.bin", in.files[0]);
        CatalogueZoneIndex index;
        std::vector<DsoFileRecord> records;
        (void)ReadDsoDataFile("whole.bin", &index, &records);
        std::vector<PackedDesignation> designations;
        (void)ReadDsoDesignationsFile("whole.bin", &designations);
        std::vector<DsoIndexEntry> entries;
        (void)ReadDsoIndexFile("whole.bin", &entries);
        break;
    }
    }
    return 0;
}
