#!/usr/bin/env python3
"""Plays the consent windows of a first start in a real window with the mouse.

    tools/playtest/consent_session.py --binary build/orbalune --display :21 [--xvfb] [--out DIR]

Two first starts, each on a fresh profile:

1. --region KR: the Korean window. OK with nothing ticked (the window stays, the hint shows),
   the first agreement, OK again (still there), the second agreement, OK: level 1 starts by
   itself and, 3 s later, the services. The profile stores AGREEMENT_KO.
2. --region FR: the European window; I agree; level 1 starts. The profile stores AGREEMENT_EU.

After each, `orbalune events --profile P` must list that play's events in order, and none of
the window shown before consent. A picture is taken at every step (consent_*.png in --out).
"""

import argparse
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from menu_loop_window import CANVAS_WIDTH, GameWindow  # noqa: E402


class Session:
    def __init__(self, args, region):
        self.args = args
        self.region = region
        self.profile = tempfile.mkdtemp(prefix="orbalune_consent_%s_" % region)
        self.probe_file = os.path.join(self.profile, "probe.json")
        env = dict(os.environ, DISPLAY=args.display, ORBALUNE_PLAYTEST_PROBE=self.probe_file)
        self.log = open(os.path.join(self.profile, "run.out"), "ab")
        self.process = subprocess.Popen(
            [args.binary, "--profile", self.profile, "--region", region],
            env=env, stdout=self.log, stderr=self.log)
        self.window = GameWindow(args.display)

    def probe(self):
        try:
            with open(self.probe_file) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait(self, what, test, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            p = self.probe()
            if p is not None and test(p):
                return p
            time.sleep(0.1)
        raise RuntimeError("%s: timed out waiting for %s (probe %s)" %
                           (self.region, what, self.probe()))

    def panel_point(self, dx, dy):
        """A point of a centred panel, dx right and dy up from the screen's centre (canvas)."""
        p = self.probe()
        ax, ay, aw, ah = p["area"]
        scale = aw / CANVAS_WIDTH
        return (int(self.window.x + ax + aw / 2 + dx * scale),
                int(self.window.y + ay + ah / 2 - dy * scale))

    def click(self, dx, dy, settle=0.5):
        self.window.geometry()
        self.window.click(self.panel_point(dx, dy), settle)

    def shot(self, name):
        path = os.path.join(self.args.out, "consent_%s_%s.png" % (self.region.lower(), name))
        self.window.capture(path)
        print("  picture", path)

    def prefs(self):
        db = sqlite3.connect(os.path.join(self.profile, "orbalune.prefs.sqlite"))
        rows = dict(db.execute("SELECT key, value FROM preferences"))
        db.close()
        return rows

    def events(self):
        out = subprocess.run([self.args.binary, "events", "--profile", self.profile],
                             check=True, capture_output=True).stdout.decode()
        return [json.loads(line) for line in out.splitlines() if line]

    def close(self):
        self.window.close()
        self.process.wait(timeout=20)


def check(condition, message):
    print(("  ok   " if condition else "  FAIL ") + message)
    if not condition:
        raise SystemExit(1)


def report(events):
    names = []
    for e in events:
        if e["adapter"] != "AttributionTracker":
            continue
        label = e["name"]
        if e["name"] == "i_scene":
            label += ":" + e["params"]["option1"]
        names.append(label)
    print("  events (attribution copy, in order):", ", ".join(names))
    adapters = [e["adapter"] for e in events[:4]]
    print("  first event's adapters:", ", ".join(adapters))
    return names


def korean(args):
    print("--region KR")
    s = Session(args, "KR")
    s.wait("the Korean window", lambda p: p["window"] == "gdpr_ko" and p["current"] == "gdpr_ko")
    time.sleep(0.6)
    s.shot("1_window")
    s.click(0, -420)
    p = s.probe()
    check(p["consent"]["ko"] and not p["consent"]["settled"], "OK with nothing ticked: it stays")
    s.shot("2_ok_refused")
    s.click(0, 190)
    check(s.probe()["consent"]["toggles"] == [True, False], "the first agreement ticks")
    s.click(0, -420)
    check(s.probe()["consent"]["ko"], "OK with one agreement: it stays")
    s.click(0, 0)
    check(s.probe()["consent"]["toggles"] == [True, True], "the second agreement ticks")
    s.shot("3_both_ticked")
    s.click(0, -420, settle=0.2)
    p = s.wait("level 1", lambda p: p["flags"]["inGame"] and p["level"] == 1)
    check(p["consent"]["settled"] and not p["consent"]["ko"], "the window is gone, consent settled")
    s.wait("the services", lambda p: p["consent"]["servicesStarted"], timeout=10)
    time.sleep(3.5)
    s.shot("4_level1")
    s.close()
    check(s.prefs().get("AGREEMENT_KO") in (1, "1", "true"), "AGREEMENT_KO stored")
    names = report(s.events())
    check("i_scene:gdpr_ko" not in names, "nothing from before consent")
    check(names[:3] == ["i_scene:main", "i_scene:game_ready", "i_scene_play"],
          "main, the level start, the play event")
    check("user_app_open" in names, "the services' first event")


def european(args):
    print("--region FR")
    s = Session(args, "FR")
    s.wait("the European window", lambda p: p["window"] == "gdpr_eu" and p["current"] == "gdpr_eu")
    time.sleep(0.6)
    s.shot("1_window")
    s.click(0, -310, settle=0.2)
    p = s.wait("level 1", lambda p: p["flags"]["inGame"] and p["level"] == 1)
    check(p["consent"]["settled"], "consent settled")
    s.wait("the services", lambda p: p["consent"]["servicesStarted"], timeout=10)
    time.sleep(3.5)
    s.shot("2_level1")
    s.close()
    check(s.prefs().get("AGREEMENT_EU") in (1, "1", "true"), "AGREEMENT_EU stored")
    names = report(s.events())
    check(names[:3] == ["i_scene:main", "i_scene:game_ready", "i_scene_play"],
          "main, the level start, the play event")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/orbalune")
    parser.add_argument("--display", default=":21")
    parser.add_argument("--xvfb", action="store_true")
    parser.add_argument("--out", default=tempfile.mkdtemp(prefix="orbalune_consent_shots_"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    xvfb = None
    if args.xvfb:
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1280x1024x24"])
        time.sleep(1.0)
    try:
        korean(args)
        european(args)
    finally:
        if xvfb is not None:
            xvfb.terminate()
    print("pictures in", args.out)


if __name__ == "__main__":
    main()
