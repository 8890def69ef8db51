import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import app
import velControls

// The small check button in a corner of the histogram that switches a
// clipping warning; its picture tells on or off, and hovered.
RoundButton {
    id: button

    property int buttonSize: Geometry.highlightsShadowsButtons.buttonSize
    property int displayIconSize: buttonSize
    property string toolTipText: ""

    width: buttonSize
    height: buttonSize
    padding: 0
    hoverEnabled: true
    display: AbstractButton.IconOnly
    checkable: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    background: Item {
        implicitWidth: button.buttonSize
        implicitHeight: button.buttonSize

        SvgImage {
            id: picture
            objectName: "checkButtonPicture"
            anchors.centerIn: parent
            width: button.displayIconSize
            height: button.displayIconSize
            source: "qrc:/app/res/images/buttons/icon-check-histo-on-default.svg"
        }

        // Pressed, the picture is veiled in the overlay colour within its
        // own outline.
        ColorImage {
            id: overlay
            objectName: "checkButtonVeil"
            anchors.fill: picture
            source: picture.source
            sourceSize: picture.sourceSize
            asynchronous: true
            color: Constants.colorHistogramButtonOverlay
            visible: false
        }
    }

    VelDeferredToolTip {
        text: button.toolTipText
        shown: button.hovered
    }

    states: [
        State {
            name: "default"
            when: !button.hovered && !button.checked && !button.pressed
            PropertyChanges { target: picture; source: "qrc:/app/res/images/buttons/icon-check-histo-off-default.svg" }
        },
        State {
            name: "hovered"
            when: button.hovered && !button.checked && !button.pressed
            PropertyChanges { target: picture; source: "qrc:/app/res/images/buttons/icon-check-histo-off-hover.svg" }
        },
        State {
            name: "selected"
            when: button.checked && !button.hovered && !button.pressed
            PropertyChanges { target: picture; source: "qrc:/app/res/images/buttons/icon-check-histo-on-default.svg" }
        },
        State {
            name: "selected&hovered"
            when: button.checked && button.hovered && !button.pressed
            PropertyChanges { target: picture; source: "qrc:/app/res/images/buttons/icon-check-histo-on-hover.svg" }
        },
        State {
            name: "pressed"
            when: button.pressed
            PropertyChanges { target: overlay; visible: true }
        }
    ]
}
