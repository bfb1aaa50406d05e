/*
 * Implements the ring hue picker: static geometry that maps a pixel of a disc of diameter d to a
 * hue and a saturation, the setters, a cached wheel image, the ring clip, and mouse and key
 * handling. BuildMaps keeps each pixel's hue and saturation for one diameter, BuildWheel packs
 * them with the current value into FWheel, and BuildClip keeps the band between the disc's edge
 * and an inner ellipse set by Radius. paintEvent draws the wheel through that clip, then the hue
 * line, and then reports any change a mouse selection left pending.
 */
#include "pickers/HRingPicker.h"

#include "colour/ColorLibrary.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

QColor QColorOf(TColor c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The wheel's own mapping works in extended precision like the rest of the
// painting arithmetic; the tie cases of Round are exact either way.
constexpr long double kPiL = std::numbers::pi_v<long double>;

} // namespace

THRingPicker::THRingPicker(QWidget* parent) : TqvColorPickerControl(parent)
{
    resize(204, 204);
    // Qt delivers the first resize only when the control is shown; the wheel
    // must exist before that, as painting into an image or a grab needs it.
    BuildWheel();
    BuildClip();
}

THRingPicker::~THRingPicker() = default;

bool THRingPicker::IsPointInDisc(int x, int y, int size)
{
    // The arithmetic is done in 64 bits, so the squared distances cannot overflow for any int
    // coordinates; a point exactly on the circle counts as inside.
    const std::int64_t s = size / 2;
    const std::int64_t dx = x - s, dy = y - s;
    return dx * dx + dy * dy <= s * s;
}

int THRingPicker::HueAt(int x, int y, int d)
{
    const int r = d / 2;
    const double dx = x - r, dy = y - r;
    // Screen y grows downwards, so dy is negated to make hue grow counter-clockwise, and adding
    // 360 keeps the angle positive. Right of the centre gives 360; above gives 450, which the wrap
    // below turns into 90; left gives 180 and below gives 270.
    int h = Round(std::atan2(-dy, dx) * 180 / std::numbers::pi + 360);
    if (h < 0)
        h += 360;
    else if (h > 360)
        h -= 360;
    return h;
}

int THRingPicker::SaturationAt(int x, int y, int d)
{
    const int r = d / 2;
    const double dx = x - r, dy = y - r;
    const int dist = Round(std::sqrt(dx * dx + dy * dy));
    // A distance at or beyond the radius is full saturation, so a point on the rim still reads
    // 255; nearer points scale linearly through MulDiv.
    return dist >= r ? 255 : MulDiv(dist, 255, r);
}

int THRingPicker::WheelHueAt(int x, int y, int d)
{
    const int r = d / 2;
    const long double dx = x - r, dy = y - r;
    // The angle is measured from straight down and mapped to 0..360, then turned by 90 degrees
    // with a wrap. Right of the centre gives 270 + 90 = 360, above gives 360 - 270 = 90, left
    // gives 180 and below gives 270, so the wheel agrees with HueAt.
    const int e = Round(double((std::atan2(dx, dy) / kPiL + 1) * 180));
    int h = e + 90;
    if (h > 360)
        h = e - 270;
    return h;
}

int THRingPicker::WheelSaturationAt(int x, int y, int d)
{
    const int r = d / 2;
    // A zero radius has no scale. Points beyond the radius give more than 255; BuildMaps caps what
    // it stores.
    if (r == 0)
        return 0;
    const long double dx = x - r, dy = y - r;
    return Round(double(std::sqrt(dx * dx + dy * dy) * 255 / r));
}

QPoint THRingPicker::HueLineEnd(int hue, int d)
{
    const int r = d / 2;
    // The angle is negated because screen y grows downwards: hue 90 gives (r, r - r), the top of
    // the wheel.
    const double a = -hue * std::numbers::pi / 180;
    return QPoint(r + Round(std::cos(a) * r), r + Round(std::sin(a) * r));
}

void THRingPicker::SetHue(int v)
{
    v = std::clamp(v, 0, 360);
    if (v == FHue)
        return;
    FHue = v;
    update();
    Changed();
}

void THRingPicker::SetSaturation(int v)
{
    v = std::clamp(v, 0, 255);
    if (v == FSat)
        return;
    FSat = v;
    update();
    Changed();
}

void THRingPicker::SetValue(int v)
{
    v = std::clamp(v, 0, 255);
    if (v == FValue)
        return;
    FValue = v;
    // The value is baked into every wheel pixel, so only a value change or a web-safe switch makes
    // the wheel stale; hue and saturation changes just repaint.
    FWheelStale = true;
    update();
    Changed();
}

