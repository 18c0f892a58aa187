#!/usr/bin/env python3
"""Level generator and the designer's loop around the level bot.

  levelgen.py campaign --bin build/orbalune --out data [--runs 20] [--levels A-B]
  levelgen.py daily    --bin build/orbalune --out data [--runs 20]
  levelgen.py report   --bin build/orbalune --data data [--runs 20]

campaign: for each planned level, draws boards from its difficulty plan (grid, colours in
play, specials, mission), lets the bot play each draft, sets the shot count so the bot wins
in the plan's target share of runs, sets the three star thresholds from the bot's scores on
the final count, writes LevelData_N.csv and the release summary.
daily: the four daily-mission level folders, ten levels each.
report: plays the data folder with the bot and writes docs/levels.md and docs/levels.png.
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

HEADER = ("LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
          "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,"
          "GRID_Y,MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT")
GRID_Y = 90
# Fewest shots a level gives, so short boards still leave room for a player's misses.
MIN_SHOTS = 12
EMPTY = "X-1-10x"

# Special numbers (base specials B*, overlays O*), with the names the tables show.
B_BLOCKER, B_HARD, B_DUET, B_HOLE, B_CLOUD, B_TARGET = 0, 1, 2, 3, 4, 5
O_CHAIN, O_DCHAIN, O_GLUE, O_WEB, O_ICE, O_COUNTER, O_LIGHTNING = 0, 1, 2, 3, 4, 9, 14
O_CURTAIN, O_MASK, O_MORPH, O_MORPHBOMB, O_GLUEBOMB, O_COLORBOMB, O_UFO, O_MYSTERY = (
    23, 24, 25, 26, 27, 28, 29, 30)
SPECIALS = {
    "duet": ("base", B_DUET), "blocker": ("base", B_BLOCKER), "hard": ("base", B_HARD),
    "hole": ("base", B_HOLE), "cloud": ("base", B_CLOUD),
    "chain": ("overlay", O_CHAIN), "dchain": ("overlay", O_DCHAIN), "glue": ("overlay", O_GLUE),
    "web": ("overlay", O_WEB), "ice": ("overlay", O_ICE), "counter": ("overlay", O_COUNTER),
    "lightning": ("overlay", O_LIGHTNING), "curtain": ("overlay", O_CURTAIN),
    "mask": ("overlay", O_MASK), "morph": ("overlay", O_MORPH),
    "morphbomb": ("overlay", O_MORPHBOMB), "gluebomb": ("overlay", O_GLUEBOMB),
    "colorbomb": ("overlay", O_COLORBOMB), "ufo": ("overlay", O_UFO),
    "mystery": ("overlay", O_MYSTERY),
}
NAMES = {
    "base": {B_BLOCKER: "blocker", B_HARD: "hard blocker", B_DUET: "duet", B_HOLE: "black hole",
             B_CLOUD: "cloud", B_TARGET: "target"},
    "overlay": {O_CHAIN: "chain", O_DCHAIN: "double chain", O_GLUE: "glue", O_WEB: "web",
                O_ICE: "ice", O_LIGHTNING: "lightning", O_CURTAIN: "curtain", O_MASK: "mask",
                O_MORPH: "morph", O_MORPHBOMB: "morph bomb", O_GLUEBOMB: "glue bomb",
                O_COLORBOMB: "colour bomb", O_UFO: "UFO", O_MYSTERY: "mystery"},
}
MISSION_NAMES = {0: "clear", 1: "boss", 2: "treasure"}
# Share of the bot's runs that must be won within the shots, by difficulty.
TARGET_SHARE = {0: 0.95, 1: 0.85, 2: 0.75, 3: 0.65}

# The order in which specials are introduced, each on a level of its own.
INTRODUCTIONS = ["duet", "ice", "chain", "lightning", "glue", "counter", "cloud",
                 "web", "hard", "dchain", "curtain", "mask", "morph", "hole", "morphbomb",
                 "gluebomb", "colorbomb", "ufo", "mystery"]
# Met before the generated levels: the handmade level 3 shows blockers on their own.
HANDMADE = ["blocker"]
# Specials left out of the campaign (set from the command line when one does not work yet).
LEFT_OUT = set()


def special_name(kind, number):
    if kind == "overlay" and 5 <= number <= 13:
        return "counter"
    return NAMES[kind].get(number, f"{kind} {number}")


def difficulty_of(level, mission):
    """Rises in waves of five levels; each wave peaks on its mission level, and the floor
    rises every twenty levels."""
    floor = (level - 1) // 20
    bump = [2, 0, 0, 1, 1][level % 5]
    return min(3, floor + bump if mission or level % 5 else floor + 1)


def campaign_plan(count=60):
    """One plan per level 4..count (levels 1-3 are the handmade aiming lessons)."""
    plans = []
    introduced = list(HANDMADE)
    pending = [s for s in INTRODUCTIONS if s not in LEFT_OUT]
    mission_turn = 0
    for level in range(4, count + 1):
        mission = 0
        if level >= 10 and level % 5 == 0:
            mission = 1 if mission_turn % 2 == 0 else 2
            mission_turn += 1
        diff = difficulty_of(level, mission)
        plan = {"level": level, "mission": mission, "difficulty": diff, "specials": []}
        if mission == 0 and pending and (level < 10 or level % 5 != 4 or not introduced):
            # A level of its own for the next special, kept gentle.
            name = pending.pop(0)
            plan["specials"] = [name]
            plan["intro"] = name
            plan["difficulty"] = min(diff, 1)
            introduced.append(name)
        elif introduced:
            rng = random.Random(level * 7919)
            k = min(len(introduced), 1 + plan["difficulty"] // 1 + (1 if level > 40 else 0))
            # The newest special often, the rest from all met so far.
            picks = [introduced[-1]] if rng.random() < 0.5 else []
            picks += rng.sample(introduced, min(k, len(introduced)))
            picks = picks[:k]
            plan["specials"] = sorted(set(picks))
        diff = plan["difficulty"]
        plan["colours"] = min(5, 3 + (1 if level >= 8 else 0) + (1 if diff >= 2 else 0))
        plan["rows"] = min(16, 8 + level // 6 + diff)
        plans.append(plan)
    return plans


def board(plan, rng):
    """Cell codes of a GRID_Y-row board from a plan."""
    mission = plan["mission"]
    width = 11 if mission == 0 else 21
    rows = plan["rows"] + (2 if mission else 0)
    palette = rng.sample(range(6), plan["colours"])
    same = max(0.35, 0.62 - 0.06 * plan["difficulty"])
    shape = rng.choice(["full", "full", "taper", "holes", "pillars"])
    grid = [[None] * width for _ in range(GRID_Y)]

    def usable(r, c):
        return not (r % 2 == 1 and c == width - 1)

    for r in range(rows):
        for c in range(width):
            if not usable(r, c):
                continue
            if shape == "taper" and r > rows // 2 and (c < (r - rows // 2) or
                                                       c >= width - (r - rows // 2)):
                continue
            if shape == "holes" and r > 1 and rng.random() < 0.12:
                continue
            if shape == "pillars" and r > 2 and (c // 2) % 3 == 2:
                continue
            near = [grid[r][c - 1] if c > 0 else None, grid[r - 1][c] if r > 0 else None]
            near = [n for n in near if n is not None]
            if near and rng.random() < same:
                colour = rng.choice(near)
            else:
                colour = rng.choice(palette)
            grid[r][c] = colour
    codes = [[None] * width for _ in range(GRID_Y)]
    for r in range(GRID_Y):
        for c in range(width):
            if grid[r][c] is not None:
                codes[r][c] = f"O-1-1{grid[r][c]}x"
    if mission:
        # The target: a block of hit-target cells under two rows of bubbles, in the middle.
        top = 2
        for r in range(top, top + 3):
            for c in range(width // 2 - 2, width // 2 + 2):
                if usable(r, c):
                    codes[r][c] = "O05-10x"
    cells = [(r, c) for r in range(1, rows) for c in range(width)
             if codes[r][c] is not None and codes[r][c].startswith("O-1-1")]
    per_special = {0: 5, 1: 6, 2: 7, 3: 8}[plan["difficulty"]]
    if plan.get("intro"):
        per_special = 7
    for name in plan["specials"]:
        kind, number = SPECIALS[name]
        amount = per_special
        if name in ("hole", "ufo", "mystery", "lightning", "colorbomb", "gluebomb",
                    "morphbomb", "hard"):
            amount = max(2, per_special // 2)
        for _ in range(amount):
            if not cells:
                break
            r, c = cells.pop(rng.randrange(len(cells)))
            colour = grid[r][c]
            if kind == "base":
                if number == B_DUET:
                    other = rng.choice([p for p in palette if p != colour] or palette)
                    codes[r][c] = f"O02-1{colour}{other}"
                else:
                    codes[r][c] = f"O{number:02d}-10x"
            else:
                codes[r][c] = f"O-1{number:02d}{colour}x"
    codes = hanging(codes, width)
    return width, [codes[r][c] or EMPTY for r in range(GRID_Y) for c in range(width)]


def hanging(codes, width):
    """Removes bubbles that nothing holds to the ceiling, so the board starts settled."""
    held = set()
    stack = [(0, c) for c in range(width) if codes[0][c]]
    held.update(stack)
    while stack:
        r, c = stack.pop()
        odd = r % 2 == 1
        for dr, dc in ((0, -1), (0, 1), (-1, 0 if odd else -1), (-1, 1 if odd else 0),
                       (1, 0 if odd else -1), (1, 1 if odd else 0)):
            nr, nc = r + dr, c + dc
            if 0 <= nr < GRID_Y and 0 <= nc < width and codes[nr][nc] and (nr, nc) not in held:
                held.add((nr, nc))
                stack.append((nr, nc))
    return [[codes[r][c] if (r, c) in held else None for c in range(width)]
            for r in range(GRID_Y)]


def level_text(level, cells, width, shots, plan, stars, reward):
    values = [
        str(level), ";".join(cells), str(shots), "x", str(plan["difficulty"]),
        str(stars[0]), str(stars[1]), str(stars[2]), str(stars[3]), str(reward[0]), reward[1],
        "OOOOO", "0", "1", str(width), str(GRID_Y), str(plan["mission"]),
        str(plan.get("atk", 0)), str(plan.get("hit", 0)), str(plan.get("regen", 0)),
    ]
    return HEADER + "\n" + ",".join(values) + "\n"


def run_bot(binary, args, runs, seed=1):
    command = [binary] + args + ["--runs", str(runs), "--seed", str(seed), "--json"]
    out = subprocess.run(command, check=False, capture_output=True, text=True)
    lines = [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]
    if not lines:
        sys.exit(f"levelgen: the bot gave no result: {' '.join(command)}\n{out.stderr}")
    return lines


def stars_from(scores):
    """Three rising thresholds from the bot's scores on won runs: most winning runs earn one
    star, about half two, the best few three."""
    scores = sorted(scores) or [0]

    def at(q):
        return scores[min(len(scores) - 1, int(q * (len(scores) - 1)))]

    one = max(100, (at(0.1) // 100) * 100)
    two = max(one + 100, (at(0.5) // 100) * 100)
    three = max(two + 100, (at(0.85) // 100) * 100)
    top = max(three + 100, int(math.ceil(scores[-1] * 1.1 / 100.0)) * 100)
    return one, two, three, top


def summary(binary, data, last):
    subprocess.run([binary, "summary", os.path.join(data, "LevelData"), "--release", str(last)],
                   check=True, capture_output=True)


def design(binary, work, plan, runs, seed_base, play):
    """Draws boards until one meets the plan; returns (text, result)."""
    level = plan["level"]
    share = TARGET_SHARE[plan["difficulty"]]
    need = int(math.ceil(share * runs))
    if plan["mission"]:
        plan["hit"] = 15 + 4 * plan["difficulty"] + level // 6
        plan["atk"] = 1 + plan["difficulty"]
        plan["regen"] = max(3, 6 - plan["difficulty"])
    reward = (10 + 5 * plan["difficulty"], "x0000") if level % 3 else (0, "x1000")
    seen = set()
    best = None
    for attempt in range(12):
        rng = random.Random(seed_base * 100003 + level * 101 + attempt)
        width, cells = board(plan, rng)
        key = ";".join(cells)
        if key in seen:
            continue
        seen.add(key)
        # Generous shots first: how many each run needs.
        text = level_text(level, cells, width, 150, plan, (100, 200, 300, 400), reward)
        result = play(text)
        needed = sorted(s for won, s, _ in result["perRun"] if won)
        if len(needed) < need:
            continue
        shots = max(MIN_SHOTS, needed[need - 1])
        # The launcher's colours do not depend on the count, so a run that needed n shots
        # wins with n; confirm on the real count and loosen a little when it falls short.
        for extra in range(0, 4):
            text = level_text(level, cells, width, shots + extra, plan, (100, 200, 300, 400),
                              reward)
            result = play(text)
            if result["wins"] >= need:
                break
        else:
            continue
        scores = [score for won, _, score in result["perRun"] if won]
        text = level_text(level, cells, width, shots + extra, plan, stars_from(scores), reward)
        best = (text, result, shots + extra)
        break
    return best


def player(binary, work, level, runs):
    def play(text):
        with open(os.path.join(work, "LevelData", f"LevelData_{level}.csv"), "w",
                  encoding="utf-8", newline="\n") as f:
            f.write(text)
        summary(binary, work, level)
        return run_bot(binary, ["--data", work, "bot", "--levels", f"{level}-{level}"], runs)[0]
    return play


def file_player(binary, path, runs):
    def play(text):
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return run_bot(binary, ["bot", "--level-file", path], runs)[0]
    return play


def campaign(args):
    out_levels = os.path.join(args.out, "LevelData")
    first, last = (int(x) for x in args.levels.split("-"))
    work = tempfile.mkdtemp(prefix="levelgen-")
    os.makedirs(os.path.join(work, "LevelData"))
    for n in range(1, first):
        shutil.copy(os.path.join(out_levels, f"LevelData_{n}.csv"),
                    os.path.join(work, "LevelData"))
    plans = [p for p in campaign_plan(last) if p["level"] >= first]
    for plan in plans:
        level = plan["level"]
        got = design(args.bin, work, plan, args.runs, args.seed,
                     player(args.bin, work, level, args.runs))
        while got is None and (plan["rows"] > 8 or plan["colours"] > 3):
            # No board met the plan: a smaller board with fewer colours, same specials.
            plan["rows"] = max(8, plan["rows"] - 2)
            plan["colours"] = max(3, plan["colours"] - 1)
            print(f"level {level}: relaxed to {plan['rows']} rows, {plan['colours']} colours",
                  flush=True)
            got = design(args.bin, work, plan, args.runs, args.seed,
                         player(args.bin, work, level, args.runs))
        if got is None:
            sys.exit(f"levelgen: no board for level {level} met its plan {plan}")
        text, result, shots = got
        path = os.path.join(work, "LevelData", f"LevelData_{level}.csv")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        shutil.copy(path, out_levels)
        print(f"level {level}: {MISSION_NAMES[plan['mission']]} d{plan['difficulty']} "
              f"{'+'.join(plan['specials']) or '-'} shots {shots} won {result['wins']}/"
              f"{result['runs']}", flush=True)
    for name in os.listdir(os.path.join(work, "LevelData")):
        if name.startswith("LevelData_"):
            shutil.copy(os.path.join(work, "LevelData", name), out_levels)
    for name in os.listdir(out_levels):
        if name.startswith("LevelSummary_"):
            os.remove(os.path.join(out_levels, name))
    count = len([n for n in os.listdir(out_levels) if n.startswith("LevelData_")])
    summary(args.bin, args.out, count)
    shutil.rmtree(work)


DAILY = [("Normal", 0), ("Hard", 1), ("VeryHard", 2), ("SuperHard", 3)]


def daily(args):
    basics = ["duet", "blocker", "ice", "chain", "lightning", "glue", "cloud", "web"]
    work = tempfile.mkdtemp(prefix="levelgen-daily-")
    for folder, diff in DAILY:
        target = os.path.join(args.out, "LevelData", folder)
        os.makedirs(target, exist_ok=True)
        for n in range(1, 11):
            rng = random.Random(diff * 1000 + n)
            plan = {"level": n, "mission": 0, "difficulty": diff,
                    "specials": sorted(rng.sample(basics, 1 + diff // 2)),
                    "colours": 3 + min(2, diff), "rows": 7 + diff + n % 3}
            got = design(args.bin, work, plan, args.runs, args.seed + 7 + diff,
                         file_player(args.bin, os.path.join(work, "draft.csv"), args.runs))
            if got is None:
                sys.exit(f"levelgen: no daily level {folder}/{n}")
            with open(os.path.join(target, f"LevelData_{n}.csv"), "w", encoding="utf-8",
                      newline="\n") as f:
                f.write(got[0])
            print(f"daily {folder} {n}: shots {got[2]} won {got[1]['wins']}/{got[1]['runs']}",
                  flush=True)
    shutil.rmtree(work)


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
            kinds.append(special_name("base", base))
        if overlay >= 0:
            kinds.append(special_name("overlay", overlay))
    return sorted(set(kinds))


def plot_svg(rows, path_png):
    """Win rate (line) and difficulty (bars) by level, drawn as SVG and rasterised."""
    w, h, left, right, top, bottom = 1200, 480, 60, 60, 40, 50
    n = len(rows)
    step = (w - left - right) / max(1, n)
    plot_h = h - top - bottom
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">',
             f'<rect width="{w}" height="{h}" fill="white"/>',
             f'<text x="{w / 2}" y="24" font-family="sans-serif" font-size="16" '
             'text-anchor="middle">Bot win rate (line) and difficulty (bars) by level</text>']
    colours = ["#9ccc65", "#ffca28", "#ff7043", "#ab47bc"]
    for i, r in enumerate(rows):
        bh = plot_h * (r["difficulty"] + 1) / 4.0 * 0.5
        x = left + i * step
        parts.append(f'<rect x="{x + 1:.1f}" y="{top + plot_h - bh:.1f}" width="{step - 2:.1f}" '
                     f'height="{bh:.1f}" fill="{colours[r["difficulty"]]}"/>')
        if (i + 1) % 5 == 0 or i == 0:
            parts.append(f'<text x="{x + step / 2:.1f}" y="{h - bottom + 16}" font-size="11" '
                         f'font-family="sans-serif" text-anchor="middle">{r["level"]}</text>')
        if r["mission"]:
            parts.append(f'<text x="{x + step / 2:.1f}" y="{top + plot_h - bh - 4:.1f}" '
                         'font-size="10" font-family="sans-serif" text-anchor="middle">'
                         f'{"B" if r["mission"] == 1 else "T"}</text>')
    for k in range(0, 11, 2):
        y = top + plot_h * (1 - k / 10)
        parts.append(f'<line x1="{left}" y1="{y:.1f}" x2="{w - right}" y2="{y:.1f}" '
                     'stroke="#ddd"/>')
        parts.append(f'<text x="{left - 6}" y="{y + 4:.1f}" font-size="11" '
                     f'font-family="sans-serif" text-anchor="end">{k * 10}%</text>')
    for d in range(4):
        y = top + plot_h * (1 - (d + 1) / 8.0)
        parts.append(f'<text x="{w - right + 6}" y="{y + 4:.1f}" font-size="11" '
                     f'font-family="sans-serif">d{d}</text>')
    parts.append(f'<text x="{w - right + 6}" y="{top + plot_h * 0.45:.1f}" font-size="11" '
                 'font-family="sans-serif">difficulty</text>')
    points = " ".join(f'{left + (i + 0.5) * step:.1f},{top + plot_h * (1 - r["winRate"]):.1f}'
                      for i, r in enumerate(rows))
    parts.append(f'<polyline points="{points}" fill="none" stroke="#1e88e5" stroke-width="2.5"/>')
    for d in range(4):
        parts.append(f'<rect x="{w - right - 360 + d * 90}" y="{h - 22}" width="12" height="12" '
                     f'fill="{colours[d]}"/><text x="{w - right - 344 + d * 90}" y="{h - 12}" '
                     f'font-size="11" font-family="sans-serif">difficulty {d}</text>')
    parts.append("</svg>")
    svg = path_png[:-4] + ".svg"
    with open(svg, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    subprocess.run(["rsvg-convert", "-o", path_png, svg], check=True)
    os.remove(svg)


def report(args):
    levels = os.path.join(args.data, "LevelData")
    count = len([n for n in os.listdir(levels) if n.startswith("LevelData_")])
    results = run_bot(args.bin, ["--data", args.data, "bot", "--levels", f"1-{count}"],
                      args.runs)
    rows = []
    for res in results:
        lv = read_level(os.path.join(levels, f"LevelData_{res['level']}.csv"))
        rows.append({
            "level": res["level"], "mission": int(lv.get("MISSION", 0)),
            "difficulty": int(lv["LEVEL_DIFFICULTY"]), "specials": specials_of(lv["CELL"]),
            "shots": int(lv["BUBBLE_COUNT"]), "winRate": res["winRate"],
            "botShots": res["winShots"]["median"], "stars": [lv[f"STAR_SCORE_{k}"]
                                                             for k in range(3)],
        })
    lines = ["# Levels", "",
             "Generated by `tools/levelgen/levelgen.py report` from the level files and "
             f"`orbalune bot --runs {args.runs}`; do not edit by hand.", "",
             "![Bot win rate and difficulty by level](levels.png)", "",
             "| Level | Mission | Difficulty | Specials | Shots | Bot shots (median win) | "
             "Bot win rate | Stars 1 / 2 / 3 |",
             "|---:|---|---:|---|---:|---:|---:|---|"]
    for r in rows:
        lines.append(f"| {r['level']} | {MISSION_NAMES[r['mission']]} | {r['difficulty']} | "
                     f"{', '.join(r['specials']) or '-'} | {r['shots']} | {r['botShots']} | "
                     f"{round(r['winRate'] * 100)}% | {' / '.join(r['stars'])} |")
    os.makedirs(args.docs, exist_ok=True)
    with open(os.path.join(args.docs, "levels.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    plot_svg(rows, os.path.join(args.docs, "levels.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["campaign", "daily", "report", "plan"])
    parser.add_argument("--bin", default="build/orbalune")
    parser.add_argument("--out", default="data")
    parser.add_argument("--data", default="data")
    parser.add_argument("--docs", default="docs")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", default="4-60")
    parser.add_argument("--leave-out", default="", help="specials to leave out, comma-separated")
    args = parser.parse_args()
    LEFT_OUT.update(s for s in args.leave_out.split(",") if s)
    if args.mode == "plan":
        for p in campaign_plan(int(args.levels.split("-")[1])):
            print(json.dumps(p))
    else:
        {"campaign": campaign, "daily": daily, "report": report}[args.mode](args)


if __name__ == "__main__":
    main()
