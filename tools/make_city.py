#!/usr/bin/env python3
"""Writes the city every level plays in: its templates, its road graph and its landmark spots.

    python3 tools/make_city.py [--preset city] [--out CONTENT_DIR]

Outputs, under the content folder:
  templates/city/map.json        the map root (EnvironmentHandler, road network, batching, traffic)
  templates/city/traffic_*.json  the traffic cars
  templates/city/*.json          its parts: ground and sea, roads, blocks, nature, landmarks
  city/road_graph.json           lanes with direction, junction connections, landmark entries
  city/landmarks.json            parking spots and spawn poses by landmark
  city/top_view.png              the city from above: the minimap's and the big map's picture
  city/map_arrow.png, map_dot.json  the minimap's player arrow and marker
  scenes/city/*.json             views of the city for pictures and frame-rate checks

Space: +X east, +Z north, Y up; a heading is degrees about Y, 0 facing north, 90 facing east.
Traffic keeps to the right. The layout is described as plain data first (roads, blocks,
landmarks as lists of parts); the template writer turns parts into primitive boxes, so that a
mesh writer can later read the same parts and emit merged meshes instead. Output depends only
on the preset: no clock, no system random generator.
"""
import argparse
import json
import math
import os
from dataclasses import dataclass, field

import city_meshes
import city_top_view

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

LANE_WIDTH = 3.5        # metres
SHOULDER = 0.5          # asphalt beside the outer lane
PAVEMENT_HEIGHT = 0.15  # kerb height: the pavements are solid, a step the wheels climb
CUL_DE_SAC_RADIUS = 14  # turning circle at a road's open end

# Heights of the flat layers, far enough apart that the depth buffer keeps them in order.
Y_ROAD = 0.03
Y_MARK = 0.06
Y_LOT = 0.05
Y_LOT_MARK = 0.08

# One small palette: every colour is one static batch, so fewer colours draw in fewer calls.
PALETTE = {
    "grass": "#5f8f4eff", "field_green": "#7fae4fff", "field_yellow": "#d8c25aff", "field_brown": "#9a7b4fff",
    "earth": "#7a6a50ff", "sea": "#2f6f9fff", "sea_floor": "#1f4f6fff",
    "asphalt": "#3c3f44ff", "asphalt_light": "#55585eff", "concrete": "#a9a9a2ff", "pavement": "#b9b6adff",
    "line_white": "#f2f2f2ff", "line_yellow": "#f2c230ff",
    "glass": "#2d3e55ff", "glass_light": "#5d7a99ff", "roof": "#4a4a4fff",
    "wall_cream": "#d9cfb8ff", "wall_brick": "#a5583fff", "wall_grey": "#8f949aff", "wall_sand": "#c8a878ff",
    "wall_blue": "#6f8fb3ff", "wall_white": "#e8e6e0ff", "wall_teal": "#5f9e94ff", "wall_rose": "#c7877fff",
    "police_blue": "#1f4fa8ff", "signal_red": "#d63a2fff", "signal_blue": "#2f6fe0ff",
    "trunk": "#6b4a2fff", "leaves": "#3f7a3aff", "leaves_dark": "#2f5f30ff",
    "steel": "#c9a227ff", "steel_dark": "#5a5f66ff", "container_red": "#b8412fff", "container_blue": "#2f5fa0ff",
    "container_green": "#3f8a4fff", "container_orange": "#d9822bff", "hull": "#24303fff", "wood": "#8a6a45ff",
    "lamp": "#fff2b0ff", "pole": "#50545aff", "car_red": "#b03030ff", "car_white": "#dcdcdcff", "car_dark": "#2a2a30ff",
    "barn_red": "#8f2f25ff", "spot_fill": "#3a5f8aff",
}
BUILDING_WALLS = ["wall_cream", "wall_brick", "wall_grey", "wall_sand", "wall_blue", "wall_white", "wall_teal",
                  "wall_rose"]


# ---------------------------------------------------------------- presets

@dataclass(frozen=True)
class Road:
    name: str
    axis: str      # "ns" (runs north-south at x = line) or "ew" (east-west at z = line)
    line: float
    start: float   # along the road: z for "ns", x for "ew"
    end: float
    lanes: int     # per direction

    @property
    def half_width(self):
        return self.lanes * LANE_WIDTH + SHOULDER


@dataclass(frozen=True)
class Preset:
    land: tuple          # (x0, x1, z0, z1): the land; the sea lies around it
    roads: tuple
    seed: int
    window_bands: bool   # window rows on buildings
    details: bool        # trees, street lights, parked cars
    max_floors: int


def _grid_roads():
    xs = [(-150, 1), (-75, 1), (0, 2), (75, 1), (140, 2)]
    zs = [(-240, 1), (-160, 1), (-80, 1), (0, 2), (80, 1), (160, 1), (240, 1)]
    roads = []
    for x, lanes in xs:
        start, end = -240, 240
        if x == 0:
            start, end = -330, 410   # from the airport gate to the countryside
        if x == 140:
            start = -290             # down to the port parking
        roads.append(Road(f"x{x}", "ns", x, start, end, lanes))
    for z, lanes in zs:
        roads.append(Road(f"z{z}", "ew", z, -150, 140, lanes))
    return tuple(roads)


PRESETS = {
    # The game's city.
    "city": Preset(land=(-200, 175, -460, 460), roads=_grid_roads(), seed=12, window_bands=True, details=True,
                   max_floors=12),
    # The same streets with plain buildings and no trees or lights: a cheap city for slow machines.
    "plain": Preset(land=(-200, 175, -460, 460), roads=_grid_roads(), seed=12, window_bands=False, details=False,
                    max_floors=12),
}


# ---------------------------------------------------------------- geometry description

@dataclass
class Part:
    """One primitive: `size` is the full extent in metres, `pos` its centre, `yaw` degrees about Y."""
    kind: str            # "cube", "plane" (flat, size[1] ignored), "cylinder", "sphere"
    pos: tuple
    size: tuple
    colour: str          # a PALETTE key
    yaw: float = 0
    pitch: float = 0
    solid: bool = False  # gets a static box collider
    name: str = ""
    thin: bool = False   # a thin prop (pole, lamp, sign, tree): the camera passes it, its drawing fades
    facade: tuple = ()   # (window style, shopfront style or ""): walls drawn from the city atlas


@dataclass
class Group:
    name: str
    parts: list = field(default_factory=list)

    def box(self, x0, x1, y0, y1, z0, z1, colour, solid=False, name="", thin=False, facade=()):
        self.parts.append(Part("cube", ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                               (x1 - x0, y1 - y0, z1 - z0), colour, solid=solid, name=name, thin=thin,
                               facade=facade))

    def flat(self, x0, x1, z0, z1, y, colour, name=""):
        self.parts.append(Part("plane", ((x0 + x1) / 2, y, (z0 + z1) / 2), (x1 - x0, 0, z1 - z0), colour, name=name))

    def add(self, kind, pos, size, colour, **kw):
        self.parts.append(Part(kind, pos, size, colour, **kw))


class Noise:
    """Deterministic values in [0, 1) from integer keys (no dependence on Python's generator)."""

    def __init__(self, seed):
        self.seed = seed

    def __call__(self, *keys):
        h = (self.seed * 0x9E3779B1) & 0xFFFFFFFF
        for k in keys:
            h ^= (int(k) * 0x85EBCA6B + 0x632BE5AB) & 0xFFFFFFFF
            h = (h * 0xC2B2AE35) & 0xFFFFFFFF
            h ^= h >> 15
            h = (h * 0x27D4EB2F) & 0xFFFFFFFF
            h ^= h >> 13
        return h / 2 ** 32


# ---------------------------------------------------------------- road network

@dataclass
class Junction:
    id: str
    x: float
    z: float
    half_x: float        # extent of the junction square
    half_z: float
    arms: dict = field(default_factory=dict)  # outward direction (dx, dz) -> Road
    dead_end: bool = False


@dataclass
class Lane:
    id: str
    road: Road
    forward: bool        # travels towards increasing coordinate
    index: int           # 0 next to the centre line
    start: tuple         # (x, z)
    end: tuple
    start_junction: str
    end_junction: str

    @property
    def direction(self):
        d = 1 if self.forward else -1
        return (0, d) if self.road.axis == "ns" else (d, 0)


def _point(road, along, offset=0.0):
    """World (x, z) on `road` at `along`, `offset` metres to the east (ns) or north (ew) of its line."""
    return (road.line + offset, along) if road.axis == "ns" else (along, road.line + offset)


def _right_of(d):
    return (d[1], -d[0])


def _fmt(v):
    return str(int(v)) if float(v).is_integer() else f"{v:g}"


def junction_id(x, z):
    return f"J_x{_fmt(x)}_z{_fmt(z)}"


