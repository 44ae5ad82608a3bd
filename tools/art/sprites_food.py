"""Gameplay things: tray and lid, barbecue, juices, fries, seasonings,
dispensers, dustbin, coins and particles, dish icons and checklist icons.

Each drawing is a function in its own natural coordinates, so that the dish
icons and the checklist icons can reuse it at a smaller scale.
"""

import math
import random

from svgkit import (P, c, f, g, ell, circ, rrect, poly, smooth, fill, line, part, shadow,
                    sparkle, star, sprite, scaled, gloss, text, SW)

# ================================================================ tray
TRAY_W, TRAY_H = 320, 200


def tray_open_d():
    s = []
    # handles at both ends
    for sx in (-1, 1):
        x = 160 + sx * 142
        s.append(part(rrect(x - 20, 104, 40, 40, 14), "steel1", "steel0", sh=(0, 4)))
        s.append(fill(rrect(x - 9, 116, 18, 14, 6), "steel0"))
    # body with a raised rim
    s.append(part(rrect(18, 70, 284, 116, 40), "steel2", "steel0", sh=(0, 12)))
    s.append(part(rrect(34, 80, 252, 86, 30), "steel3", "steel2", sh=(0, -8),
                  hl=[rrect(52, 90, 120, 10, 5)], light="steel4"))
    return "".join(s)


@sprite("tray_open", TRAY_W, TRAY_H, "gameplay_table")
def tray_open(w, h):
    return shadow(160, 182, 140, 14, 0.25) + tray_open_d()


def cloche_d():
    s = []
    # dome over the tray
    dome = ("M30,168 C30,70 90,26 160,26 C230,26 290,70 290,168Z")
    s.append(part(dome, "steel3", "steel1", sh=(-14, 0),
                  hl=[smooth([(76, 120), (86, 80), (118, 56), (132, 62), (104, 92), (92, 130)])],
                  light="steel4"))
    s.append(fill(smooth([(62, 150), (70, 120), (80, 140), (76, 160)]), "white", opacity=0.6))
    # rim band
    s.append(part(rrect(16, 156, 288, 30, 15), "steel2", "steel0", sh=(0, 7)))
    # knob
    s.append(part(rrect(150, 14, 20, 18, 4), "steel1", None, sw=3.5))
    s.append(part(ell(160, 14, 22, 12), "ember2", "ember1", sh=(0, 4), hl=[ell(154, 10, 7, 4)],
                  light="ember4"))
    return "".join(s)


@sprite("tray_lid", TRAY_W, TRAY_H, "gameplay_table")
def tray_lid(w, h):
    return cloche_d()


# ================================================================ barbecue
MEAT = {
    "raw": ("raw1", "raw0", "raw2"),
    "cooked": ("meat2", "meat1", "meat3"),
    "burnt": ("burnt1", "burnt0", "burnt2"),
}


def grill_marks(clip_d, cols, x0, x1, y0, y1, step=26, w=7):
    """Diagonal grill marks clipped to the meat."""
    s = []
    x = x0
    while x < x1:
        s.append(line(f"M{f(x)},{f(y1)} L{f(x + (y1 - y0) * 0.55)},{f(y0)}", cols, w, opacity=0.8))
        x += step
    return s


def chicken_leg(state):
    base, shade, light = MEAT[state]
    s = []
    # bone
    bone_c = "cream1" if state != "burnt" else "cream3"
    s.append(part(rrect(96, 47, 46, 16, 8), bone_c, "cream2", sh=(0, 4)))
    s.append(part(circ(144, 46, 11), bone_c, "cream2", sh=(0, 3)))
    s.append(part(circ(148, 64, 11), bone_c, "cream2", sh=(0, 3)))
    s.append(fill(rrect(100, 52, 40, 5, 2.5), "white", opacity=0.6))
    meat = smooth([(14, 58), (24, 26), (58, 12), (92, 26), (112, 46), (112, 66), (92, 84), (58, 98),
                   (24, 88)])
    extra = ""
    if state == "raw":
        extra += "".join(fill(circ(x, y, 3.5), "raw2", opacity=0.8)
                         for x, y in ((40, 40), (60, 30), (74, 50), (50, 62), (32, 70), (66, 76), (86, 40)))
    elif state == "cooked":
        extra += "".join(grill_marks(meat, "meat0", -20, 120, 10, 100, 24, 7))
        extra += fill(ell(44, 36, 18, 8), "meat3", opacity=0.8)
    else:
        extra += line("M30,60 L48,52 L56,64 L74,56", "coal0", 4)
        extra += line("M60,30 L70,40 L84,36", "coal0", 4)
        extra += "".join(fill(circ(x, y, 3), "ember2", opacity=0.9) for x, y in ((42, 74), (86, 62)))
    s.append(part(meat, base, shade, sh=(0, 10), hl=[ell(44, 34, 20, 9)] if state != "cooked" else None,
                  light=light, extra=extra))
    return "".join(s)


def pepper_topping():
    rng = random.Random(12)
    s = []
    for _ in range(30):
        x, y = rng.uniform(26, 100), rng.uniform(26, 86)
        if ((x - 62) / 44) ** 2 + ((y - 56) / 34) ** 2 > 1:
            continue
        s.append(fill(circ(x, y, rng.uniform(2.4, 3.8)), "coal0"))
    for _ in range(12):
        x, y = rng.uniform(30, 96), rng.uniform(30, 82)
        if ((x - 62) / 40) ** 2 + ((y - 56) / 30) ** 2 > 1:
            continue
        a = rng.uniform(0, 180)
        s.append(g(part(ell(0, 0, 7, 3.5), "green2", None, sw=2),
                   transform=f"translate({f(x)},{f(y)}) rotate({f(a)})"))
    return "".join(s)


def steak(state):
    base, shade, light = MEAT[state]
    fat = {"raw": ("raw3", "raw2"), "cooked": ("meat3", "meat2"), "burnt": ("burnt2", "burnt1")}[state]
    s = []
    # a ribeye-like comma shape, thick fat cap on the top left
    outer = smooth([(12, 58), (22, 24), (62, 8), (104, 18), (132, 14), (166, 30), (172, 64), (152, 98),
                    (112, 110), (66, 104), (26, 90)])
    s.append(part(outer, fat[0], fat[1], sh=(0, 8)))
    inner = smooth([(32, 60), (40, 36), (70, 26), (104, 34), (134, 30), (156, 44), (158, 68), (142, 90),
                    (110, 98), (66, 94), (38, 82)])
    extra = ""
    if state == "raw":
        extra += line("M56,50 Q80,40 96,56 Q110,70 132,62", "raw3", 4, opacity=0.9)
        extra += line("M60,76 Q76,68 92,80", "raw3", 3.5, opacity=0.9)
    elif state == "cooked":
        extra += "".join(grill_marks(inner, "meat0", 0, 160, 20, 100, 28, 8))
    else:
        extra += line("M52,60 L70,52 L80,66 L104,56 L118,66", "coal0", 4)
        extra += "".join(fill(circ(x, y, 3.2), "ember2") for x, y in ((64, 78), (122, 48), (96, 84)))
    s.append(part(inner, base, shade, sh=(0, 8), hl=[ell(70, 38, 22, 7)], light=light, extra=extra,
                  sw=3))
    return "".join(s)


def sausage(state):
    base, shade, light = MEAT[state]
    if state == "raw":
        base, shade, light = "raw1", "raw0", "raw2"
    elif state == "cooked":
        base, shade, light = "meat1", "meat0", "meat2"
    s = []
    # twisted ends
    for x, y in ((13, 30), (167, 30)):
        s.append(part(ell(x, y, 9, 7), shade, None, sw=3))
    body = smooth([(18, 32), (30, 10), (90, 14), (150, 10), (162, 32), (148, 58), (90, 52), (32, 58)])
    extra = ""
    if state == "cooked":
        extra = "".join(grill_marks(body, "meat0", 10, 170, 10, 60, 26, 7))
    elif state == "burnt":
        extra = line("M50,30 L66,40 L80,28 L98,40 L116,30", "coal0", 4)
        extra += fill(circ(130, 42, 3), "ember2")
    s.append(part(body, base, shade, sh=(0, 9), hl=[smooth([(40, 22), (90, 24), (134, 20), (134, 27),
                                                              (90, 31), (40, 29)])], light=light,
                  extra=extra))
    return "".join(s)


