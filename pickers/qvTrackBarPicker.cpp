/*
 * Draws the frame of a bar picker and turns pointer, key and wheel input into action codes for the
 * virtual HandleBarAction. A subclass overrides that hook to give the bar its meaning. Static
 * helpers (MetricsFor, BarRectFor, ArrowPolygons, SelectionRect) derive the gradient strip and the
 * selection mark from the indicator kind, the arrow style, the placement and the control size.
 * paintEvent builds each frame in an offscreen image in this order: background, the subclass's
 * baPaint drawing, bevels, then the mark at CurrentArrowPos. Mouse input sets FChangePending, so
 * OnChange fires after the next paint. Keys and the wheel run their action with FNotify cleared
 * and then fire OnChange directly.
 */
#include "pickers/qvTrackBarPicker.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Clamps without std::clamp's precondition: a control too small for its
// arrows gives hi < lo, and then lo wins.
int ClampLowWins(int v, int lo, int hi)
{
    // Example: v = 9, lo = 6, hi = 2 gives max(6, min(9, 2)) = 6.
    return std::max(lo, std::min(v, hi));
}

// Builds a QRect from an exclusive right and bottom, because QRect's corner constructor takes
// inclusive ones. Ltrb(6, 0, 261, 12) spans x 6..260 and y 0..11, which is 255 wide and 12 high.
QRect Ltrb(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// Clears the notify flag for the duration of one compound action.
class SilentScope {
public:
    explicit SilentScope(bool& flag) : FFlag(flag) { FFlag = false; }
    // Sets the flag back to true, not to whatever it held before the scope, so the flag reads true
    // after any scope ends.
    ~SilentScope() { FFlag = true; }
    SilentScope(const SilentScope&) = delete;
    SilentScope& operator=(const SilentScope&) = delete;

private:
    bool& FFlag;
};

} // namespace

TqvTrackBarPicker::TqvTrackBarPicker(QWidget* parent) : TqvPickerBase<TqvTrackBarPicker>(parent)
{
    // Every pixel is painted from our own frame image; nothing to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab stop only: a left press takes the focus itself, other buttons must not.
    setFocusPolicy(Qt::TabFocus);
    // Moves without a button still reach OnMouseMove and keep a tooltip current.
    setMouseTracking(true);
    resize(267, 22);
    // Virtual calls made during construction resolve to this class, so this seeds the mark with
    // the base's offset 0.
    FArrowPos = CurrentArrowPos();
    // The default wheel handlers step the bar through WheelAction. They are public fields, so
    // callers can replace them.
    OnMouseWheelUp = [this](TqvTrackBarPicker* s, Qt::KeyboardModifiers m, QPoint p, bool& h) {
        WheelUpHandler(s, m, p, h);
    };
    OnMouseWheelDown = [this](TqvTrackBarPicker* s, Qt::KeyboardModifiers m, QPoint p, bool& h) {
        WheelDownHandler(s, m, p, h);
    };
    // Matches BarRectFor's result for the default setup: horizontal, classic arrows, spAfter.
    // ComputeBarRect recomputes it from the current size right after.
    FGradientRect = Ltrb(6, 0, width() - 6, height() - 10);
    ComputeBarRect();
}

// The rectangle indicator gets the smallest inset and no extra gap. The seven-point arrow adds e =
// 2, which BarRectFor adds to the arrow depth b.
TqvTrackBarPicker::TBarMetrics TqvTrackBarPicker::MetricsFor(TSelIndicator indicator, bool newArrowStyle)
{
    if (indicator == siRect)
        return {4, 5, 3, 0};
    if (newArrowStyle)
        return {8, 9, 7, 2};
    return {6, 10, 7, 0};
}

