"""A desktop session a screen reader can work in, without a desktop or a sound card: the virtual
X server and window manager of real_window_test, a private D-Bus session bus, the accessibility
bus (AT-SPI) with its registry, and, for Orca, speech-dispatcher speaking into a file.

Every process is started here, tracked and stopped by stop(); each runs in a process group of
its own, so that what it starts itself (the accessibility bus's own dbus-daemon and registry)
goes with it.
"""

import json
import os
import re
import signal
import subprocess
import time

import real_window_test as rw

# Tools and the Debian package of each, besides real_window_test's.
TOOLS = {"dbus-daemon": "dbus", "dbus-send": "dbus", "/usr/libexec/at-spi-bus-launcher": "at-spi2-core"}
ORCA_TOOLS = {"orca": "orca", "speech-dispatcher": "speech-dispatcher"}


class A11yDesktop(rw.Desktop):
    def spawn(self, name, argv, **kw):
        kw.setdefault("start_new_session", True)
        return super().spawn(name, argv, **kw)

    def start_session_bus(self):
        read_end, write_end = os.pipe()
        self.spawn("dbus-session", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                    f"--print-address={write_end}"], env=self.env, pass_fds=(write_end,))
        os.close(write_end)
        address = b""
        deadline = time.monotonic() + 10
        while not address.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 256)
            if not chunk:
                break
            address += chunk
        os.close(read_end)
        if not address.strip():
            raise rw.CheckFailed("the session bus gave no address:\n" + self.log("dbus-session"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()

    def start_accessibility_bus(self):
        self.spawn("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env)
        rw.wait_for(lambda: "unix:" in self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                                 "/org/a11y/bus", "org.a11y.Bus.GetAddress", check=False),
                    10, lambda: "the accessibility bus did not come up:\n" + self.log("at-spi-bus"))

    def start_speech(self, spoken):
        """speech-dispatcher with one output module, which appends every text to the file."""
        conf = os.path.join(self.workdir, "speechd")
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        socket = os.path.join(self.workdir, "speechd.sock")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "tofile" "sd_generic" "tofile.conf"\nDefaultModule tofile\n'
                    'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nDefaultLanguage "de"\n'
                    'LogLevel 1\n')
        with open(os.path.join(conf, "modules", "tofile.conf"), "w") as f:
            f.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {spoken}"\n'
                    'GenericLanguage "de" "de" "utf-8"\nGenericLanguage "en" "en" "utf-8"\n'
                    'AddVoice "de" "MALE1" "de"\nAddVoice "en" "MALE1" "en"\n'
                    'GenericStripPunctChars ""\n')
        self.spawn("speech-dispatcher", ["speech-dispatcher", "-C", conf, "-s", "-t", "0", "-c", "unix_socket",
                                         "-S", socket], env=self.env)
        rw.wait_for(lambda: os.path.exists(socket), 10, lambda: "speech-dispatcher gave no socket:\n"
                    + self.log("speech-dispatcher"))
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket

    def start_orca(self, debug_file):
        prefs = os.path.join(self.workdir, "orca")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            settings = {"enableSpeech": True, "speechServerFactory": "speechdispatcherfactory",
                        "enableKeyEcho": False, "enableEchoByCharacter": False, "enableEchoByWord": False,
                        "enableTutorialMessages": False, "enableSound": False}
            json.dump({"general": settings, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": dict(settings, profile=["Default", "default"])}}, f)
        self.spawn("orca", ["orca", "-u", prefs, "--debug-file", debug_file], env=self.env)

    def stop(self):
        # The whole group of each: the accessibility bus launcher starts a bus and a registry.
        for _, p in reversed(self.processes):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for _, p in reversed(self.processes):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            try:
                os.killpg(p.pid, signal.SIGKILL)  # what it left behind in its group
            except ProcessLookupError:
                pass
        self.processes.clear()


def game_env(desktop, lang="de_DE.UTF-8"):
    """The game's environment: its accessibility tree exposed from the start, under the locale
    lang (German unless told)."""
    env = dict(desktop.env)
    env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LANG=lang)
    return env


def orca_spoken(debug_file):
    """Orca's own record of what it spoke: (seconds of the day, text) for each line."""
    try:
        with open(debug_file, errors="replace") as f:
            text = f.read()
    except OSError:
        return []
    spoken = []
    for h, m, sec, line in re.findall(r"(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)", text):
        spoken.append((int(h) * 3600 + int(m) * 60 + float(sec), re.sub(r"'?\{'established.*$", "", line)))
    return spoken


def play_to_orca(program, keys, wait, logs, workdir, lang="de_DE.UTF-8"):
    """Runs Orca and the game in a session of their own, presses the keys one after another and
    returns, for each key, what Orca spoke until the next (by the times in Orca's own log, which
    it writes through a buffer), and all that speech-dispatcher spoke into its file."""
    desktop = A11yDesktop(workdir, logs)
    debug_file = os.path.join(logs, "orca-debug.out")
    speech_file = os.path.join(logs, "speech.txt")
    try:
        desktop.start_server()
        desktop.start_window_manager()
        desktop.start_session_bus()
        desktop.start_accessibility_bus()
        desktop.start_speech(speech_file)
        desktop.start_orca(debug_file)
        rw.wait_for(lambda: any("Screen reader on" in line for _, line in orca_spoken(debug_file))
                    or os.path.exists(speech_file), 40, lambda: "Orca did not start:\n" + desktop.log("orca"))
        game = desktop.spawn("tessaro", [program], env=game_env(desktop, lang))
        window = rw.wait_for(lambda: desktop.run("xdotool", "search", "--onlyvisible", "--name", "^Tessaro-Quadrate$",
                                                 check=False).split(), 15, "no game window appeared")[0]
        desktop.run("xdotool", "windowactivate", "--sync", window, check=False)
        time.sleep(2)
        pressed = []
        for key in keys:
            if game.poll() is not None:
                raise rw.CheckFailed("the game exited:\n" + desktop.log("tessaro"))
            pressed.append((time.time() % 86400, key))
            desktop.run("xdotool", "key", "--clearmodifiers", key)
            time.sleep(wait)
        time.sleep(2)
        desktop.run("xdotool", "key", "--clearmodifiers", "shift")  # more for Orca's log, which flushes it
        time.sleep(2)
        spoken = [(t, line) for t, line in orca_spoken(debug_file) if t >= pressed[0][0]]
        per_key = []
        for k, (at, key) in enumerate(pressed):
            until = pressed[k + 1][0] if k + 1 < len(pressed) else float("inf")
            per_key.append((key, [line for t, line in spoken if at <= t < until]))
        with open(speech_file, encoding="utf-8", errors="replace") if os.path.exists(speech_file) else open(os.devnull) as f:
            into_file = [line for line in f.read().split("\n") if line.strip()]
        return per_key, into_file
    finally:
        desktop.stop()
