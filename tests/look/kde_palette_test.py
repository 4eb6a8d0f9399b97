"""The desktop's preference read off a real platform theme's palette: Qt's own KDE theme on a virtual
X server, reading a dark and then a light colour scheme from kdeglobals, with no portal to ask; and
the game's window on each, following it and in the light look.

The session bus named for the test is a socket nobody listens on, so that neither the program nor
Qt's own accessibility bridge starts a bus on the X display (which libdbus does where none is named).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import real_window_test as rw  # noqa: E402

SCHEMES = {
    # Breeze Dark's and Breeze's own colours.
    "dark": {"Button": ("49,54,59", "252,252,252"), "Window": ("42,46,50", "252,252,252"),
             "View": ("27,30,32", "252,252,252"), "Selection": ("61,174,233", "252,252,252")},
    "light": {"Button": ("252,252,252", "35,38,41"), "Window": ("239,240,241", "35,38,41"),
              "View": ("255,255,255", "35,38,41"), "Selection": ("61,174,233", "255,255,255")},
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--test", required=True, help="the desktop_scheme_test program")
    parser.add_argument("--appearance", help="the appearance_test program, run on each theme too")
    parser.add_argument("--logs", required=True)
    args = parser.parse_args()
    os.makedirs(args.logs, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="tessaro-kde-")
    desktop = rw.Desktop(workdir, args.logs)
    failed = False
    try:
        desktop.start_server()
        for name, groups in SCHEMES.items():
            config = os.path.join(workdir, name, "config")
            os.makedirs(config)
            with open(os.path.join(config, "kdeglobals"), "w") as f:
                for group, (background, foreground) in groups.items():
                    f.write(f"[Colors:{group}]\nBackgroundNormal={background}\nForegroundNormal={foreground}\n\n")
            env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_QPA_PLATFORMTHEME="kde", KDE_SESSION_VERSION="5",
                       KDE_FULL_SESSION="true", XDG_CONFIG_HOME=config, XDG_CONFIG_DIRS=config,
                       DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(workdir, "nobody-listens"))
            for kind in ("DATA", "STATE", "CACHE"):
                path = os.path.join(workdir, name, kind.lower())
                os.makedirs(path)
                env[f"XDG_{kind}_HOME"] = path
            for test in filter(None, (args.test, args.appearance)):
                r = subprocess.run([test, "theme", name], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                   text=True, timeout=60)
                print(r.stdout + r.stderr, flush=True)
                failed = failed or r.returncode != 0
    finally:
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
