import QtQuick
import velControls

// The light, mostly transparent background of a highlighted entry.
Rectangle {
    radius: Constants.velBackground.radius
    color: Constants.colorWhite
    opacity: Constants.velBackground.opacity
}
