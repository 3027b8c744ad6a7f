#!/usr/bin/env python3
"""Checks that the city draws from one texture: every image embedded in a mesh under city/ is the
atlas of tools/city_atlas.py, byte for byte, and a mesh that samples it carries texture coordinates
for every vertex. Run by ctest ("city_textures"); python3 tools/check_city_textures.py [--content DIR]."""
import argparse
import os
import sys

import city_atlas
from glb_file import read_glb

TOOLS = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(TOOLS, "..", "content"))


def problems_of(path, atlas):
    """(the problems of one .glb as text lines, whether it embeds an image)."""
    doc, binary = read_glb(path)
    out = []
    for i, image in enumerate(doc.get("images", [])):
        if "bufferView" not in image:
            out.append(f"images[{i}] is not embedded")
            continue
        view = doc["bufferViews"][image["bufferView"]]
        at = view.get("byteOffset", 0)
        if binary[at:at + view["byteLength"]] != atlas:
            out.append(f"images[{i}] is not the city atlas (tools/city_atlas.py)")
    for m, mesh in enumerate(doc.get("meshes", [])):
        for p, prim in enumerate(mesh["primitives"]):
            if "material" not in prim:
                continue
            attributes = prim["attributes"]
            if "TEXCOORD_0" not in attributes:
                out.append(f"meshes[{m}].primitives[{p}] is textured but has no TEXCOORD_0")
            elif doc["accessors"][attributes["TEXCOORD_0"]]["count"] != doc["accessors"][attributes["POSITION"]]["count"]:
                out.append(f"meshes[{m}].primitives[{p}]: fewer texture coordinates than vertices")
    return out, bool(doc.get("images"))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--content", default=CONTENT)
    args = p.parse_args()
    atlas = city_atlas.atlas_png()
    folder = os.path.join(args.content, "city")
    problems, textured = [], 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".glb"):
            continue
        found, has_image = problems_of(os.path.join(folder, name), atlas)
        problems += [f"city/{name}: {line}" for line in found]
        textured += has_image
    if textured == 0:
        problems.append("city/: no mesh samples the atlas (the facades lost their windows)")
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
