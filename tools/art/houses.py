"""Houses, ksar towers, the tent, the well and the market stall of each station."""

import math
import random

from artlib.palette import (
    BASALT, BROWN, CLAY, DATE, GOLD, GREEN, INDIGO, NIGHT, ORANGE, PARCH, ROCK, SOFT, WELL, WOOD,
    hilite, shade)
from artlib.svg import f
from artlib.shapes import T, blob, ell, poly, raw, rect, smooth, spots
from artlib.registry import STATIONS
from artlib.picture import Pic, save
from gates import battlement


HOUSES = {
    "biskra": dict(wall="#C08752", roof="#D9A670", door=DATE, top="tri", deco="beams", win="#3D2214"),
    "ouargla": dict(wall=CLAY, roof="#E0AC78", door=WELL, top="tri", deco="vents", win="#3D2214"),
    "bechar": dict(wall=ROCK, roof="#CF7A5C", door=WOOD, top="square", deco="blocks", win="#3D2214"),
    "tamanrasset": dict(wall="#A0857A", roof="#BFA394", door=INDIGO, top="round", deco="stones", win="#2B2230"),
    "djanet": dict(wall="#D08A45", roof="#E5AA6A", door=NIGHT, top="round", deco="paint", win="#3D2214"),
}


def house(pic, st, x0, base, w, h, depth=46, cfg=None, door_x=None, seed=1):
    cfg = cfg or HOUSES[st]
    rnd = random.Random(seed)
    wall, roof = cfg["wall"], cfg["roof"]
    pic.shadow(x0 + w / 2 + 22, base, w / 2 + 22, 14, op=0.25)
    top = base - h
    # the flat roof seen from above, with its parapet
    pic.shape(rect(x0, top - depth, w, depth + 8, 6), roof, k=6, hk=3)
    pic.flat(rect(x0 + 10, top - depth + 9, w - 20, depth - 10, 4), shade(roof, 0.18))
    pic.line(rect(x0 + 10, top - depth + 9, w - 20, depth - 10, 4), BROWN, 2.5, op=0.5)
    # a small room on the roof breaks the box's outline
    rx0, rw, rh = x0 + w * 0.56, w * 0.3, 58
    rb = top - 6
    pic.shape(rect(rx0, rb - rh - 18, rw, 26, 5), roof, k=4, hk=2)
    pic.shape(rect(rx0, rb - rh, rw, rh, 3), shade(wall, 0.08), k=7, hk=3)
    pic.shape(raw("M%s %s V%s A11 11 0 0 1 %s %s V%s Z" % (f(rx0 + rw / 2 - 11), f(rb - 14), f(rb - 36),
                                                          f(rx0 + rw / 2 + 11), f(rb - 36), f(rb - 14)),
                  (0, 0, 1, 1)), cfg["win"], sh=False, hl=False, sw=3)
    # front wall, with merlons along its top
    pts = [(x0, base), (x0, top)]
    n = max(3, int(w / 40))
    if cfg["top"] != "round":
        pts += battlement(x0, x0 + w, top, cfg["top"], n)[1:]
    else:
        pts += [(x0 + w / 2, top - 8)]
    pts += [(x0 + w, top), (x0 + w, base)]
    body = poly(pts) if cfg["top"] != "round" else smooth(pts, t=0.5)
    if cfg["top"] == "round":
        body = raw("M%s %s V%s Q%s %s %s %s V%s Z" % (f(x0), f(base), f(top + 6), f(x0 + w / 2), f(top - 10),
                                                     f(x0 + w), f(top + 6), f(base)), (x0, top - 10, x0 + w, base))
    pic.shape(body, wall, k=11, hk=5)
    # a few worn patches in the plaster
    for k in range(3):
        px, py = x0 + w * (0.2 + 0.3 * k) + rnd.uniform(-10, 10), top + h * rnd.uniform(0.35, 0.75)
        pic.flat(blob(px, py, rnd.uniform(12, 20), rnd.uniform(7, 11), n=7, rnd=rnd), hilite(wall, 0.2), op=0.6)
    # door
    dx = door_x if door_x is not None else x0 + w * 0.38
    dw, dh = 62, h * 0.74
    pic.shape(raw("M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % (f(dx - dw / 2), f(base), f(base - dh + dw / 2), f(dw / 2),
                                                          f(dw / 2), f(dx + dw / 2), f(base - dh + dw / 2), f(base)),
                  (dx - dw / 2, base - dh, dx + dw / 2, base)), cfg["door"], k=5, hk=3)
    pic.line(poly([(dx, base - 4), (dx, base - dh + 8)], closed=False), shade(cfg["door"], 0.45), 2.5)
    pic.flat(ell(dx + 11, base - dh * 0.45, 3.5), GOLD)
    # windows
    for wx in (x0 + w * 0.72, ) + ((x0 + w * 0.14,) if w > 200 else ()):
        wy = top + 34
        pic.shape(rect(wx - 13, wy, 26, 30, 5), cfg["win"], sh=False, hl=False, sw=3)
        pic.line(poly([(wx - 13, wy + 15), (wx + 13, wy + 15)], closed=False), BROWN, 3)
        pic.line(poly([(wx, wy), (wx, wy + 30)], closed=False), BROWN, 3)
    deco = cfg["deco"]
    if deco == "beams":
        for bx in range(int(x0 + 22), int(x0 + w - 10), 46):
            pic.shape(ell(bx, top + 12, 6, 5), "#8A5A30", sw=2.5, k=2, hk=1.5)
    elif deco == "vents":
        for bx in range(int(x0 + 18), int(x0 + w - 14), 22):
            pic.flat(poly([(bx, top + 20), (bx + 9, top + 20), (bx + 4.5, top + 11)]), "#5C3520")
    elif deco == "blocks":
        for r in range(int(h / 28)):
            y = top + 20 + r * 28
            for bx in range(int(x0 + 8 + (r % 2) * 20), int(x0 + w - 30), 40):
                pic.line(poly([(bx, y), (bx + 28, y)], closed=False), shade(wall, 0.4), 2.5, op=0.45)
    elif deco == "stones":
        for x, y in spots(rnd, 12):
            x = x0 + 12 + x * (w - 24) / T
            y = top + 14 + y * (h - 24) / T
            if abs(x - dx) < 34 and y > base - dh - 8:
                continue
            pic.shape(blob(x, y, rnd.uniform(7, 11), rnd.uniform(5, 7), n=7, rnd=rnd), BASALT, sw=2.5, k=3, hk=1.5)
    elif deco == "paint":
        # a painted band of little triangles, as on Tassili houses
        y = top + 18
        for bx in range(int(x0 + 10), int(x0 + w - 10), 16):
            pic.flat(poly([(bx, y + 8), (bx + 8, y - 2), (bx + 16, y + 8)]), NIGHT, op=0.85)
    # plinth
    pic.shape(rect(x0 - 4, base - 12, w + 8, 14, 5), shade(wall, 0.2), sh=True, hl=False, sw=3, k=3)


