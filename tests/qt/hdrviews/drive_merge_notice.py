#!/usr/bin/env python3
"""Drives a running hdrlumo, started on JPEG brackets with its notices
on, as a person would: of brackets with two of one exposure, the EV
spacing offered on the merge page reads whole; "Create HDR", then the
notice that comes with the merged image read and answered. The notice is
about the JPEG files the person imported, not about the TIFF the result
will be saved as. On both pages the loupe is brought to the photograph's
corner by a click there. Quits the application.

    drive_merge_notice.py --url http://127.0.0.1:PORT/TOKEN --folder DIR [--one-exposure-twice]
"""
import argparse
import os
import re
import sys
import xmlrpc.client

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import check, quit_quietly, wait_for_finished, wait_until  # noqa: E402

WINDOW = "ApplicationWindow"
POPUP = "PopupWindow"
JPEG_SUBJECT = "Good to know before working with the JPEG file"
JPEG_TEXT = "You've imported at least one JPEG file."


def shown_text(app, item):
    """The rich text of a popup's label as a person reads it."""
    return re.sub("<[^>]*>", "", app.getStringProperty(POPUP + "/" + item, "text"))


def look_at_corner(app, folder, page):
    """A click on the page's photograph near its bottom right corner, where
    the loupe's rectangle meets the image's edges: the loupe draws that
    corner."""
    loupe = WINDOW + "/" + page + "/loupeWidget"

    def drawn():
        if app.getStringProperty(loupe, "loading") != "false":
            return None
        check(app.takeScreenshot(loupe, "loupe.png") is True, "no screenshot of the loupe")
        with open(os.path.join(folder, "loupe.png"), "rb") as f:
            return f.read()

    wait_until(app, lambda: app.existsAndVisible(loupe) and drawn(), "the %s page shows no loupe" % page)
    before = drawn()
    check(app.mouseClick(WINDOW + "/" + page + "/ImagePreviewOutputSection", 0.97, 0.95) is True,
          "the photograph of the %s page was not clicked" % page)
    wait_until(app, lambda: drawn() not in (None, before), "the loupe of the %s page never draws the corner" % page)


def drive(app, folder, one_exposure_twice):
    create = WINDOW + "/mergeUI/createHdrBtn"
    wait_until(app, lambda: app.existsAndVisible(create), "no merge page")
    wait_until(app, lambda: not app.existsAndVisible(WINDOW + "/mergeUI/imageProgressBarLoader/VelProgressBarPopup")
               and not app.existsAndVisible(WINDOW + "/progressBarPopupBackground"), "the brackets stay loading")
    if one_exposure_twice:
        # Two brackets of one exposure: the spacing is offered, its label
        # whole beside its box, the box's text whole left of its arrow.
        label, box = WINDOW + "/mergeUI/evSpacingLabel", WINDOW + "/mergeUI/evSpacingCombobox"
        wait_until(app, lambda: app.existsAndVisible(label), "no EV spacing for brackets of one exposure")
        check(app.getStringProperty(label, "truncated") == "false",
              "the EV spacing label reads cut: %s wide for %s" % (app.getStringProperty(label, "width"),
                                                                 app.getStringProperty(label, "implicitWidth")))
        check(app.getStringProperty(box + "/Label", "truncated") == "false", "the EV spacing box's text is cut")
    look_at_corner(app, folder, "mergeUI")
    app.takeScreenshot(WINDOW, "merge-page.png")
    # Nothing is shown over the merge page before the merge: the notice is the merge's.
    check(not app.existsAndVisible(POPUP), "a notice came before the merge: " + (
        shown_text(app, "textLabel") if app.existsAndVisible(POPUP) else ""))
    check(app.mouseClick(create) is True, "Create HDR was not clicked")
    wait_until(app, lambda: app.existsAndVisible(POPUP), "the merge brought no notice", 300)
    app.takeScreenshot(POPUP, "merge-notice.png")
    subject, text = shown_text(app, "subjectLabel"), shown_text(app, "textLabel")
    check(subject == JPEG_SUBJECT, "after merging JPEG files the notice says %r: %r" % (subject, text))
    check(text.startswith(JPEG_TEXT), "the notice says " + text)
    check(app.mouseClick(POPUP + "/button0") is True, "the notice was not answered")
    wait_until(app, lambda: not app.existsAndVisible(POPUP), "the notice stays")
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/hdrPages", "currentIndex") == "1",
               "the merge did not end on the tone-mapping page")
    wait_for_finished(app)
    look_at_corner(app, folder, "toneMappingUI")
    app.takeScreenshot(WINDOW, "merged.png")
    errors = app.getErrors()
    check(not errors, "faults: %r" % errors)
    print("driven")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--one-exposure-twice", action="store_true",
                        help="two of the brackets have one exposure: the EV spacing is offered")
    args = parser.parse_args()
    app = xmlrpc.client.ServerProxy(args.url)
    try:
        drive(app, args.folder, args.one_exposure_twice)
    finally:
        quit_quietly(app)


if __name__ == "__main__":
    main()