for _st in ("raw", "cooked", "burnt"):
    sprite(f"chicken_leg_{_st}", 160, 110, "barbecue")((lambda st: lambda w, h: chicken_leg(st))(_st))
    sprite(f"steak_{_st}", 180, 120, "barbecue")((lambda st: lambda w, h: steak(st))(_st))
    sprite(f"sausage_{_st}", 180, 70, "barbecue")((lambda st: lambda w, h: sausage(st))(_st))


@sprite("pepper_topping", 160, 110, "barbecue")
def _pepper_topping(w, h):
    return pepper_topping()


def coals(x0, y0, w, h, seed=2):
    rng = random.Random(seed)
    s = [fill(rrect(x0, y0, w, h, 12), "coal0")]
    s.append(fill(ell(x0 + w / 2, y0 + h / 2, w * 0.46, h * 0.42), "ember0", opacity=0.8))
    cols = ("ember1", "ember2", "ember3", "coal2", "ember2", "coal1")
    for j in range(3):
        for i in range(9):
            x = x0 + 18 + i * (w - 36) / 8 + rng.uniform(-5, 5)
            y = y0 + 16 + j * (h - 32) / 2 + rng.uniform(-3, 3)
            col = cols[rng.randrange(len(cols))]
            r = rng.uniform(11, 15)
            s.append(fill(circ(x, y, r), col))
            if col.startswith("ember"):
                s.append(fill(circ(x - r * 0.3, y - r * 0.3, r * 0.4), "ember4", opacity=0.8))
    return "".join(s)


def burner(body="coal1", body_d="coal0", trim="steel2", emblem=False):
    s = [shadow(150, 190, 140, 12, 0.25)]
    # legs
    for x in (40, 260):
        s.append(part(rrect(x - 8, 150, 16, 40, 5), "coal1", None, sw=3.5))
    # box
    s.append(part(rrect(10, 34, 280, 146, 22), body, body_d, sh=(0, 12)))
    # front panel with knobs
    s.append(part(rrect(22, 140, 256, 30, 12), body_d, None, sw=3))
    for x in (60, 240):
        s.append(part(circ(x, 155, 10), "steel3", "steel1", sh=(0, 3), sw=3))
        s.append(line(f"M{x},{149} L{x},{155}", "out", 3))
    if emblem:
        s.append(part(smooth([(150, 142), (160, 154), (158, 166), (150, 170), (142, 166), (140, 154)]),
                      "ember4", "ember3", sh=(0, 3), sw=3))
    # coal bed and grate
    s.append(coals(26, 46, 248, 88))
    for i in range(5):
        y = 60 + i * 15
        s.append(line(f"M28,{y} H272", "steel0", 6))
        s.append(line(f"M28,{y - 1.5} H272", trim, 2.5))
    s.append(line(rrect(26, 46, 248, 88, 12), "out", SW))
    return "".join(s)


@sprite("burner", 300, 200, "barbecue")
def _burner(w, h):
    return burner()


@sprite("burner_extra", 300, 200, "barbecue")
def _burner_extra(w, h):
    return burner("ember1", "ember0", "steel3", emblem=True)


# ================================================================ juices
GW, GH = 140, 220
G_TOP, G_BOT, G_IN_BOT = 58, 212, 198  # rim, outer bottom, inner floor
G_LIQ_TOP = 88
# The glass is drawn in a 140 x 220 frame and shipped at 5/7 of that size
# (0.5 x 0.79 world units), so it fits a tray and the juicer's recess.
GK = 100 / 140
GSW, GSH = 100, 158
GLASS_PIVOT = (0.5, round((GSH - G_IN_BOT * GK) / GSH, 4))


def glass_sprite(name, fn):
    sprite(name, GSW, GSH, "juices", pivot=GLASS_PIVOT)(lambda w, h: scaled(fn, GK, 0, 0, keep=1.0))


def glass_x(y, inner=False):
    """Half-width of the tapered tumbler at height y."""
    t = (y - G_TOP) / (G_BOT - G_TOP)
    hw = 56 - 12 * t
    return hw - (7 if inner else 0)


def glass_d():
    return poly([(70 - glass_x(G_TOP), G_TOP), (70 + glass_x(G_TOP), G_TOP),
                 (70 + glass_x(G_BOT), G_BOT - 4), (70 + glass_x(G_BOT) - 6, G_BOT),
                 (70 - glass_x(G_BOT) + 6, G_BOT), (70 - glass_x(G_BOT), G_BOT - 4)])


def liquid_d(top=G_LIQ_TOP):
    return smooth([(70 - glass_x(top, True), top), (70 + glass_x(top, True), top),
                   (70 + glass_x(G_IN_BOT, True), G_IN_BOT - 2), (70, G_IN_BOT + 1),
                   (70 - glass_x(G_IN_BOT, True), G_IN_BOT - 2)], tension=0.35)


def glass_empty():
    s = [fill(glass_d(), "#e8f6f8", opacity=0.5)]
    # thick base
    s.append(fill(poly([(70 - glass_x(G_IN_BOT, True), G_IN_BOT), (70 + glass_x(G_IN_BOT, True), G_IN_BOT),
                        (70 + glass_x(G_BOT) - 4, G_BOT - 2), (70 - glass_x(G_BOT) + 4, G_BOT - 2)]),
                  "#cfe9ee", opacity=0.8))
    s.append(fill(rrect(24, 76, 9, 100, 4.5), "white", opacity=0.75))
    s.append(fill(rrect(38, 76, 5, 50, 2.5), "white", opacity=0.6))
    s.append(line(glass_d(), "out", SW))
    s.append(fill(ell(70, G_TOP, glass_x(G_TOP), 6), "white", opacity=0.5))
    return "".join(s)


JUICE = {
    "apple": ("green3", "green2", "green4"),
    "orange": ("orange2", "orange1", "orange3"),
    "strawberry": ("red2", "red1", "red3"),
}


def juice_layer(kind):
    base, shade, light = JUICE[kind]
    d = liquid_d()
    extra = fill(ell(70, G_LIQ_TOP + 2, glass_x(G_LIQ_TOP, True), 7), light)
    extra += fill(rrect(26, 100, 8, 80, 4), "white", opacity=0.45)
    extra += "".join(fill(circ(x, y, r), "white", opacity=0.5)
                     for x, y, r in ((92, 130, 4), (84, 160, 3), (100, 170, 2.5), (60, 150, 3)))
    return part(d, base, shade, sh=(-8, 0), extra=extra, sw=0)


def apple(x=0, y=0, k=1.0):
    d = smooth([(x, y - 30 * k), (x + 26 * k, y - 40 * k), (x + 42 * k, y - 14 * k), (x + 36 * k, y + 22 * k),
                (x + 14 * k, y + 40 * k), (x, y + 34 * k), (x - 14 * k, y + 40 * k), (x - 36 * k, y + 22 * k),
                (x - 42 * k, y - 14 * k), (x - 26 * k, y - 40 * k)])
    s = part(d, "green2", "green1", sh=(0, 8 * k), hl=[ell(x - 20 * k, y - 18 * k, 9 * k, 13 * k)],
             light="green4")
    s += line(f"M{f(x)},{f(y - 30 * k)} Q{f(x + 2 * k)},{f(y - 46 * k)} {f(x + 8 * k)},{f(y - 52 * k)}",
              "wood0", 6 * k)
    s += part(smooth([(x + 6 * k, y - 44 * k), (x + 22 * k, y - 58 * k), (x + 34 * k, y - 52 * k),
                      (x + 20 * k, y - 40 * k)], tension=0.7), "green1", None, sw=3)
    return s


