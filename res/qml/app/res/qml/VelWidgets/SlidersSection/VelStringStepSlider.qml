import QtQuick
import app
import StringModelRoles 1.0

// A step slider over the choices of a string parameter model, wired to the
// correction controller.
VelParameterStepSlider {
    id: root

    property var model: null

    sliderMinValue: 0
    sliderMaxValue: model ? model.rowCount() - 1 : 0
    sliderValue: model ? model.selectedIndex : 0
    sliderDefaultValue: model ? model.defaultIndex() : 0
    sliderName: model ? model.uiName() : ""
    sliderLabelRight: model ? model.data(model.index(sliderValue, 0), StringModelRoles.Label) : undefined
    hideEditField: true
    isStepSlider: true

    onCreateHistoryCommand: FilterParametersControl.createStringParamHistoryCommand(model.uiName(), sliderLabelRight)
    onChangeValue: value => FilterParametersControl.setStringListModelSelectedIndex(value, model.modelName())
    onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
}
