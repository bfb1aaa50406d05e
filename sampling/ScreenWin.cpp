#include "sampling/ScreenWin.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <QtMath>

#include "colour/ColorLibrary.h"
#include "platform/ScreenSource.h"
#include "platform/Timing.h"
#include "platform/TooltipText.h"
#include "platform/Translation.h"
#include "sampling/ShownPart.h"

// A window over one monitor other than the primary: it shows that monitor's
// part of the snapshot and hands every event to the overlay form.
class TOverlayPane : public QWidget {
public:
    explicit TOverlayPane(TScreenForm* form)
        : QWidget(form, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                            | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
          form_(form)
    {
        setWindowTitle(form->windowTitle());
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setCursor(form->cursor());
    }

protected:
    void paintEvent(QPaintEvent* e) override { form_->PaintPane(this, e); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->PaneMouseMove(this, e); }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { form_->PaneMouseRelease(this, e); }
    void wheelEvent(QWheelEvent* e) override { form_->PaneWheel(this, e); }
    void keyPressEvent(QKeyEvent* e) override { QApplication::sendEvent(form_, e); }
    bool event(QEvent* e) override { return form_->PaneToolTip(this, e) || QWidget::event(e); }

private:
    TScreenForm* form_;
};

// Hands the overlay the keys that reach the program's other windows while it
// runs without the keyboard focus.
class TKeyForwarder : public QObject {
public:
    explicit TKeyForwarder(TScreenForm* form) : form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        // The window system hands keys to a window; from there they go on
        // to widgets, which must not see them a second time.
        if (!watched->isWindowType() || watched == static_cast<QObject*>(form_->windowHandle()))
            return false;
        if (e->type() == QEvent::KeyPress)
            QApplication::sendEvent(form_, e);
        return true;
    }

private:
    TScreenForm* form_;
};

QCursor PickerCursor()
{
    const QBitmap bits(QStringLiteral(":/cursors/PickerCursor.xbm"));
    const QBitmap mask(QStringLiteral(":/cursors/PickerCursorMask.xbm"));
    return QCursor(bits, mask, 8, 23);
}

TScreenForm::TScreenForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::X11BypassWindowManagerHint)
{
    setWindowTitle(translation::Tr("Overlay", "Pick a color..."));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    resize(149, 96);
    // The snapshot covers every pixel; nothing needs erasing underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FormCreate();
}

TScreenForm::~TScreenForm() { StopWatching(); }

void TScreenForm::Run()
{
    if (!platform::IsWaylandSession()) {
        exec();
        return;
    }
    // Under Xwayland the compositor hands keys only to the X windows it
    // manages: focused, a window outside its care like this one leaves the
    // keyboard with no one (GNOME then sends keys nowhere, so Escape could
    // not cancel). Here the overlay leaves the focus with the window that has
    // it and takes the keys that reach the program's windows instead. It is
    // not modal either: the application drops the keys of a window a modal
    // one blocks. It covers every monitor above every window, so no click
    // reaches another window all the same.
    TKeyForwarder keys(this);
    qApp->installEventFilter(&keys);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    FTakesFocus = false;
    show();
    if (isVisible())
        loop.exec();
    qApp->removeEventFilter(&keys);
}

void TScreenForm::FormCreate()
{
    setCursor(PickerCursor());
    FPickedColor = clNone;
    FHintFmt = kDefaultScreenHintFormat;
}

void TScreenForm::FormShow()
{
    platform::ScreenSource& screen = platform::Screen();
    const std::vector<QRect> monitors = screen.Monitors();
    FDesktop = platform::DesktopRect(monitors);
    // Our own windows are kept live over the snapshot where it shows them as
    // they paint; a repaint still pending now (the pick button coming up,
    // a readout of the last tick) would make them differ and be taken for
    // covered. Paint them and let the server have it before the snapshot.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip)
            w->repaint();
    screen.SyncDrawing();
    // Taken before the windows map, so the picture is the desktop without us:
    // one read of the whole desktop, cleared where no monitor shows.
    FSnapshot = screen.Grab(FDesktop).convertToFormat(QImage::Format_RGB32);
    FPointer = screen.CursorPos();
    QRegion shown;
    for (const QRect& m : monitors)
        shown += m.translated(-FDesktop.topLeft());
    {
        QPainter p(&FSnapshot);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRegion(QRegion(FSnapshot.rect()) - shown);
        p.fillRect(FSnapshot.rect(), QColor::fromRgba(0xFFFFFFFFu));
    }
    ClosePanes();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        QWidget* window = i == 0 ? static_cast<QWidget*>(this) : new TOverlayPane(this);
        FPanes.push_back({window, monitors[i], FSnapshot.copy(monitors[i].translated(-FDesktop.topLeft()))});
        window->setGeometry(platform::ToLogical(monitors[i]));
        if (window != this)
            window->show();
    }
    WatchOwnWindows();
}

