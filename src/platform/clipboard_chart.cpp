#include "platform/clipboard_chart.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
QByteArray g_lastSvg;
QImage g_lastPng;
}  // namespace

bool SetClipboardDrawing(const QByteArray& svg, const QImage& png)
{
    if (QGuiApplication::instance() == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), svg);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    if (!png.isNull() && png.save(&buffer, "PNG"))
        data->setData(QStringLiteral("image/png"), pngBytes);
    clipboard->setMimeData(data);
    g_lastSvg = svg;
    g_lastPng = png;
    return true;
}

const QByteArray& LastClipboardSvg() { return g_lastSvg; }
const QImage& LastClipboardPng() { return g_lastPng; }
