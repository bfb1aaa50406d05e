#!/usr/bin/python3
"""Checks the headless sway session of scripts/wayland-session.sh, run inside it:

- the screen shows exactly the documented background, with the pointer on it
  (the cursor theme draws nothing);
- the portal's PickColor, answered by clicking slurp's overlay with
  tinquor-test-pointer, returns the colour of the clicked pixel, exactly that
  pixel's and not a neighbour's;
- a picker closed without a click answers with no colour.
"""
import os
import signal
import subprocess
import sys
import time

try:
    import gi

    gi.require_version("Gio", "2.0")
    from gi.repository import Gio  # noqa: F401 (without PyGObject the check is skipped)
except (ImportError, ValueError) as error:
    print(f"rig-check: PyGObject is missing ({error})", file=sys.stderr)
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import colour_blocks  # noqa: E402
from portal_requests import Portal  # noqa: E402
from session_checks import WAIT, Tool, check, failures  # noqa: E402

WIDTH, HEIGHT = colour_blocks.WIDTH, colour_blocks.HEIGHT
# x0, y0, x1, y1 (inclusive) and colour of each background block.
BLOCKS = colour_blocks.load()


def grab(*options):
    """Width, height and RGB bytes of what grim reads from the screen."""
    ppm = subprocess.run(["grim", *options, "-t", "ppm", "-"],
                         capture_output=True, check=True, timeout=WAIT).stdout
    _, size, _, pixels = ppm.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, pixels


def pixel(x, y):
    return grab("-g", f"{x},{y} 1x1")[2].hex().upper()


def colour_at(x, y):
    return colour_blocks.colour_at(BLOCKS, x, y)


def wait_until(condition, what):
    deadline = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.01)


def slurp_processes():
    """slurp processes of this session (known by its runtime folder)."""
    mine = f"XDG_RUNTIME_DIR={os.environ['XDG_RUNTIME_DIR']}".encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm", "rb") as f:
                if f.read().strip() != b"slurp":
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if mine in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            pass
    return found


def pick_color(portal, x, y, answer):
    """PickColor: waits for slurp's overlay over (x, y), lets answer() act on
    it, and returns the Response's code and colour once the overlay is gone."""
    background = colour_at(x, y)

    def act():
        # slurp tints the whole screen while it waits for the click.
        wait_until(lambda: pixel(x, y) != background, "slurp's overlay never showed")
        answer()

    code, colour = portal.pick_color(act, again=False)
    wait_until(lambda: pixel(x, y) == background, "slurp's overlay never went away")
    return code, colour


def main():
    if not os.environ.get("TINQUOR_TEST_POINTER"):
        print("rig-check: TINQUOR_TEST_POINTER does not name tinquor-test-pointer", file=sys.stderr)
        return 1
    pointer = Tool(os.environ["TINQUOR_TEST_POINTER"])
    portal = Portal()

    # The pointer sits inside a block while the whole screen is compared.
    pointer("move 100 100")
    width, height, pixels = grab()
    check((width, height) == (WIDTH, HEIGHT), f"the screen is {width}x{height}")
    for x0, y0, x1, y1, colour in BLOCKS:
        expected = bytes.fromhex(colour) * (x1 - x0 + 1)
        wrong = [y for y in range(y0, y1 + 1)
                 if pixels[(y * width + x0) * 3:(y * width + x1 + 1) * 3] != expected]
        check(not wrong, f"block {x0},{y0}-{x1},{y1} is not all #{colour} (rows {wrong[:5]}...)")

    # Corners of two blocks with other colours to the right and below
    # (239,383) and to the left and above (784,576): a pointer one pixel off
    # in any direction picks another colour.
    for x, y in ((239, 383), (784, 576)):
        def click():
            pointer(f"move {x} {y}")
            pointer("click")
        code, got = pick_color(portal, x, y, click)
        check(code == 0 and got == colour_at(x, y),
              f"PickColor at {x},{y}: response {code}, colour {got}, not #{colour_at(x, y)}")

    # The user closes the picker (slurp ends) without clicking.
    def close_picker():
        pids = slurp_processes()
        check(pids, "no slurp of this session runs")
        for pid in pids:
            os.kill(pid, signal.SIGTERM)
    code, got = pick_color(portal, 600, 700, close_picker)
    check(code == 2 and got is None, f"closed picker: response {code}, colour {got}, not 2 and no colour")

    check(pointer.finish(), "tinquor-test-pointer did not end cleanly")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
