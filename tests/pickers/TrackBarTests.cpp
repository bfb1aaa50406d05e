// The track-bar base through a probe subclass that paints a flat gradient and
// logs every bar action, so geometry, paint order and input routing can be
// checked without any colour arithmetic.
#include "pickers/qvTrackBarPicker.h"
#include "platform/PointerConfine.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bar = TqvTrackBarPicker;
using testsupport::Render;

// Pushed by the OnChange handler that ProbeBar's constructor installs, so a log shows where each
// change notification falls among the bar actions.
constexpr int kChanged = -1; // log entry for OnChange

// Each colour differs from the others and from black, white and grey, so a sampled pixel shows
// which palette role or the gradient fill painted it.
const QColor kGradient(0, 200, 0);
const QColor kWindow(10, 20, 30);
const QColor kLight(250, 250, 251);
const QColor kMidlight(220, 221, 222);
const QColor kDark(120, 121, 122);
const QColor kShadow(40, 41, 42);
const QColor kBase(255, 255, 200);

// Overrides the three hooks the base calls: it records each bar action, paints only a flat fill on
// baPaint, and returns arrowPos and hint as the current mark and tooltip text.
class ProbeBar : public TqvTrackBarPicker {
public:
    ProbeBar()
    {
        // Sets the roles the drawing tests sample: Window for the background, Light, Midlight,
        // Dark and Shadow for the bevels, and Base for the fill of the seven-point arrow.
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kWindow);
        pal.setColor(QPalette::Light, kLight);
        pal.setColor(QPalette::Midlight, kMidlight);
        pal.setColor(QPalette::Dark, kDark);
        pal.setColor(QPalette::Shadow, kShadow);
        pal.setColor(QPalette::Base, kBase);
        setPalette(pal);
        OnChange = [this](TqvTrackBarPicker*) { log.push_back(kChanged); };
    }

    using TqvTrackBarPicker::Notify;

    // Each BarAction code in the order the base raised it, mixed with kChanged entries and the
    // 1000 that the key test's OnKeyDown pushes.
    std::vector<int> log;
    // Notify() as seen inside each action; the key, wheel and resize tests expect false here and
    // true afterwards, so the base turns notification off only while an action runs.
    std::vector<bool> notifyDuring;
    // ArrowOffset() at each action, so a test can read the offset the base had already stored when
    // it raised baMouseDown or baMouseMove.
    std::vector<int> offsets;
    // Returned as the mark's offset; the drawing tests set it to put the arrow or rectangle at a
    // known column.
    int arrowPos = 0;
    QString hint;

    // Records code, Notify() and ArrowOffset() on every call, in that order, so the three vectors
    // stay the same length and index-aligned.
    void HandleBarAction(BarAction code) override
    {
        log.push_back(code);
        notifyDuring.push_back(Notify());
        offsets.push_back(ArrowOffset());
        // Only painting uses Canvas(); the other actions leave the image alone, so every
        // non-background pixel outside the gradient comes from the base's own drawing.
        if (code == baPaint)
            Canvas()->fillRect(GradientRect(), kGradient);
    }
    int CurrentArrowPos() override { return arrowPos; }
    QString BuildHintText() override { return hint; }

    // The log without baResize: the first grab of a hidden widget delivers
    // its pending resize, which these checks are not about.
    std::vector<int> Actions() const
    {
        // Keeps the other entries in order; kChanged and any test markers pass through unchanged.
        std::vector<int> out;
        for (int code : log)
            if (code != baResize)
                out.push_back(code);
        return out;
    }
};

// Sends the move straight to the widget with the given held buttons, so a drag (LeftButton held)
// and a plain hover (NoButton) can be told apart; the event's own button is NoButton because a
// move presses nothing.
void SendMove(QWidget& w, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

// QColor built from a QRgb is always opaque, so comparisons against the opaque constants do not
// depend on the image's alpha.
QColor At(const QImage& img, int x, int y)
{
    return QColor(img.pixel(x, y));
}

// Turns QRect's inclusive right and bottom into one-past-the-end values; e.g. the default gradient
// x 6..260, y 0..11 reads as (6, 0, 261, 12).
std::tuple<int, int, int, int> Ltrb(const QRect& r)
{
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Focus, tooltip placement and pointer confinement all need a shown, active and exposed window;
// the fixed position keeps mapToGlobal results stable.
void ShowActive(QWidget& w)
{
    w.move(100, 100);
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowExposed(&w);
}

} // namespace

// The default size 267 x 22 leaves 6 columns each side of the gradient (267 - 261 = 6); the
// classic triangle's tip sits 3 rows below the gradient at y 15 and its base, 8 wide, lies on the
// last row, y 21.
TEST(TrackBarGeometry, NewBarHasItsGradientRectangleAndTriangle)
{
    ProbeBar bar;
    EXPECT_EQ(bar.width(), 267);
    EXPECT_EQ(bar.height(), 22);
    EXPECT_EQ(Ltrb(bar.GradientRect()), std::make_tuple(6, 0, 261, 12));
    const auto arrows = bar.ArrowPolygons(0);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0], QPolygon({QPoint(6, 15), QPoint(2, 21), QPoint(10, 21)}));
}

