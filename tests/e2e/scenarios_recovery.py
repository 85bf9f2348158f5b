"""Scenarios of a drawing kept across an end from outside: a signal, or the
display going away, and the question at the next start."""

import glob
import os
import re
import signal
import time

from harness.checks import ScenarioFailure, check_equal, wait_for, wait_until_equal
from scenarios import as_file, blank, check_rows, grid_rows, put, read_file, scenario


def recovery_files(ctx):
    return sorted(glob.glob(os.path.join(ctx.desktop.workdir, "home", "state", "orvendal", "*.recovery")))


def recovered_rows(path):
    """The rows of a recovery file: five header lines, then the rows."""
    data = read_file(path)
    lines = data.split(b"\n")
    if lines[0] != b"orvendal recovery 1":
        raise ScenarioFailure("a recovery file", repr(data[:200]))
    width, height = (int(n) for n in lines[1].split()[1:])
    return [l.decode("latin-1") for l in lines[5:5 + height]]


@scenario
def signal_keeps_drawing(ctx):
    """A changed drawing ended by SIGTERM: exit status 143 and a recovery file;
    the next start offers it, Yes brings it back under its own name and
    modified, and Save writes it into its file."""
    path = ctx.path("box.txt")
    with open(path, "wb") as f:
        f.write(b"+--+\r\n")
    editor = ctx.start("box.txt", title="box.txt - orvendal")
    editor.measure(80, 24)
    editor.drag([(3, 3), (8, 3)])
    expected = blank()
    put(expected, 0, 0, "+--+")
    put(expected, 3, 3, "******")
    check_rows(grid_rows(ctx, editor), expected, "the drawing before the signal")

    editor.proc.send_signal(signal.SIGTERM)
    check_equal(editor.wait_exit(), 143, "the exit status after SIGTERM")
    files = recovery_files(ctx)
    check_equal(len(files), 1, "recovery files after SIGTERM")
    check_rows(recovered_rows(files[0]), expected, "the recovery file")
    check_equal(read_file(path), b"+--+\r\n", "the user's file, untouched")

    again = ctx.launch()
    wid, text = again.wait_message("the recovery question")
    wanted = r"A drawing that was not saved was recovered: %s, changed .+\. Open it\?" % re.escape(path)
    if not re.fullmatch(wanted, text):
        raise ScenarioFailure("the recovery question to match %r" % wanted, repr(text))
    again.focus(wid)
    again.key("alt+y")
    again.wait_window_gone(wid, "the recovery question to close")
    again.main_window = again.wait_window("^box\\.txt - orvendal$", "the main window with the recovered drawing")
    again.focus(again.main_window)
    check_rows(grid_rows(ctx, again), expected, "the recovered drawing")
    again.key("ctrl+s")
    # In the file's own form: its lines, and rows below only up to the last
    # that holds something.
    wait_until_equal(lambda: read_file(path), b"+--+\r\n\r\n\r\n   ******\r\n", "box.txt after Save")
    wait_for(lambda: not recovery_files(ctx), "the recovery file to go once saved")
    again.close()
    check_equal(again.wait_exit(), 0, "the exit status after closing the saved drawing")


@scenario
def lost_display_keeps_drawing(ctx):
    """The X server goes away under a changed drawing: the program ends and
    the drawing is in its recovery file."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.drag([(2, 5), (2, 9)])
    expected = blank()
    for row in range(5, 10):
        put(expected, 2, row, "*")
    check_rows(grid_rows(ctx, editor), expected, "the drawing before the display goes")
    x_server = next(p for p in ctx.desktop._procs if p.args[0] == "Xvfb")
    x_server.kill()
    x_server.wait(timeout=10)
    code = editor.wait_exit(timeout=20)
    if code in (0, -signal.SIGABRT, -signal.SIGSEGV):
        raise ScenarioFailure("the program to end with an error status once the display is gone", str(code))
    files = recovery_files(ctx)
    check_equal(len(files), 1, "recovery files after the display went")
    check_rows(recovered_rows(files[0]), expected, "the recovery file")
