#include "app/Controls.h"

#include "platform/WindowFrame.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <QVariant>
#include <QWindow>

int Tag(const QObject* control)
{
    return control ? control->property("Tag").toInt() : 0;
}

void SetTag(QObject* control, int tag) { control->setProperty("Tag", tag); }

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

namespace {

// The window's frame on the screen: its client area with the frame the
// window manager announces around it, or Qt's idea of the frame where it
// announces none.
QRect FrameRect(const QWidget* window)
{
    if (const auto extents = platform::FrameExtents(window))
        return window->geometry().marginsAdded(*extents);
    return window->frameGeometry();
}

void MoveFrameToCentre(QWidget* window, const QRect& area)
{
    // The client area goes where the frame's corner goes plus the frame's
    // widths as just read: move() would add the widths Qt read last.
    const QRect frame = FrameRect(window);
    const QPoint corner = area.center() - QPoint((frame.width() - 1) / 2, (frame.height() - 1) / 2);
    window->setGeometry(QRect(corner + (window->geometry().topLeft() - frame.topLeft()), window->size()));
}

// A window manager frames a window only once it is shown, and only then does
// the frame's size reach the program; a window placed before that has its
// client area, not its frame, in the middle. So for a moment after each
// placing, the window is watched until it shows framed (its frame larger
// than itself), and moved until its frame is seen centred; after that a user
// who moves the window is not fought. The frame may come without any event
// to the window (a window manager that keeps the client where it was asked
// to be), so it is looked at on a short timer.
class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget* window) : QObject(window), window_(window)
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    }

    void Arm(QRect area)
    {
        area_ = area;
        armed_.start();
        since_.invalidate();
        timer_.start();
    }

private:
    void Check()
    {
        // The time to settle counts from when the window is first on the
        // screen: a busy machine may take seconds to show it at all.
        if ((since_.isValid() && since_.elapsed() > kSettleMs) || armed_.elapsed() > kGiveUpMs) {
            timer_.stop();
            return;
        }
        const QWindow* handle = window_->windowHandle();
        if (!window_->isVisible() || !handle || !handle->isExposed())
            return;
        if (!since_.isValid())
            since_.start();
        // A frame surrounds its window. While the window manager is still
        // reparenting, the margins read back can be nonsense (a 1 x 1 frame
        // was seen), and centring that would push the window off the middle.
        const QRect frame = FrameRect(window_);
        if (frame.size() == window_->size() || !frame.contains(window_->geometry()))
            return;
        // Until it is seen in the middle: a move asked for while the window
        // manager is still taking the window on may not hold.
        if ((frame.center() - area_.center()).manhattanLength() <= 1)
            timer_.stop();
        else
            MoveFrameToCentre(window_, area_);
    }

    static constexpr int kSettleMs = 3000;
    static constexpr int kGiveUpMs = 30000; // never shown
    QWidget* window_;
    QRect area_;
    QTimer timer_;
    QElapsedTimer armed_;
    QElapsedTimer since_;
};

} // namespace

