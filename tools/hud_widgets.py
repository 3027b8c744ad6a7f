"""The heads-up display of the two play screens: the clock, the badge and ring counters, the
collector panel (fuel form and badge form), the turn-hint arrow with its three sprites, the
parking buttons, the siren's lit ring, the car's speedometer, the helicopter's altimeter and the
bike's speed display. tools/gen_driving_controls.py writes them as templates of their own,
which the hand-made play screens hold.

1920x1080 reference layout, kept clear of the driving and flight controls and the minimap:
the clock with the counters on either side at the top centre, the collector panel under it,
the turn hint with its distance under that (never over the vehicle), the parking buttons on the right between the siren and the
pedals, the speedometer (or the altimeter) at the bottom centre."""
import math

from content_writer import cov, image, node, over, rect, ref, sd_box, sd_seg, stretch_rect, white

WHITE = "#ffffffff"
INK = (11, 19, 43)          # the controls' dark blue
PANEL = "#0b132bcc"         # HUD backgrounds: dark, see-through
GOLD = "#fca311ff"
RED = "#e63946ff"
BLUE = "#3a86ffff"
GREEN = "#2ec4b6ff"


# ------------------------------------------------------------------ drawing


def tint(rgb, a):
    return tuple(rgb) + (int(round(255 * max(0.0, min(1.0, a)))),)


def sd_poly(px, py, pts):
    """Signed distance to a simple polygon (negative inside)."""
    d = min(sd_seg(px, py, *pts[i], *pts[(i + 1) % len(pts)], 0) for i in range(len(pts)))
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return -d if inside else d


def outlined(d, fill=(255, 255, 255), rim=INK, rim_width=7, shadow=4):
    """A white shape with a dark rim and a soft drop shadow, readable over sky and road alike."""
    body = tint(fill, cov(d))
    edge = tint(rim, 0.95 * cov(d - rim_width))
    soft = tint((0, 0, 0), 0.35 * max(0.0, min(1.0, (rim_width + shadow - d) / (2 * shadow))))
    return over(body, over(edge, soft))


def arrow_straight(x, y):  # 256 px: a bold arrow pointing up
    c = 128
    shaft = sd_box(x, y, c, 160, 26, 62, 6)
    head = sd_poly(x, y, [(c, 24), (c + 84, 118), (c - 84, 118)])
    return outlined(min(shaft, head))


def arrow_turn(x, y, left):  # 256 px: up from the bottom, then a quarter turn to the side
    k = -1 if left else 1
    r, oy = 54, 150            # the bend's radius and the height where it starts
    cx = 128 - k * 60          # the shaft stands off-centre so the whole bend fits
    ox = cx + k * r            # the bend's centre
    top = oy - r               # the height the arrow ends at
    up = min(sd_box(x, y, cx, 200, 26, 50, 6), sd_box(x, y, cx, 170, 26, 22, 0))
    ring = abs(math.hypot(x - ox, y - oy) - r) - 26
    quarter = ring if (y <= oy and (x - ox) * k <= 0) else 1e9
    tip = ox + k * 86
    side = sd_box(x, y, (ox + tip - k * 80) / 2, top, abs(tip - k * 80 - ox) / 2 + 2, 26, 0)
    head = sd_poly(x, y, [(tip, top), (tip - k * 80, top - 76), (tip - k * 80, top + 76)])
    return outlined(min(up, quarter, side, head))


