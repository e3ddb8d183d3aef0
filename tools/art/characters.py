#!/usr/bin/env python3
"""Kadiro's people, drawn as SVG: the two explorers, the mission givers and
the opening film's close-ups.

Every figure is posed from a few numbers by one rig (rig.py), so the eight
turning poses and the walk cycles stay consistent. Each strip is written
twice: the picture and its wind mask (red = how freely a part sways).

Writes art/characters/**.svg, art/film/**.svg and the list of what it drew to
art/characters/manifest_part.json. Standard library only; the same run always
writes the same bytes.
"""

import film
import people
from artlib import registry

DRAWN = [
    people.explorers,
    people.givers,
    film.draw_film,
]


def main():
    for draw in DRAWN:
        draw()
    registry.write_part("art/characters/manifest_part.json", {"pictures": registry.MANIFEST},
                        sort_keys=True)


if __name__ == "__main__":
    main()
