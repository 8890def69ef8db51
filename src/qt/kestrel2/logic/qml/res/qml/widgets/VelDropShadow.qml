import QtQuick
import Qt5Compat.GraphicalEffects
import kestrel2.logic

// The palette's drop shadow; its user gives the source and the place.
DropShadow {
    verticalOffset: Constants.dropShadowVerticalOffset
    radius: Constants.dropShadowRadius
    samples: Constants.dropShadowSamples
    color: Constants.dropShadowColor
}
