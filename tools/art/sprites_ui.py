"""User interface: status bar, bars, buttons, level buttons, panels (9-slice),
tutorial arrow and panel, shop icons, pop-up frames, test adverts, logo, icon.

UI sprites are made at 2 texture px per reference px (a 90 px button on the
960 x 640 reference canvas is 180 px here). Borders are in texture px.
"""

import math

from svgkit import (P, c, f, g, ell, circ, rrect, poly, smooth, fill, line, part, shadow,
                    sparkle, star, sprite, scaled, gloss, text, lingrad, SW)
import sprites_food as food
import sprites_people as people

UI_OUT = 5.0  # UI shapes carry a slightly heavier outline than the world

BTN = {
    "green": ("ui_green0", "ui_green1", "ui_green2"),
    "orange": ("ui_or0", "ui_or1", "ui_or2"),
    "red": ("ui_red0", "ui_red1", "ui_red2"),
    "teal": ("ui_teal0", "ui_teal1", "ui_teal2"),
    "yellow": ("yellow0", "yellow1", "yellow2"),
    "grey": ("coal2", "coal3", "#a79fa2"),
}


# ---------------------------------------------------------------- button bases
def round_base(cx, cy, r, col):
    d0, d1, d2 = BTN[col]
    s = [fill(circ(cx, cy + 8, r), "out", opacity=0.25)]
    s.append(fill(circ(cx, cy + 5, r), d0))
    body = circ(cx, cy, r - 2)
    s.append(part(body, d1, d0, sh=(0, 10), sw=0))
    # top light cap and a glossy streak
    cid = "rb" + str(int(cx)) + str(int(r))
    s.append(f'<clipPath id="{cid}"><path d="{body}"/></clipPath>')
    s.append(g(fill(ell(cx, cy - r * 0.42, r * 0.8, r * 0.5), d2, opacity=0.8), clip=cid))
    s.append(fill(ell(cx - r * 0.42, cy - r * 0.5, r * 0.2, r * 0.11), "white", opacity=0.7,
                  transform=f"rotate(-35 {f(cx - r * 0.42)} {f(cy - r * 0.5)})"))
    s.append(line(circ(cx, cy + 2, r), "out", UI_OUT))
    return "".join(s)


def rect_base(x, y, w, h, col, r=None):
    d0, d1, d2 = BTN[col]
    r = h * 0.32 if r is None else r
    s = [fill(rrect(x, y + 8, w, h - 8, r), "out", opacity=0.25)]
    s.append(fill(rrect(x, y + 4, w, h - 8, r), d0))
    body = rrect(x, y, w, h - 10, r)
    s.append(fill(body, d1))
    s.append(fill(rrect(x + 10, y + 8, w - 20, (h - 10) * 0.38, r * 0.7), d2, opacity=0.8))
    s.append(fill(rrect(x + 18, y + 12, 26, 10, 5), "white", opacity=0.6))
    s.append(line(rrect(x, y, w, h - 4, r), "out", UI_OUT))
    return "".join(s)


def glyph(d, col="white", shade="cream2", sw=UI_OUT):
    return part(d, col, shade, sh=(0, 5), sw=sw)


# ---------------------------------------------------------------- glyphs (centred at 0,0, ~100 px)
def gl_play(k=1.0):
    return smooth([(-24 * k, -38 * k), (40 * k, -4 * k), (40 * k, 4 * k), (-24 * k, 38 * k), (-30 * k, 34 * k),
                   (-30 * k, -34 * k)], tension=0.3)


def gl_pause():
    return rrect(-30, -34, 22, 68, 8) + rrect(8, -34, 22, 68, 8)


def gl_menu():
    return rrect(-34, -30, 68, 16, 8) + rrect(-34, -8, 68, 16, 8) + rrect(-34, 14, 68, 16, 8)


def gl_home():
    return ("M0,-40 L42,-2 L30,-2 L30,36 C30,38 28,40 26,40 L10,40 L10,14 L-10,14 L-10,40 L-26,40"
            " C-28,40 -30,38 -30,36 L-30,-2 L-42,-2Z")


def gl_retry():
    return None


def gl_arrow_right():
    return ("M-34,-12 L2,-12 L2,-36 L40,0 L2,36 L2,12 L-34,12 C-38,12 -40,10 -40,6 L-40,-6"
            " C-40,-10 -38,-12 -34,-12Z")


def gl_next():
    # double chevron
    a = "M-40,-32 L-20,-32 L12,0 L-20,32 L-40,32 L-8,0Z"
    b = "M-6,-32 L14,-32 L46,0 L14,32 L-6,32 L26,0Z"
    return a + b


def plus_pts(a=12, L=38, rot=0):
    pts = [(-a, -L), (a, -L), (a, -a), (L, -a), (L, a), (a, a), (a, L), (-a, L), (-a, a), (-L, a), (-L, -a), (-a, -a)]
    r = math.radians(rot)
    return [(x * math.cos(r) - y * math.sin(r), x * math.sin(r) + y * math.cos(r)) for x, y in pts]