def star(x, y, cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return sd_poly(x, y, pts)


def badge_icon(x, y):  # 96 px: a gold police star with a dark rim
    d = star(x, y, 48, 50, 44, 20)
    body = tint((252, 163, 17), cov(d))
    rim = tint(INK, cov(d - 4))
    dot = tint((255, 240, 200), cov(math.hypot(x - 48, y - 50) - 8))
    return over(dot, over(body, rim))


def ring_icon(x, y):  # 96 px: a flying ring, an orange hoop seen slightly from the side
    dx, dy = (x - 48) / 42, (y - 48) / 30
    r = math.hypot(dx, dy)
    d = (abs(r - 0.82) - 0.16) * 32
    body = tint((255, 140, 40), cov(d))
    rim = tint(INK, cov(d - 3))
    return over(body, rim)


def pump_icon(x, y):  # 96 px: a fuel pump with its hose
    d = min(sd_box(x, y, 38, 54, 20, 32, 5), sd_box(x, y, 38, 90, 28, 4, 2))
    window = sd_box(x, y, 38, 38, 12, 10, 2)
    hose = min(sd_seg(x, y, 58, 40, 72, 40, 4), sd_seg(x, y, 72, 40, 78, 70, 4), sd_seg(x, y, 78, 70, 70, 80, 4))
    body = white(cov(min(d, hose)))
    return over(tint(INK, cov(window)), body)


def panel_bg(x, y, w, h, rim):  # a rounded HUD panel with a coloured rim
    d = sd_box(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 26)
    body = tint(INK, 0.78 * cov(d))
    edge = tint(rim, cov(abs(d + 4) - 3))
    return over(edge, body)


# The speedometer: a 270 degree dial with its gap at the bottom.
SWEEP = 270


def dial_angle(x, y, c):
    """Angle of (x, y) round the centre, 0 at the bottom, growing clockwise on screen, degrees."""
    return math.degrees(math.atan2(-(x - c), y - c)) % 360


def dial_face(x, y):  # 320 px: the face with ticks every 10 % and a light rim
    c, r = 160, math.hypot(x - 160, y - 160)
    body = tint(INK, 0.8 * cov(r - 156))
    rim = white(0.8 * cov(abs(r - 153) - 2.5))
    a = dial_angle(x, y, c)
    gap = (360 - SWEEP) / 2
    tick = 0.0
    if gap <= a <= 360 - gap:
        step = SWEEP / 10
        off = (a - gap) % step
        near = min(off, step - off) * math.pi / 180 * r  # arc distance to the nearest tick, px
        major = round((a - gap) / step) % 5 == 0
        if (114 if major else 122) < r < 138:
            tick = cov(near - (3.0 if major else 1.6))
    return over(white(0.9 * tick), over(rim, body))


def dial_arc(x, y):  # 320 px: the lit band, white (tinted), drawn only over the dial's sweep
    c = 160
    r = math.hypot(x - c, y - c)
    a = dial_angle(x, y, c)
    gap = (360 - SWEEP) / 2
    if not gap <= a <= 360 - gap:
        return (255, 255, 255, 0)
    return white(cov(abs(r - 146) - 7))


def needle(x, y):  # 320 px: a red pointer on the outer ring only, clear of the number inside
    c = 160
    d = sd_poly(x, y, [(c - 11, c - 82), (c, 30), (c + 11, c - 82)])
    return over(tint((230, 57, 70), cov(d)), tint((0, 0, 0), 0.35 * cov(d - 3)))


def button_rim(x, y):  # 128 px: a white ring for round buttons
    return white(cov(abs(math.hypot(x - 64, y - 64) - 59) - 3))


def siren_ring(x, y):  # 128 px: the siren button's lit ring, red on the left, blue on the right
    r = math.hypot(x - 64, y - 64)
    a = cov(abs(r - 58) - 5)
    glow = 0.45 * max(0.0, 1 - abs(r - 58) / 14)
    rgb = (230, 57, 70) if x < 64 else (58, 134, 255)
    return tint(rgb, max(a, glow))


def sprites(W):
    s = {}
    s["straight"] = W.sprite("TurnStraight", 256, 256, arrow_straight)
    s["left"] = W.sprite("TurnLeft", 256, 256, lambda x, y: arrow_turn(x, y, True))
    s["right"] = W.sprite("TurnRight", 256, 256, lambda x, y: arrow_turn(x, y, False))
    s["badge"] = W.sprite("HudBadge", 96, 96, badge_icon)
    s["ring"] = W.sprite("HudRing", 96, 96, ring_icon)
    s["pump"] = W.sprite("HudPump", 96, 96, pump_icon)
    s["collector"] = W.sprite("CollectorBg", 560, 112, lambda x, y: panel_bg(x, y, 560, 112, (252, 163, 17)))
    s["fuel_bg"] = W.sprite("FuelBG", 560, 112, lambda x, y: panel_bg(x, y, 560, 112, (46, 196, 182)))
    s["dial"] = W.sprite("SpeedDial", 320, 320, dial_face)
    s["arc"] = W.sprite("SpeedArc", 320, 320, dial_arc)
    s["needle"] = W.sprite("SpeedNeedle", 320, 320, needle)
    s["siren"] = W.sprite("SirenLit", 128, 128, siren_ring)
    s["rim"] = W.sprite("HudButtonRim", 128, 128, button_rim)
    s["pill"] = W.shape("HudPill", "rounded", 256, 96, 40, WHITE)
    s["round"] = W.shape("HudRound", "circle", 128, 128, 0, WHITE)
    s["bar"] = W.shape("HudBar", "rounded", 256, 32, 12, WHITE)
    return s


# ------------------------------------------------------------------ building blocks
rt = rect
stretch = stretch_rect


def img(color=WHITE, sprite=None, raycast=False, **extra):
    return image(color, sprite, raycast, **extra)


def txt(t, size=36, color=WHITE, align=4, bold=True):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": align, "bold": bold,
            "wrap": False, "color": color, "raycastTarget": False}}


