"""Rocks and the things that stand among them: boulders, arches, pillars, cliffs, the
rock painting, the camel, shrubs, baskets, fences and the acacia.
"""

import math
import random

from artlib.palette import (
    BASALT, BROWN, DATE, GOLD, GREEN, INDIGO, LIGHT, OCHRE, ORANGE, ROCK, WOOD, hilite, shade)
from artlib.svg import f
from artlib.shapes import blob, ell, poly, raw, rect, smooth
from artlib.picture import Pic, save


def boulder(pic, cx, base, w, h, col, seed=1, stroke=BROWN, cracks=True):
    rnd = random.Random(seed)
    pic.shadow(cx + w * 0.18, base - 2, w * 0.58, max(6, h * 0.14), op=0.24)
    pts = []
    n = 9
    for k in range(n):
        a = math.pi + math.pi * k / (n - 1)
        rr = rnd.uniform(0.82, 1.0)
        pts.append((cx + math.cos(a) * w / 2 * rr, base - 4 + math.sin(a) * h * rr))
    pts = [(cx - w / 2, base - 2)] + pts[1:-1] + [(cx + w / 2, base - 2)]
    body = smooth(pts + [(cx + w * 0.25, base + 2), (cx - w * 0.25, base + 2)], t=0.8)
    pic.shape(body, col, k=max(4, w * 0.09), hk=max(2, w * 0.04), stroke=stroke)
    if cracks:
        for _ in range(2):
            x = cx + rnd.uniform(-w * 0.25, w * 0.25)
            y = base - h * rnd.uniform(0.3, 0.7)
            pic.line(poly([(x, y), (x + rnd.uniform(-8, 8), y + h * 0.18), (x + rnd.uniform(-4, 10), y + h * 0.3)], closed=False),
                     shade(col, 0.45), 2.5, op=0.7)


def rock_arch(pic, x0, base, w, h, col=OCHRE):
    """Tassili's wind-carved sandstone arch: chunky, lopsided, layered."""
    pic.shadow(x0 + w / 2 + 30, base, w / 2 + 20, 16, op=0.25)
    outer = [(x0, base), (x0 + 10, base - h * 0.3), (x0 + 2, base - h * 0.55), (x0 + w * 0.08, base - h * 0.8),
             (x0 + w * 0.22, base - h * 0.93), (x0 + w * 0.42, base - h), (x0 + w * 0.6, base - h * 0.95),
             (x0 + w * 0.78, base - h * 0.99), (x0 + w * 0.93, base - h * 0.82), (x0 + w * 0.96, base - h * 0.6),
             (x0 + w - 14, base - h * 0.35), (x0 + w, base)]
    o = smooth(outer, closed=False, t=0.9)
    hole = [(x0 + w * 0.74, base), (x0 + w * 0.73, base - h * 0.28), (x0 + w * 0.66, base - h * 0.5),
            (x0 + w * 0.52, base - h * 0.57), (x0 + w * 0.4, base - h * 0.52), (x0 + w * 0.33, base - h * 0.36),
            (x0 + w * 0.31, base)]
    hp = smooth(hole, closed=False, t=0.9)
    d = o.d + " L%s %s" % (f(hole[0][0]), f(hole[0][1])) + " " + hp.d.replace("M", "L", 1) + " Z"
    pic.shape(raw(d, (x0, base - h, x0 + w, base)), col, k=16, hk=7)
    for frac, a, b in ((0.12, 0.2, 0.8), (0.26, 0.08, 0.9), (0.4, 0.04, 0.3), (0.4, 0.72, 0.95), (0.6, 0.02, 0.28),
                       (0.6, 0.77, 0.97), (0.8, 0.03, 0.27), (0.8, 0.78, 0.98)):
        y = base - h * (1 - frac)
        pts = [(x0 + w * t, y + 4 * math.sin(t * 19)) for t in [a + (b - a) * j / 8 for j in range(9)]]
        pic.line(poly(pts, closed=False), shade(col, 0.35), 3, op=0.5)
        pic.line(poly([(x, y + 6) for x, y in pts], closed=False), hilite(col, 0.4), 2.5, op=0.45)
    for x, r in ((x0 + 8, 18), (x0 + w - 20, 14), (x0 + w * 0.8, 10)):
        pic.shape(blob(x + 10, base - 4, r, r * 0.65, n=7), shade(col, 0.05), sw=3)


