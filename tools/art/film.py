"""The opening film's pictures: the explorers' faces and hands close up, the glowing
object and the wide desert.
"""

import math

from artlib.palette import BLUSH, BROWN, DUSK, EYE, GOLD, LIGHT, ORANGE, PALM
from artlib.svg import Document, f2
from rig import (
    blob, capsule, circle, circle_d, Dot, ellipse, emit, Line, poly, rawpath, Shape, smooth_path,
    tone)
from people import boy_costume, girl_costume, record, save_svg


FW = 9.0   # outline width of the close-ups (the same look, seen closer)


def big(shape):
    shape.ow = FW
    return shape


def face_closeup(who, mood):
    """Head and shoulders, 512 x 512, the face turned a little to the left."""
    W = H = 512
    cos = boy_costume() if who == "boy" else girl_costume()
    hx, hy, r = 256.0, 222.0, 158.0
    fx = hx - 20.0                       # where the face looks
    items = []
    # shoulders
    items.append(big(blob([(60, 512 + 20), (78, 430), (150, 378), (256, 366), (362, 378),
                           (434, 430), (452, 532)], cos.robe, wind=0, tension=0.9)))
    # scarf end flying out behind the head, to the right
    tail = cos.head_tones
    items.append(big(blob([(360, 300), (420, 318), (482, 352), (505, 398), (470, 392), (420, 370),
                           (372, 352)], tail, wind=255, tension=0.9)))
    if who == "girl":
        items.append(big(blob([(86, 470), (120, 330), (170, 360), (256, 388), (342, 360), (392, 330),
                               (426, 470), (340, 498), (256, 504), (172, 498)],
                              cos.head_tones, wind=("grad", 330, 504, 120, 255), tension=0.9)))
    else:
        items.append(big(blob([(112, 392), (180, 356), (256, 350), (332, 356), (400, 392), (380, 430),
                               (256, 440), (132, 430)], cos.head_tones, wind=130, tension=0.9)))
        # collar embroidery of the gandoura
        items.append(Line("M%s 440L%s 512" % (f2(fx + 6), f2(fx + 4)), ORANGE, 12))
        # ears
        for sx in (hx - r + 4, hx + r - 10):
            items.append(big(ellipse(sx, hy + 28, 26, 34, cos.skin, wind=0)))
    # head
    headd = circle_d(hx, hy, r)
    base = cos.head_tones if who == "girl" else cos.hair
    items.append(big(circle(hx, hy, r, base, wind=60 if who == "girl" else 0)))
    inner = []
    if who == "girl":
        face = ellipse(fx + 4, hy + 40, r * 0.84, r * 0.84, cos.skin, outline=False, hi=False, wind=0)
        inner.append(face)
        inner.append(Line(face.d, BROWN, 7))
    else:
        inner.append(ellipse(fx + 2, hy + 52, r * 0.95, r * 0.92, cos.skin, outline=False, hi=False, wind=0))
    items.append(("clip", headd, inner))
    items.append(big(Shape(headd, (hx - r, hy - r, hx + r, hy + r), "none", shade=False, hi=False,
                           wind=60 if who == "girl" else 0)))
    if who == "girl":
        items.append(Line("M%s %sQ%s %s %s %s" % (f2(fx - 110), f2(hy - 76), f2(fx), f2(hy - 112),
                                                  f2(fx + 110), f2(hy - 76)), cos.head_tones[1], 10))
    else:
        # cheche wound over the top of the head
        pts = []
        for i in range(15):
            a = math.pi + math.pi * i / 14
            pts.append((hx + (r + 12) * math.cos(a), hy + (r + 10) * math.sin(a)))
        pts[0] = (hx - r - 12, hy - 40)
        pts[-1] = (hx + r + 12, hy - 40)
        pts += [(hx + 70, hy - 28), (fx, hy - 38), (hx - 80, hy - 26)]
        folds = "".join('<path d="M%s %sQ%s %s %s %s" fill="none" stroke="%s" stroke-width="8"/>' % (
            f2(hx - r), f2(hy - 60 - 40 * k), f2(fx), f2(hy - 96 - 44 * k), f2(hx + r), f2(hy - 62 - 40 * k),
            cos.head_tones[1]) for k in range(2))
        items.append(big(blob(pts, cos.head_tones, wind=60, extra=folds, tension=0.8)))
    # features
    ey = hy + 16
    feats = []
    for sg in (-1, 1):
        ex = fx + sg * 62
        if mood == "curious":
            feats.append(Dot(ex, ey, 17, 24, EYE))
            feats.append(Dot(ex - 6, ey - 9, 6.5, 7.5, LIGHT))
            feats.append(Dot(ex + 6, ey + 9, 3, 3, LIGHT))
            feats.append(Line("M%s %sQ%s %s %s %s" % (f2(ex - 24), f2(ey - 44), f2(ex), f2(ey - 62),
                                                      f2(ex + 24), f2(ey - 46)), BROWN, 9))
        else:
            feats.append(Dot(ex, ey + 2, 16, 20, EYE))
            feats.append(Dot(ex - 5, ey - 5, 5.5, 6, LIGHT))
            # a lowered lid and a brow drawn down toward the nose
            lid_in = ex - sg * 20
            lid_out = ex + sg * 20
            feats.append(rawpath("M%s %sL%s %sL%s %sL%s %sZ" % (
                f2(lid_in), f2(ey - 4), f2(lid_out), f2(ey - 16), f2(lid_out), f2(ey - 40),
                f2(lid_in), f2(ey - 40)), (ex - 20, ey - 40, ex + 20, ey), cos.skin,
                outline=False, shade=False, hi=False, wind=0))
            feats.append(Line("M%s %sL%s %s" % (f2(lid_in), f2(ey - 4), f2(lid_out), f2(ey - 16)), BROWN, 6))
            feats.append(Line("M%s %sQ%s %s %s %s" % (f2(ex - sg * 26), f2(ey - 32), f2(ex), f2(ey - 40),
                                                      f2(ex + sg * 26), f2(ey - 46)), BROWN, 10))
        feats.append(Dot(ex + sg * 22, ey + 52, 26, 14, BLUSH))
    my = ey + 70
    if mood == "curious":
        feats.append(rawpath("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            f2(fx - 26), f2(my - 4), f2(fx), f2(my - 10), f2(fx + 26), f2(my - 4),
            f2(fx + 2), f2(my + 40), f2(fx - 26), f2(my - 4)), (fx - 26, my - 10, fx + 26, my + 30),
            ("#8E3B2A", "#722E20", "#A84A36"), wind=0, hi=False, ow=7))
        feats.append(Dot(fx, my + 16, 11, 6, "#D9735E"))
    else:
        feats.append(Line("M%s %sQ%s %s %s %s" % (f2(fx - 38), f2(my - 8), f2(fx), f2(my + 18),
                                                  f2(fx + 38), f2(my - 8)), BROWN, 9))
    feats.append(Line("M%s %sQ%s %s %s %s" % (f2(fx - 8), f2(ey + 38), f2(fx - 16), f2(ey + 48),
                                              f2(fx - 2), f2(ey + 50)), cos.skin[1], 7))
    items.append(("clip", headd, feats))
    rel = "film/%s_face_%s" % (who, mood)
    for mask in (False, True):
        pic = Document(W, H)
        emit(pic, items, mask)
        save_svg(rel + ("_mask" if mask else ""), pic, background="#000000" if mask else None)
    record(rel, 1, W, H, ["film"], mask=rel + "_mask", role="face",
           note="eyes centred at (0.46, 0.54) of the picture from its bottom-left corner")