QRect TqvTrackBarPicker::BarRectFor(TTrackBarLayout layout, TSelIndicator indicator, TSliderPlacement placement,
                                    bool newArrowStyle, int w, int h)
{
    const TBarMetrics m = MetricsFor(indicator, newArrowStyle);
    const int a = m.a, b = m.b, e = m.e;
    // The rectangle mark lies over the strip, so the strip keeps a margin of b across the bar on
    // both sides and an inset of a along it.
    if (layout == lyHorizontal) {
        if (indicator == siRect)
            return Ltrb(a, b, w - 2 * a + 1, h - b);
        // Example: a classic arrow after the strip on a 267 x 22 control has a = 6, b = 10, e = 0.
        // That gives Ltrb(6, 0, 261, 12), which leaves rows 12..21 for the arrow.
        switch (placement) {
        case spBefore: return Ltrb(a, b + e, w - a, h);
        case spAfter: return Ltrb(a, 0, w - a, h - b - e);
        case spBoth: return Ltrb(a, b + e, w - a, h - b - e);
        }
    } else {
        if (indicator == siRect)
            return Ltrb(b, a, w - 5, h - 2 * a + 1);
        switch (placement) {
        case spBefore: return Ltrb(b + e, a, w, h - a);
        case spAfter: return Ltrb(0, a, w - b - e, h - a);
        case spBoth: return Ltrb(b + e, a, w - b - e, h - a);
        }
    }
    // Reached only when placement holds a value outside its enumeration; the bar is then an empty
    // rectangle.
    return {};
}

// Sets one bit per bevel side. bvSpace sets both the sunken and the raised bit, which DrawEdge
// treats as a gap. Example: inner bvLowered with outer bvRaised gives 8 | 1 = 9.
int TqvTrackBarPicker::EdgeFlagsFor(TBevelCut inner, TBevelCut outer)
{
    int flags = 0;
    switch (inner) {
    case bvLowered: flags |= edSunkenInner; break;
    case bvRaised: flags |= edRaisedInner; break;
    case bvSpace: flags |= edSunkenInner | edRaisedInner; break;
    case bvNone: break;
    }
    switch (outer) {
    case bvLowered: flags |= edSunkenOuter; break;
    case bvRaised: flags |= edRaisedOuter; break;
    case bvSpace: flags |= edSunkenOuter | edRaisedOuter; break;
    case bvNone: break;
    }
    return flags;
}

void TqvTrackBarPicker::SetBevelInner(TBevelCut v)
{
    // This setter and the ones below return early on an unchanged value, so repeating an
    // assignment causes no repaint.
    if (v == FBevelInner)
        return;
    FBevelInner = v;
    update();
}

void TqvTrackBarPicker::SetBevelOuter(TBevelCut v)
{
    if (v == FBevelOuter)
        return;
    FBevelOuter = v;
    update();
}

void TqvTrackBarPicker::SetBevelWidth(int v)
{
    if (v == FBevelWidth)
        return;
    FBevelWidth = v;
    update();
}

void TqvTrackBarPicker::SetBorderStyle(TBorderStyle v)
{
    if (v == FBorderStyle)
        return;
    FBorderStyle = v;
    update();
}

void TqvTrackBarPicker::SetLayout(TTrackBarLayout v)
{
    if (v == FLayout)
        return;
    FLayout = v;
    // Layout changes also send baRebuild, so the subclass can rebuild its gradient before the
    // repaint. The other geometry setters only need update(), because every paint recomputes the
    // bar rectangle.
    HandleBarAction(baRebuild);
    update();
}

void TqvTrackBarPicker::SetArrowPlacement(TSliderPlacement v)
{
    if (v == FPlacement)
        return;
    FPlacement = v;
    update();
}

void TqvTrackBarPicker::SetNewArrowStyle(bool v)
{
    if (v == FNewArrowStyle)
        return;
    FNewArrowStyle = v;
    update();
}

void TqvTrackBarPicker::SetSelectionIndicator(TSelIndicator v)
{
    if (v == FIndicator)
        return;
    FIndicator = v;
    update();
}

void TqvTrackBarPicker::SetWebSafe(bool v)
{
    if (v == FWebSafe)
        return;
    FWebSafe = v;
    // Web-safe changes also send baRebuild, since the subclass may derive its gradient colours
    // from this setting.
    HandleBarAction(baRebuild);
    update();
}

void TqvTrackBarPicker::ComputeBarRect()
{
    // Called at the start of every paint, so the strip always follows the current size and
    // indicator settings.
    FMetrics = MetricsFor(FIndicator, FNewArrowStyle);
    FGradientRect = BarRectFor(FLayout, FIndicator, FPlacement, FNewArrowStyle, width(), height());
}

