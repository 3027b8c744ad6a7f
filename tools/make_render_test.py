#!/usr/bin/env python3
"""Writes the renderer test scene: content/scenes/render_test.json, its templates under
content/templates/render_test/ and its sprites under content/sprites/render_test/.

The scene shows what the desktop renderer must handle: 2,000 instanced boxes, a static batch,
a line, a minimap camera drawing into a render target, and a 1920x1080 interface with texts in
several sizes (wrapped and aligned), sprites and fills, opacity groups and a clipped scroll view.

python3 tools/make_render_test.py [--out DIR]   (default: the repository's content/)
"""
import math
import sys

from content_writer import Align, Anchor, Fill, Pivot, ScaleMode, Writer, main, ref

T = "templates/render_test"
S = "sprites/render_test"
W = Writer()  # set by generate()


def write(rel, data):
    W.json(rel, data, indent=1)


def png(rel, w, h, pixel):
    W.png(rel, w, h, pixel)


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def badge(x, y):
    # A gold star on a blue disc, 64 x 64.
    cx, cy = x - 31.5, y - 31.5
    r = math.hypot(cx, cy)
    if r > 31:
        return (0, 0, 0, 0)
    a = math.atan2(cy, cx) + math.pi / 2
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    star = 12 + 14 * abs(1 - 2 * k)
    if r < star:
        return (250, 200, 40, 255)
    return (30, 70, 160, 255) if r < 29 else (240, 240, 255, 255)


def el(name, x, y, w, h, comps=(), children=(), anchor=Anchor.TOP_LEFT):
    """An element placed by its top-left corner, in reference pixels from the top left."""
    amin, amax = anchor
    return {"name": name, "components": [comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax),
                                                pivot=list(Pivot.TOP_LEFT), anchoredPosition=[x, -y],
                                                sizeDelta=[w, h]), *comps],
            "children": list(children)}


def text(name, x, y, w, h, s, size=28, align=Align.UPPER_LEFT, colour="#ffffff", bold=False, wrap=True):
    return el(name, x, y, w, h, [comp("Text", text=s, fontSize=size, alignment=align, color=colour, bold=bold,
                                      wrap=wrap, raycastTarget=False)])


def image(name, x, y, w, h, colour="#ffffff", sprite=None, children=(), **kw):
    fields = dict(color=colour, **kw)
    if sprite:
        fields["sprite"] = sprite
    return el(name, x, y, w, h, [comp("Image", **fields)], children)


def panel(name, x, y, w, h, title, children):
    return image(name, x, y, w, h, "#101820d0", None,
                 [text("Title", 20, 12, w - 40, 40, title, 30, bold=True, colour="#ffd21f"), *children])


def generate(writer):
    global W
    W = writer
    scene()
    sprites()
    interface()


