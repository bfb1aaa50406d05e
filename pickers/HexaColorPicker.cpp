/*
 * Implements the honeycomb picker: a hexagon of colour cells around a centre, a row of grey cells
 * and an optional intensity slider, drawn from cached images in three layers. BuildBase draws what
 * does not depend on cell colours: an owner map naming the cell under each pixel, the grey cells,
 * the slider gradient, and runs of honeycomb pixels. BuildLayer fills those runs with the current
 * cell colours, and RenderPicker copies the layer and draws the selection and slider marks. Keys
 * record what each layer was built from, so each is redone only when its inputs change. An
 * intensity change rebuilds the honeycomb colours and reselects the marked cell.
 */
#include "pickers/HexaColorPicker.h"

#include "colour/ColorPacking.h"
#include "colour/HintFormat.h"
#include "colour/Rounding.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

using namespace hexa;

namespace {

// These are owner codes that BuildBase writes as a blue channel and reads back: 0 for no cell, 1
// to HexCombCount for a honeycomb cell's index plus one, kOwnerGrayBase plus i for grey cell i,
// and kOwnerSlider for the slider's pixels.
constexpr std::uint8_t kOwnerGrayBase = 128;
constexpr std::uint8_t kOwnerSlider = 255;

// The bounding rectangle of the pixels in which two pictures differ; the
// whole of the new one when their sizes do.
QRect ChangedArea(const QImage& before, const QImage& after)
{
    // Pictures of different size or format cannot be compared pixel by pixel, so the whole new
    // picture is reported.
    if (before.size() != after.size() || before.format() != after.format())
        return after.rect();
    const int w = after.width(), h = after.height();
    const std::size_t bytes = std::size_t(w) * sizeof(QRgb);
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        // Rows are compared whole first; only a row that differs is scanned for its ends.
        if (std::memcmp(a, b, bytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        // Each row's scan stops at the edges found so far, since those can only widen. If only
        // pixels 10 to 12 of row 5 differ, the result is the rectangle from (10, 5) to (12, 5).
        while (x < left && a[x] == b[x])
            ++x;
        left = std::min(left, x);
        x = w - 1;
        while (x > right && a[x] == b[x])
            --x;
        right = std::max(right, x);
    }
    // Identical pictures give an empty rectangle, for which update repaints nothing.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QPolygon ToPolygon(const std::array<TIntPoint, 6>& points)
{
    QPolygon poly(6);
    for (int i = 0; i < 6; ++i)
        poly.setPoint(i, points[i].X, points[i].Y);
    return poly;
}

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

TColor ColorFromQColor(const QColor& c)
{
    return RGBColor(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

} // namespace

THexaColorPicker::THexaColorPicker(QWidget* parent) : TqvPickerBase<THexaColorPicker>(parent)
{
    // Nothing shows the focus.
    FRepaintOnFocus = false;
    // Every pixel comes from the cached picture or the background fill, yet
    // the control is not marked opaque: where its right edge falls inside a
    // device pixel (a scale of 1.25 puts it at 498 x 1.25 = 622.5), that
    // pixel is left to the parent's background, which an opaque control
    // would keep its parent from painting while covering only half of it.
    // A tab stop; a left press takes the focus itself.
    setFocusPolicy(Qt::TabFocus);
    // Moves without a button keep the hover colour and a showing hint current.
    setMouseTracking(true);
    // UpdateLayout below computes the layout from this radius and slider width; the real radius
    // comes from the size when the window is created.
    FLayout.Radius = 90;
    FSliderWidth = 12;
    resize(204, 206);
    setMinimumSize(MinWidth, MinHeight);
    FNavAnchor = 0;
    FHintFormat = QStringLiteral("RGB(%r, %g, %b)\rHex: #%hex");
    FShowHint = true;
    FSliderVisible = true;
    FSliderMarker = smArrow;
    FNewArrowStyle = false;
    InitGeometry();
    UpdateLayout();
    // The wheel steps intensity through these default handlers; a client that replaces them takes
    // over the wheel.
    OnMouseWheelUp = [this](THexaColorPicker* s, Qt::KeyboardModifiers m, QPoint p, bool& h) {
        WheelUpHandler(s, m, p, h);
    };
    OnMouseWheelDown = [this](THexaColorPicker* s, Qt::KeyboardModifiers m, QPoint p, bool& h) {
        WheelDownHandler(s, m, p, h);
    };
    FIntensityText = QStringLiteral("Intensity");
}

THexaColorPicker::~THexaColorPicker()
{
    FHexCombs.clear();
    FGrayCombs.clear();
}

void THexaColorPicker::InitGeometry()
{
    // The honeycomb starts at full intensity: a centre of (1, 1, 1) and level 1.0.
    FColorFound = false;
    FCenterRGB = {1, 1, 1};
    FIntensityIncrement = 1;
    FIntensityLevel = 1.0f;
}

void THexaColorPicker::UpdateLayout()
{
    FLayout = ComputeLayout(FLayout.Radius, FSliderVisible, FSliderWidth);
}

void THexaColorPicker::HandleNeeded()
{
    // Creation happens once, the first time a paint, resize, show, key or selection needs the
    // tables or the picture.
    if (!FCreated)
        CreateWnd();
}

void THexaColorPicker::CreateWnd()
{
    // FCreated is set first, so the HandleNeeded calls inside SetSelectedColor and BuildCombTables
    // return at once instead of creating again.
    FCreated = true;
    SetSelectedColor(clBlack);
    if (width() >= MinWidth && height() >= MinHeight)
        ApplyRadius(RadiusFromSize(width(), height(), FSliderVisible, FSliderWidth));
}

void THexaColorPicker::ApplyRadius(int r)
{
    FLayout.Radius = r;
    RebuildAll();
}

void THexaColorPicker::RebuildAll()
{
    // The layout comes first because the tables take their positions from its radius and comb
    // size, and the tables come before the picture that draws them.
    UpdateLayout();
    BuildCombTables();
    RenderPicker();
    update();
}

void THexaColorPicker::BuildCombTables()
{
    HandleNeeded();
    // The honeycomb's colours follow the centre colour, which intensity sets; the grey cells
    // depend only on the comb size.
    FHexCombs = BuildHexCombs(FCenterRGB, FLayout.Radius);
    FGrayCombs = BuildGrayCombs(FLayout.CombSize);
    AssignNavNumbers(FHexCombs, FGrayCombs);
    // New cell colours make the layer stale but not the base, whose geometry is unchanged.
    FLayerDirty = true;
}

void THexaColorPicker::SetSliderVisible(bool v)
{
    if (v == FSliderVisible)
        return;
    FSliderVisible = v;
    RebuildAll();
}

void THexaColorPicker::SetSliderMarker(TMarker v)
{
    if (v == FSliderMarker)
        return;
    FSliderMarker = v;
    RebuildAll();
}

void THexaColorPicker::SetNewArrowStyle(bool v)
{
    if (v == FNewArrowStyle)
        return;
    FNewArrowStyle = v;
    RebuildAll();
}

void THexaColorPicker::SetSliderWidth(int v)
{
    // A width given while the slider is hidden is dropped, not remembered.
    if (v == FSliderWidth || !FSliderVisible)
        return;
    FSliderWidth = v;
    UpdateLayout();
    // The control is resized to end two pixels past the slider's new right edge, keeping its
    // height.
    resize(FLayout.SliderRect.Right + 2, height());
    BuildCombTables();
    RenderPicker();
    update();
}

// ---- Picture --------------------------------------------------------------

THexaColorPicker::TBaseKey THexaColorPicker::CurrentBaseKey() const
{
    // The key holds everything the base picture depends on, the background colour included, so a
    // palette change rebuilds the base.
    return {width(), PictureHeight(FLayout), FLayout.Radius, FSliderVisible, FSliderWidth,
            palette().color(backgroundRole()).rgb()};
}

void THexaColorPicker::BuildBase(const TBaseKey& key)
{
    FBaseKey = key;
    FLayerDirty = true;
    FHexRuns.clear();
    const int w = key.Width;
    const int h = key.Height;
    if (w <= 0 || h <= 0) {
        FOwner.clear();
        FBase = QImage();
        return;
    }

    // Which cell ends up owning each pixel does not depend on the colours:
    // paint the cells once in their painting order with their index as the
    // colour, and read the owners back.
    QImage owners(w, h, QImage::Format_RGB32);
    owners.fill(0xFF000000);
    const TIntPoint centre = HexCentre(FLayout);
    // Only positions are read from these tables and their colours do not matter here, so a
    // full-intensity centre is used.
    const TCombArray hex = BuildHexCombs({1, 1, 1}, FLayout.Radius);
    const TCombArray gray = BuildGrayCombs(FLayout.CombSize);
    {
        QPainter p(&owners);
        auto cell = [&](int code, int x, int y, int size) {
            // Each cell is painted in the blue of its owner code, with a one-pixel outline of the
            // same colour, so a pixel shared by two cells goes to the one painted later, as on
            // screen.
            const QColor c = QColor::fromRgb(0, 0, code);
            p.setPen(QPen(c, 1));
            p.setBrush(c);
            p.drawPolygon(ToPolygon(CombHexagon(x, y, size)));
        };
        for (std::size_t i = 0; i < hex.size(); ++i)
            cell(int(i) + 1, centre.X + hex[i].Position.X, centre.Y + hex[i].Position.Y, FLayout.CombSize);
        for (std::size_t i = 0; i < gray.size(); ++i) {
            // The first and last grey cells are drawn at twice the comb size.
            const bool big = i == 0 || i + 1 == gray.size();
            cell(kOwnerGrayBase + int(i), FLayout.GrayRect.Left + gray[i].Position.X,
                 FLayout.GrayRect.Top + gray[i].Position.Y, big ? 2 * FLayout.CombSize : FLayout.CombSize);
        }
    }
    // Each pixel's owner is the blue channel read back; pixels that no cell covered keep 0 from
    // the black fill.
    FOwner.assign(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(owners.constScanLine(y));
        for (int x = 0; x < w; ++x)
            FOwner[std::size_t(y) * w + x] = std::uint8_t(qBlue(line[x]));
    }

    FBase = QImage(w, h, QImage::Format_RGB32);
    // The base holds the background and the grey cells, whose colours do not change with
    // intensity; honeycomb pixels stay background until BuildLayer fills them.
    FBase.fill(0xFF000000 | key.Background);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(FBase.scanLine(y));
        const std::uint8_t* own = &FOwner[std::size_t(y) * w];
        for (int x = 0; x < w; ++x)
            if (own[x] >= kOwnerGrayBase)
                line[x] = 0xFF000000 | PixelFromColor(gray[own[x] - kOwnerGrayBase].Color);
    }

    // The slider gradient goes over everything, white at the top row and
    // black at the bottom one.
    if (FSliderVisible) {
        const TRect& s = FLayout.SliderRect;
        // The gradient has rows + 1 lines, falling from grey 255 at the top to 0 at the bottom:
        // Top 10 and Bottom 266 give rows 255 and f 1, so line r is grey 255 - r.
        const int rows = s.Bottom - s.Top - 1;
        const float f = rows > 0 ? float(255.0 / rows) : 0.0f;
        const int x0 = std::max(0, s.Left);
        const int x1 = std::min(w, s.Left + FSliderWidth);
        for (int r = 0; r <= rows; ++r) {
            const int y = s.Top + r;
            if (y < 0 || y >= h)
                continue;
            const int g = std::clamp(Round(double(rows - r) * double(f)), 0, 255);
            QRgb* line = reinterpret_cast<QRgb*>(FBase.scanLine(y));
            for (int x = x0; x < x1; ++x) {
                line[x] = qRgb(g, g, g);
                // Slider pixels are owned by the slider, so the runs below leave them out even
                // where a cell was painted underneath.
                FOwner[std::size_t(y) * w + x] = kOwnerSlider;
            }
        }
    }

    for (int y = 0; y < h; ++y) {
        const std::uint8_t* own = &FOwner[std::size_t(y) * w];
        int x = 0;
        while (x < w) {
            const std::uint8_t o = own[x];
            int end = x + 1;
            while (end < w && own[end] == o)
                ++end;
            // Only honeycomb runs are kept, as a cell index and a flat offset y * w + x. RGB32
            // lines are exactly w pixels, so that offset addresses the layer's bits directly.
            if (o >= 1 && o <= HexCombCount)
                FHexRuns.push_back({y * w + x, end - x, o - 1});
            x = end;
        }
    }
}

void THexaColorPicker::BuildLayer()
{
    FLayerDirty = false;
    if (FBase.isNull()) {
        FLayer = QImage();
        return;
    }
    if (FLayer.size() != FBase.size())
        FLayer = QImage(FBase.size(), QImage::Format_RGB32);
    // The base is copied whole, then each honeycomb run is filled with its cell's current colour:
    // one fill per run rather than a colour worked out per pixel.
    std::memcpy(FLayer.bits(), FBase.constBits(), std::size_t(FBase.sizeInBytes()));
    QRgb* bits = reinterpret_cast<QRgb*>(FLayer.bits());
    for (const TCellRun& run : FHexRuns) {
        const QRgb px = 0xFF000000 | PixelFromColor(FHexCombs[run.Cell].Color);
        std::fill_n(bits + run.Offset, run.Length, px);
    }
}

void THexaColorPicker::DrawCombMarker(QPainter& p, int x, int y, int size)
{
    // XOR drawing keeps the outline visible on any cell colour; the painter is set back to normal
    // composition afterwards.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(ToPolygon(CombHexagon(x, y, size)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Qt::NoPen);
}

void THexaColorPicker::DrawSliderMarker(QPainter& p)
{
    const TRect& s = FLayout.SliderRect;
    const int h = s.Bottom - s.Top - 1;
    const int x = s.Left + FSliderWidth + 1;
    // Level 1 puts the mark on the gradient's top row and level 0 on its bottom row: with h 200,
    // level 0.25 gives Top + 150.
    const int y = s.Top + Round((1.0 - double(FIntensityLevel)) * h);
    // The plain arrow is black, and the new style is white with a dark outline. The rectangle
    // marker draws nothing here; RenderPicker inverts its frame afterwards.
    if (FSliderMarker == smArrow && !FNewArrowStyle) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        const QPolygon arrow({QPoint(x, y), QPoint(x + 6, y - 4), QPoint(x + 6, y + 4)});
        p.drawPolygon(arrow);
        // The outline's own line drawing leaves out some end points.
        p.drawPoints(arrow);
    } else if (FSliderMarker == smArrow) {
        p.setPen(QPen(palette().color(QPalette::Dark), 1));
        p.setBrush(Qt::white);
        const QPolygon arrow({QPoint(x, y), QPoint(x + 4, y - 4), QPoint(x + 6, y - 4), QPoint(x + 7, y - 3),
                              QPoint(x + 7, y + 3), QPoint(x + 6, y + 4), QPoint(x + 4, y + 4)});
        p.drawPolygon(arrow);
        p.drawPoints(arrow);
    }
    p.setPen(Qt::NoPen);
}

// The rectangle marker inverts a one-pixel frame from 3 pixels left of the
// gradient to 3 pixels right of it, 6 rows high around the level.
void THexaColorPicker::InvertSliderFrame()
{
    const TRect& s = FLayout.SliderRect;
    const int h = s.Bottom - s.Top - 1;
    const int x = s.Left + FSliderWidth + 1;
    const int y = s.Top + Round((1.0 - double(FIntensityLevel)) * h);
    // With x = Left + width + 1, l is Left - 3 and r is Left + width + 3, so the columns run from
    // l to r - 1 and the rows from y - 3 to y + 2.
    const int l = x - FSliderWidth - 4, t = y - 3, r = x + 2, b = y + 3;
    auto invert = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= FPicture.width() || py >= FPicture.height())
            return;
        QRgb* line = reinterpret_cast<QRgb*>(FPicture.scanLine(py));
        // Only the colour bits are flipped, so inverting twice restores the pixel; points off the
        // picture are skipped.
        line[px] ^= 0x00FFFFFF;
    };
    for (int px = l; px < r; ++px) {
        invert(px, t);
        if (b - 1 > t)
            invert(px, b - 1);
    }
    for (int py = t + 1; py < b - 1; ++py) {
        invert(l, py);
        if (r - 1 > l)
            invert(r - 1, py);
    }
}

