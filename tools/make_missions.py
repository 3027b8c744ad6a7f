#!/usr/bin/env python3
"""Writes the twenty missions, content/templates/missions/Level_1..Level_10.json (ground mode) and
Air_1..Air_10.json (helicopter mode), and the spawn poses of content/config.json (the four pose
lists of gameOptions; the rest of the file is kept as it is). Routes are worked out on the city's
road graph the way the minimap does (nearest lane point, A* along the lanes, lane changes before
junctions), so turn hints stand before the turns a player is really sent through.
python3 tools/make_missions.py [--out DIR] [--report]   (default: the repository's content/)"""
import argparse
import heapq
import json
import math
import os
import sys

from content_writer import CONTENT, Writer
from level_cutscenes import cutscenes_of

CITY = os.path.join(CONTENT, "city")
TURN_HINT_BEFORE = 25.0   # metres before the junction where a turn hint stands
ZONE_HEIGHT = 4.0
Y_SPAWN = 0.5             # vehicle origins are dropped onto their wheels from here
RING_HEIGHT = 45.0        # above the tallest blocks
RING_OPENING = 14.0       # metres, inside the frame


# ---------------------------------------------------------------- the road graph, as routes read it

def ground(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


class Graph:
    def __init__(self, data):
        self.lanes = []
        self.index = {}
        for l in data["lanes"]:
            pts = [(p[0], p[2]) for p in l["points"]]
            length = sum(ground(pts[i - 1], pts[i]) for i in range(1, len(pts)))
            self.index[l["id"]] = len(self.lanes)
            self.lanes.append({"id": l["id"], "points": pts, "width": l["width"], "length": length, "next": set()})
        self.junctions = []
        for j in data["junctions"]:
            pairs = [(self.index[a], self.index[b]) for a, b in j["connections"]]
            self.junctions.append({"id": j["id"], "position": (j["position"][0], j["position"][2]), "pairs": pairs})
        # A driver may change to a lane beside its own before a junction.
        for j in self.junctions:
            extra = []
            for a, b in j["pairs"]:
                for other in range(len(self.lanes)):
                    if other != a and self.besides(other, a):
                        extra.append((other, b))
            for a, b in j["pairs"] + extra:
                self.lanes[a]["next"].add(b)
        self.entries = {e["name"]: (self.index[e["lane"]], (e["position"][0], e["position"][2]))
                        for e in data["entries"]}

    def end_direction(self, i):
        p = self.lanes[i]["points"]
        return unit((p[-1][0] - p[-2][0], p[-1][1] - p[-2][1]))

    def start_direction(self, i):
        p = self.lanes[i]["points"]
        return unit((p[1][0] - p[0][0], p[1][1] - p[0][1]))

    def besides(self, a, b):
        la, lb = self.lanes[a], self.lanes[b]
        da, db = self.end_direction(a), self.end_direction(b)
        if da[0] * db[0] + da[1] * db[1] < 0.99:
            return False
        return ground(la["points"][-1], lb["points"][-1]) <= 2.5 * max(la["width"], lb["width"])

    def nearest_on(self, i, p):
        pts = self.lanes[i]["points"]
        best, start = None, 0.0
        for k in range(1, len(pts)):
            a, b = pts[k - 1], pts[k]
            ab = (b[0] - a[0], b[1] - a[1])
            len2 = ab[0] ** 2 + ab[1] ** 2
            t = max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / len2)) if len2 else 0.0
            q = (a[0] + ab[0] * t, a[1] + ab[1] * t)
            d = ground(p, q)
            if best is None or d < best[2]:
                best = (start + math.sqrt(len2) * t, q, d)
            start += math.sqrt(len2)
        return best

    def nearest(self, p):
        best = None
        for i in range(len(self.lanes)):
            along, q, d = self.nearest_on(i, p)
            if best is None or d < best[3]:
                best = (i, along, q, d)
        return best

    def point_at(self, i, along):
        pts = self.lanes[i]["points"]
        for k in range(1, len(pts)):
            seg = ground(pts[k - 1], pts[k])
            if along <= seg or k + 1 == len(pts):
                t = max(0.0, min(1.0, along / seg)) if seg else 0.0
                return (pts[k - 1][0] + (pts[k][0] - pts[k - 1][0]) * t, pts[k - 1][1] + (pts[k][1] - pts[k - 1][1]) * t)
            along -= seg
        return pts[0]

    def route(self, start, goal):
        """(lanes, start along, goal along): the shortest way from the lane point nearest `start`
        to the one nearest `goal`, or None."""
        a_lane, a_along, _, _ = self.nearest(start)
        b_lane, b_along, b_pos, _ = self.nearest(goal)
        if a_lane == b_lane and b_along >= a_along:
            return [a_lane], a_along, b_along
        n = len(self.lanes)
        goal_node = n
        cost = [math.inf] * (n + 1)
        parent = [-1] * (n + 1)
        heap = []

        def estimate(node):
            return 0.0 if node == goal_node else ground(self.lanes[node]["points"][0], b_pos)

        def relax(node, c, frm):
            if c >= cost[node]:
                return
            cost[node] = c
            parent[node] = frm
            heapq.heappush(heap, (c + estimate(node), node))

        def leave(lane, c, frm):
            end = self.lanes[lane]["points"][-1]
            for nxt in sorted(self.lanes[lane]["next"]):
                relax(nxt, c + ground(end, self.lanes[nxt]["points"][0]), frm)

        leave(a_lane, self.lanes[a_lane]["length"] - a_along, -1)
        while heap:
            f, node = heapq.heappop(heap)
            if f > cost[node] + estimate(node) + 1e-3:
                continue
            if node == goal_node:
                break
            if node == b_lane:
                relax(goal_node, cost[node] + b_along, node)
            leave(node, cost[node] + self.lanes[node]["length"], node)
        if cost[goal_node] == math.inf:
            return None
        chain = []
        node = parent[goal_node]
        while node >= 0:
            chain.insert(0, node)
            node = parent[node]
        return [a_lane] + chain, a_along, b_along


def unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n) if n else (0.0, 1.0)


def heading_of(d):
    return round(math.degrees(math.atan2(d[0], d[1])) % 360, 3)


def carriageway(graph, lane):
    """Centre offset (to the lane's right, metres) and width of the lanes beside `lane` going its way."""
    d = graph.start_direction(lane)
    right = (d[1], -d[0])
    p0 = graph.lanes[lane]["points"][0]
    offsets = [0.0]
    for other in range(len(graph.lanes)):
        if other != lane and graph.besides(other, lane):
            q = graph.lanes[other]["points"][0]
            offsets.append((q[0] - p0[0]) * right[0] + (q[1] - p0[1]) * right[1])
    lo, hi = min(offsets), max(offsets)
    return (lo + hi) / 2, hi - lo + graph.lanes[lane]["width"] + 1.0


class Leg:
    """A route as the player drives it: lanes, turns, and points at distances along it."""

    def __init__(self, graph, start, goal):
        found = graph.route(start, goal)
        if not found:
            raise SystemExit(f"no way along the roads from {start} to {goal}")
        self.graph = graph
        self.lanes, self.start_along, self.goal_along = found
        # Pieces: (lane, from, to) metres along each lane.
        self.pieces = []
        for k, lane in enumerate(self.lanes):
            a = self.start_along if k == 0 else 0.0
            b = self.goal_along if k == len(self.lanes) - 1 else graph.lanes[lane]["length"]
            self.pieces.append((lane, a, b))
        self.length = sum(b - a for _, a, b in self.pieces)

    def turns(self):
        """(lane, along, tag) for every junction the route crosses: the hint's zone and its kind."""
        out = []
        for k in range(len(self.pieces) - 1):
            lane, a, b = self.pieces[k]
            d1, d2 = self.graph.end_direction(lane), self.graph.start_direction(self.pieces[k + 1][0])
            cross = d1[1] * d2[0] - d1[0] * d2[1]
            dot = d1[0] * d2[0] + d1[1] * d2[1]
            if dot > 0.9:
                tag = "Straight"
            elif cross > 0:
                tag = "TurnRight"
            else:
                tag = "TurnLeft"
            at = max(a + 4.0, b - TURN_HINT_BEFORE)
            out.append((lane, at, tag))
        # Straight on: only where a hint helps, the first junction after the start or after a turn.
        kept, last = [], None
        for t in out:
            if t[2] != "Straight" or last in (None, "TurnLeft", "TurnRight"):
                kept.append(t)
            last = t[2]
        return kept

    def points_every(self, spacing, margin):
        """(lane, along) every `spacing` metres, `margin` metres clear of the junctions and both ends."""
        out = []
        for lane, a, b in self.pieces:
            s = a + margin
            while s < b - margin:
                out.append((lane, s))
                s += spacing
        return out


# ---------------------------------------------------------------- scene objects

def num(v):
    v = round(float(v), 3)
    return int(v) if v.is_integer() else v


def vec(*c):
    return [num(x) for x in c]


def mesh(name, pos, scale, colour, kind="cube", rot=None):
    o = {"name": name, "position": vec(*pos), "scale": vec(*scale),
         "components": [{"type": "MeshRenderer", "fields": {"mesh": kind, "colour": colour}}]}
    if rot:
        o["rotation"] = vec(*rot)
    return o


def trigger(name, tag, pos, size, heading=0.0, behaviours=(), children=()):
    o = {"name": name, "position": vec(*pos)}
    if tag:
        o["tag"] = tag
    if heading:
        o["rotation"] = vec(0, heading, 0)
    o["components"] = [{"type": "BoxCollider", "fields": {"size": vec(*size), "isTrigger": True}}, *behaviours]
    if children:
        o["children"] = list(children)
    return o


def lane_pose(graph, lane, along):
    p = graph.point_at(lane, along)
    return p, heading_of(graph.start_direction(lane))


def road_zone(graph, name, tag, lane, along, depth, children=()):
    """A zone across the carriageway the lane belongs to, `depth` metres along it."""
    (x, z), heading = lane_pose(graph, lane, along)
    offset, width = carriageway(graph, lane)
    d = graph.start_direction(lane)
    x, z = x + d[1] * offset, z - d[0] * offset
    return trigger(name, tag, (x, ZONE_HEIGHT / 2, z), (width, ZONE_HEIGHT, depth), heading, children=children)


BADGE_GOLD = "#f4c430ff"


BADGE_SPIN = 2  # degrees a frame about its own up: a turn in three seconds at 60 frames a second


