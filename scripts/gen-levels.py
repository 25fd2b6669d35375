#!/usr/bin/env python3
"""Writes the test levels under content/levels/: a tower layout (<name>.json) and a front view of
the tower drawn from that layout (<name>.png). Run from anywhere; the output is deterministic."""

import json
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "levels")

BLOCK = (0.075, 0.025, 0.025)  # metres: length (local x), height, depth
BASE = (0.0, 0.8, 0.5)         # centre of the tower's foot on the desk
TARGET_RADIUS = 0.02


def tower(layers, skip=()):
    """Three blocks a layer, each layer turned 90 degrees about y; skip holds (layer, slot)."""
    items = []
    for layer in range(layers):
        y = BASE[1] + BLOCK[1] * (layer + 0.5)
        turned = layer % 2 == 1
        for slot in range(3):
            if (layer, slot) in skip:
                continue
            offset = (slot - 1) * BLOCK[2]
            x = BASE[0] + (0.0 if turned else offset)
            z = BASE[2] + (offset if turned else 0.0)
            # Unturned blocks lie along z (length into the picture), turned ones along x.
            rot_y = 0.0 if turned else 90.0
            items.append({"type": "Block", "pos": (x, y, z), "rot": (0.0, rot_y, 0.0)})
    top = BASE[1] + BLOCK[1] * layers + TARGET_RADIUS
    items.append({"type": "BearToy", "pos": (BASE[0], top, BASE[2]), "rot": (0.0, 0.0, 0.0)})
    return items


LEVELS = {
    "level01": tower(4),
    "level02": tower(6),
    "level03": tower(5, skip={(1, 0), (2, 1), (3, 2)}),
}


def layout_json(items):
    out = []
    for i, item in enumerate(items):
        name = item["type"] if item["type"] != "BearToy" else "Target"
        out.append({
            "id": 1000 + i,
            "name": name,
            "type": item["type"],
            "pos": dict(zip("xyz", (round(v, 4) for v in item["pos"]))),
            "rot": dict(zip("xyz", item["rot"])),
        })
    return json.dumps({"items": out}, indent=4) + "\n"


def draw(items, size=256):
    """Front view (looking along +z): sky, desk, blocks in wood colours, the target in red."""
    sky_top, sky_bottom = (120, 170, 230), (200, 225, 250)
    px = [[(0, 0, 0)] * size for _ in range(size)]
    for row in range(size):
        t = row / (size - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(sky_top, sky_bottom))
        for col in range(size):
            px[row][col] = colour
    scale = size / 0.3  # pixels per metre; the picture spans 30 cm
    def to_px(x, y):
        return (int(size / 2 + (x - BASE[0]) * scale), int(size - 24 - (y - BASE[1]) * scale))
    desk_row = to_px(0, BASE[1])[1]
    for row in range(desk_row, size):
        for col in range(size):
            px[row][col] = (110, 80, 50)
    woods = [(222, 184, 135), (205, 160, 105), (235, 200, 150)]
    for n, item in enumerate(items):
        x, y, _ = item["pos"]
        if item["type"] == "BearToy":
            cx, cy = to_px(x, y)
            r = int(TARGET_RADIUS * scale)
            for row in range(cy - r, cy + r + 1):
                for col in range(cx - r, cx + r + 1):
                    if 0 <= row < size and 0 <= col < size and (row - cy) ** 2 + (col - cx) ** 2 <= r * r:
                        px[row][col] = (200, 40, 40)
            continue
        along_x = item["rot"][1] == 0.0
        half_w = (BLOCK[0] if along_x else BLOCK[2]) / 2
        x0, y1 = to_px(x - half_w, y - BLOCK[1] / 2)
        x1, y0 = to_px(x + half_w, y + BLOCK[1] / 2)
        wood = woods[n % len(woods)]
        for row in range(max(0, y0), min(size, y1)):
            for col in range(max(0, x0), min(size, x1)):
                edge = row in (y0, y1 - 1) or col in (x0, x1 - 1)
                px[row][col] = (90, 60, 30) if edge else wood
    return px


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, items in LEVELS.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(layout_json(items))
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(draw(items)))


if __name__ == "__main__":
    main()
