import QtQuick

// An SVG drawing rasterised at the size it is shown at, again after every
// resize; before layout gives it a size, at the drawing's own.
Image {
    asynchronous: true
    sourceSize: Qt.size(width, height)
}
