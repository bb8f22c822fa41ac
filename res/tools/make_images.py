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

sys.dont_write_bytecode = True  # keep res/tools free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import caption_art  # noqa: E402
import pngout  # noqa: E402
import raster  # noqa: E402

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


# name: (pressed, emblem, extra art drawn at the face's top-left corner or None).
# A button at rest is raised; the images shown while a button is held, and those
# of a switched-on alarm or stroke, are pressed in. ENLARGE_ON and REDUCED_ON are
# both raised: the reduce/enlarge button shows the state it leads to instead.
# ALARM_ON2 is the other phase of the blinking alarm button: the bell rings.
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


def caption_button(name, scale):
    pressed, emblem, corner = BUTTONS[name]
    arts = caption_art.ART1 if scale == 1 else caption_art.ART2
    pic = Indexed(20 * scale, 19 * scale)
    # Face: inside the bevel, 17 x 16 at scale 1 (raised); a pressed face starts one
    # line further right and down.
    fx, fy = scale, scale
    fw, fh = 17 * scale, 16 * scale
    shift = scale if pressed else 0
    rows = arts[emblem]
    check_art(emblem, rows)
    ox = fx + (fw - len(rows[0])) // 2 + shift
    oy = fy + (fh - len(rows)) // 2 + shift
    pic.art(rows, ox, oy)
    if corner:
        crows = arts[corner]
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
            out.append((f"bitmaps/{name}{suffix}.png", pic.rgb()))


# --- splash picture ------------------------------------------------------------

def rgb(letter):
    return PALETTE[INDEX[letter]]