def orange_fruit(x=0, y=0, k=1.0):
    s = part(circ(x, y, 40 * k), "orange1", "orange0", sh=(0, 8 * k),
             hl=[ell(x - 16 * k, y - 16 * k, 11 * k, 8 * k)], light="orange3")
    s += "".join(fill(circ(x + dx * k, y + dy * k, 2 * k), "orange0", opacity=0.6)
                 for dx, dy in ((10, 6), (20, -8), (-6, 20), (16, 22), (-20, 8), (4, -22)))
    s += part(smooth([(x - 2 * k, y - 38 * k), (x + 14 * k, y - 52 * k), (x + 26 * k, y - 46 * k),
                      (x + 12 * k, y - 36 * k)], tension=0.7), "green2", "green1", sh=(0, 2), sw=3)
    s += fill(circ(x, y - 38 * k, 4 * k), "wood1")
    return s


def strawberry(x=0, y=0, k=1.0):
    d = smooth([(x, y - 32 * k), (x + 30 * k, y - 30 * k), (x + 38 * k, y - 8 * k), (x + 24 * k, y + 24 * k),
                (x, y + 44 * k), (x - 24 * k, y + 24 * k), (x - 38 * k, y - 8 * k), (x - 30 * k, y - 30 * k)])
    seeds = "".join(g(fill(ell(0, 0, 2.2 * k, 3.4 * k), "yellow2"),
                      transform=f"translate({f(x + dx * k)},{f(y + dy * k)})")
                    for dx, dy in ((-20, -12), (0, -16), (20, -12), (-12, 4), (10, 4), (-22, 10), (22, 8),
                                   (0, 20), (-10, 28), (10, 28), (0, 36)))
    s = part(d, "red1", "red0", sh=(0, 7 * k), hl=[ell(x - 18 * k, y - 14 * k, 7 * k, 11 * k)],
             light="red3", extra=seeds)
    leaves = []
    for a in (-60, -20, 20, 60, 0):
        leaves.append(g(part(ell(0, -12 * k, 8 * k, 15 * k), "green2", "green1", sh=(0, 2), sw=3),
                        transform=f"translate({f(x)},{f(y - 28 * k)}) rotate({a})"))
    s += "".join(leaves)
    return s


def ice_cube(x, y, sz, rot=0):
    d = rrect(-sz / 2, -sz / 2, sz, sz, sz * 0.22)
    body = part(d, "#e4f6fb", "#b4dce8", sh=(0, sz * 0.14), hl=[rrect(-sz * 0.32, -sz * 0.32, sz * 0.26, sz * 0.5, 4)],
                light="white", sw=3.5)
    return g(body, transform=f"translate({f(x)},{f(y)}) rotate({f(rot)})")


def straw(x0, y0, x1, y1, bend=(0, 0), w=12, col="ember1"):
    """A striped straw from (x0,y0) to a bend then to (x1,y1)."""
    bx, by = bend if bend != (0, 0) else (x0, y0 - 30)
    d = f"M{f(x0)},{f(y0)} L{f(bx)},{f(by)} L{f(x1)},{f(y1)}"
    s = line(d, "out", w + 7)
    s += line(d, "cream0", w)
    s += line(d, col, w, stroke_dasharray=f"{f(w * 0.9)} {f(w * 0.9)}", cap="butt")
    return s


def glass_fruit(kind):
    """The fruit garnish on the glass rim."""
    if kind == "apple":
        # an apple wedge with a slit resting on the rim
        d = "M76,64 A30,30 0 0 1 136,64 Z"
        s = part(d, "green2", "green1", sh=(0, 0), sw=3.5)
        s += fill("M82,64 A24,24 0 0 1 130,64 Z", "cream1")
        s += fill("M94,64 A12,13 0 0 1 118,64 Z", "cream2", opacity=0.8)
        s += line(d, "out", 3.5)
        return s
    if kind == "orange":
        s = part(circ(112, 56, 28), "orange1", "orange0", sh=(0, 4), sw=3.5)
        s += fill(circ(112, 56, 22), "cream1")
        s += fill(circ(112, 56, 19), "orange3")
        for i in range(8):
            a = math.radians(i * 45)
            s += line(f"M112,56 L{f(112 + 19 * math.cos(a))},{f(56 + 19 * math.sin(a))}", "cream1", 3)
        s += fill(circ(112, 56, 4), "cream1")
        # slit where it sits on the rim
        s += fill("M104,80 L112,56 L120,80Z", "#e8f6f8")
        return s
    return strawberry(110, 50, 0.62)


def glass_ice():
    return (ice_cube(52, 150, 34, -12) + ice_cube(88, 160, 32, 14) + ice_cube(70, 122, 30, 6))


def glass_straw():
    return straw(56, 180, 96, 4, bend=(60, 40), w=10)


glass_sprite("glass_empty", glass_empty)
for _k in JUICE:
    glass_sprite(f"juice_{_k}", (lambda k: lambda: juice_layer(k))(_k))
    glass_sprite(f"glass_fruit_{_k}", (lambda k: lambda: glass_fruit(k))(_k))
glass_sprite("glass_ice", glass_ice)
glass_sprite("glass_straw", glass_straw)


@sprite("fruit_apple", 100, 120, "juices")
def _fruit_apple(w, h):
    return apple(50, 64)


@sprite("fruit_orange", 100, 120, "juices")
def _fruit_orange(w, h):
    return orange_fruit(50, 66)


@sprite("fruit_strawberry", 100, 120, "juices")
def _fruit_strawberry(w, h):
    return strawberry(50, 62)


@sprite("ice_cubes", 110, 90, "juices")
def _ice_cubes(w, h):
    return ice_cube(36, 54, 40, -10) + ice_cube(74, 56, 38, 12) + ice_cube(56, 30, 34, 4)


@sprite("straw", 60, 170, "juices")
def _straw(w, h):
    return straw(22, 162, 44, 10, bend=(22, 50), w=12)


# Where a glass stands in the juicer, in sprite px from the top-left: the
# glass's pivot (its inner floor) goes here.
JUICER_SPOUT = (110, 292)


def juicer(body="ember2", body_d="ember1", accent="cream1", jar_fruit="orange"):
    s = [shadow(110, 334, 100, 9, 0.25)]
    # base with drip grid
    s.append(part(rrect(12, 288, 196, 44, 16), "steel2", "steel0", sh=(0, 10)))
    s.append(part(rrect(38, 288, 144, 12, 6), "steel1", None, sw=3))
    for x in range(50, 176, 16):
        s.append(line(f"M{x},290 V298", "steel0", 3))
    # column and head
    col = "M18,294 L18,130 C18,96 44,84 80,84 L140,84 C176,84 202,96 202,130 L202,294Z"
    s.append(part(col, body, body_d, sh=(-12, 0)))
    # tall recess where the glass stands
    s.append(part("M40,294 L40,170 C40,152 52,146 66,146 L154,146 C168,146 180,152 180,170 L180,294Z",
                  "coal2", "coal1", sh=(0, -10), sw=3.5))
    # spout
    s.append(part(poly([(96, 140), (124, 140), (119, 168), (101, 168)]), "steel3", "steel1", sh=(4, 0)))
    s.append(part(rrect(99, 164, 22, 10, 4), "steel2", None, sw=3))
    # dial and button
    s.append(part(circ(176, 114, 12), accent, "cream2", sh=(0, 3), sw=3.5))
    s.append(line("M176,105 L176,114", "out", 4))
    s.append(part(rrect(30, 106, 36, 16, 8), "green2", "green1", sh=(0, 4), sw=3.5))
    # stripe
    s.append(fill(rrect(20, 132, 180, 8, 0), accent, opacity=0.9))
    # jar on top with fruit inside
    jar = "M48,90 L38,22 C38,14 43,10 50,10 L170,10 C177,10 182,14 182,22 L172,90Z"
    s.append(part(jar, "#e8f6f8", "#cfe9ee", sh=(0, 0)))
    fruit = {"orange": orange_fruit, "apple": apple, "strawberry": strawberry}[jar_fruit]
    s.append(fruit(76, 64, 0.46) + fruit(114, 68, 0.46) + fruit(144, 58, 0.42) + fruit(98, 42, 0.4))
    s.append(fill(rrect(50, 20, 9, 62, 4.5), "white", opacity=0.6))
    s.append(line(jar, "out", SW))
    s.append(part(rrect(32, 4, 156, 16, 8), body_d, None, sw=3.5))
    return "".join(s)


