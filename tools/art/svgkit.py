"""Small SVG toolkit for the Coalside Counter artwork.

Every sprite is drawn in texture pixels (200 px per world unit, 2 px per UI
reference pixel). The house style is flat cartoon: one outline colour, a flat
base colour per part, a darker crescent along the bottom edge for shade and a
lighter spot for the highlight, all clipped to the part so edges stay clean.
"""

import math

# ---------------------------------------------------------------- palette
# One small warm palette for the whole game. Names say what they are for,
# so a station or a button picks its colours by meaning.
P = {
    "out": "#3a2525",  # the one outline colour
    "out_soft": "#5a3a33",
    "shadow": "#3a2525",  # drop shadows, drawn with alpha
    # charcoal and embers
    "coal0": "#262123", "coal1": "#3b3335", "coal2": "#5a5052", "coal3": "#80777a",
    "ember0": "#a82424", "ember1": "#d9412b", "ember2": "#f26a2e", "ember3": "#ff9b33",
    "ember4": "#ffc94a", "ember5": "#ffe9a0",
    # wood
    "wood0": "#5e3422", "wood1": "#7f4a2e", "wood2": "#a5643b", "wood3": "#c98650",
    "wood4": "#e3aa6f",
    # cream, paper, bubbles
    "cream0": "#fffaf0", "cream1": "#fff1d6", "cream2": "#f5dcb0", "cream3": "#dfbb85",
    # fresh greens and yellows
    "green0": "#2f7a3a", "green1": "#4ea540", "green2": "#7dc443", "green3": "#b5dd4e",
    "green4": "#e2f08a",
    "yellow0": "#e8a317", "yellow1": "#ffc933", "yellow2": "#ffe066", "yellow3": "#fff2a8",
    # orange fruit and juice
    "orange0": "#d9641a", "orange1": "#f5872a", "orange2": "#ffa53d", "orange3": "#ffc978",
    # strawberry reds and pinks
    "red0": "#a3192f", "red1": "#d63246", "red2": "#ef5466", "red3": "#ff8d98",
    "pink": "#ffc4c9",
    # fries gold
    "fry0": "#c77a1e", "fry1": "#e9a334", "fry2": "#f7c94b", "fry3": "#ffe488",
    "burnt0": "#2b1f1b", "burnt1": "#4a3128", "burnt2": "#6b4634",
    # raw meat
    "raw0": "#c9596b", "raw1": "#e77f8c", "raw2": "#f6a8b0", "raw3": "#fff0ec",
    # cooked meat
    "meat0": "#7a3618", "meat1": "#a8521f", "meat2": "#cf7a31", "meat3": "#eea65a",
    # steel
    "steel0": "#4f5a66", "steel1": "#76828f", "steel2": "#a3aeb9", "steel3": "#cfd8df",
    "steel4": "#eef3f6",
    # dusk sky
    "sky0": "#262a57", "sky1": "#3b3a73", "sky2": "#5e4585", "sky3": "#8f4f8a",
    "sky4": "#c95f7f", "sky5": "#ef8a72", "sky6": "#ffb982",
    # interior walls
    "wall0": "#5a2a2e", "wall1": "#74363a", "wall2": "#8e4640", "wall3": "#b0604c",
    # ui
    "ui_green0": "#3e8f2f", "ui_green1": "#5db53a", "ui_green2": "#86d350",
    "ui_red0": "#a8302a", "ui_red1": "#dc4a3a", "ui_red2": "#f47a5e",
    "ui_or0": "#c4571a", "ui_or1": "#f08a2a", "ui_or2": "#ffb04d",
    "ui_teal0": "#1f6f73", "ui_teal1": "#2f9a9a", "ui_teal2": "#5cc4bd",
    "white": "#ffffff",
    # skin tones
    "skin0a": "#f6d2b4", "skin0b": "#e6b292",
    "skin1a": "#e8b48a", "skin1b": "#cf9468",
    "skin2a": "#b97a50", "skin2b": "#9a5f3a",
    "skin3a": "#7a4a30", "skin3b": "#5e3722",
    "angry": "#e8433a",
}