// BarRectFor is checked directly with explicit sizes. The classic arrows keep a 6-pixel margin
// along the bar and a 10-row arrow band; the seven-point style uses 8 and 11; the rectangle
// indicator uses 4 on the left, 7 on the right and 5 across, whatever the placement. Vertical rows
// are the horizontal ones transposed.
TEST(TrackBarGeometry, RectangleTableForBothLayoutsAndAllPlacements)
{
    struct Row {
        Bar::TTrackBarLayout layout;
        Bar::TSelIndicator indicator;
        Bar::TSliderPlacement placement;
        bool newStyle;
        int w, h;
        std::tuple<int, int, int, int> expected;
    };
    const Row rows[] = {
        {Bar::lyHorizontal, Bar::siArrows, Bar::spBefore, false, 267, 22, {6, 10, 261, 22}},
        {Bar::lyHorizontal, Bar::siArrows, Bar::spAfter, false, 267, 22, {6, 0, 261, 12}},
        {Bar::lyHorizontal, Bar::siArrows, Bar::spBoth, false, 267, 40, {6, 10, 261, 30}},
        {Bar::lyHorizontal, Bar::siArrows, Bar::spBefore, true, 267, 22, {8, 11, 259, 22}},
        {Bar::lyHorizontal, Bar::siArrows, Bar::spAfter, true, 267, 22, {8, 0, 259, 11}},
        {Bar::lyHorizontal, Bar::siArrows, Bar::spBoth, true, 267, 40, {8, 11, 259, 29}},
        {Bar::lyHorizontal, Bar::siRect, Bar::spAfter, false, 267, 22, {4, 5, 260, 17}},
        {Bar::lyHorizontal, Bar::siRect, Bar::spBoth, true, 267, 22, {4, 5, 260, 17}},
        {Bar::lyVertical, Bar::siArrows, Bar::spBefore, false, 22, 267, {10, 6, 22, 261}},
        {Bar::lyVertical, Bar::siArrows, Bar::spAfter, false, 22, 267, {0, 6, 12, 261}},
        {Bar::lyVertical, Bar::siArrows, Bar::spBoth, false, 40, 267, {10, 6, 30, 261}},
        {Bar::lyVertical, Bar::siArrows, Bar::spBefore, true, 22, 267, {11, 8, 22, 259}},
        {Bar::lyVertical, Bar::siArrows, Bar::spAfter, true, 22, 267, {0, 8, 11, 259}},
        {Bar::lyVertical, Bar::siArrows, Bar::spBoth, true, 40, 267, {11, 8, 29, 259}},
        {Bar::lyVertical, Bar::siRect, Bar::spBefore, false, 22, 267, {5, 4, 17, 260}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "layout " << r.layout << " indicator " << r.indicator << " placement "
                                        << r.placement << " new " << r.newStyle);
        // Ltrb turns the returned rectangle's inclusive edges into the exclusive form the table
        // uses.
        EXPECT_EQ(Ltrb(Bar::BarRectFor(r.layout, r.indicator, r.placement, r.newStyle, r.w, r.h)), r.expected);
    }
}

// A vertical, seven-point, after-placement bar of 22 x 200 gets 8 rows of margin at each end (200
// - 8 = 192) and an 11-column gradient, so paint must use the settings and size current at paint
// time.
TEST(TrackBarGeometry, PaintRecomputesTheRectangleFromTheCurrentSettings)
{
    ProbeBar bar;
    bar.SetLayout(Bar::lyVertical);
    bar.SetNewArrowStyle(true);
    bar.resize(22, 200);
    (void)Render(bar);
    EXPECT_EQ(Ltrb(bar.GradientRect()), std::make_tuple(0, 8, 11, 192));
}

