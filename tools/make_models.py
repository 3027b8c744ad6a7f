#!/usr/bin/env python3
"""Builds the vehicle models: low-poly, flat-shaded, vertex-coloured glTF 2.0 binaries.

Writes, under the output folder (default: the repository's content/):
  models/*.glb                          one mesh per body, wheel, rotor and siren lens
  models/dimensions.json                what the physics reads: chassis box, wheels, rotors
  templates/vehicles/models/<name>.json the model template each vehicle instances as "Model"
  scenes/models_*.json                  picture scenes of the models (tools/screenshots.sh)

Vehicle space: +Z forward, +X right, Y up; the origin on the ground under the vehicle's
centre, wheels touching y = 0. Every wheel object sits at its hub (spin about local X, steer
about local Y); rotors at their hub (spin about local Y). The output is the same byte for
byte on every run: tests/tools compare it with what is committed.

Usage: tools/make_models.py [OUTPUT_DIR]
"""
import json
import math
import os
import struct
import sys

# ---------------------------------------------------------------------------------------------
# Colours (linear 0..1 as written into COLOR_0).


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


WHITE = rgb("#f2f4f7")
POLICE_BLUE = rgb("#1d3f9e")
NAVY = rgb("#16213e")
BLACK = rgb("#1b1c20")
CHARCOAL = rgb("#33363d")
GLASS = rgb("#2a3b52")
CHROME = rgb("#b9c0c9")
TYRE = rgb("#1a1a1a")
RIM = rgb("#9aa1ab")
HUB = rgb("#3c4048")
HEADLIGHT = rgb("#fff4c8")
TAILLIGHT = rgb("#c8141e")
STEEL = rgb("#7d858f")
DECK = rgb("#5a5f66")
YELLOW = rgb("#f2c230")
LENS = rgb("#ffffff")