def build_network(roads):
    """Junctions at every crossing and every open road end, and the lanes between them."""
    junctions = {}

    def junction_at(x, z):
        key = (x, z)
        if key not in junctions:
            junctions[key] = Junction(junction_id(x, z), x, z, 0, 0)
        return junctions[key]

    stops = {r.name: set() for r in roads}
    for a in roads:
        for b in roads:
            if a.axis == "ns" and b.axis == "ew" and a.start <= b.line <= a.end and b.start <= a.line <= b.end:
                j = junction_at(a.line, b.line)
                j.half_x, j.half_z = max(j.half_x, a.half_width), max(j.half_z, b.half_width)
                stops[a.name].add(b.line)
                stops[b.name].add(a.line)
    for r in roads:
        for along in (r.start, r.end):
            if along not in stops[r.name]:
                x, z = _point(r, along)
                j = junction_at(x, z)
                j.dead_end = True
                j.half_x = j.half_z = 4.0
                stops[r.name].add(along)

    lanes = []
    for r in roads:
        points = sorted(stops[r.name])
        for a, b in zip(points, points[1:]):
            ja, jb = junction_at(*_point(r, a)), junction_at(*_point(r, b))
            trim_a = ja.half_z if r.axis == "ns" else ja.half_x
            trim_b = jb.half_z if r.axis == "ns" else jb.half_x
            d = (0, 1) if r.axis == "ns" else (1, 0)
            ja.arms[d] = r
            jb.arms[(-d[0], -d[1])] = r
            for forward in (True, False):
                for i in range(r.lanes):
                    sign = 1 if forward else -1
                    # Right-hand traffic: forward lanes lie on the east (ns) or south (ew) side.
                    offset = (i + 0.5) * LANE_WIDTH * (sign if r.axis == "ns" else -sign)
                    p0, p1 = _point(r, a + trim_a, offset), _point(r, b - trim_b, offset)
                    tag = ("N" if forward else "S") if r.axis == "ns" else ("E" if forward else "W")
                    lane_id = f"{r.name}_{_fmt(a)}_{_fmt(b)}_{tag}{i}"
                    if forward:
                        lanes.append(Lane(lane_id, r, True, i, p0, p1, ja.id, jb.id))
                    else:
                        lanes.append(Lane(lane_id, r, False, i, p1, p0, jb.id, ja.id))
    return list(junctions.values()), lanes


def junction_connections(junction, lanes):
    """Which outgoing lane each incoming lane may take: straight keeps its lane, a right turn goes
    from the outer lane to the outer lane, a left turn from the inner lane to the inner lane, and
    a U-turn only where the road ends. A lane the rules leave without a way on may take every move."""
    incoming = [l for l in lanes if l.end_junction == junction.id]
    outgoing = [l for l in lanes if l.start_junction == junction.id]
    pairs = []
    for a in incoming:
        t = a.direction
        moves, fallback = [], []
        for b in outgoing:
            o = b.direction
            if o == (-t[0], -t[1]):
                kind = "u" if len(junction.arms) == 1 else None
            elif o == t:
                kind = "straight"
            elif o == _right_of(t):
                kind = "right"
            else:
                kind = "left"
            if kind is None:
                continue
            n_in, n_out = a.road.lanes, b.road.lanes
            same_index = b.index == min(a.index, n_out - 1)
            if kind in ("straight", "u"):
                ok = same_index
            elif kind == "right":
                ok = a.index == n_in - 1 and b.index == n_out - 1
            else:
                ok = a.index == 0 and b.index == 0
            if ok:
                moves.append(b)
            elif kind == "u" or (kind == "straight" and same_index) or b.index == min(a.index, n_out - 1):
                fallback.append(b)
        for b in moves or fallback:
            pairs.append((a.id, b.id))
    # A lane nothing enters (a one-lane street turning into an avenue's far lane) is entered by
    # whatever already enters its neighbour.
    for b in outgoing:
        if any(p[1] == b.id for p in pairs):
            continue
        siblings = {o.id for o in outgoing if o.road is b.road and o.forward == b.forward}
        for a_id in sorted({p[0] for p in pairs if p[1] in siblings}):
            pairs.append((a_id, b.id))
    return pairs


def find_lane(lanes, road_name, along, forward, outer=True):
    """The lane of `road_name` that covers `along` in the given direction (outer: next to the kerb)."""
    for l in lanes:
        if l.road.name != road_name or l.forward != forward:
            continue
        if (outer and l.index != l.road.lanes - 1) or (not outer and l.index != 0):
            continue
        k = 1 if l.road.axis == "ns" else 0
        lo, hi = sorted((l.start[k], l.end[k]))
        if lo <= along <= hi:
            return l
    raise ValueError(f"no lane on {road_name} at {along}")


def lane_point(lane, along):
    k = 1 if lane.road.axis == "ns" else 0
    return (lane.start[0], along) if k == 1 else (along, lane.start[1])


def heading_of(d):
    return round(math.degrees(math.atan2(d[0], d[1]))) % 360


# ---------------------------------------------------------------- roads as parts

def road_parts(junctions, lanes):
    g = Group("Roads")
    # Asphalt of each segment, its centre line and (on avenues) dashed lane dividers.
    seen = set()
    for l in lanes:
        if not l.forward or l.index != 0:
            continue
        r = l.road
        k = 1 if r.axis == "ns" else 0
        a, b = l.start[k], l.end[k]
        hw = r.half_width
        if (r.name, a) in seen:
            continue
        seen.add((r.name, a))
        if r.axis == "ns":
            g.flat(r.line - hw, r.line + hw, a, b, Y_ROAD, "asphalt")
            g.flat(r.line - 0.15, r.line + 0.15, a, b, Y_MARK, "line_yellow")
        else:
            g.flat(a, b, r.line - hw, r.line + hw, Y_ROAD, "asphalt")
            g.flat(a, b, r.line - 0.15, r.line + 0.15, Y_MARK, "line_yellow")
        for side in ([-1, 1] if r.lanes > 1 else []):
            off = side * LANE_WIDTH
            s = a + 3
            while s + 3 <= b - 2:
                if r.axis == "ns":
                    g.flat(r.line + off - 0.1, r.line + off + 0.1, s, s + 3, Y_MARK, "line_white")
                else:
                    g.flat(s, s + 3, r.line + off - 0.1, r.line + off + 0.1, Y_MARK, "line_white")
                s += 12
    # Stop lines where each lane meets a junction with crossing traffic.
    for l in lanes:
        j = next(j for j in junctions if j.id == l.end_junction)
        if j.dead_end or len(j.arms) < 3:
            continue
        ex, ez = l.end
        d = l.direction
        if l.road.axis == "ns":
            g.flat(ex - LANE_WIDTH / 2, ex + LANE_WIDTH / 2, ez - d[1] * 0.6 - 0.25, ez - d[1] * 0.6 + 0.25, Y_MARK,
                   "line_white")
        else:
            g.flat(ex - d[0] * 0.6 - 0.25, ex - d[0] * 0.6 + 0.25, ez - LANE_WIDTH / 2, ez + LANE_WIDTH / 2, Y_MARK,
                   "line_white")
    for j in junctions:
        if j.dead_end:
            g.add("cylinder", (j.x, Y_ROAD - 0.01, j.z), (2 * CUL_DE_SAC_RADIUS, 0.04, 2 * CUL_DE_SAC_RADIUS),
                  "asphalt", name=f"Turn_{j.id}")
        else:
            g.flat(j.x - j.half_x, j.x + j.half_x, j.z - j.half_z, j.z + j.half_z, Y_ROAD, "asphalt", name=j.id)
    return g


# ---------------------------------------------------------------- blocks and buildings

def block_rects(roads):
    """The city blocks between neighbouring grid lines: (x0, x1, z0, z1) at the road edges."""
    ns = sorted({r.line: r for r in roads if r.axis == "ns" and r.start <= -240 and r.end >= 240}.items())
    ew = sorted({r.line: r for r in roads if r.axis == "ew"}.items())
    rects = {}
    for (xa, ra), (xb, rb) in zip(ns, ns[1:]):
        for (za, qa), (zb, qb) in zip(ew, ew[1:]):
            rects[(xa, za)] = (xa + ra.half_width, xb - rb.half_width, za + qa.half_width, zb - qb.half_width)
    return rects


FLOOR = 3.5  # metres a storey


WINDOW_STYLES = ("punched", "ribbon", "pairs")
SHOP_STYLES = ("shop_door", "shop_stalls")


def facade_styles(noise, key, shop):
    """(window style, shopfront style or "") of a building: its walls are drawn from the city
    atlas (see city_facades), windows on every storey over a shopfront at street level."""
    windows = WINDOW_STYLES[int(noise(key, 7) * len(WINDOW_STYLES))]
    return windows, SHOP_STYLES[int(noise(key, 23) * len(SHOP_STYLES))] if shop else ""


