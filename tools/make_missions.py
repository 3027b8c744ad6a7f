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
from route_band import Band

CITY = os.path.join(CONTENT, "city")
TURN_HINT_BEFORE = 45.0   # metres before the junction: the 2 s hint shows about 4 s ahead at 11 m/s
ZONE_HEIGHT = 4.0
Y_SPAWN = 0.5             # vehicle origins are dropped onto their wheels from here
RING_HEIGHT = 45.0        # above the tallest blocks
RING_OPENING = 14.0       # metres, inside the frame
TURN_BACK_COST = 50.0     # metres a route must save before the game sends a vehicle round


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

    def direction_at(self, i, along):
        """The lane's direction of travel `along` metres in (unit, or zero)."""
        pts, at = self.lanes[i]["points"], 0.0
        for k in range(1, len(pts)):
            seg = ground(pts[k - 1], pts[k])
            if along <= at + seg or k + 1 == len(pts):
                d = (pts[k][0] - pts[k - 1][0], pts[k][1] - pts[k - 1][1])
                if math.hypot(*d) > 1e-4:
                    return unit(d)
            at += seg
        return (0.0, 0.0)

    def start_point(self, p, heading, oncoming=False):
        """(lane, along) where a vehicle at `p` facing `heading` (unit x z) joins the lanes, as the
        game's route does: the nearest lane point, each lane counted up to two widths further the
        more it turns from the heading; with `oncoming`, the nearest lane running against it on the
        same road (None without one)."""
        reach = self.nearest_on(self.start_point(p, heading)[0], p)[2] if oncoming else 0.0
        best, score = None, math.inf
        for i in range(len(self.lanes)):
            along, _, d = self.nearest_on(i, p)
            dd = self.direction_at(i, along)
            dot = dd[0] * heading[0] + dd[1] * heading[1]
            width = self.lanes[i]["width"]
            if oncoming and (dot > -0.7 or d > reach + 3 * width):
                continue
            s = d if oncoming else d + width * (1 - dot)
            if s < score:
                best, score = (i, along), s
        return best

    def route(self, start, goal, heading=None, turn_back_cost=TURN_BACK_COST):
        """(lanes, start along, goal along, turns back) of the way the game routes a vehicle at
        `start` facing `heading` degrees to `goal`: on the lane it heads along, round onto the
        oncoming lane only when that is more than `turn_back_cost` metres shorter; None without a
        way. Without a heading, from the nearest lane point."""
        if heading is None:
            a_lane, a_along, _, _ = self.nearest(start)
            found = self.search(a_lane, a_along, goal)
            return found and found[1:] + (False,)
        h = math.radians(heading)
        d = (math.sin(h), math.cos(h))
        ahead = self.search(*self.start_point(start, d), goal)
        back_at = self.start_point(start, d, oncoming=True)
        back = self.search(*back_at, goal) if back_at else None
        if back and (not ahead or back[0] + turn_back_cost < ahead[0]):
            return back[1:] + (True,)
        return ahead and ahead[1:] + (False,)

    def search(self, a_lane, a_along, goal):
        """(metres, lanes, start along, goal along): the shortest way from `a_along` metres along
        lane `a_lane` to the lane point nearest `goal`, or None."""
        b_lane, b_along, b_pos, _ = self.nearest(goal)
        if a_lane == b_lane and b_along >= a_along:
            return b_along - a_along, [a_lane], a_along, b_along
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
        return cost[goal_node], [a_lane] + chain, a_along, b_along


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
        """`start`: where the vehicle stands (x z) and the way it faces (degrees)."""
        found = graph.route(start[0], goal, start[1])
        if not found:
            raise SystemExit(f"no way along the roads from {start[0]} to {goal}")
        self.graph = graph
        self.lanes, self.start_along, self.goal_along, self.turns_back = found
        # Pieces: (lane, from, to) metres along each lane.
        self.pieces = []
        for k, lane in enumerate(self.lanes):
            a = self.start_along if k == 0 else 0.0
            b = self.goal_along if k == len(self.lanes) - 1 else graph.lanes[lane]["length"]
            self.pieces.append((lane, a, b))
        self.length = sum(b - a for _, a, b in self.pieces)
        self.band = Band(graph, self.lanes[0], self.start_along, self.lanes[-1], self.goal_along)

    def junction_tag(self, lane, nxt):
        """What a driver does going from `lane` on to `nxt`: "Straight", "TurnRight" or "TurnLeft"."""
        d1, d2 = self.graph.end_direction(lane), self.graph.start_direction(nxt)
        cross = d1[1] * d2[0] - d1[0] * d2[1]
        if d1[0] * d2[0] + d1[1] * d2[1] > 0.9:
            return "Straight"
        return "TurnRight" if cross > 0 else "TurnLeft"

    def passes(self):
        """(lane, along, tag) for every junction the route crosses: the hint's zone and its kind."""
        out = []
        for k in range(len(self.pieces) - 1):
            lane, a, b = self.pieces[k]
            tag = self.junction_tag(lane, self.pieces[k + 1][0])
            out.append((lane, max(a + 4.0, b - TURN_HINT_BEFORE), tag))
        return out

    def agreed(self, lane, tag):
        """Does every equally short way that reaches the road of `lane` go on from it the same way?"""
        here = self.lanes[0] if lane == self.lanes[0] else lane
        return all(self.junction_tag(here, nxt) == tag for nxt in self.band.leaving(here))

    def turns(self):
        """The turn hints: the junctions where every equally short way turns alike. Straight on is
        hinted only where it helps, at the first junction after the start or after a turn."""
        kept, last = [], None
        for t in self.passes():
            if (t[2] != "Straight" or last in (None, "TurnLeft", "TurnRight")) and self.agreed(t[0], t[2]):
                kept.append(t)
            last = t[2]
        return kept

    def points_every(self, spacing, margin):
        """(lane, along) every `spacing` metres, `margin` metres clear of the junctions and both ends,
        on the road stretches every equally short way drives along."""
        out = []
        for lane, a, b in self.pieces:
            if not self.band.on_every_way(lane):
                continue
            s = a + margin
            while s < b - margin:
                out.append((lane, s))
                s += spacing
        return out

    def walk(self, step):
        """(metres so far, point x z) every `step` metres along each lane, both ends included."""
        run = 0.0
        for lane, a, b in self.pieces:
            s = a
            while s <= b:
                yield run + s - a, self.graph.point_at(lane, s)
                s += step
            run += b - a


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


