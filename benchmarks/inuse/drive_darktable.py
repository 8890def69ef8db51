#!/usr/bin/env python3
"""Drives darktable for slider-zoom.sh the way drive_in_use.py drives the
filter applications, with Python's standard library and the X libraries
only, since darktable has no automation server: the pointer and the keys go
through the X test extension, and the picture is read back from the screen.
darktable runs maximized on the 1920x1080 screen, on a home of its own, with
the photograph open in its darkroom. The driver searches the module list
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

The places on the screen are those of darktable 4.2 at 1920x1080 with its
default theme; the driver checks that the slider's value moved and fails
when it did not.
"""
import ctypes
import ctypes.util
import re
import sys
import time

from drive_in_use import quiet, settle, wait_for

# The centre view (the picture at fit fills most of it), the module search
# field, the module's header in the search's list, and the "exposure"
# slider's row: its marker at 0 EV and the value to the right.
VIEW = (357, 99, 1217, 811)
SEARCH = (1767, 281)
HEADER = (1680, 307)
SLIDER_Y = 398
MARKER_X = 1730
VALUE = (1790, 377, 90, 16)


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

    def view():
        return screen.pixels(VIEW)

    wait_for(lambda: "[dev_process_image] pixel pipeline processing took" in "\n".join(output.lines()),
             "the photograph in the darkroom")
    quiet(view)
    screen.click(*SEARCH)
    time.sleep(0.3)
    screen.type("exposure")
    time.sleep(1)
    screen.click(*HEADER)
    time.sleep(1)
    print("slider exposure")
    picture = quiet(view)
    ends = (MARKER_X + 60, MARKER_X)
    at = MARKER_X
    for run in range(runs):
        output.mark()
        value = screen.pixels(VALUE)
        to = ends[run % 2]
        screen.move(at, SLIDER_Y)
        time.sleep(0.05)
        screen.button(1, True)
        for step in range(1, 11):
            screen.move(at + (to - at) * step // 10, SLIDER_Y)
            time.sleep(0.002)
        screen.button(1, False)
        start = time.monotonic()
        print("drag %.1f" % settle(view, start, picture))
        sys.stdout.flush()
        picture = screen.pixels(VIEW)
        if screen.pixels(VALUE) == value:
            sys.exit("the exposure slider did not move")
        at = to
    print("tasks drag: " + output.tasks())
    centre = (VIEW[0] + VIEW[2] // 2, VIEW[1] + VIEW[3] // 2)
    for run in range(runs):
        output.mark()
        screen.move(*centre)
        time.sleep(0.05)
        screen.button(2, True)
        screen.button(2, False)
        print("original %.1f" % settle(view, time.monotonic(), picture))
        original = output.tasks()
        picture = screen.pixels(VIEW)
        output.mark()
        screen.button(2, True)
        screen.button(2, False)
        print("fit %.1f" % settle(view, time.monotonic(), picture))
        picture = screen.pixels(VIEW)
        sys.stdout.flush()
    print("tasks 100% zoom: " + original)
    print("tasks fit zoom: " + output.tasks())


if __name__ == "__main__":
    main()
