#!/usr/bin/env python3
"""Drives darktable for slider-zoom.sh the way drive_in_use.py drives the
filter applications. darktable has no automation server: its controls are
found through its accessibility tree (AT-SPI, python3-pyatspi, on the
session bus that slider-zoom.sh starts for it), the pointer and the keys go
through the X test extension, and the picture is read back from the screen.
darktable runs maximized on the screen it is given, on a home of its own,
with the photograph open in its darkroom. The driver searches the module list
for "exposure", opens the module, drags its "exposure" slider with the
mouse (pressed on the slider's marker, moved across in steps, released),
then zooms to 100 % and back to fit with a middle click on the picture. It
prints "slider exposure", then for each action one line, "drag MS",
"original MS" or "fit MS": the milliseconds from the release (or the
click) to the last change of the picture on the screen (it then stays for
a second and a half), like the filter applications' lines.

    drive_darktable.py RUNS OUTPUT

OUTPUT is the file darktable writes its "-d perf" lines to; after the last
drag and the last zoom step the driver prints the pixel pipelines that
finished meanwhile, "tasks drag: PIPE MS, ...", in the order they finished.

Where each control lies comes from the tree, whatever the screen's size:
the centre view is darktable's largest drawing area, the module search is
its text field "Search", the module's header its label "exposure". The
sliders carry no names there: the "exposure" slider is the drawing area
that follows the "compensate camera exposure" box in the module, and its
marker is the brightest spot of its lower half on the screen. The driver
checks that the slider's value moved and fails when it did not.
"""
import ctypes
import ctypes.util
import re
import sys
import time

import pyatspi

from drive_in_use import quiet, settle, wait_for


class XImage(ctypes.Structure):
    """The head of Xlib's XImage, up to its function to destroy it."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("masks", ctypes.c_ulong * 3), ("obdata", ctypes.c_void_p), ("create", ctypes.c_void_p),
                ("destroy", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class Screen:
    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("no X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixels(self, area):
        """The area's pixels as bytes (32 bits each, as the server keeps them)."""
        left, top, width, height = area
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF, 2)
        if not image:
            sys.exit("the screen could not be read")
        fields = XImage.from_address(image)
        text = ctypes.string_at(fields.data, fields.bytes_per_line * height)
        fields.destroy(image)
        return text

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XSync(self.display, 0)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)
        self.x.XSync(self.display, 0)

    def click(self, x, y, number=1):
        self.move(x, y)
        time.sleep(0.05)
        self.button(number, True)
        self.button(number, False)

    def type(self, text):
        for char in text:
            code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(char.encode()))
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
            self.x.XSync(self.display, 0)
            time.sleep(0.03)


