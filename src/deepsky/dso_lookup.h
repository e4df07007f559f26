// Finding the deep-sky object that carries a typed designation.
//
// Primary designations (and alternates) resolve through dsoindex.bin, which
// lists every designation of every primary object grouped by catalogue; MAC
// designations by a scan of the MAC table; auxiliary objects by their first
// text designation, compared without blanks and in upper case.
#pragma once

#include <cstdint>

// field: a 21-byte designation field, squeezed in place by the encoder.
// Sets *source to 2 for a MAC designation while the MAC table is loaded, else
// to 0. Returns 1 and the record number when found, 0 otherwise (also when
// the designation is not recognised or dsoindex.bin is missing or short).
[[nodiscard]] int32_t FindDsoByDesignation(char field[21], int32_t* recordNumber, int32_t* source);

// text: a NUL-terminated designation. Returns 1 and the table index of the
// first auxiliary object whose first designation matches, else 0 (also
// without an auxiliary file name or table).
[[nodiscard]] int32_t FindAuxDsoByDesignation(const char* text, int32_t* index);
