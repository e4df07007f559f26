#include "platform/text_codec.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {
// Unicode code points of bytes 0x80-0x9F; the rest of the code page equals
// ISO 8859-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t DecodeByte(uint8_t b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}
}  // namespace

QString Cp1252ToUnicode(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        out.append(QChar(DecodeByte(static_cast<uint8_t>(c))));
    return out;
}

std::string UnicodeToCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == u) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

QString PathToUnicode(std::string_view path)
{
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::string UnicodeToPath(const QString& text) { return text.toUtf8().toStdString(); }

std::string PathToCp1252Text(std::string_view path) { return UnicodeToCp1252(PathToUnicode(path)); }

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        size_t follow = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (bytes.size() - i <= follow)
            return false;
        for (size_t k = 1; k <= follow; ++k) {
            const auto b = static_cast<uint8_t>(bytes[i + k]);
            if ((b & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[follow] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += follow + 1;
    }
    return true;
}

std::string PathFromStoredText(std::string_view stored)
{
    if (IsValidUtf8(stored))
        return std::string(stored);
    return UnicodeToPath(Cp1252ToUnicode(stored));
}

bool PathToStoredCp1252(std::string_view path, std::string* out)
{
    if (!IsValidUtf8(path))
        return false;
    const QString text = PathToUnicode(path);
    std::string bytes = UnicodeToCp1252(text);
    // A character the code page lacks came out as '?': the round trip tells.
    if (Cp1252ToUnicode(bytes) != text)
        return false;
    *out = std::move(bytes);
    return true;
}
