import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app

// A strip of icon segments; the view's current index is drawn selected and
// a click only reports the segment's value.
ListView {
    id: root

    property int buttonHeight: Geometry.switchButtons.defaultButtonHeight
    property int buttonWidth: Geometry.switchButtons.defaultButtonWidth
    property var selectedValue: currentItem ? currentItem.listElement.value : null

    signal buttonPressed(string buttonValue)

    interactive: false
    orientation: ListView.Horizontal
    spacing: Geometry.switchButtons.spacing
    implicitHeight: buttonHeight
    keyNavigationEnabled: false

    delegate: ItemDelegate {
        id: button

        property var listElement: model

        objectName: String(model.value) + "Button"
        height: root.buttonHeight
        width: root.buttonWidth

        SvgImageWithTooltip {
            id: image
            anchors.centerIn: parent
            height: Geometry.switchButtons.iconSize
            toolTipText: model.toolTip
            source: model.iconUrl
        }

        background: Rectangle {
            id: buttonBackground
            objectName: "buttonBackground"
            border.color: Constants.colorMediumGrey
            border.width: Geometry.switchButtons.borderWidth
            color: Constants.colorMediumGrey
        }

        onClicked: root.buttonPressed(String(model.value))

        states: [
            State {
                name: "default"
                when: root.currentIndex !== index
                PropertyChanges { target: buttonBackground; color: Constants.colorMediumGrey }
                PropertyChanges { target: image; source: model.iconUrl }
            },
            State {
                name: "pressed"
                when: root.currentIndex === index
                PropertyChanges { target: buttonBackground; color: Constants.colorEerieBlack }
                PropertyChanges { target: image; source: model.iconUrlActive }
            }
        ]
    }
}