# ---------------------------------------------------------------------------------------------
# Geometry in engine space. Faces are flat: each polygon gets its own vertices and normal.


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalise(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 0 else (0.0, 1.0, 0.0)


def centroid(points):
    s = (0.0, 0.0, 0.0)
    for p in points:
        s = add(s, p)
    return scale(s, 1.0 / len(points))


def rot_y(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


class Mesh:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.colours = []
        self.indices = []
        # Texture coordinates per vertex, None for a vertex without (see glb); all None: untextured.
        self.uvs = []
        self._seen = {}

    def _vertex(self, p, n, c, uv=None):
        key = tuple(round(v, 5) for v in (*p, *n, *c, *(uv or ())))
        i = self._seen.get(key)
        if i is None:
            i = len(self.positions)
            self._seen[key] = i
            self.positions.append(tuple(round(v, 5) for v in p))
            self.normals.append(tuple(round(v, 5) for v in n))
            self.colours.append(c)
            self.uvs.append(tuple(round(v, 5) for v in uv) if uv else None)
        return i

    def textured(self):
        return any(uv is not None for uv in self.uvs)

    def polygon(self, points, colour, inside, uvs=None):
        """A flat convex polygon facing away from the point `inside`; `uvs`, one a point, textures it."""
        keep = [i for i, q in enumerate(points) if dot(sub(q, points[i - 1]), sub(q, points[i - 1])) > 1e-12]
        points = [points[i] for i in keep]
        uvs = [uvs[i] for i in keep] if uvs else [None] * len(points)
        if len(points) < 3:
            return
        # Newell's normal: robust for any convex polygon.
        n = (0.0, 0.0, 0.0)
        for i, a in enumerate(points):
            b = points[(i + 1) % len(points)]
            n = add(n, ((a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1])))
        if dot(n, n) < 1e-12:
            return
        n = normalise(n)
        if dot(n, sub(centroid(points), inside)) < 0:
            points = list(reversed(points))
            uvs = list(reversed(uvs))
            n = scale(n, -1)
        ids = [self._vertex(p, n, colour, uv) for p, uv in zip(points, uvs)]
        # Engine front faces wind so that cross(b - a, c - a) points inwards; the points run
        # the other way round the outward normal, so each fan triangle is written reversed.
        for k in range(1, len(ids) - 1):
            self.indices += [ids[0], ids[k + 1], ids[k]]

    def triangles(self):
        return len(self.indices) // 3

    def extend(self, other):
        for t in range(0, len(other.indices), 3):
            ids = [self._vertex(other.positions[i], other.normals[i], other.colours[i], other.uvs[i])
                   for i in other.indices[t:t + 3]]
            self.indices += ids


def hexa(mesh, corners, colour, faces=None):
    """Eight corners: bottom rear-left, rear-right, front-right, front-left, then the same on
    top. `faces` overrides colours by face name: bottom, top, left, right, front, back."""
    faces = faces or {}
    b, t = corners[:4], corners[4:]
    inside = centroid(corners)
    quads = {
        "bottom": [b[0], b[1], b[2], b[3]],
        "top": [t[0], t[1], t[2], t[3]],
        "left": [b[0], b[3], t[3], t[0]],
        "right": [b[1], b[2], t[2], t[1]],
        "front": [b[3], b[2], t[2], t[3]],
        "back": [b[0], b[1], t[1], t[0]],
    }
    for name in ("bottom", "top", "left", "right", "front", "back"):
        if faces.get(name) == "none":
            continue
        mesh.polygon(quads[name], faces.get(name, colour), inside)


def block(mesh, x0, x1, y0, y1, z0, z1, colour, faces=None):
    hexa(mesh, [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1),
                (x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], colour, faces)


def tapered(mesh, y0, y1, bottom, top, colour, faces=None):
    """A box whose top rectangle differs from its bottom one: each is (half width, z rear, z front)."""
    hw0, r0, f0 = bottom
    hw1, r1, f1 = top
    hexa(mesh, [(-hw0, y0, r0), (hw0, y0, r0), (hw0, y0, f0), (-hw0, y0, f0),
                (-hw1, y1, r1), (hw1, y1, r1), (hw1, y1, f1), (-hw1, y1, f1)], colour, faces)


def prism_x(mesh, profile, x0, x1, colour, side_colour=None, edge_colours=None):
    """A convex side profile [(z, y), ...] extruded from x0 to x1."""
    left = [(x0, y, z) for z, y in profile]
    right = [(x1, y, z) for z, y in profile]
    inside = centroid(left + right)
    mesh.polygon(left, side_colour or colour, inside)
    mesh.polygon(right, side_colour or colour, inside)
    for i in range(len(profile)):
        j = (i + 1) % len(profile)
        c = (edge_colours or {}).get(i, colour)
        mesh.polygon([left[i], left[j], right[j], right[i]], c, inside)


def cylinder(mesh, axis, centre, radius, half, sides, colour, cap_colour=None, phase=0.0):
    """A prism of `sides` around `axis` ("x", "y" or "z")."""
    def point(a, h):
        u, v = radius * math.cos(a), radius * math.sin(a)
        if axis == "x":
            return (centre[0] + h, centre[1] + u, centre[2] + v)
        if axis == "y":
            return (centre[0] + u, centre[1] + h, centre[2] + v)
        return (centre[0] + u, centre[1] + v, centre[2] + h)

    angles = [phase + 2 * math.pi * k / sides for k in range(sides)]
    lo = [point(a, -half) for a in angles]
    hi = [point(a, half) for a in angles]
    mesh.polygon(lo, cap_colour or colour, centre)
    mesh.polygon(hi, cap_colour or colour, centre)
    for k in range(sides):
        j = (k + 1) % sides
        mesh.polygon([lo[k], lo[j], hi[j], hi[k]], colour, centre)


def beam(mesh, a, b, half_x, half_t, colour):
    """A bar in the YZ plane from point a to point b (x from -half_x to half_x), half_t thick."""
    d = normalise(sub(b, a))
    n = (0.0, -d[2], d[1])
    off = scale(n, half_t)
    p = [sub(a, off), add(a, off), add(b, off), sub(b, off)]
    corners = [(-half_x, p[0][1], p[0][2]), (half_x, p[0][1], p[0][2]), (half_x, p[3][1], p[3][2]),
               (-half_x, p[3][1], p[3][2]), (-half_x, p[1][1], p[1][2]), (half_x, p[1][1], p[1][2]),
               (half_x, p[2][1], p[2][2]), (-half_x, p[2][1], p[2][2])]
    hexa(mesh, corners, colour)


# ---------------------------------------------------------------------------------------------
# Parts shared by the models.


def wheel(radius, width, sides=10, rim=RIM):
    m = Mesh()
    cylinder(m, "x", (0, 0, 0), radius, width / 2, sides, TYRE)
    # The rims: a disc just outside each side wall (both sides, so one mesh fits left and right).
    for s in (-1, 1):
        x = s * (width / 2 + 0.006)
        ring = [(x, radius * 0.62 * math.cos(2 * math.pi * k / sides), radius * 0.62 * math.sin(2 * math.pi * k / sides))
                for k in range(sides)]
        m.polygon(ring, rim, (0.0, 0.0, 0.0))
        # Five flat spokes just proud of the rim, dark between them, so the wheel reads as alloy.
        for k in range(5):
            a = 2 * math.pi * k / 5
            ca, sa = math.cos(a), math.sin(a)
            r0, r1, half = radius * 0.2, radius * 0.6, radius * 0.07
            pts = [(r0 * ca - half * sa, r0 * sa + half * ca), (r1 * ca - half * sa, r1 * sa + half * ca),
                   (r1 * ca + half * sa, r1 * sa - half * ca), (r0 * ca + half * sa, r0 * sa - half * ca)]
            xo = x + s * 0.004
            m.polygon([(xo, y, z) for y, z in pts], CHROME, (0.0, 0.0, 0.0))
    # A five-sided hub, so that a turning wheel is seen to turn.
    cylinder(m, "x", (0, 0, 0), radius * 0.26, width / 2 + 0.02, 5, HUB)
    return m


def siren_lens():
    m = Mesh()
    block(m, -0.24, 0.24, -0.065, 0.065, -0.12, 0.12, LENS)
    return m


def rotor(radius, blades=3):
    m = Mesh()
    cylinder(m, "y", (0, 0, 0), 0.45, 0.3, 8, CHARCOAL)
    for k in range(blades):
        angle = 360.0 * k / blades
        chord, thick = 0.32, 0.05
        corners = [(-chord, -thick, 0.3), (chord, -thick, 0.3), (chord, -thick, radius), (-chord, -thick, radius),
                   (-chord, thick, 0.3), (chord, thick, 0.3), (chord, thick, radius), (-chord, thick, radius)]
        hexa(m, [rot_y(c, angle) for c in corners], BLACK)
        tip = [(-chord, -thick - 0.002, radius - 0.5), (chord, -thick - 0.002, radius - 0.5),
               (chord, -thick - 0.002, radius), (-chord, -thick - 0.002, radius),
               (-chord, thick + 0.002, radius - 0.5), (chord, thick + 0.002, radius - 0.5),
               (chord, thick + 0.002, radius), (-chord, thick + 0.002, radius)]
        hexa(m, [rot_y(c, angle) for c in tip], YELLOW)
    return m


def light_bar(m, y, z, half_width=0.6):
    """The light bar's black base on a roof at height y; the lenses are separate objects."""
    block(m, -half_width + 0.05, half_width - 0.05, y, y + 0.06, z - 0.16, z + 0.16, BLACK)
    # Chrome end caps and a white takedown lamp front and back between the lenses, all within
    # the base's height (the body's size sizes the traffic's colliders).
    for s in (-1, 1):
        x0, x1 = sorted((s * (half_width - 0.05), s * (half_width + 0.01)))
        block(m, x0, x1, y, y + 0.06, z - 0.17, z + 0.17, CHROME)
        block(m, -0.09, 0.09, y + 0.01, y + 0.05, min(z + s * 0.16, z + s * 0.17), max(z + s * 0.16, z + s * 0.17),
              HEADLIGHT)
    return [(-half_width / 2, y + 0.06 + 0.065, z), (half_width / 2, y + 0.06 + 0.065, z)]


# ---------------------------------------------------------------------------------------------
# Cars: a lower body extruded from its side profile, a glass cabin with its roof, and the
# livery, bumpers and lights on top.


def car_body(p):
    m = Mesh()
    L, W = p["length"], p["width"]
    hw = W / 2
    zr, zf = -L / 2, L / 2
    y0, belt = p["sill"], p["belt"]
    body, lower = p["body"], p.get("lower", p["body"])
    profile = [(zr, y0), (zf, y0), (zf, p["nose_y"]), (zf - p["nose"], belt), (zr + p["tail"], belt),
               (zr, p["tail_y"])]
    # The lower body in two colours when the livery splits it along its length.
    split = p.get("split_y")
    if split:
        lo = [(zr, y0), (zf, y0), (zf, min(split, p["nose_y"])), (zr, min(split, p["tail_y"]))]
        prism_x(m, lo, -hw, hw, lower, edge_colours={0: CHARCOAL})
        hi = [(zr, split), (zf, split), (zf, p["nose_y"]), (zf - p["nose"], belt), (zr + p["tail"], belt),
              (zr, p["tail_y"])]
        prism_x(m, hi, -hw, hw, body)
    else:
        prism_x(m, profile, -hw, hw, body, edge_colours={0: CHARCOAL})

    # Cabin: glass all round, the roof in the roof colour.
    c = p["cabin"]
    roof = p.get("roof", body)
    tapered(m, belt, c["roof"], (hw - c["inset0"], c["r0"], c["f0"]), (hw - c["inset1"], c["r1"], c["f1"]), GLASS,
            {"top": roof, "bottom": "none"})
    # Pillars between the windscreen and the side windows read as a frame.
    for s in (-1, 1):
        x_in = s * (hw - c["inset0"] - 0.001)
        x_up = s * (hw - c["inset1"] - 0.001)
        mid_b = (c["r0"] + c["f0"]) / 2 + c.get("pillar", 0.0)
        mid_t = (c["r1"] + c["f1"]) / 2 + c.get("pillar", 0.0)
        hexa(m, [(x_in - s * 0.02, belt, mid_b - 0.05), (x_in + s * 0.005, belt, mid_b - 0.05),
                 (x_in + s * 0.005, belt, mid_b + 0.05), (x_in - s * 0.02, belt, mid_b + 0.05),
                 (x_up - s * 0.02, c["roof"], mid_t - 0.05), (x_up + s * 0.005, c["roof"], mid_t - 0.05),
                 (x_up + s * 0.005, c["roof"], mid_t + 0.05), (x_up - s * 0.02, c["roof"], mid_t + 0.05)], roof)

    # Livery pieces lie a few millimetres proud of the panels they cover.
    for s in (-1, 1):
        o = s * (hw + 0.004)
        i = s * (hw - 0.01)
        for band in p.get("side_bands", []):
            z0, z1, b0, b1, colour = band
            block(m, min(o, i), max(o, i), b0, b1, z0, z1, colour, {"top": "none", "bottom": "none"})
    for stripe in p.get("top_stripes", []):
        x0, x1, z0, z1, colour = stripe
        block(m, x0, x1, belt, belt + 0.006, z0, z1, colour, {"bottom": "none"})
        block(m, x0, x1, c["roof"], c["roof"] + 0.006, c["r1"], c["f1"], colour, {"bottom": "none"})

    # Bumpers, grille and lights.
    bumper = p.get("bumper", CHARCOAL)
    block(m, -hw - 0.02, hw + 0.02, y0 - 0.02, y0 + 0.2, zf - 0.1, zf + 0.06, bumper)
    block(m, -hw - 0.02, hw + 0.02, y0 - 0.02, y0 + 0.2, zr - 0.06, zr + 0.1, bumper)
    front_top = p["nose_y"]
    block(m, -0.35, 0.35, y0 + 0.22, front_top - 0.06, zf - 0.02, zf + 0.015, p.get("grille", BLACK))
    for s in (-1, 1):
        block(m, s * (hw - 0.38), s * (hw - 0.08), front_top - 0.17, front_top - 0.04, zf - 0.02, zf + 0.02, HEADLIGHT)
        block(m, s * (hw - 0.34), s * (hw - 0.06), p["tail_y"] - 0.2, p["tail_y"] - 0.06, zr - 0.02, zr + 0.02,
              TAILLIGHT)
        # Mirrors.
        zm = c["f0"] - 0.15
        block(m, s * hw, s * (hw + 0.14), belt + 0.05, belt + 0.17, zm - 0.1, zm, p.get("mirror", body))
    # A number plate over the rear bumper.
    block(m, -0.26, 0.26, y0 + 0.25, y0 + 0.37, zr - 0.025, zr - 0.015, YELLOW if not p.get("siren", True) else WHITE)
    # A police car's dark arches over the wheels, a few millimetres proud of the sides.
    radius = p.get("radius")
    if radius and p.get("siren", True):
        for zw in (p["wheelbase"] / 2 + p.get("axle_shift", 0.0), -p["wheelbase"] / 2 + p.get("axle_shift", 0.0)):
            for s in (-1, 1):
                o, i = s * (hw + 0.006), s * (hw - 0.01)
                block(m, min(o, i), max(o, i), radius + 0.02, radius + 0.12, zw - radius - 0.08, zw + radius + 0.08,
                      CHARCOAL, {"bottom": "none"})
    # A police car's push bar across the grille, no further forward than the bumper.
    if p.get("siren", True):
        for s in (-1, 1):
            block(m, s * 0.42 - 0.04, s * 0.42 + 0.04, y0 + 0.2, front_top - 0.02, zf + 0.02, zf + 0.06, BLACK)
        block(m, -0.5, 0.5, front_top - 0.12, front_top - 0.05, zf + 0.02, zf + 0.06, BLACK)
    if p.get("spoiler"):
        block(m, -hw + 0.1, hw - 0.1, belt + 0.18, belt + 0.24, zr + 0.05, zr + 0.3, body)
        for s in (-1, 1):
            block(m, s * 0.55 - 0.04, s * 0.55 + 0.04, belt, belt + 0.18, zr + 0.12, zr + 0.22, BLACK)
    sirens = []
    if p.get("siren", True):
        sirens = light_bar(m, c["roof"], (c["r1"] + c["f1"]) / 2 + p.get("bar_z", 0.0), p.get("bar_half", 0.6))
    for s in p.get("flags", []):
        block(m, s * (hw - 0.25) - 0.01, s * (hw - 0.25) + 0.01, belt, belt + 0.35, zf - 0.75, zf - 0.73, CHROME)
        block(m, s * (hw - 0.25) - 0.005, s * (hw - 0.25) + 0.005, belt + 0.2, belt + 0.35, zf - 0.98, zf - 0.74,
              POLICE_BLUE if s < 0 else TAILLIGHT)
    return m, sirens


def car(name, p):
    body, sirens = car_body(p)
    hw = p["width"] / 2
    track = hw - p["wheel_width"] / 2 - 0.005
    wheels = {
        "WheelFL": (-track, p["radius"], p["wheelbase"] / 2 + p.get("axle_shift", 0.0)),
        "WheelFR": (track, p["radius"], p["wheelbase"] / 2 + p.get("axle_shift", 0.0)),
        "WheelRL": (-track, p["radius"], -p["wheelbase"] / 2 + p.get("axle_shift", 0.0)),
        "WheelRR": (track, p["radius"], -p["wheelbase"] / 2 + p.get("axle_shift", 0.0)),
    }
    return {
        "name": name,
        "kind": "car",
        "title": p["title"],
        "body": body,
        "wheel_mesh": p["wheel_mesh"],
        "wheel": (p["radius"], p["wheel_width"]),
        "wheels": wheels,
        "sirens": sirens,
        "chassis": chassis(p["width"], p["sill"], p["belt"], p["length"]),
    }


def chassis(width, bottom, top, length):
    """The box the physics uses: centre and half extents."""
    return {"centre": [0.0, round((bottom + top) / 2, 4), 0.0],
            "halfExtents": [round(width / 2, 4), round((top - bottom) / 2, 4), round(length / 2, 4)]}


CARS = {
    # Slot 0: a white saloon with a blue band and black bumpers.
    "sedan": dict(title="police saloon", length=4.6, width=1.8, radius=0.34, wheel_width=0.24, wheelbase=2.72,
                  wheel_mesh="wheel_car", sill=0.3, belt=0.92, nose_y=0.76, tail_y=0.86, nose=0.55, tail=0.3,
                  body=WHITE, cabin=dict(r0=-1.45, f0=0.95, r1=-1.05, f1=0.25, roof=1.43, inset0=0.05, inset1=0.18),
                  side_bands=[(-2.3, 2.3, 0.52, 0.7, POLICE_BLUE)], top_stripes=[]),
    # Slot 1: a black SUV with white doors.
    "suv": dict(title="police SUV", length=4.8, width=1.96, radius=0.38, wheel_width=0.27, wheelbase=2.86,
                wheel_mesh="wheel_suv", sill=0.42, belt=1.12, nose_y=0.98, tail_y=1.08, nose=0.4, tail=0.08,
                body=BLACK, roof=WHITE, cabin=dict(r0=-2.3, f0=0.85, r1=-2.22, f1=0.2, roof=1.84, inset0=0.05,
                                                   inset1=0.14, pillar=-0.3),
                side_bands=[(-1.25, 0.95, 0.5, 1.1, WHITE)], top_stripes=[], bar_half=0.66),
    # Slot 2: a low blue sports car with white stripes over it and a spoiler.
    "sports": dict(title="police sports car", length=4.5, width=1.9, radius=0.34, wheel_width=0.27, wheelbase=2.62,
                   wheel_mesh="wheel_sport", sill=0.24, belt=0.76, nose_y=0.54, tail_y=0.74, nose=0.8, tail=0.2,
                   body=POLICE_BLUE, cabin=dict(r0=-1.25, f0=0.55, r1=-0.8, f1=-0.12, roof=1.17, inset0=0.08,
                                                inset1=0.26),
                   side_bands=[(-2.25, 2.25, 0.36, 0.44, WHITE)],
                   top_stripes=[(-0.28, -0.12, -2.25, 2.25, WHITE), (0.12, 0.28, -2.25, 2.25, WHITE)],
                   spoiler=True, bar_half=0.5, grille=CHARCOAL, rim=CHARCOAL),
    # Slot 3: a blue-and-white hatchback, short and tall.
    "hatchback": dict(title="police hatchback", length=4.0, width=1.76, radius=0.32, wheel_width=0.23, wheelbase=2.5,
                      wheel_mesh="wheel_small", sill=0.3, belt=0.95, nose_y=0.78, tail_y=0.96, nose=0.5, tail=0.04,
                      body=WHITE, lower=POLICE_BLUE, split_y=0.66,
                      cabin=dict(r0=-1.94, f0=0.78, r1=-1.84, f1=0.02, roof=1.55, inset0=0.05, inset1=0.15),
                      side_bands=[(-2.0, 2.0, 0.66, 0.7, YELLOW)], top_stripes=[]),
    # The protocol car: a long dark limousine with chrome, two flags and no siren.
    "protocol": dict(title="protocol limousine", length=5.9, width=1.96, radius=0.36, wheel_width=0.25,
                     wheelbase=3.7, wheel_mesh="wheel_limo", sill=0.3, belt=0.95, nose_y=0.84, tail_y=0.9, nose=0.6,
                     tail=0.4, body=rgb("#101318"), siren=False, grille=CHROME, bumper=CHROME, mirror=BLACK,
                     cabin=dict(r0=-1.85, f0=1.2, r1=-1.45, f1=0.55, roof=1.47, inset0=0.05, inset1=0.16),
                     side_bands=[(-2.95, 2.95, 0.58, 0.61, CHROME)], top_stripes=[], flags=[-1, 1]),
}


# ---------------------------------------------------------------------------------------------
# Trucks: a cab at the front, a chassis, a load behind it.


def truck(name, p):
    m = Mesh()
    W = 2.44
    hw = W / 2
    r = 0.5
    cab, trim = p["cab"], p.get("trim", POLICE_BLUE)
    zf = 4.25
    cab_r = 2.35
    # Chassis rails and fuel tanks.
    block(m, -0.52, 0.52, 0.6, 0.98, -4.2, cab_r + 0.2, CHARCOAL)
    for s in (-1, 1):
        cylinder(m, "z", (s * 0.8, 0.75, 1.0), 0.26, 0.55, 8, STEEL)
    # Cab: body colour below, glass above, the roof on top; a stripe along it.
    block(m, -hw, hw, 0.8, 1.95, cab_r, zf, cab, {"bottom": CHARCOAL})
    tapered(m, 1.95, 2.95, (hw - 0.02, cab_r, zf - 0.04), (hw - 0.1, cab_r, zf - 0.3), GLASS,
            {"top": cab, "back": cab, "bottom": "none"})
    for s in (-1, 1):
        block(m, min(s * (hw + 0.004), s * (hw - 0.01)), max(s * (hw + 0.004), s * (hw - 0.01)), 1.35, 1.6, cab_r,
              zf, trim, {"top": "none", "bottom": "none"})
    block(m, -hw + 0.1, hw - 0.1, 1.35, 1.6, zf - 0.01, zf + 0.004, trim, {"back": "none"})
    block(m, -hw - 0.03, hw + 0.03, 0.55, 0.82, zf - 0.1, zf + 0.1, CHARCOAL)
    block(m, -0.7, 0.7, 0.9, 1.3, zf - 0.01, zf + 0.02, BLACK)
    for s in (-1, 1):
        block(m, s * (hw - 0.45), s * (hw - 0.08), 0.92, 1.12, zf - 0.01, zf + 0.03, HEADLIGHT)
        block(m, s * hw, s * (hw + 0.22), 2.0, 2.5, zf - 0.35, zf - 0.28, BLACK)
        # Mudguards over the front wheels.
        block(m, min(s * (hw - 0.42), s * (hw + 0.02)), max(s * (hw - 0.42), s * (hw + 0.02)), 1.05, 1.12,
              p["front_axle"] - 0.6, p["front_axle"] + 0.6, CHARCOAL)
    sirens = light_bar(m, 2.95, (cab_r + zf - 0.3) / 2, 0.8)
    load = p["load"]
    bed = None
    if load == "box":
        block(m, -hw, hw, 1.0, 3.45, -4.25, cab_r - 0.1, WHITE, {"bottom": CHARCOAL})
        for s in (-1, 1):
            block(m, min(s * (hw + 0.004), s * (hw - 0.01)), max(s * (hw + 0.004), s * (hw - 0.01)), 1.7, 2.1,
                  -4.25, cab_r - 0.1, trim, {"top": "none", "bottom": "none"})
        block(m, -hw + 0.05, hw - 0.05, 1.05, 3.4, -4.26, -4.24, rgb("#d9dde3"))
    elif load == "flatbed":
        top = 1.2
        block(m, -hw - 0.02, hw + 0.02, 1.0, top, -4.3, cab_r - 0.1, DECK, {"bottom": CHARCOAL})
        for k in range(7):
            z = -4.0 + k * 0.9
            block(m, -hw, hw, top, top + 0.008, z, z + 0.06, STEEL, {"bottom": "none"})
        block(m, -hw, hw, top, 2.45, cab_r - 0.25, cab_r - 0.1, STEEL)
        for s in (-1, 1):
            block(m, min(s * (hw + 0.022), s * (hw + 0.01)), max(s * (hw + 0.022), s * (hw + 0.01)), 1.05, 1.15,
                  -4.3, cab_r - 0.1, YELLOW, {"top": "none", "bottom": "none"})
        bed = {"top": top, "centre": [0.0, top, round((-4.3 + cab_r - 0.25) / 2, 4)],
               "halfExtents": [round(hw, 4), 0.0, round((cab_r - 0.25 + 4.3) / 2, 4)]}
    elif load == "tipper":
        tapered(m, 1.15, 2.6, (hw - 0.15, -4.2, cab_r - 0.2), (hw, -4.3, cab_r - 0.15), STEEL,
                {"top": "none"})
        tapered(m, 1.25, 2.5, (hw - 0.25, -4.1, cab_r - 0.3), (hw - 0.1, -4.2, cab_r - 0.25), DECK,
                {"bottom": "none", "top": "none"})
        block(m, -hw + 0.1, hw - 0.1, 1.24, 1.26, -4.1, cab_r - 0.3, rgb("#6b5a44"), {"bottom": "none"})
        for s in (-1, 1):
            block(m, min(s * (hw + 0.005), s * (hw - 0.05)), max(s * (hw + 0.005), s * (hw - 0.05)), 2.2, 2.4,
                  -4.3, cab_r - 0.15, trim)
    elif load == "tanker":
        cylinder(m, "z", (0, 2.1, -1.0), 1.1, 3.2, 12, CHROME, phase=math.pi / 12)
        block(m, -0.3, 0.3, 3.15, 3.3, -3.0, 1.0, STEEL)
        block(m, -1.12, 1.12, 1.75, 2.05, 2.16, 2.24, trim)
        block(m, -1.12, 1.12, 1.75, 2.05, -4.24, -4.16, trim)
        block(m, -0.52, 0.52, 0.98, 1.05, -4.2, 2.2, CHARCOAL)
    # Rear lights and mudguards.
    for s in (-1, 1):
        block(m, s * (hw - 0.35), s * (hw - 0.05), 0.7, 0.9, -4.33, -4.27, TAILLIGHT)
    tw = hw - 0.2 - 0.005
    wheels = {
        "WheelFL": (-tw, r, p["front_axle"]),
        "WheelFR": (tw, r, p["front_axle"]),
        "WheelRL": (-tw, r, p["rear_axle"]),
        "WheelRR": (tw, r, p["rear_axle"]),
    }
    if "rear_axle2" in p:
        wheels["WheelRL2"] = (-tw, r, p["rear_axle2"])
        wheels["WheelRR2"] = (tw, r, p["rear_axle2"])
    d = {
        "name": name,
        "kind": "truck",
        "title": p["title"],
        "body": m,
        "wheel_mesh": "wheel_truck",
        "wheel": (r, 0.4),
        "wheels": wheels,
        "sirens": sirens,
        "chassis": chassis(W, 0.55, 2.95 if load == "flatbed" else 3.0, 8.6),
    }
    if bed:
        d["bed"] = bed
    return d


TRUCKS = {
    "truck_box": dict(title="police box truck", load="box", cab=WHITE, front_axle=3.05, rear_axle=-2.6),
    # Slot 1: the flat bed a car parks on and a bike is loaded on.
    "truck_flatbed": dict(title="police flatbed", load="flatbed", cab=POLICE_BLUE, trim=WHITE, front_axle=3.05,
                          rear_axle=-2.7),
    "truck_tipper": dict(title="police tipper", load="tipper", cab=NAVY, trim=YELLOW, front_axle=3.05,
                         rear_axle=-2.3),
    "truck_tanker": dict(title="police tanker", load="tanker", cab=WHITE, front_axle=3.05, rear_axle=-1.85,
                         rear_axle2=-3.05),
}


# ---------------------------------------------------------------------------------------------
# Motorbikes: wheels at z = +-0.7, a tank, a seat, an engine, a fork and the bars.


def bike(name, p):
    m = Mesh()
    r = p["radius"]
    zf, zr = p["front"], p["rear"]
    col, trim = p["colour"], p["trim"]
    # Engine and exhaust.
    block(m, -0.2, 0.2, 0.3, 0.68, -0.25, 0.3, STEEL, {"front": CHARCOAL})
    cylinder(m, "z", (0.22, 0.36, -0.55), 0.06, 0.4, 6, CHROME)
    # Frame from the steering head to the swing arm.
    beam(m, (0, 0.95, 0.45), (0, 0.55, -0.2), 0.05, 0.05, CHARCOAL)
    beam(m, (0, 0.45, 0.0), (0, r, zr), 0.06, 0.04, CHARCOAL)
    # Fork from the bars to the front hub.
    for s in (-1, 1):
        hexa(m, [(s * 0.1 - 0.025, r, zf - 0.025), (s * 0.1 + 0.025, r, zf - 0.025), (s * 0.1 + 0.025, r, zf + 0.025),
                 (s * 0.1 - 0.025, r, zf + 0.025), (s * 0.1 - 0.025, p["bar_y"], p["bar_z"] - 0.025),
                 (s * 0.1 + 0.025, p["bar_y"], p["bar_z"] - 0.025), (s * 0.1 + 0.025, p["bar_y"], p["bar_z"] + 0.025),
                 (s * 0.1 - 0.025, p["bar_y"], p["bar_z"] + 0.025)], CHROME)
    block(m, -p["bar_half"], p["bar_half"], p["bar_y"], p["bar_y"] + 0.04, p["bar_z"] - 0.12, p["bar_z"] - 0.08,
          BLACK)
    # Tank and seat.
    tapered(m, 0.68, p["tank_top"], (0.17, -0.12, 0.42), (0.13, -0.05, 0.32), col, {"bottom": "none"})
    block(m, -0.16, 0.16, 0.7, p["seat_y"], p["seat_r"], -0.1, BLACK)
    # Mudguards.
    block(m, -0.08, 0.08, r + 0.36, r + 0.4, zf - 0.2, zf + 0.22, col)
    block(m, -0.1, 0.1, r + 0.34, r + 0.38, zr - 0.3, zr + 0.12, col)
    # Lights.
    block(m, -0.07, 0.07, p["bar_y"] - 0.14, p["bar_y"] - 0.02, p["bar_z"] + 0.02, p["bar_z"] + 0.06, HEADLIGHT)
    block(m, -0.08, 0.08, 0.78, 0.86, zr - 0.05, zr + 0.0, TAILLIGHT)
    style = p["style"]
    if style in ("sport", "touring"):
        # A fairing round the front with a windscreen.
        tapered(m, 0.5, p["bar_y"] + 0.05, (0.22, 0.2, 0.62), (0.18, 0.3, 0.6), col, {"bottom": "none"})
        for s in (-1, 1):
            block(m, min(s * 0.222, s * 0.205), max(s * 0.222, s * 0.205), 0.62, 0.72, 0.2, 0.62, trim,
                  {"top": "none", "bottom": "none"})
        ws = p["bar_y"] + (0.32 if style == "touring" else 0.16)
        hexa(m, [(-0.17, p["bar_y"] + 0.05, 0.58), (0.17, p["bar_y"] + 0.05, 0.58), (0.17, p["bar_y"] + 0.05, 0.6),
                 (-0.17, p["bar_y"] + 0.05, 0.6), (-0.14, ws, 0.42), (0.14, ws, 0.42), (0.14, ws, 0.45),
                 (-0.14, ws, 0.45)], GLASS)
    if style == "touring":
        for s in (-1, 1):
            block(m, min(s * 0.2, s * 0.42), max(s * 0.2, s * 0.42), 0.45, 0.85, zr - 0.05, zr + 0.45, col,
                  {"back": trim})
        block(m, -0.2, 0.2, 0.9, 1.2, zr - 0.1, zr + 0.3, col)
    if style == "enduro":
        block(m, -0.12, 0.12, p["bar_y"] - 0.2, p["bar_y"] + 0.1, p["bar_z"] + 0.03, p["bar_z"] + 0.1, col)
        block(m, -0.09, 0.09, r + 0.42, r + 0.46, zf - 0.25, zf + 0.25, trim)
    if style == "street":
        cylinder(m, "z", (0, p["bar_y"] - 0.08, p["bar_z"] + 0.06), 0.09, 0.05, 8, CHROME)
    sirens = [(-0.16, p["siren_y"], p["siren_z"]), (0.16, p["siren_y"], p["siren_z"])]
    block(m, -0.2, 0.2, p["siren_y"] - 0.1, p["siren_y"] - 0.07, p["siren_z"] - 0.03, p["siren_z"] + 0.03, BLACK)
    block(m, -0.015, 0.015, 0.8, p["siren_y"] - 0.07, p["siren_z"] - 0.015, p["siren_z"] + 0.015, CHARCOAL)
    return {
        "name": name,
        "kind": "bike",
        "title": p["title"],
        "body": m,
        "wheel_mesh": p["wheel_mesh"],
        "wheel": (r, p["wheel_width"]),
        "wheels": {"WheelFront": (0.0, r, zf), "WheelRear": (0.0, r, zr)},
        "sirens": sirens,
        "siren_lens": "siren_lens_small",
        "chassis": chassis(0.5, 0.3, p["seat_y"], 2.1),
    }


BIKES = {
    "bike_sport": dict(title="police sport bike", style="sport", colour=WHITE, trim=POLICE_BLUE, radius=0.31,
                       wheel_width=0.16, wheel_mesh="wheel_bike", front=0.72, rear=-0.7, bar_y=1.0, bar_z=0.46,
                       bar_half=0.3, tank_top=0.98, seat_y=0.88, seat_r=-0.62, siren_y=1.08, siren_z=-0.78),
    "bike_touring": dict(title="police touring bike", style="touring", colour=BLACK, trim=WHITE, radius=0.32,
                         wheel_width=0.17, wheel_mesh="wheel_bike_wide", front=0.76, rear=-0.72, bar_y=1.05,
                         bar_z=0.44, bar_half=0.36, tank_top=1.0, seat_y=0.9, seat_r=-0.66, siren_y=1.38,
                         siren_z=-0.82),
    "bike_enduro": dict(title="police enduro", style="enduro", colour=POLICE_BLUE, trim=WHITE, radius=0.34,
                        wheel_width=0.12, wheel_mesh="wheel_bike_tall", front=0.76, rear=-0.7, bar_y=1.16,
                        bar_z=0.42, bar_half=0.4, tank_top=1.0, seat_y=0.98, seat_r=-0.6, siren_y=1.2,
                        siren_z=-0.72),
    "bike_street": dict(title="police street bike", style="street", colour=NAVY, trim=WHITE, radius=0.31,
                        wheel_width=0.15, wheel_mesh="wheel_bike", front=0.7, rear=-0.68, bar_y=1.02, bar_z=0.44,
                        bar_half=0.34, tank_top=1.0, seat_y=0.86, seat_r=-0.6, siren_y=1.08, siren_z=-0.76),
}


# ---------------------------------------------------------------------------------------------
# The transport helicopter: a long fuselage with a rear ramp, two pylons and tandem rotors.


def helicopter(name):
    m = Mesh()
    body, band = rgb("#2f4c86"), WHITE
    hw = 1.35
    # Main fuselage.
    block(m, -hw, hw, 1.0, 3.7, -5.8, 5.6, body, {"bottom": CHARCOAL})
    for s in (-1, 1):
        block(m, min(s * (hw + 0.004), s * (hw - 0.01)), max(s * (hw + 0.004), s * (hw - 0.01)), 1.9, 2.3, -5.8,
              5.6, band, {"top": "none", "bottom": "none"})
        for k in range(7):
            z = -4.4 + k * 1.3
            block(m, min(s * (hw + 0.008), s * (hw - 0.01)), max(s * (hw + 0.008), s * (hw - 0.01)), 2.55, 3.0,
                  z, z + 0.55, GLASS, {"top": "none", "bottom": "none"})
        # Sponsons with the landing gear.
        block(m, min(s * hw, s * (hw + 0.54)), max(s * hw, s * (hw + 0.54)), 0.75, 1.75, -3.6, 3.2, body,
              {"bottom": CHARCOAL})
    # Cockpit: the nose tapers down and forward, glazed at the front.
    hexa(m, [(-hw, 1.0, 5.6), (hw, 1.0, 5.6), (hw - 0.35, 1.25, 8.2), (-hw + 0.35, 1.25, 8.2),
             (-hw, 3.7, 5.6), (hw, 3.7, 5.6), (hw - 0.45, 2.5, 8.0), (-hw + 0.45, 2.5, 8.0)], body,
         {"front": GLASS, "bottom": CHARCOAL})
    for s in (-1, 1):
        hexa(m, [(s * (hw - 0.05), 2.35, 5.7), (s * (hw + 0.008), 2.35, 5.7), (s * (hw - 0.3), 2.0, 7.9),
                 (s * (hw - 0.36), 2.0, 7.9), (s * (hw - 0.05), 3.45, 5.7), (s * (hw + 0.008), 3.45, 5.7),
                 (s * (hw - 0.42), 2.45, 7.95), (s * (hw - 0.48), 2.45, 7.95)], GLASS)
    # Rear: the loading ramp rises to the tail.
    hexa(m, [(-hw, 1.0, -5.8), (hw, 1.0, -5.8), (hw, 1.0, -5.8), (-hw, 1.0, -5.8),
             (-hw, 3.7, -8.3), (hw, 3.7, -8.3), (hw, 3.7, -5.8), (-hw, 3.7, -5.8)], body, {"back": CHARCOAL})
    # Pylons: a low one over the cockpit, a tall one at the tail.
    tapered(m, 3.7, 4.35, (0.85, 4.6, 7.2), (0.55, 5.4, 6.9), body)
    tapered(m, 3.7, 5.55, (1.1, -8.3, -4.9), (0.6, -7.5, -6.0), body)
    block(m, -0.9, 0.9, 3.7, 4.1, -4.9, 4.6, body)
    # Landing gear: four fixed wheels under the sponsons and the nose.
    for s in (-1, 1):
        cylinder(m, "x", (s * (hw + 0.25), 0.42, 2.6), 0.42, 0.14, 8, TYRE)
        cylinder(m, "x", (s * (hw + 0.25), 0.42, -3.0), 0.42, 0.14, 8, TYRE)
        block(m, min(s * (hw + 0.2), s * (hw + 0.3)), max(s * (hw + 0.2), s * (hw + 0.3)), 0.42, 0.8, 2.55, 2.65,
              STEEL)
        block(m, min(s * (hw + 0.2), s * (hw + 0.3)), max(s * (hw + 0.2), s * (hw + 0.3)), 0.42, 0.8, -3.05, -2.95,
              STEEL)
    # The police check along each sponson, and a searchlight under the nose.
    for s in (-1, 1):
        o, i = s * (hw + 0.55), s * (hw + 0.53)
        for k in range(8):
            z = -3.6 + k * 0.85
            colour = YELLOW if k % 2 == 0 else POLICE_BLUE
            block(m, min(o, i), max(o, i), 1.0, 1.5, z, z + 0.85, colour, {"top": "none", "bottom": "none"})
    cylinder(m, "y", (0.0, 0.9, 6.8), 0.22, 0.12, 8, CHROME, HEADLIGHT)
    # Beacons and the tail light.
    block(m, -0.12, 0.12, 3.7, 3.82, 0.0, 0.2, TAILLIGHT)
    block(m, -0.2, 0.2, 3.45, 3.62, -8.34, -8.28, HEADLIGHT)
    rotors = {"RotorFront": (0.0, 4.65, 6.3), "RotorRear": (0.0, 5.85, -6.85)}
    return {
        "name": name,
        "kind": "helicopter",
        "title": "transport helicopter",
        "body": m,
        "wheels": {},
        "rotors": rotors,
        "rotor_mesh": "rotor",
        "rotor_radius": 8.0,
        "sirens": [],
        "chassis": chassis(2.7, 0.0, 3.7, 16.5),
    }


# ---------------------------------------------------------------------------------------------
# Output.


def glb(mesh, image=None, blank_uv=(0.0, 0.0)):
    """A glTF 2.0 binary with one node, one mesh and one triangle primitive. Positions and
    normals go from engine space (+X right) to glTF's right-handed space by mirroring X. A mesh
    with texture coordinates and an `image` (PNG bytes) gets both embedded, with a material that
    samples the image; its vertices without coordinates take `blank_uv`."""
    n = len(mesh.positions)
    textured = image is not None and mesh.textured()
    pos = b"".join(struct.pack("<3f", -p[0], p[1], p[2]) for p in mesh.positions)
    nrm = b"".join(struct.pack("<3f", -q[0], q[1], q[2]) for q in mesh.normals)
    col = b"".join(struct.pack("<4B", *(int(round(max(0.0, min(1.0, c)) * 255)) for c in (*c3, 1.0)))
                   for c3 in mesh.colours)
    index_type, fmt = (5123, "<H") if n < 65536 else (5125, "<I")
    idx = b"".join(struct.pack(fmt, i) for i in mesh.indices)

    def pad(b, fill=b"\0"):
        return b + fill * ((4 - len(b) % 4) % 4)

    chunks = [pad(pos), pad(nrm), pad(col), pad(idx)]
    if textured:
        uv = b"".join(struct.pack("<2f", *(t if t is not None else blank_uv)) for t in mesh.uvs)
        chunks += [pad(uv), pad(image)]
    offsets = []
    at = 0
    for c in chunks:
        offsets.append(at)
        at += len(c)
    binary = b"".join(chunks)
    lo = [min(-p[0] for p in mesh.positions), min(p[1] for p in mesh.positions), min(p[2] for p in mesh.positions)]
    hi = [max(-p[0] for p in mesh.positions), max(p[1] for p in mesh.positions), max(p[2] for p in mesh.positions)]
    doc = {
        "asset": {"version": "2.0", "generator": "City Patrol make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}, "indices": 3,
                                    "mode": 4}]}],
        "buffers": [{"byteLength": len(binary)}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": offsets[0], "byteLength": len(pos), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[1], "byteLength": len(nrm), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[2], "byteLength": len(col), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[3], "byteLength": len(idx), "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": n, "type": "VEC3",
             "min": [round(v, 5) for v in lo], "max": [round(v, 5) for v in hi]},
            {"bufferView": 1, "componentType": 5126, "count": n, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5121, "normalized": True, "count": n, "type": "VEC4"},
            {"bufferView": 3, "componentType": index_type, "count": len(mesh.indices), "type": "SCALAR"},
        ],
    }
    if textured:
        doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = 4
        doc["meshes"][0]["primitives"][0]["material"] = 0
        doc["bufferViews"] += [
            {"buffer": 0, "byteOffset": offsets[4], "byteLength": len(uv), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[5], "byteLength": len(image)},
        ]
        doc["accessors"].append({"bufferView": 4, "componentType": 5126, "count": n, "type": "VEC2"})
        doc["images"] = [{"bufferView": 5, "mimeType": "image/png"}]
        doc["textures"] = [{"source": 0}]
        doc["materials"] = [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0.0}}]
    js = pad(json.dumps(doc, separators=(",", ":"), sort_keys=True).encode(), b" ")
    total = 12 + 8 + len(js) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(js), b"JSON") + js +
            struct.pack("<I4s", len(binary), b"BIN\0") + binary)


