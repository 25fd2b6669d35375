#!/usr/bin/env python3
"""Generates the localization pictures and voice clips under content/localization/.

Pictures (sprites and flags) are drawn here and written as PNG with zlib, no extra packages.
The voice clips (each language file's "audio" entries) speak their keys' texts, through espeak-ng
(voices "en" and "cmn"); without espeak-ng the clips are left as they are.

    scripts/gen-localization-assets.py [content/localization]
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) bytes."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 or None (transparent), x, y in pixels from top-left."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(min(1.0, v) * 255)) for v in (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], alpha)))
        rows.append(row)
    return rows


def hex_color(text, alpha=1.0):
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_round_rect(x, y, x0, y0, x1, y1, radius):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def in_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star(cx, cy, outer, rotation_deg=0.0):
    inner = outer * 0.382
    points = []
    for k in range(10):
        angle = math.radians(rotation_deg - 90 + k * 36)
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def leaderboard(size=128):
    """A podium of three steps in gold, silver and bronze, with a star over the winner."""
    gold, silver, bronze = hex_color("F2B233"), hex_color("C9D1D9"), hex_color("CD7F4A")
    dark = hex_color("2B2F3A")
    s = size / 128
    steps = [  # x0, top, x1, colour
        (14 * s, 66 * s, 46 * s, silver),
        (46 * s, 44 * s, 82 * s, gold),
        (82 * s, 80 * s, 114 * s, bronze),
    ]
    winner = star(64 * s, 24 * s, 17 * s)

    def shade(x, y):
        if in_polygon(x, y, winner):
            return gold
        for x0, top, x1, colour in steps:
            if in_round_rect(x, y, x0, top, x1, 116 * s, 4 * s):
                edge = x < x0 + 2.5 * s or x > x1 - 2.5 * s or y < top + 2.5 * s or y > 113.5 * s
                return dark if edge else colour
        return None

    return size, size, render(size, size, shade)


def welcome(size=128):
    """A tower of wooden blocks, layers crossing, with a toy bear sitting on top."""
    wood_light, wood_dark = hex_color("E0B27A"), hex_color("B9804A")
    outline = hex_color("5A3A1E")
    bear, muzzle, eye = hex_color("8C5A3C"), hex_color("E9C9A3"), hex_color("2A1A10")
    s = size / 128
    x0, x1 = 34 * s, 94 * s
    layer_h = 12 * s
    bottom = 120 * s
    layers = 6
    top = bottom - layers * layer_h

    def shade(x, y):
        # Bear: head, ears, body above the tower.
        head_c = (64 * s, top - 20 * s)
        for ex in (-9, 9):
            if in_circle(x, y, head_c[0] + ex * s, head_c[1] - 9 * s, 5 * s):
                return bear
        if in_circle(x, y, head_c[0], head_c[1], 12 * s):
            for ex in (-4.5, 4.5):
                if in_circle(x, y, head_c[0] + ex * s, head_c[1] - 2 * s, 1.9 * s):
                    return eye
            if in_circle(x, y, head_c[0], head_c[1] + 5 * s, 5 * s):
                if in_circle(x, y, head_c[0], head_c[1] + 3.5 * s, 1.8 * s):
                    return eye
                return muzzle
            return bear
        if in_round_rect(x, y, 52 * s, top - 10 * s, 76 * s, top, 6 * s):
            return bear
        # Tower: even layers show three block ends, odd layers one long side.
        if x0 <= x <= x1 and top <= y <= bottom:
            layer = int((bottom - y) // layer_h)
            ly = (bottom - y) - layer * layer_h
            if ly < 1.2 * s or ly > layer_h - 1.2 * s:
                return outline
            if layer % 2 == 0:
                w = (x1 - x0) / 3
                k = (x - x0) / w
                if abs(k - round(k)) * w < 1.2 * s or x < x0 + 1.2 * s or x > x1 - 1.2 * s:
                    return outline
                return wood_light if int(k) % 2 == 0 else wood_dark
            if x < x0 + 1.2 * s or x > x1 - 1.2 * s:
                return outline
            return wood_dark if layer % 4 == 1 else wood_light
        return None

    return size, size, render(size, size, shade)


def users(size=128):
    """Two people side by side, the front one a little larger."""
    back, front = hex_color("7FA7D9"), hex_color("2F6DB5")
    s = size / 128

    def person(x, y, cx, top, scale):
        if in_circle(x, y, cx, top + 16 * scale, 15 * scale):
            return True
        # Shoulders: the upper half of a rounded body.
        return in_round_rect(x, y, cx - 27 * scale, top + 36 * scale, cx + 27 * scale, top + 84 * scale, 22 * scale) and y <= top + 70 * scale

    def shade(x, y):
        if person(x, y, 76 * s, 34 * s, 1.0 * s):
            return front
        # A thin gap keeps the one behind readable.
        if person(x, y, 76 * s, 30 * s, 1.08 * s):
            return None
        if person(x, y, 46 * s, 18 * s, 0.9 * s):
            return back
        return None

    return size, size, render(size, size, shade)


def english_flag(width=120, height=60):
    """The Union flag, drawn from its proportions (60 x 30 units)."""
    blue, red, white = hex_color("012169"), hex_color("C8102E"), hex_color("FFFFFF")
    u = width / 60

    def shade(x, y):
        gx, gy = x / u, y / u  # 0..60, 0..30
        # Distance to each diagonal, in flag units.
        d1 = abs(gy - gx * 0.5) / math.hypot(1, 0.5)
        d2 = abs(gy - (30 - gx * 0.5)) / math.hypot(1, 0.5)
        if abs(gx - 30) <= 3 or abs(gy - 15) <= 3:
            return red
        if abs(gx - 30) <= 5 or abs(gy - 15) <= 5:
            return white
        # Red diagonals sit to one side of the white band, turning about the centre.
        left, upper = gx < 30, gy < 15
        if d1 <= 3 or d2 <= 3:
            side1 = (gy - gx * 0.5) > 0
            side2 = (gy - (30 - gx * 0.5)) > 0
            if d1 <= 3 and d1 <= d2:
                if (left and upper and side1 and d1 <= 2) or (not left and not upper and not side1 and d1 <= 2):
                    return red
            if d2 <= 3 and d2 < d1:
                if (not left and upper and not side2 and d2 <= 2) or (left and not upper and side2 and d2 <= 2):
                    return red
            return white
        return blue

    return width, height, render(width, height, shade)


def chinese_flag(width=120, height=80):
    """The national flag: one large and four small yellow stars on red (30 x 20 units)."""
    red, yellow = hex_color("DE2910"), hex_color("FFDE00")
    u = width / 30
    big = star(5 * u, 5 * u, 3 * u)
    smalls = []
    for cx, cy in ((10, 2), (12, 4), (12, 7), (10, 9)):
        # Each small star points one tip at the centre of the large star.
        angle = math.degrees(math.atan2(5 - cy, 5 - cx)) + 90
        smalls.append(star(cx * u, cy * u, 1 * u, angle))

    def shade(x, y):
        if in_polygon(x, y, big) or any(in_polygon(x, y, p) for p in smalls):
            return yellow
        return red

    return width, height, render(width, height, shade)


def speak(text, voice, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["espeak-ng", "-v", voice, "-s", "150", "-w", path, text], check=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "localization")

    for name, draw in (("sprites/leaderboard.png", leaderboard), ("sprites/welcome.png", welcome),
                       ("sprites/users.png", users), ("flags/english_flag.png", english_flag),
                       ("flags/chinese_flag.png", chinese_flag)):
        width, height, pixels = draw()
        write_png(os.path.join(folder, name), width, height, pixels)
        print("wrote", name)

    if not shutil.which("espeak-ng"):
        print("espeak-ng is missing (apt-get install espeak-ng); voice clips left as they are", file=sys.stderr)
        return
    for language_file, voice in (("english.json", "en"), ("chinese.json", "cmn")):
        with open(os.path.join(folder, language_file), encoding="utf-8") as f:
            language = json.load(f)
        # Every spoken key says its own text in that language.
        for key, clip in language["audio"].items():
            speak(language["strings"][key], voice, os.path.join(folder, clip))
            print("wrote", clip)


if __name__ == "__main__":
    main()