void THexaColorPicker::RenderPicker()
{
    // FRendered stays false unless the end is reached, so after an early return the next selection
    // renders again; FPictureRendered tells SetSelectedColor that a render ran.
    FRendered = false;
    FPictureRendered = true;
    const TBaseKey key = CurrentBaseKey();
    if (!(key == FBaseKey))
        BuildBase(key);
    // Without complete tables there is nothing to draw, and the previous picture stays.
    if (FHexCombs.size() != std::size_t(HexCombCount) || FGrayCombs.size() != std::size_t(GrayCombCount))
        return;
    if (FLayerDirty)
        BuildLayer();
    if (FLayer.isNull()) {
        FPicture = QImage();
        return;
    }
    // A picture still shared (with the one a new selection compares against)
    // is replaced rather than written: writing would first copy the old
    // pixels only to overwrite them.
    if (FPicture.size() != FLayer.size() || !FPicture.isDetached())
        FPicture = QImage(FLayer.size(), QImage::Format_RGB32);
    std::memcpy(FPicture.bits(), FLayer.constBits(), std::size_t(FLayer.sizeInBytes()));

    const TIntPoint centre = HexCentre(FLayout);
    const int cs = FLayout.CombSize;
    {
        QPainter p(&FPicture);
        if (FSelectedCode > 0) {
            // FNavAnchor keeps the marked cell for the arrow keys: a honeycomb index as it is, a
            // grey index negated.
            FNavAnchor = FSelectedCode - 1;
            const TCombRecord& c = FHexCombs[FNavAnchor];
            DrawCombMarker(p, centre.X + c.Position.X, centre.Y + c.Position.Y, cs);
        }
        if (FSelectedCode < 0) {
            const int i = -FSelectedCode - 1;
            FNavAnchor = -i;
            const TCombRecord& g = FGrayCombs[i];
            const int gx = FLayout.GrayRect.Left + g.Position.X;
            const int gy = FLayout.GrayRect.Top + g.Position.Y;
            if (i == 0 || i == GrayCombCount - 1) {
                // The honeycomb centre shares the colour of the white cell at
                // 100 % and of the black cell at 0 %: the mark shows on both.
                const TColor centreColor = FHexCombs[0].Color;
                if ((i == 0 && centreColor == clWhite) || (i == GrayCombCount - 1 && centreColor == clBlack))
                    DrawCombMarker(p, centre.X, centre.Y, cs);
                DrawCombMarker(p, gx, gy, 2 * cs);
            } else {
                DrawCombMarker(p, gx, gy, cs);
            }
        }
        if (FSliderVisible)
            DrawSliderMarker(p);
    }
    // The rectangle marker is inverted after the painter has finished, since it writes pixels
    // directly.
    if (FSliderVisible && FSliderMarker == smRect)
        InvertSliderFrame();
    FRenderedKey = CurrentRenderKey();
    FRendered = true;
}

