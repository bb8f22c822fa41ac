"""A small anti-aliased rasteriser for the icons (standard library only).

Shapes are tested at SAMPLES x SAMPLES points inside each pixel; the share of
points inside gives the coverage, and the shape's colour is laid over the
picture with that coverage ("over" compositing, straight alpha).
"""

import math

SAMPLES = 5


class Canvas:
    """hard: a pixel is either taken whole (at least half covered) or left alone,
    for pictures limited to a fixed palette."""

    def __init__(self, width, height, fill=(0, 0, 0, 0), hard=False, samples=SAMPLES):
        self.width, self.height, self.hard, self.samples = width, height, hard, samples
        self.px = [[tuple(float(v) for v in fill) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, coverage):
        if self.hard:
            coverage = 1.0 if coverage >= 0.5 else 0.0
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b = colour[:3]
        a = (colour[3] if len(colour) > 3 else 255) / 255 * coverage
        dr, dg, db, da = self.px[y][x]
        da /= 255
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a)) / out_a
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), out_a * 255)

    def fill(self, inside, colour, box=None):
        """inside(x, y) -> bool for a point; colour: (r, g, b[, a]) or a function of
        the pixel centre giving one; box: (x0, y0, x1, y1) to limit the work."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        n = self.samples
        offs = [(i + 0.5) / n for i in range(n)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for sy in offs for sx in offs if inside(x + sx, y + sy))
                if hits:
                    c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                    self.blend(x, y, c, hits / (n * n))

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(lambda x, y: inside_polygon(points, x, y), colour,
                  (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def rect(self, x0, y0, x1, y1, colour):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                  (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def line(self, x0, y0, x1, y1, width, colour, round_caps=True):
        h = width / 2

        def inside(x, y):
            return segment_distance(x, y, x0, y0, x1, y1, round_caps) <= h
        self.fill(inside, colour, (min(x0, x1) - h - 1, min(y0, y1) - h - 1,
                                   max(x0, x1) + h + 1, max(y0, y1) + h + 1))

    def rgba(self):
        return [[tuple(int(round(min(255, max(0, v)))) for v in p) for p in row] for row in self.px]


def inside_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        xa, ya = points[i]
        xb, yb = points[(i + 1) % n]
        if (ya > y) != (yb > y):
            if x < xa + (y - ya) * (xb - xa) / (yb - ya):
                inside = not inside
    return inside


def segment_distance(px, py, x0, y0, x1, y1, round_caps=True):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else ((px - x0) * dx + (py - y0) * dy) / ll
    if not round_caps and (t < 0 or t > 1):
        return float("inf")
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))
