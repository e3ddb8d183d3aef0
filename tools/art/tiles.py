"""Ground tiles that repeat without a seam: each station's ground, the paths, the irrigation
channels and the paving.
"""

import math
import random

from artlib.palette import BASALT, GREEN, LIGHT, PALM, SOFT, shade
from artlib.svg import f
from artlib.shapes import T, blob, ell, periodic, poly, raw, rect, spots
from artlib.picture import Pic, save


def speckle(pic, rnd, n, cols, rmin, rmax, op=(0.5, 0.9), squash=0.7):
    for x, y in spots(rnd, n):
        r = rnd.uniform(rmin, rmax)
        pic.flat(ell(x, y, r, r * squash), rnd.choice(cols), op=rnd.uniform(*op))


def patches(pic, rnd, n, cols, rmin, rmax, op=(0.15, 0.3)):
    for x, y in spots(rnd, n):
        r = rnd.uniform(rmin, rmax)
        pic.flat(blob(x, y, r, r * rnd.uniform(0.5, 0.8), n=8, jitter=0.25, rnd=rnd), rnd.choice(cols),
                 op=rnd.uniform(*op))


def pebbles(pic, rnd, n, cols, rmin, rmax, sw=2.5):
    for x, y in spots(rnd, n):
        r = rnd.uniform(rmin, rmax)
        pic.shape(blob(x, y, r, r * rnd.uniform(0.6, 0.8), n=7, jitter=0.2, rnd=rnd), rnd.choice(cols),
                  sw=sw, k=max(1.5, r * 0.4), hk=max(1, r * 0.2))


def ripples(pic, rnd, n, col, op=0.35, width=2.5):
    for _ in range(n):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        L = rnd.uniform(30, 70)
        sag = rnd.uniform(4, 9)
        pic.line(raw("M%s %s Q%s %s %s %s" % (f(x), f(y), f(x + L / 2), f(y - sag), f(x + L), f(y + rnd.uniform(-2, 2))),
                     (x, y - sag, x + L, y + 2)), col, width, op=op)


def tuft(pic, x, y, s, col=GREEN):
    for a in (-0.9, -0.45, 0.0, 0.45, 0.9):
        tipx, tipy = x + math.sin(a) * 12 * s, y - math.cos(a) * 14 * s
        pic.flat(poly([(x - 2.5 * s, y), (tipx, tipy), (x + 2.5 * s, y)]), col)
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(x - 5 * s), f(y), f(x), f(y - 6 * s), f(x + 5 * s), f(y)),
                 (x - 5, y - 6, x + 5, y)), shade(col, 0.4), 2, op=0.6)


def crack(pic, rnd, x, y, col, op=0.5, n=4):
    pts = [(x, y)]
    a = rnd.uniform(0, 2 * math.pi)
    for _ in range(n):
        a += rnd.uniform(-0.8, 0.8)
        L = rnd.uniform(10, 22)
        x, y = x + math.cos(a) * L, y + math.sin(a) * L
        pts.append((x, y))
        if rnd.random() < 0.35:
            b = a + rnd.choice((-1, 1)) * rnd.uniform(0.7, 1.2)
            pic.line(poly([(x, y), (x + math.cos(b) * 10, y + math.sin(b) * 10)], closed=False), col, 2, op=op)
    pic.line(poly(pts, closed=False), col, 2.5, op=op)