// The tip sits at margin plus offset along the bar and is clamped to the strip: with margin 6,
// offset 300 on a 267-wide bar stops at 261 and offset -9 at 6. With both placements the lower or
// right arrow comes first in the list.
TEST(TrackBarGeometry, ArrowShapesPlacementsAndClamping)
{
    using P = QPoint;
    struct Row {
        const char* name;
        Bar::TTrackBarLayout layout;
        Bar::TSliderPlacement placement;
        bool newStyle;
        int w, h, p;
        std::vector<QPolygon> expected;
    };
    const Row rows[] = {
        {"below, tip held at W - a", Bar::lyHorizontal, Bar::spAfter, false, 267, 22, 300,
         {QPolygon({P(261, 15), P(257, 21), P(265, 21)})}},
        {"below, negative offset held at a", Bar::lyHorizontal, Bar::spAfter, false, 267, 22, -9,
         {QPolygon({P(6, 15), P(2, 21), P(10, 21)})}},
        {"above points down", Bar::lyHorizontal, Bar::spBefore, false, 267, 22, 10,
         {QPolygon({P(16, 6), P(12, 0), P(20, 0)})}},
        {"both: lower first", Bar::lyHorizontal, Bar::spBoth, false, 267, 40, 0,
         {QPolygon({P(6, 33), P(2, 39), P(10, 39)}), QPolygon({P(6, 6), P(2, 0), P(10, 0)})}},
        {"seven-point below", Bar::lyHorizontal, Bar::spAfter, true, 267, 22, 0,
         {QPolygon({P(8, 13), P(4, 17), P(4, 19), P(5, 20), P(11, 20), P(12, 19), P(12, 17)})}},
        {"right of a vertical strip", Bar::lyVertical, Bar::spAfter, false, 22, 267, 0,
         {QPolygon({P(15, 6), P(21, 2), P(21, 10)})}},
        {"left of a vertical strip", Bar::lyVertical, Bar::spBefore, false, 22, 267, 0,
         {QPolygon({P(6, 6), P(0, 2), P(0, 10)})}},
        {"vertical both: right first", Bar::lyVertical, Bar::spBoth, false, 40, 267, 5,
         {QPolygon({P(33, 11), P(39, 7), P(39, 15)}), QPolygon({P(6, 11), P(0, 7), P(0, 15)})}},
        {"vertical seven-point sits one higher", Bar::lyVertical, Bar::spAfter, true, 22, 267, 10,
         {QPolygon({P(13, 17), P(17, 13), P(19, 13), P(20, 14), P(20, 20), P(19, 21), P(17, 21)})}},
        {"vertical seven-point held at a", Bar::lyVertical, Bar::spAfter, true, 22, 267, 0,
         {QPolygon({P(13, 8), P(17, 4), P(19, 4), P(20, 5), P(20, 11), P(19, 12), P(17, 12)})}},
        {"vertical held at H - a - 1", Bar::lyVertical, Bar::spAfter, false, 22, 100, 500,
         {QPolygon({P(15, 93), P(21, 89), P(21, 97)})}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ProbeBar bar;
        bar.SetLayout(r.layout);
        bar.SetArrowPlacement(r.placement);
        bar.SetNewArrowStyle(r.newStyle);
        bar.resize(r.w, r.h);
        EXPECT_EQ(bar.ArrowPolygons(r.p), r.expected);
    }
    // The rectangle indicator draws no arrow, so the list is empty rather than holding a
    // degenerate polygon.
    ProbeBar rect;
    rect.SetSelectionIndicator(Bar::siRect);
    EXPECT_TRUE(rect.ArrowPolygons(0).empty());
}

// An unshown bar has no focus, so the classic triangle is drawn mid-grey; after it gains focus the
// same pixels turn black. Offset 40 puts the tip at x 6 + 40 = 46.
TEST(TrackBarDrawing, PaintOrderAndClassicArrowColoursFollowFocus)
{
    ProbeBar bar;
    bar.arrowPos = 40;
    QImage img = Render(bar);
    // Rendering a hidden bar raises exactly one paint action once its pending resize is filtered
    // out.
    EXPECT_EQ(bar.Actions(), std::vector<int>{Bar::baPaint});
    EXPECT_EQ(At(img, 100, 5), kGradient);
    EXPECT_EQ(At(img, 3, 5), kWindow);     // left of the gradient
    EXPECT_EQ(At(img, 100, 17), kWindow);  // arrow row away from the mark
    EXPECT_EQ(At(img, 46, 15), QColor(128, 128, 128)); // the tip at offset 40
    EXPECT_EQ(At(img, 46, 19), QColor(128, 128, 128)); // inside the triangle

    // setFocus only takes effect on a shown, active window, hence the ASSERT before the second
    // render.
    ShowActive(bar);
    bar.setFocus();
    ASSERT_TRUE(bar.hasFocus());
    img = Render(bar);
    EXPECT_EQ(At(img, 46, 15), QColor(0, 0, 0));
    EXPECT_EQ(At(img, 46, 19), QColor(0, 0, 0));
}

// Every lattice point of the arrow, its corners and edges included, is
// painted: the classic triangle (6, 15), (2, 21), (10, 21) and the seven-point
// outline.
TEST(TrackBarDrawing, ArrowsCoverTheirCornersAndEdges)
{
    // Runs once for the classic triangle and once for the seven-point outline, both at offset 0 on
    // the default bar.
    for (bool newStyle : {false, true}) {
        SCOPED_TRACE(newStyle ? "seven-point" : "classic");
        ProbeBar bar;
        bar.SetNewArrowStyle(newStyle);
        const QImage img = Render(bar);
        const QPolygon poly = bar.ArrowPolygons(0).front();
        const QRect box = poly.boundingRect();
        // Every pixel in the polygon's bounding box is classed as on the outline, inside, or
        // outside; only the first two are checked.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                // On the outline (between two consecutive corners) or inside.
                bool onEdge = false;
                for (int i = 0; i < poly.size(); ++i) {
                    const QPoint a = poly[i], b = poly[(i + 1) % poly.size()];
                    // A zero cross product means (x, y) lies on the line through a and b; the
                    // range checks below then keep it within the segment itself.
                    const int cross = (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
                    if (cross == 0 && x >= std::min(a.x(), b.x()) && x <= std::max(a.x(), b.x())
                        && y >= std::min(a.y(), b.y()) && y <= std::max(a.y(), b.y()))
                        onEdge = true;
                }
                // The odd-even containment test can leave out points on the outline, such as the
                // corner (2, 21), so those are added by the edge test.
                if (onEdge || poly.containsPoint(QPoint(x, y), Qt::OddEvenFill)) {
                    // Checks only that something other than the background was painted, so the
                    // test holds for either arrow colour.
                    EXPECT_NE(At(img, x, y), kWindow) << x << "," << y;
                }
            }
    }
}

TEST(TrackBarDrawing, SevenPointArrowUsesWindowFillAndShadowOutline)
{
    ProbeBar bar;
    bar.SetNewArrowStyle(true);
    const QImage img = Render(bar);
    // tip at (8, 13): outline on the tip, fill in the body
    EXPECT_EQ(At(img, 8, 13), kDark);
    // (8, 18) lies inside the seven-point outline and gets the Base fill, while (4, 18) lies on
    // its left edge from (4, 17) to (4, 19) and gets the outline colour.
    EXPECT_EQ(At(img, 8, 18), kBase);
    EXPECT_EQ(At(img, 4, 18), kDark);
}

// With the gradient starting at x 4, offset 50 puts the outline at x 52..56 and y 2..19; each
// outline pixel has every channel replaced by 255 minus it, so a pixel drawn twice would show its
// original colour again.
TEST(TrackBarDrawing, RectangleIndicatorInvertsItsOutlineOnce)
{
    ProbeBar bar;
    bar.SetSelectionIndicator(Bar::siRect);
    bar.arrowPos = 50;
    const QImage img = Render(bar);
    // outline (52, 2, 57, 20): gradient (4, 5, 260, 17) and background beneath it
    const QColor invGradient(255 - kGradient.red(), 255 - kGradient.green(), 255 - kGradient.blue());
    const QColor invWindow(255 - kWindow.red(), 255 - kWindow.green(), 255 - kWindow.blue());
    EXPECT_EQ(At(img, 52, 10), invGradient); // left side
    EXPECT_EQ(At(img, 56, 10), invGradient); // right side
    EXPECT_EQ(At(img, 54, 10), kGradient);   // inside: no fill
    // A corner where two sides meet still reads inverted, so the sides do not overlap there.
    EXPECT_EQ(At(img, 52, 2), invWindow);    // corners inverted exactly once
    EXPECT_EQ(At(img, 56, 19), invWindow);
    EXPECT_EQ(At(img, 54, 2), invWindow);    // top side
    // Column 57 and row 20 are one past the outline's right and bottom edges and keep their
    // colours.
    EXPECT_EQ(At(img, 57, 10), kGradient);   // right edge excluded
    EXPECT_EQ(At(img, 54, 20), kWindow);     // bottom edge excluded
}

// The outer bevel sets the low two bits (raised 1, lowered 2, space 3) and the inner bevel the
// next two (raised 4, lowered 8, space 12); the results add, e.g. raised inner with lowered outer
// gives 4 + 2 = 6.
TEST(TrackBarDrawing, EdgeFlagsFromBevels)
{
    struct Row {
        Bar::TBevelCut inner, outer;
        int flags;
    };
    const Row rows[] = {
        {Bar::bvNone, Bar::bvNone, 0},    {Bar::bvLowered, Bar::bvNone, 8}, {Bar::bvRaised, Bar::bvNone, 4},
        {Bar::bvSpace, Bar::bvNone, 12},  {Bar::bvNone, Bar::bvLowered, 2}, {Bar::bvNone, Bar::bvRaised, 1},
        {Bar::bvNone, Bar::bvSpace, 3},   {Bar::bvRaised, Bar::bvLowered, 6},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Bar::EdgeFlagsFor(r.inner, r.outer), r.flags) << r.inner << "," << r.outer;
}

// Columns 6 and 260 are the gradient's own first and last, so a frame colour there shows the frame
// drawn over the gradient's edge.
TEST(TrackBarDrawing, BevelFramesAreNestedAroundTheGradient)
{
    // A 267 x 40 bar with arrows on both sides has the gradient (6, 10, 261, 30),
    // so every frame is visible. The columns x = 4..8 on the left and
    // 258..262 on the right are sampled on row 20.
    struct Row {
        const char* name;
        Bar::TBorderStyle border;
        Bar::TBevelCut inner, outer;
        int width;
        std::vector<QColor> left;  // x = 4..8
        std::vector<QColor> right; // x = 258..262
    };
    const QColor G = kGradient, W = kWindow;
    // In the first row the raised outer frame paints x 5..7 Midlight on the left and x 259..261
    // Shadow on the right; the rows with space, bsNone or width 0 show the unframed bar,
    // background at x 4..5 and 261..262.
    const Row rows[] = {
        {"raised outer, width 2: three edges, innermost shrunk by 1", Bar::bsSingle, Bar::bvNone, Bar::bvRaised, 2,
         {W, kMidlight, kMidlight, kMidlight, G}, {G, kShadow, kShadow, kShadow, W}},
        {"raised inner alone lies on the outer ring", Bar::bsSingle, Bar::bvRaised, Bar::bvNone, 1,
         {W, kLight, kLight, G, G}, {G, G, kDark, kDark, W}},
        {"raised inner in sunken outer", Bar::bsSingle, Bar::bvRaised, Bar::bvLowered, 1,
         {W, kDark, kLight, kLight, G}, {G, kDark, kDark, kLight, W}},
        {"space draws nothing", Bar::bsSingle, Bar::bvNone, Bar::bvSpace, 1, {W, W, G, G, G}, {G, G, G, W, W}},
        {"no border style, no frame", Bar::bsNone, Bar::bvNone, Bar::bvRaised, 2, {W, W, G, G, G},
         {G, G, G, W, W}},
        {"width 0, no frame", Bar::bsSingle, Bar::bvNone, Bar::bvRaised, 0, {W, W, G, G, G}, {G, G, G, W, W}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ProbeBar bar;
        bar.resize(267, 40);
        bar.SetArrowPlacement(Bar::spBoth);
        bar.SetBorderStyle(r.border);
        bar.SetBevelInner(r.inner);
        bar.SetBevelOuter(r.outer);
        bar.SetBevelWidth(r.width);
        bar.arrowPos = 120; // keep the arrows away from the sampled columns
        const QImage img = Render(bar);
        // Samples five columns on each side of row 20, which lies inside the gradient's rows
        // 10..29.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(At(img, 4 + i, 20), r.left[i]) << "x " << 4 + i;
            EXPECT_EQ(At(img, 258 + i, 20), r.right[i]) << "x " << 258 + i;
        }
    }
    // The top and bottom rows of the outermost frame of the first case.
    ProbeBar bar;
    // Repeats the first table row to sample along the bar at column 60, clear of the arrows at
    // offset 120.
    bar.resize(267, 40);
    bar.SetArrowPlacement(Bar::spBoth);
    bar.SetBorderStyle(Bar::bsSingle);
    bar.SetBevelOuter(Bar::bvRaised);
    bar.SetBevelWidth(2);
    bar.arrowPos = 120;
    const QImage img = Render(bar);
    // The frame begins one row above the gradient at y 9 and still covers y 11, leaving y 12 as
    // gradient.
    EXPECT_EQ(At(img, 60, 9), kMidlight);
    EXPECT_EQ(At(img, 60, 11), kMidlight);
    EXPECT_EQ(At(img, 60, 12), kGradient);
    // Below the gradient the frame's last row is y 30 in Shadow; y 31 is background.
    EXPECT_EQ(At(img, 60, 30), kShadow);
    EXPECT_EQ(At(img, 60, 31), kWindow);
}

// The offset is the pointer's coordinate along the bar minus the 6-pixel margin, clamped at both
// ends: x 100 gives 94, x 3 gives 0, x 400 gives 260; in the vertical layout y 50 gives 44 and y
// 999 gives 260.
TEST(TrackBarMouse, PressMapsThePointerToAnOffset)
{
    struct Row {
        Bar::TTrackBarLayout layout;
        QPoint at;
        int offset;
    };
    const Row rows[] = {
        {Bar::lyHorizontal, {3, 5}, 0},   {Bar::lyHorizontal, {400, 5}, 260}, {Bar::lyHorizontal, {6, 5}, 0},
        {Bar::lyHorizontal, {100, 5}, 94}, {Bar::lyVertical, {5, 3}, 0},      {Bar::lyVertical, {5, 50}, 44},
        {Bar::lyVertical, {5, 999}, 260},
    };
    for (const Row& r : rows) {
        ProbeBar bar;
        // The default size is 267 x 22, so the vertical rows need a tall widget for y 999 to clamp
        // at 260.
        if (r.layout == Bar::lyVertical)
            bar.resize(22, 267);
        bar.SetLayout(r.layout);
        // Clears anything logged during construction so only the press's actions are compared.
        bar.log.clear();
        bar.offsets.clear();
        QTest::mousePress(&bar, Qt::LeftButton, {}, r.at);
        ASSERT_EQ(bar.log, std::vector<int>{Bar::baMouseDown});
        // offsets[0] was taken inside the hook, so the base stores the new offset before raising
        // baMouseDown; it stays stored after the press.
        EXPECT_EQ(bar.offsets[0], r.offset) << r.at.x() << "," << r.at.y();
        EXPECT_EQ(bar.ArrowOffset(), r.offset);
        // Ends the press so no drag is left pending when the bar is destroyed.
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, r.at);
    }
}

