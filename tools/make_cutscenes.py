#!/usr/bin/env python3
"""Writes the cutscenes (templates/cutscenes/): a camera flying a keyframed path over the city,
letterbox bars and a caption. The mid-level ones are instantiated by the mission's cutscene zone
(the second stops on a question panel with choice buttons); the start and end cutscenes of the
ground levels are listed in tools/level_cutscenes.py (make_missions.py names them in config.json),
carry their own vehicles driving keyframed paths and a skip button. Also the fireworks a mission
can show as its success effect (templates/effects/fireworks.json) and the skylines behind the
loading screen (sprites/Skyline*.png).

python3 tools/make_cutscenes.py [--out DIR]   (default: the repository's content/)
Positions are world positions of the city of tools/make_city.py."""
import json
import math
import os
import sys

from content_writer import CONTENT, Align, Anchor, Pivot, Writer, main, ref
from level_cutscenes import LEVEL_CUTSCENES
from gen_menu_content import GOLD, LIGHT, NAVY, PANEL_DIM, WHITE, bind, button, img, label, node, rt, stretch

W = Writer()  # set by generate()

# The menu screens' sprites (written by gen_menu_content.py), by path.
PANEL = "sprites/Panel.json"
BUTTON = "sprites/ButtonBlue.json"
BUTTON_GOLD = "sprites/ButtonGold.json"

CAMERA_DEPTH = 5     # over the level's own camera while the cutscene plays
OVERLAY_ORDER = 20   # over the play screens (10)


def flight(length, keys):
    """An animator that flies its object once through (time, position, euler) keys, in game time."""
    return {"type": "Animator", "fields": {"states": [{"name": "Fly", "length": length, "tracks": [
        {"path": "", "property": "position", "keys": [{"time": t, "value": p} for t, p, _ in keys]},
        {"path": "", "property": "rotation", "keys": [{"time": t, "value": r} for t, _, r in keys]}]}]}}


def camera_rig(length, keys):
    return {"name": "CutsceneCamera", "position": keys[0][1], "rotation": keys[0][2],
            "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "farClip": 900, "depth": CAMERA_DEPTH,
                                                         "clearColour": "#87b5e0ff"}},
                           flight(length, keys)]}


def overlay(caption, extra=None):
    """Letterbox bars and a caption over everything; a surface of its own that takes hits."""
    bars = [node("TopBar", [rt(Anchor.TOP_EDGE, (0, 130), (0, 0), Pivot.TOP), img("#000000ff", raycast=False)]),
            node("BottomBar", [rt(Anchor.BOTTOM_EDGE, (0, 130), (0, 0), Pivot.BOTTOM), img("#000000ff", raycast=False)], [
                label("Caption", caption, 46, WHITE, Align.MIDDLE_CENTER, False, rect=stretch())])]
    return node("Overlay", [stretch(), {"type": "Canvas", "fields": {"sortOrder": OVERLAY_ORDER}},
                            {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080],
                                                                "matchWidthOrHeight": 0.5}},
                            {"type": "GraphicRaycaster"}],
                bars + [label("Tag", "DISPATCH", 40, GOLD, Align.MIDDLE_LEFT, True,
                              rect=rt(Anchor.TOP_LEFT, (600, 80), (60, -25), Pivot.TOP_LEFT))] + (extra or []))


def level2():
    # Along the central avenue towards Central Parking, sinking from the rooftops to the street.
    keys = [(0.0, [0, 55, 60], [28, 0, 0]),
            (3.0, [-4, 38, 130], [22, -6, 0]),
            (6.0, [-10, 22, 178], [18, -12, 0])]
    W.json("templates/cutscenes/level2_cutscene.json", {
        "name": "Level2Cutscene",
        "components": [{"type": "CutsceneLevelHandler", "fields": {"destroyTimer": 6}}],
        "children": [camera_rig(6.0, keys),
                     overlay("Control: badges are scattered on the way to Central Parking. Pick them all up.")]})


