"""Station gates and the cave mouth, their opening doors and the view through the portal."""

import math
import random

from artlib.palette import (
    BASALT, BROWN, CLAY, DATE, GOLD, INDIGO, LIGHT, OCHRE, ROCK, WELL, WOOD, hilite, mix, shade)
from artlib.svg import f
from artlib.shapes import T, blob, ell, poly, raw, rect, smooth, spots
from artlib.registry import STATIONS
from artlib.picture import Pic, save, strip


GW, GH = 360, 400
DOOR_X0, DOOR_X1, SPRING, FLOOR = 78, 188, 200, 376   # doorway: centre x 133 = 37 %, floor 94 %
DOOR_R = (DOOR_X1 - DOOR_X0) / 2

GATES = {
    "biskra": dict(wall="#BE8550", door=DATE, trim="#E3B27A", top="tri", tower="square", deco="beams"),
    "ouargla": dict(wall=CLAY, door=WELL, trim="#EBC08E", top="tri", tower="taper", deco="holes"),
    "bechar": dict(wall=ROCK, door=WOOD, trim="#D88B6C", top="square", tower="square", deco="blocks"),
    "tamanrasset": dict(wall="#8E7F7F", door=INDIGO, trim="#C9A56E", top="round", tower="taper", deco="stones"),
    "djanet": dict(wall=OCHRE, door=WOOD, trim="#E2A867", top="cave", tower="cave", deco="paint"),
}


def doorway_path(grow=0.0):
    x0, x1, r = DOOR_X0 - grow, DOOR_X1 + grow, DOOR_R + grow
    return raw("M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % (f(x0), f(FLOOR + grow), f(SPRING), f(r), f(r),
                                                          f(x1), f(SPRING), f(FLOOR + grow)),
               (x0, SPRING - r, x1, FLOOR + grow))


def battlement(x0, x1, y, kind, n):
    """Top edge from x0 to x1 at height y, as path points (left to right)."""
    pts = []
    step = (x1 - x0) / n
    for k in range(n):
        a = x0 + k * step
        if kind == "tri":
            pts += [(a, y), (a + step * 0.5, y - step * 0.7)]
        elif kind == "square":
            pts += [(a, y), (a, y - 16), (a + step * 0.55, y - 16), (a + step * 0.55, y)]
        else:
            pts += [(a, y), (a + step * 0.5, y - 10)]
    pts.append((x1, y))
    return pts


def door_leaf(theta):
    """The door's outline seen at swing angle theta (0 = closed, swinging toward us)."""
    s = math.sin(theta)
    c = math.cos(theta)
    def pr(u, v):
        k = u / (DOOR_X1 - DOOR_X0)
        grow = 1 + 0.16 * k * s
        return (DOOR_X0 + u * c, FLOOR + 14 * k * s - v * grow)
    w = DOOR_X1 - DOOR_X0
    pts = [pr(0, 0), pr(0, FLOOR - SPRING)]
    for j in range(1, 12):
        a = math.pi - math.pi * j / 12
        pts.append(pr(DOOR_R + DOOR_R * math.cos(a), FLOOR - SPRING + DOOR_R * math.sin(a)))
    pts += [pr(w, FLOOR - SPRING), pr(w, 0)]
    return pts, pr


