#include "shell/chart_window.h"

#include <QPainter>

ChartWindow::ChartWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Orvantis"));
    resize(1024, 768);
}

void ChartWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
