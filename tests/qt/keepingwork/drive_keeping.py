#!/usr/bin/env python3
"""Drives a running application as a person keeps or leaves their work,
through its UI automation server (clicks) and the X server (keys typed with
xdotool, the window closed as a window manager's close button does). After
an edit typed into a slider's value field, the steps (all by default, or
those of --steps):

- menus: each menu of the menu bar opens at one click on its title (the
  pointer resting there), again at one click after Escape closed it, and
  with Alt and its letter, at the default and the smallest window size;
- looks: File > Save as... shows the dialog in the dark window's colours,
  at the default and at the smallest window size, where its Save button
  is in sight and its type box, clicked, lists every type whole and
  readable; saving over the photograph itself asks first, and "No" keeps
  it;
- typed: the photograph's name replaced key by key with another name and
  Return: that file is written as a TIFF;
- type: the type chosen with a click in the list of the dialog's type
  box: the name's suffix follows, Save clicked, a TIFF is written;
- replace: over an existing file: asked first, "No" brings the dialog back
  with nothing written, "Yes" replaces the file;
- closing: another edit, then the window closed through the window system,
  by the File menu's Quit and by its shortcut: each time the warning comes,
  and "Cancel" keeps the application and the edit.

The noise-reduction application first goes through its PROFILES section on
a first start: it browses in the profiles folder before any profile is
saved, and a profile saved under a name typed key by key goes there. Last,
the window is closed through the window system ("Close without saving"
while an edit is left).

    drive_keeping.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --app NAME --photo FILE
                     --pid PID --close-tool VZXCLOSE [--steps menus,looks,typed,type,replace,closing]
"""
import argparse
import os
import re
import subprocess
import sys
import time
import urllib.parse
import xmlrpc.client

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import (answer_notice, check, contrast, read_png, wait_for_photograph,  # noqa: E402
                               wait_to_rest, wait_until)

WINDOW = "ApplicationWindow"
POPUP = "PopupWindow"
NAME_FIELD = WINDOW + "/fileNameTextField"
FILE_LIST = WINDOW + "/fileDialogListView"
WARNING = "If you close the application all changes will be lost. Do you want to continue?"

# A value field of each application's window, and the values typed into it
# for the two edits. The colour-filter application stacks no filter by
# itself: one is added first (below).
EDITS = {
    "hdrlumo": ("toneMappingUI/tonalityWidget/Exposure_Label", "1", "2"),
    "sharpenout": ("creativeSharpening/OutputSharpeningStrength_Label", "180", "120"),
    "quellapp": ("sliderContrastWidget/textInput", "0", "150"),
    "veradoreza": ("rawDovurudovorovSliderList/textInput", "100", "20"),
    "silverlumo": ("globalAdjustmentsSliderglobalBrightness/Brightness_Label", "40", "60"),
    "tamberapp": ("globalAdjustmentsSliderTamberWarmth/Warmth_Label", "30", "60"),
    "colorlumo": ("BrillianceWarmthFilterSection0/globalAdjustmentsWidgetSliderwarmth/textInput", "40", "80"),
    "analoglumo": ("globalAdjustmentsWidgetSliderTamberWarmth/Warmth_Label", "40", "80"),
}


def click_in_sight(app, item, what):
    """Clicks the item once it is in sight: a section that has just opened
    may still grow, its lower controls clipped until it has."""
    def clicked():
        try:
            return app.mouseClick(item) is True
        except xmlrpc.client.Fault as fault:
            if "out of sight" not in fault.faultString:
                raise
        # The server keeps each refused click among its faults: those are
        # forgotten, any other is one.
        others = [error for error in app.getErrors() if "out of sight" not in error]
        check(not others, "faults while %s grew: %r" % (item, others))
        return False
    wait_until(app, clicked, what)


def stack_filter(app, search, row, section):
    """Finds the filter by a search of the left panel and stacks it with its plus."""
    check(app.inputText(WINDOW + "/searchField/nameInput", search + "\n") is True, "the search was not typed")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + row), row + " is not listed")
    if app.getStringProperty(WINDOW + "/filtersSectionSwitch", "checked") != "true":
        check(app.mouseClick(WINDOW + "/filtersSectionSwitch") is True, "the filter list was not opened")
    plus = WINDOW + "/" + row + "/filterAdd"
    wait_until(app, lambda: app.existsAndVisible(plus), row + " has no plus")
    # The list moves while the panel opens it under the search: the plus is
    # pressed once it rests.
    wait_to_rest(app, lambda: [app.getStringProperty(WINDOW + "/" + row, name) for name in ("x", "y")],
                 row + " never rests")
    check(app.mouseClick(plus) is True, row + " has no plus to press")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + section), row + " was not stacked as " + section)
    check(app.mouseClick(WINDOW + "/globalSearchCloseIcon") is True, "the search was not cleared")


