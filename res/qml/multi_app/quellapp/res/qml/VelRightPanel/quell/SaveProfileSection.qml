import QtQuick
import QtQuick.Layouts
import PromptState 1.0
import app
import velControls
import multi_app

// The panel's footer: saving the current noise profile to a file.
ColumnLayout {
    id: root

    readonly property bool profileExists: NoiseMeasureController.promptState !== PromptState.EMPTY
                                          && NoiseMeasureController.promptState !== PromptState.EMPTY_MODIFIED

    spacing: 0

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
            objectName: "saveProfileButton"
            anchors.centerIn: parent
            width: Math.min(frame.width, maxRequredWidth)
            font.pixelSize: Geometry.rightSideBar.saveButtonFontPixelSize
            text: qsTr("Save Profile")
            tooltipText: qsTr("Save current Profile to file")
            enabled: root.profileExists
            hoverEnabled: enabled
            state: enabled ? "main-resizable" : "secondary-resizable"
            onClicked: ProfilesFileDialog.save()
        }
    }
}
