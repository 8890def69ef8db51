#!/usr/bin/env python3
"""Drives one of the black-and-white, analog-effects and local-adjustment
applications through its UI automation server with nothing but Python's
standard library: waits for the photograph to show and to finish loading,
answers the notice, checks the tool bar (compare and zoom, no display mode)
and looks at the preview:
grey where the chart's patches are in the black-and-white application,
the patches in their colours in the others. The analog-effects
application started on no photograph draws no decoration handle.

With --output, then the application's own path, each step checked in
screenshots of the photograph (changed where the edit acts, the same
elsewhere): in the black-and-white application a preset (whose red filter
the colour filter's buttons mark, Neutral on the untouched photograph)
and "Structure" dragged; in the analog-effects application the effects the camera kit
offers at the first start, "Bokeh" from it with its sharp zone, its
"Focus" button that shows the zone to move and a click that moves it
there, its lines drawn on the photograph only; then the "Toy Camera" preset, a
filter from the camera kit, one of its sliders dragged and the vignette's
centre handle dragged on the preview; in the local-adjustment application a
preset, a control point and its "Brightness" dragged. Then a
non-destructive TIFF saved into the pictures folder, the second
photograph and the saved file opened: its corrections come back. In the
black-and-white application the drop-downs of the finishing adjustments
then write their entries in screenshots, also after a click on another
vignette, and each of the colour filter's buttons is drawn in its own
colour and takes a click that applies its filter. Then it quits.

With --looks, on a photograph with a large black area, at the default and
the smallest window size (the window resized through the window system):
the histogram keeps the photograph's other tones in sight, and the analog
effects' Vary button reads as one that works.

    drive_variant.py --app NAME --url http://127.0.0.1:PORT/TOKEN --folder DIR [--pid PID] [--no-image]
                     [--output PICTURES --second PHOTO] [--looks]
"""
import argparse
import os
import re
import subprocess
import sys
import time
import xmlrpc.client

WINDOW = "ApplicationWindow"
# The panels beside the preview and the tool bar above it, kept out of the samples.
LEFT_WIDTH = 300
RIGHT_WIDTH = 300
TOOLBAR_HEIGHT = 70
# Patches of the chart in the generated photograph, as sRGB.
# The resting colour of a decoration's centre handle.
HANDLE = (0xE0, 0xA1, 0x1A)
HANDLE_ITEM = WINDOW + "/cpHandle-1"
PATCHES = {"yellow": (228, 196, 26), "blue": (56, 61, 150), "green": (72, 149, 74), "orange": (214, 127, 45)}


sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vel4", "uiautomation"))
from drive_application import (PhotographShots, answer_notice, check, contrast, left_of_scroll_bar,  # noqa: E402
                               on_photograph, open_dropped, read_png, save_non_destructive, wait_for_photograph,
                               wait_until)


def near(pixel, colour, tolerance=28):
    return all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3))


def grey(pixel):
    return abs(pixel[0] - pixel[1]) <= 1 and abs(pixel[1] - pixel[2]) <= 1


class Session:
    def __init__(self, url, folder):
        self.app = xmlrpc.client.ServerProxy(url)
        self.folder = folder
        self.shots = 0
        self.photo = PhotographShots(self.app, folder)

    def preview(self):
        """The pixels of the preview area of a new screenshot, as a list."""
        self.shots += 1
        name = "shot-%d.png" % self.shots
        check(self.app.takeScreenshot(WINDOW, name) is True, "no screenshot")
        width, height, rows = read_png(os.path.join(self.folder, name))
        return [rows[y][x] for y in range(TOOLBAR_HEIGHT, height - 40, 3)
                for x in range(LEFT_WIDTH, width - RIGHT_WIDTH, 3)]

    def shot(self, path, name):
        """The rows of a new screenshot of the part of the window the item covers."""
        check(self.app.takeScreenshot(path, name) is True, "no screenshot of " + path)
        return read_png(os.path.join(self.folder, name))

    def wait_for(self, condition, what, limit=90):
        deadline = time.monotonic() + limit
        while True:
            pixels = self.preview()
            if condition(pixels):
                return pixels
            check(time.monotonic() < deadline, what)
            self.app.wait(300)


