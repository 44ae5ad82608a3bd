#!/usr/bin/env python3
"""Puts the rendered sprites together into preview screens, to check scale
and style in context. Writes build/art_preview/mockup_*.png.

The positions here are only a suggestion of a layout in world units (camera
9.6 x 6.4, origin at the centre, y up); the scenes own the real ones.
"""

import base64
import functools
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
OUT = os.path.join(ROOT, "build", "art_preview")
PPU = 200
W, H = 1920, 1280

with open(os.path.join(ART, "sprites.json"), encoding="utf-8") as fh:
    SPRITES = json.load(fh)["sprites"]


@functools.lru_cache(maxsize=None)
def data_uri(path):
    # rsvg-convert only loads files below the SVG's own folder, so embed them.
    with open(path, "rb") as fh:
        return "data:image/png;base64," + base64.b64encode(fh.read()).decode("ascii")


class Screen:
    def __init__(self):
        self.items = []

    def put(self, name, x, y, scale=1.0, rot=0.0, opacity=1.0, size=None):
        """Place sprite `name` with its pivot at world point (x, y)."""
        e = SPRITES[name]
        w, h = e["size"]
        if size:
            w, h = size
        px, py = e.get("pivot", [0.5, 0.5])
        sw, sh = w * scale, h * scale
        cx = W / 2 + x * PPU
        cy = H / 2 - y * PPU
        left = cx - px * sw
        top = cy - (1 - py) * sh
        path = os.path.join(ART, e["file"])
        rotate = f' transform="rotate({rot} {cx:.1f} {cy:.1f})"' if rot else ""
        self.items.append(
            f'<image href="{data_uri(path)}" x="{left:.1f}" y="{top:.1f}" width="{sw:.1f}" height="{sh:.1f}"'
            f' preserveAspectRatio="none" opacity="{opacity}"{rotate}/>')

    def ui(self, name, x, y, scale=1.0, size=None):
        """Place a UI sprite by reference-canvas px (960 x 640, origin top-left)."""
        self.put(name, (x - 480) / 100, (320 - y) / 100, scale, size=size)

    def text(self, x, y, s, size=22, col="#fff"):
        self.items.append(
            f'<text x="{x * 2}" y="{y * 2}" font-family="DejaVu Sans" font-weight="bold" font-size="{size * 2}"'
            f' fill="{col}" stroke="#3a2525" stroke-width="6" paint-order="stroke" text-anchor="middle">{s}</text>')

    def rect(self, opacity):
        self.items.append(f'<rect width="{W}" height="{H}" fill="#000" opacity="{opacity}"/>')

    def save(self, name):
        os.makedirs(OUT, exist_ok=True)
        svg = os.path.join(OUT, name + ".svg")
        png = os.path.join(OUT, name + ".png")
        with open(svg, "w", encoding="utf-8") as fh:
            fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">'
                     + "".join(self.items) + "</svg>")
        subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
        print(os.path.relpath(png, ROOT))


def bubble(s, x, y, dish, lines, ticks=0):
    s.put("order_bubble", x, y, 0.86)
    s.put(dish, x - 0.42, y + 0.06, 0.82)
    for i, ln in enumerate(lines):
        ly = y + 0.36 - i * 0.32
        s.put("check_box", x + 0.2, ly, 0.9)
        if i < ticks:
            s.put("tick", x + 0.22, ly + 0.02, 0.8)
        s.put(ln, x + 0.56, ly, 0.82)
    s.put("patience_bar_frame", x, y - 0.66, 0.9)
    s.put("patience_bar_fill", x - 0.2, y - 0.66, 0.9, size=(216 * 0.7, 24))


