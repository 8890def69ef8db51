import QtQuick
import velControls
import app
import VelTypes 1.0

// The HDR toolbar: back to the merge settings while the series can be
// merged again, then compare and zoom.
VelToolBar {
    id: root

    VelButton {
        objectName: "mergeSettingsButton"
        state: "secondary"
        text: qsTr("Merge Settings")
        visible: UIController.mergeAvailable === true
        onClicked: UIController.mode = ApplicationMode.Merging
    }
    CompareSection {
        labelVisibility: root.sectionNameVisibility
        zoomController: root.zoomController
        previewZoneController: root.previewZoneController
    }
    ZoomSection {
        labelVisibility: root.sectionNameVisibility
        zoomController: root.zoomController
        previewZoneController: root.previewZoneController
    }
}