def note_axes(cx, cy, degrees):
    """Maps offsets (u, v) in the axes of a note centred on (cx, cy) and turned
    clockwise by `degrees` to picture coordinates."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)

    def at(u, v):  # u, v: offsets from the centre in the note's own axes
        return (cx + u * ca - v * sa, cy + u * sa + v * ca)
    return at


def splash_note(c, cx, cy, w, h, degrees, paper, fold=None, pin=False):
    """A note of the program as the splash shows it: shadow, black rim, paper of
    colour `paper`, caption strip with buttons, text lines; optionally a folded
    corner of colour `fold` and a pin."""
    at = note_axes(cx, cy, degrees)
    hw, hh = w / 2, h / 2
    shadow = [at(u + 3, v + 3) for u, v in ((-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh))]
    c.polygon(shadow, rgb("K"))
    c.polygon([at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)], rgb("K"))
    cut = 9 if fold else 0
    inner = [at(-hw + 1, -hh + 1), at(hw - 1, -hh + 1), at(hw - 1, hh - 1 - cut),
             at(hw - 1 - cut, hh - 1), at(-hw + 1, hh - 1)]
    c.polygon(inner, rgb(paper))
    # The caption strip of a note, with its row of buttons.
    c.polygon([at(-hw + 1, -hh + 1), at(hw - 1, -hh + 1), at(hw - 1, -hh + 8),
               at(-hw + 1, -hh + 8)], rgb("b"))
    for n in range(3):
        u = -hw + 3 + 6 * n
        c.polygon([at(u, -hh + 3), at(u + 4, -hh + 3), at(u + 4, -hh + 7), at(u, -hh + 7)],
                  rgb("g"))
    for n, length in enumerate((0.78, 0.66, 0.72, 0.42)):
        v = -hh + 16 + 8 * n
        if v > hh - 6:
            break
        x0, y0 = at(-hw + 6, v)
        x1, y1 = at(-hw + 6 + (w - 12) * length, v)
        c.line(x0, y0, x1, y1, 2, rgb("G"), round_caps=False)
    if fold:
        c.polygon([at(hw - 1 - cut, hh - 1 - cut), at(hw - 1, hh - 1 - cut),
                   at(hw - 1 - cut, hh - 1)], rgb(fold))
        xa, ya = at(hw - 1 - cut, hh - 1)
        xb, yb = at(hw - 1, hh - 1 - cut)
        c.line(xa, ya, xb, yb, 1.2, rgb("K"), round_caps=False)
    if pin:
        px, py = at(0, -hh + 2)
        c.circle(px + 1, py + 2, 5, rgb("K"))
        c.circle(px, py, 5, rgb("r"))
        c.circle(px, py, 4, rgb("R"))
        c.circle(px - 1.5, py - 1.5, 1.6, rgb("W"))


# The name, in round strokes: for each letter its advance and its strokes, as
# polylines in a box where the baseline is y = 0 and the x-height is -17 (stroke
# centres; the strokes are 6 units thick).
def _arc(cx, cy, r, a0, a1, steps=16):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


NAME_LETTERS = {
    "P": (20, [[(3, -3), (3, -27)],
               [(3, -27), (10, -27)] + _arc(10, -20, 7, -90, 90) + [(3, -13)]]),
    "l": (6, [[(3, -27), (3, -3)]]),
    "u": (20, [[(3, -17), (3, -10)] + _arc(10, -10, 7, 180, 0),
               [(17, -17), (17, -3)]]),
    "m": (30, [[(3, -3), (3, -17)],
               _arc(9, -11, 6, 180, 360) + [(15, -3)],
               [(15, -11)] + _arc(21, -11, 6, 180, 360) + [(27, -3)]]),
    "t": (14, [[(4, -25), (4, -9)] + _arc(10, -9, 6, 180, 90) + [(12, -3)],
               [(0, -17), (11, -17)]]),
    "a": (20, [_arc(10, -10, 7, 0, 360, 32), [(17, -17), (17, -3)]]),
    "k": (19, [[(3, -27), (3, -3)], [(16, -17), (4, -8)], [(9, -12), (16, -3)]]),
}


def name_strokes(text, x, baseline, scale, spacing=3.5):
    strokes = []
    for ch in text:
        advance, polylines = NAME_LETTERS[ch]
        for line in polylines:
            strokes.append([(x + px * scale, baseline + py * scale) for px, py in line])
        x += (advance + spacing) * scale
    return strokes, x


def draw_strokes(c, strokes, width, colour, dx=0, dy=0):
    h = width / 2
    for line in strokes:
        segs = [(a[0] + dx, a[1] + dy, b[0] + dx, b[1] + dy) for a, b in zip(line, line[1:])]
        xs = [v for s in segs for v in (s[0], s[2])]
        ys = [v for s in segs for v in (s[1], s[3])]
        c.fill(lambda px, py: any(raster.segment_distance(px, py, *s) <= h for s in segs),
               colour, (min(xs) - h - 1, min(ys) - h - 1, max(xs) + h + 1, max(ys) + h + 1))


# A 5 x 7 pixel font (a descender takes an eighth row) for the line under the name.
SMALL_FONT = {
    "S": [".KKK.", "K...K", "K....", ".KKK.", "....K", "K...K", ".KKK."],
    "t": [".K...", ".K...", "KKK..", ".K...", ".K...", ".K..K", "..KK."],
    "i": ["..K..", ".....", ".KK..", "..K..", "..K..", "..K..", ".KKK."],
    "c": [".....", ".....", ".KKK.", "K....", "K....", "K...K", ".KKK."],
    "k": ["K....", "K....", "K..K.", "K.K..", "KK...", "K.K..", "K..K."],
    "y": [".....", ".....", "K...K", "K...K", "K...K", ".KKKK", "....K", ".KKK."],
    "n": [".....", ".....", "K.KK.", "KK..K", "K...K", "K...K", "K...K"],
    "o": [".....", ".....", ".KKK.", "K...K", "K...K", "K...K", ".KKK."],
    "e": [".....", ".....", ".KKK.", "K...K", "KKKKK", "K....", ".KKK."],
    "s": [".....", ".....", ".KKKK", "K....", ".KKK.", "....K", "KKKK."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def small_text(pic, text, x, y, index):
    for ch in text:
        for dy, row in enumerate(SMALL_FONT[ch]):
            for dx, k in enumerate(row):
                if k == "K":
                    pic.set(x + dx, y + dy, index)
        x += 6 if ch != " " else 4
    return x


def small_text_width(text):
    return sum(6 if ch != " " else 4 for ch in text) - 1


def make_splash(out):
    """INIT: a few of the program's notes, pinned, beside its name."""
    w, h = 258, 125
    c = raster.Canvas(w, h, fill=rgb("c") + (255,), hard=True, samples=3)
    splash_note(c, 37, 52, 56, 50, -11, "C")
    splash_note(c, 82, 54, 56, 50, 9, "M")
    splash_note(c, 58, 77, 60, 54, -2, "Y", fold="y", pin=True)
    scale = 0.85
    _, end = name_strokes("Plumtak", 0, 0, scale)
    left, right = 118, w - 6
    x0 = left + (right - left - end) / 2
    strokes, _ = name_strokes("Plumtak", x0, 70, scale)
    draw_strokes(c, strokes, 6 * scale + 2, rgb("K"), 2, 2)  # shadow
    draw_strokes(c, strokes, 6 * scale + 2, rgb("K"))
    draw_strokes(c, strokes, 6 * scale, rgb("Y"))
    pic = Indexed(w, h)
    lookup = {PALETTE[i]: i for i in range(16)}
    for y, row in enumerate(c.rgba()):
        for x, px in enumerate(row):
            pic.px[y][x] = lookup[px[:3]]
    tag = "Sticky notes"
    small_text(pic, tag, int(x0 + (end - small_text_width(tag)) / 2), 86, INDEX["W"])
    bevel(pic, 1, False)
    os.makedirs(os.path.join(RES, "bitmaps"), exist_ok=True)
    pngout.write_indexed(os.path.join(RES, "bitmaps", "INIT.png"), w, h, pic.px, PALETTE)
    out.append(("bitmaps/INIT.png", pic.rgb()))


