#!/usr/bin/env python3
"""Writes the menu screens, their sprites, the display vehicles and the garage scene.

Run from the repository root: python3 tools/gen_menu_content.py
One palette and one set of shapes for every screen; 1920x1080 reference layout."""
import json, os, struct, zlib, math

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Palette
NAVY = "#14213dff"      # backgrounds
PANEL = "#1f2f57ff"     # panels
PANEL_DIM = "#0b132bcc" # overlays
GOLD = "#fca311ff"      # primary action, highlights
BLUE = "#3a86ffff"      # secondary action, open levels
GREEN = "#2a9d8fff"     # on, owned, claimed
RED = "#e63946ff"       # off, exit
WHITE = "#ffffffff"
LIGHT = "#e5e5e5ff"
MUTED = "#8d99aeff"

def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")

# ------------------------------------------------------------------ sprites
def shape(name, kind, w, h, r, color):
    write(f"sprites/{name}.json", {"name": name, "shape": kind, "width": w, "height": h, "radius": r, "color": color[:7]})
    return f"sprites/{name}.json"

def png(name, w, h, fn):
    """fn(x, y) -> (r, g, b, a) for pixel centres; written as an 8-bit RGBA PNG."""
    rows = b""
    for y in range(h):
        rows += b"\0" + b"".join(bytes(fn(x + 0.5, y + 0.5)) for x in range(w))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, "sprites", name + ".png")
    with open(path, "wb") as f:
        f.write(data)
    return f"sprites/{name}.png"

def cov(d):  # signed distance (negative inside) to coverage over one pixel
    return max(0.0, min(1.0, 0.5 - d))

def sd_box(px, py, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

def sd_seg(px, py, ax, ay, bx, by, r):
    pax, pay, bax, bay = px - ax, py - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (pax * bax + pay * bay) / (bax * bax + bay * bay)))
    return math.hypot(pax - bax * t, pay - bay * t) - r

def padlock(x, y, s=1.0):
    body = sd_box(x, y, 32 * s, 42 * s, 20 * s, 16 * s, 5 * s)
    ring = abs(math.hypot(x - 32 * s, y - 26 * s) - 12 * s) - 4 * s
    ring = ring if y < 30 * s else 99
    hole = sd_box(x, y, 32 * s, 42 * s, 3 * s, 6 * s, 2 * s)
    return max(min(body, ring), -hole)

def lock_icon(x, y):
    a = cov(padlock(x, y))
    return (229, 229, 229, int(255 * a))

def check_icon(x, y):
    d = min(sd_seg(x, y, 14, 34, 27, 47, 5), sd_seg(x, y, 27, 47, 51, 19, 5))
    return (255, 255, 255, int(255 * cov(d)))

def level_locked(x, y):  # a dark tile with a padlock in its middle: a locked level at a glance
    tile = cov(sd_box(x, y, 80, 80, 78, 78, 26))
    lock = cov(padlock(x - 32, y - 40 + 8, 1.5) if False else padlock((x - 32) / 1.5 * 1.0 + 0, (y - 32) / 1.5))
    r, g, b = (43, 52, 79)
    r = int(r + (141 - r) * lock); g = int(g + (153 - g) * lock); b = int(b + (174 - b) * lock)
    return (r, g, b, int(255 * tile))

def coin_icon(x, y):
    d = math.hypot(x - 32, y - 32)
    outer, inner = cov(d - 30), cov(d - 22)
    star = cov(abs(d - 26) - 1.5)
    r, g, b = 252, 163, 17
    if inner > 0:
        r, g, b = int(252 + (255 - 252) * inner), int(163 + (209 - 163) * inner), int(17 + (102 - 17) * inner)
    return (r, g, b, int(255 * max(outer, star)))

def arrow_icon(x, y, left):
    if left:
        x = 64 - x
    d = min(sd_seg(x, y, 22, 12, 42, 32, 5), sd_seg(x, y, 42, 32, 22, 52, 5))
    return (255, 255, 255, int(255 * cov(d)))

