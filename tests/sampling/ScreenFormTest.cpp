// The overlay on a synthetic screen: what it shows, what it reads under the
// pointer, how a selection ends and the hint it builds.
#include <QApplication>
#include <QBitmap>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/FakeScreenSource.h"
#include "sampling/ScreenWin.h"
#include "tests/sampling/SamplingFixture.h"
#include "tests/support/TestSupport.h"

using testsupport::PixelAt;

// The cursor is checked on its own, apart from any form. Later, the form's cursor is matched
// against the same hot spot to show that the overlay uses this cursor.
TEST(PickerCursorTest, IsTheEyedropperBitmapWithItsHotSpot)
{
    const QCursor c = PickerCursor();
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), QPoint(8, 23));
    const QImage bits = c.bitmap().toImage();
    const QImage mask = c.mask().toImage();
    // These are ASSERTs rather than EXPECTs because the checks below index pixels up to (31, 31).
    // An image of another size would make those reads go out of range.
    ASSERT_EQ(bits.size(), QSize(32, 32));
    ASSERT_EQ(mask.size(), QSize(32, 32));
    // The tip of the dropper is the hot spot: drawn black and opaque there,
    // and the corner away from the dropper is see-through.
    EXPECT_EQ(bits.pixelIndex(8, 23), 1);
    // In the mask, index 1 is opaque and 0 is see-through. The hot spot has to be 1 in both the
    // bitmap and the mask to be drawn black.
    EXPECT_EQ(mask.pixelIndex(8, 23), 1);
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
    EXPECT_EQ(mask.pixelIndex(31, 31), 0);
    // Every drawn pixel lies inside the mask.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (bits.pixelIndex(x, y) == 1) {
                // An ASSERT ends the loop at the first drawn pixel outside the mask. A bad mask
                // then gives one failure, not hundreds.
                ASSERT_EQ(mask.pixelIndex(x, y), 1) << x << "," << y;
            }
}

// The form is never shown here. These values are what construction alone sets up, before any move,
// release or key.
TEST_F(SamplingTest, StartsWithNoColourTheDefaultHintAndTheEyedropper)
{
    TScreenForm form;
    EXPECT_EQ(form.PickedColor(), clNone);
    // The format holds a \r between its lines. When the hint shows, that \r arrives as \n, as the
    // tooltip test below expects.
    EXPECT_EQ(form.HintFmt(), QString("RGB(%r, %g, %b)\rHex: %h"));
    EXPECT_FALSE(form.ShowHint());
    EXPECT_EQ(form.windowTitle(), QString("Pick a color..."));
    // The form's cursor has the same hot spot and bitmap shape as PickerCursor, so the form uses
    // the eyedropper.
    EXPECT_EQ(form.cursor().hotSpot(), QPoint(8, 23));
    EXPECT_EQ(form.cursor().shape(), Qt::BitmapCursor);
    const Qt::WindowFlags f = form.windowFlags();
    EXPECT_TRUE(f & Qt::FramelessWindowHint);
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
}

TEST_F(SamplingTest, CoversThePrimaryScreenShowingItUnchanged)
{
    TScreenForm form;
    form.show();
    // The fixture's fake screen is a single 400 x 300 monitor at the origin, so the overlay takes
    // exactly that rectangle.
    EXPECT_EQ(form.geometry(), QRect(0, 0, kScreenW, kScreenH));
    const QImage shown = testsupport::Render(form);
    ASSERT_EQ(shown.size(), screen_->Image().size());
    // The whole images are compared. Every pixel the overlay draws must equal the screen's pixel
    // at the same place.
    EXPECT_EQ(shown, screen_->Image());

    // The picture is the screen as it was when the overlay opened: later
    // changes to the screen do not reach it.
    screen_->Image().fill(Qt::black);
    // The fake screen's image was just filled black. (100, 50) still renders as qRgb(100, 50, 0),
    // so the form keeps its own copy taken when it opened.
    EXPECT_EQ(testsupport::Render(form).pixel(100, 50), ScreenColour(100, 50));
}

