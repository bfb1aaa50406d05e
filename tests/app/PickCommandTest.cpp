// The pick of `tinquor --pick` inside the process, on a synthetic screen and
// a desktop picker the test answers for: which way it picks, the colour it
// takes with each sampling method, and how it ends when the desktop refuses,
// fails or never answers. (tests/e2e runs the program itself on an X server.)
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/PickCommand.h"
#include "app/Readouts.h"
#include "app/Settings.h"
#include "sampling/Loupe.h"
#include "sampling/ScreenWin.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::PickOutcome;
using Kind = platform::PickOutcome::Kind;

// Returns a w x h RGB32 image filled with one colour.
QImage Picture(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// In the expected values, integer division drops any remainder. The 3 x 3 block around (3, 3)
// holds the black and white pixels and seven others: (7 * 200 + 255) / 9 = 1655 / 9 = 183. The 5 x
// 5 block around (4, 3) holds both as well: (23 * 200 + 255) / 25 = 194. Around (0, 0), five of
// the nine cells fall outside the image and count as 255: (800 + 1275) / 9 = 230.
TEST(TakenColourTest, ThePixelOrTheAverageOfItsBlock)
{
    // 8 x 8 of (200, 100, 50) with a black pixel at (3, 3), a white one at
    // (4, 4), placed with its corner at (-4, 10) on the desktop.
    QImage snapshot = Picture(8, 8, qRgb(200, 100, 50));
    snapshot.setPixel(3, 3, qRgb(0, 0, 0));
    snapshot.setPixel(4, 4, qRgb(255, 255, 255));
    const QPoint origin(-4, 10);
    const struct Case {
        const char* name;
        QPoint at; // in the snapshot
        SamplingMethod method;
        TColor expected;
    } cases[] = {
        {"a single pixel", {3, 3}, SamplingMethod::SinglePixel, RGBColor(0, 0, 0)},
        {"a 3 x 3 block drops the remainder", {3, 3}, SamplingMethod::Average3x3,
         RGBColor((7 * 200 + 255) / 9, (7 * 100 + 255) / 9, (7 * 50 + 255) / 9)},
        {"a 5 x 5 block", {4, 3}, SamplingMethod::Average5x5,
         RGBColor((23 * 200 + 255) / 25, (23 * 100 + 255) / 25, (23 * 50 + 255) / 25)},
        {"beyond the snapshot counts as white", {0, 0}, SamplingMethod::Average3x3,
         RGBColor((4 * 200 + 5 * 255) / 9, (4 * 100 + 5 * 255) / 9, (4 * 50 + 5 * 255) / 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding the origin turns the snapshot position into the desktop point TakenColour
        // expects.
        EXPECT_EQ(TakenColour(snapshot, origin, origin + c.at, c.method), c.expected);
    }
}

// A desktop picker that answers as the test tells it, or never.
class AnsweringPicker : public platform::DesktopPicker {
public:
    // Probe reports these two values on the next turn of the event loop.
    bool available = true;
    QString why;
    // When empty, Pick counts the call and never calls done, which lets a test reach the wait's
    // timeout.
    std::optional<platform::PickOutcome> answer; // none: never answers a pick
    int picks = 0;

    void Probe(std::function<void(bool, const QString&)> done) override
    {
        // The values are copied when Probe is called, so later changes to the fields do not reach
        // this answer.
        QTimer::singleShot(0, [done, a = available, w = why] { done(a, w); });
    }
    void Pick(const QString&, std::function<void(const platform::PickOutcome&)> done) override
    {
        ++picks;
        if (answer)
            QTimer::singleShot(0, [done, o = *answer] { done(o); });
    }
};

// A desktop whose screen can be read once the user agrees to share it.
std::unique_ptr<testsupport::FakeScreenSource> CastScreen(const QImage& img, bool agree, QPoint cursor = {})
{
    auto cast = std::make_unique<testsupport::FakeScreenSource>(img, cursor);
    cast->ActAsCast();
    cast->AnswerAsks(agree);
    return cast;
}

// Returns the first visible top-level widget of type T, or null. Hidden ones are skipped, so an
// overlay that has closed is not found.
template <typename T>
T* Find()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<T*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

class PickCommandTest : public AppTest {
protected:
    // While the pick runs: `during` once the overlay is up.
    PickOutcome PickWhile(SamplingMethod method, std::function<void(TScreenForm&, TLoupe&)> during,
                          std::chrono::milliseconds wait = kDesktopAnswerWait)
    {
        // Polls every 10 ms and calls during once, only when a visible overlay and a visible loupe
        // are both up. The poll can only fire while PickColour is processing events.
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TScreenForm* form = Find<TScreenForm>();
            TLoupe* loupe = Find<TLoupe>();
            if (ran || !form || !loupe)
                return;
            ran = true;
            during(*form, *loupe);
        });
        poll.start(10);
        const PickOutcome outcome = PickColour(method, writer_, wait);
        // A null during expects the overlay never to come up, as when the desktop's own picker or
        // a failure ends the pick.
        EXPECT_EQ(ran, during != nullptr) << "the overlay and its loupe came up";
        return outcome;
    }

    // Sends a left-button release at a point in the overlay, with the global point mapped from it.
    static void Release(TScreenForm& form, QPoint at)
    {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(form.mapToGlobal(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &up);
    }

    ColorWriter writer_{ColorFormat::Hex};
};

TEST_F(PickCommandTest, TheOverlayTakesTheBlockTheLoupeShows)
{
    // A 3 x 3 block around (300, 200) with a bright middle.
    for (int y = 199; y <= 201; ++y)
        for (int x = 299; x <= 301; ++x)
            SetPixel(x, y, RGBColor(100, 0, 90));
    SetPixel(300, 200, RGBColor(190, 90, 0));
    // Eight of the nine pixels are (100, 0, 90) and the middle one is (190, 90, 0): red (800 +
    // 190) / 9 = 110, green 90 / 9 = 10, blue 720 / 9 = 80.
    const TColor average = RGBColor((8 * 100 + 190) / 9, 90 / 9, (8 * 90) / 9);
    const PickOutcome outcome = PickWhile(SamplingMethod::Average3x3, [&](TScreenForm& form, TLoupe& loupe) {
        // At the pointer from the start.
        EXPECT_EQ(loupe.Pointer(), QPoint(500, 400));
        EXPECT_EQ(loupe.BlockSize(), 3);
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), QPointF(form.mapToGlobal(QPoint(300, 200))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        EXPECT_EQ(loupe.Pointer(), QPoint(300, 200));
        EXPECT_EQ(loupe.Taken(), average);
        EXPECT_EQ(loupe.Text().toStdString(), writer_.Write(average));
        // The loupe sits 20 pixels right of and below the pointer at (300, 200).
        EXPECT_EQ(loupe.geometry().topLeft(), QPoint(320, 220));
        Release(form, QPoint(300, 200));
    });
    EXPECT_TRUE(outcome.Picked());
    EXPECT_EQ(outcome.kind, Kind::Picked);
    EXPECT_EQ(outcome.origin, platform::PickOrigin::Overlay);
    EXPECT_EQ(outcome.colour, average);
    // Find skips hidden widgets, so null here means no visible loupe is left.
    EXPECT_EQ(Find<TLoupe>(), nullptr) << "the loupe goes with the overlay";
}

TEST_F(PickCommandTest, EscapeCancels)
{
    const PickOutcome outcome = PickWhile(SamplingMethod::SinglePixel, [](TScreenForm& form, TLoupe&) {
        int key = Qt::Key_Escape;
        form.FormKeyDown(key, Qt::NoModifier);
    });
    EXPECT_FALSE(outcome.Picked());
    EXPECT_EQ(outcome.kind, Kind::Cancelled);
    EXPECT_TRUE(outcome.message.isEmpty());
}

// The wheel zooms the loupe in steps, from a wide view to pixels large
// enough to count, stopping at either end, and the pointer's pixel stays in
// the middle cell; the zoom left is where the next pick starts, even after
// a cancel.
TEST_F(PickCommandTest, TheWheelZoomsTheLoupeAndTheNextPickKeepsTheZoom)
{
    for (int x = 299; x <= 301; ++x)
        SetPixel(x, 200, x == 300 ? RGBColor(10, 200, 30) : RGBColor(240, 20, 200));
    // A negative delta shrinks the cells, giving a wider view; a positive delta enlarges them.
    auto wheel = [](TScreenForm& form, int delta) {
        QWheelEvent e(QPointF(300, 200), QPointF(form.mapToGlobal(QPoint(300, 200))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form, &e);
    };
    auto cancel = [](TScreenForm& form) {
        int key = Qt::Key_Escape;
        form.FormKeyDown(key, Qt::NoModifier);
    };
    std::vector<int> sizes;
    PickWhile(SamplingMethod::SinglePixel, [&](TScreenForm& form, TLoupe& loupe) {
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), QPointF(form.mapToGlobal(QPoint(300, 200))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        sizes.push_back(loupe.CellSize());
        // Starting at 9, three notches down give 5, then 3, then 3 again at the lower end. Six
        // notches up give 5, 9, 15 and then 27 three times at the upper end.
        for (int delta : {-120, -120, -120, 120, 120, 120, 120, 120, 120}) {
            wheel(form, delta);
            sizes.push_back(loupe.CellSize());
            const QImage shown = loupe.grab().toImage();
            const QRect middle = loupe.PointerCell();
            EXPECT_EQ(middle.size(), QSize(loupe.CellSize(), loupe.CellSize()));
            // The middle cell shows the green pointer pixel (300, 200); one cell to the right
            // shows its magenta neighbour (301, 200).
            EXPECT_EQ(shown.pixel(middle.center()), qRgb(10, 200, 30)) << "at " << loupe.CellSize();
            EXPECT_EQ(shown.pixel(middle.center() + QPoint(loupe.CellSize(), 0)), qRgb(240, 20, 200));
        }
        // A touchpad's small turns add up to one notch.
        for (int i = 0; i < 3; ++i) {
            wheel(form, -40);
            sizes.push_back(loupe.CellSize());
        }
        cancel(form);
    });
    EXPECT_EQ(sizes, (std::vector<int>{9, 5, 3, 3, 5, 9, 15, 27, 27, 27, 27, 27, 15}));
    int atStart = 0;
    PickWhile(SamplingMethod::SinglePixel, [&](TScreenForm& form, TLoupe& loupe) {
        atStart = loupe.CellSize();
        cancel(form);
    });
    // The second pick starts at 15, where the first one left the zoom, even though it ended in a
    // cancel.
    EXPECT_EQ(atStart, 15);
}

TEST_F(PickCommandTest, OnAWaylandDesktopTheDesktopsPickerAnswers)
{
    testsupport::ScopedEnv wayland("XDG_SESSION_TYPE", "wayland");
    const struct Case {
        const char* name;
        std::optional<platform::PickOutcome> answer;
        Kind kind;
        TColor colour;
        const char* why;
    } cases[] = {
        {"a colour", PickOutcome::Taken(RGBColor(200, 100, 50), platform::PickOrigin::Desktop), Kind::Picked,
         RGBColor(200, 100, 50), ""},
        {"closed", PickOutcome::Cancel(platform::PickOrigin::Desktop), Kind::Cancelled, clNone, ""},
        {"ended without a colour",
         PickOutcome::Cancel(platform::PickOrigin::Desktop, "the desktop's colour picker ended without a colour"),
         Kind::Cancelled, clNone, "the desktop's colour picker ended without a colour"},
        {"failed", PickOutcome::Failure(platform::PickOrigin::Desktop, "the portal went away"), Kind::Failed, clNone,
         "the desktop's colour picker gave no colour: the portal went away"},
        {"never answers", std::nullopt, Kind::Failed, clNone, "the desktop's colour picker gave no answer in 1 second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw pointer p is kept to count picks. The picker it points to stays installed until
        // the next case replaces it.
        auto picker = std::make_unique<AnsweringPicker>();
        picker->answer = c.answer;
        AnsweringPicker* p = picker.get();
        platform::SetDesktopPicker(std::move(picker));
        // No overlay is expected, since on Wayland the desktop's picker answers. The one-second
        // wait is what the "never answers" message names.
        const PickOutcome outcome = PickWhile(SamplingMethod::Average5x5, nullptr, std::chrono::seconds(1));
        EXPECT_EQ(p->picks, 1);
        EXPECT_EQ(outcome.kind, c.kind);
        if (c.kind == Kind::Picked) {
            EXPECT_EQ(outcome.origin, platform::PickOrigin::Desktop);
        }
        EXPECT_EQ(outcome.colour, c.colour);
        // A failure's message is prefixed with "the desktop's colour picker gave no colour: ",
        // while a cancel passes its message on unchanged.
        EXPECT_EQ(outcome.message.toStdString(), c.why);
    }
}

TEST_F(PickCommandTest, WithoutTheDesktopsPickerThroughAScreenCastOrNot)
{
    testsupport::ScopedEnv wayland("XDG_SESSION_TYPE", "wayland");
    auto picker = std::make_unique<AnsweringPicker>();
    picker->available = false;
    picker->why = "the desktop portal offers no colour picker";
    platform::SetDesktopPicker(std::move(picker));

    // A desktop whose screen cannot be read either.
    PickOutcome outcome = PickWhile(SamplingMethod::SinglePixel, nullptr);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.message, "the desktop portal offers no colour picker");

    // One that shares its screen: the overlay over the cast's pictures.
    QImage img = Picture(640, 480, qRgb(10, 20, 30));
    img.setPixel(123, 45, qRgb(1, 222, 3));
    platform::SetScreen(CastScreen(img, true, QPoint(5, 5)));
    // The release at (123, 45) takes the one pixel set to (1, 222, 3) in the cast's picture.
    outcome = PickWhile(SamplingMethod::SinglePixel, [](TScreenForm& form, TLoupe&) { Release(form, {123, 45}); });
    EXPECT_TRUE(outcome.Picked());
    EXPECT_EQ(outcome.origin, platform::PickOrigin::Cast) << "the screen cast said how it read";
    EXPECT_EQ(outcome.colour, RGBColor(1, 222, 3));

    // One whose user does not share it.
    platform::SetScreen(CastScreen(img, false));
    outcome = PickWhile(SamplingMethod::SinglePixel, nullptr);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    // When the user refuses to share, the message joins both reasons with "; ".
    EXPECT_EQ(outcome.message, "the desktop portal offers no colour picker; no screen cast: the user said no");
}

TEST_F(PickCommandTest, TheStoredMethodIsReadAndNeverWritten)
{
    // Nothing is stored yet, so there is no method, and reading did not create a value.
    EXPECT_EQ(settings::Method(), std::nullopt);
    std::int32_t value = 0;
    EXPECT_FALSE(ReadStoredMethod(value)) << "nothing written where nothing was kept";
    const struct {
        std::int32_t stored;
        std::optional<SamplingMethod> method;
    } cases[] = {{1, SamplingMethod::Average3x3}, {2, SamplingMethod::Average5x5}, {7, std::nullopt}};
    for (const auto& c : cases) {
        StoreMethod(c.stored);
        EXPECT_EQ(settings::Method(), c.method) << c.stored;
        ASSERT_TRUE(ReadStoredMethod(value));
        EXPECT_EQ(value, c.stored);
    }
}

} // namespace
