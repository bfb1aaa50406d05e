"""Requests to xdg-desktop-portal as the session checks make them: a call,
then the Response signal of its Request. Needs PyGObject."""
from gi.repository import Gio, GLib

from session_checks import WAIT


class Portal:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.sender = self.bus.get_unique_name()[1:].replace(".", "_")
        self.count = 0

    def _call(self, method, args, signature="(o)", interface="ScreenCast"):
        return self.bus.call_with_unix_fd_list_sync(
            "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "org.freedesktop.portal." + interface, method, args, GLib.VariantType(signature),
            Gio.DBusCallFlags.NONE, WAIT * 1000, None, None)

    def request(self, method, signature, args, options, act=None, again=False,
                interface="ScreenCast"):
        """Calls method, lets act() act (again every half second if asked)
        and returns the Response's code and results."""
        self.count += 1
        token = f"rigcheck{self.count}"
        options = dict(options, handle_token=GLib.Variant("s", token))
        handle = f"/org/freedesktop/portal/desktop/request/{self.sender}/{token}"
        loop = GLib.MainLoop()
        response = []

        def on_response(_bus, _sender, _path, _interface, _signal, parameters, _data):
            response.append(parameters.unpack())
            loop.quit()

        subscription = self.bus.signal_subscribe(
            "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response",
            handle, None, Gio.DBusSignalFlags.NONE, on_response, None)
        self._call(method, GLib.Variant(signature, args + (options,)), interface=interface)
        if act:
            act()
        timed_out = []

        def give_up():
            timed_out.append(True)
            loop.quit()
            return GLib.SOURCE_REMOVE

        timers = [GLib.timeout_add_seconds(WAIT, give_up)]
        if again:
            timers.append(GLib.timeout_add(500, lambda: act() or GLib.SOURCE_CONTINUE))
        if not response:
            loop.run()
        self.bus.signal_unsubscribe(subscription)
        # A timer that has fired is gone already.
        for timer in timers[1 if timed_out else 0:]:
            GLib.source_remove(timer)
        if not response:
            raise TimeoutError(f"{method} gave no Response")
        return response[0]

    def pick_color(self, act, again=True):
        """The Response's code and colour (RRGGBB, None for none) of
        Screenshot.PickColor, act() acting meanwhile (every half second
        unless again is False)."""
        code, results = self.request("PickColor", "(sa{sv})", ("",), {}, act, again, "Screenshot")
        colour = results.get("color")
        return code, "".join(f"{round(c * 255):02X}" for c in colour) if colour else None
