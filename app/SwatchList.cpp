/*
 * Paints colour swatches in list rows itself rather than as icons. Before the style draws the row,
 * initStyleOption reserves a decoration-sized gap and drops any icon. PaintSwatch then centres a
 * 16-pixel square in that gap. The list installs the delegate on column 0 and paints the swatch
 * again after each row, so nothing drawn later covers it. Dragged rows carry their colours both as
 * text and as kColoursMimeType.
 */
#include "app/SwatchList.h"

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kSwatchSide = 16;

} // namespace

void TSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    PaintSwatch(painter, option, index);
}

void TSwatchDelegate::PaintSwatch(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant colour = index.data(kSwatchColourRole);
    if (!colour.isValid())
        return;
    // The copy goes through initStyleOption so the style sees HasDecoration and the swatch size.
    // The rectangle asked for below is then the gap reserved for the swatch.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
    QRect swatch(QPoint(0, 0), QSize(kSwatchSide, kSwatchSide));
    swatch.moveCenter(room.center());
    painter->save();
    // The whole square is filled grey, then the inner square, 1 pixel in on each side, with the
    // colour. This leaves a 1-pixel edge around 14 by 14 pixels of colour.
    painter->fillRect(swatch, QColor(96, 96, 96));
    QColor shown = colour.value<QColor>();
    // Both the pointer and the function it points to may be empty; either way the stored colour is
    // painted as it is.
    if (shownAs_ && *shownAs_) {
        const TColor c = (*shownAs_)(widget, RGBColor(std::uint8_t(shown.red()), std::uint8_t(shown.green()),
                                                      std::uint8_t(shown.blue())));
        shown = QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    painter->fillRect(swatch.adjusted(1, 1, -1, -1), shown);
    painter->restore();
}

void TSwatchDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kSwatchColourRole).isValid())
        return;
    // Room for the swatch where an icon would go, and no icon to tint.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(kSwatchSide, kSwatchSide);
    option->icon = QIcon();
}

TSwatchList::TSwatchList(QWidget* parent, const TSwatchDelegate::ShownAs* shownAs)
    : QTreeWidget(parent), swatches_(new TSwatchDelegate(this, shownAs))
{
    setItemDelegateForColumn(0, swatches_);
}

QMimeData* TSwatchList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QMimeData* data = QTreeWidget::mimeData(items);
    if (!data)
        return data;
    // In the list's order, whatever order the rows were selected in.
    QList<QTreeWidgetItem*> rows = items;
    std::sort(rows.begin(), rows.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return indexOfTopLevelItem(a) < indexOfTopLevelItem(b);
    });
    QByteArray colours;
    for (const QTreeWidgetItem* item : rows) {
        const QColor c = item->data(0, kSwatchColourRole).value<QColor>();
        // Rows holding (17, 34, 51) then (170, 187, 204) give "#112233\n#AABBCC\n".
        colours += c.name(QColor::HexRgb).toUpper().toLatin1() + '\n';
    }
    data->setData(QLatin1String(kColoursMimeType), colours);
    data->setText(QString::fromLatin1(colours));
    return data;
}

void TSwatchList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    const QModelIndex cell = index.siblingAtColumn(0);
    QStyleOptionViewItem o(option);
    // option.rect here spans the whole row, so it is narrowed to column 0's cell before the swatch
    // is painted.
    o.rect = visualRect(cell);
    swatches_->PaintSwatch(painter, o, cell);
}