void THexaColorPicker::paintEvent(QPaintEvent*)
{
    HandleNeeded();
    QPainter p(this);
    const QBrush background = palette().brush(backgroundRole());
    if (!FPicture.isNull())
        p.drawImage(0, 0, FPicture);
    const int pw = FPicture.isNull() ? 0 : FPicture.width();
    const int ph = FPicture.isNull() ? 0 : FPicture.height();
    // Where the picture does not reach the control's edges, the rest is filled with the
    // background: first the strip to its right at full height, then the strip below it, no wider
    // than the picture, so no area is filled twice.
    if (pw < width())
        p.fillRect(QRect(pw, 0, width() - pw, height()), background);
    if (ph < height())
        p.fillRect(QRect(0, ph, std::min(pw, width()), height() - ph), background);
}

void THexaColorPicker::resizeEvent(QResizeEvent* e)
{
    const bool creating = !FCreated;
    HandleNeeded();
    // Below the minimum size the radius is left as it is and the base handler is not called.
    if (width() < MinWidth || height() < MinHeight)
        return;
    // Creation has just taken the radius from this very size.
    if (!creating)
        ApplyRadius(RadiusFromSize(width(), height(), FSliderVisible, FSliderWidth));
    TqvPickerBase::resizeEvent(e);
}

