"""Asks a window to close as a window manager does when its close box is
clicked: a WM_PROTOCOLS client message holding WM_DELETE_WINDOW and the time
CurrentTime (0), sent to the client window itself. Spoken to libX11 through
ctypes, so no X library for Python is needed."""

import ctypes
import ctypes.util


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int),
                ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    # XEvent is a union padded to 24 longs.
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_NO_EVENT_MASK = 0
_CURRENT_TIME = 0


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def send_delete_window(display_name, window):
    """Sends WM_DELETE_WINDOW to `window` on `display_name` (":5")."""
    lib = _xlib()
    display = lib.XOpenDisplay(display_name.encode())
    if not display:
        raise OSError("cannot open display " + display_name)
    try:
        event = _Event()
        msg = event.xclient
        msg.type = _CLIENT_MESSAGE
        msg.send_event = 1
        msg.display = display
        msg.window = window
        msg.message_type = lib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        msg.format = 32
        msg.data[0] = lib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        msg.data[1] = _CURRENT_TIME
        if not lib.XSendEvent(display, window, 0, _NO_EVENT_MASK, ctypes.byref(event)):
            raise OSError("XSendEvent refused the close message")
        lib.XFlush(display)
    finally:
        lib.XCloseDisplay(display)
