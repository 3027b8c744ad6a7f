#!/usr/bin/env python3
"""Writes the menu screens, their sprites, the display vehicles and the garage scene.

python3 tools/gen_menu_content.py [--out DIR]   (default: the repository's content/)
One palette and one set of shapes for every screen; 1920x1080 reference layout. The check
tools/check_generated.py (a ctest) regenerates into a temporary folder and compares."""
import math
import sys

from content_writer import Align, Anchor, Fill, Pivot, Ref, Writer, cov, main, node, ref, sd_box, sd_seg, span

W = Writer()  # set by generate()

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
    return W.json(rel, data)

# ------------------------------------------------------------------ sprites
def shape(name, kind, w, h, r, color):
    return W.shape(name, kind, w, h, r, color)

def png(name, w, h, fn):
    return W.sprite(name, w, h, fn)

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

def level_locked(x, y):
    """A slate tile with a light rim and a white padlock: locked at a glance, not by colour alone."""
    tile = cov(sd_box(x, y, 80, 80, 78, 78, 26))
    inner = cov(sd_box(x, y, 80, 80, 72, 72, 21))
    lock = cov(padlock((x - 32) / 1.5, (y - 32) / 1.5))
    def mix(a, b, t):
        return tuple(int(p + (q - p) * t) for p, q in zip(a, b))
    c = mix((141, 153, 174), (64, 76, 110), inner)
    c = mix(c, (236, 236, 236), lock)
    return c + (int(255 * tile),)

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

def clock_icon(x, y):
    d = math.hypot(x - 32, y - 32)
    rim = cov(abs(d - 26) - 4)
    hands = cov(min(sd_seg(x, y, 32, 32, 32, 14, 3), sd_seg(x, y, 32, 32, 45, 38, 3)))
    return (229, 229, 229, int(255 * max(rim, hands)))

def star_icon(x, y):  # a five-pointed star, the level-complete badge
    a = math.atan2(y - 64, x - 64) + math.pi / 2
    d = math.hypot(x - 64, y - 64)
    k = math.cos(math.pi / 5) / math.cos((a % (2 * math.pi / 5)) - math.pi / 5)
    edge = d - (30 + 30 * (k - math.cos(math.pi / 5)) / (1 - math.cos(math.pi / 5)))
    inside = cov(edge)
    shine = 1.0 if y < 64 else 0.85
    return (int(252 * shine), int(190 * shine), int(40 * shine), int(255 * inside))

def hand_icon(x, y):
    """A pointing hand, the index finger up and to the left: white with a navy outline."""
    a = math.radians(35)
    cx, cy = 64, 64
    ux = cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a)
    uy = cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)
    finger = sd_seg(ux, uy, 60, 66, 60, 16, 11)
    fist = sd_box(ux, uy, 70, 88, 24, 22, 14)
    thumb = sd_seg(ux, uy, 48, 84, 38, 68, 9)
    d = min(finger, fist, thumb)
    folds = min(sd_seg(ux, uy, 72, 70, 72, 80, 1.5), sd_seg(ux, uy, 84, 72, 84, 82, 1.5))
    fill = cov(d + 4) * (1 - 0.8 * cov(folds))
    outline = cov(d)
    r, g, b = (int(20 + (255 - 20) * fill), int(33 + (255 - 33) * fill), int(61 + (255 - 61) * fill))
    return (r, g, b, int(255 * outline))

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
    s["lock"] = png("Lock", 64, 64, lock_icon)
    s["check"] = png("Check", 64, 64, check_icon)
    s["locked"] = png("Locked", 160, 160, level_locked)
    s["coin"] = png("Coin", 64, 64, coin_icon)
    s["left"] = png("ArrowLeft", 64, 64, lambda x, y: arrow_icon(x, y, True))
    s["right"] = png("ArrowRight", 64, 64, lambda x, y: arrow_icon(x, y, False))
    s["clock"] = png("Clock", 64, 64, clock_icon)
    s["star_big"] = png("StarBadge", 128, 128, star_icon)
    s["hand"] = png("TutorialHand", 128, 128, hand_icon)
    return s

S = {}  # the sprites' paths by role, set by generate()

# ------------------------------------------------------------------ UI building blocks
def rt(anchor=Anchor.CENTRE, size=(100, 100), pos=(0, 0), pivot=Pivot.CENTRE):
    amin, amax = anchor
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}}

def stretch():
    return rt(Anchor.STRETCH, (0, 0))

def img(color=WHITE, sprite=None, raycast=True, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return {"type": "Image", "fields": f}

def txt(t, size=48, color=WHITE, align=Align.MIDDLE_CENTER, bold=False):
    # Too long for its box, a text shrinks (to half its size at least) before it wraps.
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": align, "bold": bold,
            "color": color, "raycastTarget": False, "bestFit": True, "minFontSize": max(16, size // 2)}}

def bind(cls, op, target=".", arg=None):
    """A binding; `target` a node of the template (or "." for its root)."""
    b = {"target": ref(target) if isinstance(target, dict) else target, "class": cls, "op": op}  # or a Ref
    if arg is not None:
        b["arg"] = str(arg)
    return b

def label(name, t, size=48, color=WHITE, align=Align.MIDDLE_CENTER, bold=False, **kw):
    return node(name, [kw.pop("rect", stretch()), txt(t, size, color, align, bold)])

def button(name, text, binding, rect, sprite=None, size=48, children=None, interactable=True, text_color=WHITE,
           first=False, back=False, **extra):
    """`first`: the keyboard focus starts here; `back`: Escape or the controller's B presses it."""
    kids = [label("Label", text, size, text_color, Align.MIDDLE_CENTER, True)] if text else []
    kids += children or []
    fields = {"interactable": interactable, "onClick": [binding]}
    if first:
        fields["focusFirst"] = True
    if back:
        fields["pressedByBack"] = True
    fields.update(extra)
    return node(name, [rect, img(WHITE, sprite or S["btn_blue"]), {"type": "Button", "fields": fields}], kids)

def coin_badge(name="CoinBadge", text_name="Coins", pos=(-40, -40)):
    """Top-right pill with the coin icon and the balance; returns (node, the balance label)."""
    balance = label(text_name, "0", 52, WHITE, Align.MIDDLE_RIGHT, True, rect=rt(Anchor.STRETCH, (-120, 0), (40, 0)))
    return node(name, [rt(Anchor.TOP_RIGHT, (340, 96), pos, Pivot.TOP_RIGHT), img(WHITE, S["pill"], False)], [
        node("Icon", [rt(Anchor.LEFT, (72, 72), (52, 0)), img(WHITE, S["coin"], False)]),
        balance,
    ]), balance

def title(t, y=-90, size=84):
    # Clear of the coin badge at the top right, so a 4:3 screen shrinks the title instead.
    return label("Title", t, size, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (-780, 140), (0, y)))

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
            label("Heading", heading, 72, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 120), (0, -90))),
            label("Body", body, 44, LIGHT, Align.MIDDLE_CENTER, False, rect=rt(Anchor.MIDDLE_ROW, (-120, 160), (0, 40))),
        ] + buttons),
    ], active=False)

