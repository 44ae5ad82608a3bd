#!/usr/bin/env python3
"""Writes assets/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf: the system's DejaVu faces
(package fonts-dejavu-core) cut down to the letters the game can show. Every glyph kept is the
original's, with its hinting, kerning and metrics, so a text draws exactly as with the whole
face; the thousands of glyphs of scripts the game never writes are left out.

The letters kept: printable ASCII, Latin-1 and Latin Extended-A, the usual punctuation and
signs, and every other character written anywhere in the content (assets/**/*.json) or in the
game's code (src/**). Run it again after a text brings a new letter; the texts test says so.

Usage: tools/fonts/subset_fonts.py [--check]   (--check: fail if the files are not up to date)
"""
import io
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu")
FACES = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]

BASE = (
    list(range(0x20, 0x7F))  # ASCII
    + list(range(0xA0, 0x180))  # Latin-1, Latin Extended-A
    + list(range(0x2010, 0x2028))  # dashes, quotes, bullets, ellipsis
    + list(range(0x2030, 0x203B))  # per mille, primes, angle quotes
    + [0x20AC, 0x2122, 0xFFFD]  # euro, trade mark, replacement
)


def used_characters():
    chars = set(BASE)
    files = list((ROOT / "assets").rglob("*.json"))
    files += [p for p in (ROOT / "src").rglob("*") if p.suffix in (".cpp", ".hpp")]
    for path in files:
        chars.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) >= 0x80)
    return sorted(chars)


def keep_gpos_kerning_switch(original, font):
    """A script whose kerning lookups held only glyphs that were left out loses its "kern"
    feature, and the shaper would then kern that script's text with the old kern table
    instead, which the whole face never did. Such a script gets an empty "kern" feature."""
    from fontTools.ttLib.tables import otTables

    before = original["GPOS"].table
    after = font["GPOS"].table
    records = after.FeatureList.FeatureRecord
    empty = None
    for script in after.ScriptList.ScriptRecord:
        old = next(s for s in before.ScriptList.ScriptRecord if s.ScriptTag == script.ScriptTag)
        old_features = before.FeatureList.FeatureRecord
        pairs = [(script.Script.DefaultLangSys, old.Script.DefaultLangSys)]
        for record in script.Script.LangSysRecord:
            match = [r for r in old.Script.LangSysRecord if r.LangSysTag == record.LangSysTag]
            pairs.append((record.LangSys, match[0].LangSys if match else None))
        for langsys, old_langsys in pairs:
            if langsys is None or old_langsys is None:
                continue
            had = any(old_features[i].FeatureTag == "kern" for i in old_langsys.FeatureIndex)
            has = any(records[i].FeatureTag == "kern" for i in langsys.FeatureIndex)
            if had and not has:
                if empty is None:
                    empty = otTables.FeatureRecord()
                    empty.FeatureTag = "kern"
                    empty.Feature = otTables.Feature()
                    empty.Feature.FeatureParams = None
                    empty.Feature.LookupListIndex = []
                    empty.Feature.LookupCount = 0
                    records.append(empty)
                    after.FeatureList.FeatureCount = len(records)
                langsys.FeatureIndex.append(records.index(empty))
                langsys.FeatureCount = len(langsys.FeatureIndex)


def subset_face(source, unicodes):
    options = subset.Options()
    # Everything a kept glyph draws or moves with stays as it was.
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.legacy_kern = True
    options.notdef_glyph = True
    options.notdef_outline = True
    options.glyph_names = True
    options.hinting = True
    options.recalc_bounds = False
    options.recalc_timestamp = False
    options.drop_tables = []
    # As the original says: its bounds, flags and date are not worked out again.
    font = TTFont(source, recalcBBoxes=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    keep_gpos_kerning_switch(TTFont(source, lazy=True), font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    check = "--check" in sys.argv[1:]
    unicodes = used_characters()
    stale = []
    for face in FACES:
        data = subset_face(SOURCE / face, unicodes)
        target = ROOT / "assets" / "fonts" / face
        if target.exists() and target.read_bytes() == data:
            continue
        if check:
            stale.append(face)
        else:
            target.write_bytes(data)
            print(f"wrote {target.relative_to(ROOT)}: {len(data)} bytes, {len(unicodes)} letters")
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/fonts/subset_fonts.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
