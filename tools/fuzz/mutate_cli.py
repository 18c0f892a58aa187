#!/usr/bin/env python3
"""Mutation testing of the command line from the outside, as a tester would.

Takes the game's level files (data/LevelData), the sim scripts of tests/scenarios and the edit
scripts of fuzz/corpus/edit_script, makes mutated inputs from them (bit flips, truncations,
huge numbers, huge repeats, and paths that are no file at all: folders, /dev/zero, FIFOs) and
runs `orbalune level|validate|csv|sim|summary|edit` on each under a time limit and an address
space limit. Counted per command: crashes (ended by a signal), hangs (past the time limit),
wrong exit codes (anything but 0, 1 or 2) and the peak resident memory of one run.

    tools/fuzz/mutate_cli.py [--binary build/orbalune] [--cases 3000] [--seed 1] [--jobs 6]
                             [--keep build/mutate-cli] [--json report.json]

Every failing case is kept under --keep (its inputs and a run.sh that repeats it); the exit
status is 1 when any case failed.
"""

import argparse
import collections
import errno
import json
import os
import random
import re
import resource
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
COMMANDS = ("level", "validate", "csv", "sim", "summary", "edit")
OK_CODES = (0, 1, 2)
MIB = 1 << 20

# Numbers that break readers: past int, past 64 bits, wrapping to small values, floats.
HUGE_NUMBERS = [
    b"2147483647", b"2147483648", b"-2147483648", b"-2147483649", b"4294967295", b"4294967296",
    b"4294967297", b"9223372036854775807", b"9223372036854775808", b"18446744073709551615",
    b"18446744073709551617", b"999999999", b"99999999999999999999999", b"1e300", b"-1e300",
    b"1e-300", b"1e309", b"-0", b"0", b"-1", b"NaN", b"Infinity", b"0x7fffffff", b"1.5",
]
INTERESTING_BYTES = b"\x00\xff,;\"\n\r-9x \t\\{}[]"
NUMBER = re.compile(rb"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


class Case:
    """One run: the command line, the folder its files live in, what was done to them."""

    def __init__(self, number, command, folder):
        self.number = number
        self.command = command
        self.folder = folder
        self.args = []
        self.stdin = None  # a path whose bytes go to standard input
        self.what = []
        self.fifo_streams = []  # FIFOs fed without end while the case runs

    def describe(self):
        return f"{self.command} #{self.number}: " + ", ".join(self.what)


class Mutator:
    def __init__(self, rng, levels, sim_scripts, edit_scripts):
        self.rng = rng
        self.levels = levels
        self.sim_scripts = sim_scripts
        self.edit_scripts = edit_scripts

    # Byte mutations ---------------------------------------------------------------------
    def bit_flips(self, data):
        if not data:
            return data, "bit flips (empty)"
        buf = bytearray(data)
        flips = self.rng.choice([1, 2, 4, 8, 32])
        for _ in range(flips):
            i = self.rng.randrange(len(buf))
            buf[i] ^= 1 << self.rng.randrange(8)
        return bytes(buf), f"{flips} bit flips"

    def byte_sets(self, data):
        if not data:
            return bytes([self.rng.choice(INTERESTING_BYTES)]), "one byte"
        buf = bytearray(data)
        count = self.rng.choice([1, 3, 10])
        for _ in range(count):
            buf[self.rng.randrange(len(buf))] = self.rng.choice(INTERESTING_BYTES)
        return bytes(buf), f"{count} bytes set"

    def truncate(self, data):
        if not data:
            return data, "truncated (empty)"
        cut = self.rng.choice([0, 1, self.rng.randrange(len(data)), len(data) - 1])
        return data[:cut], f"truncated to {cut} bytes"

    def huge_number(self, data):
        spans = [m.span() for m in NUMBER.finditer(data)]
        if not spans:
            return data + self.rng.choice(HUGE_NUMBERS), "huge number appended"
        picked = sorted(self.rng.sample(spans, min(len(spans), self.rng.choice([1, 2, 5]))),
                        reverse=True)
        out = data
        for start, end in picked:
            out = out[:start] + self.rng.choice(HUGE_NUMBERS) + out[end:]
        return out, f"{len(picked)} numbers made huge"

    def huge_repeat(self, data, limit):
        if not data:
            data = b";"
        start = self.rng.randrange(len(data))
        piece = data[start:start + self.rng.choice([1, 2, 8, 64])] or data[-1:]
        target = self.rng.choice([100_000, 1 * MIB, 4 * MIB, limit])
        times = max(1, target // len(piece))
        return data[:start] + piece * times + data[start:], \
            f"{len(piece)} bytes repeated {times} times"

    def splice(self, data):
        other = self.rng.choice(self.levels + self.sim_scripts + self.edit_scripts)
        a = self.rng.randrange(len(data) + 1)
        b = self.rng.randrange(len(other) + 1)
        return data[:a] + other[b:b + self.rng.randrange(1, 512)] + data[a:], "spliced"

    def mutate_bytes(self, data, big_limit):
        ops = [self.bit_flips, self.byte_sets, self.truncate, self.huge_number, self.splice]
        what = []
        for _ in range(self.rng.choice([1, 1, 2, 3])):
            if self.rng.random() < 0.07:
                data, w = self.huge_repeat(data, big_limit)
            else:
                data, w = self.rng.choice(ops)(data)
            what.append(w)
        return data, what

    # Structure-aware mutations ----------------------------------------------------------
    def level_field(self, data):
        """A field of the level's row set to a hostile value, the columns kept."""
        lines = data.split(b"\n")
        if len(lines) < 2:
            return data, "level field (no row)"
        header = lines[0].rstrip(b"\r").split(b",")
        row = lines[1].rstrip(b"\r").split(b",")
        if len(row) != len(header):
            return data, "level field (odd row)"
        column = self.rng.randrange(len(header))
        name = header[column].decode("latin-1")
        if name == "CELL" and self.rng.random() < 0.6:
            value = self.rng.choice([b";" * 100_000, b"O-1-10x;" * 200_000, b"", b";",
                                     b"O-1-10x" * 1000, b"\"" + b";" * 1000])
        else:
            value = self.rng.choice(HUGE_NUMBERS + [b"", b"\"\"", b"x", b"x" * 100_000])
        row[column] = value
        lines[1] = b",".join(row)
        return b"\n".join(lines), f"{name} = {value[:24]!r}{'...' if len(value) > 24 else ''}"

    def script_value(self, data):
        """A number, key or shape of a JSON script changed, or the script blown up."""
        try:
            script = json.loads(data)
        except (ValueError, RecursionError):
            return data, "script (not JSON)"
        if not isinstance(script, list) or not script:
            return data, "script (no actions)"
        choice = self.rng.randrange(6)
        if choice == 0:
            big = self.rng.choice(HUGE_NUMBERS)
            out = NUMBER.sub(lambda m: big if self.rng.random() < 0.5 else m.group(0), data)
            return out, f"numbers -> {big.decode()}"
        if choice == 1:
            times = self.rng.choice([1000, 100_000, 1_000_000])
            item = self.rng.choice(script)
            return json.dumps([item] * times).encode(), f"an action repeated {times} times"
        if choice == 2:
            depth = self.rng.choice([20, 1000, 100_000])
            return b"[" * depth + data + b"]" * depth, f"nested {depth} deep"
        if choice == 3:
            item = self.rng.randrange(len(script))
            script[item] = self.rng.choice([None, [], {}, "frames", 1e300, -1, True,
                                            {"frames": 4294967297}, {"booster": 4294967297},
                                            {"shoot": [1e300, 1]}, {"aim": [0, 0]},
                                            {"frames": 1000000}, {"load": 2147483647},
                                            {"paint": [65535, 65536]}, {"undo": 1000},
                                            {"resize": [256, 256]}, {"save": True}])
            return json.dumps(script).encode(), f"action {item} -> {script[item]!r:.40}"
        if choice == 4:
            return json.dumps(script * self.rng.choice([50, 500])).encode(), "script repeated"
        return json.dumps({"actions": script}).encode(), "script not an array"


# Files that are not what they claim --------------------------------------------------------
def special_path(rng, folder, name, in_place):
    """A path where a file is expected that is a folder, a device, a FIFO or nothing. In place:
    at folder/name (a device by a link), for a file found by its name in a folder."""
    kind = rng.choice(["folder", "dev_zero", "dev_null", "fifo", "fifo_stream", "missing",
                       "symlink_zero", "over_16mib", "empty"])
    path = folder / name
    if kind == "folder":
        path.mkdir()
        (path / "LevelData_1.csv").write_bytes(b"LEVEL\n1\n")
    elif kind in ("dev_zero", "dev_null"):
        device = Path("/dev/zero" if kind == "dev_zero" else "/dev/null")
        if in_place:
            path.symlink_to(device)
        else:
            path = device
    elif kind in ("fifo", "fifo_stream"):
        os.mkfifo(path)
    elif kind == "missing":
        pass
    elif kind == "symlink_zero":
        path.symlink_to("/dev/zero")
    elif kind == "over_16mib":
        with open(path, "wb") as out:
            out.truncate(16 * MIB + 1)
    elif kind == "empty":
        path.write_bytes(b"")
    return path, kind


def readable_as_stdin(path):
    """A file the runner can open for a command's standard input without blocking."""
    return path == Path("/dev/zero") or path.is_file()


class Generator:
    def __init__(self, rng, mutator, data_dir):
        self.rng = rng
        self.m = mutator
        self.data_dir = data_dir

    def level_file(self, case, name="level.csv", allow_special=True, in_place=False):
        if allow_special and self.rng.random() < 0.12:
            path, kind = special_path(self.rng, case.folder, name, in_place)
            case.what.append(f"level file is {kind}")
            if kind == "fifo_stream":
                case.fifo_streams.append(path)
            return path
        data = self.rng.choice(self.m.levels)
        if self.rng.random() < 0.45:
            data, what = self.m.level_field(data)
            case.what.append(what)
        if self.rng.random() < 0.75:
            data, what = self.m.mutate_bytes(data, 17 * MIB)
            case.what.extend(what)
        path = case.folder / name
        path.write_bytes(data)
        return path

    def script_file(self, case, pool, name="script.json"):
        if self.rng.random() < 0.12:
            path, kind = special_path(self.rng, case.folder, name, False)
            case.what.append(f"script is {kind}")
            if kind == "fifo_stream":
                case.fifo_streams.append(path)
            return path
        data = self.rng.choice(pool)
        if self.rng.random() < 0.6:
            data, what = self.m.script_value(data)
            case.what.append(what)
        if self.rng.random() < 0.4:
            data, what = self.m.mutate_bytes(data, 17 * MIB)
            case.what.extend(what)
        path = case.folder / name
        path.write_bytes(data)
        return path

    def level_folder(self, case):
        folder = case.folder / "levels"
        folder.mkdir()
        for _ in range(self.rng.choice([1, 2, 3, 5])):
            number = self.rng.choice(["1", "2", "3", "7", "60", "0", "-1", "2147483647",
                                      "2147483648", "99999999", "007", "1e3", "x", ""])
            name = f"LevelData_{number}.csv"
            if (folder / name).exists():
                continue
            self.level_file(case, name=f"levels/{name}", allow_special=self.rng.random() < 0.3,
                            in_place=True)
            case.what.append(name)
        return folder

    def make(self, number, command, folder):
        case = Case(number, command, folder)
        rng = self.rng
        if command in ("level", "csv"):
            case.args = [command, str(self.level_file(case))]
        elif command == "validate":
            if rng.random() < 0.3:
                case.args = [command, str(self.level_folder(case))]
            else:
                case.args = [command] + [str(self.level_file(case, f"level{i}.csv"))
                                         for i in range(rng.choice([1, 1, 3]))]
        elif command == "sim":
            script = self.script_file(case, self.m.sim_scripts)
            data = self.data_dir
            if rng.random() < 0.5:
                level = self.level_file(case)
                case.args = ["--data", str(data), "sim", "--level-file", str(level)]
            else:
                level = rng.choice(["1", "30", "60", "61", "2147483647", "0", "-1", "1e3"])
                case.args = ["--data", str(data), "sim", "--level", level]
                case.what.append(f"--level {level}")
            case.args += ["--seed", rng.choice(["1", "3", "18446744073709551615"])]
            if rng.random() < 0.3 and readable_as_stdin(script):
                case.stdin = script
                case.what.append("script on standard input")
            else:
                case.args += ["--script", str(script)]
        elif command == "summary":
            folder = self.level_folder(case)
            case.args = [command, str(folder)]
            if rng.random() < 0.7:
                last = rng.choice(["1", "3", "60", "2147483647", "99999999", "0", "-1", "x",
                                   "4294967297"])
                case.args += ["--release", last]
                case.what.append(f"--release {last}")
        elif command == "edit":
            level = self.level_file(case, "LevelData_1.csv")
            if rng.random() < 0.5:
                # What {"load": 2} finds beside the file.
                self.level_file(case, "LevelData_2.csv", in_place=True)
            script = self.script_file(case, self.m.edit_scripts)
            case.args = [command, "--level-file", str(level), "--out",
                         str(case.folder / "out.csv")]
            if rng.random() < 0.2 and readable_as_stdin(script):
                case.stdin = script
                case.args += ["--script", "-"]
                case.what.append("script on standard input")
            else:
                case.args += ["--script", str(script)]
        return case


# Running ----------------------------------------------------------------------------------
def feed_fifo(path, done):
    """Writes to a FIFO without end once a reader opens it, until the case is over."""
    chunk = b"O-1-10x;" * 8192
    fd = -1
    try:
        while not done.is_set() and fd < 0:
            try:
                fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as e:
                if e.errno != errno.ENXIO:
                    return
                time.sleep(0.02)
        while not done.is_set():
            try:
                os.write(fd, chunk)
            except BlockingIOError:
                time.sleep(0.001)
            except OSError:
                return
    finally:
        if fd >= 0:
            os.close(fd)


def limit_memory(limit_bytes):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return apply


def run_case(binary, case, timeout, memory):
    done = threading.Event()
    feeders = [threading.Thread(target=feed_fifo, args=(p, done), daemon=True)
               for p in case.fifo_streams]
    for f in feeders:
        f.start()
    stdin = open(case.stdin, "rb") if case.stdin else subprocess.DEVNULL
    err_tail = collections.deque(maxlen=64)
    started = time.monotonic()
    try:
        proc = subprocess.Popen([str(binary)] + case.args, stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                cwd=case.folder, preexec_fn=limit_memory(memory),
                                start_new_session=True)
    except OSError as e:
        done.set()
        return {"result": "error", "detail": str(e), "rss_mb": 0, "seconds": 0}
    finally:
        if case.stdin:
            stdin.close()

    def drain():
        for line in iter(lambda: proc.stderr.readline(4096), b""):
            err_tail.append(line)
    reader = threading.Thread(target=drain, daemon=True)
    reader.start()

    status, usage, hung = None, None, False
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid == proc.pid:
            break
        if time.monotonic() - started > timeout:
            hung = True
            os.killpg(proc.pid, signal.SIGKILL)
            _, status, usage = os.wait4(proc.pid, 0)
            break
        time.sleep(0.005)
    proc.returncode = os.waitstatus_to_exitcode(status)
    done.set()
    for f in feeders:
        f.join(timeout=1)
    reader.join(timeout=1)
    seconds = time.monotonic() - started
    rss_mb = usage.ru_maxrss / 1024
    code = "killed" if hung else proc.returncode
    if hung:
        result = "hang"
    elif proc.returncode < 0:
        result = "crash"
    elif proc.returncode not in OK_CODES:
        result = "wrong_exit"
    else:
        result = "ok"
    tail = b"".join(err_tail)[-1500:].decode("utf-8", "replace")
    return {"result": result, "code": code, "rss_mb": rss_mb, "seconds": seconds,
            "stderr": tail}


def keep_case(keep_dir, binary, case, outcome):
    """Copies a failing case's inputs beside a run.sh that repeats it."""
    name = f"{outcome['result']}-{case.command}-{case.number:05d}"
    target = keep_dir / name
    if target.exists():
        shutil.rmtree(target)
    def fifos(folder, names):
        return [n for n in names if stat.S_ISFIFO(os.lstat(os.path.join(folder, n)).st_mode)]
    shutil.copytree(case.folder, target, symlinks=True, ignore=fifos)
    for root, _, _ in os.walk(case.folder):
        for entry in os.listdir(root):
            full = os.path.join(root, entry)
            if stat.S_ISFIFO(os.lstat(full).st_mode):
                relative = os.path.relpath(full, case.folder)
                (target / (relative + ".fifo")).write_text("a FIFO: mkfifo it before running\n")
    args = [a.replace(str(case.folder), "$here") for a in case.args]
    script = ["#!/usr/bin/env bash", f"# {case.describe()}",
              f"# {outcome['result']}: exit {outcome.get('code')}, "
              f"{outcome['seconds']:.1f} s, {outcome['rss_mb']:.0f} MB",
              'here="$(cd "$(dirname "$0")" && pwd)"',
              f'bin="${{1:-{binary}}}"']
    for root, _, names in os.walk(target):
        for n in names:
            if n.endswith(".fifo"):
                rel = os.path.relpath(os.path.join(root, n[:-5]), target)
                script.append(f'[ -p "$here/{rel}" ] || mkfifo "$here/{rel}"')
    line = "(ulimit -v 2097152; timeout 10 \"$bin\" " + " ".join(
        a if a.startswith("$here") else shlex.quote(a) for a in args)
    line = line.replace("$here", '"$here"')
    if case.stdin:
        line += ' < "$here/' + os.path.relpath(case.stdin, case.folder) + '"'
    script.append(line + ")")
    script.append('echo "exit $?"')
    (target / "run.sh").write_text("\n".join(script) + "\n")
    (target / "stderr.txt").write_text(outcome.get("stderr", ""))
    return target


def load_inputs():
    def small(paths):
        return [p.read_bytes() for p in sorted(paths) if p.stat().st_size < 64 * 1024]
    level_folder = ROOT / "data" / "LevelData"
    levels = [p.read_bytes() for p in sorted(level_folder.rglob("LevelData_*.csv"))]
    sim = small((ROOT / "tests" / "scenarios").glob("*/script.json"))
    sim += small((ROOT / "fuzz" / "corpus" / "sim_script").glob("*.json"))
    edit = small((ROOT / "fuzz" / "corpus" / "edit_script").glob("*.json"))
    return levels, sim, edit


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", type=Path, default=ROOT / "build" / "orbalune")
    parser.add_argument("--cases", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--timeout", type=float, default=10.0)
    parser.add_argument("--memory-mb", type=int, default=2048)
    parser.add_argument("--commands", default=",".join(COMMANDS))
    parser.add_argument("--keep", type=Path, default=ROOT / "build" / "mutate-cli")
    parser.add_argument("--keep-each", type=int, default=25,
                        help="failing cases kept per command and kind of failure")
    parser.add_argument("--json", type=Path, help="write the figures and failures as JSON")
    options = parser.parse_args()

    binary = options.binary.resolve()
    if not os.access(binary, os.X_OK):
        sys.exit(f"mutate_cli: {binary} is not an executable")
    commands = [c for c in options.commands.split(",") if c]
    rng = random.Random(options.seed)
    levels, sim, edit = load_inputs()
    generator = Generator(rng, Mutator(rng, levels, sim, edit), ROOT / "data")
    options.keep.mkdir(parents=True, exist_ok=True)
    scratch = Path(tempfile.mkdtemp(prefix="orbalune-mutate-"))

    # Cases are made in order from the seed (the same seed gives the same inputs), run at once.
    stats = {c: collections.Counter() for c in commands}
    peak = collections.defaultdict(float)
    failures = []
    kept_count = collections.Counter()
    lock = threading.Lock()

    def work(case):
        outcome = run_case(binary, case, options.timeout, options.memory_mb * MIB)
        with lock:
            s = stats[case.command]
            s["runs"] += 1
            s[outcome["result"]] += 1
            s[f"exit {outcome.get('code')}"] += 1
            peak[case.command] = max(peak[case.command], outcome["rss_mb"])
            if outcome["result"] != "ok":
                kind = (case.command, outcome["result"])
                kept_count[kind] += 1
                kept = (keep_case(options.keep, binary, case, outcome)
                        if kept_count[kind] <= options.keep_each else "(not kept)")
                failures.append({"case": case.describe(), "result": outcome["result"],
                                 "code": outcome.get("code"),
                                 "seconds": round(outcome["seconds"], 1),
                                 "rss_mb": round(outcome["rss_mb"]), "kept": str(kept),
                                 "stderr": outcome.get("stderr", "")[-300:]})
                print(f"  {outcome['result']:10} {case.describe()[:110]} -> {kept}", flush=True)
        shutil.rmtree(case.folder, ignore_errors=True)

    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=options.jobs) as pool:
        futures = []
        for number in range(options.cases):
            folder = scratch / f"case{number:05d}"
            folder.mkdir()
            case = generator.make(number, commands[number % len(commands)], folder)
            futures.append(pool.submit(work, case))
            # Inputs are written as they are made: keep only a few jobs' worth on disk.
            while sum(not f.done() for f in futures) > options.jobs * 4:
                time.sleep(0.01)
        for f in futures:
            f.result()
    shutil.rmtree(scratch, ignore_errors=True)
    elapsed = time.monotonic() - started

    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(f"\n{binary}: {options.cases} cases, seed {options.seed}, {elapsed:.0f} s")
    print(f"{'command':10} {'runs':>6} {'crash':>6} {'hang':>6} {'wrong':>6} {'peak MB':>8}  exits")
    for c in commands:
        s = stats[c]
        exits = " ".join(f"{k.split()[1]}:{v}" for k, v in sorted(s.items())
                         if k.startswith("exit "))
        print(f"{c:10} {s['runs']:6} {s['crash']:6} {s['hang']:6} {s['wrong_exit']:6} "
              f"{peak[c]:8.0f}  {exits}")
    print(f"all children: peak rss {children.ru_maxrss / 1024:.0f} MB "
          f"(resource.getrusage(RUSAGE_CHILDREN))")
    if options.json:
        options.json.write_text(json.dumps({
            "binary": str(binary), "cases": options.cases, "seed": options.seed,
            "seconds": round(elapsed), "commands": {
                c: dict(stats[c], peak_rss_mb=round(peak[c])) for c in commands},
            "failures": failures}, indent=1))
    bad = sum(stats[c]["crash"] + stats[c]["hang"] + stats[c]["wrong_exit"] for c in commands)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
