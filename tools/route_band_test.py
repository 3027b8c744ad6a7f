#!/usr/bin/env python3
"""The band of equally short ways on a small made-up road graph: round a block either way, once
with both ways alike long and once with one longer. Run by ctest ("route_band_test")."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_missions as mm  # noqa: E402

# One-way lanes: "S" north to a split, round the block west ("A") or east ("B"), together again
# into "G" north. `east` stretches the east side by that many metres.


def graph(east=0.0):
    e = east
    lanes = {
        "S0": [(0, 0), (0, 10)], "G0": [(0, 34), (0, 50)],
        "A10": [(-2, 12), (-10, 12)], "A20": [(-12, 14), (-12, 30)], "A30": [(-10, 32), (-2, 32)],
        "B10": [(2, 12), (10 + e, 12)], "B20": [(12 + e, 14), (12 + e, 30)], "B30": [(10 + e, 32), (2, 32)],
    }
    links = [("S0", "A10"), ("A10", "A20"), ("A20", "A30"), ("A30", "G0"),
             ("S0", "B10"), ("B10", "B20"), ("B20", "B30"), ("B30", "G0")]
    return mm.Graph({
        "lanes": [{"id": k, "width": 3.5, "points": [[x, 0, z] for x, z in p]} for k, p in lanes.items()],
        "junctions": [{"id": f"J{i}", "position": [0, 0, 0], "connections": [list(c)]} for i, c in enumerate(links)],
        "entries": []})


def leg(g):
    return mm.Leg(g, ((0, 1), 0), (0, 45))


class Band(unittest.TestCase):
    def test_ways_and_where_they_agree(self):
        for what, east, ways, split_hinted in (("both sides alike", 0.0, 2, False),
                                               ("the east side 8 m longer", 8.0, 1, True)):
            with self.subTest(what):
                g = graph(east)
                route = leg(g)
                self.assertEqual(route.band.ways, ways)
                on_every = {g.lanes[i]["id"]: route.band.on_every_way(i) for i in range(len(g.lanes))}
                self.assertTrue(on_every["S0"] and on_every["G0"])
                self.assertEqual(on_every["A20"], ways == 1)
                self.assertFalse(on_every["B20"])
                # The split is hinted only where every way turns the same way there.
                hinted = {g.lanes[lane]["id"] for lane, _, _ in route.turns()}
                self.assertEqual("S0" in hinted, split_hinted)
                # Badges go only where every way passes.
                self.assertTrue(all(route.band.on_every_way(lane) for lane, _ in route.points_every(4.0, 2.0)))


if __name__ == "__main__":
    unittest.main()
