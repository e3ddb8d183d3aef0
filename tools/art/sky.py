"""The parallax layers behind each station: the sky, the far ridges and the near dunes."""

import math
import random

from artlib.palette import BASALT, BROWN, CLAY, LIGHT, NIGHT, ROCK, hilite, mix, shade
from artlib.svg import f
from artlib.shapes import T, blob, ell, periodic, poly, raw, rect, smooth, spots
from artlib.registry import STATIONS
from artlib.picture import Pic, save
from gates import battlement


PW = 1024
SKIES = {
    "biskra": ("#F2B16B", "#F8D9A4", "#FBEBC8"),
    "ouargla": ("#EFA866", "#F6D29C", "#FBE8C4"),
    "bechar": ("#8FB8CF", "#D9E2D2", "#F8E6C2"),
    "tamanrasset": ("#D98C5F", "#EDB886", "#F8DDB3"),
    "djanet": (NIGHT, "#6D5E86", "#E8A772"),
}


def ridge(y0, terms, H, step=8):
    pts = [(x, y0 + periodic(x, terms, PW)) for x in range(0, PW + 1, step)]
    return poly(pts + [(PW, H + 2), (0, H + 2)])


def ridge_shape(pic, y0, terms, H, col, step=8):
    """A wrapped ridge: flat fill, then an outline along the crest only, so the
    layer's left and right edges carry no stroke and meet without a seam."""
    pic.flat(ridge(y0, terms, H, step), col)
    crest = [(x, y0 + periodic(x, terms, PW)) for x in range(0, PW + 1, step)]
    pic.line(poly([(x, y + 4) for x, y in crest], closed=False), hilite(col, 0.3), 3, op=0.8)
    pic.line(poly(crest, closed=False), BROWN, 3.5)


def sky_layer(st):
    H = 512
    pic = Pic(PW, H)
    pic.crisp = True
    a, b, c = SKIES[st]
    pic.vgrad(0, 0, PW, H, [(0, a), (0.6, b), (1, c)])
    rnd = random.Random(len(st) * 7)
    if st == "djanet":
        for _ in range(70):
            x, y = rnd.uniform(0, PW), rnd.uniform(0, H * 0.55)
            r = rnd.uniform(1, 2.6)
            pic.flat(ell(x, y, r), LIGHT, op=rnd.uniform(0.5, 0.95))
        pic.flat(ell(760, 120, 34), "#F6E7C6")
        pic.flat(ell(776, 110, 30), mix(a, b, 0.2))
    else:
        pic.glow(300, 200, 170, LIGHT, op=0.6)
        pic.flat(ell(300, 200, 46), "#FCEFD2")
        for k in range(5):
            cx, cy = 120 + k * 205 + rnd.uniform(-30, 30), rnd.uniform(70, 250)
            for j in range(4):
                pic.flat(ell(cx + j * 34 - 50, cy + (0 if j in (1, 2) else 8), 40, 16 if j in (1, 2) else 12),
                         LIGHT, op=0.45)
    return pic


def palm_silhouette(pic, x, base, h, col):
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(x), f(base), f(x + 6), f(base - h * 0.5), f(x + 10), f(base - h)), (0, 0, 1, 1)),
             col, 7)
    for a, L in ((-2.7, 1.0), (-2.2, 0.9), (-1.6, 0.7), (-1.0, 0.9), (-0.45, 1.0)):
        ex, ey = x + 10 + math.cos(a) * 46 * L, base - h + math.sin(a) * 30 * L + 26 * L
        pic.line(raw("M%s %s Q%s %s %s %s" % (f(x + 10), f(base - h), f(x + 10 + math.cos(a) * 32 * L),
                                               f(base - h + math.sin(a) * 34 * L), f(ex), f(ey)), (0, 0, 1, 1)), col, 9)


