#!/usr/bin/env python3
"""Drives a running application through its UI automation server with
nothing but Python's standard library, as a test script of its users would:
reads the main window's properties, clicks the preview, takes a screenshot
and reads it back as a PNG, checks that a fault is a fault, and quits.

    drive_application.py --url http://127.0.0.1:PORT/TOKEN --folder DIR

The applications' own drivers take check, contrast, wait_until, read_png,
answer_notice, open_dropped, save_non_destructive, quit_quietly,
Screenshots and PhotographShots from here.
"""
import argparse
import os
import struct
import sys
import time
import xmlrpc.client
import zlib

WINDOW = "ApplicationWindow"
BACKGROUND = (0x1E, 0x1E, 0x1E)


def read_png(path):
    """Width, height and rows of RGB pixels of an 8-bit RGB or RGBA PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, chunks, idat = 8, {}, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks.setdefault(kind, body)
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour not in (2, 6):
        raise ValueError("unexpected PNG format: depth %d, colour type %d" % (depth, colour))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], raw[start + 1:start + 1 + stride]
        if kind:
            row = unfiltered(kind, bytearray(row), previous, step)
        # The automation server writes its screenshots unfiltered: their rows
        # are sliced into pixels at C speed.
        rows.append(list(zip(row[0::step], row[1::step], row[2::step])))
        previous = row
    return width, height, rows


def unfiltered(kind, row, previous, step):
    """A PNG row with its filter undone (of files that other writers filtered)."""
    for i in range(len(row)):
        a = row[i - step] if i >= step else 0
        b = previous[i]
        c = previous[i - step] if i >= step else 0
        if kind == 1:
            row[i] = (row[i] + a) & 0xFF
        elif kind == 2:
            row[i] = (row[i] + b) & 0xFF
        elif kind == 3:
            row[i] = (row[i] + (a + b) // 2) & 0xFF
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
    return row


def locate(picture, part):
    """Where the screenshot of an item lies in a screenshot of the window
    part holding it (both of one frame), as read by read_png: its left and
    top, or None."""
    width, height, rows = picture
    part_width, part_height, part_rows = part
    first = part_rows[0]
    for y in range(height - part_height + 1):
        row = rows[y]
        for x in range(width - part_width + 1):
            if row[x:x + part_width] == first and all(
                    rows[y + dy][x:x + part_width] == part_rows[dy] for dy in range(1, part_height)):
                return x, y
    return None


def left_of_scroll_bar(app, folder, item, what, window="ApplicationWindow", whole=False):
    """The item, part of the right panel, is drawn left of the panel's
    scroll bar, which lies over the panel's right edge: its rightmost light
    pixel (its text on the dark panel), or with whole its right edge, is
    left of the bar. The panel and the item are photographed, the panel
    twice to make sure both pictures are of one frame."""
    panel, bar = window + "/contentScrollView", window + "/RightPanelScrollBar"

    def photographed():
        shots = []
        for path, name in ((panel, "panel-around.png"), (item, "panel-item.png"), (panel, "panel-around-again.png")):
            check(app.takeScreenshot(path, name) is True, "no screenshot of " + path)
            shots.append(read_png(os.path.join(folder, name)))
        return shots
    # The panel's histogram follows a render that may still come.
    shots = photographed()
    deadline = time.monotonic() + 60
    while shots[0] != shots[2]:
        check(time.monotonic() < deadline, "the panel never rests for its screenshots")
        app.wait(300)
        shots = photographed()
    found = locate(shots[0], shots[1])
    check(found is not None, what + " is not in the panel's screenshot")
    # The strokes of small text are only partly light where they cross pixels.
    lit = [shots[1][0] - 1] if whole else [x for line in shots[1][2] for x, p in enumerate(line) if min(p) > 120]
    check(lit, what + " shows nothing light")
    left = float(app.getStringProperty(bar, "x"))
    check(found[0] + max(lit) < left, "%s ends at %d, under the scroll bar from %g" % (what, found[0] + max(lit), left))


def contrast(a, b):
    """The contrast ratio of two sRGB colours, as readability is measured: 1 to 21."""
    def luminance(colour):
        linear = [c / 255.0 / 12.92 if c <= 10 else ((c / 255.0 + 0.055) / 1.055) ** 2.4 for c in colour]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def check(condition, message):
    if not condition:
        print("FAILED: " + message, file=sys.stderr)
        sys.exit(1)


def wait_until(app, condition, what, limit=120):
    """Asks again every 100 ms of the application's time until the condition
    holds; fails the script with the text when it does not within the limit.
    The text may be a function, asked only then, for what is seen at the end."""
    deadline = time.monotonic() + limit
    while not condition():
        if time.monotonic() >= deadline:
            check(False, what() if callable(what) else what)
        app.wait(100)


def wait_to_rest(app, read, what):
    """Waits until what read gives (e.g. the places of a few items) is the
    same on two looks 100 ms of the application's time apart: panels slide
    when a section opens or folds, and a click made on the way may miss."""
    seen = [None]

    def rests():
        now = read()
        still, seen[0] = now == seen[0], now
        return still

    wait_until(app, rests, what)


class Screenshots:
    """Screenshots of the window, each one a new file in the application's
    screenshot folder, read back as (width, height, rows)."""

    def __init__(self, app, folder, window=WINDOW):
        self.app, self.folder, self.window, self.taken = app, folder, window, 0

    def take(self):
        self.taken += 1
        name = "shot-%d.png" % self.taken
        check(self.app.takeScreenshot(self.window, name) is True, "no screenshot")
        return read_png(os.path.join(self.folder, name))

    def wait_for(self, sample, condition, what, limit=90):
        """New screenshots every 300 ms of the application's time until the
        pixels that sample takes from one meet the condition; those pixels."""
        deadline = time.monotonic() + limit
        while True:
            pixels = sample(*self.take())
            if condition(pixels):
                return pixels
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


class PhotographShots:
    """Screenshots of the photograph as the preview shows it: the part of
    the image item it is painted on (fitted and centred in the item), each
    one read back as a Picture."""

    def __init__(self, app, folder, item=WINDOW + "/ImagePreviewOutputSection/VelImage"):
        self.app, self.folder, self.item, self.taken = app, folder, item, 0

    def take(self):
        self.taken += 1
        name = "photo-%d.png" % self.taken
        painted = [float(self.app.getStringProperty(self.item, key)) for key in ("paintedWidth", "paintedHeight")]
        check(self.app.takeScreenshot(self.item, name) is True, "no screenshot of the photograph")
        return Picture(*read_png(os.path.join(self.folder, name)), painted=painted)

    def wait_for(self, condition, what, limit=90, rest=3.0):
        """New pictures every 300 ms of the application's time until the
        last one meets the condition and the picture has stayed the same for
        rest seconds: the engine refines a render in passes, each of which
        may show for a while. Returns that picture."""
        deadline = time.monotonic() + limit
        previous, since = None, None
        while True:
            picture = self.take()
            if previous is None or not picture.alike(previous):
                previous, since = picture, time.monotonic()
            elif condition(picture) and time.monotonic() - since >= rest:
                return picture
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


class Picture:
    """The pixels of a photograph's screenshot, addressed by rectangles of
    fractions (left, top, right, bottom) of the photograph."""

    def __init__(self, width, height, rows, painted=None):
        painted_width, painted_height = painted if painted else (width, height)
        self.left = int(round((width - painted_width) / 2))
        self.top = int(round((height - painted_height) / 2))
        self.width = max(1, min(width - self.left, int(painted_width)))
        self.height = max(1, min(height - self.top, int(painted_height)))
        self.rows = rows

    def pixels(self, rect):
        x0, y0 = self.left + int(rect[0] * self.width), self.top + int(rect[1] * self.height)
        x1, y1 = self.left + int(rect[2] * self.width), self.top + int(rect[3] * self.height)
        return [self.rows[y][x] for y in range(y0, max(y0 + 1, y1)) for x in range(x0, max(x0 + 1, x1))]

    def mean(self, rect):
        """The mean colour of the rectangle."""
        pixels = self.pixels(rect)
        return tuple(sum(p[i] for p in pixels) / len(pixels) for i in range(3))

    def luma(self, rect):
        r, g, b = self.mean(rect)
        return 0.299 * r + 0.587 * g + 0.114 * b

    def detail(self, rect):
        """The mean difference between horizontally neighbouring pixels of the rectangle: its local contrast."""
        x0, y0 = self.left + int(rect[0] * self.width), self.top + int(rect[1] * self.height)
        x1, y1 = self.left + int(rect[2] * self.width), self.top + int(rect[3] * self.height)
        steps = [abs(self.rows[y][x][1] - self.rows[y][x - 1][1]) for y in range(y0, y1) for x in range(x0 + 1, x1)]
        return sum(steps) / max(1, len(steps))

    def alike(self, other):
        return self.rows == other.rows


def on_photograph(app, item, at):
    """Where the point of the photograph, as fractions of it, lies in the
    image item it is fitted and centred in, as fractions of the item: what
    mouseClick and the drags take."""
    width, height = (float(app.getStringProperty(item, name)) for name in ("width", "height"))
    painted = [float(app.getStringProperty(item, name)) for name in ("paintedWidth", "paintedHeight")]
    return (((width - painted[0]) / 2 + at[0] * painted[0]) / width,
            ((height - painted[1]) / 2 + at[1] * painted[1]) / height)


def answer_notice(app, limit=120):
    """The notice a window may show first (the one about edits of a JPEG
    file) answered by its first button, when it shows. Another notice queued
    behind it shows as it goes: each is answered in turn, and one that
    stays after a press is pressed again, as a person would."""
    deadline = time.monotonic() + limit
    while app.existsAndVisible("PopupWindow"):
        check(time.monotonic() < deadline, "the notice stayed")
        check(app.mouseClick("PopupWindow/button0") is True, "the notice was not answered")
        gone = time.monotonic() + 10
        while app.existsAndVisible("PopupWindow") and time.monotonic() < gone:
            app.wait(100)


def wait_for_finished(app, window=WINDOW):
    """Returns once the window says it is finished: a frame has shown the
    photograph's preview with no progress up and every panel whole, its
    thumbnails drawn. A sanitized build on a loaded machine renders the
    presets' thumbnails slowly."""
    wait_until(app, lambda: app.getStringProperty(window, "finished") == "true", "the window was never finished",
               300)


