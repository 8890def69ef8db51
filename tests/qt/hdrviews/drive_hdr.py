#!/usr/bin/env python3
"""Drives a running hdrlumo, started on three brackets and a bracket that
is not there, through its UI automation server with nothing but Python's
standard library, as a person would: the notice naming the missing
bracket's path, "Create HDR", the preview's tool bar looked at in the
default and the smallest window (the window resized through the X server
with xdotool), a "Tonality" slider set through its value field, the merge
settings and "Create HDR" again, a TIFF saved through the file dialog, and
a screenshot of each page read back as a PNG. Quits the application.

    drive_hdr.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output PICTURES_DIR --missing FILE --pid PID
"""
import argparse
import os
import re
import subprocess
import sys
import time
import xmlrpc.client

# The PNG reader of the automation server's own driver, and the window
# system's desktop of the keeping-work driver.
HERE = os.path.dirname(os.path.abspath(__file__))
for folder in (("vel4", "uiautomation"), ("keepingwork",)):
    sys.path.insert(0, os.path.join(HERE, "..", *folder))
from drive_application import locate, read_png  # noqa: E402
from drive_keeping import Desktop  # noqa: E402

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
    check(False, "timed out waiting for " + (what() if callable(what) else what))


TOOL_BAR = WINDOW + "/hdrToolBar"
# The tool bar's controls, in their order.
MERGE_SETTINGS = "mergeSettingsButton"
TOOL_BAR_CONTROLS = (MERGE_SETTINGS, "compare_1_button", "compare_2_button", "compare_3_button", "fit_mode_button",
                     "fill_mode_button", "original_zoom_button", "zoomScaleBox")


def tool_bar(app, folder, size):
    """The preview's tool bar as the window of that size shows it: every
    control it shows is drawn at its own size (never made smaller to fit)
    and whole inside the strip; the strip is taken again until two pictures
    of it agree, so that the controls' pictures are of its frame. Returns
    the controls shown and their pictures."""
    end = time.monotonic() + 60
    previous = None
    while True:
        pictures = {}
        moving = None
        for name in ("strip",) + TOOL_BAR_CONTROLS + ("again",):
            item = TOOL_BAR if name in ("strip", "again") else WINDOW + "/" + name
            if name in TOOL_BAR_CONTROLS and not app.existsAndVisible(item):
                continue
            shot = "toolbar-%s-%s.png" % (size, name)
            try:
                check(app.takeScreenshot(item, shot) is True, "no screenshot of " + name)
            except xmlrpc.client.Fault as fault:
                # Out of the window while the pages still slide into place.
                moving = "%s: %s" % (name, fault.faultString)
                break
            pictures[name] = read_png(os.path.join(folder, shot))
        # A resized window's strip may take more than one frame to give up
        # or take back its parts: at rest, two rounds show the same.
        if not moving and pictures["strip"] == pictures.pop("again") and pictures == previous:
            break
        previous = None if moving else pictures
        check(time.monotonic() < end, "the tool bar never rests" + (" (%s)" % moving if moving else ""))
        time.sleep(0.3)
    strip = pictures.pop("strip")
    for name, (width, height, _) in pictures.items():
        # Within the pixel that a place between two pixels adds.
        size_of = [float(app.getStringProperty(WINDOW + "/" + name, key)) for key in ("width", "height")]
        check(abs(width - size_of[0]) <= 1 and abs(height - size_of[1]) <= 1,
              "%s at %s is drawn %dx%d, not at its size %gx%g" % (name, size, width, height, size_of[0], size_of[1]))
        check(locate(strip, pictures[name]) is not None, "%s at %s is not whole in the tool bar" % (name, size))
    return pictures


