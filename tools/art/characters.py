#!/usr/bin/env python3
"""Kadiro's people, drawn as SVG: the two explorers, the mission givers and
the opening film's close-ups.

Every figure is posed from a few numbers (which way it faces, where its feet
and hands are, how high the body bobs), so the eight turning poses and the
walk cycles come from one rig and stay consistent. Each strip is written
twice: the picture and its wind mask (red = how freely a part sways).

Writes art/characters/**.svg, art/film/**.svg and the list of what it drew to
art/characters/manifest_part.json. Standard library only; the same run always
writes the same bytes.
"""

import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# ---------------------------------------------------------------- palette --
OUT = "#59331A"        # every outline
PARCH = "#FAEDD1"
SOFT = "#8C6133"
ORANGE = "#D98C26"
SAND = "#F5DBA8"
DUSK = "#733D1F"
GREEN = "#5CA34D"
DATE = "#8B4A1E"
PALM = "#4F7F3A"
CLAY = "#C98A55"
WELL = "#5A8FB0"
ROCK = "#B5533A"
BASALT = "#4A4450"
INDIGO = "#3B4F8C"
OCHRE = "#C77B30"
NIGHT = "#2C3E6B"
EYE = "#3D2413"
LIGHT = "#FFF4DC"
BLUSH = "#E58A62"
GOLD = "#F2B632"

OUTLINE_W = 3.5


def mix(a, b, t):
    """Blend two #rrggbb colours."""
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(pa, pb))


def tone(base, shade=None, hi=None):
    """A base colour with its one shade and one highlight."""
    if isinstance(base, tuple):
        return base
    return (base, shade or mix(base, "#3A1E0C", 0.22), hi or mix(base, LIGHT, 0.35))


SKIN = ("#CF9566", "#B07448", "#E6B384")
SKIN_DARK = ("#B07A4E", "#8F5E38", "#C99467")


def f2(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ------------------------------------------------------------------ shapes --
class Shape:
    """One closed outline with its fill tones and its wind weight."""

    def __init__(self, d, bbox, tones, wind=0, outline=True, shade=True, hi=True, extra="", ow=None):
        self.ow = ow                  # outline width; the house width when None
        self.d = d
        self.bbox = bbox              # (x0, y0, x1, y1)
        self.tones = tones            # (base, shade, hi) or a single colour
        self.wind = wind              # 0..255, or ("grad", y0, y1, w0, w1)
        self.outline = outline
        self.shade = shade
        self.hi = hi
        self.extra = extra            # plain decoration drawn on top, clipped to the shape


def circle_d(cx, cy, r):
    return "M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z" % (
        f2(cx - r), f2(cy), f2(r), f2(r), f2(2 * r), f2(r), f2(r), f2(-2 * r))


def circle(cx, cy, r, tones, **kw):
    return Shape(circle_d(cx, cy, r), (cx - r, cy - r, cx + r, cy + r), tones, **kw)


def ellipse(cx, cy, rx, ry, tones, rot=0.0, **kw):
    pts = []
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    for i in range(24):
        a = 2 * math.pi * i / 24
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return blob(pts, tones, **kw)


def capsule(p1, p2, r1, r2, tones, **kw):
    (x1, y1), (x2, y2) = p1, p2
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy) or 1e-6
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    d = "M%s %sL%s %sA%s %s 0 0 0 %s %sL%s %sA%s %s 0 0 0 %s %sZ" % (
        f2(x1 + nx * r1), f2(y1 + ny * r1), f2(x2 + nx * r2), f2(y2 + ny * r2),
        f2(r2), f2(r2), f2(x2 - nx * r2), f2(y2 - ny * r2),
        f2(x1 - nx * r1), f2(y1 - ny * r1), f2(r1), f2(r1), f2(x1 + nx * r1), f2(y1 + ny * r1))
    r = max(r1, r2)
    bbox = (min(x1, x2) - r, min(y1, y2) - r, max(x1, x2) + r, max(y1, y2) + r)
    return Shape(d, bbox, tones, **kw)


def smooth_path(pts, closed=True, tension=1.0):
    """Catmull-Rom through the points, as cubic Beziers."""
    n = len(pts)
    out = ["M%s %s" % (f2(pts[0][0]), f2(pts[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        out.append("C%s %s %s %s %s %s" % (f2(c1[0]), f2(c1[1]), f2(c2[0]), f2(c2[1]),
                                          f2(p2[0]), f2(p2[1])))
    if closed:
        out.append("Z")
    return "".join(out)


def blob(pts, tones, tension=1.0, **kw):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(smooth_path(pts, True, tension), (min(xs), min(ys), max(xs), max(ys)), tones, **kw)


def poly(pts, tones, **kw):
    d = "M" + "L".join("%s %s" % (f2(x), f2(y)) for x, y in pts) + "Z"
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)), tones, **kw)


def rawpath(d, bbox, tones, **kw):
    return Shape(d, bbox, tones, **kw)


# ------------------------------------------------------------- SVG writer --
class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = 0

    def uid(self, p):
        self.ids += 1
        return "%s%d" % (p, self.ids)

    def svg(self, background=None):
        bg = ""
        if background:
            bg = '<rect width="%d" height="%d" fill="%s"/>\n' % (self.w, self.h, background)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>\n%s\n</defs>\n%s%s\n</svg>\n' % (
                    self.w, self.h, self.w, self.h, "\n".join(self.defs), bg,
                    "\n".join(self.body)))


def draw_shape(pic, s, mask):
    """Append one shape: flat base, lower-right shade, upper-left highlight, outline."""
    if mask:
        w = s.wind
        if isinstance(w, tuple):
            gid = pic.uid("g")
            _, y0, y1, w0, w1 = w
            pic.defs.append(
                '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
                '<stop offset="0" stop-color="rgb(%d,0,0)"/><stop offset="1" stop-color="rgb(%d,0,0)"/>'
                '</linearGradient>' % (gid, f2(y0), f2(y1), w0, w1))
            fill = "url(#%s)" % gid
        else:
            fill = "rgb(%d,0,0)" % int(w)
        if s.tones == "none":
            pic.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
                s.d, fill, f2(OUTLINE_W)))
            return
        stroke = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (
            fill, f2(s.ow or OUTLINE_W)) if s.outline else ""
        pic.body.append('<path d="%s" fill="%s"%s/>' % (s.d, fill, stroke))
        return
    if isinstance(s.tones, str):
        base, shade, hi = s.tones, None, None
    else:
        base, shade, hi = s.tones
    x0, y0, x1, y1 = s.bbox
    bw, bh = x1 - x0, y1 - y0
    need_clip = (s.shade and shade) or (s.hi and hi) or s.extra
    if not need_clip:
        pic.body.append('<path d="%s" fill="%s"/>' % (s.d, base))
    else:
        cid = pic.uid("c")
        pic.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, s.d))
        parts = []
        if s.shade and shade:
            pic.body.append('<path d="%s" fill="%s"/>' % (s.d, shade))
            k = max(1.5, min(7.0 if not s.ow else 4 * s.ow, 0.14 * min(bw, bh)))
            parts.append('<path d="%s" fill="%s" transform="translate(%s %s)"/>' % (
                s.d, base, f2(-k), f2(-k * 0.8)))
        else:
            pic.body.append('<path d="%s" fill="%s"/>' % (s.d, base))
        if s.hi and hi:
            parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
                f2(x0 + bw * 0.3), f2(y0 + bh * 0.2), f2(max(1.5, bw * 0.16)),
                f2(max(1.2, bh * 0.09)), hi))
        if s.extra:
            parts.append(s.extra)
        pic.body.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(parts)))
    if s.outline:
        pic.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                        'stroke-linejoin="round" stroke-linecap="round"/>' % (
                            s.d, OUT, f2(s.ow or OUTLINE_W)))


