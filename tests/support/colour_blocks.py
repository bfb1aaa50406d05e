"""The colour blocks of tests/data/colour-blocks.txt, which the test rigs put
on a 1024 x 768 screen (the sway session's background, the GNOME tool's
colour window, the README's pictures); see that file."""
import os
import re

FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "colour-blocks.txt")
WIDTH, HEIGHT = 1024, 768

_BLOCK = re.compile(r"([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9A-F]{6})")


class TableError(Exception):
    pass


def load(path=FILE):
    """[(x0, y0, x1, y1, "RRGGBB")], corners inclusive, in the file's order.
    Raises TableError, saying why, when the file cannot be read, a line is
    neither a comment nor a block, or it holds no block: a rig must never go
    on with no blocks or some of them."""
    try:
        with open(path, encoding="ascii") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise TableError(f"colour blocks: cannot read {path}: {error}") from None
    blocks = []
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        match = _BLOCK.fullmatch(line)
        block = match and (*map(int, match.groups()[:4]), match.group(5))
        if not block or block[0] > block[2] or block[1] > block[3]:
            raise TableError(f'colour blocks: {path}:{number} is not "X0 Y0 X1 Y1 RRGGBB" '
                             f"with X0 <= X1, Y0 <= Y1: {line}")
        blocks.append(block)
    if not blocks:
        raise TableError(f"colour blocks: {path} holds no block")
    return blocks


def scaled(blocks, width, height):
    """The blocks on a width x height screen: each edge moved in proportion,
    so that blocks meeting on the 1024 x 768 screen still meet."""
    return [(x0 * width // WIDTH, y0 * height // HEIGHT,
             (x1 + 1) * width // WIDTH - 1, (y1 + 1) * height // HEIGHT - 1, colour)
            for x0, y0, x1, y1, colour in blocks]


def colour_at(blocks, x, y):
    """The colour of the block holding (x, y)."""
    return next(c for x0, y0, x1, y1, c in blocks if x0 <= x <= x1 and y0 <= y <= y1)
