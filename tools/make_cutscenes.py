#!/usr/bin/env python3
"""Writes the mid-level cutscenes (templates/cutscenes/): a camera flying a keyframed path over the
city, letterbox bars and a caption; the second one stops on a question panel with choice buttons.
Also the fireworks a mission can show as its success effect (templates/effects/fireworks.json).

python3 tools/make_cutscenes.py [--out DIR]   (default: the repository's content/)
Both are instantiated at the top level by the mission's cutscene zone; positions are world
positions of the city of tools/make_city.py."""
import sys

from content_writer import Align, Anchor, Pivot, Writer, main, ref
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
    buttons = [button(n, t, bind("LevelCutscenePlay", "selectchoice"),
                      rt(Anchor.BOTTOM, (360, 120), (-400 + 400 * k, 90)), BUTTON if k else BUTTON_GOLD, 40,
                      text_color=NAVY if k == 0 else WHITE)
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


def generate(writer):
    global W
    W = writer
    level2()
    level3()
    fireworks()


if __name__ == "__main__":
    sys.exit(main(generate, "Writes the mid-level cutscenes."))
