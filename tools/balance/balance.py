#!/usr/bin/env python3
"""Plays the campaign with the autoplay bot's three person-paced hands and writes the result as
tables and a plot of the time to spare (docs/balance.md and docs/balance.svg).

A campaign starts from an empty save on the main menu and plays levels 1 to 20 in order as a
player would: a lost level is tried again, and the kitchen upgrades are bought in the coin shop
as soon as the balance covers them, in the bot's buying order. Each hand plays it on ten seeds.
The casual hand also plays levels 1 to 5 alone from an empty save (no upgrades) on ten seeds."""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HANDS = ["casual", "practised", "expert"]
SEEDS = list(range(1, 11))
RESULT = re.compile(r"autoplay: level (\d+) (won|lost) coins (-?\d+) target (\d+) "
                    r"time-left (-?[\d.]+) served (\d+) of (\d+) thrown (\d+)")
START = re.compile(r"autoplay: level (\d+) start coins (-?\d+)")
BOUGHT = re.compile(r"autoplay: bought (\w+) for (\d+) before level (\d+)")
# The bot's buying order, and the level before which each upgrade should be affordable: the
# first level of the block that leans on its station (the grill's busier levels from 3 on).
UPGRADES = [("Burner", "extra grill place", 3), ("Fryer", "extra fryer", 6),
            ("Juicer", "extra juicer", 10), ("BurnProof", "burn-proof", 14)]
HANDS_DOC = """## Hands

The bot's hand (`src/app/kitchen_hand.*`, `--hand casual|practised|expert`) is a person's:

| Hand | Notice and decide, before every action | Fitts' slope b | Aim scatter (σ) |
|---|---|---|---|
| casual | 0.9 s | 0.2 s a bit | 0.07 world units |
| practised | 0.5 s | 0.15 s a bit | 0.05 world units |
| expert | 0.25 s | 0.1 s a bit | 0.03 world units |

- Every action (a tap, or a press, a drag and a release) begins with the time to notice and
  decide. Simple reaction to a light is about 0.2 to 0.25 s; choosing among several things
  on a busy screen adds to it as Hick's law has it (about 0.15 s a bit), so a player who
  knows the counter well decides in about a quarter of a second and a new one in the best
  part of a second.
- Every movement of the finger, to the thing and with it to where it goes, takes
  T = a + b · log2(D / W + 1) seconds (Fitts' law in the Shannon form), a = 0.2 s, D the
  distance in world units and W the width of the target's touch box: the larger of its
  sprite's box and 0.75 world units (about 9 mm on a phone held sideways), the narrower
  side of it. Touch studies on phones give intercepts of 0.1 to 0.3 s and slopes of 0.1
  to 0.2 s a bit; the three hands span that range.
- The finger lands around the point it aims at, normally scattered on each axis with the
  σ above (0.07 world units is about 0.8 mm on a phone, in line with the 1 to 2 mm spread
  of a fingertip's touch point measured on phones). A press outside the target's touch box
  is a miss: the finger lifts, the hand sees that nothing came along and tries again, the
  whole action with its time to decide. Drops scatter the same way.
- One thing in the hand at a time. It goes by what the screen shows, serves the customer
  whose patience bar is shortest first (a tray ready to go comes first), keeps an eye on
  the grill and the fryer between two actions, and plans no further ahead than a person
  sees: what every waiting order needs and which station is free.
- In a tutorial it reads every panel (twice its time to decide) and taps Next where Next is
  offered; what a panel asks for it does as part of the dish, as a new player would.
- Its randomness is its own stream, seeded from `--seed`, so a run replays.
"""
COLOURS = {"casual": "#c0392b", "practised": "#2e9a44", "expert": "#2a7ab9"}
# A campaign that takes longer than this on the wall clock is stuck.
TIMEOUT = 240


def star_thresholds():
    """Percent of the target for one, two and three stars, as the game has them."""
    text = open(os.path.join(ROOT, "src", "level", "progress", "stars.hpp")).read()
    return [int(v) for v in re.search(r"kThresholdPercent\{([\d, ]+)\}", text).group(1).split(",")]


