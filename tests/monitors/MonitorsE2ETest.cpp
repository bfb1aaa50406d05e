// Two monitors side by side on one X server (scripts/dummy-monitors.sh):
//   LEFT  1280 x 1024 at +0+0, RIGHT 1920 x 1080 at +1280+0,
// with either one primary, and once with RIGHT scaled by 2 and LEFT by 1.
// Real pointer and keys from another client; windows of known colour stand
// for what the monitors show.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QCheckBox>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/About.h"
#include "app/Controls.h"
#include "app/HuelarkMain.h"
#include "app/HuelarkOpt.h"
#include "app/SpaceChoice.h"
#include "platform/MonitorProfiles.h"
#include "platform/X11ScreenSource.h"
#include "platform/ScreenSource.h"
#include "sampling/Loupe.h"
#include "sampling/ScreenWin.h"
#include "sampling/qvDeskPickerButton.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/TestProfiles.h"
#include "tests/support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const QRect kLeft(0, 0, 1280, 1024);
const QRect kRight(1280, 0, 1920, 1080);

// The window's rectangle on the X server, as another client sees it.
QRect ServerGeometry(const QWidget* w) { return e2e::ServerGeometry(w->winId()); }

TColor ColourOf(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

class MonitorsE2E : public e2e::WindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb" || QGuiApplication::screens().size() != 2)
            TINQUOR_CANNOT_RUN("runs on the two-monitor X server of scripts/dummy-monitors.sh");
        WindowTest::SetUp();
        const std::vector<QRect> monitors = platform::Screen().Monitors();
        ASSERT_EQ(monitors.size(), 2u);
        primary_ = monitors[0];
        EXPECT_EQ(std::set<int>({monitors[0].x(), monitors[1].x()}), std::set<int>({0, 1280}));
        EXPECT_EQ(platform::DesktopRect(monitors), QRect(0, 0, 3200, 1080));
        layout_ = qEnvironmentVariable("TINQUOR_MONITOR_LAYOUT");
        EXPECT_EQ(primary_, layout_ == "left-primary" ? kLeft : kRight) << "the primary Qt reports";
    }

    // A swatch of one colour at a physical rectangle, kept until the test ends.
    void Swatch(const QRect& physical, const QColor& colour)
    {
        swatches_.push_back(e2e::ShowSwatch(physical, colour));
    }

    QRect primary_;
    QString layout_;
    std::vector<std::unique_ptr<QWidget>> swatches_;
};

TEST_F(MonitorsE2E, TheOverlayCoversEveryMonitorAndPicksOnEach)
{
    // Marks of their own colour on each monitor, on its far edges too.
    // (Two physical pixels each way, so a monitor scaled by 2 can show them.)
    struct Spot {
        QPoint pointer;
        QColor colour;
    } const spots[] = {
        {{700, 500}, QColor(200, 30, 40)},   {{2300, 700}, QColor(20, 180, 60)},
        {{1280, 100}, QColor(30, 60, 220)},  {{1279, 101}, QColor(240, 200, 10)},
        {{3199, 1079}, QColor(90, 10, 150)}, {{0, 1023}, QColor(10, 130, 130)},
    };
    for (const Spot& s : spots) {
        const QPoint corner(s.pointer.x() - (s.pointer.x() % 2), s.pointer.y() - (s.pointer.y() % 2));
        Swatch(QRect(corner, QSize(2, 2)), s.colour);
    }
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << "at " << s.pointer.x() << "," << s.pointer.y());
        TScreenForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const std::vector<QWidget*> panes = form.Panes();
        ASSERT_EQ(panes.size(), 2u);
        std::set<std::pair<int, int>> covered;
        for (QWidget* pane : panes) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
            const QRect g = ServerGeometry(pane);
            EXPECT_TRUE(g == kLeft || g == kRight) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
            covered.insert({g.x(), g.width()});
        }
        EXPECT_EQ(covered.size(), 2u) << "one window on each monitor";
        EXPECT_EQ(ServerGeometry(&form), primary_) << "the form itself covers the primary monitor";

        e2e::MovePointer(s.pointer.x(), s.pointer.y());
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.PickedColor() == ColourOf(s.colour); }, 2000))
            << std::hex << form.PickedColor();
        e2e::Click(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 2000));
        EXPECT_TRUE(form.Selected());
        EXPECT_EQ(form.PickedColor(), ColourOf(s.colour));
    }
}

