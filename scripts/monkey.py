#!/usr/bin/env python3
"""Random input for one program of the sanitizer build, as an impatient user would give it.

Run through scripts/monkey.sh (which says what the arguments and variables mean). The program
runs on a private Xvfb desktop with openbox, with its own HOME, XDG folders and runtime folder,
on a copy of its program folder, and with a PATH that holds only loggers in place of the
desktop's openers (xdg-open, gio, browsers, terminals, printers...): nothing it asks the desktop
to open is ever started.

The seed fixes the list of actions, not their timing. The run fails on a crash, on any sanitizer
report, and on a window that stops answering: for the reader, a second start with /STATE=2 that
is not handed over (the running reader did not take it within its 10 s, so the second start ran
on its own; it is killed); for the disc browser, an X ping (_NET_WM_PING) not answered within
10 s. Memory is reported, not judged: the leak check is LeakSanitizer at the program's exit.
"""

import ctypes
import ctypes.util
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PING_EVERY = 15.0        # seconds between liveness pings
HANDOVER_TIMEOUT = 10.0  # the running instance's time to take a second start
START_ALLOWANCE = 90.0   # a sanitized second start on a loaded machine, before it can ask
DIALOG_PATIENCE = 20.0   # a window other than the main one holding the focus longer is closed
REPORT = re.compile(r"ERROR: \w+Sanitizer|SUMMARY: \w+Sanitizer|runtime error: |WARNING: \w+Sanitizer")

READERS = ("LoquaversePlus2003", "Loquaverse2003")
OPENERS = ("xdg-open", "gio", "gvfs-open", "gnome-open", "kde-open", "kde-open5", "kde-open6", "kioclient",
           "kioclient5", "kfmclient", "exo-open", "x-www-browser", "www-browser", "sensible-browser",
           "firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome", "xdg-email",
           "mimeopen", "run-mailcap", "see", "open", "nautilus", "thunar", "pcmanfm", "dolphin", "nemo",
           "caja", "xterm", "x-terminal-emulator", "lp", "lpr", "gedit", "mousepad", "notepad", "wine",
           "obconf", "openbox-session", "gnome-terminal", "konsole", "sh", "bash")


def log_time(t0):
    return "%9.3f" % (time.monotonic() - t0)


# ---------------------------------------------------------------- X, through libX11 ----------
class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class X:
    """The few requests no X tool makes: a selection's owner, and _NET_WM_PING."""

    def __init__(self, display):
        lib = ctypes.util.find_library("X11") or "libX11.so.6"
        self.x = ctypes.CDLL(lib)
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetSelectionOwner.restype = ctypes.c_ulong
        self.x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.d)
        self.x.XSelectInput(self.d, self.root, 1 << 17)  # StructureNotifyMask: the ping's answer
        self.protocols = self.atom("WM_PROTOCOLS")
        self.ping_atom = self.atom("_NET_WM_PING")
        self.serial = 0

    def atom(self, name):
        return self.x.XInternAtom(self.d, name.encode(), 0)

    def selection_owner(self, name):
        return self.x.XGetSelectionOwner(self.d, self.atom(name))

    def ping(self, window, timeout):
        """Seconds the window's program took to answer _NET_WM_PING, or None."""
        self.serial += 1
        stamp = self.serial
        ev = XEvent()
        cm = XClientMessageEvent.from_buffer(ev)
        cm.type = 33  # ClientMessage
        cm.window = window
        cm.message_type = self.protocols
        cm.format = 32
        cm.data[0] = self.ping_atom
        cm.data[1] = stamp
        cm.data[2] = window
        start = time.monotonic()
        self.x.XSendEvent(self.d, window, 0, 0, ctypes.byref(ev))
        self.x.XFlush(self.d)
        fd = self.x.XConnectionNumber(self.d)
        while True:
            while self.x.XPending(self.d):
                got = XEvent()
                self.x.XNextEvent(self.d, ctypes.byref(got))
                if got.type == 33:
                    m = XClientMessageEvent.from_buffer(got)
                    if m.message_type == self.protocols and m.data[0] == self.ping_atom and m.data[1] == stamp:
                        return time.monotonic() - start
            left = timeout - (time.monotonic() - start)
            if left <= 0:
                return None
            select.select([fd], [], [], min(left, 0.2))


