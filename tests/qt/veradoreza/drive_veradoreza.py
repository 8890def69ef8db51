#!/usr/bin/env python3
"""Drives the running pre-sharpening application through its UI automation
server with nothing but Python's standard library, as a photographer would:
waits for the TIFF photograph, answers the notice, checks the tool bar and
the right panel (which offers no Save Preset), looks at the preview in the
sharpened image, the effect overlay and the effect mask, chooses "HighISO"
and the strongest sharpening,
places a control point, saves a non-destructive TIFF, opens another
photograph and then the saved file, switches the method to the colour
ranges and back, resets both sections, opens the other photograph while the
mask shows, and quits.

    drive_veradoreza.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --second JPEG --output PICTURES
"""
import argparse
import os
import sys
import xmlrpc.client

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import (Screenshots, check, on_photograph, open_dropped,  # noqa: E402
                               save_non_destructive, wait_for_photograph, wait_until)

WINDOW = "ApplicationWindow"
IMAGE = WINDOW + "/ImagePreviewOutputSection/VelImage"
POINTS = WINDOW + "/localAdjustmentsSelector/newLocalAdjustmentsLoader/CPList"
# Where the point goes, on the face of the generated photograph, as fractions of it.
FACE = (0.59, 0.58)
# The width of the right panel beside the preview, and the tool bar above it.
PANEL_WIDTH = 280
TOOLBAR_HEIGHT = 70
# Qt's key codes and modifiers.
KEY_Z = 0x5A
SHIFT = 0x02000000
CONTROL = 0x04000000
# Patches of the chart in the generated photograph, as sRGB.
PATCHES = {"yellow": (228, 196, 26), "blue": (56, 61, 150), "green": (72, 149, 74), "orange": (214, 127, 45)}




def preview_area(width, height, rows):
    """The pixels of the preview area of a screenshot, as a list."""
    return [rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 3) for x in range(10, width - PANEL_WIDTH, 3)]


class Session:
    def __init__(self, url, folder):
        self.app = xmlrpc.client.ServerProxy(url)
        self.shots = Screenshots(self.app, folder)

    def preview(self):
        return preview_area(*self.shots.take())

    def wait_for(self, condition, what, limit=90):
        return self.shots.wait_for(preview_area, condition, what, limit)


def near(pixel, colour, tolerance=28):
    return all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3))


def red(pixel):
    return pixel[0] > 200 and pixel[1] < 70 and pixel[2] < 70


def grey(pixel):
    return abs(pixel[0] - pixel[1]) <= 10 and abs(pixel[1] - pixel[2]) <= 10


def edge_energy(pixels):
    """The differences between neighbouring samples: how crisp the preview's edges are."""
    return sum(abs(a[1] - b[1]) for a, b in zip(pixels, pixels[1:]))


def choose_method(app, entry):
    """Opens the method drop-down and clicks the entry; passing over it first applies nothing."""
    check(app.mouseClick(WINDOW + "/methodTypeDropDown") is True, "the method list did not open")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + entry), entry + " is not listed")
    check(app.mouseClick(WINDOW + "/" + entry) is True, entry + " was not clicked")
    wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/" + entry), "the method list stayed open")


def scroll_panel(app, to_end):
    """The right panel's content scrolled to its end or back to its top, as with the wheel."""
    panel = WINDOW + "/contentScrollView"
    end = max(0.0, float(app.getStringProperty(panel, "contentHeight")) - float(app.getStringProperty(panel, "height")))
    target = end if to_end else 0.0
    check(app.setStringProperty(panel, "contentY", str(target)) is True, "the panel was not scrolled")
    wait_until(app, lambda: abs(float(app.getStringProperty(panel, "contentY")) - target) < 1, "the panel did not stay")


def click_in_sight(app, item, at_end, what):
    """The panel scrolled to the end where the item lies, as with the wheel, then a click on it.

    The panel may still grow or settle after the scroll: it is scrolled again
    until the item is in sight."""
    def pressed():
        scroll_panel(app, at_end)
        try:
            return app.mouseClick(item) is True
        except xmlrpc.client.Fault as fault:
            check(fault.faultCode == 5, what + " was not pressed: " + str(fault))
            # The server also keeps the refused press among its faults: only
            # that one is expected here.
            others = [error for error in app.getErrors() if "its centre is clipped out of sight" not in error]
            check(others == [], "unexpected errors %r" % others)
            return False

    wait_until(app, pressed, what + " stays out of sight")