TEST_F(MonitorsE2E, APickThroughTheMainWindowOnTheOtherMonitor)
{
    // The main window on the primary monitor, the colour on the other one.
    const QRect other = primary_ == kLeft ? kRight : kLeft;
    const QPoint spot = other.center() - QPoint(other.center().x() % 2, other.center().y() % 2);
    Swatch(QRect(spot, QSize(2, 2)), QColor(222, 111, 33));
    auto form = ShowMainWindow(300);
    form->move(platform::ToLogical(primary_.topLeft() + QPoint(40, 40)));
    e2e::Wait(300);
    const QPoint b = platform::ToPhysical(form->suiButton1->mapToGlobal(form->suiButton1->rect().center()));
    e2e::MovePointer(b.x(), b.y());
    bool opened = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] { opened = opened || form->qvDeskPickerButton1->ScreenForm(); });
    watch.start();
    e2e::Start("xdotool", {"click", "1", "sleep", "0.6", "mousemove", QString::number(spot.x()),
                           QString::number(spot.y()), "sleep", "0.4", "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000)) << "the overlay opened";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->qvDeskPickerButton1->ScreenForm(); }, 5000));
    e2e::Wait(200);
    EXPECT_EQ(form->TrackR->value(), 222);
    EXPECT_EQ(form->TrackG->value(), 111);
    EXPECT_EQ(form->TrackB->value(), 33);
}

TEST_F(MonitorsE2E, TheZoomShowsThePointersOwnMonitorAroundItsPixel)
{
    // A background colour around a mark at the pointer's pixel: the enlarged
    // patch must hold nothing else (no piece of the other monitor, no white
    // from off the screen) and the pointer's pixel at the crosshair's centre.
    const QColor background(40, 140, 90), mark(250, 20, 200);
    const QPoint pointers[] = {{2241, 541}, {1281, 501}, {3199, 1079}, {1279, 1023}, {1279, 1}, {701, 301}};
    auto form = ShowMainWindow(300);
    form->move(platform::ToLogical(QPoint(100, 600)));
    form->cbSrediste->setChecked(false);
    for (const QPoint& p : pointers) {
        SCOPED_TRACE(testing::Message() << "at " << p.x() << "," << p.y());
        const QRect monitor = kLeft.contains(p) ? kLeft : kRight;
        const QPoint corner(p.x() - p.x() % 2, p.y() - p.y() % 2);
        swatches_.clear();
        Swatch(QRect(corner - QPoint(40, 40), QSize(82, 82)).intersected(monitor), background);
        Swatch(QRect(corner, QSize(2, 2)), mark);
        e2e::MovePointer(p.x(), p.y());
        e2e::Wait(250);
        ASSERT_FALSE(form->Image1->isHidden());
        EXPECT_TRUE(monitor.contains(form->ZoomSource())) << "source " << form->ZoomSource().x() << ","
                                                         << form->ZoomSource().y();
        const QImage picture = form->Image1->Picture();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(QColor(picture.pixel(form->CrosshairCentre())), mark);
        int strangers = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c(picture.pixel(x, y));
                strangers += c != background && c != mark;
            }
        EXPECT_EQ(strangers, 0);
    }
}