def stone_pillar(pic, cx, base, w, h, col=OCHRE, seed=2):
    """A pillar of the stone forest: a weathered column with a wider cap."""
    rnd = random.Random(seed)
    pic.shadow(cx + 16, base - 2, w * 0.7, 10, op=0.24)
    neck = w * 0.3
    pts = [(cx - w * 0.42, base), (cx - neck, base - h * 0.3), (cx - neck * 0.75, base - h * 0.58),
           (cx - w * 0.5, base - h * 0.7), (cx - w * 0.62, base - h * 0.8), (cx - w * 0.4, base - h * 0.95),
           (cx - w * 0.05, base - h), (cx + w * 0.45, base - h * 0.93), (cx + w * 0.6, base - h * 0.78),
           (cx + w * 0.35, base - h * 0.68), (cx + neck * 0.8, base - h * 0.55), (cx + neck * 1.1, base - h * 0.3),
           (cx + w * 0.45, base)]
    pic.shape(smooth(pts, t=0.7), col, k=12, hk=5)
    for frac in (0.25, 0.5, 0.7, 0.88):
        y = base - h * frac
        ww = neck * 0.8 if 0.3 < frac < 0.72 else w * 0.4
        pic.line(raw("M%s %s Q%s %s %s %s" % (f(cx - ww), f(y), f(cx), f(y + 6), f(cx + ww), f(y - 2)), (0, 0, 1, 1)),
                 shade(col, 0.35), 3, op=0.5)


def rock_painting(pic, x0, base, w, h):
    """A flat rock face with ancient paintings of cattle and people."""
    col = "#D7A064"
    pic.shadow(x0 + w / 2 + 16, base - 2, w / 2 + 10, 10, op=0.24)
    pts = [(x0, base), (x0 + 6, base - h * 0.7), (x0 + w * 0.2, base - h), (x0 + w * 0.75, base - h * 0.96),
           (x0 + w - 4, base - h * 0.7), (x0 + w, base)]
    pic.shape(smooth(pts, t=0.6), col, k=10, hk=5)
    paint, white = "#8E3B22", "#F1DDB8"
    def cow(x, y, s, c, spots=False):
        pic.flat(ell(x, y, 24 * s, 10 * s), c)
        pic.flat(ell(x + 26 * s, y - 6 * s, 8 * s, 6.5 * s), c)
        for lx in (-16, -7, 9, 17):
            pic.line(poly([(x + lx * s, y + 5 * s), (x + lx * s, y + 22 * s)], closed=False), c, 3.5 * s)
        pic.line(raw("M%s %s q%s %s %s %s" % (f(x + 28 * s), f(y - 11 * s), f(5 * s), f(-9 * s), f(13 * s), f(-8 * s)), (0, 0, 1, 1)), c, 3 * s)
        pic.line(raw("M%s %s q%s %s %s %s" % (f(x + 24 * s), f(y - 11 * s), f(-4 * s), f(-9 * s), f(6 * s), f(-13 * s)), (0, 0, 1, 1)), c, 3 * s)
        pic.line(raw("M%s %s q%s %s %s %s" % (f(x - 24 * s), f(y - 2 * s), f(-9 * s), f(4 * s), f(-11 * s), f(15 * s)), (0, 0, 1, 1)), c, 3 * s)
        if spots:
            pic.flat(ell(x - 6 * s, y - 2 * s, 6 * s, 4 * s), white)
            pic.flat(ell(x + 10 * s, y + 2 * s, 4 * s, 3 * s), white)
    cow(x0 + w * 0.32, base - h * 0.58, 1.0, paint, spots=True)
    cow(x0 + w * 0.66, base - h * 0.4, 0.8, paint)
    for k, px in enumerate((x0 + w * 0.2, x0 + w * 0.3, x0 + w * 0.82)):
        py = base - h * (0.25 if k < 2 else 0.7)
        pic.flat(ell(px, py - 18, 5), paint)
        pic.line(poly([(px, py - 12), (px, py + 6)], closed=False), paint, 4)
        pic.line(poly([(px - 10, py - 2), (px, py - 10), (px + 10, py - 2)], closed=False), paint, 3)
        pic.line(poly([(px - 7, py + 20), (px, py + 6), (px + 7, py + 20)], closed=False), paint, 3)
    for k in range(6):
        pic.flat(ell(x0 + w * (0.15 + 0.13 * k), base - h * 0.12, 3), white)


