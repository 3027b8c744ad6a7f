"""The city seen from straight above, painted from the same parts the templates are made of:
the minimap's and the big map's picture, made once here so that the game never renders it.

Each part is painted as its footprint in its colour, lowest top first, so that roofs cover
roads and trees cover pavements as they do from above. Output is a PNG (rows top first, north
up) and the world rectangle it covers.
"""
import math
import struct
import zlib

# World rectangle of the picture (x0, x1, z0, z1), wider than the map bounds so that its edges
# are sea, and its scale.
BOUNDS = (-240.0, 240.0, -500.0, 500.0)
PIXELS_PER_METRE = 1.5


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return bytes(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _shade(rgb, top):
    """Taller things a little lighter, so that blocks read apart from the street."""
    k = 1.0 + min(top, 40.0) / 160.0
    return bytes(min(255, int(c * k)) for c in rgb)


def _footprint(p):
    """Corners of a part's footprint on the ground (x, z), or a circle (cx, cz, r)."""
    x, _, z = p.pos
    w, h, d = p.size
    if p.kind in ("cylinder", "sphere") and not p.pitch:
        return None, (x, z, max(w, d) / 2)
    if p.kind == "cylinder" and p.pitch:
        d, w = h, w  # lying along its yaw direction
    a = math.radians(p.yaw)
    c, s = math.cos(a), math.sin(a)
    corners = []
    for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        lx, lz = sx * w / 2, sz * d / 2
        corners.append((x + lx * c + lz * s, z - lx * s + lz * c))
    return corners, None


def _top(p):
    if p.kind == "plane":
        return p.pos[1]
    return p.pos[1] + p.size[1] / 2


class Canvas:
    def __init__(self, bounds, scale):
        self.x0, self.x1, self.z0, self.z1 = bounds
        self.k = scale
        self.w = int(round((self.x1 - self.x0) * scale))
        self.h = int(round((self.z1 - self.z0) * scale))
        self.rows = [bytearray(self.w * 3) for _ in range(self.h)]

    def fill(self, rgb):
        for r in self.rows:
            r[:] = rgb * self.w

    def _px(self, x, z):
        return (x - self.x0) * self.k, (self.z1 - z) * self.k

    def _span(self, row, a, b, rgb):
        a, b = max(0, int(math.floor(a + 0.5))), min(self.w, int(math.floor(b + 0.5)))
        if b > a:
            self.rows[row][a * 3:b * 3] = rgb * (b - a)

    def polygon(self, corners, rgb):
        pts = [self._px(x, z) for x, z in corners]
        ys = [p[1] for p in pts]
        top, bottom = max(0, int(math.floor(min(ys)))), min(self.h, int(math.ceil(max(ys))))
        n = len(pts)
        for row in range(top, bottom):
            y = row + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self._span(row, xs[i], xs[i + 1], rgb)

    def circle(self, cx, cz, r, rgb):
        px, py = self._px(cx, cz)
        pr = r * self.k
        for row in range(max(0, int(py - pr)), min(self.h, int(py + pr) + 1)):
            dy = row + 0.5 - py
            if abs(dy) > pr:
                continue
            half = math.sqrt(pr * pr - dy * dy)
            self._span(row, px - half, px + half, rgb)

    def png(self):
        raw = b"".join(b"\0" + bytes(r) for r in self.rows)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        return data + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def top_view(groups, palette, sea):
    """PNG bytes of the city from above, and the picture's description for the minimap."""
    canvas = Canvas(BOUNDS, PIXELS_PER_METRE)
    canvas.fill(_rgb(palette[sea]))
    parts = [p for g in groups for p in g.parts if p.name not in ("Sea", "SeaFloor")]
    # Lowest top first; ties keep the order of the parts (later ones lie over earlier ones).
    for p in sorted(parts, key=_top):
        rgb = _shade(_rgb(palette[p.colour]), _top(p))
        corners, circle = _footprint(p)
        if circle:
            canvas.circle(*circle, rgb)
        else:
            canvas.polygon(corners, rgb)
    x0, x1, z0, z1 = BOUNDS
    return canvas.png(), {"worldMin": [x0, z0], "worldMax": [x1, z1], "size": [canvas.w, canvas.h]}


def _rgba_png(w, h, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(w)) for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    return data + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def _coverage(x, y, inside, samples=4):
    n = 0
    for i in range(samples):
        for j in range(samples):
            if inside(x - 0.5 + (i + 0.5) / samples, y - 0.5 + (j + 0.5) / samples):
                n += 1
    return n / (samples * samples)


def arrow_png(size=64):
    """The player's arrow, pointing up: white with a dark rim, so it reads on roads and roofs."""
    def in_tri(x, y, grow):
        # Tip at the top, notched tail; even-odd rule.
        s = size
        poly = [(s / 2, 4 - grow), (s - 8 + grow, s - 6 + grow), (s / 2, s - 20 + grow * 0.5), (8 - grow, s - 6 + grow)]
        inside = False
        for i in range(len(poly)):
            (ax, ay), (bx, by) = poly[i], poly[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return inside

    def pixel(x, y):
        inner = _coverage(x, y, lambda u, v: in_tri(u, v, 0))
        outer = _coverage(x, y, lambda u, v: in_tri(u, v, 3))
        if outer <= 0:
            return (0, 0, 0, 0)
        r, g, b = (int(20 + (255 - 20) * inner), int(40 + (255 - 40) * inner), int(90 + (255 - 90) * inner))
        return (r, g, b, int(255 * outer))
    return _rgba_png(size, size, pixel)
