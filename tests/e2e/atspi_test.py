#!/usr/bin/python3
"""The game as a screen reader meets it: the real program on a virtual X server with a D-Bus
session and the accessibility bus (AT-SPI), real key presses (xdotool), and an AT-SPI client
listening for the events a screen reader such as Orca acts on: the focus moving to a place of
the playing field (its name says what lies there), and the field's notification showing (its
name says what a key did). Each key's events must arrive once each, with the right German text,
or with --language en the English one.
Then the rules: their text read line by line through the AT-SPI Text interface.

Run with Debian's own python3, which has pyatspi (python3-pyatspi).
"""

import argparse
import os
import re
import shutil
import signal
import sys
import tempfile
import threading
import time

import a11y_session
import real_window_test as rw

PLACE, NOTICE = "list item", "notification"

# The tiles' sides as drawn unturned and after one quarter turn clockwise: top, right, bottom, left.
TILE_1 = "Stein 1, oben Rot, rechts Rot, unten Rot, links Rot"
TILE_2 = "Stein 2, oben Rot, rechts Rot, unten Gelb, links Gelb"
TILE_2_TURNED = "Stein 2: oben Gelb, rechts Rot, unten Rot, links Gelb"

# Each key and what must follow it, in order: (role, name or a pattern of it).
STEPS = [
    ("F6", [(PLACE, "Ablage, Zeile 1, Spalte 1: " + TILE_1)]),
    ("Up", [(NOTICE, "Rand")]),
    ("Right", [(PLACE, "Ablage, Zeile 1, Spalte 2: " + TILE_2)]),
    ("Return", [(NOTICE, "Stein 2 aufgenommen")]),
    ("Right", [(PLACE, "Ablage, Zeile 1, Spalte 3: Stein 3, oben Rot, rechts Blau, unten Gelb, links Blau; in der Hand: " + TILE_2)]),
    ("Right", [(PLACE, "Ablage, Zeile 1, Spalte 4: Stein 4, oben Gelb, rechts Gelb, unten Gelb, links Gelb; in der Hand: " + TILE_2)]),
    ("Right", [(PLACE, "Zielquadrat, Zeile 1, Spalte 1: leer; in der Hand: " + TILE_2)]),
    # Yellow against the red bar on the left: one mismatch.
    ("Return", [(NOTICE, "Zielquadrat, Zeile 1, Spalte 1: " + TILE_2 + ", 1 Fehler")]),
    # Turned in its cell: yellow against the red bar on top, too.
    ("d", [(NOTICE, TILE_2_TURNED + ", 2 Fehler")]),
    ("Right", [(PLACE, "Zielquadrat, Zeile 1, Spalte 2: leer")]),
    ("Return", [(NOTICE, "leer")]),
    ("Left", [(PLACE, "Zielquadrat, Zeile 1, Spalte 1: Stein 2, oben Gelb, rechts Rot, unten Rot, links Gelb")]),
    ("Return", [(NOTICE, "Stein 2 aufgenommen")]),
    ("Escape", [(NOTICE, "zurückgelegt")]),
    ("ctrl+z", [(NOTICE, "Rückgängig: Zielquadrat, Zeile 1, Spalte 1: " + TILE_2 + ", 1 Fehler")]),
    # Tile 2's yellow against the red bar is a dead end: the hint takes it back.
    ("h", [(NOTICE, "Sackgasse: Stein 2 zurückgelegt, 0 Fehler")]),
    ("h", [(NOTICE, re.compile(r"Tipp: Stein \d+ nach Zeile \d, Spalte \d, 0 Fehler"))]),
]

