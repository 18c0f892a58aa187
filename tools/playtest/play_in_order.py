#!/usr/bin/env python3
"""Plays levels as a new player meets them: one profile, no coins spent on continues, each
level to a clear or a fail with the mouse (the probe's best aim), then the next.

    play_in_order.py --display 18 --out /tmp/inorder --levels 1-15 [--random 10 --from 16]
    [--binary build/orbalune]

Each level starts from the profile as the last level left it (progress, stars, boosters); a
level that is not reached yet is unlocked by setting CLEAR_LEVEL to the level before it. The
results (clear or fail, shots, stars, score) go to OUT/summary.json and stdout.
"""

import argparse
import json
import random
import shutil
import sqlite3
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import play_campaign as pc  # noqa: E402
import play_driver as d  # noqa: E402


def unlock(profile, level):
    db = sqlite3.connect(Path(profile) / "orbalune.prefs.sqlite")
    row = db.execute("SELECT value FROM preferences WHERE key = 'CLEAR_LEVEL'").fetchone()
    if row is None or int(row[0]) < level - 1:
        db.execute("INSERT OR REPLACE INTO preferences (key, type, value) VALUES "
                   "('CLEAR_LEVEL', 'int', ?)", (level - 1,))
    db.commit()
    db.close()


def play(out, display, profile, level):
    run = pc.Run.__new__(pc.Run)
    run.dir = Path(out) / f"L{level:03d}"
    if run.dir.exists():
        shutil.rmtree(run.dir)
    run.dir.mkdir(parents=True)
    run.game = d.Game(display, run.dir, level=level, profile=profile, binary=pc.Run.binary)
    run.windows, run.notes = [], []
    result = {"level": level}
    try:
        pc.start(run)
        st = pc.shoot_until_end(run, "clear", snap_at=(1,))
        if st["flags"]["continue"]:
            # A player who does not pay: the offer is declined and the level is lost.
            run.wait_window("out_of_shot", 20)
            run.game.tap("out_of_shot/Panel/CloseButton", settle=0.05)
            st = run.game.wait(lambda s: s["flags"]["failPopup"] or s["flags"]["fail"], 20,
                               "the fail popup")
            run.wait_window("fail", 20)
            time.sleep(0.5)
            run.snap("fail")
            result.update(result="fail", score=st.get("score"), shots=st.get("shot"))
            run.game.tap("fail/Panel/CloseButton")
        else:
            st = run.game.state()
            result.update(result="clear", score=st.get("score"), shots=st.get("shot"))
            st = pc.finish_clear(run, "Close")
            result["stars"] = st.get("stars")
    except d.GameError as e:
        result.update(result="error", error=str(e))
    finally:
        run.game.stop()
    result["windows"] = run.windows
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", type=int, default=14)
    ap.add_argument("--out", default="/tmp/orbalune_inorder")
    ap.add_argument("--levels", default="1-15")
    ap.add_argument("--random", type=int, default=0, help="then this many levels at random")
    ap.add_argument("--from", dest="first_random", type=int, default=16)
    ap.add_argument("--to", dest="last_random", type=int, default=600)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=str(d.REPO / "build" / "orbalune"))
    args = ap.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    pc.Run.binary = str(out / "orbalune")
    shutil.copy2(args.binary, pc.Run.binary)
    # The window module the program loads from beside itself.
    for module in Path(args.binary).parent.glob("orbalune_*.so"):
        shutil.copy2(module, out / module.name)
    a, b = (int(x) for x in args.levels.split("-"))
    levels = list(range(a, b + 1))
    rng = random.Random(args.seed)
    levels += sorted(rng.sample(range(args.first_random, args.last_random + 1), args.random))
    profile = out / "profile"
    if profile.exists():
        shutil.rmtree(profile)
    # A fresh player with the language chosen and the tutorials read (they are play-tested on
    # their own), so only the levels are in the way.
    seen = {k: True for k in ("TUTORIAL_BOMB", "TUTORIAL_RAINBOW", "TUTORIAL_LIGHTNING",
                              "TUTORIAL_LASER", "TargetAttackTutorial")}
    seen.update({f"TUTORIAL_0_{n}": True for n in range(8)})
    seen.update({f"TUTORIAL_1_{n}": True for n in range(31)})
    d.prepare_profile(profile, flags=seen)
    summary = []
    for level in levels:
        unlock(profile, level)
        entry = play(out, args.display, profile, level)
        summary.append(entry)
        print(json.dumps(entry), flush=True)
        (out / "summary.json").write_text(json.dumps(summary, indent=1))


if __name__ == "__main__":
    main()
