/*
 * Keeps the latest captured frame for each monitor and the pointer's last known place, and answers
 * colour and image queries in desktop coordinates by mapping them into frame pixels. A frame
 * arrives either borrowed through HoldFrame, where the caller's buffer must live until its release
 * callback runs, or copied through PutFrame. A frame that fails the size or stride checks is
 * recorded as a rejection instead. mutex_ guards the monitor list, the frames and the pointer
 * fields, and every release callback runs after the lock is dropped. SetMonitors starts a session
 * and resets the pointer; Ready, Delivered and Rejected report its progress.
 */
#include "platform/CastFrames.h"
#include "platform/Translation.h"

#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colour/ColorPacking.h"

namespace platform {

namespace {

// One frame pixel, as the program's colour (red in the low byte).
TColor ColourOf(QRgb pixel) { return RGBColor(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

// Reads the four bytes in the given order and ignores the unused one; a layout value matching no
// case yields opaque white.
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

// Rows are stride bytes apart and pixels 4 bytes apart; the y product is widened so that large
// frames do not overflow int. Example: stride 7680 and p = (3, 2) read from byte 15372.
QRgb CastFrames::Frame::At(QPoint p) const { return PixelOf(data + qsizetype(p.y()) * stride + p.x() * 4, layout); }

// Does no bounds checks: out needs width entries, and x .. x + width - 1 on row y must lie inside
// the frame.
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

bool PlausibleMonitor(QPoint corner, qint64 width, qint64 height)
{
    // Both sides must be positive and at most kMaxMonitorSide, and the corner must lie within
    // kMaxDesktopReach of the origin on each axis. Widening to qint64 keeps std::abs defined for
    // the most negative int.
    return width > 0 && height > 0 && width <= kMaxMonitorSide && height <= kMaxMonitorSide
           && std::abs(qint64(corner.x())) <= kMaxDesktopReach && std::abs(qint64(corner.y())) <= kMaxDesktopReach;
}

namespace {
// A rectangle's sides, counted without overflowing whatever its corners.
qint64 WidthOf(const QRect& r) { return qint64(r.right()) - r.left() + 1; }
qint64 HeightOf(const QRect& r) { return qint64(r.bottom()) - r.top() + 1; }
} // namespace

void CastFrames::SetMonitors(std::vector<QRect> rects)
{
    // Runs the release callbacks of the old frames before the list is replaced, outside the lock.
    ReleaseFrames();
    std::lock_guard lock(mutex_);
    monitors_.clear();
    for (const QRect& r : rects) {
        const bool plausible = PlausibleMonitor(r.topLeft(), WidthOf(r), HeightOf(r));
        // An implausible rectangle is stored as an empty QRect so that indices still match the
        // caller's list. An empty rectangle contains no point, so no query maps onto it.
        monitors_.push_back({plausible ? r : QRect(), Frame(), QString(), false});
    }
    // Ready stays false until a new pointer position arrives.
    pointerMonitor_ = -1;
    pointerSeen_ = false;
}

namespace {
// Why a frame cannot be read; empty when it can.
QString RefusalOf(const uchar* data, QSize size, int stride)
{
    if (!data)
        return translation::Tr("ScreenCast", "it holds no pixels");
    // The corner is set to the origin so that only the side limits apply.
    if (!PlausibleMonitor(QPoint(), size.width(), size.height()))
        return translation::Tr("ScreenCast", "it is %1 x %2 pixels").arg(size.width()).arg(size.height());
    // Each row needs 4 bytes per pixel: a width of 1920 needs a stride of at least 7680.
    if (qint64(stride) < qint64(size.width()) * 4)
        return translation::Tr("ScreenCast", "its rows are shorter than it is wide");
    return QString();
}
} // namespace

bool CastFrames::HoldFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout,
                           std::function<void()> release)
{
    const QString refused = RefusalOf(data, size, stride);
    // A refused frame also drops the frame already held, and the new buffer's release runs at
    // once.
    if (!refused.isEmpty()) {
        RejectFrame(monitor, refused);
        if (release)
            release();
        return false;
    }
    std::function<void()> previous;
    bool held = false;
    {
        std::lock_guard lock(mutex_);
        if (monitor >= 0 && monitor < int(monitors_.size())) {
            Monitor& m = monitors_[size_t(monitor)];
            previous = std::move(m.frame.release);
            m.frame = {data, size, stride, layout, std::move(release)};
            // A good frame clears an earlier rejection. delivered then stays true until the next
            // SetMonitors.
            m.rejected.clear();
            m.delivered = true;
            held = true;
        }
    }
    // No reader can still be on the old frame: they read under the lock.
    if (previous)
        previous();
    // An unknown monitor index keeps nothing, so the new buffer's release runs here and false is
    // returned.
    if (!held && release)
        release();
    return held;
}

bool CastFrames::PutFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout)
{
    if (const QString refused = RefusalOf(data, size, stride); !refused.isEmpty()) {
        RejectFrame(monitor, refused);
        return false;
    }
    // Copies stride * height bytes, row padding included: 7680 x 1080 gives 8,294,400 bytes. The
    // copy stays alive while the release callback's shared reference exists.
    auto copy = std::make_shared<std::vector<uchar>>(data, data + qsizetype(stride) * size.height());
    return HoldFrame(monitor, copy->data(), size, stride, layout, [copy]() mutable { copy.reset(); });
}

void CastFrames::RejectFrame(int monitor, const QString& why)
{
    std::function<void()> previous;
    {
        std::lock_guard lock(mutex_);
        // An unknown index records no rejection and releases nothing.
        if (monitor < 0 || monitor >= int(monitors_.size()))
            return;
        Monitor& m = monitors_[size_t(monitor)];
        m.rejected = why;
        previous = std::move(m.frame.release);
        m.frame = Frame();
    }
    if (previous)
        previous();
}

void CastFrames::ReleaseFrames()
{
    // Drops every held frame, collecting the callbacks under the lock and running them after it.
    // Rejection texts and delivered flags are kept.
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
    // Drops the frame without running its release callback, and leaves the rejection text and the
    // delivered flag unchanged.
    std::lock_guard lock(mutex_);
    if (monitor >= 0 && monitor < int(monitors_.size()))
        monitors_[size_t(monitor)].frame = Frame();
}

void CastFrames::PutPointer(int monitor, std::optional<QPoint> framePos)
{
    // A place no frame can hold is no news of where the pointer is.
    if (framePos && (framePos->x() < 0 || framePos->y() < 0 || framePos->x() >= kMaxMonitorSide
                     || framePos->y() >= kMaxMonitorSide))
        framePos.reset();
    std::lock_guard lock(mutex_);
    if (monitor < 0 || monitor >= int(monitors_.size()))
        return;
    // A position on any monitor moves the pointer there. A missing position matters only for the
    // monitor that currently holds the pointer.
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
    // Needs a pointer position seen since SetMonitors and a frame on every monitor; an empty
    // monitor list is never ready.
    if (monitors_.empty() || !pointerSeen_)
        return false;
    return std::all_of(monitors_.begin(), monitors_.end(), [](const Monitor& m) { return m.frame.Has(); });
}

QString CastFrames::Rejected() const
{
    std::lock_guard lock(mutex_);
    // Reports the first rejection in monitor order.
    for (const Monitor& m : monitors_)
        if (!m.rejected.isEmpty())
            return m.rejected;
    return QString();
}

bool CastFrames::Delivered() const
{
    std::lock_guard lock(mutex_);
    // Later rejections do not clear delivered; only SetMonitors resets it.
    return !monitors_.empty()
           && std::all_of(monitors_.begin(), monitors_.end(), [](const Monitor& m) { return m.delivered; });
}

std::optional<QPoint> CastFrames::ToFrame(const Monitor& m, QPoint p) const
{
    if (!m.frame.Has() || !m.rect.contains(p))
        return std::nullopt;
    // Example: a 1920 x 1080 monitor at (1920, 0) with a 3840 x 2160 frame gives sx = sy = 2, so p
    // = (1930, 5) maps to frame pixel (20, 10).
    const qreal sx = qreal(m.frame.size.width()) / m.rect.width(), sy = qreal(m.frame.size.height()) / m.rect.height();
    const QPoint f(qFloor((p.x() - m.rect.x()) * sx), qFloor((p.y() - m.rect.y()) * sy));
    // Guards against a floored, scaled point landing outside the frame; such a point maps to
    // nothing.
    if (!QRect(QPoint(), m.frame.size).contains(f))
        return std::nullopt;
    return f;
}

QPoint CastFrames::ToDesktop(const Monitor& m, QPoint f) const
{
    // Without a frame the point is only offset by the monitor's corner.
    if (!m.frame.Has())
        return m.rect.topLeft() + f;
    // The inverse of ToFrame: frame pixel (20, 10) on that monitor maps back to (1930, 5).
    const qreal sx = qreal(m.rect.width()) / m.frame.size.width(), sy = qreal(m.rect.height()) / m.frame.size.height();
    return m.rect.topLeft() + QPoint(qFloor(f.x() * sx), qFloor(f.y() * sy));
}

TColor CastFrames::PixelLocked(qint64 x, qint64 y) const
{
    // Every monitor lies well inside int's range: a point outside it is on none.
    if (x < -kMaxDesktopReach - kMaxMonitorSide || x > kMaxDesktopReach + kMaxMonitorSide
        || y < -kMaxDesktopReach - kMaxMonitorSide || y > kMaxDesktopReach + kMaxMonitorSide)
        return clInvalid;
    const QPoint p{int(x), int(y)};
    // Where monitors overlap, the first one in list order that maps the point wins.
    for (const Monitor& m : monitors_)
        if (const auto f = ToFrame(m, p))
            return ColourOf(m.frame.At(*f));
    return clInvalid;
}

QPoint CastFrames::PointerLocked() const
{
    // Callers hold mutex_. Off every monitor this returns the last desktop position, or the origin
    // if no position has been seen.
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
    return PixelLocked(p.x(), p.y());
}

void CastFrames::Block(QPoint topLeft, int n, TColor* out) const
{
    // out must hold n * n colours, row-major from topLeft. One lock covers the whole block, so
    // every pixel comes from the same set of frames.
    std::lock_guard lock(mutex_);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[size_t(y) * size_t(n) + size_t(x)] = PixelLocked(qint64(topLeft.x()) + x, qint64(topLeft.y()) + y);
}

QPoint CastFrames::PointerAndBlock(int n, TColor* out) const
{
    std::lock_guard lock(mutex_);
    const QPoint p = PointerLocked();
    if (pointerMonitor_ < 0) {
        // Off every monitor the block is centred on the desktop position: n = 5 covers offsets -2
        // .. 2, and n = 4 covers -2 .. 1.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                out[size_t(y) * size_t(n) + size_t(x)] =
                    PixelLocked(qint64(p.x()) + x - n / 2, qint64(p.y()) + y - n / 2);
        return p;
    }
    // Around the pointer's own frame pixel: its neighbours are the frame's,
    // at every scale. Beyond the frame's edge, whatever the desktop shows there.
    const Monitor& m = monitors_[size_t(pointerMonitor_)];
    const QRect frame(QPoint(), m.frame.size);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The pointer's frame pixel is below kMaxMonitorSide: no block
            // around it reaches int's limits.
            const QPoint f = pointerFramePos_ + QPoint(x - n / 2, y - n / 2);
            TColor c = clInvalid;
            if (m.frame.Has() && frame.contains(f)) {
                c = ColourOf(m.frame.At(f));
            } else {
                const QPoint d = ToDesktop(m, f);
                c = PixelLocked(d.x(), d.y());
            }
            out[size_t(y) * size_t(n) + size_t(x)] = c;
        }
    return p;
}

QImage CastFrames::Grab(const QRect& rect) const
{
    // Larger than every desktop there can be: no picture of it is made.
    constexpr qint64 kMaxSide = 2 * (qint64(kMaxDesktopReach) + kMaxMonitorSide);
    // Returns a null image for an empty or oversized rectangle.
    if (WidthOf(rect) <= 0 || HeightOf(rect) <= 0 || WidthOf(rect) > kMaxSide || HeightOf(rect) > kMaxSide)
        return QImage();
    QImage out(int(WidthOf(rect)), int(HeightOf(rect)), QImage::Format_RGB32);
    // Too large to be made at all: nothing to fill.
    if (out.isNull())
        return out;
    // Desktop areas that no monitor frame covers stay opaque white.
    out.fill(0xFFFFFFFFu);
    // The lock is taken only after the image is allocated and filled.
    std::lock_guard lock(mutex_);
    for (const Monitor& m : monitors_) {
        const QRect part = m.rect & rect;
        if (part.isEmpty() || !m.frame.Has())
            continue;
        // Example: a rectangle from (100, 0) to (199, 99) over a 1920 x 1080 monitor at the origin
        // with an equal-size frame copies 100 pixels per row, from frame column 100 into image
        // column 0.
        if (m.frame.size == m.rect.size()) {
            // One frame pixel a desktop pixel: whole rows at once.
            for (int y = part.top(); y <= part.bottom(); ++y)
                m.frame.Row(y - m.rect.y(), part.x() - m.rect.x(), part.width(),
                            reinterpret_cast<QRgb*>(out.scanLine(y - rect.y())) + (part.x() - rect.x()));
            continue;
        }
        // Scaled frames sample each desktop pixel through ToFrame, so pixels that map outside the
        // frame stay white.
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (const auto f = ToFrame(m, QPoint(x, y)))
                    out.setPixel(x - rect.x(), y - rect.y(), m.frame.At(*f));
    }
    return out;
}

} // namespace platform
