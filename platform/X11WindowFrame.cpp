// Read on Qt's own connection, in one round trip once the atom is known. The
// widths are physical pixels, as everything the X server says.
#include "platform/X11WindowFrame.h"

#include "platform/X11Qt.h"

#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_atom_t FrameExtentsAtom(xcb_connection_t* conn)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        if (auto* reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr)) {
            atom = reply->atom;
            std::free(reply);
        }
    }
    return atom;
}

} // namespace

std::optional<QMargins> X11FrameExtents(const QWidget* window)
{
    xcb_connection_t* conn = QtConnection();
    if (!conn || !window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const xcb_atom_t atom = FrameExtentsAtom(conn);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    auto* reply = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, xcb_window_t(window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> extents;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // left, right, top, bottom
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatioF();
        auto logical = [ratio](uint32_t n) { return int(std::lround(n / ratio)); };
        extents = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
    }
    std::free(reply);
    return extents;
}

} // namespace platform
