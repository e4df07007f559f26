// The deep-sky files as wholes: dsodata.bin and macdata.bin (zone index and
// records), dsodesigs.bin (alternate designations), dsoindex.bin (designation
// index) and auxiliary files. The data builder writes the program's files with
// these writers; the program reads them with the readers here and in
// dso_tables.h. Record layouts are in dso_records.h.
//
// dsodesigs.bin: no header; a flat array of 7-byte PackedDesignations, entry
// count = file size / 7. A dsodata.bin record with n designations has its
// n - 1 alternates at entries index .. index + n - 2 (designation word).
//
// dsoindex.bin, the designation index of dsodata.bin:
//   offset          size  type      field
//   4 c             4     int32     byte offset of the first entry of catalogue c (c 0-199)
//   800 + 11 k      4     int32     record number in dsodata.bin
//   804 + 11 k      7     bytes     PackedDesignation (primary, alternate or lookup alias)
// The entries of one catalogue are contiguous; a catalogue without entries
// points at the next catalogue's first entry or the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deepsky/dso_records.h"
#include "deepsky/zone_index.h"

inline constexpr char kDsoDataFileName[] = "dsodata.bin";
inline constexpr char kMacDataFileName[] = "macdata.bin";
inline constexpr char kDsoDesignationsFileName[] = "dsodesigs.bin";
inline constexpr char kDsoIndexFileName[] = "dsoindex.bin";
inline constexpr int32_t kDsoIndexCatalogues = 200;
inline constexpr int32_t kDsoIndexHeaderBytes = 800;
inline constexpr int32_t kDsoIndexEntrySize = 11;

struct DsoIndexEntry {
    int32_t recordNumber = 0;
    PackedDesignation designation;
};

enum DsoFileStatus : int {
    kDsoFileOk = 0,
    kDsoFileCannotOpen = 1,    // missing or cannot be opened
    kDsoFileShort = 2,         // a header or record cut short, or a read error
    kDsoFileWriteFailed = 3,   // the file could not be written or replaced
    kDsoFileBadOrder = 4,      // writer: records not in zone order
    kDsoFileTooMany = 5,       // writer: more records than an identity can number
};

// Writes dsodata.bin: the zone index built from the records, then the
// records. The records must be in file order (ZoneOrderLess); each record's
// identity gets its record number in bits 14 to 31.
[[nodiscard]] DsoFileStatus WriteDsoDataFile(const std::string& path,
                                             const std::vector<DsoFileRecord>& records);

// Writes macdata.bin the same way (no records gives a valid empty table).
[[nodiscard]] DsoFileStatus WriteMacDataFile(const std::string& path,
                                             const std::vector<MacFileRecord>& records);

// Reads every record of dsodata.bin (the builder's checks and tests).
[[nodiscard]] DsoFileStatus ReadDsoDataFile(const std::string& path, CatalogueZoneIndex* index,
                                            std::vector<DsoFileRecord>* records);

[[nodiscard]] DsoFileStatus WriteDsoDesignationsFile(const std::string& path,
                                                     const std::vector<PackedDesignation>& entries);
// Reads all of dsodesigs.bin (a trailing partial entry is ignored).
[[nodiscard]] DsoFileStatus ReadDsoDesignationsFile(const std::string& path,
                                                    std::vector<PackedDesignation>* entries);

// Writes dsoindex.bin from entries in any order; they are grouped by
// catalogue number, keeping their order inside a group. Entries of catalogue
// numbers 200 and above cannot be indexed and are left out.
[[nodiscard]] DsoFileStatus WriteDsoIndexFile(const std::string& path,
                                              const std::vector<DsoIndexEntry>& entries);
// Reads every entry of dsoindex.bin in file order.
[[nodiscard]] DsoFileStatus ReadDsoIndexFile(const std::string& path,
                                             std::vector<DsoIndexEntry>* entries);

// Writes an auxiliary file (no header, records in the order given).
[[nodiscard]] DsoFileStatus WriteAuxDsoFile(const std::string& path,
                                            const std::vector<AuxDsoFileRecord>& records);