def gl_close():
    return poly(plus_pts(13, 40, 45))


def gl_speaker():
    return "M-38,-14 L-18,-14 L6,-36 L6,36 L-18,14 L-38,14 C-40,14 -42,12 -42,10 L-42,-10 C-42,-12 -40,-14 -38,-14Z"


def gl_cart():
    d = ("M-44,-30 L-30,-30 L-18,16 L30,16 L40,-18 L-24,-18")
    return d


def gl_star(k=1.0):
    return star(0, 2 * k, 42 * k, 20 * k)


def gl_shield():
    return "M0,-42 C14,-32 28,-30 38,-30 C38,6 26,30 0,42 C-26,30 -38,6 -38,-30 C-28,-30 -14,-32 0,-42Z"


def gl_grid():
    return "".join(rrect(x, y, 30, 30, 8) for x in (-34, 4) for y in (-34, 4))


def gl_lock():
    body = rrect(-30, -6, 60, 46, 10)
    return body


# ---------------------------------------------------------------- round buttons
ROUND = 180


def round_button(col, icon_fn, r=80):
    def draw(w, h):
        cx, cy = w / 2, h / 2 - 4
        return round_base(cx, cy, r, col) + g(icon_fn(), transform=f"translate({f(cx)},{f(cy)})")
    return draw


def ic(d, k=1.0):
    return lambda: g(glyph(d), transform=f"scale({k})") if k != 1 else glyph(d)


def ic_retry():
    # an open ring with an arrow head, drawn as strokes so the outline stays clean
    r = 30
    a0, a1 = math.radians(-60), math.radians(220)
    p0 = (r * math.cos(a0), r * math.sin(a0))
    p1 = (r * math.cos(a1), r * math.sin(a1))
    arc = f"M{f(p1[0])},{f(p1[1])} A{r},{r} 0 1 0 {f(p0[0])},{f(p0[1])}"
    s = line(arc, "out", 26, cap="butt") + line(arc, "white", 15, cap="butt")
    t = (math.sin(a0), -math.cos(a0))  # travel direction at the end
    n = (math.cos(a0), math.sin(a0))
    tip = (p0[0] + 28 * t[0], p0[1] + 28 * t[1])
    b1 = (p0[0] + 24 * n[0], p0[1] + 24 * n[1])
    b2 = (p0[0] - 24 * n[0], p0[1] - 24 * n[1])
    s += part(poly([tip, b1, b2]), "white", None, sw=UI_OUT)
    s += fill(poly([(p0[0] + 3 * t[0] + 7 * n[0], p0[1] + 3 * t[1] + 7 * n[1]),
                    (p0[0] + 3 * t[0] - 7 * n[0], p0[1] + 3 * t[1] - 7 * n[1]),
                    (p0[0] - 6 * t[0], p0[1] - 6 * t[1])]), "white")
    return s


def ic_sound(on):
    def fn():
        s = glyph(gl_speaker(), sw=UI_OUT)
        if on:
            s += line("M18,-16 Q28,0 18,16", "out", 16) + line("M18,-16 Q28,0 18,16", "white", 7)
            s += line("M30,-28 Q46,0 30,28", "out", 16) + line("M30,-28 Q46,0 30,28", "white", 7)
        else:
            for d in ("M18,-16 L42,16", "M42,-16 L18,16"):
                s += line(d, "out", 18) + line(d, "white", 8)
        return s
    return fn


def ic_shop():
    s = line("M-46,-30 L-32,-30 L-20,14 L30,14", "out", 18) + line("M-46,-30 L-32,-30 L-20,14 L30,14", "white", 8)
    s += glyph("M-28,-22 L44,-22 L34,6 L-20,6Z")
    s += glyph(circ(-14, 30, 9)) + glyph(circ(24, 30, 9))
    return s


def ic_video():
    s = glyph(rrect(-44, -28, 64, 56, 12))
    s += glyph("M24,-10 L44,-24 L44,24 L24,10Z")
    s += g(part(food.star(0, 0, 10, 4.5), "yellow1", "yellow0", sh=(0, 2), sw=3), transform="translate(-12,0)")
    return s


def ic_privacy():
    s = glyph(gl_shield())
    s += line("M-16,0 L-4,12 L18,-12", "ui_teal1", 10)
    return s


def ic_settings():
    # a cog of eight teeth with a hole through its middle
    pts = []
    for i in range(8):
        a = math.radians(i * 45)
        for da, r in ((-13, 30), (-8, 42), (8, 42), (13, 30)):
            b = a + math.radians(da)
            pts.append((r * math.cos(b), r * math.sin(b)))
    s = glyph(poly(pts))
    s += part(circ(0, 0, 13), "ui_teal1", None, sw=UI_OUT)
    return s


def ic_rate():
    return part(gl_star(), "yellow1", "yellow0", sh=(0, 6), sw=UI_OUT) + fill(
        ell(-10, -10, 8, 5), "yellow3")


