"""What every art generator shares: the palette (palette.json, which the UI kit's colours
are checked against), number formats and the SVG document (svg), path shapes (shapes),
the shaded picture of props and scenery (picture) and where sources and manifest parts
are written (registry).

The generators put tools/art/ on the import path by being run from it:
`python3 tools/art/<generator>.py`.
"""
