/*
 * Implements the hue bar: the mapping between hue degrees and the mark's offset along the bar,
 * setters that clamp and store hue, saturation and value, and the cached strip drawn under the
 * mark. A hue change only moves the mark and repaints; saturation and value changes mark the strip
 * stale, and HueStrip rebuilds it when it is next painted or asked for. The base track bar reaches
 * this picker through HandleBarAction for resizing, painting, mouse, wheel and keys.
 */
#include "pickers/HColorPicker.h"

#include "colour/ColorLibrary.h"

#include <QPainter>

#include <algorithm>

THColorPicker::THColorPicker(QWidget* parent) : TqvTrackBarPicker(parent)
{
    resize(267, 22);
    FSaturation = 255;
    FValue = 255;
    SetArrowOffset(HueToOffset(0));
    // FNotify stays off until the hint format is set, so nothing done during construction reports
    // a change; with FHue already 0, SetHue(0) returns at once anyway.
    FNotify = false;
    SetHue(0);
    SetHintFormat(QStringLiteral("Hue: %h"));
    FNotify = true;
    RebuildHueStrip();
}

int THColorPicker::HueToOffsetFor(int h, int length, int reserve)
{
    // Twelve pixels of the length are insets and the rest spans 360 degrees; the offset is held
    // between 0 and length minus the end reserve. With length 372 the scale is 1: hue 180 gives
    // 180, and hue 360 with a reserve of 14 gives 358 rather than 360.
    const double scale = (length - 12) / 360.0;
    int offset = Round(scale * h);
    if (offset > length - reserve)
        offset = length - reserve;
    if (offset < 0)
        offset = 0;
    return offset;
}

int THColorPicker::OffsetToHueFor(int p, int length)
{
    // A bar no longer than its insets has no scale to divide by.
    if (length <= 12)
        return 0;
    // The inverse mapping, clamped to the hue range: with length 372, offset 180 gives hue 180,
    // and any offset past 360 gives 360.
    const double scale = (length - 12) / 360.0;
    return std::clamp(Round(p / scale), 0, 360);
}

int THColorPicker::HueToOffset(int h) const
{
    return HueToOffsetFor(h, BarLength(), MetricsFor(SelectionIndicator(), NewArrowStyle()).c);
}

int THColorPicker::OffsetToHue(int p) const
{
    return OffsetToHueFor(p, BarLength());
}

void THColorPicker::SetHue(int h)
{
    h = std::clamp(h, 0, 360);
    if (h == FHue)
        return;
    FHue = h;
    SetArrowOffset(HueToOffset(h));
    update();
    if (Notify())
        FireChange();
}

void THColorPicker::SetSaturation(int s)
{
    s = std::clamp(s, 0, 255);
    if (s == FSaturation)
        return;
    FSaturation = s;
    InvalidateHueStrip();
    update();
    if (Notify())
        FireChange();
}

void THColorPicker::SetValue(int v)
{
    v = std::clamp(v, 0, 255);
    if (v == FValue)
        return;
    FValue = v;
    InvalidateHueStrip();
    update();
    if (Notify())
        FireChange();
}

TColor THColorPicker::SelectedColor() const
{
    const TColor c = ColorFromHSV(FHue, FSaturation, FValue);
    return WebSafe() ? SnapToWebSafe(c) : c;
}

void THColorPicker::SetSelectedColor(TColor c)
{
    // The colour is snapped before conversion, so the stored hue, saturation and value are those
    // of the colour the bar will report.
    if (WebSafe())
        c = SnapToWebSafe(c);
    int h = 0, s = 0, v = 0;
    RGBChannelsToHSV(GetRValue(c), GetGValue(c), GetBValue(c), h, s, v);
    // Notification is off while the three setters run, so the single FireChange below is the only
    // report, however many of them change.
    FNotify = false;
    SetHue(h);
    SetSaturation(s);
    SetValue(v);
    FNotify = true;
    FireChange();
}

void THColorPicker::StepHue(long long delta)
{
    // Increment is any 32-bit value; the sum is clamped before it can overflow.
    SetHue(int(std::clamp<long long>(FHue + delta, 0, 360)));
}

void THColorPicker::HandleBarAction(BarAction code)
{
    switch (code) {
    case baResize:
        SetHue(FHue);
        break;
    case baPaint:
        if (Canvas() && !GradientRect().isEmpty())
            Canvas()->drawImage(GradientRect(), HueStrip());
        break;
    case baMouseMove:
    case baMouseDown:
    case baMouseUp:
        // The base has already moved the mark; the hue is read back from the mark's offset and
        // stored directly, without SetHue's repaint or change report.
        FHue = OffsetToHue(ArrowOffset());
        break;
    case baWheelUp:
    case baKeyDown:
    case baKeyRight:
        StepHue(Increment());
        break;
    case baWheelDown:
    case baKeyUp:
    case baKeyLeft:
        // The increment is negated as a long long, so any 32-bit increment has a negation that can
        // be represented.
        StepHue(-static_cast<long long>(Increment()));
        break;
    case baKeyCtrlUp:
    case baKeyCtrlLeft:
        SetHue(0);
        break;
    case baKeyCtrlDown:
    case baKeyCtrlRight:
        SetHue(360);
        break;
    case baRebuild:
        InvalidateHueStrip();
        break;
    }
}

int THColorPicker::CurrentArrowPos()
{
    return HueToOffset(FHue);
}

QString THColorPicker::BuildHintText()
{
    return QString::fromStdString(ExpandHueHintFormat(HintFormat().toStdString(), FHue));
}

const QImage& THColorPicker::HueStrip() const
{
    if (FStripStale)
        const_cast<THColorPicker*>(this)->RebuildHueStrip();
    return FHueStrip;
}

void THColorPicker::RebuildHueStrip()
{
    FStripStale = false;
    const bool horizontal = Layout() == lyHorizontal;
    const QSize size = horizontal ? QSize(360, 12) : QSize(12, 360);
    if (FHueStrip.size() != size)
        FHueStrip = QImage(size, QImage::Format_RGB32);
    const bool webSafe = WebSafe();
    // One line of 360 hues, then copied across the strip's width.
    QRgb line[360];
    for (int h = 0; h < 360; ++h) {
        TColor c = ColorFromHSV(h, FSaturation, FValue);
        if (webSafe)
            c = SnapToWebSafe(c);
        line[h] = 0xFF000000u | PixelFromColor(c);
    }
    uchar* bits = FHueStrip.bits();
    const qsizetype stride = FHueStrip.bytesPerLine();
    // A horizontal strip copies the hue line into each of its 12 rows; a vertical one fills each
    // of its 360 rows with a single hue.
    if (horizontal) {
        for (int y = 0; y < 12; ++y)
            std::copy_n(line, 360, reinterpret_cast<QRgb*>(bits + y * stride));
    } else {
        for (int h = 0; h < 360; ++h)
            std::fill_n(reinterpret_cast<QRgb*>(bits + h * stride), 12, line[h]);
    }
}
