// Changing the stored deep-sky files: the one helper through which every
// edit of dsodata.bin, macdata.bin and auxiliary files goes, and the writers
// of one edited object built on it.
//
// Rules every writer here keeps:
// - a file is rewritten whole through the atomic writer (temporary file in
//   the same folder, renamed over the old one) and keeps its permissions;
//   offsets, sizes and record order stay as they were;
// - a memory table changes only after its file did; a failure leaves both
//   as they were and is reported by the caller with the file's name;
// - identity bits 2, 4, 5, 7 and 8 (computed at run time) and type-byte
//   bit 0 (drawn) come from the record as stored, never from memory; only
//   the edit changes the display class (identity bits 10-13) and the group
//   byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "deepsky/dso_records.h"

enum DsoEditStatus : int32_t {
    kDsoEditOk = 0,
    kDsoEditCannotOpen = 1,    // missing, unreadable or not writable
    kDsoEditShort = 2,         // the record lies beyond the end of the file
    kDsoEditWriteFailed = 3,   // the new file could not be written or put in place
};

// Reads the file at path whole, lets edit change the bytes (returning false
// refuses: kDsoEditShort) and rewrites the file atomically with its
// permissions kept.
[[nodiscard]] DsoEditStatus RewriteDsoFile(const std::string& path,
                                           const std::function<bool(std::vector<uint8_t>&)>& edit);

// The paths of the three files (empty when missing / none selected).
std::string DsoDataFilePath();
std::string MacDataFilePath();
std::string AuxDsoFilePath();

// Writes the edited object back into record n of dsodata.bin (source 0) or
// macdata.bin (source 2) and then into the loaded table, recomputing that
// entry's drawn and label flags. The designations, the packed designation
// and the position of the stored record stay; macdata.bin keeps no band,
// detail values, B-V or radial velocity.
[[nodiscard]] DsoEditStatus WritePrimaryDsoEdit(int32_t recordNumber, int32_t source, const DsoDetailRecord& detail);

// Builds the 115-byte auxiliary record of an edited object: the filled
// designation texts are packed to the front (designations 1 and 3 give
// fields 1 and 2 and count 2); constellation into bits 0-6 of the
// designation word.
void BuildAuxDsoRecord(const DsoDetailRecord& detail, uint32_t identity, int32_t constellation,
                       uint8_t out[kAuxFileRecordSize]);

// Appends a new object to the auxiliary file at path (created when missing):
// record index = records already in the file; identity bit 0 set. Returns
// the status and the new index.
[[nodiscard]] DsoEditStatus AppendAuxDsoRecord(const std::string& path, const DsoDetailRecord& detail,
                                               int32_t constellation, int32_t* index);

// Rewrites auxiliary record i from the edited object (identity from the
// stored record, except the display class; record number kept), then the
// loaded table entry.
[[nodiscard]] DsoEditStatus WriteAuxDsoEdit(int32_t index, const DsoDetailRecord& detail, int32_t constellation);

// Gives auxiliary record i display class 0 (hidden, "deleted") in the file,
// then in the table.
[[nodiscard]] DsoEditStatus HideAuxDsoRecord(int32_t index);

// The message that names a failed file (its path as Windows-1252 text).
std::string DsoEditFailureText(DsoEditStatus status, const std::string& path);
