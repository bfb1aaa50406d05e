#!/usr/bin/python3
"""The colour blocks every test rig shows come from tests/data/colour-blocks.txt:

- the table covers the 1024 x 768 screen once over, and so do its blocks
  scaled to the GNOME monitors' sizes;
- no colour has a red channel xdg-desktop-portal-wlr 0.7 cannot pick;
- the shell reader (scripts/colour-blocks.sh) and the Python one
  (tests/support/colour_blocks.py) read the same blocks, and the shell's
  picture shows each block's colour out to its corners;
- both readers stop, saying why, at a missing file, a line that is no block
  and a file without blocks, and the shell draws no picture then.
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import colour_blocks  # noqa: E402

SHELL_READER = os.path.join(ROOT, "scripts", "colour-blocks.sh")


def shell(command, *args):
    """Runs a function of scripts/colour-blocks.sh: its status, output and
    error output."""
    done = subprocess.run(["bash", "-c", f'. "$0"; {command} "$@"', SHELL_READER, *args],
                          capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def coverage(blocks, width, height):
    """How many blocks hold each pixel, row by row."""
    counts = [bytearray(width) for _ in range(height)]
    for x0, y0, x1, y1, _ in blocks:
        for y in range(max(y0, 0), min(y1, height - 1) + 1):
            row = counts[y]
            row[x0:x1 + 1] = bytes(c + 1 for c in row[x0:x1 + 1])
    return counts


class TheTable(unittest.TestCase):
    def test_covers_the_screen_once_at_every_size_a_rig_uses(self):
        blocks = colour_blocks.load()
        for width, height in ((1024, 768), (2048, 1536), (1366, 768)):
            with self.subTest(size=f"{width}x{height}"):
                scaled = colour_blocks.scaled(blocks, width, height)
                self.assertTrue(all(0 <= x0 and x1 < width and 0 <= y0 and y1 < height
                                    for x0, y0, x1, y1, _ in scaled))
                wrong = [(y, row.index(next(c for c in row if c != 1)))
                         for y, row in enumerate(coverage(scaled, width, height)) if row.count(1) != width]
                self.assertEqual(wrong[:3], [], "pixels (y, x) covered by no block or by several")

    def test_no_red_channel_the_wlr_picker_fails_on(self):
        for block in colour_blocks.load():
            red = int(block[4][:2], 16)
            self.assertFalse(9 <= red <= 13 or red == 32, block)

    def test_the_shell_and_python_read_the_same_blocks(self):
        status, out, err = shell("colour_blocks")
        self.assertEqual(status, 0, err)
        self.assertEqual([tuple(line.split()) for line in out.splitlines()],
                         [(str(x0), str(y0), str(x1), str(y1), c) for x0, y0, x1, y1, c in colour_blocks.load()])

    def test_the_shells_picture_shows_each_block_to_its_corners(self):
        with tempfile.TemporaryDirectory() as folder:
            png = os.path.join(folder, "blocks.png")
            status, _, err = shell("draw_colour_blocks", png)
            self.assertEqual(status, 0, err)
            rgb = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                                 check=True, timeout=60).stdout
        self.assertEqual(len(rgb), colour_blocks.WIDTH * colour_blocks.HEIGHT * 3)
        for x0, y0, x1, y1, colour in colour_blocks.load():
            for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1), ((x0 + x1) // 2, (y0 + y1) // 2)):
                offset = (y * colour_blocks.WIDTH + x) * 3
                self.assertEqual(rgb[offset:offset + 3].hex().upper(), colour, f"at {x},{y}")


class ABrokenTable(unittest.TestCase):
    """Each reader stops, naming the file and what is wrong, and hands out
    nothing."""

    CASES = [
        ("missing", None, "cannot read"),
        ("a line that is no block", "# blocks\n0 0 239 191 C8283C\n0 192 239 C8283C\n", ":3 is not"),
        ("corners the wrong way round", "239 0 0 191 C8283C\n", ":1 is not"),
        ("a colour in lower case", "0 0 239 191 c8283c\n", ":1 is not"),
        ("comments only", "# nothing here\n\n", "holds no block"),
    ]

    def test_each_reader_stops_and_says_why(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text, said in self.CASES:
                path = os.path.join(folder, name.replace(" ", "-") + ".txt")
                if text is not None:
                    with open(path, "w", encoding="ascii") as f:
                        f.write(text)
                with self.subTest(table=name, reader="python"):
                    with self.assertRaises(colour_blocks.TableError) as raised:
                        colour_blocks.load(path)
                    self.assertIn(path, str(raised.exception))
                    self.assertIn(said, str(raised.exception))
                with self.subTest(table=name, reader="shell"):
                    status, out, err = shell("colour_blocks", path)
                    self.assertNotEqual(status, 0)
                    self.assertEqual(out, "")
                    self.assertIn(path, err)
                    self.assertIn(said, err)
                with self.subTest(table=name, reader="shell drawing"):
                    png = path + ".png"
                    status, _, err = shell("draw_colour_blocks", png, path)
                    self.assertNotEqual(status, 0)
                    self.assertIn(said, err)
                    self.assertFalse(os.path.exists(png), "a picture was drawn")


if __name__ == "__main__":
    unittest.main()