TEST_F(SamplingTest, TheProgramsOwnWindowsShowLiveWhereTheScreenShowedThem)
{
    QWidget own(nullptr, Qt::Window | Qt::FramelessWindowHint);
    own.setAutoFillBackground(true);
    auto paint = [&](QColor c) {
        QPalette pal = own.palette();
        pal.setColor(QPalette::Window, c);
        own.setPalette(pal);
    };
    paint(QColor(10, 200, 30));
    // The window spans x 50 to 109 and y 40 to 69.
    own.setGeometry(50, 40, 60, 30);
    own.show();
    // On the screen the window shows, but for its right 20 columns, which
    // another window covers.
    {
        QPainter p(&screen_->Image());
        // Only 40 columns, x 50 to 89, are painted with the window's colour. Columns 90 to 109
        // keep the screen's own gradient and stand for the covering window.
        p.fillRect(QRect(50, 40, 40, 30), QColor(10, 200, 30));
    }
    TScreenForm form;
    form.show();
    // At this point the live window and the snapshot agree, so the render must equal the screen
    // image pixel for pixel.
    EXPECT_EQ(testsupport::Render(form), screen_->Image()) << "unchanged as it opens";

    // It changes while the overlay is up, as the editor does during a pick.
    paint(QColor(250, 5, 120));
    QImage shown = testsupport::Render(form);
    // (50, 40) and (89, 69) are opposite corners of the part the screen showed. Both now take the
    // window's new colour.
    EXPECT_EQ(PixelAt(shown, 50, 40), RGBColor(250, 5, 120));
    EXPECT_EQ(PixelAt(shown, 89, 69), RGBColor(250, 5, 120));
    // Column 90 is the first column of the covered part. It keeps the snapshot's colour even
    // though the window lies under it.
    EXPECT_EQ(shown.pixel(90, 40), ScreenColour(90, 40)) << "still covered";
    // (49, 39) lies just outside the window, up and to the left, and must be untouched.
    EXPECT_EQ(shown.pixel(49, 39), ScreenColour(49, 39));
    own.hide();
    // Once the window is hidden, its region shows the snapshot again: the old green at (60, 55),
    // inside the shown part.
    EXPECT_EQ(PixelAt(testsupport::Render(form), 60, 55), RGBColor(10, 200, 30)) << "as the snapshot had it";
}

TEST_F(SamplingTest, WindowsTheScreenShowsSmoothedShowLiveWithoutTheirOldPicture)
{
    // A window with thin strokes, as text has, on an even ground.
    struct Strokes : QWidget {
        QColor ground, stroke;
        Strokes() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), ground);
            // Each stroke is one column wide, at x = 1, 5, 9 and so on.
            for (int x = 1; x < width(); x += 4)
                p.fillRect(x, 0, 1, height(), stroke);
        }
    } own;
    own.ground = QColor(230, 230, 230);
    own.stroke = QColor(20, 20, 20);
    own.setGeometry(48, 40, 64, 32);
    own.show();
    // The desktop shows its left 40 columns enlarged and smoothed (each
    // stroke spread over the column beside it); another window, of a plain
    // grey near the window's own ground, covers the rest.
    screen_->SetWindowsShownExactly(false);
    {
        QPainter p(&screen_->Image());
        // Only the left 40 columns, x 48 to 87, are drawn as the smoothed copy. In it, each stroke
        // column is 75 grey and the column after it is 175 grey.
        p.fillRect(QRect(48, 40, 40, 32), own.ground);
        for (int x = 1; x < 40; x += 4) {
            p.fillRect(QRect(48 + x, 40, 1, 32), QColor(75, 75, 75));
            p.fillRect(QRect(49 + x, 40, 1, 32), QColor(175, 175, 175));
        }
        // The cover is 238 grey, which is close to the 230 ground. It still has to read as another
        // window.
        p.fillRect(QRect(88, 40, 24, 32), QColor(238, 238, 238));
    }
    TScreenForm form;
    form.show();

    // A readout changes while the overlay is up.
    own.ground = QColor(250, 5, 120);
    own.stroke = QColor(0, 0, 200);
    own.update();
    // update() only schedules a repaint, and processing events carries it out. Without this, the
    // render could still find the old ground and stroke colours.
    QApplication::processEvents();
    const QImage shown = testsupport::Render(form);
    for (int y = 40; y < 72; ++y)
        for (int x = 48; x < 88; ++x)
            ASSERT_EQ(PixelAt(shown, x, y), (x - 48) % 4 == 1 ? RGBColor(0, 0, 200) : RGBColor(250, 5, 120))
                << x << "," << y;
    for (const QPoint covered : {QPoint(88, 40), QPoint(89, 55), QPoint(111, 71)})
        EXPECT_EQ(PixelAt(shown, covered.x(), covered.y()), RGBColor(238, 238, 238)) << "still covered";
}