void THexaColorPicker::showEvent(QShowEvent* e)
{
    HandleNeeded();
    QWidget::showEvent(e);
}

void THexaColorPicker::hideEvent(QHideEvent* e)
{
    // A control hidden in the middle of a drag never sees the release.
    FLeftDown = false;
    TqvPickerBase::hideEvent(e);
}

void THexaColorPicker::leaveEvent(QEvent* e)
{
    ForgetHint();
    QWidget::leaveEvent(e);
}

void THexaColorPicker::changeEvent(QEvent* e)
{
    // The background colour is part of the base key, so re-rendering after a palette change
    // rebuilds the base with the new colour.
    if (e->type() == QEvent::PaletteChange && FCreated) {
        RenderPicker();
        update();
    }
    QWidget::changeEvent(e);
}

// ---- Selection --------------------------------------------------------------

void THexaColorPicker::FireChange()
{
    if (OnChange)
        OnChange(this);
}

void THexaColorPicker::SetSelectedColor(TColor c)
{
    // The first write before the window exists creates it first, so the
    // black that creation selects cannot land in the middle of this write.
    HandleNeeded();
    FSelectedColor = c;
    // The colour is kept as given, a system colour included; LocateColor converts it for matching.
    // FPictureRendered is cleared so that the comparison below runs only when this call rendered.
    FPictureRendered = false;
    const QImage before = FPicture;
    ApplySelectedColor(c);
    // A new selection moves the marks and changes nothing else: only the
    // part of the picture that differs is repainted and sent to the screen.
    if (FPictureRendered)
        update(ChangedArea(before, FPicture));
}