// A second focusable child holds focus first, so whether a press moves focus to the bar can be
// seen.
TEST(TrackBarMouse, LeftPressTakesFocusAndRightPressIsIgnored)
{
    QWidget window;
    ProbeBar bar;
    bar.setParent(&window);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    ShowActive(window);
    other.setFocus();
    int downs = 0;
    bar.OnMouseDown = [&](Bar* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(sender, &bar);
        ++downs;
    };
    bar.log.clear();

    // A right press raises no action, leaves the offset at 0, keeps focus where it was and never
    // reaches OnMouseDown.
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(100, 5));
    QTest::mouseRelease(&bar, Qt::RightButton, {}, QPoint(100, 5));
    EXPECT_TRUE(bar.log.empty());
    EXPECT_EQ(bar.ArrowOffset(), 0);
    EXPECT_FALSE(bar.hasFocus());
    EXPECT_EQ(downs, 0);

    // A left press both takes focus and calls OnMouseDown once with the bar as sender.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_TRUE(bar.hasFocus());
    EXPECT_EQ(downs, 1);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(100, 5));
}

// Moves with the button held update the offset at once (x 30 gives 24, x -50 clamps to 0) but
// raise OnChange only once, after the next paint, however many moves came before it.
TEST(TrackBarMouse, DragReportsOneChangePerPaintAfterTheMarkIsDrawn)
{
    ProbeBar bar;
    bar.log.clear();
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 5));
    SendMove(bar, QPoint(30, 5), Qt::LeftButton);
    EXPECT_EQ(bar.offsets.back(), 24);
    SendMove(bar, QPoint(-50, 5), Qt::LeftButton);
    EXPECT_EQ(bar.offsets.back(), 0);
    EXPECT_EQ(bar.log, (std::vector<int>{Bar::baMouseDown, Bar::baMouseMove, Bar::baMouseMove}));

    (void)Render(bar);
    EXPECT_EQ(bar.Actions(), (std::vector<int>{Bar::baMouseDown, Bar::baMouseMove, Bar::baMouseMove, Bar::baPaint,
                                               kChanged}));
    (void)Render(bar); // nothing pending any more
    // The second render raises baPaint alone: the pending change was consumed by the first paint.
    EXPECT_EQ(bar.log.back(), Bar::baPaint);

    bar.log.clear();
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(bar.log, std::vector<int>{Bar::baMouseUp});
    // The release position becomes the final offset, 40 - 6 = 34, and again OnChange waits for the
    // paint.
    EXPECT_EQ(bar.offsets.back(), 34);
    (void)Render(bar);
    EXPECT_EQ(bar.Actions(), (std::vector<int>{Bar::baMouseUp, Bar::baPaint, kChanged}));

    // A move without the button only reaches OnMouseMove.
    bar.log.clear();
    // Sums the x values OnMouseMove receives; a single move at x 70 must give 70 and raise no bar
    // action.
    int moves = 0;
    bar.OnMouseMove = [&](Bar*, Qt::KeyboardModifiers, int x, int) { moves += x; };
    SendMove(bar, QPoint(70, 5), Qt::NoButton);
    EXPECT_TRUE(bar.log.empty());
    EXPECT_EQ(moves, 70);
}

