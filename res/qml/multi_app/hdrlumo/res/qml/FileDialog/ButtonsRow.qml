import QtQuick
import app
import velControls

// "Merge" and "Cancel" of the source file window, "Merge" rightmost on
// every platform.
Row {
    id: root

    signal doMerge()
    signal doClose()

    layoutDirection: Qt.RightToLeft
    spacing: Geometry.settings.okCancelButtonsSpacing

    VelButton {
        objectName: "mergeButton"
        text: qsTr("Merge")
        enabled: FileDialogController.mergeAvailable && !HostAppControl.tiffConversionRunning
        state: enabled ? "main-resizable" : "main-disabled"
        width: Math.max(Geometry.settings.okCancelPrefferedButtonsWidth, implicitWidth)
        height: Geometry.settings.okCancelPrefferedButtonsHeight
        onClicked: root.doMerge()
    }
    VelButton {
        objectName: "cancelButton"
        text: qsTr("Cancel")
        state: "secondary-resizable"
        width: Math.max(Geometry.settings.okCancelPrefferedButtonsWidth, implicitWidth)
        height: Geometry.settings.okCancelPrefferedButtonsHeight
        onClicked: root.doClose()
    }
}
