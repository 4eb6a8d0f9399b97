#!/usr/bin/python3
"""The game played to Debian's screen reader itself: Orca 43 listening on the accessibility bus,
its speech going through speech-dispatcher into a file, the keys of atspi_test pressed on the
X server. Everything the AT-SPI test expects must be spoken by Orca, in order and once each,
in German or (--language en) in English.

Run with Debian's own python3 (Orca and pyatspi are its modules).
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

import a11y_session
import atspi_test
import real_window_test as rw


def heard(want, line):
    return want.search(line) is not None if hasattr(want, "search") else want in line


def check(args, language):
    """Plays the keys to Orca with the game under the language's locale; 0 if all was spoken."""
    logs = os.path.join(args.logs, language)
    os.makedirs(logs)
    workdir = tempfile.mkdtemp(prefix="tessaro-orca-")
    lang, steps = atspi_test.LANGUAGES[language]
    keys = [key for key, _ in steps]
    print(f"the game under LANG={lang}", flush=True)
    try:
        per_key, into_file = a11y_session.play_to_orca(args.program, keys, 1.5, logs, workdir, lang)
    except (rw.CheckFailed, OSError) as failure:
        print(f"FAILED: {failure}\nlogs kept in {logs}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    for key, said in per_key:
        print(f"  {key}: " + (" | ".join(said) if said else "(nothing)"))
    # What reached speech-dispatcher, in order; what Orca says for a key may come after the next
    # key is pressed, and its own log may not yet hold the last of it.
    spoken = into_file
    at = 0
    for key, wanted in steps:
        for _, want in wanted:
            while at < len(spoken) and not heard(want, spoken[at]):
                at += 1
            if at == len(spoken):
                print(f"FAILED: after {key} Orca did not say {want!r} (in order); it said {spoken}\n"
                      f"logs kept in {logs}", file=sys.stderr)
                return 1
            at += 1
    for key, wanted in steps:
        for _, want in wanted:
            times = sum(heard(want, line) for line in spoken)
            expected = sum(heard(want, w) for _, ws in steps for _, w in ws if isinstance(w, str)) \
                if isinstance(want, str) else 1
            if times != expected:
                print(f"FAILED: Orca said {want!r} {times} times, not {expected}\nlogs kept in {logs}",
                      file=sys.stderr)
                return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the game's binary")
    parser.add_argument("--logs", required=True, help="folder for Orca's log and the speech of a failed run")
    parser.add_argument("--languages", default="de,en",
                        help="the locales the game starts under, one run each: German (de), English (en)")
    args = parser.parse_args()
    languages = args.languages.split(",")
    if any(language not in atspi_test.LANGUAGES for language in languages):
        parser.error(f"languages are {', '.join(sorted(atspi_test.LANGUAGES))}")
    if rw.missing_packages(dict(rw.TOOLS, **a11y_session.TOOLS, **a11y_session.ORCA_TOOLS)):
        return 1
    shutil.rmtree(args.logs, ignore_errors=True)
    os.makedirs(args.logs)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda number, _: sys.exit(128 + number))
    for language in languages:
        if check(args, language):
            return 1
    shutil.rmtree(args.logs, ignore_errors=True)
    print(f"passed in {time.monotonic() - rw.START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
