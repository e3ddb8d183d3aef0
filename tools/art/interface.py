"""Interface pictures: the HUD's icons, the logos and emblem, the UI's plain shapes and
the journey map.
"""

import math
import random

from artlib.palette import (
    BASALT, BROWN, CLAY, DUSK, GOLD, GOLD_D, GREEN, LIGHT, OCHRE, ORANGE, PALM, PARCH, RED, ROCK,
    SOFT, shade)
from artlib.svg import f
from artlib.shapes import blob, ell, poly, raw, rect, smooth
from artlib.picture import Pic, save
from props import key_shape
from palms import frond


def heart_path(cx, cy, r):
    return raw("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %sZ" % (
        f(cx), f(cy + r * 0.95),
        f(cx - r * 0.5), f(cy + r * 0.6), f(cx - r * 1.05), f(cy + r * 0.15), f(cx - r * 1.0), f(cy - r * 0.35),
        f(cx - r * 0.95), f(cy - r * 0.85), f(cx - r * 0.25), f(cy - r * 1.0), f(cx), f(cy - r * 0.45),
        f(cx + r * 0.25), f(cy - r * 1.0), f(cx + r * 0.95), f(cy - r * 0.85), f(cx + r * 1.0), f(cy - r * 0.35),
        f(cx + r * 1.05), f(cy + r * 0.15), f(cx + r * 0.5), f(cy + r * 0.6), f(cx), f(cy + r * 0.95)),
        (cx - r, cy - r, cx + r, cy + r))


def draw_hud():
    pic = Pic(96, 96)
    pic.shape(heart_path(48, 50, 38), RED, sw=4, k=9, hk=5)
    pic.flat(ell(30, 32, 7, 5), LIGHT, op=0.85)
    save("ui/heart_full", pic, pivot=(0.5, 0.5), role="HUD heart still held")
    pic = Pic(96, 96)
    pic.shape(heart_path(48, 50, 38), "#D8C6A8", sw=4, k=6, hk=4, sh=True, hl=False)
    pic.line(raw("M44 22 L52 40 L42 52 L52 70", (42, 22, 52, 70)), SOFT, 3.5, op=0.8)
    save("ui/heart_empty", pic, pivot=(0.5, 0.5), role="HUD heart lost")
    pic = Pic(96, 96)
    pic.shape(ell(50, 50, 38), GOLD_D, sh=True, hl=False, sw=4)
    pic.shape(ell(46, 48, 36), GOLD, sw=4, k=8, hk=4)
    pic.line(ell(46, 48, 25), GOLD_D, 3.5)
    pts = []
    for j in range(8):
        a = -math.pi / 2 + j * math.pi / 4
        rr = 15 if j % 2 == 0 else 6
        pts.append((46 + math.cos(a) * rr, 48 + math.sin(a) * rr))
    pic.flat(poly(pts), ORANGE)
    pic.flat(ell(30, 30, 5), LIGHT, op=0.9)
    save("ui/icon_coin", pic, pivot=(0.5, 0.5), role="HUD coin icon")
    pic = Pic(96, 96)
    pic.begin("rotate(-40 48 48)")
    key_shape(pic, 18, 48, s=1.4)
    pic.end()
    save("ui/icon_key", pic, pivot=(0.5, 0.5), role="HUD key icon")


def compass(pic, cx, cy, r, col=DUSK):
    pic.shape(ell(cx, cy, r), PARCH, sh=False, sw=3.5)
    pic.line(ell(cx, cy, r * 0.8), SOFT, 2.5, op=0.6)
    for k in range(4):
        a = k * math.pi / 2 - math.pi / 2
        tip = (cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95)
        l = (cx + math.cos(a - 0.6) * r * 0.22, cy + math.sin(a - 0.6) * r * 0.22)
        rr = (cx + math.cos(a + 0.6) * r * 0.22, cy + math.sin(a + 0.6) * r * 0.22)
        pic.flat(poly([tip, l, (cx, cy)]), ORANGE if k == 0 else col)
        pic.flat(poly([tip, rr, (cx, cy)]), shade(ORANGE if k == 0 else col, 0.35))
    pic.flat(ell(cx, cy, r * 0.08), GOLD)