def label(name, t, rect, size=36, color=WHITE, align=4):
    return node(name, [rect, txt(t, size, color, align)])


TOP = (0.5, 1)
BOTTOM = (0.5, 0)
RIGHT = (1, 0.5)
MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 3, 4, 5


# ------------------------------------------------------------------ the widgets
# Each widget returns its root node; the nodes a play screen binds stand in `parts`.
def clock(S):
    """The level's clock: minutes, a colon, seconds. The clock writes the two numbers."""
    mins = label("Min", "0", rt((0.5, 0.5), size=(90, 84), pos=(-62, 0)), 54, align=MIDDLE_RIGHT)
    secs = label("Sec", "0", rt((0.5, 0.5), size=(90, 84), pos=(62, 0)), 54, align=MIDDLE_LEFT)
    return node("Clock", [rt(TOP, size=(250, 84), pos=(0, -62)), img(PANEL, S["pill"]),
                          {"type": "Clock", "fields": {"timermin": ref(mins), "timersec": ref(secs)}}], [
        mins, label("Colon", ":", rt((0.5, 0.5), size=(30, 84), pos=(0, 4)), 54), secs,
    ])


def counter(S, name, icon, x, zone_tag=None, flying=False):
    """A counter beside the clock: an icon and the number, shown only where it means something."""
    count = label("Count", "0", rt((0, 0.5), size=(110, 84), pos=(145, 0)), 54, align=MIDDLE_LEFT)
    panel = node("Panel", [stretch(), img(PANEL, S["pill"])], [
        node("Icon", [rt((0, 0.5), size=(64, 64), pos=(52, 0)), img(WHITE, icon)]), count,
    ])
    fields = {"panel": ref(panel), "count": ref(count), "whileFlying": flying}
    if zone_tag or flying:
        # The count with its total ("3/6") beside the pill, on its outer side: under it, the
        # objective banner below the clock touched it.
        side = -1 if x < 0 else 1
        total = label("Total", "0/0", rt((0.5 + 0.5 * side, 0.5), size=(120, 60), pos=(side * 70, 0)), 40)
        panel["children"].append(total)
        fields["total"] = ref(total)
        if zone_tag:
            fields["zoneTag"] = zone_tag
    return node(name, [rt(TOP, size=(210, 84), pos=(x, -62)), {"type": "CounterPanel", "fields": fields}], [panel])


