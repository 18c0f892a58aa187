"""Boards of the level generator: a shape template, a colour pattern and specials placed by
their role (chains guard a group, ice makes a wall, counters sit at a choke point, clouds over
a pocket, blockers cage a target), all mirrored when the shape is."""

import math

from shapes import TEMPLATES, ROW_H, draw, hang_up, mirror, neighbours, usable

GRID_Y = 90
EMPTY = "X-1-10x"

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
# Where each special means something on the board.
ROLES = {
    "chain": "guard", "dchain": "guard", "blocker": "cage", "hard": "cage", "ice": "wall",
    "glue": "wall", "web": "wall", "counter": "choke", "cloud": "pocket", "hole": "pocket",
    "duet": "border", "lightning": "core", "curtain": "band", "mask": "band", "morph": "band",
    "morphbomb": "few", "gluebomb": "few", "colorbomb": "few", "ufo": "few", "mystery": "few",
}
PATTERNS = ["stripes", "columns", "checks", "clusters", "rings", "chevron", "halves", "noise"]


def colour_at(pattern, r, c, width, rows, palette, rng_table):
    half = (width - 1) / 2.0
    x = c + (0.5 if r % 2 else 0.0) - half
    ax = abs(x)
    n = len(palette)
    if pattern == "stripes":
        return palette[(r // 2) % n]
    if pattern == "columns":
        return palette[int((ax + 0.25) // 2) % n]
    if pattern == "checks":
        return palette[(int((ax + 0.25) // 2) + r // 2) % n]
    if pattern == "rings":
        d = math.hypot(x, (r - rows / 2) * ROW_H)
        return palette[int(d // 1.8) % n]
    if pattern == "chevron":
        return palette[int((r * ROW_H + ax * 0.6) // 1.8) % n]
    if pattern == "halves":
        return palette[(0 if x < 0 else 1) + 2 * (r // 3) % max(1, n - 1)] \
            if n > 2 else palette[r // 3 % n]
    # clusters and noise read the precomputed mirrored table.
    return rng_table[(r, int(round(ax * 2)))]


def _cluster_table(width, rows, palette, rng, blob):
    """Colours by blobs (or by noise when blob is small), keyed on the mirrored position so both
    halves agree."""
    table = {}
    seeds = [(rng.randrange(rows), rng.uniform(0, (width - 1) / 2.0), rng.choice(palette))
             for _ in range(max(2, int(rows * width / blob)))]
    for r in range(rows):
        for k in range(0, width + 1):
            ax = k / 2.0
            best = min(seeds, key=lambda s: (s[0] - r) ** 2 * ROW_H + (s[1] - ax) ** 2)
            table[(r, k)] = best[2]
    return table


class Board:
    def __init__(self, width, rows, cells, colours, symmetric):
        self.width, self.rows = width, rows
        self.cells = cells              # set of (r, c)
        self.colour = colours            # (r, c) -> colour
        self.base = {}                   # (r, c) -> base special
        self.overlay = {}                # (r, c) -> overlay special
        self.second = {}                 # (r, c) -> second colour (duet)
        self.symmetric = symmetric

    def free(self, rc):
        return rc in self.cells and rc not in self.base and rc not in self.overlay

    def pair(self, rc):
        out = [rc]
        if self.symmetric:
            m = mirror(*rc, self.width)
            if m != rc and m in self.cells:
                out.append(m)
        return out

    def codes(self):
        out = []
        for r in range(GRID_Y):
            for c in range(self.width):
                rc = (r, c)
                if rc not in self.cells:
                    out.append(EMPTY)
                    continue
                base = self.base.get(rc, -1)
                over = self.overlay.get(rc, -1)
                colour = self.colour[rc]
                if base == B_DUET:
                    out.append(f"O02-1{colour}{self.second[rc]}")
                elif base >= 0:
                    out.append(f"O{base:02d}-1{0}x")
                else:
                    ov = "-1" if over < 0 else f"{over:02d}"
                    out.append(f"O-1{ov}{colour}x")
        return out


def _components(board, rc):
    """The same-colour group of ordinary cells around rc."""
    colour = board.colour[rc]
    seen, stack = {rc}, [rc]
    while stack:
        cur = stack.pop()
        for n in neighbours(*cur):
            if n in board.cells and n not in seen and board.colour.get(n) == colour and \
                    board.free(n):
                seen.add(n)
                stack.append(n)
    return seen


def _degree(board, rc):
    return sum(1 for n in neighbours(*rc) if n in board.cells)


def place(board, name, amount, rng, avoid_rows=1):
    """Puts `amount` of special `name` (about; mirrored pairs) where its role says."""
    kind, number = SPECIALS[name]
    role = ROLES[name]
    free = sorted(rc for rc in board.cells if board.free(rc) and rc[0] >= avoid_rows)
    if not free:
        return 0
    spots = []
    if role in ("guard", "cage"):
        # The rim of a group: the guarded bubbles are inside.
        groups = sorted({frozenset(_components(board, rc)) for rc in free}, key=len,
                        reverse=True)
        for g in groups[:3]:
            rim = [rc for rc in sorted(g) if any(n in board.cells and n not in g
                                                  for n in neighbours(*rc))]
            spots += rim
            if len(spots) >= amount:
                break
    elif role == "wall":
        row = max(avoid_rows, min(board.rows - 2, int(board.rows * rng.uniform(0.35, 0.6))))
        spots = [rc for rc in free if rc[0] == row]
        spots += [rc for rc in free if rc[0] == row + 1]
    elif role == "choke":
        spots = sorted(free, key=lambda rc: (_degree(board, rc), -rc[0]))
    elif role == "pocket":
        # Next to a hole inside the board, not on the open bottom edge.
        deepest = max(r for r, _ in board.cells)
        spots = [rc for rc in free if rc[0] < deepest - 1 and
                 any(n not in board.cells and 0 <= n[1] < board.width and n[0] < deepest
                     and usable(n[0], n[1], board.width) for n in neighbours(*rc))]
        rng.shuffle(spots)
        spots += sorted(free, key=lambda rc: -rc[0])
    elif role == "border":
        spots = [rc for rc in free if any(n in board.colour and board.colour[n] !=
                                          board.colour[rc] for n in neighbours(*rc))]
        rng.shuffle(spots)
    elif role == "core":
        spots = sorted(free, key=lambda rc: -len(_components(board, rc)))
    elif role == "band":
        row = int(board.rows * rng.uniform(0.3, 0.7))
        spots = sorted(free, key=lambda rc: (abs(rc[0] - row), rng.random()))
    else:
        # A few, spread out.
        spots = list(free)
        rng.shuffle(spots)
        spread = []
        for rc in spots:
            if all(abs(rc[0] - s[0]) + abs(rc[1] - s[1]) >= 3 for s in spread):
                spread.append(rc)
        spots = spread
    placed = 0
    for rc in spots:
        if placed >= amount:
            break
        for cell in board.pair(rc):
            if not board.free(cell):
                continue
            if kind == "base":
                board.base[cell] = number
                if number == B_DUET:
                    others = [board.colour[n] for n in neighbours(*cell)
                              if n in board.colour and board.colour[n] != board.colour[cell]]
                    board.second[cell] = others[0] if others else board.colour[cell]
            else:
                board.overlay[cell] = number
            placed += 1
    return placed


def make_board(plan, rng):
    """A board for the plan: its template, pattern, colours, rows, specials and mission."""
    mission = plan["mission"]
    width = 11 if mission == 0 else 21
    rows = plan["rows"] + (2 if mission else 0)
    palette = rng.sample(range(6), plan["colours"])
    name = plan["template"]
    _, symmetric = TEMPLATES[name]
    cells = draw(name, width, rows)
    # Shapes hang from a ceiling band, so one pop at a string does not drop the whole board.
    band = 1 if name.startswith("letter") or len(cells) > width * rows * 0.6 else 2
    cells |= {(r, c) for r in range(band) for c in range(width) if usable(r, c, width)}
    if mission:
        # The target hangs in the middle under two rows, its own string above it.
        target = {(r, c) for r in range(2, 5) for c in range(width // 2 - 2, width // 2 + 2)
                  if usable(r, c, width)}
        cells |= target | {(r, c) for r in range(0, 2) for c in range(width // 2 - 3,
                                                                      width // 2 + 3)
                           if usable(r, c, width)}
    cells = hang_up(cells, width, symmetric)
    if len(cells) < 12:
        cells |= draw("full", width, max(3, rows // 2))
    pattern = plan["pattern"]
    table = None
    if pattern in ("clusters", "noise"):
        table = _cluster_table(width, rows + 1, palette, rng, 9.0 if pattern == "clusters"
                               else 2.5)
    colours = {rc: colour_at(pattern, rc[0], rc[1], width, rows, palette, table)
               for rc in cells}
    if plan.get("mixed_ceiling"):
        # The ceiling band in alternating colours: one shot at a one-colour band would drop
        # everything hanging from it.
        n = len(palette)
        for r, c in cells:
            if r < band:
                k = int(round(abs(c + (0.5 if r % 2 else 0.0) - (width - 1) / 2.0) * 2)) // 2 \
                    if symmetric else c
                colours[(r, c)] = palette[(k + r) % n]
    board = Board(width, rows, cells, colours, symmetric)
    if mission:
        for rc in target:
            board.base[rc] = B_TARGET
    for name, amount in plan["specials"]:
        place(board, name, amount, rng)
    return board
