#!/usr/bin/env python3
"""The game played as a person plays it: the real program on a virtual X server with a window
manager, driven only through the X server's own pointer and keyboard (xdotool), and checked
only against what reaches the screen (screenshots, compared pixel for pixel by screen_check).
The client panel lies beneath the menu bar; every position here is measured from the panel.

Each step says what it does; a failed check names its step, its check and the first wrong
pixel, and its screenshot stays in the shots folder.
"""

import argparse
import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
CLIENT_WIDTH, CLIENT_HEIGHT = 958, 720
CAPTION = "Tessaro-Quadrate"
TITLE = "tessaro"  # the program's file name, which titles the message box
TILE = 76

# Tools the test drives, and the Debian package of each.
TOOLS = {"Xvfb": "xvfb", "openbox": "openbox", "xdotool": "xdotool", "import": "imagemagick",
         "dbus-daemon": "dbus", "dbus-send": "dbus",
         "xwininfo": "x11-utils", "xprop": "x11-utils"}

RED, YELLOW, WHITE, STRIP = "ff0000", "ffff00", "ffffff", "f0f0f0"
DARK_PANEL, DARK_STRIP, DARK_WINDOW = "1e1e1e", "2b2b2b", "2b2b2b"  # the dark look's panel, strip, dialogs
READABLE = 4.5  # WCAG's contrast for text

# Places in the client area.
BARS = {"left": (528, 160, 8, 301), "right": (837, 160, 8, 301),
        "top": (528, 152, 317, 8), "bottom": (528, 461, 317, 8)}
SQUARE = (536, 160, 301, 301)  # inside the bars
LABEL = (792, 472, 150, 40)    # the mismatch count and the white around it
# Where the menu bar's corner shows a Rätsel's code: the first 200 of its 776 pixels, which end
# at the bar's right end (the hint's text and the count follow), across the bar's height.
CODE_LEFT, CODE_WIDTH = CLIENT_WIDTH - 776, 200
NEW_GAME = (848, 666)          # "Neues Spiel"
FRAMES = {  # choice: where to click, the bar colours
    "roter Rahmen": ((56, 684), {"left": RED, "right": RED, "top": RED, "bottom": RED}),
    "gelber Rahmen": ((200, 684), {"left": YELLOW, "right": YELLOW, "top": YELLOW, "bottom": YELLOW}),
    "mehrfarbiger Rahmen": ((352, 684), {"left": RED, "right": YELLOW, "top": RED, "bottom": YELLOW}),
}

# The worked solution of the red frame, (tile, clockwise quarter turns) per cell; rows top to
# bottom, each left to right.
RED_SOLUTION = [
    [(1, 0), (2, 3), (5, 0), (9, 3)],
    [(6, 3), (3, 2), (15, 0), (14, 1)],
    [(19, 3), (17, 0), (12, 1), (10, 1)],
    [(7, 2), (21, 0), (23, 2), (18, 2)],
]

# xdotool warps the pointer at once but queues button events: a button event right after a
# move can reach the program before the move does.
SETTLE = 0.02