def close_button(panel, text="CLOSE", x=0, first=False):
    return button("Close", text, bind("PopupPanel", "ClosePanel", panel),
                  rt(Anchor.BOTTOM, (320, 110), (x, 100)), S["btn_dark"], back=True, first=first)

# ------------------------------------------------------------------ menu walk-through
FADE = "#05091ab8"  # the walk-through's fader: dark, the screen still shows through

def tutorial_fader(text, text_rect, rect=None):
    """The fader (with the instruction on it) and the instruction label; inactive until shown."""
    instruction = label("Text", text, 46, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.STRETCH, (-60, 0)))
    pill = node("Instruction", [text_rect, img(WHITE, S["btn_dark"], False)], [
        node("Stripe", [rt(Anchor.LEFT_EDGE, (14, -36), (30, 0)), img(GOLD, raycast=False)]), instruction])
    return node("TutorialFader", [rect or stretch(), img(FADE)], [pill], active=False), instruction

def tutorial_hand(pos):
    """The pointing hand, a child of the button it points at, nudging towards it; `pos` is its
    centre from the button's bottom-right corner (the fingertip lands inside the button)."""
    nudge = {"type": "Animator", "fields": {"states": [{"name": "Point", "length": 0.9, "loop": True, "tracks": [
        {"path": "Icon", "property": "position", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.45, "value": [-14, 14, 0]}, {"time": 0.9, "value": [0, 0, 0]}]}]}]}}
    return node("TutorialHand", [rt(Anchor.BOTTOM_RIGHT, (170, 170), pos), nudge], [
        node("Icon", [stretch(), img(WHITE, S["hand"], False)])], active=False)

def tutorial(button_node, fader, instruction, text, hand_pos=(-40, -40)):
    """The walk-through of one screen: one button to press. Puts the hand on the button and
    returns the behaviour's object (drawn first; it shows nothing itself)."""
    hand = tutorial_hand(hand_pos)
    button_node.setdefault("children", []).append(hand)
    return node("Tutorial", [{"type": "Tutorials", "fields": {
        "btns": [ref(button_node)], "Text": ref(instruction), "ButtonText": [text],
        "Fader": ref(fader), "Hand": ref(hand)}}])

# ------------------------------------------------------------------ main menu
def main_menu():
    col = []
    entries = [("Play", "PLAY", "GoToModeSelection", S["btn_gold"], NAVY),
               ("Settings", "SETTINGS", "GoToSettings", S["btn_blue"], WHITE),
               ("DailyReward", "DAILY REWARD", "GoToDailyReward", S["btn_blue"], WHITE),
               ("RateUs", "RATE US", "StartRateUs", S["btn_dark"], WHITE),
               ("Privacy", "PRIVACY", "OnPrivacy", S["btn_dark"], WHITE),
               ("Exit", "EXIT", "StartExit", S["btn_red"], WHITE)]
    # Short enough for the 935 units of height an ultra-wide screen leaves.
    for i, (n, t, op, sp, tc) in enumerate(entries):
        h = 140 if i == 0 else 96
        y = -40 - i * 108 - (44 if i else 0)
        # Escape on the main menu asks whether to leave, as the exit button does.
        col.append(button(n, t, bind("MainMenuHandler", op), rt(Anchor.TOP_LEFT, (520, h), (260, y), Pivot.TOP), sp,
                          64 if i == 0 else 46, text_color=tc, first=n == "Play", back=n == "Exit"))
    # The walk-through: PLAY drawn last in its column, the fader just under it. The fader hangs
    # from the column's centre (390, -540 from the screen's top left) and covers any screen;
    # its instruction stands right of PLAY.
    play_text = "Choose PLAY to start your first patrol"
    fader, instruction = tutorial_fader(play_text, rt(Anchor.CENTRE, (820, 130), (670, 270)),
                                        rt(Anchor.CENTRE, (12000, 12000)))
    walk = tutorial(col[0], fader, instruction, play_text)
    col = col[1:] + [fader, col[0]]
    buttons = node("Buttons", [rt(Anchor.TOP_LEFT, (620, 760), (80, -160), Pivot.TOP_LEFT),
                               {"type": "SlideIn", "enabled": False,
                                "fields": {"offset": [-800, 0], "duration": 0.6}}], col)
    shutter = node("Shutter", [stretch(), {"type": "Animator", "enabled": False, "fields": {
        "states": [{"name": "Open", "length": 0.8, "tracks": [
            {"path": "Top", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 700, 0]}]},
            {"path": "Bottom", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, -700, 0]}]}]}]}}], [
        node("Top", [rt(Anchor.TOP_HALF, (0, 0)), img(PANEL)], [
            label("Badge", "CITY PATROL", 120, GOLD, Align.LOWER_CENTER, True, rect=rt(Anchor.BOTTOM_EDGE, (0, 200), (0, 110)))]),
        node("Bottom", [rt(Anchor.BOTTOM_HALF, (0, 0)), img(PANEL)], [
            node("Stripe", [rt(Anchor.TOP_EDGE, (0, 24), (0, -12)), img(GOLD, raycast=False)])]),
    ])
    badge, coins = coin_badge(pos=(-40, -36))
    exit_p = modal("ExitPopup", "LEAVE CITY PATROL?", "Your progress is saved.",
                   [button("Confirm", "QUIT", bind("MainMenuHandler", "Quit", "."),
                           rt(Anchor.BOTTOM, (320, 110), (180, 100)), S["btn_red"], first=True),
                    ])
    exit_p["children"][0]["children"].append(close_button(exit_p, "STAY", -180))
    rate_p = modal("RateUsPopup", "ENJOYING THE PATROL?", "Tell other officers what you think.",
                   [button("Rate", "RATE NOW", bind("MainMenuHandler", "OnRateUS", "."),
                           rt(Anchor.BOTTOM, (320, 110), (180, 100)), S["btn_gold"], text_color=NAVY, first=True),
                    ])
    rate_p["children"][0]["children"].append(close_button(rate_p, "LATER", -180))
    children = [
        walk,
        node("TopBar", [rt(Anchor.TOP_EDGE, (0, 170), (0, 0), Pivot.TOP), img("#14213d99", raycast=False)], [
            label("Name", "CITY PATROL", 80, GOLD, Align.MIDDLE_LEFT, True, rect=rt(Anchor.STRETCH, (-120, 0), (20, 0)))]),
        badge, buttons, exit_p, rate_p, shutter,
    ]
    vehicles = [f"templates/display/car_{i}.json" for i in range(4)]
    write("templates/screens/main_menu.json", screen("MainMenu", "MainMenuHandler", children, {
        "ExitPopup": ref(exit_p), "RateUsPopup": ref(rate_p), "Coins": ref(coins), "Vehicles": vehicles,
        "Shutter": ref(shutter), "AnimateScript": ref(buttons), "Shutter_Animation": ref(shutter)}, bg=None))

