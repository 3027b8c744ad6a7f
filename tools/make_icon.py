#!/usr/bin/env python3
"""Writes the game's 256x256 icon (packaging/citypatrol.png): a gold star on a navy badge."""
import math
import os
import struct
import zlib

SIZE = 256


def inside_star(x, y, cx, cy, outer, inner):
    # A point is in a five-pointed star when it is inside the radius of its sector's edge.
    ang = math.atan2(x - cx, cy - y) % (2 * math.pi)
    r = math.hypot(x - cx, y - cy)
    sector = 2 * math.pi / 10
    k = int(ang // sector)
    a, b = (outer, inner) if k % 2 == 0 else (inner, outer)
    # Edge between two corners, in polar form along the sector.
    p0 = (a * math.sin(k * sector), -a * math.cos(k * sector))
    p1 = (b * math.sin((k + 1) * sector), -b * math.cos((k + 1) * sector))
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    # The ray from the centre meets the edge at distance d.
    ux, uy = math.sin(ang), -math.cos(ang)
    den = ux * dy - uy * dx
    if abs(den) < 1e-9:
        return r <= max(a, b)
    d = (p0[0] * dy - p0[1] * dx) / den
    return r <= d


def pixel(x, y):
    cx = cy = SIZE / 2
    r = math.hypot(x - cx, y - cy)
    if r > 120:
        return (0, 0, 0, 0)
    if r > 108:
        return (232, 190, 60, 255)  # gold rim
    if inside_star(x, y, cx, cy + 4, 92, 38):
        return (246, 206, 72, 255)
    return (22, 44, 96, 255)  # navy


def main():
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            row.extend(pixel(x + 0.5, y + 0.5))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(__file__), "..", "packaging", "citypatrol.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