TEST_F(SamplingTest, PointerMovesReadThePixelUnderThePointer)
{
    TScreenForm form;
    std::vector<TColor> seen;
    form.OnPickChange = [&](QObject* s) {
        EXPECT_EQ(s, &form);
        seen.push_back(form.PickedColor());
    };
    form.show();
    // At (255, 128) the fixture gives red 255, green 128 and blue (255 / 256) * 40 = 0.
    MoveTo(form, QPoint(255, 128));
    // At (300, 20) the expected colour is red 44, green 20, blue 40, because 300 is past one whole
    // 256 columns.
    MoveTo(form, QPoint(300, 20));
    // Each move reports exactly one change.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], RGBColor(255, 128, 0));
    EXPECT_EQ(seen[1], ExpectedAt(300, 20));
    EXPECT_EQ(form.PickedColor(), ExpectedAt(300, 20));
    // Moves only report; the overlay stays up.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SamplingTest, EveryButtonReleasePicksThePixelAndEndsTheSelection)
{
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // The trace shows the button's flag value (1 for left, 2 for right, 4 for middle) so a
        // failure names the button.
        SCOPED_TRACE(int(b));
        TScreenForm form;
        std::vector<TColor> changes;
        form.OnPickChange = [&](QObject*) { changes.push_back(form.PickedColor()); };
        Qt::MouseButton released = Qt::NoButton;
        QPoint releasedAt;
        form.OnMouseUp = [&](QObject* s, Qt::MouseButton rb, Qt::KeyboardModifiers, QPoint p) {
            EXPECT_EQ(s, &form);
            // The handler checks visibility while it runs. This shows the form hides before it
            // raises OnMouseUp.
            EXPECT_FALSE(form.isVisible()) << "the release ends the selection first";
            released = rb;
            releasedAt = p;
        };
        form.show();
        QTest::mousePress(&form, b, {}, QPoint(40, 60));
        // The press at (40, 60) reports nothing and reads nothing. Only the release position
        // decides the colour, as the single change below confirms.
        QTest::mouseRelease(&form, b, {}, QPoint(255, 128));
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.Selected());
        EXPECT_EQ(form.PickedColor(), RGBColor(255, 128, 0));
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], RGBColor(255, 128, 0));
        EXPECT_EQ(released, b);
        EXPECT_EQ(releasedAt, QPoint(255, 128));
    }
}

TEST_F(SamplingTest, EndSelectionPicksOrClearsAndRaisesTheChange)
{
    TScreenForm form;
    int changes = 0;
    TColor atChange = 0;
    form.OnPickChange = [&](QObject*) {
        ++changes;
        atChange = form.PickedColor();
    };
    form.show();
    // A selection can be ended with a pick at any point, even though no pointer move came first.
    form.EndSelection(10, 20, true);
    EXPECT_EQ(atChange, ExpectedAt(10, 20));
    EXPECT_TRUE(form.Selected());
    EXPECT_FALSE(form.isVisible());
    // Ending the selection leaves the dialog's result Rejected, even for a pick.
    EXPECT_EQ(form.result(), QDialog::Rejected);

    form.show();
    MoveTo(form, QPoint(30, 30));
    // The run makes three changes: the pick, then the move to (30, 30), then clearing to clNone.
    form.EndSelection(30, 30, false);
    EXPECT_EQ(form.PickedColor(), clNone);
    EXPECT_EQ(atChange, clNone);
    EXPECT_FALSE(form.Selected());
    EXPECT_EQ(changes, 3);
}

TEST_F(SamplingTest, ClosingFromOutsideEndsAsACancel)
{
    TScreenForm form;
    std::vector<TColor> changes;
    form.OnPickChange = [&](QObject*) { changes.push_back(form.PickedColor()); };
    form.show();
    MoveTo(form, QPoint(30, 40));
    // close() returns true, so the form accepts an outside close. It then reports clNone after the
    // colour of the last move.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Selected());
    EXPECT_EQ(form.PickedColor(), clNone);
    EXPECT_EQ(changes, (std::vector<TColor>{ExpectedAt(30, 40), clNone}));
}

// Sent as one event, so a modifier is held without a press of its own.
static void PressKey(QWidget& w, int key, Qt::KeyboardModifiers mods)
{
    // A key event sent directly to the widget, with no preceding press of the modifier itself.
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&w, &e);
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    // True where the key should end the selection with no colour.
    bool cancels;
};