def sprites():
    s = {}
    s["btn_gold"] = shape("ButtonGold", "rounded", 256, 96, 28, GOLD)
    s["btn_blue"] = shape("ButtonBlue", "rounded", 256, 96, 28, BLUE)
    s["btn_red"] = shape("ButtonRed", "rounded", 256, 96, 28, RED)
    s["btn_green"] = shape("ButtonGreen", "rounded", 256, 96, 28, GREEN)
    s["btn_dark"] = shape("ButtonDark", "rounded", 256, 96, 28, "#2b3a67")
    s["panel"] = shape("Panel", "rounded", 256, 256, 36, PANEL)
    s["pill"] = shape("Pill", "rounded", 256, 64, 32, "#0b132b")
    s["clear"] = shape("Clear", "rounded", 160, 160, 28, BLUE)
    s["cleared"] = shape("Cleared", "rounded", 160, 160, 28, GOLD)
    s["star"] = shape("Star", "circle", 64, 64, 0, GOLD)
    s["dot"] = shape("Dot", "circle", 32, 32, 0, WHITE)
    s["box"] = shape("Box", "rounded", 64, 64, 14, WHITE)
    s["track"] = shape("BarTrack", "rounded", 512, 32, 16, "#0b132b")
    s["fill"] = shape("BarFill", "rounded", 512, 32, 16, GREEN)
    s["knob_on"] = shape("KnobOn", "circle", 64, 64, 0, GREEN)
    s["knob_off"] = shape("KnobOff", "circle", 64, 64, 0, RED)
    s["slot_due"] = shape("SlotDue", "rounded", 220, 300, 30, GOLD)
    os.makedirs(os.path.join(ROOT, "sprites"), exist_ok=True)
    s["lock"] = png("Lock", 64, 64, lock_icon)
    s["check"] = png("Check", 64, 64, check_icon)
    s["locked"] = png("Locked", 160, 160, level_locked)
    s["coin"] = png("Coin", 64, 64, coin_icon)
    s["left"] = png("ArrowLeft", 64, 64, lambda x, y: arrow_icon(x, y, True))
    s["right"] = png("ArrowRight", 64, 64, lambda x, y: arrow_icon(x, y, False))
    return s

S = sprites()

# ------------------------------------------------------------------ UI building blocks
def rt(amin=(0.5, 0.5), amax=None, size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}}

def stretch():
    return rt((0, 0), (1, 1), (0, 0))

def img(color=WHITE, sprite=None, raycast=True, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return {"type": "Image", "fields": f}

def txt(t, size=48, color=WHITE, align=4, bold=False):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": align, "bold": bold,
            "color": color, "raycastTarget": False}}

def node(name, comps, children=None, active=True, **extra):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    n.update(extra)
    return n

def bind(cls, op, target=".", arg=None):
    b = {"target": target, "class": cls, "op": op}
    if arg is not None:
        b["arg"] = str(arg)
    return b

def label(name, t, size=48, color=WHITE, align=4, bold=False, **kw):
    return node(name, [kw.pop("rect", stretch()), txt(t, size, color, align, bold)])

def button(name, text, binding, rect, sprite=None, size=48, children=None, interactable=True, text_color=WHITE):
    kids = [label("Label", text, size, text_color, 4, True)] if text else []
    kids += children or []
    return node(name, [rect, img(WHITE, sprite or S["btn_blue"]),
                       {"type": "Button", "fields": {"interactable": interactable, "onClick": [binding]}}], kids)

def coin_badge(name="CoinBadge", text_name="Coins", pos=(-40, -40)):
    """Top-right pill with the coin icon and the balance; returns (node, path of the label)."""
    return node(name, [rt((1, 1), (1, 1), (340, 96), pos, (1, 1)), img(WHITE, S["pill"], False)], [
        node("Icon", [rt((0, 0.5), (0, 0.5), (72, 72), (52, 0)), img(WHITE, S["coin"], False)]),
        label(text_name, "0", 52, WHITE, 5, True, rect=rt((0, 0), (1, 1), (-120, 0), (40, 0))),
    ])

def title(t, y=-90, size=84):
    return label("Title", t, size, WHITE, 4, True, rect=rt((0, 1), (1, 1), (0, 140), (0, y)))

def screen(name, handler, children, fields=None, bg=NAVY, extra=None):
    comps = [stretch()]
    if bg:
        comps.append(img(bg))
    h = {"type": handler}
    if fields:
        h["fields"] = fields
    comps.append(h)
    comps += extra or []
    return {"name": name, "components": comps, "children": children}

def modal(name, heading, body, buttons):
    """A dimmed overlay with a centred panel; inactive until its screen opens it."""
    return node(name, [stretch(), img(PANEL_DIM), {"type": "PopupPanel"}], [
        node("Window", [rt(size=(980, 560)), img(WHITE, S["panel"])], [
            label("Heading", heading, 72, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 120), (0, -90))),
            label("Body", body, 44, LIGHT, 4, False, rect=rt((0, 0.5), (1, 0.5), (-120, 160), (0, 40))),
        ] + buttons),
    ], active=False)

def close_button(panel, text="CLOSE", x=0):
    return button("Close", text, bind("PopupPanel", "ClosePanel", panel),
                  rt((0.5, 0), (0.5, 0), (320, 110), (x, 100)), S["btn_dark"])

