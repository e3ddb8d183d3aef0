#!/usr/bin/env python3
"""Puts the page around the browser build: index.html, page.js, the manifest, the icons and
the service worker stamped with a version drawn from every file it will cache. Then prints the
download's size, as sent plain and compressed.

usage: package.py WEB_SOURCES OUT_DIR ASSETS_DIR"""
import gzip
import hashlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png  # noqa: E402

SHELL = ["./", "index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
PROGRAM = ["kadiro.js", "kadiro.wasm", "kadiro.data"]
BUDGET = 25 * 1000 * 1000  # bytes a first visit may download, compressed


def main():
    src, out, assets = sys.argv[1:4]
    for name in ("index.html", "page.js", "manifest.webmanifest"):
        shutil.copyfile(os.path.join(src, name), os.path.join(out, name))
    icon = os.path.join(assets, "Art", "ui", "app_icon.png")
    big = png.read(icon)
    for size in (192, 512):
        target = os.path.join(out, f"icon-{size}.png")
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(icon):
            continue
        png.write(target, big if (big.width, big.height) == (size, size) else png.shrink(big, size, size))

    digest = hashlib.sha256()
    for name in SHELL[1:] + PROGRAM:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(src, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@SHELL@", json.dumps(SHELL))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    plain = packed = 0
    lines = []
    for name in SHELL[1:] + PROGRAM + ["sw.js"]:
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        z = len(gzip.compress(data, 9, mtime=0))
        plain += len(data)
        packed += z
        lines.append(f"  {name:22} {len(data):>11,} bytes   gzip {z:>11,}")
    print("[web] build-web:")
    print("\n".join(lines))
    verdict = "within" if packed <= BUDGET else "OVER"
    print(f"[web] first load {plain:,} bytes, {packed:,} compressed ({verdict} the {BUDGET:,} budget)")
    return 0 if packed <= BUDGET else 1


if __name__ == "__main__":
    sys.exit(main())