def roof(g, noise, key, x0, x1, z0, z1, top, colour, floors):
    """What tops a building: a parapet round a dark roof or an overhanging cap, then now and then
    a plant room, a water tank or an antenna. Every solid piece has a collider of its own (the
    helicopter flies over roofs)."""
    w, d = x1 - x0, z1 - z0
    if floors >= 4 and noise(key, 12) < 0.2:
        t = 0.35
        g.flat(x0 + t, x1 - t, z0 + t, z1 - t, top, "roof")
        for a, b, c, e in ((x0, x1, z0, z0 + t), (x0, x1, z1 - t, z1), (x0, x0 + t, z0 + t, z1 - t),
                           (x1 - t, x1, z0 + t, z1 - t)):
            g.box(a, b, top, top + 0.9, c, e, colour, solid=True)
    else:
        cap = "concrete" if noise(key, 13) < 0.5 else "roof"
        g.box(x0 - 0.3, x1 + 0.3, top, top + 0.45, z0 - 0.3, z1 + 0.3, cap, solid=True)
        top += 0.45
    if w > 9 and d > 9 and noise(key, 14) < 0.7:
        px = x0 + 2 + (w - 7) * noise(key, 15)
        pz = z0 + 2 + (d - 6) * noise(key, 16)
        g.box(px, px + 3, top, top + 2.2, pz, pz + 2, "steel_dark", solid=True)
        if noise(key, 17) < 0.5:
            g.box(px + 3.6, px + 5.0, top, top + 3.0, pz + 0.3, pz + 1.7, "wood", solid=True)
    if floors >= 7 and noise(key, 18) < 0.35:
        ax, az = x0 + w * 0.7, z0 + d * 0.3
        g.box(ax - 0.08, ax + 0.08, top, top + 7, az - 0.08, az + 0.08, "pole", solid=True, thin=True)


def building(g, noise, key, x0, x1, z0, z1, floors, colour, preset):
    """A block of `floors` storeys with a window row each: one box, or for a taller one now and
    then a lower base with a narrower upper part set back from the street; shops on the ground
    floor of some; a roof of one of a few kinds."""
    h = floors * FLOOR
    if not preset.window_bands:
        g.box(x0, x1, PAVEMENT_HEIGHT, h, z0, z1, colour, solid=True)
        return
    shop = preset.details and floors >= 3 and noise(key, 10) < 0.55
    windows, shopfront = facade_styles(noise, key, shop)
    back = min(3.0, (x1 - x0) / 5, (z1 - z0) / 5)
    if floors >= 6 and noise(key, 11) < 0.4 and back >= 1.5:
        base = max(2, int(floors * (0.35 + 0.3 * noise(key, 19))))
        top = base * FLOOR
        g.box(x0, x1, PAVEMENT_HEIGHT, top, z0, z1, colour, solid=True, facade=(windows, shopfront))
        g.flat(x0, x1, z0, z1, top, "roof")
        x0, x1, z0, z1 = x0 + back, x1 - back, z0 + back, z1 - back
        g.box(x0, x1, top, h, z0, z1, colour, solid=True, facade=(windows, ""))
    else:
        g.box(x0, x1, PAVEMENT_HEIGHT, h, z0, z1, colour, solid=True, facade=(windows, shopfront))
    if shop:
        awning = ["signal_red", "police_blue", "container_green", "container_orange"][int(noise(key, 20) * 4)]
        g.box(x0 - 0.5, x1 + 0.5, PAVEMENT_HEIGHT + 2.95, PAVEMENT_HEIGHT + 3.25, z0 - 0.5, z1 + 0.5, awning,
              solid=True)
    roof(g, noise, key, x0, x1, z0, z1, h, colour, floors)


def tower(g, noise, key, x0, x1, z0, z1, floors, colour):
    """A landmark tower: three tiers, each set back from the one below, a crown and a mast."""
    tiers = (0, int(floors * 0.5), int(floors * 0.8), floors)
    for i in range(3):
        y0, y1 = tiers[i] * FLOOR + (PAVEMENT_HEIGHT if i == 0 else 0), tiers[i + 1] * FLOOR
        g.box(x0, x1, y0, y1, z0, z1, colour, solid=True, facade=("curtain", ""))
        if i < 2:
            g.flat(x0, x1, z0, z1, y1, "roof")
            inset = min(2.5, (x1 - x0) / 6)
            x0, x1, z0, z1 = x0 + inset, x1 - inset, z0 + inset, z1 - inset
    top = floors * FLOOR
    g.box(x0 + 1, x1 - 1, top, top + 3, z0 + 1, z1 - 1, "steel_dark", solid=True)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    g.box(cx - 0.15, cx + 0.15, top + 3, top + 15, cz - 0.15, cz + 0.15, "pole", solid=True, thin=True)


DRIVEWAY_DEPTH = 1.5   # metres from the kerb line up to the pavement's height


def pavement(g, rect, driveways=()):
    """A block's raised pavement, solid. Each driveway (side, centre, width) drops the kerb: a ramp
    `DRIVEWAY_DEPTH` deep rises from the road to the pavement, the pavement notched round it.
    `side` is the block's edge the ramp opens onto ("x0", "x1", "z0", "z1"), `centre` the
    coordinate along that edge."""
    x0, x1, z0, z1 = rect
    d = DRIVEWAY_DEPTH
    sides = {w[0] for w in driveways}
    ix0, ix1 = x0 + (d if "x0" in sides else 0), x1 - (d if "x1" in sides else 0)
    iz0, iz1 = z0 + (d if "z0" in sides else 0), z1 - (d if "z1" in sides else 0)
    g.box(ix0, ix1, 0, PAVEMENT_HEIGHT, iz0, iz1, "pavement", solid=True)
    # A strip `d` deep along each side with a driveway, cut where the ramps are; the strips along
    # x0 and x1 run the block's whole length, those along z0 and z1 fit between them.
    strips = {"x0": (x0, x0 + d, z0, z1), "x1": (x1 - d, x1, z0, z1),
              "z0": (ix0, ix1, z0, z0 + d), "z1": (ix0, ix1, z1 - d, z1)}
    for side in sorted(sides):
        sx0, sx1, sz0, sz1 = strips[side]
        along_z = side in ("x0", "x1")
        lo, hi = (sz0, sz1) if along_z else (sx0, sx1)
        cuts = sorted((c - w / 2, c + w / 2) for s_, c, w in driveways if s_ == side)
        for a, b in zip([lo] + [c[1] for c in cuts], [c[0] for c in cuts] + [hi]):
            if b - a > 0.01:
                if along_z:
                    g.box(sx0, sx1, 0, PAVEMENT_HEIGHT, a, b, "pavement", solid=True)
                else:
                    g.box(a, b, 0, PAVEMENT_HEIGHT, sz0, sz1, "pavement", solid=True)
    for side, centre, width in driveways:
        driveway(g, rect, side, centre, width)


def driveway(g, rect, side, centre, width):
    """The ramp of a dropped kerb on `side` of the block `rect`, `width` wide about `centre`."""
    x0, x1, z0, z1 = rect
    d = DRIVEWAY_DEPTH
    along_z = side in ("x0", "x1")
    # The ramp: a slab tilted so that its top runs from the road (y 0 at the kerb line) up to
    # the pavement's top `d` further in; its lower part stays under the ground and the pavement.
    t = 0.3
    slope = math.atan2(PAVEMENT_HEIGHT, d)
    length = math.hypot(PAVEMENT_HEIGHT, d)
    # Centre of the slab in (inward distance from the kerb line, height).
    mid_in = d / 2 + math.sin(slope) * t / 2
    mid_y = PAVEMENT_HEIGHT / 2 - math.cos(slope) * t / 2
    # Facing inward: yaw turns the slab's +z (its rising way) from the road into the block.
    yaw = {"z0": 0, "z1": 180, "x0": 90, "x1": 270}[side]
    edge = {"x0": x0, "x1": x1, "z0": z0, "z1": z1}[side]
    inward = 1 if side in ("x0", "z0") else -1
    c = edge + inward * mid_in
    pos = (c, mid_y, centre) if along_z else (centre, mid_y, c)
    g.add("cube", pos, (width, t, length), "asphalt_light", yaw=yaw, pitch=-math.degrees(slope), solid=True,
          name="Driveway")