# ------------------------------------------------------------------ main menu
def main_menu():
    col = []
    entries = [("Play", "PLAY", "GoToModeSelection", S["btn_gold"], NAVY),
               ("Settings", "SETTINGS", "GoToSettings", S["btn_blue"], WHITE),
               ("DailyReward", "DAILY REWARD", "GoToDailyReward", S["btn_blue"], WHITE),
               ("RateUs", "RATE US", "StartRateUs", S["btn_dark"], WHITE),
               ("Privacy", "PRIVACY", "OnPrivacy", S["btn_dark"], WHITE),
               ("Exit", "EXIT", "StartExit", S["btn_red"], WHITE)]
    for i, (n, t, op, sp, tc) in enumerate(entries):
        h = 150 if i == 0 else 110
        y = -60 - i * 125 - (40 if i else 0)
        col.append(button(n, t, bind("MainMenuHandler", op), rt((0, 1), (0, 1), (520, h), (260, y), (0.5, 1)), sp,
                          64 if i == 0 else 46, text_color=tc))
    buttons = node("Buttons", [rt((0, 1), (0, 1), (620, 900), (80, -170), (0, 1)),
                               {"type": "SlideIn", "enabled": False,
                                "fields": {"offset": [-800, 0], "duration": 0.6}}], col)
    shutter = node("Shutter", [stretch(), {"type": "Animator", "enabled": False, "fields": {
        "states": [{"name": "Open", "length": 0.8, "tracks": [
            {"path": "Top", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 700, 0]}]},
            {"path": "Bottom", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, -700, 0]}]}]}]}}], [
        node("Top", [rt((0, 0.5), (1, 1), (0, 0)), img(PANEL)], [
            label("Badge", "CITY PATROL", 120, GOLD, 7, True, rect=rt((0, 0), (1, 0), (0, 200), (0, 110)))]),
        node("Bottom", [rt((0, 0), (1, 0.5), (0, 0)), img(PANEL)], [
            node("Stripe", [rt((0, 1), (1, 1), (0, 24), (0, -12)), img(GOLD, raycast=False)])]),
    ])
    exit_p = modal("ExitPopup", "LEAVE CITY PATROL?", "Your progress is saved.",
                   [button("Confirm", "QUIT", bind("MainMenuHandler", "Quit", "."),
                           rt((0.5, 0), (0.5, 0), (320, 110), (180, 100)), S["btn_red"]),
                    close_button("ExitPopup", "STAY", -180)])
    rate_p = modal("RateUsPopup", "ENJOYING THE PATROL?", "Tell other officers what you think.",
                   [button("Rate", "RATE NOW", bind("MainMenuHandler", "OnRateUS", "."),
                           rt((0.5, 0), (0.5, 0), (320, 110), (180, 100)), S["btn_gold"], text_color=NAVY),
                    close_button("RateUsPopup", "LATER", -180)])
    children = [
        node("TopBar", [rt((0, 1), (1, 1), (0, 170), (0, 0), (0.5, 1)), img("#14213d99", raycast=False)], [
            label("Name", "CITY PATROL", 80, GOLD, 3, True, rect=rt((0, 0), (1, 1), (-120, 0), (20, 0)))]),
        coin_badge(pos=(-40, -36)),
        buttons, exit_p, rate_p, shutter,
    ]
    vehicles = [f"templates/display/car_{i}.json" for i in range(4)]
    write("templates/screens/main_menu.json", screen("MainMenu", "MainMenuHandler", children, {
        "ExitPopup": "ExitPopup", "RateUsPopup": "RateUsPopup", "Coins": "CoinBadge/Coins", "Vehicles": vehicles,
        "Shutter": "Shutter", "AnimateScript": "Buttons", "Shutter_Animation": "Shutter"}, bg=None))

# ------------------------------------------------------------------ mode selection
def mode_select():
    def card(name, head, sub, mode, x, color):
        return node(name, [rt(size=(640, 560), pos=(x, -20)), img(WHITE, S["panel"])], [
            node("Band", [rt((0, 1), (1, 1), (-60, 16), (0, -40)), img(color, raycast=False)]),
            label("Heading", head, 76, WHITE, 4, True, rect=rt((0, 1), (1, 1), (0, 120), (0, -130))),
            label("Sub", sub, 40, LIGHT, 4, False, rect=rt((0, 0.5), (1, 0.5), (-80, 160), (0, 10))),
            button("Choose", "SELECT", bind("ModeHandler", "GoToLevelSelection", ".", mode),
                   rt((0.5, 0), (0.5, 0), (380, 120), (0, 100)), S["btn_gold"], 56, text_color=NAVY),
        ])
    children = [title("SELECT MODE"), coin_badge(),
                card("GroundMode", "GROUND PATROL", "Cars, trucks and bikes\nthrough the city streets", 0, -380, BLUE),
                card("ChinookMode", "CHINOOK", "Fly the transport helicopter\nthrough the rings", 1, 380, GREEN),
                button("Back", "BACK", bind("ModeHandler", "GoToMainMenu"), rt((0, 0), (0, 0), (300, 110), (200, 100)),
                       S["btn_dark"])]
    write("templates/screens/mode_select.json", screen("ModeSelect", "ModeHandler", children,
                                                       {"Coins": "CoinBadge/Coins"}))

