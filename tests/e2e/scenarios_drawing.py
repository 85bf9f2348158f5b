"""Drawing beyond single cells: strokes whose move events lie cells apart, the
Box and Line tools, and a drag past the window's edge that scrolls the view."""

from harness.checks import ScenarioFailure
from scenarios import blank, check_rows, grid_rows, put, scenario


def jump(editor, cells, ctrl_at_release=False):
    """Presses at the first cell, then warps the pointer straight to each
    further cell centre, one motion event each, and releases at the last."""
    g = editor.geometry
    points = [g.centre(c, r) for c, r in cells]
    args = ["mousemove", points[0][0], points[0][1], "sleep", "0.05", "mousedown", 1, "sleep", "0.04"]
    for x, y in points[1:]:
        args += ["mousemove", x, y, "sleep", "0.03"]
    if ctrl_at_release:
        args += ["keydown", "ctrl", "sleep", "0.05"]
    args += ["sleep", "0.04", "mouseup", 1]
    if ctrl_at_release:
        args += ["sleep", "0.03", "keyup", "ctrl"]
    args += ["sleep", "0.3"]
    editor.desktop.xdotool(*args)


@scenario
def fast_stroke_unbroken(ctx):
    """A Star stroke and an Auto stroke whose pointer jumps 4 cells per motion
    event draw unbroken lines, the Auto one with its turn."""
    editor = ctx.start()
    editor.measure(80, 24)
    jump(editor, [(2, 2)] + [(c, 2) for c in range(6, 31, 4)])
    editor.menu("t", "a")
    jump(editor, [(2, 5)] + [(c, 5) for c in range(6, 31, 4)] + [(30, r) for r in range(9, 14, 4)])
    expected = blank()
    put(expected, 2, 2, "*" * 29)
    put(expected, 3, 5, "-" * 27 + "+")      # the pressed cell stays blank, as in a slow stroke
    for r in range(6, 14):
        put(expected, 30, r, "|")
    check_rows(grid_rows(ctx, editor), expected, "the fast strokes")


@scenario
def box_tool(ctx):
    """Tools > Box: a drag from corner to corner draws the box at the release,
    joining the Auto line it crosses."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.menu("t", "a")
    editor.drag([(8, 0), (8, 9)])
    editor.menu("t", "o")
    editor.drag([(3, 2), (12, 6)])
    expected = blank()
    for r in range(1, 10):
        put(expected, 8, r, "|")
    put(expected, 3, 2, "+----+---+")
    put(expected, 3, 6, "+----+---+")
    for r in range(3, 6):
        put(expected, 3, r, "|")
        put(expected, 12, r, "|")
    check_rows(grid_rows(ctx, editor), expected, "the box")


@scenario
def elbow_line_with_arrowhead(ctx):
    """Tools > Line: the pointer leaves the pressed cell downward, then goes
    right; Ctrl at the release ends the elbow line in an arrowhead."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.menu("t", "l")
    jump(editor, [(3, 10), (3, 11), (3, 12), (9, 14), (15, 14)], ctrl_at_release=True)
    expected = blank()
    for r in range(10, 14):
        put(expected, 3, r, "|")
    put(expected, 3, 14, "+-----------")
    put(expected, 15, 14, ">")
    check_rows(grid_rows(ctx, editor), expected, "the line")


@scenario
def drag_past_edge_scrolls(ctx):
    """On a grid taller than the window, a stroke held below the view scrolls
    it down and goes on drawing into the rows that come into view, without a
    gap; the release stops it."""
    editor = ctx.start()
    g = editor.measure(80, 24)
    editor.focus(editor.main_window)
    editor.key("ctrl+n")
    dialog = editor.wait_window("^Enter Document Size$", "the Enter Document Size dialog")
    editor.focus(dialog)
    editor.key("ctrl+a")
    editor.type_text("100")
    editor.key("Tab")
    editor.type_text("200")
    editor.key("Return")
    editor.wait_window_gone(dialog, "the size dialog to close")
    # The cells keep their size and the unscrolled view its origin.
    wx, wy, ww, wh = editor.window_rect()
    x, y = g.centre(5, 5)
    below = wy + wh - 8
    editor.desktop.xdotool("mousemove", x, y, "sleep", "0.05", "mousedown", 1, "sleep", "0.05",
                           "mousemove", x, y + 40, "sleep", "0.05", "mousemove", x, below, "sleep", "2",
                           "mouseup", 1, "sleep", "0.3")
    rows = grid_rows(ctx, editor, 100, 200)
    column = [row[5] for row in rows]
    last = 5
    while last + 1 < 200 and column[last + 1] == "*":
        last += 1
    visible_rows = (below - g.top) // g.h
    if last <= visible_rows + 5:
        raise ScenarioFailure("the stroke to reach well past row %d, scrolled into view" % visible_rows,
                              "it ends at row %d" % last)
    stray = [r for r in range(200) if (r < 5 or r > last) and column[r] != " "]
    others = [r for r, row in enumerate(rows) if row[:5].strip() or row[6:].strip()]
    if stray or others:
        raise ScenarioFailure("one unbroken run of stars in column 5 from row 5 and nothing else",
                              "stray cells in rows %r, other columns written in rows %r" % (stray, others))
