"""The fixed parts of the level table: tutorials, the scalar fields of every group, group 8's figures."""

ALERT_TEXTS = [
    ("TUTORIAL", "Welcome to the Quiblo!\n\nJust bear with us while we run through everything you'll need to know."),
    ("TUTORIAL: THE BASICS #1", "Tap a TILE to clear it!\n\n(Tap the white tile.)"),
    ("TUTORIAL: THE BASICS #2", "Each tile has a number of dots, called PIPS. The number of PIPS indicates the total number of tiles needed to clear a group.\n\n(Tap the tile with 2 PIPS first.  Then, the 3-PIP tile to clear the group.)"),
    ("TUTORIAL: THE BASICS #3", "Clear all the tiles on each LAYER to clear it and move on! Rinse. Repeat. Etc.\n\n(Tap the 3-PIP tile first. Then, both of the 4-PIP tiles.)"),
    ("TUTORIAL: THE BASICS #4", "After selecting an initial tile, only it's NEIGHBORING tiles can be used to clear it.\n\n(Tap the 3-PIP tile first.)"),
    ("TUTORIAL: BOOSTS #1", "BOOSTS are your friends! Use the lower boost to add more tiles.\n\n(Tap the ADD MORE TILES boost.) "),
    ("TUTORIAL: BOOSTS #2", "Use the middle boost to collect separated tiles together.\n\n(Tap the COLLAPSE boost.) "),
    ("TUTORIAL: THE TIMER", "Watch the TIMER! If it runs out, it's GAME OVER! Use the top boost to add more time.\n\n(Tap the TIMER boost.)"),
    ("TUTORIAL: GAMEBOARD", "As you progress, layers will grow in size.  It might help to move the gameboard around or zoom in or out to reach various tiles.\n\n(Tap and Drag to move the gameboard.)\n\n(Pinch and spread to zoom in and out.)"),
    ("TUTORIAL: PIPS", "As you clear each tile, it's PIPs are added to your score.  For a BONUS MULTIPLIER, clear a tile group of all the same type.\n\n1-PIP + 2-PIP = 3 PIPS Scored\n(No Bonus)\n\n2-PIP + 2-PIP = 4 PIPS\nx2 PIP Bonus = 8 PIPS Scored!!"),
    ("ONE LAST THING: PIPS", "Earned PIPs are deposited into your overall PIP BANK where they can be redeemed for MORE BOOSTS via the ADD BOOSTS button on the START screen."),
    ("HERE WE GO", "Now you have everything you need to be a super awesome quiblo player!\n\nGood luck!\n\n(Tap OK to start!)"),
]


def grid9(values):
    return [[x, y, 1] for x in values for y in values]


def alert_tutorial():
    tiles = {
        1: [[0, 0, 1]],
        2: [[0, 0, 2], [-1, 0, 3]],
        3: [[0, 0, 3], [-1, 0, 4], [0, 1, 4]],
        4: [[0, 0, 3], [-1, 0, 4], [0, 1, 4], [0, 2, 1]],
        5: [[0, 0, 2]],
        6: [[0, 0, 2], [-1, 1, 2]],
        7: grid9([-1, 0, 1]),
        8: grid9([-3, 0, 3]),
        9: [[0, 0, 3], [0, 1, 3], [1, 0, 3]],
    }
    records = []
    for level in range(12):
        header, message = ALERT_TEXTS[level]
        r = {"trackIndex": level, "group": 0, "level": level, "size": 0 if level <= 1 else 1,
             "time": 20000 if level == 7 else -1, "music": "0-Tutorial", "maxTiles": 1, "color": 0,
             "negTiles": [], "tutorial": True, "tutorialTiles": tiles.get(level, [])}
        alert = {"type": "tutorial", "header": header, "message": message}
        if level in (0, 10, 11):
            alert["skipLayer"] = True
        if level == 0:
            alert["allowSkipAll"] = True
        r["alert"] = alert
        if level == 5:
            r.update({"addtiles": 99, "powerupReminder": "addtiles"})
        if level == 6:
            r.update({"collapse": 1, "powerupReminder": "collapse"})
        if level == 7:
            r.update({"timerValue": 0.8, "addtime": 1, "powerupReminder": "addtime"})
        records.append(r)
    return records


