"""The editor as a person sees it: its windows, keys, menus, the mouse over the
grid, and the texts of its message boxes and status bar."""

import configparser
import os
import re
import subprocess
import time

from . import a11y
from .checks import ScenarioFailure, patience, wait_for
from .grid import locate_grid


class Editor:
    WINDOW_SIZE = (1100, 850)

    def __init__(self, desktop, binary):
        self.desktop = desktop
        self.binary = binary
        self.proc = None
        self.main_window = None
        self.geometry = None
        self._log = None

    # -- life ------------------------------------------------------------

    def env(self):
        env = self.desktop.base_env()
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_SCALE_FACTOR": "1",
            "QT_ENABLE_HIGHDPI_SCALING": "0",
        })
        return env

    def settings_path(self):
        return os.path.join(self.desktop.workdir, "config", "Korvane", "orvendal.ini")

    def settings(self):
        """The settings file as {section: {name: value}}, empty when there is none."""
        parser = configparser.RawConfigParser()
        parser.optionxform = str
        if os.path.exists(self.settings_path()):
            parser.read(self.settings_path())
        return {s: dict(parser.items(s)) for s in parser.sections()}

    def launch(self, *args):
        """Starts the editor in the scenario's files folder and returns at once."""
        self._log = open(os.path.join(self.desktop.workdir, "editor.log"), "ab")
        self.proc = self.desktop.spawn([self.binary] + list(args), env=self.env(),
                                       cwd=os.path.join(self.desktop.workdir, "files"),
                                       stdout=self._log, stderr=self._log)
        return self

    def start(self, *args, title="Untitled - orvendal"):
        """Starts the editor and waits for its main window, which it then
        places at the screen's top left with a size that shows an 80 x 24 grid."""
        self.launch(*args)
        self.main_window = self.wait_window("^" + re.escape(title) + "$", "the main window titled %r" % title,
                                            timeout=20)
        self.desktop.xdotool("windowmove", self.main_window, 0, 0)
        self.desktop.xdotool("windowsize", self.main_window, *self.WINDOW_SIZE)
        wait_for(lambda: self.window_size(self.main_window) == self.WINDOW_SIZE,
                 "the main window to take the size %r" % (self.WINDOW_SIZE,))
        self.focus(self.main_window)
        return self

    def wait_exit(self, timeout=15):
        try:
            return self.proc.wait(timeout=patience(timeout))
        except subprocess.TimeoutExpired:
            raise ScenarioFailure("the editor to end within %.0f s" % patience(timeout), "it is still running")

    def close(self):
        """Closes the main window as a person does, with Alt+F4 through the window manager."""
        self.focus(self.main_window)
        self.key("alt+F4")

    # -- windows ---------------------------------------------------------

    def find_windows(self, name_regex):
        out = self.desktop.xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid,
                                   "--name", name_regex, check=False)
        return [int(w) for w in out.split()]

    def wait_window(self, name_regex, what, timeout=10):
        def probe():
            if self.proc.poll() is not None:
                raise ScenarioFailure(what, "the editor exited with %d; log: %s"
                                      % (self.proc.returncode, self.log_text()[-2000:]))
            found = self.find_windows(name_regex)
            return found[0] if found else None
        try:
            return wait_for(probe, what, timeout=timeout)
        except ScenarioFailure as failure:
            if os.environ.get("E2E_DEBUG_HANG"):
                subprocess.run(["gdb", "-batch", "-p", str(self.proc.pid), "-ex", "thread apply all bt"],
                               stdout=open(os.path.join(self.desktop.workdir, "hang.txt"), "w"),
                               stderr=subprocess.STDOUT)
                with open(os.path.join(self.desktop.workdir, "tree.txt"), "w") as f:
                    f.write(self.desktop.run(["xwininfo", "-root", "-tree"], check=False))
            raise ScenarioFailure(failure.expected, "%s; the editor's visible windows: %s"
                                  % (failure.seen, self.describe_windows()))

    def describe_windows(self):
        out = self.desktop.xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid,
                                   "--name", ".*", check=False)
        names = ["%s %r" % (w, self.window_name(w)) for w in out.split()]
        return ", ".join(names) or "none"

    def wait_window_gone(self, wid, what, timeout=10):
        def gone():
            out = self.desktop.xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid,
                                       "--name", ".*", check=False)
            return wid not in [int(w) for w in out.split()]
        wait_for(gone, what, timeout=timeout)

    def window_name(self, wid):
        return self.desktop.xdotool("getwindowname", wid, check=False).rstrip("\n")

    def window_size(self, wid):
        out = self.desktop.xdotool("getwindowgeometry", "--shell", wid)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def focus(self, wid):
        def active():
            out = self.desktop.xdotool("getactivewindow", check=False).strip()
            if out == str(wid):
                return True
            self.desktop.xdotool("windowactivate", wid, check=False)
            return False
        wait_for(active, "window %d to have the focus" % wid, timeout=10, interval=0.1)

    def log_text(self):
        try:
            with open(os.path.join(self.desktop.workdir, "editor.log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    # -- keyboard --------------------------------------------------------

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "40", *keys)

    def type_text(self, text):
        self.desktop.xdotool("type", "--delay", "20", text)

    def popups(self):
        # Menus are override-redirect windows of the editor with no name.
        out = self.desktop.xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid,
                                   "--name", "^$", check=False)
        return set(int(w) for w in out.split())

    def menu(self, *letters):
        """Chooses a menu item by its mnemonics: Alt+first letter opens the menu,
        each further letter picks an item (or opens a submenu)."""
        self.focus(self.main_window)
        before = self.popups()
        self.key("alt+" + letters[0])
        for letter in letters[1:]:
            wait_for(lambda: self.popups() - before, "the menu opened by Alt+%s to show" % letters[0])
            self.key(letter)
        wait_for(lambda: not (self.popups() - before), "the menu to close after %r" % (letters,))

    # -- message boxes and the status bar ----------------------------------

    def wait_message(self, what, timeout=10):
        """Waits for a message box and returns (window id, its text)."""
        wid = self.wait_window("^orvendal$", what, timeout=timeout)
        text = wait_for(lambda: a11y.alert_text(self.proc.pid), "the text of " + what, timeout=timeout)
        return wid, text

    def expect_message(self, expected_text, what, answer="Return"):
        wid, text = self.wait_message(what)
        if text != expected_text:
            raise ScenarioFailure("%s to read %r" % (what, expected_text), repr(text))
        if answer:
            self.focus(wid)
            self.key(answer)
            self.wait_window_gone(wid, what + " to close")
        return wid

    def status_text(self):
        return a11y.status_bar_texts(self.proc.pid)

    def drawing(self):
        return a11y.drawing(self.proc.pid)

    # -- the grid --------------------------------------------------------

    def measure(self, columns, rows):
        """Finds the grid on screen; columns and rows are the document's size."""
        # The window may still be repainting after its resize: poll until the
        # whole frame is there, and report the last thing seen if it never is.
        deadline = time.monotonic() + patience(8)
        while True:
            try:
                self.geometry = locate_grid(self.desktop.screenshot(), self.window_rect(), columns, rows)
                return self.geometry
            except ScenarioFailure:
                if time.monotonic() >= deadline:
                    raise
                time.sleep(0.1)

    def window_rect(self):
        out = self.desktop.xdotool("getwindowgeometry", "--shell", self.main_window)
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def _path(self, cells, step=3):
        """Screen points from cell centre to cell centre, about step pixels apart."""
        g = self.geometry
        points = []
        centres = [g.centre(c, r) for c, r in cells]
        points.append(centres[0])
        for (x0, y0), (x1, y1) in zip(centres, centres[1:]):
            n = max(1, max(abs(x1 - x0), abs(y1 - y0)) // step)
            for i in range(1, n + 1):
                points.append((x0 + (x1 - x0) * i // n, y0 + (y1 - y0) * i // n))
        return points

    def drag(self, cells, button=1, modifier=None):
        """Presses at the first cell, moves through the others in order (straight
        lines between them, paced like a hand), and releases at the last."""
        pts = self._path(cells)
        args = ["mousemove", pts[0][0], pts[0][1], "sleep", "0.05"]
        if modifier:
            args += ["keydown", modifier, "sleep", "0.03"]
        args += ["mousedown", button, "sleep", "0.04"]
        for x, y in pts[1:]:
            args += ["mousemove", x, y, "sleep", "0.01"]
        args += ["sleep", "0.04", "mouseup", button]
        if modifier:
            args += ["sleep", "0.03", "keyup", modifier]
        # Let the double-click interval pass before any later press.
        args += ["sleep", "0.3"]
        self.desktop.xdotool(*args)

    def click(self, cell, button=1, modifier=None):
        x, y = self.geometry.centre(*cell)
        args = ["mousemove", x, y, "sleep", "0.05"]
        if modifier:
            args += ["keydown", modifier, "sleep", "0.03"]
        args += ["click", button]
        if modifier:
            args += ["sleep", "0.03", "keyup", modifier]
        self.desktop.xdotool(*args)
        # Park the pointer off the grid so two clicks are never one double click.
        self.desktop.xdotool("sleep", "0.05", "mousemove", 5, 5, "sleep", "0.45")
