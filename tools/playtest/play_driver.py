#!/usr/bin/env python3
"""Plays Orbalune in a real window under Xvfb with the mouse, the way a person would.

The game is started with ORBALUNE_PLAYTEST_PROBE pointing at a JSON file that the window game
rewrites a few times a second (see src/app/PlaytestProbe.cpp): the front window, the level's
state, the camera, every button shown with its screen rect and the level bot's pick of shot.
This module reads that file, maps world and canvas positions to screen pixels, and drives the
window only through xdotool: presses, drags and releases of the real pointer, which SDL turns
into the game's input. Captures come from `import -window root`.

Use it as a library (see play_campaign.py) or from the shell:
    play_driver.py --display 14 --level 3 --goal clear --out /tmp/run
"""

import argparse
import json
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
CANVAS_W, CANVAS_H = 1080.0, 1920.0


class GameError(RuntimeError):
    pass


def prepare_profile(profile, coins=None, clear_level=None, boosters=None, flags=None):
    """Writes starting values into the profile's preference store before the game opens it."""
    profile = Path(profile)
    profile.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(profile / "orbalune.prefs.sqlite")
    db.execute(
        "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, "
        "type TEXT NOT NULL, value) WITHOUT ROWID"
    )
    rows = [("FIRST_START", "flag", 0), ("IS_SET_LANGUAGE", "flag", 1), ("LANGUAGE", "int", 1)]
    if coins is not None:
        rows.append(("COIN", "int", int(coins)))
    if clear_level is not None:
        rows.append(("CLEAR_LEVEL", "int", int(clear_level)))
    for i, count in enumerate(boosters or []):
        rows.append((f"SPECIAL_BUBBLE_ITEMCOUNT_{i}", "int", int(count)))
    for key, value in (flags or {}).items():
        rows.append((key, "flag", 1 if value else 0))
    db.executemany("INSERT OR REPLACE INTO preferences VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


class Game:
    """One running window game on an Xvfb display."""

    def __init__(self, display, workdir, level=None, level_file=None, profile=None,
                 binary=None, size=(720, 1280)):
        self.display = f":{display}"
        self.workdir = Path(workdir)
        self.workdir.mkdir(parents=True, exist_ok=True)
        self.probe = self.workdir / "probe.json"
        self.profile = Path(profile) if profile else self.workdir / "profile"
        self.binary = binary or str(REPO / "build" / "orbalune")
        self.size = size
        self.env = dict(os.environ, DISPLAY=self.display,
                        ORBALUNE_PLAYTEST_PROBE=str(self.probe))
        self.xvfb = None
        self.proc = None
        self.window = None
        self.origin = (0, 0)
        self.shot_index = 0
        self.held = False
        self.misfires = 0
        self.captures = []
        self.level = level
        self.level_file = level_file
        # More options of the game's command line (--clock ...).
        self.extra_args = []

    # ---- processes
    def start_display(self):
        if Path(f"/tmp/.X11-unix/X{self.display[1:]}").exists():
            return
        w, h = self.size
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{w}x{h}x24"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if Path(f"/tmp/.X11-unix/X{self.display[1:]}").exists():
                return
            time.sleep(0.1)
        raise GameError("Xvfb did not start")

    def start(self):
        self.start_display()
        if self.probe.exists():
            self.probe.unlink()
        args = [self.binary, "--profile", str(self.profile)]
        if self.level is not None:
            args += ["--level", str(self.level)]
        if self.level_file is not None:
            args += ["--level-file", str(self.level_file)]
        args += self.extra_args
        log = open(self.workdir / "game.out", "w")
        self.proc = subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                     cwd=str(REPO))
        self.window = self._find_window()
        w, h = self.size
        # The window may still be mapping; ask again until it has the whole screen.
        for _ in range(40):
            self.xdo("windowmove", self.window, "0", "0")
            self.xdo("windowsize", self.window, str(w), str(h))
            time.sleep(0.25)
            geo = self._geometry()
            if (geo.get("X"), geo.get("Y"), geo.get("WIDTH"), geo.get("HEIGHT")) == (0, 0, w, h):
                break
        self.origin = self._window_origin()
        return self

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.proc = None
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None

    def xdo(self, *args):
        out = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return out.stdout.strip()

    def _find_window(self):
        for _ in range(100):
            if self.proc.poll() is not None:
                raise GameError(f"the game quit at start (rc {self.proc.returncode})")
            found = self.xdo("search", "--pid", str(self.proc.pid))
            if found:
                return found.split()[-1]
            time.sleep(0.1)
        raise GameError("no game window")

    def _geometry(self):
        geo = self.xdo("getwindowgeometry", "--shell", self.window)
        vals = dict(line.split("=", 1) for line in geo.splitlines() if "=" in line)
        return {k: int(v) for k, v in vals.items() if v.lstrip("-").isdigit()}

    def _window_origin(self):
        geo = self._geometry()
        return geo.get("X", 0), geo.get("Y", 0)

    # ---- what the game shows
    def state(self, timeout=5.0):
        end = time.time() + timeout
        while time.time() < end:
            try:
                return json.loads(self.probe.read_text())
            except (OSError, ValueError):
                time.sleep(0.05)
        raise GameError("no probe state")

    def wait(self, predicate, timeout=20.0, what="condition"):
        end = time.time() + timeout
        st = None
        while time.time() < end:
            if self.proc.poll() is not None:
                raise GameError("the game quit")
            st = self.state()
            if predicate(st):
                return st
            time.sleep(0.1)
        raise GameError(f"timed out waiting for {what}; window '{st and st['window']}'")

    def wait_window(self, name, timeout=20.0):
        return self.wait(lambda s: s["window"] == name, timeout, f"window {name}")

    # ---- coordinates
    def screen_from_probe(self, x, y, st):
        """Probe screen points (origin lower left, y up) to X pixels. The screen sits in the
        window at its "area" (left, top), centred when the window has another shape."""
        _, h = st["screen"]
        left, top = (st.get("area") or [0, 0])[:2]
        return (int(round(self.origin[0] + left + x)),
                int(round(self.origin[1] + top + h - y)))

    def world_to_screen(self, wx, wy, st):
        w, h = st["screen"]
        cam = st["camera"]
        scale = h / (2.0 * cam["size"])
        return self.screen_from_probe(w / 2 + (wx - cam["x"]) * scale,
                                      h / 2 + (wy - cam["y"]) * scale, st)

    def canvas_to_screen(self, cx, cy, st):
        """Canvas units of the 1080x1920 layout (origin at the centre, y up), height-matched."""
        w, h = st["screen"]
        scale = h / CANVAS_H
        return self.screen_from_probe(w / 2 + cx * scale, h / 2 + cy * scale, st)

    def button(self, name, st=None, index=0):
        """The shown button whose path ends with name (or contains it); None when not shown."""
        st = st or self.state()
        hits = [b for b in st["buttons"] if b["path"].endswith(name)]
        if not hits:
            hits = [b for b in st["buttons"] if name in b["path"]]
        if len(hits) <= index:
            return None
        return hits[index]

    def button_names(self, st=None):
        st = st or self.state()
        return [b["path"] for b in st["buttons"]]

    # ---- the mouse
    def move(self, x, y):
        self.xdo("mousemove", str(x), str(y))

    def click_at(self, x, y, settle=0.15):
        self.move(x, y)
        time.sleep(0.05)
        self.xdo("mousedown", "1")
        time.sleep(0.08)
        self.xdo("mouseup", "1")
        time.sleep(settle)

    def tap(self, name, timeout=10.0, settle=0.3):
        """Clicks the middle of a shown, usable button, waiting for it to appear."""
        end = time.time() + timeout
        last = None
        while time.time() < end:
            st = self.state()
            b = self.button(name, st)
            # A window slides in: wait until the button stands still.
            rect = b and (round(b["x"]), round(b["y"]), round(b["w"]), round(b["h"]))
            if b and b["on"] and rect == last:
                x, y = self.screen_from_probe(b["x"] + b["w"] / 2, b["y"] + b["h"] / 2, st)
                self.click_at(x, y, settle)
                return b["path"]
            last = rect
            time.sleep(0.15)
        raise GameError(f"button {name} not shown; shown: {self.button_names()}")

    def aim_points(self, wx, wy, st):
        """Screen points along the launcher's line to (wx, wy) that fall on the open field (off
        the top bar, the booster bar and the side edges): the press point and the release
        point, a little further along."""
        lx, ly = st["launcher"]
        dx, dy = wx - lx, wy - ly
        n = math.hypot(dx, dy) or 1.0
        dx, dy = dx / n, dy / n
        w, h = st["screen"]
        ox, oy = self.origin
        launch = self.world_to_screen(lx, ly, st)

        def on_field(p):
            x, y = p[0] - ox, p[1] - oy
            return 40 <= x <= w - 40 and 160 <= y <= h - 200

        points = []
        t = 0.5
        while t < 40.0:
            p = self.world_to_screen(lx + dx * t, ly + dy * t, st)
            if on_field(p) and math.hypot(p[0] - launch[0], p[1] - launch[1]) >= 120:
                points.append(p)
            elif points:
                break
            t += 0.25
        if not points:
            p = self.world_to_screen(lx + dx * 4, ly + dy * 4, st)
            return p, p
        press = points[0]
        release = points[min(len(points) - 1, 6)]
        return press, release

    def drag_shot(self, wx, wy, st, hold=0.3):
        """Presses on the field, drags along the aim towards the world point and releases."""
        press, release = self.aim_points(wx, wy, st)
        if not self.held:
            self.move(*press)
            time.sleep(0.05)
            self.xdo("mousedown", "1")
        self.held = False
        steps = 4
        for i in range(1, steps + 1):
            t = i / steps
            self.move(int(press[0] + (release[0] - press[0]) * t),
                      int(press[1] + (release[1] - press[1]) * t))
            time.sleep(hold / steps)
        self.xdo("mouseup", "1")

    def shoot(self, goal="clear", timeout=30.0):
        """Waits for the launcher, aims at the bot's pick (best for a clear, worst for a fail).
        A release that fires nothing (no landing cell on that line) is tried again a few
        degrees off, then straight up."""
        st = self.wait(lambda s: (s["ready"] and s["plan"]["valid"]) or ended(s), timeout,
                       "the launcher")
        if ended(st):
            return st
        self.fire(st, st["plan"]["best" if goal == "clear" else "worst"])
        return self.state()

    def fire(self, st, target):
        """Drags towards target and releases; a release that fires nothing (no landing cell on
        that line) is tried again a few degrees off, then straight up."""
        before = st["shotCount"]
        lx, ly = st["launcher"]
        tx, ty = target
        angle = math.atan2(ty - ly, tx - lx)
        for offset in (0, 3, -3, 6, -6, None):
            a = math.pi / 2 if offset is None else angle + math.radians(offset)
            a = min(max(a, math.radians(12)), math.radians(168))
            self.drag_shot(lx + math.cos(a) * 20, ly + math.sin(a) * 20, st)
            try:
                self.wait(lambda s: s["shotCount"] != before or ended(s), 2.0, "the shot")
                return True
            except GameError:
                self.misfires += 1
        return False

    def booster(self, index, goal="clear"):
        """Fires booster index (0 bomb, 1 rainbow, 2 lightning, 3 laser) at the bot's pick."""
        names = ["bomb", "rainbow", "lightning", "laser"]
        st = self.wait(lambda s: (s["ready"] and s["plan"]["valid"]) or ended(s), 30,
                       "the launcher")
        if ended(st):
            return st
        target = st["plan"]["best" if goal == "clear" else "worst"]
        self.tap(f"BoosterPanel/Booster_{index}")
        st = self.wait(lambda s: s["booster"] == index, 5, f"booster {index} readied")
        self.capture(f"booster_{names[index]}_aim", aim=(target, st))
        if not self.fire(st, target):
            raise GameError(f"booster {index} did not fire")
        return self.state()

    # ---- pictures
    def capture(self, name, aim=None):
        """Saves the screen; with aim=(world point, state) presses and holds there first so the
        guide line shows in the picture, then lets go outside the field."""
        path = self.workdir / f"{len(self.captures):03d}_{name}.png"
        if aim:
            (wx, wy), st = aim
            press, _ = self.aim_points(wx, wy, st)
            self.move(*press)
            self.xdo("mousedown", "1")
            time.sleep(0.4)
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=False)
        if aim:
            # The hold goes on into the caller's drag, which moves and releases it.
            self.held = True
        self.captures.append(path)
        return path


