#!/usr/bin/env python3
"""The game killed at random moments during a storm of real input, and started again each time:
every start shows a valid state that equals one of the last two steps made.

On Xvfb with openbox, driven through the X server's pointer and keyboard (xdotool). Each round
starts the program, sends a burst of drags, right clicks and undo/redo keys, waits until the
client panel stands still (the state before the last action), sends one more action and kills the
program with SIGKILL while that action may be under way or its file half written. The next start
must show, pixel for pixel in the client panel, the state before that last action, or one that
undo or redo (the program's own, after the restart) brings back to it; no file may have been
refused."""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_test as rw  # noqa: E402

ROUNDS = 22
CENTRES = [(rw.tray(n)[0] + 38, rw.tray(n)[1] + 38) for n in range(1, 25)] + \
          [(rw.cell(c, r)[0] + 38, rw.cell(c, r)[1] + 38) for c in range(1, 5) for r in range(1, 5)]
LOOSE = [(450, 120), (470, 560), (700, 540), (120, 580)]  # free places beside the tray and the square


def panel(game, path):
    """The client panel's pixels in a screenshot (PPM, as import writes it)."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    width = int(fields[1])
    w, h = round(rw.CLIENT_WIDTH * game.scale), round(rw.CLIENT_HEIGHT * game.scale)
    rows = [data[at + 3 * ((game.top + y) * width + game.left): at + 3 * ((game.top + y) * width + game.left + w)]
            for y in range(h)]
    return b"".join(rows)


def shot(game, name):
    path = game.shoot(name)
    pixels = panel(game, path)
    os.remove(path)
    return pixels


def still(game, name):
    """The client panel once two screenshots in a row agree."""
    last = shot(game, name)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = shot(game, name)
        if now == last:
            return now
        last = now
    raise rw.CheckFailed(f"{name}: the client panel did not stand still")


def keep(game, shots, name, pixels):
    """Writes a client panel's pixels as a PPM beside the screenshots of a failed run."""
    w, h = round(rw.CLIENT_WIDTH * game.scale), round(rw.CLIENT_HEIGHT * game.scale)
    with open(os.path.join(shots, name + ".ppm"), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + pixels)


def at(game, p):
    return [str(game.left + round(p[0] * game.scale)), str(game.top + round(p[1] * game.scale))]