def control_point_bar_whole(app):
    """The control points' bar is as high as the manager it shows, and the
    column around it as high as the bar and the opacity above it: none of
    them keeps a height from before the manager was made."""
    column = WINDOW + "/controlPointsColumn"
    selector = column + "/localAdjustmentsSelector"
    manager = selector + "/newLocalAdjustmentsLoader/cpManagerSection"

    def heights():
        values = {name: float(app.getStringProperty(path, "height"))
                  for name, path in (("column", column), ("bar", selector), ("manager", manager))}
        values["bar bottom"] = float(app.getStringProperty(selector, "y")) + values["bar"]
        return values

    def whole():
        h = heights()
        return h["manager"] > 0 and h["bar"] >= h["manager"] and h["column"] >= h["bar bottom"]

    wait_until(app, whole, lambda: "the control points' bar is cut: %r" % heights(), 20)


def place_point(app):
    """The add button of the control points at the panel's foot, then a click on the face."""
    add = WINDOW + "/localAdjustmentsSelector/newLocalAdjustmentsLoader/AddEllipseCP"
    wait_until(app, lambda: app.existsAndVisible(add), "no control point to add")
    click_in_sight(app, add, True, "the add button")
    wait_until(app, lambda: app.getStringProperty(add + "Background", "source") != "",
               "the add button does not show it is chosen")
    x, y = on_photograph(app, IMAGE, FACE)
    check(app.mouseClick(IMAGE, x, y) is True, "the face was not clicked")
    wait_until(app, lambda: app.getStringProperty(POINTS, "count") == "1", "no point is listed")