def badge(graph, n, lane, along):
    disc = [mesh("Coin", (0, 0, 0), (1.3, 0.16, 1.3), BADGE_GOLD, "cylinder", rot=(90, 0, 0)),
            # A star on each face, standing proud of the disc (the cylinder is 2 units tall).
            mesh("Star", (0, 0, -0.18), (0.55, 0.55, 0.06), "#fff2b0ff", rot=(0, 0, 45)),
            mesh("StarBack", (0, 0, 0.18), (0.55, 0.55, 0.06), "#fff2b0ff", rot=(0, 0, 45))]
    spin = {"name": "Spin", "position": vec(0, 0.2, 0), "children": disc,
            "components": [{"type": "RotateWith_Axis", "fields": {"Axies": vec(0, BADGE_SPIN, 0)}}]}
    return road_zone(graph, f"Badge{n}", "Badge", lane, along, 3.0, children=[spin])


def spot_zone(name, tag, spot, pad_colour, pad=True, grow=3.0):
    x, z, heading, w, l = spot
    kids = []
    if pad:
        kids.append(mesh("Pad", (0, 0.2 - ZONE_HEIGHT / 2, 0), (w, 0.04, l), pad_colour))
        for sx in (-1, 1):
            for sz in (-1, 1):
                kids.append(mesh(f"Cone{len(kids)}", (sx * (w / 2 + 0.4), 0.55 - ZONE_HEIGHT / 2, sz * (l / 2 + 0.4)),
                                 (0.35, 0.8, 0.35), "#ff7a1aff", "cylinder"))
    return trigger(name, tag, (x, ZONE_HEIGHT / 2, z), (w + grow, ZONE_HEIGHT, l + grow), heading, children=kids)


def bay(graph, lane_id, spot, length=16.0):
    """A truck's stop: the stretch of the lane beside the landmark's spot, marked on the road; a
    truck stops there rather than swinging off the road. Returns (zone, the route's end on it)."""
    lane = graph.index[lane_id]
    along, (x, z), _ = graph.nearest_on(lane, spot[:2])
    heading = heading_of(graph.start_direction(lane))
    zone = trigger("TruckBay", "Levelcomplete", (x, ZONE_HEIGHT / 2, z), (4.5, ZONE_HEIGHT, length), heading, children=[
        mesh("Pad", (0, 0.08 - ZONE_HEIGHT / 2, 0), (3.2, 0.02, length - 1), "#2ecc71aa"),
        mesh("LineL", (-1.75, 0.09 - ZONE_HEIGHT / 2, 0), (0.2, 0.02, length), "#ffd21fff"),
        mesh("LineR", (1.75, 0.09 - ZONE_HEIGHT / 2, 0), (0.2, 0.02, length), "#ffd21fff")])
    return zone, (x, z)


def truck_to(m, graph, start, spot, lane_id, part, badges=0, prefix=""):
    zone, goal = bay(graph, lane_id, spot)
    leg = Leg(graph, start, goal)
    m.legs.append((m.name + ("" if part == 0 else " part 2"), leg))
    route_zones(m, graph, leg, part, badges, prefix)
    m.parts[part].append(zone)
    return goal


def landing_zone(at, size=20.0, height=24.0):
    x, z = at[0], at[-1] if len(at) == 2 else at[2]
    return trigger("LandingZone", "Levelcomplete", (x, height / 2, z), (size, height, size), 0, children=[
        mesh("Pad", (0, 0.24 - height / 2, 0), (size - 4, 0.04, size - 4), "#2ecc71aa"),
        mesh("Mark", (0, 0.27 - height / 2, 0), (1.6, 0.04, size - 8), "#ffffffff")])


RING_ORANGE = "#ff8a1fff"


def ring(name, pos, heading, colour=RING_ORANGE, behaviour="Checkpoint"):
    h = RING_OPENING / 2 + 0.6
    frame = [mesh("Top", (0, h, 0), (RING_OPENING + 2.4, 1.2, 1.2), colour),
             mesh("Bottom", (0, -h, 0), (RING_OPENING + 2.4, 1.2, 1.2), colour),
             mesh("Left", (-h, 0, 0), (1.2, RING_OPENING, 1.2), colour),
             mesh("Right", (h, 0, 0), (1.2, RING_OPENING, 1.2), colour)]
    return trigger(name, "", pos, (RING_OPENING, RING_OPENING, 4), heading, behaviours=[{"type": behaviour}],
                   children=frame)


def guidance_arrow():
    yellow = "#ffd21fff"
    return {"name": "GuidanceArrow", "children": [
        mesh("Shaft", (0, 0, 0), (0.5, 0.3, 3.2), yellow),
        mesh("HeadL", (-0.45, 0, 1.5), (0.4, 0.3, 1.5), yellow, rot=(0, -40, 0)),
        mesh("HeadR", (0.45, 0, 1.5), (0.4, 0.3, 1.5), yellow, rot=(0, 40, 0))]}