std::vector<QWidget*> TScreenForm::Panes() const
{
    std::vector<QWidget*> panes;
    for (const TPane& pane : FPanes)
        panes.push_back(pane.Window);
    return panes;
}

TScreenForm::TPane* TScreenForm::PaneOf(const QWidget* Window)
{
    for (TPane& pane : FPanes)
        if (pane.Window == Window)
            return &pane;
    return nullptr;
}

void TScreenForm::ClosePanes()
{
    // A pane may be the one whose event is ending the pick: it goes once
    // that event is over.
    for (const TPane& pane : FPanes)
        if (pane.Window != this) {
            pane.Window->hide();
            pane.Window->deleteLater();
        }
    FPanes.clear();
}

void TScreenForm::WatchOwnWindows()
{
    StopWatching();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || PaneOf(w) || !w->isVisible() || w->isMinimized())
            continue;
        // Tooltips and popups come and go by themselves above the overlay.
        const Qt::WindowType type = w->windowType();
        if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::Desktop)
            continue;
        QRegion visible = ShownPart(w);
        if (visible.isEmpty())
            continue;
        w->installEventFilter(this);
        FOwnWindows.push_back({w, std::move(visible)});
    }
}

QRegion TScreenForm::ShownPart(QWidget* w) const
{
    const QRect physical =
        platform::ToPhysical(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())).translated(-FDesktop.topLeft());
    QImage drawn(physical.size(), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(w->devicePixelRatioF());
    drawn.fill(Qt::black);
    w->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return overlay::ShownPart(drawn, FSnapshot, physical.topLeft(), platform::Screen().WindowsShownExactly());
}

void TScreenForm::StopWatching()
{
    for (const TOwnWindow& own : FOwnWindows)
        if (own.Window)
            own.Window->removeEventFilter(this);
    FOwnWindows.clear();
}

void TScreenForm::hideEvent(QHideEvent* event)
{
    StopWatching();
    ClosePanes();
    QDialog::hideEvent(event);
}

