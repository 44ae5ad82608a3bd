#!/usr/bin/env python3
"""Plays every level of the level table with the autoplay bot, headless, over several seeds and
paces, and writes the result as a table and a plot of the time to spare (docs/balance.md and
docs/balance.svg). Every run starts from an empty save, so no upgrade or boost is in play."""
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
PACES = [0.35, 0.5, 1.0]
SEEDS = [1, 2, 3, 4, 5]
# Ten more seeds at the two paces the goals name, to say how far the table's five carry.
WIDE_SEEDS = list(range(6, 16))
LINE = re.compile(r"autoplay: level (\d+) (won|lost) coins (-?\d+) target (\d+) "
                  r"time-left (-?[\d.]+) served (\d+) of (\d+) thrown (\d+)")
# What the table promises at the usual pace, and what a slow hand should no longer manage.
GOAL_PACE, SLOW_PACE, GOAL_SPARE, SLOW_FROM = 0.5, 1.0, 0.15, 10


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


def play(game, level, pace, seed):
    with tempfile.TemporaryDirectory() as save:
        out = subprocess.run([game, "--headless", "--autoplay", "--level", str(level),
                              "--bot-speed", str(pace), "--seed", str(seed), "--save-dir", save],
                             capture_output=True, text=True, timeout=300).stdout
    m = LINE.search(out)
    if not m:
        return None
    return {"level": level, "pace": pace, "seed": seed, "won": m.group(2) == "won",
            "coins": int(m.group(3)), "target": int(m.group(4)), "left": float(m.group(5)),
            "served": int(m.group(6)), "of": int(m.group(7)), "thrown": int(m.group(8))}


