import QtQuick
import app

// The step sliders of a stacked filter's section, wired to the filter list
// controller; a step edit is never forced into the history.
VelSlidersList {
    id: root

    property int filterIndex: 0
    property int sectionIndex: 0
    property string modelName: ""
    property alias elemsModel: root.slidersModel

    isStepSlider: true

    onCreateHistoryCommand: (index, name, value, units) =>
        DynamicFiltersListController.createDynamicFilterParameterHistoryCommand(filterIndex, units,
                                                                                name.replace(/\r?\n/, " "))
    onChangeSliderValue: (index, name, value) =>
        DynamicFiltersListController.setDynamicFilterValue(filterIndex, sectionIndex, index, value)
    onStoreHistoryCommand: DynamicFiltersListController.storeHistoryCommand()
}
