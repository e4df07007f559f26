// Text copied from the public sources into the data files.
//
// The sources hold UTF-8 (JSON, SQLite, text lists) or Unicode strings (the
// compiled deep-sky catalogue's data stream); the data files hold
// Windows-1252 bytes. Every such text passes through one SourceText of its
// build target, which converts it with the project's codec and refuses, rather
// than mangles, a text the code page cannot hold: a character outside the code
// page (a Greek or Cyrillic letter, a symbol beyond U+00FF other than the
// code page's few), a control character, or bytes that are not UTF-8. The
// caller leaves a refused text out; the refusals are counted, and the first
// few are named in the target's log line.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a SourceText does with a letter the code page lacks.
enum SourceTextLetters : int {
    kRefuseMissingLetters = 0,   // the text is refused
    // The letter is written as its base letter when the code page holds that
    // ("Bibh\u0101" becomes "Bibha"): the letter is decomposed (Unicode NFD) and
    // its combining marks dropped. Letters the code page holds ("Bo\u00F6tes")
    // stay as they are (a letter written with a combining mark is joined to
    // its precomposed form first); a text with a letter that has no such base
    // is refused.
    kNearestLetters = 1,
};

class SourceText {
public:
    // what names the texts in the log line ("star names").
    explicit SourceText(std::string what, SourceTextLetters letters = kRefuseMissingLetters)
        : what_(std::move(what)), letters_(letters) {}

    // Windows-1252 bytes of UTF-8 text into *out; false (and *out emptied)
    // when the text is refused.
    [[nodiscard]] bool FromUtf8(std::string_view utf8, std::string* out);
    // The same from Unicode text.
    [[nodiscard]] bool FromUnicode(const QString& text, std::string* out);

    int32_t converted() const { return converted_; }
    int32_t refused() const { return refused_; }
    // Texts converted with a base letter in place of a letter (counted in
    // converted() too).
    int32_t simplified() const { return simplified_; }

    // "" when nothing was refused or simplified, else "; 2 star names refused
    // (no Windows-1252 character for U+03B1 in "...", ...)" and "; 3 star
    // names written with base letters ("Bibha" for "...", ...)" to append
    // to the log.
    std::string Report() const;

private:
    std::string what_;
    SourceTextLetters letters_;
    int32_t converted_ = 0;
    int32_t refused_ = 0;
    int32_t simplified_ = 0;
    std::vector<std::string> examples_;            // the first few refusals, described
    std::vector<std::string> simplifiedExamples_;  // the first few simplified texts, described
};
