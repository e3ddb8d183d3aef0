#!/usr/bin/env python3
"""The browser build played on a phone-sized touch screen in headless Chromium.

A static server on 127.0.0.1 serves build-web/; Chromium emulates a 915x412 CSS px phone at
device pixel ratio 2.625 with touch. Every move is a touch on the screen, at the place the game
says its control is drawn (the driver's "where" commands, through the page's kadiro_run); the
game's state is read the same way. The start page appears, a profile is made (the name typed
through the page's text box, as a phone keyboard types), the film is skipped, Biskra loads,
the explorer walks to the date farmer under a held finger, his mission is played to its
completion screen and closed; a reload keeps the stars, and with the server gone the page
still starts from the offline cache; back and yes there end the game. The start page and the mission card are compared with
reference pictures kept at half size (KADIRO_UPDATE_REFERENCE=1 writes them).

usage: browser_play.py BUILD_WEB_DIR        exit 77: skipped (no build or no browser)"""
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import png  # noqa: E402
from webdriver import Browser, StaticServer, WebDriverError, find_browser  # noqa: E402

SKIP = 77
WIDTH, HEIGHT, RATIO = 915, 412, 2.625
REFERENCES = os.path.join(HERE, "reference")
# As the desktop reference pictures: the mean difference over every channel, and the share of
# pixels off by more than LARGE in some channel, after averaging the frame down to half size.
# The browser draws through a software GPU, the same from run to run; a line of text that
# runs out of its box moves about a tenth of a percent of the pixels.
MAX_MEAN, LARGE, MAX_SHARE = 0.1, 40, 0.0003


class Failure(Exception):
    pass