def stars(coins, target, thresholds):
    return max([1] + [i + 1 for i, t in enumerate(thresholds) if coins * 100 >= target * t])


def level_table():
    """Level number -> (customers, seconds, coin target), from the selection scene."""
    text = open(os.path.join(ROOT, "assets", "scenes", "2.SelectionScene.json")).read()
    levels = {}
    for m in re.finditer(r'\{"type": "LevelSelectionButton"[^}]*\}', text):
        b = json.loads(m.group(0))
        levels[int(b["levelNumber"])] = (b["characterInScene"], b["playingTimeInScene"],
                                         b["TargetCoinsForThisLevel"])
    return levels


def run(game, hand, seed, level=None):
    args = [game, "--headless", "--autoplay", "--hand", hand, "--seed", str(seed)]
    if level:
        args += ["--level", str(level)]
    with tempfile.TemporaryDirectory() as save:
        try:
            out = subprocess.run(args + ["--save-dir", save], capture_output=True, text=True,
                                 timeout=TIMEOUT).stdout
        except subprocess.TimeoutExpired as e:
            out = (e.stdout or b"").decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
    tries, starts, buys = [], {}, []
    for line in out.splitlines():
        if m := START.search(line):
            starts.setdefault(int(m.group(1)), int(m.group(2)))
        elif m := BOUGHT.search(line):
            buys.append((m.group(1), int(m.group(2)), int(m.group(3))))
        elif m := RESULT.search(line):
            tries.append({"level": int(m.group(1)), "won": m.group(2) == "won",
                          "coins": int(m.group(3)), "target": int(m.group(4)),
                          "left": float(m.group(5)), "thrown": int(m.group(8))})
    return {"hand": hand, "seed": seed, "level": level, "tries": tries, "starts": starts,
            "buys": buys}


def campaign_levels(c, levels, table, thresholds):
    """Per level of one campaign: tries, won at the first try, share of time left, stars."""
    out = {}
    for lv in levels:
        ts = [t for t in c["tries"] if t["level"] == lv]
        win = next((t for t in ts if t["won"]), None)
        out[lv] = {"tries": len(ts), "first": bool(ts) and ts[0]["won"],
                   "won": win is not None,
                   "spare": win["left"] / table[lv][1] if win else 0.0,
                   "stars": stars(win["coins"], win["target"], thresholds) if win else 0,
                   "start": c["starts"].get(lv)}
    return out


def median(xs):
    return statistics.median(xs) if xs else 0


