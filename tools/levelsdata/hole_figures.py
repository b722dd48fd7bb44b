"""Symmetric hole figures for the timed layers: motifs (corner cuts, rings, diamonds, axes,
diagonals, lattices) combined to an exact hole count, the remaining tiles kept in one piece."""

import random


def square(s):
    return [(x, y) for y in range(-s, s + 1) for x in range(-s, s + 1)]


def d4(x, y):
    return {(a, b) for (a, b) in [(x, y), (-x, y), (x, -y), (-x, -y), (y, x), (-y, x), (y, -x), (-y, -x)]}


def d2(x, y):
    return {(x, y), (-x, y), (x, -y), (-x, -y)}


def motifs(s):
    """Named D4-symmetric cell sets that look drawn rather than scattered."""
    cells = square(s)
    out = []
    for d in range(1, 2 * s):
        out.append(("corners%d" % d, {(x, y) for (x, y) in cells if (s - abs(x)) + (s - abs(y)) < d}))
    for r in range(1, s + 1):
        out.append(("ring%d" % r, {(x, y) for (x, y) in cells if max(abs(x), abs(y)) == r}))
    for r in range(1, 2 * s + 1):
        out.append(("diamond%d" % r, {(x, y) for (x, y) in cells if abs(x) + abs(y) == r}))
    for k in range(1, s + 1):
        out.append(("axes%d" % k, d4(k, 0)))
        out.append(("diag%d" % k, d4(k, k)))
    for r in range(1, s + 1):
        out.append(("lattice%d" % r, {(x, y) for (x, y) in cells if x % 2 and y % 2 and max(abs(x), abs(y)) <= r}))
        out.append(("cross%d" % r, {(x, y) for (x, y) in cells if (x == 0 or y == 0) and 0 < max(abs(x), abs(y)) <= r}))
        out.append(("xcross%d" % r, {(x, y) for (x, y) in cells if abs(x) == abs(y) and 0 < abs(x) <= r}))
    for a in range(1, s + 1):
        for b in range(1, a):
            out.append(("orbit%d_%d" % (a, b), d4(a, b)))
    return [(n, c) for (n, c) in out if c]


def connected(tiles):
    if not tiles:
        return False
    tiles = set(tiles)
    start = next(iter(tiles))
    seen, todo = {start}, [start]
    while todo:
        x, y = todo.pop()
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if n in tiles and n not in seen:
                seen.add(n)
                todo.append(n)
    return len(seen) == len(tiles)


def valid(s, holes, blocked):
    tiles = [c for c in square(s) if c not in holes and c not in blocked]
    return len(tiles) >= 4 and connected(tiles)


def figure(s, count, seed, blocked=frozenset(), avoid=(), outer=False):
    """A hole set of exactly `count` cells of the size-s square, symmetric under both mirrors
    (and under quarter turns whenever count allows), with the tiles in one piece."""
    if count == 0:
        return []
    rng = random.Random(seed)
    ms = motifs(s)
    if outer:
        # Keep the middle solid: only cells near the rim (and the centre) may be holes.
        rim = s
        ms = [(n, c) for (n, c) in ms if all(max(abs(x), abs(y)) >= rim for (x, y) in c)]
    best = None
    for attempt in range(4000):
        holes = set()
        order = ms[:]
        rng.shuffle(order)
        used = []
        for name, cells in order:
            if len(holes) + len(cells) <= count and not (holes & cells) and rng.random() < 0.6:
                holes |= cells
                used.append(name)
            if len(holes) == count:
                break
        # Fill the rest with the smallest symmetric orbits.
        rest = count - len(holes)
        free = [c for c in square(s) if c not in holes and (not outer or max(abs(c[0]), abs(c[1])) >= s)]
        rng.shuffle(free)
        if rest % 4 in (2, 3):
            pairs = [c for c in free if (c[0] == 0) != (c[1] == 0)]
            if not pairs:
                continue
            x, y = pairs[0]
            holes |= {(x, y), (-x, -y)}
            rest -= 2
        if rest % 4 == 1:
            if (0, 0) in holes:
                continue
            holes.add((0, 0))
            rest -= 1
        for c in free:
            if rest == 0:
                break
            orb = d4(*c) if rest >= 8 or len(d4(*c)) == 4 else None
            if orb and len(orb) <= rest and not (orb & holes):
                holes |= orb
                rest -= len(orb)
        if rest != 0 or len(holes) != count:
            continue
        if not valid(s, holes, blocked):
            continue
        key = frozenset(holes)
        if key in avoid:
            continue
        score = len(used) * 2 - sum(1 for c in holes if c not in set().union(*[dict(ms)[u] for u in used] or [set()]))
        if best is None or score > best[0]:
            best = (score, sorted(holes, key=lambda c: (c[1], c[0])))
        if attempt > 400 and best:
            break
    assert best, (s, count)
    return [list(c) for c in best[1]]


def draw(s, holes, blocked=()):
    hs = {tuple(h) for h in holes}
    return " / ".join("".join("." if (x, y) in hs else ("#" if (x, y) not in blocked else "o")
                              for x in range(-s, s + 1)) for y in range(-s, s + 1))