def ground_tile(kind):
    pic = Pic(T, T)
    pic.crisp = True
    rnd = random.Random(sum(map(ord, kind)))
    if kind == "sand":
        base = "#EDCE97"
        pic.background(base)
        patches(pic, rnd, 7, ["#F4DCAB", "#E3BF84"], 30, 60)
        ripples(pic, rnd, 14, SOFT, op=0.28)
        ripples(pic, rnd, 8, LIGHT, op=0.45, width=2)
        speckle(pic, rnd, 40, ["#C9A46E", "#D9B47C", LIGHT], 1, 2.4)
        pebbles(pic, rnd, 1, ["#D2B07E", "#C39A68"], 3, 5)
    elif kind == "palm_soil":
        base = "#C39A66"
        pic.background(base)
        patches(pic, rnd, 8, ["#B38653", "#D3AE7A", "#A9874F"], 26, 55, op=(0.25, 0.45))
        speckle(pic, rnd, 60, ["#8E6A42", "#DDBD8A", "#9C7446"], 1, 2.6)
        for _ in range(7):
            x, y = rnd.uniform(0, T), rnd.uniform(0, T)
            L, a = rnd.uniform(14, 26), rnd.uniform(-0.6, 0.6)
            pic.line(poly([(x, y), (x + math.cos(a) * L, y + math.sin(a) * L)], closed=False), "#A0803C", 3, op=0.8)
        for x, y in spots(rnd, 9):
            tuft(pic, x, y, rnd.uniform(1.0, 1.5),
                 rnd.choice([GREEN, "#6FAE55", PALM]))
        pebbles(pic, rnd, 4, ["#B59A78", "#A58763"], 3, 5)
    elif kind == "clay":
        base = "#D7A26B"
        pic.background(base)
        patches(pic, rnd, 8, ["#E2B27C", "#C98F5B"], 28, 60, op=(0.25, 0.4))
        for _ in range(9):
            crack(pic, rnd, rnd.uniform(0, T), rnd.uniform(0, T), "#9A6238", op=0.45)
        speckle(pic, rnd, 40, ["#B97E4A", "#EDC08C"], 1, 2.2)
        pebbles(pic, rnd, 1, ["#C49A74", "#B0845A"], 3, 5)
    elif kind == "red_rock":
        base = "#C8734F"
        pic.background(base)
        # flat slabs of red stone with sand drifted between them
        for x, y in spots(rnd, 4):
            pic.shape(blob(x, y, rnd.uniform(22, 34), rnd.uniform(13, 19), n=7, jitter=0.2, rnd=rnd),
                      rnd.choice(["#BF6646", "#CC7A55"]), sw=3, stroke="#8A4630", k=4, hk=3)
        patches(pic, rnd, 6, ["#E2A676", "#E8B384"], 20, 40, op=(0.45, 0.6))
        ripples(pic, rnd, 6, "#8A4630", op=0.3)
        speckle(pic, rnd, 50, ["#93442C", "#E3A070", "#A8553A"], 1, 2.4)
    elif kind == "basalt":
        base = "#A39484"
        pic.background(base)
        patches(pic, rnd, 6, ["#B6A592", "#8F8274"], 28, 55, op=(0.25, 0.4))
        pebbles(pic, rnd, 16, [BASALT, "#5A5360", "#6A6270"], 3, 6.5, sw=2.5)
        speckle(pic, rnd, 60, ["#4F4852", "#C4B39E", "#6B6370"], 1, 2.2)
    elif kind == "ochre":
        base = "#D9A15C"
        pic.background(base)
        # wind-worn sandstone: short layered ledges scattered over the ground
        patches(pic, rnd, 6, ["#E6B473", "#C98E4C"], 30, 60, op=(0.25, 0.4))
        for x, y in spots(rnd, 10):
            L = rnd.uniform(36, 70)
            for j in range(rnd.choice((2, 3))):
                yy = y + j * 7
                xx = x + j * rnd.uniform(-6, 6)
                pic.line(raw("M%s %s q%s %s %s %s" % (f(xx), f(yy), f(L / 2), f(rnd.uniform(-5, 3)), f(L), f(rnd.uniform(-2, 2))),
                             (xx, yy - 5, xx + L, yy + 3)), "#B0703A" if j % 2 == 0 else "#EDC088", 2.8, op=0.55)
        patches(pic, rnd, 6, ["#E6B473", "#C98E4C"], 24, 50, op=(0.2, 0.35))
        speckle(pic, rnd, 50, ["#A8652E", "#F0C58E"], 1, 2.2)
        pebbles(pic, rnd, 4, ["#C98A45", "#B87A3C"], 3, 5.5)
    return pic


