#!/usr/bin/env python3
"""Drives a running application, started on a JPEG photograph, as a new
user looks around it: through its UI automation server (clicks), the X
server (the pointer moved and keys pressed with xdotool) and screenshots
read back as PNG. At the default window size and then at the smallest,
the steps:

- help: the Help menu offers "Open Instant Help" only in the application
  that has instant help, and there the entry opens and closes it;
- bottom: the non-destructive box of a JPEG is drawn faded with its text,
  and the pointer over it tells why it cannot be ticked; a TIFF dropped on
  the preview makes both bright and the box clickable;
- notes: an empty first screen says what to do: the colour-filter
  application's right panel before a filter is stacked, and the presets'
  favourites and recently-used lists while they are empty;
- lists: every drop-down of the window opened by a click: the text of the
  closed box ends left of its arrow, each row of the open list ends inside
  the list, and a text cut short (in the box or in a row) shows whole in a
  tool tip while the pointer rests on it; the tip of a box stands beside it
  in its row, over neither the box nor the controls above and below. The open lists' screenshots are
  kept ("plainsight-APP-SIZE-BOX.png").

    drive_plainsight.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --app NAME --pid PID
                        --tiff FILE [--steps help,bottom,notes,lists]
"""
import argparse
import os
import re
import subprocess
import sys
import time
import xmlrpc.client

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
for folder in (("vel4", "uiautomation"), ("keepingwork",), ("variantapps",)):
    sys.path.insert(0, os.path.join(HERE, "..", *folder))
from drive_application import (answer_notice, check, locate, open_dropped, quit_quietly, read_png,  # noqa: E402
                               wait_for_photograph, wait_until)
from drive_keeping import Desktop, stack_filter  # noqa: E402
from drive_variant import in_sight  # noqa: E402

WINDOW = "ApplicationWindow"
# The sizes the window is looked at in: the smallest, then the default, at
# which the document is changed last (a filter stacked, a TIFF opened).
SIZES = (("smallest", 800, 600), ("default", 1280, 800))
# The arrow at the right of a closed drop-down (Geometry.dropDownList.arrowSize).
ARROW = 14
# Below this contrast of its edge against its inside, the unticked
# non-destructive box is drawn faded (at its disabled opacity).
FADED_BOX = 25
# The application with instant help.
INSTANT_HELP = "analoglumo"
# The applications whose left panel lists presets.
WITH_PRESETS = ("hdrlumo", "sharpenout", "colorlumo", "silverlumo", "analoglumo", "tamberapp")

# The drop-downs of each window, in the order a person meets them: the
# box, and the section switches that bring it into view when it is folded
# away. Steps before a box ("choose") pick an entry of another box first.
LISTS = {
    "hdrlumo": [("finishingSwitch", "vignetteDropDown"), ("finishingSwitch", "lacDropDown")],
    "sharpenout": [(None, "deviceTypeCombobox"), ("choose", ("deviceTypeCombobox", "item_Inkjet")),
                   (None, "viewDistanceCombobox"), (None, "paperTypeCombobox"),
                   (None, "printerResolutionCombobox"), ("selectiveSharpeningSwitch", "methodTypeDropDown")],
    "quellapp": [(None, "measureMethodDropDown"), (None, "methodTypeDropDown")],
    "veradoreza": [(None, "methodTypeDropDown")],
    "silverlumo": [("finishingAdjustmentsSwitch", "toningSwitch/dropDown"),
                   ("finishingAdjustmentsSwitch", "vignetteSwitch/dropDown"),
                   ("finishingAdjustmentsSwitch", "burnEdgesSwitch/dropDown"),
                   ("finishingAdjustmentsSwitch", "imageBordersSwitch/dropDown"),
                   ("filmTypesSwitch", "filmTypesWidget/dropDown"), ("realGrainSwitch", "realGrainWidget/dropDown")],
    "colorlumo": [],
    "analoglumo": [],
    "tamberapp": [],
}
# The applications whose tool bar has the display-mode menu.
WITH_MODES = ("sharpenout", "quellapp", "veradoreza")