def gameplay():
    s = Screen()
    s.put("bg_gameplay", 0, 0)
    seats = [-3.3, -1.1, 1.1, 3.3]
    for x in seats + [5.5]:
        s.put("seat_stool", x, -0.95)
    for x, who in zip(seats, ("customer_2_idle", "customer_1_idle", "customer_3_angry", "customer_4_idle")):
        s.put(who, x, -0.42)
    s.put("counter_strip", 0, -0.78)
    # trays with their dishes in progress
    ty = -0.72
    s.put("tray_open", seats[0], ty)
    s.put("chicken_leg_cooked", seats[0], ty + 0.1)
    s.put("pepper_topping", seats[0], ty + 0.1)
    s.put("tray_open", seats[1], ty)
    gx, gy = seats[1], ty - 0.15
    for n in ("glass_empty", "juice_orange", "glass_ice", "glass_straw", "glass_fruit_orange"):
        s.put(n, gx, gy)
    s.put("tray_open", seats[2], ty)
    s.put("fries_box", seats[2], ty + 0.2, 0.9)
    s.put("fries_salt_sprinkle", seats[2], ty + 0.2, 0.9)
    s.put("tray_open", seats[3], ty)
    s.put("tray_lid", seats[3], ty)
    # order bubbles
    bubble(s, seats[0] + 0.95, 1.6, "dish_chicken_leg", ["line_grill", "line_bread"], 1)
    bubble(s, seats[1] + 0.95, 1.6, "dish_orange_juice", ["line_orange", "line_ice", "line_juicer"], 2)
    bubble(s, seats[2] + 0.95, 1.6, "dish_salty_fries", ["line_fries", "line_salt"], 2)
    # kitchen: barbecue on the right, juice on the left
    s.put("burner", 3.4, -2.2)
    s.put("burner_extra", 1.8, -2.2)
    s.put("steak_raw", 3.0, -2.15, 0.9)
    s.put("sausage_cooked", 3.75, -2.1, 0.9)
    s.put("chicken_leg_burnt", 1.8, -2.1, 0.9)
    s.put("bread_basket", 0.4, -1.75, 0.8)
    s.put("lettuce_bowl", 0.4, -2.45, 0.8)
    s.put("sauce_bowl", 0.4, -2.95, 0.75)
    s.put("juicer", -1.0, -2.33)
    s.put("juicer_extra", -2.2, -2.33)
    # a glass standing at the juicer's spout point, juice rising
    for n in ("glass_empty", "juice_apple", "glass_ice", "glass_fruit_apple"):
        s.put(n, -2.2, -2.33 - 0.61)
    s.put("crate_orange", -3.6, -1.75, 0.8)
    s.put("crate_apple", -3.6, -2.35, 0.8)
    s.put("crate_strawberry", -3.6, -2.95, 0.8)
    s.put("ice_bucket", -4.45, -1.8, 0.6)
    s.put("straw_cup", -4.5, -2.6, 0.6)
    s.put("dustbin", 4.5, -2.55, 0.8)
    # status bar
    s.ui("status_bar", 90, 30, size=(320, 96))
    s.ui("icon_coins", 40, 30, 0.85)
    s.text(105, 40, "120")
    s.ui("status_bar", 250, 30, size=(300, 96))
    s.ui("icon_customers", 205, 30, 0.85)
    s.text(262, 40, "3/8")
    s.ui("time_bar_frame", 530, 30)
    s.ui("time_bar_fill", 521, 30, size=(456 * 0.7, 48))
    s.ui("icon_clock", 412, 30, 0.85)
    s.ui("btn_pause", 915, 34, 0.62)
    s.put("coin", 0.1, 0.55, 1.0)
    s.put("coin_sparkle", 0.3, 0.75)
    s.put("money_note", -0.2, 0.8, 0.8, rot=-12)
    s.save("mockup_gameplay")


