#!/usr/bin/env python3
"""Looks for a process's top-level window by its title on the X display
($DISPLAY) and closes it as a window manager's close button does
(WM_DELETE_WINDOW), through libX11 alone. Other programs' windows on a shared
display are told apart by their process id (_NET_WM_PID).

  x11_window.py shown TITLE PID   exit 0 when a viewable window of the process
                                  has the title
  x11_window.py close TITLE PID   asks every such window to close; exit 0 when
                                  one was asked
"""
import ctypes
import ctypes.util
import sys

lib = ctypes.util.find_library("X11") or "libX11.so.6"
x = ctypes.CDLL(lib)
Window = ctypes.c_ulong
Atom = ctypes.c_ulong

x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = Window
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = Atom
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                         ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
                                 ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_void_p)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
IS_VIEWABLE = 2


def prop(dpy, win, atom, longs):
    """The property's format and raw bytes, or None."""
    actual, fmt = Atom(), ctypes.c_int()
    count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x.XGetWindowProperty(dpy, win, atom, 0, longs, 0, 0, ctypes.byref(actual), ctypes.byref(fmt),
                            ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
        return None
    try:
        # 32-bit items arrive as longs.
        size = count.value * {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[fmt.value]
        return fmt.value, ctypes.string_at(data.value, size)
    finally:
        x.XFree(data)


def prop_text(dpy, win, atom):
    p = prop(dpy, win, atom, 1024)
    return p[1].decode("utf-8", "replace") if p and p[0] == 8 else None


def prop_card(dpy, win, atom):
    p = prop(dpy, win, atom, 1)
    return ctypes.c_ulong.from_buffer_copy(p[1]).value if p and p[0] == 32 and p[1] else None


def windows(dpy, win):
    root, parent = Window(), Window()
    children, n = ctypes.POINTER(Window)(), ctypes.c_uint()
    if not x.XQueryTree(dpy, win, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(n)):
        return
    kids = [children[i] for i in range(n.value)]
    if children:
        x.XFree(children)
    for kid in kids:
        yield kid
        yield from windows(dpy, kid)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("shown", "close") or not sys.argv[3].isdigit():
        print(__doc__, file=sys.stderr)
        return 2
    action, title, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
    dpy = x.XOpenDisplay(None)
    if not dpy:
        print("cannot open the display", file=sys.stderr)
        return 2
    names = [x.XInternAtom(dpy, n, 0) for n in (b"_NET_WM_NAME", b"WM_NAME")]
    protocols = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    delete = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    wm_pid = x.XInternAtom(dpy, b"_NET_WM_PID", 0)
    found = 0
    for win in windows(dpy, x.XDefaultRootWindow(dpy)):
        if title not in (prop_text(dpy, win, a) for a in names) or prop_card(dpy, win, wm_pid) != pid:
            continue
        attrs = XWindowAttributes()
        if not x.XGetWindowAttributes(dpy, win, ctypes.byref(attrs)) or attrs.map_state != IS_VIEWABLE:
            continue
        found += 1
        if action == "close":
            ev = XEvent()
            ev.xclient.type = CLIENT_MESSAGE
            ev.xclient.window = win
            ev.xclient.message_type = protocols
            ev.xclient.format = 32
            ev.xclient.data[0] = delete
            ev.xclient.data[1] = 0  # CurrentTime
            x.XSendEvent(dpy, win, 0, 0, ctypes.byref(ev))
    x.XSync(dpy, 0)
    x.XCloseDisplay(dpy)
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