def profiles(session):
    """The noise-reduction application on a first start: the PROFILES section
    shows, says that no profile exists yet and browses in the profiles
    folder; a profile saved under a name typed key by key goes there and is
    listed, and the next browse opens there again."""
    app = session.app
    note = WINDOW + "/noProfilesNote"
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/profilesAccordion"), "no PROFILES section on a first start")
    check(app.existsAndVisible(note), "the panel does not say that no profile exists yet")

    def browse():
        check(app.mouseClick(WINDOW + "/profilesSectionSwitch/submenuButton") is True, "the profiles menu did not open")
        wait_until(app, lambda: app.existsAndVisible(WINDOW + "/BrowseProfile"), "Browse Profile is not listed")
        check(app.mouseClick(WINDOW + "/BrowseProfile") is True, "Browse Profile was not clicked")
        wait_until(app, lambda: app.existsAndVisible(FILE_LIST), "Browse Profile opens no dialog")
        return urllib.parse.unquote(urllib.parse.urlparse(
            app.getStringProperty(WINDOW + "/profilesFileDialog", "currentFolder")).path)

    folder = browse()
    check(folder.endswith("/Profiles") and os.path.isdir(folder), "the profiles dialog opens in " + folder)
    session.desktop.keys("Escape")
    wait_until(app, lambda: not app.existsAndVisible(FILE_LIST), "Escape left the profiles dialog open")

    save = WINDOW + "/saveProfileButton"
    wait_until(app, lambda: app.existsAndVisible(save) and app.getStringProperty(save, "enabled") == "true",
               "no profile to save", 180)
    check(app.mouseClick(save) is True, "Save Profile was not clicked")
    wait_until(app, lambda: app.existsAndVisible(NAME_FIELD), "the profile dialog asks for no name")
    session.type_name("kept")
    session.desktop.keys("Return")
    session.dialog_closes()
    wait_until(app, lambda: os.path.isfile(os.path.join(folder, "kept.quell"))
               and app.existsAndVisible(WINDOW + "/profile_kept"),
               lambda: "the typed profile is not kept in %s: %r" % (folder, os.listdir(folder)))
    wait_until(app, lambda: not app.existsAndVisible(note), "the panel still says that no profile exists")
    check(browse() == folder, "after saving, the profiles dialog opens elsewhere")
    session.desktop.keys("Escape")
    wait_until(app, lambda: not app.existsAndVisible(FILE_LIST), "Escape left the profiles dialog open")


PREPARE = {
    "colorlumo": lambda session: stack_filter(session.app, "Brilliance", "filterBrillianceWarmth",
                                              "BrillianceWarmthFilterSection0"),
    "quellapp": profiles,
}


class Desktop:
    """The X server as a person uses it: keys go to the window that has the
    focus (XTEST, through xdotool), a window is closed as its close button
    asks a window manager to."""

    def __init__(self, pid, close_tool):
        self.pid, self.close_tool = pid, close_tool

    def window(self):
        """The application's main window: the largest of its mapped windows."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], capture_output=True,
                               text=True).stdout.split()
        check(found, "the application shows no window")

        def area(window):
            # A window found a moment ago (a closing popup) may be gone now.
            out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
            size = re.search(r"Geometry:\s*(\d+)x(\d+)", out)
            return int(size[1]) * int(size[2]) if size else None
        sized = [(area(window), window) for window in found]
        sized = [(size, window) for size, window in sized if size is not None]
        check(sized, "the application's windows went away")
        return max(sized)[1]

    def focus(self):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window()], check=True)

    def keys(self, *keys):
        self.focus()
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)

    def type(self, text):
        self.focus()
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)

    def close(self):
        subprocess.run([self.close_tool, self.window()], check=True)

    def resize(self, width, height):
        subprocess.run(["xdotool", "windowsize", "--sync", self.window(), str(width), str(height)], check=True)

    def click(self, x, y):
        """A click of the window system's pointer at a point of the main
        window, where the pointer then rests, as a person's hand leaves it."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window(), str(round(x)), str(round(y)), "click", "1"],
                       check=True)


