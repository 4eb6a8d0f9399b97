#!/usr/bin/env python3
"""The game on the screens players have: the real program on a virtual X server of each size,
with a window manager and, where the screen has one, a desktop panel that reserves an edge
(dock.py). On each, the whole window frame and the rules lie in the work area, and a tile
dragged from the tray to a cell at the window's scale lands there. Wherever the window is
scaled, each tray tile is found by its outline in the screenshot, drawn whole at 76 x the scale
at its place, the solved square shows no background between its tiles, and after drops, turns,
undo and a hint nothing of a tile is left where it no longer lies; the panel, the strip and the
rules show their own colours. At 1920 x 1080 and scale 1 the client panel's pixels are exactly
those of the natural window.

Shares the X server, window manager and screenshot machinery of real_window_test.py.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_test as rw  # noqa: E402

CASES = [  # name, screen, the panel's edge and height, QT_SCALE_FACTOR, keys once the window is up
    ("1024 x 600", (1024, 600), None, None, None),
    ("1366 x 768 under a 32-pixel top bar", (1366, 768), ("top", 32), None, None),
    ("1280 x 800 above a 44-pixel bottom panel", (1280, 800), ("bottom", 44), None, None),
    ("1280 x 720", (1280, 720), None, None, None),
    ("1920 x 1080 at the 75 % step", (1920, 1080), None, None, "ctrl+minus"),
    ("1920 x 1080 at scale 1.5", (1920, 1080), None, "1.5", None),
    ("1920 x 1080 at scale 1.5 under a 32-pixel top bar", (1920, 1080), ("top", 32), "1.5", None),
    ("1920 x 1080 at scale 1", (1920, 1080), None, None, None),
]
RED, WHITE = (255, 0, 0), (255, 255, 255)
TILE_COLOURS = {RED, (255, 255, 0), (0, 0xB5, 0xFF)}  # a triangle's colour, away from its edges
# The dialogs' background: the palette's window colour of Qt's own style on a desktop without a
# theme, which the rules show at scale 1, where Qt paints them itself.
DIALOG = "efefef"
TILE = rw.TILE


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text.split("=")[-1])]


def work_area(d):
    return tuple(numbers(d.run("xprop", "-root", "_NET_WORKAREA"))[:4])


def framed(d, window):
    """The window's frame on the screen, title bar included: left, top, width, height."""
    info = d.run("xwininfo", "-id", window)
    get = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    x, y, w, h = get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")
    extents = numbers(d.run("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
    if len(extents) != 4:
        raise rw.CheckFailed(f"no frame extents for window {window}")
    left, right, top, bottom = extents
    return (x - left, y - top, w + left + right, h + top + bottom), (x, y, w, h)


def inside(rect, area):
    return (rect[0] >= area[0] and rect[1] >= area[1] and rect[0] + rect[2] <= area[0] + area[2]
            and rect[1] + rect[3] <= area[1] + area[3])


def pixel(shot, x, y):
    with open(shot, "rb") as f:
        data = f.read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width = int(header.group(1))
    at = header.end() + 3 * (y * width + x)
    return tuple(data[at:at + 3])


def the_window(d, log, instead_of=None):
    """The game's window once it has settled: a first window scaled by a guessed frame is built
    once more when the real frame is known, and a zoom builds it anew (not `instead_of`)."""
    def one():
        ids = d.run("xdotool", "search", "--onlyvisible", "--name", "^Tessaro-Quadrate$", check=False).split()
        return ids if len(ids) == 1 and ids[0] != instead_of else None
    rw.wait_for(one, 15, lambda: "no game window appeared:\n" + log())
    # Settled once the same window has kept its frame for half a second.
    last, since = None, time.monotonic()
    deadline = since + 8
    while time.monotonic() < deadline:
        ids = one()
        try:
            now = (ids[0], framed(d, ids[0])) if ids else None
        except rw.CheckFailed:  # gone while it was looked at: built anew
            now = None
        if now != last:
            last, since = now, time.monotonic()
        elif now and time.monotonic() - since >= 0.5:
            return now[0]
        time.sleep(0.05)
    raise rw.CheckFailed("the game window did not settle")


def grown(rect, by=1):
    return (rect[0] - by, rect[1] - by, rect[2] + 2 * by, rect[3] + 2 * by)


def lying_clear(game, tiles):
    """Nothing but the panel's white in the field above the strip, but where the tiles lie (tile:
    its top-left, client pixels), the frame bars and the count, each within the pixel by which
    its edges may round."""
    field = game.dev((0, 0, rw.CLIENT_WIDTH, 604))
    field = (field[0], field[1], field[2] - 1, field[3] - 1)  # the strip's edge rounds too
    holes = [grown(placed(game, (*at, TILE, TILE))) for at in tiles.values()]
    holes += [grown(game.dev(bar)) for bar in rw.BARS.values()] + [game.dev(rw.LABEL)]
    return rw.clear(field, rw.WHITE, holes)


def square_inside(game):
    """The square's inside as drawn, in device pixels from the panel's top-left: where the
    bars' red ends along its middle row and column, while the square is empty. A cell's edge
    along a bar rounds as the bar's does; the scale known from the window's width alone would
    place it only within a pixel."""
    shot = game.shoot("the empty square")
    with open(shot, "rb") as f:
        data = f.read()
    os.remove(shot)
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(header.group(1)), int(header.group(2))

    def red(x, y):
        at = header.end() + 3 * (y * width + x)
        return data[at:at + 3] == b"\xff\0\0"
    mid_x, mid_y = game.left + round(686 * game.scale), game.top + round(310 * game.scale)
    left = next(x for x in range(mid_x, 0, -1) if red(x - 1, mid_y))
    right = next(x for x in range(mid_x, width) if red(x, mid_y))
    top = next(y for y in range(mid_y, 0, -1) if red(mid_x, y - 1))
    bottom = next(y for y in range(mid_y, height) if red(mid_x, y))
    return (left - game.left, top - game.top, right - left, bottom - top)


def placed(game, rect):
    """A rectangle of client pixels in device pixels, its edges along the square's bars where
    the bars' are (game.square_inside)."""
    device = game.dev(rect)
    edges = []
    for k in (0, 1):  # across, then down
        square, inside = (rw.SQUARE[k], rw.SQUARE[k + 2]), (game.square_inside[k], game.square_inside[k + 2])
        for logical, rounded in ((rect[k], device[k]), (rect[k] + rect[k + 2], device[k] + device[k + 2])):
            edges.append(inside[0] if logical == square[0] else
                         inside[0] + inside[1] if logical == square[0] + square[1] else rounded)
    x0, x1, y0, y1 = edges
    return (x0, y0, x1 - x0, y1 - y0)


def drawn_whole(game, tiles):
    """Each tile found by its outline where it lies (tile: its top-left, client pixels), drawn
    whole. Around a tray place lies the tray's white; around a cell the white of its free
    neighbours, for which no two of the tiles may lie in neighbouring cells, but not the bars."""
    def search(at):
        if at[0] < rw.SQUARE[0]:  # in the tray
            return game.dev((at[0] - 2, at[1] - 2, TILE + 4, TILE + 4))
        left, top = (0 if at[k] == rw.SQUARE[k] else 2 for k in (0, 1))
        right, bottom = (0 if at[k] + TILE == rw.SQUARE[k] + rw.SQUARE[k + 2] else 2 for k in (0, 1))
        return placed(game, (at[0] - left, at[1] - top, TILE + left + right, TILE + top + bottom))
    return [rw.outline(search(at), placed(game, (*at, TILE, TILE))) for at in tiles.values()]


def tray_tiles_drawn(game, name):
    """Each of the 24 tray tiles found by its outline: drawn whole, 76 x the scale wide and high
    within a pixel, at its place."""
    _, answer = game.expect(name, drawn_whole(game, {n: rw.tray(n) for n in range(1, 25)}))
    want = TILE * game.scale
    for n, line in enumerate((l for l in answer.splitlines() if l.startswith("outline")), start=1):
        w, h = map(int, line.split()[3:5])
        if abs(w - want) > 1 or abs(h - want) > 1:
            raise rw.CheckFailed(f"tile {n} is drawn {w} x {h}, not {want:.1f} within a pixel")


def played_at_the_scale(game, name):
    """Drops, turns, undo and a hint at the window's scale; then the solution."""
    def where(name, lying):  # nothing of a tile but where it lies, and each drawn whole there
        game.expect(name, [lying_clear(game, lying)] + drawn_whole(game, lying))
    in_tray = {n: rw.tray(n) for n in range(1, 25)}
    with rw.Step(f"{name}: undo puts the dropped tile back into the tray, and nothing of it stays in the cell"):
        game.key("ctrl+z")
        where("tile 1 back in the tray", in_tray)
    with rw.Step(f"{name}: two drops across the bar, turns in the tray and in the square"):
        # Grabbed off centre and carried in uneven steps, so that the moves fall between device pixels.
        game.drag(rw.plus(rw.tray(1), (30, 20)), rw.plus(rw.cell(2, 2), (37, 25)), via=[(450, 330)])
        game.turn(1, rw.cell(2, 2))
        game.turn(6, rw.tray(6), 2)
        game.drag(rw.plus(rw.tray(6), (47, 51)), rw.plus(rw.cell(4, 4), (51, 55)), via=[(300, 420), (600, 250)])
        lying = {**in_tray, 1: rw.cell(2, 2), 6: rw.cell(4, 4)}
        where("tiles 1 and 6 in their cells", lying)
    with rw.Step(f"{name}: a hint takes tile 6 back from the dead end, undo puts it in again"):
        game.key("h")
        where("tile 6 back in the tray", {**lying, 6: rw.tray(6)})
        game.key("ctrl+z")
        where("tile 6 in cell (4, 4) again", lying)
    with rw.Step(f"{name}: \"Lösung zeigen\" fills the square, no background between its tiles"):
        game.key("alt+s")
        game.key("l")  # "&Lösung zeigen"
        game.congratulated_once("once the solution is shown")
        square = game.square_inside
        # A tile's last corner pixel is white in its picture, and shows where that tile lies above
        # its lower neighbours.
        corners = [grown(placed(game, (*rw.plus(rw.cell(c, r), (TILE - 1, TILE - 1)), 1, 1)))
                   for c in range(1, 5) for r in range(1, 5)]
        game.expect("the solved square", [rw.none((square[0] + 1, square[1] + 1, square[2] - 2, square[3] - 2), rw.WHITE,
                                                  corners)])


def rules_in_their_colours(desktop, area, game=None):
    """F1: the rules inside the work area, readable, in the dialogs' own background."""
    desktop.run("xdotool", "key", "F1")
    rules = rw.wait_for(lambda: desktop.run("xdotool", "search", "--onlyvisible", "--name", "^Spielregeln$",
                                            check=False).split(), 5, "the rules did not open")[0]
    time.sleep(0.5)
    box, inner = framed(desktop, rules)
    if not inside(box, area):
        raise rw.CheckFailed(f"the rules' frame {box} is not inside the work area {area}")
    if box[2] < 300 or box[3] < min(300, area[3] // 2):  # its text readable, not a sliver
        raise rw.CheckFailed(f"the rules' frame {box} is too small to read in")
    if game:
        # Their margin, left of the text and above the button row, in the palette's colour.
        game.expect("the rules' background", [rw.fill((2, 2, 6, 6), DIALOG),
                                              rw.fill((2, inner[3] // 2, 6, 6), DIALOG)], origin=inner[:2])
    desktop.run("xdotool", "key", "Return")


def case(name, screen, panel, scale, keys, args, shots):
    rw.SCREEN_WIDTH, rw.SCREEN_HEIGHT = screen
    workdir = tempfile.mkdtemp(prefix="tessaro-screens-")
    desktop = rw.Desktop(workdir, shots)
    try:
        with rw.Step(f"{name}: the X server, openbox{' and the panel' if panel else ''}"):
            desktop.start_server()
            desktop.start_window_manager()
            if panel:
                desktop.spawn("dock", [sys.executable, os.path.join(os.path.dirname(__file__), "dock.py"),
                                       panel[0], str(panel[1])], env=desktop.env)
                reserved = (0, panel[1], screen[0], screen[1] - panel[1]) if panel[0] == "top" else \
                    (0, 0, screen[0], screen[1] - panel[1])
                rw.wait_for(lambda: work_area(desktop) == reserved, 10,
                            lambda: "the panel reserved no edge:\n" + desktop.log("dock"))
            area = rw.wait_for(lambda: len(work_area(desktop)) == 4 and work_area(desktop), 10,
                               "openbox set no work area")
            if scale:
                desktop.env = dict(desktop.env, QT_SCALE_FACTOR=scale)
        if name.endswith("at scale 1"):
            with rw.Step(f"{name}: the client panel exactly as the natural window draws it"):
                game = rw.Game(desktop, args.program, args.checker, shots)
                frame, _ = framed(desktop, game.window)
                if not inside(frame, area):
                    raise rw.CheckFailed(f"the frame {frame} is not inside the work area {area}")
                game.expect("first game", rw.fresh_tray() + rw.frame_checks(rw.FRAMES["roter Rahmen"][1]) + [
                    rw.fill(rw.SQUARE, "ffffff"), rw.fill((400, 0, 128, 604), "ffffff"),
                    rw.fill((0, 604, 40, 116), "f0f0f0")])
            with rw.Step(f"{name}: the rules in the palette's colours, as Qt paints them"):
                rules_in_their_colours(desktop, area, game)
            return
        with rw.Step(f"{name}: the whole frame inside the work area {area}"):
            program = desktop.spawn("tessaro", [args.program], env=desktop.env)
            window = the_window(desktop, lambda: desktop.log("tessaro"))
            if keys:
                desktop.run("xdotool", "key", keys)
                window = the_window(desktop, lambda: desktop.log("tessaro"), instead_of=window)
            frame, client = framed(desktop, window)
            if not inside(frame, area):
                raise rw.CheckFailed(f"the frame {frame} is not inside the work area {area}")
        game = rw.Game(desktop, None, args.checker, shots, running=(program, window))
        s = client[2] / 958  # device pixels per client pixel
        panel_top = client[1] + client[3] - round(720 * s)
        at = lambda p: (client[0] + round(p[0] * s), panel_top + round(p[1] * s))
        with rw.Step(f"{name}: the whole client panel drawn at the window's scale"):
            # Every tile whole (each of its four triangles coloured), the frame, the square, the strip.
            probes = [(f"tile {n} {side}", rw.plus(rw.tray(n), d), "tile")
                      for n in range(1, 25) for side, d in (("top", (38, 10)), ("right", (66, 38)),
                                                            ("bottom", (38, 66)), ("left", (10, 38)))]
            probes += [("the top bar", (686, 156), RED), ("the right bar", (841, 310), RED),
                       ("the square", (686, 310), WHITE), ("the strip", (20, 700), (240, 240, 240))]

            def wrongly_drawn():
                shot = os.path.join(shots, "drawn.ppm")
                desktop.run("import", "-window", "root", "-depth", "8", "ppm:" + shot)
                seen = [(what, at(p), pixel(shot, *at(p)), want) for what, p, want in probes]
                return [f"{what} at {q}: {got}" for what, q, got, want in seen
                        if (got not in TILE_COLOURS if want == "tile" else got != want)]
            wrong = wrongly_drawn()
            deadline = time.monotonic() + 5
            while wrong and time.monotonic() < deadline:
                time.sleep(0.2)
                wrong = wrongly_drawn()
            if wrong:
                raise rw.CheckFailed("not drawn as at full size: " + "; ".join(wrong))
            os.remove(os.path.join(shots, "drawn.ppm"))
        with rw.Step(f"{name}: each tray tile drawn whole at {76 * game.scale:.1f} pixels, at its place"):
            game.square_inside = square_inside(game)
            tray_tiles_drawn(game, "the tray at the window's scale")
            strip = game.dev((0, 604, 40, 116))
            game.expect("the panel and the strip in their colours", [
                lying_clear(game, {n: rw.tray(n) for n in range(1, 25)}),
                rw.fill((strip[0] + 1, strip[1] + 1, strip[2] - 2, strip[3] - 2), rw.STRIP)])
        with rw.Step(f"{name}: a tile dragged from the tray to a cell at the window's scale lands there"):
            start, end = at((78 + 38, 72 + 38)), at((536 + 38, 160 + 38))
            desktop.run("xdotool", "mousemove", *start)
            time.sleep(rw.SETTLE)
            desktop.run("xdotool", "mousedown", "1")
            for i in range(1, 9):
                desktop.run("xdotool", "mousemove", start[0] + (end[0] - start[0]) * i // 8,
                            start[1] + (end[1] - start[1]) * i // 8)
                time.sleep(rw.SETTLE)
            desktop.run("xdotool", "mouseup", "1")
            in_cell, in_tray = at((536 + 38, 160 + 12)), at((78 + 38, 72 + 12))  # in tile 1's top triangle

            def landed():
                shot = os.path.join(shots, "drop.ppm")
                desktop.run("import", "-window", "root", "-depth", "8", "ppm:" + shot)
                seen = pixel(shot, *in_cell), pixel(shot, *in_tray)
                return seen if seen == (RED, WHITE) else None
            rw.wait_for(landed, 5, f"tile 1 is not in cell (1, 1) at {in_cell}, its tray place not empty at {in_tray}")
            os.remove(os.path.join(shots, "drop.ppm"))
        played_at_the_scale(game, name)
        with rw.Step(f"{name}: the rules inside the work area, in their own colours"):
            rules_in_their_colours(desktop, area, game)
    finally:
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--checker", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--only", action="append", help="run only the screens whose name starts with this (repeatable)")
    parser.add_argument("--skip", action="append", help="leave out the screens whose name starts with this (repeatable)")
    args = parser.parse_args()
    if rw.missing_packages(rw.TOOLS):
        return 1
    shutil.rmtree(args.shots, ignore_errors=True)
    os.makedirs(args.shots)
    try:
        for name, screen, panel, scale, keys in CASES:
            if (args.only and not any(name.startswith(o) for o in args.only)) or \
                    any(name.startswith(k) for k in args.skip or []):
                continue
            case(name, screen, panel, scale, keys, args, args.shots)
    except (rw.CheckFailed, OSError) as failure:
        print(f"FAILED in step '{rw.Step.current}': {failure}", file=sys.stderr)
        print(f"screenshots and the programs' output kept in {args.shots}", file=sys.stderr)
        return 1
    shutil.rmtree(args.shots, ignore_errors=True)
    print(f"passed in {time.monotonic() - rw.START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
