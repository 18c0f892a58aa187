"""Reads the play screen from its pixels and picks a shot as a player would: the bubble in the
launcher, the groups of its colour hanging on the board, the lowest of them that a straight shot
reaches without touching another bubble.
"""

import colorsys
import math

NAMES = ["red", "yellow", "green", "sky", "blue", "pink"]

# Hue bands (degrees) of the six bubble colours as the atlas draws them.
BANDS = [(0, 18, 0), (18, 70, 1), (70, 165, 2), (165, 205, 3), (205, 262, 4), (262, 345, 5),
         (345, 361, 0)]


def colour_of(r, g, b):
    """The bubble colour a pixel belongs to, or None for the background and the frames."""
    h, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)
    if v < 0.5 or s < 0.5:
        return None
    hue = h * 360.0
    for low, high, colour in BANDS:
        if low <= hue < high:
            return colour
    return None


class Frame:
    """One captured play screen, sampled on a grid of `step` pixels."""

    def __init__(self, raw, width, height, step=6):
        self.width, self.height, self.step = width, height, step
        self.raw = raw
        # The board lies between the top bar and the launcher's row.
        self.top = int(height * 0.13)
        self.samples = {}
        for y in range(self.top, int(height * 0.95), step):
            for x in range(0, width, step):
                c = self.colour_at(x, y)
                if c is not None:
                    self.samples[(x, y)] = c
        self.blobs = self.group()
        self.launcher = self.find_launcher()
        if self.launcher is not None:
            # Only what hangs above the launcher's row is the board.
            bottom = self.launcher[1] - height * 0.09
            self.blobs = [(c, m) for c, m in self.blobs if max(y for _, y in m) < bottom]

    def colour_at(self, x, y):
        i = (y * self.width + x) * 3
        return colour_of(self.raw[i], self.raw[i + 1], self.raw[i + 2])

    def find_launcher(self):
        """The loaded bubble: a bubble standing on the screen's middle line low on the screen
        (a colour-blind mark in its middle leaves a ring, whose centre is the bubble's)."""
        best = None
        for colour, members in self.blobs:
            cx = sum(x for x, _ in members) / len(members)
            cy = sum(y for _, y in members) / len(members)
            if abs(cx - self.width / 2) < self.bubble_radius() and cy > self.height * 0.7:
                if best is None or len(members) > best[3]:
                    best = (int(cx), int(cy), colour, len(members))
        return best[:3] if best else None

    def group(self):
        seen, blobs = set(), []
        for start, colour in self.samples.items():
            if start in seen:
                continue
            stack, members = [start], []
            seen.add(start)
            while stack:
                x, y = stack.pop()
                members.append((x, y))
                for n in ((x + self.step, y), (x - self.step, y), (x, y + self.step),
                          (x, y - self.step)):
                    if n not in seen and self.samples.get(n) == colour:
                        seen.add(n)
                        stack.append(n)
            # Guide dots and sparkles are a sample or two; a bubble is dozens.
            if len(members) >= 12:
                blobs.append((colour, members))
        return blobs

    def bubble_radius(self):
        # Eleven bubbles span the board's width.
        return self.width / 11.7 / 2.0

    def near(self, px, py, own):
        gx = px - px % self.step
        gy = py - (py - self.top) % self.step
        return any((gx + dx, gy + dy) in own for dx in (0, self.step) for dy in (0, self.step))

    def clear_path(self, target, own):
        """True when a bubble flying from the launcher to target touches no other bubble."""
        lx, ly, _ = self.launcher
        tx, ty = target
        length = math.hypot(tx - lx, ty - ly)
        if length < 1:
            return False
        ux, uy = (tx - lx) / length, (ty - ly) / length
        side = self.bubble_radius() * 0.85
        board_bottom = ly - self.height * 0.09
        d = self.bubble_radius() * 1.5
        while d < length:
            for offset in (-side, 0.0, side):
                px = int(lx + ux * d - uy * offset)
                py = int(ly + uy * d + ux * offset)
                if not (0 <= px < self.width and self.top <= py < board_bottom):
                    continue
                if self.colour_at(px, py) is not None and not self.near(px, py, own):
                    return False
            d += self.step / 2.0
        return True

    def bubbles(self):
        """(colour, centre x, centre y, samples, group size) of every bubble on the board."""
        found = []
        for colour, members in self.blobs:
            cx = sum(x for x, _ in members) / len(members)
            cy = sum(y for _, y in members) / len(members)
            found.append([colour, cx, cy, set(members), 0])
        # Touching bubbles of one colour make a group.
        reach = self.bubble_radius() * 2.4
        parent = list(range(len(found)))

        def root(i):
            while parent[i] != i:
                parent[i] = parent[parent[i]]
                i = parent[i]
            return i

        for a in range(len(found)):
            for b in range(a + 1, len(found)):
                if found[a][0] == found[b][0] and math.hypot(
                        found[a][1] - found[b][1], found[a][2] - found[b][2]) < reach:
                    parent[root(a)] = root(b)
        sizes = {}
        for i in range(len(found)):
            sizes[root(i)] = sizes.get(root(i), 0) + 1
        for i, bubble in enumerate(found):
            bubble[4] = sizes[root(i)]
        return found

    def choose(self):
        """(target point, reason) for the loaded colour, or None when the screen is no board."""
        if self.launcher is None:
            return None
        colour = self.launcher[2]
        board = self.bubbles()
        if not board:
            return None
        candidates = []
        for c, cx, cy, own, size in board:
            if c != colour:
                continue
            point = (int(cx), int(cy + self.bubble_radius() * 0.3))
            if self.clear_path(point, own):
                # A pair or more pops with the shot; then the bigger group, then the lower.
                candidates.append((min(size, 2), size, cy, point))
        if candidates:
            candidates.sort(key=lambda c: (-c[0], -c[1], -c[2]))
            best = candidates[0]
            return best[3], "%s group of %d" % (NAMES[colour], best[1])
        # Nothing of its colour in reach: park it under the lowest bubble in reach.
        for c, cx, cy, own, size in sorted(board, key=lambda b: -b[2]):
            point = (int(cx), int(cy + self.bubble_radius() * 0.3))
            if self.clear_path(point, own):
                return point, "no %s in reach, under a %s" % (NAMES[colour], NAMES[c])
        lowest = max(board, key=lambda b: b[2])
        return (int(lowest[1]), int(lowest[2])), "nothing in reach"