def r4(v):
    return [round(x, 4) + 0.0 for x in v]


def renderer(model, colour="#ffffffff", emission=None):
    fields = {"model": "models/" + model + ".glb", "colour": colour}
    if emission:
        fields["emission"] = emission
    return {"type": "MeshRenderer", "fields": fields}


def template(v):
    children = [{"name": "Body", "components": [renderer(v["name"] + "_body")]}]
    for wname, pos in v["wheels"].items():
        children.append({"name": wname, "position": r4(pos), "components": [renderer(v["wheel_mesh"])]})
    for rname, pos in v.get("rotors", {}).items():
        children.append({"name": rname, "position": r4(pos), "components": [renderer(v["rotor_mesh"])]})
    lens = v.get("siren_lens", "siren_lens")
    for (sname, lens_colour, light_colour), pos in zip(
            [("SirenRed", "#7a1a1eff", "#ff2a2aff"), ("SirenBlue", "#1a2a7aff", "#2a5cffff")], v["sirens"]):
        children.append({
            "name": sname,
            "position": r4(pos),
            "components": [
                renderer(lens, lens_colour, "#000000ff"),
                {"type": "Light", "fields": {"type": "point", "colour": light_colour, "intensity": 0,
                                             "range": 9 if v["kind"] != "truck" else 12,
                                             "groundGlow": round(pos[1], 4)}},
            ],
        })
    return {"name": v["title"].title().replace(" ", "") + "Model", "components": [blob_shadow(v)],
            "children": children}