def cliff(pic, x0, base, w, h, col=ROCK):
    """A chunk of the Saoura's red cliffs: flat-topped, layered, with fallen rocks."""
    pic.shadow(x0 + w / 2 + 30, base, w / 2 + 24, 16, op=0.25)
    pts = [(x0, base), (x0 + 14, base - h * 0.55), (x0 + w * 0.08, base - h * 0.8), (x0 + w * 0.16, base - h * 0.96),
           (x0 + w * 0.5, base - h), (x0 + w * 0.72, base - h * 0.97), (x0 + w * 0.8, base - h * 0.78),
           (x0 + w * 0.9, base - h * 0.7), (x0 + w - 10, base - h * 0.4), (x0 + w, base)]
    pic.shape(poly(pts), col, k=16, hk=7)
    # the flat top seen from above
    pic.shape(poly([(x0 + w * 0.16, base - h * 0.96), (x0 + w * 0.5, base - h), (x0 + w * 0.72, base - h * 0.97),
                    (x0 + w * 0.66, base - h * 0.9), (x0 + w * 0.22, base - h * 0.9)]), hilite(col, 0.3), sh=False, sw=3)
    for frac, a, b in ((0.2, 0.05, 0.95), (0.4, 0.05, 0.92), (0.6, 0.07, 0.85), (0.78, 0.1, 0.78)):
        y = base - h * frac
        pic.line(poly([(x0 + w * a, y), (x0 + w * b, y + 3)], closed=False), shade(col, 0.4), 3, op=0.55)
        pic.line(poly([(x0 + w * a + 4, y + 6), (x0 + w * b - 4, y + 9)], closed=False), hilite(col, 0.35), 2.5, op=0.45)
    for x in (0.3, 0.55, 0.76):
        pic.line(poly([(x0 + w * x, base - h * 0.88), (x0 + w * x + 6, base - h * 0.6), (x0 + w * x - 2, base - h * 0.42)], closed=False),
                 shade(col, 0.45), 3, op=0.6)
    boulder(pic, x0 + w * 0.14, base + 2, 44, 26, shade(col, 0.05), seed=4, cracks=False)
    boulder(pic, x0 + w * 0.88, base + 2, 56, 32, shade(col, 0.05), seed=6, cracks=False)