class Session:
    def __init__(self, args):
        self.app = xmlrpc.client.ServerProxy(args.url)
        self.desktop = Desktop(args.pid, None)
        self.name, self.shots, self.tiff = args.app, args.folder, args.tiff
        self.size = SIZES[0][0]
        self.taken = 0

    def shot(self, item, name=None):
        """A screenshot of the item, read back."""
        self.taken += 1
        name = name or "look-%d.png" % self.taken
        check(self.app.takeScreenshot(item, name) is True, "no screenshot of " + item)
        return read_png(os.path.join(self.shots, name))

    def last(self):
        """Whether the window is at the last of its sizes: what changes the
        document (a stacked filter, another photograph) waits until then."""
        return self.size == SIZES[-1][0]

    def keep(self, what):
        """A screenshot of the window kept for a look at it."""
        self.shot(WINDOW, "plainsight-%s-%s-%s.png" % (self.name, self.size, what))

    def where(self, item):
        """Where the item lies in the window (its left and top), found in a
        screenshot of the window; the window and the item are taken until
        the item's picture is found, the window being still."""
        deadline = time.monotonic() + 60
        while True:
            window = self.shot(WINDOW)
            part = self.shot(item)
            found = locate(window, part) if window == self.shot(WINDOW) else None
            if found is not None:
                return found
            check(time.monotonic() < deadline, item + " is not found in the window's screenshot")
            self.app.wait(300)

    def point_at(self, item, x, y):
        """The pointer moved through the X server onto the point (x, y), in
        pixels from the item's top left corner."""
        left, top = self.where(item)
        x0, y0 = self.origin()
        move_pointer(x0 + left + int(x), y0 + top + int(y))

    def point_away(self):
        """The pointer out of the way: at the window's top left corner, on the menu bar's edge."""
        x0, y0 = self.origin()
        move_pointer(x0 + 400, y0 + 2)

    def origin(self):
        """Where the window's top left corner lies on the screen."""
        out = subprocess.run(["xdotool", "getwindowgeometry", self.desktop.window()], capture_output=True,
                             text=True, check=True).stdout
        origin = re.search(r"Position:\s*(-?\d+),(-?\d+)", out)
        check(origin, "the window has no position: " + out)
        return int(origin[1]), int(origin[2])

    def tip_shows(self, text, what):
        """Waits for a tool tip that reads the text (a tool tip's text item
        is named after the text's last word)."""
        tip = WINDOW + "/" + text.split(" ")[-1] + "TooltipText"
        app = self.app
        wait_until(app, lambda: app.existsAndVisible(tip) and app.getStringProperty(tip, "text") == text,
                   lambda: "%s: no tool tip reads %r" % (what, text), 30)


def move_pointer(x, y):
    """The pointer moved through the X server to (x, y) on the screen, once
    it is there. xdotool's wait for the move is for a pointer that leaves
    where it was: one already at the place would hold it 15 s."""
    here = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True,
                          check=True).stdout
    if re.search(r"^X=%d$" % x, here, re.M) and re.search(r"^Y=%d$" % y, here, re.M):
        return
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)


def number(app, item, name):
    return float(app.getStringProperty(item, name))


def brightest(rows):
    return max(max(p) for row in rows for p in row)


def contrast(rows):
    """How far apart the brightest and the darkest pixel are: of a box, its
    edge against its inside, whatever lies around it."""
    values = [max(p) for row in rows for p in row]
    return max(values) - min(values)


# ---- help -------------------------------------------------------------------

def help_menu(session):
    """The Help menu offers instant help only where there is instant help."""
    app = session.app
    bar = WINDOW + "/HelpMenuBarItem"
    entry = WINDOW + "/InstantHelpMenuItem"
    hub = WINDOW + "/InAppMessagesMenuItem"
    wait_until(app, lambda: app.existsAndVisible(bar), "no Help in the menu bar")
    check(app.mouseClick(bar) is True, "Help was not clicked")
    wait_until(app, lambda: app.existsAndVisible(hub), "the Help menu did not open")
    session.keep("help")
    if session.name != INSTANT_HELP:
        check(not app.existsAndVisible(entry), "the Help menu offers instant help, which this application lacks")
        # Closed by a click beside it, on the bar's empty end.
        check(app.mouseClick(WINDOW + "/VelMenuBar", 0.95, 0.5) is True, "the menu bar was not clicked")
        wait_until(app, lambda: not app.existsAndVisible(hub), "a click beside the Help menu left it open")
        return
    panel = WINDOW + "/instantHelp"
    shown = app.existsAndVisible(panel)
    check(app.getStringProperty(entry, "text") == ("Close Instant Help" if shown else "Open Instant Help"),
          "the entry reads %r while instant help is %s" % (app.getStringProperty(entry, "text"),
                                                            "shown" if shown else "hidden"))
    check(app.mouseClick(entry) is True, "the instant help entry was not clicked")
    wait_until(app, lambda: app.existsAndVisible(panel) != shown, "the entry did not switch instant help")


