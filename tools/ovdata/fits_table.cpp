/*
 * Lists the binary tables of a FITS file and reads the raw bytes of one of them. ReadFitsTables
 * walks from header to header, skipping the data between them, and notes where each table's rows
 * start. FindFitsTable picks a table by the name of its first column, and ReadFitsTableData opens
 * the file again and copies the rows undecoded. No handle is kept between the calls, so a
 * FitsTable fits only the file it was listed from.
 */
#include "fits_table.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int64_t kBlockBytes = 2880;
constexpr int kCardBytes = 80;
constexpr int kCardsPerBlock = 36;
constexpr int kMaxHeaderBlocks = 1000;

std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" '");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" '");
    return s.substr(a, b - a + 1);
}

// Rounds up to whole blocks: 1 gives 2880, 2880 stays 2880 and 0 stays 0.
int64_t Padded(int64_t bytes)
{
    return (bytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
}

}  // namespace

bool ReadFitsTables(const std::string& path, std::vector<FitsTable>* tables, std::string* message)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *message = "cannot open " + path;
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    const int64_t size = std::ftell(f);
    tables->clear();
    int64_t at = 0;
    bool ok = true;
    while (ok && at < size) {
        std::map<std::string, std::string> cards;
        bool ended = false;
        int blocks = 0;
        std::fseek(f, static_cast<long>(at), SEEK_SET);
        while (!ended) {
            char block[kBlockBytes];
            // A header without an END card stops at the end of the file or at the block limit.
            if (++blocks > kMaxHeaderBlocks || std::fread(block, 1, sizeof block, f) != sizeof block) {
                ok = false;
                break;
            }
            for (int c = 0; c < kCardsPerBlock && !ended; ++c) {
                const std::string card(block + c * kCardBytes, kCardBytes);
                const std::string key = Trimmed(card.substr(0, 8));
                if (key == "END") {
                    ended = true;
                } else if (card.compare(8, 2, "= ") == 0) {
                    std::string value = card.substr(10);
                    // A quoted value may hold '/'; otherwise '/' starts a comment.
                    const size_t q = value.find('\'');
                    // The search for '/' starts at the closing quote, so a slash inside the quoted
                    // text does not cut the value.
                    const size_t slash = value.find('/', q == std::string::npos ? 0 : value.find('\'', q + 1));
                    cards[key] = Trimmed(value.substr(0, slash));
                }
            }
        }
        if (!ok)
            break;
        // The data start on the block after the one holding END: with END as card 40 the header
        // takes two blocks, 5760 bytes.
        const int64_t headerEnd = at + blocks * kBlockBytes;
        // A missing card reads as an empty string and so as 0, which means no data for NAXIS and
        // nothing added for PCOUNT.
        const int naxis = std::atoi(cards["NAXIS"].c_str());
        int64_t dataBytes = 0;
        if (naxis > 0) {
            // BITPIX is negative for floating-point data, so -32 means 4 bytes.
            dataBytes = std::abs(std::atoi(cards["BITPIX"].c_str())) / 8;
            for (int i = 1; i <= naxis; ++i)
                dataBytes *= std::atoll(cards["NAXIS" + std::to_string(i)].c_str());
        }
        dataBytes += std::atoll(cards["PCOUNT"].c_str());
        if (dataBytes < 0 || headerEnd + dataBytes > size) {
            ok = false;
            break;
        }
        if (cards["XTENSION"] == "BINTABLE")
            tables->push_back(FitsTable{cards["TTYPE1"], headerEnd, std::atoll(cards["NAXIS1"].c_str()),
                                        std::atoll(cards["NAXIS2"].c_str())});
        at = headerEnd + Padded(dataBytes);
    }
    std::fclose(f);
    // Tables found before the damage stay in the list, so the return value must be checked.
    if (!ok)
        *message = "damaged FITS header in " + path;
    return ok;
}

const FitsTable* FindFitsTable(const std::vector<FitsTable>& tables, const std::string& name)
{
    // The first match wins when two tables begin with the same column.
    for (const FitsTable& t : tables)
        if (t.firstColumn == name)
            return &t;
    return nullptr;
}

bool ReadFitsTableData(const std::string& path, const FitsTable& table, std::vector<uint8_t>* bytes)
{
    if (table.rowBytes < 0 || table.rows < 0 || table.dataOffset < 0)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    // The header's row count and width are not trusted: the table must lie
    // inside the file before its bytes are allocated.
    const int64_t size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    if (size < table.dataOffset ||
        (table.rowBytes > 0 && table.rows > (size - table.dataOffset) / table.rowBytes)) {
        std::fclose(f);
        return false;
    }
    bytes->resize(static_cast<size_t>(table.rowBytes * table.rows));
    const bool ok = std::fseek(f, static_cast<long>(table.dataOffset), SEEK_SET) == 0 &&
                    std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    std::fclose(f);
    return ok;
}