def plot(levels, spare, path):
    """Median time to spare (share of the level's time) per level, one line a hand."""
    w, h, left, right, top, bottom = 720, 340, 56, 120, 20, 44
    pw, ph = w - left - right, h - top - bottom
    n = len(levels)
    x = lambda i: left + pw * i / max(1, n - 1)
    y = lambda v: top + ph * (1 - max(0.0, min(1.0, v)))
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    for v in [0, 0.25, 0.5, 0.75, 1.0]:
        out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#ddd"/>' % (left, left + pw, y(v), y(v)))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%d%%</text>' % (left - 6, y(v) + 4, v * 100))
    out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#888" stroke-dasharray="4 3"/>'
               % (left, left + pw, y(0.10), y(0.10)))
    for i, lv in enumerate(levels):
        out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(i), top + ph + 16, lv))
    out.append('<text x="%.1f" y="%d" text-anchor="middle">level</text>' % (left + pw / 2, h - 6))
    for k, hand in enumerate(HANDS):
        pts = " ".join("%.1f,%.1f" % (x(i), y(spare[(hand, lv)])) for i, lv in enumerate(levels))
        out.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' % (COLOURS[hand], pts))
        for i, lv in enumerate(levels):
            out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (x(i), y(spare[(hand, lv)]), COLOURS[hand]))
        out.append('<text x="%d" y="%d" fill="%s">%s hand</text>' % (left + pw + 12, top + 16 + 18 * k, COLOURS[hand], hand))
    out.append('<text x="%d" y="%d" fill="#888">10%% to spare</text>' % (left + pw + 12, top + 16 + 18 * 3))
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "coalside"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    args = ap.parse_args()
    table = level_table()
    thresholds = star_thresholds()
    levels = sorted(table)
    jobs = [(h, s, None) for h in HANDS for s in SEEDS]
    jobs += [("casual", s, lv) for s in SEEDS for lv in levels[:5]]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda j: run(args.game, *j), jobs))
    campaigns = {(r["hand"], r["seed"]): r for r in runs if r["level"] is None}
    alone = [r for r in runs if r["level"] is not None]

    md = ["# Balance of the levels", "",
          "Made by `tools/balance/run.sh` from the last run of the whole campaign. The autoplay bot",
          "plays it with the three hands of a person described in [Hands](#hands) below, on seeds",
          "%d to %d, from an empty save: levels 1 to %d in order, a lost level tried again, and the" % (SEEDS[0], SEEDS[-1], levels[-1]),
          "kitchen upgrades bought in the coin shop as soon as the balance covers them, in this",
          "order: %s. No boosts, no videos." % ", ".join("%s (%s)" % (label, row) for row, label, _ in UPGRADES),
          "The level table is in `assets/scenes/2.SelectionScene.json`, the kitchen's timings in",
          "`TIMINGS` of `tools/scenes/make_service_prefabs.py`. Stars: %s %% of the target for" % ", ".join(map(str, thresholds)),
          "one, two and three. Time to spare is the share of the level's time left when the",
          "winning try ended.", "",
          "![Median time to spare per level and hand](%s)" % (os.path.splitext(os.path.basename(args.out))[0] + ".svg"), ""]
    problems, spare = [], {}
    per = {}
    for hand in HANDS:
        cs = [campaigns[(hand, s)] for s in SEEDS]
        per[hand] = [campaign_levels(c, levels, table, thresholds) for c in cs]
        finished = sum(all(p[lv]["won"] for lv in levels) for p in per[hand])
        total = [sum(p[lv]["tries"] for lv in levels) for p in per[hand]]
        md += ["## The %s hand" % hand, "",
               "Finished on %d of %d seeds; tries for the whole campaign: %s (median %g)." % (
                   finished, len(SEEDS), ", ".join(map(str, total)), median(total)), "",
               "| Level | Customers | Seconds | Target | Won at first try | Tries (mean, most) | Time to spare (median, least) | Stars (median, least) | Coins at start (median) |",
               "|---|---|---|---|---|---|---|---|---|"]
        for lv in levels:
            ps = [p[lv] for p in per[hand]]
            first = sum(q["first"] for q in ps)
            tries = [q["tries"] for q in ps]
            sp = [q["spare"] for q in ps if q["won"]]
            st = [q["stars"] for q in ps if q["won"]]
            co = [q["start"] for q in ps if q["start"] is not None]
            spare[(hand, lv)] = median(sp)
            md.append("| %d | %d | %d | %d | %d/%d | %.1f, %d | %d%%, %s | %g, %s | %s |" % (
                lv, table[lv][0], table[lv][1], table[lv][2], first, len(ps),
                statistics.mean(tries) if tries else 0, max(tries) if tries else 0,
                round(100 * median(sp)), "%d%%" % round(100 * min(sp)) if sp else "-",
                median(st), min(st) if st else "-", "%g" % median(co) if co else "-"))
            if hand == "practised" and first < 8:
                problems.append("practised: level %d won at the first try on %d of 10" % (lv, first))
            if hand == "practised" and median(sp) < 0.10:
                problems.append("practised: level %d has a median of %d%% to spare" % (lv, round(100 * median(sp))))
            if hand == "expert" and sum(q["stars"] == 3 for q in ps) < 9:
                problems.append("expert: three stars at level %d on %d of 10" % (lv, sum(q["stars"] == 3 for q in ps)))
        md.append("")
        buys = {row: [] for row, _, _ in UPGRADES}
        for c in cs:
            for row, price, before in c["buys"]:
                buys.setdefault(row, []).append(before)
        md.append("Upgrades bought (before level, per seed):")
        md.append("")
        for row, label, by in UPGRADES:
            b = buys.get(row, [])
            md.append("- %s: %s%s" % (label, ", ".join(map(str, sorted(b))) or "never",
                                      " (median before level %g)" % median(b) if b else ""))
            if hand == "casual" and (len(b) < 9 or sum(v <= by for v in b) < 9):
                problems.append("casual: the %s is not affordable before level %d on 9 of 10 seeds" % (label, by))
        md.append("")
        if hand == "casual" and max(total) > 40:
            problems.append("casual: the campaign took up to %d tries" % max(total))
        if finished < len(SEEDS):
            problems.append("%s: the campaign was not finished on %d seeds" % (hand, len(SEEDS) - finished))
        for a, b in zip(levels, levels[1:]):
            if spare[(hand, b)] < spare[(hand, a)] - 0.15:
                problems.append("%s: level %d has %d points less to spare than level %d" % (
                    hand, b, round(100 * (spare[(hand, a)] - spare[(hand, b)])), a))

    md += ["## Levels 1 to 5 without upgrades", "",
           "The casual hand plays each of levels 1 to 5 alone from an empty save.", "",
           "| Level | Won | Time to spare (median) |", "|---|---|---|"]
    for lv in levels[:5]:
        rs = [r for r in alone if r["level"] == lv]
        won = [r["tries"][0] for r in rs if r["tries"] and r["tries"][0]["won"]]
        md.append("| %d | %d/%d | %d%% |" % (lv, len(won), len(rs),
                                            round(100 * median([t["left"] / table[lv][1] for t in won]))))
        if len(won) < 9:
            problems.append("casual: level %d alone won on %d of 10" % (lv, len(won)))
    md.append("")
    md += ["## Targets", "",
           "- casual: levels 1 to 5 won at the first try on at least 9 of 10 seeds without upgrades;",
           "  the whole campaign in at most 40 tries;",
           "- practised: every level won at the first try on at least 8 of 10 seeds, with a median",
           "  time to spare of at least 10 %;",
           "- expert: three stars on every level on at least 9 of 10 seeds;",
           "- each upgrade affordable (bought by the casual hand on 9 of 10 seeds) before the level",
           "  its block starts: %s;" % ", ".join("%s before %d" % (label, by) for _, label, by in UPGRADES),
           "- no level's median time to spare more than 15 points below the level before it.", "",
           "All targets are met." if not problems else "Not met: " + "; ".join(problems) + ".", ""]
    md += [HANDS_DOC]
    # The README's short table: per level and hand, first-try wins, median time to spare and stars.
    short = ["| Level | Customers | Seconds | Target | %s |" % " | ".join("%s: first try, to spare, stars" % h for h in HANDS),
             "|---|---|---|---|%s" % ("---|" * len(HANDS))]
    for lv in levels:
        cells = []
        for hand in HANDS:
            ps = [p[lv] for p in per[hand]]
            st = [q["stars"] for q in ps if q["won"]]
            cells.append("%d/%d, %d%%, %g" % (sum(q["first"] for q in ps), len(ps), round(100 * spare[(hand, lv)]), median(st)))
        short.append("| %d | %d | %d | %d | %s |" % (lv, table[lv][0], table[lv][1], table[lv][2], " | ".join(cells)))
    short += ["", "All balance targets are met (docs/balance.md lists them)." if not problems else
              "Not met: " + "; ".join(problems) + "."]
    readme = os.path.join(ROOT, "README.md")
    text = open(readme).read()
    begin, end = "<!-- balance table: written by tools/balance -->\n", "<!-- end of balance table -->"
    if begin in text and end in text:
        a, b = text.index(begin) + len(begin), text.index(end)
        with open(readme, "w") as f:
            f.write(text[:a] + "\n".join(short) + "\n" + text[b:])
    plot(levels, spare, os.path.splitext(args.out)[0] + ".svg")
    with open(args.out, "w") as f:
        f.write("\n".join(md) + "\n")
    print("\n".join(md))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