@sprite("juicer", 220, 340, "juices")
def _juicer(w, h):
    return juicer()


@sprite("juicer_extra", 220, 340, "juices")
def _juicer_extra(w, h):
    return juicer("green2", "green1", "yellow2", "apple")


# ---------------------------------------------------------------- dispensers
def crate(fruit, n=5):
    s = [shadow(110, 146, 100, 8, 0.25)]
    # fruit heap first (behind the front board)
    spots = [(50, 62), (86, 56), (124, 58), (162, 62), (68, 38), (106, 34), (146, 40)]
    for x, y in spots:
        s.append(fruit(x, y + 10, 0.55))
    s.append(part(rrect(14, 70, 192, 72, 10), "wood3", "wood2", sh=(0, 10)))
    s.append(line("M14,106 H206", "wood1", 4))
    for x in (28, 192):
        s.append(fill(rrect(x - 6, 74, 12, 64, 4), "wood2"))
    s.append(part(rrect(80, 88, 60, 34, 8), "cream1", "cream2", sh=(0, 4), sw=3))
    s.append(scaled(lambda: fruit(0, 0, 1.0), 0.28, 110, 106))
    return "".join(s)


@sprite("crate_apple", 220, 150, "dispensers")
def _crate_apple(w, h):
    return crate(apple)


@sprite("crate_orange", 220, 150, "dispensers")
def _crate_orange(w, h):
    return crate(orange_fruit)


@sprite("crate_strawberry", 220, 150, "dispensers")
def _crate_strawberry(w, h):
    return crate(strawberry)


@sprite("ice_bucket", 180, 160, "dispensers")
def _ice_bucket(w, h):
    s = [shadow(90, 154, 76, 7, 0.25)]
    s.append(ice_cube(56, 52, 34, -14) + ice_cube(92, 44, 36, 8) + ice_cube(126, 54, 32, 18)
             + ice_cube(74, 30, 30, 4) + ice_cube(110, 26, 28, -8))
    body = "M22,62 L158,62 L144,148 C144,152 140,154 136,154 L44,154 C40,154 36,152 36,148Z"
    s.append(part(body, "steel2", "steel0", sh=(10, 0), hl=[rrect(44, 74, 12, 64, 6)], light="steel4"))
    s.append(part(rrect(14, 54, 152, 20, 10), "steel3", "steel1", sh=(0, 5)))
    for x in (16, 164):
        s.append(part(circ(x, 88, 9), "steel1", None, sw=3))
    return "".join(s)


@sprite("straw_cup", 130, 200, "dispensers")
def _straw_cup(w, h):
    s = [shadow(65, 194, 50, 6, 0.25)]
    for x0, x1, col in ((54, 34, "ember1"), (64, 62, "green1"), (74, 92, "orange1"), (60, 48, "ui_teal1"),
                        (70, 80, "ember1")):
        s.append(straw(x0, 120, x1, 14, bend=(x0, 110), w=9, col=col))
    cup = "M20,96 L110,96 L98,188 C98,192 94,194 90,194 L40,194 C36,194 32,192 32,188Z"
    stripes = "".join(fill(poly([(x, 90), (x + 14, 90), (x - 6, 200), (x - 20, 200)]), "ember1")
                      for x in (24, 56, 88, 120))
    s.append(part(cup, "cream0", "cream2", sh=(8, 0), extra=stripes))
    s.append(part(rrect(14, 88, 102, 18, 8), "cream1", "cream2", sh=(0, 4)))
    return "".join(s)


def ketchup_dollop(x=45, y=34, k=1.0):
    d = smooth([(x - 36 * k, y + 16 * k), (x - 30 * k, y - 4 * k), (x - 12 * k, y - 14 * k), (x + 2 * k, y - 26 * k),
                (x + 8 * k, y - 12 * k), (x + 28 * k, y - 6 * k), (x + 38 * k, y + 14 * k), (x, y + 24 * k)])
    return part(d, "red1", "red0", sh=(0, 6 * k), hl=[ell(x - 12 * k, y - 2 * k, 8 * k, 4 * k)], light="red3")


@sprite("sauce_bowl", 180, 110, "dispensers")
def _sauce_bowl(w, h):
    s = [shadow(90, 104, 80, 6, 0.25)]
    s.append(part(ell(90, 44, 80, 26), "red1", "red0", sh=(0, 0)))
    s.append(ketchup_dollop(90, 40, 0.9))
    bowl = "M10,44 C14,90 50,104 90,104 C130,104 166,90 170,44 Z"
    s.append(part(bowl, "cream0", "cream2", sh=(8, 0), hl=[ell(42, 64, 10, 14)], light="white"))
    s.append(line(ell(90, 44, 80, 22), "out", SW))
    s.append(line("M30,66 Q90,84 150,66", "ember1", 6, opacity=0.8))
    return "".join(s)


@sprite("ketchup_dollop", 90, 64, "dispensers")
def _ketchup_dollop(w, h):
    return ketchup_dollop(45, 34)


def bread_roll(x=55, y=36, k=1.0):
    d = smooth([(x - 46 * k, y + 14 * k), (x - 40 * k, y - 12 * k), (x - 10 * k, y - 26 * k),
                (x + 26 * k, y - 22 * k), (x + 46 * k, y - 2 * k), (x + 40 * k, y + 18 * k), (x, y + 24 * k)])
    extra = "".join(line(f"M{f(x + dx * k)},{f(y - 18 * k)} q{f(6 * k)},{f(14 * k)} {f(2 * k)},{f(28 * k)}",
                         "fry3", 5 * k) for dx in (-18, 0, 18))
    return part(d, "fry1", "fry0", sh=(0, 7 * k), hl=[ell(x - 20 * k, y - 10 * k, 12 * k, 5 * k)],
                light="fry3", extra=extra)


@sprite("bread_basket", 200, 130, "dispensers")
def _bread_basket(w, h):
    s = [shadow(100, 124, 90, 7, 0.25)]
    s.append(bread_roll(62, 52, 0.8) + bread_roll(132, 48, 0.8) + bread_roll(98, 34, 0.75))
    body = "M14,62 L186,62 L170,120 C168,124 164,126 160,126 L40,126 C36,126 32,124 30,120Z"
    weave = "".join(line(f"M{x},60 L{x - 8},128", "wood2", 5) for x in range(30, 200, 22))
    weave += line("M20,84 H182", "wood2", 5) + line("M26,106 H176", "wood2", 5)
    s.append(part(body, "wood3", "wood2", sh=(0, 8), extra=weave))
    s.append(part(rrect(8, 56, 184, 16, 8), "wood3", "wood1", sh=(0, 4)))
    return "".join(s)


@sprite("bread_roll", 110, 70, "dispensers")
def _bread_roll(w, h):
    return bread_roll(55, 38)


