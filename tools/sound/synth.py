#!/usr/bin/env python3
"""Command line for the sound generator (standard library only).

  synth.py list                   one line per effect: name peak_db loop sox_effects
  synth.py effect NAME OUT.wav    renders one effect, dry, peak at -6 dBFS
  synth.py music OUT.wav          renders the stereo music loop, dry
  synth.py rotate IN.wav OUT.wav  moves a loop's start onto its quietest nearby point
"""

import os
import sys
import wave
import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dsp import SR, fade, normalise, rotate_to_zero, write_wav  # noqa: E402


def cmd_list():
    from effects import EFFECTS

    for name, (_, peak_db, loop, fx) in EFFECTS.items():
        print(f"{name}|{peak_db}|{1 if loop else 0}|{fx}")


def cmd_effect(name, out):
    from effects import EFFECTS

    fn, _, loop, _ = EFFECTS[name]
    x = fn()
    if not loop:
        # Every one-shot starts and ends in silence, whatever its parts do.
        x = fade(x, 0.002, 0.02)
    x = normalise(x, -6.0)
    write_wav(out, [x], seed=hash_seed(name))


def cmd_music(out):
    import music

    left, right = music.render()
    p = max(max(abs(v) for v in left), max(abs(v) for v in right))
    g = 10 ** (-6.0 / 20) / p
    write_wav(out, [[v * g for v in left], [v * g for v in right]], seed=7)


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == SR
        ch = w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [[v / 32768.0 for v in data[c::ch]] for c in range(ch)]


def cmd_rotate(src, out, search_ms="10"):
    chans = read_wav(src)
    chans = rotate_to_zero(chans, search=int(float(search_ms) * SR / 1000))
    # Already dithered once; write back without adding more noise.
    with wave.open(out, "wb") as w:
        w.setnchannels(len(chans))
        w.setsampwidth(2)
        w.setframerate(SR)
        data = array.array("h", [0] * (len(chans[0]) * len(chans)))
        k = 0
        for i in range(len(chans[0])):
            for c in chans:
                data[k] = int(round(c[i] * 32768.0))
                k += 1
        if sys.byteorder == "big":
            data.byteswap()
        w.writeframes(data.tobytes())


def hash_seed(name):
    # Stable across runs (str hash is randomised per process).
    return sum((i + 1) * ord(c) for i, c in enumerate(name))


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    cmd, args = argv[0], argv[1:]
    {"list": cmd_list, "effect": cmd_effect, "music": cmd_music, "rotate": cmd_rotate}[cmd](*args)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