class Line:
    """A stroked line (mouth, eyebrows, folds): drawn in colour only; in the mask it takes a weight."""

    def __init__(self, d, color, width, wind=None):
        self.d, self.color, self.width, self.wind = d, color, width, wind


class Dot:
    def __init__(self, cx, cy, rx, ry, color, wind=None):
        self.cx, self.cy, self.rx, self.ry, self.color, self.wind = cx, cy, rx, ry, color, wind


def emit(pic, items, mask):
    for it in items:
        if isinstance(it, Shape):
            draw_shape(pic, it, mask)
        elif isinstance(it, Line):
            if mask:
                if it.wind is None:
                    continue
                pic.body.append('<path d="%s" fill="none" stroke="rgb(%d,0,0)" stroke-width="%s" '
                                'stroke-linecap="round"/>' % (it.d, it.wind, f2(it.width)))
            else:
                pic.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                                'stroke-linecap="round" stroke-linejoin="round"/>' % (
                                    it.d, it.color, f2(it.width)))
        elif isinstance(it, Dot):
            if mask:
                continue
            pic.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
                f2(it.cx), f2(it.cy), f2(it.rx), f2(it.ry), it.color))
        elif isinstance(it, tuple) and it[0] == "clip":
            # ("clip", shape_d, [items]) : items clipped to an outline (face features on the head)
            _, d, inner = it
            cid = pic.uid("f")
            pic.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
            pic.body.append('<g clip-path="url(#%s)">' % cid)
            emit(pic, inner, mask)
            pic.body.append('</g>')
        else:
            raise TypeError(it)


# --------------------------------------------------------------- the rig --
class Costume:
    """What a figure wears and carries; every number is in frame pixels."""

    def __init__(self, **kw):
        self.kind = "boy"
        self.skin = SKIN
        self.head_r = 28.5
        self.head_y = 42.0            # head centre
        self.shoulder_y = 70.0
        self.shoulder_l = 18.5        # half width across the shoulders
        self.shoulder_f = 13.5        # half depth
        self.hem_y = 140.0
        self.hem_l = 28.0
        self.hem_f = 20.0
        self.hip_y = 118.0
        self.hip_l = 8.5
        self.ankle_y = 163.0
        self.ground = 172.0
        self.leg_r = 6.5
        self.arm_len = 40.0
        self.sleeve_r = (7.0, 8.5)
        self.hand_r = 7.5
        self.robe = tone("#F3E3BF", "#D8C095", "#FFF5DC")
        self.trim = ORANGE
        self.trousers = tone(SOFT)
        self.shoes = tone(DUSK)
        self.hair = tone("#5A3720", "#452915", "#7A5030")
        self.head = "cheche"          # cheche, scarf, hat, chechia, veil, hair, cap
        self.head_tones = tone("#4A66AD", "#37508D", "#7890CC")
        self.tail = True              # loose scarf end that flies in the wind
        self.neck_wrap = True
        self.cape = False             # headscarf falling over the shoulders
        self.beard = None
        self.hem_band = None          # (colour, pattern colour)
        self.belt = None
        self.vest = None
        self.apron = None
        self.glasses = False
        self.pendant = None
        self.hold = None              # drawing function for something held in front
        self.hold_back = None         # something held in the far hand (staff)
        self.brow = None
        self.mustache = None
        self.age = "child"
        for k, v in kw.items():
            setattr(self, k, v)


class Pose:
    def __init__(self, yaw=20.0, bob=0.0, legs=((0, 0), (0, 0)), arms=None,
                 hem_shift=0.0, blink=False, lean=0.0, expression="smile"):
        self.yaw = yaw
        self.bob = bob
        self.legs = legs          # (forward, lift) of the left and the right foot
        self.arms = arms          # per arm: (swing degrees) or explicit (l, f, y) hand point
        self.hem_shift = hem_shift
        self.blink = blink
        self.lean = lean
        self.expression = expression


TILT = 0.28   # how far a step toward the camera lowers a point on screen


class Proj:
    def __init__(self, cx, yaw):
        self.cx = cx
        a = math.radians(yaw)
        self.c, self.s = math.cos(a), math.sin(a)

    def x(self, l, f):
        return self.cx + l * self.c + f * self.s

    def d(self, l, f):
        return -l * self.s + f * self.c

    def p(self, l, f, y):
        return (self.x(l, f), y + TILT * self.d(l, f))

    def half(self, wl, wf):
        return math.sqrt((wl * self.c) ** 2 + (wf * self.s) ** 2)


