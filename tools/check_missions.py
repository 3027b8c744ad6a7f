#!/usr/bin/env python3
"""Checks the level design of the generated missions (tools/make_missions.py): each level lasts
what it should for the key-only driver, turns where it should, and asks what its objective says.
Fails naming the level and the rule. Run by ctest ("mission_design"); python3 tools/check_missions.py"""
import math
import sys

import make_missions as mm
import route_band as rb

GROUND_SECONDS = (60, 150)
AIR_SECONDS = (60, 120)
HINT_METRES = 40.0        # a turn hint never stands closer to its junction than this
HINT_SECONDS = (3.0, 5.0)  # ahead of the junction at the usual speed


def boxes(node, tag=None, path=""):
    """(path, node) for every object under `node`, with its tag if `tag` is given."""
    here = f"{path}/{node.get('name', '')}"
    if tag is None or node.get("tag") == tag:
        yield here, node
    for c in node.get("children", []):
        yield from boxes(c, tag, here)


def box_of(node):
    for c in node.get("components", []):
        if c["type"] == "BoxCollider":
            return c["fields"]["size"]
    return None


def inside(p, centre, size, heading, margin=0.0):
    """Is ground point p within the box (x z half-extents of size) turned by heading degrees?"""
    h = math.radians(heading)
    dx, dz = p[0] - centre[0], p[1] - centre[1]
    u = dx * math.cos(h) - dz * math.sin(h)
    v = dx * math.sin(h) + dz * math.cos(h)
    return abs(u) <= size[0] / 2 + margin and abs(v) <= size[2] / 2 + margin


def lane_at(leg, metres):
    """The lane the leg drives `metres` along it."""
    run = 0.0
    for lane, a, b in leg.pieces:
        run += b - a
        if metres <= run:
            return lane
    return leg.pieces[-1][0]


def lane_points(leg, step=1.0):
    """(lane, point x z) every `step` metres along the leg."""
    for lane, a, b in leg.pieces:
        s = a
        while s <= b:
            yield lane, leg.graph.point_at(lane, s)
            s += step


def band_walk(leg, step):
    """(None, point x z) every `step` metres along every lane some equally short way drives."""
    for lane in leg.band.lanes_driven():
        a = leg.start_along if lane == leg.lanes[0] else 0.0
        b = leg.goal_along if lane == leg.lanes[-1] else leg.graph.lanes[lane]["length"]
        s = a
        while s <= b:
            yield None, leg.graph.point_at(lane, s)
            s += step