def collector(S):
    """The collector panel, hidden until the screen shows it: child 0 is its fuel form (the fuel
    gauge), child 1 its badge form, the one shown unless the screen switches to fuel."""
    fill = node("Fill", [stretch(), img(GREEN, S["bar"], type=1, fillMethod=0, fillOrigin=0, fillAmount=1)])
    litres = label("Litres", "100 L", rt((1, 0.5), size=(160, 50), pos=(-145, 22)), 32, align=MIDDLE_RIGHT)
    gauge = node("Gauge", [stretch()], [
        node("Track", [rt((0, 0.5), size=(330, 30), pos=(165, -20), pivot=(0, 0.5)), img("#ffffff33", S["bar"])], [fill]),
        litres,
    ])
    fuel = node("FuelForm", [stretch(), {"type": "FuelGauge", "fields": {
        "panel": ref(gauge), "bar": ref(fill), "fuelText": ref(litres)}}], [
        node("Icon", [rt((0, 0.5), size=(72, 72), pos=(60, 0)), img(WHITE, S["pump"])]),
        label("Title", "FUEL", rt((0, 0.5), size=(120, 50), pos=(225, 22)), 32, align=MIDDLE_LEFT),
        gauge,
    ], active=False)
    badges = node("BadgeForm", [stretch()], [
        node("Icon", [rt((0, 0.5), size=(72, 72), pos=(60, 0)), img(WHITE, S["badge"])]),
        label("Title", "COLLECT THE BADGES", rt((0, 0.5), size=(440, 60), pos=(335, 0)), 32, align=MIDDLE_LEFT),
    ])
    return node("Collector_Bg", [rt(TOP, size=(560, 112), pos=(0, -172)), img(WHITE, S["collector"])],
                [fuel, badges], active=False)


def direction_arrow(S):
    """The turn hint at the top centre, under the clock and the badge or fuel panel, clear of the
    vehicle: the screen gives its image the hint's sprite; beside it, the metres to the turn."""
    distance = label("Distance", "", rt((1, 0.5), size=(220, 70), pos=(20 + 110, 0)), 46, align=MIDDLE_LEFT)
    return node("DirectionArrow", [rt(TOP, size=(140, 140), pos=(0, -300)),
                                   {"type": "TurnDistance", "fields": {"distanceText": ref(distance)}}], [
        node("Icon", [stretch(), img(WHITE, S["straight"])]),
        distance,
    ], active=False)


def parking_button(S, name, x, sign, caption, color):
    """Hidden until the vehicle stands in the finish zone; a press completes the level (the
    screen holding the HUD wires the press to its handler)."""
    return node(name, [rt(RIGHT, size=(210, 210), pos=(x, 170)), img(color, S["round"], True),
                       {"type": "Button", "fields": {"onClick": []}},
                       {"type": "KeyShortcut", "fields": {"action": "play.park"}}], [
        node("Rim", [rt((0.5, 0.5), size=(210, 210)), img(WHITE, S["rim"])]),
        label("Sign", sign, rt((0.5, 0.5), size=(210, 120), pos=(0, 18)), 96),
        label("Caption", caption, rt((0.5, 0.5), size=(210, 44), pos=(0, -60)), 30),
    ], active=False)


def speedometer(S):
    """The car and truck dial at the bottom centre; hidden while no car or truck is driven."""
    arc = node("Arc", [stretch(), img(GOLD, S["arc"], type=1, fillMethod=2, fillOrigin=0, fillAmount=0.125)])
    pointer = node("Needle", [stretch(), img(WHITE, S["needle"])])
    speed = label("Speed", "0", rt((0.5, 0.5), size=(150, 76), pos=(0, 8)), 68)
    dial = node("Dial", [stretch(), img(WHITE, S["dial"])], [
        arc, pointer, speed, label("Unit", "km/h", rt((0.5, 0.5), size=(150, 36), pos=(0, -44)), 28, "#ffffffcc"),
    ])
    return node("Speedometer", [rt(BOTTOM, size=(260, 260), pos=(0, 215)), {"type": "Speedometer", "fields": {
        "panel": ref(dial), "speedText": ref(speed), "arc": ref(arc), "needle": ref(pointer)}}], [dial])


