#!/usr/bin/env python3
"""Generates the framework's music loops and UI click under content/.

Two short menu tunes (content/music/menu_theme_a.wav, menu_theme_b.wav) and a soft button
click (content/framework/ui_click.wav): mono 16-bit WAV at 22050 Hz, additive tones with a
gentle envelope, written with the standard library only. Same output on every run.

    scripts/gen-framework-sounds.py [content-dir]
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


def note(name):
    """Frequency of a note such as 'A4' or 'F#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def tone(freq, seconds, volume, harmonics=(1.0, 0.35, 0.12), attack=0.015, release=0.25):
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / max(release, 1e-3) * 0.9)
        value = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(volume * env * value / sum(harmonics))
    return out


def mix(track, sound, start):
    begin = int(start * RATE)
    if len(track) < begin + len(sound):
        track.extend([0.0] * (begin + len(sound) - len(track)))
    for i, v in enumerate(sound):
        track[begin + i] += v


def tune(melody, bass, beat, volume=0.45):
    track = []
    for i, name in enumerate(melody):
        if name:
            mix(track, tone(note(name), beat * 1.6, volume, release=beat * 1.2), i * beat)
    for i, name in enumerate(bass):
        if name:
            mix(track, tone(note(name), beat * 4.2, volume * 0.55, harmonics=(1.0, 0.2), release=beat * 3), i * beat * 4)
    total = int(len(melody) * beat * RATE)
    track = track[:total] + [0.0] * max(0, total - len(track))
    fade = int(0.05 * RATE)
    for i in range(fade):  # no click at the loop point
        track[i] *= i / fade
        track[-1 - i] *= i / fade
    return track


def write_wav(path, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    theme_a = tune(["C5", "E5", "G5", "E5", "A5", "G5", "E5", "D5", "F5", "A5", "C6", "A5", "G5", "E5", "D5", "C5"],
                   ["C3", "A2", "F2", "G2"], beat=0.25)
    theme_b = tune(["G4", "B4", "D5", "B4", "C5", "E5", "G5", "E5", "D5", "F#5", "A5", "F#5"],
                   ["G2", "C3", "D3"], beat=0.25)
    click = tone(1320.0, 0.06, 0.6, harmonics=(1.0, 0.25), attack=0.002, release=0.018)
    write_wav(os.path.join(content, "music", "menu_theme_a.wav"), theme_a)
    write_wav(os.path.join(content, "music", "menu_theme_b.wav"), theme_b)
    write_wav(os.path.join(content, "framework", "ui_click.wav"), click)


if __name__ == "__main__":
    main()
