#!/usr/bin/env python3
"""Plays levels 1 to 12 in order as a new player, with the mouse in the real window: a fresh
profile, every tutorial read and tapped away where it comes up, the rating question answered
when it is asked, and the settings' privacy policy opened at the end. The browser is whatever
$BROWSER names (a stub that records the address is enough under Xvfb).

    tutorial_session.py --display 16 --out /tmp/tutorials --binary build/orbalune

OUT/summary.json lists, per level, the tutorials seen (window and box) and the captures."""

import argparse
import json
import shutil
import sqlite3
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_driver as d  # noqa: E402

BOOSTER_NAMES = ["bomb", "rainbow", "lightning", "laser"]


def tutorial_now(st):
    t = st["tutorials"]
    if st["flags"]["tutorial"]:
        return "box_%d_%d" % (t["box"][0], t["box"][1])
    if t["boosterPanel"]:
        return "booster_%s" % BOOSTER_NAMES[t["booster"]]
    if t["boosterPopup"]:
        return "booster_popup"
    return None


def read_tutorials(g, seen, level):
    """Taps every tutorial away as it comes; each is captured once."""
    for _ in range(6):
        time.sleep(0.8)
        st = g.state()
        name = tutorial_now(st)
        if name is None:
            return
        seen.append({"level": level, "tutorial": name, "window": st["window"],
                     "picture": str(g.capture("level%02d_%s" % (level, name)))})
        if st["flags"]["tutorial"]:
            g.tap("tutorial/Panel/ConfirmButton")
        elif st["tutorials"]["boosterPanel"]:
            g.tap("tutorial_booster/Panel/ConfirmButton")
        else:
            g.tap("item_tutorial_popup/Panel/OkButton")


def play(g, level, seen, max_shots=150):
    """Shoots the bot's pick until the level ends; a tutorial that comes up in play (the
    target's attack) is read and tapped away like the others."""
    for _ in range(max_shots * 4):
        st = g.state()
        if tutorial_now(st) is not None:
            read_tutorials(g, seen, level)
            continue
        if d.ended(st):
            return st
        if st["ready"] and st["plan"]["valid"]:
            g.fire(st, st["plan"]["best"])
        else:
            time.sleep(0.2)
    return g.state()


