#!/usr/bin/env python3
"""Generates the hand-interaction sound effects and spoken prompts under content/sounds/.

Effects (mono 16-bit WAV, 22050 Hz, standard library only, same output on every run):
  snap.wav       a short wooden click for dial and slider steps
  grab.wav       a soft pop when a hand takes hold
  release.wav    a light breath of air when it lets go
  disappear.wav  a falling "poof" when a dropped object vanishes
  appear.wav     a rising sparkle when it comes back
  press.wav      a two-note blip for a pressed button
Prompts, spoken by espeak-ng in English ("en") and Mandarin ("cmn"), under voice/<language>/;
without espeak-ng they are left as they are.

    scripts/gen-interaction-sounds.py [content-dir]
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

PROMPTS = {
    "grab_hint": {"en": "Squeeze the grip to pick up a block.", "cmn": "按下握把，拿起积木。"},
    "wand_hint": {"en": "Touch a block with the wand to remove it.", "cmn": "用魔杖碰一下积木，就能移走它。"},
    "menu_hint": {"en": "Press a button with your fingertip.", "cmn": "用指尖按下按钮。"},
}
LANGUAGE_FOLDERS = {"en": "english", "cmn": "chinese"}


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay)


def snap():
    out = []
    noise = random.Random(7)
    for i in range(int(0.07 * RATE)):
        t = i / RATE
        body = 0.6 * math.sin(2 * math.pi * 1750 * t) + 0.3 * math.sin(2 * math.pi * 3100 * t)
        click = noise.uniform(-1, 1) * math.exp(-t / 0.002)
        out.append(0.7 * (body * envelope(t, 0.0008, 0.012) + 0.5 * click))
    return out


def grab():
    out = []
    phase = 0.0
    for i in range(int(0.09 * RATE)):
        t = i / RATE
        freq = 320 - 1400 * t
        phase += 2 * math.pi * freq / RATE
        out.append(0.6 * math.sin(phase) * envelope(t, 0.004, 0.03))
    return out


def release():
    out = []
    noise = random.Random(11)
    low = 0.0
    for i in range(int(0.16 * RATE)):
        t = i / RATE
        low += 0.12 * (noise.uniform(-1, 1) - low)
        out.append(1.6 * low * math.sin(math.pi * t / 0.16) ** 2)
    return out


def disappear():
    out = []
    noise = random.Random(3)
    phase = 0.0
    low = 0.0
    length = 0.6
    for i in range(int(length * RATE)):
        t = i / RATE
        freq = 900 * math.exp(-3.2 * t) + 120
        phase += 2 * math.pi * freq / RATE
        low += 0.25 * (noise.uniform(-1, 1) - low)
        wobble = 1 + 0.3 * math.sin(2 * math.pi * 14 * t)
        env = envelope(t, 0.01, 0.22)
        out.append(0.45 * env * wobble * math.sin(phase) + 0.35 * env * low)
    return out


def appear():
    out = [0.0] * int(0.55 * RATE)
    for k, freq in enumerate((660, 880, 1100, 1320)):
        start = int(k * 0.08 * RATE)
        for i in range(int(0.25 * RATE)):
            t = i / RATE
            if start + i < len(out):
                tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2 * freq * t)
                out[start + i] += 0.28 * tone * envelope(t, 0.003, 0.07)
    return out


def press():
    out = []
    for i in range(int(0.12 * RATE)):
        t = i / RATE
        freq = 990 if t < 0.05 else 1320
        local = t if t < 0.05 else t - 0.05
        out.append(0.45 * math.sin(2 * math.pi * freq * t) * envelope(local, 0.002, 0.03))
    return out


def write(path, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    folder = os.path.join(content, "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in (("snap", snap), ("grab", grab), ("release", release), ("disappear", disappear),
                       ("appear", appear), ("press", press)):
        write(os.path.join(folder, name + ".wav"), make())
    if not shutil.which("espeak-ng"):
        print("espeak-ng is missing (apt-get install espeak-ng); prompts left as they are", file=sys.stderr)
        return
    for voice, language in LANGUAGE_FOLDERS.items():
        voice_folder = os.path.join(folder, "voice", language)
        os.makedirs(voice_folder, exist_ok=True)
        for key, texts in PROMPTS.items():
            subprocess.run(["espeak-ng", "-v", voice, "-s", "150", "-w", os.path.join(voice_folder, key + ".wav"),
                            texts[voice]], check=True)


if __name__ == "__main__":
    main()