def lettuce_leaf(x=50, y=40, k=1.0, rot=0):
    pts = []
    for i in range(16):
        a = math.radians(i * 360 / 16)
        r = (36 if i % 2 == 0 else 30) * k
        pts.append((x + r * math.cos(a) * 1.2, y + r * math.sin(a) * 0.85))
    d = smooth(pts, tension=0.8)
    veins = line(f"M{f(x - 30 * k)},{f(y + 10 * k)} Q{f(x)},{f(y - 4 * k)} {f(x + 32 * k)},{f(y - 6 * k)}",
                 "green4", 4 * k)
    veins += line(f"M{f(x - 4 * k)},{f(y + 2 * k)} l{f(-8 * k)},{f(-16 * k)} M{f(x + 12 * k)},{f(y - 2 * k)}"
                  f" l{f(4 * k)},{f(16 * k)}", "green4", 3 * k)
    body = part(d, "green2", "green1", sh=(0, 6 * k), hl=[ell(x - 14 * k, y - 12 * k, 10 * k, 5 * k)],
                light="green3", extra=veins)
    return g(body, transform=f"rotate({rot},{f(x)},{f(y)})") if rot else body


@sprite("lettuce_bowl", 190, 120, "dispensers")
def _lettuce_bowl(w, h):
    s = [shadow(95, 114, 84, 6, 0.25)]
    s.append(lettuce_leaf(60, 44, 0.9, -14) + lettuce_leaf(128, 42, 0.9, 12) + lettuce_leaf(94, 30, 0.85, 4))
    bowl = "M10,52 C14,96 52,112 95,112 C138,112 176,96 180,52 Z"
    s.append(part(bowl, "ui_teal1", "ui_teal0", sh=(8, 0), hl=[ell(40, 70, 9, 14)], light="ui_teal2"))
    s.append(part(rrect(6, 46, 178, 14, 7), "ui_teal2", "ui_teal1", sh=(0, 3)))
    return "".join(s)


@sprite("lettuce_leaf", 100, 80, "dispensers")
def _lettuce_leaf(w, h):
    return lettuce_leaf(50, 40)


# ================================================================ fries
FRY = {
    "raw": ("#fbecc0", "#e6cf90", "#fff8de"),
    "cooked": ("fry2", "fry1", "fry3"),
    "burnt": ("burnt2", "burnt1", "#8a5e45"),
}


def fry_stick(x, y, length, rot, state, wdt=15):
    base, shade, light = FRY[state]
    d = rrect(-wdt / 2, -length / 2, wdt, length, 3)
    b = part(d, base, shade, sh=(3, 0), hl=[rrect(-wdt / 2 + 2, -length / 2 + 4, 3.5, length * 0.6, 1.5)],
             light=light, sw=3)
    return g(b, transform=f"translate({f(x)},{f(y)}) rotate({f(rot)})")


def fries_pile(state, cx=75, cy=60):
    """A neat heap of sticks: a flat bottom layer and a crossed top layer."""
    s = []
    layers = [(-40, 26, 86, 78), (-14, 28, 84, 96), (14, 26, 86, 84), (40, 24, 80, 100),
              (-28, 12, 80, 64), (2, 10, 84, 112), (28, 12, 80, 70), (-8, -2, 78, 58), (18, -4, 76, 122),
              (-36, 2, 66, 120), (40, 0, 62, 60)]
    for dx, dy, ln, rot in layers:
        s.append(fry_stick(cx + dx * 0.85, cy + dy, ln * 0.7, rot, state))
    if state == "burnt":
        for dx, dy, r in ((-10, -30, 9), (-2, -44, 11), (-10, -58, 12)):
            s.append(fill(circ(cx + dx, cy + dy, r), "coal3", opacity=0.6))
    return "".join(s)


for _st in FRY:
    sprite(f"fries_{_st}", 150, 110, "fries")((lambda st: lambda w, h: fries_pile(st))(_st))


def fries_box(cx=70, k=1.0):
    s = []
    # fries fanning out of the carton
    for i, (dx, ln, rot) in enumerate(((-36, 70, -14), (-22, 84, -8), (-8, 90, -2), (8, 88, 4), (22, 82, 10),
                                       (34, 70, 16), (-28, 64, -4), (0, 76, 0), (26, 66, 6))):
        s.append(fry_stick(cx + dx, 58 - (ln - 60) * 0.3, ln, rot, "cooked", 14))
    box = (f"M{cx - 52},70 L{cx + 52},70 L{cx + 40},150 C{cx + 39},154 {cx + 36},156 {cx + 32},156"
           f" L{cx - 32},156 C{cx - 36},156 {cx - 39},154 {cx - 40},150Z")
    dip = f"M{cx - 52},70 Q{cx},94 {cx + 52},70"
    s.append(part(box + "", "ember1", "ember0", sh=(8, 0), hl=[rrect(cx - 40, 90, 8, 50, 4)], light="red2"))
    s.append(fill(f"{dip} L{cx + 52},70Z", "ember1"))
    s.append(line(dip, "out", SW))
    # emblem: a small flame on a cream badge
    s.append(part(circ(cx, 120, 17), "cream1", "cream2", sh=(0, 3), sw=3))
    s.append(fill(smooth([(cx, 106), (cx + 9, 118), (cx + 8, 128), (cx, 133), (cx - 8, 128), (cx - 9, 118)]),
                  "ember2"))
    s.append(fill(smooth([(cx, 116), (cx + 4, 124), (cx, 130), (cx - 4, 124)]), "ember4"))
    return "".join(s)


def sprinkle(kind, cx=70):
    rng = random.Random({"salt": 1, "pepper": 2, "chili": 3}[kind])
    s = []
    for _ in range(22):
        x = cx + rng.uniform(-42, 42)
        y = rng.uniform(18, 66)
        if kind == "salt":
            sz = rng.uniform(5, 7)
            s.append(g(fill(rrect(-sz / 2, -sz / 2, sz, sz, 1.5), "white") +
                       line(rrect(-sz / 2, -sz / 2, sz, sz, 1.5), "steel1", 1.5),
                       transform=f"translate({f(x)},{f(y)}) rotate({f(rng.uniform(0, 90))})"))
        elif kind == "pepper":
            s.append(fill(circ(x, y, rng.uniform(2.8, 4)), "coal0"))
        else:
            s.append(g(part(poly([(-5, -3), (5, -4), (3, 4), (-4, 3)]), "ember1", None, sw=1.5),
                       transform=f"translate({f(x)},{f(y)}) rotate({f(rng.uniform(0, 90))})"))
    return "".join(s)


@sprite("fries_box", 140, 160, "fries")
def _fries_box(w, h):
    return fries_box()


for _k in ("salt", "pepper", "chili"):
    sprite(f"fries_{_k}_sprinkle", 140, 160, "fries")((lambda k: lambda w, h: sprinkle(k))(_k))


def fryer(body="steel2", body_d="steel0", panel="steel1"):
    s = [shadow(150, 214, 140, 9, 0.25)]
    s.append(part(rrect(10, 30, 280, 176, 22), body, body_d, sh=(0, 12)))
    # oil bath
    # deep amber oil, darker than the golden fries that sit in it
    s.append(part(rrect(28, 44, 244, 100, 16), "#b7661f", "#8a4516", sh=(0, -10),
                  hl=[rrect(48, 56, 90, 8, 4)], light="#d98a32"))
    rng = random.Random(5)
    for _ in range(10):
        x, y = rng.uniform(44, 256), rng.uniform(60, 132)
        s.append(fill(circ(x, y, rng.uniform(3, 6)), "#e9a34a", opacity=0.9))
    # wire basket in the oil
    s.append(fill(rrect(52, 56, 196, 78, 12), "#8a4516", opacity=0.35))
    for x in range(76, 240, 26):
        s.append(line(f"M{x},58 V132", "steel0", 2.5, opacity=0.45))
    for y in range(76, 132, 24):
        s.append(line(f"M54,{y} H246", "steel0", 2.5, opacity=0.45))
    s.append(line(rrect(52, 56, 196, 78, 12), "steel0", 5))
    s.append(line(rrect(52, 56, 196, 78, 12), "out", 2.5))
    # basket handle sticking forward
    s.append(line("M240,130 L266,176", "steel1", 10))
    s.append(part(rrect(256, 168, 30, 26, 8), "coal1", "coal0", sh=(0, 5)))
    # front panel
    s.append(part(rrect(24, 156, 216, 38, 12), panel, body_d, sh=(0, 6)))
    s.append(part(circ(56, 175, 11), "ember2", "ember1", sh=(0, 3), sw=3))
    s.append(part(rrect(82, 166, 88, 18, 9), "coal1", None, sw=3))
    s.append(fill(rrect(86, 170, 50, 10, 5), "ember4"))
    return "".join(s)


