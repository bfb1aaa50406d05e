#!/usr/bin/python3
"""Checks the headless GNOME session of scripts/gnome-session.sh, run inside
it, with the tools the tests drive it by (gnome-tool.py and
tinquor-cast-pointer, named by TINQUOR_GNOME_TOOL and TINQUOR_CAST_POINTER):

- the colour blocks show exactly as the tool lists them, every pixel of the
  tool's picture and single pixels on both sides of block edges, and go
  away again;
- the tool's pointer moves and clicks: the shell's colour picker (the
  portal's PickColor) gives the colour of the corner pixel clicked;
- a screen cast asked of the portal as the program asks it (the monitor,
  the pointer as metadata, kept until revoked) shows GNOME's share dialog,
  which the tool's "share" answers; the cast's PipeWire stream carries
  pictures and the pointer where the tool moved it;
- "refuse" cancels the dialog, and the restore token of the shared cast
  starts a new cast without any dialog.
"""
import os
import select
import struct
import subprocess
import sys
import time
import zlib

try:
    import gi

    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
except (ImportError, ValueError) as error:
    print(f"rig-check: PyGObject is missing ({error})", file=sys.stderr)
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from portal_requests import Portal  # noqa: E402
from session_checks import WAIT, Tool, check, environment_has, failures  # noqa: E402


