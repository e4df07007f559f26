// The font and text tables of the device context.
#include "platform/text_cache.h"

#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/colour_font.h"

// The precision fields and the pitch change nothing here.
bool SameFaceRecord(const LogFont& a, const LogFont& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfQuality == b.lfQuality && std::strncmp(a.lfFaceName, b.lfFaceName, kFontFaceBytes) == 0;
}

namespace {

struct TextKey {
    uint64_t face;
    QString text;
    bool operator==(const TextKey& o) const { return face == o.face && text == o.text; }
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const { return qHash(k.text, static_cast<size_t>(k.face)); }
};

struct TextTables {
    std::vector<std::shared_ptr<const TextFace>> faces;
    std::unordered_map<TextKey, ShapedText, TextKeyHash> texts;
    uint64_t nextSerial = 1;
};

// Never destroyed: font engines must not be released after the application
// has gone at exit.
TextTables& Tables()
{
    thread_local TextTables* tables = new TextTables;
    return *tables;
}

}  // namespace

std::shared_ptr<const TextFace> FindTextFace(const LogFont& record, QPainter* painter, bool painterHoldsFont)
{
    const QPaintDevice* device = painter != nullptr ? painter->device() : nullptr;
    const int type = device != nullptr ? device->devType() : 0;
    const int dpiX = device != nullptr ? device->logicalDpiX() : 0;
    const int dpiY = device != nullptr ? device->logicalDpiY() : 0;
    TextTables& t = Tables();
    for (const auto& face : t.faces) {
        if (face->deviceType == type && face->dpiX == dpiX && face->dpiY == dpiY && SameFaceRecord(face->record, record))
            return face;
    }
    if (t.faces.size() >= static_cast<size_t>(kTextFaceLimit)) {
        // Faces still selected in a context stay alive through its pointer;
        // their texts are dropped with the rest.
        t.faces.clear();
        t.texts.clear();
    }
    // The painter resolves the font against its device; its metrics are the
    // ones text has always been placed by.
    const QFont font = FontFromLogFont(record);
    QFont resolved = font;
    if (painter != nullptr) {
        if (!painterHoldsFont)
            painter->setFont(font);
        resolved = painter->font();
    }
    auto face = std::make_shared<TextFace>(font, resolved);
    if (painter != nullptr)
        face->metrics = painter->fontMetrics();
    face->serial = t.nextSerial++;
    face->record = record;
    face->deviceType = type;
    face->dpiX = dpiX;
    face->dpiY = dpiY;
    face->ascent = face->metrics.ascent();
    face->descent = face->metrics.descent();
    face->leading = face->metrics.leading();
    int em = resolved.pixelSize();
    if (em <= 0)
        em = static_cast<int>(resolved.pointSizeF() * (dpiY > 0 ? dpiY : 96) / 72.0);
    face->emPixels = em;
    face->glyphRunsAllowed = record.lfEscapement == 0 && record.lfUnderline == 0 && record.lfStrikeOut == 0;
    t.faces.push_back(face);
    return face;
}

ShapedText& FindShapedText(const TextFace& face, const QString& text)
{
    TextTables& t = Tables();
    TextKey key{face.serial, text};
    auto it = t.texts.find(key);
    if (it != t.texts.end())
        return it->second;
    if (t.texts.size() >= static_cast<size_t>(kTextCacheLimit))
        t.texts.clear();
    ShapedText entry;
    entry.width = face.metrics.horizontalAdvance(text);
    return t.texts.emplace(std::move(key), std::move(entry)).first->second;
}

void ClearTextCache()
{
    TextTables& t = Tables();
    t.faces.clear();
    t.texts.clear();
}

int TextCacheSize()
{
    return static_cast<int>(Tables().texts.size());
}
