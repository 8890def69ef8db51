#!/usr/bin/env python3
"""Drives the preferences window of a running application through its UI
automation server with nothing but Python's standard library, as a person
would: "File", then "Preferences"; each tab clicked, its section shown and
photographed, and every control of it used by the mouse (a combo box opened,
its list photographed and each row's text read and looked for in its
pixels, another entry clicked, then the first one again; radio buttons,
check boxes, the slider, the folder dialogs, the buttons). A control that is
not in sight (clipped away, outside the window, without area) cannot be
clicked and fails the script. Closes the window by its title bar, then,
opened again, by Escape (which first closes only an open list) and by
Ctrl+W, pressed through the X server (xdotool), and quits.

    drive_preferences.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --app NAME --pid PID
"""
import argparse
import os
import sys
import xmlrpc.client

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
for folder in (("vel4", "uiautomation"), ("keepingwork",)):
    sys.path.insert(0, os.path.join(HERE, "..", *folder))
from drive_application import answer_notice, check, read_png, wait_for_photograph, wait_until  # noqa: E402
from drive_keeping import Desktop  # noqa: E402

WINDOW = "ApplicationWindow"
PREFERENCES = "SettingsWindow"
# What each section offers, in the order a person goes down it: a "combo" is
# the settings row of a combo box, a "box" a combo box of its own.
SECTIONS = {
    "GeneralSection": [("combo", "languageSetting"), ("combo", "tiffCompressionSetting"),
                       ("combo", "tiffTypeSetting"), ("slider", "jpegQualitySetting/Slider")],
    "QuickExportSection": [("radio", "QuickExportSectionVelRadioButtonTIFQuality"),
                           ("box", "quickExportTiffCompression"), ("box", "quickExportTiffSampleType"),
                           ("radio", "QuickExportSectionVelRadioButtonJPGQuality"),
                           ("slider", "quickExportJpegQuality/Slider"),
                           ("radio", "exportDestionationOptionVelRadioButton1"), ("folder", "quickExportFolderSetting"),
                           ("radio", "exportDestionationOptionVelRadioButton0")],
    "CategoriesManagement": [("menu", "velCategoriesLibraryMenu/HideAll"), ("menu", "velCategoriesLibraryMenu/UnhideAll"),
                             ("menu", "personalCategoriesLibraryMenu/HideAll"),
                             ("menu", "personalCategoriesLibraryMenu/UnhideAll")],
    "AdvancedSettingsSection": [("check", "gpuCheckBox")],
    "HDRSection": [("combo", "correctionAlignment"), ("combo", "ghostReduction"),
                   ("combo", "ghostReductionStrength"), ("combo", "chromaticAberration"), ("button", "resetButton")],
    "OutSharpSection": [("combo", "measurementUnits"), ("combo", "numberOfInks"), ("combo", "controlPointSetting"),
                        ("combo", "imageSizeSlidersSetting"), ("button", "resetButton")],
    "ProfileSection": [("combo", "autoProfileLoad"), ("folder", "defaultProfilePath"), ("button", "resetButton")],
}
SHARED = ["GeneralSection", "QuickExportSection", "CategoriesManagement", "AdvancedSettingsSection"]
# The tabs of each application, in their order; the others have the shared ones.
TABS = {
    "hdrlumo": ["GeneralSection", "HDRSection"] + SHARED[1:],
    "sharpenout": ["GeneralSection", "OutSharpSection"] + SHARED[1:],
    "quellapp": ["GeneralSection", "ProfileSection"] + SHARED[1:],
}


