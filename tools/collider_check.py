#!/usr/bin/env python3
"""Checks that every solid thing the generators draw has a collider covering it, so a camera that
keeps clear of colliders never shows the inside of a drawing: a drawn city part with no collider,
or a collider much smaller than its drawing, is a fault of the generator that made it.

Not held to it: thin props (poles, lamps, signs, trees: their drawings fade near the lens),
ground cover no higher than a kerb, flat marks, and the markers of mission zones (pads, rings,
badges, beacons) that vehicles pass through. Run by ctest ("collider_coverage");
python3 tools/collider_check.py prints what it finds and exits 1 on a fault."""
import math
import sys

# What a collider may fall short of its drawing by on any side: the lens keeps this much clear
# of colliders anyway (a window band proud of its wall by centimetres is covered).
SLACK = 0.1
# Parts whose top is no higher than this are ground cover (pavements, slabs, road marks).
GROUND_COVER = 0.3


def part_box(p):
    """The world axis-aligned box ((x0, x1), (y0, y1), (z0, z1)) of a city part."""
    w, h, d = p.size
    if p.yaw:
        a = math.radians(p.yaw)
        c, s = abs(math.cos(a)), abs(math.sin(a))
        w, d = w * c + d * s, w * s + d * c
    return tuple((p.pos[i] - e / 2, p.pos[i] + e / 2) for i, e in enumerate((w, h, d)))


def covers(outer, inner, slack=SLACK + 1e-6):
    return all(o[0] - slack <= i[0] and i[1] <= o[1] + slack for o, i in zip(outer, inner))


def city_faults(groups):
    """(group name, part, why) for each drawn part of the city that no collider covers."""
    faults = []
    for g in groups:
        solids = [part_box(p) for p in g.parts if p.solid]
        for p in g.parts:
            if p.kind == "plane" or p.solid or p.thin:
                continue
            box = part_box(p)
            if box[1][1] <= GROUND_COVER:
                continue
            if not any(covers(s, box) for s in solids):
                faults.append((g.name, p, "drawn with no collider covering it"))
    return faults


# Children of a mission template drawn as markers of a zone or a pick-up, never solid.
MARKER_NAMES = {"Coin", "Star", "StarBack", "Pad", "LineL", "LineR", "Mark", "Ramp", "Top", "Bottom", "Left",
                "Right", "Shaft", "HeadL", "HeadR", "Beacon", "EscortMarker"}
THIN_NAMES = {"Sign"}


def _collider_box(obj):
    for c in obj.get("components", []):
        if c["type"] == "BoxCollider" and not c.get("fields", {}).get("isTrigger"):
            f = c.get("fields", {})
            centre, size = f.get("center", [0, 0, 0]), f.get("size", [1, 1, 1])
            return tuple((centre[i] - size[i] / 2, centre[i] + size[i] / 2) for i in range(3))
    return None


def mission_faults(template, model_sizes):
    """(object name, why) for each drawn object of a mission template that no collider covers:
    a shown model (a waiting truck) whose body collider is much smaller than the model, or a drawn
    solid prop with none."""
    faults = []

    def visit(obj, marker):
        name = obj.get("name", "")
        box = _collider_box(obj)
        for child in obj.get("children", []):
            child_model = child.get("template", "")
            # A driven vehicle's body box is its handling's (mirrors and cabin tops stand a little
            # out of it); a model on show is held to its drawing.
            driven = any(c["type"] == "Rigidbody" for c in obj.get("components", []))
            if child_model.startswith("templates/vehicles/models/") and box is not None and not driven:
                key = child_model.rsplit("/", 1)[1][:-5]
                size = model_sizes.get(key, {}).get("size")
                if size:
                    w, h, l = size
                    drawn = ((-w / 2, w / 2), (0, h), (-l / 2, l / 2))
                    if not covers(box, drawn):
                        faults.append((f"{name}/{child.get('name', '')}",
                                       f"collider {box} much smaller than the model's {drawn}"))
        drawn_here = any(c["type"] == "MeshRenderer" for c in obj.get("components", []))
        is_zone = any(c["type"] == "BoxCollider" and c.get("fields", {}).get("isTrigger")
                      for c in obj.get("components", []))
        if drawn_here and box is None and not marker and name not in MARKER_NAMES | THIN_NAMES:
            faults.append((name, "drawn with no collider"))
        for child in obj.get("children", []):
            visit(child, marker or is_zone or name in ("Confetti", "GuidanceArrow"))

    visit(template, False)
    return faults


def main():
    import make_city
    import make_missions
    _, _, _, groups = make_city.city_layout(make_city.PRESETS["city"])
    problems = [f"city {g}: {p.kind} {p.colour} at {tuple(round(c, 2) for c in p.pos)} size "
                f"{tuple(round(c, 2) for c in p.size)}: {why}" for g, p, why in city_faults(groups)]
    sizes = make_city.model_sizes()
    ground, air = make_missions.build()
    for m in ground + air:
        problems += [f"mission {m.name}: {n}: {why}" for n, why in mission_faults(m.template(), sizes)]
    for line in problems:
        print(line)
    print(f"{len(problems)} drawn solid things without a collider covering them")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