def block_buildings(g, noise, bx, rect, preset, centre):
    """Buildings on a 3 x 3 grid of lots with an open courtyard in the middle; taller near the centre."""
    x0, x1, z0, z1 = rect
    pavement(g, rect)
    m = 3.0
    ix0, ix1, iz0, iz1 = x0 + m, x1 - m, z0 + m, z1 - m
    dist = math.hypot((x0 + x1) / 2 - centre[0], (z0 + z1) / 2 - centre[1])
    tall = max(0.15, 1 - dist / 320)
    for i in range(3):
        for k in range(3):
            if i == 1 and k == 1:
                continue
            key = (bx * 16 + i * 4 + k)
            if noise(key, 1) < 0.12:
                continue  # an empty lot now and then
            lx0 = ix0 + (ix1 - ix0) * i / 3 + 1
            lx1 = ix0 + (ix1 - ix0) * (i + 1) / 3 - 1
            lz0 = iz0 + (iz1 - iz0) * k / 3 + 1
            lz1 = iz0 + (iz1 - iz0) * (k + 1) / 3 - 1
            inset = 0.5 + 2 * noise(key, 2)
            floors = 2 + int(noise(key, 3) * preset.max_floors * tall)
            colour = BUILDING_WALLS[int(noise(key, 4) * len(BUILDING_WALLS))]
            if preset.window_bands and tall > 0.7 and noise(key, 21) < 0.09:
                tower(g, noise, key, lx0 + inset, lx1 - inset, lz0 + inset, lz1 - inset,
                      2 * preset.max_floors + int(noise(key, 22) * 8), colour)
                continue
            building(g, noise, key, lx0 + inset, lx1 - inset, lz0 + inset, lz1 - inset, floors, colour, preset)


def tree(g, x, z, s=1.0, dark=False):
    g.add("cylinder", (x, 1.2 * s, z), (0.5 * s, 2.4 * s, 0.5 * s), "trunk", solid=True, thin=True)
    g.add("sphere", (x, 3.4 * s, z), (3.2 * s, 3.2 * s, 3.2 * s), "leaves_dark" if dark else "leaves", thin=True)


def street_light(g, x, z, towards):
    """A pole on the pavement with its lamp leaning over the road in direction `towards` (dx, dz)."""
    g.box(x - 0.12, x + 0.12, 0, 6.5, z - 0.12, z + 0.12, "pole", thin=True)
    lx, lz = x + towards[0] * 1.0, z + towards[1] * 1.0
    g.box(lx - 0.5 - abs(towards[0]) * 0.5, lx + 0.5 + abs(towards[0]) * 0.5, 6.3, 6.5,
          lz - 0.5 - abs(towards[1]) * 0.5, lz + 0.5 + abs(towards[1]) * 0.5, "lamp", thin=True)


def bench(g, x, z, along_x, facing):
    """A park bench 1.8 m long beside the road, its back away from it (`facing` +1/-1: the side it
    looks towards, across the road's axis)."""
    hx, hz = (0.9, 0.25) if along_x else (0.25, 0.9)
    g.box(x - hx, x + hx, 0.4, 0.55, z - hz, z + hz, "wood", solid=True)
    bx, bz = (x, z - facing * 0.3) if along_x else (x - facing * 0.3, z)
    tx, tz = (0.9, 0.05) if along_x else (0.05, 0.9)
    g.box(bx - tx, bx + tx, 0.55, 1.05, bz - tz, bz + tz, "wood", solid=True)


def bus_stop(g, x, z, along_x, facing):
    """A shelter: a roof on two posts, a glass back away from the road and a bench under it."""
    lx, lz = (1.6, 0.75) if along_x else (0.75, 1.6)
    g.box(x - lx - 0.1, x + lx + 0.1, 2.5, 2.62, z - lz - 0.1, z + lz + 0.1, "steel_dark", solid=True)
    bx, bz = (x, z - facing * lz) if along_x else (x - facing * lx, z)
    px, pz = (lx, 0.05) if along_x else (0.05, lz)
    g.box(bx - px, bx + px, 0.15, 2.5, bz - pz, bz + pz, "glass_light", solid=True)
    for k in (-1, 1):
        fx, fz = (x + k * (lx - 0.05), z + facing * (lz - 0.05)) if along_x else (x + facing * (lx - 0.05),
                                                                                  z + k * (lz - 0.05))
        g.box(fx - 0.05, fx + 0.05, 0.15, 2.5, fz - 0.05, fz + 0.05, "pole", solid=True, thin=True)
    bench(g, bx + (0 if along_x else facing * 0.5), bz + (facing * 0.5 if along_x else 0), along_x, facing)


def traffic_light(g, x, z, dx, dz):
    """A signal on a pole at a junction's corner; its lamps face the crossing (dx, dz) away from it."""
    g.box(x - 0.09, x + 0.09, 0, 3.4, z - 0.09, z + 0.09, "pole", solid=True, thin=True)
    g.box(x - 0.2, x + 0.2, 3.4, 4.4, z - 0.2, z + 0.2, "car_dark", solid=True, thin=True)
    for k, lamp in enumerate(("signal_red", "line_yellow", "field_green")):
        y = 4.25 - k * 0.32
        for fx, fz in ((dx, 0), (0, dz)):
            cx, cz = x + fx * 0.22, z + fz * 0.22
            hx, hz = (0.03, 0.1) if fx else (0.1, 0.03)
            g.box(cx - hx, cx + hx, y - 0.1, y + 0.1, cz - hz, cz + hz, lamp, thin=True)


def street_furniture(junctions, roads, landmarks):
    """Along the avenues (two lanes each way), between the street lights: trees, benches and now
    and then a bus stop, kept clear of junctions and of the ways into the landmarks; signals at
    the corners of every junction of two avenues."""
    g = Group("StreetFurniture")
    entries = [(l.entry[0], l.entry[1]) for l in landmarks]
    spots = [(l.parking[0], l.parking[1]) for l in landmarks]
    for r in roads:
        if r.lanes < 2:
            continue
        on_road = [j for j in junctions if (j.x == r.line if r.axis == "ns" else j.z == r.line)]
        s, n = r.start + 45, 0
        while s < r.end - 20:
            nearest = min(abs(s - (j.z if r.axis == "ns" else j.x)) for j in on_road)
            clear = all(not (name == r.name and abs(s - along) < 30) for name, along in entries)
            for side in (-1, 1):
                x, z = _point(r, s, side * (r.half_width + 2.4))
                if nearest <= r.half_width + 14 or not clear or any(math.hypot(x - px, z - pz) < 40
                                                                    for px, pz in spots):
                    continue
                kind = (n + (side > 0)) % 4
                along_x = r.axis == "ew"
                if kind == 0:
                    bus_stop(g, x, z, along_x, -side)
                elif kind == 2:
                    bench(g, x, z, along_x, -side)
                else:
                    tree(g, *_point(r, s, side * (r.half_width + 2.0)), 0.8, kind == 3)
            s += 40
            n += 1
    avenues = {r.name for r in roads if r.lanes >= 2}
    for j in junctions:
        if sum(1 for road in set(a.name for a in j.arms.values()) if road in avenues) < 2:
            continue
        for sx in (-1, 1):
            for sz in (-1, 1):
                traffic_light(g, j.x + sx * (j.half_x + 0.8), j.z + sz * (j.half_z + 0.8), -sx, -sz)
    return g


# Landmarks (by their group) whose spot the missions mark with a bay of their own, sized for the
# vehicle and facing the way in from the road: a painted spot of the city's under it would show
# a second, larger bay at another angle.
BAYED_BY_MISSIONS = ("PoliceStation", "CentralParking", "FuelStation", "CountrySide", "AirPort")


def parking_spot(g, x, z, heading, w=6.0, l=12.0, base=Y_LOT, colour="line_yellow"):
    """A marked spot on a surface at height `base`: a filled rectangle with a border, long side
    along `heading`; none where the missions mark a bay of their own."""
    if g.name in BAYED_BY_MISSIONS:
        return
    along_x = heading % 180 == 90
    hx, hz = (l / 2, w / 2) if along_x else (w / 2, l / 2)
    g.flat(x - hx, x + hx, z - hz, z + hz, base + 0.03, "spot_fill")
    t = 0.3
    y = base + 0.05
    g.flat(x - hx, x + hx, z + hz - t, z + hz, y, colour)
    g.flat(x - hx, x + hx, z - hz, z - hz + t, y, colour)
    g.flat(x - hx, x - hx + t, z - hz, z + hz, y, colour)
    g.flat(x + hx - t, x + hx, z - hz, z + hz, y, colour)


def parked_car(g, x, z, heading, colour):
    along_x = heading % 180 == 90
    w, l = (4.4, 1.9) if along_x else (1.9, 4.4)
    g.box(x - w / 2, x + w / 2, 0.2, 1.1, z - l / 2, z + l / 2, colour, solid=True)
    g.box(x - w / 2 * 0.6, x + w / 2 * 0.6, 1.1, 1.6, z - l / 2 * 0.6, z + l / 2 * 0.6, "glass", solid=True)


