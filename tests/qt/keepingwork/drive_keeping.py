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
  is in sight, a line says that Ctrl+L takes a typed path and its type
  box, clicked, lists every type whole and readable; saving over the
  photograph itself asks first, and "No" keeps it;
- typed: the photograph's name replaced key by key with another name and
  Return: that file is written as a TIFF;
- named: names with a blank and with letters outside ASCII typed key by
  key, at the default and the smallest window size: the whole name reaches
  the field, the preview takes none of its keys, and Return writes the
  file under that name;
- long: a name of 300 characters typed: the person is told that it is too
  long, and nothing is written;
- type: the type chosen with a click in the list of the dialog's type
  box: the name's suffix follows, Save clicked, a TIFF is written;
- replace: over an existing file: asked first; Return, Escape and "No"
  bring the dialog back with nothing written, "Yes" replaces the file;
- closing: another edit, then the window closed through the window system,
  by the File menu's Quit and by its shortcut: each time the warning comes,
  and "Cancel" (or Escape) keeps the application and the edit;
- popup: right after a popup is dismissed, by its OK clicked through the
  window system and by Escape, Ctrl+Shift+S opens Save as with no click
  into the window first;
- opening: another photograph opened over the edit, by File > Open (which
  starts in the photograph's folder and says that Ctrl+L takes a typed
  path; the path, with a blank, typed there) and by a drop: each time asked
  first, and Return, Escape or "Cancel" keeps the photograph and its edit;
  "Open without saving" opens the other one;
- saved: closing asks only about edits since the last save: after Save as,
  an edit asks again; after an Export, nothing is left to ask about. The
  Export As window closes by Escape and by Ctrl+W, and Export is its one
  main button;
- unwritten (the HDR application started on brackets, --merge; before
  the first edit): the merge never saved is unsaved work: closing the
  window and opening a photograph over it ask first, and "Cancel" (or
  Escape) keeps it;
- merged (with --merge): the merged result is offered beside its
  brackets, and a name typed there with Return writes it there; saved, a
  photograph opens over it without a question.

Every Save as the dialog opens highlights the file it offers, where that
is listed.

The noise-reduction application first goes through its PROFILES section on
a first start: it browses in the profiles folder before any profile is
saved, and a profile saved under a name typed key by key goes there. Last,
the window is closed through the window system: with an edit left since
the last save the warning comes and Return (its "Close without saving")
ends the application; without one the application ends with no question.

    drive_keeping.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --app NAME --photo FILE
                     --pid PID --close-tool VZXCLOSE [--other FILE] [--merge]
                     [--steps menus,looks,typed,named,long,type,replace,closing,popup,opening,saved,unwritten,merged]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse
import xmlrpc.client

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import (answer_notice, check, contrast, locate, read_png,  # noqa: E402
                               wait_for_photograph, wait_to_rest, wait_until)

WINDOW = "ApplicationWindow"
POPUP = "PopupWindow"
NAME_FIELD = WINDOW + "/fileNameTextField"
FILE_LIST = WINDOW + "/fileDialogListView"
# What the automation server answers while the application ends, and once it has.
ENDING = (OSError, xmlrpc.client.ProtocolError, xmlrpc.client.Fault)
WARNING = "If you close the application all changes will be lost. Do you want to continue?"
OPEN_WARNING = "If you open another image all changes will be lost. Do you want to continue?"
# The menu bar's dialog, which opens and saves the photograph.
FILE_DIALOG = WINDOW + "/FileDialog"
FILE_NAME = WINDOW + "/BottomPanelFileName"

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


# How the server refuses a click on an item not yet in sight, before any
# input is sent.
NOT_IN_SIGHT = ("out of sight", "outside its window")


def click_in_sight(app, item, what):
    """Clicks the item once it is in sight: a section that has just opened
    may still grow, its lower controls clipped until it has, and a window
    just shown gets the size its content asks for only once the window
    system has given it."""
    def refused(text):
        return any(reason in text for reason in NOT_IN_SIGHT)

    def clicked():
        try:
            return app.mouseClick(item) is True
        except xmlrpc.client.Fault as fault:
            if not refused(fault.faultString):
                raise
        # The server keeps each refused click among its faults: those are
        # forgotten, any other is one.
        others = [error for error in app.getErrors() if not refused(error)]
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
# What is made again for another photograph opened: the colour filters start empty.
AGAIN = {"colorlumo": PREPARE["colorlumo"]}


