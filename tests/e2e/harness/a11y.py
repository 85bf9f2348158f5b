"""Reading the editor's texts over the accessibility bus (AT-SPI). The
harness process must have DISPLAY and DBUS_SESSION_BUS_ADDRESS of the private
desktop in its environment before the first call."""

_atspi = None


def _registry():
    global _atspi
    if _atspi is None:
        import pyatspi  # imported late: it binds to the bus named in the environment
        _atspi = pyatspi
    return _atspi


def _application(pid):
    pyatspi = _registry()
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                app.clearCache()
                return app
        except Exception:
            continue
    return None


def _walk(node, depth):
    yield node
    if depth == 0:
        return
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None:
            yield from _walk(child, depth - 1)


def _labels(node, depth=4):
    pyatspi = _registry()
    texts = []
    for n in _walk(node, depth):
        try:
            if n.getRole() == pyatspi.ROLE_LABEL and n.name:
                texts.append(n.name)
        except Exception:
            continue
    return texts


def alert_text(pid):
    """The text of the editor's open message box, or None when none is open."""
    pyatspi = _registry()
    app = _application(pid)
    if app is None:
        return None
    for window in _walk(app, 1):
        try:
            if window.getRole() == pyatspi.ROLE_ALERT:
                texts = _labels(window)
                return "\n".join(texts) if texts else None
        except Exception:
            continue
    return None


def status_bar_texts(pid):
    """The texts shown in the main window's status bar, left to right."""
    pyatspi = _registry()
    app = _application(pid)
    if app is None:
        return None
    for n in _walk(app, 4):
        try:
            if n.getRole() == pyatspi.ROLE_STATUS_BAR:
                own = [n.name] if n.name else []
                return own + _labels(n, 2)
        except Exception:
            continue
    return None


def drawing(pid):
    """The drawing as a screen reader reads it: its name, its whole text, the
    caret's offset and the description, or None when it is not found."""
    app = _application(pid)
    if app is None:
        return None
    for n in _walk(app, 8):
        try:
            if " drawing, " not in (n.name or ""):
                continue
            text = n.queryText()
            return {"name": n.name, "text": text.getText(0, -1), "caret": text.caretOffset,
                    "description": n.description}
        except Exception:
            continue
    return None