# ---------------------------------------------------------------- landmarks

@dataclass
class Landmark:
    key: str             # object and spot name
    title: str           # as the objective texts name it
    group: Group
    parking: tuple       # (x, z, heading, width, length)
    entry: tuple         # (road, along, forward)


def police_station(block):
    x0, x1, z0, z1 = block
    g = Group("PoliceStation")
    pavement(g, block, [("x0", z0 + 13, 14), ("z0", (x0 + 36 + x1 - 2) / 2, 14)])
    g.flat(x0 + 3, x0 + 30, z0 + 3, z1 - 3, PAVEMENT_HEIGHT + 0.02, "asphalt_light")
    # Main building at the back, blue band and a light bar on the roof.
    bx0, bx1, bz0, bz1 = x0 + 6, x0 + 30, z1 - 22, z1 - 4
    g.box(bx0, bx1, PAVEMENT_HEIGHT, 12, bz0, bz1, "wall_white", solid=True)
    g.box(bx0 - 0.1, bx1 + 0.1, 4.2, 5.4, bz0 - 0.1, bz1 + 0.1, "police_blue")
    g.box(bx0 - 0.1, bx1 + 0.1, 8.0, 9.2, bz0 - 0.1, bz1 + 0.1, "glass")
    g.box(bx0 + 8, bx1 - 8, 12, 12.8, bz0 + 6, bz1 - 6, "police_blue", solid=True)
    g.box(bx0 + 9, bx0 + 12, 12.8, 13.6, bz0 + 8, bz0 + 10, "signal_red", solid=True)
    g.box(bx1 - 12, bx1 - 9, 12.8, 13.6, bz0 + 8, bz0 + 10, "signal_blue", solid=True)
    g.box(bx0 + 9, bx1 - 9, PAVEMENT_HEIGHT, 3.2, bz0 - 3, bz0, "glass_light", solid=True)
    g.box(bx0 + 8, bx1 - 8, 3.2, 3.6, bz0 - 4, bz0, "police_blue", solid=True)
    g.box(bx1 + 2, bx1 + 2.3, 0, 10, bz0 - 2, bz0 - 1.7, "pole", thin=True)
    g.box(bx1 + 2.3, bx1 + 4.7, 8.4, 9.8, bz0 - 1.9, bz0 - 1.8, "police_blue", thin=True)
    # Helipad beside it (the "chinock parking").
    hx, hz = (x0 + 36 + x1 - 2) / 2, (z0 + z1) / 2
    g.box(x0 + 36, x1 - 2, 0, 0.2, hz - 14, hz + 14, "concrete")
    g.add("cylinder", (hx, 0.22, hz), (22, 0.04, 22), "line_white")
    g.add("cylinder", (hx, 0.26, hz), (19, 0.04, 19), "asphalt")
    g.flat(hx - 4, hx - 2.6, hz - 5, hz + 5, 0.3, "line_yellow")
    g.flat(hx + 2.6, hx + 4, hz - 5, hz + 5, 0.3, "line_yellow")
    g.flat(hx - 2.6, hx + 2.6, hz - 0.7, hz + 0.7, 0.3, "line_yellow")
    px, pz = x0 + 16, z0 + 12
    parking_spot(g, px, pz, 0, base=PAVEMENT_HEIGHT + 0.02)
    station = Landmark("PoliceStation", "City Center Police Station", g, (px, pz, 0, 6, 12), ("x0", z0 + 14, True))
    helipad = Landmark("ChinockParking", "chinock parking", Group("ChinockParkingSpot"), (hx, hz, 0, 20, 20),
                       ("z0", hx, False))
    return station, helipad


