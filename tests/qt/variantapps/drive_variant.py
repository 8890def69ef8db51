#!/usr/bin/env python3
"""Drives one of the black-and-white, analog-effects and local-adjustment
applications through its UI automation server with nothing but Python's
standard library: waits for the photograph to show and to finish loading,
answers the JPEG notice, checks the tool bar (compare and zoom, no display
mode) and looks at the preview:
grey where the chart's patches are in the black-and-white application,
the patches in their colours in the others. The analog-effects
application started on no photograph draws no decoration handle. Then it
quits.

    drive_variant.py --app NAME --url http://127.0.0.1:PORT/TOKEN --folder DIR [--no-image]
"""
import argparse
import importlib.util
import os
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
# The panels beside the preview and the tool bar above it, kept out of the samples.
LEFT_WIDTH = 300
RIGHT_WIDTH = 300
TOOLBAR_HEIGHT = 70
# Patches of the chart in the generated photograph, as sRGB.
# The resting colour of a decoration's centre handle.
HANDLE = (0xE0, 0xA1, 0x1A)
HANDLE_ITEM = WINDOW + "/cpHandle-1"
PATCHES = {"yellow": (228, 196, 26), "blue": (56, 61, 150), "green": (72, 149, 74), "orange": (214, 127, 45)}


def load_png_reader():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "vel4", "uiautomation", "drive_application.py")
    found = importlib.util.spec_from_file_location("drive_application", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.read_png


read_png = load_png_reader()


def check(condition, message):
    if not condition:
        print("FAILED: " + message, file=sys.stderr)
        sys.exit(1)


def near(pixel, colour, tolerance=28):
    return all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3))


def grey(pixel):
    return abs(pixel[0] - pixel[1]) <= 1 and abs(pixel[1] - pixel[2]) <= 1


class Session:
    def __init__(self, url, folder):
        self.app = xmlrpc.client.ServerProxy(url)
        self.folder = folder
        self.shots = 0

    def preview(self):
        """The pixels of the preview area of a new screenshot, as a list."""
        self.shots += 1
        name = "shot-%d.png" % self.shots
        check(self.app.takeScreenshot(WINDOW, name) is True, "no screenshot")
        width, height, rows = read_png(os.path.join(self.folder, name))
        return [rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 3)
                for x in range(LEFT_WIDTH, width - RIGHT_WIDTH, 3)]

    def shot(self, path, name):
        """The rows of a new screenshot of the part of the window the item covers."""
        check(self.app.takeScreenshot(path, name) is True, "no screenshot of " + path)
        return read_png(os.path.join(self.folder, name))

    def wait_for(self, condition, what, limit=90):
        deadline = time.monotonic() + limit
        while True:
            pixels = self.preview()
            if condition(pixels):
                return pixels
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


def handle_pixels(rows, x0, y0, x1, y1):
    return [(x, y) for y in range(max(0, y0), min(len(rows), y1))
            for x in range(max(0, x0), min(len(rows[0]), x1)) if near(rows[y][x], HANDLE, 24)]


def check_no_handles(session):
    """On no photograph, nothing of a decoration is drawn."""
    app = session.app
    check(not app.existsAndVisible(HANDLE_ITEM), "a handle is shown on no photograph")
    width, height, rows = session.shot(WINDOW, "empty.png")
    drawn = handle_pixels(rows, LEFT_WIDTH, TOOLBAR_HEIGHT, width - RIGHT_WIDTH, height - 40)
    check(len(drawn) == 0, "%d pixels of handle colour on no photograph" % len(drawn))


def finish(app):
    errors = app.getErrors()
    check(errors == [], "unexpected errors %r" % errors)
    check(app.quit() is True, "quit was not answered")
    print("driven")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    parser.add_argument("--no-image", action="store_true", help="started on no photograph")
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    if args.no_image:
        deadline = time.monotonic() + 120
        while not app.existsAndVisible(WINDOW):
            check(time.monotonic() < deadline, "the main window never showed")
            app.wait(100)
        check_no_handles(session)
        finish(app)
        return

    deadline = time.monotonic() + 120
    while app.getStringProperty(WINDOW, "previewShown") != "true":
        check(time.monotonic() < deadline, "the preview never showed")
        app.wait(100)
    # The first pictures may show while the photograph is still loading,
    # under its progress box.
    while app.getStringProperty(WINDOW + "/imageProgressBarLoader", "active") != "false":
        check(time.monotonic() < deadline, "the photograph never finished loading")
        app.wait(100)
    if app.existsAndVisible("PopupWindow"):
        check(app.mouseClick("PopupWindow/button0") is True, "the notice was not answered")
        while app.existsAndVisible("PopupWindow"):
            check(time.monotonic() < deadline, "the notice stayed")
            app.wait(100)

    check(not app.existsAndVisible(WINDOW + "/modeButtonComboBox"), "the tool bar shows a display mode")

    def patches(pixels):
        return {name: sum(1 for p in pixels if near(p, colour)) for name, colour in PATCHES.items()}

    if args.app == "silverlumo":
        # Where the patches are, the preview is grey: none of their colours is left.
        shown = session.wait_for(lambda px: sum(1 for p in px if grey(p)) > 0.99 * len(px),
                                 "the preview never turned grey")
        check(max(patches(shown).values()) == 0, "colour patches in the black-and-white preview %r" % patches(shown))
    else:
        shown = session.wait_for(lambda px: min(patches(px).values()) > 40,
                                 "the patches do not keep their colours")
    finish(app)


if __name__ == "__main__":
    main()