class Preferences:
    def __init__(self, app, folder, name):
        self.app, self.folder, self.name = app, folder, name

    def path(self, name):
        return PREFERENCES + "/" + name

    def prop(self, name, key):
        return self.app.getStringProperty(self.path(name), key)

    def click(self, name, what=None):
        """A click on the item's centre. One below the fold is brought into
        sight as a person does: a click on the scroll bar's track near its
        end. A fault (not in sight) fails the script."""
        while True:
            try:
                self.app.mouseClick(self.path(name))
                return
            except xmlrpc.client.Fault as fault:
                below = "outside its window" in fault.faultString or "clipped out of sight" in fault.faultString
                check(below and self.scroll_down(), "%s: %s cannot be clicked: %s" % (self.name, what or name,
                                                                                     fault.faultString))
                # The fault was the fold's, not the application's.
                errors = self.app.getErrors()
                check(len(errors) == 1, "faults: " + repr(errors))

    def scroll_down(self):
        """The preferences' content a page further down; false at its end."""
        bar = self.path("SettingsScrollBar")
        if not self.app.existsAndVisible(bar):
            return False
        position = float(self.app.getStringProperty(bar, "position"))
        if position + float(self.app.getStringProperty(bar, "size")) >= 0.999:
            return False
        check(self.app.mouseClick(bar, 0.5, 0.98) is True, "the scroll bar was not clicked")
        wait_until(self.app, lambda: float(self.app.getStringProperty(bar, "position")) > position,
                   "a click on the scroll bar's track scrolls nothing")
        return True

    def open(self):
        # "File" is the menu bar's first entry, at its left.
        bar = WINDOW + "/VelMenuBar"
        wait_until(self.app, lambda: self.app.existsAndVisible(bar), "no menu bar")
        width = float(self.app.getStringProperty(bar, "width"))
        check(self.app.mouseClick(bar, 12.0 / width, 0.5) is True, "the File menu was not clicked")
        entry = WINDOW + "/PreferencesMenuItem"
        wait_until(self.app, lambda: self.app.existsAndVisible(entry), "the File menu offers no Preferences", 10)
        check(self.app.mouseClick(entry) is True, "Preferences was not clicked")
        wait_until(self.app, lambda: self.app.existsAndVisible(PREFERENCES), "the preferences did not open")

    def open_tab(self, index, section):
        self.click("settingsTab%d" % index, "the tab of " + section)
        wait_until(self.app, lambda: self.app.getStringProperty(PREFERENCES, "currentSection") == section,
                   lambda: "tab %d shows %s, not %s" % (index, self.app.getStringProperty(PREFERENCES, "currentSection"),
                                                        section))
        wait_until(self.app, lambda: float(self.prop(section, "height")) > 0, section + " has no height")

    def screenshot(self, index, section):
        """The window with the tab shown; its body holds the section's text."""
        name = "preferences-%s-%d-%s.png" % (self.name, index, section)
        check(self.app.takeScreenshot(PREFERENCES, name) is True, "no screenshot of " + section)
        width, height, rows = read_png(os.path.join(self.folder, name))
        # Below the title bar and the tabs: the white labels and grey
        # comments on the dark window.
        body = [rows[y][x] for y in range(80, height, 2) for x in range(0, width, 2)]
        lit = sum(1 for p in body if min(p) > 120)
        check(lit > 100, "%s: the %s tab shows no text (%d light pixels)" % (self.name, section, lit))
        print("%s: %dx%d" % (name, width, height))

    def rows_shown(self, name, count):
        """The open list of the combo box, photographed whole and row by row:
        every row in sight names its entry, and its text is drawn (light
        pixels on the dark row). Returns the texts."""
        shot = "preferences-%s-%s-list.png" % (self.name, name)
        check(self.app.takeScreenshot(PREFERENCES, shot) is True, "no screenshot of the list of " + name)
        texts = []
        for entry in range(count):
            row = self.path("settingsComboBoxItem%d" % entry)
            if not self.app.existsAndVisible(row):
                continue
            text = self.app.getStringProperty(row, "text")
            check(text.strip() != "", "%s: entry %d of %s has no text" % (self.name, entry, name))
            picture = "row-%s-%d.png" % (name, entry)
            check(self.app.takeScreenshot(row, picture) is True, "no screenshot of entry %d of %s" % (entry, name))
            _, _, pixels = read_png(os.path.join(self.folder, picture))
            os.remove(os.path.join(self.folder, picture))
            lit = sum(1 for line in pixels for p in line if min(p) > 150)
            check(lit > 2 * len(text.strip()), "%s: entry %d of %s, \"%s\", is drawn blank (%d light pixels)"
                  % (self.name, entry, name, text, lit))
            texts.append(text)
        check(texts, "%s: the list of %s shows no row" % (self.name, name))
        check(len(set(texts)) == len(texts), "%s: the list of %s repeats a row: %r" % (self.name, name, texts))
        return texts

    def combo(self, name, box):
        count = int(self.prop(box, "count"))
        first = int(self.prop(box, "currentIndex"))
        check(count > 1, "%s offers %d entries" % (name, count))
        for entry in ((first + 1) % count, first):
            self.click(box, name)
            item = "settingsComboBoxItem%d" % entry
            wait_until(self.app, lambda: self.app.existsAndVisible(self.path(item)), name + " does not open")
            if entry != first:
                texts = self.rows_shown(name, count)
                print("%s %s: %s" % (self.name, name, ", ".join(texts)))
            chosen = self.app.getStringProperty(self.path(item), "text")
            self.click(item, "entry %d of %s" % (entry, name))
            wait_until(self.app, lambda: int(self.prop(box, "currentIndex")) == entry,
                       lambda: "%s shows %s, not entry %d" % (name, self.prop(box, "currentIndex"), entry))
            wait_until(self.app, lambda: not self.app.existsAndVisible(self.path(item)), name + " stays open")
            # The closed box shows the entry picked.
            label = self.prop(box + "/settingsComboBoxLabel", "text")
            check(label == chosen, "%s shows \"%s\" after \"%s\" was picked" % (name, label, chosen))

    def use(self, kind, name):
        if kind == "combo":
            self.combo(name, name + "/labeledComboBox")
        elif kind == "box":
            self.combo(name, name)
        elif kind == "radio":
            self.click(name)
            wait_until(self.app, lambda: self.prop(name, "checked") == "true", name + " is not chosen")
        elif kind == "check":
            first = self.prop(name, "checked")
            for _ in range(2):
                before = self.prop(name, "checked")
                self.click(name)
                wait_until(self.app, lambda: self.prop(name, "checked") != before, name + " does not toggle")
            check(self.prop(name, "checked") == first, name + " is not back")
        elif kind == "slider":
            before = self.prop(name, "value")
            wait_until(self.app, lambda: self.prop(name, "enabled") == "true", name + " is disabled")
            self.app.mouseClick(self.path(name), 0.2, 0.5)
            wait_until(self.app, lambda: self.prop(name, "value") != before, name + " does not follow a click")
        elif kind == "folder":
            self.click(name + "/browseFolderButton", "Browse... of " + name)
            listing = self.path("folderDialogListView")
            wait_until(self.app, lambda: self.app.existsAndVisible(listing), name + " opens no folder dialog")
            check(self.app.invokeMethod(self.path(name + "/settingsFolderDialog"), "reject", []) is None,
                  "the folder dialog of %s was not cancelled" % name)
            wait_until(self.app, lambda: not self.app.existsAndVisible(listing), "the folder dialog stays open")
        elif kind == "button":
            self.click(name)
        elif kind == "menu":
            # The menu's button, then its entry in the list it opens; its
            # "Reset to default" is offered greyed.
            menu, entry = name.split("/")
            self.click(menu)
            # The list lays its entries out as it grows: the last one may come later.
            for shown in (entry, "Resettodefault"):
                wait_until(self.app, lambda: self.app.existsAndVisible(self.path(shown)), menu + " shows no " + shown)
            check(self.prop("Resettodefault", "enabled") == "false", menu + " offers a reset")
            self.click(entry, entry + " of " + menu)
            wait_until(self.app, lambda: not self.app.existsAndVisible(self.path(entry)), menu + " stays open")
        else:
            check(False, "no control of kind " + kind)

    def close(self):
        self.click("closeButton", "the title bar's close button")
        wait_until(self.app, lambda: not self.app.existsAndVisible(PREFERENCES), "the preferences stay open")

    def close_by_keys(self, desktop):
        """Opened again, closed by Escape, which first closes only the open
        list of a combo box, and by Ctrl+W: keys of the X server, pressed in
        the window as it opened, without a click into it first."""
        box = "languageSetting/labeledComboBox"
        for keys in ("Escape", "ctrl+w"):
            self.open()
            title = self.app.getStringProperty(PREFERENCES, "title")
            if keys == "Escape":
                self.click(box, "the language box")
                entry = self.path("settingsComboBoxItem0")
                wait_until(self.app, lambda: self.app.existsAndVisible(entry), "the language box does not open")
                desktop.popup_keys(title, keys)
                wait_until(self.app, lambda: not self.app.existsAndVisible(entry), "Escape left the list open")
                check(self.app.existsAndVisible(PREFERENCES), "Escape closed the preferences with their list")
            desktop.popup_keys(title, keys)
            wait_until(self.app, lambda: not self.app.existsAndVisible(PREFERENCES),
                       "%s left the preferences open" % keys)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--pid", required=True)
    args = parser.parse_args()
    app = xmlrpc.client.ServerProxy(args.url)
    try:
        wait_for_photograph(app)
        # The photograph's "Loading image..." keeps the window from the mouse.
        wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/progressBarPopupBackground"),
                   "the photograph stays loading")
        # The looks before the panels were made are not faults of the preferences.
        app.getErrors()
        preferences = Preferences(app, args.folder, args.app)
        preferences.open()
        tabs = TABS.get(args.app, SHARED)
        check(not app.existsAndVisible(PREFERENCES + "/settingsTab%d" % len(tabs)), "more tabs than " + repr(tabs))
        for index, section in enumerate(tabs):
            preferences.open_tab(index, section)
            preferences.screenshot(index, section)
            for kind, name in SECTIONS[section]:
                preferences.use(kind, name)
            answer_notice(app)
        preferences.close()
        preferences.close_by_keys(Desktop(args.pid, None))
        errors = app.getErrors()
        check(not errors, "no faults: " + repr(errors))
        print("driven")
    except SystemExit:
        # What the window showed when the script failed, beside its other pictures.
        for window in (PREFERENCES, WINDOW):
            if app.existsAndVisible(window):
                app.takeScreenshot(window, "preferences-%s-failed-%s.png" % (args.app, window))
        raise
    finally:
        app.quit()


if __name__ == "__main__":
    main()
