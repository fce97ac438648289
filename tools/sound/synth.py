#!/usr/bin/env python3
"""Quillory's sound synthesiser: writes every effect clip and the street's music loop.

Run from the repository root:  tools/sound/synth.py [OUT_DIR]   (default assets/Sound)

Only the standard library is needed; every clip is made from sine, triangle and noise voices
with short envelopes, so nothing is sampled. Clips are written as 16-bit mono WAV at
22050 Hz and, when `oggenc` (Debian's vorbis-tools) is installed, encoded to OGG Vorbis and
the WAV removed, which keeps the folder small. Change a recipe below and run it again.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import wave

RATE = 22050
TAU = 2 * math.pi

# Notes by semitone from A4 (440 Hz).
def note(semitones):
    return 440.0 * 2 ** (semitones / 12.0)

C5, D5, E5, F5, G5, A5, B5 = (note(n) for n in (3, 5, 7, 8, 10, 12, 14))
C6, E6, G6 = note(15), note(19), note(22)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, clip, at=0.0, gain=1.0):
    start = int(at * RATE)
    if len(into) < start + len(clip):
        into.extend([0.0] * (start + len(clip) - len(into)))
    for i, v in enumerate(clip):
        into[start + i] += v * gain
    return into


def envelope(n, attack, decay_power=3.0):
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append((1 - (i - a) / max(1, n - a)) ** decay_power)
    return out


def tone(freq, seconds, shape="sine", attack=0.005, decay=3.0, glide=0.0, vibrato=0.0):
    """One voice: a waveform with a pluck-like envelope; glide bends the pitch by a factor."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq * (1 + glide * t) * (1 + vibrato * math.sin(TAU * 6 * i / RATE))
        phase += TAU * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        elif shape == "bell":
            v = math.sin(phase) + 0.35 * math.sin(2.76 * phase) + 0.2 * math.sin(5.4 * phase)
            v *= 0.65
        else:
            v = math.sin(phase)
        out.append(v * env[i])
    return out


def noise(seconds, attack=0.002, decay=4.0, smooth=0.0, seed=1):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out, last = [], 0.0
    for i in range(n):
        v = rnd.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * v
        out.append(last * env[i])
    return out


def arpeggio(freqs, step, length, shape="bell", gain=0.5):
    out = []
    for k, f in enumerate(freqs):
        mix(out, tone(f, length, shape), at=k * step, gain=gain)
    return out


def normalise(clip, peak=0.8):
    top = max(1e-9, max(abs(v) for v in clip))
    return [v * peak / top for v in clip]


def merge_clip(level):
    # Rising with the level: a brighter, longer chime of more notes.
    base = [C5, E5, G5, C6, E6, G6]
    root = note(3 + (level - 1) * 2)
    freqs = [root * f / C5 for f in base[: 2 + min(level, 4)]]
    clip = arpeggio(freqs, 0.045, 0.25 + 0.02 * level, "bell", 0.5)
    mix(clip, noise(0.06, smooth=0.6, seed=level), gain=0.15)
    return normalise(clip, 0.75)


