// The deep-sky tables: the primary table (dsodata.bin), the MAC table
// (macdata.bin) and the auxiliary table (the user's auxiliary file), each a
// copy of its file in file order, so a record number is also a table index.
// Also the catalogue filter bit of the primary table and the reading of one
// object in full into a DsoDetailRecord.
//
// Everything runs on the user-interface thread. Files are opened by bare name
// in the program folder (case-insensitive), read and closed within one call.
#pragma once

#include <cstdint>
#include <memory>

#include "deepsky/dso_records.h"
#include "deepsky/zone_index.h"
#include "settings/stored_settings.h"

// Records of the big files read per block: the largest whole number of
// records that fits in 500,000 bytes.
inline constexpr int32_t kDsoBlockRecords = 8474;    // 499,966 bytes of dsodata.bin
inline constexpr int32_t kMacBlockRecords = 10869;   // 499,974 bytes of macdata.bin

// --- globals ---
extern std::unique_ptr<DsoRecord[]> g_dsoTable;    // primary table
extern int32_t g_dsoCount;                         // its records, 0 when not loaded
extern int32_t g_dsoTableLoaded;                   // 1 after a successful load
extern CatalogueZoneIndex g_dsoZoneIndex;          // header of dsodata.bin
extern std::unique_ptr<DsoRecord[]> g_macTable;    // MAC table
extern int32_t g_macCount;
extern int32_t g_macTableLoaded;                   // 1 after a successful load (even of 0 records)
extern CatalogueZoneIndex g_macZoneIndex;
extern std::unique_ptr<AuxDsoRecord[]> g_auxDsoTable;   // auxiliary table, null when absent
extern int32_t g_auxDsoCount;
extern int32_t g_observingListCount;   // objects whose identity has bit 5 set, all tables
// g_catalogueFilterActive (settings/stored_settings.h): 1 when any chart
// catalogue other than 93 is off; set by loading a view and by the
// catalogue filter dialog, read by ApplyCatalogueFilter.
extern DsoDetailRecord g_dsoDetail;    // the shared detail record of lists and editors

// Sources of ReadDsoRecord.
enum DsoSource : int32_t {
    kSourcePrimary = 0,
    kSourceAuxiliary = 1,
    kSourceMac = 2,
};

// Tables of the flag updates.
enum DsoTableSelector : int32_t {
    kTablePrimary = 0,
    kTableAuxiliary = 1,
    kTableMac = 2,
    kTableAll = 3,
};

// Loads dsodata.bin into g_dsoTable. Returns 1 on success; 0 when the file is
// missing, its header is short, or memory or positioning fails (the table is
// then empty and not loaded). With showProgress the progress window shows
// "Loading data..." and is set after every block. The loaded records keep the
// identity bits stored in the file; the drawn bit of the type byte is cleared.
// A record's place off the sky (RA outside 0 to 24h, Dec beyond a pole) is
// held at the nearest edge in the table, and the load names the file and the
// number of such records once (the same for the MAC and auxiliary tables).
[[nodiscard]] int32_t LoadDsoDataTable(int32_t showProgress);

// Loads macdata.bin the same way; a file of 0 records loads as an empty table.
// On failure clears GlobalParams.showAnonymousCatalogue. On success ends with
// the drawn and label flags of the MAC table.
[[nodiscard]] int32_t LoadMacDataTable(int32_t showProgress);

// Reloads the auxiliary table from ViewParams.auxDsoFile (only when auxiliary
// objects are shown, unless force is set) and updates its flags.
void LoadAuxDsoTable(int32_t force);

// Recomputes identity bit 8 (catalogue filter) of every primary record.
void ApplyCatalogueFilter();

// Reads record n of a source in full into detail. Returns 1 when filled, 0 on
// any open, seek or read failure and for a group marker (type 21) of the
// primary or auxiliary file.
[[nodiscard]] int32_t ReadDsoRecord(int32_t recordNumber, int32_t source, DsoDetailRecord* detail);

// The detail of one decoded record, for readers that have its bytes already
// (ReadDsoRecord, the Database Utility's lists). Fields the record does not
// carry are set to their "none" values; displayClass is left as it was.
// A primary object's alternates are the first alternateEntries packed
// designations at alternates (its entries of dsodesigs.bin); those beyond
// them are left out.
void FillPrimaryDetail(const DsoFileRecord& r, const uint8_t* alternates, size_t alternateEntries,
                       DsoDetailRecord* detail);
void FillMacDetail(const MacFileRecord& r, DsoDetailRecord* detail);
void FillAuxDetail(const AuxDsoFileRecord& r, DsoDetailRecord* detail);

// Joins the designation texts of g_dsoDetail, each followed by two blanks,
// stopping before the first that would bring the length above maxLength.
// out holds maxLength + 1 bytes.
void JoinDsoDesignations(char* out, int32_t maxLength);

// The number of records of the three tables whose identity has bit 5 set;
// every load resets g_observingListCount to it.
int32_t CountListedDsos();

// Frees all three tables (tests and shutdown).
void FreeDsoTables();
