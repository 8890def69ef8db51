import QtQuick
import QtQuick.Layouts
import velControls
import app
import VelTypes 1.0
import multi_app

// The HDR tool bar: back to the merge settings while there is a series to
// merge again, then compare and zoom. In a strip too narrow for them all the
// "Merge Settings" button shows its icon alone, its name in a tool tip.
VelToolBar {
    id: root
    objectName: "hdrToolBar"

    VelButton {
        id: mergeSettings
        objectName: "mergeSettingsButton"

        readonly property string name: qsTr("Merge Settings")
        // With its text, as the twin below is: what the tool bar weighs.
        readonly property real fullWidth: wholeMergeSettings.implicitWidth

        Layout.leftMargin: HdrGeometry.toolbar.leftMargin
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredHeight: HdrGeometry.genericButton.height
        fontSize: HdrGeometry.genericButton.fontPixelSize
        state: "secondary-resizable"
        text: root.compact ? "" : name
        Accessible.name: name
        icon.source: "qrc:/app/res/images/buttons/icon-hdr-merge-back.svg"
        visible: UIController.mergeAvailable === true
        onClicked: UIController.mode = ApplicationMode.Merging

        VelToolTip {
            text: mergeSettings.name
            visible: root.compact && mergeSettings.hovered
        }
    }
    // The button with its text, never shown: it only measures.
    VelButton {
        id: wholeMergeSettings
        visible: false
        fontSize: mergeSettings.fontSize
        state: mergeSettings.state
        text: mergeSettings.name
        icon.source: mergeSettings.icon.source
    }
    CompareSection {
        labelVisibility: root.sectionNameVisibility
        zoomController: root.zoomController
        previewZoneController: root.previewZoneController
    }
    ZoomSection {
        labelVisibility: root.sectionNameVisibility
        compact: root.compact
        zoomController: root.zoomController
        previewZoneController: root.previewZoneController
    }
}
