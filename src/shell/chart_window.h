// A plain main window that shows the chart's background until the full
// application frame takes its place.
#pragma once

#include <QWidget>

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
