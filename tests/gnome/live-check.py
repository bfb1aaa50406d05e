#!/usr/bin/python3
"""The program on a GNOME desktop (scripts/gnome-session.sh), started as a
user starts it, with the session's tool (TINQUOR_GNOME_TOOL) as the user's
hand and eyes and the program named by TINQUOR_EXE:

- at start it asks for a screen cast; the share dialog is answered; then its
  swatch and zoom view follow the pointer over blocks of known colours,
  each exactly;
- the pick: the pick button, a click on a block, and the editor's gradient
  bars run through that block's colour;
- started again, the kept restore token brings no dialog, and it follows;
- with the cast refused, the swatch shows no colour of the desktop.
"""
import os
import subprocess
import sys
import time

from checks import WAIT, Tool, check, failures

# Where the window's parts stand in its client area.
SWATCH = (155 + 29, 120 + 50)        # the magnifier panel's middle
ZOOM = (8 + 30, 121 + 30)            # inside the zoom view, off its crosshair
PICK_BUTTON = (152 + 24, 344 + 16)
RED_BAR = (18, 50)                   # the red gradient bar, its left end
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
        out = subprocess.run(["xwininfo", "-name", "Tinquor 1.0"], capture_output=True, text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return None
    x = [line.split(":")[1] for line in out.splitlines() if "Absolute upper-left X" in line]
    y = [line.split(":")[1] for line in out.splitlines() if "Absolute upper-left Y" in line]
    return (int(x[0]), int(y[0])) if x and y else None


class Program:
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
        return self.corner[0] + point[0], self.corner[1] + point[1]

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def spots(tool):
    """A point inside each of three blocks outside the window, and its colour."""
    chosen = []
    for block in tool("blocks").split():
        x0, y0, x1, y1, colour = block.split(",")
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        if x1 < 240 or x0 > 783 or y1 < 160:
            chosen.append(((x0 + x1) // 2, (y0 + y1) // 2, colour))
    return [chosen[0], chosen[5], chosen[2]]


def follows(tool, program, spot_list):
    """Moves over each spot; the spots whose colour the swatch or the zoom
    view (enlarging the block around the pointer) did not show."""
    missed = []
    for x, y, colour in spot_list:
        tool(f"move {x} {y}")
        for name, point in (("swatch", SWATCH), ("zoom", ZOOM)):
            px, py = program.at(point)
            if not wait_until(lambda: tool(f"pixel {px} {py}") == colour, 5):
                missed.append((name, x, y, colour, tool(f"pixel {px} {py}")))
    return missed


def main():
    for name in ("TINQUOR_GNOME_TOOL", "TINQUOR_EXE"):
        if not os.environ.get(name):
            print(f"live-check: {name} is not set", file=sys.stderr)
            return 1
    tool = Tool(os.environ["TINQUOR_GNOME_TOOL"])
    tool("colours on")
    spot_list = spots(tool)

    # First start: the share dialog, then live following.
    program = Program()
    tool("share")
    missed = follows(tool, program, spot_list)
    check(not missed, f"the swatch did not follow the pointer: {missed}")
    check(os.path.exists(TOKEN), "no restore token was kept")

    # A pick through the overlay.
    bx, by = program.at(PICK_BUTTON)
    tool(f"move {bx} {by}")
    time.sleep(0.3)
    tool("click")
    time.sleep(1.0)
    x, y, colour = spot_list[1]
    tool(f"move {x} {y}")
    time.sleep(0.3)
    tool("click")
    rx, ry = program.at(RED_BAR)
    expected = "00" + colour[2:]
    check(wait_until(lambda: tool(f"pixel {rx} {ry}") == expected, 5),
          f"after a pick of #{colour} the red bar starts at #{tool(f'pixel {rx} {ry}')}, not #{expected}")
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
    x, y, colour = spot_list[0]
    tool(f"move {x} {y}")
    time.sleep(1.0)
    sx, sy = program.at(SWATCH)
    shown = tool(f"pixel {sx} {sy}")
    check(shown not in [c for _, _, c in spot_list] and shown not in ("FFFFFF", "000000"),
          f"refused, the swatch shows #{shown}")
    program.stop()

    tool("colours off")
    tool.process.stdin.close()
    tool.process.wait(WAIT)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
