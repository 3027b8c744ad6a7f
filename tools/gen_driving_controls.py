#!/usr/bin/env python3
"""Writes the on-screen driving controls: their sprites, the controls canvas template with one
group per controller mode, and the parts of the two play screens as templates of their own: the
engine-start, restart, controller-mode and siren buttons, the minimap, the big map and the
heads-up display (tools/hud_widgets.py). The play screens themselves are hand-made and hold
these parts; nothing here edits them.

python3 tools/gen_driving_controls.py [--out DIR]   (default: the repository's content/)
tools/check_generated.py (a ctest) regenerates into a temporary folder and compares.
1920x1080 reference layout: the steering side bottom-left, the pedals bottom-right, the
engine button on the right edge between the pedals and the pause button."""
import math
import sys

import hud_widgets
from content_writer import Writer, cov, image, main, node, over, rect, ref, sd_box, sd_seg, stretch_rect, white

W = Writer()  # set by generate()

WHITE = "#ffffffff"
DIM = "#0b132b99"     # control backgrounds: dark, see-through
GOLD = "#fca311ff"
GREEN = "#2a9d8fff"
RED = "#e63946ff"


def write(rel, data):
    return W.json(rel, data)


# ------------------------------------------------------------------ sprites
def png(name, w, h, fn):
    """fn(x, y) -> (r, g, b, a) for pixel centres."""
    return W.sprite(name, w, h, fn)


def shape(name, kind, w, h, r, color):
    return W.shape(name, kind, w, h, r, color)




def chevron(x, y, cx, cy, s, left):
    """A bold chevron pointing left or right, size s around (cx, cy)."""
    k = -1 if left else 1
    tip = (cx + k * 0.45 * s, cy)
    d = min(sd_seg(x, y, cx - k * 0.25 * s, cy - 0.6 * s, *tip, 0.14 * s),
            sd_seg(x, y, cx - k * 0.25 * s, cy + 0.6 * s, *tip, 0.14 * s))
    return d


def drive_arrow(x, y, left):  # 192 px round button with a chevron
    c = 96
    disc = cov(math.hypot(x - c, y - c) - 92)
    ring = cov(abs(math.hypot(x - c, y - c) - 88) - 4)
    body = (11, 19, 43, int(150 * disc))
    mark = white(max(cov(chevron(x, y, c, c, 70, left)), 0.8 * ring))
    return over(mark, body)


def pedal(x, y, w, h, ridges):  # a pedal plate with grip ridges
    d = sd_box(x, y, w / 2, h / 2, w / 2 - 3, h / 2 - 3, 26)
    body = (11, 19, 43, int(160 * cov(d)))
    rim = cov(abs(d + 4) - 3.5)
    grip = 0.0
    top, bottom = 0.2 * h, 0.8 * h
    for i in range(ridges):
        ry = top + (bottom - top) * i / (ridges - 1)
        grip = max(grip, cov(sd_box(x, y, w / 2, ry, w * 0.3, 5, 5)))
    return over(white(max(rim * 0.9, grip * 0.85)), body)


def wheel(x, y):  # 400 px steering wheel seen from the driver's seat: rim, three spokes, hub
    c = 200
    r = math.hypot(x - c, y - c)
    disc = cov(r - 196)
    body = (11, 19, 43, int(110 * disc))
    rim = cov(abs(r - 170) - 24)
    edge = cov(abs(r - 170) - 26) - rim
    spokes = min(sd_seg(x, y, c, c, c - 150, c + 8, 14), sd_seg(x, y, c, c, c + 150, c + 8, 14),
                 sd_seg(x, y, c, c, c, c + 150, 14))
    hub = cov(r - 52)
    out = over((74, 82, 104, int(255 * rim)), body)
    out = over(white(0.9 * max(0.0, edge)), out)
    out = over((92, 100, 124, int(245 * cov(spokes))), out)
    out = over(white(0.35 * max(0.0, cov(spokes - 2.5) - cov(spokes + 1.0))), out)
    out = over((74, 82, 104, int(245 * hub)), out)
    return over(white(0.75 * cov(abs(r - 52) - 2.5)), out)


def wheel_rim(x, y):  # the rim alone, white: tinted and filled part-way to show the turn
    r = math.hypot(x - 200, y - 200)
    return white(cov(abs(r - 170) - 24))


