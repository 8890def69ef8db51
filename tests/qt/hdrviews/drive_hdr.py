#!/usr/bin/env python3
"""Drives a running hdrlumo, started on three brackets, through its UI
automation server with nothing but Python's standard library, as a person
would: "Create HDR", a "Tonality" slider set through its value field, the
merge settings and "Create HDR" again, a TIFF saved through the file dialog, and a
screenshot of each page read back as a PNG. Quits the application.

    drive_hdr.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output PICTURES_DIR
"""
import argparse
import os
import sys
import time
import xmlrpc.client

# The PNG reader of the automation server's own driver.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import read_png  # noqa: E402

WINDOW = "ApplicationWindow"
KEY_A = 0x41
CONTROL = 0x04000000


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    app = xmlrpc.client.ServerProxy(args.url)
    try:
        drive(app, args)
    finally:
        app.quit()


def drive(app, args):

    def shown(path):
        return app.existsAndVisible(WINDOW + "/" + path)

    def prop(path, name):
        return app.getStringProperty(WINDOW + "/" + path, name)

    def page():
        return prop("hdrPages", "currentIndex")

    def at_rest(name):
        """The page of that name has come to rest in the window."""
        return float(prop("hdrPages/hdrPagesList", "contentY")) == float(prop(name, "y"))

    # The merge page, with the filmstrip and the merge options.
    # The pages may still slide to it when the brackets have opened.
    wait_for(lambda: shown("mergeUI/createHdrBtn") and shown("mergeUI/thumbnail2") and at_rest("mergeUI"),
             "the merge page")
    check(page() == "0", "the merge page is the current one")
    for name in ("alignmentButton", "ghostReduction", "chromaticAberration"):
        check(shown("mergeUI/" + name), name + " is shown")
    for cell in range(3):
        wait_for(lambda: prop("mergeUI/thumbnail%d/thumbnailImage" % cell, "status") in ("1", "Ready"),
                 "thumbnail %d" % cell)
    # The panel's sections may still be opening: the picture is taken again
    # until two in a row agree.
    previous = None
    end = time.monotonic() + 60
    while True:
        app.takeScreenshot(WINDOW, "merge.png")
        width, height, rows = read_png(os.path.join(args.folder, "merge.png"))
        if rows == previous:
            break
        check(time.monotonic() < end, "the merge page never came to rest")
        previous = rows
        time.sleep(0.3)
    check(width > 0 and height > 0, "the screenshot reads back")
    # Nothing of the tone-mapping page shows on the merge page at rest.
    check(not shown("toneMappingUI"), "the tone-mapping page is hidden")

    # 1. "Create HDR": then the tone-mapping page.
    app.mouseClick(WINDOW + "/mergeUI/createHdrBtn")
    wait_for(lambda: page() == "1" and shown("toneMappingUI/tonalityWidget/Exposure_Slider")
             and at_rest("toneMappingUI"), "the tone-mapping page")
    wait_for(lambda: not shown("toneMappingUI/imageProgressBarLoader/VelProgressBarPopup")
             and prop("toneMappingUI/imageProgressBarLoader", "active") == "false", "the merge's end")

    # 2. A "Tonality" slider set twice through its value field (two undo steps).
    field = WINDOW + "/toneMappingUI/tonalityWidget/Exposure_Label"
    def exposure():
        return float(prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value"))

    app.takeScreenshot(WINDOW, "toning.png")
    # Tone compression folded away, so that the tonality sliders come into view.
    app.mouseClick(WINDOW + "/toneMappingUI/toneCompressionSwitch")
    wait_for(lambda: prop("toneMappingUI/toneCompressionSwitch", "checked") == "false", "the folded section")

    def type_value(text):
        app.mouseClick(field)
        app.enterKey(field, KEY_A, CONTROL)
        app.inputText(field, text + "\n")

    type_value("1")
    wait_for(lambda: abs(exposure() - 1) < 0.01, "the first value")
    type_value("2")
    wait_for(lambda: abs(exposure() - 2) < 0.01, "the second value (%s)" % exposure())
    moved = prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value")

    # 3. The merge settings: the merge page with its brackets, unchanged.
    app.mouseClick(WINDOW + "/toneMappingUI/mergeSettingsButton")
    wait_for(lambda: page() == "0" and at_rest("mergeUI"), "the merge page again")
    check(shown("mergeUI/thumbnail2"), "the brackets are still there")
    check(not shown("toneMappingUI"), "the tone-mapping page is hidden again")
    # Forward again by "Create HDR": the same tone-mapping page, its slider
    # where it was.
    app.mouseClick(WINDOW + "/mergeUI/createHdrBtn")
    wait_for(lambda: page() == "1" and at_rest("toneMappingUI"), "the tone-mapping page again")
    wait_for(lambda: not shown("toneMappingUI/imageProgressBarLoader/VelProgressBarPopup")
             and prop("toneMappingUI/imageProgressBarLoader", "active") == "false", "the second merge's end")
    check(prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value") == moved, "the slider kept its value")
    check(prop("toneMappingUI/toneCompressionSwitch", "checked") == "false", "the section stayed folded")

    # 4. Saved as TIFF through the file dialog's accept path.
    dialog = WINDOW + "/FileDialog"
    # It opens in the user's pictures folder, with the image's own name.
    app.invokeMethod(dialog, "saveImage", [])
    app.invokeMethod(dialog, "accept", [])

    def saved():
        return [f for f in os.listdir(args.output) if f.endswith(".tif") and os.path.getsize(os.path.join(args.output, f))]

    wait_for(lambda: saved(), "the saved file")
    errors = app.getErrors()
    check(not errors, "no faults: " + repr(errors))
    print("driven")


if __name__ == "__main__":
    main()