class Session:
    def __init__(self, args):
        self.app = xmlrpc.client.ServerProxy(args.url)
        self.desktop = Desktop(args.pid, args.close_tool)
        self.photo = args.photo
        self.name, self.shots = args.app, args.folder
        self.folder = os.path.dirname(args.photo)
        self.field, self.first, self.second = EDITS[args.app]
        self.field = WINDOW + "/" + self.field

    def edit(self, value):
        """The value typed into the field as a person does: a click into it,
        its text selected with the keys and replaced, Return."""
        app = self.app
        wait_until(app, lambda: app.existsAndVisible(self.field), self.field + " is not shown")
        click_in_sight(app, self.field, self.field + " was not clicked")
        self.desktop.keys("ctrl+a")
        self.desktop.type(value)
        self.desktop.keys("Return")
        wait_until(app, lambda: float(app.getStringProperty(self.field, "text").split()[0]) == float(value),
                   lambda: "the field reads %s, not %s" % (app.getStringProperty(self.field, "text"), value))

    def edited(self, value):
        return float(self.app.getStringProperty(self.field, "text").split()[0]) == float(value)

    def file_menu(self, entry):
        """The entry of the File menu clicked, once the menu opened at one click on its title."""
        self.rest()
        self.open_menu("File", entry)
        check(self.app.mouseClick(WINDOW + "/" + entry + "MenuItem") is True, entry + " was not clicked")

    def open_menu(self, title, entry, keys=None):
        """The menu opened at one click on its title in the menu bar (or by
        the keys), where the pointer then rests: its entry shows, drawn."""
        app = self.app
        item = WINDOW + "/" + entry + "MenuItem"
        if keys:
            self.desktop.keys(keys)
        else:
            bar = WINDOW + "/" + title + "MenuBarItem"
            wait_until(app, lambda: app.existsAndVisible(bar), "the menu bar has no " + title)
            x, width, height = (float(app.getStringProperty(bar, key)) for key in ("x", "width", "height"))
            self.desktop.click(x + width / 2, height / 2)
        wait_until(app, lambda: app.existsAndVisible(item), "%s did not open %s" % (keys or "a click", title), 10)
        # Its text is drawn, white on the menu's dark colour.
        name = "keeping-%s-menu-%s.png" % (self.name, entry)
        check(app.takeScreenshot(item, name) is True, "no screenshot of " + item)
        _, _, rows = read_png(os.path.join(self.shots, name))
        check(sum(1 for row in rows for p in row if min(p) > 200) > 20, "the %s menu draws no %s" % (title, entry))

    def close_menu(self, entry):
        self.desktop.keys("Escape")
        wait_until(self.app, lambda: not self.app.existsAndVisible(WINDOW + "/" + entry + "MenuItem"),
                   "Escape left the menu open")

    def rest(self):
        """Waits until no progress lies over the window (a save shows one while it writes)."""
        wait_until(self.app, lambda: not self.app.existsAndVisible(WINDOW + "/progressBarPopupBackground"),
                   "the window stays busy")

    def save_as(self):
        """File > Save as...; returns the name the dialog offers."""
        self.file_menu("SaveAs")
        wait_until(self.app, lambda: self.app.existsAndVisible(NAME_FIELD), "the save dialog asks for no name", 30)
        return self.app.getStringProperty(NAME_FIELD, "text")

    def type_name(self, name):
        """The name field clicked, its text selected and the name typed key by key."""
        check(self.app.mouseClick(NAME_FIELD) is True, "the name field was not clicked")
        self.desktop.keys("ctrl+a")
        self.desktop.type(name)
        wait_until(self.app, lambda: self.app.getStringProperty(NAME_FIELD, "text") == name,
                   lambda: "the name field reads " + self.app.getStringProperty(NAME_FIELD, "text"))

    def dialog_closes(self):
        wait_until(self.app, lambda: not self.app.existsAndVisible(FILE_LIST), "the save dialog stays open", 30)
        self.rest()

    def question(self, text):
        """Waits for the popup and checks its text; the popup's text as shown."""
        app = self.app
        wait_until(app, lambda: app.existsAndVisible(POPUP), "no question came: " + text)
        # The popup shows rich text: names from outside come as text in spans.
        shown = re.sub("<[^>]*>", "", app.getStringProperty(POPUP + "/textLabel", "text"))
        check(text in shown, "the popup says %r, not %r" % (shown, text))

    def close(self):
        """The window closed through the window system; an edit not saved is
        left with "Close without saving"."""
        self.desktop.close()
        deadline = time.monotonic() + 60
        try:
            while not self.app.existsAndVisible(POPUP):
                check(time.monotonic() < deadline, "closing the window neither asked nor ended it")
                self.app.wait(100)
        except (OSError, xmlrpc.client.ProtocolError):
            return  # nothing was left to lose: the application ended at once
        self.question(WARNING)
        check(self.app.mouseClick(POPUP + "/button0") is True, "Close without saving was not pressed")

    def answer(self, button):
        check(self.app.mouseClick(POPUP + "/button%d" % button) is True, "the popup's button was not pressed")
        wait_until(self.app, lambda: not self.app.existsAndVisible(POPUP), "the popup stays")