def central_parking(block, preset):
    x0, x1, z0, z1 = block
    g = Group("CentralParking")
    pavement(g, block, [("x1", z0 + 41, 14)])
    g.flat(x0 + 3, x1 - 3, z0 + 3, z1 - 3, PAVEMENT_HEIGHT + 0.02, "asphalt_light")
    y = PAVEMENT_HEIGHT + 0.05
    rows = [z0 + 12, z0 + 32, z0 + 52]
    for r, rz in enumerate(rows):
        x = x0 + 6
        n = 0
        while x + 3 < x1 - 16:
            g.flat(x - 0.1, x + 0.1, rz - 5, rz + 5, y, "line_white")
            if preset.details and (r * 7 + n) % 3 == 0:
                parked_car(g, x + 1.5, rz, 0, ["car_red", "car_white", "car_dark"][(r + n // 3) % 3])
            x += 3
            n += 1
    # A ticket booth by the entrance.
    g.box(x1 - 8, x1 - 5, PAVEMENT_HEIGHT, 3, z0 + 28, z0 + 31, "wall_white", solid=True)
    px, pz = x1 - 11, z0 + 42
    parking_spot(g, px, pz, 0, base=y - 0.03)
    return Landmark("CentralParking", "Central Parking", g, (px, pz, 0, 6, 12), ("x0", z0 + 40, False))


def fuel_station(block):
    x0, x1, z0, z1 = block
    g = Group("FuelStation")
    pavement(g, block, [("z0", (x0 + x1) / 2, 14)])
    g.flat(x0 + 3, x1 - 3, z0 + 3, z1 - 30, PAVEMENT_HEIGHT + 0.02, "asphalt_light")
    cx, cz = (x0 + x1) / 2, z0 + 20
    # Canopy on four pillars, two pump islands under it.
    g.box(cx - 14, cx + 14, 5.4, 6.4, cz - 9, cz + 9, "wall_white", solid=True)
    g.box(cx - 14.1, cx + 14.1, 5.6, 6.2, cz - 9.1, cz + 9.1, "signal_red")
    for sx in (-12, 12):
        for sz in (-7, 7):
            g.box(cx + sx - 0.3, cx + sx + 0.3, 0, 5.4, cz + sz - 0.3, cz + sz + 0.3, "wall_white", solid=True)
    for sx in (-6, 6):
        g.box(cx + sx - 1, cx + sx + 1, PAVEMENT_HEIGHT, 0.35, cz - 5, cz + 5, "concrete", solid=True)
        for sz in (-3, 3):
            g.box(cx + sx - 0.5, cx + sx + 0.5, 0.35, 2.0, cz + sz - 0.4, cz + sz + 0.4, "signal_red", solid=True)
    # Shop behind, price sign by the road.
    g.box(cx - 10, cx + 10, PAVEMENT_HEIGHT, 4.5, z1 - 18, z1 - 6, "wall_cream", solid=True)
    g.box(cx - 10.1, cx + 10.1, 1.2, 3.2, z1 - 18.1, z1 - 5.9, "glass_light")
    g.box(x0 + 5, x0 + 5.4, 0, 7, z0 + 4, z0 + 4.4, "pole", thin=True)
    g.box(x0 + 3.5, x0 + 6.9, 5, 7.5, z0 + 4, z0 + 4.5, "signal_red", thin=True)
    px, pz = cx, cz
    parking_spot(g, px, pz, 90, w=6, l=10, base=PAVEMENT_HEIGHT + 0.02)
    return Landmark("FuelStation", "Fuel Station", g, (px, pz, 90, 6, 10), ("z0", cx, False))


def seaport(land_x1, quay_x0):
    g = Group("Seaport")
    z0, z1 = 40, 200
    g.box(quay_x0, land_x1, 0, 0.1, z0, z1, "concrete")
    # Piers reach into the sea; a ship at the middle one.
    for pz in (70, 120, 170):
        g.box(land_x1, 198, -0.9, 0.1, pz - 6, pz + 6, "concrete", solid=True)
        # Low walls along both sides and across the end keep a car on the pier.
        g.box(land_x1, 198, 0.1, 0.9, pz - 6, pz - 5.4, "concrete", solid=True)
        g.box(land_x1, 198, 0.1, 0.9, pz + 5.4, pz + 6, "concrete", solid=True)
        g.box(197.4, 198, 0.1, 0.9, pz - 5.4, pz + 5.4, "concrete", solid=True)
        for bx in range(int(land_x1) + 4, 198, 6):
            g.box(bx - 0.3, bx + 0.3, 0.1, 0.8, pz - 5.7, pz - 5.1, "steel_dark", solid=True)
    g.box(180, 198, -0.6, 3.0, 128, 138, "hull", solid=True)
    g.box(186, 194, 3.0, 7.0, 130, 136, "wall_white", solid=True)
    # Gantry cranes along the quay edge.
    for cz in (95, 145):
        for lx in (land_x1 - 9, land_x1 - 1):
            for lz in (cz - 5, cz + 5):
                g.box(lx - 0.5, lx + 0.5, 0, 22, lz - 0.5, lz + 0.5, "steel", solid=True)
        g.box(land_x1 - 10, land_x1, 21, 23, cz - 6, cz + 6, "steel", solid=True)
        g.box(land_x1 - 14, 197, 23, 24.5, cz - 1, cz + 1, "steel", solid=True)
        g.box(land_x1 - 6, land_x1 - 2, 19, 21, cz - 2, cz + 2, "wall_white", solid=True)
    # Container stacks south of the way in, a warehouse north of it.
    colours = ["container_red", "container_blue", "container_green", "container_orange"]
    for i in range(12):
        sx = quay_x0 + 3 + (i % 3) * 3.5
        sz = 46 + (i // 3) * 9
        h = 2.6 * (1 + (i * 5) % 3)
        for k in range(int(h / 2.6)):
            g.box(sx, sx + 2.5, k * 2.6, k * 2.6 + 2.55, sz, sz + 6, colours[(i + k) % 4], solid=True)
    g.box(quay_x0 + 2, land_x1 - 12, 0, 8, 178, 196, "wall_grey", solid=True)
    g.box(quay_x0 + 1.8, land_x1 - 11.8, 8, 9, 177.8, 196.2, "roof", solid=True)
    px, pz = land_x1 - 8, 120
    parking_spot(g, px, pz, 90, w=6, l=12, base=0.1)
    return Landmark("Seaport", "Seaport", g, (px, pz, 90, 6, 12), ("x140", 115, True))


def countryside(noise, preset, land):
    g = Group("CountrySide")
    x0, x1 = land[0], land[1]
    # Fields either side of the road north of the town.
    colours = ["field_green", "field_yellow", "field_brown", "field_green"]
    for i, (fx0, fx1) in enumerate(((-190, -110), (-100, -20), (20, 90), (100, 165))):
        for k, (fz0, fz1) in enumerate(((262, 320), (330, 385), (395, 450))):
            if fx0 == 20 and fz0 == 395:
                continue  # the parking lot
            g.flat(fx0, fx1, fz0, fz1, 0.02, colours[(i + k * 3 + int(noise(i, k) * 4)) % 4])
    # A barn and its silo.
    g.box(-60, -44, 0, 7, 340, 352, "barn_red", solid=True)
    g.box(-60.3, -43.7, 7, 8, 339.7, 352.3, "roof", solid=True)
    g.add("cylinder", (-38, 6, 346), (5, 12, 5), "wall_grey", solid=True)
    # The lot.
    g.flat(20, 60, 394, 430, Y_LOT, "field_brown")
    px, pz = 40, 412
    parking_spot(g, px, pz, 90, w=6, l=12)
    if preset.details:
        for n, z in enumerate(range(262, 452, 14)):
            tree(g, -12, z, 1.1, n % 2 == 0)
            if not 385 < z < 440:  # the way into the lot
                tree(g, 12, z, 1.1, n % 2 == 1)
        for n in range(30):
            tx = x0 + 10 + noise(n, 11) * (x1 - x0 - 20)
            tz = 262 + noise(n, 12) * 190
            if abs(tx) > 20 and not (15 < tx < 65 and 390 < tz < 435):
                tree(g, tx, tz, 0.9 + noise(n, 13) * 0.5, n % 3 == 0)
    return Landmark("CountrySideParking", "Country Side Parking", g, (px, pz, 90, 6, 12), ("x0", 404, True))


def airport():
    g = Group("AirPort")
    g.flat(-185, 160, -444, -416, Y_LOT, "asphalt")
    for x in range(-175, 155, 12):
        g.flat(x, x + 6, -430.4, -429.6, Y_LOT_MARK, "line_white")
    for end in (-183, 154):
        for k in range(6):
            g.flat(end, end + 4, -442 + k * 4.5, -440 + k * 4.5, Y_LOT_MARK, "line_white")
    g.flat(-120, 120, -412, -400, Y_LOT, "asphalt_light")     # taxiway
    g.flat(-110, 110, -400, -350, Y_LOT, "asphalt_light")     # apron
    # Terminal, tower and hangars.
    g.box(-70, -10, 0, 10, -346, -336, "glass_light", solid=True)
    g.box(-71, -9, 10, 11, -347, -335, "roof", solid=True)
    g.add("cylinder", (-90, 11, -342), (4, 22, 4), "wall_white", solid=True)
    g.box(-93, -87, 22, 26, -345, -339, "glass", solid=True)
    g.box(-93.5, -86.5, 26, 26.6, -345.5, -338.5, "roof", solid=True)
    for hx in (30, 62, 94):
        g.box(hx - 13, hx + 13, 0, 12, -372, -350, "wall_grey", solid=True)
        g.box(hx - 13.5, hx + 13.5, 12, 13, -372.5, -349.5, "roof", solid=True)
        g.box(hx - 9, hx + 9, 0, 9, -372.2, -372.0, "steel_dark", solid=True)
    # A parked plane on the apron.
    g.add("cylinder", (-40, 3, -375), (3.5, 24, 3.5), "wall_white", pitch=90, solid=True)
    g.box(-54, -26, 2.4, 3.0, -377, -372, "wall_white", solid=True)
    g.box(-41, -39, 3, 8, -388, -385, "police_blue", solid=True)
    px, pz = 0, -358
    parking_spot(g, px, pz, 0, w=6, l=12)
    return Landmark("AirPort", "AirPort", g, (px, pz, 0, 6, 12), ("x0", -315, False))


def port_parking(land_x1):
    g = Group("PortParking")
    g.flat(150, land_x1 - 1, -300, -262, Y_LOT, "asphalt_light")
    g.box(land_x1, 196, -0.9, 0.1, -286, -278, "wood", solid=True)
    g.box(182, 192, -0.5, 1.2, -276, -272, "wall_white", solid=True)
    g.box(184, 188, 1.2, 2.6, -275.5, -272.5, "glass", solid=True)
    g.box(152, 160, Y_LOT, 4, -299, -293, "wall_white", solid=True)   # harbour office
    g.box(151.8, 160.2, 4, 4.4, -299.2, -292.8, "police_blue", solid=True)
    for bz in range(-298, -262, 6):
        g.box(land_x1 - 1.4, land_x1 - 0.8, 0, 0.8, bz, bz + 0.6, "steel_dark", solid=True)
    px, pz = 162, -280
    parking_spot(g, px, pz, 90, w=6, l=12)
    return Landmark("PortParking", "Port parking", g, (px, pz, 90, 6, 12), ("x140", -272, True))


# ---------------------------------------------------------------- the whole city

def terrain(preset):
    x0, x1, z0, z1 = preset.land
    g = Group("Terrain")
    g.box(x0, x1, -1.2, 0, z0, z1, "grass", solid=True, name="Ground")
    g.flat(-800, 800, -1000, 1000, -0.6, "sea", name="Sea")
    g.box(-800, 800, -4, -3, -1000, 1000, "sea_floor", solid=True, name="SeaFloor")
    # A low sea wall along the open shore keeps cars on land; gaps where piers meet the land.
    gaps = [(-286, -278), (64, 76), (114, 126), (164, 176)]   # the port jetty, the seaport piers
    edges = [z0] + [v for gap in gaps for v in gap] + [z1]
    for a, b in zip(edges[::2], edges[1::2]):
        g.box(x1 - 0.6, x1, 0, 0.9, a, b, "concrete", solid=True)
    g.box(x0, x0 + 0.6, 0, 0.9, z0, z1, "concrete", solid=True)
    g.box(x0, x1, 0, 0.9, z1 - 0.6, z1, "concrete", solid=True)
    g.box(x0, x1, 0, 0.9, z0, z0 + 0.6, "concrete", solid=True)
    return g


def city_layout(preset):
    noise = Noise(preset.seed)
    junctions, lanes = build_network(preset.roads)
    blocks = block_rects(preset.roads)
    station, helipad = police_station(blocks[(0, 0)])
    landmarks = [station, helipad, central_parking(blocks[(-75, 160)], preset), fuel_station(blocks[(-150, 0)]),
                 seaport(preset.land[1], 149), countryside(noise, preset, preset.land), airport(),
                 port_parking(preset.land[1])]
    taken = {(0, 0), (-75, 160), (-150, 0)}
    city = Group("Blocks")
    for n, (key, rect) in enumerate(sorted(blocks.items())):
        if key not in taken:
            block_buildings(city, noise, n, rect, preset, (0, 40))
    # The strip west of the grid and the shore east of it: low houses and trees.
    west = Group("Outskirts")
    for n, z in enumerate(range(-232, 240, 24)):
        west.box(-196, -185, 0, 0.1, z, z + 16, "pavement")
        building(west, noise, 500 + n, -194, -186, z + 3, z + 13, 1 + n % 2, BUILDING_WALLS[n % 8], preset)
        if preset.details:
            tree(west, -176, z + 8, 1.0, n % 2 == 0)
    for n, z in enumerate(range(-232, 240, 20)):
        if preset.details and not 36 <= z <= 204:
            tree(west, 165, z + 6, 0.9, n % 2 == 1)
    lights = Group("StreetLights")
    if preset.details:
        for r in preset.roads:
            if r.lanes < 2:
                continue
            s = r.start + 25
            while s < r.end - 10:
                nearest = min(abs(s - j.z if r.axis == "ns" else s - j.x) for j in junctions
                              if (j.x == r.line if r.axis == "ns" else j.z == r.line))
                if nearest > r.half_width + 8:
                    for side in (-1, 1):
                        x, z = _point(r, s, side * (r.half_width + 1.2))
                        towards = (-side, 0) if r.axis == "ns" else (0, -side)
                        street_light(lights, x, z, towards)
                s += 40
    furniture = street_furniture(junctions, preset.roads, landmarks) if preset.details else Group("StreetFurniture")
    groups = [terrain(preset), road_parts(junctions, lanes), city, west, lights, furniture,
              *[l.group for l in landmarks if l.group.parts]]
    return junctions, lanes, landmarks, groups


# ---------------------------------------------------------------- writers

def _num(v):
    v = round(float(v), 3)
    return int(v) if v.is_integer() else v


def part_object(p, index):
    """The template object of one part: a static primitive, with a box collider when solid."""
    w, h, d = p.size
    if p.kind == "plane":
        scale, collider = [w / 10, 1, d / 10], None
    elif p.kind == "cylinder":
        scale, collider = [w, h / 2, d], {"size": [1, 2, 1]}
    else:
        scale, collider = [w, h, d], {}
    obj = {"name": p.name or f"{p.kind[0].upper()}{index}", "static": True,
           "position": [_num(c) for c in p.pos], "scale": [_num(s) for s in scale]}
    if p.yaw or p.pitch:
        obj["rotation"] = [_num(p.pitch), _num(p.yaw), 0]
    if p.thin:
        obj["tag"] = "ThinProp"  # the camera passes it; its drawing fades near the lens
    comps = [{"type": "MeshRenderer", "fields": {"mesh": p.kind, "colour": PALETTE[p.colour]}}]
    if p.solid and collider is not None:
        comps.append({"type": "BoxCollider", "fields": collider} if collider else {"type": "BoxCollider"})
    obj["components"] = comps
    return obj


def dumps_lists(data):
    """JSON with one list element a line: compact to load, readable in a diff."""
    def value(v):
        if isinstance(v, list) and v and isinstance(v[0], dict):
            return "[\n" + ",\n".join(json.dumps(i, separators=(",", ":")) for i in v) + "\n]"
        return json.dumps(v, separators=(",", ":"))
    return "{" + ",\n".join(f"{json.dumps(k)}:{value(v)}" for k, v in data.items()) + "}\n"


def collider_object(p, index):
    """A solid part's box collider alone: what it looks like is drawn by its group's mesh."""
    obj = part_object(p, index)
    obj["components"] = [c for c in obj["components"] if c["type"] != "MeshRenderer"]
    return obj


THIN_PROP_LAYER = 9  # the renderer's layer of thin props, which fade on a camera's line of sight
# Metres from the camera to a chunk's bounds beyond which its thin props are not drawn: poles and
# trunks there are a pixel or two wide, yet each sliver costs the rasteriser whole blocks of pixels.
THIN_DRAW_DISTANCE = 280
# And its detail (rows of windows, markings, small parts): the walls, asphalt and roofs under it
# stay.
DETAIL_DRAW_DISTANCE = 300


def chunk_name(chunk):
    column, row = chunk
    return f"{column}_{row}"


def mesh_path(group, key):
    chunk, kind = key
    return f"city/{file_name(group)[:-5]}{'_' + kind if kind else ''}_{chunk_name(chunk)}.glb"


def mesh_object(group, key):
    chunk, kind = key
    fields = {"model": mesh_path(group, key)}
    if kind == city_meshes.THIN:
        fields["layer"] = THIN_PROP_LAYER
        fields["drawDistance"] = THIN_DRAW_DISTANCE
    elif kind == city_meshes.DETAIL:
        fields["drawDistance"] = DETAIL_DRAW_DISTANCE
    return {"name": f"{kind.capitalize() or 'Mesh'}_{chunk_name(chunk)}", "static": True,
            "components": [{"type": "MeshRenderer", "fields": fields}]}


def template_of(group, chunks):
    """The group as its mesh chunks, drawn, and its solid parts' colliders."""
    meshes = [mesh_object(group, key) for key in chunks]
    colliders = [collider_object(p, i) for i, p in enumerate(group.parts) if p.solid]
    return {"name": group.name, "children": meshes + [c for c in colliders if len(c["components"])]}


def file_name(group):
    return "".join("_" + c.lower() if c.isupper() and i else c.lower() for i, c in enumerate(group.name)) + ".json"


# The sky deepens from a pale haze at the horizon; the far city fades into that haze, and what lies
# wholly past the fog's end (most of the city from street level) is not drawn.
SKY_TOP, SKY_HORIZON = "#4f86d0ff", "#c6d8e8ff"
FOG_START, FOG_END = 160, 620


def map_template(groups, roads):
    children = [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "directional",
                                                                                          "intensity": 1}}]},
        {"name": "Air", "components": [{"type": "Atmosphere", "fields": {
            "skyTop": SKY_TOP, "skyHorizon": SKY_HORIZON, "fogStart": FOG_START, "fogEnd": FOG_END}}]},
        *[{"template": f"templates/city/{file_name(g)}"} for g in groups],
        level5_gates(roads),
        {"name": "Routes", "components": [{"type": "Route"}]},
        traffic_manager(),
    ]
    return {"name": "CityMap", "components": [
        {"type": "EnvironmentHandler", "fields": {"Gates": "Gates", "Routes": "Routes"}},
        {"type": "StaticBatchRoot"},
        {"type": "RoadNetwork", "fields": {"graph": "city/road_graph.json"}},
        {"type": "WorldEdge"},
        {"type": "VehicleReset"},
    ], "children": children}