# ------------------------------------------------------------------ settings and pause
def toggle_row(name, head, y, cls, op, on_name, off_name):
    return node(name, [rt((0.5, 0.5), (0.5, 0.5), (900, 130), (0, y))], [
        label("Name", head, 56, WHITE, 3, True, rect=rt((0, 0), (0.5, 1), (0, 0))),
        node("Toggle", [rt((1, 0.5), (1, 0.5), (260, 110), (-130, 0)), img(WHITE, S["pill"]),
                        {"type": "Toggle", "fields": {"isOn": True, "onValueChanged": [bind(cls, op)]}}], [
            node(on_name, [rt((0, 0), (1, 1), (0, 0)), img("#00000000", raycast=False)], [
                node("Knob", [rt((1, 0.5), (1, 0.5), (90, 90), (-55, 0)), img(WHITE, S["knob_on"], False)]),
                label("State", "ON", 44, GREEN, 3, True, rect=rt((0, 0), (1, 1), (-40, 0), (-10, 0)))]),
            node(off_name, [rt((0, 0), (1, 1), (0, 0)), img("#00000000", raycast=False)], [
                node("Knob", [rt((0, 0.5), (0, 0.5), (90, 90), (55, 0)), img(WHITE, S["knob_off"], False)]),
                label("State", "OFF", 44, RED, 5, True, rect=rt((0, 0), (1, 1), (-40, 0), (10, 0)))], active=False),
        ]),
    ])

def settings_body(cls, y0):
    rows = [toggle_row("MusicRow", "MUSIC", y0, cls, "OnMusicChangeToggle", "MusicOn", "MusicOff"),
            toggle_row("SoundRow", "SOUND", y0 - 150, cls, "OnSoundChangeToggle", "SoundOn", "SoundOff")]
    ctrl = [label("Name", "STEERING", 56, WHITE, 3, True, rect=rt((0, 1), (1, 1), (0, 80), (0, -40)))]
    for i, t in enumerate(["BUTTONS", "TILT", "WHEEL"]):
        ctrl.append(button(f"Mode{i}", t, bind(cls, "SetMobileController", ".", i),
                           rt((0, 0), (0, 0), (280, 110), (140 + i * 310, 60)), S["btn_blue"], 44))
    rows.append(node("ControlsRow", [rt((0.5, 0.5), (0.5, 0.5), (900, 220), (0, y0 - 340))], ctrl))
    return rows

FIELDS_SETTINGS = lambda: {"musicToggle": "Window/MusicRow/Toggle", "soundToggle": "Window/SoundRow/Toggle",
                           "MusicOn": "Window/MusicRow/Toggle/MusicOn", "MusicOff": "Window/MusicRow/Toggle/MusicOff",
                           "SoundOn": "Window/SoundRow/Toggle/SoundOn", "SoundOff": "Window/SoundRow/Toggle/SoundOff"}

def settings():
    win = node("Window", [rt(size=(1100, 900), pos=(0, 0)), img(WHITE, S["panel"])], [
        label("Heading", "SETTINGS", 84, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 130), (0, -80)))]
        + settings_body("Settings", 200) + [
        button("Back", "BACK", bind("Settings", "GoToMainMenu"), rt((0.5, 0), (0.5, 0), (320, 110), (0, 75)),
               S["btn_dark"])])
    write("templates/screens/settings.json", screen("Settings", "Settings", [win], FIELDS_SETTINGS(), bg="#14213dcc"))

def pause():
    win = node("Window", [rt(size=(1100, 960), pos=(0, 0)), img(WHITE, S["panel"])], [
        label("Heading", "PAUSED", 84, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 130), (0, -80)))]
        + settings_body("PauseHandler", 240) + [
        button("Resume", "RESUME", bind("PauseHandler", "ResumeGame"), rt((0.5, 0), (0.5, 0), (320, 120), (-340, 90)),
               S["btn_gold"], 42, text_color=NAVY),
        button("Restart", "RESTART", bind("PauseHandler", "RestartGame"), rt((0.5, 0), (0.5, 0), (320, 120), (0, 90)),
               S["btn_blue"], 42),
        button("MainMenu", "MAIN MENU", bind("PauseHandler", "GoToMainMenu"),
               rt((0.5, 0), (0.5, 0), (320, 120), (340, 90)), S["btn_dark"], 42)])
    write("templates/screens/pause.json", screen("Pause", "PauseHandler", [win], FIELDS_SETTINGS(), bg="#0b132bdd"))