SW = 4.0  # outline width in texture px (the style asks for 3-4 px at 2x)

# Stroke widths are multiplied by this while a drawing is reused at a smaller
# scale (icons), so outlines stay as thick on screen as everywhere else.
MUL = [1.0]


def scaled(fn, k, x=0, y=0, keep=0.8):
    """Draw `fn()` scaled by k and moved to (x, y), outlines kept near `keep`
    of their full width on screen."""
    old = MUL[0]
    MUL[0] = keep / k
    try:
        body = fn()
    finally:
        MUL[0] = old
    return f'<g transform="translate({x:.1f},{y:.1f}) scale({k:.4f})">{body}</g>'


def c(name):
    return P.get(name, name)


# ---------------------------------------------------------------- ids
_ids = [0]


def uid(prefix="k"):
    _ids[0] += 1
    return f"{prefix}{_ids[0]}"


def reset_ids():
    _ids[0] = 0


# ---------------------------------------------------------------- numbers
def f(v):
    """Short number text for path data."""
    if abs(v - round(v)) < 1e-6:
        return str(int(round(v)))
    return f"{v:.1f}".rstrip("0").rstrip(".")


# ---------------------------------------------------------------- path data
def ell(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return (f"M{f(cx - rx)},{f(cy)}a{f(rx)},{f(ry)} 0 1,0 {f(2 * rx)},0"
            f"a{f(rx)},{f(ry)} 0 1,0 {f(-2 * rx)},0Z")


def circ(cx, cy, r):
    return ell(cx, cy, r, r)


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return f"M{f(x)},{f(y)}h{f(w)}v{f(h)}h{f(-w)}Z"
    return (f"M{f(x + r)},{f(y)}h{f(w - 2 * r)}a{f(r)},{f(r)} 0 0 1 {f(r)},{f(r)}"
            f"v{f(h - 2 * r)}a{f(r)},{f(r)} 0 0 1 {f(-r)},{f(r)}h{f(-(w - 2 * r))}"
            f"a{f(r)},{f(r)} 0 0 1 {f(-r)},{f(-r)}v{f(-(h - 2 * r))}"
            f"a{f(r)},{f(r)} 0 0 1 {f(r)},{f(-r)}Z")


def poly(pts, close=True):
    s = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts)
    return s + ("Z" if close else "")


def smooth(pts, close=True, tension=1.0):
    """Catmull-Rom spline through the points as cubic Beziers: rounded blobs."""
    n = len(pts)
    if n < 3:
        return poly(pts, close)
    out = [f"M{f(pts[0][0])},{f(pts[0][1])}"]
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        out.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    if close:
        out.append("Z")
    return "".join(out)


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, ro, ri, n=5, rot=-90, round_=True):
    pts = star_pts(cx, cy, ro, ri, n, rot)
    return smooth(pts, tension=0.25) if round_ else poly(pts)


# ---------------------------------------------------------------- elements
def attrs(**kw):
    s = []
    for k, v in kw.items():
        if v is None:
            continue
        s.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(s)


def fill(d, color, opacity=None, **kw):
    return f'<path d="{d}" {attrs(fill=c(color), opacity=opacity, **kw)}/>'


def line(d, color="out", w=SW, opacity=None, cap="round", **kw):
    w = w * MUL[0]
    return (f'<path d="{d}" {attrs(fill="none", stroke=c(color), stroke_width=f(w), opacity=opacity, stroke_linecap=cap, stroke_linejoin="round", **kw)}/>')


def outline(d, w=SW, color="out"):
    return line(d, color, w)


def g(content, transform=None, opacity=None, clip=None):
    a = attrs(transform=transform, opacity=opacity,
              clip_path=f"url(#{clip})" if clip else None)
    return f"<g {a}>{content}</g>"


def clip_def(d):
    i = uid("c")
    return i, f'<clipPath id="{i}"><path d="{d}"/></clipPath>'