TEST_F(SamplingTest, EscapeAltAndCtrlCancelOtherKeysOnlyReport)
{
    const KeyCase cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, true},
        {"Alt pressed", Qt::Key_Alt, Qt::NoModifier, true},
        {"Ctrl pressed", Qt::Key_Control, Qt::NoModifier, true},
        {"Tab with Alt", Qt::Key_Tab, Qt::AltModifier, true},
        {"C with Ctrl", Qt::Key_C, Qt::ControlModifier, true},
        {"A", Qt::Key_A, Qt::NoModifier, false},
        {"Shift pressed", Qt::Key_Shift, Qt::NoModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, false},
        {"Space with Shift", Qt::Key_Space, Qt::ShiftModifier, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScreenForm form;
        form.show();
        // The move gives a colour to keep, (5, 5, 0). Keys that do not cancel must leave it
        // unchanged.
        MoveTo(form, QPoint(5, 5));
        std::vector<int> keys;
        Qt::KeyboardModifiers reportedMods;
        form.OnPickKeyDown = [&](QObject* s, int& key, Qt::KeyboardModifiers m) {
            EXPECT_EQ(s, &form);
            // A cancelling key hides the form before OnPickKeyDown runs. Other keys are reported
            // while the form is still up.
            EXPECT_EQ(form.isVisible(), !c.cancels) << "a cancelling key ends before it is reported";
            keys.push_back(key);
            reportedMods = m;
        };
        PressKey(form, c.key, c.mods);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0], c.key);
        // The reported modifiers must include the case's modifiers but may hold more. For example,
        // pressing Alt alone may report AltModifier.
        EXPECT_TRUE((reportedMods & c.mods) == c.mods);
        EXPECT_EQ(form.isVisible(), !c.cancels);
        EXPECT_EQ(form.PickedColor(), c.cancels ? clNone : ExpectedAt(5, 5));
    }
}

TEST_F(SamplingTest, EscapeBeforeAnyMoveReportsNoColour)
{
    TScreenForm form;
    std::vector<TColor> changes;
    form.OnPickChange = [&](QObject*) { changes.push_back(form.PickedColor()); };
    form.show();
    // The key comes before any move, so no colour was ever read.
    PressKey(form, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], clNone);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SamplingTest, WheelTurnsGoToTheirOwnEventsWithTheHandledFlag)
{
    TScreenForm form;
    form.show();
    int up = 0, down = 0;
    QPoint upAt;
    form.OnMouseWheelUp = [&](QObject* s, Qt::KeyboardModifiers m, QPoint p, bool& handled) {
        EXPECT_EQ(s, &form);
        EXPECT_EQ(m, Qt::ShiftModifier);
        ++up;
        upAt = p;
        handled = true;
    };
    // The down handler leaves handled as it came, false.
    form.OnMouseWheelDown = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool&) { ++down; };
    auto turn = [&](int delta) {
        // A positive y angle delta is a turn up, and a negative one a turn down.
        QWheelEvent e(QPointF(70, 80), QPointF(70, 80), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form, &e);
        // Whether the event is accepted mirrors the handled flag. The up handler sets it and is
        // accepted; the down handler does not.
        return e.isAccepted();
    };
    EXPECT_TRUE(turn(120));
    EXPECT_FALSE(turn(-120));
    // A turn of -240 is still a single event. It adds one to down, not two, which gives the count
    // of 2.
    EXPECT_FALSE(turn(-240));
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 2);
    EXPECT_EQ(upAt, QPoint(70, 80));
    EXPECT_TRUE(form.isVisible()) << "turning the wheel does not end the selection";
}

struct HintCase {
    const char* name;
    QString format;
    // At (-1, -1) the test skips the move, so the hint is built from clNone.
    QPoint at; // where the pointer moves first; (-1, -1) for no move
    QString expected;
};

TEST_F(SamplingTest, ScreenHintTextFillsThePlaceholders)
{
    const HintCase cases[] = {
        {"default format", kDefaultScreenHintFormat, {255, 128}, "RGB(255, 128, 0)\rHex: FF8000"},
        // clNone's low three bytes read as white.
        {"before any move", kDefaultScreenHintFormat, {-1, -1}, "RGB(255, 255, 255)\rHex: FFFFFF"},
        {"any case", "%R/%G/%B #%H %h", {10, 200}, "10/200/0 #0AC800 0AC800"},
        {"blue channel", "%b", {300, 10}, "40"},
        {"no placeholders", "colour", {1, 1}, "colour"},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScreenForm form;
        form.SetHintFmt(c.format);
        form.show();
        // Any x below zero stands for no move.
        if (c.at.x() >= 0)
            MoveTo(form, c.at);
        EXPECT_EQ(form.ScreenHintText(), c.expected);
    }
}