def steering_icon(x, y):  # 96 px: a small steering wheel (the shortcut to the wheel mode)
    c = 48
    r = math.hypot(x - c, y - c)
    d = abs(r - 34) - 7
    d = min(d, r - 10)
    d = min(d, sd_seg(x, y, c, c, c - 30, c + 12, 5), sd_seg(x, y, c, c, c + 30, c + 12, 5), sd_seg(x, y, c, c, c, c + 34, 5))
    return white(cov(d))


def arrows_icon(x, y):  # 96 px: left and right arrows (the shortcut to the buttons mode)
    return white(cov(min(chevron(x, y, 26, 48, 34, True), chevron(x, y, 70, 48, 34, False))))


def sprites():
    s = {}
    s["left"] = png("DriveLeft", 192, 192, lambda x, y: drive_arrow(x, y, True))
    s["right"] = png("DriveRight", 192, 192, lambda x, y: drive_arrow(x, y, False))
    s["gas"] = png("PedalGas", 160, 240, lambda x, y: pedal(x, y, 160, 240, 5))
    s["brake"] = png("PedalBrake", 176, 176, lambda x, y: pedal(x, y, 176, 176, 3))
    s["wheel"] = png("SteeringWheel", 400, 400, wheel)
    s["rim"] = png("WheelRim", 400, 400, wheel_rim)
    s["steering"] = png("Steering", 96, 96, steering_icon)
    s["arrow"] = png("Arrow", 96, 96, arrows_icon)
    s["marker"] = shape("WheelMarker", "circle", 64, 64, 0, RED)
    s["track"] = shape("TiltTrack", "rounded", 512, 48, 24, "#0b132b")
    s["knob"] = shape("TiltKnob", "circle", 64, 64, 0, GOLD)
    s["round"] = shape("RoundButton", "circle", 128, 128, 0, WHITE)
    return s


S = {}  # the sprites' paths by role, set by generate()
HUD = {}  # the heads-up display's sprites, set by generate()


# ------------------------------------------------------------------ building blocks
rt = rect
stretch = stretch_rect


def img(color=WHITE, sprite=None, raycast=True, **extra):
    return image(color, sprite, raycast, **extra)


def txt(t, size=36, color=WHITE, bold=True):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": 4, "bold": bold,
            "color": color, "raycastTarget": False}}


def label(name, t, rect, size=36, color=WHITE):
    return node(name, [rect, txt(t, size, color)])


ROLES = {"Left": 0, "Right": 1, "Accelerate": 2, "Brake": 3, "Wheel": 4}


def drive_control(name, role, rect, sprite, children=None, capture=False):
    """An engine button carrying the package's touch input; it clicks like any button."""
    touch = {"type": "TouchInput", "fields": {"role": ROLES[role], "capture": capture}}
    return node(name, [rect, img(WHITE, sprite), {"type": "Button", "fields": {"onClick": []}}, touch], children)


# Bottom-left is the steering side, bottom-right the pedals, in every mode.
def left_button():
    return drive_control("Left", "Left", rt((0, 0), size=(220, 220), pos=(175, 170)), S["left"])


def right_button():
    return drive_control("Right", "Right", rt((0, 0), size=(220, 220), pos=(430, 170)), S["right"])


def gas(x=-170):
    return drive_control("Accelerate", "Accelerate", rt((1, 0), size=(190, 285), pos=(x, 215)), S["gas"],
                         [label("Label", "GAS", rt((0.5, 0), size=(190, 40), pos=(0, -24)), 28)])


def brake(anchor=(1, 0), x=-400):
    return drive_control("Brake", "Brake", rt(anchor, size=(190, 190), pos=(x, 165)), S["brake"],
                         [label("Label", "BRAKE", rt((0.5, 0), size=(190, 40), pos=(0, -24)), 28)])


# ------------------------------------------------------------------ the in-level walk-through
FADE = "#05091ab8"


def walk_through(steps, others=()):
    """The children of a controls group with its walk-through: steps are (button, instruction)
    in the order the player taps them. The walk-through's object comes first, then every
    button but the first, the fader (with the instruction on it) and the first button: so the
    fader stands at the index the step swap moves a tapped button to, and the next button
    takes the tapped one's place in front of it. `others` are drawn above it all."""
    text = {"name": "Text", "components": [rt((0, 0), (1, 1), (-60, 0)), txt(steps[0][1], 44)]}
    # Low, over the controls it names and under the turn hint's place below the clock.
    pill = node("Instruction", [rt((0.5, 0.5), size=(1240, 130), pos=(0, -100)), img("#1f2f57f0", None, False)], [
        node("Stripe", [rt((0, 0), (0, 1), (14, -36), (30, 0)), img(GOLD, raycast=False)]), text])
    fader = node("TutorialFader", [stretch(), img(FADE)], [pill], active=False)
    buttons = [b for b, _ in steps]
    walk = node("Tutorial", [{"type": "Tutorials_GP", "fields": {
        "btns": [ref(b) for b in buttons], "Fader": ref(fader), "Text": ref(text),
        "ButtonText": [t for _, t in steps]}}])
    return [walk] + buttons[1:] + [fader, buttons[0]] + list(others)