void THexaColorPicker::ApplySelectedColor(TColor c)
{
    LocateColor(c);
    // The picture is rendered only when it may be out of date: it was never rendered, the cell
    // colours changed, or something the key records differs, the selection and intensity among
    // them.
    if (!FRendered || FLayerDirty || !(CurrentRenderKey() == FRenderedKey))
        RenderPicker();
    // OnChange fires on every call, even when the colour was already selected.
    FireChange();
}

THexaColorPicker::TRenderKey THexaColorPicker::CurrentRenderKey() const
{
    return TRenderKey{CurrentBaseKey(), FSelectedCode, FIntensityLevel, FSliderMarker, FNewArrowStyle};
}

TColor THexaColorPicker::ColorToRGB(TColor c) const
{
    // System colours carry their index in the low byte and the top bit set;
    // the palette is where Qt keeps the equivalents.
    if ((c & 0x80000000u) == 0)
        return c;
    const QPalette& pal = palette();
    // Indices not listed fall back to the window colour.
    switch (c & 0xFF) {
    case 0: return ColorFromQColor(pal.color(QPalette::Button));
    case 2: case 13: return ColorFromQColor(pal.color(QPalette::Highlight));
    case 5: return ColorFromQColor(pal.color(QPalette::Base));
    case 6: case 21: return ColorFromQColor(pal.color(QPalette::Shadow));
    case 7: case 8: return ColorFromQColor(pal.color(QPalette::WindowText));
    case 9: case 14: return ColorFromQColor(pal.color(QPalette::HighlightedText));
    case 15: return ColorFromQColor(pal.color(QPalette::Button));
    case 16: return ColorFromQColor(pal.color(QPalette::Dark));
    case 17: return ColorFromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    case 18: return ColorFromQColor(pal.color(QPalette::ButtonText));
    case 20: return ColorFromQColor(pal.color(QPalette::Light));
    case 22: return ColorFromQColor(pal.color(QPalette::Midlight));
    case 23: return ColorFromQColor(pal.color(QPalette::ToolTipText));
    case 24: return ColorFromQColor(pal.color(QPalette::ToolTipBase));
    default: return ColorFromQColor(pal.color(QPalette::Window));
    }
}

