"""Numbers as path data writes them, and the SVG document every picture ends up as."""


def f(v):
    """Compact number for path data, to a tenth of a pixel."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def f2(v):
    """Compact number to a hundredth of a pixel (faces and hands, drawn finer)."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Document:
    """An SVG picture of w x h pixels: definitions, elements in painting order, and what is
    drawn once beneath everything (a background colour)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.under = []
        self.n = 0

    def uid(self, p="s"):
        """A fresh element id, unique within this picture."""
        self.n += 1
        return "%s%d" % (p, self.n)

    def background(self, color):
        self.under.append('<rect width="%d" height="%d" fill="%s"/>' % (self.w, self.h, color))

    def document(self, under, body):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s%s\n</svg>\n' % (self.w, self.h, self.w, self.h,
                                                          "\n".join(self.defs), under, body))

    def svg(self):
        return self.document("".join(s + "\n" for s in self.under), "\n".join(self.body))
