"""Small things the explorer picks up or opens: the spinning coin, the key, the
date box and the water tank.
"""

import math
import random

from artlib.palette import (
    BROWN, DATE, GOLD, GOLD_D, GREEN, LIGHT, ORANGE, PALM, PARCH, WATER, WELL, WOOD, hilite, shade)
from artlib.svg import f
from artlib.shapes import ell, poly, raw, rect, smooth
from artlib.picture import Pic, save, strip


def coin_frame(pic, i, cx=24, cy=24, r=19):
    """Coin turning from face-on (0) to edge-on (3)."""
    sx = [1.0, 0.78, 0.45, 0.0][i]
    rx = max(r * sx, 0.0)
    th = [0, 3, 5, 6][i]          # visible rim thickness
    if th:
        # the rim shows on the right as the coin turns away
        rimw = max(rx, 1.0)
        rim = raw("M%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 0 %s %sZ" % (
            f(cx), f(cy - r), f(rimw), f(r), f(cx), f(cy + r), f(cx + th), f(cy + r),
            f(rimw), f(r), f(cx + th), f(cy - r)), (cx - rimw, cy - r, cx + rimw + th, cy + r))
        if i == 3:
            rim = rect(cx - 3, cy - r, 6, 2 * r, 3)
        pic.shape(rim, GOLD_D, sh=True, hl=False, sw=3)
    if i < 3:
        face = ell(cx - (th * 0.5 if th else 0), cy, rx, r)
        pic.shape(face, GOLD, sw=3, k=max(2, 5 * sx), hk=max(1.5, 3 * sx))
        ox = cx - (th * 0.5 if th else 0)
        pic.line(ell(ox, cy, rx * 0.66, r * 0.66), GOLD_D, 2.2)
        # a small eight-point star stamped on the face
        pts = []
        for j in range(8):
            a = -math.pi / 2 + j * math.pi / 4
            rr = 7 if j % 2 == 0 else 3
            pts.append((ox + math.cos(a) * rr * sx, cy + math.sin(a) * rr))
        pic.flat(poly(pts), ORANGE)
        if sx > 0.6:
            pic.flat(ell(ox - rx * 0.45, cy - r * 0.5, 2.6 * sx, 2.6), LIGHT, op=0.9)


def draw_coin():
    pic = strip(4, 48, 48, coin_frame)
    save("world/common/coin", pic, frames=4, pivot=(0.5, 0.5),
         role="coin pickup, 4 spin frames face-on (0) to edge-on (3); play 0 1 2 3 2 1 mirrored")


def key_shape(pic, x, y, s=1.0, col=GOLD):
    """Key with its bow at the left, bit at the right; (x, y) is the bow centre."""
    def S(v):
        return v * s
    shaft = rect(x + S(8), y - S(4.5), S(44), S(9), S(4))
    bit1 = rect(x + S(38), y + S(2), S(7), S(11), S(2))
    bit2 = rect(x + S(47), y + S(2), S(6), S(8), S(2))
    pic.shape(bit1 + bit2, col, sw=3)
    pic.shape(shaft, col, sw=3)
    bow = ell(x, y, S(13), S(13))
    pic.shape(bow, col, sw=3)
    pic.shape(ell(x, y, S(5.5), S(5.5)), "#E7C98F", sh=False, hl=False, sw=3)
    pic.flat(ell(x - S(6), y - S(6), S(2.5)), LIGHT, op=0.9)


def draw_key():
    pic = Pic(76, 48)
    key_shape(pic, 18, 22)
    save("world/common/key", pic, pivot=(0.5, 0.5), role="key pickup (single picture)")