class Desktop:
    """The X server as a person uses it: keys go to the window that has the
    focus (XTEST, through xdotool), a window is closed as its close button
    asks a window manager to."""

    def __init__(self, pid, close_tool):
        self.pid, self.close_tool = pid, close_tool
        # The letters given keys of their own (map_letters).
        self.mapped = set()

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
        self.map_letters(text)
        self.focus()
        # xdotool reads the text in its locale's encoding: a letter outside
        # ASCII needs UTF-8 there, whatever the test's own locale is.
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True,
                       env=dict(os.environ, LC_ALL="C.UTF-8"))

    def map_letters(self, text):
        """Gives each letter of the text outside ASCII a key of its own, a
        spare one of the X server's keyboard map, for the rest of the run.
        Left to itself, xdotool maps such a letter to a key only while it
        types it: the application reads the changed map on its notice of
        the change, by then often changed again, and types another letter
        or none."""
        letters = sorted({c for c in text if ord(c) > 0x7e} - self.mapped)
        if not letters:
            return
        display = os.environ["DISPLAY"]
        keymap = subprocess.run(["xkbcomp", "-xkb", display, "-"], capture_output=True, text=True,
                                check=True).stdout

        def section(kind):
            start = re.search(kind + r'\s+"[^"]*"\s*\{\n', keymap)
            check(start, "the keyboard map has no " + kind)
            return start.end(), keymap[start.end():keymap.index("\n};", start.end())]
        _, keycodes = section("xkb_keycodes")
        at, symbols = section("xkb_symbols")
        bound = set(re.findall(r"key\s+(<[^>]+>)", symbols))
        spare = sorted(((int(code), name) for name, code in re.findall(r"(<[^>]+>)\s*=\s*(\d+);", keycodes)
                        if name not in bound), reverse=True)
        check(len(spare) >= len(letters), "the keyboard map has too few spare keys")
        keys = "".join("    key %s { [ U%04X ] };\n" % (name, ord(letter))
                       for (_, name), letter in zip(spare, letters))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "keymap.xkb")
            with open(path, "w") as f:
                f.write(keymap[:at] + keys + keymap[at:])
            subprocess.run(["xkbcomp", "-w", "0", path, display], capture_output=True, check=True)
        self.mapped.update(letters)

    def keys_as_focused(self, *keys):
        """Keys to whichever window the X server gives the keyboard now, as
        a person types on without clicking first."""
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)

    def popup_click(self, title, picture, part):
        """A click through the window system on the part of the popup
        window of that title, found in the popup's picture."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--all", "--pid", str(self.pid), "--name",
                                "^" + re.escape(title) + "$"], capture_output=True, text=True).stdout.split()
        check(found, "no popup window titled " + title)
        at = locate(picture, part)
        check(at is not None, "the button is not in the popup's picture")
        width, height, _ = part
        subprocess.run(["xdotool", "mousemove", "--window", found[0], str(at[0] + width // 2),
                        str(at[1] + height // 2), "click", "1"], check=True)

    def popup_keys(self, title, *keys):
        """Keys to the application's popup window of that title."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--all", "--pid", str(self.pid), "--name",
                                "^" + re.escape(title) + "$"], capture_output=True, text=True).stdout.split()
        check(found, "no popup window titled " + title)
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)

    def close(self):
        subprocess.run([self.close_tool, self.window()], check=True)

    def ended(self):
        """Whether the application's process has ended (it may wait to be reaped)."""
        try:
            with open("/proc/%s/stat" % self.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
        except OSError:
            return True

    def resize(self, width, height):
        subprocess.run(["xdotool", "windowsize", "--sync", self.window(), str(width), str(height)], check=True)

    def point_at_middle(self):
        """The pointer resting in the middle of the main window, over the preview."""
        out = subprocess.run(["xdotool", "getwindowgeometry", self.window()], capture_output=True, text=True,
                             check=True).stdout
        size = re.search(r"Geometry:\s*(\d+)x(\d+)", out)
        check(size, "the window has no size: " + out)
        subprocess.run(["xdotool", "mousemove", "--window", self.window(), str(int(size[1]) // 2),
                        str(int(size[2]) // 2)], check=True)

    def click(self, x, y):
        """A click of the window system's pointer at a point of the main
        window, where the pointer then rests, as a person's hand leaves it."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window(), str(round(x)), str(round(y)), "click", "1"],
                       check=True)


class Session:
    def __init__(self, args):
        self.app = xmlrpc.client.ServerProxy(args.url)
        self.desktop = Desktop(args.pid, args.close_tool)
        # Drivers that open no second photograph give none.
        self.photo, self.other = args.photo, getattr(args, "other", None)
        self.name, self.shots = args.app, args.folder
        self.folder = os.path.dirname(args.photo)
        # Whether an edit was made since the photograph was opened or last saved.
        self.unsaved = False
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
        self.unsaved = True

    def edit_again(self):
        """An edit to another value than the field shows."""
        self.edit(self.second if self.edited(self.first) else self.first)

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
        """File > Save as...; returns the name the dialog offers, which its
        list highlights where the file is listed."""
        app = self.app
        self.file_menu("SaveAs")
        wait_until(app, lambda: app.existsAndVisible(NAME_FIELD), "the save dialog asks for no name", 30)
        offered = app.getStringProperty(NAME_FIELD, "text")
        if os.path.isfile(os.path.join(self.dialog_folder(), offered)):
            wait_until(app, lambda: self.highlighted() == offered,
                       lambda: "the dialog offers %s and highlights %r" % (offered, self.highlighted()))
        return offered

    def dialog_folder(self):
        """The folder the menu bar's dialog shows, as a path."""
        return urllib.parse.unquote(urllib.parse.urlparse(
            self.app.getStringProperty(FILE_DIALOG, "currentFolder")).path)

    def highlighted(self):
        """The name of the file the dialog's list highlights; empty for none."""
        index = int(self.app.getStringProperty(FILE_LIST, "currentIndex"))
        row = WINDOW + "/fileDialogDelegate%d" % index
        return self.app.getStringProperty(row, "fileName") if index >= 0 and self.app.existsAndVisible(row) else ""

    def open_dialog(self):
        """File > Open: its dialog shows."""
        self.file_menu("Open")
        wait_until(self.app, lambda: self.app.existsAndVisible(FILE_LIST), "File > Open shows no dialog", 30)

    def type_path(self, path):
        """The path typed key by key into the field that Ctrl+L shows in the dialog, then Return."""
        app = self.app
        self.desktop.keys("ctrl+l")
        field = WINDOW + "/fileDialogPathField"
        wait_until(app, lambda: app.existsAndVisible(field), "Ctrl+L shows no field for a path")
        self.desktop.keys("ctrl+a")
        self.desktop.type(path)
        wait_until(app, lambda: app.getStringProperty(field, "text") == path,
                   lambda: "the path field reads " + app.getStringProperty(field, "text"))
        self.desktop.keys("Return")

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

    def close(self, asks):
        """The window closed through the window system. With asks, the
        warning must come, and Return (its "Close without saving") ends the
        application; without, the application must end with no question."""
        self.desktop.close()
        shown = self.asked_or_ended()
        if not asks:
            check(shown is None, "closing without an edit left asks: %s" % shown)
            return
        check(shown is not None, "closing the window with an edit left ended the application without a question")
        self.question(WARNING)
        self.desktop.popup_keys(self.app.getStringProperty(POPUP, "title"), "Return")
        deadline = time.monotonic() + 60
        while self.app_answers():
            check(time.monotonic() < deadline, "Return at the warning did not end the application")
            time.sleep(0.1)
        self.wait_for_end(deadline)

    def asked_or_ended(self):
        """Waits until the application asks (returns the question shown) or
        has ended (returns None)."""
        deadline = time.monotonic() + 60
        while True:
            try:
                if self.app.existsAndVisible(POPUP):
                    return re.sub("<[^>]*>", "", self.app.getStringProperty(POPUP + "/textLabel", "text"))
            except ENDING:
                self.wait_for_end(deadline)
                return None
            check(time.monotonic() < deadline, "closing the window neither asked nor ended the application")
            time.sleep(0.1)

    def app_answers(self):
        try:
            self.app.existsAndVisible(WINDOW)
            return True
        except ENDING:
            return False

    def wait_for_end(self, deadline):
        """Once the automation server is gone, the process follows."""
        while not self.desktop.ended():
            check(time.monotonic() < deadline, "the application stopped answering and did not end")
            time.sleep(0.1)

    def press(self, label):
        """The popup's button of that label clicked; waits until the popup goes."""
        app = self.app
        named = [POPUP + "/button%d" % i for i in range(4)]
        buttons = [b for b in named if app.existsAndVisible(b) and app.getStringProperty(b, "text") == label]
        check(buttons, "the popup has no %r button" % label)
        check(app.mouseClick(buttons[0]) is True, label + " was not pressed")
        wait_until(app, lambda: not app.existsAndVisible(POPUP), lambda: "the popup stays after %s: %s" % (
            label, self.shown_popup()))

    def shown_popup(self):
        """What a popup shown now says and offers, for a failure's message."""
        app = self.app
        if not app.existsAndVisible(POPUP):
            return "none shows now"
        buttons = [app.getStringProperty(POPUP + "/button%d" % i, "text") for i in range(4)
                   if app.existsAndVisible(POPUP + "/button%d" % i)]
        return "%r with %r" % (re.sub("<[^>]*>", "", app.getStringProperty(POPUP + "/textLabel", "text")), buttons)

    def popup_key(self, key):
        """The key pressed in the popup; waits until the popup goes."""
        app = self.app
        self.desktop.popup_keys(app.getStringProperty(POPUP, "title"), key)
        wait_until(app, lambda: not app.existsAndVisible(POPUP), key + " left the popup open")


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


def path_hint(session, name):
    """The line under the dialog's path bar that says Ctrl+L takes a typed
    path: shown whole, its text drawn light on the dark dialog."""
    app = session.app
    hint = WINDOW + "/fileDialogPathHint"
    check(app.existsAndVisible(hint) and "Ctrl+L" in app.getStringProperty(hint, "text"),
          "the dialog does not say that Ctrl+L takes a typed path")
    check(app.getStringProperty(hint, "truncated") == "false", "the dialog's line on Ctrl+L is cut")
    check(app.takeScreenshot(hint, name) is True, "no screenshot of the line on Ctrl+L")
    width, height, rows = read_png(os.path.join(session.shots, name))
    check(any(min(p) > 120 for row in rows for p in row), "the line on Ctrl+L is not drawn: " + name)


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
    path_hint(session, "keeping-%s-dialog-hint.png" % session.name)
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
    path_hint(session, "keeping-%s-dialog-smallest-hint.png" % session.name)
    type_list(session, "dialog-smallest-types")
    session.desktop.keys("Escape")
    wait_until(app, lambda: app.getStringProperty(TYPE_BOX, "down") == "false", "Escape left the type list open")
    check(app.mouseClick(WINDOW + "/fileDialogAcceptButton") is True, "Save is out of sight in the smallest window")
    # The photograph's own name: asked before it is replaced, and kept.
    session.question(os.path.basename(session.photo) + " already exists. Do you want to replace it?")
    session.press("No")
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


# Names with a blank and with letters outside ASCII, which xdotool types
# through a key it maps to each letter for the while.
TYPED_NAMES = ("my photo.jpg", "\u00e9 \u00df \u65e5\u672c.jpg")


def named(session):
    """Names with a blank and with letters outside ASCII, typed key by key
    with the pointer resting over the preview: the whole name reaches the
    field (the preview takes no key of it), is shown there at the default
    and at the smallest window size, and Return writes that file."""
    app = session.app
    zoom = WINDOW + "/zoomScaleBox/scaleButton"
    for (width, height), name in zip(((1280, 800), (800, 600)), TYPED_NAMES):
        session.desktop.resize(width, height)
        wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == str(width), "the window was not resized")
        session.save_as()
        session.desktop.point_at_middle()
        wait_to_rest(app, lambda: app.getStringProperty(zoom, "currentText"), "the zoom never rests")
        before = app.getStringProperty(zoom, "currentText")
        session.type_name(name)
        shot = "keeping-%s-named-%d.png" % (session.name, width)
        check(app.takeScreenshot(NAME_FIELD, shot) is True, "no screenshot of the name field")
        _, _, rows = read_png(os.path.join(session.shots, shot))
        check(sum(1 for row in rows for p in row if min(p) > 150) > 40, "the name field shows no name: " + shot)
        check(app.getStringProperty(zoom, "currentText") == before, "typing the name zoomed the preview")
        session.desktop.keys("Return")
        session.dialog_closes()
        data = whole(os.path.join(session.folder, name), app)
        check(data[:3] == b"\xff\xd8\xff", "%s is no JPEG" % name)
        session.unsaved = False
    session.desktop.resize(1280, 800)
    wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == "1280", "the window did not grow again")


def long_name(session):
    """A name longer than the folder's file system takes, typed key by key:
    the person is told that the name is too long, not that the folder is
    unavailable, and nothing is written."""
    app = session.app
    before = set(os.listdir(session.folder))
    session.save_as()
    name = "n" * 296 + ".tif"
    session.type_name(name)
    session.desktop.keys("Return")
    session.question("The file name is too long for the destination folder. Please choose a shorter name.")
    check(app.getStringProperty(POPUP, "title") == "Unable to save images", "the long name's popup has another title")
    session.press("OK")
    session.rest()
    check(set(os.listdir(session.folder)) == before, "the long name wrote %r" % (set(os.listdir(session.folder)) - before))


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
    """Over an existing file: asked first; Return, Escape and "No" write
    nothing and bring the dialog back as it was, "Yes" replaces the file."""
    app = session.app
    existing = os.path.join(session.folder, "existing.tif")
    with open(existing, "wb") as f:
        f.write(b"a file of before")
    kept = os.stat(existing)
    session.save_as()
    session.type_name("existing.tif")
    for way, keep in (("Return", lambda: session.popup_key("Return")), ("Escape", lambda: session.popup_key("Escape")),
                      ("No", lambda: session.press("No"))):
        session.desktop.keys("Return")
        session.question("existing.tif already exists. Do you want to replace it?")
        keep()
        wait_until(app, lambda: app.existsAndVisible(NAME_FIELD), way + " did not bring the dialog back")
        check(app.getStringProperty(NAME_FIELD, "text") == "existing.tif", "the dialog came back without the name")
        with open(existing, "rb") as f:
            check(f.read() == b"a file of before", way + " replaced the file")
        check(app.mouseClick(NAME_FIELD) is True, "the name field was not clicked")
    session.desktop.keys("Return")
    session.question("existing.tif already exists. Do you want to replace it?")
    session.press("Yes")
    session.dialog_closes()
    wait_until(app, lambda: os.stat(existing).st_ino != kept.st_ino, "Yes replaced nothing")
    check(is_tiff(whole(existing, app)), "the replacing existing.tif is no TIFF")


def closing(session):
    """Each way of closing asks while an edit is not saved; Cancel (and
    Escape) keeps both."""
    app = session.app
    session.edit(session.second)
    for way, close, keep in (("the window system", session.desktop.close, lambda: session.press("Cancel")),
                             ("the File menu", lambda: session.file_menu("Quit"), lambda: session.popup_key("Escape")),
                             ("the shortcut", lambda: session.desktop.keys("ctrl+q"), lambda: session.press("Cancel"))):
        close()
        session.question(WARNING)
        check(app.getStringProperty(POPUP + "/button0", "text") == "Close without saving", "no Close without saving")
        check(app.getStringProperty(POPUP + "/button1", "text") == "Cancel", "no Cancel")
        keep()
        check(app.existsAndVisible(WINDOW), "keeping after closing by %s did not keep the window" % way)
        check(session.edited(session.second), "keeping after closing by %s lost the edit" % way)


def opening(session):
    """Another photograph over an edit not saved: asked first, by File >
    Open with the path typed after Ctrl+L and by a drop; Return, Escape and
    Cancel keep the photograph and its edit, "Open without saving" opens
    the other."""
    app = session.app
    if not session.unsaved:
        session.edit_again()
    value = session.app.getStringProperty(session.field, "text")
    kept = os.path.basename(session.photo)

    def typed_in_open_dialog():
        session.open_dialog()
        # Nothing was opened through a dialog or a drop yet: the photograph's folder.
        check(session.dialog_folder() == session.folder, "File > Open starts in " + session.dialog_folder())
        path_hint(session, "keeping-%s-open-dialog-hint.png" % session.name)
        session.type_path(session.other)

    def dropped():
        check(app.mouseDropUrls(WINDOW + "/ImagePreviewOutputSection", [session.other]) is True, "nothing was dropped")

    # The main button, which Return presses, keeps them, as Escape does.
    for way, opened, keep in (("File > Open", typed_in_open_dialog, lambda: session.popup_key("Return")),
                              ("a drop", dropped, lambda: session.popup_key("Escape")),
                              ("a drop", dropped, lambda: session.press("Cancel"))):
        opened()
        session.question(OPEN_WARNING)
        check(app.getStringProperty(POPUP + "/button0", "text") == "Cancel", "the main button is no Cancel")
        check(app.getStringProperty(POPUP + "/button1", "text") == "Open without saving", "no Open without saving")
        keep()
        check(app.getStringProperty(FILE_NAME, "text") == kept, "keeping after %s opened another photograph" % way)
        check(app.getStringProperty(session.field, "text") == value, "keeping after %s lost the edit" % way)
    typed_in_open_dialog()
    session.question(OPEN_WARNING)
    session.press("Open without saving")
    wait_until(app, lambda: app.getStringProperty(FILE_NAME, "text") == os.path.basename(session.other),
               "Open without saving did not open the other photograph")
    session.rest()
    answer_notice(app)
    session.unsaved = False
    AGAIN.get(session.name, lambda session: None)(session)


def after_popup(session):
    """Right after a popup was dismissed, by its OK clicked through the
    window system and by Escape, the window has the keyboard again: its
    shortcut Ctrl+Shift+S opens Save as with no click into it first."""
    app = session.app
    unreadable = os.path.join(session.folder, "notes.txt")
    with open(unreadable, "w") as f:
        f.write("no photograph")

    def by_ok():
        title = app.getStringProperty(POPUP, "title")
        shots = []
        for item in (POPUP, POPUP + "/button0"):
            shots.append("keeping-%s-after-popup-%d.png" % (session.name, len(shots)))
            check(app.takeScreenshot(item, shots[-1]) is True, "no screenshot of " + item)
        check(app.getStringProperty(POPUP + "/button0", "text") == "OK", "the popup has no OK")
        session.desktop.popup_click(title, *(read_png(os.path.join(session.shots, shot)) for shot in shots))
        wait_until(app, lambda: not app.existsAndVisible(POPUP), "OK left the popup open")

    for way, dismiss in (("OK", by_ok), ("Escape", lambda: session.popup_key("Escape"))):
        check(app.mouseDropUrls(WINDOW + "/ImagePreviewOutputSection", [unreadable]) is True, "nothing was dropped")
        session.question("These files were not opened")
        dismiss()
        session.desktop.keys_as_focused("ctrl+shift+s")
        wait_until(app, lambda: app.existsAndVisible(NAME_FIELD),
                   "Ctrl+Shift+S after the popup's %s opens no save dialog" % way, 30)
        session.desktop.keys("Escape")
        wait_until(app, lambda: not app.existsAndVisible(FILE_LIST), "Escape left the save dialog open")
    os.remove(unreadable)


EXPORT_WINDOW = "ExportAsWindow"


def main_button_share(session, button):
    """The share of the button's pixels drawn in the main button's orange."""
    name = "keeping-%s-%s.png" % (session.name, button)
    check(session.app.takeScreenshot(EXPORT_WINDOW + "/" + button, name) is True, "no screenshot of " + button)
    _, _, rows = read_png(os.path.join(session.shots, name))
    pixels = [p for row in rows for p in row]
    return sum(1 for r, g, b in pixels if r > 150 and r - b > 100 and g > 90) / float(len(pixels))


def export_window(session):
    """The Export As window as a dialog: Escape and Ctrl+W, pressed in it
    through the window system, close it as its Cancel does; Export is its
    one main button, drawn orange, and Cancel and Browse... plain ones.
    Left open."""
    app = session.app
    export = EXPORT_WINDOW + "/exportButton"
    title = "Export as..."
    for keys in ("Escape", "ctrl+w", None):
        session.file_menu("ExportAs")
        wait_until(app, lambda: app.existsAndVisible(export), "Export As... shows no window")
        if keys is None:
            break
        session.desktop.popup_keys(title, keys)
        wait_until(app, lambda: not app.existsAndVisible(EXPORT_WINDOW), keys + " left the Export As window open")
    check(app.takeScreenshot(EXPORT_WINDOW, "keeping-%s-export.png" % session.name) is True, "no screenshot")
    main = main_button_share(session, "exportButton")
    check(main > 0.5, "Export is not drawn as the main button (%.0f%% orange)" % (100 * main))
    for button in ("exportCancelButton", "browseFolderButton"):
        share = main_button_share(session, button)
        check(share < 0.02, "%s is drawn as a main button too (%.0f%% orange)" % (button, 100 * share))


def saved(session):
    """Closing asks only about edits since the last save: after Save as
    an edit asks again, and Cancel keeps it; an Export keeps it as well,
    and the last close (below) has nothing to ask about. The Export As
    window closes by its keys first."""
    app = session.app
    session.edit_again()
    session.save_as()
    session.type_name("kept.tif")
    session.desktop.keys("Return")
    session.dialog_closes()
    check(is_tiff(whole(os.path.join(session.folder, "kept.tif"), app)), "kept.tif is no TIFF")
    session.edit_again()
    session.desktop.close()
    session.question(WARNING)
    session.press("Cancel")
    before = set(os.listdir(session.folder))
    export_window(session)
    click_in_sight(app, EXPORT_WINDOW + "/exportButton", "Export was not clicked")
    def exported():
        # Not the part still being written under a name of its own.
        return [name for name in set(os.listdir(session.folder)) - before
                if re.fullmatch(r"[^.].*_VEL\.(jpg|tif)", name)]
    wait_until(app, exported, "the export wrote nothing")
    session.rest()
    whole(os.path.join(session.folder, exported()[0]), app)
    session.unsaved = False


def unwritten(session):
    """The merge just made, not edited and never saved, is work that closing
    would lose: closing the window through the window system asks, and
    Cancel keeps it; a photograph opened over it asks, and Escape keeps it."""
    app = session.app
    merge = app.getStringProperty(FILE_NAME, "text")
    session.desktop.close()
    session.question(WARNING)
    session.press("Cancel")
    check(app.existsAndVisible(WINDOW + "/toneMappingUI"), "Cancel at the question did not keep the merge")
    session.open_dialog()
    session.type_path(session.photo)
    session.question(OPEN_WARNING)
    session.popup_key("Escape")
    check(app.getStringProperty(FILE_NAME, "text") == merge, "Escape at the question opened a photograph over the merge")
    session.unsaved = True


def merged(session):
    """The merged result offered beside its brackets: a name typed there and
    Return writes it there, in the type offered. Saved, nothing of it is
    left to ask about: a photograph opens over it without a question. An
    edit of that one is left for the last close to ask about."""
    app = session.app
    offered = session.save_as()
    check(offered == "b1_HDR.tif", "the dialog offers %r for the merge of b1.jpg" % offered)
    check(session.dialog_folder() == session.folder, "the merged result is offered in " + session.dialog_folder())
    session.type_name("merged")
    session.desktop.keys("Return")
    session.dialog_closes()
    check(is_tiff(whole(os.path.join(session.folder, "merged.tif"), app)), "merged.tif is no TIFF")
    session.open_dialog()
    session.type_path(session.photo)

    def opened():
        check(not app.existsAndVisible(POPUP), "opening over the saved merge asks: " + session.shown_popup())
        return app.getStringProperty(FILE_NAME, "text") == os.path.basename(session.photo)
    wait_until(app, opened, "the photograph did not open over the saved merge")
    session.rest()
    answer_notice(app)
    session.edit_again()


def merge(session):
    """The HDR application on its brackets: "Create HDR" leads to the tone-mapping page."""
    app = session.app
    create = WINDOW + "/mergeUI/createHdrBtn"
    wait_until(app, lambda: app.existsAndVisible(create), "no merge page", 180)
    answer_notice(app)
    # The brackets' thumbnails come in, and the pages slide to the merge page.
    for cell in range(3):
        thumbnail = WINDOW + "/mergeUI/thumbnail%d/thumbnailImage" % cell
        wait_until(app, lambda: app.existsAndVisible(thumbnail)
                   and app.getStringProperty(thumbnail, "status") in ("1", "Ready"),
                   "bracket %d shows no thumbnail" % cell, 180)
    wait_to_rest(app, lambda: [app.getStringProperty(WINDOW + "/hdrPages/hdrPagesList", "contentY"),
                               app.getStringProperty(create, "y")], "the merge page never rests")
    session.rest()
    click_in_sight(app, create, "Create HDR was not clicked")
    wait_until(app, lambda: app.existsAndVisible(session.field), "Create HDR leads to no tone-mapping page", 180)
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/toneMappingUI/imageProgressBarLoader", "active")
               == "false", "the merge never ends", 180)
    session.rest()
    answer_notice(app)


STEPS = {"menus": menus, "looks": looks, "typed": typed, "named": named, "long": long_name, "type": chosen_type,
         "replace": replacing, "closing": closing, "popup": after_popup, "opening": opening, "saved": saved,
         "unwritten": unwritten, "merged": merged}
DEFAULT_STEPS = ("menus", "looks", "typed", "named", "long", "type", "replace", "closing", "popup", "opening", "saved")
# The steps that look at the document as it opened, before the first edit.
UNEDITED = ("unwritten",)


def session_arguments():
    """A parser that takes what a Session is made of: the application's
    automation server, its name, photograph and process, the folder for
    screenshots and the tool that closes its window."""
    parser = argparse.ArgumentParser()
    for name in ("--url", "--folder", "--app", "--photo", "--pid", "--close-tool"):
        parser.add_argument(name, required=True)
    return parser


def main():
    parser = session_arguments()
    parser.add_argument("--other", help="the photograph that the opening step opens")
    parser.add_argument("--merge", action="store_true", help="the brackets merged first")
    parser.add_argument("--steps", default=",".join(DEFAULT_STEPS), help="some of " + ", ".join(STEPS))
    args = parser.parse_args()
    session = Session(args)
    app = session.app
    with open(args.photo, "rb") as f:
        original = f.read()
    try:
        if args.merge:
            merge(session)
        else:
            wait_for_photograph(app)
            wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/progressBarPopupBackground"),
                       "the photograph stays loading")
            answer_notice(app)
        # The looks before the panels were made are not faults.
        app.getErrors()
        PREPARE.get(args.app, lambda session: None)(session)
        steps = args.steps.split(",")
        for step in [step for step in steps if step in UNEDITED] + [None] + [
                step for step in steps if step not in UNEDITED]:
            if step is None:
                session.edit(session.first)
                continue
            STEPS[step](session)
            errors = app.getErrors()
            check(not errors, "faults after %s: %r" % (step, errors))
        with open(args.photo, "rb") as f:
            check(f.read() == original, "the photograph itself was changed")
        session.close(session.unsaved)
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
