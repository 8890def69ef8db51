#!/usr/bin/env python3
"""Drives a running sharpenout, started on a photograph of 300 ppi, through
its UI automation server with nothing but Python's standard library, as a
person would: the inkjet device and its settings, the output strength typed
into its field, the soft proof with its ruler, a screenshot, a control point
placed by "Add Control Point" and a click on the photograph, whose sliders
the panel then shows whole, and the image saved through the file dialog.
Quits the application.

    drive_sharpenout.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output PICTURES_DIR
"""
import argparse
import os
import sys
import xmlrpc.client

# The reader of PNG files and the checks of the automation server's own driver.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import (WINDOW, check, on_photograph, read_png, wait_for_finished,  # noqa: E402
                               wait_to_rest, wait_until)

KEY_A = 0x41
KEY_Z = 0x5A
CONTROL = 0x04000000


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

    def made_prop(path, name):
        """The property, or "" while the item is not made yet."""
        try:
            return prop(path, name)
        except xmlrpc.client.Fault:
            return ""

    # The window on the photograph: the three sections and the print size.
    wait_for_finished(app)
    wait_until(app, lambda: shown("deviceTypeCombobox"), "the output settings")
    for name in ("outputSharpeningSwitch", "creativeSharpeningSwitch", "selectiveSharpeningSwitch"):
        wait_until(app, lambda: shown(name), name)
    wait_until(app, lambda: "118ppcm" in made_prop("BottomPanelLabelWithTooltipMeasurement", "text"), "the print size")
    print("print size: " + prop("BottomPanelLabelWithTooltipMeasurement", "text"))
    # The looks before the bottom panel was made are not faults of the application.
    app.getErrors()

    # 1. "Inkjet": its viewing distance, paper and printer resolution appear.
    check(not shown("paperType"), "the display offers no paper")
    app.mouseClick(WINDOW + "/deviceTypeCombobox")
    wait_until(app, lambda: shown("item_Inkjet"), "the list of devices")
    app.mouseClick(WINDOW + "/item_Inkjet")
    wait_until(app, lambda: shown("viewDistance") and shown("paperType") and shown("printerResolution"),
             "the inkjet's settings")
    check(not shown("adaptiveSharpening"), "adaptive sharpening is the display's own")

    # 2. The output strength typed into its field.
    field = WINDOW + "/creativeSharpening/OutputSharpeningStrength_Label"

    def strength():
        return float(prop("creativeSharpening/OutputSharpeningStrength_Slider", "value"))

    app.mouseClick(field)
    app.enterKey(field, KEY_A, CONTROL)
    app.inputText(field, "180\n")
    wait_until(app, lambda: abs(strength() - 180) < 0.5, "the strength (%s)" % strength())

    # 3. The soft proof from the tool bar's mode menu: the ruler appears.
    check(not shown("ruler"), "no ruler before the soft proof")
    app.mouseClick(WINDOW + "/modeButtonComboBox")
    wait_until(app, lambda: shown("modeNameSharpening Soft Proof"), "the mode menu")
    app.mouseClick(WINDOW + "/modeNameSharpening Soft Proof")
    wait_until(app, lambda: shown("ruler"), "the ruler")
    label = prop("scaleTextLabelRuler", "text")
    print("ruler: " + label)
    check(label.endswith(" cm"), "the ruler's length is in centimetres: " + label)
    app.takeScreenshot(WINDOW, "softproof.png")
    width, height, rows = read_png(os.path.join(args.folder, "softproof.png"))
    check(width > 0 and height > 0, "the screenshot reads back")

    # 4. A control point: "Add Control Point" at the panel's foot, then a
    # click on the photograph. The section grows to show the point's sliders.
    add = WINDOW + "/newLocalAdjustmentsLoader/AddEllipseCP"
    wait_until(app, lambda: app.existsAndVisible(add), "no control point to add")
    bring_into_sight(app, add, "Add Control Point")
    image = WINDOW + "/ImagePreviewOutputSection/VelImage"
    x, y = on_photograph(app, image, (0.4, 0.5))
    check(app.mouseClick(image, x, y) is True, "the photograph was not clicked")
    wait_until(app, lambda: prop("newLocalAdjustmentsLoader/CPList", "count") == "1", "no point is listed")
    column = "conrolPointsParametersColumn"
    bar = column + "/localAdjustmentsPages"
    manager = column + "/newLocalAdjustmentsLoader/cpManagerSection"

    def heights():
        values = {name: float(prop(path, "height")) for name, path in (("column", column), ("bar", bar),
                                                                        ("manager", manager))}
        values["bar bottom"] = float(prop(bar, "y")) + values["bar"]
        return values

    def whole():
        h = heights()
        return h["bar"] >= h["manager"] > 0 and h["column"] >= h["bar bottom"]

    wait_until(app, lambda: whole() and shown(manager + "/cpParamsSection"),
               lambda: "the point's sliders are cut: %r" % heights(), 20)
    check(heights()["manager"] > 300, "the point's sliders are not shown: %r" % heights())
    bring_into_sight(app, WINDOW + "/" + manager + "/cpParamsSection/Focus_Slider", "the point's Focus")
    app.takeScreenshot(WINDOW, "control-point.png")

    # The point deleted by its button (after the question, where one is
    # asked) and brought back by Ctrl+Z on the photograph.
    listed = "newLocalAdjustmentsLoader/CPList"
    remove = WINDOW + "/" + manager + "/CPRemove"
    bring_into_sight(app, remove, "the point's Delete button")
    wait_until(app, lambda: app.existsAndVisible("PopupWindow") or prop(listed, "count") == "0",
               "Delete neither asked nor deleted")
    if app.existsAndVisible("PopupWindow"):
        check(app.mouseClick("PopupWindow/button0") is True, "the question was not answered")
    wait_until(app, lambda: prop(listed, "count") == "0", "the point stays listed")
    check(app.enterKey(image, KEY_Z, CONTROL) is True, "Ctrl+Z was not pressed")
    wait_until(app, lambda: prop(listed, "count") == "1", "undo did not bring the point back")

    # 5. Saved through the file dialog's accept path.
    dialog = WINDOW + "/FileDialog"
    app.invokeMethod(dialog, "saveImage", [])
    app.invokeMethod(dialog, "accept", [])

    def saved():
        return [f for f in os.listdir(args.output) if os.path.getsize(os.path.join(args.output, f))]

    wait_until(app, lambda: saved(), "the saved file")
    errors = app.getErrors()
    check(not errors, "no faults: " + repr(errors))
    print("driven")


def bring_into_sight(app, item, what):
    """A press on the item once it is in sight: while it lies below the
    panel's fold, a click on the scroll bar's track near its end scrolls the
    panel a page further, as a person does."""
    bar = WINDOW + "/RightPanelScrollBar"
    wait_to_rest(app, lambda: app.getStringProperty(item, "y"), what + " keeps moving")
    for _ in range(20):
        try:
            check(app.mouseClick(item) is True, what + " was not clicked")
            return
        except xmlrpc.client.Fault as fault:
            check(fault.faultCode == 5, what + " cannot be clicked: " + str(fault))
            # The refused click is the fold's, not the application's.
            app.getErrors()
            check(app.mouseClick(bar, 0.5, 0.98) is True, "the scroll bar was not clicked")
            app.wait(300)
    check(False, what + " stays out of sight")


if __name__ == "__main__":
    main()
