import QtQuick

// The about card's click area: it takes clicks inside the hexagon only, so
// the card's transparent corners do nothing.
Item {
    id: area
    property alias mouseX: mouse.mouseX
    property alias mouseY: mouse.mouseY
    readonly property bool containsMouse: isMouseContains(mouseX, mouseY, width, height)

    signal clicked()

    // The hexagon with its points at the top and bottom centre.
    function isMouseContains(mx, my, w, h) {
        const t = h / 4
        if (my >= t && my <= h - t)
            return true
        const x = Math.abs(mx - w / 2)
        const y = my < t ? my : h - my
        return triangleContainsPoint(x, y, t, w / 2)
    }
    // On or beyond the slanted edge of a corner triangle.
    function triangleContainsPoint(x, y, t, halfWidth) {
        return y >= x * t / halfWidth
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: if (area.containsMouse) area.clicked()
    }
}
