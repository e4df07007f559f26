// Reading number tables out of JavaScript data modules.
#include "solarsys_js_numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool DecimalOnly(const char* begin, const char* end);

class Scanner {
public:
    Scanner(const std::string& text, size_t pos) : text_(text), pos_(pos) {}

    bool Value(JsValue* v, int depth)
    {
        if (depth > 16)
            return Fail("nesting too deep");
        SkipBlank();
        if (pos_ >= text_.size())
            return Fail("unexpected end of text");
        const char c = text_[pos_];
        if (c == '[')
            return Array(v, depth);
        if (c == '{')
            return Object(v, depth);
        if (c == '"' || c == '\'') {
            v->kind = JsValue::kString;
            return String(&v->text);
        }
        v->kind = JsValue::kNumber;
        return Number(&v->number);
    }

    const std::string& message() const { return message_; }

private:
    bool Fail(const std::string& what)
    {
        message_ = "line " + std::to_string(LineOf(text_, pos_)) + ": " + what;
        return false;
    }

    void SkipBlank()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                const size_t end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string::npos ? text_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    bool Array(JsValue* v, int depth)
    {
        v->kind = JsValue::kArray;
        ++pos_;
        for (;;) {
            SkipBlank();
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            JsValue item;
            if (!Value(&item, depth + 1))
                return false;
            v->items.push_back(std::move(item));
            SkipBlank();
            if (pos_ < text_.size() && text_[pos_] == ',')
                ++pos_;
            else if (pos_ >= text_.size() || text_[pos_] != ']')
                return Fail("expected ',' or ']'");
        }
    }

    bool Object(JsValue* v, int depth)
    {
        v->kind = JsValue::kObject;
        ++pos_;
        for (;;) {
            SkipBlank();
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            std::string key;
            if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
                if (!String(&key))
                    return false;
            } else {
                while (pos_ < text_.size() &&
                       (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                        text_[pos_] == '$'))
                    key += text_[pos_++];
                if (key.empty())
                    return Fail("expected a key");
            }
            SkipBlank();
            if (pos_ >= text_.size() || text_[pos_] != ':')
                return Fail("expected ':' after key " + key);
            ++pos_;
            JsValue member;
            if (!Value(&member, depth + 1))
                return false;
            v->members.emplace_back(key, std::move(member));
            SkipBlank();
            if (pos_ < text_.size() && text_[pos_] == ',')
                ++pos_;
            else if (pos_ >= text_.size() || text_[pos_] != '}')
                return Fail("expected ',' or '}'");
        }
    }

    bool String(std::string* out)
    {
        const char quote = text_[pos_++];
        while (pos_ < text_.size() && text_[pos_] != quote) {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size())
                ++pos_;
            if (text_[pos_] == '\n')
                return Fail("line break in a string");
            *out += text_[pos_++];
        }
        if (pos_ >= text_.size())
            return Fail("string not closed");
        ++pos_;
        return true;
    }

    bool Number(double* out)
    {
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) {
            negative = text_[p] == '-';
            ++p;
        }
        if (text_.compare(p, 3, "NaN") == 0) {
            *out = std::nan("");
            pos_ = p + 3;
            return true;
        }
        if (text_.compare(p, 8, "Infinity") == 0) {
            *out = negative ? -HUGE_VAL : HUGE_VAL;
            pos_ = p + 8;
            return true;
        }
        if (p >= text_.size() || !(std::isdigit(static_cast<unsigned char>(text_[p])) || text_[p] == '.'))
            return Fail("expected a number");
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        *out = std::strtod(start, &end);
        if (end == start)
            return Fail("expected a number");
        if (!DecimalOnly(start, end))
            return Fail("not a decimal number");
        pos_ += static_cast<size_t>(end - start);
        // The number must end here: a following name or operator means an
        // expression, which is not data.
        if (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                    text_[pos_] == '_' || text_[pos_] == '.'))
            return Fail("number followed by other text");
        return true;
    }

    const std::string& text_;
    size_t pos_;
    std::string message_;
};

// A number's text in decimal notation: digits, point, exponent and signs
// (strtod also reads hexadecimal and words, which data never hold).
bool DecimalOnly(const char* begin, const char* end)
{
    for (const char* p = begin; p < end; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && std::strchr(".eE+-", *p) == nullptr)
            return false;
    return true;
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A whole string read as one finite number.
bool WholeNumber(const std::string& s, double* value)
{
    if (s.empty())
        return false;
    const char* start = s.c_str();
    char* end = nullptr;
    *value = std::strtod(start, &end);
    return end == start + s.size() && std::isfinite(*value) && DecimalOnly(start, end);
}

}  // namespace

const JsValue* JsValue::Member(const std::string& key) const
{
    for (const auto& m : members)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

bool ParseJsLiteral(const std::string& text, size_t pos, JsValue* value, std::string* message)
{
    Scanner scanner(text, pos);
    if (!scanner.Value(value, 0)) {
        *message = scanner.message();
        return false;
    }
    return true;
}

size_t FindAfter(const std::string& text, const std::string& marker, size_t from)
{
    const size_t at = text.find(marker, from);
    return at == std::string::npos ? std::string::npos : at + marker.size();
}

bool SplitCallArguments(const std::string& text, size_t pos, std::vector<std::string>* args)
{
    args->clear();
    const size_t open = text.find('(', pos);
    if (open == std::string::npos)
        return false;
    const size_t close = text.find(')', open);
    if (close == std::string::npos || text.find('(', open + 1) < close)
        return false;
    const std::string inside = text.substr(open + 1, close - open - 1);
    size_t start = 0;
    for (;;) {
        const size_t comma = inside.find(',', start);
        args->push_back(Trim(inside.substr(start, comma == std::string::npos ? std::string::npos
                                                                              : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (!args->empty() && args->back().empty())   // a trailing comma
        args->pop_back();
    return true;
}

bool ParseScaledNumber(const std::string& expr, const std::string& unitName, double* value)
{
    std::string s = Trim(expr);
    if (s.find('*') == std::string::npos && s.find('/') == std::string::npos)
        return WholeNumber(s, value);
    double sign = 1.0;
    if (!unitName.empty() && !s.empty() && s[0] == '-' &&
        s.compare(1, unitName.size(), unitName) == 0) {
        sign = -1.0;
        s = s.substr(1);
    }
    const size_t times = s.find('*');
    const size_t over = s.find('/');
    if (times != std::string::npos && over == std::string::npos) {
        double n = 0.0;
        if (Trim(s.substr(times + 1)) != unitName || !WholeNumber(Trim(s.substr(0, times)), &n))
            return false;
        *value = sign * n;
        return true;
    }
    if (over != std::string::npos && times == std::string::npos) {
        double n = 0.0;
        if (Trim(s.substr(0, over)) != unitName || !WholeNumber(Trim(s.substr(over + 1)), &n) ||
            n == 0.0)
            return false;
        *value = sign / n;
        return true;
    }
    return false;
}

int LineOf(const std::string& text, size_t pos)
{
    int line = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}
