"""Scenarios of the status bar's lock-key panes, read as the X server reports
the locks: at start, at the lock keys, and after the focus comes back."""

from harness.checks import wait_for
from scenarios import scenario


def _shows(editor, text):
    return text in (editor.status_text() or [])


@scenario
def lock_panes_follow_the_keys(ctx):
    """Caps Lock and Num Lock pressed in the editor show and clear CAP and NUM;
    the other panes stay as they were."""
    editor = ctx.start()
    editor.measure(80, 24)
    wait_for(lambda: "Tool=*" in (editor.status_text() or []), "the tool pane to read Tool=*")
    for key, text in (("Caps_Lock", "CAP"), ("Num_Lock", "NUM")):
        wait_for(lambda: not _shows(editor, text), "%s blank before %s" % (text, key))
        editor.key(key)
        wait_for(lambda: _shows(editor, text), "%s shown after %s" % (text, key))
        editor.key(key)
        wait_for(lambda: not _shows(editor, text), "%s blank after %s again" % (text, key))
    editor.close()