def camel(pic, cx, base):
    """A camel resting on the sand, legs folded, head up."""
    col = "#D29A5A"
    pic.shadow(cx + 20, base - 2, 96, 12, op=0.25)
    body = smooth([(cx - 80, base - 6), (cx - 82, base - 40), (cx - 50, base - 70), (cx - 18, base - 112),
                   (cx + 14, base - 86), (cx + 44, base - 70), (cx + 70, base - 40), (cx + 74, base - 6)], t=0.8)
    # folded legs
    for lx in (-60, 40):
        pic.shape(rect(cx + lx, base - 20, 40, 18, 9), shade(col, 0.1), sw=3)
    pic.shape(body, col, k=12, hk=5)
    # saddle blanket
    pic.shape(raw("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(cx - 44), f(base - 74), f(cx - 18), f(base - 122),
                                                                  f(cx + 18), f(base - 84), f(cx + 26), f(base - 40),
                                                                  f(cx - 8), f(base - 30), f(cx - 46), f(base - 40)),
                  (cx - 46, base - 112, cx + 26, base - 30)), INDIGO, k=6, hk=3)
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(cx - 44), f(base - 46), f(cx - 8), f(base - 34), f(cx + 24), f(base - 46)), (0, 0, 1, 1)),
             GOLD, 4)
    # neck and head
    neck = raw("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(cx + 50), f(base - 64), f(cx + 90), f(base - 66),
                                                              f(cx + 96), f(base - 118), f(cx + 126), f(base - 120),
                                                              f(cx + 118), f(base - 52), f(cx + 70), f(base - 28)),
               (cx + 56, base - 118, cx + 122, base - 28))
    pic.shape(neck, col, k=6, hk=3)
    head = smooth([(cx + 94, base - 124), (cx + 110, base - 138), (cx + 140, base - 134), (cx + 152, base - 118),
                   (cx + 140, base - 108), (cx + 112, base - 108)], t=0.8)
    pic.shape(head, col, k=5, hk=3)
    pic.shape(ell(cx + 108, base - 138, 5, 7), shade(col, 0.1), sw=2.5)
    pic.flat(ell(cx + 124, base - 126, 3.2), BROWN)
    pic.line(raw("M%s %s q5 3 9 0" % (f(cx + 140), f(base - 114)), (0, 0, 1, 1)), BROWN, 2.5)
    # tail
    pic.line(raw("M%s %s q-14 6 -12 24" % (f(cx - 80), f(base - 36)), (0, 0, 1, 1)), BROWN, 3.5)


def shrub(pic, cx, base, w, col=GREEN, seed=3, flowers=None):
    """A clump of desert grass: narrow blades fanning out of one root, back blades darker."""
    rnd = random.Random(seed)
    pic.shadow(cx + 12, base - 2, w * 0.55, 8, op=0.22)
    n = 11
    order = sorted(range(n), key=lambda k: abs(k - (n - 1) / 2), reverse=True)
    for layer in (0, 1):
        for k in order:
            if (k % 2) != layer:
                continue
            a = -math.pi / 2 + (k - (n - 1) / 2) * 0.24 + rnd.uniform(-0.06, 0.06)
            L = w * (0.62 - 0.22 * abs(k - (n - 1) / 2) / ((n - 1) / 2)) * rnd.uniform(0.9, 1.1)
            bend = 0.35 * (k - (n - 1) / 2) / ((n - 1) / 2)
            tip = (cx + math.cos(a) * L + bend * 14, base - 6 + math.sin(a) * L + abs(bend) * 18)
            mid = (cx + math.cos(a) * L * 0.5, base - 6 + math.sin(a) * L * 0.5)
            nx, ny = -math.sin(a), math.cos(a)
            bw = w * 0.055
            blade = raw("M%s %s Q%s %s %s %s Q%s %s %s %sZ" % (
                f(cx - bw), f(base - 4), f(mid[0] - nx * bw * 1.6), f(mid[1] - ny * bw * 1.6), f(tip[0]), f(tip[1]),
                f(mid[0] + nx * bw * 1.6), f(mid[1] + ny * bw * 1.6), f(cx + bw), f(base - 4)),
                (min(cx, tip[0]) - bw, tip[1], max(cx, tip[0]) + bw, base))
            pic.shape(blade, shade(col, 0.18) if layer == 0 else col, w=150, sw=3, k=3, hk=1.5)
    if flowers:
        for k in range(5):
            x = cx + rnd.uniform(-w * 0.32, w * 0.32)
            y = base - rnd.uniform(w * 0.25, w * 0.5)
            pic.shape(ell(x, y, 5), flowers, w=200, sw=2.5, k=2, hk=1.5)
            pic.flat(ell(x, y, 1.8), LIGHT, w=200)


