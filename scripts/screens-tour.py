#!/usr/bin/env python3
"""Walks a running game through its screens with X input (xdotool) and takes a picture of each.

  screens-tour.py TRACE PREFIX

TRACE is the game's --trace file: the controls it shows with their window rectangles, the
blocks a click can take on the player's turn, and the states. Each picture is PREFIX-SCREEN.png,
the whole virtual display (the game's window fills it).
"""

import json
import subprocess
import sys
import time

trace_file, prefix = sys.argv[1], sys.argv[2]


def lines():
    out = []
    try:
        with open(trace_file, encoding="utf-8") as f:
            for line in f:
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass  # the last line may still be written
    except FileNotFoundError:
        pass
    return out


def controls():
    shown = {}
    for e in lines():
        if e.get("event") == "control":
            if e.get("hidden"):
                shown.pop(e["id"], None)
            else:
                shown[e["id"]] = e
    return shown


def wait(test, what, limit=60):
    end = time.time() + limit
    while time.time() < end:
        found = test()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"screens-tour: gave up waiting for {what}")


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    time.sleep(0.15)
    subprocess.run(["xdotool", "click", "1"], check=True)
    time.sleep(0.3)


def press(control_id):
    c = wait(lambda: (controls().get(control_id) or {}).get("pressable") and controls()[control_id], control_id)
    x, y, w, h = c["rect"]
    click(x + w // 2, y + h // 2)


def state():
    states = [e["state"] for e in lines() if e.get("event") == "state"]
    return states[-1] if states else ""


def shot(screen, settle=0.8):
    subprocess.run(["xdotool", "mousemove", "2", "2"], check=True)  # the pointer lights nothing
    time.sleep(settle)
    subprocess.run(["import", "-window", "root", f"{prefix}-{screen}.png"], check=True)
    print(f"screens-tour: {prefix}-{screen}.png", flush=True)


def all_pictures():
    levels = [e for e in lines() if e.get("event") == "levels"]
    return levels and levels[-1]["count"] > 0 and levels[-1]["pictures"] == levels[-1]["count"]


def profile_named():
    """The profile shows a row whose name has come (an account id stands in until it does)."""
    shown = [e for e in lines() if e.get("event") == "panel" and e.get("name") == "UserProfilePanel"]
    # Title, the two column heads, then name, points and medals for each row.
    names = shown[-1]["texts"][3::3] if shown else []
    return names and not any(t.isdigit() for t in names)


wait(lambda: controls().get("NewMatch", {}).get("pressable"), "the main menu")
wait(profile_named, "the profile")
shot("main-menu", 1.5)
press("NewMatch")
wait(all_pictures, "the level pictures")
press("Slot0Touch")
shot("level-page")
press("Start")
blocks_seen = 0


def new_blocks():
    b = [e for e in lines() if e.get("event") == "blocks"]
    return b[-1] if len(b) > blocks_seen else None


first = wait(new_blocks, "the player's first turn")
blocks_seen = len([e for e in lines() if e.get("event") == "blocks"])
shot("match-your-turn", 1.0)
click(first["points"][0][0], first["points"][0][1])
wait(lambda: any(e.get("event") == "turn" and e.get("player") == "Robot" for e in lines()), "the robot's turn")
shot("match-robot-turn", 0.3)
end = time.time() + 120
while state() not in ("ScoringGameState", "FinishedGameState") and time.time() < end:
    b = new_blocks()
    if b:
        blocks_seen += 1
        click(b["points"][0][0], b["points"][0][1])
    time.sleep(0.1)
wait(lambda: state() == "ScoringGameState", "the scoring board")
shot("scoring", 0.6)
wait(lambda: state() == "FinishedGameState", "the result", 30)
shot("result", 1.0)
press("MainMenu")
wait(lambda: state() == "MainMenuGameState", "the menu again")
press("EditGameGround")
shot("edit-page", 1.0)
press("Return")
press("Settings")
music = wait(lambda: controls().get("MusicVolume"), "the settings page")
# The music slider dragged by its knob to four fifths, as a player would.
kx, ky, kw, kh = music["knob"]
tx, ty, tw, th = music["rect"]
subprocess.run(["xdotool", "mousemove", str(kx + kw // 2), str(ky + kh // 2), "mousedown", "1"], check=True)
for step in range(1, 11):
    time.sleep(0.05)
    x = kx + kw // 2 + (tx + kw // 2 + int((tw - kw) * 0.8) - kx - kw // 2) * step // 10
    subprocess.run(["xdotool", "mousemove", str(x), str(ky + kh // 2)], check=True)
subprocess.run(["xdotool", "mouseup", "1"], check=True)
wait(lambda: abs(controls()["MusicVolume"]["value"] - 0.8) < 0.05, "the music slider at 80%", 10)
shot("settings", 1.0)
