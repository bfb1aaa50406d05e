#include "platform/CastFrames.h"

#include <QtMath>

#include <algorithm>
#include <cstring>

#include "colour/ColorPacking.h"

namespace platform {

namespace {

// One frame pixel, as the program's colour (red in the low byte).
TColor ColourOf(QRgb pixel) { return RGBColor(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

QRgb PixelOf(const uchar* p, CastFrames::Layout layout)
{
    switch (layout) {
    case CastFrames::Layout::BGRx: return qRgb(p[2], p[1], p[0]);
    case CastFrames::Layout::RGBx: return qRgb(p[0], p[1], p[2]);
    case CastFrames::Layout::xRGB: return qRgb(p[1], p[2], p[3]);
    case CastFrames::Layout::xBGR: return qRgb(p[3], p[2], p[1]);
    }
    return 0xFFFFFFFFu;
}

} // namespace

QRgb CastFrames::Frame::At(QPoint p) const { return PixelOf(data + qsizetype(p.y()) * stride + p.x() * 4, layout); }

void CastFrames::Frame::Row(int y, int x, int width, QRgb* out) const
{
    const uchar* from = data + qsizetype(y) * stride + qsizetype(x) * 4;
    if (layout == Layout::BGRx) {
        // Blue, green, red, unused: a little-endian 0xffRRGGBB once the
        // unused byte is set.
        std::memcpy(out, from, size_t(width) * 4);
        for (int i = 0; i < width; ++i)
            out[i] |= 0xFF000000u;
        return;
    }
    for (int i = 0; i < width; ++i, from += 4)
        out[i] = PixelOf(from, layout);
}

void CastFrames::SetMonitors(std::vector<QRect> rects)
{
    ReleaseFrames();
    std::lock_guard lock(mutex_);
    monitors_.clear();
    for (const QRect& r : rects)
        monitors_.push_back({r, Frame()});
    pointerMonitor_ = -1;
    pointerSeen_ = false;
}

void CastFrames::HoldFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout,
                           std::function<void()> release)
{
    std::function<void()> previous;
    {
        std::lock_guard lock(mutex_);
        if (!data || size.isEmpty() || stride < size.width() * 4 || monitor < 0 || monitor >= int(monitors_.size())) {
            previous = std::move(release);
        } else {
            Frame& f = monitors_[size_t(monitor)].frame;
            previous = std::move(f.release);
            f = {data, size, stride, layout, std::move(release)};
        }
    }
    // No reader can still be on the old frame: they read under the lock.
    if (previous)
        previous();
}

void CastFrames::PutFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout)
{
    if (!data || size.isEmpty() || stride < size.width() * 4)
        return;
    auto copy = std::make_shared<std::vector<uchar>>(data, data + qsizetype(stride) * size.height());
    HoldFrame(monitor, copy->data(), size, stride, layout, [copy]() mutable { copy.reset(); });
}

void CastFrames::ReleaseFrames()
{
    std::vector<std::function<void()>> releases;
    {
        std::lock_guard lock(mutex_);
        for (Monitor& m : monitors_) {
            if (m.frame.release)
                releases.push_back(std::move(m.frame.release));
            m.frame = Frame();
        }
    }
    for (auto& release : releases)
        release();
}

void CastFrames::ForgetFrame(int monitor)
{
    std::lock_guard lock(mutex_);
    if (monitor >= 0 && monitor < int(monitors_.size()))
        monitors_[size_t(monitor)].frame = Frame();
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
    return std::all_of(monitors_.begin(), monitors_.end(), [](const Monitor& m) { return m.frame.Has(); });
}

std::optional<QPoint> CastFrames::ToFrame(const Monitor& m, QPoint p) const
{
    if (!m.frame.Has() || !m.rect.contains(p))
        return std::nullopt;
    const qreal sx = qreal(m.frame.size.width()) / m.rect.width(), sy = qreal(m.frame.size.height()) / m.rect.height();
    const QPoint f(qFloor((p.x() - m.rect.x()) * sx), qFloor((p.y() - m.rect.y()) * sy));
    if (!QRect(QPoint(), m.frame.size).contains(f))
        return std::nullopt;
    return f;
}

QPoint CastFrames::ToDesktop(const Monitor& m, QPoint f) const
{
    if (!m.frame.Has())
        return m.rect.topLeft() + f;
    const qreal sx = qreal(m.rect.width()) / m.frame.size.width(), sy = qreal(m.rect.height()) / m.frame.size.height();
    return m.rect.topLeft() + QPoint(qFloor(f.x() * sx), qFloor(f.y() * sy));
}

TColor CastFrames::PixelLocked(QPoint p) const
{
    for (const Monitor& m : monitors_)
        if (const auto f = ToFrame(m, p))
            return ColourOf(m.frame.At(*f));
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
    const QRect frame(QPoint(), m.frame.size);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QPoint f = pointerFramePos_ + QPoint(x - n / 2, y - n / 2);
            out[y * n + x] = m.frame.Has() && frame.contains(f) ? ColourOf(m.frame.At(f)) : PixelLocked(ToDesktop(m, f));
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
        if (part.isEmpty() || !m.frame.Has())
            continue;
        if (m.frame.size == m.rect.size()) {
            // One frame pixel a desktop pixel: whole rows at once.
            for (int y = part.top(); y <= part.bottom(); ++y)
                m.frame.Row(y - m.rect.y(), part.x() - m.rect.x(), part.width(),
                            reinterpret_cast<QRgb*>(out.scanLine(y - rect.y())) + (part.x() - rect.x()));
            continue;
        }
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (const auto f = ToFrame(m, QPoint(x, y)))
                    out.setPixel(x - rect.x(), y - rect.y(), m.frame.At(*f));
    }
    return out;
}

} // namespace platform