def recipes():
    r = {}
    for level in range(1, 11):
        r["merge_%d" % level] = merge_clip(level)
    r["spawn"] = normalise(tone(G5, 0.16, "sine", glide=0.5, decay=2))
    r["pin"] = normalise(tone(A5 * 2, 0.08, "sine", decay=4), 0.5)
    r["full"] = normalise(mix(tone(note(-9), 0.22, "triangle", decay=1.5),
                              tone(note(-8), 0.22, "triangle", decay=1.5), gain=0.8), 0.6)
    r["orderComplete"] = normalise(arpeggio([C5, E5, G5, C6], 0.08, 0.4))
    r["purchaseBuildDeco"] = normalise(mix(arpeggio([G5, C6, E6], 0.06, 0.35),
                                           noise(0.3, smooth=0.3, decay=2, seed=3), gain=0.1))
    r["unlockExplosion"] = normalise(mix(noise(0.45, smooth=0.85, decay=2.5, seed=4),
                                         tone(note(-21), 0.45, "sine", glide=-0.5), gain=0.6))
    r["useMagicItem"] = normalise(mix(tone(C6, 0.5, "sine", glide=1.0, vibrato=0.02),
                                      arpeggio([E6, G6, E6 * 2], 0.07, 0.3), at=0.1, gain=0.6))
    r["pop"] = normalise(tone(E5, 0.07, "sine", glide=1.5, decay=2), 0.7)
    r["levelReward"] = normalise(arpeggio([C5, E5, G5, C6, E6, G6], 0.07, 0.5))
    r["buildComplete"] = normalise(mix(arpeggio([C5, G5, C6, E6, G6], 0.09, 0.6),
                                       tone(C5 / 2, 0.8, "triangle", decay=1.5), gain=0.5))
    r["customQuestMerge"] = normalise(arpeggio([E5, A5, C6 * 2 ** (2 / 12)], 0.05, 0.3))
    r["cutScene"] = normalise(arpeggio([A5, E5], 0.08, 0.3, "sine"), 0.6)
    r["confetti_1"] = normalise(mix(noise(0.35, smooth=0.2, decay=3, seed=7),
                                    arpeggio([G5, B5, D5 * 2], 0.05, 0.25), gain=0.8))
    r["confetti_2"] = normalise(mix(noise(0.4, smooth=0.35, decay=3, seed=8),
                                    arpeggio([C6, A5, F5 * 2], 0.05, 0.25), gain=0.8))
    r["unlockBubble"] = normalise(mix(tone(D5, 0.12, "sine", glide=2.0, decay=2),
                                      tone(A5, 0.1, "sine", glide=1.0), at=0.05, gain=0.5), 0.7)
    r["unlockItem"] = normalise(arpeggio([D5, A5, D5 * 2], 0.05, 0.35))
    r["roulette"] = normalise(sum_clips([tone(note(12 + k % 3), 0.05, "triangle", decay=2)
                                         for k in range(8)], 0.06), 0.6)
    r["getCustomQuestItem"] = normalise(arpeggio([F5, A5, C6], 0.06, 0.35))
    r["autoCatJump"] = normalise(tone(note(-2), 0.18, "triangle", glide=1.2, decay=2), 0.6)
    r["catSound"] = normalise(tone(note(10), 0.35, "triangle", glide=-0.3, vibrato=0.03,
                                   attack=0.05, decay=1.2), 0.6)
    r["unbox"] = normalise(mix(noise(0.15, smooth=0.5, decay=3, seed=9),
                               arpeggio([G5, D5 * 2], 0.06, 0.3), at=0.05, gain=0.9))
    r["eventPassPop"] = normalise(tone(A5, 0.1, "sine", glide=0.8, decay=2), 0.7)
    r["eventPassProgressUp"] = normalise(arpeggio([C5, D5, E5, G5], 0.04, 0.2, "sine"), 0.7)
    r["eventPassLevelUp"] = normalise(arpeggio([G5, C6, E6, G6, C6 * 2], 0.07, 0.5))
    r["powerModeOn"] = normalise(mix(tone(note(-9), 0.5, "triangle", glide=2.0, decay=1.5),
                                     noise(0.4, smooth=0.9, decay=2, seed=10), gain=0.4), 0.7)
    r["portalConsume"] = normalise(tone(note(20), 0.4, "sine", glide=-0.7, vibrato=0.05,
                                        decay=1.5), 0.7)
    return r


def sum_clips(clips, step):
    out = []
    for k, c in enumerate(clips):
        mix(out, c, at=k * step)
    return out


def street_music():
    """A calm 16-bar loop in C major at 96 beats a minute: soft chords, a bass and a tune."""
    beat = 60 / 96
    chords = [  # root and triad, in semitones from A4
        (-9, [3, 7, 10]),    # C
        (-4, [8, 12, 15]),   # F
        (-12, [0, 3, 7]),    # Am
        (-2, [10, 14, 17]),  # G
    ]
    tune = [7, 10, 12, 10, 7, 5, 3, 5, 8, 12, 15, 12, 10, 8, 7, 5,
            12, 10, 7, 3, 5, 7, 8, 10, 14, 12, 10, 7, 5, 3, 2, 3]
    bars = 8
    out = silence(bars * 4 * beat)
    for bar in range(bars):
        root, triad = chords[bar % 4]
        t0 = bar * 4 * beat
        mix(out, tone(note(root - 12), 4 * beat, "triangle", attack=0.02, decay=1.2), t0, 0.35)
        for b in range(4):
            for k, s in enumerate(triad):
                mix(out, tone(note(s - 12), beat * 0.95, "sine", attack=0.03, decay=2),
                    t0 + b * beat + k * 0.012, 0.12)
        for half in range(4):
            s = tune[(bar * 4 + half) % len(tune)]
            mix(out, tone(note(s), beat * 0.9, "bell", attack=0.01, decay=2.5),
                t0 + half * beat, 0.22)
    return normalise(out, 0.7)


def write(path, clip):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in clip))


def encode(wav, quality):
    if not shutil.which("oggenc"):
        return wav
    ogg = wav[:-4] + ".ogg"
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", ogg, wav], check=True)
    os.remove(wav)
    return ogg


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "Sound")
    os.makedirs(os.path.join(out, "Bgm"), exist_ok=True)
    for name, clip in recipes().items():
        wav = os.path.join(out, name + ".wav")
        write(wav, clip)
        print(encode(wav, 2))
    wav = os.path.join(out, "Bgm", "Street.wav")
    write(wav, street_music())
    print(encode(wav, 1))


if __name__ == "__main__":
    main()