def wait_for_photograph(app, window=WINDOW):
    """Returns once the photograph the window started on shows and has
    finished loading (its first pictures may show under the "Loading..."
    progress), its notice answered, and the window is finished."""
    wait_until(app, lambda: app.getStringProperty(window, "previewShown") == "true", "the preview never showed")
    wait_until(app, lambda: app.getStringProperty(window + "/imageProgressBarLoader", "active") == "false",
               "the photograph never finished loading")
    answer_notice(app)
    wait_for_finished(app, window)


def open_dropped(app, path, opened, window=WINDOW):
    """The file dropped on the preview, as from a file manager, and dropped
    again while it has not opened: a drop that comes while the last save
    still finishes is not taken. The drop area takes the files without
    reporting the drop as accepted. Returns once the opening is over: the
    file's name and its corrections show while the photograph still loads
    under the modal "Loading..." progress, and its notice comes after them;
    either one takes the next click on the window."""
    deadline = time.monotonic() + 180
    while True:
        app.mouseDropUrls(window + "/ImagePreviewOutputSection", [path])
        again = time.monotonic() + 15
        while time.monotonic() < again:
            # Over edits the drop asks first, "Cancel" its first button:
            # the file is dropped to be opened.
            if app.existsAndVisible("PopupWindow/button1") and \
                    app.getStringProperty("PopupWindow/button1", "text") == "Open without saving":
                check(app.mouseClick("PopupWindow/button1") is True, "Open without saving was not pressed")
            # Each JPEG or TIFF opened brings its notice again.
            answer_notice(app)
            if app.getStringProperty(window + "/BottomPanelFileName", "text") == os.path.basename(path) and opened():
                wait_until(app, lambda: not app.existsAndVisible(window + "/progressBarPopupBackground"),
                           os.path.basename(path) + " stays loading", limit=max(1, deadline - time.monotonic()))
                answer_notice(app)
                return
            check(time.monotonic() < deadline, os.path.basename(path) + " did not open")
            app.wait(200)


