"""The menu and kitchen music: a relaxed 16-bar loop in C major at 105 beats per minute.

Soft electric-piano chords, a round bass, a plucked melody with a bell doubling in the second
half, and light kick, rim and shaker. Everything is rendered into a circular buffer, so notes
that ring past the last bar continue at the first one and the loop has no seam.
"""

import math
import random

from dsp import (
    SR,
    TAU,
    bandpass,
    env_exp,
    highpass,
    karplus,
    lowpass,
    midi_hz,
    mix_into,
    mul,
    partials,
    sine_glide,
    white,
)
from effects import soft_keys

BPM = 105
BEAT = SR * 60 // BPM  # 25200 samples, so every bar starts on a whole sample
BARS = 16
LENGTH = BARS * 4 * BEAT

# One chord per bar (two in bar 7); voicings stay in the middle register.
CHORDS = {
    "C": ((60, 64, 67), 36),
    "Am": ((57, 60, 64), 45),
    "F": ((57, 60, 65), 41),
    "G": ((55, 59, 62), 43),
    "G7": ((55, 59, 62, 65), 43),
    "Em": ((55, 59, 64), 40),
    "Dm": ((57, 62, 65), 38),
}
PROGRESSION = [
    ["C"], ["Am"], ["F"], ["G"], ["C"], ["Am"], ["F", "G"], ["C"],
    ["F"], ["G"], ["Em"], ["Am"], ["Dm"], ["G"], ["F"], ["G7"],
]

# Melody per bar: (beat, length in beats, MIDI note).
MELODY = [
    [(0, 0.5, 67), (0.5, 0.5, 72), (1, 0.5, 76), (1.5, 1.5, 79), (3, 0.5, 76), (3.5, 0.5, 74)],
    [(0, 1.5, 72), (1.5, 0.5, 69), (2, 1, 72), (3, 1, 76)],
    [(0, 0.5, 77), (0.5, 0.5, 76), (1, 0.5, 74), (1.5, 1.5, 72), (3, 0.5, 69), (3.5, 0.5, 72)],
    [(0, 1.5, 74), (1.5, 0.5, 71), (2, 2, 67)],
    [(0, 0.5, 67), (0.5, 0.5, 72), (1, 0.5, 76), (1.5, 1.5, 79), (3, 0.5, 76), (3.5, 0.5, 74)],
    [(0, 0.5, 76), (0.5, 0.5, 79), (1, 1, 81), (2, 0.5, 79), (2.5, 0.5, 76), (3, 1, 72)],
    [(0, 1, 77), (1, 1, 76), (2, 1, 74), (3, 1, 71)],
    [(0, 2.5, 72), (3, 0.5, 74), (3.5, 0.5, 76)],
    [(0, 1.5, 77), (1.5, 0.5, 76), (2, 1, 77), (3, 1, 81)],
    [(0, 1.5, 79), (1.5, 0.5, 77), (2, 1, 74), (3, 1, 71)],
    [(0, 1, 76), (1, 0.5, 79), (1.5, 0.5, 83), (2, 1.5, 79), (3.5, 0.5, 76)],
    [(0, 1.5, 76), (1.5, 0.5, 72), (2, 2, 69)],
    [(0, 0.5, 74), (0.5, 0.5, 77), (1, 1, 81), (2, 0.5, 79), (2.5, 0.5, 77), (3, 1, 74)],
    [(0, 1, 79), (1, 0.5, 74), (1.5, 0.5, 71), (2, 2, 74)],
    [(0, 0.5, 72), (0.5, 0.5, 74), (1, 0.5, 77), (1.5, 1, 81), (2.5, 0.5, 79), (3, 1, 77)],
    [(0, 1.5, 79), (1.5, 0.5, 77), (2, 1, 74), (3, 1, 71)],
]

SWING = 0.56  # where the off-beat eighth lands inside the beat


def at(bar, beat):
    """Sample position of a beat, with a light swing on the off-beat eighths."""
    whole = math.floor(beat)
    frac = beat - whole
    frac = frac / 0.5 * SWING if frac <= 0.5 else SWING + (frac - 0.5) / 0.5 * (1 - SWING)
    return int(round((bar * 4 + whole + frac) * BEAT))


def pan_gains(pan):
    th = (pan + 1.0) * math.pi / 4.0
    return math.cos(th), math.sin(th)


class Mix:
    def __init__(self):
        self.left = [0.0] * LENGTH
        self.right = [0.0] * LENGTH

    def add(self, sig, pos, gain, pan=0.0):
        gl, gr = pan_gains(pan)
        mix_into(self.left, sig, pos, gain * gl, wrap=True)
        mix_into(self.right, sig, pos, gain * gr, wrap=True)


