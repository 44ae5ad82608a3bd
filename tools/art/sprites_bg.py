"""Backgrounds: splash, main menu, level selection (two pages), gameplay."""

import math
import random

from svgkit import (P, c, f, g, ell, circ, rrect, poly, smooth, fill, line, part,
                    shadow, sparkle, star, sprite, radgrad, lingrad, gloss, SW)

W, H = 1920, 1280
# Backdrops reach past the 3:2 picture, so that screens from 4:3 to 2.25:1 show no black bars:
# BX more on each side, BY more above and below. The picture keeps its place in the middle.
BX, BY = 480, 80


def bleed(body):
    """Draws a picture-sized design into a backdrop with the bleed around it."""
    return f'<g transform="translate({BX},{BY})">{body}</g>'


# ---------------------------------------------------------------- pieces
def sky_bands(x, y, w, h, cols):
    """Flat horizontal bands: a stylised dusk gradient that still compresses."""
    s = []
    n = len(cols)
    # Later bands are thinner, like a sunset squeezed at the horizon.
    weights = [1.0 + 0.15 * (n - 1 - i) for i in range(n)]
    tot = sum(weights)
    yy = y
    for col, wt in zip(cols, weights):
        hh = h * wt / tot
        s.append(fill(f"M{f(x)},{f(yy)}h{f(w)}v{f(hh + 1)}h{f(-w)}Z", col))
        yy += hh
    return "".join(s)


def stars_field(rng, x0, y0, x1, y1, n, rmin=3, rmax=7, opacity=0.8):
    s = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(rmin, rmax)
        if rng.random() < 0.35:
            s.append(sparkle(x, y, r * 1.8, "yellow3", opacity))
        else:
            s.append(fill(circ(x, y, r * 0.5), "yellow3", opacity=opacity * 0.8))
    return "".join(s)


def moon(cx, cy, r):
    i = f"moon{int(cx)}{int(cy)}"
    return (f'<mask id="{i}"><rect x="{f(cx - r - 2)}" y="{f(cy - r - 2)}" width="{f(2 * r + 4)}"'
            f' height="{f(2 * r + 4)}" fill="white"/>{fill(circ(cx + r * 0.45, cy - r * 0.25, r * 0.85), "black")}</mask>'
            + fill(circ(cx, cy, r * 1.35), "yellow3", opacity=0.1)
            + f'<g mask="url(#{i})">{fill(circ(cx, cy, r), "yellow3")}</g>')