def ring_course(points, final_path):
    """Rings at `points` (x, y, z) in flying order, each facing the way to the next, with the
    helicopter package's sequence arming one at a time."""
    rings = []
    for i, p in enumerate(points):
        q = points[i + 1] if i + 1 < len(points) else None
        prev = points[i - 1] if i else None
        d = (q[0] - p[0], q[2] - p[2]) if q else (p[0] - prev[0], p[2] - prev[2])
        rings.append(ring(f"Ring{i}", p, heading_of(unit(d))))
    course = {"name": "Rings", "components": [{"type": "RingSequence", "fields": {
        "rings": [f"{{PART}}/Rings/Ring{i}" for i in range(len(rings))],
        "guidanceArrow": "{PART}/Rings/GuidanceArrow", "finalTarget": final_path, "arrowHeight": 6}}],
        "children": rings + [guidance_arrow()]}
    return course


def ring_line(a, b, count, height=RING_HEIGHT):
    """`count` rings evenly between ground points a and b (x, z), at a flyable height."""
    return [(a[0] + (b[0] - a[0]) * (i + 1) / (count + 1), height, a[1] + (b[1] - a[1]) * (i + 1) / (count + 1))
            for i in range(count)]


def confetti(at):
    """The success effect the congratulations screen shows: the fireworks burst where there is one,
    else paper bits over the finish."""
    if os.path.exists(os.path.join(CONTENT, FIREWORKS)):
        return {"name": "Confetti", "template": FIREWORKS}
    colours = ["#ff4d6dff", "#ffd166ff", "#06d6a0ff", "#118ab2ff", "#f78c6bff", "#c77dffff"]
    bits = []
    for i in range(24):
        a = i * 2.399963
        r = 1.0 + (i % 6) * 0.7
        bits.append(mesh(f"Bit{i}", (r * math.cos(a), 2.5 + (i * 37 % 11) * 0.35, r * math.sin(a)),
                         (0.25, 0.04, 0.18), colours[i % len(colours)], rot=(i * 29 % 90, i * 53 % 360, 0)))
    return {"name": "Confetti", "position": vec(at[0], 0, at[1]), "children": bits}


FIREWORKS = "templates/effects/fireworks.json"


def model_size(model):
    with open(os.path.join(CONTENT, "models", "dimensions.json")) as f:
        return json.load(f)[model]["size"]


def shown_model(name, model, pos, heading):
    """A vehicle model on show, with a solid box over all of it so nobody drives, flies or looks
    through it."""
    w, h, l = model_size(model)
    return {"name": name, "position": vec(*pos), "rotation": vec(0, heading, 0),
            "components": [{"type": "BoxCollider", "fields": {"center": vec(0, h / 2, 0), "size": vec(w, h, l)}}],
            "children": [{"name": "Model", "template": f"templates/vehicles/models/{model}.json"}]}


def truck_display(pos, heading):
    """The slot-1 truck as it waits, model only."""
    return shown_model("WaitingTruck", "truck_flatbed", pos, heading)


def helicopter_display(pos, heading):
    return shown_model("WaitingChinock", "helicopter", pos, heading)


def behind(pos, heading, metres):
    h = math.radians(heading)
    return (pos[0] - math.sin(h) * metres, pos[2] - math.cos(h) * metres)


def loading_zone(pos, heading, length, side=0.0, width=3.6):
    """The "Parked" zone at the back of a waiting vehicle: from its middle to 5 m behind it, `width`
    wide and `side` metres to its right (a truck on the road takes the whole carriageway, so
    that a driver in the next lane loads too)."""
    x, z = behind(pos, heading, length / 2 - 0.5)
    h = math.radians(heading)
    x, z = x + math.cos(h) * side, z - math.sin(h) * side
    return trigger("LoadingZone", "Parked", (x, ZONE_HEIGHT / 2, z), (width, ZONE_HEIGHT, length + 1), heading, children=[
        mesh("Ramp", (-side, 0.2 - ZONE_HEIGHT / 2, -length / 4), (3.0, 0.04, length / 2), "#2ecc71aa")])


def truck_on_lane(graph, lane_id, along):
    """A waiting truck on a lane, its display copy and the loading zone across the carriageway."""
    truck, th = lane_spawn(graph, lane_id, along)
    side, width = carriageway(graph, graph.index[lane_id])
    return truck, th, [truck_display((truck[0], 0, truck[2]), th), loading_zone(truck, th, 8.6, side, width)]


# ---------------------------------------------------------------- landmarks

def load_landmarks():
    with open(os.path.join(CITY, "landmarks.json")) as f:
        data = json.load(f)
    out = {}
    for lm in data["landmarks"]:
        p = lm["parking"]
        out[lm["name"]] = (p["position"][0], p["position"][2], p["heading"], p["size"][0], p["size"][1])
    return out


def spot_corners(spot, margin=1.0):
    x, z, heading, w, l = spot
    h = math.radians(heading)
    r, f = (math.cos(h), -math.sin(h)), (math.sin(h), math.cos(h))
    for i in range(9):
        for k in range(13):
            u = (i / 8 - 0.5) * max(0.0, w - 2 * margin)
            v = (k / 12 - 0.5) * max(0.0, l - 2 * margin)
            yield (x + r[0] * u + f[0] * v, z + r[1] * u + f[1] * v)