TEST_F(MonitorsE2E, DialogsOpenCentredOnTheMainWindowsMonitor)
{
    auto form = ShowMainWindow(300);
    TOptForm options(form.get());
    TAboutBox about(form.get());
    form->SetDialogs(&options, &about);
    for (const QRect& monitor : {kLeft, kRight}) {
        SCOPED_TRACE(monitor.x());
        form->move(platform::ToLogical(monitor.topLeft() + QPoint(60, 60)));
        e2e::Wait(300);
        const QScreen* screen = QGuiApplication::screenAt(form->frameGeometry().center());
        ASSERT_NE(screen, nullptr);
        const QPoint middle = screen->availableGeometry().center();
        for (QDialog* dialog : {static_cast<QDialog*>(&options), static_cast<QDialog*>(&about)}) {
            QPoint seen(-1, -1);
            QTimer::singleShot(400, dialog, [&] {
                seen = dialog->frameGeometry().center();
                dialog->reject();
            });
            if (dialog == &options)
                form->OptBtnClick();
            else
                form->CustomItem7->trigger();
            EXPECT_LE((seen - middle).manhattanLength(), 1) << dialog->windowTitle().toStdString() << " at "
                                                            << seen.x() << "," << seen.y();
        }
    }
}

TEST_F(MonitorsE2E, ArrowKeysStepThePointerPixelByPixelDuringAPick)
{
    struct Case {
        QPoint from;
        const char* key;
        int qtKey;
        QPoint to;
    } const cases[] = {
        {{699, 500}, "Right", Qt::Key_Right, {700, 500}},
        {{700, 500}, "shift+Up", Qt::Key_Up, {700, 490}},
        {{1279, 500}, "Right", Qt::Key_Right, {1280, 500}},      // on to the next monitor
        {{1285, 500}, "shift+Left", Qt::Key_Left, {1275, 500}},  // and back
        {{1000, 1020}, "shift+Down", Qt::Key_Down, {1000, 1023}}, // not below LEFT: no monitor there
        {{3195, 1079}, "shift+Right", Qt::Key_Right, {3199, 1079}},
    };
    const QColor mark(12, 34, 56);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        swatches_.clear();
        Swatch(QRect(c.to - QPoint(c.to.x() % 2, c.to.y() % 2), QSize(2, 2)), mark);
        TScreenForm form;
        std::vector<int> keys;
        form.OnPickKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) { keys.push_back(key); };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        e2e::MovePointer(c.from.x(), c.from.y());
        e2e::Wait(100);
        e2e::Key(c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return e2e::PointerNow() == c.to; }, 2000))
            << "pointer at " << e2e::PointerNow().x() << "," << e2e::PointerNow().y();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.PickedColor() == ColourOf(mark); }, 2000))
            << "the overlay follows the pointer it moved";
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back(), c.qtKey) << "the key still reaches the overlay's key event";
        EXPECT_TRUE(form.isVisible());
        e2e::Key("Escape");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 2000));
    }
}

// `tinquor --pick` run as a user runs it: its loupe follows the pointer
// from one monitor to the other, beside the pointer at that monitor's scale,
// wholly on the monitor under the pointer, enlarging that monitor's pixels.
TEST_F(MonitorsE2E, ThePickCommandsLoupeFollowsThePointerAcrossTheMonitors)
{
    const struct Spot {
        QPoint pointer;
        QColor colour;
        bool right, below; // where the loupe has room
    } spots[] = {
        {{700, 500}, QColor(200, 30, 40), true, true},
        {{1270, 500}, QColor(240, 200, 10), false, true},  // not across onto RIGHT
        {{1282, 500}, QColor(30, 60, 220), true, true},
        {{600, 1012}, QColor(20, 180, 60), true, false},   // not into the strip below LEFT
        {{3190, 1070}, QColor(90, 10, 150), false, false},
    };
    // Around each spot a ground of its own, a mark at the pointer's pixel
    // (two physical pixels each way, so a monitor scaled by 2 shows them).
    for (const Spot& s : spots) {
        const QRect monitor = kLeft.contains(s.pointer) ? kLeft : kRight;
        Swatch(QRect(s.pointer - QPoint(30, 30), QSize(60, 60)).intersected(monitor), QColor(40, 140, 90));
        Swatch(QRect(s.pointer, QSize(2, 2)), s.colour);
    }
    e2e::MovePointer(spots[0].pointer.x(), spots[0].pointer.y());
    e2e::Command pick;
    ASSERT_TRUE(pick.Start(TINQUOR_EXE, {"--pick"}, {"XDG_CONFIG_HOME=" + config_.path()}));
    ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000)) << "no loupe came up";
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << "at " << s.pointer.x() << "," << s.pointer.y());
        const QRect monitor = kLeft.contains(s.pointer) ? kLeft : kRight;
        const qreal r = platform::RatioAt(s.pointer);
        const int gap = qRound(TLoupe::kGap * r);
        e2e::MovePointer(s.pointer.x(), s.pointer.y());
        auto placed = [&](const QRect& g) {
            return (s.right ? g.left() == s.pointer.x() + gap : g.right() == s.pointer.x() - gap - 1)
                   && (s.below ? g.top() == s.pointer.y() + gap : g.bottom() == s.pointer.y() - gap - 1);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return placed(e2e::LoupeOnScreen()); }, 3000));
        const QRect loupe = e2e::LoupeOnScreen();
        EXPECT_TRUE(monitor.contains(loupe)) << loupe.x() << "," << loupe.y() << " " << loupe.width() << "x"
                                             << loupe.height();
        // Drawn at the monitor's scale, and its middle cell shows the mark.
        TLoupe layout;
        layout.resize(qRound(loupe.width() / r), qRound(loupe.height() / r));
        EXPECT_EQ(loupe.size(), layout.size() * r);
        const QPoint middle = loupe.topLeft() + layout.PointerCell().center() * r;
        EXPECT_EQ(platform::Screen().Pixel(middle), ColourOf(s.colour));
    }
    e2e::Key("Escape");
    ASSERT_TRUE(pick.Finish());
    EXPECT_EQ(pick.status, 1);
}

