#!/usr/bin/env python3
"""Drives the running pre-sharpening application through its UI automation
server with nothing but Python's standard library, as a photographer would:
waits for the photograph, answers the JPEG notice, checks the tool bar and
the right panel, looks at the preview in the sharpened image, the effect
overlay and the effect mask, chooses "HighISO" and the strongest sharpening,
switches the method to the colour ranges and back, resets both sections,
opens a second photograph while the mask shows, and quits.

    drive_veradoreza.py --url http://127.0.0.1:PORT/TOKEN --folder DIR
"""
import argparse
import importlib.util
import os
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
# The width of the right panel beside the preview, and the tool bar above it.
PANEL_WIDTH = 280
TOOLBAR_HEIGHT = 70
# Patches of the chart in the generated photograph, as sRGB.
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
        return [rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 3) for x in range(10, width - PANEL_WIDTH, 3)]

    def wait_for(self, condition, what, limit=90):
        deadline = time.monotonic() + limit
        while True:
            pixels = self.preview()
            if condition(pixels):
                return pixels
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


def near(pixel, colour, tolerance=28):
    return all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3))


def red(pixel):
    return pixel[0] > 200 and pixel[1] < 70 and pixel[2] < 70


def grey(pixel):
    return abs(pixel[0] - pixel[1]) <= 10 and abs(pixel[1] - pixel[2]) <= 10


def edge_energy(pixels):
    """The differences between neighbouring samples: how crisp the preview's edges are."""
    return sum(abs(a[1] - b[1]) for a, b in zip(pixels, pixels[1:]))


def wait_until(app, condition, what, limit=60):
    deadline = time.monotonic() + limit
    while not condition():
        check(time.monotonic() < deadline, what)
        app.wait(100)


def choose_method(app, entry):
    """Opens the method drop-down and clicks the entry; passing over it first applies nothing."""
    check(app.mouseClick(WINDOW + "/methodTypeDropDown") is True, "the method list did not open")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + entry), entry + " is not listed")
    check(app.mouseClick(WINDOW + "/" + entry) is True, entry + " was not clicked")
    wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/" + entry), "the method list stayed open")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    parser.add_argument("--second", required=True, help="a second photograph to open last")
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    deadline = time.monotonic() + 120
    while app.getStringProperty(WINDOW, "previewShown") != "true":
        check(time.monotonic() < deadline, "the preview never showed")
        app.wait(100)
    # A JPEG photograph brings a notice first; its button lets the window go on.
    if app.existsAndVisible("PopupWindow"):
        check(app.mouseClick("PopupWindow/button0") is True, "the notice was not answered")
        while app.existsAndVisible("PopupWindow"):
            check(time.monotonic() < deadline, "the notice stayed")
            app.wait(100)

    for name in ("modeButtonComboBox", "rawDovurudovorovSwitch", "rawDovurudovorovSliderList",
                 "rawDovurudovorovImageQuality", "selectiveSharpeningSwitch", "methodTypeDropDown",
                 "sliderOpacityWidget", "localAdjustmentsSelector"):
        check(app.existsAndVisible(WINDOW + "/" + name), name + " is not shown")
    check(not app.existsAndVisible(WINDOW + "/colorRangesEditor"), "the colour ranges show beside the control points")
    check(app.getStringProperty(WINDOW + "/modeButton", "labelText") == "IMG", "the mode is not the sharpened image")

    sharpened = session.preview()
    for name, colour in PATCHES.items():
        count = sum(1 for p in sharpened if near(p, colour))
        check(count > 40, "the %s patch is not in the preview (%d pixels)" % (name, count))
    base_red = sum(1 for p in sharpened if red(p))

    # "Effect Overlay": the sharpened edges turn red.
    check(app.mouseClick(WINDOW + "/displayModeCheckBox0") is True, "the overlay was not chosen")
    session.wait_for(lambda px: sum(1 for p in px if red(p)) > base_red + 400, "the edges never turned red")
    # "Effect Mask": where the sharpening acts, in grey.
    check(app.mouseClick(WINDOW + "/displayModeCheckBox1") is True, "the mask was not chosen")
    session.wait_for(lambda px: sum(1 for p in px if grey(p)) > 0.97 * len(px), "the preview never turned grey")
    # Again: back to the sharpened image.
    check(app.mouseClick(WINDOW + "/displayModeCheckBox1") is True, "the mask was not left")
    session.wait_for(lambda px: sum(1 for p in px if near(p, PATCHES["yellow"])) > 40, "the colours never came back")

    # "HighISO", then "Adaptive Sharpening" from 50 to 100: the edges of the preview gain contrast.
    quality = WINDOW + "/rawDovurudovorovImageQualityVelRadioButtonRow1"
    check(app.mouseClick(quality) is True, "HighISO was not clicked")
    check(app.getStringProperty(quality, "checked") == "true", "HighISO is not chosen")
    strength = WINDOW + "/rawDovurudovorovSliderList/textInput"
    check(app.getStringProperty(strength, "text") == "50", "the sharpening does not start at 50")
    before = edge_energy(session.wait_for(lambda px: True, "no preview"))
    check(app.inputText(strength, "100\n") is True, "the sharpening was not typed")
    check(app.getStringProperty(strength, "text") == "100", "the sharpening is not 100")
    session.wait_for(lambda px: edge_energy(px) > 1.03 * before, "the edges never gained contrast")

    # "Color Ranges" in place of the control points, and back.
    choose_method(app, "item_ColorRanges")
    for name in ("sliderOpacityWidget", "opacityTopSeparator", "opacityBottomSeparator", "localAdjustmentsSelector"):
        check(not app.existsAndVisible(WINDOW + "/" + name), name + " shows with the colour ranges")
    check(app.existsAndVisible(WINDOW + "/colorRangesEditor"), "no colour-ranges editor")
    choose_method(app, "item_SelectiveAdjustments")
    check(app.existsAndVisible(WINDOW + "/sliderOpacityWidget"), "the opacity does not come back")
    check(not app.existsAndVisible(WINDOW + "/colorRangesEditor"), "the colour ranges stay")

    # The selective reset leaves the sharpening; the other one resets it and the image quality.
    choose_method(app, "item_ColorRanges")
    check(app.mouseClick(WINDOW + "/selectiveSharpeningSwitch/resetButton") is True, "no selective reset")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/sliderOpacityWidget"), "the method was not reset")
    check(app.getStringProperty(strength, "text") == "100", "the selective reset touched the sharpening")
    check(app.mouseClick(WINDOW + "/rawDovurudovorovSwitch/resetButton") is True, "no sharpening reset")
    wait_until(app, lambda: app.getStringProperty(strength, "text") == "50", "the sharpening was not reset")
    check(app.getStringProperty(quality, "checked") == "false", "the image quality was not reset")

    # A second photograph dropped on the preview while the mask shows opens as the sharpened image.
    check(app.mouseClick(WINDOW + "/displayModeCheckBox1") is True, "the mask was not chosen")
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/modeButton", "labelText") != "IMG", "no mask")
    # The drop area takes the files without reporting the drop as accepted.
    app.mouseDropUrls(WINDOW + "/ImagePreviewOutputSection", [args.second])
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/modeButton", "labelText") == "IMG",
               "the new image does not show as the sharpened image", 180)

    errors = app.getErrors()
    check(errors == [], "unexpected errors %r" % errors)
    check(app.quit() is True, "quit was not answered")
    print("driven")


if __name__ == "__main__":
    main()