def bay(graph, lane_id, spot, level=1):
    """A truck's stop: the stretch of the lane beside the landmark's spot, marked on the road; a
    truck stops there rather than swinging off the road, shorter on later levels. Returns (zone,
    the route's end on it)."""
    length = round(model_size(BAY_MODEL["truck"])[2] + 7.0 * (1 - 0.5 * tightness(level)), 1)
    lane = graph.index[lane_id]
    along, (x, z), _ = graph.nearest_on(lane, spot[:2])
    heading = heading_of(graph.start_direction(lane))
    zone = trigger("TruckBay", "Levelcomplete", (x, ZONE_HEIGHT / 2, z), (4.5, ZONE_HEIGHT, length), heading, children=[
        mesh("Pad", (0, 0.08 - ZONE_HEIGHT / 2, 0), (3.2, 0.02, length - 1), "#2ecc71aa"),
        mesh("LineL", (-1.75, 0.09 - ZONE_HEIGHT / 2, 0), (0.2, 0.02, length), "#ffd21fff"),
        mesh("LineR", (1.75, 0.09 - ZONE_HEIGHT / 2, 0), (0.2, 0.02, length), "#ffd21fff")])
    return zone, (x, z)


def truck_to(m, graph, start, spot, lane_id, part, badges=0, prefix=""):
    zone, goal = bay(graph, lane_id, spot, m.level)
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


def ring_course(points, final_path, start=None, finish=None):
    """Rings at `points` (x, y, z) in flying order, each facing halfway between the way in (from
    the previous ring or `start`, x z) and the way out (to the next or `finish`), so that a steady
    turn passes square through it; the helicopter package's sequence arms one at a time."""
    rings = []
    for i, p in enumerate(points):
        prev = points[i - 1][::2] if i else start
        nxt = points[i + 1][::2] if i + 1 < len(points) else finish
        here = p[::2]
        ways = [unit((here[0] - prev[0], here[1] - prev[1]))] if prev else []
        ways += [unit((nxt[0] - here[0], nxt[1] - here[1]))] if nxt else []
        d = unit((sum(w[0] for w in ways), sum(w[1] for w in ways)))
        rings.append(ring(f"Ring{i}", p, heading_of(d)))
    course = {"name": "Rings", "components": [{"type": "RingSequence", "fields": {
        "rings": [f"{{PART}}/Rings/Ring{i}" for i in range(len(rings))],
        "guidanceArrow": "{PART}/Rings/GuidanceArrow", "finalTarget": final_path, "arrowHeight": 6}}],
        "children": rings + [guidance_arrow()]}
    return course


