#!/usr/bin/env python3
"""A desktop panel for the tests: a dock window along one edge of the screen that reserves that
edge with _NET_WM_STRUT_PARTIAL, as a top bar or a bottom panel does, until it is terminated.

    dock.py top|bottom SIZE
"""

import ctypes
import signal
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]


class SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long), ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("min_width", ctypes.c_int), ("min_height", ctypes.c_int),
                ("max_width", ctypes.c_int), ("max_height", ctypes.c_int), ("width_inc", ctypes.c_int),
                ("height_inc", ctypes.c_int), ("min_aspect", ctypes.c_int * 2), ("max_aspect", ctypes.c_int * 2),
                ("base_width", ctypes.c_int), ("base_height", ctypes.c_int), ("win_gravity", ctypes.c_int)]


x11.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(SizeHints)]
US_POSITION, US_SIZE = 1, 2

XA_ATOM, XA_CARDINAL, PROP_MODE_REPLACE = 4, 6, 0


def main():
    edge, size = sys.argv[1], int(sys.argv[2])
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    screen = x11.XDefaultScreen(display)
    width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    top = 0 if edge == "top" else height - size
    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, top, width, size, 0, 0, 0x404040)
    atom = lambda name: x11.XInternAtom(display, name.encode(), 0)
    kind = (ctypes.c_long * 1)(atom("_NET_WM_WINDOW_TYPE_DOCK"))
    x11.XChangeProperty(display, window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PROP_MODE_REPLACE, kind, 1)
    # left, right, top, bottom, then the start and end of each along its edge
    strut = [0, 0, size, 0, 0, 0, 0, 0, 0, width - 1, 0, 0] if edge == "top" else \
        [0, 0, 0, size, 0, 0, 0, 0, 0, 0, 0, width - 1]
    values = (ctypes.c_long * 12)(*strut)
    x11.XChangeProperty(display, window, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PROP_MODE_REPLACE, values, 12)
    x11.XChangeProperty(display, window, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PROP_MODE_REPLACE, values, 4)
    # A panel lies along its edge: its place given as the user's, which the window manager keeps.
    hints = SizeHints(flags=US_POSITION | US_SIZE, x=0, y=top, width=width, height=size)
    x11.XSetWMNormalHints(display, window, ctypes.byref(hints))
    x11.XMapWindow(display, window)
    x11.XFlush(display)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("docked", flush=True)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    sys.exit(main())
