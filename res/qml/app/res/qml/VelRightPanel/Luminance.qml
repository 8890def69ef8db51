import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The luminance-zone strip: a box that shows the zones on the preview and a
// button per zone that marks its pixels there.
Row {
    id: root

    property var luminanceController

    height: Geometry.defaultCheckBoxSize
    spacing: Geometry.luminance.spacing

    VelCheckBox {
        objectName: "Checkbox"
        width: Geometry.defaultCheckBoxSize
        height: Geometry.defaultCheckBoxSize
        checked: root.luminanceController ? root.luminanceController.enableLuminance : false
        onClicked: root.luminanceController.enableLuminance = checked
    }

    ListView {
        objectName: "Buttons"
        orientation: ListView.Horizontal
        height: Geometry.luminance.listHeight
        width: Geometry.luminance.listWidth
        spacing: Geometry.luminance.spacing
        model: root.luminanceController ? root.luminanceController.model : null

        delegate: Button {
            id: zone

            required property int index
            required property var model

            objectName: "Button" + index
            width: Geometry.smallRoundedButton.width
            height: Geometry.smallRoundedButton.height
            padding: Constants.zeroSpacing
            hoverEnabled: true
            state: model.uiPressed ? "selected" : hovered ? "hovered" : "default"

            contentItem: Label {
                id: number

                objectName: "Label"
                font.pixelSize: Geometry.luminance.fontSize
                font.family: Fonts.defaultFontName
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: zone.model.uiBorderColor
                text: ""
            }
            background: Rectangle {
                id: swatch

                objectName: "Background"
                color: zone.model.uiColor
                radius: Geometry.smallRoundedButton.radius
                border.color: Constants.colorMediumGrey
            }

            states: [
                State { name: "default" },
                State { name: "hovered"; PropertyChanges { number.text: zone.index } },
                State {
                    name: "selected"
                    PropertyChanges { swatch.border.color: zone.model.uiBorderColor; number.text: zone.index }
                }
            ]

            onClicked: root.luminanceController.activateLuminance(index, !model.uiPressed)
            onHoveredChanged: root.luminanceController.hoverLuminance(index, hovered)
        }
    }
}
