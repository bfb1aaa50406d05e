// Which screen reader the program uses: in a Wayland session the screen cast
// (the X root and QScreen show nothing true there), else the X11 one wherever
// Qt runs on xcb (it reads the root window far more cheaply than QScreen
// does), GDI on Windows, QScreen everywhere else.
#include "platform/QtScreenSource.h"
#include "platform/ScreenSource.h"

#include <QGuiApplication>

#include <algorithm>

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

} // namespace

bool IsWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
}

QByteArray ChooseQtPlatform()
{
    // On a Wayland desktop the program is an X client of Xwayland where it
    // can be: there it stays above other windows as the user asked (Wayland
    // gives an ordinary window no "always on top"), its pick overlay covers
    // each monitor exactly and knows where the pointer is over it, and its
    // windows know where they stand. The screen and the pointer are read
    // through the screen cast either way; without Xwayland Qt runs natively
    // and the pick goes through the desktop's own picker.
    if (!IsWaylandSession() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return QByteArray();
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
