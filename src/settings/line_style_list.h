// The line-style list of the symbol editor: eight rows, row k a sample line
// drawn with the pen of g_lineStyleTable[k]; the selected row carries a blue
// frame.
//
// DrawItem follows the owner-drawn list rules (what to draw for an item, an
// action and a state) on any device context, so it can be checked on an
// image; the widget paints each row through it.
#pragma once

#include <QListWidget>
#include <QRect>
#include <QStyledItemDelegate>
#include <cstdint>

class DeviceContext;

// Item actions and states of an owner-drawn row.
enum OwnerDrawAction : uint32_t {
    kOdaDrawEntire = 1,
    kOdaSelect = 2,
    kOdaFocus = 4,
};
enum OwnerDrawState : uint32_t {
    kOdsSelected = 1,
    kOdsFocus = 16,
};

struct DrawItemInfo {
    int32_t itemID = -1;       // row, -1 for an empty list
    uint32_t itemAction = 0;   // OwnerDrawAction bits
    uint32_t itemState = 0;    // OwnerDrawState bits
    QRect rcItem;              // the row, right and bottom edges excluded: (left, top)-(right, bottom)
};

class CLineStyleListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CLineStyleListBox(QWidget* parent = nullptr);
    ~CLineStyleListBox() override;

    // Height of every row in pixels; set by the owner before the rows are added.
    int32_t itemHeight = 0;

    // Sets itemHeight to (client height - 2) / 8 and adds the eight rows.
    void FillRows(int clientHeight);
    // The row height the list reports.
    int MeasureItem() const { return itemHeight; }
    // Draws one row on dc as the item, action and state say.
    static void DrawItem(DeviceContext* dc, const DrawItemInfo& item);
};

// Paints the rows of a CLineStyleListBox through DrawItem.
class LineStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LineStyleDelegate(CLineStyleListBox* list);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CLineStyleListBox* list_;
};