def building_row(rng, x0, x1, base, hmin, hmax, body, win, lit, wmin=110, wmax=220,
                 win_rate=0.55, roofs=True, out=None):
    """A row of simple buildings with windows; some windows lit warm."""
    s = []
    x = x0
    while x < x1:
        bw = rng.uniform(wmin, wmax)
        bh = rng.uniform(hmin, hmax)
        top = base - bh
        d = f"M{f(x)},{f(base)}V{f(top)}h{f(bw)}V{f(base)}Z"
        kind = rng.random()
        if roofs and kind < 0.3:
            # pitched roof
            d = poly([(x, base), (x, top + 20), (x + bw / 2, top - 30), (x + bw, top + 20),
                      (x + bw, base)])
        elif roofs and kind < 0.45:
            # roof box / water tank
            s.append(fill(rrect(x + bw * 0.6, top - 28, bw * 0.22, 30, 4), body))
        s.append(fill(d, body))
        if out:
            s.append(line(d, out, 3, opacity=0.5))
        # window grid
        cols = max(1, int(bw // 46))
        rows = max(1, int((bh - 40) // 58))
        gw = bw / cols
        for r_ in range(rows):
            for k in range(cols):
                if rng.random() > win_rate:
                    continue
                wx = x + k * gw + gw * 0.28
                wy = top + 34 + r_ * 58
                if wy + 30 > base - 10:
                    continue
                col = lit if rng.random() < 0.6 else win
                s.append(fill(rrect(wx, wy, gw * 0.44, 30, 3), col))
        x += bw + rng.uniform(-8, -1)
    return "".join(s)


def shop_row(rng, x0, x1, base, hmin, hmax):
    """Near shopfronts: a wall, a lit window or door and a small striped awning."""
    s = []
    x = x0
    bodies = ("wall0", "wall1", "sky1")
    awn = (("ember1", "cream1"), ("green1", "cream1"), ("orange1", "cream1"), ("sky3", "cream2"))
    k = 0
    while x < x1:
        bw = rng.uniform(200, 300)
        bh = rng.uniform(hmin, hmax)
        top = base - bh
        body = bodies[k % len(bodies)]
        s.append(fill(f"M{f(x)},{f(base)}V{f(top)}h{f(bw)}V{f(base)}Z", body))
        s.append(fill(f"M{f(x)},{f(top)}h{f(bw)}v10h{f(-bw)}Z", "coal0", opacity=0.35))
        # shop window with warm light
        wx, wy, ww, wh = x + bw * 0.14, top + 60, bw * 0.5, bh - 60
        s.append(fill(rrect(wx, wy, ww, wh, 6), "orange3"))
        s.append(fill(rrect(wx, wy + wh * 0.55, ww, wh * 0.45, 0), "orange2", opacity=0.7))
        s.append(fill(rrect(wx + ww * 0.5 - 3, wy, 6, wh, 0), body))
        # door
        dx = x + bw * 0.7
        s.append(fill(rrect(dx, top + 70, bw * 0.2, bh - 70, 6), "coal1"))
        s.append(fill(circ(dx + bw * 0.16, top + 70 + (bh - 70) / 2, 4), "ember4"))
        # little awning
        a0, a1 = awn[k % len(awn)]
        n = 5
        st = (ww + 30) / n
        for i in range(n):
            col = a0 if i % 2 == 0 else a1
            ax = wx - 15 + i * st
            s.append(fill(f"M{f(ax)},{f(top + 34)}h{f(st)}v22a{f(st / 2)},10 0 0 1 {f(-st)},0Z", col,
                          opacity=0.9))
        x += bw - 2
        k += 1
    return "".join(s)


def awning(w, y0, h, red="ember1", cream="cream1", n=12, dark="ember0"):
    """Striped valance along the top edge with a scalloped hem."""
    s = []
    sw_ = w / n
    sc = h * 0.28  # scallop depth
    for i in range(n):
        x = i * sw_
        col = red if i % 2 == 0 else cream
        d = (f"M{f(x)},{f(y0)}h{f(sw_)}V{f(y0 + h - sc)}"
             f"a{f(sw_ / 2)},{f(sc)} 0 0 1 {f(-sw_)},0Z")
        s.append(fill(d, col))
        # a shade band inside the scallop
        sd = (f"M{f(x)},{f(y0 + h - sc - 16)}h{f(sw_)}V{f(y0 + h - sc)}"
              f"a{f(sw_ / 2)},{f(sc)} 0 0 1 {f(-sw_)},0Z")
        s.append(fill(sd, dark if i % 2 == 0 else "cream2", opacity=0.55))
        s.append(line(d, "out", SW))
    # top bar
    s.append(part(rrect(-10, y0 - 6, w + 20, 30, 6), "wood1", "wood0", sh=(0, 6)))
    return "".join(s)


def string_lights(x0, x1, y, sag, n, seed=1, colours=("ember4", "yellow2", "ember3", "red3")):
    s = []
    pts = []
    for i in range(41):
        t = i / 40
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t)
        pts.append((x, yy))
    s.append(line(smooth(pts, close=False), "out", 4))
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t) + 4
        col = colours[i % len(colours)]
        s.append(fill(circ(x, yy + 22, 20), col, opacity=0.22))
        s.append(fill(rrect(x - 6, yy - 2, 12, 12, 3), "coal1"))
        s.append(part(smooth([(x, yy + 8), (x + 11, yy + 20), (x + 8, yy + 34), (x, yy + 38),
                              (x - 8, yy + 34), (x - 11, yy + 20)]), col, None, sw=3))
        s.append(fill(ell(x - 3, yy + 20, 3, 6), "white", opacity=0.6))
    return "".join(s)


def lamp_post(x, base, h, glow=True):
    s = []
    if glow:
        s.append(fill(circ(x, base - h - 12, 30), "ember4", opacity=0.22))
    s.append(fill(rrect(x - 6, base - h, 12, h, 4), "coal1"))
    s.append(fill(rrect(x - 16, base - 20, 32, 20, 5), "coal1"))
    s.append(part(rrect(x - 16, base - h - 30, 32, 36, 8), "ember4", "ember3", sh=(0, 5), sw=3))
    s.append(fill(poly([(x - 24, base - h - 28), (x + 24, base - h - 28), (x + 12, base - h - 44),
                        (x - 12, base - h - 44)]), "coal1"))
    return "".join(s)


def bunting(x0, x1, y, sag, n, cols=("ember1", "yellow1", "green2", "orange1", "cream1")):
    s = []
    pts = [(x0 + (x1 - x0) * i / 30, y + sag * 4 * (i / 30) * (1 - i / 30)) for i in range(31)]
    s.append(line(smooth(pts, close=False), "out", 3))
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t)
        dx = (x1 - x0) / n * 0.42
        s.append(part(poly([(x - dx, yy - 2), (x + dx, yy - 2), (x, yy + 46)]),
                      cols[i % len(cols)], sw=3))
    return "".join(s)


def wood_planks(x, y, w, h, n, base="wood2", dark="wood1", light="wood3", vertical=False):
    s = [fill(f"M{f(x)},{f(y)}h{f(w)}v{f(h)}h{f(-w)}Z", base)]
    rng = random.Random(int(x + y + w))
    if vertical:
        pw = w / n
        for i in range(1, n):
            s.append(fill(f"M{f(x + i * pw - 2)},{f(y)}h4v{f(h)}h-4Z", dark, opacity=0.8))
        for i in range(n):
            if rng.random() < 0.5:
                xx = x + i * pw + pw * rng.uniform(0.3, 0.7)
                yy = y + h * rng.uniform(0.2, 0.7)
                s.append(fill(rrect(xx - 3, yy, 6, h * 0.18, 3), dark, opacity=0.35))
    else:
        ph = h / n
        for i in range(1, n):
            s.append(fill(f"M{f(x)},{f(y + i * ph - 2)}h{f(w)}v4h{f(-w)}Z", dark, opacity=0.8))
        for i in range(n):
            for _ in range(3):
                xx = x + w * rng.uniform(0.02, 0.9)
                yy = y + i * ph + ph * rng.uniform(0.3, 0.7)
                s.append(fill(rrect(xx, yy - 2.5, rng.uniform(60, 160), 5, 2.5), light, opacity=0.35))
    return "".join(s)


def counter(y, w=W, top_h=140, edge_h=70, x0=0):
    """The guests' counter: wooden top seen from above and its front edge."""
    if x0:
        return f'<g transform="translate({x0},0)">{counter(y, w, top_h, edge_h)}</g>'
    s = []
    s.append(wood_planks(0, y, w, top_h, 3, "wood3", "wood2", "wood4"))
    # a light rim where the top meets the edge
    s.append(fill(f"M0,{f(y + top_h - 14)}h{f(w)}v14h{f(-w)}Z", "wood4"))
    s.append(fill(f"M0,{f(y + top_h)}h{f(w)}v{f(edge_h)}h{f(-w)}Z", "wood1"))
    s.append(fill(f"M0,{f(y + top_h + edge_h - 16)}h{f(w)}v16h{f(-w)}Z", "wood0"))
    # ember trim strip
    s.append(fill(f"M0,{f(y + top_h + 14)}h{f(w)}v10h{f(-w)}Z", "ember2"))
    n = round(12 * w / W)
    for i in range(n):
        x = (i + 0.5) * w / n
        s.append(fill(circ(x, y + top_h + 44, 6), "wood0"))
        s.append(fill(circ(x - 1.5, y + top_h + 42.5, 2.5), "wood3"))
    s.append(line(f"M0,{f(y)}H{f(w)}", "out", SW))
    s.append(line(f"M0,{f(y + top_h)}H{f(w)}", "out", SW))
    s.append(line(f"M0,{f(y + top_h + edge_h)}H{f(w)}", "out", SW))
    return "".join(s)


def steel_worktop(y, h, w=W, x0=0):
    if x0:
        return f'<g transform="translate({x0},0)">{steel_worktop(y, h, w)}</g>'
    s = []
    s.append(fill(f"M0,{f(y)}h{f(w)}v{f(h)}h{f(-w)}Z", "steel2"))
    # panel seams
    for i in range(1, 4):
        x = i * w / 4
        s.append(fill(f"M{f(x - 2)},{f(y)}h4v{f(h)}h-4Z", "steel1", opacity=0.7))
        s.append(fill(f"M{f(x + 2)},{f(y)}h3v{f(h)}h-3Z", "steel3", opacity=0.7))
    # brushed look: a few long soft strips
    rng = random.Random(4)
    for i in range(16):
        yy = y + 40 + i * (h - 90) / 16 + rng.uniform(-6, 6)
        xx = rng.uniform(-200, w * 0.7)
        s.append(fill(rrect(xx, yy, rng.uniform(300, 900), 5, 2.5),
                      "steel3" if i % 3 else "steel1", opacity=0.55))
    # back upstand shadow (the counter casts onto the worktop)
    s.append(fill(f"M0,{f(y)}h{f(w)}v26h{f(-w)}Z", "steel0", opacity=0.35))
    # front lip
    s.append(fill(f"M0,{f(y + h - 36)}h{f(w)}v36h{f(-w)}Z", "steel1"))
    s.append(fill(f"M0,{f(y + h - 36)}h{f(w)}v8h{f(-w)}Z", "steel3"))
    s.append(line(f"M0,{f(y + h - 36)}H{f(w)}", "out", 3))
    return "".join(s)


def street_view(rng, x0, x1, top, base, lights=True):
    """Dusk sky, far and near buildings, and the pavement line."""
    w = x1 - x0
    s = [sky_bands(x0, top, w, base - top, ["sky0", "sky1", "sky2", "sky3", "sky4", "sky5"])]
    s.append(stars_field(rng, x0, top, x1, top + (base - top) * 0.35, 26))
    s.append(moon(x0 + w * 0.8, top + 80, 34))
    # far skyline
    s.append(building_row(rng, x0 - 40, x1, base - 110, 150, 300, "sky2", "sky3", "sky4",
                          wmin=90, wmax=170, win_rate=0.35))
    # near shopfronts
    s.append(building_row(rng, x0 - 60, x1, base - 30, 120, 230, "wall0", "wall1", "ember4",
                          wmin=160, wmax=260, win_rate=0.5))
    return "".join(s)


# ---------------------------------------------------------------- gameplay
@sprite("bg_gameplay", W + 2 * BX, H + 2 * BY, "backgrounds")
def bg_gameplay(w, h):
    rng = random.Random(7)
    x0, ww = -BX, W + 2 * BX
    s = []
    # The street behind the guests (seen from our side of the stall).
    s.append(sky_bands(x0, -BY, ww, 560 + BY, ["sky0", "sky1", "sky2", "sky3", "sky4", "sky5",
                                               "sky6"]))
    s.append(stars_field(rng, 80, 200, W - 80, 300, 22))
    s.append(stars_field(random.Random(17), x0 + 40, 200, -40, 300, 6))
    s.append(stars_field(random.Random(18), W + 40, 200, W + BX - 40, 300, 6))
    s.append(moon(1380, 270, 38))
    # far skyline in dusky violet
    s.append(building_row(rng, x0 - 40, W + BX + 40, 600, 90, 190, "sky2", "sky3", "sky4",
                          wmin=90, wmax=170, win_rate=0.3))
    # near row of shops in deep wine, warm windows
    near = random.Random(11)
    s.append(shop_row(near, x0 - 60, W + BX + 60, 650, 110, 170))
    # lamp posts
    for x in (-360, 300, 960, 1620, 2280):
        s.append(lamp_post(x, 660, 170))
    # pavement edge behind the stools
    s.append(fill(f"M{x0},640h{ww}v60h{-ww}Z", "coal2"))
    s.append(fill(f"M{x0},640h{ww}v10h{-ww}Z", "coal3"))
    # stall posts framing the stall
    for x in (x0, W + BX - 54):
        s.append(part(rrect(x, 60, 54, 660, 0), "wood2", None, sw=SW))
        s.append(fill(rrect(x + 8, 60, 10, 660, 5), "wood3", opacity=0.7))
    # the guests' counter and our worktop
    s.append(counter(690, ww, x0=x0))
    s.append(steel_worktop(900, 380 + BY, ww, x0=x0))
    # awning and its lights on top, the stall's roof above it
    s.append(fill(f"M{x0},{-BY}h{ww}v{BY + 10}h{-ww}Z", "coal0"))
    s.append(f'<g transform="translate({x0},0)">{awning(ww, 0, 120, n=24)}</g>')
    s.append(string_lights(x0 + 40, W + BX - 40, 118, 60, 34))
    return bleed("".join(s))


@sprite("counter_strip", W + 2 * BX, 240, "gameplay_table")
def counter_strip(w, h):
    return counter(10, w, 150, 76) + fill(f"M0,{236}h{w}v4h{-w}Z", "out")


# ---------------------------------------------------------------- splash
@sprite("bg_splash", W + 2 * BX, H + 2 * BY, "backgrounds")
def bg_splash(w, h):
    s = [fill(f"M0,0h{w}v{h}h{-w}Z", "ember1")]
    cx, cy = w / 2, BY + H * 0.46
    # sun rays
    for i in range(24):
        a0 = math.radians(i * 15)
        a1 = math.radians(i * 15 + 7.5)
        R = 1900
        s.append(fill(poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)),
                            (cx + R * math.cos(a1), cy + R * math.sin(a1))]), "ember2",
                      opacity=0.7))
    for r, col in ((620, "ember2"), (480, "ember3"), (360, "ember4")):
        s.append(fill(circ(cx, cy, r), col, opacity=0.5))
    # a scatter of little food shapes in the corners, very quiet
    rng = random.Random(3)
    for _ in range(36):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if abs(x - cx) < 640 and abs(y - cy) < 420:
            continue
        s.append(sparkle(x, y, rng.uniform(10, 22), "ember5", 0.45))
    return "".join(s)