_cache = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def bass_note(note, dur):
    n = int(dur * SR)
    f = midi_hz(note)
    w = TAU * f / SR
    env = env_exp(n, 0.45, attack=0.006)
    r = int(0.04 * SR)
    out = [0.0] * n
    for i in range(n):
        p = w * i
        g = env[i] * (1.0 if i < n - r else (n - i) / r)
        out[i] = g * (math.sin(p) + 0.35 * math.sin(2 * p) + 0.12 * math.sin(3 * p))
    return lowpass(out, 900)


def pluck_note(note, dur):
    rng = random.Random(1000 + note)
    x = karplus(midi_hz(note), dur + 0.6, rng, decay=0.9965, bright=0.5)
    # Damp the string when the note ends rather than letting every note ring out.
    n, end = len(x), int(dur * SR)
    k = math.exp(-1.0 / (0.08 * SR))
    g = 1.0
    for i in range(end, n):
        g *= k
        x[i] *= g
    return lowpass(x, 5500)


def bell_note(note, dur):
    n = int((dur + 0.8) * SR)
    return partials(n, midi_hz(note), [(1, 1.0, 0.5), (2.0, 0.2, 0.25), (3.0, 0.06, 0.12)], attack=0.002)


def kick():
    n = int(0.3 * SR)
    x = sine_glide(n, lambda i: 48 + 90 * math.exp(-i / (0.03 * SR)))
    return mul(x, env_exp(n, 0.11, attack=0.002))


def rim(rng):
    n = int(0.12 * SR)
    tone = mul(sine_glide(n, lambda i: 420.0), env_exp(n, 0.02, attack=0.001))
    noise = mul(bandpass(white(n, rng), 2000, 1.2), env_exp(n, 0.035, attack=0.001))
    return [0.5 * a + b for a, b in zip(tone, noise)]


def shaker(rng):
    n = int(0.07 * SR)
    env = [math.sin(math.pi * min(1.0, i / (0.012 * SR)) * 0.5) * math.exp(-i / (0.018 * SR)) for i in range(n)]
    return lowpass(highpass(mul(white(n, rng), env), 5500), 10000)


def render():
    """Returns the (left, right) loop at a moderate level; the build script sets the final one."""
    mix = Mix()
    rng = random.Random(2024)
    beat_s = BEAT / SR

    for bar, chords in enumerate(PROGRESSION):
        span = 4 // len(chords)
        for c, name in enumerate(chords):
            notes, root = CHORDS[name]
            b0 = c * span
            # Comping: on the beat, then pushed hits on the off-beats, softer each time.
            hits = [(0, 1.4, 1.0), (1.5, 0.9, 0.7), (3, 0.9, 0.8)] if span == 4 else [(0, 1.4, 1.0), (1.5, 0.5, 0.7)]
            for beat, length, vel in hits:
                for k, note in enumerate(notes):
                    tone = cached(("keys", note, length), lambda: soft_keys(midi_hz(note), length * beat_s + 0.3, 0.8))
                    # A slight strum spreads the chord notes by a few milliseconds.
                    mix.add(tone, at(bar, b0 + beat) + k * 90, 0.11 * vel, pan=-0.35)
            # Bass: root, a pushed repeat, the fifth, then a walk up to the next bar.
            pattern = [(0, 1.4, root), (1.5, 0.45, root), (2, 0.9, root + 7), (3, 0.45, root + 12), (3.5, 0.45, root + 7)]
            if span == 2:
                pattern = [(0, 1.4, root), (1.5, 0.45, root + 7)]
            for beat, length, note in pattern:
                tone = cached(("bass", note, length), lambda: bass_note(note, length * beat_s))
                mix.add(tone, at(bar, b0 + beat), 0.42, pan=0.0)

        for beat, length, note in MELODY[bar]:
            tone = cached(("pluck", note, length), lambda: pluck_note(note, length * beat_s))
            mix.add(tone, at(bar, beat), 0.5, pan=0.25)
            if bar >= 8:
                b = cached(("bell", note, length), lambda: bell_note(note + 12, length * beat_s))
                mix.add(b, at(bar, beat), 0.06, pan=0.4)

        # Light drums: kick on 1 and 3 (and a pickup before 3 in odd bars), rim on 2 and 4.
        k = cached(("kick",), kick)
        for beat in (0, 2) + ((1.5,) if bar % 2 else ()):
            mix.add(k, at(bar, beat), 0.5 if beat != 1.5 else 0.3)
        for beat in (1, 3):
            mix.add(rim(rng), at(bar, beat), 0.3 * rng.uniform(0.9, 1.05), pan=0.1)
        for e in range(8):
            vel = 0.55 if e % 2 else 0.35
            mix.add(shaker(rng), at(bar, e * 0.5), 0.5 * vel * rng.uniform(0.85, 1.1), pan=0.45)

    left = highpass(mix.left[-4096:] + mix.left, 35)[4096:]
    right = highpass(mix.right[-4096:] + mix.right, 35)[4096:]
    return left, right