RING_CLIMB = (0.0, 12.0, -6.0, 8.0, -4.0, 10.0)  # height over RING_HEIGHT, ring after ring
CITY_X = 150.0            # rings keep inside the city's width
FINAL_LEG = 110.0  # metres of straight flight from the last ring to the finish, to slow and settle


def ring_tour(start, via, finish, count):
    """A course from `start` over the `via` points (x, z) to `finish`: a smooth curve through
    them (no corner sharper than the curve's own bends), `count` rings evenly along it, the last
    FINAL_LEG metres short of the finish, climbing and sinking from ring to ring."""
    stops = [start] + list(via) + [finish]
    ends = [(2 * stops[0][0] - stops[1][0], 2 * stops[0][1] - stops[1][1])]
    ends.append((2 * stops[-1][0] - stops[-2][0], 2 * stops[-1][1] - stops[-2][1]))
    ctrl = [ends[0]] + stops + [ends[1]]
    curve = []
    for k in range(1, len(ctrl) - 2):
        p0, p1, p2, p3 = ctrl[k - 1], ctrl[k], ctrl[k + 1], ctrl[k + 2]
        for j in range(40):
            t = j / 40
            curve.append(tuple(0.5 * (2 * p1[i] + (p2[i] - p0[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * t * t
                                      + (3 * p1[i] - p0[i] - 3 * p2[i] + p3[i]) * t ** 3) for i in (0, 1)))
    curve.append(finish)
    along = [0.0]
    for i in range(1, len(curve)):
        along.append(along[-1] + ground(curve[i - 1], curve[i]))
    usable = along[-1] - FINAL_LEG
    points = []
    for n in range(count):
        want = usable * (n + 1) / count
        i = next(k for k in range(len(along)) if along[k] >= want)
        x, z = curve[i]
        points.append((max(-CITY_X, min(CITY_X, x)), RING_HEIGHT + RING_CLIMB[n % len(RING_CLIMB)], z))
    return points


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

def traffic_count(level):
    """Traffic cars on the streets: a few on a mode's first level, more on each level after it."""
    return 12 + 3 * (min(max(level, 1), 10) - 1)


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
        self.fuel = None            # (litres at the start, the leg it must cover) where fuel burns
        self.refuel_at = None       # the fuel station's spot, where the "ReFuel" stop is
        self.escort = None          # ((x, z), heading) of the protocol car at the start
        self.vehicles = ["car"]     # what drives each leg, in order
        self.stops = 0              # loadings, fuel stops and cutscenes on the way
        self.course = None          # (start, rings, finish) of a ring course
        self.level = int(name.split("_")[-1])  # the level number the player sees
        self.pace = None            # metres a second of a car the player keeps behind (the escort)
        self.traffic = traffic_count(self.level)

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
        children.append({"name": "Traffic", "components": [{"type": "TrafficCount", "fields": {"count": self.traffic}}]})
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


# Metres beside, before and after the vehicle on level 1 of a mode; level 10 leaves half of them.
BAY_MARGIN = {"car": (1.8, 2.6), "bike": (1.2, 1.8), "truck": (2.0, 3.0)}
BAY_MODEL = {"car": "suv", "bike": "bike_touring", "truck": "truck_box"}     # the largest of each kind


def tightness(level):
    """0 on the first level of a mode, 1 on the tenth: parking asks for more care as levels go on."""
    return (min(max(level, 1), 10) - 1) / 9


def bay_margin(kind, level):
    mw, ml = BAY_MARGIN[kind]
    f = 1 - 0.5 * tightness(level)
    return round(mw * f, 2), round(ml * f, 2)


def parking_bay(graph, leg, goal, kind, level, name="ParkingSpot"):
    """A marked bay just big enough for the largest vehicle of its kind with some margin (less on
    later levels), at the route's end and facing the way in from the road (the vehicle turns in
    and stops there); the parking button shows while the vehicle is in it."""
    lane, _, along = leg.pieces[-1]
    (lx, lz) = graph.point_at(lane, along)
    heading = heading_of(unit((goal[0] - lx, goal[1] - lz)))
    w, _, l = model_size(BAY_MODEL[kind])
    mw, ml = bay_margin(kind, level)
    w, l = w + mw, l + ml
    base = 0.2 - ZONE_HEIGHT / 2  # over the landmark's own paving
    kids = [mesh("Pad", (0, base, 0), (w - 0.3, 0.02, l - 0.3), "#2ecc71aa")]
    for side, x in (("LineL", -w / 2), ("LineR", w / 2)):
        kids.append(mesh(side, (x, base + 0.01, 0), (0.2, 0.02, l), "#ffffffff"))
    kids.append(mesh("Mark", (0, base + 0.01, l / 2), (w, 0.02, 0.2), "#ffffffff"))
    return trigger(name, "Levelcomplete", (goal[0], ZONE_HEIGHT / 2, goal[1]), (w, ZONE_HEIGHT, l), heading,
                   children=kids)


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


COUNTDOWN_DEPTH = 40.0  # metres behind the protocol car that count as keeping up
ESCORT_LANE = "x-75_-240_-160_N0"
ESCORT_AT = 50.0        # metres along its lane where the protocol car waits
ESCORT_KMH = 32         # the protocol car's cruise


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
        # It eases off for a player who falls back and stops beyond its countdown zone: one who
        # hangs back is counted down, one held up at a crossing catches up.
        {"type": "RouteDriver", "fields": {"cruiseSpeed": ESCORT_KMH, "leadDistance": COUNTDOWN_DEPTH * 0.625,
                                           "pacePlayer": True}},
    ]
    # A glowing diamond over the roof, in the minimap's escort colour, so the car reads from afar.
    marker = mesh("EscortMarker", (0, 3.4, 0), (0.7, 0.7, 0.7), "#bf59ffff", rot=(45, 0, 45))
    marker["components"][0]["fields"]["emission"] = "#8c3fbfff"
    car["children"].append(marker)
    car["children"].append(trigger("Countdown", "", (0, ZONE_HEIGHT / 2, -COUNTDOWN_DEPTH / 2),
                                   (40, ZONE_HEIGHT, COUNTDOWN_DEPTH), 0, behaviours=[
        {"type": "LevelController_Handler", "fields": {"realstartingtime": 11, "seconds": 11,
                                                       "Countertext": "CountdownCanvas/Countertext"}}]))
    canvas = {"name": "CountdownCanvas", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}},
        {"type": "Canvas", "fields": {"sortOrder": 12}},
        {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080],
                                            "matchWidthOrHeight": 0.5}}],
        # Where a driver looks: the middle of the view, over the road ahead of the vehicle (the top
        # of the screen holds the clock and the turn hint).
        "children": [{"name": "Countertext", "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                                 "pivot": [0.5, 0.5], "sizeDelta": [260, 150],
                                                 "anchoredPosition": [0, 40]}},
            {"type": "Text", "fields": {"text": "11", "fontSize": 120, "alignment": 4, "bold": True,
                                        "color": "#ff3b30ff", "raycastTarget": False}}]}]}
    return car, canvas