def ksar_tower(pic, x0, base, w, h):
    """Ouargla's clay tower: tapered walls, little vents, crowned with points."""
    wall = CLAY
    pic.shadow(x0 + w / 2 + 22, base, w / 2 + 24, 12, op=0.25)
    t = 14
    pts = [(x0, base), (x0 + t, base - h)] + battlement(x0 + t, x0 + w - t, base - h, "tri", 4)[1:] + \
          [(x0 + w - t, base - h), (x0 + w, base)]
    pic.shape(poly(pts), wall, k=12, hk=5)
    for r, y in enumerate(range(int(base - h + 40), int(base - 60), 44)):
        for bx in range(int(x0 + 26 + (r % 2) * 12), int(x0 + w - 30), 26):
            pic.flat(poly([(bx, y), (bx + 10, y), (bx + 5, y - 11)]), "#5C3520")
    for y in (base - h + 80, base - h + 170):
        pic.line(poly([(x0 + t * (1 - (base - y) / h) + 6, y), (x0 + w - t * (1 - (base - y) / h) - 6, y)], closed=False),
                 shade(wall, 0.35), 3, op=0.6)
    dx = x0 + w / 2
    pic.shape(raw("M%s %s V%s A28 28 0 0 1 %s %s V%s Z" % (f(dx - 28), f(base), f(base - 130), f(dx + 28), f(base - 130), f(base)),
                  (dx - 28, base - 158, dx + 28, base)), WELL, k=5, hk=3)
    pic.line(poly([(dx, base - 6), (dx, base - 150)], closed=False), shade(WELL, 0.45), 2.5)
    for bx in (x0 + 30, x0 + w - 30):
        pic.shape(ell(bx, base - h + 24, 6, 5), "#8A5A30", sw=2.5, k=2, hk=1.5)
    pic.shape(rect(x0 - 4, base - 12, w + 8, 14, 5), shade(wall, 0.2), sh=True, hl=False, sw=3, k=3)


