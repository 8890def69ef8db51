import QtQuick
import app

// A field of a user-defined printer resolution.
VelTextField {
    id: root

    objectName: "field"
    placeholderText: "Empty"
    clip: true
    color: Constants.colorLightGrey
    selectionColor: Constants.colorMediumGray5
    font.pixelSize: Geometry.velPopup.textInputPixelSize
    background: Rectangle {
        anchors.fill: parent
        color: Constants.colorEerieBlack
        radius: Geometry.velPopup.inputFrameRadius
        border.color: Constants.colorMediumGrey
    }
}
