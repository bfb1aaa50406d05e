// The loupe of a pick from the command line: where it goes beside the
// pointer, and what it shows of the overlay's snapshot.
#include <QImage>
#include <gtest/gtest.h>

#include <climits>

#include "sampling/Loupe.h"
#include "tests/sampling/SamplingFixture.h"
#include "tests/support/TestSupport.h"

using testsupport::PixelAt;

namespace {

TEST(LoupePlaceTest, BesideThePointerAndWhollyOnItsMonitor)
{
    const QSize size(140, 160);
    const int gap = 20;
    const struct Case {
        const char* name;
        QRect monitor;
        QPoint pointer;
        QPoint corner;
    } cases[] = {
        {"below and right", {0, 0, 1280, 1024}, {600, 500}, {620, 520}},
        {"up to the right edge", {0, 0, 1280, 1024}, {1120, 500}, {1140, 520}},
        {"left of it past the right edge", {0, 0, 1280, 1024}, {1121, 500}, {961, 520}},
        {"above it past the bottom", {0, 0, 1280, 1024}, {600, 900}, {620, 720}},
        {"above and left in the corner", {0, 0, 1280, 1024}, {1279, 1023}, {1119, 843}},
        {"on a monitor left of the primary", {-1920, 0, 1920, 1080}, {-10, 1070}, {-170, 890}},
        {"at the left edge of the right monitor", {1280, 0, 1920, 1080}, {1280, 0}, {1300, 20}},
        {"a monitor too small for either side", {0, 0, 200, 200}, {100, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = LoupePlace(c.pointer, c.monitor, size, gap);
        EXPECT_EQ(r.topLeft(), c.corner);
        EXPECT_EQ(r.size(), size);
        EXPECT_TRUE(c.monitor.contains(r)) << "left the monitor";
    }
}

class LoupeTest : public SamplingTest {};

TEST_F(LoupeTest, EnlargesTheSnapshotAroundThePointerAndOutlinesTheBlockTaken)
{
    TLoupe loupe;
    QImage snapshot = screen_->Image();
    loupe.SetSnapshot(snapshot, QPoint(0, 0), {QRect(0, 0, kScreenW, kScreenH)});
    loupe.SetBlockSize(3);
    const QPoint pointer(100, 50);
    loupe.Follow(pointer, RGBColor(1, 2, 3), QStringLiteral("#010203"));
    // Beside the pointer (the offscreen screen is the fake one, scale 1).
    EXPECT_EQ(loupe.geometry().topLeft(), pointer + QPoint(TLoupe::kGap, TLoupe::kGap));

    const QImage shown = testsupport::Render(loupe);
    const QRect centre = loupe.PointerCell();
    const int k = TLoupe::kCellSize;
    auto cellMiddle = [&](int dx, int dy) { return centre.center() + QPoint(dx * k, dy * k); };
    // Each cell is one pixel of the snapshot, the pointer's in the middle.
    for (const QPoint d : {QPoint(0, 0), QPoint(3, -2), QPoint(-7, 7), QPoint(7, -7), QPoint(-1, 0)}) {
        const QPoint at = cellMiddle(d.x(), d.y());
        EXPECT_EQ(shown.pixel(at), ScreenColour(pointer.x() + d.x(), pointer.y() + d.y())) << d.x() << "," << d.y();
    }
    // The outline runs round the 3 x 3 block: dark just outside it, light
    // on its own edge, the pixels inside untouched.
    const QRect block(centre.topLeft() - QPoint(k, k), QSize(3 * k, 3 * k));
    EXPECT_EQ(shown.pixel(block.left() - 1, block.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(block.right() + 1, block.top() + 3), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(block.left(), block.center().y()), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(block.center().x(), block.bottom()), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(block.left() + 1, block.top() + 1), ScreenColour(pointer.x() - 1, pointer.y() - 1));
    EXPECT_EQ(shown.pixel(cellMiddle(2, 0)), ScreenColour(pointer.x() + 2, pointer.y())) << "outside the block";
    // Below, a swatch of the colour taken; where it is converted from what
    // the screen holds, the swatch shows what the screen holds.
    const QRect magnifier = loupe.Magnifier();
    EXPECT_EQ(PixelAt(shown, 12, magnifier.bottom() + 12), RGBColor(1, 2, 3));
    loupe.Follow(pointer, RGBColor(1, 2, 3), QStringLiteral("#010203"), RGBColor(7, 8, 9));
    EXPECT_EQ(PixelAt(testsupport::Render(loupe), 12, magnifier.bottom() + 12), RGBColor(7, 8, 9));
}

// A zoom kept in the settings may be any number: the nearest step is taken.
TEST(LoupeZoomTest, AKeptSizeTakesTheNearestStep)
{
    TLoupe loupe;
    const struct {
        int asked, taken;
    } cases[] = {{INT_MIN, 3}, {-5, 3}, {4, 3}, {10, 9}, {13, 15}, {27, 27}, {INT_MAX, 27}};
    for (const auto& c : cases) {
        loupe.SetCellSize(c.asked);
        EXPECT_EQ(loupe.CellSize(), c.taken) << c.asked;
    }
}

TEST_F(LoupeTest, ShowsNothingWhereNoMonitorIsAndStaysOnThePointersMonitor)
{
    // Two monitors: the snapshot's left 200 columns and, apart from it, a
    // strip its right part shows; between them nothing.
    TLoupe loupe;
    const std::vector<QRect> monitors{QRect(0, 0, 200, kScreenH), QRect(250, 0, 150, kScreenH)};
    loupe.SetSnapshot(screen_->Image(), QPoint(0, 0), monitors);
    loupe.Follow(QPoint(203, 100), clNone, QString());
    EXPECT_TRUE(monitors[0].contains(loupe.geometry())) << "on the monitor nearest the pointer";
    loupe.Follow(QPoint(195, 100), RGBColor(9, 9, 9), QStringLiteral("x"));
    EXPECT_TRUE(monitors[0].contains(loupe.geometry())) << "flipped left of the pointer";
    EXPECT_LT(loupe.geometry().right(), 195);

    const QImage shown = testsupport::Render(loupe);
    const QPoint centre = loupe.PointerCell().center();
    const int k = TLoupe::kCellSize;
    EXPECT_EQ(shown.pixel(centre), ScreenColour(195, 100));
    EXPECT_EQ(shown.pixel(centre + QPoint(4 * k, 0)), ScreenColour(199, 100));
    // Off the monitors: neither the snapshot's colour there nor white.
    const QColor off(shown.pixel(centre + QPoint(6 * k, 0)));
    EXPECT_NE(off.rgb(), ScreenColour(201, 100));
    EXPECT_LT(off.lightness(), 128);
    loupe.Follow(QPoint(252, 100), clNone, QString());
    EXPECT_TRUE(monitors[1].contains(loupe.geometry().topLeft()));
}

} // namespace