# ------------------------------------------------------------------ mode selection
def mode_select():
    def card(name, head, sub, mode, x, color):
        return node(name, [rt(size=(640, 560), pos=(x, -20)), img(WHITE, S["panel"])], [
            node("Band", [rt(Anchor.TOP_EDGE, (-60, 16), (0, -40)), img(color, raycast=False)]),
            label("Heading", head, 76, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 120), (0, -130))),
            label("Sub", sub, 40, LIGHT, Align.MIDDLE_CENTER, False, rect=rt(Anchor.MIDDLE_ROW, (-80, 160), (0, 10))),
            button("Choose", "SELECT", bind("ModeHandler", "GoToLevelSelection", ".", mode),
                   rt(Anchor.BOTTOM, (380, 120), (0, 100)), S["btn_gold"], 56, text_color=NAVY, first=mode == 0),
        ])
    badge, coins = coin_badge()
    ground = card("GroundMode", "GROUND PATROL", "Cars, trucks and bikes\nthrough the city streets", 0, -380, BLUE)
    # The walk-through brings the ground card forward, drawn last over the fader.
    text = "Start on the ground: choose SELECT"
    fader, instruction = tutorial_fader(text, rt(Anchor.BOTTOM, (900, 120), (0, 110)))
    walk = tutorial(ground["children"][-1], fader, instruction, text)
    children = [walk, title("SELECT MODE"), badge,
                card("ChinookMode", "CHINOOK", "Fly the transport helicopter\nthrough the rings", 1, 380, GREEN),
                button("Back", "BACK", bind("ModeHandler", "GoToMainMenu"), rt(Anchor.BOTTOM_LEFT, (300, 110), (200, 100)),
                       S["btn_dark"], back=True),
                fader, ground]
    write("templates/screens/mode_select.json", screen("ModeSelect", "ModeHandler", children,
                                                       {"Coins": ref(coins)}))

# ------------------------------------------------------------------ settings and pause
def volume_slider(channel):
    """Quieter and louder buttons around a track that a tap or a drag sets, and the value."""
    slider = Ref(None)
    fill = node("Fill", [stretch(), img(WHITE, S["fill"], False, type=Fill.FILLED, fillMethod=Fill.HORIZONTAL, fillAmount=1)])
    track = node("Track", [rt(Anchor.LEFT, (400, 36), (630, 0)), img(WHITE, S["track"]),
                           {"type": "PointerArea"}], [fill])
    value = label("Value", "100%", 40, LIGHT, Align.MIDDLE_LEFT, True, rect=rt(Anchor.LEFT, (130, 80), (1015, 0)))
    def step(n, text, op, x):
        return button(n, text, bind("VolumeSlider", op, slider), rt(Anchor.LEFT, (90, 90), (x, 0)), S["btn_dark"], 56)
    slider.node = node("Volume", [stretch(), {"type": "VolumeSlider", "fields": {
        "channel": channel, "track": ref(track), "fill": ref(fill), "valueLabel": ref(value)}}],
        [step("Quieter", "-", "Quieter", 360), track, step("Louder", "+", "Louder", 900), value])
    return slider.node

def toggle_row(name, head, y, cls, op, on_name, off_name, channel):
    """Returns (row, toggle, its on look, its off look)."""
    on = node(on_name, [rt(Anchor.STRETCH, (0, 0)), img("#00000000", raycast=False)], [
        node("Knob", [rt(Anchor.RIGHT, (90, 90), (-55, 0)), img(WHITE, S["knob_on"], False)]),
        label("State", "ON", 44, GREEN, Align.MIDDLE_LEFT, True, rect=rt(Anchor.STRETCH, (-40, 0), (-10, 0)))])
    off = node(off_name, [rt(Anchor.STRETCH, (0, 0)), img("#00000000", raycast=False)], [
        node("Knob", [rt(Anchor.LEFT, (90, 90), (55, 0)), img(WHITE, S["knob_off"], False)]),
        label("State", "OFF", 44, RED, Align.MIDDLE_RIGHT, True, rect=rt(Anchor.STRETCH, (-40, 0), (10, 0)))],
        active=False)
    toggle = node("Toggle", [rt(Anchor.RIGHT, (260, 110), (-130, 0)), img(WHITE, S["pill"]),
                             {"type": "Toggle", "fields": {"isOn": True, "onValueChanged": [bind(cls, op)]}}], [on, off])
    row = node(name, [rt(Anchor.CENTRE, (1360, 130), (0, y))], [
        label("Name", head, 56, WHITE, Align.MIDDLE_LEFT, True, rect=rt(Anchor.LEFT, (300, 100), (150, 0))),
        volume_slider(channel), toggle])
    return row, toggle, on, off

def settings_body(cls, y0):
    """The switch rows and the steering row; returns (rows, the screen's fields that name them)."""
    music, music_toggle, music_on, music_off = toggle_row("MusicRow", "MUSIC", y0, cls, "OnMusicChangeToggle",
                                                          "MusicOn", "MusicOff", 0)
    sound, sound_toggle, sound_on, sound_off = toggle_row("SoundRow", "SOUND", y0 - 150, cls, "OnSoundChangeToggle",
                                                          "SoundOn", "SoundOff", 1)
    rows = [music, sound]
    fields = {"musicToggle": ref(music_toggle), "soundToggle": ref(sound_toggle), "MusicOn": ref(music_on),
              "MusicOff": ref(music_off), "SoundOn": ref(sound_on), "SoundOff": ref(sound_off)}
    ctrl = [label("Name", "STEERING", 56, WHITE, Align.MIDDLE_LEFT, True, rect=rt(Anchor.TOP_EDGE, (0, 80), (0, -40)))]
    marks = []
    for i, t in enumerate(["BUTTONS", "TILT", "WHEEL"]):
        # The chosen mode: a green face and a check mark, so colour is not the only sign.
        mark = node("Selected", [stretch(), img(WHITE, S["btn_green"], False)], [
            node("Badge", [rt(Anchor.TOP_RIGHT, (52, 52), (-2, -2)), img(GOLD, S["dot"], False)], [
                node("Check", [rt(size=(40, 40)), img(NAVY, S["check"], False)])])], active=False)
        marks.append(ref(mark))
        ctrl.append(button(f"Mode{i}", None, bind(cls, "SetMobileController", ".", i),
                           rt(Anchor.BOTTOM_LEFT, (280, 110), (140 + i * 310, 60)), S["btn_blue"],
                           children=[mark, label("Label", t, 44, WHITE, Align.MIDDLE_CENTER, True)]))
    fields["steeringMarks"] = marks
    rows.append(node("ControlsRow", [rt(Anchor.CENTRE, (900, 220), (0, y0 - 340))], ctrl))
    return rows, fields

# The actions as the engine's bindings list them (labels come from there at run time).
CONTROL_ACTIONS = 15