def target_in_spot(graph, spot, lane_id):
    """The point of the spot nearest its centre whose nearest lane is `lane_id` or one beside it (by
    a clear margin), so that the route arrives on that road and turns into the spot."""
    want = graph.index[lane_id]
    # The lanes beside it, going its way, serve as well.
    good = {want} | {i for i in range(len(graph.lanes)) if graph.besides(i, want)}
    best = None
    for p in spot_corners(spot):
        dists = sorted((graph.nearest_on(i, p)[2], i) for i in range(len(graph.lanes)))
        other = min(d for d, i in dists if i not in good)
        if dists[0][1] not in good or other - dists[0][0] < 0.1:
            continue
        d = ground(p, spot[:2])
        if best is None or d < best[0]:
            best = (d, p)
    if best is None:
        raise SystemExit(f"no point of the spot at {spot[:2]} lies nearest lane {lane_id}")
    return best[1]


# ---------------------------------------------------------------- the missions

class Mission:
    def __init__(self, name, spawn, heading):
        self.name = name
        self.spawn = spawn          # (x, y, z) of the vehicle the level starts with
        self.heading = heading
        self.parts = [[], []]
        self.root_children = []
        self.targets = []
        self.markers = {}           # more route ends, by name (the protocol car's)
        self.handler = {}
        self.final = None           # where the confetti bursts
        self.legs = []

    def ends_at(self, first, second=None):
        """The route's two legs (a copy of the first where there is no second) and where the level
        ends: every mission has a targets[1], since a rule of the other mode reads it."""
        last = first if second is None else second
        self.targets = [first, last]
        self.final = last

    def template(self):
        targets = [{"name": f"Target{i}", "position": vec(t[0], 0, t[1])} for i, t in enumerate(self.targets)]
        targets += [{"name": k, "position": vec(t[0], 0, t[1])} for k, t in self.markers.items()]
        children = [{"name": "Part1", "children": self.parts[0]}, {"name": "Part2", "children": self.parts[1]},
                    {"name": "Targets", "children": targets}]
        if self.final:
            children.append(confetti(self.final))
        children += self.root_children
        fields = {"Parts": ["Part1", "Part2"], "SpawnPosition": [0, 0, 0], "SpawnRotation": [0, 0, 0]}
        fields.update(self.handler)
        if self.final:
            fields["confetti"] = "Confetti"
        fields["targets"] = [f"Targets/Target{i}" for i in range(len(self.targets))]
        data = {"name": self.name, "components": [{"type": "MissionHandler", "fields": fields}], "children": children}
        return fill_part_paths(data)


def fill_part_paths(node, part=None):
    if isinstance(node, dict):
        if node.get("name") in ("Part1", "Part2") and part is None:
            part = node["name"]
        return {k: fill_part_paths(v, part) for k, v in node.items()}
    if isinstance(node, list):
        return [fill_part_paths(v, part) for v in node]
    if isinstance(node, str) and "{PART}" in node:
        return node.replace("{PART}", part)
    return node


def route_zones(m, graph, leg, part, badges=0, prefix=""):
    """Turn hints before every junction of the leg, and badges spread along it."""
    for k, (lane, along, tag) in enumerate(leg.turns()):
        m.parts[part].append(road_zone(graph, f"{prefix}{tag}{k}", tag, lane, along, 4.0))
    if badges:
        spots = [p for p in leg.points_every(8.0, 32.0)]
        if len(spots) < badges:
            spots = leg.points_every(4.0, 12.0)
        step = len(spots) / badges
        for n in range(badges):
            lane, along = spots[int((n + 0.5) * step)]
            m.parts[part].append(badge(graph, f"{prefix}{n}", lane, along))


def drive_to(m, graph, start, spot, lane_id, part, badges=0, tag="Levelcomplete", prefix=""):
    goal = target_in_spot(graph, spot, lane_id)
    leg = Leg(graph, start, goal)
    m.legs.append((m.name + ("" if part == 0 else " part 2"), leg))
    route_zones(m, graph, leg, part, badges, prefix)
    return goal, leg


def lane_spawn(graph, lane_id, along):
    i = graph.index[lane_id]
    (x, z), heading = lane_pose(graph, i, along)
    return (x, Y_SPAWN, z), heading


def sea_fail():
    # Under the land and the sea alike: a vehicle that falls off a pier or comes down in the water
    # sinks into it; the land's ground keeps everything on it well above.
    return trigger("SeaFail", "LevelFail", (0, -2.2, 0), (1600, 1.6, 2000))


def cutscene_zone(graph, leg):
    """The mid-level cutscene's trigger, early on the way, before the first badge and turn hint."""
    lane, along, _ = leg.pieces[0]
    return road_zone(graph, "CutsceneZone", "cutscene", lane, along + 22, 4.0, children=[
        mesh("Beacon", (0, 2.5, 0), (1.0, 1.0, 1.0), "#7b61ffff", "sphere")])


def existing_cutscene(name):
    rel = f"templates/cutscenes/{name}.json"
    return rel if os.path.exists(os.path.join(CONTENT, rel)) else ""


