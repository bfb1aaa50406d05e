#pragma once
// The latest picture of each monitor of a screen cast, and where the pointer
// is on them. The cast's thread puts frames and pointer positions in; the
// user-interface thread reads pixels out without waiting on the cast: a lock
// is held only to swap a finished frame in and for each read.
//
// Each monitor has a rectangle on the desktop, in the program's screen
// coordinates, and frames of its own pixel size. When the two differ (a
// monitor at scale 2 whose desktop rectangle is in logical pixels), desktop
// points map onto the frame by the ratio of the sizes; the pointer is kept in
// frame pixels, so the pixel under it is the exact one whatever the scale.
#include <QImage>
#include <QPoint>
#include <QRect>

#include <mutex>
#include <optional>
#include <vector>

#include "colour/ColorTypes.h"

namespace platform {

class CastFrames {
public:
    // How a frame's bytes hold a pixel, in memory order.
    enum class Layout { BGRx, RGBx, xRGB, xBGR };

    // The monitors' desktop rectangles, the primary first. Drops every frame
    // and the pointer.
    void SetMonitors(std::vector<QRect> rects);

    // Cast side. A frame of `size` pixels, `stride` bytes a row.
    void PutFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout);
    // The pointer on a monitor, in that monitor's frame pixels; nothing when
    // it is not on that monitor.
    void PutPointer(int monitor, std::optional<QPoint> framePos);

    // Reader side.
    std::vector<QRect> Monitors() const;
    // Whether every monitor has a frame and the pointer has been seen.
    bool Ready() const;
    // The pointer on the desktop; (0, 0) before it has been seen.
    QPoint Pointer() const;
    // The pixel at a desktop point; clInvalid off every frame.
    TColor Pixel(QPoint p) const;
    void Block(QPoint topLeft, int n, TColor* out) const;
    // The pointer, and the n x n block of frame pixels centred on the
    // pixel under it, read together.
    QPoint PointerAndBlock(int n, TColor* out) const;
    // A desktop rectangle; parts off every frame are 0xFFFFFFFF.
    QImage Grab(const QRect& rect) const;

private:
    struct Monitor {
        QRect rect;
        QImage front;  // what readers see
        QImage back;   // what the cast fills next
    };
    // Desktop point to frame pixel of monitor m; nothing when off its frame.
    std::optional<QPoint> ToFrame(const Monitor& m, QPoint p) const;
    QPoint ToDesktop(const Monitor& m, QPoint framePixel) const;
    TColor PixelLocked(QPoint p) const;
    QPoint PointerLocked() const;

    mutable std::mutex mutex_;
    std::vector<Monitor> monitors_;
    int pointerMonitor_ = -1;
    QPoint pointerFramePos_;
    QPoint lastPointer_;  // on the desktop, once it has left every monitor
    bool pointerSeen_ = false;
};

} // namespace platform
