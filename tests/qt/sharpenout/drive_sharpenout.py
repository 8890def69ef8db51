#!/usr/bin/env python3
"""Drives a running sharpenout, started on a photograph of 300 ppi, through
its UI automation server with nothing but Python's standard library, as a
person would: the inkjet device and its settings, the output strength typed
into its field, the soft proof with its ruler, a screenshot, and the image
saved through the file dialog. Quits the application.

    drive_sharpenout.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --output PICTURES_DIR
"""
import argparse
import os
import sys
import xmlrpc.client

# The reader of PNG files and the checks of the automation server's own driver.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import WINDOW, check, read_png, wait_for_finished, wait_until  # noqa: E402

KEY_A = 0x41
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

    # 4. Saved through the file dialog's accept path.
    dialog = WINDOW + "/FileDialog"
    app.invokeMethod(dialog, "saveImage", [])
    app.invokeMethod(dialog, "accept", [])

    def saved():
        return [f for f in os.listdir(args.output) if os.path.getsize(os.path.join(args.output, f))]

    wait_until(app, lambda: saved(), "the saved file")
    errors = app.getErrors()
    check(not errors, "no faults: " + repr(errors))
    print("driven")


if __name__ == "__main__":
    main()