// Confinement needs a real window on screen, hence ShowActive before the press.
TEST(TrackBarMouse, LeftDragConfinesThePointerUntilRelease)
{
    ProbeBar bar;
    ShowActive(bar);
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 5));
    SendMove(bar, QPoint(30, 5), Qt::LeftButton);
    // Confinement starts during the drag and is lifted by the release.
    EXPECT_TRUE(platform::PointerConfined());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_FALSE(platform::PointerConfined());
}

// Only the two arrow keys along the bar's axis raise actions, with Ctrl choosing the Ctrl
// variants; keys across the axis and Home raise none.
TEST(TrackBarKeys, ArrowKeysByLayoutWithAndWithoutCtrl)
{
    // Marks rows where no bar action is expected.
    constexpr int none = -2;
    struct Row {
        Bar::TTrackBarLayout layout;
        Qt::Key key;
        bool ctrl;
        int code;
    };
    const Row rows[] = {
        {Bar::lyHorizontal, Qt::Key_Left, false, Bar::baKeyLeft},
        {Bar::lyHorizontal, Qt::Key_Left, true, Bar::baKeyCtrlLeft},
        {Bar::lyHorizontal, Qt::Key_Right, false, Bar::baKeyRight},
        {Bar::lyHorizontal, Qt::Key_Right, true, Bar::baKeyCtrlRight},
        {Bar::lyHorizontal, Qt::Key_Up, false, none},
        {Bar::lyHorizontal, Qt::Key_Down, true, none},
        {Bar::lyHorizontal, Qt::Key_Home, false, none},
        {Bar::lyVertical, Qt::Key_Up, false, Bar::baKeyUp},
        {Bar::lyVertical, Qt::Key_Up, true, Bar::baKeyCtrlUp},
        {Bar::lyVertical, Qt::Key_Down, false, Bar::baKeyDown},
        {Bar::lyVertical, Qt::Key_Down, true, Bar::baKeyCtrlDown},
        {Bar::lyVertical, Qt::Key_Left, false, none},
        {Bar::lyVertical, Qt::Key_Right, true, none},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "layout " << r.layout << " key " << r.key << " ctrl " << r.ctrl);
        ProbeBar bar;
        bar.SetLayout(r.layout);
        bar.log.clear();
        bar.notifyDuring.clear();
        bar.OnKeyDown = [&](Bar*, int& key, Qt::KeyboardModifiers) {
            EXPECT_EQ(key, r.key);
            // A marker pushed after the check, so the log also shows that OnKeyDown runs after the
            // action and its change notification.
            bar.log.push_back(1000);
        };
        QKeyEvent press(QEvent::KeyPress, r.key, r.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        // Unhandled keys still reach OnKeyDown but are left unaccepted, so the parent may handle
        // them.
        if (r.code == none) {
            // only the ordinary key processing: OnKeyDown, then on to the parent
            EXPECT_EQ(bar.log, std::vector<int>{1000});
            EXPECT_FALSE(press.isAccepted());
        } else {
            EXPECT_EQ(bar.log, (std::vector<int>{r.code, kChanged, 1000}));
            // One action was raised, with notification off while it ran and back on afterwards.
            EXPECT_EQ(bar.notifyDuring, std::vector<bool>{false});
            EXPECT_TRUE(bar.Notify());
            EXPECT_TRUE(press.isAccepted());
        }
    }
}

