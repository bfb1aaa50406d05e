#pragma once
// Hint texts separate their lines with LF CR (the seven-line picker format),
// CR LF or a lone CR (the overlay's format). Qt's tooltip label starts a new
// line at each of these characters, so such pairs would show double spaced:
// for display, every pair or lone line-break character becomes one line feed.
// The hint text itself keeps its own characters.
#include <QString>

class QPoint;
class QRect;
class QWidget;

namespace platform {

QString TooltipText(const QString& hint);

// Shows a tooltip with its top-left corner at the global point corner rather
// than beside the pointer; widget, rect and msecs are as QToolTip::showText
// takes them. Qt leaves a tip that already shows the same text where it
// stands; a hint that is placed by the pointer must move with it, so it is
// moved whatever its text.
void ShowPlacedTooltip(const QPoint& corner, const QString& text, QWidget* widget, const QRect& rect, int msecs);

} // namespace platform