def level3():
    # Over the roofs west of the police station, circling down onto the Fuel Station; the question
    # comes at 7.5 s, with the station below.
    keys = [(0.0, [-20, 45, 60], [30, 250, 0]),
            (4.0, [-60, 40, 62], [34, 232, 0]),
            (8.0, [-85, 34, 66], [36, 215, 0]),
            (11.0, [-97, 30, 62], [38, 205, 0])]
    choices = [("Thief", "A CAR THIEF"), ("Spill", "A FUEL SPILL"), ("Jam", "A TRAFFIC JAM")]
    # The keys and the pad answer at once: the first arrow moves, the first Return or A answers.
    buttons = [button(n, t, bind("LevelCutscenePlay", "selectchoice"),
                      rt(Anchor.BOTTOM, (360, 120), (-400 + 400 * k, 90)), BUTTON if k else BUTTON_GOLD, 40,
                      text_color=NAVY if k == 0 else WHITE, first=k == 0, keysAtOnce=True)
               for k, (n, t) in enumerate(choices)]
    panel = node("WhatHappens", [stretch(), img(PANEL_DIM)], [
        node("Window", [rt(size=(1320, 520)), img(WHITE, PANEL)], [
            label("Heading", "WHAT HAPPENS NEXT?", 76, GOLD, Align.MIDDLE_CENTER, True,
                  rect=rt(Anchor.TOP_EDGE, (0, 120), (0, -90))),
            label("Body", "Something is going on at the Fuel Station. Your guess, officer?", 44, LIGHT,
                  Align.MIDDLE_CENTER, False, rect=rt(Anchor.MIDDLE_ROW, (-120, 120), (0, 30)))] + buttons)],
        active=False)
    W.json("templates/cutscenes/level3_cutscene.json", {
        "name": "Level3Cutscene",
        "components": [{"type": "LevelCutscenePlay", "fields": {"WhatHappens": ref(panel), "destroyTimer": 3}}],
        "children": [camera_rig(11.0, keys),
                     overlay("Control: all units, report to the Fuel Station. Traffic is held back for you.",
                             [panel])]})


FIREWORK_COLOURS = [["#ffd166ff", "#fca311ff", "#ffffffff"], ["#3a86ffff", "#c77dffff", "#e63946ff", "#2a9d8fff"]]


def fireworks():
    """Sparks bursting in turn over the upper half of the screen, on a surface of their own (no hits),
    over the play screens; shown by the congratulations screen as the mission's success effect."""
    shells = []
    spots = [[[-560, 200], [420, 250], [-120, 280], [650, 150], [-760, 60]],
             [[260, 180], [-420, 260], [760, 250], [-40, 140], [520, 40]]]
    for k in range(2):
        shells.append(node(f"Shells{k + 1}", [rt(Anchor.CENTRE, (10, 10)), {"type": "ParticleEmitter", "fields": {
            "burstCount": 90, "lifetime": 1.4, "lifetimeJitter": 0.2, "speed": 620, "speedJitter": 0.08,
            "direction": 90, "spread": 180, "gravity": [0, -220, 0], "drag": 2.4, "size": [10, 10],
            "sizeJitter": 0.4, "spin": 0, "tumble": 0, "colours": FIREWORK_COLOURS[k], "seed": 11 + k,
            "sprite": "sprites/Dot.json", "bursts": 5, "burstInterval": 0.9, "burstOffsets": spots[k]}}]))
    shells[1]["components"][1]["fields"]["delay"] = 0.45  # between the bursts of the first
    W.json("templates/effects/fireworks.json", {
        "name": "Fireworks",
        "components": [stretch(), {"type": "Canvas", "fields": {"sortOrder": 15}},
                       {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080],
                                                           "matchWidthOrHeight": 0.5}}],
        "children": shells})


# ---------------------------------------------------------------- start and end cutscenes

def look(eye, at):
    """Euler angles (pitch down positive, heading from north) of a camera at `eye` facing `at`."""
    dx, dy, dz = (at[i] - eye[i] for i in range(3))
    heading = math.degrees(math.atan2(dx, dz)) % 360
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(heading, 2), 0]


def shot(keys):
    """Camera keys from (time, eye, target) triples."""
    return [(t, list(eye), look(eye, at)) for t, eye, at in keys]


def ahead(x, z, heading, metres):
    h = math.radians(heading)
    return [round(x + math.sin(h) * metres, 2), 0, round(z + math.cos(h) * metres, 2)]


