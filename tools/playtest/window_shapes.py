#!/usr/bin/env python3
"""The new player's walk in windows of other shapes, with the real mouse under Xvfb.

A landscape window (1200 x 700): the level map, level 1's start window, its Play, the start
popup, the play screen and the level played to its clear with aimed clicks; then a tiny window
(160 x 120 asked for): the map, the start window and the play screen. Each step says whether
what it needs lies inside the window; pictures of each scene go to OUT as
window_<shape>_<scene>_<tag>.png, cropped to the window and kept small.

    window_shapes.py --display 11 --binary build/orbalune --tag after --out docs/screenshots

Without an X display of its own on DISPLAY it starts Xvfb on the display given (1600 x 1000).
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_driver as pd  # noqa: E402

MAP_PLAY = "BottomButtons/ShortcutButton"
MISSION_PLAY = "MissionWindow/Panel/PlayButton"
READY_PLAY = "PlayButton"


class Walk:
    def __init__(self, args):
        self.args = args
        self.out = Path(args.out)
        self.out.mkdir(parents=True, exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix="orbalune_shapes_"))
        self.failures = []
        self.game = None

    def note(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    def start(self, shape, size, level=None):
        run = self.work / shape
        if run.exists():
            shutil.rmtree(run)
        pd.prepare_profile(run / "profile", coins=500)
        self.game = pd.Game(self.args.display, run, level=level, binary=self.args.binary,
                            size=size).start()
        return self.game

    def stop(self):
        if self.game:
            self.game.stop()
            self.game = None

    def geometry(self):
        geo = self.game._geometry()
        return geo["X"], geo["Y"], geo["WIDTH"], geo["HEIGHT"]

    def picture(self, shape, scene):
        """The window's pixels, as a 256-colour PNG."""
        x, y, w, h = self.geometry()
        root = self.work / "root.png"
        subprocess.run(["import", "-window", "root", str(root)], env=self.game.env, check=True)
        target = self.out / f"window_{shape}_{scene}_{self.args.tag}.png"
        subprocess.run(["convert", str(root), "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                        "-colors", "256", f"PNG8:{target}"], check=True)
        print(f"      picture {target} ({w} x {h})", flush=True)
        return target

    def inside(self, button, st):
        """Whether the button lies whole in the window (from the probe's screen rect)."""
        if button is None:
            return False
        _, _, w, h = self.geometry()
        left, top = (st.get("area") or [0, 0])[:2]
        sh = st["screen"][1]
        x0, y0 = left + button["x"], top + sh - button["y"] - button["h"]
        return x0 >= -1 and y0 >= -1 and x0 + button["w"] <= w + 1 and y0 + button["h"] <= h + 1

    def tap_inside(self, name, what, timeout=10.0):
        end = time.time() + timeout
        st = self.game.state()
        button = self.game.button(name, st)
        while button is None and time.time() < end:
            time.sleep(0.2)
            st = self.game.state()
            button = self.game.button(name, st)
        time.sleep(0.8)  # the window's slide settles
        st = self.game.state()
        button = self.game.button(name, st)
        if not self.note(self.inside(button, st), f"{what} lies inside the window"):
            return False
        self.game.tap(name)
        return True

    def dismiss_tutorials(self, st):
        """A new player's tutorial windows are read and closed with their own button."""
        for name in ("ConfirmButton", "item_tutorial_popup/Panel/OkButton"):
            b = self.game.button(name, st)
            if b and b["on"]:
                time.sleep(0.8)
                self.game.tap(name)
                print(f"      closed the tutorial '{st['window']}' with {name}", flush=True)
                return True
        return False

    def to_launcher(self, timeout=30.0):
        end = time.time() + timeout
        while time.time() < end:
            st = self.game.state()
            if (st["ready"] and st["plan"]["valid"]) or pd.ended(st):
                return st
            if not self.dismiss_tutorials(st):
                time.sleep(0.2)
        raise pd.GameError(f"no launcher; window '{self.game.state()['window']}'")

    def play_to_end(self, max_shots=60):
        st = self.game.state()
        shots = 0
        while not pd.ended(st) and shots < max_shots:
            st = self.to_launcher()
            if pd.ended(st):
                break
            self.game.fire(st, st["plan"]["best"])
            shots += 1
            st = self.game.state()
        return st

    def buttons_inside(self, st, what):
        shown = [b for b in st["buttons"] if "LevelMap" not in b["path"]]
        outside = [b["path"].split("/")[-1] for b in shown if not self.inside(b, st)]
        self.note(not outside, f"{what}: all {len(shown)} buttons inside the window" +
                  (f" (outside: {', '.join(outside)})" if outside else ""))

    def screen_shape(self, st, what):
        area = st.get("area")
        if area is None:
            self.note(False, f"{what}: the screen fills the window (no phone-shaped area)")
            return
        _, _, w, h = self.geometry()
        ratio = area[3] / area[2] if area[2] else 0
        self.note(16 / 9 - 0.01 <= ratio <= 21 / 9 + 0.01 and
                  (area[3] == h or area[2] == w),
                  f"{what}: a {area[2]:.0f} x {area[3]:.0f} screen (9:{9 * ratio:.1f}) at "
                  f"({area[0]:.0f}, {area[1]:.0f}) in the {w} x {h} window")

    # ---- the walks
    def landscape(self):
        shape, size = "landscape", (1200, 700)
        g = self.start(shape, size)
        try:
            st = g.wait_window("main", 40)
            time.sleep(1.5)
            st = g.state()
            self.screen_shape(st, "map")
            self.buttons_inside(st, "map")
            self.picture(shape, "map")
            if not self.tap_inside(MAP_PLAY, "the map's Lv.1 button"):
                return
            g.wait(lambda s: g.button(MISSION_PLAY, s) is not None, 10, "the start window")
            time.sleep(1.0)
            st = g.state()
            self.buttons_inside(st, "level start window")
            self.picture(shape, "mission")
            if not self.tap_inside(MISSION_PLAY, "the start window's Play"):
                # Nothing starts a level from here: the play screen through --level instead.
                self.stop()
                g = self.start(shape, size, level=1)
            g.wait_window("game_ready", 30)
            g.wait(lambda s: s["flags"]["startPopup"] and s["bubbles"] > 0, 20,
                   "the start popup")
            time.sleep(0.8)
            self.picture(shape, "ready")
            self.tap_inside(READY_PLAY, "the start popup's Play")
            st = self.to_launcher()
            time.sleep(0.5)
            st = g.state()
            self.screen_shape(st, "play screen")
            self.buttons_inside(st, "play screen")
            self.picture(shape, "play")
            st = self.play_to_end()
            cleared = st["flags"]["clear"] or st["flags"]["clearPopup"] or \
                st["flags"]["clearWindow"]
            self.note(cleared, f"level 1 played with the mouse to its clear "
                               f"(score {st['score']}, {st['shotCount']} shots, "
                               f"{g.misfires} misfires)")
            if cleared:
                st = g.wait(lambda s: g.button("Next", s) is not None or
                            s["window"] == "clear", 30, "the clear window")
                time.sleep(1.5)
                st = g.state()
                self.buttons_inside(st, "clear window")
                self.picture(shape, "clear")
        except pd.GameError as e:
            self.note(False, f"landscape walk stopped: {e}")
        finally:
            self.stop()

    def tiny(self):
        shape, size = "tiny", (160, 120)
        g = self.start(shape, size)
        try:
            st = g.wait_window("main", 40)
            time.sleep(1.5)
            st = g.state()
            _, _, w, h = self.geometry()
            print(f"      asked for 160 x 120, the window is {w} x {h}", flush=True)
            self.screen_shape(st, "tiny map")
            self.buttons_inside(st, "tiny map")
            self.picture(shape, "map")
            started = False
            if self.tap_inside(MAP_PLAY, "the tiny map's Lv.1 button"):
                g.wait(lambda s: g.button(MISSION_PLAY, s) is not None, 10, "the start window")
                time.sleep(1.0)
                st = g.state()
                self.buttons_inside(st, "tiny level start window")
                self.picture(shape, "mission")
                started = self.tap_inside(MISSION_PLAY, "the tiny start window's Play")
            if not started:
                # Nothing starts a level from here: the play screen through --level instead.
                self.stop()
                g = self.start(shape, size, level=1)
            g.wait_window("game_ready", 30)
            time.sleep(1.5)
            self.tap_inside(READY_PLAY, "the tiny start popup's Play")
            self.to_launcher()
            time.sleep(0.5)
            st = g.state()
            self.buttons_inside(st, "tiny play screen")
            self.picture(shape, "play")
            st = self.to_launcher()
            g.fire(st, st["plan"]["best"])
            st = g.wait(lambda s: s["shotCount"] >= 1, 10, "the shot")
            self.note(st["shotCount"] >= 1, "a shot fired with the mouse in the tiny window")
        except pd.GameError as e:
            self.note(False, f"tiny walk stopped: {e}")
        finally:
            self.stop()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=11)
    ap.add_argument("--binary", default=str(pd.REPO / "build" / "orbalune"))
    ap.add_argument("--tag", default="after")
    ap.add_argument("--out", default="/tmp/orbalune_shapes")
    ap.add_argument("--only", choices=["landscape", "tiny"])
    args = ap.parse_args()
    xvfb = None
    if not Path(f"/tmp/.X11-unix/X{args.display}").exists():
        xvfb = subprocess.Popen(["Xvfb", f":{args.display}", "-screen", "0", "1600x1000x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    walk = Walk(args)
    try:
        if args.only in (None, "landscape"):
            walk.landscape()
        if args.only in (None, "tiny"):
            walk.tiny()
    finally:
        walk.stop()
        shutil.rmtree(walk.work, ignore_errors=True)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print(f"{len(walk.failures)} failed" if walk.failures else "all passed")
    return 1 if walk.failures else 0


if __name__ == "__main__":
    sys.exit(main())
