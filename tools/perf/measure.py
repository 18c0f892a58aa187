#!/usr/bin/env python3
"""Orbalune measured side by side with two bubble shooters from Debian (frozen-bubble, xbubble).

Each round starts the three programs one after the other under one Xvfb (the order rotates from
round to round, so none always runs first on a cold cache) and takes, for each: the time from
start to its first window, to the first painted picture in it, the CPU share and resident
memory when it idles at its menu (Orbalune: the level map) and in play (Orbalune: a boss level),
and for Orbalune alone the CPU per frame while aiming at 720 x 1280 with SDL's software
renderer, the bot's and `sim`'s shots per second, and the data it installs. Prints the medians
of every figure as a Markdown table, with the ratios, and all rounds as JSON with --json.

    tools/perf/measure.py --orbalune build/orbalune [--before /path/to/old/orbalune]
                          [--rounds 5] [--display :17]

With --before, the old build is measured beside the new one, as a fourth program. A peer that is
not installed (apt-get install frozen-bubble xbubble) is left out.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CLK_TCK = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")
BOSS_LEVEL = 10
SCREEN = "1600x1440x24"


def session_pids(sid):
    """Every process in the session the program was started in (wrappers and children too)."""
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == sid:
            pids.append(int(name))
    return pids


def cpu_seconds(sid):
    total = 0
    for pid in session_pids(sid):
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / CLK_TCK


def rss_mib(sid):
    total = 0
    for pid in session_pids(sid):
        try:
            with open("/proc/%d/statm" % pid) as f:
                total += int(f.read().split()[1]) * PAGE
        except OSError:
            pass
    return total / (1024 * 1024)


def cpu_share(sid, seconds):
    before = cpu_seconds(sid)
    start = time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(sid) - before) / (time.monotonic() - start)


def stop(sid):
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(sid, sig)
        except ProcessLookupError:
            return
        for _ in range(50):
            if not session_pids(sid):
                return
            time.sleep(0.05)


class Display:
    def __init__(self, name):
        self.name = name
        self.env = dict(os.environ, DISPLAY=name)
        self.proc = subprocess.Popen(["Xvfb", name, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env,
                              capture_output=True).returncode == 0:
                return
            time.sleep(0.05)
        raise RuntimeError("Xvfb did not start on " + name)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def build_xwatch(workdir):
    exe = os.path.join(workdir, "xwatch")
    subprocess.run(["cc", "-O2", "-o", exe, os.path.join(HERE, "xwatch.c"), "-lX11"], check=True)
    return exe


def launch(display, xwatch, cmd, env, log):
    out = subprocess.run([xwatch, "-t", "60", "-o", log, "--", *cmd], env=env,
                         capture_output=True, text=True)
    line = out.stdout.strip().splitlines()
    if not line:
        raise RuntimeError("xwatch: " + out.stderr)
    return json.loads(line[-1])


class Program:
    """How one program is started at its menu and in play, and how long it takes to settle."""

    def __init__(self, name, menu, play, settle, keys=(), env=None):
        self.name, self.menu, self.play, self.settle = name, menu, play, settle
        self.keys = keys  # keys that take the menu into play, for programs without a flag
        self.extra_env = env or {}


def orbalune_program(name, exe, data, workdir):
    profile_seed = os.path.join(workdir, name + "-profile")
    return Program(
        name,
        menu=lambda p: [exe, "--data", data, "--profile", p],
        play=lambda p: [exe, "--data", data, "--profile", p, "--level", str(BOSS_LEVEL)],
        settle=6.0,
        env={"SDL_RENDER_DRIVER": "software", "SDL_AUDIODRIVER": "dummy"},
    ), profile_seed


def prepare_orbalune_profile(display, exe, data, folder):
    """A profile past the first start, so the game opens at the level map."""
    os.makedirs(folder, exist_ok=True)
    subprocess.run([exe, "--data", data, "--profile", folder, "--level", "1", "--frames", "30"],
                   env=dict(display.env, SDL_AUDIODRIVER="dummy"), capture_output=True,
                   timeout=60)


def measure_screen(display, xwatch, program, cmd, workdir, keys=(), sample=4.0):
    env = dict(display.env, **program.extra_env)
    log = os.path.join(workdir, program.name + ".log")
    seen = launch(display, xwatch, cmd, env, log)
    sid = seen["pid"]
    try:
        time.sleep(program.settle)
        for key in keys:
            display.xdotool("key", "--window", seen["window"], key)
            time.sleep(1.5)
        if keys:
            time.sleep(2.0)
        cpu = cpu_share(sid, sample)
        rss = rss_mib(sid)
    finally:
        stop(sid)
    return seen, cpu, rss


def measure_aim(display, xwatch, program, cmd, workdir, seconds=4.0):
    """CPU per frame while the finger drags over the play area at 720 x 1280."""
    env = dict(display.env, **program.extra_env)
    seen = launch(display, xwatch, cmd, env, os.path.join(workdir, program.name + "-aim.log"))
    sid = seen["pid"]
    try:
        win = seen["window"]
        display.xdotool("windowsize", win, 720, 1280)
        display.xdotool("windowmove", win, 0, 0)
        time.sleep(program.settle)
        display.xdotool("mousemove", "--window", win, 360, 700)
        display.xdotool("mousedown", 1)
        before = cpu_seconds(sid)
        start = time.monotonic()
        step = 0
        while time.monotonic() - start < seconds:
            x = 160 + (step * 7) % 400
            display.xdotool("mousemove", "--window", win, x, 700)
            step += 1
            time.sleep(0.008)
        elapsed = time.monotonic() - start
        used = cpu_seconds(sid) - before
        display.xdotool("mouseup", 1)
    finally:
        stop(sid)
    # The game draws 60 frames a second while the aim moves.
    return 1000.0 * used / (elapsed * 60.0), 100.0 * used / elapsed


def bot_rate(exe, data, runs, jobs):
    out = subprocess.run([exe, "bot", "--data", data, "--levels", "1-60", "--runs", str(runs),
                          "--jobs", str(jobs)], capture_output=True, text=True, timeout=1800)
    match = re.search(r"\(([0-9.]+) shots/s", out.stderr)
    return float(match.group(1)) if match else None


def sim_rate(exe, workdir, shots):
    """`sim` on a level of 999 shots over a full board, aimed from side to side."""
    level = os.path.join(workdir, "LevelData_1.csv")
    if not os.path.exists(level):
        colours = "012345"
        cells = []
        for i in range(11 * 40):
            cells.append("O-1-1%sx" % colours[(i * 7 + i // 11 * 3) % 6])
        cells += ["X-1-10x"] * (11 * 50)
        header = ("LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,"
                  "STAR_SCORE_1,STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,"
                  "MATCH_RATE,GRID_X,GRID_Y,MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n")
        with open(level, "w") as f:
            f.write(header)
            f.write("1,%s,999,x012345,0,1000,2000,3000,4000,10,x0000,OOOOO,0,1,11,90,0,0,0,0\n"
                    % ";".join(cells))
    script = os.path.join(workdir, "sim_shots.json")
    with open(script, "w") as f:
        json.dump([{"shoot": [(i % 9 - 4) / 5.0, 1]} for i in range(shots)], f)
    start = time.monotonic()
    out = subprocess.run([exe, "sim", "--level-file", level, "--seed", "1", "--script", script],
                         capture_output=True, text=True, timeout=600)
    elapsed = time.monotonic() - start
    fired = 0
    for line in out.stdout.splitlines():
        try:
            fired = max(fired, json.loads(line).get("shot", 0))
        except ValueError:
            pass
    return fired / elapsed if elapsed > 0 else None, fired


def start_ms(exe, args):
    """The wall time of a headless command, from exec to exit."""
    start = time.monotonic()
    subprocess.run([exe, *args], capture_output=True)
    return 1000.0 * (time.monotonic() - start)


def disk_mb(paths):
    total = 0
    for path in paths:
        for folder, _, files in os.walk(path):
            for name in files:
                try:
                    total += os.path.getsize(os.path.join(folder, name))
                except OSError:
                    pass
    return total / 1e6


def package_mb(packages):
    total = 0
    for package in packages:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Installed-Size}", package],
                             capture_output=True, text=True)
        if out.returncode == 0 and out.stdout.strip().isdigit():
            total += int(out.stdout.strip()) * 1024
    return total / 1e6


def orbalune_disk(exe):
    """What the game reads at run time: its data folder and the installed assets (the build's
    assets folder holds build intermediates too, so only what the game loads is counted)."""
    build = os.path.dirname(os.path.abspath(exe))
    assets = os.path.join(build, "assets")
    total = disk_mb([os.path.join(ROOT, "data")])
    for name in os.listdir(assets) if os.path.isdir(assets) else []:
        path = os.path.join(assets, name)
        if name == "sound":
            total += disk_mb([path])
        elif name == "atlas.txt" or re.match(r"atlas_\d+\.png$", name):
            total += os.path.getsize(path) / 1e6
    return total


def median(values):
    values = [v for v in values if v is not None and v >= 0]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orbalune", default=os.path.join(ROOT, "build", "orbalune"))
    parser.add_argument("--before", help="an older orbalune build measured beside it")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--display", default=":17")
    parser.add_argument("--bot-runs", type=int, default=2, help="runs of each of levels 1-60")
    parser.add_argument("--bot-jobs", type=int, default=15)
    parser.add_argument("--sim-shots", type=int, default=1000)
    parser.add_argument("--json", action="store_true", help="print every round as JSON too")
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="orbalune-perf-")
    display = Display(args.display)
    try:
        xwatch = build_xwatch(workdir)
        programs = []
        builds = [("orbalune", args.orbalune)]
        if args.before:
            builds.append(("before", args.before))
        profiles = {}
        for name, exe in builds:
            program, profile = orbalune_program(name, os.path.abspath(exe), args.data, workdir)
            prepare_orbalune_profile(display, os.path.abspath(exe), args.data, profile)
            profiles[name] = profile
            programs.append(program)
        if shutil.which("frozen-bubble") or os.path.exists("/usr/games/frozen-bubble"):
            fb = shutil.which("frozen-bubble") or "/usr/games/frozen-bubble"
            programs.append(Program(
                "frozen-bubble", menu=lambda p, fb=fb: [fb, "--no-fullscreen", "--no-sound"],
                play=lambda p, fb=fb: [fb, "--no-fullscreen", "--no-sound", "--level", "1",
                                       "--no-time-limit"],
                settle=4.0))
        if shutil.which("xbubble") or os.path.exists("/usr/games/xbubble"):
            xb = shutil.which("xbubble") or "/usr/games/xbubble"
            programs.append(Program("xbubble", menu=lambda p, xb=xb: [xb],
                                    play=lambda p, xb=xb: [xb], settle=3.0,
                                    keys=("Return",)))

        rounds = []
        for r in range(args.rounds):
            order = programs[r % len(programs):] + programs[:r % len(programs)]
            result = {}
            for program in order:
                figures = {}
                profile = os.path.join(workdir, "profile-%s-%d" % (program.name, r))
                if program.name in profiles:
                    shutil.copytree(profiles[program.name], profile)
                seen, cpu, rss = measure_screen(display, xwatch, program,
                                                program.menu(profile), workdir)
                figures.update(window_ms=seen["window_ms"], frame_ms=seen["frame_ms"],
                               menu_cpu=cpu, menu_rss=rss)
                if program.name in profiles:
                    shutil.rmtree(profile)
                    shutil.copytree(profiles[program.name], profile)
                _, cpu, rss = measure_screen(display, xwatch, program, program.play(profile),
                                             workdir, keys=program.keys)
                figures.update(play_cpu=cpu, play_rss=rss)
                if program.name in profiles:
                    shutil.rmtree(profile)
                    shutil.copytree(profiles[program.name], profile)
                    figures["aim_ms"], figures["aim_cpu"] = measure_aim(
                        display, xwatch, program, program.play(profile), workdir)
                    shutil.rmtree(profile)
                result[program.name] = figures
                print("round %d %s: %s" % (r + 1, program.name,
                                           json.dumps({k: round(v, 1) for k, v in figures.items()
                                                       if v is not None})), file=sys.stderr)
            rounds.append(result)

        headless = {}
        for name, exe in builds:
            figures = {}
            figures["version_ms"] = median([start_ms(exe, ["--version"]) for _ in range(9)])
            figures["validate_ms"] = median(
                [start_ms(exe, ["validate", os.path.join(args.data, "LevelData",
                                                         "LevelData_1.csv")]) for _ in range(9)])
            bots = [bot_rate(exe, args.data, args.bot_runs, 1) for _ in range(3)]
            figures["bot_1"] = median(bots)
            figures["bot_n"] = bot_rate(exe, args.data, args.bot_runs, args.bot_jobs)
            sims = [sim_rate(exe, workdir, args.sim_shots) for _ in range(3)]
            figures["sim"] = median([s[0] for s in sims])
            figures["sim_shots"] = sims[0][1]
            figures["disk_mb"] = orbalune_disk(exe)
            headless[name] = figures
        peers_disk = {
            "frozen-bubble": package_mb(["frozen-bubble", "frozen-bubble-data"]),
            "xbubble": package_mb(["xbubble", "xbubble-data"]),
        }
    finally:
        display.close()

    names = [p.name for p in programs]
    med = {n: {k: median([r[n].get(k) for r in rounds]) for k in rounds[0][n]} for n in names}

    def cell(name, key, unit, fmt="%.1f"):
        value = med.get(name, {}).get(key)
        return (fmt % value + unit) if value is not None else ""

    rows = [
        ("start to window", "window_ms", " ms"),
        ("start to first painted frame", "frame_ms", " ms"),
        ("idle CPU at the level map / menu", "menu_cpu", " %"),
        ("idle CPU in play (Orbalune: boss level %d)" % BOSS_LEVEL, "play_cpu", " %"),
        ("RSS at the map / menu", "menu_rss", " MiB"),
        ("RSS in play", "play_rss", " MiB"),
        ("CPU per frame while aiming, 720 x 1280, software", "aim_ms", " ms"),
    ]
    print("| figure (median of %d rounds) | %s |" % (args.rounds, " | ".join(names)))
    print("|---|%s" % ("---|" * len(names)))
    for label, key, unit in rows:
        print("| %s | %s |" % (label, " | ".join(cell(n, key, unit) for n in names)))
    for label, key, unit in [("`--version`, exec to exit", "version_ms", " ms"),
                             ("`validate` of one level, exec to exit", "validate_ms", " ms"),
                             ("bot, levels 1-60 x %d runs, 1 job" % args.bot_runs, "bot_1",
                              " shots/s"),
                             ("bot, %d jobs" % args.bot_jobs, "bot_n", " shots/s"),
                             ("`sim`, %d shots asked" % args.sim_shots, "sim", " shots/s")]:
        print("| %s | %s |" % (label, " | ".join(
            ("%.1f%s" % (headless[n][key], unit)) if n in headless and headless[n][key]
            else "" for n in names)))
    print("| data and assets on disk | %s |" % " | ".join(
        ("%.1f MB" % headless[n]["disk_mb"]) if n in headless else
        ("%.1f MB" % peers_disk[n]) if n in peers_disk else "" for n in names))

    print()
    print("Ratios (Orbalune / other):")
    for other in names[1:]:
        parts = []
        for label, key, _ in rows:
            a, b = med["orbalune"].get(key), med[other].get(key)
            if a is not None and b:
                parts.append("%s %.2f" % (key, a / b))
        print("  vs %s: %s" % (other, ", ".join(parts)))
    if "before" in headless:
        a, b = headless["orbalune"], headless["before"]
        if a["bot_1"] and b["bot_1"] and a["bot_n"] and b["bot_n"]:
            print("  bot: %.2fx the old shots/s at 1 job; scaling at %d jobs %.1fx (old %.1fx)"
                  % (a["bot_1"] / b["bot_1"], args.bot_jobs, a["bot_n"] / a["bot_1"],
                     b["bot_n"] / b["bot_1"]))
        if a["sim"] and b["sim"]:
            print("  sim: %.2fx the old shots/s" % (a["sim"] / b["sim"]))
    if args.json:
        print(json.dumps({"rounds": rounds, "headless": headless, "peers_disk": peers_disk},
                         indent=1))
    shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
