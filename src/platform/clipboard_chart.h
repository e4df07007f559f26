// A drawing on the clipboard: the chart as SVG (image/svg+xml) for programs
// that take vector drawings, and the same drawing as PNG (image/png) for the
// rest. Tests read back what was last put there.
#pragma once

#include <QByteArray>
#include <QImage>

// Puts both forms on the clipboard. False when there is no clipboard.
[[nodiscard]] bool SetClipboardDrawing(const QByteArray& svg, const QImage& png);

// The SVG and PNG of the last successful SetClipboardDrawing.
const QByteArray& LastClipboardSvg();
const QImage& LastClipboardPng();