def figure(cos, pose, cx):
    """Items for one posed figure, back to front."""
    P = Proj(cx, pose.yaw)
    items_back, items_mid, items_front = [], [], []
    b = pose.bob
    lean = pose.lean
    facing = P.c          # > 0 when the face looks toward the camera
    side = P.s            # > 0 when the figure looks right

    # ---- legs and feet
    legs = []
    for li, sgn in enumerate((1, -1)):
        fwd, lift = pose.legs[li]
        l = sgn * cos.hip_l
        hip = P.p(l, 0, cos.hip_y + b)
        ank = P.p(l, fwd, cos.ankle_y - lift)
        sole = P.p(l, fwd + 2.5, cos.ground - lift)
        dep = P.d(l, fwd)
        it = []
        it.append(capsule(hip, ank, cos.leg_r, cos.leg_r - 0.5, cos.trousers, hi=False, wind=0))
        frx = 5.5 + 5.5 * abs(side)
        fx = sole[0] + 3.0 * side
        it.append(ellipse(fx, sole[1] - 4.2, frx, 4.6, cos.shoes, wind=0))
        legs.append((dep, it))
    legs.sort(key=lambda t: t[0])
    for _, it in legs:
        items_back.extend(it)

    # ---- torso (robe or dress)
    sy = cos.shoulder_y + b
    hy = cos.hem_y + b * 0.5
    sw = P.half(cos.shoulder_l, cos.shoulder_f)
    hw = P.half(cos.hem_l, cos.hem_f)
    tcx = P.x(0, 0) + lean
    hs = pose.hem_shift
    # the robe's front bulges a little toward where the figure faces
    fb = 2.0 * side
    torso_pts = [
        (tcx - sw + 1, sy + 1), (tcx, sy - 2), (tcx + sw - 1, sy + 1),
        (tcx + sw + 2 + fb * 0.5, sy + 14),
        (tcx + (sw + hw) / 2 + 1 + fb, (sy + hy) / 2 + 4),
        (tcx + hw + hs, hy - 3), (tcx + hw * 0.5 + hs, hy + 2),
        (tcx + hs * 0.5, hy + 3), (tcx - hw * 0.5 + hs, hy + 2), (tcx - hw + hs, hy - 3),
        (tcx - (sw + hw) / 2 - 1 + fb * 0.3, (sy + hy) / 2 + 4),
        (tcx - sw - 2, sy + 14),
    ]
    hem_wind = ("grad", sy + (hy - sy) * 0.35, hy + 3, 0, 255)
    band = ""
    if cos.hem_band:
        col, pat = cos.hem_band
        bh = 11.0
        yb = hy - bh
        tri = []
        n = 7
        x0, x1 = tcx - hw - 6, tcx + hw + 6
        for i in range(n):
            xa = x0 + (x1 - x0) * i / n
            xb = x0 + (x1 - x0) * (i + 1) / n
            tri.append("M%s %sL%s %sL%s %sZ" % (f2(xa + 1), f2(hy + 2), f2((xa + xb) / 2),
                                               f2(yb + 3), f2(xb - 1), f2(hy + 2)))
        band = ('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>'
                '<path d="%s" fill="%s"/>' % (f2(x0), f2(yb), f2(x1 - x0), f2(bh + 8), col,
                                             "".join(tri), pat))
        band += '<path d="M%s %sH%s" stroke="%s" stroke-width="2.5"/>' % (
            f2(x0), f2(yb), f2(x1), OUT)
    torso = blob(torso_pts, cos.robe, wind=hem_wind, extra=band)
    torso_items = [torso]

    # front details, only while the front is turned to us
    if facing > 0.2:
        fx = tcx + cos.shoulder_f * 0.9 * side
        if cos.trim and cos.kind in ("boy", "man"):
            torso_items.append(Line("M%s %sL%s %s" % (f2(fx), f2(sy + 4), f2(fx + 0.6 * side), f2(sy + 30)),
                                    cos.trim, 3.2))
            for k in range(3):
                yy = sy + 10 + k * 7
                torso_items.append(Dot(fx + 0.3 * side, yy, 1.6, 1.6, mix(cos.trim, LIGHT, 0.3)))
    if cos.belt:
        by = sy + (hy - sy) * 0.42
        torso_items.append(capsule((tcx - sw - 3, by), (tcx + sw + 3 + fb, by), 3.2, 3.2,
                                   tone(cos.belt), hi=False, wind=0))
    if cos.apron and facing > 0.0:
        ay0 = sy + (hy - sy) * 0.35
        aw = sw * 0.9 * (0.4 + 0.6 * facing)
        ax = tcx + 4 * side
        torso_items.append(blob([(ax - aw, ay0), (ax + aw, ay0), (ax + aw + 3, hy - 8),
                                 (ax, hy - 4), (ax - aw - 3, hy - 8)], tone(cos.apron),
                                wind=("grad", ay0, hy, 0, 160),
                                extra='<circle cx="%s" cy="%s" r="3" fill="%s"/>'
                                      '<circle cx="%s" cy="%s" r="2" fill="%s"/>' % (
                                          f2(ax - aw * 0.3), f2(ay0 + 18), mix(tone(cos.apron)[0], CLAY, 0.6),
                                          f2(ax + aw * 0.4), f2(ay0 + 30), mix(tone(cos.apron)[0], CLAY, 0.6))))
    if cos.vest and facing > -0.5:
        vw = sw + 1
        vy1 = sy + (hy - sy) * 0.55
        for sg in (-1, 1):
            if facing > 0.2:
                pts = [(tcx + sg * 3 + 2 * side, sy + 2), (tcx + sg * (vw + 1), sy + 2),
                       (tcx + sg * (vw + 4), vy1), (tcx + sg * 5 + 2 * side, vy1 - 4)]
            else:
                pts = [(tcx - vw, sy + 2), (tcx + vw, sy + 2), (tcx + vw + 3, vy1), (tcx - vw - 3, vy1)]
            torso_items.append(poly(pts, tone(cos.vest), wind=0))
            if facing <= 0.2:
                break
    if cos.pendant and facing > 0.3:
        px = tcx + cos.shoulder_f * 0.7 * side
        torso_items.append(Line("M%s %sQ%s %s %s %s" % (f2(px - 9), f2(sy + 2), f2(px), f2(sy + 16),
                                                        f2(px + 9), f2(sy + 2)), SOFT, 1.6))
        torso_items.append(poly([(px, sy + 12), (px + 5, sy + 18), (px, sy + 26), (px - 5, sy + 18)],
                                tone(cos.pendant), wind=80))

    # ---- arms
    arm_items = []
    arm_list = []
    for ai, sgn in enumerate((1, -1)):
        l = sgn * (cos.shoulder_l - 3.5)
        sh = P.p(l, 0, sy + 7)
        spec = pose.arms[ai] if pose.arms else 8.0
        if isinstance(spec, tuple):
            hl, hf, hy_ = spec
            hand = P.p(sgn * hl, hf, hy_ + b)
        else:
            a = math.radians(spec)
            out = 5.0 + 2.5 * abs(math.sin(a))
            hand = P.p(sgn * (cos.shoulder_l + out), cos.arm_len * math.sin(a),
                       sy + 7 + cos.arm_len * math.cos(a))
        dep = P.d(l, 0) + (hand[1] - sh[1]) * 0.0
        it = [capsule(sh, hand, cos.sleeve_r[0], cos.sleeve_r[1], cos.robe, wind=80, hi=False),
              circle(hand[0], hand[1] + 2, cos.hand_r, cos.skin, wind=80, hi=False)]
        arm_list.append((dep, it, hand, ai))

    # ---- head
    hr = cos.head_r
    hcx = P.x(0, 0) + lean * 1.6 + 1.5 * side
    hcy = cos.head_y + b
    head_items = build_head(cos, pose, P, hcx, hcy, hr)

    # neck wrap / cape under the head
    under_head = []
    if cos.cape:
        cw = sw + 8
        cy1 = sy + 20
        cap_pts = [(hcx - hr * 0.7, hcy + 6), (hcx + hr * 0.7, hcy + 6),
                   (tcx + cw, cy1 - 2), (tcx + cw * 0.4, cy1 + 4), (tcx - cw * 0.4, cy1 + 4),
                   (tcx - cw, cy1 - 2)]
        under_head.append(blob(cap_pts, cos.head_tones, wind=("grad", hcy, cy1 + 4, 60, 255)))
    elif cos.neck_wrap:
        under_head.append(ellipse(tcx + 1.5 * side, sy + 1, sw + 1, 7.5, cos.head_tones,
                                  wind=120))

    # loose scarf end, flying behind the figure (away from where it looks) and down
    tail_items = []
    if cos.tail:
        back = P.p(0, -hr * 0.5, hcy + hr * 0.8)
        if abs(side) > 0.45:
            dirx = -side          # trails behind a figure seen from the side
        elif facing > 0:
            dirx = 0.75           # seen from the front: the wind lifts it out to the right
        else:
            dirx = 0.3            # seen from behind: it hangs down the back
        L = 36.0
        tipx, tipy = back[0] + dirx * L * 0.85, back[1] + L * (1.0 - 0.4 * abs(dirx))
        vx, vy = tipx - back[0], tipy - back[1]
        vl = math.hypot(vx, vy)
        nx, ny = -vy / vl, vx / vl
        mx, my = back[0] + vx * 0.5, back[1] + vy * 0.5 + 5 * abs(dirx)
        tipy -= 4 * abs(dirx)
        t = [(back[0] + nx * 8, back[1] + ny * 8 - 4), (mx + nx * 7.5, my + ny * 7.5),
             (tipx + nx * 6, tipy + ny * 6), (tipx + vx / vl * 4, tipy + vy / vl * 4),
             (tipx - nx * 5, tipy - ny * 5), (mx - nx * 6, my - ny * 6 + 2),
             (back[0] - nx * 8, back[1] - ny * 8 - 4)]
        tail_items.append(blob(t, cos.head_tones, wind=255, tension=0.8))

    # held things
    held_front, held_back = [], []
    if cos.hold:
        held_front = cos.hold(arm_list, P, cos, pose)
    if cos.hold_back:
        held_back = cos.hold_back(arm_list, P, cos, pose)

    # ---- order
    out = []
    far_arms = [a for a in arm_list if a[0] < -4]
    near_arms = [a for a in arm_list if a[0] >= -4]
    if facing >= -0.1:
        out += tail_items               # behind the body when we see the front
    out += held_back
    for _, it, _, _ in sorted(far_arms, key=lambda t: t[0]):
        out += it
    out += items_back
    out += torso_items
    if facing < -0.1:
        out += under_head
        out += head_items
        out += tail_items
        for _, it, _, _ in sorted(near_arms, key=lambda t: t[0]):
            out += it
        out += held_front
    else:
        out += under_head
        out += head_items
        for _, it, _, _ in sorted(near_arms, key=lambda t: t[0]):
            out += it
        out += held_front
    return out


