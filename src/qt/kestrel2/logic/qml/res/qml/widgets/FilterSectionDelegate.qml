import QtQuick
import kestrel2.logic

// The buttons of an open application section: "Last Edit" when there is
// one, then one cell per entry. folder_index, gridColumns and itemModel are
// the enclosing section's, read through the loader's scope.
Item {
    id: section
    property alias enableLastEdit: lastEditButton.visible
    property alias model: buttons.model

    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight

    Grid {
        id: grid
        columns: gridColumns
        columnSpacing: Geometry.kestrelDelegate.itemGridColumnSpacing
        rowSpacing: Geometry.kestrelDelegate.itemGridRowSpacing

        KestrelButton {
            id: lastEditButton
            text: qsTr("Last Edit")
            iconSource: "qrc:/kestrel2/logic/res/images/icon-history.svg"
            height: Geometry.velButton.kestrelHeight
            width: Geometry.kestrelDelegate.shortButtonWidth
            visible: false
            onClicked: KestrelControl.onFilterButton(folder_index, 0, "LastEdit")
        }

        Repeater {
            id: buttons
            model: itemModel
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                readonly property string name: modelData && modelData.name !== undefined ? String(modelData.name) : ""

                width: Geometry.kestrelDelegate.shortButtonWidth
                height: Geometry.velButton.kestrelHeight

                // A hidden entry keeps its cell, so the indices sent match the list.
                KestrelButton {
                    anchors.fill: parent
                    text: cell.name
                    visible: !cell.name.startsWith("Quell")
                    onClicked: KestrelControl.onFilterButton(folder_index, cell.index,
                                                             cell.modelData && cell.modelData.descriptor
                                                             ? cell.modelData.descriptor : "")
                }
            }
        }
    }
}
