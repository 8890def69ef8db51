import QtQuick
import app
import ui.appconfig 1.0

// The sliders of a stacked filter's section, wired to the filter list controller.
VelSlidersList {
    id: root

    property int filterIndex: 0
    property int sectionIndex: 0
    property string modelName: ""
    property string filterEngineName: ""
    property alias elemsModel: root.slidersModel

    onCreateHistoryCommand: (index, name, value, units) =>
        DynamicFiltersListController.createDynamicFilterParameterHistoryCommand(filterIndex, units,
                                                                                name.replace(/\r?\n/, " "))
    onChangeSliderValue: (index, name, value) =>
        DynamicFiltersListController.setDynamicFilterValue(filterIndex, sectionIndex, index, value)
    onStoreHistoryCommand: forceStore => DynamicFiltersListController.storeHistoryCommand(forceStore)
    // The on-image decoration shows while one of its filter's sliders is
    // hovered or held.
    onSliderInteracted: (interacted, name) => {
        if (AppConfig.type !== Config.ZozuraLumo || name.startsWith("aperture") || name.startsWith("exposure"))
            return
        DynamicFiltersListController.notifySliderInteracted(filterEngineName, interacted)
    }
}
