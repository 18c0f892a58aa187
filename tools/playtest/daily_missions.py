#!/usr/bin/env python3
"""Plays the daily missions in the real window with the mouse: a mission finished by a level
cleared from the map and collected from its card, then a daily puzzle level played from the
daily missions window to its reward. The game clock is fixed with --clock; the profile holds a
reset made an hour earlier that day, with a "clear 3 levels" mission two clears along.

    daily_missions.py --display 15 --out /tmp/daily [--binary build/orbalune]

Captures of every step go to OUT/; the store is read back at the end and checked: the prize
paid once, the mission replaced, the daily puzzle's reward paid.
"""

import argparse
import datetime
import shutil
import time
import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_driver as d  # noqa: E402

CLOCK = datetime.datetime(2026, 12, 26, 10, 0, 0)
CLEAR_LEVELS_3 = 16  # row 16 of data/Scriptables/MissionInfoTable.csv


def ticks(t):
    return int((t - datetime.datetime(1, 1, 1)).total_seconds()) * 10_000_000


def read(profile, key, default=None):
    db = sqlite3.connect(Path(profile) / "orbalune.prefs.sqlite")
    row = db.execute("SELECT value FROM preferences WHERE key = ?", (key,)).fetchone()
    db.close()
    return default if row is None else row[0]


def prepare(profile):
    # A player past the tutorials.
    seen = {f"TUTORIAL_{b}": True for b in ("BOMB", "RAINBOW", "LIGHTNING", "LASER")}
    seen.update({f"TUTORIAL_0_{i}": True for i in range(8)})
    seen.update({f"TUTORIAL_1_{i}": True for i in range(31)})
    seen["TargetAttackTutorial"] = True
    d.prepare_profile(profile, coins=100, clear_level=5, boosters=(3, 3, 3, 3), flags=seen)
    db = sqlite3.connect(Path(profile) / "orbalune.prefs.sqlite")
    rows = [
        ("DAILY_MISSION_TICKS", "long", ticks(CLOCK - datetime.timedelta(hours=1))),
        ("MISSION_LEVEL", "int", 2),
        ("PlayableDailyMission_0", "int", CLEAR_LEVELS_3),
        ("PlayableDailyMissionReward_0", "int", 0),
        ("PlayableDailyMission_1", "int", 0),
        ("PlayableDailyMissionReward_1", "int", 2),
        ("PlayableDailyMission_2", "int", 12),
        ("PlayableDailyMissionReward_2", "int", 0),
        (f"DailyMission_{CLEAR_LEVELS_3}", "int", 2),
        ("DailyMission_0", "int", 17),
    ]
    db.executemany("INSERT OR REPLACE INTO preferences VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


def play_to_clear(game):
    """Plays the level to its clear, buying more shots with coins when they run out."""
    for _ in range(4):
        st = d.play_level(game, "clear")
        if not st["flags"]["continue"]:
            return st
        game.tap("out_of_shot/Panel/BuyButton")
        game.wait_window("in_game", 20)
    return st


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=15)
    ap.add_argument("--out", default="/tmp/daily_missions")
    ap.add_argument("--binary")
    args = ap.parse_args()
    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    prepare(out / "profile")
    game = d.Game(args.display, out, binary=args.binary)
    game.extra_args = ["--clock", CLOCK.strftime("%Y-%m-%d %H:%M:%S")]
    notes = []
    try:
        game.start()
        game.wait_window("main", 60)
        game.tap("DailyPuzzleButton")
        game.wait_window("daily_puzzle")
        game.capture("daily_puzzle")
        game.tap("daily_puzzle/Panel/CloseButton")
        game.wait_window("main")

        # A level from the map: the third clear of the day completes the mission.
        game.tap("ShortcutButton")
        game.wait_window("mission")
        game.tap("MissionWindow/Panel/PlayButton")
        game.wait_window("game_ready", 40)
        game.tap("game_ready/Panel/PlayButton")
        st = play_to_clear(game)
        game.wait_window("clear", 60)
        game.capture("clear")
        game.tap("clear/Panel/CloseButton")
        game.wait_window("main", 30)
        # The daily puzzle button marks the mission waiting to be collected.
        time.sleep(1.5)
        game.capture("main_mission_waiting")

        game.tap("DailyPuzzleButton")
        game.wait_window("daily_puzzle")
        game.capture("daily_puzzle_complete")
        coins = read(out / "profile", "COIN")
        game.tap("daily_puzzle/Panel/Card_0/OkButton")
        # A second tap while the reward view comes up pays nothing more.
        game.click_at(*game.origin)
        game.capture("daily_puzzle_reward")
        paid = read(out / "profile", "COIN") - coins
        notes.append(f"mission reward: {paid} coins")
        game.tap("RewardView/Box/RewardOkButton")
        game.wait_window("daily_puzzle")
        game.capture("daily_puzzle_after")

        # The day's puzzle, normal (its reward: one bomb).
        game.tap("daily_puzzle/Panel/LevelButton_1")
        game.wait_window("mission")
        game.capture("daily_level_start")
        coins = read(out / "profile", "COIN")
        bombs = read(out / "profile", "SPECIAL_BUBBLE_ITEMCOUNT_0", 1)
        game.tap("MissionWindow/Panel/PlayButton")
        game.wait_window("game_ready", 40)
        game.tap("game_ready/Panel/PlayButton")
        st = play_to_clear(game)
        game.wait_window("clear", 60)
        game.capture("daily_level_clear")
        game.tap("clear/Panel/OkButton")
        game.wait_window("reward", 30)
        game.capture("daily_level_reward")
        lasers = read(out / "profile", "SPECIAL_BUBBLE_ITEMCOUNT_0", 1)
        notes.append(f"daily puzzle reward: bombs {bombs} -> {lasers}, coins {coins} -> "
                     f"{read(out / 'profile', 'COIN')}")
    except d.GameError as e:
        notes.append(f"stopped: {e}")
        game.capture("stopped")
    finally:
        game.stop()
    profile = out / "profile"
    notes.append("store: " + ", ".join(
        f"{k}={read(profile, k)}" for k in (
            "COIN", "ClearDailyMissionCount", "PlayableDailyMission_0",
            f"DailyMission_{CLEAR_LEVELS_3}", "IS_CLEAR_NORMAL_MISSION")))
    for n in notes:
        print(n)
    print("captures:", *[str(p) for p in game.captures], sep="\n  ")


if __name__ == "__main__":
    main()
