// Which desktops count as Wayland sessions, and the source used there.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/ScreenSource.h"
#include "tests/support/TestSupport.h"

namespace {

// A non-empty WAYLAND_DISPLAY is enough on its own, even beside "x11". Otherwise XDG_SESSION_TYPE
// decides, matched without regard to case, and an empty WAYLAND_DISPLAY counts as unset.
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
    // The value and whether the variable was set are both kept, since an empty variable and an
    // unset one differ; the end of the test puts each back.
    const QByteArray savedDisplay = qgetenv("WAYLAND_DISPLAY"), savedType = qgetenv("XDG_SESSION_TYPE");
    const bool hadDisplay = qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
               hadType = qEnvironmentVariableIsSet("XDG_SESSION_TYPE");
    // A null value unsets the variable, so the table can tell "unset" apart from "".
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
    // With Wayland and an X display, the platform becomes "xcb"; without DISPLAY it stays unset; a
    // platform the user set stays as set; without WAYLAND_DISPLAY nothing is chosen.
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
    // Cleared so that, as the test above shows, only WAYLAND_DISPLAY decides whether each case is
    // a Wayland session.
    qunsetenv("XDG_SESSION_TYPE");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.waylandDisplay ? c.waylandDisplay : "-") << " "
                                        << (c.display ? c.display : "-") << " " << (c.chosen ? c.chosen : "-"));
        set("WAYLAND_DISPLAY", c.waylandDisplay);
        set("DISPLAY", c.display);
        set("QT_QPA_PLATFORM", c.chosen);
        platform::ChooseQtPlatform();
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.result != nullptr);
        if (c.result) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.result));
        }
    }
    for (int i = 0; i < 4; ++i)
        set(names[i], had[i] ? saved[i].constData() : nullptr);
}

// A Wayland display that answers a connection: a socket that listens. Qt
// could not talk to it, but whether a display is there is all that is asked.
class ListeningSocket {
public:
    // The socket lives as long as the object, and whether it came up is read only through
    // Listening().
    explicit ListeningSocket(const QString& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        // sun_path must keep a terminating zero, so a path that fills it is refused and listening_
        // stays false; any descriptor already open is still closed by the destructor.
        if (fd_ < 0 || p.size() >= qsizetype(sizeof address.sun_path))
            return;
        // The address was zero-filled, so copying the bytes alone leaves the path terminated.
        std::copy(p.begin(), p.end(), address.sun_path);
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0;
    }
    // Only the descriptor is closed. The socket's file goes with the temporary folder, which the
    // test declares before the socket and so destroys after it.
    ~ListeningSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// An X display number with no server behind it.
QString UnusedXDisplay()
{
    // Scans :87 to :199 for a number with neither an X socket nor a lock file; if every one is
    // taken, it still returns ":199".
    for (int n = 87; n < 200; ++n)
        if (!QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) && !QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
            return QString(":%1").arg(n);
    return ":199";
}

TEST(Session, AnXDisplayOutOfReachGivesWayToAWaylandDisplayThatIsThere)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ListeningSocket wayland(runtime.path() + "/wayland-0");
    ASSERT_TRUE(wayland.Listening());
    const QByteArray stale = UnusedXDisplay().toUtf8();
    // The run's own X server, when there is one.
    const QByteArray reachable = qgetenv("DISPLAY");
    // The same socket named by its full path, which WAYLAND_DISPLAY may hold instead of a bare
    // name.
    const QByteArray absolute = QFile::encodeName(runtime.path() + "/wayland-0");
    // The note is set only when the program turns from an unreachable X display to a Wayland
    // display that answers. With XDG_SESSION_TYPE "wayland" and no WAYLAND_DISPLAY, "wayland-0" is
    // the name tried; "wayland-9", which has no socket, leaves "xcb".
    struct Case {
        const char* name;
        const char* waylandDisplay;  // nullptr: unset
        const char* sessionType;
        const char* display;
        const char* chosen;          // QT_QPA_PLATFORM before
        const char* result;          // QT_QPA_PLATFORM after (nullptr: unset)
        QString note;
    } const cases[] = {
        {"a stale DISPLAY", "wayland-0", nullptr, stale.constData(), nullptr, "wayland",
         QString("cannot reach the X display \"%1\"; using the Wayland display \"wayland-0\"").arg(stale.constData())},
        {"the Wayland display by its path", absolute.constData(), nullptr, stale.constData(), nullptr, "wayland",
         QString("cannot reach the X display \"%1\"; using the Wayland display \"%2\"")
             .arg(stale.constData(), absolute.constData())},
        {"the Wayland display Qt would take", nullptr, "wayland", stale.constData(), nullptr, "wayland",
         QString("cannot reach the X display \"%1\"; using the Wayland display \"wayland-0\"").arg(stale.constData())},
        {"no Wayland display there either", "wayland-9", nullptr, stale.constData(), nullptr, "xcb", {}},
        {"the user's choice stands", "wayland-0", nullptr, stale.constData(), "xcb", "xcb", {}},
        {"an X display that is there", "wayland-0", nullptr, reachable.isEmpty() ? nullptr : reachable.constData(),
         nullptr, reachable.isEmpty() ? nullptr : "xcb", {}},
    };
    // XDG_RUNTIME_DIR names the temporary folder, so "wayland-0" is found there as the listening
    // socket; each variable the loop sets is held by a ScopedEnv.
    testsupport::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData());
    testsupport::ScopedEnv waylandDisplay("WAYLAND_DISPLAY", nullptr);
    testsupport::ScopedEnv sessionType("XDG_SESSION_TYPE", nullptr);
    testsupport::ScopedEnv display("DISPLAY", nullptr);
    testsupport::ScopedEnv platformName("QT_QPA_PLATFORM", nullptr);
    auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("WAYLAND_DISPLAY", c.waylandDisplay);
        set("XDG_SESSION_TYPE", c.sessionType);
        set("DISPLAY", c.display);
        set("QT_QPA_PLATFORM", c.chosen);
        // Starting from "(untouched)" and expecting an empty note wherever none is given shows
        // that ChooseQtPlatform writes the note in every case.
        QString note = "(untouched)";
        platform::ChooseQtPlatform(&note);
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.result != nullptr);
        if (c.result) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.result));
        }
        EXPECT_EQ(note, c.note);
    }
}

TEST(Session, TheSourceWithoutAScreenReadsNothing)
{
    const auto none = platform::CreateNoScreenSource();
    EXPECT_FALSE(none->Live());
    EXPECT_EQ(none->Pixel(QPoint(3, 4)), clInvalid);
    // The block is zeroed first, so finding all nine entries equal to clInvalid shows that the
    // call wrote them.
    TColor block[9] = {};
    EXPECT_EQ(none->CursorAndBlock(3, block), QPoint());
    for (TColor c : block)
        EXPECT_EQ(c, clInvalid);
    const QImage grab = none->Grab(QRect(0, 0, 4, 2));
    EXPECT_EQ(grab.size(), QSize(4, 2));
    // 0xFFFFFFFF is opaque white as a QImage pixel value, so the grab comes back white though
    // nothing was read.
    EXPECT_EQ(grab.pixel(3, 1), 0xFFFFFFFFu);
    EXPECT_FALSE(none->SetCursorPos(QPoint(1, 1)));
}

} // namespace