# ------------------------------------------------------------------ level selection
def level_selection(file, name, op, heading):
    pages = []
    levels, numbers = [], []
    for p in range(2):
        kids = []
        for k in range(5):
            b = p * 5 + k
            kids.append(node(f"Level{b + 1}", [rt((0, 0.5), (0, 0.5), (250, 250), (170 + k * 310, 0)),
                                               img(WHITE, S["locked"]),
                                               {"type": "Button", "fields": {"interactable": False,
                                                "onClick": [bind("LevelSelectionHandler", op, ".", b)]}}], [
                label("Number", str(b + 1), 110, WHITE, 4, True)]))
            levels.append(f"Scroll/Viewport/Content/Page{p + 1}/Level{b + 1}")
            numbers.append(f"Scroll/Viewport/Content/Page{p + 1}/Level{b + 1}/Number")
        pages.append(node(f"Page{p + 1}", [rt((0, 0), (0, 1), (1560, 0), (780 + p * 1560, 0))], kids))
    content = node("Content", [rt((0, 0), (0, 1), (3120, 0), (0, 0), (0, 0.5)),
                               {"type": "swipe", "fields": {"colors": ["#8d99aeff", "#fca311ff"],
                                "scrollbar": "Scroll/Bar", "imageContent": "Dots"}}], pages)
    scroll = node("Scroll", [rt(size=(1560, 420), pos=(0, -40)),
                             {"type": "ScrollRect", "fields": {"content": "Scroll/Viewport/Content",
                              "viewport": "Scroll/Viewport", "horizontal": True, "vertical": False,
                              "horizontalScrollbar": "Scroll/Bar"}}], [
        node("Viewport", [stretch(), img("#00000001"), {"type": "RectMask"}], [content]),
        node("Bar", [rt((0, 0), (1, 0), (0, 12), (0, -40)), img("#00000000", raycast=False),
                     {"type": "Scrollbar", "fields": {"size": 0.5}}]),
    ])
    dots = node("Dots", [rt(size=(120, 40), pos=(0, -215))], [
        node(f"Dot{i + 1}", [rt(size=(32, 32), pos=(-30 + 60 * i, 0)), img(MUTED, S["dot"], False)]) for i in range(2)])
    legend = node("Legend", [rt((0.5, 0), (0.5, 0), (1200, 80), (0, 110))], [
        node("Open", [rt((0, 0.5), (0, 0.5), (56, 56), (60, 0)), img(WHITE, S["clear"], False)]),
        label("OpenText", "done", 38, LIGHT, 3, rect=rt((0, 0), (0, 1), (240, 0), (220, 0))),
        node("Next", [rt((0, 0.5), (0, 0.5), (56, 56), (440, 0)), img(WHITE, S["cleared"], False)]),
        label("NextText", "next mission", 38, LIGHT, 3, rect=rt((0, 0), (0, 1), (300, 0), (630, 0))),
        node("Lock", [rt((0, 0.5), (0, 0.5), (56, 56), (860, 0)), img(WHITE, S["locked"], False)]),
        label("LockText", "locked", 38, LIGHT, 3, rect=rt((0, 0), (0, 1), (240, 0), (1020, 0))),
    ])
    children = [title(heading), coin_badge(), scroll, dots, legend,
                label("Hint", "Swipe for levels 6 to 10", 36, MUTED, 4, rect=rt((0.5, 0), (0.5, 0), (900, 60), (0, 250))),
                button("Back", "BACK", bind("LevelSelectionHandler", "GoToModeSelection"),
                       rt((0, 0), (0, 0), (300, 110), (200, 100)), S["btn_dark"])]
    write(file, screen(name, "LevelSelectionHandler", children, {
        "Levels": levels, "LevelNumber": numbers, "Cleared": S["cleared"], "Clear": S["clear"], "Star": S["star"],
        "Coins": "CoinBadge/Coins", "scrollRect": ["Scroll"], "contentPanel": ["Scroll/Viewport/Content"]}))

# ------------------------------------------------------------------ loading and objectives
def loading():
    boxes = []
    for i in range(3):
        boxes.append(node(f"Slot{i + 1}", [rt(size=(70, 70), pos=(-110 + 110 * i, 0)), img("#2b3a67ff", S["box"], False)], [
            node(f"Box{i + 1}", [stretch(), img(GOLD, S["box"], False)], active=(i == 0))]))
    promos = []
    games = [("PromoA", "HARBOUR\nPATROL", BLUE), ("PromoB", "RESCUE\nTEAM", RED), ("PromoC", "CARGO\nRUN", GREEN),
             ("PromoD", "SKYLINE\nFLYER", GOLD)]
    for i, (n, t, c) in enumerate(games):
        promos.append(node(n, [rt((0.5, 0), (0.5, 0), (320, 200), (-540 + 360 * i, 150)), img(WHITE, S["panel"]),
                               {"type": "Button", "fields": {"onClick": [bind("LoadingGameHandler", "PromoGame" + n[-1])]}}], [
            node("Band", [rt((0, 1), (1, 1), (-40, 14), (0, -24)), img(c, raycast=False)]),
            label("Name", t, 40, WHITE, 4, True, rect=rt((0, 0), (1, 1), (0, -30), (0, -10)))]))
    children = [title("LOADING MISSION", -150, 72),
                label("Loading", "0%", 180, GOLD, 4, True, rect=rt(size=(800, 220), pos=(0, 140))),
                node("Boxes", [rt(size=(400, 80), pos=(0, -20))], [b for b in boxes]),
                label("More", "MORE GAMES FROM OUR TEAM", 40, MUTED, 4, rect=rt((0.5, 0), (0.5, 0), (1200, 60), (0, 300)))] + promos
    f = {"Loading": "Loading", "Box1": "Boxes/Slot1/Box1", "Box2": "Boxes/Slot2/Box2", "Box3": "Boxes/Slot3/Box3",
         "speed": 0.3}
    write("templates/screens/loading.json", screen("Loading", "LoadingGameHandler", children, f))