def sphere_pt(P, hcx, hcy, r, l, f, up):
    x = hcx + r * (l * P.c + f * P.s)
    y = hcy - r * up
    d = -l * P.s + f * P.c
    return x, y, d


def build_head(cos, pose, P, hcx, hcy, r):
    items = []
    facing = P.c
    side = P.s
    headd = circle_d(hcx, hcy, r)
    covered = cos.head in ("scarf", "veil")
    base_tones = cos.head_tones if covered else cos.hair if cos.head != "bald" else cos.skin
    head_wind = 60 if covered else 0
    # a small nose gives the profile its direction; the head covers all but its tip
    if abs(side) > 0.8 and facing > -0.45 and cos.head != "veil":
        nx_ = hcx + r * 0.97 * (1 if side > 0 else -1)
        items.append(Shape(circle_d(nx_, hcy + r * 0.12, 4.2), (nx_ - 4, hcy, nx_ + 4, hcy + 8),
                           cos.skin, wind=0, shade=False, hi=False))
    items.append(circle(hcx, hcy, r, base_tones, wind=head_wind))

    # face window: skin oval centred where the face looks
    inner = []
    if facing > -0.25:
        vis = max(0.0, min(1.0, (facing + 0.25) / 0.6))
        fcx = hcx + r * 0.46 * side
        rx = r * (0.52 + 0.4 * abs(facing)) * (0.75 + 0.25 * vis)
        if covered:
            fcy, ry = hcy + r * 0.2, r * 0.76
        elif cos.head in ("hair", "bald"):
            fcy, ry = hcy + r * 0.28, r * 0.86
        else:
            fcy, ry = hcy + r * 0.3, r * 0.8
        if cos.head == "bald":
            rx, ry = r * 1.2, r * 1.2
        face = ellipse(fcx, fcy, rx, ry, cos.skin, wind=0, outline=False, hi=False)
        inner.append(face)
        if covered:
            # the scarf's edge framing the face
            inner.append(Line(face.d, OUT, 2.6))
        # features
        for sg in (-1, 1):
            ex, ey, ed = sphere_pt(P, hcx, hcy, r, sg * 0.36, 0.8, -0.1)
            if ed > 0.12:
                sx = 0.45 + 0.55 * min(1.0, ed / 0.75)
                if pose.blink:
                    inner.append(Line("M%s %sQ%s %s %s %s" % (f2(ex - 3.6 * sx), f2(ey),
                                                              f2(ex), f2(ey + 2.4),
                                                              f2(ex + 3.6 * sx), f2(ey)), EYE, 2.4))
                else:
                    inner.append(Dot(ex, ey, 3.5 * sx, 4.6, EYE))
                    inner.append(Dot(ex - 1.0 * sx, ey - 1.7, 1.3 * sx, 1.4, LIGHT))
                bx, by, bd = sphere_pt(P, hcx, hcy, r, sg * 0.58, 0.8, -0.38)
                if bd > 0.1:
                    inner.append(Dot(bx, by, 4.2 * max(0.4, bd), 2.6, BLUSH))
                if cos.glasses:
                    inner.append(Line(circle_d(ex, ey, 6.2 * sx + 0.5), OUT, 1.8))
                if cos.brow:
                    bx0 = ex - 4 * sx
                    inner.append(Line("M%s %sQ%s %s %s %s" % (f2(bx0), f2(ey - 8), f2(ex), f2(ey - 10),
                                                              f2(ex + 4 * sx), f2(ey - 8.5)),
                                      cos.brow, 2.6))
        mx, my, md = sphere_pt(P, hcx, hcy, r, 0.0, 0.86, -0.36)
        if md > 0.05 and cos.head != "veil":
            w = 6.5 * (0.35 + 0.65 * min(1.0, md / 0.8))
            if cos.mustache:
                for sg in (-1, 1):
                    inner.append(ellipse(mx + sg * 4.6 + 0.6 * side, my - 4.5, 5.2, 2.6,
                                         tone(cos.mustache), rot=-sg * 14, outline=False,
                                         shade=False, hi=False, wind=0))
            inner.append(Line("M%s %sQ%s %s %s %s" % (f2(mx - w), f2(my - 1.5), f2(mx + 0.5 * side),
                                                      f2(my + 4.5), f2(mx + w), f2(my - 1.5)), OUT, 2.4))
        if cos.beard and md > -0.2:
            bw = rx * 0.62
            chin = fcy + ry
            inner.insert(1, blob([(mx - bw, my - 3), (mx - bw * 0.85, chin - 8), (mx, chin + 4),
                                  (mx + bw * 0.85, chin - 8), (mx + bw, my - 3), (mx, my + 4)],
                                 tone(cos.beard), wind=120, outline=False, hi=False))
    if inner:
        items.append(("clip", headd, inner))
    # the head outline again, over the face window
    items.append(Shape(headd, (hcx - r, hcy - r, hcx + r, hcy + r), "none", wind=head_wind,
                       shade=False, hi=False))
    items[-1].tones = "none"

    # headgear
    if cos.head == "cheche":
        top = hcy - r * 0.3
        pts = []
        for i in range(13):
            a = math.pi + math.pi * i / 12
            pts.append((hcx + (r + 2.5) * math.cos(a), hcy + (r + 2) * math.sin(a) - 1))
        pts[0] = (hcx - r - 3, top + 4)
        pts[-1] = (hcx + r + 3, top + 4)
        pts.append((hcx + r * 0.5, top + 8 - 3 * facing))
        pts.append((hcx + 6 * side, top + 5))
        pts.append((hcx - r * 0.5, top + 8 - 3 * facing))
        folds = ""
        for k in range(2):
            yy = top - 7 - 8 * k
            folds += '<path d="M%s %sQ%s %s %s %s" fill="none" stroke="%s" stroke-width="2.2"/>' % (
                f2(hcx - r), f2(yy + 4), f2(hcx + 8 * side), f2(yy - 3 + 2 * k),
                f2(hcx + r), f2(yy + 4), cos.head_tones[1])
        items.append(blob(pts, cos.head_tones, wind=60, extra=folds, tension=0.8))
    elif cos.head == "chechia":
        items.append(blob([(hcx - r * 0.62, hcy - r * 0.62), (hcx - r * 0.55, hcy - r * 1.2),
                           (hcx + r * 0.55, hcy - r * 1.2), (hcx + r * 0.62, hcy - r * 0.62),
                           (hcx, hcy - r * 0.55)], cos.head_tones, wind=40, tension=0.6))
    elif cos.head == "hat":
        brim_y = hcy - r * 0.45
        items.append(ellipse(hcx, brim_y, r * 1.55, r * 0.28, cos.head_tones, wind=70))
        items.append(blob([(hcx - r * 0.7, brim_y - 1), (hcx - r * 0.6, brim_y - r * 0.7),
                           (hcx, brim_y - r * 0.85), (hcx + r * 0.6, brim_y - r * 0.7),
                           (hcx + r * 0.7, brim_y - 1), (hcx, brim_y + 2)], cos.head_tones,
                          wind=40, tension=0.8,
                          extra='<rect x="%s" y="%s" width="%s" height="5" fill="%s"/>' % (
                              f2(hcx - r), f2(brim_y - 8), f2(2 * r), cos.trim)))
    elif cos.head == "veil":
        # the Tuareg veil: a band over nose and mouth and a turban above, eyes free
        if facing > -0.25:
            vy = hcy + r * 0.32
            items.append(("clip", headd, [rawpath(
                "M%s %sQ%s %s %s %sL%s %sL%s %sZ" % (
                    f2(hcx - r - 4), f2(vy), f2(hcx + 6 * side), f2(vy - 5), f2(hcx + r + 4), f2(vy),
                    f2(hcx + r + 4), f2(hcy + r + 4), f2(hcx - r - 4), f2(hcy + r + 4)),
                (hcx - r, vy - 5, hcx + r, hcy + r), cos.head_tones, wind=90, outline=False)]))
            items.append(Line("M%s %sQ%s %s %s %s" % (f2(hcx - r + 2), f2(vy), f2(hcx + 6 * side),
                                                      f2(vy - 5), f2(hcx + r - 2), f2(vy)), OUT, 2.6))
        top = hcy - r * 0.34
        pts = []
        for i in range(13):
            a = math.pi + math.pi * i / 12
            pts.append((hcx + (r + 4) * math.cos(a), hcy + (r + 7) * math.sin(a) - 2))
        pts[0] = (hcx - r - 4, top + 3)
        pts[-1] = (hcx + r + 4, top + 3)
        pts.append((hcx + r * 0.5, top + 6 - 3 * facing))
        pts.append((hcx - r * 0.5, top + 6 - 3 * facing))
        items.append(blob(pts, cos.head_tones, wind=60, tension=0.8))
    elif cos.head == "scarf":
        # a soft fold across the forehead
        if facing > 0.5:
            fy = hcy - r * 0.45
            items.append(Line("M%s %sQ%s %s %s %s" % (f2(hcx - r * 0.6 + r * 0.4 * side), f2(fy + 3),
                                                      f2(hcx + r * 0.46 * side), f2(fy - 3),
                                                      f2(hcx + r * 0.6 + r * 0.4 * side), f2(fy + 3)),
                              cos.head_tones[1], 2.6))
    return items