TEST(TrackBarWheel, NotchesRaiseActionsAndLayoutHandlersReplaceThem)
{
    ProbeBar bar;
    // Sends a vertical wheel step at (50, 5) and returns whether the bar accepted the event.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 5), bar.mapToGlobal(QPointF(50, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &e);
        return e.isAccepted();
    };
    bar.log.clear();
    // One step of 120 raises one wheel action followed at once by OnChange, with no paint needed
    // unlike a drag.
    EXPECT_TRUE(wheel(120));
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(bar.log, (std::vector<int>{Bar::baWheelUp, kChanged, Bar::baWheelDown, kChanged}));
    EXPECT_EQ(bar.notifyDuring, (std::vector<bool>{false, false}));

    bar.log.clear();
    // Half steps accumulate: the first 60 raises nothing and the second completes a step.
    wheel(60);
    EXPECT_TRUE(bar.log.empty());
    wheel(60);
    EXPECT_EQ(bar.log, (std::vector<int>{Bar::baWheelUp, kChanged}));

    // With an OnMouseWheelUp handler set, 240 calls it twice, once per 120, and the built-in
    // baWheelUp is not raised.
    int mine = 0;
    bar.OnMouseWheelUp = [&](Bar*, Qt::KeyboardModifiers, QPoint, bool&) { ++mine; };
    bar.log.clear();
    // The handler leaves its bool out-parameter unset, so the event is not accepted.
    EXPECT_FALSE(wheel(240)); // not marked handled: passed on
    EXPECT_EQ(mine, 2);
    EXPECT_TRUE(bar.log.empty());
}