bool THexaColorPicker::LocateColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    // Before creation the tables are empty; they are built here on first use.
    if (FHexCombs.empty())
        BuildCombTables();
    FSelectedCode = 0;
    FColorFound = false;
    // Grey cells are searched first, so a colour held by both a grey cell and a honeycomb cell,
    // such as the centre at full or zero intensity, selects the grey cell.
    for (std::size_t i = 0; i < FGrayCombs.size(); ++i)
        if (FGrayCombs[i].Color == rgb) {
            FColorFound = true;
            FSelectedCode = -(int(i) + 1);
            return true;
        }
    for (std::size_t i = 0; i < FHexCombs.size(); ++i)
        if (FHexCombs[i].Color == rgb) {
            FColorFound = true;
            FSelectedCode = int(i) + 1;
            return true;
        }
    // An unmatched colour leaves FSelectedCode at 0, so no cell is marked.
    return false;
}

void THexaColorPicker::ReselectComb()
{
    // The marked cell's current colour is sent again; after an intensity change a honeycomb cell's
    // colour differs, and so does what OnChange reports. With no cell marked, clNone is selected.
    if (FSelectedCode > 0)
        SetSelectedColor(FHexCombs[FSelectedCode - 1].Color);
    else if (FSelectedCode < 0)
        SetSelectedColor(FGrayCombs[-FSelectedCode - 1].Color);
    else
        SetSelectedColor(clNone);
}

// ---- Intensity --------------------------------------------------------------

int THexaColorPicker::Intensity() const
{
    return Round(double(FIntensityLevel) * 100);
}

void THexaColorPicker::SetIntensity(int v)
{
    ApplyIntensityLevel(float(v / 100.0));
}

void THexaColorPicker::ApplyIntensityLevel(float level)
{
    // The negated test also catches NaN, which becomes 0.
    if (!(level >= 0))
        level = 0;
    if (level > 1)
        level = 1;
    FIntensityLevel = level;
    // The centre's grey sets the whole honeycomb: level 0.5 gives a centre of (0.5, 0.5, 0.5), and
    // the tables are built from it.
    FCenterRGB = {level, level, level};
    FHexCombs.clear();
    BuildCombTables();
    update();
    // Reselecting renders the new colours and reports the marked cell's new colour before
    // OnIntensityChange is raised.
    ReselectComb();
    if (OnIntensityChange)
        OnIntensityChange(this);
    // A showing hint reads the new level. Qt hides tooltips on every wheel
    // turn and key press, so a hint that was up is put back.
    if (HintShowing())
        HintRequest(FLastMousePos, mapToGlobal(FLastMousePos));
}

void THexaColorPicker::StepIntensity(bool up)
{
    // The increment is any 32-bit value: the step is summed in 64 bits and
    // held to the slider's range before it can overflow.
    const long long v = Intensity();
    const long long stepped = up ? v + FIntensityIncrement : v - FIntensityIncrement;
    // For example, intensity 95 with an increment of 10 gives 105, which is held to 100.
    SetIntensity(int(std::clamp<long long>(stepped, 0, 100)));
}

// ---- Mouse ------------------------------------------------------------------

bool THexaColorPicker::TrackSlider(QPoint pt)
{
    if (!FSliderVisible)
        return false;
    const TRect& s = FLayout.SliderRect;
    // A press inside the slider starts a slider drag. Once it has started, any point within the
    // slider's columns keeps it, whatever the row, and the level follows the row, held to 0..1 by
    // ApplyIntensityLevel. Top 10, Bottom 210 and y 60 give 1 - 50 / 200 = 0.75.
    const bool take = (s.Contains(pt.x(), pt.y()) && FDragArea == daNone) ||
                      (pt.x() >= s.Left && pt.x() <= s.Right && FDragArea == daSlider);
    if (!take)
        return false;
    FDragArea = daSlider;
    ApplyIntensityLevel(float(1.0 - double(pt.y() - s.Top) / double(s.Bottom - s.Top)));
    return true;
}

