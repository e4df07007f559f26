// Designation codec: encoder, decoder, built-in tables and the list files.
#include "deepsky/designation_codec.h"

#include <cstdio>
#include <cstring>

#include "deepsky/dso_settings.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"

// Packs typed designations into seven bytes and prints them back through two shared tables, one of
// keys to match and one of prefixes to show. The encoder squeezes its input, finds a catalogue
// number by key or else by alias, and stores what follows as 4-bit codes; the decoder uses that
// number to index the prefixes and prints the codes after it. The tables start empty, so
// LoadDesignationTables or the two default fills must run first; until then only aliases are
// recognised and no prefix is printed. The built-in entries are the fallback and the source of the
// other display styles.
char g_encodeTable[kCatalogueSlotCount][kCatalogueSlotSize] = {};
int32_t g_encodeCount = 0;
char g_decodeTable[kCatalogueSlotCount][kCatalogueSlotSize] = {};
// DecodeDesignation indexes the slots directly by catalogue byte and does not consult this count.
int32_t g_decodeCount = 0;

namespace {

// One built-in catalogue. Its row index is the catalogue number stored in packed values, so
// inserting or moving a row changes what existing values mean.
struct CatalogueName {
    // Compared with squeezed input, so it must be upper case and hold no blanks. The first
    // matching row wins: a key that begins with another key has to stand before it, as "UGCA" does
    // before "UGC".
    const char* key;
    // Printed directly before the number, so any separating blank belongs to it. "Cen X" has none:
    // "Cen X-3" packs as key CENX with codes 10 and 3, and prints as "Cen X-3" again.
    const char* prefix;
};

// The built-in catalogue table, by catalogue number 0-190. Entry 156 is the
// open-cluster catalogue compiled by Alessi.
constexpr CatalogueName kBuiltInCatalogues[kBuiltInEncodeCount] = {
    {"?", "? "}, {"2MASS-GC", "2Mass-GC "}, {"3C", "3C "}, {"4C", "4C "}, {"1SZ", "1SZ "},
    {"1ZW", "1ZW "}, {"2SZ", "2SZ "}, {"2ZW", "2ZW "}, {"3ZW", "3ZW "}, {"4ZW", "4ZW "},
    {"5ZW", "5ZW "}, {"6ZW", "6ZW "}, {"7ZW", "7ZW "}, {"8ZW", "8ZW "}, {"AAA", "A "},
    {"ABELL", "Abell "}, {"ACH", "ACH "}, {"AGCS", "AGCS "}, {"AGCL", "AGC "}, {"AM", "AM "},
    {"AND", "And "}, {"ANON", "Anon "}, {"ANTALOVA", "Antalova "}, {"ARAK", "Arak "},
    {"ARPGC", "ArpGC "}, {"ARP", "Arp "}, {"BARNARD", "B "}, {"BASEL", "Basel "},
    {"BERK", "Berk "}, {"BIURAKAN", "Biurakan "}, {"BLANCO", "Blanco "}, {"BOCHUM", "Bochum "},
    {"BOLD", "Bol D "}, {"BOL", "Bol "}, {"BRHT", "BRHT "}, {"BRUCK", "Bruck "},
    {"[BS95]", "[BS95] "}, {"CCC", "C "}, {"CANNON", "Cannon "}, {"[CCS85]", "[CCS85] "},
    {"CED", "CED "}, {"CGCG", "CGCG "}, {"CR", "Cr "}, {"CZERNIK", "Czernik "}, {"DDO", "DDO "},
    {"DJORGOVSKI", "Djorgovski "}, {"DODZ", "DODZ "}, {"DOLIDZE", "Dolidze "}, {"EEE", "E "},
    {"ESO", "ESO "}, {"FAIR", "Fair "}, {"FORNAX", "Fornax "}, {"FRENCH", "French "},
    {"FROLOV", "Frolov "}, {"GGG", "G "}, {"GUM", "Gum "}, {"[H60B]", "[H60B] "},
    {"[H86]", "[H86] "}, {"HAFFNER", "Haffner "}, {"HARO", "Haro "}, {"HARVARD", "Harvard "},
    {"HENIZEN", "HenizeN "}, {"HENIZE", "Henize "}, {"HICKSON", "Hickson "}, {"HOAG", "Hoag "},
    {"HOGG", "Hogg "}, {"HP", "HP "}, {"[HS66]", "[HS66] "}, {"HUBBLE", "Hubble "},
    {"HW", "HW "}, {"IC", "IC "}, {"IRAS", "IRAS "}, {"JONCKHEERE", "Jonckheere "},
    {"JONES", "Jones "}, {"KARA", "Kara "}, {"KAZ", "Kaz "}, {"KEMBLE", "Kemble "},
    {"KING", "King "}, {"KMHK", "KMHK "}, {"KOHOUTEK", "Kohoutek "}, {"KRON", "Kron "},
    {"KUG", "KUG "}, {"[L61]", "[L61] "}, {"LBN", "LBN "}, {"LDN", "LDN "}, {"LEO", "Leo "},
    {"LH", "LH "}, {"LILLER", "Liller "}, {"LIND", "Lind "}, {"LODEN", "Loden "},
    {"LONGMORE", "Longmore "}, {"LW", "LW "}, {"LYNGA", "Lynga "}, {"MAC", "MAC "},
    {"MAFFEI", "Maffei "}, {"MARKARIAN", "Mkn "}, {"MAYER", "Mayer "}, {"MCG", "MCG "},
    {"MEL", "Mel "}, {"MENZEL", "Menzel "}, {"MERRILL", "Merrill "}, {"MESSIER", "M "},
    {"MINKOWSKI", "Minkowski "}, {"NASSAU", "Nassau "}, {"NBOL", "NBol "}, {"NGC", "NGC "},
    {"OHSC", "OHSC "}, {"PAL", "Pal "}, {"PB", "PB "}, {"PC", "PC "}, {"PEASE", "Pease "},
    {"PEREK", "Perek "}, {"PGC", "PGC "}, {"PISMIS", "Pismis "}, {"PK", "PK "}, {"PNG", "PNG "},
    {"POX", "POX "}, {"[PWM78]", "[PWM78] "}, {"QQQ", ""}, {"RADIO", ""}, {"RCW", "RCW "},
    {"ROSLUND", "Roslund "}, {"RU", "Ru "}, {"[S73]", "[S73] "}, {"SANDULEAK", "Sanduleak "},
    {"SBS", "SBS "}, {"SHANE", "Shane "}, {"SHAPLEY", "Shapley "}, {"SH2", "SH2 "}, {"SL", "SL "},
    {"[SSWZ94]", "[SSWZ94] "}, {"STEPH", "Steph "}, {"STOCK", "Stock "}, {"TERZAN", "Terzan "},
    {"THE", "The "}, {"TOL", "Tol "}, {"TOMBAUGH", "Tombaugh "}, {"TON", "Ton "}, {"TR", "TR "},
    {"UGCA", "UGCA "}, {"UGC", "UGC "}, {"UKS", "UKS "}, {"UM", "UM "}, {"UPGREN", "Upgren "},
    {"VANDERVORT", "Vandervort "}, {"VCC", "VCC "}, {"VDBERGH", "VdBergh "},
    {"VDB-HA", "VdB-Ha "}, {"VDB", "VDB "}, {"VV", "VV "}, {"VYSSOTSKY", "Vyssotsky "},
    {"WEIN", "Wein "}, {"WESTERLAND", "Westerland "}, {"[WG71]", "[WG71] "}, {"WRAY", "Wray "},
    {"XXX", ""}, {"ALESSI", "Alessi "}, {"AUNER", "Auner "}, {"BARKHATOVA", "Barkhatova "},
    {"BERGERON", "Bergeron "}, {"ERIDANUSCLUSTER", "Eridanus Cluster"}, {"GRAHAM", "Graham "},
    {"PYXISCLUSTER", "Pyxis Cluster"}, {"RETICULUMCLUST", "Reticulum Cluster"},
    {"TUCANADWARF", "Tucana Dwarf"}, {"REDRECTANGLE", "Red Rectangle"}, {"BF", "BF "},
    {"CL", "CL "}, {"CSO", "CSO "}, {"CT", "CT "}, {"KP", "KP "}, {"LB", "LB "}, {"PHL", "PHL "},
    {"US", "US "}, {"HYADES", "Hyades"}, {"[H88]", "[H88] "}, {"BOOMERANG", "Boomerang Nebula"},
    {"HERCULES", "Hercules"}, {"AQLX", "Aql X"}, {"CENX", "Cen X"}, {"CIRX", "Cir X"},
    {"CYGX", "Cyg X"}, {"HERX", "Her X"}, {"SCOX", "Sco X"}, {"SERX", "Ser X"},
    {"TRAX", "Tra X"}, {"VELAX", "Vela X"}, {"LMCX", "LMC X"}, {"SMCX", "SMC X"}, {"LMC", "LMC"},
    {"SMC", "SMC"},
};

// Aliases tried, in this order, only when no key matched. needsDigit: the
// alias counts only when the character after it is a digit 1-9; for "M" any
// other character makes the designation unrecognised.
struct CatalogueAlias {
    const char* text;
    // A fixed number, not looked up in the loaded keys: "N" yields 105 even when encode.lis puts
    // NGC on another line.
    uint8_t catalogue;
    bool needsDigit;
};

// Longer spellings stand before their own beginnings. If "MK" came before "MKN", "MKN421" would
// match it and leave the N to be stored as a suffix letter.
constexpr CatalogueAlias kAliases[] = {
    {"TOM", 136, false},        {"LONG", 90, false},      {"AM", 19, false},
    {"SHARPLESS2", 128, false}, {"RUPRECHT", 122, false}, {"COLLINDER", 167, false},
    {"BERKLEY", 28, false},     {"BERKELEY", 28, false},  {"FAIRALL", 50, false},
    {"MELOTTE", 98, false},     {"PALOMAR", 107, false},  {"TRUMPLER", 138, false},
    {"MRK", 95, false},         {"MKN", 95, false},       {"MK", 95, false},
    {"ANT", 22, false},         {"BIUR", 29, false},      {"MNZ", 99, false},
    {"AGC", 18, false},         {"CZ", 43, false},        {"MINK", 102, false},
    {"SAND", 124, false},       {"WEST", 152, false},     {"VAND", 144, false},
    {"TER", 133, false},        {"KOH", 79, false},       {"HICK", 63, false},
    {"M", 101, true},           {"HE", 62, false},        {"N", 105, false},
    {"A", 21, false},           {"B", 26, false},         {"E", 48, false},
    {"J", 72, false},           {"Q", 118, false},
    // "GYUL" stands before "G": after it, the one-letter alias would take
    // every "GYUL" designation and this one could never match.
    {"GYUL", 191, false},       {"G", 54, false},
    {"SA", 124, false},         {"DO", 47, false},        {"DJORG", 45, false},
    // The decoder prints Caldwell objects as "C 14", but no key or alias above
    // takes a bare "C": without this one a displayed Caldwell designation
    // could not be typed back.
    {"C", kCatCaldwell, true},
};

constexpr uint8_t kCodeMinus = 10;
constexpr uint8_t kCodePlus = 11;
constexpr uint8_t kCodePoint = 12;
constexpr uint8_t kCodeRomanI = 13;
// Two codes in each of bytes 1 to 5.
constexpr int32_t kMaxCodes = 10;
constexpr int32_t kListMaxLines = kCatalogueSlotCount;

// Zero is left out, so "M 0" does not pass as a Messier number.
bool IsDigit1To9(uint8_t c)
{
    return c >= '1' && c <= '9';
}

// Code of a number-part character, or -1.
int32_t NumberCode(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    switch (c) {
    case '-': return kCodeMinus;
    case '+': return kCodePlus;
    case '.': return kCodePoint;
    case 'I': return kCodeRomanI;
    default: return -1;
    }
}

// The text is not NUL-terminated, so its length is checked before the compare. An empty prefix
// matches any text, which the key search has to handle.
bool HasPrefix(const uint8_t* text, int32_t textLength, const char* prefix)
{
    const int32_t n = static_cast<int32_t>(std::strlen(prefix));
    if (n > textLength)
        return false;
    return std::memcmp(text, prefix, static_cast<size_t>(n)) == 0;
}

// Cuts the text to 20 characters so that the NUL fits. Bytes after the NUL keep their old content.
void CopySlot(char slot[kCatalogueSlotSize], const std::string& text)
{
    const size_t n = std::min(text.size(), static_cast<size_t>(kCatalogueSlotSize - 1));
    std::memcpy(slot, text.data(), n);
    slot[n] = '\0';
}

// Reads a list file into slots; returns the number of lines stored, or -1
// when the file cannot be opened.
int32_t LoadListFile(const char* name, char table[kCatalogueSlotCount][kCatalogueSlotSize],
                     int32_t lineChars, int32_t entryChars)
{
    // The folder is ".", so list files are looked for in the current directory.
    const std::string path = FindFileNoCase(".", name);
    std::FILE* file = OpenFileForReading(path);
    // -1 keeps a file that cannot be opened apart from an empty one, which returns 0 and counts as
    // loaded. The table is untouched in this case.
    if (file == nullptr)
        return -1;
    LineReader reader(file);
    std::string line;
    int32_t count = 0;
    // A blank line still uses up a slot, which keeps line k on catalogue k. Slots past the last
    // line are not written, so callers pass in a zeroed table.
    while (count < kListMaxLines && reader.ReadLine(&line))
        CopySlot(table[count++], ParseDesignationListLine(line, lineChars, entryChars));
    std::fclose(file);
    return count;
}

}  // namespace

