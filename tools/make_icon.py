#!/usr/bin/env python3
"""Writes the game's icon, a gold star on a navy badge: PNGs at the hicolor theme's sizes
(packaging/icons/NxN/citypatrol.png, each sampled 4x4 per pixel from the 256 px design) and
the scalable one (packaging/icons/scalable/citypatrol.svg) from the same shapes."""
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
    if inside_star(x, y, *STAR):
        return (246, 206, 72, 255)
    return (22, 44, 96, 255)  # navy


SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 4
STAR = (SIZE / 2, SIZE / 2 + 4, 92, 38)  # centre x, y, outer and inner radius


def png(size):
    scale = SIZE / size
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0, 0]
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    r, g, b, a = pixel((x + (i + 0.5) / SAMPLES) * scale, (y + (j + 0.5) / SAMPLES) * scale)
                    acc = [acc[0] + r * a, acc[1] + g * a, acc[2] + b * a, acc[3] + a]
            alpha = acc[3] / (SAMPLES * SAMPLES)
            colour = [round(c / acc[3]) if acc[3] else 0 for c in acc[:3]]
            row.extend(colour + [round(alpha)])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    return out + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def svg():
    cx, cy, outer, inner = STAR
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = k * math.pi / 5
        points.append(f"{cx + r * math.sin(a):.2f},{cy - r * math.cos(a):.2f}")
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
            f'  <circle cx="{SIZE / 2}" cy="{SIZE / 2}" r="120" fill="#e8be3c"/>\n'
            f'  <circle cx="{SIZE / 2}" cy="{SIZE / 2}" r="108" fill="#162c60"/>\n'
            f'  <polygon points="{" ".join(points)}" fill="#f6ce48"/>\n'
            "</svg>\n")


def main():
    base = os.path.join(os.path.dirname(__file__), "..", "packaging", "icons")
    for size in SIZES:
        folder = os.path.join(base, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "citypatrol.png"), "wb") as f:
            f.write(png(size))
    os.makedirs(os.path.join(base, "scalable"), exist_ok=True)
    with open(os.path.join(base, "scalable", "citypatrol.svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
