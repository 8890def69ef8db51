import QtQuick
import app

// The drop-down sections (and the grain section) of a stacked filter.
FilterList {
    id: root

    objectName: "dropDownList"

    // The row holds the model's roles apart from the drop-down's own model.
    delegate: Item {
        id: row

        required property int index
        required property var model

        width: ListView.view.width
        height: Geometry.filterList.defaultElementHeight

        DropDownDelegate {
            anchors.fill: parent
            anchors.leftMargin: Geometry.filterParameter.dropdownLeftMargin
            anchors.rightMargin: Geometry.filterParameter.dropdownRightMargin
            selfIndex: row.index
            filterIndex: root.filterIndex
            sectionIndex: root.sectionIndex
            modelName: root.modelName
            name: row.model.UIname !== undefined ? row.model.UIname : ""
            currentIndex: row.model.selectedIndex
            model: row.model.modelData
            tooltipText: row.model.tooltipText !== undefined ? row.model.tooltipText : ""
            isPresetsList: !!row.model.isPresetsList
            dropdownModelName: row.model.dropdownModelName !== undefined ? row.model.dropdownModelName : ""
        }
    }
}