bool TScreenForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater: {
        // Something in that window is about to repaint: repaint its part of
        // the overlay after it.
        auto* w = static_cast<QWidget*>(watched);
        for (const TPane& pane : FPanes)
            pane.Window->update(QRect(pane.Window->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size()));
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::Show:
        for (const TPane& pane : FPanes)
            pane.Window->update();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TScreenForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
    // Outside the window manager's care nobody else gives us the keyboard.
    if (FTakesFocus)
        activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void TScreenForm::paintEvent(QPaintEvent* event) { PaintPane(this, event); }

void TScreenForm::PaintPane(QWidget* Pane, QPaintEvent* Event)
{
    QPainter p(Pane);
    p.setClipRegion(Event->region());
    TPane* pane = PaneOf(Pane);
    if (!pane || pane->Picture.isNull()) {
        p.fillRect(Pane->rect(), Qt::black);
        return;
    }
    // One picture pixel to one physical pixel, at the monitor's corner
    // wherever the window lies.
    if (pane->Picture.devicePixelRatio() != Pane->devicePixelRatioF())
        pane->Picture.setDevicePixelRatio(Pane->devicePixelRatioF());
    p.drawImage(QPointF(platform::ToLogical(pane->Monitor.topLeft())) - Pane->mapToGlobal(QPointF(0, 0)),
                pane->Picture);
    for (const TOwnWindow& own : FOwnWindows) {
        QWidget* w = own.Window;
        if (!w || !w->isVisible() || w->isMinimized())
            continue;
        // Drawn live only on a monitor of its own scale: drawn on another,
        // it would spread over that monitor's pixels beside it. Elsewhere
        // the snapshot keeps showing it as it was.
        if (w->devicePixelRatioF() != Pane->devicePixelRatioF()
            || !platform::ToPhysical(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())).intersects(pane->Monitor))
            continue;
        const QPoint at = Pane->mapFromGlobal(w->mapToGlobal(QPoint(0, 0)));
        const QRegion visible = own.Visible.translated(at);
        if (!Event->region().intersects(visible))
            continue;
        // Widgets may paint beyond the region they are asked for.
        p.setClipRegion(Event->region() & visible);
        w->render(&p, at, own.Visible, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
}

TColor TScreenForm::DesktopPixel(int X, int Y) const
{
    return DesktopPixelAt(platform::ToPhysical(mapToGlobal(QPoint(X, Y))));
}

QPoint TScreenForm::PhysicalPointer(const QWidget* Pane, QPointF LocalPos) const
{
    const qreal r = Pane->devicePixelRatioF();
    // From the window's own corner at the window's own scale, whichever
    // monitor the pointer has gone on to (a button held down keeps the
    // events coming to the window it went down in).
    const QPoint corner = platform::ToPhysical(Pane->mapToGlobal(QPoint(0, 0)));
    const QPoint fromEvent = corner + QPoint(qFloor(LocalPos.x() * r), qFloor(LocalPos.y() * r));
    if (r == 1.0)
        return fromEvent;
    // Qt may hand over a scaled pointer position in whole logical pixels,
    // which is a physical pixel off half the time. The pointer itself still
    // knows its pixel; trust it when it agrees with the event, that is,
    // unless it has moved on since.
    const QPoint pointer = platform::Screen().CursorPos();
    const int slack = qCeil(r);
    if (qAbs(pointer.x() - fromEvent.x()) <= slack && qAbs(pointer.y() - fromEvent.y()) <= slack)
        return pointer;
    return fromEvent;
}

bool TScreenForm::OnAMonitor(QPoint Physical) const
{
    if (FPanes.empty())
        return true; // not shown yet: the whole screen source answers
    for (const TPane& pane : FPanes)
        if (pane.Monitor.contains(Physical))
            return true;
    return false;
}

TColor TScreenForm::DesktopPixelAt(QPoint Physical) const
{
    // What no monitor shows is off the screen, even where the window system
    // keeps pixels for it.
    return OnAMonitor(Physical) ? platform::Screen().Pixel(Physical) : clInvalid;
}

void TScreenForm::FormMouseMove(int X, int Y)
{
    FPickedColor = DesktopPixel(X, Y);
    if (OnPickChange)
        OnPickChange(this);
}

void TScreenForm::FormMouseUp(int X, int Y) { EndSelection(X, Y, true); }

void TScreenForm::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape || (Shift & (Qt::AltModifier | Qt::ControlModifier)))
        EndSelection(0, 0, false);
    if (OnPickKeyDown)
        OnPickKeyDown(this, Key, Shift);
}

void TScreenForm::EndSelection(int X, int Y, bool Selected)
{
    EndSelectionAt(platform::ToPhysical(mapToGlobal(QPoint(X, Y))), Selected);
}

void TScreenForm::EndSelectionAt(QPoint Physical, bool Selected)
{
    FPickedColor = Selected ? DesktopPixelAt(Physical) : clNone;
    FSelected = Selected;
    QToolTip::hideText();
    // Ends the overlay's loop once this handler has returned to it.
    FEnding = true;
    done(QDialog::Rejected);
    FEnding = false;
    if (OnPickChange)
        OnPickChange(this);
}

void TScreenForm::closeEvent(QCloseEvent* event)
{
    // Closed from outside (the session ending, its button going away): that
    // chooses nothing, so it ends as a cancel does rather than leaving the
    // colour of the last move looking picked.
    if (isVisible() && !FEnding)
        EndSelection(0, 0, false);
    event->accept();
}

QString TScreenForm::ScreenHintText() const
{
    return QString::fromStdString(ExpandScreenHintFormat(FHintFmt.toStdString(), FPickedColor));
}

