"""Shape templates of the level generator: each draws a board outline on the hex grid.

A template is a predicate over the cell centre (x, y): x runs from -half to +half across the
grid (0 in the middle; odd rows sit half a cell right, so a predicate even in x draws an
exactly mirrored board), y from 0 at the ceiling down to `depth` (row height 0.866). Templates
that leave parts unconnected to the ceiling get strings (stems) added by `hang_up`.
"""

import math

ROW_H = 0.866


def _ring(x, y, cx, cy, r, t):
    d = math.hypot(x - cx, y - cy)
    return r - t <= d <= r


def _disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) <= r


def _seg(x, y, ax, ay, bx, by, t):
    """Within t of the segment a-b."""
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    k = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - ax - k * dx, y - ay - k * dy) <= t


# 5 x 7 letters, drawn from the top row down; '#' is a bubble.
LETTERS = {
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "A": ["..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
}


def _letter(name):
    rows = LETTERS[name]

    def shape(x, y, half, depth):
        # The letter fills the board, each glyph pixel a patch of cells.
        gx = (x + half) / (2 * half + 1e-9) * 5.0
        gy = y / (depth + 1e-9) * 7.0
        i, j = min(6, int(gy)), min(4, int(gx))
        return rows[i][j] == "#"
    return shape


def full(x, y, half, depth):
    return True


def pyramid_hanging(x, y, half, depth):
    return abs(x) <= half * (1.0 - 0.8 * y / depth) + 0.3


def pyramid_standing(x, y, half, depth):
    return abs(x) <= half * (0.2 + 0.8 * y / depth) + 0.3


def diamond(x, y, half, depth):
    return abs(x) / half + abs(y - depth / 2) / (depth / 2) <= 1.05


def ring(x, y, half, depth):
    r = min(half, depth / 2)
    return _ring(x, y, 0, depth / 2, r, 1.8)


def double_ring(x, y, half, depth):
    r = min(half, depth / 2)
    return _ring(x, y, 0, depth / 2, r, 1.1) or _ring(x, y, 0, depth / 2, r * 0.45, 1.1)


def target_rings(x, y, half, depth):
    r = min(half, depth / 2)
    return _ring(x, y, 0, depth / 2, r, 1.2) or _disc(x, y, 0, depth / 2, r * 0.35)


def heart(x, y, half, depth):
    # The classic implicit heart, point downwards.
    u = x / half * 1.25
    v = 1.15 - y / depth * 2.4
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def arrow_down(x, y, half, depth):
    head = depth * 0.5
    if y >= head:
        return abs(x) <= half * (1.0 - (y - head) / (depth - head)) + 0.3
    return abs(x) <= half * 0.35


def arrow_up(x, y, half, depth):
    head = depth * 0.5
    if y <= head:
        return abs(x) <= half * (y / head) + 0.6
    return abs(x) <= half * 0.35


def spiral(x, y, half, depth):
    cy = depth / 2
    r = math.hypot(x, y - cy)
    a = math.atan2(y - cy, x)
    scale = min(half, cy) / (2.2 * math.pi)
    # Distance to the arm r = scale * angle, over its turns.
    for turn in range(3):
        arm = scale * (a + math.pi + 2 * math.pi * turn)
        if abs(r - arm) <= 0.9:
            return True
    return r <= 0.8


def zigzag(x, y, half, depth):
    period = 4.0
    offset = abs(((x + half) % period) - period / 2) / (period / 2) * 2.2
    return (y + offset) % 4.4 <= 2.4


def chevrons(x, y, half, depth):
    return (y - abs(x) * 0.6) % 3.6 <= 1.9


def hanging_clusters(x, y, half, depth):
    blobs = [(-half * 0.6, depth * 0.55), (half * 0.6, depth * 0.55), (0, depth * 0.8)]
    return any(_disc(x, y, bx, by, min(half * 0.38, depth * 0.22)) for bx, by in blobs)


def grapes(x, y, half, depth):
    blobs = [(-half * 0.55, depth * 0.3), (half * 0.55, depth * 0.3), (-half * 0.3, depth * 0.6),
             (half * 0.3, depth * 0.6), (0, depth * 0.88)]
    return any(_disc(x, y, bx, by, min(half * 0.3, depth * 0.17)) for bx, by in blobs)


def bridge(x, y, half, depth):
    deck = depth * 0.35
    if y <= deck:
        return True
    return abs(x) >= half * 0.6


def arch(x, y, half, depth):
    return not _disc(x, y, 0, depth, min(half * 0.7, depth * 0.7))


def cage(x, y, half, depth):
    # An outline with the middle kept: the generator puts the guarded group inside.
    edge = abs(x) >= half - 1.1 or y >= depth - 1.0 or y <= 1.0
    core = abs(x) <= half * 0.45 and depth * 0.3 <= y <= depth * 0.75
    return edge or core


def cage_round(x, y, half, depth):
    r = min(half, depth / 2)
    return _ring(x, y, 0, depth / 2, r, 1.0) or _disc(x, y, 0, depth / 2, r * 0.45)


def pillars(x, y, half, depth):
    return y <= 1.8 or ((x + half) % 3.0) <= 1.6


def teeth(x, y, half, depth):
    phase = ((x + half) % 3.0) / 3.0
    return y <= depth * (0.4 + 0.6 * (1.0 - abs(phase - 0.5) * 2))


def hourglass(x, y, half, depth):
    return abs(x) <= half * (0.2 + 0.8 * abs(y - depth / 2) / (depth / 2)) + 0.3


def cross_x(x, y, half, depth):
    s = depth / half
    return abs(y - abs(x) * s) <= 1.3 or abs(y - depth + abs(x) * s) <= 1.3 or y <= 0.9


def plus(x, y, half, depth):
    return abs(x) <= half * 0.3 or abs(y - depth * 0.45) <= depth * 0.17


def v_shape(x, y, half, depth):
    return abs(y - depth * (1 - abs(x) / half)) <= 1.9 or y <= 0.9


def w_shape(x, y, half, depth):
    u = abs(abs(x) - half / 2) / (half / 2)
    return abs(y - depth * (1 - u)) <= 1.8 or y <= 0.9


def wave(x, y, half, depth):
    return y <= depth * (0.65 + 0.35 * math.cos(x / half * 2 * math.pi))


def chandelier(x, y, half, depth):
    return (abs(x) <= 0.9 and y <= depth * 0.4) or (abs(y - depth * 0.45) <= 1.0) or \
        any(_disc(x, y, bx, depth * 0.72, 1.5) for bx in (-half * 0.75, 0, half * 0.75))


def mushroom(x, y, half, depth):
    cap = depth * 0.5
    if y <= cap:
        return _disc(x, y, 0, cap, half) and y >= 0
    return abs(x) <= half * 0.3


def tree(x, y, half, depth):
    tiers = 3
    k = y / depth * tiers
    frac = k - int(k)
    return abs(x) <= half * (0.3 + 0.7 * frac) or abs(x) <= 0.9


def star(x, y, half, depth):
    cy = depth / 2
    a = math.atan2(y - cy, x) + math.pi / 2
    r = math.hypot(x, y - cy)
    big = min(half, cy)
    edge = big * (0.55 + 0.45 * abs(math.cos(2.5 * a)))
    return r <= edge


def crescent(x, y, half, depth):
    r = min(half, depth / 2)
    return _disc(x, y, 0, depth / 2, r) and not _disc(x, y, 0, depth / 2 + r * 0.55, r * 0.8)


def butterfly(x, y, half, depth):
    wing = any(_disc(abs(x), y, half * 0.5, wy, wr) for wy, wr in
               ((depth * 0.33, min(half * 0.45, depth * 0.3)),
                (depth * 0.75, min(half * 0.35, depth * 0.22))))
    return wing or abs(x) <= 0.6


def flower(x, y, half, depth):
    cy = depth * 0.5
    r = min(half, cy) * 0.42
    petals = [(r * 1.25 * math.cos(k * math.pi / 3), cy + r * 1.25 * math.sin(k * math.pi / 3))
              for k in range(6)]
    return _disc(x, y, 0, cy, r) or any(_disc(x, y, px, py, r * 0.75) for px, py in petals)


def crown(x, y, half, depth):
    if y <= depth * 0.45:
        return True
    spikes = ((x + half) % (half / 2 + 1e-9)) / (half / 2)
    return y <= depth * (0.45 + 0.55 * (1 - abs(spikes - 0.5) * 2))


def house(x, y, half, depth):
    roof = depth * 0.4
    if y <= roof:
        return abs(x) <= half * (y / roof) + 0.6
    door = abs(x) <= half * 0.22 and y >= depth * 0.7
    return abs(x) <= half * 0.85 and not door


def goblet(x, y, half, depth):
    bowl = depth * 0.5
    if y <= bowl:
        return abs(x) <= half * (1 - (y / bowl) ** 2 * 0.8)
    if y >= depth * 0.85:
        return abs(x) <= half * 0.6
    return abs(x) <= half * 0.2


def bow_tie(x, y, half, depth):
    cy = depth / 2
    return abs(y - cy) <= (abs(x) / half) * cy + 0.9


def lattice(x, y, half, depth):
    return ((x + half) % 3.0) <= 1.0 or (y % 2.6) <= 0.9


def honeycomb(x, y, half, depth):
    cells = [(cx, cy) for cx in (-half * 0.6, 0, half * 0.6)
             for cy in (depth * 0.25, depth * 0.7)]
    return not any(_disc(x, y, cx, cy, 1.1) for cx, cy in cells)


def teardrop(x, y, half, depth):
    cy = depth * 0.62
    r = min(half, depth * 0.38)
    if y >= cy:
        return _disc(x, y, 0, cy, r)
    return abs(x) <= r * (y / cy) + 0.5


def comb(x, y, half, depth):
    return y <= 2.0 or (((x + half) % 2.0) <= 0.9 and y <= depth)


def ladder(x, y, half, depth):
    return abs(abs(x) - half * 0.6) <= 0.9 or (y % 2.6 <= 0.9 and abs(x) <= half * 0.6)


def twin_towers(x, y, half, depth):
    return y <= 1.0 or abs(abs(x) - half * 0.55) <= half * 0.28


def stripes_diagonal(x, y, half, depth):
    return ((x + y * 0.8) % 4.0) <= 2.6 or y <= 0.9


def face(x, y, half, depth):
    r = min(half, depth / 2)
    cy = depth / 2
    if not _disc(x, y, 0, cy, r):
        return False
    eyes = _disc(abs(x), y, r * 0.4, cy - r * 0.3, r * 0.17)
    mouth = _ring(x, y, 0, cy, r * 0.6, 0.9) and y > cy + r * 0.15
    return not (eyes or mouth)


def key(x, y, half, depth):
    bow = _ring(x, y, 0, depth * 0.25, min(half * 0.6, depth * 0.25), 1.2)
    shank = abs(x) <= 0.7 and depth * 0.4 <= y
    bit = y >= depth * 0.75 and 0 <= x <= half * 0.6
    return bow or shank or bit


def fish(x, y, half, depth):
    cy = depth / 2
    body = (x / (half * 0.7)) ** 2 + ((y - cy) / (depth * 0.35)) ** 2 <= 1 and x > -half * 0.55
    tail = x <= -half * 0.5 and abs(y - cy) <= (-half * 0.5 - x) * 1.1 + 0.5
    eye = _disc(x, y, half * 0.35, cy - depth * 0.1, 0.7)
    return (body or tail) and not eye


# name -> (predicate, mirrored: drawn even in x, so mirror symmetry holds)
TEMPLATES = {
    "full": (full, True), "pyramid": (pyramid_hanging, True),
    "standing pyramid": (pyramid_standing, True), "diamond": (diamond, True),
    "ring": (ring, True), "double ring": (double_ring, True), "target": (target_rings, True),
    "heart": (heart, True), "arrow down": (arrow_down, True), "arrow up": (arrow_up, True),
    "spiral": (spiral, False), "zigzag": (zigzag, False), "chevrons": (chevrons, True),
    "hanging clusters": (hanging_clusters, True), "grapes": (grapes, True),
    "bridge": (bridge, True), "arch": (arch, True), "cage": (cage, True),
    "round cage": (cage_round, True), "pillars": (pillars, False), "teeth": (teeth, False),
    "hourglass": (hourglass, True), "cross": (cross_x, True), "plus": (plus, True),
    "v": (v_shape, True), "w": (w_shape, True), "wave": (wave, True),
    "chandelier": (chandelier, True), "mushroom": (mushroom, True), "tree": (tree, True),
    "star": (star, True), "crescent": (crescent, True), "butterfly": (butterfly, True),
    "flower": (flower, True), "crown": (crown, True), "house": (house, True),
    "goblet": (goblet, True), "bow tie": (bow_tie, True), "lattice": (lattice, False),
    "honeycomb": (honeycomb, True), "teardrop": (teardrop, True), "comb": (comb, False),
    "ladder": (ladder, True), "twin towers": (twin_towers, True),
    "diagonal stripes": (stripes_diagonal, False), "face": (face, True), "key": (key, False),
    "fish": (fish, False),
}
for _name in LETTERS:
    TEMPLATES["letter " + _name] = (_letter(_name), _name in "OUHATVWMXYI")


def usable(r, c, width):
    return not (r % 2 == 1 and c == width - 1)


def neighbours(r, c):
    odd = r % 2 == 1
    return ((r, c - 1), (r, c + 1), (r - 1, c if odd else c - 1), (r - 1, c + 1 if odd else c),
            (r + 1, c if odd else c - 1), (r + 1, c + 1 if odd else c))


def draw(name, width, rows):
    """The cells (r, c) of template `name` on a board `width` wide and `rows` deep."""
    predicate, _ = TEMPLATES[name]
    half = (width - 1) / 2.0
    depth = max(1.0, (rows - 1) * ROW_H)
    cells = set()
    for r in range(rows):
        for c in range(width):
            if usable(r, c, width):
                x = c + (0.5 if r % 2 else 0.0) - half
                if predicate(x, r * ROW_H, half, depth):
                    cells.add((r, c))
    return cells


def mirror(r, c, width):
    """The cell mirrored across the middle of the board."""
    return (r, width - 2 - c) if r % 2 else (r, width - 1 - c)


def hang_up(cells, width, symmetric):
    """Adds a string from the ceiling to every part that does not reach it (mirrored too when
    the board is symmetric), so the board starts with nothing falling."""
    cells = set(cells)
    for _ in range(12):
        held = _held(cells)
        loose = cells - held
        if not loose:
            return cells
        # The highest loose cell nearest the middle gets a stem straight up.
        top = min(loose, key=lambda rc: (rc[0], abs(rc[1] + 0.5 * (rc[0] % 2) - (width - 1) / 2)))
        stems = [top] + ([mirror(*top, width)] if symmetric else [])
        for r, c in stems:
            x = c + 0.5 * (r % 2)
            while r > 0:
                r -= 1
                # Keep the column's x: alternate between the two cells above.
                c = int(math.floor(x - 0.5 * (r % 2) + 0.25)) if r % 2 else int(round(x))
                c = max(0, min(width - 1 - (r % 2), c))
                if (r, c) in held:
                    break
                cells.add((r, c))
    return cells & _held(cells)


def _held(cells):
    held = {rc for rc in cells if rc[0] == 0}
    stack = list(held)
    while stack:
        r, c = stack.pop()
        for n in neighbours(r, c):
            if n in cells and n not in held:
                held.add(n)
                stack.append(n)
    return held