@sprite("fryer", 300, 220, "fries")
def _fryer(w, h):
    return fryer()


@sprite("fryer_extra", 300, 220, "fries")
def _fryer_extra(w, h):
    return fryer("ember2", "ember0", "ember1")


def potato(x, y, k=1.0, rot=0):
    d = smooth([(x - 30 * k, y), (x - 22 * k, y - 16 * k), (x + 4 * k, y - 20 * k), (x + 28 * k, y - 12 * k),
                (x + 32 * k, y + 6 * k), (x + 10 * k, y + 18 * k), (x - 20 * k, y + 16 * k)])
    eyes = "".join(fill(circ(x + dx * k, y + dy * k, 2.5 * k), "wood1") for dx, dy in ((-10, -4), (8, 6), (16, -6)))
    b = part(d, "wood4", "wood3", sh=(0, 5 * k), hl=[ell(x - 10 * k, y - 10 * k, 8 * k, 3 * k)], light="cream2",
             extra=eyes, sw=3.5)
    return g(b, transform=f"rotate({rot},{f(x)},{f(y)})") if rot else b


@sprite("fryer_maker", 200, 250, "fries")
def _fryer_maker(w, h):
    s = [shadow(100, 244, 88, 7, 0.25)]
    # hopper full of potatoes
    s.append(potato(64, 44, 0.9, -10) + potato(118, 40, 0.9, 12) + potato(150, 52, 0.8, -6)
             + potato(92, 26, 0.8, 4))
    hop = "M14,52 L186,52 L160,110 L40,110Z"
    s.append(part(hop, "steel2", "steel0", sh=(0, 8), hl=[poly([(30, 60), (50, 60), (56, 100), (46, 100)])],
                  light="steel4"))
    # body
    s.append(part(rrect(28, 104, 144, 136, 18), "ember1", "ember0", sh=(0, 10)))
    s.append(fill(rrect(36, 112, 128, 10, 5), "red2", opacity=0.8))
    # chute with a fries sign
    s.append(part(rrect(56, 176, 88, 50, 12), "coal1", "coal0", sh=(0, -6)))
    s.append(scaled(lambda: fries_box(0, 1.0), 0.26, 82, 180, keep=0.7))
    # big press button
    s.append(part(circ(100, 148, 22), "yellow1", "yellow0", sh=(0, 6), hl=[ell(92, 140, 8, 5)], light="yellow3"))
    return "".join(s)


# ---------------------------------------------------------------- seasoning bottles
@sprite("bottle_salt", 110, 220, "fries")
def _bottle_salt(w, h):
    s = [shadow(55, 214, 40, 5, 0.25)]
    body = smooth([(24, 92), (30, 70), (55, 62), (80, 70), (86, 92), (90, 170), (82, 206), (55, 212),
                   (28, 206), (20, 170)], tension=0.8)
    inner = "".join(fill(circ(x, y, 2.2), "steel2") for x, y in ((40, 150), (60, 160), (70, 136), (48, 180),
                                                                  (66, 190), (38, 120)))
    s.append(part(body, "cream0", "steel3", sh=(8, 0), hl=[rrect(30, 100, 9, 80, 4.5)], light="white",
                  extra=inner))
    # blue label band with a crystal mark
    s.append(part(rrect(20, 126, 70, 36, 6), "ui_teal1", "ui_teal0", sh=(0, 5), sw=3.5))
    s.append(fill(poly([(55, 132), (64, 144), (55, 156), (46, 144)]), "white"))
    # domed steel cap with holes
    s.append(part("M26,70 C26,36 84,36 84,70Z", "steel3", "steel1", sh=(6, 0)))
    s.append(part(rrect(22, 64, 66, 14, 6), "steel2", "steel0", sh=(0, 4)))
    for x, y in ((46, 52), (55, 46), (64, 52), (55, 58)):
        s.append(fill(circ(x, y, 2.6), "out"))
    return "".join(s)


@sprite("bottle_pepper", 110, 220, "fries")
def _bottle_pepper(w, h):
    s = [shadow(55, 214, 38, 5, 0.25)]
    # waisted grinder body
    body = smooth([(32, 72), (78, 72), (70, 110), (66, 140), (84, 184), (80, 210), (30, 210), (26, 184),
                   (44, 140), (40, 110)], tension=0.7)
    rings = line("M34,178 H76", "wood1", 5) + line("M40,104 H70", "wood1", 4)
    s.append(part(body, "coal2", "coal1", sh=(8, 0), hl=[rrect(36, 150, 7, 40, 3.5)], light="coal3",
                  extra=rings))
    s.append(part(rrect(28, 122, 54, 26, 6), "cream1", "cream2", sh=(0, 4), sw=3))
    s.append("".join(fill(circ(x, y, 3), "coal0") for x, y in ((44, 132), (55, 138), (66, 130), (50, 142), (62, 142))))
    # top knob
    s.append(part(rrect(30, 52, 50, 24, 10), "wood2", "wood1", sh=(0, 5)))
    s.append(part(circ(55, 40, 14), "wood2", "wood1", sh=(0, 4), hl=[ell(50, 35, 5, 3)], light="wood4"))
    return "".join(s)


@sprite("bottle_chili", 110, 220, "fries")
def _bottle_chili(w, h):
    s = [shadow(55, 214, 42, 5, 0.25)]
    body = smooth([(22, 96), (36, 80), (74, 80), (88, 96), (92, 190), (84, 210), (26, 210), (18, 190)],
                  tension=0.6)
    s.append(part(body, "ember1", "ember0", sh=(8, 0), hl=[rrect(28, 100, 9, 90, 4.5)], light="red2"))
    # label with a chili
    s.append(part(rrect(22, 128, 66, 48, 8), "cream1", "cream2", sh=(0, 4), sw=3))
    chili = smooth([(36, 146), (50, 140), (66, 142), (76, 150), (70, 160), (54, 164), (40, 160)], tension=0.7)
    s.append(part(chili, "red1", "red0", sh=(0, 3), sw=3))
    s.append(line("M36,146 Q30,140 32,134", "green1", 5))
    # cap and pointed nozzle
    s.append(part(rrect(30, 62, 50, 24, 8), "yellow1", "yellow0", sh=(0, 5)))
    s.append(part(poly([(44, 64), (66, 64), (58, 22), (52, 22)]), "yellow1", "yellow0", sh=(4, 0), sw=3.5))
    s.append(part(rrect(50, 14, 10, 12, 4), "ember1", None, sw=3))
    return "".join(s)


