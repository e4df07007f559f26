// A minimal reader of FITS binary tables: enough to find a table extension by
// the name of its first column and read its rows' bytes.
//
// A FITS file is a sequence of header-data units, each a header of 80-byte
// "KEYWORD = value" cards in blocks of 2880 bytes ended by an END card, then
// the data padded to a multiple of 2880 bytes. A binary table extension has
// XTENSION = 'BINTABLE', NAXIS1 bytes per row, NAXIS2 rows and PCOUNT bytes of
// heap after the rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FitsTable {
    std::string firstColumn;   // TTYPE1, blanks trimmed
    int64_t dataOffset = 0;    // byte offset of the first row
    int64_t rowBytes = 0;      // NAXIS1
    int64_t rows = 0;          // NAXIS2
};

// Lists the binary tables of the file. False with a message when the file
// cannot be read or a header is damaged.
[[nodiscard]] bool ReadFitsTables(const std::string& path, std::vector<FitsTable>* tables,
                                  std::string* message);

// The table whose first column is named name, or nullptr.
const FitsTable* FindFitsTable(const std::vector<FitsTable>& tables, const std::string& name);

// Reads rows x rowBytes bytes of a table.
[[nodiscard]] bool ReadFitsTableData(const std::string& path, const FitsTable& table,
                                     std::vector<uint8_t>* bytes);
