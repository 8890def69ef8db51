#!/usr/bin/env python3
"""Drives a running application through its UI automation server for
slider-zoom.sh, with Python's standard library only: a slider dragged with
the mouse (pressed on the slider, moved across it in steps and released),
then "100% zoom" and back to "Fit zoom". It first prints "slider NAME", the
slider it drags, then for each action one line,
"drag MS", "original MS" or "fit MS": the milliseconds from the release (or
the click) to the last new preview picture, the final render (the picture
then stays for a second and a half).

    drive_in_use.py URL APPLICATION RUNS LOGS

After the last drag and the last zoom step it prints the render tasks that
finished meanwhile, as the dispatch queue logs them at debug level in the
folder LOGS: "tasks drag: KIND MS, ..." in the order they finished.

APPLICATION names the window's paths below, one of the eight filter
applications.
"""
import glob
import os
import re
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
SETTLED = 1.5

# Each application's preview picture and the slider dragged: its row in the
# right panel and its name there. The drag ends once on the value field
# beside the slider ("NAME_Label", the name without its spaces, as in
# "NAME_Slider"), once on the name left of it ("paramName0": each slider is
# the first of its list). "busy" shows the window still working, "setup" is
# what a person does first for the slider to exist.
IMAGE = "ImagePreviewOutputSection/VelImage"
APPLICATIONS = {
    # "Contrast Noise", the first slider of the noise reduction.
    "quellapp": {
        "image": IMAGE,
        "row": "sliderContrastWidget",
        "slider": "Contrast Noise",
    },
    # The tone mapping's "Exposure".
    "hdrlumo": {
        "image": "toneMappingUI/" + IMAGE,
        "row": "toneMappingUI/tonalityWidget",
        "slider": "Exposure",
        "busy": "toneMappingUI/imageProgressBarLoader/VelProgressBarPopup",
    },
    # The filter stack starts empty: "Brilliance / Warmth" is stacked from
    # the filter list first, then its first slider, "Saturation", dragged.
    "colorlumo": {
        "image": IMAGE,
        "row": "BrillianceWarmthFilterSection0/globalAdjustmentsWidgetSlidersaturation",
        "slider": "Saturation",
        "setup": lambda app: app.add_filter("Brilliance", "filterBrillianceWarmth", "BrillianceWarmthFilterSection0"),
    },
    # The black-and-white conversion's "Brightness", the first of its global adjustments.
    "silverlumo": {
        "image": IMAGE,
        "row": "globalAdjustmentsSliderglobalBrightness",
        "slider": "Brightness",
    },
    # The filter stack starts empty: "Burn Edges" is stacked by a click on
    # its name in the filter list, then its first slider, "Strength", dragged.
    "analoglumo": {
        "image": IMAGE,
        "row": "BurnEdgesFilterSection0/globalAdjustmentsWidgetSliderbeStrengthLeft",
        "slider": "Strength",
        "setup": lambda app: app.add_filter("Burn Edges", "filterBurnEdges", "BurnEdgesFilterSection0", "filterName"),
    },
    # "Brightness", the first of the global adjustments, which apply to the
    # whole photograph before any control point is placed.
    "tamberapp": {
        "image": IMAGE,
        "row": "globalAdjustmentsSliderTamberBrightness",
        "slider": "Brightness",
    },
    # "Adaptive Sharpening", the first slider of the pre-sharpening.
    "veradoreza": {
        "image": IMAGE,
        "row": "rawDovurudovorovSliderList",
        "slider": "Adaptive Sharpening",
    },
    # "Adaptive Sharpening", the slider of the output sharpening for the
    # display, the device it starts on.
    "sharpenout": {
        "image": IMAGE,
        "row": "adaptiveSharpening",
        "slider": "Adaptive Sharpening",
    },
}


FINISHED = re.compile(r"Task finished execution (\w+) \[ *Params: \[ type: (\w+) priority: (\S+).* took ([0-9.]+)s")


