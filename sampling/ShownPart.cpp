#include "sampling/ShownPart.h"

#include <QBitmap>
#include <QColor>
#include <QRect>
#include <QTransform>
#include <QtMath>

namespace overlay {

namespace {

// The side of the squares a window is judged shown or covered by, where the
// screen shows it only nearly as it draws.
constexpr int kShownCell = 8;
// How far a channel may be from the window's own drawing and still count as
// showing it.
constexpr int kNear = 12;
// Even-ground pixels in a square that are enough to judge it by.
constexpr int kEnoughGround = 4;

bool Within(QRgb a, QRgb b, int d)
{
    return qAbs(qRed(a) - qRed(b)) <= d && qAbs(qGreen(a) - qGreen(b)) <= d && qAbs(qBlue(a) - qBlue(b)) <= d;
}

bool NearlyEqual(QRgb a, QRgb b) { return Within(a, b, kNear); }

// Even ground as the window drew it, but for the compositor's rounding.
bool AsDrawn(QRgb a, QRgb b) { return Within(a, b, 2); }

QImage AsRGB32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QRegion ShownPart(const QImage& drawnImage, const QImage& snapshotImage, QPoint at, bool exact)
{
    const QImage drawn = AsRGB32(drawnImage);
    const QImage snapshot = AsRGB32(snapshotImage);
    const qreal r = drawn.devicePixelRatio();
    const QRect physical(at, drawn.size());
    // Where the window paints exactly what the snapshot holds, the screen
    // showed the window; elsewhere something lay over it, or it was off the
    // screen.
    QImage same(physical.size(), QImage::Format_MonoLSB);
    same.setColorCount(2);
    same.setColor(0, QColor(Qt::color0).rgb());
    same.setColor(1, QColor(Qt::color1).rgb());
    same.fill(0);
    const QRect inside = physical.intersected(snapshot.rect());
    if (exact) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto* shot = reinterpret_cast<const QRgb*>(snapshot.constScanLine(y));
            const auto* mine = reinterpret_cast<const QRgb*>(drawn.constScanLine(y - physical.top()));
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (((shot[x] ^ mine[x - physical.left()]) & 0xFFFFFF) == 0)
                    same.setPixel(x - physical.left(), y - physical.top(), 1);
        }
    } else {
        // Shown near what the window draws, smoothed or a moment old: text
        // and edges differ pixel by pixel, but the even ground around them
        // stays exactly as drawn (smoothing an even patch changes nothing).
        // A square of the window with a few pixels of even ground counts as
        // shown where most of that ground is in the snapshot as drawn:
        // another window over it, even of a near grey, shows otherwise. A
        // square with next to no even ground (dense text, a gradient) counts
        // as shown where most of its pixels, or its average, are near the
        // snapshot's.
        const QRect window = inside.translated(-physical.topLeft());
        // Even: the pixel and the eight around it (those inside) alike, so a
        // smoothed copy, which mixes each pixel with its neighbours, keeps it.
        auto row = [&](int y) { return reinterpret_cast<const QRgb*>(drawn.constScanLine(y)); };
        auto even = [&](int x, int y) {
            const QRgb c = row(y)[x];
            for (int ny = qMax(y - 1, window.top()); ny <= qMin(y + 1, window.bottom()); ++ny) {
                const QRgb* line = row(ny);
                for (int nx = qMax(x - 1, window.left()); nx <= qMin(x + 1, window.right()); ++nx)
                    if (line[nx] != c)
                        return false;
            }
            return true;
        };
        for (int top = window.top(); top <= window.bottom(); top += kShownCell)
            for (int left = window.left(); left <= window.right(); left += kShownCell) {
                const QRect cell = QRect(left, top, kShownCell, kShownCell) & window;
                int close = 0, ground = 0, groundAsDrawn = 0;
                int sum[2][3] = {};
                for (int y = cell.top(); y <= cell.bottom(); ++y) {
                    const auto* shot = reinterpret_cast<const QRgb*>(snapshot.constScanLine(y + physical.top()))
                                       + physical.left();
                    const QRgb* mine = row(y);
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        close += NearlyEqual(shot[x], mine[x]);
                        if (even(x, y)) {
                            ++ground;
                            groundAsDrawn += AsDrawn(shot[x], mine[x]);
                        }
                        const QRgb both[2] = {shot[x], mine[x]};
                        for (int i = 0; i < 2; ++i) {
                            sum[i][0] += qRed(both[i]);
                            sum[i][1] += qGreen(both[i]);
                            sum[i][2] += qBlue(both[i]);
                        }
                    }
                }
                const int area = cell.width() * cell.height();
                const bool sameAverage = qAbs(sum[0][0] - sum[1][0]) <= kNear * area
                                         && qAbs(sum[0][1] - sum[1][1]) <= kNear * area
                                         && qAbs(sum[0][2] - sum[1][2]) <= kNear * area;
                const bool shown = ground >= kEnoughGround ? 2 * groundAsDrawn >= ground
                                                           : sameAverage || 2 * close >= area;
                if (shown)
                    for (int y = cell.top(); y <= cell.bottom(); ++y)
                        for (int x = cell.left(); x <= cell.right(); ++x)
                            same.setPixel(x, y, 1);
            }
    }
    QRegion visible(QBitmap::fromImage(same));
    if (r != 1.0)
        visible = QTransform::fromScale(1.0 / r, 1.0 / r).map(visible);
    return visible;
}

} // namespace overlay