def controls_panel():
    """Every driving and flying action with its key, its alternative key and its controller button."""
    panel = Ref(None)
    heads = [label("Heading", "CONTROLS", 72, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 100), (0, -60)))]
    for k, t in enumerate(["KEY", "ALTERNATIVE", "CONTROLLER"]):
        heads.append(label(f"Column{k}", t, 30, MUTED, Align.MIDDLE_CENTER, True,
                           rect=rt(Anchor.TOP_LEFT, (300, 50), (700 + k * 310, -135))))
    rows, actions, slots = [], [], []
    for a in range(CONTROL_ACTIONS):
        name = label("Action", "", 32, WHITE, Align.MIDDLE_LEFT, True, rect=rt(Anchor.LEFT, (480, 56), (290, 0)))
        actions.append(ref(name))
        kids = [name]
        for k in range(3):
            text = label("Label", "", 30, WHITE, Align.MIDDLE_CENTER, True)
            slots.append(ref(text))
            kids.append(button(f"Slot{k}", None, bind("ControlsPanel", "Rebind", panel, a * 3 + k),
                               rt(Anchor.LEFT, (300, 46), (700 + k * 310, 0)), S["btn_dark"],
                               children=[text], first=a == 0 and k == 0))
        rows.append(node(f"Row{a}", [rt(Anchor.TOP_EDGE, (0, 46), (0, -182 - a * 48))], kids))
    # Within the 1660 units of width a 4:3 screen leaves.
    window = node("Window", [rt(size=(1560, 1040)), img(WHITE, S["panel"])], heads + rows + [
        button("Reset", "RESET TO DEFAULTS", bind("ControlsPanel", "ResetToDefaults", panel),
               rt(Anchor.BOTTOM, (520, 90), (-300, 50)), S["btn_blue"], 40),
        button("Close", "CLOSE", bind("PopupPanel", "ClosePanel", panel),
               rt(Anchor.BOTTOM, (320, 90), (300, 50)), S["btn_dark"], 40, back=True)])
    panel.node = node("ControlsPanel", [stretch(), img(PANEL_DIM), {"type": "PopupPanel"},
                                        {"type": "ControlsPanel", "fields": {"actionLabels": actions,
                                                                             "slotLabels": slots}}],
                      [window], active=False)
    return panel.node

def controls_button(panel, x, y, size=(320, 110), text_size=48):
    return button("Controls", "CONTROLS", bind("ControlsPanel", "Open", panel), rt(Anchor.BOTTOM, size, (x, y)),
                  S["btn_blue"], text_size)

def settings():
    rows, fields = settings_body("Settings", 200)
    panel = controls_panel()
    win = node("Window", [rt(size=(1500, 900), pos=(0, 0)), img(WHITE, S["panel"])], [
        label("Heading", "SETTINGS", 84, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 130), (0, -80)))]
        + rows + [
        controls_button(panel, 200, 75),
        button("Back", "BACK", bind("Settings", "GoToMainMenu"), rt(Anchor.BOTTOM, (320, 110), (-200, 75)),
               S["btn_dark"], back=True)])
    write("templates/screens/settings.json", screen("Settings", "Settings", [win, panel], fields, bg="#14213dcc"))

def pause():
    rows, fields = settings_body("PauseHandler", 215)
    panel = controls_panel()
    win = node("Window", [rt(size=(1500, 910), pos=(0, 0)), img(WHITE, S["panel"])], [
        label("Heading", "PAUSED", 84, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 130), (0, -80)))]
        + rows + [
        button("Resume", "RESUME", bind("PauseHandler", "ResumeGame"), rt(Anchor.BOTTOM, (320, 120), (-510, 90)),
               S["btn_gold"], 42, text_color=NAVY, first=True, back=True),
        button("Restart", "RESTART", bind("PauseHandler", "RestartGame"), rt(Anchor.BOTTOM, (320, 120), (-170, 90)),
               S["btn_blue"], 42),
        controls_button(panel, 170, 90, (320, 120), 42),
        button("MainMenu", "MAIN MENU", bind("PauseHandler", "GoToMainMenu"),
               rt(Anchor.BOTTOM, (320, 120), (510, 90)), S["btn_dark"], 42)])
    # The play screen's pause button must not sit pressable over it.
    write("templates/screens/pause.json", screen("Pause", "PauseHandler", [win, panel], fields, bg="#0b132bdd",
                                                 extra=over_play_screen()))


def over_play_screen():
    """A surface of its own, drawn and hit above the play screen's (sort order 10)."""
    return [{"type": "Canvas", "fields": {"sortOrder": 20}},
            {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080],
                                                "matchWidthOrHeight": 0.5}},
            {"type": "GraphicRaycaster"}]

# ------------------------------------------------------------------ level selection
def level_selection(file, name, op, heading):
    pages = []
    levels, numbers = [], []
    for p in range(2):
        kids = []
        for k in range(5):
            b = p * 5 + k
            number = label("Number", str(b + 1), 110, WHITE, Align.MIDDLE_CENTER, True)
            # A locked tile keeps its own look: the padlock sprite is the signal, not a dimmed tint.
            kids.append(node(f"Level{b + 1}", [rt(Anchor.LEFT, (250, 250), (170 + k * 310, 0)),
                                               img(WHITE, S["locked"]),
                                               {"type": "Button", "fields": {"interactable": False,
                                                "disabledColor": WHITE,
                                                "onClick": [bind("LevelSelectionHandler", op, ".", b)]}}], [number]))
            levels.append(ref(kids[-1]))
            numbers.append(ref(number))
        pages.append(node(f"Page{p + 1}", [rt(Anchor.LEFT_EDGE, (1560, 0), (780 + p * 1560, 0))], kids))
    dots = node("Dots", [rt(size=(120, 40), pos=(0, -215))], [
        node(f"Dot{i + 1}", [rt(size=(32, 32), pos=(-30 + 60 * i, 0)), img(MUTED, S["dot"], False)]) for i in range(2)])
    bar = node("Bar", [rt(Anchor.BOTTOM_EDGE, (0, 12), (0, -40)), img("#00000000", raycast=False),
                       {"type": "Scrollbar", "fields": {"size": 0.5}}])
    hint = label("Hint", "Swipe for levels 6 to 10", 36, MUTED, Align.MIDDLE_CENTER, rect=rt(Anchor.CENTRE, (900, 60), (0, -275)))
    content = Ref(None)  # the swipe, made below around the arrows that name it
    arrows = []
    # Beside the page dots under the levels: inside the width of a 4:3 screen.
    for n, op_name, sprite, x in [("PreviousPage", "PreviousPage", S["left"], -190), ("NextPage", "NextPage", S["right"], 190)]:
        arrows.append(button(n, None, bind("swipe", op_name, content), rt(size=(110, 90), pos=(x, -215)), S["btn_dark"],
                             children=[node("Icon", [rt(size=(72, 72)), img(WHITE, sprite, False)])]))
    content.node = node("Content", [rt(Anchor.LEFT_EDGE, (3120, 0), (0, 0), Pivot.LEFT),
                                    {"type": "swipe", "fields": {"colors": ["#8d99aeff", "#fca311ff"],
                                     "scrollbar": ref(bar), "imageContent": ref(dots),
                                     "previousPage": ref(arrows[0]), "nextPage": ref(arrows[1]), "hint": ref(hint),
                                     "pageHints": ["Swipe for levels 6 to 10", "Swipe for levels 1 to 5"]}}], pages)
    viewport = node("Viewport", [stretch(), img("#00000001"), {"type": "RectMask"}], [content.node])
    scroll = node("Scroll", [rt(size=(1560, 420), pos=(0, -40)),
                             {"type": "ScrollRect", "fields": {"content": ref(content.node),
                              "viewport": ref(viewport), "horizontal": True, "vertical": False,
                              "horizontalScrollbar": ref(bar)}}], [viewport, bar])
    # Icon, caption, icon, caption ... as one row centred under the levels.
    entries = [("Open", S["clear"], "OpenText", "done"), ("Next", S["cleared"], "NextText", "next mission"),
               ("Lock", S["locked"], "LockText", "locked")]
    icon, gap, space, size = 56, 18, 70, 38
    widths = [icon + gap + round(len(t) * size * 0.62) + 20 for _, _, _, t in entries]
    total = sum(widths) + space * (len(entries) - 1)
    row, x = [], 0
    for (n, sprite, tn, t), w in zip(entries, widths):
        row.append(node(n, [rt(Anchor.LEFT, (icon, icon), (x + icon / 2, 0)), img(WHITE, sprite, False)]))
        row.append(label(tn, t, size, LIGHT, Align.MIDDLE_LEFT,
                         rect=rt(Anchor.LEFT_EDGE, (w - icon - gap, 0), (x + icon + gap, 0), Pivot.LEFT)))
        x += w + space
    legend = node("Legend", [rt(Anchor.BOTTOM, (total, 80), (0, 110))], row)
    badge, coins = coin_badge()
    # The walk-through: the level tiles drawn over the fader (only level 1 is open), and the
    # page arrows, which lie on the scroll view's edge, over them.
    text = "Choose level 1, your first mission"
    fader, instruction = tutorial_fader(text, rt(Anchor.TOP, (1000, 110), (0, -265)))
    # The hand inside the scroll view's clip, below the tile.
    walk = tutorial(pages[0]["children"][0], fader, instruction, text, (-30, 0))
    children = [walk, title(heading), badge, dots, legend, hint,
                button("Back", "BACK", bind("LevelSelectionHandler", "GoToModeSelection"),
                       rt(Anchor.BOTTOM_LEFT, (300, 110), (200, 100)), S["btn_dark"], back=True),
                fader, scroll] + arrows
    write(file, screen(name, "LevelSelectionHandler", children, {
        "Levels": levels, "LevelNumber": numbers, "Cleared": S["cleared"], "Clear": S["clear"], "Star": S["star"],
        "Coins": ref(coins), "scrollRect": [ref(scroll)], "contentPanel": [ref(content.node)]}))

