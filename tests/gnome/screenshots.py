#!/usr/bin/python3
"""Pictures of the program on a GNOME desktop (scripts/gnome-session.sh),
started as a user starts it, for the README and for review: the whole
monitor while the window follows the pointer over a block of colour
(gnome-following.png) and while a pick is under way (gnome-pick.png), in
the folder TINQUOR_SHOTS names. The session runs as its own user when
started as root: the folder must be writable by that user (the README's
pictures are copied from there into docs/).

    TINQUOR_SHOTS=/tmp/shots TINQUOR_EXE=build/app/tinquor \
        TINQUOR_WINDOW_LAYOUT=build/tests/tinquor-window-layout \
        scripts/gnome-session.sh tests/gnome/screenshots.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from session_checks import Tool  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
live = __import__("live-check")


def main():
    folder = os.path.abspath(os.environ["TINQUOR_SHOTS"])
    live.layout()
    tool = Tool(os.environ["TINQUOR_GNOME_TOOL"])
    tool("colours on")
    spots = live.spots(tool)
    program = live.Program()
    tool("share")
    # Once the swatch and the zoom show the block under the pointer.
    live.follows(tool, program, spots[1:2])
    tool(f"shot {folder}/gnome-following.png")
    live.start_pick(tool, program)
    live.point_during_pick(tool, program, spots[0])
    tool(f"shot {folder}/gnome-pick.png")
    tool("key Escape")
    program.stop()
    return live.finish(tool)


if __name__ == "__main__":
    sys.exit(main())
