#!/usr/bin/env python3
"""Plays a few levels from the map with the mouse, then opens the achievements from the settings
and pages through them, as a player would.

    achievements_session.py --display 23 --out /tmp/achievements [--levels 3] [--binary B]

The player is new (tutorials read). Each level goes from the map's shortcut through its start
window to a clear; then the settings' achievements tile signs in to the desktop's games service,
which must hold afterwards exactly what the device remembered earning ("ACHIEVEMENT_n" against
"LOCAL_GAMES_UNLOCKED_n"). Captures of every step go to OUT/.
"""

import argparse
import shutil
import sqlite3
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_driver as d  # noqa: E402


def earned(profile, prefix):
    db = sqlite3.connect(Path(profile) / "orbalune.prefs.sqlite")
    rows = db.execute("SELECT key, value FROM preferences WHERE key LIKE ?", (prefix + "%",))
    found = sorted(int(k[len(prefix):]) for k, v in rows if v)
    db.close()
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=23)
    ap.add_argument("--out", default="/tmp/orbalune_achievements")
    ap.add_argument("--levels", type=int, default=3)
    ap.add_argument("--binary")
    args = ap.parse_args()
    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    seen = {f"TUTORIAL_{b}": True for b in ("BOMB", "RAINBOW", "LIGHTNING", "LASER")}
    seen.update({f"TUTORIAL_0_{i}": True for i in range(8)})
    seen.update({f"TUTORIAL_1_{i}": True for i in range(31)})
    seen["TargetAttackTutorial"] = True
    profile = out / "profile"
    d.prepare_profile(profile, coins=100, flags=seen)
    game = d.Game(args.display, out, profile=profile, binary=args.binary)
    notes = []
    failed = False
    try:
        game.start()
        game.wait_window("main", 60)
        for level in range(1, args.levels + 1):
            # The map may still be settling on the next level: tap again when nothing opened.
            for attempt in range(3):
                time.sleep(1.0)
                game.tap("ShortcutButton")
                try:
                    game.wait_window("mission", 5)
                    break
                except d.GameError:
                    if attempt == 2:
                        raise
            game.tap("MissionWindow/Panel/PlayButton")
            game.wait_window("game_ready", 40)
            # The start window shows once the level is built.
            game.wait(lambda s: s["flags"]["startPopup"] and s["bubbles"] > 0, 20,
                      "the start window")
            time.sleep(0.8)
            game.tap("game_ready/Panel/PlayButton")
            game.wait(lambda s: s["ready"] or d.ended(s), 30, "the first shot")
            for _ in range(4):
                st = d.play_level(game, "clear")
                if not st["flags"]["continue"]:
                    break
                game.tap("out_of_shot/Panel/BuyButton")
                game.wait_window("in_game", 20)
            game.wait_window("clear", 60)
            notes.append(f"level {level} cleared, score {st.get('score')}")
            game.tap("clear/Panel/CloseButton")
            game.wait_window("main", 30)
        device = earned(profile, "ACHIEVEMENT_")
        before = earned(profile, "LOCAL_GAMES_UNLOCKED_")
        notes.append(f"earned on the device: {device}; on the service before sign-in: {before}")

        game.tap("SettingsButton")
        game.wait_window("setting")
        game.capture("settings")
        game.tap("setting/Panel/AchievementsButton")
        game.wait_window("achievement")
        game.capture("achievements_page_1")
        service = earned(profile, "LOCAL_GAMES_UNLOCKED_")
        notes.append(f"on the service after sign-in: {service}")
        if service != device or before:
            failed = True
            notes.append("FAIL: the service does not hold what the device earned")
        for page in range(2, 4):
            game.tap("achievement/Panel/NextPage")
            game.capture(f"achievements_page_{page}")
        game.tap("achievement/Panel/PreviousPage")
        game.tap("achievement/Panel/PreviousPage")
        game.tap("achievement/Panel/PreviousPage")
        game.capture("achievements_last_page")
        game.tap("achievement/Panel/CloseButton")
        game.wait_window("setting")
        game.capture("back_to_settings")
    except d.GameError as e:
        failed = True
        notes.append(f"stopped: {e}")
        game.capture("stopped")
    finally:
        game.stop()
    for n in notes:
        print(n)
    print("captures:", *[str(p) for p in game.captures], sep="\n  ")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