# ------------------------------------------------------------------ loading and objectives
SKYLINES = [f"sprites/Skyline{i + 1}.png" for i in range(3)]

def loading():
    boxes = [node(f"Box{i + 1}", [stretch(), img(GOLD, S["box"], False)], active=(i == 0)) for i in range(3)]
    slots = [node(f"Slot{i + 1}", [rt(size=(70, 70), pos=(-110 + 110 * i, 0)), img("#2b3a67ff", S["box"], False)], [box])
             for i, box in enumerate(boxes)]
    promos = []
    games = [("PromoA", "HARBOUR\nPATROL", BLUE), ("PromoB", "RESCUE\nTEAM", RED), ("PromoC", "CARGO\nRUN", GREEN),
             ("PromoD", "SKYLINE\nFLYER", GOLD)]
    for i, (n, t, c) in enumerate(games):
        promos.append(node(n, [rt(Anchor.BOTTOM, (320, 200), (-540 + 360 * i, 150)), img(WHITE, S["panel"]),
                               {"type": "Button", "fields": {"onClick": [bind("LoadingGameHandler", "PromoGame" + n[-1])]}}], [
            node("Band", [rt(Anchor.TOP_EDGE, (-40, 14), (0, -24)), img(c, raycast=False)]),
            label("Name", t, 40, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.STRETCH, (0, -30), (0, -10)))]))
    percent = label("Loading", "0%", 180, GOLD, Align.MIDDLE_CENTER, True, rect=rt(size=(800, 220), pos=(0, 140)))
    # The city skyline behind, switched once through a dip of the backdrop (skylines written by
    # make_cutscenes.py), dimmed for the texts over it.
    backdrop = node("Backdrop", [stretch(), img(WHITE, SKYLINES[0], False), {"type": "CanvasGroup", "fields": {}}])
    backdrop["components"].append({"type": "ImageDOCrossfade", "fields": {"canvasGroup": ref(backdrop), "bgImage": SKYLINES}})
    dim = node("Dim", [stretch(), img("#0b132bb0", raycast=False)])
    # The status line under the boxes follows the count the screen feeds it.
    status = node("Status", [rt(size=(900, 60), pos=(0, -95)), txt("Downloading Resources...", 40, LIGHT)])
    status["components"] += [{"type": "DownloadProgress", "fields": {}}, {"type": "LoadingSpinner", "fields": {
        "displayPercenet": ref(percent), "downnloadProgressScipt": ref(status), "DownloadStatus": ref(status)}}]
    children = [backdrop, dim, title("LOADING MISSION", -150, 72), percent,
                node("Boxes", [rt(size=(400, 80), pos=(0, -20))], slots), status,
                label("More", "MORE GAMES FROM OUR TEAM", 40, MUTED, Align.MIDDLE_CENTER, rect=rt(Anchor.BOTTOM, (1200, 60), (0, 300)))] + promos
    f = {"Loading": ref(percent), "Box1": ref(boxes[0]), "Box2": ref(boxes[1]), "Box3": ref(boxes[2]), "speed": 0.3,
         "Progress": ref(status)}
    write("templates/screens/loading.json", screen("Loading", "LoadingGameHandler", children, f))

def objectives():
    number = label("LevelNumber", "Level 1", 56, WHITE, Align.MIDDLE_RIGHT, True,
                   rect=rt(Anchor.STRETCH, (-100, 0), (0, 0)))
    text = label("ObjText", "", 58, WHITE, Align.UPPER_LEFT, False, rect=rt(Anchor.STRETCH, (-140, -402), (0, 31)))
    win = node("Window", [rt(size=(1400, 760), pos=(0, 20)), img(WHITE, S["panel"])], [
        node("Band", [rt(Anchor.TOP_EDGE, (0, 150), (0, 0), Pivot.TOP), img("#2b3a67ff", raycast=False)], [
            label("Heading", "MISSION BRIEFING", 64, GOLD, Align.MIDDLE_LEFT, True, rect=rt(Anchor.STRETCH, (-100, 0), (0, 0))),
            number]),
        text,
        # The player's own keys, as the controls panel binds them.
        node("Keys", [rt(Anchor.BOTTOM_EDGE, (-100, 44), (0, 210)),
                      txt("", 32, MUTED, Align.MIDDLE_CENTER, False),
                      {"type": "KeyPrompt", "fields": {
                          "groundText": "Drive {drive.throttle}   Brake {drive.brake}   Steer {drive.left} and {drive.right}"
                                        "   Handbrake {drive.handbrake}",
                          "chinookText": "Fly {fly.forward}, {fly.back}   Turn {fly.left} and {fly.right}"
                                         "   Climb {fly.climb}   Descend {fly.descend}"}}]),
        button("Play", "PLAY", bind("ObjectivesHandler", "StartGameplayScreen"),
               rt(Anchor.BOTTOM, (420, 140), (0, 110)), S["btn_gold"], 64, text_color=NAVY, first=True),
    ])
    write("templates/screens/objectives.json", screen("Objectives", "ObjectivesHandler", [win],
                                                      {"ObjText": ref(text), "LevelNumber": ref(number)}))