class Game:
    def __init__(self, browser):
        self.b = browser

    def run(self, line):
        return self.b.js("return Module.ccall('kadiro_run', 'string', ['string'], [arguments[0]])", line)

    def wait_for(self, line, timeout=20.0):
        """Runs a driver command until it answers without "error:"/"fail:"; its answer."""
        deadline = time.monotonic() + timeout
        while True:
            answer = self.run(line)
            if not answer.startswith(("error:", "fail:")):
                return answer
            if time.monotonic() > deadline:
                raise Failure(f"'{line}' still answers {answer!r} after {timeout:.0f} s")
            time.sleep(0.1)

    def wait_state(self, prefix, timeout=20.0):
        """Waits until the mission card's state ("print state") begins with `prefix`."""
        deadline = time.monotonic() + timeout
        while True:
            state = self.run("print state").strip()
            if state.startswith(prefix):
                return state
            if time.monotonic() > deadline:
                raise Failure(f"the card is at '{state}', not '{prefix}', after {timeout:.0f} s")
            time.sleep(0.1)

    def ratio(self):
        """Device pixels (the game's) per CSS pixel (the touch screen's)."""
        return self.b.js("var c = document.getElementById('canvas'); return c.width / c.clientWidth;")

    def touch_point(self, where):
        """CSS pixel of the middle of a "where" answer: "X Y" or "X Y W H" in device pixels."""
        v = [float(n) for n in self.wait_for(where).split()]
        x, y = (v[0] + v[2] / 2, v[1] + v[3] / 2) if len(v) == 4 else (v[0], v[1])
        r = self.ratio()
        return x / r, y / r

    def tap(self, where):
        self.b.tap(*self.touch_point(where))

    def started(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while not self.b.js("return !!(window.Module && Module.kadiroFirstFrameMs);"):
            if time.monotonic() > deadline:
                raise Failure("no frame was drawn within %.0f s; console:\n%s" % (timeout, "\n".join(self.b.console())))
            time.sleep(0.1)
        return self.b.js("return Module.kadiroFirstFrameMs;")

    def frames(self):
        return self.b.js("return Module._kadiro_frames();")

    def syncs(self):
        return self.b.js("return Module.kadiroSyncs;")


def crop(pic, box):
    x, y, w, h = (int(round(v)) for v in box)
    x, y = max(0, x), max(0, y)
    w, h = min(w, pic.width - x), min(h, pic.height - y)
    rows = bytearray()
    for row in range(y, y + h):
        start = (row * pic.width + x) * 3
        rows += pic.pixels[start:start + w * 3]
    return png.Picture(w, h, 3, rows)


def compare(shot_path, name, workdir, box=None):
    """Checks a screenshot (or the box X Y W H of it, in device pixels) against the reference
    picture NAME, kept at half size."""
    shot = png.read(shot_path).rgb()
    if box:
        shot = crop(shot, box)
    half = png.shrink(shot, shot.width // 2, shot.height // 2)
    ref_path = os.path.join(REFERENCES, name + ".png")
    if os.environ.get("KADIRO_UPDATE_REFERENCE") == "1":
        os.makedirs(REFERENCES, exist_ok=True)
        png.write(ref_path, half)
        print(f"wrote {ref_path}")
        return
    if not os.path.exists(ref_path):
        raise Failure(f"no reference picture {ref_path} (KADIRO_UPDATE_REFERENCE=1 writes it)")
    ref = png.read(ref_path).rgb()
    if (ref.width, ref.height) != (half.width, half.height):
        raise Failure(f"{name}: the frame is {half.width}x{half.height} at half size, the reference {ref.width}x{ref.height}")
    total = differing = 0
    a, b = half.pixels, ref.pixels
    marked = bytearray(len(a))
    for i in range(0, len(a), 3):
        d0, d1, d2 = abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])
        total += d0 + d1 + d2
        if max(d0, d1, d2) > LARGE:
            differing += 1
            marked[i:i + 3] = b"\xff\x00\x00"
        else:
            marked[i:i + 3] = bytes((a[i] // 3, a[i + 1] // 3, a[i + 2] // 3))
    mean = total / len(a)
    share = differing / (half.width * half.height)
    print(f"{name}: mean difference {mean:.2f} levels, {share * 100:.2f}% of pixels differ")
    if mean > MAX_MEAN or share > MAX_SHARE:
        out = os.path.join(workdir, name + "-differs.png")
        png.write(out, png.Picture(half.width, half.height, 3, marked))
        png.write(os.path.join(workdir, name + "-actual.png"), half)
        raise Failure(f"{name} differs from its reference (mean {mean:.2f} > {MAX_MEAN} or "
                      f"share {share:.4f} > {MAX_SHARE}); see {out}")


def play(game, b, server, workdir):
    first_ms = game.started()
    print(f"first frame {first_ms:.0f} ms after the navigation started")
    game.wait_for("expect screen start")
    time.sleep(1.0)  # the page's entrance has settled
    b.screenshot(os.path.join(workdir, "start.png"))
    compare(os.path.join(workdir, "start.png"), "start_page", workdir)

    # The profile, by touch: Play, the name field, the phone keyboard's text, the girl, start.
    game.tap("where text هيا نلعب")
    game.wait_for("expect screen profile")
    # The phone's back gesture is the game's back key: the profile page goes back to the start.
    b.js("history.back();")
    game.wait_for("expect screen start")
    game.tap("where text هيا نلعب")
    game.wait_for("expect screen profile")
    game.tap("where node Page/Name")
    deadline = time.monotonic() + 5
    while not b.js("return document.activeElement && document.activeElement.id === 'typing';"):
        if time.monotonic() > deadline:
            raise Failure("the name field did not bring up the keyboard's text box")
        time.sleep(0.1)
    b.insert_text("سارة")
    deadline = time.monotonic() + 5
    while 'Name [input "سارة"]' not in game.run("print tree"):
        if time.monotonic() > deadline:
            raise Failure("the keyboard's text did not reach the name field")
        time.sleep(0.1)
    game.tap("where node Page/Girl")
    game.tap("where text لنبدأ الرحلة")
    game.wait_for("expect scene OpeningCinematic")
    game.wait_for("expect pref zt_name سارة")
    game.wait_for("expect pref zt_character girl")
    game.tap("where node SkipButton")
    game.wait_for("expect scene Biskra_Prototype", 30)
    game.wait_for("expect screen station")

    # A station's frame rate, standing still.
    time.sleep(1.0)
    f0, t0 = game.frames(), time.monotonic()
    time.sleep(3.0)
    fps = (game.frames() - f0) / (time.monotonic() - t0)
    print(f"station: {fps:.1f} frames a second at {WIDTH}x{HEIGHT} CSS px x {RATIO}")

    # West to the date farmer under a held finger, then a tap on him.
    x, y = game.touch_point("where object Giver01")
    point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
    b.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    try:
        game.wait_for("expect world interactable Giver01 ready 1", 20)
    finally:
        b.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    time.sleep(0.3)
    game.tap("where object Giver01")
    game.wait_for("expect world offer open")
    game.tap("where text ابدأ المهمة")

    # The mission card: the first Biskra mission, every stage answered right by taps.
    game.wait_state("task 01 q0 stage Read step 0 mistakes 0 hearts 3 remed 0", 10)
    time.sleep(1.0)
    b.screenshot(os.path.join(workdir, "card.png"))
    # The card alone: the world behind it is where the walk happened to stop.
    card = [float(v) for v in game.wait_for("where node MissionScreen/Card").split()]
    compare(os.path.join(workdir, "card.png"), "mission_card", workdir, card)
    game.tap("where text فهمت")
    game.wait_state("task 01 q0 stage Asked ")
    game.tap("where text عدد التمرات التي قطفتها سلمى من النخلتين")
    game.wait_state("task 01 q0 stage Operation ")
    game.tap("where node Ops/Op+")
    game.wait_state("task 01 q0 stage Calc ")
    for key in ("Pad/K5", "Pad/K9", "Pad/KOK"):
        game.tap("where node " + key)
        time.sleep(0.2)
    game.wait_state("task 01 q0 stage Final ")
    synced = game.syncs()  # the completion saves the record
    game.tap("where text تمرة")
    game.wait_for("expect node Content/Sentence")
    game.tap("where text متابعة")
    game.wait_for("expect state complete")
    game.wait_for("expect node Content/Coins")
    game.wait_for("expect pref zt_stars_01 3")
    game.tap("where text متابعة")
    game.wait_for("expect state closed")
    game.wait_for("expect world giver Giver01 task 01 marker done")

    # The record reaches IndexedDB, and a reload finds it.
    deadline = time.monotonic() + 10
    while game.syncs() <= synced:
        if time.monotonic() > deadline:
            raise Failure("the progress was not written to IndexedDB after the mission")
        time.sleep(0.1)
    b.reload()
    game.started()
    game.wait_for("expect screen start")
    game.wait_for("expect pref zt_stars_01 3")
    game.wait_for("expect pref zt_name سارة")
    game.wait_for("expect node Page/Hello")

    # Offline: the server is gone, the page starts from the service worker's cache.
    server.stop()
    b.reload()
    game.started()
    game.wait_for("expect screen start")
    game.wait_for("expect pref zt_stars_01 3")
    print("offline reload: the start page and the stars are there")

    # Back on the start page asks whether to leave; yes ends the game and the page says so
    # (it offers to start again where there is no page to go back to).
    b.js("history.back();")
    game.wait_for("expect node QuitAsk/Card/Yes")
    game.tap("where node QuitAsk/Card/Yes")
    deadline = time.monotonic() + 10
    # Either the page shows its button, or it has already gone back to the page before it.
    while True:
        try:
            if b.js("if (!/index\\.html$/.test(location.pathname)) return true;"
                    "var l = document.getElementById('loading');"
                    "return !!l && l.style.display === 'flex' && !!l.querySelector('button');"):
                break
        except WebDriverError:
            pass  # asked while the page was going away
        if time.monotonic() > deadline:
            raise Failure("leaving the game did not end it on the page")
        time.sleep(0.1)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(build, "kadiro.wasm")):
        print(f"SKIPPED: no browser build in {build} (scripts/web builds it)")
        return SKIP
    browser, driver = find_browser()
    if not browser or not driver:
        print("SKIPPED: chromium and chromedriver are not installed (scripts/web installs them)")
        return SKIP
    workdir = tempfile.mkdtemp(prefix="kadiro-web-test-")
    server = StaticServer(build)
    b = Browser(WIDTH, HEIGHT, RATIO)
    try:
        b.go(server.url + "index.html")
        play(Game(b), b, server, workdir)
        print("browser play-through passed")
        return 0
    except Failure as e:
        print(f"FAILED: {e}")
        for line in b.console()[-30:]:
            print("  console:", line[:400])
        b.screenshot(os.path.join(workdir, "failed.png"))
        print(f"  the screen then: {os.path.join(workdir, 'failed.png')}")
        return 1
    finally:
        b.close()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
