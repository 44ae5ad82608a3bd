"""Small signal toolkit for the sound generator: oscillators, envelopes, filters, WAV output.

Everything works on plain Python lists of floats at 44.1 kHz so the generator needs nothing
beyond the standard library. Randomness always comes from a caller-owned random.Random with a
fixed seed, which keeps every build byte-identical.
"""

import array
import math
import random
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi


def secs(t):
    return int(round(t * SR))


def zeros(n):
    return [0.0] * n


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_gain(db):
    return 10.0 ** (db / 20.0)


def mix_into(dst, src, offset=0, gain=1.0, wrap=False):
    """Adds src into dst at offset; with wrap the overflow continues from dst's start (loops)."""
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(offset + i) % n] += v * gain
        return dst
    start = max(0, -offset)
    end = min(len(src), n - offset)
    for i in range(start, end):
        dst[offset + i] += src[i] * gain
    return dst


def scale(x, g):
    return [v * g for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalise(x, peak_db):
    p = peak(x)
    if p == 0.0:
        return x
    return scale(x, db_gain(peak_db) / p)


# ---------------------------------------------------------------- envelopes


def env_exp(n, tau, attack=0.002):
    """Fast linear attack then exponential decay with time constant tau (seconds), tapered
    to zero over its last few milliseconds so a short buffer never ends on a step."""
    a = max(1, secs(attack))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = level
            level *= k
    return fade(out, 0.0, min(0.005, n / SR / 4))


def env_adsr(n, attack, decay, sustain, release):
    """ADSR over n samples; the release occupies the last `release` seconds."""
    a, d, r = max(1, secs(attack)), max(1, secs(decay)), max(1, secs(release))
    out = [0.0] * n
    rel_start = max(0, n - r)
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= rel_start:
            v *= (n - i) / r
        out[i] = v
    return out


def env_points(n, points):
    """Piecewise-linear envelope from (time_s, value) pairs."""
    out = [0.0] * n
    pts = [(secs(t), v) for t, v in points]
    j = 0
    for i in range(n):
        while j + 1 < len(pts) - 1 and i >= pts[j + 1][0]:
            j += 1
        (t0, v0), (t1, v1) = pts[j], pts[min(j + 1, len(pts) - 1)]
        if i <= t0:
            out[i] = v0
        elif i >= t1:
            out[i] = v1
        else:
            out[i] = v0 + (v1 - v0) * (i - t0) / (t1 - t0)
    return out


def fade(x, fade_in=0.003, fade_out=0.01):
    """Raised-cosine fades at both ends so a clip never starts or stops with a click."""
    n = len(x)
    fi, fo = min(n, secs(fade_in)), min(n, secs(fade_out))
    for i in range(fi):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return x


# -------------------------------------------------------------- oscillators


def sine_glide(n, f_of_i, phase=0.0):
    """Sine whose frequency comes from f_of_i(sample index) — used for pitch bends."""
    out = [0.0] * n
    for i in range(n):
        out[i] = math.sin(phase)
        phase += TAU * f_of_i(i) / SR
    return out


def partials(n, f0, parts, attack=0.001):
    """Sum of decaying sine partials: parts = [(ratio, amplitude, tau_s), ...] (bells, clinks)."""
    out = [0.0] * n
    a = max(1, secs(attack))
    for ratio, amp, tau in parts:
        f = f0 * ratio
        if f >= SR * 0.45:
            continue
        w = TAU * f / SR
        k = math.exp(-1.0 / (tau * SR))
        level = amp
        # Rotating phasor keeps the inner loop cheap for long bell tails.
        c, s = math.cos(w), math.sin(w)
        re, im = 1.0, 0.0
        for i in range(n):
            g = level if i >= a else level * i / a
            out[i] += im * g
            re, im = re * c - im * s, re * s + im * c
            level *= k
            if level < 1e-5:
                break
    # The buffer may end while a partial still rings; fade so the cut never clicks.
    return fade(out, 0.0, min(0.06, n / SR / 5))


def white(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def karplus(freq, dur, rng, decay=0.996, bright=0.5):
    """Plucked string: a noise burst circulating in a damped delay line."""
    n = secs(dur)
    period = SR / freq
    p = max(2, int(period))
    frac = period - p
    # Low-passed seed noise gives a rounder, less twangy attack.
    buf = white(p + 1, rng)
    for i in range(1, len(buf)):
        buf[i] = buf[i] * bright + buf[i - 1] * (1.0 - bright)
    out = [0.0] * n
    line = buf[:]
    size = len(line)
    idx = 0
    prev = 0.0
    for i in range(n):
        a = line[idx % size]
        b = line[(idx + 1) % size]
        v = a + (b - a) * frac
        out[i] = v
        new = decay * 0.5 * (v + prev)
        prev = v
        line[(idx + p) % size] = new
        idx += 1
    return out


# ------------------------------------------------------------------ filters


def biquad_coeffs(kind, f, q=0.707, gain_db=0.0):
    """RBJ cookbook biquads (normalised b0, b1, b2, a1, a2)."""
    f = min(max(f, 10.0), SR * 0.49)
    w = TAU * f / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
        a = (1 + alpha, -2 * cw, 1 - alpha)
    elif kind == "hp":
        b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
        a = (1 + alpha, -2 * cw, 1 - alpha)
    elif kind == "bp":
        b = (alpha, 0.0, -alpha)
        a = (1 + alpha, -2 * cw, 1 - alpha)
    elif kind == "peak":
        A = 10 ** (gain_db / 40)
        b = (1 + alpha * A, -2 * cw, 1 - alpha * A)
        a = (1 + alpha / A, -2 * cw, 1 - alpha / A)
    else:
        raise ValueError(kind)
    return (b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0])


def biquad(x, kind, f, q=0.707, gain_db=0.0):
    b0, b1, b2, a1, a2 = biquad_coeffs(kind, f, q, gain_db)
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def biquad_sweep(x, kind, f_of_i, q=0.707, block=32):
    """Biquad whose cut-off follows f_of_i(sample index), updated every `block` samples."""
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % block == 0:
            b0, b1, b2, a1, a2 = biquad_coeffs(kind, f_of_i(i), q)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def lowpass(x, f, q=0.707):
    return biquad(x, "lp", f, q)


def highpass(x, f, q=0.707):
    return biquad(x, "hp", f, q)


def bandpass(x, f, q=1.0):
    return biquad(x, "bp", f, q)


# -------------------------------------------------------------------- loops


def loopify(x, n, overlap):
    """Makes a seamless n-sample loop from x (len >= n + overlap) by crossfading the tail in."""
    assert len(x) >= n + overlap
    out = x[:n]
    for i in range(overlap):
        t = i / overlap
        g_in = math.sin(0.5 * math.pi * t)
        g_out = math.cos(0.5 * math.pi * t)
        out[i] = x[i] * g_in + x[n + i] * g_out
    return out


def rotate_to_zero(chans, search=None):
    """Rotates looping channels so the loop point sits where the signal is nearest silence
    (for mono, on an upward zero crossing). Rotating a seamless loop keeps it seamless.
    `search` limits the candidates to that many samples either side of the current start."""
    n = len(chans[0])
    cands = range(n) if search is None else range(-search, search + 1)
    best, best_j = None, 0
    for i in cands:
        j = i % n
        prev = (j - 1) % n
        cost = sum(abs(c[j]) + abs(c[prev]) for c in chans)
        if len(chans) == 1 and not (chans[0][prev] < 0.0 <= chans[0][j]):
            cost += 10.0
        if best is None or cost < best:
            best, best_j = cost, j
    return [c[best_j:] + c[:best_j] for c in chans]


# ------------------------------------------------------------------- output


def write_wav(path, chans, seed=1):
    """Writes 16-bit PCM with seeded triangular dither (deterministic output)."""
    rng = random.Random(seed)
    n = len(chans[0])
    data = array.array("h", [0] * (n * len(chans)))
    k = 0
    for i in range(n):
        for c in chans:
            v = c[i] * 32767.0 + (rng.random() - rng.random())
            v = 32767 if v > 32767 else (-32768 if v < -32768 else int(round(v)))
            data[k] = v
            k += 1
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(chans))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())
