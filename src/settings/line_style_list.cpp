// The line-style list box.
#include "settings/line_style_list.h"

#include <QImage>
#include <QPainter>

#include "platform/device_context.h"
#include "settings/style_tables.h"

CLineStyleListBox::CLineStyleListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new LineStyleDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CLineStyleListBox::~CLineStyleListBox() = default;

void CLineStyleListBox::FillRows(int clientHeight)
{
    itemHeight = (clientHeight - 2) / kLineStyleCount;
    clear();
    for (int i = 0; i < kLineStyleCount; ++i)
        addItem(QString());
}

void CLineStyleListBox::DrawItem(DeviceContext* dc, const DrawItemInfo& item)
{
    // An unsigned comparison, so -1 (an empty list taking the focus) is out too.
    if (static_cast<uint32_t>(item.itemID) >= static_cast<uint32_t>(kLineStyleCount))
        return;
    const LineStyleRow& row = g_lineStyleTable[item.itemID];
    const Pen oldPen = dc->SelectPen(Pen{row.penStyle, row.penWidth, kPaletteBlack});
    const QRect& rc = item.rcItem;
    const int left = rc.left();
    const int top = rc.top();
    const int right = rc.left() + rc.width();
    const int bottom = rc.top() + rc.height();
    if ((item.itemAction & kOdaDrawEntire) != 0) {
        const int y = (top + bottom) / 2;
        dc->MoveTo(left + 5, y);
        dc->LineTo(right - 5, y);
    }
    const bool selected = (item.itemState & kOdsSelected) != 0;
    if (selected && (item.itemAction & (kOdaDrawEntire | kOdaSelect)) != 0)
        dc->FrameRect(left, top, right, bottom, SolidBrush(PaletteRgb(0, 0, 255)));
    if (!selected && (item.itemAction & kOdaSelect) != 0)
        dc->FrameRect(left, top, right, bottom, SolidBrush(PaletteRgb(255, 255, 255)));
    dc->SelectPen(oldPen);
}

LineStyleDelegate::LineStyleDelegate(CLineStyleListBox* list) : QStyledItemDelegate(list), list_(list) {}

void LineStyleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list paints the row's background; the row itself is drawn on a
    // transparent image with the screen rules and laid over it.
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        DeviceContext dc(&image);
        DrawItemInfo item;
        item.itemID = index.row();
        item.itemAction = kOdaDrawEntire;
        item.itemState = (option.state & QStyle::State_Selected) ? kOdsSelected : 0u;
        item.rcItem = QRect(0, 0, option.rect.width(), option.rect.height());
        CLineStyleListBox::DrawItem(&dc, item);
    }
    painter->drawImage(option.rect.topLeft(), image);
}

QSize LineStyleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return QSize(base.width(), list_->MeasureItem() > 0 ? list_->MeasureItem() : base.height());
}