# ---------------------------------------------------------------- random material -------------
SCRIPTS = [
    "the quick brown fox jumps over a lazy dog and reads it aloud again",
    "Ça été déjà là où l'œuvre naïve s'ébauche",
    "Ελληνικά κείμενα για ανάγνωση",
    "Русский текст для чтения вслух",
    "日本語のテキストと中文文本",
    "العربية نص للقراءة",
    "עברית טקסט",
    "😀🎉👍🏽 🇫🇷 𝔘𝔫𝔦𝔠𝔬𝔡𝔢",
    "e\u0301\u0302\u0303 a\u20dd \u200b\u200d\u2060\ufeff",
    "0123456789 +-*/= 3.14 1,000,000 12:30 2026-12-13",
    "http://www.example.org/a?b=c mailto:someone@example.org www.example.com",
    ".,;:!?'\"()[]{}<>«»—–…",
    "\t", "\n", "\r\n", "\n\n\n",
    "Mr. Dr. St. No. etc. e.g. i.e. U.S.A.",
    "[[[[ ]]]] <<<< >>>> &&&& %%%% $$$$",
]


class Material:
    def __init__(self, rng, max_bytes, faults):
        self.rng = rng
        self.max_bytes = max_bytes
        self.faults = faults

    def fragment(self):
        r = self.rng
        kind = r.random()
        if kind < 0.6:
            words = r.choice(SCRIPTS).split(" ")
            return " ".join(r.choice(words) for _ in range(r.randint(1, 8)))
        if kind < 0.75:
            return "".join(chr(r.randint(0x20, 0x7e)) for _ in range(r.randint(1, 20)))
        if kind < 0.9:
            # Anything a string can hold but surrogates and the zero character.
            out = []
            for _ in range(r.randint(1, 10)):
                c = r.choice([r.randint(1, 0xd7ff), r.randint(0xe000, 0xfffd), r.randint(0x10000, 0x10ffff)])
                out.append(chr(c))
            return "".join(out)
        return r.choice("abcdefghijklmnopqrstuvwxyz") * r.randint(20, 400)  # a long word

    def text(self, limit=None):
        r = self.rng
        limit = limit or self.max_bytes
        size = r.choice([r.randint(1, 60), r.randint(1, 400), r.randint(1, 4000), r.randint(1, limit)])
        parts, n = [], 0
        while n < size:
            p = self.fragment()
            if n > 2000 and r.random() < 0.7 and parts:
                p = r.choice(parts)  # big texts: repeated pieces, made fast
            parts.append(p)
            n += len(p.encode("utf-8"))
            parts.append(r.choice([" ", " ", " ", ". ", "\n", ", "]))
        text = "".join(parts).encode("utf-8")[:size].decode("utf-8", "ignore")
        return self.tame(text)

    def tame(self, text):
        # espeak-ng 1.51 aborted on "G." followed by a long run of letters: MONKEY_FAULTS=0 leaves
        # that shape out, for a run against an older build.
        if not self.faults:
            text = re.sub(r"([Gg])\.(?=\w)", r"\1. ", text)
        return text

    def short(self, n=40):
        r = self.rng
        return self.tame("".join(self.fragment() for _ in range(r.randint(1, 3)))[:r.randint(1, n)])

    def document_bytes(self):
        r = self.rng
        kind = r.random()
        if kind < 0.55:
            data = self.text().encode("utf-8")
            return data.replace(b"\n", b"\r\n") if r.random() < 0.5 else data
        if kind < 0.7:
            return self.text().encode("cp1252", "replace")
        if kind < 0.8:
            return bytes(r.getrandbits(8) for _ in range(r.randint(0, 4000)))
        if kind < 0.9:
            return self.text(4000).encode("utf-8") + b"\0" + self.text(400).encode("utf-8")
        return b""