def draw_door(pic, theta, col):
    pts, pr = door_leaf(theta)
    pic.shape(poly(pts), col, k=8, hk=4)
    w = DOOR_X1 - DOOR_X0
    for u in (w * 0.25, w * 0.5, w * 0.75):
        h = FLOOR - SPRING + math.sqrt(max(0, DOOR_R ** 2 - (u - DOOR_R) ** 2)) - 4
        a, b = pr(u, 4), pr(u, h)
        pic.line(poly([a, b], closed=False), shade(col, 0.45), 2.5, op=0.8)
    for v in (40, 150):
        pic.line(poly([pr(4, v), pr(w - 4, v)], closed=False), BROWN, 7, op=0.9)
        pic.line(poly([pr(4, v), pr(w - 4, v)], closed=False), "#9C8B7A", 3.5)
        for u in (14, w / 2, w - 14):
            x, y = pr(u, v)
            pic.flat(ell(x, y, 2.4), LIGHT, op=0.8)
    if theta < 0.1:
        # lock plate with keyhole: this gate wants a key
        x, y = pr(w - 22, 100)
        pic.shape(rect(x - 11, y - 16, 22, 32, 5), GOLD, sw=3, k=3, hk=2)
        pic.flat(ell(x, y - 4, 3.5), BROWN)
        pic.flat(poly([(x - 2.5, y - 3), (x + 2.5, y - 3), (x + 3.5, y + 8), (x - 3.5, y + 8)]), BROWN)


def gate_body(pic, st, cfg):
    wall, trim = cfg["wall"], cfg["trim"]
    if st == "djanet":
        return cave_body(pic, cfg)
    # tower on the right
    tx0, tx1, ttop = 236, 342, 52
    if cfg["tower"] == "taper":
        tpts = [(tx0, FLOOR), (tx0 + 10, ttop)] + battlement(tx0 + 10, tx1 - 10, ttop, cfg["top"], 3)[1:] + \
               [(tx1 - 10, ttop), (tx1, FLOOR)]
    else:
        tpts = [(tx0, FLOOR), (tx0, ttop)] + battlement(tx0, tx1, ttop, cfg["top"], 3)[1:] + [(tx1, FLOOR)]
    pic.shape(poly(tpts), shade(wall, 0.08), k=12, hk=5)
    # main wall with the arched doorway cut out of it
    wtop = 108
    top = battlement(18, 250, wtop, cfg["top"], 6)
    d = "M18 %s " % FLOOR + " ".join("L%s %s" % (f(x), f(y)) for x, y in top) + \
        " L250 %s H%s V%s A%s %s 0 0 0 %s %s V%s Z" % (f(FLOOR), f(DOOR_X1), f(SPRING), f(DOOR_R), f(DOOR_R),
                                                       f(DOOR_X0), f(SPRING), f(FLOOR))
    body = raw(d, (18, wtop - 30, 250, FLOOR))
    pic.shape(body, wall, k=12, hk=5)
    # arch ring around the doorway
    ring = raw("M%s %s V%s A%s %s 0 0 1 %s %s V%s H%s V%s A%s %s 0 0 0 %s %s V%s Z" % (
        f(DOOR_X0 - 14), f(FLOOR), f(SPRING), f(DOOR_R + 14), f(DOOR_R + 14), f(DOOR_X1 + 14), f(SPRING),
        f(FLOOR), f(DOOR_X1), f(SPRING), f(DOOR_R), f(DOOR_R), f(DOOR_X0), f(SPRING), f(FLOOR)),
        (DOOR_X0 - 14, SPRING - DOOR_R - 14, DOOR_X1 + 14, FLOOR))
    pic.shape(ring, trim, k=5, hk=3)
    # keystone
    pic.shape(poly([(133 - 10, SPRING - DOOR_R - 16), (133 + 10, SPRING - DOOR_R - 16),
                    (133 + 7, SPRING - DOOR_R + 2), (133 - 7, SPRING - DOOR_R + 2)]), shade(trim, 0.1), sw=3)
    # tower window
    pic.shape(raw("M272 150 V128 A17 17 0 0 1 306 128 V150 Z", (272, 111, 306, 150)), "#3D2214", sh=False, hl=False)
    pic.shape(rect(266, 148, 46, 8, 3), trim, sw=3)
    deco = cfg["deco"]
    rnd = random.Random(len(st))
    if deco == "beams":
        # palm-trunk beams poking out of the mud brick
        for x, y in ((40, 140), (210, 140), (254, 92), (322, 92), (46, 300)):
            pic.shape(ell(x, y, 7, 6), "#8A5A30", sw=3, k=2, hk=1.5)
            pic.flat(ell(x, y, 3), "#6B3F1E")
        for y in (180, 250, 330):
            for x in (30, 200, 246, 300):
                pic.line(poly([(x, y), (x + 22, y)], closed=False), shade(wall, 0.35), 2.5, op=0.5)
    elif deco == "holes":
        # rows of little triangular vents, as on ksar towers
        for row, y in enumerate((170, 230)):
            for x in range(256 + 12 * (row % 2), 330, 24):
                pic.flat(poly([(x, y), (x + 10, y), (x + 5, y - 10)]), "#5C3520")
        for x in range(32, 70, 16):
            pic.flat(poly([(x, 150), (x + 9, 150), (x + 4.5, 141)]), "#5C3520")
        for x in range(200, 240, 16):
            pic.flat(poly([(x, 150), (x + 9, 150), (x + 4.5, 141)]), "#5C3520")
    elif deco == "blocks":
        for r in range(8):
            y = 128 + r * 30
            for x in range(22 + (r % 2) * 22, 250, 44):
                if DOOR_X0 - 16 < x < DOOR_X1 + 16 and y > SPRING - DOOR_R - 20:
                    continue
                pic.line(poly([(x, y), (x + 34, y)], closed=False), shade(wall, 0.4), 2.5, op=0.55)
        for r in range(9):
            y = 80 + r * 32
            pic.line(poly([(244, y), (334, y)], closed=False), shade(wall, 0.4), 2.5, op=0.45)
    elif deco == "stones":
        for x, y in spots(rnd, 26):
            x = 20 + x * 320 / T
            y = 90 + y * 280 / T
            inside = (DOOR_X0 - 18 < x < DOOR_X1 + 18 and y > SPRING - DOOR_R - 20)
            if inside or (x > 230 and y < 70) or (x < 236 and y < 112) or (268 < x < 310 and 108 < y < 158):
                continue
            pic.shape(blob(x, y, rnd.uniform(8, 13), rnd.uniform(6, 9), n=7, rnd=rnd), BASALT, sw=2.5, k=3, hk=1.5)
        # Tuareg cross motif painted on the tower
        cx, cy = 289, 250
        pic.flat(poly([(cx, cy - 22), (cx + 10, cy), (cx, cy + 22), (cx - 10, cy)]), INDIGO)
        pic.flat(poly([(cx - 22, cy), (cx, cy - 6), (cx + 22, cy), (cx, cy + 6)]), INDIGO)
        pic.flat(ell(cx, cy, 4), GOLD)
    # threshold step
    pic.shape(rect(DOOR_X0 - 22, FLOOR - 2, DOOR_X1 - DOOR_X0 + 44, 16, 5), shade(trim, 0.05), k=4, hk=2)
    pic.shape(rect(8, FLOOR - 2, 60, 12, 4), shade(wall, 0.15), sh=True, hl=False, sw=3, k=3)
    pic.shape(rect(DOOR_X1 + 30, FLOOR - 2, 320 - DOOR_X1 - 30 + 26, 12, 4), shade(wall, 0.15), sh=True, hl=False, sw=3, k=3)


