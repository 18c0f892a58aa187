"""A scratch copy of the data folder in which the generator's drafts are played the way the
shipped campaign is: each draft under its own level number, beside the levels already made,
with the level summary rebuilt from the files before every run of the bot. Mystery bubbles
resolve from the summary's row of their level, so a draft played from a loose folder of files
(where the row is another level's, or missing) tunes to a board the game never shows."""

import json
import os
import shutil
import subprocess
import sys
import tempfile


class Playground:
    def __init__(self, binary, data_dir):
        self.binary = binary
        self.work = tempfile.mkdtemp(prefix="levelgen-data-")
        self.root = os.path.join(self.work, "data")
        self.levels = os.path.join(self.root, "LevelData")
        os.makedirs(self.levels)
        source = os.path.abspath(data_dir)
        for name in os.listdir(source):
            if name != "LevelData":
                os.symlink(os.path.join(source, name), os.path.join(self.root, name))
        shipped = os.path.join(source, "LevelData")
        for name in os.listdir(shipped):
            if name.startswith("LevelData_"):
                os.symlink(os.path.join(shipped, name), os.path.join(self.levels, name))

    def put(self, level, text):
        path = os.path.join(self.levels, f"LevelData_{level}.csv")
        # A shipped level is a link: replace the link, never write through it.
        if os.path.lexists(path):
            os.remove(path)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    def count(self):
        n = 0
        while os.path.exists(os.path.join(self.levels, f"LevelData_{n + 1}.csv")):
            n += 1
        return n

    def _summary(self):
        for name in os.listdir(self.levels):
            if name.startswith("LevelSummary_"):
                os.remove(os.path.join(self.levels, name))
        subprocess.run([self.binary, "summary", self.levels, "--release", str(self.count())],
                       check=True, capture_output=True)

    def play(self, levels, runs, seeds, jobs):
        """The bot's JSON result of each of `levels` (numbers), in that order."""
        if not levels:
            return []
        self._summary()
        wanted = sorted(set(levels))
        if wanted[-1] > self.count():
            sys.exit(f"levelgen: level {wanted[-1]} is past the last level file "
                     f"({self.count()}) of {self.levels}")
        spans = []
        for n in wanted:
            if spans and spans[-1][1] == n - 1:
                spans[-1][1] = n
            else:
                spans.append([n, n])
        results = {}
        for a, b in spans:
            command = [self.binary, "--data", self.root, "bot", "--levels", f"{a}-{b}",
                       "--runs", str(runs), "--seeds", seeds, "--json", "--jobs", str(jobs)]
            out = subprocess.run(command, check=False, capture_output=True, text=True)
            for line in out.stdout.splitlines():
                if line.startswith("{"):
                    row = json.loads(line)
                    results[row["level"]] = row
            missing = [n for n in range(a, b + 1) if n not in results]
            if missing:
                sys.exit(f"levelgen: the bot gave no result for levels {missing}: "
                         f"{' '.join(command)}\n{out.stderr[-2000:]}")
        return [results[n] for n in levels]

    def close(self):
        shutil.rmtree(self.work)
