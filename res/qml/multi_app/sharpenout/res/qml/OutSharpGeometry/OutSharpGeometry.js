.pragma library

// The sizes of the output-sharpening views.
var customDropDownValue = {
    spacing: 2,
    height: 24,
    leftMargin: 98,
    maximumWidth: 61
}

var ruler = {
    leftMargin: 5,
    sideBorders: 16,
    topBorder: 6,
    bottomBorder: 10,
    textSize: 13,
    textMargin: 12,
    textOffset: 2,
    lineMargin: 13,
    lineOffset: 1
}
