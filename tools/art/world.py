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
        self.under = []   # drawn once beneath everything (a tile's base colour)
        self.tile_transform = ""   # applied to every element of a wrapped tile
        # Wrapped pictures draw without blur: a filter only sees the part of a
        # shape inside the canvas, which would leave a seam where it crosses an edge.
        self.crisp = False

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

    def background(self, color):
        self.under.append('<rect width="%d" height="%d" fill="%s"/>' % (self.w, self.h, color))

    def begin(self, transform):
        self.body.append('<g transform="%s">' % transform)

    def end(self):
        self.body.append("</g>")

    def _wfill(self, w):
        if isinstance(w, str):      # a gradient of weights, e.g. "url(#g3)"
            return w
        return "rgb(%d,0,0)" % int(round(w))

    def wgrad(self, cx, cy, r, w0, w1):
        """Radial gradient of sway weights for masks: w0 at the centre, w1 at radius r."""
        gid = self.uid("w")
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
                         '<stop offset="0" stop-color="rgb(%d,0,0)"/><stop offset="1" stop-color="rgb(%d,0,0)"/>'
                         '</radialGradient>' % (gid, f(cx), f(cy), f(r), w0, w1))
        return "url(#%s)" % gid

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
            blur = None if self.crisp else self._soft(max(0.8, k * 0.22))
            g = ['<g clip-path="url(#%s)"%s>' % (cid, opa),
                 '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
                     f(x0 - 2), f(y0 - 2), f(x1 - x0 + 4), f(y1 - y0 + 4), under)]
            dk = -k if sh else 0
            flt = ' filter="url(#%s)"' % blur if blur else ""
            if hl:
                self.defs.append('<clipPath id="%s"><use href="#%s" transform="translate(%s %s)"/>'
                                 '</clipPath>' % (hid, sid, f(hk), f(hk)))
                g.append('<use href="#%s" transform="translate(%s %s)" fill="%s"%s/>'
                         % (sid, f(dk), f(dk), top, flt))
                g.append('<g clip-path="url(#%s)"><use href="#%s" transform="translate(%s %s)" '
                         'fill="%s"%s/></g>' % (hid, sid, f(dk), f(dk), fill, flt))
            else:
                g.append('<use href="#%s" transform="translate(%s %s)" fill="%s"%s/>'
                         % (sid, f(dk), f(dk), fill, flt))
            g.append("</g>")
            self.body.append("".join(g))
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
            # Tiles: every element is drawn at its place and one tile over in each
            # direction, element by element, so anything crossing an edge comes back
            # in on the opposite edge and the painting order is the same as on an
            # endless plane; the viewport clips the rest.
            ys = (0,) if wrap == "x" else (-self.h, 0, self.h)
            tt = (" " + self.tile_transform) if self.tile_transform else ""
            body = "\n".join('<g transform="translate(%d %d)%s">%s</g>' % (dx, dy, tt, unit)
                             for unit in self.body for dy in ys for dx in (-self.w, 0, self.w))
        bg = "".join(s + "\n" for s in self.under)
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
    def big(pic, i):
        # drawn at 1.3 x so the tank stands chest-high to the explorer
        pic.begin("scale(1.3)")
        tank_frame(pic, i)
        pic.end()
    pic = strip(3, 195, 221, big)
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
    # fronds sway more towards their tips
    fw = pic.wgrad(cx, cy, L, 70, 255) if pic.mask else 255
    for a, dr in back:
        frond(pic, cx, cy, a + rnd.uniform(-0.08, 0.08), L * rnd.uniform(0.7, 0.82), dr, 22 * scale,
              shade(PALM, 0.25), w=fw, spikes=6)
    for a, dr in front:
        frond(pic, cx, cy, a + rnd.uniform(-0.08, 0.08), L * rnd.uniform(0.88, 1.0), dr, 24 * scale,
              PALM if rnd.random() < 0.6 else "#5E9142", w=fw, spikes=7)
    pic.shape(ell(cx, cy, 12 * scale, 9 * scale), "#6E8F3E", w=70, sw=3)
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
                save(name + "_mask", pic, pivot=(0.5, 12 / h), station=st,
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


# ================================================================ houses ==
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


# ================================================================= rocks ==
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


# ============================================================== parallax ==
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


# ================================================================= chest ==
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


# ==================================================================== ui ==
RED = "#D9544A"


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


# ================================================================== main ==
def main():
    draw_coin()
    draw_key()
    draw_datebox()
    draw_tank()
    draw_palms()
    draw_tiles()
    draw_gates()
    draw_buildings()
    draw_rocks()
    draw_parallax()
    draw_chest()
    draw_hud()
    draw_logos()
    draw_ui_shapes()
    draw_map()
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
