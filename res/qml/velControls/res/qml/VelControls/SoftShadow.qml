import QtQuick

// The soft shadow of a rounded box the size of this item, drawn as stacked
// rounded rectangles that grow and fade outwards: every scene graph renderer
// draws it, the software one included, which draws no shader effect.
Item {
    id: root

    // How far the shadow fades, half inside and half outside the box's edge,
    // in pixels; and in how many steps.
    property real radius: 4
    property int samples: Math.max(1, Math.round(radius))
    // The corner radius of the box that casts it.
    property real cornerRadius: 0
    // The darkest the shadow gets, under the box.
    property color color: "#80000000"
    property real horizontalOffset: 0
    property real verticalOffset: 0

    // A ring a step; each ring's alpha such that all of them stacked give
    // the shadow's own alpha.
    readonly property int rings: Math.max(1, samples)
    readonly property real ringAlpha: 1 - Math.pow(1 - color.a, 1 / rings)

    Repeater {
        model: root.rings

        Rectangle {
            required property int index
            // From half the radius inside the edge to half of it outside, as a
            // blurred edge falls off around the box's own outline.
            readonly property real grow: root.radius * ((index + 0.5) / root.rings - 0.5)

            x: root.horizontalOffset - grow
            y: root.verticalOffset - grow
            width: Math.max(0, root.width + 2 * grow)
            height: Math.max(0, root.height + 2 * grow)
            radius: Math.max(0, root.cornerRadius + grow)
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.ringAlpha)
        }
    }
}