def ground_missions(graph, spots):
    ms = []

    # Level 1: from the north down the main avenue and round the block to the police station.
    start, h = lane_spawn(graph, "x0_240_410_S1", 10)
    m = Mission("Level_1", start, h)
    goal, leg = drive_to(m, graph, (start[::2], h), spots["PoliceStation"], "x0_0_80_N1", 0)
    m.parts[0].append(parking_bay(graph, leg, goal, "car", m.level))
    m.ends_at(goal)
    ms.append(m)

    # Level 2: from the south-west up the west road, round to Central Parking, badges and a
    # mid-level cutscene.
    start, h = lane_spawn(graph, "z-240_-150_-75_E0", 10)
    m = Mission("Level_2", start, h)
    m.stops = 1
    goal, leg = drive_to(m, graph, (start[::2], h), spots["CentralParking"], "x0_160_240_S1", 0, badges=6)
    m.parts[0].append(parking_bay(graph, leg, goal, "car", m.level))
    cut = existing_cutscene("level2_cutscene")
    if cut:
        m.handler["cutscene"] = cut
        m.parts[0].append(cutscene_zone(graph, leg))
    m.ends_at(goal)
    ms.append(m)

    # Level 3: from the south-west corner north and east through the blocks, one turn after
    # another, then back west along the main street to the fuel station; no traffic, a question
    # on the way.
    start, h = lane_spawn(graph, "x-150_-240_-160_N0", 6)
    m = Mission("Level_3", start, h)
    m.stops = 1
    goal, leg = drive_to(m, graph, (start[::2], h), spots["FuelStation"], "z0_-150_-75_W1", 0, badges=5)
    m.parts[0].append(parking_bay(graph, leg, goal, "car", m.level))
    cut = existing_cutscene("level3_cutscene")
    if cut:
        m.handler["cutscene"] = cut
        m.parts[0].append(cutscene_zone(graph, leg))
    m.ends_at(goal)
    ms.append(m)

    # Level 4: the truck from the north down the main avenue and round the block to the police station.
    start, h = lane_spawn(graph, "x0_240_410_S1", 10)
    m = Mission("Level_4", start, h)
    m.vehicles = ["truck"]
    goal = truck_to(m, graph, (start[::2], h), spots["PoliceStation"], "x0_0_80_N1", 0)
    m.ends_at(goal)
    ms.append(m)

    # Level 5: behind the protocol car from the south all the way up the west road, east along
    # the north road and down into Central Parking; a gate closes the side roads of each crossing
    # while the player passes (the map's gates, shown for this level). The player starts inside
    # the countdown zone, behind the protocol car: hanging back counts down.
    start, h = lane_spawn(graph, ESCORT_LANE, ESCORT_AT - COUNTDOWN_DEPTH / 2)
    m = Mission("Level_5", start, h)
    m.pace = ESCORT_KMH / 3.6
    goal, leg = drive_to(m, graph, (start[::2], h), spots["CentralParking"], "x0_160_240_S1", 0)
    m.parts[0].append(parking_bay(graph, leg, goal, "car", m.level))
    # It stops just past the parking, its countdown zone (wide enough) over the spot.
    stop = graph.point_at(graph.index["x0_160_240_S1"], 46)
    car, canvas = protocol_car(graph, ESCORT_LANE, ESCORT_AT, stop)
    m.escort = (graph.point_at(graph.index[ESCORT_LANE], ESCORT_AT), h)
    m.root_children += [car, canvas]
    m.handler["Level_Res"] = "ProtocolCar"
    m.ends_at(goal)
    m.markers["ProtocolStop"] = stop
    ms.append(m)

    # Level 6: the bike from the south up the west road to Central Parking with badges.
    start, h = lane_spawn(graph, "x-75_-240_-160_N0", 10)
    m = Mission("Level_6", start, h)
    m.vehicles = ["bike"]
    goal, leg = drive_to(m, graph, (start[::2], h), spots["CentralParking"], "x0_160_240_S1", 0, badges=6)
    m.parts[0].append(parking_bay(graph, leg, goal, "bike", m.level))
    m.ends_at(goal)
    ms.append(m)

    # Level 7: the bike to the truck waiting by the fuel station, then the truck to the seaport.
    start, h = lane_spawn(graph, "x-150_-240_-160_N0", 10)
    m = Mission("Level_7", start, h)
    m.vehicles, m.stops = ["bike", "truck"], 1
    truck, th, waiting = truck_on_lane(graph, "z0_-150_-75_E1", 45)
    m.handler.update(Truck=True, SpawnPosition=vec(*truck), SpawnRotation=vec(0, th, 0))
    m.parts[0] += waiting
    load = behind(truck, th, 7.5)
    leg = Leg(graph, (start[::2], h), load)
    m.legs.append(("Level_7", leg))
    route_zones(m, graph, leg, 0)
    seaport = truck_to(m, graph, (truck[::2], th), spots["Seaport"], "x140_80_160_N1", 1, prefix="Truck")
    m.ends_at(load, seaport)
    ms.append(m)

    # Level 8: the truck from the south-east across town and out to the countryside parking.
    start, h = lane_spawn(graph, "x140_-290_-240_N1", 10)
    m = Mission("Level_8", start, h)
    m.vehicles = ["truck"]
    goal, leg = drive_to(m, graph, (start[::2], h), spots["CountrySideParking"], "x0_240_410_N1", 0)
    m.parts[0].append(parking_bay(graph, leg, goal, "truck", m.level))
    m.ends_at(goal)
    ms.append(m)

    # Level 9: too little fuel to reach the goal: north up the west road, left into the main
    # street past the fuel station (its pumps off the road on the right, marked by a tall beacon),
    # then the far road north, the north road east and back down the west road to a bay there.
    # The pumps come in the first fifth of the way: a dry car rolls on for a long way (over 150 m
    # from 45 km/h), and one that drives past them must still come to rest far from the goal.
    start, h = lane_spawn(graph, "x-75_-80_0_N0", 6)
    m = Mission("Level_9", start, h)
    m.stops = 1
    bay_zone, goal = road_bay(graph, "x-75_160_240_S0", 36, "ParkingSpot", length=5.5)
    leg = Leg(graph, (start[::2], h), goal)
    m.legs.append(("Level_9", leg))
    route_zones(m, graph, leg, 0)
    m.parts[0].append(refuel_zone(spots["FuelStation"]))
    m.parts[1].append(bay_zone)
    m.root_children += [{"name": "Tank", "components": [{"type": "StartingFuel", "fields": {"litres": LEVEL9_FUEL}}]},
                        *out_of_fuel()]
    m.fuel = (LEVEL9_FUEL, leg)
    m.refuel_at = spots["FuelStation"]
    m.ends_at(goal)
    ms.append(m)

    # Level 10: the car onto the truck waiting on the airport road, badges, then the truck on.
    start, h = lane_spawn(graph, "z160_75_140_W0", 10)
    m = Mission("Level_10", start, h)
    m.vehicles, m.stops = ["car", "truck"], 1
    truck, th, waiting = truck_on_lane(graph, "x0_-240_-160_S1", 40)
    m.handler.update(Truck=True, SpawnPosition=vec(*truck), SpawnRotation=vec(0, th, 0))
    m.parts[0] += waiting
    load = behind(truck, th, 7.5)
    leg = Leg(graph, (start[::2], h), load)
    m.legs.append(("Level_10", leg))
    route_zones(m, graph, leg, 0, badges=4)
    airport, leg = drive_to(m, graph, (truck[::2], th), spots["AirPort"], "x0_-330_-240_S0", 1, badges=2, prefix="Truck")
    m.parts[1].append(parking_bay(graph, leg, airport, "truck", m.level))
    # The car's engine start routes to the airport: the truck stands on that way.
    m.ends_at(airport)
    ms.append(m)
    return ms


