#!/usr/bin/env python3
"""Drives the running colour-filter application through its UI automation
server with nothing but Python's standard library, as a photographer would:
finds "Brilliance / Warmth" and "Sunlight" in the filter list and stacks
them, warms the photograph with the first, sets both opacities, confines the
second to the sky with a control point, undoes and redoes it with the
keyboard, saves a non-destructive TIFF into the pictures folder, drops it on
the preview to open it again, and quits. Each step is checked in a screenshot
of the window, read back here.

    drive_colorlumo.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output PICTURES [--host]

With --host the application runs for a host: the script presses "Apply"
instead of quitting once the photograph is warmer.
"""
import argparse
import importlib.util
import os
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
FIRST = WINDOW + "/BrillianceWarmthFilterSection0"
SECOND = WINDOW + "/SunlightFilterSection1"
PREVIEW = WINDOW + "/ImagePreviewOutputSection"
PHOTO = PREVIEW + "/VelImage"
HISTORY = WINDOW + "/historyList"
# Normalized points of the generated photograph.
SKY = (0.5, 0.12)
GROUND = (0.5, 0.88)
# Qt's key codes and modifiers.
KEY_Z = 0x5A
SHIFT = 0x02000000
CONTROL = 0x04000000
# The panels beside the preview and the tool bar above it.
LEFT_PANEL_WIDTH = 300
RIGHT_PANEL_WIDTH = 320
TOOLBAR_HEIGHT = 70


def load_shared_driver():
    """The PNG reader and the failure report of the shared driver of the automation server's tests."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "vel4", "uiautomation", "drive_application.py")
    found = importlib.util.spec_from_file_location("drive_application", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


shared = load_shared_driver()
read_png, check, wait_until, wait_to_rest, wait_for_photograph = (shared.read_png, shared.check, shared.wait_until,
                                                                  shared.wait_to_rest, shared.wait_for_photograph)


class Session:
    def __init__(self, url, folder):
        self.app = xmlrpc.client.ServerProxy(url)
        self.folder = folder
        self.shots = 0

    def preview(self):
        """Rows of the preview area of a new screenshot: samples every third pixel."""
        self.shots += 1
        name = "shot-%d.png" % self.shots
        check(self.app.takeScreenshot(WINDOW, name) is True, "no screenshot")
        width, height, rows = read_png(os.path.join(self.folder, name))
        return [[rows[y][x] for x in range(LEFT_PANEL_WIDTH, width - RIGHT_PANEL_WIDTH, 3)]
                for y in range(TOOLBAR_HEIGHT, height - 40, 3)]

    def photo(self):
        """The photograph as the preview shows it: a screenshot of the part its image covers."""
        self.shots += 1
        name = "photo-%d.png" % self.shots
        check(self.app.takeScreenshot(PHOTO, name) is True, "no screenshot of the photograph")
        return read_png(os.path.join(self.folder, name))

    def wait_for_photo(self, condition, what, limit=90):
        """The photograph once it shows the condition and rests."""
        return self.wait_for(condition, what, limit, self.photo)

    def wait_for(self, condition, what, limit=90, take=None):
        """The preview (or what take gives) once it shows the condition and rests: the
        engine refines a render in passes."""
        take = take or self.preview
        deadline = time.monotonic() + limit
        previous = None
        while True:
            pixels = take()
            if pixels == previous and condition(pixels):
                return pixels
            previous = pixels
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


def photo_pixels(rows):
    """The samples that belong to the photograph, not to the window's dark background."""
    return [p for row in rows for p in row if max(p) > 40]


def warmth(pixels):
    return sum(p[0] - p[2] for p in pixels) / max(1, len(pixels))


def warmth_at(shot, at, half=8):
    """Red minus blue around a normalized point of a photograph's screenshot."""
    width, height, rows = shot
    cx, cy = int(at[0] * width), int(at[1] * height)
    pixels = [rows[y][x] for y in range(max(0, cy - half), min(height, cy + half))
              for x in range(max(0, cx - half), min(width, cx + half))]
    return warmth(pixels)


def alike(shot, other):
    """Whether two screenshots of the photograph are as warm on the sky and on the ground."""
    return shot[:2] == other[:2] and all(abs(warmth_at(shot, at) - warmth_at(other, at)) < 0.5 for at in (SKY, GROUND))


def activate(app, section):
    """Folds or unfolds the filter's section, which makes it the active filter."""
    header = section.replace("FilterSection", "FilterSwitchRight")[:-1]
    check(app.mouseClick(header) is True, header + " was not clicked")


def activate_first_filter(app):
    """The first filter active: the second filter's points are not drawn over the photograph.
    Its section folds by degrees, the second one's rising into sight below it."""
    activate(app, FIRST)
    wait_to_rest(app, lambda: [app.getStringProperty(FIRST, "height"), app.getStringProperty(SECOND, "y"),
                               app.getStringProperty(WINDOW + "/contentScrollView", "contentY")],
                 "the first filter's section never rests")