# ------------------------------------------------------------------ garage
def garage():
    bars, fills = [], {}
    for i, n in enumerate(["Handling", "Power", "Speed", "Brake"]):
        fills[n] = node("Fill", [stretch(), img(WHITE, S["fill"], False, type=Fill.FILLED, fillMethod=Fill.HORIZONTAL, fillAmount=0)])
        bars.append(node(n + "Row", [rt(Anchor.TOP_EDGE, (0, 90), (0, -120 - 100 * i))], [
            label("Name", n.upper(), 30, LIGHT, Align.MIDDLE_LEFT, True, rect=rt(span((0, 0), (0.45, 1)), (-30, 0), (30, 0))),
            node("Track", [rt(span((0.45, 0.5), (1, 0.5)), (-40, 28), (-10, 0)), img(WHITE, S["track"], False)],
                 [fills[n]])]))
    # Narrow enough to clear the turntable on a 4:3 screen too.
    stats = node("Stats", [rt(Anchor.RIGHT, (440, 500), (-250, 20)), img(WHITE, S["panel"], False)], [
        label("Heading", "PERFORMANCE", 48, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 90), (0, -55)))] + bars)
    value = label("CarValue", "0", 60, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.STRETCH, (-120, 0), (30, 0)))
    price = node("Price", [rt(Anchor.BOTTOM, (440, 110), (0, 330)), img(WHITE, S["pill"], False)], [
        node("Icon", [rt(Anchor.LEFT, (72, 72), (60, 0)), img(WHITE, S["coin"], False)]), value])
    owned = node("Owned", [rt(Anchor.BOTTOM, (260, 64), (0, 455)), img(WHITE, S["btn_green"], False)], [
        label("Label", "OWNED", 40, WHITE, Align.MIDDLE_CENTER, True)], active=False)
    badge, total = coin_badge(text_name="TotalScore")
    left = button("Left", None, bind("GarageHandler", "PrevCar"), rt(Anchor.BOTTOM, (130, 130), (-290, 385)),
                  S["btn_dark"], children=[node("Icon", [rt(size=(96, 96)), img(WHITE, S["left"], False)])])
    right = button("Right", None, bind("GarageHandler", "NextCar"), rt(Anchor.BOTTOM, (130, 130), (290, 385)),
                   S["btn_dark"], children=[node("Icon", [rt(size=(96, 96)), img(WHITE, S["right"], False)])])
    buy = button("Buy", "BUY", bind("GarageHandler", "BuyCar"), rt(Anchor.BOTTOM, (420, 140), (0, 150)),
                 S["btn_green"], 64)
    play = button("Play", "PLAY", bind("GarageHandler", "SelectCar"), rt(Anchor.BOTTOM, (420, 140), (0, 150)),
                  S["btn_gold"], 64, text_color=NAVY, first=True)
    # The walk-through: PLAY drawn last, over the fader.
    text = "Your police car is ready: choose PLAY"
    fader, instruction = tutorial_fader(text, rt(Anchor.TOP, (1000, 110), (0, -230)))
    walk = tutorial(play, fader, instruction, text)
    ui = node("Ui_holder", [stretch()], [
        walk, title("GARAGE"), badge, stats, price, owned, left, right, buy,
        button("Back", "BACK", bind("GarageHandler", "GoToLevelSelection"), rt(Anchor.BOTTOM_LEFT, (300, 110), (200, 100)),
               S["btn_dark"], back=True),
        fader, play,
    ])
    touch = node("TouchPanel", [stretch(), {"type": "PointerArea", "fields": {
        "onDown": [bind("GarageHandler", "onPOinterDown")], "onUp": [bind("GarageHandler", "onPointerUp")]}}], active=False)
    shop = modal("Shop", "NOT ENOUGH COINS", "Every completed level pays 500 coins.\nCome back when you have saved up.",
                 [])
    shop["children"][0]["children"].append(close_button(shop, "OK", first=True))
    spawner = {"name": "SpawnerPos", "position": [0, 0, 0], "components": []}  # where the display car stands
    f = {"Ui_holder": ref(ui), "Vehicles": [f"templates/display/car_{i}.json" for i in range(4)],
         "Values": [0, 2000, 3500, 5000], "Play": ref(play), "Buy": ref(buy), "Owned": ref(owned), "Shop": ref(shop),
         "leftButton": ref(left), "rightButton": ref(right), "TouchPanel": ref(touch),
         "SpawnerPos": ref(spawner), "TotalScore": ref(total), "CarValue": ref(value),
         "Handlings": [4, 6, 7, 8], "Brakes": [4, 5, 7, 9], "Powers": [3, 6, 8, 9], "Speeds": [4, 6, 8, 10],
         **{n: ref(fill) for n, fill in fills.items()},
         "FillMaxValue": 10}
    write("templates/screens/garage.json", screen("Garage", "GarageHandler", [touch, ui, shop, spawner], f, bg=None))

# ------------------------------------------------------------------ daily reward
PRIZES = [100, 200, 300, 400, 500, 750, 1000]