def blob_shadow(v):
    """The soft shadow on the ground under the vehicle, larger than its body (its soft rim fades out) (a bike's as
    wide as its rider); a helicopter's follows it up to 60 m over the ground."""
    lo = [min(p[i] for p in v["body"].positions) for i in range(3)]
    hi = [max(p[i] for p in v["body"].positions) for i in range(3)]
    width = max((hi[0] - lo[0]) * 1.35, 1.1)
    length = (hi[2] - lo[2]) * 1.2
    darkness = 0.4 if v["kind"] == "helicopter" else 0.6
    reach = 60 if v["kind"] == "helicopter" else 6
    return {"type": "BlobShadow", "fields": {"size": r4([width, length]), "darkness": darkness, "reach": reach}}


def dimensions(v):
    d = {"kind": v["kind"], "chassis": v["chassis"]}
    if v["wheels"]:
        radius, width = v["wheel"]
        d["wheels"] = {n: {"position": r4(p), "radius": radius, "width": width} for n, p in v["wheels"].items()}
    if v.get("rotors"):
        d["rotors"] = {n: {"position": r4(p), "radius": v["rotor_radius"]} for n, p in v["rotors"].items()}
    if v.get("bed"):
        d["bed"] = v["bed"]
    if v["sirens"]:
        d["sirens"] = {"SirenRed": r4(v["sirens"][0]), "SirenBlue": r4(v["sirens"][1])}
    lo = [min(p[i] for p in v["body"].positions) for i in range(3)]
    hi = [max(p[i] for p in v["body"].positions) for i in range(3)]
    d["size"] = r4([hi[i] - lo[i] for i in range(3)])
    d["triangles"] = v["body"].triangles()
    return d