class Log:
    """The render tasks that the log tells of since the last mark."""

    def __init__(self, folder):
        self.folder = folder
        self.seen = {}

    def files(self):
        """The lines of each log file (the application's, its helpers')."""
        found = {}
        for name in glob.glob(os.path.join(self.folder, "*.log")):
            with open(name, errors="replace") as f:
                found[name] = f.read().splitlines()
        return found

    def mark(self):
        self.seen = {name: len(lines) for name, lines in self.files().items()}

    def tasks(self):
        # The logger writes its file at least once a second.
        time.sleep(1.2)
        found = []
        for name, lines in sorted(self.files().items()):
            for line in lines[self.seen.get(name, 0):]:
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


def settle(picture, start, before):
    """Milliseconds from start to the last change of the picture (read by
    the function picture) since it was before, once it has stayed for the
    settling time."""
    last, seen = None, before
    while last is None or time.monotonic() - last < SETTLED:
        now = picture()
        if now != seen:
            seen, last = now, time.monotonic()
        if last is None and time.monotonic() - start > 60:
            sys.exit("the picture never changed")
        time.sleep(0.005)
    return (last - start) * 1000


def quiet(picture):
    """Waits until the picture has not changed for the settling time and
    answers it."""
    seen, since = picture(), time.monotonic()
    while time.monotonic() - since < SETTLED:
        now = picture()
        if now != seen:
            seen, since = now, time.monotonic()
        time.sleep(0.01)
    return seen


class Application:
    def __init__(self, url, paths):
        self.app = xmlrpc.client.ServerProxy(url)
        self.paths = paths

    def path(self, name):
        paths = self.paths
        row = WINDOW + "/" + paths["row"] + "/"
        compact = paths["slider"].replace(" ", "")
        if name == "slider":
            return row + compact + "_Slider"
        if name == "right":
            return row + compact + "_Label"
        if name == "left":
            return row + "paramName0"
        return WINDOW + "/" + paths[name]

    def shown(self, name):
        return self.app.existsAndVisible(WINDOW + "/" + name)

    def add_filter(self, search, row, section, button="filterAdd"):
        """Finds the filter by a search of the left panel and stacks it with
        the row's plus (or a click on its name), as a person does."""
        wait_for(lambda: self.shown("searchField/nameInput"), "the search field")
        self.app.inputText(WINDOW + "/searchField/nameInput", search + "\n")
        wait_for(lambda: self.shown(row), row + " listed")
        if self.app.getStringProperty(WINDOW + "/filtersSectionSwitch", "checked") != "true":
            self.app.mouseClick(WINDOW + "/filtersSectionSwitch")
        target = row + "/" + button
        wait_for(lambda: self.shown(target), row + "'s " + button)
        # The list moves while the panel opens it under the search: the
        # click comes once the row rests.
        seen = [None]

        def rests():
            now = [self.app.getStringProperty(WINDOW + "/filters", "height"),
                   self.app.getStringProperty(WINDOW + "/filters", "y"),
                   self.app.getStringProperty(WINDOW + "/" + row, "y")]
            still, seen[0] = now == seen[0], now
            time.sleep(0.1)
            return still

        wait_for(rests, row + " at rest")
        self.app.mouseClick(WINDOW + "/" + target)
        wait_for(lambda: self.shown(section), section + " stacked")
        self.app.mouseClick(WINDOW + "/globalSearchCloseIcon")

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

    def drag(self, towards):
        before = self.source()
        self.app.mouseBeginDrag(self.path("slider"))
        self.app.mouseEndDrag(self.path(towards))
        return settle(self.source, time.monotonic(), before)

    def click(self, name):
        before = self.source()
        start = time.monotonic()
        self.app.mouseClick(WINDOW + "/" + name)
        return settle(self.source, start, before)


def main():
    url, name, runs, log = sys.argv[1], sys.argv[2], int(sys.argv[3]), Log(sys.argv[4])
    paths = APPLICATIONS[name]
    app = Application(url, paths)
    if "setup" in paths:
        wait_for(lambda: app.source() != "" and not app.busy(), "the window with its preview")
        paths["setup"](app)
    wait_for(app.ready, "the window with its preview")
    print("slider " + paths["slider"])
    quiet(app.source)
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
