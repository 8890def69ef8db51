import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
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

        ColorOverlay {
            id: overlay
            anchors.fill: picture
            source: picture
            antialiasing: true
            color: Constants.colorTransparent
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
            PropertyChanges { target: overlay; color: Constants.colorHistogramButtonOverlay }
        }
    ]
}