# The same keys in English, the game started under an English locale.
TILE_1_EN = "Tile 1, top red, right red, bottom red, left red"
TILE_2_EN = "Tile 2, top red, right red, bottom yellow, left yellow"
STEPS_EN = [
    ("F6", [(PLACE, "Tray, row 1, column 1: " + TILE_1_EN)]),
    ("Up", [(NOTICE, "Edge")]),
    ("Right", [(PLACE, "Tray, row 1, column 2: " + TILE_2_EN)]),
    ("Return", [(NOTICE, "Tile 2 picked up")]),
    ("Right", [(PLACE, "Tray, row 1, column 3: Tile 3, top red, right blue, bottom yellow, left blue; in hand: " + TILE_2_EN)]),
    ("Right", [(PLACE, "Tray, row 1, column 4: Tile 4, top yellow, right yellow, bottom yellow, left yellow; in hand: " + TILE_2_EN)]),
    ("Right", [(PLACE, "Target square, row 1, column 1: empty; in hand: " + TILE_2_EN)]),
    ("Return", [(NOTICE, "Target square, row 1, column 1: " + TILE_2_EN + ", 1 mismatch")]),
    ("d", [(NOTICE, "Tile 2: top yellow, right red, bottom red, left yellow, 2 mismatches")]),
    ("Right", [(PLACE, "Target square, row 1, column 2: empty")]),
    ("Return", [(NOTICE, "empty")]),
    ("Left", [(PLACE, "Target square, row 1, column 1: Tile 2, top yellow, right red, bottom red, left yellow")]),
    ("Return", [(NOTICE, "Tile 2 picked up")]),
    ("Escape", [(NOTICE, "put back")]),
    ("ctrl+z", [(NOTICE, "Undo: Target square, row 1, column 1: " + TILE_2_EN + ", 1 mismatch")]),
    ("h", [(NOTICE, "Dead end: tile 2 put back, 0 mismatches")]),
    ("h", [(NOTICE, re.compile(r"Hint: tile \d+ to row \d, column \d, 0 mismatches"))]),
]
LANGUAGES = {"de": ("de_DE.UTF-8", STEPS), "en": ("en_US.UTF-8", STEPS_EN)}

QUIET = 1.0   # seconds without a further event that end a step
LONGEST = 8.0  # seconds a step may take


class Listener:
    """Collects, on the listening thread's main loop, the focus and showing events of the game."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.lock = threading.Lock()
        self.events = []
        self.last = time.monotonic()
        for kind in ("object:state-changed:focused", "object:state-changed:showing", "focus:"):
            pyatspi.Registry.registerEventListener(self.heard, kind)

    def heard(self, event):
        try:
            if event.host_application is None or event.host_application.name != "tessaro":
                return
            if event.type.startswith("object:state-changed") and event.detail1 != 1:
                return
            # The states first, as Orca reads them: the places and the notification are
            # transient, which tells the client not to keep their names.
            event.source.getState()
            entry = (event.type, event.source.getRoleName(), event.source.name)
        except Exception as e:  # an object gone before it could be read
            entry = (event.type, "?", f"unreadable: {e}")
        with self.lock:
            self.events.append(entry)
            self.last = time.monotonic()

    def take(self):
        with self.lock:
            taken, self.events = self.events, []
        return taken

    def quiet_since(self):
        with self.lock:
            return time.monotonic() - self.last


def matches(want, name):
    return want.fullmatch(name) is not None if hasattr(want, "fullmatch") else want == name


def what_a_reader_acts_on(events):
    """A place's focus is its state change to focused (Orca's cue); a notification's its showing."""
    return [(role, name) for kind, role, name in events
            if (kind == "object:state-changed:focused" and role == PLACE)
            or (kind == "object:state-changed:showing" and role == NOTICE)]


