#!/usr/bin/env python3
"""The game natively on Wayland: the real program through Qt's Wayland plugin on weston's
headless compositor, its client panel checked pixel for pixel against what the natural window
draws on X11 (the same checks as real_window_test.py), read from weston's screenshooter.
Weston draws no decorations of its own, so Qt draws the title bar on the client side.

Then on sway's headless compositor, which draws the title bar itself and switches a window to
client-side decorations and back on command (`border csd`, `border normal`): after each switch
the client panel is whole again, and back on sway's decorations the window's area shows exactly
what it showed before, with nothing left of Qt's title bar. Sway does not run as root: there it
runs, with the game, as the user nobody.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_test as rw  # noqa: E402

TOOLS = {"weston": "weston", "weston-screenshooter": "weston", "convert": "imagemagick", "sway": "sway",
         "swaymsg": "sway", "grim": "grim"}
MENU_BAR = 19  # the menu bar's height above the client panel
PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


def panel_origin(ppm):
    """The client panel's top-left: found by the top frame bar, 317 red pixels in a row at (528, 152)."""
    with open(ppm, "rb") as f:
        data = f.read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    red = b"\xff\x00\x00" * 317
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        at = row.find(red)
        while at >= 0 and at % 3:
            at = row.find(red, at + 1)
        if at >= 0:
            return at // 3 - 528, y - 152
    return None


def read_ppm(ppm):
    with open(ppm, "rb") as f:
        data = f.read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    return int(header.group(1)), data[header.end():]


def window_area(ppm, origin):
    """The bytes of the window's own area, menu bar and client panel, row by row."""
    width, pixels = read_ppm(ppm)
    x, y = origin
    return b"".join(pixels[3 * (width * row + x):3 * (width * row + x + 958)] for row in range(y - MENU_BAR, y + 720))


def check_panel(args, ppm, checks):
    """None when the shot shows the client panel as on X11, else what is wrong."""
    origin = panel_origin(ppm)
    if not origin:
        return "no client panel found (its top frame bar is not drawn)"
    result = subprocess.run([args.checker, ppm, str(origin[0]), str(origin[1])],
                            input="\n".join(checks) + "\n", capture_output=True, text=True)
    if result.returncode != 0:
        return "\n".join(line for line in result.stdout.splitlines() if line.startswith("FAIL")) or result.stderr
    return None


