"""Redo after Undo, and the status pane that tells where the pointer is."""

import re

from harness.checks import wait_until_equal
from scenarios import blank, check_rows, grid_rows, put, scenario

CELL_TEXT = re.compile(r"^\d+, \d+$")


@scenario
def redo_after_undo(ctx):
    """Ctrl+Y, Ctrl+Shift+Z and Edit > Redo bring back what Undo took, newest
    undone last; a new stroke gives up what is left to redo."""
    editor = ctx.start()
    editor.measure(80, 24)
    for row in (1, 3, 5):
        editor.drag([(2, row), (6, row)])
    drawn = blank()
    for row in (1, 3, 5):
        put(drawn, 2, row, "*****")
    editor.key("ctrl+z", "ctrl+z", "ctrl+z")
    check_rows(grid_rows(ctx, editor), blank(), "the drawing after three undos")

    expected = blank()
    put(expected, 2, 1, "*****")
    editor.key("ctrl+y")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after Ctrl+Y")
    put(expected, 2, 3, "*****")
    editor.key("ctrl+shift+z")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after Ctrl+Shift+Z")
    editor.menu("e", "r")
    check_rows(grid_rows(ctx, editor), drawn, "the drawing after Edit > Redo")
    editor.key("ctrl+y")
    check_rows(grid_rows(ctx, editor), drawn, "the drawing after Ctrl+Y with nothing to redo")

    editor.key("ctrl+z", "ctrl+z")
    editor.drag([(10, 8), (14, 8)])
    editor.key("ctrl+y")
    expected = blank()
    put(expected, 2, 1, "*****")
    put(expected, 10, 8, "*****")
    check_rows(grid_rows(ctx, editor), expected, "a new stroke after two undos, then Ctrl+Y")


def cell_texts(editor):
    return [t for t in (editor.status_text() or []) if CELL_TEXT.match(t) or " x " in t]


@scenario
def pointer_pane(ctx):
    """The pane left of the tool pane names the cell under the pointer, is
    blank off the grid, and gives the band's size while one is dragged."""
    editor = ctx.start()
    g = editor.measure(80, 24)
    x, y = g.centre(7, 4)
    editor.desktop.xdotool("mousemove", x, y, "sleep", "0.1", "mousemove", x + 1, y)
    wait_until_equal(lambda: cell_texts(editor), ["7, 4"], "the pointer pane to read 7, 4")
    editor.desktop.xdotool("mousemove", 5, 5)
    wait_until_equal(lambda: cell_texts(editor), [], "the pointer pane to go blank off the grid")

    x0, y0 = g.centre(2, 3)
    x1, y1 = g.centre(6, 7)
    editor.desktop.xdotool("mousemove", x0, y0, "sleep", "0.05", "keydown", "shift", "sleep", "0.03",
                           "mousedown", "1", "sleep", "0.04", "mousemove", (x0 + x1) // 2, (y0 + y1) // 2,
                           "sleep", "0.02", "mousemove", x1, y1)
    try:
        wait_until_equal(lambda: cell_texts(editor), ["4 x 4"], "the pointer pane to read 4 x 4 during the band")
    finally:
        editor.desktop.xdotool("mouseup", "1", "sleep", "0.03", "keyup", "shift")
    wait_until_equal(lambda: cell_texts(editor), ["6, 7"], "the pointer pane to read 6, 7 after the release")