def hand(who, shape):
    """The hero's hand reaching out from the lower right, open or closing."""
    W = H = 512
    cos = boy_costume() if who == "boy" else girl_costume()
    items = []
    sleeve = cos.robe
    if shape != "open":
        items.append(("raw", '<circle cx="250" cy="290" r="190" fill="url(#glowR)"/>'))
    # forearm, then the wide sleeve from the lower right corner
    items.append(big(capsule((600, 580), (372, 336), 62, 52, cos.skin, hi=False)))
    items.append(big(capsule((660, 650), (468, 440), 110, 92, sleeve, hi=False)))
    cuff = tone(GOLD, "#C98E1E", "#F8D77A") if who == "girl" else tone(ORANGE, "#B86E16", "#F0B050")
    items.append(big(capsule((398, 476), (518, 356), 18, 18, cuff, hi=False)))
    if shape == "open":
        items.append(big(blob([(322, 272), (298, 200), (324, 168), (362, 182), (376, 272)],
                              cos.skin, tension=0.9)))
        items.append(big(blob([(392, 296), (310, 258), (214, 244), (150, 256), (124, 298), (148, 340),
                               (240, 366), (330, 374), (398, 352)], cos.skin, tension=0.9)))
        items.append(Line("M170 306Q240 324 306 322", cos.skin[1], 8))
    else:
        items.append(big(blob([(392, 300), (340, 222), (260, 200), (186, 218), (150, 282), (170, 352),
                               (250, 388), (340, 372), (398, 350)], cos.skin, tension=0.9)))
        for k in range(3):
            x = 196 + 44 * k
            items.append(Line("M%s %sQ%s %s %s %s" % (f2(x), f2(236 + 4 * k), f2(x - 10), f2(300),
                                                      f2(x + 4), f2(362 - 4 * k)), cos.skin[1], 8))
        items.append(big(blob([(352, 262), (300, 236), (220, 236), (196, 256), (224, 276), (330, 290)],
                              cos.skin, tension=0.9)))
        for a in (-70, -90, -110):
            ra = math.radians(a)
            x0, y0 = 250 + 100 * math.cos(ra), 250 + 100 * math.sin(ra)
            x1, y1 = 250 + 150 * math.cos(ra), 250 + 150 * math.sin(ra)
            items.append(Line("M%s %sL%s %s" % (f2(x0), f2(y0), f2(x1), f2(y1)), "#FFD77A", 12))
    pic = Document(W, H)
    pic.defs.append('<radialGradient id="glowR"><stop offset="0" stop-color="#FFE9A8" stop-opacity="0.9"/>'
                    '<stop offset="1" stop-color="#FFE9A8" stop-opacity="0"/></radialGradient>')
    emit_raw(pic, items)
    rel = "film/%s_hand_%s" % (who, "open" if shape == "open" else "grip")
    save_svg(rel, pic)
    record(rel, 1, W, H, ["film"], role="hand")