void THRingPicker::SetHueLineColor(TColor c)
{
    if (c == FHueLineColor)
        return;
    FHueLineColor = c;
    update();
}

void THRingPicker::SetRadius(int v)
{
    if (v == FRadius)
        return;
    FRadius = v;
    BuildClip();
    update();
}

void THRingPicker::Changed()
{
    if (FNotifyChange && OnChange)
        OnChange(this);
}

TColor THRingPicker::SelectedColor() const
{
    // Reports clNone until a colour has been set or picked; apart from that test, FStoredColor's
    // own value is never returned.
    if (FStoredColor == clNone)
        return clNone;
    const TColor c = ColorFromHSV(FHue, FSat, FValue);
    return WebSafe() ? SnapToWebSafe(c) : c;
}

void THRingPicker::SetSelectedColor(TColor c)
{
    if (WebSafe())
        c = SnapToWebSafe(c);
    const bool notify = FNotifyChange;
    // Notification is suspended across the three setters, so they raise one OnChange below rather
    // than up to three.
    FNotifyChange = false;
    SetValue(HSVValOf(c));
    SetHue(HSVHueOf(c));
    SetSaturation(HSVSatOf(c));
    FStoredColor = c;
    FNotifyChange = notify;
    if (FNotifyChange && OnChange)
        OnChange(this);
    FNotifyChange = true;
}

TColor THRingPicker::ColorAtPosition(int x, int y) const
{
    const int d = Diameter();
    if (!IsPointInDisc(x, y, d))
        return clNone;
    const TColor c = ColorFromHSV(HueAt(x, y, d), SaturationAt(x, y, d), FValue);
    return WebSafe() ? SnapToWebSafe(c) : c;
}

void THRingPicker::WebSafeSwitched()
{
    FWheelStale = true;
    update();
}

const QImage& THRingPicker::WheelImage() const
{
    if (FWheelStale)
        const_cast<THRingPicker*>(this)->BuildWheel();
    return FWheel;
}

void THRingPicker::BuildMaps()
{
    const int d = Diameter();
    if (d == FMapDiameter)
        return;
    FMapDiameter = d;
    const int r = d / 2;
    const std::size_t n = std::size_t(d) * std::size_t(d);
    // -1 marks a pixel outside the disc, which BuildWheel skips. The maps are kept until the
    // diameter changes, so a value change reuses them.
    FHueMap.assign(n, -1);
    FSatMap.assign(n, 0);
    for (int y = 0; y < d; ++y) {
        const int dy = y - r;
        for (int x = 0; x < d; ++x) {
            const int dx = x - r;
            if (dx * dx + dy * dy > r * r)
                continue;
            const std::size_t i = std::size_t(y) * d + x;
            FHueMap[i] = std::int16_t(WheelHueAt(x, y, d));
            FSatMap[i] = std::uint8_t(std::min(WheelSaturationAt(x, y, d), 255));
        }
    }
}

// Every call below is inlined where the compiler allows, the per-pixel
// conversion above all.
#if defined(__GNUC__)
#define TINQUOR_FLATTEN __attribute__((flatten))
#else
#define TINQUOR_FLATTEN
#endif

TINQUOR_FLATTEN void THRingPicker::BuildWheel()
{
    FWheelStale = false;
    BuildMaps();
    const int d = Diameter();
    if (FWheel.width() != d || FWheel.height() != d)
        FWheel = QImage(std::max(d, 0), std::max(d, 0), QImage::Format_RGB32);
    if (d <= 0)
        return;
    {
        // Outside the disc the image keeps the background; painting never
        // shows those pixels, but a grab of the image itself looks right.
        QPainter p(&FWheel);
        FillWithParentBackground(p);
    }
    const bool webSafe = WebSafe();
    for (int y = 0; y < d; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(FWheel.scanLine(y));
        const std::int16_t* hues = FHueMap.data() + std::size_t(y) * d;
        const std::uint8_t* sats = FSatMap.data() + std::size_t(y) * d;
        for (int x = 0; x < d; ++x) {
            const int h = hues[x];
            if (h < 0)
                continue;
            TPixel32 px;
            if (webSafe) {
                // Web-safe pixels go through a TColor so they can be snapped; otherwise the pixel
                // is packed straight from HSV.
                const TColor c = SnapToWebSafe(ColorFromHSV(h, sats[x], FValue));
                px = PixelFromRGB(GetRValue(c), GetGValue(c), GetBValue(c));
            } else {
                px = PixelFromHSV(h, sats[x], FValue);
            }
            line[x] = 0xFF000000u | px;
        }
    }
}

