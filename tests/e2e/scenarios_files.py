"""What happens to the drawing's file: a file larger than the grid opens whole
and saves unchanged, and a change made by another program is asked about in
the running window."""

import os
import time

from harness.checks import ScenarioFailure, check_equal, wait_for, wait_until_equal
from scenarios import blank, check_rows, grid_rows, put, scenario


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


@scenario
def large_file_opens_whole(ctx):
    """A 100 x 30 drawing opened into the 80 x 24 grid grows the grid to fit;
    Ctrl+S on the unchanged drawing writes the same bytes back."""
    path = ctx.path("big.txt")
    lines = ["".join(chr(ord("!") + (r * 7 + c) % 90) for c in range(100)) for r in range(30)]
    original = "".join(l + "\r\n" for l in lines).encode("latin-1")
    with open(path, "wb") as f:
        f.write(original)
    editor = ctx.start(path, title="big.txt - orvendal")
    check_rows(grid_rows(ctx, editor, 100, 30), lines, "the opened drawing")
    before = os.stat(path).st_mtime_ns
    editor.key("ctrl+s")
    wait_for(lambda: os.stat(path).st_mtime_ns != before, "the save to write the file")
    check_equal(read_file(path), original, "the file after Ctrl+S")


@scenario
def reload_changed_file(ctx):
    """Another program rewrites the open file: the window asks to reload it,
    Yes shows the new text."""
    path = ctx.path("box.txt")
    with open(path, "wb") as f:
        f.write(b"+--+\r\n|  |\r\n+--+\r\n")
    editor = ctx.start(path, title="box.txt - orvendal")
    editor.focus(editor.main_window)
    time.sleep(0.5)
    with open(path, "wb") as f:
        f.write(b"theirs\r\n")
    editor.expect_message("box.txt has been changed by another program. Reload it?",
                          "the reload question", answer="alt+y")
    expected = blank()
    put(expected, 0, 0, "theirs")
    check_rows(grid_rows(ctx, editor), expected, "the drawing after reloading")