def datebox_frame(pic, i):
    # box front 80 x 44, top face 80 x 22 seen from above-front
    x0, y0, w, h, top = 10, 60, 80, 36, 20
    pic.shadow(54, 97, 46, 7)
    if i == 1:
        # lid swung back and leaning up behind the box
        lid = poly([(x0 + 4, y0 - top), (x0 + w - 4, y0 - top), (x0 + w + 2, y0 - top - 34),
                    (x0 - 2, y0 - top - 34)])
        pic.shape(lid, shade(WOOD, 0.15))
        for k in (1, 2):
            yy = y0 - top - 34 * k / 3
            pic.line(poly([(x0 + 2 - k, yy), (x0 + w - 2 + k, yy)], closed=False), BROWN, 2.2, op=0.6)
    front = rect(x0, y0, w, h, 4)
    pic.shape(front, WOOD)
    for k in (1, 2):
        yy = y0 + h * k / 3
        pic.line(poly([(x0 + 4, yy), (x0 + w - 4, yy)], closed=False), BROWN, 2.2, op=0.55)
    # palm stamp on the front: the box holds dates
    pic.flat(rect(x0 + w / 2 - 13, y0 + 7, 26, 22, 6), PARCH, op=0.9)
    sx, sy = x0 + w / 2, y0 + 10
    pic.line(raw("M%s %s C%s %s %s %s %s %s" % (f(sx - 7), f(sy), f(sx - 2), f(sy - 2), f(sx + 2), f(sy - 1), f(sx + 3), f(sy + 4)),
                 (sx - 7, sy - 2, sx + 3, sy + 4)), PALM, 2.4)
    for dx, dy in ((-4, 8), (3, 7), (-1, 14), (6, 13), (-7, 14)):
        pic.flat(ell(sx + dx, sy + dy, 3, 4), DATE)
    topface = poly([(x0, y0), (x0 + w, y0), (x0 + w - 6, y0 - top), (x0 + 6, y0 - top)])
    if i == 0:
        pic.shape(topface, hilite(WOOD, 0.2))
        pic.line(poly([(x0 + 3, y0 - top / 2), (x0 + w - 3, y0 - top / 2)], closed=False), BROWN, 2.2, op=0.55)
        # iron latch
        pic.shape(rect(x0 + w / 2 - 6, y0 - 4, 12, 12, 3), "#9C8B7A", sw=3)
    else:
        pic.shape(topface, shade(WOOD, 0.55), hl=False)
        inner = poly([(x0 + 7, y0 - 3), (x0 + w - 7, y0 - 3), (x0 + w - 10, y0 - top + 4), (x0 + 10, y0 - top + 4)])
        pic.flat(inner, "#3D2010")
        rnd = random.Random(7)
        for j in range(16):
            dx = x0 + 16 + (j % 8) * 8.5 + rnd.uniform(-2, 2)
            dy = y0 - 12 + (j // 8) * 6 + rnd.uniform(-1.5, 1.5)
            pic.shape(ell(dx, dy, 5, 3.6), DATE, sw=2.5, k=2, hk=1.5)
        pic.glow(x0 + w / 2, y0 - 14, 30, GOLD, op=0.45)


def draw_datebox():
    pic = strip(2, 100, 100, datebox_frame)
    save("world/common/datebox", pic, frames=2, pivot=(0.54, 0.04),
         role="date box: frame 0 closed, frame 1 open")


def tank_frame(pic, i):
    # cistern on a stone plinth; tap at the lower right pours into a trough
    cx, top, bot, rx = 58, 52, 128, 36
    pic.shadow(80, 162, 64, 9)
    # stone plinth
    pic.shape(rect(cx - rx - 6, bot - 4, 2 * rx + 12, 28, 6), "#C9B08A")
    pic.line(poly([(cx - 18, bot + 2), (cx - 18, bot + 22)], closed=False), BROWN, 2, op=0.4)
    pic.line(poly([(cx + 14, bot + 2), (cx + 14, bot + 22)], closed=False), BROWN, 2, op=0.4)
    # trough on the ground, right of the tank
    tx, ty = 104, 140
    troughfront = rect(tx - 28, ty, 56, 18, 6)
    pic.shape(ell(tx, ty, 28, 11), "#A39079", sh=False, hl=False)
    level = [0.0, 0.55, 1.0][i]
    if level > 0:
        pic.flat(ell(tx, ty + 1, 24 * (0.7 + 0.3 * level), 8 * (0.7 + 0.3 * level)), WATER)
        pic.flat(ell(tx - 7, ty - 1, 8, 2), LIGHT, op=0.6)
    else:
        pic.flat(ell(tx, ty + 1, 24, 8), "#8F7A62")
    pic.shape(troughfront, "#B9A283")
    pic.line(ell(tx, ty, 28, 11), BROWN, 3.5)
    # tank body: a barrel with blue bands
    body = raw("M%s %s L%s %s A%s 12 0 0 0 %s %s L%s %s Z" % (
        f(cx - rx), f(top), f(cx - rx), f(bot), f(rx), f(cx + rx), f(bot), f(cx + rx), f(top)),
        (cx - rx, top, cx + rx, bot + 12))
    pic.shape(body, "#E2C596", k=10, hk=5)
    for yy in (top + 18, bot - 12):
        band = raw("M%s %s A%s 12 0 0 0 %s %s" % (f(cx - rx + 1), f(yy), f(rx), f(cx + rx - 1), f(yy)),
                   (cx - rx, yy, cx + rx, yy + 12))
        pic.line(band, WELL, 6)
        pic.line(band, BROWN, 1.2, op=0.3)
    # rim and what is inside
    pic.shape(ell(cx, top, rx, 12), "#D9BB8A", sh=False, hl=False)
    inside = ell(cx, top + 1, rx - 6, 8)
    if i == 0:
        pic.flat(inside, WATER)
        pic.flat(ell(cx - 10, top - 1, 12, 2.5), LIGHT, op=0.65)
    elif i == 1:
        pic.flat(inside, "#4E7F96")
        pic.flat(ell(cx + 2, top + 3, rx - 12, 4.5), WATER)
    else:
        pic.flat(inside, "#5C4030")
    pic.line(ell(cx, top, rx, 12), BROWN, 3.5)
    # water level gauge: a little window on the front
    gx, gy = cx - 16, top + 24
    pic.shape(rect(gx - 5, gy, 10, 36, 5), "#F3E6C8", sh=False, hl=False, sw=2.5)
    fill = [32, 17, 0][i]
    if fill:
        pic.flat(rect(gx - 3, gy + 34 - fill, 6, fill, 3), WATER)
    # brass tap
    pic.shape(rect(cx + rx - 4, bot - 24, 22, 9, 4), "#C7962F", sw=3)
    pic.shape(rect(cx + rx + 12, bot - 22, 8, 14, 3), "#C7962F", sw=3)
    pic.shape(ell(cx + rx + 4, bot - 28, 5, 4), ORANGE, sw=2.5)
    if i == 1:
        # the running stream and its splash
        sx0 = cx + rx + 16
        stream = raw("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %sZ" % (
            f(sx0 - 4), f(bot - 8), f(sx0 - 4), f(bot + 4), f(tx - 7), f(ty - 16), f(tx - 6), f(ty),
            f(tx + 4), f(ty), f(tx + 3), f(ty - 16), f(sx0 + 4), f(bot + 4), f(sx0 + 4), f(bot - 8)),
            (sx0 - 3, bot - 8, tx + 3, ty))
        pic.shape(stream, WATER, sw=2.5, k=2, hk=1.5)
        pic.line(raw("M%s %s C%s %s %s %s %s %s" % (f(sx0 - 1), f(bot - 4), f(sx0 - 1), f(bot + 6), f(tx - 4), f(ty - 14), f(tx - 2), f(ty - 4)),
                     (sx0, bot, tx, ty)), LIGHT, 1.6, op=0.8)
        for dx, dy, rr in ((-14, -6, 3), (12, -8, 2.5), (-6, -12, 2), (18, -3, 2)):
            pic.shape(ell(tx + dx, ty + dy, rr), WATER, sh=False, hl=False, sw=2)
    if i == 2:
        # the emptied tank has watered a little sprout by the trough
        pic.line(raw("M136 150 C136 142 137 136 138 132", (135, 132, 139, 150)), PALM, 3)
        pic.shape(smooth([(138, 134), (146, 126), (152, 128), (144, 136)]), GREEN, sw=2.5)
        pic.shape(smooth([(137, 136), (128, 128), (124, 131), (131, 138)]), GREEN, sw=2.5)
        pic.flat(ell(tx - 8, ty + 19, 6, 1.5), WATER, op=0.7)


def draw_tank():
    def big(pic, i):
        # drawn at 1.3 x so the tank stands chest-high to the explorer
        pic.begin("scale(1.3)")
        tank_frame(pic, i)
        pic.end()
    pic = strip(3, 195, 221, big)
    save("world/common/watertank", pic, frames=3, pivot=(0.39, 0.12),
         role="water tank: frame 0 full, 1 running, 2 done (emptied into its trough)")