def objectives():
    win = node("Window", [rt(size=(1400, 760), pos=(0, 20)), img(WHITE, S["panel"])], [
        node("Band", [rt((0, 1), (1, 1), (0, 150), (0, 0), (0.5, 1)), img("#2b3a67ff", raycast=False)], [
            label("Heading", "MISSION BRIEFING", 64, GOLD, 3, True, rect=rt((0, 0), (1, 1), (-100, 0), (0, 0))),
            label("LevelNumber", "Level 1", 56, WHITE, 5, True, rect=rt((0, 0), (1, 1), (-100, 0), (0, 0)))]),
        label("ObjText", "", 58, WHITE, 0, False, rect=rt((0, 0), (1, 1), (-140, -340), (0, 0))),
        button("Play", "PLAY", bind("ObjectivesHandler", "StartGameplayScreen"),
               rt((0.5, 0), (0.5, 0), (420, 140), (0, 110)), S["btn_gold"], 64, text_color=NAVY),
    ])
    write("templates/screens/objectives.json", screen("Objectives", "ObjectivesHandler", [win],
                                                      {"ObjText": "Window/ObjText", "LevelNumber": "Window/Band/LevelNumber"}))

# ------------------------------------------------------------------ garage
def garage():
    bars = []
    for i, n in enumerate(["Handling", "Power", "Speed", "Brake"]):
        bars.append(node(n + "Row", [rt((0, 1), (1, 1), (0, 90), (0, -120 - 100 * i))], [
            label("Name", n.upper(), 34, LIGHT, 3, True, rect=rt((0, 0), (0.45, 1), (0, 0), (30, 0))),
            node("Track", [rt((0.45, 0.5), (1, 0.5), (-40, 28), (-10, 0)), img(WHITE, S["track"], False)], [
                node("Fill", [stretch(), img(WHITE, S["fill"], False, type=1, fillMethod=0, fillAmount=0)])])]))
    stats = node("Stats", [rt((1, 0.5), (1, 0.5), (560, 560), (-320, 20)), img(WHITE, S["panel"], False)], [
        label("Heading", "PERFORMANCE", 48, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 90), (0, -55)))] + bars)
    price = node("Price", [rt((0.5, 0), (0.5, 0), (440, 110), (0, 330)), img(WHITE, S["pill"], False)], [
        node("Icon", [rt((0, 0.5), (0, 0.5), (72, 72), (60, 0)), img(WHITE, S["coin"], False)]),
        label("CarValue", "0", 60, WHITE, 4, True, rect=rt((0, 0), (1, 1), (-120, 0), (30, 0)))])
    ui = node("Ui_holder", [stretch()], [
        title("GARAGE"), coin_badge(text_name="TotalScore"), stats, price,
        button("Left", None, bind("GarageHandler", "PrevCar"), rt((0.5, 0), (0.5, 0), (130, 130), (-290, 385)),
               S["btn_dark"], children=[node("Icon", [rt(size=(96, 96)), img(WHITE, S["left"], False)])]),
        button("Right", None, bind("GarageHandler", "NextCar"), rt((0.5, 0), (0.5, 0), (130, 130), (290, 385)),
               S["btn_dark"], children=[node("Icon", [rt(size=(96, 96)), img(WHITE, S["right"], False)])]),
        button("Buy", "BUY", bind("GarageHandler", "BuyCar"), rt((0.5, 0), (0.5, 0), (420, 140), (0, 150)),
               S["btn_green"], 64),
        button("Play", "PLAY", bind("GarageHandler", "SelectCar"), rt((0.5, 0), (0.5, 0), (420, 140), (0, 150)),
               S["btn_gold"], 64, text_color=NAVY),
        button("Back", "BACK", bind("GarageHandler", "GoToLevelSelection"), rt((0, 0), (0, 0), (300, 110), (200, 100)),
               S["btn_dark"]),
    ])
    touch = node("TouchPanel", [stretch(), {"type": "PointerArea", "fields": {
        "onDown": [bind("GarageHandler", "onPOinterDown")], "onUp": [bind("GarageHandler", "onPointerUp")]}}], active=False)
    shop = modal("Shop", "NOT ENOUGH COINS", "Every completed level pays 500 coins.\nCome back when you have saved up.",
                 [close_button("Shop", "OK")])
    spawner = {"name": "SpawnerPos", "position": [0, 0, 0], "components": []}
    f = {"Ui_holder": "Ui_holder", "Vehicles": [f"templates/display/car_{i}.json" for i in range(4)],
         "Values": [0, 2000, 3500, 5000], "Play": "Ui_holder/Play", "Buy": "Ui_holder/Buy", "Shop": "Shop",
         "leftButton": "Ui_holder/Left", "rightButton": "Ui_holder/Right", "TouchPanel": "TouchPanel",
         "SpawnerPos": "SpawnerPos", "TotalScore": "Ui_holder/CoinBadge/TotalScore", "CarValue": "Ui_holder/Price/CarValue",
         "Handlings": [4, 6, 7, 8], "Brakes": [4, 5, 7, 9], "Powers": [3, 6, 8, 9], "Speeds": [4, 6, 8, 10],
         "Handling": "Ui_holder/Stats/HandlingRow/Track/Fill", "Power": "Ui_holder/Stats/PowerRow/Track/Fill",
         "Speed": "Ui_holder/Stats/SpeedRow/Track/Fill", "Brake": "Ui_holder/Stats/BrakeRow/Track/Fill",
         "FillMaxValue": 10}
    write("templates/screens/garage.json", screen("Garage", "GarageHandler", [touch, ui, shop, spawner], f, bg=None))