def protocol_car(graph, lane_id, along, stop):
    """The escorted car: the protocol car template, free to move, driving the route ahead on its own
    car controller once its engine starts; the countdown zone trails it."""
    with open(os.path.join(CONTENT, "templates/vehicles/protocol_car.json")) as f:
        car = json.load(f)
    (x, z), heading = lane_pose(graph, graph.index[lane_id], along)
    car["name"] = "ProtocolCar"
    car["position"] = vec(x, Y_SPAWN, z)
    car["rotation"] = vec(0, heading, 0)
    for c in car["components"]:
        if c["type"] == "Rigidbody":
            c["fields"]["constraints"] = 0
    car["components"] += [
        {"type": "Route", "fields": {"startingPoint": "ProtocolCar", "destinationPoint": "Targets/ProtocolStop",
                                     "roadLineWidth": 0.01, "roadLineColour": [0, 0, 0, 0]}},
        {"type": "RouteDriver", "fields": {"cruiseSpeed": 32, "leadDistance": 35}},
    ]
    # A glowing diamond over the roof, in the minimap's escort colour, so the car reads from afar.
    marker = mesh("EscortMarker", (0, 3.4, 0), (0.7, 0.7, 0.7), "#bf59ffff", rot=(45, 0, 45))
    marker["components"][0]["fields"]["emission"] = "#8c3fbfff"
    car["children"].append(marker)
    car["children"].append(trigger("Countdown", "", (0, ZONE_HEIGHT / 2, -20), (40, ZONE_HEIGHT, 40), 0, behaviours=[
        {"type": "LevelController_Handler", "fields": {"realstartingtime": 15, "seconds": 15,
                                                       "Countertext": "CountdownCanvas/Countertext"}}]))
    canvas = {"name": "CountdownCanvas", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}},
        {"type": "Canvas", "fields": {"sortOrder": 12}},
        {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080],
                                            "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "Countertext", "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [260, 150], "anchoredPosition": [0, -150]}},
            {"type": "Text", "fields": {"text": "15", "fontSize": 120, "alignment": 4, "bold": True,
                                        "color": "#ff3b30ff", "raycastTarget": False}}]}]}
    return car, canvas


def ground_missions(graph, spots):
    ms = []

    # Level 1: from the south-west to the police station, one turn.
    start, h = lane_spawn(graph, "z-160_-75_0_E0", 10)
    m = Mission("Level_1", start, h)
    goal, _ = drive_to(m, graph, start[::2], spots["PoliceStation"], "x0_0_80_N1", 0)
    m.parts[0].append(spot_zone("ParkingSpot", "Levelcomplete", spots["PoliceStation"], "#2ecc71aa"))
    m.ends_at(goal)
    ms.append(m)

    # Level 2: up the west avenue, round to Central Parking, badges and a mid-level cutscene.
    start, h = lane_spawn(graph, "x-75_-80_0_N0", 40)
    m = Mission("Level_2", start, h)
    goal, leg = drive_to(m, graph, start[::2], spots["CentralParking"], "x0_160_240_S1", 0, badges=6)
    m.parts[0].append(spot_zone("ParkingSpot", "Levelcomplete", spots["CentralParking"], "#2ecc71aa"))
    cut = existing_cutscene("level2_cutscene")
    if cut:
        m.handler["cutscene"] = cut
        m.parts[0].append(cutscene_zone(graph, leg))
    m.ends_at(goal)
    ms.append(m)

    # Level 3: down the main avenue and west to the fuel station, no traffic, a question on the way.
    start, h = lane_spawn(graph, "x0_80_160_S1", 10)
    m = Mission("Level_3", start, h)
    goal, leg = drive_to(m, graph, start[::2], spots["FuelStation"], "z0_-150_-75_W1", 0, badges=5)
    m.parts[0].append(spot_zone("ParkingSpot", "Levelcomplete", spots["FuelStation"], "#2ecc71aa"))
    cut = existing_cutscene("level3_cutscene")
    if cut:
        m.handler["cutscene"] = cut
        m.parts[0].append(cutscene_zone(graph, leg))
    m.ends_at(goal)
    ms.append(m)

    # Level 4: the truck up the main avenue to the police station (a truck takes the wide roads).
    start, h = lane_spawn(graph, "x0_-240_-160_N1", 10)
    m = Mission("Level_4", start, h)
    goal = truck_to(m, graph, start[::2], spots["PoliceStation"], "x0_0_80_N1", 0)
    m.ends_at(goal)
    ms.append(m)

    # Level 5: behind the protocol car down the main avenue from the north to Central Parking,
    # straight on (no waiting to turn across the traffic); a gate closes the side roads of the
    # crossing while the player passes (the map's gates, shown for this level).
    start, h = lane_spawn(graph, "x0_240_410_S1", 14)
    m = Mission("Level_5", start, h)
    goal, leg = drive_to(m, graph, start[::2], spots["CentralParking"], "x0_160_240_S1", 0)
    m.parts[0].append(spot_zone("ParkingSpot", "Levelcomplete", spots["CentralParking"], "#2ecc71aa"))
    # It stops just past the parking, its countdown zone (wide enough) over the spot.
    stop = graph.point_at(graph.index["x0_160_240_S1"], 46)
    car, canvas = protocol_car(graph, "x0_240_410_S1", 60, stop)
    m.root_children += [car, canvas]
    m.handler["Level_Res"] = "ProtocolCar"
    m.ends_at(goal)
    m.markers["ProtocolStop"] = stop
    ms.append(m)

    # Level 6: the bike to Central Parking with badges.
    start, h = lane_spawn(graph, "x-75_0_80_N0", 40)
    m = Mission("Level_6", start, h)
    goal, _ = drive_to(m, graph, start[::2], spots["CentralParking"], "x0_160_240_S1", 0, badges=6)
    m.parts[0].append(spot_zone("ParkingSpot", "Levelcomplete", spots["CentralParking"], "#2ecc71aa"))
    m.ends_at(goal)
    ms.append(m)

    # Level 7: the bike to the truck waiting by the fuel station, then the truck to the seaport.
    start, h = lane_spawn(graph, "x-150_-160_-80_N0", 10)
    m = Mission("Level_7", start, h)
    truck, th, waiting = truck_on_lane(graph, "z0_-150_-75_E1", 45)
    m.handler.update(Truck=True, SpawnPosition=vec(*truck), SpawnRotation=vec(0, th, 0))
    m.parts[0] += waiting
    load = behind(truck, th, 7.5)
    leg = Leg(graph, start[::2], load)
    m.legs.append(("Level_7", leg))
    route_zones(m, graph, leg, 0)
    seaport = truck_to(m, graph, truck[::2], spots["Seaport"], "x140_80_160_N1", 1, prefix="Truck")
    m.ends_at(load, seaport)
    ms.append(m)

    # Level 8: the truck up the main avenue, out of town to the countryside parking.
    start, h = lane_spawn(graph, "x0_-80_0_N1", 10)
    m = Mission("Level_8", start, h)
    goal, _ = drive_to(m, graph, start[::2], spots["CountrySideParking"], "x0_240_410_N1", 0)
    m.parts[0].append(spot_zone("ParkingSpot", "Levelcomplete", spots["CountrySideParking"], "#2ecc71aa", grow=5))
    m.ends_at(goal)
    ms.append(m)

    # Level 9: a part-empty tank; the fuel station lies on the way west along the main street to
    # a lay-by on the west road.
    start, h = lane_spawn(graph, "z0_0_75_W1", 10)
    m = Mission("Level_9", start, h)
    layby = (-163.5, -40, 0, 6, 12)
    goal, _ = drive_to(m, graph, start[::2], layby, "x-150_-80_0_S0", 0)
    m.parts[0].append(refuel_zone(spots["FuelStation"]))
    m.parts[1].append(spot_zone("ParkingSpot", "Levelcomplete", layby, "#2ecc71aa"))
    m.root_children.append({"name": "Tank", "components": [{"type": "StartingFuel", "fields": {"litres": 30}}]})
    m.ends_at(goal)
    ms.append(m)

    # Level 10: the car onto the truck waiting on the airport road, badges, then the truck on.
    start, h = lane_spawn(graph, "x0_0_80_S1", 20)
    m = Mission("Level_10", start, h)
    truck, th, waiting = truck_on_lane(graph, "x0_-240_-160_S1", 40)
    m.handler.update(Truck=True, SpawnPosition=vec(*truck), SpawnRotation=vec(0, th, 0))
    m.parts[0] += waiting
    load = behind(truck, th, 7.5)
    leg = Leg(graph, start[::2], load)
    m.legs.append(("Level_10", leg))
    route_zones(m, graph, leg, 0, badges=4)
    airport, _ = drive_to(m, graph, truck[::2], spots["AirPort"], "x0_-330_-240_S0", 1, badges=2, prefix="Truck")
    m.parts[1].append(spot_zone("ParkingSpot", "Levelcomplete", spots["AirPort"], "#2ecc71aa", grow=5))
    # The car's engine start routes to the airport: the truck stands on that way.
    m.ends_at(airport)
    ms.append(m)
    return ms