def emit_raw(pic, items):
    for it in items:
        if isinstance(it, tuple) and it[0] == "raw":
            pic.body.append(it[1])
        else:
            emit(pic, [it], False)


def glow_object():
    """The vision's treasure: a golden eight-point star with a turquoise heart, glowing."""
    W = H = 192
    c = 96.0
    pic = Document(W, H)
    pic.defs.append('<radialGradient id="halo"><stop offset="0.35" stop-color="#FFE3A0" stop-opacity="0.85"/>'
                    '<stop offset="1" stop-color="#FFE3A0" stop-opacity="0"/></radialGradient>')
    pic.body.append('<circle cx="96" cy="96" r="94" fill="url(#halo)"/>')
    pts = []
    for i in range(16):
        a = math.radians(-90 + 22.5 * i)
        rr = 64 if i % 2 == 0 else 40
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    items = [poly(pts, tone(GOLD, "#C98E1E", "#FBE29A"), ow=4),
             circle(c, c, 30, tone("#E8A62A", "#C98E1E", "#F8D77A"), ow=4),
             circle(c, c, 16, tone("#3FA7A0", "#2E827C", "#8FD8CF"), ow=3.5),
             Dot(c - 6, c - 6, 4.5, 4, LIGHT)]
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        items.append(Dot(c + 48 * math.cos(a), c + 48 * math.sin(a), 3, 3, "#FBE29A"))
    emit(pic, items, False)
    save_svg("film/glow_object", pic)
    record("film/glow_object", 1, W, H, ["film"], pivot=(0.5, 0.5), role="glow_object")


def crest_y(x):
    """Height of the big dune's ridge (picture y, from the top) at picture x."""
    # one long ridge peaking where the hero stands, softer toward both ends
    peak_x, peak_y = 1360.0, 640.0
    if x <= peak_x:
        t = (peak_x - x) / peak_x
        return peak_y + 150.0 * (t ** 1.5)
    t = (x - peak_x) / (2048.0 - peak_x)
    return peak_y + 150.0 * (t ** 1.3)


