#!/usr/bin/env python3
"""Drives a running application through its UI automation server with
nothing but Python's standard library, as a test script of its users would:
reads the main window's properties, clicks the preview, takes a screenshot
and reads it back as a PNG, checks that a fault is a fault, and quits.

    drive_application.py --url http://127.0.0.1:PORT/TOKEN --folder DIR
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
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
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
        rows.append([tuple(row[x * step:x * step + 3]) for x in range(width)])
        previous = row
    return width, height, rows


def check(condition, message):
    if not condition:
        print("FAILED: " + message, file=sys.stderr)
        sys.exit(1)


def wait_for(condition, what, seconds=120):
    """Polls until the condition holds; fails the script when it never does."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.1)
    check(False, "timed out waiting for " + what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    args = parser.parse_args()
    app = xmlrpc.client.ServerProxy(args.url)

    # The preview shows once the photograph has been rendered.
    deadline = time.monotonic() + 120
    while app.getStringProperty(WINDOW, "previewShown") != "true":
        check(time.monotonic() < deadline, "the preview never showed")
        app.wait(100)

    width = int(app.getStringProperty(WINDOW, "width"))
    height = int(app.getStringProperty(WINDOW, "height"))
    print("window %s: %dx%d" % (app.getStringProperty(WINDOW, "title"), width, height))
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
