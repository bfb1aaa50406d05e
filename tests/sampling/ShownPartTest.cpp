// Which part of one of the program's windows the overlay's snapshot shows as
// the window draws it: exactly, or smoothed and a moment old; covered in part,
// off the desktop in part, or at a doubled scale.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sampling/ShownPart.h"

namespace {

constexpr QRgb kDesktop = 0xFF285AA0;
constexpr QRgb kGround = 0xFFE6E6E6;
constexpr QRgb kStroke = 0xFF141414;

// The window: 24 x 16 physical pixels, three squares by two.
enum class Drawing {
    Strokes, // thin vertical strokes every four columns on an even ground, as text
    Checker, // black and white pixels in turn: no even ground anywhere
};

QImage Drawn(Drawing kind, qreal dpr)
{
    QImage img(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y,
                         kind == Drawing::Strokes ? (x % 4 == 1 ? kStroke : kGround)
                                                  : ((x + y) % 2 ? 0xFFFFFFFF : 0xFF000000));
    img.setDevicePixelRatio(dpr);
    return img;
}

// What the screen showed where the window lies.
enum class Shown {
    AsDrawn,  // pixel for pixel
    Smoothed, // each stroke spread over the column beside it, as a scaled copy
    OldText,  // the even ground without the strokes: a readout drawn since
    Grey,     // one even colour, as a smoothed checker shows
};

QImage Snapshot(const QImage& drawn, QPoint at, Shown shown, QRect cover, QRgb coverColour)
{
    QImage snap(64, 48, QImage::Format_RGB32);
    snap.fill(kDesktop);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!snap.rect().contains(p))
                continue;
            QRgb c = drawn.pixel(x, y);
            switch (shown) {
            case Shown::AsDrawn: break;
            case Shown::Smoothed:
                if (x % 4 == 1)
                    c = 0xFF4B4B4B;
                else if (x % 4 == 2)
                    c = 0xFFAFAFAF;
                break;
            case Shown::OldText: c = kGround; break;
            case Shown::Grey: c = 0xFF808080; break;
            }
            snap.setPixel(p, c);
        }
    if (!cover.isEmpty()) {
        QPainter p(&snap);
        p.fillRect(cover.translated(at), QColor::fromRgb(coverColour));
    }
    return snap;
}

struct Case {
    const char* name;
    bool exact;
    Drawing drawing;
    Shown shown;
    QPoint at;
    QRect cover; // in the window's physical pixels; empty for none
    QRgb coverColour;
    qreal dpr;
    QRegion expected; // in the window's logical pixels
};

QRegion Region(std::initializer_list<QRect> rects)
{
    QRegion r;
    for (const QRect& rect : rects)
        r += rect;
    return r;
}

const QRect kWhole(0, 0, 24, 16);
const QRect kNone;