def ic_arrow(angle):
    return lambda: g(glyph(gl_arrow_right()), transform=f"rotate({angle})")


def ic_plus():
    return glyph(poly(plus_pts(13, 38)))


ROUND_BUTTONS = {
    "btn_play": ("green", lambda: g(glyph(gl_play()), transform="translate(6,0)"), 84),
    "btn_pause": ("orange", lambda: glyph(gl_pause()), 80),
    "btn_menu": ("orange", lambda: glyph(gl_menu()), 80),
    "btn_retry": ("orange", ic_retry, 80),
    "btn_home": ("orange", lambda: glyph(gl_home()), 80),
    "btn_next": ("green", lambda: glyph(gl_next()), 80),
    "btn_back": ("orange", ic_arrow(180), 80),
    "btn_arrow_up": ("teal", ic_arrow(-90), 80),
    "btn_arrow_down": ("teal", ic_arrow(90), 80),
    "btn_sound_on": ("teal", ic_sound(True), 80),
    "btn_sound_off": ("grey", ic_sound(False), 80),
    "btn_shop": ("yellow", ic_shop, 80),
    "btn_video": ("red", ic_video, 80),
    "btn_rate": ("teal", ic_rate, 80),
    "btn_privacy": ("teal", ic_privacy, 80),
    "btn_settings": ("teal", ic_settings, 80),
    "btn_more": ("orange", lambda: glyph(gl_grid()), 80),
    "btn_plus": ("green", ic_plus, 80),
}

for _n, (_col, _fn, _r) in ROUND_BUTTONS.items():
    sprite(_n, ROUND, ROUND, "buttons")(round_button(_col, _fn, _r))


@sprite("btn_close", 120, 120, "buttons")
def _btn_close(w, h):
    return round_base(60, 56, 50, "red") + g(glyph(gl_close()), transform="translate(60,56) scale(0.72)")


# ---------------------------------------------------------------- rectangle buttons (9-slice)
RECT_W, RECT_H = 280, 120


def rect_button(col):
    def draw(w, h):
        return rect_base(6, 4, w - 12, h - 8, col, r=40)
    return draw


for _n, _col in (("btn_yes", "green"), ("btn_no", "red"), ("btn_rect_orange", "orange"),
                 ("btn_rect_teal", "teal")):
    sprite(_n, RECT_W, RECT_H, "buttons", border=(56, 48, 56, 56))(rect_button(_col))


# ---------------------------------------------------------------- level buttons and stars
LB = 200


def level_tile(col, locked):
    d0, d1, d2 = BTN[col]
    s = [fill(rrect(12, 22, 176, 170, 40), "out", opacity=0.25)]
    s.append(fill(rrect(12, 16, 176, 168, 40), d0))
    body = rrect(12, 8, 176, 166, 40)
    s.append(fill(body, d1))
    s.append(fill(rrect(24, 18, 152, 66, 30), d2, opacity=0.75))
    s.append(fill(rrect(32, 24, 50, 12, 6), "white", opacity=0.6))
    s.append(line(rrect(12, 8, 176, 174, 40), "out", UI_OUT))
    # inner plate for the number
    s.append(part(rrect(40, 40, 120, 100, 28), d0 if not locked else "coal2", None, sw=0))
    s.append(fill(rrect(40, 40, 120, 100, 28), "out", opacity=0.15))
    return "".join(s)


@sprite("level_btn_unlocked", LB, LB, "level_buttons")
def _level_unlocked(w, h):
    return level_tile("orange", False)


@sprite("level_btn_locked", LB, LB, "level_buttons")
def _level_locked(w, h):
    s = level_tile("grey", True)
    # padlock
    s += line("M80,92 L80,74 C80,52 120,52 120,74 L120,92", "out", 20)
    s += line("M80,92 L80,74 C80,52 120,52 120,74 L120,92", "steel3", 10)
    s += part(rrect(66, 86, 68, 52, 12), "yellow1", "yellow0", sh=(0, 7), sw=UI_OUT)
    s += fill(circ(100, 106, 8), "out") + fill(rrect(96, 108, 8, 16, 4), "out")
    return s


def star_sprite(on):
    def draw(w, h):
        cx, cy = w / 2, h / 2 + 2
        d = star(cx, cy, w * 0.46, w * 0.22)
        if on:
            return (part(d, "yellow1", "yellow0", sh=(0, 6), sw=4.5)
                    + fill(ell(cx - w * 0.12, cy - w * 0.12, w * 0.1, w * 0.06), "yellow3"))
        return part(d, "coal3", "coal2", sh=(0, 6), sw=4.5)
    return draw


sprite("star_on", 72, 72, "level_buttons")(star_sprite(True))
sprite("star_off", 72, 72, "level_buttons")(star_sprite(False))


