#!/usr/bin/env python3
"""Plays a list of levels to a clear and to a fail with the mouse and opens every play window.

Each run starts the window game on a fresh profile (coins and booster stocks set in its
preference store), plays as a person would through play_driver.Game, and saves captures of
every window on the way into OUT/<run>/. A summary goes to OUT/summary.json and stdout.

    play_campaign.py --display 14 --out /tmp/playtest            # the default level list
    play_campaign.py --levels 10,15 --goals clear                  # some levels only
    play_campaign.py --level-file tools/playtest/levels/layered_overlays.csv
"""

import argparse
import json
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_driver as d  # noqa: E402

# Levels of the campaign chosen for the special bubbles they show (overlay / base numbers).
DEFAULT_LEVELS = [
    (3, "blocker"), (4, "duet"), (5, "ice"), (6, "chain"), (7, "lightning bubble"),
    (8, "glue"), (9, "counter"), (10, "boss: hit target, duet, counter, chain"), (11, "cloud"),
    (12, "web"), (13, "hard blocker"), (15, "treasure: hit target, blockers, duet"),
    (16, "double chain"), (17, "curtain"), (18, "mask"), (21, "morph"), (22, "black hole"),
    (23, "morph bomb"), (26, "glue bomb"), (27, "colour bomb"), (28, "UFO"), (31, "mystery"),
]

MAX_SHOTS = 150


class Run:
    binary = None

    def __init__(self, out, name, display, level=None, level_file=None, coins=500,
                 boosters=(3, 3, 3, 3), daily=None):
        # The windows run starts with one bomb, so firing it leaves none and opens its shop.
        if name.startswith("windows"):
            boosters = (1, 2, 2, 2)
        self.dir = Path(out) / name
        if self.dir.exists():
            shutil.rmtree(self.dir)
        d.prepare_profile(self.dir / "profile", coins=coins, clear_level=60, boosters=boosters)
        self.game = d.Game(display, self.dir, level=level, level_file=level_file,
                           binary=Run.binary)
        if daily:
            self.game.env["ORBALUNE_PLAYTEST_DAILY"] = str(daily)
        self.windows = []
        self.notes = []

    def saw(self, name):
        if name and (not self.windows or self.windows[-1] != name):
            self.windows.append(name)

    def snap(self, name):
        st = self.game.state()
        self.saw(st["window"])
        return self.game.capture(name)

    def wait_window(self, name, timeout=30):
        st = self.game.wait_window(name, timeout)
        self.saw(name)
        return st


def start(run):
    g = run.game.start()
    run.wait_window("game_ready", 40)
    # The window shows once the level is built.
    g.wait(lambda s: s["flags"]["startPopup"] and s["bubbles"] > 0, 20, "the start popup")
    time.sleep(0.6)
    run.snap("game_ready")
    g.tap("game_ready/Panel/PlayButton")
    st = g.wait(lambda s: s["ready"] or d.ended(s), 30, "the first shot")
    run.saw(st["window"])
    return st


def shoot_until_end(run, goal, booster_plan=(), snap_at=(2,)):
    g = run.game
    st = g.state()
    shots = 0
    for b in booster_plan:
        st = g.booster(b, goal)
        run.notes.append(f"fired booster {b}")
        time.sleep(1.0)
        run.snap(f"after_booster_{b}")
        st = g.state()
        if d.ended(st):
            return st
    while not d.ended(st) and shots < MAX_SHOTS:
        if shots in snap_at:
            st = g.wait(lambda s: s["ready"] or d.ended(s), 30, "the launcher")
            if not d.ended(st) and st["plan"]["valid"]:
                target = st["plan"]["best" if goal == "clear" else "worst"]
                g.capture(f"aim_{shots}", aim=(target, st))
        st = g.shoot(goal)
        shots += 1
    time.sleep(0.3)
    return g.state()


def finish_clear(run, leave):
    """From the clear popup to the clear window's button `leave` (Next, Retry or Close)."""
    g = run.game
    st = g.wait(lambda s: s["flags"]["clearPopup"] or s["flags"]["clearWindow"]
                or s["flags"]["rewardBox"] or s["flags"]["luckyWheel"], 30, "the clear popup")
    if st["flags"]["clearPopup"]:
        time.sleep(0.3)
        run.snap("clear_popup")
    st = g.wait(lambda s: s["flags"]["clearWindow"] or s["flags"]["rewardBox"]
                or s["flags"]["luckyWheel"], 60, "the clear window")
    if st["flags"]["rewardBox"] or st["flags"]["luckyWheel"]:
        offer = "reward_box" if st["flags"]["rewardBox"] else "lucky_wheel"
        time.sleep(0.8)
        run.snap(offer)
        run.notes.append(f"{offer} before the clear window")
        g.tap(f"{offer}/Panel/ContinueButton")
        st = g.wait(lambda s: s["flags"]["clearWindow"], 60, "the clear window")
    time.sleep(0.9)
    run.snap("clear_stars_animating")
    st = run.wait_window("clear", 20)
    time.sleep(0.6)
    run.snap("clear")
    run.notes.append(f"clear score {st['score']} stars {st['stars']}")
    g.tap(f"clear/Panel/{leave}Button")
    time.sleep(1.5)
    st = g.state()
    run.saw(st["window"])
    run.snap(f"after_clear_{leave.lower()}")
    if leave == "Close":
        st = run.wait_window("main", 20)
        if st["flags"]["reward"]:
            run.snap("reward")
    return st