def save_non_destructive(app, folder, window=WINDOW):
    """Ticks "Non-destructive edits" and saves through the file dialog's
    accept path; returns the saved file once its size has stopped changing."""
    box = window + "/nonDestructiveEnable"
    # On a loaded machine the bottom panel may still be on its way, the
    # image still loading under its modal progress, and the image's notice
    # may come late and take the click: it is answered and the box clicked
    # again.
    wait_until(app, lambda: app.existsAndVisible(box) and app.getStringProperty(box, "enabled") == "true",
               "a TIFF cannot keep its edits")
    wait_until(app, lambda: not app.existsAndVisible(window + "/progressBarPopupBackground"), "the image stays loading")
    answer_notice(app)

    def tick():
        check(app.mouseClick(box) is True, "the non-destructive box was not clicked")

    def kept():
        if app.getStringProperty(box, "checked") == "true":
            return True
        if app.existsAndVisible("PopupWindow"):
            answer_notice(app)
            tick()
        return False

    if app.getStringProperty(box, "checked") != "true":
        tick()
    wait_until(app, kept, "the edits are not kept in the file")
    dialog = window + "/FileDialog"
    app.invokeMethod(dialog, "saveImage", [])
    app.invokeMethod(dialog, "accept", [])
    saved = os.path.join(folder, os.path.basename(app.getStringProperty(dialog, "selectedFile")))
    sizes = []

    def whole():
        sizes.append(os.path.getsize(saved) if os.path.exists(saved) else 0)
        return len(sizes) > 2 and sizes[-1] > 0 and sizes[-1] == sizes[-2] == sizes[-3]
    wait_until(app, whole, "no file saved as " + saved)
    return saved


