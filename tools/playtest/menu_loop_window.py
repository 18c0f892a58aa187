"""The game window seen from outside, through xdotool and ImageMagick's import.

Points are given on the game's reference canvas (1080 units wide, as tall as the window's shape
makes it: the screens match the width), measured from the top-left corner, and turned into screen
pixels from the window's geometry at the moment of the click.
"""

import os
import subprocess
import time

CANVAS_WIDTH = 1080.0


def run(args, env=None, capture=True):
    result = subprocess.run(args, env=env, check=True, capture_output=capture)
    return result.stdout if capture else b""


class GameWindow:
    def __init__(self, display, name="Orbalune", timeout=20.0):
        self.env = dict(os.environ, DISPLAY=display)
        self.id = None
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                out = run(["xdotool", "search", "--name", "^%s$" % name], self.env)
                ids = out.decode().split()
                if ids:
                    self.id = ids[-1]
                    break
            except subprocess.CalledProcessError:
                pass
            time.sleep(0.2)
        if self.id is None:
            raise RuntimeError("no window named %s on %s" % (name, display))
        self.geometry()

    def geometry(self):
        out = run(["xdotool", "getwindowgeometry", "--shell", self.id], self.env).decode()
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        self.x, self.y = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])
        self.scale = self.width / CANVAS_WIDTH
        self.canvas_height = self.height / self.scale
        return self

    # --- canvas to screen ---
    def at(self, cx, cy):
        """Screen pixel of canvas point (cx, cy), cy from the top."""
        return int(round(self.x + cx * self.scale)), int(round(self.y + cy * self.scale))

    def from_bottom(self, cx, cy):
        return self.at(cx, self.canvas_height - cy)

    def from_centre(self, dx, dy):
        """A point of a centred window panel: dx right, dy up from the canvas centre."""
        return self.at(CANVAS_WIDTH / 2 + dx, self.canvas_height / 2 - dy)

    # --- the mouse ---
    def move(self, point):
        run(["xdotool", "mousemove", str(point[0]), str(point[1])], self.env)

    def click(self, point, settle=0.0):
        run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], self.env)
        if settle:
            time.sleep(settle)

    def drag(self, path, step=0.016, hold=0.0):
        """Press at the first point, move through the others, release at the last."""
        self.move(path[0])
        run(["xdotool", "mousedown", "1"], self.env)
        for point in path[1:]:
            time.sleep(step)
            self.move(point)
        if hold:
            time.sleep(hold)
        run(["xdotool", "mouseup", "1"], self.env)

    def wheel(self, point, steps, up=True, pause=0.02):
        self.move(point)
        for _ in range(steps):
            run(["xdotool", "click", "4" if up else "5"], self.env)
            time.sleep(pause)

    def key(self, name):
        run(["xdotool", "key", "--window", self.id, name], self.env)

    def close(self):
        run(["xdotool", "windowclose", self.id], self.env)

    # --- the picture ---
    def capture(self, path):
        run(["import", "-window", self.id, path], self.env)
        return path

    def pixels(self):
        """The window as rows of (r, g, b), plus its size in pixels."""
        raw = run(["import", "-window", self.id, "-depth", "8", "rgb:-"], self.env)
        w, h = self.width, self.height
        if len(raw) < w * h * 3:
            self.geometry()
            w, h = self.width, self.height
        return raw, w, h