# ---------------------------------------------------------------- panels (9-slice)
@sprite("panel_popup", 300, 300, "panels", border=(90, 90, 90, 90))
def _panel_popup(w, h):
    s = [fill(rrect(6, 14, w - 12, h - 16, 60), "out", opacity=0.25)]
    s.append(part(rrect(6, 6, w - 12, h - 16, 60), "wood2", "wood1", sh=(0, 10), sw=UI_OUT))
    s.append(fill(rrect(64, 14, w - 128, 12, 6), "wood3", opacity=0.8))
    s.append(part(rrect(30, 34, w - 60, h - 76, 38), "cream1", "cream2", sh=(0, -8), sw=4))
    return "".join(s)


@sprite("panel_inner", 120, 120, "panels", border=(36, 36, 36, 36))
def _panel_inner(w, h):
    return part(rrect(4, 4, w - 8, h - 8, 28), "cream0", "cream2", sh=(0, 6), sw=3.5)


@sprite("panel_dark", 120, 120, "panels", border=(40, 40, 40, 40))
def _panel_dark(w, h):
    return (part(rrect(4, 4, w - 8, h - 8, 32), "wood0", "out", sh=(0, 6), sw=UI_OUT)
            + fill(rrect(16, 12, w - 32, 10, 5), "wood1"))


@sprite("panel_ribbon", 480, 120, "panels", border=(110, 0, 110, 0))
def _panel_ribbon(w, h):
    s = []
    for sx in (-1, 1):
        x = 0 if sx < 0 else w
        tail = poly([(x - sx * 4, 36), (x - sx * 100, 36), (x - sx * 100, 108), (x - sx * 4, 108), (x - sx * 30, 72)])
        s.append(part(tail, "ember0", None, sw=UI_OUT))
    s.append(part(rrect(60, 14, w - 120, 84, 16), "ember1", "ember0", sh=(0, 10), sw=UI_OUT,
                  hl=[rrect(76, 22, w - 152, 16, 8)], light="ember2"))
    return "".join(s)


def tab(on):
    def draw(w, h):
        col = ("ui_or1", "ui_or0", "ui_or2") if on else ("wood2", "wood1", "wood3")
        s = part(rrect(4, 4, w - 8, h - 4, 26), col[0], col[1], sh=(0, 8), sw=UI_OUT)
        s += fill(rrect(18, 12, w - 36, 14, 7), col[2], opacity=0.8)
        return s
    return draw


sprite("tab_on", 180, 100, "panels", border=(40, 40, 40, 30))(tab(True))
sprite("tab_off", 180, 100, "panels", border=(40, 40, 40, 30))(tab(False))


@sprite("panel_tutorial", 240, 200, "panels", border=(70, 70, 70, 70))
def _panel_tutorial(w, h):
    s = [fill(rrect(6, 12, w - 12, h - 14, 48), "out", opacity=0.25)]
    s.append(part(rrect(6, 6, w - 12, h - 16, 48), "ui_teal1", "ui_teal0", sh=(0, 8), sw=UI_OUT))
    s.append(part(rrect(22, 20, w - 44, h - 48, 34), "cream0", "cream2", sh=(0, -6), sw=3.5))
    return "".join(s)


@sprite("tutorial_arrow", 120, 160, "panels", pivot=(0.5, 0.0))
def _tutorial_arrow(w, h):
    d = "M38,8 L82,8 C86,8 88,10 88,14 L88,80 L112,80 L60,154 L8,80 L32,80 L32,14 C32,10 34,8 38,8Z"
    return (fill(d, "out", opacity=0.25, transform="translate(4,4)")
            + part(d, "yellow1", "yellow0", sh=(-8, 0), sw=UI_OUT,
                   hl=[rrect(42, 16, 10, 60, 5)], light="yellow3"))


# ---------------------------------------------------------------- bars
def bar_frame(w, h, r):
    s = part(rrect(3, 3, w - 6, h - 6, r), "wood0", "out", sh=(0, 4), sw=UI_OUT)
    s += fill(rrect(12, 12, w - 24, h - 24, r - 9), "coal0")
    return s


def bar_fill(w, h, base, dark, light):
    r = h / 2
    s = fill(rrect(0, 0, w, h, r), dark)
    s += fill(rrect(0, 0, w, h - 7, r), base)
    s += fill(rrect(r * 0.6, 5, w - r * 1.2, 7, 3.5), light, opacity=0.9)
    return s


@sprite("patience_bar_frame", 240, 48, "bars", border=(24, 24, 24, 24))
def _pbf(w, h):
    return bar_frame(w, h, 22)


@sprite("patience_bar_fill", 216, 24, "bars")
def _pbfill(w, h):
    return bar_fill(w, h, "ui_green1", "ui_green0", "ui_green2")


# The bar turns amber at half, red under a quarter.
@sprite("patience_bar_fill_amber", 216, 24, "bars")
def _pbfill_amber(w, h):
    return bar_fill(w, h, "ui_or1", "ui_or0", "ui_or2")


@sprite("patience_bar_fill_red", 216, 24, "bars")
def _pbfill_red(w, h):
    return bar_fill(w, h, "ui_red1", "ui_red0", "ui_red2")


