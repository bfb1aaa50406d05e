#include "platform/CastFrames.h"

#include <QtMath>

#include <algorithm>
#include <cstring>

#include "colour/ColorPacking.h"

namespace platform {

namespace {

// One frame pixel, as the program's colour (red in the low byte).
TColor ColourOf(QRgb pixel) { return RGBColor(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

void CopyRow(const uchar* from, QRgb* to, int width, CastFrames::Layout layout)
{
    switch (layout) {
    case CastFrames::Layout::BGRx:
        // Blue, green, red, unused: a little-endian 0xffRRGGBB once the
        // unused byte is set.
        std::memcpy(to, from, size_t(width) * 4);
        for (int x = 0; x < width; ++x)
            to[x] |= 0xFF000000u;
        return;
    case CastFrames::Layout::RGBx:
        for (int x = 0; x < width; ++x, from += 4)
            to[x] = qRgb(from[0], from[1], from[2]);
        return;
    case CastFrames::Layout::xRGB:
        for (int x = 0; x < width; ++x, from += 4)
            to[x] = qRgb(from[1], from[2], from[3]);
        return;
    case CastFrames::Layout::xBGR:
        for (int x = 0; x < width; ++x, from += 4)
            to[x] = qRgb(from[3], from[2], from[1]);
        return;
    }
}

} // namespace

void CastFrames::SetMonitors(std::vector<QRect> rects)
{
    std::lock_guard lock(mutex_);
    monitors_.clear();
    for (const QRect& r : rects)
        monitors_.push_back({r, QImage(), QImage()});
    pointerMonitor_ = -1;
    pointerSeen_ = false;
}

void CastFrames::PutFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout)
{
    if (!data || size.isEmpty() || stride < size.width() * 4)
        return;
    QImage next;
    {
        std::lock_guard lock(mutex_);
        if (monitor < 0 || monitor >= int(monitors_.size()))
            return;
        // The back picture belongs to this thread between swaps.
        next = std::move(monitors_[size_t(monitor)].back);
    }
    if (next.size() != size || next.format() != QImage::Format_RGB32)
        next = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        CopyRow(data + qsizetype(y) * stride, reinterpret_cast<QRgb*>(next.scanLine(y)), size.width(), layout);
    std::lock_guard lock(mutex_);
    if (monitor >= int(monitors_.size()))
        return;
    Monitor& m = monitors_[size_t(monitor)];
    m.back = std::move(m.front);
    m.front = std::move(next);
}

void CastFrames::PutPointer(int monitor, std::optional<QPoint> framePos)
{
    std::lock_guard lock(mutex_);
    if (monitor < 0 || monitor >= int(monitors_.size()))
        return;
    if (framePos) {
        pointerMonitor_ = monitor;
        pointerFramePos_ = *framePos;
        pointerSeen_ = true;
    } else if (pointerMonitor_ == monitor) {
        // It left this monitor; the next one it enters tells where it went.
        lastPointer_ = ToDesktop(monitors_[size_t(monitor)], pointerFramePos_);
        pointerMonitor_ = -1;
    }
}

std::vector<QRect> CastFrames::Monitors() const
{
    std::lock_guard lock(mutex_);
    std::vector<QRect> rects;
    for (const Monitor& m : monitors_)
        rects.push_back(m.rect);
    return rects;
}

bool CastFrames::Ready() const
{
    std::lock_guard lock(mutex_);
    if (monitors_.empty() || !pointerSeen_)
        return false;
    return std::all_of(monitors_.begin(), monitors_.end(), [](const Monitor& m) { return !m.front.isNull(); });
}

std::optional<QPoint> CastFrames::ToFrame(const Monitor& m, QPoint p) const
{
    if (m.front.isNull() || !m.rect.contains(p))
        return std::nullopt;
    const qreal sx = qreal(m.front.width()) / m.rect.width(), sy = qreal(m.front.height()) / m.rect.height();
    const QPoint f(qFloor((p.x() - m.rect.x()) * sx), qFloor((p.y() - m.rect.y()) * sy));
    if (!m.front.rect().contains(f))
        return std::nullopt;
    return f;
}

QPoint CastFrames::ToDesktop(const Monitor& m, QPoint f) const
{
    if (m.front.isNull())
        return m.rect.topLeft() + f;
    const qreal sx = qreal(m.rect.width()) / m.front.width(), sy = qreal(m.rect.height()) / m.front.height();
    return m.rect.topLeft() + QPoint(qFloor(f.x() * sx), qFloor(f.y() * sy));
}

TColor CastFrames::PixelLocked(QPoint p) const
{
    for (const Monitor& m : monitors_)
        if (const auto f = ToFrame(m, p))
            return ColourOf(m.front.pixel(*f));
    return clInvalid;
}

QPoint CastFrames::PointerLocked() const
{
    if (pointerMonitor_ < 0)
        return pointerSeen_ ? lastPointer_ : QPoint();
    return ToDesktop(monitors_[size_t(pointerMonitor_)], pointerFramePos_);
}

QPoint CastFrames::Pointer() const
{
    std::lock_guard lock(mutex_);
    return PointerLocked();
}

TColor CastFrames::Pixel(QPoint p) const
{
    std::lock_guard lock(mutex_);
    return PixelLocked(p);
}

void CastFrames::Block(QPoint topLeft, int n, TColor* out) const
{
    std::lock_guard lock(mutex_);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[y * n + x] = PixelLocked(topLeft + QPoint(x, y));
}

QPoint CastFrames::PointerAndBlock(int n, TColor* out) const
{
    std::lock_guard lock(mutex_);
    const QPoint p = PointerLocked();
    if (pointerMonitor_ < 0) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                out[y * n + x] = PixelLocked(p + QPoint(x - n / 2, y - n / 2));
        return p;
    }
    // Around the pointer's own frame pixel: its neighbours are the frame's,
    // at every scale. Beyond the frame's edge, whatever the desktop shows there.
    const Monitor& m = monitors_[size_t(pointerMonitor_)];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QPoint f = pointerFramePos_ + QPoint(x - n / 2, y - n / 2);
            out[y * n + x] = !m.front.isNull() && m.front.rect().contains(f) ? ColourOf(m.front.pixel(f))
                                                                              : PixelLocked(ToDesktop(m, f));
        }
    return p;
}

QImage CastFrames::Grab(const QRect& rect) const
{
    QImage out(rect.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    std::lock_guard lock(mutex_);
    for (const Monitor& m : monitors_) {
        const QRect part = m.rect & rect;
        if (part.isEmpty() || m.front.isNull())
            continue;
        if (m.front.size() == m.rect.size()) {
            // One frame pixel a desktop pixel: whole rows at once.
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memcpy(out.scanLine(y - rect.y()) + (part.x() - rect.x()) * 4,
                            m.front.constScanLine(y - m.rect.y()) + (part.x() - m.rect.x()) * 4, size_t(part.width()) * 4);
            continue;
        }
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (const auto f = ToFrame(m, QPoint(x, y)))
                    out.setPixel(x - rect.x(), y - rect.y(), m.front.pixel(*f));
    }
    return out;
}

} // namespace platform