TEST(ShownPart, TableOfCases)
{
    const Case cases[] = {
        // A screen that shows windows exactly: the pixels that are as drawn.
        {"ExactCopy", true, Drawing::Strokes, Shown::AsDrawn, {10, 8}, kNone, 0, 1.0, Region({kWhole})},
        {"ExactRightSquaresCovered", true, Drawing::Strokes, Shown::AsDrawn, {10, 8}, QRect(16, 0, 8, 16),
         0xFFFF0000, 1.0, Region({QRect(0, 0, 16, 16)})},
        // Another window of a grey near the ground still differs, pixel by pixel.
        {"ExactNearGreyCovers", true, Drawing::Strokes, Shown::AsDrawn, {10, 8}, QRect(3, 2, 5, 4), 0xFFEEEEEE, 1.0,
         QRegion(kWhole) - QRect(3, 2, 5, 4)},
        // A readout drawn since the snapshot counts as covered where it differs.
        {"ExactOldText", true, Drawing::Strokes, Shown::OldText, {10, 8}, kNone, 0, 1.0,
         [] {
             QRegion r(kWhole);
             for (int x = 1; x < 24; x += 4)
                 r -= QRect(x, 0, 1, 16);
             return r;
         }()},
        {"ExactSmoothedIsMostlyCovered", true, Drawing::Strokes, Shown::Smoothed, {10, 8}, kNone, 0, 1.0,
         [] {
             QRegion r;
             for (int x = 0; x < 24; x += 4)
                 r += QRegion(x, 0, 1, 16) + QRegion(x + 3, 0, 1, 16);
             return r;
         }()},
        {"ExactOffTheTopLeft", true, Drawing::Strokes, Shown::AsDrawn, {-5, -3}, kNone, 0, 1.0,
         Region({QRect(5, 3, 19, 13)})},
        {"ExactOffTheBottomRight", true, Drawing::Strokes, Shown::AsDrawn, {50, 40}, kNone, 0, 1.0,
         Region({QRect(0, 0, 14, 8)})},
        {"ExactAtADoubledScale", true, Drawing::Strokes, Shown::AsDrawn, {10, 8}, QRect(16, 0, 8, 16), 0xFFFF0000,
         2.0, Region({QRect(0, 0, 8, 8)})},

        // A screen that shows windows smoothed or late: squares of 8 x 8.
        {"Smoothed", false, Drawing::Strokes, Shown::Smoothed, {10, 8}, kNone, 0, 1.0, Region({kWhole})},
        {"SmoothedOldText", false, Drawing::Strokes, Shown::OldText, {10, 8}, kNone, 0, 1.0, Region({kWhole})},
        // A near grey over the ground is another window, square by square.
        {"SmoothedNearGreyCoversItsSquares", false, Drawing::Strokes, Shown::Smoothed, {10, 8}, QRect(16, 0, 8, 16),
         0xFFEEEEEE, 1.0, Region({QRect(0, 0, 16, 16)})},
        // A square goes by most of its ground: a corner covered leaves it
        // shown, five of its eight rows covered do not.
        {"SmoothedCornerCovered", false, Drawing::Strokes, Shown::Smoothed, {10, 8}, QRect(0, 0, 4, 3), 0xFFFF0000,
         1.0, Region({kWhole})},
        {"SmoothedMostOfASquareCovered", false, Drawing::Strokes, Shown::Smoothed, {10, 8}, QRect(0, 0, 8, 5),
         0xFFFF0000, 1.0, Region({QRect(8, 0, 16, 16), QRect(0, 8, 8, 8)})},
        // Squares are counted from the first pixel on the desktop.
        {"SmoothedOffTheLeft", false, Drawing::Strokes, Shown::Smoothed, {-4, 8}, QRect(4, 0, 8, 16), 0xFFEEEEEE,
         1.0, Region({QRect(12, 0, 12, 16)})},
        {"SmoothedAtADoubledScale", false, Drawing::Strokes, Shown::Smoothed, {10, 8}, QRect(16, 0, 8, 16),
         0xFFEEEEEE, 2.0, Region({QRect(0, 0, 8, 8)})},
        // No even ground: near pixels, or the same average, show it.
        {"CheckerAsDrawn", false, Drawing::Checker, Shown::AsDrawn, {10, 8}, kNone, 0, 1.0, Region({kWhole})},
        {"CheckerSmoothedToItsAverage", false, Drawing::Checker, Shown::Grey, {10, 8}, kNone, 0, 1.0,
         Region({kWhole})},
        {"CheckerCovered", false, Drawing::Checker, Shown::AsDrawn, {10, 8}, QRect(8, 0, 16, 8), 0xFFFF0000, 1.0,
         Region({QRect(0, 0, 8, 16), QRect(8, 8, 16, 8)})},
        {"CheckerExactlyGreyIsCovered", true, Drawing::Checker, Shown::Grey, {10, 8}, kNone, 0, 1.0, QRegion()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage drawn = Drawn(c.drawing, c.dpr);
        const QImage snap = Snapshot(drawn, c.at, c.shown, c.cover, c.coverColour);
        const QRegion shown = overlay::ShownPart(drawn, snap, c.at, c.exact);
        EXPECT_TRUE((shown ^ c.expected).isEmpty())
            << "shown " << shown.boundingRect().x() << "," << shown.boundingRect().y() << " "
            << shown.boundingRect().width() << "x" << shown.boundingRect().height() << " in "
            << shown.rectCount() << " rectangles";
    }
}

} // namespace