def menus(session):
    """Each menu opens at the first click on its title after Escape closed
    it, with the pointer resting on the title, and with Alt and its letter,
    at the default and at the smallest window size."""
    app = session.app
    for width, height in ((1280, 800), (800, 600)):
        session.desktop.resize(width, height)
        wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == str(width), "the window was not resized")
        for title, entry, keys in (("File", "Quit", "alt+f"), ("Edit", "Undo", "alt+e"),
                                   ("Help", "InAppMessages", "alt+h")):
            session.open_menu(title, entry)
            session.close_menu(entry)
            session.open_menu(title, entry)
            session.close_menu(entry)
            session.open_menu(title, entry, keys)
            session.close_menu(entry)
    session.desktop.resize(1280, 800)
    wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == "1280", "the window did not grow again")


def whole(path, app):
    """Waits until the file is there and its size has stopped changing; its bytes."""
    sizes = []

    def rests():
        sizes.append(os.path.getsize(path) if os.path.exists(path) else 0)
        return len(sizes) > 2 and sizes[-1] > 0 and sizes[-1] == sizes[-2] == sizes[-3]
    wait_until(app, rests, "no file was written as " + path)
    with open(path, "rb") as f:
        return f.read()


def dark(session, item, name):
    """The item's picture, taken as the person sees it: drawn in the dark
    window's colours, not in the light grey of Qt's default palette."""
    app = session.app
    check(app.takeScreenshot(item, name) is True, "no screenshot of " + item)
    width, height, rows = read_png(os.path.join(session.shots, name))
    pixels = [p for row in rows for p in row]
    mean = sum(sum(p) for p in pixels) / (3.0 * len(pixels))
    check(mean < 90, "%s is drawn light (mean %.0f): %s" % (item, mean, name))


TYPE_BOX = WINDOW + "/fileDialogTypeBox"


def place_of(rows, part):
    """Where a screenshot of an item lies in a screenshot of its window (of
    one frame): its left and top."""
    _, part_height, part_rows = part
    needle = bytes(c for pixel in part_rows[0] for c in pixel)
    for top in range(len(rows) - part_height + 1):
        line = bytes(c for pixel in rows[top] for c in pixel)
        at = line.find(needle)
        while at >= 0:
            left = at // 3
            if at % 3 == 0 and all(rows[top + dy][left:left + len(part_rows[0])] == part_rows[dy]
                                   for dy in range(1, part_height)):
                return left, top
            at = line.find(needle, at + 1)
    check(False, "the item is not in the window's screenshot")


