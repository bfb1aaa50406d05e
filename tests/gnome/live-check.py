#!/usr/bin/python3
"""The program on a GNOME desktop (scripts/gnome-session.sh), started as a
user starts it, with the session's tool (TINQUOR_GNOME_TOOL) as the user's
hand and eyes and the program named by TINQUOR_EXE:

- at start it asks for a screen cast; the share dialog is answered; then its
  swatch and zoom view follow the pointer over blocks of known colours,
  each exactly;
- a pick of each block: the pick button, a click on the block; the editor's
  gradient bars run through the block's colour and the copy commands put its
  readouts on the clipboard; a click made at once after the overlay opens,
  or after the pointer jumps to another block, picks the block clicked;
- a cancelled pick: Escape gives the editor its colour back, and the swatch
  goes on following;
- sharing ended from the top bar: the swatch shows no colour of the desktop
  any more, and the pick button starts the cast again;
- started again, the kept restore token brings no dialog, and it follows;
- with the cast refused, the swatch shows no colour of the desktop.

With TINQUOR_GNOME_SCALE set, the monitor takes that scale first and the
check ends after the picks: following and picking at that scale.

Where the window's parts stand comes from the program itself
(tinquor-window-layout, named by TINQUOR_WINDOW_LAYOUT), as the sway suite
takes it; each step waits for what it needs to see (the window, the pick
overlay, the menu, the swatch showing a colour) rather than for a set time.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from session_checks import WAIT, Tool, check, environment_has, failures  # noqa: E402

TOKEN = os.path.join(os.environ.get("XDG_CONFIG_HOME", ""), "tinquor", "screen-cast-token")
# How long the program's window may take to appear: seconds on an idle
# machine, more on a loaded one.
START = 60


def wait_until(condition, seconds=WAIT):
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


def run(*command):
    """A tool's output, or None when it fails or hangs."""
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout if done.returncode == 0 else None


class Layout:
    """Where the window's parts stand in its client area, as the program
    lays them out (tinquor-window-layout): the points the check looks at
    and clicks."""

    def __init__(self):
        # The same window, built and never shown on the session's X server
        # (the program's own fonts and style), asking nothing of the desktop.
        env = dict(os.environ, XDG_SESSION_TYPE="x11",
                   QT_QPA_PLATFORM="xcb" if os.environ.get("DISPLAY") else "offscreen")
        env.pop("WAYLAND_DISPLAY", None)
        with tempfile.TemporaryDirectory() as config:
            env["XDG_CONFIG_HOME"] = config
            out = subprocess.run([os.environ["TINQUOR_WINDOW_LAYOUT"]], env=env, capture_output=True,
                                 text=True, timeout=START, check=True).stdout
        parts = json.loads(out)

        def centre(rect):
            x, y, w, h = rect
            return x + w // 2, y + h // 2

        self.swatch = centre(parts["swatch"])                    # the magnifier panel's middle
        x, y, w, h = parts["zoom"]
        self.zoom = (x + w // 4, y + h // 4)                     # inside the zoom view, off its crosshair
        self.pick_button = centre(parts["pick_button"])
        x, y, _, _ = parts["red_bar"]
        self.red_bar = (x, y + 3)                                # the red gradient bar, its left end
        self.copy_menu = centre(parts["copy_menu"])              # "Copy To ClipBoard" in the menu bar
        self.copy_items = {name: centre(r) for name, r in parts["copy_items"].items()}  # in the popup
        self.background = tuple(parts["background"])             # the window's own colour


_layout = None


def layout():
    """The window's Layout, asked of the program once."""
    global _layout
    if _layout is None:
        _layout = Layout()
    return _layout


def visible_windows(*criteria):
    """The ids of the visible X windows xdotool finds by the criteria."""
    out = run("xdotool", "search", "--onlyvisible", *criteria)
    return out.split() if out else []


def corner_of(window):
    """The top-left corner of an X window's client area (Xwayland's X
    coordinates are the desktop's), or None."""
    out = run("xwininfo", "-id", window) or ""
    x = re.search(r"Absolute upper-left X:\s+(-?\d+)", out)
    y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", out)
    return (int(x.group(1)), int(y.group(1))) if x and y else None


def overlay_up():
    """Whether the pick overlay is on the screen."""
    return bool(visible_windows("--name", r"^Pick a color\.\.\.$"))


def desktop_factor(tool):
    """Monitor pixels to an X pixel: more than 1 where the desktop enlarges X
    windows (a logical layout at a scale above 1)."""
    width = max(int(block.split(",")[2]) for block in tool("blocks").split()) + 1
    out = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, timeout=5).stdout
    root = [int(line.split(":")[1]) for line in out.splitlines() if line.strip().startswith("Width:")]
    return width / root[0]