# ---------------------------------------------------------------- main menu
def stall_front(cx, base, scale=1.0):
    """Our stall seen from the street: awning, counter, grill smoke."""
    s = []
    sw_ = 1100 * scale
    x0 = cx - sw_ / 2
    top = base - 640 * scale
    # posts
    for x in (x0 + 30 * scale, x0 + sw_ - 70 * scale):
        s.append(part(rrect(x, top + 60 * scale, 40 * scale, 600 * scale, 6), "wood1", "wood0",
                      sh=(6, 0)))
    # back wall with warm light
    s.append(part(rrect(x0 + 70 * scale, top + 140 * scale, sw_ - 140 * scale, 320 * scale, 0),
                  "wall2", None))
    s.append(fill(ell(cx, top + 330 * scale, 420 * scale, 150 * scale), "ember4", opacity=0.25))
    # menu board
    s.append(part(rrect(cx - 170 * scale, top + 170 * scale, 340 * scale, 150 * scale, 14),
                  "coal1", "coal0", sh=(0, 6)))
    for i, col in enumerate(("ember4", "green3", "fry2")):
        yy = top + (205 + i * 40) * scale
        s.append(fill(circ(cx - 120 * scale, yy, 11 * scale), col))
        s.append(fill(rrect(cx - 90 * scale, yy - 6 * scale, 200 * scale, 12 * scale, 6),
                      "cream1", opacity=0.75))
    # shelves with jars
    for k, xx in enumerate((x0 + 95 * scale, x0 + sw_ - 300 * scale)):
        s.append(part(rrect(xx, top + 300 * scale, 170 * scale, 16 * scale, 4), "wood3", "wood2"))
        for j in range(3):
            col = ("red1", "green2", "yellow1", "orange1", "ember2", "fry2")[(j + 3 * k) % 6]
            jx = xx + (20 + j * 52) * scale
            s.append(part(rrect(jx, top + 236 * scale, 40 * scale, 64 * scale, 10), col,
                          None, sw=3))
            s.append(fill(rrect(jx + 8 * scale, top + 246 * scale, 8 * scale, 30 * scale, 4),
                          "white", opacity=0.45))
    # counter
    s.append(part(rrect(x0 + 20 * scale, top + 440 * scale, sw_ - 40 * scale, 60 * scale, 10),
                  "wood3", "wood2", sh=(0, 10),
                  hl=[rrect(x0 + 40 * scale, top + 450 * scale, sw_ - 80 * scale, 10 * scale, 5)],
                  light="wood4"))
    s.append(part(rrect(x0 + 50 * scale, top + 500 * scale, sw_ - 100 * scale, 160 * scale, 0),
                  "wood1", None))
    s.append(wood_planks(x0 + 52 * scale, top + 502 * scale, sw_ - 104 * scale, 156 * scale, 9,
                         "wood1", "wood0", "wood2", vertical=True))
    s.append(line(rrect(x0 + 50 * scale, top + 500 * scale, sw_ - 100 * scale, 160 * scale, 0)))
    # a grill glow on the counter with smoke
    gx = x0 + 330 * scale
    s.append(fill(ell(gx, top + 440 * scale, 130 * scale, 40 * scale), "ember3", opacity=0.35))
    s.append(part(rrect(gx - 110 * scale, top + 410 * scale, 220 * scale, 34 * scale, 8),
                  "coal1", "coal0"))
    for j in range(5):
        s.append(fill(circ(gx - 80 * scale + j * 40 * scale, top + 418 * scale, 12 * scale),
                      ("ember2", "ember3", "ember4")[j % 3]))
    for j, (dx, dy, r) in enumerate(((20, -36, 30), (50, -86, 40), (40, -150, 48))):
        s.append(fill(circ(gx + dx * scale, top + (400 + dy) * scale, r * scale), "cream1",
                      opacity=0.35 - j * 0.08))
    # juice jar on the other side
    jx = x0 + sw_ - 260 * scale
    s.append(part(rrect(jx - 60 * scale, top + 330 * scale, 120 * scale, 110 * scale, 18),
                  "orange2", "orange1", sh=(0, 8), hl=[rrect(jx - 44 * scale, top + 346 * scale,
                                                          14 * scale, 60 * scale, 7)],
                  light="orange3"))
    s.append(part(rrect(jx - 66 * scale, top + 318 * scale, 132 * scale, 20 * scale, 8),
                  "steel2", "steel1"))
    # awning
    aw = sw_ + 80 * scale
    ax = cx - aw / 2
    n = 10
    st = aw / n
    for i in range(n):
        col = "ember1" if i % 2 == 0 else "cream1"
        d = poly([(ax + i * st + st * 0.1, top), (ax + (i + 1) * st - st * 0.1 + 0.5, top),
                  (ax + (i + 1) * st + 0.5, top + 120 * scale), (ax + i * st, top + 120 * scale)])
        s.append(fill(d, col))
    s.append(line(poly([(ax + st * 0.1, top), (ax + aw - st * 0.1, top), (ax + aw, top + 120 * scale),
                        (ax, top + 120 * scale)])))
    sc = 26 * scale
    for i in range(n):
        col = "ember1" if i % 2 == 0 else "cream1"
        d = (f"M{f(ax + i * st)},{f(top + 118 * scale)}h{f(st)}"
             f"a{f(st / 2)},{f(sc)} 0 0 1 {f(-st)},0Z")
        s.append(fill(d, col))
        s.append(line(d))
    s.append(part(rrect(ax - 10, top - 16 * scale, aw + 20, 24 * scale, 8), "wood1", "wood0"))
    return "".join(s)


