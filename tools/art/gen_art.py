#!/usr/bin/env python3
"""Writes the SVG sources of every generated sprite into assets/art/src/.

Usage: gen_art.py [--out DIR] [NAME_OR_GROUP ...]
With names or groups given, only those sprites are written.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import svgkit  # noqa: E402
import sprites_bg  # noqa: E402,F401
import sprites_people  # noqa: E402,F401
import sprites_food  # noqa: E402,F401
import sprites_ui  # noqa: E402,F401


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(root, "assets", "art", "src"))
    ap.add_argument("--list", action="store_true", help="print name, size and group")
    ap.add_argument("only", nargs="*")
    a = ap.parse_args()
    names = set()
    for s in svgkit.REGISTRY:
        if s.name in names:
            sys.exit(f"duplicate sprite name {s.name}")
        names.add(s.name)
    chosen = [s for s in svgkit.REGISTRY
              if not a.only or s.name in a.only or s.group in a.only]
    if a.list:
        for s in chosen:
            print(f"{s.group}\t{s.name}\t{s.w}x{s.h}")
        return
    os.makedirs(a.out, exist_ok=True)
    for s in chosen:
        text = s.svg()
        path = os.path.join(a.out, s.name + ".svg")
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
    if not a.only:
        # Drop generated sources whose sprite no longer exists; hand-written
        # SVGs carry no cc:gen mark and are left alone.
        for fn in os.listdir(a.out):
            if fn.endswith(".svg") and fn[:-4] not in names:
                with open(os.path.join(a.out, fn), encoding="utf-8") as fh:
                    if 'cc:gen="1"' in fh.read(1024):
                        os.remove(os.path.join(a.out, fn))
    print(f"{len(chosen)} SVG sources in {os.path.relpath(a.out, root)}")


if __name__ == "__main__":
    main()
