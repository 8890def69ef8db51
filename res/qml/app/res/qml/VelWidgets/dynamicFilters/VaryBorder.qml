import QtQuick
import app

// The border variation numbers of a stacked filter's section: each commit
// or draw is one undo step named after its parameter.
FilterList {
    id: root

    delegate: VelVaryBorder {
        id: row

        required property int index
        required property var model

        function commit(newValue) {
            DynamicFiltersListController.createDynamicFilterParameterHistoryCommand(root.filterIndex, "",
                                                                                    row.model.UIname)
            DynamicFiltersListController.setDynamicFilterValue(root.filterIndex, root.sectionIndex, row.index,
                                                               Number(newValue))
            DynamicFiltersListController.storeHistoryCommand()
        }

        objectName: "varyBorderWidget"
        width: ListView.view.width
        height: Geometry.finishingAdjustments.varySectionHeight
        value: model.currentValue
        defaultVal: model.defaultValue
        min: model.minValue
        max: model.maxValue
        labelText: model.UIname

        onRandomize: newValue => commit(newValue)
        onEditingFinished: text => commit(text)
    }
}
