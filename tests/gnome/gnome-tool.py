#!/usr/bin/python3
"""gnome-tool: what end-to-end tests do to a GNOME session of
scripts/gnome-session.sh, run inside it (that script names it in
TINQUOR_GNOME_TOOL).

    gnome-tool.py

Reads one command a line on standard input and answers each on standard
output with "ok" (some with a value after it) once it is done, or with
"error: ..." when it could not be done; exits at the end of the input:

    move X Y          puts the pointer on layout pixel (X, Y)
    down, up, click   presses, releases, or presses and releases the left button
    key NAME[+NAME]   presses the keys in order and releases them in reverse:
                      X keysym names or numbers (Tab, Return, space, Escape,
                      Alt_L+s, 0xff09)
    shot FILE         writes the whole monitor as an RGB PNG
    pixel X Y         "ok RRGGBB", the colour of the pixel at (X, Y)
    colours on        shows the colour blocks (a fullscreen window of this
                      tool's own) and answers once the screen shows them
    colours off       takes them away again and answers once they are gone
    blocks            "ok X0,Y0,X1,Y1,RRGGBB ..." the colour blocks, corners
                      inclusive
    dialog            "ok shown" while GNOME's share dialog has the keyboard,
                      "ok waiting" while it is open without it, "ok none"
    share             waits (up to 30 s) for the share dialog, shares the
                      first monitor and answers once the dialog is gone
    refuse            the same, but cancels the dialog
    windows           "ok [...]" the shell's windows, as JSON: title,
                      wm-class, app-id, client-type (0 Wayland, 1 X11),
                      has-focus, width, height
    scale S           gives the monitor the supported scale nearest S (its
                      layout mode decides whether X windows grow with it);
                      this tool's own session starts afresh
    stop-sharing      clicks the top bar's screen-sharing indicator, as a
                      user ends sharing: every screen cast and remote desktop
                      session ends, this tool's own too, which it then opens
                      anew (the top bar must not be covered: colours off)

Input and pictures go through Mutter's own D-Bus API (org.gnome.Mutter.
RemoteDesktop with a org.gnome.Mutter.ScreenCast session of this tool's own,
recording the monitor without the pointer), never through the portal or the
program under test. A picture is a fresh PipeWire connection to that stream
(GStreamer's pipewiresrc), so it shows what is on the screen when asked.

The colour blocks are those of tests/data/colour-blocks.txt, as the
background of scripts/wayland-session.sh shows them on sway's screen, scaled
to the monitor's size. The tool stops at once, saying why, when that file is
missing or broken.

The colour window takes the keyboard and goes above the windows open before
it, unless GNOME refuses it the keyboard because another window has it and
was used more recently; then it stays beneath that window. Show the blocks
first, then start the program under test.

The share dialog is found through the shell's org.gnome.Shell.Introspect,
which the shell answers only for the portal back ends' bus names: this tool
owns org.freedesktop.impl.portal.desktop.gtk, a back end the session does not
use. The dialog (xdg-desktop-portal-gnome 43) opens with the keyboard on its
"Remember this selection" box; Tab moves it to the first monitor, which
selects it, and Alt+S presses Share; Escape cancels.

Run with --colours, it is the colour window itself.
"""
import json
import os
import struct
import subprocess
import sys
import time
import zlib

try:
    import gi

    gi.require_version("Gio", "2.0")
    gi.require_version("Gst", "1.0")
    gi.require_version("Gdk", "4.0")
    gi.require_version("Gtk", "4.0")
    from gi.repository import Gdk, Gio, GLib, Gst
except (ImportError, ValueError) as error:
    print(f"gnome-tool: PyGObject with GStreamer and GTK 4 is missing ({error})", file=sys.stderr)
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import colour_blocks  # noqa: E402

try:
    BLOCKS = colour_blocks.load()
except colour_blocks.TableError as error:
    print(f"gnome-tool: {error}", file=sys.stderr)
    sys.exit(1)

# Seconds any one command may take: the shell answers in a fraction of a
# second on an idle machine, and may take many on a loaded one.
WAIT = 30
BTN_LEFT = 272
# The top bar's height and the colour of its screen-sharing indicator
# (gnome-shell 43's default theme).
TOP_BAR = 32
SHARING_INDICATOR = "CD9309"
# The portal dialog's window, by its application id.
DIALOG_CLASS = "xdg-desktop-portal-gnome"