# ---------------------------------------------------------------- the escort's gates

# Junctions on the protocol car's way to Central Parking, with the side roads their barriers close.
ESCORT_GATES = tuple(((-75, z), ("W", "E")) for z in (-160, -80, 0, 80, 160)) + (((-75, 240), ("W",)),
                                                                               ((0, 240), ("N", "E")))
GATE_OPEN, GATE_SHUT = -80, 0            # arm pitch, degrees: up, and across the side road
ARM_YAW = {"N": 270, "S": 90, "E": 0, "W": 180}


def _half_width(roads, axis, line):
    return next(r.half_width for r in roads if r.axis == axis and r.line == line)


def _gate_arm(name, x, z, yaw, length):
    # Pivots on its post's top, 1.1 m above the road (the gate's origin stands 2 m up).
    return {"name": name, "position": [_num(x), -0.9, _num(z)], "rotation": [GATE_OPEN, yaw, 0], "children": [
        {"name": "Bar", "position": [0, 0, _num(length / 2)], "scale": [0.22, 0.22, _num(length)],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "colour": "#e53935ff"}}]},
        {"name": "Band", "position": [0, 0, _num(length * 0.7)], "scale": [0.26, 0.26, 1.2],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "colour": "#ffffffff"}}]}]}


def _gate_clip(name, length, arms, frm, to):
    return {"name": name, "length": length, "tracks": [
        {"path": arm, "property": "rotation", "keys": [{"time": 0, "value": [frm, yaw, 0]},
                                                        {"time": length, "value": [to, yaw, 0]}]}
        for arm, yaw in arms]}


