#pragma once
// What every picker control does the same way, whatever it picks and however
// it draws: the two-dimensional pickers (TqvCustomPicker), the bars
// (TqvTrackBarPicker) and the hexagon (THexaColorPicker) all derive from it.
//
// TqvPickerWidget keeps the pointer inside the control while a drag lasts
// (and lets it go when the control is hidden or destroyed in the middle of
// one), shows the control's hint as a tooltip for the program's hint time,
// and holds the popup menu a context request opens.
//
// TqvPickerBase<Sender> adds the platform's events a picker publishes (mouse,
// keys, context menu, focus and size), raised with the control itself as the
// sender, so that a window binds them with the control's own type.
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "pickers/PickerEvents.h"

class QMenu;

class TqvPickerWidget : public QWidget {
public:
    explicit TqvPickerWidget(QWidget* parent = nullptr);
    ~TqvPickerWidget() override;

    // The menu a context request opens when OnContextPopup leaves it.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* m) { FPopupMenu = m; }

protected:
    // Confinement of the pointer during a drag (localRect in the control's
    // coordinates); released only if the control took it.
    void ConfinePointerTo(const QRect& localRect);
    void ReleasePointerConfinement();

    // Shows hint (with its own line breaks) as the control's tooltip where Qt
    // puts one for the pointer at globalPos.
    void PopUpHint(const QPoint& globalPos, const QString& hint);
    // The same with the tooltip's top-left corner at the control's point
    // corner; rect is the area QToolTip::showText keeps the tip up in.
    void PopUpHintAt(const QPoint& corner, const QString& hint, const QRect& rect = QRect());
    // Hides whatever tooltip shows.
    void HideHint();
    // Hides the tooltip only if it is the control's own.
    void HideOwnHint();
    // Whether the control's hint was the last tooltip it showed and was not
    // hidden since (Qt may still have hidden it by itself).
    bool HintShowing() const { return FHintShowing; }
    // Forgets a hint Qt has hidden by itself, as it does when the pointer
    // leaves the control.
    void ForgetHint() { FHintShowing = false; }

    void hideEvent(QHideEvent* e) override;

private:
    QMenu* FPopupMenu = nullptr;
    bool FConfining = false;
    bool FHintShowing = false;
};

template <class Sender>
class TqvPickerBase : public TqvPickerWidget, public TControlEvents<Sender> {
public:
    explicit TqvPickerBase(QWidget* parent = nullptr) : TqvPickerWidget(parent) {}

protected:
    Sender* Self() { return static_cast<Sender*>(this); }

    void RaiseMouseDown(const QMouseEvent* e)
    {
        const QPoint pt = e->position().toPoint();
        if (this->OnMouseDown)
            this->OnMouseDown(Self(), e->button(), e->modifiers(), pt.x(), pt.y());
    }
    void RaiseMouseMove(const QMouseEvent* e)
    {
        const QPoint pt = e->position().toPoint();
        if (this->OnMouseMove)
            this->OnMouseMove(Self(), e->modifiers(), pt.x(), pt.y());
    }
    void RaiseMouseUp(const QMouseEvent* e)
    {
        const QPoint pt = e->position().toPoint();
        if (this->OnMouseUp)
            this->OnMouseUp(Self(), e->button(), e->modifiers(), pt.x(), pt.y());
    }

    // What the standard key handling does for a key the picker does not use:
    // OnKeyDown (which may swallow the key by zeroing it), OnKeyPress for a
    // key with text, then the parent.
    void DefaultKeyDown(QKeyEvent* e)
    {
        if (picker_events::RaiseUnusedKey(Self(), this->OnKeyDown, this->OnKeyPress, e))
            QWidget::keyPressEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override { DefaultKeyDown(e); }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        picker_events::RaiseKeyUp(Self(), this->OnKeyUp, e);
        QWidget::keyReleaseEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        picker_events::RaiseContextPopup(Self(), this->OnContextPopup, PopupMenu(), e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (this->OnResize)
            this->OnResize(Self());
    }
    // A control that draws something for the focus repaints as it gains or
    // loses it.
    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        if (FRepaintOnFocus)
            update();
        if (this->OnEnter)
            this->OnEnter(Self());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QWidget::focusOutEvent(e);
        if (FRepaintOnFocus)
            update();
        if (this->OnExit)
            this->OnExit(Self());
    }

    bool FRepaintOnFocus = true;
};
