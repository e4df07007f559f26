// The deep-sky database lists of the Object List: mode 11 (the primary
// database through the list filter), 12 (the auxiliary file through the
// filter), 13 (every auxiliary object) and 14 (the members of the groups in
// g_dsoGroupListMask).
//
// Each generator works in two passes. The scan collects one DsoListEntry per
// passing object (at most 10000, in file order), the entries are sorted by
// right ascension, and the listing reads each collected record in full and
// formats its three lines (designations, data, one blank) and its
// observing-list form (designations, data, empty line). The scan shows the
// progress window and stops when the user cancels it; what was found so far
// is still listed.
#pragma once

#include <cstdint>
#include <vector>

#include "deepsky/dso_list_filter.h"
#include "deepsky/object_list_fill.h"

// One collected object: its identity word as the scan found it (bit 0
// auxiliary, bit 1 MAC, bits 14-31 record number) and its right ascension
// (0.01 s, the sort key).
struct DsoListEntry {
    uint32_t identity = 0;
    int32_t ra = 0;
};

inline constexpr int32_t kMaxDsoListEntries = 10000;

// Sorts entries first..last (inclusive) by right ascension, ascending
// (a quicksort; equal keys end in no particular order).
void SortDsoListIndex(std::vector<DsoListEntry>& entries, int32_t first, int32_t last);

// The cancel check of the scans: true when the user asked to stop. Defaults
// to the cancel probe; tests replace it.
using DsoListCancelCheck = bool (*)();
extern DsoListCancelCheck g_dsoListCancelCheck;

struct DsoListScan {
    std::vector<DsoListEntry> entries;
    bool cancelled = false;
    bool full = false;   // the 10000-entry cap was reached
};

// The scans, without the listing. includeMac: g_dsoListCatalogueOn[93].
[[nodiscard]] DsoListScan ScanDsoDatabase(const DsoListFilter& filter, bool includeMac);
[[nodiscard]] DsoListScan ScanAuxDsoTable(const DsoListFilter& filter, bool filtered);
[[nodiscard]] DsoListScan ScanDsoGroups(uint32_t groupMask, bool includeMac);

// The listing: reads each entry's record and appends its lines to fill.
// Entries whose file cannot be opened are passed over; a failed read or a
// line the list refuses ends the listing.
void ListDsoEntries(const std::vector<DsoListEntry>& entries, ObjectListFill& fill);

// The generators of modes 11, 12, 13 and 14.
void BuildDsoDatabaseList(ObjectListFill& fill);
void BuildAuxDsoListFiltered(ObjectListFill& fill);
void BuildAuxDsoListAll(ObjectListFill& fill);
void BuildDsoGroupList(ObjectListFill& fill);

// Registers the four generators with the Object List.
void RegisterDbUtilListGenerators();