# ---------------------------------------------------------------- the run ---------------------
class Monkey:
    def __init__(self, seconds, seed, program, repo):
        self.seconds = seconds
        self.seed = seed
        self.program = program
        self.repo = repo
        self.reader = program in READERS
        self.build = os.environ.get("MONKEY_BUILD", os.path.join(repo, "build-asan"))
        self.max_bytes = int(os.environ.get("MONKEY_MAX_BYTES", str(256 * 1024 - 1)))
        self.faults = os.environ.get("MONKEY_FAULTS", "1") == "1"
        self.rng = random.Random(seed)              # the list of actions
        self.pace = random.Random(seed ^ 0x5eed)    # timing and probes: not replayed
        self.mat = Material(self.rng, self.max_bytes, self.faults)
        self.t0 = time.monotonic()
        self.procs = []
        self.failures = []
        self.counts = {"actions": 0, "restarts": 0, "pings": 0, "second starts": 0, "dialogs closed": 0}
        self.longest_ping = 0.0
        self.peak_rss = 0
        self.last_rss = 0
        self.proc = None
        self.main_window = None
        self.focus_since = None
        self.focus_window = None
        self.program_logs = []

    # -- set-up --------------------------------------------------------------------------------
    def setup(self):
        app = os.path.join(self.build, "app")
        exe = os.path.join(app, self.program)
        if not os.access(exe, os.X_OK):
            sys.exit("monkey: %s is not built (cmake -S . -B build-asan -DLQ_SANITIZE=ON ...)" % exe)
        self.root = tempfile.mkdtemp(prefix="lq-monkey-")
        outdir = os.environ.get("MONKEY_LOG_DIR") or os.path.join(self.build, "monkey")
        os.makedirs(outdir, exist_ok=True)
        self.logdir = outdir
        self.log_path = os.path.join(outdir, "%s-%d.log" % (self.program, self.seed))
        self.log = open(self.log_path, "w", encoding="utf-8")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        self.app = os.path.join(self.root, "app")
        self.docs = os.path.join(self.root, "docs")
        self.bin = os.path.join(self.root, "bin")
        for d in (self.home, self.runtime, self.docs, self.bin, os.path.join(self.home, ".config"),
                  os.path.join(self.home, ".local", "share"), os.path.join(self.home, ".cache")):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        # A copy of the program folder: whatever the input saves stays in it.
        os.makedirs(self.app)
        shutil.copy2(exe, self.app)
        for name in os.listdir(app):
            if os.path.isdir(os.path.join(app, name)):
                shutil.copytree(os.path.join(app, name), os.path.join(self.app, name))
        self.exe = os.path.join(self.app, self.program)
        if self.program == "Discfront":
            # The hidden editor key starts the editor named here: a logger too.
            with open(os.path.join(self.app, "Discfront.ini"), "w") as f:
                f.write("[HomeSite]\nHSPath=%s\n" % os.path.join(self.bin, "notepad"))
        # The desktop's openers: loggers that start nothing.
        self.opened = os.path.join(self.root, "opened.log")
        for name in OPENERS:
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write('#!/bin/sh\nprintf "%%s %%s\\n" "$0" "$*" >> "%s"\nexit 0\n' % self.opened)
            os.chmod(path, 0o755)
        # Documents for second starts and the file dialogs.
        for i in range(12):
            ext = self.rng.choice([".txt", ".lqnp", ".lqps", ".TXT", ""])
            with open(os.path.join(self.docs, "doc%d%s" % (i, ext)), "wb") as f:
                f.write(self.mat.document_bytes())
        os.makedirs(os.path.join(self.docs, "folder.txt"), exist_ok=True)
        # Named once: what the program saves there later does not change the list of actions.
        self.doc_names = sorted(os.listdir(self.docs))
        self.start_x()

    def start_x(self):
        r, w = os.pipe()
        screen = os.environ.get("MONKEY_SCREEN", "1280x1024")
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen + "x24", "-nolisten", "tcp",
                                      "-noreset"], pass_fds=(w,), stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(w)
        ready, _, _ = select.select([r], [], [], 60)
        number = os.read(r, 64).decode().strip() if ready else ""
        os.close(r)
        if not number.isdigit():
            sys.exit("monkey: Xvfb did not start")
        self.display = ":" + number
        env = self.environment()
        self.wm = subprocess.Popen([shutil.which("openbox"), "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and "window id" not in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
            time.sleep(0.1)
        # On a busy machine the server may take a while to take connections, or fail to start at
        # all: the run waits for it, and starts another server once if this one has gone.
        while True:
            try:
                self.x = X(self.display)
                return
            except RuntimeError:
                if self.xvfb.poll() is not None and not getattr(self, "x_restarted", False):
                    self.x_restarted = True
                    self.wm.kill()
                    return self.start_x()
                if time.monotonic() > deadline + 30:
                    raise
                time.sleep(0.2)

    def environment(self):
        env = dict(os.environ)
        for v in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XAUTHORITY", "LOQUAVERSE_HOME", "SESSION_MANAGER",
                  "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                  "GNOME_DESKTOP_SESSION_ID", "BROWSER", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"):
            env.pop(v, None)
        supp = os.path.join(self.repo, "tests", "sanitize")
        env.update({
            "DISPLAY": getattr(self, "display", ""),
            "PATH": self.bin,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "QT_QPA_PLATFORM": "xcb",
            "LOQUAVERSE_AUDIO": os.environ.get("MONKEY_AUDIO", "null:20"),
            "ASAN_OPTIONS": "detect_leaks=1:check_initialization_order=1:strict_init_order=1:"
                            "detect_stack_use_after_return=1:halt_on_error=1",
            "LSAN_OPTIONS": "suppressions=%s/lsan.supp:print_suppressions=0" % supp,
            "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        })
        return env

    def tool(self, *args, timeout=20):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("XAUTHORITY", None)
        try:
            return subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout,
                                  stdin=subprocess.DEVNULL).stdout
        except subprocess.TimeoutExpired:
            return ""

    def say(self, text):
        line = "%s  %s" % (log_time(self.t0), text)
        self.log.write(line + "\n")
        self.log.flush()

    def fail(self, text):
        self.failures.append(text)
        self.say("FAILURE: " + text)
        print("monkey: FAILURE: " + text, file=sys.stderr)

    # -- the program -----------------------------------------------------------------------------
    def launch(self, args, log_name, cwd):
        path = os.path.join(self.logdir, "%s-%d.%s.txt" % (self.program, self.seed, log_name))
        out = open(path, "ab")
        p = subprocess.Popen([self.exe] + args, env=self.environment(), cwd=cwd, stdin=subprocess.DEVNULL,
                             stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        out.close()
        self.program_logs.append(path)
        return p

    def start_program(self):
        cwd = os.path.join(self.app, "SampleDisc") if self.program == "Discfront" else self.app
        self.proc = self.launch([], "program", cwd)
        self.say("start %s (pid %d)" % (self.program, self.proc.pid))
        self.main_window = None
        # The main window, or a box shown before it.
        deadline = time.monotonic() + 180
        while time.monotonic() < deadline and self.proc.poll() is None and not self.find_main():
            if self.windows(self.proc.pid) and time.monotonic() > deadline - 150:
                break
            time.sleep(0.3)
        self.say("main window %s" % (hex(self.main_window) if self.main_window else "not shown yet"))

    def find_main(self):
        if self.main_window is None and self.proc and self.proc.poll() is None:
            for w in self.windows(self.proc.pid):
                if self.is_managed_main(w):
                    self.main_window = w
                    break
        return self.main_window

    def is_managed_main(self, w):
        kinds = self.tool("xprop", "-id", str(w), "_NET_WM_WINDOW_TYPE")
        return "NORMAL" in kinds and "Override Redirect State: yes" not in self.tool("xwininfo", "-id", str(w))

    def windows(self, pid):
        out = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid))
        return [int(x) for x in out.split()]

    def check_program(self):
        """Restarts a program that the input closed; a crash or a report fails the run."""
        if self.proc is None:
            self.start_program()
            return
        rc = self.proc.poll()
        if rc is None:
            return
        self.say("program ended with status %d" % rc)
        if self.xvfb.poll() is not None:
            # Not the program's doing: what it said on losing its display is no finding.
            raise RuntimeError("the X server of the run ended (status %d)" % self.xvfb.returncode)
        reports = self.scan_logs()
        if rc < 0:
            self.fail("the program was killed by signal %d (see %s)" % (-rc, self.program_logs[-1]))
        elif rc != 0 and not reports:
            self.fail("the program ended with status %d" % rc)
        self.counts["restarts"] += 1
        self.start_program()

    def scan_logs(self):
        found = []
        for path in sorted(set(self.program_logs)):
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        if REPORT.search(line):
                            found.append("%s: %s" % (os.path.basename(path), line.strip()))
            except OSError:
                pass
        new = [r for r in found if r not in getattr(self, "reports", [])]
        self.reports = found
        for r in new:
            self.fail("sanitizer report: " + r)
        return new

    def memory(self):
        if not self.proc or self.proc.poll() is not None:
            return
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        self.last_rss = int(line.split()[1])
                        self.peak_rss = max(self.peak_rss, self.last_rss)
        except OSError:
            pass

    # -- liveness --------------------------------------------------------------------------------
    def ping(self):
        if not self.proc or self.proc.poll() is not None:
            return
        self.counts["pings"] += 1
        if self.reader:
            self.second_start(["/STATE=2"], "ping")
        elif self.main_window:
            took = self.x.ping(self.main_window, HANDOVER_TIMEOUT)
            if took is None:
                if self.proc.poll() is None and self.main_window in self.windows(self.proc.pid):
                    self.fail("the window did not answer a ping within %d s" % HANDOVER_TIMEOUT)
            else:
                self.longest_ping = max(self.longest_ping, took)
                self.say("ping answered in %.2f s" % took)

    def second_start(self, args, what):
        # Relative document names are the second start's own: its folder is the documents'.
        p = self.launch(args, "second", self.docs)
        start = time.monotonic()
        fell_back = False
        while p.poll() is None and time.monotonic() - start < HANDOVER_TIMEOUT + START_ALLOWANCE:
            if self.windows(p.pid):
                fell_back = True
                break
            time.sleep(0.1)
        took = time.monotonic() - start
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            # A start made while the program was closing (a quit key just before) rightly runs
            # alone: that is only a fault when the program goes on running.
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
            if self.proc.poll() is None:
                self.fail("%s %s was not handed over (%s after %.1f s); killed" %
                          (what, args, "it showed a window of its own" if fell_back else "still running", took))
            else:
                self.say("%s not handed over: the program had ended" % what)
            return
        rc = p.returncode
        if rc != 0:
            if self.proc.poll() is not None:
                self.say("%s ended with status %d: the program had ended" % (what, rc))
            else:
                self.fail("%s %s ended with status %d" % (what, args, rc))
            return
        self.longest_ping = max(self.longest_ping, took)
        self.say("%s handed over in %.2f s" % (what, took))

    def watchdog(self):
        """Brings the focus back and closes a window that held it too long."""
        if not self.proc or self.proc.poll() is not None:
            return
        self.find_main()
        desk = self.tool("xdotool", "get_desktop").strip()
        if desk and desk != "0":
            self.tool("xdotool", "set_desktop", "0")
            self.say("watchdog: back to the first desktop")
        active = self.tool("xdotool", "getactivewindow").strip()
        active = int(active) if active.isdigit() else None
        ours = self.windows(self.proc.pid)
        if self.main_window and self.main_window not in ours:
            # Minimized, hidden in the tray or docked away: shown again as a user would.
            self.tool("xdotool", "windowmap", str(self.main_window))
            self.tool("xdotool", "windowactivate", str(self.main_window))
            self.say("watchdog: main window shown again")
            return
        if active is None or active not in ours:
            if self.main_window:
                self.tool("xdotool", "windowactivate", str(self.main_window))
                self.say("watchdog: main window activated")
            return
        if active == self.main_window:
            self.focus_window, self.focus_since = None, None
            return
        if active != self.focus_window:
            self.focus_window, self.focus_since = active, time.monotonic()
            return
        if time.monotonic() - self.focus_since > DIALOG_PATIENCE:
            title = self.tool("xdotool", "getwindowname", str(active)).strip()
            keys = "Escape" if self.pace.random() < 0.5 else "alt+F4"
            self.tool("xdotool", "key", "--window", str(active), keys)
            self.counts["dialogs closed"] += 1
            self.say("watchdog: %s to %r, which held the focus %.0f s" % (keys, title, DIALOG_PATIENCE))
            self.focus_since = time.monotonic()

    # -- actions ---------------------------------------------------------------------------------
    KEYS = (["F%d" % i for i in range(1, 13)] + list("abcdefghijklmnopqrstuvwxyz0123456789") +
            ["Return", "KP_Enter", "Escape", "Tab", "BackSpace", "Delete", "Insert", "Home", "End", "Prior",
             "Next", "Up", "Down", "Left", "Right", "space", "Menu", "comma", "period", "slash", "minus", "plus"])
    MENU_LETTERS = "fevtcho"

    def next_action(self):
        """The next action, drawn from the seed alone."""
        r = self.rng
        kinds = [("key", 24), ("menu", 8), ("type", 10), ("click", 14), ("double", 5), ("drag", 5), ("wheel", 5),
                 ("clipboard", 6), ("primary", 4), ("screen", 2)]
        kinds.append(("second", 3))
        kind = r.choices([k for k, _ in kinds], [w for _, w in kinds])[0]
        if kind == "key":
            mods = [m for m in ("ctrl", "alt", "shift") if r.random() < 0.3]
            if "ctrl" in mods and "alt" in mods and r.random() < 0.8:
                mods.remove("alt")  # Ctrl+Alt+arrows switch the window manager's desktops
            return ("key", "+".join(mods + [r.choice(self.KEYS)]))
        if kind == "menu":
            walk = [r.choice(["Down", "Down", "Up", "Right", "Left"]) for _ in range(r.randint(1, 7))]
            return ("menu", "alt+" + r.choice(self.MENU_LETTERS), walk, r.choice(["Return", "Return", "Escape"]))
        if kind == "type":
            return ("type", self.mat.short(60))
        if kind in ("click", "double"):
            button = r.choice([1, 1, 1, 3, 3, 2, 8, 9])
            return (kind, r.random(), r.random(), button)
        if kind == "drag":
            return ("drag", r.random(), r.random(), r.random(), r.random(), r.choice([1, 1, 1, 2, 3]))
        if kind == "wheel":
            return ("wheel", r.random(), r.random(), r.choice([4, 5, 6, 7]), r.randint(1, 10),
                    r.choice(["", "", "ctrl", "shift"]))
        if kind in ("clipboard", "primary"):
            image = self.faults and r.random() < 0.1
            return (kind, bytes(r.getrandbits(8) for _ in range(64)) if image else self.mat.text(), image)
        if kind == "screen":
            return ("screen", r.random(), r.random(), r.choice([1, 3]))
        if not self.reader:
            # Another browser beside the first, on a page of the disc, another file or junk.
            pages = ["index.html", "second.html", "tour.html", "docs\\Guide.HTML", "readme.txt", "notes.lqps",
                     "thanks.wav", "missing.html", "", os.path.join(self.docs, r.choice(self.doc_names))]
            return ("second", [r.choice(pages)] if r.random() < 0.8 else [self.mat.short(30)])
        # A second start: documents, texts, switches and junk.
        args = []
        for _ in range(r.randint(0, 4)):
            c = r.random()
            doc = r.choice(self.doc_names + ["missing.txt", ""])
            if c < 0.3:
                args.append(os.path.join(self.docs, doc) if r.random() < 0.7 else doc)
            elif c < 0.45:
                args.append("/FILE=" + os.path.join(self.docs, doc))
            elif c < 0.65:
                args.append("/TEXT=" + self.mat.short(300))
            elif c < 0.75:
                args.append("/STATE=" + r.choice(["1", "2", "3", "0", "9", "-1", "x"]))
            elif c < 0.82:
                args.append("/ACTION=" + r.choice(["MINIMIZE", "CLOSE", "minimize", "NONE"]))
            elif c < 0.9:
                args.append("/CLIP")
            else:
                args.append(self.mat.short(20))
        return ("second", args)

    def target(self):
        """Where a click lands: an open menu, else the active window of the program."""
        ours = self.windows(self.proc.pid)
        popups = [w for w in ours if "Override Redirect State: yes" in self.tool("xwininfo", "-id", str(w))]
        if popups:
            return popups[-1]
        active = self.tool("xdotool", "getactivewindow").strip()
        if active.isdigit() and int(active) in ours:
            return int(active)
        return self.main_window

    def geometry(self, w):
        info = self.tool("xwininfo", "-id", str(w))
        def field(name):
            m = re.search(name + r":\s+(-?\d+)", info)
            return int(m.group(1)) if m else 0
        return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")

    def point(self, w, fx, fy):
        x, y, wd, ht = self.geometry(w)
        return x + int(fx * max(1, wd - 1)), y + int(fy * max(1, ht - 1))

    def ensure_primary_owner(self):
        # Older builds crashed on a middle click with no owner of PRIMARY: MONKEY_FAULTS=0 gives
        # PRIMARY an owner before every middle click, for a run against such a build.
        if self.faults:
            return
        if self.x.selection_owner("PRIMARY") == 0:
            self.set_selection("primary", self.mat.tame("middle"), False)
            deadline = time.monotonic() + 5
            while self.x.selection_owner("PRIMARY") == 0 and time.monotonic() < deadline:
                time.sleep(0.05)

    def set_selection(self, which, data, image):
        env = dict(os.environ, DISPLAY=self.display)
        args = ["xclip", "-selection", which, "-i"] + (["-t", "image/png"] if image else [])
        p = subprocess.Popen(args, env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        try:
            p.communicate(data if isinstance(data, bytes) else data.encode("utf-8"), timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()

    def describe(self, a):
        parts = []
        for v in a:
            if isinstance(v, float):
                parts.append("%.3f" % v)
            elif isinstance(v, (str, bytes)) and len(v) > 80:
                parts.append("<%d %s>" % (len(v), "bytes" if isinstance(v, bytes) else "chars"))
            else:
                parts.append(repr(v) if isinstance(v, (str, bytes)) and v != a[0] else str(v))
        return " ".join(parts)

    def perform(self, a):
        kind = a[0]
        if kind == "key":
            self.tool("xdotool", "key", "--clearmodifiers", a[1])
        elif kind == "menu":
            self.tool("xdotool", "key", "--delay", "60", a[1], *a[2], a[3])
        elif kind == "type":
            self.tool("xdotool", "type", "--delay", "8", "--", a[1], timeout=60)
        elif kind in ("click", "double", "wheel", "drag"):
            w = self.target()
            if not w:
                return
            x, y = self.point(w, a[1], a[2])
            if kind == "drag":
                x2, y2 = self.point(w, a[3], a[4])
                if a[5] == 2:
                    self.ensure_primary_owner()
                self.tool("xdotool", "mousemove", str(x), str(y), "mousedown", str(a[5]), "mousemove", str((x + x2) // 2),
                          str((y + y2) // 2), "mousemove", str(x2), str(y2), "mouseup", str(a[5]))
            elif kind == "wheel":
                mods = ["keydown", a[5]] if a[5] else []
                ups = ["keyup", a[5]] if a[5] else []
                self.tool("xdotool", "mousemove", str(x), str(y), *mods, "click", "--repeat", str(a[4]), "--delay", "30",
                          str(a[3]), *ups)
            else:
                if a[3] == 2:
                    self.ensure_primary_owner()
                repeat = ["--repeat", "2", "--delay", "80"] if kind == "double" else []
                self.tool("xdotool", "mousemove", str(x), str(y), "click", *repeat, str(a[3]))
        elif kind == "screen":
            # Around the window: its title bar and the desktop beside it.
            w = self.main_window
            if not w:
                return
            x, y, wd, ht = self.geometry(w)
            px = x - 20 + int(a[1] * (wd + 40))
            py = max(0, y - 24) + int(a[2] * 24)
            self.tool("xdotool", "mousemove", str(px), str(py), "click", str(a[3]))
        elif kind in ("clipboard", "primary"):
            self.set_selection(kind, a[1], a[2])
        elif kind == "second":
            self.counts["second starts"] += 1
            if self.reader:
                self.second_start(a[1], "second start")
            else:
                self.end_extra()
                self.extra = self.launch(a[1], "second", os.path.join(self.app, "SampleDisc"))

    extra = None

    def end_extra(self):
        """Ends the other browser a second start made; a crash or a report fails the run."""
        p, self.extra = self.extra, None
        if p is None:
            return
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGTERM)
            try:
                p.wait(30)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        if p.returncode < 0 and -p.returncode not in (signal.SIGTERM, signal.SIGKILL):
            self.fail("a second browser was killed by signal %d" % -p.returncode)
        self.say("second browser ended with status %d" % p.returncode)

    # -- main loop ---------------------------------------------------------------------------------
    def run(self):
        self.setup()
        print("monkey: %s for %d s, seed %d; log %s" % (self.program, self.seconds, self.seed, self.log_path))
        self.say("monkey: %s, %d s, seed %d, texts up to %d bytes%s" %
                 (self.program, self.seconds, self.seed, self.max_bytes, ", known faults included" if self.faults else ""))
        end = self.t0 + self.seconds
        next_ping = time.monotonic() + 5
        next_check = time.monotonic()
        try:
            self.start_program()
            while time.monotonic() < end:
                self.check_program()
                if time.monotonic() >= next_ping:
                    self.ping()
                    next_ping = time.monotonic() + PING_EVERY
                if time.monotonic() >= next_check:
                    # The slower looks, a few times a minute: reports, memory, the focus.
                    self.scan_logs()
                    self.memory()
                    self.watchdog()
                    next_check = time.monotonic() + 2
                a = self.next_action()
                self.counts["actions"] += 1
                self.say("#%d %s" % (self.counts["actions"], self.describe(a)))
                self.perform(a)
                time.sleep(self.pace.uniform(0.02, 0.4))
            self.finish()
        except RuntimeError as e:
            self.fail("run broken off: %s" % e)
        finally:
            self.teardown()
        return self.summary()

    def finish(self):
        """Ends the program as the session would, and lets LeakSanitizer speak."""
        self.end_extra()
        self.memory()
        self.check_program()
        if self.proc.poll() is None and not self.reader:
            # The disc browser has no handler for the session's end: closed by its window.
            self.say("end: Alt+F4 to the open windows")
            for _ in range(6):
                if self.proc.poll() is not None:
                    break
                w = self.target()
                if w:
                    self.tool("xdotool", "windowactivate", "--sync", str(w), timeout=10)
                    self.tool("xdotool", "key", "alt+F4")
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    pass
        if self.proc.poll() is None:
            self.say("end: SIGTERM")
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(90)
            except subprocess.TimeoutExpired:
                self.fail("the program did not end within 90 s of SIGTERM; killed")
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        rc = self.proc.returncode
        self.say("program ended with status %d" % rc)
        if rc < 0 and -rc not in (signal.SIGTERM, signal.SIGKILL):
            self.fail("the program was killed by signal %d at its end" % -rc)
        self.scan_logs()

    def teardown(self):
        for p in (self.proc, self.extra):
            if p and p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        for p in (getattr(self, "wm", None), getattr(self, "xvfb", None)):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        if getattr(self, "opened", None) and os.path.exists(self.opened):
            with open(self.opened, encoding="utf-8", errors="replace") as f:
                for line in f:
                    self.say("asked the desktop to open: " + line.strip()[:300])
        if getattr(self, "root", None):
            shutil.rmtree(self.root, ignore_errors=True)

    def summary(self):
        c = self.counts
        text = ("monkey: %s seed %d: %d actions, %d restarts, %d second starts, %d pings (longest %.2f s), "
                "%d dialogs closed, %d sanitizer reports, memory %d MB at the end, %d MB at most; %s" %
                (self.program, self.seed, c["actions"], c["restarts"], c["second starts"], c["pings"], self.longest_ping,
                 c["dialogs closed"], len(getattr(self, "reports", [])), self.last_rss // 1024, self.peak_rss // 1024,
                 "FAILED" if self.failures else "passed"))
        self.say(text)
        self.log.close()
        print(text)
        for f in self.failures:
            print("monkey:   " + f)
        return 1 if self.failures else 0


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    seconds = int(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1] else 60
    seed = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else random.SystemRandom().randrange(1, 2**31)
    program = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else "LoquaversePlus2003"
    if program not in READERS + ("Discfront",):
        sys.exit("monkey: PROGRAM is one of %s" % ", ".join(READERS + ("Discfront",)))
    sys.exit(Monkey(seconds, seed, program, repo).run())


if __name__ == "__main__":
    main()
