#!/usr/bin/env python3
"""Writes the station scenes of Ouargla, Bechar, Tamanrasset and Djanet into assets/Scenes.

Each town is laid out here as data: its ground and paths, its walls, its buildings and props
from the prefabs, its three givers, coins, date box, water tank, gate and exit. Props are kept
off the paths and out of the spots a child must reach; the script refuses a layout that breaks
that rule, so a town can be moved about without locking a child out of a giver.

    tools/scenes/stations.py            # writes the four scenes
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
W, S, E, N = -18.0, -11.0, 18.0, 7.0  # walls of every town
AUDIO = {"type": "AudioManager", "ambience": "Sfx/AMB_Wind", "coin": "Sfx/SFX_Coin",
         "key": "Sfx/SFX_Key", "boxOpen": "Sfx/SFX_BoxOpen", "gateOpen": "Sfx/SFX_GateOpen",
         "gateLocked": "Sfx/SFX_GateLocked", "water": "Sfx/SFX_Water",
         "uiClick": "Sfx/SFX_UiClick", "panelOpen": "Sfx/SFX_PanelOpen",
         "missionStart": "Sfx/SFX_MissionStart",
         "steps": ["Sfx/SFX_Step_1", "Sfx/SFX_Step_2", "Sfx/SFX_Step_3", "Sfx/SFX_Step_4"]}


def r(v):
    return round(float(v), 3)


def pos(x, y):
    return {"position": [r(x), r(y)]}


class Town:
    def __init__(self, sid, scene, next_id, next_scene, coop=False):
        self.sid, self.scene = sid, scene
        self.art = "Art/world/" + sid
        self.objects = []
        self.clear = []  # rectangles (x0, y0, x1, y1) no solid prop may touch
        self.solids = []  # (name, x0, y0, x1, y1)
        self.counts = {}
        info = {"type": "StationInfo", "stationId": sid, "nextStationId": next_id,
                "nextScene": next_scene, "welcomeLine": "welcome_" + sid}
        if coop:
            info["coop"] = True
        self.objects.append({"name": "Station", "components": [info]})
        audio = {"type": "AudioManager", "music": "Music/MUS_Station_" + sid,
                 **{k: v for k, v in AUDIO.items() if k != "type"}}
        self.objects.append({"name": "Audio", "components": [audio]})
        self.objects.append({"prefab": "CameraRig", "transform": {"position": [0.0, -6.0, -10]},
                             "overrides": {"CameraFollow2D": {"bounds": [W, S, E - W, N - S + 5.5]}}})
        layer = lambda name: {"texture": f"{self.art}/bg_{name}", "pivot": [0.5, 0]}
        self.objects.append({"prefab": "Backdrop", "overrides": {
            "Sky": {"transform": pos(0, -2.85)}, "Far": {"transform": pos(0, -0.25)},
            "Near": {"transform": pos(0, 3.7)},
            "Sky/TiledSpriteRenderer": {"sprite": layer("sky")},
            "Far/TiledSpriteRenderer": {"sprite": layer("far")},
            "Near/TiledSpriteRenderer": {"sprite": layer("near")}}})
        self.objects.append({"name": "Ground"})
        self.order = -30990

    def name(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return f"{base}{self.counts[base]:02d}"

    # ---- ground ----
    def tiles(self, name, texture, x, y, w, h, order, pivot_bottom=False):
        comp = {"type": "TiledSpriteRenderer", "sprite": {"texture": texture, "pivot": [0, 0]},
                "size": [r(w), r(h)], "sortingOrder": order}
        if pivot_bottom:
            comp["pivot"] = [0.5, 0]
        self.objects.append({"name": name, "parent": "Ground", "transform": pos(x, y),
                             "components": [comp]})

    def soil(self, texture):
        self.tiles("Soil", texture, 0, S - 2, E - W + 8, N - S + 4.5, -31000, True)

    def path_h(self, name, x, y, w, order=-30990):
        self.tiles(name, "Art/world/common/path_h", x, y, w, 2.56, order)
        self.clear.append((x - w / 2, y - 1.0, x + w / 2, y + 1.0))

    def path_v(self, name, x, y0, y1, order=-30991):
        self.tiles(name, "Art/world/common/path_v", x, y0, 2.56, y1 - y0, order, True)
        self.clear.append((x - 1.0, y0, x + 1.0, y1))

    def plaza(self, name, x, y, w, h):
        self.tiles(name, "Art/world/common/paving", x, y, w, h, -30980)

    def walls(self, inner=()):
        self.objects.append({"name": "Walls", "components": [{"type": "EdgeCollider2D", "loop": True,
                             "points": [[W, S], [E, S], [E, N], [W, N]]}]})
        for name, x, y, w, h in inner:
            self.solid(name, x - w / 2, y - h / 2, x + w / 2, y + h / 2)
            self.objects.append({"name": name, "parent": "Walls", "transform": pos(x, y),
                                 "components": [{"type": "BoxCollider2D", "size": [r(w), r(h)]}]})

    # ---- things ----
    def solid(self, name, x0, y0, x1, y1):
        self.solids.append((name, x0, y0, x1, y1))

    def house(self, x, y):
        n = self.name("House")
        self.objects.append({"prefab": "House", "name": n, "transform": pos(x, y), "overrides": {
            "SpriteRenderer": {"sprite": {"texture": f"{self.art}/house", "pivot": [0.485, 0.03]}}}})
        self.solid(n, x - 1.67, y, x + 1.63, y + 1.5)

    def prop(self, base, x, y, texture, pivot_y, size, offset_y=None):
        n = self.name(base)
        w, h = size
        oy = h / 2 if offset_y is None else offset_y
        self.objects.append({"prefab": "Prop", "name": n, "transform": pos(x, y), "overrides": {
            "SpriteRenderer": {"sprite": {"texture": texture, "pivot": [0.5, pivot_y]}},
            "BoxCollider2D": {"size": [r(w), r(h)], "offset": [0, r(oy)]}}})
        self.solid(n, x - w / 2, y + oy - h / 2, x + w / 2, y + oy + h / 2)

    def rock(self, x, y, small=False, texture=None):
        if texture:
            self.prop("Rock", x, y, texture, 0.0769, (1.6, 0.5))
        elif small:
            self.prop("Rock", x, y, "Art/world/common/rock_small", 0.1, (0.8, 0.3))
        else:
            self.prop("Rock", x, y, "Art/world/common/rock_large", 0.0769, (1.6, 0.5))

    def sway(self, base, x, y, texture, mask, pivot_y, radius, strength=None, cols=10, rows=14):
        """A figure the wind moves (palm, acacia, stall awning, tent cloth)."""
        n = self.name(base)
        fig = {"texture": texture, "windMask": mask, "pivot": [0.5, pivot_y], "columns": cols, "rows": rows}
        if strength is not None:
            fig["windStrength"] = strength
        self.objects.append({"prefab": "Palm", "name": n, "transform": pos(x, y), "overrides": {
            "Figure/WindSway2D": fig, "CircleCollider2D": {"radius": r(radius)}}})
        self.solid(n, x - radius, y + 0.15 - radius, x + radius, y + 0.15 + radius)
        return n

    def palm(self, x, y, young=False):
        if young:
            self.sway("Palm", x, y, "Art/world/common/palm_young", "Art/world/common/palm_young_mask",
                      0.0522, 0.25)
        else:
            self.sway("Palm", x, y, "Art/world/common/palm", "Art/world/common/palm_mask", 0.0279, 0.3)

    def shrub(self, x, y, flowers=False):
        n = self.name("Shrub")
        o = {"prefab": "Plant", "name": n, "transform": pos(x, y)}
        if flowers:
            o["overrides"] = {"Figure/WindSway2D": {"texture": "Art/world/common/shrub_flowers",
                                                    "windMask": "Art/world/common/shrub_flowers_mask"}}
        self.objects.append(o)

    def giver(self, i, task, x, y, figure):
        o = {"prefab": "Giver", "name": f"Giver{i:02d}", "transform": pos(x, y), "overrides": {
            "MissionGiver": {"taskId": task},
            "Figure/WindSway2D": {"texture": f"Art/characters/givers/{figure}",
                                  "windMask": f"Art/characters/givers/{figure}_mask"}}}
        self.objects.append(o)
        self.keep(x, y, 1.4)

    def keep(self, x, y, m):
        self.clear.append((x - m, y - m, x + m, y + m))

    def gate(self, x, y):
        st = lambda i: {"texture": f"{self.art}/gate", "rect": [360 * i, 0, 360, 400], "pivot": [0.5, 0.06]}
        self.objects.append({"prefab": "Gate", "transform": pos(x, y), "overrides": {
            "SpriteRenderer": {"sprite": st(0)}, "SpriteStates": {"states": [st(0), st(1), st(2)]},
            "View/SpriteRenderer": {"sprite": {"texture": f"{self.art}/gate_view", "pivot": [0.5, 0.06]}}}})
        self.gx, self.gy = x, y
        self.clear.append((x - 1.4, y - 2.2, x + 0.5, y))
        self.solid("Gate", x - 1.8, y, x + 1.73, y + 2.6)

    def exit(self, treasure=False):
        # In the doorway, behind the blocker: reached only through the open gate.
        o = {"prefab": "Exit", "transform": pos(self.gx - 0.45, self.gy + 0.45)}
        if treasure:
            o["overrides"] = {"StationExit": {"finalTreasure": True,
                                              "chestClosed": "Art/world/djanet/chest_closed",
                                              "chestOpen": "Art/world/djanet/chest_open"}}
        self.objects.append(o)

    def air(self, dust=False):
        # The desert's air over the whole town, in front of everything but the interface.
        o = {"name": "GoldenDust" if dust else "SandStream", "transform": pos(0, (S + N) / 2),
             "components": [{"type": "ParticleSystem", "playOnAwake": False},
                            {"type": "WindParticles", "area": [r(E - W + 4), r(N - S)],
                             "sortingOrder": 30000}]}
        if dust:
            o["components"][1]["kind"] = 1
        self.objects.append(o)

    def datebox(self, x, y):
        self.objects.append({"prefab": "DateBox", "transform": pos(x, y)})
        self.keep(x, y - 0.6, 0.8)
        self.box = (x, y)

    def tank(self, x, y):
        self.objects.append({"prefab": "WaterTank", "transform": pos(x, y)})
        self.keep(x, y - 0.7, 0.8)

    def coins(self, points):
        for i, (x, y) in enumerate(points, 1):
            self.objects.append({"prefab": "Coin", "name": f"Coin{i:02d}", "transform": pos(x, y)})
            self.keep(x, y, 0.35)

    def finish(self, start):
        self.objects.append({"prefab": "Explorer", "transform": pos(*start)})
        self.keep(start[0], start[1], 0.6)
        self.objects.append({"prefab": "StationUi"})
        self.objects.append({"prefab": "MissionPanel", "parent": "UI"})
        bad = []
        for name, x0, y0, x1, y1 in self.solids:
            if name == "Gate":
                continue
            for cx0, cy0, cx1, cy1 in self.clear:
                if x0 < cx1 and cx0 < x1 and y0 < cy1 and cy0 < y1:
                    bad.append(f"{self.scene}: {name} stands in the way at ({x0:.1f},{y0:.1f})-({x1:.1f},{y1:.1f})")
                    break
            if x0 < W or x1 > E or y0 < S or y1 > N + 0.5:
                bad.append(f"{self.scene}: {name} is outside the walls")
        return bad

    def write(self):
        for o in self.objects:
            if "overrides" in o:
                o["overrides"] = trimmed(o["prefab"], o["overrides"])
                if not o["overrides"]:
                    del o["overrides"]
        lines = ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in self.objects)
        path = os.path.join(ROOT, "assets", "Scenes", self.scene + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write('{\n  "objects": [\n' + lines + "\n  ]\n}\n")


def same(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool):
        return abs(a - b) < 1e-6
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def trimmed(prefab, overrides):
    """Overrides as the scene writer keeps them: only what differs from the prefab."""
    with open(os.path.join(ROOT, "assets", "Prefabs", prefab + ".json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    root = objects[0]["name"]
    out = {}
    for key, fields in overrides.items():
        path, _, kind = key.rpartition("/")
        target = root + ("/" + path if path else "")
        found = None
        for o in objects:
            full = o["name"] if "parent" not in o else o["parent"] + "/" + o["name"]
            if full == target:
                found = next((c for c in o.get("components", []) if c["type"] == kind), None)
        if found is None:  # an object's own fields (its transform), kept as written
            out[key] = fields
            continue
        kept = {k: v for k, v in fields.items() if not (k in found and same(found[k], v))}
        if kept:
            out[key] = kept
    return out


def ouargla():
    t = Town("ouargla", "Ouargla", "bechar", "Bechar")
    t.soil(f"{t.art}/ground_clay")
    t.path_v("MainPath", 6, S - 2, -1.5)
    t.path_h("Street", 0, -1.5, 28)
    t.path_v("GateLane", -6.9, -1.5, 4.6)
    t.path_v("WellLane", -13, -8, -1.5)
    t.path_h("MarketLane", 10, -7.5, 8, -30991)
    t.plaza("Market", 11, -9.6, 6.4, 4.0)
    t.plaza("Square", -6.9, 2.2, 4.0, 3.0)
    t.walls()
    t.gate(-6.45, 4.6)
    for x in (-14.5, -10.8, -2.6, 2.2, 9.0, 13.2):
        t.house(x, 3.3)
    for x in (-16.5, 5.6, 16.5):
        t.prop("Tower", x, 4.7, f"{t.art}/ksar_tower", 0.04, (1.8, 0.8))
    t.prop("Well", -15.8, -7.4, "Art/world/common/well", 0.05, (1.4, 0.6))
    t.prop("Well", 3.4, -4.8, "Art/world/common/well", 0.05, (1.4, 0.6))
    for x, y in ((8.3, -10.3), (15.2, -9.9)):
        t.sway("Stall", x, y, f"{t.art}/market_stall", f"{t.art}/market_stall_mask", 0.05, 0.5, 0.02, 8, 8)
    t.prop("Baskets", 13.8, -5.0, f"{t.art}/baskets", 0.1, (1.4, 0.4))
    t.prop("Baskets", 15.9, -6.6, f"{t.art}/baskets", 0.1, (1.4, 0.4))
    for x, y, young in ((-9.6, -6.4, True), (-16.4, -3.0, False), (16.0, -3.6, True),
                        (-1.0, -9.8, False), (1.6, -6.6, True), (-16.6, 0.6, True), (16.2, 0.8, False)):
        t.palm(x, y, young)
    t.rock(-4.0, -10.3, small=True)
    t.rock(16.2, -10.4)
    t.rock(-3.2, -5.4, small=True)
    for x, y, f in ((-10.0, -9.8, True), (-4.6, 0.8, False), (9.6, 0.6, True), (2.8, -9.8, False),
                    (-14.6, 1.2, False)):
        t.shrub(x, y, f)
    t.giver(1, "04", -13.2, -8.4, "grandmother")
    t.giver(2, "05", 11.6, -7.0, "merchant")
    t.giver(3, "06", 1.4, 1.0, "tea_master")
    t.datebox(-3.6, 1.3)
    t.tank(14.8, -0.9)
    t.coins([(6, -6.4), (6, -3.6), (3, -1.5), (0, -1.5), (-3, -1.5), (-6.9, 0.6), (-6.9, 2.8),
             (-10, -1.5), (-13, -4.2), (9, -7.5), (12.4, -1.5), (9.4, -1.5)])
    t.air(dust=False)
    t.exit()
    return t, (6, -8.6)


def bechar():
    t = Town("bechar", "Bechar", "tamanrasset", "Tamanrasset")
    t.soil(f"{t.art}/ground_red_rock")
    t.tiles("Dunes", "Art/world/common/ground_sand", 11, S - 2, 14, 6.5, -30995, True)
    t.path_v("MainPath", -8, S - 2, -2)
    t.path_h("Road", -1, -2, 26)
    t.path_v("GateLane", 8, -2, 4.6)
    t.path_v("SouthLane", 2, -9, -2)
    t.walls()
    t.gate(8.45, 4.6)
    for x, y in ((-14.8, 4.1), (-9.4, 4.0), (-3.8, 4.2), (14.6, 4.0)):
        t.prop("Cliff", x, y, f"{t.art}/cliff", 0.06, (4.6, 1.2))
    t.prop("Cliff", -15.9, -10.4, f"{t.art}/cliff", 0.06, (4.0, 0.8))
    for x, y in ((1.2, 3.4), (4.6, 3.4), (-12.2, -6.8), (8.4, -6.6)):
        t.house(x, y)
    for x, y in ((-5.2, -9.8), (5.4, -9.6), (15.8, -7.2), (-16.6, -4.4), (11.4, -4.0), (-3.8, 1.4)):
        t.prop("Rock", x, y, f"{t.art}/rock", 0.08, (1.5, 0.45))
    for x, y, young in ((-4.8, -4.8, False), (-1.6, -5.6, True), (4.8, -4.4, True),
                        (15.8, -2.8, True), (-16.2, 1.0, False), (13.0, 1.6, False)):
        t.palm(x, y, young)
    for x, y, f in ((-10.6, 1.4, False), (5.8, 0.6, True), (12.6, -9.6, False), (-1.2, 3.0, False)):
        t.shrub(x, y, f)
    t.giver(1, "07", -14.2, -0.8, "teacher")
    t.giver(2, "08", 2.2, -9.4, "drummer")
    t.giver(3, "09", 12.8, -0.8, "merchant")
    t.datebox(4.2, 0.7)
    t.tank(-12.8, -10.1)
    t.coins([(-8, -6.2), (-8, -4.0), (-5, -2), (-2, -2), (1, -2), (4.4, -2), (8, 0.2), (8, 2.4),
             (-11, -2), (2, -5), (2, -7.2), (11, -2)])
    t.air(dust=False)
    t.exit()
    return t, (-8, -8.6)


def tamanrasset():
    t = Town("tamanrasset", "Tamanrasset", "djanet", "Djanet")
    t.soil(f"{t.art}/ground_basalt")
    t.path_v("MainPath", 12, S - 2, -3)
    t.path_h("Track", -1, -3, 26)
    t.path_v("GateLane", 0, -3, 4.6)
    t.path_v("CampLane", -10, -3, 1.4)
    t.path_h("SouthTrack", 1.5, -8.4, 21, -30991)
    t.path_v("SouthLane", -4, -8.4, -3, -30992)
    tents = []
    for x, y in ((9.6, 0.6), (-14.6, 2.4), (-3.6, -10.7)):
        n = t.sway("Tent", x, y, f"{t.art}/tent", f"{t.art}/tent_mask", 0.06, 0.3, 0.015, 8, 6)
        tents.append((n + "Base", x, y + 0.5, 3.6, 1.0))
    t.walls(tents)
    t.gate(0.45, 4.6)
    for x, y in ((-6.2, 3.6), (5.4, 3.6), (13.4, 3.4)):
        t.house(x, y)
    for x, y in ((-14.0, -6.0), (4.0, -6.0), (15.4, -5.0)):
        t.prop("Camel", x, y, f"{t.art}/camel", 0.06, (2.2, 0.5))
    for x, y in ((-5.0, 1.4), (4.6, 2.0), (15.0, 1.4), (-16.4, -9.6), (8.2, -10.2)):
        t.sway("Acacia", x, y, f"{t.art}/acacia", f"{t.art}/acacia_mask", 0.05, 0.3, 0.04, 10, 10)
    for x, y in ((-16.5, -1.0), (16.4, -9.9), (-7.0, -5.6), (9.0, -5.8), (-2.8, 3.4), (7.0, -10.4)):
        t.prop("Rock", x, y, f"{t.art}/rock", 0.08, (1.5, 0.45))
    for x, y, f in ((-12.6, -10.2, False), (2.6, -10.4, True), (16.2, -1.6, False)):
        t.shrub(x, y, f)
    t.giver(1, "10", -10.2, 2.6, "tuareg_guide")
    t.giver(2, "11", -8.0, -8.8, "drummer")
    t.giver(3, "12", 6.0, -1.8, "tea_master")
    t.datebox(2.7, 1.2)
    t.tank(-15.9, -3.4)
    t.coins([(12, -6.4), (12, -4.6), (9, -3), (6.2, -4.0), (3, -3), (0, -0.6), (0, 2.0), (-3, -3),
             (-6, -3), (-10, -0.6), (-4, -6.2), (4, -8.4)])
    t.air(dust=True)
    t.exit()
    return t, (12, -8.6)


def djanet():
    t = Town("djanet", "Djanet", "", "", coop=True)
    t.soil(f"{t.art}/ground_ochre")
    t.path_v("MainPath", 0, S - 2, -2)
    t.path_h("Wadi", 0, -2, 26)
    t.path_v("CaveLane", -4, -2, 4.6)
    t.path_v("ForestLane", 11, -8, -2)
    t.path_v("PaintingLane", -11, -2, 1.2)
    t.plaza("CaveFloor", -4, 2.0, 3.6, 2.6)
    t.walls()
    t.gate(-3.55, 4.6)
    for x in (0.8, 4.6):
        t.house(x, 3.4)
    t.house(-14.6, -6.4)
    for x, y in ((8.4, 4.2), (14.8, 4.0), (-15.4, -10.4)):
        t.prop("Arch", x, y, f"{t.art}/rock_arch", 0.05, (4.0, 0.6))
    for x, y in ((8.6, -9.6), (14.2, -6.6), (16.2, -8.8), (13.8, -10.2), (8.4, -5.4), (16.4, -3.6),
                 (-16.6, 1.6)):
        t.prop("Pillar", x, y, f"{t.art}/stone_pillar", 0.04, (1.0, 0.5))
    for x, y in ((-14.4, 3.4), (-7.8, 3.6)):
        t.prop("Painting", x, y, f"{t.art}/rock_painting", 0.08, (2.4, 0.4))
    for x, y, young in ((-6.8, -5.6, False), (3.2, -5.8, True), (-16.2, -3.4, True), (5.6, -10.0, False)):
        t.palm(x, y, young)
    for x, y, small in ((-9.4, -9.8, False), (3.4, 1.0, True), (-1.8, -6.6, True)):
        t.rock(x, y, small)
    for x, y, f in ((-12.0, -3.6, True), (6.6, -3.6, False), (-2.4, -10.2, False)):
        t.shrub(x, y, f)
    t.giver(1, "13", -11.2, 2.4, "rock_art_guardian")
    t.giver(2, "14", 11.2, -8.8, "teacher")
    t.giver(3, "15", 5.4, -0.8, "grandmother")
    t.datebox(-7.4, 0.6)
    t.coins([(0, -6.4), (0, -4.2), (3, -2), (7.4, -2), (-2.4, -2), (-7, -2), (-4, 0.2), (-4, 2.6),
             (-11, -0.2), (11, -4.4), (11, -6.4), (9, -2)])
    t.air(dust=True)
    t.exit(treasure=True)
    return t, (0, -8.6)


def main():
    problems = []
    for make in (ouargla, bechar, tamanrasset, djanet):
        town, start = make()
        problems += town.finish(start)
        town.write()
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