@sprite("time_bar_frame", 480, 72, "bars", border=(36, 36, 36, 36))
def _tbf(w, h):
    return bar_frame(w, h, 34)


@sprite("time_bar_fill", 456, 48, "bars")
def _tbfill(w, h):
    return bar_fill(w, h, "yellow1", "yellow0", "yellow3")


@sprite("loading_bar_frame", 800, 88, "bars", border=(44, 44, 44, 44))
def _lbf(w, h):
    return bar_frame(w, h, 40)


@sprite("loading_bar_fill", 776, 64, "bars")
def _lbfill(w, h):
    s = bar_fill(w, h, "ember2", "ember1", "ember4")
    # candy stripes
    for x in range(-40, w + 40, 56):
        s += fill(poly([(x, h - 7), (x + 22, h - 7), (x + 48, 0), (x + 26, 0)]), "ember3", opacity=0.45)
    return s


# ---------------------------------------------------------------- status bar
@sprite("status_bar", 240, 96, "status", border=(48, 44, 48, 44))
def _status_bar(w, h):
    s = fill(rrect(4, 10, w - 8, h - 12, 40), "out", opacity=0.25)
    s += part(rrect(4, 4, w - 8, h - 14, 40), "wood1", "wood0", sh=(0, 8), sw=UI_OUT)
    s += fill(rrect(20, 12, w - 40, 10, 5), "wood2")
    return s


@sprite("icon_coins", 96, 96, "status")
def _icon_coins(w, h):
    return (food.coin(34, 58, 26) + food.coin(58, 62, 26) + food.coin(46, 38, 28))


@sprite("icon_customers", 96, 96, "status")
def _icon_customers(w, h):
    s = ""
    for cx, cy, col, k in ((30, 44, "ui_teal1", 0.8), (66, 44, "yellow1", 0.8), (48, 50, "ember2", 1.0)):
        body = f"M{f(cx - 24 * k)},{f(cy + 40 * k)} C{f(cx - 24 * k)},{f(cy + 16 * k)} {f(cx - 14 * k)},{f(cy + 8 * k)} {f(cx)},{f(cy + 8 * k)} C{f(cx + 14 * k)},{f(cy + 8 * k)} {f(cx + 24 * k)},{f(cy + 16 * k)} {f(cx + 24 * k)},{f(cy + 40 * k)}Z"
        s += part(body, col, "out", sh=(0, 0), sw=3.5)
        s += part(circ(cx, cy - 6 * k, 15 * k), "skin1a", "skin1b", sh=(0, 3), sw=3.5)
    return scaled(lambda: s, 1.4, -19, -30, keep=1.0)


@sprite("icon_clock", 96, 96, "status")
def _icon_clock(w, h):
    s = part(circ(48, 50, 40), "cream0", "cream2", sh=(0, 6), sw=UI_OUT)
    s += line(circ(48, 50, 40), "ember1", 8)
    s += line(circ(48, 50, 40), "out", 3) + line(circ(48, 50, 44), "out", 3)
    s += part(rrect(40, 2, 16, 10, 3), "ember1", None, sw=3)
    s += line("M48,50 L48,26", "out", 6) + line("M48,50 L64,58", "out", 6)
    s += fill(circ(48, 50, 5), "ember1")
    return s


# ---------------------------------------------------------------- shop icons
SI = 160


def plus_badge(x=126, y=34, col="green"):
    d0, d1, d2 = BTN[col]
    s = part(circ(x, y, 24), d1, d0, sh=(0, 4), sw=4)
    s += part(poly([(px + x, py + y) for px, py in plus_pts(5, 14)]), "white", None, sw=2.5)
    return s


def shop_bg():
    return part(rrect(6, 6, SI - 12, SI - 12, 36), "cream1", "cream2", sh=(0, 8), sw=4)


@sprite("shop_extra_burner", SI, SI, "shop_icons")
def _shop_burner(w, h):
    return shop_bg() + scaled(lambda: food.burner("ember1", "ember0", "steel3", True), 0.44, 14, 52) + plus_badge()


@sprite("shop_extra_fryer", SI, SI, "shop_icons")
def _shop_fryer(w, h):
    return shop_bg() + scaled(lambda: food.fryer("ember2", "ember0", "ember1"), 0.44, 14, 48) + plus_badge()


@sprite("shop_extra_juicer", SI, SI, "shop_icons")
def _shop_juicer(w, h):
    return shop_bg() + scaled(lambda: food.juicer("green2", "green1", "yellow2", "apple"), 0.36, 36, 16) + plus_badge()


def plus_text(x, y, s_, size, col="green"):
    return text(x, y, s_, size, "white", BTN[col][0], 12)


