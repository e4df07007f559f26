// A small reader of the number tables in JavaScript data modules.
//
// The solar-system sources are JavaScript modules whose data are literals:
// objects with quoted or bare keys, arrays, numbers (NaN and Infinity
// included, so the caller can see and judge them) and strings. JsScanner
// reads one such literal; anything else (calls, operators) is refused with
// the line it stands on. Comments are skipped.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct JsValue {
    enum Kind { kNumber, kString, kArray, kObject };
    Kind kind = kNumber;
    double number = 0.0;                                   // kNumber
    std::string text;                                      // kString
    std::vector<JsValue> items;                            // kArray
    std::vector<std::pair<std::string, JsValue>> members;  // kObject, in source order

    // The member named key, or null.
    const JsValue* Member(const std::string& key) const;
};

// Reads the literal that starts at text[pos] (after blanks and comments).
// False with "line N: ..." in *message when it is not a literal of the kinds
// above.
[[nodiscard]] bool ParseJsLiteral(const std::string& text, size_t pos, JsValue* value,
                                  std::string* message);

// Position just after the first occurrence of marker at or after from, or
// std::string::npos.
size_t FindAfter(const std::string& text, const std::string& marker, size_t from = 0);

// The comma-separated arguments of a call whose '(' is at or after pos, up to
// the matching ')' (no nested parentheses in the arguments), trimmed. False
// when the parentheses do not close.
[[nodiscard]] bool SplitCallArguments(const std::string& text, size_t pos,
                                      std::vector<std::string>* args);

// A coefficient written as a number ("-0.0015786"), a number times a unit
// name ("481267.88 * D2R") or a unit name over a number ("-D2R / 65194000"),
// in the unit's terms (the unit name counts as 1). False for any other form
// or a value that is not finite.
[[nodiscard]] bool ParseScaledNumber(const std::string& expr, const std::string& unitName,
                                     double* value);

// 1-based line number of text[pos].
int LineOf(const std::string& text, size_t pos);