def baskets(pic, cx, base):
    """Woven baskets of dates and spices, stacked for the market."""
    pic.shadow(cx + 14, base - 2, 92, 10, op=0.24)
    for bx, by, bw, bh, goods in ((cx - 52, base, 64, 44, DATE), (cx + 22, base, 74, 50, ORANGE),
                                  (cx - 14, base - 44, 58, 34, GREEN)):
        pic.shape(raw("M%s %s Q%s %s %s %s Z" % (f(bx - bw / 2 + 4), f(by - bh), f(bx), f(by - bh - 44), f(bx + bw / 2 - 4),
                                                f(by - bh)), (bx - bw / 2, by - bh - 22, bx + bw / 2, by - bh)),
                  goods, sw=3, k=4, hk=2)
        for dx in (-bw * 0.18, bw * 0.12):
            pic.flat(ell(bx + dx, by - bh - 10, 3.2, 2.6), hilite(goods, 0.35))
        body = raw("M%s %s H%s L%s %s Q%s %s %s %s Z" % (f(bx - bw / 2), f(by - bh), f(bx + bw / 2), f(bx + bw / 2 - 7), f(by - 4),
                                                       f(bx), f(by + 3), f(bx - bw / 2 + 7), f(by - 4)),
                   (bx - bw / 2, by - bh, bx + bw / 2, by))
        pic.shape(body, "#D9B071", sw=3, k=5, hk=2.5)
        for j in range(1, 4):
            yy = by - bh + j * bh / 4
            pic.line(poly([(bx - bw / 2 + 2 + j * 1.5, yy), (bx + bw / 2 - 2 - j * 1.5, yy)], closed=False), "#A9834A", 2.2)
        pic.shape(rect(bx - bw / 2 - 3, by - bh - 4, bw + 6, 9, 4), "#C99B5A", sw=3, k=2, hk=1.5)


def palm_fence(pic, w, base):
    """A fence of dried palm fronds tied to a rail, as around Biskra's gardens."""
    pic.shadow(w / 2 + 12, base - 2, w / 2, 8, op=0.2)
    rnd = random.Random(21)
    n = 15
    for k in range(n):
        x = 10 + k * (w - 20) / (n - 1) + rnd.uniform(-2, 2)
        h = rnd.uniform(88, 104)
        lean = rnd.uniform(-5, 5)
        stem = raw("M%s %s L%s %s L%s %s Z" % (f(x - 5), f(base), f(x + lean), f(base - h), f(x + 5), f(base)),
                   (x - 5, base - h, x + 5, base))
        pic.shape(stem, "#C9A060" if k % 2 else "#B88E50", sw=3, k=2, hk=1.5)
        for j in range(4):
            yy = base - h * (0.55 + 0.12 * j)
            xx = x + lean * (0.55 + 0.12 * j)
            side = -1 if (j + k) % 2 else 1
            pic.line(poly([(xx, yy), (xx + side * 10, yy - 9)], closed=False), "#A07A44", 2.5)
    for y in (base - 30, base - 70):
        pic.shape(rect(2, y - 5, w - 4, 10, 5), WOOD, sw=3, k=2, hk=1.5)


def acacia(pic, cx, base, h):
    """Flat-topped acacia of the Hoggar."""
    pic.shadow(cx + 30, base - 2, 120, 14, op=0.22)
    trunk = raw("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(cx - 10), f(base), f(cx - 4), f(base - h * 0.4),
                                                                f(cx - 40), f(base - h * 0.7), f(cx - 30), f(base - h * 0.74),
                                                                f(cx + 4), f(base - h * 0.45), f(cx + 10), f(base)),
                (cx - 40, base - h * 0.74, cx + 10, base))
    pic.shape(trunk, "#8A5A3A", k=4, hk=2)
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(cx + 2), f(base - h * 0.45), f(cx + 30), f(base - h * 0.6), f(cx + 50), f(base - h * 0.74)),
                 (0, 0, 1, 1)), BROWN, 9)
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(cx + 2), f(base - h * 0.45), f(cx + 30), f(base - h * 0.6), f(cx + 50), f(base - h * 0.74)),
                 (0, 0, 1, 1)), "#8A5A3A", 4.5)
    crown = smooth([(cx - 120, base - h * 0.74), (cx - 90, base - h * 0.92), (cx - 30, base - h),
                    (cx + 40, base - h * 0.98), (cx + 110, base - h * 0.9), (cx + 130, base - h * 0.76),
                    (cx + 60, base - h * 0.7), (cx - 40, base - h * 0.68)], t=0.8)
    pic.shape(crown, "#7C9A45", w=200, k=10, hk=4)
    for k in range(5):
        pic.line(raw("M%s %s q12 -6 24 0" % (f(cx - 90 + k * 45), f(base - h * 0.8)), (0, 0, 1, 1)),
                 shade("#7C9A45", 0.35), 2.5, op=0.6, w=200)


