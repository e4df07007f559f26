// The designation rules of the double-star and variable-star targets.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "double_variable_targets.h"

namespace {

TEST(DoubleVariableTargets, DiscovererSymbolsOfTheSource)
{
    // Every symbol prefix extra_name.fab writes (stellarium-data 0.22), and
    // the ASCII codes it writes as they are.
    struct Row {
        const char* symbol;
        const char* code;   // "" not indexed: the record keeps no designation from it
    } rows[] = {
        {"Σ", "STF"},   {"ΣI", "STFA"}, {"ΟΣ", "STT"}, {"ΟΣΣ", "STTA"}, {"β", "BU"},
        {"Δ", "DUN"},   {"φ", "FIN"},
        {"λ", "SEE"},    // See's southern pairs, numbered by right ascension
        {"Lβ", ""},      // catalogues not known here: no designation rather than a wrong one
        {"βG", ""},
        {"HDS", "HDS"}, {"hj", "HJ"},   {"A", "A"},    {"", ""},        {"ω", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DiscovererCodeOfSymbol(row.symbol), row.code) << row.symbol;
}

TEST(DoubleVariableTargets, GreekLettersKeepApartFromTwoLetterNames)
{
    const char* const letters[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ι", "κ", "λ", "μ",
                                   "ν", "ξ", "ο", "π", "ρ", "σ", "τ", "υ", "φ", "χ", "ψ", "ω"};
    std::set<std::string> keys;
    for (const char* letter : letters) {
        const std::string abbrev = GcvsGreekAbbreviation(letter);
        ASSERT_FALSE(abbrev.empty()) << letter;
        std::string key = abbrev;
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(keys.insert(key).second) << letter << ": one key per letter";
        // A two-letter GCVS name (RR to ZZ, AA to QZ) upper-cased never
        // equals a Greek letter's index key.
        const bool twoLetters = key.size() == 2 && std::isalpha(static_cast<unsigned char>(key[0])) != 0 &&
                                std::isalpha(static_cast<unsigned char>(key[1])) != 0;
        EXPECT_FALSE(twoLetters) << letter << " as " << key;
    }
    EXPECT_EQ(GcvsGreekAbbreviation("ν"), "nu.");
    EXPECT_EQ(GcvsGreekAbbreviation("μ"), "mu.");
    EXPECT_EQ(GcvsGreekAbbreviation("π"), "pi.");
    EXPECT_EQ(GcvsGreekAbbreviation("α"), "alf");
    EXPECT_EQ(GcvsGreekAbbreviation("NU"), "");
}

}  // namespace
