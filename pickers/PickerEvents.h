#pragma once
// The event signatures the picker controls share. Each event carries the
// control that raised it as its first argument; a control takes these names
// by deriving from TPickerEvents<itself>, or from TControlEvents<itself>
// when it also publishes the platform's events. The helpers below are what the
// platform does around the events every control publishes, so each control
// raises them the same way.
#include <QChar>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>
#include <QWheelEvent>
#include <Qt>

#include <functional>

#include "pickers/WheelNotches.h"

template <class Sender>
struct TPickerEvents {
    using TNotifyEvent = std::function<void(Sender* sender)>;
    using TMouseEvent =
        std::function<void(Sender* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(Sender* sender, Qt::KeyboardModifiers shift, int x, int y)>;
    using TKeyEvent = std::function<void(Sender* sender, int& key, Qt::KeyboardModifiers shift)>;
    using TKeyPressEvent = std::function<void(Sender* sender, QChar& key)>;
    using TMouseWheelEvent = std::function<void(Sender* sender, Qt::KeyboardModifiers shift, int wheelDelta,
                                                QPoint mousePos, bool& handled)>;
    using TMouseWheelUpDownEvent =
        std::function<void(Sender* sender, Qt::KeyboardModifiers shift, QPoint mousePos, bool& handled)>;
    using TContextPopupEvent = std::function<void(Sender* sender, QPoint mousePos, bool& handled)>;
};

// The platform's events a picker control publishes besides its own: mouse,
// keys, context menu, focus and size.
template <class Sender>
struct TControlEvents : TPickerEvents<Sender> {
    typename TPickerEvents<Sender>::TContextPopupEvent OnContextPopup;
    typename TPickerEvents<Sender>::TMouseEvent OnMouseDown;
    typename TPickerEvents<Sender>::TMouseMoveEvent OnMouseMove;
    typename TPickerEvents<Sender>::TMouseEvent OnMouseUp;
    typename TPickerEvents<Sender>::TKeyEvent OnKeyDown;
    typename TPickerEvents<Sender>::TKeyPressEvent OnKeyPress;
    typename TPickerEvents<Sender>::TKeyEvent OnKeyUp;
    typename TPickerEvents<Sender>::TNotifyEvent OnEnter;
    typename TPickerEvents<Sender>::TNotifyEvent OnExit;
    typename TPickerEvents<Sender>::TNotifyEvent OnResize;
};

namespace picker_events {

// A key with text raises OnKeyPress with its first character.
template <class Sender, class Event>
void RaiseKeyPress(Sender* sender, const Event& onKeyPress, const QKeyEvent* e)
{
    if (onKeyPress && !e->text().isEmpty()) {
        QChar ch = e->text().front();
        onKeyPress(sender, ch);
    }
}

// What the platform does with a key the control does not use itself:
// OnKeyDown sees it and may swallow it by clearing it; otherwise OnKeyPress
// follows for a key with text. True when the key goes on to the parent.
template <class Sender, class KeyDown, class KeyPress>
bool RaiseUnusedKey(Sender* sender, const KeyDown& onKeyDown, const KeyPress& onKeyPress, QKeyEvent* e)
{
    int key = e->key();
    if (onKeyDown)
        onKeyDown(sender, key, e->modifiers());
    if (key == 0) {
        e->accept();
        return false;
    }
    RaiseKeyPress(sender, onKeyPress, e);
    return true;
}

// A key release raises OnKeyUp.
template <class Sender, class Event>
void RaiseKeyUp(Sender* sender, const Event& onKeyUp, const QKeyEvent* e)
{
    int key = e->key();
    if (onKeyUp)
        onKeyUp(sender, key, e->modifiers());
}

// OnContextPopup may handle the request; otherwise the control's popup menu,
// if it has one, opens at the pointer.
template <class Sender, class Event>
void RaiseContextPopup(Sender* sender, const Event& onContextPopup, QMenu* menu, QContextMenuEvent* e)
{
    bool handled = false;
    if (onContextPopup)
        onContextPopup(sender, e->pos(), handled);
    if (!handled && menu) {
        menu->popup(e->globalPos());
        handled = true;
    }
    e->setAccepted(handled);
}

// A wheel turn: OnMouseWheel sees it first; a turn it leaves goes notch by
// notch to OnMouseWheelUp or OnMouseWheelDown. The event is accepted when
// any of them used it.
template <class Sender, class Wheel, class UpDown>
void RaiseMouseWheel(Sender* sender, int& accumulator, QWheelEvent* e, const Wheel& onMouseWheel,
                     const UpDown& onWheelUp, const UpDown& onWheelDown)
{
    const QPoint pos = e->position().toPoint();
    bool handled = false;
    if (onMouseWheel)
        onMouseWheel(sender, e->modifiers(), e->angleDelta().y(), pos, handled);
    if (!handled)
        handled = DispatchWheelNotches(
            accumulator, e,
            [&](bool& h) {
                if (onWheelUp)
                    onWheelUp(sender, e->modifiers(), pos, h);
            },
            [&](bool& h) {
                if (onWheelDown)
                    onWheelDown(sender, e->modifiers(), pos, h);
            });
    e->setAccepted(handled);
}

} // namespace picker_events
