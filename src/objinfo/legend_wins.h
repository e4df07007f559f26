// The legend windows beside the chart: the star legend CStarLegendWin (one
// disc per whole magnitude) and the deep-sky legend CNSOLegendWin (the symbol
// of each object type under a short label). Floating tool windows owned by
// the main frame that never take the focus; placed at the top right of the
// plot, clear of the grid labels, unless moved before (g_starLegendPos, g_dsoLegendPos), and kept clear
// of each other. Closing one turns its setting off
// (ViewParams.legendStarShown, legendDsoShown).
#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>

struct WindowPos;

// What both legends share: a tool window that never takes the focus and
// keeps the place the user moves it to in *savedPos (the first move, the
// window's own placement, is not kept).
class CLegendWin : public QWidget {
public:
    CLegendWin(QWidget* owner, const char* name, WindowPos* savedPos);
    int32_t ignoreNextMove = 1;

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    WindowPos* savedPos_;
};

class CStarLegendWin : public CLegendWin {
public:
    explicit CStarLegendWin(QWidget* owner);
    ~CStarLegendWin() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;   // the right button closes it
};

class CNSOLegendWin : public CLegendWin {
public:
    explicit CNSOLegendWin(QWidget* owner);
    ~CNSOLegendWin() override;
    float symbolSize = 3.0f;   // pixels

protected:
    void paintEvent(QPaintEvent* event) override;
};

extern CStarLegendWin* g_starLegendWindow;   // null when closed
extern CNSOLegendWin* g_dsoLegendWindow;
extern int32_t g_starLegendWidth, g_starLegendHeight;   // pixels, at the last creation
extern int32_t g_dsoLegendWidth, g_dsoLegendHeight;

// The magnitude rows of the star legend: bright = (starBrightMag + 5) / 10,
// at least 0; faint = (g_starSizeBaseMag + 5) / 10; rows = faint - bright + 1,
// at most 13 (0 or less: no rows). firstClass is 13 - rows, kept inside the
// radius table.
struct StarLegendRows {
    int32_t bright = 0;
    int32_t rows = 0;
    int32_t firstClass = 0;
};
StarLegendRows ComputeStarLegendRows();
// Size class of row i: i - rows + 13, clamped to the screen classes.
int32_t StarLegendRowClass(const StarLegendRows& rows, int32_t i);

// The default top-left corner of a legend of the given width, in the chart
// view's pixels: at the plot's top right, but clear of the coordinate grid's
// labels, which run along the plot's right edge (as wide as the widest label
// either coordinate can write there, in the screen's grid label font) and
// along its top edge (one line of that font). Reads ChartState's plot
// rectangle and the screen fonts. A place the user saved is kept instead.
QPoint DefaultLegendCorner(int32_t width);

// (Re)build a legend; return 1.
int32_t ShowStarLegendWindow();
int32_t ShowDsoLegendWindow();
void DestroyStarLegendWindow();
void DestroyDsoLegendWindow();

// Connects the legend hooks of g_chartLayerHooks and g_shellHooks.
void ConnectLegendHooks();