def daily_reward():
    slots, slot_fields = [], []
    for i, amount in enumerate(PRIZES):
        due = node("Due", [rt(size=(216, 306)), img(WHITE, S["slot_due"], False)], active=False)
        claimed = node("Claimed", [stretch(), img("#2a9d8fcc", S["panel"], False)], [
            node("Icon", [rt(size=(110, 110)), img(WHITE, S["check"], False)])], active=False)
        locked = node("Locked", [stretch(), img("#0b132b99", S["panel"], False)], [
            node("Icon", [rt(size=(80, 80), pos=(0, 10)), img(WHITE, S["lock"], False)])])
        slots.append(node(f"Day{i + 1}", [rt(Anchor.LEFT, (200, 290), (112 + i * 222, 0)), img(WHITE, S["panel"], False)], [
            due,
            node("Face", [stretch(), img(WHITE, S["panel"], False)], [
                label("Day", f"DAY {i + 1}", 40, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 70), (0, -45))),
                node("Icon", [rt(size=(96, 96), pos=(0, 10)), img(WHITE, S["coin"], False)]),
                label("Amount", str(amount), 48, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.BOTTOM_EDGE, (0, 70), (0, 50)))]),
            claimed, locked,
        ]))
        slot_fields.append({"root": ref(slots[-1]), "locked": ref(locked), "claimed": ref(claimed), "due": ref(due)})
    calendar = Ref(None)  # the panel, made below around the buttons that name it
    reward_image = node("Image", [rt(size=(130, 130), pos=(0, 40)), img(WHITE, S["coin"], False)])
    reward_text = label("Text", "", 52, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.MIDDLE_ROW, (0, 80), (0, -70)))
    reward = node("RewardPanel", [stretch(), img(PANEL_DIM)], [
        node("Window", [rt(size=(860, 520)), img(WHITE, S["panel"])], [
            label("Heading", "REWARD!", 72, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 110), (0, -80))),
            reward_image, reward_text,
            button("Ok", "OK", bind("DailyRewardCalendar", "CloseRewardPanel", calendar),
                   rt(Anchor.BOTTOM, (300, 110), (0, 80)), S["btn_gold"], text_color=NAVY, first=True, back=True)])],
                  active=False)
    mark = {"name": "PanelPos", "position": [0, 0, 0], "components": []}
    info = label("Info", "", 40, LIGHT, Align.MIDDLE_CENTER, False, rect=rt(Anchor.BOTTOM_EDGE, (0, 60), (0, 230)))
    balance = label("Balance", "0", 48, GOLD, Align.MIDDLE_LEFT, True, rect=rt(Anchor.BOTTOM_LEFT, (300, 60), (210, 90)))
    claim = button("Claim", "CLAIM", bind("DailyRewardCalendar", "ClaimReward", calendar),
                   rt(Anchor.BOTTOM, (380, 120), (0, 100)), S["btn_gold"], 56, text_color=NAVY, first=True)
    panel = node("DailyRewardPanel", [rt(size=(1600, 760), pos=(0, -10)), img(WHITE, S["panel"]),
                                      {"type": "DailyRewardCalendar", "fields": {
                                          "rewards": [{"unit": "Coins", "reward": a, "sprite": S["coin"]} for a in PRIZES],
                                          "slots": slot_fields, "btnClaim": ref(claim),
                                          "textInfo": ref(info), "textCoins": ref(balance),
                                          "panelReward": ref(reward), "textReward": ref(reward_text),
                                          "imageReward": ref(reward_image)}},
                                      {"type": "DailyReward_Animations", "fields": {
                                          "rewardPanel": calendar, "rewardPanelPos": ref(mark)}}], [
        label("Heading", "A PRIZE EVERY DAY", 64, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.TOP_EDGE, (0, 100), (0, -70))),
        node("Days", [rt(Anchor.CENTRE, (1556, 300), (0, 40))], slots),
        info,
        label("BalanceCaption", "BALANCE", 32, MUTED, Align.MIDDLE_LEFT, True, rect=rt(Anchor.BOTTOM_LEFT, (300, 50), (210, 140))),
        balance,
        claim,
        button("Double", "WATCH AD", bind("DailyRewardHandler", "DailyReward2X"),
               rt(Anchor.BOTTOM_RIGHT, (320, 110), (-220, 100)), S["btn_blue"], 44),
    ], position=[0, -1100, 0])
    calendar.node = panel
    badge, coins = coin_badge()
    children = [title("DAILY REWARD", -80, 80), badge, mark, panel,
                button("Back", "BACK", bind("DailyRewardHandler", "GoToMainMenu"),
                       rt(Anchor.BOTTOM_LEFT, (300, 110), (200, 80)), S["btn_dark"], back=True), reward]
    write("templates/screens/daily_reward.json", screen("DailyReward", "DailyRewardHandler", children, {
        "Coins": ref(coins), "dailyRewardPanel": calendar, "dailyRewards": calendar},
        bg="#14213dcc"))

# ------------------------------------------------------------------ level end screens
CONFETTI = ["#fca311ff", "#3a86ffff", "#e63946ff", "#2a9d8fff", "#ffffffff", "#ffd166ff", "#c77dffff"]

def confetti(name, anchor, direction, spread, speed, count, seed, pos=(0, 0)):
    """A burst of confetti thrown from a point of the screen (canvas units, y up)."""
    return node(name, [rt(anchor, (10, 10), pos), {"type": "ParticleEmitter", "fields": {
        "burstCount": count, "lifetime": 4.2, "lifetimeJitter": 0.2, "speed": speed, "speedJitter": 0.35,
        "direction": direction, "spread": spread, "gravity": [0, -900, 0], "drag": 1.1,
        "size": [26, 14], "sizeJitter": 0.35, "spin": 420, "tumble": 10, "colours": CONFETTI, "seed": seed}}])

def result_row(name, caption, icon, value, y):
    """A caption with its icon on the left and a value on the right; returns (row, the value label)."""
    v = label("Value", value, 72, WHITE, Align.MIDDLE_RIGHT, True, rect=rt(Anchor.STRETCH, (-80, 0), (-40, 0)))
    row = node(name, [rt(Anchor.TOP_EDGE, (-160, 130), (0, y)), img(WHITE, S["pill"], False)], [
        node("Icon", [rt(Anchor.LEFT, (80, 80), (70, 0)), img(WHITE, S[icon], False)]),
        label("Caption", caption, 48, MUTED, Align.MIDDLE_LEFT, True, rect=rt(Anchor.STRETCH, (-160, 0), (140, 0))),
        v])
    return row, v

def end_window(heading, colour, number, body, buttons, height=820):
    return node("Window", [rt(size=(1300, height), pos=(0, -20)), img(WHITE, S["panel"])], [
        node("Band", [rt(Anchor.TOP_EDGE, (0, 160), (0, 0), Pivot.TOP), img("#2b3a67ff", raycast=False)], [
            node("Stripe", [rt(Anchor.BOTTOM_EDGE, (0, 10), (0, 5)), img(colour, raycast=False)]),
            label("Heading", heading, 72, colour, Align.MIDDLE_LEFT, True, rect=rt(Anchor.STRETCH, (-100, 0), (0, 0))),
            number]),
    ] + body + buttons)

def end_buttons(cls, entries):
    """Buttons along the bottom of a window, left to right."""
    n = len(entries)
    out = []
    for k, (name, text, op, sprite, colour) in enumerate(entries):
        x = (k - (n - 1) / 2) * 400
        out.append(button(name, text, bind(cls, op), rt(Anchor.BOTTOM, (360, 130), (x, 110)), sprite, 48,
                          text_color=colour))
    return out

def level_number():
    return label("LevelNo", "LEVEL", 64, WHITE, Align.MIDDLE_RIGHT, True, rect=rt(Anchor.STRETCH, (-100, 0), (0, 0)))

def congratulations():
    banner = node("Banner", [rt(size=(1400, 460), pos=(0, 60))], [
        node("Star", [rt(size=(220, 220), pos=(0, 150)), img(WHITE, S["star_big"], False)]),
        label("Title", "CONGRATULATIONS!", 120, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.MIDDLE_ROW, (0, 160), (0, -40))),
        label("Sub", "MISSION COMPLETE", 56, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.MIDDLE_ROW, (0, 80), (0, -150))),
    ])
    reward = node("Reward", [rt(Anchor.BOTTOM, (480, 120), (0, 230)), img(WHITE, S["pill"], False)], [
        node("Icon", [rt(Anchor.LEFT, (84, 84), (70, 0)), img(WHITE, S["coin"], False)]),
        label("Amount", "+500", 64, GOLD, Align.MIDDLE_CENTER, True, rect=rt(Anchor.STRETCH, (-120, 0), (50, 0)))])
    bursts = node("Confetti", [stretch()], [
        confetti("Centre", Anchor.CENTRE, 90, 180, 950, 110, 3, (0, 120)),
        confetti("Left", Anchor.BOTTOM_LEFT, 62, 16, 1900, 130, 1, (60, 0)),
        confetti("Right", Anchor.BOTTOM_RIGHT, 118, 16, 1900, 130, 2, (-60, 0)),
    ])
    # Over the play screen, whose dial stood over the reward.
    write("templates/screens/congratulations.json", screen("Congratulations", "CongratulationsHandler",
                                                           [banner, reward, bursts], bg="#0b132b99",
                                                           extra=over_play_screen()))

