#!/usr/bin/env python3
"""Writes every picture of the program into res/: caption buttons, splash picture,
icons and the help cursor.

    python3 res/tools/make_images.py [--sheet PATH]

Everything is drawn here from code and pixel art (no input files, no external
tools), so a run always gives the same bytes. --sheet also writes an enlarged
contact sheet of all pictures for inspection (keep it out of res/).
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import caption_art  # noqa: E402
import pngout  # noqa: E402

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The 16 colours of the classic VGA palette, in the usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
LETTERS = "KreybmcgGRJYBMCW"
# K black, r maroon, e green, y olive, b navy, m purple, c teal, g silver,
# G grey, R red, J lime, Y yellow, B blue, M fuchsia, C aqua, W white.
INDEX = {ch: i for i, ch in enumerate(LETTERS)}
FACE = INDEX["g"]


# --- caption buttons ---------------------------------------------------------------

class Indexed:
    """A picture of palette indices."""

    def __init__(self, width, height, fill=FACE):
        self.width, self.height = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, index):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = index

    def rect(self, x0, y0, x1, y1, index):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, index)

    def art(self, rows, ox, oy):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch != ".":
                    self.set(ox + x, oy + y, INDEX[ch])

    def rgb(self):
        return [[PALETTE[i] + (255,) for i in row] for row in self.px]


def check_art(name, rows):
    widths = {len(r) for r in rows}
    if len(widths) != 1:
        raise SystemExit(f"art {name}: rows of different widths {sorted(widths)}")
    bad = set("".join(rows)) - set(LETTERS) - {"."}
    if bad:
        raise SystemExit(f"art {name}: unknown colour letters {sorted(bad)}")


def bevel(pic, scale, pressed):
    """Draws the 3D frame of a button, `scale` pixels a line.

    Raised: white top and left, black bottom and right with a grey line inside.
    Pressed: black top and left with a grey line inside, white bottom and right.
    """
    w, h, s = pic.width, pic.height, scale
    k, G, W = INDEX["K"], INDEX["G"], INDEX["W"]
    if not pressed:
        pic.rect(0, 0, w - 1, s - 1, W)
        pic.rect(0, 0, s - 1, h - 1, W)
        pic.rect(s, h - 2 * s, w - 1, h - s - 1, G)
        pic.rect(w - 2 * s, s, w - s - 1, h - 1, G)
        pic.rect(0, h - s, w - 1, h - 1, k)
        pic.rect(w - s, 0, w - 1, h - 1, k)
    else:
        pic.rect(0, h - s, w - 1, h - 1, W)
        pic.rect(w - s, 0, w - 1, h - 1, W)
        pic.rect(0, 0, w - s - 1, s - 1, k)
        pic.rect(0, 0, s - 1, h - s - 1, k)
        pic.rect(s, s, w - s - 1, 2 * s - 1, G)
        pic.rect(s, s, 2 * s - 1, h - s - 1, G)


# name: (pressed, emblem, extra art drawn at the face's top-left corner or None)
BUTTONS = {
    "ENLARGE_ON": (False, "triangle_down", None),
    "REDUCED_ON": (False, "triangle_up", None),
    "CADENAS": (False, "padlock", None),
    "ALARM_OFF": (False, "bell", None),
    "ALARM_ON": (True, "bell", "corner"),
    "ALARM_ON2": (True, "bell_ringing", None),
    "SEND_OFF": (False, "runner", None),
    "SEND_ON": (True, "runner", None),
    "STROKED_OFF": (False, "struck", None),
    "STROKED_ON": (True, "struck", None),
    "INFO_OFF": (False, "question", None),
    "INFO_ON": (True, "question", None),
    "CLOSE_OFF": (False, "cross", None),
    "CLOSE_ON": (True, "cross", None),
}


def scale2x(rows):
    """EPX/Scale2x enlargement, used only for emblems that have no hand-drawn twin."""
    h, w = len(rows), len(rows[0])
    get = lambda x, y: rows[min(max(y, 0), h - 1)][min(max(x, 0), w - 1)]
    out = [[None] * (2 * w) for _ in range(2 * h)]
    for y in range(h):
        for x in range(w):
            p, a, b, c, d = get(x, y), get(x, y - 1), get(x + 1, y), get(x - 1, y), get(x, y + 1)
            e0 = e1 = e2 = e3 = p
            if c == a and c != d and a != b:
                e0 = a
            if a == b and a != c and b != d:
                e1 = b
            if d == c and d != b and c != a:
                e2 = c
            if b == d and b != a and d != c:
                e3 = d
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e0, e1
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e2, e3
    return ["".join(r) for r in out]


def caption_button(name, scale):
    pressed, emblem, corner = BUTTONS[name]
    arts = caption_art.ART1 if scale == 1 else caption_art.ART2
    pic = Indexed(20 * scale, 19 * scale)
    # Face: inside the bevel, 17 x 16 at scale 1 (raised); a pressed face starts one
    # line further right and down.
    fx, fy = scale, scale
    fw, fh = 17 * scale, 16 * scale
    shift = scale if pressed else 0
    rows = arts.get(emblem)
    if rows is None:
        rows = scale2x(caption_art.ART1[emblem])
    check_art(emblem, rows)
    ox = fx + (fw - len(rows[0])) // 2 + shift
    oy = fy + (fh - len(rows)) // 2 + shift
    pic.art(rows, ox, oy)
    if corner:
        crows = arts.get(corner) or scale2x(caption_art.ART1[corner])
        check_art(corner, crows)
        pic.art(crows, fx + shift, fy + shift)
    bevel(pic, scale, pressed)
    return pic


def make_captions(out):
    os.makedirs(os.path.join(RES, "bitmaps"), exist_ok=True)
    for name in BUTTONS:
        for scale, suffix in ((1, ""), (2, "@2x")):
            pic = caption_button(name, scale)
            path = os.path.join(RES, "bitmaps", f"{name}{suffix}.png")
            pngout.write_indexed(path, pic.width, pic.height, pic.px, PALETTE)
            out.append((f"{name}{suffix}", pic.rgb()))


# --- contact sheet ---------------------------------------------------------------

def write_sheet(path, items, zoom=8, columns=6):
    """Every picture enlarged on a tinted checkerboard, in a grid: a picture of scale
    s (its name ends in "@2x" for 2) is enlarged zoom / s times, so twins line up;
    the last rows show the pictures at their real size."""
    def scale_of(name):
        return 2 if name.endswith("@2x") else 1
    cells = [(pic, max(1, zoom // scale_of(name))) for name, pic in items]
    cell_w = max(len(p[0]) * z for p, z in cells) + 8
    cell_h = max(len(p) * z for p, z in cells) + 8
    rows_n = (len(cells) + columns - 1) // columns
    real_h = max(len(p) for p, _ in cells) + 4
    real_w = sum(len(p[0]) + 4 for p, _ in cells)
    W = max(cell_w * columns, real_w)
    H = cell_h * rows_n + real_h
    sheet = [[(70, 90, 120, 255)] * W for _ in range(H)]

    def blit(pic, bx, by, z):
        for y, row in enumerate(pic):
            for x, (r, g, b, a) in enumerate(row):
                for yy in range(z):
                    for xx in range(z):
                        ck = 150 if ((x * z + xx) // 4 + (y * z + yy) // 4) % 2 else 110
                        t = a / 255
                        sheet[by + y * z + yy][bx + x * z + xx] = (
                            round(r * t + ck * (1 - t)), round(g * t + ck * (1 - t)),
                            round(b * t + (ck + 20) * (1 - t)), 255)

    for n, (pic, z) in enumerate(cells):
        blit(pic, (n % columns) * cell_w + 4, (n // columns) * cell_h + 4, z)
    x = 2
    for pic, _ in cells:
        blit(pic, x, cell_h * rows_n + 2, 1)
        x += len(pic[0]) + 4
    pngout.write_rgba(path, W, H, sheet)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", help="also write an enlarged contact sheet here")
    parser.add_argument("--zoom", type=int, default=8)
    args = parser.parse_args()
    out = []
    make_captions(out)
    if args.sheet:
        write_sheet(args.sheet, out, args.zoom)


if __name__ == "__main__":
    main()
