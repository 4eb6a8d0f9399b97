#!/usr/bin/python3
"""What Debian's screen reader Orca says while the game is played with the keyboard: the game on
a virtual X server with a D-Bus session, the accessibility bus and Orca, whose speech goes
through speech-dispatcher into a file. Prints, for each key of the sequence, what Orca spoke.

    tools/orca_transcript.py --program build/test/window/tessaro [--keys F6 Right Return ...]

Needs the Debian packages orca speech-dispatcher at-spi2-core dbus-x11 python3-speechd xvfb
openbox xdotool x11-utils. Stops everything it starts.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import a11y_session  # noqa: E402
import atspi_test  # noqa: E402
import real_window_test as rw  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--keys", nargs="*", default=[key for key, _ in atspi_test.STEPS] + ["F6"])
    parser.add_argument("--wait", type=float, default=2.5, help="seconds between the keys")
    parser.add_argument("--keep", help="folder to keep the logs in")
    args = parser.parse_args()
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda number, _: sys.exit(128 + number))
    workdir = tempfile.mkdtemp(prefix="tessaro-orca-")
    logs = args.keep or os.path.join(workdir, "logs")
    os.makedirs(logs, exist_ok=True)
    try:
        per_key, into_file = a11y_session.play_to_orca(args.program, args.keys, args.wait, logs, workdir)
    except (rw.CheckFailed, OSError) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    for key, said in per_key:
        print(f"{key:14} " + (" | ".join(said) if said else "(nothing)"))
    print(f"speech-dispatcher spoke {len(into_file)} texts into its file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
