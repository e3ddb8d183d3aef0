#!/usr/bin/env python3
"""Pictures of the main menu: the start page's landscape, the station medallion of the map, the
padlock of a closed station, and the icon of the map button every station shows.

Writes SVG sources under art/menus/; tools/art/render turns them into assets/Art/menus/*.png.
The medallion and the padlock are drawn light so the game can tint them (a station's circle
takes the colour of its state); the landscape is drawn in its own colours.

    python3 tools/art/menus.py            write the sources
    python3 tools/art/menus.py --render   and render them with rsvg-convert
"""
import math
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "art", "menus")

OUTLINE = "#59331A"
PARCHMENT = "#FAEDD1"
SAND = "#F5DBA8"
DUSK = "#733D1F"
ORANGE = "#D98C26"
PALM = "#4F7F3A"
DATE = "#8B4A1E"
CLAY = "#C98A55"


def svg(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            "<defs>%s</defs>\n%s\n</svg>\n" % (w, h, w, h, defs, body))


def dune(points, fill, shade=None, stroke=True):
    """A closed dune ridge through `points` (left to right), filled down to the bottom."""
    d = "M %.1f 1080 L %.1f %.1f" % (points[0][0], points[0][0], points[0][1])
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        cx = (x0 + x1) / 2
        d += " C %.1f %.1f %.1f %.1f %.1f %.1f" % (cx, y0, cx, y1, x1, y1)
    d += " L %.1f 1080 Z" % points[-1][0]
    out = '<path d="%s" fill="%s"%s/>' % (
        d, fill, ' stroke="%s" stroke-width="4" stroke-linejoin="round"' % OUTLINE if stroke else "")
    if shade:
        out += '<path d="%s" fill="%s" opacity="0.35" transform="translate(0 26)"/>' % (d, shade)
    return out


def palm(x, y, h, lean):
    """A palm standing at (x, y), `h` tall, its crown leaning by `lean`."""
    tx, ty = x + lean, y - h
    trunk = ('<path d="M %.1f %.1f Q %.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="22" '
             'stroke-linecap="round"/>' % (x, y, x + lean * 0.2, y - h * 0.5, tx, ty, OUTLINE))
    trunk += ('<path d="M %.1f %.1f Q %.1f %.1f %.1f %.1f" fill="none" stroke="#9A6A3A" '
              'stroke-width="14" stroke-linecap="round"/>' % (x, y, x + lean * 0.2, y - h * 0.5, tx, ty))
    leaves = ""
    for k in range(7):
        a = math.radians(-170 + k * 27)
        L = h * 0.55
        ex, ey = tx + math.cos(a) * L, ty + math.sin(a) * L * 0.55 + L * 0.35
        mx, my = tx + math.cos(a) * L * 0.5, ty + math.sin(a) * L * 0.5 - L * 0.12
        leaves += ('<path d="M %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" fill="%s" '
                   'stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
                   % (tx, ty, mx, my - 18, ex, ey, mx, my + 10, tx, ty + 6, PALM, OUTLINE))
    dates = "".join('<circle cx="%.1f" cy="%.1f" r="9" fill="%s" stroke="%s" stroke-width="3"/>'
                    % (tx + dx, ty + 16 + dy, DATE, OUTLINE) for dx, dy in ((-14, 0), (2, 8), (16, -2)))
    return trunk + leaves + dates


def house(x, y, w, h):
    """A mud-brick house with its foot at (x, y)."""
    body = ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s" stroke="%s" '
            'stroke-width="4"/>' % (x, y - h, w, h, CLAY, OUTLINE))
    body += '<rect x="%.1f" y="%.1f" width="%.1f" height="12" fill="#B57845"/>' % (x + 4, y - h + 4, w - 8)
    door_w = w * 0.26
    body += ('<path d="M %.1f %.1f v -%.1f a %.1f %.1f 0 0 1 %.1f 0 v %.1f Z" fill="%s" stroke="%s" '
             'stroke-width="3"/>' % (x + w * 0.5 - door_w / 2, y, h * 0.38, door_w / 2, door_w / 2,
                                     door_w, h * 0.38, DUSK, OUTLINE))
    body += ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="3" fill="%s" stroke="%s" '
             'stroke-width="3"/>' % (x + w * 0.12, y - h * 0.78, w * 0.16, h * 0.16, DUSK, OUTLINE))
    return body


def camel(x, y, s):
    """A small camel in profile walking right, feet on y."""
    return ('<g transform="translate(%.1f %.1f) scale(%.2f)" fill="#B9844F" stroke="%s" '
            'stroke-width="3" stroke-linejoin="round">'
            '<path d="M -40 -40 Q -30 -78 -6 -70 Q 6 -92 22 -70 Q 34 -58 40 -46 L 54 -64 Q 60 -80 72 -76 '
            'L 76 -70 L 66 -64 L 56 -40 Q 50 -30 40 -32 L 40 0 L 32 0 L 30 -30 L -20 -30 L -24 0 '
            'L -32 0 L -32 -32 Q -44 -34 -40 -40 Z"/></g>' % (x, y, s, OUTLINE))