def ended(st):
    f = st["flags"]
    return (f["continue"] or f["failPopup"] or f["fail"] or f["clearPopup"] or f["clearWindow"]
            or f["clear"] or f["rewardBox"] or f["luckyWheel"] or not f["inGame"])


def play_level(game, goal, max_shots=200, boosters=(), on_shot=None):
    """Shoots until the level ends; boosters are fired first, one each."""
    st = game.state()
    for b in boosters:
        st = game.booster(b, goal)
        if ended(st):
            break
    shots = 0
    while not ended(st) and shots < max_shots:
        st = game.shoot(goal)
        shots += 1
        if on_shot:
            on_shot(st, shots)
    return st


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=14)
    ap.add_argument("--level", type=int)
    ap.add_argument("--level-file")
    ap.add_argument("--goal", choices=["clear", "fail"], default="clear")
    ap.add_argument("--coins", type=int, default=500)
    ap.add_argument("--out", default="/tmp/orbalune_play")
    args = ap.parse_args()
    out = Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    prepare_profile(out / "profile", coins=args.coins, clear_level=60)
    game = Game(args.display, out, level=args.level, level_file=args.level_file).start()
    try:
        game.wait_window("game_ready", 30)
        game.wait(lambda s: s["flags"]["startPopup"] and s["bubbles"] > 0, 20, "the start popup")
        time.sleep(0.6)
        game.capture("game_ready")
        game.tap("Play")
        st = play_level(game, args.goal)
        game.capture("end")
        print(json.dumps({k: st[k] for k in ("window", "score", "shots", "hit", "bubbles")}))
    finally:
        game.stop()


if __name__ == "__main__":
    sys.exit(main())