bool PackedDesignation::operator==(const PackedDesignation& other) const
{
    // All seven bytes count: suffix bytes 0x20 and 0xFF print alike but compare unequal. The
    // encoder writes 0x20 when there is no suffix, so its own results compare consistently.
    return std::memcmp(bytes, other.bytes, kPackedDesignationSize) == 0;
}

void EncodeDesignation(char field[kDesignationFieldSize], PackedDesignation* packed)
{
    // Squeeze: drop blanks, upper-case, close up, fill with 0xFF.
    uint8_t text[kDesignationFieldSize];
    int32_t n = 0;
    for (int32_t i = 0; i < kDesignationFieldSize; ++i) {
        const uint8_t c = static_cast<uint8_t>(field[i]);
        if (c == ' ')
            continue;
        text[n++] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
    }
    for (int32_t i = n; i < kDesignationFieldSize; ++i)
        text[i] = kDesignationFill;
    // The caller's field is rewritten before any lookup, so it comes back squeezed even when the
    // designation is not recognised.
    std::memcpy(field, text, kDesignationFieldSize);

    PackedDesignation out;
    // Filling with 0xFF sets the catalogue to 255 and all ten codes to 15, so a search that finds
    // nothing can return this value as it is.
    std::memset(out.bytes, kDesignationFill, kPackedDesignationSize);
    out.bytes[6] = kDesignationNoSuffix;

    int32_t catalogue = -1;
    int32_t consumed = 0;
    bool emptyKey = false;
    // Takes the first key that fits, not the longest. With UGC ahead of UGCA, "UGCA12" would
    // become UGC 12 with suffix A.
    for (int32_t j = 0; j < g_encodeCount && j < kCatalogueSlotCount; ++j) {
        if (HasPrefix(text, n, g_encodeTable[j])) {
            catalogue = j;
            consumed = static_cast<int32_t>(std::strlen(g_encodeTable[j]));
            // An empty slot matches everything and ends the key search, so keys in later slots are
            // not tried and the aliases decide.
            emptyKey = consumed == 0;
            break;
        }
    }
    if (catalogue < 0 || emptyKey) {
        catalogue = -1;
        for (const CatalogueAlias& alias : kAliases) {
            if (!HasPrefix(text, n, alias.text))
                continue;
            const int32_t len = static_cast<int32_t>(std::strlen(alias.text));
            // The length test comes first, so a bare "M" or "C" fails here without a look at the
            // byte after it.
            if (alias.needsDigit && !(len < n && IsDigit1To9(text[len]))) {
                // No later alias begins with M, so nothing further down could match.
                if (alias.catalogue == kCatMessier)
                    break;   // "M" not followed by a digit 1-9 is not a designation
                continue;
            }
            catalogue = alias.catalogue;
            consumed = len;
            break;
        }
    }
    if (catalogue < 0) {
        *packed = out;   // catalogue 255, no codes
        return;
    }
    out.bytes[0] = static_cast<uint8_t>(catalogue);

    int32_t position = 1;
    bool haveSuffix = false;
    for (int32_t i = consumed; i < n; ++i) {
        const uint8_t c = text[i];
        const int32_t code = NumberCode(c);
        if (position <= kMaxCodes && code >= 0) {
            // Odd positions go to the high half and even ones to the low half, and the other half
            // is kept. For "224" byte 1 goes from 0xFF to 0x2F to 0x22, then byte 2 becomes 0x4F,
            // its low half still the filler.
            uint8_t& b = out.bytes[1 + (position - 1) / 2];
            if ((position - 1) % 2 == 0)
                b = static_cast<uint8_t>((code << 4) | (b & 0x0F));
            else
                b = static_cast<uint8_t>((b & 0xF0) | code);
            ++position;
        } else if (!haveSuffix && c >= 0x41 && c <= 0x7A) {
            out.bytes[6] = c;
            haveSuffix = true;
        }
    }
    *packed = out;
}

