// The frame a window manager announces around a window, read from the X
// server as it stands now, and the centring that puts that frame in the
// middle of the screen. No window manager runs here: the tests announce the
// frame themselves, as one would, on the window's own property, and Qt,
// which asks the window manager for frames, knows of none.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include "app/Controls.h"
#include "platform/WindowFrame.h"
#include "tests/support/TestSupport.h"

namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Sets the window's _NET_FRAME_EXTENTS: left, right, top, bottom, physical.
void Announce(QWidget& window, const std::vector<uint32_t>& values)
{
    xcb_connection_t* conn = Connection();
    ASSERT_NE(conn, nullptr);
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(reply, nullptr);
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom, XCB_ATOM_CARDINAL, 32,
                        values.size(), values.data());
    xcb_flush(conn);
}

struct ReadCase {
    const char* what;
    std::vector<uint32_t> values;
    bool read;
    QMargins margins;
};

void ExpectReads(const ReadCase* begin, const ReadCase* end)
{
    QWidget window;
    window.resize(200, 100);
    window.winId();
    EXPECT_FALSE(platform::FrameExtents(&window)) << "nothing announced yet";
    for (const ReadCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        Announce(window, c->values);
        const auto read = platform::FrameExtents(&window);
        ASSERT_EQ(read.has_value(), c->read);
        if (c->read) {
            EXPECT_EQ(*read, c->margins);
        }
    }
    QWidget child(&window);
    EXPECT_FALSE(platform::FrameExtents(&child)) << "a child has no frame of its own";
}

TEST(WindowFrame, ReadsTheFrameTheWindowManagerAnnouncesNow)
{
    const ReadCase cases[] = {
        {"a title bar and thin edges", {1, 2, 20, 3}, true, QMargins(1, 20, 2, 3)},
        {"a frame taken away", {0, 0, 0, 0}, true, QMargins()},
        {"too few numbers", {1, 2, 20}, false, {}},
    };
    ExpectReads(std::begin(cases), std::end(cases));
}

// At scale 2 the announced widths are physical pixels, twice the logical.
TEST(WindowFrame, ReadsLogicalWidthsOnAScaledScreen)
{
    testsupport::RunChildSuites("WindowFrameChild.*", {{"QT_SCALE_FACTOR", "2"}, {"QT_QPA_PLATFORM", "xcb"}});
}

TEST(WindowFrameChild, Scaled)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    const ReadCase cases[] = {
        {"even widths", {2, 4, 40, 6}, true, QMargins(1, 20, 2, 3)},
        {"odd widths round half away from zero", {3, 1, 41, 5}, true, QMargins(2, 21, 1, 3)},
    };
    ExpectReads(std::begin(cases), std::end(cases));
}

// A window manager may frame a window without moving it, and Qt then keeps
// the widths it read before the frame came: the frame announced is what is
// centred, not the client area.
TEST(WindowFrame, CentringPutsTheAnnouncedFrameInTheMiddle)
{
    QWidget window;
    window.setFixedSize(200, 100);
    window.winId();
    Announce(window, {4, 6, 30, 2});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CentreOnScreen(&window);

    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    xcb_connection_t* conn = Connection();
    const xcb_window_t root = Connection() ? xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root : 0;
    QRect frame;
    (void)QTest::qWaitFor(
        [&] {
            // Where the server has the client area, with the frame around it.
            auto* at = xcb_translate_coordinates_reply(
                conn, xcb_translate_coordinates(conn, xcb_window_t(window.winId()), root, 0, 0), nullptr);
            if (!at)
                return false;
            frame = QRect(at->dst_x - 4, at->dst_y - 30, 200 + 4 + 6, 100 + 30 + 2);
            std::free(at);
            return (frame.center() - middle).manhattanLength() <= 1;
        },
        3000);
    EXPECT_LE((frame.center() - middle).manhattanLength(), 1)
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

} // namespace