int TqvTrackBarPicker::PositionFromX(int x) const
{
    // Maps a pointer x to an offset from the strip's start, clamped to 0 .. width - a - 1. Example
    // with a = 6 and width 267: x = 3 gives 0, x = 100 gives 94, x = 300 gives 260.
    return std::max(0, std::min(x - FMetrics.a, width() - FMetrics.a - 1));
}

int TqvTrackBarPicker::PositionFromY(int y) const
{
    return std::max(0, std::min(y - FMetrics.a, height() - FMetrics.a - 1));
}

int TqvTrackBarPicker::PositionFrom(QPoint pt) const
{
    return FLayout == lyHorizontal ? PositionFromX(pt.x()) : PositionFromY(pt.y());
}

std::vector<QPolygon> TqvTrackBarPicker::ArrowPolygons(int p) const
{
    std::vector<QPolygon> result;
    if (FIndicator != siArrows)
        return result;
    const TBarMetrics m = MetricsFor(FIndicator, FNewArrowStyle);
    const int a = m.a, W = width(), H = height();

    // (u along the bar from the tip, v from the tip away from the strip)
    static const QPoint classic[] = {{0, 0}, {-4, 6}, {4, 6}};
    static const QPoint newStyle[] = {{0, 0}, {-4, 4}, {-4, 6}, {-3, 7}, {3, 7}, {4, 6}, {4, 4}};
    const QPoint* shape = FNewArrowStyle ? newStyle : classic;
    // count must match the length of the chosen table: 7 points for the new style, 3 for the
    // classic triangle.
    const int count = FNewArrowStyle ? 7 : 3;

    // dirV is +1 when "away from the strip" is the positive axis direction.
    auto make = [&](QPoint tip, bool horizontal, int dirV) {
        QPolygon poly;
        for (int i = 0; i < count; ++i) {
            // v is multiplied by dirV so that marks on the before side open away from the strip,
            // mirroring those on the after side.
            const int u = shape[i].x(), v = shape[i].y() * dirV;
            // On a vertical bar u and v swap axes, so the same table points sideways.
            poly << (horizontal ? tip + QPoint(u, v) : tip + QPoint(v, u));
        }
        result.push_back(poly);
    };

    if (FLayout == lyHorizontal) {
        // Example: p = 0, a = 6, H = 22 with the classic triangle after the strip gives x = 6, the
        // tip at (6, 15) and corners at (2, 21) and (10, 21). With spBoth the after arrow is
        // pushed first.
        const int x = ClampLowWins(p + a, a, W - a);
        if (FPlacement == spAfter || FPlacement == spBoth)
            make(QPoint(x, H - a - 1), true, +1);
        if (FPlacement == spBefore || FPlacement == spBoth)
            make(QPoint(x, a), true, -1);
    } else {
        // On a vertical bar the new-style arrow sits one pixel higher than the classic one. The
        // clamp keeps the tip between a and H - a - 1.
        const int y = ClampLowWins(FNewArrowStyle ? p + a - 1 : p + a, a, H - a - 1);
        if (FPlacement == spAfter || FPlacement == spBoth)
            make(QPoint(W - a - 1, y), false, +1);
        if (FPlacement == spBefore || FPlacement == spBoth)
            make(QPoint(a, y), false, -1);
    }
    return result;
}

QRect TqvTrackBarPicker::SelectionRect(int p) const
{
    const int a = MetricsFor(FIndicator, FNewArrowStyle).a;
    // A band 5 pixels wide, centred on p + a and inset 2 pixels across the bar. Example: a = 4, p
    // = 10 spans x 12..16.
    if (FLayout == lyHorizontal)
        return Ltrb(p + a - 2, 2, p + a + 3, height() - 2);
    return Ltrb(2, p + a - 2, width() - 2, p + a + 3);
}

