#include "source_text.h"

#include "platform/text_codec.h"

#include <cstdio>

namespace {

constexpr size_t kExamplesKept = 3;

bool IsControl(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

}  // namespace

bool SourceText::FromUtf8(std::string_view utf8, std::string* out)
{
    return FromUnicode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), out);
}

bool SourceText::FromUnicode(const QString& text, std::string* out)
{
    *out = UnicodeToCp1252(text);
    // A character the code page lacks becomes '?' in the codec: the round trip
    // shows it. Invalid UTF-8 arrives here as U+FFFD and is refused the same way.
    const QString back = Cp1252ToUnicode(*out);
    qsizetype bad = -1;
    for (qsizetype i = 0; i < text.size() && bad < 0; ++i) {
        if (i >= back.size() || back[i] != text[i] || IsControl(text[i].unicode()))
            bad = i;
    }
    if (bad < 0 && back.size() == text.size()) {
        ++converted_;
        return true;
    }
    ++refused_;
    if (examples_.size() < kExamplesKept) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", bad >= 0 ? text[bad].unicode() : 0u);
        examples_.push_back(std::string(IsControl(bad >= 0 ? text[bad].unicode() : 0) ? "control character "
                                                                                       : "no Windows-1252 character for ") +
                            code + " in \"" + text.toStdString() + "\"");
    }
    out->clear();
    return false;
}

std::string SourceText::Report() const
{
    if (refused_ == 0)
        return std::string();
    std::string text = "; " + std::to_string(refused_) + " " + what_ + " refused (";
    for (size_t i = 0; i < examples_.size(); ++i)
        text += (i > 0 ? ", " : "") + examples_[i];
    if (static_cast<size_t>(refused_) > examples_.size())
        text += ", ...";
    return text + ")";
}