def vehicle(name, model, length, path, heading):
    """A vehicle model driving (time, position) keys at a fixed heading; no physics, no controls."""
    keys = [(t, p, [0, heading, 0]) for t, p in path]
    return {"name": name, "position": path[0][1], "rotation": [0, heading, 0],
            "components": [flight(length, keys)],
            "children": [{"name": "Model", "template": f"templates/vehicles/models/{model}.json"}]}


def skip_button():
    """Inactive in the template: the handler shows it after half a second of game time. One press
    of Return, A, Escape or B presses it."""
    b = button("Skip", "SKIP  >>", bind("CutSceneHandler", "DestroyImediately"),
               rt(Anchor.TOP_RIGHT, (280, 90), (-175, -65)), BUTTON, 40, first=True, back=True, keysAtOnce=True)
    b["active"] = False
    return b


def link_readout(counter):
    """A radio link counting to 100 % in the top bar, by a frame counter."""
    pct = label("Percent", "1%", 36, GOLD, Align.MIDDLE_RIGHT, True,
                rect=rt(Anchor.TOP_RIGHT, (160, 80), (-400, -25), Pivot.TOP_RIGHT))
    pct["components"].append({"type": counter, "fields": {"percentageText": ref(pct)}})
    return [label("Link", "DISPATCH LINK", 30, LIGHT, Align.MIDDLE_RIGHT, True,
                  rect=rt(Anchor.TOP_RIGHT, (360, 80), (-570, -25), Pivot.TOP_RIGHT)), pct]


def handled(name, timer, length, keys, caption, vehicles, linger=0):
    """With `linger` (an end cutscene), the bars and caption go when the timer hands over to the
    congratulations screen, and the camera drifts on under it for `linger` seconds."""
    skip = skip_button()
    bars = overlay(caption, link_readout("LoadingPanel") + [skip])
    comps = [{"type": "CutSceneHandler", "fields": {"destroyTimer": timer, "Skip": ref(skip)}}]
    if linger:
        comps.append({"type": "Animator", "fields": {"states": [{"name": "Bars", "length": timer, "tracks": [
            {"path": "Overlay", "property": "active", "keys": [{"time": 0, "value": [1, 0, 0]},
                                                              {"time": timer, "value": [0, 0, 0]}]}]}]}})
    return {"name": name, "components": comps,
            "children": [camera_rig(length + linger, keys)] + vehicles + [bars]}


def config_poses():
    with open(os.path.join(CONTENT, "config.json")) as f:
        opts = json.load(f)["gameOptions"]
    return opts["InitialPosition"], opts["InitialRotation"]


START_TIMER = 12  # real seconds; the skip button ends them sooner
END_TIMER = 8
END_LINGER = 5  # game seconds an end cutscene stays under the congratulations screen


def level4_start(spawn, heading):
    # Ground level 4: the evidence truck rolls up to the spawn point in the south and the camera
    # comes down from over the airport road to sit behind it.
    x, _, z = spawn
    truck = vehicle("EvidenceTruck", "truck_box", 10, [(0, ahead(x, z, heading, -40)), (10, [x, 0, z])], heading)
    escort = vehicle("Escort", "sedan", 10, [(0, ahead(x + 3.5, z, heading, -18)), (10, ahead(x + 3.5, z, heading, 26))],
                     heading)
    keys = shot([(0, (x + 60, 70, z - 90), (x, 0, z + 40)),
                 (5, (x + 25, 22, z - 55), (x, 0, z - 15)),
                 (10, (x + 6, 6, z - 16), (x, 1, z + 8))])
    return handled("Level4Start", START_TIMER, 10, keys,
                   "Control: evidence for the City Center Police Station. Bring the truck in, officer.",
                   [truck, escort])


def level8_start(spawn, heading):
    # Ground level 8: a look far north over the open land to the Country Side Parking, a turn
    # round over the city, and down the avenue onto the truck coming up to the spawn point.
    x, _, z = spawn
    truck = vehicle("Truck", "truck_flatbed", 10, [(0, ahead(x, z, heading, -30)), (10, [x, 0, z])], heading)
    passing = vehicle("Traffic", "hatchback", 10, [(0, ahead(x - 3.5, z, heading, 60)), (10, ahead(x - 3.5, z, heading, -40))],
                      (heading + 180) % 360)
    keys = shot([(0, (60, 80, 330), (40, 0, 412)),
                 (4, (30, 70, 160), (x, 0, z + 120)),
                 (10, (x - 6, 7, z + 24), (x, 1, z - 4))])
    return handled("Level8Start", START_TIMER, 10, keys,
                   "Control: a long run north to the Country Side Parking today. Take the truck, officer.",
                   [truck, passing])


