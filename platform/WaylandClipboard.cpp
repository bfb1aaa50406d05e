// Keeping a text on a Wayland compositor's clipboard without a window:
// wlr-data-control-unstable-v1, which sway, Hyprland, river and KDE offer to
// clipboard tools. A program's own wl_data_device can set the selection only
// with the serial of an input event on one of its windows, which a command
// run from a key binding never has. The protocol's interfaces are written out
// below as libwayland-client wants them; version 1 is all this needs.
#include "platform/ClipboardKeeper.h"

#include <wayland-client.h>

#include <csignal>
#include <cstring>
#include <vector>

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

struct Session {
    const std::string* text = nullptr;
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    std::vector<wl_proxy*> offers;
    bool done = false;
};

// Source events.
void Send(void* data, wl_proxy*, const char*, int32_t fd)
{
    WriteAllTo(fd, *static_cast<Session*>(data)->text);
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
        while (!s.done && wl_display_dispatch(display) != -1) {
        }
    }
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