def fries_kitchen():
    s = Screen()
    s.put("bg_gameplay", 0, 0)
    for x, who in zip((-3.3, -1.1, 1.1, 3.3), ("customer_5_idle", "customer_4_angry", "customer_1_idle",
                                               "customer_2_angry")):
        s.put("seat_stool", x, -0.95)
        if who != "customer_2_angry":
            s.put(who, x, -0.42)
    s.put("counter_strip", 0, -0.78)
    for x in (-3.3, -1.1, 1.1, 3.3):
        s.put("tray_open", x, -0.72)
    s.put("fryer", -3.2, -2.25)
    s.put("fryer_extra", -1.5, -2.25)
    s.put("fries_cooked", -3.6, -2.05, 0.75)
    s.put("fries_raw", -2.9, -2.05, 0.75)
    s.put("fries_burnt", -1.5, -2.05, 0.75)
    s.put("fryer_maker", -4.35, -2.35, 0.8)
    s.put("bottle_salt", 0.2, -2.3)
    s.put("bottle_pepper", 0.8, -2.3)
    s.put("bottle_chili", 1.4, -2.3, rot=-30)
    s.put("dustbin", 4.5, -2.55, 0.8)
    s.put("burner", 3.2, -2.2)
    s.put("tutorial_arrow", -1.1, 1.3)
    s.put("panel_tutorial", 2.2, 1.6, size=(640, 300))
    s.save("mockup_fries")


def menus():
    s = Screen()
    s.put("bg_main_menu", 0, 0)
    s.put("logo", 0, 1.75, 0.75)
    s.put("btn_play", 0, -0.3, 1.1)
    s.ui("btn_shop", 60, 580, 0.7)
    s.ui("btn_sound_on", 900, 580, 0.7)
    s.ui("btn_rate", 820, 580, 0.7)
    s.ui("btn_privacy", 140, 580, 0.7)
    s.save("mockup_menu")

    s = Screen()
    s.put("bg_level_select", 0, 0)
    s.ui("panel_popup", 480, 330, size=(1400, 960))
    s.ui("panel_ribbon", 480, 95, size=(640, 120))
    s.text(480, 104, "Levels", 30)
    for i in range(10):
        x = 260 + (i % 5) * 110
        y = 230 + (i // 5) * 140
        locked = i > 3
        s.ui("level_btn_locked" if locked else "level_btn_unlocked", x, y)
        if not locked:
            s.text(x, y + 10, str(i + 1), 30)
            for k in range(3):
                s.ui("star_on" if k < 3 - i % 3 else "star_off", x - 28 + k * 28, y + 58, 0.55)
    s.ui("btn_arrow_up", 900, 330, 0.8)
    s.ui("btn_back", 60, 60, 0.7)
    s.ui("status_bar", 820, 40, size=(280, 96))
    s.ui("icon_coins", 770, 40, 0.8)
    s.text(840, 50, "350")
    s.save("mockup_levels")

    s = Screen()
    s.put("bg_gameplay", 0, 0)
    s.rect(0.55)
    s.ui("popup_rate", 480, 330, 0.9)
    s.text(480, 300, "Enjoying the counter?", 26, "#7f4a2e")
    s.ui("btn_yes", 380, 440)
    s.text(380, 446, "Rate", 24)
    s.ui("btn_no", 580, 440)
    s.text(580, 446, "Later", 24)
    s.ui("btn_close", 690, 160, 0.9)
    s.ui("ad_banner", 480, 595, 0.5)
    s.save("mockup_popup")

    s = Screen()
    s.put("bg_main_menu", 0, 0)
    s.rect(0.55)
    s.ui("panel_popup", 480, 330, size=(1500, 1000))
    s.ui("panel_ribbon", 480, 90, size=(560, 120))
    s.text(480, 100, "Shop", 30)
    s.ui("tab_on", 350, 155)
    s.ui("tab_off", 480, 155)
    s.ui("tab_off", 610, 155)
    for i, n in enumerate(("shop_extra_burner", "shop_extra_fryer", "shop_extra_juicer", "shop_more_customers",
                           "shop_unlock_levels", "shop_time_boost", "shop_remove_timebar")):
        x = 230 + (i % 4) * 165
        y = 260 + (i // 4) * 190
        s.ui("panel_inner", x, y + 20, size=(280, 340))
        s.ui(n, x, y)
        s.ui("btn_rect_orange", x, y + 95, size=(220, 96))
        s.text(x, y + 100, str(100 * (i + 1)), 20)
    s.ui("btn_close", 830, 90, 0.9)
    s.save("mockup_shop")


if __name__ == "__main__":
    which = sys.argv[1:] or ["gameplay", "fries", "menus"]
    for wch in which:
        {"gameplay": gameplay, "fries": fries_kitchen, "menus": menus}[wch]()