void TqvTrackBarPicker::DrawBevelFrames()
{
    // Does nothing without the paint's painter, so outside paintEvent it draws nothing.
    if (FBorderStyle == bsNone || FBevelWidth == 0 || !FCanvas)
        return;
    const int flags = EdgeFlagsFor(FBevelInner, FBevelOuter);
    // Draws FBevelWidth + 1 edges, starting FBevelWidth - 1 pixels inside the strip and growing
    // one pixel per step. A width of 1 draws on the strip rectangle and one pixel outside it. A
    // width of 3 starts 2 pixels inside and ends 1 pixel outside.
    const int grow = 1 - FBevelWidth;
    QRect r = FGradientRect.adjusted(-grow, -grow, grow, grow);
    for (int i = 0; i < FBevelWidth + 1; ++i) {
        DrawEdge(r, flags);
        r.adjust(-1, -1, 1, 1);
    }
}

// Win32 DrawEdge with BF_RECT: an outer ring on r and an inner ring one pixel
// inside it. The colour of each ring side follows the system's edge tables;
// the palette stands in for the system colours: Light is the button
// highlight, Midlight the 3D light, Dark the button shadow and Shadow the
// dark 3D shadow. An edge kind with both bits (bvSpace) leaves room but draws
// nothing, and a lone inner edge is drawn on the outer ring, as Win32 does.
void TqvTrackBarPicker::DrawEdge(QRect r, int flags)
{
    enum Role { N = -1, H = QPalette::Light, L = QPalette::Midlight, S = QPalette::Dark, D = QPalette::Shadow };
    static const int ltInner[16] = {N, N, N, N, N, H, H, N, N, D, D, N, N, N, N, N};
    static const int ltOuter[16] = {N, L, S, N, H, L, S, N, D, L, S, N, N, L, S, N};
    static const int rbInner[16] = {N, N, N, N, N, S, S, N, N, L, L, N, N, N, N, N};
    static const int rbOuter[16] = {N, D, H, N, S, D, H, N, L, D, H, N, N, D, H, N};
    // For flags below 16 this index equals flags: the inner bits pick a group of four entries and
    // the outer bits pick the entry within it. Example: flags 9 gives 2 * 4 + 1 = 9.
    const int index = ((flags >> 2) & 3) * 4 + (flags & 3);

    QPainter& p = *FCanvas;
    auto ring = [&](QRect q, int lt, int rb) {
        // Converts to an exclusive right and bottom and skips an empty ring. Top and left take lt;
        // bottom and right take rb. Because rb is drawn second, it wins the top-right and
        // bottom-left corner pixels.
        const int l = q.left(), t = q.top(), rr = q.right() + 1, b = q.bottom() + 1;
        if (rr <= l || b <= t)
            return;
        if (lt != N) {
            const QColor c = palette().color(QPalette::ColorRole(lt));
            p.fillRect(QRect(l, t, rr - l, 1), c);
            p.fillRect(QRect(l, t, 1, b - t), c);
        }
        if (rb != N) {
            const QColor c = palette().color(QPalette::ColorRole(rb));
            p.fillRect(QRect(l, b - 1, rr - l, 1), c);
            p.fillRect(QRect(rr - 1, t, 1, b - t), c);
        }
    };
    // The outer ring goes on r itself, then the inner ring one pixel in.
    ring(r, ltOuter[index], rbOuter[index]);
    ring(r.adjusted(1, 1, -1, -1), ltInner[index], rbInner[index]);
}

