import QtQuick
import QtQuick.Controls.Basic
import app
import VelZuradezudi

// A row of numbered squares in the greys of the luminosity presets: a click
// picks one preset, a Shift-click a run of neighbours. The run itself lives
// in the presets controller.
ListView {
    id: root

    signal rangeChangedByUser()

    orientation: ListView.Horizontal
    spacing: Geometry.itemsRangeSelector.horizontalSpacing
    implicitWidth: contentItem.childrenRect.width
    implicitHeight: contentItem.childrenRect.height

    delegate: Column {
        id: element
        readonly property bool selected: Utils.isValueInRange(index, LuminosityMaskPresetsController.rangeIndex1,
                                                              LuminosityMaskPresetsController.rangeIndex2)
        spacing: Geometry.itemsRangeSelector.selectedMarkSpacing

        Label {
            objectName: "rangeItem" + index
            width: Geometry.itemsRangeSelector.itemSize
            height: width
            text: index
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.itemsRangeSelector.fontSize
            color: labelColor
            background: Rectangle {
                id: rectangle
                radius: Geometry.itemsRangeSelector.itemRadius
                color: backgroundColor
                border.width: Geometry.itemsRangeSelector.itemBorderWidth
                border.color: element.selected ? borderColor : rectangle.color
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onClicked: mouse => {
                    LuminosityMaskPresetsController.handleMouse(mouse.modifiers, index)
                    root.rangeChangedByUser()
                }
            }
        }

        Rectangle {
            width: Geometry.itemsRangeSelector.selectedMarkSize
            height: width
            radius: width / 2
            color: Constants.colorWhite
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: element.selected ? 1 : 0
        }
    }
}