def path_tile(kind, vertical=False):
    """A trodden path across the tile, repeating along its length; the ground
    outside the path is transparent so it lies on any ground tile."""
    pic = Pic(T, T)
    pic.crisp = True
    rnd = random.Random(sum(map(ord, kind)) + (7 if vertical else 0))
    e1 = [(1, 5, 0.3), (2, 3, 1.7), (5, 1.5, 0.9)]
    e2 = [(1, 4, 2.1), (3, 3, 0.4), (4, 1.5, 2.9)]
    top = [(x, 58 + periodic(x, e1)) for x in range(0, T + 1, 4)]
    bot = [(x, 198 + periodic(x, e2)) for x in range(T, -1, -4)]
    if kind == "path":
        col, edge, dots = "#F2DDB0", "#D9B985", ["#C9A673", "#DDBF8C", LIGHT]
    else:   # irrigation channel: mud banks with water in the middle
        col, edge, dots = "#9C7446", "#7F5A34", ["#6E4E2E", "#B08A5C"]
    band = poly(top + bot)
    pic.flat(band, edge)
    inner_t = [(x, y + 8) for x, y in top]
    inner_b = [(x, y - 8) for x, y in bot]
    pic.flat(poly(inner_t + inner_b), col)
    if kind == "path":
        # wheel ruts and footprints give the path its direction
        for yy in (100, 156):
            pic.line(poly([(x, yy + periodic(x, [(2, 2, yy)])) for x in range(0, T + 1, 8)], closed=False),
                     "#E3C796", 6, op=0.8)
        for j in range(6):
            x = j * 43 + 10
            y = 124 + (8 if j % 2 else -8)
            pic.flat(ell(x, y, 6, 3.5), "#D8B682", op=0.7)
            pic.flat(ell(x + 8, y, 2.6, 2.6), "#D8B682", op=0.7)
        speckle(pic, rnd, 0, dots, 1, 2)
        for _ in range(30):
            x, y = rnd.uniform(0, T), rnd.uniform(78, 180)
            r = rnd.uniform(1, 2.4)
            pic.flat(ell(x, y, r, r * 0.7), rnd.choice(dots), op=0.8)
        for _ in range(4):
            x, y = rnd.uniform(0, T), rnd.uniform(80, 176)
            r = rnd.uniform(3, 5)
            pic.shape(blob(x, y, r, r * 0.7, n=7, rnd=rnd), "#D6B88A", sw=2.5, k=1.8, hk=1)
    else:
        wt = [(x, 96 + periodic(x, [(1, 3, 1.0), (3, 2, 0.2)])) for x in range(0, T + 1, 4)]
        wb = [(x, 160 + periodic(x, [(1, 3, 2.0), (2, 2, 0.7)])) for x in range(T, -1, -4)]
        pic.flat(poly([(x, y - 5) for x, y in wt] + [(x, y + 5) for x, y in wb]), "#5E4128")
        pic.flat(poly(wt + wb), "#5B9CC0")
        for j in range(7):
            x = j * 37 + 8
            y = 112 + (j % 3) * 14
            pic.line(raw("M%s %s q8 -4 16 0" % (f(x), f(y)), (x, y - 4, x + 16, y)), "#9ED0E6", 3, op=0.8)
        pic.line(poly([(x, y + 2) for x, y in wt], closed=False), "#3E6F8E", 2.5, op=0.6)
        for _ in range(8):
            tuft(pic, rnd.uniform(0, T), rnd.choice([rnd.uniform(70, 90), rnd.uniform(168, 188)]),
                 rnd.uniform(0.6, 0.9), rnd.choice([GREEN, PALM]))
    if vertical:
        pic.tile_transform = "rotate(90 128 128)"
    return pic


def stone_tile():
    """Flagstones for squares and streets; repeats both ways."""
    pic = Pic(T, T)
    pic.crisp = True
    rnd = random.Random(42)
    pic.background("#C8AE88")
    rows = 4
    for r in range(rows):
        y = r * 64
        off = 0 if r % 2 == 0 else 40
        x = -off
        end = T - off
        while x < end:
            w = rnd.choice((72, 80, 88)) if x + 112 < end else end - x
            w = max(w, 30)
            col = rnd.choice(["#E6D0A8", "#DCC39A", "#EAD7B2"])
            pic.shape(rect(x + 4, y + 4, w - 8, 56, 9), col, sw=3, k=5, hk=3)
            x += w
    return pic


def draw_tiles():
    for kind, st, role in (("sand", "common", "desert sand"),
                           ("palm_soil", "biskra", "palm-grove soil with grass tufts"),
                           ("clay", "ouargla", "cracked clay ground"),
                           ("red_rock", "bechar", "red rock slabs and sand"),
                           ("basalt", "tamanrasset", "basalt gravel"),
                           ("ochre", "djanet", "ochre sandstone ground")):
        save("world/%s/ground_%s" % (st, kind), ground_tile(kind), pivot=(0, 0),
             station="all" if st == "common" else st,
             role="ground tile 256 x 256, repeats seamlessly both ways: " + role, wrap=True)
    save("world/common/path_h", path_tile("path"), pivot=(0, 0),
         role="trodden path running left-right; repeats along x; transparent above and below", wrap=True)
    save("world/common/path_v", path_tile("path", vertical=True), pivot=(0, 0),
         role="trodden path running up-down; repeats along y; transparent left and right", wrap=True)
    save("world/common/paving", stone_tile(), pivot=(0, 0),
         role="flagstone paving 256 x 256, repeats seamlessly both ways", wrap=True)
    save("world/biskra/channel_h", path_tile("channel"), station="biskra", pivot=(0, 0),
         role="irrigation channel running left-right; repeats along x", wrap=True)
    save("world/biskra/channel_v", path_tile("channel", vertical=True), station="biskra", pivot=(0, 0),
         role="irrigation channel running up-down; repeats along y", wrap=True)