def play(desktop, listener, steps):
    window = rw.wait_for(lambda: desktop.run("xdotool", "search", "--onlyvisible", "--name", "^Tessaro-Quadrate$",
                                             check=False).split(), 15, "no game window appeared")[0]
    desktop.run("xdotool", "windowactivate", "--sync", window, check=False)
    time.sleep(1.5)
    listener.take()
    for key, wanted in steps:
        with rw.Step(f"key {key}"):
            desktop.run("xdotool", "key", "--clearmodifiers", key)
            start = time.monotonic()
            while listener.quiet_since() < QUIET or time.monotonic() - start < QUIET:
                if time.monotonic() - start > LONGEST:
                    break
                time.sleep(0.05)
            got = what_a_reader_acts_on(listener.take())
            ok = len(got) == len(wanted) and all(r == wr and matches(wn, n) for (r, n), (wr, wn) in zip(got, wanted))
            if not ok:
                raise rw.CheckFailed(f"after {key} a screen reader got {got}, not once each {wanted}")
            print(f"  {key}: " + " | ".join(f"{r}: {n}" for r, n in got), flush=True)


def find(root, test, depth=0, fresh=False):
    """The first object under root that passes the test; fresh: read as a client that has kept
    nothing, as Orca does when a window becomes active."""
    if root is None or depth > 30:
        return None
    try:
        if fresh:
            root.clearCache()
        if test(root):
            return root
        children = [root.getChildAtIndex(i) for i in range(root.childCount)]
    except Exception:
        return None
    for child in children:
        found = find(child, test, depth + 1, fresh)
        if found is not None:
            return found
    return None


def tree(pyatspi):
    """The game's accessibility tree as text, for failure reports."""
    lines = []

    def walk(o, depth):
        try:
            lines.append("  " * depth + f"{o.getRoleName()}: {o.name[:50]!r} {o.get_interfaces()}")
            for i in range(min(o.childCount, 60)):
                walk(o.getChildAtIndex(i), depth + 1)
        except Exception as e:
            lines.append("  " * depth + f"unreadable: {e}")
    desktop_root = pyatspi.Registry.getDesktop(0)
    for a in [desktop_root.getChildAtIndex(i) for i in range(desktop_root.childCount)]:
        if a is not None and a.name == "tessaro":
            walk(a, 0)
    return "\n".join(lines[:400])



def rules_line_by_line(desktop, pyatspi):
    with rw.Step("F1: the rules' text, line by line through the Text interface"):
        desktop.run("xdotool", "key", "--clearmodifiers", "F1")

        def text_view():
            desktop_root = pyatspi.Registry.getDesktop(0)
            app = find(desktop_root, lambda a: a.getRoleName() == "application" and a.name == "tessaro")
            return app and find(app, lambda o: "Text" in o.get_interfaces()
                                and "Spielen mit einem Bildschirmleser" in o.queryText().getText(0, -1))

        view = rw.wait_for(text_view, 10, lambda: "no text view holding the rules appeared in the accessibility tree:\n"
                           + tree(pyatspi))
        text = view.queryText()
        # Line after line, as a screen reader moves through it: each line's end is where the
        # next one is asked for (past the paragraph's separator at a paragraph's end).
        lines, offset, count = [], 0, text.characterCount
        while offset < count and len(lines) < 1000:
            line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
            if end <= offset:
                offset += 1
                continue
            if start >= offset or not lines:
                lines.append(line.strip())
            offset = end
        if len(lines) < 20:
            raise rw.CheckFailed(f"the rules came as {len(lines)} lines: {lines[:5]}")
        for heading in ("Ziel", "Spielen mit der Tastatur", "Spielen mit einem Bildschirmleser"):
            if heading not in lines:
                raise rw.CheckFailed(f"no line reads {heading!r}; the lines: {lines}")
        print(f"  {len(lines)} lines, the first {lines[:3]}", flush=True)
        desktop.run("xdotool", "key", "--clearmodifiers", "Escape")


def game_root(pyatspi):
    desktop_root = pyatspi.Registry.getDesktop(0)
    return find(desktop_root, lambda a: a.getRoleName() == "application" and a.name == "tessaro")


