#!/usr/bin/env python3
"""Writes the level table (game/data/levels.json): the tutorials and timed groups, the hole
figures of the timed layers and the puzzle layers, each puzzle layer checked with quiblo_solver.

    tools/levelsdata/design_levels.py BUILD_DIR [--only 101-7 ...]

The table it writes is the game's data; this script is the designer's tool that drew it.
Re-running it redraws every figure from its fixed seed."""

import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import levels_base as base  # noqa: E402
from hole_figures import figure, square, d4  # noqa: E402
from xmas_design import design  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "game", "data", "levels.json")

# The two figures drawn out in the level brief: group 1 levels 3 and 9.
FIXED_FIGURES = {
    (1, 3): [[-2, -2], [2, -2], [-2, 2], [2, 2]],
    (1, 9): sorted([[x, y] for x in (-3, -1, 1, 3) for y in (-3, -1, 1, 3)] + [[0, 0]], key=lambda c: (c[1], c[0])),
}


def timed_holes():
    used = set()

    def holes_of(g, lv, size, count):
        if (g, lv) in FIXED_FIGURES:
            return FIXED_FIGURES[(g, lv)]
        blocked = frozenset({(0, 0)}) if g == 7 and lv >= 1 else frozenset()
        f = figure(size, count, seed=g * 100 + lv, blocked=blocked, avoid=used)
        used.add(frozenset(tuple(c) for c in f))
        return f

    return holes_of


class Solver:
    def __init__(self, build, seeds):
        exe = os.path.join(build, "bin", "quiblo_solver")
        self.p = subprocess.Popen([exe, "--batch", "--seeds", str(seeds)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)

    def check(self, record):
        self.p.stdin.write(json.dumps(record) + "\n")
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())


def xmas_base(level, size, moves, max_tiles, min_tiles=None):
    r = {"trackIndex": 1010 + level, "group": 101, "level": level, "groupName": "XMAS", "size": size,
         "time": -1, "moves": moves, "music": "quiblo-puzzle-xmas", "maxTiles": max_tiles}
    if min_tiles is not None:
        r["minTiles"] = min_tiles
    r["color"] = 100
    return r


ANY = list(range(1, 10))


def orbit4(rng, s, exclude=()):
    """A random four-cell orbit of the square under quarter turns (not the centre)."""
    options = [c for c in square(s) if c != (0, 0) and len(d4(*c)) == 4 and not (d4(*c) & set(exclude))]
    return sorted(d4(*rng.choice(options)))


# Per puzzle level: the table's counts and the designer's choices.
#   holes: count (None: no list), bricks: a function of the random source, values: the group
#   values a cut may use, random_start: the value random tiles surely have (None when they vary).
def xmas_specs():
    not_start = lambda c, v: True  # noqa: E731
    return {
        2: dict(size=1, moves=5, max=3, fixed=5, holes=0, values=[2, 3, 4, 5]),
        3: dict(size=1, moves=4, max=4, fixed=4, holes=0, values=[2, 3, 4, 5]),
        4: dict(size=1, moves=3, max=4, fixed=3, holes=0, values=[2, 3, 4, 5, 6]),
        5: dict(size=1, moves=4, max=4, fixed=4, holes=1, values=[2, 3, 4]),
        6: dict(size=2, moves=4, max=5, fixed=6, holes=12, bricks_fn=lambda r: [(0, 0)], values=[2, 3, 4, 5, 6]),
        7: dict(size=2, moves=9, max=6, fixed=13, holes=4, values=[2, 3, 4, 5, 6]),
        8: dict(size=2, moves=6, max=7, fixed=6, holes=None, bricks_fn=lambda r: [(0, 0)], values=[3, 4, 5, 6, 7]),
        9: dict(size=2, moves=11, max=7, fixed=19, blank=8, holes=0, values=[2, 3, 4, 5, 6, 7]),
        10: dict(size=3, moves=9, max=8, fixed=10, holes=12, values=[3, 4, 5, 6, 7, 8]),
        11: dict(size=3, moves=9, max=8, fixed=9, holes=16, values=[3, 4, 5, 6, 7, 8]),
        12: dict(size=2, moves=9, max=1, fixed=9, holes=None, values=[1, 2, 3, 4, 5, 6, 7, 8, 9], random_start=1),
        13: dict(size=3, moves=13, max=1, fixed=27, holes=20, values=ANY, random_start=1),
        14: dict(size=3, moves=13, max=6, fixed=45, holes=None, bricks_fn=lambda r: orbit4(r, 3),
                 values=[2, 3, 4, 5, 6], decoy=lambda r: r.randint(1, 6)),
        15: dict(size=3, moves=13, max=1, fixed=49, holes=None, values=ANY, random_start=1),
        17: dict(size=3, moves=11, max=9, fixed=21, rotating=5, holes=20, values=ANY),
        18: dict(size=3, moves=17, max=1, fixed=48, holes=1, values=ANY, random_start=1),
        19: dict(size=3, moves=14, max=5, min=5, fixed=9, holes=None, values=ANY, random_start=5),
        20: dict(size=2, moves=12, max=9, fixed=25, holes=None, values=ANY),
        21: dict(size=3, moves=18, max=3, min=2, fixed=41, blank=24, holes=4,
                 bricks_fn=None, values=[2, 3], decoy=lambda r: r.randint(2, 3)),
        # Four snowflakes round a bar: a figure that leaves room for large groups.
        23: dict(size=3, moves=7, max=9, fixed=7, holes=20, values=[3, 4, 5, 6, 7, 8, 9],
                 holes_fn=lambda r: [tuple(h) for h in figure(3, 20, seed=13)]),
        24: dict(size=3, moves=9, max=6, fixed=11, blank=1, rotating=1, holes=2, extra_neg=[(0, 0)],
                 values=[3, 4, 5, 6, 7, 8, 9]),
    }


