#!/usr/bin/env python3
"""The collider check on small made-up groups and templates: what it must report and what it must
let pass. Run by ctest ("collider_check_test")."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import collider_check  # noqa: E402
from make_city import Group  # noqa: E402


def faults_of(build):
    g = Group("Test")
    build(g)
    return [(p.colour, why) for _, p, why in collider_check.city_faults([g])]


class CityParts(unittest.TestCase):
    def test_reports_and_passes(self):
        cases = [
            ("a wall with no collider", lambda g: g.box(0, 10, 0, 8, 0, 10, "wall_white"), 1),
            ("a solid wall", lambda g: g.box(0, 10, 0, 8, 0, 10, "wall_white", solid=True), 0),
            ("a window band 8 cm proud of its wall",
             lambda g: (g.box(0, 10, 0, 8, 0, 10, "wall_white", solid=True),
                        g.box(-0.08, 10.08, 1, 2, -0.08, 10.08, "glass")), 0),
            ("a roof half a metre wider than its walls",
             lambda g: (g.box(0, 10, 0, 8, 0, 10, "wall_white", solid=True),
                        g.box(-0.5, 10.5, 8, 9, -0.5, 10.5, "roof")), 1),
            ("a container on a solid one", lambda g: (g.box(0, 2.5, 0, 2.6, 0, 6, "container_red", solid=True),
                                                      g.box(0, 2.5, 2.6, 5.2, 0, 6, "container_blue")), 1),
            ("a lamp post", lambda g: g.box(0, 0.24, 0, 6.5, 0, 0.24, "pole", thin=True), 0),
            ("a pavement slab", lambda g: g.box(0, 60, 0, 0.15, 0, 60, "pavement"), 0),
        ]
        for what, build, n in cases:
            with self.subTest(what):
                self.assertEqual(len(faults_of(build)), n)


class MissionProps(unittest.TestCase):
    SIZES = {"truck_flatbed": {"size": [2.88, 2.52, 8.68]}}

    def shown(self, size, centre_y, rigidbody=False):
        comps = [{"type": "BoxCollider", "fields": {"center": [0, centre_y, 0], "size": size}}]
        if rigidbody:
            comps.insert(0, {"type": "Rigidbody"})
        return {"name": "Root", "children": [{"name": "WaitingTruck", "components": comps, "children": [
            {"name": "Model", "template": "templates/vehicles/models/truck_flatbed.json"}]}]}

    def test_a_model_on_show_needs_a_collider_over_all_of_it(self):
        small = self.shown([2.44, 2.4, 8.6], 1.75)
        self.assertEqual(len(collider_check.mission_faults(small, self.SIZES)), 1)
        whole = self.shown([2.88, 2.52, 8.68], 1.26)
        self.assertEqual(collider_check.mission_faults(whole, self.SIZES), [])

    def test_a_drawn_prop_needs_a_collider_and_zone_markers_do_not(self):
        prop = {"name": "Crate", "components": [{"type": "MeshRenderer"}]}
        zone = {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": True}}],
                "children": [{"name": "Anything", "components": [{"type": "MeshRenderer"}]}]}
        self.assertEqual(len(collider_check.mission_faults({"name": "R", "children": [prop]}, {})), 1)
        self.assertEqual(collider_check.mission_faults({"name": "R", "children": [zone]}, {}), [])


if __name__ == "__main__":
    unittest.main()