# --- icons ---------------------------------------------------------------------

# The colours of res/plumtak.svg.
PAPER_TOP, PAPER_BOTTOM = (255, 251, 154), (255, 233, 107)
EDGE, FOLD = (160, 138, 32), (232, 201, 74)
BAND, TEXT_LINE = (0, 0, 128), (90, 90, 122)
PIN, PIN_EDGE, PIN_SHINE = (208, 32, 32), (112, 16, 16), (255, 144, 144)
PLUS, PLUS_EDGE = (46, 160, 46), (16, 80, 16)


def paper_gradient(top, bottom):
    def colour(x, y):
        t = min(1.0, max(0.0, (y - top) / max(1, bottom - top)))
        return tuple(a + (b - a) * t for a, b in zip(PAPER_TOP, PAPER_BOTTOM))
    return colour


def draw_note(c, box, cut, band, lines, line_w, fold=True, rim=1):
    """A sticky note: box is its outer edge (x0, y0, x1, y1) with a rim `rim`
    pixels wide inside it; cut is the size of the folded bottom-right corner; band
    the height of the title band under the rim; lines the text lines as (y, x0, x1)."""
    x0, y0, x1, y1 = box
    d = rim * math.sqrt(2) - rim  # how much further in the rim reaches on the cut edge
    if fold:
        outer = [(x0, y0), (x1, y0), (x1, y1 - cut), (x1 - cut, y1), (x0, y1)]
        inner = [(x0 + rim, y0 + rim), (x1 - rim, y0 + rim), (x1 - rim, y1 - cut - d),
                 (x1 - cut - d, y1 - rim), (x0 + rim, y1 - rim)]
    else:
        outer = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        inner = [(x0 + rim, y0 + rim), (x1 - rim, y0 + rim), (x1 - rim, y1 - rim),
                 (x0 + rim, y1 - rim)]
    c.polygon(outer, EDGE)
    c.polygon(inner, paper_gradient(y0, y1))
    c.rect(x0 + rim, y0 + rim, x1 - rim, y0 + rim + band, BAND)
    for ly, lx0, lx1 in lines:
        c.rect(lx0, ly - line_w / 2, lx1, ly + line_w / 2, TEXT_LINE)
    if fold:
        # The folded corner: a right triangle whose long side is the cut edge.
        e = rim * math.sqrt(2) + rim
        c.polygon([(x1 - cut, y1 - cut), (x1, y1 - cut), (x1 - cut, y1)], EDGE)
        c.polygon([(x1 - cut + rim, y1 - cut + rim), (x1 - e, y1 - cut + rim),
                   (x1 - cut + rim, y1 - e)], FOLD)


def draw_pin(c, cx, cy, r, edge_w):
    c.circle(cx, cy, r, PIN_EDGE)
    c.circle(cx, cy, r - edge_w, PIN)
    c.circle(cx - r * 0.3, cy - r * 0.3, max(0.7, r * 0.3), PIN_SHINE)


