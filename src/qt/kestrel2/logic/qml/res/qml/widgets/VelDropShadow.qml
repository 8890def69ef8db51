import QtQuick
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The palette's drop shadow, cast by the box it is laid over (`source`,
// whose corners it follows); its user places it below the box.
VelControls.SoftShadow {
    property Item source: null

    cornerRadius: source && source.radius !== undefined ? source.radius : 0
    verticalOffset: Constants.dropShadowVerticalOffset
    radius: Constants.dropShadowRadius
    samples: Constants.dropShadowSamples
    color: Constants.dropShadowColor
}
