#pragma once
// Which part of one of the program's own windows the screen showed as the
// window draws it. The pick overlay paints a snapshot of the desktop, and
// paints the program's windows live over it where the snapshot shows them,
// so that a readout changing during a pick shows while whatever covered the
// window as the pick began still covers it.
#include <QImage>
#include <QPoint>
#include <QRegion>

namespace overlay {

// drawn is the window as it draws itself, in physical pixels (its device
// pixel ratio the window's own); snapshot is the desktop in physical pixels;
// at is where the window's top-left pixel lies in the snapshot, which may put
// part of the window outside it.
//
// Where the screen shows windows exactly (exact), a pixel counts as shown
// when its colour in the snapshot is the one drawn. Elsewhere the screen may
// show a window smoothed (scaled to the monitor's pixels) or a moment old, so
// the window is judged by squares of 8 x 8 pixels: a square with a few pixels
// of even ground (a pixel whose neighbours are all alike) counts as shown
// where most of that ground is in the snapshot as drawn, within the
// compositor's rounding; a square with next to no even ground (dense text, a
// gradient) where most of its pixels are near the snapshot's, or their
// average is. Nothing outside the snapshot is shown.
//
// The result is in the window's own logical coordinates.
QRegion ShownPart(const QImage& drawn, const QImage& snapshot, QPoint at, bool exact);

} // namespace overlay