@sprite("bg_main_menu", W + 2 * BX, H + 2 * BY, "backgrounds")
def bg_main_menu(w, h):
    rng = random.Random(21)
    x0, ww = -BX, W + 2 * BX
    s = [street_view(rng, x0, W + BX, -BY, 1000)]
    s.append(string_lights(x0 - 20, W + BX + 20, 40, 120, 34))
    for x in (-300, 180, 1740, 2220):
        s.append(lamp_post(x, 1010, 300))
    # pavement and road
    s.append(fill(f"M{x0},990h{ww}v{H + BY - 990}h{-ww}Z", "coal2"))
    s.append(fill(f"M{x0},990h{ww}v14h{-ww}Z", "coal3"))
    for i in range(-4, 18):
        x = i * 150 - 30
        s.append(fill(rrect(x, 1030 + (i % 2) * 40, 120, 26, 10), "coal3", opacity=0.5))
    s.append(stall_front(W / 2, 1210, 1.0))
    return bleed("".join(s))


# ---------------------------------------------------------------- level selection
@sprite("bg_level_select", W + 2 * BX, 2 * H + 2 * BY, "backgrounds",
        pivot=(0.5, (H / 2 + BY) / (2 * H + 2 * BY)))
def bg_level_select(w, h):
    """Two pages stacked: the lower half is page 1 (camera y 0), the upper half
    page 2 (camera y 6.4). Pivot at the centre of page 1."""
    rng = random.Random(5)
    x0, ww, h = -BX, W + 2 * BX, 2 * H
    w = W
    s = []
    # night sky up top, dusk down below
    s.append(sky_bands(x0, -BY, ww, 2300 + BY, ["sky0", "sky0", "sky1", "sky1", "sky2", "sky3",
                                                "sky4", "sky5", "sky6"]))
    s.append(stars_field(rng, 0, 0, w, 1300, 90, 3, 8))
    s.append(stars_field(random.Random(15), x0, -BY, 0, 1300, 24, 3, 8))
    s.append(stars_field(random.Random(16), w, -BY, w + BX, 1300, 24, 3, 8))
    s.append(moon(1560, 260, 70))
    # soft clouds
    for (x, y, sc) in ((300, 520, 1.0), (1400, 880, 0.8), (700, 1300, 1.1), (1650, 1580, 0.9)):
        d = smooth([(x - 160 * sc, y + 30 * sc), (x - 120 * sc, y - 20 * sc), (x - 40 * sc, y - 50 * sc),
                    (x + 50 * sc, y - 40 * sc), (x + 140 * sc, y - 10 * sc), (x + 180 * sc, y + 30 * sc)])
        s.append(fill(d, "sky3", opacity=0.55))
    # rooftops, then the street
    s.append(building_row(random.Random(8), x0 - 40, w + BX + 40, 2050, 260, 520, "sky2", "sky3",
                          "sky4", wmin=120, wmax=220, win_rate=0.3))
    s.append(building_row(random.Random(9), x0 - 40, w + BX + 40, 2300, 200, 400, "wall0", "wall1",
                          "ember4", wmin=180, wmax=300, win_rate=0.45))
    s.append(bunting(x0 - 20, w + BX + 20, 1900, 90, 34))
    s.append(string_lights(x0 - 20, w + BX + 20, 2060, 110, 36))
    for x in (-320, 160, 1760, 2240):
        s.append(lamp_post(x, 2320, 300))
    s.append(fill(f"M{x0},2290h{ww}v{h + BY - 2290}h{-ww}Z", "coal2"))
    s.append(fill(f"M{x0},2290h{ww}v14h{-ww}Z", "coal3"))
    for i in range(-4, 18):
        x = i * 150 - 30
        s.append(fill(rrect(x, 2350 + (i % 2) * 60, 120, 26, 10), "coal3", opacity=0.5))
    return bleed("".join(s))
