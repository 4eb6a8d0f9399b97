#!/usr/bin/env python3
"""Takes the package's screenshots of a new game: packaging/screenshot.png in the light look and
packaging/screenshot-dark.png in the dark one, chosen in "Ansicht" ▸ "Erscheinungsbild". The game
runs on the real-window test's virtual X server with its window manager; each picture is the
window's own area, its menu bar and client panel, without the window manager's frame.

    tools/take_screenshots.py --program build/test/window/tessaro [--out packaging]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import real_window_test as rw  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the game's binary")
    parser.add_argument("--out", default="packaging", help="the folder the pictures go to")
    args = parser.parse_args()
    if rw.missing_packages(rw.TOOLS):
        return 1
    workdir = tempfile.mkdtemp(prefix="tessaro-shots-")
    desktop = rw.Desktop(workdir, workdir)
    try:
        desktop.start_server()
        desktop.start_window_manager()
        game = rw.Game(desktop, args.program, None, workdir)
        game.move((-200, -200))  # the pointer off the window: no hover shows
        for name, letter in (("screenshot.png", None), ("screenshot-dark.png", "d")):
            if letter:
                rw.choose_look(game, letter)
                game.move((-200, -200))
            time.sleep(1)
            out = os.path.join(args.out, name)
            # No dates or other chunks in the file: the same window gives the same bytes.
            desktop.run("import", "-window", game.window, "-depth", "8", "-strip", "-define",
                        "png:exclude-chunks=date,time", "png24:" + out)
            print(out)
    except (rw.CheckFailed, subprocess.SubprocessError, OSError) as failure:
        print(f"failed: {failure}", file=sys.stderr)
        return 1
    finally:
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
