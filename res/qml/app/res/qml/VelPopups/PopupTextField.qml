import QtQuick
import QtQuick.Controls.Basic
import app

// The one-line text field of the popups, in a dark frame; the frame turns
// red while the text is one the validator does not take.
VelTextField {
    id: root

    implicitHeight: Constants.velPopup.inputFrameHeight
    leftPadding: Constants.velPopup.textInputLegtPadding
    rightPadding: Constants.velPopup.textInputLegtPadding
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: Constants.velPopup.textInputPixelSize
    font.family: Fonts.defaultFontName
    color: Constants.colorWhite
    selectionColor: Constants.colorVelDarkYellow
    selectedTextColor: Constants.colorWhite
    selectByMouse: true

    background: Rectangle {
        objectName: "popupTextFieldFrame"
        radius: Constants.velPopup.inputFrameRadius
        color: Constants.colorDarkGrey2
        border.width: 1
        border.color: root.text !== "" && !root.acceptableInput ? Constants.colorFilterRed
                    : root.activeFocus ? Constants.colorLightGrey : Constants.colorMediumGrey
    }
}