PackedDesignation EncodeDesignationText(const std::string& text)
{
    char field[kDesignationFieldSize];
    // Blanks are the padding because the squeeze removes them. Blanks inside the text still count
    // towards the 21 bytes copied.
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
    PackedDesignation packed;
    EncodeDesignation(field, &packed);
    return packed;
}

// Needs no range check, since a catalogue byte cannot exceed 255 and the table has 256 slots. The
// longest result is 20 + 10 + 1 characters plus the NUL, exactly kDesignationTextSize.
void DecodeDesignation(const PackedDesignation& packed, char text[kDesignationTextSize],
                       int32_t suppressNgc)
{
    static constexpr char kCodeText[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', '-', '+', '.', 'I', 0, 0};
    const uint8_t catalogue = packed.bytes[0];
    int32_t n = 0;
    const char* prefix = g_decodeTable[catalogue];
    for (; n < kCatalogueSlotSize - 1 && prefix[n] != '\0'; ++n)
        text[n] = prefix[n];
    text[n] = '\0';
    // Catalogue 0 prints its prefix alone; its codes and suffix are ignored.
    if (catalogue == 0)
        return;
    // Going back to the start lets the number overwrite the prefix: "NGC 224" becomes "224".
    if (suppressNgc != 0 && catalogue == kCatNgc)
        n = 0;
    for (int32_t b = 1; b <= 5; ++b) {
        for (int32_t shift = 4; shift >= 0; shift -= 4) {
            const char c = kCodeText[(packed.bytes[b] >> shift) & 0x0F];
            // Codes 14 and 15 are skipped without ending the loop, so codes after a gap still
            // print, closed up.
            if (c != 0)
                text[n++] = c;
        }
    }
    const uint8_t suffix = packed.bytes[6];
    if (suffix != kDesignationNoSuffix && suffix != kDesignationFill && suffix != 0)
        text[n++] = static_cast<char>(suffix);
    text[n] = '\0';
}

std::string DecodeDesignationText(const PackedDesignation& packed)
{
    char text[kDesignationTextSize];
    DecodeDesignation(packed, text, 0);
    return text;
}

// Reads the built-in table, not the loaded one, so encode.lis has no effect here. Negative numbers
// also give the empty string.
const char* BuiltInCatalogueKey(int32_t catalogue)
{
    return catalogue >= 0 && catalogue < kBuiltInEncodeCount ? kBuiltInCatalogues[catalogue].key
                                                              : "";
}

const char* BuiltInCataloguePrefix(int32_t catalogue)
{
    return catalogue >= 0 && catalogue < kBuiltInEncodeCount
               ? kBuiltInCatalogues[catalogue].prefix
               : "";
}

void FillDefaultEncodeTable()
{
    // Clears slots from 191 up, which an earlier list may have filled and the loop does not reach.
    std::memset(g_encodeTable, 0, sizeof g_encodeTable);
    for (int32_t i = 0; i < kBuiltInEncodeCount; ++i)
        CopySlot(g_encodeTable[i], kBuiltInCatalogues[i].key);
    g_encodeCount = kBuiltInEncodeCount;
}

void FillDefaultDecodeTable()
{
    std::memset(g_decodeTable, 0, sizeof g_decodeTable);
    for (int32_t i = 0; i < kBuiltInEncodeCount; ++i)
        CopySlot(g_decodeTable[i], kBuiltInCatalogues[i].prefix);
    g_decodeCount = kBuiltInDecodeCount;
    // The built-in prefixes are those of style 1, so the setting has to follow the table.
    DsoDesignationStyle() = 1;
}

std::string ParseDesignationListLine(const std::string& line, int32_t lineChars,
                                     int32_t entryChars)
{
    // A negative lineChars is raised to 0 first; converted to size_t as it stands, it would become
    // a huge limit.
    const size_t seen = std::min(line.size(), static_cast<size_t>(std::max(lineChars, 0)));
    std::string entry;
    // Starts at 1 to skip the opening quote, without checking that it is one. With limits 22 and
    // 20, a full 20-character prefix takes indexes 1 to 20 and its closing quote is at 21.
    for (size_t i = 1; i < seen && static_cast<int32_t>(entry.size()) < entryChars; ++i) {
        if (line[i] == '"')
            break;
        entry.push_back(line[i]);
    }
    return entry;
}

// Keys and prefixes load independently and are joined only by line number. If encode.lis orders
// catalogues differently from the decode table, a designation prints with another catalogue's
// prefix.
int32_t LoadDesignationTables()
{
    std::memset(g_encodeTable, 0, sizeof g_encodeTable);
    const int32_t keys = LoadListFile("encode.lis", g_encodeTable, kEncodeLineChars,
                                      kEncodeKeyListChars);
    // An empty encode.lis gives 0 and is accepted, leaving only the aliases to recognise anything.
    if (keys >= 0)
        g_encodeCount = keys;
    else
        FillDefaultEncodeTable();

    if (g_designationListsPresent == 0) {
        FillDefaultDecodeTable();
        return 1;
    }
    int32_t style = DsoDesignationStyle();
    char table[kCatalogueSlotCount][kCatalogueSlotSize] = {};
    int32_t prefixes = -1;
    // Attempt 0 tries the current style, attempts 1 to 4 the styles in order. With style 3 set and
    // only decode2.lis present, 3 and 1 fail and 2 is taken. A setting outside 1 to 4 is skipped.
    for (int32_t attempt = 0; attempt <= kDesignationStyleCount && prefixes < 0; ++attempt) {
        if (attempt > 0)
            style = attempt;
        if (style < 1 || style > kDesignationStyleCount)
            continue;
        char name[16];
        std::snprintf(name, sizeof name, "decode%d.lis", style);
        prefixes = LoadListFile(name, table, kDecodeLineChars, kDecodePrefixListChars);
    }
    if (prefixes < 0) {
        FillDefaultDecodeTable();
        return 1;
    }
    // Prefixes, count and style change together, and only once a list has been read.
    std::memcpy(g_decodeTable, table, sizeof table);
    g_decodeCount = prefixes;
    DsoDesignationStyle() = style;
    return 1;
}

std::vector<std::string> StylePrefixes(int32_t style)
{
    std::vector<std::string> prefixes;
    for (int32_t i = 0; i < kBuiltInEncodeCount; ++i) {
        std::string p = kBuiltInCatalogues[i].prefix;
        // Removes one blank at the end and keeps inner ones: "Bol D " becomes "Bol D". The empty
        // test is needed because some prefixes are "" and back() must not be called on those.
        if ((style == 2 || style == 4) && !p.empty() && p.back() == ' ')
            p.pop_back();
        if (style == 3 || style == 4)
            for (char& c : p)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
        prefixes.push_back(p);
    }
    return prefixes;
}

DesignationListStatus WriteDesignationListFile(const std::string& path,
                                               const std::vector<std::string>& entries)
{
    std::vector<uint8_t> bytes;
    for (const std::string& e : entries) {
        // Nothing is escaped. The reader stops at the first double quote after the opening one, so
        // an entry that contains a quote would read back short.
        const std::string line = "\"" + e + "\"" + kTextLineEnd;
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    return WriteFileAtomically(path, bytes) == kWriteOk ? kListOk : kListWriteFailed;
}
