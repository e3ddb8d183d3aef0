#!/usr/bin/env python3
"""Props, scenery and interface pictures of Kadiro, drawn as SVG.

Writes the sources under art/world/<station|common>/ and art/ui/, and the
list of everything it drew to assets/Art/world/manifest_part.json.
`--render` also turns each source into its PNG under assets/Art/ with
rsvg-convert (the shared render script does the same for the whole art/ tree).

Everything is deterministic: the same run writes the same bytes, so
re-rendering never changes a committed picture.

House look: flat shapes with one soft shade (lower right) and one highlight
(upper left), outlines 3.5 px in warm brown, never black or pure white.
100 px is one world unit.
"""

import json
import math
import os
import random
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# ---------------------------------------------------------------- palette --
BROWN = "#59331A"
SOFT = "#8C6133"
ORANGE = "#D98C26"
SAND = "#F5DBA8"
PARCH = "#FAEDD1"
DUSK = "#733D1F"
GREEN = "#5CA34D"
# station accents
DATE = "#8B4A1E"
PALM = "#4F7F3A"
CLAY = "#C98A55"
WELL = "#5A8FB0"
ROCK = "#B5533A"
BASALT = "#4A4450"
INDIGO = "#3B4F8C"
OCHRE = "#C77B30"
NIGHT = "#2C3E6B"
GOLD = "#F2B632"
WOOD = "#A8693A"
WATER = "#6FB3D2"
LIGHT = "#FFF4DC"   # brightest tone used anywhere (never pure white)

STATIONS = ["biskra", "ouargla", "bechar", "tamanrasset", "djanet"]


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(t):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, t=0.3):
    return mix(c, "#4A2412", t)


def hilite(c, t=0.38):
    return mix(c, LIGHT, t)


