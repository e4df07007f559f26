#include "platform/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/text_codec.h"

namespace {
std::string g_lastClipboardText;
}

bool SetClipboardText(const std::string& cp1252Text)
{
    if (QGuiApplication::instance() == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(Cp1252ToUnicode(cp1252Text));
    g_lastClipboardText = cp1252Text;
    return true;
}

const std::string& LastClipboardText() { return g_lastClipboardText; }