@sprite("shop_more_customers", SI, SI, "shop_icons")
def _shop_customers(w, h):
    s = shop_bg()
    tile = rrect(8, 8, SI - 16, SI - 16, 34)
    crowd = (scaled(lambda: people.cust_2("idle"), 0.27, 2, 36)
             + scaled(lambda: people.cust_4("idle"), 0.27, 72, 36)
             + scaled(lambda: people.cust_1("idle"), 0.31, 30, 44))
    s += f'<clipPath id="crowd"><path d="{tile}"/></clipPath>' + g(crowd, clip="crowd")
    s += line(rrect(6, 6, SI - 12, SI - 12, 36), "out", 4)
    s += text(80, 150, "+3", 40, "white", BTN["green"][0], 12)
    return s


@sprite("shop_unlock_levels", SI, SI, "shop_icons")
def _shop_unlock(w, h):
    s = shop_bg()
    s += line("M50,72 L50,50 C50,18 96,14 104,44", "out", 20) + line("M50,72 L50,50 C50,18 96,14 104,44", "steel3", 10)
    s += part(rrect(34, 66, 72, 62, 14), "yellow1", "yellow0", sh=(0, 8), sw=UI_OUT)
    s += fill(circ(70, 90, 8), "out") + fill(rrect(66, 92, 8, 18, 4), "out")
    for x, y, r in ((122, 70, 20), (126, 116, 15), (96, 28, 12)):
        s += part(star(x, y, r, r * 0.46), "yellow1", "yellow0", sh=(0, 3), sw=3.5)
    return s


@sprite("shop_time_boost", SI, SI, "shop_icons")
def _shop_time(w, h):
    s = shop_bg()
    s += scaled(lambda: _icon_clock(0, 0), 1.05, 16, 22, keep=1.0)
    s += text(100, 142, "+30", 40, "white", BTN["green"][0], 12)
    return s


@sprite("shop_remove_timebar", SI, SI, "shop_icons")
def _shop_notime(w, h):
    s = shop_bg()
    s += g(bar_frame(120, 36, 17) + fill(rrect(12, 12, 70, 12, 6), "yellow1"), transform="translate(20,62)")
    s += scaled(lambda: _icon_clock(0, 0), 0.6, 8, 24, keep=0.8)
    s += line("M36,124 L124,36", "out", 22) + line("M36,124 L124,36", "ui_red1", 12)
    return s


@sprite("shop_burn_proof", SI, SI, "shop_icons")
def _shop_burn_proof(w, h):
    # The grill's flame held inside a shield: food that never burns.
    s = shop_bg()
    shield = "M80,22 C98,32 116,34 130,32 C130,86 112,122 80,140 C48,122 30,86 30,32 C44,34 62,32 80,22Z"
    s += part(shield, "green1", "green0", sh=(0, 6), sw=UI_OUT)
    s += food.flame(80, 84, 1.35)
    return s


# ---------------------------------------------------------------- pop-up frames
PW, PH = 1040, 760


def popup_frame(icon_fn, band="ember1", band_d="ember0"):
    def draw(w, h):
        s = [fill(rrect(20, 90, w - 40, h - 100, 70), "out", opacity=0.25)]
        s.append(part(rrect(20, 80, w - 40, h - 100, 70), "wood2", "wood1", sh=(0, 14), sw=UI_OUT))
        s.append(fill(rrect(100, 90, w - 200, 14, 7), "wood3", opacity=0.8))
        s.append(part(rrect(48, 116, w - 96, h - 186, 48), "cream1", "cream2", sh=(0, -10), sw=4))
        # header badge
        cx = w / 2
        s.append(fill(circ(cx, 92, 86), "out", opacity=0.25))
        s.append(part(circ(cx, 84, 84), band, band_d, sh=(0, 10), sw=UI_OUT))
        s.append(part(circ(cx, 80, 64), "cream0", "cream2", sh=(0, 6), sw=4))
        s.append(g(icon_fn(), transform=f"translate({f(cx)},80)"))
        return "".join(s)
    return draw


def ic_door():
    s = part(rrect(-30, -40, 60, 80, 8), "wood2", "wood1", sh=(6, 0), sw=4)
    s += fill(circ(16, 2, 5), "yellow1")
    s += line("M-40,40 H40", "out", 6)
    s += g(part(gl_arrow_right(), "ember2", "ember1", sh=(0, 3), sw=4), transform="translate(30,0) scale(0.5)")
    return s


def ic_heart_star():
    return part(gl_star(1.0), "yellow1", "yellow0", sh=(0, 5), sw=UI_OUT) + fill(ell(-10, -10, 8, 5), "yellow3")


def ic_shield2():
    return (part(gl_shield(), "ui_teal1", "ui_teal0", sh=(0, 6), sw=UI_OUT)
            + line("M-16,0 L-4,12 L18,-12", "white", 10))


sprite("popup_exit", PW, PH, "popups")(popup_frame(ic_door))
sprite("popup_rate", PW, PH, "popups")(popup_frame(ic_heart_star, "ui_or1", "ui_or0"))
sprite("popup_privacy", PW, PH, "popups")(popup_frame(ic_shield2, "ui_teal1", "ui_teal0"))
sprite("popup_generic", PW, PH, "popups")(popup_frame(lambda: food.coin(0, 0, 40), "yellow1", "yellow0"))


