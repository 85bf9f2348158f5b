"""The scenarios: each starts the editor on a fresh desktop with an empty
settings folder and uses it through the mouse, the keyboard and the clipboard.

The drawing's content is read back the way a person would take it out of the
program: a whole-grid Copy (Ctrl+C with nothing selected) read with xclip, or
the file written by Save As. Pixels are checked only for what exists on screen
alone: the frame, the grid dots, the insertion mark and the inverted band."""

import os
import time

from harness.checks import ScenarioFailure, check_equal, wait_for, wait_until_equal
from harness.editor import Editor
from harness.grid import BLACK, BLUE, RED, WHITE

ALL = {}

QUICK_HELP = ("Use Left+Drag to draw. Shift+Left+Drag selects. To Paste, Shift+LeftClick to select "
              "a point and then paste. RightClick to change. You can't draw over + signs (use "
              "RightClick to remove).")
NEED_POINT = "Please Shift+Click an insertion point before using this command"
NEED_POINT_TEXT = "Please use Shift+Click to select an insertion point before using this command"
SENTINEL = b"e2e clipboard sentinel"


def scenario(fn):
    ALL[fn.__name__] = fn
    return fn


class Context:
    """What a scenario works with: the desktop, the editor binary and the
    editors it has started (one at a time; a restart starts another)."""

    def __init__(self, desktop, binary):
        self.desktop = desktop
        self.binary = binary
        self.editors = []

    def start(self, *args, title="Untitled - orvendal"):
        editor = Editor(self.desktop, self.binary)
        self.editors.append(editor)
        return editor.start(*args, title=title)

    def launch(self, *args):
        editor = Editor(self.desktop, self.binary)
        self.editors.append(editor)
        return editor.launch(*args)

    def path(self, name):
        return os.path.join(self.desktop.workdir, "files", name)

    def log_tail(self):
        return self.editors[-1].log_text()[-3000:] if self.editors else ""


# -- drawings as rows of text -------------------------------------------------

def blank(width=80, height=24):
    return [" " * width for _ in range(height)]


def put(rows, column, row, text):
    line = rows[row]
    rows[row] = line[:column] + text + line[column + len(text):]


def as_file(rows):
    return b"".join(r.rstrip(" ").encode("latin-1") + b"\r\n" for r in rows)


def check_rows(seen, expected, what):
    if seen == expected:
        return
    diff = ["  row %2d: expected %r\n          seen     %r" % (i, e, s)
            for i, (e, s) in enumerate(zip(expected, seen)) if e != s]
    if len(seen) != len(expected):
        diff.append("  %d rows expected, %d seen" % (len(expected), len(seen)))
    raise ScenarioFailure("%s as drawn" % what, "rows that differ:\n" + "\n".join(diff))


def copied(ctx, editor, keys="ctrl+c"):
    """Presses a copy key and returns the clipboard's bytes once the editor owns it."""
    ctx.desktop.set_clipboard(SENTINEL)
    editor.focus(editor.main_window)
    editor.key(*keys.split())

    def editor_copy():
        data = ctx.desktop.clipboard_bytes()
        return data if data not in (None, SENTINEL) else None
    return wait_for(editor_copy, "the clipboard to hold the editor's copy after %s" % keys)


def grid_rows(ctx, editor, width=80, height=24, select_all=False):
    """The whole drawing, by Copy with nothing selected (or after Select All,
    which takes every cell too): every row in full, each ending in CR LF."""
    data = copied(ctx, editor, "ctrl+a ctrl+c" if select_all else "ctrl+c")
    lines = data.split(b"\r\n")
    if lines[-1] != b"" or len(lines) != height + 1 or any(len(l) != width for l in lines[:-1]):
        raise ScenarioFailure("a whole-grid copy of %d lines of %d characters, each ending in CR LF"
                              % (height, width), repr(data[:400]))
    return [l.decode("latin-1") for l in lines[:-1]]