// Setting the layout to horizontal, web-safe to false and changing the arrow, indicator and bevel
// settings log nothing; switching the layout to vertical and web-safe to true each log one
// baRebuild.
TEST(TrackBarSetters, OnlyLayoutAndWebSafeChangesRebuild)
{
    ProbeBar bar;
    bar.log.clear();
    bar.SetLayout(Bar::lyHorizontal);
    bar.SetWebSafe(false);
    bar.SetArrowPlacement(Bar::spBoth);
    bar.SetNewArrowStyle(true);
    bar.SetSelectionIndicator(Bar::siRect);
    bar.SetBevelWidth(3);
    EXPECT_TRUE(bar.log.empty());
    bar.SetLayout(Bar::lyVertical);
    bar.SetWebSafe(true);
    EXPECT_EQ(bar.log, (std::vector<int>{Bar::baRebuild, Bar::baRebuild}));
}

TEST(TrackBarSetters, ResizeIsReportedSilently)
{
    ProbeBar bar;
    // The bar must be shown so the resize is delivered at once instead of waiting for a later show
    // or grab.
    ShowActive(bar);
    bar.log.clear();
    bar.notifyDuring.clear();
    bar.resize(300, 22);
    // A resize raises baResize only, with no OnChange after it, and notification is on again
    // afterwards.
    EXPECT_EQ(bar.log, std::vector<int>{Bar::baResize});
    EXPECT_EQ(bar.notifyDuring, std::vector<bool>{false});
    EXPECT_TRUE(bar.Notify());
}