def given_xmas():
    """Levels 0, 16 and 22 as the brief draws them."""
    out = {}
    r = xmas_base(0, 1, 7, 1)
    r.update({"negTiles": [], "presetTiles": [[1, -1, 2], [-1, 1, 2]]})
    out[0] = r
    # Level 1 is left to chance on purpose: a fixed bar of three beside a 2 x 3 block of
    # 1- and 2-PIP tiles, which always pair up within the budget.
    r = xmas_base(1, 1, 7, 2)
    r.update({"negTiles": [], "presetTiles": [[1, 0, 3]]})
    out[1] = r
    r = xmas_base(16, 3, 9, 9)
    rot = [[x, y, 1, "rotating"] for (x, y) in [(-2, -2), (0, -2), (2, -2), (-2, 0), (2, 0), (-2, 2), (0, 2), (2, 2)]]
    r.update({"negTiles": [[0, -3], [-3, 0], [3, 0], [0, 3], [0, -2], [-2, 0], [2, 0], [0, 2]],
              "presetTiles": [[0, 0, 9]] + rot})
    out[16] = r
    r = xmas_base(22, 3, 9, 6, 6)
    r.update({"presetTiles": [[0, 0, 1]]})
    out[22] = r
    return out


def design_xmas(solver, only=None, candidates=40):
    out = given_xmas()
    for lv, sp in xmas_specs().items():
        if only and lv not in only:
            continue
        s = sp["size"]
        rng = random.Random(1000 + lv)
        spec = dict(sp)
        spec["max_groups"] = sp["moves"]
        rsv = sp.get("random_start")
        spec["start_ok"] = lambda c, v: True
        spec["weight"] = lambda v: 1.0
        if sp["holes"] is None:
            spec["holes"] = 0
        if lv == 21:
            def holes21(r):
                return [(x, y) for (x, y) in [(-3, -3), (3, -3), (-3, 3), (3, 3)]]
            spec["holes_fn"] = holes21
            spec["bricks_fn"] = lambda r: orbit4(r, 3, exclude=[(3, 3)])
        best = None
        for n, (neg, presets, bricks, groups) in enumerate(design(spec, seed=lv * 7919, attempts=400)):
            rec = xmas_base(lv, s, sp["moves"], sp["max"], sp.get("min"))
            if sp["holes"] is not None:
                rec["negTiles"] = neg
            rec["presetTiles"] = presets
            if bricks:
                rec["brickTiles"] = bricks
            if lv == 17:
                # Four entries of three numbers, on cells the random fill takes: they make no hole.
                rec["negTiles"] += [[1, 1, 1], [-1, -1, 1], [1, -1, 1], [-1, 1, 1]]
            res = solver.check(rec)
            # Clearable for every seed first; then the tightest (fewest spare moves).
            key = (res["share"], res["min"] if res["min"] is not None else -1)
            if best is None or key > best[0]:
                best = (key, rec, res)
            if n + 1 >= candidates:
                break
        assert best, lv
        print("101-%d" % lv, best[2], file=sys.stderr)
        out[lv] = best[1]
    return [out[lv] for lv in sorted(out)]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    only = [int(a.split("-")[1]) for a in sys.argv[2:] if a.startswith("101-")]
    solver = Solver(build, seeds=40)
    table = {
        "alertTutorial": base.alert_tutorial(),
        "inlineTutorial": base.hint_tutorial(puzzle=False),
        "timed": base.timed_records(timed_holes()),
        "puzzle": base.hint_tutorial(puzzle=True) + design_xmas(solver, only or None),
    }
    with open(OUT, "w") as f:
        f.write("{\n")
        keys = list(table)
        for i, k in enumerate(keys):
            f.write('"%s": [\n' % k)
            recs = table[k]
            for j, r in enumerate(recs):
                f.write(json.dumps(r, ensure_ascii=False) + (",\n" if j + 1 < len(recs) else "\n"))
            f.write("]" + (",\n" if i + 1 < len(keys) else "\n"))
        f.write("}\n")
    print("wrote", OUT, file=sys.stderr)


if __name__ == "__main__":
    main()