# ------------------------------------------------------------------ daily reward
PRIZES = [100, 200, 300, 400, 500, 750, 1000]

def daily_reward():
    slots, slot_fields = [], []
    for i, amount in enumerate(PRIZES):
        p = f"DailyRewardPanel/Days/Day{i + 1}"
        slots.append(node(f"Day{i + 1}", [rt((0, 0.5), (0, 0.5), (210, 290), (125 + i * 230, 0)), img(WHITE, S["panel"], False)], [
            node("Due", [rt(size=(226, 306)), img(WHITE, S["slot_due"], False)], active=False),
            node("Face", [stretch(), img(WHITE, S["panel"], False)], [
                label("Day", f"DAY {i + 1}", 40, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 70), (0, -45))),
                node("Icon", [rt(size=(96, 96), pos=(0, 10)), img(WHITE, S["coin"], False)]),
                label("Amount", str(amount), 48, WHITE, 4, True, rect=rt((0, 0), (1, 0), (0, 70), (0, 50)))]),
            node("Claimed", [stretch(), img("#2a9d8fcc", S["panel"], False)], [
                node("Icon", [rt(size=(110, 110)), img(WHITE, S["check"], False)])], active=False),
            node("Locked", [stretch(), img("#0b132b99", S["panel"], False)], [
                node("Icon", [rt(size=(80, 80), pos=(0, 10)), img(WHITE, S["lock"], False)])]),
        ]))
        slot_fields.append({"root": p, "locked": p + "/Locked", "claimed": p + "/Claimed", "due": p + "/Due"})
    reward = node("RewardPanel", [stretch(), img(PANEL_DIM)], [
        node("Window", [rt(size=(860, 520)), img(WHITE, S["panel"])], [
            label("Heading", "REWARD!", 72, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 110), (0, -80))),
            node("Image", [rt(size=(130, 130), pos=(0, 40)), img(WHITE, S["coin"], False)]),
            label("Text", "", 52, WHITE, 4, True, rect=rt((0, 0.5), (1, 0.5), (0, 80), (0, -70))),
            button("Ok", "OK", bind("DailyRewardCalendar", "CloseRewardPanel", "DailyRewardPanel"),
                   rt((0.5, 0), (0.5, 0), (300, 110), (0, 80)), S["btn_gold"], text_color=NAVY)])], active=False)
    panel = node("DailyRewardPanel", [rt(size=(1700, 760), pos=(0, -30)), img(WHITE, S["panel"]),
                                      {"type": "DailyRewardCalendar", "fields": {
                                          "rewards": [{"unit": "Coins", "reward": a, "sprite": S["coin"]} for a in PRIZES],
                                          "slots": slot_fields, "btnClaim": "DailyRewardPanel/Claim",
                                          "textInfo": "DailyRewardPanel/Info", "textCoins": "DailyRewardPanel/Balance",
                                          "panelReward": "RewardPanel", "textReward": "RewardPanel/Window/Text",
                                          "imageReward": "RewardPanel/Window/Image"}},
                                      {"type": "DailyReward_Animations", "fields": {
                                          "rewardPanel": "DailyRewardPanel", "rewardPanelPos": "PanelPos"}}], [
        label("Heading", "A PRIZE EVERY DAY", 64, GOLD, 4, True, rect=rt((0, 1), (1, 1), (0, 100), (0, -70))),
        node("Days", [rt((0.5, 0.5), (0.5, 0.5), (1620, 300), (0, 40))], slots),
        label("Info", "", 40, LIGHT, 4, False, rect=rt((0, 0), (1, 0), (0, 60), (0, 230))),
        label("BalanceCaption", "BALANCE", 32, MUTED, 3, True, rect=rt((0, 0), (0, 0), (300, 50), (210, 140))),
        label("Balance", "0", 48, GOLD, 3, True, rect=rt((0, 0), (0, 0), (300, 60), (210, 90))),
        button("Claim", "CLAIM", bind("DailyRewardCalendar", "ClaimReward", "DailyRewardPanel"),
               rt((0.5, 0), (0.5, 0), (380, 120), (0, 100)), S["btn_gold"], 56, text_color=NAVY),
        button("Double", "WATCH x2", bind("DailyRewardHandler", "DailyReward2X"),
               rt((1, 0), (1, 0), (320, 110), (-220, 100)), S["btn_blue"], 44),
    ], position=[0, -1100, 0])
    mark = {"name": "PanelPos", "position": [0, 0, 0], "components": []}
    children = [title("DAILY REWARD", -80, 80), coin_badge(), mark, panel,
                button("Back", "BACK", bind("DailyRewardHandler", "GoToMainMenu"),
                       rt((0, 0), (0, 0), (300, 110), (200, 80)), S["btn_dark"]), reward]
    write("templates/screens/daily_reward.json", screen("DailyReward", "DailyRewardHandler", children, {
        "Coins": "CoinBadge/Coins", "dailyRewardPanel": "DailyRewardPanel", "dailyRewards": "DailyRewardPanel"},
        bg="#14213dcc"))

