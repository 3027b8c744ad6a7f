#!/usr/bin/env python3
"""Writes the vehicle test track, content/scenes/test_track.json: flat ground, a painted
route from the start (origin, facing north) with a right and a left turn to a target pad,
a few crates, a ramp, a "ReFuel" pad, the skidmarks manager and, east of the route, the
airfield (helicopter start pad, three rings, landing pad). Used by tests, benchmarks and
pictures. python3 tools/make_test_track.py [--out DIR]   (default: the repository's content/)"""
import sys

from content_writer import Writer, main

def box(name, pos, size, colour, collider=True, rot=None, tag=None, static=True):
    o = {"name": name, "static": static, "position": pos, "scale": size,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "colour": colour}}]}
    if rot:
        o["rotation"] = rot
    if tag:
        o["tag"] = tag
    if collider:
        o["components"].append({"type": "BoxCollider"})
    return o

def zone(name, tag, pos, size, pad_colour, behaviours=()):
    # The trigger is a child of the pad, so the painted pad shows where it is.
    z = {"name": name, "tag": tag, "position": pos,
         "components": [{"type": "BoxCollider", "fields": {"size": size, "isTrigger": True}}]
         + [{"type": b} for b in behaviours],
         "children": [box(name + "Pad", [0, -pos[1] + 0.02, 0], [size[0], 0.04, size[2]], pad_colour,
                          collider=False)]}
    return z

ROAD = "#4a4f57ff"
AIRFIELD = [110, 0, -100]
LINE = "#f2f2f2ff"
objects = [
    {"name": "Sun", "rotation": [50, -30, 0],
     "components": [{"type": "Light", "fields": {"type": "directional", "colour": "#fff4e0", "intensity": 0.9}}]},
    # An overview for pictures of the track alone; a spawned vehicle's camera draws over it.
    {"name": "OverviewCamera", "position": [25, 90, -40], "rotation": [55, 0, 0],
     "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "farClip": 600, "depth": -1,
                                                    "clearColour": "#87b5e0"}}]},
    # Wide enough that the edge stays out of sight from the airfield's sky too.
    box("Ground", [40, -0.5, 60], [800, 1, 800], "#6f8f5aff"),
    # The route: north 70 m, right onto the east road for 50 m, left and north to the target.
    box("RoadNorth", [0, 0.01, 35], [9, 0.02, 80], ROAD, collider=False),
    box("RoadEast", [25, 0.011, 70], [59, 0.02, 9], ROAD, collider=False),
    box("RoadNorth2", [50, 0.012, 95], [9, 0.02, 59], ROAD, collider=False),
    box("LineNorth", [0, 0.025, 30], [0.25, 0.02, 60], LINE, collider=False),
    box("LineEast", [25, 0.026, 70], [36, 0.02, 0.25], LINE, collider=False),
    box("LineNorth2", [50, 0.027, 98], [0.25, 0.02, 40], LINE, collider=False),
    box("StartLine", [0, 0.03, 3], [9, 0.02, 0.6], LINE, collider=False),
    # Crates to bump into, beside the route.
    box("Crate0", [-9, 1, 24], [2, 2, 2], "#a0703cff"),
    box("Crate1", [-9, 1, 27], [2, 2, 2], "#a0703cff"),
    box("Crate2", [-9, 3, 25.5], [2, 2, 2], "#8a5e30ff"),
    box("Crate3", [12, 0.75, 50], [1.5, 1.5, 1.5], "#a0703cff"),
    box("Wall", [25, 1, 84], [30, 2, 1], "#b9b2a6ff"),
    # A ramp west of the route, climbing northwards to 2.9 m.
    box("Ramp", [-30, 1.2, 40], [7, 0.4, 14], "#9aa3abff", rot=[-12, 0, 0]),
    box("RampTop", [-30, 1.45, 52.7], [7, 2.9, 12], "#9aa3abff"),
    zone("FuelPad", "ReFuel", [-18, 1.5, 8], [6, 3, 8], "#e3b51eff"),
    zone("Target", "Finish", [50, 1.5, 118], [12, 3, 12], "#2ecc71ff", behaviours=["ZoneCounter"]),
    {"name": "Skidmarks", "components": [{"type": "Skidmarks"}]},
    # The helicopter course, clear of the car route: its start pad at AIRFIELD, the rings
    # north of it, the landing pad 58 m east and 268 m north of the start.
    {"name": "Airfield", "template": "templates/test_track/airfield.json", "position": AIRFIELD},
]



def generate(w: Writer):
    w.json("scenes/test_track.json", {"name": "test_track", "objects": objects}, indent=1)


if __name__ == "__main__":
    sys.exit(main(generate, __doc__.splitlines()[0]))