void TScreenForm::ShowHintAt(QWidget* Pane, QPoint GlobalPos)
{
    QToolTip::showText(GlobalPos + QPoint(16, -16), platform::TooltipText(ScreenHintText()), Pane, QRect(),
                       int(timing::kHintShown.count()));
}

void TScreenForm::mouseMoveEvent(QMouseEvent* event) { PaneMouseMove(this, event); }

void TScreenForm::PaneMouseMove(QWidget* Pane, QMouseEvent* Event)
{
    FPointer = PhysicalPointer(Pane, Event->position());
    FPickedColor = DesktopPixelAt(FPointer);
    if (OnPickChange)
        OnPickChange(this);
    // The hint follows the pointer once it is up, as a hint reshown at once.
    if (FShowHint && QToolTip::isVisible())
        ShowHintAt(Pane, Event->globalPosition().toPoint());
}

void TScreenForm::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TScreenForm::mouseReleaseEvent(QMouseEvent* event) { PaneMouseRelease(this, event); }

void TScreenForm::PaneMouseRelease(QWidget* Pane, QMouseEvent* Event)
{
    const QPoint at = PhysicalPointer(Pane, Event->position());
    // A button dragged off every monitor and let go there picks nothing.
    if (!OnAMonitor(at))
        return;
    FPointer = at;
    EndSelectionAt(at, true);
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), at);
}

void TScreenForm::wheelEvent(QWheelEvent* event) { PaneWheel(this, event); }

void TScreenForm::PaneWheel(QWidget* Pane, QWheelEvent* Event)
{
    const int delta = Event->angleDelta().y();
    FWheelTurn = delta;
    const TMouseWheelEvent& handler = delta > 0 ? OnMouseWheelUp : OnMouseWheelDown;
    bool handled = false;
    if (delta != 0 && handler)
        handler(this, Event->modifiers(), PhysicalPointer(Pane, Event->position()), handled);
    Event->setAccepted(handled);
}

void TScreenForm::StepPointer(int Key, Qt::KeyboardModifiers Shift)
{
    const int step = (Shift & Qt::ShiftModifier) ? 10 : 1;
    QPoint d;
    switch (Key) {
    case Qt::Key_Left: d = QPoint(-step, 0); break;
    case Qt::Key_Right: d = QPoint(step, 0); break;
    case Qt::Key_Up: d = QPoint(0, -step); break;
    case Qt::Key_Down: d = QPoint(0, step); break;
    default: return;
    }
    platform::ScreenSource& screen = platform::Screen();
    const QPoint from = screen.CursorPos();
    QPoint to = from + d;
    // Onto a neighbouring monitor where it touches; elsewhere stop at the
    // edge of the monitor the pointer is on.
    if (!OnAMonitor(to)) {
        std::vector<QRect> monitors;
        for (const TPane& pane : FPanes)
            monitors.push_back(pane.Monitor);
        const QRect m = platform::MonitorAt(monitors, from);
        if (!m.isEmpty())
            to = QPoint(qBound(m.left(), to.x(), m.right()), qBound(m.top(), to.y(), m.bottom()));
    }
    if (to != from)
        screen.SetCursorPos(to);
}

void TScreenForm::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    Qt::KeyboardModifiers shift = event->modifiers();
    // Pressing Alt or Ctrl alone must cancel too (the Alt of Alt+Tab comes
    // first); whether the platform already counts the key in the modifiers
    // of its own press varies, so count it here.
    if (key == Qt::Key_Alt)
        shift |= Qt::AltModifier;
    if (key == Qt::Key_Control)
        shift |= Qt::ControlModifier;
    if (!(shift & (Qt::AltModifier | Qt::ControlModifier)))
        StepPointer(key, shift);
    FormKeyDown(key, shift);
    event->accept();
}

bool TScreenForm::event(QEvent* event) { return PaneToolTip(this, event) || QDialog::event(event); }

bool TScreenForm::PaneToolTip(QWidget* Pane, QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip)
        return false;
    if (FShowHint)
        ShowHintAt(Pane, static_cast<QHelpEvent*>(Event)->globalPos());
    else
        QToolTip::hideText();
    return true;
}
