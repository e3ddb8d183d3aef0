"""Where the generators write: SVG sources under art/, and one manifest part per generator
run (each generator is its own process, so the lists here belong to the one running).
tools/art/render turns the sources into PNGs under assets/Art/ and merges the parts.
"""

import json
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
STATIONS = ["biskra", "ouargla", "bechar", "tamanrasset", "djanet"]

MANIFEST = []   # this run's manifest entries, in drawing order
WRITTEN = []    # this run's sources, as paths under art/ without ".svg"


def write_svg(rel, text):
    """Write art/<rel>.svg."""
    path = os.path.join(ROOT, "art", rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    WRITTEN.append(rel)


def write_part(rel, data, **dump):
    """Write a manifest part at <repo>/<rel> as JSON (json.dump options in dump)."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(data, fh, indent=1, **dump)
        fh.write("\n")


def render_written(only=()):
    """Render this run's sources to assets/Art/ now (all, or those whose path contains
    one of `only`), for a quick look without the whole render script."""
    for rel in WRITTEN:
        if only and not any(o in rel for o in only):
            continue
        src = os.path.join(ROOT, "art", rel + ".svg")
        dst = os.path.join(ROOT, "assets", "Art", rel + ".png")
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", dst, src], check=True)