// Each monitor publishes a profile of its own (_ICC_PROFILE for the first in
// Qt's list, the primary; _ICC_PROFILE_1 for the other): the same stored
// colour on each reads as sRGB through its own monitor's profile, in the
// screen reader and in the window's tick.
TEST_F(MonitorsE2E, EachMonitorsReadingsGoThroughItsOwnProfile)
{
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    const ::Window root = DefaultRootWindow(dpy);
    const QByteArray profiles[2] = {testsupport::DisplayP3Like(), testsupport::Gamma18()};
    const char* names[2] = {"_ICC_PROFILE", "_ICC_PROFILE_1"};
    for (int i = 0; i < 2; ++i)
        XChangeProperty(dpy, root, XInternAtom(dpy, names[i], False), XA_CARDINAL, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(profiles[i].constData()), int(profiles[i].size()));
    XSync(dpy, False);

    const QColor stored(0x33, 0x66, 0x99);
    const std::vector<QRect> monitors = platform::Screen().Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    QPoint spots[2];
    for (int i = 0; i < 2; ++i) {
        const QPoint c = monitors[std::size_t(i)].center();
        spots[i] = c - QPoint(c.x() % 2, c.y() % 2);
        Swatch(QRect(spots[i], QSize(2, 2)), stored);
    }
    e2e::Wait(300);
    const TColor viaOwn[2] = {testsupport::ReferenceToSrgb(profiles[0])(ColourOf(stored)),
                              testsupport::ReferenceToSrgb(profiles[1])(ColourOf(stored))};
    ASSERT_FALSE(testsupport::WithinOne(viaOwn[0], viaOwn[1]));

    platform::X11ScreenSource source;
    auto form = ShowMainWindow(300);
    form->PickTmr->stop();
    form->SpaceChoice().Choose(ReadingSpace::Srgb);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "monitor " << i);
        const QPoint at = spots[i];
        ASSERT_EQ(source.Pixel(at), ColourOf(stored));
        EXPECT_TRUE(testsupport::WithinOne(source.Profiles()->ToSrgb(at, source.Pixel(at)), viaOwn[i]));
        EXPECT_EQ(source.Profiles()->At(at).property, names[i]);
        e2e::MovePointer(at.x(), at.y());
        form->PickTmrTimer();
        EXPECT_TRUE(testsupport::WithinOne(form->Model().Sample(), viaOwn[i])) << std::hex << form->Model().Sample();
    }
    form.reset();
    for (const char* name : names)
        XDeleteProperty(dpy, root, XInternAtom(dpy, name, False));
    XCloseDisplay(dpy);
}

} // namespace