def showcase(name, models, camera, night=False):
    """A picture scene: the models in a row on a floor, seen by one camera."""
    sun = {"type": "Light", "fields": {"type": "directional", "colour": "#fff4e0", "intensity": 0.25 if night else 0.9}}
    objects = [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [sun]},
        {"name": "MainCamera", "position": camera[0], "rotation": camera[1],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClip": 300, "depth": 0,
                                                      "clearColour": "#0c1220" if night else "#87b5e0"}}]},
        {"name": "Floor", "scale": [30, 1, 30],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane", "colour": "#3a3f47" if night else "#6f7782"}}]},
    ]
    for k, (model, x, heading) in enumerate(models):
        objects.append({"template": "templates/vehicles/models/" + model + ".json", "name": "Model" + str(k),
                        "position": [x, 0, 0], "rotation": [0, heading, 0]})
    if night:
        # The first model's siren lit, as the siren does it: the lenses glow and light around them.
        v = {d["name"]: d for d in vehicles()}[models[0][0]]
        x0, heading = models[0][1], models[0][2]
        for (sname, colour), pos in zip([("GlowRed", "#ff2a2a"), ("GlowBlue", "#2a5cff")], v["sirens"]):
            p = rot_y(pos, heading)
            objects.append({"name": sname, "position": r4((p[0] + x0, p[1], p[2])), "rotation": [0, heading, 0],
                            "scale": [1.04, 1.04, 1.04],
                            "components": [renderer(v.get("siren_lens", "siren_lens"), colour + "ff", colour + "ff"),
                                           {"type": "Light", "fields": {"type": "point", "colour": colour + "ff",
                                                                        "intensity": 1.6, "range": 9,
                                                                        "groundGlow": round(p[1], 4)}}]})
    return {"name": name, "objects": objects}