# ---- bottom -----------------------------------------------------------------

def bottom_panel(session):
    """The non-destructive box of a JPEG: faded with its text, and why it
    cannot be ticked under the pointer; of a TIFF: bright and ticked by a click."""
    app = session.app
    box, label = WINDOW + "/nonDestructiveEnable", WINDOW + "/nonDestructiveLabel"
    wait_until(app, lambda: app.existsAndVisible(label), "no non-destructive box")
    check(app.getStringProperty(box, "enabled") == "false", "the box of a JPEG can be ticked")
    # The box is never cut: it is drawn faded at every size.
    faded_box = contrast(session.shot(box)[2])
    check(faded_box < FADED_BOX, "the disabled box is drawn as an enabled one (contrast %d)" % faded_box)
    # Short of room the text gives way to the file's name, down to its
    # ellipsis: its brightness is measured where it shows whole.
    whole = app.getStringProperty(label, "truncated") == "false"
    faded = brightest(session.shot(label)[2])
    if whole:
        check(faded < 170, "the text of the disabled box is drawn as bright as an enabled one's (%d)" % faded)
    # The pointer on the box: left of its text by the row's spacing and half the box.
    height = number(app, label, "height")
    left = number(app, label, "x") - number(app, box, "x") - number(app, box, "width") / 2
    session.point_at(label, -left, height / 2)
    session.tip_shows("Only TIFF files keep non-destructive edits. Save the image as TIFF to resume editing it later.",
                      "the pointer on the disabled box")
    session.keep("nondestructive-jpeg")
    session.point_away()
    if not session.last():
        return
    # A TIFF: the same box and text, bright, and a click ticks the box.
    check(whole, "the text of the non-destructive box is cut at the %s size" % session.size)
    open_dropped(app, session.tiff, lambda: app.getStringProperty(box, "enabled") == "true")
    answer_notice(app)
    bright = brightest(session.shot(label)[2])
    check(bright > 230, "the text of the enabled box is drawn faded (%d)" % bright)
    check(bright > faded + 60, "the disabled box's text looks like the enabled one's (%d, %d)" % (faded, bright))
    bright_box = contrast(session.shot(box)[2])
    check(bright_box >= FADED_BOX + 10,
          "the enabled box is drawn faded (contrast %d, %d disabled)" % (bright_box, faded_box))
    was = app.getStringProperty(box, "checked")
    check(app.mouseClick(box) is True, "the box was not clicked")
    wait_until(app, lambda: app.getStringProperty(box, "checked") != was, "the click did not tick the box")
    check(app.mouseClick(box) is True, "the box was not clicked again")
    wait_until(app, lambda: app.getStringProperty(box, "checked") == was, "the second click did not untick the box")


# ---- notes ------------------------------------------------------------------

def notes(session):
    """What a first screen with nothing in it says."""
    app = session.app
    presets_notes(session)
    if session.name == "colorlumo":
        note = WINDOW + "/noFiltersNote"
        wait_until(app, lambda: app.existsAndVisible(note), "the empty right panel says nothing")
        check(app.getStringProperty(note, "truncated") == "false", "the right panel's note is cut")
        session.keep("no-filters")
        if session.last():
            stack_filter(app, "Brilliance", "filterBrillianceWarmth", "BrillianceWarmthFilterSection0")
            wait_until(app, lambda: not app.existsAndVisible(note), "the note stays beside a stacked filter")


def presets_notes(session):
    """The favourite and the recently-used presets, while there are none, say how they fill."""
    app = session.app
    if session.name not in WITH_PRESETS:
        return
    block = WINDOW + "/regularPresetsAccordion"
    note = block + "/emptyPresetsNote"
    for pill, what in (("presetsFavorites", "favorites"), ("presetsRecent", "recently used")):
        pill = block + "/" + pill
        wait_until(app, lambda: app.existsAndVisible(pill), "no " + what + " switch above the presets")
        check(not app.existsAndVisible(note), "the presets say they are empty before a switch is on")
        check(app.mouseClick(pill) is True, what + " was not clicked")
        wait_until(app, lambda: app.getStringProperty(pill, "checked") == "true", what + " stays off")
        wait_until(app, lambda: app.existsAndVisible(note), "the empty %s list says nothing" % what)
        check(app.getStringProperty(note, "truncated") == "false", "the note of the empty list is cut")
        session.keep("empty-" + what.replace(" ", "-"))
        check(app.mouseClick(pill) is True, what + " was not clicked again")
        wait_until(app, lambda: not app.existsAndVisible(note), "the note stays with the presets shown")


