"""Zoom in a real window: the keys and Ctrl+wheel change the cells' size on
screen, strokes follow the new size, and the zoom is in force at the next
start."""

from harness.checks import ScenarioFailure, check_equal, wait_for, wait_until_equal
from scenarios import blank, check_rows, grid_rows, put, scenario


def zoom_setting(editor):
    return editor.settings().get("View", {}).get("zoom")


def measure_changed(editor, before, what):
    """Measures the grid again until its cells are no longer those of `before`."""
    def changed():
        g = editor.measure(80, 24)
        return g if (g.w, g.h) != (before.w, before.h) else None
    return wait_for(changed, what)


@scenario
def zoom_in_and_draw(ctx):
    """Ctrl+= makes the frame measurably larger, a stroke lands in the cells
    under the pointer at the new size, and the zoom is written at once; the
    next start shows that size; Ctrl+0, Ctrl+- and Ctrl+wheel change it again."""
    editor = ctx.start()
    normal = editor.measure(80, 24)
    editor.key("ctrl+equal")
    zoomed = measure_changed(editor, normal, "the grid's cells to change size after Ctrl+=")
    if not (zoomed.w > normal.w and zoomed.h > normal.h):
        raise ScenarioFailure("cells larger than %d x %d after Ctrl+=" % (normal.w, normal.h),
                              "cells of %d x %d" % (zoomed.w, zoomed.h))
    wait_until_equal(lambda: zoom_setting(editor), "125", "View/zoom in the settings after Ctrl+=")

    editor.drag([(3, 2), (10, 2), (10, 5)])
    expected = blank()
    put(expected, 3, 2, "********")
    for row in (3, 4, 5):
        put(expected, 10, row, "*")
    check_rows(grid_rows(ctx, editor), expected, "a stroke drawn at 125%")
    editor.close()
    editor.expect_message("Save changes to Untitled?", "the save question on closing", answer="alt+n")
    editor.wait_exit()

    editor = ctx.start()
    again = editor.measure(80, 24)
    check_equal((again.w, again.h), (zoomed.w, zoomed.h), "the cells at the next start")
    editor.key("ctrl+0")
    back = measure_changed(editor, zoomed, "the cells to change size after Ctrl+0")
    check_equal((back.w, back.h), (normal.w, normal.h), "the cells after Ctrl+0")
    wait_until_equal(lambda: zoom_setting(editor), "100", "View/zoom after Ctrl+0")

    editor.key("ctrl+minus")
    smaller = measure_changed(editor, normal, "the cells to change size after Ctrl+-")
    if not (smaller.w < normal.w and smaller.h < normal.h):
        raise ScenarioFailure("cells smaller than %d x %d after Ctrl+-" % (normal.w, normal.h),
                              "cells of %d x %d" % (smaller.w, smaller.h))

    # One notch up with Ctrl held, the pointer over the grid.
    x, y = smaller.centre(20, 10)
    ctx.desktop.xdotool("mousemove", x, y, "sleep", "0.05", "keydown", "ctrl", "sleep", "0.05",
                        "click", 4, "sleep", "0.05", "keyup", "ctrl")
    wheeled = measure_changed(editor, smaller, "the cells to change size after Ctrl+wheel")
    check_equal((wheeled.w, wheeled.h), (normal.w, normal.h), "the cells after one Ctrl+wheel notch up")
    wait_until_equal(lambda: zoom_setting(editor), "100", "View/zoom after Ctrl+wheel")

    # Ctrl++ as typed on a keyboard whose + needs Shift.
    editor.key("ctrl+plus")
    plus = measure_changed(editor, wheeled, "the cells to change size after Ctrl++")
    check_equal((plus.w, plus.h), (zoomed.w, zoomed.h), "the cells after Ctrl++")
