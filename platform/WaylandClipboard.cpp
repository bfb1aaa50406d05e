// Keeping a text on a Wayland compositor's clipboard without a window:
// wlr-data-control-unstable-v1, which sway, Hyprland, river and KDE offer to
// clipboard tools. A program's own wl_data_device can set the selection only
// with the serial of an input event on one of its windows, which a command
// run from a key binding never has. The protocol's interfaces are written out
// below as libwayland-client wants them; version 1 is all this needs.
#include "platform/ClipboardKeeper.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace data_control {

extern const wl_interface manager;
extern const wl_interface device;
extern const wl_interface source;
extern const wl_interface offer;

const wl_interface* const kNone[] = {nullptr, nullptr};
const wl_interface* const kCreateSource[] = {&source};
const wl_interface* const kGetDevice[] = {&device, &wl_seat_interface};
const wl_interface* const kSetSelection[] = {&source};
const wl_interface* const kOffer[] = {&offer};

const wl_message kManagerRequests[] = {
    {"create_data_source", "n", const_cast<const wl_interface**>(kCreateSource)},
    {"get_data_device", "no", const_cast<const wl_interface**>(kGetDevice)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kDeviceRequests[] = {
    {"set_selection", "?o", const_cast<const wl_interface**>(kSetSelection)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kDeviceEvents[] = {
    {"data_offer", "n", const_cast<const wl_interface**>(kOffer)},
    {"selection", "?o", const_cast<const wl_interface**>(kOffer)},
    {"finished", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kSourceRequests[] = {
    {"offer", "s", const_cast<const wl_interface**>(kNone)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kSourceEvents[] = {
    {"send", "sh", const_cast<const wl_interface**>(kNone)},
    {"cancelled", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kOfferRequests[] = {
    {"receive", "sh", const_cast<const wl_interface**>(kNone)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kOfferEvents[] = {
    {"offer", "s", const_cast<const wl_interface**>(kNone)},
};

const wl_interface manager = {"zwlr_data_control_manager_v1", 1, 3, kManagerRequests, 0, nullptr};
const wl_interface device = {"zwlr_data_control_device_v1", 1, 2, kDeviceRequests, 3, kDeviceEvents};
const wl_interface source = {"zwlr_data_control_source_v1", 1, 2, kSourceRequests, 2, kSourceEvents};
const wl_interface offer = {"zwlr_data_control_offer_v1", 1, 2, kOfferRequests, 1, kOfferEvents};

enum { kCreateDataSource = 0, kGetDataDevice = 1, kManagerDestroy = 2 };
enum { kSetSelectionRequest = 0, kDeviceDestroy = 1 };
enum { kSourceOffer = 0, kSourceDestroy = 1 };
enum { kOfferDestroy = 1 };

} // namespace data_control

namespace {

using Clock = std::chrono::steady_clock;

// How long a paste may take nothing before it is let go. A reader that has
// stopped reading (a stopped program, output nobody drains) would otherwise
// keep its pipe, and a keeper whose text is no longer the clipboard's, for
// ever.
constexpr std::chrono::milliseconds kStalledReader{5000};

// A paste being served: the descriptor the compositor handed over, how much
// of the text it has taken and when it last took any.
struct Reader {
    int fd = -1;
    std::size_t sent = 0;
    Clock::time_point tookLast;
};

// Writes as much of the text as the reader takes now, never waiting for it;
// false once it is done with: it has the whole text, has gone or failed.
bool Feed(Reader& r, const std::string& text)
{
    while (r.sent < text.size()) {
        const ssize_t n = write(r.fd, text.data() + r.sent, text.size() - r.sent);
        if (n > 0) {
            r.sent += std::size_t(n);
            r.tookLast = Clock::now();
        } else if (!(n < 0 && errno == EINTR)) {
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return false;
}

struct Session {
    const std::string* text = nullptr;
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    std::vector<wl_proxy*> offers;
    std::vector<Reader> readers;
    bool done = false;
};

// Source events. A paste is written to as far as its pipe takes at once;
// the rest waits for room in the serving loop.
void Send(void* data, wl_proxy*, const char*, int32_t fd)
{
    auto* s = static_cast<Session*>(data);
    Reader r{fd, 0, Clock::now()};
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && Feed(r, *s->text))
        s->readers.push_back(r);
    else
        close(fd);
}
void Cancelled(void* data, wl_proxy*) { static_cast<Session*>(data)->done = true; }
struct SourceListener {
    void (*send)(void*, wl_proxy*, const char*, int32_t);
    void (*cancelled)(void*, wl_proxy*);
} const kSourceListener{Send, Cancelled};

// Device events: what others copy is offered to this device too; it reads
// none of it.
void DataOffer(void* data, wl_proxy*, wl_proxy* offer) { static_cast<Session*>(data)->offers.push_back(offer); }
void Selection(void*, wl_proxy*, wl_proxy*) {}
void Finished(void* data, wl_proxy*) { static_cast<Session*>(data)->done = true; }
struct DeviceListener {
    void (*data_offer)(void*, wl_proxy*, wl_proxy*);
    void (*selection)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
} const kDeviceListener{DataOffer, Selection, Finished};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* s = static_cast<Session*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->seat)
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, data_control::manager.name) == 0 && !s->manager)
        s->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &data_control::manager, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener{Global, GlobalRemove};

// Lets go of the readers that have taken nothing for kStalledReader, and
// says how long until the next of the others would be let go (-1: none).
int DropStalled(std::vector<Reader>& readers)
{
    const Clock::time_point now = Clock::now();
    std::erase_if(readers, [now](const Reader& r) {
        if (now - r.tookLast < kStalledReader)
            return false;
        close(r.fd);
        return true;
    });
    if (readers.empty())
        return -1;
    Clock::time_point next = Clock::time_point::max();
    for (const Reader& r : readers)
        next = std::min(next, r.tookLast + kStalledReader);
    return int(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
}

// Serves the text until something else is copied and no paste is left
// (each has the whole text, has gone or has been let go), or until the
// compositor goes. The compositor's events and room in every reader's pipe
// are waited for together, so a reader that stops reading holds up neither
// the others nor the end.
void Serve(wl_display* display, Session& s)
{
    std::vector<pollfd> fds;
    for (;;) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                return;
        const int wait = DropStalled(s.readers);
        if (s.done && s.readers.empty()) {
            wl_display_cancel_read(display);
            return;
        }
        const bool flushed = wl_display_flush(display) >= 0;
        if (!flushed && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return;
        }
        fds.assign(1, pollfd{wl_display_get_fd(display), short(flushed ? POLLIN : POLLIN | POLLOUT), 0});
        for (const Reader& r : s.readers)
            fds.push_back(pollfd{r.fd, POLLOUT, 0});
        if (poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            return;
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            if (wl_display_read_events(display) < 0)
                return;
        } else {
            wl_display_cancel_read(display);
        }
        // Events are dispatched only below: the readers are still the ones
        // polled, in the same order.
        for (std::size_t i = 0; i < s.readers.size(); ++i) {
            Reader& r = s.readers[i];
            if (fds[i + 1].revents != 0 && !Feed(r, *s.text)) {
                close(r.fd);
                r.fd = -1;
            }
        }
        std::erase_if(s.readers, [](const Reader& r) { return r.fd < 0; });
        if (wl_display_dispatch_pending(display) < 0)
            return;
    }
}

} // namespace

bool ServeWaylandSelection(const std::string& text, void (*ready)(bool ok, const std::string& why))
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Session s;
    s.text = &text;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &s);
    wl_display_roundtrip(display);
    if (!s.manager || !s.seat) {
        if (s.seat)
            wl_seat_destroy(s.seat);
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return false;
    }
    // A reader that goes away half-way must not end the keeper.
    std::signal(SIGPIPE, SIG_IGN);

    using data_control::device;
    using data_control::source;
    auto* dev = wl_proxy_marshal_flags(s.manager, data_control::kGetDataDevice, &device, 1, 0, nullptr,
                                       reinterpret_cast<wl_proxy*>(s.seat));
    wl_proxy_add_listener(dev, reinterpret_cast<void (**)(void)>(const_cast<DeviceListener*>(&kDeviceListener)), &s);
    auto* src = wl_proxy_marshal_flags(s.manager, data_control::kCreateDataSource, &source, 1, 0, nullptr);
    wl_proxy_add_listener(src, reinterpret_cast<void (**)(void)>(const_cast<SourceListener*>(&kSourceListener)), &s);
    for (const char* type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"})
        wl_proxy_marshal_flags(src, data_control::kSourceOffer, nullptr, 1, 0, type);
    wl_proxy_marshal_flags(dev, data_control::kSetSelectionRequest, nullptr, 1, 0, src);
    if (wl_display_roundtrip(display) < 0) {
        ready(false, "the Wayland compositor closed the connection");
    } else {
        ready(true, std::string());
        Serve(display, s);
    }
    for (const Reader& r : s.readers)
        close(r.fd);
    for (wl_proxy* o : s.offers)
        wl_proxy_marshal_flags(o, data_control::kOfferDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_proxy_marshal_flags(src, data_control::kSourceDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_proxy_marshal_flags(dev, data_control::kDeviceDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_proxy_marshal_flags(s.manager, data_control::kManagerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_seat_destroy(s.seat);
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_display_disconnect(display);
    return true;
}

} // namespace platform