# ---- lists ------------------------------------------------------------------

def closed_box(session, box):
    """The text of the closed box ends left of its arrow, and shows whole
    while the pointer rests on the box when it is cut short."""
    app = session.app
    text = WINDOW + "/" + box + "/Label"
    right = number(app, text, "x") + number(app, text, "width")
    width = number(app, WINDOW + "/" + box, "width")
    check(right <= width - ARROW, "the text of %s ends at %g, under its arrow from %g" % (box, right, width - ARROW))
    if app.getStringProperty(text, "truncated") == "true" and session.last():
        height = number(app, WINDOW + "/" + box, "height")
        session.point_at(WINDOW + "/" + box, width / 2, height / 2)
        whole = app.getStringProperty(WINDOW + "/" + box, "currentText")
        session.tip_shows(whole, "the box " + box)
        beside_in_row(session, WINDOW + "/" + box, WINDOW + "/" + whole.split(" ")[-1] + "TooltipText", width, height)
        session.point_away()


def beside_in_row(session, box, tip, width, height):
    """The tip stands beside the box, within the box's row: over neither the
    box, whose click it would take, nor the controls above and below it."""
    app = session.app
    left, top = session.where(box)
    tip_left, tip_top = session.where(tip)
    tip_width, tip_height = number(app, tip, "width"), number(app, tip, "height")
    check(tip_left + tip_width <= left or tip_left >= left + width,
          "the tip of %s (%d..%g) lies over the box (%d..%g)" % (box, tip_left, tip_left + tip_width, left, left + width))
    check(tip_top >= top - 1 and tip_top + tip_height <= top + height + 1,
          "the tip of %s (%d..%g) reaches out of the box's row (%d..%g)" % (
              box, tip_top, tip_top + tip_height, top, top + height))


def open_list(session, box):
    """The list opened by a click on its box; the number of its rows."""
    app = session.app
    values = WINDOW + "/FT_DropdownValues"
    check(app.mouseClick(WINDOW + "/" + box) is True, box + " was not clicked")
    wait_until(app, lambda: app.existsAndVisible(values) and int(app.getStringProperty(values, "count")) > 0,
               box + " opens no list")
    return int(app.getStringProperty(values, "count"))


def row_in_view(app, values, index):
    """The path of the open list's row, scrolled (as with the wheel) until
    the row is whole in the list's view. Rows are made only near the view."""
    row = values + "/#%d" % index

    def whole():
        if not app.existsAndVisible(row):
            return False
        top = number(app, row, "y") - number(app, values, "contentY")
        return 0 <= top <= number(app, values, "height") - number(app, row, "height")

    def scroll(to):
        check(app.setStringProperty(values, "contentY", str(to)) is True, "the list was not scrolled")
        wait_until(app, lambda: abs(number(app, values, "contentY") - to) < 1, "the list did not scroll")

    if whole():
        return row
    end = number(app, values, "contentHeight") - number(app, values, "height")
    step = 0.0
    scroll(step)
    while not app.existsAndVisible(row):
        check(step < end, "row %d of the list is never made" % index)
        step = min(step + number(app, values, "height") / 2, end)
        scroll(step)
    scroll(min(number(app, row, "y"), end))
    check(whole(), "row %d of the list is not whole in view" % index)
    return row


def rows_readable(session, box, count):
    """Each row of the open list ends inside the list; a row cut short
    shows whole in a tool tip while the pointer rests on it."""
    app = session.app
    values, popup = WINDOW + "/FT_DropdownValues", WINDOW + "/popupMenu"
    inside = number(app, popup, "width") - 1
    session.keep(box.replace("/", "-"))
    for index in range(count):
        # The list closes with a new history step, which the application
        # may make by itself (a noise measurement that ends): it is opened again.
        if not app.existsAndVisible(values):
            session.point_away()
            open_list(session, box)
        row = row_in_view(app, values, index)
        label = row + "/elementLabel"
        text = app.getStringProperty(label, "text")
        # The label's right edge in the list: the row's inner row starts at its left.
        right = number(app, row, "x") + number(app, label, "x") + number(app, label, "width")
        check(right <= inside, "the row %r of %s ends at %g, at the list's border %g" % (text, box, right, inside))
        # The lists are the same at every window size: their tool tips are
        # looked at once.
        if app.getStringProperty(label, "truncated") != "true" or not session.last():
            continue
        top = 3 + number(app, row, "y") - number(app, values, "contentY")
        session.point_at(popup, number(app, label, "x") + number(app, label, "width") / 2,
                         top + number(app, row, "height") / 2)
        session.tip_shows(text, "the row %r of %s" % (text, box))
    session.point_away()


