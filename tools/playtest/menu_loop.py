#!/usr/bin/env python3
"""Plays the game's menu loop in a real window with the mouse, as a player would.

    tools/playtest/menu_loop.py --binary build/orbalune --display :13 [--xvfb] [--out DIR]

Two cold starts on a fresh profile:

1. First start: the splash, level 1 opens by itself; Play; the level is played to its clear by
   aiming with the mouse (press, drag, release); the clear window's Next; level 2's Play; two
   shots; the pause button and Quit; back on the map, which must show level 1's stars, the marker
   on level 2 and "Lv.2" on the shortcut.
2. Second start: the splash, then the map. A locked level (error sound, no window), the shortcut
   (level start window of level 2), its close button, a cleared level's start window with its
   stars, Play from the map to level 2 and Quit from the pause window, a fling that slides the
   buttons away and back, and the mouse wheel up to the end of the campaign, where the map stops
   with the coming-soon cloud in view.

Screens are captured at every key step (loop_*.png in --out). Points are computed from the
window's size and the game's 1080-wide canvas. Progress is checked in the profile's preference
store and log, so the script fails loudly when a step did not happen.
"""

import argparse
import json
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from menu_loop_aim import Frame  # noqa: E402
from menu_loop_window import CANVAS_WIDTH, GameWindow  # noqa: E402

# The level map as the main screen lays it out (MainScreen, LevelMapController): two levels a
# row of 340 canvas units, rows from 120 units above the map's bottom edge, the next level a
# share of the screen up from its bottom edge, a winding path across the middle.
ROW_SIZE = 340.0
MAP_PADDING_BOTTOM = 120.0
CURRENT_LEVEL_HEIGHT = 0.3
SHORTCUT_FROM_BOTTOM = 150.0


def level_along(level):
    row, slot = divmod(level, 2)
    return MAP_PADDING_BOTTOM + ROW_SIZE * row + ROW_SIZE * 0.5 + (-85.0 if slot == 0 else 85.0)


def level_x(level):
    return CANVAS_WIDTH / 2 + 250.0 * math.sin(level * 0.62) + 60.0 * math.sin(level * 0.23 + 1.0)