def refuel_zone(spot):
    x, z, _, _, _ = spot
    # The pumps and the road before them: stop anywhere by the station to fill up.
    return trigger("FuelZone", "ReFuel", (x, ZONE_HEIGHT / 2, 11), (16, ZONE_HEIGHT, 40), 0, children=[
        mesh("Sign", (0, 3.5 - ZONE_HEIGHT / 2, 21), (6, 1.2, 0.2), "#e3b51eff")])


HELIPAD = "ChinockParking"


def air_missions(graph, spots):
    ms = []
    pad = spots[HELIPAD]
    pad_lane = "x75_0_80_S0"
    heli_start = (pad[0], 1, pad[1])

    # Air 1: the car down the east road to the helipad (straight on: a first level has no
    # waiting to turn into the traffic).
    start, h = lane_spawn(graph, "x75_160_240_S0", 4)
    m = Mission("Air_1", start, h)
    goal, _ = drive_to(m, graph, start[::2], pad, pad_lane, 0)
    m.parts[0].append(spot_zone("Helipad", "Levelcomplete", pad, "#2ecc7166", pad=False, grow=0))
    m.ends_at(goal)
    ms.append(m)

    def flight(name, start, heading, finish, rings, part=0, finish_zone=None):
        m = Mission(name, start, heading)
        points = ring_line(start[::2], finish[:2], rings)
        zone = finish_zone or landing_zone(finish)
        final = f"{{PART}}/{zone['name']}"
        m.parts[part] += [ring_course(points, final), zone]
        m.ends_at(finish[:2])
        return m

    # Air 2: rings to Central Parking.
    ms.append(flight("Air_2", heli_start, 0, (-30, 206), 4))

    # Air 3: the car to the helipad with badges.
    start, h = lane_spawn(graph, "x-75_80_160_S0", 30)
    m = Mission("Air_3", start, h)
    goal, _ = drive_to(m, graph, start[::2], pad, pad_lane, 0, badges=5)
    m.parts[0].append(spot_zone("Helipad", "Levelcomplete", pad, "#2ecc7166", pad=False, grow=0))
    m.ends_at(goal)
    ms.append(m)

    # Air 4: rings over the east of the city, then the finish gate.
    finish = (120, RING_HEIGHT, 200)
    gate = ring("FinishGate", finish, 20, colour="#2ecc71ff", behaviour="LevelCompleteChinock")
    ms.append(flight("Air_4", heli_start, 0, finish, 4, finish_zone=gate))

    # Air 5: the car down the east road to the truck waiting on it, the truck on to the helipad.
    start, h = lane_spawn(graph, "z240_75_140_W0", 10)
    m = Mission("Air_5", start, h)
    truck, th, waiting = truck_on_lane(graph, "x75_80_160_S0", 30)
    m.handler.update(Truck=True, SpawnPosition=vec(*truck), SpawnRotation=vec(0, th, 0))
    m.parts[0] += waiting
    load = behind(truck, th, 7.5)
    leg = Leg(graph, start[::2], load)
    m.legs.append(("Air_5", leg))
    route_zones(m, graph, leg, 0)
    goal = truck_to(m, graph, truck[::2], pad, pad_lane, 1, prefix="Truck")
    m.ends_at(load, goal)
    ms.append(m)

    # Air 6: rings out to the seaport quay, landing on its check point.
    ms.append(flight("Air_6", heli_start, 0, (160, 150), 4))

    # Air 7: the car past the fuel station to the helipad.
    start, h = lane_spawn(graph, "x-150_-80_0_N0", 20)
    m = Mission("Air_7", start, h)
    goal, _ = drive_to(m, graph, start[::2], pad, pad_lane, 0)
    m.parts[0].append(refuel_zone(spots["FuelStation"]))
    m.parts[1].append(spot_zone("Helipad", "Levelcomplete", pad, "#2ecc7166", pad=False, grow=0))
    m.ends_at(goal)
    ms.append(m)

    # Air 8: rings north to the countryside parking.
    cs = spots["CountrySideParking"]
    ms.append(flight("Air_8", heli_start, 0, (cs[0], cs[1]), 5))

    # Air 9: the car to the helicopter on the helipad; it takes off by itself, rings to the airport.
    start, h = lane_spawn(graph, "z80_-75_0_E0", 15)
    heli, hh = (pad[0], 1, pad[1]), 270
    ap = spots["AirPort"]
    m = flight("Air_9", heli, hh, (ap[0] - 30, ap[1]), 5, part=1)
    m.spawn, m.heading = start, h
    m.handler.update(Chinock=True, SpawnPosition=vec(*heli), SpawnRotation=vec(0, hh, 0))
    m.parts[0] += [helicopter_display((heli[0], 0, heli[2]), hh), loading_zone(heli, hh, 13.5)]
    load = behind(heli, hh, 11)
    leg = Leg(graph, start[::2], load)
    m.legs.append(("Air_9", leg))
    route_zones(m, graph, leg, 0)
    m.ends_at(load)
    ms.append(m)

    # Air 10: from the airport apron along the shore to the port parking.
    pp = spots["PortParking"]
    ms.append(flight("Air_10", (0, 1, -380), 90, (pp[0] - 2, pp[1]), 4))
    return ms


