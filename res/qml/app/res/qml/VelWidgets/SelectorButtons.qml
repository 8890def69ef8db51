import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// A row of small icon buttons, one per choice, the chosen one framed in
// white. It only reports the clicked choice; the frame follows the owner's
// currentIndex.
RowLayout {
    id: root

    property var valuesModel
    property int currentIndex: valuesModel && valuesModel.value !== undefined ? valuesModel.value : -1
    property var buttonGeometry: Geometry.selectorButtons.buttonGeometry

    signal valueSelected(string label, var engineValue)

    objectName: "SelectorButtons"
    spacing: Geometry.selectorButtons.spacing

    Repeater {
        model: root.valuesModel

        RoundButton {
            id: button

            required property int index
            required property var modelData

            objectName: String(modelData.label).replace(/[\s\W]/g, "") + "_Button"
            implicitWidth: root.buttonGeometry.width
            implicitHeight: root.buttonGeometry.height
            radius: root.buttonGeometry.radius
            padding: 0
            hoverEnabled: true

            contentItem: Item {
                SvgImage {
                    anchors.fill: parent
                    anchors.margins: frame.border.width
                    source: button.modelData.iconUrl
                }
            }
            background: Rectangle {
                id: frame

                radius: button.radius
                color: Constants.colorTransparent
                state: button.hovered || button.index === root.currentIndex ? "hovered" : "default"
                states: [
                    State {
                        name: "default"
                        PropertyChanges { frame.border.color: Constants.colorMediumGrey; frame.border.width: 1 }
                    },
                    State {
                        name: "hovered"
                        PropertyChanges { frame.border.color: Constants.colorWhite; frame.border.width: 2 }
                    }
                ]
            }

            VelDeferredToolTip {
                text: button.modelData.label
                shown: button.hovered
            }

            onClicked: root.valueSelected(modelData.label, modelData.engineValue)
        }
    }
}
