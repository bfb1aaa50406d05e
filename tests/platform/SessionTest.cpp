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

TEST(Session, OnAWaylandDesktopTheProgramIsAnXwaylandClientUnlessToldOtherwise)
{
    struct Case {
        const char* waylandDisplay; // nullptr: unset
        const char* display;
        const char* chosen;         // QT_QPA_PLATFORM before
        const char* result;         // QT_QPA_PLATFORM after (nullptr: unset)
    } const cases[] = {
        {"wayland-0", ":0", nullptr, "xcb"},
        {"wayland-0", nullptr, nullptr, nullptr},    // no Xwayland: Qt chooses
        {"wayland-0", ":0", "wayland", "wayland"},   // the user's choice stands
        {nullptr, ":0", nullptr, nullptr},           // an X11 desktop: as ever
    };
    const char* names[] = {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
    QByteArray saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        had[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    qunsetenv("XDG_SESSION_TYPE");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.waylandDisplay ? c.waylandDisplay : "-") << " "
                                        << (c.display ? c.display : "-") << " " << (c.chosen ? c.chosen : "-"));
        set("WAYLAND_DISPLAY", c.waylandDisplay);
        set("DISPLAY", c.display);
        set("QT_QPA_PLATFORM", c.chosen);
        platform::ChooseQtPlatform();
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.result != nullptr);
        if (c.result)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.result));
    }
    for (int i = 0; i < 4; ++i)
        set(names[i], had[i] ? saved[i].constData() : nullptr);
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