void TqvTrackBarPicker::PaintSelectionMark(int p)
{
    if (!FCanvas)
        return;
    QPainter& painter = *FCanvas;
    if (FIndicator == siRect) {
        const QRect r = SelectionRect(p);
        const int l = r.left(), t = r.top(), rr = r.right() + 1, b = r.bottom() + 1;
        if (rr <= l || b <= t)
            return;
        // Four disjoint strips, so that no outline pixel is inverted twice.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRect(l, t, rr - l, 1), Qt::white);
        // A rectangle one pixel high has its top and bottom on the same row, so the bottom strip
        // is skipped there.
        if (b - 1 > t)
            painter.fillRect(QRect(l, b - 1, rr - l, 1), Qt::white);
        // The side strips exist only when rows lie between the top and bottom strips.
        if (b - t > 2) {
            painter.fillRect(QRect(l, t + 1, 1, b - t - 2), Qt::white);
            if (rr - 1 > l)
                painter.fillRect(QRect(rr - 1, t + 1, 1, b - t - 2), Qt::white);
        }
        // Restores normal composition and a solid brush for later drawing on the same painter.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(Qt::SolidPattern);
        return;
    }

    QColor fill, outline;
    // New-style arrows take palette colours. Classic arrows are black while the control has focus
    // and grey without it.
    if (FNewArrowStyle) {
        fill = palette().color(QPalette::Base);
        outline = palette().color(QPalette::Dark);
    } else if (hasFocus()) {
        fill = outline = QColor(0, 0, 0);
    } else {
        fill = outline = QColor(128, 128, 128);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen, one device pixel wide, and antialiasing is off, so the outline
    // stays on whole pixels.
    painter.setPen(QPen(outline, 0));
    painter.setBrush(fill);
    // The outline's own line drawing leaves out some end points: the arrow
    // covers its corners too.
    for (const QPolygon& poly : ArrowPolygons(p)) {
        painter.drawPolygon(poly);
        painter.drawPoints(poly);
    }
}

// Does nothing by default. Subclasses override it to paint the gradient on baPaint and to react to
// input, resize and rebuild codes.
void TqvTrackBarPicker::HandleBarAction(BarAction)
{
}

int TqvTrackBarPicker::CurrentArrowPos()
{
    // Keeps the mark at offset 0 unless a subclass overrides it.
    return 0;
}

QString TqvTrackBarPicker::BuildHintText()
{
    // Gives an empty hint text unless a subclass overrides it.
    return QString();
}

void TqvTrackBarPicker::FireChange()
{
    if (OnChange)
        OnChange(this);
}

void TqvTrackBarPicker::paintEvent(QPaintEvent*)
{
    ComputeBarRect();

    // The whole frame is composed in an image first: the inverting rectangle
    // needs a raster target, and the widget gets one blit.
    const qreal dpr = devicePixelRatioF();
    // Size in physical pixels, rounded up: 267 x 22 at ratio 1.5 gives 401 x 33.
    const QSize px(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    // The image is reused between paints and reallocated only when the size or the ratio changes.
    if (FFrame.size() != px || FFrame.devicePixelRatio() != dpr) {
        FFrame = QImage(px, QImage::Format_RGB32);
        FFrame.setDevicePixelRatio(dpr);
    }
    {
        QPainter p(&FFrame);
        p.fillRect(rect(), palette().brush(QPalette::Window));
        // Read from the subclass on every paint, so an offset set by the mouse is replaced by
        // whatever the subclass reports.
        FArrowPos = CurrentArrowPos();
        // FCanvas is non-null only inside this block; DrawBevelFrames, PaintSelectionMark and
        // Canvas() rely on it.
        FCanvas = &p;
        HandleBarAction(baPaint);
        // The subclass draws first, bevels go over its drawing, and the mark is painted last so it
        // stays on top.
        if (FBorderStyle != bsNone)
            DrawBevelFrames();
        PaintSelectionMark(FArrowPos);
        // Cleared while the painter is still alive, so no pointer to it outlives the block.
        FCanvas = nullptr;
    }
    QPainter(this).drawImage(0, 0, FFrame);

    // Cleared before the handler runs, so a handler that repaints does not
    // report the same change again.
    if (FChangePending) {
        FChangePending = false;
        FireChange();
    }
}

void TqvTrackBarPicker::resizeEvent(QResizeEvent* e)
{
    TqvPickerBase::resizeEvent(e);
    // The notify flag is off only while the subclass handles baResize; the base class's resize
    // handling has already run.
    SilentScope silent(FNotify);
    HandleBarAction(baResize);
}

void TqvTrackBarPicker::mousePressEvent(QMouseEvent* e)
{
    // Other buttons neither take focus nor move the mark.
    if (e->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = e->position().toPoint();
    FArrowPos = PositionFrom(pt);
    HandleBarAction(baMouseDown);
    // OnChange for this press fires on the next paint, after the mark has been redrawn.
    FChangePending = true;
    update();
    RaiseMouseDown(e);
}

void TqvTrackBarPicker::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (e->buttons() & Qt::LeftButton) {
        // Keeps the pointer inside the control only while the left button is held.
        ConfinePointerTo(rect());
        FArrowPos = PositionFrom(pt);
        HandleBarAction(baMouseMove);
        FChangePending = true;
        update();
    }
    RaiseMouseMove(e);
    // A visible tooltip follows the pointer with a fresh text.
    if (FShowHint && QToolTip::isVisible())
        ShowHintAt(pt);
}

void TqvTrackBarPicker::mouseReleaseEvent(QMouseEvent* e)
{
    // Runs for any released button, before the left-button check.
    ReleasePointerConfinement();
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pt = e->position().toPoint();
    FArrowPos = PositionFrom(pt);
    HandleBarAction(baMouseUp);
    FChangePending = true;
    update();
    RaiseMouseUp(e);
}

void TqvTrackBarPicker::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    bool handled = true;
    // baKeyLeft is only a placeholder; handled decides whether code is used at all.
    BarAction code = baKeyLeft;
    // Only the arrow keys along the bar's axis are handled: Left and Right on a horizontal bar, Up
    // and Down on a vertical one. Ctrl picks the Ctrl variant of the code.
    if (FLayout == lyHorizontal && e->key() == Qt::Key_Left)
        code = ctrl ? baKeyCtrlLeft : baKeyLeft;
    else if (FLayout == lyHorizontal && e->key() == Qt::Key_Right)
        code = ctrl ? baKeyCtrlRight : baKeyRight;
    else if (FLayout == lyVertical && e->key() == Qt::Key_Up)
        code = ctrl ? baKeyCtrlUp : baKeyUp;
    else if (FLayout == lyVertical && e->key() == Qt::Key_Down)
        code = ctrl ? baKeyCtrlDown : baKeyDown;
    else
        handled = false;

    int key = e->key();
    if (!handled) {
        // Every other key goes to the shared picker handling, and OnKeyDown is not raised here.
        DefaultKeyDown(e);
        return;
    }
    {
        // The subclass action runs silently; OnChange then fires exactly once, and after it
        // OnKeyDown with the key and modifiers.
        SilentScope silent(FNotify);
        HandleBarAction(code);
    }
    FireChange();
    if (OnKeyDown)
        OnKeyDown(this, key, e->modifiers());
    e->accept();
}

void TqvTrackBarPicker::wheelEvent(QWheelEvent* e)
{
    // The accumulator persists across wheel events and is passed in together with the three wheel
    // callbacks.
    picker_events::RaiseMouseWheel(this, FWheelAccumulator, e, OnMouseWheel, OnMouseWheelUp, OnMouseWheelDown);
}

void TqvTrackBarPicker::WheelUpHandler(TqvTrackBarPicker*, Qt::KeyboardModifiers, QPoint, bool& handled)
{
    WheelAction(baWheelUp, handled);
}

void TqvTrackBarPicker::WheelDownHandler(TqvTrackBarPicker*, Qt::KeyboardModifiers, QPoint, bool& handled)
{
    WheelAction(baWheelDown, handled);
}

void TqvTrackBarPicker::WheelAction(BarAction code, bool& handled)
{
    // Marks the wheel step handled, runs the action silently, then fires OnChange once.
    handled = true;
    {
        SilentScope silent(FNotify);
        HandleBarAction(code);
    }
    FireChange();
}

void TqvTrackBarPicker::ShowHintAt(QPoint cursor)
{
    // On a horizontal bar the hint goes 8 pixels left of the pointer and 2 pixels below the
    // control. On a vertical bar it goes 2 pixels right of the control and 8 pixels above the
    // pointer.
    const QPoint at = FLayout == lyHorizontal ? QPoint(cursor.x() - 8, height() + 2)
                                              : QPoint(width() + 2, cursor.y() - 8);
    PopUpHintAt(at, BuildHintText(), rect());
}

bool TqvTrackBarPicker::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // With hints off, any showing hint is hidden and true is returned, so QWidget::event does
        // not show a tooltip of its own.
        if (!FShowHint) {
            HideHint();
            e->ignore();
            return true;
        }
        ShowHintAt(static_cast<QHelpEvent*>(e)->pos());
        return true;
    }
    return QWidget::event(e);
}
