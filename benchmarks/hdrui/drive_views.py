#!/usr/bin/env python3
"""Drives a running hdrlumo through its UI automation server for
hdrlumo-views.sh, with Python's standard library only.

    drive_views.py URL tonality RUNS   the tone-mapping page's "Tonality"
        Exposure set RUNS times through its value field; prints, per move,
        the milliseconds from the typed value to the last new preview picture
        (the final render: the picture then stays for a second and a half)
    drive_views.py URL merge           "Create HDR" on the merge page; returns
        once the tone-mapping page shows the merged image
"""
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
KEY_A = 0x41
CONTROL = 0x04000000
SETTLED = 1.5


def wait_for(condition, what, seconds=600):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.01)
    sys.exit("timed out waiting for " + what)


def main():
    app = xmlrpc.client.ServerProxy(sys.argv[1])

    def prop(path, name):
        return app.getStringProperty(WINDOW + "/" + path, name)

    def shown(path):
        return app.existsAndVisible(WINDOW + "/" + path)

    def busy():
        return shown("toneMappingUI/imageProgressBarLoader/VelProgressBarPopup")

    if sys.argv[2] == "merge":
        wait_for(lambda: shown("mergeUI/createHdrBtn"), "the merge page")
        # A click while the page still takes in the brackets is not taken:
        # clicked again until the tone-mapping page comes.
        for _ in range(60):
            app.mouseClick(WINDOW + "/mergeUI/createHdrBtn")
            end = time.monotonic() + 10
            while time.monotonic() < end and prop("hdrPages", "currentIndex") != "1":
                time.sleep(0.05)
            if prop("hdrPages", "currentIndex") == "1":
                break
        wait_for(lambda: prop("hdrPages", "currentIndex") == "1" and not busy()
                 and prop("toneMappingUI/ImagePreviewOutputSection/VelImage", "source") != "", "the merged image")
        return

    runs = int(sys.argv[3])
    slider = "toneMappingUI/tonalityWidget/Exposure_Slider"
    field = WINDOW + "/toneMappingUI/tonalityWidget/Exposure_Label"
    wait_for(lambda: shown(slider) and not busy() and prop("toneMappingUI/ImagePreviewOutputSection/VelImage", "source") != "",
             "the tone-mapping page")
    # Tone compression folded away, so that the tonality sliders come into view.
    app.mouseClick(WINDOW + "/toneMappingUI/toneCompressionSwitch")
    wait_for(lambda: prop("toneMappingUI/toneCompressionSwitch", "checked") == "false", "the folded section")
    for run in range(runs):
        value = "1" if run % 2 == 0 else "-1"
        app.mouseClick(field)
        app.enterKey(field, KEY_A, CONTROL)
        before = prop("toneMappingUI/ImagePreviewOutputSection/VelImage", "source")
        start = time.monotonic()
        app.inputText(field, value + "\n")
        last = None
        source = before
        while last is None or time.monotonic() - last < SETTLED:
            now = prop("toneMappingUI/ImagePreviewOutputSection/VelImage", "source")
            if now != source:
                source = now
                last = time.monotonic()
            if last is None and time.monotonic() - start > 60:
                sys.exit("the preview never changed")
        print("%.1f" % ((last - start) * 1000))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
