/*
 * Implements TqvPickerWidget's pointer confinement and tooltip bookkeeping. FConfining makes a
 * release, whether from the mouse, a hide or the destructor, reach the platform only after the
 * control took the pointer. FHintShowing lets HideOwnHint leave another widget's tooltip alone.
 */
#include "pickers/qvPickerBase.h"

#include "platform/PointerConfine.h"
#include "platform/Timing.h"
#include "platform/TooltipText.h"

#include <QToolTip>

namespace {

// The program's hint time as a millisecond count, the form QToolTip::showText takes.
constexpr int kHintShownMs = int(timing::kHintShown.count());

} // namespace

TqvPickerWidget::TqvPickerWidget(QWidget* parent) : QWidget(parent)
{
}

TqvPickerWidget::~TqvPickerWidget()
{
    ReleasePointerConfinement();
}

void TqvPickerWidget::ConfinePointerTo(const QRect& localRect)
{
    platform::ConfinePointer(this, localRect);
    FConfining = true;
}

void TqvPickerWidget::ReleasePointerConfinement()
{
    if (!FConfining)
        return;
    FConfining = false;
    platform::ReleasePointer();
}

void TqvPickerWidget::hideEvent(QHideEvent* e)
{
    // A control hidden in the middle of a drag never sees the release.
    ReleasePointerConfinement();
    QWidget::hideEvent(e);
}

void TqvPickerWidget::PopUpHint(const QPoint& globalPos, const QString& hint)
{
    QToolTip::showText(globalPos, platform::TooltipText(hint), this, QRect(), kHintShownMs);
    FHintShowing = true;
}

void TqvPickerWidget::PopUpHintAt(const QPoint& corner, const QString& hint, const QRect& rect)
{
    platform::ShowPlacedTooltip(mapToGlobal(corner), platform::TooltipText(hint), this, rect, kHintShownMs);
    FHintShowing = true;
}

void TqvPickerWidget::HideHint()
{
    QToolTip::hideText();
    FHintShowing = false;
}

void TqvPickerWidget::HideOwnHint()
{
    if (FHintShowing)
        QToolTip::hideText();
    FHintShowing = false;
}
