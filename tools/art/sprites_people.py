"""Customers (idle and angry looks) and the stool they sit on.

A customer is seen from the front across the counter: big friendly head,
shoulders and chest. The lower part of the sprite sits behind the counter
strip. Pivot is the bottom centre, so a customer stands on its seat point.
"""

import math

from svgkit import (P, c, f, g, ell, circ, rrect, poly, smooth, fill, line, part,
                    shadow, sprite, SW)

CW, CH = 320, 380
HX, HY, HRX, HRY = 160, 158, 86, 90  # head


def head_d():
    # A soft, slightly squarish head: wider cheeks, rounder crown.
    return smooth([(HX, HY - HRY), (HX + HRX * 0.78, HY - HRY * 0.72), (HX + HRX, HY - 2),
                   (HX + HRX * 0.86, HY + HRY * 0.62), (HX, HY + HRY),
                   (HX - HRX * 0.86, HY + HRY * 0.62), (HX - HRX, HY - 2),
                   (HX - HRX * 0.78, HY - HRY * 0.72)])


def bumps(cx, cy, r, a0, a1, n, amp):
    """Points along an arc with a bump every other point (curly hair)."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        rr = r + (amp if i % 2 else 0)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def torso(shirt, shirt_dark, collar=None):
    d = (f"M22,{CH + 4} C22,300 50,262 112,252 L208,252 C270,262 298,300 298,{CH + 4}Z")
    s = part(d, shirt, shirt_dark, sh=(-10, 0), sw=SW)
    # creases that set the arms apart from the chest
    s += line(f"M70,300 Q60,340 64,{CH + 4}", shirt_dark, 5)
    s += line(f"M250,300 Q260,340 256,{CH + 4}", shirt_dark, 5)
    return s


def neck(skin, skin_d):
    return part(rrect(HX - 30, HY + 60, 60, 56, 20), skin_d, None)


def ears(skin, skin_d):
    s = ""
    for sx in (-1, 1):
        x = HX + sx * (HRX - 4)
        s += part(ell(x, HY + 10, 20, 26), skin, skin_d, sh=(sx * 4, 0))
        s += fill(ell(x + sx * 2, HY + 12, 8, 13), skin_d)
    return s


def face(skin, skin_d, mood, glasses=False, moustache=None):
    s = []
    ey = HY + 8
    ex = 34
    if mood == "idle":
        for sx in (-1, 1):
            x = HX + sx * ex
            s.append(fill(ell(x, ey, 11, 14), "out"))
            s.append(fill(circ(x + 4, ey - 5, 4.5), "white"))
            # brows: soft arcs
            s.append(line(f"M{f(x - 15)},{f(ey - 28)} Q{f(x)},{f(ey - 38)} {f(x + 15)},{f(ey - 28)}",
                          "out", 6))
        # cheeks
        for sx in (-1, 1):
            s.append(fill(ell(HX + sx * 56, ey + 30, 16, 10), "red3", opacity=0.45))
        # nose and smile
        s.append(line(f"M{f(HX - 6)},{f(ey + 24)} Q{f(HX)},{f(ey + 30)} {f(HX + 6)},{f(ey + 24)}",
                      skin_d, 5))
        if moustache is None:
            mouth = (f"M{f(HX - 28)},{f(ey + 42)} Q{f(HX)},{f(ey + 74)} {f(HX + 28)},{f(ey + 42)}"
                     f" Q{f(HX)},{f(ey + 52)} {f(HX - 28)},{f(ey + 42)}Z")
            s.append(part(mouth, "red0", None, sw=4))
            s.append(fill(ell(HX, ey + 58, 12, 5), "red2"))
    else:
        for sx in (-1, 1):
            x = HX + sx * ex
            # narrowed eyes under hard brows
            s.append(fill(ell(x, ey + 2, 11, 11), "out"))
            s.append(fill(circ(x + 3, ey - 2, 3.5), "white"))
            s.append(line(f"M{f(x - sx * 16)},{f(ey - 18)} L{f(x + sx * 18)},{f(ey - 34)}", "out", 8))
        s.append(line(f"M{f(HX - 6)},{f(ey + 24)} Q{f(HX)},{f(ey + 30)} {f(HX + 6)},{f(ey + 24)}",
                      skin_d, 5))
        if moustache is None:
            # gritted frown
            mouth = (f"M{f(HX - 26)},{f(ey + 62)} Q{f(HX)},{f(ey + 36)} {f(HX + 26)},{f(ey + 62)}"
                     f" Q{f(HX)},{f(ey + 54)} {f(HX - 26)},{f(ey + 62)}Z")
            s.append(part(mouth, "red0", None, sw=4))
    if glasses:
        for sx in (-1, 1):
            x = HX + sx * ex
            s.append(fill(circ(x, ey, 24), "white", opacity=0.25))
            s.append(line(circ(x, ey, 24), "out", 5))
        s.append(line(f"M{f(HX - 10)},{f(ey - 4)} Q{f(HX)},{f(ey - 10)} {f(HX + 10)},{f(ey - 4)}",
                      "out", 5))
    if moustache:
        my = ey + 40
        d = smooth([(HX, my - 6), (HX + 22, my - 10), (HX + 42, my + 2), (HX + 30, my + 12),
                    (HX + 10, my + 8), (HX, my + 4), (HX - 10, my + 8), (HX - 30, my + 12),
                    (HX - 42, my + 2), (HX - 22, my - 10)])
        s.append(part(d, moustache, None, sw=4))
        if mood == "idle":
            s.append(line(f"M{f(HX - 14)},{f(my + 20)} Q{f(HX)},{f(my + 28)} {f(HX + 14)},{f(my + 20)}",
                          "out", 5))
        else:
            s.append(line(f"M{f(HX - 14)},{f(my + 26)} Q{f(HX)},{f(my + 16)} {f(HX + 14)},{f(my + 26)}",
                          "out", 5))
    return "".join(s)


def steam(x, y, sc=1.0, flip=1):
    """A trail of three puffs rising away from the head."""
    s = []
    for k, (dx, dy, r) in enumerate(((0, 0, 13), (-14, -26, 18), (-6, -60, 23))):
        cx, cy = x + dx * flip * sc, y + dy * sc
        rr = r * sc
        d = smooth([(cx - rr, cy + rr * 0.2), (cx - rr * 0.7, cy - rr * 0.75), (cx + rr * 0.1, cy - rr),
                    (cx + rr * 0.9, cy - rr * 0.55), (cx + rr, cy + rr * 0.35), (cx, cy + rr * 0.9)])
        s.append(part(d, "cream0", "cream2", sh=(0, 4), sw=3.5))
        s.append(fill(circ(cx - rr * 0.3 * flip, cy - rr * 0.35, rr * 0.28), "white"))
    return "".join(s)


def anger_mark(x, y, r=16):
    s = []
    for k in range(4):
        a = math.radians(45 + k * 90)
        cx, cy = x + r * math.cos(a), y + r * math.sin(a)
        # short curved strokes pointing at the centre
        a1, a2 = a + math.radians(70), a - math.radians(70)
        p1 = (cx + 10 * math.cos(a1), cy + 10 * math.sin(a1))
        p2 = (cx + 10 * math.cos(a2), cy + 10 * math.sin(a2))
        d = f"M{f(p1[0])},{f(p1[1])} Q{f(x)},{f(y)} {f(p2[0])},{f(p2[1])}"
        s.insert(0, line(d, "cream0", 12))
        s.append(line(d, "ember1", 6))
    return "".join(s)


def angry_tint(hd):
    # Red flush over the face, stronger towards the top.
    s = fill(hd, "angry", opacity=0.32)
    s += fill(ell(HX, HY - 40, 70, 40), "angry", opacity=0.22)
    return s


# ---------------------------------------------------------------- figures
def figure(mood, skin, skin_d, back_hair="", front_hair="", shirt=("ui_teal1", "ui_teal0"),
           collar="", hat="", glasses=False, moustache=None, extra_front=""):
    hd = head_d()
    s = []
    s.append(back_hair)
    s.append(torso(*shirt))
    s.append(collar)
    s.append(neck(skin, skin_d))
    s.append(ears(skin, skin_d))
    cid = "headclip"
    s.append(f'<clipPath id="{cid}"><path d="{hd}"/></clipPath>')
    s.append(fill(hd, skin))
    # jaw shade on the lower right of the face
    s.append(g(fill(hd, skin_d, transform="translate(10,10)", opacity=0.35)
               + fill(hd, skin, transform="translate(-6,-8)"), clip=cid))
    if mood == "angry":
        s.append(g(angry_tint(hd), clip=cid))
    s.append(line(hd, "out", SW))
    s.append(face(skin, skin_d, mood, glasses, moustache))
    s.append(front_hair)
    s.append(hat)
    s.append(extra_front)
    if mood == "angry":
        s.append(steam(60, 92, 1.0, 1))
        s.append(steam(262, 92, 1.0, -1))
        s.append(anger_mark(222, 92))
    return "".join(s)


def hoodie_collar(col, dark):
    # hood lying around the neck plus drawstrings
    s = part(smooth([(90, 262), (160, 236), (230, 262), (214, 292), (160, 278), (106, 292)]),
             col, dark, sh=(0, 6))
    for x in (140, 180):
        s += line(f"M{x},282 L{x - 2},330", "cream1", 5)
        s += fill(circ(x - 2, 334, 5), "cream1")
    return s


def crew_collar(col):
    return part(f"M118,256 Q160,292 202,256 L196,252 Q160,276 124,252Z", col, None, sw=3.5)


def cust_1(mood):
    """Young man: deep brown skin, black curls, teal hoodie."""
    skin, skin_d = P["skin3a"], P["skin3b"]
    top = bumps(HX, HY - 6, 92, 185, 355, 12, 10)
    hair = smooth(top + [(HX + 80, HY - 30), (HX + 40, HY - 56), (HX, HY - 48), (HX - 44, HY - 58),
                         (HX - 80, HY - 30)])
    front = part(hair, "coal1", "coal0", sh=(0, 6),
                 hl=[ell(HX - 30, HY - 82, 20, 7), ell(HX + 26, HY - 88, 12, 5)], light="coal2")
    return figure(mood, skin, skin_d, front_hair=front, shirt=("ui_teal1", "ui_teal0"),
                  collar=hoodie_collar("ui_teal2", "ui_teal1"))


def cust_2(mood):
    """Woman: fair skin, copper hair in a top bun, sunny sweater, earrings."""
    skin, skin_d = P["skin0a"], P["skin0b"]
    hc, hd_ = "orange0", "ember0"
    back = part(smooth([(HX - 96, HY + 40), (HX - 100, HY - 40), (HX - 60, HY - 96), (HX, HY - 108),
                        (HX + 60, HY - 96), (HX + 100, HY - 40), (HX + 96, HY + 40),
                        (HX + 70, HY + 80), (HX - 70, HY + 80)]), hc, hd_, sh=(0, 8))
    bun = part(circ(HX, HY - 112, 38), hc, hd_, sh=(0, 6), hl=[ell(HX - 12, HY - 124, 14, 8)],
               light="orange2")
    bangs = smooth([(HX - 90, HY - 10), (HX - 88, HY - 60), (HX - 40, HY - 98), (HX + 20, HY - 100),
                    (HX + 78, HY - 70), (HX + 92, HY - 16), (HX + 66, HY - 40), (HX + 20, HY - 52),
                    (HX - 20, HY - 60), (HX - 60, HY - 44)])
    front = bun + part(bangs, hc, hd_, sh=(0, 6), hl=[ell(HX - 30, HY - 80, 24, 8)], light="orange2")
    front += part(rrect(HX - 30, HY - 146, 60, 14, 7), "ui_teal1", "ui_teal0", sh=(0, 4), sw=3.5)
    ear = ""
    for sx in (-1, 1):
        ear += part(circ(HX + sx * 84, HY + 44, 8), "yellow1", "yellow0", sh=(0, 3), sw=3)
    return figure(mood, skin, skin_d, back_hair=back, front_hair=front,
                  shirt=("yellow1", "yellow0"), collar=crew_collar("cream1"), extra_front=ear)


def cust_3(mood):
    """Grandpa: warm tan skin, grey side hair, moustache, round glasses, cardigan."""
    skin, skin_d = P["skin1a"], P["skin1b"]
    grey, grey_d = "#d8d4d0", "#a9a29c"
    side = ""
    for sx in (-1, 1):
        side += part(smooth([(HX + sx * 60, HY - 70), (HX + sx * 96, HY - 44), (HX + sx * 100, HY + 4),
                             (HX + sx * 84, HY + 20), (HX + sx * 78, HY - 20), (HX + sx * 62, HY - 48)]),
                     grey, grey_d, sh=(0, 4))
    shine = fill(ell(HX - 30, HY - 66, 22, 10), "white", opacity=0.35)
    cardigan = part(f"M22,{CH + 4} C22,300 50,262 112,252 L208,252 C270,262 298,300 298,{CH + 4}Z",
                    "wood2", "wood1", sh=(-10, 0))
    cardigan += line(f"M70,300 Q60,340 64,{CH + 4}", "wood1", 5)
    cardigan += line(f"M250,300 Q260,340 256,{CH + 4}", "wood1", 5)
    shirt = part(poly([(118, 252), (202, 252), (176, CH + 4), (144, CH + 4)]), "cream1", "cream2",
                 sh=(0, 0))
    bow = part(smooth([(160, 272), (186, 258), (190, 286), (160, 276), (130, 286), (134, 258)], tension=0.6),
               "ember1", "ember0", sh=(0, 3), sw=3.5) + part(circ(160, 273, 8), "ember1", None, sw=3)
    buttons = "".join(part(circ(196 - (y - 300) * 0.12, y, 6), "wood4", None, sw=3) for y in (310, 350))
    return figure(mood, skin, skin_d, shirt=("wood2", "wood1"),
                  collar=cardigan + shirt + bow + buttons,
                  front_hair=side + shine, glasses=True, moustache=grey)


def cust_4(mood):
    """Young woman: brown skin, black bob, red beanie with a pompom, green jacket."""
    skin, skin_d = P["skin2a"], P["skin2b"]
    back = part(smooth([(HX - 104, HY + 66), (HX - 106, HY - 20), (HX - 70, HY - 86), (HX, HY - 96),
                        (HX + 70, HY - 86), (HX + 106, HY - 20), (HX + 104, HY + 66),
                        (HX + 60, HY + 74), (HX - 60, HY + 74)]), "coal1", "coal0", sh=(0, 8))
    bangs = smooth([(HX - 94, HY + 20), (HX - 92, HY - 50), (HX - 40, HY - 80), (HX + 40, HY - 80),
                    (HX + 92, HY - 50), (HX + 94, HY + 20), (HX + 72, HY - 30), (HX + 30, HY - 40),
                    (HX - 10, HY - 34), (HX - 60, HY - 40), (HX - 76, HY - 20)])
    front = part(bangs, "coal1", "coal0", sh=(0, 5), hl=[ell(HX + 40, HY - 60, 20, 7)], light="coal3")
    beanie = part(smooth([(HX - 92, HY - 56), (HX - 80, HY - 110), (HX, HY - 140), (HX + 80, HY - 110),
                          (HX + 92, HY - 56)], close=True), "ember1", "ember0", sh=(0, 8))
    rib = part(rrect(HX - 98, HY - 76, 196, 34, 16), "red2", "ember1", sh=(0, 6))
    for k in range(8):
        x = HX - 80 + k * 23
        rib += line(f"M{x},{HY - 70} L{x},{HY - 48}", "ember0", 4, opacity=0.6)
    pom = part(circ(HX + 4, HY - 146, 24), "cream0", "cream2", sh=(0, 5))
    jacket_collar = (part(poly([(112, 252), (160, 300), (124, 320), (96, 268)]), "green2", "green1")
                     + part(poly([(208, 252), (160, 300), (196, 320), (224, 268)]), "green2", "green1")
                     + line("M160,300 L160,384", "green0", 5)
                     + part(rrect(168, 330, 30, 8, 4), "cream1", None, sw=3))
    return figure(mood, skin, skin_d, back_hair=back, front_hair=front, shirt=("green1", "green0"),
                  collar=jacket_collar, hat=beanie + rib + pom)


def cust_5(mood):
    """Teen: light-tan skin, freckles, backwards cap, violet tee."""
    skin, skin_d = P["skin1a"], "#d59b72"
    skin = "#f1c29c"
    hair = smooth([(HX - 88, HY - 20), (HX - 84, HY - 70), (HX - 40, HY - 94), (HX + 40, HY - 94),
                   (HX + 84, HY - 70), (HX + 88, HY - 20), (HX + 70, HY - 44), (HX + 40, HY - 50),
                   (HX + 10, HY - 44), (HX - 20, HY - 52), (HX - 60, HY - 44)])
    front = part(hair, "wood1", "wood0", sh=(0, 5))
    cap = part(smooth([(HX - 90, HY - 58), (HX - 76, HY - 112), (HX, HY - 134), (HX + 76, HY - 112),
                       (HX + 90, HY - 58), (HX, HY - 70)]), "orange1", "orange0", sh=(0, 8),
               hl=[ell(HX - 30, HY - 110, 26, 9)], light="orange2")
    cap += part(rrect(HX - 16, HY - 86, 32, 26, 8), "cream1", "cream2", sh=(0, 4), sw=3.5)
    cap += part(circ(HX, HY - 132, 8), "orange0", None, sw=3)
    freckles = "".join(fill(circ(HX + sx * (50 + dx), HY + 36 + dy, 3), "skin1b")
                       for sx in (-1, 1) for dx, dy in ((0, 0), (10, -6), (8, 8)))
    tee = crew_collar("#8d5fb0")
    star_ = part(poly([(160, 316), (168, 332), (186, 334), (172, 346), (176, 364), (160, 354),
                       (144, 364), (148, 346), (134, 334), (152, 332)]), "yellow1", None, sw=3.5)
    return figure(mood, skin, skin_d, front_hair=front, hat=cap, shirt=("#a673c9", "#7f4f9e"),
                  collar=tee + star_, extra_front=freckles)


CUSTOMERS = [cust_1, cust_2, cust_3, cust_4, cust_5]

for _i, _fn in enumerate(CUSTOMERS, 1):
    for _mood in ("idle", "angry"):
        sprite(f"customer_{_i}_{_mood}", CW, CH, "customers", pivot=(0.5, 0.0))(
            (lambda fn, m: (lambda w, h: fn(m)))(_fn, _mood))


# ---------------------------------------------------------------- stool
@sprite("seat_stool", 200, 240, "customers", pivot=(0.5, 0.0))
def seat_stool(w, h):
    s = []
    # legs and footrest
    for x0, x1 in ((60, 40), (140, 160)):
        s.append(part(poly([(x0 - 8, 90), (x0 + 8, 90), (x1 + 8, 236), (x1 - 8, 236)]), "steel2",
                      "steel1", sh=(4, 0), sw=3.5))
    s.append(part(rrect(46, 176, 108, 14, 7), "steel3", "steel1", sh=(0, 4), sw=3.5))
    s.append(part(rrect(86, 70, 28, 60, 6), "steel2", "steel1", sh=(4, 0), sw=3.5))
    # cushion seen slightly from above
    s.append(part(ell(100, 70, 88, 30), "ember1", "ember0", sh=(0, 0), sw=SW))
    s.append(part(rrect(12, 64, 176, 30, 14), "ember0", None, sw=SW))
    s.append(part(ell(100, 62, 88, 28), "ember2", "ember1", sh=(0, 6),
                  hl=[ell(70, 52, 34, 8)], light="red3"))
    return "".join(s)