def action(game, rng):
    """One action as xdotool's arguments: a drag, a right click, undo or redo."""
    kind = rng.choices(["drag", "turn", "undo", "redo"], [6, 3, 2, 1])[0]
    if kind == "drag":
        start, end = rng.choice(CENTRES), rng.choice(CENTRES + LOOSE)
        mid = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        return ["mousemove", *at(game, start), "mousedown", "1", "mousemove", *at(game, mid),
                "mousemove", *at(game, end), "mouseup", "1"]
    if kind == "turn":
        return ["mousemove", *at(game, rng.choice(CENTRES)), "click", "3"]
    return ["key", "--clearmodifiers", "ctrl+z" if kind == "undo" else "ctrl+y"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--checker", required=True, help="the screen_check binary")
    parser.add_argument("--shots", required=True, help="folder for the screenshots of a failed run")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    if rw.missing_packages(rw.TOOLS):
        return 1
    shutil.rmtree(args.shots, ignore_errors=True)
    os.makedirs(args.shots)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda number, _: sys.exit(128 + number))
    print(f"seed {args.seed}", flush=True)
    rng = random.Random(args.seed)

    workdir = tempfile.mkdtemp(prefix="tessaro-kill-")
    desktop = rw.Desktop(workdir, args.shots)
    data = os.path.join(workdir, "home", ".local", "share", "tessaro")
    kinds = {"as before the last action": 0, "after it, undo going back": 0, "after it, redo going back": 0}
    try:
        with rw.Step("starting Xvfb and openbox"):
            desktop.start_server()
            desktop.start_window_manager()
        before = None
        for round_ in range(ROUNDS + 1):
            with rw.Step(f"start {round_}: the state kept"):
                game = rw.Game(desktop, args.program, args.checker, args.shots)
                shown = still(game, f"start {round_}")
                refused = [f for f in os.listdir(data) if ".refused-" in f] if os.path.isdir(data) else []
                if refused:
                    raise rw.CheckFailed(f"the saved game was refused: {refused}")
                if before is not None and shown != before:
                    # The last action was made and kept: the program's own undo or redo goes back.
                    game.click((450, 300))
                    for key, back, kind in (("ctrl+z", "ctrl+y", "after it, undo going back"),
                                            ("ctrl+y", "ctrl+z", "after it, redo going back")):
                        game.key(key)
                        moved = still(game, f"start {round_} {key}")
                        if moved == before:
                            kinds[kind] += 1
                            break
                        game.key(back)
                        if still(game, f"start {round_} {back}") != shown:
                            for name, pixels in (("before", before), ("shown", shown), (key, moved)):
                                keep(game, args.shots, f"start-{round_}-{name}", pixels)
                            raise rw.CheckFailed("undo and redo did not come back to the state shown at start")
                    else:
                        keep(game, args.shots, f"start-{round_}-before", before)
                        keep(game, args.shots, f"start-{round_}-shown", shown)
                        raise rw.CheckFailed(f"start {round_} shows neither the state before the last action "
                                             "nor one a step away from it")
                elif before is not None:
                    kinds["as before the last action"] += 1
            if round_ == ROUNDS:
                game.alive()
                break  # the last start goes on to the zoom
            with rw.Step(f"round {round_}: a storm of input, then a kill"):
                game.click((450, 300))  # the keyboard for the window, on the panel's white
                for _ in range(rng.randint(3, 9)):
                    game.xdo(*action(game, rng))
                before = still(game, f"round {round_} before the last action")
                sender = subprocess.Popen(["xdotool", *action(game, rng)], env=desktop.env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(rng.uniform(0, 0.06))
                game.alive()
                os.kill(game.program.pid, signal.SIGKILL)
                game.program.wait()
                sender.wait()
                # A button the kill left pressed is let go, and a right click that came after the
                # kill, on the desktop, opened openbox's menu there: Escape closes it.
                desktop.run("xdotool", "mouseup", "1", check=False)
                desktop.run("xdotool", "key", "Escape", check=False)
        with rw.Step("a zoom kept: Ctrl++ and Ctrl+Q, and the next start opens at 125 %"):
            game.click((450, 300))
            game.key("ctrl+plus")
            zoomed = rw.wait_for(lambda: [w for w in game.visible(rw.CAPTION) if w != game.window], 10,
                                 "the zoom built no window anew")[0]
            width = round(rw.CLIENT_WIDTH * 1.25)
            rw.wait_for(lambda: game.geometry(zoomed)[2] == width, 10, "the window is not 125 % wide")
            desktop.run("xdotool", "windowactivate", "--sync", zoomed, check=False)
            desktop.run("xdotool", "key", "--clearmodifiers", "ctrl+q")
            game.program.wait(10)
            again = rw.Game(desktop, args.program, args.checker, args.shots)
            if again.area[2] != width:
                raise rw.CheckFailed(f"the start after a zoom to 125 % is {again.area[2]} pixels wide, not {width}")
            again.alive()
            os.kill(again.program.pid, signal.SIGKILL)
            again.program.wait()
        leftovers = [f for f in os.listdir(data) if f not in ("saved-game", "saved-game.previous")]
        if leftovers:
            raise rw.CheckFailed(f"files left in the data folder: {leftovers}")
    except (rw.CheckFailed, subprocess.SubprocessError, OSError) as failure:
        print(f"FAILED in step '{rw.Step.current}' (seed {args.seed}): {failure}", file=sys.stderr)
        print(f"screenshots and the programs' output kept in {args.shots}", file=sys.stderr)
        return 1
    finally:
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    shutil.rmtree(args.shots, ignore_errors=True)
    print(f"{ROUNDS} kills; the starts after them: {kinds}")
    print(f"passed in {time.monotonic() - rw.START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