LEVEL9_FUEL = 10  # litres: the pumps are in easy reach, the goal far out of it
REFUEL_SIZE = (28.0, 18.0)  # metres, over the pumps and the canopy, clear of the road
CANOPY_ROOF = 6.4           # metres: the top of the fuel station's canopy over the pumps


def refuel_zone(spot):
    """The "ReFuel" zone over the pumps, off the through road: a stop at the pumps is the only way
    in. A tall glowing column over them, seen from the street, marks where to stop before the
    goal; it stands on the canopy's roof rather than through it, and goes with the zone once the
    tank is filled and the car drives off."""
    x, z, _, _, _ = spot
    w, d = REFUEL_SIZE
    base = -ZONE_HEIGHT / 2
    roof, top = CANOPY_ROOF + 0.2, 19.2
    column = mesh("Beacon", (0, base + (roof + top) / 2, 0), (1.2, (top - roof) / 2, 1.2), "#2ec4b6ff", "cylinder")
    top = mesh("BeaconTop", (0, base + 20.5, 0), (2.6, 2.6, 2.6), "#2ec4b6ff", "sphere")
    for o in (column, top):
        o["components"][0]["fields"]["emission"] = "#1f8a80ff"
    return trigger("FuelZone", "ReFuel", (x, ZONE_HEIGHT / 2, z), (w, ZONE_HEIGHT, d), 0, children=[column, top])


