import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The face of the toolbar's mode and zoom boxes: an icon and a short text
// that can be typed into; a click beside the text presses the button.
Button {
    id: button

    property alias label: textField
    property alias labelText: textField.text
    property bool pressedStateRequested: false

    signal editingFinished(string text)

    hoverEnabled: true
    implicitWidth: Geometry.toolBar.zoomComboBoxWidth
    implicitHeight: Geometry.toolBar.zoomComboBoxHeight
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    Accessible.role: Accessible.Button

    contentItem: Item {
        SvgImage {
            id: image
            source: button.icon.source
            width: Geometry.toolBar.comboBoxIconSize
            height: Geometry.toolBar.comboBoxIconSize
            fillMode: Image.PreserveAspectFit
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: Geometry.toolBar.comboboxTextLeftMargin
        }

        VelTextField {
            id: textField
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: Geometry.toolBar.comboBoxLabelVerticalCenterOffset
            anchors.left: parent.left
            color: Constants.colorWhite
            font.pixelSize: Geometry.toolBar.textFieldFontSize
            maximumLength: Geometry.fmlyButton.maxTextLength
            background: Item {}
            onEditingFinished: button.editingFinished(text)
        }
    }

    background: Rectangle {
        id: background
        radius: Geometry.toolBar.comboBoxBackgroundRadius
        border.width: 0
        border.color: Constants.colorLightGray5
        color: Constants.colorMediumGrey
    }

    states: [
        State {
            name: "hovered"
            when: button.hovered && !button.pressed && button.enabled
            PropertyChanges { target: background; color: Constants.colorLightGray5 }
        },
        State {
            name: "pressed"
            when: (button.activeFocus || textField.activeFocus || button.pressedStateRequested) && button.enabled
            PropertyChanges {
                target: background
                color: Constants.colorFamilyButton
                border.width: Geometry.fmlyButton.borderWidth
                border.color: Constants.colorLightGray5
            }
        },
        State {
            name: "disabled"
            when: !button.enabled
            PropertyChanges { target: background; color: Constants.colorMediumGrey3 }
            PropertyChanges { target: textField; color: Constants.colorDisabledFamilyButton }
        }
    ]
}