# ---------------------------------------------------------------- order bubble
@sprite("order_bubble", 496, 396, "order")
def _order_bubble(w, h):
    # one path for the body and its tail, so shade and outline run round both; the body's
    # middle lies 28 px above the canvas's. The tail leaves the lower right corner: the bubble
    # stands to the left of the head it comes from, clear of the pause button at the top right.
    d = ("M52,8 H444 A44,44 0 0 1 488,52 V288 A44,44 0 0 1 444,332 H400 L426,388 L346,332 H52"
         " A44,44 0 0 1 8,288 V52 A44,44 0 0 1 52,8Z")
    s = fill(d, "out", opacity=0.2, transform="translate(0,5)")
    s += part(d, "cream0", "cream2", sh=(0, 8), sw=SW + 1)
    # the dish icon sits on a soft round plate on the left
    s += fill(circ(88, 170, 70), "cream2", opacity=0.6)
    s += fill(rrect(40, 18, 70, 10, 5), "white", opacity=0.9)
    return s


@sprite("check_box", 44, 44, "order")
def _check_box(w, h):
    return part(rrect(4, 4, 36, 36, 9), "white", "cream2", sh=(0, 4), sw=3.5)


@sprite("tick", 56, 56, "order")
def _tick(w, h):
    d = "M8,30 L22,44 L50,12"
    return line(d, "out", 16) + line(d, "ui_green1", 9)


@sprite("cross_mark", 56, 56, "order")
def _cross(w, h):
    s = ""
    for d in ("M12,12 L44,44", "M44,12 L12,44"):
        s += line(d, "out", 16) + line(d, "ui_red1", 9)
    return s


# ---------------------------------------------------------------- test adverts
def ad_label(x, y, size=48):
    return (part(rrect(x - size * 0.5, y, size * 5.4, size * 1.5, size * 0.4), "yellow1", "yellow0", sh=(0, 6), sw=4)
            + text(x + size * 2.2, y + size * 1.08, "TEST AD", size, "out", None))


@sprite("ad_banner", 1920, 180, "adverts")
def _ad_banner(w, h):
    s = fill(f"M0,0h{w}v{h}h{-w}Z", "ui_teal0")
    for i in range(0, w + 200, 120):
        s += fill(poly([(i, 0), (i + 60, 0), (i - 60, h), (i - 120, h)]), "ui_teal1", opacity=0.5)
    s += fill(f"M0,0h{w}v10h{-w}Z", "yellow1") + fill(f"M0,{h - 10}h{w}v10h{-w}Z", "yellow1")
    s += ad_label(w / 2 - 106, 54, 48)
    s += text(420, 112, "Sample advert", 44, "cream0", "out", 8)
    s += text(1500, 112, "960 x 90", 44, "cream0", "out", 8)
    return s


def ad_full(play):
    def draw(w, h):
        s = fill(f"M0,0h{w}v{h}h{-w}Z", "sky1")
        for i in range(0, w + 400, 160):
            s += fill(poly([(i, 0), (i + 80, 0), (i - 320, h), (i - 400, h)]), "sky2", opacity=0.5)
        s += line(rrect(30, 30, w - 60, h - 60, 40), "yellow1", 16, stroke_dasharray="60 30")
        s += ad_label(w / 2 - 176, 110, 80)
        if play:
            s += fill(circ(w / 2, h / 2 + 60, 210), "out", opacity=0.25, transform="translate(0,10)")
            s += part(circ(w / 2, h / 2 + 60, 200), "ui_red1", "ui_red0", sh=(0, 14), sw=8)
            s += g(part(gl_play(2.6), "white", "cream2", sh=(0, 8), sw=8),
                   transform=f"translate({f(w / 2 + 16)},{f(h / 2 + 60)})")
            s += text(w / 2, h - 130, "Rewarded video", 72, "cream0", "out", 12)
        else:
            s += part(rrect(w / 2 - 420, h / 2 - 180, 840, 480, 40), "sky3", "sky2", sh=(0, 14), sw=8)
            s += scaled(lambda: food.fries_box(), 2.2, w / 2 - 360, h / 2 - 150, keep=1.2)
            s += scaled(lambda: food.juice_in_glass("orange"), 1.7, w / 2 + 80, h / 2 - 160, keep=1.2)
            s += text(w / 2, h - 130, "Interstitial", 72, "cream0", "out", 12)
        return s
    return draw


sprite("ad_interstitial", 1920, 1280, "adverts")(ad_full(False))
sprite("ad_rewarded", 1920, 1280, "adverts")(ad_full(True))