def out_of_fuel():
    """The "Out of fuel" notice and its watcher, which fails the level after 3 s at rest dry."""
    canvas = {"name": "FuelCanvas", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}},
        {"type": "Canvas", "fields": {"sortOrder": 12}},
        {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080],
                                            "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "OutOfFuelText", "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                                 "sizeDelta": [900, 140], "anchoredPosition": [0, 120]}},
            {"type": "Text", "fields": {"text": "Out of fuel", "fontSize": 96, "alignment": 4, "bold": True,
                                        "color": "#ff3b30ff", "raycastTarget": False}}]}]}
    watch = {"name": "FuelWatch", "components": [
        {"type": "OutOfFuel", "fields": {"notice": "FuelCanvas/OutOfFuelText", "failAfter": 3}}]}
    return [canvas, watch]


def road_bay(graph, lane_id, along, name, length=12.0):
    """A parking bay marked on a lane (a car stops in its lane): the zone and the route's end in it."""
    lane = graph.index[lane_id]
    (x, z), heading = lane_pose(graph, lane, along)
    w = graph.lanes[lane]["width"]
    zone = trigger(name, "Levelcomplete", (x, ZONE_HEIGHT / 2, z), (w + 1, ZONE_HEIGHT, length + 2), heading, children=[
        mesh("Pad", (0, 0.08 - ZONE_HEIGHT / 2, 0), (w - 0.6, 0.02, length - 1), "#2ecc71aa"),
        mesh("LineL", (-w / 2, 0.09 - ZONE_HEIGHT / 2, 0), (0.2, 0.02, length), "#ffd21fff"),
        mesh("LineR", (w / 2, 0.09 - ZONE_HEIGHT / 2, 0), (0.2, 0.02, length), "#ffd21fff")])
    return zone, (x, z)


HELIPAD = "ChinockParking"