# ---------------------------------------------------------------- writing

POSE_KEYS = ("InitialPosition", "InitialRotation", "ChinockPosition", "ChinockRotation")


def config_with_poses(ground, air):
    with open(os.path.join(CONTENT, "config.json")) as f:
        config = json.load(f)
    opts = config["gameOptions"]
    opts["InitialPosition"] = [vec(*m.spawn) for m in ground]
    opts["InitialRotation"] = [vec(0, m.heading, 0) for m in ground]
    opts["ChinockPosition"] = [vec(*m.spawn) for m in air]
    opts["ChinockRotation"] = [vec(0, m.heading, 0) for m in air]
    for i, entry in enumerate(config["gamePlay"]["Level"]):
        start, end = cutscenes_of(i)
        entry["StartCutScenes"] = start or ""
        entry["EndCutScenes"] = end or ""
    return config


def build():
    with open(os.path.join(CITY, "road_graph.json")) as f:
        graph = Graph(json.load(f))
    spots = load_landmarks()
    ground = ground_missions(graph, spots)
    air = air_missions(graph, spots)
    for m in ground + air:
        m.root_children.append(sea_fail())
    return ground, air


def generate(w, report=False):
    ground, air = build()
    for m in ground + air:
        w.json(f"templates/missions/{m.name}.json", m.template(), indent=1)
    w.json("config.json", config_with_poses(ground, air))
    if report:
        for m in ground + air:
            for name, leg in m.legs:
                turns = ", ".join(f"{t[2]}@{leg.graph.lanes[t[0]]['id']}" for t in leg.turns())
                print(f"{name}: {leg.length:.0f} m, lanes {[leg.graph.lanes[i]['id'] for i in leg.lanes]}; {turns}")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", default=CONTENT, help="content folder to write into (default: %(default)s)")
    p.add_argument("--report", action="store_true", help="print each route's length, lanes and turns")
    args = p.parse_args(argv)
    w = Writer(args.out)
    generate(w, args.report)
    print(f"{len(w.written)} files written under {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
