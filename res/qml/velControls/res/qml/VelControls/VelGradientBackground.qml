import QtQuick
import velControls

// A hue gradient over a value range: the colour of a value depends on the
// value itself, a full cycle every `base` values.
Rectangle {
    id: root

    required property int from
    required property int to
    readonly property int base: to - from + 1
    // Nine stops, eight steps between them.
    readonly property real positionStep: 1 / 8
    readonly property real valueStep: (to - from) / 8

    function createGradientColor(value) {
        // A range reversed by more than one value has no cycle: red, as for a single value.
        if (base <= 0)
            return Qt.hsla(0, 1, 0.5, 1)
        let hue = (value % base) / base
        if (hue < 0)
            hue += 1
        return Qt.hsla(hue, 1, 0.5, 1)
    }

    function stopColor(k) {
        return createGradientColor(Math.round(from + k * valueStep))
    }

    implicitWidth: Constants.velDoubleRangeSliders.width
    implicitHeight: Constants.velDoubleRangeSliders.background.height
    border.color: Constants.colorMediumGrey
    border.width: Constants.velDoubleRangeSliders.background.borderWidth
    radius: Constants.velDoubleRangeSliders.background.radius
    opacity: Constants.velDoubleRangeSliders.background.opacity

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: root.stopColor(0) }
        GradientStop { position: root.positionStep; color: root.stopColor(1) }
        GradientStop { position: 2 * root.positionStep; color: root.stopColor(2) }
        GradientStop { position: 3 * root.positionStep; color: root.stopColor(3) }
        GradientStop { position: 4 * root.positionStep; color: root.stopColor(4) }
        GradientStop { position: 5 * root.positionStep; color: root.stopColor(5) }
        GradientStop { position: 6 * root.positionStep; color: root.stopColor(6) }
        GradientStop { position: 7 * root.positionStep; color: root.stopColor(7) }
        GradientStop { position: 1; color: root.stopColor(8) }
    }
}