def air_missions(graph, spots):
    ms = []
    pad = spots[HELIPAD]
    pad_lane = "x75_0_80_S0"
    heli_start = (pad[0], 1, pad[1])

    # Air 1: the car from the west road across town, block by block with light traffic, to the
    # helipad.
    start, h = lane_spawn(graph, "x-150_-160_-80_N0", 6)
    m = Mission("Air_1", start, h)
    goal, _ = drive_to(m, graph, (start[::2], h), pad, pad_lane, 0)
    m.parts[0].append(spot_zone("Helipad", "Levelcomplete", pad, "#2ecc7166", pad=False, grow=0))
    m.ends_at(goal)
    ms.append(m)

    def flight(name, start, heading, finish, rings, via, part=0, finish_zone=None):
        m = Mission(name, start, heading)
        end = finish[::2] if len(finish) == 3 else finish
        points = ring_tour(start[::2], list(via), end, rings)
        m.course = (start[::2], points, end)
        zone = finish_zone or landing_zone(finish)
        if finish_zone:
            # The gate faces the way in from the last ring.
            zone["rotation"] = vec(0, heading_of(unit((finish[0] - points[-1][0], finish[2] - points[-1][2]))), 0)
        # Held back until the last ring: the ring sequence arms it.
        zone["active"] = False
        final = f"{{PART}}/{zone['name']}"
        m.parts[part] += [ring_course(points, final, start[::2], end), zone]
        m.ends_at(finish[:2])
        return m

    # Air 2: rings to Central Parking.
    ms.append(flight("Air_2", heli_start, 0, (-30, 206), 10, via=[(130, -80), (-110, -40), (-120, 120)]))

    # Air 3: the car from the south-west through the blocks to the helipad with badges.
    start, h = lane_spawn(graph, "z-160_-150_-75_W0", 42)
    m = Mission("Air_3", start, h)
    goal, _ = drive_to(m, graph, (start[::2], h), pad, pad_lane, 0, badges=5)
    m.parts[0].append(spot_zone("Helipad", "Levelcomplete", pad, "#2ecc7166", pad=False, grow=0))
    m.ends_at(goal)
    ms.append(m)

    # Air 4: rings over the east of the city, then the finish gate.
    finish = (-60, RING_HEIGHT, 300)
    gate = ring("FinishGate", finish, 20, colour="#2ecc71ff", behaviour="LevelCompleteChinock")
    ms.append(flight("Air_4", heli_start, 0, finish, 13, finish_zone=gate,
                     via=[(100, -250), (-120, -300), (-130, 100)]))

    # Air 5: the car up the far west road, all along the north road and down the east road to
    # the truck waiting on it, the truck straight on down that road to the helipad.
    start, h = lane_spawn(graph, "x-150_160_240_N0", 6)
    m = Mission("Air_5", start, h)
    m.vehicles, m.stops = ["car", "truck"], 1
    truck, th, waiting = truck_on_lane(graph, "x75_160_240_S0", 30)
    m.handler.update(Truck=True, SpawnPosition=vec(*truck), SpawnRotation=vec(0, th, 0))
    m.parts[0] += waiting
    load = behind(truck, th, 7.5)
    leg = Leg(graph, (start[::2], h), load)
    m.legs.append(("Air_5", leg))
    route_zones(m, graph, leg, 0)
    goal = truck_to(m, graph, (truck[::2], th), pad, pad_lane, 1, prefix="Truck")
    m.ends_at(load, goal)
    ms.append(m)

    # Air 6: rings out to the seaport quay, landing on its check point.
    ms.append(flight("Air_6", heli_start, 0, (160, 150), 12,
                     via=[(-100, 120), (-120, -150), (100, -200)]))

    # Air 7: the car west to the far road, north, past the fuel station on the main street (a
    # turn across the street to its pumps) and on to the helipad.
    start, h = lane_spawn(graph, "z-80_-150_-75_W0", 48)
    m = Mission("Air_7", start, h)
    m.stops = 1
    goal, _ = drive_to(m, graph, (start[::2], h), pad, pad_lane, 0)
    m.parts[0].append(refuel_zone(spots["FuelStation"]))
    m.refuel_at = spots["FuelStation"]
    m.parts[1].append(spot_zone("Helipad", "Levelcomplete", pad, "#2ecc7166", pad=False, grow=0))
    m.ends_at(goal)
    ms.append(m)

    # Air 8: rings north to the countryside parking.
    cs = spots["CountrySideParking"]
    ms.append(flight("Air_8", heli_start, 0, (cs[0], cs[1]), 13, via=[(-120, -100), (-130, 200)]))

    # Air 9: the car to the helicopter on the helipad; it takes off by itself, rings to the airport.
    start, h = lane_spawn(graph, "z80_-75_0_E0", 15)
    heli, hh = (pad[0], 1, pad[1]), 270
    ap = spots["AirPort"]
    m = flight("Air_9", heli, hh, (ap[0] - 30, ap[1]), 12, part=1, via=[(-130, 150), (-150, -150)])
    m.spawn, m.heading = start, h
    m.stops = 1
    m.handler.update(Chinock=True, SpawnPosition=vec(*heli), SpawnRotation=vec(0, hh, 0))
    m.parts[0] += [helicopter_display((heli[0], 0, heli[2]), hh), loading_zone(heli, hh, 13.5)]
    load = behind(heli, hh, 11)
    leg = Leg(graph, (start[::2], h), load)
    m.legs.append(("Air_9", leg))
    route_zones(m, graph, leg, 0)
    m.ends_at(load)
    ms.append(m)

    # Air 10: from the airport apron along the shore to the port parking.
    pp = spots["PortParking"]
    ms.append(flight("Air_10", (0, 1, -380), 90, (pp[0] - 2, pp[1]), 14,
                     via=[(-130, -300), (-120, -50), (120, -100)]))
    return ms