def text_rows(picture, left):
    """How many rows of the button's picture, right of its icon and off its
    rounded edges, hold its dark text on the grey face."""
    width, height, rows = picture
    return sum(1 for row in rows[3:height - 3] if any(max(p) < 70 for p in row[left:width - 5]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--missing", required=True, help="a bracket named that is not there")
    parser.add_argument("--pid", required=True)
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

    def settled(name):
        """At rest in a resized window. The window takes its new size at
        once; the pages take their new height and the list slides to the
        page's new place at its frames after: at rest before and after a
        frame made in between."""
        if not at_rest(name):
            return False
        check(app.takeScreenshot(WINDOW, "settling.png") is True, "no screenshot of the window")
        return at_rest(name)

    # The bracket that is not there is named by its path, then the others open.
    popup = "PopupWindow"
    wait_for(lambda: app.existsAndVisible(popup), "the notice of the missing bracket")
    check(app.getStringProperty(popup, "title") == "Unable to open images", "the notice has another title")
    told = re.sub("<[^>]*>", "\n", app.getStringProperty(popup + "/textLabel", "text"))
    check("These files do not exist:" in told and args.missing in told.split("\n"),
          "the notice does not give the missing bracket's path %s: %r" % (args.missing, told))
    app.mouseClick(popup + "/button0")
    wait_for(lambda: not app.existsAndVisible(popup), "the notice's end")

    # The merge page, with the filmstrip and the merge options.
    # The pages may still slide to it when the brackets have opened.
    wait_for(lambda: shown("mergeUI/createHdrBtn") and shown("mergeUI/thumbnail2") and at_rest("mergeUI"),
             "the merge page")
    check(page() == "0", "the merge page is the current one")
    for name in ("alignmentButton", "ghostReduction", "chromaticAberration"):
        check(shown("mergeUI/" + name), name + " is shown")
    # A thumbnail that showed may be loading again a moment later: the
    # merge page is taken while all three are ready.
    def thumbnail(cell, name):
        return prop("mergeUI/thumbnail%d/thumbnailImage" % cell, name)

    def thumbnails_ready():
        return all(thumbnail(cell, "status") in ("1", "Ready") for cell in range(3))

    def thumbnails_told():
        return "the thumbnails (their status and source: %s)" % ", ".join(
            "%s %s" % (thumbnail(cell, "status"), thumbnail(cell, "source")) for cell in range(3))

    wait_for(thumbnails_ready, thumbnails_told)

    def at_rest_shot(name, what, ready=lambda: True):
        """A screenshot of the window taken again until two in a row agree,
        taken while the window is ready."""
        previous = None
        end = time.monotonic() + 60
        while True:
            before = ready()
            app.takeScreenshot(WINDOW, name)
            width, height, rows = read_png(os.path.join(args.folder, name))
            if rows == previous and before and ready():
                return width, height
            check(time.monotonic() < end, what + " never came to rest")
            previous = rows
            time.sleep(0.3)

    # The panel's sections may still be opening.
    width, height = at_rest_shot("merge.png", "the merge page", thumbnails_ready)
    check(width > 0 and height > 0, "the screenshot reads back")
    # Nothing of the tone-mapping page shows on the merge page at rest.
    check(not shown("toneMappingUI"), "the tone-mapping page is hidden")

    # 1. "Create HDR": then the tone-mapping page.
    app.mouseClick(WINDOW + "/mergeUI/createHdrBtn")
    wait_for(lambda: page() == "1" and shown("toneMappingUI/tonalityWidget/Exposure_Slider")
             and at_rest("toneMappingUI"), "the tone-mapping page")
    wait_for(lambda: not shown("toneMappingUI/imageProgressBarLoader/VelProgressBarPopup")
             and prop("toneMappingUI/imageProgressBarLoader", "active") == "false", "the merge's end")

    # The tool bar is drawn at its size at the default window: the button
    # reads "Merge Settings" in text of its full height. At the smallest,
    # where the preview is narrow, the button keeps its icon alone, and the
    # compare views and the zoom box stay, all at their own size; what the
    # strip cannot hold is not shown at all.
    desktop = Desktop(args.pid, None)
    default = tool_bar(app, args.folder, "default")
    check(len(default) == len(TOOL_BAR_CONTROLS), "the default tool bar shows only %r" % sorted(default))
    check(prop(MERGE_SETTINGS, "text") == "Merge Settings", "the button reads " + prop(MERGE_SETTINGS, "text"))
    check(text_rows(default[MERGE_SETTINGS], 30) >= 7, "Merge Settings is written %d px high" % text_rows(
        default[MERGE_SETTINGS], 30))
    zoom = WINDOW + "/zoomScaleBox/scaleButton"
    fitted = app.getStringProperty(zoom, "currentText")
    desktop.resize(800, 600)
    # The pages slide into place at the new height, the tool bar with them.
    wait_for(lambda: app.getStringProperty(WINDOW, "width") == "800" and settled("toneMappingUI"),
             "the smallest window, its tone-mapping page at rest")
    smallest = tool_bar(app, args.folder, "smallest")
    for name in (MERGE_SETTINGS, "compare_1_button", "compare_2_button", "compare_3_button", "zoomScaleBox"):
        check(name in smallest, name + " is not shown at the smallest window")
    width, height, rows = smallest[MERGE_SETTINGS]
    check(height == 24 and sum(1 for row in rows for p in row if min(p) > 150) > 10,
          "the Merge Settings button shows no icon at the smallest window")
    # Its name shows while the pointer, moved by the X server, rests on it.
    check(app.takeScreenshot(WINDOW, "toolbar-smallest-window.png") is True, "no screenshot of the window")
    at = locate(read_png(os.path.join(args.folder, "toolbar-smallest-window.png")), smallest[MERGE_SETTINGS])
    check(at is not None, "the Merge Settings button is not found in the window")
    subprocess.run(["xdotool", "mousemove", "--window", desktop.window(), str(at[0] + width // 2),
                    str(at[1] + height // 2)], check=True)
    tip = WINDOW + "/SettingsTooltipText"
    wait_for(lambda: app.existsAndVisible(tip) and app.getStringProperty(tip, "text") == "Merge Settings",
             "the name of the Merge Settings button in a tool tip")
    subprocess.run(["xdotool", "mousemove", "--window", desktop.window(), "400", "300"], check=True)
    desktop.resize(1280, 800)
    # The pages slide back into place at the new height, and the photograph
    # is fitted to the larger preview again.
    wait_for(lambda: app.getStringProperty(WINDOW, "width") == "1280" and settled("toneMappingUI")
             and app.getStringProperty(zoom, "currentText") == fitted,
             lambda: "the default window again, its tone-mapping page at rest and the photograph at %s, not %s" % (
                 fitted, app.getStringProperty(zoom, "currentText")))

    # 2. A "Tonality" slider set twice through its value field (two undo steps).
    field = WINDOW + "/toneMappingUI/tonalityWidget/Exposure_Label"
    def exposure():
        return float(prop("toneMappingUI/tonalityWidget/Exposure_Slider", "value"))

    at_rest_shot("toning.png", "the tone-mapping page")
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