# ---------------------------------------------------------------- strips --
MANIFEST = []


def save_svg(rel, pic, background=None):
    path = os.path.join(ROOT, "art", rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = pic.svg(background)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(data)


def record(rel, frames, fw, fh, sets, mask=None, pivot=(0.5, 0.0), **extra):
    e = {"path": "Art/" + rel, "frames": frames, "frameWidth": fw, "frameHeight": fh,
         "pivot": [pivot[0], pivot[1]], "sets": sets}
    if mask:
        e["mask"] = "Art/" + mask
    e.update(extra)
    MANIFEST.append(e)


def write_strip(rel, cos, poses, fw, fh, sets, role, cx=None, with_mask=True, note=None):
    cx = fw / 2 if cx is None else cx
    for mask in ((False, True) if with_mask else (False,)):
        pic = Pic(fw * len(poses), fh)
        for i, pose in enumerate(poses):
            pic.body.append('<g transform="translate(%d 0)">' % (i * fw))
            emit(pic, figure(cos, pose, cx), mask)
            pic.body.append('</g>')
        save_svg(rel + ("_mask" if mask else ""), pic, background="#000000" if mask else None)
    extra = {"note": note} if note else {}
    record(rel, len(poses), fw, fh, sets, mask=(rel + "_mask") if with_mask else None, role=role,
           **extra)


# standing: turning from facing the camera to facing away
TURN = [18, 38, 58, 76, 92, 118, 148, 180]


def stand_poses():
    out = []
    for y in TURN:
        out.append(Pose(yaw=y, legs=((0, 0), (0, 0)), arms=(9.0, 9.0)))
    return out


def walk_side(n, stride=13.0, swing=30.0, yaw=90, lean=1.0, lift=6.0, bounce=2.5):
    out = []
    for i in range(n):
        ph = 2 * math.pi * i / n
        s = math.sin(ph)
        c = math.cos(ph)
        left = (stride * s, max(0.0, c) * lift)
        right = (-stride * s, max(0.0, -c) * lift)
        bob = -bounce * abs(c) + 1.0
        out.append(Pose(yaw=yaw, bob=bob, legs=(left, right),
                        arms=(-swing * s, swing * s), hem_shift=-2.5 - 1.5 * abs(s),
                        lean=lean))
    return out


def walk_vertical(n, yaw, stride=9.0, swing=24.0):
    out = []
    toward = math.cos(math.radians(yaw)) > 0
    for i in range(n):
        ph = 2 * math.pi * i / n + math.pi / 2
        s = math.sin(ph)
        c = math.cos(ph)
        left = (stride * s, max(0.0, c) * 7.0)
        right = (-stride * s, max(0.0, -c) * 7.0)
        bob = -2.5 * abs(c) + 1.0
        out.append(Pose(yaw=yaw, bob=bob, legs=(left, right), arms=(-swing * s, swing * s),
                        hem_shift=2.0 * s * (1 if toward else -1)))
    return out


def boy_costume(**kw):
    return Costume(kind="boy", **kw)


def girl_costume(**kw):
    c = Costume(kind="girl", head="scarf", shoulder_l=17.5, head_tones=tone("#E8A93A", "#C98A26", "#F6CB72"),
                robe=tone("#C4503A", "#A03F2D", "#DD7558"), hem_y=158.0, hem_l=30.0, hem_f=22.0,
                hem_band=(ORANGE, PARCH), tail=True, neck_wrap=False, cape=True,
                trousers=tone("#A03F2D"), shoes=tone(DATE), trim=None)
    for k, v in kw.items():
        setattr(c, k, v)
    return c


def explorers():
    W, H = 128, 176
    for who, cos, side_n in (("boy", boy_costume(), 5), ("girl", girl_costume(), 4)):
        base = "characters/" + who
        write_strip(base + "_stand", cos, stand_poses(), W, H, ["all"], "stand",
                    note="turning poses, degrees from facing the camera: " +
                         " ".join(str(t) for t in TURN) + " (90 = side view facing right)")
        write_strip(base + "_walk_side", cos, walk_side(side_n), W, H, ["all"], "walk_side",
                    note="sideways walk facing right, frames in order")
        write_strip(base + "_walk_front", cos, walk_vertical(4, 18), W, H, ["all"], "walk_front",
                    note="walk toward the camera, turned a little to the right")
        write_strip(base + "_walk_back", cos, walk_vertical(4, 180), W, H, ["all"], "walk_back",
                    note="walk away from the camera")
        write_strip("film/" + who + "_walk_film", cos, walk_side(7, stride=15.0, swing=34.0),
                    W, H, ["film"], "walk_film", note="the film's walk, facing right")
        # the run off the dune at the film's end: longer strides, knees up, leaning in
        write_strip("film/" + who + "_run_film", cos,
                    walk_side(5, stride=19.0, swing=48.0, lean=4.0, lift=10.0, bounce=4.0),
                    W, H, ["film"], "walk_run_film", note="the film's run, facing right")


# ---------------------------------------------------------- mission givers --
GW, GH = 160, 224


def adult(**kw):
    c = Costume(kind="man", age="adult", head_r=30.0, head_y=46.0, shoulder_y=78.0,
                shoulder_l=22.0, shoulder_f=14.0, hem_y=196.0, hem_l=31.0, hem_f=20.0,
                hip_y=160.0, hip_l=10.0, ankle_y=210.0, ground=220.0, leg_r=7.0,
                arm_len=52.0, sleeve_r=(8.0, 9.5), hand_r=8.0, tail=False, neck_wrap=False)
    for k, v in kw.items():
        setattr(c, k, v)
    return c


def hands(arm_list):
    return arm_list[0][2], arm_list[1][2]


def hold_basket(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = (ax + bx) / 2, max(ay, by) + 8
    w = abs(ax - bx) / 2 + 6
    out = [ellipse(cx, cy - 8, w - 3, 7, tone(DATE, "#6A3614", "#A8642E"), wind=0)]
    for k, (dx, dy) in enumerate([(-8, -12), (0, -14), (8, -12), (-3, -9), (5, -9), (-11, -8), (11, -8)]):
        out.append(ellipse(cx + dx, cy + dy, 4.2, 5.2, tone(DATE, "#6A3614", "#B0703A"), wind=0,
                           rot=15 * (k - 3)))
    weave = "".join('<path d="M%s %sH%s" stroke="%s" stroke-width="2"/>' % (
        f2(cx - w - 4), f2(cy - 2 + 6 * k), f2(cx + w + 4), "#A8773E") for k in range(3))
    out.append(blob([(cx - w, cy - 6), (cx + w, cy - 6), (cx + w - 4, cy + 16), (cx, cy + 19),
                     (cx - w + 4, cy + 16)], tone("#D9A860", "#B8843F", "#EEC684"), wind=0,
                    extra=weave, tension=0.7))
    return out


def hold_bucket(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    cx, top = ax, ay + 14
    out = [Line("M%s %sQ%s %s %s %s" % (f2(cx - 12), f2(top + 2), f2(cx), f2(ay - 6), f2(cx + 12),
                                        f2(top + 2)), OUT, 2.6)]
    out.append(poly([(cx - 13, top), (cx + 13, top), (cx + 10, top + 24), (cx - 10, top + 24)],
                    tone(WOOD if False else "#A8693A"), wind=0,
                    extra='<path d="M%s %sH%s M%s %sH%s" stroke="%s" stroke-width="2.2"/>' % (
                        f2(cx - 14), f2(top + 7), f2(cx + 14), f2(cx - 14), f2(top + 18),
                        f2(cx + 14), "#7A4A24")))
    out.append(ellipse(cx, top + 1, 12, 3.5, tone(WELL, "#47779A", "#8CC1DE"), wind=0))
    return out


def hold_scale(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    out = [capsule((ax, ay - 2), (ax, ay - 36), 2.0, 2.0, tone(GOLD), wind=0, hi=False)]
    by = ay - 34
    out.append(capsule((ax - 24, by + 3), (ax + 24, by - 1), 2.2, 2.2, tone(GOLD), wind=0, hi=False))
    for sx, sy in ((ax - 24, by + 3), (ax + 24, by - 1)):
        out.append(Line("M%s %sL%s %sM%s %sL%s %s" % (f2(sx), f2(sy), f2(sx - 9), f2(sy + 20),
                                                        f2(sx), f2(sy), f2(sx + 9), f2(sy + 20)),
                        OUT, 1.6))
        out.append(rawpath("M%s %sQ%s %s %s %sZ" % (f2(sx - 11), f2(sy + 20), f2(sx), f2(sy + 30),
                                                   f2(sx + 11), f2(sy + 20)),
                           (sx - 11, sy + 20, sx + 11, sy + 28), tone(GOLD, "#C98E1E", "#F8D77A"),
                           wind=0))
    out.append(circle(ax - 24, by + 19, 4.5, tone("#D9602E"), wind=0))
    out.append(circle(ax + 22, by + 16, 3.5, tone(GREEN), wind=0))
    out.append(circle(ax + 27, by + 17, 3.5, tone(GREEN), wind=0))
    return out


def hold_jar(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = (ax + bx) / 2, (ay + by) / 2 - 4
    out = [blob([(cx - 6, cy - 26), (cx + 6, cy - 26), (cx + 8, cy - 18), (cx + 20, cy - 4),
                 (cx + 17, cy + 16), (cx, cy + 22), (cx - 17, cy + 16), (cx - 20, cy - 4),
                 (cx - 8, cy - 18)], tone(CLAY, "#A86D3C", "#E2AE7C"), wind=0, tension=0.9,
                extra='<path d="M%s %sQ%s %s %s %s" fill="none" stroke="%s" stroke-width="3"/>'
                      '<path d="M%s %sL%s %sL%s %sL%s %sL%s %s" fill="none" stroke="%s" '
                      'stroke-width="2.2"/>' % (
                          f2(cx - 19), f2(cy), f2(cx), f2(cy + 5), f2(cx + 19), f2(cy), ROCK,
                          f2(cx - 14), f2(cy + 8), f2(cx - 7), f2(cy + 3), f2(cx), f2(cy + 8),
                          f2(cx + 7), f2(cy + 3), f2(cx + 14), f2(cy + 8), DUSK))]
    out.append(ellipse(cx, cy - 26, 8, 3, tone("#A86D3C"), wind=0))
    out += [circle(ax + 2, ay, cos.hand_r, cos.skin, wind=80, hi=False),
            circle(bx - 2, by, cos.hand_r, cos.skin, wind=80, hi=False)]
    return out


def hold_slate(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = (ax + bx) / 2, (ay + by) / 2 - 6
    w, h = 24, 19
    marks = ('<path d="M%s %sh10M%s %sv10M%s %sh9M%s %sh9" stroke="%s" stroke-width="2.6" '
             'stroke-linecap="round"/>' % (
                 f2(cx - 15), f2(cy), f2(cx - 10), f2(cy - 5), f2(cx + 3), f2(cy - 3),
                 f2(cx + 3), f2(cy + 3), "#EDE3CC"))
    marks += '<circle cx="%s" cy="%s" r="2.2" fill="%s"/>' % (f2(cx + 16), f2(cy), GOLD)
    out = [poly([(cx - w - 4, cy - h - 4), (cx + w + 4, cy - h - 4), (cx + w + 4, cy + h + 4),
                 (cx - w - 4, cy + h + 4)], tone("#A8693A"), wind=0, hi=False),
           poly([(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h), (cx - w, cy + h)],
                ("#3F5A48", "#344A3B", "#4F6E58"), wind=0, outline=False, extra=marks)]
    out += [circle(ax, ay, cos.hand_r, cos.skin, wind=80, hi=False),
            circle(bx, by, cos.hand_r, cos.skin, wind=80, hi=False)]
    return out


def hold_staff(arm_list, P, cos, pose):
    _, (bx, by) = hands(arm_list)
    out = [capsule((bx - 2, by - 78), (bx + 2, cos.ground - 1), 3.2, 3.2,
                   tone("#A8693A", "#7E4B26", "#C98E5C"), wind=0, hi=False)]
    out.append(circle(bx - 2, by - 80, 5, tone(GOLD), wind=0))
    out.append(circle(bx, by + 2, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def hold_cane(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    return [capsule((ax + 3, ay + 2), (ax + 10, cos.ground - 1), 3.0, 3.0,
                    tone("#A8693A", "#7E4B26", "#C98E5C"), wind=0, hi=False),
            circle(ax, ay + 2, cos.hand_r, cos.skin, wind=80, hi=False)]


def hold_tea(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    silver = ("#C9C3B6", "#A39C8E", "#EAE5DA")
    out = [blob([(ax - 12, ay - 6), (ax + 12, ay - 6), (ax + 14, ay + 8), (ax, ay + 14),
                 (ax - 14, ay + 8)], silver, wind=0),
           poly([(ax + 12, ay + 2), (ax + 26, ay - 12), (ax + 27, ay - 8), (ax + 14, ay + 8)], silver,
                wind=0, hi=False),
           ellipse(ax, ay - 9, 6, 4.5, silver, wind=0),
           circle(ax, ay - 14, 2.6, tone(GOLD), wind=0, hi=False)]
    out.append(circle(ax - 3, ay + 4, cos.hand_r, cos.skin, wind=80, hi=False))
    out.append(poly([(bx - 6, by - 14), (bx + 6, by - 14), (bx + 4.5, by + 2), (bx - 4.5, by + 2)],
                    ("#E7C88A", "#C9A560", "#F7E6BC"), wind=0,
                    extra='<rect x="%s" y="%s" width="14" height="9" fill="%s"/>' % (
                        f2(bx - 7), f2(by - 7), "#B86A2A")))
    out.append(circle(bx, by + 4, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def hold_lantern(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    cy = ay + 22
    out = [Line("M%s %sL%s %s" % (f2(ax), f2(ay), f2(ax), f2(cy - 14)), OUT, 2.4),
           circle(ax, cy, 17, ("#F8D77A", "#F2B632", "#FFF0C0"), wind=0, outline=False,
                  shade=False, hi=False),
           poly([(ax - 8, cy - 12), (ax + 8, cy - 12), (ax + 10, cy + 10), (ax - 10, cy + 10)],
                ("#F6C75A", "#E09A2E", "#FFF0C0"), wind=0,
                extra='<path d="M%s %sv22M%s %sv22" stroke="%s" stroke-width="2.4"/>' % (
                    f2(ax - 3), f2(cy - 12), f2(ax + 3), f2(cy - 12), "#B8781E")),
           poly([(ax - 11, cy - 12), (ax, cy - 20), (ax + 11, cy - 12)], tone(DUSK), wind=0, hi=False),
           capsule((ax - 11, cy + 11), (ax + 11, cy + 11), 2.5, 2.5, tone(DUSK), wind=0, hi=False)]
    out.append(circle(ax, ay, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def hold_drum(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = bx + 4, by - 8
    out = [circle(cx, cy, 27, tone("#A8693A", "#7E4B26", "#C98E5C"), wind=0, hi=False),
           circle(cx - 1, cy - 1, 22, ("#EFD9A8", "#D9BE86", "#FAEBC6"), wind=0,
                  extra='<circle cx="%s" cy="%s" r="9" fill="none" stroke="%s" stroke-width="2.2"/>'
                        '<circle cx="%s" cy="%s" r="2.6" fill="%s"/>' % (
                            f2(cx - 1), f2(cy - 1), OCHRE, f2(cx - 1), f2(cy - 1), OCHRE))]
    out.append(circle(bx - 14, by + 6, cos.hand_r, cos.skin, wind=80, hi=False))
    out.append(circle(ax - 6, ay - 6, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def giver_poses(arms, arms2=None):
    a2 = arms2 or tuple((a[0], a[1], a[2] - 1.5) if isinstance(a, tuple) else a + 3 for a in arms)
    return [Pose(yaw=16, arms=arms), Pose(yaw=16, arms=a2, blink=True, bob=0.6)]


FRONT = (12.0, 16.0, 124.0)        # a hand held in front of the belly


def givers():
    beard_dark = tone("#4A2C17", "#38200F", "#6E4526")
    grey = tone("#D8D0C2", "#B5AC9C", "#F0EBE0")
    people = [
        ("date_farmer", "biskra", adult(
            head="hat", head_tones=tone("#E2B865", "#C49540", "#F3D796"), trim=DATE,
            robe=tone("#7E9A52", "#627C3D", "#A2BC78"), belt=DATE, beard=tone("#6A4226", "#553420", "#8A5A36"),
            mustache="#5A3720", hold=hold_basket, trousers=tone(SOFT)),
         (FRONT, FRONT)),
        ("grandmother", "biskra", adult(
            kind="woman", head="scarf", head_tones=tone("#EFE3C8", "#D3C29F", "#FFF6E2"),
            robe=tone("#8E4A5E", "#723A4A", "#B06C80"), cape=True, hem_band=(DATE, SAND),
            glasses=True, hold=hold_cane, head_y=52.0, shoulder_y=84.0, hem_y=198.0,
            skin=SKIN_DARK, trim=None, shoes=tone(DATE)),
         ((13.0, 8.0, 140.0), 10.0)),
        ("well_keeper", "ouargla", adult(
            head="chechia", head_tones=tone("#F0E4C8", "#D4C39E", "#FFF6E0"),
            robe=tone(WELL, "#47779A", "#86B6D4"), trim=SAND, mustache="#3D2413",
            hold=hold_bucket, belt=SOFT, skin=SKIN_DARK),
         ((27.0, 6.0, 128.0), 6.0)),
        ("merchant", "ouargla", adult(
            head="chechia", head_tones=tone("#C0392B", "#9B2D22", "#DC6152"),
            robe=tone("#F0DDB4", "#D4BE8E", "#FFF3D6"), vest=DATE, trim=ORANGE,
            mustache="#3D2413", hold=hold_scale, shoulder_l=24.0, hem_l=34.0),
         ((29.0, 8.0, 112.0), 8.0)),
        ("potter", "bechar", adult(
            kind="woman", head="scarf", head_tones=tone(OCHRE, "#A86424", "#E0A060"),
            robe=tone(ROCK, "#934232", "#CF7A60"), cape=True, apron="#E8D2A8", trim=None,
            hold=hold_jar, hem_band=(DUSK, CLAY), shoes=tone(DATE)),
         ((21.0, 16.0, 134.0), (21.0, 16.0, 134.0))),
        ("teacher", "bechar", adult(
            kind="woman", head="scarf", head_tones=tone(GREEN, "#478A3B", "#86C475"),
            robe=tone("#F0DDB4", "#D4BE8E", "#FFF3D6"), cape=True, trim=None,
            hem_band=(GREEN, PARCH), hold=hold_slate, glasses=False, shoes=tone(SOFT)),
         ((14.0, 16.0, 126.0), (14.0, 16.0, 126.0))),
        ("tuareg_guide", "tamanrasset", adult(
            head="veil", head_tones=tone(INDIGO, "#2E3D6E", "#5A6FB0"),
            robe=tone("#5C72B8", "#465A99", "#8A9CD4"), trim=None, pendant=("#D8D2C6", "#B0A898", "#F4F0E8"),
            hold=hold_staff, head_y=44.0, hem_l=33.0, tail=True, skin=SKIN_DARK),
         (10.0, (24.0, 4.0, 120.0))),
        ("tea_master", "tamanrasset", adult(
            head="cheche", head_tones=tone(INDIGO, "#2E3D6E", "#5A6FB0"),
            robe=tone("#F0E4C8", "#D4C39E", "#FFF6E0"), trim=INDIGO, beard=grey,
            mustache="#D8D0C2", hold=hold_tea, neck_wrap=True, skin=SKIN_DARK),
         ((22.0, 14.0, 118.0), (18.0, 14.0, 124.0))),
        ("rock_art_guardian", "djanet", adult(
            head="cheche", head_tones=tone(OCHRE, "#A86424", "#E0A060"),
            robe=tone(NIGHT, "#223154", "#4A5F92"), trim=OCHRE, beard=grey, mustache="#D8D0C2",
            hold=hold_lantern, tail=True, neck_wrap=True, brow="#D8D0C2"),
         ((27.0, 8.0, 122.0), 6.0)),
        ("drummer", "djanet", adult(
            kind="woman", head="scarf", head_tones=tone(NIGHT, "#223154", "#4A5F92"),
            robe=tone(OCHRE, "#A86424", "#E0A060"), cape=True, trim=None,
            hem_band=(NIGHT, SAND), hold=hold_drum, shoes=tone(DATE), tail=True),
         ((14.0, 14.0, 104.0), (6.0, 14.0, 128.0))),
    ]
    for name, station, cos, arms in people:
        write_strip("characters/givers/" + name, cos, giver_poses(arms), GW, GH, [station], "giver",
                    note="frame 0 standing, frame 1 blinking")
    markers()


def markers():
    W = 80
    for name, body in (("marker", "offer"), ("marker_done", "done")):
        pic = Pic(W, 92)
        items = []
        if body == "offer":
            items.append(blob([(40, 6), (70, 14), (76, 40), (64, 62), (48, 68), (40, 86), (34, 68),
                               (16, 62), (4, 40), (10, 14)], tone(PARCH, "#E8D2A6", LIGHT), tension=0.9))
            items.append(capsule((40, 20), (40, 44), 6.5, 5.0, tone(ORANGE, "#B86E16", "#F0B050"), hi=False))
            items.append(circle(40, 56, 6.0, tone(ORANGE, "#B86E16", "#F0B050"), hi=False))
        else:
            items.append(blob([(40, 6), (70, 14), (76, 40), (64, 62), (48, 68), (40, 86), (34, 68),
                               (16, 62), (4, 40), (10, 14)], tone(GREEN, "#478A3B", "#86C475"), tension=0.9))
            items.append(Line("M21 38L35 52L59 24", OUT, 13))
            items.append(Line("M21 38L35 52L59 24", PARCH, 7))
        emit(pic, items, False)
        save_svg("characters/givers/" + name, pic)
        record("characters/givers/" + name, 1, W, 92, ["all"], role="marker", pivot=(0.5, 0.0))


# -------------------------------------------------------------- the film --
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
        inner.append(Line(face.d, OUT, 7))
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
                                                      f2(ex + 24), f2(ey - 46)), OUT, 9))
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
            feats.append(Line("M%s %sL%s %s" % (f2(lid_in), f2(ey - 4), f2(lid_out), f2(ey - 16)), OUT, 6))
            feats.append(Line("M%s %sQ%s %s %s %s" % (f2(ex - sg * 26), f2(ey - 32), f2(ex), f2(ey - 40),
                                                      f2(ex + sg * 26), f2(ey - 46)), OUT, 10))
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
                                                  f2(fx + 38), f2(my - 8)), OUT, 9))
    feats.append(Line("M%s %sQ%s %s %s %s" % (f2(fx - 8), f2(ey + 38), f2(fx - 16), f2(ey + 48),
                                              f2(fx - 2), f2(ey + 50)), cos.skin[1], 7))
    items.append(("clip", headd, feats))
    rel = "film/%s_face_%s" % (who, mood)
    for mask in (False, True):
        pic = Pic(W, H)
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
    pic = Pic(W, H)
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
    pic = Pic(W, H)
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
    pic = Pic(W, H)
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


def film():
    for who in ("boy", "girl"):
        for mood in ("curious", "determined"):
            face_closeup(who, mood)
        hand(who, "open")
        hand(who, "grip")
    glow_object()
    desert_wide()


def main():
    explorers()
    givers()
    film()
    path = os.path.join(ROOT, "art", "characters", "manifest_part.json")
    with open(path, "w", encoding="utf-8") as fh:
        json.dump({"pictures": MANIFEST}, fh, indent=1, sort_keys=True)
        fh.write("\n")


if __name__ == "__main__":
    main()