TEST_F(SamplingTest, HintShowsOnlyWhenSwitchedOn)
{
    TScreenForm form;
    form.show();
    MoveTo(form, QPoint(255, 128));
    const QPoint global = form.mapToGlobal(QPoint(255, 128));
    QHelpEvent off(QEvent::ToolTip, QPoint(255, 128), global);
    QApplication::sendEvent(&form, &off);
    // With the hint off, a tooltip event shows nothing.
    EXPECT_FALSE(QToolTip::isVisible());

    form.SetShowHint(true);
    QHelpEvent on(QEvent::ToolTip, QPoint(255, 128), global);
    QApplication::sendEvent(&form, &on);
    ASSERT_TRUE(QToolTip::isVisible());
    // The \r in the format arrives as \n in the tooltip text.
    EXPECT_EQ(QToolTip::text(), QString("RGB(255, 128, 0)\nHex: FF8000"));
    // Placed from the pointer moved right and up by 16.
    QWidget* label = nullptr;
    // The tooltip's window is found by its class name among the top-level widgets, taking a
    // visible one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            label = w;
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->x(), global.x() + 16);
    EXPECT_LT(label->y(), global.y() + 16);

    // The hint goes with the selection.
    form.EndSelection(0, 0, false);
    // Waits up to 2000 ms, since the tip may not close at the same moment the selection ends.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// A desktop of two monitors: the primary 400 x 300 at (0, 0) and a second
// one of 300 x 200 to its left and lower, at negative coordinates. Between
// them lies a corner no monitor shows.
class TwoMonitors : public SamplingTest {
protected:
    static constexpr QRect kPrimary{0, 0, 400, 300};
    // The left monitor spans x -300 to -1 and y 50 to 249. Above y 50 and below y 250, left of x
    // 0, no monitor shows.
    static constexpr QRect kLeft{-300, 50, 300, 200};

    // Red follows the image column (x + 300), green the row, and blue tells the monitor: 200 left
    // of x 0, 10 on the primary. For example, (-10, 240) is red 34, green 240, blue 200.
    static QRgb DesktopColour(QPoint p) { return qRgb((p.x() + 300) % 256, p.y() % 256, p.x() < 0 ? 200 : 10); }

    void SetUp() override
    {
        SamplingTest::SetUp();
        // The image is 700 columns wide, spanning desktop x -300 to 399.
        QImage img(700, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 700; ++x)
                img.setPixel(x, y, DesktopColour(QPoint(x - 300, y)));
        screen_->Image() = img;
        // The origin (-300, 0) maps image column 0 to desktop x -300. That is why later copies
        // translate desktop rectangles by (300, 0).
        screen_->SetOrigin(QPoint(-300, 0));
        screen_->SetMonitors({kPrimary, kLeft});
    }
    static TColor ColourAt(QPoint p)
    {
        const QRgb c = DesktopColour(p);
        return RGBColor(qRed(c), qGreen(c), qBlue(c));
    }
};

TEST_F(TwoMonitors, EveryMonitorIsCoveredShowingItsPartOfTheDesktop)
{
    TScreenForm form;
    form.show();
    // The form itself comes first, then one window per further monitor.
    const std::vector<QWidget*> panes = form.Panes();
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0], &form);
    EXPECT_EQ(form.geometry(), kPrimary);
    EXPECT_EQ(panes[1]->geometry(), kLeft);
    EXPECT_TRUE(panes[1]->isVisible());
    EXPECT_EQ(testsupport::Render(form), screen_->Image().copy(kPrimary.translated(300, 0)));
    EXPECT_EQ(testsupport::Render(*panes[1]), screen_->Image().copy(kLeft.translated(300, 0)));
    // The snapshot spans the whole desktop; the corner no monitor shows reads
    // as off the screen.
    ASSERT_EQ(form.Snapshot().size(), QSize(700, 300));
    // Snapshot pixel (0, 0) is desktop (-300, 0), in the corner no monitor shows. It reads opaque
    // white although the fake image holds a desktop colour there.
    EXPECT_EQ(form.Snapshot().pixel(0, 0), 0xFFFFFFFFu);
    // (0, 50) is desktop (-300, 50), the left monitor's top-left pixel, so it keeps its colour.
    EXPECT_EQ(form.Snapshot().pixel(0, 50), DesktopColour(QPoint(-300, 50)));

    form.EndSelection(0, 0, false);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Panes().empty()) << "the other monitors' windows go with the overlay";
}

