#!/usr/bin/env python3
"""Plays an input file in the game's real window with the X mouse, as a person would.

    tools/play/window_replay.py --game build/release/coalside --level 1 --input play.txt \
        --shots 12.5,30 --out /tmp/replay

Run it inside an X session (for example `xvfb-run -s "-screen 0 960x640x24"`). The game starts
with the same level and seed as the input file was made for; each event of the file is played
at its time, counted from the level's first frame, by xdotool on the game's window: `down`,
`move` and `up` at their world points, `tap <path>` at the middle of that object (found by a
headless run of the game up to that moment). Screenshots of the window are taken at the given
times, and the saved progress is read back at the end. Needs xdotool and ImageMagick's import.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

WIDTH, HEIGHT = 960, 640          # the game's picture, in pixels
HALF_W, HALF_H = 4.8, 3.2         # the visible world, in units


def parse(path):
    events = []
    with open(path) as fh:
        for line in fh:
            line = line.split("#", 1)[0].strip()
            if line:
                words = line.split()
                events.append((float(words[0]), words[1], words[2:]))
    return events


def resolve_taps(args, events, work):
    """World points of the tapped objects, from a headless run stopped just before each tap."""
    out = []
    for i, (at, kind, rest) in enumerate(events):
        if kind != "tap":
            out.append((at, kind, rest))
            continue
        prefix = os.path.join(work, "prefix.txt")
        with open(prefix, "w") as fh:
            for a, k, r in events[:i]:
                fh.write("%f %s %s\n" % (a, k, " ".join(r)))
        dump = os.path.join(work, "dump.json")
        subprocess.run([args.game, "--headless", "--level", str(args.level), "--seed", str(args.seed),
                        "--input", prefix, "--seconds", "%f" % at, "--save-dir",
                        os.path.join(work, "probe"), "--dump", dump],
                       check=True, stdout=subprocess.DEVNULL)
        objects = {o["path"]: o for o in json.load(open(dump))["objects"]}
        x, y = objects[rest[0]]["position"][:2]
        out.append((at, "down", [str(x), str(y)]))
        out.append((at, "up", [str(x), str(y)]))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--input", required=True)
    ap.add_argument("--shots", default="")
    ap.add_argument("--out", required=True)
    ap.add_argument("--tail", type=float, default=4.0, help="seconds to keep playing after the last event")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="window-replay-")
    events = resolve_taps(args, parse(args.input), work)
    shots = sorted(float(s) for s in args.shots.split(",") if s)
    save = os.path.join(args.out, "save")
    os.makedirs(save, exist_ok=True)

    game = subprocess.Popen([args.game, "--level", str(args.level), "--seed", str(args.seed),
                             "--save-dir", save], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    # The input file counts from the level's first frame, the one that logs its starting
    # state; the window may take a few frames more than a headless run to load the level.
    log = []
    for line in game.stderr:
        log.append(line)
        if "Game is in the starting state" in line:
            break
    t0 = time.monotonic()
    threading.Thread(target=lambda: log.extend(game.stderr), daemon=True).start()
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "Coalside Counter"],
                            capture_output=True, text=True).stdout.split()[0]
    geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                         capture_output=True, text=True).stdout
    g = dict(l.split("=") for l in geo.split())
    wx, wy, ww, wh = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
    scale = min(ww / WIDTH, wh / HEIGHT)
    ox, oy = wx + (ww - WIDTH * scale) / 2, wy + (wh - HEIGHT * scale) / 2

    def pixel(x, y):
        return (round(ox + (float(x) + HALF_W) * 100 * scale),
                round(oy + (HALF_H - float(y)) * 100 * scale))

    late = 0
    pending_shots = list(shots)
    for at, kind, rest in events + [(events[-1][0] + args.tail, "end", [])]:
        while pending_shots and pending_shots[0] <= at:
            shot = pending_shots.pop(0)
            time.sleep(max(0.0, t0 + shot - time.monotonic()))
            subprocess.run(["import", "-window", "root",
                            os.path.join(args.out, "window_%05.1f.png" % shot)], check=False)
        wait = t0 + at - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        elif kind == "move" and wait < -0.05:
            late += 1
            continue  # running behind: skip a move, never a press or a release
        if kind == "end":
            break
        x, y = pixel(*rest[:2])
        cmd = ["xdotool", "mousemove", str(x), str(y)]
        if kind == "down":
            cmd += ["mousedown", "1"]
        elif kind == "up":
            cmd += ["mouseup", "1"]
        subprocess.run(cmd, check=True)
    played = time.monotonic() - t0
    game.terminate()
    game.wait(timeout=10)
    keys = subprocess.run(["sqlite3", "-json", os.path.join(save, "progress.db"),
                           "select * from kv"], capture_output=True, text=True).stdout
    with open(os.path.join(args.out, "game.log"), "w") as fh:
        fh.writelines(log)
    print(json.dumps({"played_seconds": round(played, 1), "moves_skipped": late,
                      "saved": json.loads(keys or "[]")}))


if __name__ == "__main__":
    sys.exit(main())