def draw_plus(c, cx, cy, arm, half, edge):
    """A plus sign centred on (cx, cy): arms reach `arm` from the centre and are
    2 * half thick, inside an outline `edge` wide."""
    for a, h, colour in ((arm + edge, half + edge, PLUS_EDGE), (arm, half, PLUS)):
        c.rect(cx - a, cy - h, cx + a, cy + h, colour)
        c.rect(cx - h, cy - a, cx + h, cy + a, colour)


# Layouts by size: outer box, fold, band height, text lines (y, x0, x1), line width.
NOTE_LAYOUT = {
    16: ((1, 2, 15, 15), 4, 3, [(8.5, 3, 12), (10.5, 3, 10), (12.5, 3, 8)], 1),
    22: ((2, 3, 20, 21), 5, 4, [(11.5, 4, 17), (14.5, 4, 15), (17.5, 4, 11)], 1),
    24: ((2, 3, 22, 23), 5, 4, [(12.5, 4, 19), (15.5, 4, 17), (18.5, 4, 12)], 1),
    32: ((3, 4, 29, 30), 7, 5, [(15, 6, 25), (19, 6, 22), (23, 6, 17)], 2),
    48: ((5, 7, 43, 45), 10, 7, [(22, 9, 37), (28, 9, 34), (34, 9, 25)], 2),
    64: ((7, 9, 57, 59), 14, 9, [(28.5, 14, 49), (35.5, 14, 45), (42.5, 14, 36)], 3),
    128: ((14, 18, 114, 118), 28, 18, [(57, 28, 98), (71, 28, 90), (85, 28, 72)], 6),
    256: ((28, 36, 228, 236), 56, 36, [(114, 56, 196), (142, 56, 180), (170, 56, 144)], 12),
}
# The pin of the program icon: centre and radius by size.
PIN_LAYOUT = {16: (8, 3, 2), 22: (11, 4, 3), 24: (12, 4, 3),
              32: (16, 5, 4), 48: (24, 7, 6), 64: (32, 9, 7),
              128: (64, 18, 14), 256: (128, 36, 28)}
# The tray icon fills its square: a bigger note, no pin.
TRAY_LAYOUT = {
    16: ((1, 1, 15, 15), 4, 3, [(7.5, 3, 12), (9.5, 3, 11), (11.5, 3, 8)], 1),
    22: ((1, 1, 21, 21), 5, 4, [(9.5, 4, 17), (12.5, 4, 16), (15.5, 4, 11)], 1),
    24: ((1, 1, 23, 23), 6, 4, [(10.5, 4, 19), (13.5, 4, 18), (16.5, 4, 12)], 1),
    32: ((2, 2, 30, 30), 8, 6, [(14, 6, 26), (18, 6, 24), (22, 6, 16)], 2),
    48: ((3, 3, 45, 45), 12, 8, [(20, 9, 38), (26, 9, 36), (32, 9, 25)], 2),
}
# The "Add Note" icon: a note and a plus sign in its bottom-right corner.
PLUS_LAYOUT = {16: (11.5, 11.5, 3.5, 1.5, 1), 22: (16.5, 16.5, 4.5, 1.5, 1),
               24: (18, 18, 5, 2, 1), 32: (24, 24, 6, 2, 2),
               48: (36, 36, 9, 3, 2)}