def press(app, key, modifiers):
    check(app.enterKey(PREVIEW, key, modifiers) is True, "the keys were not pressed")


def set_value(app, slider, text):
    # As a person does: a click into the field selects its number, the typed one replaces it.
    field = slider + "/textInput"
    check(app.mouseClick(field) is True, slider + " was not clicked")
    wait_until(app, lambda: app.getStringProperty(field, "selectedText") == app.getStringProperty(field, "text"),
               slider + " does not select its number")
    check(app.inputText(field, text + "\n") is True, "nothing typed into " + slider)
    wait_until(app, lambda: app.getStringProperty(field, "text") == text, slider + " does not read " + text)
    # The edit ends, and becomes a step of the history, when the field loses the focus.
    check(app.mouseClick(WINDOW + "/searchField/nameInput") is True, "the search field was not clicked")
    wait_until(app, lambda: app.getStringProperty(field, "readOnly") == "true", slider + " keeps its edit open")


def add_filter(app, search, row, section):
    """Finds the filter by a search of the left panel and stacks it with its plus."""
    # A click into the field first, as a person does: a window that took a
    # dropped file is not always the active one.
    check(app.mouseClick(WINDOW + "/searchField/nameInput") is True, "the search field was not clicked")
    check(app.inputText(WINDOW + "/searchField/nameInput", search + "\n") is True, "the search was not typed")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + row), row + " is not listed")
    if app.getStringProperty(WINDOW + "/filtersSectionSwitch", "checked") != "true":
        check(app.mouseClick(WINDOW + "/filtersSectionSwitch") is True, "the filter list was not opened")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + row + "/filterAdd"), row + " has no plus")
    # The list moves while the panel opens it under the search; the plus is
    # pressed once it rests, and the stack shows one filter more.
    wait_to_rest(app, lambda: [app.getStringProperty(WINDOW + "/filters", "height"),
                               app.getStringProperty(WINDOW + "/filters", "y"),
                               app.getStringProperty(WINDOW + "/" + row, "y")], row + " never rests")
    check(not app.existsAndVisible(section), section + " is there before its filter is stacked")
    check(app.mouseClick(WINDOW + "/" + row + "/filterAdd") is True, row + " has no plus to press")
    wait_until(app, lambda: app.existsAndVisible(section), row + " was not stacked as " + section)
    check(app.mouseClick(WINDOW + "/globalSearchCloseIcon") is True, "the search was not cleared")


