"""The treasure chest, shut and open."""

import random

from artlib.palette import BROWN, GOLD, GREEN, LIGHT, WELL, hilite, shade
from artlib.svg import f
from artlib.shapes import ell, poly, raw, rect, smooth
from artlib.picture import Pic, save


def chest(pic, open_):
    """The treasure chest of the journey's end, 512 x 512, for a dark page."""
    cx, base = 256, 440
    w, h = 380, 170
    x0 = cx - w / 2
    top = base - h
    wood, band = "#9A5A2E", GOLD
    sw = 4
    if open_:
        pic.glow(cx, top - 20, 250, GOLD, op=0.55)
        pic.glow(cx, top - 60, 160, "#FFE7A3", op=0.5)
    pic.shadow(cx + 20, base + 14, w / 2 + 30, 18, op=0.35)
    if open_:
        # lid thrown back, its inside facing us
        lid = raw("M%s %s L%s %s L%s %s Q%s %s %s %s Z" % (f(x0 + 10), f(top - 30), f(x0 + w - 10), f(top - 30),
                                                            f(x0 + w + 8), f(top - 190), f(cx), f(top - 260),
                                                            f(x0 - 8), f(top - 190)), (x0 - 8, top - 235, x0 + w + 8, top - 30))
        pic.shape(lid, shade(wood, 0.35), sw=sw, k=14, hk=6)
        pic.shape(raw("M%s %s L%s %s L%s %s Q%s %s %s %s Z" % (f(x0 + 34), f(top - 44), f(x0 + w - 34), f(top - 44),
                                                               f(x0 + w - 16), f(top - 176), f(cx), f(top - 236),
                                                               f(x0 + 16), f(top - 176)), (0, 0, 1, 1)),
                  "#5A2E16", sh=False, hl=False, sw=3)
        for bx in (x0 + 60, x0 + w - 60):
            pic.shape(poly([(bx - 14, top - 32), (bx + 14, top - 32), (bx + 12 + (bx - cx) * 0.06, top - 212),
                            (bx - 12 + (bx - cx) * 0.06, top - 212)]), band, sw=sw, k=6, hk=3)
        # the treasure: a heap of coins with jewels
        heap = smooth([(x0 + 10, top + 20), (x0 + 40, top - 40), (cx - 60, top - 76), (cx + 20, top - 92),
                       (cx + 110, top - 66), (x0 + w - 30, top - 30), (x0 + w - 10, top + 20)], t=0.9)
        pic.shape(heap, GOLD, sw=sw, k=16, hk=8)
        rnd = random.Random(12)
        for k in range(26):
            x = rnd.uniform(x0 + 50, x0 + w - 50)
            yy = top + 8 - (1 - abs(x - cx) / (w / 2)) * 80 * rnd.uniform(0.3, 0.95)
            pic.shape(ell(x, yy, 17, 8), "#F5C542" if k % 3 else "#E0A62A", sw=3, k=3, hk=2)
            pic.flat(ell(x - 4, yy - 2, 6, 2), LIGHT, op=0.7)
        for (x, y, c) in ((cx - 70, top - 40, "#D9544A"), (cx + 60, top - 50, GREEN), (cx + 5, top - 78, WELL),
                          (cx - 130, top - 5, "#9B59B6"), (cx + 140, top - 10, "#D9544A")):
            pic.shape(poly([(x, y - 16), (x + 13, y - 4), (x + 8, y + 12), (x - 8, y + 12), (x - 13, y - 4)]), c, sw=3, k=4, hk=3)
            pic.flat(poly([(x - 4, y - 8), (x + 2, y - 11), (x - 1, y - 2)]), LIGHT, op=0.8)
        # sparkles
        for (x, y, r) in ((cx - 150, top - 120, 14), (cx + 160, top - 140, 11), (cx + 40, top - 150, 16), (cx - 40, top - 200, 9)):
            pic.flat(poly([(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25), (x, y + r),
                           (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)]), "#FFF0C0")
    # body
    body = rect(x0, top, w, h, 14)
    pic.shape(body, wood, sw=sw, k=16, hk=7)
    for k in (1, 2, 3):
        y = top + h * k / 4
        pic.line(poly([(x0 + 10, y), (x0 + w - 10, y)], closed=False), shade(wood, 0.45), 3, op=0.6)
    for bx in (x0 + 60, x0 + w - 60):
        pic.shape(rect(bx - 16, top - 2, 32, h + 4, 6), band, sw=sw, k=6, hk=3)
        for yy in (top + 20, top + h - 20):
            pic.flat(ell(bx, yy, 4.5), "#A66E12")
    pic.shape(rect(x0 - 6, top - 4, w + 12, 22, 9), band, sw=sw, k=5, hk=3)
    if not open_:
        # domed lid
        lid = raw("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x0 - 4), f(top + 2), f(x0 + 4), f(top - 120), f(cx), f(top - 130),
                                                          f(x0 + w - 4), f(top - 120), f(x0 + w + 4), f(top + 2)),
                  (x0 - 4, top - 125, x0 + w + 4, top + 2))
        pic.shape(lid, hilite(wood, 0.1), sw=sw, k=16, hk=7)
        for bx in (x0 + 60, x0 + w - 60):
            pic.shape(raw("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                f(bx - 16), f(top + 2), f(bx - 16 + (cx - bx) * 0.08), f(top - 92), f(bx - 4 + (cx - bx) * 0.12), f(top - 112),
                f(bx + 26 + (cx - bx) * 0.12), f(top - 110), f(bx + 16 + (cx - bx) * 0.08), f(top - 88), f(bx + 16), f(top + 2)),
                (bx - 16, top - 112, bx + 26, top + 2)), band, sw=sw, k=6, hk=3)
        pic.shape(rect(x0 - 6, top - 10, w + 12, 22, 9), band, sw=sw, k=5, hk=3)
    # lock
    lx, ly = cx, top + 6
    pic.shape(rect(lx - 34, ly - 26, 68, 76, 16), band, sw=sw, k=8, hk=4)
    if open_:
        pic.shape(rect(lx - 14, ly - 6, 28, 30, 8), "#A66E12", sh=False, hl=False, sw=3)
    else:
        pic.flat(ell(lx, ly + 8, 9), BROWN)
        pic.flat(poly([(lx - 6, ly + 10), (lx + 6, ly + 10), (lx + 9, ly + 34), (lx - 9, ly + 34)]), BROWN)
    pic.flat(ell(lx - 18, ly - 12, 5), LIGHT, op=0.8)
    # feet
    for fx in (x0 + 24, x0 + w - 24):
        pic.shape(rect(fx - 22, base - 4, 44, 18, 7), band, sw=sw, k=4, hk=2)


def draw_chest():
    for name, op in (("chest_closed", False), ("chest_open", True)):
        pic = Pic(512, 512)
        chest(pic, op)
        save("world/djanet/" + name, pic, pivot=(0.5, 0.5), station="djanet",
             role="treasure chest %s, 512 x 512, shown on the dark treasure page" % ("opened, full of gold" if op else "closed and locked"))
