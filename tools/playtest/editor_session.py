#!/usr/bin/env python3
"""Plays the level editor in its real window with the mouse and the keyboard, as a designer would.

    tools/playtest/editor_session.py --binary build/orbalune --display :21 --xvfb --out DIR
                                     [--docs docs/screenshots]

Works on a throwaway copy of data/ and a throwaway profile. The editor, started with
ORBALUNE_PLAYTEST_PROBE, writes its state a few times a second (the level, the open window, the
log line, the tool, the palette, the values, the undo counts, every widget with its rect, the
cells in view); during test play the game's own probe writes the same file. Every step clicks or
types through xdotool, takes a picture of the window into --out and checks through the probe (and
the files the editor writes) that it happened, failing loudly when it did not:

 a. an empty level (61): the "no saved level data" message; 21 x 90 typed in the size fields
    (Tab, Enter), then the 11 x 90 preset and Apply size (and the question the first brings)
 b. a level made with every tool: pen strokes, brush points, a bucket fill, a line, the eyedropper
    (Shift + click) and the Copy tool, a two-colour bubble, a chain, a counter set with Up/Down,
    a right-button erase; a press from a panel that paints nothing, the wheel; the value fields
    typed with Tab between them, a booster, a reward item, the difficulty, the shot queue
    (colours and Delete); the help window
 c. Save: the green message, the file, `validate` and `level` on it
 d. Load by the level field: the same grid; level 10 loaded (another grid size)
 e. a change and Right: the save question, No; Left back without a question; again with Yes
 f. Insert 2 columns, Ctrl+Z, Ctrl+Y, the Undo and Redo buttons, Ctrl+Shift+Z, Alt+Right
 g. Test play with an unsaved change: the question, the game's start window, Play, two shots,
    Escape back to the same level with the same unsaved change; Ctrl+S
 h. autosave after 30 s beside the level (the level untouched), SIGKILL, the recovery window on
    the next start, Restore; then the working and the release summary, Copy to resources
 i. a grid operation's message and a refused one in the landscape window, a portrait one
    (900 x 1600), a tiny one (800 x 450) and in German; a quit on an unsaved change, the
    recovery window at the next start, Discard

With --docs the pictures the editor guide shows are copied there under their names.
"""

import argparse
import json
import math
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

EMPTY_LEVEL = 61
ENGLISH = 1
GERMAN = 6
RED, YELLOW, GREEN, CYAN, BLUE, PINK = range(6)
# The side of the grid operations: 0 left, 1 right, 2 top, 3 bottom.
LEFT, RIGHT, TOP, BOTTOM = range(4)
# The pictures the editor guide shows, by the step that takes them.
DOC_PICTURES = {
    "d2_level10": "editor_level.png",
    "b5_two_colour_bubble": "editor_palette.png",
    "i1_grid_message": "editor_grid_message.png",
    "e1_save_question": "editor_save_question.png",
    "g2_test_play_start": "editor_test_play.png",
    "h2_recover": "editor_recover.png",
    "i3_portrait_grid_message": "editor_portrait.png",
}
DOC_PICTURE_BYTES = 600 * 1024
# The Play button of a level's start window on the game's map (the start popup's is PlayButton).
MISSION_PLAY = "MissionWindow/Panel/PlayButton"


class SessionError(RuntimeError):
    pass


def decode(code):
    """A cell code (as "O02-142") as (on, base special, overlay, colour, second colour)."""
    second = code[6]
    return (code[0] == "O", int(code[1:3]), int(code[3:5]), int(code[5]),
            -1 if second == "x" else int(second))