def cave_body(pic, cfg):
    """Djanet's exit: the mouth of a cave in a sandstone outcrop."""
    wall = cfg["wall"]
    rock = smooth([(6, FLOOR), (10, 250), (30, 150), (80, 80), (150, 52), (230, 30), (300, 48),
                   (345, 120), (354, 250), (350, FLOOR)], closed=False, t=0.9)
    d = rock.d + " L%s %s V%s A%s %s 0 0 0 %s %s V%s Z" % (
        f(DOOR_X1), f(FLOOR), f(SPRING), f(DOOR_R), f(DOOR_R), f(DOOR_X0), f(SPRING), f(FLOOR))
    pic.shape(raw(d, (6, 30, 354, FLOOR)), wall, k=14, hk=6)
    # layered sandstone bands
    for y, x0, x1 in ((120, 70, 320), (180, 24, 62), (190, 206, 350), (270, 12, 60), (290, 212, 352)):
        pts = [(x, y + 5 * math.sin(x / 23.0)) for x in range(x0, x1, 10)]
        pic.line(poly(pts, closed=False), shade(wall, 0.35), 3, op=0.5)
        pic.line(poly([(x, y + 6) for x, y in pts], closed=False), hilite(wall, 0.4), 2.5, op=0.5)
    # the cave mouth is darker rock around the door
    ring = raw("M%s %s V%s A%s %s 0 0 1 %s %s V%s H%s V%s A%s %s 0 0 0 %s %s V%s Z" % (
        f(DOOR_X0 - 12), f(FLOOR), f(SPRING), f(DOOR_R + 12), f(DOOR_R + 12), f(DOOR_X1 + 12), f(SPRING),
        f(FLOOR), f(DOOR_X1), f(SPRING), f(DOOR_R), f(DOOR_R), f(DOOR_X0), f(SPRING), f(FLOOR)),
        (DOOR_X0 - 12, SPRING - DOOR_R - 12, DOOR_X1 + 12, FLOOR))
    pic.shape(ring, shade(wall, 0.3), k=4, hk=2)
    # rock paintings beside the mouth: a cow and two people
    paint = "#8E3B22"
    cow_x, cow_y = 270, 215
    pic.flat(ell(cow_x, cow_y, 26, 11), paint)
    pic.flat(ell(cow_x + 28, cow_y - 6, 9, 7), paint)
    for lx in (-18, -8, 10, 18):
        pic.line(poly([(cow_x + lx, cow_y + 6), (cow_x + lx, cow_y + 24)], closed=False), paint, 3.5)
    pic.line(raw("M%s %s q6 -10 14 -8" % (f(cow_x + 30), f(cow_y - 12)), (0, 0, 1, 1)), paint, 3)
    pic.line(raw("M%s %s q-4 -10 6 -14" % (f(cow_x + 26), f(cow_y - 12)), (0, 0, 1, 1)), paint, 3)
    pic.line(raw("M%s %s q-10 4 -12 16" % (f(cow_x - 26), f(cow_y - 2)), (0, 0, 1, 1)), paint, 3)
    for px in (262, 290):
        py = 270
        pic.flat(ell(px, py - 20, 5), paint)
        pic.line(poly([(px, py - 14), (px, py + 4)], closed=False), paint, 4)
        pic.line(poly([(px - 10, py - 4), (px, py - 12), (px + 10, py - 4)], closed=False), paint, 3)
        pic.line(poly([(px - 7, py + 18), (px, py + 4), (px + 7, py + 18)], closed=False), paint, 3)
    # pebbles at the foot
    pic.shape(rect(DOOR_X0 - 18, FLOOR - 2, DOOR_X1 - DOOR_X0 + 36, 14, 6), shade(wall, 0.15), k=4, hk=2)
    for x, rr in ((24, 14), (330, 12), (210, 8)):
        pic.shape(blob(x, FLOOR + 4, rr, rr * 0.7, n=7), shade(wall, 0.05), sw=3)


