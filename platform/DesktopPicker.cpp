#include "platform/DesktopPicker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "platform/ScreenSource.h"

#if defined(TINQUOR_HAVE_PORTAL)
#include "platform/PortalPicker.h"
#endif

namespace platform {

namespace {
struct Holder {
    std::unique_ptr<DesktopPicker> picker;
    bool made = false;
};

Holder& Current()
{
    static Holder holder;
    return holder;
}

// The picker talks over connections that belong to the application object:
// it goes when the application does, not after.
void ReleaseAtExit()
{
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        registered = true;
        qAddPostRoutine([] {
            Current().picker.reset();
            Current().made = false;
        });
    }
}
} // namespace

DesktopPicker* DesktopColourPicker()
{
    Holder& h = Current();
    if (!h.made) {
        h.picker = CreateNativeDesktopPicker();
        h.made = true;
        ReleaseAtExit();
    }
    return h.picker.get();
}

void SetDesktopPicker(std::unique_ptr<DesktopPicker> picker)
{
    Holder& h = Current();
    h.picker = std::move(picker);
    // Cleared, the next use looks for the native one again.
    h.made = h.picker != nullptr;
    ReleaseAtExit();
}

std::unique_ptr<DesktopPicker> CreateNativeDesktopPicker()
{
#if defined(TINQUOR_HAVE_PORTAL)
    if (IsWaylandSession())
        return CreatePortalPicker(QDBusConnection::sessionBus());
#endif
    return nullptr;
}

QString PortalWindowHandle(const QWidget* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return QString();
    return QStringLiteral("x11:%1").arg(quint64(window->window()->winId()), 0, 16);
}

} // namespace platform
