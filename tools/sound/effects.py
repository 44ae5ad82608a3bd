"""The game's sound effects, each a function returning mono samples (floats, any level).

Level matching, fades and encoding happen afterwards in build_sounds.sh, so these functions
only shape the sound. Each effect owns a fixed seed so every build gives identical files.
"""

import math
import random

from dsp import (
    SR,
    TAU,
    bandpass,
    biquad_sweep,
    env_exp,
    env_points,
    highpass,
    karplus,
    loopify,
    lowpass,
    midi_hz,
    mix_into,
    mul,
    partials,
    rotate_to_zero,
    secs,
    sine_glide,
    white,
    zeros,
)

# ------------------------------------------------------------- voice synth

# Formant centres (Hz) for a bright, youngish voice; bandwidths and gains are shared.
VOWELS = {
    "i": (310, 2790, 3310),
    "I": (430, 2480, 3070),
    "e": (560, 2350, 3000),
    "a": (850, 1220, 2810),
    "u": (370, 950, 2670),
    "U": (450, 1150, 2700),
    "o": (560, 900, 2700),
}
FORMANT_BW = (90.0, 140.0, 220.0)
FORMANT_GAIN = (1.0, 0.55, 0.3)


def _lerp_vowel(track, t):
    """Formant triple at time t along [(time, vowel), ...], gliding linearly between vowels."""
    if t <= track[0][0]:
        return VOWELS[track[0][1]]
    for (t0, v0), (t1, v1) in zip(track, track[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            u = u * u * (3 - 2 * u)
            return tuple(a + (b - a) * u for a, b in zip(VOWELS[v0], VOWELS[v1]))
    return VOWELS[track[-1][1]]


def voice(f0, vowel_track, amp, rng, breath=0.04, block=64, gains=FORMANT_GAIN):
    """Source-filter voice done additively: each harmonic of the pitch curve f0 (per sample)
    is weighted by the formant envelope of the current vowel. No IIR filters means the vowel
    can glide freely without instability, and harmonics stop below 5 kHz so it stays soft."""
    n = len(f0)
    out = [0.0] * n
    max_k = int(5200 / min(f0)) + 1
    phases = [rng.uniform(0, TAU) for _ in range(max_k + 1)]

    def weights(i):
        fr = _lerp_vowel(vowel_track, i / SR)
        w = [0.0] * (max_k + 1)
        for k in range(1, max_k + 1):
            f = k * f0[i]
            if f > 5200:
                break
            a = 0.0
            for F, B, g in zip(fr, FORMANT_BW, gains):
                x = (f - F) / (0.5 * B)
                a += g / (1.0 + x * x)
            # A gentle floor between formants plus a top roll-off keeps it round, not buzzy.
            a += 0.03 * min(1.0, 300.0 / f)
            a /= 1.0 + (f / 3800.0) ** 4
            w[k] = a
        return w

    w0 = weights(0)
    for b in range(0, n, block):
        w1 = weights(min(n - 1, b + block))
        end = min(n, b + block)
        for i in range(b, end):
            u = (i - b) / block
            s = 0.0
            f = f0[i]
            for k in range(1, max_k + 1):
                wk = w0[k] + (w1[k] - w0[k]) * u
                if wk == 0.0:
                    continue
                phases[k] += TAU * k * f / SR
                s += wk * math.sin(phases[k])
            out[i] = s * amp[i]
        w0 = w1
    # Breath: noise through the two upper formant regions, riding the same envelope.
    if breath > 0:
        noise = white(n, rng)
        air = [a + b for a, b in zip(bandpass(noise, 2600, 1.5), bandpass(noise, 1200, 1.2))]
        for i in range(n):
            out[i] += air[i] * breath * amp[i]
    return out


def pitch_curve(n, points, vib_rate=5.5, vib_depth=0.012, rng=None, jitter=0.004):
    """Per-sample pitch from (time, Hz) points, with vibrato and slow random drift."""
    base = env_points(n, points)
    out = [0.0] * n
    drift, target = 0.0, 0.0
    ph = 0.0
    for i in range(n):
        if rng is not None and i % 441 == 0:
            target = rng.uniform(-jitter, jitter)
        drift += (target - drift) * 0.002
        ph += TAU * vib_rate / SR
        # Vibrato fades in over the first 150 ms like a real voice's does.
        depth = vib_depth * min(1.0, i / (0.15 * SR))
        out[i] = base[i] * (1.0 + depth * math.sin(ph) + drift)
    return out


def sung(dur, pitch_pts, vowels, amp_pts, seed, detune=1.006, lag=0.012, breath=0.04, gains=FORMANT_GAIN):
    """A voice doubled with a slightly detuned, slightly late copy for a warmer sound."""
    n = secs(dur)
    out = zeros(n + secs(lag))
    for copy, (tune, delay, gain) in enumerate(((1.0, 0.0, 1.0), (detune, lag, 0.55))):
        rng = random.Random(seed * 10 + copy)
        f0 = pitch_curve(n, [(t, f * tune) for t, f in pitch_pts], rng=rng)
        amp = env_points(n, amp_pts)
        v = voice(f0, vowels, amp, rng, breath=breath, gains=gains)
        mix_into(out, v, secs(delay), gain)
    return lowpass(out, 5500)


# ------------------------------------------------------------ small parts


def clap(rng):
    """Hand clap: a few noise spikes a few ms apart, then a short band-limited decay."""
    n = secs(0.18)
    noise = white(n, rng)
    env = [0.0] * n
    for k, t0 in enumerate((0.0, 0.007, 0.014)):
        s = secs(t0)
        for i in range(s, min(n, s + secs(0.006))):
            env[i] = max(env[i], math.exp(-(i - s) / (0.0015 * SR)) * (0.8 + 0.1 * k))
    s = secs(0.020)
    for i in range(s, n):
        env[i] = max(env[i], math.exp(-(i - s) / (0.03 * SR)))
    x = mul(noise, env)
    x = bandpass(x, rng.uniform(1000, 1400), 0.9)
    return lowpass(x, 5000)


def bubble(f, dur, rng):
    """One oil or liquid bubble: a short sine whose pitch rises as it collapses."""
    n = secs(dur)
    rise = rng.uniform(1.15, 1.5)
    k = math.log(rise) / n
    x = sine_glide(n, lambda i: f * math.exp(k * i))
    return mul(x, env_exp(n, dur * 0.35, attack=0.001))


def soft_keys(freq, dur, brightness=1.0):
    """Two-operator FM electric-piano tone: bright bell-like onset mellowing to a sine."""
    n = secs(dur)
    out = [0.0] * n
    wc = TAU * freq / SR
    env_k = math.exp(-1.0 / (0.9 * SR))
    idx_k = math.exp(-1.0 / (0.25 * SR))
    a = secs(0.004)
    level, index = 1.0, 1.6 * brightness
    for i in range(n):
        m = math.sin(wc * i) * index
        g = level if i >= a else level * i / a
        out[i] = g * math.sin(wc * i + m)
        level *= env_k
        index = 0.25 * brightness + (index - 0.25 * brightness) * idx_k
    r = secs(0.05)
    for i in range(max(0, n - r), n):
        out[i] *= (n - i) / r
    return out


# --------------------------------------------------------------- effects


def button_click():
    """A soft woody tock with a tiny pitch drop."""
    rng = random.Random(101)
    n = secs(0.09)
    body = sine_glide(n, lambda i: 820.0 * (1.0 + 0.25 * math.exp(-i / (0.004 * SR))))
    out = mul(body, env_exp(n, 0.014, attack=0.0008))
    out = [a + b for a, b in zip(out, partials(n, 820.0, [(2.31, 0.25, 0.008), (3.93, 0.1, 0.005)]))]
    tr = mul(white(secs(0.004), rng), env_exp(secs(0.004), 0.001, attack=0.0003))
    mix_into(out, bandpass(tr, 2500, 1.0), 0, 0.35)
    return lowpass(out, 6000)


def pop_up():
    """A friendly rising bloop with a small sparkle on top as the panel lands."""
    n = secs(0.5)
    k = math.log(900.0 / 300.0) / secs(0.11)
    f = lambda i: 300.0 * math.exp(k * min(i, secs(0.11)))
    body = sine_glide(n, f)
    body2 = sine_glide(n, lambda i: 2.0 * f(i))
    env = env_points(n, [(0, 0), (0.006, 1.0), (0.09, 0.9), (0.2, 0.15), (0.36, 0.0), (0.5, 0.0)])
    out = [(a + 0.18 * b) * e for a, b, e in zip(body, body2, env)]
    sparkle = partials(secs(0.4), midi_hz(93), [(1, 1, 0.08), (2.0, 0.25, 0.05), (3.0, 0.1, 0.03)])
    mix_into(out, sparkle, secs(0.095), 0.22)
    return lowpass(out, 7000)


def cooking_chime():
    """A bright bell ding: a few near-harmonic partials with a faint shimmer beat."""
    n = secs(1.6)
    f0 = midi_hz(84)  # C6
    out = partials(
        n,
        f0,
        [
            (1.0, 1.0, 0.5),
            (1.004, 0.45, 0.45),
            (0.5, 0.18, 0.45),
            (2.0, 0.3, 0.3),
            (2.76, 0.18, 0.16),
            (4.07, 0.05, 0.09),
        ],
        attack=0.0015,
    )
    out = mul(out, env_points(n, [(0, 1.0), (1.2, 1.0), (1.6, 0.0)]))
    rng = random.Random(103)
    strike = mul(white(secs(0.005), rng), env_exp(secs(0.005), 0.0012, attack=0.0002))
    mix_into(out, bandpass(strike, 3000, 1.2), 0, 0.25)
    return lowpass(out, 8000)


def juicer():
    """Small motor: band-limited buzz that spins up, wobbles, then winds down."""
    rng = random.Random(104)
    dur = 1.25
    n = secs(dur)
    f_pts = env_points(n, [(0, 55), (0.16, 132), (0.95, 136), (1.25, 80)])
    wob = [1.0 + 0.012 * math.sin(TAU * 7.0 * i / SR) for i in range(n)]
    f0 = [a * b for a, b in zip(f_pts, wob)]
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        ph += TAU * f0[i] / SR
        s = 0.0
        for k in range(1, 22):
            if k * f0[i] > 3000:
                break
            s += math.sin(k * ph) / k ** 1.2
        # A slow chop at half the shaft speed gives the whirr its grind.
        out[i] = s * (0.85 + 0.15 * math.sin(0.5 * ph))
    out = biquad_sweep(out, "lp", lambda i: 900 + 1.2 * f0[i] * 6, 0.9)
    grind = bandpass(white(n, rng), 1100, 0.8)
    out = [a + 0.35 * g * (0.6 + 0.4 * math.sin(TAU * 2 * f0[i] * i / SR)) for i, (a, g) in enumerate(zip(out, grind))]
    env = env_points(n, [(0, 0), (0.06, 0.8), (0.2, 1.0), (1.0, 1.0), (1.25, 0.0)])
    return lowpass(highpass(mul(out, env), 70), 4500)


def cheer_1():
    """'Yay!' — a bright voice gliding from the 'y' into an open 'ay', pitch jumping up."""
    return sung(
        0.62,
        [(0, 360), (0.12, 540), (0.4, 560), (0.62, 430)],
        [(0, "i"), (0.09, "e"), (0.38, "e"), (0.56, "I")],
        [(0, 0), (0.05, 0.7), (0.12, 1.0), (0.42, 0.9), (0.62, 0.0)],
        seed=105,
    )


def cheer_2():
    """'Woo-hoo!' — two rounded syllables, the second higher and breathier at its start."""
    a = sung(
        0.36,
        [(0, 300), (0.2, 420), (0.36, 410)],
        [(0, "u"), (0.08, "U"), (0.36, "U")],
        [(0, 0), (0.06, 1.0), (0.26, 0.85), (0.36, 0.0)],
        seed=106,
    )
    b = sung(
        0.56,
        [(0, 470), (0.18, 640), (0.45, 620), (0.56, 520)],
        [(0, "o"), (0.1, "U"), (0.56, "U")],
        [(0, 0), (0.07, 1.0), (0.35, 0.9), (0.56, 0.0)],
        seed=107,
        breath=0.08,
    )
    rng = random.Random(108)
    h = mul(lowpass(bandpass(white(secs(0.07), rng), 1200, 1.0), 4000), env_points(secs(0.07), [(0, 0), (0.05, 1), (0.07, 0.5)]))
    out = zeros(secs(1.0))
    mix_into(out, a, 0)
    mix_into(out, h, secs(0.36), 0.12)
    mix_into(out, b, secs(0.41))
    return out[: secs(0.41) + len(b)]


def cheer_3():
    """A cheerful two-swoop whistle over a short run of claps."""
    rng = random.Random(109)
    n = secs(1.25)
    out = zeros(n)
    sweeps = [(0.0, 0.34, 1250, 2050), (0.36, 0.42, 1500, 2350)]
    for t0, d, fa, fb in sweeps:
        m = secs(d)
        rise = secs(0.12)
        fpts = [fa + (fb - fa) * (1 - (1 - min(i, rise) / rise) ** 2) for i in range(m)]
        fpts = [f * (1.0 + 0.01 * math.sin(TAU * 6.0 * i / SR) * min(1.0, i / rise)) for i, f in enumerate(fpts)]
        tone = sine_glide(m, lambda i: fpts[i])
        env = env_points(m, [(0, 0), (0.03, 1.0), (d - 0.08, 0.85), (d, 0.0)])
        air = biquad_sweep(white(m, rng), "bp", lambda i: fpts[i], 6.0)
        w = [(t + 0.5 * a) * e for t, a, e in zip(tone, air, env)]
        mix_into(out, w, secs(t0), 0.32)
    for k, t in enumerate((0.30, 0.50, 0.70, 0.90)):
        mix_into(out, clap(rng), secs(t + rng.uniform(-0.01, 0.01)), 1.0 - 0.08 * k)
    return out


def coins():
    """A handful of coins: short metallic clinks of slightly different sizes."""
    rng = random.Random(110)
    n = secs(1.0)
    out = zeros(n)
    hits = [(0.0, 1.0), (0.06, 0.75), (0.115, 0.9), (0.19, 0.6), (0.27, 0.55), (0.37, 0.35)]
    for t, amp in hits:
        f0 = rng.uniform(2300, 3200)
        m = secs(0.6)
        c = partials(
            m,
            f0,
            [(1.0, 1.0, rng.uniform(0.12, 0.2)), (1.63, 0.5, 0.1), (2.72, 0.15, 0.05), (0.55, 0.15, 0.08)],
            attack=0.0006,
        )
        mix_into(out, c, secs(t), amp)
    return lowpass(lowpass(highpass(out, 400), 7500), 9000)


def dustbin():
    """Something dropped into a metal bin: a soft thump, the lid's clank, a small rattle."""
    rng = random.Random(111)
    n = secs(0.9)
    thump = sine_glide(secs(0.2), lambda i: 55 + 70 * math.exp(-i / (0.025 * SR)))
    thump = mul(thump, env_exp(secs(0.2), 0.06, attack=0.002))
    out = zeros(n)
    mix_into(out, thump, 0, 1.0)
    dull = lowpass(mul(white(secs(0.06), rng), env_exp(secs(0.06), 0.015, attack=0.001)), 500)
    mix_into(out, dull, 0, 0.9)
    lid = [(1.0, 1.0, 0.3), (1.59, 0.7, 0.22), (2.14, 0.5, 0.17), (2.65, 0.35, 0.13), (3.42, 0.25, 0.1), (4.1, 0.15, 0.08)]
    mix_into(out, partials(secs(0.88), 310.0, lid, attack=0.001), secs(0.012), 0.35)
    mix_into(out, partials(secs(0.6), 318.0, lid, attack=0.001), secs(0.105), 0.16)
    mix_into(out, partials(secs(0.45), 325.0, lid, attack=0.001), secs(0.17), 0.07)
    return lowpass(out, 4000)


def _noise_loop(n, rng, shape):
    """Filtered noise bed made seamless by crossfading its tail into its head."""
    over = secs(0.15)
    return loopify(shape(white(n + over, rng)), n, over)


def _lfo_loop(n, cycles_and_depths):
    """Slow level movement built from whole cycles per loop, so it wraps without a seam."""
    out = [1.0] * n
    for cycles, depth, phase in cycles_and_depths:
        for i in range(n):
            out[i] += depth * math.sin(TAU * cycles * i / n + phase)
    return out


def grill_sizzle():
    """Meat on a grill: a hiss bed that breathes, fizzing spits and small fat crackles."""
    rng = random.Random(112)
    n = secs(2.0)
    bed = _noise_loop(n, rng, lambda x: lowpass(highpass(x, 2400, 0.6), 7500, 0.6))
    lfo = _lfo_loop(n, [(3, 0.18, 0.3), (7, 0.1, 1.1), (11, 0.06, 2.0)])
    out = [b * l * 0.35 for b, l in zip(bed, lfo)]
    for _ in range(110):
        m = secs(rng.uniform(0.006, 0.03))
        g = mul(white(m, rng), env_exp(m, m / SR * 0.4, attack=0.001))
        g = bandpass(g, rng.uniform(3000, 6000), 1.2)
        mix_into(out, g, rng.randrange(n), rng.uniform(0.15, 0.6), wrap=True)
    for _ in range(45):
        m = secs(0.012)
        imp = [0.0] * m
        imp[0] = 1.0
        c = bandpass(imp, rng.uniform(1200, 3500), 2.5)
        mix_into(out, c, rng.randrange(n), rng.uniform(0.6, 2.2), wrap=True)
    # Filtering with the loop's tail in front keeps the wrap point seamless.
    out = lowpass(lowpass(out[-2048:] + out, 7000), 7000)[2048:]
    return rotate_to_zero([out])[0]


def frying():
    """Oil in a fryer: a soft low bed under a dense rain of tiny popping bubbles."""
    rng = random.Random(113)
    n = secs(2.0)
    bed = _noise_loop(n, rng, lambda x: lowpass(highpass(x, 350), 2500))
    lfo = _lfo_loop(n, [(5, 0.15, 0.0), (9, 0.1, 1.7)])
    out = [b * l * 0.25 for b, l in zip(bed, lfo)]
    hiss = _noise_loop(n, rng, lambda x: bandpass(x, 4500, 0.9))
    out = [a + 0.06 * h for a, h in zip(out, hiss)]
    for _ in range(170):
        f = math.exp(rng.uniform(math.log(550), math.log(2200)))
        b = bubble(f, rng.uniform(0.008, 0.028), rng)
        mix_into(out, b, rng.randrange(n), rng.uniform(0.12, 0.5), wrap=True)
    for _ in range(20):
        m = secs(0.01)
        imp = [0.0] * m
        imp[0] = 1.0
        mix_into(out, bandpass(imp, rng.uniform(1500, 3000), 2.0), rng.randrange(n), rng.uniform(0.4, 1.2), wrap=True)
    out = lowpass(out[-2048:] + out, 7000)[2048:]
    return rotate_to_zero([out])[0]


def pouring():
    """Liquid poured into a glass: a resonant stream whose pitch rises as the glass fills."""
    rng = random.Random(114)
    dur = 1.1
    n = secs(dur)
    centre = lambda i: 380.0 * (2.4 ** (i / n))
    noise = white(n, rng)
    stream = biquad_sweep(noise, "bp", centre, 3.5)
    upper = biquad_sweep(noise, "bp", lambda i: 2.7 * centre(i), 5.0)
    wob = lowpass(white(n, rng), 18.0)
    wp = max(abs(v) for v in wob)
    wob = [1.0 + 0.5 * v / wp for v in wob]
    env = env_points(n, [(0, 0), (0.07, 1.0), (0.85, 0.9), (dur, 0.0)])
    out = [(s + 0.35 * u) * w * e for s, u, w, e in zip(stream, upper, wob, env)]
    for _ in range(22):
        t = rng.uniform(0.05, 0.95)
        f = centre(secs(t)) * rng.uniform(1.6, 2.6)
        mix_into(out, bubble(f, rng.uniform(0.012, 0.03), rng), secs(t), rng.uniform(0.1, 0.3))
    return lowpass(lowpass(highpass(out, 150), 5500), 5500)


def burnt():
    """A sad 'uh-oh': two soft low notes, the second sagging downward."""
    n = secs(0.75)
    out = zeros(n)
    for t0, d, fa, fb in ((0.0, 0.2, 233.1, 233.1), (0.22, 0.5, 196.0, 174.6)):
        m = secs(d)
        f = lambda i, fa=fa, fb=fb, m=m: fa + (fb - fa) * (i / m) ** 1.5
        ph_x = sine_glide(m, f)
        # Triangle-ish: odd harmonics falling fast, plus a whisper of the octave.
        h3 = sine_glide(m, lambda i: 3 * f(i))
        h2 = sine_glide(m, lambda i: 2 * f(i))
        env = env_points(m, [(0, 0), (0.02, 1.0), (d * 0.6, 0.75), (d, 0.0)])
        tone = [(a + 0.11 * c + 0.2 * b) * e for a, b, c, e in zip(ph_x, h2, h3, env)]
        mix_into(out, tone, secs(t0))
    return lowpass(out, 2000)


def tick():
    """A soft checklist tick: a short marimba-like blip."""
    n = secs(0.12)
    f0 = midi_hz(88)  # E6
    out = partials(n, f0, [(1.0, 1.0, 0.028), (3.93, 0.12, 0.008)], attack=0.0015)
    return lowpass(out, 7000)


def tray_close():
    """A cover settling on a tray: soft contact, a clink and one small bounce."""
    rng = random.Random(116)
    n = secs(0.85)
    out = zeros(n)
    thud = mul(lowpass(white(secs(0.04), rng), 350), env_exp(secs(0.04), 0.01, attack=0.001))
    mix_into(out, thud, 0, 1.2)
    lid = [(1.0, 1.0, 0.24), (1.52, 0.55, 0.17), (2.33, 0.3, 0.11), (3.1, 0.15, 0.07)]
    mix_into(out, partials(secs(0.8), 1850.0, lid, attack=0.0008), 0, 0.45)
    mix_into(out, partials(secs(0.6), 1862.0, lid, attack=0.0008), secs(0.058), 0.18)
    return lowpass(out, 8000)


def _pluck_note(note, dur, seed, decay=0.997):
    rng = random.Random(seed)
    x = karplus(midi_hz(note), dur, rng, decay=decay, bright=0.55)
    return lowpass(x, 5000)


def win_jingle():
    """A bright rising arpeggio landing on a ringing major chord."""
    n = secs(2.2)
    out = zeros(n)
    arp = [(0.0, 67), (0.1, 72), (0.2, 76), (0.3, 79)]
    for k, (t, note) in enumerate(arp):
        mix_into(out, _pluck_note(note, 0.6, 200 + k), secs(t), 0.5)
        mix_into(out, partials(secs(0.5), midi_hz(note + 12), [(1, 1, 0.15), (2.76, 0.2, 0.05)]), secs(t), 0.12)
    t = 0.42
    for k, note in enumerate((72, 76, 79, 84)):
        mix_into(out, soft_keys(midi_hz(note), 1.75), secs(t), 0.22)
        mix_into(out, _pluck_note(note, 1.7, 210 + k, decay=0.998), secs(t + 0.012 * k), 0.3)
    bell = partials(secs(1.6), midi_hz(96), [(1, 1, 0.5), (2.0, 0.25, 0.3), (2.76, 0.12, 0.15)])
    mix_into(out, bell, secs(t), 0.12)
    bass = mul(sine_glide(secs(1.6), lambda i: midi_hz(48)), env_exp(secs(1.6), 0.5, attack=0.005))
    mix_into(out, bass, secs(t), 0.35)
    return lowpass(out, 9000)


def lose_jingle():
    """A gentle 'wah-wah-wah-wahh': a muted brassy voice stepping down, last note wavering."""
    rng_seed = 117
    notes = [(0.0, 0.34, 55), (0.38, 0.34, 54), (0.76, 0.34, 53), (1.14, 0.9, 52)]
    out = zeros(secs(2.1))
    for k, (t0, d, note) in enumerate(notes):
        f = midi_hz(note)
        last = k == len(notes) - 1
        n = secs(d)
        rng = random.Random(rng_seed + k)
        f0 = pitch_curve(n, [(0, f * 1.01), (0.05, f), (d, f * (0.985 if last else 1.0))],
                         vib_rate=5.0, vib_depth=0.03 if last else 0.004, rng=rng)
        amp = env_points(n, [(0, 0), (0.04, 1.0), (d * 0.7, 0.85), (d, 0.0)])
        track = [(0, "u"), (0.12, "a"), (d, "o")] if last else [(0, "u"), (0.12, "a"), (d, "a")]
        v = voice(f0, track, amp, rng, breath=0.015, gains=(1.0, 0.5, 0.1))
        mix_into(out, v, secs(t0))
    return lowpass(out, 3500)


def star():
    """A star lands on the winning page: two quick bell notes a fifth apart, then a glint."""
    n = secs(0.7)
    out = zeros(n)
    bell = [(1.0, 1.0, 0.22), (2.0, 0.3, 0.14), (3.01, 0.12, 0.08)]
    for t0, note, amp in ((0.0, 88, 0.7), (0.07, 95, 1.0)):  # E6, B6
        mix_into(out, partials(secs(0.6), midi_hz(note), bell, attack=0.001), secs(t0), amp)
    glint = partials(secs(0.3), midi_hz(100), [(1, 1, 0.05), (1.5, 0.4, 0.04)], attack=0.0005)
    mix_into(out, glint, secs(0.14), 0.25)
    return lowpass(out, 9000)


# Per-effect settings used by build_sounds.sh:
# name -> (function, peak dBFS target, loop?, extra sox effects applied before levelling)
EFFECTS = {
    "button_click": (button_click, -3.0, False, ""),
    "pop_up": (pop_up, -3.0, False, "reverb 15 50 40 100 0 -8"),
    "cooking_chime": (cooking_chime, -3.0, False, "reverb 20 50 50 100 0 -10"),
    "juicer": (juicer, -4.0, False, ""),
    "cheer_1": (cheer_1, -4.0, False, "reverb 20 50 40 100 0 -9"),
    "cheer_2": (cheer_2, -3.0, False, "reverb 20 50 40 100 0 -9"),
    "cheer_3": (cheer_3, -3.0, False, "reverb 25 50 50 100 0 -9"),
    "coins": (coins, -3.0, False, "reverb 15 50 40 100 0 -10"),
    "dustbin": (dustbin, -3.0, False, ""),
    "grill_sizzle": (grill_sizzle, -4.5, True, ""),
    "frying": (frying, -4.5, True, ""),
    "pouring": (pouring, -3.5, False, ""),
    "burnt": (burnt, -5.0, False, "reverb 15 50 40 100 0 -10"),
    "tick": (tick, -4.5, False, ""),
    "tray_close": (tray_close, -3.0, False, "reverb 10 50 40 100 0 -10"),
    "win_jingle": (win_jingle, -3.0, False, "reverb 30 50 60 100 0 -8"),
    "lose_jingle": (lose_jingle, -3.0, False, "reverb 30 50 60 100 0 -8"),
    "star": (star, -3.5, False, "reverb 15 50 40 100 0 -10"),
}