TEST_F(TwoMonitors, MovesAndAReleaseOnTheOtherMonitorReadItsPixels)
{
    TScreenForm form;
    std::vector<TColor> changes;
    form.OnPickChange = [&](QObject* s) {
        EXPECT_EQ(s, &form);
        changes.push_back(form.PickedColor());
    };
    form.show();
    QWidget& left = *form.Panes().at(1);
    // Pane-local (5, 7) plus the left monitor's origin (-300, 50) gives desktop (-295, 57).
    MoveTo(left, QPoint(5, 7));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], ColourAt(QPoint(-295, 57)));
    // Dragged off every monitor (the pointer held by the window it was
    // pressed in) and let go there: nothing is picked.
    QMouseEvent off(QEvent::MouseButtonRelease, QPointF(5, -20), QPointF(left.mapToGlobal(QPoint(5, -20))),
                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Local (5, -20) is desktop (-295, 30). That is above the left monitor and left of the
    // primary, so the release picks nothing and the overlay stays.
    QApplication::sendEvent(&left, &off);
    EXPECT_TRUE(form.isVisible());
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(290, 190), QPointF(left.mapToGlobal(QPoint(290, 190))),
                   Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // Local (290, 190) is desktop (-10, 240), inside the left monitor. The release picks there
    // with the right button.
    QApplication::sendEvent(&left, &up);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Selected());
    EXPECT_EQ(form.PickedColor(), ColourAt(QPoint(-10, 240)));
    EXPECT_EQ(changes.back(), ColourAt(QPoint(-10, 240)));
}

TEST_F(TwoMonitors, ArrowKeysStepThePointerByPhysicalPixelsOnTheMonitors)
{
    struct Case {
        QPoint from;
        int key;
        Qt::KeyboardModifiers mods;
        QPoint to;
    } const cases[] = {
        {{10, 10}, Qt::Key_Right, Qt::NoModifier, {11, 10}},
        {{10, 10}, Qt::Key_Down, Qt::ShiftModifier, {10, 20}},
        {{10, 10}, Qt::Key_Up, Qt::NoModifier, {10, 9}},
        // Across to the other monitor where the two touch...
        {{5, 100}, Qt::Key_Left, Qt::ShiftModifier, {-5, 100}},
        // ...but not into the corner no monitor shows: stopped at the edge.
        {{5, 10}, Qt::Key_Left, Qt::ShiftModifier, {0, 10}},
        {{-10, 245}, Qt::Key_Down, Qt::ShiftModifier, {-10, 249}},
        {{399, 0}, Qt::Key_Up, Qt::NoModifier, {399, 0}},
        // Alt and Ctrl cancel instead; other keys leave the pointer alone.
        {{10, 10}, Qt::Key_Left, Qt::AltModifier, {10, 10}},
        {{10, 10}, Qt::Key_Right, Qt::ControlModifier, {10, 10}},
        {{10, 10}, Qt::Key_A, Qt::NoModifier, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x() << "," << c.from.y() << " key " << c.key);
        TScreenForm form;
        form.show();
        // The fake pointer is set in desktop coordinates. The arrow keys move it from there.
        screen_->SetCursorPos(c.from);
        std::vector<int> keys;
        form.OnPickKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) { keys.push_back(key); };
        // The key goes to the pane under the start point: the left monitor's pane for negative x.
        PressKey(*form.Panes().at(c.from.x() < 0 ? 1 : 0), c.key, c.mods);
        // Shift makes a step of 10. In the cases, y 10 is above the left monitor's top row, so the
        // step stops at x 0, and 249 is that monitor's bottom row.
        EXPECT_EQ(screen_->CursorPos(), c.to);
        // Every key is reported once, whether it moved the pointer, cancelled or did nothing.
        EXPECT_EQ(keys, std::vector<int>{c.key}) << "the key is still reported";
        // Alt or Ctrl among the modifiers ends the selection, and every other case leaves it up.
        EXPECT_EQ(form.isVisible(), !(c.mods & (Qt::AltModifier | Qt::ControlModifier)));
    }
}
