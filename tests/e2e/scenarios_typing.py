"""Typing at the insertion point and moving a block with Ctrl+drag, with the
real keyboard and mouse."""

from scenarios import as_file, blank, check_rows, copied, grid_rows, put, read_file, save_as, scenario
from harness.checks import check_equal, wait_until_equal


@scenario
def typing_at_shift_click(ctx):
    """At a Shift+click the keys type: Backspace takes a character back, Enter
    goes to the next row at the column where the typing began, a dead key
    composes with the next letter. Delete drops the insertion point; the
    typing, all of it, is one Ctrl+Z."""
    editor = ctx.start()
    editor.measure(80, 24)
    editor.click((4, 5), modifier="shift")
    editor.focus(editor.main_window)
    editor.type_text("Hellp")
    editor.key("BackSpace")
    editor.type_text("o,")
    editor.key("Return")
    editor.type_text("grid")
    # A compose sequence: a dead key, then the letter it goes on.
    editor.key("dead_acute", "e")
    editor.key("Delete")
    expected = blank()
    put(expected, 4, 5, "Hello,")
    put(expected, 4, 6, "grid\u00e9")
    # Saved, since the clipboard would carry the accent as two bytes.
    path = save_as(ctx, editor, "typed.txt")
    check_equal(read_file(path), as_file(expected), "the typed words as saved")

    # Ctrl+Z works while typing, and ends the run: what is typed next is a
    # step of its own.
    editor.click((10, 10), modifier="shift")
    editor.focus(editor.main_window)
    editor.type_text("xy")
    editor.key("ctrl+z")
    editor.type_text("z")
    editor.key("Delete", "ctrl+s")
    put(expected, 12, 10, "z")
    wait_until_equal(lambda: read_file(path), as_file(expected), "the drawing saved with Ctrl+S")
    # The Delete, the "z", the first Delete, then the whole first run of typing.
    editor.key("ctrl+z", "ctrl+z", "ctrl+s")
    put(expected, 12, 10, " ")
    wait_until_equal(lambda: read_file(path), as_file(expected), "the drawing saved after two Ctrl+Z")
    editor.key("ctrl+z", "ctrl+z")
    check_rows(grid_rows(ctx, editor), blank(), "the drawing after four Ctrl+Z")


@scenario
def ctrl_drag_moves_block(ctx):
    """Ctrl+drag from inside a selected block moves its cells, covering what
    lies at the new place; the selection goes with it. Delete blanks it, and
    Ctrl+Z takes back the Delete, then the move."""
    path = ctx.path("parts.txt")
    with open(path, "wb") as f:
        f.write(b"\r\n  ab  |\r\n  cd  |\r\n")
    editor = ctx.start(path, title="parts.txt - orvendal")
    editor.measure(80, 24)
    editor.drag([(2, 1), (4, 3)], modifier="shift")
    editor.drag([(2, 1), (6, 2), (5, 2)], modifier="ctrl")
    check_equal(copied(ctx, editor), b"ab\r\ncd\r\n", "the selection copied after the move")

    moved = blank()
    put(moved, 6, 1, "|")
    put(moved, 5, 2, "ab")
    put(moved, 5, 3, "cd")
    editor.key("Delete")
    deleted = blank()
    put(deleted, 6, 1, "|")
    check_rows(grid_rows(ctx, editor), deleted, "the drawing after Delete")
    editor.key("ctrl+z")
    check_rows(grid_rows(ctx, editor), moved, "the moved block, after Ctrl+Z")
    editor.key("ctrl+z")
    original = blank()
    put(original, 2, 1, "ab  |")
    put(original, 2, 2, "cd  |")
    # The second Ctrl+Z brings the selection back with the block.
    check_equal(copied(ctx, editor), b"ab\r\ncd\r\n", "the selection copied after the second Ctrl+Z")
    check_rows(grid_rows(ctx, editor, select_all=True), original, "the drawing after a second Ctrl+Z")