def type_list(session, name):
    """The dialog's type box, clicked, drops its list down: the box is wide
    enough for its longest type, and each row's text stands out from the
    row's own colour as readable text does. The rows' middles in the window."""
    app = session.app
    text = WINDOW + "/fileDialogTypeText"
    room = float(app.getStringProperty(text, "width")) - sum(
        float(app.getStringProperty(text, side)) for side in ("leftPadding", "rightPadding"))
    check(float(app.getStringProperty(text, "contentWidth")) <= room,
          "the type box cuts %r" % app.getStringProperty(TYPE_BOX, "displayText"))

    def shot(item, suffix):
        file = "keeping-%s-%s-%s.png" % (session.name, name, suffix)
        check(app.takeScreenshot(item, file) is True, "no screenshot of " + item)
        return read_png(os.path.join(session.shots, file))
    _, _, closed = shot(WINDOW, "closed")
    check(app.mouseClick(TYPE_BOX) is True, "the type box was not clicked")
    wait_until(app, lambda: app.getStringProperty(TYPE_BOX, "down") == "true", "the type box drops no list down")
    seen = [None]

    def rests():
        now, seen[0] = seen[0], shot(WINDOW, "open")
        return now == seen[0]
    wait_until(app, rests, "the type list never rests")
    width, height, rows = seen[0]
    box_width, box_height, box = shot(TYPE_BOX, "box")
    left, top = place_of(rows, (box_width, box_height, box))

    # The list lies below the box, or above it where the window ends first;
    # nothing else changed beside it in the box's columns (the name field's
    # cursor blinks away from it).
    def dropped(line):
        return rows[line][left:left + box_width] != closed[line][left:left + box_width]
    below = [line for line in range(top + box_height, min(height, top + box_height + 4)) if dropped(line)]
    lines, line, direction = [], (top + box_height if below else top - 1), (1 if below else -1)
    while 0 <= line < height and (dropped(line) or not lines):
        if dropped(line):
            lines.append(line)
        line += direction
    check(lines, "nothing drops down from the type box")
    first, last = min(lines), max(lines) + 1
    count = int(app.getStringProperty(TYPE_BOX, "count"))
    step = (last - first) / count
    middles = []
    for row in range(count):
        pixels = [p for y in range(int(first + row * step) + 2, int(first + (row + 1) * step) - 2)
                  for p in rows[y][left + 2:left + box_width - 2]]
        background = max(set(pixels), key=pixels.count)
        text = [p for p in pixels if contrast(p, background) > 2]
        check(len(text) > 30, "row %d of the type list shows no text on %r" % (row, background))
        best = max(contrast(p, background) for p in text)
        check(best >= 4.5, "row %d of the type list reads %.1f:1 on %r" % (row, best, background))
        middles.append((left + box_width / 2, first + (row + 0.5) * step))
    return middles


def is_tiff(data):
    return data[:4] in (b"II*\x00", b"MM\x00*")


def looks(session):
    """The save dialog in the dark window's colours, at the default and the
    smallest window size, where it still fits."""
    app = session.app
    offered = session.save_as()
    check(offered == os.path.basename(session.photo), "the dialog offers %r, not the photograph's name" % offered)
    for item, name in ((NAME_FIELD, "name"), (FILE_LIST, "list")):
        dark(session, item, "keeping-%s-dialog-%s.png" % (session.name, name))
    type_list(session, "dialog-types")
    session.desktop.keys("Escape")
    wait_until(app, lambda: app.getStringProperty(TYPE_BOX, "down") == "false", "Escape left the type list open")
    session.desktop.keys("Escape")
    wait_until(app, lambda: not app.existsAndVisible(FILE_LIST), "Escape left the save dialog open")
    session.desktop.resize(800, 600)
    wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == "800", "the window did not shrink")
    session.save_as()
    check(app.takeScreenshot(WINDOW, "keeping-%s-dialog-smallest.png" % session.name) is True, "no screenshot")
    dark(session, FILE_LIST, "keeping-%s-dialog-smallest-list.png" % session.name)
    type_list(session, "dialog-smallest-types")
    session.desktop.keys("Escape")
    wait_until(app, lambda: app.getStringProperty(TYPE_BOX, "down") == "false", "Escape left the type list open")
    check(app.mouseClick(WINDOW + "/fileDialogAcceptButton") is True, "Save is out of sight in the smallest window")
    # The photograph's own name: asked before it is replaced, and kept.
    session.question(os.path.basename(session.photo) + " already exists. Do you want to replace it?")
    session.answer(1)
    wait_until(app, lambda: app.existsAndVisible(NAME_FIELD), "No did not bring the dialog back")
    session.desktop.keys("Escape")
    wait_until(app, lambda: not app.existsAndVisible(FILE_LIST), "Escape left the save dialog open")
    session.desktop.resize(1280, 800)
    wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == "1280", "the window did not grow again")


def typed(session):
    """A typed name and Return: that file is written, in the type its suffix names."""
    session.save_as()
    session.type_name("typed.tif")
    session.desktop.keys("Return")
    session.dialog_closes()
    check(is_tiff(whole(os.path.join(session.folder, "typed.tif"), session.app)), "typed.tif is no TIFF")


