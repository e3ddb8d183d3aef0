#!/usr/bin/env python3
"""Props, scenery and interface pictures of Kadiro, drawn as SVG.

Writes the sources under art/world/<station|common>/ and art/ui/, and the
list of everything it drew to assets/Art/world/manifest_part.json.
`--render` also turns each source into its PNG under assets/Art/ with
rsvg-convert (the shared render script does the same for the whole art/ tree);
names after it keep only the sources whose path contains one of them.

Everything is deterministic: the same run writes the same bytes, so
re-rendering never changes a committed picture.

House look: flat shapes with one soft shade (lower right) and one highlight
(upper left), outlines 3.5 px in warm brown, never black or pure white.
100 px is one world unit. The shared pieces are in artlib/, each family of
pictures in its own module; the manifest lists them in the order drawn here.
"""

import sys

import chest
import gates
import houses
import interface
import palms
import props
import rocks
import sky
import tiles
from artlib import registry

DRAWN = [
    props.draw_coin,
    props.draw_key,
    props.draw_datebox,
    props.draw_tank,
    palms.draw_palms,
    tiles.draw_tiles,
    gates.draw_gates,
    houses.draw_buildings,
    rocks.draw_rocks,
    sky.draw_parallax,
    chest.draw_chest,
    interface.draw_hud,
    interface.draw_logos,
    interface.draw_ui_shapes,
    interface.draw_map,
]


def main():
    for draw in DRAWN:
        draw()
    registry.write_part("assets/Art/world/manifest_part.json", registry.MANIFEST, ensure_ascii=False)
    if "--render" in sys.argv:
        registry.render_written([a for a in sys.argv[1:] if not a.startswith("--")])
    print("%d pictures" % len(registry.WRITTEN))


if __name__ == "__main__":
    main()
