// Which screen reader the program uses: in a Wayland session the screen cast
// (the X root and QScreen show nothing true there), else the X11 one wherever
// Qt runs on xcb (it reads the root window far more cheaply than QScreen
// does), GDI on Windows, QScreen everywhere else.
#include "platform/QtScreenSource.h"
#include "platform/ScreenSource.h"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(TINQUOR_HAVE_X11)
#include <xcb/xcb.h>

#include "platform/X11ScreenSource.h"
#endif
#if defined(TINQUOR_HAVE_PIPEWIRE)
#include "platform/PortalScreenSource.h"
#endif
#if defined(TINQUOR_HAVE_WIN32)
#include "platform/WinScreenSource.h"
#endif

namespace platform {

namespace {

class NoScreenSource : public ScreenSource {
public:
    bool Live() const override { return false; }
    QPoint CursorPos() override { return QPoint(); }
    QSize PrimarySize() override { return QSize(); }
    std::vector<QRect> Monitors() override { return {}; }
    bool SetCursorPos(QPoint) override { return false; }
    TColor Pixel(QPoint) override { return clInvalid; }
    void Block(QPoint, int n, TColor* out) override { std::fill(out, out + std::ptrdiff_t(n) * n, clInvalid); }
    QImage Grab(const QRect& rect) override
    {
        QImage out(rect.size(), QImage::Format_RGB32);
        out.fill(0xFFFFFFFFu);
        return out;
    }
};

// Whether an X server answers at `display` (and lets this program in): a
// connection is made and closed again, as Qt's would be.
bool XDisplayReachable(const QByteArray& display)
{
#if defined(TINQUOR_HAVE_X11)
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reached = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return reached;
#else
    (void)display;
    return true;
#endif
}

// The Wayland display Qt connects to: WAYLAND_DISPLAY, else "wayland-0".
QString WaylandDisplayName()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? QStringLiteral("wayland-0") : name;
}

// Whether a compositor listens on the Wayland display's socket (a name in
// XDG_RUNTIME_DIR, or a path).
bool WaylandDisplayReachable(const QString& name)
{
    QByteArray path = QFile::encodeName(name);
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reached;
}

} // namespace

bool IsWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
}

QByteArray ChooseQtPlatform(QString* note)
{
    if (note)
        note->clear();
    // On a Wayland desktop the program is an X client of Xwayland where it
    // can be: there it stays above other windows as the user asked (Wayland
    // gives an ordinary window no "always on top"), its pick overlay covers
    // each monitor exactly and knows where the pointer is over it, and its
    // windows know where they stand. The screen and the pointer are read
    // through the screen cast either way; without Xwayland Qt runs natively
    // and the pick goes through the desktop's own picker.
    if (!IsWaylandSession() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return QByteArray();
    // A DISPLAY left over from another session (a terminal multiplexer's
    // environment, say) names an X server that is gone: the Wayland desktop
    // the program was started on is taken instead, when it answers.
    const QByteArray display = qgetenv("DISPLAY");
    if (!XDisplayReachable(display)) {
        const QString wayland = WaylandDisplayName();
        if (WaylandDisplayReachable(wayland)) {
            qputenv("QT_QPA_PLATFORM", "wayland");
            if (note)
                *note = QStringLiteral("tinquor: cannot reach the X display \"%1\"; using the Wayland display \"%2\"")
                            .arg(QString::fromLocal8Bit(display), wayland);
            return "wayland";
        }
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return "xcb";
}

std::unique_ptr<ScreenSource> CreateNoScreenSource() { return std::make_unique<NoScreenSource>(); }

std::unique_ptr<ScreenSource> CreateNativeScreenSource()
{
#if defined(TINQUOR_HAVE_WIN32)
    return std::make_unique<WinScreenSource>();
#else
    if (IsWaylandSession()) {
#if defined(TINQUOR_HAVE_PIPEWIRE)
        return CreatePortalScreenSource();
#else
        return CreateNoScreenSource();
#endif
    }
#if defined(TINQUOR_HAVE_X11)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto x11 = CreateX11ScreenSource())
            return x11;
#endif
    return std::make_unique<QtScreenSource>();
#endif
}

} // namespace platform
