import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Templates as T
import app
import velControls

// The swatch of a colour row: it shows the owner's colour and offers the
// colour dialog; an accepted colour shows once the owner stores it.
RoundButton {
    id: root

    property color backgroundColor: "white"

    signal accepted(var color)

    radius: Geometry.smallRoundedButton.radius
    hoverEnabled: true
    padding: 0

    background: Rectangle {
        id: swatch

        radius: root.radius
        border.width: Geometry.colorPicker.buttonBorderWidth
        border.color: root.hovered ? Constants.colorWhite : Constants.colorMediumGrey
        // Disabled, the swatch is grey; enabled again, it shows its colour.
        color: root.enabled ? root.backgroundColor : Constants.colorLightGrey
    }

    onClicked: {
        const dialog = dialogComponent.createObject(T.Overlay.overlay, { selectedColor: root.backgroundColor })
        dialog.open()
    }

    Component {
        id: dialogComponent

        ColorDialog {
            title: qsTr("Please choose a color")
            modality: Qt.ApplicationModal
            // The dialog keeps its colour as hue, saturation and value, which
            // does not give the same components back: whole 8-bit components
            // make an unchanged colour the stored one again.
            onAccepted: root.accepted(Qt.rgba(Math.round(selectedColor.r * 255) / 255,
                                              Math.round(selectedColor.g * 255) / 255,
                                              Math.round(selectedColor.b * 255) / 255, 1))
            onVisibleChanged: if (!visible) destroy()
        }
    }
}