def continue_for_coins(run):
    g = run.game
    st = run.wait_window("out_of_shot", 20)
    time.sleep(0.5)
    run.snap(f"out_of_shot_{st['moveMore']}")
    before = st["shots"]
    g.tap("out_of_shot/Panel/BuyButton")
    st = g.wait(lambda s: s["window"] == "in_game" and s["shots"] > before, 10, "shots bought")
    run.saw("in_game")
    run.notes.append(f"bought shots {before}->{st['shots']} coins {st['coin']}")
    return st


def play_clear(run, leave="Next", boosters=()):
    st = start(run)
    st = shoot_until_end(run, "clear", boosters)
    buys = 0
    while st["flags"]["continue"] and buys < 4:
        st = continue_for_coins(run)
        buys += 1
        # Out of shots once: a player now spends the boosters on the rest of the field.
        plan = [b for b in (2, 0, 3, 1) if st["stocks"][b] > 0]
        st = shoot_until_end(run, "clear", booster_plan=plan, snap_at=())
    if st["flags"]["continue"] or st["flags"]["failPopup"] or st["flags"]["fail"]:
        run.notes.append("did not clear")
        return "not cleared", st
    st = finish_clear(run, leave)
    return "clear", st


def play_fail(run, leave="Retry", buy=True):
    g = run.game
    st = start(run)
    st = shoot_until_end(run, "fail")
    if st["flags"]["clear"]:
        run.notes.append("cleared while aiming to fail")
        finish_clear(run, "Close")
        return "clear", st
    if buy and st["flags"]["continue"]:
        continue_for_coins(run)
        st = shoot_until_end(run, "fail", snap_at=())
    if st["flags"]["continue"]:
        st = run.wait_window("out_of_shot", 20)
        time.sleep(0.5)
        run.snap(f"out_of_shot_{st['moveMore']}_decline")
        g.tap("out_of_shot/Panel/CloseButton", settle=0.05)
    st = g.wait(lambda s: s["flags"]["failPopup"] or s["flags"]["fail"], 20, "the fail popup")
    if st["flags"]["failPopup"]:
        time.sleep(0.4)
        run.snap("fail_popup")
    st = run.wait_window("fail", 20)
    time.sleep(0.8)
    run.snap("fail")
    g.tap(f"fail/Panel/{leave}Button")
    if leave == "Retry":
        run.wait_window("game_ready", 20)
        time.sleep(0.5)
        run.snap("after_fail_retry")
    else:
        run.wait_window("main", 20)
        time.sleep(1.0)
        run.snap("after_fail_close")
    return "fail", st


def play_windows(run):
    """Pause (resume, retry, quit), more shots, buying a booster, each booster fired."""
    g = run.game
    st = start(run)
    g.tap("TopBar/PauseButton")
    run.wait_window("pause")
    time.sleep(0.6)
    run.snap("pause")
    g.tap("pause/Panel/ResumeButton")
    run.wait_window("in_game")
    st = g.shoot("clear")
    g.tap("TopBar/PauseButton")
    run.wait_window("pause")
    g.tap("pause/Panel/RetryButton")
    run.wait_window("game_ready")
    time.sleep(0.5)
    run.snap("pause_retry_game_ready")
    g.tap("game_ready/Panel/PlayButton")
    st = g.wait(lambda s: s["ready"], 30, "the launcher after retry")
    run.saw("in_game")
    # More shots for coins.
    before = st["shots"], st["coin"]
    g.tap("Bottom/ShotsButton")
    run.wait_window("more_bubble")
    time.sleep(0.6)
    run.snap("more_bubble")
    g.tap("more_bubble/Panel/BuyButton")
    st = g.wait(lambda s: s["window"] == "in_game", 10, "back in play")
    run.saw("in_game")
    run.notes.append(f"more_bubble: shots {before[0]}->{st['shots']} coins {before[1]}->{st['coin']}")
    # Each booster once, then one with no stock left to open its shop.
    for b in range(4):
        st = g.booster(b, "clear")
        run.notes.append(f"booster {b} fired, stocks {st['stocks']}")
        time.sleep(1.2)
        run.snap(f"booster_{b}_after")
        if d.ended(st):
            break
        g.wait(lambda s: s["ready"] or d.ended(s), 30, "the launcher")
    st = g.state()
    if not d.ended(st):
        empty = next((i for i, c in enumerate(st["stocks"]) if c == 0), None)
        if empty is not None:
            coins = st["coin"]
            g.tap(f"BoosterPanel/Booster_{empty}")
            run.wait_window("more_special_bubble")
            time.sleep(0.6)
            run.snap("more_special_bubble")
            g.tap("more_special_bubble/Panel/BuyButton")
            st = g.wait(lambda s: s["window"] == "in_game", 10, "back in play")
            run.saw("in_game")
            run.notes.append(f"more_special_bubble {empty}: stock {st['stocks'][empty]} "
                             f"coins {coins}->{st['coin']}")
    g.tap("TopBar/PauseButton")
    run.wait_window("pause")
    g.tap("pause/Panel/QuitButton")
    run.wait_window("main", 20)
    time.sleep(1.0)
    run.snap("pause_quit_main")
    return "windows", st


