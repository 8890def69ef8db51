#!/usr/bin/env python3
"""Drives a running application through its UI automation server for
slider-zoom.sh, with Python's standard library only: a slider dragged with
the mouse (pressed on the slider, moved across it in steps and released),
then "100% zoom" and back to "Fit zoom". For each action it prints one line,
"drag MS", "original MS" or "fit MS": the milliseconds from the release (or
the click) to the last new preview picture, the final render (the picture
then stays for a second and a half).

    drive_in_use.py URL APPLICATION RUNS LOGS

After the last drag and the last zoom step it prints the render tasks that
finished meanwhile, as the dispatch queue logs them at debug level in the
folder LOGS: "tasks drag: KIND MS, ..." in the order they finished.

APPLICATION names the window's paths below (quellapp, hdrlumo, or one of the
other single-image applications).
"""
import glob
import os
import re
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
SETTLED = 1.5

# The preview picture, what shows the window ready, and the slider with two
# items beside it that the drag ends on (once to the right, once to the left).
APPLICATIONS = {
    "quellapp": {
        "image": "ImagePreviewOutputSection/VelImage",
        "slider": "sliderContrastWidget/ContrastNoise_Slider",
        "right": "sliderContrastWidget/ContrastNoise_Label",
        "left": "sliderContrastWidget/paramName0",
    },
    "hdrlumo": {
        "image": "toneMappingUI/ImagePreviewOutputSection/VelImage",
        "slider": "toneMappingUI/tonalityWidget/Exposure_Slider",
        "right": "toneMappingUI/tonalityWidget/Exposure_Label",
        "left": "toneMappingUI/tonalityWidget/paramName0",
        "busy": "toneMappingUI/imageProgressBarLoader/VelProgressBarPopup",
    },
}


FINISHED = re.compile(r"Task finished execution (\w+) \[ *Params: \[ type: (\w+) priority: (\S+).* took ([0-9.]+)s")


class Log:
    """The render tasks that the log tells of since the last mark."""

    def __init__(self, folder):
        self.folder = folder
        self.seen = 0

    def lines(self):
        text = []
        for name in sorted(glob.glob(os.path.join(self.folder, "*.log"))):
            with open(name, errors="replace") as f:
                text.extend(f.read().splitlines())
        return text

    def mark(self):
        self.seen = len(self.lines())

    def tasks(self):
        # The logger writes its file at least once a second.
        time.sleep(1.2)
        found = []
        for line in self.lines()[self.seen:]:
            match = FINISHED.search(line)
            if match:
                kind, image, priority, seconds = match.groups()
                found.append("%s %s %s %d" % (kind, image, priority, round(float(seconds) * 1000)))
        return ", ".join(found)


def wait_for(condition, what, seconds=300):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.02)
    sys.exit("timed out waiting for " + what)


class Application:
    def __init__(self, url, paths):
        self.app = xmlrpc.client.ServerProxy(url)
        self.paths = paths

    def path(self, name):
        return WINDOW + "/" + self.paths[name]

    def source(self):
        # The picture's item is made again while a page is built.
        try:
            return self.app.getStringProperty(self.path("image"), "source")
        except xmlrpc.client.Fault:
            return ""

    def busy(self):
        return "busy" in self.paths and self.app.existsAndVisible(self.path("busy"))

    def ready(self):
        return (self.app.existsAndVisible(self.path("slider")) and not self.busy()
                and self.source() != "")

    def settle(self, start, before):
        """Milliseconds from start to the last change of the picture."""
        last, source = None, before
        while last is None or time.monotonic() - last < SETTLED:
            now = self.source()
            if now != source:
                source, last = now, time.monotonic()
            if last is None and time.monotonic() - start > 60:
                sys.exit("the preview never changed")
            time.sleep(0.005)
        return (last - start) * 1000

    def quiet(self):
        """Waits until the picture has not changed for the settling time."""
        source, since = self.source(), time.monotonic()
        while time.monotonic() - since < SETTLED:
            now = self.source()
            if now != source:
                source, since = now, time.monotonic()
            time.sleep(0.01)

    def drag(self, towards):
        before = self.source()
        self.app.mouseBeginDrag(self.path("slider"))
        self.app.mouseEndDrag(self.path(towards))
        return self.settle(time.monotonic(), before)

    def click(self, name):
        before = self.source()
        start = time.monotonic()
        self.app.mouseClick(WINDOW + "/" + name)
        return self.settle(start, before)


def main():
    url, name, runs, log = sys.argv[1], sys.argv[2], int(sys.argv[3]), Log(sys.argv[4])
    app = Application(url, APPLICATIONS[name])
    wait_for(app.ready, "the window with its preview")
    app.quiet()
    for run in range(runs):
        log.mark()
        print("drag %.1f" % app.drag("right" if run % 2 == 0 else "left"))
        sys.stdout.flush()
    print("tasks drag: " + log.tasks())
    for run in range(runs):
        log.mark()
        print("original %.1f" % app.click("original_zoom_button"))
        original = log.tasks()
        log.mark()
        print("fit %.1f" % app.click("fit_mode_button"))
        sys.stdout.flush()
    print("tasks 100% zoom: " + original)
    print("tasks fit zoom: " + log.tasks())


if __name__ == "__main__":
    main()
