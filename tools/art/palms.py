"""Date palms (fronds, trunks, bunches of dates): the fruiting, the bare and the young palm,
with their wind masks.
"""

import math
import random

from artlib.palette import DATE, PALM, shade
from artlib.svg import f
from artlib.shapes import bounds, ell, poly, raw, smooth
from artlib.picture import Pic, save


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
        trunk = raw(smooth(left + right, closed=True, t=0.6).d, bounds(left + right))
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