void CentreOnScreen(QWidget* window)
{
    // A dialog opens on the monitor its main window is on; the main window
    // itself on the primary one.
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* s = owner && owner->isVisible() ? QGuiApplication::screenAt(owner->frameGeometry().center()) : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // The frame, with the widths the window manager announces, is what is
    // centred; before the window is framed that is the window itself.
    MoveFrameToCentre(window, area);
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return; // no frame will come to move it off the middle
    FrameCentring* centring = nullptr;
    for (QObject* child : window->children())
        if (auto* c = dynamic_cast<FrameCentring*>(child))
            centring = c;
    if (!centring)
        centring = new FrameCentring(window);
    centring->Arm(area);
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& TPaintBox::Canvas()
{
    if (canvas_.size() != size()) {
        canvas_ = QImage(size(), QImage::Format_RGB32);
        canvas_.fill(palette().color(QPalette::Window));
    }
    return canvas_;
}

void TPaintBox::CanvasChanged()
{
    if (painting_)
        return;
    canvasOnly_ = true;
    update();
}

void TPaintBox::Invalidate()
{
    canvasOnly_ = false;
    update();
}

void TPaintBox::FillClient()
{
    Canvas().fill(ToQColor(brush_));
    CanvasChanged();
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (canvasOnly_) {
        canvasOnly_ = false;
        QPainter p(this);
        p.drawImage(0, 0, Canvas());
        return;
    }
    painting_ = true;
    QColor back = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white;
    if (auto* panel = dynamic_cast<TPanel*>(parentWidget()))
        back = ToQColor(panel->Color());
    Canvas().fill(back);
    if (OnPaint)
        OnPaint(this);
    painting_ = false;
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

TPanel::TPanel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth, TColor color)
    : QWidget(parent), outer_(outer), inner_(inner), width_(bevelWidth), color_(color)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetColor(TColor c)
{
    if (c == color_)
        return;
    color_ = c;
    update();
    // Opaque children are left out of the parent's repaint; they show the
    // panel's colour too, so they repaint with it.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* box = dynamic_cast<TPaintBox*>(child))
            box->Invalidate();
        else
            child->update();
    }
}

int TPanel::BorderWidth() const
{
    return (outer_ != bvNone ? width_ : 0) + (inner_ != bvNone ? width_ : 0);
}

// One bevel ring: light on the top and left, dark on the bottom and right
// for a raised one, the other way round for a lowered one. Each side is a
// filled rectangle of whole logical pixels, so the rings and whatever lies
// inside them meet without a gap at any scale. The outer ring's bottom and
// right sides reach one logical pixel further: at a fractional scale the
// widget's last device row and column lie partly past its last logical
// pixel, and the paint is clipped to the widget.
static void DrawBevel(QPainter& p, QRect r, TPanel::Bevel kind, int width, bool outermost)
{
    const QColor light(255, 255, 255), dark(128, 128, 128);
    const QColor topLeft = kind == TPanel::bvRaised ? light : dark;
    const QColor bottomRight = kind == TPanel::bvRaised ? dark : light;
    for (int i = 0; i < width; ++i) {
        const int beyond = outermost && i == 0 ? 1 : 0;
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width() + beyond, 1 + beyond), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1 + beyond, r.height() + beyond), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect().adjusted(0, 0, 1, 1), ToQColor(color_));
    QRect r = rect();
    if (outer_ != bvNone) {
        DrawBevel(p, r, outer_, width_, true);
        r.adjust(width_, width_, -width_, -width_);
    }
    if (inner_ != bvNone)
        DrawBevel(p, r, inner_, width_, outer_ == bvNone);
}

TUpDown::TUpDown(QWidget* parent, QLineEdit* buddy, int min, int max)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), pos_(min), repeat_(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    buddy_->installEventFilter(this);
    connect(repeat_, &QTimer::timeout, this, [this] { RepeatTick(); });
}

int TUpDown::Position()
{
    bool ok = false;
    const int v = buddy_->text().trimmed().toInt(&ok);
    if (ok && v >= min_ && v <= max_)
        pos_ = v;
    return pos_;
}

void TUpDown::SetPosition(int value)
{
    pos_ = qBound(min_, value, max_);
    // A rewrite that changes nothing is left out: it would move the caret
    // of someone typing in the edit and clear its undo history.
    const QString text = QString::number(pos_);
    if (buddy_->text() != text)
        buddy_->setText(text);
}

void TUpDown::Step(int step)
{
    const int next = qBound(min_, Position() + step, max_);
    SetPosition(next);
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect up(0, 0, width(), height() / 2), down(0, height() / 2, width(), height() - height() / 2);
    for (const QRect& r : {up, down}) {
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::ButtonText));
    const int cx = width() / 2;
    const int uy = up.center().y(), dy = down.center().y();
    p.drawPolygon(QPolygon({QPoint(cx - 3, uy + 2), QPoint(cx + 3, uy + 2), QPoint(cx, uy - 1)}));
    p.drawPolygon(QPolygon({QPoint(cx - 3, dy - 1), QPoint(cx + 3, dy - 1), QPoint(cx, dy + 2)}));
}

