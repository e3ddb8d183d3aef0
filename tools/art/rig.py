"""How people are drawn: shapes that carry their tones and their wind weight, drawn
as a picture or as its wind mask, and the rig that poses a figure from a few numbers
(which way it faces, where its feet and hands are, how high the body bobs), so the
turning poses and the walk cycles of every figure stay consistent.
"""

import math

from artlib.palette import BLUSH, BROWN, CLAY, DUSK, EYE, LIGHT, ORANGE, SOFT, mix
from artlib.svg import f2


OUTLINE_W = 3.5


def tone(base, shade=None, hi=None):
    """A base colour with its one shade and one highlight."""
    if isinstance(base, tuple):
        return base
    return (base, shade or mix(base, "#3A1E0C", 0.22), hi or mix(base, LIGHT, 0.35))


SKIN = ("#CF9566", "#B07448", "#E6B384")
SKIN_DARK = ("#B07A4E", "#8F5E38", "#C99467")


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



# ---------------------------------------------------------------- drawing --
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
                            s.d, BROWN, f2(s.ow or OUTLINE_W)))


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
            f2(x0), f2(yb), f2(x1), BROWN)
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


def cloth_over_head(hcx, hcy, rx, ry, lift, half_width, edge_y):
    """The upper half of an ellipse around the head (a wrapped cloth's crown), its two ends
    pulled to half_width either side at edge_y; the caller closes it over the brow."""
    pts = []
    for i in range(13):
        a = math.pi + math.pi * i / 12
        pts.append((hcx + rx * math.cos(a), hcy + ry * math.sin(a) - lift))
    pts[0] = (hcx - half_width, edge_y)
    pts[-1] = (hcx + half_width, edge_y)
    return pts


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
            inner.append(Line(face.d, BROWN, 2.6))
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
                    inner.append(Line(circle_d(ex, ey, 6.2 * sx + 0.5), BROWN, 1.8))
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
                                                      f2(my + 4.5), f2(mx + w), f2(my - 1.5)), BROWN, 2.4))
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
        pts = cloth_over_head(hcx, hcy, r + 2.5, r + 2, 1, r + 3, top + 4)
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
                                                      f2(vy - 5), f2(hcx + r - 2), f2(vy)), BROWN, 2.6))
        top = hcy - r * 0.34
        pts = cloth_over_head(hcx, hcy, r + 4, r + 7, 2, r + 4, top + 3)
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
