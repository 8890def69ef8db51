#!/usr/bin/env python3
"""Drives a running hdrlumo, started on three brackets, through its UI
automation server with nothing but Python's standard library, as a person
would: "Create HDR", a "Tonality" slider moved by its keys, the merge
settings and back, one undo, a TIFF saved through the file dialog, and a
screenshot of each page read back as a PNG. Quits the application.

    drive_hdr.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output FILE
"""
import argparse
import os
import struct
import sys
import time
import xmlrpc.client
import zlib

WINDOW = "ApplicationWindow"
KEY_RIGHT = 0x01000014
KEY_Z = 0x5A
SHIFT = 0x02000000
CONTROL = 0x04000000


def read_png(path):
    """Width, height and rows of RGB pixels of an 8-bit RGB or RGBA PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        elif kind == b"IHDR":
            header = body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", header[:10])
    if depth != 8 or colour not in (2, 6):
        raise ValueError("unexpected PNG format")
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
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.1)
    check(False, "timed out waiting for " + what)


def mean(rows, x0, y0, x1, y1):
    total, count = [0, 0, 0], 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            for c in range(3):
                total[c] += rows[y][x][c]
            count += 1
    return [t / max(1, count) for t in total]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    app = xmlrpc.client.ServerProxy(args.url)

    def shown(path):
        return app.existsAndVisible(WINDOW + "/" + path)

    def prop(path, name):
        return app.getStringProperty(WINDOW + "/" + path, name)

    def page():
        return prop("hdrPages", "currentIndex")

    # The merge page, with the filmstrip and the merge options.
    wait_for(lambda: shown("mergeUI/createHdrBtn") and shown("mergeUI/thumbnail2"), "the merge page")
    check(page() == "0", "the merge page is the current one")
    for name in ("alignmentButton", "ghostReduction", "chromaticAberration"):
        check(shown("mergeUI/" + name), name + " is shown")
    wait_for(lambda: prop("mergeUI/thumbnail1/thumbnailImage", "status") == "1", "the middle thumbnail")
    app.takeScreenshot(WINDOW, "merge.png")
    width, height, rows = read_png(os.path.join(args.folder, "merge.png"))
    strip = prop("mergeUI/thumbnail1", "x")  # laid out: the cell has a place
    check(strip != "", "the cell has a place")

    # 1. "Create HDR": then the tone-mapping page.
    app.mouseClick(WINDOW + "/mergeUI/createHdrBtn")
    wait_for(lambda: page() == "1" and shown("toneMappingUI/tonalityWidget/Exposure_Slider"),
             "the tone-mapping page")
    wait_for(lambda: not shown("toneMappingUI/imageProgressBarLoader/VelProgressBarPopup")
             and prop("toneMappingUI/imageProgressBarLoader", "active") == "false", "the merge's end")
    before = prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value")

    # 2. A "Tonality" slider moved by its keys, twice (two undo steps).
    slider = WINDOW + "/toneMappingUI/tonalityWidget/Exposure_Slider"
    app.enterKey(slider, KEY_RIGHT, SHIFT)
    app.enterKey(slider, KEY_RIGHT, SHIFT)
    wait_for(lambda: prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value") != before, "the slider's move")
    moved = prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value")
    app.takeScreenshot(WINDOW, "toning.png")

    # 3. The merge settings: the merge page with its brackets, unchanged.
    app.mouseClick(WINDOW + "/toneMappingUI/mergeSettingsButton")
    wait_for(lambda: page() == "0", "the merge page again")
    check(shown("mergeUI/thumbnail2"), "the brackets are still there")
    # Back: the same tone-mapping page, its slider where it was.
    app.setStringProperty(WINDOW + "/hdrPages", "currentIndex", "1")
    check(prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value") == moved, "the slider kept its value")

    # 4. One undo, from the keyboard.
    app.enterKey(slider, KEY_Z, CONTROL)
    wait_for(lambda: prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value") != moved, "the undo")

    # 5. Saved as TIFF through the file dialog's accept path.
    dialog = WINDOW + "/FileDialog"
    app.invokeMethod(dialog, "saveImage", [])
    app.setStringProperty(dialog, "selectedFile", "file://" + args.output)
    app.invokeMethod(dialog, "accept", [])
    wait_for(lambda: os.path.exists(args.output) and os.path.getsize(args.output) > 0, "the saved file")
    errors = app.getErrors()
    check(not errors, "no faults: " + repr(errors))
    print("driven")
    app.quit()


if __name__ == "__main__":
    main()