def touch_screen_group():
    return node("TouchScreen", [stretch()], walk_through([
        (left_button(), "LEFT steers to the left: tap it"),
        (right_button(), "RIGHT steers to the right: tap it"),
        (gas(), "GAS drives forward: tap it"),
        (brake(), "BRAKE slows down, and reverses once stopped: tap it")]))


def gyro_group():
    # The pedals wide apart so that the pointer standing in for the tilt has the middle.
    # Low and slim: the chase camera keeps the vehicle just above it.
    tilt = node("TiltDisplay", [rt((0.5, 0), size=(520, 40), pos=(0, 48)),
                                {"type": "TiltSteering", "fields": {"indicator": "TiltDisplay/Track/Knob", "indicatorRange": 235}}], [
        node("Track", [stretch(), img("#ffffff99", S["track"], False)], [
            node("Centre", [rt((0.5, 0.5), size=(6, 40)), img("#ffffff88", raycast=False)]),
            node("Knob", [rt((0.5, 0.5), size=(50, 50)), img(WHITE, S["knob"], False)]),
        ]),
    ])
    return node("Gyro", [stretch()], walk_through([
        (gas(), "Tilt to steer. GAS drives forward: tap it"),
        (brake((0, 0), 165), "BRAKE slows down, and reverses once stopped: tap it")], [tilt]), active=False)


def steering_wheel_group():
    wheel = drive_control("Wheel", "Wheel", rt((0, 0), size=(400, 400), pos=(265, 245)), S["wheel"], [
        node("Arc", [stretch(), img(GOLD, S["rim"], False, type=1, fillMethod=2, fillOrigin=2, fillAmount=0)]),
        node("Marker", [rt((0.5, 0.5), size=(60, 60), pos=(0, 170)), img(WHITE, S["marker"], False)]),
    ], capture=True)
    wheel["components"].append({"type": "SteeringWheel", "fields": {
        "maxAngle": 135, "returnSpeed": 540, "marker": "Wheel/Marker", "markerRadius": 170, "arc": "Wheel/Arc"}})
    # The wheel keeps its own colour while held: the arc and the marker show the turn.
    wheel["components"][3]["fields"]["heldColor"] = WHITE
    return node("SteeringWheel", [stretch()], walk_through([
        (wheel, "Turn the WHEEL to steer: tap it"),
        (gas(), "GAS drives forward: tap it"),
        (brake(), "BRAKE slows down, and reverses once stopped: tap it")]), active=False)


def controls_canvas():
    # The wheel first: the mode of a first level (the garage's first choice sets it), so its
    # walk-through is the first one a script's field checks find.
    groups = [steering_wheel_group(), touch_screen_group(), gyro_group()]
    for g in groups:
        for child in g.get("children", []):
            for c in child["components"]:
                f = c.get("fields", {})
                for k in ("indicator", "marker", "arc"):
                    if k in f:
                        f[k] = f"{g['name']}/{f[k]}"
    root = node("ControlsCanvas", [stretch(), {"type": "MobileControls", "fields": {
        "touchScreen": "TouchScreen", "gyro": "Gyro", "steeringWheel": "SteeringWheel"}}], groups)
    write("templates/controls/driving_controls.json", root)


# ------------------------------------------------------------------ the play screens' parts
# Each part below is a template of its own that the hand-made play screens hold. A part's
# buttons call nothing: the screen holding it wires them to its handler (an override), so one
# part serves both screens.
def engine_button():
    return node("StartEngine", [rt((1, 0.5), size=(190, 190), pos=(-150, 40)), img(GREEN, S["round"]),
                                {"type": "Button", "fields": {"onClick": []}},
                                {"type": "KeyShortcut", "fields": {"action": "play.engine"}}], [
        label("Label", "ENGINE", rt((0.5, 0.5), size=(190, 60), pos=(0, 14)), 34),
        label("Sub", "START / STOP", rt((0.5, 0.5), size=(190, 40), pos=(0, -30)), 22, "#ffffffcc"),
    ])