def delete_and_undo(app):
    """A control line beside the point, then the point deleted by its button
    and brought back by Ctrl+Z, the deletion redone by Ctrl+Shift+Z and
    undone again: the rows of the list change kind under the preview's
    widgets. One more Ctrl+Z takes the line away, and the point is left."""
    manager = WINDOW + "/localAdjustmentsSelector/newLocalAdjustmentsLoader"
    add = manager + "/AddLP"
    wait_until(app, lambda: app.existsAndVisible(add), "no control line to add")
    click_in_sight(app, add, True, "the add button of the lines")
    x, y = on_photograph(app, IMAGE, (0.3, 0.3))
    check(app.mouseClick(IMAGE, x, y) is True, "the photograph was not clicked")
    wait_until(app, lambda: app.getStringProperty(POINTS, "count") == "2", "no line is listed")
    click_in_sight(app, manager + "/CPListItem0", True, "the point's row")
    click_in_sight(app, manager + "/CPRemove", True, "the Delete button")
    wait_until(app, lambda: app.existsAndVisible("PopupWindow") or app.getStringProperty(POINTS, "count") == "1",
               "Delete neither asked nor deleted")
    if app.existsAndVisible("PopupWindow"):
        check(app.mouseClick("PopupWindow/button0") is True, "the question was not answered")
    wait_until(app, lambda: app.getStringProperty(POINTS, "count") == "1", "the point stays listed")
    for keys, count, what in ((CONTROL, "2", "undo did not bring the point back"),
                              (CONTROL | SHIFT, "1", "redo did not delete the point again"),
                              (CONTROL, "2", "undo did not bring the point back again"),
                              (CONTROL, "1", "undo did not take the line away")):
        check(app.enterKey(IMAGE, KEY_Z, keys) is True, "the keys were not pressed")
        wait_until(app, lambda: app.getStringProperty(POINTS, "count") == count, what)
    shown = [name for name in ("ControlPointItem0", "ControlLineItem0", "ControlLineItem1")
             if app.existsAndVisible(WINDOW + "/ImagePreviewOutputSection/" + name)]
    check(shown == ["ControlPointItem0"], "the preview shows %r for the point left" % shown)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    parser.add_argument("--second", required=True, help="a second photograph, a JPEG")
    parser.add_argument("--output", required=True, help="the pictures folder, where the file dialog saves")
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    # A JPEG or TIFF photograph brings a notice first; its button lets the window go on.
    wait_for_photograph(app)

    # The right panel may come after the first pictures.
    for name in ("modeButtonComboBox", "rawDovurudovorovSwitch", "rawDovurudovorovSliderList",
                 "rawDovurudovorovImageQuality", "selectiveSharpeningSwitch", "methodTypeDropDown",
                 "sliderOpacityWidget", "localAdjustmentsSelector"):
        wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + name), name + " is not shown")
    check(not app.existsAndVisible(WINDOW + "/colorRangesEditor"), "the colour ranges show beside the control points")
    # No Save Preset, and no empty row where it would be: the application
    # lists no presets in which a saved one could be found again.
    check(not app.existsAndVisible(WINDOW + "/savePresetButton"), "Save Preset is offered")
    column = WINDOW + "/parentContentScrollView"
    panel = WINDOW + "/contentScrollView"
    foot = float(app.getStringProperty(panel, "y")) + float(app.getStringProperty(panel, "height"))
    check(abs(foot - float(app.getStringProperty(column, "height"))) < 1,
          "the panel's content ends at %g, above its foot at %s" % (foot, app.getStringProperty(column, "height")))
    check(app.getStringProperty(WINDOW + "/modeButton", "labelText") == "IMG", "the mode is not the sharpened image")
    control_point_bar_whole(app)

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

    # 1. "HighISO"; 2. "Adaptive Sharpening" from 50 to 100: the edges of the preview gain contrast.
    quality = WINDOW + "/rawDovurudovorovImageQualityVelRadioButtonRow1"
    click_in_sight(app, quality, False, "HighISO")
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

    # The sharpening at 100 again after the resets, then its preview.
    check(app.inputText(strength, "100\n") is True, "the sharpening was not typed")
    strongest = edge_energy(session.wait_for(lambda px: edge_energy(px) > 1.03 * before, "no preview"))

    # 3. A control point on the face: "Opacity" drops to 0, and the
    # sharpening leaves the rest of the photograph.
    opacity = WINDOW + "/sliderOpacityWidget/textInput"
    check(app.getStringProperty(opacity, "text") == "100", "the opacity does not start at 100")
    place_point(app)
    wait_until(app, lambda: app.getStringProperty(opacity, "text") == "0", "the first point left the opacity at " +
               app.getStringProperty(opacity, "text"))
    session.wait_for(lambda px: edge_energy(px) < 0.97 * strongest, "the sharpening stayed beside the point")
    delete_and_undo(app)
    wait_until(app, lambda: app.getStringProperty(opacity, "text") == "0", "undo left the opacity at " +
               app.getStringProperty(opacity, "text"))

    # 4. A non-destructive TIFF, saved through the file dialog's accept path.
    saved = save_non_destructive(app, args.output)

    # Another photograph starts over: no point, the opacity and the sharpening at their defaults.
    open_dropped(app, args.second, lambda: app.getStringProperty(POINTS, "count") == "0")
    wait_until(app, lambda: app.getStringProperty(opacity, "text") == "100",
               "the next photograph kept the opacity at " + app.getStringProperty(opacity, "text"))
    check(app.getStringProperty(strength, "text") == "50", "the next photograph kept the sharpening")
    # The saved file brings its sharpening, its point and their opacity back.
    open_dropped(app, saved, lambda: app.getStringProperty(POINTS, "count") == "1")
    wait_until(app, lambda: app.getStringProperty(strength, "text") == "100",
               "the saved file opened with the sharpening at " + app.getStringProperty(strength, "text"))
    check(app.getStringProperty(opacity, "text") == "0", "the saved file lost the opacity")


    # A second photograph dropped on the preview while the mask shows opens as the sharpened image.
    scroll_panel(app, False)
    check(app.mouseClick(WINDOW + "/displayModeCheckBox1") is True, "the mask was not chosen")
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/modeButton", "labelText") != "IMG", "no mask")
    open_dropped(app, args.second, lambda: app.getStringProperty(WINDOW + "/modeButton", "labelText") == "IMG")

    errors = app.getErrors()
    check(errors == [], "unexpected errors %r" % errors)
    check(app.quit() is True, "quit was not answered")
    print("driven")


if __name__ == "__main__":
    main()
