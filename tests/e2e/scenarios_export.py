"""Export scenarios: Edit > Copy As through the menu, read back from the
system clipboard as another program would paste it."""

from harness.checks import check_equal, wait_for
from scenarios import SENTINEL, copied, scenario

BOX = b"\r\n   +----+\r\n   | hi |-->\r\n   +----+\r\n"


def copied_as(ctx, editor, *letters):
    """Chooses an item of Edit > Copy As by its mnemonics and returns the
    clipboard's bytes once the editor owns it."""
    ctx.desktop.set_clipboard(SENTINEL)
    editor.menu("e", "s", *letters)

    def editor_copy():
        data = ctx.desktop.clipboard_bytes()
        return data if data not in (None, SENTINEL) else None
    return wait_for(editor_copy, "the clipboard to hold Copy As %r" % (letters,))


@scenario
def copy_as_for_code(ctx):
    """Without a selection Copy As takes the drawing's used extent, rows trimmed
    and LF ended; with one it takes the selection; plain Copy stays the grid's
    CR LF rows in full width."""
    path = ctx.path("box.txt")
    with open(path, "wb") as f:
        f.write(BOX)
    editor = ctx.start(path, title="box.txt - orvendal")
    editor.measure(80, 24)
    check_equal(copied_as(ctx, editor, "m"),
                b"```text\n+----+\n| hi |-->\n+----+\n```\n", "Copy As > Markdown Code Block")
    check_equal(copied_as(ctx, editor, "slash"),
                b"// +----+\n// | hi |-->\n// +----+\n", "Copy As > Comment Block (//)")
    check_equal(copied_as(ctx, editor, "numbersign"),
                b"# +----+\n# | hi |-->\n# +----+\n", "Copy As > Comment Block (#)")
    check_equal(copied_as(ctx, editor, "asterisk"),
                b" * +----+\n * | hi |-->\n * +----+\n", "Copy As > Comment Block ( * )")
    # The selection: columns 3 to 8 of rows 1 and 2, the arrow left out.
    editor.drag([(3, 1), (9, 3)], modifier="shift")
    check_equal(copied_as(ctx, editor, "t"), b"+----+\n| hi |\n", "Copy As > Plain Text (LF) of the selection")
    check_equal(copied(ctx, editor), b"+----+\r\n| hi |\r\n", "plain Copy of the same selection")


def export_as(ctx, editor, name):
    """File > Export, the path typed into the dialog's file name field; returns
    the file's bytes once it is written."""
    path = ctx.path(name)
    editor.menu("f", "e")
    dialog = editor.wait_window("^Export$", "the Export dialog")
    editor.focus(dialog)
    editor.type_text(path)
    editor.key("Return")
    editor.wait_window_gone(dialog, "the Export dialog to close")

    def written():
        try:
            with open(path, "rb") as f:
                return f.read() or None
        except OSError:
            return None
    return wait_for(written, "the export to write %s" % name)


@scenario
def export_from_menu(ctx):
    """File > Export writes the format of the name's extension, and the window
    goes on showing the drawing's own name."""
    path = ctx.path("box.txt")
    with open(path, "wb") as f:
        f.write(BOX)
    editor = ctx.start(path, title="box.txt - orvendal")
    editor.measure(80, 24)
    check_equal(export_as(ctx, editor, "box.html"),
                b"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>box.txt</title>\n"
                b"</head>\n<body>\n<pre>\n+----+\n| hi |--&gt;\n+----+\n</pre>\n</body>\n</html>\n",
                "the exported HTML page")
    check_equal(export_as(ctx, editor, "box.png")[:8], b"\x89PNG\r\n\x1a\n", "the start of the exported PNG")
    check_equal(editor.window_name(editor.main_window), "box.txt - orvendal", "the title after exporting")