def gate_frame(pic, i, st):
    cfg = GATES[st]
    pic.shadow(190, FLOOR + 12, 176, 12, op=0.25)
    if i == 0:
        # closed: the shadowed passage behind, then the door filling it
        pic.flat(doorway_path(1), "#3D2214")
    body_first = True
    gate_body(pic, st, cfg)
    theta = [0.0, 1.0, 2.0][i]
    draw_door(pic, theta, cfg["door"])


def portal_view(pic, st):
    """What the open doorway shows: the road onward to the next station."""
    cid = pic.uid("c")
    pic.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, doorway_path(4).d))
    pic.raw('<g clip-path="url(#%s)">' % cid)
    x0, x1 = DOOR_X0 - 6, DOOR_X1 + 6
    w = x1 - x0
    if st == "djanet":
        pic.flat(rect(x0, 130, w, 260), "#2A1A10")
        pic.glow(133, 320, 120, GOLD, op=0.8)
        pic.glow(133, 330, 60, LIGHT, op=0.6)
        for x, y, r in ((100, 300, 6), (160, 290, 5), (120, 250, 4), (150, 340, 4), (112, 330, 3)):
            pic.flat(poly([(x, y - r * 2), (x + r * 0.6, y), (x, y + r * 2), (x - r * 0.6, y)]), LIGHT, op=0.9)
            pic.flat(poly([(x - r * 2, y), (x, y - r * 0.6), (x + r * 2, y), (x, y + r * 0.6)]), LIGHT, op=0.9)
        pic.line(raw("M60 376 Q133 356 206 376", (60, 356, 206, 376)), "#6B4A2A", 6, op=0.7)
    else:
        sky = {"biskra": ("#F6C77E", "#FBE8C2"), "ouargla": ("#F2B877", "#FBE3BC"),
               "bechar": ("#A9C7D6", "#F7E3BE"), "tamanrasset": ("#E7A574", "#F8DDB3")}[st]
        pic.vgrad(x0, 130, w, 200, [(0, sky[0]), (1, sky[1])])
        hy = 300
        far = {"biskra": CLAY, "ouargla": ROCK, "bechar": BASALT, "tamanrasset": OCHRE}[st]
        if st == "biskra":      # ksar towers of Ouargla on the horizon
            for x, h in ((96, 40), (112, 56), (150, 46), (170, 30)):
                pic.flat(rect(x - 8, hy - h, 16, h + 4, 2), mix(far, sky[1], 0.35))
        elif st == "ouargla":   # red cliffs
            pic.flat(poly([(x0, hy), (x0, hy - 30), (100, hy - 40), (130, hy - 34), (160, hy - 48), (x1, hy - 38), (x1, hy)]),
                     mix(far, sky[1], 0.3))
        elif st == "bechar":    # dark Hoggar peaks
            pic.flat(poly([(x0, hy), (95, hy - 44), (115, hy - 20), (145, hy - 64), (165, hy - 30), (x1, hy - 36), (x1, hy)]),
                     mix(far, sky[1], 0.3))
        else:                   # Tassili arches
            pic.flat(raw("M%s %s V%s Q133 %s %s %s V%s Z M112 %s Q133 %s 154 %s Z" % (
                f(x0), f(hy), f(hy - 30), f(hy - 80), f(x1), f(hy - 30), f(hy), f(hy), f(hy - 44), f(hy)),
                (x0, hy - 80, x1, hy)), mix(far, sky[1], 0.3))
        pic.flat(ell(154, 176, 14), "#FBE8C2", op=0.9)
        ground = {"biskra": "#E9C48C", "ouargla": "#E3AE78", "bechar": "#D98E68", "tamanrasset": "#C9B59C"}[st]
        pic.flat(rect(x0, hy, w, 100), ground)
        pic.flat(smooth([(x0, hy + 20), (100, hy + 8), (150, hy + 14), (x1, hy + 6), (x1, hy + 40), (x0, hy + 40)]),
                 shade(ground, 0.1), op=0.6)
        # the road narrowing to the horizon
        pic.flat(poly([(104, FLOOR + 6), (128, hy + 2), (138, hy + 2), (170, FLOOR + 6)]), "#F4E0B6")
    pic.raw("</g>")


def draw_gates():
    for st in STATIONS:
        pic = strip(3, GW, GH, lambda p, i, st=st: gate_frame(p, i, st))
        save("world/%s/gate" % st, pic, frames=3, pivot=(0.5, 0.06), station=st,
             role="gate arch 3.6 x 4 units: frame 0 closed, 1 opening, 2 open; doorway centred at 37 %% of the "
                  "width, threshold at 6 %% of the height; the open doorway is transparent")
        pv = Pic(GW, GH)
        portal_view(pv, st)
        save("world/%s/gate_view" % st, pv, pivot=(0.5, 0.06), station=st,
             role="view through the open doorway; same size and pivot as one gate frame, "
                  "drawn 2 orders behind the gate at the same position")
