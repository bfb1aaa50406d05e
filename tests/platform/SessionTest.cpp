// Which desktops count as Wayland sessions, and the source used there.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/ScreenSource.h"

namespace {

TEST(Session, WaylandIsKnownByEitherVariable)
{
    struct Case {
        const char* waylandDisplay; // nullptr: unset
        const char* sessionType;
        bool wayland;
    } const cases[] = {
        {nullptr, nullptr, false},         {nullptr, "x11", false},
        {"wayland-0", nullptr, true},      {"wayland-1", "x11", true},
        {nullptr, "wayland", true},        {nullptr, "Wayland", true},
        {"", "tty", false},
    };
    const QByteArray savedDisplay = qgetenv("WAYLAND_DISPLAY"), savedType = qgetenv("XDG_SESSION_TYPE");
    const bool hadDisplay = qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
               hadType = qEnvironmentVariableIsSet("XDG_SESSION_TYPE");
    auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.waylandDisplay ? c.waylandDisplay : "-") << " "
                                        << (c.sessionType ? c.sessionType : "-"));
        set("WAYLAND_DISPLAY", c.waylandDisplay);
        set("XDG_SESSION_TYPE", c.sessionType);
        EXPECT_EQ(platform::IsWaylandSession(), c.wayland);
    }
    set("WAYLAND_DISPLAY", hadDisplay ? savedDisplay.constData() : nullptr);
    set("XDG_SESSION_TYPE", hadType ? savedType.constData() : nullptr);
}

TEST(Session, TheSourceWithoutAScreenReadsNothing)
{
    const auto none = platform::CreateNoScreenSource();
    EXPECT_FALSE(none->Live());
    EXPECT_EQ(none->Pixel(QPoint(3, 4)), clInvalid);
    TColor block[9] = {};
    EXPECT_EQ(none->CursorAndBlock(3, block), QPoint());
    for (TColor c : block)
        EXPECT_EQ(c, clInvalid);
    const QImage grab = none->Grab(QRect(0, 0, 4, 2));
    EXPECT_EQ(grab.size(), QSize(4, 2));
    EXPECT_EQ(grab.pixel(3, 1), 0xFFFFFFFFu);
    EXPECT_FALSE(none->SetCursorPos(QPoint(1, 1)));
}

} // namespace