def backdrop():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#F7E3BC"/><stop offset="0.7" stop-color="#F9D9A0"/>'
            '<stop offset="1" stop-color="#F3C88A"/></linearGradient>')
    body = '<rect width="1920" height="1080" fill="url(#sky)"/>'
    # The sun low on the left, behind everything.
    body += '<circle cx="380" cy="560" r="150" fill="#FBE6B0"/>'
    body += '<circle cx="380" cy="560" r="110" fill="#F8CF7A" stroke="#E7B262" stroke-width="4"/>'
    # Far dunes, then the town and its palms, then the near dunes the buttons stand on.
    body += dune([(-40, 700), (300, 640), (700, 690), (1100, 620), (1500, 680), (1960, 630)],
                 "#EFC98F", stroke=False)
    for x, w, h in ((1340, 120, 120), (1470, 150, 160), (1630, 110, 110), (1750, 140, 140)):
        body += house(x, 760, w, h)
    body += palm(1860, 760, 230, 24)
    body += dune([(-40, 780), (260, 740), (620, 800), (980, 760), (1380, 820), (1960, 770)],
                 "#F0C88A", shade="#E2AE6C")
    body += palm(120, 900, 330, 34) + palm(250, 930, 250, -20)
    body += "".join(camel(x, 880 + i * 6, 0.9) for i, x in enumerate((1380, 1480, 1580)))
    body += dune([(-40, 900), (400, 870), (900, 920), (1400, 880), (1960, 930)], SAND, shade="#E9C48A")
    # Ripples in the near sand.
    for x, y in ((300, 990), (760, 1010), (1180, 980), (1600, 1020), (980, 1050)):
        body += ('<path d="M %d %d q 40 -16 80 0" fill="none" stroke="#D9A968" stroke-width="4" '
                 'stroke-linecap="round"/>' % (x, y))
    return svg(1920, 1080, body, defs)


def medallion():
    """The station circle: a light disc with a rim and an inner ring, to be tinted."""
    body = ('<circle cx="80" cy="80" r="76" fill="#FFFFFF" stroke="%s" stroke-width="5"/>'
            '<circle cx="80" cy="80" r="64" fill="none" stroke="#FFFFFF" stroke-opacity="0.9" '
            'stroke-width="3"/>'
            '<circle cx="80" cy="80" r="60" fill="#E6E6E6"/>'
            '<path d="M 36 56 A 52 52 0 0 1 110 30" fill="none" stroke="#FFFFFF" stroke-width="8" '
            'stroke-linecap="round" opacity="0.8"/>' % OUTLINE)
    return svg(160, 160, body)


def padlock():
    """A padlock in white, for a locked station's circle."""
    body = ('<path d="M 30 44 V 32 A 18 18 0 0 1 66 32 V 44" fill="none" stroke="#FFFFFF" '
            'stroke-width="10" stroke-linecap="round"/>'
            '<rect x="20" y="42" width="56" height="44" rx="10" fill="#FFFFFF"/>'
            '<circle cx="48" cy="60" r="7" fill="#BDBDBD"/><rect x="45" y="62" width="6" height="14" '
            'rx="3" fill="#BDBDBD"/>')
    return svg(96, 96, body)


def map_icon():
    """A folded map with a dashed route and its goal, for the station's map button."""
    panels = ""
    xs = (10, 36, 62, 88)
    for i, (x0, x1) in enumerate(zip(xs, xs[1:])):
        top, bottom = (14, 80) if i % 2 == 0 else (20, 86)
        ntop, nbottom = (20, 86) if i % 2 == 0 else (14, 80)
        fill = PARCHMENT if i % 2 == 0 else "#F0DDB4"
        panels += ('<path d="M %d %d L %d %d L %d %d L %d %d Z" fill="%s" stroke="%s" '
                   'stroke-width="4" stroke-linejoin="round"/>'
                   % (x0, top, x1, ntop, x1, nbottom, x0, bottom, fill, OUTLINE))
    route = ('<path d="M 20 68 Q 36 40 52 58 T 76 34" fill="none" stroke="%s" stroke-width="5" '
             'stroke-dasharray="7 6" stroke-linecap="round"/>' % ORANGE)
    goal = ('<path d="M 70 26 L 82 38 M 82 26 L 70 38" stroke="#C0392B" stroke-width="6" '
            'stroke-linecap="round"/>')
    return svg(98, 100, panels + route + goal)


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {"start_backdrop": backdrop(), "station_circle": medallion(), "lock": padlock(),
                "map_icon": map_icon()}
    for name, text in pictures.items():
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(text)
    if "--render" in sys.argv:
        dest = os.path.join(ROOT, "assets", "Art", "menus")
        os.makedirs(dest, exist_ok=True)
        for name in pictures:
            subprocess.run(["rsvg-convert", "--format=png", "-o", os.path.join(dest, name + ".png"),
                            os.path.join(OUT, name + ".svg")], check=True)


if __name__ == "__main__":
    main()
