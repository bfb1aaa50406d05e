#include "pickers/qvColorPickerControl.h"

#include "colour/ColorLibrary.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TqvCustomPicker::TqvCustomPicker(QWidget* parent)
    : TqvPickerBase<TqvCustomPicker>(parent), FHintFormat(DefaultHintFormat())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // A tab stop; a mouse press takes the focus in the subclass's own order.
    setFocusPolicy(Qt::TabFocus);
    // Moves without a button keep the last position (and so the hint) current.
    setMouseTracking(true);
}

QString TqvCustomPicker::DefaultHintFormat()
{
    return QString::fromUtf8(::DefaultHintFormat.data(), qsizetype(::DefaultHintFormat.size()));
}

TColor TqvCustomPicker::SelectedColor() const
{
    return clNone;
}

void TqvCustomPicker::SetSelectedColor(TColor)
{
}

TColor TqvCustomPicker::ColorAtPosition(int, int) const
{
    return clNone;
}

void TqvCustomPicker::WebSafeSwitched()
{
}

void TqvCustomPicker::SetWebSafe(bool v)
{
    if (v == FWebSafe)
        return;
    FWebSafe = v;
    WebSafeSwitched();
}

void TqvCustomPicker::SetShowHint(bool v)
{
    FShowHint = v;
    FParentShowHint = false;
    if (!v)
        HideOwnHint();
}

void TqvCustomPicker::InheritShowHint(bool v)
{
    if (FParentShowHint)
        FShowHint = v;
}

void TqvCustomPicker::SetMarkerStyleValue(TMarkerStyle v)
{
    if (v == FMarkerStyle)
        return;
    FMarkerStyle = v;
    update();
}

QString TqvCustomPicker::HintText() const
{
    const TColor c = ColorAtPosition(FMouseX, FMouseY);
    if (c == clNone)
        return QString();
    return QString::fromStdString(ExpandHintFormat(FHintFormat.toStdString(), c));
}

QColor TqvCustomPicker::Color() const
{
    return FParentColor ? palette().color(QPalette::Window) : FColor;
}

void TqvCustomPicker::SetColor(const QColor& c)
{
    FColor = c;
    FParentColor = false;
    update();
}

void TqvCustomPicker::SetParentColor(bool v)
{
    if (v == FParentColor)
        return;
    if (!v)
        FColor = palette().color(QPalette::Window);
    FParentColor = v;
    update();
}

void TqvCustomPicker::FillWithParentBackground(QPainter& target) const
{
    target.fillRect(0, 0, width(), height(), Color());
}

void TqvCustomPicker::ShowHintNow(const QPoint& globalPos)
{
    const QString text = HintText();
    if (text.isEmpty() || !FShowHint) {
        HideOwnHint();
        return;
    }
    PopUpHint(globalPos, text);
}

bool TqvCustomPicker::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const TColor c = ColorAtPosition(FMouseX, FMouseY);
        if (c == clNone || !FShowHint) {
            // Either nothing to describe or hints are off: no tooltip at all.
            HideOwnHint();
            e->ignore();
            return true;
        }
        ShowHintNow(static_cast<QHelpEvent*>(e)->globalPos());
        return true;
    }
    // A disabled picker takes no input, but Qt still shows its tooltip; the
    // hint must describe the colour under the pointer there too, so the
    // position is kept even though the mouse handlers do not run.
    if (!isEnabled()
        && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress
            || e->type() == QEvent::MouseButtonRelease)) {
        const QPoint pt = static_cast<QMouseEvent*>(e)->position().toPoint();
        FMouseX = pt.x();
        FMouseY = pt.y();
    }
    return QWidget::event(e);
}

void TqvCustomPicker::leaveEvent(QEvent* e)
{
    FMouseX = 0;
    FMouseY = 0;
    QWidget::leaveEvent(e);
}

void TqvCustomPicker::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    RaiseMouseDown(e);
    FMouseX = pt.x();
    FMouseY = pt.y();
}

void TqvCustomPicker::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    RaiseMouseMove(e);
    FMouseX = pt.x();
    FMouseY = pt.y();
    // A visible colour hint follows the pointer with a fresh text.
    if (HintShowing() && QToolTip::isVisible())
        ShowHintNow(e->globalPosition().toPoint());
}

void TqvCustomPicker::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    RaiseMouseUp(e);
    FMouseX = pt.x();
    FMouseY = pt.y();
}
