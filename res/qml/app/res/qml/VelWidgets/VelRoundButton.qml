import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import app
import velControls

// A round icon toggle whose icon is tinted in the colour of its state.
RoundButton {
    id: button

    property alias iconPath: displayIcon.source
    property real buttonSize: Geometry.rndButton.size
    property real displayIconSize: Geometry.rndButton.imageSize
    property alias highlightIcon: overlay.visible

    // The icon's source changed, with the new path.
    signal iconChanged(string path)

    width: buttonSize
    height: buttonSize
    radius: buttonSize / 2
    hoverEnabled: true
    display: AbstractButton.IconOnly
    checkable: true
    opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    SvgImage {
        id: displayIcon
        anchors.centerIn: parent
        width: button.displayIconSize
        height: button.displayIconSize
        source: "qrc:/app/res/images/icons-toolbar/icon-toolbar-compare-1.svg"
        visible: !overlay.visible
        onSourceChanged: button.iconChanged(String(source))
    }

    // The icon recoloured on the processor as it loads, which every
    // renderer draws.
    ColorImage {
        id: overlay
        anchors.fill: displayIcon
        source: displayIcon.source
        sourceSize: displayIcon.sourceSize
        asynchronous: true
        color: Constants.colorLightGrey
    }

    background: Rectangle {
        id: backgroundRect
        implicitWidth: button.buttonSize
        implicitHeight: button.buttonSize
        radius: button.buttonSize / 2
        border.width: Geometry.rndButton.hoveredBorderWidth
        color: Constants.colorTransparent
        border.color: Constants.colorMediumGrey
    }

    states: [
        State {
            name: "default"
            when: !button.hovered && !button.checked && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorTransparent; border.color: Constants.colorMediumGrey }
            PropertyChanges { target: overlay; color: Constants.colorLightGrey }
        },
        State {
            name: "hovered"
            when: button.hovered && !button.checked && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorTransparent; border.color: Constants.colorWhite }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        },
        State {
            name: "selected"
            when: button.checked && !button.hovered && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorVelYellow; border.color: Constants.colorBrown }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        },
        State {
            name: "selected&hovered"
            when: button.checked && button.hovered && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorVelYellow; border.color: Constants.colorWhite }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        },
        State {
            name: "pressed"
            when: button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorVelDarkYellow; border.color: Constants.colorWhite }
            PropertyChanges { target: overlay; color: Constants.colorWhite }
        }
    ]
}
