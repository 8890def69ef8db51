#!/usr/bin/env python3
"""Drives the running noise-reduction application through its UI automation
server with nothing but Python's standard library, as a photographer would:
waits for the noisy photograph, checks that it got the automatic profile,
looks at the tool bar and the four tools of the right panel, takes the
contrast noise from none to the most and sees the preview's noise fall,
chooses "Manually", draws two measuring rectangles, selects, moves,
deletes and resizes them, measures by them, adds a profile file through the
profile dialog and applies it, saves the photograph through the file
dialog's accept path, saves the profile under the name the dialog offers and
applies it to a second photograph, and quits.

    drive_quellapp.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output PICTURES --profiles DIR --second PHOTO
"""
import argparse
import os
import shutil
import sys
import time
import urllib.parse
import xmlrpc.client

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import (Screenshots, answer_notice, check, open_dropped, wait_for_finished,  # noqa: E402
                               wait_until)

WINDOW = "ApplicationWindow"
IMAGE = WINDOW + "/ImagePreviewOutputSection/VelImage"
DIALOG = WINDOW + "/profilesFileDialog"
KEY_DELETE = 0x01000007
# The width of the right panel beside the preview, and the tool bar above it.
PANEL_WIDTH = 280
TOOLBAR_HEIGHT = 70




def confirm_removal(app, removed):
    """ "Delete now" in the question the removal of rectangles asks, unless
    the rectangles are removed without one."""
    wait_until(app, lambda: app.existsAndVisible("PopupWindow") or removed(), "no question before the removal")
    if app.existsAndVisible("PopupWindow"):
        check(app.mouseClick("PopupWindow/button0") is True, "the question was not answered")
        wait_until(app, lambda: not app.existsAndVisible("PopupWindow"), "the question stayed")


def type_value(app, path, text):
    """Types a value as a person does: the field takes the focus and selects
    its text first, then the digits replace it."""
    check(app.inputText(path, "") is True, path + " does not take the keyboard")
    app.wait(300)
    check(app.inputText(path, text + "\n") is True, text + " was not typed")
    wait_until(app, lambda: app.getStringProperty(path, "text") == text, path + " does not show " + text)


def accept_dialog(app):
    """The open profile dialog's accept button, then its closing."""
    wait_until(app, lambda: app.getStringProperty(DIALOG, "visible") == "true", "the profile dialog is not open")
    check(app.invokeMethod(DIALOG, "accept", []) is None, "the dialog was not accepted")
    wait_until(app, lambda: app.getStringProperty(DIALOG, "visible") == "false", "the profile dialog stayed open")


def listed_in_dialog(app, folder, name):
    """The row of the file in the open profile dialog, once it is in the
    folder and the dialog's filter offers the file. The dialog opens in the
    profiles folder by itself."""
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/fileDialogListView"), "the profile dialog did not open")
    opened = urllib.parse.unquote(urllib.parse.urlparse(app.getStringProperty(DIALOG, "currentFolder")).path)
    check(opened == folder, "the profile dialog opened in %s, not in %s" % (opened, folder))

    def row():
        index = 0
        while app.existsAndVisible(WINDOW + "/fileDialogDelegate%d" % index):
            delegate = WINDOW + "/fileDialogDelegate%d" % index
            if app.getStringProperty(delegate, "fileName") == name:
                return delegate
            index += 1
        return None

    wait_until(app, lambda: row() is not None, name + " is not in the dialog's list")
    return row()


def choose_in_dialog(app, folder, name):
    """In the open profile dialog: to the folder, the file's row selected, and Return."""
    row = listed_in_dialog(app, folder, name)
    check(app.mouseClick(row) is True, name + " was not clicked")
    check(app.enterKey(row, 0x01000004) is True, "Return was not pressed")
    wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/fileDialogListView"), "the profile dialog stayed open")


def noise(pixels):
    """The differences between neighbouring samples of the preview: its grain."""
    return sum(abs(a[1] - b[1]) for a, b in zip(pixels, pixels[1:]))


def preview_area(width, height, rows):
    """Neighbouring pixels of the preview area of a screenshot, as a list."""
    return [rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 4) for x in range(10, width - PANEL_WIDTH)]