def units_clear_of_scroll_bar(session):
    """8. "White Balance" stacked: the "px" of its picker's radius ends left
    of the panel's scroll bar, which is drawn over the panel's right edge."""
    app = session.app
    # The file opened last may have brought a notice over the window.
    shared.answer_notice(app)
    section = WINDOW + "/WhiteBalanceFilterSection2"
    add_filter(app, "White Balance", "filterWhiteBalance", section)
    row = section + "/ColorPickerRadiusSlider"
    wait_until(app, lambda: app.existsAndVisible(row), "the white balance shows no picker radius")
    check(app.getStringProperty(row + "/_UnitsLabel", "text") == "px", "the radius is not in pixels")
    panel = WINDOW + "/contentScrollView"
    # The panel brought to its end, as with the wheel, where the new filter lies.
    end = float(app.getStringProperty(panel, "contentHeight")) - float(app.getStringProperty(panel, "height"))
    check(app.setStringProperty(panel, "contentY", str(max(0.0, end))) is True, "the panel was not scrolled")
    wait_to_rest(app, lambda: [app.getStringProperty(panel, "contentY"), app.getStringProperty(section, "height")],
                 "the panel never rests")
    shared.left_of_scroll_bar(app, session.folder, row, "the radius's units")
    check(app.getStringProperty(row + "/paramName0", "truncated") == "false", "the radius's name is cut short")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    parser.add_argument("--output", help="the pictures folder, where the file dialog saves")
    parser.add_argument("--host", action="store_true", help="a host started the application: end with Apply")
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    # A JPEG photograph brings a notice first; its button lets the window go on.
    wait_for_photograph(app)

    # 1. Two filters from the filter list.
    plain = session.wait_for(lambda rows: len(photo_pixels(rows)) > 1000, "no photograph in the preview")
    add_filter(app, "Brilliance", "filterBrillianceWarmth", FIRST)
    add_filter(app, "Sunlight", "filterSunlight", SECOND)
    check(app.existsAndVisible(FIRST), "the first filter left the stack")

    # 2. "Warmth" to its top: the preview gets warmer.
    before = warmth(photo_pixels(session.preview()))
    set_value(app, FIRST + "/globalAdjustmentsWidgetSliderwarmth", "100")
    warm = session.wait_for(lambda rows: warmth(photo_pixels(rows)) > before + 3, "the preview did not get warmer")

    if args.host:
        check(app.mouseClick(WINDOW + "/hostApplyButton") is True, "Apply was not pressed")
        print("applied")
        return

    # 3. The opacities: half of the first filter, none of the second, whose
    # section comes into view once the first one is folded.
    set_value(app, FIRST + "/globalAdjustmentsWidgetSliderbaseFill", "50")
    activate_first_filter(app)
    set_value(app, SECOND + "/globalAdjustmentsWidgetSliderbaseFill", "0")
    session.wait_for(lambda rows: warmth(photo_pixels(rows)) < warmth(photo_pixels(warm)) - 1,
                              "half the opacity did not show")
    check(app.existsAndVisible(FIRST) and app.existsAndVisible(SECOND), "the stack does not list both filters")

    # 4. A control point of the second filter on the sky: its add button, then
    # a click there. The second filter shows near the point only.
    without = session.wait_for_photo(lambda shot: True, "the photograph does not rest")
    add = SECOND + "/newLocalAdjustmentsLoader/AddEllipseCP"
    wait_until(app, lambda: app.existsAndVisible(add), "the second filter has no control points to add")
    listed = SECOND + "/newLocalAdjustmentsLoader/CPList"

    def place_point():
        check(app.mouseClick(add) is True, "the add button was not pressed")
        wait_until(app, lambda: app.getStringProperty(add + "Background", "source") != "",
                   "the add button does not show it is chosen")
        check(app.mouseClick(PHOTO, SKY[0], SKY[1]) is True, "the sky was not clicked")
        wait_until(app, lambda: app.getStringProperty(listed, "count") == "1", "the second filter lists no point")
    place_point()

    # 5. Undo and redo with the keyboard, twice: the redone point is one
    # step again, which the next undo takes away and the next redo brings
    # back, and the history lists no step more than before.
    steps = app.getStringProperty(HISTORY, "count")
    for _ in range(2):
        press(app, KEY_Z, CONTROL)
        wait_until(app, lambda: app.getStringProperty(listed, "count") == "0", "undo did not take the point away")
        press(app, KEY_Z, CONTROL | SHIFT)
        wait_until(app, lambda: app.getStringProperty(listed, "count") == "1", "redo did not bring the point back")
    check(app.getStringProperty(HISTORY, "count") == steps, "undo and redo changed the history's steps")

    activate_first_filter(app)

    def confined(shot):
        return (abs(warmth_at(shot, SKY) - warmth_at(without, SKY)) > 1
                and abs(warmth_at(shot, GROUND) - warmth_at(without, GROUND)) < 0.5)
    with_point = session.wait_for_photo(confined, "the second filter does not show near the point only")

    # 6. A non-destructive TIFF, saved through the file dialog's accept path.
    saved = shared.save_non_destructive(app, args.output)

    # 7. Every step undone, so that the stack can only come from the file,
    # then the file dropped on the preview: both filters and their opacities
    # are back, and the photograph is the saved one, the second filter
    # confined to the sky.
    for _ in range(20):
        if not app.existsAndVisible(FIRST):
            break
        press(app, KEY_Z, CONTROL)
        app.wait(200)
    check(not app.existsAndVisible(FIRST), "undo did not empty the stack")
    # The preview takes no file while the last undo still renders: dropped
    # again until it is taken.
    wait_until(app, lambda: app.mouseDropUrls(PREVIEW, [saved]) is True, "the preview does not take the saved file")
    # The steps undone since the save are edits of their own: the drop asks before it drops them.
    wait_until(app, lambda: app.existsAndVisible("PopupWindow"), "opening over the undone steps asks nothing")
    # The main button keeps the edits: the other one opens.
    check(app.getStringProperty("PopupWindow/button1", "text") == "Open without saving", "no Open without saving")
    check(app.mouseClick("PopupWindow/button1") is True, "Open without saving was not pressed")
    wait_until(app, lambda: app.existsAndVisible(FIRST) and app.existsAndVisible(SECOND),
               "the opened file does not stack both filters", 180)
    for section, opacity in ((FIRST, "50"), (SECOND, "0")):
        field = section + "/globalAdjustmentsWidgetSliderbaseFill/textInput"
        wait_until(app, lambda: app.existsAndVisible(field) and app.getStringProperty(field, "text") == opacity,
                   section + " does not have its opacity " + opacity)
    activate_first_filter(app)
    session.wait_for_photo(lambda shot: alike(shot, with_point), "the opened file does not show the saved result")
    units_clear_of_scroll_bar(session)

    errors = app.getErrors()
    check(errors == [], "unexpected errors %r" % errors)
    check(app.quit() is True, "quit was not answered")
    print("driven")


if __name__ == "__main__":
    main()
