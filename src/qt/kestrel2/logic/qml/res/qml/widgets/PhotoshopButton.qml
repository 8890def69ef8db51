import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic

// A pill-shaped text button in the look of the host editor's dialogs; the
// state "main" draws a white border, "secondary" a grey one.
Button {
    id: button
    property alias fontSize: label.font.pixelSize
    property alias enableMouseArea: label.enableMouseArea
    property color borderColor: Constants.colorWhite

    implicitWidth: Geometry.psButton.width
    implicitHeight: Geometry.psButton.height
    padding: 0
    hoverEnabled: true

    background: Rectangle {
        objectName: "psButtonBackground"
        radius: button.height / 2
        border.width: 1
        border.color: button.borderColor
        color: button.pressed ? button.borderColor : Constants.colorTransparent
    }
    contentItem: LabelWithTooltip {
        id: label
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Constants.psButtonGrey
        font.pixelSize: Geometry.psButton.fontSize
        font.family: Fonts.defaultFontName
        enableMouseArea: false
    }

    states: [
        State {
            name: "main"
            PropertyChanges { target: button; borderColor: Constants.colorWhite }
        },
        State {
            name: "secondary"
            PropertyChanges { target: button; borderColor: Constants.colorLightGrey }
        }
    ]
}
