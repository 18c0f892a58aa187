#!/usr/bin/env python3
"""Plays the coin economy in the real window with the mouse, on a fixed game clock (--clock):
the daily bonus two days running, the daily lucky wheel, free coins twice an hour apart, the
sale started by its video, a clear of level 15 to the lucky wheel and of level 30 to the reward
box, each prize taken. The profile is set up with `orbalune profile set` so that level 15, then
level 30, is the next to play; every level is played to its end with the mouse.

    economy_session.py --display 27 --out /tmp/economy [--binary build/orbalune]

Captures of every step go to OUT/; after each step the store is read back and what was paid is
checked against what the window showed.
"""

import argparse
import datetime
import shutil
import sqlite3
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_driver as d  # noqa: E402

DAY1 = datetime.datetime(2026, 12, 26, 10, 0, 0)
# Free coins wait an hour; the wheel waits for midnight; the daily bonus for 24 hours.
LATER = DAY1 + datetime.timedelta(hours=1, minutes=1)
DAY2 = DAY1 + datetime.timedelta(days=1, minutes=5)


class Session:
    def __init__(self, args):
        self.args = args
        self.out = Path(args.out)
        self.profile = self.out / "profile"
        self.binary = args.binary or str(d.REPO / "build" / "orbalune")
        self.notes = []
        self.failures = []
        self.captures = []

    # ---- the store
    def read(self, key, default=0):
        db = sqlite3.connect(self.profile / "orbalune.prefs.sqlite")
        row = db.execute("SELECT value FROM preferences WHERE key = ?", (key,)).fetchone()
        db.close()
        return default if row is None else row[0]

    def holdings(self):
        return {"coins": self.read("COIN", 3),
                "boosters": [self.read(f"SPECIAL_BUBBLE_ITEMCOUNT_{i}", 1) for i in range(4)]}

    def set(self, key, value):
        subprocess.run([self.binary, "profile", "set", key, str(value), "--profile",
                        str(self.profile)], check=True, capture_output=True)

    def check(self, what, ok, detail=""):
        self.notes.append(f"{'ok  ' if ok else 'FAIL'} {what} {detail}".rstrip())
        if not ok:
            self.failures.append(what)

    def paid(self, before, what):
        after = self.holdings()
        coins = after["coins"] - before["coins"]
        boosters = [a - b for a, b in zip(after["boosters"], before["boosters"])]
        self.notes.append(f"     {what}: coins {coins:+d}, boosters {boosters}")
        return coins, boosters

    # ---- the game
    def open(self, clock):
        game = d.Game(self.args.display, self.out, binary=self.binary)
        game.captures = self.captures
        game.extra_args = ["--clock", clock.strftime("%Y-%m-%d %H:%M:%S")]
        game.start()
        game.wait_window("main", 60)
        time.sleep(1.0)
        return game

    def play_to_clear(self, game, boosters=()):
        """Plays the level with the mouse to its end, buying more shots when they run out and
        playing it again from the fail window (a boss may win)."""
        game.tap("MissionWindow/Panel/PlayButton")
        st = None
        for attempt in range(4):
            game.wait_window("game_ready", 40)
            game.tap("game_ready/Panel/PlayButton")
            st = d.play_level(game, "clear", boosters=boosters)
            for _ in range(6):
                if not st["flags"]["continue"]:
                    break
                game.tap("out_of_shot/Panel/BuyButton")
                game.wait_window("in_game", 20)
                st = d.play_level(game, "clear")
            if st["flags"]["continue"]:
                game.tap("out_of_shot/Panel/CloseButton")
            time.sleep(2.0)
            if game.state()["window"] != "fail" and not game.state()["flags"]["failPopup"]:
                return st
            self.notes.append(f"     attempt {attempt + 1} failed; played again")
            game.tap("fail/Panel/RetryButton", timeout=20)
        return st

    # ---- the steps
    def daily_bonus(self, game, day):
        before = self.holdings()
        game.tap("DailyBonusButton")
        game.wait_window("daily_bonus")
        time.sleep(0.6)
        game.capture(f"daily_bonus_day{day}")
        game.tap("daily_bonus/Panel/CollectButton")
        game.wait_window("daily_bonus_reward")
        time.sleep(0.6)
        game.capture(f"daily_bonus_day{day}_reward")
        coins, boosters = self.paid(before, f"daily bonus day {day}")
        # Day 1: a bomb; day 2: a rainbow.
        want = [1, 0, 0, 0] if day == 1 else [0, 1, 0, 0]
        self.check(f"daily bonus day {day} paid", coins == 0 and boosters == want,
                   f"DAILY_COUNT={self.read('DAILY_COUNT')}")
        self.check(f"daily bonus day {day} moves to day {day + 1}",
                   self.read("DAILY_COUNT") == day)
        game.tap("daily_bonus/Panel/RewardPanel/OkButton")
        game.wait_window("daily_bonus")
        game.tap("daily_bonus/Panel/CloseButton")
        game.wait_window("main")

    def spin(self, game):
        before = self.holdings()
        game.tap("LuckySpinButton")
        game.wait_window("spinner")
        time.sleep(0.8)
        game.capture("spinner_turning")
        game.tap("spinner/Panel/StopButton")
        game.wait_window("spinner_reward", 20)
        time.sleep(0.8)
        game.capture("spinner_reward")
        coins, boosters = self.paid(before, "daily wheel")
        self.check("daily wheel paid one prize", (coins > 0) != (sum(boosters) > 0))
        self.check("daily wheel waits for midnight",
                   13 * 3600 < self.read("FORTUNE_WHEEL_TIME_COUNT") <= 14 * 3600,
                   f"FORTUNE_WHEEL_TIME_COUNT={self.read('FORTUNE_WHEEL_TIME_COUNT')}")
        game.tap("spinner/Panel/RewardPanel/OkButton")
        game.wait_window("main")

    def free_coins(self, game, nth):
        before = self.holdings()
        game.tap("FreeCoinButton")
        game.wait_window("free_coin_alert")
        time.sleep(0.6)
        game.capture(f"free_coin_{nth}")
        game.tap("free_coin_alert/Panel/FreeButton")
        game.wait_window("free_coin_reward")
        time.sleep(0.6)
        game.capture(f"free_coin_{nth}_reward")
        coins, _ = self.paid(before, f"free coins {nth}")
        self.check(f"free coins {nth}: 10 coins", coins == 10, f"FREE_COIN={self.read('FREE_COIN')}")
        self.check(f"free coins {nth}: counted", self.read("FREE_COIN") == nth)
        game.tap("free_coin_alert/Panel/RewardPanel/OkButton")
        game.wait_window("main")

    def sale(self, game):
        game.tap("SaleButton")
        game.wait_window("sale")
        time.sleep(0.6)
        game.capture("sale")
        game.tap("sale/Panel/VideoButton")
        game.wait_window("sponsored")
        time.sleep(5.6)
        game.tap("sponsored/Panel/CloseButton")
        game.wait_window("sale")
        time.sleep(1.2)
        game.capture("sale_running")
        left = self.read("SaleTimeCount")
        self.check("the sale runs", 590 <= left <= 600, f"SaleTimeCount={left}")
        game.tap("sale/Panel/CloseButton")
        game.wait_window("main")
        time.sleep(0.8)
        game.capture("main_sale_counter")

    def clear_to_wheel(self, game):
        game.tap("ShortcutButton")
        game.wait_window("mission")
        time.sleep(0.8)
        game.capture("level15_start_sale_ribbon")
        st = self.play_to_clear(game)
        game.wait(lambda s: s["flags"]["luckyWheel"], 30, "the lucky wheel")
        time.sleep(1.0)
        game.capture("level15_lucky_wheel")
        before = self.holdings()
        game.tap("lucky_wheel/Panel/StopButton")
        game.wait(lambda s: game.button("lucky_wheel/Panel/RewardPanel/GetButton", s)
                  is not None, 20, "the wheel's prize")
        time.sleep(0.6)
        game.capture("level15_lucky_wheel_reward")
        coins, boosters = self.paid(before, "lucky wheel after level 15")
        self.check("lucky wheel: the prize is stored before it is taken",
                   coins in (5, 10, 15) or sum(boosters) in (1, 2, 3))
        self.check("lucky wheel: marked taken", self.read("IsGetLuckyWheel_15") == 1)
        game.tap("lucky_wheel/Panel/RewardPanel/GetButton")
        game.wait_window("clear", 30)
        time.sleep(0.8)
        game.capture("level15_clear")
        self.check("level 15 cleared", self.read("CLEAR_LEVEL") == 15, f"score {st['score']}")
        game.tap("clear/Panel/CloseButton")

    def clear_to_box(self, game):
        game.tap("ShortcutButton")
        game.wait_window("mission")
        # The boss: the bomb, lightning and laser first.
        self.play_to_clear(game, boosters=(0, 2, 3))
        game.wait(lambda s: s["flags"]["rewardBox"], 30, "the reward box")
        time.sleep(1.0)
        game.capture("level30_reward_box")
        before = self.holdings()
        picks = 0
        for box in (0, 4, 8, 2, 6):
            path = f"reward_box/Panel/Box_{box}"
            if game.button(path) is None or game.button("reward_box/Panel/CollectButton"):
                break
            game.tap(path)
            picks += 1
            time.sleep(0.5)
        time.sleep(0.6)
        game.capture("level30_reward_box_open")
        coins, boosters = self.paid(before, f"reward box, {picks} picks")
        self.check("reward box: 3 picks for 40 stars", picks == 3)
        self.check("reward box: paid and marked as the boxes open",
                   self.read("IsGetRewardBox_30") == 1 and (coins > 0 or sum(boosters) > 0))
        game.tap("reward_box/Panel/CollectButton")
        game.wait_window("clear", 30)
        time.sleep(0.8)
        game.capture("level30_clear")
        self.check("collect pays nothing more", self.holdings()["coins"] == before["coins"] + coins)
        game.tap("clear/Panel/CloseButton")

    def run(self):
        shutil.rmtree(self.out, ignore_errors=True)
        seen = {f"TUTORIAL_{b}": True for b in ("BOMB", "RAINBOW", "LIGHTNING", "LASER")}
        seen.update({f"TUTORIAL_0_{i}": True for i in range(8)})
        seen.update({f"TUTORIAL_1_{i}": True for i in range(31)})
        seen["TargetAttackTutorial"] = True
        # Rated already: the review request does not come over the level start window.
        seen["RATE_US"] = True
        d.prepare_profile(self.profile, flags=seen)
        # Level 15 next, coins for continues, 40 stars in levels 1 to 14 for a later box.
        self.set("COIN", 400)
        self.set("CLEAR_LEVEL", 14)
        for level in range(1, 15):
            self.set(f"CLEAR_STAR_COUNT_{level}", 3 if level <= 13 else 1)
        game = None
        try:
            game = self.open(DAY1)
            game.capture("main_day1")
            # The wheel first: a daily bonus adds a day to the wheel's wait.
            self.spin(game)
            self.daily_bonus(game, 1)
            self.free_coins(game, 1)
            self.sale(game)
            self.clear_to_wheel(game)
            game.stop()

            # An hour later: the second free coins; level 30 next.
            self.set("CLEAR_LEVEL", 29)
            game = self.open(LATER)
            game.capture("main_an_hour_later")
            self.free_coins(game, 2)
            self.clear_to_box(game)
            game.stop()

            # The next day: the daily bonus's second day.
            game = self.open(DAY2)
            game.capture("main_day2")
            self.daily_bonus(game, 2)
        except d.GameError as e:
            self.failures.append(str(e))
            self.notes.append(f"stopped: {e}")
            if game:
                game.capture("stopped")
        finally:
            if game:
                game.stop()
        for n in self.notes:
            print(n)
        print("captures:", *[str(p) for p in self.captures], sep="\n  ")
        return 1 if self.failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=27)
    ap.add_argument("--out", default="/tmp/economy_session")
    ap.add_argument("--binary")
    return Session(ap.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
