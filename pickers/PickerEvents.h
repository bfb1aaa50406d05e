#pragma once
// The event signatures the picker controls share. Each event carries the
// control that raised it as its first argument; a control takes these names
// by deriving from TPickerEvents<itself>. The helpers below are what the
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

// OnMouseWheel sees the turn first; true when it handled it, and the
// wheel-up and wheel-down events are then left out.
template <class Sender, class Event>
bool RaiseMouseWheel(Sender* sender, const Event& onMouseWheel, const QWheelEvent* e)
{
    bool handled = false;
    if (onMouseWheel)
        onMouseWheel(sender, e->modifiers(), e->angleDelta().y(), e->position().toPoint(), handled);
    return handled;
}

} // namespace picker_events