PAUSE = {"delay": 1, "hide": True}
HINT_TILES = [
    [[0, 0, 1]],
    [[0, 0, 2], [-1, 0, 2]],
    [[0, 0, 3], [0, -1, 3], [-1, 0, 3]],
    [[1, 0, 3], [1, -1, 4], [0, 0, 4], [-1, 1, 2], [0, 1, 4]],
    [[1, 0, 3], [1, -1, 4], [0, 0, 4], [-1, 1, 2], [0, 1, 4]],
]
INVALID_3 = [[1, 0, True], [1, -1, False], [0, 0, False], [-1, 1, True], [0, 1, False]]
HINT_HELPERS = [
    [{"type": "touch", "data": [[0, 0]]}],
    [{"type": "touch", "data": [[0, 0], [-1, 0], PAUSE]}],
    [{"type": "invalidtouch", "data": [[0, 0, True], [0, -1, False], [-1, 0, False]]},
     {"type": "touch", "data": [[0, 0], [0, -1], [-1, 0], PAUSE]}],
    [{"type": "invalidtouch", "data": INVALID_3},
     {"type": "touch", "data": [[1, 0], [1, -1], [0, 0], PAUSE, [-1, 1], [0, 1], PAUSE]}],
    [{"type": "invalidtouch", "data": INVALID_3}, {"type": "point", "data": ["timer"]}],
]


def hint_tutorial(puzzle):
    records = []
    for level in range(5):
        r = {"trackIndex": (1001 if puzzle else 7) + level, "group": 100 if puzzle else 0, "level": level}
        if puzzle:
            r["groupName"] = "TUT"
        r.update({"size": 1, "time": -1, "music": "quiblo-christmas" if puzzle else "0-Tutorial",
                  "maxTiles": 1, "color": 100 if puzzle else 0, "negTiles": [], "tutorial": True,
                  "tutorialTiles": HINT_TILES[level], "helpers": HINT_HELPERS[level]})
        if puzzle:
            r["moves"] = 1 if level == 4 else -1
        if level == 4:
            if not puzzle:
                r["time"] = 20000
            r.update({"timerValue": 0.8, "addtime": 1, "powerupReminder": "addtime"})
        records.append(r)
    return records


def by_level(spec):
    """'0-6:20000 7-9:40000' -> list of ten values."""
    out = [None] * 10
    for part in spec.split():
        rng, value = part.split(":")
        lo, _, hi = rng.partition("-")
        for lv in range(int(lo), int(hi or lo) + 1):
            out[lv] = float(value) if "." in value else int(value)
    assert None not in out, spec
    return out


TIMED = {
    1: dict(music="1C-gray-full_01", color=0, size="0-2:1 3-8:2 9:3", time="0-6:20000 7-9:40000",
            max="0-1:2 2-6:3 7-9:4", rates={}, holes=[0, 0, 0, 4, 8, 5, 9, 8, 9, 17]),
    2: dict(music="2B-blue-full_01", color=1, size="0-6:2 7-9:3", time="0-6:40000 7-9:60000",
            max="0-7:4 8-9:5", rates={"blankRate": 0.05}, holes=[0, 1, 3, 4, 7, 6, 9, 16, 8, 16]),
    3: dict(music="3-orange-full_01", color=2, size="0-6:3 7-9:4", time="0-6:60000 7-9:90000",
            max="0-6:5 7-9:6", rates={"rotatingRate": 0.05}, holes=[0, 7, 13, 10, 13, 22, 16, 21, 25, 32]),
    4: dict(music="4-aqua-full_01", color=3, size="0-6:4 7-9:5", time="0-2:90000 3:80000 4-6:90000 7-9:105000",
            max="0-6:6 7-9:7", rates={"blankRate": 0.03, "rotatingRate": 0.03},
            holes=[0, 17, 41, 39, 48, 31, 40, 43, 67, 57]),
    5: dict(music="5-pink-full_01", color=4, size="0-9:5", time="0-5:105000 6-9:120000", max="0-5:7 6-9:8",
            rates={"refillRate": 0.05}, holes=[33, 46, 63, 53, 58, 48, 55, 66, 57, 99]),
    6: dict(music="6-purple-full_01", color=5, size="0-9:5", time="0-6:120000 7-9:150000", max="0-6:8 7-9:9",
            rates={"blankRate": 0.02, "rotatingRate": 0.02, "refillRate": 0.05},
            holes=[16, 33, 25, 27, 30, 38, 40, 53, 34, 54]),
    7: dict(music="7B-green-full_01", color=6, size="0-2:5 3-4:6 5-6:7 7-9:8", time="0-6:150000 7-9:180000",
            max="0-9:9", rates={"blankRate": 0.02, "refillRate": 0.05},
            holes=[16, 17, 34, 73, 77, 98, 100, 104, 129, 131]),
    8: dict(music="8B-red-full_01", color=7, size="0-9:0", time="0-3:180000 4:240000 5-9:180000", max="0-9:9",
            rates={"blankRate": 0, "refillRate": 0}, holes=[0] * 10),
}


