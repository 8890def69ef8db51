import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// A pill-shaped text button: a white border for the main action, a grey one
// for the secondary; filled with its border colour while pressed.
Button {
    id: button
    property alias fontSize: label.font.pixelSize
    property alias enableMouseArea: label.enableMouseArea

    implicitWidth: Geometry.psButton.width
    implicitHeight: Geometry.psButton.height
    padding: 0
    hoverEnabled: true

    contentItem: VelControls.LabelWithTooltip {
        id: label
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Geometry.psButton.fontSize
        font.family: Fonts.defaultFontName
        color: Constants.psButtonGrey
        enableMouseArea: false
    }

    background: Rectangle {
        id: face
        radius: height / 2
        border.width: 1
        border.color: button.state === "secondary" ? Constants.colorLightGrey : Constants.colorWhite
        color: button.pressed ? border.color : Constants.colorTransparent
    }

    states: [
        State { name: "main" },
        State { name: "secondary" }
    ]
}