def play_to_clear(g, level, seen, buy=False):
    """Plays to a clear; out of shots, more shots are bought when asked (and the coins allow),
    else the offer is declined and the level tried again."""
    tries = 0
    while tries < 6:
        play(g, level, seen)
        f = lambda s: s["flags"]
        st = g.wait(lambda s: f(s)["continue"] or f(s)["fail"] or f(s)["failPopup"]
                    or f(s)["clearPopup"] or f(s)["clearWindow"] or f(s)["rewardBox"]
                    or f(s)["luckyWheel"], 30, "the end of the level")
        if not (f(st)["continue"] or f(st)["fail"] or f(st)["failPopup"]):
            return True
        if buy and f(st)["continue"]:
            time.sleep(1.0)
            try:
                g.tap("out_of_shot/Panel/BuyButton", timeout=3)
                time.sleep(1.5)
                if not g.state()["flags"]["continue"]:
                    continue
            except d.GameError:
                pass
        tries += 1
        # Declined until the fail window shows (a press while the offer slides in is lost).
        for _ in range(10):
            st = g.state()
            if f(st)["fail"]:
                break
            if f(st)["continue"]:
                try:
                    g.tap("out_of_shot/Panel/CloseButton", timeout=3)
                except d.GameError:
                    pass
            time.sleep(1.5)
        g.wait(lambda s: s["flags"]["fail"], 30, "the fail window")
        time.sleep(1.0)
        g.tap("fail/Panel/RetryButton")
        g.wait(lambda s: s["flags"]["startPopup"] and s["bubbles"] > 0, 30, "the start popup")
        time.sleep(0.6)
        g.tap("game_ready/Panel/PlayButton")
        read_tutorials(g, seen, level)
    return False


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=16)
    ap.add_argument("--out", default="/tmp/orbalune_tutorials")
    ap.add_argument("--binary")
    ap.add_argument("--last", type=int, default=12)
    # Go on with an earlier run's player from this level (entered from the map), buying more
    # shots when they run out.
    ap.add_argument("--first", type=int, default=1)
    ap.add_argument("--profile", help="an earlier run's profile to go on with")
    ap.add_argument("--buy-shots", action="store_true")
    args = ap.parse_args()
    out = Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    # A new player: an empty profile but for the language, so no question comes first and the
    # very first start drops into level 1 by itself.
    if args.profile:
        shutil.copytree(args.profile, out / "profile")
    else:
        (out / "profile").mkdir(parents=True)
        db = sqlite3.connect(out / "profile" / "orbalune.prefs.sqlite")
        db.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                   "type TEXT NOT NULL, value) WITHOUT ROWID")
        db.executemany("INSERT INTO preferences VALUES (?, ?, ?)",
                       [("IS_SET_LANGUAGE", "flag", 1), ("LANGUAGE", "int", 1)])
        db.commit()
        db.close()
    # The browser: a stub that writes down every address it is given.
    browser = out / "browser.sh"
    browser.write_text('#!/bin/sh\nprintf "%s\\n" "$1" >> "$(dirname "$0")/browser.log"\n')
    browser.chmod(0o755)
    g = d.Game(args.display, out, binary=args.binary, profile=out / "profile")
    g.env["BROWSER"] = str(browser)
    g.start()
    seen, notes = [], []
    try:
        for level in range(args.first, args.last + 1):
            if level == args.first and args.first > 1:
                g.wait_window("main", 60)
                time.sleep(1.0)
                g.tap("ShortcutButton", timeout=20)
                time.sleep(1.0)
                g.tap("MissionWindow/Panel/PlayButton")
            st = g.wait(lambda s: s["flags"]["startPopup"] and s["bubbles"] > 0
                        and s["level"] == level, 60, "level %d's start popup" % level)
            time.sleep(0.6)
            g.tap("game_ready/Panel/PlayButton")
            read_tutorials(g, seen, level)
            st = g.state()
            if st["tutorials"]["levelBox"][min(level, 3) - 1] and level <= 3:
                g.capture("level%02d_level_box" % level)
                seen.append({"level": level, "tutorial": "level_box_%d" % level})
            if not play_to_clear(g, level, seen, buy=args.buy_shots):
                notes.append("level %d not cleared" % level)
                break
            st = g.wait(lambda s: s["flags"]["clearWindow"] or s["flags"]["rewardBox"]
                        or s["flags"]["luckyWheel"], 40, "the clear window")
            for _ in range(3):
                st = g.state()
                if st["flags"]["rewardBox"] or st["flags"]["luckyWheel"]:
                    g.capture("level%02d_offer" % level)
                    # Leave the offer as a player keen to go on.
                    names = g.button_names(st)
                    close = [n for n in names if n.endswith("CloseButton") or
                             n.endswith("CollectButton") or n.endswith("GetButton")]
                    if close:
                        g.tap(close[0])
                    time.sleep(1.5)
            g.wait(lambda s: s["flags"]["clearWindow"], 40, "the clear window")
            time.sleep(1.2)
            if level == 10:
                # Back to the map and in through the level's start window: the rating question.
                g.tap("clear/Panel/CloseButton")
                g.wait_window("main", 30)
                time.sleep(1.0)
                g.tap("ShortcutButton", timeout=20)
                st = g.wait(lambda s: s["tutorials"]["rate"], 15, "the rating question")
                seen.append({"level": 10, "tutorial": "rate",
                             "picture": str(g.capture("after10_rate"))})
                g.tap("rate/Panel/Question/YesButton")
                time.sleep(1.0)
                g.capture("after10_rate_thanks")
                g.tap("rate/Panel/ThanksPanel/OkButton")
                time.sleep(0.8)
                g.tap("MissionWindow/Panel/PlayButton")
            elif level < args.last:
                g.tap("clear/Panel/NextButton")
        # Level 12 cleared: back to the map, the settings' privacy policy in the browser.
        g.tap("clear/Panel/CloseButton")
        g.wait_window("main", 30)
        time.sleep(1.0)
        g.tap("SettingsButton")
        time.sleep(1.0)
        g.capture("settings")
        g.tap("setting/Panel/PrivacyButton")
        time.sleep(1.5)
        g.capture("privacy_policy_opened")
        st = g.state()
        notes.append("ended on window %s" % st["window"])
        log = out / "browser.log"
        notes.append("browser was given: %s" % (log.read_text().split() if log.exists() else []))
    finally:
        (out / "summary.json").write_text(json.dumps({"seen": seen, "notes": notes}, indent=1))
        g.stop()
    print(json.dumps({"seen": [(s["level"], s["tutorial"]) for s in seen], "notes": notes}))


if __name__ == "__main__":
    main()
