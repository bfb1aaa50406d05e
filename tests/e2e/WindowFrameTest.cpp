// The frame a window manager announces around a window, read from the X
// server as it stands now. No window manager runs here: the test announces
// the frame itself, as one would, on the window's own property.
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include "platform/WindowFrame.h"

namespace {

TEST(WindowFrame, ReadsTheFrameTheWindowManagerAnnouncesNow)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* conn = x11->connection();
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);

    QWidget window;
    window.resize(200, 100);
    const auto id = xcb_window_t(window.winId());
    EXPECT_FALSE(platform::FrameExtents(&window)) << "nothing announced yet";

    struct Case {
        const char* what;
        std::vector<uint32_t> values; // left, right, top, bottom
        bool read;
        QMargins margins;
    } const cases[] = {
        {"a title bar and thin edges", {1, 2, 20, 3}, true, QMargins(1, 20, 2, 3)},
        {"a frame taken away", {0, 0, 0, 0}, true, QMargins()},
        {"too few numbers", {1, 2, 20}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, atom->atom, XCB_ATOM_CARDINAL, 32, c.values.size(),
                            c.values.data());
        xcb_flush(conn);
        const auto read = platform::FrameExtents(&window);
        ASSERT_EQ(read.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*read, c.margins);
        }
    }
    std::free(atom);
    QWidget child(&window);
    EXPECT_FALSE(platform::FrameExtents(&child)) << "a child has no frame of its own";
}

} // namespace
