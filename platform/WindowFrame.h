#pragma once
// The frame a window manager draws around a top-level window.
#include <QMargins>

#include <optional>

class QWidget;

namespace platform {

// The widths of window's frame around its client area, in logical pixels, as
// the window manager announces them now; nothing where it has announced none
// or the desktop has no such announcement (then Qt's own idea of the frame is
// all there is). Qt keeps the widths it read last, which may predate the
// frame when the window manager framed the window without moving it.
std::optional<QMargins> FrameExtents(const QWidget* window);

} // namespace platform
