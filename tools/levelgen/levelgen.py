#!/usr/bin/env python3
"""Level generator and the designer's loop around the level bot.

  levelgen.py campaign --bin build/orbalune --out data [--levels 1-600] [--runs 40]
  levelgen.py daily    --bin build/orbalune --out data [--count 32] [--runs 40]
  levelgen.py report   --bin build/orbalune --data data [--runs 40]
  levelgen.py similarity --data data
  levelgen.py plan     [--levels 1-600]

campaign: for each planned level, draws a board from a shape template, a colour pattern and
specials placed by role, lets the bot play it on the tuning seeds with shots to spare, sets
the shot count where the bot wins the band's middle share of runs and the stars from its
scores at that count, then plays it on the held-out seeds (which tuning never looks at) and
keeps it only when the held-out share falls in the band; a level that does not is drawn anew.
daily: the four daily-mission level folders, the same way.
report: plays the data folder on the held-out seeds and writes docs/levels.md and its plot.
Standard library only.
"""

import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

from boards import B_TARGET, SPECIALS, make_board
from playground import Playground
from shapes import TEMPLATES

HEADER = ("LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
          "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,"
          "GRID_Y,MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT")
GRID_Y = 90
# Shots while tuning: enough that nearly every run ends in a clear, so each run tells how many
# it needed. Each shot left at a clear scores this much (the bonus bubbles).
SPARE_SHOTS = 100
SPARE_SHOTS_MISSION = 120
BONUS_PER_SHOT = 500
# Fewest shots a level gives.
MIN_SHOTS = 5
MISSION_NAMES = {0: "clear", 1: "boss", 2: "treasure"}
DIFFICULTY_NAMES = ["easy", "normal", "hard", "very hard"]
# The band each difficulty must meet on held-out seeds, and the share tuning aims at.
BANDS = {0: (0.90, 1.00), 1: (0.75, 0.95), 2: (0.55, 0.80), 3: (0.40, 0.65)}
TARGET_SHARE = {0: 0.97, 1: 0.86, 2: 0.68, 3: 0.53}
THIRD_STAR_SHARE = 0.16

NAMES = {"duet": "duet", "blocker": "blocker", "hard": "hard blocker", "hole": "black hole",
         "cloud": "cloud", "chain": "chain", "dchain": "double chain", "glue": "glue",
         "web": "web", "ice": "ice", "counter": "counter", "lightning": "lightning",
         "curtain": "curtain", "mask": "mask", "morph": "morph", "morphbomb": "morph bomb",
         "gluebomb": "glue bomb", "colorbomb": "colour bomb", "ufo": "UFO",
         "mystery": "mystery"}
BASE_NAMES = {0: "blocker", 1: "hard blocker", 2: "duet", 3: "black hole", 4: "cloud"}
OVERLAY_NAMES = {0: "chain", 1: "double chain", 2: "glue", 3: "web", 4: "ice", 14: "lightning",
                 23: "curtain", 24: "mask", 25: "morph", 26: "morph bomb", 27: "glue bomb",
                 28: "colour bomb", 29: "UFO", 30: "mystery"}

# The order in which specials are met, each first on a gentle level of its own.
INTRODUCTIONS = ["blocker", "duet", "ice", "chain", "lightning", "glue", "counter", "cloud",
                 "web", "hard", "dchain", "curtain", "mask", "morph", "hole", "morphbomb",
                 "gluebomb", "colorbomb", "ufo", "mystery"]
# Specials that act on their own or spread: a level holds only a few.
STRONG = {"hole", "ufo", "mystery", "lightning", "colorbomb", "gluebomb", "morphbomb", "hard"}
PATTERN_ORDER = ["stripes", "clusters", "columns", "rings", "halves", "chevron", "checks",
                 "noise"]


def is_mission(level):
    """A boss closes every ten levels from 10 (a reward box follows each 30th), a treasure
    every ten from 15 (the lucky wheel follows each other 15th)."""
    if level < 10 or level % 5:
        return 0
    return 1 if level % 10 == 0 else 2


def intro_levels(count):
    """The gentle levels that introduce a special: two in every five-level block from 3 on,
    the block's quiet first and third level."""
    levels = []
    level = 3
    while len(levels) < len(INTRODUCTIONS) and level <= count:
        if not is_mission(level):
            levels.append(level)
        level += 2 if level % 5 in (1, 3) else (3 if level % 5 == 4 else 2)
    return levels