def level5_gates(roads):
    """The map's Gates (held inactive until the escort level's play screen shows them): at each
    junction of the escort's way a "Gate" zone over the crossing whose animator lowers barrier
    arms across its side roads while the player is inside ("Close"), and raises them after."""
    gates = []
    for (gx, gz), sides in ESCORT_GATES:
        hx, hz = _half_width(roads, "ns", gx), _half_width(roads, "ew", gz)
        children, arms = [], []
        for side in sides:
            across = hx if side in "NS" else hz      # half width of the side road
            out = (hz if side in "NS" else hx) + 1.5  # the mouth, clear of the crossing
            kerb = across + 0.6
            px, pz = {"S": (-kerb, -out), "N": (kerb, out), "E": (out, -kerb), "W": (-out, kerb)}[side]
            children.append({"name": f"Post{side}", "position": [_num(px), -0.95, _num(pz)], "scale": [0.4, 2.1, 0.4],
                             "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "colour": "#ffd21fff"}}]})
            children.append(_gate_arm(f"Arm{side}", px, pz, ARM_YAW[side], 2 * kerb))
            arms.append((f"Arm{side}", ARM_YAW[side]))
        clips = [_gate_clip("Open", 0.1, arms, GATE_OPEN, GATE_OPEN), _gate_clip("Closing", 0.8, arms, GATE_OPEN, GATE_SHUT),
                 _gate_clip("Closed", 0.1, arms, GATE_SHUT, GATE_SHUT), _gate_clip("Opening", 0.8, arms, GATE_SHUT, GATE_OPEN)]
        gates.append({"name": f"Gate_{gx}_{gz}", "tag": "Gate", "position": [gx, 2, gz], "components": [
            {"type": "BoxCollider", "fields": {"size": [_num(2 * hx + 6), 4, _num(2 * hz + 6)], "isTrigger": True}},
            {"type": "Animator", "fields": {
                "states": clips,
                "transitions": [
                    {"from": "Open", "to": "Closing", "parameter": "Close", "value": True},
                    {"from": "Opening", "to": "Closing", "parameter": "Close", "value": True},
                    {"from": "Closing", "to": "Closed", "atEnd": True},
                    {"from": "Closed", "to": "Opening", "parameter": "Close", "value": False},
                    {"from": "Closing", "to": "Opening", "parameter": "Close", "value": False},
                    {"from": "Opening", "to": "Open", "atEnd": True}],
                "parameters": [{"name": "Close", "value": False}]}}],
            "children": children})
    return {"name": "Gates", "active": False, "children": gates}


# City traffic: the civilian car models, each tinted a colour of its own, as
# kinematic lane followers the player bumps into.
TRAFFIC_MODELS = ("sedan", "hatchback", "suv", "sports")
TRAFFIC_COLOURS = ("#d8574aff", "#e8e8e2ff", "#efcd5aff", "#8cc07aff", "#bcc1caff", "#e39447ff", "#8fb0e0ff",
                   "#cbb99aff")


def model_sizes():
    with open(os.path.join(REPO, "content", "models", "dimensions.json")) as f:
        return json.load(f)


def traffic_car(model, size):
    w, h, l = size
    return {"name": "TrafficCar", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1200, "isKinematic": True, "constraints": 40, "angularDrag": 2}},
        {"type": "BoxCollider", "fields": {"center": [0, _num(h / 2 + 0.05), 0],
                                           "size": [_num(w - 0.14), _num(h - 0.1), _num(l - 0.1)]}},
        {"type": "TrafficCar", "fields": {"halfLength": _num(l / 2), "halfWidth": _num(w / 2 - 0.07)}},
    ], "children": [{"name": "Model", "template": f"templates/vehicles/models/civilian_{model}.json"}]}


def traffic_manager():
    return {"name": "TrafficManager", "components": [
        {"type": "TrafficManager", "fields": {
            "holder": "TrafficManager/TrafficHolder",
            "cars": [f"templates/city/traffic_{m}.json" for m in TRAFFIC_MODELS],
            "colours": list(TRAFFIC_COLOURS), "count": 40, "radius": 130, "sight": 90, "nearest": 40}}],
        "children": [{"name": "TrafficHolder"}]}


def point3(p):
    return [_num(p[0]), 0, _num(p[1])]


def road_graph(junctions, lanes, landmarks):
    out_lanes = [{"id": l.id, "speed": 50 if l.road.lanes > 1 else 40, "width": LANE_WIDTH,
                  "points": [point3(l.start), point3(l.end)]} for l in lanes]
    out_junctions = []
    for j in sorted(junctions, key=lambda j: (j.z, j.x)):
        pairs = junction_connections(j, lanes)
        out_junctions.append({"id": j.id, "position": point3((j.x, j.z)),
                              "connections": [[a, b] for a, b in pairs]})
    entries = []
    for lm in landmarks:
        road, along, forward = lm.entry
        lane = find_lane(lanes, road, along, forward)
        entries.append({"name": lm.key, "lane": lane.id, "position": point3(lane_point(lane, along))})
    return {"lanes": out_lanes, "junctions": out_junctions, "entries": entries}


def landmark_spots(lanes, landmarks):
    spots = []
    for lm in landmarks:
        x, z, heading, w, l = lm.parking
        road, along, forward = lm.entry
        lane = find_lane(lanes, road, along, forward)
        d = lane.direction
        k = 1 if lane.road.axis == "ns" else 0
        upstream = lane.start[k]
        back = max(along - 40, upstream + 6) if forward else min(along + 40, upstream - 6)
        sx, sz = lane_point(lane, back)
        spots.append({"name": lm.key, "title": lm.title,
                      "parking": {"position": [_num(x), 0, _num(z)], "heading": heading, "size": [w, l]},
                      "spawn": {"position": [_num(sx), 0.5, _num(sz)], "heading": heading_of(d), "lane": lane.id}})
    return {"landmarks": spots}


SKY = "#9cc3e6ff"


def view_scene(name, position, rotation, camera):
    camera = {"fieldOfView": 60, "farClip": 900, "clearColour": SKY, **camera}
    return {"name": name, "objects": [
        {"template": "templates/city/map.json"},
        {"name": "ViewCamera", "position": [_num(c) for c in position], "rotation": [_num(c) for c in rotation],
         "components": [{"type": "Camera", "fields": camera}]}]}


def view_scenes(spots):
    """Scenes for pictures and frame-rate checks: the city from above, from the air, and at street
    level on the way to each landmark, looking at its parking spot."""
    scenes = {
        "top": view_scene("City_Top", (0, 700, 0), (90, 0, 0), {"orthographic": True, "orthographicSize": 470,
                                                                "farClip": 1000}),
        "air": view_scene("City_Air", (150, 160, -330), (28, -22, 0), {}),
    }
    for spot in spots["landmarks"]:
        sx, _, sz = spot["spawn"]["position"]
        h = math.radians(spot["spawn"]["heading"])
        cx, cz = sx - 12 * math.sin(h), sz - 12 * math.cos(h)
        px, _, pz = spot["parking"]["position"]
        yaw = math.degrees(math.atan2(px - cx, pz - cz)) % 360
        scenes[file_name(Group(spot["name"]))[:-5]] = view_scene(f"City_{spot['name']}", (cx, 5, cz), (10, yaw, 0), {})
    return scenes


def write_text(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def write_bytes(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


OWNED = ("templates/city", "city", "scenes/city")  # folders the generator writes in full


def clear_owned(root):
    """Removes the files of a previous run, so that nothing stale stays behind."""
    for rel in OWNED:
        folder = os.path.join(root, rel)
        if os.path.isdir(folder):
            for name in os.listdir(folder):
                if name.endswith((".json", ".glb")):
                    os.remove(os.path.join(folder, name))


def write_city(preset, root):
    clear_owned(root)
    junctions, lanes, landmarks, groups = city_layout(preset)
    groups = [g for g in groups if g.parts]
    covers = city_meshes.ground_covers(groups)
    for g in groups:
        meshes = city_meshes.group_meshes(g, PALETTE, covers)
        for chunk, mesh in meshes.items():
            write_bytes(root, mesh_path(g, chunk), city_meshes.glb(mesh))
        write_text(root, f"templates/city/{file_name(g)}", dumps_lists(template_of(g, meshes)))
    write_text(root, "templates/city/map.json", json.dumps(map_template(groups, preset.roads), indent=1) + "\n")
    sizes = model_sizes()
    for m in TRAFFIC_MODELS:
        write_text(root, f"templates/city/traffic_{m}.json", json.dumps(traffic_car(m, sizes[m]["size"]), indent=1) + "\n")
    write_text(root, "city/road_graph.json", dumps_lists(road_graph(junctions, lanes, landmarks)))
    spots = landmark_spots(lanes, landmarks)
    write_text(root, "city/landmarks.json", dumps_lists(spots))
    for key, scene in view_scenes(spots).items():
        write_text(root, f"scenes/city/{key}.json", json.dumps(scene, indent=1) + "\n")
    picture, _ = city_top_view.top_view(groups, PALETTE, "sea")
    write_bytes(root, "city/top_view.png", picture)
    write_bytes(root, "city/map_arrow.png", city_top_view.arrow_png())
    write_text(root, "city/map_dot.json", json.dumps({"name": "MapDot", "shape": "circle", "width": 32,
                                                      "height": 32, "color": "#ffffff"}) + "\n")
    return sum(len(g.parts) for g in groups), len(lanes), len(junctions)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--preset", default="city", choices=sorted(PRESETS))
    ap.add_argument("--out", default=os.path.join(REPO, "content"), help="content folder to write into")
    args = ap.parse_args(argv)
    parts, n_lanes, n_junctions = write_city(PRESETS[args.preset], os.path.abspath(args.out))
    print(f"city '{args.preset}': {parts} parts, {n_lanes} lanes, {n_junctions} junctions -> {args.out}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