SHOWCASES = {
    "models_cars": (["sedan", "suv", "sports", "hatchback", "protocol"], 4.3, ([0, 6.5, -15], [20, 0, 0])),
    "models_trucks": (["truck_box", "truck_flatbed", "truck_tipper", "truck_tanker"], 6.0, ([0, 10, -22], [22, 0, 0])),
    "models_bikes": (["bike_sport", "bike_touring", "bike_enduro", "bike_street"], 1.7, ([0, 2.4, -6], [16, 0, 0])),
    "models_helicopter": (["helicopter"], 0, ([14, 12, 24], [23, 210, 0])),
}


def showcase_scenes():
    out = {}
    for name, (models, spacing, camera) in SHOWCASES.items():
        n = len(models)
        row = [(m, round((k - (n - 1) / 2) * spacing, 4), 145 if name != "models_helicopter" else 0)
               for k, m in enumerate(models)]
        out[name] = showcase("Models" + name[len("models_"):].title(), row, camera)
    # Forty cars, as many as a level's traffic, for measuring what drawing them costs.
    cars = ["sedan", "suv", "sports", "hatchback", "protocol"]
    traffic = showcase("ModelsTraffic", [], ([0, 14, -34], [22, 0, 0]))
    for k in range(40):
        lane, slot = k % 5, k // 5
        traffic["objects"].append({"template": "templates/vehicles/models/" + cars[(k * 3) % 5] + ".json",
                                   "name": "Car" + str(k), "position": [(lane - 2) * 4.0, 0, slot * 8.0 - 12],
                                   "rotation": [0, 0 if lane % 2 else 180, 0]})
    out["models_traffic"] = traffic
    out["models_night"] = showcase("ModelsNight", [("sedan", 0, 150)], ([2.5, 2.6, -6.5], [16, -20, 0]), night=True)
    return out