# ---------------------------------------------------------------- logo and icon
def flame_mark(cx, cy, k=1.0):
    outer = smooth([(cx, cy - 80 * k), (cx + 30 * k, cy - 40 * k), (cx + 54 * k, cy + 6 * k), (cx + 40 * k, cy + 52 * k),
                    (cx, cy + 66 * k), (cx - 40 * k, cy + 52 * k), (cx - 54 * k, cy + 6 * k), (cx - 34 * k, cy - 20 * k),
                    (cx - 18 * k, cy - 6 * k), (cx - 14 * k, cy - 44 * k)])
    mid = smooth([(cx + 2 * k, cy - 30 * k), (cx + 30 * k, cy + 10 * k), (cx + 26 * k, cy + 44 * k), (cx, cy + 56 * k),
                  (cx - 26 * k, cy + 44 * k), (cx - 28 * k, cy + 14 * k), (cx - 10 * k, cy + 20 * k)])
    core = smooth([(cx, cy + 6 * k), (cx + 14 * k, cy + 30 * k), (cx + 10 * k, cy + 48 * k), (cx, cy + 52 * k),
                   (cx - 10 * k, cy + 48 * k), (cx - 14 * k, cy + 30 * k)])
    return (part(outer, "ember1", "ember0", sh=(0, 8 * k), sw=6) + fill(mid, "ember3") + fill(core, "ember5"))


def grill_mark(cx, cy, k=1.0):
    s = part(f"M{f(cx - 90 * k)},{f(cy)} L{f(cx + 90 * k)},{f(cy)} C{f(cx + 84 * k)},{f(cy + 60 * k)} {f(cx + 50 * k)},{f(cy + 80 * k)} {f(cx)},{f(cy + 80 * k)}"
             f" C{f(cx - 50 * k)},{f(cy + 80 * k)} {f(cx - 84 * k)},{f(cy + 60 * k)} {f(cx - 90 * k)},{f(cy)}Z", "coal1", "coal0",
             sh=(0, 10 * k), sw=6)
    for x in (-50, 50):
        s += line(f"M{f(cx + x * k)},{f(cy + 70 * k)} L{f(cx + x * 1.5 * k)},{f(cy + 120 * k)}", "out", 14 * k)
        s += line(f"M{f(cx + x * k)},{f(cy + 70 * k)} L{f(cx + x * 1.5 * k)},{f(cy + 120 * k)}", "coal2", 7 * k)
    s += part(rrect(cx - 100 * k, cy - 12 * k, 200 * k, 20 * k, 10 * k), "steel2", "steel0", sh=(0, 5 * k), sw=5)
    return s


@sprite("logo", 1400, 660, "logo")
def _logo(w, h):
    s = []
    cx = w / 2
    py = 210  # top of the name plate
    plate = rrect(60, py, w - 120, 400, 130)
    s.append(fill(plate, "out", opacity=0.25, transform="translate(0,14)"))
    s.append(part(plate, "wood1", "wood0", sh=(0, 18), sw=7))
    s.append(line(rrect(84, py + 22, w - 168, 340, 108), "ember2", 6, stroke_dasharray="2 18"))
    s.append(fill(rrect(200, py + 12, w - 400, 16, 8), "wood2"))
    # grill and flame mark on top of the plate
    s.append(flame_mark(cx, 92, 0.85))
    s.append(flame_mark(cx - 72, 124, 0.46))
    s.append(flame_mark(cx + 72, 124, 0.46))
    s.append(grill_mark(cx, 156, 0.95))
    # the name, with a soft drop shadow
    for dy, col, st, sw in ((12, "out", "out", 26), (0, "ember4", "out", 26), (0, "ember4", "ember0", 9)):
        s.append(text(cx, py + 206 + dy, "Coalside", 170, col, st, sw, extra='letter-spacing="2"'))
    for dy, col, st, sw in ((10, "out", "out", 24), (0, "cream0", "out", 24), (0, "cream0", "ember1", 8)):
        s.append(text(cx, py + 344 + dy, "Counter", 132, col, st, sw, extra='letter-spacing="4"'))
    for x, y, r in ((150, py + 90, 24), (w - 150, py + 100, 28), (w - 200, py + 320, 16), (200, py + 300, 14)):
        s.append(sparkle(x, y, r, "yellow3", 0.95))
    return "".join(s)


@sprite("icon", 256, 256, "logo")
def _icon(w, h):
    tile = rrect(8, 8, 240, 240, 56)
    rays = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        rays += fill(poly([(128, 140), (128 + 220 * math.cos(a0), 140 + 220 * math.sin(a0)),
                           (128 + 220 * math.cos(a1), 140 + 220 * math.sin(a1))]), "ember2", opacity=0.6)
    s = [part(tile, "ember1", "ember0", sh=(0, 12), sw=0, extra=rays)]
    s.append(flame_mark(128, 100, 0.95))
    s.append(flame_mark(70, 130, 0.45))
    s.append(flame_mark(186, 130, 0.45))
    s.append(grill_mark(128, 146, 0.72))
    s.append(sparkle(58, 56, 14, "yellow3", 0.95) + sparkle(200, 64, 10, "yellow3", 0.95))
    s.append(line(tile, "out", 6))
    return "".join(s)