class Loop:
    def __init__(self, args):
        self.args = args
        self.profile = args.profile or tempfile.mkdtemp(prefix="orbalune_loop_")
        self.out = args.out
        os.makedirs(self.out, exist_ok=True)
        self.process = None
        self.window = None
        self.log_start = 0
        self.steps = []

    # --- the game process ---
    def start_game(self):
        # The log file goes on across runs; this run's lines start here.
        self.log_start = len(self.log_text())
        # The game writes its state there a few times a second (the front window, the flags, whether
        # a shot can be fired): the loop waits on it instead of guessing times.
        self.probe_file = os.path.join(self.profile, "probe.json")
        env = dict(os.environ, DISPLAY=self.args.display, ORBALUNE_PLAYTEST_PROBE=self.probe_file)
        log = open(os.path.join(self.profile, "run.out"), "ab")
        self.process = subprocess.Popen([self.args.binary, "--profile", self.profile],
                                        env=env, stdout=log, stderr=log)
        self.window = GameWindow(self.args.display)
        self.note("window %dx%d at %d,%d" % (self.window.width, self.window.height,
                                            self.window.x, self.window.y))

    def stop_game(self):
        if self.process is None:
            return
        try:
            self.window.close()
        except subprocess.CalledProcessError:
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait(timeout=5)
        self.process = None

    # --- what the game tells ---
    def log_text(self):
        try:
            with open(os.path.join(self.profile, "orbalune.log"), encoding="utf-8") as f:
                return f.read()
        except OSError:
            return ""

    def wait_log(self, text, after=None, timeout=15.0):
        after = self.log_start if after is None else after
        deadline = time.time() + timeout
        while time.time() < deadline:
            log = self.log_text()
            if text in log[after:]:
                return True
            time.sleep(0.1)
        raise RuntimeError("the game never logged %r" % text)

    def probe(self):
        try:
            with open(self.probe_file, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def wait_probe(self, what, test, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            state = self.probe()
            if state and test(state):
                return state
            time.sleep(0.1)
        raise RuntimeError("waited in vain for " + what)

    def front(self):
        return self.probe().get("window", "")

    def pref(self, key, default=0):
        path = os.path.join(self.profile, "orbalune.prefs.sqlite")
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        try:
            row = db.execute("SELECT * FROM preferences WHERE key = ?", (key,)).fetchone()
        finally:
            db.close()
        if row is None:
            return default
        for value in row[1:]:
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                return value
            if isinstance(value, str) and value.lstrip("-").isdigit():
                return int(value)
        return default

    def note(self, text):
        self.steps.append(text)
        print(text, flush=True)

    def shot(self, name, settle=0.0):
        if settle:
            time.sleep(settle)
        path = os.path.join(self.out, "loop_%s.png" % name)
        self.window.capture(path)
        self.note("  captured " + path)

    def check(self, ok, what):
        self.note(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            raise RuntimeError(what)

    # --- screens ---
    def map_level_point(self, level, clear_level):
        """Where a level's button stands right after the map was placed on the next level."""
        w = self.window
        view = w.canvas_height
        along = max(0.0, level_along(clear_level + 1) - view * CURRENT_LEVEL_HEIGHT)
        return w.from_bottom(level_x(level), level_along(level) - along)

    def play_button_of_start_window(self):
        # The level start window ("game_ready"): its Play under the stars.
        return self.window.from_centre(0, -240)

    def aim_and_shoot(self, patience=4.0):
        w = self.window
        deadline = time.time() + patience
        while True:
            # The screen may still be fading in or the next bubble moving up: look again.
            raw, width, height = w.pixels()
            choice = Frame(raw, width, height).choose()
            if choice is not None or time.time() > deadline:
                break
            time.sleep(0.25)
        if choice is None:
            self.note("  no shot to be seen")
            return False
        (x, y), why = choice
        target = (w.x + x, w.y + y)
        # A finger comes down below the aim, slides onto it, and lets go there.
        w.drag([(target[0], target[1] + 60), (target[0], target[1] + 30), target], step=0.05,
               hold=0.15)
        self.note("  shot at %d,%d (%s)" % (x, y, why))
        return True

    def play_to_clear(self, level, max_shots=30):
        for _ in range(max_shots):
            state = self.wait_probe("a shot or the clear", lambda p: p.get("ready") or p.get(
                "flags", {}).get("clear") or p.get("flags", {}).get("clearWindow"), timeout=20.0)
            if not state.get("ready"):
                break
            self.aim_and_shoot()
            # Let go of the board until the shot has flown.
            self.wait_probe("the shot to leave", lambda p: not p.get("ready"), timeout=3.0)
        state = self.wait_probe("the clear window",
                                lambda p: p.get("flags", {}).get("clearWindow"), timeout=20.0)
        return state.get("level") == level

    def shots(self, count):
        for _ in range(count):
            self.wait_probe("a shot", lambda p: p.get("ready"), timeout=20.0)
            self.aim_and_shoot()
            self.wait_probe("the shot to leave", lambda p: not p.get("ready"), timeout=3.0)
        self.wait_probe("a shot", lambda p: p.get("ready"), timeout=20.0)

    # --- the loop ---
    def first_start(self):
        w = self.window
        self.shot("01_splash", settle=0.6)
        self.wait_log("GAME START : 1")
        self.shot("02_first_level_start", settle=1.0)
        w.click(self.play_button_of_start_window())
        self.wait_probe("level 1's first shot", lambda p: p.get("ready"))
        self.shot("03_level1_play", settle=0.3)
        self.check(self.play_to_clear(1), "level 1 played to its clear with the mouse")
        self.shot("04_level1_clear", settle=2.5)
        self.check(self.pref("CLEAR_LEVEL") == 1, "CLEAR_LEVEL is 1 after the clear")
        stars = self.pref("CLEAR_STAR_COUNT_1")
        self.check(stars >= 1, "level 1 earned %d star(s)" % stars)

        mark = len(self.log_text())
        w.click(w.from_centre(0, -130))  # the clear window's Next
        self.wait_log("GAME START : 2", after=mark)
        self.shot("05_next_level2_start", settle=1.0)
        w.click(self.play_button_of_start_window())
        self.shots(2)
        self.shot("06_level2_play")
        w.click(w.at(88, 112))  # the pause button in the top bar
        self.wait_probe("the pause window", lambda p: p.get("window") == "pause")
        self.shot("07_pause", settle=0.6)
        w.click(w.from_centre(0, -200))  # Quit
        self.wait_probe("the map", lambda p: p.get("flags", {}).get("main"))
        self.shot("08_back_on_the_map", settle=1.2)

    def second_start(self):
        w = self.window
        self.wait_log("Title Done")
        self.wait_probe("the map", lambda p: p.get("window") == "main")
        self.shot("09_second_start_map", settle=1.0)

        mark = len(self.log_text())
        w.click(self.map_level_point(4, 1), settle=0.8)
        self.check("locked 4" in self.log_text()[mark:] and self.front() == "main",
                   "a locked level gives no window")
        self.shot("10_locked_level_no_window")

        w.click(w.from_bottom(CANVAS_WIDTH / 2, SHORTCUT_FROM_BOTTOM), settle=0.8)
        self.check(self.front() == "mission" and self.probe().get("level") == 2,
                   "the shortcut opens level 2's start window")
        self.shot("11_shortcut_mission_level2")
        w.click(w.from_centre(400, 560), settle=0.8)  # its close button
        self.check(self.front() == "main", "its close button goes back to the map")
        w.click(w.from_bottom(CANVAS_WIDTH / 2, SHORTCUT_FROM_BOTTOM), settle=0.9)
        self.check(self.front() == "mission", "the shortcut opens it again")
        w.key("Escape")
        time.sleep(0.8)
        self.check(self.front() == "main", "the back key closes the start window too")

        w.click(self.map_level_point(1, 1), settle=0.8)
        self.check(self.front() == "mission" and self.probe().get("level") == 1,
                   "a cleared level on the map opens its start window")
        self.shot("12_mission_level1_stars")
        mark = len(self.log_text())
        w.click(w.from_centre(0, -450))  # Play
        self.wait_log("GAME START : 1", after=mark)
        self.wait_probe("the start popup", lambda p: p.get("window") == "game_ready")
        time.sleep(0.8)
        w.click(self.play_button_of_start_window())
        self.shots(1)
        w.click(w.at(88, 112))
        self.wait_probe("the pause window", lambda p: p.get("window") == "pause")
        time.sleep(0.6)
        w.click(w.from_centre(0, -200))
        self.wait_probe("the map", lambda p: p.get("flags", {}).get("main"))
        self.shot("13_quit_back_on_the_map", settle=1.2)
        self.check(self.pref("CLEAR_LEVEL") == 1, "quitting a level keeps the progress")

        # A fling up the map: the buttons slide away while it moves, back when it stops.
        x = w.x + w.width // 2
        path = [(x, w.y + int(w.height * f)) for f in (0.3, 0.36, 0.44, 0.54, 0.64, 0.74, 0.84)]
        w.drag(path, step=0.016)
        self.shot("14_fling_buttons_away", settle=0.12)
        self.shot("15_fling_stopped_buttons_back", settle=2.5)

        # The wheel, far up: the rows recycle all the way; the map stops at the game's limit.
        w.wheel((x, w.y + w.height // 2), 160, up=True, pause=0.01)
        self.shot("16_wheel_to_the_end", settle=1.5)
        w.wheel((x, w.y + w.height // 2), 20, up=True, pause=0.01)
        self.shot("17_still_at_the_limit", settle=1.0)

    def run(self):
        try:
            self.start_game()
            self.first_start()
            self.stop_game()
            self.start_game()
            self.second_start()
        except Exception:
            if self.window is not None:
                self.shot("failed")
                self.note("  state: " + json.dumps(self.probe().get("flags", {})))
            raise
        finally:
            self.stop_game()
        self.note("the loop went through (%s)" % self.profile)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/orbalune")
    parser.add_argument("--display", default=":13")
    parser.add_argument("--xvfb", action="store_true", help="start an Xvfb of 720x1280 on it")
    parser.add_argument("--profile", help="the player's folder (default: a fresh one)")
    parser.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "orbalune_loop"),
                        help="where the loop_*.png captures go")
    args = parser.parse_args()
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            sys.exit("menu_loop: %s is missing (apt-get install xdotool imagemagick)" % tool)
    xvfb = None
    if args.xvfb:
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "720x1280x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    try:
        Loop(args).run()
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait(timeout=5)


if __name__ == "__main__":
    main()
