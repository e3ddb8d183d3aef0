"""The two explorers and the mission givers as strips of poses, each written twice: the
picture and its wind mask (red = how freely a part sways); and the markers over a giver.
"""

import math

from artlib.palette import (
    BROWN, CLAY, DATE, DUSK, GOLD, GREEN, INDIGO, LIGHT, NIGHT, OCHRE, ORANGE, PARCH, ROCK, SAND,
    SOFT, WELL, WOOD)
from artlib import registry
from artlib.svg import Document, f2
from rig import (
    SKIN_DARK, blob, capsule, circle, Costume, ellipse, emit, figure, Line, poly, Pose, rawpath,
    tone)


def save_svg(rel, pic, background=None):
    if background:
        pic.background(background)
    registry.write_svg(rel, pic.svg())


def record(rel, frames, fw, fh, sets, mask=None, pivot=(0.5, 0.0), **extra):
    e = {"path": "Art/" + rel, "frames": frames, "frameWidth": fw, "frameHeight": fh,
         "pivot": [pivot[0], pivot[1]], "sets": sets}
    if mask:
        e["mask"] = "Art/" + mask
    e.update(extra)
    registry.MANIFEST.append(e)


def write_strip(rel, cos, poses, fw, fh, sets, role, cx=None, with_mask=True, note=None):
    cx = fw / 2 if cx is None else cx
    for mask in ((False, True) if with_mask else (False,)):
        pic = Document(fw * len(poses), fh)
        for i, pose in enumerate(poses):
            pic.body.append('<g transform="translate(%d 0)">' % (i * fw))
            emit(pic, figure(cos, pose, cx), mask)
            pic.body.append('</g>')
        save_svg(rel + ("_mask" if mask else ""), pic, background="#000000" if mask else None)
    extra = {"note": note} if note else {}
    record(rel, len(poses), fw, fh, sets, mask=(rel + "_mask") if with_mask else None, role=role,
           **extra)


# standing: turning from facing the camera to facing away
TURN = [18, 38, 58, 76, 92, 118, 148, 180]


def stand_poses():
    out = []
    for y in TURN:
        out.append(Pose(yaw=y, legs=((0, 0), (0, 0)), arms=(9.0, 9.0)))
    return out


def walk_side(n, stride=13.0, swing=30.0, yaw=90, lean=1.0, lift=6.0, bounce=2.5):
    out = []
    for i in range(n):
        ph = 2 * math.pi * i / n
        s = math.sin(ph)
        c = math.cos(ph)
        left = (stride * s, max(0.0, c) * lift)
        right = (-stride * s, max(0.0, -c) * lift)
        bob = -bounce * abs(c) + 1.0
        out.append(Pose(yaw=yaw, bob=bob, legs=(left, right),
                        arms=(-swing * s, swing * s), hem_shift=-2.5 - 1.5 * abs(s),
                        lean=lean))
    return out


def walk_vertical(n, yaw, stride=9.0, swing=24.0):
    out = []
    toward = math.cos(math.radians(yaw)) > 0
    for i in range(n):
        ph = 2 * math.pi * i / n + math.pi / 2
        s = math.sin(ph)
        c = math.cos(ph)
        left = (stride * s, max(0.0, c) * 7.0)
        right = (-stride * s, max(0.0, -c) * 7.0)
        bob = -2.5 * abs(c) + 1.0
        out.append(Pose(yaw=yaw, bob=bob, legs=(left, right), arms=(-swing * s, swing * s),
                        hem_shift=2.0 * s * (1 if toward else -1)))
    return out


def boy_costume(**kw):
    return Costume(kind="boy", **kw)


def girl_costume(**kw):
    c = Costume(kind="girl", head="scarf", shoulder_l=17.5, head_tones=tone("#E8A93A", "#C98A26", "#F6CB72"),
                robe=tone("#C4503A", "#A03F2D", "#DD7558"), hem_y=158.0, hem_l=30.0, hem_f=22.0,
                hem_band=(ORANGE, PARCH), tail=True, neck_wrap=False, cape=True,
                trousers=tone("#A03F2D"), shoes=tone(DATE), trim=None)
    for k, v in kw.items():
        setattr(c, k, v)
    return c


