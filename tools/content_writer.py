"""What the content generators share: the writer of JSON and PNG files under a content folder,
named presets for anchors, pivots and text alignment, and references to nodes that become their
paths when a template is written (so no generator types a path twice)."""
import argparse
import json
import math
import os
import struct
import zlib

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))


class Align:
    """The engine's TextAlign."""
    UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT, \
        LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT = range(9)


class Fill:
    """The engine's ImageType.Filled and its FillMethod values, and the radial origins."""
    FILLED = 1
    HORIZONTAL, VERTICAL, RADIAL = 0, 1, 2
    RADIAL_FROM_BOTTOM, RADIAL_FROM_RIGHT, RADIAL_FROM_TOP, RADIAL_FROM_LEFT = range(4)


class ScaleMode:
    """The engine's CanvasScaler modes."""
    CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE, CONSTANT_PHYSICAL_SIZE = range(3)


class Pivot:
    """A point of a rectangle, (0, 0) its bottom left."""
    BOTTOM_LEFT, LEFT, TOP_LEFT = (0, 0), (0, 0.5), (0, 1)
    BOTTOM, CENTRE, TOP = (0.5, 0), (0.5, 0.5), (0.5, 1)
    BOTTOM_RIGHT, RIGHT, TOP_RIGHT = (1, 0), (1, 0.5), (1, 1)


def span(amin, amax):
    """Anchors (anchorMin, anchorMax) in the parent; one point when both are the same."""
    return (tuple(amin), tuple(amax))


class Anchor:
    """Where a rectangle hangs in its parent: a point, or a span it stretches over."""
    BOTTOM_LEFT, LEFT, TOP_LEFT = (span(p, p) for p in (Pivot.BOTTOM_LEFT, Pivot.LEFT, Pivot.TOP_LEFT))
    BOTTOM, CENTRE, TOP = (span(p, p) for p in (Pivot.BOTTOM, Pivot.CENTRE, Pivot.TOP))
    BOTTOM_RIGHT, RIGHT, TOP_RIGHT = (span(p, p) for p in (Pivot.BOTTOM_RIGHT, Pivot.RIGHT, Pivot.TOP_RIGHT))
    STRETCH = span((0, 0), (1, 1))
    LEFT_EDGE = span((0, 0), (0, 1))
    BOTTOM_EDGE = span((0, 0), (1, 0))
    TOP_EDGE = span((0, 1), (1, 1))
    MIDDLE_ROW = span((0, 0.5), (1, 0.5))
    LEFT_HALF = span((0, 0), (0.5, 1))
    BOTTOM_HALF = span((0, 0), (1, 0.5))
    TOP_HALF = span((0, 0.5), (1, 1))


class Ref:
    """A field naming a node of the same template; written as the node's path from the root."""
    def __init__(self, node):
        self.node = node


def ref(node):
    return Ref(node)


def _paths(root):
    found = {}

    def walk(n, path):
        if id(n) in found:
            raise ValueError(f"node {n.get('name')!r} stands twice in one template")
        found[id(n)] = path
        for c in n.get("children", []):
            walk(c, c["name"] if path == "." else path + "/" + c["name"])
    walk(root, ".")
    return found


def _resolve(value, paths, root_name):
    if isinstance(value, Ref):
        if id(value.node) not in paths:
            raise ValueError(f"{root_name}: a reference to {value.node.get('name')!r}, which is not in it")
        return paths[id(value.node)]
    if isinstance(value, dict):
        return {k: _resolve(v, paths, root_name) for k, v in value.items()}
    if isinstance(value, list):
        return [_resolve(v, paths, root_name) for v in value]
    return value


def resolve(data):
    """The data with every Ref replaced by its path: in a template, from its root; in a scene,
    from the root of the object it stands in."""
    if "objects" in data:
        return dict(data, objects=[resolve(o) for o in data["objects"]])
    return _resolve(data, _paths(data), data.get("name", "?"))


class Writer:
    """Writes content files under `root`; `written` lists them (content-relative)."""
    def __init__(self, root=CONTENT):
        self.root = root
        self.written = []

    def _path(self, rel):
        self.written.append(rel)
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    def json(self, rel, data, indent=2):
        data = resolve(data)
        with open(self._path(rel), "w") as f:
            json.dump(data, f, indent=indent)
            f.write("\n")
        return rel

    def shape(self, name, kind, w, h, r, color):
        """A sprite the engine draws itself (circle, rounded, ...) as sprites/<name>.json."""
        return self.json(f"sprites/{name}.json", {"name": name, "shape": kind, "width": w, "height": h,
                                                  "radius": r, "color": color[:7]})

    def sprite(self, name, w, h, fn):
        """sprites/<name>.png from fn(x, y) -> (r, g, b, a) at pixel centres."""
        return self.png(f"sprites/{name}.png", w, h, lambda x, y: fn(x + 0.5, y + 0.5))

    def png(self, rel, w, h, pixel):
        """An 8-bit RGBA PNG from pixel(x, y) -> (r, g, b, a), x and y whole pixels from the top left."""
        raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(self._path(rel), "wb") as f:
            f.write(data)
        return rel


# Signed distances for drawing sprites (negative inside), and the coverage of one pixel.

# ---- interface building blocks shared by the play-screen generators (anchors as min/max pairs)
def rect(amin=(0.5, 0.5), amax=None, size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def stretch_rect():
    return rect((0, 0), (1, 1), (0, 0))


def node(name, comps, children=None, active=True, **extra):
    """An object: its name, components, children (none left out) and, when off, "active"."""
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def image(color="#ffffffff", sprite=None, raycast=True, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return {"type": "Image", "fields": f}


# ---- pixel colours of generated sprites: (r, g, b, a) tuples in 0..255
def white(a):
    return (255, 255, 255, int(round(255 * max(0.0, min(1.0, a)))))


def over(top, bottom):
    """Straight-alpha 'top over bottom' of two (r, g, b, a) tuples in 0..255."""
    ta, ba = top[3] / 255, bottom[3] / 255
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round((top[i] * ta + bottom[i] * ba * (1 - ta)) / a)) for i in range(3)) + (int(round(a * 255)),)

def cov(d):
    return max(0.0, min(1.0, 0.5 - d))


def sd_box(px, py, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sd_seg(px, py, ax, ay, bx, by, r):
    pax, pay, bax, bay = px - ax, py - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (pax * bax + pay * bay) / (bax * bax + bay * bay)))
    return math.hypot(pax - bax * t, pay - bay * t) - r


def main(generate, description, argv=None):
    """The command line every generator shares: --out DIR (default: the repository's content/)."""
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--out", default=CONTENT, help="content folder to write into (default: %(default)s)")
    args = p.parse_args(argv)
    w = Writer(args.out)
    generate(w)
    print(f"{len(w.written)} files written under {args.out}")
    return 0