def save_as(ctx, editor, name):
    """File > Save As, the path typed into the dialog's file name field."""
    path = ctx.path(name)
    editor.menu("f", "a")
    dialog = editor.wait_window("^Save As$", "the Save As dialog")
    editor.focus(dialog)
    editor.type_text(path)
    editor.key("Return")
    editor.wait_window_gone(dialog, "the Save As dialog to close")
    wait_until_equal(lambda: editor.window_name(editor.main_window), "%s - orvendal" % name,
                     "the main window's title after saving")
    return path


def wait_pixels(ctx, wanted, what, timeout=5):
    """Polls screenshots until each point {(x, y): colour} has its colour;
    returns that screenshot, or fails listing the colours seen."""
    points = list(wanted)
    last = {}

    def probe():
        last["shot"] = ctx.desktop.screenshot()
        return [last["shot"].pixel(*p) for p in points]
    wait_until_equal(probe, [wanted[p] for p in points], what, timeout=timeout)
    return last["shot"]


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


# -- the scenarios ------------------------------------------------------------

@scenario
def first_start(ctx):
    """An empty settings store: a blank 80 x 24 grid under "Untitled - orvendal",
    the size written back, and no question when the unchanged drawing is closed."""
    editor = ctx.start()
    geometry = editor.measure(80, 24)
    shot = ctx.desktop.screenshot()
    inked = [(c, r) for r in range(24) for c in range(80) if not geometry.cell_is_blank(shot, c, r)]
    if inked:
        raise ScenarioFailure("every cell of the new drawing blank", "ink in cells %r" % inked[:10])
    wait_for(lambda: "Tool=*" in (editor.status_text() or []), "the status bar's tool pane to read Tool=*")
    defaults = wait_for(lambda: editor.settings().get("default"),
                        "section [default] in the settings file")
    check_equal(defaults, {"x": "80", "y": "24"}, "section [default] after the first start")
    editor.close()
    check_equal(editor.wait_exit(), 0, "the exit status after closing an unchanged drawing")


