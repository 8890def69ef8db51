import QtQuick
import kestrel2.logic

// The fade over the bottom edge of the list while more of it lies below: the
// gradient spans its first 16 px, below them the end colour holds.
Rectangle {
    id: fade
    readonly property real fadeEnd: height > 0 ? Math.min(1, Geometry.kestrel.transparentListEndHeight / height) : 1

    gradient: Gradient {
        GradientStop { position: 0.0; color: Constants.colorEerieBlackTransparent }
        GradientStop { position: fade.fadeEnd; color: Constants.colorEerieBlack }
    }
}