def quit_quietly(app):
    """Asks the application to quit, when it still answers."""
    try:
        app.quit()
    except (OSError, xmlrpc.client.Error):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    args = parser.parse_args()
    app = xmlrpc.client.ServerProxy(args.url)

    # The preview shows once the photograph has been rendered.
    wait_until(app, lambda: app.getStringProperty(WINDOW, "previewShown") == "true", "the preview never showed")
    wait_for_finished(app)

    width = int(app.getStringProperty(WINDOW, "width"))
    height = int(app.getStringProperty(WINDOW, "height"))
    print("window %s: %dx%d" % (app.getStringProperty(WINDOW, "title"), width, height))
    # The side panels as the window lays them out, for the test to find the preview between them.
    sides = [round(float(app.getStringProperty(WINDOW + "/toneMappingUI/" + name, "width")))
             for name in ("obj-leftPanel-loader", "obj-rightPanel-loader")]
    print("panels: %d %d" % tuple(sides))
    check(app.existsAndVisible(WINDOW + "/toneMappingUI/ImagePreviewOutputSection"), "no preview item")
    check(app.mouseClick(WINDOW + "/toneMappingUI/ImagePreviewOutputSection") is True, "the click was not made")

    check(app.takeScreenshot(WINDOW, "window.png") is True, "no screenshot")
    shot_width, shot_height, rows = read_png(os.path.join(args.folder, "window.png"))
    check((shot_width, shot_height) == (width, height),
          "the screenshot is %dx%d, the window %dx%d" % (shot_width, shot_height, width, height))
    # The photograph fills the middle: not the background, and not one colour.
    middle = [rows[y][x] for y in range(height // 3, 2 * height // 3, 7) for x in range(width // 3, 2 * width // 3, 7)]
    shown = [p for p in middle if max(abs(p[i] - BACKGROUND[i]) for i in range(3)) > 8]
    check(len(shown) > 0.9 * len(middle), "the middle of the window shows the background")
    check(len(set(shown)) > 50, "the middle of the window shows one colour")

    try:
        app.getStringProperty(WINDOW + "/noSuchItem", "width")
        check(False, "a bad path did not fault")
    except xmlrpc.client.Fault as fault:
        check(fault.faultCode == 1 and "noSuchItem" in fault.faultString, "unexpected fault " + str(fault))
    errors = app.getErrors()
    check(len(errors) == 1 and "noSuchItem" in errors[0], "unexpected errors %r" % errors)

    check(app.quit() is True, "quit was not answered")
    print("driven")


if __name__ == "__main__":
    main()
