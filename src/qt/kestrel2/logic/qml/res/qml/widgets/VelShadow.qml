import QtQuick
import Qt5Compat.GraphicalEffects
import kestrel2.logic

// The fade over the bottom edge of the list while more of it lies below: the
// gradient spans its first 16 px, below them the end colour holds.
LinearGradient {
    start: Qt.point(0, 0)
    end: Qt.point(0, Geometry.kestrel.transparentListEndHeight)
    gradient: Gradient {
        GradientStop { position: 0.0; color: Constants.colorEerieBlackTransparent }
        GradientStop { position: 1.0; color: Constants.colorEerieBlack }
    }
}