def controller_shortcut():
    return node("ControllerShortcut", [rt((1, 1), size=(120, 120), pos=(-90, -240)), img("#000000aa", S["round"]),
                                       {"type": "Button", "fields": {"onClick": []}}], [
        node("Icon", [rt((0.5, 0.5), size=(84, 84)), img(WHITE, S["steering"], False)]),
    ])


def siren_toggle():  # beside the shortcut; the screen registers its handler at start
    return node("SirenToggle", [rt((1, 1), size=(120, 120), pos=(-230, -240)), img("#000000aa", S["round"]),
                                {"type": "Button", "fields": {"onClick": []}},
                                {"type": "KeyShortcut", "fields": {"action": "play.siren"}}], [
        hud_widgets.siren_lit(HUD),
        label("Label", "SIREN", rt((0.5, 0.5), size=(120, 40)), 24),
    ])


def restart_button():
    """Starts the level again from the HUD, beside the pause button (a screen with more buttons
    in that corner moves it)."""
    return node("RestartButton", [rt((1, 1), size=(120, 120), pos=(-230, -90)), img("#000000aa", S["round"]),
                                  {"type": "Button", "fields": {"onClick": []}}], [
        label("Label", "RESTART", rt((0.5, 0.5), size=(120, 40)), 22),
    ])


# The city's premade top view (tools/make_city.py) and the world rectangle it covers.
TOP_VIEW = {"topView": "city/top_view.png", "worldMin": [-240, -500], "worldMax": [240, 500],
            "arrow": "city/map_arrow.png", "marker": "city/map_dot.json"}


def minimap():
    """The minimap in the top-left corner: a window onto the top view, turning with the vehicle;
    a tap opens the big map (the screen wires it)."""
    view = node("View", [rt((0, 0), (1, 1), (-14, -14)),
                         {"type": "MinimapRenderer", "fields": {**TOP_VIEW, "raycastTarget": False,
                                                                "defaultSize": 90, "routeWidth": 7,
                                                                "arrowSize": 34, "markerSize": 18}}])
    return node("MiniMap", [rt((0, 1), size=(360, 360), pos=(200, -200)), img("#141c28e6", None),
                            {"type": "Button", "fields": {"onClick": []}}], [view])


def big_map():
    """The full-screen map: the same top view, north up, panned and pinched; a button closes it.
    The screen gives the map its camera (the big map view) and wires the button."""
    view = node("Map", [stretch(),
                        {"type": "MinimapRenderer", "fields": {**TOP_VIEW, "raycastTarget": False, "routeWidth": 6,
                                                               "showTraffic": True,
                                                               "arrowSize": 40, "markerSize": 22}}])
    close = node("Close", [rt((1, 1), size=(120, 120), pos=(-90, -90)), img("#000000aa", S["round"]),
                           {"type": "Button", "fields": {"onClick": []}}], [
        label("Label", "X", rt((0.5, 0.5), size=(120, 120)), 56),
    ])
    hint = label("Hint", "Drag to move, pinch to zoom", rt((0.5, 0), size=(900, 60), pos=(0, 50)), 30, "#ffffffcc")
    return node("BigMap", [stretch(), img("#1d4f73ff", None)], [view, close, hint], active=False)


def big_map_view():
    """The big map's orthographic camera: only a window for the map, never enabled to draw."""
    return {"name": "BigMapView", "active": False, "rotation": [90, 0, 0], "components": [
        {"type": "Camera", "enabled": False, "fields": {"orthographic": True, "orthographicSize": 230}},
        {"type": "PinchZoom", "fields": {"cam": ".", "minCamSize": 40, "maxCamSize": 460, "zoomSpeed": 1}},
        {"type": "MinimapCamera", "fields": {"follow": ".", "rotate": False}},
    ]}


def screen_parts():
    write("templates/controls/start_engine.json", engine_button())
    write("templates/controls/restart_button.json", restart_button())
    write("templates/controls/controller_shortcut.json", controller_shortcut())
    write("templates/controls/siren_toggle.json", siren_toggle())
    write("templates/hud/mini_map.json", minimap())
    write("templates/hud/big_map.json", big_map())
    write("templates/hud/big_map_view.json", big_map_view())
    write("templates/hud/game_play_hud.json", hud_widgets.widgets(HUD, flying=True))
    write("templates/hud/bike_game_play_hud.json", hud_widgets.widgets(HUD, flying=False))


def generate(writer):
    global W
    W = writer
    S.update(sprites())
    HUD.update(hud_widgets.sprites(writer))
    controls_canvas()
    screen_parts()


if __name__ == "__main__":
    sys.exit(main(generate, __doc__.splitlines()[0]))
