#pragma once
// The loupe beside the pointer during a pick from the command line: the
// pixels around the pointer enlarged, an outline on the block that will be
// taken (the one pixel, or the 3 x 3 or 5 x 5 block of the sampling method),
// and below them a swatch and the text of the colour that will be taken.
// The wheel zooms it, in steps from a wide view to pixels large enough to
// count, the enlarged part keeping its size.
// It shows the overlay's snapshot, never the screen as it is now, so it
// never enlarges itself; it takes neither the mouse nor the keyboard, and
// stays wholly on the monitor under the pointer.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

#include "colour/ColorTypes.h"

// Where the loupe goes, all in physical pixels: `size` with its corner `gap`
// below and right of the pointer, on the other side of the pointer where it
// would leave the monitor that way, and pushed back onto the monitor where
// neither side has room.
QRect LoupePlace(QPoint pointer, const QRect& monitor, QSize size, int gap);

class TLoupe : public QWidget {
public:
    // Screen pixels shown down the enlarged part, and how large each is
    // drawn (logical pixels): an odd count, so the pointer's pixel is the
    // middle one. The zoom steps, widest first, all of one height; the
    // loupe opens at kCells of kCellSize.
    struct Zoom {
        int cells;
        int cellSize;
    };
    static constexpr std::array<Zoom, 5> kZooms{{{45, 3}, {27, 5}, {15, 9}, {9, 15}, {5, 27}}};
    static constexpr int kCells = 15;
    static constexpr int kCellSize = 9;
    // Between the pointer and the loupe (logical pixels), so the eyedropper's
    // tip and the pixels just around it stay in sight.
    static constexpr int kGap = 20;

    explicit TLoupe(QWidget* parent = nullptr);

    // What it enlarges: the desktop as the overlay shows it, its top-left
    // pixel at `origin`, and the monitors (what none shows is drawn as
    // nothing).
    void SetSnapshot(const QImage& snapshot, QPoint origin, std::vector<QRect> monitors);
    // The side of the block the pick takes: 1, 3 or 5.
    void SetBlockSize(int n);
    int BlockSize() const { return blockSize_; }

    // How large one screen pixel is drawn: one of kZooms' sizes, the
    // nearest to the size asked for. ZoomIn and ZoomOut go one step either
    // way; false at the end of the steps.
    int CellSize() const { return kZooms[zoom_].cellSize; }
    void SetCellSize(int size);
    bool ZoomIn();
    bool ZoomOut();

    // Goes beside the pointer (physical pixels) and shows what lies around
    // it, the colour that a pick there takes, and that colour's text. The
    // swatch paints `shown` where given: the colour as the screen holds it,
    // where the colour taken is converted from it.
    void Follow(QPoint pointer, TColor taken, const QString& text, TColor shown = clNone);
    QPoint Pointer() const { return pointer_; }
    TColor Taken() const { return taken_; }
    // The text as shown, on one line.
    QString Text() const { return text_; }

    // Where the enlarged pixels are drawn, in the loupe's own coordinates,
    // and the cell of the pointer's pixel within it.
    QRect Magnifier() const;
    QRect PointerCell() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize SizeFor(const QString& text) const;
    int TextBarHeight() const;

    QImage snapshot_;
    QPoint origin_;
    std::vector<QRect> monitors_;
    int blockSize_ = 1;
    std::size_t zoom_ = 2; // kZooms[2] is kCells of kCellSize
    QPoint pointer_;
    TColor taken_ = clNone;
    TColor shown_ = clNone;
    QString text_;
};
