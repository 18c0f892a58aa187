#!/usr/bin/env python3
"""Plays the ads in a real window with the mouse: the banner, a rewarded-video continue, an
early-closed video that pays nothing, and an interstitial after a retry.

    tools/playtest/ads_session.py --display 22 [--out DIR]

A level file with two shots that pop nothing is played until the shots run out; the continue
offer's video is closed early (nothing is given, the offer stays), then watched to its end (five
shots, back in play). The wall clock runs 60 times as fast (--clock-speed), so the first-start
grace and the gap between interstitials pass in seconds; the pause window's Retry then shows an
interstitial. Each step is captured (NNN_*.png in --out) and checked through the game's probe.
"""

import argparse
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import play_driver as d  # noqa: E402

# Yellow and green rows with one red bubble: red shots land and never pop.
ROW_Y = ";".join(["O-1-10x"] + ["O-1-11x"] * 10)
ROW_G = ";".join(["O-1-12x"] * 11)
LEVEL = (
    "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
    "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,GRID_Y,"
    "MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n"
    f"1,{ROW_Y};{ROW_G},2,x0000,1,100,200,300,300,0,x0000,OOOOO,0,1,11,2,0,0,0,0\n"
)


def check(condition, what):
    if not condition:
        raise d.GameError(what)
    print("ok:", what)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=22)
    ap.add_argument("--out", default="/tmp/orbalune_ads")
    args = ap.parse_args()
    out = Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    level = out / "LevelData_1.csv"
    level.write_text(LEVEL)
    seen = {f"TUTORIAL_{n}": True for n in ("BOMB", "RAINBOW", "LIGHTNING", "LASER")}
    d.prepare_profile(out / "profile", coins=0, clear_level=60, flags=seen)
    game = d.Game(args.display, out, level_file=level)
    game.extra_args = ["--clock-speed", "60"]
    game.start()
    try:
        game.wait_window("game_ready", 40)
        game.tap("game_ready/Panel/PlayButton")
        game.wait_window("in_game", 20)
        # The ads start about 7 s after the main window; the banner loads 4 s later, once the
        # first-start grace (180 s of the sped-up clock) is over.
        time.sleep(14)
        game.capture("banner")
        st = game.state()
        while not st["flags"]["continue"]:
            st = game.shoot("fail")
        st = game.wait_window("out_of_shot", 20)
        check(st["shots"] == 0, "out of shots, the continue offer is up")
        game.capture("out_of_shot")

        game.tap("out_of_shot/Panel/VideoButton")
        game.wait_window("sponsored", 10)
        time.sleep(1.0)
        game.capture("video_counting")
        game.tap("sponsored/Panel/CloseButton")
        st = game.wait_window("out_of_shot", 10)
        check(st["shots"] == 0 and st["flags"]["continue"], "closed early: nothing, offer stays")

        game.tap("out_of_shot/Panel/VideoButton")
        game.wait_window("sponsored", 10)
        time.sleep(5.6)
        game.capture("video_watched")
        game.tap("sponsored/Panel/CloseButton")
        st = game.wait_window("in_game", 10)
        check(st["shots"] == 5 and not st["flags"]["continue"], "watched: five shots, in play")
        game.capture("continued")

        game.tap("TopBar/PauseButton")
        game.wait_window("pause", 10)
        game.tap("pause/Panel/RetryButton")
        game.wait_window("interstitial", 10)
        time.sleep(0.8)
        game.capture("interstitial")
        game.tap("interstitial/Panel/CloseButton")
        st = game.wait_window("game_ready", 10)
        check(st["window"] == "game_ready", "the interstitial closes onto the level start")
    finally:
        game.stop()
    log = (out / "game.out").read_text(errors="replace")
    check("Get Reward : 5" in log, "the log names the continue slot's reward")
    print("captures in", out)


if __name__ == "__main__":
    main()