@scenario
def strokes_saved(ctx):
    """A Star stroke, then an Auto stroke that starts above it, crosses it and
    turns; Save As writes exactly those rows, trimmed, each ending in CR LF."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.drag([(2, 1), (9, 1)])
    editor.menu("t", "a")
    editor.drag([(5, 0), (5, 3), (7, 3)])
    expected = blank()
    put(expected, 2, 1, "***+****")     # the Auto line crosses the stars with a plus
    put(expected, 5, 2, "|")
    put(expected, 5, 3, "+--")          # and turns with a plus; its pressed cell stays blank
    path = save_as(ctx, editor, "strokes.txt")
    wait_for(lambda: os.path.exists(path), "the file %s" % path)
    seen = read_file(path)
    if seen != as_file(expected):
        check_rows([l.decode("latin-1").ljust(80) for l in seen.split(b"\r\n")[:-1]], expected,
                   "the saved file")
        raise ScenarioFailure("the saved file to be %r" % as_file(expected), repr(seen))


@scenario
def open_from_command_line(ctx):
    """A file named on the command line is read into the 80 x 24 grid: LF or
    CR LF line ends, a tab kept as one cell; a line of 100 characters widens
    the grid to 100 columns."""
    path = ctx.path("drawing.txt")
    long_line = "".join(chr(ord("a") + i % 26) for i in range(100))
    with open(path, "wb") as f:
        f.write(b"+--+\n|\tx|\r\n+--+\r\n" + long_line.encode() + b"\nlast")
    editor = ctx.start(path, title="drawing.txt - orvendal")
    editor.measure(100, 24)
    expected = blank(100)
    put(expected, 0, 0, "+--+")
    put(expected, 0, 1, "|\tx|")
    put(expected, 0, 2, "+--+")
    put(expected, 0, 3, long_line)
    put(expected, 0, 4, "last")
    check_rows(grid_rows(ctx, editor, 100), expected, "the opened drawing")
    # The first File > New after such a start makes a blank grid of the same
    # size without asking; only the next one asks for a size.
    editor.key("ctrl+n")
    wait_until_equal(lambda: editor.window_name(editor.main_window), "Untitled - orvendal",
                     "the main window's title after the first File > New")
    check_rows(grid_rows(ctx, editor, 100), blank(100), "the drawing after the first File > New")
    editor.key("ctrl+n")
    dialog = editor.wait_window("^Enter Document Size$", "the size dialog at the second File > New")
    editor.focus(dialog)
    editor.key("Escape")
    editor.wait_window_gone(dialog, "the size dialog to close on Escape")


@scenario
def missing_file_on_command_line(ctx):
    """A file on the command line that cannot be read: "Read error", then its
    full path, then the program ends."""
    editor = ctx.launch("nothere.txt")
    editor.expect_message("Read error", "the message for an unreadable file")
    editor.expect_message(os.path.realpath(ctx.path("nothere.txt")), "the box naming the unreadable file")
    editor.wait_exit()


@scenario
def select_and_copy(ctx):
    """A Shift drag from the bottom right to the top left selects the cells
    between the two corner points; Copy gives every covered row in full width,
    trailing blanks kept, each followed by CR LF."""
    path = ctx.path("box.txt")
    with open(path, "wb") as f:
        f.write(b"\r\n  abcdef\r\n  gh\r\n  ijklm\r\n  nopq\r\n")
    editor = ctx.start(path, title="box.txt - orvendal")
    editor.measure(80, 24)
    editor.drag([(6, 4), (6, 1), (2, 1)], modifier="shift")
    data = copied(ctx, editor)
    check_equal(data, b"abcd\r\ngh  \r\nijkl\r\n", "the copied rectangle of columns 2-5, rows 1-3")
    # Ctrl+Insert is the other key for Copy; the selection is still there.
    check_equal(copied(ctx, editor, "ctrl+Insert"), b"abcd\r\ngh  \r\nijkl\r\n",
                "the rectangle copied again with Ctrl+Insert")
    # Shift+Delete cuts: the same text on the clipboard, the cells blanked.
    check_equal(copied(ctx, editor, "shift+Delete"), b"abcd\r\ngh  \r\nijkl\r\n",
                "the rectangle cut with Shift+Delete")
    expected = blank()
    put(expected, 2, 1, "    ef")
    put(expected, 2, 3, "    m")
    put(expected, 2, 4, "nopq")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after the cut")


@scenario
def paste_at_insertion_point(ctx):
    """Paste needs an insertion point; at a Shift+click near the right edge the
    clipboard's lines start in the anchor column, and the grid grows to hold them."""
    editor = ctx.start()
    editor.measure(80, 24)
    ctx.desktop.set_clipboard(b"wxyz\r\nde\n")
    editor.focus(editor.main_window)
    editor.key("ctrl+v")
    editor.expect_message(NEED_POINT, "the message of Paste without an insertion point")
    editor.click((77, 2), modifier="shift")
    editor.focus(editor.main_window)
    editor.key("ctrl+v")
    expected = [row + " " for row in blank()]
    put(expected, 77, 2, "wxyz")
    put(expected, 77, 3, "de")
    check_rows(grid_rows(ctx, editor, width=81, select_all=True), expected, "the drawing after the paste")