bool THexaColorPicker::TrackGrayRow(QPoint pt)
{
    if (!FLayout.GrayRect.Contains(pt.x(), pt.y()) || (FDragArea != daNone && FDragArea != daGrayRow))
        return false;
    // The drag is claimed even when no grey cell is hit, so a drag that starts between cells stays
    // with the grey row.
    FDragArea = daGrayRow;
    const int i = HitGrayComb(FGrayCombs, FLayout, pt.x(), pt.y());
    if (i < 0)
        return false;
    if (FSelectedCode > 0)
        update();
    // Selecting again only on a change keeps a drag within one cell from reporting it at every
    // move.
    if (-(i + 1) != FSelectedCode) {
        FSelectedCode = -(i + 1);
        update();
        ReselectComb();
    }
    return true;
}

bool THexaColorPicker::TrackHexagon(QPoint pt)
{
    if (!FLayout.HexRect.Contains(pt.x(), pt.y()) || (FDragArea != daNone && FDragArea != daHexagon))
        return false;
    FDragArea = daHexagon;
    const int i = HitHexComb(FHexCombs, FLayout, pt.x(), pt.y());
    if (i < 0)
        return false;
    if (FSelectedCode < 0)
        update();
    if (i + 1 != FSelectedCode) {
        FSelectedCode = i + 1;
        update();
        ReselectComb();
    }
    return true;
}

void THexaColorPicker::RouteMouse(QPoint pt)
{
    // The slider is tried first, then the grey row, then the honeycomb; each area refuses points
    // once another one owns the drag.
    if (!TrackSlider(pt) && !TrackGrayRow(pt))
        TrackHexagon(pt);
}

void THexaColorPicker::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    RaiseMouseDown(e);
    if (e->button() != Qt::LeftButton)
        return;
    FLeftDown = true;
    setFocus(Qt::MouseFocusReason);
    ConfinePointerTo(rect());
    if (rect().contains(pt))
        RouteMouse(pt);
}

void THexaColorPicker::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    RaiseMouseMove(e);
    FLastMousePos = pt;
    // The hover colour is worked out on every move, with or without a button, for the hint; a
    // point over no cell leaves clNone.
    FHoverColor = clNone;
    if (FLayout.GrayRect.Contains(pt.x(), pt.y())) {
        const int i = HitGrayComb(FGrayCombs, FLayout, pt.x(), pt.y());
        if (i >= 0)
            FHoverColor = FGrayCombs[i].Color;
    } else if (FLayout.HexRect.Contains(pt.x(), pt.y())) {
        const int i = HitHexComb(FHexCombs, FLayout, pt.x(), pt.y());
        if (i >= 0)
            FHoverColor = FHexCombs[i].Color;
    }
    if (e->buttons() & Qt::LeftButton)
        RouteMouse(pt);
    if (HintShowing() && QToolTip::isVisible())
        HintRequest(pt, e->globalPosition().toPoint());
}

void THexaColorPicker::mouseReleaseEvent(QMouseEvent* e)
{
    RaiseMouseUp(e);
    if (e->button() != Qt::LeftButton)
        return;
    ReleasePointerConfinement();
    FLeftDown = false;
    const TDragArea area = FDragArea;
    FDragArea = daNone;
    // The end of a honeycomb or grey-row drag reports the colour once more.
    if (FColorFound && FSelectedCode != 0 && (area == daHexagon || area == daGrayRow))
        ReselectComb();
}

// A double click is a press as any other, then OnDblClick.
void THexaColorPicker::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

void THexaColorPicker::wheelEvent(QWheelEvent* e)
{
    // Wheel turns go through the shared helper, with this control's accumulator and its three
    // wheel handlers.
    picker_events::RaiseMouseWheel(this, FWheelAccumulator, e, OnMouseWheel, OnMouseWheelUp, OnMouseWheelDown);
}

void THexaColorPicker::WheelUpHandler(THexaColorPicker*, Qt::KeyboardModifiers, QPoint, bool& handled)
{
    // Without the slider the turn is left unhandled.
    if (!FSliderVisible)
        return;
    handled = true;
    StepIntensity(true);
}

void THexaColorPicker::WheelDownHandler(THexaColorPicker*, Qt::KeyboardModifiers, QPoint, bool& handled)
{
    if (!FSliderVisible)
        return;
    handled = true;
    StepIntensity(false);
}

// ---- Keys -------------------------------------------------------------------

