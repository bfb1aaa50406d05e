/*
 * Keeps the process-wide screen source and converts points and rectangles between Qt's logical
 * pixels and physical pixels. The source is made by CreateNativeScreenSource on the first Screen()
 * call. It is dropped by a Qt post routine, unless SetScreen replaced it first. Each conversion
 * finds the screen holding the point, or the nearest one by Distance. It then scales the offset
 * from that screen's top-left corner by its device pixel ratio, so the corner is the same in both
 * spaces.
 */
#include "platform/ScreenSource.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace platform {

namespace {
std::unique_ptr<ScreenSource>& Current()
{
    static std::unique_ptr<ScreenSource> source;
    return source;
}

// Manhattan distance from p to the rectangle, zero inside it; right() is left plus width minus
// one. For r = (0,0) 100x100 and p = (105,-3): dx = 105-99 = 6, dy = 3, giving 9.
int Distance(const QRect& r, QPoint p)
{
    const int dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const int dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx + dy;
}

// The item whose rectangle holds p, else the nearest; null when there are none.
template <typename Items, typename Geometry>
auto Nearest(const Items& items, QPoint p, Geometry geometry) -> const typename Items::value_type*
{
    const typename Items::value_type* best = nullptr;
    int bestDistance = 0;
    for (const auto& item : items) {
        const int d = Distance(geometry(item), p);
        // Strict less-than keeps the first of equally near items, so a point on two touching
        // screens goes to the earlier one in Qt's list.
        if (!best || d < bestDistance) {
            best = &item;
            bestDistance = d;
        }
    }
    return best;
}

// The screen whose rectangle (logical or physical) holds p, else the nearest.
template <typename Geometry>
const QScreen* ScreenOf(QPoint p, Geometry geometry)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto* found = Nearest(screens, p, geometry);
    return found ? *found : nullptr;
}

const QScreen* ScreenOfLogical(QPoint p)
{
    return ScreenOf(p, [](const QScreen* s) { return s->geometry(); });
}

const QScreen* ScreenOfPhysical(QPoint p) { return ScreenOf(p, [](const QScreen* s) { return PhysicalGeometry(s); }); }

qreal RatioOf(const QScreen* s) { return s ? s->devicePixelRatio() : 1.0; }
QPoint OriginOf(const QScreen* s) { return s ? s->geometry().topLeft() : QPoint(); }
} // namespace

QRect PhysicalGeometry(const QScreen* s)
{
    const QRect g = s->geometry();
    const qreal r = s->devicePixelRatio();
    // Only the size is scaled. A screen at (1920,0), 1280x720, ratio 1.5 becomes (1920,0),
    // 1920x1080.
    return QRect(g.topLeft(), QSize(qRound(g.width() * r), qRound(g.height() * r)));
}

std::vector<QRect> ScreenSource::Monitors()
{
    std::vector<QRect> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        monitors.push_back(PhysicalGeometry(primary));
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary)
            monitors.push_back(PhysicalGeometry(s));
    // With no Qt screens at all, the source's own primary size stands in as one monitor at the
    // origin.
    if (monitors.empty())
        monitors.push_back(QRect(QPoint(), PrimarySize()));
    return monitors;
}

bool ScreenSource::SetCursorPos(QPoint p)
{
    QCursor::setPos(ToLogical(p));
    return true;
}

QRect MonitorAt(const std::vector<QRect>& monitors, QPoint p)
{
    const QRect* found = Nearest(monitors, p, [](const QRect& m) { return m; });
    return found ? *found : QRect();
}

QRect DesktopRect(const std::vector<QRect>& monitors)
{
    QRect all;
    for (const QRect& m : monitors)
        all |= m;
    return all;
}

ScreenSource& Screen()
{
    auto& s = Current();
    if (!s) {
        s = CreateNativeScreenSource();
        // A source may talk over connections that belong to the application
        // object (a screen cast's session bus): it goes when the application
        // does, not after.
        static bool registered = false;
        // The post routine is added at most once, and only when the source is made while an
        // application object exists.
        if (!registered && QCoreApplication::instance()) {
            registered = true;
            qAddPostRoutine([] { Current().reset(); });
        }
    }
    return *s;
}

void SetScreen(std::unique_ptr<ScreenSource> source) { Current() = std::move(source); }

QPoint ToPhysical(QPointF p)
{
    const QScreen* s = ScreenOfLogical(QPoint(qFloor(p.x()), qFloor(p.y())));
    const qreal r = RatioOf(s);
    const QPoint o = OriginOf(s);
    // Origin (1920,0), ratio 2, logical (1930.5,10) gives 1920+floor(21) = 1941 and 0+floor(20) =
    // 20.
    return QPoint(o.x() + qFloor((p.x() - o.x()) * r), o.y() + qFloor((p.y() - o.y()) * r));
}

QPoint ToPhysical(QPoint p)
{
    return ToPhysical(QPointF(p));
}

QPoint ToLogical(QPoint p)
{
    const QScreen* s = ScreenOfPhysical(p);
    const qreal r = RatioOf(s);
    if (r == 1.0)
        return p;
    const QPoint o = OriginOf(s);
    // Inverse of the case above: physical (1941,20) gives 1920+floor(10.5) = 1930 and 10.
    return QPoint(o.x() + qFloor((p.x() - o.x()) / r), o.y() + qFloor((p.y() - o.y()) / r));
}

QRect ToPhysical(const QRect& r)
{
    // The whole rectangle scales by the ratio of the screen under its top-left corner, even when
    // it spans screens.
    const qreal k = RatioOf(ScreenOfLogical(r.topLeft()));
    if (k == 1.0)
        return r;
    return QRect(ToPhysical(r.topLeft()), QSize(qRound(r.width() * k), qRound(r.height() * k)));
}

QRect ToLogical(const QRect& r)
{
    const qreal k = RatioOf(ScreenOfPhysical(r.topLeft()));
    if (k == 1.0)
        return r;
    return QRect(ToLogical(r.topLeft()), QSize(qRound(r.width() / k), qRound(r.height() / k)));
}

// With no screens, RatioOf gives 1.0.
qreal RatioAt(QPoint p) { return RatioOf(ScreenOfPhysical(p)); }

} // namespace platform
