import QtQuick
import app

// The colour items of a stacked filter: a colour picked on the photograph or
// accepted in the dialog is one step of the filter.
FilterList {
    id: root

    delegate: VelColorPicker {
        id: row

        required property int index
        required property var model

        function updateColor(color) {
            DynamicFiltersListController.setActiveFilterIndex(root.filterIndex)
            DynamicFiltersListController.createDynamicFilterParameterHistoryCommand(root.filterIndex, "",
                                                                                    row.model.UIname)
            DynamicFiltersListController.setDynamicFilterValue(root.filterIndex, root.sectionIndex, row.index, color)
            DynamicFiltersListController.storeHistoryCommand()
        }

        objectName: "ColorPicker" + String(model.UIname).replace(/\s/g, "") + root.filterIndex + root.sectionIndex
        text: model.UIname
        colorPickerColor: model.value
        dropperButtonTooltipText: qsTr(model.UIname)
        onColorPickerAccepted: color => updateColor(color)
        onColorSelected: color => updateColor(color)
    }
}