int THexaColorPicker::CurrentNavNumber() const
{
    if (FNavAnchor >= 0)
        return std::size_t(FNavAnchor) < FHexCombs.size() ? FHexCombs[FNavAnchor].NavNumber : 64;
    return std::size_t(-FNavAnchor) < FGrayCombs.size() ? FGrayCombs[-FNavAnchor].NavNumber : 64;
}

void THexaColorPicker::SelectNavNumber(int n)
{
    // Numbers below 1 name grey cells, searched from index 1 to 15; numbers from 1 up name
    // honeycomb cells. A number that no cell has selects nothing.
    if (n < 1) {
        for (int i = 1; i <= 15 && i < int(FGrayCombs.size()); ++i)
            if (FGrayCombs[i].NavNumber == n) {
                SetSelectedColor(FGrayCombs[i].Color);
                return;
            }
        return;
    }
    for (const TCombRecord& c : FHexCombs)
        if (c.NavNumber == n) {
            SetSelectedColor(c.Color);
            return;
        }
}

void THexaColorPicker::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if (!IsArrowKey(key)) {
        DefaultKeyDown(e);
        return;
    }
    HandleNeeded();
    // Ctrl+Left selects white and Ctrl+Right black; plain Left and Right step to the previous or
    // next navigation number from the marked cell.
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Left:
        if (ctrl)
            SetSelectedColor(clWhite);
        else
            SelectNavNumber(PreviousNavNumber(CurrentNavNumber()));
        break;
    case Qt::Key_Right:
        if (ctrl)
            SetSelectedColor(clBlack);
        else
            SelectNavNumber(NextNavNumber(CurrentNavNumber()));
        break;
    case Qt::Key_Up:
        if (FSliderVisible) {
            if (ctrl)
                SetIntensity(100);
            else
                StepIntensity(true);
        }
        break;
    case Qt::Key_Down:
        if (FSliderVisible) {
            if (ctrl)
                SetIntensity(0);
            else
                StepIntensity(false);
        }
        break;
    }
    // OnKeyDown is raised for every arrow key, whether or not anything changed.
    if (OnKeyDown)
        OnKeyDown(this, key, e->modifiers());
    e->accept();
}

// ---- Hint -------------------------------------------------------------------

QString THexaColorPicker::HintTextAt(QPoint p) const
{
    if (FSliderVisible && FLayout.SliderRect.Contains(p.x(), p.y()))
        return FIntensityText + QString::asprintf(": %d%%", Intensity());
    const TCombRecord* cell = nullptr;
    if (FLayout.GrayRect.Contains(p.x(), p.y())) {
        // While the left button is down, the hint names the selected cell rather than the one
        // under the pointer.
        const int i = FLeftDown ? -FSelectedCode - 1 : HitGrayComb(FGrayCombs, FLayout, p.x(), p.y());
        if (i >= 0 && std::size_t(i) < FGrayCombs.size())
            cell = &FGrayCombs[i];
    } else if (FLayout.HexRect.Contains(p.x(), p.y())) {
        const int i = FLeftDown ? FSelectedCode - 1 : HitHexComb(FHexCombs, FLayout, p.x(), p.y());
        if (i >= 0 && std::size_t(i) < FHexCombs.size())
            cell = &FHexCombs[i];
    }
    // A null text tells HintRequest to hide the hint.
    if (!cell)
        return QString();
    return QString::fromStdString(ExpandHintFormat(FHintFormat.toStdString(), cell->Color));
}

bool THexaColorPicker::HintRequest(QPoint p, QPoint globalPos)
{
    // Away from every cell and the slider, the hint is hidden and false is returned, so the
    // tooltip event goes on to QWidget.
    if (FHoverColor == clNone && !FLayout.SliderRect.Contains(FLastMousePos.x(), FLastMousePos.y())) {
        HideOwnHint();
        return false;
    }
    // With hints turned off, the event is still consumed.
    if (!FShowHint) {
        HideHint();
        return true;
    }
    const QString text = HintTextAt(p);
    if (text.isNull()) {
        HideHint();
        return true;
    }
    // A slider hint is placed at the slider's right edge, 8 pixels above the pointer; other hints
    // appear at the pointer.
    if (FSliderVisible && FLayout.SliderRect.Contains(p.x(), p.y()))
        PopUpHintAt(QPoint(FLayout.SliderRect.Right, p.y() - 8), text);
    else
        PopUpHint(globalPos, text);
    return true;
}

bool THexaColorPicker::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ToolTip: {
        auto* he = static_cast<QHelpEvent*>(e);
        if (HintRequest(he->pos(), he->globalPos()))
            return true;
        break;
    }
    case QEvent::ShortcutOverride:
        // The arrow keys belong to the ring and the slider, never to a
        // window shortcut or focus navigation.
        if (IsArrowKey(static_cast<QKeyEvent*>(e)->key())) {
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