def decorations_switched(args, workdir, checks, spawn, env):
    """Sway: the window switched to client-side decorations and back stays whole."""
    as_nobody = {}
    os.chmod(workdir, 0o711)  # nobody passes through to its own folder
    home = os.path.join(workdir, "sway")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime)
    os.chmod(home, 0o777)
    program = os.path.join(home, "tessaro")  # where nobody may run it, wherever the build lies
    shutil.copy(args.program, program)
    os.chmod(program, 0o755)
    if os.getuid() == 0:
        import pwd
        nobody = pwd.getpwnam("nobody")
        os.chown(runtime, nobody.pw_uid, nobody.pw_gid)

        def drop():
            rw.die_with_parent()
            os.setgroups([])
            os.setgid(nobody.pw_gid)
            os.setuid(nobody.pw_uid)
        as_nobody = {"preexec_fn": drop}
    os.chmod(runtime, 0o700)
    config = os.path.join(home, "config")
    with open(config, "w") as f:
        f.write("output HEADLESS-1 resolution 1280x1024\ndefault_border normal\n")
    os.chmod(config, 0o644)
    sway_env = dict(env, XDG_RUNTIME_DIR=runtime, HOME=home, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                    WLR_RENDERER="pixman", QT_QPA_PLATFORM="wayland")
    sway_env.pop("WAYLAND_DISPLAY", None)
    with rw.Step("sway's headless compositor"):
        spawn("sway", ["sway", "-c", config], cwd=home, env=sway_env, **as_nobody)
        sockets = lambda: [f for f in os.listdir(runtime) if f.startswith("wayland-") and not f.endswith(".lock")]
        rw.wait_for(lambda: sockets() and [f for f in os.listdir(runtime) if f.startswith("sway-ipc")], 10,
                    "sway did not start")
        sway_env["WAYLAND_DISPLAY"] = sockets()[0]
        sway_env["SWAYSOCK"] = os.path.join(runtime, [f for f in os.listdir(runtime) if f.startswith("sway-ipc")][0])

    def run(argv):
        return subprocess.run(argv, cwd=home, env=sway_env, capture_output=True, timeout=10, **as_nobody)

    def shot(name):
        png, ppm = os.path.join(home, name + ".png"), os.path.join(args.shots, name + ".ppm")
        run(["grim", png])
        if not os.path.exists(png):
            return None
        subprocess.run(["convert", png, "-depth", "8", "ppm:" + ppm], check=True)
        os.remove(png)
        return ppm

    def settled(name, what):
        """The shot once the client panel is as on X11; fails after a while."""
        deadline, wrong = time.monotonic() + 10, "no screenshot"
        while time.monotonic() < deadline:
            ppm = shot(name)
            if ppm and not (wrong := check_panel(args, ppm, checks)):
                return ppm
            time.sleep(0.3)
        raise rw.CheckFailed(f"{what}: the client panel is not as on X11: {wrong}")

    with rw.Step("sway: the game with sway's title bar"):
        game = spawn("tessaro-sway", [program], cwd=home, env=sway_env, **as_nobody)
        before = settled("sway-before", "with sway's title bar")
    for mode, name in (("csd", "client-side decorations"), ("normal", "sway's title bar again")):
        with rw.Step(f"sway: switched to {name}, the client panel whole"):
            if game.poll() is not None:
                raise rw.CheckFailed(f"the game exited with {game.returncode}")
            answer = run(["swaymsg", "[app_id=tessaro] border " + mode])
            if answer.returncode != 0 or b'"success": true' not in answer.stdout:
                raise rw.CheckFailed(f"sway did not switch: {answer.stdout!r} {answer.stderr!r}")
            time.sleep(0.5)
            after = settled("sway-" + mode, "switched to " + name)
    with rw.Step("sway: back on its own title bar, nothing left of Qt's"):
        deadline = time.monotonic() + 5
        while window_area(after, panel_origin(after)) != window_area(before, panel_origin(before)):
            if time.monotonic() > deadline:
                raise rw.CheckFailed("the menu bar or the client panel differs from before the switches")
            time.sleep(0.3)
            after = settled("sway-normal", "back on sway's title bar")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--checker", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    args.program, args.checker = os.path.abspath(args.program), os.path.abspath(args.checker)
    if rw.missing_packages(dict(TOOLS, **{PLUGIN: "qt6-wayland"})):
        return 1
    shutil.rmtree(args.shots, ignore_errors=True)
    os.makedirs(args.shots)
    workdir = tempfile.mkdtemp(prefix="tessaro-wayland-")
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(workdir, "home"))
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_", "DBUS_", "WAYLAND_", "LC_", "LANG")) and k not in ("DISPLAY", "XAUTHORITY")}
    # No session bus: libdbus would start one of its own for the game.
    env.update(XDG_RUNTIME_DIR=runtime, HOME=os.path.join(workdir, "home"), WAYLAND_DISPLAY="tessaro-test",
               DBUS_SESSION_BUS_ADDRESS="disabled:", LANG="C.UTF-8")  # the game in German, its own language
    processes = []

    def spawn(name, argv, **kw):
        log = open(os.path.join(args.shots, name + ".log"), "wb")
        kw.setdefault("preexec_fn", rw.die_with_parent)
        kw.setdefault("env", env)
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, **kw)
        processes.append(p)
        return p

    try:
        with rw.Step("weston's headless compositor"):
            # --debug lets the screenshooter take the screen.
            spawn("weston", ["weston", "--backend=headless-backend.so", "--socket=tessaro-test", "--width=1280",
                             "--height=1024", "--use-pixman", "--debug", "--idle-time=0"], cwd=workdir)
            rw.wait_for(lambda: os.path.exists(os.path.join(runtime, "tessaro-test")), 10, "weston did not start")
        with rw.Step("the game on Wayland: the client panel as on X11"):
            env["QT_QPA_PLATFORM"] = "wayland"
            game = spawn("tessaro", [args.program], cwd=workdir)
            checks = rw.fresh_tray() + rw.frame_checks(rw.FRAMES["roter Rahmen"][1]) + [
                rw.fill(rw.SQUARE, "ffffff"), rw.fill((400, 0, 128, 604), "ffffff"), rw.fill((0, 604, 40, 116), "f0f0f0")]
            deadline = time.monotonic() + 15
            while True:
                if game.poll() is not None:
                    raise rw.CheckFailed(f"the game exited with {game.returncode}")
                for old in os.listdir(workdir):
                    if old.startswith("wayland-screenshot"):
                        os.remove(os.path.join(workdir, old))
                subprocess.run(["weston-screenshooter"], cwd=workdir, env=env, capture_output=True, timeout=10)
                shots = [f for f in os.listdir(workdir) if f.startswith("wayland-screenshot")]
                result = None
                if shots:
                    ppm = os.path.join(args.shots, "wayland.ppm")
                    subprocess.run(["convert", os.path.join(workdir, shots[0]), "-depth", "8", "ppm:" + ppm], check=True)
                    origin = panel_origin(ppm)
                    if origin:
                        result = subprocess.run([args.checker, ppm, str(origin[0]), str(origin[1])],
                                                input="\n".join(checks) + "\n", capture_output=True, text=True)
                        if result.returncode == 0:
                            break
                if time.monotonic() > deadline:
                    wrong = "" if result is None else "\n".join(
                        l for l in result.stdout.splitlines() if l.startswith("FAIL")) or result.stderr
                    raise rw.CheckFailed(f"the client panel is not as on X11 {wrong}")
                time.sleep(0.3)
        env.pop("QT_QPA_PLATFORM")
        decorations_switched(args, workdir, checks, spawn, env)
    except (rw.CheckFailed, OSError, subprocess.SubprocessError) as failure:
        print(f"FAILED in step '{rw.Step.current}': {failure}", file=sys.stderr)
        print(f"screenshots and the programs' output kept in {args.shots}", file=sys.stderr)
        return 1
    finally:
        for p in reversed(processes):
            if p.poll() is None:
                p.terminate()
        for p in processes:
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    shutil.rmtree(args.shots, ignore_errors=True)
    print(f"passed in {time.monotonic() - rw.START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
