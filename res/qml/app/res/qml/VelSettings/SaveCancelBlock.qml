import QtQuick
import app
import velControls

// The OK and Cancel buttons at the foot of the settings window.
Item {
    id: root

    signal saveClicked()
    signal cancelClicked()

    implicitHeight: buttons.height + 2 * Geometry.settings.propertiesSpacing

    VelHorizontalLine {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Geometry.settings.okCancelBlockSeparetorHeight
        state: "settings"
    }

    Row {
        id: buttons
        anchors { right: parent.right; rightMargin: Geometry.settings.headerSideMargin; verticalCenter: parent.verticalCenter }
        spacing: Geometry.settings.okCancelButtonsSpacing

        VelButton {
            objectName: "settingsCancelButton"
            width: Geometry.settings.okCancelPrefferedButtonsWidth
            height: Geometry.settings.okCancelPrefferedButtonsHeight
            text: qsTr("Cancel")
            onClicked: root.cancelClicked()
        }
        VelButton {
            objectName: "settingsOkButton"
            width: Geometry.settings.okCancelPrefferedButtonsWidth
            height: Geometry.settings.okCancelPrefferedButtonsHeight
            text: qsTr("OK")
            onClicked: root.saveClicked()
        }
    }
}