@scenario
def insert_text(ctx):
    """Insert > Text asks for an insertion point first; then the typed line is
    placed from it."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.menu("i", "t")
    editor.expect_message(NEED_POINT_TEXT, "the message of Insert > Text without an insertion point")
    editor.click((4, 5), modifier="shift")
    editor.menu("i", "t")
    dialog = editor.wait_window("^Enter Text$", "the Enter Text dialog")
    editor.focus(dialog)
    editor.type_text("Hello, grid")
    editor.key("Return")
    editor.wait_window_gone(dialog, "the Enter Text dialog to close")
    expected = blank()
    put(expected, 4, 5, "Hello, grid")
    check_rows(grid_rows(ctx, editor, select_all=True), expected, "the drawing after Insert > Text")


@scenario
def undo_strokes(ctx):
    """Each stroke and each right click is one step: Ctrl+Z and Alt+Backspace
    take them back one at a time, newest first."""
    editor = ctx.start()
    editor.measure(80, 24)
    for row in (1, 3, 5):
        editor.drag([(2, row), (6, row)])
    editor.click((4, 5), button=3)
    expected = blank()
    for row in (1, 3, 5):
        put(expected, 2, row, "*****")
    put(expected, 4, 5, " ")            # a right click blanks a star
    check_rows(grid_rows(ctx, editor), expected, "three strokes and a right click")
    editor.key("ctrl+z")
    put(expected, 4, 5, "*")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after Ctrl+Z")
    editor.key("alt+BackSpace")
    put(expected, 2, 5, "     ")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after Alt+Backspace")
    editor.key("ctrl+z")
    put(expected, 2, 3, "     ")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after a second Ctrl+Z")


@scenario
def settings_survive_restart(ctx):
    """Auto Mode, Grid on and Protect + off are written at once and are in
    force at the next start: dots on screen, Auto lines, and a Star stroke
    that overwrites a plus."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.menu("t", "a")
    editor.menu("v", "g")
    editor.menu("t", "r")
    wanted = {"tool": "-1", "grid": "1", "prot": "0"}
    wait_until_equal(lambda: {k: editor.settings().get("default", {}).get(k) for k in wanted}, wanted,
                     "the tool and option settings")
    editor.close()
    editor.wait_exit()

    editor = ctx.start()
    geometry = editor.measure(80, 24)
    shot = ctx.desktop.screenshot()
    missing = [(c, r) for r in (0, 12, 23) for c in range(80) if shot.pixel(*geometry.dot(c, r)) != BLUE]
    if missing:
        raise ScenarioFailure("a blue grid dot in every cell after the restart", "none in cells %r" % missing[:8])
    wait_for(lambda: "Auto" in (editor.status_text() or []), "the status bar's tool pane to read Auto")
    editor.drag([(2, 2), (6, 2), (6, 4)])
    editor.menu("t", "s")
    editor.drag([(6, 1), (6, 3)])
    expected = blank()
    put(expected, 3, 2, "---*")     # the Auto turn's plus, overwritten: Protect + is off
    put(expected, 6, 1, "*")
    put(expected, 6, 3, "*")
    put(expected, 6, 4, "|")
    check_rows(grid_rows(ctx, editor), expected, "the Auto stroke and the Star stroke over it")


@scenario
def new_size_checked_and_remembered(ctx):
    """File > New refuses a wrong height first, then a wrong width, each with
    its message and the offending entry selected for retyping; the accepted
    size makes the grid and is there at the next start."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.focus(editor.main_window)
    editor.key("ctrl+n")
    dialog = editor.wait_window("^Enter Document Size$", "the Enter Document Size dialog")
    editor.focus(dialog)
    editor.key("ctrl+a")
    editor.type_text("abc")
    editor.key("Tab")
    editor.type_text("300")
    editor.key("Return")
    editor.expect_message("Please enter an integer between 2 and 256.", "the message for the height 300")
    editor.focus(dialog)
    editor.type_text("10")
    editor.key("Return")
    editor.expect_message("Please enter an integer.", "the message for the width abc")
    editor.focus(dialog)
    editor.type_text(" 40 ")
    editor.key("Return")
    editor.wait_window_gone(dialog, "the size dialog to close on a valid size")
    editor.measure(40, 10)
    wait_until_equal(lambda: editor.settings().get("default", {}), {"x": "40", "y": "10"},
                     "section [default] after File > New")
    editor.close()
    editor.wait_exit()
    editor = ctx.start()
    editor.measure(40, 10)


@scenario
def close_asks_to_save(ctx):
    """Closing a changed drawing asks "Save changes to Untitled?": Cancel keeps
    the program, No ends it without saving."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.drag([(3, 3), (8, 3)])
    editor.close()
    editor.expect_message("Save changes to Untitled?", "the save question on closing", answer="Escape")
    time.sleep(0.3)
    if editor.proc.poll() is not None or not editor.find_windows("^Untitled - orvendal$"):
        raise ScenarioFailure("the program to stay after Cancel", "it ended or lost its window")
    editor.close()
    editor.expect_message("Save changes to Untitled?", "the save question on closing again", answer="alt+n")
    check_equal(editor.wait_exit(), 0, "the exit status after answering No")
    check_equal(os.listdir(os.path.join(ctx.desktop.workdir, "files")), [], "files written")


