#include "sampling/Loupe.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <cstdlib>

#include "platform/ScreenSource.h"
#include "platform/Translation.h"

namespace {

// The loupe's own colours: a dark frame that stands apart from most screens,
// and the text bar's light text on dark.
const QColor kFrame(16, 16, 16);
const QColor kBar(38, 38, 38);
const QColor kText(240, 240, 240);
// Where no monitor shows anything: grey, hatched.
const QColor kNothing(58, 58, 58);
const QColor kNothingHatch(96, 96, 96);

// A long template's text is cut short beyond this width (logical pixels).
constexpr int kMaxWidth = 420;
constexpr int kPad = 5;

} // namespace

QRect LoupePlace(QPoint pointer, const QRect& monitor, QSize size, int gap)
{
    int x = pointer.x() + gap;
    int y = pointer.y() + gap;
    if (x + size.width() - 1 > monitor.right())
        x = pointer.x() - gap - size.width();
    if (y + size.height() - 1 > monitor.bottom())
        y = pointer.y() - gap - size.height();
    // Neither side has room (a monitor narrower or lower than the loupe and
    // twice the gap): pushed back onto the monitor from the flipped side.
    x = std::max(monitor.left(), std::min(x, monitor.right() - size.width() + 1));
    y = std::max(monitor.top(), std::min(y, monitor.bottom() - size.height() + 1));
    return QRect(QPoint(x, y), size);
}

TLoupe::TLoupe(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                          | Qt::X11BypassWindowManagerHint)
{
    setWindowTitle(translation::Tr("Overlay", "Tinquor loupe"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(SizeFor(QString()));
}

void TLoupe::SetSnapshot(const QImage& snapshot, QPoint origin, std::vector<QRect> monitors)
{
    snapshot_ = snapshot;
    origin_ = origin;
    monitors_ = std::move(monitors);
    update();
}

void TLoupe::SetBlockSize(int n)
{
    n = std::clamp(n | 1, 1, kCells);
    if (n == blockSize_)
        return;
    blockSize_ = n;
    update();
}

void TLoupe::SetCellSize(int size)
{
    // A kept size may be anything (a settings file edited by hand).
    size = std::clamp(size, kZooms.front().cellSize, kZooms.back().cellSize);
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < kZooms.size(); ++i)
        if (std::abs(kZooms[i].cellSize - size) < std::abs(kZooms[nearest].cellSize - size))
            nearest = i;
    if (nearest == zoom_)
        return;
    zoom_ = nearest;
    update();
}

bool TLoupe::ZoomIn()
{
    if (zoom_ + 1 >= kZooms.size())
        return false;
    ++zoom_;
    update();
    return true;
}

bool TLoupe::ZoomOut()
{
    if (zoom_ == 0)
        return false;
    --zoom_;
    update();
    return true;
}

int TLoupe::TextBarHeight() const { return std::max(fontMetrics().height(), 14) + 2 * kPad; }

QSize TLoupe::SizeFor(const QString& text) const
{
    const int bar = TextBarHeight();
    const int swatch = bar - 2 * kPad;
    const int textWidth = fontMetrics().horizontalAdvance(text);
    const int width = std::clamp(2 + kPad + swatch + kPad + textWidth + 2 * kPad, kCells * kCellSize + 2, kMaxWidth);
    return QSize(width, 1 + kCells * kCellSize + 1 + bar + 1);
}

QRect TLoupe::Magnifier() const { return QRect(1, 1, width() - 2, kCells * kCellSize); }

QRect TLoupe::PointerCell() const
{
    const QRect m = Magnifier();
    const int cell = CellSize();
    return QRect(m.left() + (m.width() - cell) / 2, m.top() + (m.height() - cell) / 2, cell, cell);
}

void TLoupe::Follow(QPoint pointer, TColor taken, const QString& text, TColor shown)
{
    pointer_ = pointer;
    taken_ = taken;
    shown_ = shown == clNone ? taken : shown;
    // One line: a template's line breaks and tabs show as spaces.
    text_ = text;
    for (QChar& c : text_)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    const QSize logical = SizeFor(text_);
    const QRect monitor = monitors_.empty() ? QRect(pointer, QSize(1, 1)) : platform::MonitorAt(monitors_, pointer);
    // Sized and placed in the physical pixels of the monitor it goes on,
    // at that monitor's scale.
    const qreal r = platform::RatioAt(monitor.topLeft());
    const QSize physical(qCeil(logical.width() * r), qCeil(logical.height() * r));
    const QRect place = LoupePlace(pointer, monitor, physical, qRound(kGap * r));
    QRect g = platform::ToLogical(place);
    g.setSize(logical);
    if (g != geometry())
        setGeometry(g);
    update();
}

void TLoupe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kFrame);

    // The enlarged pixels: the pointer's in the middle cell.
    const QRect m = Magnifier();
    const QRect centre = PointerCell();
    const int cell = CellSize();
    const int across = (centre.left() - m.left() + cell - 1) / cell;
    const int down = (centre.top() - m.top() + cell - 1) / cell;
    const QRect source(pointer_ - QPoint(across, down), QSize(2 * across + 1, 2 * down + 1));
    QImage cells(source.size(), QImage::Format_RGB32);
    QRegion nothing;
    const QRect target(centre.topLeft() - QPoint(across * cell, down * cell), source.size() * cell);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QPoint at = source.topLeft() + QPoint(x, y);
            const bool shown = std::any_of(monitors_.begin(), monitors_.end(),
                                           [&](const QRect& mon) { return mon.contains(at); })
                               && snapshot_.rect().contains(at - origin_);
            if (shown) {
                cells.setPixel(x, y, snapshot_.pixel(at - origin_));
            } else {
                cells.setPixel(x, y, kNothing.rgb());
                nothing += QRect(target.topLeft() + QPoint(x, y) * cell, QSize(cell, cell));
            }
        }
    p.save();
    p.setClipRect(m);
    // Drawn without smoothing: each screen pixel a square cell.
    p.drawImage(target, cells);
    if (!nothing.isEmpty()) {
        p.setClipRegion(nothing & QRegion(m));
        p.fillRect(m, QBrush(kNothingHatch, Qt::BDiagPattern));
    }
    p.restore();

    // The block the pick takes, outlined dark outside and light inside so
    // that it shows on any colour.
    const int half = blockSize_ / 2;
    const QRect block(centre.topLeft() - QPoint(half, half) * cell, QSize(blockSize_, blockSize_) * cell);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(block.adjusted(-1, -1, 0, 0));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(block.adjusted(0, 0, -1, -1));

    // The text bar: a swatch of the colour taken, and its text.
    const int barTop = m.bottom() + 2;
    const QRect bar(1, barTop, width() - 2, height() - 1 - barTop);
    p.fillRect(bar, kBar);
    const int side = bar.height() - 2 * kPad;
    const QRect swatch(bar.left() + kPad, bar.top() + kPad, side, side);
    if (shown_ != clNone)
        p.fillRect(swatch, QColor(GetRValue(shown_), GetGValue(shown_), GetBValue(shown_)));
    p.setPen(QPen(kText, 1));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    const QRect textRect(swatch.right() + 1 + kPad, bar.top(), bar.right() - swatch.right() - 2 * kPad, bar.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text_, Qt::ElideRight, textRect.width()));
}