def emblem_scene(pic, cx, cy, r):
    """Sun, dunes, a palm and a path under an arch: the journey in one round."""
    cid = pic.uid("c")
    pic.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, ell(cx, cy, r).d))
    pic.raw('<g clip-path="url(#%s)">' % cid)
    pic.vgrad(cx - r, cy - r, 2 * r, 2 * r, [(0, "#F2A95E"), (0.7, "#FBE3B0"), (1, "#FBE3B0")])
    pic.flat(ell(cx + r * 0.28, cy - r * 0.1, r * 0.3), "#FCEFD2")
    pic.flat(smooth([(cx - r * 1.2, cy + r * 0.25), (cx - r * 0.4, cy - r * 0.05), (cx + r * 0.3, cy + r * 0.2),
                     (cx + r * 1.2, cy + r * 0.05), (cx + r * 1.2, cy + r * 1.2), (cx - r * 1.2, cy + r * 1.2)], t=0.8),
             "#E9B070")
    pic.flat(smooth([(cx - r * 1.2, cy + r * 0.55), (cx - r * 0.2, cy + r * 0.35), (cx + r * 0.6, cy + r * 0.5),
                     (cx + r * 1.2, cy + r * 0.4), (cx + r * 1.2, cy + r * 1.2), (cx - r * 1.2, cy + r * 1.2)], t=0.8),
             ORANGE)
    pic.flat(poly([(cx - r * 0.1, cy + r * 1.1), (cx + r * 0.02, cy + r * 0.42), (cx + r * 0.08, cy + r * 0.42),
                   (cx + r * 0.35, cy + r * 1.1)]), "#F6DDA8")
    # palm
    px, py = cx - r * 0.45, cy + r * 0.5
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(px), f(py), f(px + r * 0.05), f(py - r * 0.4), f(px + r * 0.12), f(py - r * 0.78)),
                 (0, 0, 1, 1)), "#8A5A30", r * 0.07)
    tx, ty = px + r * 0.12, py - r * 0.78
    for a, dr in ((-2.75, 0.9), (-2.3, 0.6), (-1.85, 0.35), (-1.3, 0.35), (-0.85, 0.6), (-0.4, 0.9)):
        frond(pic, tx, ty, a, r * 0.52, dr, r * 0.11, PALM, spikes=4)
    pic.shape(ell(tx, ty, r * 0.06), "#6E8F3E", sw=3)
    pic.raw("</g>")
    pic.line(ell(cx, cy, r), BROWN, 4)


