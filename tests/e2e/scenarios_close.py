"""Closing the window as a window manager asks for it: the close box's
WM_DELETE_WINDOW, sent with CurrentTime, is never lost, whatever came just
before it."""

import os

from harness.checks import ScenarioFailure, check_equal, wait_for
from harness.xclose import send_delete_window
from scenarios import scenario

ROUNDS = 20


def leave_edit_menu_closed(editor, before):
    editor.key("alt+e")
    wait_for(lambda: editor.popups() - before, "the Edit menu to open")
    editor.key("Escape")
    wait_for(lambda: not (editor.popups() - before), "the Edit menu to close")


def leave_edit_menu_open(editor, before):
    # The close arrives while the menu holds the pointer and the keyboard.
    editor.key("alt+e")
    wait_for(lambda: editor.popups() - before, "the Edit menu to open")


def close_edit_menu_at_once(editor, before):
    # Nothing waited for: the menu's keys and the close follow each other as
    # fast as they are sent.
    editor.key("alt+e", "Escape")


# How each round leaves the Edit menu before the close, in turn.
MENU_WAYS = [leave_edit_menu_closed, leave_edit_menu_open, close_edit_menu_at_once]


def active_window(editor):
    out = editor.desktop.xdotool("getactivewindow", check=False).strip()
    return int(out) if out.isdigit() else None


@scenario
def close_box_always_asks(ctx):
    """Twenty times: strokes, undos and redos, a save, one more undo, the Edit
    menu opened and closed (or left open, or closed without a pause), then the
    close box; each close asks "Save changes to d.txt?" the first time, with
    the question holding the focus (Cancel keeps the window), and
    the last No ends the program."""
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
        MENU_WAYS[n % len(MENU_WAYS)](editor, editor.popups())
        send_delete_window(ctx.desktop.display, editor.main_window)
        what = "the save question at close %d of %d" % (n + 1, ROUNDS)
        # The question must take the focus by itself: one left without it can
        # sit unseen behind the window. Only then does expect_message answer.
        wid, _ = editor.wait_message(what)
        wait_for(lambda: active_window(editor) == wid, what + " to have the focus")
        editor.expect_message("Save changes to d.txt?", what,
                              answer="Escape" if n < ROUNDS - 1 else "alt+n")
        if n == ROUNDS - 1:
            break
        if editor.proc.poll() is not None:
            raise ScenarioFailure("the program to stay after Cancel", "it ended")
        editor.focus(editor.main_window)
    check_equal(editor.wait_exit(), 0, "the exit status after answering No")