def handle_pixels(rows, x0, y0, x1, y1):
    return [(x, y) for y in range(max(0, y0), min(len(rows), y1))
            for x in range(max(0, x0), min(len(rows[0]), x1)) if near(rows[y][x], HANDLE, 24)]


def handle_centre(picture):
    """Where the pixels of the handle's colour on the photograph centre, as
    fractions of it (the median, which the outline around the handle keeps
    in place); None when there are too few for a handle."""
    found = handle_pixels(picture.rows, picture.left, picture.top,
                          picture.left + picture.width, picture.top + picture.height)
    if len(found) < 40:
        return None
    xs, ys = sorted(x for x, _ in found), sorted(y for _, y in found)
    return ((xs[len(xs) // 2] - picture.left) / picture.width, (ys[len(ys) // 2] - picture.top) / picture.height)


def check_no_handles(session):
    """On no photograph, nothing of a decoration is drawn."""
    app = session.app
    check(not app.existsAndVisible(HANDLE_ITEM), "a handle is shown on no photograph")
    width, height, rows = session.shot(WINDOW, "empty.png")
    drawn = handle_pixels(rows, LEFT_WIDTH, TOOLBAR_HEIGHT, width - RIGHT_WIDTH, height - 40)
    check(len(drawn) == 0, "%d pixels of handle colour on no photograph" % len(drawn))


def finish(app):
    errors = app.getErrors()
    check(errors == [], "unexpected errors %r" % errors)
    check(app.quit() is True, "quit was not answered")
    print("driven")


# Rectangles of the generated photograph, as fractions (left, top, right,
# bottom), clear of the overlays drawn over it.
SKY = (0.05, 0.04, 0.30, 0.25)
FACE = (0.56, 0.50, 0.62, 0.555)
FLAT = (0.52, 0.74, 0.66, 0.79)
STAR = (0.75, 0.49, 0.95, 0.67)
LEFT_SKY = (0.04, 0.06, 0.20, 0.20)
RIGHT_SKY = (0.80, 0.06, 0.96, 0.20)
IMAGE = WINDOW + "/ImagePreviewOutputSection/VelImage"
POINTS = WINDOW + "/controlPointsWidget/newLocalAdjustmentsLoader"


def differs(picture, other, rect, by):
    """Whether the rectangle's mean colour moved by more than by in some channel."""
    return max(abs(a - b) for a, b in zip(picture.mean(rect), other.mean(rect))) > by


def search(app, text):
    """Types into the left panel's search, which keeps the presets and filters whose names match."""
    field = WINDOW + "/searchField/nameInput"
    check(app.inputText(field, text) is True, "the search was not typed")
    wait_until(app, lambda: app.getStringProperty(field, "text") == text, "the search does not read " + text)


def clear_search(app):
    field = WINDOW + "/searchField/nameInput"
    check(app.mouseClick(WINDOW + "/globalSearchCloseIcon") is True, "the search was not cleared")
    wait_until(app, lambda: app.getStringProperty(field, "text") == "", "the search stays")


def open_block(app, switch):
    """Opens a block of the left panel; opening one closes the one that was open."""
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + switch), switch + " is not shown")
    if app.getStringProperty(WINDOW + "/" + switch, "checked") != "true":
        check(app.mouseClick(WINDOW + "/" + switch) is True, switch + " was not clicked")
    wait_until(app, lambda: app.getStringProperty(WINDOW + "/" + switch, "checked") == "true", switch + " stays closed")


def choose_preset(app, name):
    """Finds the preset by a search, clicks its thumbnail and says yes to
    replacing the corrections."""
    item = WINDOW + "/" + "".join(c for c in name if c.isalnum())
    search(app, name)
    open_block(app, "presetsSectionSwitch")
    wait_until(app, lambda: app.existsAndVisible(item), name + " is not listed")
    # The grid may have made the preset's cell for the category shown before
    # the search, and moves it to the top once the search keeps it alone.
    wait_until(app, lambda: float(app.getStringProperty(item, "y")) == 0, name + " is not the first match")
    check(app.mouseClick(item) is True, name + " was not clicked")
    wait_until(app, lambda: app.existsAndVisible("PopupWindow"), "no question before the preset replaces the corrections")
    answer_notice(app)
    clear_search(app)


def scroll_panel(app, target):
    """The right panel's content scrolled as with the wheel; its scrolling is animated."""
    panel = WINDOW + "/contentScrollView"
    check(app.setStringProperty(panel, "contentY", str(target)) is True, "the panel was not scrolled")
    wait_until(app, lambda: abs(float(app.getStringProperty(panel, "contentY")) - target) < 1,
               "the panel did not scroll to %s" % target)


def in_sight(app, act, what, settle=10):
    """Does what act does with an item of the right panel, the panel's
    content scrolled a step at a time until the item is in sight. The panel
    brings a new section into view by itself: it is left to do so for the
    first seconds."""
    panel = WINDOW + "/contentScrollView"
    settled = time.monotonic() + settle
    steps, last = [], ""
    deadline = time.monotonic() + 120
    while True:
        try:
            if act() is True:
                # The faults of the tries out of sight, or before the row's
                # controls were made, are no errors of the application's.
                if last:
                    errors = app.getErrors()
                    check(all("out of sight" in e or "outside its window" in e or "no item" in e for e in errors),
                          "unexpected errors %r" % errors)
                return
        except xmlrpc.client.Fault as fault:
            # 1: the item is not made yet (the panel may still be making the
            # row's controls), 5: it is out of sight.
            check(fault.faultCode in (1, 5), what + ": " + str(fault))
            last = fault.faultString
        check(time.monotonic() < deadline, what + ": " + last)
        if time.monotonic() < settled:
            app.wait(200)
            continue
        if not steps:
            end = float(app.getStringProperty(panel, "contentHeight")) - float(app.getStringProperty(panel, "height"))
            steps = [max(0.0, end * i / 8) for i in range(8, -1, -1)]
        scroll_panel(app, steps.pop(0))


def drag_slider(app, row, name):
    """The slider's handle dragged past its right end, onto the value field beside it."""
    in_sight(app, lambda: app.mouseBeginDrag(row + "/" + name + "_Slider/SliderHandle"),
             "the drag of " + name + " did not start")
    check(app.mouseEndDrag(row + "/" + name + "_Label") is True, "the drag of " + name + " did not end")


def value_of(app, row, name):
    """The text of the slider's value field, None while its row is not made:
    the right panel may still be being made when the photograph shows."""
    field = row + "/" + name + "_Label/textInput"
    return app.getStringProperty(field, "text") if app.existsAndVisible(field) else None


def text_pixels(rows):
    """The near-white pixels of a closed drop-down's picture, left of its arrow."""
    return sum(1 for row in rows[1:-1] for p in row[1:-15] if sum(p) > 3 * 160)


def check_finishing_boxes(session):
    """Each drop-down in the headers of "Finishing Adjustments" writes its
    entry, at first and after a click on another one."""
    app = session.app
    switch = WINDOW + "/finishingAdjustmentsSwitch"
    in_sight(app, lambda: app.mouseClick(switch), "Finishing Adjustments was not opened")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/vignetteSwitch/dropDown"), "Finishing Adjustments stays closed")

    def written(block):
        box = WINDOW + "/" + block + "/dropDown"
        name = block + ".png"
        in_sight(app, lambda: app.takeScreenshot(box, name), "no screenshot of " + box)
        return text_pixels(session.shot(box, name)[2])

    def check_written(block):
        wait_until(app, lambda: written(block) > 20, lambda: "the %s box draws no text for %r" % (
            block, app.getStringProperty(WINDOW + "/" + block + "/dropDown/Label", "text")))

    for block in ("toningSwitch", "vignetteSwitch", "burnEdgesSwitch", "imageBordersSwitch"):
        check_written(block)
    vignette = WINDOW + "/vignetteSwitch/dropDown"
    check(app.mouseClick(vignette) is True, "the vignette box was not clicked")
    wait_until(app, lambda: app.existsAndVisible(WINDOW + "/item_Strong"), "the vignette list does not open")
    check(app.mouseClick(WINDOW + "/item_Strong") is True, "Strong was not clicked")
    wait_until(app, lambda: app.getStringProperty(vignette + "/Label", "text") == "Strong", "the box does not take Strong")
    check_written("vignetteSwitch")


# The colour filters of the black-and-white application, in their order,
# with the colour of each button and the hue each applies.
COLOUR_FILTERS = [("Neutral", (0x6E, 0x6E, 0x6E), 0), ("Red", (0xC9, 0x57, 0x57), 0),
                  ("Orange", (0xFF, 0x94, 0x46), 30), ("Yellow", (0xF3, 0xC4, 0x5A), 60), ("Green", (0x72, 0xC2, 0x78), 120),
                  ("Cyan", (0x5E, 0xC4, 0xD4), 180), ("Blue", (0x7F, 0x8E, 0xEE), 230),
                  ("Deep Red", (0x9C, 0x2F, 0x35), 0), ("Deep Blue", (0x41, 0x50, 0xC8), 235)]


def show_colour_filters(app):
    """The Color Filter section opened and its buttons in sight."""
    buttons = WINDOW + "/colorFilterButtonsWidget"
    if not app.existsAndVisible(buttons):
        in_sight(app, lambda: app.mouseClick(WINDOW + "/colorFilterSwitch"), "Color Filter was not opened")
    wait_until(app, lambda: app.existsAndVisible(buttons), "Color Filter stays closed")
    in_sight(app, lambda: app.takeScreenshot(buttons, "colour-filters.png"), "the colour filters are not shown")


def marked_filters(session):
    """The colour filters whose buttons are drawn marked (a white border), by their keys."""
    show_colour_filters(session.app)
    marked = []
    for key, _, _ in COLOUR_FILTERS:
        _, _, rows = session.shot(WINDOW + "/" + key + "Button", "colour-filter-mark.png")
        edge = rows[0] + rows[-1] + [row[0] for row in rows] + [row[-1] for row in rows]
        if sum(1 for p in edge if min(p) > 230) > len(edge) / 3:
            marked.append(key)
    return marked


def check_colour_filters(session):
    """Every colour filter's button is drawn in its colour and takes a click,
    which marks it and applies its hue."""
    app = session.app
    buttons = WINDOW + "/colorFilterButtonsWidget"
    hue = WINDOW + "/colorFilterDetailsWidget/Hue_Label/textInput"
    show_colour_filters(app)
    check(app.getStringProperty(buttons, "count") == str(len(COLOUR_FILTERS)),
          "%s colour filters, not %d" % (app.getStringProperty(buttons, "count"), len(COLOUR_FILTERS)))
    for index, (key, colour, degrees) in enumerate(COLOUR_FILTERS):
        button = WINDOW + "/" + key + "Button"
        in_sight(app, lambda: app.mouseClick(button), key + " cannot be clicked")
        wait_until(app, lambda: app.getStringProperty(buttons, "currentIndex") == str(index), key + " is not marked")
        wait_until(app, lambda: app.getStringProperty(hue, "text") == str(degrees),
                   lambda: "%s applies the hue %s" % (key, app.getStringProperty(hue, "text")))
        _, _, rows = session.shot(button, "colour-filter-%d.png" % index)
        middle = rows[len(rows) // 2][len(rows[0]) // 2]
        check(near(middle, colour, 3), "%s is drawn %r, not %r" % (key, middle, colour))
    # The last one, just clicked in sight, whole and left of the panel's scroll bar.
    left_of_scroll_bar(app, session.folder, button, "the last colour filter", whole=True)
    in_sight(app, lambda: app.takeScreenshot(buttons, "colour-filters.png"), "the colour filters are not shown")


def path_silverlumo(session, args):
    """ "High Contrast", which marks its red filter, then "Structure"
    dragged to its top: the detail of the star grows, the flat patch and
    the sky keep their brightness."""
    app, photo = session.app, session.photo
    # The untouched photograph's filter is none: Neutral is marked, and
    # High Contrast's red filter marks Red.
    check(marked_filters(session) == ["Neutral"], "the untouched photograph marks %r" % marked_filters(session))
    before = photo.wait_for(lambda p: True, "the photograph does not rest")
    choose_preset(app, "High Contrast")
    structure = WINDOW + "/globalAdjustmentsSliderglobalStructure"
    wait_until(app, lambda: value_of(app, structure, "Structure") == "20",
               lambda: "the preset left Structure at " + str(value_of(app, structure, "Structure")))
    wait_until(app, lambda: marked_filters(session) == ["Red"],
               lambda: "High Contrast marks %r" % marked_filters(session))
    preset = photo.wait_for(lambda p: differs(p, before, SKY, 5), "the preset does not show")
    drag_slider(app, structure, "Structure")
    wait_until(app, lambda: value_of(app, structure, "Structure") == "100",
               lambda: "the drag left Structure at " + str(value_of(app, structure, "Structure")))
    dragged = photo.wait_for(lambda p: p.detail(STAR) > 1.05 * preset.detail(STAR), "the star's detail did not grow")
    for name, rect in (("flat patch", FLAT), ("sky", SKY)):
        check(not differs(dragged, preset, rect, 2), "Structure changed the brightness of the %s: %r, %r" % (
            name, dragged.mean(rect), preset.mean(rect)))
    save_and_reopen(session, args, dragged, lambda: value_of(app, structure, "Structure") == "100")
    check_finishing_boxes(session)
    check_colour_filters(session)


def path_tamberapp(session, args):
    """ "Warm Tones", then a control point on the face and its "Brightness"
    dragged to its top: the face brightens, the sky stays."""
    app, photo = session.app, session.photo
    before = photo.wait_for(lambda p: True, "the photograph does not rest")
    choose_preset(app, "Warm Tones")
    warmth = WINDOW + "/globalAdjustmentsSliderTamberWarmth"
    wait_until(app, lambda: value_of(app, warmth, "Warmth") == "40",
               lambda: "the preset left Warmth at " + str(value_of(app, warmth, "Warmth")))

    def red_over_blue(picture):
        r, _, b = picture.mean(SKY)
        return r - b
    preset = photo.wait_for(lambda p: red_over_blue(p) > red_over_blue(before) + 3, "the preset did not warm the sky")
    place_point(app, (0.59, 0.58))
    sliders = POINTS + "/cpParamsSection"
    wait_until(app, lambda: app.existsAndVisible(sliders + "/Brightness_Slider"), "the point shows no Brightness")
    drag_slider(app, sliders, "Brightness")
    wait_until(app, lambda: value_of(app, sliders, "Brightness") == "100",
               lambda: "the drag left the point's Brightness at " + str(value_of(app, sliders, "Brightness")))
    dragged = photo.wait_for(lambda p: p.luma(FACE) > preset.luma(FACE) + 10, "the face did not brighten")
    check(not differs(dragged, preset, SKY, 2), "the point's Brightness reached the sky: %r, %r" % (
        dragged.mean(SKY), preset.mean(SKY)))
    save_and_reopen(session, args, dragged, lambda: app.getStringProperty(POINTS + "/CPList", "count") == "1"
                    and app.existsAndVisible(sliders + "/Brightness_Label")
                    and value_of(app, sliders, "Brightness") == "100" and value_of(app, warmth, "Warmth") == "40")


def place_point(app, at):
    """The add button of the control points at the panel's foot, then a click on the photograph there."""
    add = POINTS + "/AddEllipseCP"
    wait_until(app, lambda: app.existsAndVisible(add), "no control point to add")

    in_sight(app, lambda: app.mouseClick(add), "the add button was not pressed", settle=0)
    wait_until(app, lambda: app.getStringProperty(add + "Background", "source") != "",
               "the add button does not show it is chosen")
    x, y = on_photograph(app, IMAGE, at)
    check(app.mouseClick(IMAGE, x, y) is True, "the photograph was not clicked")
    wait_until(app, lambda: app.getStringProperty(POINTS + "/CPList", "count") == "1", "no point is listed")


# The effects the camera kit offers in the category a first start shows.
FIRST_KIT = ("filterGlobalAdjustments", "filterFilmTypes", "filterLensVignette", "filterBokeh", "filterMotionBlur",
             "filterLightLeaks", "filterBurnEdges", "filterFrames")


def check_bokeh(session):
    """The camera kit of a first start offers the effects; "Bokeh" clicked
    there blurs the photograph but for its sharp zone in the middle. Its
    "Focus" button shows the zone and its handle, whose lines end at the
    photograph's edges; a click on the photograph then moves the zone there."""
    app, photo = session.app, session.photo
    open_block(app, "filtersSectionSwitch")
    for name in FIRST_KIT:
        wait_until(app, lambda: app.existsAndVisible(WINDOW + "/" + name), "the camera kit offers no " + name[6:])
    before = photo.wait_for(lambda p: True, "the photograph does not rest")
    check(app.mouseClick(WINDOW + "/filterBokeh/filterName") is True, "Bokeh was not clicked")
    wait_until(app, lambda: stacked(app, "Bokeh"), "the camera kit did not stack Bokeh")
    middle, edge = (0.45, 0.45, 0.55, 0.55), STAR
    blurred = photo.wait_for(lambda p: p.detail(edge) < 0.7 * before.detail(edge), "Bokeh does not blur")
    check(blurred.detail(middle) > 0.8 * before.detail(middle), "Bokeh leaves no sharp zone in the middle: %.2f, %.2f" % (
        blurred.detail(middle), before.detail(middle)))

    focus = stacked(app, "Bokeh") + "/enableDisableButton"
    in_sight(app, lambda: app.mouseClick(focus), "Focus was not clicked")
    wait_until(app, lambda: app.existsAndVisible(HANDLE_ITEM), "Focus shows no sharp zone to move")
    zone = WINDOW + "/decorationLoader"
    # The preview zone, the photograph's place in it and its painted size.
    _, _, rows = session.shot(zone, "bokeh-zone.png")
    left, top = (-float(app.getStringProperty(zone, key)) for key in ("x", "y"))
    width, height = (float(app.getStringProperty(IMAGE, key)) for key in ("paintedWidth", "paintedHeight"))
    # The grey around the photograph: no pixel of the lines' orange, however faint.
    outside = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
               if not (left - 2 <= x <= left + width + 2 and top - 2 <= y <= top + height + 2)
               and p[0] > p[1] + 8 and p[1] > p[2] + 8]
    check(len(outside) == 0, "%d pixels of the zone's lines beside the photograph, as at %r" % (len(outside),
                                                                                               outside[:3]))
    x, y = on_photograph(app, IMAGE, (0.3, 0.7))
    check(app.mouseClick(IMAGE, x, y) is True, "the photograph was not clicked")

    def centre():
        """The zone's centre handle, as fractions of the photograph."""
        side = float(app.getStringProperty(HANDLE_ITEM, "width"))
        return ((float(app.getStringProperty(HANDLE_ITEM, "x")) + side / 2 - left) / width,
                (float(app.getStringProperty(HANDLE_ITEM, "y")) + side / 2 - top) / height)
    wait_until(app, lambda: abs(centre()[0] - 0.3) < 0.02 and abs(centre()[1] - 0.7) < 0.02,
               lambda: "the sharp zone did not move to the click: it is at %.3f, %.3f" % centre())
    there = (0.26, 0.66, 0.34, 0.74)
    photo.wait_for(lambda p: p.detail(there) > 1.3 * blurred.detail(there), "the photograph is not sharp at the click")
    # The cameras open again, as the path goes on from them.
    open_block(app, "presetsSectionSwitch")


def path_analoglumo(session, args):
    """ "Toy Camera" stacks its effects; "Burn Edges" from the camera kit
    darkens the edges and leaves the middle; its left "Strength" dragged to
    the top darkens the left edge more and leaves the right one; the
    vignette's centre handle dragged towards the top left corner takes the
    darkening from the left of the sky to its right."""
    app, photo = session.app, session.photo
    left, right, middle = (0.03, 0.28, 0.09, 0.40), (0.91, 0.28, 0.97, 0.40), (0.40, 0.40, 0.48, 0.46)
    check_bokeh(session)
    before = photo.wait_for(lambda p: True, "the photograph does not rest")
    choose_preset(app, "Toy Camera")
    wait_until(app, lambda: stacked(app, "LensVignette"), "Toy Camera stacks no vignette")
    preset = photo.wait_for(lambda p: differs(p, before, middle, 3), "the preset does not show")

    search(app, "Burn Edges")
    open_block(app, "filtersSectionSwitch")
    row = WINDOW + "/filterBurnEdges"
    wait_until(app, lambda: app.existsAndVisible(row), "Burn Edges is not in the filter list")
    check(app.mouseClick(row + "/filterName") is True, "Burn Edges was not clicked")
    wait_until(app, lambda: stacked(app, "BurnEdges"), "the filter list did not stack Burn Edges")
    clear_search(app)
    burned = photo.wait_for(lambda p: p.luma(left) < preset.luma(left) - 3 and p.luma(right) < preset.luma(right) - 3,
                            "the edges were not burnt")
    check(not differs(burned, preset, middle, 2), "burning the edges reached the middle")

    strength = stacked(app, "BurnEdges") + "/globalAdjustmentsWidgetSliderbeStrengthLeft"
    wait_until(app, lambda: value_of(app, strength, "Strength") == "50",
               lambda: "the left edge is burnt at " + str(value_of(app, strength, "Strength")))
    drag_slider(app, strength, "Strength")
    wait_until(app, lambda: value_of(app, strength, "Strength") == "100",
               lambda: "the drag left the strength at " + str(value_of(app, strength, "Strength")))
    stronger = photo.wait_for(lambda p: p.luma(left) < burned.luma(left) - 3, "the left edge did not darken")
    for name, rect in (("right edge", right), ("middle", middle)):
        check(not differs(stronger, burned, rect, 2), "the left strength reached the " + name)

    # The vignette's header makes it the active filter, whose handles show
    # while the pointer is over the preview.
    vignette = stacked(app, "LensVignette")
    in_sight(app, lambda: app.mouseClick(WINDOW + "/LensVignetteFilterSwitchRight"), "the vignette's header was not clicked")
    wait_until(app, lambda: app.getStringProperty(vignette, "filterActive") == "true", "the vignette is not active")
    check(app.mouseClick(IMAGE, 0.5, 0.2) is True, "the pointer did not come over the preview")
    handle = WINDOW + "/cpHandle-1"
    wait_until(app, lambda: app.existsAndVisible(handle), "the vignette shows no centre handle")
    # Toy Camera's vignette is centred on the photograph: so is its handle.
    photo.wait_for(lambda p: handle_centre(p) is not None and all(abs(c - 0.5) <= 0.03 for c in handle_centre(p)),
                   "the centre handle is not drawn on the vignette's centre")
    check(app.mouseBeginDrag(handle) is True, "the drag of the centre did not start")
    check(app.mouseEndDrag(WINDOW + "/searchField") is True, "the drag of the centre did not end")
    moved = photo.wait_for(lambda p: p.luma(RIGHT_SKY) < stronger.luma(RIGHT_SKY) - 5,
                           "the darkening did not come to the right")
    check(moved.luma(LEFT_SKY) > stronger.luma(LEFT_SKY) - 2, "the darkening stayed on the left")
    save_and_reopen(session, args, moved, lambda: stacked(app, "LensVignette") and stacked(app, "BurnEdges")
                    and value_of(app, stacked(app, "BurnEdges") + "/globalAdjustmentsWidgetSliderbeStrengthLeft",
                                 "Strength") == "100")


def stacked(app, name):
    """The section of the filter in the stack, or None."""
    for row in range(8):
        section = WINDOW + "/%sFilterSection%d" % (name, row)
        if app.existsAndVisible(section):
            return section
    return None


def save_and_reopen(session, args, edited, restored):
    """A non-destructive TIFF, then another photograph, then the saved file:
    its corrections come back and the preview shows the saved result."""
    app = session.app
    saved = save_non_destructive(app, args.output)
    open_dropped(app, args.second, lambda: not restored())
    open_dropped(app, saved, restored)
    # The pointer off the preview, which draws no handles then.
    check(app.mouseClick(WINDOW + "/BottomPanelFileName") is True, "the file's name was not clicked")
    places = (SKY, FACE, FLAT, STAR, LEFT_SKY, RIGHT_SKY)
    session.photo.wait_for(lambda p: not any(differs(p, edited, rect, 2) for rect in places),
                           "the saved file does not show its corrections")


PATHS = {"silverlumo": path_silverlumo, "analoglumo": path_analoglumo, "tamberapp": path_tamberapp}


def resize(pid, width, height):
    """The main window (the application's largest) resized through the window system."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                           text=True).stdout.split()
    sizes = []
    for window in found:
        shape = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
        size = re.search(r"Geometry:\s*(\d+)x(\d+)", shape)
        if size:
            sizes.append((int(size[1]) * int(size[2]), window))
    check(sizes, "the application shows no window")
    subprocess.run(["xdotool", "windowsize", "--sync", max(sizes)[1], str(width), str(height)], check=True)


def check_histogram(session, size):
    """The histogram, once it rests, keeps the photograph's tones beside its
    black area in sight: away from the black end a level reaches a quarter
    of the histogram's height at least, not a flat line under a spike."""
    app = session.app
    item = WINDOW + "/histogramMouseArea"
    seen = [None]

    def drawn():
        shot = session.shot(item, "histogram-%s.png" % size)
        now, seen[0] = seen[0], shot
        return now == shot and any(max(p) > 60 for row in shot[2] for p in row)
    wait_until(app, drawn, "the histogram never rests drawn")
    width, height, rows = seen[0]
    heights = [sum(1 for y in range(height) if max(rows[y][x]) > 60) for x in range(width // 10, width)]
    check(max(heights) >= height / 4, "beside the black area the histogram is a line of %d of %d pixels at %s" % (
        max(heights), height, size))


def check_vary(session, size):
    """The analog effects' Vary button reads as a button that works: its
    icon stands out from the button at 3:1 at least, its text at 4.5:1, as
    those of an enabled control do."""
    app = session.app
    width, height, rows = session.shot(WINDOW + "/varyButton", "vary-%s.png" % size)
    # Inside its rounded corners.
    inner = [row[4:width - 4] for row in rows[4:height - 4]]
    # The button's own colour, row by row (it may shade from top to bottom).
    backgrounds = [max(set(row), key=row.count) for row in inner]
    marks = [(x, contrast(p, background)) for row, background in zip(inner, backgrounds)
             for x, p in enumerate(row) if contrast(p, background) > 1.3]
    check(marks, "the Vary button shows nothing on it at " + size)
    # The icon comes first, then a gap of a few empty columns, then the text.
    columns = sorted({x for x, _ in marks})
    end = next((a for a, b in zip(columns, columns[1:]) if b - a > 2), columns[-1])
    icon = max(c for x, c in marks if x <= end)
    text = max([c for x, c in marks if x > end] or [0])
    check(icon >= 3, "the Vary button's icon stands out %.1f:1 at %s, as a disabled one's" % (icon, size))
    check(text >= 4.5, "the Vary button's text stands out %.1f:1 at %s" % (text, size))


def check_looks(session, args):
    """A photograph with a large black area, at the default and the smallest
    window size: its histogram, and in the analog-effects application the
    Vary button."""
    app = session.app
    for width, height in ((1280, 800), (800, 600)):
        resize(args.pid, width, height)
        wait_until(app, lambda: app.getStringProperty(WINDOW, "width") == str(width), "the window was not resized")
        size = "%dx%d" % (width, height)
        check_histogram(session, size)
        if args.app == "analoglumo":
            check_vary(session, size)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--url", required=True)
    parser.add_argument("--folder", required=True, help="the application's screenshot folder")
    parser.add_argument("--no-image", action="store_true", help="started on no photograph")
    parser.add_argument("--output", help="the pictures folder, where the file dialog saves")
    parser.add_argument("--second", help="a second photograph, opened before the saved file")
    parser.add_argument("--pid", help="the application's process, whose window is resized")
    parser.add_argument("--looks", action="store_true",
                        help="the histogram of a photograph with a large black area, and the Vary button")
    args = parser.parse_args()
    session = Session(args.url, args.folder)
    app = session.app

    if args.no_image:
        deadline = time.monotonic() + 120
        while not app.existsAndVisible(WINDOW):
            check(time.monotonic() < deadline, "the main window never showed")
            app.wait(100)
        check_no_handles(session)
        finish(app)
        return

    wait_for_photograph(app)
    if args.looks:
        check_looks(session, args)
        finish(app)
        return

    check(not app.existsAndVisible(WINDOW + "/modeButtonComboBox"), "the tool bar shows a display mode")

    def patches(pixels):
        return {name: sum(1 for p in pixels if near(p, colour)) for name, colour in PATCHES.items()}

    if args.app == "silverlumo":
        # Where the patches are, the preview is grey: none of their colours is left.
        shown = session.wait_for(lambda px: sum(1 for p in px if grey(p)) > 0.99 * len(px),
                                 "the preview never turned grey")
        check(max(patches(shown).values()) == 0, "colour patches in the black-and-white preview %r" % patches(shown))
    else:
        shown = session.wait_for(lambda px: min(patches(px).values()) > 40,
                                 "the patches do not keep their colours")
    if args.output:
        PATHS[args.app](session, args)
    finish(app)


if __name__ == "__main__":
    main()
