"""The city's static geometry as merged meshes: every part of a group (a box, a flat, a cylinder,
a sphere) becomes flat-shaded, vertex-coloured triangles, cut into chunks along the north-south
axis so that a camera at street level skips the far ones. One mesh a chunk, whatever its colours:
a chunk draws in one call and the level builds a handful of objects instead of thousands.

Faces nobody sees are left out: the underside of a part resting on the ground, the top of a part
under another's bottom is not worth finding.
"""
import math

import make_models

CHUNK = 240.0          # metres of north-south extent a chunk covers
GROUND_CONTACT = 0.2   # a part whose bottom is at most this high rests on something
ROUND_SIDES = 10       # sides of a cylinder
SPHERE_RINGS = 4       # rings of a sphere between its poles


def _rotate(p, pitch, yaw):
    """A local offset turned by pitch (about X) then yaw (about Y), in degrees."""
    x, y, z = p
    if pitch:
        a = math.radians(pitch)
        c, s = math.cos(a), math.sin(a)
        y, z = y * c - z * s, y * s + z * c
    if yaw:
        a = math.radians(yaw)
        c, s = math.cos(a), math.sin(a)
        x, z = x * c + z * s, -x * s + z * c
    return x, y, z


def _place(part, local):
    x, y, z = _rotate(local, part.pitch, part.yaw)
    return part.pos[0] + x, part.pos[1] + y, part.pos[2] + z


def _box(mesh, part, colour):
    w, h, d = part.size
    hw, hh, hd = w / 2, h / 2, d / 2
    corners = [_place(part, (sx * hw, sy * hh, sz * hd))
               for sy in (-1, 1) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    resting = part.pos[1] - hh <= GROUND_CONTACT and not part.pitch
    make_models.hexa(mesh, corners, colour, {"bottom": "none"} if resting else None)


def _flat(mesh, part, colour):
    w, _, d = part.size
    hw, hd = w / 2, d / 2
    points = [_place(part, (sx * hw, 0, sz * hd)) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    mesh.polygon(points, colour, _place(part, (0, -1, 0)))


def _cylinder(mesh, part, colour):
    w, h, d = part.size
    rx, rz, hh = w / 2, d / 2, h / 2
    ring = [(rx * math.cos(2 * math.pi * i / ROUND_SIDES), rz * math.sin(2 * math.pi * i / ROUND_SIDES))
            for i in range(ROUND_SIDES)]
    centre = part.pos
    top = [_place(part, (x, hh, z)) for x, z in ring]
    bottom = [_place(part, (x, -hh, z)) for x, z in ring]
    for i in range(ROUND_SIDES):
        j = (i + 1) % ROUND_SIDES
        mesh.polygon([bottom[i], bottom[j], top[j], top[i]], colour, centre)
    mesh.polygon(top, colour, centre)
    if part.pos[1] - hh > GROUND_CONTACT or part.pitch:
        mesh.polygon(bottom, colour, centre)


def _sphere(mesh, part, colour):
    w, h, d = part.size
    rings = []
    for k in range(SPHERE_RINGS + 1):
        a = math.pi * k / SPHERE_RINGS - math.pi / 2
        y, r = math.sin(a), math.cos(a)
        rings.append([_place(part, (w / 2 * r * math.cos(2 * math.pi * i / ROUND_SIDES), h / 2 * y,
                                    d / 2 * r * math.sin(2 * math.pi * i / ROUND_SIDES)))
                      for i in range(ROUND_SIDES)])
    for k in range(SPHERE_RINGS):
        lo, hi = rings[k], rings[k + 1]
        for i in range(ROUND_SIDES):
            j = (i + 1) % ROUND_SIDES
            mesh.polygon([lo[i], lo[j], hi[j], hi[i]], colour, part.pos)


SHAPES = {"cube": _box, "plane": _flat, "cylinder": _cylinder, "sphere": _sphere}


def chunk_of(part):
    return math.floor(part.pos[2] / CHUNK + 0.5)


def group_meshes(group, palette):
    """{(chunk index, thin): Mesh} of the group's parts, in the palette's colours; thin props (poles,
    lamps, signs, trees) in meshes of their own, which fade on a camera's line of sight."""
    meshes = {}
    for p in group.parts:
        mesh = meshes.setdefault((chunk_of(p), p.thin), make_models.Mesh())
        SHAPES[p.kind](mesh, p, make_models.rgb(palette[p.colour][:7]))
    return dict(sorted(meshes.items()))


def glb(mesh):
    return make_models.glb(mesh)