void THRingPicker::BuildClip()
{
    const int d = Diameter();
    const QRegion outer(QRect(0, 0, d, d), QRegion::Ellipse);
    // Ordering the two bounds keeps the inner ellipse's rectangle valid whatever Radius is. With d
    // 204 and Radius 30, lo is 30 and hi is 174, so the band is 30 pixels wide; Radius 174 gives
    // the same lo and hi.
    const int lo = std::min(FRadius, d - FRadius);
    const int hi = std::max(FRadius, d - FRadius);
    const QRegion inner(QRect(lo, lo, hi - lo, hi - lo), QRegion::Ellipse);
    FClip = outer.subtracted(inner);
}

void THRingPicker::paintEvent(QPaintEvent*)
{
    // A size set while hidden reaches resizeEvent only at show time; a grab
    // before that must not show a wheel of the old size.
    if (Diameter() != FWheel.width()) {
        BuildWheel();
        BuildClip();
    } else if (FWheelStale) {
        BuildWheel();
    }
    {
        QPainter p(this);
        FillWithParentBackground(p);
        p.setClipRegion(FClip);
        p.drawImage(0, 0, FWheel);
        const int d = Diameter();
        const int r = d / 2;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColorOf(FHueLineColor), 0));
        p.drawLine(QPoint(r, r), HueLineEnd(FHue, d));
    }
    // A mouse selection is reported here, after the paint it caused, so a drag raises at most one
    // OnChange per frame.
    if (FChangePending) {
        FChangePending = false;
        if (OnChange)
            OnChange(this);
    }
}

void THRingPicker::resizeEvent(QResizeEvent* e)
{
    TqvColorPickerControl::resizeEvent(e);
    if (Diameter() != FWheel.width())
        BuildWheel();
    BuildClip();
}

void THRingPicker::SelectAt(int x, int y)
{
    // Any value other than clNone makes SelectedColor report the picked colour.
    FStoredColor = clWhite;
    const int d = Diameter();
    // Notification is off because the mouse handler has already set FChangePending and paintEvent
    // reports it. If neither hue nor saturation changes, no repaint is requested, so the report
    // waits for the next paint.
    FNotifyChange = false;
    SetHue(HueAt(x, y, d));
    SetSaturation(SaturationAt(x, y, d));
    FNotifyChange = true;
}

void THRingPicker::mousePressEvent(QMouseEvent* e)
{
    TqvColorPickerControl::mousePressEvent(e);
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton && IsPointInDisc(pt.x(), pt.y(), Diameter())) {
        ConfinePointerTo(rect().adjusted(-1, -1, 1, 1));
        FChangePending = true;
        SelectAt(pt.x(), pt.y());
    }
    // Any press takes the focus, even one outside the disc or with another button.
    setFocus(Qt::MouseFocusReason);
}

void THRingPicker::mouseMoveEvent(QMouseEvent* e)
{
    TqvColorPickerControl::mouseMoveEvent(e);
    const QPoint pt = e->position().toPoint();
    if ((e->buttons() & Qt::LeftButton) && IsPointInDisc(pt.x(), pt.y(), Diameter())) {
        FChangePending = true;
        SelectAt(pt.x(), pt.y());
    }
}

void THRingPicker::mouseReleaseEvent(QMouseEvent* e)
{
    TqvColorPickerControl::mouseReleaseEvent(e);
    ReleasePointerConfinement();
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton && IsPointInDisc(pt.x(), pt.y(), Diameter())) {
        FChangePending = true;
        SelectAt(pt.x(), pt.y());
    }
}

void THRingPicker::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        DefaultKeyDown(e);
        return;
    }
    // Left raises the hue, turning the line counter-clockwise, and Right lowers it; Ctrl steps by
    // 10. The result wraps: hue 5 with Ctrl+Right gives -5 + 360 = 355, and hue 355 with Ctrl+Left
    // gives 365 - 360 = 5.
    const int step = (e->modifiers() & Qt::ControlModifier) ? 10 : 1;
    int h = key == Qt::Key_Left ? FHue + step : FHue - step;
    if (h < 0)
        h += 360;
    if (h > 360)
        h -= 360;
    FNotifyChange = false;
    SetHue(h);
    FNotifyChange = true;
    // OnChange is raised directly, so it comes even when the hue did not change, and it skips
    // Changed's FNotifyChange check.
    if (OnChange)
        OnChange(this);
    int k = key;
    if (OnKeyDown)
        OnKeyDown(this, k, e->modifiers());
    e->accept();
}
