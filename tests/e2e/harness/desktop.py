"""A private X desktop for one scenario: Xvfb on a free display, openbox for
focus, a session bus with the accessibility bus on it, and folders for the
home, settings and files of the programs started there. Everything started
here is stopped by its process group id in stop(), so no run leaves a display,
a bus or a clipboard owner behind."""

import os
import re
import select
import signal
import subprocess
import time

from .checks import ScenarioFailure, patience, wait_for


def _kill_group(proc, grace=2.0):
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait(timeout=grace)


class Desktop:
    def __init__(self, workdir):
        self.workdir = workdir
        self.display = None
        self._procs = []
        self._held_clipboard = None
        self.bus_address = None
        os.makedirs(workdir, exist_ok=True)
        for sub in ("home", "config", "runtime", "files", "tmp"):
            os.makedirs(os.path.join(workdir, sub), exist_ok=True)
        os.chmod(os.path.join(workdir, "runtime"), 0o700)

    # -- start and stop --------------------------------------------------

    def start(self):
        self._start_x()
        self._start_bus()
        self._start_accessibility_bus()
        self._start_window_manager()

    def stop(self):
        for proc in reversed(self._procs):
            _kill_group(proc)
        self._procs = []

    def spawn(self, argv, env=None, **kw):
        kw.setdefault("stdin", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, env=env or self.base_env(), start_new_session=True, **kw)
        self._procs.append(proc)
        return proc

    def base_env(self):
        keep = ("PATH", "LANG", "LC_ALL", "TZ")
        env = {k: os.environ[k] for k in keep if k in os.environ}
        env.setdefault("LANG", "C.UTF-8")
        env["HOME"] = os.path.join(self.workdir, "home")
        env["XDG_CONFIG_HOME"] = os.path.join(self.workdir, "config")
        env["XDG_STATE_HOME"] = os.path.join(self.workdir, "home", "state")
        env["XDG_RUNTIME_DIR"] = os.path.join(self.workdir, "runtime")
        env["TMPDIR"] = os.path.join(self.workdir, "tmp")
        env["XDG_DATA_HOME"] = os.path.join(self.workdir, "home", "data")
        env["XDG_CACHE_HOME"] = os.path.join(self.workdir, "home", "cache")
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def _start_x(self):
        read_fd, write_fd = os.pipe()
        log = open(os.path.join(self.workdir, "xvfb.log"), "wb")
        self.spawn(["Xvfb", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp",
                     "-screen", "0", "1280x1024x24", "-dpi", "96"],
                    pass_fds=[write_fd], stdout=log, stderr=log)
        os.close(write_fd)
        text = b""
        deadline = time.monotonic() + patience(20)
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise ScenarioFailure("Xvfb to report its display number", "nothing in time")
            chunk = os.read(read_fd, 64)
            if not chunk:
                raise ScenarioFailure("Xvfb to report its display number", "Xvfb exited")
            text += chunk
        os.close(read_fd)
        self.display = ":" + text.decode().strip()

    def _start_bus(self):
        path = os.path.join(self.workdir, "runtime", "bus")
        address = "unix:path=" + path
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--address=" + address],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(path), "the session bus socket " + path, timeout=10)
        self.bus_address = address

    def _name_has_owner(self, name):
        out = subprocess.run(["dbus-send", "--session", "--print-reply",
                              "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                             env=self.base_env(), capture_output=True, text=True)
        return "boolean true" in out.stdout

    def _start_accessibility_bus(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        self.spawn([launcher, "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self._name_has_owner("org.a11y.Bus"),
                 "the accessibility bus (org.a11y.Bus) on the session bus", timeout=15)

    def _start_window_manager(self):
        log = open(os.path.join(self.workdir, "openbox.log"), "wb")
        self.spawn(["openbox", "--sm-disable"], stdout=log, stderr=log)

        # Openbox sets the check window early and _NET_CLIENT_LIST and its theme
        # only once it manages windows; a window mapped in between can be missed.
        def wm_ready():
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST", "_OB_THEME"],
                           check=False)
            return "window id" in out and "not found" not in out and "no such atom" not in out
        wait_for(wm_ready, "openbox to manage the display", timeout=15)

    # -- tools -----------------------------------------------------------

    def run(self, argv, check=True, input=None, binary=False, timeout=20):
        res = subprocess.run(argv, env=self.base_env(), capture_output=True, input=input,
                             timeout=timeout)
        if check and res.returncode != 0:
            raise ScenarioFailure("%s to succeed" % " ".join(argv[:3]),
                                  "exit %d: %s" % (res.returncode, res.stderr.decode(errors="replace").strip()))
        return res.stdout if binary else res.stdout.decode(errors="replace")

    def xdotool(self, *args, check=True):
        return self.run(["xdotool"] + [str(a) for a in args], check=check)

    # -- the clipboard ---------------------------------------------------

    def clipboard_bytes(self):
        """The CLIPBOARD selection as plain text, or None while nobody owns it."""
        res = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                             env=self.base_env(), capture_output=True, timeout=10)
        return res.stdout if res.returncode == 0 else None

    def set_clipboard(self, data):
        """Makes a held xclip process the owner of CLIPBOARD with these bytes."""
        self.release_clipboard()
        proc = self.spawn(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                           stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        proc.stdin.write(data)
        proc.stdin.close()
        self._held_clipboard = proc
        wait_for(lambda: self.clipboard_bytes() == data, "xclip to own the clipboard", timeout=10)

    def release_clipboard(self):
        if self._held_clipboard is not None:
            self._procs.remove(self._held_clipboard)
            _kill_group(self._held_clipboard)
            self._held_clipboard = None

    # -- screenshots -----------------------------------------------------

    def screenshot(self):
        data = self.run(["import", "-window", "root", "-depth", "8", "ppm:-"], binary=True)
        return Image.from_ppm(data)

    def save_screenshot(self, path):
        self.run(["import", "-window", "root", path], check=False)


class Image:
    """An RGB screenshot with pixel access by screen coordinates."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def from_ppm(raw):
        # P6 header: magic, width, height, maxval, each separated by white space.
        fields, pos = [], 0
        while len(fields) < 4:
            m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(raw, pos)
            fields.append(m.group(2))
            pos = m.end()
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ScenarioFailure("a binary 8-bit PPM screenshot", repr(fields))
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, raw[pos + 1:pos + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        base = y * self.width * 3
        return self.data[base + x0 * 3:base + x1 * 3]