namespace {

// Looks for the visible top-level widget whose class name is QTipLabel and returns nullptr when
// none is shown.
QWidget* ToolTipLabel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

void AskForToolTip(QWidget& w, QPoint at)
{
    // Asks for a tooltip as a hover pause would, with the client point and its global position.
    QHelpEvent e(QEvent::ToolTip, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &e);
}

} // namespace

// The label's corner is placed 8 pixels back from the pointer along the bar and 2 pixels past the
// bar's far edge across it: (120, 5) on a 22-high bar gives (112, 24), and the vertical layout
// mirrors this.
TEST(TrackBarHint, ToolTipIsPlacedBelowOrBesideTheBar)
{
    struct Row {
        Bar::TTrackBarLayout layout;
        QSize size;
        QPoint cursor, later;  // the pointer, then where it moves on
        QPoint tipAt, tipLater; // client points of the label's corner
    };
    const Row rows[] = {
        {Bar::lyHorizontal, {267, 22}, {120, 5}, {200, 5}, {112, 24}, {192, 24}},
        {Bar::lyVertical, {22, 267}, {5, 120}, {5, 200}, {24, 112}, {24, 192}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layout);
        ProbeBar bar;
        bar.SetLayout(r.layout);
        bar.resize(r.size);
        bar.SetShowHint(true);
        bar.hint = "mark 42";
        ShowActive(bar);
        // ShowHint is on and hint set, so the bar should show its BuildHintText result.
        AskForToolTip(bar, r.cursor);
        EXPECT_EQ(QToolTip::text(), "mark 42");
        QWidget* label = ToolTipLabel();
        ASSERT_NE(label, nullptr);
        // Compared in global coordinates because the label is a top-level window.
        EXPECT_EQ(label->pos(), bar.mapToGlobal(r.tipAt));
        // The same text follows the pointer.
        SendMove(bar, r.later, Qt::NoButton);
        label = ToolTipLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), bar.mapToGlobal(r.tipLater));
        EXPECT_EQ(QToolTip::text(), "mark 42");
        QToolTip::hideText();
    }
}

// ShowHint is never set here, so even with hint text a tooltip request shows nothing.
TEST(TrackBarHint, ShowHintOffSuppressesTheToolTip)
{
    ProbeBar bar;
    bar.hint = "never";
    ShowActive(bar);
    // Hides any tooltip left by an earlier test and waits until it is gone, so the check below
    // sees only this bar's response.
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
    AskForToolTip(bar, QPoint(50, 5));
    EXPECT_FALSE(QToolTip::isVisible());
}

// The ordinary events a form can bind, raised as the platform raises them.
TEST(TrackBarEvents, PublishedEventsReachTheirHandlers)
{
    ProbeBar bar;
    ShowActive(bar);
    // Starts without focus so the later setFocus produces the OnEnter call.
    bar.clearFocus();
    std::vector<std::string> seen;
    bar.OnEnter = [&](Bar*) { seen.push_back("enter"); };
    bar.OnExit = [&](Bar*) { seen.push_back("exit"); };
    bar.OnResize = [&](Bar*) { seen.push_back("resize"); };
    bar.OnKeyPress = [&](Bar*, QChar& c) { seen.push_back(std::string("press ") + char(c.unicode())); };
    bar.OnKeyUp = [&](Bar*, int& key, Qt::KeyboardModifiers) { seen.push_back("up " + std::to_string(key)); };
    bar.OnMouseWheel = [&](Bar*, Qt::KeyboardModifiers, int delta, QPoint, bool& handled) {
        seen.push_back("wheel " + std::to_string(delta));
        // Marks only negative steps handled: +120 goes on to the built-in wheel-up action, -120
        // stops at this handler.
        handled = delta < 0;
    };
    bar.OnContextPopup = [&](Bar*, QPoint at, bool& handled) {
        seen.push_back("popup " + std::to_string(at.x()));
        // Marking the popup handled makes the bar accept the context menu event.
        handled = true;
    };

    // Focus is needed for the key click to reach the bar's key handlers.
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_A);
    bar.resize(200, 22);
    // A wheel turn OnMouseWheel leaves goes on to the wheel-up handler; one
    // it handles goes no further.
    bar.log.clear();
    for (int delta : {120, -120}) {
        QWheelEvent wheel(QPointF(50, 5), bar.mapToGlobal(QPointF(50, 5)), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &wheel);
    }
    // Only the unhandled +120 step raised an action and its change; the handled -120 raised none.
    EXPECT_EQ(bar.Actions(), (std::vector<int>{Bar::baWheelUp, kChanged}));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(30, 5), bar.mapToGlobal(QPoint(30, 5)));
    QApplication::sendEvent(&bar, &menu);
    EXPECT_TRUE(menu.isAccepted());
    // Losing focus raises OnExit, the last entry expected.
    bar.clearFocus();
    // OnKeyPress gets the lower-case character 'a' since no Shift was held, while OnKeyUp gets the
    // key code Qt::Key_A.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "press a", "up " + std::to_string(Qt::Key_A), "resize",
                                              "wheel 120", "wheel -120", "popup 30", "exit"}));
}