def tent(pic, x0, base, w, h):
    """A Tuareg tent of red-brown leather on poles, open at the front."""
    hide = "#A85A3A"
    pic.shadow(x0 + w / 2 + 24, base, w / 2 + 26, 14, op=0.25)
    # the dark inside, seen under the raised front
    pic.flat(poly([(x0 + 30, base), (x0 + 40, base - h * 0.55), (x0 + w - 40, base - h * 0.55), (x0 + w - 30, base)]), "#3D2214")
    # rugs inside
    pic.shape(rect(x0 + 60, base - 30, w - 120, 24, 6), INDIGO, sw=3, k=4, hk=2)
    for k in range(5):
        xx = x0 + 74 + k * (w - 148) / 4
        pic.flat(poly([(xx - 7, base - 18), (xx, base - 26), (xx + 7, base - 18), (xx, base - 10)]), GOLD)
    # poles
    for px in (x0 + 36, x0 + w / 2, x0 + w - 36):
        pic.shape(rect(px - 5, base - h * 0.62, 10, h * 0.62, 4), WOOD, sw=3, k=3, hk=2)
        pic.shape(ell(px, base - h * 0.62 - 4, 8, 6), ORANGE, sw=3)
    # the leather roof: a low curved canopy with a scalloped fringe
    top = base - h
    roof = raw("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x0), f(base - h * 0.5), f(x0 + w * 0.2), f(top - 6), f(x0 + w / 2), f(top),
        f(x0 + w * 0.8), f(top - 6), f(x0 + w), f(base - h * 0.5),
        f(x0 + w / 2), f(base - h * 0.38), f(x0), f(base - h * 0.5)), (x0, top - 6, x0 + w, base - h * 0.38))
    pic.shape(roof, hide, w=50, k=12, hk=5)
    for k in range(7):
        xx = x0 + w * (0.12 + 0.76 * k / 6)
        yy = base - h * 0.5 + 4 + 14 * math.sin(math.pi * (0.12 + 0.76 * k / 6)) * 0.85
        pic.shape(ell(xx, yy + 4, 9, 7), ORANGE if k % 2 else GOLD, w=255, sw=2.5, k=3, hk=1.5)
    # stitched seams and a painted pattern
    for k in (0.33, 0.66):
        pic.line(raw("M%s %s Q%s %s %s %s" % (f(x0 + w * k - 30), f(top + 8), f(x0 + w * k), f(top + 30),
                                               f(x0 + w * k + 4), f(base - h * 0.44)), (0, 0, 1, 1)),
                 shade(hide, 0.4), 2.5, op=0.7, w=50)
    pic.flat(poly([(x0 + w / 2, top + 14), (x0 + w / 2 + 12, top + 26), (x0 + w / 2, top + 38), (x0 + w / 2 - 12, top + 26)]),
             PARCH, op=0.9, w=50)
    # guy ropes
    for a, b in (((x0 + 4, base - h * 0.5 + 4), (x0 - 8, base - 4)), ((x0 + w - 4, base - h * 0.5 + 4), (x0 + w + 8, base - 4))):
        pic.line(poly([a, b], closed=False), SOFT, 2.5, w=40)
        pic.shape(rect(b[0] - 4, b[1] - 6, 8, 10, 2), WOOD, sw=2.5, k=2, hk=1)


