import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// A round, checkable icon button: the icon recoloured, the ring and the fill
// following its hovered and checked flags.
RoundButton {
    id: button

    // Its change signal, iconPathChanged, brings users every new path; the
    // base's own iconChanged stays the base icon's.
    property alias iconPath: iconImage.source
    property int buttonSize: Constants.rndButtonSize

    width: buttonSize
    height: buttonSize
    radius: buttonSize / 2
    hoverEnabled: true
    display: AbstractButton.IconOnly
    checkable: true
    opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
    state: checked ? (hovered ? "selected&hovered" : "selected") : (hovered ? "hovered" : "default")

    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    contentItem: Item {
        VelControls.SvgImage {
            id: iconImage
            objectName: "roundButtonIcon"
            anchors.centerIn: parent
            width: Constants.rndButtonImageSize
            height: Constants.rndButtonImageSize
            source: "qrc:/kestrel2/logic/res/images/icons-toolbar/icon-toolbar-compare-1.svg"
            visible: false
        }
        // The icon recoloured on the processor as it loads, which every
        // renderer draws.
        ColorImage {
            id: overlay
            objectName: "roundButtonIconColour"
            anchors.fill: iconImage
            source: iconImage.source
            sourceSize: iconImage.sourceSize
            asynchronous: true
            color: Constants.colorLightGrey
        }
    }

    background: Rectangle {
        id: ring
        objectName: "roundButtonBackground"
        implicitWidth: button.buttonSize
        implicitHeight: button.buttonSize
        radius: button.buttonSize / 2
        border.width: Constants.rndButtonHoveredBorderWidth
        color: Constants.colorTransparent
        border.color: Constants.colorMediumGrey
    }

    states: [
        State { name: "default" },
        State {
            name: "hovered"
            PropertyChanges { target: ring; border.color: Constants.colorWhite }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        },
        State {
            name: "selected"
            PropertyChanges { target: ring; color: Constants.colorVelYellow; border.color: Constants.colorBrown }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        },
        State {
            name: "selected&hovered"
            PropertyChanges { target: ring; color: Constants.colorVelYellow; border.color: Constants.colorWhite }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        }
    ]
}
