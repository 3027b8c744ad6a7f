"""The city's static geometry as merged meshes: every part of a group (a box, a flat, a cylinder,
a sphere) becomes flat-shaded, vertex-coloured triangles, cut into square chunks of the ground so
that a camera skips the ones outside its view and draws the rest near to far. One mesh a chunk,
whatever its colours: a chunk draws in one call and the level builds a few objects instead of
thousands. A part belongs to the chunk of its centre, so a chunk's geometry reaches past its
square by at most half its largest part.

The ground and the sea are drawn cut around what lies on them (roads, pavements, lots, the land
in the sea), so that each pixel of the ground is rasterised once, not once a layer; the sea floor,
under the opaque sea everywhere, is not drawn at all (its collider stays). Cut pieces overlap what
they are cut around by a few centimetres, so no crack opens at a seam.

So are the tops of boxes others stand on (a block's pavement under its buildings). A band a little
larger than the box it wraps (a building's row of windows) is drawn without its top and bottom:
slabs across the inside of the building that nobody sees but the rasteriser fills. Its rim of a
few centimetres shows the wall behind it instead. (Cutting the wall between the bands and
closing each band with a rim spares a little more fill but doubles the vertices, and costs more
frame time than it saves under software GL.)

Within a chunk, parts come highest top first: where flat layers lie on each other (markings on
asphalt, asphalt on the ground) the upper one is drawn first and the depth test spares the
shading of the one below it.

Faces nobody sees are left out: the underside of a part resting on the ground.

A building's walls (a box with a facade) are drawn a storey a quad with coordinates into the city
atlas (city_facades, city_atlas); a mesh holding any of them embeds the atlas, and its other parts
map onto the atlas's white strip, so the chunk still draws in one call.

A chunk's detail (rows of windows, markings, small parts) is a mesh of its own, as its thin props
are, which the level leaves out beyond a distance: what it lies on is drawn whole under it, so
nothing cuts the ground or a box's top around detail.

Ambient occlusion is baked into the vertex colours: walls darken towards their feet, where the
street and the neighbours hide most of the sky, and faces looking down (under caps, awnings,
eaves) darken as they would in their own shade.
"""
import dataclasses
import math

import city_facades
import make_models

CHUNK = 120.0          # metres of a chunk's side, east-west and north-south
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


