"""Designs puzzle layers that can be cleared within their move budget whatever the random tiles:
the layer is cut into groups that all start on fixed tiles (or on random tiles whose value cannot
vary), symmetric under a half turn; the rest of the fixed tiles are decoys."""

import random

from hole_figures import square, figure
from templates import shapes


def placements(cells, start_ok, values):
    """Every group (start, value, cells) that lies inside `cells`."""
    out = []
    for c in cells:
        for v in values:
            if not start_ok(c, v):
                continue
            for sh in shapes(v):
                g = frozenset((c[0] + dx, c[1] + dy) for dx, dy in sh)
                if g <= cells:
                    out.append((c, v, g))
    return out


def neg(g):
    return frozenset((-x, -y) for x, y in g)


def tile_layer(tiles, max_groups, start_ok, values, rng, weight, tries=20000):
    """A half-turn symmetric cut of `tiles` into at most max_groups groups, or None."""
    tiles = frozenset(tiles)
    pl = placements(tiles, start_ok, values)
    by_cell = {}
    for p in pl:
        for c in p[2]:
            by_cell.setdefault(c, []).append(p)
    budget = [tries]

    def rec(left, groups):
        budget[0] -= 1
        if budget[0] < 0:
            return None
        if not left:
            return groups
        # Room left for the rest, two groups per mirrored pair.
        if len(groups) >= max_groups:
            return None
        cell = min(left, key=lambda c: sum(1 for p in by_cell.get(c, []) if p[2] <= left))
        opts = [p for p in by_cell.get(cell, []) if p[2] <= left]
        rng.shuffle(opts)
        opts.sort(key=lambda p: -weight(p[1]) * rng.random())
        for p in opts:
            start, v, g = p
            if (0, 0) in g:
                if neg(g) != g or start != (0, 0):
                    continue
                nxt = rec(left - g, groups + [p])
            else:
                m = neg(g)
                if m & g or not m <= left - g:
                    continue
                mp = ((-start[0], -start[1]), v, m)
                if len(groups) + 2 > max_groups:
                    continue
                nxt = rec(left - g - m, groups + [p, mp])
            if nxt is not None:
                return nxt
        return None

    return rec(tiles, [])


def rec_of(spec, groups, rng):
    """The fixed tiles for a cut: every start whose value a random tile could not be sure to
    have is fixed; then decoys (mirrored pairs where possible) up to the level's count."""
    rsv = spec.get("random_start")  # the one value random tiles take, if they cannot vary
    fixed = {}
    optional = {}
    for start, v, g in groups:
        if v == rsv:
            optional[start] = v
        else:
            fixed[start] = v
        for c in g:
            if c != start:
                optional.setdefault(c, None)
    need = spec["fixed"] - len(fixed)
    if need < 0 or need > len(optional):
        return None
    random_ok = spec.get("random_ok", lambda c: True)
    chosen = [c for c in optional if not random_ok(c)]
    if len(chosen) > need:
        return None
    cells = sorted(optional, key=lambda c: (c[1], c[0]))
    rng.shuffle(cells)
    for c in cells:
        if len(chosen) >= need:
            break
        m = (-c[0], -c[1])
        if c in chosen:
            continue
        if m != c and m in optional and m not in chosen and len(chosen) + 2 <= need:
            chosen += [c, m]
    for c in cells:
        if len(chosen) >= need:
            break
        if c not in chosen:
            chosen.append(c)
    # Kinds of the decoys: blanks, rotating tiles and plain values, mirrored pairs alike.
    blanks, rots = spec.get("blank", 0), spec.get("rotating", 0)
    pure = [c for c in chosen if optional[c] is None]
    if blanks + rots > len(pure):
        return None
    kinds = {}
    order = []
    for c in pure:
        m = (-c[0], -c[1])
        if c not in order:
            order.append(c)
            if m in pure and m not in order:
                order.append(m)
    decoy = spec.get("decoy", lambda r: r.randint(1, 9))
    last = None
    for i, c in enumerate(order):
        if i < blanks:
            kinds[c] = 0
        elif i < blanks + rots:
            kinds[c] = "rotating"
        else:
            m = (-c[0], -c[1])
            kinds[c] = kinds[m] if m in kinds and kinds[m] not in (0, "rotating") else decoy(rng)
    presets = []
    for start, v in fixed.items():
        presets.append([start[0], start[1], v])
    for c in chosen:
        if optional[c] is not None:
            presets.append([c[0], c[1], optional[c]])
        elif kinds[c] == "rotating":
            presets.append([c[0], c[1], spec.get("rotating_value", 1), "rotating"])
        else:
            presets.append([c[0], c[1], kinds[c]])
    presets.sort(key=lambda p: (p[1], p[0]))
    return presets


def design(spec, seed, attempts=200):
    """Yields candidate (negTiles, presetTiles, brickTiles) for one level spec."""
    rng = random.Random(seed)
    s = spec["size"]
    for attempt in range(attempts):
        holes = spec["holes_fn"](rng) if "holes_fn" in spec else (
            [tuple(h) for h in figure(s, spec["holes"], seed=rng.randrange(10**9), outer=True)] if spec["holes"] else [])
        bricks = spec["bricks_fn"](rng) if "bricks_fn" in spec else []
        tiles = [c for c in square(s) if c not in set(holes) and c not in set(bricks)]
        groups = tile_layer(tiles, spec["max_groups"], spec["start_ok"], spec["values"], rng, spec["weight"])
        if groups is None:
            continue
        if len(groups) < spec.get("min_groups", 0):
            continue
        presets = rec_of(spec, groups, rng)
        if presets is None:
            continue
        neg = [list(h) for h in holes] + [list(h) for h in spec.get("extra_neg", [])]
        yield neg, presets, [list(b) for b in bricks], groups