def well(pic, cx, base):
    """Round stone well with two posts, a crossbeam, a pulley, rope and bucket."""
    pic.shadow(cx + 20, base, 76, 12, op=0.25)
    r, wh = 58, 62
    top = base - wh
    # posts behind the well
    for px in (cx - r + 8, cx + r - 8):
        pic.shape(rect(px - 7, top - 120, 14, 140, 4), WOOD, k=4, hk=2)
    beam = rect(cx - r - 6, top - 128, 2 * r + 12, 14, 6)
    pic.shape(beam, "#8F5A32", k=4, hk=2)
    # pulley wheel
    pic.shape(ell(cx, top - 106, 15), "#9C8B7A", sw=3, k=4, hk=2)
    pic.flat(ell(cx, top - 106, 5), BROWN)
    pic.line(poly([(cx - 13, top - 106), (cx - 13, top - 40)], closed=False), "#E8D2A8", 3)
    # far half of the rim and the dark water shaft
    pic.shape(ell(cx, top, r, 20), "#BFA88A", sh=False, hl=False)
    pic.flat(ell(cx, top + 2, r - 12, 12), "#2E2420")
    pic.flat(ell(cx + 6, top + 5, r - 30, 5), "#3B5F78", op=0.9)
    # stone drum
    drum = raw("M%s %s V%s A%s 20 0 0 0 %s %s V%s Z" % (f(cx - r), f(top), f(base - 16), f(r), f(cx + r),
                                                         f(base - 16), f(top)), (cx - r, top, cx + r, base + 4))
    pic.shape(drum, "#D8C09C", k=10, hk=5)
    rnd = random.Random(5)
    for row in range(3):
        y = top + 14 + row * 16
        for k in range(5):
            a = -0.9 + k * 0.45 + (0.22 if row % 2 else 0)
            x = cx + math.sin(a) * r * 0.95
            pic.line(poly([(x, y), (x, y + 12)], closed=False), SOFT, 2.2, op=0.5)
        pic.line(raw("M%s %s A%s 20 0 0 0 %s %s" % (f(cx - r + 2), f(y + 12), f(r - 2), f(cx + r - 2), f(y + 12)),
                     (cx - r, y, cx + r, y + 20)), SOFT, 2.2, op=0.45)
    pic.line(ell(cx, top, r, 20), BROWN, 3.5)
    pic.shape(raw("M%s %s A%s 20 0 0 0 %s %s" % (f(cx - r), f(top), f(r), f(cx + r), f(top)) +
                  " A%s 14 0 0 1 %s %sZ" % (f(r), f(cx - r), f(top)), (cx - r, top, cx + r, top + 20)),
              "#E6D2B0", sh=False, hl=True, hk=2)
    # bucket hanging on the rope, resting on the rim
    bx, by = cx - 13, top - 40
    pic.shape(poly([(bx - 15, by), (bx + 15, by), (bx + 11, by + 26), (bx - 11, by + 26)]), WELL, k=4, hk=2)
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(bx - 15), f(by), f(bx), f(by - 16), f(bx + 15), f(by)), (0, 0, 1, 1)), BROWN, 2.5)
    pic.line(poly([(bx - 14, by + 8), (bx + 14, by + 8)], closed=False), "#3E6F8E", 2.5)


