#pragma once
// A list of colours, each row led by a swatch of its exact colour: the
// History window's picks and the Palettes window's colours. A row's swatch
// colour is its first cell's data under kSwatchColourRole (a QColor).
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

#include "colour/ColorTypes.h"

inline constexpr int kSwatchColourRole = Qt::UserRole + 1;
// The MIME type of rows dragged from such a list: their colours, one
// "#RRGGBB" a line (also given as plain text).
inline constexpr const char* kColoursMimeType = "application/x-tinquor-colours";

// Draws each row's swatch itself, in the exact colour whatever the row's
// state: a style draws an icon tinted when its row is selected, hovered or
// disabled, or scaled smooth on a monitor of another scale, and a colour
// picker's swatch must be the colour picked. The style draws the rest of the
// row (background, selection, text, focus) with room left for the swatch.
class TSwatchDelegate : public QStyledItemDelegate {
public:
    // What to paint for a colour on the monitor a widget is shown on: the
    // window's, which may be empty (then the colour itself).
    using ShownAs = std::function<TColor(const QWidget* shownOn, TColor colour)>;

    TSwatchDelegate(QObject* parent, const ShownAs* shownAs) : QStyledItemDelegate(parent), shownAs_(shownAs) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The swatch of the cell `option` and `index` describe, if it has one:
    // a thin dark edge, then the colour itself, in whole pixels at any scale.
    void PaintSwatch(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const ShownAs* shownAs_;
};

// The list itself. A view draws the current row's focus frame across the
// whole row after its cells, over the swatch: the swatch goes on top again.
class TSwatchList : public QTreeWidget {
public:
    // `shownAs` (may be null) says what the swatches paint for a colour.
    explicit TSwatchList(QWidget* parent, const TSwatchDelegate::ShownAs* shownAs = nullptr);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TSwatchDelegate* swatches_;
};
