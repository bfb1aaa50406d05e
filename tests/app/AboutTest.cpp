// The About box: its own title strip and its fixed light body.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

#include "app/About.h"

namespace {

// Dragging from (60, 10) to (110, 40) inside the title strip must move the box by exactly that
// travel, (50, 30).
TEST(AboutBox, TheTitleStripMovesTheBoxAndTheCloseGlyphCloses)
{
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // A known start position makes the check independent of where the window manager first placed
    // the box.
    box.move(100, 100);
    const QPoint start = box.pos();
    QWidget* frame = box.suiForm1;
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTest::mouseMove(frame, QPoint(110, 40));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, QPoint(110, 40));
    EXPECT_EQ(box.pos(), start + QPoint(50, 30));
    EXPECT_TRUE(box.isVisible()) << "a drag is no click on the close glyph";

    // Below the strip the body does not move the box.
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseMove(frame, QPoint(90, 90));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
    // The position is still the one the first drag left.
    EXPECT_EQ(box.pos(), start + QPoint(50, 30));

    // The close glyph lies 14 pixels in from the frame's right edge and 12 down; a click there
    // rejects the dialog rather than accepting it.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(frame->width() - 14, 12));
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

TEST(AboutBox, NoticeStaysDarkOnTheLightBodyUnderADarkPalette)
{
    // The application palette is restored at the end, so later tests do not inherit the dark one.
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    {
        // The box is built after the dark palette is set, so it starts under that palette.
        TAboutBox box;
        const QImage img = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The darkest pixel of the notice: its text against the 231 grey body.
        const QRect notice = box.Label2->geometry();
        int darkest = 255;
        for (int y = notice.top(); y <= notice.bottom(); ++y)
            for (int x = notice.left(); x <= notice.right(); ++x)
                darkest = std::min(darkest, qGray(img.pixel(x, y)));
        // If the notice took the palette's 230 text, no pixel would fall below 80 on the light
        // body, so this tells that it keeps dark text.
        EXPECT_LT(darkest, 80);
    }
    QApplication::setPalette(saved);
}

} // namespace