def icon(size, kind):
    c = raster.Canvas(size, size)
    # The rim and the pin's edge grow with the big sizes the desktop shows in its menus.
    rim = 1 if size < 48 else max(2, size // 32)
    if kind == "program":
        box, cut, band, lines, lw = NOTE_LAYOUT[size]
        draw_note(c, box, cut, band, lines, lw, rim=rim)
        cx, cy, r = PIN_LAYOUT[size]
        draw_pin(c, cx, cy, r, 1 if size < 48 else max(1.5, 1.5 * size / 64))
    elif kind == "tray":
        box, cut, band, lines, lw = TRAY_LAYOUT[size]
        draw_note(c, box, cut, band, lines, lw, rim=rim)
    else:
        box, cut, band, lines, lw = TRAY_LAYOUT[size]
        x, y, arm, half, edge = PLUS_LAYOUT[size]
        # Text lines beside the plus sign stop short of it.
        top = y - arm - edge - 1
        lines = [(ly, lx0, min(lx1, x - arm - edge - 1) if ly > top else lx1)
                 for ly, lx0, lx1 in lines]
        draw_note(c, box, cut, band, lines, lw, fold=False, rim=rim)
        draw_plus(c, x, y, arm, half, edge)
    return c


ICONS = {"1": ("program", (16, 22, 24, 32, 48, 64, 128, 256)),
         "127": ("tray", (16, 22, 24, 32, 48)),
         "6543": ("add", (16, 22, 24, 32, 48))}


def make_icons(out):
    os.makedirs(os.path.join(RES, "icons"), exist_ok=True)
    for name, (kind, sizes) in ICONS.items():
        for size in sizes:
            pixels = icon(size, kind).rgba()
            pngout.write_rgba(os.path.join(RES, "icons", f"{name}-{size}.png"), size, size, pixels)
            out.append((f"icons/{name}-{size}.png", pixels))


# --- help cursor ---------------------------------------------------------------

# The help cursor: the usual arrow with a question mark beside it.
# Hot spot: (0, 0), the tip of the arrow; make the QCursor with hotX = 0, hotY = 0.

CURSOR_ARROW = [
    "K...........",
    "KK..........",
    "KWK.........",
    "KWWK........",
    "KWWWK.......",
    "KWWWWK......",
    "KWWWWWK.....",
    "KWWWWWWK....",
    "KWWWWWWWK...",
    "KWWWWWWWWK..",
    "KWWWWWWWWWK.",
    "KWWWWWWKKKKK",
    "KWWWKWWK....",
    "KWWK.KWWK...",
    "KWK..KWWK...",
    "KK....KWWK..",
    "K.....KWWK..",
    ".......KWWK.",
    ".......KWWK.",
    "........KK..",
]

# Drawn in black; a white rim is added around it so it shows on dark ground too.
CURSOR_QUESTION = [
    "..KKKKK..",
    ".KKKKKKK.",
    "KKK...KKK",
    "KK.....KK",
    ".......KK",
    "......KKK",
    ".....KKK.",
    "....KKK..",
    "....KK...",
    "....KK...",
    ".........",
    "....KK...",
    "....KK...",
]


def make_cursor(out):
    size = 32
    grid = [["."] * size for _ in range(size)]
    qx, qy = 13, 1
    for y, row in enumerate(CURSOR_QUESTION):
        for x, ch in enumerate(row):
            if ch == "K":
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        if grid[qy + y + dy][qx + x + dx] == ".":
                            grid[qy + y + dy][qx + x + dx] = "W"
    for y, row in enumerate(CURSOR_QUESTION):
        for x, ch in enumerate(row):
            if ch == "K":
                grid[qy + y][qx + x] = "K"
    for y, row in enumerate(CURSOR_ARROW):
        for x, ch in enumerate(row):
            if ch != ".":
                grid[y][x] = ch
    pixels = [[(0, 0, 0, 0) if ch == "." else PALETTE[INDEX[ch]] + (255,) for ch in row]
              for row in grid]
    os.makedirs(os.path.join(RES, "cursors"), exist_ok=True)
    pngout.write_rgba(os.path.join(RES, "cursors", "129.png"), size, size, pixels)
    out.append(("cursors/129.png", pixels))


# --- resource file ---------------------------------------------------------------

def write_qrc(paths):
    """res/images.qrc: every picture written, under the prefix /res."""
    lines = ['<RCC>', '  <qresource prefix="/res">']
    lines += [f"    <file>{p}</file>" for p in sorted(paths)]
    lines += ['  </qresource>', '</RCC>', '']
    with open(os.path.join(RES, "images.qrc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# --- contact sheet ---------------------------------------------------------------

def write_sheet(path, items, zoom=8, columns=6):
    """Every picture enlarged on a tinted checkerboard, in a grid: a picture of scale
    s (its name has "@2x" for 2) is enlarged zoom / s times, so twins line up,
    and large pictures twice; the last row shows the pictures at their real size."""
    def scale_of(name):
        return 2 if "@2x" in name else 1
    cells = [(pic, max(1, zoom // scale_of(name)) if len(pic[0]) <= 64 else 2)
             for name, pic in items]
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
    make_splash(out)
    make_icons(out)
    make_cursor(out)
    write_qrc([path for path, _ in out])
    if args.sheet:
        write_sheet(args.sheet, out, args.zoom)


if __name__ == "__main__":
    main()
