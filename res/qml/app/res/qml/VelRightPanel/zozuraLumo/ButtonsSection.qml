import QtQuick
import QtQuick.Layouts
import app
import velControls
import InstantHelpID 1.0
import RandomLevel 1.0

// The analog panel's bottom bar: Vary, whose strength follows the keys held
// at the press, and Save Preset.
ColumnLayout {
    spacing: Constants.zeroSpacing

    // The variation for the exact set of keys held.
    function levelFor(modifiers) {
        const keys = modifiers & (Qt.ShiftModifier | Qt.AltModifier | Qt.ControlModifier)
        if (keys === (Qt.ShiftModifier | Qt.AltModifier | Qt.ControlModifier))
            return RandomLevel.Full
        if (keys === Qt.ShiftModifier)
            return RandomLevel.Strong
        if (keys === Qt.AltModifier)
            return RandomLevel.Medium
        return RandomLevel.Light
    }

    VelHorizontalLine {
        Layout.fillWidth: true
    }

    Rectangle {
        id: frame
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.rightSideBar.saveButtonFrameHeight
        color: Constants.colorEerieBlack

        RowLayout {
            height: frame.height
            width: Math.min(frame.width, implicitWidth)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Geometry.rightSideBar.buttonSectionSpacing

            VelButton {
                id: varyButton
                objectName: "varyButton"
                text: qsTr("Vary")
                fontSize: Geometry.rightSideBar.saveButtonFontPixelSize
                icon.source: "qrc:/app/res/images/buttons/icons-general-medium-icons-icon-randomize.svg"
                state: "grey"
                Layout.alignment: Qt.AlignLeft
                Layout.maximumWidth: frame.width / 2
                Layout.leftMargin: Geometry.rightSideBar.buttonSectionSizeMargin
                onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.VaryButton
                                                                            : InstantHelpID.Invalid

                VelDeferredToolTip {
                    text: qsTr("Click to vary the current effect")
                    shown: varyButton.hovered
                }

                // The press applies the variation; the button never sees it.
                MouseArea {
                    objectName: "varyMouseArea"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    hoverEnabled: false
                    onPressed: mouse => {
                        varyButton.toggle()
                        FilterParametersControl.randomize(levelFor(mouse.modifiers))
                    }
                    onReleased: varyButton.toggle()
                    onCanceled: varyButton.toggle()
                }
            }

            VelButton {
                objectName: "savePresetButton"
                text: qsTr("Save Preset")
                fontSize: Geometry.rightSideBar.saveButtonFontPixelSize
                state: "main-resizable"
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: Geometry.rightSideBar.buttonSectionSizeMargin
                Layout.preferredWidth: implicitWidth
                Layout.maximumWidth: maxRequredWidth
                Layout.fillWidth: true
                onClicked: PresetsController.showSavePopup()
                onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.SavePreset
                                                                            : InstantHelpID.Invalid
            }
        }
    }
}
