#!/usr/bin/env python3
"""Drives the running noise-reduction application through its UI automation
server with nothing but Python's standard library, as a photographer would:
waits for the noisy photograph, checks that it got the automatic profile,
looks at the tool bar and the four tools of the right panel, takes the
contrast noise from none to the most and sees the preview's noise fall,
chooses "Manually" and sees the row for selecting areas, and quits.

    drive_quellapp.py --url http://127.0.0.1:PORT/TOKEN --folder DIR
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


def wait_until(app, condition, what, limit=60):
    deadline = time.monotonic() + limit
    while not condition():
        check(time.monotonic() < deadline, what)
        app.wait(100)


def type_value(app, path, text):
    """Types a value as a person does: the field takes the focus and selects
    its text first, then the digits replace it."""
    check(app.inputText(path, "") is True, path + " does not take the keyboard")
    app.wait(300)
    check(app.inputText(path, text + "\n") is True, text + " was not typed")
    wait_until(app, lambda: app.getStringProperty(path, "text") == text, path + " does not show " + text)


def noise(pixels):
    """The differences between neighbouring samples of the preview: its grain."""
    return sum(abs(a[1] - b[1]) for a, b in zip(pixels, pixels[1:]))


class Session:
    def __init__(self, url, folder):
        self.app = xmlrpc.client.ServerProxy(url)
        self.folder = folder
        self.shots = 0

    def screenshot(self):
        self.shots += 1
        name = "shot-%d.png" % self.shots
        check(self.app.takeScreenshot(WINDOW, name) is True, "no screenshot")
        return read_png(os.path.join(self.folder, name))

    def preview(self):
        """Neighbouring pixels of the preview area of a new screenshot, as a list."""
        width, height, rows = self.screenshot()
        return [rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 4) for x in range(10, width - PANEL_WIDTH)]

    def wait_for(self, condition, what, limit=90):
        deadline = time.monotonic() + limit
        while True:
            pixels = self.preview()
            if condition(pixels):
                return pixels
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    wait_until(app, lambda: app.getStringProperty(WINDOW, "previewShown") == "true", "no preview", 120)
    # The notice about edits of a JPEG file, when it shows, is answered.
    if app.existsAndVisible("PopupWindow"):
        check(app.mouseClick("PopupWindow/button0") is True, "the notice was not answered")
        wait_until(app, lambda: not app.existsAndVisible("PopupWindow"), "the notice stayed")

    # A photograph without stored corrections gets the automatic profile.
    prompt = WINDOW + "/noisePrompt"
    wait_until(app, lambda: app.getStringProperty(prompt, "text") == "Automatic denoising profile created",
               "no automatic profile: " + str(app.getStringProperty(prompt, "text")))
    check(app.getStringProperty(WINDOW + "/measureButton", "enabled") == "false",
          "Measure stays enabled with the automatic profile")
    for name in ("measureNoiseSwitch", "reduceNoiseSwitch", "jpegReductionCheckbox", "debandingSwitch",
                 "saveProfileButton", "modeButton"):
        check(app.existsAndVisible(WINDOW + "/" + name), name + " is not shown")
    check(app.getStringProperty(WINDOW + "/saveProfileButton", "enabled") == "true", "Save Profile is disabled")

    # The panel is drawn: its sections are not one plain fill.
    width, height, rows = session.screenshot()
    panel = set(rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 5) for x in range(width - PANEL_WIDTH + 5, width, 5))
    check(len(panel) > 20, "the right panel shows only %d colours" % len(panel))

    # "Contrast Noise" from none to the most: the preview's grain falls.
    contrast = WINDOW + "/sliderContrastWidget/textInput"
    check(app.getStringProperty(contrast, "text") == "100", "the contrast noise does not start at 100")
    denoised = session.preview()
    type_value(app, contrast, "0")
    # The render of no reduction: the preview changes, then comes to rest
    # (the engine refines in passes).
    grainy_pixels = session.wait_for(lambda px: px != denoised, "the preview never changed for no reduction")
    deadline = time.monotonic() + 90
    while True:
        app.wait(300)
        again = session.preview()
        if again == grainy_pixels:
            break
        check(time.monotonic() < deadline, "the preview never came to rest")
        grainy_pixels = again
    grainy = noise(grainy_pixels)
    type_value(app, contrast, "200")
    session.wait_for(lambda px: noise(px) < 0.9 * grainy, "the preview's grain never fell")

    # "Manually" shows the row that selects areas.
    check(not app.existsAndVisible(WINDOW + "/manualMeasureRow"), "the manual row shows for the automatic method")
    check(app.mouseClick(WINDOW + "/measureMethodDropDown") is True, "the method list did not open")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/item_Manually"), "Manually is not listed")
    check(app.mouseClick(WINDOW + "/item_Manually") is True, "Manually was not clicked")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/manualMeasureRow"), "no row for selecting areas")

    check(app.quit() is True, "quit was not answered")
    print("driven")


if __name__ == "__main__":
    main()