def chosen_type(session):
    """The type chosen in the type box's list, clicked: the name's suffix
    follows it, and Save writes that type."""
    app = session.app
    offered = session.save_as()
    check(offered.endswith(".jpg"), "the dialog offers %r for a JPEG" % offered)
    session.type_name("chosen.jpg")
    jpeg, tiff = type_list(session, "chosen-types")
    session.desktop.click(*tiff)
    wait_until(app, lambda: app.getStringProperty(NAME_FIELD, "text") == "chosen.tif",
               lambda: "choosing TIFF left the name " + app.getStringProperty(NAME_FIELD, "text"))
    check(app.mouseClick(WINDOW + "/fileDialogAcceptButton") is True, "Save was not clicked")
    session.dialog_closes()
    check(is_tiff(whole(os.path.join(session.folder, "chosen.tif"), app)), "chosen.tif is no TIFF")
    check(not os.path.exists(os.path.join(session.folder, "chosen.jpg")), "a JPEG was written as well")


def replacing(session):
    """Over an existing file: asked first; "No" writes nothing and brings
    the dialog back as it was, "Yes" replaces the file."""
    app = session.app
    existing = os.path.join(session.folder, "existing.tif")
    with open(existing, "wb") as f:
        f.write(b"a file of before")
    kept = os.stat(existing)
    session.save_as()
    session.type_name("existing.tif")
    session.desktop.keys("Return")
    session.question("existing.tif already exists. Do you want to replace it?")
    session.answer(1)
    wait_until(app, lambda: app.existsAndVisible(NAME_FIELD), "No did not bring the dialog back")
    check(app.getStringProperty(NAME_FIELD, "text") == "existing.tif", "the dialog came back without the name")
    with open(existing, "rb") as f:
        check(f.read() == b"a file of before", "No replaced the file")
    check(app.mouseClick(NAME_FIELD) is True, "the name field was not clicked")
    session.desktop.keys("Return")
    session.question("existing.tif already exists. Do you want to replace it?")
    session.answer(0)
    session.dialog_closes()
    wait_until(app, lambda: os.stat(existing).st_ino != kept.st_ino, "Yes replaced nothing")
    check(is_tiff(whole(existing, app)), "the replacing existing.tif is no TIFF")


def closing(session):
    """Each way of closing asks while an edit is not saved; Cancel keeps both."""
    app = session.app
    session.edit(session.second)
    for way, close in (("the window system", session.desktop.close),
                       ("the File menu", lambda: session.file_menu("Quit")),
                       ("the shortcut", lambda: session.desktop.keys("ctrl+q"))):
        close()
        session.question(WARNING)
        check(app.getStringProperty(POPUP + "/button0", "text") == "Close without saving", "no Close without saving")
        check(app.getStringProperty(POPUP + "/button1", "text") == "Cancel", "no Cancel")
        session.answer(1)
        check(app.existsAndVisible(WINDOW), "Cancel after closing by %s did not keep the window" % way)
        check(session.edited(session.second), "Cancel after closing by %s lost the edit" % way)


STEPS = {"menus": menus, "looks": looks, "typed": typed, "type": chosen_type, "replace": replacing, "closing": closing}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--photo", required=True)
    parser.add_argument("--pid", required=True)
    parser.add_argument("--close-tool", required=True)
    parser.add_argument("--steps", default=",".join(STEPS), help="some of " + ", ".join(STEPS))
    args = parser.parse_args()
    session = Session(args)
    app = session.app
    with open(args.photo, "rb") as f:
        original = f.read()
    try:
        wait_for_photograph(app)
        wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/progressBarPopupBackground"),
                   "the photograph stays loading")
        answer_notice(app)
        # The looks before the panels were made are not faults.
        app.getErrors()
        PREPARE.get(args.app, lambda session: None)(session)
        session.edit(session.first)
        for step in args.steps.split(","):
            STEPS[step](session)
            errors = app.getErrors()
            check(not errors, "faults after %s: %r" % (step, errors))
        with open(args.photo, "rb") as f:
            check(f.read() == original, "the photograph itself was changed")
        session.close()
        print("driven")
    except (SystemExit, Exception):
        for window in (POPUP, WINDOW):
            try:
                if app.existsAndVisible(window):
                    app.takeScreenshot(window, "keeping-%s-failed-%s.png" % (args.app, window))
            except (OSError, xmlrpc.client.Error):
                pass
        try:
            app.quit()
        except (OSError, xmlrpc.client.Error):
            pass
        raise


if __name__ == "__main__":
    main()