def explorers():
    W, H = 128, 176
    for who, cos, side_n in (("boy", boy_costume(), 5), ("girl", girl_costume(), 4)):
        base = "characters/" + who
        write_strip(base + "_stand", cos, stand_poses(), W, H, ["all"], "stand",
                    note="turning poses, degrees from facing the camera: " +
                         " ".join(str(t) for t in TURN) + " (90 = side view facing right)")
        write_strip(base + "_walk_side", cos, walk_side(side_n), W, H, ["all"], "walk_side",
                    note="sideways walk facing right, frames in order")
        write_strip(base + "_walk_front", cos, walk_vertical(4, 18), W, H, ["all"], "walk_front",
                    note="walk toward the camera, turned a little to the right")
        write_strip(base + "_walk_back", cos, walk_vertical(4, 180), W, H, ["all"], "walk_back",
                    note="walk away from the camera")
        write_strip("film/" + who + "_walk_film", cos, walk_side(7, stride=15.0, swing=34.0),
                    W, H, ["film"], "walk_film", note="the film's walk, facing right")
        # the run off the dune at the film's end: longer strides, knees up, leaning in
        write_strip("film/" + who + "_run_film", cos,
                    walk_side(5, stride=19.0, swing=48.0, lean=4.0, lift=10.0, bounce=4.0),
                    W, H, ["film"], "walk_run_film", note="the film's run, facing right")


# ---------------------------------------------------------- mission givers --
GW, GH = 160, 224


def adult(**kw):
    c = Costume(kind="man", age="adult", head_r=30.0, head_y=46.0, shoulder_y=78.0,
                shoulder_l=22.0, shoulder_f=14.0, hem_y=196.0, hem_l=31.0, hem_f=20.0,
                hip_y=160.0, hip_l=10.0, ankle_y=210.0, ground=220.0, leg_r=7.0,
                arm_len=52.0, sleeve_r=(8.0, 9.5), hand_r=8.0, tail=False, neck_wrap=False)
    for k, v in kw.items():
        setattr(c, k, v)
    return c


def hands(arm_list):
    return arm_list[0][2], arm_list[1][2]