def level_complete():
    coins_row, coins = result_row("CoinsRow", "COINS", "coin", "0", -250)
    time_row, time = result_row("TimeRow", "TIME", "clock", "0 : 0", -410)
    number = level_number()
    body = [node("Star", [rt(Anchor.TOP, (150, 150), (0, 40)), img(WHITE, S["star_big"], False)]), coins_row, time_row]
    win = end_window("LEVEL COMPLETE", GOLD, number, body, end_buttons("LevelCompleteHandler", [
        ("MainMenu", "MAIN MENU", "GoToMainMenu", S["btn_dark"], WHITE),
        ("Restart", "REPLAY", "ReStartLevel", S["btn_blue"], WHITE),
        ("Next", "NEXT LEVEL", "GoToNextLevel", S["btn_gold"], NAVY)]), height=760)
    write("templates/screens/level_complete.json", screen("LevelComplete", "LevelCompleteHandler", [win], {
        "CoinsText": ref(coins), "TimeText": ref(time), "LevelNo": ref(number)}, bg="#0b132bcc"))

def level_fail():
    number = level_number()
    body = [label("Body", "The mission is over.\nEvery officer gets a second chance.", 52, LIGHT, Align.MIDDLE_CENTER,
                  False, rect=rt(Anchor.MIDDLE_ROW, (-160, 240), (0, 40)))]
    win = end_window("MISSION FAILED", RED, number, body, end_buttons("LevelFailHandler", [
        ("MainMenu", "MAIN MENU", "GoToMainMenu", S["btn_dark"], WHITE),
        ("Restart", "RETRY", "ReStartLevel", S["btn_gold"], NAVY)]), height=640)
    write("templates/screens/level_fail.json", screen("LevelFail", "LevelFailHandler", [win], {"LevelNo": ref(number)},
                                                      bg="#0b132bcc"))

# ------------------------------------------------------------------ ad overlay
def ad_loading():
    """The overlay put up before an interstitial: above every screen, it takes every touch and
    goes by itself just over a second after it came (DestroyMe)."""
    dots = node("Dots", [rt(size=(240, 40), pos=(0, -90))], [
        node(f"Dot{i}", [rt(size=(32, 32), pos=((i - 1) * 80, 0)), img(GOLD if i == 1 else MUTED, S["dot"], False)])
        for i in range(3)])
    window = node("Window", [rt(size=(760, 320)), img(WHITE, S["panel"], False)], [
        label("Text", "PLEASE WAIT", 72, WHITE, Align.MIDDLE_CENTER, True, rect=rt(Anchor.MIDDLE_ROW, (-80, 120), (0, 40))),
        dots])
    write("templates/overlays/ad_loading.json", {"name": "AdLoading", "components": [
        stretch(),
        {"type": "Canvas", "fields": {"sortOrder": 24000}},
        {"type": "CanvasScaler", "fields": {"scaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}},
        {"type": "GraphicRaycaster"},
        img("#0b132be6"),
        {"type": "DestroyMe", "fields": {"destroytime": 1.1}}], "children": [window]})

# ------------------------------------------------------------------ display vehicles and garage scene
def mesh(name, m, colour, pos, scale, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": m, "colour": colour}}]}
    if rot:
        o["rotation"] = rot
    return o

def display_vehicles():
    # The garage and the main menu show the same models the player drives (slots 0-3).
    for i, model in enumerate(["sedan", "suv", "sports", "hatchback"]):
        # On show the light bar flashes by itself; the siren of the vehicles in play is the package's.
        siren = {"type": "DemoSiren", "fields": {"sirenMode": 1, "redLights": ["Model/SirenRed"],
                                                 "blueLights": ["Model/SirenBlue"]}}
        write(f"templates/display/car_{i}.json", {"name": f"DisplayCar{i}", "tag": "Player", "components": [siren],
                                                  "children": [{"name": "Model",
                                                                "template": f"templates/vehicles/models/{model}.json"}]})
    # A bollard for the row along the garage's back wall; static, so the row draws as one.
    write("templates/display/bollard.json", {"name": "Bollard", "static": True, "components": [], "children": [
        {**mesh("Post", "cylinder", "#3d4a73ff", [0, 0.45, 0], [0.35, 0.45, 0.35]), "static": True},
        {**mesh("Band", "cylinder", "#fca311ff", [0, 0.75, 0], [0.37, 0.06, 0.37]), "static": True}]})


def bike_ride():
    """A motorbike doing laps behind the turntable, over a painted loop (the line runs through
    the same waypoints the rider follows)."""
    corners = [[-10, 0.03, 5], [-10, 0.03, 9.5], [10, 0.03, 9.5], [10, 0.03, 5]]  # just over the floor
    points = [{"name": f"W{k}", "position": p, "components": []} for k, p in enumerate(corners)]
    waypoints = {"name": "Waypoints", "components": [], "children": points}
    track = {"name": "Track", "components": [
        {"type": "LineRenderer", "fields": {"width": 0.18, "colour": "#fca311ff", "flat": True}},
        {"type": "LineController", "fields": {"Points": [ref(p) for p in points + points[:1]]}}]}
    rider = {"name": "Bike", "position": [0, 0.03, 5], "rotation": [0, -90, 0], "components": [
        {"type": "AIBikeController", "fields": {"waypoints": [ref(p) for p in points], "movementSpeed": 4}}],
        "children": [{"name": "Model", "template": "templates/vehicles/models/bike_street.json"}]}
    return {"name": "BikeRide", "components": [], "children": [waypoints, track, rider]}

def garage_scene():
    write("scenes/garage.json", {"name": "Garage changing", "objects": [
        {"name": "GarageCamera", "tag": "MainCamera", "position": [0, 3.2, -9.5], "rotation": [20, 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1, "clearColour": "#14213dff"}}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "directional", "intensity": 1}}]},
        mesh("Floor", "plane", "#2b3a67ff", [0, 0, 0], [4, 1, 4]),
        mesh("Turntable", "cylinder", "#8d99aeff", [0, 0.02, 0], [7, 0.04, 7]),
        mesh("BackWall", "cube", "#1f2f57ff", [0, 4, 12], [40, 8, 0.5]),
        mesh("LeftWall", "cube", "#1f2f57ff", [-14, 4, 0], [0.5, 8, 30]),
        mesh("RightWall", "cube", "#1f2f57ff", [14, 4, 0], [0.5, 8, 30]),
        mesh("Stripe", "cube", "#fca311ff", [0, 1, 11.7], [40, 0.3, 0.1]),
        {"name": "Bollards", "position": [-10, 0, 11], "components": [
            {"type": "Builder", "fields": {"_blueprint": "templates/display/bollard.json", "_grid": [6, 1],
                                           "_offset": [4, 0]}}]},
        bike_ride(),
    ]})

def generate(writer):
    global W
    W = writer
    S.update(sprites())
    main_menu(); mode_select(); settings(); pause()
    level_selection("templates/screens/level_selection.json", "LevelSelection", "LevelControler", "GROUND PATROL")
    level_selection("templates/screens/chinock_level_selection.json", "ChinockLevelSelection", "ChinockModeController",
                    "CHINOOK MISSIONS")
    loading(); objectives(); garage(); daily_reward(); display_vehicles(); garage_scene()
    congratulations(); level_complete(); level_fail(); ad_loading()


if __name__ == "__main__":
    sys.exit(main(generate, "Writes the menu screens, their sprites, the display vehicles and the garage scene."))