def read_png(path):
    """Width, height and RGB bytes of an 8-bit RGB PNG without interlacing
    whose rows are all unfiltered (as the tool writes them)."""
    with open(path, "rb") as f:
        data = f.read()
    position, chunks = 8, {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunks[kind] = chunks.get(kind, b"") + data[position + 8:position + 8 + length]
        position += length + 12
    width, height = struct.unpack(">II", chunks[b"IHDR"][:8])
    rows = zlib.decompress(chunks[b"IDAT"])
    stride = width * 3 + 1
    if any(rows[y * stride] != 0 for y in range(height)):
        raise ValueError(f"{path} has filtered rows")
    return width, height, b"".join(rows[y * stride + 1:(y + 1) * stride] for y in range(height))


class CastPortal(Portal):
    """The portal's ScreenCast and Screenshot, asked as the program asks them."""

    def start_cast(self, restore_token=None, act=None):
        """A cast of the monitor with the pointer as metadata, kept until
        revoked: the Start Response's code and results, and the session."""
        code, results = self.request("CreateSession", "(a{sv})", (), {
            "session_handle_token": GLib.Variant("s", f"rigchecksession{self.count}")})
        if code != 0:
            raise RuntimeError(f"CreateSession gave {code}")
        session = results["session_handle"]
        options = {"types": GLib.Variant("u", 1), "cursor_mode": GLib.Variant("u", 4),
                   "persist_mode": GLib.Variant("u", 2)}
        if restore_token:
            options["restore_token"] = GLib.Variant("s", restore_token)
        code, _ = self.request("SelectSources", "(oa{sv})", (session,), options)
        if code != 0:
            raise RuntimeError(f"SelectSources gave {code}")
        code, results = self.request("Start", "(osa{sv})", (session, ""), {}, act)
        return code, results, session

    def pipewire_fd(self, session):
        reply, fds = self._call("OpenPipeWireRemote",
                                GLib.Variant("(oa{sv})", (session, {})), "(h)")
        return fds.steal_fds()[reply.unpack()[0]]

    def close(self, session):
        self.bus.call_sync("org.freedesktop.portal.Desktop", session, "org.freedesktop.portal.Session",
                           "Close", None, None, Gio.DBusCallFlags.NONE, WAIT * 1000, None)


class Probe:
    """tinquor-cast-pointer on a cast's stream, read line by line."""

    def __init__(self, fd, node):
        self.process = subprocess.Popen([os.environ["TINQUOR_CAST_POINTER"], str(fd), str(node)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, pass_fds=[fd])
        self.pending = b""

    def wait_for(self, wanted):
        """Reads lines until one is wanted (True), or gives up after WAIT
        seconds or at the end of the output (False)."""
        deadline = time.monotonic() + WAIT
        out = self.process.stdout.fileno()
        while time.monotonic() < deadline:
            if select.select([out], [], [], 0.1)[0]:
                chunk = os.read(out, 65536)
                if not chunk:
                    return False
                *lines, self.pending = (self.pending + chunk).split(b"\n")
                if wanted.encode() in lines:
                    return True
        return False

    def stop(self):
        self.process.stdin.close()
        self.process.stdout.close()
        return self.process.wait(WAIT)


def check_colours(tool):
    tool("colours on")
    listed = [item.split(",") for item in tool("blocks").split()]
    blocks = [(int(x0), int(y0), int(x1), int(y1), colour) for x0, y0, x1, y1, colour in listed]
    check(len(blocks) == 13, f"the tool lists {len(blocks)} blocks")

    path = os.path.join(os.environ["TMPDIR"], "rig-check.png")
    tool(f"shot {path}")
    width, height, pixels = read_png(path)
    size = os.environ["TINQUOR_GNOME_MONITOR"]
    check(f"{width}x{height}" == size, f"the picture is {width}x{height}, the monitor {size}")
    covered = 0
    for x0, y0, x1, y1, colour in blocks:
        expected = bytes.fromhex(colour) * (x1 - x0 + 1)
        wrong = [y for y in range(y0, y1 + 1)
                 if pixels[(y * width + x0) * 3:(y * width + x1 + 1) * 3] != expected]
        check(not wrong, f"block {x0},{y0}-{x1},{y1} is not all #{colour} (rows {wrong[:5]}...)")
        covered += (x1 - x0 + 1) * (y1 - y0 + 1)
    check(covered == width * height, f"the blocks cover {covered} of {width * height} pixels")

    # Both sides of a corner where blocks meet, pixel by pixel.
    x, y = blocks[1][2], blocks[1][3]  # the corner of the second block on the left
    for px, py in ((x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)):
        expected = colour_at(blocks, px, py)
        got = tool(f"pixel {px} {py}")
        check(got == expected, f"pixel {px},{py} is #{got}, not #{expected}")
    return blocks


def colour_at(blocks, x, y):
    return next(c for x0, y0, x1, y1, c in blocks if x0 <= x <= x1 and y0 <= y <= y1)


def check_pick(tool, portal, blocks):
    # The shell's picker (the portal's PickColor) takes the colour of the
    # pixel clicked: the pointer lands on the very pixel asked for. The
    # picker draws a ring at the pointer (its left edge 12 pixels below it)
    # once it follows the pointer; a click before that could pick where the
    # pointer was when the picker came.
    x, y = blocks[1][2], blocks[1][3]

    def click():
        tool(f"move {x - 10} {y - 10}")
        tool(f"move {x} {y}")
        if tool(f"pixel {x + 1} {y + 12}") != colour_at(blocks, x + 1, y + 12):
            tool("click")

    try:
        code, colour = portal.pick_color(click)
    except TimeoutError:
        code, colour = "none", "no colour"
    check(code == 0 and colour == colour_at(blocks, x, y),
          f"PickColor at {x},{y}: response {code}, #{colour}, not #{colour_at(blocks, x, y)}")


def check_cast(tool, portal, blocks):
    def answer():
        # The tool tells the dialog is up before "share" answers it.
        deadline = time.monotonic() + WAIT
        while tool("dialog") != "shown":
            if time.monotonic() > deadline:
                check(False, "the tool never tells the share dialog is up")
                break
            time.sleep(0.05)
        tool("share")

    code, results, session = portal.start_cast(act=answer)
    streams = results.get("streams", [])
    check(code == 0 and len(streams) == 1 and results.get("restore_token"),
          f"the shared cast: response {code}, results {results}")
    if code != 0 or not streams:
        return None

    fd = portal.pipewire_fd(session)
    probe = Probe(fd, streams[0][0])
    os.close(fd)
    width, height = streams[0][1]["size"]
    check(probe.wait_for(f"frame {width} {height}"), f"the cast brings no {width}x{height} picture")
    # Points inside blocks and on block corners, the last the bottom right pixel.
    for x, y in [((x0 + x1) // 2, (y0 + y1) // 2) for x0, y0, x1, y1, _ in blocks[:3]] + \
                [(blocks[0][2], blocks[0][3]), (blocks[-1][0], blocks[-1][1]), (width - 1, height - 1)]:
        tool(f"move {x} {y}")
        check(probe.wait_for(f"pointer {x} {y}"), f"the cast never puts the pointer at {x},{y}")
    check(probe.stop() == 0, "tinquor-cast-pointer failed")
    portal.close(session)
    return results["restore_token"]


def check_refuse_and_restore(tool, portal, token):
    code, results, _ = portal.start_cast(act=lambda: tool("refuse"))
    check(code == 1 and "streams" not in results, f"a refused cast: response {code}, results {results}")

    # Restored, the cast starts with no one answering a dialog.
    try:
        code, results, session = portal.start_cast(token)
        check(code == 0 and len(results.get("streams", [])) == 1,
              f"the restored cast: response {code}, results {results}")
        portal.close(session)
    except TimeoutError:
        check(False, f"the restored cast waits for an answer (dialog: {tool('dialog')})")
        tool("refuse")


def main():
    if not environment_has("rig-check", "TINQUOR_GNOME_TOOL", "TINQUOR_CAST_POINTER"):
        return 1
    tool = Tool(os.environ["TINQUOR_GNOME_TOOL"])
    portal = CastPortal()

    blocks = check_colours(tool)
    check_pick(tool, portal, blocks)
    token = check_cast(tool, portal, blocks)
    if token:
        check_refuse_and_restore(tool, portal, token)
    tool("colours off")
    check(tool(f"pixel {blocks[0][2] // 2} {blocks[0][3] // 2}") != blocks[0][4],
          "the colour blocks still show after \"colours off\"")

    check(tool.finish(), "gnome-tool did not end cleanly")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