def desert_wide():
    W, H = 2048, 1024
    pic = Document(W, H)
    pic.defs.append('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
                    '<stop offset="0" stop-color="#7FA8C9"/><stop offset="0.45" stop-color="#E9C9A0"/>'
                    '<stop offset="0.7" stop-color="#F6D9A6"/></linearGradient>')
    pic.defs.append('<radialGradient id="sunglow"><stop offset="0" stop-color="#FFF0C8" stop-opacity="0.9"/>'
                    '<stop offset="1" stop-color="#FFF0C8" stop-opacity="0"/></radialGradient>')
    pic.body.append('<rect width="2048" height="1024" fill="url(#sky)"/>')
    pic.body.append('<circle cx="520" cy="300" r="260" fill="url(#sunglow)"/>')
    pic.body.append('<circle cx="520" cy="300" r="74" fill="#FBE6B0"/>')
    # far dune rows, paler with distance
    rows = [(470, "#EBC48E", 46, 0.0011, 1.7), (540, "#E4B47A", 58, 0.0016, 0.4),
            (610, "#DDA56A", 64, 0.0021, 2.9)]
    for base, col, amp, k, ph in rows:
        pts = [(-40, 1100)]
        for i in range(0, 17):
            x = -40 + i * 132
            y = base - amp * (0.6 * math.sin(x * k * 6.283 + ph) + 0.4 * math.sin(x * k * 15 + ph * 2))
            pts.append((x, y))
        pts.append((2100, 1100))
        pic.body.append('<path d="%s" fill="%s"/>' % (smooth_path(pts, True, 0.8), col))
    # the big dune: shaded face under the ridge, lit face above the line of the sun
    ridge = [(x, crest_y(x)) for x in range(0, 2049, 32)]
    ridge_d = "L".join("%s %s" % (f2(x), f2(y)) for x, y in ridge)
    pic.body.append('<path d="M-10 1034L-10 %sL%sL2058 %sL2058 1034Z" fill="#E8B26C"/>' % (
        f2(ridge[0][1]), ridge_d, f2(ridge[-1][1])))
    # the sun is on the left: the slope below the ridge on the right side lies in shade
    shade_pts = ["%s %s" % (f2(x), f2(y + 4)) for x, y in ridge if x >= 1376]
    pic.body.append('<path d="M1360 %sL%sL2058 %sL2058 1034L1180 1034Q1330 820 1360 %sZ" fill="#CF955A"/>' % (
        f2(crest_y(1360) + 4), "L".join(shade_pts), f2(crest_y(2048) + 4), f2(crest_y(1360) + 4)))
    # ripples
    for k in range(6):
        y0 = 800 + k * 38
        pic.body.append('<path d="M%s %sQ%s %s %s %s" fill="none" stroke="#D9A062" stroke-width="6" '
                        'stroke-linecap="round"/>' % (f2(80 + 60 * k), f2(y0), f2(420 + 80 * k), f2(y0 - 30),
                                                      f2(760 + 90 * k), f2(y0 + 6)))
    pic.body.append('<path d="M-10 %sL%sL2058 %s" fill="none" stroke="%s" stroke-width="5" '
                    'stroke-linejoin="round"/>' % (f2(ridge[0][1]), ridge_d, f2(ridge[-1][1]), DUSK))
    # a few dry tufts on the near slope
    for x, y in ((300, 900), (1700, 960), (1000, 990)):
        for a in (-30, -10, 10, 30):
            ra = math.radians(a - 90)
            pic.body.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                f2(x), f2(y), f2(x + 30 * math.cos(ra)), f2(y + 30 * math.sin(ra)), PALM))
    save_svg("film/desert_wide", pic)
    n = 33
    x0, x1 = 0.0, 2048.0
    ys = [crest_y(x0 + (x1 - x0) * i / (n - 1)) for i in range(n)]
    top, bottom = min(ys), max(ys)
    prof = [round((bottom - y) / (bottom - top), 4) for y in ys]
    record("film/desert_wide", 1, W, H, ["film"], pivot=(0.5, 0.0), role="backdrop",
           pixelsPerUnit=80,
           crest={"leftPx": x0, "widthPx": x1 - x0, "baseYPx": round(bottom, 2),
                  "heightPx": round(bottom - top, 2), "profile": prof,
                  "heroPx": [1360, 640]})


def draw_film():
    for who in ("boy", "girl"):
        for mood in ("curious", "determined"):
            face_closeup(who, mood)
        hand(who, "open")
        hand(who, "grip")
    glow_object()
    desert_wide()
