#pragma once
// The latest picture of each monitor of a screen cast, and where the pointer
// is on them. The cast's thread puts frames and pointer positions in; the
// user-interface thread reads pixels out without waiting on the cast: a lock
// is held only to swap a frame in and for each read. A frame is read where
// the cast delivered it (its shared memory, held until the next one comes),
// so a new picture costs no copy: the ticks read a few pixels of it.
//
// Each monitor has a rectangle on the desktop, in the program's screen
// coordinates, and frames of its own pixel size. When the two differ (a
// monitor at scale 2 whose desktop rectangle is in logical pixels), desktop
// points map onto the frame by the ratio of the sizes; the pointer is kept in
// frame pixels, so the pixel under it is the exact one whatever the scale.
//
// A picture that cannot be read is refused: its monitor then shows nothing
// (not the picture before it) until a readable one comes, and Rejected()
// says why.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "colour/ColorTypes.h"

namespace platform {

// No monitor is larger than this on a side, and no monitor's corner lies
// further than kMaxDesktopReach from the desktop's origin (32 of the largest
// side by side). A size or place beyond is no real one: refused where it
// comes in, it keeps every sum of pixels and bytes far from overflowing.
inline constexpr int kMaxMonitorSide = 32768;
inline constexpr int kMaxDesktopReach = 32 * kMaxMonitorSide;

// Whether a monitor of that place and size can exist.
bool PlausibleMonitor(QPoint corner, qint64 width, qint64 height);

class CastFrames {
public:
    // How a frame's bytes hold a pixel, in memory order.
    enum class Layout { BGRx, RGBx, xRGB, xBGR };

    // The monitors' desktop rectangles, the primary first. Drops every frame,
    // every refusal and the pointer. A rectangle no monitor can have shows
    // nothing.
    void SetMonitors(std::vector<QRect> rects);

    // Cast side. A frame of `size` pixels, `stride` bytes a row, read where
    // it lies until the next frame of that monitor replaces it; then
    // `release` runs, on the thread that put the next one in. A frame that
    // cannot be read (a size no monitor has, rows shorter than it is wide)
    // is refused as RejectFrame does, and its `release` runs at once: false.
    bool HoldFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout,
                   std::function<void()> release);
    // The same for a frame the caller does not keep: it is copied.
    bool PutFrame(int monitor, const uchar* data, QSize size, int stride, Layout layout);
    // The latest picture of a monitor could not be read, for the reason
    // given (in words for the user): the picture before it goes back and
    // readers see nothing of that monitor until the next readable one.
    void RejectFrame(int monitor, const QString& why);
    // Lets go of every held frame (their release runs here); readers then
    // see nothing until new frames come.
    void ReleaseFrames();
    // The memory of a monitor's held frame is going away under it: readers
    // see nothing of that monitor until its next frame, and no release runs.
    void ForgetFrame(int monitor);
    // The pointer on a monitor, in that monitor's frame pixels; nothing when
    // it is not on that monitor.
    void PutPointer(int monitor, std::optional<QPoint> framePos);

    // Reader side.
    std::vector<QRect> Monitors() const;
    // Whether every monitor has a frame and the pointer has been seen.
    bool Ready() const;
    // Why a monitor's latest picture was refused; empty while no monitor's is.
    QString Rejected() const;
    // Whether every monitor has had a readable picture since SetMonitors.
    bool Delivered() const;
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
    struct Frame {
        const uchar* data = nullptr;
        QSize size;
        int stride = 0;
        Layout layout = Layout::BGRx;
        std::function<void()> release;
        bool Has() const { return data != nullptr; }
        QRgb At(QPoint p) const;
        void Row(int y, int x, int width, QRgb* out) const;
    };
    struct Monitor {
        QRect rect;
        Frame frame;
        QString rejected;
        bool delivered = false;
    };
    // Desktop point to frame pixel of monitor m; nothing when off its frame.
    std::optional<QPoint> ToFrame(const Monitor& m, QPoint p) const;
    QPoint ToDesktop(const Monitor& m, QPoint framePixel) const;
    TColor PixelLocked(qint64 x, qint64 y) const;
    QPoint PointerLocked() const;

    mutable std::mutex mutex_;
    std::vector<Monitor> monitors_;
    int pointerMonitor_ = -1;
    QPoint pointerFramePos_;
    QPoint lastPointer_;  // on the desktop, once it has left every monitor
    bool pointerSeen_ = false;
};

} // namespace platform