class Editor:
    """One run of `orbalune editor` in the window, seen through its probe and xdotool."""

    def __init__(self, session, level):
        self.s = session
        self.level = level
        self.env = dict(os.environ, DISPLAY=session.args.display,
                        ORBALUNE_PLAYTEST_PROBE=session.probe_file, SDL_AUDIODRIVER="dummy")
        if os.path.exists(session.probe_file):
            os.remove(session.probe_file)
        log = open(os.path.join(session.work, "editor.out"), "ab")
        self.process = subprocess.Popen(
            [session.binary, "--data", session.data, "--profile", session.profile, "editor",
             "--level", str(level)], env=self.env, stdout=log, stderr=log)
        log.close()
        self.id = None
        deadline = time.time() + 20
        while time.time() < deadline and self.id is None:
            if self.process.poll() is not None:
                raise SessionError("the editor quit at start (rc %d)" % self.process.returncode)
            found = self.xdo("search", "--pid", str(self.process.pid)).split()
            if found:
                self.id = found[-1]
            time.sleep(0.1)
        if self.id is None:
            raise SessionError("no editor window")
        self.xdo("windowmove", self.id, "0", "0")
        self.geometry()

    # --- X ---
    def xdo(self, *args):
        out = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return out.stdout.strip()

    def geometry(self):
        out = self.xdo("getwindowgeometry", "--shell", self.id)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        self.x, self.y = int(values.get("X", 0)), int(values.get("Y", 0))
        self.width, self.height = int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))
        return self.width, self.height

    def resize(self, width, height):
        self.xdo("windowsize", self.id, str(width), str(height))
        self.xdo("windowmove", self.id, "0", "0")
        self.wait(lambda p: p["screen"] == [width, height], "the window at %dx%d" % (width, height))
        self.geometry()

    def capture(self, path):
        subprocess.run(["import", "-window", self.id, path], env=self.env, check=True,
                       capture_output=True)

    # --- the probe ---
    def state(self):
        deadline = time.time() + 5
        while time.time() < deadline:
            try:
                with open(self.s.probe_file, encoding="utf-8") as f:
                    return json.load(f)
            except (OSError, ValueError):
                time.sleep(0.05)
        raise SessionError("no probe state")

    def editor_state(self):
        """The editor's own state (not the game's during test play)."""
        state = self.state()
        return state if state.get("scene") == "editor" else None

    def wait(self, test, what, timeout=10.0, editor=True):
        deadline = time.time() + timeout
        state = None
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise SessionError("the editor quit (rc %d) waiting for %s" %
                                   (self.process.returncode, what))
            state = self.editor_state() if editor else self.state()
            if state is not None and test(state):
                return state
            time.sleep(0.1)
        raise SessionError("waited in vain for " + what)

    def fresh(self, writes=2):
        """A state written at least `writes` probe writes after now: what follows an action."""
        start = self.wait(lambda p: True, "a probe state")["frame"]
        return self.wait(lambda p: p["frame"] >= start + 6 * writes, "a fresh probe state")

    def settled(self):
        """The editor started, no grid building, nothing loading."""
        return self.wait(lambda p: p["started"] and not p["busy"] and not p["gridBuilding"],
                         "the editor to settle", timeout=30)

    # --- where things are ---
    def widget(self, name, state=None):
        state = state or self.editor_state() or self.wait(lambda p: True, "the editor")
        for w in state["widgets"]:
            if w["name"] == name:
                return w
        raise SessionError("no widget %s shown" % name)

    def widgets_under(self, prefix, state=None):
        state = state or self.wait(lambda p: True, "the editor")
        found = [w for w in state["widgets"] if w["name"].startswith(prefix)]
        return sorted(found, key=lambda w: (w["y"], w["x"]))

    def to_screen(self, px, py, state):
        """Probe pixels (top-left origin) to the X screen."""
        sw, sh = state["screen"]
        fx = self.width / sw if sw else 1.0
        fy = self.height / sh if sh else 1.0
        return int(round(self.x + px * fx)), int(round(self.y + py * fy))

    def centre(self, w, state):
        return self.to_screen(w["x"] + w["w"] / 2, w["y"] + w["h"] / 2, state)

    def cell(self, n, state=None):
        state = state or self.wait(lambda p: True, "the editor")
        for number, x, y in state["cells"]:
            if number == n:
                return self.to_screen(x, y, state)
        raise SessionError("cell %d is not in view" % n)

    # --- the mouse and the keys ---
    def move(self, point):
        self.xdo("mousemove", str(point[0]), str(point[1]))

    def click_point(self, point, button=1, settle=0.15):
        self.move(point)
        time.sleep(0.05)
        self.xdo("click", str(button))
        time.sleep(settle)

    def click(self, name, settle=0.2):
        state = self.wait(lambda p: True, "the editor")
        w = self.widget(name, state)
        if not w["usable"]:
            raise SessionError("%s cannot be used now" % name)
        self.click_point(self.centre(w, state), settle=settle)
        return w

    def drag(self, points, button=1, step=0.04, cells=None):
        """Presses at the first point, moves through the others and lets go at the last. With
        `cells` (the cell under each point) every point is held until the editor has seen the
        pointer on its cell: a stroke paints the cells the pointer is on at a frame, so a mouse
        faster than the frames would leave gaps."""
        def reach(i):
            if cells is not None:
                self.wait(lambda p: p["pointerCell"] == cells[i], "the pointer on cell %d" %
                          cells[i], timeout=3)
        self.move(points[0])
        time.sleep(0.05)
        reach(0)
        self.xdo("mousedown", str(button))
        for i, p in enumerate(points[1:], 1):
            time.sleep(step)
            self.move(p)
            reach(i)
        time.sleep(0.1)
        self.xdo("mouseup", str(button))
        time.sleep(0.15)

    def stroke(self, cells, button=1, step=0.04):
        state = self.wait(lambda p: True, "the editor")
        self.drag([self.cell(n, state) for n in cells], button, step, cells)

    def key(self, *names):
        """Presses keys; "ctrl+z" holds Ctrl a moment around the Z, as a hand does (the editor
        reads the modifiers held at the frame the key comes in)."""
        for name in names:
            *modifiers, last = name.split("+")
            for m in modifiers:
                self.xdo("keydown", m)
            if modifiers:
                time.sleep(0.1)
            self.xdo("key", last)
            if modifiers:
                time.sleep(0.1)
            for m in reversed(modifiers):
                self.xdo("keyup", m)
            time.sleep(0.06)

    def type_into(self, name, text):
        """Clicks a text field, takes out what it holds and types `text`."""
        w = self.click(name)
        for _ in range(len(w.get("text", "")) + 2):
            self.xdo("key", "BackSpace")
        self.xdo("type", "--delay", "40", text)

    def leave_fields(self):
        """Takes the keyboard focus off any text field (a click on an empty spot of the bar)."""
        state = self.wait(lambda p: True, "the editor")
        bar = self.widget("TopBar/Help", state)
        self.click_point(self.to_screen(bar["x"] + bar["w"] + 40, bar["y"] + bar["h"] / 2, state))
        self.wait(lambda p: p["focused"] == "", "no field focused")

    def pointer_away(self):
        """The pointer on the log bar, where no hover text shows, before a picture."""
        state = self.wait(lambda p: True, "the editor")
        area = state["gridArea"]
        self.move(self.to_screen(area["x"] + area["w"] / 2, state["screen"][1] - 6, state))
        time.sleep(0.2)

    def popup_button(self, popup, index):
        """The index-th button of a question window, left to right."""
        buttons = [w for w in self.widgets_under("Popups/" + popup + "/") if w["kind"] == "button"]
        if len(buttons) <= index:
            raise SessionError("the %s window has no button %d" % (popup, index))
        return buttons[index]["name"]

    # --- the end ---
    def close(self):
        """Quits the editor as the window's close does (SDL turns SIGTERM into the same quit
        event; xdotool's windowclose would pull the window away under the renderer)."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.terminate()
                self.process.wait(timeout=5)
        return self.process.returncode

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=5)


class Session:
    def __init__(self, args):
        self.args = args
        self.binary = os.path.abspath(args.binary)
        self.work = tempfile.mkdtemp(prefix="orbalune_editor_session_")
        self.data = os.path.join(self.work, "data")
        shutil.copytree(args.data, self.data)
        self.profile = os.path.join(self.work, "profile")
        os.makedirs(self.profile)
        self.probe_file = os.path.join(self.work, "probe.json")
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        for name in os.listdir(self.out):
            if name.startswith("editor_") and name.endswith(".png"):
                os.remove(os.path.join(self.out, name))
        self.editor = None
        self.pictures = {}
        self.results = []
        self.set_language(ENGLISH)

    # --- files ---
    def level_file(self, level):
        return os.path.join(self.data, "LevelData", "LevelData_%d.csv" % level)

    def set_language(self, language):
        """The language the editor reads from the player's store at its start."""
        db = sqlite3.connect(os.path.join(self.profile, "orbalune.prefs.sqlite"))
        try:
            db.execute("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, "
                       "type TEXT NOT NULL, value) WITHOUT ROWID")
            for key, kind, value in (("LANGUAGE", "int", language),
                                     ("IS_SET_LANGUAGE", "flag", 1)):
                db.execute("INSERT INTO preferences (key, type, value) VALUES (?, ?, ?) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                           "value = excluded.value", (key, kind, value))
            db.commit()
        finally:
            db.close()

    def program(self, *args):
        out = subprocess.run([self.binary, *args], capture_output=True, text=True,
                             env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
        return out.returncode, out.stdout + out.stderr

    def saved_codes(self, level):
        """The filled cells of a level file as `orbalune level` reads them."""
        rc, text = self.program("level", self.level_file(level))
        self.check(rc == 0, "`orbalune level` reads LevelData_%d.csv" % level)
        level_json = json.loads(text)
        codes = {i: c["code"] for i, c in enumerate(level_json["cells"]) if c["present"]}
        return level_json, codes

    # --- reporting ---
    def note(self, text):
        self.results.append(text)
        print(text, flush=True)

    def check(self, ok, what):
        self.note(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            raise SessionError(what)

    def shot(self, name):
        path = os.path.join(self.out, "editor_%s.png" % name)
        self.editor.capture(path)
        self.pictures[name] = path
        self.note("  picture " + path)

    @staticmethod
    def codes(state):
        return {n: code for n, code in state["codes"]}

    def start(self, level):
        self.editor = Editor(self, level)
        state = self.editor.settled()
        self.note("editor on level %d, window %dx%d" % (level, self.editor.width,
                                                         self.editor.height))
        return state

    # ------------------------------------------------------------------ a
    def empty_level(self):
        e = self.editor
        state = e.wait(lambda p: p["level"] == EMPTY_LEVEL and p["log"]["text"] != "",
                       "the first message")
        self.check(state["log"]["text"] == "There is no saved level data." and
                   state["log"]["color"] == "yellow",
                   "a level without a file says so: %r" % state["log"]["text"])
        self.check(state["cellCount"] == 11 * 90 and not state["codes"],
                   "it shows an empty 11 x 90 grid to paint on")
        self.check(not state["levelEdit"] and state["popup"] == "none", "nothing to save yet")
        self.shot("a1_empty_level")

        # 21 x 90 typed: the width, Tab to the height, Enter applies.
        e.type_into("Right/GridTools/GridWidth", "21")
        e.key("Tab")
        e.wait(lambda p: p["focused"] == "GridHeight", "Tab from the width to the height")
        for _ in range(4):
            e.xdo("key", "BackSpace")
        e.xdo("type", "--delay", "40", "90")
        e.key("Return")
        state = e.wait(lambda p: p["gridSizeX"] == 21 and not p["busy"] and
                       p["cellCount"] == 21 * 90 and p["presets"][1], "a 21 x 90 grid",
                       timeout=20)
        self.check(state["gridFields"] == ["21", "90"],
                   "21, Tab, 90, Enter: a 21 x 90 grid (%d cells), its preset lit" %
                   state["cellCount"])
        self.shot("a2_typed_21x90")
        e.click("Right/GridTools/Preset_0")
        state = e.wait(lambda p: p["gridFields"] == ["11", "90"] and p["presets"][0],
                       "the 11 x 90 preset in the size fields")
        self.check(state["gridSizeX"] == 21, "a preset only fills the size fields")
        e.click("Right/GridTools/GridApply")
        # The new size is itself a change: the editor asks before it builds another grid.
        e.wait(lambda p: p["popup"] == "grid", "the grid question")
        self.check(True, "another size with the first one unsaved asks first")
        self.shot("a3_grid_question")
        e.click(e.popup_button("GridQuestion", 0))
        state = e.wait(lambda p: p["gridSizeX"] == 11 and p["cellCount"] == 11 * 90 and
                       not p["busy"] and p["popup"] == "none", "an 11 x 90 grid", timeout=20)
        self.check(state["gridSizeY"] == 90, "Yes: the 11 x 90 preset applied")
        self.shot("a4_preset_11x90")

    # ------------------------------------------------------------------ b
    def make_level(self):
        e = self.editor
        w = 11

        # Pen: a stroke across the top row, in red.
        e.click("Left/Palette/Color0_%d" % RED)
        e.click("Left/Palette/Tool_Pen")
        state = e.wait(lambda p: p["tool"] == "pen" and p["palette"]["colour0"] == RED,
                       "the red pen")
        base = state["undo"]
        e.stroke(list(range(0, w)))
        state = e.wait(lambda p: all(n in self.codes(p) for n in range(w)), "the top row painted")
        codes = self.codes(state)
        self.check(all(decode(codes[n])[3] == RED for n in range(w)) and state["levelEdit"],
                   "a pen stroke painted the 11 cells of the top row red")
        self.check(state["undo"] == base + 1, "the stroke is one undo step")
        # A second stroke, zigzag over rows 1 and 2.
        e.click("Left/Palette/Color0_%d" % CYAN)
        zigzag = [11, 22, 12, 23, 13, 24, 14]
        e.stroke(zigzag)
        state = e.wait(lambda p: all(n in self.codes(p) for n in zigzag), "the zigzag painted")
        self.check(state["undo"] == base + 2, "a second stroke (7 cells, cyan): two undo steps")
        self.shot("b1_pen_strokes")
        # A press on a panel dragged onto the grid paints nothing.
        painted = self.codes(state)
        panel = e.widget("Left/Palette/Tool_Copy", state)
        from_panel = e.to_screen(panel["x"] + panel["w"] / 2, panel["y"] + panel["h"] + 40, state)
        e.drag([from_panel] + [e.cell(n, state) for n in (3 * w + 2, 3 * w + 5, 3 * w + 8)])
        state = e.fresh()
        self.check(self.codes(state) == painted and state["undo"] == base + 2,
                   "a press that starts over a panel paints nothing on the grid")
        # The wheel scrolls down and back up.
        top = dict((n, y) for n, _, y in state["cells"])[0]
        area = state["gridArea"]
        middle = e.to_screen(area["x"] + area["w"] / 2, area["y"] + area["h"] / 2, state)
        e.move(middle)
        for _ in range(3):
            e.xdo("click", "5")
            time.sleep(0.05)
        state = e.fresh()
        moved = dict((n, y) for n, _, y in state["cells"]).get(0)
        self.check(moved is None or moved < top - 50, "the wheel scrolls the grid down")
        for _ in range(4):
            e.xdo("click", "4")
            time.sleep(0.05)
        state = e.fresh()
        self.check(abs(dict((n, y) for n, _, y in state["cells"])[0] - top) < 1,
                   "and back up to the top")

        # Brush points: the centre and its left and right neighbours, in yellow.
        e.click("Left/Palette/Point_8")
        e.click("Left/Palette/Point_9")
        e.click("Left/Palette/Color0_%d" % YELLOW)
        state = e.wait(lambda p: p["brushPoints"] == 3, "three brush points on")
        centre = 4 * w + 5
        e.click_point(e.cell(centre, state))
        state = e.wait(lambda p: all(n in self.codes(p) for n in (centre - 1, centre,
                                                                    centre + 1)),
                       "three cells painted at once")
        self.check(all(decode(self.codes(state)[n])[3] == YELLOW
                       for n in (centre - 1, centre, centre + 1)),
                   "one click with three brush points paints three cells")
        self.shot("b2_brush_points")

        # Bucket (W): the red top row becomes green.
        e.key("w")
        state = e.wait(lambda p: p["tool"] == "bucket" and p["brushPoints"] == 1,
                       "the bucket, back to one brush point")
        e.click("Left/Palette/Color0_%d" % GREEN)
        e.click_point(e.cell(5))
        state = e.wait(lambda p: all(decode(self.codes(p)[n])[3] == GREEN for n in range(w)),
                       "the top row filled green")
        self.check(decode(self.codes(state)[11])[3] == CYAN,
                   "the bucket filled the red region only (the cyan cells kept)")
        self.shot("b3_bucket")

        # Line (E): press on row 6, drag, release further along it.
        e.key("e")
        e.wait(lambda p: p["tool"] == "line", "the line tool")
        e.click("Left/Palette/Color0_%d" % BLUE)
        start, end = 6 * w + 1, 6 * w + 9
        e.stroke([start, start + 3, start + 6, end], step=0.08)
        line = list(range(start, end + 1))
        state = e.wait(lambda p: all(n in self.codes(p) for n in line), "the line painted")
        self.check(all(decode(self.codes(state)[n])[3] == BLUE for n in line),
                   "a line from cell %d to %d paints both ends and the 7 between" % (start, end))
        self.shot("b4_line")

        # The eyedropper (Shift + click) with the pen, then the Copy tool.
        e.key("q")
        e.wait(lambda p: p["tool"] == "pen", "the pen (Q)")
        point = e.cell(centre)
        e.move(point)
        e.xdo("keydown", "shift")
        time.sleep(0.1)
        e.xdo("click", "1")
        time.sleep(0.15)
        e.xdo("keyup", "shift")
        state = e.wait(lambda p: p["palette"]["colour0"] == YELLOW, "the yellow cell picked")
        self.check(decode(self.codes(state)[centre])[3] == YELLOW and state["undo"] == base + 5,
                   "Shift + click picks the cell's colour and paints nothing")
        e.click("Left/Palette/Tool_Copy")
        e.wait(lambda p: p["tool"] == "copy", "the copy tool")
        e.click_point(e.cell(start + 2))
        state = e.wait(lambda p: p["palette"]["colour0"] == BLUE, "the blue cell copied")
        self.check(state["undo"] == base + 5, "the Copy tool copies the cell into the palette")

        # A two-colour bubble: pink with a second colour of green.
        e.click("Left/Palette/Tool_Pen")
        e.click("Left/Palette/Color0_%d" % PINK)
        e.click("Left/Palette/Below/Special0_3")
        state = e.wait(lambda p: p["palette"]["secondColourShown"], "the second colour box")
        e.click("Left/Palette/SecondColour/Color1_%d" % GREEN)
        state = e.wait(lambda p: p["palette"]["colour1"] == GREEN, "the second colour green")
        pink = e.widget("Left/Palette/SecondColour/Color1_%d" % PINK, state)
        self.check(not pink["usable"], "the second colour cannot be the first (pink is locked)")
        self.shot("b5_two_colour_bubble")
        duet = 8 * w + 4
        e.click_point(e.cell(duet))
        state = e.wait(lambda p: duet in self.codes(p), "the two-colour bubble painted")
        on, base, _, first, second = decode(self.codes(state)[duet])
        self.check(base == state["palette"]["special0"] and first == PINK and second == GREEN,
                   "a two-colour bubble painted: %s" % self.codes(state)[duet])

        # A black hole takes no overlay: the overlay box hides.
        e.click("Left/Palette/Below/Special0_4")
        e.wait(lambda p: not p["palette"]["overlayShown"] and
               not p["palette"]["secondColourShown"], "the overlay box hidden")
        self.check(True, "a black hole hides the overlay box (and the second colour)")

        # An overlay: a chain on plain red bubbles.
        e.click("Left/Palette/Below/Special0_0")
        e.click("Left/Palette/Color0_%d" % RED)
        e.click("Left/Palette/Below/Overlay/Special1_1")
        state = e.wait(lambda p: p["palette"]["special1Toggle"] == 1, "the chain overlay")
        chains = [10 * w + 3, 10 * w + 4, 10 * w + 5]
        e.stroke(chains)
        state = e.wait(lambda p: all(n in self.codes(p) for n in chains), "the chains painted")
        self.check(all(decode(self.codes(state)[n])[2] == state["palette"]["special1"]
                       for n in chains), "three chained bubbles painted")

        # A counter bubble: the count set with the keys, then the + button.
        e.click("Left/Palette/Below/Overlay/Special1_6")
        state = e.wait(lambda p: p["palette"]["special1Toggle"] == 6, "the counter")
        e.leave_fields()
        e.key("Up", "Up", "Up", "Down")
        state = e.wait(lambda p: p["palette"]["count"] == 3, "the count at 3 (Up x3, Down)")
        e.click("Left/Palette/Below/Overlay/CountUp")
        state = e.wait(lambda p: p["palette"]["count"] == 4, "the count at 4 (+)")
        self.check(True, "Up/Down and + set the counter to 4")
        counter = 12 * w + 5
        e.click_point(e.cell(counter, state))
        state = e.wait(lambda p: counter in self.codes(p), "the counter painted")
        self.check(decode(self.codes(state)[counter])[2] == state["palette"]["special1"],
                   "a counter bubble painted: %s" % self.codes(state)[counter])
        e.click("Left/Palette/Below/Overlay/Special1_0")

        # The right button erases.
        e.click_point(e.cell(start + 4), button=3)
        state = e.wait(lambda p: start + 4 not in self.codes(p), "the cell erased")
        self.check(start + 3 in self.codes(state), "a right click erases one cell")
        self.shot("b6_specials")

        # The values, typed, Tab between the fields.
        e.type_into("Right/Values/Value_1", "35")
        for text in ("1000", "2000", "3000", "4000", "0", "5", "1", "0", "0", "0"):
            e.key("Tab")
            time.sleep(0.1)
            e.xdo("type", "--delay", "40", text)
        e.key("Return")
        want = [str(EMPTY_LEVEL), "35", "1000", "2000", "3000", "4000", "0", "5", "1", "0", "0",
                "0"]
        state = e.wait(lambda p: p["values"]["fields"] == want, "the values typed", timeout=5)
        self.check(True, "the value fields typed with Tab between: %s" % ",".join(want))
        e.leave_fields()
        e.click("Right/Values/Booster_1")
        e.click("Right/Values/Reward_0")
        e.click("Right/Values/Difficulty_2")
        state = e.wait(lambda p: p["values"]["item"] == "OXOOO" and
                       p["values"]["rewardItem"] == "x1000" and p["values"]["difficulty"] == 2,
                       "a booster off, a reward item on, difficulty 2")
        self.check(True, "ITEM %s, REWARD_ITEM %s, difficulty 2" % (
            state["values"]["item"], state["values"]["rewardItem"]))
        for colour in (RED, GREEN, BLUE, YELLOW):
            e.click("Right/Values/QueueAdd_%d" % colour)
        e.wait(lambda p: p["values"]["queue"] == [RED, GREEN, BLUE, YELLOW], "four in the queue")
        e.click("Right/Values/QueueDelete")
        state = e.wait(lambda p: p["values"]["queue"] == [RED, GREEN, BLUE], "Delete the last")
        self.check(state["problems"]["refused"] == 0,
                   "the shot queue is red, green, blue; nothing a save would refuse")
        self.shot("b7_values")

        e.click("TopBar/Help")
        e.wait(lambda p: p["popup"] == "help", "the help window")
        self.shot("b8_help")
        e.key("Escape")
        e.wait(lambda p: p["popup"] == "none", "Escape closes the help window")
        self.check(True, "the help window opens and Escape closes it")

    # ------------------------------------------------------------------ c
    def save(self):
        e = self.editor
        before = e.wait(lambda p: True, "the editor")
        e.click("TopBar/Save")
        state = e.wait(lambda p: p["log"]["color"] == "green" and not p["levelEdit"],
                       "the saved message")
        self.check(state["log"]["text"] == "Level %d saved!" % EMPTY_LEVEL and
                   state["labelColor"] == "green", "Save: %r in green" % state["log"]["text"])
        self.shot("c1_saved")
        path = self.level_file(EMPTY_LEVEL)
        self.check(os.path.isfile(path), "the file %s exists" % path)
        rc, text = self.program("validate", path)
        self.check(rc == 0 and "no problems" in text, "validate: " + text.strip())
        level_json, codes = self.saved_codes(EMPTY_LEVEL)
        self.check(codes == self.codes(before),
                   "`orbalune level` shows the grid: %d cells as drawn" % len(codes))
        self.check(level_json["BUBBLE_COUNT"] == 35 and level_json["ITEM"] == "OXOOO" and
                   level_json["REWARD_ITEM"] == "x1000" and level_json["LEVEL_DIFFICULTY"] == 2 and
                   level_json["BUBBLE_COLOR"] == "x024" and level_json["STAR_MAX"] == 4000,
                   "the values are in the file")
        self.saved = codes

    # ------------------------------------------------------------------ d
    def reload(self):
        e = self.editor
        e.type_into("TopBar/TargetLevel", str(EMPTY_LEVEL))
        mark = e.wait(lambda p: True, "the editor")["log"]["serial"]
        e.click("TopBar/Load")
        state = e.wait(lambda p: p["log"]["serial"] > mark and p["log"]["color"] == "green",
                       "the loaded message")
        self.check(state["log"]["text"].startswith("Level %d loaded!" % EMPTY_LEVEL),
                   "Load: %r" % state["log"]["text"].replace("\n", " / "))
        self.check(self.codes(state) == self.saved and not state["levelEdit"] and
                   state["labelColor"] == "white", "the same grid shows, clean")
        self.shot("d1_reloaded")

        e.type_into("TopBar/TargetLevel", "10")
        e.key("Return")
        state = e.wait(lambda p: p["level"] == 10 and p["gridSizeX"] == 21 and
                       p["cellCount"] == 21 * 90 and not p["busy"], "level 10", timeout=20)
        level_json, codes = self.saved_codes(10)
        state = e.fresh()
        self.check(self.codes(state) == codes, "Enter in the level field loads level 10 (21 x 90)")
        self.shot("d2_level10")
        e.type_into("TopBar/TargetLevel", str(EMPTY_LEVEL))
        e.key("Return")
        state = e.wait(lambda p: p["level"] == EMPTY_LEVEL and p["cellCount"] == 11 * 90 and
                       not p["busy"], "level %d again" % EMPTY_LEVEL, timeout=20)
        e.leave_fields()

    # ------------------------------------------------------------------ e
    def paint(self, n, colour=RED):
        e = self.editor
        e.click("Left/Palette/Color0_%d" % colour)
        e.click("Left/Palette/Tool_Pen")
        state = e.wait(lambda p: p["palette"]["colour0"] == colour and p["tool"] == "pen",
                       "the pen")
        e.click_point(e.cell(n, state))
        return e.wait(lambda p: n in self.codes(p) and p["levelEdit"], "cell %d painted" % n)

    def save_question(self):
        e = self.editor
        cell = 14 * 11 + 5
        self.paint(cell)
        e.leave_fields()
        e.key("Right")
        e.wait(lambda p: p["popup"] == "save", "the save question")
        self.check(True, "a change and Right: the save question")
        self.shot("e1_save_question")
        e.click(e.popup_button("SaveQuestion", 1))
        state = e.wait(lambda p: p["level"] == EMPTY_LEVEL + 1 and p["popup"] == "none" and
                       not p["busy"], "the next level")
        self.check(not state["codes"], "No: on level %d (empty)" % (EMPTY_LEVEL + 1))
        self.shot("e2_next_level")
        e.key("Left")
        state = e.wait(lambda p: p["level"] == EMPTY_LEVEL and not p["busy"], "back on 61")
        state = e.fresh()
        self.check(state["popup"] == "none" and self.codes(state) == self.saved,
                   "Left without changes: no question; level 61 as saved (the change dropped)")
        self.shot("e3_back_without_question")

        self.paint(cell, BLUE)
        e.leave_fields()
        e.key("Right")
        e.wait(lambda p: p["popup"] == "save", "the save question again")
        e.click(e.popup_button("SaveQuestion", 0))
        state = e.wait(lambda p: p["level"] == EMPTY_LEVEL + 1 and p["popup"] == "none" and
                       not p["busy"], "the next level after Yes")
        _, codes = self.saved_codes(EMPTY_LEVEL)
        self.check(cell in codes and decode(codes[cell])[3] == BLUE,
                   "Yes: saved (the new cell in the file) and on level %d" % (EMPTY_LEVEL + 1))
        e.key("Left")
        state = e.wait(lambda p: p["level"] == EMPTY_LEVEL and not p["busy"], "back on 61")
        self.check(self.codes(state) == codes, "back on level 61 with the saved change")
        self.saved = codes

    # ------------------------------------------------------------------ f
    def undo_redo(self):
        e = self.editor
        before = e.fresh()
        e.click("Right/GridTools/Insert_%d" % LEFT)
        state = e.wait(lambda p: p["gridSizeX"] == 13, "the grid 13 wide")
        self.check(state["log"]["text"] == "Size changed: 13 x 90" and
                   state["log"]["color"] == "green", "Insert 2 columns left: %r" %
                   state["log"]["text"])
        moved = {(n // 11) * 13 + n % 11 + 2: c for n, c in self.saved.items()}
        self.check(self.codes(state) == moved, "every cell moved two columns right")
        e.leave_fields()
        e.key("ctrl+z")
        state = e.wait(lambda p: p["gridSizeX"] == 11, "Ctrl+Z: 11 wide")
        self.check(self.codes(state) == self.saved and not state["levelEdit"],
                   "Ctrl+Z: back to 11 x 90 as saved (the label clean)")
        e.key("ctrl+y")
        state = e.wait(lambda p: p["gridSizeX"] == 13, "Ctrl+Y: 13 wide")
        self.check(self.codes(state) == moved and state["levelEdit"], "Ctrl+Y: 13 x 90 again")
        e.click("TopBar/Undo")
        state = e.wait(lambda p: p["gridSizeX"] == 11, "Undo: 11 wide")
        e.click("TopBar/Redo")
        state = e.wait(lambda p: p["gridSizeX"] == 13, "Redo: 13 wide")
        self.shot("f1_redone")
        e.click("TopBar/Undo")
        state = e.wait(lambda p: p["gridSizeX"] == 11 and p["undo"] == before["undo"],
                       "Undo: 11 wide")
        self.check(state["redo"] == 1, "the Undo and Redo buttons do the same")
        e.leave_fields()
        e.key("ctrl+shift+z")
        e.wait(lambda p: p["gridSizeX"] == 13, "Ctrl+Shift+Z: 13 wide")
        e.key("ctrl+z")
        e.wait(lambda p: p["gridSizeX"] == 11 and not p["levelEdit"], "Ctrl+Z: 11 wide")
        self.check(True, "Ctrl+Shift+Z redoes too")

        e.leave_fields()
        e.key("alt+Right")
        shifted = {n + 2: c for n, c in self.saved.items() if n % 11 + 2 < 11}
        state = e.wait(lambda p: self.codes(p) == shifted, "Alt+Right: the grid two columns on")
        self.check(state["levelEdit"], "Alt+Right shifts the grid two columns right")
        e.key("ctrl+z")
        state = e.wait(lambda p: self.codes(p) == self.saved, "its undo")
        self.check(not state["levelEdit"], "and Ctrl+Z puts it back")

    # ------------------------------------------------------------------ g
    def test_play(self):
        e = self.editor
        cell = 16 * 11 + 6
        edited = self.paint(cell, GREEN)
        edited = e.fresh()
        e.click("TopBar/Test")
        e.wait(lambda p: p["popup"] == "test", "the test question")
        self.check(True, "Test with an unsaved change asks first")
        self.shot("g1_test_question")
        e.click(e.popup_button("TestQuestion", 1))  # No: play the saved file
        game = e.wait(lambda p: p.get("scene") != "editor" and "window" in p,
                      "the game's probe", timeout=30, editor=False)
        game = e.wait(lambda p: any(b["path"].endswith(MISSION_PLAY)
                                    for b in p.get("buttons", [])),
                      "the level's start window", timeout=30, editor=False)
        e.geometry()
        area = game.get("area") or [0, 0, e.width, e.height]
        self.check(game["level"] == EMPTY_LEVEL and area[3] == e.height and
                   area[2] < e.width and abs(area[3] / area[2] - 16 / 9) < 0.01,
                   "test play: the start window of level %d on a phone-shaped %dx%d screen "
                   "centred in the %dx%d window" % (game["level"], area[2], area[3], e.width,
                                                    e.height))
        time.sleep(1.0)
        self.shot("g2_test_play_start")
        self.tap_game(MISSION_PLAY, window="main")
        e.wait(lambda p: p.get("window") == "game_ready", "the start popup", timeout=20,
               editor=False)
        time.sleep(0.8)
        self.tap_game("PlayButton", window="game_ready")
        shots = 0
        for _ in range(2):
            state = e.wait(lambda p: p.get("ready") and p["plan"]["valid"], "the launcher",
                           timeout=20, editor=False)
            self.fire(state)
            shots += 1
        state = e.wait(lambda p: p.get("ready") or p["flags"]["clear"], "the next shot or the "
                       "clear", timeout=20, editor=False)
        self.check(shots == 2, "Play, and two shots fired with the mouse (score %d%s)" % (
            state["score"], ", cleared" if state["flags"]["clear"] else ""))
        self.shot("g3_test_play_shots")
        e.key("Escape")
        state = e.wait(lambda p: not p["testPlay"] and not p["busy"], "the editor back",
                       timeout=20)
        e.geometry()
        state = e.fresh()
        self.check(e.width == 1600 and e.height == 900, "Escape: back in the 1600 x 900 window")
        self.check(state["level"] == EMPTY_LEVEL and self.codes(state) == self.codes(edited),
                   "the same level with the unsaved change still in the grid")
        self.check(state["levelEdit"] == edited["levelEdit"] and state["levelEdit"],
                   "and still marked unsaved")
        self.shot("g4_back_from_test")
        e.leave_fields()
        e.key("ctrl+s")
        e.wait(lambda p: not p["levelEdit"] and p["log"]["color"] == "green", "Ctrl+S: saved")
        _, codes = self.saved_codes(EMPTY_LEVEL)
        self.check(cell in codes, "Ctrl+S saves the change")
        self.saved = self.codes(e.fresh())

    def tap_game(self, name, window, timeout=15.0):
        """Clicks a game button whose path ends with `name` while `window` is in front, once
        the button stands still."""
        e = self.editor
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            state = e.state()
            if state.get("window") != window:
                time.sleep(0.1)
                continue
            hits = [b for b in state.get("buttons", []) if b["path"].endswith(name) and b["on"]]
            if hits:
                b = hits[0]
                rect = (round(b["x"]), round(b["y"]), round(b["w"]), round(b["h"]))
                if rect == last:
                    # The game's rects have their origin at the lower left.
                    # The game's screen sits centred in the editor's window.
                    _, h = state["screen"]
                    left, top = (state.get("area") or [0, 0])[:2]
                    x, y = left + b["x"] + b["w"] / 2, top + h - (b["y"] + b["h"] / 2)
                    e.click_point((e.x + int(x), e.y + int(y)))
                    return
                last = rect
            time.sleep(0.15)
        raise SessionError("no game button %s" % name)

    def fire(self, state):
        """Presses on the field, drags along the aim of the bot's pick and lets go; a release
        that fires nothing is tried again a few degrees off, then straight up."""
        e = self.editor
        lx, ly = state["launcher"]
        tx, ty = state["plan"]["best"]
        w, h = state["screen"]
        left, top = (state.get("area") or [0, 0])[:2]
        cam = state["camera"]
        scale = h / (2.0 * cam["size"])

        def screen(wx, wy):
            return (w / 2 + (wx - cam["x"]) * scale, h - (h / 2 + (wy - cam["y"]) * scale))

        launch = screen(lx, ly)
        angle = math.atan2(ty - ly, tx - lx)
        before = state["shotCount"]
        for offset in (0, 4, -4, None):
            a = math.pi / 2 if offset is None else angle + math.radians(offset)
            a = min(max(a, math.radians(15)), math.radians(165))
            # Points along the aim on the open field: off the bars, away from the launcher.
            points = []
            t = 0.5
            while t < 40.0:
                x, y = screen(lx + math.cos(a) * t, ly + math.sin(a) * t)
                if 40 <= x <= w - 40 and 160 <= y <= h - 200 and \
                        math.hypot(x - launch[0], y - launch[1]) >= 100:
                    points.append((e.x + left + int(x), e.y + top + int(y)))
                elif points:
                    break
                t += 0.25
            if len(points) < 2:
                continue
            e.drag(points[:7], step=0.05)
            try:
                e.wait(lambda p: p.get("shotCount", before) != before, "the shot", timeout=2,
                       editor=False)
                return
            except SessionError:
                pass
        raise SessionError("no shot fired")

    # ------------------------------------------------------------------ h
    def autosave(self):
        e = self.editor
        path = self.level_file(EMPTY_LEVEL)
        side = path + ".autosave"
        with open(path, "rb") as f:
            saved_bytes = f.read()
        cell = 18 * 11 + 2
        state = self.paint(cell, PINK)
        changed = self.codes(state)
        started = time.time()
        self.note("  waiting for the autosave (30 s)")
        state = e.wait(lambda p: os.path.exists(side), "the autosave file", timeout=45)
        waited = time.time() - started
        self.check(waited >= 25, "LevelData_%d.csv.autosave written %.0f s after the change" %
                   (EMPTY_LEVEL, waited))
        with open(path, "rb") as f:
            self.check(f.read() == saved_bytes, "the level file itself is unchanged")
        self.shot("h1_autosaved")
        e.kill()
        self.check(True, "the editor killed (SIGKILL)")
        self.editor = None

        self.start(EMPTY_LEVEL)
        e = self.editor
        e.wait(lambda p: p["popup"] == "recover", "the recovery window")
        self.check(True, "the next start offers the unsaved work back")
        time.sleep(0.3)
        self.shot("h2_recover")
        e.click(e.popup_button("Recover", 0))
        state = e.wait(lambda p: p["popup"] == "none" and cell in self.codes(p), "restored")
        self.check(self.codes(state) == changed and state["levelEdit"],
                   "Restore brings the change back, marked unsaved")
        self.shot("h3_restored")
        e.click("TopBar/Save")
        e.wait(lambda p: not p["levelEdit"], "saved")
        time.sleep(0.2)
        self.check(not os.path.exists(side), "a save removes the side file")

    # ------------------------------------------------------------------ h, the summaries
    def summaries(self):
        e = self.editor
        folder = os.path.join(self.data, "LevelData")
        mark = e.fresh()["log"]["serial"]
        e.click("Right/GridTools/WorkingSummary")
        state = e.wait(lambda p: p["log"]["serial"] > mark, "the working summary's message")
        working = os.path.join(folder, "LevelSummary_Editor.csv")
        self.check(state["log"]["color"] == "green" and os.path.isfile(working),
                   "Working summary: %r, %s" % (state["log"]["text"], working))
        older = [f for f in os.listdir(folder) if f.startswith("LevelSummary_") and
                 f[13:-4].isdigit()]
        e.type_into("Right/GridTools/LastLevel", str(EMPTY_LEVEL))
        e.key("Return")
        e.wait(lambda p: p["focused"] == "", "the last level typed")
        mark = e.fresh()["log"]["serial"]
        e.click("Right/GridTools/ReleaseSummary")
        state = e.wait(lambda p: p["log"]["serial"] > mark, "the release summary's message")
        release = "LevelSummary_%d.csv" % EMPTY_LEVEL
        left = [f for f in older if f != release and os.path.exists(os.path.join(folder, f))]
        self.check(state["log"]["color"] == "green" and
                   os.path.isfile(os.path.join(folder, release)) and not left and
                   os.path.isfile(working),
                   "Release summary to %d: %s written, the older %s gone, the working one kept"
                   % (EMPTY_LEVEL, release, ", ".join(older) or "(none)"))
        mark = state["log"]["serial"]
        e.click("Right/GridTools/CopyToResources")
        state = e.wait(lambda p: p["log"]["serial"] > mark, "the copy's message")
        copy = os.path.join(self.data, "Resources", "LevelData", "LevelData_%d.csv" % EMPTY_LEVEL)
        with open(self.level_file(EMPTY_LEVEL), "rb") as a:
            same = os.path.isfile(copy) and open(copy, "rb").read() == a.read()
        self.check(state["log"]["color"] == "green" and same,
                   "Copy to resources: %r, the same file in %s" % (state["log"]["text"], copy))
        self.shot("h4_copied")

    # ------------------------------------------------------------------ i
    def grid_messages(self, tag, english=True):
        """Delete 3 rows at the top (a message in green), then 10 columns (refused, red)."""
        e = self.editor
        e.leave_fields()
        before = e.fresh()
        height = before["gridSizeY"]
        e.type_into("Right/GridTools/InsertCount", "3")
        e.key("Return")
        e.wait(lambda p: p["focused"] == "", "the count typed")
        e.click("Right/GridTools/Delete_%d" % TOP)
        state = e.wait(lambda p: p["gridSizeY"] == height - 3, "3 rows deleted")
        self.check(state["log"]["color"] == "green" and str(height - 3) in state["log"]["text"],
                   "%s: Delete 3 rows at the top: %r" % (tag, state["log"]["text"]))
        if english:
            self.check(state["log"]["text"] == "Size changed: 11 x %d" % (height - 3),
                       "%s: the message reads as the guide says" % tag)
        e.pointer_away()
        self.shot("%s_grid_message" % tag)
        mark = state["log"]["serial"]
        e.type_into("Right/GridTools/InsertCount", "10")
        e.key("Return")
        e.wait(lambda p: p["focused"] == "", "the count typed")
        e.click("Right/GridTools/Delete_%d" % LEFT)
        state = e.wait(lambda p: p["log"]["serial"] > mark, "the refusal")
        self.check(state["log"]["color"] == "red" and state["gridSizeX"] == 11,
                   "%s: Delete 10 of 11 columns is refused: %r" %
                   (tag, state["log"]["text"].replace("\n", " ")))
        e.pointer_away()
        self.shot("%s_grid_refused" % tag)
        e.leave_fields()
        e.key("ctrl+z")
        e.wait(lambda p: p["gridSizeY"] == height, "the rows back")
        e.type_into("Right/GridTools/InsertCount", "2")
        e.key("Return")

    def inside_window(self, tag):
        state = self.editor.fresh()
        sw, sh = state["screen"]
        outside = [w["name"] for w in state["widgets"]
                   if w["x"] < -1 or w["y"] < -1 or w["x"] + w["w"] > sw + 1 or
                   w["y"] + w["h"] > sh + 1]
        self.check(not outside, "%s: every widget inside the %dx%d window%s" %
                   (tag, sw, sh, "" if not outside else ": " + ", ".join(outside[:5])))
        self.check(bool(state["cells"]), "%s: the grid shows %d cells" % (tag, len(state["cells"])))

    def shapes_and_language(self):
        e = self.editor
        self.grid_messages("i1")
        e.resize(900, 1600)
        self.inside_window("portrait 900x1600")
        self.shot("i2_portrait")
        self.grid_messages("i3_portrait")
        e.resize(800, 450)
        self.inside_window("tiny 800x450")
        self.shot("i4_tiny")
        self.grid_messages("i5_tiny")
        e.resize(1600, 900)
        code = e.close()
        self.check(code == 0, "the editor quits cleanly (rc %d)" % code)

        self.set_language(GERMAN)
        self.start(EMPTY_LEVEL)
        e = self.editor
        state = e.fresh()
        save = e.widget("TopBar/Save", state)
        self.check(save["caption"] != "Save", "in German: the save button reads %r" %
                   save["caption"])
        self.shot("i6_german")
        self.grid_messages("i7_german", english=False)

        # Quitting on an unsaved change keeps it in the side file for the next start.
        path = self.level_file(EMPTY_LEVEL)
        side = path + ".autosave"
        with open(path, "rb") as f:
            saved_bytes = f.read()
        cell = 20 * 11 + 8
        self.paint(cell, YELLOW)
        code = e.close()
        self.check(code == 0 and os.path.exists(side),
                   "quit on an unsaved change (rc %d): the change in the side file" % code)
        with open(path, "rb") as f:
            self.check(f.read() == saved_bytes, "and not in the level file")
        self.start(EMPTY_LEVEL)
        e = self.editor
        e.wait(lambda p: p["popup"] == "recover", "the recovery window")
        self.shot("i8_recover_after_quit")
        e.click(e.popup_button("Recover", 1))
        state = e.wait(lambda p: p["popup"] == "none", "the recovery window closed")
        state = e.fresh()
        self.check(cell not in self.codes(state) and not state["levelEdit"] and
                   not os.path.exists(side),
                   "the next start offers it; Discard drops the side file, the level as saved")
        code = e.close()
        self.check(code == 0, "the editor quits cleanly (rc %d)" % code)
        self.editor = None

    # ------------------------------------------------------------------ all
    def run(self):
        try:
            self.start(EMPTY_LEVEL)
            self.empty_level()
            self.make_level()
            self.save()
            self.reload()
            self.save_question()
            self.undo_redo()
            self.test_play()
            self.autosave()
            self.summaries()
            self.shapes_and_language()
        except Exception:
            if self.editor is not None:
                try:
                    self.shot("failed")
                    state = self.editor.state()
                    state.pop("widgets", None)
                    state.pop("cells", None)
                    state.pop("buttons", None)
                    self.note("  state: " + json.dumps(state)[:3000])
                except Exception as problem:  # noqa: BLE001 - the first failure matters
                    self.note("  no state: %s" % problem)
            raise
        finally:
            if self.editor is not None and self.editor.process.poll() is None:
                self.editor.close()
        if self.args.docs:
            self.copy_docs(self.args.docs)
        if self.args.keep:
            self.note("the session went through (its data folder and profile: %s)" % self.work)
        else:
            shutil.rmtree(self.work, ignore_errors=True)
            self.note("the session went through")

    def copy_docs(self, folder):
        os.makedirs(folder, exist_ok=True)
        for step, name in DOC_PICTURES.items():
            target = os.path.join(folder, name)
            shutil.copyfile(self.pictures[step], target)
            # A tall window's picture can be large: halve it until it is small enough.
            scale = 100
            while os.path.getsize(target) > DOC_PICTURE_BYTES and scale > 25:
                scale -= 15
                subprocess.run(["convert", self.pictures[step], "-resize", "%d%%" % scale,
                                target], check=True)
            self.note("  %s (%d KB)" % (target, os.path.getsize(target) // 1024))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/orbalune")
    parser.add_argument("--display", default=":21")
    parser.add_argument("--xvfb", action="store_true",
                        help="start an Xvfb on the display (room for a 900 x 1600 window)")
    parser.add_argument("--data", default=os.path.join(SOURCE, "data"),
                        help="the data folder copied for the session")
    parser.add_argument("--out", default=os.path.join(tempfile.gettempdir(),
                                                      "orbalune_editor_session"),
                        help="where the editor_*.png pictures go")
    parser.add_argument("--docs", help="copy the guide's pictures into this folder")
    parser.add_argument("--keep", action="store_true", help="keep the throwaway data folder")
    args = parser.parse_args()
    for tool in ("xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            sys.exit("editor_session: %s is missing (apt-get install xdotool imagemagick)" % tool)
    xvfb = None
    if args.xvfb:
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1920x1700x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    try:
        Session(args).run()
    except SessionError as problem:
        sys.exit("editor_session: FAILED: %s" % problem)
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait(timeout=5)


if __name__ == "__main__":
    main()
