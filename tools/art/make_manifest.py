#!/usr/bin/env python3
"""Builds assets/art/sprites.json from the PNGs in assets/art/ and the
metadata on the root element of each SVG source (cc:pivot, cc:border, cc:ppu).

A PNG without an SVG source (none today) gets the defaults.
"""

import json
import os
import re
import struct
import sys

CC = "urn:coalside:art"


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


def svg_meta(path):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as fh:
        head = fh.read(2048)
    m = re.search(r"<svg\b[^>]*>", head, re.S)
    meta = {}
    if m:
        for k, v in re.findall(r'cc:(\w+)="([^"]*)"', m.group(0)):
            meta[k] = v
    return meta


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    art = os.path.normpath(os.path.join(here, "..", "..", "assets", "art"))
    src = os.path.join(art, "src")
    sprites = {}
    for fn in sorted(os.listdir(art)):
        if not fn.endswith(".png"):
            continue
        name = fn[:-4]
        meta = svg_meta(os.path.join(src, name + ".svg"))
        w, h = png_size(os.path.join(art, fn))
        e = {"file": fn}
        if "pivot" in meta:
            px, py = (float(v) for v in meta["pivot"].split())
            if (px, py) != (0.5, 0.5):
                e["pivot"] = [px, py]
        e["ppu"] = int(meta.get("ppu", 200))
        if "border" in meta:
            e["border"] = [int(v) for v in meta["border"].split()]
        e["size"] = [w, h]
        if "group" in meta:
            e["group"] = meta["group"]
        sprites[name] = e
    out = os.path.join(art, "sprites.json")
    with open(out, "w", encoding="utf-8") as fh:
        fh.write("{\n  \"sprites\": {\n")
        items = [f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites.items()]
        fh.write(",\n".join(items))
        fh.write("\n  }\n}\n")
    print(f"{len(sprites)} sprites in assets/art/sprites.json")


if __name__ == "__main__":
    main()