# ------------------------------------------------------------------ display vehicles and garage scene
def mesh(name, m, colour, pos, scale, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": m, "colour": colour}}]}
    if rot:
        o["rotation"] = rot
    return o

def display_vehicles():
    looks = [("#1f4fa8ff", "#f1faeeff"), ("#e5e5e5ff", "#1d3557ff"), ("#0b132bff", "#fca311ff"), ("#e63946ff", "#f1faeeff")]
    for i, (body, trim) in enumerate(looks):
        kids = [mesh("Body", "cube", body, [0, 0.75, 0], [2, 0.8, 4.4]),
                mesh("Cabin", "cube", trim, [0, 1.45, -0.2], [1.8, 0.6, 2.2]),
                mesh("LightBar", "cube", "#e63946ff", [-0.3, 1.82, -0.2], [0.5, 0.15, 0.3]),
                mesh("LightBarBlue", "cube", "#3a86ffff", [0.3, 1.82, -0.2], [0.5, 0.15, 0.3])]
        for j, (x, z) in enumerate([(-1, 1.4), (1, 1.4), (-1, -1.4), (1, -1.4)]):
            kids.append(mesh(f"Wheel{j}", "cylinder", "#111111ff", [x, 0.4, z], [0.3, 0.8, 0.8], [0, 0, 90]))
        write(f"templates/display/car_{i}.json", {"name": f"DisplayCar{i}", "tag": "Player", "components": [],
                                                  "children": kids})

def garage_scene():
    write("scenes/garage.json", {"name": "Garage changing", "objects": [
        {"name": "GarageCamera", "tag": "MainCamera", "position": [0, 2.4, -8.5], "rotation": [9, 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1, "clearColour": "#14213dff"}}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "directional", "intensity": 1}}]},
        mesh("Floor", "plane", "#2b3a67ff", [0, 0, 0], [4, 1, 4]),
        mesh("Turntable", "cylinder", "#8d99aeff", [0, 0.02, 0], [7, 0.04, 7]),
        mesh("BackWall", "cube", "#1f2f57ff", [0, 4, 12], [40, 8, 0.5]),
        mesh("LeftWall", "cube", "#1f2f57ff", [-14, 4, 0], [0.5, 8, 30]),
        mesh("RightWall", "cube", "#1f2f57ff", [14, 4, 0], [0.5, 8, 30]),
        mesh("Stripe", "cube", "#fca311ff", [0, 1, 11.7], [40, 0.3, 0.1]),
    ]})

main_menu(); mode_select(); settings(); pause()
level_selection("templates/screens/level_selection.json", "LevelSelection", "LevelControler", "GROUND PATROL")
level_selection("templates/screens/chinock_level_selection.json", "ChinockLevelSelection", "ChinockModeController", "CHINOOK MISSIONS")
loading(); objectives(); garage(); daily_reward(); display_vehicles(); garage_scene()