# ---------------------------------------------------------------- 3D: boxes, batch, line, cameras
def scene():
    COLOURS = ["#d94f3d", "#f2a541", "#3d8bd9", "#4fbf6a", "#a16ad9"]
    HEIGHTS = [1.0, 2.0, 1.5, 3.0, 2.5]
    for i, (c, h) in enumerate(zip(COLOURS, HEIGHTS)):
        write(f"{T}/box{i}.json", {"name": f"Box{i}", "scale": [1.6, h, 1.6],
                                   "components": [comp("MeshRenderer", mesh="cube", colour=c)]})
    COLS, ROWS, SPACING = 50, 40, 3.0
    write(f"{T}/box_row.json", {"name": "BoxRow", "children": [
        {"template": f"{T}/box{(i * 7) % 5}.json", "name": f"Box{i}",
         "position": [(i - (COLS - 1) / 2) * SPACING, HEIGHTS[(i * 7) % 5] / 2, 0]} for i in range(COLS)]})

    towers = []
    for i in range(12):
        side = -1 if i % 2 == 0 else 1
        h = 8 + (i * 5) % 14
        towers.append({"name": f"Tower{i}", "static": True, "position": [side * 84, h / 2, 10 + (i // 2) * 20],
                       "scale": [8, h, 8], "components": [comp("MeshRenderer", mesh="cube", colour="#8a8f99")]})
    write(f"{T}/city.json", {"name": "City", "components": [comp("StaticBatchRoot")], "children": [
        {"name": "Ground", "static": True, "position": [0, 0, 60], "scale": [34, 1, 34],
         "components": [comp("MeshRenderer", mesh="plane", colour="#6f8f5a")]},
        *towers]})

    route = [[-70, 0.3, 0], [-30, 0.3, 40], [10, 0.3, 20], [40, 0.3, 80], [70, 0.3, 110]]
    scene_objects = [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [comp("Light", type="directional", colour="#fff4e0", intensity=0.9)]},
        {"name": "MainCamera", "position": [0, 42, -52], "rotation": [32, 0, 0],
         "components": [comp("Camera", fieldOfView=60, farClip=400, depth=0, clearColour="#87b5e0")]},
        {"name": "MinimapCamera", "position": [0, 150, 58], "rotation": [90, 0, 0],
         "components": [comp("Camera", orthographic=True, orthographicSize=80, depth=-1, farClip=400,
                             targetTexture="Minimap", clearColour="#2a3440")]},
        {"template": f"{T}/city.json"},
        {"name": "Route", "components": [comp("LineRenderer", points=route, width=1.2, colour="#ffd21f")]},
        *[{"template": f"{T}/box_row.json", "name": f"Row{r}", "position": [0, 0, r * SPACING]} for r in range(ROWS)],
        {"template": f"{T}/ui.json"},
    ]
    write("scenes/render_test.json", {"name": "RenderTest", "objects": scene_objects})


# ---------------------------------------------------------------- sprites
def sprites():
    write(f"{S}/rounded.json", {"name": "Rounded", "shape": "rounded", "width": 128, "height": 64, "radius": 20, "color": "#ffffff"})
    write(f"{S}/button.json", {"name": "Button", "shape": "rounded", "width": 300, "height": 90, "radius": 24, "color": "#ffffff"})
    write(f"{S}/item.json", {"name": "Item", "shape": "rounded", "width": 500, "height": 48, "radius": 10, "color": "#ffffff"})
    write(f"{S}/tile.json", {"name": "Tile", "shape": "rounded", "width": 160, "height": 120, "radius": 18, "color": "#ffffff"})
    write(f"{S}/bar.json", {"name": "Bar", "shape": "rounded", "width": 300, "height": 36, "radius": 18, "color": "#ffffff"})
    write(f"{S}/circle.json", {"name": "Circle", "shape": "circle", "width": 128, "height": 128, "color": "#ffffff"})
    write(f"{S}/minimap.json", {"name": "RenderTarget:Minimap", "shape": "rect", "width": 4, "height": 4, "color": "#ffffff"})
    png(f"{S}/badge.png", 64, 64, badge)


# ---------------------------------------------------------------- interface (1920 x 1080)
def interface():
    LOREM = ("Officer, the central parking is closed tonight. Drive past the fuel station, "
             "turn left at the seaport and wait for the next call.")
    sizes = [text(f"Size{s}", 20, y, 520, s + 16, label, s) for s, y, label in
             [(16, 60, "16 px City Patrol, the smallest size"), (24, 84, "24 px City Patrol"),
              (36, 118, "36 px City Patrol"), (56, 164, "56 px Patrol"), (72, 228, "72 px Police")]]
    aligned = [
        image("BoxUL", 20, 60, 250, 230, "#ffffff30", children=[text("T", 0, 0, 250, 230, LOREM, 20, Align.UPPER_LEFT)]),
        image("BoxMC", 285, 60, 250, 230, "#ffffff30", children=[text("T", 0, 0, 250, 230, LOREM, 20, Align.MIDDLE_CENTER)]),
        image("BoxLR", 20, 305, 515, 120, "#ffffff30",
              children=[text("T", 0, 0, 515, 120, "Lower right, bold:\nLevel complete!", 26, Align.LOWER_RIGHT, bold=True,
                             wrap=True, colour="#9fe0ff")]),
    ]
    sprites = [
        image("Badge", 20, 60, 96, 96, sprite=f"{S}/badge.png"),
        image("BadgeWide", 130, 60, 200, 96, sprite=f"{S}/badge.png", preserveAspect=True),
        image("Disc", 345, 60, 96, 96, "#4fbf6a", f"{S}/circle.json"),
        image("RadialBack", 20, 172, 110, 110, "#ffffff30", f"{S}/circle.json"),
        image("Radial", 20, 172, 110, 110, "#ff7043", f"{S}/circle.json", type=Fill.FILLED, fillMethod=Fill.RADIAL,
              fillAmount=0.65, fillOrigin=Fill.RADIAL_FROM_TOP, fillClockwise=True),
        image("BarBack", 150, 180, 300, 36, "#ffffff30", f"{S}/bar.json"),
        image("Bar", 150, 180, 300, 36, "#3d8bd9", f"{S}/bar.json", type=Fill.FILLED, fillMethod=Fill.HORIZONTAL, fillAmount=0.4),
        image("TankBack", 470, 150, 40, 130, "#ffffff30"),
        image("Tank", 470, 150, 40, 130, "#f2a541", type=Fill.FILLED, fillMethod=Fill.VERTICAL, fillAmount=0.7),
        text("FillLabel", 150, 230, 320, 40, "radial 65%, bar 40%, tank 70%", 20, colour="#c8d0da"),
    ]
    groups = [
        el("Group100", 20, 60, 160, 120, [comp("CanvasGroup", alpha=1.0)], [
            image("Fill", 0, 0, 160, 120, "#d94f3d", f"{S}/tile.json",
                  [text("L", 0, 0, 160, 120, "alpha 1", 26, Align.MIDDLE_CENTER, bold=True)])]),
        el("Group60", 190, 60, 160, 120, [comp("CanvasGroup", alpha=0.6)], [
            image("Fill", 0, 0, 160, 120, "#d94f3d", f"{S}/tile.json",
                  [text("L", 0, 0, 160, 120, "alpha 0.6", 26, Align.MIDDLE_CENTER, bold=True)])]),
        el("Group60x50", 360, 60, 160, 120, [comp("CanvasGroup", alpha=0.6)], [
            el("Inner", 0, 0, 160, 120, [comp("CanvasGroup", alpha=0.5)], [
                image("Fill", 0, 0, 160, 120, "#d94f3d", f"{S}/tile.json",
                      [text("L", 0, 0, 160, 120, "0.6 x 0.5", 26, Align.MIDDLE_CENTER, bold=True)])])]),
    ]
    rows = [image(f"Item{i}", 0, i * 56, 500, 48, "#2a4a6a" if i % 2 else "#35597d", f"{S}/item.json",
                  [text("L", 16, 0, 470, 48, f"Mission {i + 1}: patrol sector {chr(65 + i)}", 24, Align.MIDDLE_LEFT)])
            for i in range(12)]
    content = el("Content", 0, -80, 500, 12 * 56, children=rows)
    scroll = [
        el("Viewport", 20, 60, 500, 250, [comp("Image", color="#00000040"), comp("RectMask"),
                                            comp("ScrollRect", content=ref(content), horizontal=False,
                                                 vertical=True)], [content]),
    ]
    buttons = [
        image(f"Button{i}", 0, 0, 0, 0, "#ffffff", f"{S}/button.json",
              [text("L", 0, 0, 300, 90, label, 34, Align.MIDDLE_CENTER, colour="#1d2a38", bold=True)])
        for i, label in enumerate(["Play", "Garage", "Settings"])]
    for i, b in enumerate(buttons):
        b["components"][0]["fields"].update(anchoredPosition=[660 + i * 320, -960], sizeDelta=[300, 90])
        b["components"].append(comp("Button"))

    ui_children = [
        panel("TextSizes", 20, 20, 560, 330, "Text sizes", sizes),
        panel("Aligned", 20, 370, 560, 450, "Wrapped and aligned", aligned),
        panel("Sprites", 1340, 20, 560, 290, "Sprites and fills", sprites),
        panel("Opacity", 1340, 330, 560, 200, "Opacity groups", groups),
        panel("Scroll", 1340, 550, 560, 330, "Clipped scroll view", scroll),
        image("MinimapFrame", 760, 20, 400, 400, "#101820d0", None, [
            image("Minimap", 12, 12, 376, 376, sprite=f"{S}/minimap.json")]),
        *buttons,
    ]
    write(f"{T}/ui.json", {"name": "RenderTestUI", "components": [
        comp("RectTransform"),
        comp("Canvas", sortOrder=0),
        comp("CanvasScaler", scaleMode=ScaleMode.SCALE_WITH_SCREEN_SIZE, referenceResolution=[1920, 1080], matchWidthOrHeight=0.5),
        comp("GraphicRaycaster"), comp("EventSystem"), comp("InputModule")], "children": ui_children})


if __name__ == "__main__":
    sys.exit(main(generate, "Writes the renderer test scene, its templates and its sprites."))