def altimeter(S):
    """The helicopter's height and climb rate at the bottom centre, between the flight sticks."""
    fill = node("Fill", [stretch(), img(GREEN, S["bar"], type=1, fillMethod=1, fillOrigin=0, fillAmount=0)])
    height = label("Height", "0", rt((0.5, 0.5), size=(170, 80), pos=(-5, 22)), 64, align=MIDDLE_RIGHT)
    climb = label("Climb", "0.0 m/s", rt((0.5, 0.5), size=(250, 40), pos=(20, -40)), 30, "#ffffffdd")
    airspeed = label("Airspeed", "0 km/h", rt((0.5, 0.5), size=(250, 40), pos=(20, -82)), 30, "#ffffffdd")
    panel = node("Panel", [stretch(), img(PANEL, S["pill"])], [
        node("Track", [rt((0, 0.5), size=(26, 190), pos=(40, 0)), img("#ffffff33", S["bar"])], [fill]),
        label("Caption", "ALTITUDE", rt((0.5, 0.5), size=(250, 36), pos=(20, 80)), 26, "#ffffffcc"),
        height,
        label("Unit", "m", rt((0.5, 0.5), size=(60, 80), pos=(110, 14)), 36, align=MIDDLE_LEFT),
        climb,
        airspeed,
    ])
    return node("Altimeter", [rt(BOTTOM, size=(330, 230), pos=(0, 225)), {"type": "Altimeter", "fields": {
        "panel": ref(panel), "heightText": ref(height), "climbText": ref(climb), "speedText": ref(airspeed),
        "bar": ref(fill), "fullScale": 150}}], [panel])


def bike_speed(S):
    """The bike's own speed display (its label reads like "42 Kmh") on a round plate."""
    # Within the round plate's width at its middle, "140 Kmh" too.
    speed = label("Speed", "0 Kmh", rt((0.5, 0.5), size=(190, 80), pos=(0, 0)), 44)
    speed["components"][1]["fields"].update({"bestFit": True, "minFontSize": 28})
    return node("BikeSpeed", [rt(BOTTOM, size=(240, 240), pos=(0, 205)), img(PANEL, S["round"]),
                              {"type": "BikeSpeedometer", "fields": {"speedLabel": ref(speed)}}], [speed])


def road_notice(S):
    """A word under the clock when needed: turn back at the map's edge, the reset key when stuck."""
    text = label("Notice", "", rt((0.5, 0.5), size=(680, 70), pos=(0, 0)), 38)
    panel = node("Panel", [rt((0.5, 0.5), size=(720, 84)), img(PANEL, S["pill"])], [text], active=False)
    return node("RoadNotice", [rt(TOP, size=(720, 84), pos=(0, -290)),
                               {"type": "RoadNotice", "fields": {"panel": ref(panel), "noticeText": ref(text)}}], [panel])


def reset_fade():
    """The reset's fade to black and back, behind the other widgets: the world goes dark, the HUD
    stays readable."""
    cover = node("Cover", [stretch(), img("#000000ff")], active=False)
    return node("ResetFade", [stretch(), {"type": "ResetFade", "fields": {"cover": ref(cover)}}], [cover])


def siren_lit(S):
    return node("Lit", [stretch(), img(WHITE, S["siren"])], active=False)


def widgets(S, flying):
    """The HUD of a play screen: one root over the whole screen that fades out while the game is
    paused. `flying`: the car screen's, which also flies the helicopter (the ring counter, the
    collector panel, the landing button, the speedometer and the altimeter); else the bike's."""
    arrow = direction_arrow(S)
    park = parking_button(S, "Parking_btn", -430, "P", "PARK", BLUE)
    nodes = [reset_fade(), clock(S), counter(S, "BadgeCounter", S["badge"], -262, zone_tag="Badge"), road_notice(S)]
    if flying:
        chinook = parking_button(S, "ChinookParking_btn", -660, "H", "LAND", BLUE)
        nodes += [counter(S, "RingCounter", S["ring"], 262, flying=True), collector(S), arrow, chinook, park,
                  speedometer(S), altimeter(S)]
    else:
        nodes += [arrow, park, bike_speed(S)]
    return node("Hud", [stretch(), {"type": "CanvasGroup"}, {"type": "HideWhilePaused"}], nodes)