def _ground_box(mesh, part, colour):
    """The ground's sides alone: its top is drawn in cut pieces (see cut_flats)."""
    w, h, d = part.size
    hw, hh, hd = w / 2, h / 2, d / 2
    corners = [_place(part, (sx * hw, sy * hh, sz * hd))
               for sy in (-1, 1) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    make_models.hexa(mesh, corners, colour, {"bottom": "none", "top": "none"})


BAND_MARGIN = 0.5  # metres at most a band stands out from the box it wraps
STANDING = 0.02    # metres between a box's top and the bottom of what stands on it


def find_standing(parts, detail=frozenset()):
    """{id(box): [footprints shrunk by CUT_OVERLAP]} of the upright boxes that others stand on
    (an upright box or flat whose bottom is the box's top, over it): their tops are cut around
    those footprints as the ground is. Detail (ids in `detail`) cuts nothing: it is left out
    far from the camera, where the box's top must show whole."""
    by_top = {}
    for p in parts:
        if p.kind == "cube" and footprint(p) and p.name != GROUND_NAME:
            by_top.setdefault(round((p.pos[1] + p.size[1] / 2) / STANDING), []).append(p)
    out = {}
    for q in parts:
        rect = footprint(q)
        if rect is None or id(q) in detail:
            continue
        bottom = q.pos[1] - (0 if q.kind == "plane" else q.size[1] / 2)
        key = round(bottom / STANDING)
        for p in by_top.get(key, []) + by_top.get(key - 1, []) + by_top.get(key + 1, []):
            if p is q or abs(p.pos[1] + p.size[1] / 2 - bottom) > STANDING:
                continue
            x0, x1, z0, z1 = footprint(p)
            if x0 < rect[0] + CUT_OVERLAP < rect[1] - CUT_OVERLAP < x1 and z0 < rect[2] + CUT_OVERLAP < rect[3] - CUT_OVERLAP < z1:
                out.setdefault(id(p), []).append((rect[0] + CUT_OVERLAP, rect[1] - CUT_OVERLAP,
                                                  rect[2] + CUT_OVERLAP, rect[3] - CUT_OVERLAP))
    return out


def _cut_top_box(mesh, part, colour, covers, sides=None):
    """An upright box whose top is drawn only around what stands on it; its walls by `sides`
    (called as _sides is), plain when none is given."""
    x0, x1, z0, z1 = footprint(part)
    y0, y1 = part.pos[1] - part.size[1] / 2, part.pos[1] + part.size[1] / 2
    (sides or _sides)(mesh, x0, x1, y0, y1, z0, z1, colour)
    for a, b, c, d in uncovered((x0, x1, z0, z1), covers):
        mesh.polygon([(a, y1, c), (b, y1, c), (b, y1, d), (a, y1, d)], colour, (a, y1 - 1, c))
    if y0 > GROUND_CONTACT:
        mesh.polygon([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], colour, (x0, y0 + 1, z0))


def _facade_box(mesh, part, colour, covers):
    """A building: its walls from the city atlas, its top (cut around what stands on it) plain."""
    _cut_top_box(mesh, part, colour, covers,
                 sides=lambda *box: city_facades.facade_sides(*box, *part.facade))


def find_bands(parts):
    """Ids of the upright boxes that wrap a smaller upright box on the same centre within its
    height (a building's rows of windows)."""
    boxes = {}
    for p in parts:
        if p.kind == "cube" and not p.yaw and not p.pitch:
            boxes.setdefault((round(p.pos[0], 4), round(p.pos[2], 4)), []).append(p)
    bands = set()
    for same in boxes.values():
        for w in same:
            wy0, wy1 = w.pos[1] - w.size[1] / 2, w.pos[1] + w.size[1] / 2
            for b in same:
                by0, by1 = b.pos[1] - b.size[1] / 2, b.pos[1] + b.size[1] / 2
                if (0 < b.size[0] - w.size[0] <= 2 * BAND_MARGIN and 0 < b.size[2] - w.size[2] <= 2 * BAND_MARGIN
                        and wy0 <= by0 and by1 <= wy1):
                    bands.add(id(b))
    return bands


def _sides(mesh, x0, x1, y0, y1, z0, z1, colour):
    if y1 - y0 > 1e-6:
        make_models.block(mesh, x0, x1, y0, y1, z0, z1, colour, {"bottom": "none", "top": "none"})


def _band(mesh, part, colour):
    """A band's sides alone: its top and bottom would be slabs across the inside of the box it
    wraps, hidden by the box's walls but filled by the rasteriser all the same."""
    x0, x1, z0, z1 = footprint(part)
    _sides(mesh, x0, x1, part.pos[1] - part.size[1] / 2, part.pos[1] + part.size[1] / 2, z0, z1, colour)


SHAPES = {"cube": _box, "plane": _flat, "cylinder": _cylinder, "sphere": _sphere}


CUT_OVERLAP = 0.05      # metres a cut piece reaches under what it is cut around
GROUND_NAME, SEA_NAME, SEA_FLOOR_NAME = "Ground", "Sea", "SeaFloor"


def footprint(part):
    """(x0, x1, z0, z1) of an upright box or flat turned by a multiple of 90 degrees, else None."""
    if part.pitch or part.kind not in ("cube", "plane") or part.yaw % 90:
        return None
    w, d = part.size[0], part.size[2]
    if part.yaw % 180:
        w, d = d, w
    x, z = part.pos[0], part.pos[2]
    return x - w / 2, x + w / 2, z - d / 2, z + d / 2


def ground_covers(groups):
    """Footprints of the parts lying on the ground (bottom within GROUND_CONTACT of it), shrunk
    by CUT_OVERLAP so the ground still reaches under their edges; detail (see detail_ids) is
    left out, as the ground under it shows where it is not drawn."""
    covers = []
    for g in groups:
        detail = detail_ids(g.parts)
        for p in g.parts:
            if p.name in (GROUND_NAME, SEA_NAME, SEA_FLOOR_NAME) or id(p) in detail:
                continue
            rect = footprint(p)
            bottom = p.pos[1] - (0 if p.kind == "plane" else p.size[1] / 2)
            if rect is None or not -0.05 <= bottom <= GROUND_CONTACT:
                continue
            x0, x1, z0, z1 = rect
            if x1 - x0 > 2 * CUT_OVERLAP and z1 - z0 > 2 * CUT_OVERLAP:
                covers.append((x0 + CUT_OVERLAP, x1 - CUT_OVERLAP, z0 + CUT_OVERLAP, z1 - CUT_OVERLAP))
    return covers


def uncovered(rect, covers):
    """The parts of `rect` (x0, x1, z0, z1) outside every cover, as few rectangles as a sweep
    finds: uncovered cells of the covers' edge grid, joined along x, then equal runs along z."""
    x0, x1, z0, z1 = rect
    cs = [(max(a, x0), min(b, x1), max(c, z0), min(d, z1)) for a, b, c, d in covers]
    cs = [c for c in cs if c[0] < c[1] and c[2] < c[3]]
    xs = sorted({x0, x1, *(c[0] for c in cs), *(c[1] for c in cs)})
    zs = sorted({z0, z1, *(c[2] for c in cs), *(c[3] for c in cs)})
    xi, zi = {x: i for i, x in enumerate(xs)}, {z: i for i, z in enumerate(zs)}
    nx, nz = len(xs) - 1, len(zs) - 1
    covered = [bytearray(nx) for _ in range(nz)]
    for a, b, c, d in cs:
        for j in range(zi[c], zi[d]):
            covered[j][xi[a]:xi[b]] = b"\x01" * (xi[b] - xi[a])
    out, started = [], {}  # run (i0, i1) -> first row
    for j in range(nz + 1):
        runs = set()
        i = 0
        while j < nz and i < nx:
            if covered[j][i]:
                i += 1
                continue
            k = i
            while k < nx and not covered[j][k]:
                k += 1
            runs.add((i, k))
            i = k
        for run in sorted(started):
            if run not in runs:
                out.append((xs[run[0]], xs[run[1]], zs[started.pop(run)], zs[j]))
        for run in runs:
            started.setdefault(run, j)
    return sorted(out)


def cut_flats(part, covers, chunked):
    """Flat pieces at the top of `part` (a ground box or a flat) outside the covers; cut along the
    chunk lines as well when `chunked`, so each piece lies in one chunk."""
    top = part.pos[1] + (0 if part.kind == "plane" else part.size[1] / 2)
    x0, x1, z0, z1 = footprint(part)
    squares = [(x0, x1, z0, z1)]
    if chunked:
        squares = []
        for cx in range(math.floor(x0 / CHUNK + 0.5), math.floor(x1 / CHUNK + 0.5) + 1):
            for cz in range(math.floor(z0 / CHUNK + 0.5), math.floor(z1 / CHUNK + 0.5) + 1):
                sq = (max(x0, (cx - 0.5) * CHUNK), min(x1, (cx + 0.5) * CHUNK),
                      max(z0, (cz - 0.5) * CHUNK), min(z1, (cz + 0.5) * CHUNK))
                if sq[0] < sq[1] and sq[2] < sq[3]:
                    squares.append(sq)
    pieces = []
    for sq in squares:
        for a, b, c, d in uncovered(sq, covers):
            pieces.append(make_models_part(part, ((a + b) / 2, top, (c + d) / 2), (b - a, 0, d - c)))
    return pieces


def make_models_part(like, pos, size):
    """A flat of `like`'s colour at `pos`, `size` (a copy of the part with its kind and extent)."""
    return dataclasses.replace(like, kind="plane", pos=pos, size=size, yaw=0, pitch=0, solid=False, name="")


def chunk_of(part):
    """(column, row) of the chunk square holding the part's centre."""
    return math.floor(part.pos[0] / CHUNK + 0.5), math.floor(part.pos[2] / CHUNK + 0.5)


def top_of(part):
    """Height of the part's highest point, near enough for ordering (tilted parts by their size)."""
    if part.kind == "plane":
        return part.pos[1]
    half = max(part.size) / 2 if part.pitch else part.size[1] / 2
    return part.pos[1] + half


def drawn_parts(group, covers):
    """The group's parts as drawn: with the ground's top and the sea cut around the covers (the
    land counts as covering the sea), and without the sea floor."""
    ground = next((p for p in group.parts if p.name == GROUND_NAME), None)
    out = []
    for p in group.parts:
        if p.name == SEA_FLOOR_NAME:
            continue
        if p.name == GROUND_NAME:
            out.append(p)
            out += cut_flats(p, covers, chunked=True)
        elif p.name == SEA_NAME and ground is not None:
            x0, x1, z0, z1 = footprint(ground)
            out += cut_flats(p, [(x0 + CUT_OVERLAP, x1 - CUT_OVERLAP, z0 + CUT_OVERLAP, z1 - CUT_OVERLAP)],
                             chunked=False)
        else:
            out.append(p)
    return out


# What a chunk's detail is: bands round a wall (a building's rows of windows), markings narrower
# than MARK_WIDTH and solids no larger than SMALL_PART metres every way. Far off each is a sliver
# of a pixel or two, yet the rasteriser fills whole blocks of pixels for it; without it the wall,
# the asphalt or the roof under it shows.
MARK_WIDTH = 0.6
SMALL_PART = 1.0
THIN, DETAIL = "thin", "detail"


def detail_ids(parts):
    """Ids of the parts that are a chunk's detail (see MARK_WIDTH); thin props and named parts
    (the ground, the sea, gates) never are."""
    bands = find_bands(parts)
    out = set()
    for p in parts:
        if p.thin or p.name:
            continue
        if p.kind == "plane":
            small = min(p.size[0], p.size[2]) <= MARK_WIDTH
        else:
            small = max(p.size) <= SMALL_PART
        if small or id(p) in bands:
            out.add(id(p))
    return out


def mesh_kind(part, detail):
    """Which of its chunk's meshes a part is drawn in: "" (the chunk itself), THIN or DETAIL."""
    return THIN if part.thin else DETAIL if id(part) in detail else ""


def chunk_keys(group, covers=(), detail=None):
    """[(part, (chunk (column, row), kind))] of the group's drawn parts (see drawn_parts and
    mesh_kind); `detail` is the group's detail_ids, when the caller has them."""
    if detail is None:
        detail = detail_ids(group.parts)
    return [(p, (chunk_of(p), mesh_kind(p, detail))) for p in drawn_parts(group, covers)]


def group_meshes(group, palette, covers=()):
    """{(chunk (column, row), kind): Mesh} of the group's parts, in the palette's colours; the
    ground and the sea cut around `covers` (see ground_covers); thin props (poles, lamps, signs,
    trees) in meshes of their own, which fade on a camera's line of sight, and the chunk's
    detail (see detail_ids) in one of its own, which is left out far from the camera."""
    meshes = {}
    detail = detail_ids(group.parts)
    keyed = chunk_keys(group, covers, detail)
    parts = [p for p, _ in keyed]
    key_of = {id(p): key for p, key in keyed}
    bands = find_bands(parts)
    standing = find_standing(parts, detail)
    for p in sorted(parts, key=lambda p: -top_of(p)):
        mesh = meshes.setdefault(key_of[id(p)], make_models.Mesh())
        colour = make_models.rgb(palette[p.colour][:7])
        if p.name == GROUND_NAME:
            _ground_box(mesh, p, colour)
        elif p.facade and footprint(p):
            _facade_box(mesh, p, colour, standing.get(id(p), []))
        elif id(p) in bands:
            _band(mesh, p, colour)
        elif id(p) in standing:
            _cut_top_box(mesh, p, colour, standing[id(p)])
        else:
            SHAPES[p.kind](mesh, p, colour)
    for mesh in meshes.values():
        bake_occlusion(mesh)
    return dict(sorted(meshes.items()))


AO_FEET = 0.62      # a wall's brightness at the ground
AO_OPEN = 14.0      # metres up a wall where the sky is open (full brightness)
AO_UNDER = 0.7      # a face looking down


def occlusion(y, normal_y):
    """How much of the sky a point of a face sees, as a factor on its colour."""
    if normal_y < -0.5:
        return AO_UNDER
    if normal_y > 0.5:
        return 1.0
    t = min(max(y / AO_OPEN, 0.0), 1.0)
    return AO_FEET + (1 - AO_FEET) * t * (2 - t)


def bake_occlusion(mesh):
    """Darkens every vertex colour of `mesh` by `occlusion` (in place)."""
    for i, (p, n) in enumerate(zip(mesh.positions, mesh.normals)):
        k = occlusion(p[1], n[1])
        if k < 1.0:
            c = mesh.colours[i]
            mesh.colours[i] = tuple(round(v * k, 5) for v in c[:3]) + tuple(c[3:])


def glb(mesh):
    return city_facades.textured_glb(mesh)