def play_daily(run):
    """A daily-mission level to its clear: OK on the clear window, then the reward window."""
    g = run.game
    start(run)
    st = shoot_until_end(run, "clear")
    buys = 0
    while st["flags"]["continue"] and buys < 4:
        st = continue_for_coins(run)
        buys += 1
        # The bought shots come with boosters; a player fires them to finish the field.
        plan = [b for b in (2, 0, 3, 1) if st["stocks"][b] > 0]
        st = shoot_until_end(run, "clear", booster_plan=plan, snap_at=())
    if not st["flags"]["clear"]:
        run.notes.append("did not clear")
        return "not cleared", st
    st = g.wait(lambda s: s["flags"]["clearWindow"], 60, "the clear window")
    run.wait_window("clear", 20)
    time.sleep(0.8)
    run.snap("daily_clear")
    coins = st["coin"]
    g.tap("clear/Panel/OkButton")
    st = run.wait_window("reward", 20)
    time.sleep(0.8)
    run.snap("reward")
    run.notes.append(f"reward: coins {coins}->{st['coin']}")
    g.tap("reward/Panel/OkButton")
    run.wait_window("main", 20)
    time.sleep(1.0)
    run.snap("after_reward_main")
    return "clear", st


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=14)
    ap.add_argument("--out", default="/tmp/orbalune_playtest")
    ap.add_argument("--levels", help="comma-separated level numbers (default: the list above)")
    ap.add_argument("--level-file", action="append", default=[])
    ap.add_argument("--goals", default="clear,fail")
    ap.add_argument("--windows", action="store_true", help="also the pause/shop/booster run")
    ap.add_argument("--daily", type=int, default=0,
                    help="also a daily-mission level of this type (1-4) to its reward window")
    args = ap.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    # A copy of the program, so a rebuild during a long session does not pull it away.
    Run.binary = str(out / "orbalune")
    shutil.copy2(d.REPO / "build" / "orbalune", Run.binary)
    plan = []
    if args.windows:
        plan.append(("windows_level52", dict(level=52), "windows"))
    if args.daily:
        plan.append((f"daily{args.daily}_level1", dict(level=1, daily=args.daily), "daily"))
    levels = DEFAULT_LEVELS
    if args.levels:
        wanted = [int(x) for x in args.levels.split(",")]
        levels = [(n, dict(DEFAULT_LEVELS).get(n, "")) for n in wanted]
    elif args.level_file:
        levels = []
    goals = args.goals.split(",")
    for i, (n, _) in enumerate(levels):
        for goal in goals:
            plan.append((f"L{n:02d}_{goal}", dict(level=n), goal))
    for f in args.level_file:
        for goal in goals:
            plan.append((f"{Path(f).stem}_{goal}", dict(level_file=str(Path(f).resolve()),
                                                       level=1), goal))
    summary = []
    for k, (name, where, goal) in enumerate(plan):
        run = Run(out, name, args.display, **where)
        result, error = "?", None
        try:
            if goal == "windows":
                result, _ = play_windows(run)
            elif goal == "daily":
                result, _ = play_daily(run)
            elif goal == "clear":
                result, _ = play_clear(run, leave=["Next", "Retry", "Close"][k % 3])
            else:
                result, _ = play_fail(run, leave=["Retry", "Close"][k % 2])
        except d.GameError as e:
            error = str(e)
            try:
                run.snap("error")
            except d.GameError:
                pass
        finally:
            run.game.stop()
        entry = dict(run=name, goal=goal, result=result, windows=run.windows, notes=run.notes,
                     error=error, captures=[p.name for p in run.game.captures])
        summary.append(entry)
        print(json.dumps(entry), flush=True)
        (out / "summary.json").write_text(json.dumps(summary, indent=1))


if __name__ == "__main__":
    main()
