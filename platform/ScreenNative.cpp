// Which screen reader the program uses: in a Wayland session the screen cast
// (the X root and QScreen show nothing true there), else the X11 one wherever
// Qt runs on xcb (it reads the root window far more cheaply than QScreen
// does), GDI on Windows, QScreen everywhere else.
#include "platform/QtScreenSource.h"
#include "platform/Translation.h"
#include "platform/ScreenSource.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(TINQUOR_HAVE_WIN32)
#include "platform/WinScreenSource.h"
#else
#include "platform/PortalScreenSource.h"
#include "platform/X11ScreenSource.h"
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

// Whether something listens on a local socket (abstract when the name
// starts with a zero byte). Only a connection is made: nothing is said on
// it, so a server that has stopped answering cannot hold the caller up.
bool SocketListens(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A file-system name ends with a zero byte; an abstract one has none.
    const qsizetype length = path.size() + (path.startsWith('\0') ? 0 : 1);
    if (path.isEmpty() || length > qsizetype(sizeof address.sun_path))
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + length);
    const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    ::close(fd);
    return listens;
}

// Whether an X server listens at a local display (":N" or "unix:N", with or
// without a screen number), on its abstract or its file-system socket. A
// display on another host is taken to be there: it is Qt's to reach.
bool XDisplayReachable(const QByteArray& display)
{
    static const QRegularExpression local(QStringLiteral("^(?:unix)?:(\\d+)(?:\\.\\d+)?$"));
    const auto match = local.match(QString::fromLocal8Bit(display));
    if (!match.hasMatch())
        return true;
    const QByteArray socket = "/tmp/.X11-unix/X" + match.captured(1).toLatin1();
    return SocketListens('\0' + socket) || SocketListens(socket);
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
    return SocketListens(path);
}

} // namespace

QString WaylandDisplayName()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? QStringLiteral("wayland-0") : name;
}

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
                *note = translation::Tr("Screen", "cannot reach the X display \"%1\"; using the Wayland display \"%2\"")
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
    if (IsWaylandSession())
        return CreatePortalScreenSource();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto x11 = CreateX11ScreenSource())
            return x11;
    return std::make_unique<QtScreenSource>();
#endif
}

} // namespace platform
