// The designation codec: a catalogue designation such as "NGC 224" or "M 31"
// packed into 7 bytes, and back into text in one of four display styles.
//
// PackedDesignation, 7 bytes:
//   byte  content
//   0     catalogue number 0-255, index into g_encodeTable and g_decodeTable;
//         255 = not a recognised designation; 93 = the MAC catalogue
//   1-5   ten 4-bit number codes, code 1 in the high half of byte 1, code 2 in
//         its low half, ... code 10 in the low half of byte 5
//   6     suffix letter; a blank (0x20) or 0xFF means none
// Number codes: 0-9 the digits, 10 "-", 11 "+", 12 ".", 13 "I"; 14 and 15
// print nothing (15 fills every unused position).
//
// The catalogue keys (encoding) and display prefixes (decoding) come from
// "encode.lis" and "decode1.lis" to "decode4.lis" in the program folder when
// present, else from the built-in tables. List files: one entry per line, line
// k giving catalogue k, the entry written between double quotes from the first
// column; at most 256 lines are used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kPackedDesignationSize = 7;
inline constexpr int32_t kDesignationFieldSize = 21;   // typed designation field, bytes
// A decoded designation: a 20-character prefix, ten codes and a suffix, and
// the NUL. Every in-memory designation text is this wide.
inline constexpr int32_t kDesignationTextSize = 32;
inline constexpr int32_t kCatalogueSlotCount = 256;
inline constexpr int32_t kCatalogueSlotSize = 21;      // 20 characters and the NUL
inline constexpr int32_t kEncodeKeyListChars = 13;     // characters of a key taken from encode.lis
inline constexpr int32_t kEncodeLineChars = 19;        // characters of an encode.lis line looked at
inline constexpr int32_t kDecodePrefixListChars = 20;  // characters of a prefix taken from a decode list
inline constexpr int32_t kDecodeLineChars = 22;        // characters of a decode list line looked at
inline constexpr int32_t kBuiltInEncodeCount = 191;    // keys 0-190 of the built-in table
inline constexpr int32_t kBuiltInDecodeCount = 190;    // the built-in decode count
inline constexpr int32_t kDesignationStyleCount = 4;

// Catalogue numbers the program itself names.
inline constexpr uint8_t kCatUnrecognised = 255;
inline constexpr uint8_t kCatNgc = 105;
inline constexpr uint8_t kCatIc = 70;
inline constexpr uint8_t kCatMessier = 101;
inline constexpr uint8_t kCatCaldwell = 37;
inline constexpr uint8_t kCatMac = 93;
inline constexpr uint8_t kCatCollinder = 42;          // key "CR", prefix "Cr "
inline constexpr uint8_t kCatCollinderAlias = 167;    // where the encoder's "COLLINDER" alias lands
inline constexpr uint8_t kCatSharpless = 128;
inline constexpr uint8_t kCatBarnard = 26;             // key "BARNARD", prefix "B "
inline constexpr uint8_t kCatVdb = 148;                // key "VDB", prefix "VDB "

inline constexpr uint8_t kDesignationNoSuffix = 0x20;
inline constexpr uint8_t kDesignationFill = 0xFF;

struct PackedDesignation {
    uint8_t bytes[kPackedDesignationSize] = {kCatUnrecognised, kDesignationFill, kDesignationFill,
                                             kDesignationFill, kDesignationFill, kDesignationFill,
                                             kDesignationNoSuffix};
    uint8_t catalogue() const { return bytes[0]; }
    bool operator==(const PackedDesignation& other) const;
};

// The tables (one instance for the program).
extern char g_encodeTable[kCatalogueSlotCount][kCatalogueSlotSize];   // catalogue keys, upper case
extern int32_t g_encodeCount;                                         // slots in use, 0-256
extern char g_decodeTable[kCatalogueSlotCount][kCatalogueSlotSize];   // display prefixes
extern int32_t g_decodeCount;                                         // slots filled, 0-256
// 1 when all four files "decode1.lis" to "decode4.lis" exist in the program
// folder; owned and set at start-up by the application shell.
extern int32_t g_designationListsPresent;

// Packs a typed designation. field is a 21-byte field (blank-, NUL- or
// 0xFF-padded) that is rewritten in place: blanks dropped, upper-cased, closed
// up, 0xFF up to 21 bytes. An unrecognised designation gets catalogue 255 and
// no codes.
void EncodeDesignation(char field[kDesignationFieldSize], PackedDesignation* packed);

// Packs a text (any length; only its first 21 bytes count) without touching it.
PackedDesignation EncodeDesignationText(const std::string& text);

// Writes the display text of a packed designation (NUL-terminated, at most 31
// characters) into text, which holds kDesignationTextSize bytes. suppressNgc
// non-zero drops the "NGC " prefix so NGC objects print as bare numbers.
void DecodeDesignation(const PackedDesignation& packed, char text[kDesignationTextSize],
                       int32_t suppressNgc);

// The display text as a string (suppressNgc 0).
std::string DecodeDesignationText(const PackedDesignation& packed);

// Fill the built-in tables. The decode fill sets g_decodeCount to 190 and the
// designation style to 1.
void FillDefaultEncodeTable();
void FillDefaultDecodeTable();

// Loads the key table from "encode.lis" (else the built-in one) and, when the
// four decode lists are present, the prefixes of the current designation style
// (falling back to the first style whose list opens, which becomes the style);
// otherwise the built-in prefixes with style 1. Always returns 1.
int32_t LoadDesignationTables();

// The entry of one list-file line: the text from the second character up to
// the next double quote, looking at no more than lineChars characters of the
// line and taking at most entryChars of them. The rest of a longer line is
// ignored.
std::string ParseDesignationListLine(const std::string& line, int32_t lineChars,
                                     int32_t entryChars);

// The built-in key and prefix of a catalogue number (empty above 190).
const char* BuiltInCatalogueKey(int32_t catalogue);
const char* BuiltInCataloguePrefix(int32_t catalogue);

// The prefixes of a display style 1-4 derived from the built-in (style 1)
// prefixes: 2 without the blank between catalogue and number, 3 upper case,
// 4 upper case without the blank. Used to write the decode lists.
std::vector<std::string> StylePrefixes(int32_t style);

enum DesignationListStatus : int {
    kListOk = 0,
    kListWriteFailed = 1,
};

// Writes a list file of quoted entries, one per line (CRLF), atomically.
[[nodiscard]] DesignationListStatus WriteDesignationListFile(const std::string& path,
                                                             const std::vector<std::string>& entries);