# ================================================================ the kitchen's quiet half
# What stands in the half of the kitchen a level does not use: closed crates, a prep table
# with a cutting board and a chalk menu board, a potted plant. Nothing on it looks like a
# station's food, so no one tries to pick it up.
@sprite("kitchen_props", 840, 380, "gameplay_table")
def _kitchen_props(w, h):
    s = [shadow(110, 366, 100, 9, 0.25), shadow(440, 368, 210, 9, 0.22), shadow(740, 368, 70, 8, 0.25)]
    # two closed crates, one on the other
    for x, y, cw, ch in ((20, 246, 180, 116), (38, 140, 146, 106)):
        lid = "".join(line(f"M{x + 8},{y + k}H{x + cw - 8}", "wood1", 4) for k in (ch // 3, 2 * ch // 3))
        s.append(part(rrect(x, y, cw, ch, 10), "wood3", "wood2", sh=(0, 9), extra=lid))
        for bx in (x + 16, x + cw - 16):
            s.append(fill(rrect(bx - 6, y + 6, 12, ch - 12, 4), "wood2"))
    # the prep table: top, legs and a shelf with a stack of plates
    for lx in (254, 610):
        s.append(part(rrect(lx, 214, 22, 152, 6), "steel2", "steel1", sh=(4, 0)))
    s.append(part(rrect(248, 318, 388, 16, 6), "steel2", "steel1", sh=(0, 4)))
    for k in range(3):
        s.append(part(ell(330, 306 - k * 9, 48, 10), "cream0", "cream2", sh=(0, 3), sw=3))
    s.append(part(rrect(232, 192, 420, 30, 10), "steel3", "steel1", sh=(0, 8),
                  hl=[rrect(250, 197, 200, 6, 3)], light="steel4"))
    # a cutting board with a knife on the table
    s.append(part(rrect(282, 168, 170, 28, 12), "wood4", "wood3", sh=(0, 6)))
    s.append(part(rrect(466, 178, 70, 12, 5), "steel3", "steel2", sh=(0, 3), sw=3))
    s.append(part(rrect(532, 176, 40, 16, 6), "coal2", "coal1", sh=(0, 3), sw=3))
    # the chalk menu board on its easel, lines of chalk for its writing
    s.append(line("M520,180 L546,40 M640,180 L614,40", "wood1", 10))
    board = "".join(line(f"M{x0},{y}H{x1}", "cream1", 5, opacity=0.85)
                    for x0, x1, y in ((536, 612, 74), (536, 596, 98), (536, 620, 122), (536, 588, 146)))
    board += fill(circ(616, 98, 7), "ember3", opacity=0.9) + fill(circ(600, 146, 7), "green3", opacity=0.9)
    s.append(part(rrect(520, 52, 120, 112, 10), "coal1", "coal0", sh=(0, 6), extra=board))
    s.append(line(rrect(520, 52, 120, 112, 10), "wood2", 7))
    # a potted plant
    for a, r in ((-60, 62), (-25, 70), (10, 66), (45, 60), (80, 52), (-95, 48)):
        t = math.radians(a - 90)
        cx, cy = 740 + r * 0.8 * math.cos(t), 250 + r * math.sin(t)
        s.append(g(part(ell(cx, cy, 22, 44), "green1", "green0", sh=(4, 0), sw=4),
                   transform=f"rotate({a},{f(cx)},{f(cy)})"))
    s.append(part("M682,262 H798 L784,362 C783,366 780,368 776,368 H704 C700,368 697,366 696,362Z",
                  "orange0", "ember0", sh=(6, 0), hl=[rrect(700, 276, 10, 60, 5)], light="orange2"))
    s.append(part(rrect(674, 250, 132, 24, 8), "orange1", "orange0", sh=(0, 5)))
    return "".join(s)


# ================================================================ bin, coins, particles
@sprite("dustbin", 180, 230, "gameplay_table")
def _dustbin(w, h):
    s = [shadow(90, 222, 72, 8, 0.28)]
    body = "M28,70 L152,70 L138,214 C138,219 134,222 128,222 L52,222 C46,222 42,219 42,214Z"
    ribs = "".join(fill(rrect(x, 86, 12, 120, 6), "green1", opacity=0.9) for x in (58, 84, 110))
    s.append(part(body, "green2", "green0", sh=(10, 0), extra=ribs))
    # recycling-free simple mark: a leaf
    s.append(part(smooth([(90, 120), (108, 128), (104, 150), (90, 158), (76, 150), (72, 128)]),
                  "cream1", "cream2", sh=(0, 3), sw=3))
    s.append(line("M90,126 L90,154", "green1", 3.5))
    # lid, slightly lifted
    s.append(g(part(rrect(16, 46, 148, 26, 12), "green1", "green0", sh=(0, 6))
               + part(rrect(72, 28, 36, 22, 10), "green0", None, sw=3.5)
               + fill(rrect(30, 50, 60, 7, 3.5), "green3", opacity=0.8), transform="rotate(-6 90 60)"))
    return "".join(s)


def coin(cx=40, cy=40, r=36):
    s = part(circ(cx, cy, r), "yellow1", "yellow0", sh=(0, r * 0.18))
    s += fill(circ(cx, cy - r * 0.06, r * 0.7), "yellow0", opacity=0.55)
    s += fill(circ(cx, cy - r * 0.1, r * 0.66), "yellow2")
    s += part(star(cx, cy - r * 0.08, r * 0.45, r * 0.2), "yellow1", "yellow0", sh=(0, r * 0.06), sw=3)
    s += fill(ell(cx - r * 0.42, cy - r * 0.42, r * 0.16, r * 0.1), "white", opacity=0.9,
              transform=f"rotate(-40 {f(cx - r * 0.42)} {f(cy - r * 0.42)})")
    return s


@sprite("coin", 80, 80, "gameplay_table")
def _coin(w, h):
    return coin()


@sprite("coin_sparkle", 48, 48, "particles")
def _coin_sparkle(w, h):
    return (fill(circ(24, 24, 14), "yellow2", opacity=0.35)
            + part("M24,2 Q27,21 46,24 Q27,27 24,46 Q21,27 2,24 Q21,21 24,2Z", "yellow3", None, sw=3,
                   out="yellow0"))


@sprite("money_note", 110, 64, "particles")
def _money_note(w, h):
    s = part(rrect(6, 6, 98, 52, 8), "green2", "green1", sh=(0, 5))
    s += line(rrect(14, 13, 82, 38, 5), "green4", 3)
    s += part(ell(55, 32, 16, 14), "green3", None, sw=3)
    s += coin(55, 32, 10)
    for x in (22, 88):
        s += fill(circ(x, 32, 5), "green4")
    return s


@sprite("particle_smoke", 72, 72, "particles")
def _particle_smoke(w, h):
    d = smooth([(10, 46), (12, 26), (30, 12), (50, 16), (62, 34), (58, 54), (38, 62), (20, 60)])
    return fill(d, "white", opacity=0.8) + fill(circ(28, 30, 10), "white", opacity=0.6)


@sprite("particle_drop", 36, 48, "particles")
def _particle_drop(w, h):
    d = "M18,4 C24,16 32,24 32,32 A14,14 0 0 1 4,32 C4,24 12,16 18,4Z"
    return part(d, "white", "#d9d9d9", sh=(-4, 0), sw=2.5, out="#b0b0b0") + fill(ell(13, 30, 3, 5), "white")


@sprite("particle_fruit_bit", 40, 40, "particles")
def _particle_fruit_bit(w, h):
    return part(smooth([(6, 20), (12, 6), (28, 4), (36, 18), (30, 34), (12, 34)]), "white", "#dcdcdc",
                sh=(0, 4), sw=2.5, out="#b0b0b0")


@sprite("particle_ember", 32, 32, "particles")
def _particle_ember(w, h):
    return fill(circ(16, 16, 14), "ember3", opacity=0.4) + fill(circ(16, 16, 8), "ember4") + fill(
        circ(14, 14, 3.5), "ember5")


# ================================================================ dish icons
ICON = 128


def plate(cx=64, cy=86, rx=56, ry=22):
    return part(ell(cx, cy, rx, ry), "cream0", "cream2", sh=(0, 6)) + line(ell(cx, cy - 2, rx * 0.72, ry * 0.6),
                                                                          "cream2", 3)


def dish_badge(kind):
    """A small round badge in the bottom-right corner telling salt, pepper, chili apart."""
    cx, cy = 100, 100
    s = part(circ(cx, cy, 20), {"salt": "ui_teal1", "pepper": "coal2", "chili": "cream0"}[kind],
             {"salt": "ui_teal0", "pepper": "coal1", "chili": "cream2"}[kind], sh=(0, 3), sw=3.5)
    if kind == "salt":
        s += fill(poly([(cx, cy - 10), (cx + 8, cy), (cx, cy + 10), (cx - 8, cy)]), "white")
    elif kind == "pepper":
        s += "".join(fill(circ(cx + dx, cy + dy, 3.5), "cream0") for dx, dy in ((-6, -4), (5, -6), (0, 5), (7, 5)))
    else:
        s += chili_pod(cx + 1, cy + 1, 0.8)
    return s


def juice_in_glass(kind):
    # The order the scene stacks them in: glass, juice, ice, straw, garnish.
    return glass_empty() + juice_layer(kind) + glass_ice() + glass_straw() + glass_fruit(kind)


def chili_pod(cx, cy, k=1.0):
    pod = smooth([(cx - 12 * k, cy - 6 * k), (cx + 2 * k, cy - 10 * k), (cx + 14 * k, cy - 4 * k),
                  (cx + 18 * k, cy + 10 * k), (cx + 8 * k, cy + 4 * k), (cx - 8 * k, cy + 4 * k)], tension=0.7)
    return (part(pod, "red1", "red0", sh=(0, 2 * k), sw=3)
            + line(f"M{f(cx - 11 * k)},{f(cy - 5 * k)} q{f(-6 * k)},{f(-2 * k)} {f(-6 * k)},{f(-9 * k)}", "green1", 4))


DISHES = {
    # Each dish as it is served: the leg with its ketchup, the steak on its lettuce, the sausage
    # in a bun with a line of ketchup.
    "dish_chicken_leg": lambda: plate() + scaled(lambda: chicken_leg("cooked"), 0.62, 4, 40)
    + scaled(lambda: ketchup_dollop(45, 34), 0.5, 76, 64, keep=0.9),
    "dish_steak": lambda: plate() + scaled(lambda: lettuce_leaf(50, 40, 1.0, -10), 0.62, 4, 48, keep=0.9)
    + scaled(lambda: steak("cooked"), 0.54, 22, 38),
    "dish_sausage": lambda: plate() + scaled(lambda: bread_roll(55, 36), 1.0, 9, 40)
    + scaled(lambda: sausage("cooked"), 0.6, 10, 44)
    + line("M30,72 q8,-8 16,0 t16,0 t16,0 t16,0", "red1", 6),
    "dish_apple_juice": lambda: scaled(lambda: juice_in_glass("apple"), 0.56, 14, 4)
    + scaled(lambda: apple(0, 0, 1.0), 0.5, 98, 100, keep=0.8),
    "dish_orange_juice": lambda: scaled(lambda: juice_in_glass("orange"), 0.56, 14, 4)
    + scaled(lambda: orange_fruit(0, 0, 1.0), 0.5, 98, 100, keep=0.8),
    "dish_strawberry_juice": lambda: scaled(lambda: juice_in_glass("strawberry"), 0.56, 14, 4)
    + scaled(lambda: strawberry(0, 0, 1.0), 0.5, 98, 100, keep=0.8),
    "dish_salty_fries": lambda: scaled(lambda: fries_box() + sprinkle("salt"), 0.74, 12, 4) + dish_badge("salt"),
    "dish_pepper_fries": lambda: scaled(lambda: fries_box() + sprinkle("pepper"), 0.74, 12, 4)
    + dish_badge("pepper"),
    "dish_spicy_fries": lambda: scaled(lambda: fries_box() + sprinkle("chili"), 0.74, 12, 4) + dish_badge("chili"),
}

for _n, _fn in DISHES.items():
    sprite(_n, ICON, ICON, "dish_icons")((lambda fn: lambda w, h: fn())(_fn))


# ================================================================ checklist line icons
LI = 64


def flame(cx, cy, k=1.0):
    outer = smooth([(cx, cy - 28 * k), (cx + 14 * k, cy - 10 * k), (cx + 20 * k, cy + 8 * k), (cx + 12 * k, cy + 24 * k),
                    (cx, cy + 28 * k), (cx - 12 * k, cy + 24 * k), (cx - 20 * k, cy + 8 * k), (cx - 10 * k, cy - 6 * k),
                    (cx - 6 * k, cy - 16 * k)])
    inner = smooth([(cx, cy - 4 * k), (cx + 9 * k, cy + 10 * k), (cx + 6 * k, cy + 22 * k), (cx, cy + 24 * k),
                    (cx - 6 * k, cy + 22 * k), (cx - 9 * k, cy + 10 * k)])
    return part(outer, "ember2", "ember1", sh=(0, 4 * k)) + fill(inner, "ember4")


def juicer_icon():
    s = part(rrect(14, 24, 36, 34, 8), "ember2", "ember1", sh=(-5, 0), sw=3)
    s += part(rrect(22, 40, 20, 18, 4), "coal2", None, sw=2.5)
    s += part("M18,26 L14,6 L50,6 L46,26Z", "#e8f6f8", None, sw=3)
    s += orange_fruit(32, 16, 0.2)
    s += part(rrect(29, 38, 6, 7, 2), "steel2", None, sw=2)
    s += fill("M32,46 C34,49 35,50 35,52 A3,3 0 0 1 29,52 C29,50 30,49 32,46Z", "orange1")
    return s


def pour_icon(bottle, kind):
    body = scaled(lambda: bottle(0, 0), 0.27, 0, 0, keep=0.7)
    s = f'<g transform="translate(40,6) rotate(35)">{body}</g>'
    col = {"salt": "white", "pepper": "coal0", "chili": "ember1"}[kind]
    for x, y in ((12, 40), (18, 48), (9, 54), (20, 58), (14, 60)):
        s += fill(circ(x, y, 2.6), col)
        s += line(circ(x, y, 2.6), "out", 1.2) if kind == "salt" else ""
    return s


LINES = {
    "line_grill": lambda: flame(32, 30, 0.95),
    "line_juicer": lambda: juicer_icon(),
    "line_fries": lambda: scaled(lambda: fries_box(), 0.38, 6, 2, keep=0.7),
    "line_salt": lambda: pour_icon(_bottle_salt, "salt"),
    "line_pepper": lambda: pour_icon(_bottle_pepper, "pepper"),
    "line_chili": lambda: pour_icon(_bottle_chili, "chili"),
    "line_straw": lambda: scaled(lambda: straw(22, 162, 44, 10, bend=(22, 50), w=12), 0.36, 20, 2, keep=0.7),
    "line_ice": lambda: scaled(lambda: ice_cube(36, 54, 40, -10) + ice_cube(74, 56, 38, 12)
                               + ice_cube(56, 30, 34, 4), 0.56, 1, 6, keep=0.7),
    "line_apple": lambda: apple(32, 36, 0.62),
    "line_orange": lambda: orange_fruit(32, 36, 0.62),
    "line_strawberry": lambda: strawberry(32, 30, 0.64),
    "line_ketchup": lambda: ketchup_dollop(32, 34, 0.8),
    "line_bread": lambda: bread_roll(32, 34, 0.6),
    "line_lettuce": lambda: lettuce_leaf(32, 32, 0.7),
    "line_chicken_leg": lambda: scaled(lambda: chicken_leg("cooked"), 0.38, 2, 12, keep=0.7),
    "line_steak": lambda: scaled(lambda: steak("cooked"), 0.34, 2, 12, keep=0.7),
    "line_sausage": lambda: scaled(lambda: sausage("cooked"), 0.34, 2, 20, keep=0.7),
}

for _n, _fn in LINES.items():
    sprite(_n, LI, LI, "line_icons")((lambda fn: lambda w, h: fn())(_fn))
