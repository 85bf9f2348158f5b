"""Closing the window as a window manager asks for it: the close box's
WM_DELETE_WINDOW, sent with CurrentTime, is never lost, whatever came just
before it."""

import os
import time

from harness.checks import ScenarioFailure, check_equal, wait_for
from harness.xclose import send_delete_window
from scenarios import scenario

ROUNDS = 20


def open_and_leave_edit_menu(editor):
    before = editor.popups()
    editor.key("alt+e")
    wait_for(lambda: editor.popups() - before, "the Edit menu to open")
    editor.key("Escape")
    wait_for(lambda: not (editor.popups() - before), "the Edit menu to close")


@scenario
def close_box_always_asks(ctx):
    """Twenty times: strokes, undos and redos, a save, one more undo, the Edit
    menu opened and closed, then the close box; each close asks "Save changes
    to d.txt?" the first time (Cancel keeps the window), and the last No ends
    the program."""
    path = ctx.path("d.txt")
    with open(path, "wb") as f:
        f.write(b"\r\n")
    editor = ctx.start(path, title="d.txt - orvendal")
    editor.measure(80, 24)
    for n in range(ROUNDS):
        row = n % 20
        editor.drag([(2, row), (9, row)])
        editor.drag([(12, row), (16, row)])
        editor.key("ctrl+z", "ctrl+z", "ctrl+y", "ctrl+z", "ctrl+y", "ctrl+y")
        before = os.stat(path).st_mtime_ns
        editor.key("ctrl+s")
        wait_for(lambda: os.stat(path).st_mtime_ns != before, "the save of round %d" % n)
        editor.key("ctrl+z")
        open_and_leave_edit_menu(editor)
        send_delete_window(ctx.desktop.display, editor.main_window)
        answer = "Escape" if n < ROUNDS - 1 else "alt+n"
        editor.expect_message("Save changes to d.txt?",
                              "the save question at close %d of %d" % (n + 1, ROUNDS), answer=answer)
        if n < ROUNDS - 1 and editor.proc.poll() is not None:
            raise ScenarioFailure("the program to stay after Cancel", "it ended")
    check_equal(editor.wait_exit(), 0, "the exit status after answering No")