def plot(levels, spare, path):
    """Time to spare (share of the level's time, lost runs as 0) per level, one line a pace."""
    w, h, left, right, top, bottom = 720, 340, 56, 110, 20, 44
    pw, ph = w - left - right, h - top - bottom
    n = len(levels)
    x = lambda i: left + pw * i / max(1, n - 1)
    y = lambda v: top + ph * (1 - v)
    colours = {0.35: "#2a7ab9", 0.5: "#2e9a44", 1.0: "#c0392b"}
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    for v in [0, 0.25, 0.5, 0.75, 1.0]:
        out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#ddd"/>' % (left, left + pw, y(v), y(v)))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%d%%</text>' % (left - 6, y(v) + 4, v * 100))
    out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#888" stroke-dasharray="4 3"/>'
               % (left, left + pw, y(GOAL_SPARE), y(GOAL_SPARE)))
    for i, lv in enumerate(levels):
        out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(i), top + ph + 16, lv))
    out.append('<text x="%.1f" y="%d" text-anchor="middle">level</text>' % (left + pw / 2, h - 6))
    for k, pace in enumerate(PACES):
        pts = " ".join("%.1f,%.1f" % (x(i), y(spare[(lv, pace)])) for i, lv in enumerate(levels))
        out.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' % (colours[pace], pts))
        for i, lv in enumerate(levels):
            out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (x(i), y(spare[(lv, pace)]), colours[pace]))
        out.append('<text x="%d" y="%d" fill="%s">%.2f s a move</text>' % (left + pw + 12, top + 16 + 18 * k, colours[pace], pace))
    out.append('<text x="%d" y="%d" fill="#888">15%% to spare</text>' % (left + pw + 12, top + 16 + 18 * 3))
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
    jobs = [(lv, p, s) for lv in levels for p in PACES for s in SEEDS]
    jobs += [(lv, p, s) for lv in levels for p in (GOAL_PACE, SLOW_PACE) for s in WIDE_SEEDS]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda j: play(args.game, *j), jobs))
    if any(r is None for r in runs):
        bad = [j for j, r in zip(jobs, runs) if r is None]
        sys.exit("no result line from level %d at %.2f s, seed %d" % bad[0])

    spare, rows, problems = {}, [], []
    for lv in levels:
        customers, seconds, target = table[lv]
        cells = []
        for pace in PACES:
            rs = [r for r in runs if r["level"] == lv and r["pace"] == pace and r["seed"] in SEEDS]
            wins = sum(r["won"] for r in rs)
            shares = [r["left"] / seconds if r["won"] else 0 for r in rs]
            spare[(lv, pace)] = statistics.mean(shares)
            won = [r["left"] / seconds for r in rs if r["won"]]
            low = "%d%%" % round(100 * min(won)) if won else "-"
            cells.append("%d/5, %d%% (min %s)" % (wins, round(100 * spare[(lv, pace)]), low))
            if pace == GOAL_PACE and (wins < len(rs) or min(won) < GOAL_SPARE or
                                      any(r["coins"] < r["target"] for r in rs)):
                problems.append("level %d is not won with 15%% to spare on every seed at %.1f s" % (lv, pace))
            if pace == SLOW_PACE and lv >= SLOW_FROM and wins > len(rs) // 2:
                problems.append("level %d is won on most seeds at %.1f s" % (lv, pace))
        at_goal = [r for r in runs if r["level"] == lv and r["pace"] == GOAL_PACE and r["seed"] in SEEDS]
        coins = sorted({r["coins"] for r in at_goal})
        earned = sorted({stars(r["coins"], r["target"], thresholds) for r in at_goal if r["won"]})
        rows.append("| %d | %d | %d | %d | %s | %s | %s |" % (
            lv, customers, seconds, target, " | ".join(cells), ", ".join(map(str, coins)),
            ", ".join(map(str, earned)) or "-"))

    wide = [r for r in runs if r["seed"] in SEEDS + WIDE_SEEDS]
    short = ["level %d seed %d (%s)" % (r["level"], r["seed"], "%d%% left" % round(100 * r["left"] / table[r["level"]][1])
                                        if r["won"] else "lost")
             for r in wide if r["pace"] == GOAL_PACE and not (
                 r["won"] and r["coins"] >= r["target"] and r["left"] >= GOAL_SPARE * table[r["level"]][1])]
    slow = [r for r in wide if r["pace"] == SLOW_PACE and r["level"] >= SLOW_FROM]
    slow_won = {lv: sum(r["won"] for r in slow if r["level"] == lv) for lv in levels if lv >= SLOW_FROM}
    wide_note = ("Over seeds %d to %d (%d runs a pace) the %.1f s hand falls short of the goal in %d: %s. "
                 "At %.1f s the levels from %d on are won on %s of %d seeds." % (
                     min(SEEDS), max(WIDE_SEEDS), len(levels) * len(SEEDS + WIDE_SEEDS), GOAL_PACE, len(short),
                     ", ".join(short) or "none", SLOW_PACE, SLOW_FROM,
                     ", ".join("%d (level %d)" % (n, lv) for lv, n in slow_won.items()), len(SEEDS + WIDE_SEEDS)))

    svg = os.path.splitext(args.out)[0] + ".svg"
    plot(levels, spare, svg)
    md = ["# Balance of the levels", "",
          "Made by `tools/balance/run.sh`: the autoplay bot plays every level headless from an",
          "empty save on seeds %s at three paces (seconds at least between two actions; the" % ", ".join(map(str, SEEDS)),
          "pointer moves at most 12 world units a second and reacts after 0.15 s). A cell is",
          "levels won of 5, the mean share of the level's time left (a lost run counts 0) and the",
          "smallest share left in a won run. The level table is in `assets/scenes/2.SelectionScene.json`,",
          "the kitchen's timings in `TIMINGS` of `tools/scenes/make_service_prefabs.py`. Each paying",
          "customer brings 10 coins and a thrown item costs its price; the targets are two thirds",
          "of a level's coins, so stars (%s %% of the target for one, two, three) count" % ", ".join(map(str, thresholds)),
          "what was burnt and thrown away.", "",
          "![Time to spare per level and pace](%s)" % os.path.basename(svg), "",
          "| Level | Customers | Seconds | Target | %s | Coins at 0.5 s | Stars at 0.5 s |" % " | ".join("%.2f s" % p for p in PACES),
          "|---|---|---|---|%s---|---|" % ("---|" * len(PACES))] + rows + [""]
    md.append("Goals: at 0.5 s every level won on every seed with at least 15 %% of its time left and "
              "its coin target met; at 1.0 s the levels from %d on lost on most seeds." % SLOW_FROM)
    md.append("")
    md.append("All goals are met." if not problems else "Not met: " + "; ".join(problems) + ".")
    md.append("")
    md.append(wide_note)
    with open(args.out, "w") as f:
        f.write("\n".join(md) + "\n")
    print("\n".join(md))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