def stall(pic, x0, base, w):
    """A market stall: striped awning, a counter with baskets of dates and spices."""
    h = 200
    pic.shadow(x0 + w / 2 + 20, base, w / 2 + 22, 12, op=0.25)
    for px in (x0 + 14, x0 + w - 14):
        pic.shape(rect(px - 6, base - h + 20, 12, h - 20, 4), WOOD, k=3, hk=2)
    # counter
    pic.shape(rect(x0 + 4, base - 70, w - 8, 64, 6), "#B9804E", k=8, hk=4)
    for k in range(1, 4):
        pic.line(poly([(x0 + 4 + k * (w - 8) / 4, base - 64), (x0 + 4 + k * (w - 8) / 4, base - 10)], closed=False),
                 shade("#B9804E", 0.4), 2.5, op=0.6)
    pic.shape(rect(x0, base - 80, w, 14, 5), "#D8A46C", k=3, hk=2)
    # baskets on the counter
    goods = [(DATE, "#A85424"), (ORANGE, "#E8A13A"), (GREEN, "#7BB860"), (ROCK, "#C8603E")]
    nb = len(goods)
    for k, (c1, c2) in enumerate(goods):
        bx = x0 + 30 + k * (w - 60) / (nb - 1)
        by = base - 86
        pic.shape(raw("M%s %s Q%s %s %s %s Z" % (f(bx - 20), f(by), f(bx), f(by - 26), f(bx + 20), f(by)),
                      (bx - 20, by - 13, bx + 20, by)), c1, k=4, hk=2, sw=3)
        pic.flat(ell(bx - 5, by - 8, 3), c2)
        pic.flat(ell(bx + 6, by - 6, 3), c2)
        basket = raw("M%s %s H%s L%s %s H%s Z" % (f(bx - 22), f(by - 2), f(bx + 22), f(bx + 17), f(by + 18),
                                                   f(bx - 17)), (bx - 22, by - 2, bx + 22, by + 18))
        pic.shape(basket, "#D9B071", k=4, hk=2, sw=3)
        for yy in (by + 5, by + 11):
            pic.line(poly([(bx - 19, yy), (bx + 19, yy)], closed=False), "#A9834A", 2)
    # awning with stripes and a scalloped edge
    at = base - h
    aw = raw("M%s %s L%s %s L%s %s L%s %s Z" % (f(x0 + 14), f(at), f(x0 + w - 14), f(at), f(x0 + w + 8),
                                                 f(at + 50), f(x0 - 8), f(at + 50)), (x0 - 8, at, x0 + w + 8, at + 50))
    pic.shape(aw, PARCH, w=60, k=6, hk=3)
    n = 7
    for k in range(n):
        if k % 2 == 0:
            continue
        a0, a1 = k / n, (k + 1) / n
        def xa(a, y):
            return x0 + 14 - 22 * (y - at) / 50 + a * (w - 28 + 44 * (y - at) / 50)
        pic.flat(poly([(xa(a0, at), at), (xa(a1, at), at), (xa(a1, at + 50), at + 50), (xa(a0, at + 50), at + 50)]),
                 ORANGE, w=60)
    for k in range(n):
        cx = x0 - 8 + (k + 0.5) * (w + 16) / n
        pic.shape(raw("M%s %s A%s %s 0 0 0 %s %s Z" % (f(cx - (w + 16) / n / 2), f(at + 50), f((w + 16) / n / 2),
                                                       f(12), f(cx + (w + 16) / n / 2), f(at + 50)),
                      (cx - 20, at + 50, cx + 20, at + 62)), ORANGE if k % 2 else PARCH, w=255, sh=False, sw=3)
    pic.line(aw, BROWN, 3.5)


def draw_buildings():
    for st in STATIONS:
        pic = Pic(400, 400)
        house(pic, st, 34, 388, 320, 250, seed=len(st))
        save("world/%s/house" % st, pic, pivot=(0.485, 12 / 400), station=st,
             role="house 3.2 units wide, 3.7 tall with its flat roof, a door the explorer fits through, windows")
    pic = Pic(240, 400)
    ksar_tower(pic, 30, 388, 170, 330)
    save("world/ouargla/ksar_tower", pic, pivot=(0.48, 12 / 400), station="ouargla",
         role="clay tower of the ksar, about 3.9 units tall")
    for mask in (False, True):
        pic = Pic(450, 300, mask=mask)
        pic.begin("scale(1.25)")
        tent(pic, 30, 226, 290, 190)
        pic.end()
        if not mask:
            save("world/tamanrasset/tent", pic, pivot=(0.49, 17 / 300), station="tamanrasset",
                 role="Tuareg leather tent 3.6 units wide, open at the front")
    save("world/tamanrasset/tent_mask", pic, pivot=(0.49, 17 / 300), station="tamanrasset",
         role="wind mask of tent: the fringe sways", mask_of="world/tamanrasset/tent")
    pic = Pic(200, 270)
    well(pic, 96, 258)
    save("world/common/well", pic, pivot=(0.48, 12 / 270), role="stone well with posts, pulley, rope and bucket")
    pic = Pic(300, 250)
    stall(pic, 34, 240, 230)
    save("world/ouargla/market_stall", pic, pivot=(0.5, 10 / 250), station="ouargla",
         role="market stall with striped awning and baskets of dates and spices")
    pic = Pic(300, 250, mask=True)
    stall(pic, 34, 240, 230)
    save("world/ouargla/market_stall_mask", pic, pivot=(0.5, 10 / 250), station="ouargla",
         role="wind mask of market_stall: the awning's edge sways", mask_of="world/ouargla/market_stall")