def draw_logos():
    # the game's own emblem, wide: a round journey picture on a parchment ribbon with a compass
    W, H = 660, 300
    pic = Pic(W, H)
    ribbon = raw("M40 110 H620 L590 150 L620 190 H40 L70 150 Z", (40, 110, 620, 190))
    pic.shape(ribbon, ORANGE, sw=4, k=8, hk=4)
    pic.shape(rect(120, 104, 420, 92, 18), PARCH, sw=4, k=8, hk=4)
    pic.shape(ell(330, 150, 124), DUSK, sw=4, k=10, hk=5)
    pic.shape(ell(330, 150, 112), PARCH, sh=False, hl=False, sw=3)
    emblem_scene(pic, 330, 150, 102)
    for k in range(12):
        a = k * math.pi / 6
        pic.flat(ell(330 + math.cos(a) * 118, 150 + math.sin(a) * 118, 3.5), GOLD)
    compass(pic, 488, 150, 34)
    key_shape(pic, 146, 148, s=0.95)
    save("ui/logo_game", pic, pivot=(0.5, 0.5), role="start page: the game's own emblem (wide, 660 x 300; shown 330 x 150)")
    # fictional school emblem: an open book under a palm and a star, in a green roundel
    pic = Pic(300, 300)
    pic.shape(ell(150, 150, 140), GREEN, sw=4, k=14, hk=6)
    pic.shape(ell(150, 150, 112), PARCH, sw=4, k=10, hk=5)
    for k in range(16):
        a = k * math.pi / 8
        pic.flat(ell(150 + math.cos(a) * 126, 150 + math.sin(a) * 126, 4.5), PARCH)
    # star
    pts = []
    for j in range(10):
        a = -math.pi / 2 + j * math.pi / 5
        rr = 24 if j % 2 == 0 else 10
        pts.append((150 + math.cos(a) * rr, 78 + math.sin(a) * rr))
    pic.shape(poly(pts), GOLD, sw=3, k=4, hk=2)
    # palm
    pic.line(raw("M150 176 Q146 140 150 112", (0, 0, 1, 1)), "#8A5A30", 8)
    for a in (-2.9, -2.3, -1.57, -0.85, -0.25):
        ex, ey = 150 + math.cos(a) * 46, 112 + math.sin(a) * 26 + 18
        pic.line(raw("M150 112 Q%s %s %s %s" % (f(150 + math.cos(a) * 30), f(112 + math.sin(a) * 30), f(ex), f(ey)),
                     (0, 0, 1, 1)), PALM, 10)
    # open book
    left = raw("M150 190 Q118 174 78 180 L78 226 Q118 220 150 236 Z", (78, 174, 150, 236))
    right = raw("M150 190 Q182 174 222 180 L222 226 Q182 220 150 236 Z", (150, 174, 222, 236))
    pic.shape(left, "#FFF4DC", sw=4, k=5, hk=3)
    pic.shape(right, "#F3E2BF", sw=4, k=5, hk=3)
    for k in range(3):
        pic.line(raw("M%s %s Q%s %s %s %s" % (f(90), f(192 + k * 10), f(118), f(188 + k * 10), f(140), f(198 + k * 10)), (0, 0, 1, 1)),
                 SOFT, 2.5, op=0.7)
        pic.line(raw("M%s %s Q%s %s %s %s" % (f(160), f(198 + k * 10), f(182), f(188 + k * 10), f(210), f(192 + k * 10)), (0, 0, 1, 1)),
                 SOFT, 2.5, op=0.7)
    save("ui/logo_school", pic, pivot=(0.5, 0.5),
         role="start page: emblem of the fictional Oasis School (madrasat al-waha), 300 x 300; shown 150 x 150")
    # app icon
    pic = Pic(512, 512)
    pic.shape(rect(16, 16, 480, 480, 96), ORANGE, sw=4, k=16, hk=8)
    pic.shape(ell(256, 256, 206), DUSK, sw=4, k=12, hk=6)
    emblem_scene(pic, 256, 256, 190)
    key_shape(pic, 330, 420, s=1.6)
    save("ui/app_icon", pic, pivot=(0.5, 0.5), role="application icon 512 x 512")


def draw_ui_shapes():
    pic = Pic(64, 64)
    pic.raw('<rect x="0" y="0" width="64" height="64" rx="24" ry="24" fill="#FFFFFF"/>')
    save("ui/round", pic, pivot=(0.5, 0.5),
         role="rounded sprite for sliced images, nine-slice borders 24 px on every side; white so that the "
              "image colour tints it")
    pic = Pic(128, 128)
    pic.raw('<circle cx="64" cy="64" r="63" fill="#FFFFFF"/>')
    save("ui/circle", pic, pivot=(0.5, 0.5), role="white disc for round badges (map station circles), tinted by colour")


