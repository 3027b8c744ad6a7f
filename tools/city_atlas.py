"""The city's one texture: strips of facade one storey tall, each running the full width of the
picture, so a wall repeats its strip sideways (the texture wraps) and never needs to wrap inside the
picture. The texture multiplies the vertex colours (wall colour, baked shade): its wall pixels are
near white and the glass dark, so one strip serves walls of every colour.

The picture is `WIDTH` pixels for `BAYS` window bays of `BAY` metres and each strip `STRIP` pixels
for a storey of `STOREY` metres: about 20 pixels a metre either way. The last strip is plain white,
for the parts of a textured mesh that show only their colour (roofs, pavements, awnings)."""
import functools
import struct
import zlib

WIDTH, STRIP = 256, 64
STYLES = ("punched", "ribbon", "pairs", "curtain", "shop_door", "shop_stalls", "wall", "white")
HEIGHT = STRIP * len(STYLES)
BAYS = 4          # window bays across the picture
BAY = 3.0         # metres a bay
STOREY = 3.5      # metres a strip stands for

WALL = (0.96, 0.95, 0.93)
GLASS = (0.30, 0.37, 0.46)
GLASS_LIT = (0.46, 0.54, 0.64)
FRAME = (0.58, 0.58, 0.60)
SILL = (1.0, 1.0, 1.0)
SHADE = (0.78, 0.77, 0.76)
DARK = (0.22, 0.22, 0.24)


def strip_v(style):
    """(v at the top of a storey, v at its floor) of a style's strip, half a pixel inside it so
    filtering never reaches the neighbouring strip."""
    row = STYLES.index(style)
    return (row * STRIP + 0.5) / HEIGHT, ((row + 1) * STRIP - 0.5) / HEIGHT


def white_uv():
    v0, v1 = strip_v("white")
    return 0.5, (v0 + v1) / 2


def _glass(x, y, top, bottom):
    """Glass brighter towards its head (the sky in it), darker low down."""
    t = (y - top) / max(bottom - top, 1)
    a, b = GLASS_LIT, GLASS
    k = max(0.0, min(1.0, t * 1.6))
    return tuple(a[i] + (b[i] - a[i]) * k for i in range(3))


def _window(x, y, x0, x1, y0, y1, mullion=True):
    """The colour of a framed window between (x0, y0) and (x1, y1) at (x, y), or None outside it."""
    if not (x0 <= x < x1 and y0 <= y < y1):
        return None
    if x < x0 + 2 or x >= x1 - 2 or y < y0 + 2 or y >= y1 - 2:
        return FRAME
    if mullion and abs(x - (x0 + x1) // 2) < 1:
        return FRAME
    return _glass(x, y, y0, y1)


def _upper(style, x, y):
    bx = x % (WIDTH // BAYS)  # position within a 64-pixel bay
    if style == "punched":
        c = _window(x, y, x - bx + 14, x - bx + 50, 14, 48)
        if c:
            return c
        if 48 <= y < 51 and x - bx + 12 <= x < x - bx + 52:
            return SILL
        if 51 <= y < 53 and x - bx + 12 <= x < x - bx + 52:
            return SHADE
        return WALL
    if style == "ribbon":
        if 14 <= y < 46:
            if y < 16 or y >= 44 or x % 32 < 2:
                return FRAME
            return _glass(x, y, 14, 46)
        if 46 <= y < 49:
            return SHADE
        return WALL
    if style == "pairs":
        for x0 in (10, 36):
            c = _window(x, y, x - bx + x0, x - bx + x0 + 18, 8, 52, mullion=False)
            if c:
                if 28 <= y < 30:
                    return FRAME  # the transom
                return c
        if 52 <= y < 54 and (10 <= bx < 28 or 36 <= bx < 54):
            return SHADE
        return WALL
    if style == "curtain":
        # A band of the wall's own colour at each floor slab, glass between with thin mullions.
        if y < 12:
            return WALL if y < 10 else SHADE
        if x % 32 < 2:
            return FRAME
        return _glass(x, y - 24, 12, 64)
    if style == "wall":
        return WALL if y % 16 else SHADE
    return (1.0, 1.0, 1.0)


def _shop(style, x, y):
    """A ground-floor storey: a sign band at the top (under the awning), glass down to a low plinth."""
    bx = x % (WIDTH // BAYS)
    if y < 12:
        return DARK if 3 <= y < 10 else WALL
    if y >= 60:
        return SHADE  # the plinth
    if style == "shop_door":
        # A door in every other bay, display glass in the rest.
        if (x // (WIDTH // BAYS)) % 2 == 0 and 20 <= bx < 44:
            if bx < 22 or bx >= 42 or y < 16:
                return DARK
            return _glass(x, y, 16, 60) if 26 <= bx < 38 and y < 54 else DARK
        if bx < 3 or bx >= 61 or y < 14:
            return FRAME
        return _glass(x, y, 14, 60)
    # Stalls: narrow piers between tall panes, a door in the middle of each bay.
    if bx < 5 or bx >= 59:
        return WALL
    if y < 14 or bx % 18 < 2:
        return FRAME
    if 26 <= bx < 38 and y >= 18:
        return DARK if bx < 28 or bx >= 36 else _glass(x, y, 18, 60)
    return _glass(x, y, 14, 60)


def pixels():
    """Rows of (r, g, b) bytes, top row first."""
    rows = []
    for style in STYLES:
        for y in range(STRIP):
            row = bytearray()
            for x in range(WIDTH):
                c = _shop(style, x, y) if style.startswith("shop") else _upper(style, x, y)
                row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in c)
            rows.append(bytes(row))
    return rows


def png(rows, width):
    """An 8-bit RGB PNG of `rows` (no filtering, so the bytes depend on the pixels alone)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


@functools.lru_cache(maxsize=1)
def atlas_png():
    """The atlas as PNG bytes (made once a run)."""
    return png(pixels(), WIDTH)
