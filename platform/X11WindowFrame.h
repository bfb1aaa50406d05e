#pragma once
// The X11 way of reading a window's frame (used by WindowFrame.cpp): the
// window manager's _NET_FRAME_EXTENTS on the client window.
#include <QMargins>

#include <optional>

class QWidget;

namespace platform {

std::optional<QMargins> X11FrameExtents(const QWidget* window);

} // namespace platform