def blocks(width, height):
    """The colour blocks on a width x height monitor: (x0, y0, x1, y1, colour),
    corners inclusive."""
    return colour_blocks.scaled(BLOCKS, width, height)


class Failure(Exception):
    pass


def wait_until(condition, what, seconds=WAIT):
    """condition()'s first true value, polled (D-Bus signals dispatched in
    between) for at most seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(what)
        if not context.iteration(False):
            time.sleep(0.02)


class Frame:
    """One picture of the monitor: width, height and RGBx rows."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"{x},{y} is off the {self.width}x{self.height} monitor")
        offset = (y * self.width + x) * 4
        return self.data[offset:offset + 3].hex().upper()

    def write_png(self, path):
        rgb = bytearray(self.width * self.height * 3)
        for channel in range(3):
            rgb[channel::3] = self.data[channel::4][:self.width * self.height]
        stride = self.width * 3
        rows = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body)))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(rows, 3)))
            f.write(chunk(b"IEND", b""))


class Mutter:
    """A remote desktop session of Mutter's with a screen cast of the monitor."""

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.session = self._call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                  "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)")[0]
        session_id = self._call("org.gnome.Mutter.RemoteDesktop", self.session,
                                "org.freedesktop.DBus.Properties", "Get",
                                ("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")),
                                "(v)")[0]
        cast = self._call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                          "org.gnome.Mutter.ScreenCast", "CreateSession",
                          ("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                          "(o)")[0]
        # The pointer stays out of the pictures (cursor-mode 0, hidden).
        self.stream = self._call("org.gnome.Mutter.ScreenCast", cast,
                                 "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                                 ("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})), "(o)")[0]
        nodes = []
        subscription = self.bus.signal_subscribe(
            "org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
            self.stream, None, Gio.DBusSignalFlags.NONE,
            lambda *args: nodes.append(args[5].unpack()[0]), None)
        self._input("Start")
        wait_until(lambda: nodes, "Mutter's screen cast stream never came")
        self.bus.signal_unsubscribe(subscription)
        self.node = nodes[0]
        # Mutter drops the first key event of a new remote desktop session:
        # a key no one acts on takes that place.
        self.key(["Shift_L"])

    def _call(self, name, path, interface, method, args, reply):
        parameters = GLib.Variant(*args) if args else None
        return self.bus.call_sync(name, path, interface, method, parameters,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, WAIT * 1000, None).unpack()

    def _input(self, method, *args):
        self._call("org.gnome.Mutter.RemoteDesktop", self.session,
                   "org.gnome.Mutter.RemoteDesktop.Session", method, args or None, None)

    def move(self, x, y):
        self._input("NotifyPointerMotionAbsolute", "(sdd)", (self.stream, float(x), float(y)))

    def button(self, pressed):
        self._input("NotifyPointerButton", "(ib)", (BTN_LEFT, pressed))

    def key(self, names):
        symbols = [keysym(name) for name in names]
        for symbol in symbols:
            self._input("NotifyKeyboardKeysym", "(ub)", (symbol, True))
        for symbol in reversed(symbols):
            self._input("NotifyKeyboardKeysym", "(ub)", (symbol, False))

    def scale(self, wanted):
        """Applies the monitor's supported scale nearest `wanted` for this
        session and waits until the shell reports it."""
        state = "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})"

        def current():
            return self._call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                              "org.gnome.Mutter.DisplayConfig", "GetCurrentState", None, state)

        serial, monitors, _, _ = current()
        connector = monitors[0][0][0]
        mode = next(m for m in monitors[0][1] if m[6].get("is-current"))
        scale = min(mode[5], key=lambda v: abs(v - wanted))
        self._call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                   "org.gnome.Mutter.DisplayConfig", "ApplyMonitorsConfig",
                   ("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, [(0, 0, scale, 0, True, [(connector, mode[0], {})])], {})),
                   None)
        wait_until(lambda: current()[2][0][2] == scale, f"the monitor did not take scale {scale}")
        # A monitor's new scale may end the casts of it: this session's own
        # starts afresh.
        try:
            self._input("Stop")
        except GLib.Error:
            pass
        self.__init__()

    def stop_sharing(self):
        """Presses the indicator and waits for this session's end; the
        button's release would go nowhere, and the end of the session
        releases what it pressed."""
        frame = self.frame()
        spots = [(x, y) for y in range(min(frame.height, TOP_BAR)) for x in range(frame.width)
                 if frame.pixel(x, y) == SHARING_INDICATOR]
        if not spots:
            raise Failure("the top bar shows no screen-sharing indicator")
        xs, ys = [x for x, _ in spots], [y for _, y in spots]
        closed = []
        subscription = self.bus.signal_subscribe(
            "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.RemoteDesktop.Session", "Closed",
            self.session, None, Gio.DBusSignalFlags.NONE, lambda *args: closed.append(True), None)
        self.move((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        self.button(True)
        wait_until(lambda: closed, "sharing did not end at a click on its indicator")
        self.bus.signal_unsubscribe(subscription)
        self.__init__()

    def frame(self):
        pipeline = Gst.parse_launch(
            f"pipewiresrc path={self.node} always-copy=true ! videoconvert ! "
            "video/x-raw,format=RGBx ! appsink name=sink sync=false max-buffers=1")
        pipeline.set_state(Gst.State.PLAYING)
        try:
            sample = pipeline.get_by_name("sink").emit("try-pull-sample", WAIT * Gst.SECOND)
            if sample is None:
                raise Failure("no picture came from Mutter's screen cast")
            structure = sample.get_caps().get_structure(0)
            width, height = structure.get_value("width"), structure.get_value("height")
            buffer = sample.get_buffer()
            data = buffer.extract_dup(0, buffer.get_size())
        finally:
            pipeline.set_state(Gst.State.NULL)
        if len(data) < width * height * 4:
            raise Failure(f"a {width}x{height} picture of {len(data)} bytes")
        return Frame(width, height, data)


def keysym(name):
    symbol = Gdk.keyval_from_name(name)
    if symbol in (0, 0xFFFFFF):
        try:
            symbol = int(name, 0)
        except ValueError:
            raise Failure(f"{name!r} is no key name") from None
    return symbol


class Shell:
    """What the shell says about its windows."""

    def __init__(self, bus):
        self.bus = bus
        Gio.bus_own_name_on_connection(bus, "org.freedesktop.impl.portal.desktop.gtk",
                                       Gio.BusNameOwnerFlags.NONE, None, None)

    def windows(self):
        # The shell learns of the name's owner asynchronously: it may refuse
        # the first calls (and all while another gnome-tool holds the name).
        def ask():
            try:
                return [self.bus.call_sync(
                    "org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect",
                    "org.gnome.Shell.Introspect", "GetWindows", None, GLib.VariantType("(a{ta{sv}})"),
                    Gio.DBusCallFlags.NONE, WAIT * 1000, None).unpack()[0]]
            except GLib.Error as error:
                if "AccessDenied" not in error.message:
                    raise Failure(f"GetWindows: {error.message}") from None
                return None
        found = wait_until(ask, "the shell will not list its windows to this tool")[0]
        return list(found.values())

    def dialog(self):
        """"shown", "waiting" or "none" for the share dialog."""
        dialogs = [w for w in self.windows() if w.get("wm-class") == DIALOG_CLASS]
        if not dialogs:
            return "none"
        return "shown" if any(w.get("has-focus") for w in dialogs) else "waiting"


class Colours:
    """The colour window, a process of its own. It is on the screen once more
    block centres show their block's colour than before it came, and gone
    once fewer do: windows may cover some blocks, and the screen beneath
    (the program under test) may show a block's colour too."""

    def __init__(self):
        self.process = None

    def show(self, mutter):
        if self.process is not None:
            return
        before = self.shown(mutter.frame())
        environment = dict(os.environ, GDK_BACKEND="wayland", GSK_RENDERER="cairo", GTK_A11Y="none")
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--colours"],
                                        stdin=subprocess.PIPE, env=environment)
        wait_until(lambda: self.shown(mutter.frame()) > before, "the colour blocks never showed")

    def hide(self, mutter):
        if self.process is None:
            return
        before = self.shown(mutter.frame())
        self.process.terminate()
        self.process.wait(WAIT)
        self.process = None
        if before:
            wait_until(lambda: self.shown(mutter.frame()) < before, "the colour blocks never went away")

    @staticmethod
    def shown(frame):
        """How many block centres show their block's colour."""
        return sum(frame.pixel((x0 + x1) // 2, (y0 + y1) // 2) == colour
                   for x0, y0, x1, y1, colour in blocks(frame.width, frame.height))


def colour_window():
    """Shows the colour blocks fullscreen until ended or its input closes."""
    gi.require_version("Graphene", "1.0")
    from gi.repository import Gdk, Graphene, Gtk

    class Blocks(Gtk.Widget):
        def do_snapshot(self, snapshot):
            for x0, y0, x1, y1, colour in blocks(self.get_width(), self.get_height()):
                rgba = Gdk.RGBA()
                rgba.parse("#" + colour)
                snapshot.append_color(rgba, Graphene.Rect().init(x0, y0, x1 - x0 + 1, y1 - y0 + 1))

    Gtk.init()
    window = Gtk.Window(title="tinquor colour blocks", decorated=False, child=Blocks())
    window.connect("close-request", lambda *_: True)
    window.fullscreen()
    window.present()
    loop = GLib.MainLoop()
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.HUP | GLib.IOCondition.IN, lambda *_: loop.quit())
    loop.run()


def serve():
    Gst.init(None)
    mutter = Mutter()
    shell = Shell(mutter.bus)
    colours = Colours()

    def answer_dialog(keys):
        """Waits for the share dialog to have the keyboard, sends it keys and
        waits for it to close. The dialog makes Share pressable only in an
        idle pass after the selection, so keys that come together can find
        it still disabled: they are sent again while the dialog stays."""
        sent = 0
        last = 0.0
        deadline = time.monotonic() + WAIT
        while True:
            state = shell.dialog()
            if state == "none" and sent:
                return
            now = time.monotonic()
            if now > deadline:
                raise Failure("the share dialog stays open" if sent else
                              f"no share dialog has the keyboard (dialog: {state})")
            if state == "shown" and now - last > 1:
                for names in keys:
                    mutter.key(names)
                sent += 1
                last = now
            time.sleep(0.05)

    def run(words):
        command, args = words[0], words[1:]
        if command == "move" and len(args) == 2:
            mutter.move(int(args[0]), int(args[1]))
        elif command in ("down", "up") and not args:
            mutter.button(command == "down")
        elif command == "click" and not args:
            mutter.button(True)
            mutter.button(False)
        elif command == "key" and len(args) == 1:
            mutter.key(args[0].split("+"))
        elif command == "shot" and len(args) == 1:
            mutter.frame().write_png(args[0])
        elif command == "pixel" and len(args) == 2:
            return mutter.frame().pixel(int(args[0]), int(args[1]))
        elif command == "colours" and args == ["on"]:
            colours.show(mutter)
        elif command == "colours" and args == ["off"]:
            colours.hide(mutter)
        elif command == "blocks" and not args:
            frame = mutter.frame()
            return " ".join(f"{x0},{y0},{x1},{y1},{c}" for x0, y0, x1, y1, c in
                            blocks(frame.width, frame.height))
        elif command == "dialog" and not args:
            return shell.dialog()
        elif command == "share" and not args:
            answer_dialog([["Tab"], ["Alt_L", "s"]])
        elif command == "refuse" and not args:
            answer_dialog([["Escape"]])
        elif command == "scale" and len(args) == 1:
            mutter.scale(float(args[0]))
        elif command == "stop-sharing" and not args:
            mutter.stop_sharing()
        elif command == "windows" and not args:
            return json.dumps(shell.windows())
        else:
            raise Failure(f"unknown command {' '.join(words)!r}")
        return None

    try:
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            try:
                value = run(words)
                print("ok" if value is None else f"ok {value}", flush=True)
            except (Failure, ValueError, GLib.Error) as error:
                print(f"error: {error}", flush=True)
    finally:
        if colours.process is not None:
            colours.process.terminate()
            colours.process.wait(WAIT)


if __name__ == "__main__":
    if sys.argv[1:] == ["--colours"]:
        colour_window()
    else:
        serve()
