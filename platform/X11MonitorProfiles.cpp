#include "platform/X11MonitorProfiles.h"

#include "platform/Translation.h"

// Xlib's macros collide with Qt names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {
// Far beyond any monitor's profile (they run to a few hundred kilobytes).
constexpr long kLargestProfile = 64L << 20;
} // namespace

X11MonitorProfiles::X11MonitorProfiles(Display* display, unsigned long root, long rootEvents,
                                       std::function<std::vector<QRect>()> monitors)
    : display_(display), root_(root), rootEvents_(rootEvents), monitors_(std::move(monitors))
{
}

unsigned long X11MonitorProfiles::Atom(int monitor)
{
    while (atoms_.size() <= std::size_t(monitor))
        atoms_.push_back(XInternAtom(display_, PropertyName(int(atoms_.size())).toLatin1().constData(), False));
    return atoms_[std::size_t(monitor)];
}

void X11MonitorProfiles::Drain()
{
    if (!listening_)
        return;
    XEvent ev;
    while (XCheckTypedWindowEvent(display_, ::Window(root_), PropertyNotify, &ev))
        for (std::size_t i = 0; i < atoms_.size(); ++i)
            if (atoms_[i] == ev.xproperty.atom)
                Changed(int(i));
}

std::optional<QByteArray> X11MonitorProfiles::ReadProperty(int monitor, QString* why)
{
    if (!listening_) {
        // From here on a changed profile is told before it is read again.
        listening_ = true;
        XSelectInput(display_, ::Window(root_), rootEvents_ | PropertyChangeMask);
    }
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, ::Window(root_), Atom(monitor), 0, kLargestProfile / 4, False, AnyPropertyType,
                           &type, &format, &items, &after, &data)
        != Success)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (type != 0) { // None: no such property
        if (format != 8) {
            *why = translation::Tr("ColourProfile", "it holds %1-bit values, not the bytes of a profile").arg(format);
            bytes = QByteArray(); // said as a property, not taken for one missing
        } else if (after > 0) {
            *why = translation::Tr("ColourProfile", "it is larger than %1 MiB").arg(kLargestProfile >> 20);
            bytes = QByteArray();
        } else {
            bytes = QByteArray(reinterpret_cast<const char*>(data), int(items));
        }
    }
    if (data)
        XFree(data);
    return bytes;
}

} // namespace platform
