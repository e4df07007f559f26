// Rewrites of one deep-sky file record in place: the label-underline bit and
// the display class and group bits that the deep-sky box's Underline Label
// and Properties commands change.
//
// Record n of table 0 lies at 6984 + 59 n of dsodata.bin, of table 2 at
// 6984 + 46 n of macdata.bin, of table 1 (auxiliary) at 115 n of
// ViewParams.auxDsoFile. Byte 15 is the group byte (bits 2-7 groups), bytes
// 16-19 the DsoIdentity (bit 6 underlined, bits 10-13 display class).
#pragma once

#include <cstdint>
#include <string>

// Byte offset of record n of a table, and the file's path; false for an
// unknown table or no auxiliary file.
bool DsoRecordLocation(int32_t table, int32_t recordNumber, long* offset, std::string* path);

// Sets (set non-zero) or clears identity bit 6 of the record. 1 on success, 0
// on any failed open, seek, read or write (the file is then unchanged).
[[nodiscard]] int32_t ToggleDsoLabelUnderline(long offset, int32_t table, int32_t set);

// Sets identity bits 10-13 to displayClass and the group byte to
// (group byte & 3) | (groupBits << 2). 1 on success, 0 on any failure.
[[nodiscard]] int32_t WriteDsoDisplayClass(long offset, int32_t table, int32_t displayClass, int32_t groupBits);
