"""The named colours of the art, read from palette.json beside this file so that the
UI kit's test reads the very same values, plus the two ways every picture derives a
tone from a colour (one shade toward the lower right, one highlight toward the upper left).

Every name in palette.json's "art" is a module constant (BROWN, PARCH, ...); KIT maps
each UI kit colour to its #RRGGBB.
"""

import json
import os

with open(os.path.join(os.path.dirname(__file__), "palette.json"), encoding="utf-8") as _fh:
    _DATA = json.load(_fh)

ART = dict(_DATA["art"])
KIT = {name: ART.get(value, value) for name, value in _DATA["kit"].items()}

BROWN = ART["BROWN"]      # every outline
SOFT = ART["SOFT"]
ORANGE = ART["ORANGE"]
SAND = ART["SAND"]
PARCH = ART["PARCH"]
DUSK = ART["DUSK"]
GREEN = ART["GREEN"]
# station accents
DATE = ART["DATE"]
PALM = ART["PALM"]
CLAY = ART["CLAY"]
WELL = ART["WELL"]
ROCK = ART["ROCK"]
BASALT = ART["BASALT"]
INDIGO = ART["INDIGO"]
OCHRE = ART["OCHRE"]
NIGHT = ART["NIGHT"]
# things
GOLD = ART["GOLD"]
GOLD_D = ART["GOLD_D"]    # gold in its own shadow
WOOD = ART["WOOD"]
WATER = ART["WATER"]
RED = ART["RED"]          # hearts
# faces
EYE = ART["EYE"]
BLUSH = ART["BLUSH"]
LIGHT = ART["LIGHT"]      # brightest tone used anywhere (never pure white)


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(t):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    """Blend two #RRGGBB colours: t = 0 gives a, 1 gives b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, t=0.3):
    return mix(c, "#4A2412", t)


def hilite(c, t=0.38):
    return mix(c, LIGHT, t)
