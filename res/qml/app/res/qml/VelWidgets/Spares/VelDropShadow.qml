import QtQuick
import app
import velControls

// The drop shadow of the shared views, cast by the box it is laid over
// (`source`, whose corners it follows); its user places it below the box.
SoftShadow {
    property Item source: null

    cornerRadius: source && source.radius !== undefined ? source.radius : 0
    verticalOffset: Constants.dropShadowVerticalOffset
    radius: Constants.dropShadowRadius
    samples: Constants.dropShadowSamples
    color: Constants.dropShadowColor
}