# ---------------------------------------------------------------- how long a level takes

# The key-only driver's pace, measured on the levels: metres a second along the route, seconds
# each turn costs, and the stops; the helicopter's along its ring course, with the take-off and
# the landing.
SPEEDS = {"car": 11.0, "truck": 9.0, "bike": 9.5}
TURN_SECONDS = 3.0
START_SECONDS = 6.0
STOP_SECONDS = 8.0          # loading onto a truck or a helicopter, filling up, a cutscene
FLIGHT_SPEED = 17.0
TAKE_OFF_AND_LANDING = 26.0
LITRES_PER_METRE = 0.062    # the key-only driver's burn along a route


def turn_count(leg):
    return sum(1 for t in leg.passes() if t[2] != "Straight")


def course_metres(course):
    start, points, finish = course
    stops = [start] + [(p[0], p[2]) for p in points] + [finish]
    return sum(ground(stops[i], stops[i + 1]) for i in range(len(stops) - 1))


def expected_seconds(m):
    t = 0.0
    for k, (_, leg) in enumerate(m.legs):
        kind = m.vehicles[min(k, len(m.vehicles) - 1)]
        # Behind an escorted car the player drives at its pace.
        speed = min(SPEEDS[kind], m.pace or math.inf)
        t += START_SECONDS + leg.length / speed + TURN_SECONDS * turn_count(leg)
    t += STOP_SECONDS * m.stops
    if m.course:
        t += TAKE_OFF_AND_LANDING + course_metres(m.course) / FLIGHT_SPEED
    return t


def route_metres_to(leg, point):
    """Metres along the leg to where it passes nearest `point`."""
    best = None
    for metres, p in leg.walk(2.0):
        d = ground(p, point)
        if best is None or d < best[0]:
            best = (d, metres)
    return best[1]


def print_report(ms):
    for m in ms:
        turns = sum(turn_count(leg) for _, leg in m.legs)
        metres = sum(leg.length for _, leg in m.legs)
        what = []
        if m.course:
            what.append(f"{len(m.course[1])} rings over {course_metres(m.course):.0f} m")
        badges = sum(1 for part in m.parts for z in part if z.get("tag") == "Badge")
        if badges:
            what.append(f"{badges} badges")
        if m.fuel:
            litres, leg = m.fuel
            what.append(f"fuel {litres} l, needs {leg.length * LITRES_PER_METRE:.0f} l to the goal, "
                        f"{route_metres_to(leg, m.refuel_at[:2]) * LITRES_PER_METRE:.0f} l to the pumps")
        elif m.refuel_at:
            what.append("a stop at the pumps")
        if m.escort:
            what.append("escort")
        for part in m.parts:
            for z in part:
                if z.get("name") in ("ParkingSpot", "TruckBay"):
                    size = z["components"][0]["fields"]["size"]
                    what.append(f"bay {size[0]} x {size[2]} m")
        what.append(f"traffic {m.traffic}")
        print(f"{m.name}: route {metres:.0f} m, {turns} turns" + "".join(f", {w}" for w in what)
              + f"; expected {expected_seconds(m):.0f} s")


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
        print_report(ground + air)


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", default=CONTENT, help="content folder to write into (default: %(default)s)")
    p.add_argument("--report", action="store_true",
                   help="print each level's route length, turns, rings or badges, fuel and expected time")
    args = p.parse_args(argv)
    w = Writer(args.out)
    generate(w, args.report)
    print(f"{len(w.written)} files written under {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