def tray(n):
    return ((n - 1) % 4 * 80 + 78, (n - 1) // 4 * 80 + 72)


def cell(column, row):
    return (528 + 8 + 75 * (column - 1), 160 + 75 * (row - 1))


def plus(p, d):
    return (p[0] + d[0], p[1] + d[1])


class CheckFailed(Exception):
    pass


class Step:
    """Names what the test is doing, for the failure report."""
    current = "start-up"

    def __init__(self, name):
        self.name = name

    def __enter__(self):
        Step.current = self.name
        print(f"[{time.monotonic() - START:6.1f} s] {self.name}", flush=True)

    def __exit__(self, *exc):
        return False


START = time.monotonic()


def missing_packages(tools, also=()):
    """Says which Debian packages are missing for the tools (programs on the path, or files by
    their path) and the packages also named; true if any is."""
    missing = sorted({p for tool, p in tools.items() if shutil.which(tool) is None and not os.path.exists(tool)}
                     | set(also))
    if missing:
        print(f"missing Debian packages: {' '.join(missing)} (./build.sh test installs them)", file=sys.stderr)
    return bool(missing)


def die_with_parent():
    # Should the test itself be killed, the X server, the window manager and the game go too.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Desktop:
    """An X server with a window manager, and what runs on it."""

    def __init__(self, workdir, logs):
        self.workdir = workdir  # the cookie and the programs' home, removed at the end
        self.logs = logs        # what the programs print, kept with the screenshots
        self.processes = []
        self.env = None

    def spawn(self, name, argv, **kw):
        log = open(os.path.join(self.logs, name + ".log"), "wb")
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                             preexec_fn=die_with_parent, **kw)
        self.processes.append((name, p))
        return p

    def log(self, name):
        try:
            with open(os.path.join(self.logs, name + ".log"), errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def start_server(self):
        # A cookie keeps every other X client out: a program started by hand for the display
        # number the server happens to get would otherwise land on this screen.
        cookie = os.path.join(self.workdir, "Xauthority")
        field = lambda b: struct.pack(">H", len(b)) + b
        with open(cookie, "wb") as f:  # one entry for any host and display
            f.write(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1")
                    + field(os.urandom(16)))
        read_end, write_end = os.pipe()
        server = self.spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-auth", cookie, "-screen", "0",
                                     f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-dpi", "96",
                                     "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise CheckFailed(f"Xvfb gave no display number (exit {server.poll()}):\n{self.log('Xvfb')}")
            number += chunk
        os.close(read_end)
        home = os.path.join(self.workdir, "home")
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "DBUS_", "LC_", "LANG")) and k not in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY")}
        # A home of its own, so that no settings of the machine's user reach the window manager or Qt.
        # No session bus unless a test makes one: without an address, Qt's first look at the bus has
        # libdbus start one for the display (dbus-launch), which can outlive the X server.
        env.update(DISPLAY=":" + number.decode().strip(), XAUTHORITY=cookie, HOME=home, XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="disabled:")
        # The game in German, its own language, whatever the machine's locale: C asks for none.
        env.update(LANG="C.UTF-8")
        self.env = env
        print(f"X server on display {env['DISPLAY']}", flush=True)

    def start_session_bus(self):
        """A session bus of the test's own, named to what runs from now on; nothing on it can be
        started on demand, so no real portal answers."""
        config = os.path.join(self.workdir, "session-bus.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    f'<busconfig><type>session</type><listen>unix:path={self.workdir}/session-bus</listen>'
                    '<auth>EXTERNAL</auth><policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
        read_end, write_end = os.pipe()
        bus = self.spawn("dbus-session", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                                          f"--print-address={write_end}"], env=self.env, pass_fds=(write_end,))
        os.close(write_end)
        address = b""
        deadline = time.monotonic() + 10
        while not address.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 256) if ready else b""
            if not chunk:
                break
            address += chunk
        os.close(read_end)
        if not address.strip():
            raise CheckFailed("the session bus gave no address:\n" + self.log("dbus-session"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()
        return bus

    def start_window_manager(self):
        self.spawn("openbox", ["openbox", "--sm-disable"], env=self.env)
        wait_for(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                 10, lambda: "openbox did not come up:\n" + self.log("openbox"))

    def run(self, *argv, check=True):
        r = subprocess.run([str(a) for a in argv], env=self.env, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            raise CheckFailed(f"{' '.join(map(str, argv))} failed ({r.returncode}): {r.stderr.strip()}")
        return r.stdout

    def stop(self):
        for _, p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
        for name, p in reversed(self.processes):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self.processes.clear()


def wait_for(condition, seconds, describe):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise CheckFailed(describe() if callable(describe) else describe)
        time.sleep(0.05)


class Game:
    """The game window as the player meets it: pointer input in client pixels, screenshots.
    A window scaled by the desktop or the zoom takes its input at the scaled positions; its
    checks are in device pixels from the client panel's top-left (dev)."""

    def __init__(self, desktop, program, checker, shots, running=None):
        self.d = desktop
        self.checker = checker
        self.shots = shots
        self.seq = 0
        self.turns = {}  # tile -> quarter turns given since the last new game
        if running:  # the program and its window, already started
            self.program, self.window = running
        else:
            self.program = desktop.spawn("tessaro", [program], env=desktop.env)
            found = wait_for(lambda: self.visible(CAPTION), 15,
                             lambda: f"no visible window named {CAPTION!r} appeared:\n" + desktop.log("tessaro"))
            if len(found) != 1:
                raise CheckFailed(f"{len(found)} visible windows named {CAPTION!r}: {found}")
            self.window = found[0]
        # The client panel fills the window below the menu bar.
        self.area = self.geometry(self.window)
        self.scale = self.area[2] / CLIENT_WIDTH  # device pixels per client pixel
        self.bar = self.area[3] - round(CLIENT_HEIGHT * self.scale)
        self.left, self.top = self.area[0], self.area[1] + self.bar
        self.width, self.height = self.area[2], CLIENT_HEIGHT

    def dev(self, rect):
        """A rectangle of client pixels in device pixels from the panel's top-left, each edge
        rounded as the window rounds it (within a pixel: the scale is known to that)."""
        x0, y0 = round(rect[0] * self.scale), round(rect[1] * self.scale)
        return (x0, y0, round((rect[0] + rect[2]) * self.scale) - x0, round((rect[1] + rect[3]) * self.scale) - y0)

    # --- windows -------------------------------------------------------------------------

    def visible(self, caption):
        """Visible windows whose caption is exactly this (xdotool's own match ignores case)."""
        ids = self.d.run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(caption) + "$",
                         check=False).split()
        return [w for w in ids if self.d.run("xdotool", "getwindowname", w, check=False).rstrip("\n") == caption]

    def captions(self):
        """The captions of all visible windows, for failure reports."""
        ids = self.d.run("xdotool", "search", "--onlyvisible", "--name", ".", check=False).split()
        return [self.d.run("xdotool", "getwindowname", w, check=False).rstrip("\n") for w in ids]

    def box(self, why):
        """The message box, once it shows."""
        return wait_for(lambda: self.visible(TITLE), 5,
                        lambda: f"no visible window captioned {TITLE!r} {why}; visible: {self.captions()}")[0]

    def geometry(self, window):
        """Left, top, width and height of the window's own area on the screen, without the frame."""
        info = self.d.run("xwininfo", "-id", window)
        get = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")

    def alive(self):
        if self.program.poll() is not None:
            raise CheckFailed(f"the game exited with {self.program.returncode}:\n" + self.d.log("tessaro"))

    # --- input ---------------------------------------------------------------------------

    def xdo(self, *args):
        self.alive()
        self.d.run("xdotool", *args)
        time.sleep(SETTLE)

    def move(self, p):
        self.xdo("mousemove", "--", self.left + round(p[0] * self.scale), self.top + round(p[1] * self.scale))

    def click(self, p, button=1):
        self.move(p)
        self.xdo("click", button)

    def key(self, *keys):
        self.xdo("key", "--clearmodifiers", *keys)

    def drag(self, start, end, via=()):
        """Left press at start, moves in steps through the via points to end, left release."""
        self.move(start)
        self.xdo("mousedown", 1)
        self.steps(start, list(via) + [end])
        self.xdo("mouseup", 1)

    def steps(self, start, points, count=4):
        at = start
        for p in points:
            for i in range(1, count + 1):
                self.move((at[0] + (p[0] - at[0]) * i // count, at[1] + (p[1] - at[1]) * i // count))
            at = p

    def turn(self, tile, at, times=1):
        """Right clicks on the tile at its place; each a little away from the last, so that no
        two make a double click."""
        for i in range(times):
            self.click(plus(at, (28 + 20 * (i % 2), 38)), 3)
        self.turns[tile] = self.turns.get(tile, 0) + times

    def new_game(self, where=NEW_GAME):
        self.click(where)
        self.turns = {}

    # --- screenshots ---------------------------------------------------------------------

    def shoot(self, name):
        self.alive()
        self.seq += 1
        path = os.path.join(self.shots, f"{self.seq:03d}-{re.sub(r'[^A-Za-z0-9]+', '-', name).strip('-')}.ppm")
        self.d.run("import", "-window", "root", "-depth", "8", "ppm:" + path)
        return path

    def expect(self, name, checks, origin=None, seconds=5.0, keep=False):
        """Takes screenshots until every check passes; fails with the last one kept."""
        origin = origin or (self.left, self.top)
        deadline = time.monotonic() + seconds
        while True:
            path = self.shoot(name)
            r = subprocess.run([self.checker, path, str(origin[0]), str(origin[1])], input="\n".join(checks) + "\n",
                               capture_output=True, text=True)
            if r.returncode == 0:
                if not keep:
                    os.remove(path)
                return path, r.stdout
            if r.returncode != 1 or time.monotonic() > deadline:
                wrong = "\n".join(l for l in r.stdout.splitlines() if l.startswith("FAIL")) or r.stderr.strip()
                raise CheckFailed(f"{name}\n{wrong}\nscreenshot: {path}")
            os.remove(path)
            time.sleep(0.1)

    def congratulated_once(self, why):
        """The congratulation box shows, Return closes it, and no second one follows."""
        self.box(why)
        self.xdo("key", "Return")
        wait_for(lambda: not self.visible(TITLE), 5, "Return did not close the box")
        time.sleep(0.3)
        if self.visible(TITLE):
            raise CheckFailed(f"the congratulation showed twice {why}")

    def settle(self, witness):
        """Returns once the game has handled all input sent so far: a right click on the witness,
        a tray tile that looks different after every turn, has to show on the screen."""
        self.turn(witness, tray(witness))
        self.expect(f"tile {witness} turned as a witness", [tile_at(witness, self.turns[witness], tray(witness))])


def tile_at(n, turns, place, clip=None):
    return f"tile {n} {turns} {place[0]} {place[1]}" + ("" if clip is None else " %d %d %d %d" % clip)


def fill(rect, colour):
    return "fill %d %d %d %d %s" % (*rect, colour)


def outline(search, place):
    """One whole tile drawn in the search rectangle, its edges within a pixel of the place's."""
    return "outline %d %d %d %d %d %d %d %d" % (*search, place[0], place[1], place[0] + place[2] - 1,
                                                place[1] + place[3] - 1)


def clear(rect, colour, holes=()):
    return " ".join(["clear %d %d %d %d %s" % (*rect, colour)] + ["%d %d %d %d" % h for h in holes])


def none(rect, colour, holes=()):
    return " ".join(["none %d %d %d %d %s" % (*rect, colour)] + ["%d %d %d %d" % h for h in holes])


def fresh_tray():
    return [tile_at(n, 0, tray(n)) for n in range(1, 25)]


def frame_checks(colours):
    return [fill(BARS[side], colour) for side, colour in colours.items()]


def label_as_at_start(start_shot):
    return "same %d %d %d %d %s" % (*LABEL, start_shot)


# --- the scenarios -----------------------------------------------------------------------------


def window_and_first_game(game):
    with Step("the window: one, its size with the menu bar, centred, not resizable"):
        width, height = game.area[2], game.area[3]
        if width != CLIENT_WIDTH or not 12 <= game.bar <= 40:
            raise CheckFailed(f"the window's area is {width} x {height}: not the client panel's {CLIENT_WIDTH} x "
                              f"{CLIENT_HEIGHT} beneath a menu bar")
        expected = ((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2)
        if game.area[:2] != expected:
            raise CheckFailed(f"the window's top-left is at {game.area[:2]}, centred it would be at {expected}")
        actions = game.d.run("xprop", "-id", game.window, "_NET_WM_ALLOWED_ACTIONS")
        offered = [a for a in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT")
                   if a in actions]
        if offered:
            raise CheckFailed(f"the window manager offers {offered} for the window")
        # A request from outside, then a double click on the title bar, which maximises a window
        # that allows it.
        extents = re.findall(r"\d+", game.d.run("xprop", "-id", game.window, "_NET_FRAME_EXTENTS").split("=")[-1])
        title_bar = (CLIENT_WIDTH // 2, -game.bar - int(extents[2]) // 2) if len(extents) == 4 else None
        if not title_bar or title_bar[1] == -game.bar:
            raise CheckFailed(f"the window manager gives the window no title bar: {extents}")
        game.xdo("windowsize", game.window, 1100, 800)
        game.move(title_bar)
        game.xdo("click", "--repeat", 2, "--delay", 60, 1)
        time.sleep(0.3)
        if game.geometry(game.window) != game.area:
            raise CheckFailed(f"the window's area changed to {game.geometry(game.window)}")

    with Step("the first game: the tray as drawn, the bars red, the square empty"):
        start, _ = game.expect("first game", fresh_tray() + frame_checks(FRAMES["roter Rahmen"][1]) + [
            fill(SQUARE, WHITE),
            fill((400, 0, 128, 604), WHITE),  # between the tray and the frame
            fill((0, 604, 40, 116), STRIP),   # the bottom strip, left of its texts
        ], keep=True)
    return start


def frame_choices(game, start):
    # Each choice after a game under way: a tile dropped into the square (one mismatch in any
    # frame) and one turned in the tray, so that a fresh tray shows.
    choices = [("gelber Rahmen", FRAMES["gelber Rahmen"][0], FRAMES["gelber Rahmen"][1]),
               ("mehrfarbiger Rahmen", FRAMES["mehrfarbiger Rahmen"][0], FRAMES["mehrfarbiger Rahmen"][1]),
               ("Neues Spiel", NEW_GAME, FRAMES["mehrfarbiger Rahmen"][1]),
               ("roter Rahmen", FRAMES["roter Rahmen"][0], FRAMES["roter Rahmen"][1])]
    for name, where, colours in choices:
        with Step(f"a game under way, then a click on {name!r}"):
            game.drag(plus(tray(13), (38, 38)), plus(cell(1, 1), (38, 38)))
            game.turn(2, tray(2))
            game.expect("game under way", [tile_at(13, 0, cell(1, 1)), tile_at(2, 1, tray(2)),
                                           fill((*tray(13), TILE, TILE), WHITE),
                                           "differ %d %d %d %d %s" % (*LABEL, start)])
            game.new_game(where)
            game.expect(f"after {name}: bars and a fresh tray", frame_checks(colours) + fresh_tray() + [
                fill(SQUARE, WHITE), label_as_at_start(start)])


def fresh_game(game, purpose):
    with Step(f"Neues Spiel {purpose}"):
        game.new_game()
        game.expect("new game", fresh_tray())


def pointer_capture_and_odd_presses(game):
    fresh_game(game, "for the drags")
    with Step("a drag that leaves the window and comes back"):
        grab = (10, 10)
        start = plus(tray(6), grab)
        outside = (-5, 300)  # left of the client area; the tile's right part still shows
        game.move(start)
        game.xdo("mousedown", 1)
        game.steps(start, [(-300, 300), (-100, 840), outside])
        left = outside[0] - grab[0]
        game.expect("tile 6 with the pointer outside the window",
                    [tile_at(6, 0, (left, 290), (0, 290, TILE + left, TILE)), fill((*tray(6), TILE, TILE), WHITE)])
        game.steps(outside, [(700, 320)])
        game.xdo("mouseup", 1)
        game.expect("tile 6 dropped into cell (3, 3)", [tile_at(6, 0, cell(3, 3))])

    with Step("a drop on an occupied cell"):
        game.drag(plus(tray(1), (38, 38)), plus(cell(2, 2), (38, 38)))
        game.expect("tile 1 in cell (2, 2)", [tile_at(1, 0, cell(2, 2))])
        grab = (20, 30)
        game.drag(plus(tray(5), grab), (650, 250))
        under = cell(2, 2)
        game.expect("tile 5 where dropped, above tile 1", [
            tile_at(5, 0, (630, 220)),
            tile_at(1, 0, under, (under[0], under[1], 630 - under[0], TILE)),       # left of tile 5
            tile_at(1, 0, under, (under[0], 296, TILE, under[1] + TILE - 296)),  # below it
        ])

    with Step("a right press during a left drag"):
        game.move(plus(tray(10), (38, 38)))
        game.xdo("mousedown", 1)
        game.steps(plus(tray(10), (38, 38)), [(700, 300)])
        game.xdo("mousedown", 3)
        game.steps((700, 300), [(800, 420)])
        game.xdo("mouseup", 3)
        game.steps((800, 420), [(760, 340)])
        game.xdo("mouseup", 1)
        game.settle(witness=2)
        game.expect("tile 10 turned once, left where the right press found it", [
            tile_at(10, 1, (662, 262)), fill((*tray(10), TILE, TILE), WHITE)])

    with Step("a real right double click"):
        game.move(plus(tray(3), (38, 38)))
        game.xdo("click", "--repeat", 2, "--delay", 50, 3)
        game.settle(witness=2)
        game.expect("tile 3 turned twice by the double click", [tile_at(3, 2, tray(3))])


def worked_solution(game, start):
    fresh_game(game, "for the worked solution")
    with Step("the worked solution of the red frame, tile by tile"):
        placed = []
        for r, row in enumerate(RED_SOLUTION, start=1):
            for c, (tile, turns) in enumerate(row, start=1):
                if game.visible(TITLE):
                    raise CheckFailed(f"a message box is open before tile {tile} was placed")
                game.turn(tile, tray(tile), turns)
                game.drag(plus(tray(tile), (38, 38)), plus(cell(c, r), (38, 38)), via=[(450, 60 + 30 * r)])
                placed.append((tile, turns, cell(c, r)))
                game.expect(f"tile {tile} in cell ({c}, {r})", [
                    tile_at(tile, turns, cell(c, r)), fill((*tray(tile), TILE, TILE), WHITE),
                    label_as_at_start(start)])

    with Step("the congratulation box: its caption, Return closes it"):
        box = game.box("once the square is solved")
        owner = re.search(r"window id # (0x[0-9a-f]+)", game.d.run("xprop", "-id", box, "WM_TRANSIENT_FOR"))
        if not owner or int(owner.group(1), 16) != int(game.window):
            raise CheckFailed(f"the box is not transient for the game window {int(game.window):#x}")
        wait_for(lambda: game.d.run("xdotool", "getwindowfocus").strip() == box, 5, "the box did not get the focus")
        game.xdo("key", "Return")
        wait_for(lambda: not game.visible(TITLE), 5, "Return did not close the box")

    with Step("the solved square as drawn"):
        # Each tile's last pixel column and row lie under its right and lower neighbours.
        game.expect("solved square", [tile_at(t, k, p, (p[0], p[1], TILE - 1, TILE - 1)) for t, k, p in placed]
                    + frame_checks(FRAMES["roter Rahmen"][1]) + [label_as_at_start(start)])

    with Step("a turn of the all-red tile in the solved square shows the box again; OK closes it"):
        game.turn(1, cell(1, 1))
        box = game.box("after a turn of tile 1 in the solved square")
        # While the box is open the window takes no input.
        bx, by, bw, bh = game.geometry(box)
        blocked = plus(tray(8), (38, 38))
        if bx <= game.left + blocked[0] < bx + bw and by <= game.top + blocked[1] < by + bh:
            raise CheckFailed("the box covers tile 8, which the test turns while the box is open")
        game.click(blocked, 3)
        time.sleep(0.2)
        _, answer = game.expect("the box's button", ["button 0 %d %d %d" % (bh // 2, bw, bh - bh // 2)],
                                origin=(bx, by))
        x, y, w, h = map(int, answer.split()[1:5])
        if not (30 <= w <= 200 and 15 <= h <= 60):
            raise CheckFailed(f"found no button in the box's lower half: {answer.strip()}")
        game.xdo("mousemove", bx + x + w // 2, by + y + h // 2)
        game.xdo("click", 1)
        wait_for(lambda: not game.visible(TITLE), 5, "a click on OK did not close the box")

    with Step("the window takes input again"):
        game.settle(witness=11)
        game.expect("tile 8 not turned while the box was open", [tile_at(8, 0, tray(8))])
        game.turn(8, tray(8))
        game.expect("tile 8 turned", [tile_at(8, 1, tray(8))])
        if game.visible(TITLE):
            raise CheckFailed("a turn in the tray opened the message box")
        # Every drop counts the square afresh, and it is still solved.
        game.drag(plus(tray(24), (38, 38)), (460, 100))
        game.box("after a drop beside the solved square")
        game.expect("tile 24 where dropped", [tile_at(24, 0, (422, 62))])
        game.xdo("key", "Return")
        wait_for(lambda: not game.visible(TITLE), 5, "Return did not close the box")


POPUP = (0, 0, 240, 60)  # where the open menu lies, just below "Spiel", over the white of the panel


def menu_and_undo(game, start):
    spiel = (20, -game.bar // 2)  # on "Spiel" in the menu bar
    fresh_game(game, "for the menu")
    with Step("the menu opens with the mouse and closes with Escape"):
        game.click(spiel)
        game.expect("the menu open", ["differ %d %d %d %d %s" % (*POPUP, start)])
        game.key("Escape")
        game.expect("the menu closed", ["same %d %d %d %d %s" % (*POPUP, start)])
    with Step("the menu opens with Alt+S"):
        game.key("alt+s")
        game.expect("the menu open", ["differ %d %d %d %d %s" % (*POPUP, start)])
        game.key("Escape")
        game.expect("the menu closed", ["same %d %d %d %d %s" % (*POPUP, start)])

    with Step("Ctrl+Z after a drop puts the tile back in the tray, Ctrl+Shift+Z into its cell"):
        game.drag(plus(tray(4), (38, 38)), plus(cell(1, 1), (38, 38)))  # yellow against red: 2 mismatches
        dropped, _ = game.expect("tile 4 in cell (1, 1)", [tile_at(4, 0, cell(1, 1)), fill((*tray(4), TILE, TILE), WHITE),
                                                           "differ %d %d %d %d %s" % (*LABEL, start)], keep=True)
        game.key("ctrl+z")
        game.expect("tile 4 back in the tray, the label as before", fresh_tray() + [fill(SQUARE, WHITE),
                                                                                   label_as_at_start(start)])
        game.key("ctrl+shift+z")
        game.expect("tile 4 in its cell again", [tile_at(4, 0, cell(1, 1)), fill((*tray(4), TILE, TILE), WHITE),
                                                 "same %d %d %d %d %s" % (*LABEL, dropped)])
        os.remove(dropped)

    with Step("Ctrl+Z after \"Neues Spiel\" brings back the whole board"):
        game.turn(9, tray(9), 2)
        game.drag(plus(tray(9), (38, 38)), plus(cell(3, 2), (38, 38)))
        game.drag(plus(tray(17), (20, 20)), (470, 300))
        game.turn(17, (450, 280))
        field = (0, 0, CLIENT_WIDTH, 604)  # everything above the strip, where the button's focus shows
        before, _ = game.expect("a game under way", [tile_at(9, 2, cell(3, 2)), tile_at(17, 1, (450, 280)),
                                                     tile_at(4, 0, cell(1, 1))], keep=True)
        game.new_game()
        game.expect("a new game", fresh_tray() + [fill(SQUARE, WHITE)])
        game.key("ctrl+z")
        game.expect("the game under way again", ["same %d %d %d %d %s" % (*field, before)])
        os.remove(before)
    fresh_game(game, "after the menu")


def hints(game, start):
    for name in ("roter Rahmen", "gelber Rahmen", "mehrfarbiger Rahmen"):
        where, colours = FRAMES[name]
        with Step(f"16 presses of H solve a new game with the {name}, with one congratulation"):
            game.new_game(NEW_GAME if name == "roter Rahmen" else where)
            game.expect("a new game", fresh_tray() + frame_checks(colours) + [fill(SQUARE, WHITE)])
            for _ in range(15):
                game.key("h")
            time.sleep(0.3)
            if game.visible(TITLE):
                raise CheckFailed("the congratulation showed before the 16th hint")
            game.expect("15 hints", ["differ %d %d %d %d %s" % (*SQUARE, start), label_as_at_start(start)])
            game.key("h")
            game.congratulated_once("after the 16th hint")
            game.key("h")  # the solved square gets no hint, and no second congratulation
            time.sleep(0.3)
            if game.visible(TITLE):
                raise CheckFailed("a hint on the solved square congratulated again")

    with Step("H on a dead end laid by drags puts its last tile back in the tray"):
        game.new_game(FRAMES["roter Rahmen"][0])
        game.drag(plus(tray(1), (38, 38)), plus(cell(2, 2), (38, 38)))
        game.turn(6, tray(6), 2)
        game.drag(plus(tray(6), (38, 38)), plus(cell(3, 3), (38, 38)))
        game.expect("the dead end", [tile_at(1, 0, cell(2, 2)), tile_at(6, 2, cell(3, 3)),
                                     fill((*tray(6), TILE, TILE), WHITE)])
        game.key("h")
        empty = plus(cell(3, 3), (1, 1))  # its first pixel is tile 1's corner
        game.expect("tile 6 in its tray place, turned as it was", [
            tile_at(6, 2, tray(6)), tile_at(1, 0, cell(2, 2)), fill((*empty, TILE - 1, TILE - 1), WHITE),
            label_as_at_start(start)])


def raetsel(game, start, solve):
    fresh_game(game, "for a Rätsel")
    code_area = (CODE_LEFT, -game.bar, CODE_WIDTH, game.bar)
    with Step("no Rätsel, no code in the menu bar"):
        game.expect("the menu bar without a code", ["same %d %d %d %d %s" % (*code_area, start)])
    with Step("\"Neues Rätsel\" ▸ \"Schwer\" by keys: the code in the title, its fixed tiles marked"):
        game.key("alt+s")
        game.key("s")  # "Neues Rät&sel"
        game.key("s")  # "&Schwer"
        prefix = CAPTION + " – Rätsel "
        title = wait_for(lambda: [t for t in [game.d.run("xdotool", "getwindowname", game.window).rstrip("\n")]
                                  if t.startswith(prefix)], 5, lambda: "the title names no Rätsel")[0]
        code = title[len(prefix):]
        if not re.fullmatch(r"rot-schwer-[1-9][0-9]{0,5}", code):
            raise CheckFailed(f"the title names {code!r}, not a Rätsel of the red frame")
        lines = game.d.run(solve, "--raetsel", code, "--loesung").splitlines()
        fixed = [None if c == "-" else tuple(int(v) for v in c.split("/")) for c in lines[0].split()]
        checks = []
        for i, placed in enumerate(fixed):
            x, y = cell(i % 4 + 1, i // 4 + 1)
            if placed is None:
                checks.append(fill((x + 1, y + 1, TILE - 2, TILE - 2), WHITE))
                continue
            tile, turns = placed
            # The tile as drawn around the mark, and the mark's dark centre where the diagonals cross.
            checks += [tile_at(tile, turns, (x, y), (x + 1, y + 1, TILE - 2, 24)), fill((x + 36, y + 36, 4, 4), "202020"),
                       fill((*tray(tile), TILE, TILE), WHITE)]
        shown, _ = game.expect(f"the Rätsel {code}", checks + frame_checks(FRAMES["roter Rahmen"][1]) + [
            "differ %d %d %d %d %s" % (*code_area, start)], keep=True)
        free = fixed.count(None)

    with Step("Return and D on a fixed tile by keys: each refusal shows in the menu bar's corner"):
        hint_area = (CODE_LEFT + CODE_WIDTH + 24, -game.bar, 320, game.bar)  # where the hint's text goes
        first = next(i for i, placed in enumerate(fixed) if placed is not None)
        target = ("square", first % 4 + 1, first // 4 + 1)
        game.key("F6")
        game.xdo("key", "--delay", "15", *cursor_keys(("tray", 1, 1), target))
        game.key("Return")
        refused, _ = game.expect("the refusal to pick it up", ["differ %d %d %d %d %s" % (*hint_area, shown)], keep=True)
        game.key("d")
        game.expect("the refusal to turn it", ["differ %d %d %d %d %s" % (*hint_area, refused),
                                               "differ %d %d %d %d %s" % (*hint_area, shown)])
        os.remove(refused)
        game.xdo("key", "--delay", "15", *cursor_keys(target, ("tray", 1, 1)))
        game.key("F6")
        game.expect("nothing moved", checks)

    with Step("\"Code kopieren\" by keys (Alt+S, C)"):
        game.key("alt+s")
        game.key("c")
        game.expect("the menu closed, the code still shown", ["same %d %d %d %d %s" % (*POPUP, shown),
                                                               "same %d %d %d %d %s" % (*code_area, shown)])

    with Step(f"hint by hint the Rätsel ends in one congratulation"):
        for _ in range(free - 1):
            game.key("h")
        time.sleep(0.3)
        if game.visible(TITLE):
            raise CheckFailed("the congratulation showed before the last hint")
        game.key("h")
        game.congratulated_once("after the last hint")
        solution = [tuple(int(v) for v in c.split("/")) for c in lines[1].split()]
        game.expect("the solution", [tile_at(t, k, cell(i % 4 + 1, i // 4 + 1),
                                             (cell(i % 4 + 1, i // 4 + 1)[0] + 1, cell(i % 4 + 1, i // 4 + 1)[1] + 1, TILE - 2, 24))
                                     for i, (t, k) in enumerate(solution)])
    fresh_game(game, "after the Rätsel")
    with Step("after the Rätsel the title is the game's again, and the menu bar shows no code"):
        wait_for(lambda: game.visible(CAPTION), 5, lambda: "the title still names the Rätsel")
        game.expect("no code in the menu bar", ["same %d %d %d %d %s" % (*code_area, start)])

    with Step("the copied code pasted into \"Rätsel eingeben…\" starts the same Rätsel, its code shown as before"):
        game.key("alt+s")
        game.key("e")
        wait_for(lambda: game.visible("Rätsel eingeben"), 5, lambda: f"no code dialog; visible: {game.captions()}")
        game.key("ctrl+v")
        game.key("Return")
        wait_for(lambda: not game.visible("Rätsel eingeben"), 5, "the dialog refused the pasted code")
        wait_for(lambda: game.visible(CAPTION + " – Rätsel " + code), 5,
                 lambda: f"the title does not name {code}: {game.captions()}")
        game.expect("the same Rätsel", checks + ["same %d %d %d %d %s" % (*code_area, shown)])
        os.remove(shown)
    fresh_game(game, "after the pasted Rätsel")


# The keyboard cursor's places: ("tray" or "square", column, row); the arrows as the game moves it.
def cursor_step(at, key):
    part, column, row = at
    rows = 4 if part == "square" else 6
    if key == "Up":
        return (part, column, max(1, row - 1))
    if key == "Down":
        return (part, column, min(rows, row + 1))
    if key == "Left":
        return (part, column - 1, row) if column > 1 else ("tray", 4, row) if part == "square" else at
    if column < 4:
        return (part, column + 1, row)
    return ("square", 1, min(row, 4)) if part == "tray" else at


def cursor_keys(at, to):
    """The arrows that take the cursor from at to to: across first, then along, then up or down."""
    keys = []
    while at != to:
        if at[0] != to[0]:
            key = "Left" if at[0] == "square" else "Right"
        elif at[1] != to[1]:
            key = "Left" if at[1] > to[1] else "Right"
        else:
            key = "Up" if at[2] > to[2] else "Down"
        at = cursor_step(at, key)
        keys.append(key)
    return keys


RING = 4  # how far the cursor's frame reaches beyond its place


def keyboard_play(game, start):
    fresh_game(game, "for the keyboard")
    left_of_tray_1 = (tray(1)[0] - RING, tray(1)[1] - RING, RING - 1, TILE + 2 * RING)
    with Step("no cursor before F6; F6 frames the first tray place"):
        game.expect("no cursor", [fill(left_of_tray_1, WHITE), tile_at(1, 0, tray(1))])
        game.key("F6")
        game.expect("the cursor around tray place 1", [
            fill(left_of_tray_1, "000000"), fill((tray(1)[0] - 1, tray(1)[1], 1, TILE), WHITE), tile_at(1, 0, tray(1))])

    with Step("the worked solution of the red frame, with keys alone"):
        at = ("tray", 1, 1)
        for r, row in enumerate(RED_SOLUTION, start=1):
            for c, (tile, turns) in enumerate(row, start=1):
                source = ("tray", (tile - 1) % 4 + 1, (tile - 1) // 4 + 1)
                target = ("square", c, r)
                keys = cursor_keys(at, source) + ["d"] * turns + ["Return"] + cursor_keys(source, target) + ["Return"]
                game.xdo("key", "--delay", "15", *keys)
                at = target
                game.expect(f"tile {tile} in cell ({c}, {r}) by keys", [tile_at(tile, turns, cell(c, r))])
        game.congratulated_once("once the square is solved by keys")

    with Step("F6 leaves the field: the cursor's frame is gone, the solved square as drawn"):
        game.key("F6")
        game.expect("solved square, no cursor", [
            tile_at(t, k, cell(c, r), (*cell(c, r), TILE - 1, TILE - 1))
            for r, row in enumerate(RED_SOLUTION, start=1) for c, (t, k) in enumerate(row, start=1)]
            + [fill((cell(4, 4)[0] + TILE, cell(4, 4)[1] - RING, RING - 1, TILE + RING), RED),
               label_as_at_start(start)])
    fresh_game(game, "after the keyboard")


def english_texts_fit(game):
    """Under an English locale: the first game as in German, and each text of the strip ending
    inside its component, the strip's own grey beyond it (the radio buttons' last columns, the
    task text's room right of its 865 pixels, above the button)."""
    with Step("the first game in English, every text of the strip within its component"):
        right_ends = [(48 + 113 - 4, 604 + 72, 4, 17), (192 + 113 - 4, 604 + 72, 4, 17), (344 + 185 - 4, 604 + 72, 4, 17)]
        game.expect("first game in English", fresh_tray() + frame_checks(FRAMES["roter Rahmen"][1])
                    + [fill(SQUARE, WHITE)] + [fill(r, STRIP) for r in right_ends]
                    + [fill((48 + 865, 604 + 16, CLIENT_WIDTH - 48 - 865, 50 - 16), STRIP)])
    with Step("the English count beside the square"):
        game.drag(plus(tray(1), (38, 38)), plus(cell(1, 1), (38, 38)))
        # "0 mismatches", wider than "0 Fehler": written on past the German's 51 pixels.
        white = os.path.join(game.shots, "white.ppm")
        with open(white, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (SCREEN_WIDTH, SCREEN_HEIGHT) + b"\xff" * (3 * SCREEN_WIDTH * SCREEN_HEIGHT))
        game.expect("the count in English", [tile_at(1, 0, cell(1, 1)), "differ %d %d %d %d %s" % (792 + 51, 480, 30, 14, white)])
        os.remove(white)


def choose_look(game, letter):
    """ "Ansicht" ▸ "Erscheinungsbild" ▸ the entry of the letter, by keys."""
    game.key("alt+a")
    time.sleep(0.2)
    game.key("e")
    time.sleep(0.2)
    game.key(letter)


def texts_readable(game):
    """Every text of the panel and the menu bar stands out from what lies beneath it."""
    return ["contrast %d %d %d %d %s" % (*area, READABLE) for area in (
        (792, 478, 64, 18),                 # the count
        (48, 620, 700, 28),                 # the task text's first two lines
        (66, 676, 95, 17), (210, 676, 95, 17), (362, 676, 167, 17),  # the frame choices' texts
        (798, 656, 101, 21),                # "Neues Spiel"
        (0, -game.bar, 200, game.bar))]     # "Spiel", "Ansicht", "Hilfe"


def cursor_bands(place, outer, inner, inner_width):
    """The cursor's two bands along the left and the top of the place."""
    x, y = place
    outer_width = RING - inner_width
    return [fill((x - RING, y, outer_width, TILE), outer), fill((x - inner_width, y, inner_width, TILE), inner),
            fill((x, y - RING, TILE, outer_width), outer), fill((x, y - inner_width, TILE, inner_width), inner)]


def dark_look(game, start):
    fresh_game(game, "for the dark look")
    with Step("Dunkel: the panel and the strip dark, the tiles and bars as in the light look, every text readable"):
        choose_look(game, "d")
        shot, _ = game.expect("the dark look", fresh_tray() + frame_checks(FRAMES["roter Rahmen"][1]) + [
            fill(SQUARE, DARK_PANEL), fill((400, 0, 128, 604), DARK_PANEL), fill((0, 604, 40, 116), DARK_STRIP)]
            + ["same %d %d %d %d %s" % (*tray(n), TILE, TILE, start) for n in range(1, 25)]
            + ["same %d %d %d %d %s" % (*bar, start) for bar in BARS.values()]
            + texts_readable(game), keep=True)
        os.remove(shot)

    with Step("the dark look: the cursor's frame on a tray tile, an empty cell, a tile in a cell, an empty tray place"):
        game.key("F6")
        bands = lambda place: cursor_bands(place, "000000", WHITE, 2)
        # The frame is where the keyboard's play left it, in the square's last cell.
        game.xdo("key", "--delay", "15", *cursor_keys(("square", 4, 4), ("tray", 1, 1)))
        game.expect("the cursor on tile 1 in the tray", bands(tray(1)))
        game.xdo("key", "--delay", "15", *cursor_keys(("tray", 1, 1), ("square", 1, 1)))
        game.expect("the cursor on the empty cell (1, 1), over the bars", bands(cell(1, 1)))
        game.xdo("key", "--delay", "15", *cursor_keys(("square", 1, 1), ("tray", 1, 1)), "Return",
                 *cursor_keys(("tray", 1, 1), ("square", 1, 1)), "Return")
        game.expect("the cursor on tile 1 in cell (1, 1)", bands(cell(1, 1)) + [tile_at(1, 0, cell(1, 1))])
        game.xdo("key", "--delay", "15", *cursor_keys(("square", 1, 1), ("tray", 1, 1)))
        game.expect("the cursor on the emptied tray place 1", bands(tray(1)) + [fill((*tray(1), TILE, TILE), DARK_PANEL)])
        game.key("F6")
        game.new_game()

    with Step("the dark look: a dialog is dark, its texts readable"):
        game.key("alt+h")
        time.sleep(0.2)
        game.key("b")
        about = wait_for(lambda: game.visible("Über Tessaro-Quadrate"), 5, "no about box")[0]
        left, top, width, height = game.geometry(about)
        game.expect("the about box", [fill((1, 1, 4, 4), DARK_WINDOW), "contrast %d %d %d %d %s" % (
            8, 8, width - 16, height - 16, READABLE)], origin=(left, top))
        game.key("Escape")
        wait_for(lambda: not game.visible("Über Tessaro-Quadrate"), 5, "the about box stayed")

    with Step("Hell: the light look again, as at the start"):
        choose_look(game, "h")
        game.expect("the light look", ["same %d %d %d %d %s" % (0, 0, CLIENT_WIDTH, 604, start),
                                       fill((0, 604, 40, 116), STRIP)])
        # Back to following the desktop, the choice at first: the look chosen is kept for the next start.
        choose_look(game, "w")


def desktop_look(desktop, program, checker, shots, portal):
    """ "Wie der Desktop" with a fake portal on a session bus of the test's own: answering dark, then
    changing to light while the game runs; answering light; none on the bus."""
    bus = desktop.start_session_bus()
    try:
        for scheme, changes, panel in (("1", "2", DARK_PANEL), ("2", None, WHITE), (None, None, WHITE)):
            what = {"1": "dark", "2": "light", None: "no portal"}[scheme]
            with Step(f"Wie der Desktop: a portal answering {what}" if scheme else "Wie der Desktop: no portal"):
                fake = None
                if scheme:
                    fake = subprocess.Popen([portal, f"--scheme={scheme}"], env=desktop.env, stdout=subprocess.PIPE,
                                            stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
                    if fake.stdout.readline().strip() != b"ready":
                        raise CheckFailed("the fake portal did not start")
                try:
                    game = Game(desktop, program, checker, shots)
                    # The first frame shows the look already: the panel's colour beside the frame.
                    game.expect(f"the first window, {what}", [fill((400, 0, 128, 604), panel)], seconds=0.5)
                    if changes:
                        desktop.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.portal.Desktop",
                                    "/org/freedesktop/portal/desktop", "org.tessaro.test.FakePortal.Set",
                                    f"uint32:{changes}")
                        game.expect("the desktop turned light while the game runs",
                                    [fill((400, 0, 128, 604), WHITE), fill((0, 604, 40, 116), STRIP)])
                    game.key("ctrl+q")
                    wait_for(lambda: game.program.poll() is not None, 5, "the game did not end on Ctrl+Q")
                finally:
                    if fake:
                        fake.terminate()
                        fake.wait(5)
        with Step("Dunkel chosen is kept: the next start opens dark with a portal answering light"):
            fake = subprocess.Popen([portal, "--scheme=2"], env=desktop.env, stdout=subprocess.PIPE,
                                    stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
            try:
                if fake.stdout.readline().strip() != b"ready":
                    raise CheckFailed("the fake portal did not start")
                game = Game(desktop, program, checker, shots)
                choose_look(game, "d")
                game.expect("the dark look chosen", [fill((400, 0, 128, 604), DARK_PANEL)])
                game.key("ctrl+q")
                wait_for(lambda: game.program.poll() is not None, 5, "the game did not end on Ctrl+Q")
                game = Game(desktop, program, checker, shots)
                game.expect("the next start, dark", [fill((400, 0, 128, 604), DARK_PANEL), fill((0, 604, 40, 116), DARK_STRIP)])
                choose_look(game, "w")
                game.expect("following the desktop again, light", [fill((400, 0, 128, 604), WHITE)])
                game.key("ctrl+q")
                wait_for(lambda: game.program.poll() is not None, 5, "the game did not end on Ctrl+Q")
            finally:
                fake.terminate()
                fake.wait(5)
    finally:
        bus.terminate()
        bus.wait(5)
        desktop.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the game's binary")
    parser.add_argument("--checker", required=True, help="the screen_check binary")
    parser.add_argument("--solve", required=True, help="the tessaro-solve binary, which names a Rätsel's tiles")
    parser.add_argument("--shots", required=True, help="folder for the screenshots of a failed run")
    parser.add_argument("--english", action="store_true",
                        help="instead, the game under an English locale: its texts within their components")
    parser.add_argument("--portal", required=True, help="the fake portal, which answers the desktop's look")
    args = parser.parse_args()

    if missing_packages(TOOLS):
        return 1

    shutil.rmtree(args.shots, ignore_errors=True)
    os.makedirs(args.shots)
    # A signal ends the run through the same clean-up as a failure.
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda number, _: sys.exit(128 + number))

    workdir = tempfile.mkdtemp(prefix="tessaro-e2e-")
    desktop = Desktop(workdir, args.shots)
    game = None
    try:
        with Step("starting Xvfb, openbox and the game"):
            desktop.start_server()
            desktop.start_window_manager()
            if args.english:
                desktop.env.update(LANG="en_US.UTF-8")
            game = Game(desktop, args.program, args.checker, args.shots)
        if args.english:
            english_texts_fit(game)
        else:
            start = window_and_first_game(game)
            frame_choices(game, start)
            pointer_capture_and_odd_presses(game)
            menu_and_undo(game, start)
            hints(game, start)
            raetsel(game, start, args.solve)
            keyboard_play(game, start)
            worked_solution(game, start)
            dark_look(game, start)
        game.alive()
        game.key("ctrl+q")
        wait_for(lambda: game.program.poll() is not None, 5, "the game did not end on Ctrl+Q")
        game = None
        if not args.english:
            desktop_look(desktop, args.program, args.checker, args.shots, args.portal)
    except (CheckFailed, subprocess.SubprocessError, OSError) as failure:
        print(f"FAILED in step '{Step.current}': {failure}", file=sys.stderr)
        if game and game.program.poll() is None:
            try:
                print(f"the screen at the failure: {game.shoot('at failure')}", file=sys.stderr)
            except (CheckFailed, subprocess.SubprocessError, OSError):
                pass
        print(f"screenshots and the programs' output kept in {args.shots}", file=sys.stderr)
        return 1
    finally:
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    shutil.rmtree(args.shots, ignore_errors=True)
    print(f"passed in {time.monotonic() - START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
