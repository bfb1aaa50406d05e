#!/usr/bin/python3
"""The program on a GNOME desktop (scripts/gnome-session.sh), started as a
user starts it, with the session's tool (TINQUOR_GNOME_TOOL) as the user's
hand and eyes and the program named by TINQUOR_EXE:

- at start it asks for a screen cast; the share dialog is answered; then its
  swatch and zoom view follow the pointer over blocks of known colours,
  each exactly;
- a pick of each block: the pick button, a click on the block; the editor's
  gradient bars run through the block's colour and the copy commands put its
  readouts on the clipboard;
- a cancelled pick: Escape gives the editor its colour back, and the swatch
  goes on following;
- sharing ended from the top bar: the swatch shows no colour of the desktop
  any more, and the pick button starts the cast again;
- started again, the kept restore token brings no dialog, and it follows;
- with the cast refused, the swatch shows no colour of the desktop.

With TINQUOR_GNOME_SCALE set, the monitor takes that scale first and the
check ends after the picks: following and picking at that scale.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from session_checks import WAIT, Tool, check, environment_has, failures  # noqa: E402

# Where the window's parts stand in its client area.
SWATCH = (155 + 29, 120 + 50)        # the magnifier panel's middle
ZOOM = (8 + 30, 121 + 30)            # inside the zoom view, off its crosshair
PICK_BUTTON = (152 + 24, 344 + 16)
RED_BAR = (18, 50)                   # the red gradient bar, its left end
COPY_MENU = (94, 8)                  # "Copy To ClipBoard" in the menu bar
COPY_ITEMS = {"Copy HTML": (101, 28), "Delphi": (87, 50), "Red Green Blue": (114, 72)}
TOKEN = os.path.join(os.environ.get("XDG_CONFIG_HOME", ""), "tinquor", "screen-cast-token")

def wait_until(condition, seconds=WAIT):
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


def window_corner():
    """The client area's corner of the program's window (an Xwayland window,
    whose X coordinates are the desktop's)."""
    try:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"^Tinquor [0-9.]+$"],
                               capture_output=True, text=True, timeout=5).stdout.split()
        if not found:
            return None
        out = subprocess.run(["xwininfo", "-id", found[0]], capture_output=True, text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return None
    x = [line.split(":")[1] for line in out.splitlines() if "Absolute upper-left X" in line]
    y = [line.split(":")[1] for line in out.splitlines() if "Absolute upper-left Y" in line]
    return (int(x[0]), int(y[0])) if x and y else None


def desktop_factor(tool):
    """Monitor pixels to an X pixel: more than 1 where the desktop enlarges X
    windows (a logical layout at a scale above 1)."""
    width = max(int(block.split(",")[2]) for block in tool("blocks").split()) + 1
    out = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, timeout=5).stdout
    root = [int(line.split(":")[1]) for line in out.splitlines() if line.strip().startswith("Width:")]
    return width / root[0]


class Program:
    factor = 1.0  # desktop_factor(), once the session's scale is set

    def __init__(self):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        self.process = subprocess.Popen([os.environ["TINQUOR_EXE"]], env=env)
        self.corner = wait_until(window_corner)
        if not self.corner:
            raise RuntimeError("the program's window did not appear")

    def at(self, point):
        # Asked afresh: the window manager may still be placing the window.
        self.corner = window_corner() or self.corner
        f = Program.factor
        return int((self.corner[0] + point[0] + 0.5) * f), int((self.corner[1] + point[1] + 0.5) * f)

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
    mx0, my0, mx1, _, _ = next(b for b in blocks if b[4] == "46505A")
    chosen = [((x0 + x1) // 2, (y0 + y1) // 2, colour) for x0, y0, x1, y1, colour in blocks
              if x1 < mx0 or x0 > mx1 or y1 < my0]
    return [chosen[0], chosen[5], chosen[2]]


def follows(tool, program, spot_list):
    """Moves over each spot; the spots whose colour the swatch or the zoom
    view (enlarging the block around the pointer) did not show."""
    missed = []
    for x, y, colour in spot_list:
        tool(f"move {x} {y}")
        for name, point in (("swatch", SWATCH), ("zoom", ZOOM)):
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
    time.sleep(1.0)
    sx, sy = program.at(SWATCH)
    shown = tool(f"pixel {sx} {sy}")
    check(shown not in [c for _, _, c in spot_list] and shown not in ("FFFFFF", "000000"),
          f"{when}, the swatch shows #{shown}")


def click_at(tool, program, point):
    x, y = program.at(point)
    tool(f"move {x} {y}")
    time.sleep(0.3)
    tool("click")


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
    click_at(tool, program, COPY_MENU)
    time.sleep(0.5)
    click_at(tool, program, COPY_ITEMS[item])
    return wait_until(lambda: (lambda text: text if text != before else None)(clipboard()), 3) or before


def red_bar_starts(tool, program):
    rx, ry = program.at(RED_BAR)
    return tool(f"pixel {rx} {ry}")


def pick(tool, program, spot):
    """The pick button, then a click on the spot; the red bar's start
    colour once it shows the spot's green and blue, or what it shows."""
    click_at(tool, program, PICK_BUTTON)
    time.sleep(1.0)
    x, y, colour = spot
    tool(f"move {x} {y}")
    time.sleep(0.3)
    tool("click")
    expected = "00" + colour[2:]
    # An enlarged window is smoothed: its bar's end is a blend, never exact.
    if Program.factor == 1 and wait_until(lambda: red_bar_starts(tool, program) == expected, 5):
        return expected
    time.sleep(0.5)
    return red_bar_starts(tool, program)


def main():
    if not environment_has("live-check", "TINQUOR_GNOME_TOOL", "TINQUOR_EXE"):
        return 1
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

    if scale:
        program.stop()
        return finish(tool)

    # A cancelled pick: the editor's colour comes back, and following goes on.
    last = spot_list[-1][2]
    click_at(tool, program, PICK_BUTTON)
    time.sleep(1.0)
    x, y, colour = spot_list[0]
    tool(f"move {x} {y}")
    time.sleep(0.5)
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
    click_at(tool, program, PICK_BUTTON)
    if wait_until(lambda: tool("dialog") != "none", 3):
        tool("share")
    missed = follows(tool, program, spot_list[:2])
    check(not missed, f"offered again, the swatch did not follow: {missed}")
    program.stop()

    # Started again: no dialog, and it follows at once.
    program = Program()
    time.sleep(1.5)
    check(tool("dialog") == "none", "the share dialog came back although the token was kept")
    missed = follows(tool, program, spot_list[:2])
    check(not missed, f"restored, the swatch did not follow: {missed}")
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
