#include "source_text.h"

#include "platform/text_codec.h"

#include <cstdio>

namespace {

constexpr size_t kExamplesKept = 3;

bool IsControl(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool CodePageHolds(const QString& text)
{
    return Cp1252ToUnicode(UnicodeToCp1252(text)) == text;
}

// text with each letter the code page lacks replaced by its base letters
// (NFD without the combining marks) when the code page holds those; other
// characters are left for the caller's check to refuse.
QString WithBaseLetters(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString one(text[i]);
        if (text[i].isSurrogate() || CodePageHolds(one)) {
            out += one;
            continue;
        }
        QString base;
        for (const QChar c : one.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                base += c;
        out += !base.isEmpty() && base != one && CodePageHolds(base) ? base : one;
    }
    return out;
}

}  // namespace

bool SourceText::FromUtf8(std::string_view utf8, std::string* out)
{
    return FromUnicode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), out);
}

bool SourceText::FromUnicode(const QString& source, std::string* out)
{
    // Letters written as a base letter and a combining mark are first joined
    // (Unicode NFC), so that those the code page holds stay as they are.
    const QString composed = letters_ == kNearestLetters ? source.normalized(QString::NormalizationForm_C) : source;
    const QString text = letters_ == kNearestLetters ? WithBaseLetters(composed) : source;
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
        if (text != composed) {
            ++simplified_;
            if (simplifiedExamples_.size() < kExamplesKept)
                simplifiedExamples_.push_back(QStringLiteral("\"%1\" for \"%2\"").arg(text, source).toStdString());
        }
        return true;
    }
    ++refused_;
    if (examples_.size() < kExamplesKept) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", bad >= 0 ? text[bad].unicode() : 0u);
        examples_.push_back(std::string(IsControl(bad >= 0 ? text[bad].unicode() : 0) ? "control character "
                                                                                       : "no Windows-1252 character for ") +
                            code + " in \"" + source.toStdString() + "\"");
    }
    out->clear();
    return false;
}

std::string SourceText::Report() const
{
    const auto part = [this](int32_t count, const char* done, const std::vector<std::string>& examples) {
        if (count == 0)
            return std::string();
        std::string text = "; " + std::to_string(count) + " " + what_ + " " + done + " (";
        for (size_t i = 0; i < examples.size(); ++i)
            text += (i > 0 ? ", " : "") + examples[i];
        if (static_cast<size_t>(count) > examples.size())
            text += ", ...";
        return text + ")";
    };
    return part(refused_, "refused", examples_) + part(simplified_, "written with base letters", simplifiedExamples_);
}