def mode_menu(session):
    """The display-mode menu of the tool bar: every row's text ends inside
    the menu, off its border."""
    app = session.app
    box = WINDOW + "/modeButtonComboBox"
    check(app.mouseClick(box) is True, "the mode menu was not clicked")
    menu = WINDOW + "/modeMenuBackground"
    wait_until(app, lambda: app.existsAndVisible(menu), "the mode menu did not open")
    # The menu widens to its rows as they are made: it is looked at once it rests.
    look = "plainsight-%s-%s-modes-menu.png" % (session.name, session.size)
    shots = [session.shot(menu, look)]
    wait_until(app, lambda: shots.append(session.shot(menu, look)) or shots[-1] == shots[-2],
               "the mode menu never rests")
    session.keep("modes")
    width, height, rows = shots[-1]
    # The border is the outermost column; a row's text (grey or white on the
    # near-black menu, the border darker) within 3 pixels of it touches it.
    # The rounded corners, which show what lies behind, are left out.
    corner = int(number(app, menu, "radius")) + 2
    near = [max(p) for row in rows[corner:-corner] for p in row[width - 4:width - 1]]
    check(max(near) < 90, "a row's text reaches the mode menu's right border (%d wide, up to %d there)" % (
        width, max(near)))
    session.desktop.keys("Escape")
    wait_until(app, lambda: not app.existsAndVisible(menu), "Escape left the mode menu open")


def lists(session):
    app = session.app
    for opener, box in LISTS[session.name]:
        if opener == "choose":
            chooser, entry = box
            in_sight(app, lambda: app.mouseClick(WINDOW + "/" + chooser), chooser + " was not clicked")
            wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + entry), entry + " is not listed")
            check(app.mouseClick(WINDOW + "/" + entry) is True, entry + " was not clicked")
            wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/" + entry), "the list stays open")
            continue
        item = WINDOW + "/" + box
        if opener and not app.existsAndVisible(item):
            in_sight(app, lambda: app.mouseClick(WINDOW + "/" + opener), opener + " was not opened")
            wait_until(app, lambda: app.existsAndVisible(item), opener + " shows no " + box)
        # In sight first: the panel scrolled until the box takes a click,
        # which opens its list; the key closes it.
        in_sight(app, lambda: app.mouseClick(item), box + " is never in sight")
        wait_until(app, lambda: app.existsAndVisible(WINDOW + "/popupMenu"), box + " opens no list")
        session.desktop.keys("Escape")
        wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/popupMenu"), "Escape left the list of " + box)
        closed_box(session, box)
        rows_readable(session, box, open_list(session, box))
        # Closed by the key: the pointer has been moved by the X server meanwhile.
        session.desktop.keys("Escape")
        wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/popupMenu"), "Escape left the list of " + box)
    if session.name in WITH_MODES:
        mode_menu(session)


STEPS = {"help": help_menu, "bottom": bottom_panel, "notes": notes, "lists": lists}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--pid", required=True)
    parser.add_argument("--tiff", required=True)
    parser.add_argument("--steps", default=",".join(STEPS), help="some of " + ", ".join(STEPS))
    args = parser.parse_args()
    session = Session(args)
    app = session.app
    try:
        wait_for_photograph(app)
        answer_notice(app)
        # The looks before the panels were made are not faults.
        app.getErrors()
        for size, width, height in SIZES:
            session.size = size
            if app.getStringProperty(WINDOW, "width") != str(width):
                session.desktop.resize(width, height)
                wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == str(width),
                           "the window did not take the size %dx%d" % (width, height))
            for step in args.steps.split(","):
                STEPS[step](session)
                errors = [e for e in app.getErrors() if "out of sight" not in e and "no item" not in e]
                check(not errors, "faults after %s at the %s size: %r" % (step, size, errors))
        print("driven")
    except (SystemExit, Exception):
        for window in ("PopupWindow", WINDOW):
            try:
                if app.existsAndVisible(window):
                    app.takeScreenshot(window, "plainsight-%s-failed-%s.png" % (args.app, window))
            except (OSError, xmlrpc.client.Error):
                pass
        raise
    finally:
        quit_quietly(app)


if __name__ == "__main__":
    main()