def f(v):
    """Compact number for path data."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


# ------------------------------------------------------------------ paths --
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


def _box(pts):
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
    return P(d, _box(pts))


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
    return P(d, _box(pts))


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


# ---------------------------------------------------------------- picture --
class Pic:
    """One SVG picture. In mask mode it draws a wind mask instead: opaque
    black, with every shape filled in red by its sway weight."""

    def __init__(self, w, h, mask=False):
        self.w, self.h = w, h
        self.mask = mask
        self.defs = []
        self.body = []
        self.n = 0
        self.filters = {}

    def uid(self, p="s"):
        self.n += 1
        return "%s%d" % (p, self.n)

    def _soft(self, sd):
        sd = round(sd * 2) / 2
        if sd not in self.filters:
            fid = "b%s" % f(sd).replace(".", "_")
            self.filters[sd] = fid
            self.defs.append('<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="140%%">'
                             '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return self.filters[sd]

    def raw(self, s):
        self.body.append(s)

    def begin(self, transform):
        self.body.append('<g transform="%s">' % transform)

    def end(self):
        self.body.append("</g>")

    def _wfill(self, w):
        return "rgb(%d,0,0)" % int(round(w))

    def shape(self, p, fill, w=0, sh=True, hl=True, line=True, sw=3.5, k=None, hk=None,
              op=1.0, stroke=BROWN, shc=None, hlc=None):
        """A shaded, outlined shape. w is its wind weight (mask mode)."""
        if self.mask:
            self.body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" '
                             'stroke-linejoin="round"/>' % (p.d, self._wfill(w), self._wfill(w),
                                                           f(sw if line else 0)))
            return
        m = min(p.w, p.h)
        if k is None:
            k = max(2.0, min(16.0, 0.16 * m))
        if hk is None:
            hk = max(1.5, min(7.0, 0.08 * m))
        opa = '' if op >= 1 else ' opacity="%s"' % f(op)
        if not (sh or hl):
            self.body.append('<path d="%s" fill="%s"%s/>' % (p.d, fill, opa))
        else:
            sid, cid, hid = self.uid("p"), self.uid("c"), self.uid("h")
            self.defs.append('<path id="%s" d="%s"/>' % (sid, p.d))
            self.defs.append('<clipPath id="%s"><use href="#%s"/></clipPath>' % (cid, sid))
            x0, y0, x1, y1 = p.box
            under = (shc or shade(fill)) if sh else fill
            top = (hlc or hilite(fill)) if hl else fill
            blur = self._soft(max(0.8, k * 0.22))
            g = ['<g clip-path="url(#%s)"%s>' % (cid, opa),
                 '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
                     f(x0 - 2), f(y0 - 2), f(x1 - x0 + 4), f(y1 - y0 + 4), under)]
            dk = -k if sh else 0
            if hl:
                self.defs.append('<clipPath id="%s"><use href="#%s" transform="translate(%s %s)"/>'
                                 '</clipPath>' % (hid, sid, f(hk), f(hk)))
                g.append('<use href="#%s" transform="translate(%s %s)" fill="%s" filter="url(#%s)"/>'
                         % (sid, f(dk), f(dk), top, blur))
                g.append('<g clip-path="url(#%s)"><use href="#%s" transform="translate(%s %s)" '
                         'fill="%s" filter="url(#%s)"/></g>' % (hid, sid, f(dk), f(dk), fill, blur))
            else:
                g.append('<use href="#%s" transform="translate(%s %s)" fill="%s" filter="url(#%s)"/>'
                         % (sid, f(dk), f(dk), fill, blur))
            g.append("</g>")
            self.body.extend(g)
        if line:
            self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                             'stroke-linejoin="round" stroke-linecap="round"%s/>' % (p.d, stroke, f(sw), opa))

    def flat(self, p, fill, op=1.0, w=None, line=False, sw=3.5, stroke=BROWN):
        if self.mask:
            if w is not None:
                self.body.append('<path d="%s" fill="%s"/>' % (p.d, self._wfill(w)))
            return
        opa = '' if op >= 1 else ' opacity="%s"' % f(op)
        ln = (' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, f(sw))) if line else ''
        self.body.append('<path d="%s" fill="%s"%s%s/>' % (p.d, fill, ln, opa))

    def line(self, p, color=BROWN, width=3.5, op=1.0, w=None):
        if self.mask:
            if w is not None:
                self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                                 'stroke-linecap="round"/>' % (p.d, self._wfill(w), f(width)))
            return
        opa = '' if op >= 1 else ' opacity="%s"' % f(op)
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                         'stroke-linecap="round" stroke-linejoin="round"%s/>' % (p.d, color, f(width), opa))

    def shadow(self, cx, cy, rx, ry, op=0.22):
        """Soft ground shadow, cast a little to the lower right."""
        if self.mask:
            return
        blur = self._soft(max(1.0, ry * 0.35))
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s" '
                         'filter="url(#%s)"/>' % (f(cx), f(cy), f(rx), f(ry), DUSK, f(op), blur))

    def glow(self, cx, cy, r, color, op=0.5):
        if self.mask:
            return
        gid = self.uid("g")
        self.defs.append('<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                         '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                         % (gid, color, f(op), color))
        self.body.append('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>' % (f(cx), f(cy), f(r), gid))

    def vgrad(self, x, y, w, h, stops):
        """Vertical gradient rectangle; stops = [(offset, colour), ...]."""
        gid = self.uid("v")
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (gid, s))
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#%s)"/>' % (
            f(x), f(y), f(w), f(h), gid))

    def svg(self, wrap=False):
        body = "\n".join(self.body)
        if wrap:
            # Tiles: draw the content nine times so anything crossing an edge
            # comes back in on the opposite edge, then let the viewport clip.
            self.defs.append('<g id="tile">%s</g>' % body)
            body = "\n".join('<use href="#tile" transform="translate(%d %d)"/>' % (dx, dy)
                             for dy in (-self.h, 0, self.h) for dx in (-self.w, 0, self.w))
        bg = ''
        if self.mask:
            bg = '<rect width="%d" height="%d" fill="#000000"/>\n' % (self.w, self.h)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s%s\n</svg>\n' % (self.w, self.h, self.w, self.h,
                                                          "\n".join(self.defs), bg, body))


# --------------------------------------------------------------- registry --
MANIFEST = []
WRITTEN = []


def save(rel, pic, frames=1, pivot=(0.5, 0.0), station="all", role="", wrap=False, mask_of=None):
    """Write art/<rel>.svg and record it for the manifest."""
    path = os.path.join(ROOT, "art", rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(pic.svg(wrap=wrap))
    WRITTEN.append(rel)
    entry = {"path": "Art/" + rel, "frames": frames, "frameWidth": pic.w // frames,
             "frameHeight": pic.h, "pivot": [round(pivot[0], 4), round(pivot[1], 4)],
             "station": station, "role": role}
    if mask_of:
        entry["maskOf"] = "Art/" + mask_of
    MANIFEST.append(entry)


def strip(frames, fw, fh, draw, mask=False):
    """A strip of frames side by side; draw(pic, i) draws frame i at the origin."""
    pic = Pic(fw * frames, fh, mask=mask)
    for i in range(frames):
        pic.begin("translate(%d 0)" % (i * fw))
        draw(pic, i)
        pic.end()
    return pic


# ================================================================ common ==
GOLD_D = "#C98A1E"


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
    pic = strip(3, 150, 170, tank_frame)
    save("world/common/watertank", pic, frames=3, pivot=(0.39, 0.12),
         role="water tank: frame 0 full, 1 running, 2 done (emptied into its trough)")


# ================================================================= palms ==
def frond(pic, bx, by, ang, length, droop, width, col, w=255, spikes=9):
    """One palm frond: a tapering, drooping leaf with saw-toothed leaflets."""
    n = 24
    spine = []
    for j in range(n + 1):
        t = j / n
        spine.append((bx + math.cos(ang) * length * t, by + math.sin(ang) * length * t + droop * length * t * t))
    def at(t, side, off):
        t = max(0.0, min(1.0, t))
        j = min(n - 1, int(t * n))
        u = t * n - j
        x = spine[j][0] + (spine[j + 1][0] - spine[j][0]) * u
        y = spine[j][1] + (spine[j + 1][1] - spine[j][1]) * u
        dx, dy = spine[j + 1][0] - spine[j][0], spine[j + 1][1] - spine[j][1]
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L, dx / L
        return (x + nx * off * side, y + ny * off * side)
    def wt(t):
        return width * (math.sin(math.pi * min(1, t * 1.05)) ** 0.7) * (1 - 0.35 * t)
    top, bot = [spine[0]], [spine[0]]
    for k in range(1, spikes + 1):
        t0 = k / (spikes + 1)
        top.append(at(t0 - 0.02, 1, wt(t0) * 0.45))
        top.append(at(t0 + 0.05, 1, wt(t0 + 0.05)))
        bot.append(at(t0 - 0.02, -1, wt(t0) * 0.45))
        bot.append(at(t0 + 0.05, -1, wt(t0 + 0.05)))
    pts = top + [spine[-1]] + bot[::-1][:-1]
    leaf = poly(pts)
    pic.shape(leaf, col, w=w, sw=3, k=max(3, width * 0.35), hk=max(1.5, width * 0.15))
    pic.line(smooth(spine[::4] + [spine[-1]], closed=False), shade(col, 0.45), 2.2, w=w)


def palm_tree(pic, bx, by, height, lean=8, dates=0, fronds=11, scale=1.0, seed=3, young=False):
    rnd = random.Random(seed)
    cx, cy = bx + lean, by - height
    pic.shadow(bx + 18 * scale, by - 2, 52 * scale, 10 * scale)
    if not young:
        # trunk: a gently curved taper, scaled with leaf-base diamonds
        wb, wt_ = 18 * scale, 12 * scale
        left = [(bx - wb, by), (bx - wb * 0.9 + lean * 0.2, by - height * 0.35),
                (bx - wt_ * 1.05 + lean * 0.65, by - height * 0.72), (cx - wt_, cy + 6)]
        right = [(cx + wt_, cy + 6), (bx + wt_ * 1.05 + lean * 0.65 + 1, by - height * 0.72),
                 (bx + wb * 0.9 + lean * 0.2, by - height * 0.35), (bx + wb, by)]
        trunk = smooth(left, closed=False, t=0.9) + raw("L%s %s" % (f(right[0][0]), f(right[0][1])), (0, 0, 0, 0))
        trunk = raw(smooth(left + right, closed=True, t=0.6).d, _box(left + right))
        third = height / 3
        pic.shape(trunk, "#A5733F", w=0, k=7, hk=3)
        rings = int(height / (17 * scale))
        for r in range(1, rings):
            t = r / rings
            y = by - height * t + 4
            x = bx + lean * (t ** 1.6)
            ww = wb + (wt_ - wb) * t
            off = 5 if r % 2 else -5
            pic.line(raw("M%s %s L%s %s L%s %s" % (f(x - ww + 3), f(y - 5), f(x + off), f(y + 3), f(x + ww - 3), f(y - 5)),
                         (x - ww, y - 5, x + ww, y + 3)), DATE, 2.4, op=0.5)
    # back fronds (darker), then front fronds
    back = [(-2.5, 0.5), (-1.95, 0.3), (-1.75, 0.2), (-1.4, 0.2), (-1.2, 0.3), (-0.65, 0.5)]
    front = [(-3.0, 0.95), (-2.75, 1.05), (-2.3, 0.75), (-0.84, 0.75), (-0.4, 1.05), (-0.14, 0.95),
             (-1.85, 0.45), (-1.3, 0.45)]
    L = 150 * scale
    for a, dr in back:
        frond(pic, cx, cy, a + rnd.uniform(-0.08, 0.08), L * rnd.uniform(0.7, 0.82), dr, 22 * scale,
              shade(PALM, 0.25), spikes=6)
    for a, dr in front:
        frond(pic, cx, cy, a + rnd.uniform(-0.08, 0.08), L * rnd.uniform(0.88, 1.0), dr, 24 * scale,
              PALM if rnd.random() < 0.6 else "#5E9142", spikes=7)
    pic.shape(ell(cx, cy, 12 * scale, 9 * scale), "#6E8F3E", w=200, sw=3)
    if dates:
        for j in range(dates):
            dx = (-26 + 52 * j / max(1, dates - 1)) * scale if dates > 1 else 0
            date_bunch(pic, cx + dx, cy + 8 * scale, scale, rnd)


def date_bunch(pic, x, y, scale, rnd):
    pic.line(raw("M%s %s Q%s %s %s %s" % (f(x), f(y - 8), f(x + 3), f(y + 6), f(x), f(y + 16 * scale)),
                 (x, y - 8, x + 3, y + 16)), "#C08A3A", 3, w=160)
    for k in range(14):
        row = k // 3
        dx = ((k % 3 - 1) * 8 + (4 if row % 2 else 0) - row * 1.0 + rnd.uniform(-1, 1)) * scale
        dy = (10 + row * 8) * scale
        col = "#A85424" if rnd.random() < 0.55 else "#C9702E"
        pic.shape(ell(x + dx, y + dy, 5 * scale, 6.5 * scale), col, w=160, sw=2.5, k=3, hk=1.8)


def draw_palms():
    for name, kw, st, role, size in (
            ("world/biskra/palm_dates", dict(height=290, lean=12, dates=2, seed=5), "biskra",
             "date palm heavy with dates, about 4 units tall", (340, 430)),
            ("world/common/palm", dict(height=280, lean=-10, dates=0, seed=11), "all",
             "date palm without fruit, about 4 units tall", (340, 430)),
            ("world/common/palm_young", dict(height=110, lean=5, dates=0, seed=17, scale=0.72), "all",
             "young date palm, about 2.3 units tall", (270, 230))):
        w, h = size
        for mask in (False, True):
            pic = Pic(w, h, mask=mask)
            palm_tree(pic, w / 2, h - 12, **kw)
            if mask:
                save(name + "_wind", pic, pivot=(0.5, 12 / h), station=st,
                     role="wind mask of " + name.split("/")[-1] + " (red = sway weight)", mask_of=name)
            else:
                save(name, pic, pivot=(0.5, 12 / h), station=st, role=role)


# ================================================================= tiles ==
T = 256


def periodic(x, terms, period=T):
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
    rnd = random.Random(hash(kind) % 1000 if False else sum(map(ord, kind)))
    if kind == "sand":
        base = "#EDCE97"
        pic.flat(rect(0, 0, T, T), base)
        patches(pic, rnd, 7, ["#F4DCAB", "#E3BF84"], 30, 60)
        ripples(pic, rnd, 14, SOFT, op=0.28)
        ripples(pic, rnd, 8, LIGHT, op=0.45, width=2)
        speckle(pic, rnd, 40, ["#C9A46E", "#D9B47C", LIGHT], 1, 2.4)
        pebbles(pic, rnd, 3, ["#D2B07E", "#C39A68"], 3, 5)
    elif kind == "palm_soil":
        base = "#C39A66"
        pic.flat(rect(0, 0, T, T), base)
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
        pic.flat(rect(0, 0, T, T), base)
        patches(pic, rnd, 8, ["#E2B27C", "#C98F5B"], 28, 60, op=(0.25, 0.4))
        for _ in range(9):
            crack(pic, rnd, rnd.uniform(0, T), rnd.uniform(0, T), "#9A6238", op=0.45)
        speckle(pic, rnd, 40, ["#B97E4A", "#EDC08C"], 1, 2.2)
        pebbles(pic, rnd, 3, ["#C49A74", "#B0845A"], 3, 5)
    elif kind == "red_rock":
        base = "#C8734F"
        pic.flat(rect(0, 0, T, T), base)
        # flat slabs of red stone with sand drifted between them
        for x, y in spots(rnd, 6):
            pic.shape(blob(x, y, rnd.uniform(26, 40), rnd.uniform(16, 24), n=7, jitter=0.2, rnd=rnd),
                      rnd.choice(["#BF6646", "#CC7A55"]), sw=3, stroke="#7A3A24", k=5, hk=3)
        patches(pic, rnd, 6, ["#E2A676", "#E8B384"], 20, 40, op=(0.45, 0.6))
        ripples(pic, rnd, 6, "#8A4630", op=0.3)
        speckle(pic, rnd, 50, ["#93442C", "#E3A070", "#A8553A"], 1, 2.4)
    elif kind == "basalt":
        base = "#A39484"
        pic.flat(rect(0, 0, T, T), base)
        patches(pic, rnd, 6, ["#B6A592", "#8F8274"], 28, 55, op=(0.25, 0.4))
        pebbles(pic, rnd, 38, [BASALT, "#5A5360", "#6A6270"], 3, 6.5, sw=2.5)
        speckle(pic, rnd, 80, ["#4F4852", "#C4B39E", "#6B6370"], 1, 2)
    elif kind == "ochre":
        base = "#D9A15C"
        pic.flat(rect(0, 0, T, T), base)
        # wind-worn sandstone in layers
        for k in range(5):
            y0 = 20 + k * 51 + rnd.uniform(-6, 6)
            terms = [(1, rnd.uniform(3, 7), rnd.uniform(0, 6)), (2, rnd.uniform(2, 4), rnd.uniform(0, 6)),
                     (3, rnd.uniform(1, 2), rnd.uniform(0, 6))]
            pts = [(x, y0 + periodic(x, terms)) for x in range(0, T + 1, 8)]
            pic.line(poly(pts, closed=False), "#B0703A", 3, op=0.45)
            pts2 = [(x, y0 + 6 + periodic(x, terms)) for x in range(0, T + 1, 8)]
            pic.line(poly(pts2, closed=False), "#EDC088", 2.5, op=0.5)
        patches(pic, rnd, 6, ["#E6B473", "#C98E4C"], 24, 50, op=(0.2, 0.35))
        speckle(pic, rnd, 50, ["#A8652E", "#F0C58E"], 1, 2.2)
        pebbles(pic, rnd, 4, ["#C98A45", "#B87A3C"], 3, 5.5)
    return pic


def path_tile(kind, vertical=False):
    """A trodden path across the tile, repeating along its length; the ground
    outside the path is transparent so it lies on any ground tile."""
    pic = Pic(T, T)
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
        pic.body.insert(0, '<g transform="rotate(90 128 128)">')
        pic.body.append("</g>")
    return pic


def stone_tile():
    """Flagstones for squares and streets; repeats both ways."""
    pic = Pic(T, T)
    rnd = random.Random(42)
    pic.flat(rect(0, 0, T, T), "#C8AE88")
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


# ================================================================= gates ==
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


# ================================================================== main ==
def main():
    draw_coin()
    draw_key()
    draw_datebox()
    draw_tank()
    draw_palms()
    draw_tiles()
    draw_gates()
    out = os.path.join(ROOT, "assets", "Art", "world", "manifest_part.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as fh:
        json.dump(MANIFEST, fh, indent=1, ensure_ascii=False)
        fh.write("\n")
    if "--render" in sys.argv:
        only = [a for a in sys.argv[1:] if not a.startswith("--")]
        for rel in WRITTEN:
            if only and not any(o in rel for o in only):
                continue
            src = os.path.join(ROOT, "art", rel + ".svg")
            dst = os.path.join(ROOT, "assets", "Art", rel + ".png")
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            subprocess.run(["rsvg-convert", "-o", dst, src], check=True)
    print("%d pictures" % len(WRITTEN))


if __name__ == "__main__":
    main()
