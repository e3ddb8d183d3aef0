"""The shaded picture of props and scenery: flat shapes with one soft shade toward the
lower right and one highlight toward the upper left, outlined in warm brown; in mask mode
the same calls draw the wind mask instead. save() writes a picture and lists it in the
world's manifest part; strip() lays animation frames side by side.
"""

from artlib import registry
from artlib.palette import BROWN, DUSK, hilite, shade
from artlib.svg import Document, f


class Pic(Document):
    """One SVG picture. In mask mode it draws a wind mask instead: opaque
    black, with every shape filled in red by its sway weight."""

    def __init__(self, w, h, mask=False):
        super().__init__(w, h)
        self.mask = mask
        self.filters = {}
        self.tile_transform = ""   # applied to every element of a wrapped tile
        # Wrapped pictures draw without blur: a filter only sees the part of a
        # shape inside the canvas, which would leave a seam where it crosses an edge.
        self.crisp = False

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
        return self.document(bg, body)


def save(rel, pic, frames=1, pivot=(0.5, 0.0), station="all", role="", wrap=False, mask_of=None):
    """Write art/<rel>.svg and record it for the manifest."""
    registry.write_svg(rel, pic.svg(wrap=wrap))
    entry = {"path": "Art/" + rel, "frames": frames, "frameWidth": pic.w // frames,
             "frameHeight": pic.h, "pivot": [round(pivot[0], 4), round(pivot[1], 4)],
             "station": station, "role": role}
    if mask_of:
        entry["maskOf"] = "Art/" + mask_of
    registry.MANIFEST.append(entry)


def strip(frames, fw, fh, draw, mask=False):
    """A strip of frames side by side; draw(pic, i) draws frame i at the origin."""
    pic = Pic(fw * frames, fh, mask=mask)
    for i in range(frames):
        pic.begin("translate(%d 0)" % (i * fw))
        draw(pic, i)
        pic.end()
    return pic
