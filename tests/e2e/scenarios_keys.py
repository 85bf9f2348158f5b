"""Scenarios of the keyboard alone and of the drawing as a screen reader reads
it over the accessibility bus."""

from harness.checks import check_equal, wait_for, wait_until_equal
from scenarios import blank, check_rows, grid_rows, put, scenario


def _status_has(editor, text):
    return any(text in t for t in (editor.status_text() or []))


@scenario
def drawing_read_aloud(ctx):
    """The drawing is a text of one line per row, named after the document; its
    caret follows the keyboard cursor, whose cell is described as it moves."""
    path = ctx.path("note.txt")
    with open(path, "wb") as f:
        f.write(b"ab\r\n  xy\r\n")
    editor = ctx.start(path, title="note.txt - orvendal")
    editor.measure(80, 24)
    editor.focus(editor.main_window)
    seen = wait_for(editor.drawing, "the drawing on the accessibility bus")
    check_equal(seen["name"], "note.txt drawing, 80 by 24", "the drawing's accessible name")
    lines = seen["text"].split("\n")
    check_equal((len(lines), lines[0][:3], lines[1][:4], len(lines[1])), (24, "ab ", "  xy", 80),
                "the drawing's lines (count, starts, width)")
    editor.key("Right", "Right", "Down")
    wait_until_equal(lambda: (editor.drawing() or {}).get("caret"), 81 * 1 + 2,
                     "the caret at column 2, row 1 (offset 83)")
    check_equal(editor.drawing()["description"], "x, column 2, row 1", "the cursor cell's description")
    editor.close()


@scenario
def keyboard_only(ctx):
    """Without the mouse: the arrows set the insertion point, typing stops at
    the last column and says so, Shift+arrows and Enter draw a box, Draw with
    Keys draws with the arrows, and F10 opens the menu bar."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.focus(editor.main_window)
    editor.key("Right", "Down")
    editor.type_text("Hi")
    editor.key("End")
    editor.type_text("xyz")
    wait_for(lambda: _status_has(editor, "The right edge of the drawing is reached"),
             "the message pane to say the edge was reached")
    editor.key("Home", "Down", "Down")
    editor.key("shift+Right", "shift+Right", "shift+Right", "shift+Down", "shift+Down", "Return")
    editor.menu("t", "a")
    editor.focus(editor.main_window)
    editor.key("ctrl+d")
    wait_for(lambda: _status_has(editor, "Draw with Keys"), "the message pane to say Draw with Keys is on")
    editor.key("Down", "Down", "Right", "Right", "ctrl+d")
    expected = blank()
    put(expected, 1, 1, "Hi")
    put(expected, 79, 1, "x")
    put(expected, 0, 3, "+--+")
    put(expected, 0, 4, "|  |")
    put(expected, 0, 5, "+--+")
    put(expected, 3, 6, "|")
    put(expected, 3, 7, "+--")
    check_rows(grid_rows(ctx, editor, select_all=True), expected, "the drawing made with keys")
    before = editor.popups()
    editor.key("F10")
    wait_for(lambda: editor.popups() - before, "a menu opened by F10")
    editor.key("Escape", "Escape")
    editor.close()
