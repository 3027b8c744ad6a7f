#!/usr/bin/env python3
"""Checks the city's chunk meshes against the layout they come from, since the renderer culls and
orders every chunk by its bounds: each mesh's stated bounds (its glTF min and max) are those of its
vertices, its vertices stay within its chunk's square (widened by half the largest part that
belongs to it; the sea's pieces excepted), every chunk the layout makes has its mesh and its
template entry, and no other mesh is there, and a chunk's detail and thin props have a draw
distance where the chunk itself has none. Run by ctest ("city_chunks");
python3 tools/check_city_chunks.py [--content DIR]."""
import argparse
import json
import math
import os
import struct
import sys

import city_meshes
import make_city
from glb_file import read_glb

TOOLS = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(TOOLS, "..", "content"))
SLACK = 0.01  # metres: rounding of the written vertices


def read_positions(path):
    """(positions, accessor min, accessor max) of a glb's first primitive, in generator axes."""
    doc, binary = read_glb(path)
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]
    view = doc["bufferViews"][acc["bufferView"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    stride = view.get("byteStride", 12)
    pts = [struct.unpack_from("<3f", binary, start + i * stride) for i in range(acc["count"])]
    # The files are in glTF's axes: x mirrored from the generator's.
    flip = lambda p: (-p[0], p[1], p[2])
    lo, hi = acc["min"], acc["max"]
    return [flip(p) for p in pts], (-hi[0], lo[1], lo[2]), (-lo[0], hi[1], hi[2]), acc


def part_reach(p):
    """Half the largest horizontal extent of a part, however it is turned."""
    return math.hypot(p.size[0], p.size[2]) / 2 if p.yaw or p.pitch else max(p.size[0], p.size[2]) / 2


def check(content):
    problems = []
    _, _, _, groups = make_city.city_layout(make_city.PRESETS["city"])
    groups = [g for g in groups if g.parts]
    covers = city_meshes.ground_covers(groups)
    expected = set()
    for g in groups:
        chunks = {}
        for p, key in city_meshes.chunk_keys(g, covers):
            chunks.setdefault(key, []).append(p)
        template = json.load(open(os.path.join(content, "templates", "city", make_city.file_name(g))))
        listed = {c["components"][0]["fields"].get("model"): c["components"][0]["fields"]
                  for c in template["children"]
                  if c.get("components") and c["components"][0]["type"] == "MeshRenderer"}
        for key, parts in sorted(chunks.items()):
            chunk = key[0]
            rel = make_city.mesh_path(g, key)
            expected.add(rel)
            if rel not in listed:
                problems.append(f"{rel}: not in its template")
            elif bool(listed[rel].get("drawDistance")) != bool(key[1]):
                # The chunk itself is drawn at every distance (detail lies on it); its detail and
                # thin props are not.
                problems.append(f"{rel}: draw distance {listed[rel].get('drawDistance')} in its template")
            path = os.path.join(content, rel)
            if not os.path.exists(path):
                problems.append(f"{rel}: missing")
                continue
            pts, lo, hi, acc = read_positions(path)
            if not pts:
                problems.append(f"{rel}: no vertices")
                continue
            real_lo = [min(p[k] for p in pts) for k in range(3)]
            real_hi = [max(p[k] for p in pts) for k in range(3)]
            if any(abs(a - b) > SLACK for a, b in zip(lo + hi, real_lo + real_hi)):
                problems.append(f"{rel}: stated bounds {lo}..{hi} are not its vertices' {real_lo}..{real_hi}")
            large = any(p.name == city_meshes.SEA_NAME for p in parts)
            reach = max(part_reach(p) for p in parts)
            cx, cz = chunk
            half = city_meshes.CHUNK / 2
            if not large and not (cx * 2 * half - half - reach - SLACK <= real_lo[0] and
                                  real_hi[0] <= cx * 2 * half + half + reach + SLACK and
                                  cz * 2 * half - half - reach - SLACK <= real_lo[2] and
                                  real_hi[2] <= cz * 2 * half + half + reach + SLACK):
                problems.append(f"{rel}: vertices {real_lo}..{real_hi} leave chunk {chunk} "
                                f"(square of {2 * half:g} m widened by {reach:.1f} m)")
    found = {f"city/{n}" for n in os.listdir(os.path.join(content, "city")) if n.endswith(".glb")}
    problems += [f"{rel}: written by no chunk of the layout" for rel in sorted(found - expected)]
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=CONTENT)
    problems = check(os.path.abspath(ap.parse_args().content))
    for p in problems:
        print(p)
    print("city chunks: " + (f"{len(problems)} problems" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