def draw_rocks():
    items = [
        ("world/common/rock_small", (100, 70), lambda p: boulder(p, 50, 62, 70, 40, "#C9A77E", seed=2), "all",
         "small sandstone rock", 8),
        ("world/common/rock_large", (190, 130), lambda p: boulder(p, 95, 120, 160, 96, "#C29A6C", seed=9), "all",
         "large sandstone boulder", 10),
        ("world/common/shrub", (140, 100), lambda p: shrub(p, 66, 92, 110, seed=4), "all",
         "clump of desert grass", 8),
        ("world/common/shrub_flowers", (140, 100), lambda p: shrub(p, 66, 92, 110, col="#6FA552", seed=8, flowers="#E8A13A"),
         "all", "desert grass clump in flower", 8),
        ("world/ouargla/baskets", (200, 140), lambda p: baskets(p, 96, 128), "ouargla",
         "stacked market baskets of dates and spices", 12),
        ("world/biskra/palm_fence", (260, 130), lambda p: palm_fence(p, 256, 120), "biskra",
         "garden fence of dried palm fronds, 2.6 units long; sections can stand side by side", 10),
        ("world/bechar/rock", (190, 130), lambda p: boulder(p, 95, 120, 160, 90, ROCK, seed=3), "bechar",
         "red rock boulder", 10),
        ("world/bechar/cliff", (520, 360), lambda p: cliff(p, 30, 344, 440, 320), "bechar",
         "red cliff of the Saoura valley, 4.4 units wide", 16),
        ("world/tamanrasset/rock", (190, 130), lambda p: boulder(p, 95, 120, 160, 100, BASALT, seed=5), "tamanrasset",
         "dark basalt boulder", 10),
        ("world/tamanrasset/camel", (300, 180), lambda p: camel(p, 110, 170), "tamanrasset",
         "camel resting on the sand with an indigo saddle blanket", 10),
        ("world/tamanrasset/acacia", (300, 280), lambda p: acacia(p, 140, 268, 230), "tamanrasset",
         "flat-topped acacia tree", 12),
        ("world/djanet/rock_arch", (480, 400), lambda p: rock_arch(p, 30, 384, 410, 360), "djanet",
         "Tassili sandstone arch, 4.1 units wide; the gap under it is transparent", 16),
        ("world/djanet/stone_pillar", (180, 320), lambda p: stone_pillar(p, 86, 308, 130, 290), "djanet",
         "weathered stone pillar of the stone forest", 12),
        ("world/djanet/rock_painting", (300, 200), lambda p: rock_painting(p, 20, 190, 250, 170), "djanet",
         "rock face with ancient paintings of cattle and people", 10),
    ]
    for rel, (w, h), fn, st, role, foot in items:
        pic = Pic(w, h)
        fn(pic)
        save(rel, pic, pivot=(0.5, foot / h), station=st, role=role)
        if rel.endswith(("acacia", "shrub", "shrub_flowers")):
            m = Pic(w, h, mask=True)
            fn(m)
            save(rel + "_mask", m, pivot=(0.5, foot / h), station=st, role="wind mask of " + rel.split("/")[-1], mask_of=rel)