void TUpDown::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    held_ = e->position().y() < height() / 2 ? 1 : -1;
    Step(held_);
    // Held down, the arrow repeats at the pace spin boxes keep here.
    repeat_->start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
}

void TUpDown::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        held_ = 0;
        repeat_->stop();
    }
}

void TUpDown::RepeatTick()
{
    if (held_ == 0 || !isEnabled()) {
        held_ = 0;
        repeat_->stop();
        return;
    }
    // Only while the pointer stays on the arrow it went down on.
    const QPoint at = mapFromGlobal(QCursor::pos());
    const int over = !rect().contains(at) ? 0 : at.y() < height() / 2 ? 1 : -1;
    if (over == held_)
        Step(held_);
    repeat_->start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == buddy_ && e->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TPickButton::mousePressEvent(QMouseEvent* e)
{
    ShowFocus(false);
    if (e->button() == Qt::LeftButton)
        QPushButton::mousePressEvent(e);
    else
        e->accept();
}

void TPickButton::mouseReleaseEvent(QMouseEvent* e)
{
    const Qt::MouseButton button = e->button();
    inMouseRelease_ = true;
    QPushButton::mouseReleaseEvent(e);
    inMouseRelease_ = false;
    if (OnMouseUp)
        OnMouseUp(this, button);
}

static bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

void TPickButton::keyPressEvent(QKeyEvent* e)
{
    ShowFocus(true);
    if (!IsEnter(e)) {
        QPushButton::keyPressEvent(e);
        return;
    }
    if (!e->isAutoRepeat())
        setDown(true);
    e->accept();
}

void TPickButton::keyReleaseEvent(QKeyEvent* e)
{
    if (!IsEnter(e)) {
        QPushButton::keyReleaseEvent(e);
        return;
    }
    e->accept();
    if (e->isAutoRepeat() || !isDown())
        return;
    setDown(false);
    click();
}

void TPickButton::ShowFocus(bool show)
{
    if (focusShown_ == show)
        return;
    focusShown_ = show;
    update();
}

void TPickButton::focusInEvent(QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
        focusShown_ = true;
    QPushButton::focusInEvent(e);
}

void TPickButton::focusOutEvent(QFocusEvent* e)
{
    // Back in the window, or out of a menu or the menu bar, the focus
    // returns as it left.
    const Qt::FocusReason r = e->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason)
        focusShown_ = false;
    QPushButton::focusOutEvent(e);
}

void TPickButton::paintEvent(QPaintEvent*)
{
    // The button as the style draws it, less any focus mark of the style's
    // own (some styles draw one whenever the keyboard moved the focus), then
    // this button's mark by its own rule.
    QStylePainter p(this);
    QStyleOptionButton button;
    initStyleOption(&button);
    button.state &= ~QStyle::State_HasFocus;
    p.drawControl(QStyle::CE_PushButton, button);
    if (!focusShown_ || !hasFocus())
        return;
    QStyleOptionFocusRect o;
    o.initFrom(this);
    // A style draws the mark only for a focus the keyboard moved; this
    // button also counts a key pressed on it and a return to the window.
    o.state |= QStyle::State_KeyboardFocusChange;
    o.rect = rect().adjusted(1, 1, -1, -1);
    o.backgroundColor = palette().color(QPalette::Window);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
}

int TThinTrackStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_SliderThickness)
        return ThumbLength + 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull())
        p.drawImage(0, 0, picture_);
    else if (auto* panel = dynamic_cast<TPanel*>(parentWidget()))
        p.fillRect(rect(), ToQColor(panel->Color())); // nothing drawn yet: the panel shows
    else
        p.fillRect(rect(), palette().color(QPalette::Window));
}
