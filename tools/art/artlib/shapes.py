"""Path shapes of props and scenery: each carries its SVG data and its bounding box, so a
picture can size the shade and highlight to the shape. Also the scatter helpers that
spread pebbles, specks and windows evenly over a square of T pixels.
"""

import math
import random

from artlib.svg import f


class P:
    """A path: SVG data plus its bounding box (x0, y0, x1, y1)."""

    def __init__(self, d, box):
        self.d = d
        self.box = box

    @property
    def w(self):
        return self.box[2] - self.box[0]

    @property
    def h(self):
        return self.box[3] - self.box[1]

    def __add__(self, o):
        b = (min(self.box[0], o.box[0]), min(self.box[1], o.box[1]),
             max(self.box[2], o.box[2]), max(self.box[3], o.box[3]))
        return P(self.d + " " + o.d, b)


def bounds(pts):
    """Bounding box (x0, y0, x1, y1) of a list of points."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


def rect(x, y, w, h, r=0):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        d = "M%s %sh%sv%sh%sZ" % (f(x), f(y), f(w), f(h), f(-w))
    else:
        d = ("M%s %s" % (f(x + r), f(y)) +
             "H%s" % f(x + w - r) + "A%s %s 0 0 1 %s %s" % (f(r), f(r), f(x + w), f(y + r)) +
             "V%s" % f(y + h - r) + "A%s %s 0 0 1 %s %s" % (f(r), f(r), f(x + w - r), f(y + h)) +
             "H%s" % f(x + r) + "A%s %s 0 0 1 %s %s" % (f(r), f(r), f(x), f(y + h - r)) +
             "V%s" % f(y + r) + "A%s %s 0 0 1 %s %sZ" % (f(r), f(r), f(x + r), f(y)))
    return P(d, (x, y, x + w, y + h))


def ell(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    d = ("M%s %s" % (f(cx - rx), f(cy)) +
         "A%s %s 0 1 0 %s %s" % (f(rx), f(ry), f(cx + rx), f(cy)) +
         "A%s %s 0 1 0 %s %sZ" % (f(rx), f(ry), f(cx - rx), f(cy)))
    return P(d, (cx - rx, cy - ry, cx + rx, cy + ry))


def poly(pts, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + ("Z" if closed else "")
    return P(d, bounds(pts))


def smooth(pts, closed=True, t=1.0):
    """Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return poly(pts, closed)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 6, p1[1] + (p2[1] - p0[1]) * t / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 6, p2[1] - (p3[1] - p1[1]) * t / 6)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    if closed:
        d += "Z"
    return P(d, bounds(pts))


def raw(d, box):
    return P(d, box)


def blob(cx, cy, rx, ry, n=9, jitter=0.15, rnd=None, rot=0.0):
    rnd = rnd or random.Random(1)
    pts = []
    for i in range(n):
        a = rot + 2 * math.pi * i / n
        k = 1 + rnd.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth(pts)


def rot(pts, a, cx, cy):
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


# ---------------------------------------------------------------- scatter --
T = 256   # side of a ground tile, and of the square the scatter helpers fill


def periodic(x, terms, period=T):
    """A sum of sines (k, amplitude, phase) that repeats every period: edges that tile."""
    return sum(a * math.sin(2 * math.pi * k * x / period + ph) for k, a, ph in terms)


def spots(rnd, n):
    """n points spread evenly over the tile (jittered grid), in random order."""
    g = max(1, int(math.ceil(math.sqrt(n))))
    cells = [(i, j) for i in range(g) for j in range(g)]
    rnd.shuffle(cells)
    out = []
    for i, j in cells[:n]:
        out.append(((i + rnd.uniform(0.1, 0.9)) * T / g, (j + rnd.uniform(0.1, 0.9)) * T / g))
    return out