def difficulty_of(level):
    """Waves: each five-level block climbs to its mission level and rests after it; the
    floor rises with the chapters."""
    pos = level % 10
    if is_mission(level):
        if level < 30:
            return 1
        return 3 if level % 10 == 0 and level >= 80 else 2
    if level <= 20:
        return 1 if pos in (4, 9) and level > 10 else 0
    if level <= 60:
        return {1: 0, 2: 1, 3: 1, 4: 2, 6: 0, 7: 1, 8: 1, 9: 2}[pos]
    wave = {1: 0, 2: 1, 3: 1, 4: 2, 6: 1, 7: 1, 8: 2, 9: 3}
    d = wave[pos]
    # Every 50 levels the chapter opens on a breather.
    if level % 50 in range(1, 5):
        d = max(0, d - 1)
    return d


def campaign_plan(count=600, seed=1):
    plans = []
    intros = dict(zip(intro_levels(count), INTRODUCTIONS))
    met = []
    templates = list(TEMPLATES)
    order = []
    rng = random.Random(seed * 7919)
    for level in range(1, count + 1):
        mission = is_mission(level)
        diff = difficulty_of(level)
        plan = {"level": level, "mission": mission, "difficulty": diff, "specials": []}
        if level in intros:
            name = intros[level]
            plan["intro"] = name
            plan["difficulty"] = 0
            plan["specials"] = [(name, 3 if name in STRONG else 5)]
            met.append(name)
        elif met and level > 3:
            lrng = random.Random(level * 7919 + seed)
            k = min(len(met), 1 + diff // 2 + (1 if level > 60 else 0) + (1 if level > 200
                                                                             else 0))
            picks = ([met[-1]] if lrng.random() < 0.4 else []) + lrng.sample(met, k)
            picks = sorted(set(picks[:k]))
            plan["specials"] = [(p, (2 if p in STRONG else 4) + diff + lrng.randrange(2))
                                for p in picks]
        diff = plan["difficulty"]
        plan["colours"] = 3 if level <= 12 else min(5, 3 + (1 if level > 25 else 0) +
                                                    (1 if diff >= 2 and 40 < level <= 60 or
                                                     diff == 3 and level > 150 else 0))
        if level > 300 and diff == 3 and level % 3 == 0:
            plan["colours"] = 6 if not mission else 5
        if level <= 12:
            rows = 5 + level // 4
        else:
            rows = 7 + level % 3 + diff // 2 if level <= 60 else 6 + level % 3 + diff // 2
        if level >= 80:
            # A mixed ceiling: the later levels are not won in two shots.
            plan["mixed_ceiling"] = True
        plan["rows"] = min(12, rows)
        if not order:
            order = templates[:]
            rng.shuffle(order)
        if level <= 3:
            plan["template"] = ["full", "pyramid", "cage"][level - 1]
        else:
            plan["template"] = order.pop()
        if plan["template"].startswith("letter"):
            # A letter needs its seven rows to be read.
            plan["rows"] = max(plan["rows"], 8)
        plan["pattern"] = PATTERN_ORDER[(level * 3 + (level // 8)) % len(PATTERN_ORDER)]
        if level <= 12:
            plan["pattern"] = ["stripes", "clusters", "columns", "halves"][level % 4]
        if mission:
            plan["hit"] = 12 + 3 * diff + min(24, level // 25)
            plan["atk"] = 1 + diff
            plan["regen"] = max(3, 6 - diff)
        plans.append(plan)
    return plans


def level_text(level, cells, width, shots, plan, stars, reward):
    values = [
        str(level), ";".join(cells), str(shots), "x", str(plan["difficulty"]),
        str(stars[0]), str(stars[1]), str(stars[2]), str(stars[3]), str(reward[0]), reward[1],
        "OOOOO", "0", "1", str(width), str(GRID_Y), str(plan["mission"]),
        str(plan.get("atk", 0)), str(plan.get("hit", 0)), str(plan.get("regen", 0)),
    ]
    return HEADER + "\n" + ",".join(values) + "\n"


def reward_of(plan):
    if plan["level"] % 3 == 0:
        return 0, "x1000" if plan["level"] % 2 else "x0100"
    return 10 + 5 * plan["difficulty"], "x0000"


def bot_pool(binary, folder, count, runs, seeds, jobs):
    command = [binary, "bot", "--pool", folder, "--levels", f"1-{count}", "--runs", str(runs),
               "--seeds", seeds, "--json", "--jobs", str(jobs)]
    out = subprocess.run(command, check=False, capture_output=True, text=True)
    lines = [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]
    if len(lines) != count:
        sys.exit(f"levelgen: the bot gave {len(lines)} of {count} results: "
                 f"{' '.join(command)}\n{out.stderr[-2000:]}")
    return lines


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def stars_from(scores):
    """Thresholds from the bot's winning scores: every win earns the first star, about half
    the second and a sixth the third (the game gives a star for a score above it; equal
    scores fall on the same side, so the third is put where the share above it comes
    nearest a sixth)."""
    scores = sorted(scores)
    n = len(scores)
    one = max(100, int(scores[0] * 0.7) // 100 * 100)
    three = min(sorted(set(scores)), key=lambda v: (abs(sum(1 for s in scores if s > v) / n -
                                                        THIRD_STAR_SHARE), -v))
    two = scores[n // 2] // 10 * 10
    if two >= three:
        two = three - 10
    two = max(one + 10, two)
    three = max(two + 10, three)
    top = max(three + 100, int(math.ceil(scores[-1] * 1.1 / 100.0)) * 100)
    return one, two, three, top


def spare_shots(plan):
    return SPARE_SHOTS_MISSION if plan["mission"] else SPARE_SHOTS


def tune(plan, result, runs):
    """Shots and stars from the tuning runs with shots to spare; None, why and which way the
    next draft should lean (+1 harder, -1 easier, 0 only other) when the board cannot make its
    band: too few runs won, won in a shot or two, or stars that cannot spread (one score
    shared by too many wins)."""
    need = int(math.ceil(TARGET_SHARE[plan["difficulty"]] * runs))
    won = sorted((shots, score) for w, shots, score in result["perRun"] if w)
    if len(won) < need:
        return None, f"tuning won {len(won)}/{runs} with shots to spare", -1
    quick = 2 if plan["level"] <= 3 else (3 if plan["level"] <= 30 else 4)
    if won[len(won) // 2][0] < quick:
        return None, f"won in {won[len(won) // 2][0]} shots (median): too quick", 1
    shots = max(MIN_SHOTS, won[need - 1][0])
    # A run that won in n shots wins the same way with any count from n: the launcher's
    # colours do not hang on the count. Its score drops by the bonus of the shots not given.
    scores = [score - BONUS_PER_SHOT * (spare_shots(plan) - shots) for n, score in won
              if n <= shots]
    stars = stars_from(scores)
    first = sum(1 for x in scores if x > stars[0]) / len(scores)
    third = sum(1 for x in scores if x > stars[2]) / len(scores)
    if first < 0.98 or not 0.08 <= third <= 0.26:
        return None, f"stars do not spread (third star in {third:.0%} of tuning wins)", 0
    return (shots, stars), "", 0


def settle(plan, shots, result, runs, spare_scores):
    """The tuning runs of the level as it will ship (its own shot count): the stars set
    from their scores (with those of the runs with shots to spare that won within the count),
    and the shot count one step the other way when the share won strays from the middle half
    of the band. Returns (shots, stars, done); shots None when no count can hold the level
    (already at the fewest and still too easy) or its stars cannot spread."""
    low, high = BANDS[plan["difficulty"]]
    share = result["wins"] / runs
    quarter = (high - low) / 4
    if share > high - quarter and high < 1.0:
        return (shots - 1 if shots > MIN_SHOTS else None), None, False
    if share < low + quarter:
        return shots + 1, None, False
    scores = [score for w, _, score in result["perRun"] if w] + spare_scores(shots)
    stars = stars_from(scores)
    third = sum(1 for x in scores if x > stars[2]) / len(scores)
    if not 0.10 <= third <= 0.24:
        return None, None, False
    return shots, stars, True


def in_band(plan, result):
    low, high = BANDS[plan["difficulty"]]
    return result.get("inBand", low <= result["winRate"] <= high)


def draft(plan, attempt, seed, lean=0):
    """A board for the plan; later attempts take another template and pattern, and `lean`
    (the sum of what earlier drafts showed: + too easy, - too hard) makes it deeper and more
    colourful or smaller, plainer and with fewer specials."""
    rng = random.Random(seed * 100003 + plan["level"] * 101 + attempt * 7)
    p = dict(plan)
    if attempt >= 1 and plan["level"] > 3:
        p["template"] = sorted(TEMPLATES)[(plan["level"] * 13 + attempt * 7) % len(TEMPLATES)]
        p["pattern"] = PATTERN_ORDER[(plan["level"] + attempt) % len(PATTERN_ORDER)]
    if lean > 0:
        p["rows"] = min(13, plan["rows"] + lean)
        p["colours"] = min(6, plan["colours"] + lean // 2)
    elif lean < 0:
        p["rows"] = max(3, plan["rows"] + lean)
        p["colours"] = max(3, plan["colours"] + (lean + 1) // 2)
        if lean <= -3:
            # Still too hard: only the level's first special, fewer of it (an
            # introduction keeps its own).
            p["specials"] = [(n, max(2, k // 2)) for n, k in plan["specials"][:1]]
    board = make_board(p, rng)
    p["template_used"] = p["template"]
    return p, board.width, board.codes()


def record(args, plan, used, attempt, shots, result):
    """One line per kept level for the report: its set, shape, pattern and proof."""
    line = {"set": plan.get("folder", "campaign"), "level": plan["level"],
            "template": used["template"], "pattern": used["pattern"],
            "specials": [n for n, _ in used["specials"]], "intro": plan.get("intro"),
            "draft": attempt + 1, "shots": shots, "heldOutWins": result["wins"],
            "heldOutRuns": result["runs"]}
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "designs.jsonl"), "a",
              encoding="utf-8") as f:
        f.write(json.dumps(line) + "\n")


def design(args, plans, name_of, out_dir, playground=None):
    """Designs every plan, tuning on the tuning seeds and keeping what the held-out seeds
    confirm; writes each kept level to out_dir under name_of(plan). With a playground the
    drafts are played as campaign levels under their own numbers (as the check plays them);
    without, as a loose folder of files numbered 1, 2, ... (a daily pool)."""
    work = tempfile.mkdtemp(prefix="levelgen-")
    pending = [(p, 0, 0) for p in plans]
    kept = {}
    tries = {}
    rounds = 0

    def play(texts, runs, seeds, folder):
        if not texts:
            return []
        if playground is not None:
            for p, text in texts:
                playground.put(p["level"], text)
            return playground.play([p["level"] for p, _ in texts], runs, seeds, args.jobs)
        os.makedirs(folder)
        for i, (_, text) in enumerate(texts):
            write(os.path.join(folder, f"LevelData_{i + 1}.csv"), text)
        return bot_pool(args.bin, folder, len(texts), runs, seeds, args.jobs)

    while pending and rounds < args.max_rounds:
        rounds += 1
        drafts = [(p, a, k) + draft(p, a, args.seed, k) for p, a, k in pending]
        results = play([(p, level_text(p["level"], cells, width, spare_shots(dp), dp,
                                       (100, 200, 300, 400), reward_of(p)))
                        for p, a, k, dp, width, cells in drafts], args.runs, "tuning",
                       os.path.join(work, f"tune{rounds}"))
        retry = []
        settling = []
        for (p, a, k, dp, width, cells), res in zip(drafts, results):
            got, why, lean = tune(dp, res, args.runs)
            if got is None:
                print(f"{name_of(p)} draft {a + 1}: {why}", flush=True)
                retry.append((p, a + 1, k + lean))
                continue
            won = [(n, score) for w, n, score in res["perRun"] if w]
            settling.append([p, a, k, dp, width, cells, got[0],
                             lambda shots, won=won, dp=dp: [
                                 score - BONUS_PER_SHOT * (spare_shots(dp) - shots)
                                 for n, score in won if n <= shots]])
        # The level as it ships, played again on the tuning seeds until its share sits
        # inside the band and its stars come from its own scores.
        check = []
        for step in range(3):
            if not settling:
                break
            res_all = play([(p, level_text(p["level"], cells, width, shots, dp,
                                           (100, 200, 300, 400), reward_of(p)))
                            for p, a, k, dp, width, cells, shots, _ in settling],
                           args.settle_runs, "tuning",
                           os.path.join(work, f"settle{rounds}-{step}"))
            still = []
            for entry, res in zip(settling, res_all):
                p, a, k, dp, width, cells, shots, spare_scores = entry
                new_shots, stars, done = settle(dp, shots, res, args.settle_runs,
                                                spare_scores)
                if done:
                    check.append((p, a, k, dp, level_text(p["level"], cells, width, shots, dp,
                                                          stars, reward_of(p)), shots))
                elif new_shots is None or step == 2:
                    lean = 1 if new_shots is None and res["wins"] / args.settle_runs > 0.5 \
                        else 0
                    print(f"{name_of(p)} draft {a + 1}: {shots} shots win "
                          f"{res['wins']}/{args.settle_runs} on tuning seeds, no count "
                          "settles its share and stars",
                          flush=True)
                    retry.append((p, a + 1, k + lean))
                else:
                    entry[6] = new_shots
                    still.append(entry)
            settling = still
        held = play([(p, text) for p, _, _, _, text, _ in check], args.check_runs, "held-out",
                    os.path.join(work, f"check{rounds}"))
        for (p, a, k, dp, text, shots), res in zip(check, held):
            tries[p["level"]] = a + 1
            if res["inBand"]:
                kept[p["level"]] = (dp, text, res)
                write(os.path.join(out_dir, name_of(p)), text)
                record(args, p, dp, a, shots, res)
                print(f"{name_of(p)}: {MISSION_NAMES[p['mission']]} "
                      f"{DIFFICULTY_NAMES[p['difficulty']]} {dp['template']} / {dp['pattern']} "
                      f"{'+'.join(n for n, _ in dp['specials']) or '-'} shots {shots} "
                      f"held-out {res['wins']}/{res['runs']} stars {res['starShares']} "
                      f"(draft {a + 1})", flush=True)
            else:
                print(f"{name_of(p)} draft {a + 1}: held-out {res['why']}", flush=True)
                retry.append((p, a + 1, k))
        pending = [(p, a, k) for p, a, k in retry if a < args.max_drafts]
        print(f"round {rounds}: kept {len(kept)} of {len(plans)}, {len(pending)} to draw again",
              flush=True)
    shutil.rmtree(work)
    missing = sorted(p["level"] for p in plans if p["level"] not in kept)
    return kept, missing, tries


def campaign(args):
    out_levels = os.path.join(args.out, "LevelData")
    first, last = (int(x) for x in args.levels.split("-"))
    # Levels already made are kept: a run picks up where the last one stopped.
    plans = [p for p in campaign_plan(last, args.seed) if p["level"] >= first and
             not os.path.exists(os.path.join(out_levels, f"LevelData_{p['level']}.csv"))]
    playground = Playground(args.bin, args.out)
    try:
        kept, missing, tries = design(args, plans, lambda p: f"LevelData_{p['level']}.csv",
                                      out_levels, playground)
    finally:
        playground.close()
    redrawn = sum(1 for t in tries.values() if t > 1)
    print(f"campaign: {len(kept)} levels kept, {redrawn} drawn more than once, missing "
          f"{missing or 'none'}", flush=True)
    if missing:
        sys.exit(1)
    count = 0
    while os.path.exists(os.path.join(out_levels, f"LevelData_{count + 1}.csv")):
        count += 1
    for name in os.listdir(out_levels):
        if name.startswith("LevelSummary_"):
            os.remove(os.path.join(out_levels, name))
    subprocess.run([args.bin, "summary", out_levels, "--release", str(count)], check=True,
                   capture_output=True)


DAILY = [("Normal", 0), ("Hard", 1), ("VeryHard", 2), ("SuperHard", 3)]
DAILY_SPECIALS = ["duet", "blocker", "ice", "chain", "lightning", "glue", "cloud", "web",
                  "counter", "dchain", "curtain", "mask"]


def daily_plans(folder, diff, count, seed):
    plans = []
    templates = sorted(TEMPLATES)
    for n in range(1, count + 1):
        rng = random.Random(seed * 31 + diff * 1000 + n)
        picks = sorted(rng.sample(DAILY_SPECIALS, 1 + diff // 2 + rng.randrange(2)))
        plans.append({
            "level": n, "folder": folder, "mission": 0, "difficulty": diff,
            "specials": [(p, 3 + diff) for p in picks],
            "colours": 3 + min(2, diff) if diff < 3 else 4 + rng.randrange(2),
            "rows": 6 + diff + n % 3,
            "template": templates[(n * 7 + diff * 11) % len(templates)],
            "pattern": PATTERN_ORDER[(n + diff * 3) % len(PATTERN_ORDER)],
        })
    return plans


def daily(args):
    """Each pool is drawn with a few spare plans; the levels that hold are numbered 1, 2, ...
    without gaps, as the game counts the pool's files."""
    for folder, diff in DAILY:
        if args.pools and folder not in args.pools.split(","):
            continue
        target = os.path.join(args.out, "LevelData", folder)
        os.makedirs(target, exist_ok=True)
        work = tempfile.mkdtemp(prefix="levelgen-pool-")
        plans = daily_plans(folder, diff, args.count + 6, args.seed)
        kept, missing, _ = design(args, plans, lambda p: f"LevelData_{p['level']}.csv", work)
        for name in os.listdir(target):
            if name.startswith("LevelData_"):
                os.remove(os.path.join(target, name))
        for n, level in enumerate(sorted(kept)[:args.count], start=1):
            _, text, _ = kept[level]
            header, row = text.splitlines()[:2]
            write(os.path.join(target, f"LevelData_{n}.csv"),
                  header + "\n" + str(n) + row[row.index(","):] + "\n")
        shutil.rmtree(work)
        print(f"daily {folder}: {min(len(kept), args.count)} levels ({len(missing)} plans "
              "dropped)", flush=True)


def read_level(path):
    with open(path, encoding="utf-8") as f:
        header, row = f.read().splitlines()[:2]
    return dict(zip(header.split(","), row.split(",")))


def specials_of(cells):
    kinds = []
    for code in cells.split(";"):
        if code[0] != "O":
            continue
        base, overlay = int(code[1:3]), int(code[3:5])
        if base >= 0 and base != B_TARGET:
            kinds.append(BASE_NAMES.get(base, f"base {base}"))
        if overlay >= 0:
            kinds.append("counter" if 5 <= overlay <= 13 else
                         OVERLAY_NAMES.get(overlay, f"overlay {overlay}"))
    return sorted(set(kinds))


def cell_sets(folder):
    """Each level file's occupied cells as a set of (index, code)."""
    out = {}
    n = 1
    while os.path.exists(os.path.join(folder, f"LevelData_{n}.csv")):
        lv = read_level(os.path.join(folder, f"LevelData_{n}.csv"))
        out[n] = {(i, code) for i, code in enumerate(lv["CELL"].split(";")) if code[0] == "O"}
        n += 1
    return out


def largest_similarity(sets):
    """The most alike pair: shared cells (same place, same code) over the cells of either."""
    best = (0.0, None, None)
    keys = sorted(sets)
    for i, a in enumerate(keys):
        sa = sets[a]
        for b in keys[i + 1:]:
            sb = sets[b]
            shared = len(sa & sb)
            if shared == 0:
                continue
            score = shared / len(sa | sb)
            if score > best[0]:
                best = (score, a, b)
    return best


def similarity(args):
    folder = os.path.join(args.data, "LevelData")
    score, a, b = largest_similarity(cell_sets(folder))
    print(f"campaign: largest cell-level similarity {score:.3f} (levels {a} and {b})")
    for sub, _ in DAILY:
        path = os.path.join(folder, sub)
        if os.path.isdir(path):
            score, a, b = largest_similarity(cell_sets(path))
            print(f"{sub}: largest cell-level similarity {score:.3f} (levels {a} and {b})")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["campaign", "daily", "report", "plan", "similarity"])
    parser.add_argument("--bin", default="build/orbalune")
    parser.add_argument("--out", default="data")
    parser.add_argument("--data", default="data")
    parser.add_argument("--docs", default="docs")
    parser.add_argument("--runs", type=int, default=40, help="tuning runs per draft")
    parser.add_argument("--settle-runs", type=int, default=60,
                        help="tuning runs of a draft at its own shot count")
    parser.add_argument("--check-runs", type=int, default=40, help="held-out runs per level")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", default="1-600")
    parser.add_argument("--count", type=int, default=32, help="levels per daily folder")
    parser.add_argument("--pools", default="", help="daily: only these folders, comma-separated")
    parser.add_argument("--max-rounds", type=int, default=10)
    parser.add_argument("--max-drafts", type=int, default=10)
    args = parser.parse_args()
    if args.mode == "plan":
        for p in campaign_plan(int(args.levels.split("-")[1]), args.seed):
            print(json.dumps(p))
    elif args.mode == "report":
        import report
        report.report(args)
    else:
        {"campaign": campaign, "daily": daily, "similarity": similarity}[args.mode](args)


if __name__ == "__main__":
    main()