def draw_map():
    """The map board: the Sahara from Biskra to Djanet, for the five station circles."""
    W, H = 1560, 760
    pic = Pic(W, H)
    rnd = random.Random(99)
    pic.shape(rect(4, 4, W - 8, H - 8, 40), "#F2D199", sh=False, sw=4)
    cid = pic.uid("c")
    pic.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, rect(8, 8, W - 16, H - 16, 36).d))
    pic.raw('<g clip-path="url(#%s)">' % cid)
    # broad dune fields, a darker band where the Hoggar rises, a lighter erg
    for k in range(10):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        pic.flat(blob(x, y, rnd.uniform(120, 220), rnd.uniform(50, 90), n=9, jitter=0.25, rnd=rnd),
                 rnd.choice(["#F7DDAA", "#EBC388"]), op=0.5)
    for k in range(40):
        x, y = rnd.uniform(30, W - 30), rnd.uniform(30, H - 30)
        L = rnd.uniform(40, 80)
        pic.line(raw("M%s %s q%s %s %s 0" % (f(x), f(y), f(L / 2), f(-10), f(L)), (0, 0, 1, 1)), "#D9AE72", 3, op=0.6)
    def P(x, y):
        return (780 + x, 380 - y)
    # Biskra: palm grove
    bx, by = P(120, 290)
    for dx in (110, 150, 190):
        pic.line(raw("M%s %s q4 -22 8 -40" % (f(bx + dx), f(by + 30)), (0, 0, 1, 1)), "#8A5A30", 6)
        for a in (-2.6, -1.9, -1.2, -0.5):
            pic.line(raw("M%s %s q%s %s %s %s" % (f(bx + dx + 8), f(by - 10), f(math.cos(a) * 18), f(math.sin(a) * 18),
                                                   f(math.cos(a) * 30), f(math.sin(a) * 12 + 10)), (0, 0, 1, 1)), PALM, 7)
    # Ouargla: ksar towers
    ox, oy = P(330, 120)
    for j, (dx, h) in enumerate(((110, 50), (140, 70), (175, 44))):
        pic.shape(poly([(ox + dx, oy + 30), (ox + dx + 4, oy + 30 - h), (ox + dx + 12, oy + 22 - h),
                        (ox + dx + 20, oy + 30 - h), (ox + dx + 24, oy + 30)]), CLAY, sw=3, k=4, hk=2)
    # Bechar: red cliffs
    cx_, cy_ = P(-480, 40)
    pic.shape(poly([(cx_ - 230, cy_ + 40), (cx_ - 214, cy_ - 20), (cx_ - 170, cy_ - 30), (cx_ - 150, cy_ + 40)]), ROCK, sw=3, k=5, hk=2)
    pic.shape(poly([(cx_ + 110, cy_ + 40), (cx_ + 124, cy_ - 34), (cx_ + 190, cy_ - 40), (cx_ + 210, cy_ + 40)]), ROCK, sw=3, k=5, hk=2)
    # Tamanrasset: Hoggar peaks
    tx, ty = P(60, -250)
    for dx, h, w in ((-230, 80, 60), (-170, 110, 70), (120, 90, 60), (180, 70, 50)):
        pic.shape(poly([(tx + dx - w, ty + 40), (tx + dx, ty + 40 - h), (tx + dx + w, ty + 40)]), BASALT, sw=3, k=6, hk=3)
        pic.flat(poly([(tx + dx - w * 0.25, ty + 40 - h * 0.75), (tx + dx, ty + 40 - h), (tx + dx + w * 0.2, ty + 40 - h * 0.8)]),
                 "#8C8494")
    # Djanet: rock arch
    dx_, dy_ = P(520, -170)
    pic.shape(raw("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(dx_ - 230), f(dy_ + 40), f(dx_ - 232), f(dy_ - 60), f(dx_ - 180), f(dy_ - 62), f(dx_ - 128), f(dy_ - 60),
        f(dx_ - 130), f(dy_ + 40), f(dx_ - 150), f(dy_ + 40), f(dx_ - 150), f(dy_ - 20), f(dx_ - 180), f(dy_ - 22),
        f(dx_ - 210), f(dy_ - 20), f(dx_ - 210), f(dy_ + 40)), (0, 0, 1, 1)), OCHRE, sw=3, k=5, hk=2)
    # compass rose and a camel caravan for scale and fun
    compass(pic, 120, 640, 70)
    for k in range(3):
        x, y = 560 + k * 60, 470 + k * 6
        pic.flat(ell(x, y, 18, 9), "#C9955A")
        pic.flat(ell(x - 2, y - 10, 8, 6), "#C9955A")
        pic.line(raw("M%s %s q10 -4 12 -18 l8 -2" % (f(x + 14), f(y - 4)), (0, 0, 1, 1)), "#C9955A", 5)
        for lx in (-10, -4, 6, 12):
            pic.line(poly([(x + lx, y + 6), (x + lx, y + 22)], closed=False), "#C9955A", 3.5)
    pic.raw("</g>")
    pic.line(rect(22, 22, W - 44, H - 44, 28), SOFT, 3, op=0.6)
    save("ui/map_board", pic, pivot=(0.5, 0.5),
         role="map board 1560 x 760 with landmarks beside the five station circles (centre-relative positions "
              "(120,290) (330,120) (-480,40) (60,-250) (520,-170), y up)")