@scenario
def quick_help(ctx):
    """F1 shows the Quick Help text in a box captioned "orvendal"; Enter closes it."""
    editor = ctx.start()
    editor.focus(editor.main_window)
    editor.key("F1")
    wid = editor.expect_message(QUICK_HELP, "the Quick Help box", answer=None)
    check_equal(editor.window_name(wid), "orvendal", "the caption of the Quick Help box")
    editor.focus(wid)
    editor.key("Return")
    editor.wait_window_gone(wid, "the Quick Help box to close")


@scenario
def screen_marks(ctx):
    """Grid dots at the centre of every cell, the red frame of the insertion point, and
    the inverted band of a Shift drag covering the cells between the corners."""
    editor = ctx.start()
    g = editor.measure(80, 24)
    editor.menu("v", "g")
    shot = wait_pixels(ctx, {g.dot(0, 0): BLUE}, "the grid dot of cell (0, 0)")
    wrong = [(c, r) for r in range(24) for c in range(80)
             if shot.pixel(*g.dot(c, r)) != BLUE
             or shot.pixel(g.dot(c, r)[0] + 1, g.dot(c, r)[1]) != WHITE]
    if wrong:
        raise ScenarioFailure("one blue pixel at (c*w + w/2 + 1, r*h + h/2 + 1) of every cell",
                              "cells without it: %r (%r)" % (wrong[:8], g))

    editor.click((5, 3), modifier="shift")
    x, y = g.cell_origin(5, 3)
    mark = [(x, y), (x + g.w - 1, y), (x, y + g.h - 1), (x + g.w - 1, y + g.h - 1), (x + 1, y + g.h // 2)]
    shot = wait_pixels(ctx, {p: RED for p in mark}, "the red frame around cell (5, 3)")
    around = [(x + g.w, y), (x, y + g.h), (x - 1, y)]
    check_equal([shot.pixel(*p) for p in around], [WHITE, WHITE, WHITE],
                "the pixels beside the insertion point's frame")

    editor.drag([(2, 3), (5, 3), (5, 7)], modifier="shift")
    inverted = [(2, 3), (4, 3), (2, 6), (4, 6)]
    plain = [(1, 3), (5, 3), (5, 6), (2, 7), (4, 2)]

    def band(s):
        # The first and the last pixel of each cell; the dots are left out, since
        # a repaint draws them over the inverted block.
        def corners(cell):
            x0, y0 = g.cell_origin(*cell)
            return s.pixel(x0, y0), s.pixel(x0 + g.w - 1, y0 + g.h - 1)
        return [corners(cell) for cell in inverted + plain]
    want = [(BLACK, BLACK)] * len(inverted) + [(WHITE, WHITE)] * len(plain)
    wait_until_equal(lambda: band(ctx.desktop.screenshot()), want,
                     "cells of columns 2-4, rows 3-6 inverted (white to black) and cells "
                     "(1,3) (5,3) (5,6) (2,7) (4,2) untouched (first and last pixel of each)")