def part(d, base, shade=None, light=None, sh=(0, 7), hl=None, sw=SW,
         out="out", extra=""):
    """A cartoon part: flat base, bottom crescent of shade, clipped highlight
    paths `hl` (a list of path data) in `light`, optional `extra` markup clipped
    inside, then the outline."""
    cid, cdef = clip_def(d)
    s = [cdef]
    if shade:
        s.append(fill(d, shade))
        s.append(g(fill(d, base, transform=f"translate({f(-sh[0])},{f(-sh[1])})"), clip=cid))
    else:
        s.append(fill(d, base))
    inner = ""
    if hl and light:
        if isinstance(hl, str):
            hl = [hl]
        inner += "".join(fill(h, light) for h in hl)
    inner += extra
    if inner:
        s.append(g(inner, clip=cid))
    if sw and out:
        s.append(line(d, out, sw))
    return "".join(s)


def shadow(cx, cy, rx, ry, opacity=0.22):
    return fill(ell(cx, cy, rx, ry), "shadow", opacity=opacity)


def text(x, y, s, size, color="white", stroke="out", sw=6, weight="bold",
         anchor="middle", family="DejaVu Sans", extra=""):
    st = ""
    if stroke:
        st = (f' stroke="{c(stroke)}" stroke-width="{f(sw)}" stroke-linejoin="round"'
              f' paint-order="stroke"')
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{family}" font-weight="{weight}"'
            f' font-size="{f(size)}" text-anchor="{anchor}" fill="{c(color)}"{st} {extra}>{s}</text>')


def gloss(x, y, w, h, color="white", opacity=0.55):
    """A rounded highlight streak (top-left light)."""
    return fill(rrect(x, y, w, h, min(w, h) / 2), color, opacity=opacity)


def sparkle(cx, cy, r, color="white", opacity=0.9):
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + r * 0.18)},{f(cy - r * 0.18)} {f(cx + r)},{f(cy)}"
         f" Q{f(cx + r * 0.18)},{f(cy + r * 0.18)} {f(cx)},{f(cy + r)}"
         f" Q{f(cx - r * 0.18)},{f(cy + r * 0.18)} {f(cx - r)},{f(cy)}"
         f" Q{f(cx - r * 0.18)},{f(cy - r * 0.18)} {f(cx)},{f(cy - r)}Z")
    return fill(d, color, opacity=opacity)


def lingrad(stops, x1=0, y1=0, x2=0, y2=1):
    """A gradient definition; returns (id, markup). Stops: [(offset, colour)]."""
    i = uid("g")
    st = "".join(f'<stop offset="{o}" stop-color="{c(col)}"/>' for o, col in stops)
    return i, (f'<linearGradient id="{i}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}'
               f"</linearGradient>")


def radgrad(stops, cx=0.5, cy=0.5, r=0.5):
    i = uid("g")
    st = "".join(
        f'<stop offset="{o}" stop-color="{c(col)}" stop-opacity="{a}"/>' for o, col, a in stops)
    return i, f'<radialGradient id="{i}" cx="{cx}" cy="{cy}" r="{r}">{st}</radialGradient>'


# ---------------------------------------------------------------- registry
class Sprite:
    def __init__(self, name, w, h, fn, group, pivot=None, border=None):
        self.name, self.w, self.h, self.fn = name, w, h, fn
        self.group, self.pivot, self.border = group, pivot, border

    def svg(self):
        reset_ids()
        body = self.fn(self.w, self.h)
        meta = f' cc:gen="1" cc:group="{self.group}"'
        if self.pivot is not None:
            meta += f' cc:pivot="{self.pivot[0]} {self.pivot[1]}"'
        if self.border is not None:
            meta += ' cc:border="' + " ".join(str(int(b)) for b in self.border) + '"'
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:cc="urn:coalside:art"'
                f' width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}"{meta}>\n'
                f"{body}\n</svg>\n")


REGISTRY = []


def sprite(name, w, h, group, pivot=None, border=None):
    def deco(fn):
        REGISTRY.append(Sprite(name, w, h, fn, group, pivot, border))
        return fn
    return deco
