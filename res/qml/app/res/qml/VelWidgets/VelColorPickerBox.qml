import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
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
        const dialog = dialogComponent.createObject(Overlay.overlay, { selectedColor: root.backgroundColor })
        dialog.open()
    }

    Component {
        id: dialogComponent

        ColorDialog {
            title: qsTr("Please choose a color")
            modality: Qt.ApplicationModal
            onAccepted: root.accepted(selectedColor)
            onVisibleChanged: if (!visible) destroy()
        }
    }
}