def check(m, problems):
    def fail(rule):
        problems.append(f"{m.name}: {rule}")

    ground_mode = m.name.startswith("Level_")
    seconds = mm.expected_seconds(m)
    lo, hi = GROUND_SECONDS if ground_mode else AIR_SECONDS
    if not lo <= seconds <= hi:
        fail(f"expected {seconds:.0f} s for the key-only driver, outside {lo}-{hi} s")
    turns = sum(mm.turn_count(leg) for _, leg in m.legs)
    if ground_mode and m.name != "Level_1" and turns < 2:
        fail(f"turns {turns} times; every ground level but the first turns at least twice")

    for name, leg in m.legs:
        if leg.turns_back:
            fail(f"the route {name} starts by turning round: the way ahead is not the short one")
        for lane, along, tag in leg.turns():
            before = leg.graph.lanes[lane]["length"] - along
            room = leg.graph.lanes[lane]["length"] - (leg.start_along if lane == leg.lanes[0] else 0.0)
            if before < min(HINT_METRES, room - 4.0) - 1e-6:
                fail(f"{tag} hint {before:.0f} m before its junction (never closer than {HINT_METRES:.0f} m)")
            speed = mm.SPEEDS["car"]
            if room > HINT_METRES + 12 and not HINT_SECONDS[0] <= before / speed <= HINT_SECONDS[1]:
                fail(f"{tag} hint {before / speed:.1f} s ahead of its junction at {speed} m/s")

    tpl = m.template()
    part1, part2 = tpl["children"][0], tpl["children"][1]
    if m.refuel_at:
        if any(True for _, n in boxes(part1, "Levelcomplete")):
            fail("a finish zone is live before the fuel stop")
        refuel = [n for _, n in boxes(part1, "ReFuel")]
        if len(refuel) != 1:
            fail("needs one \"ReFuel\" zone in its first part")
        for n in refuel:
            centre, size = (n["position"][0], n["position"][2]), box_of(n)
            heading = n.get("rotation", [0, 0, 0])[1]
            for name, leg in m.legs:
                if any(inside(p, centre, size, heading, margin=2.0) for _, p in band_walk(leg, 2.0)):
                    fail(f"the route {name} crosses the \"ReFuel\" zone: driving past would count as a stop")
                pumps = mm.route_metres_to(leg, m.refuel_at[:2])
                if not leg.band.on_every_way(lane_at(leg, pumps)):
                    fail(f"an equally short way of the route {name} misses the pumps")
    if m.fuel:
        litres, leg = m.fuel
        to_pumps = mm.route_metres_to(leg, m.refuel_at[:2])
        need_pumps, need_goal = to_pumps * mm.LITRES_PER_METRE, leg.length * mm.LITRES_PER_METRE
        if not need_pumps * 1.3 <= litres <= need_goal * 0.85:
            fail(f"starts with {litres} l; the pumps take {need_pumps:.0f} l, the goal {need_goal:.0f} l")

    courses = [(path, n) for part in (part1, part2) for path, n in boxes(part) if n.get("name") == "Rings"]
    for path, course in courses:
        fields = course["components"][0]["fields"]
        final = fields["finalTarget"].split("/")[-1]
        zone = next((n for part in (part1, part2) for _, n in boxes(part) if n.get("name") == final), None)
        if zone is None or zone.get("active", True):
            fail("the finish is live before the last ring (it must start inactive for the ring course to arm)")
        rings = [n["position"] for n in course["children"] if n["name"].startswith("Ring")]
        if len(rings) < 3:
            fail("a ring course of fewer than three rings")
            continue
        heights = [r[1] for r in rings]
        if max(heights) - min(heights) < 8 or min(heights) < 30:
            fail("rings are not a course: they need height changes at a flyable height")
        a, b = rings[0], rings[-1]
        d = mm.unit((b[0] - a[0], b[2] - a[2]))
        off = max(abs((r[0] - a[0]) * d[1] - (r[2] - a[2]) * d[0]) for r in rings)
        if off < 20:
            fail("the rings stand in a line; a course turns")
        for r in rings:
            if abs(r[0]) > 200 or abs(r[2]) > 460:
                fail(f"a ring at {r} outside the city")

    # Badges lie where every equally short way passes, so the route the game shows collects them.
    common = [q for _, leg in m.legs for lane, q in lane_points(leg) if leg.band.on_every_way(lane)]
    for path, n in boxes(tpl, "Badge"):
        p = (n["position"][0], n["position"][2])
        if not common or min(mm.ground(p, q) for q in common) > 8.0:
            fail(f"badge {path} is off a way the route may take")

    for path, n in boxes(tpl, "Levelcomplete"):
        if n.get("name") != "ParkingSpot":
            continue
        size = box_of(n)
        largest = max(mm.model_size(mm.BAY_MODEL[k]) for k in set(m.vehicles))
        if size[0] > largest[0] + 3 or size[2] > largest[2] + 3:
            fail(f"parking bay {path} is {size[0]} x {size[2]} m, far more than its vehicle needs")
        if size[0] < largest[0] or size[2] < largest[2]:
            fail(f"parking bay {path} is {size[0]} x {size[2]} m, too small for its vehicle")

    if m.escort:
        # The protocol car finds its own way to its stop: the player's, or the player is led astray.
        graph, player = m.legs[0][1].graph, m.legs[0][1]
        lead = mm.Leg(graph, m.escort, m.markers["ProtocolStop"])
        roads = [rb.carriageway_of(graph, lane) for lane in lead.lanes]
        if lead.band.ways != 1 or [rb.carriageway_of(graph, lane) for lane in player.lanes] != roads[:len(player.lanes)]:
            fail("the protocol car's way to its stop is not the one the player is sent along")
        (cx, cz), heading = m.escort
        size = (40, 4, mm.COUNTDOWN_DEPTH)
        h = math.radians(heading)
        centre = (cx - math.sin(h) * mm.COUNTDOWN_DEPTH / 2, cz - math.cos(h) * mm.COUNTDOWN_DEPTH / 2)
        if not inside((m.spawn[0], m.spawn[2]), centre, size, heading):
            fail("the player starts outside the escort's countdown zone")
        # The running count stands where a driver looks, near the middle of the view, not at the
        # top among the clock and the turn hint.
        for path, n in boxes(tpl):
            if n.get("name") != "Countertext":
                continue
            rect = next((c["fields"] for c in n.get("components", []) if c["type"] == "RectTransform"), {})
            if (rect.get("anchorMin") != [0.5, 0.5] or rect.get("anchorMax") != [0.5, 0.5]
                    or abs(rect.get("anchoredPosition", [0, 999])[1]) >= 150):
                fail(f"the escort's count {path} is not near the middle of the view")


def main():
    ground, air = mm.build()
    problems = []
    for m in ground + air:
        check(m, problems)
    for p in problems:
        print(p)
    print(f"{len(ground) + len(air)} missions checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