def pm(*cells):
    """Expands (±a, ±b) patterns: pm((1, 2)) -> the four sign combinations, without duplicates."""
    out = []
    for a, b in cells:
        for sa in ((1, -1) if a else (1,)):
            for sb in ((1, -1) if b else (1,)):
                c = [sa * a, sb * b]
                if c not in out:
                    out.append(c)
    return out


def both(*cells):
    """(a, b) and (b, a) with every sign."""
    out = []
    for a, b in cells:
        for c in pm((a, b)) + pm((b, a)):
            if c not in out:
                out.append(c)
    return out


def group8_figures():
    """(presets, bricks) of the ten red levels."""
    figs = []
    figs.append(([[0, 0, 9]], []))
    figs.append(([[0, 0, 9]], pm((1, 1))))
    figs.append(([[0, 0, 9]], pm((1, 1)) + pm((2, 2))))
    figs.append(([[0, 0, 9]] + [c + [5] for c in pm((3, 3))], pm((1, 1)) + both((2, 3))))
    fig45 = ([[0, 0, 9]] + [c + [5] for c in both((1, 2))] + [c + [4] for c in pm((4, 4))],
             pm((1, 1)) + both((3, 4)) + both((0, 4)))
    figs.append(fig45)
    figs.append(fig45)
    figs.append(([[0, 0, 9]] + [c + [5] for c in both((1, 0))], pm((1, 1)) + both((3, 2)) + pm((3, 3))))
    p7 = [c + [9] for c in both((1, 0))] + [c + [8] for c in both((2, 0))] + [c + [5] for c in both((1, 2))]
    b7 = [[0, 0]] + pm((1, 1)) + pm((2, 2))
    figs.append((p7, b7))
    p8 = p7 + [c + [9] for c in both((0, 3))]
    b8 = b7 + pm((3, 3)) + both((0, 4))
    figs.append((p8, b8))
    figs.append((p8 + [[0, 0, 9]], [b for b in b8 if b != [0, 0]]))
    return figs


def timed_records(holes_of):
    """Groups 1 to 8; holes_of(group, level, size, count) gives the hole list of groups 1 to 7."""
    records = []
    figs8 = group8_figures()
    for g in range(1, 9):
        d = TIMED[g]
        sizes, times, maxs = by_level(d["size"]), by_level(d["time"]), by_level(d["max"])
        for lv in range(10):
            r = {"trackIndex": 12 + 10 * (g - 1) + lv, "group": g, "level": lv, "size": sizes[lv],
                 "time": times[lv], "music": d["music"], "maxTiles": maxs[lv], "color": d["color"]}
            if g == 8:
                r["minTiles"] = 2
            r.update(d["rates"])
            if g == 8:
                r["negTiles"] = []
                r["presetTiles"], r["brickTiles"] = figs8[lv]
            else:
                r["negTiles"] = holes_of(g, lv, sizes[lv], d["holes"][lv])
            if g == 7 and lv >= 1:
                r["brickTiles"] = [[0, 0]]
            if g == 7 and lv == 4:
                r["presetTiles"] = [c + [9] for c in pm((4, 4))]
            records.append(r)
    return records
