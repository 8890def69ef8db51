import QtQuick
import QtQuick.Layouts
import velControls
import app
import VelTypes 1.0
import multi_app

// The HDR tool bar: back to the merge settings while there is a series to
// merge again, then compare and zoom.
VelToolBar {
    id: root

    VelButton {
        objectName: "mergeSettingsButton"
        Layout.leftMargin: HdrGeometry.toolbar.leftMargin
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredHeight: HdrGeometry.genericButton.height
        fontSize: HdrGeometry.genericButton.fontPixelSize
        state: "secondary-resizable"
        text: qsTr("Merge Settings")
        icon.source: "qrc:/app/res/images/buttons/icon-hdr-merge-back.svg"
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