def on_monitor(x, y):
    """The monitor pixel that shows X pixel (x, y)."""
    f = Program.factor
    return int((x + 0.5) * f), int((y + 0.5) * f)


def pointer_is_at(x, y):
    """Whether the X server has the pointer on X pixel (x, y), give or take
    the rounding of an enlarged desktop."""
    out = run("xdotool", "getmouselocation", "--shell") or ""
    at = dict(re.findall(r"^([XY])=(-?\d+)$", out, re.MULTILINE))
    return "X" in at and abs(int(at["X"]) - x) <= 1 and abs(int(at["Y"]) - y) <= 1


class Program:
    factor = 1.0  # desktop_factor(), once the session's scale is set

    def __init__(self):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        self.process = subprocess.Popen([os.environ["TINQUOR_EXE"]], env=env)
        # Found by its first title, then known by its id (a pick retitles it).
        self.window = wait_until(lambda: next(iter(visible_windows("--name", r"^Tinquor [0-9.]+$")), None), START)
        self.corner = self.window and wait_until(lambda: corner_of(self.window))
        if not self.corner:
            raise RuntimeError("the program's window did not appear")

    def x_point(self, point):
        """A point of the client area as an X pixel."""
        # Asked afresh: the window manager may still be placing the window.
        self.corner = corner_of(self.window) or self.corner
        return self.corner[0] + point[0], self.corner[1] + point[1]

    def at(self, point):
        """A point of the client area as a monitor pixel."""
        return on_monitor(*self.x_point(point))

    def popup(self):
        """The corner of the program's open menu, or None."""
        for window in visible_windows("--pid", str(self.process.pid)):
            if window != self.window:
                corner = corner_of(window)
                if corner:
                    return corner
        return None

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def spots(tool):
    """A point inside each of three blocks outside the window (those beside
    and above the grey middle, where the window opens), and its colour."""
    blocks = [[int(v) for v in b.split(",")[:4]] + [b.split(",")[4]] for b in tool("blocks").split()]
    cx, cy = (max(b[2] for b in blocks) + 1) // 2, (max(b[3] for b in blocks) + 1) // 2
    mx0, my0, mx1, _, _ = next(b for b in blocks if b[0] <= cx <= b[2] and b[1] <= cy <= b[3])
    chosen = [((x0 + x1) // 2, (y0 + y1) // 2, colour) for x0, y0, x1, y1, colour in blocks
              if x1 < mx0 or x0 > mx1 or y1 < my0]
    return [chosen[0], chosen[5], chosen[2]]


def swatch_shows(tool, program, colour):
    """Waits until the swatch shows the colour; whether it did."""
    sx, sy = program.at(layout().swatch)
    return wait_until(lambda: tool(f"pixel {sx} {sy}") == colour)


def follows(tool, program, spot_list):
    """Moves over each spot; the spots whose colour the swatch or the zoom
    view (enlarging the block around the pointer) did not show."""
    missed = []
    for x, y, colour in spot_list:
        tool(f"move {x} {y}")
        for name, point in (("swatch", layout().swatch), ("zoom", layout().zoom)):
            px, py = program.at(point)
            # The first spot after a cast starts waits for its first picture,
            # which a slow machine (a sanitizer build) may take seconds to get.
            if not wait_until(lambda: tool(f"pixel {px} {py}") == colour):
                missed.append((name, x, y, colour, tool(f"pixel {px} {py}")))
    return missed


def shows_no_desktop_colour(tool, program, spot_list, when):
    """With the pointer over a block, the swatch shows neither its colour nor
    a made-up white or black."""
    x, y, _ = spot_list[0]
    tool(f"move {x} {y}")
    sx, sy = program.at(layout().swatch)
    bx, by = program.at(layout().background)
    # Reading nothing, the window gives its swatch its own colour.
    wait_until(lambda: tool(f"pixel {sx} {sy}") == tool(f"pixel {bx} {by}"))
    shown = tool(f"pixel {sx} {sy}")
    check(shown not in [c for _, _, c in spot_list] and shown not in ("FFFFFF", "000000"),
          f"{when}, the swatch shows #{shown}")


def click_x(tool, x, y):
    """Clicks X pixel (x, y), once the X server has the pointer there."""
    mx, my = on_monitor(x, y)
    tool(f"move {mx} {my}")
    wait_until(lambda: pointer_is_at(x, y))
    tool("click")


def click_at(tool, program, point):
    click_x(tool, *program.x_point(point))


def clipboard():
    """The clipboard's text as another X client reads it."""
    try:
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return None


def copied(tool, program, item):
    """What the copy command item puts on the clipboard, chosen from the menu
    with the pointer."""
    before = clipboard()
    click_at(tool, program, layout().copy_menu)
    menu = wait_until(program.popup)
    if not menu:
        return f"nothing: the menu did not open for {item}"
    x, y = layout().copy_items[item]
    click_x(tool, menu[0] + x, menu[1] + y)
    return wait_until(lambda: (lambda text: text if text != before else None)(clipboard()), 3) or before


def red_bar_starts(tool, program):
    rx, ry = program.at(layout().red_bar)
    return tool(f"pixel {rx} {ry}")


def start_pick(tool, program):
    """The pick button; waits for the overlay."""
    click_at(tool, program, layout().pick_button)
    wait_until(overlay_up)


def point_during_pick(tool, program, spot):
    """Moves the pointer onto the spot during a pick and waits until the
    program can take its colour: the X server has the pointer there (the
    overlay, an X window, has that move before any click or key that comes
    next), the overlay shows the spot's colour there (a moment after it maps,
    the screen shows the overlay not yet painted, and so do the program's
    pictures of it), and the window follows it there. The window's parts show
    on the overlay only where its picture of them is current, so the last
    wait may come to its end with the pick still right."""
    x, y, colour = spot
    tool(f"move {x} {y}")
    wait_until(lambda: pointer_is_at(int(x / Program.factor), int(y / Program.factor)))
    wait_until(lambda: tool(f"pixel {x} {y}") == colour)
    swatch_shows(tool, program, colour)


def pick(tool, program, spot):
    """The pick button, then a click on the spot; the red bar's start
    colour once it shows the spot's green and blue, or what it shows."""
    start_pick(tool, program)
    point_during_pick(tool, program, spot)
    tool("click")
    wait_until(lambda: not overlay_up())
    expected = "00" + spot[2][2:]
    # An enlarged window is smoothed: its bar's end is a blend, never exact.
    if Program.factor == 1 and wait_until(lambda: red_bar_starts(tool, program) == expected, 5):
        return expected
    return red_bar_starts(tool, program)


def main():
    if not environment_has("live-check", "TINQUOR_GNOME_TOOL", "TINQUOR_EXE", "TINQUOR_WINDOW_LAYOUT"):
        return 1
    layout()
    tool = Tool(os.environ["TINQUOR_GNOME_TOOL"])
    scale = os.environ.get("TINQUOR_GNOME_SCALE")
    if scale:
        tool(f"scale {scale}")
    tool("colours on")
    spot_list = spots(tool)
    Program.factor = desktop_factor(tool)

    # First start: the share dialog, then live following.
    program = Program()
    tool("share")
    missed = follows(tool, program, spot_list)
    check(not missed, f"the swatch did not follow the pointer: {missed}")
    check(os.path.exists(TOKEN), "no restore token was kept")

    # A pick of each block, and the readouts of the picked colour.
    for spot in spot_list:
        colour = spot[2]
        r, g, b = (int(colour[i:i + 2], 16) for i in (0, 2, 4))
        starts = pick(tool, program, spot)
        # An enlarged window is smoothed: its bar's end is a blend, so there
        # only the copied texts below tell what was picked.
        if Program.factor == 1:
            check(starts == "00" + colour[2:], f"after a pick of #{colour} the red bar starts at #{starts}")
        for item, text in (("Delphi", f"$00{colour[4:]}{colour[2:4]}{colour[:2]}     "),
                           ("Red Green Blue", f"{r}, {g}, {b}     "),
                           ("Copy HTML", f"#{colour}")):
            got = copied(tool, program, item)
            check(got == text, f"after a pick of #{colour}, {item} copied {got!r}, not {text!r}")

    # Clicks made at once: right after the overlay opens, and right after a
    # jump from one block to another, before the cast's pictures have the
    # pointer there. Each picks the block clicked; the last spot's, so the
    # editor ends as the picks above left it.
    last_spot = spot_list[-1]
    for jump in (False, True):
        start_pick(tool, program)
        if jump:
            point_during_pick(tool, program, spot_list[0])
        tool(f"move {last_spot[0]} {last_spot[1]}")
        tool("click")
        wait_until(lambda: not overlay_up())
        got = copied(tool, program, "Copy HTML")
        when = "right after a jump" if jump else "right after the overlay opened"
        check(got == f"#{last_spot[2]}", f"a click made {when} picked {got!r}, not #{last_spot[2]}")

    if scale:
        program.stop()
        return finish(tool)

    # A cancelled pick: the editor's colour comes back, and following goes on.
    last = spot_list[-1][2]
    start_pick(tool, program)
    point_during_pick(tool, program, spot_list[0])
    tool("key Escape")
    check(wait_until(lambda: red_bar_starts(tool, program) == "00" + last[2:], 5),
          f"after a cancel the red bar starts at #{red_bar_starts(tool, program)}, not #00{last[2:]}")
    missed = follows(tool, program, spot_list[1:2])
    check(not missed, f"after a cancel the swatch did not follow: {missed}")

    # Sharing ended from the top bar: nothing of the desktop shows; the pick
    # button offers the cast again.
    tool("colours off")
    tool("stop-sharing")
    tool("colours on")
    shows_no_desktop_colour(tool, program, spot_list, "sharing ended")
    click_at(tool, program, layout().pick_button)
    if wait_until(lambda: tool("dialog") != "none", 3):
        tool("share")
    missed = follows(tool, program, spot_list[:2])
    check(not missed, f"offered again, the swatch did not follow: {missed}")
    program.stop()

    # Started again: it follows at once, and no dialog came.
    program = Program()
    missed = follows(tool, program, spot_list[:2])
    check(not missed, f"restored, the swatch did not follow: {missed}")
    check(tool("dialog") == "none", "the share dialog came back although the token was kept")
    program.stop()

    # Refused: no colour of the desktop in the swatch.
    os.remove(TOKEN)
    program = Program()
    tool("refuse")
    shows_no_desktop_colour(tool, program, spot_list, "refused")
    program.stop()

    return finish(tool)


def finish(tool):
    tool("colours off")
    tool.finish()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