class Controls:
    """darktable's widgets as its accessibility tree shows them: their places
    on the screen (left, top, width, height)."""

    def __init__(self):
        self.app = None
        wait_for(self.connect, "darktable in the accessibility tree")

    def connect(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "darktable":
                self.app = app
                return True
        return False

    @staticmethod
    def showing(node):
        return node.getState().contains(pyatspi.STATE_SHOWING)

    @staticmethod
    def place(node):
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def find(self, what, test):
        """The place of the first shown widget that passes the test, once
        there is one."""
        found = []

        def look():
            node = pyatspi.findDescendant(self.app, lambda n: self.showing(n) and test(n))
            if node is not None:
                found.append(node)
            return bool(found)

        wait_for(look, what, 60)
        return found[0]

    def view(self):
        """The centre view: the largest drawing area."""
        areas = pyatspi.findAllDescendants(
            self.app, lambda n: n.getRole() == pyatspi.ROLE_DRAWING_AREA and self.showing(n))
        if not areas:
            sys.exit("darktable shows no drawing area")
        return max((self.place(a) for a in areas), key=lambda p: p[2] * p[3])

    def search(self):
        return self.place(self.find("the module search", lambda n: n.getRole() == pyatspi.ROLE_TEXT
                                    and n.name == "Search"))

    def header(self, name):
        return self.place(self.find("the header of " + name, lambda n: n.getRole() == pyatspi.ROLE_LABEL
                                    and n.name == name))

    def exposure_slider(self):
        box = self.find("the exposure module's controls", lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX
                        and n.name.startswith("compensate camera exposure"))
        parent = box.parent
        for i in range(box.getIndexInParent() + 1, parent.childCount):
            child = parent.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_DRAWING_AREA:
                return self.place(child)
        sys.exit("no slider follows the box of the camera's exposure")


def centre(place):
    left, top, width, height = place
    return left + width // 2, top + height // 2


def marker(screen, slider):
    """Where the slider's marker is on the screen: the middle of the
    brightest pixels of its lower half, whose columns lie together."""
    left, top, width, height = slider
    half = (left, top + height // 2, width, height - height // 2)
    data = screen.pixels(half)
    brightness = [[max(data[4 * (y * half[2] + x):4 * (y * half[2] + x) + 3]) for x in range(half[2])]
                  for y in range(half[3])]
    brightest = max(max(row) for row in brightness)
    spots = [(x, y) for y, row in enumerate(brightness) for x, v in enumerate(row) if v >= brightest - 16]
    columns = sorted({x for x, _ in spots})
    # The marker's columns: the run around the brightest pixel.
    first = columns.index(spots[0][0])
    start = end = first
    while start > 0 and columns[start - 1] == columns[start] - 1:
        start -= 1
    while end + 1 < len(columns) and columns[end + 1] == columns[end] + 1:
        end += 1
    xs = columns[start:end + 1]
    ys = [y for x, y in spots if xs[0] <= x <= xs[-1]]
    return half[0] + (xs[0] + xs[-1]) // 2, half[1] + (min(ys) + max(ys)) // 2


PIPE = re.compile(r"^\s*([0-9.]+) \[(dev_process_\w+)\] pixel pipeline processing took ([0-9.]+) secs")


class Output:
    """The pixel pipelines darktable's output tells of since the last mark."""

    def __init__(self, name):
        self.name = name
        self.seen = 0

    def lines(self):
        with open(self.name, errors="replace") as f:
            return f.read().splitlines()

    def mark(self):
        self.seen = len(self.lines())

    def tasks(self):
        found = []
        for line in self.lines()[self.seen:]:
            match = PIPE.search(line)
            if match:
                found.append("%s %d" % (match.group(2).replace("dev_process_", ""), round(float(match.group(3)) * 1000)))
        return ", ".join(found)


def main():
    runs, output = int(sys.argv[1]), Output(sys.argv[2])
    screen = Screen()
    controls = Controls()

    wait_for(lambda: "[dev_process_image] pixel pipeline processing took" in "\n".join(output.lines()),
             "the photograph in the darkroom")
    screen.click(*centre(controls.search()))
    time.sleep(0.3)
    screen.type("exposure")
    screen.click(*centre(controls.header("exposure")))
    slider = controls.exposure_slider()
    left, top, width, height = slider
    # The value, right of the slider's name; short of the colour picker at the end.
    value_place = (left + width // 2, top, width // 2 - height, height // 2)
    quiet(lambda: screen.pixels(slider))
    at, slider_y = marker(screen, slider)
    # The centre view where it lies once the module is open and the window
    # has settled.
    view_place = controls.view()

    def view():
        return screen.pixels(view_place)

    print("slider exposure")
    picture = quiet(view)
    ends = (at + 60, at)
    for run in range(runs):
        output.mark()
        value = screen.pixels(value_place)
        to = ends[run % 2]
        screen.move(at, slider_y)
        time.sleep(0.05)
        screen.button(1, True)
        for step in range(1, 11):
            screen.move(at + (to - at) * step // 10, slider_y)
            time.sleep(0.002)
        screen.button(1, False)
        start = time.monotonic()
        print("drag %.1f" % settle(view, start, picture))
        sys.stdout.flush()
        picture = screen.pixels(view_place)
        if screen.pixels(value_place) == value:
            sys.exit("the exposure slider did not move")
        at = to
    print("tasks drag: " + output.tasks())
    middle = centre(view_place)
    for run in range(runs):
        output.mark()
        screen.move(*middle)
        time.sleep(0.05)
        screen.button(2, True)
        screen.button(2, False)
        print("original %.1f" % settle(view, time.monotonic(), picture))
        original = output.tasks()
        picture = screen.pixels(view_place)
        output.mark()
        screen.button(2, True)
        screen.button(2, False)
        print("fit %.1f" % settle(view, time.monotonic(), picture))
        picture = screen.pixels(view_place)
        sys.stdout.flush()
    print("tasks 100% zoom: " + original)
    print("tasks fit zoom: " + output.tasks())


if __name__ == "__main__":
    main()
