// The data box window CDataWin and ShowDataBox, the one entry point that
// picks the object of a kind near a point of the chart view and shows its
// box; CloseDataBoxes; PaintDataBoxText, the painter of the box text files
// (the printed chart uses it on devices 1 and 2).
//
// A box is a floating tool window that never takes the keyboard focus; one
// window at most per kind (g_dataBoxWindows). Its size comes from the text
// in font 14 of the screen; its place from g_dataBoxSettings (x, y the frame's
// corner, -1 the default place beside the plot's top-left corner), clamped to
// the screen. The first move of a new window is not recorded; later moves are.
#pragma once

#include <QWidget>
#include <cstdint>

class DeviceContext;

class CDataWin : public QWidget {
public:
    explicit CDataWin(int32_t kind, QWidget* owner);
    ~CDataWin() override;

    int32_t m_kind = 0;
    int32_t m_skipFirstMove = 1;

    // The context-menu commands (also called by tests).
    void OnCopyToClipboard();
    void OnAppendToFile();
    void OnAddToObservingList();
    void OnMoreData();
    void OnSelectForSingleDso();
    void OnViewNotes();
    void OnThumbnailImage();
    void OnUnderlineLabel();
    void OnProperties();
    // The command ids the context menu offers in this box, in menu order.
    std::vector<int32_t> MenuItems() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Context-menu commands of a box.
enum DataBoxCommand : int32_t {
    kCmdBoxThumbnail = 33210,
    kCmdBoxMoreData = 32951,
    kCmdBoxAddToObservingList = 32922,
    kCmdBoxSelectSingleDso = 33186,
    kCmdBoxProperties = 33184,
    kCmdBoxCopy = 33206,
    kCmdBoxAppend = 33235,
    kCmdBoxUnderline = 33236,
    kCmdBoxNotes = 32921,
};

// Picks the object of the kind near (x, y) (client pixels of the chart view)
// and replaces the kind's window. Returns 1 when a window was created; 0 for
// a disabled kind, a hidden layer, nothing near (the old window then stays)
// or a writer that wrote no line (the old window is gone).
int32_t ShowDataBox(int32_t kind, int32_t x, int32_t y);

// ShowDataBox for an object known by its place (ra seconds of time, dec arc
// seconds, J2000): the box opens only when the object the pick finds stands
// within kSamePlaceArcsec of that place, so that no other object's box
// opens in its stead. The deep-sky, star, double, GCVS and NSV boxes are
// checked; the others have no place to compare and open as ShowDataBox
// opens them. A pick that finds another object opens nothing and closes
// the kind's old window, whose text it replaced; returns 0 then.
inline constexpr float kSamePlaceArcsec = 3.0f;
int32_t ShowDataBoxOfObjectAt(int32_t kind, int32_t x, int32_t y, float ra, int32_t dec);

// Closes every box and forgets the picked deep-sky object, star, USNO star
// and nebula outline (CloseInfoWindows).
void CloseDataBoxes();

// Repaints every open box at once (erased, then painted), so a change of
// the data box font, its text or background colour or the coordinate
// formats shows without waiting for the next paint.
void RepaintDataBoxes();

// Paints the kind's box text file: on the screen (device 0) from (3, 1) over
// the background colour filling width x height; on devices 1 and 2 from
// (x, y) with no background. A missing file paints nothing.
void PaintDataBoxText(int32_t kind, DeviceContext* dc, int device, int32_t x, int32_t y, int32_t width = 0,
                      int32_t height = 0);

// Outer width and height of a box for its text (font 14 of the screen).
void MeasureDataBox(int32_t kind, int32_t* width, int32_t* height);

// Places a box of the given size: the stored x, y or the default place, then
// clamped to the screen; the result is written back to the kind's record.
void PlaceDataBox(int32_t kind, int32_t width, int32_t height);

// Copies a box text file to the clipboard with CR LF after every line.
[[nodiscard]] int32_t CopyTextFileToClipboard(const char* name);

// Connects showDataBox, closeDataBoxes and setGotoTarget of g_shellHooks and
// the legend windows' hooks.
void ConnectObjInfoHooks();