def level5_end():
    # Ground level 5 ends at Central Parking: the protocol car pulls in, the camera circles it.
    cx, cz = -18.5, 206
    car = vehicle("Protocol", "protocol", 6, [(0, [cx, 0, cz - 30]), (6, [cx, 0, cz - 2])], 0)
    keys = shot([(0, (cx + 30, 18, cz - 30), (cx, 0, cz - 10)),
                 (4, (cx + 28, 12, cz + 12), (cx, 0, cz - 2)),
                 (8, (cx - 8, 20, cz + 30), (cx, 0, cz)),
                 (8 + END_LINGER, (cx - 30, 28, cz + 10), (cx, 0, cz))])
    return handled("Level5End", END_TIMER, 8, keys, "Control: the guests are safe. Well driven, officer.", [car],
                   END_LINGER)


def level10_end():
    # Ground level 10 ends at the airport: the helicopter lifts off over the runway.
    ax, az = 0, -358
    heli = vehicle("Helicopter", "helicopter", 8 + END_LINGER,
                   [(0, [ax + 20, 0, az - 10]), (3, [ax + 20, 2, az - 10]), (8, [ax + 20, 40, az + 50]),
                    (8 + END_LINGER, [ax + 20, 70, az + 110])], 0)
    # The camera stays above the helicopter, so the airport and the city stand behind it.
    keys = shot([(0, (ax - 40, 12, az - 40), (ax + 20, 2, az - 10)),
                 (4, (ax - 35, 30, az - 30), (ax + 20, 8, az + 2)),
                 (8, (ax - 25, 62, az + 5), (ax + 20, 40, az + 50)),
                 (8 + END_LINGER, (ax - 20, 88, az + 45), (ax + 20, 70, az + 110))])
    return handled("Level10End", END_TIMER, 8, keys, "Control: every call answered today. Outstanding work, officer.",
                   [heli], END_LINGER)


def level_cutscenes():
    spawns, rotations = config_poses()
    made = {"level4_start": level4_start(spawns[3], rotations[3][1]),
            "level8_start": level8_start(spawns[7], rotations[7][1]),
            "level5_end": level5_end(), "level10_end": level10_end()}
    named = {p for pair in LEVEL_CUTSCENES.values() for p in pair if p}
    for name, data in made.items():
        path = W.json(f"templates/cutscenes/{name}.json", data)
        assert path in named, f"{path} is not in tools/level_cutscenes.py"


def skylines():
    """Three city skylines (dusk, day, night) for the loading screen's backdrop."""
    palettes = [((255, 170, 110), (90, 60, 140), (35, 30, 60)), ((150, 200, 240), (225, 238, 250), (60, 80, 110)),
                ((10, 18, 45), (40, 50, 95), (12, 14, 28))]
    heights = [38, 62, 45, 80, 52, 95, 70, 44, 58, 110, 66, 48, 84, 40, 72, 56, 100, 50, 64, 42]
    w, h = 320, 180
    for k, (top, low, town) in enumerate(palettes):
        def px(x, y, top=top, low=low, town=town, k=k):
            col = int(x * len(heights) / w)
            roof = h - heights[col]
            if y >= roof:
                lit = k != 1 and (x // 6 + y // 8 + col) % 5 == 0 and (x % 6) < 3 and (y % 8) < 4 and y > roof + 4
                return (250, 220, 120, 255) if lit else (*town, 255)
            f = y / h
            return (*(int(top[i] + (low[i] - top[i]) * f) for i in range(3)), 255)
        W.png(f"sprites/Skyline{k + 1}.png", w, h, px)


def generate(writer):
    global W
    W = writer
    level2()
    level3()
    level_cutscenes()
    fireworks()
    skylines()


if __name__ == "__main__":
    sys.exit(main(generate, "Writes the mid-level cutscenes."))