def hold_basket(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = (ax + bx) / 2, max(ay, by) + 8
    w = abs(ax - bx) / 2 + 6
    out = [ellipse(cx, cy - 8, w - 3, 7, tone(DATE, "#6A3614", "#A8642E"), wind=0)]
    for k, (dx, dy) in enumerate([(-8, -12), (0, -14), (8, -12), (-3, -9), (5, -9), (-11, -8), (11, -8)]):
        out.append(ellipse(cx + dx, cy + dy, 4.2, 5.2, tone(DATE, "#6A3614", "#B0703A"), wind=0,
                           rot=15 * (k - 3)))
    weave = "".join('<path d="M%s %sH%s" stroke="%s" stroke-width="2"/>' % (
        f2(cx - w - 4), f2(cy - 2 + 6 * k), f2(cx + w + 4), "#A8773E") for k in range(3))
    out.append(blob([(cx - w, cy - 6), (cx + w, cy - 6), (cx + w - 4, cy + 16), (cx, cy + 19),
                     (cx - w + 4, cy + 16)], tone("#D9A860", "#B8843F", "#EEC684"), wind=0,
                    extra=weave, tension=0.7))
    return out


def hold_bucket(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    cx, top = ax, ay + 14
    out = [Line("M%s %sQ%s %s %s %s" % (f2(cx - 12), f2(top + 2), f2(cx), f2(ay - 6), f2(cx + 12),
                                        f2(top + 2)), BROWN, 2.6)]
    out.append(poly([(cx - 13, top), (cx + 13, top), (cx + 10, top + 24), (cx - 10, top + 24)],
                    tone(WOOD if False else "#A8693A"), wind=0,
                    extra='<path d="M%s %sH%s M%s %sH%s" stroke="%s" stroke-width="2.2"/>' % (
                        f2(cx - 14), f2(top + 7), f2(cx + 14), f2(cx - 14), f2(top + 18),
                        f2(cx + 14), "#7A4A24")))
    out.append(ellipse(cx, top + 1, 12, 3.5, tone(WELL, "#47779A", "#8CC1DE"), wind=0))
    return out


def hold_scale(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    out = [capsule((ax, ay - 2), (ax, ay - 36), 2.0, 2.0, tone(GOLD), wind=0, hi=False)]
    by = ay - 34
    out.append(capsule((ax - 24, by + 3), (ax + 24, by - 1), 2.2, 2.2, tone(GOLD), wind=0, hi=False))
    for sx, sy in ((ax - 24, by + 3), (ax + 24, by - 1)):
        out.append(Line("M%s %sL%s %sM%s %sL%s %s" % (f2(sx), f2(sy), f2(sx - 9), f2(sy + 20),
                                                        f2(sx), f2(sy), f2(sx + 9), f2(sy + 20)),
                        BROWN, 1.6))
        out.append(rawpath("M%s %sQ%s %s %s %sZ" % (f2(sx - 11), f2(sy + 20), f2(sx), f2(sy + 30),
                                                   f2(sx + 11), f2(sy + 20)),
                           (sx - 11, sy + 20, sx + 11, sy + 28), tone(GOLD, "#C98E1E", "#F8D77A"),
                           wind=0))
    out.append(circle(ax - 24, by + 19, 4.5, tone("#D9602E"), wind=0))
    out.append(circle(ax + 22, by + 16, 3.5, tone(GREEN), wind=0))
    out.append(circle(ax + 27, by + 17, 3.5, tone(GREEN), wind=0))
    return out


def hold_jar(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = (ax + bx) / 2, (ay + by) / 2 - 4
    out = [blob([(cx - 6, cy - 26), (cx + 6, cy - 26), (cx + 8, cy - 18), (cx + 20, cy - 4),
                 (cx + 17, cy + 16), (cx, cy + 22), (cx - 17, cy + 16), (cx - 20, cy - 4),
                 (cx - 8, cy - 18)], tone(CLAY, "#A86D3C", "#E2AE7C"), wind=0, tension=0.9,
                extra='<path d="M%s %sQ%s %s %s %s" fill="none" stroke="%s" stroke-width="3"/>'
                      '<path d="M%s %sL%s %sL%s %sL%s %sL%s %s" fill="none" stroke="%s" '
                      'stroke-width="2.2"/>' % (
                          f2(cx - 19), f2(cy), f2(cx), f2(cy + 5), f2(cx + 19), f2(cy), ROCK,
                          f2(cx - 14), f2(cy + 8), f2(cx - 7), f2(cy + 3), f2(cx), f2(cy + 8),
                          f2(cx + 7), f2(cy + 3), f2(cx + 14), f2(cy + 8), DUSK))]
    out.append(ellipse(cx, cy - 26, 8, 3, tone("#A86D3C"), wind=0))
    out += [circle(ax + 2, ay, cos.hand_r, cos.skin, wind=80, hi=False),
            circle(bx - 2, by, cos.hand_r, cos.skin, wind=80, hi=False)]
    return out


def hold_slate(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = (ax + bx) / 2, (ay + by) / 2 - 6
    w, h = 24, 19
    marks = ('<path d="M%s %sh10M%s %sv10M%s %sh9M%s %sh9" stroke="%s" stroke-width="2.6" '
             'stroke-linecap="round"/>' % (
                 f2(cx - 15), f2(cy), f2(cx - 10), f2(cy - 5), f2(cx + 3), f2(cy - 3),
                 f2(cx + 3), f2(cy + 3), "#EDE3CC"))
    marks += '<circle cx="%s" cy="%s" r="2.2" fill="%s"/>' % (f2(cx + 16), f2(cy), GOLD)
    out = [poly([(cx - w - 4, cy - h - 4), (cx + w + 4, cy - h - 4), (cx + w + 4, cy + h + 4),
                 (cx - w - 4, cy + h + 4)], tone("#A8693A"), wind=0, hi=False),
           poly([(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h), (cx - w, cy + h)],
                ("#3F5A48", "#344A3B", "#4F6E58"), wind=0, outline=False, extra=marks)]
    out += [circle(ax, ay, cos.hand_r, cos.skin, wind=80, hi=False),
            circle(bx, by, cos.hand_r, cos.skin, wind=80, hi=False)]
    return out


def hold_staff(arm_list, P, cos, pose):
    _, (bx, by) = hands(arm_list)
    out = [capsule((bx - 2, by - 78), (bx + 2, cos.ground - 1), 3.2, 3.2,
                   tone("#A8693A", "#7E4B26", "#C98E5C"), wind=0, hi=False)]
    out.append(circle(bx - 2, by - 80, 5, tone(GOLD), wind=0))
    out.append(circle(bx, by + 2, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def hold_cane(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    return [capsule((ax + 3, ay + 2), (ax + 10, cos.ground - 1), 3.0, 3.0,
                    tone("#A8693A", "#7E4B26", "#C98E5C"), wind=0, hi=False),
            circle(ax, ay + 2, cos.hand_r, cos.skin, wind=80, hi=False)]


def hold_tea(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    silver = ("#C9C3B6", "#A39C8E", "#EAE5DA")
    out = [blob([(ax - 12, ay - 6), (ax + 12, ay - 6), (ax + 14, ay + 8), (ax, ay + 14),
                 (ax - 14, ay + 8)], silver, wind=0),
           poly([(ax + 12, ay + 2), (ax + 26, ay - 12), (ax + 27, ay - 8), (ax + 14, ay + 8)], silver,
                wind=0, hi=False),
           ellipse(ax, ay - 9, 6, 4.5, silver, wind=0),
           circle(ax, ay - 14, 2.6, tone(GOLD), wind=0, hi=False)]
    out.append(circle(ax - 3, ay + 4, cos.hand_r, cos.skin, wind=80, hi=False))
    out.append(poly([(bx - 6, by - 14), (bx + 6, by - 14), (bx + 4.5, by + 2), (bx - 4.5, by + 2)],
                    ("#E7C88A", "#C9A560", "#F7E6BC"), wind=0,
                    extra='<rect x="%s" y="%s" width="14" height="9" fill="%s"/>' % (
                        f2(bx - 7), f2(by - 7), "#B86A2A")))
    out.append(circle(bx, by + 4, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def hold_lantern(arm_list, P, cos, pose):
    (ax, ay), _ = hands(arm_list)
    cy = ay + 22
    out = [Line("M%s %sL%s %s" % (f2(ax), f2(ay), f2(ax), f2(cy - 14)), BROWN, 2.4),
           circle(ax, cy, 17, ("#F8D77A", "#F2B632", "#FFF0C0"), wind=0, outline=False,
                  shade=False, hi=False),
           poly([(ax - 8, cy - 12), (ax + 8, cy - 12), (ax + 10, cy + 10), (ax - 10, cy + 10)],
                ("#F6C75A", "#E09A2E", "#FFF0C0"), wind=0,
                extra='<path d="M%s %sv22M%s %sv22" stroke="%s" stroke-width="2.4"/>' % (
                    f2(ax - 3), f2(cy - 12), f2(ax + 3), f2(cy - 12), "#B8781E")),
           poly([(ax - 11, cy - 12), (ax, cy - 20), (ax + 11, cy - 12)], tone(DUSK), wind=0, hi=False),
           capsule((ax - 11, cy + 11), (ax + 11, cy + 11), 2.5, 2.5, tone(DUSK), wind=0, hi=False)]
    out.append(circle(ax, ay, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def hold_drum(arm_list, P, cos, pose):
    (ax, ay), (bx, by) = hands(arm_list)
    cx, cy = bx + 4, by - 8
    out = [circle(cx, cy, 27, tone("#A8693A", "#7E4B26", "#C98E5C"), wind=0, hi=False),
           circle(cx - 1, cy - 1, 22, ("#EFD9A8", "#D9BE86", "#FAEBC6"), wind=0,
                  extra='<circle cx="%s" cy="%s" r="9" fill="none" stroke="%s" stroke-width="2.2"/>'
                        '<circle cx="%s" cy="%s" r="2.6" fill="%s"/>' % (
                            f2(cx - 1), f2(cy - 1), OCHRE, f2(cx - 1), f2(cy - 1), OCHRE))]
    out.append(circle(bx - 14, by + 6, cos.hand_r, cos.skin, wind=80, hi=False))
    out.append(circle(ax - 6, ay - 6, cos.hand_r, cos.skin, wind=80, hi=False))
    return out


def giver_poses(arms, arms2=None):
    a2 = arms2 or tuple((a[0], a[1], a[2] - 1.5) if isinstance(a, tuple) else a + 3 for a in arms)
    return [Pose(yaw=16, arms=arms), Pose(yaw=16, arms=a2, blink=True, bob=0.6)]


FRONT = (12.0, 16.0, 124.0)        # a hand held in front of the belly


def givers():
    beard_dark = tone("#4A2C17", "#38200F", "#6E4526")
    grey = tone("#D8D0C2", "#B5AC9C", "#F0EBE0")
    people = [
        ("date_farmer", "biskra", adult(
            head="hat", head_tones=tone("#E2B865", "#C49540", "#F3D796"), trim=DATE,
            robe=tone("#7E9A52", "#627C3D", "#A2BC78"), belt=DATE, beard=tone("#6A4226", "#553420", "#8A5A36"),
            mustache="#5A3720", hold=hold_basket, trousers=tone(SOFT)),
         (FRONT, FRONT)),
        ("grandmother", "biskra", adult(
            kind="woman", head="scarf", head_tones=tone("#EFE3C8", "#D3C29F", "#FFF6E2"),
            robe=tone("#8E4A5E", "#723A4A", "#B06C80"), cape=True, hem_band=(DATE, SAND),
            glasses=True, hold=hold_cane, head_y=52.0, shoulder_y=84.0, hem_y=198.0,
            skin=SKIN_DARK, trim=None, shoes=tone(DATE)),
         ((13.0, 8.0, 140.0), 10.0)),
        ("well_keeper", "ouargla", adult(
            head="chechia", head_tones=tone("#F0E4C8", "#D4C39E", "#FFF6E0"),
            robe=tone(WELL, "#47779A", "#86B6D4"), trim=SAND, mustache="#3D2413",
            hold=hold_bucket, belt=SOFT, skin=SKIN_DARK),
         ((27.0, 6.0, 128.0), 6.0)),
        ("merchant", "ouargla", adult(
            head="chechia", head_tones=tone("#C0392B", "#9B2D22", "#DC6152"),
            robe=tone("#F0DDB4", "#D4BE8E", "#FFF3D6"), vest=DATE, trim=ORANGE,
            mustache="#3D2413", hold=hold_scale, shoulder_l=24.0, hem_l=34.0),
         ((29.0, 8.0, 112.0), 8.0)),
        ("potter", "bechar", adult(
            kind="woman", head="scarf", head_tones=tone(OCHRE, "#A86424", "#E0A060"),
            robe=tone(ROCK, "#934232", "#CF7A60"), cape=True, apron="#E8D2A8", trim=None,
            hold=hold_jar, hem_band=(DUSK, CLAY), shoes=tone(DATE)),
         ((21.0, 16.0, 134.0), (21.0, 16.0, 134.0))),
        ("teacher", "bechar", adult(
            kind="woman", head="scarf", head_tones=tone(GREEN, "#478A3B", "#86C475"),
            robe=tone("#F0DDB4", "#D4BE8E", "#FFF3D6"), cape=True, trim=None,
            hem_band=(GREEN, PARCH), hold=hold_slate, glasses=False, shoes=tone(SOFT)),
         ((14.0, 16.0, 126.0), (14.0, 16.0, 126.0))),
        ("tuareg_guide", "tamanrasset", adult(
            head="veil", head_tones=tone(INDIGO, "#2E3D6E", "#5A6FB0"),
            robe=tone("#5C72B8", "#465A99", "#8A9CD4"), trim=None, pendant=("#D8D2C6", "#B0A898", "#F4F0E8"),
            hold=hold_staff, head_y=44.0, hem_l=33.0, tail=True, skin=SKIN_DARK),
         (10.0, (24.0, 4.0, 120.0))),
        ("tea_master", "tamanrasset", adult(
            head="cheche", head_tones=tone(INDIGO, "#2E3D6E", "#5A6FB0"),
            robe=tone("#F0E4C8", "#D4C39E", "#FFF6E0"), trim=INDIGO, beard=grey,
            mustache="#D8D0C2", hold=hold_tea, neck_wrap=True, skin=SKIN_DARK),
         ((22.0, 14.0, 118.0), (18.0, 14.0, 124.0))),
        ("rock_art_guardian", "djanet", adult(
            head="cheche", head_tones=tone(OCHRE, "#A86424", "#E0A060"),
            robe=tone(NIGHT, "#223154", "#4A5F92"), trim=OCHRE, beard=grey, mustache="#D8D0C2",
            hold=hold_lantern, tail=True, neck_wrap=True, brow="#D8D0C2"),
         ((27.0, 8.0, 122.0), 6.0)),
        ("drummer", "djanet", adult(
            kind="woman", head="scarf", head_tones=tone(NIGHT, "#223154", "#4A5F92"),
            robe=tone(OCHRE, "#A86424", "#E0A060"), cape=True, trim=None,
            hem_band=(NIGHT, SAND), hold=hold_drum, shoes=tone(DATE), tail=True),
         ((14.0, 14.0, 104.0), (6.0, 14.0, 128.0))),
    ]
    for name, station, cos, arms in people:
        write_strip("characters/givers/" + name, cos, giver_poses(arms), GW, GH, [station], "giver",
                    note="frame 0 standing, frame 1 blinking")
    markers()


def markers():
    W = 80
    for name, body in (("marker", "offer"), ("marker_done", "done")):
        pic = Document(W, 92)
        items = []
        if body == "offer":
            items.append(blob([(40, 6), (70, 14), (76, 40), (64, 62), (48, 68), (40, 86), (34, 68),
                               (16, 62), (4, 40), (10, 14)], tone(PARCH, "#E8D2A6", LIGHT), tension=0.9))
            items.append(capsule((40, 20), (40, 44), 6.5, 5.0, tone(ORANGE, "#B86E16", "#F0B050"), hi=False))
            items.append(circle(40, 56, 6.0, tone(ORANGE, "#B86E16", "#F0B050"), hi=False))
        else:
            items.append(blob([(40, 6), (70, 14), (76, 40), (64, 62), (48, 68), (40, 86), (34, 68),
                               (16, 62), (4, 40), (10, 14)], tone(GREEN, "#478A3B", "#86C475"), tension=0.9))
            items.append(Line("M21 38L35 52L59 24", BROWN, 13))
            items.append(Line("M21 38L35 52L59 24", PARCH, 7))
        emit(pic, items, False)
        save_svg("characters/givers/" + name, pic)
        record("characters/givers/" + name, 1, W, 92, ["all"], role="marker", pivot=(0.5, 0.0))