def far_layer(st):
    H = 320
    pic = Pic(PW, H)
    pic.crisp = True
    rnd = random.Random(len(st) * 11)
    sky = SKIES[st][2]
    if st in ("biskra", "ouargla"):
        pic.flat(ridge(170, [(1, 20, 0.3), (3, 14, 1.1), (5, 8, 2.2)], H), mix("#E2B07A", sky, 0.45))
        pic.flat(ridge(215, [(2, 18, 2.0), (4, 10, 0.4), (7, 5, 1.4)], H), mix("#DDA46A", sky, 0.25))
    elif st == "bechar":
        # tall dunes with sharp crests behind the valley
        pic.flat(ridge(110, [(2, 40, 0.6), (3, 26, 2.0), (6, 8, 0.3)], H), mix("#E7A66E", sky, 0.35))
        pic.flat(ridge(170, [(1, 30, 1.6), (4, 22, 0.9), (7, 6, 2.5)], H), mix("#E09058", sky, 0.15))
    elif st == "tamanrasset":
        # the dark Hoggar peaks
        pts = []
        peaks = [(0, 200), (60, 150), (110, 90), (150, 140), (200, 60), (250, 130), (330, 110), (380, 40),
                 (430, 120), (520, 150), (580, 70), (640, 130), (720, 100), (780, 30), (830, 110),
                 (900, 160), (960, 120), (1024, 200)]
        pic.flat(poly(peaks + [(PW, H + 2), (0, H + 2)]), mix(BASALT, sky, 0.45))
        for x, y in peaks[1:-1]:
            if y < 100:
                pic.flat(poly([(x - 14, y + 22), (x, y), (x + 10, y + 18)]), mix(BASALT, sky, 0.7))
        pic.flat(ridge(220, [(2, 14, 0.3), (5, 10, 1.0)], H), mix(BASALT, sky, 0.2))
    else:
        # Tassili plateau: flat-topped cliffs at dusk
        steps = [0, 40, 0, 0, 40, 20, 0, 40]
        top = [(x, 150 + steps[(x // 128) % 8] + periodic(x, [(8, 4, 0.2)], PW)) for x in range(0, PW + 1, 8)]
        pic.flat(poly(top + [(PW, H + 2), (0, H + 2)]), mix("#7E5A6A", sky, 0.2))
        pic.flat(ridge(230, [(3, 12, 0.5), (5, 8, 1.5)], H), mix("#6A4A5C", sky, 0.1))
    return pic


def near_layer(st):
    H = 240
    pic = Pic(PW, H)
    pic.crisp = True
    rnd = random.Random(len(st) * 13)
    if st == "biskra":
        col = "#6E8A4A"
        ridge_shape(pic, 170, [(2, 10, 0.2), (5, 6, 1.4)], H, "#C79A62")
        for k in range(14):
            x = k * PW / 14 + rnd.uniform(-18, 18)
            palm_silhouette(pic, x, 180, rnd.uniform(110, 150), col)
    elif st == "ouargla":
        ridge_shape(pic, 180, [(2, 8, 0.6), (4, 5, 2.1)], H, "#CF9A66")
        for k in range(8):
            x = k * 128 + rnd.uniform(0, 40)
            blocks = [(0, rnd.uniform(34, 46), rnd.uniform(70, 100)), (38, rnd.uniform(50, 66), rnd.uniform(45, 70)),
                      (96, rnd.uniform(24, 34), rnd.uniform(90, 125))]
            if k % 3 == 1:
                blocks = blocks[1:]
            for j, (dx, w, h) in enumerate(blocks):
                tx = x + dx
                pts = [(tx, 190), (tx + 4, 190 - h)] + battlement(tx + 4, tx + w - 4, 190 - h, "tri", 2)[1:] + [(tx + w, 190)]
                pic.shape(poly(pts), mix(CLAY, "#F6D29C", 0.25), sh=False, sw=3)
                pic.flat(rect(tx + w / 2 - 5, 190 - h + 26, 10, 14, 4), "#7A4A2C", op=0.8)
    elif st == "bechar":
        ridge_shape(pic, 200, [(3, 6, 0.4), (5, 4, 1.2)], H, "#D98F62")
        x = 0
        for k, (w, h) in enumerate(((200, 110), (150, 80), (250, 130), (170, 95), (254, 120))):
            top = [(x - 6, 204), (x + 16, 204 - h * 0.7), (x + 30, 200 - h), (x + w * 0.55, 198 - h),
                   (x + w * 0.62, 206 - h * 0.85), (x + w * 0.8, 204 - h * 0.8), (x + w - 20, 204 - h * 0.45), (x + w + 6, 204)]
            pic.shape(poly(top), ROCK if k % 2 == 0 else "#A84A33", sh=False, sw=3, k=10)
            for y in (204 - h * 0.75, 204 - h * 0.5, 204 - h * 0.25):
                pic.line(poly([(x + 24, y), (x + w * 0.7, y + 2)], closed=False), shade(ROCK, 0.3), 3, op=0.5)
            x += w
    elif st == "tamanrasset":
        ridge_shape(pic, 150, [(2, 30, 0.2), (3, 18, 1.7), (7, 6, 0.5)], H, "#6B6068")
        for x, y in spots(random.Random(5), 18):
            x = x * PW / T
            y = 180 + y * 50 / T
            pic.flat(blob(x, y, 14, 8, n=7), "#544C58", op=0.9)
    else:
        ridge_shape(pic, 190, [(2, 8, 0.6), (5, 5, 2.1)], H, "#A86A48")
        for k in range(7):
            x = k * PW / 7 + rnd.uniform(-20, 20)
            h = rnd.uniform(110, 170)
            w = rnd.uniform(40, 60)
            pts = [(x - w * 0.4, 200), (x - w * 0.2, 200 - h * 0.5), (x - w * 0.55, 200 - h * 0.85), (x - w * 0.3, 200 - h),
                   (x + w * 0.35, 200 - h * 0.97), (x + w * 0.55, 200 - h * 0.8), (x + w * 0.22, 200 - h * 0.5), (x + w * 0.4, 200)]
            pic.shape(smooth(pts, t=0.6), "#9A5E44", sh=False, sw=3, k=8)
    return pic


def draw_parallax():
    for st in STATIONS:
        save("world/%s/bg_sky" % st, sky_layer(st), pivot=(0.5, 0), station=st,
             role="parallax sky 1024 x 512; repeats left-right (factor about 0.9)", wrap="x")
        save("world/%s/bg_far" % st, far_layer(st), pivot=(0.5, 0), station=st,
             role="parallax far layer (dunes or mountains); repeats left-right; transparent above (factor about 0.7)",
             wrap="x")
        save("world/%s/bg_near" % st, near_layer(st), pivot=(0.5, 0), station=st,
             role="parallax near layer; repeats left-right; transparent above (factor about 0.4)", wrap="x")
