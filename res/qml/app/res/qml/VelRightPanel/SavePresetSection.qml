import QtQuick
import QtQuick.Layouts
import app
import velControls
import InstantHelpID 1.0

// The default bottom bar of the right panel: "Save Preset".
ColumnLayout {
    spacing: Constants.zeroSpacing

    VelHorizontalLine {
        Layout.fillWidth: true
    }

    Rectangle {
        id: frame
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.rightSideBar.saveButtonFrameHeight
        color: Constants.colorEerieBlack

        VelButton {
            id: saveButton
            objectName: "savePresetButton"
            anchors.centerIn: parent
            state: "main-resizable"
            text: qsTr("Save Preset")
            fontSize: Geometry.rightSideBar.saveButtonFontPixelSize
            width: Math.min(frame.width, maxRequredWidth)
            onClicked: PresetsController.showSavePopup()
            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.SavePreset
                                                                        : InstantHelpID.Invalid
        }
    }
}