class Session:
    def __init__(self, url, folder):
        self.app = xmlrpc.client.ServerProxy(url)
        self.shots = Screenshots(self.app, folder)

    def screenshot(self):
        return self.shots.take()

    def preview(self):
        return preview_area(*self.shots.take())

    def wait_for(self, condition, what, limit=90):
        return self.shots.wait_for(preview_area, condition, what, limit)


def automatic_profile(app, prompt, message):
    """Waits for the opened photograph's automatic profile. The notice about
    edits of a JPEG file comes from the opening after the file's name shows,
    and a press on the main window is not taken while it is up: it is
    answered, however late it comes before the profile."""
    def measured():
        answer_notice(app)
        return app.getStringProperty(prompt, "text") == "Automatic denoising profile created"

    wait_until(app, measured, message, 180)
    answer_notice(app)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--profiles", required=True, help="a folder with the profile file studio.quell")
    parser.add_argument("--second", required=True, help="a second photograph")
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    wait_until(app, lambda: app.getStringProperty(WINDOW, "previewShown") == "true", "no preview", 120)
    wait_for_finished(app)

    # A photograph without stored corrections gets the automatic profile.
    prompt = WINDOW + "/noisePrompt"
    automatic_profile(app, prompt, "no automatic profile")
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

    # Rectangles by "Select" and a drag from the image's centre down to the
    # foot of the right panel, after those of the areas the automatic measurement showed;
    # the controller keeps them inside the image and within their size
    # limits.
    def rect(row):
        return WINDOW + "/ImagePreviewOutputSection/noiseRectangle%d" % row

    def number(path, name):
        return float(app.getStringProperty(path, name))

    def count():
        shown = 0
        while app.existsAndVisible(rect(shown)):
            shown += 1
        return shown

    def draw(row):
        check(app.mouseClick(WINDOW + "/selectAreasButton") is True, "Select was not clicked")
        app.wait(300)
        check(app.mouseBeginDrag(IMAGE) is True, "the drag on the image did not start")
        check(app.mouseEndDrag(WINDOW + "/saveProfileButton") is True, "the drag on the image did not end")
        wait_until(app, lambda: app.existsAndVisible(rect(row)), "the drag drew no rectangle %d" % row)

    # The automatic measurement's areas, each clicked and deleted.
    while count():
        shown = count()
        check(app.mouseClick(rect(0)) is True, "an area was not clicked")
        wait_until(app, lambda: app.getStringProperty(rect(0), "selected") == "true", "the area was not selected")
        check(app.enterKey(rect(0), KEY_DELETE) is True, "Delete was not pressed")
        confirm_removal(app, lambda: count() < shown)
        wait_until(app, lambda: count() < shown, "Delete left the selected area")
    first, second = 0, 1
    draw(first)
    # Its body dragged towards the tool bar: it moves up, clear of the centre.
    y = number(rect(first), "y")
    check(app.mouseBeginDrag(rect(first)) is True, "the body drag did not start: %s x %s" % (
        app.getStringProperty(rect(first), "width"), app.getStringProperty(rect(first), "height")))
    check(app.mouseEndDrag(WINDOW + "/modeButton") is True, "the body drag did not end")
    wait_until(app, lambda: number(rect(first), "y") < y - 5, "the dragged rectangle did not move")
    draw(second)
    # A click selects one alone.
    for row, other in ((first, second), (second, first)):
        check(app.mouseClick(rect(row)) is True, "rectangle %d was not clicked" % row)
        wait_until(app, lambda: app.getStringProperty(rect(row), "selected") == "true"
                   and app.getStringProperty(rect(other), "selected") == "false",
                   "the click selected not rectangle %d alone" % row)
    # Delete removes the selected one.
    check(app.enterKey(rect(second), KEY_DELETE) is True, "Delete was not pressed")
    confirm_removal(app, lambda: count() == second)
    wait_until(app, lambda: count() == second, "Delete left the selected rectangle")
    # The remaining one's left side dragged to its centre: it narrows.
    width = number(rect(first), "width")
    check(app.mouseBeginDrag(rect(first) + "/noiseRectangleLeft") is True
          and app.mouseEndDrag(rect(first)) is True, "the side drag failed")
    wait_until(app, lambda: number(rect(first), "width") < width - 5, "the dragged side did not move")

    # "Measure" by the rectangle.
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/measureButton", "enabled") == "true",
               "Measure stays disabled with a rectangle")
    check(app.mouseClick(WINDOW + "/measureButton") is True, "Measure was not clicked")
    wait_until(app, lambda: app.getStringProperty(prompt, "text") == "Manual denoising profile created",
               "no manual profile: " + str(app.getStringProperty(prompt, "text")), 180)

    # The profile saved with "Save Profile" under the name the dialog offers,
    # which has no suffix, in the folder it offers, and listed. The list of
    # profiles shows once it has one.
    check(app.mouseClick(WINDOW + "/saveProfileButton") is True, "Save Profile was not clicked")
    field = WINDOW + "/fileNameTextField"
    wait_until(app, lambda: app.existsAndVisible(field), "the profile dialog asks for no name")
    offered = app.getStringProperty(field, "text")
    check(offered != "" and "." not in offered, "the dialog offers the name " + repr(offered))
    folder = urllib.parse.unquote(urllib.parse.urlparse(app.getStringProperty(DIALOG, "currentFolder")).path)
    accept_dialog(app)
    mine = os.path.join(folder, offered + ".quell")
    wait_until(app, lambda: os.path.exists(mine) and app.existsAndVisible(WINDOW + "/profile_" + offered),
               lambda: "the saved profile is not listed as %s: %r" % (mine, os.listdir(folder)))
    print("saved profile: " + mine)

    # A profile file someone gave, put into the profiles folder and added
    # with "Browse Profile": the profile dialog opens over the window in
    # that folder, the file is chosen in its list with Return, and its row
    # applies it.
    shutil.copy(os.path.join(args.profiles, "studio.quell"), folder)
    check(app.mouseClick(WINDOW + "/profilesSectionSwitch/submenuButton") is True, "the profiles menu did not open")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/BrowseProfile"), "Browse Profile is not listed")
    check(app.mouseClick(WINDOW + "/BrowseProfile") is True, "Browse Profile was not clicked")
    # The saved profile is offered again.
    listed_in_dialog(app, folder, offered + ".quell")
    choose_in_dialog(app, folder, "studio.quell")
    row = WINDOW + "/profile_studio"
    wait_until(app, lambda: app.existsAndVisible(row), "the added profile is not listed")
    check(app.mouseClick(row) is True, "the profile's row was not pressed")
    wait_until(app, lambda: app.getStringProperty(prompt, "text") == "studio denosing profile applied",
               "the profile was not applied: " + str(app.getStringProperty(prompt, "text")))

    # Saved through the file dialog's accept path, into the pictures folder.
    dialog = WINDOW + "/FileDialog"
    app.invokeMethod(dialog, "saveImage", [])
    app.invokeMethod(dialog, "accept", [])

    def saved():
        return [f for f in os.listdir(args.output) if os.path.getsize(os.path.join(args.output, f))]

    wait_until(app, lambda: saved(), "the photograph was not saved", 120)
    # The saved profile applies to another photograph. It has opened once
    # the profile applied to the first one no longer shows.
    applied = "studio denosing profile applied"

    def second_opened():
        return app.getStringProperty(prompt, "text") != applied

    check(not second_opened(), "the first photograph's profile does not show before the drop")
    open_dropped(app, args.second, second_opened)
    automatic_profile(app, prompt, "no automatic profile for the second photograph")
    check(app.mouseClick(WINDOW + "/profile_" + offered) is True, "the saved profile's row was not pressed")
    wait_until(app, lambda: app.getStringProperty(prompt, "text") == offered + " denosing profile applied",
               "the saved profile was not applied: " + str(app.getStringProperty(prompt, "text")))

    errors = app.getErrors()
    check(not errors, "no faults: " + repr(errors))

    check(app.quit() is True, "quit was not answered")
    print("driven")


if __name__ == "__main__":
    main()
