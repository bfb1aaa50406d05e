#include "platform/TooltipText.h"

#include <QToolTip>

namespace platform {

namespace {

// QToolTip puts the label this far right of and below the point it is given
// (it expects the pointer position).
#ifdef Q_OS_WIN
const QPoint kToolTipOffset(2, 21);
#else
const QPoint kToolTipOffset(2, 16);
#endif

} // namespace

QString TooltipText(const QString& hint)
{
    QString out;
    out.reserve(hint.size());
    for (qsizetype i = 0; i < hint.size(); ++i) {
        const QChar ch = hint[i];
        if (ch == u'\n' || ch == u'\r') {
            const QChar other = ch == u'\n' ? u'\r' : u'\n';
            if (i + 1 < hint.size() && hint[i + 1] == other)
                ++i;
            out += u'\n';
        } else {
            out += ch;
        }
    }
    return out;
}

void ShowPlacedTooltip(const QPoint& corner, const QString& text, QWidget* widget, const QRect& rect, int msecs)
{
    const QPoint global = corner - kToolTipOffset;
    // Qt moves a showing tip only when its text changes: a text that differs
    // for the moment places it, the real one follows at once, before any
    // paint can show the difference.
    if (QToolTip::isVisible() && QToolTip::text() == text)
        QToolTip::showText(global, text + QLatin1Char(' '), widget, rect, msecs);
    QToolTip::showText(global, text, widget, rect, msecs);
}

} // namespace platform