def solvability_and_corner(desktop, pyatspi):
    """"Lösbarkeit anzeigen" says whether it is on, and the corner's texts can be reached."""
    with rw.Step("Lösbarkeit anzeigen: checked once chosen; the corner's count reachable"):
        item = find(game_root(pyatspi), lambda o: o.getRoleName() == "menu item" and o.name.startswith("Lösbarkeit"))
        if item is None:
            raise rw.CheckFailed("no menu item 'Lösbarkeit anzeigen'")
        # Qt 6.4 passes "checked" on but not "checkable": a screen reader says "checked" while
        # it is on and nothing while it is off.
        if item.getState().contains(pyatspi.STATE_CHECKED):
            raise rw.CheckFailed("'Lösbarkeit anzeigen' is checked at start")
        desktop.run("xdotool", "key", "--clearmodifiers", "alt+s")
        time.sleep(0.5)
        desktop.run("xdotool", "key", "--clearmodifiers", "a")  # its mnemonic
        rw.wait_for(lambda: item.getState().contains(pyatspi.STATE_CHECKED), 5,
                    "'Lösbarkeit anzeigen' does not say it is checked once chosen")
        # The corner was built after this client first read the window's children.
        count = rw.wait_for(lambda: find(game_root(pyatspi), lambda o: o.getRoleName() == "label" and (
            o.name.startswith("noch ") or o.name in ("Sackgasse", "gelöst")), fresh=True), 10,
            lambda: "the live count cannot be reached in the accessibility tree:\n" + tree(pyatspi))
        print(f"  checked once chosen; the count reads {count.name!r}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the game's binary")
    parser.add_argument("--logs", required=True, help="folder for the programs' output of a failed run")
    parser.add_argument("--language", choices=sorted(LANGUAGES), default="de",
                        help="the locale the game starts under: German, or English with the keys only")
    args = parser.parse_args()
    try:
        import gi  # noqa: F401
        import pyatspi  # noqa: F401
        modules = ()
    except ImportError:
        modules = ("python3-pyatspi",)
    if rw.missing_packages(dict(rw.TOOLS, **a11y_session.TOOLS), also=modules):
        return 1

    shutil.rmtree(args.logs, ignore_errors=True)
    os.makedirs(args.logs)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda number, _: sys.exit(128 + number))
    workdir = tempfile.mkdtemp(prefix="tessaro-atspi-")
    desktop = a11y_session.A11yDesktop(workdir, args.logs)
    failure = []
    try:
        with rw.Step("starting Xvfb, openbox, a session bus and the accessibility bus"):
            desktop.start_server()
            desktop.start_window_manager()
            desktop.start_session_bus()
            desktop.start_accessibility_bus()
        # The client finds the accessibility bus through this session, as the game does.
        for key in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[key] = desktop.env[key]
        import pyatspi
        listener = Listener(pyatspi)
        game = desktop.spawn("tessaro", [args.program], env=a11y_session.game_env(desktop, LANGUAGES[args.language][0]))

        def run():
            try:
                play(desktop, listener, LANGUAGES[args.language][1])
                if args.language == "de":
                    rules_line_by_line(desktop, pyatspi)
                    solvability_and_corner(desktop, pyatspi)
                if game.poll() is not None:
                    raise rw.CheckFailed("the game exited:\n" + desktop.log("tessaro"))
            except Exception as e:  # reported by the main thread, which owns the clean-up
                failure.append(f"{type(e).__name__}: {e}")
            finally:
                from gi.repository import GLib
                GLib.idle_add(pyatspi.Registry.stop)

        threading.Thread(target=run, daemon=True).start()
        pyatspi.Registry.start()
    except (rw.CheckFailed, OSError) as e:
        failure.append(str(e))
    finally:
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    if failure:
        print(f"FAILED in step '{rw.Step.current}': {failure[0]}", file=sys.stderr)
        print(f"the programs' output kept in {args.logs}", file=sys.stderr)
        return 1
    shutil.rmtree(args.logs, ignore_errors=True)
    print(f"passed in {time.monotonic() - rw.START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