# The city's traffic: the same four cars as civilians, one plain body colour (the traffic tints
# it), no livery, no light bar.
CIVILIAN_MODELS = ("sedan", "hatchback", "suv", "sports")


def civilian(p):
    plain = {k: v for k, v in p.items() if k not in ("lower", "split_y", "roof", "flags", "bar_z", "bar_half")}
    plain.update(title=p["title"].replace("police", "civilian"), body=WHITE, side_bands=[], top_stripes=[],
                 siren=False)
    return plain


def vehicles():
    out = [car(n, p) for n, p in CARS.items()]
    out += [car("civilian_" + n, civilian(CARS[n])) for n in CIVILIAN_MODELS]
    out += [truck(n, p) for n, p in TRUCKS.items()]
    out += [bike(n, p) for n, p in BIKES.items()]
    out.append(helicopter("helicopter"))
    return out


def shared_meshes():
    meshes = {"siren_lens": siren_lens(), "rotor": rotor(8.0)}
    small = Mesh()
    block(small, -0.07, 0.07, -0.045, 0.045, -0.05, 0.05, LENS)
    meshes["siren_lens_small"] = small
    for p in CARS.values():
        meshes[p["wheel_mesh"]] = wheel(p["radius"], p["wheel_width"], rim=p.get("rim", RIM))
    meshes["wheel_limo"] = wheel(CARS["protocol"]["radius"], CARS["protocol"]["wheel_width"], rim=CHROME)
    meshes["wheel_truck"] = wheel(0.5, 0.4, sides=12)
    for p in BIKES.values():
        meshes[p["wheel_mesh"]] = wheel(p["radius"], p["wheel_width"], sides=12, rim=CHARCOAL)
    return meshes


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def json_bytes(doc):
    return (json.dumps(doc, indent=2, sort_keys=False) + "\n").encode()


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["--out"]:  # the form the generated-content check uses
        argv = argv[1:]
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    models = os.path.join(root, "models")
    templates = os.path.join(root, "templates", "vehicles", "models")
    dims = {}
    for v in vehicles():
        write(os.path.join(models, v["name"] + "_body.glb"), glb(v["body"]))
        write(os.path.join(templates, v["name"] + ".json"), json_bytes(template(v)))
        dims[v["name"]] = dimensions(v)
    for name, mesh in sorted(shared_meshes().items()):
        write(os.path.join(models, name + ".glb"), glb(mesh))
    write(os.path.join(models, "dimensions.json"), json_bytes(dims))
    for name, scene in showcase_scenes().items():
        write(os.path.join(root, "scenes", name + ".json"), json_bytes(scene))
    return 0


if __name__ == "__main__":
    sys.exit(main())
