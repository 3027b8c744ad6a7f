"""A building's walls drawn from the city atlas: one quad a storey a wall, each mapped onto its
style's strip, with the strip repeated along the wall. A wall takes a whole number of bays (at
least one), so its windows keep about their real size and none is cut at a corner; a storey cut
short by the roof loses the top of its strip."""
import city_atlas
import make_models


def bays(length):
    return max(1, round(length / city_atlas.BAY))


def _wall(mesh, a, b, y0, y1, colour, inside, style):
    """The storey of the wall from corner `a` to `b` (x, z) between heights y0 and y1."""
    length = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
    u = bays(length) / city_atlas.BAYS
    v0, v1 = city_atlas.strip_v(style)
    top = v1 - (v1 - v0) * min(1.0, (y1 - y0) / city_atlas.STOREY)
    points = [(a[0], y0, a[1]), (b[0], y0, b[1]), (b[0], y1, b[1]), (a[0], y1, a[1])]
    mesh.polygon(points, colour, inside, [(0.0, v1), (u, v1), (u, top), (0.0, top)])


def facade_sides(mesh, x0, x1, y0, y1, z0, z1, colour, upper, shop):
    """The four walls of the box (x0..x1, y0..y1, z0..z1), storey by storey from y0: the ground
    storey a shopfront of the style `shop` when that is set, the others windows of `upper`."""
    inside = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    # In this order every wall runs from its left corner to its right one seen from outside.
    corners = [(x0, z1), (x0, z0), (x1, z0), (x1, z1)]
    storey, y = 0, y0
    while y < y1 - 1e-3:
        top = min(y + city_atlas.STOREY, y1)
        style = shop if storey == 0 and shop else upper
        for i in range(4):
            _wall(mesh, corners[i - 1], corners[i], y, top, colour, inside, style)
        storey, y = storey + 1, top


def textured_glb(mesh):
    """The mesh as a .glb, with the atlas embedded when any of it is textured."""
    return make_models.glb(mesh, city_atlas.atlas_png(), city_atlas.white_uv())
